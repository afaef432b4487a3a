#!/bin/sh
# The include check on fixture trees built here: every forbidden line is found and named, allowed ones pass.
# Usage: layering_test.sh CHECK_SCRIPT
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 1 "$@"
check=$1
make_work

# plant FILE TEXT: one source file of the fixture tree.
plant() {
    mkdir -p "$(dirname "$work/$1")"
    printf '%s\n' "$2" >>"$work/$1"
}

# Every include the layout allows.
plant src/common/a.h '#include <cstdint>'
plant src/engine/a.cpp '#include "common/a.h"'
plant src/engine/a.cpp '#include "engine/b.h"'
plant src/scenes/a.cpp '#include "engine/a.h"'
plant src/scenes/a.cpp '#include "assets/a.h"'
plant src/assets/a.cpp '#include "common/a.h"'
plant src/platform/sdl/a.cpp '#include "platform/platform.h"'
plant src/platform/sdl/a.cpp '#include "common/state.h"'
plant src/shell/a.cpp '#include "engine/a.h"'
plant src/shell/a.cpp '#include "platform/platform.h"'
plant src/shell/a.cpp '#include "scenes/a.h"'
plant src/shell/a.cpp '#include "assets/a.h"'
plant src/engine/a.cpp '// #include "scenes/a.h" in a comment is no include'
"$check" "$work/src" 2>"$work/errors" || fail "an allowed tree is refused: $(cat "$work/errors")"

# One of each kind of crossing, as the forms an include can take.
plant src/engine/wave.cpp '#include "scenes/mix.h"'
plant src/common/state.h '  #  include <platform/platform.h>'
plant src/assets/table.cpp '#include "engine/wave.h"'
plant src/scenes/finale.cpp '#include "shell/window.h"'
plant src/platform/headless/a.cpp '#include "assets/archive.h"'
status=0
"$check" "$work/src" 2>"$work/errors" || status=$?
[ "$status" -eq 1 ] || fail "planted crossings give status $status, not 1"
for expected in \
    "src/engine/wave.cpp:1: engine includes scenes" \
    "src/common/state.h:1: common includes platform" \
    "src/assets/table.cpp:1: assets includes engine" \
    "src/scenes/finale.cpp:1: scenes includes shell" \
    "src/platform/headless/a.cpp:1: platform includes assets" \
    "5 include(s) cross a line"; do
    grep -qF "$expected" "$work/errors" || fail "no '$expected' in: $(cat "$work/errors")"
done
