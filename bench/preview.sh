#!/bin/sh
# The import preview of a 16 MB statement against the report tool's import
# command on the same statement and fund, as whole processes: the time and
# the peak memory of each, and the preview's as times the report tool's
# (within twice of both). Runs alternate, so that every ratio is taken under
# the same load; the figures are medians.
#   bench/preview.sh [BUILD] [RUNS] [OTHER_PREVIEW...]
# BUILD is a Release build (default build); any other preview program given
# (sharetide_preview_bench of another build) is measured in the same runs.
set -eu
build=${1:-build}
runs=${2:-11}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
tool=$build/src/report/sharetide-report
preview=$build/bench/sharetide_preview_bench
for f in "$tool" "$preview"; do
    [ -x "$f" ] || { echo "$f is missing: build the benchmarks first" >&2; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$preview" make "$dir/large.trx" "$dir/large.csv"
QT_QPA_PLATFORM=offscreen python3 - "$tool" "$preview" "$dir" "$runs" "$@" <<'PY'
import os, resource, statistics, subprocess, sys, time
tool, preview, folder, runs, others = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]
fund, statement = os.path.join(folder, "large.trx"), os.path.join(folder, "large.csv")
cases = [("report tool import", [tool, "import", fund, statement]),
         ("preview", [preview, "preview", statement])]
cases += [(f"preview of {p}", [p, "preview", statement]) for p in others]
times = {name: [] for name, _ in cases}
peaks = {name: [] for name, _ in cases}
with open(os.devnull, "wb") as null:
    for i in range(runs + 1):
        for name, argv in cases:
            start = time.perf_counter()
            child = subprocess.Popen(argv, stdout=null, stderr=null)
            _, status, usage = os.wait4(child.pid, 0)
            if status != 0:
                sys.exit(f"{name} failed")
            if i >= 1:
                times[name].append(time.perf_counter() - start)
                peaks[name].append(usage.ru_maxrss / 1024)
base_t = statistics.median(times["report tool import"])
base_m = statistics.median(peaks["report tool import"])
print(f"{os.path.getsize(statement)} bytes, {runs} alternating runs, medians")
for name, _ in cases:
    t, m = statistics.median(times[name]), statistics.median(peaks[name])
    print(f"{name:24s} {t:6.2f} s {t / base_t:5.2f}x  {m:7.0f} MB {m / base_m:5.2f}x")
PY
