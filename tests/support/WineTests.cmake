# The tests of a Windows cross build, run under Wine's 64-bit loader (the emulator that
# cmake/MinGW-w64.cmake names). Each test run gets a new Wine prefix in the build folder,
# made by the fixture test wine.start, and one wineserver that stays up for all of the
# run's programs until wine.stop ends it: a program then starts in a tenth of a second,
# where a Wine of its own would take seconds.
get_filename_component(wine_dir ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
find_program(KESTRO_WINESERVER NAMES wineserver64 wineserver HINTS ${wine_dir} NO_CMAKE_FIND_ROOT_PATH)
if(NOT KESTRO_WINESERVER)
  message(FATAL_ERROR "wineserver not found beside ${CMAKE_CROSSCOMPILING_EMULATOR}")
endif()
set(KESTRO_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
# Quiet, and no Mono, Gecko or menu entries for the new prefix: nothing here needs them.
set(KESTRO_WINE_ENVIRONMENT
    WINEPREFIX=${KESTRO_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d)

# The compiler's run-time DLLs beside the programs, where Windows looks first.
if(KESTRO_MINGW_RUNTIME_DLLS)
  file(COPY ${KESTRO_MINGW_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endif()

set(session ${CMAKE_CURRENT_LIST_DIR}/wine-session.sh)
add_test(NAME wine.start COMMAND ${session} start ${CMAKE_CROSSCOMPILING_EMULATOR} ${KESTRO_WINESERVER} ${KESTRO_WINE_PREFIX})
add_test(NAME wine.stop COMMAND ${session} stop ${CMAKE_CROSSCOMPILING_EMULATOR} ${KESTRO_WINESERVER} ${KESTRO_WINE_PREFIX})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP kestro_wine LABELS windows)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP kestro_wine LABELS windows)

# kestro_wine_test(<test>...): runs under the run's prefix and wineserver.
function(kestro_wine_test)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${KESTRO_WINE_ENVIRONMENT})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED kestro_wine)
    set_property(TEST ${test} APPEND PROPERTY LABELS windows)
  endforeach()
endfunction()
