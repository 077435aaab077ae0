# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# 32-bit x86 Windows with MinGW-w64 (the posix thread variant), run under Wine. Used for
# Marrow and for the QtCore it builds against (see cmake/BuildWindowsQt.sh). The host's Qt
# supplies moc and the other tools: QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Libraries and headers only from the MinGW sysroot and the prefixes named for the build
# (the Windows Qt); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(_marrow_prefixes ${CMAKE_PREFIX_PATH})
if(DEFINED ENV{CMAKE_PREFIX_PATH})
    string(REPLACE ":" ";" _marrow_env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
    list(APPEND _marrow_prefixes ${_marrow_env_prefixes})
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${_marrow_prefixes})

if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    # Debian keeps the host Qt's CMake packages in the multiarch folder.
    execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE _marrow_multiarch
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH}/lib/${_marrow_multiarch}/cmake)
endif()
