# Thin wrapper around CMake and ctest.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR ?= OFF
SANITIZE ?= OFF
# quadrell-window: AUTO builds it when SDL2 and the VGA font are found.
WINDOW ?= AUTO
JOBS ?= $(shell nproc)
CMAKE_ARGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
  -DQUADRELL_WERROR=$(WERROR) -DQUADRELL_SANITIZE=$(SANITIZE) \
  -DQUADRELL_WINDOW=$(WINDOW)

.PHONY: run run-window test build configure bench long fuzz format lint clean

configure:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/quadrell

# The same program in a window of its own (needs libsdl2-dev and console-data).
run-window: build
	./$(BUILD)/quadrell-window

test: build
	ctest --test-dir $(BUILD) --output-on-failure -LE long -j $(JOBS)

# The exhaustive display check of every single (takes minutes).
long: build
	ctest --test-dir $(BUILD) --output-on-failure -L long

bench:
	cmake -S . -B build-bench $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Release -DQUADRELL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	cmake --build build-bench --target run_benchmarks

# Every fuzz target, built with clang in its own folder, for FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUADRELL_FUZZ=ON -DQUADRELL_TESTS=OFF -DQUADRELL_WINDOW=OFF \
	  -DQUADRELL_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run_fuzz.sh build-fuzz $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The readability checks of .clang-tidy over every source the build compiles.
lint: configure
	run-clang-tidy -quiet -p $(BUILD) -j $(JOBS)

clean:
	rm -rf build build-*
