#!/usr/bin/env bash
# Builds the Debian packages in a tree of their own, configured as the README
# says (no build type), and checks them: lintian reports neither errors nor
# warnings; each package holds its files and names its dependencies;
# unpacked into a scratch root, the desktop entry and metainfo validate and
# the README's example builds against the packaged library and runs.
#   package_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2

# A cache from an earlier run would keep its build type.
rm -f "$work/build/CMakeCache.txt"
cmake -S "$source" -B "$work/build" -DCMAKE_INSTALL_PREFIX=/usr -DKORVANE_BENCH=OFF >/dev/null
grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$work/build/CMakeCache.txt" ||
	{ echo "without a build type the build is not RelWithDebInfo" >&2; exit 1; }
cmake --build "$work/build" -j"${KORVANE_JOBS:-4}" >/dev/null
rm -f "$work"/build/*.deb
(cd "$work/build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/build/CMakeCache.txt")
packages=(libkorvane0 libkorvane-dev korvane korvane-emulator)
debs=()
for package in "${packages[@]}"; do
	debs+=("$(ls "$work"/build/"${package}"_"${version}"_*.deb)")
done
[[ $(ls "$work"/build/*.deb | wc -l) -eq ${#packages[@]} ]] ||
	{ echo "packages other than ${packages[*]}:" "$work"/build/*.deb >&2; exit 1; }
printf 'package: %s\n' "${debs[@]}"

lintian --allow-root --fail-on error,warning "${debs[@]}"

root="$work/root"
rm -rf "$root" "$work/unpacked"
status=0
for deb in "${debs[@]}"; do
	package=$(dpkg-deb -f "$deb" Package)
	mkdir -p "$work/unpacked/$package"
	dpkg-deb -x "$deb" "$work/unpacked/$package"
	dpkg-deb -x "$deb" "$root"
done

# Each file in the package Debian puts it in.
check_files() {
	local package=$1 file
	shift
	for file; do
		compgen -G "$work/unpacked/$package/$file" >/dev/null ||
			{ echo "missing from $package: /$file" >&2; status=1; }
	done
}
check_files libkorvane0 'usr/lib/*/libkorvane.so.0' 'usr/lib/*/libkorvaneplatform.so.0'
check_files libkorvane-dev usr/include/korvane/libkorvane.h 'usr/lib/*/libkorvane.so' \
	'usr/lib/*/libkorvaneplatform.so' 'usr/lib/*/pkgconfig/libkorvane.pc'
check_files korvane usr/bin/Korvane usr/bin/korvane-open usr/bin/korvane-cli \
	usr/lib/udev/rules.d/70-korvane.rules \
	usr/share/applications/com.vantor.Korvane.desktop \
	usr/share/metainfo/com.vantor.Korvane.metainfo.xml \
	usr/share/man/man1/Korvane.1.gz usr/share/man/man1/korvane-open.1.gz \
	usr/share/man/man1/korvane-cli.1.gz
check_files korvane-emulator usr/bin/korvane-emulator usr/share/man/man1/korvane-emulator.1.gz \
	usr/share/korvane/discs/demo.disc
for size in 16 32 48 64 128 256; do
	icon=$work/unpacked/korvane/usr/share/icons/hicolor/${size}x${size}/apps/korvane.png
	identify -format '%w %h\n' "$icon" | grep -qx "$size $size" ||
		{ echo "icon ${size}x${size} missing or of another size" >&2; status=1; }
done

# What each package needs besides what dpkg-shlibdeps finds.
check_depends() {
	local package=$1 needed=$2 depends
	depends=$(dpkg-deb -f "$work/build/${package}_${version}_"*.deb Depends)
	[[ ", $depends," == *", $needed,"* ]] ||
		{ echo "$package does not depend on $needed: $depends" >&2; status=1; }
}
check_depends libkorvane-dev "libkorvane0 (= $version)"
check_depends korvane "libkorvane0 (= $version)"
check_depends korvane-emulator umockdev

# The manual pages are filled in, and Korvane(1)'s SEE ALSO and the README
# name each one; the pages the README points at in the build tree are there.
for page in "$root"/usr/share/man/man1/*.1.gz; do
	name=$(basename "$page" .1.gz)
	if zgrep -n '@[A-Za-z_]*@' "$page" >&2; then
		echo "$name(1) is not filled in" >&2
		status=1
	fi
	[[ $name == Korvane ]] || zcat "$root/usr/share/man/man1/Korvane.1.gz" |
		sed -n '/^\.SH SEE ALSO/,/^\.SH/p' | grep -q "^\.BR $name (1)" ||
		{ echo "Korvane(1) does not refer to $name(1)" >&2; status=1; }
	grep -q "man $name\b" "$source/README.md" ||
		{ echo "the README does not name $name(1)" >&2; status=1; }
done
for built in $(grep -o 'man build/[^`]*\.1' "$source/README.md" | sed 's/^man build\///'); do
	[[ -f $work/build/$built ]] && ! grep -q '@[A-Za-z_]*@' "$work/build/$built" ||
		{ echo "the README's build/$built is not a built page" >&2; status=1; }
done

grep -qx 'Exec=korvane-open' "$root/usr/share/applications/com.vantor.Korvane.desktop"
desktop-file-validate "$root/usr/share/applications/com.vantor.Korvane.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.vantor.Korvane.metainfo.xml"

pc=$(ls "$root"/usr/lib/*/pkgconfig/libkorvane.pc)
PKG_CONFIG_PATH=$(dirname "$pc") LD_LIBRARY_PATH=$(dirname "$(dirname "$pc")") \
	"$source/tests/packaging/readme_example.sh" "$source/README.md" "$root/usr/bin/korvane-emulator" \
	"$root/usr/share/korvane/discs/demo.disc" "$source/tests/packaging/readme_example.out" ||
	status=1
exit $status
