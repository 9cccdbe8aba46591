#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, the core under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the fuzz target's seed corpus under libFuzzer.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$SHARETIDE_ROOT"

ensure_packages "${SHARETIDE_PACKAGES[@]}"

export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== Build and test"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --parallel "$JOBS"

echo "== Core under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSHARETIDE_CORE_ONLY=ON \
  -DSHARETIDE_SANITIZE=ON -DSHARETIDE_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --parallel "$JOBS"

echo "== Fuzz target over its seed corpus"
configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSHARETIDE_CORE_ONLY=ON -DSHARETIDE_FUZZ=ON -DSHARETIDE_TESTS=OFF -DSHARETIDE_BENCH=OFF
build-fuzz/fuzz/fund_fuzzer -runs=0 fuzz/corpus
