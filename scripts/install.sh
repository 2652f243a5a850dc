#!/usr/bin/env bash
# Installs the built plug-ins, the standalone app, the renderer, a desktop entry and an icon; removes them again.
#
#   install.sh install      per user without PREFIX (~/.lv2, ~/.vst3, ~/.local/bin, ~/.local/share), or under
#                           PREFIX (lib/lv2, lib/vst3, bin, share); DESTDIR is put in front of every path.
#                           The files written are listed in <share>/myrtone/installed-files.
#   install.sh uninstall    removes exactly the files that list names, then the folders install made that are
#                           empty again.
#   install.sh stage        the files alone, under DESTDIR with PREFIX, without the list (for packages, whose
#                           own tools keep track of the files).
# BUILD names the build folder (build/release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
action="${1:-}"
build="${BUILD:-$root/build/release}"
prefix="${PREFIX:-}"
destdir="${DESTDIR:-}"

if [ -z "$prefix" ]; then
    [ -n "${HOME:-}" ] || { echo "install: HOME is not set (set PREFIX for a system install)" >&2; exit 2; }
    lv2="$HOME/.lv2"
    vst3="$HOME/.vst3"
    bin="$HOME/.local/bin"
    share="${XDG_DATA_HOME:-$HOME/.local/share}"
else
    case "$prefix" in /*) ;; *) echo "install: PREFIX must be an absolute path, not '$prefix'" >&2; exit 2 ;; esac
    prefix="${prefix%/}"
    lv2="$prefix/lib/lv2"
    vst3="$prefix/lib/vst3"
    bin="$prefix/bin"
    share="$prefix/share"
fi
manifest="$share/myrtone/installed-files"

artefacts="$build/Myrtone_artefacts/Release"
sources=("$artefacts/LV2/Myrtone.lv2" "$artefacts/VST3/Myrtone.vst3" "$artefacts/Standalone/Myrtone"
         "$build/myrtone-render")

# Every folder install makes (written to the list so that uninstall can remove them once empty) and every file.
written=()
make_dir() {
    local missing=() d="$1"
    while [ "$d" != / ] && [ ! -d "$destdir$d" ]; do
        missing=("$d" "${missing[@]}")
        d="$(dirname "$d")"
    done
    mkdir -p "$destdir$1"
    for d in "${missing[@]}"; do written+=("d $d"); done
}
put_file() { # source target mode
    make_dir "$(dirname "$2")"
    install -m "$3" "$1" "$destdir$2"
    written+=("f $2")
}
put_tree() { # source-folder target-folder
    local rel
    make_dir "$2"
    while IFS= read -r -d '' rel; do
        rel="${rel#./}"
        if [ -d "$1/$rel" ]; then
            make_dir "$2/$rel"
        else
            put_file "$1/$rel" "$2/$rel" "$([ -x "$1/$rel" ] && echo 755 || echo 644)"
        fi
    done < <(cd "$1" && find . -mindepth 1 -print0 | sort -z)
}

uninstall() {
    local list="$destdir$manifest" kind path entries
    [ -f "$list" ] || { echo "install: nothing to remove ($list not found)" >&2; return 0; }
    mapfile -t entries < "$list"
    # Files first, then folders deepest first (a reverse sort puts a folder after everything inside it), each
    # only when empty: a folder the user has put things in stays.
    for entry in "${entries[@]}"; do
        kind="${entry%% *}" path="${entry#* }"
        if [ "$kind" = f ]; then rm -f "$destdir$path"; fi
    done
    for entry in "${entries[@]}"; do
        kind="${entry%% *}" path="${entry#* }"
        if [ "$kind" = d ]; then echo "$path"; fi
    done | sort -r | while IFS= read -r path; do rmdir "$destdir$path" 2>/dev/null || true; done
    echo "install: removed the files listed in $list"
}

install_files() {
    for s in "${sources[@]}"; do
        [ -e "$s" ] || { echo "install: $s is missing: build first (make build)" >&2; exit 2; }
    done
    # The bundles are replaced whole, so no file of an older version is left inside them.
    rm -rf "$destdir$lv2/Myrtone.lv2" "$destdir$vst3/Myrtone.vst3"
    put_tree "$artefacts/LV2/Myrtone.lv2" "$lv2/Myrtone.lv2"
    put_tree "$artefacts/VST3/Myrtone.vst3" "$vst3/Myrtone.vst3"
    put_file "$artefacts/Standalone/Myrtone" "$bin/myrtone" 755
    put_file "$build/myrtone-render" "$bin/myrtone-render" 755
    make_dir "$share/applications"
    sed "s|@BIN@|$bin|" "$root/packaging/myrtone.desktop" > "$destdir$share/applications/myrtone.desktop"
    written+=("f $share/applications/myrtone.desktop")
    put_file "$root/packaging/myrtone.svg" "$share/icons/hicolor/scalable/apps/myrtone.svg" 644
}

case "$action" in
    install)
        # A new install replaces the previous one completely.
        if [ -f "$destdir$manifest" ]; then uninstall >/dev/null; fi
        install_files
        make_dir "$share/myrtone"
        written+=("f $manifest")
        printf '%s\n' "${written[@]}" > "$destdir$manifest"
        echo "install: Myrtone installed; the files are listed in $destdir$manifest"
        ;;
    stage)
        [ -n "$destdir" ] && [ -n "$prefix" ] || { echo "install: stage needs DESTDIR and PREFIX" >&2; exit 2; }
        install_files
        ;;
    uninstall) uninstall ;;
    *) echo "usage: install.sh install|uninstall|stage   (PREFIX, DESTDIR and BUILD from the environment)" >&2
       exit 2 ;;
esac
