# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# 32-bit x86 Windows in Visual C++'s ABI.
#
# The runtime is the release DLLs' (/MD, MultiThreadedDLL) in every configuration, unless the
# project sets CMAKE_MSVC_RUNTIME_LIBRARY itself, which is then kept as it is.
#
# On Windows this file only names the runtime: Visual Studio's compiler, headers and libraries
# are the environment's (a developer prompt for x86). Elsewhere it is clang-cl 14 with lld-link,
# Microsoft's C++ library from MARROW_MSVC_STL (a checkout of microsoft/STL, as one would name
# an installed Visual Studio) and the C runtime and Windows headers and libraries of
# MARROW_MSVC_SYSROOT (made by cmake/msvc/BuildSysroot.sh), which has the release runtime DLLs
# only; tests run under Wine.
if(NOT DEFINED CMAKE_MSVC_RUNTIME_LIBRARY)
    set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)
endif()
if(CMAKE_HOST_WIN32)
    return()
endif()
if(NOT CMAKE_MSVC_RUNTIME_LIBRARY STREQUAL "MultiThreadedDLL")
    message(FATAL_ERROR "CMAKE_MSVC_RUNTIME_LIBRARY is ${CMAKE_MSVC_RUNTIME_LIBRARY}, but off "
        "Windows this toolchain has the release runtime DLLs only: MultiThreadedDLL (/MD)")
endif()

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10.0)
set(CMAKE_SYSTEM_PROCESSOR x86)

# The environment's values win over those of an earlier configuration: a new sysroot has a
# new folder.
foreach(variable MARROW_MSVC_STL MARROW_MSVC_SYSROOT)
    if(NOT "$ENV{${variable}}" STREQUAL "")
        set(${variable} "$ENV{${variable}}")
    endif()
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set (see cmake/toolchain-msvc.cmake)")
    endif()
    set(${variable} "${${variable}}" CACHE PATH "" FORCE)
endforeach()
# try_compile projects see the same values.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARROW_MSVC_STL MARROW_MSVC_SYSROOT)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT llvm-mt-14)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# WINE_UNICODE_NATIVE: WCHAR is wchar_t, as in the Windows SDK (and in the mangled names).
# The vector algorithms of the STL live in a part of its import library that is not built.
set(_marrow_msvc_flags
    "--target=i686-pc-windows-msvc -fms-compatibility-version=19.34 -DWINE_UNICODE_NATIVE"
    "-D_USE_STD_VECTOR_ALGORITHMS=0"
    "/imsvc ${CMAKE_CURRENT_LIST_DIR}/msvc/include /imsvc ${MARROW_MSVC_STL}/stl/inc"
    "/imsvc ${MARROW_MSVC_SYSROOT}/include/msvcrt /imsvc ${MARROW_MSVC_SYSROOT}/include/windows")
list(JOIN _marrow_msvc_flags " " _marrow_msvc_flags)
set(_marrow_msvc_rc_flags "-I ${MARROW_MSVC_SYSROOT}/include/windows -I ${MARROW_MSVC_SYSROOT}/include/msvcrt")
set(_marrow_msvc_link_flags "/libpath:${MARROW_MSVC_SYSROOT}/lib /safeseh")
set(CMAKE_C_FLAGS_INIT "${_marrow_msvc_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_marrow_msvc_flags}")
set(CMAKE_RC_FLAGS_INIT "${_marrow_msvc_rc_flags}")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "${_marrow_msvc_link_flags}")
endforeach()
# The flags are cached at the first configuration; a later one with another sysroot or STL
# (a new folder) puts the new ones in place of the old, and keeps what else is there.
foreach(entry
        "CMAKE_C_FLAGS|--target=i686-pc-windows-msvc [^|]*/include/windows|${_marrow_msvc_flags}"
        "CMAKE_CXX_FLAGS|--target=i686-pc-windows-msvc [^|]*/include/windows|${_marrow_msvc_flags}"
        "CMAKE_RC_FLAGS|-I [^ ]*/include/windows -I [^ ]*/include/msvcrt|${_marrow_msvc_rc_flags}"
        "CMAKE_EXE_LINKER_FLAGS|/libpath:[^ ]* /safeseh|${_marrow_msvc_link_flags}"
        "CMAKE_SHARED_LINKER_FLAGS|/libpath:[^ ]* /safeseh|${_marrow_msvc_link_flags}"
        "CMAKE_MODULE_LINKER_FLAGS|/libpath:[^ ]* /safeseh|${_marrow_msvc_link_flags}")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 _marrow_variable)
    list(GET entry 1 _marrow_pattern)
    list(GET entry 2 _marrow_flags)
    if(DEFINED CACHE{${_marrow_variable}})
        string(REGEX REPLACE "${_marrow_pattern}" "${_marrow_flags}" _marrow_value
            "$CACHE{${_marrow_variable}}")
        set_property(CACHE ${_marrow_variable} PROPERTY VALUE "${_marrow_value}")
    endif()
endforeach()

set(CMAKE_FIND_ROOT_PATH ${MARROW_MSVC_SYSROOT})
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

# The host's Qt supplies moc and the other tools.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE _marrow_multiarch
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH}/lib/${_marrow_multiarch}/cmake)
endif()
