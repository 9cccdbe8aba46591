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
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
else
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "FAIL: the X server gave no display"; exit 1; }
  display=":$(head -n 1 "$work/display")"
fi
# The versions and the settings in folders of the run's own.
export DISPLAY="$display" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LC_ALL=C
export QT_SCALE_FACTOR="$scale"
unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME/Sharetide"
sleep 1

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

shown() {  # shown TITLE: whether a window of that name shows within 5 seconds
  for _ in $(seq 25); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
# A busy machine may still show the splash window: ask again.
for _ in 1 2 3; do
  xdotool key alt+f
  sleep 0.5
  xdotool key v
  shown '^Earlier Versions$' && break
done
shown '^Earlier Versions$' || { echo "FAIL: no window \"Earlier Versions\"" >&2; exit 1; }
sleep 0.5
xdotool key End Return
for _ in $(seq 25); do
  xdotool search --onlyvisible --name '^Earlier Versions$' > /dev/null 2>&1 || break
  sleep 0.2
done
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
