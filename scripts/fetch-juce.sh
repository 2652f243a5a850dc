#!/usr/bin/env bash
# Fetches JUCE 8.0.6 as Debian 13's source package `juce` (8.0.6+ds-2) into a cache outside git.
# A private apt configuration is used; the system's own apt configuration is never touched.
# The mirror is the one already written in the system's Debian sources.
# Our own small changes to the framework (patches/*.patch, each saying what it changes and why) are applied
# after Debian's patches, to a copy of the unpacked tree, one copy per set of patches.
# Prints the path of the patched tree on stdout.
set -euo pipefail

version="8.0.6+ds-2"
cache="${MYRTONE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/myrtone}"
pristine="$cache/juce-8.0.6-debian"
tree="$cache/juce-8.0.6"
patches_dir="$(cd "$(dirname "$0")/.." && pwd)/patches"

# The tree with Debian's patches, as unpacked; never changed after that.
fetch_pristine() {
    mirror=$(bash "$(dirname "$0")/debian-mirror.sh")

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
    rm -rf "$work" "$pristine"
    mkdir -p "$work"
    (cd "$work" && apt-get "${apt_opts[@]}" source --download-only "juce=$version" >&2)
    dsc=$(ls "$work"/juce_*.dsc | head -n 1)
    dpkg-source -x "$dsc" "$pristine" >&2
    touch "$pristine/.myrtone-complete"
    rm -rf "$work"
}

shopt -s nullglob
patch_files=("$patches_dir"/*.patch)
stamp=$(cat /dev/null "${patch_files[@]}" | sha256sum | cut -c1-12)
# One patched tree per patch set, never changed once made: checkouts with different patches (branches,
# worktrees) each build against their own tree, and no build ever sees a tree change under it.
patched="$tree-p$stamp"

if [ -f "$patched/.myrtone-patches" ]; then
    echo "$patched"
    exit 0
fi

# A tree unpacked before patches existed is the pristine tree.
if [ ! -f "$pristine/.myrtone-complete" ] && [ -f "$tree/.myrtone-complete" ] && [ ! -f "$tree/.myrtone-patches" ]; then
    rm -rf "$pristine"
    mv "$tree" "$pristine"
fi
[ -f "$pristine/.myrtone-complete" ] || fetch_pristine

work_tree="$patched.new.$$"
rm -rf "$work_tree"
cp -a "$pristine" "$work_tree"
for p in "${patch_files[@]}"; do
    echo "fetch-juce: applying $(basename "$p")" >&2
    patch -d "$work_tree" -p1 --quiet --forward < "$p" >&2
done
echo "$stamp" > "$work_tree/.myrtone-patches"
# Another checkout may have made the same tree meanwhile; either copy is the same.
mv -T "$work_tree" "$patched" 2>/dev/null || rm -rf "$work_tree"
echo "$patched"
