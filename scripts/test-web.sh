#!/usr/bin/env bash
# test-web.sh [SIM_BUILD]: builds the web page (scripts/build-web.sh, into build-web/site) and runs its tests in
# Debian's Chromium, and the demo's, the Web Serial stand-in's and the offline tests again in Debian's Firefox
# ESR, headless, driven by puppeteer-core (web/tests, the versions pinned in package-lock.json). The Web Serial
# tests bridge the page to SIM_BUILD/sim/tolvarine-sim (default: build, the plain build) and compare an update
# with SIM_BUILD/cli/tolvarine-cli's.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/environment.sh
source scripts/environment.sh
sim_build=$(realpath -m "${1:-build}")
bash scripts/install-packages.sh chromium firefox-esr python3
bash scripts/web-tests-deps.sh
bash scripts/build-web.sh build-web/site >/dev/null
cd web/tests
export TOLVARINE_WEB_SITE TOLVARINE_SIM="$sim_build/sim/tolvarine-sim" TOLVARINE_CLI="$sim_build/cli/tolvarine-cli"
TOLVARINE_WEB_SITE=$(realpath ../../build-web/site)
TOLVARINE_BROWSER=chromium node --test --test-concurrency=1 ./*.test.mjs
# Web Serial and JavaScript Promise Integration came in Firefox 151 (Debian's firefox-esr from
# bookworm-security): an older one would show the page's "not supported" text and every test would wait out
# its time. Said at once instead.
firefox_major=$(firefox-esr --version | sed -n 's/^Mozilla Firefox \([0-9]*\).*/\1/p')
if [ "${firefox_major:-0}" -lt 151 ]; then
  echo "test-web.sh: firefox-esr $(firefox-esr --version) lacks Web Serial or Promise Integration; the" \
    "browser tests need 151 or later (bookworm-security's firefox-esr)" >&2
  exit 1
fi
TOLVARINE_BROWSER=firefox node --test --test-concurrency=1 demo.test.mjs serial.test.mjs offline.test.mjs
