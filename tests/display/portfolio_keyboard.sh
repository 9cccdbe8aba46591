#!/usr/bin/env bash
# The Portfolio from the keyboard alone on a real X display: Alt+T, P opens
# it on the open fund's folder; Shift+Tab twice and Space tick Include
# subfolders; Alt+V saves the table as CSV through the file dialog; Esc
# closes it. Opened again, it keeps the choice; Enter on a row opens that
# fund in the main window, and File, Exit there keeps it on the recent list.
#   tests/display/portfolio_keyboard.sh BUILD_DIR SOURCE_DIR [DISPLAY]
# The display is the third argument, or SHARETIDE_DISPLAY, or a free one the
# X server picks, so that two runs side by side never share one.
set -euo pipefail
build="$1" source="$2" display="${3:-${SHARETIDE_DISPLAY:-}}"
. "$source/tests/display/xdisplay.sh"

funds="$work/funds"
mkdir -p "$funds/sub"
cp "$source/examples/sample.trx" "$funds/start.trx"
cp "$source/examples/sample.trx" "$funds/sub/other.trx"
# The other fund's name begins with an A, so that it sorts first.
offset="$(grep -b -o -a 'Harbor' "$funds/sub/other.trx" | head -n 1 | cut -d: -f1)"
printf 'A' | dd of="$funds/sub/other.trx" bs=1 seek="$offset" conv=notrunc status=none
printf 'not a fund\n' > "$funds/notes.trx"
"$build/src/app/sharetide" "$funds/start.trx" > "$work/app.log" 2>&1 &
app=$!
xdotool search --sync --onlyvisible --name '^Sharetide$' > /dev/null
sleep 3  # the splash window goes away

open_portfolio() {
  # A busy machine may still show the splash window: ask again.
  for _ in 1 2 3; do
    xdotool key alt+t
    sleep 0.5
    xdotool key p
    shown '^Portfolio$' && break
  done
  wait_for '^Portfolio$'
  sleep 1
}

# The table has the focus; before it come the date and the choice.
open_portfolio
xdotool key shift+Tab shift+Tab space
sleep 1
xdotool key alt+v
wait_for '^Save as CSV$'
sleep 0.5
xdotool type --delay 10 "$work/portfolio.csv"
xdotool key Return
gone '^Save as CSV$'
sleep 0.5
xdotool key Escape
gone '^Portfolio$'
for file in start.trx sub/other.trx notes.trx Total; do
  grep -q "$file" "$work/portfolio.csv" || { echo "FAIL: the CSV has no $file:" >&2; cat "$work/portfolio.csv" >&2; exit 1; }
done

# Opened again the choice holds: the subfolder's fund is there. Enter opens
# the first row's fund, the subfolder's, in the main window, which takes the
# keyboard; the Portfolio stays open beside it.
open_portfolio
xdotool key Return
sleep 1
wait_for '^Portfolio$'
xdotool key alt+f x
for _ in $(seq 50); do
  kill -0 "$app" 2> /dev/null || break
  sleep 0.2
done
app=""
ini="$XDG_CONFIG_HOME/Sharetide/SHRTIDE.INI"
grep -q '^Subfolders=1' "$ini" || { echo "FAIL: the choice of subfolders was not kept" >&2; cat "$ini" >&2; exit 1; }
grep -q "sub/other.trx" "$ini" || { echo "FAIL: the subfolder's fund was not opened" >&2; cat "$ini" >&2; exit 1; }
echo "PASS"
