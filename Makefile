# The two commands of the README: `make play` and `make test`.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: setup build play test bench check test-sanitize clean

setup:
	@scripts/setup

build: setup
	@cmake --preset $(if $(CI),ci,$(PRESET)) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@$(BUILD)/rodaz play

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

check: build
	@$(BUILD)/rodaz check

bench: build
	@$(BUILD)/rodaz_bench

test-sanitize: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build build/sanitize -j $(JOBS)
	@cd build/sanitize && ctest --output-on-failure -j $(JOBS) --timeout 900

clean:
	rm -rf build
