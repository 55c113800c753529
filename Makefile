# Front door of the build. Each target installs what it needs and is missing first: `make run`
# only what builds and runs the sheet, `make test` everything (scripts/install-deps SET).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= 0
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
BUILD_TYPE := Debug
endif

# Recipes use pipefail, so a build that fails through a filter still fails.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVO_SANITIZE=$(SANITIZE)
# Whether the build has the tests and benchmarks (CMake's BUILD_TESTING): ON, OFF, or empty to
# keep what a configured folder has; a new folder then gets FIRST_TESTS.
TESTS ?=
FIRST_TESTS ?= ON

.PHONY: all deps configure build test run bench install package picture format format-check clean web differential

all: build

# make deps-SET: the Debian packages of one set of scripts/install-deps; `make deps`, all.
deps: deps-test
deps-%: FORCE
	@scripts/install-deps $*
FORCE:

configure:
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then tests=$(TESTS); \
	else echo "Configuring the build in $(BUILD_DIR)/"; tests=$(or $(TESTS),$(FIRST_TESTS)); fi; \
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) $${tests:+-DBUILD_TESTING=$$tests} >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps-test
	@$(MAKE) --no-print-directory build TESTS=ON
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Only the sheet is configured and built, so only its packages are needed. The build's
# progress and its errors show; a build already up to date says nothing, so the sheet comes
# up at once.
run: deps-run
	@$(MAKE) --no-print-directory configure FIRST_TESTS=OFF
	@cmake --build $(BUILD_DIR) --target tarvo -j $(JOBS) \
	    | sed -u -e '/Re-checking globbed directories/d' -e '/^ninja: no work to do/d'
	@$(BUILD_DIR)/tarvo

# The browser build: build-web/tarvo.html, one file with the program, its page and its font.
# Debian's Emscripten finds its own JavaScript modules through NODE_PATH.
WEB_DIR ?= build-web
web: deps-web
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_DIR) -G Ninja 2>&1 >/dev/null \
	    | sed -e '/^configure: /d'  # emcmake echoes its command line
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS)

bench: deps-test
	@$(MAKE) --no-print-directory build BUILD_TYPE=Release BUILD_DIR=build-bench TESTS=ON
	@$(MAKE) --no-print-directory web
	@cd tests/web && { [ -f node_modules/.package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; }
	@bench/run build-bench

# The same entry sessions on the x87, on the software real and in WebAssembly under Node.js:
# the edge cases and DIFFERENTIAL_SESSIONS random sessions, every shown text compared.
DIFFERENTIAL_SESSIONS ?= 1000000
differential: deps-test
	@$(MAKE) --no-print-directory build TESTS=ON
	@tests/differential/differential edges $(BUILD_DIR) \
	    $(BUILD_DIR)/wasm-session-driver/session_driver.js
	@tests/differential/differential random $(DIFFERENTIAL_SESSIONS) $(BUILD_DIR) \
	    $(BUILD_DIR)/wasm-session-driver/session_driver.js

install: deps-tools
	@$(MAKE) --no-print-directory build FIRST_TESTS=OFF
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian packages in PACKAGE_DIR/package/: tarvo and, with the Python module, python3-tarvo,
# each checked by lintian. The same commit gives the same bytes in any folder.
PACKAGE_DIR ?= build-package
package: deps-package
	@$(MAKE) --no-print-directory build BUILD_DIR=$(PACKAGE_DIR) BUILD_TYPE=Release TESTS=OFF
	@rm -f $(PACKAGE_DIR)/package/*.deb
	@cd $(PACKAGE_DIR) && cpack -G DEB
	@if command -v lintian >/dev/null; then lintian --no-cfg --fail-on error,warning $(PACKAGE_DIR)/package/*.deb; \
	else echo "lintian is not installed: the packages were not checked"; fi

# docs/start-screen.svg, the README's picture, drawn from the program's own start screen.
picture: deps-picture
	@$(MAKE) --no-print-directory configure FIRST_TESTS=OFF
	@cmake --build $(BUILD_DIR) --target start_screen_picture

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	@rm -rf build build-sanitize build-bench build-package build-fuzz build-web

# --- fuzzing and soak ----------------------------------------------------------------------
# make fuzz: every fuzz target for FUZZ_SECONDS each, clang + libFuzzer + ASan/UBSan, in
# FUZZ_DIR; new inputs go to FUZZ_DIR/corpus/<target>, faults to FUZZ_DIR/crash-<target>-*.
# make soak: SOAK_KEYS random keys through the whole program under ASan/UBSan.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Every corpus folder names a target.
FUZZ_TARGETS = $(sort $(notdir $(patsubst %/,%,$(wildcard fuzz/corpus/*/))))
SOAK_KEYS ?= 1000000

.PHONY: fuzz-build fuzz soak

fuzz-build: deps-fuzz
	@cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	@status=0; for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	    if $(FUZZ_DIR)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	        -artifact_prefix=$(FUZZ_DIR)/crash-$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t \
	        >$(FUZZ_DIR)/$$t.log 2>&1; then \
	        echo "fuzz $$t: $$(grep -o 'Done [0-9]* runs in [0-9]* second(s)' $(FUZZ_DIR)/$$t.log), no fault"; \
	    else \
	        status=1; echo "fuzz $$t: FAULT, see $(FUZZ_DIR)/$$t.log"; \
	        grep -E 'runtime error|SUMMARY|^(whole program|EditLine|DecodeKey|ParseValue|FormatValue)|^[a-z][a-z0-9 ()-]*: ' \
	            $(FUZZ_DIR)/$$t.log | head -3; \
	    fi; \
	done; exit $$status

soak: fuzz-build
	@$(FUZZ_DIR)/tarvo_soak $(SOAK_KEYS)
