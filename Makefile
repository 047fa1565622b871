# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build, run and test on Debian 12. Missing packages are installed with
# apt-get (through sudo when not root; without sudo, one line says what to run
# as root).
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 30
# Where `make install` puts the program (cmake's default prefix when empty).
PREFIX     ?=

# `make run` installs only what building and running the program needs;
# `make test` and the other developer targets add the rest.
# Qt Charts' CMake files need Qt6OpenGL, which qt6-charts-dev does not bring
# along on Debian 12: libqt6opengl6-dev is named.
RUN_PACKAGES  := cmake make g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev \
                 libxkbcommon-dev qt6-translations-l10n fonts-liberation2 fonts-dejavu-core \
                 libxcb1-dev
# The browser edition (`make web`): emscripten, whose optimiser needs node's
# acorn, and npm for the pinned packages of web/; its tests drive Debian's
# chromium through Debian's python3-selenium. gettext's msgfmt checks the
# catalogs of texts/ as the translators' tools read them.
WEB_PACKAGES  := emscripten node-acorn nodejs npm
TEST_PACKAGES := libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-apps imagemagick \
                 poppler-utils desktop-file-utils appstream clang libclang-rt-14-dev clang-format \
                 dpkg-dev file openbox x11-utils $(WEB_PACKAGES) chromium chromium-driver \
                 python3-selenium webkit2gtk-driver gettext
# What any target installs: a user without root or sudo gets all of it in one
# line to hand to root, so that no later target stops for another.
ALL_PACKAGES  := $(RUN_PACKAGES) $(TEST_PACKAGES)

# Progress lines of the build, not make's "Entering directory" lines.
MAKEFLAGS += --no-print-directory

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# npm with node's own certificates and the system's: a proxy certificate that
# the school's IT put into the system store (update-ca-certificates) is then
# trusted by npm too, as it is by apt and git. A NODE_EXTRA_CA_CERTS of the
# user's own wins.
SYSTEM_CA := /etc/ssl/certs/ca-certificates.crt
NPM_CI = $(if $(NODE_EXTRA_CA_CERTS),,$(if $(wildcard $(SYSTEM_CA)),NODE_EXTRA_CA_CERTS=$(SYSTEM_CA))) \
         npm ci --no-audit --no-fund --loglevel=error

.PHONY: all deps-run deps deps-web configure build web-npm-page web-npm run web test bench format test-sanitize fuzz package install clean

all: build

# Installs those of the packages named in the argument that are missing. npm
# counts as there when its command is: a node from elsewhere (NodeSource's)
# brings its own npm and conflicts with Debian's package.
missing_of = for p in $(1); do \
	    [ $$p = npm ] && command -v npm >/dev/null 2>&1 && continue; \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done
define install_missing
	@missing=$$($(call missing_of,$(1)) | tr '\n' ' ' | sed 's/ *$$//'); \
	if [ -n "$$missing" ]; then \
	  if [ -n "$(SUDO)" ] && ! command -v $(SUDO) >/dev/null 2>&1; then \
	    all=$$($(call missing_of,$(ALL_PACKAGES)) | tr '\n' ' ' | sed 's/ *$$//'); \
	    echo "Missing packages, and neither root nor sudo; as root run: apt-get update && apt-get install -y --no-install-recommends $$all"; \
	    exit 1; \
	  fi; \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps: deps-run
	$(call install_missing,$(TEST_PACKAGES))

deps-web: deps-run
	$(call install_missing,$(WEB_PACKAGES))

# A first `make run` configures without the tests, whose frameworks it has not
# installed; `make test` switches them on in the same build folder.
$(BUILD)/CMakeCache.txt: | deps-run
	cmake -S . -B $(BUILD) $(CMAKE_ARGS) -DBUILD_TESTING=OFF

configure: deps $(BUILD)/CMakeCache.txt
	@grep -q '^BUILD_TESTING:BOOL=ON$$' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) $(CMAKE_ARGS) -DBUILD_TESTING=ON

build: configure web-npm
	cmake --build $(BUILD) -j $(JOBS)

# The browser edition's npm packages, at the versions web/package-lock.json
# pins, into the build folder: `make web` installs the page's dependencies
# (esbuild), `make build` and `make test` the devDependencies too, for the
# tests (axe-core, ESLint). npm ci installs either set afresh, so each has a
# stamp of its own, and the whole set serves the page too.
WEB_NPM      := $(BUILD)/web-npm
WEB_NPM_SPEC := web/package.json web/package-lock.json
WEB_NPM_PAGE := $(WEB_NPM)/installed-for-page
WEB_NPM_ALL  := $(WEB_NPM)/installed-for-tests
web-npm-page: $(WEB_NPM_PAGE)
web-npm: $(WEB_NPM_ALL)
$(WEB_NPM_PAGE): $(WEB_NPM_SPEC) | deps-web
	@if [ $(WEB_NPM_ALL) -nt web/package.json ] && [ $(WEB_NPM_ALL) -nt web/package-lock.json ]; then \
	  touch $@; \
	else \
	  rm -f $(WEB_NPM_ALL) && mkdir -p $(WEB_NPM) && cp $(WEB_NPM_SPEC) $(WEB_NPM)/ && \
	  echo "npm ci --omit=dev in $(WEB_NPM)" && \
	  (cd $(WEB_NPM) && $(NPM_CI) --omit=dev) && touch $@; \
	fi
$(WEB_NPM_ALL): $(WEB_NPM_SPEC) | deps
	mkdir -p $(WEB_NPM)
	cp $(WEB_NPM_SPEC) $(WEB_NPM)/
	cd $(WEB_NPM) && $(NPM_CI)
	touch $@ $(WEB_NPM_PAGE)

run: deps-run $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target lumtaris
	$(BUILD)/mainwindow/lumtaris

# Lumtaris im Browser: one self-contained page, $(BUILD)/web/lumtaris.html.
# It needs the program's packages and the browser edition's, not the tests';
# cmake runs again so that an emcc installed since the last configure is found.
web: deps-web $(BUILD)/CMakeCache.txt web-npm-page
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target lumtaris-web
	@echo "Lumtaris im Browser: $(BUILD)/web/lumtaris.html"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A runtime folder of its own keeps Qt quiet about a missing XDG_RUNTIME_DIR.
# The browser edition's figures follow (web/tests/bench_page.py).
bench: build
	@runtime=$$(mktemp -d); \
	XDG_RUNTIME_DIR=$$runtime $(BUILD)/bench/lumtaris-bench --benchmark_min_time=0.2; \
	status=$$?; rm -rf "$$runtime"; \
	if [ -f $(BUILD)/web/lumtaris.html ]; then \
	  /usr/bin/python3 web/tests/bench_page.py $(BUILD) || status=1; \
	fi; exit $$status

# The whole suite under AddressSanitizer (leak check included; the only
# suppressions, in tests/sanitizer/lsan.supp, are for fontconfig's caches) and
# UndefinedBehaviorSanitizer, optimised so that it stays quick; tests labelled
# no-sanitize (a real X server) are left out.
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMTARIS_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE no-sanitize

# libFuzzer programs built by clang in their own folder, each run for FUZZ_SECONDS;
# inputs that crash are kept in fuzz/corpus/<target>/ and replayed by `make test`.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DLUMTARIS_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target lumtaris-fuzzers
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# A Debian package in $(BUILD)/ (see the README's section on installation).
package: build
	cd $(BUILD) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
