"""fonts.py -- builds the three game fonts from the hand-drawn letter shapes, and draws text with
them into pictures (the HUD labels, the splash and title lettering use the same letters)."""
from canvas import Canvas
from glyphs import BASE, BIG, BOLD, TINY, narrow, rows
from palette import shade

DIGITS = '0123456789'


# The text font's drop shadow: a deep green, the fen's own colour, which still shows beside the
# letters where they stand on the darkest ground (the pause band, the thanks card, the HUD's
# boxes), as a black shadow does not.
TEXT_SHADOW = shade('frog0', 5)

# Capitals are gold and the rest pale: a line in capitals (the pause) stands out as the game's
# voice, and in a line of text the capitals pick out its names (GFX, SFX, Mirefen).
TEXT_PALE_RAMP = [shade('grey', 0), shade('grey', 0), shade('grey', 1), shade('straw', 0), shade('straw', 0),
                  shade('straw', 1), shade('straw', 1), shade('straw', 2), shade('straw', 2)]
TEXT_GOLD_RAMP = [shade('gold', 0), shade('gold', 1), shade('gold', 1), shade('gold', 2), shade('gold', 2),
                  shade('gold', 2), shade('gold', 3), shade('gold', 3), shade('gold', 3)]


def _text_glyph(ch):
    """Text font: narrow letters lit from above, four pixels wide (a line of the pause text must
    fit the map), with a drop shadow below and to the right."""
    g = narrow(ch)
    w = len(g[0])
    ink = [[c == '#' for c in r] for r in g] + [[False] * w] * (9 - len(g))
    ramp = TEXT_GOLD_RAMP if ch.isupper() else TEXT_PALE_RAMP
    out = Canvas(w + 1, 10)
    for y in range(9):
        for x in range(w):
            if ink[y][x]:
                out.put(x + 1, y + 1, TEXT_SHADOW)
    for y in range(9):
        for x in range(w):
            if ink[y][x]:
                out.put(x, y, ramp[y])
    return out


def _menu_glyph(ch):
    """Menu font: bold gold letters, stretched to 11 rows, in a dark outline."""
    stretch = [0, 1, 1, 2, 3, 4, 5, 5, 6, 7, 8]
    if ch in BOLD:
        g = rows(BOLD, ch, 9)
        w = len(g[0]) - 1
        bold = [g[r] for r in stretch]
    else:
        g = rows(BASE, ch, 9)
        w = len(g[0])
        bold = [[1 if (g[r][x] if x < w else 0) or (x > 0 and g[r][x - 1]) else 0
                 for x in range(w + 1)] for r in stretch]
    ramp = [shade('gold', 0), shade('gold', 0), shade('straw', 0), shade('gold', 1),
            shade('gold', 1), shade('gold', 2), shade('gold', 2), shade('gold', 3),
            shade('gold', 3), shade('gold', 4), shade('gold', 4)]
    out = Canvas(w + 3, 13)
    for y, row in enumerate(bold):
        for x, ink in enumerate(row):
            if ink:
                c = ramp[y]
                if x == 0 or not row[x - 1]:
                    c = shade('grey', 0) if y < 5 else ramp[max(0, y - 3)]
                out.put(x + 1, y + 1, c)
    out.outline(shade('peat', 5), diagonal=True)
    return out


def _tiny_glyph(ch, colour):
    g = rows(TINY, ch, 5)
    out = Canvas(len(g[0]) + 1, 5)
    for y in range(5):
        for x in range(len(g[0])):
            if g[y][x]:
                out.put(x, y, colour)
    return out


def text_font():
    return {chr(c): _text_glyph(chr(c)) for c in range(32, 127)}


def menu_font():
    return {chr(c): _menu_glyph(chr(c)) for c in range(32, 127)}


# The title menu prints its rows at fixed places, and the options page its volume figures beside
# them, lower down than the row's top; the archive's menu font carries its letters this many blank
# rows down, so that a label stands level with its figures (the menu marker drops as far).
MENU_ROW_DROP = 7


def title_menu_font():
    """The menu font as the archive holds it for the title menu: every glyph MENU_ROW_DROP rows
    lower in its box."""
    out = {}
    for ch, g in menu_font().items():
        out[ch] = Canvas(g.w, g.h + MENU_ROW_DROP)
        out[ch].blit(g, 0, MENU_ROW_DROP)
    return out


def tiny_font(colour=1):
    return {chr(c): _tiny_glyph(chr(c), colour) for c in range(32, 127)}


def text_width(font, text, spacing=0):
    return sum(font[c].w + spacing for c in text)


def draw_text(canvas, font, text, x, y, spacing=0):
    for c in text:
        canvas.blit(font[c], x, y)
        x += font[c].w + spacing
    return x


def draw_text_centred(canvas, font, text, cx, y, spacing=0):
    draw_text(canvas, font, text, cx - text_width(font, text, spacing) // 2, y, spacing)


def big_letters(text, scale, face, light, dark, outline, rim=None, bold=False, joined=False):
    """Large lettering built from the 5x7 shapes: each ink pixel a scale x scale block,
    lit on its upper-left edges and shaded on the lower-right, in an outline (and an outer rim);
    for logos and banners. Bold doubles every vertical stroke. Joined rounds the corners where two
    strokes of a letter meet only at a point (the rounded corners of O and G, the bowl of R), so
    that every letter is one shape rather than blocks touching at their corners."""
    ink, centre = [], []
    for ch in text:
        g = rows(BIG if ch in BIG else BASE, ch, 7)
        w = len(g[0])
        first = len(ink)
        for x in range(w + 1 if bold else w):
            ink.append([1 if (x < w and g[y][x]) or (bold and x > 0 and g[y][x - 1]) else 0
                        for y in range(7)])
        centre += [(first + len(ink) - 1) / 2.0] * (len(ink) - first)
        ink.append([0] * 7)
        centre.append(None)
    cols = len(ink) - 1
    pad = 3 if rim is not None else 2
    w, h = cols * scale + 2 * pad, 7 * scale + 2 * pad

    def solid(cx, cy):
        return 0 <= cx < cols and 0 <= cy < 7 and ink[cx][cy]
    mask = set()
    for cx in range(cols):
        for cy in range(7):
            if solid(cx, cy):
                mask |= {(cx * scale + xx, cy * scale + yy)
                         for yy in range(scale) for xx in range(scale)}
    if joined:
        mask |= corner_joins(cols, scale, solid, centre)
    out = Canvas(w, h)
    for x, y in mask:
        c = face
        if (x, y - 1) not in mask or (x - 1, y) not in mask:
            c = light
        elif (x, y + 1) not in mask or (x + 1, y) not in mask:
            c = dark
        out.put(pad + x, pad + y, c)
    out.outline(outline, diagonal=True)
    if rim is not None:
        out.outline(rim, diagonal=False)
    return out


def corner_joins(cols, scale, solid, centre):
    """Pixels that join two ink cells meeting only at a corner: a quarter disc about that corner,
    as wide as a stroke, in whichever of the two empty cells beside the corner lies further from
    the letter's middle, so the corner is rounded on its outside and its inside stays sharp."""
    join = set()
    for cx in range(cols):
        for cy in range(7):
            if solid(cx, cy) or centre[cx] is None:
                continue
            for dx in (-1, 1):
                for dy in (-1, 1):
                    if not (solid(cx + dx, cy) and solid(cx, cy + dy)) or solid(cx + dx, cy + dy):
                        continue
                    far = (cx - centre[cx]) ** 2 + (cy - 3) ** 2
                    near = (cx + dx - centre[cx]) ** 2 + (cy + dy - 3) ** 2
                    if far < near:
                        continue
                    px, py = (cx + (dx > 0)) * scale, (cy + (dy > 0)) * scale  # the shared corner
                    for yy in range(scale):
                        for xx in range(scale):
                            x, y = cx * scale + xx, cy * scale + yy
                            if (x + 0.5 - px) ** 2 + (y + 0.5 - py) ** 2 <= scale * scale:
                                join.add((x, y))
    return join
