#!/usr/bin/env bash
# build-windows.sh DIR [cmake options...]: cross-builds tolvarine.exe, tolvarine-cli.exe, their installer
# (tolvarine-<version>-setup.exe), a portable .zip and the test programs that need neither Qt nor a
# pseudo-terminal for 64-bit Windows with mingw-w64, into DIR, and installs what that and running them under
# wine need (Debian 12, as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/environment.sh
source scripts/environment.sh
dir=${1:?usage: build-windows.sh DIR [cmake options...]}
shift

# The posix-thread compiler alone (the mingw-w64 metapackage would add three more compilers); wine64 runs
# 64-bit programs without the i386 wine32; googletest's sources are compiled for the target. The program's
# icon is drawn from its SVG (rsvg-convert) into an .ico (ImageMagick); makensis makes the installer.
packages=(
  cmake ninja-build ccache
  g++-mingw-w64-x86-64-posix
  wine wine64 fonts-wine
  googletest libcli11-dev nlohmann-json3-dev
  librsvg2-bin imagemagick nsis
)
bash scripts/install-packages.sh "${packages[@]}"

# The windows preset (CMakePresets.json), in DIR.
cmake --preset windows -B "$dir" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
