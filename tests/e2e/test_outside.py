"""Files from outside the program: one named on the command line, one handed over by a second
start (which shows no second window), files dragged from another program onto the window.
usage: with-gui-audio.sh /usr/bin/python3 test_outside.py PATH/TO/lexorama
LEXORAMA_DROP_SOURCE: the drop_source helper (drags files as a file manager does)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sources_common import *  # noqa: F401,F403,E402

program = os.path.abspath(sys.argv[1])
drop_source = os.environ.get('LEXORAMA_DROP_SOURCE', 'drop_source')
home, env = user_with_character(program)
folder = tempfile.mkdtemp(prefix='lexorama-outside-')


def file_with(name, data):
    path = os.path.join(folder, name)
    with open(path, 'wb') as f:
        f.write(data)
    return path


first = file_with('first.txt', 'Grüße\r\naus der Datei'.encode('cp1252'))
second = file_with('second.txt', 'second\r\nstart'.encode('utf-8'))
dropped = file_with('dropped.txt', b'\xff\xfed\x00r\x00o\x00p\x00')
binary = file_with('program.bin', b'\x7fELF\x02\x01\x01\x00\x00\x00binary')
processes = []
proc, app = launch([program, first], env=env)
try:
    win = find(app, 'frame')
    box = multiline_edit(win)

    def lines():
        return text(box).replace('\u2029', '\n').rstrip('\n').split('\n')

    def message_then_ok(lead):
        alert = find(app, 'alert', timeout=10)
        label = find(alert, 'label', pred=lambda a: a.name.startswith(lead))
        do_action(button(alert, 'OK'), 'Press')
        wait_for(lambda: not find_all(app, 'alert'), 5, 'the message closed')
        return label

    def command_line_file():
        wait_for(lambda: lines() == ['Grüße', 'aus der Datei'], 10, 'the file in the text box')

    def second_start_hands_over_its_file():
        subprocess.run(['xdotool', 'search', '--all', '--pid', str(proc.pid), '--name', 'Lexorama',
                        'windowminimize'], check=False)
        # A relative path: the running program has another working folder.
        other = subprocess.run([program, 'second.txt'], env=env, cwd=folder, capture_output=True, timeout=30)
        assert other.returncode == 0, other
        wait_for(lambda: lines() == ['second', 'start'], 10, 'the handed file in the text box')
        wait_for(lambda: has(win, pyatspi.STATE_ACTIVE), 5, 'the window in front')
        ours = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == app.name]
        assert len(ours) == 1, [a.get_process_id() for a in ours]

    def second_start_with_a_missing_file():
        other = subprocess.run([program, os.path.join(folder, 'missing.txt')], env=env, timeout=30)
        assert other.returncode == 0, other
        message_then_ok('The file cannot be read:')
        assert lines() == ['second', 'start'], text(box)

    def top_level(window):
        """The window's ancestor just below the root: the window manager's frame around it."""
        while True:
            tree = subprocess.run(['xwininfo', '-tree', '-id', str(window)], capture_output=True, text=True).stdout
            ids = {line.split(':')[0].strip(): int(line.split(':')[1].split()[0], 16)
                   for line in tree.splitlines() if line.strip().startswith(('Root window id', 'Parent window id'))}
            if ids['Parent window id'] == ids['Root window id']:
                return int(window)
            window = ids['Parent window id']

    def uncovered(targets):
        """A point of one of the targets that no other window (the character, its balloon) covers."""
        ours = {top_level(w) for w in subprocess.run(['xdotool', 'search', '--all', '--pid', str(proc.pid), '--name',
                                                      'Lexorama: '], capture_output=True, text=True).stdout.split()}
        for target in targets:
            x, y, w, h = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            for px, py in ((x + w // 2, y + h // 2), (x + w // 4, y + h // 4), (x + 3 * w // 4, y + 3 * h // 4)):
                out = subprocess.run(['xdotool', 'mousemove', str(px), str(py), 'sleep', '0.05',
                                      'getmouselocation', '--shell'], capture_output=True, text=True).stdout
                if int(dict(line.split('=', 1) for line in out.split() if '=' in line).get('WINDOW', 0)) in ours:
                    return px, py
        return None

    def drag(paths, targets):
        src = subprocess.Popen([drop_source] + paths, stdout=subprocess.PIPE, env=env)
        processes.append(src)
        assert src.stdout.readline().strip() == b'ready'
        time.sleep(0.3)
        # A message box just closed may still be on the screen for a moment.
        tx, ty = wait_for(lambda: uncovered(targets), 5, f'{[t.name for t in targets]} not covered')
        # Small steps, then a pause and a wiggle over the target: the drag sees each move.
        xdo = ['xdotool', 'mousemove', '--sync', '20', '20', 'mousedown', '1', 'sleep', '0.5']
        for i in range(1, 11):
            xdo += ['mousemove', str(20 + (tx - 20) * i // 10), str(20 + (ty - 20) * i // 10), 'sleep', '0.05']
        for dx in (5, -5, 0):
            xdo += ['mousemove', str(tx + dx), str(ty), 'sleep', '0.3']
        subprocess.run(xdo + ['mouseup', '1'], check=True)
        time.sleep(0.3)
        src.terminate()
        src.wait(5)

    def drop_until(paths, targets, done, what):
        """Drags until done(): a drag made of synthetic pointer events now and then loses its drop
        on the way between the two programs (seen about once in five runs), as a hand rarely does."""
        for _ in range(3):
            drag(paths, targets)
            try:
                return wait_for(done, 5, what)
            except TimeoutError:
                pass
        raise TimeoutError(f'{what}: three drops in vain')

    def dropped_file_opens():
        drop_until([dropped], [box], lambda: lines() == ['drop'], 'the dropped file in the text box')

    def bad_drops_keep_the_box():
        # Dropped on the window, beside the text box.
        beside = [a for a in find_all(win, 'push button') if has(a, pyatspi.STATE_SHOWING)]
        for paths, lead in (([binary], 'The file does not contain text:'),
                            ([first, second], 'Only one file can be opened at a time, not 2.'),
                            ([folder], 'Only ordinary files can be opened:')):
            drop_until(paths, beside, lambda: find_all(app, 'alert'), 'a message')
            message_then_ok(lead)
            assert lines() == ['drop'], (paths, text(box))

    check('a file named on the command line opens after the start', command_line_file)
    check('a second start hands its file to the running program', second_start_hands_over_its_file)
    check('a second start with a missing file: a message, the box kept', second_start_with_a_missing_file)
    check('a file dropped on the text box opens', dropped_file_opens)
    check('dropped on the window: a binary file, two files, a folder: a message, the box kept', bad_drops_keep_the_box)
    alive(proc)
finally:
    for p in processes:
        if p.poll() is None:
            p.kill()
    proc.terminate()
    proc.wait(10)
    shutil.rmtree(folder, ignore_errors=True)
sys.exit(summary())
