#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds both programs and starts the window program. Arguments go to it.
# The runner is left beside it, build/package/tools/zorvex3d-cli.
# ZORVEX_SKIP_SETUP=1 skips installing packages (see scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh start
# The packaging preset builds the programs alone: no test or benchmark libraries needed.
cmake --preset package >/dev/null
cmake --build --preset package --target zorvex3d zorvex3d-cli -j"$(nproc)"
echo "scripts/start.sh: built $PWD/build/package/app/zorvex3d and" \
    "$PWD/build/package/tools/zorvex3d-cli" >&2
exec build/package/app/zorvex3d "$@"
