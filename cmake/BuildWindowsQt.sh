#!/usr/bin/env bash
# Builds QtCore and QtTest for 32-bit Windows (MinGW-w64) from Debian's source package of the
# installed host Qt, once, into a cache folder outside the clone (cmake/BuildForWindows.sh),
# and prints that prefix.
#
# Usage: cmake/BuildWindowsQt.sh [JOBS]     (MARROW_QT_CACHE overrides the cache folder)
source "$(dirname "$0")/BuildForWindows.sh"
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
build_for_windows qt qt6-base qt6-base-dev "${1:-$(nproc 2>/dev/null || echo 2)}" "${features[@]}" -- \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake"
