# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Fails when a library exports a name outside its namespace (Marrow's, or a stand-in's).
# Usage: cmake -DNM=<nm> -DLIBRARY=<libMarrow.so> [-DNAMESPACE=Marrow] -P CheckExports.cmake
#        cmake -DOBJDUMP=<objdump> -DLIBRARY=<Marrow.31.dll> [-DNAMESPACE=Marrow] -P ...
#        cmake -DREADOBJ=<llvm-readobj> -DUNDNAME=<llvm-undname> -DLIBRARY=<Marrow.31.dll> ...
# nm lists an ELF library's dynamic symbols; objdump -p a DLL's export table, whose names
# are the mangled ones (GCC's); llvm-readobj --coff-exports the same for a DLL in the MSVC
# ABI, whose names llvm-undname turns into declarations.
if(NOT NAMESPACE)
    set(NAMESPACE Marrow)
endif()
string(LENGTH "${NAMESPACE}" length)
# A mangled name inside the namespace: members, vtables, typeinfo and its name, thunks.
set(mangled "_Z(N|NK|TVN|TIN|TSN|Th[n]?[0-9]+_N)${length}${NAMESPACE}")
set(demangled "^((vtable|typeinfo|typeinfo name|VTT|construction vtable) for |(non-virtual|virtual) thunk to )?${NAMESPACE}::")

if(READOBJ)
    include(${CMAKE_CURRENT_LIST_DIR}/CheckExportsMsvc.cmake)
    return()
elseif(OBJDUMP)
    execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE output RESULT_VARIABLE result)
else()
    execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
        OUTPUT_VARIABLE output RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "listing the exports of ${LIBRARY} failed")
endif()
string(REPLACE "\n" ";" lines "${output}")
set(count 0)
set(strays "")
set(in_table OFF)
foreach(line IN LISTS lines)
    if(OBJDUMP)
        # The export table's name list: "\t[   0] _ZN6Marrow..." under its heading.
        if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
            set(in_table ON)
            continue()
        endif()
        if(NOT in_table OR NOT line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
            set(in_table OFF)
            continue()
        endif()
    elseif(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
        # "<address> <type> <name>"
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(name MATCHES "${demangled}" OR name MATCHES "^${mangled}")
        continue()
    endif()
    # Symbols the linker defines in every shared object, and AddressSanitizer's ODR
    # indicators of the library's own globals.
    if(name MATCHES "^(_init|_fini|_edata|_end|__bss_start)$" OR name MATCHES "^__odr_asan\\.${mangled}")
        continue()
    endif()
    list(APPEND strays "${name}")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "no exported symbols found in ${LIBRARY}")
endif()
if(strays)
    list(JOIN strays "\n  " strays)
    message(FATAL_ERROR "exported outside the namespace ${NAMESPACE}:\n  ${strays}")
endif()
message(STATUS "${count} exported symbols, all in the namespace ${NAMESPACE}")
