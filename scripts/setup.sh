#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing
# TAVIK-Pim. Does nothing when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    clang-14 libclang-rt-14-dev         # sanitizer builds and the fuzzer
    juce-modules-source                 # JUCE 7.0.5, pulls in its -dev dependencies
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth libx11-dev               # the standalone program's window in CI, and the test tool that closes it
    fonts-dejavu-core                   # the panel's texts, also when drawn without a display
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
                                        # the Windows cross-build
    dpkg-dev                            # unpacks the sources of zlib, libpng and libjpeg for it
    wine wine64                         # the Windows files tried in CI
    icoutils python3                    # reading their resources (wrestool)
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
