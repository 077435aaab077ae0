# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Fails unless a 32-bit DLL was linked with /safeseh: its load configuration lists the safe
# exception handlers, or, for a DLL without any, the DLL is marked as having none (which the
# loader enforces). A DLL linked without /safeseh has neither, and any address passes for a
# handler in it.
# Usage: cmake -DREADOBJ=<llvm-readobj> -DLIBRARY=<Marrow.31.dll> -P CheckSafeSeh.cmake
execute_process(COMMAND ${READOBJ} --file-headers --coff-load-config ${LIBRARY}
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "reading the headers of ${LIBRARY} failed")
endif()
string(REGEX MATCH "SEHandlerCount: ([0-9]+)" count "${output}")
set(count "${CMAKE_MATCH_1}")
if(output MATCHES "SEHandlerTable: 0x0*[1-9A-F][0-9A-F]*\n" AND count GREATER 0)
    message(STATUS "${LIBRARY}: ${count} safe exception handlers")
elseif(output MATCHES "IMAGE_DLL_CHARACTERISTICS_NO_SEH" AND (count STREQUAL "" OR count EQUAL 0))
    message(STATUS "${LIBRARY}: no exception handlers, and marked so")
else()
    message(FATAL_ERROR "${LIBRARY} has no table of safe exception handlers:\n${output}")
endif()
