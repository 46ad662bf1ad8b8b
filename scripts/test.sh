#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a plain build, then the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime directory; root has none without a login session.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tolvarine-runtime.XXXXXX)}"
chmod 0700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

echo "== lint"
bash scripts/lint.sh

echo "== plain build"
bash scripts/build.sh build
ctest --test-dir build --output-on-failure --parallel "$jobs"

echo "== address and undefined-behaviour sanitizers"
bash scripts/build.sh build-asan -DTOLVARINE_SANITIZE=address,undefined -DTOLVARINE_BUILD_BENCH=OFF
# The soak test streams minutes of real time; the plain pass has run it.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs" -LE soak

echo "== thread sanitizer (threaded tests)"
bash scripts/build.sh build-tsan -DTOLVARINE_SANITIZE=thread -DTOLVARINE_BUILD_BENCH=OFF -DTOLVARINE_BUILD_GUI=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -L threaded -LE soak
