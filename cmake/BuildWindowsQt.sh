#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Builds QtCore and QtTest for 32-bit Windows from Debian's source package of the installed
# host Qt, once, into a cache folder outside the clone (cmake/BuildForWindows.sh), and prints
# that prefix. ABI is mingw (MinGW-w64's GCC, the default) or msvc (clang-cl in Visual C++'s
# ABI over the sysroot that cmake/msvc/BuildSysroot.sh makes, with Microsoft's STL from
# MARROW_MSVC_STL; Qt's own win32-clang-msvc mkspec, release runtime /MD).
#
# Usage: cmake/BuildWindowsQt.sh [JOBS] [mingw|msvc]     (MARROW_QT_CACHE overrides the cache)
source "$(dirname "$0")/BuildForWindows.sh"
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
abi=${2:-mingw}
multiarch=$(gcc -print-multiarch)

# QtCore and QtTest only: no other module, no system copies of the bundled libraries.
features=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_testlib=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
)
case "$abi" in
    mingw) ;;
    msvc)
        windows_msvc_target "$jobs"
        features+=(-DMARROW_MSVC_STL="$MARROW_MSVC_STL" -DMARROW_MSVC_SYSROOT="$msvc_sysroot"
            -DQT_QMAKE_TARGET_MKSPEC=win32-clang-msvc)
        ;;
    *)
        echo "BuildWindowsQt: ABI must be mingw or msvc, not '$abi'" >&2
        exit 2
        ;;
esac
build_for_windows qt qt6-base qt6-base-dev "$jobs" "${features[@]}" -- \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake"
