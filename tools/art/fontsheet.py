"""fontsheet.py -- lays glyph images out as the grid Allegro's font grabber reads.

Every printable ASCII character from space to tilde, 16 to a row, each glyph in its own box;
the lines between boxes are colour 255, and colour 0 inside a box is transparent.
"""
from canvas import Canvas

FIRST, LAST = 32, 126
PER_ROW = 16
BORDER = 255


def build_sheet(glyphs):
    """glyphs: {char: Canvas}; all glyphs of one row share the row's height (the tallest)."""
    chars = [chr(c) for c in range(FIRST, LAST + 1)]
    missing = [c for c in chars if c not in glyphs]
    if missing:
        raise ValueError('glyphs missing: ' + ''.join(missing))
    rows = [chars[i:i + PER_ROW] for i in range(0, len(chars), PER_ROW)]
    height = max(g.h for g in glyphs.values())
    width = max(1 + sum(glyphs[c].w + 1 for c in row) for row in rows)
    sheet = Canvas(width, 1 + len(rows) * (height + 1), BORDER)
    y = 1
    for row in rows:
        x = 1
        for c in row:
            g = glyphs[c]
            sheet.rect(x, y, g.w, height, 0)
            sheet.blit(g, x, y)
            x += g.w + 1
        y += height + 1
    return sheet
