#!/bin/sh
# The release video: lv-capture's video of the demo in OUTPUT, with every tag of TAGS (one KEY=VALUE a line) and
# any further lv-capture options (--scale 2, ...). make video runs it.
# Usage: release_video.sh LV_CAPTURE TAGS DATA_DIR OUTPUT [OPTION]...
set -eu
if [ $# -lt 4 ]; then
    echo "usage: release_video.sh LV_CAPTURE TAGS DATA_DIR OUTPUT [OPTION]..." >&2
    exit 2
fi
capture=$1
tags=$2
data=$3
output=$4
shift 4
while IFS= read -r tag || [ -n "$tag" ]; do
    [ -z "$tag" ] || set -- "$@" --tag "$tag"
done <"$tags"
exec "$capture" --data "$data" --video "$output" "$@"
