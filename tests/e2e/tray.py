"""Talks to a program's notification-area icon (StatusNotifierItem) on the session bus, the way
a desktop's panel does, with sni_watcher.py standing in for the panel's watcher."""
import os
import select
import subprocess
import time

from gi.repository import Gio, GLib

HERE = os.path.dirname(os.path.abspath(__file__))


def start_watcher():
    """The watcher must be there before the program starts: Qt looks for it once."""
    proc = subprocess.Popen(['/usr/bin/python3', os.path.join(HERE, 'sni_watcher.py')],
                            stdout=subprocess.PIPE, text=True)
    line = read_line(proc, 10)
    assert line == 'watcher ready', line
    return proc


def read_line(proc, timeout):
    ready, _, _ = select.select([proc.stdout], [], [], timeout)
    if not ready:
        raise TimeoutError(f'{timeout}s waiting for the watcher')
    return proc.stdout.readline().strip()


def wait_item(watcher, timeout=15):
    """(bus name, object path) of the next item that registers."""
    line = read_line(watcher, timeout)
    assert line.startswith('item '), line
    _, bus, path = line.split(' ')
    return bus, path


def _bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def _call(bus, path, iface, method, args, reply):
    return _bus().call_sync(bus, path, iface, method, args, GLib.VariantType(reply) if reply else None,
                            Gio.DBusCallFlags.NONE, 5000, None)


def prop(item, name):
    bus, path = item
    return _call(bus, path, 'org.freedesktop.DBus.Properties', 'Get',
                 GLib.Variant('(ss)', ('org.kde.StatusNotifierItem', name)), '(v)').unpack()[0]


def activate(item):
    """A left click on the icon."""
    bus, path = item
    _call(bus, path, 'org.kde.StatusNotifierItem', 'Activate', GLib.Variant('(ii)', (0, 0)), None)


def menu_entries(item):
    """[(id, label)] of the icon's menu, separators and hidden entries left out."""
    bus, path = item[0], prop(item, 'Menu')
    _call(bus, path, 'com.canonical.dbusmenu', 'AboutToShow', GLib.Variant('(i)', (0,)), '(b)')
    time.sleep(0.2)
    _, layout = _call(bus, path, 'com.canonical.dbusmenu', 'GetLayout',
                      GLib.Variant('(iias)', (0, 1, [])), '(u(ia{sv}av))').unpack()
    entries = []
    for child in layout[2]:
        ident, props, _ = child
        if props.get('type') == 'separator' or props.get('visible') is False:
            continue
        entries.append((ident, props.get('label', '')))
    return entries


def choose(item, label):
    """Clicks the menu entry with this label (access keys as "_", the way D-Bus menus write them)."""
    bus, path = item[0], prop(item, 'Menu')
    ids = [i for i, text in menu_entries(item) if text == label]
    assert ids, f'no entry {label!r} in {menu_entries(item)}'
    _call(bus, path, 'com.canonical.dbusmenu', 'Event',
          GLib.Variant('(isvu)', (ids[0], 'clicked', GLib.Variant('i', 0), 0)), None)
