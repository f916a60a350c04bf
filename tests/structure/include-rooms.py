#!/usr/bin/env python3
"""include-rooms.py [SOURCE_DIR]

The code is a stack of rooms, and each room may include only rooms below it: a room that
looks up (or sideways, to a room on its own floor) drags the rooms above into everything
that uses it, and sooner or later into a circle. This reads the include lines of every file
under SOURCE_DIR (default: the project's src) and names each include that runs up or
sideways, and each folder that has no place in the order; it fails if there is any.
"""
import os
import re
import sys

# The floors, bottom first; rooms on one floor know nothing of each other. A new folder
# under src gets its place here.
FLOORS = [
    ("engine", "text"),
    ("frontend",),
    ("core",),
    ("services",),
    ("ads",),
    ("character",),
    ("ui",),
    ("game",),
    ("platform/desktop", "platform/jni", "platform/null"),
    ("platform/sdl", "platform/web"),
    ("app",),
]
FLOOR_OF = {room: floor for floor, rooms in enumerate(FLOORS) for room in rooms}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def room_of(path):
    """The room of a path below src: its folder, or platform/ and the backend's folder."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    return "/".join(parts[:2]) if parts[0] == "platform" and len(parts) > 2 else parts[0]


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
    problems = []
    for folder, _, files in sorted(os.walk(source)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), source).replace(os.sep, "/")
            room = room_of(path)
            if room is None:
                continue
            if room not in FLOOR_OF:
                problems.append(f"{path}: the room {room} has no place in the order")
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = room_of(match.group(1))
                    if target is None or target == room or target not in FLOOR_OF:
                        continue
                    if FLOOR_OF[target] >= FLOOR_OF[room]:
                        way = "up" if FLOOR_OF[target] > FLOOR_OF[room] else "sideways"
                        problems.append(f"{path}:{number}: {room} includes {match.group(1)}"
                                        f" ({way}, to {target})")
    for problem in problems:
        print(problem)
    if problems:
        order = " < ".join(" ".join(rooms) for rooms in FLOORS)
        print(f"{len(problems)} problem(s) with the order of the rooms: {order}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
