#!/bin/sh
# Fails when a C++ file of the tree differs from what clang-format makes of it under .clang-format; names each.
# Usage: check-format.sh CLANG_FORMAT SOURCE_DIR
set -eu

[ $# -eq 2 ] && [ -d "$2" ] || { echo "usage: check-format.sh CLANG_FORMAT SOURCE_DIR" >&2; exit 2; }
cd "$2"
find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 "$1" --style=file --dry-run -Werror
