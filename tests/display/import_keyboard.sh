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
. "$source/tests/display/xdisplay.sh"

statement="$source/tests/import/csv/run-date.csv"
fund="$work/fund.trx"
cp "$source/examples/sample.trx" "$fund"
"$build/src/app/sharetide" "$fund" > "$work/app.log" 2>&1 &
app=$!
# A bounded wait, so that a window that never shows fails with the
# program's own output rather than hanging the run.
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^Sharetide$' > /dev/null 2>&1 && break
  sleep 0.2
done
xdotool search --onlyvisible --name '^Sharetide$' > /dev/null 2>&1 || {
  echo "FAIL: no main window within a minute; the program wrote:" >&2
  cat "$work/app.log" >&2
  exit 1
}
sleep 3  # the splash window goes away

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
