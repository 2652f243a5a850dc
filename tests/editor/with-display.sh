#!/usr/bin/env bash
# Runs a command under the current display, or under a private Xvfb when there is none, with a session bus.
set -euo pipefail
# A desktop always has a session bus. Without one, GLib in the web view's helper would start a bus of its own for
# the display (dbus-launch --autolaunch, where dbus-x11 is installed), which outlives the program under test.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- bash "$0" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
command -v Xvfb >/dev/null || { echo "with-display: Xvfb is missing (scripts/install-deps.sh)" >&2; exit 1; }
# Xvfb picks a free display number itself and writes it to the given descriptor: two tests started at the same
# moment never share (and then lose) one display.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1440x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
done
n=$(tr -dc '0-9' < "$number_file")
[ -n "$n" ] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$n" "$@"
