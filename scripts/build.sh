#!/usr/bin/env bash
# build.sh PRESET [cmake options...]: configures the preset's build tree and builds what its build preset
# names. The presets (CMakePresets.json): plain (build/), asan (build-asan/), tsan (build-tsan/), release
# (build-release/) and windows (build-windows/).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
