#!/usr/bin/env python3
"""Writes the game's font: DejaVu Sans cut down to the characters the game can draw.

The glyph atlas packs printable ASCII and Latin-1 (U+0020-007E, U+00A0-00FF); a few
typographic marks are kept beside them. Outlines, advances, kerning and vertical
metrics are copied unchanged, so text looks exactly as with the full font. Hinting is
dropped: the game rasterises outlines without it. The same source always gives the
same bytes (no timestamps are rewritten).

Needs fontTools (Debian: python3-fonttools) and the full font (Debian:
fonts-dejavu-core). Run from anywhere:

    tools/font/subset_font.py                  # writes assets/Fonts/DejaVuSans.ttf
    tools/font/subset_font.py --check          # exit 1 if the committed file is stale
"""

import argparse
import io
import os
import pathlib
import sys

SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's python3-fonttools installs

try:
    from fontTools import subset
except ImportError:
    # Another python3 (a virtualenv, pyenv) may come first on PATH: try the system's.
    if pathlib.Path(SYSTEM_PYTHON).is_file() and sys.executable != SYSTEM_PYTHON:
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, __file__, *sys.argv[1:]])
    sys.exit("subset_font.py: fontTools is missing (Debian package python3-fonttools)")

REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
DEFAULT_OUTPUT = REPO / "assets" / "Fonts" / "DejaVuSans.ttf"

# What the glyph atlas packs, then dashes, curly quotes, bullet and ellipsis.
CODE_POINTS = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x100))
    + [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026]
)


def subset_bytes(source: pathlib.Path) -> bytes:
    options = subset.Options()
    options.hinting = False          # unused by the rasteriser; most of the file
    options.notdef_outline = True    # the box drawn for a missing glyph stays as it was
    options.name_IDs = ["*"]         # copyright and licence records stay in the file
    options.name_languages = ["*"]
    options.legacy_kern = True       # keep the old 'kern' table beside GPOS
    options.layout_features = ["*"]
    options.recalc_timestamp = False
    options.drop_tables += ["FFTM"]  # FontForge's build dates: unused, and not subsettable
    font = subset.load_font(str(source), options, dontLoadGlyphNames=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CODE_POINTS)
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", type=pathlib.Path, default=DEFAULT_SOURCE,
                        help="the full DejaVuSans.ttf (default: %(default)s)")
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUTPUT,
                        help="where to write the subset (default: assets/Fonts/DejaVuSans.ttf)")
    parser.add_argument("--check", action="store_true",
                        help="compare with --out instead of writing it")
    args = parser.parse_args()

    if not args.source.is_file():
        print(f"subset_font.py: no source font at {args.source} "
              "(install fonts-dejavu-core or pass --source)", file=sys.stderr)
        return 2
    data = subset_bytes(args.source)
    if args.check:
        current = args.out.read_bytes() if args.out.is_file() else b""
        if current != data:
            print(f"subset_font.py: {args.out} differs from a fresh subset; run without --check",
                  file=sys.stderr)
            return 1
        return 0
    args.out.parent.mkdir(parents=True, exist_ok=True)
    temporary = args.out.with_name(args.out.name + ".subsetting")
    temporary.write_bytes(data)
    temporary.replace(args.out)  # never a half-written font
    print(f"{len(data):9d}  {args.out}  ({len(CODE_POINTS)} characters)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
