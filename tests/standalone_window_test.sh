#!/usr/bin/env bash
# The standalone program on a virtual display, two copies at once (more than
# one may run): each starts with the stand-in driver, shows its own window
# titled "TAVIK-Pim", sends writes to the driver and stays up, and both end
# cleanly with exit code 0 when their windows are asked to close; the
# settings file then holds the processor's state. The display is kept from
# resetting between clients, so the close-protocol atoms made before the
# programs start stay, as they would under a window manager.
#
# Every wait polls until its condition holds; its deadline only fails the
# test when the condition never comes.
# Usage: standalone_window_test.sh <program> <x11_window_tool>
set -uo pipefail

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$0" --on-display "$@"
fi
shift
program=$1 tool=$2
title="TAVIK-Pim"
copies=(1 2)
declare -A pids=()

fail() {
    echo "FAIL: $*" >&2
    for copy in "${copies[@]}"; do
        [ -n "${pids[$copy]:-}" ] || continue
        kill -9 "${pids[$copy]}" 2> /dev/null
        sed "s/^/    copy $copy: /" "$scratch/program-$copy.log" >&2
    done
    exit 1
}

source "$(dirname "$0")/polling.sh"

# Whether the copy has ended since its window was asked to close; while it
# runs, its window gets a client message the program ignores. JUCE's X11 loop
# reads the display only when its socket turns readable, so a close request
# that another X call (the mouse timer's XQueryPointer) pulled into Xlib's
# queue waits for the next event, and a bare virtual display sends none.
ended_after_close() {   # ended_after_close <copy>
    ended "$1" && return 0
    "$tool" wake "$title" "${pids[$1]}"
    return 1
}

# A fresh home for the settings file; each copy logs its driver writes apart.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch

"$tool" prepare || fail "no display"

for copy in "${copies[@]}"; do
    TAVIK_HARDSID_LOG=$scratch/writes-$copy.log "$program" > "$scratch/program-$copy.log" 2>&1 &
    pids[$copy]=$!
done

for copy in "${copies[@]}"; do
    "$tool" wait "$title" 120 "${pids[$copy]}" || fail "copy $copy showed no window titled $title"
    eventually 60 test -s "$scratch/writes-$copy.log" || fail "no write of copy $copy reached the stand-in driver"
    running "$copy" || fail "copy $copy ended on its own"
done
echo "two copies show their windows \"$title\" and reach the driver"

"$tool" close "$title" 10 || fail "could not ask the windows to close"

for copy in "${copies[@]}"; do
    eventually 60 ended_after_close "$copy" || fail "copy $copy did not end within 60 s of the close request"
    wait "${pids[$copy]}"
    status=$?
    unset "pids[$copy]"
    [ "$status" -eq 0 ] || fail "copy $copy ended with exit code $status"
done

settings=$HOME/.config/$title.settings
# The shell keeps the processor's state there under "filterState" ("0." is empty).
grep -q 'name="filterState" val="[^"]\{3,\}"' "$settings" 2> /dev/null \
    || fail "the settings file $settings holds no saved state"
echo "both closed cleanly with exit code 0; state saved in the settings file"
