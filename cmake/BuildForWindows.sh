# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Sourced by cmake/BuildWindowsQt.sh, cmake/BuildWindowsQt5.sh and cmake/BuildWindowsBenchmark.sh:
# builds a project from Debian's source package of an installed host package for 32-bit
# Windows (MinGW-w64 unless the caller names another target), once, into a cache folder
# outside the clone, and prints that prefix. The
# folder's name carries the upstream version and a hash of everything the build depends on
# (the version, the hashed configure flags, the toolchain file, the compiler, and the build's
# own script where it builds the project itself); a prefix that is there is reused as it is.
# MARROW_QT_CACHE overrides the cache folder.
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$source_dir/cmake/step.sh"
# The target: MinGW-w64's GCC unless the sourcing script names another (windows_toolchain, the
# compiler's identity in windows_compiler, the triple in windows_target, and a windows_variant
# for the prefix's name). A project that CMake does not build names the function that does in
# windows_build, called as windows_build SOURCE BUILD_FOLDER PREFIX JOBS FLAGS...
windows_build=
windows_toolchain=$source_dir/cmake/toolchain-mingw32.cmake
windows_compiler=
windows_target=i686-w64-mingw32
windows_variant=
cache=${MARROW_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrow}

# windows_msvc_target JOBS: the target becomes the MSVC ABI, clang-cl over the sysroot that
# cmake/msvc/BuildSysroot.sh makes (msvc_sysroot) with Microsoft's STL from MARROW_MSVC_STL.
windows_msvc_target() {
    : "${MARROW_MSVC_STL:?MARROW_MSVC_STL must name a checkout of the Microsoft STL}"
    msvc_sysroot=$("$source_dir/cmake/msvc/BuildSysroot.sh" "$MARROW_MSVC_STL" "$1")
    windows_toolchain=$source_dir/cmake/toolchain-msvc.cmake
    windows_compiler="$(clang-cl-14 --version | head -1) $msvc_sysroot"
    windows_target=i686-pc-windows-msvc
    windows_variant=msvc
}

# build_for_windows NAME SOURCE_PACKAGE HOST_PACKAGE JOBS HASHED_FLAGS... -- OTHER_FLAGS...
#   NAME names the prefix (NAME-VERSION-HASH) and the messages; SOURCE_PACKAGE is fetched at
#   the version of the installed HOST_PACKAGE; OTHER_FLAGS are host paths, outside the hash.
build_for_windows() {
    local name=$1 source_package=$2 host_package=$3 jobs=$4
    shift 4
    local hashed=() other=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        hashed+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    other=("$@")
    local version upstream hash prefix work
    [ -n "$windows_compiler" ] || windows_compiler=$(i686-w64-mingw32-g++-posix --version | head -1)
    # The host's own architecture: the i386 leg may have installed the package for i386 too.
    version=$(dpkg-query -W -f='${Version}' "$host_package:$(dpkg --print-architecture)") # 6.4.2+dfsg-10
    upstream=${version%%[+-]*}                                # 6.4.2
    hash=$( {
        echo "$version"
        printf '%s\n' "${hashed[@]}"
        cat "$windows_toolchain"
        echo "$windows_compiler"
        [ -z "$windows_build" ] || cat "$0"
    } | sha256sum | cut -c1-12)
    prefix=$cache/$name-$upstream${windows_variant:+-$windows_variant}-$hash
    # One build of a prefix at a time: a second caller waits for the first and reuses its
    # prefix instead of removing the folders it works in.
    mkdir -p "$cache"
    exec {lock}>"$cache/.lock-$hash"
    flock "$lock"
    if [ -f "$prefix/.complete" ]; then
        echo "$name: reusing $prefix" >&2
        echo "$prefix"
        return 0
    fi

    work=$cache/work-$hash
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    # The source package through apt lists of our own in the cache: /etc/apt stays as it is.
    "$source_dir/cmake/FetchDebianSource.sh" "$cache" "$source_package=$version" "$work"
    local source
    source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$source_package-*" | head -1)

    local start=$SECONDS
    if [ -n "$windows_build" ]; then
        "$windows_build" "$source" "$work/build" "$prefix" "$jobs" "${other[@]}" "${hashed[@]}"
    else
        step "$name" "$work/configure.log" "configuring $source_package $upstream for $windows_target" \
            cmake -S "$source" -B "$work/build" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${other[@]}" "${hashed[@]}"
        step "$name" "$work/build.log" "building it with $jobs jobs" cmake --build "$work/build" -j "$jobs"
        step "$name" "$work/install.log" "installing it into $prefix" cmake --install "$work/build"
    fi
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "$name: ready in $((SECONDS - start)) s: $prefix" >&2
    echo "$prefix"
}
