"""tiles.py -- the map tile sheet: one 16x24 image per tile type in a row.

The lower 16 rows of an image cover its cell; the upper 8 rows stand over the cell above (grass
blades, a stone's top, reeds, rising fumes), which gives the flat map its depth. Common ground
(0-3) shares one fine-grained texture, so any two tiles meet without a seam; the details of each
variant keep away from the edges. Rare ground (4-7) adds a stone, reeds, a pool and mushrooms;
marked tiles (9-12) are poisoned: glowing magenta ooze on scorched ground.
"""
from canvas import Canvas, seeded
from palette import shade

W, H, TOP = 16, 24, 8


def hash01(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xffffffff
    n = ((n ^ (n >> 13)) * 1274126177) & 0xffffffff
    return ((n ^ (n >> 16)) & 0xffff) / 65536.0


def ground(seed, ramp='grass', dark=False):
    """A fresh 16x24 image whose cell holds the ground texture (seed-varied, same statistics)."""
    img = Canvas(W, H)
    for y in range(16):
        for x in range(16):
            r = hash01(x, y, seed)
            if dark:
                c = [shade('mud', 5), shade('mud', 4), shade('peat', 3), shade('mud', 6)][int(r * 97) % 4]
            else:
                c = shade(ramp, 3)
                if r < 0.16:
                    c = shade(ramp, 4)
                elif r > 0.86:
                    c = shade(ramp, 2)
                if 0.5 < r < 0.52:
                    c = shade(ramp, 5)
            img.put(x, TOP + y, c)
    # little strokes of grass: a light tip over a darker root
    if not dark:
        for k in range(4):
            x = int(hash01(k, 99, seed) * 16)
            y = int(hash01(k, 77, seed) * 14)
            img.put(x, TOP + y, shade(ramp, 2))
            img.put(x, TOP + y + 1, shade(ramp, 4))
    return img


def tuft(img, x, y):
    """A small tuft of lighter grass inside the cell."""
    img.put(x, TOP + y, shade('grass', 1))
    img.put(x - 1, TOP + y + 1, shade('grass', 2))
    img.put(x + 1, TOP + y + 1, shade('grass', 2))
    img.put(x, TOP + y + 1, shade('grass', 4))
    img.put(x - 1, TOP + y + 2, shade('grass', 4))
    img.put(x + 1, TOP + y + 2, shade('grass', 4))


def blades(img, seed, count, tall=4, ramp='grass'):
    """Grass blades rising from the cell's top edge into the cell above."""
    rnd = seeded(seed)
    for _ in range(count):
        x = rnd.randrange(1, 15)
        h = rnd.randrange(2, tall + 1)
        lean = rnd.choice([-1, 0, 0, 1])
        for i in range(h + 2):
            yy = TOP + 1 - i
            xx = x + (lean if i > h // 2 + 1 else 0)
            c = shade(ramp, 1) if i >= h else shade(ramp, 2) if i >= 2 else shade(ramp, 3)
            img.put(xx, yy, c)


def blob(img, cx, cy, rx, ry, colour_at, seed=0):
    """A ragged rounded patch; colour_at(dx, dy, edge) picks each pixel's colour."""
    for y in range(int(cy - ry - 1), int(cy + ry + 2)):
        for x in range(int(cx - rx - 1), int(cx + rx + 2)):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            d += (hash01(x, y, seed) - 0.5) * 0.35
            if d <= 1.0:
                img.put(x, y, colour_at(x - cx, y - cy, d > 0.72))


def flower(img, x, y, petal, centre):
    for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
        img.put(x + dx, y + dy, petal)
    img.put(x, y, centre)


def tile_grass():
    img = ground(1)
    blades(img, 11, 3)
    tuft(img, 4, 9)
    tuft(img, 12, 3)
    return img


def tile_moss():
    """Grass with a soft clump of darker moss off to one side."""
    img = ground(2)
    blades(img, 12, 2)
    for x, y in ((9, 10), (10, 10), (11, 10), (9, 11), (10, 11), (11, 11), (12, 11), (10, 12), (11, 12), (10, 9)):
        img.put(x, TOP + y, shade('reed', 3))
    for x, y in ((10, 9), (9, 10)):
        img.put(x, TOP + y, shade('reed', 1))
    for x, y in ((11, 12), (12, 11)):
        img.put(x, TOP + y, shade('reed', 5))
    tuft(img, 4, 4)
    return img


def tile_mud():
    """Grass with a small wet patch of mud."""
    img = ground(3)
    blades(img, 13, 3)
    for x, y in ((4, 5), (5, 5), (6, 5), (3, 6), (4, 6), (5, 6), (6, 6), (7, 6), (4, 7), (5, 7), (6, 7)):
        img.put(x, TOP + y, shade('mud', 3))
    for x, y in ((4, 5), (5, 5), (3, 6)):
        img.put(x, TOP + y, shade('mud', 5))
    img.put(6, TOP + 6, shade('water', 2))
    for x in range(4, 7):
        img.put(x, TOP + 8, shade('grass', 2))
    tuft(img, 11, 10)
    return img


def tile_flowers():
    img = ground(4)
    blades(img, 14, 2)
    flower(img, 11, TOP + 5, shade('grey', 0), shade('gold', 1))
    img.put(11, TOP + 7, shade('grass', 5))
    img.put(4, TOP + 11, shade('gold', 1))
    img.put(5, TOP + 12, shade('grass', 5))
    tuft(img, 5, 3)
    return img


def tile_stone():
    img = ground(5)
    blades(img, 15, 2)
    # contact shadow, then the stone standing up into the cell above
    for x in range(1, 16):
        img.put(x, TOP + 12, shade('grass', 6))
        img.put(x, TOP + 13, shade('grass', 5))
    for y in range(2, TOP + 13):
        for x in range(1, 16):
            dx = (x - 7.5) / 7.0
            dy = (y - (TOP + 6)) / 9.0
            if dx * dx + dy * dy > 1.0 or y > TOP + 12:
                continue
            light = -dx * 0.7 - dy * 0.9 + (hash01(x, y, 6) - 0.5) * 0.5
            k = 1 if light > 0.9 else 2 if light > 0.3 else 3 if light > -0.3 else 4 if light > -0.8 else 5
            img.put(x, y, shade('stone', k))
    # moss on its crown and a crack
    for x, y in ((5, 3), (6, 3), (7, 3), (8, 3), (6, 2), (7, 2), (9, 4), (4, 4), (5, 4)):
        img.put(x, y, shade('reed', 1) if y < 3 else shade('reed', 2))
    for x, y in ((10, 7), (10, 8), (11, 9), (11, 10)):
        img.put(x, y, shade('stone', 6))
    img.outline(shade('stone', 7))
    return img


def tile_reeds():
    img = ground(6)
    for x in range(3, 14):
        img.put(x, TOP + 13, shade('reed', 5))
        img.put(x, TOP + 12, shade('reed', 4))
    stalks = [(4, 4, 'reed'), (6, 0, 'reed'), (8, 3, 'reed'), (10, 1, 'reed'), (12, 6, 'reed')]
    for i, (x, top, _) in enumerate(stalks):
        for y in range(top, TOP + 13):
            img.put(x, y, shade('reed', 2 if i % 2 else 3))
            if i % 2 == 0 and y > top + 3:
                img.put(x + 1, y, shade('reed', 4))
    for x, top in ((6, 0), (10, 1)):  # cattail heads
        for y in range(top + 1, top + 6):
            img.put(x - 1, y, shade('mud', 2))
            img.put(x, y, shade('mud', 3))
            img.put(x + 1, y, shade('mud', 4))
        img.put(x, top, shade('reed', 1))
    for x, y in ((3, 8), (13, 10), (4, 11)):  # leaves bending out
        img.put(x, y, shade('reed', 1))
    img.outline(shade('reed', 7))
    return img


def tile_pool():
    img = ground(7)
    blades(img, 17, 2)

    def water(dx, dy, edge):
        if edge:
            return shade('mud', 4) if dy < 0 else shade('mud', 2)
        if dy < -2.6:
            return shade('water', 6)
        return shade('water', 5) if dy < 0 else shade('water', 4)
    blob(img, 8, TOP + 8, 7.0, 5.8, water, 8)
    # a lily pad with a bloom, and glints
    for x, y in ((4, 9), (5, 9), (6, 9), (4, 10), (5, 10), (6, 10), (7, 10), (5, 11), (6, 11)):
        img.put(x, TOP + y, shade('reed', 2))
    img.put(5, TOP + 10, shade('reed', 4))
    flower(img, 6, TOP + 8, shade('bloom', 1), shade('gold', 1))
    for x, y in ((10, 7), (11, 7), (9, 11)):
        img.put(x, TOP + y, shade('water', 1))
    return img


def tile_mushrooms():
    img = ground(8)
    blades(img, 18, 3)
    for cx, base, h, r in ((5, TOP + 12, 7, 3), (11, TOP + 11, 5, 2), (8, TOP + 14, 3, 2)):
        img.put(cx, base + 1, shade('grass', 6))
        img.put(cx + 1, base + 1, shade('grass', 6))
        for y in range(base - h + r, base + 1):
            img.put(cx, y, shade('stone', 0))
            img.put(cx + 1, y, shade('stone', 2))
        top = base - h
        for y in range(top, top + r + 1):
            half = r + (1 if y > top else 0)
            for x in range(cx - half + 1, cx + half + 1):
                k = 0 if y == top else 1 if x < cx else 2 if x < cx + half else 3
                img.put(x, y, shade('straw', k))
        img.put(cx - 1, top + 1, shade('grey', 0))
    img.outline(shade('mud', 7))
    return img


def scorched(seed):
    """Ground the poison has killed: the cell turns to dark mud."""
    return ground(seed, dark=True)


def ooze(img, seed, cx=7.5, cy=8.0, rx=6.4, ry=5.4):
    def goo(dx, dy, edge):
        if edge:
            return shade('danger', 6) if dy < 0 else shade('danger', 4)
        if dy < -2.5:
            return shade('danger', 5)
        if dx < -1 and dy < 1:
            return shade('danger', 2)
        return shade('danger', 3)
    blob(img, cx, TOP + cy, rx, ry, goo, seed)


def bubble(img, x, y, big=False):
    img.put(x, y, shade('danger', 0))
    img.put(x + 1, y, shade('danger', 1))
    img.put(x, y + 1, shade('danger', 1))
    if big:
        img.put(x - 1, y, shade('danger', 1))
        img.put(x, y - 1, shade('danger', 1))
        img.put(x + 1, y + 1, shade('danger', 2))


def fumes(img, seed, count):
    """Poison fumes rising into the cell above: the warning shows above the tile too."""
    rnd = seeded(seed)
    for _ in range(count):
        x = rnd.randrange(3, 13)
        y = rnd.randrange(1, 7)
        img.put(x, y, shade('danger', 1))
        img.put(x, y + 1, shade('danger', 3))
        img.put(x + rnd.choice([-1, 1]), y + 3, shade('danger', 4))


def tile_marked(variant):
    img = scorched(20 + variant)
    ooze(img, 30 + variant)
    if variant == 0:
        bubble(img, 5, TOP + 6, True)
        bubble(img, 10, TOP + 9)
        bubble(img, 7, TOP + 11)
        fumes(img, 40, 2)
    elif variant == 1:
        bubble(img, 9, TOP + 6, True)
        bubble(img, 4, TOP + 10)
        fumes(img, 41, 4)
    elif variant == 2:
        for x, y in ((3, 8), (4, 8), (5, 9), (6, 9), (7, 8), (8, 10), (9, 10), (10, 9), (11, 9), (12, 10)):
            img.put(x, TOP + y, shade('danger', 0))
        bubble(img, 8, TOP + 5)
        fumes(img, 42, 3)
    else:
        skull = ['.###.', '#####', '#.#.#', '#####', '.#.#.']
        for y, row in enumerate(skull):
            for x, c in enumerate(row):
                if c == '#':
                    img.put(6 + x, TOP + 5 + y, shade('grey', 1) if y < 2 else shade('grey', 2))
                else:
                    img.put(6 + x, TOP + 5 + y, shade('danger', 6) if y in (2, 4) else None)
        bubble(img, 3, TOP + 10)
        bubble(img, 12, TOP + 7)
        fumes(img, 43, 3)
    return img


def tile_sheet():
    tiles = [tile_grass(), tile_moss(), tile_mud(), tile_flowers(),
             tile_stone(), tile_reeds(), tile_pool(), tile_mushrooms(),
             tile_grass(),  # type 8 is never drawn; a copy of plain grass keeps the sheet whole
             tile_marked(0), tile_marked(1), tile_marked(2), tile_marked(3)]
    sheet = Canvas(W * len(tiles), H)
    for t, img in enumerate(tiles):
        sheet.blit(img, W * t, 0)
    return sheet
