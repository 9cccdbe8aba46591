#!/usr/bin/env bash
# Times Sharetide's start-up against two floors: a bare Qt window of the same
# shape (a main window with a menu and a table: the goal's reference) and a
# plain titled QWidget of the same size. Launch until the main window is
# mapped, and until the end of its first paint burst, on an Xvfb display
# without a window manager, in runs of three back to back (the order
# rotating), once with the sample fund and once with a 16,368-record fund
# named on the command line. Prints the medians, the medians of the runs'
# ratios against each floor, the resident memory a second after the window
# came and how many flushes painted the window. The first paint burst is not
# the window fully shown: Sharetide's splash still covers part of it until
# its timer hides it. Installs what is missing and builds the
# program as ./run.sh does (RelWithDebInfo) first; -p times another build of
# Sharetide instead (to set one change beside another in one sitting).
#
#   bench/startup.sh [-n PAIRS] [-d :DISPLAY] [-b BUILD_DIR] [-p PROGRAM]
#
# A measurement, not a test: the figures depend on the machine.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
cd "$SHARETIDE_ROOT"

pairs=15
display=""
build=build-startup
program=""
while getopts "n:d:b:p:h" option; do
  case "$option" in
    n) pairs="$OPTARG" ;;
    d) display="$OPTARG" ;;
    b) build="$OPTARG" ;;
    p) program="$(realpath "$OPTARG")" ;;
    *) sed -n '2,17p' "$0"; exit 2 ;;
  esac
done

ensure_packages "${SHARETIDE_BUILD_PACKAGES[@]}" "${SHARETIDE_STARTUP_BENCH_PACKAGES[@]}"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHARETIDE_BENCH=ON \
  -- sharetide sharetide_bare_window sharetide_mapwait sharetide_make_bench_fund >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own unless one was named; one named but not running is
# started too.
if [ -z "$display" ]; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  display=":$n"
fi
if [ ! -e "/tmp/.X11-unix/X${display#:}" ]; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
fi

# Both programs alike: the real window system, no scaling, and no settings
# file of the user's (Sharetide starts as on a first run).
export DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
mkdir -p "$XDG_CONFIG_HOME"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
large="$work/large.trx"
"$build/bench/sharetide_make_bench_fund" "$large"

mapwait="$build/bench/sharetide_mapwait"
sharetide="${program:-$build/src/app/sharetide}"
bare="$build/bench/sharetide_bare_window"

# One run: "mapped-ms resident-kilobytes first-paint-ms flushes".
fields() {
  sed 's/mapped_ms=\([^ ]*\) rss_kb=\([^ ]*\) hwm_kb=[^ ]* first_paint_ms=\([^ ]*\) last_damage_ms=[^ ]* flushes=\([^ ]*\).*/\1 \2 \3 \4/'
}
run_sharetide() { "$mapwait" --title Sharetide "$sharetide" "$1" | fields; }
run_bare() { "$mapwait" --title "Bare Qt window" "$bare" | fields; }
run_plain() { "$mapwait" --title "Plain Qt widget" "$bare" --plain | fields; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
  local label="$1" fund="$2" i s b p
  : >"$work/runs"
  run_sharetide "$fund" >/dev/null
  run_bare >/dev/null
  run_plain >/dev/null
  for i in $(seq "$pairs"); do
    case $((i % 3)) in
      1) s="$(run_sharetide "$fund")"; b="$(run_bare)"; p="$(run_plain)" ;;
      2) b="$(run_bare)"; p="$(run_plain)"; s="$(run_sharetide "$fund")" ;;
      *) p="$(run_plain)"; s="$(run_sharetide "$fund")"; b="$(run_bare)" ;;
    esac
    echo "$s $b $p" >>"$work/runs"
  done
  # Columns of a run: Sharetide's four fields, then the bare window's, then
  # the plain widget's.
  column() { awk -v c="$1" '{ print $c }' "$work/runs" | median; }
  ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/runs" | median; }
  printf '%-16s %8.1f ms %8.1f ms %8.1f ms %6.2fx %6.2fx %8.1f ms %8.1f ms %8.1f ms %6.2fx %6.2fx %6.1f MB %6.1f MB %5.2fx %3s %3s\n' \
    "$label" \
    "$(column 1)" "$(column 5)" "$(column 9)" "$(ratio 1 5)" "$(ratio 1 9)" \
    "$(column 3)" "$(column 7)" "$(column 11)" "$(ratio 3 7)" "$(ratio 3 11)" \
    "$(column 2 | awk '{ print $1 / 1024 }')" "$(column 6 | awk '{ print $1 / 1024 }')" "$(ratio 2 6)" \
    "$(column 4)" "$(column 8)"
}

echo "Start-up on $display, launch to main window mapped and to the end of its first paint burst;"
echo "medians of $pairs runs of three; ratios against the bare window of the same shape (the goal) and the plain widget"
printf '%-16s %11s %11s %11s %7s %7s %11s %11s %11s %7s %7s %9s %9s %6s %3s %3s\n' "fund" "mapped" "bare" "plain" \
  "/bare" "/plain" "1st paint" "bare" "plain" "/bare" "/plain" "RSS" "bare" "ratio" "fl." "bare"
measure "sample" "$SHARETIDE_ROOT/examples/sample.trx"
measure "16,368 records" "$large"
