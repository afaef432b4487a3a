#!/bin/sh
# Beside every file of the page's folder, its compressed forms for a server that sends them as they are
# (README.md, "The page in a browser"): FILE.gz (gzip -9) and FILE.br (brotli -q 11). Made again only for a
# file newer than them, each through a temporary file and a rename.
# Usage: precompress.sh WWW_FOLDER
set -eu
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: precompress.sh WWW_FOLDER" >&2; exit 2; }
find "$1" -type f ! -name '*.gz' ! -name '*.br' ! -name '*.tmp' | while read -r file; do
    if [ ! "$file.gz" -nt "$file" ]; then
        gzip -9 -n -c "$file" > "$file.gz.tmp"
        mv "$file.gz.tmp" "$file.gz"
    fi
    if [ ! "$file.br" -nt "$file" ]; then
        brotli -q 11 -c "$file" > "$file.br.tmp"
        mv "$file.br.tmp" "$file.br"
    fi
done
