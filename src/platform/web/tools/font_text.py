#!/usr/bin/env python3
"""font_text.py OUT FILE...: writes to OUT every character the game can show, for the font
subset the web page ships.

From templates and scenes (.json): every character of every "text" value. From C++ sources
and the page's scripts: every character of each double-quoted string literal that holds a
non-ASCII character (the game's Chinese texts, with the digits and signs written beside them,
and the page's own, such as its ended screen). Always: ASCII digits, punctuation and
the space, which numbers and counters need.
"""
import json
import re
import string
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def texts_in_json(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key == "text" and isinstance(inner, str):
                yield inner
            else:
                yield from texts_in_json(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from texts_in_json(inner)


def texts_in_cpp(source):
    for literal in LITERAL.findall(source):
        if any(ord(c) > 127 for c in literal):
            yield literal.replace("\\n", "")


def main(out, files):
    shown = set(string.digits + string.punctuation + " ")
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        found = texts_in_json(json.loads(text)) if path.endswith(".json") else texts_in_cpp(text)
        for piece in found:
            shown.update(c for c in piece if c.isprintable())
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(shown)) + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
