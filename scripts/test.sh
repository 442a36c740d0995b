#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds and runs every test: the whole suite under one Xvfb, then again
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then the Debian package, then the
# fuzz targets on their seeds and a short run of new inputs.
# ZORVEX_SKIP_SETUP=1 skips installing packages (see scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j"$jobs"
# One display for the whole run: per-test servers race for display numbers.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset dev -j"$jobs"

cmake --preset asan
cmake --build --preset asan -j"$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset asan -j"$jobs"

# The package, built once optimised, and the programs as it installs them.
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/test-package.sh

scripts/fuzz.sh
