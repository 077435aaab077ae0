#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Builds QtCore and QtTest 5.15 for 32-bit Windows from Debian's source package of the
# installed host Qt 5 (qtbase-opensource-src at the version of qtbase5-dev), once, into a
# cache folder outside the clone (cmake/BuildForWindows.sh), and prints that prefix. Qt 5 is
# built by its configure and qmake: the host tools (qmake, moc, rcc) come from the same
# source, into the prefix's bin/, where Qt5Config's targets look for them. ABI is mingw
# (MinGW-w64's GCC with posix threads, the default).
#
# Usage: cmake/BuildWindowsQt5.sh [JOBS] [mingw]     (MARROW_QT_CACHE overrides the cache)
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
    *)
        echo "BuildWindowsQt5: ABI must be mingw, not '$abi'" >&2
        exit 2
        ;;
esac

# qt5_build SOURCE BUILD PREFIX JOBS CONFIGURE_FLAGS...: configure (which builds the host's
# qmake first), then only the subprojects of QtCore, QtTest and their tools, installed with the
# mkspecs and qmake.
qt5_build() {
    local source=$1 build=$2 prefix=$3 jobs=$4
    shift 4
    # win32-g++ calls ${CROSS_COMPILE}g++: links in the prefix make that the posix variant.
    local cross=$prefix/mingw-posix tool
    mkdir -p "$cross" "$build"
    for tool in gcc g++; do
        ln -s "$(command -v "i686-w64-mingw32-$tool-posix")" "$cross/i686-w64-mingw32-$tool"
    done
    for tool in ar windres strip objcopy nm; do
        ln -s "$(command -v "i686-w64-mingw32-$tool")" "$cross/i686-w64-mingw32-$tool"
    done
    step qt "$build.configure.log" "configuring Qt 5 for $windows_target" \
        env -C "$build" MAKEFLAGS=-j"$jobs" "$source/configure" -prefix "$prefix" \
        -device-option CROSS_COMPILE="$cross/i686-w64-mingw32-" "$@"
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
