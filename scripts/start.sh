#!/usr/bin/env bash
# Sets everything up, builds the program and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zorvex3d -j"$(nproc)"
exec build/release/app/zorvex3d "$@"
