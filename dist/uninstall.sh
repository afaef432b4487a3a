#!/bin/sh
# make uninstall: removes every file of the manifest that make install kept, and then the folders of the
# demo's own that are left empty (its data, program and documentation folders); nothing else, no other folder.
# Usage: uninstall.sh MANIFEST
set -eu
if [ $# -ne 1 ]; then
    echo "usage: uninstall.sh MANIFEST" >&2
    exit 2
fi
manifest=$1
if [ ! -f "$manifest" ]; then
    echo "uninstall: no $manifest: nothing was installed from this build with make install" >&2
    exit 1
fi
removed=0
folders=
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    if [ -f "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        removed=$((removed + 1))
    fi
    folder=$(dirname -- "$file")
    case $(basename -- "$folder") in
    lumen_vessel | lumen-vessel) folders="$folders
$folder" ;;
    esac
done <"$manifest"
printf '%s\n' "$folders" | sort -u | while IFS= read -r folder; do
    [ -z "$folder" ] || rmdir -- "$folder" 2>/dev/null || true
done
rm -f -- "$manifest"
echo "uninstall: removed $removed files" >&2
