# fuzz_common.sh -- what both fuzzing scripts share; sourced by them, not run on its own.

# run_fuzzer FUZZER CORPUS SEEDS SECONDS WORK [libFuzzer options for fuzzing...]
# SECONDS 0 replays: every input of the stored CORPUS (fuzz/corpus/...) and of SEEDS runs once.
# Otherwise fuzzes open-ended for SECONDS, starting from both, collects new inputs in WORK/corpus,
# and at the end minimises the stored corpus and the new inputs together back into CORPUS: the
# smallest inputs that reach everything either reached (to be committed). Fails on any crash,
# leak or hang; what crashed is left in WORK.
run_fuzzer() {
   local fuzzer=$1 corpus=$2 seeds=$3 seconds=$4 work=$5
   shift 5
   local limits=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/")
   mkdir -p "$corpus"
   if [ "$seconds" = 0 ]; then
      "$fuzzer" "${limits[@]}" -runs=0 "$corpus" "$seeds"
      return
   fi
   mkdir -p "$work/corpus"
   "$fuzzer" "${limits[@]}" "$@" -max_total_time="$seconds" "$work/corpus" "$corpus" "$seeds"

   rm -rf "$work/merged"
   mkdir "$work/merged"
   if ! "$fuzzer" "${limits[@]}" "$@" -merge=1 "$work/merged" "$corpus" "$work/corpus" \
      >"$work/merge.log" 2>&1; then
      cat "$work/merge.log"
      return 1
   fi
   local before
   before=$(find "$corpus" -type f | wc -l)
   find "$corpus" -type f -delete
   cp "$work/merged"/* "$corpus"/
   echo "fuzz: $corpus holds $(find "$corpus" -type f | wc -l) inputs, $before before;" \
      "$(du -sh "$corpus" | cut -f1) in all"
}
