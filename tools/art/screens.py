"""screens.py -- the full-screen pictures (title, the two splashes) and the HUD panel."""
import math

from canvas import Canvas, seeded
from fonts import (TEXT_SHADOW, big_letters, draw_text, draw_text_centred, menu_font, text_font, text_width,
                   tiny_font)
from palette import shade
from walkers import mascot

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither(x, y, t):
    """True when an ordered dither at position (x, y) picks the next colour for fraction t."""
    return t * 16 > BAYER[y % 4][x % 4] + 0.5


def gradient(img, x0, y0, w, h, colours):
    """Vertical gradient through the colours, top to bottom, with ordered dithering between them."""
    n = len(colours) - 1
    for y in range(h):
        f = y * n / max(1, h - 1)
        i = min(int(f), n - 1)
        t = f - i
        for x in range(w):
            img.put(x0 + x, y0 + y, colours[i + 1] if dither(x0 + x, y0 + y, t) else colours[i])


# A disc of integer radius r holds a lone pixel at each of its four extremes when it takes the
# pixels with d <= r; a little more than r gives those rows a short flat edge instead.
ROUND = 0.4


def scaled(src, k):
    out = Canvas(src.w * k, src.h * k)
    for y in range(src.h):
        for x in range(src.w):
            if src.p[y][x]:
                out.rect(x * k, y * k, k, k, src.p[y][x])
    return out


def cropped(src):
    """The smallest part of src holding all its opaque pixels."""
    xs = [x for y in range(src.h) for x in range(src.w) if src.p[y][x]]
    ys = [y for y in range(src.h) for x in range(src.w) if src.p[y][x]]
    return src.sub(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def frog_picture(variant, k):
    return scaled(cropped(mascot(variant)), k)


def lily_pad(img, cx, cy, rx, ry, notch=True, light=-1):
    """A lily pad lit on its far edge from the side light gives: -1 the left, +1 the right."""
    for y in range(int(cy - ry), int(cy + ry) + 1):
        for x in range(int(cx - rx), int(cx + rx) + 1):
            dx, dy = (x - cx) / rx, (y - cy) / ry
            if dx * dx + dy * dy > 1.0:
                continue
            if notch and dy < 0 and abs(dx) < 0.12 - dy * 0.1 and dy < -0.1:
                continue
            edge = dx * dx + dy * dy > 0.7
            k = 1 if dy < -0.4 and dx * light > 0 else 2 if not edge else 3 if dy < 0.3 else 4
            img.put(x, y, shade('reed', k))
    for x in range(int(cx - rx) + 1, int(cx + rx)):
        if img.get(x, int(cy + ry)) == 0 or True:
            img.put(x, int(cy + ry) + 1, shade('water', 7))


def firefly(img, x, y):
    img.put(x, y, shade('gold', 0))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if img.get(x + dx, y + dy) not in (shade('gold', 0),):
            img.put(x + dx, y + dy, shade('gold', 3))


def reed_clump(img, x0, base, heights, seed, dark, rim):
    """Reeds in silhouette: curved stalks, long tapering leaves and cattail heads, caught by the
    moonlight (top right) on their right edges."""
    rnd = seeded(seed)
    for i, h in enumerate(heights):
        x = x0 + i * 5 + rnd.randrange(0, 3)
        bend = rnd.uniform(-0.25, 0.25)

        def at(k):  # the stalk's column k pixels above the base
            return int(round(x + bend * k * k / max(1, h)))
        for k in range(h):
            xx, y = at(k), base - k
            img.put(xx, y, dark)
            img.put(xx + 1, y, dark)
            if k > h // 3 and k % 2 == 0:
                img.put(xx + 2, y, rim)
        if i % 2 == 0:  # a cattail near the top
            top = base - h
            for y in range(top + 2, top + 11):
                for dx in range(-1, 3):
                    img.put(at(base - y) + dx, y, shade('peat', 4 if dx < 2 else 3))
            img.put(at(h - 5) + 3, top + 5, rim)
            img.put(at(h - 6) + 3, top + 6, rim)
        for j in range(2):  # leaves curling out from the stalk
            k0 = rnd.randrange(8, max(10, h // 2))
            d = rnd.choice([-1, 1])
            length = rnd.randrange(14, 26)
            for t in range(length):
                lx = at(k0) + d * t // 2
                ly = base - k0 - t + (t * t) // (length + 4)
                width = 2 if t < length * 2 // 3 else 1
                for wdx in range(width):
                    img.put(lx + wdx, ly, dark)
                if t % 3 == 0 and d > 0:
                    img.put(lx + width, ly, rim)


def title():
    img = Canvas(320, 240)
    rnd = seeded(17)
    horizon = 112
    sky = [shade('sky', k) for k in (9, 8, 7, 6, 5, 4, 3, 2, 1)]
    gradient(img, 0, 0, 320, horizon, sky)
    for _ in range(40):  # stars in the dark upper sky
        x, y = rnd.randrange(320), rnd.randrange(45)
        img.put(x, y, shade('grey', 1 if rnd.random() < 0.3 else 3))
    # moon at the top right: the version number is printed on it in black
    cx, cy, r = 300, 14, 27
    for y in range(0, cy + r + 6):
        for x in range(cx - r - 6, 320):
            d = math.hypot(x - cx, y - cy)
            if d <= r + ROUND:
                k = 0 if d < r - 3 + ROUND else 1
                img.put(x, y, shade('sky', k))
            elif d <= r + 4 and dither(x, y, (r + 4 - d) / 5.0):
                img.put(x, y, shade('sky', 3))
    for x, y, rr in ((292, 22, 4), (306, 30, 3), (284, 8, 2)):
        for yy in range(y - rr, y + rr + 1):
            for xx in range(x - rr, x + rr + 1):
                if math.hypot(xx - x, yy - y) <= rr + ROUND:
                    img.put(xx, yy, shade('straw', 1))
    for y, x0, x1 in ((70, 10, 90), (74, 30, 120), (84, 200, 300), (88, 180, 250), (62, 230, 270)):
        for x in range(x0, x1):  # thin clouds lit from below
            img.put(x, y, shade('sky', 4))
            if x0 + 4 < x < x1 - 6:
                img.put(x, y + 1, shade('sky', 5))
    # the far bank: a line of dark trees over a strip of mist, opening in the middle onto a low
    # shore, where the thanks card writes its first line over the sky
    for x in range(320):
        h = 6 + int(4 * math.sin(x * 0.09) + 3 * math.sin(x * 0.23 + 1) + 2 * math.sin(x * 0.61))
        opening = min(1.0, max(0.0, (abs(x - 160) - 48) / 40.0))
        h = 1 + int(round((h - 1) * opening)) + (1 if (x * 7) % 11 == 0 else 0)
        for y in range(horizon - h, horizon + 2):
            img.put(x, y, shade('reed', 7) if y < horizon else shade('peat', 5))
    # water: the sky mirrored and darkened, broken by ripples
    water = [shade('sky', 6), shade('water', 5), shade('water', 6), shade('sky', 8), shade('water', 7), shade('sky', 9)]
    gradient(img, 0, horizon + 2, 320, 240 - horizon - 2, water)
    for _ in range(150):
        y = rnd.randrange(horizon + 3, 240)
        x = rnd.randrange(320)
        length = rnd.randrange(3, 12)
        c = shade('sky', 4) if y < horizon + 30 else shade('water', 4)
        for xx in range(x, x + length):
            img.put(xx, y, c)
    for y in range(horizon + 4, 200, 3):  # the moon's broken reflection
        half = 10 - (y - horizon) // 12
        off = rnd.randrange(-2, 3)
        for x in range(300 - half + off, 300 + half + off):
            img.put(x, y, shade('sky', 1) if y < horizon + 40 else shade('sky', 3))
    # lily pads away from the menu, a mascot frog on the largest one, lit from the right by the moon
    for cx, cy, rx, ry in ((30, 226, 20, 6), (200, 232, 16, 4), (230, 140, 11, 3), (40, 128, 9, 2)):
        lily_pad(img, cx, cy, rx, ry, light=1)
    lily_pad(img, 250, 206, 40, 10, light=1)
    frog = frog_picture(0, 3).mirrored()
    img.blit(frog, 250 - frog.w // 2, 206 - frog.h + 4)
    for x, y in ((222, 200), (224, 201), (223, 199)):
        img.put(x, y, shade('bloom', 1))
    img.put(223, 200, shade('gold', 1))
    reed_clump(img, -2, 240, [120, 95, 140, 80, 110, 70, 50], 3, shade('reed', 7), shade('reed', 5))
    reed_clump(img, 284, 240, [100, 130, 75, 115, 90, 60], 4, shade('reed', 7), shade('reed', 5))
    for x, y in ((48, 100), (180, 120), (260, 96), (20, 150), (300, 150), (150, 104), (196, 172)):
        firefly(img, x, y)
    # the name, with a small frog perched on it
    logo = big_letters('MIREFEN', 5, shade('frog0', 1), shade('frog0', 0), shade('frog0', 3),
                       shade('frog0', 6), rim=shade('grey', 9))
    lx, ly = 160 - logo.w // 2, 20
    img.blit(logo, lx, ly)
    perched = cropped(mascot(1)).mirrored()
    img.blit(perched, lx + 3 + 5 * 5 * 2 + 2, ly - perched.h + 4)
    subtitle = outlined_text(text_font(), 'keep off the poisoned ground', shade('sky', 9))
    img.blit(subtitle, 160 - subtitle.w // 2, ly + logo.h + 3)
    return img


def outlined_text(font, text, outline):
    """A line of text in a one-pixel outline of its own, so it stands out on a light sky."""
    line = Canvas(text_width(font, text) + 2, font[' '].h + 2)
    draw_text(line, font, text, 1, 1)
    line.outline(outline)
    return line


def splash_first():
    """The team's card: a frog on a lily pad in a ring, over the team's name."""
    img = Canvas(320, 240)
    gradient(img, 0, 0, 320, 240, [shade('grey', 9), shade('sky', 9), shade('sky', 8), shade('sky', 9), shade('grey', 9)])
    cx, cy, r = 160, 96, 52
    for y in range(cy - r - 4, cy + r + 5):
        for x in range(cx - r - 4, cx + r + 5):
            d = math.hypot(x - cx, y - cy)
            if d <= r + ROUND:
                t = (y - (cy - r)) / (2 * r)
                k = [2, 3, 4, 5, 6][min(4, int(t * 5))]
                img.put(x, y, shade('water', k))
            elif d <= r + 3 + ROUND:
                img.put(x, y, shade('gold', 1) if d < r + 1.5 + ROUND else shade('gold', 4))
    # ripples spreading from the lily pad in broken rings, inside the pond only
    for rx, ry in ((46, 13), (56, 17), (66, 21)):
        for i in range(720):
            a = i * math.pi / 360
            x, y = int(round(cx + math.cos(a) * rx)), int(round(cy + 28 + math.sin(a) * ry))
            if (i // 30) % 2 or math.hypot(x - cx, y - cy) > r - 3:
                continue
            img.put(x, y, shade('water', 2) if y < cy + 28 else shade('water', 3))
    lily_pad(img, cx, cy + 28, 38, 10)
    frog = frog_picture(0, 4)
    img.blit(frog, cx - frog.w // 2, cy + 28 - frog.h + 6)
    draw_text_centred(img, menu_font(), 'THE MIREFEN TEAM', 160, 170)
    draw_text_centred(img, text_font(), 'presents', 160, 190)
    return img


SPLASH_RAMPS = {
    'night': (1, 128, [(6, 8, 26), (18, 24, 64), (34, 58, 104), (46, 104, 128), (120, 188, 190), (226, 250, 236)]),
    'leaf': (128, 192, [(2, 8, 8), (10, 30, 26), (24, 62, 48), (60, 120, 80)]),
    'glow': (192, 224, [(40, 28, 10), (150, 110, 30), (250, 220, 110), (255, 252, 220)]),
    'poison': (224, 256, [(24, 4, 28), (110, 20, 110), (230, 90, 210), (255, 200, 250)]),
}


def splash_palette():
    """The second splash's own palette: long smooth ramps for a night painting."""
    pal = [(0, 0, 0)] * 256
    for first, end, stops in SPLASH_RAMPS.values():
        n = end - first
        for i in range(n):
            f = i * (len(stops) - 1) / (n - 1)
            k = min(int(f), len(stops) - 2)
            t = f - k
            c = tuple(int(round(stops[k][j] + (stops[k + 1][j] - stops[k][j]) * t)) for j in range(3))
            pal[first + i] = tuple(min(252, int(round(v / 4.0)) * 4) for v in c)
    return pal


def ramp_index(name, t):
    first, end, _ = SPLASH_RAMPS[name]
    return first + max(0, min(end - first - 1, int(round(t * (end - first - 1)))))


def poison_pool(img, cx, cy, rx, ry):
    """A pool of poison that glows from within: a dark far rim, a surface brightening toward the
    near side, streaks of light on its ripples, bubbles, and a dithered glow on the water around."""
    for y in range(cy - ry - 4, cy + ry + 5):
        for x in range(cx - rx - 8, cx + rx + 9):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            dy = (y - cy) / ry
            if d <= 1.0:
                t = 0.3 + 0.4 * (1 - d) + 0.15 * dy
                if d > 0.75 and dy < 0:
                    t = 0.12  # the far rim, in shadow
                elif (y - cy) % 3 == 1 and abs(x - cx + 3 * (y - cy)) % 11 < 6:
                    t += 0.2  # light on the ripples
                img.put(x, y, ramp_index('poison', t))
            elif d <= 2.0 and dither(x, y, (2.0 - d) * 0.45):
                img.put(x, y, ramp_index('poison', 0.08 + 0.1 * (2.0 - d)))
    for dx, dy in ((-rx // 3, 0), (rx // 4, 2), (rx // 2, -1)):
        x, y = cx + dx, cy + dy
        img.put(x, y, ramp_index('poison', 1.0))
        img.put(x + 1, y, ramp_index('poison', 0.8))
        img.put(x, y - 1, ramp_index('poison', 0.8))


def moon_path(img, rnd, mx, horizon):
    """The moon's path on the water: broken glints, widest and brightest near the far bank, the
    rows of ripples at uneven spacing, each a few dashes of its own lengths, wandering a little
    from side to side, so it shimmers instead of standing as a ladder."""
    y = horizon + 2
    while y < 236:
        depth = (y - horizon) / (236 - horizon)
        half = 20 - 14 * depth + rnd.uniform(-3, 3)
        centre = mx + 3 * math.sin(y * 0.45) + rnd.uniform(-2, 2)
        x = centre - half + rnd.uniform(0, 3)
        while x < centre + half:
            dash = rnd.randrange(2, 9 if depth < 0.4 else 6)
            bright = 0.92 - 0.12 * depth - 0.1 * abs(x - centre) / half + rnd.uniform(-0.04, 0.04)
            for xx in range(int(x), int(x) + dash):
                img.put(xx, y, ramp_index('night', bright))
            x += dash + rnd.randrange(1, 5)
        y += rnd.choice((1, 2, 2, 3)) + int(2 * depth)


def night_reed(img, x, h, lean, bend, cattail, moon_x):
    """A reed in silhouette, h pixels tall from the bottom edge: three pixels wide at its foot,
    two in the middle, one at the tip, curving as it leans (bend: pixels its tip swings aside), its
    edge toward the moon (at column moon_x) a shade lighter. A cattail head sits under the tip of
    some."""
    def column(k):  # the stalk's left column k pixels above the bottom edge
        t = k / h
        return int(round(x + lean * k + bend * t * t))
    for k in range(h):
        t = k / h
        width = 3 if t < 0.35 else 2 if t < 0.75 else 1
        xx = column(k)
        moon_side = 0 if xx > moon_x else width - 1
        for dx in range(width):
            lit = width > 1 and dx == moon_side
            img.put(xx + dx, 240 - k, ramp_index('leaf', 0.1 if lit else 0.02))
    if cattail:
        for k in range(h - 14, h - 5):
            for dx in range(-1, 2):
                img.put(column(k) + dx, 240 - k, ramp_index('leaf', 0.15))


def splash_second():
    """A moonlit fen at night, in a palette of its own, with the game's warning."""
    img = Canvas(320, 240)
    rnd = seeded(23)
    horizon = 150
    mx, my, mr = 110, 70, 30
    for y in range(horizon):
        for x in range(320):
            d = math.hypot(x - mx, y - my)
            glow = max(0.0, 1.0 - (d - mr) / 150.0) ** 2 if d > mr else 1.0
            t = 0.05 + 0.35 * (y / horizon) + 0.45 * glow
            if d <= mr + ROUND:
                t = 0.97 - 0.1 * ((x - mx + y - my) / (2 * mr) + 0.5)
            img.put(x, y, ramp_index('night', t + (BAYER[y % 4][x % 4] - 7.5) / 16.0 / 127))
    text_box = (184, 16, 320, 48)  # the warning's lines, top right: no star among their letters
    for _ in range(90):
        x, y = rnd.randrange(320), rnd.randrange(horizon - 30)
        in_text = text_box[0] <= x < text_box[2] and text_box[1] <= y < text_box[3]
        if math.hypot(x - mx, y - my) > mr + 20 and not in_text:
            img.put(x, y, ramp_index('night', 0.8 + rnd.random() * 0.2))
    for x in range(320):  # far trees
        h = 10 + int(6 * math.sin(x * 0.05) + 4 * math.sin(x * 0.17 + 2) + 2 * math.sin(x * 0.5))
        for y in range(horizon - h, horizon):
            img.put(x, y, ramp_index('leaf', 0.05))
    for y in range(horizon, 240):  # water mirrors the sky, darker
        for x in range(320):
            sy = horizon - (y - horizon) * 2
            src = img.get(x, max(0, sy))
            t = (src - 1) / 127.0
            if math.hypot(x - mx, sy - my) <= mr + ROUND:
                t = 0.5 + 0.35 * (sy / horizon)  # the moon's glow without its edge: the path shows it
            t *= 0.75 - 0.4 * (y - horizon) / 90
            if (y + x // 7) % 5 == 0:
                t += 0.06
            img.put(x, y, ramp_index('night', t))
    moon_path(img, rnd, mx, horizon)
    # poison pools glowing among the reeds in front
    for cx, cy, rx, ry in ((250, 214, 40, 8), (40, 228, 30, 6)):
        poison_pool(img, cx, cy, rx, ry)
    for i in range(30):
        x = rnd.randrange(320) if i > 8 else 180 + i * 16
        night_reed(img, x, rnd.randrange(30, 110), rnd.uniform(-0.1, 0.1), rnd.uniform(-6, 6),
                   cattail=i % 3 == 0, moon_x=mx)
    for _ in range(26):  # fireflies
        x, y = rnd.randrange(10, 310), rnd.randrange(100, 230)
        img.put(x, y, ramp_index('glow', 1.0))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img.put(x + dx, y + dy, ramp_index('glow', 0.55))
    font = text_font()
    own = {shade('grey', 0): ramp_index('night', 1.0), TEXT_SHADOW: ramp_index('night', 0.0)}
    for k in range(3):
        own[shade('straw', k)] = ramp_index('glow', 0.95 - 0.15 * k)
    for k in range(4):  # the capitals' gold
        own[shade('gold', k)] = ramp_index('glow', 0.9 - 0.12 * k)
    for text, y in (('The fen is poisoned.', 20), ('Watch your step.', 34)):
        line = Canvas(text_width(font, text), 10)
        draw_text(line, font, text, 0, 0)
        line = line.recolour(own)
        img.blit(line, 318 - line.w - 10, y)
    return img


def marsh_window(w, h):
    """The little dusk scene of the HUD's header, w x h: water holding the evening sky, a frog on
    a lily pad and reeds on both sides, cut to its frame."""
    scene = Canvas(w, h)
    gradient(scene, 0, 0, w, h, [shade('sky', 7), shade('sky', 6), shade('water', 5), shade('water', 6),
                                 shade('sky', 8)])
    for y, x0, x1 in ((11, 7, 19), (15, 47, 63), (28, 5, 13), (32, 53, 67)):  # ripples
        for x in range(x0, x1):
            scene.put(x, y, shade('sky', 4) if y < 18 else shade('water', 4))
    cx, pad_y = w // 2, h - 9
    lily_pad(scene, cx, pad_y, 17, 4)
    frog = cropped(mascot(0))
    scene.blit(frog, cx - frog.w // 2, pad_y - frog.h + 2)
    reed_clump(scene, 0, h - 1, [30, 22, 16], 5, shade('reed', 7), shade('reed', 5))
    reed_clump(scene, w - 13, h - 1, [18, 28], 6, shade('reed', 7), shade('reed', 5))
    return scene


def frog_head():
    """A frog's head, eyes up, in the green of the frogs, as small as the HUD's letters."""
    art = ['.oo..oo.',
           'oWEooEWo',
           'oGGGGGGo',
           'oGyyyyGo',
           '.oooooo.']
    keys = {'o': shade('frog0', 7), 'W': shade('grey', 0), 'E': shade('grey', 9),
            'G': shade('frog0', 1), 'y': shade('straw', 1)}
    img = Canvas(8, 5)
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if ch in keys:
                img.put(x, y, keys[ch])
    return img


def hud():
    """The panel on the right of the play screen, drawn at (200, 0). Its left 40 columns lie over
    the map and stay transparent, so nothing of the panel covers the field. The numbers are printed
    by the game into the dark boxes: time (right edge 78, row 78), the frogs hurt, which stay 0 because nothing in the
    marsh hurts a frog (116, 78), score (116, 104) and the high score in the small font (116, 133).
    Each box is as far above its digits as below them: the large digits fill rows 0-7 of their
    line, the small ones rows 0-4."""
    img = Canvas(120, 240)
    x0 = 40
    # dark wooden boards with a lighter frame
    for y in range(240):
        for x in range(x0, 120):
            board = (y // 30) % 2
            grain = (x * 7 + y * 3 + (x * y) % 5) % 11 == 0
            k = 2 if board == 0 else 3
            img.put(x, y, shade('peat', k + (1 if grain else 0)))
        if y % 30 == 0:
            for x in range(x0, 120):
                img.put(x, y, shade('peat', 5))
                img.put(x, y + 1, shade('peat', 1))
    for y in range(240):
        img.put(x0, y, shade('peat', 5))
        img.put(x0 + 1, y, shade('mud', 2))
        img.put(x0 + 2, y, shade('peat', 1))
        img.put(119, y, shade('peat', 5))

    def box(x, y, w, h):
        """A dark inset: shaded on its upper and left rims, lit on the lower and right."""
        img.rect(x, y, w, h, shade('grey', 8))
        img.rect(x, y, w, 1, shade('peat', 5))
        img.rect(x, y, 1, h, shade('peat', 5))
        img.rect(x, y + h - 1, w, 1, shade('peat', 0))
        img.rect(x + w - 1, y, 1, h, shade('peat', 0))

    def label(text, cx, y, colour=shade('straw', 0)):
        """Small pale letters over a dark drop shadow, clear on the wood."""
        draw_text_centred(img, tiny_font(shade('peat', 5)), text, cx + 1, y + 1)
        draw_text_centred(img, tiny_font(colour), text, cx, y)

    name = menu_font()
    draw_text_centred(img, name, 'MIREFEN', 80, 5)
    # a window onto the marsh at dusk, under the name: a frog on a lily pad among the reeds
    box(44, 21, 74, 38)
    img.blit(marsh_window(72, 36), 45, 22)

    label('TIME', 62, 66)
    # the frogs hurt: a frog's head stands for the word "FROGS", so the label fits over its box
    head, hurt = frog_head(), text_width(tiny_font(), 'HURT')
    left = 100 - (head.w + 2 + hurt) // 2
    img.blit(head, left, 66)
    label('HURT', left + head.w + 2 + hurt // 2, 66)
    box(44, 74, 37, 16)
    box(83, 74, 35, 16)
    label('SCORE', 80, 93)
    box(44, 100, 74, 16)
    label('BEST', 80, 122)
    box(44, 130, 74, 11)
    # how to play, pale on a dark plaque: the keys in gold, what they do in white. The game writes
    # a pad player's controls over the inside of this box, in the same places (render.cpp)
    box(44, 147, 74, 33)
    for i, (key, what) in enumerate((('ARROWS', 'WALK'), ('ESC', 'PAUSE'), ('F1', 'PHOTO'))):
        y = 151 + i * 9
        draw_text(img, tiny_font(shade('gold', 1)), key, 48, y)
        right = tiny_font(shade('grey', 1))
        draw_text(img, right, what, 114 - text_width(right, what), y)
    # the warning, at the bottom: a strip of the poisoned ground the player must not stand on
    label('KEEP OFF', 80, 190)
    box(44, 198, 74, 26)
    # as the field shows it: the ooze over the moss, swelling raggedly over it at the top, its
    # dark lip at the bottom
    img.rect(45, 199, 72, 24, shade('moss', 3))
    for x in range(45, 117):
        top = 204 - (1 if (x * 7) % 5 < 2 else 0)
        for y in range(top, 217):
            img.put(x, y, shade('danger', 3))
        img.put(x, 217, shade('danger', 4))
        img.put(x, 218, shade('danger', 6))
    for x, y, n in ((50, 207, 3), (84, 213, 3), (108, 206, 2)):  # gloss on its surface
        img.rect(x, y, n, 1, shade('danger', 2))
    for x, y in ((56, 209), (92, 211), (104, 208)):  # bubbles, as the tiles have them
        img.put(x, y, shade('danger', 1))
        img.put(x + 1, y, shade('danger', 2))
        img.put(x, y + 1, shade('danger', 4))
    for x, y in ((50, 200), (74, 199), (98, 201), (112, 199)):  # fumes rising over the moss
        img.put(x, y, shade('danger', 2))
        img.put(x + 1, y + 2, shade('danger', 4))
    skull = ['.###.', '#####', '#.#.#', '#####', '.#.#.']
    for y, row in enumerate(skull):
        for x, c in enumerate(row):
            if c == '#':
                img.put(78 + x, 208 + y, shade('grey', 2) if y < 2 else shade('grey', 3))
            elif y in (2, 4):
                img.put(78 + x, 208 + y, shade('danger', 6))
    return img
