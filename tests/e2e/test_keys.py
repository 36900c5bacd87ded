"""Keyboard shortcuts of the capture window with real key presses: arrows
move it and Shift+arrows size it by exactly one pixel, held keys repeat."""
import time
import unittest

from harness import Desktop, Vistrel, wait_for, main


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

    def test_held_arrow_key_repeats(self):
        before = self.app.geometry()
        self.desktop.xdotool("keydown", "Right")
        time.sleep(1.5)
        self.desktop.xdotool("keyup", "Right")
        time.sleep(0.5)
        moved = self.app.geometry()[0] - before[0]
        self.assertGreater(moved, 5, "auto-repeat moves the frame once per repeat")
        self.assertEqual(self.app.geometry()[1:], before[1:])


if __name__ == "__main__":
    main()
