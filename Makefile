# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands: `make run` and `make test`. Each installs what is missing of its
# own set of packages first (scripts/install-deps: `make run` what building and running need,
# `make test` that and the tests' tools), with sudo where the user is not root.
#
# Both build in one folder, $(TEST_DIR) (Debug, warnings as errors): `make run` builds only the
# program there (the tests are configured out until `make test` first runs), `make test`
# builds everything, so that either one after the other compiles nothing twice.
BUILD_DIR   ?= build
RELEASE_DIR := $(BUILD_DIR)/release
TEST_DIR    := $(BUILD_DIR)/test
SANITIZE_DIR := $(BUILD_DIR)/sanitize
BENCH_DIR   := $(BUILD_DIR)/release-bench
CMAKE_GEN   := -G Ninja
JOBS        ?= $(shell nproc)
TEST_OPTIONS := -DCMAKE_BUILD_TYPE=Debug -DACCORDS_WERROR=ON
# ccache keys objects on paths relative to the checkout, so that every clone shares them.
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: all deps deps-run deps-test run test test-sanitize release bench clean

all: release

deps: deps-test

deps-run:
	@scripts/install-deps run

deps-test:
	@scripts/install-deps test

# A Release build of the program and what a package holds (see the README's Install); its
# manual page is made with help2man, one of the test set's packages.
release: deps-test
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DACCORDS_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# A folder that `make test` configured keeps its tests (its options stay as they are).
run: deps-run
	@if [ -f $(TEST_DIR)/CMakeCache.txt ]; then \
	  echo "cmake -S . -B $(TEST_DIR)"; cmake -S . -B $(TEST_DIR); \
	else \
	  echo "cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) $(TEST_OPTIONS) -DACCORDS_TESTS=OFF"; \
	  cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) $(TEST_OPTIONS) -DACCORDS_TESTS=OFF; \
	fi
	cmake --build $(TEST_DIR) -j $(JOBS) --target accords
	$(TEST_DIR)/src/app/accords

test: deps-test
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) $(TEST_OPTIONS) -DACCORDS_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest -j $(JOBS) --output-on-failure --timeout 600

# Every test program again under AddressSanitizer (with leak checks) and
# UndefinedBehaviorSanitizer: accords_test_programs is every executable under tests/ but the
# helpers of the entries that drive other programs (labels e2e, sound, install: Xvfb,
# PulseAudio, dpkg), which are left to `make test`; so neither the trainer nor the tools are
# built here. The GUI-free programs' runs under fr_FR and de_DE are left to `make test` too:
# they run the same code as the C-locale run, which the sanitizers watch.
SANITIZE_SKIP_LABELS := ^(e2e|sound|install)$$
SANITIZE_SKIP_NAMES := _(fr_FR|de_DE)$$
test-sanitize: deps-test
	cmake -S . -B $(SANITIZE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DACCORDS_WERROR=ON -DACCORDS_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target accords_test_programs
	cd $(SANITIZE_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600 -LE '$(SANITIZE_SKIP_LABELS)' -E '$(SANITIZE_SKIP_NAMES)'

# Not part of CI: a Release build with the benchmarks (accords_benchmarks: every target of
# bench/ and the programs it starts), then one table of figures (BENCH_SECTIONS="idle resume"
# runs only those; see bench/run_bench.py).
bench: deps-test
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DACCORDS_BENCH=ON -DACCORDS_TESTS=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target accords_benchmarks
	/usr/bin/python3 bench/run_bench.py $(BENCH_DIR) $(BENCH_SECTIONS)

clean:
	rm -rf $(BUILD_DIR)
