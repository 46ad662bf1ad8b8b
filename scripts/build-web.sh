#!/usr/bin/env bash
# build-web.sh DIR: builds the web page (the `web` preset, build-web/) and puts its static files into DIR:
# index.html, the module, the firmware image it fetches, its scripts (constants.js written by the build),
# styles, icons (the PNGs drawn by the build), manifest and service worker. Any static web server serving DIR runs it (python3 -m http.server
# -d DIR); index.html?demo runs against the simulated box in the module.
set -euo pipefail
out=$(realpath -m "${1:?usage: build-web.sh DIR}")
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh cmake ninja-build ccache clang-19 lld-19 libc++-19-dev-wasm32 \
  libclang-rt-19-dev-wasm32 wasi-libc librsvg2-bin
cmake --preset web >/dev/null
nice -n 5 cmake --build --preset web --target tolvarine-web --parallel 2
mkdir -p "$out"
files=(web/page/* src/res/icons/tolvarine.svg build-web/web/tolvarine-web.wasm build-web/web/firmware.bin
  build-web/web/constants.js build-web/web/tolvarine-192.png build-web/web/tolvarine-512.png
  build-web/web/tolvarine-maskable-512.png)
cp "${files[@]}" "$out"/
# The service worker caches this build's files under a name of this build, the version and a hash of them,
# and takes each file only with its SHA-256.
names=()
for file in "${files[@]}"; do
  name=$(basename "$file")
  [ "$name" = service-worker.js ] || names+=("$name")
done
version=$(sed -n 's/^project(tolvarine VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
digests=$(cd "$out" && sha256sum "${names[@]}")
hash=$(sha256sum <<<"$digests" | cut -c1-16)
list=$(awk '{ printf "%s\x27%s\x27: \x27%s\x27", (NR > 1 ? ", " : ""), $2, $1 }' <<<"$digests")
sed -i "s|@BUILD@|$version-$hash|; s|'@FILES@': ''|$list|" "$out/service-worker.js"
echo "$out"
