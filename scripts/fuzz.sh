#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang 14, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# them against their seed corpora in tests/fuzz/.
#
#   scripts/fuzz.sh               replay the seeds, then a short fixed number of new inputs each
#                                 (what the test command runs)
#   scripts/fuzz.sh SECONDS [JOBS]
#                                 run each fuzzer for SECONDS on JOBS processes (every core by
#                                 default); the corpus grows in build/fuzz/corpus/
#
# A finding stops the run with the fuzzer's report and leaves the input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
mkdir -p build/fuzz/findings

# Inputs for the short run: each fuzzer does about a thousand to two thousand a second per core.
declare -A short_runs=([colonyreader]=10000 [step]=4000)

for name in colonyreader step; do
    fuzzer=build/fuzz/tests/fuzz/fuzz_$name
    seeds=tests/fuzz/$name
    common=(-artifact_prefix=build/fuzz/findings/"$name"- -print_final_stats=1)
    if [ $# -eq 0 ]; then
        # A scratch corpus first, so that new inputs never land among the committed seeds.
        scratch=$(mktemp -d)
        "$fuzzer" "${common[@]}" -seed=1 -runs="${short_runs[$name]}" "$scratch" "$seeds"
        rm -rf "$scratch"
    else
        corpus=build/fuzz/corpus/$name
        mkdir -p "$corpus"
        "$fuzzer" "${common[@]}" -fork="${2:-$(nproc)}" -max_total_time="$1" "$corpus" "$seeds"
    fi
done
