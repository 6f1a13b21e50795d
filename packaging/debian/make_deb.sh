#!/bin/sh
# make_deb.sh NAME IDENTIFIER PROGRAM EXTENSION GENERATED ICONS EPOCH OUTPUT
# The Debian package: the program and its web process extension, its desktop entry, AppStream
# metadata and icons laid out as installed, the dependencies computed from the libraries both
# link, and no maintainer scripts. Every file is dated EPOCH, so that the same inputs give the same
# package.
set -eu
name=$1 id=$2 program=$3 extension=$4 generated=$5 icons=$6 epoch=$7 output=$8
umask 022
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The layout of a source tree: debian/ with the control files, debian/NAME the package's root.
root=$work/debian/$name

install -D -m 0755 "$program" "$root/usr/bin/$name"
# The program looks for its extension in lib/NAME/web-process-extensions beside its bin folder.
extension_file=usr/lib/$name/web-process-extensions/$(basename "$extension")
install -D -m 0644 "$extension" "$root/$extension_file"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$name" "$root/$extension_file"
install -D -m 0644 "$generated/desktop" "$root/usr/share/applications/$id.desktop"
install -D -m 0644 "$generated/metainfo.xml" "$root/usr/share/metainfo/$id.metainfo.xml"
hicolor=$root/usr/share/icons/hicolor
install -D -m 0644 "$icons/32x32.png" "$hicolor/32x32/apps/$id.png"
install -D -m 0644 "$icons/48x48.png" "$hicolor/48x48/apps/$id.png"
install -D -m 0644 "$icons/64x64.png" "$hicolor/64x64/apps/$id.png"
install -D -m 0644 "$icons/128x128.png" "$hicolor/128x128/apps/$id.png"
install -D -m 0644 "$icons/128x128@2x.png" "$hicolor/128x128@2/apps/$id.png"
install -D -m 0644 "$icons/128x128@2x.png" "$hicolor/256x256/apps/$id.png"
install -D -m 0644 "$icons/icon.svg" "$hicolor/scalable/apps/$id.svg"
install -d -m 0755 "$root/usr/share/man/man1"
gzip -9n <"$generated/manual.1" >"$root/usr/share/man/man1/$name.1.gz"
install -D -m 0644 "$generated/copyright" "$root/usr/share/doc/$name/copyright"
gzip -9n <"$generated/changelog" >"$root/usr/share/doc/$name/changelog.gz"
chmod 0644 "$root/usr/share/doc/$name/changelog.gz" "$root/usr/share/man/man1/$name.1.gz"

cp "$generated/control" "$generated/changelog" "$work/debian/"
mkdir -m 0755 "$root/DEBIAN"
(
  cd "$work"
  dpkg-shlibdeps -Tdebian/substvars "debian/$name/usr/bin/$name" "debian/$name/$extension_file"
  dpkg-gencontrol "-p$name" "-Pdebian/$name" -Tdebian/substvars -fdebian/files
  cd "debian/$name"
  find usr -type f -exec md5sum {} + | LC_ALL=C sort -k2 >DEBIAN/md5sums
)
chmod 0644 "$root/DEBIAN/md5sums"
find "$root" -exec touch --no-dereference --date="@$epoch" {} +
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build "$root" "$output" >/dev/null
