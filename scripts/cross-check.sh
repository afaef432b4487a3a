#!/bin/sh
# A cross build against the native one: its lv-gen's data byte for byte, and its lv-capture's frames and WAV
# of the whole demo, each PNG frame compared by its digest. The native capture's digests are kept in the
# native build and made again only when its lv-capture or data are newer.
# Usage: cross-check.sh NATIVE_BUILD CROSS_BUILD
set -eu

fail() {
    echo "cross-check: $*" >&2
    exit 1
}
[ $# -eq 2 ] || { echo "usage: cross-check.sh NATIVE_BUILD CROSS_BUILD" >&2; exit 2; }
native=$1
cross=$2
[ -x "$native/bin/lv-capture" ] || fail "$native has no bin/lv-capture: build it first (make build)"
[ -x "$cross/emulated/lv-capture" ] || fail "$cross is no cross build (make cross ARCH=...)"

for file in data/lv.dat data/lv.xm data-fast/lv.dat data-fast/lv.xm; do
    cmp "$native/$file" "$cross/$file" || fail "$cross/$file differs from the native build's"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Digests of every frame and of the WAV of the whole demo captured by PROGRAM from the native data, into OUT.
capture() {
    mkdir "$work/frames"
    "$1" --data "$native/data" --png "$work/frames" --wav "$work/demo.wav" >"$work/capture.log" 2>&1 ||
        { cat "$work/capture.log" >&2; fail "$1 failed"; }
    (cd "$work/frames" && sha256sum frame-*.png && sha256sum ../demo.wav) >"$2"
    rm -rf "$work/frames" "$work/demo.wav"
}
reference=$native/cross-reference.sha256
if [ ! -s "$reference" ] || [ -n "$(find "$native/bin/lv-capture" "$native/data/lv.dat" -newer "$reference")" ]; then
    capture "$native/bin/lv-capture" "$work/reference"
    mv "$work/reference" "$reference"
fi
capture "$cross/emulated/lv-capture" "$work/cross"
cmp -s "$reference" "$work/cross" ||
    fail "the frames or the WAV differ from the native capture's: $(diff "$reference" "$work/cross" | head -n 3)"
echo "cross-check: $cross: data, $(grep -c 'frame-' "$reference") frames and the WAV the same as $native's"
