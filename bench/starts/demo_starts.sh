#!/usr/bin/env bash
# Starts Korvane through the emulator N times on a private Xvfb without a
# session bus, and counts the starts whose main window never appears: hung
# (still running after 20 s) or exited.
#   bench/starts/demo_starts.sh [N] [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-100}
build=${2:-$top/build}

work=$(mktemp -d)
mkdir -p "$work/run" "$work/config"
chmod 700 "$work/run"
: >"$work/config/Korvane.settings"
exec {fd}<> <(:)
# -noreset: by default the X server resets when its last client leaves, here
# each time a start is killed, and refuses the connections that arrive during
# the reset; the next start then fails to reach the display.
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 -u "$fd" number
export DISPLAY=":$number" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS

hung=0
exited=0
for i in $(seq "$n"); do
	setsid "$build/emulator/korvane-emulator" --disc "$top/emulator/discs/demo.disc" \
		-- "$build/program/Korvane" @DEVICE >"$work/out" 2>&1 &
	pid=$!
	shown=no
	for _ in $(seq 200); do
		if xdotool search --onlyvisible --name "^Korvane: Summer Mix" >/dev/null 2>&1; then
			shown=yes
			break
		fi
		kill -0 "$pid" 2>/dev/null || break
		sleep 0.1
	done
	if [[ $shown == no ]]; then
		if kill -0 "$pid" 2>/dev/null; then
			hung=$((hung + 1))
			echo "start $i: hung"
		else
			exited=$((exited + 1))
			echo "start $i: exited: $(grep -v '^Main:' "$work/out" | head -n 1)"
		fi
	fi
	kill -KILL -- "-$pid" 2>/dev/null || true
	wait "$pid" 2>/dev/null || true
done
echo "starts=$n hung=$hung exited=$exited"
