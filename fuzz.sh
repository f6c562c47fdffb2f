#!/usr/bin/env bash
# Builds the fuzz targets with clang under ASan and UBSan into build-fuzz/
# and runs them over their seeds.
#   ./fuzz.sh                  every target, 60 s each
#   ./fuzz.sh TARGET [SECONDS] one target (its name without "fuzz_"), a
#                              quoted list of them, or "all"
# Environment: AV_FUZZ_JOBS targets at a time (default 1); AV_FUZZ_BUILD the
# build folder; AV_FUZZ_SKIP_BUILD=1 runs what is built.  New inputs gather in build-fuzz/fuzz/corpus/TARGET; an input
# that shows a fault lands in build-fuzz/fuzz/findings/TARGET and the run
# fails.  Each run's log is build-fuzz/fuzz/logs/TARGET.log.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
target=${1:-all}
seconds=${2:-60}
jobs=${AV_FUZZ_JOBS:-1}
FZ=${AV_FUZZ_BUILD:-$AV_ROOT/build-fuzz}

if [ "${AV_FUZZ_SKIP_BUILD:-0}" != 1 ]; then
  av_install
  export CCACHE_BASEDIR=$AV_ROOT CCACHE_NOHASHDIR=1
  # The build runs the data generators, built under the sanitizers too;
  # their leaks are not what is fuzzed here.
  ASAN_OPTIONS=detect_leaks=0 CC=clang CXX=clang++ cmake -S "$AV_ROOT" -B "$FZ" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAV_SANITIZE=ON -DAV_BUILD_TESTS=OFF -DAV_BUILD_BENCH=OFF >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$FZ" --parallel "$(nproc)"
fi

out=$FZ/fuzz
targets=()
if [ "$target" = all ]; then
  for exe in "$out"/fuzz_*; do
    [ -x "$exe" ] && [ "$(basename "$exe")" != fuzz_make_seeds ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
else
  read -r -a targets <<<"$target"
fi

run_one() {
  local t=$1
  # A target whose files the default data does not hold yet has no seed
  # line and starts from nothing.
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs" "$out/seeds/$t"
  # A refused file's fatal alert prints its lines, the readers' expected
  # answer: the target's own output is closed, libFuzzer's reports and the
  # sanitizers' stay.
  # Inputs may grow to the largest seed, so whole files (a general
  # preference file, a situation, a replay) are mutated, not only their heads.
  local max_len
  max_len=$(find "$out/seeds/$t" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  local len_opt=()
  [ -n "$max_len" ] && [ "$max_len" -gt 4096 ] && len_opt=(-max_len="$max_len")
  local status=ok
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$out/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -close_fd_mask=3 "${len_opt[@]}" \
      -print_final_stats=1 -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$out/seeds/$t" \
      >"$out/logs/$t.log" 2>&1 || status=FOUND
  local execs cov
  execs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$out/logs/$t.log" | awk '{print $2}' || true)
  cov=$(grep -E '^#[0-9]+' "$out/logs/$t.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  printf '%-12s %-5s %6ss  executions %s  %s\n' "$t" "$status" "$seconds" "${execs:-?}" "$cov"
  [ "$status" = ok ]
}

fail=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || fail=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || fail=1; done
exit $fail
