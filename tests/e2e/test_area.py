"""The area dialog on a real desktop: opened by a click on the position text,
values typed with real keys, the frame placed so that the hole is exactly
the typed rectangle; Esc and the close box change nothing."""
import time
import unittest

from harness import Desktop, Vistrel, wait_for, main


class AreaTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.app = Vistrel(self.desktop)
        wait_for(lambda: self.app.geometry() == (320, 272, 640, 480), what="the frame centred")

    def dialog(self):
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^영역지정$"],
                                 check=False).split()
        return int(found[0]) if found else None

    def open_dialog(self):
        _, _, _, h = self.app.geometry()
        self.app.click_in_window(20, h - 10)
        window = wait_for(self.dialog, what="the area dialog")
        time.sleep(0.4)
        return window

    def keys(self, *names):
        for name in names:
            self.desktop.xdotool("key", name)
            time.sleep(0.08)

    def type_field(self, text):
        """Replaces the focused edit's text as a user would."""
        self.keys("ctrl+a", "BackSpace")
        if text:
            self.desktop.xdotool("type", "--", text)
        time.sleep(0.1)

    def closed(self):
        wait_for(lambda: self.dialog() is None, what="the dialog closed")
        time.sleep(0.4)

    def hole_in_shape(self):
        """The part of the window its shape leaves out, as (x, y, w, h) in it."""
        _, _, w, h = self.app.geometry()
        covered = set()
        for x, y, rw, rh in self.desktop.shape(self.app.window):
            for row in range(y, y + rh):
                for col in range(x, x + rw):
                    covered.add((col, row))
        missing = [(c, r) for r in range(h) for c in range(w) if (c, r) not in covered]
        xs, ys = [c for c, _ in missing], [r for _, r in missing]
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def test_typed_values_place_the_hole_exactly(self):
        window = self.open_dialog()
        extents = self.desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).split("=")[1]
        left, _, top, _ = (int(v) for v in extents.split(","))
        x, y, w, h = self.desktop.geometry(window)
        self.assertEqual((x - left, y - top), (320, 272))     # outer corner on the frame's
        self.assertEqual((w, h), (202, 185))
        # The focus starts in the left edit.
        self.type_field("100")
        self.keys("Tab")
        self.type_field("200")
        self.keys("Tab")
        self.type_field("300")
        self.keys("Tab")
        self.type_field("150")
        self.keys("Return")       # never reaches the edit's text
        self.assertIsNotNone(self.dialog())
        self.keys("Tab", "Return")   # to OK, and press it
        self.closed()
        wait_for(lambda: self.app.geometry() == (82, 105, 335, 265), what="the hole at (100, 200) 300 x 150")
        self.assertEqual(self.app.hole(), (100, 200, 400, 350))
        self.assertEqual(self.hole_in_shape(), (18, 95, 300, 150))

    def test_out_of_range_numbers_are_brought_in_on_leaving(self):
        self.open_dialog()
        self.type_field("-40")
        self.keys("Tab")              # shows 0
        self.type_field("")
        self.keys("Tab")              # emptied: shows 0
        self.type_field("99999")
        self.keys("Tab")              # shows the screen width, 1280
        self.type_field("1")
        self.keys("Tab", "Return")    # a height of 1 grows to 2
        self.closed()
        wait_for(lambda: self.app.hole() == (0, 0, 1280, 2), what="the hole at (0, 0) 1280 x 2")
        self.assertEqual(self.app.geometry(), (-18, -95, 1315, 117))

    def test_esc_and_the_close_box_change_nothing(self):
        for closing in ("Escape", "alt+F4"):
            self.open_dialog()
            self.type_field("10")
            self.keys("Tab")
            self.type_field("10")
            self.keys(closing)
            self.closed()
            self.assertTrue(self.app.running())
            self.assertEqual(self.app.geometry(), (320, 272, 640, 480), closing)


if __name__ == "__main__":
    main()
