#!/usr/bin/python3
"""The editor's accessible tree, reached the way a screen reader's object navigation reaches it.

Starts a program that shows the editor (the standalone app, or a host with the plug-in open) under a display
(Xvfb when none is set) and a private session bus, then walks the AT-SPI desktop: some application must lead,
child by child from its root, to the page's document and to a control of the page with the given name, and
that control's parents must lead back to the same application. Focus events alone do not show this: a page
whose tree hangs off a detached root still sends them.

With --keys it then works the page from the keyboard as a screen-reader user does: Tab until a slider (a knob)
has the focus, whose focus event must carry the knob's name and value, then Up, after which the value AT-SPI
reports must have moved.

Usage: atspi-tree-test.py [--control NAME] [--timeout SECONDS] [--keys] -- COMMAND [ARGS...]
   e.g. tests/editor/atspi-tree-test.py -- build/release/Myrtone_artefacts/Release/Standalone/Myrtone
Needs python3-pyatspi, at-spi2-core, dbus (dbus-run-session), xdotool for --keys and, without a display, Xvfb.
Run with Debian's /usr/bin/python3, which has the gi and pyatspi modules.
"""
import argparse
import os
import signal
import subprocess
import sys
import time
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
BUS_MARK = "MYRTONE_ATSPI_PRIVATE_BUS"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--control", default="Panic", help="accessible name of a control of the page")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds to wait for the page's tree")
    parser.add_argument("--keys", action="store_true", help="then Tab onto a knob and move it by a key")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.command and args.command[0] == "--":
        args.command = args.command[1:]
    if not args.command:
        parser.error("give the command that shows the editor after --")
    return args


def reexec_in_session():
    """A display of its own when there is none, and always a private session bus (and so a private AT-SPI bus):
    the test never reads or disturbs the desktop it runs on."""
    if not os.environ.get("DISPLAY"):
        os.execvp("bash", ["bash", os.path.join(HERE, "with-display.sh"), sys.executable] + sys.argv)
    if os.environ.get(BUS_MARK) != "1":
        os.environ[BUS_MARK] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)


def describe(node):
    try:
        return f"[{node.getRoleName()}] {node.name!r}"
    except Exception as error:  # an object gone while being read
        return f"[gone: {error}]"


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            child = None
        if child is not None:
            found.append(child)
    return found


def find_below(root, matches, max_nodes=20000):
    """Breadth first from root, by children only; returns the path to the first match."""
    queue = deque([(root, [root])])
    seen = 0
    while queue and seen < max_nodes:
        node, path = queue.popleft()
        seen += 1
        if node is not root and matches(node):
            return path
        for child in children(node):
            queue.append((child, path + [child]))
    return None


def path_up(node, limit=200):
    """The node's parents, as far as they go."""
    ups = []
    current = node
    for _ in range(limit):
        try:
            current = current.parent
        except Exception:
            break
        if current is None:
            break
        ups.append(current)
    return ups


def outline(node, depth=0, max_depth=3):
    lines = ["  " * depth + describe(node) + f" children={len(children(node))}"]
    if depth < max_depth:
        for child in children(node):
            lines += outline(child, depth + 1, max_depth)
    return lines


def slider_value(node):
    value = node.queryValue()
    return value.currentValue, getattr(value, "text", "")


def check_keys(pyatspi):
    """Tab until a slider has the focus, then Up: the focus event names the slider and its value, and the value
    AT-SPI reports moves with the key."""
    from gi.repository import GLib

    focused = []
    pyatspi.Registry.registerEventListener(lambda event: focused.append(event.source),
                                           "object:state-changed:focused")

    def pump(seconds):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    def key(name):
        subprocess.run(["xdotool", "key", name], check=True)
        pump(0.4)

    # Without a window manager nothing gives the new window the input focus: give it, as a desktop would.
    windows = subprocess.run(["xdotool", "search", "--name", "^Myrtone$"], capture_output=True, text=True).stdout.split()
    for window in windows:
        subprocess.run(["xdotool", "windowfocus", window], capture_output=True)
    pump(0.5)

    slider = None
    # The top bar comes first; the first knob is a few dozen stops in at the most.
    for _ in range(60):
        key("Tab")
        for node in reversed(focused):
            try:
                if node.getRole() == pyatspi.ROLE_SLIDER and node.getState().contains(pyatspi.STATE_FOCUSED):
                    slider = node
                    break
            except Exception:
                continue
        if slider is not None:
            break
    if slider is None:
        names = [describe(n) for n in focused[-5:]]
        print(f"FAIL: Tab never put the focus on a slider; the last focus events: {names}")
        return 1
    before, before_text = slider_value(slider)
    print(f"focus event: {describe(slider)} value {before} ({before_text!r})")
    if not slider.name:
        print("FAIL: the focused slider has no name")
        return 1
    key("Up")
    pump(1.0)
    after, after_text = slider_value(slider)
    print(f"after Up: value {after} ({after_text!r})")
    if after == before:
        print("FAIL: Up did not move the value AT-SPI reports")
        return 1
    print("PASS: a knob reached by Tab is named with its value, and Up moves the value AT-SPI reports")
    return 0


def main():
    args = parse_arguments()
    reexec_in_session()

    import pyatspi

    def is_document(node):
        try:
            return node.getRole() == pyatspi.ROLE_DOCUMENT_WEB
        except Exception:
            return False

    def is_control(node):
        try:
            return node.name == args.control and node.getRole() != pyatspi.ROLE_DOCUMENT_WEB
        except Exception:
            return False

    # GTK's accessibility bridge is on by default; make sure nothing in the caller's environment turned it off.
    env = dict(os.environ)
    env.pop("NO_AT_BRIDGE", None)
    env["GTK_A11Y"] = "atk"
    # A session of its own, so that the web view's helper goes down with the program.
    program = subprocess.Popen(args.command, env=env, start_new_session=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        deadline = time.monotonic() + args.timeout
        while True:
            applications = children(desktop)
            for application in applications:
                document_path = find_below(application, is_document)
                if document_path is None:
                    continue
                control_path = find_below(document_path[-1], is_control)
                if control_path is None:
                    continue
                control = control_path[-1]
                ups = path_up(control)
                walked_down = document_path + control_path[1:]
                print("down from the application: " + " > ".join(describe(n) for n in walked_down))
                print("up from the control:       " + " > ".join(describe(n) for n in ups))
                if not any(up == application for up in ups):
                    print(f"FAIL: the control's parents do not lead back to {describe(application)}")
                    return 1
                print(f"PASS: the page's document and {args.control!r} are reachable from {describe(application)}")
                return check_keys(pyatspi) if args.keys else 0
            if program.poll() is not None:
                print(f"FAIL: the program ended (status {program.returncode}) before its page was reachable")
                return 1
            if time.monotonic() > deadline:
                print(f"FAIL: no application leads to a web document with a control named {args.control!r} "
                      f"within {args.timeout:.0f} s. The desktop:")
                for application in applications:
                    print("\n".join(outline(application)))
                return 1
            time.sleep(1.0)
    finally:
        try:
            os.killpg(program.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()


if __name__ == "__main__":
    sys.exit(main())
