#!/usr/bin/env bash
# Installs the Debian packages the project needs that a new machine may lack. Safe to run again.
set -euo pipefail

packages=(
    cmake g++ libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins qt6-translations-l10n
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri
    xvfb xauth fonts-dejavu-core
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
