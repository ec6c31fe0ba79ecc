#!/usr/bin/env python3
"""Which folder of game/ includes which, and the arrows that point up the layers.

    scripts/folder_graph.py          # every arrow 'from -> to (includes)'
    scripts/folder_graph.py --up     # only the upward arrows, with their files

The layers run bottom to top in LAYERS; an arrow from a folder to one above it is
upward. Managers finding each other through Instance() cross layers by design, so an
upward include of a one-per-scene manager's header is marked "manager".
"""
import collections
import os
import re
import sys

LAYERS = ["data", "core", "effects", "aim", "input", "face", "judge", "flow", "audio", "ui", "feel",
          "registry", "app"]

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game")
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^/"]+)/([^"]+)"')


def arrows():
    found = collections.defaultdict(set)  # (from, to) -> {"file -> header"}
    for folder in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, folder)
        if not os.path.isdir(path):
            continue
        for dirpath, _, names in os.walk(path):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) != folder:
                            found[(folder, m.group(1))].add(f"{name} -> {m.group(2)}")
    return found


def is_manager(folder, header):
    path = os.path.join(ROOT, folder, header)
    with open(path, encoding="utf-8") as f:
        return "SingletonComponent<" in f.read()


def main():
    found = arrows()
    rank = {name: i for i, name in enumerate(LAYERS)}
    unknown = sorted({f for edge in found for f in edge if f not in rank})
    if unknown:
        print("folders missing from LAYERS: " + ", ".join(unknown), file=sys.stderr)
        return 1
    up_only = "--up" in sys.argv[1:]
    for (src, dst), uses in sorted(found.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
        up = rank[dst] > rank[src]
        if up_only and not up:
            continue
        print(f"{src} -> {dst} ({len(uses)}){'  UP' if up else ''}")
        if up_only:
            for use in sorted(uses):
                header = use.split(" -> ")[1]
                print(f"    {use}{'  (manager)' if is_manager(dst, header) else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
