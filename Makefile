BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-peer bench screenshot clean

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
	@bash scripts/install-deps.sh openarena-server
	@$(MAKE) build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -L peer

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || true; done

screenshot: build
	@bash scripts/install-deps.sh xvfb xauth openbox imagemagick
	bash scripts/screenshot.sh $(BUILD)/Tarvane $(BUILD)/tests/test_app screenshots

clean:
	rm -rf $(BUILD)
