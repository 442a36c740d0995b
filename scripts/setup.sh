#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the project needs and a new machine may lack. Safe to run
# again: with everything present it installs nothing and says nothing.
#
#     scripts/setup.sh [start|test]
#
# start: what building and starting the program needs; test (the default): that, plus the test,
# benchmark, package-check and display tools of scripts/test.sh, matplotlib for zorvex3d-plot and
# the headless Chromium that opens its pages in the tests.
#
# Made for Debian 12 (bookworm), as root or through sudo. Elsewhere, install the packages listed
# by hand (CMake 3.25 or newer, g++ 12 or newer, Qt 6.4 or newer) and set ZORVEX_SKIP_SETUP=1,
# which skips installing and only checks the build tools.
set -euo pipefail

me=scripts/setup.sh
profile=${1:-test}

start_packages=(
    cmake make g++
    qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core libx11-dev libxtst-dev
    dpkg-dev lintian help2man man-db file binutils desktop-file-utils appstream libxml2-utils
    shared-mime-info
    clang-14 libclang-rt-14-dev
    python3-matplotlib chromium
)
case "$profile" in
    start) packages=("${start_packages[@]}") ;;
    test) packages=("${start_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "$me: unknown profile '$profile' (start or test)" >&2
        exit 2
        ;;
esac

# CMake is checked in every case: the presets need 3.25.
check_cmake() {
    if ! command -v cmake >/dev/null; then
        echo "$me: cmake not found; install CMake 3.25 or newer" >&2
        exit 1
    fi
    local version
    version=$(cmake --version | sed -n '1s/^cmake version \([0-9.]*\).*/\1/p')
    if [ "$(printf '%s\n' 3.25 "$version" | sort -V | head -n1)" != 3.25 ]; then
        echo "$me: CMake $version is too old; the project needs CMake 3.25 or newer" >&2
        exit 1
    fi
}

if [ "${ZORVEX_SKIP_SETUP:-}" = 1 ]; then
    check_cmake
    exit 0
fi

release="this system"
if [ -r /etc/os-release ]; then
    release=$(. /etc/os-release && echo "${PRETTY_NAME:-${ID:-unknown}}")
    if [ "$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")" != debian:12 ]; then
        echo "$me: made for Debian 12 (bookworm); this is $release, so package names may differ" >&2
    fi
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "$me: $release has no apt-get; install these packages or their equivalents by hand," \
        "then run again with ZORVEX_SKIP_SETUP=1: ${packages[*]}" >&2
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    check_cmake
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "$me: missing packages: ${missing[*]}. Run this script as root, or install sudo," \
            "or install them by hand and set ZORVEX_SKIP_SETUP=1" >&2
        exit 1
    fi
    sudo=(sudo)
fi

# A machine that has just booted may still be updating: wait for the package manager's lock.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)
echo "$me: installing ${missing[*]}"
if ! "${apt[@]}" update || ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
    echo "$me: apt-get could not install ${missing[*]} (see its messages above)" >&2
    exit 1
fi
check_cmake
