#!/usr/bin/env bash
# The sentinel of ./test.sh sees each way a test can reach DISPLAY, and nothing when nothing does.
#   sentinel_test.sh WITH_SENTINEL SENTINEL X11_TEST_EXECUTABLE
set -uo pipefail
with_sentinel=$1
sentinel=$2
x11_test=$3

passes=0
failures=0
expect() {
    local want=$1 what=$2
    shift 2
    local output
    output=$("$with_sentinel" "$sentinel" "$@" 2>&1)
    local status=$?
    if [ "$want" = untouched ] && [ "$status" -eq 0 ] && grep -q 'untouched' <<<"$output"; then
        echo "ok: $what: untouched"
        passes=$((passes + 1))
    elif [ "$want" != untouched ] && [ "$status" -ne 0 ] && grep -q "TOUCHED:.*$want" <<<"$output"; then
        echo "ok: $what: $want"
        passes=$((passes + 1))
    else
        echo "FAILED: $what: expected $want, got (status $status):"
        echo "$output"
        failures=$((failures + 1))
    fi
}

expect untouched "a command that opens no connection" true
expect untouched "a command that only asks about the server" xdpyinfo -queryExtensions
expect "key press" "a key through XTEST" xdotool key ctrl+a
expect "marker changed" "text typed into the focused window" xdotool type hello
expect "button press" "a click through XTEST" xdotool click 1
expect "pointer motion" "a pointer moved" xdotool mousemove 10 10
expect "focus lost" "the focus moved" bash -c 'xdotool windowfocus "$(xwininfo -root | awk "/Window id/{print \$4}")"'
expect "selection read" "the clipboard read" xclip -o -selection clipboard
expect "selection taken" "the clipboard taken" bash -c 'echo x | xclip -i -selection clipboard -quiet & sleep 0.5; kill $!'
# An X11 test started without the test launcher reaches DISPLAY.
expect "window created" "an X11 test on DISPLAY" env QT_QPA_PLATFORM=xcb "$x11_test"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
