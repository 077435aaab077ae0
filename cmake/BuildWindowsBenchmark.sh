#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Builds Google Benchmark for 32-bit Windows, a static library, from Debian's source package of
# the installed libbenchmark-dev, once, into a cache folder outside the clone
# (cmake/BuildForWindows.sh), and prints that prefix. The benchmarks link it. ABI is mingw
# (MinGW-w64's GCC, the default) or msvc (clang-cl in Visual C++'s ABI, as cmake/BuildWindowsQt.sh
# builds it).
#
# Usage: cmake/BuildWindowsBenchmark.sh [JOBS] [mingw|msvc]     (MARROW_QT_CACHE overrides the cache)
source "$(dirname "$0")/BuildForWindows.sh"
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
abi=${2:-mingw}

version=$(dpkg-query -W -f='${Version}' "libbenchmark-dev:$(dpkg --print-architecture)")
# The library only: no tests, no documentation, no performance counters. Debian's source reads
# its version from GIT_VERSION, as its own build sets it.
features=(
    -DGIT_VERSION="${version%%[+-]*}"
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LIBPFM=OFF -DBENCHMARK_INSTALL_DOCS=OFF
    -DBENCHMARK_ENABLE_INSTALL=ON
)
case "$abi" in
    mingw) ;;
    msvc)
        windows_msvc_target "$jobs"
        features+=(-DMARROW_MSVC_STL="$MARROW_MSVC_STL" -DMARROW_MSVC_SYSROOT="$msvc_sysroot")
        ;;
    *)
        echo "BuildWindowsBenchmark: ABI must be mingw or msvc, not '$abi'" >&2
        exit 2
        ;;
esac
build_for_windows benchmark benchmark libbenchmark-dev "$jobs" "${features[@]}"
