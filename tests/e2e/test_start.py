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
sys.exit(summary())
