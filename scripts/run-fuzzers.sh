#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given seconds, all at once, on its corpus.
set -euo pipefail
build=$1
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
pids=()
names=()
for bin in "$build"/fuzz/fuzz_*; do
    [ -x "$bin" ] || continue
    name=$(basename "$bin")
    corpus="$root/fuzz/corpus/$name"
    work=$(mktemp -d)
    args=("$work")
    [ -d "$corpus" ] && args+=("$corpus")
    "$bin" -max_total_time="$seconds" -print_final_stats=0 "${args[@]}" >"$work.log" 2>&1 &
    pids+=($!)
    names+=("$name:$work.log")
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "FUZZ FAILURE ${names[$i]%%:*}"; tail -n 40 "${names[$i]#*:}"
        status=1
    else
        echo "fuzz ${names[$i]%%:*}: clean for ${seconds}s"
    fi
done
exit $status
