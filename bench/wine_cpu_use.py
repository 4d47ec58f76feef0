"""wine_cpu_use.py -- cpu_use.py for the Windows build under Wine: the same game walked about, with
--no-rest and --rest (the Windows game rests by default); the processor time of the game's own
process, and of the Wine server beside it, as shares of one core.

    python3 bench/wine_cpu_use.py [Windows build folder=build-windows] [seconds=60]

It makes a Wine prefix of its own in the build folder (wine-prefix), as the Windows tests do.
"""

import os
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[1]
sys.path[:0] = [str(root / "tests" / "support"), str(root / "tests" / "windows"), str(root / "bench")]


def server_of(prefix):
    """The Wine server of this prefix (another run's may be about), or None."""
    for pid in subprocess.run(["pgrep", "-x", "wineserver64"], capture_output=True,
                              text=True).stdout.split():
        try:
            environ = pathlib.Path("/proc/%s/environ" % pid).read_bytes().split(b"\0")
        except OSError:
            continue
        if ("WINEPREFIX=" + prefix).encode() in environ:
            return int(pid)
    return None


def main(build="build-windows", seconds="60"):
    build = pathlib.Path(build).resolve()
    os.environ["MIREFEN_WINDOWS_BUILD"] = str(build)
    os.environ.setdefault("MIREFEN_WINE_PREFIX", str(build / "wine-prefix"))
    import wine  # noqa: E402 -- reads the two above
    from cpu_use import processor_seconds, share_while_playing  # noqa: E402

    if not (wine.PREFIX / "system.reg").exists():
        wine.boot_prefix()
    server = {}

    class Measured(wine.WineGame):
        """Notes the Wine server's processor time from the game's start to its end."""

        def start(self, *args):
            super().start(*args)
            server["pid"] = server_of(self.env["WINEPREFIX"])
            server["start"] = processor_seconds(server["pid"]) if server["pid"] else 0
            return self

        def close(self):
            if server.get("pid"):
                server["used"] = processor_seconds(server["pid"]) - server["start"]
            super().close()

    print("%-24s %s" % ("options", "share of one core (game; Wine server over the whole run)"))
    for option in ("--no-rest", "--rest"):
        share = share_while_playing(float(seconds), [option], Measured)
        print("%-24s %.1f %% (Wine server: %.1f s)" % (option, share, server.get("used", 0)))


if __name__ == "__main__":
    main(*sys.argv[1:])
