#!/usr/bin/env bash
# web-tests-deps.sh: installs the npm packages of the web page's tests and lint (web/tests, the versions
# pinned in its package-lock.json) with npm ci, unless those installed came from this very lock file; first
# Debian's nodejs and npm, unless a Node.js with npm is already installed.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v npm >/dev/null || bash scripts/install-packages.sh nodejs npm
cd web/tests
# npm ci starts from an empty node_modules, which drops this note with the rest.
installed_from=node_modules/.installed-from-lock.sha256
if ! sha256sum --check --status "$installed_from" 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
  sha256sum package-lock.json >"$installed_from"
fi
