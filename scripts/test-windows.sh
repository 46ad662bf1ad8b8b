#!/usr/bin/env bash
# test-windows.sh WINDOWS_BUILD LINUX_BUILD: the Windows pass. Runs the cross-built test programs under wine,
# then tolvarine-cli.exe and tolvarine.exe end to end against the Linux build's tolvarine-sim, whose
# pseudo-terminal the wine prefix lists as COM5, and the installer's round trip. Everything happens in a
# throwaway wine prefix, without a display: wine's null graphics driver runs the windows.
set -euo pipefail
cd "$(dirname "$0")/.."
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
sim_pids=()
cleanup() {
  for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT

# The prefix lists COM5 once its server restarts; COM5 names a link that each simulated box retargets to its
# own pseudo-terminal. Wine's helper processes outlive a program while the server persists: they must not
# hold the script's pipes, so every wine program here writes to files.
wine wineboot -i >/dev/null 2>&1
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$work/box" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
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

# start_box NAME [tolvarine-sim options]: a simulated box reporting its frames in NAME.frames; sets box_pty.
start_box() {
  local name=$1
  shift
  "$sim" -v "$@" >"$work/$name.port" 2>"$work/$name.frames" &
  sim_pids+=("$!")
  box_pid=$!
  box_pty=
  for _ in $(seq 100); do
    box_pty=$(head -n 1 "$work/$name.port" 2>/dev/null || true)
    [ -n "$box_pty" ] && break
    sleep 0.1
  done
  [ -n "$box_pty" ] || { echo "tolvarine-sim printed no port"; exit 1; }
  ln -sfn "$box_pty" "$work/box"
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
kill "$box_pid"

# The same update on Linux, for the wall times.
"$sim" --firmware-version 703 >"$work/linux-box.port" 2>/dev/null &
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
"$sim" --vanish-after-frames 2 >"$work/linux-vanish.port" 2>/dev/null &
sim_pids+=("$!")
for _ in $(seq 100); do
  linux_pty=$(head -n 1 "$work/linux-vanish.port" 2>/dev/null || true)
  [ -n "$linux_pty" ] && break
  sleep 0.1
done
linux_vanish_status=0
"$linux_cli" check --port "$linux_pty" >"$work/linux-vanish.out" 2>&1 || linux_vanish_status=$?
[ "$vanish_status" -eq "$linux_vanish_status" ] ||
  fail "a vanished box: exit $vanish_status under wine, $linux_vanish_status on Linux"
after_search() { lines "$1" | sed -n '/^ Found device on /,$p' | tail -n +2; }
diff <(after_search "$work/vanish.out") <(after_search "$work/linux-vanish.out") >/dev/null ||
  fail "a vanished box: other lines under wine than on Linux"
expect_line "$work/vanish.out" " Can't get device firmware version number !!!"

# Pulled out in the middle of an update: the command ends, with a failure.
start_box pulled --firmware-version 703
(cd "$work" && exec timeout 300 wine "$cli_exe" update --yes --port COM5 >"$work/pulled.out" 2>"$work/pulled.err") &
update_pid=$!
for _ in $(seq 600); do
  grep -q "Write flash" "$work/pulled.out" 2>/dev/null && break
  sleep 0.1
done
kill -USR1 "$box_pid"
pulled_status=0
wait "$update_pid" || pulled_status=$?
[ "$pulled_status" -eq 1 ] || fail "an update whose box vanished exited with $pulled_status"
lines "$work/pulled.out" | grep -xF " Success " >/dev/null && fail "an update whose box vanished reported success"

echo "-- tolvarine.exe against tolvarine-sim"
# The main window opens with its title, and Check Device finds the box on COM5 and shows the other commands;
# main_window_check clicks and reads the window from outside, then closes it.
start_box gui --firmware-version 703
(cd "$work" && exec timeout 300 wine "$gui_exe" >"$work/gui.out" 2>"$work/gui.err") &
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
kill "$box_pid"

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
# The uninstaller copies itself away and runs from there, so the files go a moment after it returns.
wine "$installed/uninstall.exe" /S >"$work/uninstall.out" 2>&1 || fail "the uninstaller exited with $?"
for _ in $(seq 300); do
  [ -e "$installed" ] || break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
wine reg query "$uninstall_key" >"$work/uninstall-key-after.out" 2>&1 && fail "the uninstaller left its registry key"

if ((failures)); then
  echo "The Windows programs: $failures check(s) failed; the outputs:"
  tail -n +1 "$work"/*.out
  exit 1
fi
echo "tolvarine-cli.exe, tolvarine.exe and the installer: every end-to-end check passed"
