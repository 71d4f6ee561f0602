#!/usr/bin/env bash
# Builds zlib, libpng and libjpeg for the 64-bit Windows cross-build. Debian's
# JUCE leaves its bundled copies of them out, and Debian ships no MinGW builds,
# so they come from Debian's own source packages. The source list is our own,
# passed to apt-get each time: the system's lists stay as they are.
#
# The result is kept outside the build tree and reused:
#     ${XDG_CACHE_HOME:-~/.cache}/tavik-mingw/prefix/{include,lib}
# Prints the prefix on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

cache=${TAVIK_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavik-mingw}
prefix=$cache/prefix
# The stamp names this script's own checksum: a changed recipe builds anew.
stamp=$prefix/.complete-$(sha1sum "$0" | cut -c1-12)
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

host=x86_64-w64-mingw32
toolchain=$here/cmake/mingw-w64-x86_64.cmake
jobs=${TAVIK_JOBS:-4}
log=$cache/build.log
mkdir -p "$cache/apt/sources.list.d" "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src"
rm -rf "$prefix" "$cache/src"/*
: > "$log"

cat > "$cache/apt/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF

apt_opts=(
    -o "Dir::Etc::sourcelist=/dev/null"
    -o "Dir::Etc::sourceparts=$cache/apt/sources.list.d"
    -o "Dir::State::Lists=$cache/apt/lists"
    -o "Dir::Cache::archives=$cache/apt/archives"
    -o "Dir::Cache::srcpkgcache="
    -o "Dir::Cache::pkgcache="
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
)

step() { echo "-- $*" >> "$log"; }
run() { "$@" >> "$log" 2>&1 || { echo "Failed: $*  (log: $log)" >&2; tail -n 40 "$log" >&2; exit 1; }; }

echo "Building zlib, libpng and libjpeg for Windows into $prefix (once)" >&2
step "source lists"
run apt-get "${apt_opts[@]}" update
cd "$cache/src"
step "sources"
run apt-get "${apt_opts[@]}" source --only-source zlib libpng1.6 libjpeg-turbo

srcdir() { find "$cache/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }
zlib=$(srcdir zlib)
png=$(srcdir libpng1.6)
jpeg=$(srcdir libjpeg-turbo)

step "zlib"
# Its own sources only, compiled straight: no build system needed.
mkdir -p "$zlib/obj" "$prefix/lib" "$prefix/include"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    run $host-gcc-posix -O2 -c "$zlib/$c.c" -o "$zlib/obj/$c.o"
done
run $host-ar rcs "$prefix/lib/libz.a" "$zlib"/obj/*.o
install -m 644 "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

cmake_common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -Wno-dev)

step "libpng"
run cmake -S "$png" -B "$png/build" "${cmake_common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
run cmake --build "$png/build" -j "$jobs"
run cmake --install "$png/build"

step "libjpeg"
run cmake -S "$jpeg" -B "$jpeg/build" "${cmake_common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
run cmake --build "$jpeg/build" -j "$jobs"
run cmake --install "$jpeg/build"
# JUCE includes jpeglib.h with JPEG_INTERNALS defined, which pulls in the
# library's internal header.
install -m 644 "$jpeg/jpegint.h" "$prefix/include/"
# JUCE wants the library's `boolean` inside its own namespace, but after
# <windows.h> (rpcndr.h) the header skips its typedef. It is the same type.
sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1|' "$prefix/include/jconfig.h"

touch "$stamp"
echo "$prefix"
