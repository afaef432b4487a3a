#!/bin/sh
# The release video as make video writes it, on the fast data and for a few seconds: the index before the media
# (a browser plays it while it loads), the release's tags with the flash warning as the comment, the colours
# tagged BT.709 at limited range, the picture scaled.
# TITLE and the text of COMMENT_FILE are the tags expected; GENTLE "--gentle" makes the gentle video, or is "".
# Usage: release_video_test.sh RELEASE_VIDEO_SCRIPT LV_CAPTURE TAGS DATA_DIR COMMENT_FILE TITLE GENTLE
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 7 "$@"
script=$1
capture=$2
tags=$3
data=$4
# The comment on one line, as a tag holds it.
warning=$(tr -s ' \n' '  ' <"$5" | sed 's/ $//')
title=$6
gentle=$7
make_work

video=$work/lumen_vessel.mp4
# shellcheck disable=SC2086
"$script" "$capture" "$tags" "$data" "$video" --scale 2 --frames 150 $gentle 2>"$work/capture.log" ||
    fail "the release video failed: $(cat "$work/capture.log")"

# ffprobe's trace names the top-level boxes as it meets them.
first=$(ffprobe -v trace "$video" 2>&1 | grep -o "type:'m[od][oa][vt]'" | head -n 1)
[ "$first" = "type:'moov'" ] || fail "the index does not come before the media: $first first"

probe() {
    ffprobe -v error -show_entries "$1" -of default=nw=1 "$video"
}
probe format_tags=title,artist,date,comment >"$work/tags"
for line in "TAG:title=$title" "TAG:artist=vostra" "TAG:comment=$warning"; do
    grep -qxF -- "$line" "$work/tags" || fail "no $line in the tags: $(cat "$work/tags")"
done
grep -qx "TAG:date=[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]" "$work/tags" || fail "no release date: $(cat "$work/tags")"
probe stream=codec_name,width,height,pix_fmt,color_range,color_space,color_transfer,color_primaries \
    >"$work/streams"
for line in codec_name=h264 width=1280 height=960 pix_fmt=yuv420p color_range=tv color_space=bt709 \
    color_transfer=bt709 color_primaries=bt709 codec_name=aac; do
    grep -qx "$line" "$work/streams" || fail "no $line in the streams: $(tr '\n' ' ' <"$work/streams")"
done
