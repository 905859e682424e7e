#!/usr/bin/env bash
# Runs every bench, each to its end whatever another one did, and then lists for each its target
# lines and whether it met them, missed one or aborted; exits non-zero when any did not meet all.
# usage: bench/run.sh BUILD_DIR [SOAK]: the value road's soak runs last, for SOAK (default 30m).
set -u
build=${1:?build folder}
soak=${2:-30m}
here=$(cd "$(dirname "$0")" && pwd)
kMissed=3  # as in bench_support.h and targets.mjs
log=$(mktemp -d /tmp/tavrix-bench-log-XXXXXX)
trap 'rm -rf "$log"' EXIT

names=()
verdicts=()
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" 2>&1 | tee "$log/${#names[@]}"
  local rc=${PIPESTATUS[0]}
  names+=("$name")
  case $rc in
    0) verdicts+=("met") ;;
    "$kMissed") verdicts+=("MISSED") ;;
    *) verdicts+=("ABORTED (exit $rc)") ;;
  esac
}

for b in "$build"/bench_*; do
  [ "$(basename "$b")" != bench_modbus_soak ] && [ -x "$b" ] && [ -f "$b" ] && run "$(basename "$b")" "$b"
done
for js in tag_poller tag_manager tag_manager_idle canvas pipe_fittings rotating_symbols wiresheet trend; do
  run "bench/$js.mjs" node "$here/$js.mjs"
done
[ -x "$build/bench_modbus_soak" ] && run "bench_modbus_soak $soak" "$build/bench_modbus_soak" "$soak"

echo
echo "== summary"
failed=0
for i in "${!names[@]}"; do
  echo "${names[$i]}: ${verdicts[$i]}"
  grep -e 'target' -e 'ratio' "$log/$i" | sed 's/^ */    /'
  [ "${verdicts[$i]}" = met ] || failed=$((failed + 1))
done
if [ "$failed" -gt 0 ]; then
  echo "$failed of ${#names[@]} benches missed a target or aborted"
  exit 1
fi
echo "all ${#names[@]} benches met their targets"
