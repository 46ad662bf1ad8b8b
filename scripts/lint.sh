#!/usr/bin/env bash
# lint.sh [--tidy [BUILD_DIR] | --tidy-changed [BASE [BUILD_DIR]]]
#
# Checks that every C++ source is formatted as .clang-format says, that the shell scripts (scripts/,
# .ci/run, the bash completion) pass shellcheck at its warning level, and that the web page's scripts and
# their tests pass eslint (web/tests/eslint.config.js, its npm packages installed by
# scripts/web-tests-deps.sh where they are missing or stale). With --tidy it also runs clang-tidy
# (.clang-tidy) over all of the program's own sources; with --tidy-changed, over the sources a change touched
# since BASE (an empty BASE takes the default below). Both use the compile commands of BUILD_DIR (default:
# build, configured first when it has none, with the plain preset). Exits non-zero on the first problem it
# reports.
#
# The format, shell and script checks take seconds and run in CI. clang-tidy over every source takes about
# eight minutes of processor time (sixteen on a busy two-core machine), so CI runs it on the change only:
# --tidy-changed lints each changed .cpp file, and for each changed header the source beside it or else one
# source that includes it (clang-tidy reports a header's problems from any source that includes it).
# BASE defaults to where the branch left its upstream (the merge-base with @{upstream}, origin/HEAD,
# origin/main or main, the first that exists and is not HEAD itself), or else the previous commit, so a
# fresh clone of main lints its last commit, a merge its whole branch. Without a base (a shallow clone of
# one commit) or with nothing of ours changed it says so and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=none
case "${1:-}" in
  --tidy)
    tidy=all
    shift
    ;;
  --tidy-changed)
    tidy=changed
    shift
    base_arg=${1:-}
    shift || true
    ;;
esac
build_dir=${1:-build}

echo "== clang-format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== shellcheck"
mapfile -t shell_scripts < <(git ls-files 'scripts/*.sh' .ci/run 'packaging/completion/*.bash.in')
shellcheck --severity=warning "${shell_scripts[@]}"

# After the checks that need nothing installed, so that those answer at once on a fresh machine.
echo "== eslint"
bash scripts/web-tests-deps.sh
(cd web && tests/node_modules/.bin/eslint --config tests/eslint.config.js --max-warnings 0 page tests)

if [ "$tidy" = none ]; then
  exit 0
fi

# The program's own sources. Generated sources (the firmware image's data, Qt's moc output) are not ours to
# lint; the tests and benchmarks are left out to keep the pass shorter.
source_roots=('src/*' 'sim/*' 'cli/*' 'gui/*' 'tools/*')

# The base revision of --tidy-changed: the argument, or where this branch left its upstream, or the previous
# commit. Prints nothing when there is none.
find_base() {
  if [ -n "${base_arg:-}" ]; then
    git rev-parse --verify --quiet "$base_arg^{commit}"
    return
  fi
  local head upstream fork
  head=$(git rev-parse HEAD)
  for upstream in '@{upstream}' origin/HEAD origin/main main; do
    if fork=$(git merge-base HEAD "$upstream" 2>/dev/null) && [ "$fork" != "$head" ]; then
      echo "$fork"
      return
    fi
  done
  git rev-parse --verify --quiet 'HEAD~1^{commit}' || true
}

# What this build compiles each of our sources as: itself, or the unity file that includes it with others
# (tolvarine-cli's parser and JSON users). The other systems' sources (Windows, the web page) have none here.
declare -A compiled=()
read_compile_commands() {
  local file member
  while read -r file; do
    case "$file" in
      "$build_dir"/*/Unity/*)
        # The unity file's own path is its compile command's; its members are included by absolute path.
        while read -r member; do
          compiled[${member#"$PWD"/}]=$file
        done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file" 2>/dev/null)
        ;;
      *) compiled[$file]=$file ;;
    esac
  done < <(grep -o '"file": "[^"]*"' "$build_dir/compile_commands.json" |
    sed -e 's/^"file": "//' -e 's/"$//' -e "s#^$PWD/##")
}
is_compiled() {
  [ -n "${compiled[$1]:-}" ]
}

# A compiled source that includes the header $1, directly or through other headers; nothing when none does.
# Sources name the headers of src/ from inside it ("link/serial_link.h"), the others from the top.
includer_of() {
  local -a queue=("$1")
  local -A seen=(["$1"]=1)
  local header file
  while [ "${#queue[@]}" -gt 0 ]; do
    header=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r file; do
      case "$file" in
        *.cpp)
          if is_compiled "$file"; then
            echo "${compiled[$file]}"
            return
          fi
          ;;
        *.h)
          if [ -z "${seen[$file]:-}" ]; then
            seen[$file]=1
            queue+=("$file")
          fi
          ;;
      esac
    done < <(git grep -l -F "#include \"${header#src/}\"" -- "${source_roots[@]}" || true)
  done
}

# The sources to lint for the files changed since $1 (committed or not, new ones included): each changed
# source, and for each changed header the source beside it, or else one source that includes it.
changed_units() {
  local base=$1 file
  {
    git diff --name-only --diff-filter=d "$base" -- "${source_roots[@]}"
    git ls-files --others --exclude-standard -- "${source_roots[@]}"
  } | sort -u | while read -r file; do
    case "$file" in
      *.cpp)
        if is_compiled "$file"; then
          echo "${compiled[$file]}"
        fi
        ;;
      *.h)
        if is_compiled "${file%.h}.cpp"; then
          echo "${compiled[${file%.h}.cpp]}"
        else
          includer_of "$file"
        fi
        ;;
    esac
  done | sort -u
}

echo "== clang-tidy"
if [ "$tidy" = changed ]; then
  if ! base=$(find_base); then
    echo "clang-tidy: no such revision: $base_arg" >&2
    exit 2
  fi
  if [ -z "$base" ]; then
    echo "clang-tidy: no base revision to compare with (a shallow clone?): nothing to lint"
    exit 0
  fi
fi
if [ ! -f "$build_dir/compile_commands.json" ]; then
  if [ "$build_dir" = build ]; then
    cmake --preset plain >/dev/null
  else
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
fi
# The unity files are written when the build is generated, with the compile commands.
read_compile_commands
if [ "$tidy" = all ]; then
  mapfile -t units < <(git ls-files "${source_roots[@]/%/.cpp}" | while read -r file; do
    if is_compiled "$file"; then
      echo "${compiled[$file]}"
    fi
  done | sort -u)
else
  mapfile -t units < <(changed_units "$base")
  if [ "${#units[@]}" -eq 0 ]; then
    echo "clang-tidy: no source of this build changed since $(git rev-parse --short "$base"): nothing to lint"
    exit 0
  fi
  echo "clang-tidy: ${#units[@]} source(s) changed since $(git rev-parse --short "$base"): ${units[*]}"
fi

# The generated headers and the firmware image must exist for the compile commands to hold.
cmake --build "$build_dir" --target tolvarine_firmware_bin >/dev/null
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "${units[@]/#/$PWD/}" >"$report" 2>&1 || true
# The unity files CMake writes include our sources by design.
if grep -E 'warning:|error:' "$report" | grep -v '/Unity/unity_[^:]*:.*\[bugprone-suspicious-include\]'; then
  exit 1
fi
echo "clang-tidy: clean"
