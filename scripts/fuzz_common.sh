# fuzz_common.sh -- what both fuzzing scripts share; sourced by them, not run on its own.

# run_fuzzer FUZZER CORPUS SEEDS SECONDS WORK [libFuzzer options for fuzzing...]
# SECONDS 0 replays: every input of the stored CORPUS (fuzz/corpus/...) and of SEEDS runs once.
# Otherwise fuzzes open-ended for SECONDS, starting from both, collects new inputs in WORK/corpus,
# and at the end merges into CORPUS those that reach code the stored inputs do not (to be
# committed); a run that finds nothing new leaves CORPUS as it was. Fails on any crash, leak or
# hang; what crashed is left in WORK.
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

   local before
   before=$(find "$corpus" -type f | wc -l)
   if ! "$fuzzer" "${limits[@]}" "$@" -merge=1 "$corpus" "$work/corpus" >"$work/merge.log" 2>&1; then
      cat "$work/merge.log"
      return 1
   fi
   echo "fuzz: $(($(find "$corpus" -type f | wc -l) - before)) new inputs in $corpus"
}
