#!/bin/bash
# SPDX-License-Identifier: MIT
# Submits the shards as a job array and the merge as a job that starts once every task has
# succeeded; prints the two job ids. Run it from the folder the parts and the census go to:
#
#     ZORVEX_SHARDS=100 /usr/share/doc/zorvex3d/batch/slurm-submit.sh
#
# When a task fails (or is cancelled, or its node goes down) the merge never starts: afterok
# cannot be met, and --kill-on-invalid-dep cancels it. Then:
#   1. zorvex3d-cli merge census.csv parts/part-*.csv
#      refuses, names the missing parts and prints the list to run again, "--array=5,17";
#   2. sbatch --array=5,17 slurm-shards.sbatch          (the same variables set as before)
#   3. sbatch --dependency=afterok:<its job id> slurm-merge.sbatch
# The tasks that succeeded are not run again: their parts stay as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shards=${ZORVEX_SHARDS:-100}
export ZORVEX_SHARDS=$shards
array=$(sbatch --parsable --array="0-$((shards - 1))" "$here/slurm-shards.sbatch")
merge=$(sbatch --parsable --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    "$here/slurm-merge.sbatch")
echo "$array $merge"
