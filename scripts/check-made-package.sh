#!/usr/bin/env bash
# Checks a package that dlt-author made for a teacher's test by the rules of
# scripts/check-package.sh that apply to it: the files it carries and nothing else, its control
# fields, its menu entry (desktop-file-validate), its manual page (formatted without a
# warning), its demo configuration (the one dlt-setup writes from its text, without faults for
# the test's number of questions), lintian's verdict, and, as root, what its postinst does
# with a temporary TEST folder and a throw-away group. What does not apply: apt cannot
# resolve it from Debian's archive alone, since it depends on the program's own package
# (dinamichen-test), which brings the libraries, the icon, the group and /TEST.
#
#   scripts/check-made-package.sh DEB CODE QUESTIONS DLT_SETUP
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 DEB CODE QUESTIONS DLT_SETUP" >&2; exit 2; }
deb=$(realpath "$1")
code=$2
questions=$3
setup=$4
name="dlt-$(echo "${code}" | tr '[:upper:]' '[:lower:]' | sed -e 's/[^a-z0-9+.-]\+/-/g' -e 's/^-\+//' -e 's/-\+$//')"

. "$(dirname "$0")/package-check-common.sh"

# --- The files it carries ---------------------------------------------------------------
for path in usr/bin/${name} usr/share/applications/${name}.desktop usr/share/dlt/${code}.CFG usr/share/dlt/${code}.txt \
    usr/share/doc/${name}/copyright usr/share/doc/${name}/changelog.Debian.gz usr/share/man/man1/${name}.1.gz; do
    has "${path}" || fail "the package lacks ${path}"
done
while read -r path; do
    case "${path}" in
        usr/bin/${name} | usr/share/*) ;;
        *) fail "the package carries ${path}, which does not belong in it" ;;
    esac
done <"${work}/files.txt"
if grep -v '^-\|^d' "${work}/contents.txt" | grep -q .; then
    fail "the package holds links or special files"
fi

# --- Its control fields -----------------------------------------------------------------
field() { dpkg-deb -f "${deb}" "$1"; }
[ "$(field Package)" = "${name}" ] || fail "Package is '$(field Package)', not ${name}"
[ "$(field Section)" = "education" ] || fail "Section is '$(field Section)', not education"
field Maintainer | grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
depends=$(field Depends)
for p in dinamichen-test libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qE "(^|[ ,|])${p}( |,|$)" <<<"${depends}" || fail "Depends does not name ${p}: ${depends}"
done
description=$(field Description)
grep -q "Динамичен обучаващ тест" <<<"${description}" || fail "the description has no Bulgarian text"
grep -q "dynamic learning test" <<<"${description}" || fail "the description has no English text"
dpkg-deb --ctrl-tarfile "${deb}" | tar -tvf - | grep -qE '^-rwxr-xr-x .* \./postinst$' \
    || fail "the control archive has no executable postinst"

# --- Unpacked into a throwaway root -----------------------------------------------------
root="${work}/root"
dpkg-deb -x "${deb}" "${root}"
dpkg-deb -e "${deb}" "${root}/DEBIAN"
desktop="${root}/usr/share/applications/${name}.desktop"
entry() { sed -n "s/^$1=//p" "${desktop}"; }
desktop-file-validate "${desktop}" || fail "${name}.desktop does not pass desktop-file-validate"
[ "$(entry Path)" = "/" ] || fail "${name}.desktop: Path is '$(entry Path)', not /"
exe=$(entry Exec)
[ -x "${root}/usr/bin/${exe%% *}" ] || fail "${name}.desktop: Exec=${exe} is not the package's program"
grep -q '^Categories=.*Education;' "${desktop}" || fail "${name}.desktop: not in the Education category"
grep -q '^Name\[bg\]=' "${desktop}" || fail "${name}.desktop: no Bulgarian name"
grep -q "^Comment=.*${code}" "${desktop}" || fail "${name}.desktop does not name the test ${code}"

# The demo configuration is the one its text gives, and fits the test.
if "${setup}" write "${root}/usr/share/dlt/${code}.txt" "${work}/demo.CFG" >/dev/null; then
    cmp -s "${work}/demo.CFG" "${root}/usr/share/dlt/${code}.CFG" \
        || fail "usr/share/dlt/${code}.CFG is not what dlt-setup writes from ${code}.txt"
else
    fail "dlt-setup write failed on ${code}.txt"
fi
"${setup}" check "${root}/usr/share/dlt/${code}.CFG" --questions "${questions}" >"${work}/check.txt" \
    || fail "dlt-setup check finds faults in ${code}.CFG: $(cat "${work}/check.txt")"

# --- Its manual page ----------------------------------------------------------------------
page="${root}/usr/share/man/man1/${name}.1.gz"
if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "${page}" >"${work}/man.txt" 2>"${work}/man-errors.txt"; then
    fail "${name}.1 cannot be formatted: $(cat "${work}/man-errors.txt")"
elif [ -s "${work}/man-errors.txt" ]; then
    fail "${name}.1 formats with warnings: $(cat "${work}/man-errors.txt")"
fi
lexgrog "${page}" 2>/dev/null | grep -qF ": \"${name} - " || fail "${name}.1 has no NAME line for ${name}"
grep -q "${code}" "${work}/man.txt" || fail "${name}.1 does not name the test ${code}"

# --- lintian ------------------------------------------------------------------------------
if ! lintian --allow-root --suppress-tags initial-upload-closes-no-bugs --fail-on error,warning \
    "${deb}" >"${work}/lintian.txt" 2>&1; then
    fail "lintian finds faults: $(cat "${work}/lintian.txt")"
fi

# --- The postinst, pointed at a temporary TEST folder, a throw-away group and the unpacked program
postinst="${work}/postinst"
group="dltmade$$"
sed -e "s|^test_dir=/TEST\$|test_dir=${work}/TEST|" -e "s|^group=dlt\$|group=${group}|" \
    -e "s|^program=/usr/bin/${name}\$|program=${root}/usr/bin/${name}|" \
    -e "s|^demo=/usr/share/dlt/|demo=${root}/usr/share/dlt/|" "${root}/DEBIAN/postinst" >"${postinst}"
if ! grep -q "^program=${root}/usr/bin/${name}\$" "${postinst}" || ! grep -q "^demo=${root}/usr/share/dlt/${code}.CFG\$" "${postinst}"; then
    fail "the postinst no longer names /usr/bin/${name} and /usr/share/dlt/${code}.CFG as this check expects"
elif ! sh -n "${postinst}"; then
    fail "the postinst is not valid sh"
elif [ "$(id -u)" -ne 0 ]; then
    echo "== skipped the postinst's run: it gives files to a group and needs root"
else
    trap 'groupdel "${group}" 2>/dev/null || true; rm -rf "${work}"' EXIT
    groupadd --system "${group}"
    mkdir -m 2770 "${work}/TEST"
    chgrp "${group}" "${work}/TEST"
    sh "${postinst}" configure >"${work}/postinst.txt" || fail "the postinst failed"
    [ "$(stat -c '%a %U:%G' "${root}/usr/bin/${name}")" = "2755 root:${group}" ] \
        || fail "the program is not set-group-id to the group: $(stat -c '%a %U:%G' "${root}/usr/bin/${name}")"
    cmp -s "${work}/TEST/${code}.CFG" "${root}/usr/share/dlt/${code}.CFG" \
        || fail "the postinst did not put the demo configuration into TEST"
    [ "$(stat -c '%a %G' "${work}/TEST/${code}.CFG" 2>/dev/null)" = "660 ${group}" ] \
        || fail "the demo configuration in TEST is not the group's to read and write"
    printf 'teacher' >"${work}/TEST/${code}.CFG"
    sh "${postinst}" configure "1.0-1" >/dev/null || fail "the postinst failed on an upgrade"
    [ "$(cat "${work}/TEST/${code}.CFG")" = "teacher" ] || fail "the postinst replaced the teacher's configuration"
fi

if [ "${failures}" -gt 0 ]; then
    echo "check-made-package: ${failures} fault(s) in ${deb}" >&2
    exit 1
fi
echo "== ${deb}: $(wc -l <"${work}/files.txt") files, every check passed"
