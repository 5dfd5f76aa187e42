#!/usr/bin/env bash
# Builds the Password Generator bench optimised and times it, as whole processes, against pwgen in the same run:
# 9999 distinct "Brute Force" passwords of 16 letters and digits (target: at most 1.5 x `pwgen -s -1 16 9999`),
# and 999 against 9999 passwords (target: time ratio at most 12). Best of ROUNDS interleaved runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
rounds=${ROUNDS:-9}

if ! command -v pwgen >/dev/null; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get install -y -qq pwgen >/dev/null
fi
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench --target bench_passwords -j4 >/dev/null)
bench="$build/bench/bench_passwords"
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; give it one of our own rather than a warning per run.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    export XDG_RUNTIME_DIR
fi

# Microseconds of one run of the command, its output thrown away.
time_us() {
    local start end
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null
    end=${EPOCHREALTIME/./}
    echo $((end - start))
}

best_ours=999999999 best_pwgen=999999999 best_small=999999999
for ((r = 0; r < rounds; r++)); do
    t=$(time_us pwgen -s -1 16 9999); ((t < best_pwgen)) && best_pwgen=$t
    t=$(time_us "$bench" 9999 16); ((t < best_ours)) && best_ours=$t
    t=$(time_us "$bench" 999 16); ((t < best_small)) && best_small=$t
done

status=0
report() { # name value limit
    local verdict=ok
    if ! awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then verdict=MISSED; status=1; fi
    printf '%-52s %6s  (target <= %s)  %s\n' "$1" "$2" "$3" "$verdict"
}
printf 'best of %d: bench_passwords 9999 x 16: %.1f ms, 999 x 16: %.1f ms; pwgen -s -1 16 9999: %.1f ms\n' \
    "$rounds" "$(awk -v t=$best_ours 'BEGIN{print t/1000}')" "$(awk -v t=$best_small 'BEGIN{print t/1000}')" \
    "$(awk -v t=$best_pwgen 'BEGIN{print t/1000}')"
report "9999 passwords: ours / pwgen" "$(awk -v a=$best_ours -v b=$best_pwgen 'BEGIN{printf "%.2f", a/b}')" 1.5
report "growth: ours 9999 / ours 999" "$(awk -v a=$best_ours -v b=$best_small 'BEGIN{printf "%.2f", a/b}')" 12
exit $status
