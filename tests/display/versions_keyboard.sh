#!/usr/bin/env bash
# File > Earlier Versions from the keyboard alone on a real X display, at
# the scale given: two imports keep two versions of the fund; Alt+F V opens
# the list, End chooses the oldest, Enter restores it and Ctrl+S saves. The
# fund then holds the oldest version's transactions, and the save kept the
# fund it replaced as a third version.
#   tests/display/versions_keyboard.sh BUILD_DIR SOURCE_DIR [SCALE] [DISPLAY]
# The display is the fourth argument, or SHARETIDE_DISPLAY, or a free one
# the X server picks, so that two runs side by side never share one.
set -euo pipefail
build="$1" source="$2" scale="${3:-1}" display="${4:-${SHARETIDE_DISPLAY:-}}"
. "$source/tests/display/xdisplay.sh"
# The versions in a folder of the run's own.
export XDG_DATA_HOME="$work/data" QT_SCALE_FACTOR="$scale"

report="$build/src/report/sharetide-report"
fund="$work/fund.trx"
cp "$source/examples/sample.trx" "$fund"
count() { "$report" check "$1" | sed -n 's/^ok //p'; }
oldest="$(count "$fund")"
touch -d '2026-12-20 10:00' "$fund"
"$report" import "$fund" "$source/tests/import/fixtures/statement_sgml.ofx" --symbol SHTDX --apply > /dev/null 2>&1
touch -d '2027-01-02 09:30' "$fund"
"$report" import "$fund" "$source/tests/import/fixtures/every_action.qif" --symbol SHTDX --apply > /dev/null 2>&1
newest="$(count "$fund")"
series=("$XDG_DATA_HOME"/Sharetide/backups/fund-*)
[ "$(ls "${series[0]}" | wc -l)" = 2 ] || { echo "FAIL: the imports kept no two versions" >&2; exit 1; }

"$build/src/app/sharetide" "$fund" > "$work/app.log" 2>&1 &
app=$!
xdotool search --sync --onlyvisible --name '^Sharetide$' > /dev/null
sleep 3  # the splash window goes away

# A busy machine may still show the splash window: ask again.
for _ in 1 2 3; do
  xdotool key alt+f
  sleep 0.5
  xdotool key v
  shown '^Earlier Versions$' && break
done
wait_for '^Earlier Versions$'
sleep 0.5
xdotool key End Return
gone '^Earlier Versions$'
xdotool key ctrl+s
sleep 1
kill "$app"
app=""

restored="$(count "$fund")"
if [ "$restored" != "$oldest" ]; then
  echo "FAIL: after the restore the fund holds $restored transactions, not the oldest version's $oldest" >&2
  exit 1
fi
third="$(ls -t "${series[0]}" | head -n 1)"
if [ "$(count "${series[0]}/$third")" != "$newest" ]; then
  echo "FAIL: the save kept no version of the fund it replaced ($newest transactions)" >&2
  exit 1
fi
echo "PASS"
