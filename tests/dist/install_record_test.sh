#!/bin/bash
# make install's record and make uninstall, for roots and prefixes that hold the characters a shell or sed reads
# (&, |, spaces, a line break), a root relative to the folder make ran in, an install that fails part way, and
# a record that names files outside its prefix. Each install into a root of its own beside a second, complete
# one, which uninstall must leave whole.
# Usage: install_record_test.sh BUILD_DIR FILE_LIST INSTALL UNINSTALL
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 4 "$@"
build=$1
files=$2
install=$3
uninstall=$4
make_work
count=$(grep -c "" "$files")

# install ROOT PREFIX RECORD
install() {
    DESTDIR=$1 PREFIX=$2 "$install" "$build" "$3" >"$work/install.log" 2>&1
}
# every_file ROOT PREFIX: each file of the list in its place
every_file() {
    while read -r file; do
        [ -f "$1$2/$file" ] || fail "not installed under [$1$2]: $file"
    done <"$files"
}
files_under() {
    find "$1" -type f -print0 | tr -cd '\0' | wc -c
}

install "$work/other" /opt/lumen "$work/other.record" || fail "the second install failed: $(cat "$work/install.log")"
newline='
'
# root | prefix
rows=(
    "$work/x/R&D" /opt/lumen
    "$work/a|b" /opt/lumen
    "$work/with space" /opt/lumen
    "$work/new${newline}line" /opt/lumen
    "$work/p" "/opt/R&D x|y"
)
for ((i = 0; i < ${#rows[@]}; i += 2)); do
    root=${rows[i]}
    prefix=${rows[i + 1]}
    install "$root" "$prefix" "$work/record" || fail "install into [$root$prefix] failed: $(cat "$work/install.log")"
    every_file "$root" "$prefix"
    "$uninstall" "$work/record" 2>"$work/uninstall.log" || fail "uninstall of [$root] failed: $(cat "$work/uninstall.log")"
    grep -qx "uninstall: removed $count files" "$work/uninstall.log" || fail "uninstall of [$root] says: $(cat "$work/uninstall.log")"
    [ "$(files_under "$root")" -eq 0 ] || fail "uninstall left files under [$root]"
    [ -z "$(find "$root" -name 'lumen[_-]vessel')" ] || fail "uninstall left the demo's folders under [$root]"
    [ ! -e "$work/record" ] || fail "uninstall left the record of [$root]"
    every_file "$work/other" /opt/lumen
done

# A root relative to the folder make ran in is recorded whole: uninstall from another folder finds it.
mkdir "$work/tree"
(cd "$work/tree" && install stage /usr "$work/record") || fail "install into stage failed: $(cat "$work/install.log")"
every_file "$work/tree/stage" /usr
(cd / && "$uninstall" "$work/record" 2>"$work/uninstall.log") || fail "uninstall of stage failed"
[ "$(files_under "$work/tree/stage")" -eq 0 ] || fail "uninstall from another folder left stage's files"

# An install that fails part way (a file where it needs a folder) removes what it had put in place and keeps the
# record of the last complete install, which uninstall then removes, and nothing else.
install "$work/first" /opt/lumen "$work/record" || fail "the first install failed: $(cat "$work/install.log")"
mkdir -p "$work/failed/opt/lumen/share"
echo mine >"$work/failed/opt/lumen/share/man"
status=0
install "$work/failed" /opt/lumen "$work/record" || status=$?
[ "$status" -eq 1 ] || fail "a failed install exits $status"
grep -q "^install: cmake --install failed (status 1): removed the [0-9]* files\? it had installed; the record of the last complete install is as it was$" \
    "$work/install.log" || fail "a failed install says: $(cat "$work/install.log")"
[ "$(files_under "$work/failed")" -eq 1 ] || fail "a failed install left: $(find "$work/failed" -type f)"
[ -z "$(find "$work/failed" -name 'lumen[_-]vessel')" ] || fail "a failed install left the demo's folders"
"$uninstall" "$work/record" 2>"$work/uninstall.log" || fail "uninstall after a failed install failed"
[ "$(files_under "$work/first")" -eq 0 ] || fail "uninstall after a failed install left the complete one's files"
[ "$(cat "$work/failed/opt/lumen/share/man")" = mine ] || fail "a failed install's uninstall touched the user's file"

# A record that names files outside its own prefix, by a path of its own or through "..": they stay.
mkdir -p "$work/victim/opt"
echo mine >"$work/victim/opt/keep"
printf '%s\0' "lumen_vessel install record 1" "$work/victim" /opt/lumen /opt/keep /opt/lumen/../keep >"$work/record"
"$uninstall" "$work/record" 2>"$work/uninstall.log" || fail "uninstall of a forged record failed"
[ -f "$work/victim/opt/keep" ] || fail "uninstall removed a file outside the record's prefix"
[ "$(grep -c "left alone" "$work/uninstall.log")" -eq 2 ] || fail "uninstall of a forged record says: $(cat "$work/uninstall.log")"
every_file "$work/other" /opt/lumen
