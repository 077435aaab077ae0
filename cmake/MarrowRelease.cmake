# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# What a Windows release archive (./dev release windows) carries besides the install: a
# README.txt of this build and the toolchain file, the component Release, installed only when
# asked for (cmake --install ... --component Release).
if(NOT (WIN32 AND MARROW_INSTALL))
    return()
endif()

get_filename_component(MARROW_RELEASE_COMPILER "${CMAKE_CXX_COMPILER}" NAME)
# Debian's MinGW GCC calls itself 12.0.0 whatever its release; its package says which.
set(MARROW_RELEASE_COMPILER_VERSION "GCC ${CMAKE_CXX_COMPILER_VERSION}")
execute_process(COMMAND dpkg-query -S ${CMAKE_CXX_COMPILER}
    OUTPUT_VARIABLE _marrow_package OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _marrow_result)
if(_marrow_result EQUAL 0 AND _marrow_package MATCHES "^([^:]+):")
    set(_marrow_package ${CMAKE_MATCH_1})
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${_marrow_package}
        OUTPUT_VARIABLE _marrow_version ERROR_QUIET)
    set(MARROW_RELEASE_COMPILER_VERSION "Debian's ${_marrow_package} ${_marrow_version}")
endif()
set(MARROW_RELEASE_QT_VERSION ${Qt${MARROW_QT_MAJOR_VERSION}Core_VERSION})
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/ReleaseReadme.txt.in ${PROJECT_BINARY_DIR}/release/README.txt @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/release/README.txt DESTINATION . COMPONENT Release EXCLUDE_FROM_ALL)
if(CMAKE_TOOLCHAIN_FILE)
    install(FILES ${CMAKE_TOOLCHAIN_FILE} DESTINATION . COMPONENT Release EXCLUDE_FROM_ALL)
endif()
