# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix,
# the POSIX-threads flavour, whose libstdc++ has std::thread):
#
#     cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake
#
# The programs run on this machine under Wine's 64-bit loader, which Debian's wine64
# keeps out of PATH; ctest starts each test program through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRO_MINGW_TRIPLET}-windres)

# Libraries and headers come from the target's tree only; programs (node, npm) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KESTRO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KESTRO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRO_WINE64})
endif()

# The compiler's own run-time DLLs (libstdc++, libgcc, winpthread), which its programs
# load: the tests copy them beside the programs.
set(KESTRO_MINGW_RUNTIME_DLLS)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    list(APPEND KESTRO_MINGW_RUNTIME_DLLS ${path})
  endif()
endforeach()
