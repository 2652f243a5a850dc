#!/usr/bin/env bash
# Loads the built LV2 bundle with a real LV2 host library (lilv, through lv2info) and checks what a host sees.
set -u
bundle="$1"
[ -d "$bundle" ] || { echo "FAIL: no LV2 bundle at $bundle"; exit 1; }
uri="https://myrtone.example.org/plugins/myrtone"
info=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2>&1)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
printf '%s\n' "$info" | grep -q "^$uri" || fail "lv2info does not know $uri"
printf '%s\n' "$info" | grep -qE '^\s*Name:\s+Myrtone$' || fail "plug-in name"
printf '%s\n' "$info" | grep -q 'InstrumentPlugin' || fail "not an instrument"
printf '%s\n' "$info" | grep -A6 'Type:.*InputPort' | grep -q 'AtomPort' || fail "no atom input port"
printf '%s\n' "$info" | grep -q 'midi#MidiEvent' || fail "no MIDI input"
[ "$(printf '%s\n' "$info" | grep -c 'AudioPort')" -ge 2 ] || fail "fewer than two audio ports"
[ "$failures" -eq 0 ] && echo "LV2 bundle: all checks passed" || printf '%s\n' "$info" | head -80
exit "$failures"
