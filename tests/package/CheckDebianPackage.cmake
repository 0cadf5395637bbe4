# Makes the Debian package of the build in BUILD_DIR with cpack, checks its control
# fields and its file list, and unpacks it into WORK/root with dpkg-deb (nothing is
# installed on the machine). Run with cmake -P; see CMakeLists.txt for the variables.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("${command} failed (${code}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
  set(errors "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK})
# No warning of CPack's (a shared object without a soname, say).
if("${output}${errors}" MATCHES "[Ww]arning[^\n]*")
  fail("cpack warned: ${CMAKE_MATCH_0}\n${output}\n${errors}")
endif()
file(GLOB debs ${WORK}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  fail("expected one .deb in ${WORK}, found: ${debs}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(name ${debs} NAME)
if(NOT name STREQUAL "kestroeditor_${VERSION}_${arch}.deb")
  fail("the package file is called ${name}")
endif()

# Control fields.
foreach(field Package Version Architecture Maintainer Description Depends Section)
  run(${DPKG_DEB} --field ${debs} ${field})
  string(STRIP "${output}" value)
  if(value STREQUAL "")
    fail("the control field ${field} is empty")
  endif()
  set(field_${field} "${value}")
endforeach()
if(NOT field_Package STREQUAL "kestroeditor" OR NOT field_Version STREQUAL VERSION OR NOT field_Architecture STREQUAL arch)
  fail("control fields: ${field_Package} ${field_Version} ${field_Architecture}")
endif()
set(needed libc6 libstdc\\+\\+6)
if(WITH_QT)
  list(APPEND needed libqt6core6 libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6 libqt6webchannel6)
endif()
foreach(package IN LISTS needed)
  if(NOT field_Depends MATCHES "(^|, )${package}( \\(|,|$)")
    fail("Depends lacks ${package}: ${field_Depends}")
  endif()
endforeach()

# The file list: what must be there, and nothing outside the prefix and the page folder.
run(${DPKG_DEB} --contents ${debs})
string(REGEX MATCHALL "\\./[^\n]*" entries "${output}")
set(files "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE " -> .*" "" path "${entry}")
  string(REGEX REPLACE "^\\." "" path "${path}")
  string(REGEX REPLACE "/$" "" path "${path}")
  list(APPEND files "${path}")
endforeach()
set(expected
  ${PREFIX}/${LIBDIR}/libKestroEditorPack.so.1 ${PREFIX}/${LIBDIR}/libKestroEditorPack.so
  ${PREFIX}/${LIBDIR}/cmake/KestroEditor/KestroEditorConfig.cmake
  ${PREFIX}/${LIBDIR}/cmake/KestroEditor/KestroEditorConfigVersion.cmake
  ${PREFIX}/${LIBDIR}/cmake/KestroEditor/KestroEditorTargets.cmake
  ${PREFIX}/include/KestroEditor/component/KestroEditor.h
  ${PREFIX}/include/KestroEditor/platform/browser/RecordingBrowserEngine.h
  ${PREFIX}/include/KestroEditor/package/KestroEditorPack.h
  ${PREFIX}/bin/Prerequisites_KestroEditor
  ${PREFIX}/share/KestroEditor/page/src/index.html
  ${PREFIX}/share/doc/kestroeditor/copyright
  ${APPDATA}/Monaco/index.html
  ${APPDATA}/Monaco/monaco-editor/min/vs/loader.js
  ${APPDATA}/Monaco/monaco-editor/package.json)
if(WITH_QT)
  list(APPEND expected ${PREFIX}/${LIBDIR}/libKestroEditorQt.so.1 ${PREFIX}/${LIBDIR}/libKestroEditorQt.so
       ${PREFIX}/${LIBDIR}/libKestroLanguageClient.so.1 ${PREFIX}/include/KestroEditor/language/LanguageClient.h
       ${PREFIX}/include/KestroEditor/widget/KestroEditorWidget.h
       ${PREFIX}/include/KestroEditor/platform/qt/QtWebEngineBrowserEngine.h)
endif()
if(DESIGNER_DIR)
  if(IS_ABSOLUTE "${DESIGNER_DIR}")
    list(APPEND expected ${DESIGNER_DIR}/libkestroeditor_designer.so)
  else()
    list(APPEND expected ${PREFIX}/${DESIGNER_DIR}/libkestroeditor_designer.so)
  endif()
endif()
foreach(path IN LISTS expected)
  if(NOT path IN_LIST files)
    fail("the package lacks ${path}")
  endif()
endforeach()
set(roots ${PREFIX} ${APPDATA})
if(IS_ABSOLUTE "${DESIGNER_DIR}")
  list(APPEND roots ${DESIGNER_DIR})
endif()
foreach(path IN LISTS files)
  set(allowed OFF)
  foreach(root IN LISTS roots)
    string(FIND "${path}/" "${root}/" inside)
    string(FIND "${root}/" "${path}/" above)
    if(inside EQUAL 0 OR above EQUAL 0)
      set(allowed ON)
    endif()
  endforeach()
  if(NOT allowed)
    fail("the package installs ${path}, outside ${roots}")
  endif()
endforeach()

# The shlibs of the libraries, and of nothing else (the Designer plugin is no library).
run(${DPKG_DEB} --info ${debs} shlibs)
set(shlibs "libKestroEditorPack 1 kestroeditor (= ${VERSION})\n")
if(WITH_QT)
  string(APPEND shlibs "libKestroEditorQt 1 kestroeditor (= ${VERSION})\n")
  string(APPEND shlibs "libKestroLanguageClient 1 kestroeditor (= ${VERSION})\n")
endif()
if(NOT output STREQUAL shlibs)
  fail("the shlibs file holds:\n${output}")
endif()

# Unpacked: the files are real, and the CMake package files name no build or source folder.
run(${DPKG_DEB} -x ${debs} ${WORK}/root)
file(GLOB cmake_files ${WORK}/root${PREFIX}/${LIBDIR}/cmake/KestroEditor/*.cmake)
foreach(file IN LISTS cmake_files)
  file(READ ${file} text)
  foreach(folder ${BUILD_DIR} ${SOURCE_DIR})
    string(FIND "${text}" "${folder}" at)
    if(NOT at EQUAL -1)
      fail("${file} names ${folder}")
    endif()
  endforeach()
endforeach()
# The installer's Monaco source is a link to the installed copy (absolute when the page
# folder lies outside the prefix: then it is read inside the unpacked root).
set(link ${WORK}/root${PREFIX}/share/KestroEditor/page/node_modules/monaco-editor)
file(READ_SYMLINK ${link} monaco)
if(IS_ABSOLUTE "${monaco}")
  set(monaco ${WORK}/root${monaco})
else()
  set(monaco ${WORK}/root${PREFIX}/share/KestroEditor/page/node_modules/${monaco})
endif()
if(NOT EXISTS ${monaco}/min/vs/loader.js)
  fail("the installer's Monaco source ${link} does not lead to the installed Monaco copy")
endif()
message(STATUS "${name}: ${field_Depends}")
list(LENGTH files count)
message(STATUS "${count} entries, unpacked into ${WORK}/root")
