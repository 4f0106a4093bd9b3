# run(WHAT COMMAND...)
# For the test scripts: runs COMMAND and sets last_output to what it printed;
# when it fails, the script fails with its output, named by the caller's
# run_context and WHAT.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${run_context}: ${what} failed (${result}):\n${output}")
  endif()
  set(last_output "${output}" PARENT_SCOPE)
endfunction()
