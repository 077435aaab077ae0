# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Fails unless the Windows file names are Marrow.31.dll, Basalt.31.dll and Spindle.31.dll.
# Usage: cmake -DSOURCE_DIR=<Marrow sources> -DBINARY_DIR=<scratch> -DVERSION=<x.y.z.w>
#              -DCXX=<compiler> -DGENERATOR=<generator> -P CheckNames.cmake
set(expected Marrow.31.dll Basalt.31.dll Spindle.31.dll)
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/windows/naming -B ${BINARY_DIR} -G ${GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/tests/windows/naming/Windows.cmake
            -DCMAKE_CXX_COMPILER=${CXX} -DMARROW_SOURCE_DIR=${SOURCE_DIR} -DMARROW_VERSION=${VERSION}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring for Windows failed:\n${output}")
endif()
file(READ ${BINARY_DIR}/names.txt names)
if(NOT names STREQUAL "${expected}")
    message(FATAL_ERROR "Windows file names are '${names}', expected '${expected}'")
endif()
message(STATUS "Windows file names: ${names}")
