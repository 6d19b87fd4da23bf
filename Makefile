# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON (as CI does) makes every compiler warning an error.
WERROR ?= OFF

.PHONY: run test build deps bench sanitize clang fuzz clean install uninstall

deps:
	@bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DVELMORA_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/velmora-drive $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# make install PREFIX=~/.local (default /usr/local); make uninstall removes what it installed.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

bench: build
	./$(BUILD)/bench/benchmarks

sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Sanitize -DVELMORA_WERROR=$(WERROR)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# The same build and suite with clang 14, so the code stays portable between the two compilers.
clang: deps
	cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=$(TYPE) -DVELMORA_WERROR=$(WERROR) -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build build-clang -j $(JOBS)
	cd build-clang && ctest --output-on-failure -j $(JOBS)

# Every fuzz target in tests/fuzz for FUZZ_SECONDS each, over the seed corpus kept in the tree.
FUZZ_SECONDS ?= 30
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Fuzz -DVELMORA_WERROR=$(WERROR) -DVELMORA_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build build-fuzz -j $(JOBS) --target fuzz-targets
	bash tests/fuzz/run build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-sanitize build-clang build-fuzz

# The browser build (WebAssembly + WebGL 2): build-web/site is the whole site, for any static
# server. web-deps installs emscripten, Chromium and the libraries built for the browser.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
.PHONY: web web-deps web-run web-test
web-deps:
	@bash scripts/install-web-deps

$(WEB_BUILD)/CMakeCache.txt:
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release

web: web-deps $(WEB_BUILD)/CMakeCache.txt
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS) --target velmora-drive velmora-drive-node

web-run: web
	@echo "Velmora Drive in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# Every scenario script against the WebAssembly build under node, then the checks in headless
# Chromium at phone size with touch.
web-test: web
	bash tests/web/run-scenarios $(WEB_BUILD) $(JOBS)
	cd tests/web && node --test checks.test.mjs
