# Front door of the build. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= 0
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
BUILD_TYPE := Debug
endif

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVO_SANITIZE=$(SANITIZE)

.PHONY: all deps configure build test run bench install package format format-check clean

all: build

deps:
	@scripts/install-deps

configure:
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps
	@$(MAKE) --no-print-directory build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build >/dev/null
	@$(BUILD_DIR)/tarvo

bench: deps
	@$(MAKE) --no-print-directory build BUILD_TYPE=Release BUILD_DIR=build-bench
	@bench/run build-bench

install: deps
	@$(MAKE) --no-print-directory build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: deps
	@$(MAKE) --no-print-directory build BUILD_DIR=build-package BUILD_TYPE=Release
	@cd build-package && cpack -G DEB

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	@rm -rf build build-sanitize build-bench build-package build-fuzz
