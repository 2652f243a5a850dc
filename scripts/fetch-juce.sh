#!/usr/bin/env bash
# Fetches JUCE 8.0.6 as Debian 13's source package `juce` (8.0.6+ds-2) into a cache outside git.
# A private apt configuration is used; the system's own apt configuration is never touched.
# The mirror is the one already written in the system's Debian sources.
# Prints the path of the unpacked tree on stdout.
set -euo pipefail

version="8.0.6+ds-2"
cache="${MYRTONE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/myrtone}"
tree="$cache/juce-8.0.6"

if [ -f "$tree/CMakeLists.txt" ] && [ -f "$tree/.myrtone-complete" ]; then
    echo "$tree"
    exit 0
fi

mirror=""
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: take the first URIs of a stanza whose suites are plain Debian ones
    mirror=$(awk '
        /^[[:space:]]*$/ { if (uris != "" && debian) { print uris; exit } uris=""; debian=0; next }
        /^URIs:/ { uris=$2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/ && $i ~ /^(bookworm|trixie|sid|stable|testing|unstable)/) debian=1 }
        END { if (uris != "" && debian) print uris }' "$f" | head -n 1)
    [ -n "$mirror" ] && break
done
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^(https?|file):/) { print $i; exit } }' /etc/apt/sources.list)
fi
if [ -z "$mirror" ]; then
    echo "fetch-juce: no Debian mirror found in the system's apt sources" >&2
    exit 1
fi

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $mirror trixie main" > "$apt_dir/sources.list"

apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list"
          -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root")

echo "fetch-juce: reading trixie's source index from $mirror" >&2
apt-get "${apt_opts[@]}" update >&2

work="$cache/download"
rm -rf "$work" "$tree"
mkdir -p "$work"
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only "juce=$version" >&2)
dsc=$(ls "$work"/juce_*.dsc | head -n 1)
dpkg-source -x "$dsc" "$tree" >&2
touch "$tree/.myrtone-complete"
rm -rf "$work"
echo "$tree"
