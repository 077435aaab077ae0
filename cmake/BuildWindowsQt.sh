#!/usr/bin/env bash
# Builds QtCore and QtTest for 32-bit Windows from Debian's source package of the installed
# host Qt, once, into a cache folder outside the clone, and prints that prefix. ABI is mingw
# (MinGW-w64's GCC, the default) or msvc (clang-cl in Visual C++'s ABI over the sysroot that
# cmake/msvc/BuildSysroot.sh makes, with Microsoft's STL from MARROW_MSVC_STL; Qt's own
# win32-clang-msvc mkspec, release runtime /MD).
# The folder's name carries the Qt version and a hash of everything the build depends on
# (configure flags, toolchain file, compiler, sysroot); a prefix that is there is reused as it is.
#
# Usage: cmake/BuildWindowsQt.sh [JOBS] [mingw|msvc]     (MARROW_QT_CACHE overrides the cache)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
abi=${2:-mingw}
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
case "$abi" in
    mingw)
        toolchain=$source_dir/cmake/toolchain-mingw32.cmake
        target=i686-w64-mingw32
        compiler=$(i686-w64-mingw32-g++-posix --version | head -1)
        name=qt-$upstream
        ;;
    msvc)
        toolchain=$source_dir/cmake/toolchain-msvc.cmake
        target=i686-pc-windows-msvc
        : "${MARROW_MSVC_STL:?MARROW_MSVC_STL must name a checkout of the Microsoft STL}"
        sysroot=$("$source_dir/cmake/msvc/BuildSysroot.sh" "$MARROW_MSVC_STL" "$jobs")
        compiler="$(clang-cl-14 --version | head -1) $sysroot"
        features+=(-DMARROW_MSVC_STL="$MARROW_MSVC_STL" -DMARROW_MSVC_SYSROOT="$sysroot"
            -DQT_QMAKE_TARGET_MKSPEC=win32-clang-msvc)
        name=qt-$upstream-msvc
        ;;
    *)
        log "ABI must be mingw or msvc, not '$abi'"
        exit 2
        ;;
esac
hash=$( {
    echo "$host_version"
    printf '%s\n' "${features[@]}"
    cat "$toolchain"
    echo "$compiler"
} | sha256sum | cut -c1-12)
prefix=$cache/$name-$hash

if [ -f "$prefix/.complete" ]; then
    log "reusing $prefix"
    echo "$prefix"
    exit 0
fi

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
work=$cache/work-$hash
rm -rf "$work" "$prefix"
mkdir -p "$work"

# The source package, from a deb-src entry of our own beside the system's (which stays as it is).
if ! (cd "$work" && apt-get source --print-uris "qt6-base=$host_version" >/dev/null 2>&1); then
    list=/etc/apt/sources.list.d/marrow-deb-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${as_root[@]}" tee "$list" >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
        list=/etc/apt/sources.list.d/marrow-deb-src.list
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${as_root[@]}" tee "$list" >/dev/null
    else
        log "no apt source list to copy a deb-src entry from"
        exit 2
    fi
    log "added $list; updating apt's lists"
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
log "fetching the source of qt6-base $host_version"
(cd "$work" && apt-get source -qq "qt6-base=$host_version" >"$work/source.log" 2>&1) || {
    tail -20 "$work/source.log" >&2
    exit 1
}
qt_source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)

log "configuring QtCore and QtTest $upstream for $target"
start=$SECONDS
cmake -S "$qt_source" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    "${features[@]}" >"$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
}
log "building with $jobs jobs"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || {
    tail -40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
rm -rf "$work"
log "built in $((SECONDS - start)) s: $prefix"
echo "$prefix"
