#!/usr/bin/env bash
# Prints every setting as a Markdown table (number, name, values and meaning, a value), taken
# from the set-up tool's own template, so docs/settings.md says what the tool says.
#
#   packaging/settings-table.sh build/tools/dlt-setup           runs "dlt-setup template"
#   dlt-setup template | packaging/settings-table.sh -          reads the template text
#   packaging/settings-table.sh build/tools/dlt-setup config/demo/KT_VELO7.txt
#
# The last column is the template's value, or with a configuration text (the form that
# "dlt-setup write" takes) the value it gives, 0 where it has none. A setting is the comment
# block "# N Name: values..." (later lines "#   ...") followed by its line "N = value".
# Neighbouring settings with the same name, text and value (the unused ones) share one row,
# "21–30".
set -euo pipefail

if [ $# -gt 2 ]; then
    echo "usage: $0 [DLT_SETUP|- [CONFIG_TEXT]]" >&2
    exit 2
fi
if [ $# -ge 1 ] && [ "$1" != "-" ]; then
    template=$("$1" template)
else
    template=$(cat)
fi
values=""
column="В образеца"
if [ $# -eq 2 ]; then
    # "N = value" lines, a comment after the value allowed; in the grade section there are none.
    values=$(sed -nE 's/^[[:space:]]*([0-9]+)[[:space:]]*=[[:space:]]*([+-]?[0-9]+)[[:space:]]*(#.*)?\r?$/\1=\2/p' "$2" \
        | tr '\n' ' ')
    column="В примера"
fi

printf '%s\n' "${template}" | LC_ALL=C awk -v given="${values}" -v column="${column}" -v use_given=$(( $# == 2 )) '
function esc(s,    out, i, c) {
    out = ""
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\" || c == "|" || c == "*")
            out = out "\\" c
        else
            out = out c
    }
    return out
}
function fail(message) {
    print "settings-table: line " NR ": " message > "/dev/stderr"
    failed = 1
    exit 1
}
BEGIN {
    open = 0; appending = 0; rows = 0; failed = 0
    count = split(given, pairs, " ")
    for (i = 1; i <= count; i++) {
        split(pairs[i], kv, "=")
        config[kv[1] + 0] = kv[2] + 0
    }
}
/^\[/ { exit }
/^# [0-9]+ / {
    if (open)
        fail("setting " number " has no value line")
    line = substr($0, 3)
    split(line, parts, " ")
    number = parts[1]
    text = substr(line, length(number) + 2)
    open = 1
    appending = 1
    next
}
/^#   / {
    if (open && appending) {
        sub(/^#  +/, "")
        text = text " " $0
    }
    next
}
/^#/ { appending = 0; next }
/^[0-9]+ = / {
    split($0, parts, " ")
    if (!open || parts[1] != number)
        fail("the value of setting " parts[1] " has no description before it")
    cut = index(text, ": ")
    rows++
    num[rows] = number
    name[rows] = cut ? substr(text, 1, cut - 1) : text
    about[rows] = cut ? substr(text, cut + 2) : ""
    if (use_given)
        value[rows] = ((number + 0) in config) ? config[number + 0] : 0
    else
        value[rows] = parts[3]
    open = 0
    appending = 0
    next
}
END {
    if (failed)
        exit 1
    if (open)
        fail("setting " number " has no value line")
    if (rows == 0)
        fail("no settings found: is this the output of dlt-setup template?")
    print "| № | Настройка | Стойности и значение | " column " |"
    print "|---:|---|---|---:|"
    i = 1
    while (i <= rows) {
        j = i
        while (j < rows && num[j + 1] == num[j] + 1 && name[j + 1] == name[i] \
               && about[j + 1] == about[i] && value[j + 1] == value[i])
            j++
        label = (j > i) ? num[i] "–" num[j] : num[i]
        print "| " label " | " esc(name[i]) " | " esc(about[i]) " | " value[i] " |"
        i = j + 1
    }
}
'
