# Runs a command and checks its exit status and what it wrote to standard error, for the app's
# failures that must end cleanly: a given status, never a crash.
#   cmake -DCOMMAND="prog|arg|arg" -DSTATUS=N -DSTDERR="text it must contain" -P expect_exit.cmake
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; standard error:\n${err}")
endif()
string(FIND "${err}" "${STDERR}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "standard error does not contain \"${STDERR}\":\n${err}")
endif()
