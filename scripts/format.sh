#!/usr/bin/env bash
# Applies .clang-format to every C++ source of the tree; with --check, changes nothing and fails when a file
# differs from it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
                                     'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "All ${#files[@]} sources are formatted."
else
    clang-format -i "${files[@]}"
fi
