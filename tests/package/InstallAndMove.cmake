# Installs the build in BUILD_DIR with `cmake --install --prefix FIRST`, then moves the
# whole prefix to MOVED (nothing of it stays in FIRST). Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${FIRST} ${MOVED})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${FIRST}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install --prefix ${FIRST} failed (${code}):\n${err}")
endif()
file(RENAME ${FIRST} ${MOVED})
message(STATUS "installed into ${FIRST}, moved to ${MOVED}")
