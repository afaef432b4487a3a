#!/bin/sh
# The Debian package: built by CPack from the build tree, it is labelled with the architecture it was built
# for, declares the runtime libraries (never a -dev package), holds every installed file under /usr with the
# MIT (Expat) terms in its copyright file, and lintian finds no error in it; the menu entry is valid and runs
# the demo with options it knows.
# Usage: package_test.sh BUILD_DIR FILE_LIST DESKTOP_ENTRY ARCHITECTURE PROGRAM
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 5 "$@"
build=$1
files=$2
desktop=$3
architecture=$4
program=$5
make_work

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
set -- "$work"/lumen-vessel_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no single lumen-vessel_*.deb in the output: $*"
deb=$1

label=$(dpkg-deb -f "$deb" Architecture)
[ "$label" = "$architecture" ] || fail "labelled $label, built for $architecture"
case $deb in *_"$architecture".deb) ;; *) fail "named $(basename "$deb"), built for $architecture" ;; esac

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libopenmpt0; do
    case ", $depends," in
    *", $library "* | *", $library,"*) ;;
    *) fail "Depends lacks $library: $depends" ;;
    esac
done
case $depends in
*-dev*) fail "Depends names a -dev package: $depends" ;;
esac

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
while read -r file; do
    grep -qx "./usr/$file" "$work/contents" || fail "not in the package: /usr/$file"
done <"$files"

dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/lumen-vessel/copyright >"$work/copyright"
grep -qx "License: Expat" "$work/copyright" && grep -q "Permission is hereby granted, free of charge" "$work/copyright" ||
    fail "the package's copyright file does not give the MIT terms"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian: errors"; }
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
# Each of the entry's commands gives the demo only options it knows.
for option in $(sed -n 's/^Exec=lumen_vessel//p' "$desktop"); do
    "$program" --help | grep -q -- "^  $option " || fail "the desktop entry runs lumen_vessel $option"
done
