#!/usr/bin/env bash
# Starts the built standalone program with the stand-in driver beside it.
# Usage: run-standalone.sh <build dir> [extra args]
set -euo pipefail
build=${1:?build directory}; shift || true

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "TAVIK-Pim needs a display, and none is set (DISPLAY is empty)." >&2
    exit 1
fi

program=$(find "$build" -path '*Standalone*' -type f -name 'TAVIK-Pim' -perm -u+x | head -n 1)
[ -n "$program" ] || { echo "The standalone program was not built in $build." >&2; exit 1; }

# Writes that would reach the chip are logged here, one line each.
export TAVIK_HARDSID_LOG="${TAVIK_HARDSID_LOG:-$PWD/$build/hardsid-writes.log}"
exec "$program" "$@"
