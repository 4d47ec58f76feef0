"""demo_session.py -- a short automatic session of the game for a machine without a display: the
game runs under a virtual X server in the build folder, passes its splash screens, shows the
title and takes a screenshot of it, plays a short game (walks about, takes a screenshot of the
play screen, pauses, resumes, pauses again and quits), quits from the menu and leaves its log
and screenshots behind."""

import os
import pathlib
import sys

from harness import Game


def play_session(game, *args):
    """Plays the session in a game not started yet, started with these options; returns its exit
    code."""
    game.start_to_title(*args)
    game.screenshot()
    game.play_from_title()
    for arrow in ("Right", "Down", "Left"):
        game.hold(arrow, 0.6)
    game.screenshot()
    game.pause_resume_and_quit()
    game.quit_from_title()
    game.press("Escape")   # leaves the thanks screen
    return game.wait_exit()


def main(build):
    build = pathlib.Path(build).resolve()
    os.environ.setdefault("MIREFEN_BIN", str(build / "mirefen"))
    with Game(gfx=None, sfx=None, workdir=build) as game:
        before = set(game.screenshots())
        code = play_session(game)
        for message in game.messages():
            print("The game said: " + message.replace("\n", " ").strip())
        shots = [p for p in game.screenshots() if p not in before]
    print("The game exited with code %d." % code)
    print("Log: %s" % (build / "log.txt"))
    for shot in shots:
        print("Screenshot: %s" % shot)
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build"))
