#!/usr/bin/env bash
# test-accessibility.sh BUILD_DIR: starts BUILD_DIR's tolvarine-demo on Xvfb with an accessibility bus, as a
# desktop with a screen reader runs it, and walks every dialog's tree of accessible objects
# (tests/accessibility/walk_dialogs.py): a control without a name fails, as does a drop-down or list not linked
# to its label, a progress bar named after its window, and a hidden control offered to the screen reader. Then
# it walks tolvarine's main window, started with --port on tolvarine-sim's pseudo-terminal, to the box found.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/environment.sh
source scripts/environment.sh
build=$(realpath "${1:?usage: test-accessibility.sh BUILD_DIR}")
bash scripts/install-packages.sh xvfb xauth dbus-x11 at-spi2-core python3-pyatspi

work=$(mktemp -d /tmp/tolvarine-a11y.XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=("$!")
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A session bus of its own, the accessibility bus beside it, and Qt's bridge to it switched on as a screen
# reader's presence would.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=("$!")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# The programs find the accessibility bus through the launcher, which answers once the bus is up.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done

(cd "$work" && exec "$build/gui/tolvarine-demo" --firmware-version 703) >"$work/demo.log" 2>&1 &
pids+=("$!")
status=0
/usr/bin/python3 tests/accessibility/walk_dialogs.py || status=$?
if ((status)); then
  echo "-- tolvarine-demo's output"
  cat "$work/demo.log"
  exit "$status"
fi

# The desktop program itself, pointed at a simulated box's pseudo-terminal as a user would with --port.
coproc SIM { exec "$build/sim/tolvarine-sim"; }
pids+=("$SIM_PID")
read -r -t 10 port <&"${SIM[0]}"
# Its state (the box's kept address) goes to the run's own folder, not the user's.
(cd "$work" && XDG_STATE_HOME="$work/state" exec "$build/gui/tolvarine" --port "$port") >"$work/tolvarine.log" 2>&1 &
pids+=("$!")
/usr/bin/python3 tests/accessibility/walk_dialogs.py --port "$port" || status=$?
if ((status)); then
  echo "-- tolvarine's output"
  cat "$work/tolvarine.log"
fi
exit "$status"
