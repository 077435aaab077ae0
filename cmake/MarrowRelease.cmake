# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# What a Windows release archive (./dev release windows, windows-msvc) carries besides the
# install: a README.txt of this build and the toolchain file, the component Release, installed
# only when asked for (cmake --install ... --component Release).
if(NOT (WIN32 AND MARROW_INSTALL))
    return()
endif()

# marrow_debian_package(FILE VAR): "Debian's PACKAGE VERSION" of the package that installed
# FILE (through its links), if dpkg knows it; VAR is left as it is otherwise.
function(marrow_debian_package file var)
    get_filename_component(file "${file}" REALPATH)
    execute_process(COMMAND dpkg-query -S ${file}
        OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE result)
    if(result EQUAL 0 AND package MATCHES "^([^:]+):")
        set(package ${CMAKE_MATCH_1})
        execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version ERROR_QUIET)
        set(${var} "Debian's ${package} ${version}" PARENT_SCOPE)
    endif()
endfunction()

get_filename_component(MARROW_RELEASE_COMPILER "${CMAKE_CXX_COMPILER}" NAME)
# Debian's MinGW GCC calls itself 12.0.0 whatever its release; its package says which.
set(MARROW_RELEASE_COMPILER_VERSION "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
marrow_debian_package(${CMAKE_CXX_COMPILER} MARROW_RELEASE_COMPILER_VERSION)
set(MARROW_RELEASE_QT_VERSION ${Qt${MARROW_QT_MAJOR_VERSION}Core_VERSION})
set(MARROW_RELEASE_QT_CORE Qt${MARROW_QT_MAJOR_VERSION}Core)
set(MARROW_RELEASE_ABI mingw)
set(MARROW_RELEASE_PRESET windows)
if(MSVC)
    set(MARROW_RELEASE_ABI msvc)
    set(MARROW_RELEASE_PRESET windows-msvc)
endif()
if(MARROW_QT_MAJOR_VERSION STREQUAL "5")
    string(APPEND MARROW_RELEASE_PRESET -qt5)
endif()
# The archives' name: ./dev release reads it from the build.
set(MARROW_RELEASE_ARCHIVE Marrow-${PROJECT_VERSION}-win32-${MARROW_RELEASE_ABI}-qt${MARROW_QT_MAJOR_VERSION})
file(WRITE ${PROJECT_BINARY_DIR}/release/archive-name ${MARROW_RELEASE_ARCHIVE})

# Which Qt the archive was built against, and which of Qt's own 32-bit Windows kits it links
# with: only Qt 5.15 has them, MinGW 8.1 (DWARF-2 exceptions and posix threads, as MinGW-w64's
# GCC here) and MSVC 2019.
if(MARROW_QT_MAJOR_VERSION STREQUAL "5")
    set(_marrow_qt_source qtbase-opensource-src)
    set(_marrow_qt_host qtbase5-dev)
    set(MARROW_RELEASE_QT_KITS "It links with Qt's own kit for it, Qt 5.15.x MSVC 2019 32-bit.")
    if(MARROW_RELEASE_ABI STREQUAL mingw)
        set(MARROW_RELEASE_QT_KITS
            "It links with Qt's own kit for it, Qt 5.15.x MinGW 8.1 32-bit (posix threads, DWARF-2).")
    endif()
else()
    set(_marrow_qt_source qt6-base)
    set(_marrow_qt_host qt6-base-dev)
    set(MARROW_RELEASE_QT_KITS "Qt has no 32-bit Windows kit of Qt 6: it links with a QtCore 6 that the team builds
itself in the same ABI. With Qt's own Qt 5.15 kits, take the -qt5 archive.")
endif()
set(MARROW_RELEASE_QT_SOURCE "")
if(NOT CMAKE_HOST_WIN32)
    # cmake/BuildWindowsQt.sh and BuildWindowsQt5.sh build it from the source package at the
    # version of the host's Qt.
    # One line per architecture it is installed for (the i386 leg's too): the first.
    execute_process(COMMAND dpkg-query -W -f=\${Version}\n ${_marrow_qt_host}
        OUTPUT_VARIABLE _marrow_qt_version ERROR_QUIET RESULT_VARIABLE _marrow_result)
    string(REGEX MATCH "^[^\n]*" _marrow_qt_version "${_marrow_qt_version}")
    if(_marrow_result EQUAL 0)
        set(MARROW_RELEASE_QT_SOURCE
            " of Debian's source package ${_marrow_qt_source} ${_marrow_qt_version}")
    endif()
endif()

set(MARROW_RELEASE_DLLS "")
foreach(library Marrow Basalt Spindle)
    list(APPEND MARROW_RELEASE_DLLS ${library}.${MARROW_RELEASE_TAG}.dll)
endforeach()
list(JOIN MARROW_RELEASE_DLLS ", " MARROW_RELEASE_DLLS)
set(MARROW_RELEASE_RUNTIME "")
foreach(dll IN LISTS MARROW_WINDOWS_RUNTIME_DLLS)
    get_filename_component(name "${dll}" NAME)
    list(APPEND MARROW_RELEASE_RUNTIME ${name})
endforeach()
list(JOIN MARROW_RELEASE_RUNTIME ", " MARROW_RELEASE_RUNTIME)
# The licences' part of README.txt: Marrow's, and those of the runtime DLLs shipped with it.
set(MARROW_RELEASE_LICENSES "  share/doc/Marrow/LICENSE  Marrow's, the MIT licence (also of Basalt and Spindle here)")
foreach(file IN LISTS MARROW_WINDOWS_RUNTIME_LICENSE_FILES)
    set(dlls "")
    foreach(entry IN LISTS MARROW_WINDOWS_RUNTIME_LICENSES)
        if(entry MATCHES "^(.+):${file}\\.txt$")
            list(APPEND dlls ${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(JOIN dlls ", " what)
    if(file STREQUAL "GPL-3")
        set(what "the GNU GPL version 3, which the GCC Runtime Library Exception above refers to")
    else()
        string(APPEND what ": the copyright file of Debian's package ${file}")
    endif()
    string(APPEND MARROW_RELEASE_LICENSES "\n  share/doc/Marrow/runtime/${file}.txt\n      ${what}")
endforeach()
set(_marrow_readme ReleaseReadme.txt.in)
if(MSVC)
    set(_marrow_readme ReleaseReadmeMsvc.txt.in)
    if(CMAKE_HOST_WIN32)
        set(MARROW_RELEASE_BUILT_WITH "Visual C++ ${CMAKE_CXX_COMPILER_VERSION} (${MARROW_RELEASE_COMPILER})")
    else()
        # Wine's headers are those of the Wine that ran the tests (cmake/msvc/BuildSysroot.sh).
        set(_marrow_wine "Wine")
        marrow_debian_package(/usr/lib/i386-linux-gnu/wine/i386-windows/ucrtbase.dll _marrow_wine)
        set(MARROW_RELEASE_BUILT_WITH "clang-cl 14 (${MARROW_RELEASE_COMPILER_VERSION}) and lld-link
over Microsoft's STL 17.4 (tag vs-2022-17.4) and the C runtime and Windows headers of Wine
(${_marrow_wine}), patched for the MSVC ABI; tested under Wine")
    endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/${_marrow_readme} ${PROJECT_BINARY_DIR}/release/README.txt @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/release/README.txt DESTINATION . COMPONENT Release EXCLUDE_FROM_ALL)
if(CMAKE_TOOLCHAIN_FILE)
    install(FILES ${CMAKE_TOOLCHAIN_FILE} DESTINATION . COMPONENT Release EXCLUDE_FROM_ALL)
    # Off Windows, the MSVC ABI's toolchain file adds the compiler runtime's headers beside it.
    if(MSVC)
        install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/msvc/include DESTINATION msvc
            COMPONENT Release EXCLUDE_FROM_ALL)
    endif()
endif()
