#!/usr/bin/python3
"""Opens a page in WebKitGTK, the engine of the editor's web view on Linux, and reports on it.

Usage (under a display, e.g. xvfb-run -a):
  /usr/bin/python3 tools/webkit-probe.py URL [--size WxH] [--zoom LEVEL] [--eval FILE] [--shot OUT.png]

After the page has loaded and settled, --zoom picks that level in the page's zoom choice as a user
would, --eval runs the script in FILE (an expression whose value is a string) and prints its value on
stdout, and --shot writes a snapshot of the window. Nothing is stored: the web view is ephemeral.
Needs python3-gi and gir1.2-webkit2-4.1 (python3-gi-cairo for --shot).
"""
import argparse
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

ap = argparse.ArgumentParser()
ap.add_argument("url")
ap.add_argument("--size", default="1600x1390")
ap.add_argument("--zoom")
ap.add_argument("--eval", dest="script")
ap.add_argument("--shot")
args = ap.parse_args()
width, height = (int(v) for v in args.size.split("x"))

window = Gtk.OffscreenWindow()
window.set_default_size(width, height)
view = WebKit2.WebView.new_with_context(WebKit2.WebContext.new_ephemeral())
window.add(view)
window.show_all()
failed = []


def run_js(code, then):
    def done(v, res):
        try:
            then(v.evaluate_javascript_finish(res).to_string())
        except GLib.Error as e:
            failed.append(str(e))
            Gtk.main_quit()

    view.evaluate_javascript(code, -1, None, None, None, done)


def later(ms, fn):
    GLib.timeout_add(ms, lambda: (fn(), False)[1])


def choose_zoom(then):
    if not args.zoom:
        then()
        return
    pick = ("(() => { const s = document.getElementById('zoomSelect'); s.value = '%s';"
            " s.dispatchEvent(new Event('change')); return s.value; })()" % args.zoom)
    run_js(pick, lambda _: later(400, then))


def measure(then):
    if not args.script:
        then()
        return
    with open(args.script, encoding="utf-8") as f:
        run_js(f.read(), lambda text: (print(text, flush=True), then()))


def shoot():
    if not args.shot:
        Gtk.main_quit()
        return

    def done(v, res):
        v.get_snapshot_finish(res).write_to_png(args.shot)
        Gtk.main_quit()

    view.get_snapshot(WebKit2.SnapshotRegion.VISIBLE, WebKit2.SnapshotOptions.NONE, None, done)


def on_load(v, event):
    if event == WebKit2.LoadEvent.FINISHED:
        later(1000, lambda: choose_zoom(lambda: measure(shoot)))


view.connect("load-changed", on_load)
view.load_uri(args.url)
GLib.timeout_add_seconds(30, lambda: (failed.append("timed out"), Gtk.main_quit()))
Gtk.main()
if failed:
    print("webkit-probe: " + "; ".join(failed), file=sys.stderr)
    sys.exit(1)
