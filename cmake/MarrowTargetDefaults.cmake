# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# The environment every test runs in (ENVIRONMENT of each test), from cmake/test-environment,
# which ./dev reads too.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/test-environment MARROW_TEST_ENVIRONMENT REGEX "^[A-Za-z_][A-Za-z0-9_]*=")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test-environment)

# 32-bit x86 (MinGW's i686, i386 Linux): our targets require SSE2, as Qt 6 and every supported
# Windows do.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^([xX]86|i[3-6]86|AMD64|x86_64)$")
    set(MARROW_X86_32 ON)
else()
    set(MARROW_X86_32 OFF)
endif()

# Build settings for Marrow's own targets (library, stand-ins, tests, tools).
# Applied per target so that nothing leaks into a parent project.
function(marrow_target_defaults target)
    set_target_properties(${target} PROPERTIES
        CXX_STANDARD 17
        CXX_STANDARD_REQUIRED ON
        CXX_EXTENSIONS OFF
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
        # <windows.h> defines min and max as macros otherwise (the Windows SDK does, MinGW's
        # headers do not), which breaks std::numeric_limits<T>::max().
        target_compile_definitions(${target} PRIVATE NOMINMAX)
    endif()
    # MSVC: Visual C++ or clang-cl (whose -Wall is clang's -Weverything), with MSVC's options.
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
        if(MARROW_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
        if(MARROW_X86_32)
            # Visual C++ computes doubles with SSE2 by default; clang-cl 14 for 32-bit x86 uses
            # the x87 (FLT_EVAL_METHOD 2) unless told.
            target_compile_options(${target} PRIVATE /arch:SSE2)
        endif()
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            # QtTest's QSKIP and similar macros are variadic and called with no variadic part.
            target_compile_options(${target} PRIVATE -Wno-gnu-zero-variadic-macro-arguments)
        endif()
        if(MARROW_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
        if(MARROW_X86_32)
            # Doubles computed in double precision (FLT_EVAL_METHOD 0), not in the x87's wider
            # format, which rounds twice: the exact reading of decimal texts needs it.
            target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
        endif()
        if(MARROW_SANITIZE)
            list(JOIN MARROW_SANITIZE "," _sanitizers)
            target_compile_options(${target} PRIVATE -fsanitize=${_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
            target_link_options(${target} PRIVATE -fsanitize=${_sanitizers})
        endif()
    endif()
endfunction()

# Qt's assertions and the file:line that SIGNAL/SLOT carry stay on in every build type.
# Qt's own targets add QT_NO_DEBUG outside Debug builds; it is taken back for our sources.
function(marrow_keep_qt_debug_checks target)
    target_compile_definitions(${target} PRIVATE QT_FORCE_ASSERTS)
    if(MSVC)
        target_compile_options(${target} PRIVATE /UQT_NO_DEBUG)
    else()
        target_compile_options(${target} PRIVATE -UQT_NO_DEBUG)
    endif()
endfunction()
