#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need, when they are missing.
# Usage: install-deps.sh [build|test|web]   (web: what `make web` needs, the WebAssembly compiler; test includes it)
set -euo pipefail
what="${1:-build}"

pkgs=(build-essential cmake pkg-config dpkg-dev ccache
      libasound2-dev libjack-jackd2-dev ladspa-sdk libcurl4-openssl-dev
      libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev libxcursor-dev libxext-dev
      libxinerama-dev libxrandr-dev libxrender-dev libwebkit2gtk-4.1-dev libgtk-3-dev
      libglu1-mesa-dev mesa-common-dev zlib1g-dev libpng-dev libjpeg-dev
      gstreamer1.0-plugins-good gstreamer1.0-libav
      xvfb xauth)
if [ "$what" = test ]; then
    pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev lilv-utils liblilv-dev lv2-dev clang clang-format libclang-rt-14-dev
           chromium x11-utils xdotool imagemagick
           python3-pil python3-gi python3-gi-cairo ffmpeg fonts-dseg fonts-dejavu-core debootstrap
           python3-pyatspi at-spi2-core dbus)
    command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
    command -v npm >/dev/null 2>&1 || pkgs+=(npm)
fi
if [ "$what" = test ] || [ "$what" = web ]; then
    # the engine compiled to WebAssembly for the browser preview (clang, lld and binaryen come with it)
    pkgs+=(emscripten)
    command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
    command -v npm >/dev/null 2>&1 || pkgs+=(npm)
fi

missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >&2 || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
