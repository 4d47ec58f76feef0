"""walkers.py -- the walker sheets: the player and the three frogs.

A walker cell is 16x32; the figure stands with its feet on rows 29-31, around the shadow the game
draws on rows 27-30 (the actor's y is row 24 of the cell). Cells 0-3 walk facing down, 4-7 up, 8-11 left,
12-15 right; the player has six more cells, 16-21, for dying in the poison.
"""
from canvas import Canvas
from palette import shade

# --- the player: a marsh walker in a red hooded rain cape ---

PLAYER_KEYS = {
    'o': shade('coat', 7), 'H': shade('coat', 0), 'R': shade('coat', 1), 'r': shade('coat', 2),
    'd': shade('coat', 3), 'S': shade('skin', 0), 's': shade('skin', 1), 'E': shade('grey', 9),
    'G': shade('gold', 1), 'g': shade('gold', 3), 'P': shade('frog2', 5), 'B': shade('mud', 4),
    'b': shade('mud', 6), 'K': shade('mud', 3), 'k': shade('mud', 5), 'W': shade('grey', 1),
}

# The cape's colours run out to the figure's edge and the outline goes round it once: a ring of
# dark inside the outline as well would make the small figure as much dark as red, and sink it
# into the dark ooze.
PLAYER_FRONT = [
    '......HHRR......',
    '....HHHHRRRr....',
    '...HHHRRRRRrr...',
    '..HHRRRRRRRRrr..',
    '..RRRoooooorrr..',
    '..RRoSSSSSSorr..',
    '..RRoSESSESorr..',
    '..RRoSSSSSSorr..',
    '..RRRrssssrrdd..',
    '..RRRRrrrrRrdd..',
    '..HRRRRGgRRrdd..',
    '.HHRRRRRRRRrrdd.',
    '.RRRRRRGgRRrrdd.',
    '.HHRRRRRRRRrddd.',
    'HHRRRRRRRRRrrddd',
    'RRRRRRRRRRrrdddd',
    '.dddrrrrrrrdddd.',
    '..dooooooooood..',
]

PLAYER_BACK = [
    '......HHRR......',
    '....HHHHRRRr....',
    '...HHHRRRRRrr...',
    '..HHRRRRRRRRrr..',
    '..RRRRRRRRRrrr..',
    '..RRRRRRRRRrrr..',
    '..RRRRRRRRRrdd..',
    '..rrRRRRRRrrdd..',
    '...orrrrrrrddd..',
    '..KKKKKKKKKKkk..',
    '.KKKKKKKKKKKkkk.',
    '.RRKkkkkkkkkkrr.',
    '.HHKKKKKKKKKkrr.',
    '.HHRkkkkkkkkrdd.',
    'HHRRRRRRRRRrrddd',
    'RRRRRRRRRRrrdddd',
    '.dddrrrrrrrdddd.',
    '..dooooooooood..',
]

PLAYER_SIDE = [  # facing right
    '.....HHRR.......',
    '...HHHHRRRR.....',
    '..HHHRRRRRRr....',
    '.HHRRRRRRRRrr...',
    '.RRRRRRRoooo....',
    '.RRRRRRoSSSSS...',
    '.RRRRRRoSSSESS..',
    '.rrRRRRoSSSSSS..',
    '.rrrRRRRrssss...',
    '..rrrRRRRrrr....',
    '..HRRRRRRRRrr...',
    '.HHRRRRRRRRrrr..',
    '.RRRRRRRRRRGr...',
    '.HHRRRRRRRRrrd..',
    'HHRRRRRRRRRrrdd.',
    'RRRRRRRRRRRrddd.',
    'dddrrrrrrrrrddd.',
    '.doooooooooood..',
]

BODY_TOP = 9        # first row of the body templates in the cell
LEGS_TOP = 27       # first row of the legs


def paint(cell, art, keys, dx=0, dy=0):
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if ch in keys:
                cell.put(x + dx, y + dy, keys[ch])


def leg(cell, x, top, bottom, keys, boot_toe=1):
    """One leg in trousers ending in a boot; x is its left column, two pixels wide."""
    for y in range(top, bottom - 1):
        cell.put(x, y, keys['P'])
        cell.put(x + 1, y, keys['P'])
    for y in range(bottom - 1, bottom + 1):
        cell.put(x, y, keys['B'])
        cell.put(x + 1, y, keys['B'])
    if boot_toe:
        cell.put(x + 1 + (boot_toe > 0) * 1 - (boot_toe < 0) * 2, bottom, keys['b'])


def player_front_or_back(frame, art):
    cell = Canvas(16, 32)
    bob = -1 if frame in (1, 3) else 0
    # legs first: the cape's hem covers their tops
    lifts = {0: (0, 2), 1: (0, 0), 2: (2, 0), 3: (0, 0)}[frame]
    for x, lift in ((4, lifts[0]), (10, lifts[1])):
        leg(cell, x, LEGS_TOP - 2, 30 - lift, PLAYER_KEYS, boot_toe=0)
    paint(cell, art, PLAYER_KEYS, 0, BODY_TOP + bob)
    cell.outline(PLAYER_KEYS['o'])
    return cell


def player_side(frame):
    cell = Canvas(16, 32)
    bob = -1 if frame in (1, 3) else 0
    # far leg darker; in contact frames the legs are apart, in passing frames together
    spread = {0: (3, 10), 1: (6, 7), 2: (10, 3), 3: (7, 6)}[frame]
    far = dict(PLAYER_KEYS, P=shade('frog2', 6), B=shade('mud', 5))
    leg(cell, spread[1], LEGS_TOP - 2, 30, far)
    leg(cell, spread[0], LEGS_TOP - 2, 30, PLAYER_KEYS)
    paint(cell, PLAYER_SIDE, PLAYER_KEYS, 0, BODY_TOP + bob)
    cell.outline(PLAYER_KEYS['o'])
    return cell


def poisoned(keys):
    """The walker's colours as the poison takes hold: skin pale violet, cape darkened."""
    return dict(keys, S=shade('danger', 0), s=shade('danger', 2), H=shade('coat', 1),
                R=shade('coat', 2), r=shade('coat', 3), d=shade('coat', 4))


def puddle(cell, width, seed_shift=0):
    """The ooze the player sinks into, centred under the figure, with bubbles."""
    cx = 7.5
    for y in range(26, 32):
        for x in range(16):
            dx = (x - cx) / (width / 2.0)
            dy = (y - 28.5) / 3.0
            if dx * dx + dy * dy <= 1.0:
                edge = dx * dx + dy * dy > 0.6
                cell.put(x, y, shade('danger', 5) if edge and y < 28 else
                         shade('danger', 4) if edge else shade('danger', 3 if (x + y + seed_shift) % 4 else 2))


def sinking(depth, arms_up, shake, bubbles):
    """Death cells 16-19: the figure sinks into the ooze, waving, tinted by the poison."""
    cell = Canvas(16, 32)
    keys = poisoned(PLAYER_KEYS)
    body = Canvas(16, 32)
    paint(body, PLAYER_FRONT, keys, shake, BODY_TOP + depth)
    if arms_up is not None:  # one arm thrown up out of the cape
        x = 2 if arms_up == 0 else 12
        for y in range(BODY_TOP + depth + 2, BODY_TOP + depth + 11):
            body.put(x + shake, y, keys['R'])
            body.put(x + 1 + shake, y, keys['r'])
        body.put(x + shake, BODY_TOP + depth + 1, keys['S'])
        body.put(x + 1 + shake, BODY_TOP + depth + 1, keys['s'])
    body.outline(keys['o'])
    for y in range(0, 28):
        for x in range(16):
            if body.p[y][x]:
                cell.put(x, y, body.p[y][x])
    puddle(cell, 14, depth)
    for x, y in bubbles:
        cell.put(x, y, shade('danger', 0))
        cell.put(x + 1, y, shade('danger', 1))
    return cell


def collapsed():
    """Death cell 20: only the hood and a hand still above the ooze."""
    cell = Canvas(16, 32)
    keys = poisoned(PLAYER_KEYS)
    paint(cell, PLAYER_FRONT[:6], keys, 0, 21)
    cell.outline(keys['o'])
    puddle(cell, 16, 1)
    for y in range(22, 28):  # the hand, reaching out
        cell.put(13, y, keys['R'])
    cell.put(13, 21, keys['S'])
    cell.put(14, 21, keys['S'])
    cell.put(12, 20, keys['s'])
    cell.put(4, 27, shade('danger', 0))
    return cell


def gone():
    """Death cell 21, shown until the game is over: the hood floats on the ooze."""
    cell = Canvas(16, 32)
    puddle(cell, 16, 2)
    hood = ['..oooooo..', '.oHHRRRRo.', 'oHRRRRRRro', 'ooddddddoo']
    paint(cell, hood, PLAYER_KEYS, 3, 25)
    for x, y in ((2, 28), (12, 27), (10, 30)):
        cell.put(x, y, shade('danger', 0))
    return cell


def player_sheet():
    cells = []
    cells += [player_front_or_back(f, PLAYER_FRONT) for f in range(4)]
    cells += [player_front_or_back(f, PLAYER_BACK) for f in range(4)]
    cells += [player_side(f).mirrored() for f in range(4)]
    cells += [player_side(f) for f in range(4)]
    cells += [sinking(1, 0, 0, [(2, 27), (12, 29)]),
              sinking(2, None, 1, [(4, 28), (11, 27)]),
              sinking(3, 1, 0, [(3, 29), (12, 28)]),
              sinking(4, None, -1, [(2, 28), (10, 30)]),
              collapsed(), gone()]
    return row_of(cells)


def row_of(cells):
    sheet = Canvas(16 * len(cells), 32)
    for i, c in enumerate(cells):
        sheet.blit(c, 16 * i, 0)
    return sheet


# --- frogs: one drawing, three colourings; a four-frame hop ---

FROG_KEYS = {
    'o': shade('frog0', 7), 'L': shade('frog0', 0), 'G': shade('frog0', 1), 'g': shade('frog0', 2),
    'd': shade('frog0', 3), 'D': shade('frog0', 4), 'Y': shade('straw', 0), 'y': shade('straw', 1),
    'W': shade('grey', 0), 'E': shade('grey', 9),
}

# facing down: left halves, mirrored with the light side darkened. On the options page the
# volume figures overlap so that only their left five columns show: those columns hold a whole
# eye and the outline, so a row of them still reads as a row of frogs.
FROG_FRONT_HALF = [
    '.ooo....',
    'oWWWo...',
    'oWEEoooo',
    'oWEELGGG',
    'oLGGGGGG',
    'oGGGoooo',
    'oGgGYYYY',
    'ogggYyyy',
]
# the mascot of the title and the splash keeps rounder eyes set further in
MASCOT_FRONT_HALF = [
    '...oo...',
    '..oWWo..',
    '.oWEEooo',
    '.oLGGGGG',
    'oLGGGGGG',
    'oGGooooo',
    'oGgGYYYY',
    'ogggYyyy',
]
FROG_FRONT_LEGS = [  # rows 28-31 for hop frames 0-3
    ['odggoYyy', 'ooGGooYY', 'oGGGoooo', '.oooo...'],
    ['odggoYyy', 'oGGooYYy', 'GGGooooo', 'ooo.....'],
    ['.odgoYyy', '..oooYYy', '....oGoo', '....ooo.'],
    ['odggoYyy', 'oGGooYYy', 'oGGGoGoo', '.ooooooo'],
]
FROG_BACK_HALF = [
    '...oo...',
    '..oGGo..',
    '.oLGGooo',
    '.oLGGGGG',
    'oLGGdGGG',
    'oGGGGGdG',
    'oGgGGGGG',
    'ogGdGGGG',
]
FROG_BACK_LEGS = [
    ['odgGGGGG', 'ooggGGGG', 'oGGgoooo', '.oooo...'],
    ['odgGGGGG', 'oGggGGGG', 'GGGooooo', 'ooo.....'],
    ['.odgGGGG', '.oGoggGG', 'oGGo.ooo', '.oo.....'],
    ['odgGGGGG', 'ooggGGGG', 'oGGgoooo', '.oooo...'],
]
FROG_SIDE = [  # facing right, rows 20-27
    '..........oo....',
    '.........oWWo...',
    '......oooWEEo...',
    '....ooLGGGGGGo..',
    '...oLGGGGGGGGGo.',
    '..oLGGGdGGGooooo',
    '.oGGGGGGGGYYYYo.',
    '.oGdGGGGgYYyyo..',
]
FROG_SIDE_LEGS = [
    ['oGGGGGggYyyyo...', 'oggoogGooyo.....', 'oGGGGoGGo.......', '.oooo.ooo.......'],
    ['oGGGGGggYyyyo...', 'oggoGGgoyo......', 'ooGGGoGGo.......', 'oGGo..ooo.......'],
    ['.ooGGGggYyyyo...', 'oGGoggoGGoo.....', 'GGo.....oGGo....', 'oo.......ooo....'],
    ['oGGGGGggYyyyo...', 'oggoogGoGGo.....', 'oGGGo..oGGo.....', '.ooo...ooo......'],
]

DARKER = {'L': 'G', 'G': 'g', 'g': 'd', 'd': 'D'}


def mirror_half(rows):
    """Full rows from left halves: the right half mirrored and one step darker (light from the left)."""
    out = []
    for r in rows:
        right = ''.join(DARKER.get(c, c) for c in reversed(r))
        out.append(r + right)
    return out


def frog_cell(facing, frame, front=FROG_FRONT_HALF):
    cell = Canvas(16, 32)
    if facing in (0, 1):
        half = front if facing == 0 else FROG_BACK_HALF
        legs = FROG_FRONT_LEGS if facing == 0 else FROG_BACK_LEGS
        art = mirror_half(half + legs[frame])
    else:
        art = FROG_SIDE + FROG_SIDE_LEGS[frame]
        if facing == 2:
            art = [r[::-1] for r in art]
    paint(cell, art, FROG_KEYS, 0, 19)  # feet on row 30, around the shadow the game draws
    return cell


def in_colours(img, variant):
    """A frog drawing recoloured from variant 0's ramp to the variant's."""
    ramp = 'frog%d' % variant
    return img.recolour({shade('frog0', k): shade(ramp, k) for k in range(8)})


def frog_sheet(variant):
    cells = [frog_cell(facing, frame) for facing in range(4) for frame in range(4)]
    return in_colours(row_of(cells), variant)


def mascot(variant):
    """The frog of the title pictures, sitting facing the viewer, in a 16x32 cell."""
    return in_colours(frog_cell(0, 0, MASCOT_FRONT_HALF), variant)
