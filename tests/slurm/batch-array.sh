#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A single-node Slurm cluster in a temporary folder runs the job files of docs/batch/: a small run
# (the job below) in four shards as a job array and its dependent merge, whose output must be that
# of the unsharded run byte for byte; then an array with one task cancelled, whose merge must
# refuse and name the shard, that shard submitted again alone, and the merge succeeding. The daemons (munged,
# slurmctld, slurmd) are this script's children, stopped by their process ids however it ends;
# they run as the user who runs the script, root or not.
#
#     tests/slurm/batch-array.sh ZORVEX3D-CLI
#
# Needs Debian's slurm-wlm, slurmctld, slurmd, slurm-client and munge (scripts/setup.sh test).
set -euo pipefail
me=tests/slurm/batch-array.sh
fail() {
    echo "$me: $*" >&2
    exit 1
}
[ $# -eq 1 ] || fail "usage: $me ZORVEX3D-CLI"
cli=$(realpath "$1")
[ -x "$cli" ] || fail "$1 is not an executable runner"
batch=$(cd "$(dirname "$0")/../../docs/batch" && pwd)

missing=()
for program in munged slurmctld slurmd sbatch squeue scontrol scancel; do
    command -v "$program" >/dev/null || missing+=("$program")
done
[ ${#missing[@]} -eq 0 ] || fail "${missing[*]} not found: install the Debian packages slurm-wlm" \
    "slurmctld slurmd slurm-client munge (scripts/setup.sh test does)"

# The small search every shard runs a quarter of, and the unsharded search it must match.
job="search --rule B5/S4-5 --soups 1..12 --steps 40"
shards=4

user=$(id -un)
work=$(mktemp -d /tmp/zorvex-slurm.XXXXXX)
pids=()
stop() {
    local status=$?
    # Jobs first, while the controller runs: a job's step runs outside the daemons' processes.
    if [ ${#pids[@]} -eq 3 ]; then
        scancel --quiet --user="$user" 2>/dev/null || true
        for _ in $(seq 50); do
            [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
            sleep 0.1
        done
    fi
    # slurmd, slurmctld, munged: the reverse of their start.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    if [ $status -ne 0 ] && [ -d "$work" ]; then
        for log in "$work"/*.log "$work"/run/*.log; do
            [ -f "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
        done
    fi
    rm -rf "$work"
    exit $status
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

# Ports of their own, so that the cluster meets no other on this machine.
port=$((20000 + RANDOM % 20000))
mkdir -p "$work/state" "$work/spool" "$work/run"
chmod 700 "$work"
head -c 1024 /dev/urandom >"$work/munge.key"
chmod 400 "$work/munge.key"
munged --foreground --force --key-file="$work/munge.key" --socket="$work/munge.socket" \
    --pid-file="$work/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munged.seed" \
    2>>"$work/munged.log" &
pids+=($!)

host=$(hostname -s)
cat >"$work/slurm.conf" <<CONF
ClusterName=zorvextest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$work/munge.socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
SchedulerParameters=batch_sched_delay=0
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
SlurmdTimeout=30
InactiveLimit=0
MinJobAge=300
NodeName=zorvex NodeAddr=127.0.0.1 NodeHostname=$host CPUs=2 State=UNKNOWN
PartitionName=test Nodes=zorvex Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf

# munged answers once its socket is there.
for _ in $(seq 100); do
    [ -S "$work/munge.socket" ] && break
    sleep 0.1
done
[ -S "$work/munge.socket" ] || fail "munged did not start"
slurmctld -D -c -f "$SLURM_CONF" 2>>"$work/slurmctld.log" &
pids+=($!)
slurmd -D -N zorvex -f "$SLURM_CONF" 2>>"$work/slurmd.log" &
pids+=($!)
for _ in $(seq 200); do
    state=$(sinfo -h -n zorvex -o %T 2>/dev/null || true)
    [ "$state" = idle ] && break
    sleep 0.1
done
[ "$state" = idle ] || fail "the node did not come up (state '$state')"

# Waits until none of the jobs is pending or running, for at most a minute.
wait_for() {
    for _ in $(seq 600); do
        [ -z "$(squeue -h -j "$1" -o %i 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    squeue >&2 || true
    fail "jobs $1 did not end within a minute"
}
# The states of a job, or of every task of an array, one a line.
states() {
    scontrol -o show job "$1" | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' | sort | uniq
}

export ZORVEX_CLI=$cli ZORVEX_JOB=$job ZORVEX_SHARDS=$shards
cd "$work/run"
# shellcheck disable=SC2086 # the job is words
"$cli" $job whole.csv 2>/dev/null

# 1. The array and its merge as slurm-submit.sh submits them.
read -r array merge < <(ZORVEX_PARTS=parts ZORVEX_OUTPUT=census.csv "$batch/slurm-submit.sh")
wait_for "$array,$merge"
[ "$(states "$array")" = COMPLETED ] || fail "array $array ended $(states "$array")"
[ "$(states "$merge")" = COMPLETED ] || fail "merge $merge ended $(states "$merge")"
cmp census.csv whole.csv || fail "the merged output differs from that of the unsharded run"
grep -q '^# part: .* shard=2/4 ' parts/part-2.csv || fail "part 2 has no record of shard 2/4"

# 2. Task 2 fails (held, then cancelled before it starts): the merge never runs, and run on its own
# refuses, naming the shard and the array list to run again.
export ZORVEX_PARTS=again ZORVEX_OUTPUT=census2.csv
array=$(sbatch --parsable --hold --array=0-3 "$batch/slurm-shards.sbatch")
merge=$(sbatch --parsable --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    "$batch/slurm-merge.sbatch")
scancel "${array}_2"
scontrol release "$array"
wait_for "$array,$merge"
[ "$(states "$merge")" = CANCELLED ] || fail "merge $merge ended $(states "$merge")"
refused=$(sbatch --parsable "$batch/slurm-merge.sbatch")
wait_for "$refused"
[ "$(states "$refused")" = FAILED ] || fail "the merge of three parts ended $(states "$refused")"
grep -q "shard 2/4 is missing" zorvex-merge.log || fail "the refusal names no shard 2/4"
grep -q -- "--array=2)" zorvex-merge.log || fail "the refusal gives no --array=2"
[ ! -e census2.csv ] || fail "the refused merge wrote census2.csv"

# 3. Task 2 alone, then the merge after it.
again=$(sbatch --parsable --array=2 "$batch/slurm-shards.sbatch")
merge=$(sbatch --parsable --dependency="afterok:$again" "$batch/slurm-merge.sbatch")
wait_for "$again,$merge"
[ "$(states "$merge")" = COMPLETED ] || fail "merge $merge after the rerun ended $(states "$merge")"
cmp census2.csv whole.csv || fail "the output merged after the rerun differs from the unsharded run"
echo "$me: arrays, merges and the rerun of a failed task give the output of the unsharded run"
