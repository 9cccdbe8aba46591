#!/bin/sh
# The text commands start without Qt's painting: only a picture asked for
# opens the picture writer, and with it Qt Gui.
#   check_libraries.sh TOOL FUND OUT_FOLDER
set -eu
tool="$1" fund="$2" out="$3"
fail() {
  echo "$*"
  exit 1
}
loaded() {
  LD_DEBUG=libs "$tool" "$@" 2>&1 > /dev/null | grep -E 'calling init: .*(libQt6Gui|libQt6Svg|libX11|libEGL|libGL|libfontconfig)' || true
}
while read -r name args; do
  # shellcheck disable=SC2086
  gui="$(loaded $args)"
  [ -z "$gui" ] || fail "$name loads GUI libraries: $gui"
done <<LIST
no-command
check check $fund
ledger ledger $fund
stats stats $fund
graph-figures graph $fund --share-price
rate rate $fund
future future --principle 1000 --rate 5 --monthly 10 --years 2
summary summary $fund
portfolio portfolio $fund $fund
LIST
gui="$(env -u DISPLAY -u QT_QPA_PLATFORM sh -c "LD_DEBUG=libs \"\$0\" graph \"\$1\" --fund-value --png \"\$2\" 2>&1 > /dev/null" \
         "$tool" "$fund" "$out/libraries.png" | grep 'calling init: .*libQt6Gui' || true)"
[ -n "$gui" ] || fail "a picture was drawn without Qt Gui being loaded: the check above sees nothing"
head -c 4 "$out/libraries.png" | grep -q PNG || fail "graph --png wrote no PNG"
echo "text commands load no GUI library"
