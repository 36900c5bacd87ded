"""The options dialog on a real desktop: opened by the Option button at the
frame's corner, OK storing the options, Cancel keeping them in force until
the next opening, the keyboard in the dialog, stay-on-top switched in place."""
import os
import time
import unittest

from harness import Desktop, Vistrel, wait_for, window_managers, main

OPTION_BUTTON = (83, 41)            # in the capture window
MEMORY_CHECK, ALWAYS_TOP = (24, 16), (192, 16)   # in the dialog's client area
OK_BUTTON, CANCEL_BUTTON = (231, 116), (307, 116)


@window_managers("openbox", "icewm", "metacity")
class OptionsTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def start(self, ini=None):
        config = os.path.join(self.desktop.tmp, "cfg")
        os.makedirs(config, exist_ok=True)
        if ini is not None:
            with open(os.path.join(config, "Vistrel.ini"), "wb") as f:
                f.write(ini)
        self.app = Vistrel(self.desktop, config_dir=config)
        wait_for(lambda: self.app.geometry() == (320, 272, 640, 480), what="the frame centred")
        wait_for(self.on_top, what="on top")

    def on_top(self):
        return "_NET_WM_STATE_ABOVE" in self.desktop.wm_state(self.app.window)

    def ini(self):
        with open(self.app.ini_path, "rb") as f:
            return f.read()

    def dialog(self):
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^Option$"], check=False).split()
        return int(found[0]) if found else None

    def open_dialog(self):
        """Clicks the Option button; returns the dialog's client origin."""
        self.app.click_in_window(*OPTION_BUTTON)
        window = wait_for(self.dialog, what="the options dialog")
        time.sleep(0.4)
        self.window = window
        x, y, w, h = self.desktop.geometry(window)
        self.assertEqual((w, h), (355, 139))
        return x, y

    def outer_corner(self, window):
        extents = self.desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).split("=")[1]
        left, _, top, _ = (int(v) for v in extents.split(","))
        x, y, _, _ = self.desktop.geometry(window)
        return x - left, y - top

    def click(self, origin, point):
        self.desktop.click(origin[0] + point[0], origin[1] + point[1])
        time.sleep(0.2)

    def keys(self, *names):
        for name in names:
            self.desktop.xdotool("key", name)
            time.sleep(0.1)

    def closed(self):
        wait_for(lambda: self.dialog() is None, what="the dialog closed")
        time.sleep(0.3)

    def raise_other_window(self):
        """Brings a window of another program that overlaps the frame to
        the front, as far as the window manager lets it."""
        self.desktop.xdotool("windowactivate", self.other.window)
        self.desktop.xdotool("windowraise", self.other.window)
        time.sleep(0.5)

    def test_ok_with_always_on_top_cleared_stores_it_and_lowers_the_window_in_place(self):
        # Over the frame's lower right, away from the Option button.
        self.other = self.desktop.pattern(700, 500, 500, 400, managed=True)
        self.start()
        shape = self.desktop.shape(self.app.window)
        self.raise_other_window()
        self.assertTrue(self.desktop.stacked_above(self.app.window, self.other.window), "on top of the other window")
        origin = self.open_dialog()
        self.assertEqual(self.outer_corner(self.window), (320, 272))
        self.click(origin, ALWAYS_TOP)
        self.click(origin, OK_BUTTON)
        self.closed()
        wait_for(lambda: not self.on_top(), what="no longer on top")
        self.assertIn(b"[OPTION]\r\nMEMORY_CHECK=1\r\nALWAYS_TOP=0\r\nCONTINUE_TIME=1000\r\n", self.ini())
        self.raise_other_window()
        self.assertTrue(self.desktop.stacked_above(self.other.window, self.app.window), "under the raised window")
        # Same window, same place, same hole.
        self.assertEqual(self.app.geometry(), (320, 272, 640, 480))
        self.assertEqual(self.desktop.shape(self.app.window), shape)
        self.assertNotIn("_NET_WM_STATE_HIDDEN", self.desktop.wm_state(self.app.window))
        # Ticked again, it goes back on top of the other window, in place too.
        origin = self.open_dialog()
        self.click(origin, ALWAYS_TOP)
        self.click(origin, OK_BUTTON)
        self.closed()
        wait_for(self.on_top, what="on top again")
        self.raise_other_window()
        self.assertTrue(self.desktop.stacked_above(self.app.window, self.other.window), "on top again")
        self.assertEqual(self.desktop.shape(self.app.window), shape)

    def test_cancel_keeps_the_change_in_force_until_the_next_opening(self):
        stored = b"[OPTION]\r\nALWAYS_TOP=1\r\n"
        self.start(ini=stored)
        origin = self.open_dialog()
        self.click(origin, ALWAYS_TOP)
        self.click(origin, CANCEL_BUTTON)
        self.closed()
        wait_for(lambda: not self.on_top(), what="no longer on top after Cancel")
        self.assertIn(stored, self.ini())
        # The next opening shows the stored option again and puts it in force.
        self.open_dialog()
        self.keys("Escape")
        self.closed()
        wait_for(self.on_top, what="back on top")
        self.assertIn(stored, self.ini())

    def test_the_dialog_follows_the_frame(self):
        self.start()
        self.desktop.xdotool("mousemove", 320 + 300, 272 + 14)
        time.sleep(0.1)
        self.desktop.xdotool("mousedown", 1)
        for step in range(1, 11):
            self.desktop.xdotool("mousemove", 320 + 300 - 20 * step, 272 + 14 - 10 * step)
            time.sleep(0.03)
        self.desktop.xdotool("mouseup", 1)
        wait_for(lambda: self.app.geometry()[:2] == (120, 172), what="the frame moved")
        self.open_dialog()
        self.assertEqual(self.outer_corner(self.window), (120, 172))
        self.keys("Escape")
        self.closed()
        # Coming back from the dialog restores nothing.
        self.assertEqual(self.app.geometry(), (120, 172, 640, 480))
        if os.path.exists(self.app.ini_path):
            self.assertNotIn(b"[OPTION]", self.ini())

    def test_keyboard_in_the_dialog(self):
        self.start()
        # First showing: the focus on the memory box; the interval edit is
        # fourth after it; entering it by Tab selects its text.
        self.open_dialog()
        self.keys("Tab", "Tab", "Tab", "Tab")
        self.desktop.xdotool("type", "5000")   # replaces the selected "1000"
        self.keys("Return")           # discarded by the edit
        self.assertIsNotNone(self.dialog())
        self.keys("Tab")              # on to the memory box
        self.keys("Return")           # Enter on a check box presses OK
        self.closed()
        self.assertIn(b"CONTINUE_TIME=5000\r\n", self.ini())
        # The next showing has the focus where it was: on the memory box.
        self.open_dialog()
        self.keys("space", "Return")
        self.closed()
        self.assertIn(b"[OPTION]\r\nMEMORY_CHECK=0\r\nALWAYS_TOP=1\r\nCONTINUE_TIME=5000\r\n", self.ini())
        # Esc on a check box cancels.
        self.open_dialog()
        self.keys("space", "Escape")
        self.closed()
        self.assertIn(b"MEMORY_CHECK=0\r\n", self.ini())


if __name__ == "__main__":
    main()
