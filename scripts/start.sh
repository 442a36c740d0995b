#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds the program and starts it. Arguments go to the program.
# ZORVEX_SKIP_SETUP=1 skips installing packages (see scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh start
# The packaging preset builds the programs alone: no test or benchmark libraries needed.
cmake --preset package >/dev/null
cmake --build --preset package --target zorvex3d -j"$(nproc)"
exec build/package/app/zorvex3d "$@"
