"""The program starts for a new user and shows its main window, every control named.
usage: with-gui-audio.sh /usr/bin/python3 test_start.py PATH/TO/lexorama"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402

program = sys.argv[1]
shots = os.environ.get('LEXORAMA_SHOTS', '/tmp')
home, env = fresh_home()
proc, app = launch([program], env=env)
try:
    win = find(app, 'frame')

    def title():
        assert win.name.startswith('Lexorama: '), win.name

    def captions():
        # A new user gets the default language, English.
        for cap in ('&Read!', '&Stop!', '&Animate!', 'Move!'):
            button(win, cap)
        for role, name in (('menu item', 'Extras'), ('menu item', 'Info')):
            find(win, role, name)

    def accessible_names():
        unnamed = [a.getRoleName() for role in ('push button', 'check box', 'slider', 'text', 'list')
                   for a in find_all(win, role) if not a.name]
        assert not unnamed, f"controls without a name: {unnamed}"
        # The controls without a caption are announced by a phrase, never by an internal name.
        multiline_edit(win, name='Text to read')
        find(win, 'list', 'Animations')
        find(win, 'push button', 'Next tongue twister')

    def first_start_settings():
        wait_for(lambda: 'app_pfad' in settings_of(home), 5, 'app_pfad written')
        assert settings_of(home)['app_pfad'] == os.path.dirname(os.path.abspath(program))

    check('window title', title)
    check('captions of the default language', captions)
    check('every control has an accessible name', accessible_names)
    check('first start writes the program folder', first_start_settings)
    screenshot(os.path.join(shots, 'lexorama-start.png'))
finally:
    proc.terminate()
    proc.wait(10)


def refused_character():
    """A stored file that is no character: the message, then the end, and the next start is clean."""
    home2, env2 = fresh_home()
    ini = os.path.join(home2, '.config', 'Lexorama')
    os.makedirs(ini)
    not_a_character = os.path.join(home2, 'notes.acs')
    with open(not_a_character, 'w') as f:
        f.write('just text\n')
    with open(os.path.join(ini, 'Lexorama.ini'), 'w') as f:
        f.write(f'[Optionen]\npfad={not_a_character}\nBrzina=90\n')
    bad, bad_app = launch([program], env=env2)
    try:
        alert = find(bad_app, 'alert', timeout=15)
        find(alert, 'label', 'Error!!! Agent is not OK!')
        do_action(button(alert, 'OK'), 'Press')
        bad.wait(15)
        assert bad.returncode not in (0, None), bad.returncode
        stored = settings_of(home2)
        assert 'pfad' not in stored and stored.get('Brzina') == '90', stored
    finally:
        if bad.poll() is None:
            bad.kill()
            bad.wait()


def no_character_at_all():
    """A program folder without its default character: "Merlin????" and an end without a window."""
    import shutil
    import tempfile
    folder = tempfile.mkdtemp(prefix='lexorama-bare-')
    bare = os.path.join(folder, 'lexorama')
    shutil.copy2(program, bare)
    home3, env3 = fresh_home()
    lonely, lonely_app = launch([bare], env=env3)
    try:
        alert = find(lonely_app, 'alert', timeout=15)
        find(alert, 'label', 'Merlin????')
        assert not find_all(lonely_app, 'frame'), 'no main window before the message'
        do_action(button(alert, 'OK'), 'Press')
        lonely.wait(15)
        assert lonely.returncode not in (0, None), lonely.returncode
        assert settings_of(home3) == {}, settings_of(home3)
    finally:
        if lonely.poll() is None:
            lonely.kill()
            lonely.wait()
        shutil.rmtree(folder, ignore_errors=True)


check('a file that is no character ends the program cleanly', refused_character)
check('no default character: "Merlin????" and no window', no_character_at_all)
sys.exit(summary())
