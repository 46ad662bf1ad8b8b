#!/usr/bin/env bash
# build-web.sh DIR: builds the web page (the `web` preset, build-web/) and puts its static files into DIR:
# index.html, the module, its scripts (constants.js written by the build), styles and icon. Any static web
# server serving DIR runs it (python3 -m http.server -d DIR); index.html?demo runs against the simulated box
# in the module.
set -euo pipefail
out=$(realpath -m "${1:?usage: build-web.sh DIR}")
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh cmake ninja-build ccache clang-19 lld-19 libc++-19-dev-wasm32 \
  libclang-rt-19-dev-wasm32 wasi-libc
cmake --preset web >/dev/null
nice -n 5 cmake --build --preset web --target tolvarine-web --parallel 2
mkdir -p "$out"
cp web/page/* src/res/icons/tolvarine.svg build-web/web/tolvarine-web.wasm build-web/web/constants.js "$out"/
echo "$out"
