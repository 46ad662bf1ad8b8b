#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the libFuzzer targets with clang in build-fuzz and runs each target
# (all of them when none is named) for SECONDS (default 10) on its seed corpus in fuzz/corpus/TARGET. What
# the fuzzer learns goes to a scratch directory, the seeds stay as they are; a finding stops the script with
# the input saved in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
bash scripts/deps.sh

if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVARINE_BUILD_FUZZ=ON \
    -DTOLVARINE_BUILD_GUI=OFF -DTOLVARINE_BUILD_TESTS=OFF -DTOLVARINE_BUILD_BENCH=OFF \
    -DTOLVARINE_BUILD_MANPAGES=OFF >/dev/null
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
  done
fi
# Only the targets that run: the rest of the tree (the programs) would be compiled for nothing.
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  scratch=$(mktemp -d)
  echo "== fuzz $target (${seconds}s)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "$scratch" "fuzz/corpus/$target" 2>&1 |
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==ERROR|SUMMARY)' ||
    true
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  if ((status != 0)); then
    echo "fuzz $target: a finding, saved in build-fuzz/findings/" >&2
    exit 1
  fi
done
