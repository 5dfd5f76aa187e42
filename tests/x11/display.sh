#!/bin/sh
# The X server of a ctest run's X11 tests, started and stopped by the tests X11Display.Start and X11Display.Stop:
#   display.sh start DIR   starts Xvfb and writes its name to DIR/<ctest's process id>/display
#   display.sh stop DIR    ends it
# tests/support/test_launcher.sh gives each X11 test that name as DISPLAY. Each ctest run has a server of its own,
# which also ends when ctest ends without running X11Display.Stop (interrupted, or run with a filter that skips it).
set -eu
action=$1
root=$2
ctest_pid=$PPID
dir=$root/$ctest_pid

stop_server() {
    for name in watcher server; do
        pid=$(cat "$1/$name.pid" 2>/dev/null) || continue
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$1"
}

case $action in
start)
    mkdir -p "$root"
    # What an earlier, ended run left.
    for old in "$root"/*; do
        [ -d "$old" ] || continue
        if ! kill -0 "${old##*/}" 2>/dev/null || [ "$old" = "$dir" ]; then
            stop_server "$old"
        fi
    done
    mkdir -p "$dir"
    # -displayfd: Xvfb picks a free display itself and writes its number once it takes connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -retro -nolisten tcp 3>"$dir/number" </dev/null >"$dir/server.log" 2>&1 &
    server=$!
    echo "$server" >"$dir/server.pid"
    tries=0
    while ! grep -q '^[0-9][0-9]*$' "$dir/number" 2>/dev/null; do
        if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
            echo "Xvfb did not start:" >&2
            cat "$dir/server.log" >&2
            stop_server "$dir"
            exit 1
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
    # The server outlives this test, but not the ctest run.
    (
        while kill -0 "$ctest_pid" 2>/dev/null && kill -0 "$server" 2>/dev/null; do
            sleep 1
        done
        kill "$server" 2>/dev/null || true
        rm -rf "$dir"
    ) </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/watcher.pid"
    echo ":$(cat "$dir/number")" >"$dir/display"
    echo "Xvfb $(cat "$dir/display") for the X11 tests of this run (ctest $ctest_pid)"
    ;;
stop)
    stop_server "$dir"
    ;;
*)
    echo "display.sh: unknown action '$action'" >&2
    exit 2
    ;;
esac
