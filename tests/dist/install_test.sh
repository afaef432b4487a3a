#!/bin/sh
# The installed tree: every file in its place under DESTDIR and a prefix of our choice, the installed command
# playing its own data from a folder that holds none, and a clear message when the data folder is gone.
# Usage: install_test.sh BUILD_DIR FILE_LIST DEMO_E2E_SCRIPT SCREENSHOT.png
set -eu

fail() {
    echo "install_test: $*" >&2
    exit 1
}

[ $# -eq 4 ] || fail "usage: install_test.sh BUILD_DIR FILE_LIST DEMO_E2E_SCRIPT SCREENSHOT.png"
build=$1
files=$2
demo_e2e=$3
shot=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR=$work/root cmake --install "$build" --prefix /opt/lumen >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
prefix=$work/root/opt/lumen
while read -r file; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done <"$files"
for program in bin/lumen_vessel bin/lv-capture bin/lv-gen bin/lv-pack libexec/lumen_vessel/lumen_vessel; do
    [ -x "$prefix/$program" ] || fail "not executable: $program"
done

mkdir "$work/elsewhere"
"$demo_e2e" screenshot "$prefix/bin/lumen_vessel" "$work/elsewhere" "$shot"
"$demo_e2e" signal "$prefix/bin/lumen_vessel" "$work/elsewhere"

mv "$prefix/share/lumen_vessel" "$work/moved"
status=0
(cd "$work/elsewhere" && "$prefix/bin/lumen_vessel") >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "without its data folder the command exits $status, not 1"
grep -q "data folder .*/share/lumen_vessel is missing" "$work/stderr" ||
    fail "without its data folder the command says: $(cat "$work/stderr")"
