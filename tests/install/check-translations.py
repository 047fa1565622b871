#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menu entry's and the AppStream description's texts in English, the
untranslated default both formats expect, each with its German translation:
the desktop entry's GenericName, Comment and Keywords with [de], and every
summary, paragraph, list item, keyword and developer name of the AppStream
file followed by its xml:lang="de" twin. No German in the defaults, German in
each translation. Prints what is wrong, exits 1 then.
    check-translations.py DESKTOP_FILE METAINFO_FILE
"""

import re
import sys
import xml.etree.ElementTree as ET

GERMAN = re.compile(r"[äöüÄÖÜß]|\b(Wanne|Wannen|Stechheber|Gleichgewicht|Gleichgewichts|Chemie|"
                    r"Simulation des|und|der|die|das|mit|für|bis)\b")
# Names that are the same in both languages.
NAMES = {"Le Chatelier"}
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
faults = []


def check_pair(where, english, german):
    if english is None or not english.strip():
        faults.append(f"{where}: no English default")
    elif GERMAN.search(english):
        faults.append(f"{where}: the default is not English: {english!r}")
    if german is None or not german.strip():
        faults.append(f"{where}: no German translation")
    elif german == english and german not in NAMES:
        faults.append(f"{where}: the German is the English text: {german!r}")


def check_desktop(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    for key in ("GenericName", "Comment", "Keywords"):
        check_pair(f"{path}: {key}", entry.get(key), entry.get(key + "[de]"))
    if entry.get("Name") != "Lumtaris":
        faults.append(f"{path}: Name is {entry.get('Name')!r}")
    if GERMAN.search(entry.get("Keywords[de]", "")) is None:
        faults.append(f"{path}: Keywords[de] holds no German word")


def check_metainfo(path):
    root = ET.parse(path).getroot()
    for parent in [root, root.find("description"), root.find("description/ul"),
                   root.find("keywords")]:
        children = list(parent) if parent is not None else []
        for i, child in enumerate(children):
            if child.tag not in ("summary", "p", "li", "keyword", "developer_name"):
                continue
            if LANG in child.attrib:
                if child.attrib[LANG] != "de":
                    faults.append(f"{path}: {child.tag} in {child.attrib[LANG]!r}")
                continue
            twin = children[i + 1] if i + 1 < len(children) else None
            german = twin.text if twin is not None and twin.tag == child.tag and \
                twin.attrib.get(LANG) == "de" else None
            check_pair(f"{path}: <{child.tag}> {(child.text or '').strip()[:40]!r}",
                       child.text, german)


check_desktop(sys.argv[1])
check_metainfo(sys.argv[2])
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
