#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the project needs and a new machine may lack. Safe to run
# again: with everything present it installs nothing and says nothing.
#
#     scripts/setup.sh [start|test]
#
# start: what building and starting the program needs; test (the default): that, plus the test,
# benchmark, package-check and display tools of scripts/test.sh, matplotlib for zorvex3d-plot,
# the headless Chromium that opens its pages in the tests, and the single-node Slurm that runs
# the batch job files.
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
    slurm-wlm slurmctld slurmd slurm-client munge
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

# A machine that has just booted may still be updating by itself. DPkg::Lock::Timeout makes
# apt-get wait for dpkg's locks, but not for the lock of the package lists (apt-get update) or
# of the downloaded archives (apt-get install), which fail at once while another apt-get holds
# them: those are waited for here, up to ZORVEX_APT_WAIT seconds (600).
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300)
apt_locks=(/var/lib/apt/lists/lock /var/cache/apt/archives/lock /var/lib/dpkg/lock-frontend
    /var/lib/dpkg/lock)
wait_limit=${ZORVEX_APT_WAIT:-600}

# The first of apt's locks that a process holds, read from the kernel's table of file locks
# (fields "MAJOR:MINOR:INODE"); none: status 1.
held_apt_lock() {
    local lock inode
    for lock in "${apt_locks[@]}"; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        if awk -v inode="$inode" '{
                for (i = 1; i <= NF; i++)
                    if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/ && split($i, id, ":") == 3 && id[3] == inode)
                        found = 1
            } END { exit !found }' /proc/locks 2>/dev/null; then
            echo "$lock"
            return 0
        fi
    done
    return 1
}

# apt-get with these arguments, run again while another holds one of apt's locks.
run_apt() {
    local errors waited=0 lock
    errors=$(mktemp)
    while :; do
        if "${apt[@]}" "$@" 2>"$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return 0
        fi
        if ! lock=$(held_apt_lock) || [ "$waited" -ge "$wait_limit" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            [ -z "$lock" ] || echo "$me: $lock was still held after $wait_limit s" >&2
            return 1
        fi
        if [ $((waited % 30)) -eq 0 ]; then
            echo "$me: waiting for $lock, which another package manager holds" \
                "($waited of at most $wait_limit s; ZORVEX_APT_WAIT sets the limit)" >&2
        fi
        sleep 5
        waited=$((waited + 5))
    done
}

echo "$me: installing ${missing[*]}"
if ! run_apt update || ! run_apt install -y --no-install-recommends "${missing[@]}"; then
    echo "$me: apt-get could not install ${missing[*]} (see its messages above)" >&2
    exit 1
fi
check_cmake
