#!/bin/sh
# The listing: the AppStream metainfo valid to appstreamcli, launching the menu entry and naming this release;
# the info file of plain ASCII in 80 columns, naming this release and its licence.
# Usage: listing_test.sh METAINFO DESKTOP_ENTRY INFO_FILE VERSION
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 4 "$@"
metainfo=$1
desktop=$2
nfo=$3
version=$4
make_work

appstreamcli validate --no-net "$metainfo" >"$work/validate.log" 2>&1 ||
    fail "appstreamcli: $(cat "$work/validate.log")"
grep -qF "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$desktop")"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"

long=$(awk 'length > 80 { print NR ": " length " columns" }' "$nfo")
[ -z "$long" ] || fail "lines of the info file wider than 80 columns: $long"
! LC_ALL=C grep -n '[^ -~]' "$nfo" >"$work/not-ascii" || fail "the info file is not plain ASCII: $(cat "$work/not-ascii")"
grep -q "release $version," "$nfo" || fail "the info file does not name release $version"
grep -q "MIT" "$nfo" || fail "the info file does not give the licence"
