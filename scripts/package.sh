#!/usr/bin/env bash
# package.sh [PRESET]: builds the Debian package of the preset's build tree (release by default) and prints
# its path as the last line of standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/deps.sh
bash scripts/build.sh "$preset" >&2
cpack --preset "$preset" | tee /dev/stderr | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
