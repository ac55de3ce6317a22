# One timed fuzzing run: FUZZER with OPTIONS (space-separated) and ASAN_OPTIONS for SECONDS,
# from the committed SEEDS and an emptied CORPUS (where new inputs go), with a fixed seed. Every
# run thus starts from the same inputs and mutates them the same way; only how far it gets in the
# time varies. A failing input is written where -artifact_prefix in OPTIONS says; libFuzzer's
# output names the file.
foreach(variable FUZZER OPTIONS ASAN_OPTIONS SECONDS CORPUS SEEDS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunFuzz.cmake needs -D${variable}=...")
  endif()
endforeach()
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=${ASAN_OPTIONS}
          ${FUZZER} ${options} -seed=1 -max_total_time=${SECONDS} -print_final_stats=1 ${CORPUS} ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzzing failed (${result}); libFuzzer's output above names the input it wrote. "
                      "Replay it with: ASAN_OPTIONS=${ASAN_OPTIONS} ${FUZZER} ${OPTIONS} FILE")
endif()
