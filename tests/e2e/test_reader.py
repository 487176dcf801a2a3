"""A new user starts Lexorama, types a sentence, has it read aloud and quits through the menu.
usage: with-gui-audio.sh /usr/bin/python3 test_reader.py PATH/TO/lexorama"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402
from sound import SinkRecorder  # noqa: E402

program = sys.argv[1]
shots = os.environ.get('LEXORAMA_SHOTS', '/tmp')
home, env = fresh_home()
proc, app = launch([program], env=env)
try:
    win = find(app, 'frame')
    read_caption = {'Lexorama: English': '&Read!', 'Lexorama: Deutsch': '&Lies!'}.get(win.name, '&Lies!')

    def character_on_screen():
        out = subprocess.run(['xdotool', 'search', '--pid', str(proc.pid)], capture_output=True, text=True).stdout
        assert len(out.split()) >= 2, f"expected the main window and the character, got {out.split()}"

    def speaks_aloud():
        edit = multiline_edit(win)
        wait_for(lambda: has(edit, pyatspi.STATE_ENABLED), 10, 'text box available')
        set_text(edit, 'Hello, I am reading this sentence aloud for you.')
        read = button(win, read_caption)
        wait_for(lambda: has(read, pyatspi.STATE_ENABLED), 5, 'read button available')
        with SinkRecorder() as rec:
            do_action(read, 'Press')
            time.sleep(2.5)
            screenshot(os.path.join(shots, 'lexorama-speaking.png'))
            time.sleep(2.0)
        seconds, rms, peak = rec.stats()
        print(f"     captured {seconds:.1f} s, RMS {rms:.4f}, peak {peak:.3f}")
        assert rms > 0.005 and peak > 0.05, 'the sink heard silence'

    def balloon_shown():
        # The balloon is a window of its own beside the character.
        out = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(proc.pid)],
                             capture_output=True, text=True).stdout.split()
        assert len(out) >= 2, out

    def exit_through_menu():
        standard = find(win, 'check box', {'Lexorama: English': 'Default'}.get(win.name, 'Standard'))
        do_action(standard, 'Toggle')
        wait_for(lambda: not has(standard, pyatspi.STATE_CHECKED), 3, 'Standard unticked')
        speed = find(win, 'slider', pred=lambda a: a.queryValue().maximumValue == 250)
        wait_for(lambda: has(speed, pyatspi.STATE_ENABLED), 3, 'speed slider available')
        set_value(speed, 200)
        menu(win, '&Beenden' if 'Deutsch' in win.name else '&Exit')
        proc.wait(15)
        assert proc.returncode == 0, proc.returncode

    def settings_kept():
        s = settings_of(home)
        assert s.get('stand') == 'deaktiv', s
        assert s.get('Brzina') == '200', s
        assert s.get('ton') == '175' and s.get('visi') == '75', s
        assert s.get('blase') == '', s

    check('the character is on the desktop', character_on_screen)
    check('Read speaks the text aloud', speaks_aloud)
    check('a word balloon is shown', balloon_shown)
    check('exit through the menu', exit_through_menu)
    check('settings are stored', settings_kept)
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
sys.exit(summary())
