#!/usr/bin/env bash
# Starts the standalone app under a display (Xvfb when none is set), waits for the page and saves the screen.
# Usage: standalone-screenshot.sh <Myrtone standalone binary> <output.png>
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec bash "$(dirname "$0")/with-display.sh" "$0" "$@"
fi
mkdir -p "$(dirname "$2")"
# In a session of its own, so that the web view's helper process goes down with the app.
setsid "$1" >/dev/null 2>&1 &
app=$!
trap 'kill -- -$app 2>/dev/null || true; wait $app 2>/dev/null || true' EXIT
sleep "${SCREENSHOT_WAIT:-10}"
import -window root "$2"
