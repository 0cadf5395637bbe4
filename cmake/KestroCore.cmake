# The core, standard C++ only: component/, the folders of platform/ but qt/, and the
# package's registration in package/. It is one library, KestroEditorPack (package/), and
# the tests and fuzz targets build instrumented copies of it. Each folder lists its own
# files in its CMakeLists.txt:
#
#   kestro_core_sources(SOURCES Paths.cpp ShellFolders.cpp HEADERS Paths.h ShellFolders.h)
#
# A source that only one system builds goes in a call of its own under that condition;
# the Windows sources sit in the folder's windows/ subfolder, under the same names as the
# POSIX ones they stand in for, behind the same headers:
#
#   if(WIN32)
#     kestro_core_sources(SOURCES windows/FileSystemCalls.cpp)
#   else()
#     kestro_core_sources(SOURCES FileSystemCalls.cpp)
#   endif()
#
# HEADERS are the folder's public headers: they are installed below include/KestroEditor/
# at the folder's own path, where `#include "platform/files/Paths.h"` finds them. A header
# that only the library's own sources and tests use is not listed: it stays in the source
# tree (tests/InstalledHeaders.cmake checks that the installed headers include no other).
function(kestro_core_sources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES;HEADERS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kestro_core_sources: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(GLOBAL APPEND PROPERTY KESTRO_CORE_SOURCES ${arg_SOURCES})
  if(arg_HEADERS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    install(FILES ${arg_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KestroEditor/${folder})
  endif()
endfunction()

# kestro_core_library(<name> <STATIC|SHARED|OBJECT>): a library of every source the core's
# folders listed, with the core's settings. Call it after those folders are added. A
# static copy (the sanitized and fuzzed ones) declares KESTROEDITOR_STATIC_DEFINE to its
# users, so that the export macro (package/KestroEditorPackExport.h) stands for nothing.
function(kestro_core_library name type)
  get_property(sources GLOBAL PROPERTY KESTRO_CORE_SOURCES)
  add_library(${name} ${type} ${sources})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${KESTRO_EXPORT_HEADER_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/KestroEditor>)
  if(type STREQUAL "STATIC")
    target_compile_definitions(${name} PUBLIC KESTROEDITOR_STATIC_DEFINE)
  endif()
  target_compile_definitions(${name} PRIVATE
    KESTRO_COMMON_APPDATA_DIR="${KESTRO_COMMON_APPDATA_DIR}"
    KESTRO_PACK_VERSION="${PROJECT_VERSION}" KESTRO_PACK_DESCRIPTION="${PROJECT_DESCRIPTION}")
  if(KESTRO_APPDATA_FOLLOWS_INSTALL)
    # The installed library finds the page relative to where it lies (InstallLocation.h).
    target_compile_definitions(${name} PRIVATE
      KESTRO_INSTALL_LIBDIR="${CMAKE_INSTALL_LIBDIR}" KESTRO_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}")
  endif()
  # The headers need C++20 (defaulted comparisons, char8_t): users get it with the target.
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS} $<BUILD_INTERFACE:kestro_warnings>)
  if(WIN32)
    # The wide Win32 calls only; shell32 for the special folders, user32 for the message box.
    target_compile_definitions(${name} PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
    target_link_libraries(${name} PRIVATE shell32 user32)
  endif()
endfunction()
