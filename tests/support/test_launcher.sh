#!/bin/sh
# Starts every test, so that none reaches the X server the developer's own session names in DISPLAY:
#   test_launcher.sh offscreen CMD...       no X server at all (Qt's offscreen platform)
#   test_launcher.sh own-server CMD...      a test that starts an X server of its own and names it to its children
#   test_launcher.sh test-display DIR CMD...  the X server that the X11Display.Start test of this ctest run started;
#                                            DIR/<ctest's process id>/display holds its name
# Listing the tests (--gtest_list_tests, done by ctest before any test runs) needs no X server in any mode.
set -eu
mode=$1
shift
unset DISPLAY WAYLAND_DISPLAY
for arg in "$@"; do
    if [ "$arg" = --gtest_list_tests ]; then
        export QT_QPA_PLATFORM=offscreen
        [ "$mode" = test-display ] && shift
        exec "$@"
    fi
done
case $mode in
offscreen)
    export QT_QPA_PLATFORM=offscreen
    ;;
own-server) ;;
test-display)
    dir=$1/$PPID
    shift
    if ! [ -s "$dir/display" ] || ! kill -0 "$(cat "$dir/server.pid" 2>/dev/null)" 2>/dev/null; then
        echo "No X server for this test: the test X11Display.Start of this ctest run did not start one" \
            "(see its output). The X11 tests never fall back to DISPLAY." >&2
        exit 1
    fi
    DISPLAY=$(cat "$dir/display")
    export DISPLAY
    ;;
*)
    echo "test_launcher.sh: unknown mode '$mode'" >&2
    exit 2
    ;;
esac
exec "$@"
