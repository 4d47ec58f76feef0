"""tiles.py -- the map tile sheet: one 16x24 image per tile type in a row.

The lower 16 rows of an image cover its cell; the upper 8 rows stand over the cell above (a few
blades of sedge, rising fumes), which gives the flat map its depth. The ground is the marsh of the
title at the same hour: moss lit warm at its tips, its shadows the violet of the evening sky, a
few drops of standing water catching the last light.

Common ground (0-3) shares one texture of short strands whose strokes run on across the tile
edges, so any two tiles meet without a seam; each variant adds a detail or two (a lit tuft, peat
flecks, a damp patch, a low tussock) no stronger than the strands around it and at a different
place, so that dozens of them on a map do not line up into a lattice. Rare ground (4-7) is flat
and low: a sunken stepping stone, a carpet of red bog moss, a shallow pool holding the sky, a
sunken plank, none with a rim or a shadow. Every tile is walkable and nothing on them stands up
like an obstacle. Marked tiles (9-12) are poisoned: a wide band of glowing ooze across scorched
peat that meets the left and right edges in the same rows in every variant, so the strip a landing
marks runs together into one sludge instead of a row of separate blobs.
"""
import math

from canvas import Canvas
from palette import shade

W, H, TOP = 16, 24, 8


def hash01(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xffffffff
    n = ((n ^ (n >> 13)) * 1274126177) & 0xffffffff
    return ((n ^ (n >> 16)) & 0xffff) / 65536.0


def cell(img, x, y, c):
    """Puts a pixel in cell coordinates (row 0 is the cell's top row, image row TOP)."""
    img.put(x, TOP + y, c)


# Strands of moss run across the cell in short horizontal strokes. The stroke in columns 15 and 0
# is the same in every common tile, row by row, so whatever tile stands to the right, the stroke
# that leaves one tile's right edge goes on into the next: the tile edges break no strokes.
EDGE_SEED = 40


def strand_colour(r):
    """The moss's tone for a stroke from a hash: mostly the two middle tones, a few lit tips."""
    if r < 0.50:
        return shade('moss', 3)
    if r < 0.82:
        return shade('moss', 4)
    if r < 0.93:
        return shade('moss', 2)
    return shade('moss', 5)


def ground(seed):
    """A fresh 16x24 image whose cell holds the moss texture (seed-varied, same statistics
    everywhere, so no two tiles show a seam)."""
    img = Canvas(W, H)
    for y in range(16):
        edge = strand_colour(hash01(y, 0, EDGE_SEED))
        # the edge stroke reaches a little way into the tile on either side, by this tile's own hash
        into_left = int(hash01(y, 1, seed) * 3)
        into_right = 15 - int(hash01(y, 2, seed) * 3)
        x = into_left + 1
        while x < into_right:
            length = 2 + int(hash01(x, y, seed + 3) * 3)
            c = strand_colour(hash01(x, y, seed))
            if y > 0 and hash01(x, y, seed + 4) < 0.3:  # the strand above bends down: clumps
                c = img.get(x, TOP + y - 1)
            for xx in range(x, min(x + length, into_right)):
                cell(img, xx, y, c)
            x += length
        for xx in list(range(0, into_left + 1)) + list(range(into_right, 16)):
            cell(img, xx, y, edge)
        for xx in range(1, 15):  # a fleck between the strands now and then
            f = hash01(xx, y, seed + 5)
            if f < 0.035:
                cell(img, xx, y, shade('moss', 5))
            elif f > 0.985:
                cell(img, xx, y, shade('bog', 2))
    return img


def wet(img, spots):
    """Water standing between the strands: single teal pixels, the sky's last light in the marsh."""
    for x, y, lit in spots:
        cell(img, x, y, shade('teal', 1 if lit else 2))


def blades(img, spots):
    """Short sedge blades at (x, height) rising from the cell's top row into the cell above, in
    the moss's own colours, so they soften the row between two tiles without drawing a line."""
    for x, h in spots:
        for i in range(h):
            img.put(x, TOP - 1 - i, shade('moss', 2) if i == h - 1 else shade('moss', 3))
        cell(img, x, 0, shade('moss', 4))


def patch(img, cx, cy, rx, ry, colour_at, seed):
    """A soft irregular patch in cell coordinates: colour_at(dx, dy, d) colours the inside; pixels
    near the rim only take the patch's colour on an even hash, so it fades into the moss."""
    for y in range(int(cy - ry - 1), int(cy + ry + 2)):
        for x in range(int(cx - rx - 1), int(cx + rx + 2)):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 + (hash01(x, y, seed) - 0.5) * 0.4
            if d > 1.0:
                continue
            if d > 0.75 and hash01(y, x, seed + 1) < 0.5:
                continue
            cell(img, x, y, colour_at(x - cx, y - cy, d))


def tuft(img, x, y):
    """A lit tip of moss over its own shade: a detail no stronger than the strands around it."""
    cell(img, x, y, shade('moss', 2))
    cell(img, x + 1, y, shade('moss', 2))
    cell(img, x, y + 1, shade('moss', 4))


def tile_moss():
    img = ground(1)
    tuft(img, 3, 10)
    tuft(img, 11, 4)
    wet(img, ((7, 7, True), (13, 12, False)))
    blades(img, ((4, 2), (12, 1)))
    return img


def tile_peat():
    """Moss worn thin over the peat: a few flecks of it, loosely scattered, no patch to line up."""
    img = ground(2)
    for x, y in ((3, 11), (5, 12), (6, 10), (12, 4), (10, 5)):
        cell(img, x, y, shade('bog', 2))
    cell(img, 4, 11, shade('moss', 5))
    wet(img, ((9, 13, False),))
    blades(img, ((9, 2),))
    return img


def tile_damp():
    """Moss soaked a shade darker in a broken patch, water standing in it in a few places."""
    img = ground(3)
    for y in range(3, 8):
        for x in range(2, 10):
            d = ((x - 5.5) / 3.6) ** 2 + ((y - 5.0) / 2.2) ** 2
            if d < 1.0 and hash01(x, y, 13) < 0.55 - 0.3 * d:
                cell(img, x, y, shade('moss', 5))
    wet(img, ((4, 5, False), (7, 4, True), (12, 12, False)))
    blades(img, ((10, 1), (13, 2)))
    return img


def tile_tussock():
    """Moss with a low tussock of sedge in the lower middle, as soft as the moss around it."""
    img = ground(4)
    for x, y in ((6, 12), (8, 12), (7, 13), (9, 13)):
        cell(img, x, y, shade('moss', 4))
    for x, top in ((6, 10), (7, 9), (8, 10)):
        for y in range(top, 12):
            cell(img, x, y, shade('moss', 2) if y == top else shade('moss', 3))
    wet(img, ((11, 6, True),))
    blades(img, ((2, 1), (13, 2)))
    return img


def tile_stone():
    """A flat stepping stone sunk level with the moss, grey as the moss is dark, no rim and no
    shadow: a place on the ground, not a thing on it. The moss creeps over its edge."""
    img = ground(5)
    for y in range(16):
        for x in range(16):
            dx, dy = (x - 7.5) / 6.0, (y - 8.0) / 4.4
            d = dx * dx + dy * dy + (hash01(x, y, 55) - 0.5) * 0.25
            if d > 1.0 or (d > 0.8 and hash01(y, x, 57) < 0.5):
                continue
            light = -0.4 * dx - 0.5 * dy + (hash01(x, y, 56) - 0.5) * 0.8
            cell(img, x, y, shade('stone', 3) if light > 0.35 else shade('stone', 4))
    for x, y in ((4, 6), (5, 6), (5, 5), (10, 10), (11, 10), (9, 11)):  # moss creeping over
        cell(img, x, y, shade('moss', 3))
    for x, y in ((8, 7), (9, 8)):  # a hairline crack
        cell(img, x, y, shade('stone', 5))
    return img


def tile_bog_moss():
    """Cushions of red bog moss grown together into a low carpet, a cranberry on one."""
    img = ground(6)
    for x, y in ((3, 8), (6, 6), (9, 8), (6, 10), (10, 11), (12, 7)):
        for dx, dy, c in ((0, 0, ('gold', 4)), (1, 0, ('gold', 5)), (-1, 1, ('gold', 5)), (0, 1, ('coat', 4)),
                          (1, 1, ('coat', 4)), (2, 1, ('coat', 5)), (0, 2, ('coat', 5)), (1, 2, ('bog', 4))):
            cell(img, x + dx, y + dy, shade(*c))
    cell(img, 7, 9, shade('coat', 2))
    cell(img, 8, 9, shade('coat', 3))
    blades(img, ((3, 1),))
    return img


def tile_pool():
    """A shallow pool holding the dusk sky, flush with the moss, tufts poking through it: as light
    as the sky it mirrors, so it reads as water lying on the ground rather than a hole in it."""
    img = ground(7)

    def water(dx, dy, d):
        if d > 0.75:
            return shade('moss', 4)
        if dy < -1.5:
            return shade('water', 4)
        return shade('sky', 7) if dy < 1.8 else shade('water', 5)
    patch(img, 7.5, 8.0, 6.4, 4.6, water, 17)
    for x in range(3, 9):  # the low sky's glow on the water, in broken ripples
        cell(img, x, 6, shade('sky', 4) if 4 <= x <= 6 else shade('sky', 5))
    for x in range(8, 12):
        cell(img, x, 9, shade('sky', 5))
    for x in range(4, 6):
        cell(img, x, 11, shade('sky', 6))
    # a small lily pad and a tuft of sedge standing in the water
    for x, y in ((10, 6), (11, 6), (9, 7), (10, 7), (11, 7), (12, 7)):
        cell(img, x, y, shade('reed', 3))
    cell(img, 10, 6, shade('reed', 2))
    cell(img, 11, 7, shade('reed', 4))
    cell(img, 10, 5, shade('bloom', 1))
    for x, y in ((3, 9), (3, 10), (4, 10)):
        cell(img, x, y, shade('moss', 2))
    blades(img, ((2, 1),))
    return img


def tile_plank():
    """Two weathered planks of an old walkway, sunk level with the moss: no dark edge under them,
    the moss growing over their ends."""
    img = ground(8)
    for top, x0, x1 in ((4, 2, 13), (9, 3, 14)):
        for x in range(x0, x1 + 1):
            grain = hash01(x, top, 88)
            cell(img, x, top, shade('peat', 1) if grain > 0.3 else shade('peat', 2))
            cell(img, x, top + 1, shade('peat', 2))
            cell(img, x, top + 2, shade('peat', 2) if grain > 0.2 else shade('peat', 3))
        for x in (x0 + 1, x1 - 1):  # nail heads
            cell(img, x, top + 1, shade('stone', 3))
        cell(img, x0, top, shade('moss', 3))
        cell(img, x0, top + 2, shade('moss', 4))
        cell(img, x1, top + 2, shade('moss', 3))
    for x, y in ((6, 5), (7, 5), (11, 10)):  # cracks in the grain
        cell(img, x, y, shade('peat', 3))
    return img


# --- marked ground ------------------------------------------------------------------------------

OOZE_TOP, OOZE_BOTTOM = 3, 13  # the band's rows at the left and right edges, the same in every variant


def wobble(x, a, b, phase):
    """A ragged edge that is 0 at both side columns: neighbours always meet row for row."""
    return int(round(a * math.sin(math.pi * x / 15) + b * math.sin(2 * math.pi * x / 15) * math.cos(phase)))


def scorched(seed):
    """Ground the poison has killed: the moss turned to dark, burnt peat, mostly of one tone so that
    a shadow falling across it still shows."""
    img = Canvas(W, H)
    for y in range(16):
        for x in range(16):
            r = hash01(x, y, seed)
            c = shade('bog', 3) if r < 0.6 else shade('bog', 4) if r < 0.85 else shade('mud', 6)
            cell(img, x, y, c)
    return img


def ooze_band(img, up, down, phase):
    """The ooze: a band across the whole cell in one glowing body colour, a dark rim where it meets
    the peat, lit just under the rim, and a lip below it; up and down bulge the top and bottom
    edges. No dark bands run through it: the shadow of a puffball passing over must show."""
    for x in range(16):
        top = OOZE_TOP - wobble(x, up, 1.0, phase)
        bottom = OOZE_BOTTOM + wobble(x, down, 0.8, phase + 1)
        for y in range(top, bottom + 1):
            if y == top or y == bottom:
                c = shade('danger', 4)
            elif y == top + 1:
                c = shade('danger', 2)
            else:
                c = shade('danger', 3)
            cell(img, x, y, c)
        cell(img, x, bottom + 1, shade('danger', 6))


def gloss(img, spots):
    """Highlights on the ooze: short streaks of lit surface, kept clear of the side columns. They
    stay a step below the ooze's light highlight, which is kept for what rises out of it."""
    for x, y, n in spots:
        for i in range(n):
            cell(img, x + i, y, shade('danger', 2))


def bubble(img, x, y, big=False):
    cell(img, x, y, shade('danger', 1))
    cell(img, x + 1, y, shade('danger', 2))
    cell(img, x, y + 1, shade('danger', 4))
    if big:
        cell(img, x - 1, y, shade('danger', 2))
        cell(img, x + 1, y + 1, shade('danger', 4))


def fumes(img, spots):
    """Poison fumes rising into the cell above: the warning shows above the tile too."""
    for x, y in spots:
        img.put(x, y, shade('danger', 1))
        img.put(x, y + 1, shade('danger', 3))
        img.put(x + 1, y + 3, shade('danger', 4))


def tile_marked(variant):
    img = scorched(20 + variant)
    if variant == 0:
        ooze_band(img, 1.6, 1.2, 0.0)
        gloss(img, ((3, 5, 3), (9, 4, 2)))
        bubble(img, 11, 8, True)
        bubble(img, 5, 9)
        fumes(img, ((5, 2), (11, 4)))
    elif variant == 1:
        ooze_band(img, 0.8, 2.0, 1.3)
        gloss(img, ((6, 5, 4),))
        bubble(img, 4, 8, True)
        bubble(img, 10, 10)
        fumes(img, ((3, 3), (9, 1), (12, 4)))
    elif variant == 2:
        ooze_band(img, 2.0, 0.6, 2.6)
        gloss(img, ((2, 5, 2), (8, 3, 3)))
        bubble(img, 7, 8)
        bubble(img, 12, 9)
        fumes(img, ((7, 2), (10, 4)))
    else:
        ooze_band(img, 1.2, 1.6, 4.0)
        # a skull half sunk in the ooze, only its crown and eyes showing, in muted greys: a
        # warning in one tile of four that does not make a pattern of the field
        for x, y, c in ((7, 7, 2), (8, 7, 1), (9, 7, 2), (6, 8, 2), (7, 8, 6), (8, 8, 3), (9, 8, 6),
                        (10, 8, 3)):
            cell(img, x, y, shade('puff', c) if c < 6 else shade('danger', 5))
        gloss(img, ((2, 5, 2),))
        bubble(img, 12, 8)
        fumes(img, ((4, 3), (11, 2)))
    return img


def tile_sheet():
    tiles = [tile_moss(), tile_peat(), tile_damp(), tile_tussock(),
             tile_stone(), tile_bog_moss(), tile_pool(), tile_plank(),
             tile_moss(),  # type 8 is never drawn; a copy of plain moss keeps the sheet whole
             tile_marked(0), tile_marked(1), tile_marked(2), tile_marked(3)]
    sheet = Canvas(W * len(tiles), H)
    for t, img in enumerate(tiles):
        sheet.blit(img, W * t, 0)
    return sheet
