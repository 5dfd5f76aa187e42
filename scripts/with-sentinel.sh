#!/usr/bin/env bash
# Runs a command with DISPLAY naming a stand-in for the developer's desktop: an Xvfb of its own holding a focused
# window with a marker text, which owns the clipboard and the selection (kavrino_test_sentinel). Fails when the
# command fails, or when anything reached that server: a key, a click, a pointer move, a window, the focus, the
# clipboard or the selection taken or read, the marker changed.
#   scripts/with-sentinel.sh SENTINEL CMD...   SENTINEL: the built kavrino_test_sentinel
set -uo pipefail
sentinel=$1
shift

dir=$(mktemp -d)
server=""
watcher=""
finish() {
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/number" </dev/null >"$dir/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do
    grep -q '^[0-9][0-9]*$' "$dir/number" 2>/dev/null && break
    sleep 0.05
done
if ! grep -q '^[0-9][0-9]*$' "$dir/number" 2>/dev/null; then
    echo "with-sentinel: Xvfb did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
display=":$(cat "$dir/number")"

DISPLAY=$display "$sentinel" >"$dir/verdict" 2>&1 &
watcher=$!
for _ in $(seq 200); do
    grep -q '^ready$' "$dir/verdict" && break
    kill -0 "$watcher" 2>/dev/null || break
    sleep 0.05
done
if ! grep -q '^ready$' "$dir/verdict"; then
    echo "with-sentinel: the sentinel did not start:" >&2
    cat "$dir/verdict" >&2
    exit 1
fi

echo "with-sentinel: DISPLAY=$display, a focused window with a marker text; nothing may reach it"
DISPLAY=$display "$@"
status=$?

kill -TERM "$watcher"
wait "$watcher"
verdict=$?
watcher=""
echo "with-sentinel: $(grep -v '^ready$' "$dir/verdict")"
if [ "$verdict" -ne 0 ]; then
    echo "with-sentinel: the command reached the X server of DISPLAY" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
