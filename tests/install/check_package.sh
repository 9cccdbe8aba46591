#!/bin/sh
# Makes the Debian package of the build and checks its control fields: a
# description of plain text lines, and the fonts the windows need.
#   check_package.sh BUILD_DIR CPACK
set -eu
build="$1" cpack="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() {
  echo "$*"
  exit 1
}
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log"; fail "cpack failed"; }
package="$(ls "$out"/*.deb)"
description="$(dpkg-deb -f "$package" Description)"
printf '%s\n' "$description" | head -n 1 | grep -q '^Keep the history of a mutual-fund account$' \
  || fail "the summary line is: $(printf '%s\n' "$description" | head -n 1)"
printf '%s\n' "$description" | grep -q ';' && fail "the description holds a list's separators: $description"
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fail "the description has no long part: $description"
[ "$(printf '%s\n' "$description" | awk 'length > 80' | wc -l)" -eq 0 ] \
  || fail "the description has lines longer than 80 columns: $description"
depends="$(dpkg-deb -f "$package" Depends)"
for font in fonts-liberation2 fonts-dejavu-core; do
  printf '%s\n' "$depends" | grep -q "$font" || fail "the package does not depend on $font: $depends"
done
[ -n "$(dpkg-deb -f "$package" Homepage)" ] || fail "the package names no homepage"
for file in ./usr/share/doc/sharetide/copyright ./usr/share/man/man1/sharetide.1.gz \
            ./usr/share/man/man1/sharetide-report.1.gz; do
  dpkg-deb -c "$package" | grep -q " $file\$" || fail "the package lacks $file"
done
echo "package whole"
