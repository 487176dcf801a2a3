"""The user reads a sentence aloud, stops it and chooses another character, round after round,
with several real characters. Run against the sanitizer build this finds use of freed memory
between stopping the speech and unloading the character.
usage: with-gui-audio.sh /usr/bin/python3 test_read_stop_switch.py PATH/TO/lexorama
LEXORAMA_E2E_ROUNDS sets the number of rounds (default 12)."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sources_common import *  # noqa: F401,F403,E402

program = sys.argv[1]
rounds = int(os.environ.get('LEXORAMA_E2E_ROUNDS', '12'))
characters = [os.path.abspath(os.path.join(FIXTURES, 'acs', name))
              for name in ('Genie.acs', 'Happy Face.acs', 'Character2.acs')]
home, env = user_with_character(program)
proc, app = launch([program], env=env)
output = b''
try:
    win = find(app, 'frame')
    box = multiline_edit(win)
    read = any_of(win, 'push button', ('&Lies!', '&Read!'))
    stop = any_of(win, 'push button', ('&Warte mal!', '&Stop!'))

    def read_stop_and_switch():
        extras = any_of(find(win, 'menu bar'), 'menu item', ('Extras',))
        for n in range(rounds):
            set_text(box, f'Round {n + 1}: I am reading this sentence aloud until you stop me.')
            wait_for(lambda: has(read, pyatspi.STATE_ENABLED), 10, 'read button available')
            do_action(read, 'Press')
            time.sleep(1.2)
            # Stop, then at once another character: a pressed button clicks a tenth of a second
            # later, so the menu is opened first and its item chosen about when the click stops
            # the speech (the delays vary, to meet the moment the sound output is torn down).
            popup = find(extras, 'popup menu')
            do_action(extras, 'ShowMenu')
            wait_for(lambda: has(popup, pyatspi.STATE_SHOWING), 3, 'Extras open')
            item = any_of(popup, 'menu item', ('Andere Figur suchen...', 'find other &characters...'))
            do_action(stop, 'Press')
            time.sleep((0.09, 0.1, 0.105, 0.11, 0.12)[n % 5])
            do_action_nowait(item, 'Press')
            answer_file_dialog(app, characters[n % len(characters)], 'Open')
            time.sleep(2.5)
            alive(proc)
            print(f"     round {n + 1}: {os.path.basename(characters[n % len(characters)])}", flush=True)

    def exit_through_menu():
        menu_any(win, ('&Beenden', '&Exit'))
        proc.wait(30)
        assert proc.returncode == 0, f"the program ended with {proc.returncode}"

    check(f'{rounds} rounds of read, stop and another character', read_stop_and_switch)
    check('exit through the menu', exit_through_menu)
finally:
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except Exception:  # noqa: BLE001 - a program that does not end is killed
            proc.kill()
            proc.wait(10)
    output = proc.stdout.read()
if RESULTS['failed']:
    # The sanitizer's report, if there is one, is what the reader of the log needs.
    sys.stdout.write(output.decode(errors='replace')[-20000:])
sys.exit(summary())
