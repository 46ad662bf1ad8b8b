#!/usr/bin/env bash
# package.sh [PRESET [BUILD_DIR]]: builds the Debian package of the preset's build tree (release by default;
# in BUILD_DIR instead of the preset's own folder when given) and prints its path as the last line of standard
# output.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/deps.sh
if [ $# -ge 2 ]; then
  dir=$2
  cmake --preset "$preset" -B "$dir" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" >&2
  (cd "$dir" && cpack --config CPackConfig.cmake -B "$PWD") | tee /dev/stderr |
    sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
else
  bash scripts/build.sh "$preset" >&2
  cpack --preset "$preset" | tee /dev/stderr | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
fi
