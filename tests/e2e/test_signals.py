"""The session ending under the program: SIGTERM, SIGHUP and SIGINT close it
as its close box does, during a run and under an open dialog; every file
written decodes and the settings file holds the window's place."""
import os
import signal
import subprocess
import time
import unittest

from harness import Desktop, Vistrel, wait_for, main
from test_continuous import RunOnADesktop, series_numbers, file_name
from test_settings import read_ini, read_only_folder


def decodes(path):
    result = subprocess.run(["convert", "-regard-warnings", path, "ppm:-"], capture_output=True)
    return result.returncode == 0 and result.stdout.startswith(b"P6")


class SignalDuringARunTest(RunOnADesktop, unittest.TestCase):
    interval_ms = 30

    def test_each_close_signal_ends_the_run_with_whole_files_and_the_place_stored(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                if number != signal.SIGTERM:
                    self.app = Vistrel(self.desktop, config_dir=self.app.config)
                folder = os.path.join(self.desktop.tmp, "caps-" + number.name)
                os.makedirs(folder)
                self.start(os.path.join(folder, "run"), bitmap=False)
                wait_for(lambda: len(series_numbers(folder, "run", ".jpg")) >= 10, what="ten files")
                x, y, w, h = self.app.geometry()
                self.app.process.send_signal(number)
                self.assertEqual(self.app.wait_exit(), 0)
                numbers = series_numbers(folder, "run", ".jpg")
                self.assertEqual(numbers, list(range(-1, len(numbers) - 1)))
                broken = [n for n in numbers if not decodes(file_name(folder, "run", n, ".jpg"))]
                self.assertEqual(broken, [])
                text = read_ini(self.app)
                self.assertIn(b"[STATE]\r\nMAXIMIZED=0\r\n", text)
                self.assertIn(b"[POSITION]\r\nWIDTH=%d\r\nHEIGHT=%d\r\nLEFT=%d\r\nTOP=%d\r\n" % (w, h, x, y), text)


class SignalUnderADialogTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def test_sigterm_with_the_save_dialog_open_still_stores_the_place(self):
        app = Vistrel(self.desktop)
        wait_for(lambda: app.geometry() == (320, 272, 640, 480), what="centred")
        self.desktop.xdotool("windowactivate", "--sync", app.window)
        self.desktop.xdotool("key", "F2")
        wait_for(lambda: self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^Save As$"],
                                          check=False).split(), what="the save dialog")
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn(b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=320\r\nTOP=272\r\n", read_ini(app))

    def test_settings_that_cannot_be_written_are_told_on_stderr_and_the_program_ends(self):
        original = b"; kept\r\n[OPTION]\r\nMEMORY_CHECK=1\r\n"
        folder = read_only_folder(self, self.desktop, original)
        app = Vistrel(self.desktop, config_dir=folder)
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        path = os.path.join(folder, "Vistrel.ini")
        self.assertIn("Vistrel3: Unable to write to %s." % path, app.output())
        self.assertNotIn("error box", app.output())
        self.assertEqual(read_ini(app), original)


if __name__ == "__main__":
    main()
