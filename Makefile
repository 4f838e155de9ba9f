# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR   ?= build
RELEASE_DIR := $(BUILD_DIR)/release
TEST_DIR    := $(BUILD_DIR)/test
SANITIZE_DIR := $(BUILD_DIR)/sanitize
BENCH_DIR   := $(BUILD_DIR)/release-bench
CMAKE_GEN   := -G Ninja
JOBS        ?= $(shell nproc)
# ccache keys objects on paths relative to the checkout, so that every clone shares them.
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: all deps run test test-sanitize release bench clean

all: release

deps:
	@scripts/install-deps

release: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DACCORDS_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: release
	$(RELEASE_DIR)/src/app/accords

test: deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DACCORDS_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest -j $(JOBS) --output-on-failure --timeout 600

# Every test program again under AddressSanitizer (with leak checks) and
# UndefinedBehaviorSanitizer: accords_test_programs is every executable under tests/. The
# end-to-end scenarios, the real-sound checks and the installed package (labels e2e, sound,
# install) drive other programs (Xvfb, PulseAudio, dpkg) and are left to `make test`.
SANITIZE_SKIP_LABELS := ^(e2e|sound|install)$$
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DACCORDS_WERROR=ON -DACCORDS_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target accords_test_programs
	cd $(SANITIZE_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600 -LE '$(SANITIZE_SKIP_LABELS)'

# Not part of CI: a Release build with the benchmarks (accords_benchmarks: every target of
# bench/ and the programs it starts), then one table of figures (BENCH_SECTIONS="idle resume"
# runs only those; see bench/run_bench.py).
bench: deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DACCORDS_BENCH=ON -DACCORDS_TESTS=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target accords_benchmarks
	/usr/bin/python3 bench/run_bench.py $(BENCH_DIR) $(BENCH_SECTIONS)

clean:
	rm -rf $(BUILD_DIR)
