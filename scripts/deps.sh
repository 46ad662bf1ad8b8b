#!/usr/bin/env bash
# Installs what building and testing the project needs on Debian 12, as root (or through sudo).
set -euo pipefail

# git: the lint step lists the sources it checks with it, and clang-tidy compares with the branch's base; a
# machine that got the sources some other way than a clone may lack it.
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev fonts-liberation2
  libcli11-dev nlohmann-json3-dev
  clang-format clang-tidy shellcheck
  help2man scdoc dpkg-dev file bash-completion
  lintian appstream desktop-file-utils
  clang libclang-rt-14-dev
)

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
