#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Makes what a Visual Studio installation would give clang-cl for 32-bit x86 Windows, from open
# parts, once, into a cache folder outside the clone, and prints that folder:
#   include/msvcrt, include/windows  Wine's C runtime and Windows headers (Debian's libwine-dev,
#                                    unpacked, not installed), with the patches in patches/;
#   lib/*.lib                        short import libraries (/safeseh needs them), made from
#                                    Wine's import archives and, for msvcp140.dll, from the
#                                    DLL's own export table; msvcrt.lib adds the static part of
#                                    the runtime (runtime/), msvcprt.lib the parts of Microsoft's
#                                    C++ library that live in its import library.
# A module built over it imports what a /MD build of Microsoft's compiler imports: the compiler
# runtime from vcruntime140.dll, the C runtime through the API sets api-ms-win-crt-*.dll (as
# Microsoft's ucrt.lib names them; MinGW-w64's UCRT import archive records which set holds
# which function), the C++ library from msvcp140.dll; the rest is linked statically.
# The headers of include/ beside this script are used from the clone (the toolchain file).
#
# Usage: cmake/msvc/BuildSysroot.sh STL_DIR [JOBS]     (MARROW_QT_CACHE overrides the cache)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stl=${1:?usage: BuildSysroot.sh STL_DIR [JOBS]}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
cache=${MARROW_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrow}
wine_dlls=/usr/lib/i386-linux-gnu/wine/i386-windows

log() { echo "BuildSysroot: $*" >&2; }

[ -f "$stl/stl/inc/yvals_core.h" ] || { log "no Microsoft STL in $stl (stl/inc/yvals_core.h)"; exit 2; }
[ -f "$wine_dlls/msvcp140.dll" ] || { log "no 32-bit Wine DLLs in $wine_dlls (package wine32:i386)"; exit 2; }
api_sets=/usr/i686-w64-mingw32/lib/libucrt.a
[ -f "$api_sets" ] || { log "no $api_sets (package mingw-w64-i686-dev)"; exit 2; }

wine_version=$(dpkg-query -W -f='${Version}' libwine:i386)
hash=$( {
    echo "$wine_version"
    dpkg-query -W -f='${Version}' mingw-w64-i686-dev
    cat "$0" "$here"/patches/*.patch "$here"/runtime/* "$here"/lib/*.def "$here"/include/*
    git -C "$stl" describe --tags 2>/dev/null || cat "$stl/stl/inc/yvals_core.h"
    clang-cl-14 --version | head -1
} | sha256sum | cut -c1-12)
sysroot=$cache/msvc-sysroot-$hash
# One build of a sysroot at a time: a second caller waits for the first and reuses it.
mkdir -p "$cache"
exec {lock}>"$cache/.lock-sysroot-$hash"
flock "$lock"
if [ -f "$sysroot/.complete" ]; then
    log "reusing $sysroot"
    echo "$sysroot"
    exit 0
fi

work=$cache/msvc-work-$hash
rm -rf "$work" "$sysroot"
mkdir -p "$work" "$sysroot/lib"

# Wine's headers and import archives, of the same version as the Wine that runs the tests.
log "unpacking libwine-dev:i386 $wine_version"
(cd "$work" && apt-get download -qq "libwine-dev:i386=$wine_version" >/dev/null 2>&1) || {
    log "apt-get download libwine-dev:i386=$wine_version failed"
    exit 1
}
dpkg -x "$work"/libwine-dev_*.deb "$work/deb"
mkdir -p "$sysroot/include"
cp -r "$work/deb/usr/include/wine/wine/msvcrt" "$work/deb/usr/include/wine/wine/windows" "$sysroot/include/"
for patch in "$here"/patches/*.patch; do
    patch -s -d "$sysroot/include" -p1 <"$patch"
done
# Sources written for Windows name headers in their SDK's spelling; the file system here
# tells the cases apart.
ln -s windows.h "$sysroot/include/windows/Windows.h"
archives=$work/deb/usr/lib/i386-linux-gnu/wine/i386-windows

# The compiler as the toolchain file sets it up, for the runtime's own sources.
cl=(clang-cl-14 --target=i686-pc-windows-msvc -fms-compatibility-version=19.34 /nologo /c /O2 /MD
    /Zl /GS- /EHsc /W4 -Wno-unused-command-line-argument -DWINE_UNICODE_NATIVE -DNOMINMAX
    -D_USE_STD_VECTOR_ALGORITHMS=0 /imsvc "$here/include" /imsvc "$stl/stl/inc"
    /imsvc "$sysroot/include/msvcrt" /imsvc "$sysroot/include/windows")

# def_from_archive ARCHIVE DLL [EXCLUDED...]: a module definition of the DLL's exports. Wine's
# import archive gives the decorated names (stdcall's argument sizes, which stay in the symbols
# and leave the imported names: llvm-dlltool -k) and tells data (no thunk) from code; the
# DLL's export table adds the entries the archive leaves out, as plain C names.
def_from_archive() {
    local archive=$1 dll=$2
    shift 2
    echo "LIBRARY $dll"
    echo "EXPORTS"
    {
        llvm-nm-14 "$archive" 2>/dev/null
        llvm-readobj-14 --coff-exports "$wine_dlls/$dll" | awk '/^ *Name: / { print "export", $2 }'
    } | awk -v excluded=" $* " '
        NF == 3 && $2 == "I" && $3 ~ /^__imp__/ { imp[substr($3, 8)] = 1 }
        NF == 3 && $2 == "T" { code[$3] = 1 }
        $1 == "export" && $2 !~ /^[?@]/ { exported[$2] = 1 }
        END {
            for (plain in imp) {
                base = plain; sub(/@[0-9]+$/, "", base)
                known[base] = 1
                if (index(excluded, " " base " ")) continue
                print plain (("_" plain) in code ? "" : " DATA")
            }
            for (name in exported)
                if (!(name in known) && !index(excluded, " " name " ")) print name
        }' | sort
}

# def_from_dll DLL: the exports of a DLL as its own table lists them. Decorated C++ names that
# do not end in a function's signature (Z) are data.
def_from_dll() {
    echo "LIBRARY $(basename "$1")"
    echo "EXPORTS"
    llvm-readobj-14 --coff-exports "$1" | awk '/^ *Name: / {
        name = $2
        if (name ~ /^\?/ && name !~ /Z$/) print name " DATA"
        else if (name ~ /^\?/) print name
        else if (name !~ /@/) print name
    }' | sort -u
}

implib() { # DEF LIB
    llvm-dlltool-14 -m i386 -k -d "$1" -l "$2"
}

# names DEF: the undecorated names a module definition lists.
names() {
    sed -n '3,$p' "$1" | sed 's/[@ ].*//' | sort -u
}

# split_api_sets DEF DIR: the entries of DEF (ucrtbase.dll's), one module definition per API
# set that holds them, in DIR. The entries of no public set (api-ms-win-crt-private is for the
# compiler runtime's own use) are left out: a /MD build cannot import them either.
split_api_sets() {
    local def=$1 dir=$2
    llvm-nm-14 -A "$api_sets" 2>/dev/null | awk '
        $3 == "I" && $4 ~ /^__imp__/ {
            set = $1; sub(/.*:lib/, "", set); sub(/s[0-9]+\.o:$/, "", set)
            name = substr($4, 8); sub(/@[0-9]+$/, "", name)
            if (set ~ /^api-ms-win-crt-/ && set !~ /-private-/) print "set", name, set
        }' | cat - "$def" | awk -v dir="$dir" '
        $1 == "set" { set[$2] = $3; next }
        /^(LIBRARY|EXPORTS)/ { next }
        {
            base = $1; sub(/@[0-9]+$/, "", base)
            if (!(base in set)) next
            file = dir "/" set[base] ".def"
            if (!(file in started)) {
                started[file] = 1
                print "LIBRARY " set[base] ".dll\nEXPORTS" >file
            }
            print >file
        }'
}

log "making the import libraries"
defs=$work/defs
mkdir -p "$defs"
# The compiler runtime, vcruntime140: the exception machinery, memcpy and the other string
# and memory functions the compiler calls. The static part reports a broken stack cookie.
def_from_archive "$archives/libvcruntime140.a" vcruntime140.dll __report_gsfailure \
    >"$defs/vcruntime140.def"
# The C runtime, through its API sets: ucrtbase.dll's entries without the compiler runtime's
# and without what the static part defines itself.
# shellcheck disable=SC2046
def_from_archive "$archives/libucrtbase.a" ucrtbase.dll $(names "$defs/vcruntime140.def") \
    atexit _onexit at_quick_exit >"$defs/ucrtbase.def"
mkdir -p "$defs/ucrt"
split_api_sets "$defs/ucrtbase.def" "$defs/ucrt"
# std::_Throw_C_error is a stub there (runtime/throw_c_error.cpp stands in).
def_from_dll "$wine_dlls/msvcp140.dll" | grep -vx '?_Throw_C_error@std@@YAXH@Z' >"$defs/msvcp140.def"
# The memory resources of std::pmr, in the first satellite DLL.
def_from_dll "$wine_dlls/msvcp140_1.dll" >"$defs/msvcp140_1.def"
for module in kernel32 user32 gdi32 winspool comdlg32 advapi32 ole32 oleaut32 shell32 shlwapi version winmm ws2_32 \
    mpr userenv netapi32 ntdll dbghelp psapi secur32 crypt32 bcrypt iphlpapi; do
    dll=$module.dll
    [ -f "$wine_dlls/$dll" ] || dll=$module.drv
    def_from_archive "$archives/lib$module.a" "$dll" >"$defs/$module.def"
    implib "$defs/$module.def" "$sysroot/lib/$module.lib"
done
for def in "$here"/lib/*.def; do
    implib "$def" "$work/$(basename "$def" .def).lib"
done
cp "$work/authz.lib" "$work/synchronization.lib" "$sysroot/lib/"
for module in vcruntime140 msvcp140 msvcp140_1; do
    implib "$defs/$module.def" "$work/$module.lib"
done
for def in "$defs"/ucrt/*.def; do
    implib "$def" "$work/$(basename "$def" .def).lib"
done

log "building the static part of the runtime"
objects=$work/objects
mkdir -p "$objects"
pids=()
for source in startup.cpp exe_startup.cpp dll_startup.cpp dllmain.cpp tls.c thread_safe_statics.cpp \
    security.c typeinfo.cpp arithmetic64.c isa_available.c; do
    "${cl[@]}" "/Fo$objects/${source%.*}.obj" -- "$here/runtime/$source" &
    pids+=($!)
done
for entry in $(seq 1 21); do
    "${cl[@]}" -DMARROW_RUNTIME_ENTRY="$entry" "/Fo$objects/new$entry.obj" -- "$here/runtime/new.cpp" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}"
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
llvm-lib-14 /nologo "/out:$sysroot/lib/msvcrt.lib" "$objects"/*.obj "$work"/api-ms-win-crt-*.lib \
    "$work/vcruntime140.lib"
"${cl[@]}" "/Fo$work/uuid.obj" -- "$here/runtime/uuid.c"
llvm-lib-14 /nologo "/out:$sysroot/lib/uuid.lib" "$work/uuid.obj"
# The names of old that the headers declare as functions (open, sopen); the compiler asks for
# the library.
"${cl[@]}" "/Fo$work/oldnames.obj" -- "$here/runtime/oldnames.c"
llvm-lib-14 /nologo "/out:$sysroot/lib/oldnames.lib" "$work/oldnames.obj"

log "building the import library part of Microsoft's C++ library"
stl_objects=$work/stl
mkdir -p "$stl_objects"
pids=()
for source in charconv filesystem format sharedmutex syserror_import_lib xonce2 xcharconv_ryu_tables \
    xcharconv_tables_double xcharconv_tables_float; do
    "${cl[@]}" /std:c++latest -D_CRTBLD -Wno-everything "/Fo$stl_objects/$source.obj" \
        -- "$stl/stl/src/$source.cpp" &
    pids+=($!)
done
for source in throw_c_error facet_register; do
    "${cl[@]}" "/Fo$stl_objects/$source.obj" -- "$here/runtime/$source.cpp"
done
for pid in "${pids[@]}"; do wait "$pid"; done
llvm-lib-14 /nologo "/out:$sysroot/lib/msvcprt.lib" "$stl_objects"/*.obj "$work/msvcp140.lib" \
    "$work/msvcp140_1.lib"

touch "$sysroot/.complete"
rm -rf "$work"
log "made $sysroot"
echo "$sysroot"
