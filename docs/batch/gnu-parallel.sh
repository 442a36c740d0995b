#!/bin/sh
# SPDX-License-Identifier: MIT
# The shards of a soup search run by GNU parallel, on this machine or, with --sshloginfile, on
# several that share this folder: shard {} of 100 for each {} of 'seq 0 99', one core each. A
# search of 10^8 soups in 100 shards of 10^6 soups; a shard takes about 4.5 minutes on one core.
# The index is passed as {} (counting from 0); parallel's {#} counts from 1 and is no shard.
#
# --joblog with --resume-failed runs again, when the line is run again, exactly the shards that
# failed or never ran; then the merge checks that every shard is there, once and whole.
set -eu
mkdir -p parts
seq 0 99 | parallel --jobs "$(nproc)" --joblog parts/joblog --resume-failed \
    zorvex3d-cli search --rule B5/S4-5 --soups 1..100000000 --steps 2000 --jobs 1 \
    --shard {}/100 parts/part-{}.csv
zorvex3d-cli merge census.csv parts/part-*.csv
