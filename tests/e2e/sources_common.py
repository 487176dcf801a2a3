"""Shared set-up of the text-source end-to-end tests: a user whose character is known, the
program's captions in either the built-in or the English language, sound capture."""
import os
import subprocess
import time

from qtatspi import *  # noqa: F401,F403

FIXTURES = os.environ.get('LEXORAMA_FIXTURES', os.path.join(os.path.dirname(__file__), '../../../shared/fixtures'))


def character_for(program):
    """The program's own default character when it ships one, else a test character."""
    merlin = os.path.join(os.path.dirname(os.path.abspath(program)), 'chars', 'merlin.acs')
    return merlin if os.path.isfile(merlin) else os.path.abspath(os.path.join(FIXTURES, 'acs', 'Genie.acs'))


def user_with_character(program):
    home, env = fresh_home()
    conf = os.path.join(home, '.config', 'Lexorama')
    os.makedirs(conf)
    with open(os.path.join(conf, 'Lexorama.ini'), 'w', encoding='utf-8') as f:
        f.write(f"[Optionen]\npfad={character_for(program)}\n")
    return home, env


def any_of(root, role, names, timeout=5.0):
    """The control whose caption is one of names (the captions differ per interface language)."""
    names = [caption(n) for n in names]
    return find(root, role, pred=lambda a: a.name in names, timeout=timeout)


def menu_any(win, *alternatives, nowait=False):
    """menu_any(win, ('Extras',), ('Spricht immer', 'Speaks automatically at clipboard change'), ('ja', 'Yes'))"""
    path = []
    parent = find(win, 'menu bar')
    for i, names in enumerate(alternatives):
        item = any_of(parent, 'menu item', names)
        path.append(item.name)
        if i + 1 < len(alternatives):
            parent = find(item, 'popup menu')
    menu(win, *path, nowait=nowait)


def answer_file_dialog(app, path, button):
    """Types the path into the open file dialog and presses its Save or Open button."""
    dialog = find(app, 'dialog')
    name = find(dialog, 'text', pred=lambda a: has(a, pyatspi.STATE_EDITABLE) and not has(a, pyatspi.STATE_MULTI_LINE))
    set_text(name, path)
    do_action(any_of(dialog, 'push button', (button, '&' + button)), 'Press')

    def closed():
        try:
            return not has(dialog, pyatspi.STATE_SHOWING)
        except Exception:  # noqa: BLE001 - a dialog already destroyed is closed
            return True
    wait_for(closed, 5, 'the file dialog closed')


def set_clipboard(text, target=None, data=None):
    """Another program owns the clipboard (xclip stays as its owner); returns its process."""
    argv = ['xclip', '-selection', 'clipboard'] + (['-t', target] if target else [])
    p = subprocess.Popen(argv, stdin=subprocess.PIPE)
    p.stdin.write(data if data is not None else text.encode('utf-8'))
    p.stdin.close()
    wait_for(lambda: subprocess.run(['xclip', '-selection', 'clipboard', '-o', '-t', 'TARGETS'],
                                    capture_output=True).returncode == 0, 3, 'clipboard owner')
    return p


def set_secret_clipboard(text):
    """A password manager's copy: the text marked as secret for clipboard watchers."""
    owner = os.environ.get('LEXORAMA_CLIPBOARD_OWNER', 'clipboard_owner')
    p = subprocess.Popen([owner, text, 'x-kde-passwordManagerHint', 'secret'], stdout=subprocess.PIPE)
    assert p.stdout.readline().strip() == b'owner', 'the clipboard owner did not start'
    return p


def wait_for_silence(home, timeout=20):
    """Until the sound output has been quiet for a second (earlier speech has ended)."""
    t0 = time.monotonic()
    while time.monotonic() - t0 < timeout:
        capture = SoundCapture(os.path.join(home, 'quiet.raw'))
        time.sleep(1)
        capture.stop()
        if capture.peak() < 200:
            return
    raise TimeoutError('the sound output never became quiet')


class SoundCapture:
    """Records the null sink's monitor; rms() tells whether anything was played."""

    def __init__(self, path):
        self.path = path
        self.proc = subprocess.Popen(['parec', '-d', 'ci_sink.monitor', '--format=s16le', '--rate=22050',
                                      '--channels=1', path], stderr=subprocess.DEVNULL)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(5)

    def peak(self):
        import array
        samples = array.array('h', open(self.path, 'rb').read())
        return max((abs(s) for s in samples), default=0)


def alive(proc):
    assert proc.poll() is None, f"the program ended with {proc.returncode}"


def settle(seconds=0.3):
    time.sleep(seconds)
