# Thin wrapper: every target installs what is missing, then drives CMake.
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
BUILD_WEB  ?= build-web
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

.PHONY: all deps deps-web build web run test test-sanitize fuzz clean pin-frames

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

deps-web:
	@./scripts/install-deps.sh web

# The page in $(BUILD_WEB)/www/ and the wasm lv-capture, with the data of the native build. Emscripten's own
# JavaScript tools find Debian's acorn through NODE_PATH whichever Node.js runs them.
web: deps-web build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD_WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DLV_NATIVE_BUILD=$(abspath $(BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(BUILD_WEB) -j $(JOBS)

run: build
	cd $(BUILD)/data && ../bin/lumen_vessel

test: build web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD_WEB) --output-on-failure -j $(JOBS)

# Writes the digests of the pinned frames again, after a change of the pictures, colour table or scenes made on
# purpose; commit tests/tools/lv-capture/pinned_frames.txt with the change.
pin-frames: build
	LV_PIN_FRAMES=write $(BUILD)/bin/lv_capture_tests --gtest_filter='PinnedFrames.*'

test-sanitize: deps
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS) -LE slow

# Every benchmark program of the Release build; figures and how to read them in bench/README.md.
.PHONY: bench
bench: build
	for b in $(BUILD)/bin/*_bench; do $$b || exit 1; done

# The libFuzzer targets (clang, ASan, UBSan), each run for FUZZ_SECONDS.
fuzz: deps
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	./scripts/run-fuzzers.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_WEB)
