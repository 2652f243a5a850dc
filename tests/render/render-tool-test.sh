#!/usr/bin/env bash
# Drives myrtone-render as a user would: the parameter listing, a render, a state round trip, the master
# chain over a WAV file, and every kind of bad input (one clear line on stderr, exit code 2, no output file).
set -u
render="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

listing=$("$render" --list-params)
[ "$(printf '%s\n' "$listing" | wc -l)" -eq 122 ] || fail "--list-params does not print 122 lines"
printf '%s\n' "$listing" | head -n 1 | grep -qP '^0\tmasterVolume\tMaster Volume\tfloat\t-24\t6\t0$' \
    || fail "first parameter line: $(printf '%s\n' "$listing" | head -n 1)"
printf '%s\n' "$listing" | grep -qP '^121\tpitchBendRange\tPitch Bend Range\tchoice\t0\t24\t2\t0\|1\|2\|' \
    || fail "last parameter line"
printf '%s\n' "$listing" | grep -qP '^97\tdelayDivision\tDelay Division\tchoice\t0\t6\t2\t1/1\|1/2\|1/4\|1/8\|1/16\|1/8t\|1/4t$' \
    || fail "division choices"

"$render" --out "$work/a.wav" --rate 44100 --block 100 --seconds 0.5 --set voiceMode=Poly --set osc2Sync=on \
    --set filterCutoff=1500 --patch LFO1_OUT:LPF_IN --note 60:0.8:0:0.25 --save-state "$work/s.bin" 2>/dev/null \
    || fail "a plain render failed"
# 32-bit float stereo WAV: 44 header bytes (or more) + 0.5 s * 44100 * 2 channels * 4 bytes.
size=$(stat -c %s "$work/a.wav" 2>/dev/null || echo 0)
[ "$size" -ge $((22050 * 8)) ] && [ "$size" -lt $((22050 * 8 + 200)) ] || fail "WAV size $size"
"$render" --out "$work/b.wav" --seconds 0.1 --state "$work/s.bin" --save-state "$work/s2.bin" 2>/dev/null \
    || fail "loading a saved state failed"
cmp -s "$work/s.bin" "$work/s2.bin" || fail "a state loaded and saved again differs"
grep -qa 'patchRoutingMask="4"' "$work/s.bin" || fail "--patch LFO1_OUT:LPF_IN is not bit 2"

# A range end typed as the table writes it is inside the range (the stored float end is not below it).
"$render" --out "$work/ends.wav" --seconds 0.01 --set delayFeedback=0.95 --set flangerFeedback=0.9 \
    --set reverbDecay=0.6 --set eqLowQ=0.2 --set chorusRate=0.05 --set subOctave=-2 2>/dev/null \
    || fail "values at the ends of their ranges are refused"

# The master chain alone over a WAV file: the file's rate, stereo float out, one sample out per sample in.
le() { local v=$1 n=$2 i; for ((i = 0; i < n; i++)); do printf '\\x%02x' $(((v >> (8 * i)) & 255)); done; }
# The sample rate field of the "fmt " chunk (the writer may put other chunks first).
wav_rate() { local at; at=$(grep -obUa 'fmt ' "$1" | head -n 1 | cut -d: -f1); od -An -tu4 -j$((at + 12)) -N4 "$1" | tr -d ' '; }
# 0.1 s of a 16-bit mono square wave at 22050 Hz, 50 samples up and 50 down, behind a hand-made 44-byte header.
frames=2200
high=$(for ((i = 0; i < 50; i++)); do le 0x2000 2; done)
low=$(for ((i = 0; i < 50; i++)); do le 0xe000 2; done)
{
    printf "RIFF$(le $((36 + frames * 2)) 4)WAVEfmt $(le 16 4)$(le 1 2)$(le 1 2)$(le 22050 4)$(le 44100 4)$(le 2 2)$(le 16 2)"
    printf "data$(le $((frames * 2)) 4)"
    for ((i = 0; i < frames / 100; i++)); do printf "$high$low"; done
} > "$work/mono16.wav"
"$render" --effects-input "$work/mono16.wav" --out "$work/fx16.wav" --set distMix=1 --set distDrive=8 2>/dev/null \
    || fail "--effects-input with a 16-bit mono file failed"
size=$(stat -c %s "$work/fx16.wav" 2>/dev/null || echo 0)
[ "$size" -ge $((frames * 8)) ] && [ "$size" -lt $((frames * 8 + 200)) ] || fail "--effects-input WAV size $size"
[ "$(wav_rate "$work/fx16.wav")" = 22050 ] || fail "--effects-input does not keep the file's rate"
# The float render from above with and without an audible delay: the --set values reach the chain.
"$render" --effects-input "$work/a.wav" --out "$work/dry.wav" 2>/dev/null || fail "--effects-input (float) failed"
"$render" --effects-input "$work/a.wav" --out "$work/echo.wav" --set delayMix=0.5 --set delayTime=0.1 2>/dev/null \
    || fail "--effects-input with a delay failed"
cmp -s "$work/dry.wav" "$work/echo.wav" && fail "delayMix=0.5 changed nothing"

# A timed set lands on its sample: with --at 0.25 s (sample 12000 at 48 kHz, inside a 512-sample block) the
# render is the plain one up to sample 11999 and differs from sample 12000 on.
"$render" --out "$work/plain.wav" --seconds 0.3 --note 60:0.8:0:0.3 2>/dev/null || fail "render for --at failed"
"$render" --out "$work/at.wav" --seconds 0.3 --note 60:0.8:0:0.3 --at 0.25:masterVolume=-24 2>/dev/null \
    || fail "--at render failed"
data=$(( $(grep -obUa 'data' "$work/plain.wav" | head -n 1 | cut -d: -f1) + 8 ))
cmp -s -n $((12000 * 8)) "$work/plain.wav" "$work/at.wav" || fail "--at changed the sound before its time"
cmp -s -n 8 -i $((data + 12000 * 8)) "$work/plain.wav" "$work/at.wav" && fail "--at did not change sample 12000"

echo "not a state" > "$work/bad.bin"
printf 'MThd' > "$work/bad.mid"
expect_error() {
    local what="$1" pattern="$2"
    shift 2
    rm -f "$work/out.wav"
    err=$("$render" --out "$work/out.wav" "$@" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 2 ] || fail "$what: exit code $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$what: not one line: $err"
    printf '%s' "$err" | grep -q -- "$pattern" || fail "$what: message '$err' does not name $pattern"
    [ ! -e "$work/out.wav" ] || fail "$what: output file left behind"
}
expect_error "unknown id" "--set" --set nope=1
expect_error "unparsable value" "--set" --set filterCutoff=abc
expect_error "out of range" "--set" --set filterCutoff=30000
expect_error "just above a range end" "outside 0..0.95" --set delayFeedback=0.9500001
expect_error "unknown choice" "--set" --set voiceMode=Chord
expect_error "bad patch" "--patch" --patch LFO1_OUT:NOWHERE
expect_error "bad timed set" "--at" --at 0.1:nope=1
expect_error "bad time" "--at" --at soon:filterCutoff=100
expect_error "negative length" "--note" --note 60:0.5:0:-1
expect_error "bad note" "--note" --note 60:0.5
expect_error "block 0" "--block" --block 0
expect_error "rate too low" "--rate" --rate 4000
expect_error "rate too high" "--rate" --rate 400000
expect_error "missing state" "--state" --state "$work/missing.bin"
expect_error "bad state" "--state" --state "$work/bad.bin"
expect_error "bad midi" "--midi" --midi "$work/bad.mid"
expect_error "unknown flag" "--frobnicate" --frobnicate
expect_error "effects input not a WAV" "--effects-input" --effects-input "$work/bad.bin"
expect_error "effects input missing" "--effects-input" --effects-input "$work/missing.wav"
err=$("$render" --seconds 1 2>&1); [ $? -eq 2 ] && printf '%s' "$err" | grep -q -- "--out" || fail "missing --out"

[ "$failures" -eq 0 ] && echo "render tool: all checks passed"
exit "$failures"
