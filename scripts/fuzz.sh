#!/usr/bin/env bash
# Runs one of the fuzzers in fuzz/. It starts from the committed corpus in fuzz/corpus/NAME and the
# cases in fuzz/cases/NAME; what it adds, its findings and the logs of `-jobs` are kept in
# build/fuzz/runs/NAME.
# `-merge=1 fuzz/corpus/NAME build/fuzz/runs/NAME/corpus` folds a run's corpus into the committed one.
#
# Usage: scripts/fuzz.sh NAME [seconds] [libFuzzer options]
source "$(dirname "$0")/common.sh"

name=${1:?"name a fuzzer: $(ls fuzz/cases | xargs)"}
# Absolute: the imports fuzzer reads its files in a folder of its own, and a finding is written
# while it is there.
run=$project_root/build/fuzz/runs/$name
build_preset fuzz "fuzz_$name"
inputs=("$run/corpus" "$project_root/fuzz/corpus/$name" "$project_root/fuzz/cases/$name")
mkdir -p "${inputs[@]:0:2}"
cd "$run"
"$project_root/build/fuzz/fuzz/fuzz_$name" -max_total_time="${2:-600}" -timeout=25 -malloc_limit_mb=512 \
    -artifact_prefix="$run/" "${@:3}" "${inputs[@]}"
