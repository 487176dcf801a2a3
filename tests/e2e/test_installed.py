"""The installed program starts from its launcher for a new user, shows its main window and
ends cleanly through the menu.
usage: with-gui-audio.sh /usr/bin/python3 test_installed.py /usr/bin/lexorama"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402

program = sys.argv[1]
home, env = fresh_home()
proc, app = launch([program], env=env)
try:
    win = find(app, 'frame')

    def title():
        wait_for(lambda: win.name == 'Lexorama: English', 10, 'the English title')

    def clean_exit():
        menu(win, '&Exit')
        proc.wait(15)
        assert proc.returncode == 0, proc.returncode

    check('window title', title)
    check('exit through the menu', clean_exit)
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
sys.exit(summary())
