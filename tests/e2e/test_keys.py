"""Keyboard shortcuts of the capture window with real key presses: arrows
move it and Shift+arrows size it by exactly one pixel, held keys repeat."""
import os
import subprocess
import time
import unittest

from harness import Desktop, Vistrel, start_with_settings, wait_for, main


class KeysTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.app = Vistrel(self.desktop)
        self.desktop.xdotool("windowactivate", "--sync", self.app.window)
        time.sleep(0.3)

    def press(self, keys):
        self.desktop.xdotool("key", "--clearmodifiers", "--delay", 60, *keys)
        time.sleep(0.4)

    def test_each_arrow_moves_and_each_shift_arrow_sizes_by_one_pixel(self):
        cases = [
            ("Left", (-1, 0, 0, 0)), ("Right", (1, 0, 0, 0)), ("Up", (0, -1, 0, 0)), ("Down", (0, 1, 0, 0)),
            ("shift+Left", (0, 0, -1, 0)), ("shift+Right", (0, 0, 1, 0)),
            ("shift+Up", (0, 0, 0, -1)), ("shift+Down", (0, 0, 0, 1)),
            ("ctrl+Right", (1, 0, 0, 0)), ("ctrl+shift+Down", (0, 0, 0, 1)),
            ("c", (0, 0, 0, 0)), ("F1", (0, 0, 0, 0)), ("a", (0, 0, 0, 0)),
        ]
        for key, change in cases:
            before = self.app.geometry()
            self.press([key])
            expected = tuple(b + d for b, d in zip(before, change))
            wait_for(lambda: self.app.geometry() == expected, timeout=3, what=f"{key} giving {expected}")

    def test_a_burst_of_steps_counts_every_step(self):
        # Late notices of the earlier steps must not undo the later ones.
        for key, change in (("shift+Left", -150), ("shift+Right", 150), ("Left", -150)):
            before = self.app.geometry()
            self.desktop.xdotool("key", "--delay", 5, *[key] * 150)
            field = 0 if key == "Left" else 2
            expected = list(before)
            expected[field] += change
            wait_for(lambda: self.app.geometry() == tuple(expected), timeout=10, what=f"150 x {key}")
            time.sleep(0.5)
            self.assertEqual(self.app.geometry(), tuple(expected), f"150 x {key}")

    def test_with_the_save_dialog_open_the_frame_takes_no_keys(self):
        self.press(["F2"])
        wait_for(lambda: self.desktop.visible("Save As"), what="the save dialog")
        time.sleep(0.3)
        gx, gy, w, _ = self.app.geometry()
        for attempt in range(3):
            # A click on the caption gives the frame the focus, if anything.
            self.desktop.click(gx + w // 2, gy + 14)
            self.press(["F2", "F3", "F5", "Escape", "Left", "shift+Right", "ctrl+c"])
        time.sleep(0.5)
        self.assertEqual(len(self.desktop.visible("Save As")), 1, "one save dialog")
        self.assertFalse(self.desktop.visible("ZoomForm"), "no magnifier")
        self.assertFalse(self.desktop.visible("Information"), "no continuous capture")
        self.assertEqual(self.app.geometry()[:3], (gx, gy, w), "no step")
        # The dialog still answers; closed, the frame takes keys again.
        dialog = int(self.desktop.visible("Save As")[0])
        self.desktop.xdotool("windowactivate", "--sync", dialog)
        self.desktop.xdotool("key", "Escape")
        wait_for(lambda: not self.desktop.visible("Save As"), what="the dialog closed")
        self.desktop.xdotool("windowactivate", "--sync", self.app.window)
        time.sleep(0.3)
        self.press(["Left"])
        wait_for(lambda: self.app.geometry()[0] == gx - 1, what="a step after the dialog")

    def test_held_arrow_key_repeats(self):
        before = self.app.geometry()
        self.desktop.xdotool("keydown", "Right")
        time.sleep(1.5)
        self.desktop.xdotool("keyup", "Right")
        time.sleep(0.5)
        moved = self.app.geometry()[0] - before[0]
        self.assertGreater(moved, 5, "auto-repeat moves the frame once per repeat")
        self.assertEqual(self.app.geometry()[1:], before[1:])


    def test_f2_saves_through_the_dialog_and_ctrl_c_fills_the_clipboard(self):
        self.press(["F2"])
        path = os.path.join(self.desktop.tmp, "keyed")
        self.desktop.answer_save_dialog(path)
        wait_for(lambda: os.path.exists(path + ".jpg") and os.path.getsize(path + ".jpg") > 0, what="keyed.jpg")
        wait_for(lambda: not self.desktop.visible("Save As"), what="the dialog closed")
        self.desktop.xdotool("windowactivate", "--sync", self.app.window)
        time.sleep(0.3)
        self.press(["ctrl+c"])

        def pasted():
            result = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                                    env=self.desktop.env, capture_output=True, text=True, timeout=10)
            return "image/png" in result.stdout

        wait_for(pasted, what="an image on the clipboard")

    def test_f3_starts_a_series_and_esc_stops_it(self):
        self.press(["Escape"])      # nothing runs yet: nothing happens
        self.press(["F3"])
        base = os.path.join(self.desktop.tmp, "run")
        self.desktop.answer_save_dialog(base)
        wait_for(lambda: self.desktop.visible("Information"), what="the question")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: os.path.exists(base + "_00000.jpg"), timeout=15, what="the second file of the series")
        self.desktop.xdotool("windowactivate", "--sync", self.app.window)
        time.sleep(0.2)
        self.press(["Escape"])
        written = sorted(name for name in os.listdir(self.desktop.tmp) if name.startswith("run"))
        time.sleep(2.5)
        self.assertEqual(sorted(name for name in os.listdir(self.desktop.tmp) if name.startswith("run")), written)
        self.assertEqual(written[0], "run.jpg")

    def test_f5_opens_the_magnifier_and_a_character_key_closes_it(self):
        self.press(["F5"])
        wait_for(lambda: self.desktop.visible("ZoomForm"), what="the magnifier")
        time.sleep(0.3)
        self.press(["F5"])
        self.assertTrue(self.desktop.visible("ZoomForm"), "F5 yields no character: the magnifier stays")
        self.press(["a"])
        wait_for(lambda: not self.desktop.visible("ZoomForm"), what="the magnifier closed")


class StepsPastTheScreenEdgeTest(unittest.TestCase):
    """Size steps of a frame that reaches past the screen's edge keep its
    place: the window manager must not move it onto the screen."""

    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def step_each(self, start, key, change):
        """Five steps by key from the stored bounds start (x, y, w, h), each
        changing the size by change (dw, dh) and nothing else."""
        x, y, w, h = start
        app = start_with_settings(
            self.desktop, f"[POSITION]\r\nWIDTH={w}\r\nHEIGHT={h}\r\nLEFT={x}\r\nTOP={y}\r\n".encode())
        wait_for(lambda: app.geometry() == start, what=f"the stored bounds {start}")
        self.desktop.xdotool("windowactivate", "--sync", app.window)
        for step in range(1, 6):
            self.desktop.xdotool("key", "--clearmodifiers", key)
            expected = (x, y, w + change[0] * step, h + change[1] * step)
            wait_for(lambda: app.geometry() == expected, timeout=3, what=f"{key} {step} giving {expected}")

    def test_widening_past_the_right_edge_keeps_the_left_edge(self):
        self.step_each((820, 100, 640, 480), "shift+Right", (1, 0))

    def test_heightening_past_the_bottom_edge_keeps_the_top_edge(self):
        self.step_each((100, 600, 640, 480), "shift+Down", (0, 1))

if __name__ == "__main__":
    main()
