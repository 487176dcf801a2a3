"""Lexorama in a Wayland session (Weston, headless). With XWayland the program runs as an X11
client, so its character can be placed, shaped and stacked; checked through XWayland's X server.
Weston places X11 windows itself and keeps no window above others (it stacks a window on top
when it first appears): where it cannot show a position, the position the program asks for is
checked; staying above is checked in the X11 session (test_tray.py). Without XWayland the program runs on
Wayland, still speaks and shows the character, and says once why it cannot place it.
usage: with-wayland-audio.sh /usr/bin/python3 test_wayland.py PATH/TO/lexorama"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402
from sound import SinkRecorder  # noqa: E402
import tray  # noqa: E402

program = sys.argv[1]
shots = os.environ.get('LEXORAMA_SHOTS', '/tmp')
xwayland = bool(os.environ.get('DISPLAY'))
NOTICE = 'lexorama: this Wayland session has no X server (XWayland)'


def x(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True).stdout


def windows():
    """{title: id} of the program's X windows, top-most first (xwininfo's order)."""
    found = {}
    for wid, title in re.findall(r'^\s+(0x[0-9a-f]+) "([^"]*)"', x('xwininfo', '-root', '-tree'), re.M):
        pid = re.search(r'= (\d+)', x('xprop', '-id', wid, '_NET_WM_PID'))
        if pid and int(pid.group(1)) == proc.pid and title not in found:
            found[title] = wid
    return found


def toplevel_order():
    """Ids of the root's children, top-most first: the window manager's frames."""
    return re.findall(r'^\s+(0x[0-9a-f]+)', x('xwininfo', '-root', '-children'), re.M)


def frame_of(wid):
    parent = re.search(r'Parent window id: (0x[0-9a-f]+)', x('xwininfo', '-children', '-id', wid)).group(1)
    return wid if parent in x('xwininfo', '-root').split()[3] else parent


def mapped(wid):
    return 'IsViewable' in x('xwininfo', '-id', wid)


def asked_position(wid):
    m = re.search(r'(?:user|program) specified location: (-?\d+), (-?\d+)', x('xprop', '-id', wid, 'WM_NORMAL_HINTS'))
    return (int(m.group(1)), int(m.group(2))) if m else None


def speak(win):
    edit = multiline_edit(win)
    wait_for(lambda: has(edit, pyatspi.STATE_ENABLED), 10, 'text box available')
    set_text(edit, 'Hello, I am reading this sentence aloud for you.')
    with SinkRecorder() as rec:
        do_action(button(win, '&Read!'), 'Press')
        time.sleep(3.0)
    seconds, rms, peak = rec.stats()
    print(f"     captured {seconds:.1f} s, RMS {rms:.4f}, peak {peak:.3f}")
    assert rms > 0.005 and peak > 0.05, 'the sink heard silence'


home, env = fresh_home()
watcher = tray.start_watcher()
proc, app = launch([program], env=env)
try:
    win = find(app, 'frame', 'Lexorama: English')
    character = find(app, None, 'Lexorama character', states=(pyatspi.STATE_SHOWING,), timeout=10)

    if xwayland:
        def runs_on_xwayland():
            w = wait_for(lambda: {'Lexorama character', 'Lexorama: English'} <= windows().keys() and windows(),
                         10, 'the X windows')
            wait_for(lambda: mapped(w['Lexorama character']), 5, 'the character mapped')
            assert mapped(w['Lexorama: English'])

        def character_shaped():
            cid = windows()['Lexorama character']
            info = x('xwininfo', '-shape', '-id', cid)
            size = tuple(int(v) for v in re.search(r'-geometry (\d+)x(\d+)', info).groups())
            shape = re.search(r'Window shape extents:\s+(\d+)x(\d+)', info)
            assert shape, 'no bounding shape'
            assert (int(shape.group(1)), int(shape.group(2))) != size, f'shape {shape.group(0)} = window {size}'

        def placed_and_moved():
            cid = windows()['Lexorama character']
            start = asked_position(cid)
            assert start is not None and start != (0, 0), start
            do_action(button(win, '&Move!'), 'Press')
            moved = wait_for(lambda: asked_position(cid) != start and asked_position(cid), 10, 'a new position')
            assert all(0 <= v < 600 for v in moved), moved
            print(f"     asked for {start}, after Move! {moved}")

        def hidden_and_back():
            item = tray.wait_item(watcher)
            cid = windows()['Lexorama character']
            tray.choose(item, '_Hide')
            wait_for(lambda: not mapped(cid), 10, 'the character hidden')
            tray.activate(item)
            wait_for(lambda: mapped(cid), 10, 'the character shown again')

        def balloon_above():
            speak(win)
            w = windows()
            assert 'Lexorama balloon' in w and mapped(w['Lexorama balloon']), w
            order = toplevel_order()
            assert order.index(frame_of(w['Lexorama balloon'])) < order.index(frame_of(w['Lexorama: English'])), order
            subprocess.run(['weston-screenshooter'], cwd=shots, check=False, timeout=20)

        check('the program runs on XWayland', runs_on_xwayland)
        check('the character is shaped to its pixels', character_shaped)
        check('the character stands where asked and Move! moves it', placed_and_moved)
        check('hidden through the icon menu, back by a click on the icon', hidden_and_back)
        check('Read! speaks, the balloon above the main window', balloon_above)
    else:
        def speaks_without_xwayland():
            speak(win)

        def one_clear_line():
            proc.terminate()
            proc.wait(10)
            out = proc.stdout.read().decode(errors='replace')
            assert out.count(NOTICE) == 1, out

        check('the character shows on Wayland', lambda: has(character, pyatspi.STATE_VISIBLE))
        check('its icon is in the notification area', lambda: tray.wait_item(watcher))
        check('Read! is heard without XWayland', speaks_without_xwayland)
        check('one line says the character cannot be placed', one_clear_line)
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
    watcher.terminate()
sys.exit(summary())
