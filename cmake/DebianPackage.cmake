# The Debian package, made by `cpack -G DEB` in the build folder: everything that
# `cmake --install` installs (the two libraries, the headers, the CMake package files,
# the installer Prerequisites_KestroEditor with its sources, the editor page with its
# Monaco copy in the common application-data folder, and the Qt Designer plugin), for
# the install prefix this build was configured with. The library looks for the page in
# that prefix, so a system package comes from a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package-deb.sh does that).
set(KESTRO_PACKAGE_MAINTAINER "KestroEditor maintainers <kestroeditor@odrinsoft.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestroeditor)
set(CPACK_PACKAGE_VENDOR "Odrin Soft")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Monaco code-editor component for C++ applications on Qt 6 WebEngine")
set(CPACK_PACKAGE_DESCRIPTION
    "KestroEditor shows the Monaco code editor in Qt 6 WebEngine, exchanges the whole text\n"
    "as one UTF-16 string, shows a diff view, opens, saves and compares text files and\n"
    "raises events. The package holds the libraries KestroEditorPack and KestroEditorQt,\n"
    "their headers and CMake package files, the editor page with its Monaco copy, the\n"
    "page installer Prerequisites_KestroEditor and the Qt Designer plugin.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# Installs into the package's staging root through DESTDIR, so that a page folder
# outside the prefix (an absolute KESTRO_COMMON_APPDATA_DIR) lands in the package too,
# never on this machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KESTRO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time dependencies (Qt 6 WebEngine, Widgets, ...) from the binaries themselves;
# the package's own libraries are found in the staged tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shlibs of the two libraries. Written here rather than by CPack, which would take
# every shared object it finds, the Qt Designer plugin too: a module that nothing links,
# with no soname to list (CPack warns about it).
set(kestro_shlibs ${PROJECT_BINARY_DIR}/debian/shlibs)
set(shlibs_text "libKestroEditorPack ${PROJECT_VERSION_MAJOR} kestroeditor (= ${PROJECT_VERSION})\n")
if(TARGET KestroEditorQt)
  string(APPEND shlibs_text "libKestroEditorQt ${PROJECT_VERSION_MAJOR} kestroeditor (= ${PROJECT_VERSION})\n")
endif()
if(TARGET KestroLanguageClient)
  string(APPEND shlibs_text "libKestroLanguageClient ${PROJECT_VERSION_MAJOR} kestroeditor (= ${PROJECT_VERSION})\n")
endif()
file(WRITE ${kestro_shlibs} "${shlibs_text}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${kestro_shlibs})
# What find_package(KestroEditor) needs to build against the headers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-base-dev, qt6-webengine-dev, qt6-webchannel-dev")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-tools-dev-tools")

include(CPack)
