#!/usr/bin/env bash
# lint.sh [--tidy] [BUILD_DIR]: checks that every C++ source is formatted as .clang-format says and that the
# shell scripts (scripts/, .ci/run, the bash completion) pass shellcheck at its warning level; with --tidy
# also runs clang-tidy (.clang-tidy) over the program's own sources with the compile commands of BUILD_DIR
# (default: build, configured first when it is not). Exits non-zero on the first problem it reports.
#
# The format and shell checks take seconds and run in CI. clang-tidy takes about eight minutes of processor
# time for the program's sources (sixteen on a busy two-core machine), so it runs on request, not on every CI
# pass.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=false
if [ "${1:-}" = "--tidy" ]; then
  tidy=true
  shift
fi
build_dir=${1:-build}

echo "== clang-format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== shellcheck"
mapfile -t shell_scripts < <(git ls-files 'scripts/*.sh' .ci/run 'packaging/completion/*.bash.in')
shellcheck --severity=warning "${shell_scripts[@]}"

if ! $tidy; then
  exit 0
fi

echo "== clang-tidy"
if [ ! -f "$build_dir/compile_commands.json" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The generated headers and the firmware image must exist for the compile commands to hold.
cmake --build "$build_dir" --target tolvarine_firmware_bin >/dev/null
# Generated sources (the firmware image's data, Qt's moc output) are not ours to lint; the tests and
# benchmarks are left out to keep the pass shorter.
mapfile -t units < <(git ls-files 'src/*.cpp' 'sim/*.cpp' 'cli/*.cpp' 'gui/*.cpp' 'tools/*.cpp')
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "${units[@]/#/$PWD/}" >"$report" 2>&1 || true
if grep -E 'warning:|error:' "$report"; then
  exit 1
fi
echo "clang-tidy: clean"
