#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, the same under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the fuzz target's seed corpus under libFuzzer.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$SHARETIDE_ROOT"

ensure_packages "${SHARETIDE_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

# Runs ctest in a build folder and adds its count to the total.
passed=0
run_ctest() {
  local log
  log="$(mktemp)"
  ctest --test-dir "$1" --parallel "$JOBS" | tee "$log"
  local n
  n="$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
  rm -f "$log"
  passed=$((passed + ${n:-0}))
}

echo "== Build and test"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_ctest build

echo "== Everything again under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSHARETIDE_SANITIZE=ON -DSHARETIDE_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest build-sanitize

echo "== Fuzz target over its seed corpus"
configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSHARETIDE_CORE_ONLY=ON -DSHARETIDE_FUZZ=ON -DSHARETIDE_TESTS=OFF -DSHARETIDE_BENCH=OFF
build-fuzz/fuzz/fund_fuzzer -runs=0 fuzz/corpus
seeds="$(find fuzz/corpus -type f | wc -l)"
passed=$((passed + seeds))

echo
echo "All tests: $passed passed, 0 failed"
