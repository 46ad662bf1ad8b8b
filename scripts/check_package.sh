#!/usr/bin/env bash
# check_package.sh DEB: checks a Debian package of the project: what it holds, the dependencies computed from
# its programs, that the programs, man pages and completion work from an extracted copy, what lintian,
# appstreamcli and desktop-file-validate say of it, and that the programs are built hardened.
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
  usr/share/man/man1/tolvarine-demo.1.gz usr/share/bash-completion/completions/tolvarine-cli \
  usr/share/doc/tolvarine/copyright usr/share/doc/tolvarine/changelog.gz \
  usr/share/metainfo/org.tolvarine.Utility.metainfo.xml; do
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
for page in tolvarine tolvarine-demo tolvarine-cli tolvarine-sim; do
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

shellcheck --severity=warning "$root/usr/share/bash-completion/completions/tolvarine-cli" ||
  fail "shellcheck finds fault with the completion"

# What Debian's, the software centres' and the desktops' own checkers say. lintian's overrides (shipped in the
# package) silence only the spelling notes on the box's own log texts, which are kept as the box's owners know
# them.
lintian --fail-on error,warning --display-level '>=warning' "$deb" || fail "lintian reports errors or warnings"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.tolvarine.Utility.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net \
    "$root/usr/share/metainfo/org.tolvarine.Utility.metainfo.xml" 2>&1 | tr '\n' ' ')"
desktop-file-validate "$root/usr/share/applications/tolvarine.desktop" || fail "desktop-file-validate failed"

# Hardening, as Debian builds its packages: a stack protector and fortified functions in every program, full
# RELRO with immediate binding, position independence, and x86 control-flow protection where the
# architecture has it.
for program in tolvarine tolvarine-demo tolvarine-cli tolvarine-sim; do
  binary=$root/usr/bin/$program
  dynamic=$(readelf -d "$binary")
  symbols=$(nm -D "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -E ' U __[a-z0-9_]+_chk\b' <<<"$symbols" | grep -qv __stack_chk_fail ||
    fail "$program calls no fortified functions"
  grep -q 'BIND_NOW\|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "$program does not bind immediately"
  grep -q 'FLAGS_1.*\bPIE\b' <<<"$dynamic" || fail "$program is no position-independent executable"
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no RELRO segment"
  # Debian 12's C start files carry no IBT note, so no linked program is marked for it; the program's own
  # code is: every function starts with endbr64 (without the option only the start files have a couple).
  if [ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ]; then
    landing_pads=$(objdump -d --no-show-raw-insn "$binary" | grep -c endbr64 || true)
    ((landing_pads > 100)) || fail "$program has no control-flow protection ($landing_pads endbr64)"
  fi
done

if ((failures)); then
  exit 1
fi
echo "package check: $(basename "$deb") holds the programs, desktop entry, metainfo, icons, man pages," \
  "completion, copyright and changelog; lintian, appstreamcli and desktop-file-validate pass; hardened;" \
  "Depends: $depends"
