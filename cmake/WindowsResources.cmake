# limbrig_windows_resources(TARGET DESCRIPTION [ICON FILE] [WINDOW]): on Windows, gives the
# program TARGET a version resource with DESCRIPTION and the project's version, the icon FILE
# and an application manifest; WINDOW marks a program with windows of its own, which draws them
# sharp at each monitor's scale.
function(limbrig_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "ICON" "")
  set(icon_line "")
  if(arg_ICON)
    set(icon_line "IDI_ICON1 ICON \"${arg_ICON}\"")
  endif()
  set(dpi_settings "")
  if(arg_WINDOW)
    string(CONCAT dpi_settings
      "      <!-- Each monitor's own scale, the way Qt draws its windows. -->\n"
      "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
      "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>\n")
  endif()
  # "2.01" gives the numbers 2 and 1.
  math(EXPR version_minor "${PROJECT_VERSION_MINOR}")
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-manifest.xml.in ${manifest} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-resources.rc.in ${rc} @ONLY)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${manifest})
  target_sources(${target} PRIVATE ${rc})
endfunction()
