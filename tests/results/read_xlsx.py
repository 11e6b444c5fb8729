#!/usr/bin/env python3
"""Prints an .xlsx workbook as JSON, read with nothing but the standard library:
{"sheets": [names in order], "cells": {sheet: {"A1": value}}, "charts": count}.
A string cell gives a string, a number cell a number."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def main(path):
    book = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in book.namelist():
        for si in ET.fromstring(book.read("xl/sharedStrings.xml")).iter(MAIN + "si"):
            shared.append("".join(t.text or "" for t in si.iter(MAIN + "t")))
    targets = {r.get("Id"): r.get("Target")
               for r in ET.fromstring(book.read("xl/_rels/workbook.xml.rels")).iter(PKG + "Relationship")}
    names, cells = [], {}
    for sheet in ET.fromstring(book.read("xl/workbook.xml")).iter(MAIN + "sheet"):
        name = sheet.get("name")
        names.append(name)
        values = cells.setdefault(name, {})
        xml = ET.fromstring(book.read("xl/" + targets[sheet.get(REL + "id")]))
        for c in xml.iter(MAIN + "c"):
            v = c.find(MAIN + "v")
            if v is None:
                continue
            kind = c.get("t")
            if kind == "s":
                values[c.get("r")] = shared[int(v.text)]
            elif kind in ("str", "inlineStr"):
                values[c.get("r")] = v.text
            else:
                values[c.get("r")] = float(v.text)
    charts = sum(1 for n in book.namelist() if n.startswith("xl/charts/chart"))
    json.dump({"sheets": names, "cells": cells, "charts": charts}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
