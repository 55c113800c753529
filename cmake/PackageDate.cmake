# Read by cpack before it makes the package (CPACK_PROJECT_CONFIG_FILE). CPack stamps every
# file of the package with SOURCE_DATE_EPOCH when it is set: unless the caller sets it, it is
# the time of the last commit, so the same commit gives the same package whenever it is made.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C ${CPACK_TARVO_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status
    ERROR_QUIET)
  if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
