#!/usr/bin/env bash
# Builds in Release and runs every benchmark (not part of the test suite).
# BENCH_SCALE_EMPLOYEES makes the scale company smaller than its 5 000
# employees for a quick run (its goals are set for 5 000).
# A benchmark that fails does not stop the others: the failures are named at
# the end, and the exit status is non-zero when there was one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" bench
failed=()
started=$SECONDS
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for b in "$root"/build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  status=0
  "$b" "$@" 2>&1 | tee -a "$log" || status=$?
  [ "$status" -eq 0 ] || failed+=("$(basename "$b") (exit $status)")
done
# The figures with a goal, together: the machine's load beside them, since
# wall times on a shared machine move with it.
echo "== goals (load average: $(cut -d' ' -f1-3 /proc/loadavg); the benchmarks ran $((SECONDS - started)) s)"
grep -a -e "goal" -e "set aside" "$log" || true
if [ "${#failed[@]}" -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  exit 1
fi
echo "== every benchmark ran"
