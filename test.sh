#!/usr/bin/env bash
# Builds everything and runs the whole test suite (window tests on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 300 -j "$(nproc)"
