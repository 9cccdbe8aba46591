#!/bin/sh
# Every program a test runs comes with ./test.sh: each is provided by a
# package of its lists, a package those depend on, or one every Debian has
# (essential or of required priority, as a minimal install holds). The
# programs are found in the tests themselves: every word of their scripts
# and CMake files that names a program on this machine, and each program a
# C++ test looks up; besides them, the ones the tests' tools run behind the
# scenes. A tool a test starts to use on a machine that has it is so seen
# here, before a fresh machine finds it missing.
#   check_test_tools.sh SOURCE_DIR
set -eu
source="$1"
fail() {
  echo "$*"
  exit 1
}
command -v dpkg-query > /dev/null && command -v dpkg > /dev/null || { echo "SKIP: not a Debian system"; exit 77; }

# The lists ./test.sh installs from.
packages="$(bash -c '. "$1/scripts/common.sh" && printf "%s\n" "${SHARETIDE_PACKAGES[@]}"' sh "$source")"
[ -n "$packages" ] || fail "scripts/common.sh lists no packages for test.sh"

# Run by the tests' tools: cpack's Debian generator looks at each file with
# `file` and finds the libraries' packages with dpkg-shlibdeps.
behind="file dpkg-shlibdeps"
# Words of the tests that name programs on some machines but are not run
# as programs there: the report tool's import command and a variable of
# the display test (ImageMagick's programs elsewhere), the "calling init"
# the loader prints.
not_run="import display init"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# program<TAB>where, for every program word of the tests.
cd "$source"
{
  for word in $behind; do
    printf '%s\tthe Debian package test (cpack)\n' "$word"
  done
  find tests -name '*.sh' -o -name 'CMakeLists.txt' -o -name '*.cmake' | sort | while read -r script; do
    # Comments left out: they name programs they do not run.
    sed 's/^[[:space:]]*#.*//' "$script" | tr -c 'A-Za-z0-9._+/-' '\n' | sort -u | sed "s|\$|\t$script|"
  done
  find tests -name '*.cpp' | sort | while read -r test; do
    sed -n 's/.*findExecutable(QStringLiteral("\([^"]*\)")).*/\1/p' "$test" | sed "s|\$|\t$test|"
  done
} > "$work/words"

# Every installed package as one line: name, essential, priority, and the
# packages it needs (alternatives and versions dropped) and provides.
dpkg-query -W -f='${db:Status-Status}\t${Package}\t${Essential}\t${Priority}\t${Pre-Depends}, ${Depends}\t${Provides}\n' \
  | awk -F'\t' '$1 == "installed"' > "$work/installed"

# The packages a fresh machine has once test.sh ran: the listed ones with
# everything they need, and the essential and required ones.
printf '%s\n' "$packages" | awk -F'\t' -v installed="$work/installed" '
  function names(field, out,    n, i, parts, alt, m, j, name) {
    n = split(field, parts, ",")
    for (i = 1; i <= n; i++) {
      m = split(parts[i], alt, "|")
      for (j = 1; j <= m; j++) {
        name = alt[j]
        sub(/\(.*/, "", name); gsub(/[ ]/, "", name); sub(/:.*/, "", name)
        if (name != "") out[name] = 1
      }
    }
  }
  BEGIN {
    while ((getline line < installed) > 0) {
      split(line, f, "\t")
      pkg = f[2]
      is[pkg] = 1
      needs[pkg] = f[5]
      if (f[3] == "yes" || f[4] == "required") { covered[pkg] = 1; queue[++tail] = pkg }
      delete provided
      names(f[6], provided)
      for (p in provided) providers[p] = providers[p] " " pkg
    }
  }
  { if (!($0 in covered)) { covered[$0] = 1; queue[++tail] = $0 } }
  END {
    while (head < tail) {
      pkg = queue[++head]
      delete wanted
      names(needs[pkg], wanted)
      for (w in wanted) {
        targets = (w in is ? w : "") providers[w]
        k = split(targets, list, " ")
        for (t = 1; t <= k; t++)
          if (!(list[t] in covered)) { covered[list[t]] = 1; queue[++tail] = list[t] }
      }
    }
    for (pkg in covered) print pkg
  }' | sort > "$work/covered"

# The package that holds a program, by its path and, where /bin is /usr/bin,
# by the other spelling; through the links that alternatives make.
owner() {
  for candidate in "$1" "$(readlink -f "$1")"; do
    for path in "$candidate" "${candidate#/usr}" "/usr$candidate"; do
      found="$(dpkg -S "$path" 2> /dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1)" || true
      if [ -n "$found" ]; then
        printf '%s\n' "$found" | tr ',' '\n' | sed 's/^ *//'
        return 0
      fi
    done
  done
  return 1
}

missing=""
checked=0
sort -u -k1,1 "$work/words" | while IFS="$(printf '\t')" read -r word where; do
  case " $not_run " in *" $word "*) continue ;; esac
  case "$word" in */*) continue ;; esac  # a path: a test's own files
  program="$(command -v -- "$word" 2> /dev/null)" || continue
  case "$program" in /*) ;; *) continue ;; esac  # a shell builtin or keyword
  owners="$(owner "$program")" || fail "$word ($where) is $program, which no package provides"
  ok=""
  for package in $owners; do
    grep -qx -- "$package" "$work/covered" && ok=yes
  done
  [ -n "$ok" ] || echo "$word ($where) comes from $(echo $owners), which test.sh does not install"
done > "$work/missing"
if [ -s "$work/missing" ]; then
  cat "$work/missing"
  fail "add the packages to SHARETIDE_PACKAGES in scripts/common.sh"
fi
echo "test.sh installs every program the tests run: $(cut -f1 "$work/words" | sort -u | while read -r w; do
  case " $not_run " in *" $w "*) continue ;; esac
  case "$w" in */*) continue ;; esac
  p="$(command -v -- "$w" 2> /dev/null)" && case "$p" in /*) printf '%s ' "$w" ;; esac
done)"
