#!/usr/bin/env bash
# screenshots-windows.sh SCREENSHOTS_EXE FOLDER: runs tolvarine-screenshots.exe under wine on a virtual X
# display and leaves one PNG per dialog in FOLDER. The pictures are the same from run to run: a fresh prefix
# with wine's own fonts (so "MS Shell Dlg" and the title bar's font are Tahoma, as on Windows), wine drawing
# the window frames itself (no window manager), a fixed screen depth, and PNG files without time stamps.
set -euo pipefail
# shellcheck source=scripts/environment.sh
source "$(dirname "$0")/environment.sh"
# Only the pictures need a display: the build and the tests do without (build-windows.sh installs the rest).
bash "$(dirname "$0")/install-packages.sh" xvfb xauth
exe=$(realpath "${1:?usage: screenshots-windows.sh SCREENSHOTS_EXE FOLDER}")
folder=${2:?usage: screenshots-windows.sh SCREENSHOTS_EXE FOLDER}
mkdir -p "$folder"
folder=$(realpath "$folder")

export WINEARCH=win64 WINEDEBUG=-all
WINEPREFIX=$(mktemp -d /tmp/tolvarine-shots-wine.XXXXXX)
export WINEPREFIX
work=$(mktemp -d /tmp/tolvarine-shots.XXXXXX)
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

wine wineboot -i >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -w

wine "$exe" "$(winepath -w "$work" 2>/dev/null)" >"$work/taken.txt" 2>"$work/errors.txt" || {
  cat "$work/errors.txt" >&2
  exit 1
}
for picture in "$work"/*.bmp; do
  name=$(basename "$picture" .bmp)
  convert "$picture" -strip "$folder/$name.png"
  echo "$folder/$name.png"
done
