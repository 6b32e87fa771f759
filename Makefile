# The two commands of the README: `make play` and `make test`.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: setup configure build play test bench check install package test-sanitize fuzz format clean

setup:
	@scripts/setup

configure: setup
	@cmake --preset $(if $(CI),ci,$(PRESET)) >/dev/null

# Everything: the game, the tests, the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its window, so the first start is as short as it can be.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@$(BUILD)/rodaz play

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

check: configure
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@$(BUILD)/rodaz check

# The game, its data, a desktop entry and an icon under PREFIX (make install PREFIX=~/.local).
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package of the game in $(BUILD), its dependencies found from what the binary links.
package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@cd $(BUILD) && cpack -G DEB

bench: build
	@$(BUILD)/rodaz_bench
	@$(BUILD)/rodaz bench

test-sanitize: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build build/sanitize -j $(JOBS)
	@cd build/sanitize && ctest --output-on-failure -j $(JOBS) --timeout 900

# Each fuzzer runs FUZZ_SECONDS from the committed seeds; what it finds new stays in build/fuzz.
# A fixed FUZZ_SEED makes a run repeatable; FUZZ_SEED=0 explores afresh each time.
FUZZ_SECONDS ?= 60
FUZZ_SEED ?= 1
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@for f in scene template scenario replay; do \
	  mkdir -p build/fuzz/corpus/$$f; \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  build/fuzz/$${f}_fuzz build/fuzz/corpus/$$f fuzz/corpus/$$f -max_total_time=$(FUZZ_SECONDS) \
	    -seed=$(FUZZ_SEED) -artifact_prefix=build/fuzz/$$f- -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 2>build/fuzz/$$f.log \
	    || { tail -n 60 build/fuzz/$$f.log; exit 1; }; \
	  grep -E "^(#[0-9]+ +DONE|Done|stat::number_of_executed_units)" build/fuzz/$$f.log | tail -n 1; \
	done

# Every tracked source in the committed style.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
