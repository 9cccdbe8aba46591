#!/usr/bin/env bash
# Times Sharetide's start-up against a bare Qt window: launch until the main
# window is mapped, and until its painting has settled (its last damage), on
# an Xvfb display without a window manager, in pairs run back to back (the
# order alternating), once with the sample fund and once with a 16,368-record
# fund named on the command line. Prints the medians, the medians of the
# pairs' ratios, the resident memory a second after the window came and how
# many flushes painted the window. Installs what is missing and builds the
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
    *) sed -n '2,13p' "$0"; exit 2 ;;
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

# One run: "mapped-ms resident-kilobytes settled-ms flushes".
fields() { sed 's/mapped_ms=\([^ ]*\) rss_kb=\([^ ]*\) hwm_kb=[^ ]* settled_ms=\([^ ]*\) flushes=\([^ ]*\).*/\1 \2 \3 \4/'; }
run_sharetide() { "$mapwait" --title Sharetide "$sharetide" "$1" | fields; }
run_bare() { "$mapwait" --title "Bare Qt window" "$bare" | fields; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
  local label="$1" fund="$2" i s b
  : >"$work/pairs"
  run_sharetide "$fund" >/dev/null
  run_bare >/dev/null
  for i in $(seq "$pairs"); do
    if [ $((i % 2)) -eq 1 ]; then
      s="$(run_sharetide "$fund")"
      b="$(run_bare)"
    else
      b="$(run_bare)"
      s="$(run_sharetide "$fund")"
    fi
    echo "$s $b" >>"$work/pairs"
  done
  # Columns of a pair: Sharetide's four fields, then the bare window's.
  column() { awk -v c="$1" '{ print $c }' "$work/pairs" | median; }
  ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/pairs" | median; }
  printf '%-16s %9.1f ms %9.1f ms %7.2fx %9.1f ms %9.1f ms %7.2fx %7.1f MB %7.1f MB %6.2fx %4s %4s\n' "$label" \
    "$(column 1)" "$(column 5)" "$(ratio 1 5)" "$(column 3)" "$(column 7)" "$(ratio 3 7)" \
    "$(column 2 | awk '{ print $1 / 1024 }')" "$(column 6 | awk '{ print $1 / 1024 }')" "$(ratio 2 6)" \
    "$(column 4)" "$(column 8)"
}

echo "Start-up on $display, launch to main window mapped and to its painting settled; medians of $pairs pairs"
printf '%-16s %12s %12s %8s %12s %12s %8s %10s %10s %7s %4s %4s\n' "fund" "mapped" "bare" "ratio" \
  "settled" "bare" "ratio" "RSS" "bare" "ratio" "fl." "bare"
measure "sample" "$SHARETIDE_ROOT/examples/sample.trx"
measure "16,368 records" "$large"
