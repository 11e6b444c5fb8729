#!/usr/bin/env bash
# Installs what building and testing the program needs, from Debian's archive; does nothing
# when everything is already there. Arguments name further packages that one script needs
# (scripts/fuzz.sh adds clang and libFuzzer's runtime).
# The results workbench stores through Qt's SQLite and PostgreSQL drivers; its tests start a
# PostgreSQL server of their own, from the postgresql package; it draws its charts itself, its
# workbooks come from libxlsxwriter, and its tests read the PDF back with poppler-utils'
# pdftotext. The shipped test's Pascal fragments are compiled with Free Pascal (fp-compiler).
# Qt's own Bulgarian texts (the buttons of message boxes, file dialogs, context menus) come with
# qt6-translations-l10n; the tests that run the window under a real X server need Xvfb and
# xclip, which reads the X selections.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core fonts-liberation2 python3 qt6-base-private-dev qt6-svg-dev xvfb adduser passwd
    man-db groff-base appstream desktop-file-utils lintian
    libqt6sql6-sqlite libqt6sql6-psql postgresql
    libxlsxwriter-dev poppler-utils
    fp-compiler
    qt6-translations-l10n xclip "$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
