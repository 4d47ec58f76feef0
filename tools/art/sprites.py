"""sprites.py -- the bouncer (a poison puffball), its landing splash, the mark animation, the menu
marker, the two bonus banner parts and the game-over sprite."""
import math

from canvas import Canvas
from fonts import MENU_ROW_DROP, big_letters, draw_text_centred, menu_font
from palette import TEXT_PALE_INDEX, shade

# What rises out of the ooze is drawn in its light highlight with cream glints and a dark rim: the
# ooze itself is its deeper body colour, and the two must tell apart at a glance.
LIGHT_OOZE = shade('danger', 1)
SPORE_RIM = shade('danger', 5)
CREAM = TEXT_PALE_INDEX
# A burst bubble drifts off as sparkles of the ooze's palest lilac, not cream: the player's glow on
# marked ground is a pale yellow, and a sparkle beside the player must not read as that warning.
SPARKLE = shade('danger', 0)


def bouncer():
    """A round puffball, lit from the upper left: a pale grey-violet skin dotted with magenta spore
    pores, so it stands out from the ooze it leaves behind; 30 pixels across, so it holds its own
    beside its 62-pixel landing shadow and the four cells it marks."""
    size = 30
    img = Canvas(size, size)
    cx, cy, r = 14.5, 14.5, 13.4
    for y in range(size):
        for x in range(size):
            dx, dy = (x - cx) / r, (y - cy) / r
            d = dx * dx + dy * dy
            if d > 1.0:
                continue
            light = -0.6 * dx - 0.7 * dy + 0.35 * math.sqrt(max(0.0, 1 - d))
            k = 0 if light > 0.8 else 1 if light > 0.3 else 2 if light > -0.15 else 3 if light > -0.55 else 4
            img.put(x, y, shade('puff', k))
    # spore pores: a magenta spot with a dark pit, smaller towards the rim where the skin turns away
    for x, y, big in ((9, 17, True), (18, 9, True), (20, 19, True), (13, 22, False), (23, 13, False),
                      (7, 11, False), (14, 13, True), (24, 22, False), (10, 6, False)):
        img.put(x, y, shade('danger', 4))
        img.put(x + 1, y, shade('danger', 2))
        img.put(x, y - 1, shade('danger', 2))
        if big:
            img.put(x - 1, y, shade('danger', 2))
            img.put(x, y + 1, shade('danger', 3))
            img.put(x + 1, y - 1, shade('danger', 1))
    for x, y in ((8, 5), (7, 6), (8, 6), (6, 7)):  # the glint of the low sky
        img.put(x, y, shade('grey', 0))
    img.outline(shade('puff', 6))
    return img


def landing():
    """A ring of spores thrown out where a puffball hit the ground, in the ooze's light highlight
    with cream glints, so it shows on the ooze it lands in; its centre lies 37 pixels in and 8
    down, under the middle of the puffball's widest shadow."""
    img = Canvas(74, 16)
    cx, cy = 37, 8
    for i in range(16):  # puffs around the rim, lit from above
        a = i * 2 * math.pi / 16 + 0.1
        x = int(round(cx + math.cos(a) * 31))
        y = int(round(cy + math.sin(a) * 5.5))
        for dx, dy, c in ((-1, 0, LIGHT_OOZE), (0, 0, LIGHT_OOZE), (1, 0, LIGHT_OOZE), (2, 0, LIGHT_OOZE),
                          (-1, 1, LIGHT_OOZE), (0, 1, LIGHT_OOZE), (1, 1, LIGHT_OOZE), (2, 1, SPORE_RIM),
                          (0, -1, CREAM), (1, -1, CREAM)):
            img.put(x + dx, y + dy, c)
    for i in range(24):  # a fainter inner ring of spores
        a = i * 2 * math.pi / 24
        x = int(round(cx + math.cos(a) * 20))
        y = int(round(cy + math.sin(a) * 3.5))
        img.put(x, y, LIGHT_OOZE if i % 2 else CREAM)
    for i in range(10):  # droplets flung furthest
        a = i * 2 * math.pi / 10 + 0.3
        img.put(int(round(cx + math.cos(a) * 36)), int(round(cy + math.sin(a) * 7.5)), CREAM)
    for x in range(cx - 8, cx + 9):  # the dent in the middle
        img.put(x, cy, LIGHT_OOZE if abs(x - cx) > 3 else SPORE_RIM)
    return img


def mark_animation():
    """Eight cells: a poison bubble swells out of the ooze, rises, bursts and drifts away as
    sparkles. The bubble is the ooze's light highlight with a cream glint, the sparkles its palest
    lilac: both stand out from the ooze they rise from. The bubble starts at row 28 of the cell,
    the point the game picked on the marked tile."""
    cells = []
    specs = [(27, 1.0), (26, 1.8), (24, 2.6), (21, 3.4), (18, 3.8)]
    for f in range(8):
        c = Canvas(16, 32)
        if f < 5:
            y, r = specs[f]
            for yy in range(32):
                for xx in range(16):
                    if ((xx - 7.5) / r) ** 2 + ((yy - y) / r) ** 2 <= 1.0:
                        c.put(xx, yy, LIGHT_OOZE)
            gx, gy = int(7.5 - r * 0.5), int(y - r * 0.5)
            c.put(gx, gy, CREAM)
            if r > 1.5:
                c.put(gx + 1, gy, CREAM)
            c.outline(SPORE_RIM)
            if f < 3:  # the ooze it pulls out of
                for xx in range(5, 11):
                    c.put(xx, 29, LIGHT_OOZE)
        else:
            spread = (f - 4) * 3
            top = 17 - (f - 5) * 4
            for i, (dx, dy) in enumerate(((-1, 0), (1, 0), (0, -1), (-1, -1), (1, -1), (0, 1))):
                x = int(7.5 + dx * spread + (i % 2))
                y = top + dy * spread // 2 - i % 3
                c.put(x, y, SPARKLE)
                if f < 7:
                    c.put(x, y + 1, LIGHT_OOZE if f == 5 else SPORE_RIM)
        cells.append(c)
    sheet = Canvas(128, 32)
    for i, c in enumerate(cells):
        sheet.blit(c, 16 * i, 0)
    return sheet


def marker():
    """A small gold chevron pointing at the menu row. The title draws it three times a few pixels
    apart; with its outline only along its front edge, the copies stack into a clean >>> instead
    of crossing outlines. It stands as far down in its picture as the menu's letters in theirs."""
    art = ['LGo....',
           '.LGo...',
           '..LGo..',
           '...LGo.',
           '....LGo',
           '...dgo.',
           '..dgo..',
           '.dgo...',
           'dgo....']
    keys = {'o': shade('gold', 7), 'L': shade('gold', 0), 'G': shade('gold', 1),
            'g': shade('gold', 2), 'd': shade('gold', 4)}
    img = Canvas(7, MENU_ROW_DROP + 9)
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if ch in keys:
                img.put(x, MENU_ROW_DROP + y, keys[ch])
    return img


def centred(content, width, height, y=0):
    out = Canvas(width, height)
    out.blit(content, (width - content.w) // 2, y)
    return out


# The banner's two parts meet when the bonus is fully shown: the word at (70, 90), the ribbon's
# picture at (0, 95). Both are laid out around x = 120, the middle of the 240-pixel map, and stay
# clear of the HUD from x = 240 on. The ribbon is a narrow one right under the word, so the banner
# hides as little of the field as it can while it is up.
FIELD_MIDDLE = 120
BANNER_LEFT_X = 70  # where the word stands when shown
RIBBON_TOP = 19     # first ribbon row in the lower part (screen row 114), under the word's letters
RIBBON_BAND = 13    # the ribbon's height: the line of small capitals and a row above and below


def banner_left():
    """"BONUS!" in gold letters. It slides in from the left and stops with its left edge at x = 70,
    so it can reach no further left than that: 100 pixels wide, it is centred on the map."""
    word = big_letters('BONUS!', 3, shade('gold', 1), shade('gold', 0), shade('gold', 3), shade('gold', 6),
                       rim=shade('grey', 9))
    width = 2 * (FIELD_MIDDLE - BANNER_LEFT_X)
    return centred(word, width, word.h)


def sparkle(img, x, y, big):
    """A four-pointed twinkle, gold at the heart."""
    arm = 3 if big else 2
    for i in range(1, arm + 1):
        c = shade('gold', 1) if i < arm else shade('gold', 3)
        for dx, dy in ((i, 0), (-i, 0), (0, i), (0, -i)):
            img.put(x + dx, y + dy, c)
    img.put(x, y, shade('gold', 0))


def banner_bottom():
    """A narrow red ribbon saying "+100 POINTS", rising from the bottom until it settles just under
    the letters of the other part, with twinkles either side of the word. Its folded tails end in
    notches inside the picture, whose last rows stay empty: nothing ends flat in the middle of the
    screen."""
    top, band = RIBBON_TOP, RIBBON_BAND
    w, h = 2 * FIELD_MIDDLE, top + band + 3
    img = Canvas(w, h)
    left, right = FIELD_MIDDLE - 56, FIELD_MIDDLE + 55
    mid = top + band // 2
    for side in (-1, 1):  # the tails, behind the band and a row lower, each ending in a notch
        inner = left + 3 if side < 0 else right - 3
        for i in range(18):
            x = inner + side * i
            for y in range(top + 1, top + band + 1):
                if i > 12 and abs(y - mid) < (i - 12) * 1.2:
                    continue
                img.put(x, y, shade('coat', 4) if abs(x - inner) < 4 else shade('coat', 3))
        fold = left if side < 0 else right
        for y in range(top + band, top + band + 1):  # the fold where band and tail meet
            for k in range(y - (top + band) + 1):
                img.put(fold - side * k, y, shade('coat', 6))
    for x in range(left, right + 1):
        for y in range(top, top + band):
            k = 1 if y < top + 2 else 3 if y > top + band - 3 else 2
            img.put(x, y, shade('coat', k))
        img.put(x, top, shade('coat', 0))
    img.outline(shade('coat', 7))
    draw_text_centred(img, menu_font(), '+100 POINTS', FIELD_MIDDLE, top + 1)
    for x, y, big in ((54, 5, True), (44, 14, False), (62, 15, False),
                      (186, 5, True), (196, 14, False), (178, 15, False)):
        sparkle(img, x, y, big)
    return img


def plate(img, x0, y0, x1, y1, radius):
    """A dark plate with rounded corners from (x0, y0) to (x1, y1): a clean shape behind lettering,
    so the busy field does not show through the words, rimmed in red and then near black so it
    parts from whatever it covers."""
    def inside(x, y, inset):
        left, top, right, bottom = x0 + inset, y0 + inset, x1 - inset, y1 - inset
        r = radius - inset
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return left <= x <= right and top <= y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if inside(x, y, 2):
                img.put(x, y, shade('coat', 7))
            elif inside(x, y, 1):
                img.put(x, y, shade('coat', 4))
            elif inside(x, y, 0):
                img.put(x, y, shade('grey', 9))


def game_over():
    """"GAME" over "OVER" in big red letters with poison dripping from them. It is drawn at x = 40,
    so a picture 160 wide stands in the middle of the 240-pixel map."""
    lines = [big_letters(word, 5, shade('coat', 1), shade('coat', 0), shade('coat', 3), shade('coat', 6),
                         joined=True)
             for word in ('GAME', 'OVER')]
    width, margin = 160, 4  # the plate's margin around the letters' outline
    wide = max(line.w for line in lines)
    top = margin + lines[0].h - 3  # the second line's picture, a little into the first one's margin
    plate_bottom = top + lines[1].h - 1 + margin
    img = Canvas(width, plate_bottom + 10)  # room for the drips to hang below the plate
    plate(img, (width - wide) // 2 - margin, 0, (width + wide) // 2 + margin - 1, plate_bottom, 7)
    img.blit(lines[0], (width - lines[0].w) // 2, margin)
    img.blit(lines[1], (width - lines[1].w) // 2, top)
    # drips hang from the letters' lowest edges
    bottom = top + 2 + 7 * 5  # first row under the letters (2 is the lettering's margin)
    lengths = [4, 7, 3, 6, 5, 8]
    last = -99
    for x in range(width):
        if img.get(x, bottom - 1) != shade('coat', 3) or img.get(x + 1, bottom - 1) != shade('coat', 3) \
                or x - last < 12:
            continue
        last = x
        length = lengths[(x // 13) % len(lengths)]
        for y in range(bottom - 1, bottom + length):  # lit on the left, as the letters are
            img.put(x, y, shade('danger', 1))
            img.put(x + 1, y, shade('danger', 2))
            img.put(x + 2, y, shade('danger', 5))
        img.put(x, bottom + length, shade('danger', 0))
        img.put(x + 1, bottom + length, shade('danger', 1))
        img.put(x + 2, bottom + length, shade('danger', 5))
        img.put(x + 1, bottom + length + 1, shade('danger', 6))
    return img
