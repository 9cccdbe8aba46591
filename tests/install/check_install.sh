#!/bin/sh
# Installs the build into a fresh folder and checks what the desktop reads
# there: the files, the desktop entry, the MIME package, the metadata, and
# that fund files are known by their signature and by their extension.
#   check_install.sh BUILD_DIR SOURCE_DIR MIME_OF
set -eu
build="$1" source="$2" mime_of="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

share="$prefix/share"
for file in \
  bin/sharetide bin/sharetide-report share/sharetide/SHRTIDE.HLP \
  share/applications/org.sharetide.Sharetide.desktop \
  share/metainfo/org.sharetide.Sharetide.metainfo.xml \
  share/mime/packages/org.sharetide.Sharetide.xml \
  share/icons/hicolor/scalable/apps/org.sharetide.Sharetide.svg \
  share/icons/hicolor/scalable/mimetypes/application-x-sharetide-fund.svg; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  for icon in "$share/icons/hicolor/${size}x${size}/apps/org.sharetide.Sharetide.png" \
              "$share/icons/hicolor/${size}x${size}/mimetypes/application-x-sharetide-fund.png"; do
    [ -f "$icon" ] || { echo "not installed: $icon"; exit 1; }
  done
done

desktop-file-validate "$share/applications/org.sharetide.Sharetide.desktop"
appstreamcli validate --no-net "$share/metainfo/org.sharetide.Sharetide.metainfo.xml"
xmllint --noout "$share/mime/packages/org.sharetide.Sharetide.xml"

# The fund type, as a desktop that has the package finds it.
update-mime-database "$share/mime" 2> /dev/null
work="$(mktemp -d)"
cp "$source/examples/sample.trx" "$work/fund.trx"
cp "$source/examples/sample.trx" "$work/no-extension"
types="$(XDG_DATA_DIRS="$share:/usr/share" "$mime_of" "$work/fund.trx" "$work/no-extension" | tr '\n' ' ')"
rm -rf "$work"
[ "$types" = "application/x-sharetide-fund application/x-sharetide-fund " ] || {
  echo "fund files are seen as: $types"
  exit 1
}
echo "installed and valid"
