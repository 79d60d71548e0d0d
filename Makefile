# The two set-up commands of the README: `make play` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# ccache, where a developer has it, makes rebuilds across checkouts cheap; CI builds without it.
CCACHE := $(shell command -v ccache 2>/dev/null)

# Debian 12 packages the build, the tests and the game need.
PACKAGES := cmake g++ make pkg-config git \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev \
	nlohmann-json3-dev libsqlite3-dev libre2-dev libspdlog-dev libfmt-dev \
	libcurl4-openssl-dev libnotify-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev \
	fonts-quicksand fonts-dejavu-core python3 desktop-file-utils dpkg-dev file \
	libcpp-httplib-dev libssl-dev libhiredis-dev redis-server libicu-dev \
	emscripten unicode-data curl tcl chromium

.PHONY: play game test test-asan build configure deps bench clean install uninstall deb text-table web serve-web test-web bench-web

# Only the game and its packaged files: a newcomer's first window does not wait for the tests.
play: game
	$(BUILD_DIR)/src/blocks

game: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target blocks

# The web build comes first, so that the browser tests play it too (the set-up installs
# emscripten and chromium like every other dependency).
test: build web node_modules/.package-lock.json
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole suite under the address and undefined-behaviour sanitizers, in a build folder of
# its own; any report fails the test that caused it (tests/lsan.supp lists what libraries keep
# to the end on purpose).
ASAN_DIR ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
		-DCMAKE_C_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" \
		$(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Like any Linux program: `make install PREFIX=/opt/blocks`, `DESTDIR` for staging.
PREFIX ?= /usr/local
install: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target blocks blocks_icons
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip
	cp $(BUILD_DIR)/install_manifest.txt $(BUILD_DIR)/installed_files.txt

# Removes what the last `make install` put down, as it listed it (a copy of CMake's manifest,
# which packaging overwrites).
uninstall:
	@test -f $(BUILD_DIR)/installed_files.txt || { echo "nothing installed from $(BUILD_DIR)"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD_DIR)/installed_files.txt
	-find "$(DESTDIR)$(PREFIX)/share/blocks" -depth -type d -empty -delete 2>/dev/null
	rm -f $(BUILD_DIR)/installed_files.txt

# build/blocks_VERSION_ARCH.deb, installable with `apt install ./build/blocks_*.deb`.
deb: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target blocks blocks_icons
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	$(BUILD_DIR)/bench/blocks_bench

# Rewrites the web build's Unicode table from the installed ICU (a test says when it is stale).
text-table: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target blocks-text-table
	$(BUILD_DIR)/src/platform/text/tool/blocks-text-table src/platform/text/UnicodeTable.cpp

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)) \
		-DBLOCKS_WEB_SITE=$(CURDIR)/$(WEB_DIR)/site

# Installs what is missing when run as root; otherwise prints the one line that would.
deps:
	@missing=""; for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = "0" ]; then \
			echo "installing:$$missing"; \
			apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
		else \
			echo "missing packages; run: sudo apt-get install -y$$missing"; exit 1; \
		fi; \
	fi

# The game for phones' browsers: build-web/site is the whole site (page, game, offline copy).
WEB_DIR ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten finds Debian's node modules only through NODE_PATH when the first `node`
# on the path is not Debian's own.
export NODE_PATH ?= /usr/share/nodejs
web: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target blocks_icon_export
	$(BUILD_DIR)/src/install/blocks_icon_export --web $(WEB_DIR)/icons
	cmake/web/build-deps.sh $(WEB_DIR)/deps $(WEB_DIR)/downloads
	emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DBLOCKS_WEB_DEPS=$(CURDIR)/$(WEB_DIR)/deps \
		-DBLOCKS_WEB_ICONS=$(CURDIR)/$(WEB_DIR)/icons >/dev/null
	cmake --build $(WEB_DIR) -j $(JOBS)

# playwright-core, which drives chromium in the browser tests and the web benchmark.
node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund

# Only the browser tests, on a fresh web build.
test-web: web node_modules/.package-lock.json
	cmake --build $(BUILD_DIR) -j $(JOBS) --target blocks-scores
	ctest --test-dir $(BUILD_DIR) --output-on-failure -L web

# Load time, frame time during a drag and the first visit's download, in headless chromium.
bench-web: web node_modules/.package-lock.json
	node bench/web/bench.js $(WEB_DIR)/site

serve-web:
	@test -f $(WEB_DIR)/site/index.html || { echo "no web build in $(WEB_DIR); run make web first"; exit 1; }
	python3 tools/web/serve.py $(WEB_DIR)/site $(WEB_PORT)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(WEB_DIR)
