#!/usr/bin/env bash
# check_package.sh DEB: checks a Debian package of the project: what it holds, the dependencies computed from
# its programs, and that the programs, man pages and completion work from an extracted copy.
set -euo pipefail
deb=$1
failures=0
fail() {
  echo "package check: $*" >&2
  failures=$((failures + 1))
}

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in usr/bin/tolvarine usr/bin/tolvarine-demo usr/bin/tolvarine-cli usr/bin/tolvarine-sim \
  usr/share/applications/tolvarine.desktop usr/share/icons/hicolor/scalable/apps/tolvarine.svg \
  usr/share/icons/hicolor/48x48/apps/tolvarine.png \
  usr/share/man/man1/tolvarine.1.gz usr/share/man/man1/tolvarine-cli.1.gz usr/share/man/man1/tolvarine-sim.1.gz \
  usr/share/bash-completion/completions/tolvarine-cli; do
  grep -qx "\./$path" <<<"$contents" || fail "$path is missing"
done

info=$(dpkg-deb -I "$deb")
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
# dpkg-shlibdeps names the C library and Qt's widgets library the programs link.
for library in libc6 libstdc++6 libqt6widgets6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: '$depends'"
done
for field in Maintainer Section Description; do
  grep -q "^ $field: ." <<<"$info" || fail "no $field field"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/tolvarine-cli" --version)" = "Tolvarine Utility Application $version" ] ||
  fail "tolvarine-cli --version does not print the package's version $version"
"$root/usr/bin/tolvarine-sim" --help >/dev/null || fail "tolvarine-sim --help failed"
for page in tolvarine tolvarine-cli tolvarine-sim; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -qi "^\.TH \"\?$page\"\? \"\?1" ||
    fail "$page.1.gz is no man page of section 1"
done
zcat "$root/usr/share/man/man1/tolvarine-cli.1.gz" | grep -q 'tolvarine-cli settings' ||
  fail "tolvarine-cli.1 lacks the settings subcommand"

# The completion offers the settings' field names after --set.
completed=$(bash -c '
  source /usr/share/bash-completion/bash_completion
  source "$1"
  COMP_WORDS=(tolvarine-cli settings --set call) COMP_CWORD=3 COMP_LINE="tolvarine-cli settings --set call"
  COMP_POINT=${#COMP_LINE}
  _tolvarine_cli 2>/dev/null
  echo "${COMPREPLY[*]}"' _ "$root/usr/share/bash-completion/completions/tolvarine-cli")
[[ " $completed " == *" callerid= "* ]] || fail "completion of --set call offers '$completed'"

if ((failures)); then
  exit 1
fi
echo "package check: $(basename "$deb") holds the programs, desktop entry, icons, man pages and completion;" \
  "Depends: $depends"
