#!/bin/sh
# Installs the Debian packages the build, the demo and the tests need; does nothing when all are there.
# Usage: install-deps.sh [web]   (web: also the browser build's toolchain, for make web and make test)
set -eu

packages="
build-essential cmake ninja-build pkg-config git
libsdl2-dev libopenmpt-dev libpng-dev libfreetype-dev fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-14-dev
openmpt123 xmp sox ffmpeg imagemagick
xvfb xauth xdotool heaptrack valgrind
"
# Emscripten (with Debian's Node.js), Chromium for the page's tests, and zlib's source (in binutils') for the
# WebAssembly PNG writer.
web_packages="
emscripten chromium binutils-source
"
case ${1:-} in
web) packages="$packages $web_packages" ;;
"") ;;
*)
    echo "usage: install-deps.sh [web]" >&2
    exit 2
    ;;
esac

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $p"
done
# npm comes with Debian's npm package, or with a Node.js from elsewhere that already brings its own.
if [ "${1:-}" = web ] && ! command -v npm >/dev/null 2>&1; then
    missing="$missing npm"
fi
[ -z "$missing" ] && exit 0

echo "install-deps: installing:$missing" >&2
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "install-deps: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q -o DPkg::Lock::Timeout=600
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 $missing
