# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Tests and benchmarks of a Windows build made on Linux run under Wine (the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR). Wine needs a prefix of its own, the folders of the DLLs the
# programs load (the MinGW runtime's from MarrowWindowsRuntime), and QtTest's output on stderr.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND (MARROW_BUILD_TESTS OR MARROW_BUILD_BENCHMARKS)))
    return()
endif()

set(MARROW_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)

# marrow_wine_path(VAR DIR...): VAR becomes a WINEPATH value (Windows paths, ';' escaped for
# CMake lists) naming the DIRs, generator expressions allowed.
function(marrow_wine_path var)
    set(path "")
    foreach(dir IN LISTS ARGN)
        if(path)
            string(APPEND path "\\;")
        endif()
        string(APPEND path "Z:${dir}")
    endforeach()
    set(${var} "${path}" PARENT_SCOPE)
endfunction()

# Every test gets the Wine environment; the prefix is made by the build, before any test.
marrow_wine_path(_marrow_wine_path
    "$<TARGET_FILE_DIR:Marrow>" "$<TARGET_FILE_DIR:Basalt::Basalt>"
    "$<TARGET_FILE_DIR:Spindle::Spindle>" "$<TARGET_FILE_DIR:${MARROW_QT_CORE}>"
    ${MARROW_WINDOWS_RUNTIME_DIRS})
# WINEQT_ reaches the program as QT_ (Wine keeps QT_ variables to itself); mscoree and mshtml
# off: no Mono or Gecko installer when the prefix is made.
# Joined as a string: list(APPEND) would undo the escaped ';' of WINEPATH.
string(JOIN ";" MARROW_WINE_ENVIRONMENT
    "WINEPREFIX=${MARROW_WINE_PREFIX}" "WINEPATH=${_marrow_wine_path}" "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=" "WINEQT_FORCE_STDERR_LOGGING=1")
set(MARROW_TEST_ENVIRONMENT "${MARROW_TEST_ENVIRONMENT};${MARROW_WINE_ENVIRONMENT}")

find_program(MARROW_WINEBOOT wineboot REQUIRED)
add_custom_command(OUTPUT ${MARROW_WINE_PREFIX}/system.reg
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${MARROW_WINE_PREFIX} WINEDEBUG=-all
            WINEDLLOVERRIDES=mscoree,mshtml= ${MARROW_WINEBOOT} --init
    COMMENT "Making the Wine prefix for the tests"
    VERBATIM)
add_custom_target(marrow_wine_prefix ALL DEPENDS ${MARROW_WINE_PREFIX}/system.reg)

# The same environment for programs run by hand (./dev bench windows), KEY=VALUE a line.
string(REPLACE "\\;" "<semicolon>" _marrow_lines "${MARROW_TEST_ENVIRONMENT}")
string(REPLACE ";" "\n" _marrow_lines "${_marrow_lines}")
string(REPLACE "<semicolon>" ";" _marrow_lines "${_marrow_lines}")
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/wine-environment CONTENT "${_marrow_lines}\n")
