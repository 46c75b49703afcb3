#!/usr/bin/env python3
"""Cuts the game's Latin, Cyrillic and Arabic fonts down for the web build's first download.

Each font keeps the whole blocks the languages need, so that whatever a player types in the
search field still draws in the game's own face, and every other character the shipped texts
(the content packs and the interface's strings) use. Hinting, kerning and the shaping tables stay
as they are: kept characters draw exactly as with the whole font. A character that is left out
draws with the fallback font, as any character the font never had.
  font-subset.py RESOURCES OUT_DIR FONT...   (FONT: a path under RESOURCES, e.g. fonts/DejaVuSans.ttf)
The output depends only on the inputs (no time stamps): the build stays reproducible.
"""
import pathlib
import sys

from fontTools import subset

# Blocks kept whole, as (first, last) code points.
KEPT_BLOCKS = [
    (0x0000, 0x036F),  # Basic Latin to Latin Extended-B, IPA, spacing modifiers, combining marks
    (0x0370, 0x03FF),  # Greek (anatomy's and medicine's letters)
    (0x0400, 0x052F),  # Cyrillic and its supplement
    (0x0600, 0x06FF),  # Arabic
    (0x0750, 0x077F),  # Arabic Supplement
    (0x1E00, 0x1EFF),  # Latin Extended Additional
    (0x2000, 0x22FF),  # punctuation, super- and subscripts, currency, letterlike, number forms,
                       # arrows, mathematical operators
    (0x25A0, 0x26FF),  # geometric shapes, miscellaneous symbols (the stars of the scores)
    (0xFB50, 0xFDFF),  # Arabic Presentation Forms-A
    (0xFE70, 0xFEFF),  # Arabic Presentation Forms-B
    (0xFFFD, 0xFFFD),  # the replacement character
]


def shipped_text(resources):
    """Every character of the text files the game ships, licences aside."""
    chars = set()
    for path in sorted(resources.rglob("*.txt")):
        if path.name.startswith("LICENSE"):
            continue
        chars.update(path.read_text(encoding="utf-8-sig"))
    return "".join(sorted(chars))


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    resources, out_dir = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    unicodes = [c for first, last in KEPT_BLOCKS for c in range(first, last + 1)]
    text = shipped_text(resources)
    out_dir.mkdir(parents=True, exist_ok=True)
    for name in argv[3:]:
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.recalc_timestamp = False
        options.drop_tables += ["FFTM"]  # FontForge's own time stamps
        font = subset.load_font(str(resources / name), options)
        had = set(font.getBestCmap())
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes, text=text)
        subsetter.subset(font)
        out = out_dir / pathlib.Path(name).name
        tmp = out.with_suffix(".tmp")
        subset.save_font(font, str(tmp), options)
        # Every wanted character the whole font draws, the cut one draws too.
        kept = set(subset.load_font(str(tmp), options).getBestCmap())
        lost = sorted(c for c in had & (set(unicodes) | {ord(c) for c in text}) if c not in kept)
        if lost:
            tmp.unlink()
            print(f"font-subset: {name} lost " + " ".join(f"U+{c:04X}" for c in lost[:20]), file=sys.stderr)
            return 1
        tmp.replace(out)
        print(f"font-subset: {name} {(resources / name).stat().st_size} -> {out.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
