# Wraps the CMake commands; the build logic lives in CMake.
BUILD ?= build
WINBUILD ?= $(BUILD)-windows
JOBS ?= $(shell nproc)

.PHONY: all deps deps-test deps-windows build run test test-sanitize package bench \
	windows windows-build test-windows clean

all: build

deps:
	tools/install-deps.sh

deps-test:
	tools/install-deps.sh test

deps-windows:
	tools/install-deps.sh windows

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/marquee-sketch

# The whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) -LE windows
	$(MAKE) test-sanitize

# The package check is left out: a .deb is made from the release build only.
test-sanitize: deps-test
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DMARQUEE_SANITIZE=ON -DMARQUEE_BENCH=OFF
	cmake --build $(BUILD)-sanitize -j$(JOBS)
	ctest --test-dir $(BUILD)-sanitize --output-on-failure -j$(JOBS) -LE "board|package|windows"

# The Debian package, in $(BUILD)/.
package: deps-test build
	cd $(BUILD) && cpack -G DEB

bench: deps-test build
	$(BUILD)/bin/marquee-bench
	$(BUILD)/bin/marquee-bench-upload
	$(BUILD)/bin/marquee-bench-clock
	$(BUILD)/bin/marquee-bench-gif
	$(BUILD)/bin/marquee-bench-show

# The Windows programs, cross-built, with a zip and an installer of them, in
# $(WINBUILD)/. The first run on a machine builds the libraries (Qt, giflib)
# once, into a cache outside the tree.
windows: windows-build
	cmake --build $(WINBUILD) -j$(JOBS) --target windows-packages

windows-build: deps-windows
	qt=$$(tools/windows-libs.sh) && $$qt/bin/qt-cmake -S . -B $(WINBUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DMARQUEE_BENCH=OFF \
		-DQt6LinguistTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6LinguistTools

# The Windows build's tests under Wine, then its programs against the Linux build's.
test-windows: deps-windows deps-test build windows-build
	cmake --build $(WINBUILD) -j$(JOBS)
	ctest --test-dir $(WINBUILD) --output-on-failure -j$(JOBS)
	MARQUEE_WINDOWS_BUILD=$(abspath $(WINBUILD)) \
		ctest --test-dir $(BUILD) --output-on-failure -L windows

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(WINBUILD)
