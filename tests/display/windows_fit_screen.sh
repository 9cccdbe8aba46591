#!/usr/bin/env bash
# Every window shows whole on a real display with a window manager's frames,
# at twice the scale of a 1600 x 1000 screen: the main window at a size saved
# on a larger screen, then from the keyboard alone the Fund Summary
# (Alt+T, S), the import preview (Ctrl+I, a statement typed into the file
# dialog) and the help (F1). Each window's frame must lie on the screen.
#   tests/display/windows_fit_screen.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1" source="$2"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A display the X server picks, so that two runs side by side never share one.
display="" screen=1600x1000x24 more_tools="openbox xwininfo"
. "$source/tests/display/xdisplay.sh"
export QT_SCALE_FACTOR=2
openbox > /dev/null 2>&1 &
wm=$!
sleep 1

printf '[General]\r\nAppWindowWidth=1600\r\nAppWindowHeight=1000\r\nAppWindowTop=0\r\nAppWindowLeft=0\r\n' \
  > "$XDG_CONFIG_HOME/Sharetide/SHRTIDE.INI"
cp "$source/examples/sample.trx" "$work/fund.trx"
"$build/src/app/sharetide" "$work/fund.trx" > "$work/app.log" 2>&1 &
app=$!

window() {  # window TITLE: the id of the visible window of that name
  for _ in $(seq 50); do
    id="$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1)" && [ -n "$id" ] && {
      echo "$id"
      return 0
    }
    sleep 0.2
  done
  fail "no window \"$1\""
}
# The window manager's frame around a window: its parent below the root.
frame_of() {
  local id="$1" parent
  while :; do
    parent="$(xwininfo -id "$id" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
    [ "$parent" = "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ] && break
    id="$parent"
  done
  echo "$id"
}
# fits TITLE: the window's frame lies inside the screen, once it settles.
fits() {
  local id frame x y w h
  id="$(window "$1")"
  for _ in $(seq 25); do
    frame="$(frame_of "$id")"
    read -r x y w h < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                                     /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1600 ] && [ $((y + h)) -le 1000 ] && [ "$frame" != "$id" ]; then
      return 0
    fi
    sleep 0.2
  done
  fail "the window \"$1\" with its frame is ${w}x${h} at $x,$y on a 1600x1000 screen"
}

main="$(window '^Sharetide$')"
sleep 3  # the splash window goes away
fits '^Sharetide$'

xdotool windowactivate --sync "$main" key alt+t
sleep 0.5
xdotool key s
fits '^Fund Summary$'
xdotool key Escape
sleep 0.5

printf 'When,What,Money,Units,Each,Ticker\n01/05/2023,Bought,100.00,10,10.00,TMIX\n' > "$work/statement.csv"
xdotool key ctrl+i
fits '^Import Statement$'
sleep 0.5
xdotool type --delay 10 "$work/statement.csv"
xdotool key Return
fits '^Import Transactions$'
xdotool key Escape
sleep 0.5

xdotool windowactivate --sync "$main" key F1
fits '^Sharetide Help$'
echo "PASS"
