"""The character's icon in the notification area, on an X11 desktop with the German interface:
a stand-in watcher on the private session bus sees the icon register; its menu and the
character's pop-up menu speak German; after Hide a click on the icon brings the character back,
above the main window. Without a notification area the program runs on and says so once.
usage: with-gui-audio.sh /usr/bin/python3 test_tray.py PATH/TO/lexorama"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402
import tray  # noqa: E402

program = sys.argv[1]
shots = os.environ.get('LEXORAMA_SHOTS', '/tmp')
NOTICE = 'lexorama: the desktop has no notification area'


def german_home():
    home, env = fresh_home()
    os.makedirs(os.path.join(home, '.config', 'Lexorama'))
    with open(os.path.join(home, '.config', 'Lexorama', 'Lexorama.ini'), 'w', encoding='utf-8') as f:
        f.write('[Optionen]\njezik=&H407\n')
    return env


def x(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True).stdout


def window_of(pid, title):
    for wid, name in re.findall(r'^\s+(0x[0-9a-f]+) "([^"]*)"', x('xwininfo', '-root', '-tree'), re.M):
        owner = re.search(r'= (\d+)', x('xprop', '-id', wid, '_NET_WM_PID'))
        if name == title and owner and int(owner.group(1)) == pid:
            return wid
    return None


def popup_open():
    """A menu of the program is open: a mapped window that bypasses the window manager."""
    for wid in x('xdotool', 'search', '--onlyvisible', '--pid', str(proc.pid)).split():
        if 'Override Redirect State: yes' in x('xwininfo', '-id', wid):
            return True
    return False


def mapped(wid):
    return 'IsViewable' in x('xwininfo', '-id', wid)


def frame_of(wid):
    root = x('xwininfo', '-root').split()[3]
    while True:
        parent = re.search(r'Parent window id: (0x[0-9a-f]+)', x('xwininfo', '-children', '-id', wid)).group(1)
        if parent == root:
            return wid
        wid = parent


def above(upper, lower):
    order = re.findall(r'^\s+(0x[0-9a-f]+)', x('xwininfo', '-root', '-children'), re.M)
    return order.index(frame_of(upper)) < order.index(frame_of(lower))


def no_notification_area():
    proc, app = launch([program], env=german_home())
    try:
        find(app, 'frame', 'Lexorama: Deutsch')
        find(app, None, 'Lexorama character', states=(pyatspi.STATE_SHOWING,), timeout=10)
    finally:
        proc.terminate()
        proc.wait(10)
    out = proc.stdout.read().decode(errors='replace')
    assert out.count(NOTICE) == 1, out


check('no notification area: the program runs, one line says so', no_notification_area)

watcher = tray.start_watcher()
proc, app = launch([program], env=german_home())
try:
    win = find(app, 'frame', 'Lexorama: Deutsch')
    character = wait_for(lambda: window_of(proc.pid, 'Lexorama character'), 10, 'the character window')
    main = window_of(proc.pid, 'Lexorama: Deutsch')
    item = None

    def icon_registers():
        global item
        item = tray.wait_item(watcher)
        title = tray.prop(item, 'ToolTip')[2]
        assert title == 'Merlin', tray.prop(item, 'ToolTip')
        pixmaps = tray.prop(item, 'IconPixmap')
        assert pixmaps and any(p[0] > 0 and len(p[2]) == 4 * p[0] * p[1] for p in pixmaps), pixmaps

    def icon_menu_in_german():
        wait_for(lambda: mapped(character), 10, 'the character shown')
        labels = [label for _, label in tray.menu_entries(item)]
        assert labels == ['_Ausblenden', '_Einstellungen der Figur...'], labels

    def popup_menu_hides():
        geo = x('xwininfo', '-shape', '-id', character)
        ax = int(re.search(r'Absolute upper-left X:\s+(-?\d+)', geo).group(1))
        ay = int(re.search(r'Absolute upper-left Y:\s+(-?\d+)', geo).group(1))
        w, h, sx, sy = map(int, re.search(r'Window shape extents:\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', geo).groups())
        # The greeting over, the figure stands still: try points down its middle until one is opaque.
        balloon = window_of(proc.pid, 'Lexorama balloon')
        if balloon:
            wait_for(lambda: not mapped(balloon), 30, 'the greeting over')
        for k in range(2, 9):
            subprocess.run(['xdotool', 'mousemove', str(ax + sx + w // 2), str(ay + sy + h * k // 10), 'click', '3'],
                           check=True)
            try:
                wait_for(popup_open, 1.0, 'the pop-up menu')
                break
            except TimeoutError:
                subprocess.run(['xdotool', 'key', 'Escape'], check=True)  # the desktop's own menu
        else:
            raise AssertionError('no pop-up menu on the character')
        # The menu's own key: "A" is German "&Ausblenden" (English "&Hide" would take "H").
        time.sleep(0.3)
        screenshot(os.path.join(shots, 'lexorama-popup-de.png'))
        subprocess.run(['xdotool', 'key', 'a'], check=True)
        wait_for(lambda: not mapped(character), 10, 'the character hidden')
        labels = [label for _, label in tray.menu_entries(item)]
        assert labels[0] == '_Anzeigen', labels

    def click_shows_again_above():
        tray.activate(item)
        wait_for(lambda: mapped(character), 10, 'the character shown again')
        state = x('xprop', '-id', character, '_NET_WM_STATE')
        assert '_NET_WM_STATE_ABOVE' in state, state
        print('    ', state.strip())
        subprocess.run(['xdotool', 'windowactivate', '--sync', main], check=False)
        time.sleep(0.5)
        assert above(character, main), 'the main window covers the character'
        screenshot(os.path.join(shots, 'lexorama-tray-back.png'))

    def settings_in_german():
        tray.choose(item, '_Einstellungen der Figur...')
        sheet = wait_for(lambda: [w for w in app if w.name == 'Einstellungen der Figur'], 10, 'the settings window')[0]
        find(sheet, 'check box', 'Sprachausgabe')
        find(sheet, 'check box', 'Klangeffekte')

    check('the icon registers with the character\'s name and picture', icon_registers)
    check('the icon\'s menu is German', icon_menu_in_german)
    check('the German pop-up menu hides the character', popup_menu_hides)
    check('a click on the icon shows it again, above the main window', click_shows_again_above)
    check('the settings window from the icon is German', settings_in_german)
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
    watcher.terminate()
sys.exit(summary())
