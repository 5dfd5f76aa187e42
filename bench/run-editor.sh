#!/usr/bin/env bash
# Builds the editor hand-off bench optimised and runs it twice, each on a virtual display of its own:
# - keystrokes a second into the test editor for a 20,000-character text, against `xdotool type --delay 0` of the
#   same text in the same run (target: at least 1.0 x);
# - 9,999 passwords with CRC-32 into mousepad under openbox on a D-Bus session, with a home of its own: the time
#   until the text is whole (target: at most 56 s) and the window manager's answer time to a round trip 1 s after
#   the last key (target: at most 1 s).
# Needs xvfb-run, xdotool, xclip, openbox, dbus-run-session and mousepad (scripts/install-deps.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench --target bench_editor -j4 >/dev/null)
export QT_QPA_PLATFORM=xcb
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 0700 "$scratch/runtime"
    export XDG_RUNTIME_DIR="$scratch/runtime"
fi
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/bench_editor" || status=1

echo
home="$scratch/home"
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    KAVRINO_EDITOR=mousepad NO_AT_BRIDGE=1 \
    dbus-run-session -- bash -c '
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        "$0" real
        result=$?
        kill $wm
        exit $result' "$build/bench/bench_editor" || status=1
exit $status
