#!/usr/bin/env bash
# Builds the editor hand-off bench optimised and runs it on a virtual display of its own: keystrokes a second
# into the test editor for a 20,000-character text, against `xdotool type --delay 0` of the same text in the
# same run (target: at least 1.0 x). Needs xvfb-run and xdotool (scripts/install-deps.sh installs both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-editor"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVRINO_BENCH=ON -DKAVRINO_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_editor -j4 >/dev/null
export QT_QPA_PLATFORM=xcb
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    export XDG_RUNTIME_DIR
fi
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_editor"
