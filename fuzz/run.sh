#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each, with the seed corpus.
# usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
for bin in "$build"/fuzz/fuzz_*; do
  [[ -f "$bin" && -x "$bin" ]] || continue
  name=${bin##*/fuzz_}
  work=$(mktemp -d)
  cp -r "$here/corpus/$name/." "$work/" 2>/dev/null || true
  echo "== $name: $seconds s"
  "$bin" -max_total_time="$seconds" -max_len=262144 -print_final_stats=1 "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
