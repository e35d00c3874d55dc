# The two commands of the README do all the set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds in release mode, starts the program
#   make test   installs what is missing, builds with ASan + UBSan, runs every test
# make bench builds in release mode and runs the benchmarks; make fuzz runs the
# fuzz targets (FUZZ_SECONDS each) and fails on any finding; make test runs
# them for FUZZ_SMOKE_SECONDS each before the tests.

APP          ?= tarvik
ARGS         ?=
JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5

RELEASE_DIR := build/release
TEST_DIR    := build/test
BENCH_DIR   := build/bench
FUZZ_DIR    := build/fuzz

CMAKE_COMMON := -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

# Leak checking stays on; the suppressions cover one-time allocations in
# system libraries (fontconfig, X11, SDL's drivers) that are never freed by design.
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
           LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
           UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps run build test bench fuzz fuzz-build fuzz-smoke clean

deps:
	@sh scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF $(CMAKE_COMMON)
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	cd $(RELEASE_DIR)/bin && ./$(APP) $(ARGS)

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTS=ON $(CMAKE_COMMON)
	cmake --build $(TEST_DIR) -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-smoke
	cd $(TEST_DIR) && $(SAN_ENV) ctest --output-on-failure --timeout 600 -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCH=ON $(CMAKE_COMMON)
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@set -e; for b in $(BENCH_DIR)/bin/bench_*; do echo "== $$(basename $$b)"; $$b; done

# Only the fuzz targets and their seed files are built here.
fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTS=OFF -DBUILD_FUZZ=ON $(CMAKE_COMMON)
	cmake --build $(FUZZ_DIR) --target fuzz_all -j $(JOBS)

fuzz: fuzz-build
	@sh fuzz/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	@sh fuzz/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS)

clean:
	rm -rf build
