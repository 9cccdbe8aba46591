#!/usr/bin/env bash
# Installs what is missing, builds, and starts Sharetide, with FILE.trx when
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

ensure_packages "${SHARETIDE_PACKAGES[@]}"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

exec build/src/app/sharetide "${args[@]}"
