#!/bin/sh
# Times the report tool as a whole process against cat of the same file: its
# start with no arguments, and check, stats, ledger, summary and taxes on the
# largest fund; returns with a benchmark of the same size against summary,
# which it should take no more than 3 times of, and taxes, no more than twice.
# Runs alternate, so that every ratio is taken under the same load.
#   bench/reporttool.sh [BUILD] [RUNS]   (BUILD: a Release build, default build)
set -eu
build=${1:-build}
runs=${2:-41}
tool=$build/src/report/sharetide-report
make=$build/bench/sharetide_make_bench_fund
for f in "$tool" "$make"; do
    [ -x "$f" ] || { echo "$f is missing: build the benchmarks first" >&2; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make" "$dir/large.trx"
cp "$dir/large.trx" "$dir/benchmark.trx"
python3 - "$tool" "$dir/large.trx" "$runs" "$dir/benchmark.trx" <<'PY'
import os, statistics, subprocess, sys, time
tool, fund, runs, benchmark = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
cases = [
    ("cat FILE", ["cat", fund]),
    ("sharetide-report", [tool]),
    ("check FILE", [tool, "check", fund]),
    ("stats FILE", [tool, "stats", fund]),
    ("ledger FILE", [tool, "ledger", fund]),
    ("summary FILE", [tool, "summary", fund]),
    ("taxes FILE", [tool, "taxes", fund]),
    ("returns --benchmark", [tool, "returns", fund, "--benchmark", benchmark]),
]
times = {name: [] for name, _ in cases}
with open(os.devnull, "wb") as null:
    for i in range(runs + 3):
        for name, argv in cases:
            start = time.perf_counter()
            subprocess.run(argv, stdout=null, stderr=null)
            if i >= 3:
                times[name].append((time.perf_counter() - start) * 1000)
floor = statistics.median(times["cat FILE"])
for name, _ in cases:
    m = statistics.median(times[name])
    print(f"{name:18s} {m:7.2f} ms  {m / floor:5.2f}x cat")
ratio = statistics.median(times["returns --benchmark"]) / statistics.median(times["summary FILE"])
print(f"returns with a benchmark: {ratio:4.2f}x summary (at most 3)")
ratio = statistics.median(times["taxes FILE"]) / statistics.median(times["summary FILE"])
print(f"taxes: {ratio:4.2f}x summary (at most 2)")
PY
