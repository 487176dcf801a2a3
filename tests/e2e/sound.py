"""Captures what the PulseAudio null sink "ci_sink" plays and measures it with sox."""
import array
import os
import re
import signal
import subprocess
import tempfile
import time


class SinkRecorder:
    def __init__(self):
        fd, self.path = tempfile.mkstemp(suffix='.raw', prefix='lexorama-sink-')
        os.close(fd)
        self.proc = None

    def __enter__(self):
        self.out = open(self.path, 'wb')
        self.proc = subprocess.Popen(['parec', '-d', 'ci_sink.monitor', '--format=s16le', '--rate=22050',
                                      '--channels=1', '--latency-msec=20'], stdout=self.out, stderr=subprocess.DEVNULL)
        # The capture starts a moment later than parec: time counts from its first sample.
        deadline = time.monotonic() + 5
        while os.path.getsize(self.path) == 0 and time.monotonic() < deadline:
            time.sleep(0.01)
        self.t0 = time.monotonic() - os.path.getsize(self.path) / 2 / 22050
        return self

    def now(self):
        """Seconds since the capture began, to mark moments for rms_between()."""
        return time.monotonic() - self.t0

    def __exit__(self, *exc):
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.out.close()

    def stats(self):
        """(seconds captured, RMS amplitude, maximum amplitude) of the capture."""
        r = subprocess.run(['sox', '-t', 'raw', '-r', '22050', '-e', 'signed', '-b', '16', '-c', '1', self.path,
                            '-n', 'stat'], capture_output=True, text=True)
        def field(name):
            m = re.search(rf'^{name}:\s+(-?[\d.]+)', r.stderr, re.M)
            return float(m.group(1)) if m else 0.0
        return field('Length \\(seconds\\)'), field('RMS     amplitude'), field('Maximum amplitude')

    def rms_between(self, start, end):
        """RMS amplitude (0..1) of the capture from `start` to `end` seconds after it began."""
        with open(self.path, 'rb') as f:
            f.seek(int(start * 22050) * 2)
            data = array.array('h', f.read(int((end - start) * 22050) * 2))
        if not data:
            return 0.0
        return (sum(v * v for v in data) / len(data)) ** 0.5 / 32768
