#!/usr/bin/env python3
"""Writes the bitmap font metrics files (.fnt, text form) that the program names into resources/.

The metrics are fixed and deterministic: each character's advance is a fraction of the font size
chosen by the shape of its base letter (accented letters advance like their base letter, combining
marks not at all), so layouts can be checked exactly. Run from the repository root:
    python3 tools/fontgen/make_fonts.py
"""
import os
import sys
import unicodedata

# Name, size in points. The line height is 1.25 x the size, the base line 1.0 x the size.
FONTS = [
    ("font.fnt", 40),
    ("font_score_1.fnt", 36),
    ("font_score_2.fnt", 36),
    ("font_score_4.fnt", 36),
    ("font-bonus-score.fnt", 32),
    ("font-result.fnt", 32),
    ("font_3.fnt", 30),
    ("font_8.fnt", 30),
]


def character_set():
    codes = set(range(0x20, 0x7F))                 # ASCII
    codes |= set(range(0xA0, 0x100))               # Latin-1 supplement
    codes |= set(range(0x100, 0x180))              # Latin extended A (Đ đ among them)
    codes |= {0x1A0, 0x1A1, 0x1AF, 0x1B0}          # Ơ ơ Ư ư
    codes |= set(range(0x1EA0, 0x1EFA))            # Vietnamese letters with tone marks
    codes |= {0x300, 0x301, 0x303, 0x309, 0x323}   # the five tone marks as combining marks
    codes |= {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AB, 0x20AC}
    return sorted(c for c in codes if unicodedata.category(chr(c)) != "Cc")


NARROW = set("ijl!|.,:;'`I")
SEMI = set("ftr()[]{}\"-/\\")
WIDE = set("mwMW@%")
FULL = {0x2014, 0x2026}


def fraction(code):
    ch = chr(code)
    if unicodedata.combining(ch):
        return 0.0
    if code in FULL:
        return 1.0
    base = unicodedata.normalize("NFD", ch)[0]
    if base in (" ", "\u00a0"):
        return 0.28
    if base in NARROW:
        return 0.25
    if base in SEMI:
        return 0.35
    if base in WIDE:
        return 0.85
    if base.isdigit():
        return 0.55
    if base.isupper():
        return 0.65
    if base.islower():
        return 0.52
    return 0.55


def font_text(name, size):
    line_height = round(size * 1.25)
    base = size
    page = os.path.splitext(name)[0] + ".png"
    codes = character_set()
    out = [
        f'info face="{os.path.splitext(name)[0]}" size={size} bold=0 italic=0 charset="" unicode=1 '
        f"stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1",
        f"common lineHeight={line_height} base={base} scaleW=1024 scaleH=1024 pages=1 packed=0",
        f'page id=0 file="{page}"',
        f"chars count={len(codes)}",
    ]
    x = y = 0
    for code in codes:
        advance = round(size * fraction(code))
        width = advance
        if x + width > 1024:
            x = 0
            y += line_height
        out.append(
            f"char id={code} x={x} y={y} width={width} height={line_height} xoffset=0 yoffset=0 "
            f"xadvance={advance} page=0 chnl=15"
        )
        x += width + 1
    out.append("kernings count=0")
    return "\n".join(out) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    for name, size in FONTS:
        with open(os.path.join(root, name), "w", encoding="ascii", newline="\n") as f:
            f.write(font_text(name, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
