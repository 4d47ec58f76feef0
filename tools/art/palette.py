"""palette.py -- the game palette: named colour ramps from highlight to deep shadow.

Entry 0 is black (the transparent colour of sprites), 1 the pale text colour of the HUD's high
score and of "please wait...", 70 the gold a beaten high score blinks to. The game overwrites
160-223 with 0-63 at half brightness, so the brighter half of every ramp sits in 2-63 (their dim
copies then land in 160-223) and the pictures never use 160-223 themselves. Each ramp runs down to
near black, so the light table finds a darker shade of the same hue at every light level.
"""

TEXT_PALE = (255, 246, 222)
TEXT_PALE_INDEX = 1  # also the cream of glints and sparkles
BLINK_GOLD = (255, 196, 24)

# Ramps from highlight to deep shadow; highlights lean warm and shadows cool, as painted light does.
RAMPS = [
    # the marsh floor at dusk: moss lit warm by the low sky at the tips, its shadows the blue-violet
    # of the evening sky over the water, so the field is the marsh of the title at the same hour
    ('moss', [(168, 160, 110), (130, 134, 90), (102, 112, 78), (82, 92, 70), (64, 68, 72),
              (48, 46, 70), (36, 32, 58), (22, 20, 38)]),
    ('reed', [(150, 200, 120), (108, 170, 96), (76, 138, 80), (54, 108, 70), (38, 82, 60),
              (26, 58, 48), (16, 38, 36), (8, 22, 24)]),
    ('mud', [(200, 160, 110), (164, 124, 84), (132, 96, 64), (104, 74, 52), (80, 56, 42),
             (58, 40, 34), (38, 26, 26), (20, 14, 16)]),
    ('peat', [(150, 110, 76), (118, 84, 58), (90, 62, 46), (66, 44, 36), (44, 30, 28), (24, 16, 18)]),
    ('water', [(190, 236, 232), (132, 204, 212), (88, 164, 188), (60, 126, 160), (44, 94, 130),
               (32, 66, 100), (22, 42, 70), (12, 24, 44)]),
    ('straw', [(252, 236, 170), (232, 204, 128), (204, 170, 96), (170, 134, 72), (132, 100, 56),
               (96, 72, 44), (64, 46, 32), (36, 26, 22)]),
    ('stone', [(224, 224, 212), (184, 186, 176), (146, 150, 146), (112, 116, 118), (84, 88, 94),
               (60, 62, 72), (38, 40, 50), (20, 22, 30)]),
    ('frog0', [(200, 255, 150), (120, 226, 96), (64, 186, 74), (38, 146, 68), (26, 110, 60),
               (18, 78, 50), (10, 50, 38), (6, 28, 24)]),
    ('frog1', [(255, 248, 160), (252, 214, 72), (236, 168, 40), (204, 120, 28), (160, 82, 24),
               (118, 52, 22), (78, 30, 18), (44, 16, 14)]),
    ('frog2', [(196, 224, 255), (124, 172, 252), (80, 140, 240), (60, 96, 204), (48, 66, 164),
               (38, 46, 120), (26, 30, 80), (14, 16, 46)]),
    ('skin', [(255, 220, 180), (236, 176, 136), (200, 136, 104), (156, 100, 80), (110, 66, 58),
              (66, 38, 38)]),
    ('coat', [(255, 156, 120), (240, 88, 68), (220, 68, 44), (164, 40, 36), (112, 26, 34),
              (72, 18, 30), (42, 10, 22), (22, 6, 16)]),
    # the poison: the ooze a dark, calm purple under what moves on it, and lighter lilacs for what
    # rises out of it (bubbles, spores, sparkles)
    ('danger', [(248, 208, 248), (232, 148, 228), (148, 68, 152), (100, 40, 108), (80, 30, 90),
                (62, 22, 72), (22, 6, 26), (16, 4, 24)]),
    ('sky', [(255, 244, 200), (255, 220, 150), (252, 186, 120), (236, 146, 110), (200, 112, 110),
             (150, 86, 112), (104, 66, 106), (70, 48, 92), (44, 32, 72), (24, 18, 48)]),
    ('grey', [(255, 255, 255), (220, 222, 226), (184, 186, 194), (148, 150, 160), (114, 116, 128),
              (84, 86, 98), (58, 60, 70), (36, 38, 46), (20, 22, 28), (10, 10, 14)]),
    ('gold', [(255, 250, 190), (255, 228, 110), (248, 196, 60), (222, 150, 36), (180, 106, 28),
              (134, 70, 24), (88, 42, 20), (50, 22, 14)]),
    ('bloom', [(255, 206, 224), (240, 140, 180), (200, 90, 140), (140, 56, 100)]),
    # wet peat showing through the moss, its shadows leaning to the violet of the dusk
    ('bog', [(128, 96, 88), (100, 74, 72), (88, 72, 70), (60, 42, 48), (42, 30, 38), (26, 18, 26)]),
    # not painted with: what the light table needs to darken the ground, the poison and the sky
    ('dim', [(150, 112, 146), (112, 74, 108), (140, 140, 110), (108, 60, 52), (78, 82, 52),
             (58, 68, 42), (46, 56, 38), (36, 46, 34), (40, 30, 36), (28, 20, 28), (144, 64, 134),
             (60, 24, 64), (110, 136, 134), (136, 48, 44)]),
    # water standing in the moss, a glint of the sky among the strands
    ('teal', [(120, 200, 184), (80, 164, 156), (52, 124, 124)]),
    # the puffball's skin: a pale grey-violet that stands out from the ooze it leaves behind
    ('puff', [(244, 236, 244), (214, 204, 226), (182, 168, 204), (148, 132, 176), (112, 96, 144),
              (74, 60, 104), (44, 34, 68)]),
    # not painted with either: the title darkened for the thanks card, in the same hues: its violet
    # sky and water, its rose and amber horizon, the moon and the green of the name and the frogs
    ('dusk', [(20, 12, 20), (32, 16, 24), (48, 28, 28), (16, 8, 20), (8, 12, 20), (8, 20, 28),
              (52, 48, 40), (52, 44, 32), (24, 44, 20), (12, 36, 16), (16, 28, 16), (24, 36, 20)]),
]


def quantise(c):
    """Allegro keeps 6 bits a channel; store values that survive the round trip exactly."""
    return tuple(min(252, max(0, int(round(v / 4.0)) * 4)) for v in c)


def build():
    """Returns (palette as 256 (r, g, b), {ramp name: [indices, brightest first]})."""
    pal = [(0, 0, 0)] * 256
    pal[TEXT_PALE_INDEX] = quantise(TEXT_PALE)
    pal[70] = quantise(BLINK_GOLD)
    bright_slots = [i for i in range(2, 64)]
    dark_slots = [i for i in list(range(64, 160)) + list(range(224, 255)) if i != 70]
    ramps = {}
    for name, colours in RAMPS:
        colours = [quantise(c) for c in colours]
        half = (len(colours) + 1) // 2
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
