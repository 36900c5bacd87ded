"""Continuous capture on a real desktop: started and stopped with the real
mouse and dialogs, the series following a changing pattern, and a folder
that turns read-only during a run."""
import hashlib
import os
import re
import signal
import subprocess
import time
import unittest

from harness import Desktop, Vistrel, pattern_pixel, wait_for, main
from test_capture import read_bmp

CONT_BUTTON = (54 + 14, 28 + 28 + 14)
INTERVAL_MS = 200


def series_numbers(folder, stem, ext):
    """The numbers of stem_NNNNN files (-1 for the stem itself)."""
    numbers = []
    for name in os.listdir(folder):
        if name == stem + ext:
            numbers.append(-1)
        match = re.fullmatch(re.escape(stem) + r"_(\d{5,})" + re.escape(ext), name)
        if match:
            numbers.append(int(match.group(1)))
    return sorted(numbers)


def file_name(folder, stem, number, ext):
    return os.path.join(folder, stem + ext if number < 0 else "%s_%05d%s" % (stem, number, ext))


class ContinuousTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        config = os.path.join(self.desktop.tmp, "config")
        os.makedirs(config)
        with open(os.path.join(config, "Vistrel.ini"), "w", newline="") as ini:
            ini.write("[OPTION]\r\nCONTINUE_TIME=%d\r\n" % INTERVAL_MS)
        self.pattern = self.desktop.pattern(0, 0, 1280, 1024, seed=1)
        self.app = Vistrel(self.desktop, config_dir=config)

    def visible(self, title):
        return self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", title], check=False).split()

    def start(self, name):
        """The button, a name and type Bitmap in the save dialog, OK in the box."""
        self.app.click_in_window(*CONT_BUTTON)
        wait_for(lambda: self.visible("^Save As$"), what="the save dialog")
        time.sleep(0.3)
        self.desktop.xdotool("key", "ctrl+a")
        self.desktop.xdotool("type", "--delay", 2, name)
        self.desktop.xdotool("key", "Tab", "Down", "Return")
        wait_for(lambda: self.visible("^Information$"), what="the question")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: not self.visible("^Information$"), what="the question answered")

    def stop(self):
        self.app.click_in_window(*CONT_BUTTON)

    def seed_of(self, pixels, hole):
        """The pattern seed a captured picture shows exactly, or None."""
        left, top = hole[0], hole[1]
        for seed in range(1, 40):
            probes = [(0, 0), (len(pixels[0]) - 1, len(pixels) - 1), (37, 11), (101, 203)]
            if all(pixels[r][c] == pattern_pixel(left + c, top + r, seed) for c, r in probes):
                full = [[pattern_pixel(left + c, top + r, seed) for c in range(len(pixels[0]))]
                        for r in range(len(pixels))]
                return seed if pixels == full else None
        return None

    def test_a_run_writes_consecutive_files_that_follow_the_pattern(self):
        folder = os.path.join(self.desktop.tmp, "caps")
        os.makedirs(folder)
        self.start(os.path.join(folder, "run"))
        started = time.time()
        hole = self.app.hole()
        for _ in range(4):
            time.sleep(0.6)
            self.pattern.send_signal(signal.SIGUSR1)
        time.sleep(0.6)
        self.stop()
        elapsed = time.time() - started
        self.assertEqual(self.app.hole(), hole)
        time.sleep(INTERVAL_MS / 1000 * 3)
        numbers = series_numbers(folder, "run", ".bmp")
        self.assertEqual(numbers, list(range(-1, len(numbers) - 1)))
        self.assertGreaterEqual(len(numbers), elapsed * 1000 / INTERVAL_MS * 0.6)
        self.assertLessEqual(len(numbers), elapsed * 1000 / INTERVAL_MS + 1)
        seeds = [self.seed_of(read_bmp(file_name(folder, "run", n, ".bmp")), hole) for n in numbers]
        self.assertNotIn(None, seeds)
        self.assertEqual(seeds, sorted(seeds))
        self.assertEqual(seeds[0], 1)
        self.assertEqual(set(seeds), {1, 2, 3, 4, 5})
        # Stopped: no further files.
        self.assertEqual(series_numbers(folder, "run", ".bmp"), numbers)

    def test_a_folder_turning_read_only_shows_the_error_and_the_series_goes_on_without_a_gap(self):
        folder = os.path.join(self.desktop.tmp, "mounted")
        os.makedirs(folder)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64m", "tmpfs", folder], check=True)
        self.addCleanup(subprocess.run, ["umount", "-l", folder])
        self.start(os.path.join(folder, "run"))
        wait_for(lambda: len(series_numbers(folder, "run", ".bmp")) >= 3, what="three files")
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
        before = {n: hashlib.sha256(open(file_name(folder, "run", n, ".bmp"), "rb").read()).hexdigest()
                  for n in series_numbers(folder, "run", ".bmp")}
        failing = file_name(folder, "run", max(before) + 1, ".bmp")
        message = "Vistrel3: error box: Cannot create file %s." % failing
        wait_for(lambda: message in self.app.output(), what="the error box")
        # While the box is open the ticks wait; closed, the next tick fails again.
        time.sleep(1.0)
        self.assertEqual(self.app.output().count(message), 1)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: self.app.output().count(message) == 2, what="the second error box")
        subprocess.run(["mount", "-o", "remount,rw", folder], check=True)
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: os.path.exists(failing), what="the failed number written")
        wait_for(lambda: max(series_numbers(folder, "run", ".bmp")) >= max(before) + 3, what="the series going on")
        self.stop()
        time.sleep(INTERVAL_MS / 1000 * 3)
        numbers = series_numbers(folder, "run", ".bmp")
        self.assertEqual(numbers, list(range(-1, len(numbers) - 1)))
        for n, digest in before.items():
            with open(file_name(folder, "run", n, ".bmp"), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest)
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    main()
