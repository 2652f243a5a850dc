#!/usr/bin/env bash
# The package on a Debian 12 that has only what apt installs for it: no -dev packages, no build tools.
#
#   runtime-only.sh PACKAGE.deb SCREENSHOT_FOLDER
#
# A minimal Debian 12 (debootstrap --variant=minbase, from the mirror the system's apt sources name) is made once
# and cached under ~/.cache/myrtone/runtime-root-<hash of its package list>; every run works on a throw-away
# overlay of it, in a private mount namespace, so nothing of a run is kept but the downloaded packages. In it:
# the package is installed with apt alone (so its Depends are complete), myrtone-render renders a note, the
# standalone app paints its page and jalv.gtk3 shows the LV2 editor painted (under the host's Xvfb; screenshots
# in SCREENSHOT_FOLDER), and purging the package leaves no file of Myrtone behind.
# Needs root (debootstrap, mounts, chroot).
set -euo pipefail

if [ "${1:-}" = --inside ]; then
    shift
else
    [ $# -eq 2 ] || { echo "usage: runtime-only.sh PACKAGE.deb SCREENSHOT_FOLDER" >&2; exit 2; }
    [ "$(id -u)" -eq 0 ] || { echo "runtime-only: needs root (debootstrap, mount, chroot)" >&2; exit 1; }
    [ -f "$1" ] || { echo "runtime-only: no package at $1 (make package)" >&2; exit 2; }
    here="$(cd "$(dirname "$0")" && pwd)"
    root="$(cd "$here/../.." && pwd)"
    cache="${MYRTONE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/myrtone}"
    command -v debootstrap >/dev/null || bash "$root/scripts/install-deps.sh" test

    # The cached system: what debootstrap installs, plus nothing. Its name changes with this list.
    suite=bookworm
    include=ca-certificates
    base="$cache/runtime-root-$(echo "$suite $include minbase" | sha256sum | cut -c1-12)"
    if [ ! -f "$base/.complete" ]; then
        start=$(date +%s)
        mirror=$(bash "$root/scripts/debian-mirror.sh")
        rm -rf "$base.new" "$cache"/runtime-root-*
        echo "runtime-only: making a minimal Debian 12 from $mirror (once; cached in $base)" >&2
        debootstrap --variant=minbase --include="$include" "$suite" "$base.new" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
            { tail -n 20 "$cache/debootstrap.log" >&2; exit 1; }
        echo "deb $mirror $suite main" > "$base.new/etc/apt/sources.list"
        rm -rf "$base.new/var/cache/apt/archives"/*.deb
        touch "$base.new/.complete"
        mv "$base.new" "$base"
        echo "runtime-only: the minimal system took $(( $(date +%s) - start )) s" >&2
    fi
    mkdir -p "$cache/runtime-apt-archives/partial" "$2"
    # A private Xvfb even under a desktop: the screenshots are of the test's windows alone.
    exec unshare -m --propagation private env -u DISPLAY \
        bash "$root/tests/editor/with-display.sh" bash "$0" --inside "$base" "$cache/runtime-apt-archives" "$(realpath "$1")" \
        "$(realpath "$2")"
fi

# Inside a private mount namespace, with DISPLAY set to a private Xvfb.
base="$1" archives="$2" deb="$3" shots="$4"
work=$(mktemp -d /var/tmp/myrtone-runtime.XXXXXX)
# Processes still running in the minimal system end first; the folder is removed only once nothing is mounted
# in it (/dev is a bind of the real one).
stop_all() {
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$work/root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
    done
    true
}
clean_up() {
    stop_all
    sleep 0.5
    umount -R "$work/root" 2>/dev/null || umount -R -l "$work/root" 2>/dev/null || true
    if mountpoint -q "$work/root" || grep -q " $work/" /proc/self/mounts; then
        echo "runtime-only: $work is still mounted; left in place" >&2
    else
        rm -rf "$work"
    fi
}
trap clean_up EXIT
mkdir -p "$work/upper" "$work/work" "$work/root"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/work" "$work/root"
r="$work/root"
mount -t proc proc "$r/proc"
mount --rbind /dev "$r/dev"
mount --bind "$archives" "$r/var/cache/apt/archives"
mkdir -p "$r/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"
cp /etc/resolv.conf "$r/etc/resolv.conf"
cp "$deb" "$r/tmp/myrtone.deb"

# A command in the minimal system, with nothing of this one's environment but the display.
in_root() {
    chroot "$r" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        DEBIAN_FRONTEND=noninteractive "$@"
}
fail() { echo "runtime-only: $*" >&2; exit 1; }

# Whether a screenshot shows a drawn page: the page's artwork has thousands of colours, where an empty (white or
# black) window, or one with a line of text, has a few hundred at most.
painted() {
    /usr/bin/python3 - "$1" <<'EOF'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
colours = len(image.getcolors(1 << 24))
print(f"{sys.argv[1]}: {colours} colours")
sys.exit(0 if colours > 2000 else 1)
EOF
}

# Waits until a process's window is on screen and its page has had time to draw, then takes the screen.
screenshot_after() { # seconds file
    sleep "$1"
    import -display "$DISPLAY" -window root "$2"
}

start=$(date +%s)
in_root apt-get update -qq >/dev/null
in_root apt-get install -y -qq --no-install-recommends /tmp/myrtone.deb >"$work/apt.log" 2>&1 ||
    { tail -n 30 "$work/apt.log" >&2; fail "apt could not install the package"; }
echo "runtime-only: the package and its Depends installed in $(( $(date +%s) - start )) s" >&2
[ -n "$(in_root sh -c 'ls /usr/lib/x86_64-linux-gnu/libwebkit2gtk-4.1.so 2>/dev/null')" ] &&
    fail "the minimal system has the -dev library names; the test would prove nothing"

# The renderer: a note, not silence.
in_root myrtone-render --out /tmp/note.wav --seconds 1 --note 60:0.8:0:0.5 || fail "myrtone-render failed"
/usr/bin/python3 - "$r/tmp/note.wav" <<'EOF' || fail "myrtone-render wrote silence"
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"data") + 8
samples = struct.unpack(f"<{(len(data) - at) // 4}f", data[at:at + (len(data) - at) // 4 * 4])
peak = max(abs(s) for s in samples)
print(f"runtime-only: myrtone-render's note peaks at {peak:.3f}")
sys.exit(0 if peak > 0.01 else 1)
EOF

# The standalone app, in a session of its own so that its web view's helper goes down with it.
in_root setsid myrtone >"$work/standalone.log" 2>&1 &
app=$!
screenshot_after 15 "$shots/runtime-only-standalone.png"
stop_all
wait "$app" 2>/dev/null || true
painted "$shots/runtime-only-standalone.png" ||
    { cat "$work/standalone.log" >&2; fail "the standalone app did not paint its page"; }

# The LV2 editor in jalv (with a JACK server of its own on the dummy driver).
in_root apt-get install -y -qq --no-install-recommends jalv jackd2 >"$work/apt-jalv.log" 2>&1 ||
    { tail -n 30 "$work/apt-jalv.log" >&2; fail "apt could not install jalv"; }
in_root setsid sh -c 'jackd --no-realtime -d dummy -r 48000 -p 512 & sleep 2;
    exec jalv.gtk3 https://myrtone.example.org/plugins/myrtone' >"$work/jalv.log" 2>&1 &
host=$!
screenshot_after 20 "$shots/runtime-only-jalv.png"
stop_all
wait "$host" 2>/dev/null || true
sleep 1
painted "$shots/runtime-only-jalv.png" || { cat "$work/jalv.log" >&2; fail "jalv did not show the LV2 editor painted"; }

# Purged, the package leaves nothing behind (what the user saved in the home folder is the user's).
rm -f "$r/tmp/myrtone.deb"
in_root apt-get purge -y -qq myrtone >/dev/null 2>&1 || fail "apt could not remove the package"
left=$(in_root find / -xdev \( -path /proc -o -path /root -o -path /dev \) -prune -o \
    \( -iname '*myrtone*' -o -name '*juce_linux_subprocess*' \) -print)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "runtime-only: passed in $(( $(date +%s) - start )) s (the package installed with apt, rendered, painted in the app and in jalv, removed without a trace)"
