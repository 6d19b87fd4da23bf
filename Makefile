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
