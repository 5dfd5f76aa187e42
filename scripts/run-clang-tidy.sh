#!/usr/bin/env bash
# clang-tidy, as .clang-tidy sets it, over the C++ sources this branch changed since it left main and those
# that include a changed header; on main itself, over what its last commit changed (a merge: the whole branch).
# --all checks the whole tree (about two and a half minutes on 8 cores). Needs the test build's compile
# commands: cmake --preset test first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=build/test
if [ ! -f "$build/compile_commands.json" ]; then
    echo "run-clang-tidy: $build/compile_commands.json is missing; run cmake --preset test first" >&2
    exit 1
fi

ours='(app|assets|bench|engine|fuzz|shell|tests|toolkit|tools)/'
base=""
if [ "${1:-}" != --all ] && base=$(git merge-base HEAD main 2>/dev/null); then
    if [ "$base" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse -q --verify HEAD~1) || base=""
    fi
fi

if [ -z "$base" ]; then
    pattern="^$root/$ours"
    echo "clang-tidy: the whole tree"
else
    mapfile -t changed < <({
        git diff --name-only --diff-filter=d "$base"
        git ls-files --others --exclude-standard
    } | grep -E "^$ours.*\.(cpp|h)$" | sort -u)
    sources=()
    for file in "${changed[@]}"; do
        if [[ $file == *.cpp ]]; then
            sources+=("$file")
        else
            mapfile -t -O "${#sources[@]}" sources < <(grep -rlE "#include [<\"]([^\">]*/)?$(basename "$file")[>\"]" \
                --include='*.cpp' app assets bench engine fuzz shell tests toolkit tools || true)
        fi
    done
    mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
    if [ -z "${sources[*]}" ]; then
        echo "clang-tidy: no C++ source changed since $(git rev-parse --short "$base")"
        exit 0
    fi
    echo "clang-tidy: ${#sources[@]} sources changed since $(git rev-parse --short "$base")"
    escaped=$(printf '%s\n' "${sources[@]}" | sed 's/[.+]/\\&/g' | paste -sd '|')
    pattern="^$root/($escaped)\$"
fi

# The build's -Werror is for the compiler; here only the checks count.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-error "$pattern" 2>&1 |
    sed -e '/^[0-9]* warnings\? generated\.$/d' -e '/^Suppressed [0-9]* warnings/d' \
        -e '/^Use -header-filter=/d' -e '/^clang-tidy-[0-9]* .*-quiet /d'
