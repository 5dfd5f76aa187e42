#!/usr/bin/env bash
# Builds the splash bench optimised and runs it: one step of each splash, painted, on screens of 1920 x 1080,
# 2600 x 2000 and 3840 x 2160 at 100 %, 150 % and 200 % (offscreen; target: at most 5 ms a step).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench --target bench_splash -j4 >/dev/null)
# Qt wants a private runtime folder; give it one of our own rather than a warning per run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    export XDG_RUNTIME_DIR
fi
"$root/build/bench/bench/bench_splash"
