#!/bin/sh
# Times the report tool's portfolio as a whole process over many fund files
# and shows its peak memory for a growing number of them, then over 1,000
# funds at capacity (16,368 records each, 460 MB written to a temporary
# folder).
#   bench/portfolio.sh [BUILD]   (BUILD: a Release build folder, default build)
set -eu
build=${1:-build}
tool=$build/src/report/sharetide-report
make=$build/bench/sharetide_make_portfolio
for f in "$tool" "$make"; do
    [ -x "$f" ] || { echo "$f is missing: build the benchmarks first" >&2; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for count in 10 100 1000; do
    mkdir "$dir/$count"
    "$make" "$dir/$count" "$count" 1000
    /usr/bin/time -f "$count files of 1,000 records: %e s, peak %M KB" \
        "$tool" portfolio "$dir/$count"/*.trx > "$dir/out"
    tail -n 1 "$dir/out"
done
mkdir "$dir/capacity"
"$make" "$dir/capacity" 1000 16368
/usr/bin/time -f "1000 files of 16,368 records: %e s, peak %M KB" \
    "$tool" portfolio "$dir/capacity"/*.trx > "$dir/out"
tail -n 1 "$dir/out"
