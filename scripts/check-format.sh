#!/usr/bin/env bash
# Fails when a C++ file under Source/, tests/ or bench/ differs from .clang-format's layout.
# Fix with: clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || bash scripts/install-deps.sh test
mapfile -t files < <(git ls-files -co --exclude-standard 'Source/*.cpp' 'Source/*.h' 'tests/*.cpp' 'tests/*.h' 'tests/*.c' \
    'bench/*.cpp' 'bench/*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
clang-format --dry-run -Werror "${files[@]}"
echo "check-format: ${#files[@]} C++ files formatted"
