#!/bin/sh
# Builds the libFuzzer targets (fuzz/) with clang and runs each one for a
# bounded time; fails when a target finds a crash, a sanitizer report, a
# leak or a hang. Inputs that only run out of memory are counted, not failed.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target: default $ZARN_FUZZ_SECONDS, else 20. TARGETs among
# datafile page skins package image codepage; default all. Each target's
# corpus grows in build/fuzz/corpus/<target> from the seeds in tests/data,
# fuzz/seeds/<target> and fuzz/regressions/<target>; what it finds is saved in
# build/fuzz/findings/<target>, its output in build/fuzz/logs/<target>.log.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-${ZARN_FUZZ_SECONDS:-20}}
[ $# -gt 0 ] && shift
targets=${*:-datafile page skins package image codepage}

# The folders of tests/data that seed each target.
seeds() {
    case $1 in
    datafile) echo tests/data/datafiles tests/data/pages ;;
    page | codepage) echo tests/data/pages ;;
    skins) echo tests/data/datafiles/templates/skin ;;
    image) echo tests/data/window ;;
    esac
}

# How many inputs of a kind (crash, leak, timeout, oom) a folder holds.
count() {
    set -- "$1/$2"-*
    if [ -e "$1" ]; then echo $#; else echo 0; fi
}

# Absolute paths: a target may change its working directory.
build=$PWD/build/fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
programs=""
for target in $targets; do programs="$programs fuzz_$target"; done
# shellcheck disable=SC2086
cmake --build "$build" -j 4 --target $programs

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=""
for target in $targets; do
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    log=$build/logs/$target.log
    rm -rf "$findings"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    dirs="$corpus"
    for dir in $(seeds "$target") fuzz/seeds/$target fuzz/regressions/$target; do
        [ -d "$dir" ] && dirs="$dirs $PWD/$dir"
    done
    dict=""
    case $target in datafile|page|skins) dict="-dict=$PWD/fuzz/xml.dict" ;; esac
    echo "fuzz: $target for ${seconds}s"
    # Jobs run in child processes, so that an input that runs out of memory
    # ends only its job; crashes, leaks and hangs end the run.
    status=0
    # shellcheck disable=SC2086
    "$build/fuzz_$target" -fork=1 -ignore_ooms=1 -ignore_timeouts=0 -ignore_crashes=0 \
        -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_total_time="$seconds" \
        -artifact_prefix="$findings/" $dict $dirs >"$log" 2>&1 || status=$?
    found=$(($(count "$findings" crash) + $(count "$findings" leak) + $(count "$findings" timeout)))
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        tail -n 60 "$log"
        echo "fuzz: $target FAILED; inputs in $findings, output in $log"
        failed="$failed $target"
    fi
    ooms=$(count "$findings" oom)
    [ "$ooms" -eq 0 ] || echo "fuzz: $target: $ooms input(s) ran out of memory (in $findings)"
done

[ -z "$failed" ] || { echo "fuzz: failed:$failed"; exit 1; }
echo "fuzz: every target ran ${seconds}s without a finding"
