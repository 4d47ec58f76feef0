#!/usr/bin/env bash
# libraries.sh -- builds the libraries that the Windows game links, static, for x86_64 mingw-w64,
# from Debian's source packages: the upstream tarball alone, checked against the checksum in its
# .dsc, with nothing applied but our own patches (scripts/windows/patches/). Each set of sources,
# patches and flags is built once into a folder of its own under the cache, named by their
# checksums; a second run finds it and takes seconds.
# Usage: scripts/windows/libraries.sh [--refresh]
#   Prints the folder that holds the built libraries (include/, lib/, lib/pkgconfig/).
#   --refresh asks Debian's archive again for the newest sources; without it, sources fetched
#   before are used as they are.
# The cache is $MIREFEN_WINDOWS_CACHE, or ~/.cache/mirefen/windows.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${MIREFEN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirefen/windows}"
jobs="${MIREFEN_JOBS:-2}"
packages=(libogg libvorbis allegro4.4 libsdl2 giflib benchmark)
refresh=0
case "${1:-}" in
   --refresh) refresh=1 ;;
   "") ;;
   *) echo "usage: $0 [--refresh]" >&2; exit 2 ;;
esac
sources="$cache/sources"
mkdir -p "$sources"
# One run at a time: another one (a second build tree's) waits, then finds the libraries built.
exec 9>"$cache/lock"
flock 9

say() { echo "libraries: $*" >&2; }

# A private apt: its own source list, with a deb-src line for every deb line that the system has,
# and its own lists and caches under ours, so that the system's apt is left as it was and no root
# is needed.
private_apt() {
   local apt="$cache/apt"
   mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts"
   {
      grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
         2>/dev/null | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' || true
      # Stanzas of the deb822 form: one line for every URI and suite.
      for f in /etc/apt/sources.list.d/*.sources; do
         [ -e "$f" ] || continue
         awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/ && enabled != "no")
                    for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
                       print "deb-src" (key != "" ? " [signed-by=" key "]" : "") " " u[i] " " s[j] " " comps
                 types = ""; nu = 0; ns = 0; comps = ""; key = ""; enabled = ""
              }
              /^[[:space:]]*#/ { next }
              /^[[:space:]]*$/ { flush(); next }
              { field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "") }
              field == "types" { types = $0 }
              field == "uris" { nu = split($0, u, " ") }
              field == "suites" { ns = split($0, s, " ") }
              field == "components" { comps = $0 }
              field == "signed-by" { key = $0 }
              field == "enabled" { enabled = $0 }
              END { flush() }' "$f"
      done
   } >"$apt/sources.list"
   apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt"
                -o "Dir::Cache::Archives=$apt/archives" -o "Debug::NoLocking=1"
                -o "APT::Sandbox::User=$(id -un)")
}

# The .dsc of a package fetched before, or nothing.
dsc_of() { ls "$sources/$1"_*.dsc 2>/dev/null | sort -V | tail -n 1; }

# The upstream tarball that a .dsc names, checked against its Checksums-Sha256 line.
upstream_tarball() {
   local dsc="$1" sum size name
   read -r sum size name < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
      on && $3 ~ /\.orig\.tar\.[a-z0-9]+$/ { print; exit }' "$dsc")
   [ -n "${name:-}" ] || { say "no upstream tarball in $dsc"; return 1; }
   [ -f "$sources/$name" ] || { say "missing $name"; return 1; }
   echo "$sum  $sources/$name" | sha256sum --quiet -c - >&2 ||
      { say "$name does not match the checksum in $(basename "$dsc")"; return 1; }
   echo "$sources/$name"
}

fetch() {
   local missing=() p
   for p in "${packages[@]}"; do
      if ((refresh)) || [ -z "$(dsc_of "$p")" ] || ! upstream_tarball "$(dsc_of "$p")" >/dev/null 2>&1; then
         missing+=("$p")
      fi
   done
   ((${#missing[@]})) || return 0
   private_apt
   say "fetching the sources of ${missing[*]}"
   apt-get "${apt_options[@]}" -qq update >&2
   for p in "${missing[@]}"; do
      # A mirror without Debian's own tarball makes apt-get fail having fetched the .dsc and the
      # upstream tarball, which is all we build from: what counts is the check below.
      (cd "$sources" && apt-get "${apt_options[@]}" -qq source --download-only "$p" >&2) ||
         say "apt-get source $p failed; using what it fetched"
      [ -n "$(dsc_of "$p")" ] || { say "no .dsc for $p"; exit 1; }
      upstream_tarball "$(dsc_of "$p")" >/dev/null || exit 1
   done
}

# The cache key: the tarballs' checksums, our patches, this script, the toolchain file, the
# compiler's version and GoogleTest's (built from the source that libgtest-dev installs).
key_of() {
   {
      for t in "${tarballs[@]}"; do sha256sum "$t" | cut -d' ' -f1; done
      cat "$here/libraries.sh" "$here/toolchain.cmake" "$here"/patches/*.patch 2>/dev/null
      x86_64-w64-mingw32-g++-posix --version | head -n 1
      dpkg-query -W -f='${Version}' googletest
   } | sha256sum | cut -c1-16
}

# Unpacks a tarball into the work folder and keeps its licence (the file named after the package,
# in the tarball's own words) beside the libraries, for the game's zip.
unpack() {
   local tarball="$1" package dir
   package="$(basename "$tarball" | cut -d_ -f1)"
   dir="$(tar tf "$tarball" | head -n 1 | cut -d/ -f1)"
   tar xf "$tarball" -C "$work"
   mkdir -p "$stage/licences"
   case "$package" in
      allegro4.4) cp "$work/$dir/docs/txt/license.txt" "$stage/licences/allegro.txt" ;;
      libsdl2) cp "$work/$dir/LICENSE.txt" "$stage/licences/SDL2.txt" ;;
      libogg | libvorbis | giflib) cp "$work/$dir/COPYING" "$stage/licences/$package.txt" ;;
   esac
   echo "$work/$dir"
}

# Our patches of a library, named after it: PACKAGE-*.patch, applied in order.
patch_ours() {
   local package="$1" dir="$2" p
   for p in "$here/patches/$package"-*.patch; do
      [ -e "$p" ] || continue
      say "applying $(basename "$p")"
      patch -d "$dir" -p1 -s <"$p"
   done
}

cmake_build() {
   local dir="$1"; shift
   nice -n 10 cmake -S "$dir" -B "$dir/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DMIREFEN_WINDOWS_PREFIX="$stage" \
      -DCMAKE_INSTALL_PREFIX="$stage" -DBUILD_SHARED_LIBS=OFF "$@" >>"$work/build.log" 2>&1
   nice -n 10 cmake --build "$dir/build" -j"$jobs" >>"$work/build.log" 2>&1
   cmake --install "$dir/build" >>"$work/build.log" 2>&1
}

build_ogg() { cmake_build "$(unpack "$1")" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }

build_vorbis() { cmake_build "$(unpack "$1")" -DBUILD_TESTING=OFF; }

# Allegro: the core library alone (the game decodes its Ogg Vorbis with libvorbisfile), static;
# DirectX's headers and import libraries come with mingw-w64. Allegro writes no pkg-config file
# for Windows: ours names what the static library needs.
build_allegro() {
   local dir
   dir="$(unpack "$1")"
   patch_ours allegro4.4 "$dir"
   cmake_build "$dir" -DSHARED=OFF -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF \
      -DWANT_DOCS=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF
   local version
   version="$(sed -nE 's/^set\(ALLEGRO_VERSION ([0-9.]+)\)/\1/p' "$dir/CMakeLists.txt")"
   cat >"$stage/lib/pkgconfig/allegro.pc" <<PC
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: allegro
Description: Allegro game programming library, static, for Windows
Version: $version
Libs: -L\${libdir} -l$(basename "$(ls "$stage"/lib/liballeg*.a)" .a | sed 's/^lib//')
Libs.private: -lkernel32 -luser32 -lgdi32 -lcomdlg32 -lole32 -ldinput -lddraw -ldxguid -lwinmm -ldsound
Cflags: -I\${includedir} -DALLEGRO_STATICLINK
PC
}

# SDL: the game controller API and what it stands on (joystick, haptic, HIDAPI and the virtual
# joystick that the tests attach, events, threads, timers); no sound, rendering, OpenGL or Vulkan,
# and no SDL_main, since the game keeps its own main. The video subsystem stays in, never started:
# DirectInput pads and haptics need its hidden helper window. SDL's pkg-config file asks for the
# GUI subsystem (-mwindows) for every program that links SDL: the game chooses that itself, and
# the test programs stay console programs.
build_sdl() {
   cmake_build "$(unpack "$1")" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_AUDIO=OFF -DSDL_RENDER=OFF \
      -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF \
      -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_CCACHE=OFF
   sed -i 's/ -mwindows//g' "$stage/lib/pkgconfig/sdl2.pc"
}

# giflib has a Unix makefile alone: its library is a handful of C files.
build_gif() {
   local dir src objects=()
   dir="$(unpack "$1")"
   for src in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray; do
      nice -n 10 x86_64-w64-mingw32-gcc-posix -std=gnu99 -O2 -Wall -c "$dir/$src.c" -o "$dir/$src.o"
      objects+=("$dir/$src.o")
   done
   x86_64-w64-mingw32-ar rcs "$stage/lib/libgif.a" "${objects[@]}"
   install -m 644 "$dir/gif_lib.h" "$stage/include/"
   local version
   version="$(awk '$2 == "GIFLIB_MAJOR" { major = $3 } $2 == "GIFLIB_MINOR" { minor = $3 }
      END { print major "." minor }' "$dir/gif_lib.h")"
   cat >"$stage/lib/pkgconfig/libgif.pc" <<PC
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libgif
Description: GIF image library, static, for Windows
Version: $version
Libs: -L\${libdir} -lgif
Cflags: -I\${includedir}
PC
}

build_gtest() {
   local dir="$work/googletest"
   cp -r /usr/src/googletest "$dir"
   cmake_build "$dir" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

build_benchmark() {
   cmake_build "$(unpack "$1")" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
      -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON
}

fetch
declare -A tarball
tarballs=()
for p in "${packages[@]}"; do
   tarball[$p]="$(upstream_tarball "$(dsc_of "$p")")"
   tarballs+=("${tarball[$p]}")
done
prefix="$cache/$(key_of)"
if [ ! -f "$prefix/.complete" ]; then
   say "building into $prefix (a few minutes, once)"
   stage="$prefix.partial"
   work="$cache/work"
   rm -rf "$stage" "$work"
   mkdir -p "$stage/lib/pkgconfig" "$stage/include" "$work"
   trap 'say "failed; see $work/build.log"' ERR
   for p in "${packages[@]}"; do
      say "building $p"
      case "$p" in
         libogg) build_ogg "${tarball[$p]}" ;;
         libvorbis) build_vorbis "${tarball[$p]}" ;;
         allegro4.4) build_allegro "${tarball[$p]}" ;;
         libsdl2) build_sdl "${tarball[$p]}" ;;
         giflib) build_gif "${tarball[$p]}" ;;
         benchmark) build_benchmark "${tarball[$p]}" ;;
      esac
   done
   say "building googletest"
   build_gtest
   touch "$stage/.complete"
   # The prefix's .pc files name the folder they were built in: the one they end up in.
   grep -rlF "$stage" "$stage/lib" | xargs -r sed -i "s|$stage|$prefix|g"
   trap - ERR
   rm -rf "$prefix" "$work"
   mv "$stage" "$prefix"
fi
echo "$prefix"
