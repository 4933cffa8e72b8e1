BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-peer bench fuzz screenshot clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Tarvane

test: build
	@bash scripts/install-deps.sh xvfb xauth openbox
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-peer:
	@bash scripts/install-deps.sh openarena-server python3-pil
	@$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L peer

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || true; done

# The TGA decoder under libFuzzer with the address and undefined-behaviour sanitizers; FUZZ_SECONDS (60).
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/install-deps.sh clang libclang-rt-14-dev python3
	@mkdir -p $(BUILD)/fuzz/corpus
	clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -Isrc \
		fuzz/tga_fuzzer.cpp src/map_rotation/TgaDecoder.cpp -o $(BUILD)/fuzz/tga_fuzzer
	/usr/bin/python3 fuzz/make_seeds.py $(BUILD)/fuzz/seeds
	$(BUILD)/fuzz/tga_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=2560 \
		$(BUILD)/fuzz/corpus $(BUILD)/fuzz/seeds

screenshot: build
	@bash scripts/install-deps.sh xvfb xauth openbox imagemagick
	bash scripts/screenshot.sh $(BUILD)/Tarvane $(BUILD)/tests/test_app screenshots

clean:
	rm -rf $(BUILD)
