# shellcheck shell=bash
# Sourced by the scripts that install, build and test: what a bare environment (`env -i`, a stock container,
# cron) lacks and their steps need, set only where it is missing.
# - A UTF-8 locale: wine maps file names outside ASCII to Unix names only under one, and Python and the tools
#   read and write text by it. C.UTF-8 is on every Debian system.
# - The system folders on PATH: dpkg, run by apt-get, needs ldconfig and start-stop-daemon from them.
# - HOME: the wine prefix's user folders, npm's cache and Chromium's profile lead there.

if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LC_ALL=C.UTF-8
fi

for system_folder in /usr/local/sbin /usr/sbin /sbin; do
  case ":$PATH:" in
    *":$system_folder:"*) ;;
    *) PATH=$PATH:$system_folder ;;
  esac
done
export PATH
unset system_folder

if [ -z "${HOME:-}" ]; then
  HOME=$(getent passwd "$(id -u)" | cut -d: -f6)
  export HOME=${HOME:-/root}
fi
