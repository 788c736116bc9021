#!/usr/bin/env bash
# Builds the README's example, app.cpp, with the README's own command line
# as C++17 and as C++20 against the libkorvane that pkg-config finds, and
# runs each on the emulated recorder with the demo disc, as the README does.
#   readme_example.sh README EMULATOR DEMO_DISC EXPECTED
# EXPECTED holds the lines the example prints; the library's traces around
# them are left out. For a staged tree, PKG_CONFIG_PATH and LD_LIBRARY_PATH
# point into it.
set -euo pipefail
readme=$1 emulator=$2 disc=$3 expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The indented block that begins with "// app.cpp", without its indent.
awk '/^    \/\/ app\.cpp/ { on = 1 } on && /^[^ \t]/ { exit } on { sub(/^    /, ""); print }' \
	"$readme" >"$work/app.cpp"
build=$(grep -m 1 '^    g++ app\.cpp ' "$readme" | sed 's/^    //')
[[ -s $work/app.cpp && $build == *'-o app'* ]] ||
	{ echo "readme_example: no example in $readme" >&2; exit 1; }

status=0
for std in c++17 c++20; do
	rm -f "$work/app"
	if ! (cd "$work" && eval "$build -std=$std -Wall -Wextra -Werror"); then
		echo "readme_example: the example does not build as $std" >&2
		status=1
		continue
	fi
	if ! "$emulator" --disc "$disc" -- "$work/app" @DEVICE >"$work/out" 2>"$work/err"; then
		echo "readme_example: the example built as $std failed:" >&2
		cat "$work/err" >&2
		status=1
		continue
	fi
	grep -E "^(Summer Mix|[ 0-9][0-9]  )" "$work/out" >"$work/lines" || true
	diff -u "$expected" "$work/lines" >&2 ||
		{ echo "readme_example: the example built as $std printed otherwise" >&2; status=1; }
done
[[ $status -eq 0 ]] && echo "readme_example: built as C++17 and C++20 and ran"
exit $status
