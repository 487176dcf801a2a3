"""Read! marks the word being heard in the text box, in step with the voice, in English and
in German; the mark leaves the selection alone and goes when the reading stops or ends.
usage: with-gui-audio.sh /usr/bin/python3 test_highlight.py PATH/TO/lexorama"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402

MARK = (255, 230, 0)  # the spoken word's background

program = sys.argv[1]
shots = os.environ.get('LEXORAMA_SHOTS', '/tmp')
home, env = fresh_home()
proc, app = launch([program], env=env)


def marked_box(edit):
    """The bounding box (left, top, right, bottom) of the marked word's pixels in the text box, or None."""
    x, y, w, h = edit.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = os.path.join(shots, 'lexorama-highlight-look.png')
    subprocess.run(['import', '-silent', '-window', 'root', shot], check=True)
    ppm = subprocess.run(['convert', shot, '-crop', f'{w}x{h}+{x}+{y}', '+repage', 'ppm:-'],
                         capture_output=True, check=True).stdout
    fields = ppm.split(maxsplit=4)  # P6, width, height, 255, pixels
    width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
    mark = bytes(MARK)
    xs, ys = [], []
    at = pixels.find(mark)
    while at >= 0:
        if at % 3 == 0:
            xs.append(at // 3 % width)
            ys.append(at // 3 // width)
        at = pixels.find(mark, at + 1)
    if len(xs) < 20:  # not a word's worth
        return None
    return min(xs), min(ys), max(xs), max(ys)


def follow(edit, seconds, shot, enough=None):
    """The marked word's places while the voice reads, one look every 0.3 s, until `enough`
    places were seen (a loaded machine speaks late) or the time is up."""
    places, end = [], time.time() + seconds
    while time.time() < end and (enough is None or len(places) < enough):
        place = marked_box(edit)
        if place and (not places or places[-1] != place):
            places.append(place)
            if len(places) == 3:
                screenshot(os.path.join(shots, shot))
        time.sleep(0.3)
    return places


try:
    win = find(app, 'frame')
    edit = multiline_edit(win)
    wait_for(lambda: has(edit, pyatspi.STATE_ENABLED), 10, 'text box available')
    english = win.name == 'Lexorama: English'

    def read(text, caption):
        set_text(edit, text)
        button_ = button(win, caption)
        wait_for(lambda: has(button_, pyatspi.STATE_ENABLED), 5, 'read button available')
        do_action(button_, 'Press')

    def marks_words_in_english_then_stop_clears():
        assert english, win.name
        sentence = 'The quick brown fox jumps over the lazy dog near the river bank.\n'
        text_ = sentence * 12
        read(text_, '&Read!')
        places = follow(edit, 20, 'lexorama-highlight-en.png', enough=5)
        print(f"     {len(places)} places: {places[:6]}")
        if len(places) < 5:
            do_action(button(win, '&Stop!'), 'Press')  # so that a failure holds up no later check
        assert len(places) >= 5, places
        # In reading order: the first words run along the first line.
        assert places[1][0] > places[0][0] and places[1][1] == places[0][1], places[:2]
        text_iface = edit.queryText()
        assert text_iface.getNSelections() == 1 and text_iface.getSelection(0) == (0, len(text_)), \
            'Read! still selects the whole text'
        do_action(button(win, '&Stop!'), 'Press')
        wait_for(lambda: marked_box(edit) is None, 5, 'no mark after Stop')

    def marks_words_after_a_speech_tag():
        # The tag is taken out of what is heard; the words after it are still found in the box.
        do_action(button(win, '&Stop!'), 'Press')  # whatever an earlier check left speaking
        read('One \\Pit=200\\ two three four five six seven eight nine ten eleven twelve thirteen.', '&Read!')
        places = follow(edit, 15, 'lexorama-highlight-tag.png', enough=3)
        do_action(button(win, '&Stop!'), 'Press')  # first, so that a failure holds up no later check
        print(f"     {len(places)} places: {places[:6]}")
        assert len(places) >= 3, places
        assert places[1][0] > places[0][0], places[:2]
        wait_for(lambda: marked_box(edit) is None, 5, 'no mark after Stop')

    def marks_words_in_german_until_the_end():
        menu(win, '&Language', 'German')  # the reading's language follows
        wait_for(lambda: win.name == 'Lexorama: Deutsch', 5, 'German window')
        read('Fischers Fritz fischt frische Fische, frische Fische fischt Fischers Fritz.', '&Lies!')
        places = follow(edit, 3, 'lexorama-highlight-de.png')
        print(f"     {len(places)} places: {places[:6]}")
        assert len(places) >= 3, places
        assert places[1][0] > places[0][0], places[:2]
        wait_for(lambda: marked_box(edit) is None, 20, 'no mark once the reading ended')

    def long_text_scrolls_with_the_voice():
        # A word a line, more lines than the box shows: without scrolling the mark could only go
        # down; the box follows, so it comes back up and stays in view.
        words = ['eins', 'zwei', 'drei', 'vier', 'fünf', 'sechs', 'sieben', 'acht', 'neun', 'zehn'] * 4
        read('\n'.join(words), '&Lies!')
        places = follow(edit, 16, 'lexorama-highlight-scrolled.png')
        tops = [p[1] for p in places]
        print(f"     {len(places)} places, tops {tops}")
        assert len(places) >= 8, places
        back_up = [i for i in range(1, len(tops)) if tops[i] < tops[i - 1]]
        assert back_up and back_up[0] < len(tops) - 1, 'the box scrolled along and the mark stayed in view'
        do_action(button(win, '&Warte mal!'), 'Press')

    check('English: the word heard is marked, Stop clears it', marks_words_in_english_then_stop_clears)
    check('words after a speech tag in the text are marked', marks_words_after_a_speech_tag)
    check('German: the word heard is marked until the end', marks_words_in_german_until_the_end)
    check('a long text scrolls with the voice', long_text_scrolls_with_the_voice)
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
sys.exit(summary())
