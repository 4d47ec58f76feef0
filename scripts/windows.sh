#!/usr/bin/env bash
# windows.sh -- builds the 64-bit Windows game with mingw-w64 from the same sources and CMake
# project, into build-windows/, and makes its two products there:
#   mirefen-VERSION-windows-x86_64.zip   the game to unpack anywhere: mirefen.exe, data/gfx.dat,
#                                        data/sfx.dat, README.txt and licences/
#   mirefen-VERSION-setup.exe            the same files in a per-user installer (NSIS)
# Usage: scripts/windows.sh [--test]
#   --test then runs the Windows tests under Wine.
# The libraries come from Debian's source packages, built once into a cache
# (scripts/windows/libraries.sh); the data archives are the native build's (build/), byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
run_tests=0
case "${1:-}" in
   --test) run_tests=1 ;;
   "") ;;
   *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac
jobs="${MIREFEN_JOBS:-2}"
out=build-windows

./scripts/setup.sh play windows
prefix="$(scripts/windows/libraries.sh)"

launcher=()
if command -v ccache >/dev/null; then
   export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
   launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The archives, packed by the native build's tools, and the native game, which the tests play
# beside the Windows one; a build/ that is there already keeps its settings, a new one is made as
# play.sh makes it (no tests or benchmarks, whose libraries the Windows build does not install).
[ -f build/CMakeCache.txt ] ||
   cmake -S . -B build -DMIREFEN_TESTS=OFF -DMIREFEN_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
native=(archives)
((run_tests)) && native+=(mirefen)
nice -n 10 cmake --build build --target "${native[@]}" -j"$jobs" >/dev/null

# pkg-config's findings are kept in CMake's cache: libraries built anew (another key) start it
# afresh.
if [ "$(cat "$out/libraries" 2>/dev/null)" != "$prefix" ]; then
   rm -f "$out/CMakeCache.txt" "$out/libraries"
fi
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/toolchain.cmake" \
   -DMIREFEN_WINDOWS_PREFIX="$prefix" -DMIREFEN_HOST_DATA_DIR="$root/build/data" \
   -DCMAKE_BUILD_TYPE=Release -DMIREFEN_TESTS="$( ((run_tests)) && echo ON || echo OFF)" \
   -DMIREFEN_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
echo "$prefix" >"$out/libraries"
nice -n 10 cmake --build "$out" -j"$jobs"

# The zip's files, staged as the player gets them. Texts for Notepad have Windows' line ends.
# The program's header and every file are dated at the last commit, so that the same sources give
# the same zip.
version="$(sed -nE 's/.*GAME_VERSION\[\] = "([^"]+)".*/\1/p' src/shell/product.h)"
stamp="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
stage="$out/stage"
rm -rf "$stage"
mkdir -p "$stage/data" "$stage/licences"
SOURCE_DATE_EPOCH="$stamp" x86_64-w64-mingw32-strip -o "$stage/mirefen.exe" "$out/mirefen.exe"
cp "$out/data/gfx.dat" "$out/data/sfx.dat" "$stage/data/"
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"; }
sed "s/@VERSION@/$version/g" packaging/windows/README.txt | crlf /dev/stdin "$stage/README.txt"
crlf LICENSE "$stage/licences/Mirefen.txt"
crlf "$prefix/licences/allegro.txt" "$stage/licences/Allegro.txt"
for name in libogg libvorbis SDL2 giflib; do
   crlf "$prefix/licences/$name.txt" "$stage/licences/$name.txt"
done
# The compiler's runtime linked into the program: Debian's copyright files of the packages it
# comes from (the MinGW-w64 C runtime and winpthreads; GCC's runtime libraries, with the GCC
# Runtime Library Exception).
crlf /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"

find "$stage" -exec touch -h -d "@$stamp" {} +
zip_name="mirefen-$version-windows-x86_64.zip"
rm -f "$out/$zip_name"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
   TZ=UTC zip -q -X -@ "../$zip_name")

# The installer: the same files, listed one by one for installing and for uninstalling.
nsis="$out/installer"
mkdir -p "$nsis"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$nsis/files.txt"
{
   dir="/"  # no folder yet
   while read -r f; do
      d="$(dirname "$f")"
      if [ "$d" != "$dir" ]; then
         if [ "$d" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\${d//\//\\}\""; fi
         dir="$d"
      fi
      echo "File \"$root/$stage/$f\""
   done <"$nsis/files.txt"
} >"$nsis/install.nsh"
{
   while read -r f; do echo "Delete \"\$INSTDIR\\${f//\//\\}\""; done <"$nsis/files.txt"
   # Folders deepest first, each only if it is left empty.
   sed -n 's|/[^/]*$||p' "$nsis/files.txt" | LC_ALL=C sort -ru |
      while read -r d; do echo "RMDir \"\$INSTDIR\\${d//\//\\}\""; done
} >"$nsis/uninstall.nsh"
size_kb="$(du -sk --apparent-size "$stage" | cut -f1)"
setup_name="mirefen-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DFILES="$root/$nsis" -DICON="$root/$out/packaging/mirefen.ico" \
   -DSIZE_KB="$size_kb" -DOUTFILE="$root/$out/$setup_name" packaging/windows/installer.nsi
echo "windows: $out/$zip_name"
echo "windows: $out/$setup_name"

if ((run_tests)); then
   ctest --test-dir "$out" --output-on-failure -j"$jobs"
fi
