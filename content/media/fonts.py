#!/usr/bin/python3
"""Copies the game's fonts out of the system font packages and checks what they cover.

Usage: fonts.py OUTDIR

The resource loader opens .ttf and .otf files only, so the CJK face is taken out of its .ttc
collection (the first face, the proportional one) and saved as a plain .ttf. Timestamps in the
font header are kept as they are, so the output is the same on every run. Exits non-zero,
naming the missing characters, when a font lacks a character the pack needs.
"""

import shutil
import sys

from fontTools.ttLib import TTCollection, TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def span(first, last):
    return set(range(first, last + 1))


# Latin with the accents of Spanish, French and Italian, Cyrillic, Arabic letters and digits,
# and the Arabic presentation forms that shaping produces.
NEEDED_DEJAVU = (span(0x20, 0x7E) | span(0xA0, 0xFF) | {0x152, 0x153, 0x178, 0x2019, 0x2026, 0x20AC}
                 | span(0x410, 0x44F) | {0x401, 0x451}
                 | {0x60C, 0x61B, 0x61F} | span(0x621, 0x63A) | span(0x640, 0x652) | span(0x660, 0x669)
                 | span(0xFE70, 0xFE74) | span(0xFE76, 0xFEFC))
# Bold is used for titles and buttons in the Latin and Cyrillic languages.
NEEDED_DEJAVU_BOLD = span(0x20, 0x7E) | span(0xA0, 0xFF) | span(0x410, 0x44F) | {0x401, 0x451}
# Full-width punctuation and a sample of the anatomy and UI vocabulary; the face covers the
# whole GB 2312 set, which this only spot-checks.
NEEDED_CJK = (span(0x20, 0x7E) | span(0x3000, 0x3003) | span(0xFF01, 0xFF1F)
              | {ord(c) for c in "简体中文解剖学测验心脏肝肺肾脾胃肠胰胆囊膀胱子宫卵巢前列腺甲状腺大脑小脑"
                 "脑干骨盆肌肉心电图药物正确错误得分最佳难度简单困难设置语言关于反馈排行榜好友"
                 "头颈胸腹部全身食管气管支气管主动脉静脉动脉淋巴结房室传导阻滞颤动扑动窦性"})


def check(path, font, needed):
    cmap = font.getBestCmap()
    missing = sorted(c for c in needed if c not in cmap)
    if missing:
        sys.exit(f"{path}: missing " + " ".join(f"U+{c:04X}" for c in missing))


def main():
    out = sys.argv[1]
    for name, needed in (("DejaVuSans", NEEDED_DEJAVU), ("DejaVuSans-Bold", NEEDED_DEJAVU_BOLD)):
        src = DEJAVU + name + ".ttf"
        check(src, TTFont(src, lazy=True), needed)
        shutil.copyfile(src, f"{out}/{name}.ttf")

    collection = TTCollection(WQY, recalcTimestamp=False, recalcBBoxes=False)
    face = collection.fonts[0]
    check(WQY, face, NEEDED_CJK)
    face.save(f"{out}/WenQuanYiMicroHei.ttf", reorderTables=True)


if __name__ == "__main__":
    main()
