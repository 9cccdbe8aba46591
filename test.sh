#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and
# runs every test: the normal build, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets' seed corpora under
# libFuzzer.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$SHARETIDE_ROOT"

ensure_packages "${SHARETIDE_PACKAGES[@]}"
ensure_locales

export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

# Runs ctest in a build folder and records its count under a name.
summary=()
total=0
run_ctest() {
  local name="$1" dir="$2" log n
  log="$(mktemp)"
  ctest --test-dir "$dir" --parallel "$JOBS" | tee "$log"
  n="$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)"
  rm -f "$log"
  summary+=("$name: ${n:-0} passed")
  total=$((total + ${n:-0}))
}

echo "== Build and test"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHARETIDE_WERROR=ON
run_ctest "Normal build" build

echo "== Everything again under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSHARETIDE_SANITIZE=ON -DSHARETIDE_BENCH=OFF \
  -DSHARETIDE_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest "Sanitizers" build-sanitize

echo "== Fuzz targets over their seed corpora"
configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSHARETIDE_CORE_ONLY=ON -DSHARETIDE_FUZZ=ON -DSHARETIDE_TESTS=OFF -DSHARETIDE_BENCH=OFF -DSHARETIDE_WERROR=ON
# Inputs as long as the largest seed (a fund over capacity) are tried.
build-fuzz/fuzz/fund_fuzzer -runs=0 -max_len=524288 fuzz/corpus
build-fuzz/fuzz/settings_fuzzer -runs=0 -max_len=65536 fuzz/settings_corpus
import_seeds=(tests/import/fixtures tests/import/csv tests/import/brokers fuzz/import_corpus)
for target in ofx qif csv plan; do
  "build-fuzz/fuzz/${target}_fuzzer" -runs=0 "${import_seeds[@]}"
done
seeds="$(( $(find fuzz/corpus -type f | wc -l) + $(find fuzz/settings_corpus -type f | wc -l) ))"
seeds="$(( seeds + 4 * $(find "${import_seeds[@]}" -type f | wc -l) ))"
build-fuzz/fuzz/statement_fuzzer -runs=0 -max_len=65536 fuzz/statement_corpus
seeds="$(( seeds + $(find fuzz/statement_corpus -type f | wc -l) ))"
summary+=("Fuzz seeds: $seeds passed")
total=$((total + seeds))

echo
for line in "${summary[@]}"; do
  echo "$line"
done
echo "All tests: $total passed, 0 failed"
