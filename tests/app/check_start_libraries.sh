#!/bin/sh
# The program starts without Qt's printing: it needs no printing library of
# Qt's, and the library of its own that it opens to print lies beside it.
#   check_start_libraries.sh PROGRAM
set -eu
program="$1"
fail() {
  echo "$*"
  exit 1
}
needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$needed" ] || fail "cannot read the libraries $program needs"
echo "$needed" | grep -q PrintSupport && fail "$program needs Qt's printing library to start"
library="$(dirname "$program")/printing.so"
[ -f "$library" ] || fail "no printing library beside $program"
nm -D --defined-only "$library" | grep -q ' T sharetide_make_printer$' \
  || fail "$library does not make a printer"
echo "starts without Qt's printing"
