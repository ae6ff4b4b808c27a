#!/usr/bin/env bash
# fuzz/run-fuzzers.sh SECONDS
#
# Builds the fuzz targets (the "fuzz" preset: clang, libFuzzer, AddressSanitizer and UBSan) and
# runs every target for SECONDS, all of them at the same time, each on a fresh copy of its
# committed seeds so that fuzz/corpus/ stays as it is. Prints each target's executions and
# coverage (cov: edges, ft: features) and exits non-zero if any target finds a crash, a failed
# check, a leak, a hang or an allocation past the memory bound. Logs, working corpora and the
# inputs of findings are kept in build/fuzz/fuzz-runs/<target>/.
set -euo pipefail

if [ $# -ne 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]] || [ "$1" -eq 0 ]; then
  echo "usage: fuzz/run-fuzzers.sh SECONDS" >&2
  exit 2
fi
seconds=$1
cd "$(dirname "$0")/.."
root=$PWD

cmake --preset fuzz >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs on a shared machine.
cmake --build --preset fuzz --target limbrig-fuzzers -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

list=build/fuzz/fuzz/fuzzers.tsv
runs=$root/build/fuzz/fuzz-runs
rm -rf "$runs"

# A single allocation of 128 MB or more is a finding: no input of a few kilobytes needs one
# (the largest canvas is 64 MB). -timeout makes a hang a finding.
common=(-max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=128 -timeout=60
        -print_final_stats=1)

names=()
pids=()
while IFS=$'\t' read -r name exe seeds options; do
  dir=$runs/$name
  mkdir -p "$dir/corpus" "$dir/findings"
  cp -R "$seeds/." "$dir/corpus/"
  # shellcheck disable=SC2086  # the options are separate words
  "$exe" "${common[@]}" -artifact_prefix="$dir/findings/" $options "$dir/corpus" \
    >"$dir/log" 2>&1 &
  names+=("$name")
  pids+=($!)
done <"$list"

failed=0
printf '%-14s %12s %8s %8s %8s  %s\n' target executions cov ft corpus result
for i in "${!names[@]}"; do
  name=${names[$i]}
  log=$runs/$name/log
  status=0
  wait "${pids[$i]}" || status=$?
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1 || true)
  runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FINDING (exit $status), see $log"
    failed=1
  fi
  printf '%-14s %12s %8s %8s %8s  %s\n' "$name" "${runs_done:-?}" "${cov:-?}" "${ft:-?}" \
    "${corp:-?}" "$result"
done

if [ "$failed" -ne 0 ]; then
  for name in "${names[@]}"; do
    if ls "$runs/$name/findings/"* >/dev/null 2>&1; then
      echo
      echo "== $name: $(ls "$runs/$name/findings/")"
      grep -E -A 30 'ERROR|check failed|deadly signal|out-of-memory|malloc\(|timeout' \
        "$runs/$name/log" | head -n 40
    fi
  done
  exit 1
fi
