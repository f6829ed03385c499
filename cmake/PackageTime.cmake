# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE): the package's files carry the time
# of the last commit when SOURCE_DATE_EPOCH does not give one, so that two packages of one
# commit are the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_BEADLORE_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE commitTime OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND commitTime MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${commitTime}")
  endif()
endif()
