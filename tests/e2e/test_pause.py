"""A user pauses a reading and resumes it, from the menu and with the shortcuts, and steps
through its sentences; the null sink must fall silent while held and sound again after.
usage: with-gui-audio.sh /usr/bin/python3 test_pause.py PATH/TO/lexorama"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402
from sound import SinkRecorder  # noqa: E402

TEXT = ('This is the first sentence of a rather long text, read aloud to be paused. '
        'Here comes the second sentence, which is also quite long and keeps the voice busy. '
        'And the third one follows after it, so that there is always something more to hear. '
        'The fourth sentence goes on in the same way, with many words and no hurry at all. '
        'The fifth and last sentence ends the text.')
# Menu captions by the window title: Read!, the reading menu and its pause item.
CAPTIONS = {
    'Lexorama: English': ('&Read!', 'Rea&ding', '&Pause / Resume', '&Stop!'),
    'Lexorama: Deutsch': ('&Lies!', '&Vorlesen', '&Pause / Weiter', '&Warte mal!'),
}
LOUD = 0.005  # RMS of speech is far above, of the null sink's silence far below

program = sys.argv[1]
home, env = fresh_home()
proc, app = launch([program], env=env)


def key(keysym, *mods):
    """A key as the user presses it, with modifiers held: key(0x20, 'ctrl') is Ctrl+Space."""
    mask = sum({'ctrl': 4, 'alt': 8}[m] for m in mods)
    if mask:
        Atspi.generate_keyboard_event(mask, None, KEY.LOCKMODIFIERS)
    try:
        key_sym(keysym)
    finally:
        if mask:
            Atspi.generate_keyboard_event(mask, None, KEY.UNLOCKMODIFIERS)


SPACE, PAUSE, LEFT, RIGHT = 0x20, 0xff13, 0xff51, 0xff53


try:
    win = find(app, 'frame', timeout=30)
    wait_for(lambda: win.name in CAPTIONS, 5, 'a known interface language')
    read_cap, menu_cap, pause_cap, stop_cap = CAPTIONS[win.name]
    edit = multiline_edit(win)
    wait_for(lambda: has(edit, pyatspi.STATE_ENABLED), 10, 'text box available')

    def pause_with_nothing_read_does_nothing():
        menu(win, menu_cap, pause_cap)
        time.sleep(0.3)
        assert proc.poll() is None, 'the program ended'

    def pause_holds_the_sound_and_resume_goes_on():
        set_text(edit, TEXT)
        read = button(win, read_cap)
        wait_for(lambda: has(read, pyatspi.STATE_ENABLED), 5, 'read button available')
        with SinkRecorder() as rec:
            do_action(read, 'Press')
            time.sleep(2.5)
            spoke = rec.now()
            menu(win, menu_cap, pause_cap)  # pause from the menu
            paused = rec.now()
            # Longer than the character waits for a silent voice: a held voice is not over.
            time.sleep(6.5)
            focus(edit)
            key(SPACE, 'ctrl')  # resume with the shortcut
            resumed = rec.now()
            time.sleep(2.5)
            key(PAUSE)  # and hold again with the other one
            paused_again = rec.now()
            time.sleep(3.0)
            key(PAUSE)
            resumed_again = rec.now()
            time.sleep(2.0)
            end = rec.now()
        before = rec.rms_between(0.5, spoke)
        # The capture's clock and the sink's delay are known to a few tenths of a second only.
        held = rec.rms_between(paused + 1.0, resumed - 0.5)
        after = rec.rms_between(resumed + 0.5, paused_again)
        held_again = rec.rms_between(paused_again + 1.0, resumed_again - 0.5)
        after_again = rec.rms_between(resumed_again + 0.5, end)
        print(f"     RMS before {before:.4f}, held {held:.5f}, after {after:.4f}, "
              f"held {held_again:.5f}, after {after_again:.4f}")
        assert before > LOUD, 'the sink heard silence before the pause'
        assert held < LOUD / 10, 'the sink was not silent while paused'
        assert after > LOUD, 'the sink heard nothing after the resume'
        assert held_again < LOUD / 10, 'the Pause key did not hold the sound'
        assert after_again > LOUD, 'the Pause key did not resume'

    def sentence_steps_read_on():
        with SinkRecorder() as rec:
            key(RIGHT, 'alt')
            time.sleep(1.5)
            key(LEFT, 'alt')
            time.sleep(1.5)
            end = rec.now()
        assert rec.rms_between(0.4, end) > LOUD, 'nothing heard after the sentence steps'
        do_action(button(win, stop_cap), 'Press')
        assert proc.poll() is None, 'the program ended'

    check('pause with nothing being read does nothing', pause_with_nothing_read_does_nothing)
    check('pause holds the sound and resume goes on from there', pause_holds_the_sound_and_resume_goes_on)
    check('sentence steps read on', sentence_steps_read_on)
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
sys.exit(summary())
