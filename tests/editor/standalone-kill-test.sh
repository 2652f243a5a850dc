#!/usr/bin/env bash
# Kills the standalone app while its editor is open, by SIGTERM and by SIGKILL, and checks that nothing it
# started (the web view's helper and its browser-engine processes) outlives it by more than two seconds.
# Usage: standalone-kill-test.sh <Myrtone standalone binary>
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec bash "$(dirname "$0")/with-display.sh" "$0" "$@"
fi
app_binary=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"

session_processes() { ps -s "$1" -o pid=,args= 2>/dev/null || true; }

status=0
for signal in TERM KILL; do
    # In a session of its own: the session holds the app and everything it starts.
    setsid "$app_binary" >/dev/null 2>&1 &
    app=$!
    started=no
    for _ in $(seq 600); do
        if session_processes "$app" | grep -q -- '--juce-gtkwebkitfork-child'; then started=yes; break; fi
        sleep 0.1
    done
    if [ "$started" = no ]; then
        echo "standalone-kill-test: the editor's web view did not start within 60 s" >&2
        session_processes "$app" >&2
        kill -KILL -- "-$app" 2>/dev/null || true
        exit 1
    fi
    sleep 2 # let the browser engine start its own processes
    kill "-$signal" "$app"
    left=""
    for _ in $(seq 20); do
        sleep 0.1
        left=$(session_processes "$app")
        [ -z "$left" ] && break
    done
    if [ -n "$left" ]; then
        echo "standalone-kill-test: after SIG$signal these processes are still running 2 s later:" >&2
        echo "$left" >&2
        kill -KILL -- "-$app" 2>/dev/null || true
        status=1
    else
        echo "standalone-kill-test: SIG$signal: nothing left"
    fi
    wait "$app" 2>/dev/null || true
done
exit $status
