#!/bin/bash
# SPDX-License-Identifier: MIT
# The shards of a soup search as a Slurm job array: task I runs shard I of ZORVEX_SHARDS and writes
# the part $ZORVEX_PARTS/part-I.csv. Submitted with its merge by slurm-submit.sh; on its own:
#
#     sbatch --array=0-99 slurm-shards.sbatch
#
# As it stands: a search of 10^8 soups in 100 shards of 10^6 soups, one core each. A shard takes
# about 4.5 minutes on one core (some 3700 soups a second); --time leaves room for slower nodes.
# Variables of the submitting shell (sbatch passes them on) change it:
#   ZORVEX_SHARDS  the number of shards N (100); the --array range must be 0 to N-1
#   ZORVEX_JOB     the command and its options, without --shard and the output (the search below;
#                  a sweep works the same way)
#   ZORVEX_PARTS   the folder of the parts (parts), on a file system every node sees
#   ZORVEX_CLI     the runner (zorvex3d-cli on PATH)
#
# The index comes from SLURM_ARRAY_TASK_ID (--shard auto/N), the count never does: a task
# submitted again alone (--array=5) is still shard 5 of N.
#SBATCH --job-name=zorvex-shards
#SBATCH --array=0-99
#SBATCH --cpus-per-task=1
#SBATCH --time=00:30:00
#SBATCH --output=zorvex-shard-%a.log
set -euo pipefail
shards=${ZORVEX_SHARDS:-100}
parts=${ZORVEX_PARTS:-parts}
cli=${ZORVEX_CLI:-zorvex3d-cli}
read -r -a job <<<"${ZORVEX_JOB:-search --rule B5/S4-5 --soups 1..100000000 --steps 2000}"
mkdir -p "$parts"
# A part is written whole or not at all: a task that fails or is cancelled leaves no part behind.
exec "$cli" "${job[@]}" --jobs "${SLURM_CPUS_PER_TASK:-1}" --shard "auto/$shards" \
    "$parts/part-$SLURM_ARRAY_TASK_ID.csv"
