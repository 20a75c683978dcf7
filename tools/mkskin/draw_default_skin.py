#!/usr/bin/env python3
"""Draws the default skin and builds its three skin files.

Step 1 (skipped with --no-draw) draws every frame as a PNG picture under data/skin/src/<Skin>/
(NN.png, NN = the frame number the chart view uses, from 01). Step 2 runs mkskin on each folder
with the frame offsets and the colour key below, writing data/skin/<Skin>.tvs. Edit the pictures
and run with --no-draw to rebuild the skin files from them.

    tools/mkskin/draw_default_skin.py --mkskin build/tools/mkskin/mkskin [--no-draw]

Frame use (numbers from 1):
  Grid.tvs     1 main-grid line, 6 cell line, 5 auxiliary line (dotted), 2 / 10 selection edges
               (horizontal / vertical), 9 column, 11 BPM column, 15 first lane column,
               16 first background column; 3, 4, 7, 8, 12-14 spare lines and columns.
  Note.tvs     1 value (beat fraction, tempo), 2-8 lanes 1-7, 9 background channel, 10 M-slot,
               11-19 the same as long-note marks (+9), 20 selected, 29 selected long-note mark;
               21-28 spare (selected look). Notes are 44 x 12 with offset (2, -11): the note's
               bottom row lies on its tick line and the column borders stay visible.
  CellNum.tvs  1-10 digits 0-9, 11 the glyph before a cell number.
"""
import argparse
import os
import struct
import subprocess
import zlib

KEY = "#FF00FF"  # shown nowhere: transparent pixels become this colour key
CLEAR = None

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[CLEAR] * w for _ in range(h)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(y0, 0), min(y1, self.h)):
            row = self.px[y]
            for x in range(max(x0, 0), min(x1, self.w)):
                row[x] = colour

    def save(self, path):
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for p in row:
                raw.extend((0, 0, 0, 0) if p is None else (p[0], p[1], p[2], 255))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def shade(c, k):
    return tuple(int(v * k) for v in c)


# --- Grid.tvs -------------------------------------------------------------------------------
WIDTH_ALL = 34 * 48
BORDER = (42, 45, 53)
SELECT = (64, 224, 255)


def line(colour, height=1, dotted=False):
    c = Canvas(WIDTH_ALL, height)
    for x in range(WIDTH_ALL):
        if not dotted or x % 4 < 2:
            c.fill(x, 0, x + 1, height, colour)
    return c


def column(colour, border_width=1):
    c = Canvas(48, 1200)
    c.fill(0, 0, border_width, 1200, colour)
    return c


def grid_frames():
    vertical = Canvas(2, 1200)
    vertical.fill(0, 0, 2, 1200, SELECT)
    return [
        line((58, 63, 74)),            # 1 main-grid line
        line(SELECT, 2),               # 2 selection, top and bottom
        line((80, 88, 104)),           # 3
        line((42, 46, 54)),            # 4
        line((68, 75, 88), dotted=True),  # 5 auxiliary line
        line((176, 180, 192)),         # 6 cell line
        line((96, 104, 120)),          # 7
        line((122, 128, 144)),         # 8
        column(BORDER),                # 9 column
        vertical,                      # 10 selection, left and right
        column((110, 86, 40)),         # 11 BPM column
        column((60, 64, 76)),          # 12
        column((80, 60, 60)),          # 13
        column((60, 80, 60)),          # 14
        column((136, 144, 160), 2),    # 15 first lane
        column((150, 120, 190), 2),    # 16 first background channel
    ]


# --- Note.tvs -------------------------------------------------------------------------------
WHITE, BLUE, GOLD = (232, 232, 240), (60, 140, 255), (255, 200, 48)
LANES = [WHITE, BLUE, WHITE, GOLD, WHITE, BLUE, WHITE]
BACKGROUND, MSLOT, VALUE, SELECTED = (150, 128, 200), (60, 210, 160), (95, 191, 127), (255, 64, 96)
NOTE_W, NOTE_H = 44, 12


def note(colour):
    c = Canvas(NOTE_W, NOTE_H)
    c.fill(0, 0, NOTE_W, NOTE_H, colour)
    c.fill(1, 1, NOTE_W - 1, NOTE_H - 2, shade(colour, 0.38))  # dark body under the white label
    for x, y in ((0, 0), (NOTE_W - 1, 0), (0, NOTE_H - 1), (NOTE_W - 1, NOTE_H - 1)):
        c.px[y][x] = CLEAR  # rounded corners (the key colour)
    return c


def long_mark(colour):
    # Every row alike and no key pixel: the mark is stretched over the whole long note.
    c = Canvas(NOTE_W, NOTE_H)
    c.fill(0, 0, NOTE_W, NOTE_H, colour)
    c.fill(2, 0, NOTE_W - 2, NOTE_H, shade(colour, 0.30))
    c.fill(NOTE_W // 2 - 2, 0, NOTE_W // 2 + 2, NOTE_H, shade(colour, 0.65))
    return c


def note_frames():
    kinds = [VALUE] + LANES + [BACKGROUND, MSLOT]          # frames 1..10
    frames = [note(k) for k in kinds]
    frames += [long_mark(k) for k in kinds[1:]]             # 11..19
    frames += [note(SELECTED) for _ in range(20, 29)]       # 20..28
    frames.append(long_mark(SELECTED))                      # 29
    return frames


# --- CellNum.tvs ----------------------------------------------------------------------------
GLYPHS = {
    "0": "01110 10001 10011 10101 11001 10001 01110",
    "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111",
    "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010",
    "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110",
    "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110",
    "9": "01110 10001 10001 01111 00001 00010 01100",
    "#": "01010 01010 11111 01010 11111 01010 01010",
}
SCALE = 6
DIGIT = (92, 104, 132)


def glyph(ch):
    rows = GLYPHS[ch].split()
    c = Canvas(5 * SCALE, 7 * SCALE)
    for y, bits in enumerate(rows):
        for x, b in enumerate(bits):
            if b == "1":
                c.fill(x * SCALE, y * SCALE, (x + 1) * SCALE, (y + 1) * SCALE, DIGIT)
    return c


def cellnum_frames():
    return [glyph(d) for d in "0123456789#"]


SKINS = {
    # name: (frames, offset of every frame)
    "Grid": (grid_frames, (0, 0)),
    "Note": (note_frames, (2, -(NOTE_H - 1))),
    "CellNum": (cellnum_frames, (5, -(7 * SCALE) // 2)),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--mkskin", default=os.path.join(ROOT, "build", "tools", "mkskin", "mkskin"))
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "skin"))
    parser.add_argument("--no-draw", action="store_true", help="rebuild from the existing pictures")
    args = parser.parse_args()
    for name, (make, (dx, dy)) in SKINS.items():
        folder = os.path.join(args.out, "src", name)
        os.makedirs(folder, exist_ok=True)
        if not args.no_draw:
            for old in os.listdir(folder):
                if old.endswith(".png"):
                    os.remove(os.path.join(folder, old))
            for i, canvas in enumerate(make(), start=1):
                canvas.save(os.path.join(folder, "%02d.png" % i))
        pictures = sorted(p for p in os.listdir(folder) if p.endswith(".png"))
        cmd = [args.mkskin, "--key", KEY, "-o", os.path.join(args.out, name + ".tvs")]
        cmd += ["%s@%d,%d" % (os.path.join(folder, p), dx, dy) for p in pictures]
        subprocess.run(cmd, check=True)


if __name__ == "__main__":
    main()
