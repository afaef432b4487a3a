#!/bin/sh
# The installed tree: every file in its place under DESTDIR and a prefix of our choice, the installed command
# answering --help and --version (also with no commands on the PATH) and playing its own data from a folder that
# holds none, also through a link, and a clear message when the data folder is gone.
# The tree is put there by the Makefile's own make install DESTDIR=... PREFIX=..., and taken away by its make
# uninstall, the build itself taken as made.
# Usage: install_test.sh BUILD_DIR FILE_LIST SHELL_TESTS_DIR VERSION SCREENSHOT.png
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 5 "$@"
build=$1
files=$2
demo_e2e=$3/demo_e2e.sh
demo_cli=$3/demo_cli.sh
version=$4
shot=$5
source=$(cd "$(dirname "$0")/../.." && pwd)
make_work

# A make that runs this test hands its own job server down: the make here is a command of its own.
run_make() {
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C "$source" -o build BUILD="$build" \
        DESTDIR="$work/root" PREFIX=/opt/lumen "$@"
}
run_make install >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "make install failed"; }
prefix=$work/root/opt/lumen
while read -r file; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done <"$files"
for program in bin/lumen_vessel bin/lv-capture bin/lv-gen bin/lv-pack libexec/lumen_vessel/lumen_vessel; do
    [ -x "$prefix/$program" ] || fail "not executable: $program"
done

mkdir "$work/elsewhere"
"$demo_cli" "$prefix/bin/lumen_vessel" "$version"
"$demo_e2e" screenshot "$prefix/bin/lumen_vessel" "$work/elsewhere" "$shot"
# Started through a link of the user's own (relative, in a folder of commands), from a folder that holds no data.
# A position log named relative to the folder the command was started in is written there.
mkdir "$work/commands"
ln -s ../root/opt/lumen/bin/lumen_vessel "$work/commands/lumen_vessel"
LV_POSITION_LOG=run.log "$demo_e2e" signal "$work/commands/lumen_vessel" "$work/elsewhere"
[ -s "$work/elsewhere/run.log" ] || fail "no position log in the folder the command was started in"
rm "$work/elsewhere/run.log"

# With a PATH that holds no command at all, as a desktop's launcher may give: the shell's own are enough.
out=$(PATH=/nonexistent "$prefix/bin/lumen_vessel" --version) || fail "with no commands on the PATH it fails"
[ "$out" = "lumen_vessel $version" ] || fail "with no commands on the PATH --version prints: $out"

mv "$prefix/share/lumen_vessel" "$work/moved"
status=0
(cd "$work/elsewhere" && "$prefix/bin/lumen_vessel") >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" -eq 0 ] || fail "without its data folder the command exits $status, not 0"
grep -q "data folder .*/share/lumen_vessel is missing" "$work/stderr" ||
    fail "without its data folder the command says: $(cat "$work/stderr")"
"$prefix/bin/lumen_vessel" --help >"$work/stdout" || fail "without its data folder --help fails"
grep -q -- "--window" "$work/stdout" || fail "without its data folder --help prints: $(cat "$work/stdout")"

# What the install put, make uninstall takes away; a file of the user's own in a shared folder stays.
mv "$work/moved" "$prefix/share/lumen_vessel"
echo mine >"$prefix/share/applications/other.desktop"
run_make uninstall >"$work/uninstall.log" 2>&1 || fail "make uninstall failed: $(cat "$work/uninstall.log")"
left=$(find "$work/root" -type f ! -name other.desktop; find "$work/root" -depth -name 'lumen[_-]vessel')
[ -z "$left" ] || fail "make uninstall left: $left"
[ -f "$prefix/share/applications/other.desktop" ] || fail "make uninstall removed a file it did not install"
