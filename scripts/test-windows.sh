#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and tests them under Wine, as Windows
# programs:
#  - the suite's tests that need neither an X server nor POSIX accounts, on the offscreen
#    platform (ctest runs each through scripts/wine-run.sh);
#  - the kinds of drive, through Wine's drive configuration: folders mapped as a floppy, a
#    CD-ROM, a network drive and a RAM disk beside the fixed C: and Z:;
#  - a whole student run through the real Windows platform plugin, under Xvfb;
#  - the installer, installed silently into a throw-away Wine prefix and uninstalled.
# Everything runs in Wine prefixes of its own; nothing of the user's ~/.wine is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${DLT_WINDOWS_BUILD:-$root/build-windows}
cache=${DLT_BUILD_CACHE:-/var/cache/dlt-build}

start=$SECONDS
scripts/build-windows.sh "$@"
echo "Windows build: $((SECONDS - start)) s"
qt_prefix=$(cat "$out/qt-prefix")
dll_dirs=$qt_prefix/bin:/usr/lib/gcc/x86_64-w64-mingw32/12-posix:/usr/x86_64-w64-mingw32/lib

fail() { echo "test-windows.sh: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/dlt-wine.XXXXXX)
cleanup() {
    for prefix in "$work"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The offscreen platform of Windows' Qt reads its fonts from one flat folder.
fonts=$work/fonts
mkdir -p "$fonts"
ln -s /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/liberation2/*.ttf "$fonts/"

# Times New Roman, the design's font, is drawn with Liberation Serif, as fontconfig does on
# Linux.
fresh_prefix() { # name
    local prefix=$work/prefix-$1
    WINEPREFIX=$prefix scripts/wine-run.sh cmd /c exit 0 > /dev/null 2>&1 || true
    WINEPREFIX=$prefix scripts/wine-run.sh reg add 'HKCU\Software\Wine\Fonts\Replacements' \
        /v 'Times New Roman' /d 'Liberation Serif' /f > /dev/null 2>&1
    echo "$prefix"
}

# --- the suite ---------------------------------------------------------------------------
# The drives: D: a floppy, E: a CD-ROM, F: a network drive, G: a RAM disk, each a folder.
suite_prefix=$(fresh_prefix suite)
kinds=""
for drive in d:floppy:1 e:cdrom:4 f:network:3 g:ramdisk:5 c:hd:2; do
    IFS=: read -r letter type kind <<< "$drive"
    if [ "$letter" != c ]; then
        mkdir -p "$work/drive-$letter"
        ln -sfn "$work/drive-$letter" "$suite_prefix/dosdevices/$letter:"
        WINEPREFIX=$suite_prefix scripts/wine-run.sh reg add 'HKLM\Software\Wine\Drives' \
            /v "$letter:" /d "$type" /f > /dev/null 2>&1
    fi
    kinds+="${letter^^}:=$kind;"
done
# A user whose folders have Cyrillic names: every test's temporary folder lies under one.
cyrillic='C:\users\Учител\Temp'
mkdir -p "$suite_prefix/drive_c/users/Учител/Temp"
for name in TEMP TMP; do
    WINEPREFIX=$suite_prefix scripts/wine-run.sh reg add 'HKCU\Environment' /v $name /d "$cyrillic" /f > /dev/null 2>&1
done
WINEPREFIX=$suite_prefix wineserver -w
start=$SECONDS
# Left out here: tst_screens measures the window against fonts of the design's metrics, and
# the offscreen platform of Windows' Qt has no font substitution, so the screens are measured
# on Linux only; tst_madeprogram runs a test made by dlt-author, whose made program has no
# Windows form yet (docs/windows.md).
WINEPREFIX=$suite_prefix QT_QPA_FONTDIR=$fonts DLT_DRIVE_KINDS=$kinds \
    ctest --test-dir "$out/build" --output-on-failure --timeout 300 -j "$(nproc)" -E '^(tst_screens|tst_madeprogram$)'
echo "Windows tests under Wine: $((SECONDS - start)) s"

# --- through the Windows platform plugin, under Xvfb -----------------------------------
# The same fixtures as on Linux: tst_studentrun compares whole results files byte for byte,
# tst_windowsrun adds the maximised window and the end of a Windows session.
start=$SECONDS
exec 7> "$work/xvfb-display"
Xvfb -displayfd 7 -screen 0 1366x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/xvfb-display" ] && break; sleep 0.1; done
display=:$(head -1 "$work/xvfb-display")
# The prefix's first start runs its desktop process, which must know the X server.
desk_prefix=$(DISPLAY=$display fresh_prefix desktop)
WINEPREFIX=$desk_prefix wineserver -w
for test in tst_windowsrun tst_studentrun; do
    DISPLAY=$display WINEPREFIX=$desk_prefix QT_QPA_PLATFORM=windows \
        scripts/wine-run.sh --dlls "$dll_dirs" "$out/build/$test.exe" > "$work/$test.log" 2>&1 \
        || { grep -v QCRITICAL "$work/$test.log"; fail "$test failed through the Windows platform plugin"; }
    grep -E '^Totals' "$work/$test.log" | sed "s/^/$test (Windows platform plugin): /"
done
grep -q '^PASS   : TestWindowsRun::endOfTheSessionEndsTheRunAsExitDoes' "$work/tst_windowsrun.log" \
    || fail "tst_windowsrun did not run its cases"
echo "Through the Windows platform plugin: $((SECONDS - start)) s"

# --- the installer -----------------------------------------------------------------------
start=$SECONDS
setup=$(ls "$out"/dlt-kt-velo7-*-setup.exe)
inst_prefix=$(fresh_prefix installer)
WINEPREFIX=$inst_prefix scripts/wine-run.sh "$setup" /S
WINEPREFIX=$inst_prefix wineserver -w
drive_c=$inst_prefix/drive_c
installed="$drive_c/Program Files/Динамичен обучаващ тест"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Динамичен обучаващ тест"
for f in dlt.exe dlt-setup.exe dlt-setup-gui.exe Qt6Core.dll qt.conf plugins/platforms/qwindows.dll \
         plugins/styles/qwindowsvistastyle.dll translations/qtbase_bg.qm uninstall.exe; do
    [ -e "$installed/$f" ] || fail "the installer did not install $f"
done
cmp "$drive_c/TEST/KT_VELO7.CFG" "$out/dist/KT_VELO7.CFG" || fail "C:\\TEST has no demo configuration"
[ -e "$drive_c/TEST/KT_VELO7.0AS" ] || fail "C:\\TEST has no run marker to grant"
entries=("Тест KT_VELO7.lnk" "Настройка на теста.lnk" "Премахване.lnk")
[ -e "$out/dist/dlt-results.exe" ] && entries+=("Резултати от теста.lnk")
for entry in "${entries[@]}"; do
    [ -e "$menu/$entry" ] || fail "the Start menu has no $entry"
done
WINEPREFIX=$inst_prefix scripts/wine-run.sh reg query \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\dlt-kt-velo7' /v QuietUninstallString \
    > "$work/uninstall-key.txt" 2>/dev/null || fail "no uninstaller registered"
grep -q 'uninstall.exe" /S' "$work/uninstall-key.txt" || fail "the uninstaller's silent command is missing"
# The folder's rules as the installer wrote them: Wine runs icacls as a stub and enforces no
# rights, so what can be checked here is that every rule was given, in this order.
rules="$installed/test-folder-rules.log"
expected=(
    'net.exe localgroup dlt-teachers /add'
    'icacls.exe "C:\TEST" /inheritance:r'
    'icacls.exe "C:\TEST" /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F dlt-teachers:(OI)(CI)F'
    'icacls.exe "C:\TEST" /grant:r *S-1-5-32-545:(RX,WD)'
    'icacls.exe "C:\TEST" /grant:r *S-1-5-32-545:(OI)(IO)(AD,RA,REA,S)'
    'icacls.exe "C:\TEST" /grant:r *S-1-3-4:(OI)(IO)(AD,RA,REA,S)'
    'icacls.exe "C:\TEST\KT_VELO7.CFG" /grant:r *S-1-5-32-545:(R)'
    'icacls.exe "C:\TEST\KT_VELO7.0AS" /grant:r *S-1-5-32-545:(R,W) *S-1-3-4:(R,W)'
)
[ "$(wc -l < "$rules")" -eq ${#expected[@]} ] || fail "the installer gave $(wc -l < "$rules") rules, not ${#expected[@]}"
n=0
while IFS= read -r line; do
    case $line in
        "${expected[$n]}"*" => 0"$'\r') ;;
        *) fail "rule $((n + 1)) is \"$line\", not \"${expected[$n]}\" with exit code 0" ;;
    esac
    n=$((n + 1))
done < "$rules"
# Uninstalled silently: the programs, the menu and the key go, C:\TEST and its results stay.
echo "KT_VELO7,results of a run" > "$drive_c/TEST/KT_VELO700.CSV"
WINEPREFIX=$inst_prefix scripts/wine-run.sh "$installed/uninstall.exe" /S
WINEPREFIX=$inst_prefix wineserver -w
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -e "$installed" ] || break; sleep 1; done
[ ! -e "$installed" ] || fail "the uninstaller left $installed"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entries"
if WINEPREFIX=$inst_prefix scripts/wine-run.sh reg query \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\dlt-kt-velo7' > /dev/null 2>&1; then
    fail "the uninstaller left its registry key"
fi
[ -e "$drive_c/TEST/KT_VELO700.CSV" ] || fail "the uninstaller removed the results"
echo "The installer: installed silently, rules given, uninstalled cleanly ($((SECONDS - start)) s)"
