#!/usr/bin/env bash
# Times Sharetide's start-up against a bare Qt window: launch until the main
# window is mapped on an Xvfb display without a window manager, in pairs run
# back to back (the order alternating), once with the sample fund and once
# with a 16,368-record fund named on the command line. Prints the medians,
# the median of the pairs' ratios and the resident memory a second after the
# window came. Installs what is missing and builds a Release build first.
#
#   bench/startup.sh [-n PAIRS] [-d :DISPLAY] [-b BUILD_DIR]
#
# A measurement, not a test: the figures depend on the machine.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
cd "$SHARETIDE_ROOT"

pairs=15
display=""
build=build-startup
while getopts "n:d:b:h" option; do
  case "$option" in
    n) pairs="$OPTARG" ;;
    d) display="$OPTARG" ;;
    b) build="$OPTARG" ;;
    *) sed -n '2,10p' "$0"; exit 2 ;;
  esac
done

ensure_packages "${SHARETIDE_PACKAGES[@]}" "${SHARETIDE_STARTUP_BENCH_PACKAGES[@]}"
cmake -S "$SHARETIDE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARETIDE_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$JOBS" \
  --target sharetide sharetide_bare_window sharetide_mapwait sharetide_make_bench_fund >/dev/null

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
sharetide="$build/src/app/sharetide"
bare="$build/bench/sharetide_bare_window"

# One run: "milliseconds resident-kilobytes".
run_sharetide() { "$mapwait" --title Sharetide "$sharetide" "$1" | sed 's/mapped_ms=\([^ ]*\) rss_kb=\([^ ]*\).*/\1 \2/'; }
run_bare() { "$mapwait" --title "Bare Qt window" "$bare" | sed 's/mapped_ms=\([^ ]*\) rss_kb=\([^ ]*\).*/\1 \2/'; }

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
  local st sm bt bm ratio
  st="$(awk '{ print $1 }' "$work/pairs" | median)"
  sm="$(awk '{ print $2 }' "$work/pairs" | median)"
  bt="$(awk '{ print $3 }' "$work/pairs" | median)"
  bm="$(awk '{ print $4 }' "$work/pairs" | median)"
  ratio="$(awk '{ print $1 / $3 }' "$work/pairs" | median)"
  printf '%-16s %9.1f ms %9.1f ms %7.2fx %9.1f MB %9.1f MB\n' "$label" "$st" "$bt" "$ratio" \
    "$(awk -v k="$sm" 'BEGIN { print k / 1024 }')" "$(awk -v k="$bm" 'BEGIN { print k / 1024 }')"
}

echo "Start-up on $display, launch to main window mapped; medians of $pairs pairs"
printf '%-16s %12s %12s %8s %12s %12s\n' "fund" "Sharetide" "bare Qt" "ratio" "RSS" "RSS bare"
measure "sample" "$SHARETIDE_ROOT/examples/sample.trx"
measure "16,368 records" "$large"
