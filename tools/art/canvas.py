"""canvas.py -- a small 8-bit indexed drawing surface for painting the game's pictures."""
import math
import random

from bmpio import write_bmp


class Canvas:
    def __init__(self, w, h, fill=0):
        self.w = w
        self.h = h
        self.p = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h and c is not None:
            self.p[y][x] = c

    def get(self, x, y, outside=0):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.p[y][x]
        return outside

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def frame(self, x, y, w, h, c):
        self.rect(x, y, w, 1, c)
        self.rect(x, y + h - 1, w, 1, c)
        self.rect(x, y, 1, h, c)
        self.rect(x + w - 1, y, 1, h, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy); half-integer centres give even widths."""
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                if ((x - cx) / max(rx, 0.01)) ** 2 + ((y - cy) / max(ry, 0.01)) ** 2 <= 1.0:
                    self.put(x, y, c)

    def blit(self, src, x, y, transparent=0):
        for yy in range(src.h):
            for xx in range(src.w):
                c = src.p[yy][xx]
                if c != transparent:
                    self.put(x + xx, y + yy, c)

    def sub(self, x, y, w, h):
        out = Canvas(w, h)
        for yy in range(h):
            for xx in range(w):
                out.p[yy][xx] = self.get(x + xx, y + yy)
        return out

    def mirrored(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            out.p[y] = list(reversed(self.p[y]))
        return out

    def recolour(self, mapping):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            out.p[y] = [mapping.get(c, c) for c in self.p[y]]
        return out

    def outline(self, c, transparent=0, diagonal=False):
        """Puts colour c on every transparent pixel next to an opaque one."""
        src = [row[:] for row in self.p]
        dirs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            dirs += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x] != transparent:
                    continue
                for dx, dy in dirs:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and src[yy][xx] != transparent:
                        self.p[y][x] = c
                        break

    def save(self, path, palette):
        write_bmp(path, self.p, palette)


def seeded(seed):
    """Every picture draws its noise from its own seeded generator: rerunning gives the same art."""
    return random.Random(seed)
