#!/usr/bin/env python3
"""Writes TKESTROEDITOR.bmp, the palette icon of the editor: a 32 x 32 bitmap with
256 colours (8 bits per pixel, indexed), drawn from the pixel map below.

Usage: make_palette_icon.py OUTPUT.bmp
"""
import struct
import sys

SIZE = 32

# The named colours come first in the colour table; the rest of its 256 entries is a
# 6 x 6 x 6 colour cube and a grey ramp, so that the bitmap carries a full table.
NAMED = {
    ".": (255, 0, 255),    # outside the rounded frame: the key colour, shown transparent
    "#": (30, 30, 30),     # the editor's dark background
    "b": (0, 122, 204),    # title bar
    "w": (240, 240, 240),  # title bar text
    "k": (86, 156, 214),   # keyword
    "s": (206, 145, 120),  # string
    "c": (106, 153, 85),   # comment
    "t": (212, 212, 212),  # plain text
    "g": (55, 148, 60),    # inserted line of a diff
    "r": (190, 60, 60),    # removed line of a diff
    "n": (110, 110, 110),  # line numbers
    "f": (70, 70, 70),     # frame
}

PIXELS = [
    "..ffffffffffffffffffffffffffff..",
    ".fbbbbbbbbbbbbbbbbbbbbbbbbbbbbf.",
    "fbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbf",
    "fbbwwbbwwbbbbbbbbbbbbbbbbbbbbbbf",
    "fbbwwbwwbbbbbbbbbbbbbbbbbbbbbbbf",
    "fbbwwwwbbbbbbbbbbbbbbbbbbbbbbbbf",
    "fbbwwbwwbbbbbbbbbbbbbbbbbbbbbbbf",
    "fbbwwbbwwbbbbbbbbbbbbbbbbbbbbbbf",
    "fbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbf",
    "f##############################f",
    "f#n##kkkkk#ttttt(tt)###########f",
    "f##############################f",
    "f#n##t####kkk#ttt#s#sss########f",
    "f##############################f",
    "f#n##t####tttt#ssssss##########f",
    "f##############################f",
    "f#n##cccccccccccccc############f",
    "f##############################f",
    "f#n##rrrrrrrrrrrrrrrrrrrrrrrrr#f",
    "f#n##rrrrrrrrrrrrrrrrrrrrrrrrr#f",
    "f##############################f",
    "f#n##ggggggggggggggggggggggggg#f",
    "f#n##ggggggggggggggggggggggggg#f",
    "f##############################f",
    "f#n##t####kkkkkk#tt############f",
    "f##############################f",
    "f#n##ttttt#####################f",
    "f##############################f",
    "f##############################f",
    "f##############################f",
    ".f############################f.",
    "..ffffffffffffffffffffffffffff..",
]


def colour_table():
    table = list(NAMED.values())
    levels = (0, 51, 102, 153, 204, 255)
    table += [(r, g, b) for r in levels for g in levels for b in levels]
    greys = 256 - len(table)
    table += [(g, g, g) for g in (8 + i * 240 // (greys - 1) for i in range(greys))]
    assert len(table) == 256
    return table


def pixel_indices():
    index_of = {key: i for i, key in enumerate(NAMED)}
    # Characters without a colour of their own (the brackets) draw as plain text.
    rows = []
    for line in PIXELS:
        assert len(line) == SIZE, line
        rows.append([index_of.get(ch, index_of["t"]) for ch in line])
    assert len(rows) == SIZE
    return rows


def bitmap_bytes():
    table = colour_table()
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in table)
    # Rows are stored bottom-up; 32 one-byte pixels already fill a multiple of 4 bytes.
    pixels = b"".join(bytes(row) for row in reversed(pixel_indices()))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(bitmap_bytes())


if __name__ == "__main__":
    main()
