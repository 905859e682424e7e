# Tavrix: make run | make test | make bench | make build | make fuzz
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# One browser test file more than cores: a file waiting on a timer or a poll leaves its core to another.
BROWSER_JOBS ?= $(shell echo $$(($(JOBS) + 1)))
CMAKE_FLAGS ?=

.PHONY: all deps configure build ui run test test-ui test-vitest test-browser bench fuzz clean
all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

# The build includes the front end: CMake builds it into dist_ui beside the executable, where the
# web server looks for it, and embeds it for the desktop windows.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the front end (type check, then Vite into $(BUILD_DIR)/dist_ui).
ui: configure
	cmake --build $(BUILD_DIR) --target tavrix_ui

run: build
	$(BUILD_DIR)/tavrix

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300
	$(MAKE) --no-print-directory test-ui BUILD_DIR=$(BUILD_DIR)

# Vitest tables, then Chromium against the built application (screenshots in ui-artefacts); the
# browser test files run side by side, each with a back end of its own. Their waits end on their
# events and are bounded by ui/tests/browser/deadline.mjs (TAVRIX_TEST_TIME_SCALE, else the CPUs).
test-ui: test-vitest test-browser

test-vitest:
	cd ui && npx vitest run

test-browser:
	cd ui && TAVRIX_BINARY=$(abspath $(BUILD_DIR))/tavrix TAVRIX_UI_ARTEFACTS=$(abspath $(BUILD_DIR))/ui-artefacts \
	  node --test --test-concurrency=$(BROWSER_JOBS) --test-reporter=spec tests/browser/*.test.mjs

# Every bench runs to its end whatever the others did; the summary lists each one's targets and
# whether it met them, and the exit status is non-zero when any missed or aborted. The value
# road's soak runs last, for SOAK (default 30 minutes; e.g. make bench SOAK=2m).
SOAK ?= 30m
bench: build
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	bash bench/run.sh $(BUILD_DIR) $(SOAK)

# The libFuzzer targets of fuzz/, built by clang with both sanitizers in their own build folder
# (only the targets and the libraries they link), then each run for FUZZ_SECONDS.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= 1
fuzz: deps
	CC=clang-16 CXX=clang++-16 cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DTAVRIX_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD_DIR) --target tavrix_fuzzers -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_PARALLEL=$(FUZZ_PARALLEL) bash fuzz/run.sh $(FUZZ_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
