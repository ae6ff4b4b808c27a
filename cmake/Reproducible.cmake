# Two builds of the same source give the same files byte for byte, wherever they are built.
#
# The time every build of a release stands for is the date of its Debian changelog entry, as
# dpkg-buildpackage takes it; SOURCE_DATE_EPOCH in the environment of the configure step wins.
# LIMBRIG_SOURCE_DATE_EPOCH holds it for the scripts and the packages.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in signature REGEX "^ -- .+  [A-Z][a-z][a-z], ")
  list(GET signature 0 signature)
  string(REGEX REPLACE "^ -- .+  ([A-Z][a-z][a-z], )" "\\1" date "${signature}")
  execute_process(COMMAND date -u -d "${date}" +%s OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The release date '${epoch}' is not a number of seconds")
endif()
set(LIMBRIG_SOURCE_DATE_EPOCH ${epoch} CACHE INTERNAL "The time every build of this release stands for")

# Folders of the build machine stay out of what is compiled (file names in messages and debug
# information name the files relative to the source and the build folder).
add_compile_options(
  "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
  "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")

# A Windows program carries the time it was linked in its header unless the linker is given
# SOURCE_DATE_EPOCH; every link of the Windows build is given the release's.
if(WIN32)
  foreach(language C CXX)
    set(CMAKE_${language}_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LIMBRIG_SOURCE_DATE_EPOCH})
  endforeach()
endif()
