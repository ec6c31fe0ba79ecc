#!/usr/bin/env python3
"""Which folder of game/ includes which, and the arrows that point up the layers.

    scripts/folder_graph.py          # every arrow 'from -> to (includes)'
    scripts/folder_graph.py --up     # only the upward arrows, with their files
    scripts/folder_graph.py --check  # fails on an upward include with no reason

The layers run bottom to top in LAYERS; an arrow from a folder to one above it is
upward. Managers finding each other through Instance() cross layers by design, so an
upward include of a one-per-scene manager's header is marked "manager"; the few
other upward includes are listed in ALLOWED_UP with their reason.
"""
import collections
import os
import re
import sys

LAYERS = ["data", "core", "effects", "aim", "input", "face", "judge", "flow", "audio", "ui", "feel",
          "registry", "app"]

# "folder/file -> folder/header": why that include may point up.
ALLOWED_UP = {
    "face/face_parts_controller.h -> ui/parts_select_ui.h":
        "the controller holds the tray the scene wires to it and fills it with buttons",
    "face/face_parts_controller.cpp -> ui/parts_select_ui.h":
        "the controller holds the tray the scene wires to it and fills it with buttons",
}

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
    check = "--check" in sys.argv[1:]
    unexplained = []
    for (src, dst), uses in sorted(found.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
        up = rank[dst] > rank[src]
        if up:
            for use in sorted(uses):
                name, header = use.split(" -> ")
                # The bottom folder is the shared vocabulary: it reaches for nothing.
                manager = is_manager(dst, header) and src != LAYERS[0]
                if not manager and f"{src}/{name} -> {dst}/{header}" not in ALLOWED_UP:
                    unexplained.append(f"{src}/{name} -> {dst}/{header}")
        if check or (up_only and not up):
            continue
        print(f"{src} -> {dst} ({len(uses)}){'  UP' if up else ''}")
        if up_only:
            for use in sorted(uses):
                src_file, header = use.split(" -> ")
                reason = ALLOWED_UP.get(f"{src}/{src_file} -> {dst}/{header}")
                mark = "  (manager)" if is_manager(dst, header) else f"  ({reason})" if reason else ""
                print(f"    {use}{mark}")
    if check and unexplained:
        print("includes that point up the game's layers (fold the code down, or add the "
              "include to ALLOWED_UP with its reason):", file=sys.stderr)
        for use in unexplained:
            print("    game/" + use.replace(" -> ", " includes game/"), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
