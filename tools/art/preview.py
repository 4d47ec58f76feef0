"""preview.py -- renders the art into PNGs for review: the sheets enlarged and a mock play screen
as the game composes it (map, shadows, actors, HUD), doubled like the real display.

Run: python3 tools/art/preview.py OUTDIR   (needs ImageMagick's convert)
"""
import os
import subprocess
import sys
import tempfile

from bmpio import read_bmp, write_bmp

GFX = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'gfx')


def to_png(rows, pal, path, scale):
    with tempfile.NamedTemporaryFile(suffix='.bmp', delete=False) as f:
        tmp = f.name
    write_bmp(tmp, rows, pal)
    subprocess.run(['convert', tmp, '-filter', 'point', '-resize', f'{scale * 100}%', path], check=True)
    os.unlink(tmp)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    names = sys.argv[2:] or [n[:-4] for n in os.listdir(GFX) if n.endswith('.bmp')]
    for name in names:
        rows, pal = read_bmp(os.path.join(GFX, name + '.bmp'))
        scale = 4 if len(rows[0]) <= 120 and len(rows) <= 64 else 2 if len(rows[0]) <= 400 else 1
        to_png(rows, pal, os.path.join(out, name + '.png'), scale)
    play_screen(out)



def sheet(name):
    rows, pal = read_bmp(os.path.join(GFX, name + '.bmp'))
    return rows, pal


def sprite(dest, src, sx, sy, w, h, dx, dy):
    """masked_blit: colour 0 is skipped, everything clipped to the destination."""
    for y in range(h):
        for x in range(w):
            if 0 <= sy + y < len(src) and 0 <= sx + x < len(src[0]):
                c = src[sy + y][sx + x]
                if c and 0 <= dy + y < len(dest) and 0 <= dx + x < len(dest[0]):
                    dest[dy + y][dx + x] = c


def darker(pal, level):
    """Allegro's create_light_table towards black at one level: nearest palette colour."""
    table = {}
    for c in range(256):
        r, g, b = (v * level // 255 for v in pal[c])
        best = min(range(1, 256), key=lambda i: (pal[i][0] - r) ** 2 + (pal[i][1] - g) ** 2 + (pal[i][2] - b) ** 2)
        table[c] = best
    return table


def hline(dest, x0, x1, y, table):
    for x in range(x0, x1 + 1):
        if 0 <= y < len(dest) and 0 <= x < len(dest[0]):
            dest[y][x] = table[dest[y][x]]


def play_screen(out):
    """A mock play picture: a random map with marked tiles, the actors and their shadows, the HUD."""
    import random
    rnd = random.Random(5)
    tiles, pal = sheet('tiles')
    screen = [[0] * 320 for _ in range(240)]
    types = [[(rnd.randrange(4) if rnd.random() < 0.81 else rnd.randrange(8)) for _ in range(15)] for _ in range(15)]
    for x, y in [(9, 9), (10, 9), (9, 10), (10, 10), (3, 4), (4, 4)]:
        types[x][y] = 9 + rnd.randrange(4)
    for x in range(15):
        for y in range(15):
            sprite(screen, tiles, 16 * types[x][y], 0, 16, 24, 16 * x, 16 * y - 8)
    shadow = darker(pal, 150)
    walkers = [('player', 100, 120, 0, 0, 0), ('frog_0', 60, 60, 3, 2, 2), ('frog_1', 180, 170, 2, 0, 0),
               ('frog_2', 40, 200, 0, 1, 1), ('player', 140, 150, 3, 1, 0)]
    for name, bx, by, facing, frame, d in sorted(walkers, key=lambda w: w[2]):
        src, _ = sheet(name)
        for row, a, b in ((by + 4, 2, 14), (by + 5, 2, 14), (by + 6, 3, 13), (by + 3, 3, 13)):
            hline(screen, bx + d + a, bx - d + b, row, shadow)
        cell = frame + 4 * facing
        sprite(screen, src, 16 * cell, 0, 16, 32, bx, by - d - 24)
    bouncer, _ = sheet('bouncer')
    bx, by, height = 170, 100, 40
    w = int(30 - 0.2 * height)
    for row, a, b in ((by - 2, -w + 4, w + 6), (by - 1, -w + 4, w + 6), (by, -w + 5, w + 5), (by - 3, -w + 5, w + 5)):
        hline(screen, bx + a, bx + b, row, shadow)
    sprite(screen, bouncer, 0, 0, len(bouncer[0]), len(bouncer), bx - len(bouncer[0]) // 2, by - len(bouncer) - height)
    landing, _ = sheet('landing')
    sprite(screen, landing, 0, 0, len(landing[0]), len(landing), 150 - 32, 160 - 8)
    mark, _ = sheet('mark_anim')
    sprite(screen, mark, 16 * 3, 0, 16, 32, 150, 155 - 28)
    hud, _ = sheet('hud')
    sprite(screen, hud, 0, 0, len(hud[0]), len(hud), 200, 0)
    to_png(screen, pal, os.path.join(out, 'play_screen.png'), 2)


if __name__ == '__main__':
    main()
