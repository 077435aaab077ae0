#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Builds QtCore and QtTest 5.15 for 32-bit Windows from Debian's source package of the
# installed host Qt 5 (qtbase-opensource-src at the version of qtbase5-dev), once, into a
# cache folder outside the clone (cmake/BuildForWindows.sh), and prints that prefix. Qt 5 is
# built by its configure and qmake: the host tools (qmake, moc, rcc) come from the same
# source, into the prefix's bin/, where Qt5Config's targets look for them. ABI is mingw
# (MinGW-w64's GCC with posix threads, the default) or msvc (clang-cl in Visual C++'s ABI over
# the sysroot of cmake/msvc/BuildSysroot.sh, with Microsoft's STL from MARROW_MSVC_STL and the
# flags of cmake/toolchain-msvc.cmake; Qt's win32-clang-msvc mkspec, release runtime /MD).
#
# Usage: cmake/BuildWindowsQt5.sh [JOBS] [mingw|msvc]     (MARROW_QT_CACHE overrides the cache)
source "$(dirname "$0")/BuildForWindows.sh"
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
abi=${2:-mingw}

# QtCore and QtTest only: no other module, the bundled zlib and PCRE2, nothing of the host's.
features=(
    -release -shared -opensource -confirm-license -nomake examples -nomake tests
    -no-gui -no-widgets -no-dbus -no-opengl -no-icu -no-openssl -no-pkg-config
    -qt-zlib -qt-pcre -no-sql-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
)
case "$abi" in
    mingw) features+=(-xplatform win32-g++) ;;
    msvc)
        windows_msvc_target "$jobs"
        # Precompiled headers would be GCC's: the makefiles are those of MinGW (qt5_msvc_tools).
        features+=(-xplatform win32-clang-msvc-cross -no-pch)
        ;;
    *)
        echo "BuildWindowsQt5: ABI must be mingw or msvc, not '$abi'" >&2
        exit 2
        ;;
esac

# qt5_mingw_tools PREFIX: win32-g++ calls ${CROSS_COMPILE}g++; links in the prefix make that
# the posix variant. Prints the configure flags that name them.
qt5_mingw_tools() {
    local cross=$1/mingw-posix tool
    mkdir -p "$cross"
    for tool in gcc g++; do
        ln -s "$(command -v "i686-w64-mingw32-$tool-posix")" "$cross/i686-w64-mingw32-$tool"
    done
    for tool in ar windres strip objcopy nm; do
        ln -s "$(command -v "i686-w64-mingw32-$tool")" "$cross/i686-w64-mingw32-$tool"
    done
    echo "-device-option CROSS_COMPILE=$cross/i686-w64-mingw32-"
}

# qt5_msvc_tools SOURCE PREFIX: Qt's MSVC mkspecs have qmake write makefiles for nmake and
# cmd.exe. The mkspec win32-clang-msvc-cross is win32-clang-msvc with the makefiles of qmake's
# MinGW generator instead (GNU make, a POSIX shell); the tools in PREFIX/msvc-tools put that
# generator's GCC-style link, archive and resource lines in the words of lld-link, llvm-lib
# and llvm-rc, and clang-cl there (also as cl, which qmake asks for Visual C++'s version) adds
# the toolchain file's flags. Puts the tools first in PATH.
qt5_msvc_tools() {
    local tools=$2/msvc-tools spec=$1/mkspecs/win32-clang-msvc-cross compile link rc
    mkdir -p "$tools" "$spec"
    # The flags as the toolchain file gives them to CMake.
    printf '%s\n' 'include(${TOOLCHAIN})' \
        'message("${CMAKE_CXX_FLAGS_INIT}|${CMAKE_SHARED_LINKER_FLAGS_INIT}|${CMAKE_RC_FLAGS_INIT}")' \
        >"$tools/flags.cmake"
    IFS='|' read -r compile link rc < <(cmake -DTOOLCHAIN="$windows_toolchain" \
        -DMARROW_MSVC_STL="$MARROW_MSVC_STL" -DMARROW_MSVC_SYSROOT="$msvc_sysroot" \
        -P "$tools/flags.cmake" 2>&1)
    rm "$tools/flags.cmake"

    # An absolute path can read as one of clang-cl's options (/work as /wo, /opt as /o): the
    # files among the arguments go after "--", where every argument is an input.
    printf '%s\n' '#!/usr/bin/env bash' 'options=() files=()' 'for argument in "$@"; do' \
        '    if [[ $argument == /* && -f $argument ]]; then files+=("$argument")' \
        '    else options+=("$argument"); fi' 'done' \
        "exec clang-cl-14 $compile \"\${options[@]}\" \${files[@]:+-- \"\${files[@]}\"}" \
        >"$tools/clang-cl"
    ln -s clang-cl "$tools/cl"
    printf '#!/bin/sh\nout=$1\nshift\nexec llvm-lib-14 /nologo "/out:$out" "$@"\n' >"$tools/lib"
    # -o FILE, -Wl,--out-implib,LIB, -Wl,FILE.def, -LDIR, -lNAME.
    printf '%s\n' '#!/usr/bin/env bash' 'args=()' 'while [ $# -gt 0 ]; do' '    case "$1" in' \
        '        -o) args+=("/out:$2"); shift ;;' \
        '        -Wl,--out-implib,*) args+=("/implib:${1#-Wl,--out-implib,}") ;;' \
        '        -Wl,*.def) args+=("/def:${1#-Wl,}") ;;' \
        '        -L*) args+=("/libpath:${1#-L}") ;;' \
        '        -l*) args+=("${1#-l}.lib") ;;' \
        '        *) args+=("$1") ;;' '    esac' '    shift' 'done' \
        "exec lld-link-14 $link \"\${args[@]}\"" >"$tools/lld-link"
    # -i FILE.rc, -o FILE, --include-dir=DIR, -DNAME.
    printf '%s\n' '#!/usr/bin/env bash' 'args=()' 'while [ $# -gt 0 ]; do' '    case "$1" in' \
        '        -i) input=$2; shift ;;' \
        '        -o) args+=(-fo "$2"); shift ;;' \
        '        --include-dir=*) args+=(-I "${1#--include-dir=}") ;;' \
        '        *) args+=("$1") ;;' '    esac' '    shift' 'done' \
        "exec llvm-rc-14 $rc \"\${args[@]}\" \"\$input\"" >"$tools/rc"
    chmod +x "$tools"/*

    printf '%s\n' 'include(../win32-clang-msvc/qmake.conf)' 'MAKEFILE_GENERATOR = MINGW' \
        "QMAKE_CC = $tools/clang-cl" "QMAKE_CXX = $tools/clang-cl" \
        "QMAKE_LINK = $tools/lld-link" "QMAKE_LINK_C = $tools/lld-link" \
        "QMAKE_LIB = $tools/lib" "QMAKE_RC = $tools/rc" >"$spec/qmake.conf"
    echo '#include "../win32-clang-msvc/qplatformdefs.h"' >"$spec/qplatformdefs.h"
    PATH=$tools:$PATH
}

# qt5_build SOURCE BUILD PREFIX JOBS CONFIGURE_FLAGS...: configure (which builds the host's
# qmake first), then only the subprojects of QtCore, QtTest and their tools, installed with the
# mkspecs and qmake.
qt5_build() {
    local source=$1 build=$2 prefix=$3 jobs=$4 tools=()
    shift 4
    mkdir -p "$build"
    if [ "$abi" = msvc ]; then
        qt5_msvc_tools "$source" "$prefix"
    else
        read -ra tools < <(qt5_mingw_tools "$prefix")
    fi
    step qt "$build.configure.log" "configuring Qt 5 for $windows_target" \
        env -C "$build" MAKEFLAGS=-j"$jobs" "$source/configure" -prefix "$prefix" "${tools[@]}" "$@"
    step qt "$build.makefiles.log" "writing its makefiles" make -C "$build" sub-src-qmake_all
    # QtTest's subproject brings QtCore's, moc's and the bootstrap library's; WinMain is
    # Qt5Core's CMake target Qt5::WinMain.
    step qt "$build.build.log" "building QtCore, QtTest and the host tools with $jobs jobs" \
        make -C "$build/src" -j"$jobs" sub-testlib sub-rcc sub-winmain
    step qt "$build.install.log" "installing them into $prefix" qt5_install "$build"
}

qt5_install() {
    make -C "$1/src" sub-corelib-install_subtargets sub-testlib-install_subtargets \
        sub-moc-install_subtargets sub-rcc-install_subtargets sub-winmain-install_subtargets
    make -C "$1" install_mkspecs sub-qmake-qmake-aux-pro-install_subtargets
}

windows_build=qt5_build
build_for_windows qt qtbase-opensource-src qtbase5-dev "$jobs" "${features[@]}"
