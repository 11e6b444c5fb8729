#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: the build's own tools (the bank check, the
# demo configuration), the tests (ctest runs each through this script) and the programs.
#   scripts/wine-run.sh [--dlls DIR:DIR...] PROGRAM.exe [ARGUMENTS...]
# --dlls names the folders of the DLLs the program needs (Qt's, the compiler's). The Wine
# prefix is WINEPREFIX, or one of the build's own in the build cache, made on first use.
set -euo pipefail

dlls=""
if [ "${1:-}" = --dlls ]; then
    dlls=$2
    shift 2
fi

export WINEPREFIX=${WINEPREFIX:-${DLT_BUILD_CACHE:-/var/cache/dlt-build}/wine-build}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers on a prefix's first start.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

# Wine passes no QT_ variable to the program, but gives WINEQT_X to it as QT_X. QtTest writes
# to the debugger's channel, which nobody reads here, unless its output is forced to stderr.
export QT_FORCE_STDERR_LOGGING=1
for name in $(compgen -e); do
    case $name in
        QT_*) export "WINE$name=${!name}" ;;
    esac
done

if [ -n "$dlls" ]; then
    path=""
    IFS=: read -r -a folders <<< "$dlls"
    for folder in "${folders[@]}"; do
        path+="${path:+;}Z:${folder//\//\\}"
    done
    export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
fi

# The first start makes the prefix; starts at the same time wait for it.
if [ ! -e "$WINEPREFIX/.dlt-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -e "$WINEPREFIX/.dlt-ready" ]; then
            wineboot --init > /dev/null 2>&1 || true
            wineserver --wait || true
            touch "$WINEPREFIX/.dlt-ready"
        fi
    ) 9> "$WINEPREFIX.lock"
fi

exec wine "$@"
