# Thin wrapper around CMake and ctest. Each target first sets up what its
# purpose needs of the machine (scripts/need), once: a stamp in the build
# folder remembers it until scripts/need changes.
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

.PHONY: run run-window test build bench long fuzz format lint install package \
  package-windows screenshots clean windows test-windows web run-web test-web

# scripts/need PURPOSE, done once per build folder.
need = $(BUILD)/.need-$(1)
$(BUILD)/.need-%: scripts/need
	scripts/need $*
	@mkdir -p $(@D) && touch $@

# CMake runs only when the build folder is new or the options changed; a
# change to the CMake files themselves is ninja's to notice.
ARGS_STAMP = $(BUILD)/.cmake-args
$(shell mkdir -p $(BUILD) && { echo '$(CMAKE_ARGS)' | cmp -s - $(ARGS_STAMP) || \
  echo '$(CMAKE_ARGS)' > $(ARGS_STAMP); })
$(BUILD)/build.ninja: $(ARGS_STAMP) | $(call need,run)
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/quadrell

# The README's pictures in doc/, drawn by the window device's painter.
screenshots: $(call need,window) $(BUILD)/build.ninja
	cmake --build $(BUILD) --target screenshots

# The same program in a window of its own.
run-window: $(call need,window) build
	./$(BUILD)/quadrell-window

# Skipped tests are listed with their reasons at the end.
test: $(call need,test) build
	ctest --test-dir $(BUILD) --output-on-failure -LE long -j $(JOBS)

# The program, its manual and README under PREFIX (DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian packages in build-package/packages, made as Debian makes its
# own (linked against the system's libraries, installed under /usr), and
# the zip of quadrell.exe in $(WINDOWS_BUILD)/packages where the cross
# compiler is.
PACKAGE_BUILD ?= build-package
package: $(call need,package) $(call need,window)
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUADRELL_TESTS=OFF \
	  -DQUADRELL_STATIC=OFF -DQUADRELL_WINDOW=ON -DQUADRELL_WERROR=$(WERROR) \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	bash packaging/check_package.sh $(PACKAGE_BUILD)
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then $(MAKE) package-windows; \
	else echo "no mingw-w64 here: the zip of quadrell.exe is left out"; fi

package-windows: windows
	cd $(WINDOWS_BUILD) && cpack

# The exhaustive display check of every single (takes minutes).
long: $(call need,test) build
	ctest --test-dir $(BUILD) --output-on-failure -L long

bench: $(call need,bench)
	cmake -S . -B build-bench $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Release -DQUADRELL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	cmake --build build-bench --target run_benchmarks

# Every fuzz target, built with clang in its own folder, for FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60
fuzz: $(call need,fuzz)
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUADRELL_FUZZ=ON -DQUADRELL_TESTS=OFF -DQUADRELL_WINDOW=OFF \
	  -DQUADRELL_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run_fuzz.sh build-fuzz $(FUZZ_SECONDS)

# quadrell.exe for 64-bit Windows, cross-built with mingw-w64 and linked
# statically. Its tests run under wine, in a wine prefix kept in the build
# folder and made on first use; the journeys run the program under wine in
# tmux, driven by a test program of the Linux build, with the console host
# of the Windows build doing to the console what a user does to its window.
WINDOWS_BUILD ?= build-windows
WINE_ENV = WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
windows: $(call need,windows)
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DQUADRELL_WERROR=$(WERROR) -DQUADRELL_TESTS=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target quadrell

test-windows: $(call need,windows) $(call need,test) $(BUILD)/build.ninja
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DQUADRELL_WERROR=$(WERROR) -DQUADRELL_TESTS=ON
	[ -f $(WINDOWS_BUILD)/wine-prefix/system.reg ] || $(WINE_ENV) wineboot --init
	$(WINE_ENV) cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	$(WINE_ENV) ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -LE long -j $(JOBS)
	cmake --build $(BUILD) -j $(JOBS) --target wine_journey_tests
	$(WINE_ENV) QUADRELL_WINDOWS_PROGRAM=$(abspath $(WINDOWS_BUILD))/quadrell.exe \
	  QUADRELL_WINE_CONSOLE_HOST=$(abspath $(WINDOWS_BUILD))/tests/console_host.exe \
	  $(BUILD)/tests/wine_journey_tests

# The page: the program in WebAssembly, built by emscripten in $(WASM_BUILD);
# build-web/ holds only what a static host serves (index.html, page.js,
# quadrell.js, quadrell.wasm). Its tests: the number checks on WebAssembly
# under node (every WEB_STRIDE-th single; 1 for all of them, which takes
# minutes per core), then the page in chromium through playwright-core,
# and the device contract's table played on the page.
WASM_BUILD ?= build-wasm
WEB_STRIDE ?= 61
PORT ?= 8080
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
web: $(call need,web)
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WASM_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DQUADRELL_WERROR=$(WERROR) -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WASM_BUILD) -j $(JOBS)
	@mkdir -p build-web
	cp $(addprefix $(WASM_BUILD)/,index.html page.js quadrell.js quadrell.wasm) build-web/

run-web: web
	@echo "The page is at http://127.0.0.1:$(PORT)/ (Ctrl-C ends the server)"
	python3 -m http.server --bind 127.0.0.1 --directory build-web $(PORT)

test-web: web $(call need,test) build
	tests/web/number_checks.sh $(WASM_BUILD) $(WEB_STRIDE)
	cmake --build $(BUILD) --target page_pictures page_contract
	@command -v npm >/dev/null || scripts/need npm
	cd tests/web && npm ci --no-audit --no-fund
	QUADRELL_PAGE_PICTURES=$(abspath $(BUILD))/tests/page_pictures node --test tests/web/page_test.mjs
	QUADRELL_PAGE_CONTRACT=$(abspath $(BUILD))/tests/page_contract.json node --test tests/web/contract_test.mjs
	QUADRELL_PAGE_PICTURES=$(abspath $(BUILD))/tests/page_pictures node tests/web/page_figures.mjs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The readability checks of .clang-tidy over every source the build compiles.
lint: $(call need,lint) $(BUILD)/build.ninja
	run-clang-tidy -quiet -p $(BUILD) -j $(JOBS)

clean:
	rm -rf build build-*
