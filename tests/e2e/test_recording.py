"""Recording the text box into a wave file through the speech engine, and the overwrite
question. Needs the real speech engine behind the main window's speech control, and the
interface language applied (the finished word).
usage: with-gui-audio.sh /usr/bin/python3 test_recording.py PATH/TO/lexorama"""
import os
import sys
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sources_common import *  # noqa: F401,F403,E402

program = sys.argv[1]
home, env = user_with_character(program)
target = os.path.join(home, 'aufnahme.wav')
proc, app = launch([program], env=env)


def record_to(path):
    menu_any(win, ('Extras',), ('Aufnehmen', 'Record'), nowait=True)
    answer_file_dialog(app, path, 'Save')


def finished_wave(path):
    """The file once the engine has stopped writing it: size unchanged for half a second."""
    def stable():
        if not os.path.isfile(path):
            return False
        size = os.path.getsize(path)
        time.sleep(0.5)
        return size > 44 and size == os.path.getsize(path)
    wait_for(stable, 30, f"{path} written")
    with wave.open(path) as w:
        return w.getnframes(), w.getframerate()


try:
    win = find(app, 'frame')
    box = multiline_edit(win)
    set_text(box, 'Lexorama records this sentence into a wave file. ' * 3)

    def no_keeps_an_existing_file():
        with open(target, 'wb') as f:
            f.write(b'not yet a recording')
        record_to(target)
        do_action(any_of(find(app, 'alert'), 'push button', ('&No', 'No')), 'Press')
        time.sleep(1)
        assert open(target, 'rb').read() == b'not yet a recording', "answering No changed the file"
        alive(proc)

    def yes_records_over_it():
        record_to(target)
        do_action(any_of(find(app, 'alert'), 'push button', ('&Yes', 'Yes')), 'Press')
        frames, rate = finished_wave(target)
        assert rate >= 8000 and frames > rate, f"{frames} frames at {rate} Hz"

    def cancel_keeps_the_existing_file_and_leaves_no_partial_one():
        before = open(target, 'rb').read()
        partials = lambda: [n for n in os.listdir(home) if n.endswith('.part')]  # noqa: E731
        set_text(box, 'Lexorama records a long text that takes the engine a while. ' * 400)
        record_to(target)
        do_action(any_of(find(app, 'alert'), 'push button', ('&Yes', 'Yes')), 'Press')
        wait_for(partials, 10, 'the recording under way')
        menu_any(win, ('Extras',), ('Aufnahme abbrechen', 'Cancel recording'))
        wait_for(lambda: not partials(), 5, 'the partial recording removed')
        time.sleep(1)
        assert open(target, 'rb').read() == before, 'the cancelled recording changed the file'
        alive(proc)

    def status_shows_finished_then_goes():
        finished = ('Finished!', 'Fertig!', '¡Grabado!', 'Finito!')
        set_text(box, 'Short.')
        record_to(os.path.join(home, 'status.wav'))
        label = find(win, 'label', pred=lambda a: a.name in finished and has(a, pyatspi.STATE_SHOWING), timeout=30)
        wait_for(lambda: not has(label, pyatspi.STATE_SHOWING), 3, 'the status hidden a second later')

    def a_new_file_is_recorded_without_question():
        fresh = os.path.join(home, 'neu.wav')
        set_text(box, 'Short.')
        record_to(fresh)
        frames, rate = finished_wave(fresh)
        assert frames > 0
        assert not find_all(app, 'alert'), "asked about a new file"

    check('the overwrite question: No keeps an existing file', no_keeps_an_existing_file)
    check('Yes records the text over it as a wave file', yes_records_over_it)
    check('cancel keeps the existing file and leaves no partial one',
          cancel_keeps_the_existing_file_and_leaves_no_partial_one)
    check('a new file is recorded without a question', a_new_file_is_recorded_without_question)
    check('the status shows the finished word, then goes', status_shows_finished_then_goes)
finally:
    proc.terminate()
    proc.wait(10)
sys.exit(summary())
