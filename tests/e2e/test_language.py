"""The interface language through the menu, kept across a restart; the greeting's autostart
entry, the daily pages, the help and speech engine windows.
usage: with-gui-audio.sh /usr/bin/python3 test_language.py PATH/TO/lexorama"""
import os
import stat
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qtatspi import *  # noqa: F401,F403,E402

program = sys.argv[1]
shots = os.environ.get('LEXORAMA_SHOTS', '/tmp')
home, env = fresh_home()

# A stand-in for the desktop's opener: it only notes the addresses it was given.
bindir = tempfile.mkdtemp(prefix='lexorama-bin-')
opened_log = os.path.join(bindir, 'opened')
opener = os.path.join(bindir, 'xdg-open')
with open(opener, 'w') as f:
    f.write(f'#!/bin/sh\necho "$1" >> "{opened_log}"\n')
os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
env['PATH'] = bindir + os.pathsep + env.get('PATH', '')


def opened():
    return open(opened_log).read().split() if os.path.exists(opened_log) else []


# The Language menu as each language shows it: its caption and the captions of the four items.
LANGUAGE_MENU = {
    'English': ('&Language', {'German': 'German', 'English': '&English', 'Spanish': 'Spanish', 'Italian': 'Italian'}),
    'German': ('&Sprache', {'German': 'De&utsch', 'English': '&Englisch', 'Spanish': 'Spanisch',
                            'Italian': 'Italienisch'}),
    'Spanish': ('&Lengua', {'German': 'Aleman', 'English': '&Ingles', 'Spanish': 'Español', 'Italian': 'Italiano'}),
    'Italian': ('&Lingua', {'German': 'Tedesco', 'English': '&Inglese', 'Spanish': 'Spagnolo', 'Italian': 'Italiano'}),
}
# What the window shows in each language: title and captions by role.
LANGUAGES = {
    'German': ('Lexorama: Deutsch', {
        'push button': ['&Lies!', '&Warte mal!', '&Tue was!', "Bewe&g' dich!", 'Einfügen', 'Lies Zwischenabl.',
                        'Sprich Klang!', 'Sprichwörter', 'Zungenbrecher'],
        'check box': ['Standard', 'Sprechblase anzeigen'],
        'menu item': ['&Text', '&Sprache', '&Beenden', 'Extras', 'Info', '&Vorlesen', '&Pause / Weiter']}),
    'Spanish': ('Lexorama: Español', {
        'push button': ['&Lee!', '&¡Para!', '&Haz algo!', '¡Mueve te!', 'Traer', 'Leye portapapeles', 'Habla sonido!',
                        'Proverbios', 'Trabalenguas'],
        'check box': ['Estandarde', 'Muestra globo del discurso'],
        'menu item': ['&Texto', '&Lengua', '&Salír', 'Le&ctura', 'Frase &siguiente']}),
    'Italian': ('Lexorama: Italiano', {
        'push button': ['&Legge!', '&Interrompere!', '&Faccia qualcosa!', '¡Muovete!', 'Incollare', 'Legge clipboard',
                        'Parla suono!', 'Proverbi', 'Scioglilingua'],
        'check box': ['Standard', 'Mostra aerostato di parola'],
        'menu item': ['&Testo', '&Lingua', '&Uscire', 'Lettu&ra', 'Frase p&recedente']}),
    'English': ('Lexorama: English', {
        'push button': ['&Read!', '&Stop!', '&Animate!', 'Move!', 'Insert', 'Read clipboard', 'Speak wave!',
                        'Proverbs', 'Tongue Twisters'],
        'check box': ['Default', 'Display &word balloon'],
        'menu item': ['&Text', '&Language', '&Exit', 'Rea&ding', 'Cancel &recording']}),
}
CODES = {'German': '&H407', 'Spanish': '&H0C0A', 'Italian': '&H0410', 'English': '&H409'}


def window(app, title):
    """A top-level window of the program by its title."""
    return find(app, name=title, pred=lambda a: a.getRoleName() in ('frame', 'window', 'dialog'))


def shows(win, language):
    title, captions = LANGUAGES[language]
    wait_for(lambda: win.name == title, 5, f'title {title}')
    for role, names in captions.items():
        for name in names:
            find(win, role, caption(name), timeout=2)


proc, app = launch([program], env=env)
try:
    win = find(app, 'frame')

    def starts_in_english():
        shows(win, 'English')

    def daily_pages_first_start():
        wait_for(lambda: len(opened()) >= 1, 5, 'first page')
        assert opened()[0].endswith('/pages/en/tip.html'), opened()
        assert os.path.exists(opened()[0][len('file://'):]), 'our page is in the program folder'
        wait_for(lambda: len(opened()) >= 2, 10, 'second page six seconds later')
        assert opened()[1].endswith('/pages/en/news.html'), opened()
        assert settings_of(home).get('browser'), 'the day is stored'

    def switch_through_all_languages():
        # Every language after every other: no caption of the one before may stay.
        current = 'English'
        for language in ('German', 'English', 'Spanish', 'Italian', 'German', 'Italian', 'English', 'Spanish'):
            menu_caption, items = LANGUAGE_MENU[current]
            menu(win, menu_caption, items[language])
            shows(win, language)
            current = language
            wait_for(lambda: settings_of(home).get('jezik') == CODES[language], 5, f'jezik {CODES[language]}')

    def further_language_unavailable():
        item = find(win, 'menu item', '??????')
        assert not has(item, pyatspi.STATE_ENABLED), 'the further language item cannot be chosen'

    def help_window():
        menu(win, 'Info')
        info = window(app, 'Info')
        find(info, 'label', 'Lexorama, 1.0.0')
        find(info, 'label', 'Bajar: otras speech engines, agentes...')
        helps = [t for t in find_all(info, 'label') if t.name == 'Help' and has(t, pyatspi.STATE_SHOWING)]
        assert len(helps) == 1 and 'Extras → Grabar' in text(helps[0]), [text(t)[:40] for t in helps]
        screenshot(os.path.join(shots, 'lexorama-help.png'))
        before = len(opened())
        find(info, 'push button', 'Manda una mail al autor del programa!')
        do_action(find(info, 'push button', 'Download'), 'Press')
        wait_for(lambda: len(opened()) == before + 1, 5, 'characters page')
        assert opened()[-1].endswith('/pages/es/characters.html'), opened()

    def engine_window():
        menu(win, 'Extras', 'Speech engine')
        conf = window(app, 'Configuration')
        for name in ('Speech engines', 'Velocidad', 'Tono', '170', '169'):
            find(conf, 'label', name)
        for name in ('OK', 'Testen', 'Command3'):
            find(conf, 'push button', name)
        screenshot(os.path.join(shots, 'lexorama-engine.png'))
        set_value(find(conf, 'slider', 'Velocidad'), 510)
        find(conf, 'label', '510')

    def greeting_autostart():
        entry = os.path.join(home, '.config', 'autostart', 'Lexorama.desktop')
        menu(win, 'Extras', 'Mensaje al iniciar Windows', 'Activar', nowait=True)
        box = find(app, 'dialog', 'Lexorama')
        find(box, 'label', 'Escrive su mensaje para que le diga el programa al iniciar Windows!')
        set_text(find(box, 'text'), '¡Hola amigo!')
        # Qt's own button speaks the interface language too.
        do_action(button(box, 'Aceptar'), 'Press')
        wait_for(lambda: os.path.exists(entry), 5, 'autostart entry')
        content = open(entry, encoding='utf-8').read()
        assert f'Exec="{os.path.realpath(program)}"' in content or f'Exec="{program}"' in content, content
        wait_for(lambda: settings_of(home).get('poruka') == '¡Hola amigo!', 5, f'greeting stored {settings_of(home)}')
        menu(win, 'Extras', 'Mensaje al iniciar Windows', 'Remover')
        wait_for(lambda: not os.path.exists(entry), 5, 'entry removed')
        wait_for(lambda: settings_of(home).get('poruka', 'x') == '', 5, 'greeting cleared')

    check('starts in English', starts_in_english)
    check('daily pages at the first start of the day', daily_pages_first_start)
    check('language switches through the menu and is stored', switch_through_all_languages)
    check('further language item unavailable', further_language_unavailable)
    check('help window in Spanish', help_window)
    check('speech engine window in Spanish', engine_window)
    check('greeting enters and leaves the autostart folder', greeting_autostart)
    screenshot(os.path.join(shots, 'lexorama-language.png'))
    menu(win, '&Salír')
    proc.wait(10)
    pages_before = len(opened())
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)

proc, app = launch([program], env=env)
try:
    win = find(app, 'frame')
    check('language kept after a restart', lambda: shows(win, 'Spanish'))

    def no_pages_again():
        assert len(opened()) == pages_before, opened()

    check('no daily pages again the same day', no_pages_again)
finally:
    proc.terminate()
    proc.wait(10)
sys.exit(summary())
