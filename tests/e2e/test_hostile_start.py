"""A start in a hostile environment: standard error a closed pipe, a close
signal while the program starts, no display or one it cannot draw on. The
program never dies of them, ends with status 0 when asked to end and 1 when
it cannot start, and leaves the stored settings as they were."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import VISTREL, XPROBE, Desktop, Vistrel, start_with_settings, wait_for, window_managers, main
from test_settings import read_ini

STORED = (b"; kept\r\n[OPTION]\r\nMEMORY_CHECK=1\r\n[STATE]\r\nMAXIMIZED=0\r\n"
          b"[POSITION]\r\nWIDTH=500\r\nHEIGHT=400\r\nLEFT=100\r\nTOP=50\r\n")


def closed_pipe():
    """The writing end of a pipe whose reader is gone, as `vistrel 2>&1 | true`."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end


class ClosedStandardErrorTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def open_save_dialog(self, app, key):
        self.desktop.xdotool("windowactivate", "--sync", app.window)
        self.desktop.xdotool("key", key)
        wait_for(lambda: self.desktop.visible("Save As"), what="the save dialog")

    def test_the_window_comes_up_the_dialog_opens_and_sigterm_stores_the_place(self):
        stream = closed_pipe()
        app = Vistrel(self.desktop, output=stream)
        os.close(stream)
        wait_for(lambda: app.geometry() == (320, 272, 640, 480), what="centred")
        self.open_save_dialog(app, "F2")
        self.assertTrue(app.running())
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn(b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=320\r\nTOP=272\r\n", read_ini(app))

    def test_the_save_dialog_warns_of_nothing(self):
        for key in ("F2", "F3"):
            with self.subTest(key=key):
                app = Vistrel(self.desktop)
                self.open_save_dialog(app, key)
                time.sleep(0.5)
                app.process.send_signal(signal.SIGTERM)
                self.assertEqual(app.wait_exit(), 0)
                self.assertNotIn("null pixmap", app.output())


def catches(pid, number):
    """Whether a process has set a handler of its own for a signal: the
    signal's bit in the caught-signals mask of its status. Until then the
    signal ends the process, as it ends any program."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigCgt:"):
                return bool(int(line.split()[1], 16) >> (number - 1) & 1)
    return False


class SignalWhileStartingTest(unittest.TestCase):
    """SIGTERM at moments of the start, from the handler set to the window
    shown: each ends the program with status 0, and the settings stay byte
    for byte as stored (the window either restored them or never got to)."""
    delays_ms = (0, 30, 60, 100, 175, 300)
    repeats = 3
    # Loaded into the program, it sets the SIGTERM handler 300 ms late.
    late_handler = os.path.join(os.path.dirname(os.path.abspath(XPROBE)), "liblate_sigterm_handler.so")

    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        config = os.path.join(self.desktop.tmp, "cfg")
        os.mkdir(config)
        self.settings = os.path.join(config, "Vistrel.ini")
        self.environment = dict(self.desktop.env, XDG_CONFIG_HOME=config, LANG="C.UTF-8")

    def start_and_signal(self, environment, delay_ms):
        """The delay counts from the start; the signal goes no sooner than
        the program's handler for it is set."""
        process = self.desktop.spawn([VISTREL], env=environment, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        due = time.monotonic() + delay_ms / 1000
        wait_for(lambda: process.poll() is not None or catches(process.pid, signal.SIGTERM), interval=0.001,
                 what="the SIGTERM handler set")
        time.sleep(max(0.0, due - time.monotonic()))
        process.send_signal(signal.SIGTERM)
        return process.wait(timeout=20)

    def check_each_moment(self, environment, delays_ms, repeats):
        for delay in delays_ms:
            for attempt in range(repeats):
                with self.subTest(delay_ms=delay, attempt=attempt):
                    with open(self.settings, "wb") as f:
                        f.write(STORED)
                    self.assertEqual(self.start_and_signal(environment, delay), 0)
                    with open(self.settings, "rb") as f:
                        self.assertEqual(f.read(), STORED)

    def test_sigterm_at_each_moment_ends_with_0_and_the_settings_kept(self):
        self.check_each_moment(self.environment, self.delays_ms, self.repeats)

    def test_sigterm_right_after_a_late_handler_ends_with_0_and_the_settings_kept(self):
        """As on a loaded machine, where the start stalls between the
        program's first steps and its handler."""
        self.assertTrue(os.path.exists(self.late_handler), self.late_handler)
        self.check_each_moment(dict(self.environment, LD_PRELOAD=self.late_handler), (0, 100, 200), 1)


@window_managers("openbox", "icewm")
class LateNoticeAfterTheRestoreTest(unittest.TestCase):
    """The window manager's notices of where it put the frame can come after
    the frame has moved on to its restored place: Qt reads a notice of its
    own as the X server holds the window then, but one the window manager
    sent names the place it held when sent. Such a late notice of the place
    the frame was made at is no move of the user's: an arrow key still steps
    from the restored place, and a close stores it."""
    window_manager = "openbox"

    def test_a_late_notice_of_the_first_place_is_not_taken_for_a_move(self):
        with Desktop(window_manager=self.window_manager) as desktop:
            for attempt in range(3):
                with self.subTest(attempt=attempt):
                    app = start_with_settings(desktop, STORED, folder=f"cfg{attempt}")
                    try:
                        self.step_after_a_late_notice(desktop, app)
                    finally:
                        if app.running():
                            app.process.kill()
                            app.process.wait()

    def step_after_a_late_notice(self, desktop, app):
        wait_for(lambda: app.geometry() == (100, 50, 500, 400), what="the restored place")
        desktop.xdotool("windowactivate", "--sync", app.window)
        # The place the frame is made at, before it takes the stored one.
        desktop.probe("notice", app.window, 268, 186, 500, 400)
        desktop.xdotool("key", "Right")
        stepped = (101, 50, 500, 400)
        try:
            wait_for(lambda: app.geometry() == stepped, timeout=5, what="one step right of the restored place")
        except AssertionError:
            self.fail(f"the step went from the late notice's place: {app.geometry()}")
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn(b"LEFT=101\r\nTOP=50\r\n", read_ini(app))


class NoUsableDisplayTest(unittest.TestCase):
    """Without a display it can draw on the program says so and ends with 1."""

    def start(self, env, expected_message):
        environment = dict(os.environ, LANG="C.UTF-8", XDG_CONFIG_HOME=self.config)
        environment.pop("WAYLAND_DISPLAY", None)
        environment.pop("DISPLAY", None)
        environment.update(env)
        process = subprocess.Popen([VISTREL], env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True)
        try:
            output, _ = process.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            output, _ = process.communicate()
            self.fail("the program runs on: " + output[:300])
        self.assertEqual(process.returncode, 1, output[:300])
        self.assertIn(expected_message, output)
        self.assertNotIn("Painter not active", output)
        self.assertEqual(os.listdir(self.config), [])

    def setUp(self):
        self.config = tempfile.mkdtemp(prefix="vistrel-cfg-")
        self.addCleanup(shutil.rmtree, self.config, True)

    def test_no_display_set(self):
        self.start({}, "Vistrel3: cannot open the X display (DISPLAY is not set).")

    def test_a_display_nothing_listens_on(self):
        if subprocess.run(["xdpyinfo", "-display", ":199"], capture_output=True).returncode == 0:
            self.skipTest("an X server answers on :199")
        self.start({"DISPLAY": ":199"}, "Vistrel3: cannot open the X display :199.")

    def test_an_8_bit_palette_display_is_refused_and_a_16_bit_one_drawn_on(self):
        for depth in (8, 16):
            with self.subTest(depth=depth), Desktop(window_manager=None, width=800, height=600,
                                                    depth=depth) as desktop:
                visual = desktop.run(["xdpyinfo"]).split("default visual id")[1][:300]
                if depth == 8:
                    self.assertIn("PseudoColor", visual)
                    self.start({"DISPLAY": desktop.display},
                               "Vistrel3: cannot draw on the X display %s" % desktop.display)
                    continue
                self.assertIn("TrueColor", visual)
                app = Vistrel(desktop, config_dir=self.config)
                self.assertNotIn("Painter not active", app.output())
                app.process.send_signal(signal.SIGTERM)
                self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
