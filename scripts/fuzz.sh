#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer) and runs each for FUZZ_SECONDS (default 15) from the shipped corpus
# in tests/fuzz/corpus/<target>. New inputs go to a scratch folder, so the shipped corpus stays as committed; a
# crash is written to build/fuzz/crashes and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-15}
scripts/setup.sh fuzz
mkdir -p build/fuzz/crashes
status=0
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  scratch=$(mktemp -d)
  echo "fuzz: $name for ${seconds}s"
  if ! "build/fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$name-" "$scratch" "$corpus" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name failed; see build/fuzz/$name.log and build/fuzz/crashes" >&2
    tail -n 40 "build/fuzz/$name.log" >&2
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
