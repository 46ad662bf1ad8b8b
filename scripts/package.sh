#!/usr/bin/env bash
# package.sh [PRESET [BUILD_DIR]]: builds the Debian package of the preset's build tree (release by default;
# in BUILD_DIR instead of the preset's own folder when given) and prints its path as the last line of standard
# output.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/deps.sh

# Shows cpack's report on standard error and prints the package's path. (tee /dev/stderr would open anew the
# file that standard error goes to, and empty a log that the whole test run writes into.)
report_and_path() {
  local line path=
  while IFS= read -r line; do
    printf '%s\n' "$line" >&2
    if [[ $line =~ ^CPack:\ -\ package:\ (.*)\ generated\.$ ]]; then
      path=${BASH_REMATCH[1]}
    fi
  done
  if [ -n "$path" ]; then
    printf '%s\n' "$path"
  fi
}

if [ $# -ge 2 ]; then
  dir=$2
  cmake --preset "$preset" -B "$dir" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" >&2
  (cd "$dir" && cpack --config CPackConfig.cmake -B "$PWD") | report_and_path
else
  bash scripts/build.sh "$preset" >&2
  cpack --preset "$preset" | report_and_path
fi
