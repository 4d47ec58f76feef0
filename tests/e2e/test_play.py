"""End-to-end: whole games in the real binary, driven by keys as a player drives them."""

import pathlib
import struct
import time
import unittest

from harness import Game
from test_startup import DEFAULT_SETTINGS

GAME_START = ["", "Starting new game.", "", "Starting level (1).", "  creating player",
              "  creating map", "    creating tiles", "  creating frogs", "  starting game play",
              "    playing music at volume 100", "", " Switching state to PLAY"]
BACK_TO_TITLE = ["", " Switching state to GOTO_TITLE", "", " Switching state to TITLE",
                 "    playing music at volume 100"]
GFX = pathlib.Path(__file__).resolve().parents[2] / "data" / "gfx"
HUD = GFX / "hud.bmp"


def bmp_pixels(path):
    """The 8-bit pixels of a bottom-up BMP, as rows from the top."""
    data = path.read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width + 3) & ~3
    rows = [data[offset + y * stride:offset + y * stride + width] for y in range(abs(height))]
    return rows[::-1] if height > 0 else rows


def bmp_palette(path):
    """The 256 colours of an 8-bit BMP, as the library's 6-bit (r, g, b)."""
    data = path.read_bytes()
    start = 14 + struct.unpack_from("<I", data, 14)[0]
    return [(data[at + 2] >> 2, data[at + 1] >> 2, data[at] >> 2)
            for at in range(start, start + 4 * 256, 4)]


def game_palette():
    """The game palette as start-up derives it from the archive's: black at 0, and 160..223 the
    colours 0..63 at half brightness."""
    palette = bmp_palette(GFX / "game_palette.bmp")
    palette[0] = (0, 0, 0)
    palette[160:224] = [tuple(c // 2 for c in palette[i]) for i in range(64)]
    return palette


def lines_after(lines, first):
    return lines[lines.index(first):]


class WholeGame(unittest.TestCase):
    """PLAY, walk, a screenshot, pause and resume, pause and quit, then quit from the title."""

    def test_a_game_driven_by_keys(self):
        with Game() as game:
            game.start_to_title()
            game.play_from_title()
            game.hold("Right", 0.4)
            game.hold("Down", 0.4)
            shot = game.screenshot()
            game.pause_resume_and_quit()
            game.quit_from_title()
            game.press("Escape")
            self.assertEqual(game.wait_exit(), 0)

            # Bouncers, and with them marked tiles and death, come only after six seconds.
            lines = game.log_lines()
            start = lines.index("Starting new game.") - 1
            self.assertEqual(lines[start:start + len(GAME_START)], GAME_START)
            events = [l for l in lines[start + len(GAME_START):] if l]
            self.assertEqual(events[:5], ["    game paused", "    game resumed", "    game paused",
                                          "    game quit from pause",
                                          " Switching state to GOTO_TITLE"])
            self.assertEqual(lines_after(lines, "    game quit from pause")[1:6], BACK_TO_TITLE)
            self.assertEqual(game.settings(), DEFAULT_SETTINGS)

            # The shot is of the play screen, shown with the game palette (not left black after
            # the title's fade): the HUD panel stands at x = 200, its top rows untouched by the
            # numbers.
            self.assertEqual(bmp_palette(shot), game_palette())
            picture, panel = bmp_pixels(shot), bmp_pixels(HUD)
            for y in range(70):
                for x, colour in enumerate(panel[y]):
                    if colour:
                        self.assertEqual(picture[y][200 + x], colour, (x, y))


class RoughHands(unittest.TestCase):
    """Nothing a player can press breaks a game, and games can follow each other."""

    def test_every_key_at_once_screenshots_in_a_pause_and_games_again(self):
        everything = ["Left", "Right", "Up", "Down", "space", "Return"]
        with Game() as game:
            game.start_to_title()
            for game_number in range(1, 4):
                game.play_from_title()
                game.focus()
                game._xdotool("keydown", *everything)
                time.sleep(0.3)
                game._xdotool("keyup", *everything)
                game.until_logged("    game paused", "Escape")
                # Entering the pause forgets what was pressed before ESC was up again; a busy
                # machine may take a while to tell the game that it is.
                time.sleep(0.5)
                game.screenshot()    # F1 is a key too: it takes the shot and ends the pause
                game.wait_for_log("    game resumed", game_number)
                game.until_logged("    game paused", "Escape")
                game.until_logged(" Switching state to TITLE", "Escape")
            game.quit_from_title()
            game.press("Escape")
            self.assertEqual(game.wait_exit(), 0)
            lines = game.log_lines()
            self.assertEqual(lines.count("Starting new game."), 3)
            self.assertEqual(len(game.screenshots()), 3)
            self.assertFalse([l for l in lines if "***" in l and "resetting" not in l])


if __name__ == "__main__":
    unittest.main()
