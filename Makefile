# Convenience wrapper around CMake + Ninja.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench fuzz clean format screenshots package package-test

all: build

deps:
	./scripts/install-deps.sh

configure:
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds and starts the program on its default data: the build tree's program
# folder is build/bin (a first run creates DATA/add0001.DBF there).
run: deps
	$(MAKE) build
	./$(BUILD)/bin/quillpost

# The Debian package of the program as built (build/quillpost_VERSION_amd64.deb),
# and the check that it installs, runs from outside the checkout and removes
# cleanly (needs root or sudo).
package: deps
	$(MAKE) build
	cd $(BUILD) && cpack -G DEB

package-test: package
	./scripts/package-test.sh $(BUILD)

# Takes the README's pictures (docs/*.png) again from the program as built.
screenshots: deps configure
	./scripts/screenshots.sh $(BUILD) docs

bench: deps build
	./bench/peers.sh

# Longer fuzzing runs by hand: make fuzz FUZZ_SECONDS=300 (CI runs it
# briefly, so that the clang build of the fuzz targets keeps working).
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUILLPOST_FUZZ=ON -DQUILLPOST_BUILD_TESTS=OFF -DQUILLPOST_BUILD_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	./fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

format:
	find src tools tests bench fuzz -name '*.cc' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-fuzz
