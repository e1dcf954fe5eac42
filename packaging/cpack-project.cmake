# Read by cpack when it runs (CPACK_PROJECT_CONFIG_FILE): the package version counts the commits
# of the source tree at that moment, not when the build folder was configured.
execute_process(COMMAND git -C "${ZORVEK_SOURCE_DIR_FOR_CPACK}" rev-list --count HEAD
                OUTPUT_VARIABLE commit_count OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_result ERROR_QUIET)
if(git_result EQUAL 0 AND commit_count MATCHES "^[0-9]+$")
  set(CPACK_PACKAGE_VERSION "1.0.${commit_count}")
endif()
