# A private X session for the demo and the desktop test: Xvfb with the
# openbox window manager, driven by xdotool. Source it, then:
#   x_start WORK         starts the server and the window manager (afresh,
#                        up to three times, when the window manager cannot
#                        reach the server); exports DISPLAY, XDG_RUNTIME_DIR
#                        (WORK/run) and QT_QPA_PLATFORM=xcb
#   x_window TITLE       waits (up to 60 s) until a window of exactly that
#                        title is shown and prints its id
#   x_window_gone TITLE  waits (up to 60 s) until no such window is shown
#   x_wait_for CMD...    runs CMD every 0.1 s until it succeeds (up to 60 s)
#   x_shot ID FILE       raises the window and writes a PNG of it
#   x_stop               ends the window manager and the server
# Every wait is for a condition, bounded generously; none is a fixed sleep.

x_start() {
	local work=$1 attempt
	mkdir -p "$work/run"
	chmod 700 "$work/run"
	export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
	# Servers that start and stop at the same time on this machine share the
	# display numbers; now and then a client cannot reach the server just
	# started. The window manager then ends at once: start afresh.
	for attempt in 1 2 3; do
		x_session "$work" && return 0
		x_stop
		echo "xsession: no X session (attempt $attempt)" >&2
		echo "--- Xvfb's output" >&2; cat "$work/xvfb.log" >&2
		echo "--- openbox's output" >&2; cat "$work/openbox.log" >&2
	done
	return 1
}

x_session() {
	local work=$1 number
	exec {x_fd}<> <(:)
	Xvfb -displayfd "$x_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
	x_server=$!
	read -r -t 120 -u "$x_fd" number || { echo "xsession: Xvfb did not start" >&2; return 1; }
	exec {x_fd}<&-
	export DISPLAY=":$number"
	openbox --sm-disable >"$work/openbox.log" 2>&1 &
	x_manager=$!
	# openbox announces itself on the root window once it manages windows.
	x_wait_for x_managed_or_gone && kill -0 "$x_manager" 2>/dev/null && x_managed
}

x_managed() {
	xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

x_managed_or_gone() {
	x_managed || ! kill -0 "$x_manager"
}

x_no_window() {
	! xdotool search --onlyvisible --name "$1"
}

x_stop() {
	# Either may have ended already.
	[[ -n ${x_manager:-} ]] && { kill "$x_manager" 2>/dev/null; wait "$x_manager" 2>/dev/null; } || true
	[[ -n ${x_server:-} ]] && { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; } || true
	x_manager= x_server=
	return 0
}

x_wait_for() {
	local _
	for _ in $(seq 600); do
		"$@" >/dev/null 2>&1 && return 0
		sleep 0.1
	done
	echo "xsession: gave up waiting for: $*" >&2
	return 1
}

x_title_pattern() {
	printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
}

x_window() {
	local pattern id
	pattern=$(x_title_pattern "$1")
	x_wait_for xdotool search --onlyvisible --name "$pattern" || return 1
	id=$(xdotool search --onlyvisible --name "$pattern" | tail -n 1)
	echo "$id"
}

x_window_gone() {
	local pattern
	pattern=$(x_title_pattern "$1")
	x_wait_for x_no_window "$pattern"
}

x_shot() {
	# Raised first, so that no other window covers it.
	xdotool windowactivate --sync "$1"
	import -frame -window "$1" "$2"
}
