#!/usr/bin/env bash
# fuzz_archives.sh -- builds the archive structure check's fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and fuzzes it, starting from the corpus kept in
# fuzz/corpus/archives and seeds: small archives that `dat` packs from our own pictures in its
# three layouts (plain, per object, whole file); what reaches new code is added to the corpus.
# Usage: scripts/fuzz_archives.sh [seconds=60] [work folder=build/fuzz_archives]; 0 seconds
# replays the corpus and the seeds once (the test suite does).
# Fails on any crash, leak or hang, or on an archive the check passes and the loader refuses.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz_common.sh
seconds=${1:-60}
work=${2:-build/fuzz_archives}
mkdir -p "$work/seeds" "$work/sources"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
   -Isrc fuzz/archive_fuzz.cpp src/shell/archive_check.cpp \
   $(pkg-config --cflags --libs allegro) -o "$work/archive_fuzz"

# dat names objects after their files, so each object gets a copy of its own.
objects=("PAL marker.bmp" "BMP marker.bmp" "FONT font_small.bmp" "FONT font_text.bmp" "DATA unused.txt")
for compression in 0 1 2; do
   seed="$work/seeds/c$compression.dat"
   rm -f "$seed"
   for object in "${objects[@]}"; do
      read -r kind source <<< "$object"
      copy="$work/sources/${kind,,}_$source"
      cp "data/gfx/$source" "$copy"
      dat -c$compression -n0 -s1 -bpp 8 -t "$kind" "$seed" -a "$copy" > /dev/null
   done
done

# Fuzzing keeps to small inputs, which run fast; replays take every input whole.
run_fuzzer "$work/archive_fuzz" fuzz/corpus/archives "$work/seeds" "$seconds" "$work" -max_len=16384
