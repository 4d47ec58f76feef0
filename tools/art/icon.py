"""icon.py -- the program's menu icon: the title's mascot frog on a lily pad, drawn at 16x16 and
written as PNGs at whole multiples of that, so every size stays crisp.

Usage: python3 tools/art/icon.py OUT_DIR SIZE...   writes OUT_DIR/<SIZE>x<SIZE>/apps/mirefen.png
for each SIZE, a multiple of 16 (the package takes 16 32 48 64 128 256).
       python3 tools/art/icon.py --ico FILE SIZE...   writes one Windows icon file holding the
same PNGs, one image for each SIZE (the program's icon on Windows).
The files hold nothing but the pixels (no time stamps), so the same art gives the same bytes.
"""
import os
import struct
import sys
import zlib

from canvas import Canvas
from palette import PALETTE
from screens import cropped, lily_pad
from walkers import mascot

SIZE = 16
NAME = 'mirefen.png'


def icon():
    """The mascot (16x12) sits on a pad a little wider than itself, its feet on the pad's far half."""
    img = Canvas(SIZE, SIZE)
    lily_pad(img, 7.5, 13.2, 7.9, 2.3, notch=False)
    img.blit(cropped(mascot(0)), 0, 1)
    return img


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(img, k):
    """The canvas enlarged k times as an 8-bit RGBA PNG; index 0 is see-through, as in the sprites."""
    rows = bytearray()
    for row in img.p:
        line = b''.join(bytes(PALETTE[c]) + (b'\0' if c == 0 else b'\xff') for c in row)
        line = b''.join(line[i:i + 4] * k for i in range(0, len(line), 4))
        rows += (b'\0' + line) * k  # filter type 0 on every row
    header = struct.pack('>IIBBBBB', img.w * k, img.h * k, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 9))
            + chunk(b'IEND', b''))


def ico(pngs):
    """A Windows icon file of PNG images, sizes [(size, png bytes)]: the directory, then the images.
    An entry's width and height are one byte each, where 0 stands for 256."""
    offset = 6 + 16 * len(pngs)
    entries = b''
    for size, data in pngs:
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return struct.pack('<HHH', 0, 1, len(pngs)) + entries + b''.join(data for _, data in pngs)


def check_sizes(sizes):
    for size in sizes:
        if size <= 0 or size % SIZE or size > 256:
            sys.exit('icon.py: %d is not a multiple of %d up to 256' % (size, SIZE))


def main(out, sizes):
    img = icon()
    check_sizes(sizes)
    for size in sizes:
        folder = os.path.join(out, '%dx%d' % (size, size), 'apps')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, NAME), 'wb') as f:
            f.write(png(img, size // SIZE))


def main_ico(path, sizes):
    img = icon()
    check_sizes(sizes)
    with open(path, 'wb') as f:
        f.write(ico([(size, png(img, size // SIZE)) for size in sizes]))


if __name__ == '__main__':
    args = sys.argv[1:]
    to_ico = args[:1] == ['--ico']
    if to_ico:
        args = args[1:]
    if len(args) < 2 or not all(a.isdigit() for a in args[1:]):
        sys.exit('usage: icon.py [--ico] OUT SIZE...')
    (main_ico if to_ico else main)(args[0], [int(a) for a in args[1:]])
