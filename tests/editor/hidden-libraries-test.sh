#!/usr/bin/env bash
# The editor on a system without the -dev packages' bare library names, and on one without WebKit.
# Usage: hidden-libraries-test.sh <myrtone-editor-webview-test> [SCREENSHOT_FOLDER]
# In a private mount namespace, an overlay with whiteouts hides library names from the library folder:
#   1. the five bare names (libgtk-3.so, ...): the page still loads, found by the runtime names;
#   2. every name of WebKitGTK 4.1 and 4.0: the editor says what is missing and what to install, and one line
#      goes to stderr.
# Needs root for the mounts; exits 77 (skipped) without it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = --hidden ]; then
    shift
    names="$1"
    shift
    lib=$(dirname "$(realpath "$(ldconfig -p | awk '/libgtk-3\.so\.0 / { print $NF; exit }')")")
    whiteouts=$(mktemp -d)
    trap 'umount "$lib" 2>/dev/null || true; rm -rf "$whiteouts"' EXIT
    for n in $names; do mknod "$whiteouts/$n" c 0 0; done
    mount -t overlay overlay -o "lowerdir=$whiteouts:$lib" "$lib"
    "$@"
    exit
fi

[ "$(id -u)" -eq 0 ] || { echo "hidden-libraries: needs root for a private mount namespace; skipped" >&2; exit 77; }
test_binary="$1"
shots="${2:-}"
hidden() { unshare -m --propagation private bash "$0" --hidden "$@"; }

echo "hidden-libraries: the bare names hidden; the page must load" >&2
hidden "libgtk-3.so libglib-2.0.so libwebkit2gtk-4.1.so libjavascriptcoregtk-4.1.so libsoup-3.0.so" \
    bash "$here/with-display.sh" "$test_binary" --gtest_filter='EditorWebView.PageLoadsCallsNativeFunctionsAndMovesParameters'

echo "hidden-libraries: WebKit hidden; the editor must say what to install" >&2
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
[ -n "$shots" ] && mkdir -p "$shots"
hidden "libwebkit2gtk-4.1.so libwebkit2gtk-4.1.so.0 libwebkit2gtk-4.0.so libwebkit2gtk-4.0.so.37" \
    env MYRTONE_TEST_WEBKIT_HIDDEN=1 MYRTONE_SCREENSHOT_DIR="$shots" \
    bash "$here/with-display.sh" "$test_binary" --gtest_filter='EditorWebView.WithoutWebKit*' 2>"$errors" ||
    { cat "$errors" >&2; exit 1; }
cat "$errors" >&2
grep -q "^Myrtone: the editor cannot show its page: The web view's libraries are missing: libwebkit2gtk-4.1.so.0" \
    "$errors" || { echo "hidden-libraries: no line on stderr" >&2; exit 1; }
echo "hidden-libraries: passed" >&2
