# The project's commands. Each is safe to run again: set-up installs only what is
# missing, configuring happens once per build folder, and Ninja rebuilds only what changed.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build run test bench screenshot format

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display server is reachable (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open; run it headless with: xvfb-run make run"; \
	  exit 1; \
	fi
	$(BUILD)/app/beadlore2

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

screenshot: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/app/beadlore2-screenshot $(BUILD)/screenshots

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
