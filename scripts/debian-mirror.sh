#!/usr/bin/env bash
# Prints the Debian mirror the system's own apt sources name (the first plain Debian suite's URI), so that the
# project's downloads go where the system's do and no archive host is written into the repository.
set -euo pipefail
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
    echo "debian-mirror: no Debian mirror found in the system's apt sources" >&2
    exit 1
fi
echo "$mirror"
