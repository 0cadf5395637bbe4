# Runs one libFuzzer target for a bounded time on a fresh copy of its seed corpus.
#   cmake -DFUZZER=<program> -DSEEDS=<seed folder> -DWORK=<scratch folder>
#         -DSECONDS=<n> -DRSS_LIMIT_MB=<n> -P RunFuzzer.cmake
# A crash, a leak, a sanitizer report or a time-out fails the run; the input that
# caused it is left in WORK/artifacts/.
foreach(variable FUZZER SEEDS WORK SECONDS RSS_LIMIT_MB)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "RunFuzzer.cmake: ${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK}/corpus)
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${SEEDS}/*)
if(NOT seeds)
  message(FATAL_ERROR "RunFuzzer.cmake: no seeds in ${SEEDS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -rss_limit_mb=${RSS_LIMIT_MB} -timeout=25
          -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); see ${WORK}/artifacts/")
endif()
