#!/usr/bin/env bash
# package.sh -- builds the Debian package of the game (CMake's install rules, CPack's DEB
# generator) in a build folder of its own, as Debian builds: hardened with the flags of
# dpkg-buildflags, stripped, its dependencies read from the program. With --install, installs it.
# Usage: scripts/package.sh [--install] [BUILD_DIR]   (BUILD_DIR: build-package by default)
# Prints the path of the package on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

install=no
if [ "${1:-}" = --install ]; then
   install=yes
   shift
fi
case "${1:-}" in
   -*)
      echo "usage: $0 [--install] [BUILD_DIR]" >&2
      exit 2
      ;;
esac
build="${1:-build-package}"

./scripts/setup.sh package
# Without dpkg-shlibdeps CPack quietly writes a package with no dependencies at all.
command -v dpkg-shlibdeps >/dev/null || { echo "package: dpkg-shlibdeps is missing" >&2; exit 1; }

# Debian's hardening in full: bindnow as well (-z now) and PIE, which the compiler makes anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cflags="$(dpkg-buildflags --get CFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Build type None: only the flags above, as Debian's own builds have it.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DMIREFEN_INSTALL_LAYOUT=ON \
   -DMIREFEN_TESTS=OFF -DMIREFEN_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
   -DCMAKE_C_FLAGS="$cppflags $cflags" -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
   -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
# As many compile jobs as processors, unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise (the test
# suite's package_build takes one, as the other tests beside it do).
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$build"/mirefen_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/mirefen_*.deb)"

if [ "$install" = yes ]; then
   sudo=""
   [ "$(id -u)" = 0 ] || sudo=sudo
   # apt, not dpkg -i: it brings the libraries the package depends on, where dpkg would leave
   # the package unconfigured on a machine without them.
   $sudo apt-get install -y "$(realpath "$deb")"
fi
realpath "$deb"
