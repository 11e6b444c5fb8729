#!/usr/bin/env bash
# Builds the Debian package in a Release build folder and checks it: the files it carries,
# its control fields, its menu entries, its manual pages (formatted without a warning), its
# AppStream metadata (appstreamcli validate), lintian's verdict on it, that apt resolves its
# dependencies from Debian's archive alone (as on a fresh Debian 12), that its programs run
# from an unpacked copy, and what its postinst does with the TEST folder (as root, run
# against a temporary folder and a throw-away group). Nothing is installed into this machine.
#
#   scripts/check-package.sh [BUILD_DIR]      default: build-package
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

package=dlt-kt-velo7   # the shipped test KT_VELO7 (packaging/CMakeLists.txt)
code=KT_VELO7
questions=20
icon=dinamichen-test
appstream_id=example.c_seed_9941f286.dlt_kt_velo7

# What making and checking the package needs beyond the build: dpkg-shlibdeps (dpkg-dev)
# and file for CPack's dependency list, desktop-file-validate for the menu entries, setfacl
# and getfacl (acl, which the package depends on) for the postinst's TEST folder, man and groff
# for the manual pages and appstreamcli (appstream) for the AppStream metadata (both also
# in the base list, for the tests), lintian.
scripts/install-deps.sh dpkg-dev file desktop-file-utils acl lintian
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

echo "== Building ${package} (Release) in ${build}"
cmake -S . -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DDLT_PACKAGING=ON \
    -DDLT_BANK_DIR="${PWD}/bank/KT_VELO7" >/dev/null
cmake --build "${build}"
rm -f "${build}"/*.deb
(cd "${build}" && cpack -G DEB >/dev/null)
debs=("${build}"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "check-package: expected one .deb in ${build}, found: ${debs[*]}" >&2
    exit 1
fi
deb=$(realpath "${debs[0]}")
echo "== Checking ${deb}"

. scripts/package-check-common.sh

# --- The files it carries ---------------------------------------------------------------

expected=(
    usr/bin/dlt
    usr/bin/dlt-setup
    usr/bin/dlt-results
    usr/bin/dlt-author
    usr/share/applications/${icon}-author.desktop
    usr/share/applications/${icon}-results.desktop
    usr/share/applications/${icon}.desktop
    usr/share/icons/hicolor/scalable/apps/${icon}.svg
    usr/share/dlt/${code}.CFG
    usr/share/dlt/${code}.txt
    usr/share/doc/${package}/README.md
    usr/share/doc/${package}/bank/README.md
    usr/share/doc/${package}/bench/README.md
    usr/share/doc/${package}/copyright
    usr/share/doc/${package}/changelog.Debian.gz
    usr/share/doc/${package}/docs/bg/README.md
    usr/share/metainfo/${appstream_id}.metainfo.xml
)
# The pages the README leads to and their pictures, each where the source tree has it.
for page in docs/*.md docs/screenshots/*.png; do
    expected+=("usr/share/doc/${package}/${page}")
done
for size in 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/${icon}.png")
done
programs=(dlt dlt-setup dlt-results dlt-author)
# The set-up window is packaged when this build makes it, and then with its menu entry.
if [ -x "${build}/tools/setup-gui/dlt-setup-gui" ]; then
    expected+=(usr/bin/dlt-setup-gui usr/share/applications/${icon}-setup.desktop)
    programs+=(dlt-setup-gui)
fi
# Every program has its manual page, in English and in Bulgarian.
for program in "${programs[@]}"; do
    expected+=("usr/share/man/man1/${program}.1.gz" "usr/share/man/bg/man1/${program}.1.gz")
done
for path in "${expected[@]}"; do
    has "${path}" || fail "the package lacks ${path}"
done
if has usr/share/applications/${icon}-setup.desktop && ! has usr/bin/dlt-setup-gui; then
    fail "the set-up window's menu entry is packaged without dlt-setup-gui"
fi
while read -r path; do
    case "${path}" in
        usr/bin/dlt | usr/bin/dlt-setup | usr/bin/dlt-setup-gui | usr/bin/dlt-results | usr/bin/dlt-author | usr/share/*) ;;
        *) fail "the package carries ${path}, which does not belong in it" ;;
    esac
done <"${work}/files.txt"
if grep -v '^-\|^d' "${work}/contents.txt" | grep -q .; then
    fail "the package holds links or special files: $(grep -v '^-\|^d' "${work}/contents.txt")"
fi

# --- Its control fields -----------------------------------------------------------------
field() { dpkg-deb -f "${deb}" "$1"; }
[ "$(field Package)" = "${package}" ] || fail "Package is '$(field Package)', not ${package}"
[ "$(field Section)" = "education" ] || fail "Section is '$(field Section)', not education"
field Maintainer | grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
depends=$(field Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n fonts-liberation2 fonts-dejavu-core acl passwd adduser libc6; do
    grep -qE "(^|[ ,|])${lib}( |,|$)" <<<"${depends}" || fail "Depends does not name ${lib}: ${depends}"
done
description=$(field Description)
grep -q "Динамичен обучаващ тест" <<<"${description}" || fail "the description has no Bulgarian text"
grep -q "dynamic learning test" <<<"${description}" || fail "the description has no English text"
for f in Provides Conflicts Replaces; do
    [ "$(field "$f")" = "dinamichen-test" ] || fail "$f is '$(field "$f")', not dinamichen-test"
done
dpkg-deb --ctrl-tarfile "${deb}" | tar -tvf - | grep -qE '^-rwxr-xr-x .* \./postinst$' \
    || fail "the control archive has no executable postinst"

# --- Unpacked into a throwaway root -----------------------------------------------------
root="${work}/root"
dpkg-deb -x "${deb}" "${root}"
dpkg-deb -e "${deb}" "${root}/DEBIAN"

for desktop in "${root}"/usr/share/applications/*.desktop; do
    name=$(basename "${desktop}")
    desktop-file-validate "${desktop}" || fail "${name} does not pass desktop-file-validate"
    entry() { sed -n "s/^$1=//p" "${desktop}"; }
    # A student may not enter /TEST: the program is started at the root, whose TEST it uses.
    [ "$(entry Path)" = "/" ] || fail "${name}: Path is '$(entry Path)', not /"
    exe=$(entry Exec)
    [ -x "${root}/usr/bin/${exe%% *}" ] || fail "${name}: Exec=${exe} is not a program of the package"
    iconName=$(entry Icon)
    ls "${root}"/usr/share/icons/hicolor/*/apps/"${iconName}".* >/dev/null 2>&1 \
        || fail "${name}: the package has no icon ${iconName}"
    grep -q '^Categories=.*Education;' "${desktop}" || fail "${name}: not in the Education category"
    grep -q '^Name\[bg\]=' "${desktop}" || fail "${name}: no Bulgarian name"
done

for exe in "${root}"/usr/bin/*; do
    if ldd "${exe}" | grep -q "not found"; then
        fail "$(basename "${exe}") needs libraries that are missing: $(ldd "${exe}" | grep 'not found' | tr -s ' \t' ' ')"
    fi
    file -b "${exe}" | grep -q ", stripped" || fail "$(basename "${exe}") is not stripped"
done

setup="${root}/usr/bin/dlt-setup"
if "${setup}" template >"${work}/template.txt"; then
    grep -qxE "1 = -?[0-9]+" "${work}/template.txt" && grep -qx "\[Оценки\]" "${work}/template.txt" \
        || fail "dlt-setup template printed no settings and grade rows"
    packaging/settings-table.sh <"${work}/template.txt" >/dev/null \
        || fail "the table of settings (docs/settings.md) cannot be made from this dlt-setup's template"
else
    fail "dlt-setup template failed"
fi
# The shipped configuration is the one its shipped text gives.
if "${setup}" write "${root}/usr/share/dlt/${code}.txt" "${work}/demo.CFG" >/dev/null; then
    cmp -s "${work}/demo.CFG" "${root}/usr/share/dlt/${code}.CFG" \
        || fail "usr/share/dlt/${code}.CFG is not what dlt-setup writes from ${code}.txt"
else
    fail "dlt-setup write failed on the shipped ${code}.txt"
fi
"${setup}" check "${root}/usr/share/dlt/${code}.CFG" --questions "${questions}" >"${work}/check.txt" \
    || fail "dlt-setup check finds faults in the shipped ${code}.CFG: $(cat "${work}/check.txt")"

# --- The documentation's links -----------------------------------------------------------
# The README and its pages link each other as in the source tree: every relative link, outside
# fenced blocks and code spans, reaches a file of the package's documentation folder.
doc="${root}/usr/share/doc/${package}"
while IFS= read -r -d '' page; do
    while IFS= read -r target; do
        case "${target}" in
            *://* | mailto:*) continue ;;
        esac
        file=${target%%#*}
        [ -z "${file}" ] || [ -e "$(dirname "${page}")/${file}" ] \
            || fail "${page#"${doc}/"} links to ${target}, which the package lacks"
    done < <(sed -e '/^```/,/^```/d' -e 's/`[^`]*`//g' "${page}" | grep -o '\]([^)[:space:]]*)' | sed -e 's/^](//' -e 's/)$//')
done < <(find "${doc}" -name '*.md' -print0)

# --- Manual pages ------------------------------------------------------------------------
# Formatted as man shows them, with every groff warning on: a warning is a fault.
for page in "${root}"/usr/share/man/man1/*.1.gz "${root}"/usr/share/man/bg/man1/*.1.gz; do
    name=${page#"${root}/usr/share/"}
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "${page}" >"${work}/man.txt" 2>"${work}/man-errors.txt"; then
        fail "${name} cannot be formatted: $(cat "${work}/man-errors.txt")"
    elif [ -s "${work}/man-errors.txt" ]; then
        fail "${name} formats with warnings: $(cat "${work}/man-errors.txt")"
    fi
    program=$(basename "${page}" .1.gz)
    # The whatis line that apropos and menus show: "program - what it is".
    lexgrog "${page}" 2>/dev/null | grep -qF ": \"${program} - " || fail "${name} has no NAME line for ${program}"
    grep -q "${code}" "${work}/man.txt" || fail "${name} does not name the test ${code}"
    case "${name}" in
        man/bg/*) grep -q "ОПИСАНИЕ" "${work}/man.txt" || fail "${name} is not in Bulgarian" ;;
        *) grep -q "DESCRIPTION" "${work}/man.txt" || fail "${name} is not in English" ;;
    esac
done

# --- AppStream metadata -----------------------------------------------------------------
metainfo="${root}/usr/share/metainfo/${appstream_id}.metainfo.xml"
if [ -f "${metainfo}" ]; then
    # Offline: the screenshots' addresses are checked below against docs/screenshots.
    appstreamcli validate --no-net "${metainfo}" >"${work}/appstream.txt" 2>&1 \
        || fail "the AppStream metadata does not pass appstreamcli validate: $(cat "${work}/appstream.txt")"
    grep -qxF "  <id>${appstream_id}</id>" "${metainfo}" || fail "the AppStream metadata's id is not ${appstream_id}"
    grep -qF "<project_license>GPL-3.0-or-later</project_license>" "${metainfo}" \
        || fail "the AppStream metadata does not give the licence GPL-3.0-or-later"
    launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo}")
    [ "${launchable}" = "${icon}.desktop" ] && has "usr/share/applications/${launchable}" \
        || fail "the AppStream metadata launches '${launchable}', not the package's menu entry"
    shots=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "${metainfo}")
    [ -n "${shots}" ] || fail "the AppStream metadata names no screenshots"
    for shot in ${shots}; do
        [ -f "docs/screenshots/${shot}" ] || fail "the AppStream metadata names ${shot}, which docs/screenshots lacks"
    done
fi

# --- lintian ------------------------------------------------------------------------------
# Clean but for the warning that a first upload closes no bug report (no Debian bug asks
# for this package).
if ! lintian --allow-root --suppress-tags initial-upload-closes-no-bugs --fail-on error,warning \
    "${deb}" >"${work}/lintian.txt" 2>&1; then
    fail "lintian finds faults: $(cat "${work}/lintian.txt")"
fi

# The results workbench reads a lab's file into its SQLite store and reports it.
results="${root}/usr/bin/dlt-results"
printf 'KT_VELO7,7\xe0, 3,\xc8\xe2\xe0\xed, \xc4\xe0\xf2\xe0 ,03-09-2026, \xd7\xe0\xf1 ,09:05:30, \xc2\xe8\xe4 \xef\xe5\xf0\xec\xf3\xf2\xe0\xf6\xe8\xff ,213\r\n' \
    >"${work}/KT_VELO701.CSV"
if "${results}" import --db "${work}/results.sqlite" "${work}/KT_VELO701.CSV" >"${work}/import.txt" 2>&1; then
    grep -q "1 нов опит" "${work}/import.txt" || fail "dlt-results import did not report the attempt: $(cat "${work}/import.txt")"
    "${results}" report --db "${work}/results.sqlite" --csv >"${work}/report.csv" 2>&1 \
        && grep -q "^7а,3,Иван," "${work}/report.csv" \
        || fail "dlt-results report does not list the imported attempt: $(head -c 2000 "${work}/report.csv")"
else
    fail "dlt-results import failed: $(cat "${work}/import.txt")"
fi

# dlt-author makes a program of the shipped test from the unpacked program: the program
# itself, byte for byte, then the joined test; the program is left as it was.
author="${root}/usr/bin/dlt-author"
program_sum=$(sha256sum <"${root}/usr/bin/dlt")
if "${author}" make bank/KT_VELO7 --out "${work}/made" --program "${root}/usr/bin/dlt" >"${work}/author.txt" 2>&1; then
    size=$(stat -c %s "${root}/usr/bin/dlt")
    cmp -s -n "${size}" "${work}/made" "${root}/usr/bin/dlt" || fail "the made program does not begin with the program"
    [ "$(stat -c %s "${work}/made")" -gt "${size}" ] || fail "the made program carries no joined test"
    [ "$(sha256sum <"${root}/usr/bin/dlt")" = "${program_sum}" ] || fail "dlt-author changed the program"
else
    fail "dlt-author make failed on the shipped test: $(cat "${work}/author.txt")"
fi

# --- The postinst, pointed at a temporary TEST folder, a throw-away group and the unpacked program
# As root only: it makes a group and gives files to it.
postinst="${work}/postinst"
group="dltchk$$"
sed -e "s|^test_dir=/TEST\$|test_dir=${work}/TEST|" \
    -e "s|^group=dlt\$|group=${group}|" \
    -e "s|^program=/usr/bin/dlt\$|program=${root}/usr/bin/dlt|" \
    -e "s|/usr/share/dlt/|${root}/usr/share/dlt/|" "${root}/DEBIAN/postinst" >"${postinst}"
if ! grep -q "^test_dir=${work}/TEST\$" "${postinst}" || ! grep -q "^group=${group}\$" "${postinst}" \
    || ! grep -q "^program=${root}/usr/bin/dlt\$" "${postinst}" || ! grep -q "${root}/usr/share/dlt/${code}.CFG" "${postinst}"; then
    fail "the postinst no longer names /TEST, the group dlt, /usr/bin/dlt and /usr/share/dlt/${code}.CFG as this check expects"
elif ! sh -n "${postinst}"; then
    fail "the postinst is not valid sh"
elif [ "$(id -u)" -ne 0 ]; then
    echo "== skipped the postinst's run: it makes a group and needs root"
else
    trap 'groupdel "${group}" 2>/dev/null || true; rm -rf "${work}"' EXIT
    sh "${postinst}" configure >"${work}/postinst.txt" || fail "the postinst failed on a fresh machine"
    getent group "${group}" >/dev/null || fail "the postinst did not make the group"
    [ "$(stat -c '%a %U:%G' "${root}/usr/bin/dlt")" = "2755 root:${group}" ] \
        || fail "the program is not set-group-id to the group: $(stat -c '%a %U:%G' "${root}/usr/bin/dlt")"
    [ "$(stat -c '%a %U:%G' "${work}/TEST" 2>/dev/null)" = "2770 root:${group}" ] \
        || fail "the postinst did not give TEST to the group, closed to others"
    cmp -s "${work}/TEST/${code}.CFG" "${root}/usr/share/dlt/${code}.CFG" \
        || fail "the postinst did not put the demo configuration into TEST"
    [ "$(stat -c '%a %G' "${work}/TEST/${code}.CFG" 2>/dev/null)" = "660 ${group}" ] \
        || fail "the demo configuration in TEST is not the group's to read and write"
    # A file made in TEST belongs to the group.
    : >"${work}/TEST/${code}01.CSV"
    [ "$(stat -c %G "${work}/TEST/${code}01.CSV")" = "${group}" ] || fail "a file made in TEST is not the group's"
    rm -f "${work}/TEST/${code}01.CSV"

    # An upgrade from the shared folder of earlier versions keeps the teacher's configuration
    # and the results, and brings their permissions to the rules, saying so.
    printf 'teacher' >"${work}/TEST/${code}.CFG"
    printf 'results\r\n' >"${work}/TEST/${code}01.CSV"
    chmod 0644 "${work}/TEST/${code}.CFG"
    chmod 0666 "${work}/TEST/${code}01.CSV"
    chgrp root "${work}/TEST" "${work}/TEST/${code}01.CSV"
    chmod 1777 "${work}/TEST"
    setfacl -d -m u::rwX,g::rwX,o::rwX "${work}/TEST" 2>/dev/null || true
    printf 'outside' >"${work}/outside.txt"
    chmod 0600 "${work}/outside.txt"
    ln -s "${work}/outside.txt" "${work}/TEST/planted.CSV"
    sh "${postinst}" configure "1.0-1" >"${work}/postinst.txt" || fail "the postinst failed on an upgrade"
    [ "$(cat "${work}/TEST/${code}.CFG")" = "teacher" ] || fail "the postinst replaced the teacher's configuration"
    [ "$(cat "${work}/TEST/${code}01.CSV")" = "$(printf 'results\r\n')" ] || fail "the postinst changed the results"
    [ "$(stat -c '%a %U:%G' "${work}/TEST")" = "2770 root:${group}" ] \
        || fail "the postinst did not bring an existing TEST to the rules: $(stat -c '%a %U:%G' "${work}/TEST")"
    for f in "${code}.CFG" "${code}01.CSV"; do
        [ "$(stat -c '%a %G' "${work}/TEST/${f}")" = "660 ${group}" ] \
            || fail "the postinst did not bring ${f} to the rules: $(stat -c '%a %G' "${work}/TEST/${f}")"
    done
    if command -v getfacl >/dev/null && getfacl -c -d "${work}/TEST" 2>/dev/null | grep -q .; then
        fail "the postinst left the default ACL on TEST"
    fi
    [ "$(stat -c %a "${work}/outside.txt")" = "600" ] || fail "the postinst changed permissions through a link"
    grep -q "brought them to the rules" "${work}/postinst.txt" || fail "the postinst did not say what it changed"
    # A second run has nothing to bring and says nothing of it.
    sh "${postinst}" configure "1.21-1" >"${work}/postinst.txt" || fail "the postinst failed on a second run"
    grep -q "brought" "${work}/postinst.txt" && fail "the postinst reports changes where there were none"
fi

# --- apt on a machine with nothing installed --------------------------------------------
# An empty package status makes apt resolve every dependency from the archive, as on a
# fresh Debian 12; --simulate installs nothing.
if ! ls /var/lib/apt/lists/*_Packages >/dev/null 2>&1; then
    $sudo apt-get update -qq
fi
: >"${work}/empty-status"
if apt-get install --simulate --no-install-recommends -o Dir::State::status="${work}/empty-status" \
    "${deb}" >"${work}/apt.txt" 2>&1; then
    for p in "${package}" libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-liberation2 acl; do
        grep -q "^Inst ${p} " "${work}/apt.txt" || fail "apt would not install ${p} with the package"
    done
else
    fail "apt cannot resolve the package's dependencies: $(tail -n 5 "${work}/apt.txt")"
fi

if [ "${failures}" -gt 0 ]; then
    echo "check-package: ${failures} fault(s) in ${deb}" >&2
    exit 1
fi
echo "== ${deb}: $(wc -l <"${work}/files.txt") files, every check passed"
