#!/bin/sh
# Installs the Debian packages of one set of needs, and of the sets it builds on; does nothing when all are there.
# Usage: install-deps.sh run|web|test|dev|cross-arm64|cross-armhf|cross-s390x [FOLDER]
#   run   build the programs, generate the data and play the demo (make, make run)
#   web   run, and the browser build's toolchain (make web)
#   test  web, and what the tests and the shipping targets add (make test, make package, make video)
#   dev   test, and what only developers use: clang for fuzzing, valgrind, heaptrack, benchmarks
#   cross-arm64, cross-armhf
#         run, and the cross compiler, the target's libraries (Debian multiarch), qemu-user and lintian
#         (make cross, test-cross, package ARCH=...)
#   cross-s390x FOLDER
#         the same for big-endian s390x, whose libraries apt cannot install beside this machine's (Debian's
#         security archive has no s390x, so its libc lags): unpacked into FOLDER instead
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
# xfonts-base: the fonts SDL's message box draws with under Xvfb.
test_packages="
libgtest-dev libgmock-dev libpng-dev
openmpt123 xmp sox ffmpeg imagemagick
xvfb xauth xdotool xfonts-base
lintian desktop-file-utils appstream
qemu-user-static clang-format
"
dev_packages="
clang libclang-rt-14-dev
valgrind heaptrack
libbenchmark-dev
"

# The target's libraries the programs and the tests link, and the runtime libraries those load, for one
# architecture: NAME:ARCH each.
target_libraries() {
    for p in libsdl2-dev libopenmpt-dev zlib1g-dev libgtest-dev libgmock-dev libpng-dev; do
        printf ' %s:%s' "$p" "$1"
    done
}
usage() {
    echo "usage: install-deps.sh run|web|test|dev|cross-arm64|cross-armhf|cross-s390x FOLDER" >&2
    exit 2
}

foreign=""
root=""
[ $# -eq 1 ] || [ "${1:-}" = cross-s390x ] || usage
case ${1:-} in
run) packages=$run_packages ;;
web) packages="$run_packages $web_packages" ;;
test) packages="$run_packages $web_packages $test_packages" ;;
dev) packages="$run_packages $web_packages $test_packages $dev_packages" ;;
cross-arm64)
    foreign=arm64
    packages="$run_packages lintian qemu-user-static g++-aarch64-linux-gnu $(target_libraries arm64)"
    ;;
cross-armhf)
    foreign=armhf
    packages="$run_packages lintian qemu-user-static g++-arm-linux-gnueabihf $(target_libraries armhf)"
    ;;
cross-s390x)
    [ $# -eq 2 ] || usage
    foreign=s390x
    root=$2
    packages="$run_packages lintian qemu-user-static g++-s390x-linux-gnu"
    ;;
*) usage ;;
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
case $1 in web | test | dev)
    command -v npm >/dev/null 2>&1 || missing="$missing npm" ;;
esac
# The s390x libraries and what they load at run time, unpacked; the list is kept beside them, so that the same
# list is never fetched twice.
root_runtime="libc6:s390x libstdc++6:s390x libsdl2-2.0-0:s390x libopenmpt0:s390x libpng16-16:s390x zlib1g:s390x"
root_packages=""
unpack=""
if [ -n "$root" ]; then
    # pkg-config reads libopenmpt.pc's private requirements too.
    root_packages="$(target_libraries s390x) libmpg123-dev:s390x libogg-dev:s390x libvorbis-dev:s390x $root_runtime"
    [ "$(cat "$root/.packages" 2>/dev/null)" = "$root_packages" ] || unpack="the s390x libraries into $root"
fi
case " $(dpkg --print-foreign-architectures | tr '\n' ' ') " in
*" $foreign "*) new_architecture="" ;;
*) new_architecture=$foreign ;;
esac
[ -z "$missing$unpack" ] && exit 0

echo "install-deps: installing:$missing${unpack:+ ($unpack)}" >&2
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "install-deps: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
[ -z "$new_architecture" ] || $sudo dpkg --add-architecture "$new_architecture"
$sudo apt-get update -q -o DPkg::Lock::Timeout=600
# shellcheck disable=SC2086
[ -z "$missing" ] || $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 $missing
[ -n "$unpack" ] || exit 0

# The -dev packages themselves, and everything the runtime libraries load (s390x packages alone: what the
# others hold, this machine or the cross compiler has), fetched and unpacked without dpkg.
# shellcheck disable=SC2086
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances $root_runtime | grep -x '[^ <].*:s390x' | grep -v '^sysvinit-utils:' | sort -u)
mkdir -p "$root"
fetched=$(mktemp -d)
trap 'rm -rf "$fetched"' EXIT
# shellcheck disable=SC2046,SC2086
(cd "$fetched" && apt-get download -q $(printf '%s\n' $root_packages $closure | sort -u))
for deb in "$fetched"/*.deb; do
    dpkg-deb -x "$deb" "$root"
done
echo "$root_packages" >"$root/.packages"
