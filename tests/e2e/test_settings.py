"""The settings file on a real desktop: the first start centred and on top,
bounds and the maximised state kept across runs, a settings file that
cannot be written."""
import os
import signal
import time
import unittest

from harness import Desktop, Vistrel, start_with_settings, unwritable_folder, wait_for, window_managers, main


def drag(desktop, x, y, dx, dy, steps=10):
    desktop.xdotool("mousemove", x, y)
    time.sleep(0.15)
    desktop.xdotool("mousedown", 1)
    time.sleep(0.15)
    for i in range(1, steps + 1):
        desktop.xdotool("mousemove", x + dx * i // steps, y + dy * i // steps)
        time.sleep(0.03)
    time.sleep(0.15)
    desktop.xdotool("mouseup", 1)
    time.sleep(0.3)


def read_ini(app):
    with open(app.ini_path, "rb") as f:
        return f.read()


def close_by_its_button(app):
    """Clicks the close hot area of the caption strip."""
    w = app.geometry()[2]
    app.click_in_window(w - 92 + 61 + 11, 6 + 7)


def read_only_folder(test, desktop, contents):
    """A settings folder holding the given Vistrel.ini that this process
    cannot change."""
    return unwritable_folder(test, os.path.join(desktop.tmp, "readonly"), {"Vistrel.ini": contents})


@window_managers("openbox", "icewm")
class SettingsTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def start(self, ini=None, config=None):
        if ini is not None:
            config = config or os.path.join(self.desktop.tmp, "cfg")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "Vistrel.ini"), "wb") as f:
                f.write(ini)
        return Vistrel(self.desktop, config_dir=config)

    def test_first_start_is_centred_and_on_top(self):
        app = self.start()
        wait_for(lambda: app.geometry() == (320, 272, 640, 480), what="640 x 480 centred")
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.wm_state(app.window))
        # The hole is still cut out of the window at its new size.
        left, top, right, bottom = app.hole()
        self.assertEqual((right - left, bottom - top), (605, 365))

    def test_a_stored_size_is_centred_by_the_size_taken(self):
        app = self.start(ini=b"[POSITION]\r\nWIDTH=641\r\nHEIGHT=481\r\n")
        wait_for(lambda: app.geometry() == (320, 272, 641, 481), what="641 x 481 at (320, 272)")

    def test_a_stored_zero_size_starts_at_the_smallest_frame_every_time(self):
        # The window grows from 0 x 0 in several requests; late notices of
        # them must not stand for the size.
        for start in range(5):
            config = os.path.join(self.desktop.tmp, f"zero{start}")
            app = self.start(ini=b"[POSITION]\r\nWIDTH=0\r\nHEIGHT=0\r\n", config=config)
            wait_for(lambda: app.geometry()[2:] == (37, 117), what=f"37 x 117 at start {start}")
            time.sleep(0.5)
            self.assertEqual(app.geometry()[2:], (37, 117), f"start {start}")
            close_by_its_button(app)
            self.assertEqual(app.wait_exit(), 0)
            self.assertIn(b"WIDTH=37\r\nHEIGHT=117\r\n", read_ini(app), f"start {start}")

    def test_a_moved_window_comes_back_where_it_was(self):
        app = self.start()
        wait_for(lambda: app.geometry() == (320, 272, 640, 480), what="centred")
        drag(self.desktop, 320 + 300, 272 + 14, -200, -150)
        wait_for(lambda: app.geometry() == (120, 122, 640, 480), what="moved")
        config = app.config
        close_by_its_button(app)
        self.assertEqual(app.wait_exit(), 0)
        text = read_ini(app)
        self.assertIn(b"[STATE]\r\nMAXIMIZED=0\r\n", text)
        self.assertIn(b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=120\r\nTOP=122\r\n", text)
        again = self.start(config=config)
        wait_for(lambda: again.geometry() == (120, 122, 640, 480), what="restored where it was")

    def test_closed_maximised_starts_maximised_and_restores_the_normal_bounds(self):
        app = self.start(ini=b"[POSITION]\r\nWIDTH=800\r\nHEIGHT=600\r\nLEFT=100\r\nTOP=50\r\n")
        wait_for(lambda: app.geometry() == (100, 50, 800, 600), what="stored bounds")
        app.click_in_window(800 - 92 + 32 + 11, 6 + 7)
        wait_for(lambda: app.geometry() == self.desktop.work_area(), what="maximised")
        time.sleep(0.3)
        config = app.config
        close_by_its_button(app)
        self.assertEqual(app.wait_exit(), 0)
        text = read_ini(app)
        self.assertIn(b"MAXIMIZED=1\r\n", text)
        self.assertIn(b"WIDTH=800\r\nHEIGHT=600\r\nLEFT=100\r\nTOP=50\r\n", text)
        again = self.start(config=config)
        wait_for(lambda: again.geometry() == self.desktop.work_area(), what="started maximised")
        time.sleep(0.3)
        again.click_in_window(self.desktop.work_area()[2] - 92 + 32 + 11, 6 + 7)
        wait_for(lambda: again.geometry() == (100, 50, 800, 600), what="restored to the stored bounds")

    def test_an_unwritable_settings_file_keeps_the_window_open(self):
        original = b"; kept\r\n[OPTION]\r\nMEMORY_CHECK=1\r\n"
        folder = read_only_folder(self, self.desktop, original)
        app = self.start(config=folder)
        wait_for(lambda: app.geometry() == (320, 272, 640, 480), what="centred")
        close_by_its_button(app)
        path = os.path.join(folder, "Vistrel.ini")
        wait_for(lambda: f"error box: Unable to write to {path}." in app.output(), what="the error box")
        # The box (caption "Vistrel3" too) stands beside the capture window.
        wait_for(lambda: len(self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^Vistrel3$"],
                                              check=False).split()) > 1, what="the box shown")
        self.desktop.xdotool("key", "Return")
        time.sleep(1.0)
        self.assertTrue(app.running())
        self.assertEqual(app.geometry(), (320, 272, 640, 480))
        self.assertEqual(read_ini(app), original)


@window_managers("openbox", "icewm")
class StoredPlaceOffTheScreenTest(unittest.TestCase):
    """A stored place that puts the frame partly off the screen comes back
    as stored. Icewm keeps windows that move themselves on the screen unless
    its LimitPosition preference is off, as README tells its users."""

    def desktop(self, width=1280, height=1024):
        desktop = Desktop(self.window_manager, width=width, height=height,
                          icewm_preferences="LimitPosition=0\n").__enter__()
        self.addCleanup(desktop.__exit__, None, None, None)
        return desktop

    def test_a_frame_past_the_right_edge_comes_up_where_stored_and_moves_on(self):
        desktop = self.desktop()
        for start in range(3):
            app = start_with_settings(desktop, b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=820\r\nTOP=100\r\n",
                                      folder=f"cfg{start}")
            wait_for(lambda: app.geometry() == (820, 100, 640, 480), what=f"(820, 100) at start {start}")
            desktop.xdotool("windowactivate", "--sync", app.window)
            desktop.xdotool("key", "--clearmodifiers", "Right")
            wait_for(lambda: app.geometry() == (821, 100, 640, 480), what=f"one step right at start {start}")
            app.process.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait_exit(), 0)
            self.assertIn(b"LEFT=821\r\nTOP=100\r\n", read_ini(app))

    def test_a_frame_wider_than_the_screen_comes_up_at_its_stored_left_edge(self):
        desktop = self.desktop(width=800, height=600)
        app = start_with_settings(desktop, b"[POSITION]\r\nWIDTH=1001\r\nHEIGHT=480\r\nLEFT=-100\r\nTOP=60\r\n")
        wait_for(lambda: app.geometry() == (-100, 60, 1001, 480), what="1001 x 480 at (-100, 60)")


class NoActivationTest(unittest.TestCase):
    """No window manager activates the window, as under one that keeps new
    windows from taking the focus: the stored bounds still come back, and
    the end of the session stores them unchanged."""

    def test_stored_bounds_come_back_and_are_stored_again_without_an_activation(self):
        stored = b"[POSITION]\r\nWIDTH=500\r\nHEIGHT=400\r\nLEFT=100\r\nTOP=80\r\n"
        with Desktop(window_manager=None) as desktop:
            config = os.path.join(desktop.tmp, "cfg")
            os.makedirs(config)
            with open(os.path.join(config, "Vistrel.ini"), "wb") as f:
                f.write(stored)
            app = Vistrel(desktop, config_dir=config)
            wait_for(lambda: app.geometry() == (100, 80, 500, 400), what="the stored bounds")
            time.sleep(5.5)   # past the first tick of the tips, which writes the file
            app.process.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait_exit(), 0)
            self.assertIn(stored, read_ini(app))


def resident_megabytes(process):
    with open(f"/proc/{process.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmRSS")


class OtherScreenTest(unittest.TestCase):
    def test_first_start_on_a_1366_by_768_screen(self):
        with Desktop(width=1366, height=768) as desktop:
            app = Vistrel(desktop)
            wait_for(lambda: app.geometry() == (363, 144, 640, 480), what="640 x 480 at (363, 144)")

    def test_a_frame_wider_than_the_screen_keeps_its_stored_width(self):
        with Desktop(width=800, height=600) as desktop:
            app = start_with_settings(desktop, b"[POSITION]\r\nWIDTH=1001\r\nHEIGHT=480\r\n")
            wait_for(lambda: app.geometry() == (-100, 60, 1001, 480), what="1001 x 480 at (-100, 60)")
            app.process.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait_exit(), 0)
            self.assertIn(b"[POSITION]\r\nWIDTH=1001\r\nHEIGHT=480\r\nLEFT=-100\r\nTOP=60\r\n", read_ini(app))

    def test_a_place_partly_off_the_screen_stands_and_one_wholly_off_comes_back(self):
        with Desktop(width=800, height=600) as desktop:
            # The caption above the screen, the hole from the screen's top row.
            app = start_with_settings(desktop, b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=100\r\nTOP=-95\r\n")
            wait_for(lambda: app.geometry() == (100, -95, 640, 480), what="640 x 480 at (100, -95)")
            app.process.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait_exit(), 0)
            self.assertIn(b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=100\r\nTOP=-95\r\n", read_ini(app))
        with Desktop(width=800, height=600) as desktop:
            app = start_with_settings(desktop, b"[POSITION]\r\nWIDTH=640\r\nHEIGHT=480\r\nLEFT=5000\r\nTOP=4000\r\n")
            wait_for(lambda: app.geometry()[2:] == (640, 480), what="the stored size")
            left, top = app.geometry()[:2]
            self.assertTrue(left < 800 and left + 640 > 0 and top < 600 and top + 480 > 0, (left, top))

    def test_an_absurd_stored_size_starts_and_copies_within_bounded_memory(self):
        with Desktop(width=800, height=600) as desktop:
            app = start_with_settings(desktop, b"[POSITION]\r\nWIDTH=2147483647\r\nHEIGHT=2147483647\r\n")
            wait_for(lambda: app.geometry()[2:] == (1600, 1200), what="twice the screen in each direction")
            desktop.xdotool("key", "--window", app.window, "ctrl+c")
            wait_for(lambda: desktop.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                                         check=False).count("image/"), what="an image on the clipboard")
            self.assertLess(resident_megabytes(app.process), 400)
            app.process.send_signal(signal.SIGTERM)
            self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
