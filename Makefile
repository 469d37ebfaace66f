# Kelvarin: the two commands a new machine needs are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build test run bench package tidy clean test-asan fuzz fuzz-smoke

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	@scripts/run-demo $(BUILD)

bench: build
	@scripts/run-bench $(BUILD)

# The Debian packages: build/kelvarind_<version>_<arch>.deb (the headless
# station and its service) and build/kelvarin_<version>_<arch>.deb (the
# desktop program).
package: build
	@cd $(BUILD) && cpack -G DEB

# clang-tidy over the core with the checks of .clang-tidy; any finding fails.
tidy: configure
	@JOBS=$(JOBS) scripts/run-tidy $(BUILD)

# The whole suite again under AddressSanitizer and UBSan, in its own build tree.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DKELVARIN_SANITIZE=ON -DKELVARIN_BUILD_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# libFuzzer targets (fuzz/), built with clang in their own tree: `make fuzz`
# runs each for FUZZ_SECONDS, `make fuzz-smoke` each for a short CI pass.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 20
fuzz: deps
	@JOBS=$(JOBS) scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: deps
	@JOBS=$(JOBS) scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
