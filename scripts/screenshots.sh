#!/usr/bin/env bash
# Makes the README's pictures of every window under Xvfb, from the sample
# fund: docs/*.png. Needs no display of its own; installs what is missing.
#   scripts/screenshots.sh [SCALE]     e.g. 2 for pictures at QT_SCALE_FACTOR=2
# SHARETIDE_DISPLAY names the X display to start (":17"); otherwise one at random.
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$SHARETIDE_ROOT"
scale="${1:-1}"
ensure_packages "${SHARETIDE_BUILD_PACKAGES[@]}" xvfb xdotool imagemagick
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -- sharetide > /dev/null

out="$SHARETIDE_ROOT/docs"
suffix=""
[ "$scale" = "1" ] || suffix="@${scale}x"
work="$(mktemp -d)"
display="${SHARETIDE_DISPLAY:-:$((90 + RANDOM % 9))}"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2> /dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

width=$((1024 * scale)) height=$((768 * scale))
Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display" QT_SCALE_FACTOR="$scale" XDG_CONFIG_HOME="$work/config" LC_ALL=C
sleep 1

# A window of a size the pictures can show, in the middle of the screen.
mkdir -p "$XDG_CONFIG_HOME/Sharetide"
cat > "$XDG_CONFIG_HOME/Sharetide/SHRTIDE.INI" << INI
[General]
AppWindowWidth=760
AppWindowHeight=560
AppWindowTop=104
AppWindowLeft=132
INI
cp examples/sample.trx "$work/sample.trx"
build/src/app/sharetide "$work/sample.trx" > /dev/null 2>&1 &
app=$!
window="$(xdotool search --sync --onlyvisible --name '^Sharetide$' | head -n 1)"
sleep 3  # the splash window goes away after 2.3 seconds

# The main window's place on the screen, for the clicks and the crops.
eval "$(xdotool getwindowgeometry --shell "$window")"
shot() {  # shot NAME: the main window with whatever stands over it
  sleep 0.8
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1$suffix.png"
}
window_shot() (  # window_shot TITLE NAME: the window of that title alone
  id="$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)"
  sleep 0.8
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2$suffix.png"
)
tab() {  # tab N: clicks the page tab N (0, 1, 2) at the window's foot
  local left=$((X + (40 + 75 * $1) * scale)) top=$((Y + HEIGHT - 37 * scale))
  xdotool mousemove "$left" "$top" click 1
  xdotool mousemove "$((X + WIDTH - 5))" "$((Y + HEIGHT - 5))"
}

shot ledger
tab 1
shot graph-share-price
xdotool key alt+g f
shot graph-fund-value
tab 2
shot statistics
tab 0
xdotool key ctrl+e
shot transaction-editor
xdotool key Escape
xdotool key alt+t Return
sleep 0.5
xdotool key Tab Tab space
shot interest-wizard
xdotool key Escape
xdotool key alt+t Down Return
sleep 0.5
xdotool key Tab
xdotool type 8
xdotool key Tab
xdotool type 250
xdotool key Tab
xdotool type 20
xdotool key Tab space
shot future-value-estimator
xdotool key Escape
xdotool key alt+t s
window_shot 'Fund Summary' fund-summary
xdotool key Escape
sleep 0.5
xdotool key alt+t r
window_shot 'Tax Report' tax-report
xdotool key Escape
sleep 0.5
# The import preview is wider than the main window: its own picture.
cp tests/import/csv/newest-first.csv "$work/statement.csv"
xdotool key ctrl+i
sleep 1
xdotool type --delay 10 "$work/statement.csv"
xdotool key Return
window_shot 'Import Transactions' import-preview
xdotool key Escape
echo "Pictures in $out"
