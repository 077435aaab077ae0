#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Fetches and unpacks a Debian source package (apt-get source) into a folder, through apt
# source lists of its own under CACHE/apt: deb-src twins of the system's Debian entries.
# Nothing of the system's apt configuration or state is written; the lists are kept for the
# next fetch and updated when they do not know the version asked for.
#
# Usage: cmake/FetchDebianSource.sh CACHE PACKAGE=VERSION FOLDER
set -euo pipefail
source "$(dirname "$0")/step.sh"
cache=$1
package=$2
folder=$3
apt_dir=$cache/apt

log() { echo "FetchDebianSource: $*" >&2; }

mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$folder"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources.list.d/debian.sources"
elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list.d/debian.list"
else
    log "no Debian entry in /etc/apt to make a deb-src entry from"
    exit 2
fi
: >"$apt_dir/sources.list"
apt=(apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache" -o DPkg::Lock::Timeout=600)

if ! (cd "$folder" && "${apt[@]}" source --print-uris "$package") >/dev/null 2>&1; then
    step FetchDebianSource "$apt_dir/update.log" "updating the deb-src lists in $apt_dir" \
        "${apt[@]}" update
fi
fetch() (cd "$folder" && "${apt[@]}" source "$package")
step FetchDebianSource "$folder/source.log" "fetching and unpacking the source of $package" fetch
