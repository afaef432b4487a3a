#!/bin/bash
# make uninstall: removes every file of the record that make install kept (install.sh), under the record's own
# root and prefix only, and then the folders of the demo's own that are left empty (its data, program and
# documentation folders); nothing else, no other folder.
# Usage: uninstall.sh RECORD
set -eu
if [ $# -ne 1 ]; then
    echo "usage: uninstall.sh RECORD" >&2
    exit 2
fi
record=$1
if [ ! -f "$record" ]; then
    echo "uninstall: no $record: nothing was installed from this build with make install" >&2
    exit 1
fi
{
    IFS= read -r -d '' format || true
    IFS= read -r -d '' root || true
    IFS= read -r -d '' prefix || true
    if [ "$format" != "lumen_vessel install record 1" ] || [[ $prefix != /* ]]; then
        echo "uninstall: $record is not a record make install wrote: nothing removed" >&2
        exit 1
    fi
    removed=0
    folders=()
    while IFS= read -r -d '' entry || [ -n "$entry" ]; do
        case /$entry/ in
        */../* | */./*)
            echo "uninstall: $record names $entry, outside $prefix: left alone" >&2
            continue
            ;;
        esac
        case $entry in
        "${prefix%/}"/*) ;;
        *)
            echo "uninstall: $record names $entry, outside $prefix: left alone" >&2
            continue
            ;;
        esac
        file=$root$entry
        if [ -f "$file" ] || [ -L "$file" ]; then
            rm -f -- "$file"
            removed=$((removed + 1))
        fi
        folder=${file%/*}
        case ${folder##*/} in
        lumen_vessel | lumen-vessel) folders+=("$folder") ;;
        esac
    done
} <"$record"
for folder in "${folders[@]}"; do
    rmdir -- "$folder" 2>/dev/null || true
done
rm -f -- "$record"
echo "uninstall: removed $removed files" >&2
