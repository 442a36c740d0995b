#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's pictures into res/: the toolbar strip, the window icons and the rotation
cursor, and the desktop's icons of the program and of its colony files in every theme size. Standard library only; run it again after changing a picture and commit the PNG files.

    python3 res/drawimages.py [output folder, default: the folder of this script]

The output is byte-for-byte the same on every run, so a redraw without changes leaves git clean.
"""

import os
import struct
import sys
import zlib

# The sixteen colours of the classic 4-bit palette, plus a transparent ground.
PALETTE = {
    '.': (0, 0, 0, 0),
    'K': (0, 0, 0, 255),  # black
    'm': (128, 0, 0, 255),  # maroon
    'g': (0, 128, 0, 255),  # green
    'o': (128, 128, 0, 255),  # olive
    'n': (0, 0, 128, 255),  # navy
    'p': (128, 0, 128, 255),  # purple
    't': (0, 128, 128, 255),  # teal
    'S': (192, 192, 192, 255),  # silver
    'D': (128, 128, 128, 255),  # grey
    'R': (255, 0, 0, 255),  # red
    'G': (0, 255, 0, 255),  # lime
    'Y': (255, 255, 0, 255),  # yellow
    'B': (0, 0, 255, 255),  # blue
    'F': (255, 0, 255, 255),  # fuchsia
    'C': (0, 255, 255, 255),  # aqua
    'W': (255, 255, 255, 255),  # white
}


class Canvas:
    def __init__(self, width, height, ground='.'):
        self.width = width
        self.height = height
        self.rows = [[ground] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def get(self, x, y):
        return self.rows[y][x]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                c = other.get(x, y)
                if c != '.':
                    self.set(left + x, top + y, c)

    def art(self, lines, left=0, top=0):
        """Draws a picture given as text, one character per pixel; '.' leaves the pixel alone."""
        for y, line in enumerate(lines):
            for x, c in enumerate(line):
                if c != '.':
                    self.set(left + x, top + y, c)

    def png(self):
        raw = bytearray()
        for row in self.rows:
            raw.append(0)  # filter type None
            for c in row:
                raw.extend(PALETTE[c])

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def from_art(lines):
    canvas = Canvas(len(lines[0]), len(lines))
    canvas.art(lines)
    return canvas


def transformed(canvas, mapping):
    """A square canvas with pixel (x, y) taken from mapping(x, y, n) of the original."""
    n = canvas.width
    out = Canvas(n, n)
    for y in range(n):
        for x in range(n):
            sx, sy = mapping(x, y, n)
            out.set(x, y, canvas.get(sx, sy))
    return out


def mirrored(canvas):
    return transformed(canvas, lambda x, y, n: (n - 1 - x, y))


def flipped(canvas):
    return transformed(canvas, lambda x, y, n: (x, n - 1 - y))


def turned_left(canvas):
    """Turned a quarter anticlockwise: what pointed right points up."""
    return transformed(canvas, lambda x, y, n: (n - 1 - y, x))


def turned_right(canvas):
    """Turned a quarter clockwise: what pointed up points right."""
    return transformed(canvas, lambda x, y, n: (y, n - 1 - x))


# Toolbar buttons are 16 x 15; the pictures that are turned are drawn on a 15 x 15 square and
# placed in the left 15 columns.

def straight_arrow():
    """Black arrow pointing right."""
    c = Canvas(15, 15)
    for y in range(15):
        d = abs(y - 7)
        if d <= 5:
            c.rect(8, y, 13 - d, y, 'K')
        if d <= 1:
            c.rect(1, y, 8, y, 'K')
    return c


def u_turn_left():
    """A U-turn arrow: up the right leg, over the top, down the left leg to a head pointing down."""
    return from_art([
        '...............',
        '...............',
        '.....nnnnnn....',
        '....nnnnnnnn...',
        '...nnn....nnn..',
        '...nn......nn..',
        '...nn......nn..',
        'nnnnnnnn...nn..',
        '.nnnnnn....nn..',
        '..nnnn.....nn..',
        '...nn......nn..',
        '...........nn..',
        '...........nn..',
        '...........nn..',
        '...............',
    ])


def magnifier(plus):
    return from_art([
        '................',
        '....KKKKK.......',
        '...KWWWWWK......',
        '..KWW' + ('WKW' if plus else 'WWW') + 'WWK.....',
        '.KWWW' + ('WKW' if plus else 'WWW') + 'WWWK....',
        '.KW' + 'KKKKK' + 'WWK....',
        '.KWWW' + ('WKW' if plus else 'WWW') + 'WWWK....',
        '..KWW' + ('WKW' if plus else 'WWW') + 'WWK.....',
        '...KWWWWWKo.....',
        '....KKKKKKoo....',
        '.........Kooo...',
        '..........Kooo..',
        '...........Kooo.',
        '............Koo.',
        '................',
    ])


def run_word():
    return from_art([
        '................',
        '................',
        '................',
        '................',
        'ggg..g..g.g...g.',
        'g..g.g..g.gg..g.',
        'g..g.g..g.gg..g.',
        'ggg..g..g.g.g.g.',
        'g.g..g..g.g..gg.',
        'g..g.g..g.g..gg.',
        'g..g..gg..g...g.',
        '................',
        '................',
        '................',
        '................',
    ])


def question_mark():
    return from_art([
        '................',
        '.....KKKKK......',
        '....KYYYYYK.....',
        '...KYYKKKYYK....',
        '...KYYK.KYYK....',
        '....KK.KYYYK....',
        '......KYYYK.....',
        '......KYYK......',
        '......KYYK......',
        '.......KK.......',
        '......KKKK......',
        '......KYYK......',
        '......KYYK......',
        '.......KK.......',
        '................',
    ])


def button(square):
    c = Canvas(16, 15)
    for y in range(15):
        for x in range(15):
            c.set(x, y, square.get(x, y))
    return c


def toolbar():
    arrow = straight_arrow()
    turn = u_turn_left()
    turn_up = turned_right(turn)
    buttons = [
        button(arrow),
        button(mirrored(arrow)),
        button(turned_left(arrow)),
        button(flipped(turned_left(arrow))),
        button(turn),
        button(mirrored(turn)),
        button(turn_up),
        button(flipped(turn_up)),
        magnifier(True),
        magnifier(False),
        run_word(),
        question_mark(),
    ]
    strip = Canvas(16 * len(buttons), 15)
    for i, b in enumerate(buttons):
        strip.paste(b, 16 * i, 0)
    return strip


def cross_cell(c, cx, cy, radius, half_width, colour):
    """A plus-shaped cell centred on pixel (cx, cy)."""
    c.rect(cx - radius, cy - half_width, cx + radius, cy + half_width, colour)
    c.rect(cx - half_width, cy - radius, cx + half_width, cy + radius, colour)


def main_icon(size):
    """Green and blue cross-shaped cells on black in a chequer: three by three from 32 pixels up,
    two by two below, where nine would run together. The 16 and 32 pixel icons are the window's;
    the other sizes scale their measures for the desktop's launcher and file manager."""
    c = Canvas(size, size, 'K')
    if size >= 32:
        scale, centres, radius, half_width = size / 32, (6, 16, 26), 4, 1
    else:
        scale, centres, radius, half_width = size / 16, (4, 11), 2, 0

    def scaled(v):
        return int(v * scale + 0.5)

    for j, cy in enumerate(centres):
        for i, cx in enumerate(centres):
            cross_cell(c, scaled(cx), scaled(cy), scaled(radius), scaled(half_width),
                       'G' if (i + j) % 2 == 0 else 'B')
    return c


def colony_file_icon(size):
    """A colony file: a white sheet with its top right corner folded, the program's chequer of
    cells on it."""
    c = Canvas(size, size)
    line = max(1, size // 32)
    left, right = int(size * 0.14), size - 1 - int(size * 0.14)
    top, bottom = 0, size - 1
    fold = max(3, int(size * 0.25))
    for y in range(top, bottom + 1):
        # The sheet's right edge runs diagonally across the folded corner.
        edge = right if y >= top + fold else right - fold + (y - top)
        c.rect(left, y, edge, y, 'W')
    c.rect(left, top, left + line - 1, bottom, 'D')
    c.rect(left, bottom - line + 1, right, bottom, 'D')
    c.rect(right - line + 1, top + fold, right, bottom, 'D')
    c.rect(left, top, right - fold, top + line - 1, 'D')
    for i in range(fold + 1):
        # The folded-down flap: a grey triangle under the diagonal.
        c.rect(right - fold, top + i, right - fold + i, top + i, 'S')
        for k in range(line):
            c.set(right - fold + i, top + i + k, 'D')
    c.rect(right - fold, top + fold, right, top + fold + line - 1, 'D')
    c.rect(right - fold, top, right - fold + line - 1, top + fold, 'D')
    cells = main_icon(max(8, (right - left + 1) - 2 * max(2, size // 8)))
    c.paste(cells, left + (right - left + 1 - cells.width) // 2,
            bottom - line - max(1, size // 16) - cells.height + 1)
    return c


# The sizes of the desktop's icon theme that the program and its file type come in.
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


# A 4 x 7 pixel font for the big icon; lower-case letters use the lower five rows.
GLYPHS = {
    'Z': ['KKKK', '...K', '..K.', '.K..', 'K...', 'K...', 'KKKK'],
    'o': ['....', '....', '.KK.', 'K..K', 'K..K', 'K..K', '.KK.'],
    'r': ['....', '....', 'K.KK', 'KK..', 'K...', 'K...', 'K...'],
    'v': ['....', '....', 'K..K', 'K..K', 'K..K', '.KK.', '.KK.'],
    'e': ['....', '....', '.KK.', 'K..K', 'KKKK', 'K...', '.KKK'],
    'x': ['....', '....', 'K..K', 'K..K', '.KK.', 'K..K', 'K..K'],
}

# "3D" in strokes two pixels wide, 6 x 10 each.
BIG_3 = ['KKKKK.', 'KKKKKK', '....KK', '....KK', '..KKK.', '..KKK.', '....KK', '....KK',
         'KKKKKK', 'KKKKK.']
BIG_D = ['KKKK..', 'KKKKK.', 'KK.KKK', 'KK..KK', 'KK..KK', 'KK..KK', 'KK..KK', 'KK.KKK',
         'KKKKK.', 'KKKK..']


def coloured(lines, colour):
    return [line.replace('K', colour) for line in lines]


def big_icon():
    """The product name in green over "3D" in blue, on grey."""
    c = Canvas(32, 32, 'S')
    c.rect(0, 0, 31, 0, 'W')
    c.rect(0, 0, 0, 31, 'W')
    c.rect(0, 31, 31, 31, 'D')
    c.rect(31, 0, 31, 31, 'D')
    x = 2
    for letter in 'Zorvex':
        c.art(coloured(GLYPHS[letter], 'g'), x, 4)
        x += 5
    c.art(coloured(BIG_3, 'B'), 9, 16)
    c.art(coloured(BIG_D, 'B'), 17, 16)
    return c


def ellipse(c, cx, cy, a, b, colour):
    """A one-pixel outline of the ellipse with integer semi-axes a, b (the midpoint method)."""
    def four(x, y):
        for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            c.set(cx + sx * x, cy + sy * y, colour)

    x, y = 0, b
    a2, b2 = a * a, b * b
    d = b2 - a2 * b + a2 / 4
    while b2 * x < a2 * y:
        four(x, y)
        if d < 0:
            d += b2 * (2 * x + 3)
        else:
            d += b2 * (2 * x + 3) + a2 * (-2 * y + 2)
            y -= 1
        x += 1
    d = b2 * (x + 0.5) ** 2 + a2 * (y - 1) ** 2 - a2 * b2
    while y >= 0:
        four(x, y)
        if d > 0:
            d += a2 * (-2 * y + 3)
        else:
            d += b2 * (2 * x + 2) + a2 * (-2 * y + 3)
            x += 1
        y -= 1


def rotate_cursor():
    """Two crossed ellipses, one upright and one lying, with four arrowheads that run clockwise
    around the centre: at the ends of the long axes, heading right at the top, down on the right,
    left at the bottom and up on the left (y grows downward). White on a transparent ground."""
    c = Canvas(32, 32)
    cx, cy = 16, 16
    long_axis, short_axis = 12, 7
    ellipse(c, cx, cy, short_axis, long_axis, 'W')  # upright
    ellipse(c, cx, cy, long_axis, short_axis, 'W')  # lying

    def head(tip_x, tip_y, dx, dy):
        """A filled arrowhead with its tip at (tip_x, tip_y), pointing along (dx, dy)."""
        for i in range(4):
            for j in range(-i, i + 1):
                c.set(tip_x - i * dx + j * dy, tip_y - i * dy + j * dx, 'W')

    # Each head sits a little past the end of its axis, the way it points.
    head(cx + 4, cy - long_axis, 1, 0)
    head(cx + long_axis, cy + 4, 0, 1)
    head(cx - 4, cy + long_axis, -1, 0)
    head(cx - long_axis, cy - 4, 0, -1)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = {
        'toolbar.png': toolbar(),
        'idr_main_32.png': main_icon(32),
        'idr_main_16.png': main_icon(16),
        'idi_big.png': big_icon(),
        'idc_rotate.png': rotate_cursor(),
    }
    for size in DESKTOP_ICON_SIZES:
        pictures.setdefault('idr_main_%d.png' % size, main_icon(size))
        pictures['colony_file_%d.png' % size] = colony_file_icon(size)
    for name, canvas in pictures.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(canvas.png())


if __name__ == '__main__':
    main()
