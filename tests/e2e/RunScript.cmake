# Runs dorvane on a script with every folder redirected into WORK.
#   -DDORVANE=binary -DWORK=folder -DSCRIPT=text -DARGS=extra;args
#   -DEXPECT_EXIT=code        (default 0)
#   -DEXPECT_STDERR=regex     (optional)
#   LAUNCHER                  (optional) a command the binary runs under, such as xvfb-run -a
# Leaves the script as WORK/s.txt and the output files in WORK for the caller's checks.
function(run_dorvane_script)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  file(WRITE "${WORK}/s.txt" "${SCRIPT}")
  # No connectivity probe (it would go out to the internet), no ad fills, no no-connection pop-up.
  file(WRITE "${WORK}/settings.json"
       "{ \"ads.probeUrl\": \"\", \"adSandbox.fillRate\": 0, \"internetReachability\": \"online\", \"consentSandbox.status\": \"notRequired\" }\n")
  execute_process(
    COMMAND ${LAUNCHER} ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/xdg-data XDG_CONFIG_HOME=${WORK}/xdg-config
            ${DORVANE} --settings ${WORK}/settings.json --data-dir ${WORK}/data --gallery-dir ${WORK}/gallery
            --external-storage ${WORK}/external --start-scene 1 --script ${WORK}/s.txt ${ARGS}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT DEFINED EXPECT_EXIT)
    set(EXPECT_EXIT 0)
  endif()
  if(NOT status EQUAL EXPECT_EXIT)
    message(FATAL_ERROR "dorvane exited with ${status}, expected ${EXPECT_EXIT}:\n${out}\n${err}")
  endif()
  if(DEFINED EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
    message(FATAL_ERROR "expected stderr to match '${EXPECT_STDERR}':\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
