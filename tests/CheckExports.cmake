# Fails when the library exports a dynamic symbol outside the namespace Marrow.
# Usage: cmake -DNM=<nm> -DLIBRARY=<libMarrow.so> -P CheckExports.cmake
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
set(count 0)
set(strays "")
foreach(line IN LISTS symbols)
    # "<address> <type> <name>"
    if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(name MATCHES "^((vtable|typeinfo|typeinfo name|VTT|construction vtable) for |(non-virtual|virtual) thunk to )?Marrow::"
       OR name MATCHES "^_Z(N|NK|TVN|TIN|TSN|Thn[0-9]+_N)6Marrow")
        continue()
    endif()
    # Symbols the linker defines in every shared object, and AddressSanitizer's ODR
    # indicators of Marrow's own globals.
    if(name MATCHES "^(_init|_fini|_edata|_end|__bss_start)$" OR name MATCHES "^__odr_asan\\._ZN6Marrow")
        continue()
    endif()
    list(APPEND strays "${name}")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "no exported symbols found in ${LIBRARY}")
endif()
if(strays)
    list(JOIN strays "\n  " strays)
    message(FATAL_ERROR "exported outside the namespace Marrow:\n  ${strays}")
endif()
message(STATUS "${count} exported symbols, all in the namespace Marrow")
