"""paint.py -- paints every picture of the graphics archive into data/gfx/ as 8-bit BMPs.

The BMPs are the sources the build packs, and an artist may edit them directly; this script is how
they were first made. Rerunning it overwrites them: python3 tools/art/paint.py
To look at the result: cmake --build build --target contact_sheet screen_preview (the contact
sheet of every object, and the real screens drawn by the game's own code, in build/data/).
"""
import os

import fonts
import screens
import sprites
import tiles
import walkers
from canvas import Canvas
from fontsheet import build_sheet
from palette import PALETTE

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'gfx')


def palette_swatch():
    """The game palette's image: every entry as an 8x8 square, 16 to a row."""
    img = Canvas(128, 128)
    for i in range(256):
        img.rect((i % 16) * 8, (i // 16) * 8, 8, 8, i)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        'game_palette': palette_swatch(),
        'splash_first': screens.splash_first(),
        'banner_left': sprites.banner_left(),
        'landing': sprites.landing(),
        'marker': sprites.marker(),
        'bouncer': sprites.bouncer(),
        'font_menu': build_sheet(fonts.title_menu_font()),
        'font_small': build_sheet(fonts.tiny_font()),
        'font_text': build_sheet(fonts.text_font()),
        'frog_0': walkers.frog_sheet(0),
        'frog_1': walkers.frog_sheet(1),
        'frog_2': walkers.frog_sheet(2),
        'game_over': sprites.game_over(),
        'banner_bottom': sprites.banner_bottom(),
        'title': screens.title(),
        'hud': screens.hud(),
        'player': walkers.player_sheet(),
        'mark_anim': sprites.mark_animation(),
        'tiles': tiles.tile_sheet(),
    }
    for name, img in pictures.items():
        img.save(os.path.join(OUT, name + '.bmp'), PALETTE)
    screens.splash_second().save(os.path.join(OUT, 'splash_second.bmp'), screens.splash_palette())
    with open(os.path.join(OUT, 'unused.txt'), 'w') as f:
        f.write('This object only keeps the later objects at their places in the archive.\n')


if __name__ == '__main__':
    main()
