#!/bin/sh
# The content's figures from the generated data: the light flash's black, the share of washed-out frames in
# orders 4 to 9, and the haze of each xor and add overlay.
# Usage: bench/content_figures.sh BUILD_DIR   (BUILD_DIR/data must hold the generated lv.dat and lv.xm)
# Needs ffmpeg and python3.
set -eu
[ $# -eq 1 ] || { echo "usage: content_figures.sh BUILD_DIR" >&2; exit 1; }
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The demo at its designed pace (rows of 120 ms, 64 rows to an order), one frame every 20 ms up to order 11,
# replayed so that every frame's order is known.
awk 'BEGIN { for (ms = 0; ms < 11 * 7680; ms += 20) print ms, int(ms / 7680), int((ms % 7680) / 120) }' \
    >"$out/positions.txt"
"$build/bin/lv-capture" --data "$build/data" --positions "$out/positions.txt" --png "$out/frames" 2>/dev/null
"$build/bin/lv-pack" extract "$build/data/lv.dat" coltab.dat 32lines.tga lines1.tga lines2.tga lines3.tga \
    circles.tga int1_.tga -C "$out/pictures"

# The 640 x 400 band of every frame through its palette (gray, so red is the level).
ffmpeg -loglevel error -i "$out/frames/frame-%06d.png" -vf crop=640:400:0:40 -f rawvideo -pix_fmt rgb24 - |
    python3 -c '
import sys

BAND = 640 * 400
DARKEST = BAND * 5 // 100
AT_MOST_64 = bytes(1 if level <= 64 else 0 for level in range(256))
out = sys.argv[1]
coltab = open(out + "/pictures/COLTAB.DAT", "rb").read()
print("light flash (colour table row 192): black becomes %d, gray 128 becomes %d, gray 192 becomes %d"
      % (coltab[192 * 256], coltab[192 * 256 + 128], coltab[192 * 256 + 192]))

# A frame looks washed out when even its darkest 5 % of pixels are lighter than gray 64.
orders = [int(line.split()[1]) for line in open(out + "/positions.txt")]
washed = {}
frames = {}
frame = 0
while True:
    rgb = sys.stdin.buffer.read(3 * BAND)
    if len(rgb) < 3 * BAND:
        break
    order = orders[frame]
    frame += 1
    dark = rgb[::3].translate(AT_MOST_64).count(1)
    frames[order] = frames.get(order, 0) + 1
    washed[order] = washed.get(order, 0) + (dark <= DARKEST)
middle = sum(frames.get(o, 0) for o in range(4, 9))
print("washed-out frames (darkest 5 %% above gray 64): orders 4 to 8 %.1f %% of %d, order 9 %.1f %% of %d"
      % (100 * sum(washed.get(o, 0) for o in range(4, 9)) / middle, middle,
         100 * washed.get(9, 0) / frames[9], frames[9]))

# Haze: pixels between 1 and 63, which xor turns into speckle.
for name in ["32LINES", "LINES1", "LINES2", "LINES3", "CIRCLES", "INT1_"]:
    tga = open(out + "/pictures/" + name + ".TGA", "rb").read()
    width = tga[12] | tga[13] << 8
    height = tga[14] | tga[15] << 8
    pixels = tga[len(tga) - width * height:]
    if tga[2] == 1:
        pixels = bytes(255 - p for p in pixels)
    haze = sum(pixels.count(level) for level in range(1, 64))
    print("haze of %s: %.1f %%" % (name.lower(), 100 * haze / len(pixels)))
' "$out"
