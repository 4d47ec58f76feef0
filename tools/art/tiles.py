"""tiles.py -- the map tile sheet: one 16x24 image per tile type in a row.

The lower 16 rows of an image cover its cell; the upper 8 rows stand over the cell above (a few
blades of sedge, rising fumes), which gives the flat map its depth. The ground is a marsh at dusk,
in the light of the title: dark moss over wet peat.

Common ground (0-3) shares one fine texture, so any two tiles meet without a seam; each variant
adds one soft detail (a peat hollow, a damp patch, a tussock) in a colour close to the moss and at
a different place, so that dozens of them on a map do not line up into a lattice. Rare ground
(4-7) is flat and low: a sunken stepping stone, a carpet of red bog moss, a shallow pool holding
the sky, a sunken plank. Every tile is walkable and nothing on them stands up like an obstacle.
Marked tiles (9-12) are poisoned: a band of glowing ooze across scorched peat that meets the left
and right edges in the same rows in every variant, so the strip a landing marks runs together
into one sludge instead of a row of separate blobs.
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


def ground(seed):
    """A fresh 16x24 image whose cell holds the moss texture (seed-varied, same statistics
    everywhere, so no two tiles show a seam)."""
    img = Canvas(W, H)
    for y in range(16):
        for x in range(16):
            r = hash01(x // 2, y, seed)  # pairs of pixels: the moss grows in short strands
            f = hash01(x, y, seed + 5)
            c = shade('moss', 3)
            if r < 0.30:
                c = shade('moss', 4)
            elif r > 0.88 and f > 0.3:
                c = shade('moss', 2)
            if f < 0.05:
                c = shade('moss', 5)
            elif f > 0.97:
                c = shade('bog', 3)  # a fleck of peat between the strands
            cell(img, x, y, c)
    # sphagnum lumps: a lit top over a shaded underside, scattered wherever the hash says
    for k in range(4):
        x = int(hash01(k, 99, seed) * 15)
        y = int(hash01(k, 77, seed) * 14)
        cell(img, x, y, shade('moss', 2))
        cell(img, x + 1, y, shade('moss', 2) if k % 2 else shade('moss', 3))
        cell(img, x, y + 1, shade('moss', 4))
        cell(img, x + 1, y + 1, shade('moss', 5) if k % 2 else shade('moss', 4))
    return img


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


def lump(img, x, y, light, mid, dark):
    """A 3x2 sphagnum cushion."""
    cell(img, x, y, light)
    cell(img, x + 1, y, light)
    cell(img, x + 2, y, mid)
    cell(img, x - 1, y + 1, mid)
    cell(img, x, y + 1, mid)
    cell(img, x + 1, y + 1, mid)
    cell(img, x + 2, y + 1, dark)


def tile_moss():
    img = ground(1)
    lump(img, 3, 10, shade('moss', 2), shade('moss', 3), shade('moss', 5))
    lump(img, 11, 4, shade('moss', 2), shade('moss', 3), shade('moss', 5))
    blades(img, ((4, 2), (12, 1)))
    return img


def tile_peat():
    """Moss worn thin over the peat in two small places, low on the left and up on the right."""
    img = ground(2)

    def peat(dx, dy, d):
        if d > 0.5:
            return shade('moss', 5)
        return shade('bog', 3) if dy < 0.5 else shade('bog', 4)
    patch(img, 4.5, 11.0, 2.8, 1.8, peat, 12)
    patch(img, 11.5, 4.0, 1.8, 1.2, peat, 14)
    blades(img, ((9, 2),))
    return img


def tile_damp():
    """Moss soaked dark in a patch up on the left, with a faint gleam of the sky in it."""
    img = ground(3)

    def wet(dx, dy, d):
        return shade('moss', 5) if d > 0.45 else shade('moss', 6)
    patch(img, 5.0, 4.5, 3.4, 2.0, wet, 13)
    patch(img, 12.0, 12.0, 1.8, 1.2, wet, 15)
    cell(img, 5, 4, shade('water', 6))
    blades(img, ((10, 1), (13, 2)))
    return img


def tile_tussock():
    """Moss with a low tussock of sedge in the lower middle."""
    img = ground(4)
    for x, y in ((6, 12), (7, 12), (8, 12), (9, 12), (5, 13), (6, 13), (7, 13), (8, 13), (9, 13), (10, 13)):
        cell(img, x, y, shade('moss', 5))
    for x, top, c in ((6, 9, 2), (7, 8, 1), (8, 9, 2), (9, 10, 3), (5, 10, 3)):
        for y in range(top, 12):
            cell(img, x, y, shade('moss', c if y == top else 3))
    cell(img, 4, 9, shade('moss', 3))
    cell(img, 10, 9, shade('moss', 2))
    blades(img, ((2, 1), (13, 2)))
    return img


def tile_stone():
    """A flat stepping stone sunk level with the moss, its top catching the last light."""
    img = ground(5)
    slab = Canvas(W, H)
    for y in range(16):
        for x in range(16):
            dx, dy = (x - 7.5) / 6.0, (y - 8.0) / 4.4
            d = dx * dx + dy * dy + (hash01(x, y, 55) - 0.5) * 0.25
            if d > 1.0:
                continue
            light = -0.5 * dx - 0.8 * dy + (hash01(x, y, 56) - 0.5) * 0.6
            k = 3 if light > 0.4 else 4 if light > -0.3 else 5
            slab.put(x, TOP + y, shade('stone', k))
    for x, y in ((4, 6), (5, 6), (5, 5), (10, 10), (11, 10), (9, 11), (10, 11)):  # moss creeping over
        slab.put(x, TOP + y, shade('moss', 3))
    slab.put(6, TOP + 5, shade('moss', 2))
    slab.put(4, TOP + 5, shade('stone', 2))
    for x, y in ((8, 7), (9, 8), (9, 9)):  # a hairline crack
        slab.put(x, TOP + y, shade('stone', 6))
    # only the stone is outlined, and in dark moss: the ground around it stays as it is
    slab.outline(shade('moss', 6))
    img.blit(slab, 0, 0)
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
    """A shallow pool holding the dusk sky, flush with the moss, tufts poking through it."""
    img = ground(7)

    def water(dx, dy, d):
        if d > 0.75:
            return shade('moss', 5)
        if dy < -1.5:
            return shade('water', 5)
        return shade('water', 6) if dy < 1.8 else shade('sky', 8)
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
    """Two weathered planks of an old walkway, sunk level with the moss."""
    img = ground(8)
    for top, x0, x1 in ((4, 2, 13), (9, 3, 14)):
        for x in range(x0, x1 + 1):
            grain = hash01(x, top, 88)
            cell(img, x, top, shade('peat', 0) if grain > 0.3 else shade('peat', 1))
            cell(img, x, top + 1, shade('peat', 1))
            cell(img, x, top + 2, shade('peat', 2) if grain > 0.2 else shade('peat', 3))
            cell(img, x, top + 3, shade('bog', 4))
        for x in (x0 + 1, x1 - 1):  # nail heads
            cell(img, x, top + 1, shade('stone', 2))
        cell(img, x0, top, shade('moss', 3))
        cell(img, x1, top + 2, shade('moss', 4))
    for x, y in ((6, 5), (7, 5), (11, 10)):  # cracks in the grain
        cell(img, x, y, shade('peat', 3))
    return img


# --- marked ground ------------------------------------------------------------------------------

OOZE_TOP, OOZE_BOTTOM = 4, 12  # the band's rows at the left and right edges, the same in every variant


def wobble(x, a, b, phase):
    """A ragged edge that is 0 at both side columns: neighbours always meet row for row."""
    return int(round(a * math.sin(math.pi * x / 15) + b * math.sin(2 * math.pi * x / 15) * math.cos(phase)))


def scorched(seed):
    """Ground the poison has killed: the moss turned to dark, burnt peat."""
    img = Canvas(W, H)
    for y in range(16):
        for x in range(16):
            r = hash01(x, y, seed)
            c = [shade('bog', 4), shade('bog', 3), shade('mud', 6), shade('bog', 5)][int(r * 97) % 4]
            cell(img, x, y, c)
    return img


def ooze_band(img, up, down, phase):
    """The ooze: a band across the whole cell, dark at its upper rim, lit below it, deeper lower
    down, with a darker lip under it; up and down bulge the top and bottom edges."""
    for x in range(16):
        top = OOZE_TOP - wobble(x, up, 1.0, phase)
        bottom = OOZE_BOTTOM + wobble(x, down, 0.8, phase + 1)
        for y in range(top, bottom + 1):
            if y == top:
                c = shade('danger', 5)
            elif y <= top + 2:
                c = shade('danger', 2)
            elif y >= bottom - 1:
                c = shade('danger', 4)
            else:
                c = shade('danger', 3)
            cell(img, x, y, c)
        cell(img, x, bottom + 1, shade('danger', 6))


def gloss(img, spots):
    """Highlights on the ooze: short streaks of lit surface, kept clear of the side columns."""
    for x, y, n in spots:
        for i in range(n):
            cell(img, x + i, y, shade('danger', 1))
        cell(img, x, y, shade('danger', 0))


def bubble(img, x, y, big=False):
    cell(img, x, y, shade('danger', 0))
    cell(img, x + 1, y, shade('danger', 1))
    cell(img, x, y + 1, shade('danger', 1))
    if big:
        cell(img, x - 1, y, shade('danger', 1))
        cell(img, x, y - 1, shade('danger', 1))
        cell(img, x + 1, y + 1, shade('danger', 2))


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
        skull = ['.###.', '#####', '#.#.#', '#####', '.#.#.']
        for y, row in enumerate(skull):
            for x, c in enumerate(row):
                if c == '#':
                    cell(img, 6 + x, 5 + y, shade('grey', 2) if y < 2 else shade('grey', 3))
                elif y in (2, 4):
                    cell(img, 6 + x, 5 + y, shade('danger', 6))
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
