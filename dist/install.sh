#!/bin/bash
# make install: cmake --install of BUILD under $DESTDIR$PREFIX, and the record of what it put there for
# make uninstall. DESTDIR and PREFIX come from the environment and are only ever data: quoted, never part of a
# program. The record is written whole beside RECORD and renamed over it once the install is complete; an
# install that fails removes the files it had put in place and leaves the earlier record as it was.
# Record: NUL-terminated fields, the format's name, the install's root (DESTDIR made absolute), PREFIX, then each
# installed file as cmake names it under PREFIX.
# Usage: DESTDIR=... PREFIX=... install.sh BUILD RECORD
set -eu
if [ $# -ne 2 ]; then
    echo "usage: DESTDIR=ROOT PREFIX=DIR install.sh BUILD RECORD" >&2
    exit 2
fi
build=$1
record=$2
destdir=${DESTDIR-}
prefix=${PREFIX:-/usr/local}
case $prefix in
/*) ;;
*) echo "install: PREFIX must be an absolute folder, not $prefix" >&2; exit 2 ;;
esac
if [[ $prefix == *$'\n'* ]]; then
    # cmake's manifest is one path a line
    echo "install: PREFIX can't hold a line break" >&2
    exit 2
fi
case $destdir in
'' | /*) ;;
*) destdir=$PWD/$destdir ;;  # so that make uninstall finds it from any folder
esac

manifest=$build/install_manifest.txt
rm -f -- "$manifest"
log=$(mktemp)
trap 'rm -f -- "$log"' EXIT
status=0
DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$log" || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$manifest" ]; then
    # What it put in place, from cmake's own lines ("-- Installing: PATH"); a path may hold a line break, so the
    # entries are split where a line starts with "-- ".
    text=$(cat -- "$log"; echo .)
    text=${text%$'\n.'}
    removed=0
    rest=${text#-- }
    while [ -n "$rest" ]; do
        entry=${rest%%$'\n-- '*}
        case $entry in
        "Installing: $destdir${prefix%/}/"*)
            file=${entry#Installing: }
            if [ -f "$file" ] || [ -L "$file" ]; then
                rm -f -- "$file" && removed=$((removed + 1))
            fi
            ;;
        esac
        [[ $rest == *$'\n-- '* ]] || break
        rest=${rest#*$'\n-- '}
    done
    for folder in "$destdir${prefix%/}"/{libexec,share}/lumen_vessel "$destdir${prefix%/}"/share/doc/lumen-vessel; do
        rmdir -- "$folder" 2>/dev/null || true
    done
    files="files"
    [ "$removed" -ne 1 ] || files="file"
    echo "install: cmake --install failed (status $status): removed the $removed $files it had installed;" \
        "the record of the last complete install is as it was" >&2
    exit 1
fi
temporary=$record.$$.tmp
{
    printf '%s\0' "lumen_vessel install record 1" "$destdir" "$prefix"
    while IFS= read -r file || [ -n "$file" ]; do
        printf '%s\0' "$file"
    done <"$manifest"
} >"$temporary"
mv -f -- "$temporary" "$record"
