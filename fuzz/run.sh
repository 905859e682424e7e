#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS (default 60) each, on a copy of its
# committed seed corpus plus the inputs it finds, with its dictionary and the options in
# fuzz/<name>/options. FUZZ_PARALLEL targets run at once (default 1), FUZZ_TARGETS names a
# subset. Prints one line of figures per target; a crash, time-out or leak prints the input
# that caused it and makes the exit status non-zero. Usage: fuzz/run.sh [build-dir]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
parallel="${FUZZ_PARALLEL:-1}"
targets="${FUZZ_TARGETS:-$(cd fuzz && for d in */corpus; do echo "${d%/corpus}"; done)}"
work="$build/fuzz-work"

# Files the targets write go to memory where there is some, and never outlive the run.
TMPDIR="$(mktemp -d /dev/shm/tavrix-fuzz.XXXXXX 2>/dev/null || mktemp -d)"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local name="$1" dir="$work/$1"
  rm -rf "$dir" && mkdir -p "$dir/corpus" "$dir/artifacts"
  cp fuzz/"$name"/corpus/* "$dir/corpus/" 2>/dev/null
  local args=(-max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=1 -rss_limit_mb=2048
              -artifact_prefix="$dir/artifacts/")
  [ -f fuzz/"$name/$name.dict" ] && args+=(-dict="fuzz/$name/$name.dict")
  [ -f fuzz/"$name/options" ] && read -r -a extra < fuzz/"$name/options" && args+=("${extra[@]}")
  local start=$SECONDS
  "$build/fuzz/fuzz_$name" "${args[@]}" "$dir/corpus" > "$dir/log" 2>&1
  echo "$? $((SECONDS - start))" > "$dir/status"
}

report() {
  local name="$1" dir="$work/$1" rc elapsed
  read -r rc elapsed < "$dir/status"
  local execs cov ft corp
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  corp=$(ls "$dir/corpus" | wc -l)
  printf '%-20s %s  %6ss  %10s execs  cov %6s  ft %6s  corpus %5s\n' "$name" \
    "$([ "$rc" -eq 0 ] && echo clean || echo FAILED)" "$elapsed" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corp"
  [ "$rc" -eq 0 ] && return 0
  echo "---- $name: exit $rc; the end of its log ($dir/log):"
  grep -v '^#[0-9]' "$dir/log" | tail -40
  for f in "$dir"/artifacts/*; do
    [ -f "$f" ] || continue
    echo "---- input $f ($(stat -c %s "$f") bytes; run again: $build/fuzz/fuzz_$name $f):"
    od -A d -t x1z -v "$f" | head -32
  done
  return 1
}

status=0
running=0
for name in $targets; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then echo "$name: not built ($build/fuzz/fuzz_$name)"; status=1; continue; fi
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
done
wait
echo "fuzzing ${seconds}s per target:"
for name in $targets; do
  [ -f "$work/$name/status" ] || continue
  report "$name" || status=1
done
exit $status
