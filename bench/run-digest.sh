#!/usr/bin/env bash
# Builds the digest bench optimised and runs it: MD5, CRCs, and CryptFile against dd in /dev/shm.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench-engine"
dir=${1:-/dev/shm}
(cd "$root" && cmake --preset bench-engine >/dev/null && cmake --build --preset bench-engine --target bench_digest -j4 >/dev/null)
exec "$build/bench/bench_digest" all "$dir"
