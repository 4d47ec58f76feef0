"""paint.py -- paints every picture of the graphics archive into data/gfx/.

Run: python3 tools/art/paint.py   (from anywhere; writes the BMP sources the build packs)
"""
import os
import sys

from canvas import Canvas
from fontsheet import build_sheet
from palette import PALETTE, shade

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'gfx')


def save(name, canvas, palette=PALETTE):
    canvas.save(os.path.join(OUT, name), palette)


def rough_font(w, h, colours):
    glyphs = {}
    for c in range(32, 127):
        g = Canvas(w + 1, h)
        if c != 32:
            for y in range(h):
                g.rect(0, y, w, 1, colours[y * len(colours) // h])
        glyphs[chr(c)] = g
    return build_sheet(glyphs)


def main():
    os.makedirs(OUT, exist_ok=True)
    swatch = Canvas(128, 128)
    for i in range(256):
        swatch.rect((i % 16) * 8, (i // 16) * 8, 8, 8, i)
    save('game_palette.bmp', swatch)
    for name, (w, h), c in [('splash_first.bmp', (320, 240), shade('grass', 3)),
                            ('banner_left.bmp', (180, 40), shade('gold', 1)),
                            ('landing.bmp', (64, 16), shade('mud', 2)),
                            ('marker.bmp', (12, 10), shade('gold', 0)),
                            ('bouncer.bmp', (20, 20), shade('stone', 2)),
                            ('frog_0.bmp', (256, 32), shade('frog0', 2)),
                            ('frog_1.bmp', (256, 32), shade('frog1', 2)),
                            ('frog_2.bmp', (256, 32), shade('frog2', 2)),
                            ('game_over.bmp', (240, 40), shade('coat', 2)),
                            ('banner_bottom.bmp', (240, 40), shade('gold', 3)),
                            ('title.bmp', (320, 240), shade('sky', 4)),
                            ('hud.bmp', (120, 240), shade('peat', 1)),
                            ('player.bmp', (352, 32), shade('coat', 1)),
                            ('mark_anim.bmp', (128, 32), shade('danger', 1)),
                            ('tiles.bmp', (208, 24), shade('grass', 2))]:
        cv = Canvas(w, h)
        cv.rect(1, 1, w - 2, h - 2, c)
        save(name, cv)
    splash_pal = [(i, i, 255 - i) for i in range(256)]
    cv = Canvas(320, 240)
    for y in range(240):
        cv.rect(0, y, 320, 1, y)
    save('splash_second.bmp', cv, splash_pal)
    save('font_menu.bmp', rough_font(6, 10, [shade('gold', 0), shade('gold', 2)]))
    save('font_small.bmp', rough_font(3, 5, [1]))
    save('font_text.bmp', rough_font(5, 7, [shade('grey', 0), shade('grey', 3)]))
    with open(os.path.join(OUT, 'unused.txt'), 'w') as f:
        f.write('This object only keeps the later objects at their places in the archive.\n')


if __name__ == '__main__':
    sys.exit(main())
