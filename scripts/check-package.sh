#!/usr/bin/env bash
# Builds the Debian package in a Release build folder and checks it: the files it carries,
# its control fields, its menu entries, that apt resolves its dependencies from Debian's
# archive alone (as on a fresh Debian 12), that its programs run from an unpacked copy, and
# what its postinst does with the TEST folder (run against a temporary folder). Nothing is
# installed into this machine.
#
#   scripts/check-package.sh [BUILD_DIR]      default: build-package
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

package=dlt-kt-velo7   # the shipped test KT_VELO7 (packaging/CMakeLists.txt)
code=KT_VELO7
questions=20
icon=dinamichen-test

# What making and checking the package needs beyond the build: dpkg-shlibdeps (dpkg-dev)
# and file for CPack's dependency list, desktop-file-validate for the menu entries, setfacl
# (acl, which the package depends on) for the postinst's shared TEST folder.
scripts/install-deps.sh dpkg-dev file desktop-file-utils acl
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

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

# --- The files it carries ---------------------------------------------------------------
dpkg-deb -c "${deb}" >"${work}/contents.txt"
# Paths of files and links, without the leading "./".
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "${work}/contents.txt" | sort >"${work}/files.txt"
has() { grep -qxF "$1" "${work}/files.txt"; }

expected=(
    usr/bin/dlt
    usr/bin/dlt-setup
    usr/share/applications/${icon}.desktop
    usr/share/icons/hicolor/scalable/apps/${icon}.svg
    usr/share/dlt/${code}.CFG
    usr/share/dlt/${code}.txt
    usr/share/doc/${package}/README.md
    usr/share/doc/${package}/bank/README.md
    usr/share/doc/${package}/copyright
    usr/share/doc/${package}/changelog.Debian.gz
)
for size in 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/${icon}.png")
done
# The set-up window is packaged when this build makes it, and then with its menu entry.
if [ -x "${build}/tools/setup-gui/dlt-setup-gui" ]; then
    expected+=(usr/bin/dlt-setup-gui usr/share/applications/${icon}-setup.desktop)
fi
for path in "${expected[@]}"; do
    has "${path}" || fail "the package lacks ${path}"
done
if has usr/share/applications/${icon}-setup.desktop && ! has usr/bin/dlt-setup-gui; then
    fail "the set-up window's menu entry is packaged without dlt-setup-gui"
fi
while read -r path; do
    case "${path}" in
        usr/bin/dlt | usr/bin/dlt-setup | usr/bin/dlt-setup-gui | usr/share/*) ;;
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
for lib in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-liberation2 fonts-dejavu-core acl libc6; do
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
    [ "$(entry Path)" = "/TEST" ] || fail "${name}: Path is '$(entry Path)', not /TEST"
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
        || fail "the README's table of settings cannot be made from this dlt-setup's template"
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

# --- The postinst, pointed at a temporary TEST folder -----------------------------------
postinst="${work}/postinst"
sed -e "s|^test_dir=/TEST\$|test_dir=${work}/TEST|" \
    -e "s|/usr/share/dlt/|${root}/usr/share/dlt/|" "${root}/DEBIAN/postinst" >"${postinst}"
if ! grep -q "^test_dir=${work}/TEST\$" "${postinst}" || ! grep -q "${root}/usr/share/dlt/${code}.CFG" "${postinst}"; then
    fail "the postinst no longer names /TEST and /usr/share/dlt/${code}.CFG as this check expects"
else
    sh -n "${postinst}" || fail "the postinst is not valid sh"
    sh "${postinst}" configure >/dev/null || fail "the postinst failed on a fresh machine"
    [ "$(stat -c %a "${work}/TEST" 2>/dev/null)" = "1777" ] \
        || fail "the postinst did not make TEST writable by every user"
    cmp -s "${work}/TEST/${code}.CFG" "${root}/usr/share/dlt/${code}.CFG" \
        || fail "the postinst did not put the demo configuration into TEST"
    # Where the file system takes a default ACL, a file one student's program creates
    # (the results file) can be appended to by the next student's.
    mkdir "${work}/acl-probe"
    if setfacl -d -m o::rw "${work}/acl-probe" 2>/dev/null; then
        (umask 022 && : >"${work}/TEST/${code}01.CSV")
        [ "$(stat -c %a "${work}/TEST/${code}01.CSV")" = "666" ] \
            || fail "a file created in TEST is not writable by every user (default ACL missing)"
        rm -f "${work}/TEST/${code}01.CSV"
    fi
    [ "$(stat -c %a "${work}/TEST/${code}.CFG" 2>/dev/null)" = "644" ] \
        || fail "the demo configuration in TEST is not readable by every user"
    # An upgrade keeps the teacher's configuration and the folder's permissions.
    printf 'teacher' >"${work}/TEST/${code}.CFG"
    chmod 0750 "${work}/TEST"
    sh "${postinst}" configure "1.0-1" >/dev/null || fail "the postinst failed on an upgrade"
    [ "$(cat "${work}/TEST/${code}.CFG")" = "teacher" ] || fail "the postinst replaced the teacher's configuration"
    [ "$(stat -c %a "${work}/TEST")" = "750" ] || fail "the postinst changed an existing TEST folder"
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
