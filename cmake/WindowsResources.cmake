# limbrig_windows_resources(TARGET DESCRIPTION [ICON FILE]): on Windows, gives the program
# TARGET a version resource with DESCRIPTION and the project's version, and the icon FILE.
function(limbrig_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ICON" "")
  set(icon_line "")
  if(arg_ICON)
    set(icon_line "IDI_ICON1 ICON \"${arg_ICON}\"")
  endif()
  # "2.01" gives the numbers 2 and 1.
  math(EXPR version_minor "${PROJECT_VERSION_MINOR}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
