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
# the same way. Among them, intercept_tls_get_addr=0: with Debian 12's glibc, LeakSanitizer's
# record of the thread-local blocks that dlopen'ed modules (Qt's plugins) get through
# __tls_get_addr holds a range that is no memory, and the leak check at exit crashes in it
# ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error") depending on
# what the test did before. Off, those blocks are not searched for pointers, which can only
# report more leaks, never hide one.
ctest --preset asan -j "$jobs" "$@"
