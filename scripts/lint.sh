#!/usr/bin/env bash
# lint.sh [BUILD_DIR]: checks that every C++ source is formatted as .clang-format says, then runs clang-tidy
# (.clang-tidy) over the program's own sources, using the compile commands of BUILD_DIR (default: build,
# configured first when it is not). Fails on the first problem it reports.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

echo "== clang-format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
if [ ! -f "$build_dir/compile_commands.json" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Generated sources (the firmware image's data, Qt's moc output) are not ours to lint, and the tests' and
# benchmarks' own files are left out to keep the pass to about a minute on two cores.
mapfile -t units < <(git ls-files 'src/*.cpp' 'sim/*.cpp' 'cli/*.cpp' 'gui/*.cpp' 'tools/*.cpp')
# The first build's generated headers must exist for the compile commands to hold.
cmake --build "$build_dir" --target tolvarine_firmware_bin >/dev/null
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "${units[@]/#/$PWD/}" >/tmp/tolvarine-tidy.$$ 2>&1 || {
  grep -E 'warning:|error:' /tmp/tolvarine-tidy.$$ || cat /tmp/tolvarine-tidy.$$
  rm -f /tmp/tolvarine-tidy.$$
  exit 1
}
if grep -qE 'warning:|error:' /tmp/tolvarine-tidy.$$; then
  grep -E 'warning:|error:' /tmp/tolvarine-tidy.$$
  rm -f /tmp/tolvarine-tidy.$$
  exit 1
fi
rm -f /tmp/tolvarine-tidy.$$
echo "lint: clean"
