#!/usr/bin/env bash
# test-windows.sh WINDOWS_BUILD LINUX_BUILD: the Windows pass. Runs the cross-built test programs under wine,
# then tolvarine-cli.exe and tolvarine.exe end to end against the Linux build's tolvarine-sim, whose
# pseudo-terminal the wine prefix lists as COM5, and the installer's round trip. Everything happens in a
# throwaway wine prefix, without a display: wine's null graphics driver runs the windows. The simulated box's
# terminal starts as a freshly plugged device's does (software flow control on): the programs must make the
# line binary-clean themselves. docs/windows.md says what wine cannot show.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/environment.sh
source scripts/environment.sh
win_build=$(realpath "${1:?usage: test-windows.sh WINDOWS_BUILD LINUX_BUILD}")
linux_build=$(realpath "${2:?usage: test-windows.sh WINDOWS_BUILD LINUX_BUILD}")
cli_exe=$win_build/cli/tolvarine-cli.exe
gui_exe=$win_build/gui/windows/tolvarine.exe
linux_cli=$linux_build/cli/tolvarine-cli
sim=$linux_build/sim/tolvarine-sim

export WINEARCH=win64 WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
WINEPREFIX=$(mktemp -d /tmp/tolvarine-wine.XXXXXX)
export WINEPREFIX
work=$(mktemp -d /tmp/tolvarine-windows.XXXXXX)
# The prefix's Documents folder follows the home folder's: a home of the pass's own keeps the user's untouched.
export HOME=$work/home
mkdir -p "$HOME"
sim_pids=()
xvfb_pid=
cleanup() {
  for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT

# The prefix lists COM5 once its server restarts; COM5 names a link that each simulated box retargets to its
# own pseudo-terminal. Wine's helper processes outlive a program while the server persists: they must not
# hold the script's pipes, so every wine program here writes to files.
wine wineboot -i >/dev/null 2>&1
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$work/box" /f >/dev/null 2>&1
# COM12 needs the \\.\ prefix; its link leads to a box only while the full-path check runs.
wine reg add 'HKLM\Software\Wine\Ports' /v COM12 /t REG_SZ /d "$work/box12" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
# The user's Documents folder is named outside the ANSI code page, as many users' are: the trace that falls
# back there must reach it. regedit takes a file in UTF-16 with a byte-order mark.
documents='C:\users\Юрий\Документы'
mkdir -p "$WINEPREFIX/drive_c/users/Юрий/Документы"
{
  printf '\xff\xfe'
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    for folders in 'User Shell Folders' 'Shell Folders'; do
      printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\%s]\r\n' "$folders"
      printf '"Personal"="%s"\r\n\r\n' "${documents//\\/\\\\}"
    done
  } | iconv -f UTF-8 -t UTF-16LE
} >"$work/documents.reg"
wine regedit /S "$(wine winepath -w "$work/documents.reg" 2>/dev/null | tr -d '\r')" >/dev/null 2>&1
wineserver -k || true
wineserver -w
wineserver -p # one server for the whole pass: a program then starts in a fraction of a second
wine wineboot >/dev/null 2>&1

echo "-- cross-built tests under wine"
ctest --test-dir "$win_build" --output-on-failure --parallel "$(nproc)"

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The hardening Windows offers a program: ASLR with high-entropy addresses and DEP (marked by the linker),
# a stack protector and fortified functions (libssp's checks, linked statically).
echo "-- the programs' hardening"
for exe in "$cli_exe" "$gui_exe"; do
  characteristics=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p')
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qw "$flag" <<<"$characteristics" || fail "$(basename "$exe") lacks $flag"
  done
  symbols=$(x86_64-w64-mingw32-nm "$exe")
  grep -qw '__stack_chk_fail' <<<"$symbols" || fail "$(basename "$exe") has no stack protector"
done
# Where the compiler knows every size, no check is left to call: tolvarine.exe has none, the command line has.
x86_64-w64-mingw32-nm "$cli_exe" | grep -E ' T __[a-z]+_chk$' | grep -qv __stack_chk ||
  fail "tolvarine-cli.exe calls no fortified functions"

echo "-- tolvarine-cli.exe against tolvarine-sim"
# lines FILE: a program's output without the carriage returns of a Windows console program's line ends.
lines() { tr -d '\r' <"$1"; }
# expect_line FILE LINE: the program's output has that line.
expect_line() {
  lines "$1" | grep -xF -- "$2" >/dev/null || fail "$(basename "$1") lacks the line \"$2\""
}

# The simulated box stands in for hardware, which no load on this machine delays: it runs ahead of the
# programs and of whatever else the machine runs (real-time scheduling, where this user may ask for it), so
# that its replies come within the programs' reply times however busy the machine is, this pass running at a
# lower priority (scripts/test.sh) included.
box_priority=()
if chrt --fifo 1 true 2>/dev/null; then
  box_priority=(chrt --fifo 1)
fi

# start_box NAME [tolvarine-sim options]: a simulated box reporting its frames in NAME.frames; sets box_pty.
# The box links COM5's name to its terminal itself, and takes the link with it when it vanishes or ends: a
# program that opens COM5 after that finds no port, never a terminal of this machine that has taken the
# vanished one's number since.
start_box() {
  local name=$1
  shift
  "${box_priority[@]}" "$sim" -v --link "$work/box" "$@" >"$work/$name.port" 2>"$work/$name.frames" &
  sim_pids+=("$!")
  box_pid=$!
  box_pty=
  for _ in $(seq 100); do
    box_pty=$(head -n 1 "$work/$name.port" 2>/dev/null || true)
    [ -n "$box_pty" ] && break
    sleep 0.1
  done
  [ -n "$box_pty" ] || { echo "tolvarine-sim printed no port"; exit 1; }
}

# stop_box: ends the box start_box started and waits for it, so that its link is gone before the next box
# makes its own.
stop_box() {
  kill "$box_pid" 2>/dev/null || true
  wait "$box_pid" 2>/dev/null || true
}

# cli NAME ARGS...: tolvarine-cli.exe in the work directory, output in NAME.out and NAME.err, exit code in
# cli_status. A command that hangs fails the pass instead of stalling it.
cli() {
  local name=$1
  shift
  cli_status=0
  (cd "$work" && timeout 300 wine "$cli_exe" "$@" >"$work/$name.out" 2>"$work/$name.err") || cli_status=$?
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_box box --firmware-version 703 --bt-address 06:04:0B:00:0A:B7
cli check check
[ "$cli_status" -eq 0 ] || fail "check exited with $cli_status"
expect_line "$work/check.out" " Found device on COM5"
expect_line "$work/check.out" " Device Firmware Version = 703"
cli check-json check --port COM5 --json
[ "$cli_status" -eq 0 ] || fail "check --json exited with $cli_status"
for fact in '"firmware_version": "703"' '"update_advised": true' '"exit_code": 0'; do
  lines "$work/check-json.out" | grep -qF -- "$fact" || fail "check --json lacks $fact"
done
expect_line "$work/check-json.err" " Device Firmware Version = 703"
cli ports ports --probe
[ "$cli_status" -eq 0 ] || fail "ports exited with $cli_status"
lines "$work/ports.out" | grep -qE '^COM5 .*box=yes$' || fail "ports did not find the box on COM5"
# doctor opens the box's port without a byte and closes it; its report, named outside the ANSI code page,
# names the system's version; an absent port has an exit code of its own.
cli doctor doctor --port COM5 --json --report "доктор.txt"
[ "$cli_status" -eq 0 ] || fail "doctor --port COM5 exited with $cli_status"
lines "$work/doctor.out" | grep -qF '"verdict": "port_usable"' || fail "doctor did not find COM5 usable"
lines "$work/доктор.txt" | grep -qE '^System: Windows [0-9]+\.[0-9]+ \(build [0-9]+\)' ||
  fail "doctor's report does not name the Windows version"
expect_line "$work/доктор.txt" "  opens: yes, for this user (closed again at once, nothing sent)"
cli doctor-absent doctor --port COM9
[ "$cli_status" -eq 5 ] || fail "doctor --port COM9 exited with $cli_status, not 5 (no port)"

started=$(now_ms)
cli update update --yes --port COM5
wine_update_ms=$(($(now_ms) - started))
[ "$cli_status" -eq 0 ] || fail "update exited with $cli_status"
for line in " Found device on COM5" "	 Device BT address : AB7" " Verify flash .........." " BT address (ab7). " \
  " Success "; do
  expect_line "$work/update.out" "$line"
done
grep -q "1000000 baud, to the boot loader" "$work/box.frames" || fail "no frame reached the boot loader at 1000000 baud"
cli check-after-update check --port COM5
expect_line "$work/check-after-update.out" " Device Firmware Version = 704"

cli settings settings --port COM5 --set callerid=0
[ "$cli_status" -eq 0 ] || fail "settings exited with $cli_status"
expect_line "$work/settings.out" " Set Caller ID to FALSE"
expect_line "$work/settings.out" " Set parameters successfully"
cli settings-read settings --port COM5
lines "$work/settings-read.out" | grep -E '^callerid +0 ' >/dev/null || fail "the box did not keep callerid=0"

cli trace trace --port COM5 --seconds 2
[ "$cli_status" -eq 0 ] || fail "trace exited with $cli_status"
trace_bytes=$(($(stat -c %s "$work/Tolvarine.trace") - 48))
expect_line "$work/trace.out" " Log $trace_bytes bytes of Trace"
[ "$trace_bytes" -gt 0 ] || fail "the trace captured nothing"
tail -n 1 "$work/box.frames" | grep -q "DebugOff" || fail "the closing \"/q\" frame did not reach the box"

# File names outside any one ANSI code page reach the commands whole and come back whole (the output is
# redirected, so as UTF-8); the trace's report names the file's full path.
backup="設定 Юрий.json"
cli unicode-save settings --port COM5 --save "$backup"
[ "$cli_status" -eq 0 ] || fail "settings --save \"$backup\" exited with $cli_status"
[ -s "$work/$backup" ] || fail "settings --save did not write $backup"
cli unicode-load settings --port COM5 --load "$backup"
[ "$cli_status" -eq 0 ] || fail "settings --load \"$backup\" exited with $cli_status"
expect_line "$work/unicode-load.out" " Set parameters successfully"
cli unicode-missing settings --port COM5 --load "無い.json"
lines "$work/unicode-missing.err" | grep -qF "無い.json cannot be read: there is no such file" || fail "settings --load did not name 無い.json"
cli unicode-trace trace --port COM5 --seconds 1 --output "трасса.trace" --json
[ "$cli_status" -eq 0 ] || fail "trace --output трасса.trace exited with $cli_status"
[ "$(stat -c %s "$work/трасса.trace" 2>/dev/null || echo 0)" -gt 48 ] || fail "trace --output трасса.trace captured nothing"
lines "$work/unicode-trace.err" | grep -qxF "tolvarine-cli trace: capturing into трасса.trace" ||
  fail "trace did not name трасса.trace"
full_trace_path=$(wine winepath -w "$work/трасса.trace" 2>/dev/null | tr -d '\r')
lines "$work/unicode-trace.out" | grep -qF "\"file\": \"${full_trace_path//\\/\\\\}\"" ||
  fail "trace --json does not name the full path $full_trace_path"
stop_box

# Every byte value, 0x00 to 0xFF, through a settings read (parameter id 17 is 0x11), a block read of the
# Bluetooth record (its unused rest runs through them all) and a trace.
start_box every --firmware-version 703 --bt-address 06:04:0B:00:11:13 --every-byte-value
cli every-settings settings --port COM5
[ "$cli_status" -eq 0 ] || fail "settings against the every-byte box exited with $cli_status"
cli every-trace trace --port COM5 --seconds 2
[ "$cli_status" -eq 0 ] || fail "trace against the every-byte box exited with $cli_status"
# After the banner, each byte is one more than the one before it, round from 0xFF to 0x00.
tail -c +49 "$work/Tolvarine.trace" | od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' | awk '
  NR > 1 && $1 != (previous + 1) % 256 { broken = 1 }
  { previous = $1 } END { exit (broken || NR < 256) }' ||
  fail "the trace lost or changed bytes of the box's every-byte output"
cli every-update update --yes --port COM5
[ "$cli_status" -eq 0 ] || fail "update against the every-byte box exited with $cli_status"
expect_line "$work/every-update.out" "	 Device BT address : 113"
expect_line "$work/every-update.out" " BT address (1113). "
stop_box

# A box that takes its bytes off the line only every 40 ms still gets the capture's last "/q", which the
# port's purge must not take back.
start_box slow --read-every 40
cli slow-trace trace --port COM5 --seconds 1
[ "$cli_status" -eq 0 ] || fail "trace against the slowly reading box exited with $cli_status"
# The box takes the program's last bytes off the line up to 40 ms after the program has ended: the frame it
# reports last is waited for, not read at once.
for _ in $(seq 100); do
  tail -n 1 "$work/slow.frames" | grep -q "DebugOff" && break
  sleep 0.1
done
tail -n 1 "$work/slow.frames" | grep -q "DebugOff" || fail "the slowly reading box did not get the closing \"/q\""
stop_box

# A full device path is taken as it is, not prefixed a second time.
start_box fullpath
ln -sfn "$box_pty" "$work/box12"
cli fullpath check --port '\\.\COM12'
[ "$cli_status" -eq 0 ] || fail "check --port \\\\.\\COM12 exited with $cli_status"
expect_line "$work/fullpath.out" " Device Firmware Version = 704"
rm -f "$work/box12"
stop_box

# The same update on Linux, for the wall times.
"${box_priority[@]}" "$sim" --firmware-version 703 >"$work/linux-box.port" 2>/dev/null &
sim_pids+=("$!")
for _ in $(seq 100); do
  linux_pty=$(head -n 1 "$work/linux-box.port" 2>/dev/null || true)
  [ -n "$linux_pty" ] && break
  sleep 0.1
done
started=$(now_ms)
(cd "$work" && "$linux_cli" update --yes --port "$linux_pty" >"$work/linux-update.out" 2>&1) ||
  fail "the Linux update failed"
linux_update_ms=$(($(now_ms) - started))
echo "-- a full update took ${wine_update_ms} ms under wine and ${linux_update_ms} ms on Linux"

# A box that vanishes mid-exchange ends the command with the same lines as on Linux, after the search.
start_box vanish --vanish-after-frames 2
cli vanish check
vanish_status=$cli_status
"${box_priority[@]}" "$sim" --vanish-after-frames 2 --link "$work/linux-box" >"$work/linux-vanish.port" \
  2>/dev/null &
sim_pids+=("$!")
for _ in $(seq 100); do
  [ -s "$work/linux-vanish.port" ] && break
  sleep 0.1
done
linux_vanish_status=0
"$linux_cli" check --port "$work/linux-box" >"$work/linux-vanish.out" 2>&1 || linux_vanish_status=$?
[ "$vanish_status" -eq "$linux_vanish_status" ] ||
  fail "a vanished box: exit $vanish_status under wine, $linux_vanish_status on Linux"
after_search() { lines "$1" | sed -n '/^ Found device on /,$p' | tail -n +2; }
diff <(after_search "$work/vanish.out") <(after_search "$work/linux-vanish.out") >/dev/null ||
  fail "a vanished box: other lines under wine than on Linux"
expect_line "$work/vanish.out" " Can't get device firmware version number !!!"

# Pulled out in the middle of an update: the command ends, with a failure, and the box's address is kept.
# pull_out NAME [tolvarine-sim options]: an update whose box vanishes once it writes the flash.
pull_out() {
  local name=$1
  shift
  start_box "$name" --firmware-version 703 "$@"
  (cd "$work" && exec timeout 300 wine "$cli_exe" update --yes --port COM5 >"$work/$name.out" 2>"$work/$name.err") &
  local update_pid=$!
  for _ in $(seq 600); do
    grep -q "Write flash" "$work/$name.out" 2>/dev/null && break
    sleep 0.1
  done
  kill -USR1 "$box_pid"
  local status=0
  wait "$update_pid" || status=$?
  wait "$box_pid" || true
  [ "$status" -eq 1 ] || fail "an update whose box vanished exited with $status"
  if lines "$work/$name.out" | grep -xF " Success " >/dev/null; then
    fail "an update whose box vanished reported success"
  fi
}
kept_file="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Tolvarine/bt-address"
pull_out pulled
first_kept=$(cat "$kept_file" 2>/dev/null || true)
[ -n "$first_kept" ] || fail "the cut update kept no address"
# Wine tells nothing of a port's device, so nothing tells two boxes apart: each cut box's address is kept
# beside the other's, and a third box's good update, from its own record, forgets neither.
pull_out pulled-other --bt-address 06:04:0B:00:0C:D1
second_kept=$(grep -vxF "$first_kept" "$kept_file" 2>/dev/null || true)
if [ "$(grep -c . "$kept_file" 2>/dev/null)" != 2 ] || grep -q 'serial=' "$kept_file" ||
  ! grep -qxF "$first_kept" "$kept_file" || [ -z "$second_kept" ]; then
  fail "two cut boxes that nothing tells apart left $(tr '\n' ' ' <"$kept_file" 2>/dev/null)"
fi
start_box third --firmware-version 703 --bt-address 06:04:0B:00:0E:77
cli third-update update --yes --port COM5 --json
[ "$cli_status" -eq 0 ] || fail "the third box's update exited with $cli_status"
lines "$work/third-update.out" | grep -qF '"bt_address_from": "box"' || fail "the third box's address was not its own"
[ "$(cat "$kept_file" 2>/dev/null)" = "$(printf '%s\n%s' "$first_kept" "$second_kept")" ] ||
  fail "a third box's good update changed the kept addresses: $(tr '\n' ' ' <"$kept_file" 2>/dev/null)"
kill "$box_pid"

echo "-- tolvarine.exe against tolvarine-sim"
timeout 60 wine "$gui_exe" --help >"$work/gui-help.out" 2>&1 || fail "tolvarine.exe --help exited with $?"
lines "$work/gui-help.out" | grep -q -- "--port PATH" || fail "tolvarine.exe --help does not name --port"
# The main window opens with its title, and Check Device, pointed at COM5 with --port, tries that port first,
# finds the box there and shows the other commands; main_window_check clicks and reads the window from
# outside, then closes it.
start_box gui --firmware-version 703
(cd "$work" && exec timeout 300 wine "$gui_exe" --port COM5 >"$work/gui.out" 2>"$work/gui.err") &
gui_pid=$!
timeout 300 wine "$win_build/tests/gui/main_window_check.exe" >"$work/gui-check.out" 2>"$work/gui-check.err" ||
  fail "main_window_check exited with $?"
gui_status=0
wait "$gui_pid" || gui_status=$?
[ "$gui_status" -eq 0 ] || fail "tolvarine.exe exited with $gui_status"
for line in "main window: Tolvarine Utility Version: 7.04" "line:  Found device on COM5" \
  "line:  Device Firmware Version = 703" "button 1002: shown" "button 1014: shown" "button 1005: shown"; do
  expect_line "$work/gui-check.out" "$line"
done
[ "$(lines "$work/gui-check.out" | grep -m 1 '^line:       Check ')" = "line:       Check COM5" ] ||
  fail "tolvarine.exe --port COM5 did not try COM5 first"
stop_box

echo "-- tolvarine.exe while its user holds the title bar"
# A press on the caption puts the window in wine's modal move loop, as Windows does; the update's command
# thread goes on meanwhile. The press comes as soon as the update has started, before the sync burst that
# enters the boot loader (a box that wants the burst: --handshake short), and is held until the whole burst
# has reached the box, the window dragged by 40 pixels on the way. It needs a display with wine drawing its
# own frames, so this step alone runs under Xvfb.
bash scripts/install-packages.sh xvfb xauth xdotool >/dev/null
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=":$(cat "$work/display")"
wineserver -k || true
wineserver -w
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
# The server these started still runs its desktop on the null driver: the programs below start a fresh one.
wineserver -k || true
wineserver -w
syncs_heard() { grep -c ': BootHandshake ' "$work/hold.frames" || true; }
start_box hold --firmware-version 703 --handshake short
(cd "$work" && DISPLAY=$display exec timeout 300 wine "$gui_exe" >"$work/hold-gui.out" 2>"$work/hold-gui.err") &
gui_pid=$!
(DISPLAY=$display exec timeout 300 wine "$win_build/tests/gui/update_hold_check.exe" >"$work/hold-check.out" \
  2>"$work/hold-check.err") &
check_pid=$!
# The pointer waits on the title bar, so that the press is one step once the update has started.
window=
for _ in $(seq 600); do
  window=$(DISPLAY=$display xdotool search --name '^Tolvarine Utility Version' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window on the display"; exit 1; }
eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
x_before=$X
DISPLAY=$display xdotool mousemove $((X + WIDTH / 2)) $((Y + 10))
for _ in $(seq 3000); do
  lines "$work/hold-check.out" 2>/dev/null | grep -qx "update started" && break
  kill -0 "$check_pid" 2>/dev/null || break
  sleep 0.02
done
syncs_before=$(syncs_heard)
DISPLAY=$display xdotool mousedown 1
# The handshake that asks for the burst and the burst's 101 frames, while the title bar is held; a command
# thread that waited on the held window would send none of them.
burst_held=0
for _ in $(seq 1200); do
  if [ "$(syncs_heard)" -ge 102 ]; then
    burst_held=1
    break
  fi
  kill -0 "$check_pid" 2>/dev/null || break
  sleep 0.05
done
syncs_held=$(syncs_heard)
DISPLAY=$display xdotool mousemove_relative 40 0
DISPLAY=$display xdotool mouseup 1
# The move loop ends with the release and places the window where the drag left it.
for _ in $(seq 300); do
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window" 2>/dev/null || echo X="$x_before")"
  [ "$X" -ne "$x_before" ] && break
  kill -0 "$gui_pid" 2>/dev/null || break
  sleep 0.1
done
check_status=0
wait "$check_pid" || check_status=$?
gui_status=0
wait "$gui_pid" || gui_status=$?
[ "$check_status" -eq 0 ] || fail "update_hold_check exited with $check_status: $(lines "$work/hold-check.out" | tail -n 1)"
[ "$gui_status" -eq 0 ] || fail "tolvarine.exe exited with $gui_status"
[ "$X" -eq $((x_before + 40)) ] || fail "the held title bar did not move the window (x $x_before, then $X)"
[ "$burst_held" -eq 1 ] || fail "the sync burst did not reach the box while the title bar was held ($syncs_held frames)"
[ $((syncs_held - syncs_before)) -ge 50 ] ||
  fail "only $((syncs_held - syncs_before)) sync frames came while the title bar was held"
expect_line "$work/hold-check.out" "line:  Success "
lines "$work/hold-check.out" | grep -F "line:  Keep trying" >/dev/null && fail "the held update took more than one pass"
# The burst is the 101 frames after the handshake that asked for it; the box notes each frame's time.
largest_gap=$(grep ': BootHandshake ' "$work/hold.frames" | sed -n '2,102s/.* at \([0-9.]*\) ms.*/\1/p' |
  awk 'NR > 1 && $1 - last > gap { gap = $1 - last } { last = $1 } END { printf "%d", gap }')
# How evenly the burst went is a matter of the machine's load, told here and not judged: a burst that waited
# on the held window would not have ended while it was held.
echo "largest gap in the sync burst while the title bar was held: $largest_gap ms (frames 5 ms apart)"
stop_box
kill "$xvfb_pid"
xvfb_pid=
wineserver -k || true
wineserver -w
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1

echo "-- the installer, silently, and its uninstaller"
setup=$(echo "$win_build"/tolvarine-*-setup.exe)
version=${setup##*/tolvarine-}
version=${version%-setup.exe}
installed="$WINEPREFIX/drive_c/Program Files/Tolvarine Utility"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvarine Utility.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvarine Utility'
wine "$setup" /S >"$work/setup.out" 2>&1 || fail "the installer exited with $?"
for file in tolvarine.exe tolvarine-cli.exe uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the installer did not install $file"
done
[ -f "$shortcut" ] || fail "the installer made no Start-menu shortcut"
wine reg query "$uninstall_key" /v DisplayVersion >"$work/uninstall-key.out" 2>&1 || true
grep -qF "$version" "$work/uninstall-key.out" || fail "the installed programs' list lacks version $version"
(cd "$work" && wine "$installed/tolvarine-cli.exe" --version >"$work/installed-version.out" 2>&1) ||
  fail "the installed tolvarine-cli.exe --version exited with $?"
grep -qF "$version" "$work/installed-version.out" || fail "the installed tolvarine-cli.exe is not version $version"
wine reg query "$uninstall_key" /v Publisher >"$work/uninstall-publisher.out" 2>&1 || true
grep -qF "Tolvarine" "$work/uninstall-publisher.out" || fail "the installed programs' list names no publisher"

# The installed program as an ordinary user starts it from the Start menu: in the install folder, which such a
# user cannot write to. Root with every capability dropped is held by the folder's permissions as such a user
# is; the trace then goes to the user's Documents folder, and the log says where.
echo "-- the installed tolvarine.exe in its read-only folder, without root's rights"
no_rights=(setpriv --inh-caps=-all --ambient-caps=-all --bounding-set=-all)
chmod -R a-w "$installed"
wineserver -k || true
wineserver -w
"${no_rights[@]}" wineserver -p
start_box installed
(cd "$installed" && exec timeout 300 "${no_rights[@]}" wine "$installed/tolvarine.exe" >"$work/installed-gui.out" \
  2>"$work/installed-gui.err") &
installed_gui_pid=$!
timeout 300 "${no_rights[@]}" wine "$win_build/tests/gui/main_window_check.exe" --trace >"$work/installed-check.out" \
  2>"$work/installed-check.err" || fail "main_window_check --trace exited with $?"
wait "$installed_gui_pid" || fail "the installed tolvarine.exe exited with $?"
stop_box
[ ! -e "$installed/Tolvarine.trace" ] || fail "a trace file appeared in the read-only install folder"
trace_line=$(lines "$work/installed-check.out" | sed -n 's/^line:  Trace file: //p')
if [ -z "$trace_line" ]; then
  fail "the log did not say where the trace file went"
else
  trace_file=$(wine winepath -u "$trace_line" 2>/dev/null | tr -d '\r')
  logged_bytes=$(lines "$work/installed-check.out" | sed -n 's/^line:  Log \([0-9]*\) bytes of Trace$/\1/p')
  case "$trace_line" in "$documents"\\*) ;; *) fail "the trace went to $trace_line, not $documents" ;; esac
  if [ -f "$trace_file" ]; then
    [ "$(($(stat -c %s "$trace_file") - 48))" = "$logged_bytes" ] ||
      fail "the trace file holds other than the $logged_bytes bytes the log names"
    [ "${logged_bytes:-0}" -gt 0 ] || fail "the installed program's trace captured nothing"
  else
    fail "no trace file at $trace_line, where the log says it is"
  fi
fi
wineserver -k || true
wineserver -w
chmod -R u+w "$installed"
wineserver -p
# Under wine a refused open of a comm port is the Linux device's permission, since wine lets two programs
# open one port: it is told as such, never as another program's. A search that finds the box elsewhere
# tells nothing of that port at all.
echo "-- a port this Linux user may not open, under wine, without root's rights"
wine reg add 'HKLM\Software\Wine\Ports' /v COM7 /t REG_SZ /d "$work/noperm" /f >/dev/null 2>&1
wineserver -k || true
wineserver -w
"${no_rights[@]}" wineserver -p
start_box reachable
"$sim" >"$work/noperm.port" 2>/dev/null &
sim_pids+=("$!")
noperm_pid=$!
noperm_pty=
for _ in $(seq 100); do
  noperm_pty=$(head -n 1 "$work/noperm.port" 2>/dev/null || true)
  [ -n "$noperm_pty" ] && break
  sleep 0.1
done
chown 65534:65534 "$noperm_pty"
chmod 0600 "$noperm_pty"
ln -sfn "$noperm_pty" "$work/noperm"
noperm_status=0
(cd "$work" && timeout 300 "${no_rights[@]}" wine "$cli_exe" check --port COM7 >"$work/noperm.out" \
  2>"$work/noperm.err") || noperm_status=$?
[ "$noperm_status" -eq 1 ] || fail "check --port on a port the user may not open exited with $noperm_status"
grep -q "No permission to open COM7" "$work/noperm.err" || fail "the refused port was not told as a permission"
! grep -q "Another program" "$work/noperm.err" || fail "a port the user may not open was told as another program's"
noperm_status=0
(cd "$work" && timeout 300 "${no_rights[@]}" wine "$cli_exe" check >"$work/noperm-search.out" \
  2>"$work/noperm-search.err") || noperm_status=$?
[ "$noperm_status" -eq 0 ] || fail "the search beside a port the user may not open exited with $noperm_status"
expect_line "$work/noperm-search.out" " Found device on COM5"
! grep -q "^tolvarine-cli: " "$work/noperm-search.err" || fail "a search that found the box told of other ports"
kill "$box_pid" "$noperm_pid"
wine reg delete 'HKLM\Software\Wine\Ports' /v COM7 /f >/dev/null 2>&1
wineserver -k || true
wineserver -w
wineserver -p
local_app_data="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Tolvarine"
kept_before=$(cat "$local_app_data/bt-address" 2>/dev/null || true)
# The uninstaller copies itself away and runs from there, so the files go a moment after it returns.
wine "$installed/uninstall.exe" /S >"$work/uninstall.out" 2>&1 || fail "the uninstaller exited with $?"
for _ in $(seq 300); do
  [ -e "$installed" ] || break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
wine reg query "$uninstall_key" >"$work/uninstall-key-after.out" 2>&1 && fail "the uninstaller left its registry key"
# The state folder goes when nothing of the user's is left in it (the lock file beside the kept address is
# the program's own); the address kept from the update cut above is the user's and stays.
if [ -n "$kept_before" ]; then
  [ "$(cat "$local_app_data/bt-address" 2>/dev/null)" = "$kept_before" ] || fail "the uninstaller removed the user's state"
else
  [ ! -e "$local_app_data" ] || fail "the uninstaller left the state folder $local_app_data: $(ls -A "$local_app_data")"
fi

echo "-- the installer for the current user alone, without root's rights"
# Into the user's own programs folder, with the uninstall entry under HKCU; wine shows no other user's
# view of it (docs/windows.md).
user_programs="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Tolvarine Utility"
user_menu="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvarine Utility'
wineserver -k || true
wineserver -w
"${no_rights[@]}" wineserver -p
"${no_rights[@]}" wine "$setup" /S /CurrentUser >"$work/user-setup.out" 2>&1 || fail "the install for the current user exited with $?"
for file in tolvarine.exe tolvarine-cli.exe uninstall.exe; do
  [ -f "$user_programs/$file" ] || fail "the install for the current user did not install $file"
done
[ ! -e "$installed" ] || fail "the install for the current user went under Program Files"
for link in "Tolvarine Utility.lnk" "Tolvarine Utility command line.lnk"; do
  [ -f "$user_menu/$link" ] || fail "the install for the current user made no Start-menu shortcut $link"
done
"${no_rights[@]}" wine reg query "$user_key" /v UninstallString >"$work/user-key.out" 2>&1 || true
grep -qF '/CurrentUser' "$work/user-key.out" || fail "the current user's installed programs' list lacks the install"
wine reg query "$uninstall_key" >"$work/user-machine-key.out" 2>&1 && fail "the install for the current user wrote under HKLM"
# The Start menu's shortcut starts the program in the user's Documents folder, not in the install folder the
# user may write to: the trace lands there, and the log names its full path.
wineserver -k || true
wineserver -w
"${no_rights[@]}" wineserver -p
start_box user-installed
(cd "$work" && exec timeout 300 "${no_rights[@]}" wine start /wait /unix "$user_menu/Tolvarine Utility.lnk" \
  >"$work/user-gui.out" 2>"$work/user-gui.err") &
user_gui_pid=$!
timeout 300 "${no_rights[@]}" wine "$win_build/tests/gui/main_window_check.exe" --trace >"$work/user-check.out" \
  2>"$work/user-check.err" || fail "main_window_check --trace on the Start menu's program exited with $?"
wait "$user_gui_pid" || fail "the Start menu's tolvarine.exe exited with $?"
kill "$box_pid"
[ ! -e "$user_programs/Tolvarine.trace" ] || fail "the Start menu's program wrote its trace into its install folder"
user_trace_line=$(lines "$work/user-check.out" | sed -n 's/^line:  Trace file: //p')
[ "$user_trace_line" = "$documents\Tolvarine.trace" ] ||
  fail "the Start menu's program put its trace at ${user_trace_line:-a place the log does not name}, not in $documents"
# The command prompt's shortcut runs cmd /K with a command that finds tolvarine-cli; here it runs to its end.
prompt_command=$(strings -el "$user_menu/Tolvarine Utility command line.lnk" | sed -n 's|^.*/K ||p' | head -n 1)
(cd "$work" && "${no_rights[@]}" wine cmd /c "$prompt_command" >"$work/user-prompt.out" 2>&1) || true
lines "$work/user-prompt.out" | grep -qF "tolvarine-cli: the commands of the Tolvarine Utility" ||
  fail "the command prompt's shortcut does not run tolvarine-cli: $prompt_command"
# What a program started in its install folder leaves there goes with it; a file of the user's stays, and the
# folder with it.
: >"$user_programs/Tolvarine.trace"
user_file="Юрий notes.txt"
echo "the user's own" >"$user_programs/$user_file"
"${no_rights[@]}" wine "$user_programs/uninstall.exe" /CurrentUser /S >"$work/user-uninstall.out" 2>&1 ||
  fail "the current user's uninstaller exited with $?"
# The uninstaller runs from a copy of itself, and its files go a moment after it returns.
for _ in $(seq 300); do
  [ "$(ls -A "$user_programs" 2>/dev/null)" = "$user_file" ] && break
  sleep 0.1
done
[ "$(ls -A "$user_programs" 2>/dev/null)" = "$user_file" ] ||
  fail "the current user's uninstaller left other than $user_file: $(ls -A "$user_programs" 2>/dev/null | tr '\n' ' ')"
rm -f "$user_programs/$user_file"
[ ! -e "$user_menu/Tolvarine Utility command line.lnk" ] || fail "the current user's uninstaller left a shortcut"
"${no_rights[@]}" wine reg query "$user_key" >"$work/user-key-after.out" 2>&1 &&
  fail "the current user's uninstaller left its registry key"

if ((failures)); then
  echo "The Windows programs: $failures check(s) failed; the outputs:"
  tail -n +1 "$work"/*.out
  exit 1
fi
echo "tolvarine-cli.exe, tolvarine.exe and the installer: every end-to-end check passed"
