#!/bin/sh
# Fails when the fuzz build's pixel row loops call into a sanitizer: fuzz/pixel_loops.ignorelist names their file,
# and a check left in would keep the loops from vectorizing. Only the module constructor AddressSanitizer adds to
# every object may call it.
# usage: scripts/check-fuzz-loops.sh BUILD_FUZZ_DIR
set -eu
object=$(find "$1" -path '*lv_engine.dir/*' -name 'row_loops.cpp.o')
[ -n "$object" ] || { echo "check-fuzz-loops: no row_loops.cpp.o under $1" >&2; exit 1; }
calls=$(objdump -dr --no-show-raw-insn -C "$object" | awk '
    /^[0-9a-f]+ <.*>:$/ { function_name = $0; sub(/^[0-9a-f]+ </, "", function_name); sub(/>:$/, "", function_name) }
    /R_X86_64_.*__(asan|ubsan)_/ && function_name !~ /^asan\.module_(ctor|dtor)/ { print function_name ": " $NF }')
if [ -n "$calls" ]; then
    echo "check-fuzz-loops: sanitizer calls in the pixel row loops ($object):" >&2
    echo "$calls" | sort -u >&2
    exit 1
fi
echo "check-fuzz-loops: no sanitizer calls in $(basename "$object")" >&2
