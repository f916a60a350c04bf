#!/usr/bin/env python3
"""finish_site.py STAGE SITE WORKER_TEMPLATE NAMES_JSON

Makes the site a browser downloads (SITE) from the files the build put in STAGE: every file but
the page (index.html), the manifest and the service worker is named after a hash of its
content (tapdash.js becomes tapdash.3f9c01d2a4.js), and every reference to it in the site's
text files is rewritten. A returning player's browser then never mixes two builds: a file
of a new build has a new name, so no cache, however long it keeps files, can answer with the
old one. Only index.html, whose name cannot change, has to be asked for again; the service
worker does that first and falls back on its copy offline.

Last the worker is written from WORKER_TEMPLATE: the list of the hashed files it keeps, and a
cache named after everything in the site. NAMES_JSON (outside the site) tells the tests and
the benchmarks which file became which.

The output depends on the files' contents only: two builds of the same source in two folders
give the same bytes (the data packager's random package id and the build folder it writes
into tapdash.js are replaced here).
"""
import hashlib
import json
import os
import re
import shutil
import sys

# Named as they are, for ever: the page's address, what the browser reads to install it, and
# the worker, whose name the page registers.
FIXED = {"index.html", "manifest.webmanifest", "service-worker.js"}
# The files that may name others.
TEXT = (".html", ".js", ".webmanifest", ".json", ".css")


def digest(data, length=10):
    return hashlib.sha256(data).hexdigest()[:length]


def site_files(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def hashed_name(path, data):
    folder, name = os.path.split(path)
    stem, dot, extension = name.partition(".")
    return os.path.join(folder, f"{stem}.{digest(data)}.{extension}" if dot else f"{stem}.{digest(data)}")


def reference(name):
    # The name as a whole path, not a piece of a longer one.
    return re.compile(r"(?<![\w.\-])" + re.escape(name) + r"(?![\w\-]|\.\w)")


def reproducible(text, stage):
    # The data packager writes the data file's full path in the build folder, and a random id
    # the loader only uses with a cache we do not ask for: the build folder goes, and the id
    # is made from the text around it (the random one left out, or it would be random too).
    text = text.replace(stage.rstrip("/") + "/", "")
    package_id = re.compile(r'"package_uuid":\s*"[0-9a-f-]{36}"')
    made = digest(package_id.sub('"package_uuid": ""', text).encode(), 32)
    return package_id.sub(f'"package_uuid": "{made}"', text)


def with_true_sizes(page, contents, renamed):
    # The loading bar counts the bytes of the files the page's "tapdash-bytes" meta names
    # ("tapdash.wasm=709312 ..."), which arrive through a server that may compress them and
    # so not say. By now those names are the hashed ones; each gets the size of the file as
    # written, which for a rewritten text file is not the size the build first wrote.
    sizes = {renamed[path]: len(data) for path, data in contents.items() if path in renamed}

    def counted(meta):
        entries = []
        for entry in meta.group(2).split():
            name, _, _ = entry.partition("=")
            if name not in sizes:
                raise SystemExit(f"finish_site: the page counts {name}, which the site does not hold")
            entries.append(f"{name}={sizes[name]}")
        return meta.group(1) + " ".join(entries) + meta.group(3)

    return re.sub(r'(<meta name="tapdash-bytes" content=")([^"]*)(")', counted, page)


def with_first_pictures(page, loader):
    # The page begins decoding the start screen's pictures as soon as the first data package is
    # here, while the wasm compiles and the game starts, so it needs to know where they lie in
    # the package before the game's loader could tell it: the "tapdash-first-pictures" meta
    # gets "NAME=START-END" for each picture the package holds whole (the others are empty
    # stand-ins for the later package's).
    meta = re.compile(r'(<meta name="tapdash-first-pictures" content=")([^"]*)(")')
    if not meta.search(page):
        return page
    listing = re.search(r'loadPackage\((\{"files":.*?\})\)', loader or "")
    if not listing:
        raise SystemExit("finish_site: the page lists the first package's pictures, but tapdash.js lists no package")
    pictures = [f"{f['filename']}={f['start']}-{f['end']}" for f in json.loads(listing.group(1))["files"]
                if f["end"] > f["start"] and re.search(r"\.(svg|png)$", f["filename"], re.I)]
    return meta.sub(lambda found: found.group(1) + " ".join(pictures) + found.group(3), page)


def main(stage, site, template, names_json):
    stage = os.path.abspath(stage)
    files = site_files(stage)
    contents = {}
    for path in files:
        with open(os.path.join(stage, path), "rb") as f:
            data = f.read()
        if path.endswith(TEXT):
            data = reproducible(data.decode("utf-8"), stage).encode("utf-8")
        contents[path] = data
    patterns = {path: reference(path) for path in files if path not in FIXED}

    def names_in(path):
        if not path.endswith(TEXT):
            return set()
        text = contents[path].decode("utf-8")
        return {other for other, pattern in patterns.items() if other != path and pattern.search(text)}

    def rewritten(path):
        if not path.endswith(TEXT):
            return contents[path]
        text = contents[path].decode("utf-8")
        for other in names_in(path):
            text = patterns[other].sub(renamed[other], text)
        return text.encode("utf-8")

    # A file is named once the files it names are: leaves first (wasm, data, font, icons),
    # then tapdash.js, then the page's scripts, and the fixed files last.
    renamed = {}
    pending = [path for path in files if path not in FIXED]
    while pending:
        ready = [path for path in pending if names_in(path) <= renamed.keys()]
        if not ready:
            raise SystemExit(f"finish_site: files that name each other: {', '.join(pending)}")
        for path in ready:
            contents[path] = rewritten(path)
            renamed[path] = hashed_name(path, contents[path])
            pending.remove(path)
    for path in files:
        if path in FIXED:
            contents[path] = rewritten(path)
    if "index.html" in contents:
        page = with_true_sizes(contents["index.html"].decode("utf-8"), contents, renamed)
        loader = contents.get("tapdash.js", b"").decode("utf-8")
        contents["index.html"] = with_first_pictures(page, loader).encode("utf-8")

    if os.path.isdir(site):
        shutil.rmtree(site)
    written = {}
    for path in files:
        out = renamed.get(path, path)
        os.makedirs(os.path.dirname(os.path.join(site, out)) or site, exist_ok=True)
        with open(os.path.join(site, out), "wb") as f:
            f.write(contents[path])
        written[out] = contents[path]

    fingerprint = "".join(f"{name} {digest(data, 64)}\n" for name, data in sorted(written.items()))
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@TAPDASH_SITE_HASH@", digest(fingerprint.encode(), 16))
    worker = worker.replace("@TAPDASH_HASHED_FILES@", ", ".join(json.dumps(renamed[path]) for path in sorted(renamed)))
    with open(os.path.join(site, "service-worker.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    with open(names_json, "w", encoding="utf-8") as f:
        json.dump(renamed, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
