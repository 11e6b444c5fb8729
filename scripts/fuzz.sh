#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, preset fuzz, folder build-fuzz/) and runs each for a
# while: fuzz_config on configuration files, fuzz_bank on bank.json sources.
#
#   scripts/fuzz.sh [--seconds N] [TARGET...]
#
# N is the time per target in seconds (30 by default). A crash, a sanitizer report, a leak,
# a slow input or a broken promise of the reader fails the script; the input that caused
# it is kept in build-fuzz/findings/, and `build-fuzz/fuzz/TARGET FILE` replays it. The
# inputs found along the way are kept in build-fuzz/corpus/TARGET/ and seed the next run;
# the committed seeds are fuzz/corpus/config/ and fuzz/corpus/bank/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --seconds=*) seconds="${1#*=}"; shift ;;
        fuzz_config|fuzz_bank) targets+=("$1"); shift ;;
        *) echo "usage: $0 [--seconds N] [fuzz_config] [fuzz_bank]" >&2; exit 2 ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_config fuzz_bank)

# clang with libFuzzer's runtime and the symbolizer for readable stacks.
scripts/install-deps.sh clang-14 libclang-rt-14-dev llvm-14
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}"
export QT_QPA_PLATFORM=offscreen

mkdir -p build-fuzz/findings
status=0
for target in "${targets[@]}"; do
    case "$target" in
        fuzz_config) seeds=fuzz/corpus/config; options=() ;;
        fuzz_bank) seeds=fuzz/corpus/bank; options=(-dict=fuzz/bank.dict) ;;
    esac
    corpus="build-fuzz/corpus/$target"
    log="build-fuzz/findings/$target.log"
    mkdir -p "$corpus"
    echo "== $target: $seconds s"
    if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" "${options[@]}" \
        "$corpus" "$seeds" >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1
    else
        status=1
        echo "$target: a finding; the end of $log:" >&2
        tail -n 40 "$log" >&2
    fi
done
exit $status
