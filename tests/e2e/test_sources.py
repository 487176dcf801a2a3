"""Text sources of the running program: proverbs from the encrypted database, the clipboard
set by another program (read automatically and pasted), pictures and passwords on the
clipboard, saving and opening text files.
usage: with-gui-audio.sh /usr/bin/python3 test_sources.py PATH/TO/lexorama
LEXORAMA_E2E_SPEECH=1 also checks that the character's speech reaches the sound output
(needs the real character and speech engines)."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sources_common import *  # noqa: F401,F403,E402

program = sys.argv[1]
speech_expected = os.environ.get('LEXORAMA_E2E_SPEECH') == '1'
source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../data/proverbs/proverbs.tsv')
english = {kind: {line.split('\t')[2].rstrip('\n') for line in open(source, encoding='utf-8')
                  if line.startswith(kind + '\ten\t')} for kind in ('proverb', 'twister')}
home, env = user_with_character(program)
owners = []
proc, app = launch([program], env=env)
try:
    win = find(app, 'frame')
    box = multiline_edit(win)

    def data1():
        """The proverbs' counter, read out as "Proverb 3 of 120" (or in German)."""
        return find(win, 'label', pred=lambda a: a.name.startswith(('Proverb ', 'Sprichwort ')))

    def counter():
        words = data1().name.split(' ')
        return int(words[1]), int(words[3])

    def proverb_from_database():
        do_action(any_of(win, 'push button', ('Sprichwörter', 'Proverbs')), 'Press')
        wait_for(lambda: text(box) != '', 5, 'a proverb in the text box')
        assert text(box).rstrip('\n') in english['proverb'], repr(text(box))
        position, count = counter()
        assert count == len(english['proverb']) and 1 <= position <= count, data1().name

    def browser_steps_and_press_copies():
        do_action(any_of(win, 'push button', ('First proverb', 'Erstes Sprichwort')), 'Press')
        wait_for(lambda: counter() == (1, len(english['proverb'])), 3, 'first entry')
        do_action(any_of(win, 'push button', ('Next proverb', 'Nächstes Sprichwort')), 'Press')
        wait_for(lambda: counter()[0] == 2, 3, 'second entry')
        click(data1())
        wait_for(lambda: text(box).rstrip('\n') in english['proverb'], 3, 'the entry in the text box')

    def insert_pastes_another_programs_text():
        owners.append(set_clipboard('Grüße aus der Zwischenablage'))
        do_action(any_of(win, 'push button', ('Einfügen', 'Insert')), 'Press')
        wait_for(lambda: text(box) == 'Grüße aus der Zwischenablage', 5, 'pasted text')

    def heard_after(action, quiet_before):
        """Runs action; with the engines in the program, whether speech followed it."""
        if speech_expected and quiet_before:
            wait_for_silence(home)
        capture = SoundCapture(os.path.join(home, 'capture.raw')) if speech_expected else None
        action()
        settle(4 if speech_expected else 0.5)
        alive(proc)
        if not capture:
            return None
        capture.stop()
        return capture.peak() > 500

    def automatic_reading_skips_a_password():
        menu_any(win, ('Extras',), ('Spricht immer', 'Speaks automatically at clipboard change'), ('ja', 'Yes'))
        assert not heard_after(lambda: owners.append(set_secret_clipboard('hunter2')), True), \
            "the password was read aloud"

    def automatic_reading_of_a_clipboard_change():
        heard = heard_after(lambda: owners.append(set_clipboard('The quick brown fox jumps over the lazy dog.')), False)
        assert heard in (None, True), "no speech on the sound output"

    def our_own_copy_is_not_read():
        own = 'Aus dem eigenen Textfeld kopiert'
        set_text(box, own)

        def copy():
            box.queryEditableText().copyText(0, len(text(box)))
            wait_for(lambda: subprocess.run(['xclip', '-selection', 'clipboard', '-o'], capture_output=True).stdout
                     == own.encode('utf-8'), 5, 'our copy on the clipboard')
        assert not heard_after(copy, True), "our own copy was read aloud"

    def picture_on_the_clipboard_is_ignored():
        png = os.path.join(tempfile.mkdtemp(), 'p.png')
        subprocess.run(['convert', '-size', '8x8', 'xc:red', png], check=True)
        owners.append(set_clipboard(None, target='image/png', data=open(png, 'rb').read()))
        settle()
        alive(proc)
        do_action(any_of(win, 'push button', ('Einfügen', 'Insert')), 'Press')
        wait_for(lambda: text(box) == '', 5, 'an empty text box: a picture is no text')

    def text_files_save_and_open():
        saved = os.path.join(home, 'gespeichert.txt')
        set_text(box, 'Grüße\nzweite Zeile')
        menu_any(win, ('&Text',), ('Speichern', 'Save'), nowait=True)
        answer_file_dialog(app, saved, 'Save')
        wait_for(lambda: os.path.isfile(saved), 5, 'the saved file')
        assert open(saved, 'rb').read() == 'Grüße\r\nzweite Zeile\r\n'.encode('utf-8'), open(saved, 'rb').read()
        old = os.path.join(home, 'windows.txt')
        with open(old, 'wb') as f:
            f.write(b'Gr\xfc\xdfe aus \x80-Land\r\nEnde')
        menu_any(win, ('&Text',), ('Öffnen', 'Open'), nowait=True)
        answer_file_dialog(app, old, 'Open')
        wait_for(lambda: text(box).split('\n')[:2] == ['Grüße aus €-Land', 'Ende'], 5, 'the Windows file decoded')

    def open_then_save_keeps_the_bytes():
        cases = {'crlf.txt': b'eins\r\nzwei\r\nletzte', 'lf.txt': b'eins\nzwei\n',
                 'bom.txt': b'\xef\xbb\xbfGr\xc3\xbc\xc3\x9fe\r\n'}
        for name, content in cases.items():
            path = os.path.join(home, name)
            with open(path, 'wb') as f:
                f.write(content)
            for _ in range(2):
                set_text(box, 'vorher')
                menu_any(win, ('&Text',), ('Öffnen', 'Open'), nowait=True)
                answer_file_dialog(app, path, 'Open')
                wait_for(lambda: text(box) != 'vorher', 5, 'the file in the text box')
                menu_any(win, ('&Text',), ('Speichern', 'Save'), nowait=True)
                answer_file_dialog(app, path, 'Save')
                do_action(any_of(find(app, 'alert'), 'push button', ('&Yes', 'Yes', '&Ja', 'Ja')), 'Press')
                wait_for(lambda: not find_all(app, 'alert'), 5, 'the question answered')
                settle()
                assert open(path, 'rb').read() == content, (name, open(path, 'rb').read())

    check('a proverb from the encrypted database', proverb_from_database)
    check('the browser steps and a press copies its entry', browser_steps_and_press_copies)
    check('insert pastes what another program copied', insert_pastes_another_programs_text)
    check('automatic reading skips what a password manager marked secret', automatic_reading_skips_a_password)
    check('automatic reading of a clipboard change' + (' is heard' if speech_expected else ' runs'),
          automatic_reading_of_a_clipboard_change)
    check('our own copy is no clipboard change to read', our_own_copy_is_not_read)
    check('a picture on the clipboard is ignored', picture_on_the_clipboard_is_ignored)
    check('a text file saved in UTF-8, an old Windows file opened', text_files_save_and_open)
    check('open, then save, gives back the same bytes', open_then_save_keeps_the_bytes)
finally:
    for p in owners:
        p.kill()
        p.wait()
    proc.terminate()
    proc.wait(10)
sys.exit(summary())
