#!/usr/bin/env bash
# The standalone program on a virtual display: it starts with the stand-in
# driver, shows its window titled "TAVIK-Pim", stays up, and ends cleanly
# with exit code 0 when its window is asked to close. The display is kept
# from resetting between clients, so the close-protocol atoms made before the
# program starts stay, as they would under a window manager.
# Usage: standalone_window_test.sh <program> <x11_window_tool>
set -uo pipefail

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$0" --on-display "$@"
fi
shift
program=$1 tool=$2
title="TAVIK-Pim"

fail() { echo "FAIL: $*" >&2; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; exit 1; }

# A fresh home for the settings file, and a log of the driver's writes.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch
export TAVIK_HARDSID_LOG=$scratch/hardsid-writes.log

"$tool" prepare || fail "no display"
"$program" > "$scratch/program.log" 2>&1 &
pid=$!

"$tool" wait "$title" 60 || fail "no window titled $title appeared"
echo "window \"$title\" is shown"

sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
[ -s "$TAVIK_HARDSID_LOG" ] || fail "no write reached the stand-in driver"

"$tool" close "$title" || fail "could not ask the window to close"

for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within 30 s of the close request"

wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cat "$scratch/program.log" >&2; fail "exit code $status"; }

settings=$HOME/.config/$title.settings
# The shell keeps the processor's state there under "filterState" ("0." is empty).
grep -q 'name="filterState" val="[^"]\{3,\}"' "$settings" 2>/dev/null \
    || fail "the settings file $settings holds no saved state"
echo "closed cleanly; state saved in the settings file"
