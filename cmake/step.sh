# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

# Sourced by ./dev and the scripts in cmake/: one terminal line per step with the time it
# took; the step's own output goes to a log, shown if the step fails.
#
# step PREFIX LOG TEXT COMMAND...   (TEXT says what the step does: "building Qt")
step() {
    local prefix=$1 log=$2 text=$3
    shift 3
    local start=$SECONDS status=0
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 || status=$?
    if [ $status -eq 0 ]; then
        echo "$prefix: $text: done in $((SECONDS - start)) s" >&2
        return 0
    fi
    echo "$prefix: $text: failed after $((SECONDS - start)) s (exit $status); the end of $log:" >&2
    tail -40 "$log" >&2
    return $status
}
