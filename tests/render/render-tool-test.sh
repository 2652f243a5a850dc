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

# --midi without --seconds: the whole file and its tails, ending with 2.5 s of exact silence after the last event, at
# the latest 30 s after it. midi FILE EVENT...: a one-track file at 120 BPM (960 ticks a second), each EVENT
# on|off:NOTE:SECONDS in time order; the end of the track comes with the last.
midi() {
    python3 - "$@" <<'PY'
import struct, sys
def vlq(n):
    out = [n & 127]
    while n > 127:
        n >>= 7
        out.insert(0, 128 | (n & 127))
    return bytes(out)
track, now = b"", 0
for event in sys.argv[2:]:
    kind, note, at = event.split(":")
    tick = round(float(at) * 960)
    track += vlq(tick - now) + bytes([0x90 if kind == "on" else 0x80, int(note), 100])
    now = tick
track += b"\x00\xff\x2f\x00"
with open(sys.argv[1], "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track)
PY
}
# wav_facts FILE SECONDS: the length in frames, the frames of exact silence at the end, and the last frame that
# sounds after SECONDS (-1 if none); the output is 32-bit float stereo.
wav_facts() {
    python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
rate = struct.unpack_from("<I", data, data.find(b"fmt ") + 12)[0]
at = data.find(b"data")
size = struct.unpack_from("<I", data, at + 4)[0]
samples = struct.unpack_from("<%df" % (size // 4), data, at + 8)
frames = len(samples) // 2
sounding = [i for i in range(frames) if samples[2 * i] != 0.0 or samples[2 * i + 1] != 0.0]
last = sounding[-1] if sounding else -1
print(frames, frames - 1 - last, last if last >= round(float(sys.argv[2]) * rate) else -1)
PY
}
# A song of 5 s (the last note ends at 5 s) with a 1.5 s echo: the release and the echo of the note from 4.5 s, which
# comes after a pause, sound past the file's end (beyond 6.4 s), then 2.5 s of silence (20000 frames at 8 kHz).
midi "$work/song.mid" on:60:0 off:60:1 on:64:4.5 off:64:5
"$render" --out "$work/song.wav" --rate 8000 --midi "$work/song.mid" --set delayMix=0.5 --set delayTime=1.5 \
    --set delayFeedback=0 2>/dev/null || fail "--midi render without --seconds failed"
read -r frames silent last <<< "$(wav_facts "$work/song.wav" 6.4)"
[ "$last" -ge 0 ] || fail "--midi: the echo after the file's end is cut (last sound at frame $((frames - 1 - silent)))"
[ "$silent" -eq 20000 ] || fail "--midi: the render ends with $silent silent frames, not 2.5 s"
# A note the file never releases sounds for ever: the render stops 30 s after the last event, and says so.
midi "$work/drone.mid" on:48:0 on:55:1
err=$("$render" --out "$work/drone.wav" --rate 8000 --midi "$work/drone.mid" 2>&1 >/dev/null) \
    || fail "--midi render of a drone failed"
read -r frames silent last <<< "$(wav_facts "$work/drone.wav" 30)"
[ "$frames" -eq $((31 * 8000)) ] && [ "$silent" -eq 0 ] || fail "--midi drone: $frames frames, $silent silent at the end"
printf '%s' "$err" | grep -q "30 s after the last event" || fail "--midi drone: no note on stderr: $err"
# --seconds given renders exactly that long, the file or not.
"$render" --out "$work/part.wav" --rate 8000 --midi "$work/song.mid" --seconds 2 2>/dev/null || fail "--midi --seconds"
read -r frames silent last <<< "$(wav_facts "$work/part.wav" 0)"
[ "$frames" -eq 16000 ] || fail "--midi --seconds 2 gave $frames frames"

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
