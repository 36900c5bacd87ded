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
from test_capture import expected_pattern, read_bmp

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


def thread_states(pid):
    """The state letter of each thread of a process ("T" stopped), leaving
    out a thread that ends meanwhile."""
    states = []
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/stat") as stat:
                states.append(stat.read().rsplit(")", 1)[1].split()[0])
        except FileNotFoundError:
            pass
    return states


def file_name(folder, stem, number, ext):
    return os.path.join(folder, stem + ext if number < 0 else "%s_%05d%s" % (stem, number, ext))


class RunOnADesktop:
    """A desktop with the pattern and the program set to interval_ms."""
    interval_ms = INTERVAL_MS

    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        config = os.path.join(self.desktop.tmp, "config")
        os.makedirs(config)
        with open(os.path.join(config, "Vistrel.ini"), "w", newline="") as ini:
            ini.write("[OPTION]\r\nCONTINUE_TIME=%d\r\n" % self.interval_ms)
        self.pattern = self.desktop.pattern(0, 0, 1280, 1024, seed=1)
        self.app = Vistrel(self.desktop, config_dir=config, env=self.app_env())

    def app_env(self):
        """What the program's environment adds for the test."""
        return None

    def visible(self, title):
        return self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", title], check=False).split()

    def start(self, name, bitmap=True):
        """The button, a name and type Bitmap (or Jpeg as shown) in the save
        dialog, OK in the box."""
        self.app.click_in_window(*CONT_BUTTON)
        self.desktop.answer_save_dialog(name, bitmap)
        wait_for(lambda: self.visible("^Information$"), what="the question")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: not self.visible("^Information$"), what="the question answered")

    def stop(self):
        self.app.click_in_window(*CONT_BUTTON)

    def run_until_the_folder_turns_read_only(self, ext=".bmp"):
        """A run into a folder of its own that turns read-only after three
        files, between two ticks: for root, whom permission bits do not stop,
        a tmpfs remounted read-only; for another user the folder's write
        permission taken away."""
        folder = os.path.join(self.desktop.tmp, "mounted")
        os.makedirs(folder)
        if os.geteuid() == 0:
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64m", "tmpfs", folder], check=True)
            self.addCleanup(subprocess.run, ["umount", "-l", folder])
        else:
            self.addCleanup(os.chmod, folder, 0o755)
        self.start(os.path.join(folder, "run"), bitmap=ext == ".bmp")
        wait_for(lambda: len(series_numbers(folder, "run", ext)) >= 3, what="three files")
        wait_for(lambda: self.close_between_ticks(folder), interval=0.01, what="the folder read-only")
        return folder

    def close_between_ticks(self, folder):
        """Makes the folder read-only between two ticks; false while a tick
        is writing there. Root's remount is refused while a tick has a file
        open for writing. A mode change never is, so it comes while the
        program is stopped with no tick's hidden file in the folder: one made
        before it would fail its rename and stay."""
        if os.geteuid() == 0:
            return subprocess.run(["mount", "-o", "remount,ro", folder], capture_output=True).returncode == 0
        self.app.process.send_signal(signal.SIGSTOP)
        try:
            wait_for(lambda: all(state == "T" for state in thread_states(self.app.process.pid)),
                     interval=0.001, what="the program stopped")
            if any(name.startswith(".") for name in os.listdir(folder)):
                return False
            os.chmod(folder, 0o555)
            return True
        finally:
            self.app.process.send_signal(signal.SIGCONT)

    def reopen(self, folder):
        """Makes the folder that close_between_ticks closed writable again."""
        if os.geteuid() == 0:
            subprocess.run(["mount", "-o", "remount,rw", folder], check=True)
        else:
            os.chmod(folder, 0o755)

    def key_during_a_run(self, key, dialog_title):
        """A run into a folder of its own, then the key on the frame while the
        pattern of seed 1 lies under the hole; while the key's dialog is open
        the pattern changes and the ticks go on. The folder and the hole."""
        folder = os.path.join(self.desktop.tmp, "caps")
        os.makedirs(folder)
        self.start(os.path.join(folder, "run"))
        wait_for(lambda: len(series_numbers(folder, "run", ".bmp")) >= 2, what="the run going")
        hole = self.app.hole()
        self.desktop.xdotool("windowactivate", "--sync", self.app.window)
        time.sleep(0.2)
        self.desktop.xdotool("key", key)
        wait_for(lambda: self.visible(dialog_title), what="the dialog of " + key)
        self.pattern.send_signal(signal.SIGUSR1)
        ticks = len(series_numbers(folder, "run", ".bmp"))
        wait_for(lambda: len(series_numbers(folder, "run", ".bmp")) >= ticks + 3, what="ticks during the dialog")
        return folder, hole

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


class ContinuousTest(RunOnADesktop, unittest.TestCase):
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
        folder = self.run_until_the_folder_turns_read_only()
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
        self.reopen(folder)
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

    def test_f2_during_a_run_saves_the_screen_as_it_was_at_f2(self):
        folder, hole = self.key_during_a_run("F2", "^Save As$")
        self.desktop.xdotool("key", "ctrl+a")
        self.desktop.xdotool("type", "--delay", 2, os.path.join(folder, "single"))
        self.desktop.xdotool("key", "Return")
        single = os.path.join(folder, "single.bmp")
        wait_for(lambda: os.path.exists(single), what="single.bmp")
        time.sleep(0.3)
        self.stop()
        written, expected = read_bmp(single), expected_pattern(hole, seed=1)
        self.assertEqual((len(written[0]), len(written)), (len(expected[0]), len(expected)))
        mismatched = sum(a != b for row_w, row_e in zip(written, expected) for a, b in zip(row_w, row_e))
        self.assertEqual(mismatched, 0, "pixels that differ from the screen at F2")
        self.assertTrue(self.app.running())


class FailingRunTest(RunOnADesktop, unittest.TestCase):
    """The shortest interval, with the target folder taken away mid-run."""
    interval_ms = 30

    def error_boxes(self):
        return self.app.output().count("error box: Cannot create file")

    def assert_running(self):
        """Still running; if not, how it ended (a negative code is the signal)."""
        code = self.app.process.poll()
        self.assertIsNone(code, "the program ended with code %s:\n%s" % (code, self.app.output()[-3000:]))

    def open_boxes(self):
        """Visible windows titled as the program, other than the frame."""
        return [w for w in self.visible("^Vistrel3$") if int(w) != self.app.window]

    def focused_box(self, other_than=None):
        """The open box that has the focus, so that keys go to it; or None."""
        active = self.desktop.run(["xdotool", "getactivewindow"], check=False).strip()
        return active if active != other_than and active in self.open_boxes() else None

    def test_esc_on_a_failing_ticks_box_stops_the_run(self):
        folder = os.path.join(self.desktop.tmp, "caps")
        os.makedirs(folder)
        self.start(os.path.join(folder, "run"), bitmap=False)
        wait_for(lambda: len(series_numbers(folder, "run", ".jpg")) >= 3, what="three files")
        # A tick can write a file while rm empties the folder, which it then
        # cannot remove: once more.
        wait_for(lambda: subprocess.run(["rm", "-rf", folder]).returncode == 0, what="the folder removed")
        first = wait_for(lambda: self.error_boxes() >= 1 and self.focused_box(), what="the error box")
        # OK: the next tick tries again, and its box follows at once.
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: self.error_boxes() >= 2 and self.focused_box(other_than=first), what="the second error box")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Escape")
        wait_for(lambda: not self.open_boxes(), what="the box closed")
        boxes = self.error_boxes()
        os.makedirs(folder)
        time.sleep(1.0)
        self.assertEqual(self.error_boxes(), boxes)
        self.assertEqual(os.listdir(folder), [])
        self.assertEqual(self.open_boxes(), [])
        self.assert_running()
        # Stopped, not paused: the button starts a new run with its dialog.
        self.start(os.path.join(folder, "again"), bitmap=False)
        wait_for(lambda: os.path.exists(os.path.join(folder, "again.jpg")), what="a new run")
        self.stop()

    def test_the_close_box_on_a_failing_ticks_box_stops_the_run(self):
        folder = self.run_until_the_folder_turns_read_only(ext=".jpg")
        box = wait_for(lambda: self.open_boxes(), what="the error box")[0]
        written = sorted(os.listdir(folder))
        time.sleep(0.3)
        self.desktop.run(["wmctrl", "-i", "-c", hex(int(box))])
        wait_for(lambda: not self.open_boxes(), what="the box closed")
        boxes = self.error_boxes()
        self.reopen(folder)
        time.sleep(1.0)
        self.assertEqual(self.error_boxes(), boxes)
        self.assertEqual(sorted(os.listdir(folder)), written)
        self.assert_running()


if __name__ == "__main__":
    main()
