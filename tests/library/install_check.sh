#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds a program with nothing but
# the installed files and pkg-config, and runs it against the emulator.
# Usage: install_check.sh BUILD_DIR EMULATOR APP_SOURCE DISC
set -euo pipefail
build=$1 emulator=$2 source=$3 disc=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for component in library development; do
	cmake --install "$build" --prefix "$scratch/prefix" --component $component >/dev/null
done
pc=$(find "$scratch/prefix" -name libkorvane.pc -print -quit)
test -n "$pc" || { echo "libkorvane.pc was not installed" >&2; exit 1; }
export PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(pkg-config --variable=libdir libkorvane)

# The compiler sees no source tree: only the prefix.
g++ -std=c++20 -Wall -Werror -o "$scratch/app" "$source" $(pkg-config --cflags --libs libkorvane) \
	-Wl,-rpath,"$libdir"

"$emulator" --disc "$disc" -- "$scratch/app" @DEVICE 2 "New Name" >"$scratch/out" 2>"$scratch/err"

expected=$'disc: Check\n1\tOpening\t3:05.07\n2\t<UNTITLED>\t0:42.00\n3\tClosing\t12:34.56\nrenamed: 1 New Name'
if [ "$(cat "$scratch/out")" != "$expected" ]; then
	echo "unexpected output:" >&2
	cat "$scratch/out" >&2
	echo "--- standard error:" >&2
	cat "$scratch/err" >&2
	exit 1
fi
echo "installed library works: 1 passed, 0 failed"
