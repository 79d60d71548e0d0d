#!/bin/bash
# Builds the C and C++ libraries of the web build with emscripten into PREFIX, from Debian's
# source tarballs (sources.txt). Each library is built once: a stamp in PREFIX marks it done.
#   build-deps.sh PREFIX DOWNLOADS
set -euo pipefail
prefix=$(realpath -m "$1")
downloads=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emscripten finds Debian's node modules (acorn) only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$prefix" "$downloads" "$prefix/src"

# Unpacks a checked tarball into $prefix/src and prints the folder it made.
unpack() {
    local name=$1 line path sum file
    line=$(grep -E "^$name[[:space:]]" "$here/sources.txt")
    path=$(awk '{print $2}' <<<"$line")
    sum=$(awk '{print $3}' <<<"$line")
    file="$downloads/$(basename "$path")"
    if [ ! -f "$file" ] || ! sha256sum --status -c <<<"$sum  $file"; then
        curl -sSfL --retry 3 -o "$file.part" "$mirror/pool/main/$path"
        mv "$file.part" "$file"
    fi
    if ! sha256sum --status -c <<<"$sum  $file"; then
        echo "build-deps: $file does not have the SHA-256 sources.txt lists; not using it" >&2
        rm -f "$file"
        exit 1
    fi
    local top
    top=$(tar tf "$file" | head -1 | cut -d/ -f1)
    rm -rf "$prefix/src/$top"
    tar xf "$file" -C "$prefix/src"
    echo "$prefix/src/$top"
}

cmake_build() {
    local source=$1 build=$2
    shift 2
    emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$build.log" 2>&1 ||
        { tail -30 "$build.log"; exit 1; }
    cmake --build "$build" -j "$jobs" --target install >>"$build.log" 2>&1 || { tail -30 "$build.log"; exit 1; }
}

done_already() { [ -f "$prefix/.built-$1" ]; }
mark_done() { touch "$prefix/.built-$1"; }

build_sdl2() {
    local src; src=$(unpack sdl2)
    cmake_build "$src" "$prefix/build/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_freetype() {
    local src; src=$(unpack freetype)
    cmake_build "$src" "$prefix/build/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
    local src; src=$(unpack sdl2_ttf)
    cmake_build "$src" "$prefix/build/sdl2_ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# The game synthesises its sounds: WAV is the only format the mixer needs.
build_sdl2_mixer() {
    local src; src=$(unpack sdl2_mixer)
    cmake_build "$src" "$prefix/build/sdl2_mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# The source tree makes its one-file form with the host's compiler and tclsh.
build_sqlite3() {
    local src build; src=$(unpack sqlite3)
    build="$prefix/build/sqlite3"
    rm -rf "$build" && mkdir -p "$build"
    (cd "$build" && "$src/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
        { tail -30 "$build"/*.log; exit 1; }
    emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0
    mkdir -p "$prefix/lib" "$prefix/include"
    rm -f "$prefix/lib/libsqlite3.a"
    emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$build/sqlite3.h" "$prefix/include/"
}

# Debian's tarball leaves out RE2's generated Unicode tables; they are made again from
# Debian's own Unicode data (package unicode-data), as Debian's build does.
build_re2() {
    local src; src=$(unpack re2)
    sed -i 's|^_UNICODE_DIR = .*|_UNICODE_DIR = "/usr/share/unicode"|' "$src/re2/unicode.py"
    (cd "$src/re2" && python3 make_unicode_casefold.py >unicode_casefold.cc && python3 make_unicode_groups.py >unicode_groups.cc &&
        perl make_perl_groups.pl >perl_groups.cc)
    cmake_build "$src" "$prefix/build/re2" -DRE2_BUILD_TESTING=OFF
}

# Header-only libraries come from the Debian packages the desktop build uses; only their
# folders are put on the include path, so the browser's C library is never shadowed.
link_headers() {
    mkdir -p "$prefix/include"
    for folder in nlohmann spdlog fmt CLI; do
        ln -sfn "/usr/include/$folder" "$prefix/include/$folder"
    done
}

mkdir -p "$prefix/build"
for library in sdl2 freetype sdl2_ttf sdl2_mixer sqlite3 re2; do
    if ! done_already "$library"; then
        echo "web: building $library"
        "build_$library"
        mark_done "$library"
    fi
done
link_headers
