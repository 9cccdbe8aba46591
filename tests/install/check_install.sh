#!/bin/sh
# Installs the build into a fresh folder and checks what the desktop reads
# there: the files, the desktop entry, the MIME package, the metadata, the
# manual pages, the small icons, and that fund files are known by their
# signature and by their extension while other programs' .trx files are not
# taken for funds.
#   check_install.sh BUILD_DIR SOURCE_DIR MIME_OF SOFT_PIXELS
set -eu
build="$1" source="$2" mime_of="$3" soft_pixels="$4"
prefix="$(mktemp -d)"
work="$(mktemp -d)"
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
fail() {
  echo "$*"
  exit 1
}

share="$prefix/share"
metainfo="$share/metainfo/org.sharetide.Sharetide.metainfo.xml"
for file in \
  bin/sharetide bin/sharetide-report share/sharetide/SHRTIDE.HLP \
  share/applications/org.sharetide.Sharetide.desktop \
  share/metainfo/org.sharetide.Sharetide.metainfo.xml \
  share/mime/packages/org.sharetide.Sharetide.xml \
  share/icons/hicolor/scalable/apps/org.sharetide.Sharetide.svg \
  share/icons/hicolor/scalable/mimetypes/application-x-sharetide-fund.svg \
  share/doc/sharetide/copyright \
  share/man/man1/sharetide.1.gz share/man/man1/sharetide-report.1.gz; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for size in 16 22 24 32 48 64 128 256; do
  for icon in "$share/icons/hicolor/${size}x${size}/apps/org.sharetide.Sharetide.png" \
              "$share/icons/hicolor/${size}x${size}/mimetypes/application-x-sharetide-fund.png"; do
    [ -f "$icon" ] || fail "not installed: $icon"
  done
done

desktop-file-validate "$share/applications/org.sharetide.Sharetide.desktop"
appstreamcli validate --no-net "$metainfo"
xmllint --noout "$share/mime/packages/org.sharetide.Sharetide.xml"

# The metadata a software centre shows: the licence, where the project
# lives, and pictures that are the README's own.
value() { xmllint --xpath "string($1)" "$metainfo"; }
[ -n "$(value /component/project_license)" ] || fail "the metadata names no project licence"
case "$(value "/component/url[@type='homepage']")" in
  https://*) ;;
  *) fail "the metadata has no homepage" ;;
esac
[ -n "$(value "/component/url[@type='bugtracker']")" ] || fail "the metadata has no bug tracker"
shots="$(value 'count(/component/screenshots/screenshot/image)')"
[ "$shots" -ge 1 ] || fail "the metadata has no screenshots"
i=1
while [ "$i" -le "$shots" ]; do
  picture="$(value "(/component/screenshots/screenshot/image)[$i]")"
  [ -f "$source/docs/${picture##*/}" ] || fail "a screenshot that is not among the pictures: $picture"
  i=$((i + 1))
done

# The copyright file in Debian's machine-readable form.
copyright="$share/doc/sharetide/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  || fail "the copyright file is not in Debian's format"
grep -q '^License: [^ ]' "$copyright" || fail "the copyright file names no licence"
grep -q '@[A-Z_]*@' "$copyright" "$metainfo" && fail "a placeholder was left in the installed files"

# Each manual page reads as one, without a formatter's warning, and names
# its program for the whatis index.
for page in sharetide sharetide-report; do
  gzip -dc "$share/man/man1/$page.1.gz" > "$work/$page.1"
  warnings="$(groff -man -Tutf8 -ww -z "$work/$page.1" 2>&1)"
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  lexgrog "$work/$page.1" | grep -q "\"$page - " || fail "$page.1 has no NAME line for $page"
done

# Every command the report tool's usage lists is described in its page.
commands="$("$prefix/bin/sharetide-report" --help 2>&1 | sed -n 's/^[A-Za-z: ]*sharetide-report \([a-z][a-z]*\).*/\1/p')"
[ -n "$commands" ] || fail "sharetide-report --help lists no command"
for command in $commands; do
  sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$work/sharetide-report.1" | grep -Eq "^\.B[IR]? +$command( |\$)" \
    || fail "sharetide-report.1 does not describe the $command command"
done

# The file's icon at 16 pixels is drawn on the pixel grid.
soft="$("$soft_pixels" "$share/icons/hicolor/16x16/mimetypes/application-x-sharetide-fund.png")"
[ "$soft" -eq 0 ] || fail "the 16-pixel file icon has $soft blurred edge pixels"

# The fund type, as a desktop that has the package finds it.
update-mime-database "$share/mime" 2> /dev/null
cp "$source/examples/sample.trx" "$work/fund.trx"
cp "$source/examples/sample.trx" "$work/no-extension"
: > "$work/new.trx"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<TestRun id="1"><Results/></TestRun>\n' > "$work/results.trx"
types="$(XDG_DATA_DIRS="$share:/usr/share" "$mime_of" "$work/fund.trx" "$work/no-extension" "$work/new.trx" \
           "$work/results.trx" --name "$work/unseen.trx" | tr '\n' ' ')"
expected="application/x-sharetide-fund application/x-sharetide-fund application/x-sharetide-fund"
expected="$expected application/xml application/x-sharetide-fund "
[ "$types" = "$expected" ] || fail "fund, unnamed fund, empty, XML and by-name .trx files are seen as: $types"
# The installed report tool finds its libraries in the installed tree and
# opens the picture writer only for a picture.
for library in graphpictures systemsettings; do
  [ -n "$(find "$prefix/lib"* -path "*/sharetide/$library.so" 2> /dev/null)" ] \
    || fail "the report tool's $library library is not installed"
done
env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/sharetide-report" graph "$work/fund.trx" --share-price \
  --png "$work/graph.png" > /dev/null || fail "the installed report tool cannot draw a graph"
head -c 4 "$work/graph.png" | grep -q PNG || fail "the installed report tool wrote no PNG"
LC_ALL=de_DE.UTF-8 "$prefix/bin/sharetide-report" ledger "$work/fund.trx" | grep -q '5\.000,00' \
  || fail "the installed report tool does not write in the regional form"
LD_DEBUG=libs "$prefix/bin/sharetide-report" check "$work/fund.trx" 2>&1 > /dev/null | grep -q 'calling init: .*libQt6Gui' \
  && fail "the installed report tool loads Qt Gui to check a file"
# The program opens its printing library from the installed tree too.
[ -n "$(find "$prefix/lib"* -path "*/sharetide/printing.so" 2> /dev/null)" ] \
  || fail "the program's printing library is not installed"
echo "installed and valid"
