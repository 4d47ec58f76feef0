"""End-to-end: the real game binary starting up, failing to start, and shutting down."""

import struct
import unittest

from harness import Game

HEADER = ["Mirefen v1.0 log file", "-" * 45, "", "", "Init game:"]
STEPS_TO_DATA = [
    " initializing allegro",
    " setting up timers",
    " setting color depth (8)",
    " installing sound",
    " allocating memory buffers",
    " loading game config",
]
EXIT_WITHOUT_SAVING = ["", "Exit game:", " destroying bitmaps", " unloading graphics",
                       " unloading sounds", " exiting allegro", ""]
SETTINGS = struct.pack("<4i", 0, 150, 0, 1234)


class FailedLoad(unittest.TestCase):
    """Missing archives end start-up through the data failure, and nothing is saved."""

    def check_failure(self, **archives):
        with Game(settings=SETTINGS, **archives) as game:
            self.assertEqual(game.start().wait_exit(), 255)
            lines = game.log_lines()
            self.assertEqual(lines[:5], HEADER)
            self.assertEqual(lines[5:11], STEPS_TO_DATA)
            self.assertEqual(lines[11:14], [" entering gfx mode", " loading data", "  *** failed"])
            self.assertEqual(lines[14:], EXIT_WITHOUT_SAVING)
            self.assertEqual(game.messages(), ["Mirefen:\nFailed to load data.\n",
                                               "Mirefen:\nFailed to init game.\n"])
            self.assertEqual(game.settings(), SETTINGS)

    def test_sound_archive_missing(self):
        self.check_failure(sfx=False)

    def test_graphics_archive_missing(self):
        self.check_failure(gfx=False)

    def test_no_settings_file_is_not_created_by_a_failed_start(self):
        with Game(sfx=False) as game:
            game.start().wait_exit()
            lines = game.log_lines()
            self.assertEqual(lines[10:13], [" loading game config",
                                            "    something wrong with game data",
                                            "  *** failed, resetting to defaults"])
            self.assertIsNone(game.settings())


if __name__ == "__main__":
    unittest.main()
