#!/usr/bin/env bash
# test-web.sh [SIM_BUILD]: builds the web page (scripts/build-web.sh, into build-web/site) and runs its tests in
# Debian's Chromium, headless, driven by puppeteer-core (web/tests, the versions pinned in package-lock.json).
# The Web Serial tests bridge the page to SIM_BUILD/sim/tolvarine-sim (default: build, the plain build) and
# compare an update with SIM_BUILD/cli/tolvarine-cli's.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/environment.sh
source scripts/environment.sh
sim_build=$(realpath -m "${1:-build}")
bash scripts/install-packages.sh chromium python3
# Debian's nodejs and npm, unless a Node.js with npm is already installed.
command -v npm >/dev/null || bash scripts/install-packages.sh nodejs npm
bash scripts/build-web.sh build-web/site >/dev/null
(cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
cd web/tests
TOLVARINE_WEB_SITE=$(realpath ../../build-web/site) TOLVARINE_SIM="$sim_build/sim/tolvarine-sim" \
  TOLVARINE_CLI="$sim_build/cli/tolvarine-cli" \
  node --test --test-concurrency=1 ./*.test.mjs
