#!/bin/bash
# SPDX-License-Identifier: MIT
# Merges the parts of slurm-shards.sbatch into $ZORVEX_OUTPUT (census.csv): the very file the
# unsharded run writes. It checks that the parts are the shards 0 to N-1 of one run, each once
# and whole; otherwise it writes nothing, fails, and its log names the missing or foreign parts
# and the --array list to run again. Same variables as slurm-shards.sbatch, and ZORVEX_OUTPUT.
#SBATCH --job-name=zorvex-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=zorvex-merge.log
set -euo pipefail
parts=${ZORVEX_PARTS:-parts}
cli=${ZORVEX_CLI:-zorvex3d-cli}
exec "$cli" merge "${ZORVEX_OUTPUT:-census.csv}" "$parts"/part-*.csv
