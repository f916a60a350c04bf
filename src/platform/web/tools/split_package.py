#!/usr/bin/env python3
"""split_package.py ASSETS SOUNDS FIRST LATER PICTURE...

Splits the game's assets in two, so that a first visit downloads only what the first screen
shows before that screen is up:

FIRST (a folder, which the data packager makes into tapdash.data) holds the scenes, the
templates and the pictures named on the command line (PICTURE: a path under Resources, such as
UI/StartBG.svg), and a stand-in for every other file, so the game finds each one where it
expects it: an empty file for a picture (the page answers "not decoded yet" until the real one
arrives), and for a sound its first MP3 frame, LAME's Info frame, which says to the sample how
long the sound lasts and so is all the game reads of it.

LATER (tapdash-later.data) holds those files whole: four bytes (little-endian) giving the length
of a JSON index {"files": [{"name", "start", "end"}]}, the index, then the files one after
another; names are where the game sees them (/assets/Resources/...), offsets count from the end
of the index. The page fetches it after the first complete frame, or as soon as the game wants
a file of it.

ASSETS holds Resources and Scenes; SOUNDS the MP3s, which the game finds under
Resources/AudioClip. The output depends on the inputs' contents only.
"""
import json
import os
import shutil
import struct
import sys

MOUNT = "/assets"
PICTURES = (".svg", ".png")


def files_under(folder):
    found = []
    for base, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/"))
    return sorted(found)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


MPEG1_KBPS = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
MPEG2_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
MPEG1_RATES = [44100, 48000, 32000]


def info_frame(data):
    """The MP3's first frame when it is an Info (or Xing) frame: the sound's length and no
    sound. None otherwise: then the game needs the whole file to know how long it is."""
    at = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F))
    header = data[at:at + 4]
    if len(header) < 4 or header[0] != 0xFF or (header[1] & 0xE0) != 0xE0:
        return None
    version = (header[1] >> 3) & 3  # 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    layer = (header[1] >> 1) & 3  # 1: layer III
    bitrate_index = header[2] >> 4
    rate_index = (header[2] >> 2) & 3
    if version == 1 or layer != 1 or bitrate_index in (0, 15) or rate_index == 3:
        return None
    mpeg1 = version == 3
    rate = MPEG1_RATES[rate_index] // (1 if mpeg1 else 2 if version == 2 else 4)
    samples = 1152 if mpeg1 else 576
    bitrate = (MPEG1_KBPS if mpeg1 else MPEG2_KBPS)[bitrate_index] * 1000
    length = samples // 8 * bitrate // rate + ((header[2] >> 1) & 1)
    mono = (header[3] >> 6) == 3
    side = (17 if mono else 32) if mpeg1 else (9 if mono else 17)
    tag = at + 4 + (0 if header[1] & 1 else 2) + side
    if data[tag:tag + 4] not in (b"Info", b"Xing") or at + length > len(data):
        return None
    return data[:at + length]


def main(assets, sounds, first, later, pictures):
    shutil.rmtree(first, ignore_errors=True)
    # Where each file goes in the first package, and what comes later.
    files = [(os.path.join(assets, "Resources", name), "Resources/" + name)
             for name in files_under(os.path.join(assets, "Resources"))]
    files += [(os.path.join(assets, "Scenes", name), "Scenes/" + name)
              for name in files_under(os.path.join(assets, "Scenes"))]
    files += [(os.path.join(sounds, name), "Resources/AudioClip/" + name)
              for name in files_under(sounds) if name.endswith(".mp3")]
    first_pictures = {"Resources/" + name for name in pictures}
    unknown = first_pictures - {place for _, place in files}
    if unknown:
        raise SystemExit("split_package: no such picture: " + ", ".join(sorted(unknown)))
    index = []
    body = bytearray()
    for source, place in files:
        data = read(source)
        stand_in = data
        if place.endswith(PICTURES) and place not in first_pictures:
            stand_in = b""
        elif place.endswith(".mp3"):
            stand_in = info_frame(data) or data
        write(os.path.join(first, place), stand_in)
        if stand_in is not data:
            index.append({"name": f"{MOUNT}/{place}", "start": len(body), "end": len(body) + len(data)})
            body += data
    head = json.dumps({"files": index}, separators=(",", ":")).encode("utf-8")
    write(later, struct.pack("<I", len(head)) + head + bytes(body))


if __name__ == "__main__":
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
