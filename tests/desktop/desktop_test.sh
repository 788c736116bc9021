#!/usr/bin/env bash
# Korvane on a real X server (Xvfb) with a window manager (openbox), started
# through korvane-open against the emulated recorder, driven only by X
# input from xdotool:
#   "|>" makes the recorder play; "Disc Listing" from the menu, a double
#   click on the third row, a new name and Enter rename the third track on
#   the recorder and in the row; "Disc Name" (Ctrl+N) renames the disc and
#   the title bar follows; closing the main window quits and writes the
#   settings file.
# Screenshots of the main window, the listing and the edit window go to
# SHOTS (default: the work folder).
#   desktop_test.sh BUILD_DIR SOURCE_DIR [SHOTS]
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
shots=${3:-$work/shots}
mkdir -p "$shots"
. "$source/scripts/lib/xsession.sh"

app=
finish() {
	local rc=$?
	set +e
	[[ -n $app ]] && { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
	x_stop
	if [[ $rc -ne 0 ]]; then
		echo "--- Korvane's output" >&2; tail -n 40 "$work/out" >&2
		echo "--- the emulator's log" >&2; tail -n 20 "$work/err" >&2
	fi
	rm -rf "$work"
	exit "$rc"
}
trap finish EXIT
fail() { echo "desktop_test: $*" >&2; exit 1; }
# The output so far holds the text (fixed string, tabs written as \t).
said() { grep -qF -- "$(printf "$2")" "$1"; }
test_more_shown() { [[ $(shown) -gt $1 ]]; }
# The third row's text as the screen shows it, as a picture.
third_row() { import -window "$1" -crop 190x10+100+53 +repage "$2"; }
# The third row differs from the picture.
row_changed() { third_row "$1" "$work/now.png" && ! compare -metric AE "$2" "$work/now.png" null: 2>/dev/null; }

x_start "$work"
mkdir -p "$work/config"
export XDG_CONFIG_HOME="$work/config"
# Default frames; the listing is opened from the menu.
printf 'Control Left: 30.00\nControl Right: 295.00\nControl Top: 30.00\nControl Bottom: 118.00\nList Left: 340.00\nList Right: 640.00\nList Top: 40.00\nList Bottom: 440.00\nSaveWindow: true\nOpen Tracklist: false\n' \
	>"$work/config/Korvane.settings"

"$build/emulator/korvane-emulator" --disc "$source/emulator/discs/demo.disc" --log \
	--result "$work/result.disc" -- "$build/program/korvane-open" >"$work/out" 2>"$work/err" &
app=$!

main=$(x_window "Korvane: Summer Mix '02") || fail "no main window"
said "$work/out" 'korvane-open:\tStarting Korvane on /dev/bus/usb/' || fail "not started by korvane-open"
xdotool windowactivate --sync "$main"

# "|>" is the fifth button: 15 + 35 * 4 to 45 + 35 * 4 across, below the
# menu bar.
xdotool mousemove --window "$main" 170 46 click 1
x_wait_for said "$work/err" 'emulator: command 00 18 c3 ff 75' || fail "no play command"
x_wait_for grep -qE $'PollMD:\t\tPosition: 0:0[1-9]' "$work/out" || fail "the recorder does not play"
x_shot "$main" "$shots/main-window.png"

# Windows > Disc Listing, from the menu with the mouse and the keyboard.
# The menu is a window of its own: wait until it is shown.
shown() { xdotool search --onlyvisible --class Korvane | wc -l; }
[[ $(shown) -eq 1 ]] || fail "expected the main window alone"
xdotool mousemove --window "$main" 20 9 click 1
x_wait_for test_more_shown 1
xdotool key Down Down Return
list=$(x_window "Korvane: Track Listing") || fail "no listing window"
x_wait_for said "$work/out" 'MakeList:\tDone - Returning' || fail "listing not filled"

# The rows are 16 pixels high below the header; this is the third one's
# middle for any header from 10 to 28 pixels.
xdotool windowactivate --sync "$list"
# Shown, not only listed: the third row differs from the empty space below
# the last one.
import -window "$list" -crop 190x10+100+350 +repage "$work/empty.png"
x_wait_for row_changed "$list" "$work/empty.png" || fail "the rows are not shown"
third_row "$list" "$work/before.png"
xdotool mousemove --window "$list" 150 58 click --repeat 2 --delay 100 1
edit=$(x_window "Korvane: Edit Track 3") || fail "no edit window for track 3"
xdotool windowactivate --sync "$edit"
x_shot "$edit" "$shots/edit-window.png"
xdotool key ctrl+a
xdotool type --delay 30 "Sea Glass"
xdotool key Return
x_window_gone "Korvane: Edit Track 3" || fail "the edit window stays"
x_wait_for row_changed "$list" "$work/before.png" || fail "the row does not show the new name"
x_shot "$list" "$shots/track-listing.png"

# Disc Name by its shortcut.
xdotool windowactivate --sync "$main"
xdotool key ctrl+n
edit=$(x_window "Korvane: Edit  Disc") || fail "no edit window for the disc"
xdotool windowactivate --sync "$edit"
xdotool key ctrl+a
xdotool type --delay 30 "Winter Mix"
xdotool key Return
main=$(x_window "Korvane: Winter Mix") || fail "the title bar does not follow the disc name"

# Closing the main window through the window manager quits.
xdotool windowactivate --sync "$main"
xdotool key alt+F4
x_wait_for sh -c "! kill -0 $app" || fail "Korvane does not quit"
wait "$app" || fail "Korvane ended with status $?"
app=

grep -q '^track = 3:18.44 | SP | Sea Glass$' "$work/result.disc" || fail "track 3 not renamed on the recorder"
grep -q '^title = 0;Winter Mix//' "$work/result.disc" || fail "disc not renamed on the recorder"
grep -q '^Open Tracklist: false$' "$work/config/Korvane.settings" || fail "settings not written"
said "$work/out" '~Settings:\tExiting' || fail "settings not written back"
echo "desktop_test: passed; screenshots in $shots"
