#!/usr/bin/env python3
"""build_site_twice.py --source DIR --work DIR --site PATH [--jobs N]

Builds the web site twice from the same source and says whether the two sites are the same
bytes. A site that changes with every build makes every returning player download the whole
game again, so nothing of the build may go into it: not the folder it was built in, not the
time, not the order in which a disk lists a folder.

The source (the files git knows of, as they are in the working tree, and new files not
ignored) is copied to two folders of different names and lengths, on two file systems where
the machine has a second one (/dev/shm), which list folders in different orders. Each copy is
configured with the `web` preset and its site built from scratch, one after the other (so at
different times), in different time zones. Then the two sites are compared file by file;
every file that is only in one of them or differs is named, and the test fails.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import time


def source_files(source):
    listing = subprocess.run(
        ["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        capture_output=True)
    if listing.returncode != 0:
        raise SystemExit(f"{source} is not a git checkout, so which of its files are the source "
                         f"is not known: {listing.stderr.decode('utf-8', 'replace').strip()}")
    listed = listing.stdout.decode("utf-8").split("\0")
    # A file deleted in the working tree but not yet in git's index is not part of the source.
    return sorted(path for path in listed if path and os.path.isfile(os.path.join(source, path)))


def copy_source(source, files, copy, keep_times):
    if os.path.exists(copy):
        shutil.rmtree(copy)
    for path in files:
        target = os.path.join(copy, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # One copy keeps the files' times, the other has them all new.
        (shutil.copy2 if keep_times else shutil.copy)(os.path.join(source, path), target)


def build(copy, jobs, zone):
    environment = dict(os.environ, TZ=zone)
    started = time.monotonic()
    for command in (["cmake", "--preset", "web"],
                    ["cmake", "--build", "--preset", "web", "--target", "tapdash_site",
                     "-j", str(jobs)]):
        result = subprocess.run(command, cwd=copy, env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if result.returncode != 0:
            sys.stdout.write(result.stdout.decode("utf-8", "replace"))
            raise SystemExit(f"{' '.join(command)} failed in {copy}")
    print(f"built {copy} in {time.monotonic() - started:.0f} s (TZ={zone})", flush=True)


def site_files(site):
    found = set()
    for folder, _, names in os.walk(site):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), site))
    return found


def first_difference(a, b):
    for offset, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return offset
    return min(len(a), len(b))


def excerpt(data, offset):
    piece = data[max(0, offset - 40):offset + 40]
    return piece.decode("utf-8", "replace").replace("\n", "\\n")


def differences(first, second):
    """Each file only in one site or differing between them, with a line on how."""
    files_a, files_b = site_files(first), site_files(second)
    found = []
    for path in sorted(files_a ^ files_b):
        found.append(f"{path}: only in {first if path in files_a else second}")
    for path in sorted(files_a & files_b):
        with open(os.path.join(first, path), "rb") as f:
            a = f.read()
        with open(os.path.join(second, path), "rb") as f:
            b = f.read()
        if a != b:
            at = first_difference(a, b)
            found.append(f"{path}: {len(a)} and {len(b)} bytes, first difference at byte {at}:\n"
                         f"    {excerpt(a, at)}\n    {excerpt(b, at)}")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[1])
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True, help="a folder for the first copy")
    parser.add_argument("--site", required=True, help="the site's path in a copy, as the web preset builds it")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    arguments = parser.parse_args()

    files = source_files(arguments.source)
    os.makedirs(arguments.work, exist_ok=True)
    # Named after the work folder, so that running again replaces what a failed run kept.
    tag = hashlib.sha256(os.path.abspath(arguments.work).encode()).hexdigest()[:8]
    second_place = "/dev/shm" if os.access("/dev/shm", os.W_OK) else arguments.work
    copies = [(os.path.join(os.path.abspath(arguments.work), "s"), True, "UTC"),
              (os.path.join(second_place, f"tapdash-reproducible-{tag}-second-source"),
               False, "Asia/Shanghai")]
    started = time.monotonic()
    for copy, keep_times, zone in copies:
        copy_source(arguments.source, files, copy, keep_times)
        build(copy, arguments.jobs, zone)
    sites = [os.path.join(copy, arguments.site) for copy, _, _ in copies]

    # Two empty sites would be the same too.
    for site in sites:
        for needed in ("index.html", "service-worker.js"):
            if not os.path.isfile(os.path.join(site, needed)):
                raise SystemExit(f"the build made no {needed} in {site}")
    found = differences(*sites)
    print(f"{len(site_files(sites[0]))} files compared; two builds took "
          f"{time.monotonic() - started:.0f} s with {arguments.jobs} jobs")
    if found:
        print(f"the two sites differ ({sites[0]} and {sites[1]}, kept):")
        print("\n".join(found))
        return 1
    for copy, _, _ in copies:
        shutil.rmtree(copy)
    print("the two sites are the same bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
