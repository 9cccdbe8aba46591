#!/bin/sh
# Runs ./run.sh in a copy of its scripts, with cmake, dpkg-query and the
# program replaced by stand-ins that log what they are asked, and checks
# that it builds the two programs alone and lets the build's progress show.
#   check_run_script.sh SOURCE_DIR
set -eu
source="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() {
  echo "$*"
  exit 1
}
mkdir -p "$root/scripts" "$root/bin" "$root/build/src/app"
cp "$source/run.sh" "$root/"
cp "$source/scripts/common.sh" "$root/scripts/"

# Every package is installed.
cat > "$root/bin/dpkg-query" << 'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
cat > "$root/bin/cmake" << 'STUB'
#!/bin/sh
echo "$*" >> "$LOG"
case "$1" in
  --build) echo "[1/2] Building the stand-in" ;;
  *) echo "-- Configuring the stand-in" ;;
esac
STUB
cat > "$root/build/src/app/sharetide" << 'STUB'
#!/bin/sh
echo "started with $*"
STUB
chmod +x "$root/bin/dpkg-query" "$root/bin/cmake" "$root/build/src/app/sharetide" "$root/run.sh"

output="$(cd "$root" && LOG="$root/cmake.log" PATH="$root/bin:$PATH" JOBS=2 bash ./run.sh fund.trx 2>&1)"
build="$(grep -- '^--build' "$root/cmake.log")" || fail "run.sh did not build"
case "$build" in
  *"--target sharetide --target sharetide-report"*) ;;
  *) fail "run.sh builds more than the two programs: cmake $build" ;;
esac
printf '%s\n' "$output" | grep -q '^\[1/2\] Building the stand-in$' || fail "the build's progress is hidden: $output"
printf '%s\n' "$output" | grep -q "^started with $root/fund.trx\$" || fail "the program was not started: $output"
echo "run.sh builds the programs and shows its progress"
