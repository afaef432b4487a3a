#!/bin/sh
# Fails when a file of one subsystem includes a header of a subsystem it must not see; names each such line.
# Usage: check-layers.sh SRC_DIR
set -eu

[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: check-layers.sh SRC_DIR" >&2; exit 2; }
src=$1

# What each subsystem must never include. The shell may include them all.
forbidden() {
    case $1 in
    common) echo "engine scenes assets shell platform" ;;
    engine) echo "scenes shell assets platform" ;;
    scenes) echo "platform shell" ;;
    assets) echo "engine scenes shell platform" ;;
    platform) echo "engine scenes shell assets" ;;
    esac
}

crossings=0
for layer in common engine scenes assets platform; do
    [ -d "$src/$layer" ] || continue
    for other in $(forbidden "$layer"); do
        # Each line as FILE:LINE:TEXT; quoted and angled includes alike.
        found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$other/" "$src/$layer" || true)
        [ -n "$found" ] || continue
        echo "$found" | while IFS= read -r line; do
            echo "check-layers: ${line%%:*}:$(echo "$line" | cut -d: -f2): $layer includes $other" >&2
        done
        crossings=$((crossings + $(echo "$found" | wc -l)))
    done
done
if [ "$crossings" -gt 0 ]; then
    echo "check-layers: $crossings include(s) cross a line the layout forbids (see ARCHITECTURE.md)" >&2
    exit 1
fi
