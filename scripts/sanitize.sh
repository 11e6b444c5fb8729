#!/usr/bin/env bash
# Builds the program, the set-up tool and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc, preset asan, folder build-asan/) and runs the whole
# suite. Any report fails its test: undefined behaviour is not recovered from, a memory
# error or a leak at exit ends the program. Arguments go to ctest (e.g. -R tst_bank).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The sanitizer options live in the test preset, so `ctest --preset asan` by hand runs
# the same way.
ctest --preset asan -j "$jobs" "$@"
