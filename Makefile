# Two commands do all the set-up on a fresh Debian 12 machine:
#   make run   installs what is missing, fetches JUCE, builds and starts the standalone app
#   make test  the same set-up, then every test
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/myrtone/ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: deps test-deps web-deps configure build run install uninstall package test check-format test-engine test-asan \
	test-web test-presets test-install wasm web bench-web clean

deps:
	bash scripts/install-deps.sh build
	bash scripts/fetch-juce.sh >/dev/null

test-deps:
	bash scripts/install-deps.sh test
	bash scripts/fetch-juce.sh >/dev/null

# What `make web` needs: emscripten (Debian's), the JUCE tree and the page's node packages.
web-deps:
	bash scripts/install-deps.sh web
	bash scripts/fetch-juce.sh >/dev/null
	bash scripts/node-deps.sh

configure: deps
	cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/Myrtone_artefacts/Release/Standalone/Myrtone

# Per user by default (~/.lv2, ~/.vst3, ~/.local/bin, ~/.local/share); PREFIX=/usr/local for the system folders;
# DESTDIR is honoured. `make uninstall` (with the same PREFIX and DESTDIR) removes exactly what install wrote.
install: build
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" BUILD="$(BUILD)" bash scripts/install.sh install

uninstall:
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" BUILD="$(BUILD)" bash scripts/install.sh uninstall

# build/package/: a .deb installing to /usr and a .tar.gz of the same files.
package: build
	BUILD="$(BUILD)" bash scripts/package.sh

# The .deb installed with apt into a minimal Debian 12 (cached under ~/.cache/myrtone), used there and removed.
test-install: package
	bash tests/install/runtime-only.sh build/package/myrtone_*.deb build/screenshots

test-engine: test-deps configure
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The engine tests again under the address and undefined-behaviour sanitisers, plus a short fuzzing run.
test-asan: test-deps
	cmake --preset asan >/dev/null
	cmake --build build/asan -j$(JOBS) --target myrtone-tests myrtone-fuzz-state myrtone-fuzz-native
	ctest --test-dir build/asan --output-on-failure -E '^(render-tool|lv2-bundle)'

# Every factory preset played through the release build's renderer and measured (tools/check-presets.mjs).
test-presets: test-engine
	node tools/check-presets.mjs --renderer $(BUILD)/myrtone-render

# The engine compiled to WebAssembly for the browser preview (Source/Wasm/CMakeLists.txt): build/wasm/myrtone.wasm.
# A build folder made from another source folder (the interface's earlier place) is made again.
wasm: web-deps
	@grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=$(CURDIR)/Source/Wasm$$' build/wasm/CMakeCache.txt || rm -rf build/wasm
	emcmake cmake -S Source/Wasm -B build/wasm >/dev/null
	cmake --build build/wasm -j$(JOBS)

# build/web/: the page with the browser preview's engine, a folder any static server can serve.
web: wasm
	node tools/build-web.mjs

# The WebAssembly engine's speed next to the native engine's, in one run.
bench-web: web build
	node tools/bench-wasm.mjs --renderer $(BUILD)/myrtone-render

test-web: test-deps web
	@if [ -f scripts/test-web.sh ]; then bash scripts/test-web.sh; fi

# Layout first: a file that is not formatted fails before anything is built.
check-format: test-deps
	bash scripts/check-format.sh

test: check-format test-engine test-presets test-install test-asan test-web

clean:
	rm -rf build
