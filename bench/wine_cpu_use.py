"""wine_cpu_use.py -- cpu_use.py for the Windows build under Wine: the same game walked about, with
--no-rest and --rest (the Windows game rests by default); the processor time of the game's own
process as a share of one core, and the Wine server's over the whole run. Each is measured with
Wine's Direct3D drawing through OpenGL (on a virtual X server without a graphics card: Mesa's
llvmpipe, in software, on the game's threads) and through GDI, as a card would take it off the
processor.

    python3 bench/wine_cpu_use.py [Windows build folder=build-windows] [seconds=60] [options...]

It makes a Wine prefix of its own in the build folder (wine-prefix-bench), beside the tests'.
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


def main(build="build-windows", seconds="60", *options):
    build = pathlib.Path(build).resolve()
    os.environ["MIREFEN_WINDOWS_BUILD"] = str(build)
    os.environ.setdefault("MIREFEN_WINE_PREFIX", str(build / "wine-prefix-bench"))
    import wine  # noqa: E402 -- reads the two above
    from cpu_use import processor_seconds, share_while_playing  # noqa: E402

    if not (wine.PREFIX / "system.reg").exists():
        wine.boot_prefix()
    server = {}

    class Measured(wine.WineGame):
        """Notes the Wine server's processor time from the game's start to its end."""

        def close(self):
            pid = server_of(self.env["WINEPREFIX"])  # started with the game, ends with it
            server["used"] = processor_seconds(pid) if pid else float("nan")
            super().close()

    print("%-9s %-10s %s" % ("drawing", "options", "share of one core (Wine server, whole run)"))
    for renderer in ("gl", "gdi"):
        wine.run_wine(["reg", "add", r"HKCU\Software\Wine\Direct3D", "/v", "renderer", "/t",
                       "REG_SZ", "/d", renderer, "/f"], check=True, capture_output=True)
        subprocess.run(["wineserver", "--wait"], env=wine.wine_environment(), check=True)
        for option in ("--no-rest", "--rest"):
            share = share_while_playing(float(seconds), [*options, option], Measured)
            print("%-9s %-10s %.1f %% (%.1f s)" % (renderer, option, share, server["used"]))
    wine.run_wine(["reg", "delete", r"HKCU\Software\Wine\Direct3D", "/v", "renderer", "/f"],
                  capture_output=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
