#!/bin/sh
# Installs the Debian packages of one set of needs, and of the sets it builds on; does nothing when all are there.
# Usage: install-deps.sh run|web|test|dev
#   run   build the programs, generate the data and play the demo (make, make run)
#   web   run, and the browser build's toolchain (make web)
#   test  web, and what the tests and the shipping targets add (make test, make package, make video)
#   dev   test, and what only developers use: clang for fuzzing, valgrind, heaptrack, benchmarks
set -eu

run_packages="
build-essential cmake ninja-build pkg-config
libsdl2-dev libopenmpt-dev zlib1g-dev
"
# Emscripten (with Debian's Node.js), Chromium for the page's tests, and zlib's source (in binutils') for the
# WebAssembly PNG writer.
web_packages="
emscripten chromium binutils-source
"
test_packages="
libgtest-dev libgmock-dev libpng-dev
openmpt123 xmp sox ffmpeg imagemagick
xvfb xauth xdotool
lintian desktop-file-utils appstream
"
dev_packages="
clang libclang-rt-14-dev
valgrind heaptrack
libbenchmark-dev
"

case ${1:-} in
run) packages=$run_packages ;;
web) packages="$run_packages $web_packages" ;;
test) packages="$run_packages $web_packages $test_packages" ;;
dev) packages="$run_packages $web_packages $test_packages $dev_packages" ;;
*)
    echo "usage: install-deps.sh run|web|test|dev" >&2
    exit 2
    ;;
esac

# A package counts as there when installed for the architecture it is needed for (NAME:ARCH, or the machine's
# own) or for all of them; on a multiarch machine the bare name matches every architecture installed.
native=$(dpkg --print-architecture)
missing=""
for p in $packages; do
    case $p in *:*) arch=${p#*:} ;; *) arch=$native ;; esac
    dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "${p%%:*}" 2>/dev/null |
        grep -qx -e "$arch installed" -e "all installed" || missing="$missing $p"
done
# npm comes with Debian's npm package, or with a Node.js from elsewhere that already brings its own.
if [ "$1" != run ] && ! command -v npm >/dev/null 2>&1; then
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
