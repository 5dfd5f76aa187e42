#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh

jobs=$(nproc)

# The configurations are the presets of CMakePresets.json; each builds in build/<preset>.
cmake --preset test
cmake --build --preset test -j "$jobs"
# clang-tidy over the sources this branch changed (scripts/run-clang-tidy.sh --all: the whole tree).
./scripts/run-clang-tidy.sh

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
./scripts/run-fuzzers.sh build/fuzz "${KAVRINO_FUZZ_SECONDS:-20}"

# One virtual X server for the tests that need a real display; the others run offscreen.
xvfb-run -a -s "-screen 0 1280x1024x24 -retro" \
    ctest --preset test -j "$jobs"
