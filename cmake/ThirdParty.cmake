# limbrig_third_party_header(FILE): writes the C++ header FILE with the components of others
# that packaging/third-party.txt names for this build (the Windows build with the window, or the
# Linux one), as a table of names and licences for Help > About.
function(limbrig_third_party_header file)
  set(list ${PROJECT_SOURCE_DIR}/packaging/third-party.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  if(WIN32)
    set(wanted windows windows-qt)
  else()
    set(wanted linux)
  endif()
  file(STRINGS ${list} lines REGEX "^[^#]")
  set(rows "")
  foreach(line IN LISTS lines)
    string(REPLACE " | " ";" fields "${line}")
    list(GET fields 1 builds)
    list(GET fields 2 name)
    list(GET fields 3 licence)
    string(REPLACE " " ";" builds "${builds}")
    set(taken OFF)
    foreach(build IN LISTS builds)
      if(build IN_LIST wanted)
        set(taken ON)
      endif()
    endforeach()
    if(taken)
      string(APPEND rows "    {\"${name}\", \"${licence}\"},\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${file} @ONLY CONTENT [=[
// Made by CMake from packaging/third-party.txt: the components of others in this build.
#pragma once

namespace limbrig::app {

struct ThirdPartyComponent {
  const char* name;
  const char* licence;  // SPDX expression
};

inline constexpr ThirdPartyComponent kThirdPartyComponents[] = {
@rows@};

}  // namespace limbrig::app
]=])
endfunction()
