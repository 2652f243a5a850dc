#!/usr/bin/env bash
# Makes build/package/myrtone_<version>_<arch>.deb (installing to /usr) and myrtone-<version>-linux-<arch>.tar.gz
# with the same files and a short install note, from the release build.
# The package's Depends are what dpkg-shlibdeps finds linked, plus the web view's libraries, which the editor
# opens at run time and no linker sees (libwebkit2gtk-4.1-0, libgtk-3-0); JACK is recommended, as the
# standalone app loads it when present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build/release}"
out="$build/../package"
out="$(mkdir -p "$out" && cd "$out" && pwd)"
version=$(sed -n 's/^project(Myrtone VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }

stage="$out/root"
rm -rf "$stage" "$out/shlibs" "$out"/myrtone_*.deb "$out"/myrtone-*.tar.gz
mkdir -p "$stage"
DESTDIR="$stage" PREFIX=/usr BUILD="$build" bash "$root/scripts/install.sh" stage

juce_tree="$(bash "$root/scripts/fetch-juce.sh")"
doc="$stage/usr/share/doc/myrtone"
install -d "$doc"
install -m 644 "$root/packaging/copyright" "$doc/copyright"
install -m 644 "$juce_tree/debian/copyright" "$doc/JUCE.copyright"
install -m 644 "$root"/WebUI/fonts/*.LICENSE.txt "$doc/"

# dpkg-shlibdeps reads the package's name from a debian/control beside it.
mkdir -p "$out/shlibs/debian"
printf 'Source: myrtone\n\nPackage: myrtone\nArchitecture: any\n' > "$out/shlibs/debian/control"
mapfile -t elfs < <(find "$stage" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
# Without their symbol tables, as a distribution ships programs (the build folder keeps them for debugging).
strip --strip-unneeded "${elfs[@]}"
linked=$(cd "$out/shlibs" && dpkg-shlibdeps -O "${elfs[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$linked" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

install -d "$stage/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$stage/usr" | cut -f1)
cat > "$stage/DEBIAN/control" <<EOF
Package: myrtone
Version: $version
Architecture: $arch
Maintainer: Myrtone <info@myrtone.example.org>
Installed-Size: $size
Depends: $linked, libwebkit2gtk-4.1-0, libgtk-3-0
Recommends: libjack-jackd2-0 | libjack0
Section: sound
Priority: optional
Homepage: https://myrtone.example.org
Description: polyphonic subtractive synthesizer (LV2, VST3 and standalone)
 Eight voices with two unison oscillators each, hard sync, FM and ring
 modulation, a saturating four-pole filter, three envelopes, an arpeggiator,
 two LFOs, a patch bay and a master effects chain. Its editor is a web page
 shown in WebKitGTK.
 .
 The LV2 plug-in goes to /usr/lib/lv2, the VST3 plug-in to /usr/lib/vst3, the
 standalone app (myrtone) and the command-line renderer (myrtone-render) to
 /usr/bin.
EOF
deb="$out/myrtone_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package: $deb"

# The same files in a folder of their own, with a note on where they go.
name="myrtone-$version-linux-$arch"
rm -rf "${out:?}/$name"
mkdir -p "$out/$name"
cp -a "$stage/usr/." "$out/$name/"
sed -i "s|^Exec=/usr/bin/|Exec=|" "$out/$name/share/applications/myrtone.desktop"
install -m 644 "$root/packaging/INSTALL.txt" "$out/$name/INSTALL.txt"
tar -C "$out" --owner=0 --group=0 -czf "$out/$name.tar.gz" "$name"
rm -rf "${out:?}/$name"
echo "package: $out/$name.tar.gz"
