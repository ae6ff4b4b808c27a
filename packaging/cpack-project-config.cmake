# Read by cpack before it writes a package: the files in the package carry the release's time
# instead of the time they were installed, so that every build of a release gives the same
# package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_LIMBRIG_SOURCE_DATE_EPOCH}")
endif()
