#!/usr/bin/env bash
# Installs what is missing, builds the two programs (not the tests and
# benchmarks, which test.sh builds), and starts Sharetide, with FILE.trx when
# one is named.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
args=()
if [ $# -gt 0 ]; then
  file="$1"
  case "$file" in /*) ;; *) file="$PWD/$file" ;; esac
  args=("$file")
fi
cd "$SHARETIDE_ROOT"

ensure_packages "${SHARETIDE_BUILD_PACKAGES[@]}"
[ -f build/build.ninja ] || echo "Building sharetide and sharetide-report for the first time, with $JOBS jobs"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -- sharetide sharetide-report

exec build/src/app/sharetide "${args[@]}"
