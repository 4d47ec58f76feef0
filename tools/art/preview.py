"""preview.py -- renders the art into PNGs for review: every picture enlarged, and mock screens
composed the way the game draws them (a play picture with map, shadows, actors and HUD numbers;
both title pages with menu, marker and volume figures; the darkened thanks card), doubled like
the real display.

Run: python3 tools/art/preview.py OUTDIR [NAME...]   (needs ImageMagick's convert)
"""
import math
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
        rows, pal = sheet(name)
        scale = 4 if len(rows[0]) <= 120 and len(rows) <= 64 else 2 if len(rows[0]) <= 400 else 1
        to_png(rows, pal, os.path.join(out, name + '.png'), scale)
    play_screen(out)
    title_screens(out)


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
    for x0, y in ((7, 9), (6, 10), (1, 4)):  # landings mark four cells of a row
        for x in range(x0, x0 + 4):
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
    import fonts
    body, small = fonts.text_font(), fonts.tiny_font()
    text(screen, body, '123', 278, 78, align='right')
    text(screen, body, '0', 316, 78, align='right')
    text(screen, body, '4500', 316, 104, align='right')
    text(screen, small, '12000', 316, 133, colour=1, align='right')
    to_png(screen, pal, os.path.join(out, 'play_screen.png'), 2)
    overlays(out, screen, pal)


def overlays(out, play, pal):
    """The play picture under the bonus banner (sliding in and fully shown), the game-over
    sprite and the pause band, where the game puts them."""
    import fonts
    left, _ = sheet('banner_left')
    bottom, _ = sheet('banner_bottom')
    over, _ = sheet('game_over')
    for name, pos in (('banner_sliding', 143), ('banner_shown', 95)):
        screen = [r[:] for r in play]
        sprite(screen, left, 0, 0, len(left[0]), len(left), 260 - 2 * pos, 90)
        sprite(screen, bottom, 0, 0, len(bottom[0]), len(bottom), 0, pos)
        to_png(screen, pal, os.path.join(out, 'play_%s.png' % name), 2)
    screen = [r[:] for r in play]
    sprite(screen, over, 0, 0, len(over[0]), len(over), 40, 100)
    to_png(screen, pal, os.path.join(out, 'play_game_over.png'), 2)
    screen = [r[:] for r in play]
    dim = darker(pal, 60)
    for y in range(90, 151):
        screen[y] = [dim[c] for c in screen[y]]
    body = fonts.text_font()
    text(screen, body, 'GAME PAUSED', 160, 100, align='centre')
    text(screen, body, 'ESC TO QUIT - ANY KEY TO CONTINUE', 160, 120, align='centre')
    to_png(screen, pal, os.path.join(out, 'play_paused.png'), 2)


def blit_canvas(dest, canvas, x, y):
    sprite(dest, canvas.p, 0, 0, canvas.w, canvas.h, x, y)


def text(dest, font, string, x, y, colour=None, align='left'):
    from fonts import text_width
    w = text_width(font, string)
    x = x - w if align == 'right' else x - w // 2 if align == 'centre' else x
    for ch in string:
        g = font[ch]
        if colour is not None:
            g = g.recolour({c: colour for row in g.p for c in row if c})
        blit_canvas(dest, g, x, y)
        x += g.w


def title_screens(out):
    """The title's two menu pages, the thanks card and a paused play picture, as the game draws them."""
    import fonts
    title, pal = sheet('title')
    menu, small, body = fonts.menu_font(), fonts.tiny_font(), fonts.text_font()
    marker, _ = sheet('marker')
    frogs = [sheet('frog_%d' % i)[0] for i in range(3)]
    ticks = 5  # the title's clock for this picture
    for page, rows in (('main', ['PLAY', 'OPTIONS', 'QUIT']),
                       ('options', ['SOUND:', 'MUSIC:', 'WINDOWED', 'BACK'])):
        screen = [r[:] for r in title]
        text(screen, small, 'v1.0', 304, 2, colour=0)
        for i, row in enumerate(rows):
            text(screen, menu, row, 70, 150 + 20 * i)
        if page == 'options':
            for value, y, offset in ((200, 138, 0), (100, 158, 2)):
                for i in range(value // 25):
                    strip = frogs[(i + offset) % 3]
                    sprite(screen, strip, 16 * ((ticks // 8 + 7 * i) % 4), 0, 16, 32, 118 + 5 * i, y)
        for k in (0, 40, 80):  # x = 50 + fixtoi(4 * fixcos(itofix(4 * ticks + k)))
            dx = int(math.floor(4 * math.cos((4 * ticks + k) * 2 * math.pi / 256) + 0.5))
            sprite(screen, marker, 0, 0, len(marker[0]), len(marker), 50 + dx, 154 + 20)
        to_png(screen, pal, os.path.join(out, 'title_%s.png' % page), 2)
    screen = [r[:] for r in title]
    dim = darker(pal, 52)
    screen = [[dim[c] for c in r] for r in screen]
    for string, y in (('Thanks for playing', 100), ('Code and GFX by the Mirefen team', 130),
                      ('Music and SFX by the Mirefen team', 150)):
        text(screen, body, string, 160, y, align='centre')
    to_png(screen, pal, os.path.join(out, 'thanks.png'), 2)


if __name__ == '__main__':
    main()
