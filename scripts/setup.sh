#!/usr/bin/env bash
# setup.sh -- installs the Debian packages that the given sets of work need, only those missing,
# all in one apt-get call.
# Usage: scripts/setup.sh SET...   (e.g. scripts/setup.sh test)
#   play:    what building and playing the game needs: the compiler, CMake, Allegro, Vorbis and
#            vorbis-tools for the data archives, SDL for game pads, RandR and Xinerama for the
#            monitors of a desktop full screen, giflib for replays drawn into GIFs, and for the
#            automatic session without a display a virtual X server and the tools that drive it.
#   package: that, and what building and checking the Debian package needs: dpkg-dev and file
#            (the dependencies read from the binary), lintian, desktop-file-utils and appstream.
#   windows: what the Windows build adds to play's (scripts/windows.sh): the mingw-w64 cross
#            compilers (posix threads) and binutils, patch and xz-utils for the libraries'
#            sources, GoogleTest's source, Wine with its 64-bit loader to run the game and its
#            tests, NSIS for the installer, and zip.
#   test:    all of those, and GoogleTest, Google Benchmark and clang (for fuzzing), a window
#            manager (openbox) and xrandr, which sets up two monitors, for the full-screen tests.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
   echo "usage: $0 play|package|windows|test..." >&2
   exit 2
}

packages=(g++ cmake make pkg-config
          liballegro4-dev libvorbis-dev vorbis-tools libsdl2-dev libxrandr-dev libxinerama-dev
          libgif-dev
          xvfb xauth xdotool x11-utils)
packaging=(dpkg-dev file lintian desktop-file-utils appstream)
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
         patch xz-utils libgtest-dev wine wine64 nsis zip)
testing=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev openbox x11-xserver-utils)
command -v python3 >/dev/null || packages+=(python3)
(($#)) || usage
for set in "$@"; do
   case "$set" in
      play) ;;
      package) packages+=("${packaging[@]}") ;;
      windows) packages+=("${windows[@]}") ;;
      test) packages+=("${packaging[@]}" "${testing[@]}" "${windows[@]}") ;;
      *) usage ;;
   esac
done

missing=()
for p in "${packages[@]}"; do
   dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
   mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
   echo "setup: installing ${missing[*]}"
   sudo=""
   [ "$(id -u)" = 0 ] || sudo=sudo
   $sudo apt-get update -qq
   # What is named here is all that is needed: what the packages only recommend (documentation,
   # fonts, other tools) would make a fresh machine's set-up longer for nothing.
   DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
fi
