#!/usr/bin/env bash
# Imports a statement from the keyboard alone on a real X display: Ctrl+I,
# the path typed into the file dialog, Space to leave one row out, Enter on
# Import, Ctrl+S. Then a second preview is cancelled with Esc, and the
# command's dry run shows the saved fund holding the rows that were checked.
#   tests/display/import_keyboard.sh BUILD_DIR SOURCE_DIR [DISPLAY]
# The display is the third argument, or SHARETIDE_DISPLAY, or a free one the
# X server picks, so that two runs side by side never share one.
set -euo pipefail
build="$1" source="$2" display="${3:-${SHARETIDE_DISPLAY:-}}"
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work="$(mktemp -d)"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2> /dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -n "$display" ]; then
  Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
else
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "FAIL: the X server gave no display"; exit 1; }
  display=":$(head -n 1 "$work/display")"
fi
export DISPLAY="$display" XDG_CONFIG_HOME="$work/config" LC_ALL=C
unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME/Sharetide"
sleep 1

statement="$source/tests/import/csv/run-date.csv"
fund="$work/fund.trx"
cp "$source/examples/sample.trx" "$fund"
"$build/src/app/sharetide" "$fund" > "$work/app.log" 2>&1 &
app=$!
xdotool search --sync --onlyvisible --name '^Sharetide$' > /dev/null
sleep 3  # the splash window goes away

wait_for() {  # wait_for TITLE: a visible window of that name
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "FAIL: no window \"$1\"" >&2
  exit 1
}
gone() {  # gone TITLE: no visible window of that name
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
    sleep 0.2
  done
  echo "FAIL: the window \"$1\" is still there" >&2
  exit 1
}
shown() {  # shown TITLE: whether a window of that name shows within 5 seconds
  for _ in $(seq 25); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
open_preview() {
  # A busy machine may still show the splash window: ask again.
  for _ in 1 2 3; do
    xdotool key ctrl+i
    shown '^Import Statement$' && break
  done
  wait_for '^Import Statement$'
  sleep 0.5
  xdotool type --delay 10 "$statement"
  xdotool key Return
  wait_for '^Import Transactions$'
  sleep 0.5
}

# The table has the focus on its first row (a lead-in line): Down twice is
# the dividend of the reinvested pair, which Space leaves out.
open_preview
xdotool key Down Down space
xdotool key Return
gone '^Import Transactions$'
xdotool key ctrl+s
sleep 1

open_preview
xdotool key Escape
gone '^Import Transactions$'
kill "$app"
app=""

listing="$("$build/src/report/sharetide-report" import "$fund" "$statement")"
summary="$(printf '%s\n' "$listing" | grep '^Summary')"
expected=$'Summary\tread 11\tadd 1\tpresent 4\tconflict 0\tmerged 1\tnot importable 1\tignored 4'
if [ "$summary" != "$expected" ]; then
  printf 'FAIL: after the import the dry run reads\n%s\n' "$listing" >&2
  exit 1
fi
echo "PASS"
