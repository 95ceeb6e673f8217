#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each, with the seed corpus.
# usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
# As the smoke runs in the test suite: no display, and fontconfig's
# process-long configuration is not a leak of ours.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp}
for bin in "$build"/fuzz/fuzz_*; do
  [[ -f "$bin" && -x "$bin" ]] || continue
  name=${bin##*/fuzz_}
  work=$(mktemp -d)
  cp -r "$here/corpus/$name/." "$work/" 2>/dev/null || true
  echo "== $name: $seconds s"
  # Inputs that fail are kept beside the binaries, not in the working folder.
  "$bin" -max_total_time="$seconds" -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/$name-" "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
