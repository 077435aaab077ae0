#!/usr/bin/env bash
# Builds QtCore and QtTest for 32-bit Windows (MinGW-w64) from Debian's source package of the
# installed host Qt, once, into a cache folder outside the clone, and prints that prefix.
# The folder's name carries the Qt version and a hash of everything the build depends on
# (configure flags, toolchain file, compiler); a prefix that is there is reused as it is.
#
# Usage: cmake/BuildWindowsQt.sh [JOBS]     (MARROW_QT_CACHE overrides the cache folder)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/cmake/step.sh"
toolchain=$source_dir/cmake/toolchain-mingw32.cmake
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
cache=${MARROW_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrow}

log() { echo "BuildWindowsQt: $*" >&2; }

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev) # 6.4.2+dfsg-10
upstream=${host_version%%[+-]*}                            # 6.4.2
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
hash=$( {
    echo "$host_version"
    printf '%s\n' "${features[@]}"
    cat "$toolchain"
    i686-w64-mingw32-g++-posix --version | head -1
} | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-$hash

if [ -f "$prefix/.complete" ]; then
    log "reusing $prefix"
    echo "$prefix"
    exit 0
fi

work=$cache/work-$hash
rm -rf "$work" "$prefix"
mkdir -p "$work"

# The source package through apt lists of our own in the cache: /etc/apt stays as it is.
"$source_dir/cmake/FetchDebianSource.sh" "$cache" "qt6-base=$host_version" "$work"
qt_source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

start=$SECONDS
step BuildWindowsQt "$work/configure.log" "configuring QtCore and QtTest $upstream for i686-w64-mingw32" \
    cmake -S "$qt_source" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    "${features[@]}"
step BuildWindowsQt "$work/build.log" "building them with $jobs jobs" cmake --build "$work/build" -j "$jobs"
step BuildWindowsQt "$work/install.log" "installing them into $prefix" cmake --install "$work/build"
touch "$prefix/.complete"
rm -rf "$work"
log "ready in $((SECONDS - start)) s: $prefix"
echo "$prefix"
