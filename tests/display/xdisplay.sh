# What the keyboard scripts share, sourced once `build`, `source` and
# `display` are set: an X server of their own (the display given, or a free
# one the server picks) and a temporary folder `work` that both go with, the
# settings in it, and waits for windows by their titles. A script may set
# `screen` (1280x900x24 unless set) and `more_tools` it needs besides, and
# start a window manager as `wm`, which goes with the server.
screen="${screen:-1280x900x24}"
for tool in Xvfb xdotool ${more_tools:-}; do
  command -v "$tool" > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work="$(mktemp -d)"
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2> /dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2> /dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -n "$display" ]; then
  Xvfb "$display" -screen 0 "$screen" -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
else
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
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
