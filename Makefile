# The two commands of the README: `make play` and `make test`; plain `make` lists every target.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)
CONFIGURE_PRESET := $(if $(CI),ci,$(PRESET))

PREFIX ?= /usr/local

.PHONY: help setup configure configure-game build play test bench check install package test-sanitize fuzz format clean
.PHONY: web web-serve web-npm test-web bench-web

help:
	@echo "make play            install what the game needs, build the game alone and start it"
	@echo "make test            install what the tests need, build everything and run every test"
	@echo "make check           validate the data files"
	@echo "make install         the game, its data and manual page under PREFIX (now $(PREFIX))"
	@echo "make package         a Debian package of the game in $(BUILD)"
	@echo "make bench           the benchmarks"
	@echo "make test-sanitize   the tests under the address and undefined-behaviour sanitizers"
	@echo "make fuzz            each fuzzer for FUZZ_SECONDS (now $(FUZZ_SECONDS))"
	@echo "make web             the browser build in build/web (README: On a phone)"
	@echo "make web-serve       serve it (HOST=0.0.0.0 for a phone on the same network)"
	@echo "make test-web        its tests: under node against the native build, and in Chromium"
	@echo "make bench-web       its figures: download, first frame, frame rate, heap"
	@echo "make format          every tracked source in the committed style"
	@echo "make setup           install the packages of every target above"
	@echo "make clean           remove build/"
	@echo "Options: JOBS=N (parallel jobs, now $(JOBS)), PRESET=release|debug, PREFIX=DIR."

# Each target installs what its own job needs (scripts/setup names the jobs); this one, all.
setup:
	@scripts/setup all

# The game alone: a new build folder starts without the tests, so GoogleTest is not needed; one
# that has them keeps them.
configure-game:
	@cmake --preset $(CONFIGURE_PRESET) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DRODAZ_TESTS=OFF)

configure:
	@scripts/setup test
	@cmake --preset $(CONFIGURE_PRESET) -DRODAZ_TESTS=ON

# Everything: the game, the tests, the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its window, so the first start is as short as it can be.
play:
	@scripts/setup game
	@$(MAKE) --no-print-directory configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@$(BUILD)/rodaz play

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

check:
	@scripts/setup game
	@$(MAKE) --no-print-directory configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@$(BUILD)/rodaz check

# The game, its data, its manual page, a desktop entry, an icon and the software centre's
# metadata under PREFIX (make install PREFIX=~/.local).
install:
	@scripts/setup install
	@$(MAKE) --no-print-directory configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz rodaz_manual
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package of the game in $(BUILD), its dependencies found from what the binary links.
package:
	@scripts/setup package
	@$(MAKE) --no-print-directory configure-game
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz rodaz_manual
	@cd $(BUILD) && cpack -G DEB

bench: build
	@$(BUILD)/rodaz_bench
	@$(BUILD)/rodaz bench

test-sanitize:
	@scripts/setup sanitize
	@cmake --preset sanitize
	@cmake --build build/sanitize -j $(JOBS)
	@cd build/sanitize && ctest --output-on-failure -j $(JOBS) --timeout 900

# Each fuzzer runs FUZZ_SECONDS from the committed seeds; what it finds new stays in build/fuzz.
# A fixed FUZZ_SEED makes a run repeatable; FUZZ_SEED=0 explores afresh each time.
FUZZ_SECONDS ?= 60
FUZZ_SEED ?= 1
fuzz:
	@scripts/setup fuzz
	@cmake --preset fuzz
	@cmake --build build/fuzz -j $(JOBS)
	@for f in scene template scenario replay; do \
	  mkdir -p build/fuzz/corpus/$$f; \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  build/fuzz/$${f}_fuzz build/fuzz/corpus/$$f fuzz/corpus/$$f -max_total_time=$(FUZZ_SECONDS) \
	    -seed=$(FUZZ_SEED) -artifact_prefix=build/fuzz/$$f- -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 2>build/fuzz/$$f.log \
	    || { tail -n 60 build/fuzz/$$f.log; exit 1; }; \
	  grep -E "^(#[0-9]+ +DONE|Done|stat::number_of_executed_units)" build/fuzz/$$f.log | tail -n 1; \
	done

# The browser build (README, "On a phone"): installs what is missing, builds the web libraries
# once into their cache (RODAZ_WEB_CACHE, by default build/web-deps), then the page and the
# command for node into build/web.
web web-serve web-npm test-web bench-web: export NODE_PATH := $(NODE_PATH)$(if $(NODE_PATH),:)/usr/share/nodejs
web:
	@scripts/setup-web
	@deps=$$(scripts/web-deps --jobs $(JOBS)) && emcmake cmake --preset web -DRODAZ_WEB_DEPS="$$deps" >/dev/null
	@cmake --build build/web -j $(JOBS)

# Serves build/web on 127.0.0.1 (HOST=0.0.0.0 for a phone on the same network; PORT=8080).
web-serve: web
	@node web/serve.js build/web

# puppeteer-core for the browser's tests, as the lock file pins it (with its integrity hashes).
web-npm:
	@scripts/setup-web --test
	@mkdir -p build/web-npm
	@cmp -s web/package-lock.json build/web-npm/package-lock.json && [ -d build/web-npm/node_modules ] || \
	  { cp web/package.json web/package-lock.json build/web-npm/ && \
	    cd build/web-npm && npm ci --no-audit --no-fund --loglevel=error; }

# The command under node against every scenario and the native campaign, then the page in Chromium.
test-web: web web-npm
	@scripts/setup game
	@$(MAKE) --no-print-directory configure-game >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@cmake -DRODAZ_NATIVE_RODAZ="$(CURDIR)/$(BUILD)/rodaz" build/web >/dev/null
	@cd build/web && ctest --output-on-failure -j $(JOBS) --timeout 900

# The browser build's figures: download size, first frame, frame rate, heap, node against native.
bench-web: web web-npm
	@scripts/setup game
	@$(MAKE) --no-print-directory configure-game >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target rodaz
	@node web/tests/bench.js build/web $(BUILD)/rodaz

# Every tracked source in the committed style.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
