#!/usr/bin/env bash
# Builds the program and starts it on the shipped test. The program reads its files from the
# folder TEST at the root of the file system that holds the current directory; the demo
# configuration is put there when that folder has no configuration yet.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh

root=$(df --output=target . | tail -n 1)
test_dir="${root%/}/TEST"
if [ ! -d "${test_dir}" ]; then
    mkdir -p "${test_dir}" 2>/dev/null \
        || { sudo mkdir -p "${test_dir}" && sudo chown "$(id -u):$(id -g)" "${test_dir}"; }
fi
if [ ! -f "${test_dir}/KT_VELO7.CFG" ]; then
    cp build/demo/KT_VELO7.CFG "${test_dir}/KT_VELO7.CFG"
    echo "The demo configuration is in ${test_dir}/KT_VELO7.CFG"
fi
exec build/app/dlt
