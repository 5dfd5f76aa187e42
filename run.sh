#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in the folder this script was run from.
set -euo pipefail
here=$(pwd)
repo=$(cd "$(dirname "$0")" && pwd)
cd "$repo"
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
cd "$here"
exec "$repo/build/release/app/kavrino" "$@"
