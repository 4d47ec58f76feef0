"""palette.py -- the game palette: named colour ramps from highlight to deep shadow.

Entry 0 is black (the transparent colour of sprites), 1 the pale text colour of the HUD's high
score and of "please wait...", 70 the gold a beaten high score blinks to. The game overwrites
160-223 with 0-63 at half brightness, so the brighter half of every ramp sits in 2-63 (their dim
copies then land in 160-223) and the pictures never use 160-223 themselves. Each ramp runs down to
near black, so the light table finds a darker shade of the same hue at every light level.
"""

TEXT_PALE = (255, 246, 222)
BLINK_GOLD = (255, 196, 24)

# name: (highlight, deepest shadow, number of shades)
RAMPS = [
    ('grass',  (206, 226, 118), (12, 30, 16), 8),
    ('reed',   (128, 184, 104), (8, 26, 22), 8),
    ('mud',    (182, 140, 92), (20, 13, 10), 8),
    ('peat',   (120, 88, 64), (10, 7, 8), 6),
    ('water',  (150, 222, 226), (6, 20, 38), 8),
    ('straw',  (246, 226, 150), (44, 32, 14), 8),
    ('stone',  (214, 212, 198), (18, 18, 24), 8),
    ('frog0',  (150, 250, 130), (6, 44, 28), 8),
    ('frog1',  (255, 232, 96), (70, 26, 6), 8),
    ('frog2',  (150, 190, 255), (18, 14, 66), 8),
    ('skin',   (252, 210, 168), (66, 32, 28), 6),
    ('coat',   (250, 104, 84), (46, 8, 22), 8),
    ('danger', (255, 130, 236), (36, 6, 40), 8),
    ('sky',    (255, 214, 150), (30, 22, 62), 10),
    ('grey',   (255, 255, 255), (14, 14, 16), 10),
    ('gold',   (255, 240, 140), (84, 44, 8), 8),
    ('dusk',   (250, 140, 120), (40, 16, 40), 8),
]

SHADE_CURVE = 1.35  # >1 spends more shades on the bright end, where the eye tells them apart


def quantise(c):
    """Allegro keeps 6 bits a channel; store values that survive the round trip exactly."""
    return tuple(min(252, max(0, int(round(v / 4.0)) * 4)) for v in c)


def ramp_colours(hi, lo, n):
    out = []
    for i in range(n):
        t = (i / (n - 1)) ** SHADE_CURVE
        out.append(quantise(tuple(hi[k] + (lo[k] - hi[k]) * t for k in range(3))))
    return out


def build():
    """Returns (palette as 256 (r, g, b), {ramp name: [indices, brightest first]})."""
    pal = [(0, 0, 0)] * 256
    pal[1] = quantise(TEXT_PALE)
    pal[70] = quantise(BLINK_GOLD)
    bright_slots = [i for i in range(2, 64)]
    dark_slots = [i for i in list(range(64, 160)) + list(range(224, 255)) if i != 70]
    ramps = {}
    for name, hi, lo, n in RAMPS:
        colours = ramp_colours(hi, lo, n)
        half = (n + 1) // 2
        idx = []
        for k, c in enumerate(colours):
            slots = bright_slots if k < half and bright_slots else dark_slots
            i = slots.pop(0)
            pal[i] = c
            idx.append(i)
        ramps[name] = idx
    pal[255] = quantise((255, 255, 255))
    for i in range(64):  # what the game derives at start-up, stored too so the first frames agree
        r, g, b = pal[i]
        pal[160 + i] = quantise(((r >> 2) // 2 * 4, (g >> 2) // 2 * 4, (b >> 2) // 2 * 4))
    pal[160] = (0, 0, 0)
    return pal, ramps


PALETTE, RAMP = build()


def shade(name, k):
    """Index of shade k (0 = highlight) of a ramp, clamped to the ramp."""
    r = RAMP[name]
    return r[max(0, min(len(r) - 1, k))]
