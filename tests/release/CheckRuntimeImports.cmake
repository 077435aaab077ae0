# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# The DLLs of an MSVC archive import from Microsoft's runtime exactly the DLLs its README.txt
# names, as a /MD build of Microsoft's compiler would: the compiler runtime, the C++ library
# and the C runtime's API sets, never ucrtbase.dll or ntdll.dll directly. Included by
# CheckRelease.cmake, which defines marrow_step.

# marrow_check_runtime_imports(SDK READOBJ): checks the DLLs of SDK/bin with READOBJ
# (llvm-readobj) against the list in SDK/README.txt: the lines after the one that ends in
# "import these of Microsoft's runtime, and no others:", up to an empty line.
function(marrow_check_runtime_imports sdk readobj)
    file(STRINGS ${sdk}/README.txt readme)
    set(listed "")
    set(in_list FALSE)
    foreach(line IN LISTS readme)
        if(line MATCHES "import these of Microsoft's runtime, and no others:$")
            set(in_list TRUE)
        elseif(in_list AND line STREQUAL "")
            break()
        elseif(in_list)
            string(STRIP "${line}" line)
            string(REPLACE " " ";" names "${line}")
            list(APPEND listed ${names})
        endif()
    endforeach()
    if(NOT listed)
        message(FATAL_ERROR "README.txt lists no DLLs of Microsoft's runtime")
    endif()
    string(TOLOWER "${listed}" listed)

    file(GLOB dlls ${sdk}/bin/*.dll)
    set(imported "")
    foreach(dll IN LISTS dlls)
        get_filename_component(name ${dll} NAME)
        marrow_step("imports of ${name}" ${readobj} --coff-imports ${dll})
        string(REGEX MATCHALL "Name: [^\n]+" entries "${marrow_step_output}")
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "^Name: " "" entry "${entry}")
            string(TOLOWER "${entry}" entry)
            if(entry STREQUAL "ntdll.dll")
                message(FATAL_ERROR "${name} imports ntdll.dll, which no /MD build of "
                    "Microsoft's compiler does (its helpers are in the static runtime)")
            endif()
            if(NOT entry MATCHES "^(vcruntime|msvcp|ucrtbase|concrt|api-ms-win-crt-)")
                continue()
            endif()
            list(FIND listed ${entry} index)
            if(index LESS 0)
                message(FATAL_ERROR "${name} imports ${entry}, which README.txt does not name")
            endif()
            list(APPEND imported ${entry})
        endforeach()
    endforeach()
    foreach(entry IN LISTS listed)
        list(FIND imported ${entry} index)
        if(index LESS 0)
            message(FATAL_ERROR "README.txt names ${entry}, which no DLL of bin/ imports")
        endif()
    endforeach()
    message(STATUS "imports of Microsoft's runtime: as README.txt lists them")
endfunction()
