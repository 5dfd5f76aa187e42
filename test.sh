#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKAVRINO_SANITIZE=ON -DKAVRINO_BENCH=ON
cmake --build build/test -j "$jobs"

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAVRINO_FUZZ=ON -DKAVRINO_TESTS=OFF
cmake --build build/fuzz -j "$jobs"
./scripts/run-fuzzers.sh build/fuzz "${KAVRINO_FUZZ_SECONDS:-20}"

# One virtual X server for the tests that need a real display; the others run offscreen.
xvfb-run -a -s "-screen 0 1280x1024x24 -retro" \
    ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600
