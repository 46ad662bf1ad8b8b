#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the lint step, a plain build, clang-tidy on the
# changed sources and the plain build's tests, then the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer; builds and checks the Debian
# package (the release build, in a folder with a space in its path); then the Windows cross build, its tests
# under wine and tolvarine-cli.exe against the simulated box; then the web page in headless Chromium. Prints
# the time each step took at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/environment.sh
source scripts/environment.sh
bash scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime directory; root has none without a login session.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tolvarine-runtime.XXXXXX)}"
chmod 0700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

timings=()
# step NAME COMMAND...: runs the command and notes how long it took.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  timings+=("$(printf '%-28s %5d s' "$name" $((SECONDS - start)))")
}

# The format check takes seconds, so it comes first.
step "lint" bash scripts/lint.sh
step "plain build" bash scripts/build.sh plain
# clang-tidy on the sources the change touched, with the plain build's compile commands (every source takes
# many minutes: scripts/lint.sh --tidy, on request). TOLVARINE_TIDY_BASE names the revision to compare with;
# by default it is where the branch left main, or the previous commit.
step "clang-tidy, changed files" bash scripts/lint.sh --tidy-changed "${TOLVARINE_TIDY_BASE:-}" build
step "plain tests" ctest --preset plain --parallel "$jobs"
# Every dialog through the accessibility bus a screen reader uses, on Xvfb.
step "accessibility" bash scripts/test-accessibility.sh build

# The soak test streams minutes of real time on one thread and asks little of the processor, so it runs
# beside the sanitizer passes instead of before them. Those yield to it (nice): their load must not starve
# its reader, or it would report bytes lost that the program did not lose.
soak_log=build/soak-test.log
setsid ctest --preset soak >"$soak_log" 2>&1 &
soak_pid=$!
soak_start=$SECONDS
trap 'kill -- "-$soak_pid" 2>/dev/null || true' EXIT
yielding=(nice -n 10)

# The package is the release build, hardened as Debian builds, made in a folder whose path holds a space (as
# home and Windows folders often do): every build step must quote its paths.
package_dir="build-release/with space"
step "package" "${yielding[@]}" bash -c 'bash scripts/check_package.sh "$(bash scripts/package.sh release "$1" | tail -n 1)"' \
  _ "$package_dir"

step "asan+ubsan build" "${yielding[@]}" bash scripts/build.sh asan
step "asan+ubsan tests" "${yielding[@]}" ctest --preset asan --parallel "$jobs"

# Only the threaded tests' programs are built for this pass (the tsan build preset).
step "tsan build" "${yielding[@]}" bash scripts/build.sh tsan
step "tsan tests" "${yielding[@]}" ctest --preset tsan --parallel "$jobs"

# Windows: the cross build, its tests under wine, and tolvarine-cli.exe against the plain build's tolvarine-sim.
step "windows build" "${yielding[@]}" bash scripts/build-windows.sh build-windows -DTOLVARINE_WERROR=ON
step "windows tests" "${yielding[@]}" bash scripts/test-windows.sh build-windows build

# The web page: its module built with clang for WebAssembly, its tests in headless Chromium against the demo's
# simulated box and, through a Web Serial stand-in, the plain build's tolvarine-sim.
step "web build and tests" "${yielding[@]}" bash scripts/test-web.sh build

# The fuzz targets, a few seconds each on their seed corpora (scripts/fuzz.sh runs them longer).
step "fuzz targets" "${yielding[@]}" bash scripts/fuzz.sh 5

echo "== soak test (since $((SECONDS - soak_start)) s)"
soak_status=0
wait "$soak_pid" || soak_status=$?
cat "$soak_log"
timings+=("$(printf '%-28s %5d s' "soak test, beside the rest" $((SECONDS - soak_start)))")

echo "== time per step"
printf '%s\n' "${timings[@]}"
exit "$soak_status"
