#!/usr/bin/env bash
# Builds the text box bench optimised and runs it offscreen: long results and a long pasted cipher text in
# Crypto Message, laid out and painted (targets: at most 1 s at 1 MiB, 1 MiB / 256 KiB at most 5, a scroll step
# within 100 ms). Exits 1 when a target is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench --target bench_text_boxes -j4 >/dev/null)
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; give it one of our own rather than a warning.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    export XDG_RUNTIME_DIR
fi
"$root/build/bench/bench/bench_text_boxes"
