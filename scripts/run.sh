#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; without a USB serial device it starts the program
# against a simulated box instead. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh plain
if compgen -G '/sys/class/tty/ttyUSB*' >/dev/null || compgen -G '/sys/class/tty/ttyACM*' >/dev/null; then
  exec ./build/gui/tolvarine "$@"
fi
echo "No USB serial device found: starting tolvarine-demo, on a simulated box (the real program: build/gui/tolvarine)." >&2
exec ./build/gui/tolvarine-demo "$@"
