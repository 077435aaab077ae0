# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# The export check of CheckExports.cmake for a DLL in the MSVC ABI (READOBJ, UNDNAME, LIBRARY,
# NAMESPACE set by it). Every export is a decorated C++ name whose entity lies in NAMESPACE:
# in a function's declaration the qualified name follows the calling convention
# ("public: __thiscall Marrow::QFormat::QFormat(...)"); in a variable's, a virtual table's or
# another datum's it is the last word ("public: static class QString Marrow::QFormat::...").
execute_process(COMMAND ${READOBJ} --coff-exports ${LIBRARY} OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "listing the exports of ${LIBRARY} failed")
endif()
string(REGEX MATCHALL "Name: [^\n]+" entries "${output}")
set(names "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^Name: " "" name "${entry}")
    list(APPEND names "${name}")
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
    message(FATAL_ERROR "no exported symbols found in ${LIBRARY}")
endif()

set(strays "")
foreach(name IN LISTS names)
    # Undecorated (C) names lie in no namespace.
    if(NOT name MATCHES "^\\?")
        list(APPEND strays "${name}")
        continue()
    endif()
    execute_process(COMMAND ${UNDNAME} "${name}" OUTPUT_VARIABLE declaration RESULT_VARIABLE result)
    string(REGEX REPLACE "^[^\n]*\n([^\n]*).*" "\\1" declaration "${declaration}")
    if(NOT result EQUAL 0 OR declaration STREQUAL "")
        list(APPEND strays "${name} (not a decorated name)")
        continue()
    endif()
    if(declaration MATCHES "__(thiscall|cdecl|stdcall|fastcall|vectorcall) ([^(]+)\\(")
        set(entity "${CMAKE_MATCH_2}")
    else()
        string(REGEX REPLACE "^.* " "" entity "${declaration}")
    endif()
    if(NOT entity MATCHES "^${NAMESPACE}::")
        list(APPEND strays "${name} (${declaration})")
    endif()
endforeach()
if(strays)
    list(JOIN strays "\n  " strays)
    message(FATAL_ERROR "exported outside the namespace ${NAMESPACE}:\n  ${strays}")
endif()
message(STATUS "${count} exported symbols, all in the namespace ${NAMESPACE}")
