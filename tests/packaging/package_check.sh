#!/usr/bin/env bash
# Builds the Debian package in a tree of its own and checks it: lintian
# reports no errors; unpacked into a scratch root, the package holds every
# installed file, and its desktop entry and metainfo validate.
#   package_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2

cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_INSTALL_PREFIX=/usr -DKORVANE_BENCH=OFF >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
rm -f "$work"/build/korvane_*.deb
(cd "$work/build" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/build/korvane_*_*.deb)
echo "package: $deb"

# Errors fail the check; warnings are shown.
lintian --allow-root --fail-on error "$deb"

root="$work/root"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
status=0
for file in usr/bin/Korvane usr/bin/korvane-open usr/bin/korvane-emulator usr/bin/korvane-cli \
	usr/lib/udev/rules.d/70-korvane.rules \
	usr/share/applications/com.vantor.Korvane.desktop \
	usr/share/metainfo/com.vantor.Korvane.metainfo.xml \
	usr/share/man/man1/Korvane.1.gz usr/share/man/man1/korvane-open.1.gz \
	usr/share/man/man1/korvane-emulator.1.gz usr/share/man/man1/korvane-cli.1.gz \
	usr/include/korvane/libkorvane.h \
	usr/share/korvane/discs/demo.disc; do
	[[ -e $root/$file ]] || { echo "missing from the package: /$file" >&2; status=1; }
done
for size in 16 32 48 64 128 256; do
	icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/korvane.png
	identify -format '%w %h\n' "$icon" | grep -qx "$size $size" ||
		{ echo "icon ${size}x${size} missing or of another size" >&2; status=1; }
done
ls "$root"/usr/lib/*/libkorvane.so.0 "$root"/usr/lib/*/pkgconfig/libkorvane.pc >/dev/null
grep -qx 'Exec=korvane-open' "$root/usr/share/applications/com.vantor.Korvane.desktop"
desktop-file-validate "$root/usr/share/applications/com.vantor.Korvane.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.vantor.Korvane.metainfo.xml"
exit $status
