BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build build-tests run test test-peer test-asan fuzz bench screenshot format format-check \
    clean install deb

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# The program alone, with what it needs beside it: the network library, the server console and the shipped data.
build: configure
	@cmake --build $(BUILD) -j $(JOBS) --target Tarvane

run: build
	$(BUILD)/Tarvane

# The program, the tests and the layers' header checks; the benchmarks are built by `make bench` only.
build-tests: configure
	@cmake --build $(BUILD) -j $(JOBS)

# What the tests run: a display with a window manager and the tools that drive it, python3 to build archives.
TEST_DEPS = xvfb xauth openbox xdotool x11-utils python3
test: build-tests
	@bash scripts/install-deps.sh $(TEST_DEPS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Applies .clang-format to the whole tree; format-check fails when a source differs from it.
format:
	@bash scripts/install-deps.sh clang-format
	@bash scripts/format.sh

format-check:
	@bash scripts/install-deps.sh clang-format
	@bash scripts/format.sh --check

test-peer:
	@bash scripts/install-deps.sh $(TEST_DEPS) openarena-server python3-pil
	@$(MAKE) --no-print-directory build-tests
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L peer

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; any finding fails it. Unoptimised, with
# line tables only (-O0 -g1): the reports keep their file and line, and the tests' sources compile in half the
# time they take at -O1. GCC's maybe-uninitialized analysis reports false faults in instrumented code, so that
# one warning is off here.
ASAN_BUILD ?= build-asan
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
    -Wno-maybe-uninitialized
test-asan: deps
	@bash scripts/install-deps.sh $(TEST_DEPS)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
	    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DTARVANE_TEST_COMPILE_OPTIONS= \
	    -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE)" \
	    -DCMAKE_MODULE_LINKER_FLAGS="$(SANITIZE)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target tarvane_tests
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (fuzz/fuzz_*.cpp), each run for FUZZ_SECONDS; any finding fails the run. The build holds
# the fuzz targets and the library they link only, at -O1 with line tables (-g1): the findings keep their file
# and line, and the build costs less than at -O2.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DTARVANE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@fail=0; for t in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	    [ -f "$$t" ] && [ -x "$$t" ] || continue; n=$$(basename $$t); \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$n $(FUZZ_BUILD)/findings/$$n; seeds=; \
	    [ -d fuzz/seeds/$$n ] && seeds=fuzz/seeds/$$n; \
	    echo "== $$n ($(FUZZ_SECONDS) s)"; \
	    "$$t" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_BUILD)/findings/$$n/ $(FUZZ_BUILD)/corpus/$$n $$seeds || fail=1; \
	done; exit $$fail

# Every benchmark runs even when one fails; a crash or a failed check fails the target at the end.
bench:
	@bash scripts/install-deps.sh qt6-image-formats-plugins xvfb xauth
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@fail=; for b in $(BUILD)/bench/bench_*; do \
	    [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	    "$$b" || { echo "FAILED: $$(basename $$b) (exit code $$?)"; fail="$$fail $$(basename $$b)"; }; \
	done; [ -z "$$fail" ] || { echo "Benchmarks that failed:$$fail"; exit 1; }

# Every benchmark once, at small sizes and with no target checked: one that crashes or fails a check fails
# the target. CI runs it, so the benchmarks keep building and running.
.PHONY: bench-short
bench-short:
	@TARVANE_BENCH_SHORT=1 $(MAKE) --no-print-directory bench

screenshot: configure
	@bash scripts/install-deps.sh xvfb xauth openbox imagemagick
	@cmake --build $(BUILD) -j $(JOBS) --target Tarvane test_app
	bash scripts/screenshot.sh $(BUILD)/Tarvane $(BUILD)/tests/test_app screenshots

# Installs it as a desktop program under PREFIX, staged below DESTDIR when one is given (dist/CMakeLists.txt
# says what goes where); builds only what is installed.
PREFIX ?= /usr/local
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tarvane_installed
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, tarvane_VERSION_ARCH.deb in the checkout; lintian fails it on an error.
deb: configure
	@bash scripts/install-deps.sh dpkg-dev file lintian
	@cmake --build $(BUILD) -j $(JOBS) --target tarvane_installed
	rm -f tarvane_*.deb
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package
	cp $(BUILD)/package/tarvane_*.deb .
	lintian --fail-on error tarvane_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
