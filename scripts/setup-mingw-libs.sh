#!/usr/bin/env bash
# Builds zlib, libpng and libjpeg for the 64-bit Windows cross-build. Debian's
# JUCE leaves its bundled copies of them out, and Debian ships no MinGW builds,
# so they come from Debian's own source packages. They are fetched from the
# archives this machine already installs from: every binary source of its apt
# configuration (one-line .list files and deb822 .sources files alike) becomes
# a source-package source with the same archive URI, suites, components and
# keyring. That list is our own, kept in the cache and passed to apt-get each
# time: the system's lists stay as they are.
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
rm -rf "$prefix" "$cache/src" "$cache/apt/sources.list.d" "$cache/apt/lists"
mkdir -p "$cache/apt/sources.list.d" "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src"
: > "$log"
echo "Building zlib, libpng and libjpeg for Windows into $prefix (once)" >&2

step() { echo "-- $*" >> "$log"; }
run() { "$@" >> "$log" 2>&1 || { echo "Failed: $*  (log: $log)" >&2; tail -n 40 "$log" >&2; exit 1; }; }
missing() { echo "Cannot fetch the sources of zlib, libpng and libjpeg: $*" >&2; exit 1; }

# The machine's binary sources, as source-package sources. Each keeps its
# format: one-line entries go to a .list file, deb822 stanzas (whose keyring
# may be written inline) to a .sources file.
step "source lists from the machine's apt configuration"
eval "$(apt-config shell machine_list Dir::Etc::sourcelist/f machine_parts Dir::Etc::sourceparts/d)"
/usr/bin/python3 - "$cache/apt/sources.list.d/machine-src" "${machine_list:-}" "${machine_parts:-}" <<'EOF'
import glob, re, sys

out, sourceList, sourceParts = sys.argv[1:4]
oneLine, deb822 = [], []

def readOneLine (path):
    for line in open (path, encoding="utf-8", errors="replace"):
        m = re.match (r"\s*deb(?:\s+\[([^\]]*)\])?\s+(\S+)\s+(\S+)(.*)$", line.split ("#", 1)[0])
        if m:
            options = [o for o in (m.group (1) or "").split() if re.match (r"(signed-by|trusted)=", o)]
            oneLine.append ("deb-src %s%s %s%s" % ("[%s] " % " ".join (options) if options else "",
                                                    m.group (2), m.group (3), m.group (4).rstrip()))

def readDeb822 (path):
    text = "\n".join (l for l in open (path, encoding="utf-8", errors="replace").read().splitlines()
                      if not l.startswith ("#"))
    for stanza in re.split (r"\n[ \t]*\n", text):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line[:1] in (" ", "\t") and key is not None:
                fields[key] += "\n" + line
            elif ":" in line:
                key, value = line.split (":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get ("types", "").split() or fields.get ("enabled", "yes").lower() == "no":
            continue
        lines = ["Types: deb-src"]
        for name in ("URIs", "Suites", "Components", "Signed-By", "Trusted"):
            if fields.get (name.lower()):
                value = fields[name.lower()]
                lines.append ("%s:%s%s" % (name, "" if value.startswith ("\n") else " ", value))
        deb822.append ("\n".join (lines))

files = [sourceList] if sourceList else []
if sourceParts:
    files += sorted (glob.glob (sourceParts + "/*.list")) + sorted (glob.glob (sourceParts + "/*.sources"))
for path in files:
    try:
        (readDeb822 if path.endswith (".sources") else readOneLine) (path)
    except OSError:
        pass

if oneLine:
    open (out + ".list", "w").write ("\n".join (oneLine) + "\n")
if deb822:
    open (out + ".sources", "w").write ("\n\n".join (deb822) + "\n")
EOF
compgen -G "$cache/apt/sources.list.d/machine-src.*" > /dev/null \
    || missing "the machine's apt configuration (${machine_list:-} ${machine_parts:-}) has no binary (deb) source to take an archive from"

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

step "source package lists"
# An archive that serves no source packages fails here and is passed over;
# what counts is that some archive serves each of the three.
apt-get "${apt_opts[@]}" update >> "$log" 2>&1 || true
indexes=$(apt-get "${apt_opts[@]}" indextargets --format '$(FILENAME)' 'Created-By: Sources' 2> /dev/null)
found=0
for index in $indexes; do [ -e "$index" ] && found=1; done
[ "$found" -eq 1 ] || missing "none of the machine's apt archives serves source packages (no Sources index; log: $log)"
# Each package at the newest version that an archive delivers: an archive may
# list a version in its index and still not serve its files.
fetch() {   # fetch <source package>
    local package=$1 versions=() version i j
    mapfile -t versions < <(apt-cache "${apt_opts[@]}" showsrc --only-source "$package" 2> /dev/null | sed -n 's/^Version: //p' | sort -u)
    [ ${#versions[@]} -gt 0 ] || missing "the machine's apt archives serve no source package $package (log: $log)"
    for ((i = 1; i < ${#versions[@]}; i++)); do   # newest first, in Debian's version order
        for ((j = i; j > 0; j--)); do
            dpkg --compare-versions "${versions[j]}" gt "${versions[j - 1]}" || break
            version=${versions[j]}; versions[j]=${versions[j - 1]}; versions[j - 1]=$version
        done
    done
    for version in "${versions[@]}"; do
        step "source $package $version"
        if apt-get "${apt_opts[@]}" source --only-source "$package=$version" >> "$log" 2>&1; then
            [ "$version" = "${versions[0]}" ] || echo "$package: the archive did not deliver ${versions[0]}; using $version" >&2
            return 0
        fi
    done
    missing "the machine's apt archives deliver none of the listed versions of $package (${versions[*]}; log: $log)"
}
cd "$cache/src"
for package in zlib libpng1.6 libjpeg-turbo; do
    fetch "$package"
done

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
