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

# ctest starts every X server its tests need. DISPLAY names a stand-in desktop meanwhile, which fails the run when
# any test reaches it.
./scripts/with-sentinel.sh build/test/tests/x11/kavrino_test_sentinel \
    ctest --preset test -j "$jobs"
