# The project's commands. Each is safe to run again: set-up installs only what is
# missing, configuring happens once per build folder, and Ninja rebuilds only what changed.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS  ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test test-main test-sanitizers package bench screenshot fuzz format

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the window cannot open: say so, then show the learning in the terminal.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display server is reachable (neither DISPLAY nor WAYLAND_DISPLAY is set): the window needs a desktop session, or run it headless with 'xvfb-run make run'. Meanwhile, here is the machine learning in the terminal:"; \
	  $(BUILD)/tools/beadlore-train --games 20000 --level 1 --report 2000; \
	else \
	  $(BUILD)/app/beadlore2; \
	fi

test: test-main test-sanitizers

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The core, the trainer and their tests once more under AddressSanitizer and UBSan.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DBEADLORE_CORE_ONLY=ON -DBEADLORE_SANITIZE=ON -DBEADLORE_BENCH=OFF

test-sanitizers: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The Debian package, build/beadlore_VERSION_ARCH.deb: apt install ./build/beadlore_*.deb
package: build
	cmake --build $(BUILD) --target package

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; "$$b" || exit 1; done

screenshot: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/app/beadlore2-screenshot $(BUILD)/screenshots

# Feeds arbitrary bytes to the catalog reader; inputs that fail are kept as test cases.
$(FUZZ_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DBEADLORE_CORE_ONLY=ON \
	  -DBEADLORE_FUZZ=ON -DBEADLORE_BENCH=OFF

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target catalog_fuzz -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/tests/fuzz/catalog_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -artifact_prefix=tests/fixtures/catalog-crashes/ \
	  $(FUZZ_BUILD)/corpus tests/fixtures/catalog-corpus

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
