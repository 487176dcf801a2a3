"""A small AT-SPI driver for Qt 6 Widgets programs, used the way a screen reader or a user would.
Run with /usr/bin/python3 inside scripts/with-gui-audio.sh (it provides the accessibility bus)."""
import os
import subprocess
import tempfile
import time

import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

KEY = Atspi.KeySynthType
RESULTS = {"passed": 0, "failed": 0}


def wait_for(pred, timeout=5.0, what="condition"):
    t0 = time.monotonic()
    while True:
        try:
            r = pred()
            if r:
                return r
        except (GLib.Error, TypeError):
            # A window going away while its tree is walked: pyatspi meets a child that is
            # gone (None). Look again; a predicate that is simply wrong still times out.
            pass
        if time.monotonic() - t0 > timeout:
            raise TimeoutError(f"{timeout}s waiting for {what}")
        time.sleep(0.02)


def caption(text):
    """'&Lies!' -> 'Lies!': the accessible name drops the access-key marker."""
    out, i = [], 0
    while i < len(text):
        if text[i] == '&' and i + 1 < len(text):
            i += 1
        out.append(text[i])
        i += 1
    return ''.join(out)


def launch(argv, env=None):
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def found():
        if proc.poll() is not None:
            raise RuntimeError(f"{argv[0]} exited with {proc.returncode}: {proc.stdout.read().decode(errors='replace')}")
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.get_process_id() == proc.pid and a.childCount > 0:
                return a
    return proc, wait_for(found, 30, f"{argv[0]} on the accessibility bus")


def find(root, role=None, name=None, states=(), pred=None, timeout=5.0):
    def match(a):
        if a is None or (role and a.getRoleName() != role) or (name is not None and a.name != name):
            return False
        st = a.getState()
        return all(st.contains(s) for s in states) and (pred is None or pred(a))
    return wait_for(lambda: pyatspi.findDescendant(root, match), timeout, f"{role} {name!r}")


def find_all(root, role):
    return pyatspi.findAllDescendants(root, lambda a: a.getRoleName() == role)


def button(root, cap, **kw):
    return find(root, 'push button', caption(cap), **kw)


def multiline_edit(root, **kw):
    return find(root, 'text', states=(pyatspi.STATE_MULTI_LINE, pyatspi.STATE_EDITABLE), **kw)


def has(a, state):
    return a.getState().contains(state)


def do_action(a, name):
    act = a.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    return act.doAction(names.index(name))


def do_action_nowait(a, name):
    """DoAction without waiting for the reply: for items whose slot opens a modal dialog."""
    act = a.queryAction()
    idx = [act.getName(i) for i in range(act.nActions)].index(name)
    sess = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    addr = sess.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress', None,
                          GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    conn = Gio.DBusConnection.new_for_address_sync(
        addr, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    msg = Gio.DBusMessage.new_method_call(a.app.bus_name, a.path, 'org.a11y.atspi.Action', 'DoAction')
    msg.set_body(GLib.Variant('(i)', (idx,)))
    msg.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    conn.send_message(msg, Gio.DBusSendMessageFlags.NONE)
    conn.flush_sync(None)
    conn.close_sync(None)


def text(a):
    return a.queryText().getText(0, -1)


def set_text(a, s):
    a.queryEditableText().setTextContents(s)


def set_value(a, v):
    a.queryValue().currentValue = v


def menu(win, *caps, nowait=False):
    """menu(win, '&Text', 'Öffnen'): open the menus, activate the last item, close the menus."""
    parent = find(win, 'menu bar')
    for cap in caps[:-1]:
        item = find(parent, 'menu item', caption(cap))
        popup = find(item, 'popup menu')
        if not has(popup, pyatspi.STATE_SHOWING):
            do_action(item, 'ShowMenu')
        wait_for(lambda: has(popup, pyatspi.STATE_SHOWING), 3, f"menu {cap} open")
        parent = popup
    item = find(parent, 'menu item', caption(caps[-1]))
    (do_action_nowait if nowait or len(caps) == 1 else do_action)(item, 'Press')
    for _ in caps[:-1]:
        if any(has(p, pyatspi.STATE_SHOWING) for p in find_all(win, 'popup menu')):
            key_sym(0xff1b)


def click(a, button=1):
    x, y, w, h = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    Atspi.generate_mouse_event(x + w // 2, y + h // 2, f"b{button}c")


def focus(a):
    w = a
    while w is not None and w.getRoleName() not in ('frame', 'dialog', 'alert'):
        w = w.parent
    if w is not None and not has(w, pyatspi.STATE_ACTIVE):
        click(a)
    a.queryComponent().grabFocus()
    wait_for(lambda: has(a, pyatspi.STATE_FOCUSED), 2, "focus")


def type_text(s):
    Atspi.generate_keyboard_event(0, s, KEY.STRING)


def key_sym(keysym):
    Atspi.generate_keyboard_event(keysym, None, KEY.SYM)


def screenshot(path):
    subprocess.run(['import', '-window', 'root', path], check=False)


def fresh_home():
    """A new user: empty configuration and data folders."""
    home = tempfile.mkdtemp(prefix='lexorama-home-')
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'),
               XDG_DATA_HOME=os.path.join(home, '.local/share'))
    return home, env


def settings_of(home):
    """The stored options as a dict, read from the user's settings file."""
    path = os.path.join(home, '.config', 'Lexorama', 'Lexorama.ini')
    values, section = {}, None
    if os.path.exists(path):
        for line in open(path, encoding='utf-8'):
            line = line.rstrip('\n')
            if line.startswith('['):
                section = line.strip('[]')
            elif '=' in line and section == 'Optionen':
                k, v = line.split('=', 1)
                values[k] = v
    return values


def check(name, fn):
    """Runs one named check and counts it; a failure is printed and does not stop the others."""
    try:
        fn()
        RESULTS["passed"] += 1
        print(f"ok   {name}", flush=True)
    except Exception as e:  # noqa: BLE001 - any failure of a check is a test failure
        RESULTS["failed"] += 1
        print(f"FAIL {name}: {type(e).__name__}: {e}", flush=True)


def summary():
    print(f"{RESULTS['passed']} passed, {RESULTS['failed']} failed", flush=True)
    return 1 if RESULTS["failed"] else 0
