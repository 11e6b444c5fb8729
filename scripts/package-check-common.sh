# What the package checks share, sourced by scripts/check-package.sh and
# scripts/check-made-package.sh once ${deb} names the package: fail() counts a fault and says
# it, ${work} is a temporary folder that goes at exit, ${work}/files.txt lists the package's
# files and links (without the leading "./"), and has PATH tells whether it carries PATH.
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT

dpkg-deb -c "${deb}" >"${work}/contents.txt"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "${work}/contents.txt" | sort >"${work}/files.txt"
has() { grep -qxF "$1" "${work}/files.txt"; }
