# The two set-up commands of the README, and the rest of the house chores.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: deps configure build run test bench install package clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-editor $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-benchmarks $(BUILD)

# Installs the editor, beatdesk-cli and their data under PREFIX (bin/, share/), stripped.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package of the same (BUILD/beatdesk_<version>_<arch>.deb).
package: build
	@cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
