"""bmpio.py -- reads and writes 8-bit indexed BMP files, the format the art is kept in."""
import struct


def write_bmp(path, pixels, palette):
    """Saves rows of palette indices (top row first) with a 256-entry (r, g, b) palette, 0..255."""
    h = len(pixels)
    w = len(pixels[0])
    stride = (w + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        data += bytes(row) + b'\0' * (stride - w)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(data), 2835, 2835, 256, 256)
    with open(path, 'wb') as f:
        f.write(header + info + pal + data)


def read_bmp(path):
    """Loads an uncompressed 8-bit BMP: (rows of indices top first, 256-entry palette)."""
    raw = open(path, 'rb').read()
    offset = struct.unpack_from('<I', raw, 10)[0]
    size, w, h, _, bpp = struct.unpack_from('<IiiHH', raw, 14)
    if bpp != 8:
        raise ValueError(f'{path}: {bpp}-bit image, not 8-bit indexed')
    colours = struct.unpack_from('<I', raw, 46)[0] or 256
    pal = []
    for i in range(256):
        if i < colours:
            b, g, r, _ = struct.unpack_from('BBBB', raw, 14 + size + 4 * i)
            pal.append((r, g, b))
        else:
            pal.append((0, 0, 0))
    stride = (w + 3) & ~3
    rows = [list(raw[offset + y * stride: offset + y * stride + w]) for y in range(abs(h))]
    if h > 0:
        rows.reverse()
    return rows, pal
