#!/bin/sh
# The manual pages: each program's page names every option its --help lists (lv-pack's commands included),
# and man formats every page without a warning.
# Usage: man_pages_test.sh BIN_DIR MAN_DIR
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 2 "$@"
bin=$1
man_dir=$2

# Every --option in the text on stdin must be in the page, written as roff writes a dash: \-.
options_in_page() {
    for option in $(grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$1" || fail "$2: $option is not in $(basename "$1")"
    done
}

"$bin/lumen_vessel" --help | options_in_page "$man_dir/lumen_vessel.6" "lumen_vessel --help"
for tool in lv-gen lv-capture lv-pack; do
    "$bin/$tool" --help | options_in_page "$man_dir/$tool.1" "$tool --help"
done
commands=$("$bin/lv-pack" --help | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "found no commands in lv-pack --help"
for command in $commands; do
    "$bin/lv-pack" "$command" --help | options_in_page "$man_dir/lv-pack.1" "lv-pack $command --help"
    grep -q "^\.BI\{0,1\} $command" "$man_dir/lv-pack.1" || fail "lv-pack.1 does not describe $command"
done

for page in "$man_dir"/*.[16]; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
