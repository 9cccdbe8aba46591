#!/usr/bin/env bash
# Installs what is missing, builds, and shows the ledger of FILE.trx (the
# sample fund without one) through the report tool.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
file="${1:-$SHARETIDE_ROOT/examples/sample.trx}"
case "$file" in /*) ;; *) file="$PWD/$file" ;; esac
cd "$SHARETIDE_ROOT"

ensure_packages "${SHARETIDE_PACKAGES[@]}"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

exec build/src/report/sharetide-report ledger "$file"
