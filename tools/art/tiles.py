"""tiles.py -- the map tile sheet: one 16x24 image per tile type in a row.

The lower 16 rows of an image cover its cell; the upper 8 rows stand over the cell above (a few
blades of sedge, rising fumes), which gives the flat map its depth. The ground is the marsh of the
title at the same hour, and calm: one flat tone of moss with its detail in small clusters, so that
what moves on it, and the shadows under them, read at a glance.

Common ground (0-3) is that moss with a few cushions each, at places of its own, so that dozens of
them on a map do not line up into a lattice; each variant but the plainest adds one detail (a bare
patch of peat, a damp hollow, a low tussock). Rare ground (4-7) is flat and low: a sunken stepping
stone, a carpet of red bog moss, a clump of marsh marigolds, a sunken plank, none with a rim or a
shadow. Every tile is walkable and nothing on them stands up like an obstacle. Marked tiles (9-12)
are poisoned: ooze over the whole cell, so that what a landing marks runs together into one sludge.
"""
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


# The moss is calm: one flat tone over most of the cell, its detail gathered in small clusters (low
# cushions, the damp hollows between them, a fleck of wet peat), all lit from the upper left as the
# actors are. Busy ground would swallow the shadows and outlines of what moves on it; the strongest
# contrast is kept for the actors, and the few strong flecks of the ground (standing water, bare
# peat) for the rare tiles. The flat tone runs to every edge, so any two tiles meet without a seam,
# and the clusters lie anywhere in the cell, running over an edge onto the far side of the same
# cell as on a torus: beside another tile of the same kind a cushion cut by the edge goes on where
# the neighbour takes it up, and nowhere does the edge of a cell keep to plain moss, which would
# draw the grid of cells over the field.
MOSS = shade('moss', 3)
MOSS_LIT = shade('moss', 2)
MOSS_SHADE = shade('moss', 4)
WET_PEAT = shade('bog', 2)  # peat just showing through the moss, a shade warmer than its hollows


def ground():
    """A fresh 16x24 image whose cell is the flat moss."""
    img = Canvas(W, H)
    img.rect(0, TOP, W, 16, MOSS)
    return img


def wrapped(img, x, y, c):
    """Puts a pixel of the cell, wrapping round its edges."""
    cell(img, x % 16, y % 16, c)


# Cushions of moss, lit on top ('L'), in shade underneath ('d'); '.' leaves the flat moss.
CUSHIONS = [
    ['.LL.', 'L..d', '.dd.'],
    ['LL.', '.dd'],
    ['.L.', 'L.d', '.d.'],
    ['L.', '.d'],
    ['.LLL.', 'L...d', '.ddd.'],
]


def shape_at(img, x, y, rows, keys):
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch in keys:
                wrapped(img, x + dx, y + dy, keys[ch])


def cushions(img, seed, count, keep_clear=()):
    """count cushions at places picked by a hash, anywhere in the cell and across its edges, each
    clear of the others and of the given rectangles (x0, y0, x1, y1) by a pixel, so they never
    touch into a carpet."""
    taken = set()
    for x0, y0, x1, y1 in keep_clear:
        taken |= {(x % 16, y % 16) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}
    tries = 0
    while count and tries < 400:
        tries += 1
        kind = int(hash01(tries, 1, seed) * len(CUSHIONS))
        rows = CUSHIONS[kind]
        x, y = int(hash01(tries, 2, seed) * 16), int(hash01(tries, 3, seed) * 16)
        box = {((x + dx) % 16, (y + dy) % 16) for dx in range(-1, len(rows[0]) + 1)
               for dy in range(-1, len(rows) + 1)}
        if box & taken:
            continue
        shape_at(img, x, y, rows, {'L': MOSS_LIT, 'd': MOSS_SHADE})
        taken |= box
        count -= 1


def hollow(img, x, y, shape):
    """A damp hollow between the cushions: a small patch of the moss's shade, given as rows of
    '#' from (x, y) of the cell."""
    shape_at(img, x, y, shape, {'#': MOSS_SHADE})


def flecks(img, spots):
    """Single pixels of detail: (x, y, colour), wrapping round the cell like the cushions."""
    for x, y, c in spots:
        wrapped(img, x, y, c)


def blades(img, spots):
    """Short sedge blades at (x, height) rising from the cell's top row into the cell above, in
    the moss's own colours, so they soften the row between two tiles without drawing a line."""
    for x, h in spots:
        for i in range(h):
            img.put(x, TOP - 1 - i, MOSS_LIT if i == h - 1 else MOSS)
        cell(img, x, 0, MOSS_SHADE)


# The seeds of the common tiles' cushions were picked among a few hundred so that, over the four
# tiles as a field mixes them, every column and row of the cells carries some detail: the
# cushions of one seed may happen to leave a column of a tile plain, but not of all four.
def tile_moss():
    img = ground()
    cushions(img, 201, 6)
    flecks(img, ((9, 15, WET_PEAT), (0, 6, MOSS_SHADE)))
    blades(img, ((4, 2), (12, 1)))
    return img


def tile_peat():
    """Moss worn thin over the peat: a bare hollow of it, flecked with wet peat."""
    img = ground()
    hollow(img, 12, 6, ['.###', '#####', '.###.'])
    flecks(img, ((13, 7, WET_PEAT), (14, 7, WET_PEAT), (15, 7, WET_PEAT), (14, 8, WET_PEAT),
                 (2, 14, WET_PEAT)))
    cushions(img, 263, 5, ((11, 5, 17, 9),))
    blades(img, ((9, 2),))
    return img


def tile_damp():
    """Moss soaked a shade darker in a hollow that runs off the cell's lower edge."""
    img = ground()
    hollow(img, 6, 13, ['.####', '######', '.#####', '..##'])
    flecks(img, ((8, 14, WET_PEAT),))
    cushions(img, 255, 5, ((5, 12, 12, 17),))
    blades(img, ((10, 1), (13, 2)))
    return img


def tile_tussock():
    """Moss with a low tussock of sedge, as soft as the moss around it."""
    img = ground()
    for x, top in ((0, 4), (1, 3), (2, 4)):
        for y in range(top, 6):
            cell(img, x, y, MOSS_LIT if y == top else MOSS)
    for x in range(-1, 4):
        wrapped(img, x, 6, MOSS_SHADE)
    flecks(img, ((1, 7, WET_PEAT),))
    cushions(img, 41, 5, ((-2, 2, 4, 8),))
    blades(img, ((6, 1), (13, 2)))
    return img


def wet(img, spots):
    """Water standing in the ground, a teal pixel or two: the sky's last light in the marsh. The
    strongest fleck of the field, kept for the rare tiles, each at a place of its own."""
    for x, y, lit in spots:
        cell(img, x, y, shade('teal', 1 if lit else 2))


def tile_stone():
    """A flat stepping stone sunk level with the moss, grey as the moss is dark, no rim and no
    shadow: a place on the ground, not a thing on it. The moss creeps over its edge."""
    img = ground()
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
    wet(img, ((13, 13, False), (14, 13, True)))  # a puddle beside the stone
    return img


def tile_bog_moss():
    """Cushions of red bog moss grown together into a low carpet, a cranberry on one."""
    img = ground()
    for x, y in ((3, 8), (6, 6), (9, 8), (6, 10), (10, 11), (12, 7)):
        for dx, dy, c in ((0, 0, ('gold', 4)), (1, 0, ('gold', 5)), (-1, 1, ('gold', 5)), (0, 1, ('coat', 4)),
                          (1, 1, ('coat', 4)), (2, 1, ('coat', 5)), (0, 2, ('coat', 5)), (1, 2, ('bog', 4))):
            cell(img, x + dx, y + dy, shade(*c))
    cell(img, 7, 9, shade('coat', 2))
    cell(img, 8, 9, shade('coat', 3))
    wet(img, ((2, 3, True), (3, 4, False)))  # water between the cushions
    blades(img, ((3, 1),))
    return img


def tile_marigolds():
    """A clump of marsh marigolds flat on the moss: round dark leaves lit on their upper left, and
    three cups of pale gold, muted so the flowers do not vie with the gold frog."""
    img = ground()
    leaf = ['.LL.', 'LGGg', 'GGgd', '.dd.']
    keys = {'L': shade('reed', 3), 'G': shade('reed', 4), 'g': shade('reed', 5), 'd': shade('reed', 6)}
    for x, y in ((2, 6), (6, 4), (9, 7), (5, 9), (10, 2)):
        for dy, row in enumerate(leaf):
            for dx, ch in enumerate(row):
                if ch in keys:
                    cell(img, x + dx, y + dy, keys[ch])
    flower = [['straw', 1, 'straw', 0, 'straw', 1], ['straw', 0, 'gold', 4, 'straw', 2],
              ['straw', 2, 'straw', 2, 'straw', 3]]  # a round cup lit on its upper left
    for x, y in ((3, 5), (8, 5), (6, 9)):
        for dy, row in enumerate(flower):
            for dx in range(3):
                cell(img, x + dx, y + dy, shade(row[2 * dx], row[2 * dx + 1]))
    cushions(img, 16, 2, ((1, 1, 14, 13),))
    wet(img, ((12, 11, False), (13, 12, True)))  # the water the marigolds stand in
    blades(img, ((12, 1),))
    return img


def tile_plank():
    """Two weathered planks of an old walkway, sunk level with the moss: no dark edge under them,
    the moss growing over their ends."""
    img = ground()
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
    wet(img, ((5, 14, True), (6, 14, False)))  # water seeping up by the planks
    return img


# --- marked ground ------------------------------------------------------------------------------

OOZE = shade('danger', 3)
OOZE_FACE = shade('danger', 4)  # the front of the ooze where it stands over the moss below it
OOZE_FOOT = shade('danger', 6)
# Rows of ooze standing over the cell above, all along it: the lip at the bottom of a cell takes
# as many rows, so that in a pool the swell of the tile below covers the whole of it.
SWELL_ROWS = 2
# The ooze is a dark, calm purple, so that what moves over it stands out; what lies on its surface
# is kept sparse and low. Its own marks (gloss, bubbles, the skull) sit in the upper half of the
# cell and its fumes rise over the lower half of the cell above, so that in a pool of any mix no
# row gathers enough of them to read as a band across it.
OWN_MARKS_ROWS = range(1, 8)


def ooze(seed):
    """A layer of ooze over the whole cell, one body colour from edge to edge, so that a pool of
    marked tiles is one sludge with no ledges in it. Its edge is drawn only where it meets the
    moss: at the bottom, a dark lip (the tile below, when marked too, covers it with its own ooze
    swelling over the edge); at the top, the ooze swells over the cell above in a ragged edge,
    which inside a pool lands on ooze and vanishes. Its sides run straight to the cell's edges, so
    a strip of marked tiles joins without a seam."""
    img = Canvas(W, H)
    img.rect(0, TOP, W, 16, OOZE)
    for x in range(16):
        cell(img, x, 16 - SWELL_ROWS, OOZE_FACE if hash01(x, 1, seed) < 0.7 else OOZE)
        cell(img, x, 15, OOZE_FOOT)
        for y in range(SWELL_ROWS):
            img.put(x, TOP - 1 - y, OOZE)
        if hash01(x, 2, seed) < 0.4:
            img.put(x, TOP - 1 - SWELL_ROWS, OOZE)
    return img


def gloss(img, x, y, n):
    """A short streak of lit surface, a step above the body colour."""
    assert y in OWN_MARKS_ROWS
    for i in range(n):
        cell(img, x + i, y, shade('danger', 2))


def bubble(img, x, y):
    """A small bubble: a lilac glint on a lit dome, its underside in shade."""
    assert y in OWN_MARKS_ROWS
    cell(img, x, y, shade('danger', 1))
    cell(img, x + 1, y, shade('danger', 2))
    cell(img, x, y + 1, shade('danger', 4))


def fumes(img, spots):
    """Poison fumes rising into the cell above, from the overhang's rows y (0-7) down to the ooze:
    the warning shows above the tile too."""
    for x, y in spots:
        img.put(x, y, shade('danger', 2))
        img.put(x + 1, y + 2, shade('danger', 4))


def tile_marked(variant):
    img = ooze(20 + variant)
    if variant == 0:
        gloss(img, 3, 3, 3)
        bubble(img, 11, 5)
        fumes(img, ((5, 1), (11, 3)))
    elif variant == 1:
        gloss(img, 7, 2, 3)
        bubble(img, 4, 6)
        fumes(img, ((3, 2), (12, 0)))
    elif variant == 2:
        gloss(img, 9, 6, 2)
        bubble(img, 5, 3)
        fumes(img, ((7, 0), (13, 3)))
    else:
        # a skull half sunk in the ooze, only its crown and eyes showing, in the dull lilac of
        # drowned bone: a warning in one tile of four that does not make a pattern of the field
        for x, y, c in ((7, 4, 4), (8, 4, 3), (9, 4, 4), (6, 5, 4), (7, 5, 9), (8, 5, 4), (9, 5, 9),
                        (10, 5, 4)):
            cell(img, x, y, shade('puff', c) if c < 9 else OOZE_FOOT)
        gloss(img, 2, 2, 2)
        bubble(img, 12, 6)
        fumes(img, ((4, 1), (10, 2)))
    return img


def tile_sheet():
    tiles = [tile_moss(), tile_peat(), tile_damp(), tile_tussock(),
             tile_stone(), tile_bog_moss(), tile_marigolds(), tile_plank(),
             tile_moss(),  # type 8 is never drawn; a copy of plain moss keeps the sheet whole
             tile_marked(0), tile_marked(1), tile_marked(2), tile_marked(3)]
    sheet = Canvas(W * len(tiles), H)
    for t, img in enumerate(tiles):
        sheet.blit(img, W * t, 0)
    return sheet
