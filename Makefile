# Thin wrapper: every target installs the Debian packages it needs that are missing, then drives CMake.
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
BUILD_WEB  ?= build-web
BUILD_PACKAGER ?= build-packager
# make cross, test-cross and package: ARCH arm64, armhf or s390x, built into build-ARCH; s390x's libraries
# unpacked under CROSS_ROOT.
ARCH       ?=
BUILD_CROSS = build-$(ARCH)
CROSS_ROOT ?= $(CURDIR)/cross-root
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
FUZZ_TARGETS ?= archive tga positions frame module
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
VIDEO_SCALE ?= 2

# Which set of scripts/install-deps.sh a target needs, and what it adds to the configuration of $(BUILD).
# Target-specific values reach the prerequisites too, so "make test" builds with the test set and the tests.
DEPS = run
CONFIG =

# Ninja for a new build folder; a folder already configured keeps its own generator, whichever made it.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

.PHONY: all deps build web run test test-packager test-readme cross test-cross test-sanitize fuzz bench install \
	uninstall package video clean pin-frames

all: build

deps:
	@./scripts/install-deps.sh $(DEPS)

build: deps
	cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release $(CONFIG)
	cmake --build $(BUILD) -j $(JOBS)

# The page in $(BUILD_WEB)/www/ and the wasm lv-capture, with the data of the native build. Emscripten's own
# JavaScript tools find Debian's acorn through NODE_PATH whichever Node.js runs them.
web: DEPS = web
web: build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD_WEB) $(call generator,$(BUILD_WEB)) -DCMAKE_BUILD_TYPE=Release \
		-DLV_NATIVE_BUILD=$(abspath $(BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD_WEB) -j $(JOBS)

# GENTLE=1 plays the gentle flashes; OPTIONS="--window --no-sound" hands the demo any of its options.
run: build
	cd $(BUILD)/data && ../bin/lumen_vessel $(if $(GENTLE),--gentle) $(OPTIONS)

test: DEPS = test
test: CONFIG = -DLV_TESTS=ON
test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD_WEB) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-packager

# A distribution packager's build: CMake as they call it, with its default generator, from a clean folder,
# without the GoogleTest programs (ctest runs the checks that need the programs alone); then an install.
test-packager: DEPS = run
test-packager: deps
	rm -rf $(BUILD_PACKAGER)
	env -u CMAKE_GENERATOR cmake -S . -B $(BUILD_PACKAGER) -DLV_TESTS=OFF
	cmake --build $(BUILD_PACKAGER) -j $(JOBS)
	ctest --test-dir $(BUILD_PACKAGER) --output-on-failure -j $(JOBS)
	DESTDIR=$(abspath $(BUILD_PACKAGER))/root cmake --install $(BUILD_PACKAGER) --prefix /usr
	while read -r f; do [ -f $(BUILD_PACKAGER)/root/usr/$$f ] || { echo "not installed: $$f" >&2; exit 1; }; done \
		< tests/dist/installed_files.txt

# The README's examples typed in order in a fresh clone of this repository's HEAD, under an Xvfb of their own:
# each must succeed and none may write outside the build folders (make test itself left out).
test-readme: DEPS = test
test-readme: deps
	./scripts/readme-examples.sh .

# The programs, data and tests for another CPU, by Debian's cross compilers; what the build runs of its own
# (lv-gen, lv-icon) goes through qemu-user.
cross_deps = cross-$(ARCH)$(if $(filter s390x,$(ARCH)), $(CROSS_ROOT)/s390x)
cross: DEPS = $(cross_deps)
cross: deps
	@case "$(ARCH)" in arm64|armhf|s390x) ;; *) echo "make cross: ARCH must be arm64, armhf or s390x" >&2; exit 2;; esac
	cmake -S . -B $(BUILD_CROSS) $(call generator,$(BUILD_CROSS)) -DCMAKE_BUILD_TYPE=Release -DLV_TESTS=ON \
		-DCMAKE_TOOLCHAIN_FILE=cmake/cross.cmake -DLV_CROSS_ARCH=$(ARCH) -DLV_CROSS_ROOT=$(CROSS_ROOT)/$(ARCH)
	cmake --build $(BUILD_CROSS) -j $(JOBS)

# The cross build's tests under qemu-user (the runs of the real program under Xvfb only natively), its package
# (not for s390x, whose libraries dpkg does not know here), and its data and its capture of the whole demo against
# the native build's: the three at once, each into a log of its own shown when it ends.
test-cross: DEPS = $(cross_deps)
test-cross: build cross
	./scripts/at-once.sh $(BUILD_CROSS)/at-once \
		"ctest --test-dir $(BUILD_CROSS) --output-on-failure -j $(JOBS) -LE e2e" \
		$(if $(filter s390x,$(ARCH)),,"ctest --test-dir $(BUILD_CROSS) --output-on-failure -R '^Dist\.Package'") \
		"./scripts/cross-check.sh $(BUILD) $(BUILD_CROSS)"

# Writes the digests of the pinned frames again, after a change of the pictures, colour table, schedules or scenes
# made on purpose; commit tests/tools/lv-capture/pinned_frames.txt and pinned_demo.txt with the change.
pin-frames: DEPS = test
pin-frames: CONFIG = -DLV_TESTS=ON
pin-frames: build
	LV_PIN_FRAMES=write $(BUILD)/bin/lv_capture_tests --gtest_filter='PinnedFrames.*'

# Every test under ASan and UBSan, the demo's own runs under Xvfb included; the packaging tests (label slow)
# only in make test.
test-sanitize: DEPS = test
test-sanitize: deps
	cmake -S . -B $(BUILD_SAN) $(call generator,$(BUILD_SAN)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_SANITIZE=ON -DLV_TESTS=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS) -LE slow

# Every benchmark program of the Release build; figures and how to read them in bench/README.md.
bench: DEPS = dev
bench: CONFIG = -DLV_TESTS=ON -DLV_BENCH=ON
bench: build
	for b in $(BUILD)/bin/*_bench; do $$b || exit 1; done

# The libFuzzer targets (clang, ASan, UBSan), once the pixel loops are seen free of sanitizer calls: FUZZ_TARGETS
# side by side, each for FUZZ_SECONDS by FUZZ_WORKERS processes (fuzz/README.md).
fuzz: DEPS = dev
fuzz: deps
	cmake -S . -B $(BUILD_FUZZ) $(call generator,$(BUILD_FUZZ)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	./scripts/check-fuzz-loops.sh $(BUILD_FUZZ)
	./scripts/run-fuzzers.sh $(BUILD_FUZZ) $(FUZZ_SECONDS) $(FUZZ_WORKERS) "$(FUZZ_TARGETS)"

# The programs, the data, the manual pages, the menu entry, the icon and the listing under $(DESTDIR)$(PREFIX);
# what it installed is recorded in $(BUILD)/install-record for make uninstall, with its root. DESTDIR and PREFIX
# reach the script through the environment, as data, never through a command the shell or sed reads.
install: export DESTDIR := $(value DESTDIR)
install: export PREFIX := $(value PREFIX)
install: build
	dist/install.sh $(BUILD) $(BUILD)/install-record

# Removes exactly what the last complete make install put, under its own root, and the demo's own folders it
# leaves empty.
uninstall:
	dist/uninstall.sh $(BUILD)/install-record

# The Debian package, $(BUILD)/lumen-vessel_VERSION_ARCH.deb; with ARCH, the cross build's in $(BUILD_CROSS).
package: DEPS = $(if $(ARCH),$(cross_deps),test)
package: $(if $(ARCH),cross,build)
	@[ "$(ARCH)" != s390x ] || { echo "make package: no s390x package: dpkg does not know its libraries here" >&2; exit 2; }
	cmake --build $(if $(ARCH),$(BUILD_CROSS),$(BUILD)) --target package

# The release video: the whole demo with its music, 640 x 480 scaled VIDEO_SCALE times, H.264 and AAC, tagged
# (title, artist, release date, the flash warning as its comment: $(BUILD)/dist/video_tags.txt); the same in the
# gentle mode, titled and commented as such (video_tags-gentle.txt); and beside them the viewer's warning, lumen_vessel.txt, to publish with them. A second run
# replaces them.
video: DEPS = test
video: build
	dist/release_video.sh $(BUILD)/bin/lv-capture $(BUILD)/dist/video_tags.txt $(BUILD)/data \
		$(BUILD)/lumen_vessel.mp4 --scale $(VIDEO_SCALE) --force
	dist/release_video.sh $(BUILD)/bin/lv-capture $(BUILD)/dist/video_tags-gentle.txt $(BUILD)/data \
		$(BUILD)/lumen_vessel-gentle.mp4 --scale $(VIDEO_SCALE) --gentle --force
	{ cat dist/flash-warning.txt; echo; echo "lumen_vessel-gentle.mp4 is the same video in the gentle mode."; } \
		> $(BUILD)/lumen_vessel.txt

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_WEB) $(BUILD_PACKAGER)
