# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# The MinGW runtime DLLs that Marrow's DLLs and Qt's need (C++ library, libgcc, winpthreads),
# as the compiler finds them: MARROW_WINDOWS_RUNTIME_DLLS and their folders,
# MARROW_WINDOWS_RUNTIME_DIRS. The install puts them beside the DLLs, in bin/.
set(MARROW_WINDOWS_RUNTIME_DLLS "")
set(MARROW_WINDOWS_RUNTIME_DIRS "")
if(NOT (WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
    return()
endif()

foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE _marrow_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_marrow_dll}" OR NOT EXISTS "${_marrow_dll}")
        message(FATAL_ERROR "MinGW runtime ${dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND MARROW_WINDOWS_RUNTIME_DLLS "${_marrow_dll}")
    get_filename_component(_marrow_dir "${_marrow_dll}" DIRECTORY)
    list(APPEND MARROW_WINDOWS_RUNTIME_DIRS "${_marrow_dir}")
endforeach()
list(REMOVE_DUPLICATES MARROW_WINDOWS_RUNTIME_DIRS)

if(MARROW_INSTALL)
    include(GNUInstallDirs)
    install(FILES ${MARROW_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
endif()
