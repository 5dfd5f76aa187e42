#!/usr/bin/env bash
# Builds the digest bench optimised and runs it: MD5, CRCs, and CryptFile against dd in /dev/shm.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-release"
dir=${1:-/dev/shm}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVRINO_BENCH=ON -DKAVRINO_TESTS=OFF \
    -DKAVRINO_ENGINE_ONLY=ON >/dev/null
cmake --build "$build" --target bench_digest -j4 >/dev/null
exec "$build/bench/bench_digest" all "$dir"
