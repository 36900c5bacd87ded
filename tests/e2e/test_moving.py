"""Moving and sizing the frame by its skin with the real pointer, under a
window manager and without one."""
import time
import unittest

from harness import Desktop, Vistrel, wait_for, window_managers, main


def drag(desktop, x, y, dx, dy, button=1, steps=10):
    desktop.xdotool("mousemove", x, y)
    time.sleep(0.15)
    desktop.xdotool("mousedown", button)
    time.sleep(0.15)
    for i in range(1, steps + 1):
        desktop.xdotool("mousemove", x + dx * i // steps, y + dy * i // steps)
        time.sleep(0.03)
    time.sleep(0.15)
    desktop.xdotool("mouseup", button)
    time.sleep(0.3)


@window_managers("openbox", "icewm")
class MovingTest(unittest.TestCase):

    def setUp(self):
        self.desktop = Desktop(window_manager=self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.app = Vistrel(self.desktop)
        # Start from a known place, away from the screen's edges.
        x, y, _, _ = self.app.geometry()
        drag(self.desktop, x + 300, y + 14, 300 - x, 200 - y)
        wait_for(lambda: self.app.geometry()[:2] == (300, 200), what="the frame at (300, 200)")

    def test_drag_on_the_caption_strip_moves_the_window(self):
        for x, y in ((300, 14), (60, 14), (150, 14)):   # caption image, logo, caption label
            gx, gy, w, h = self.app.geometry()
            drag(self.desktop, gx + x, gy + y, 40, 25)
            wait_for(lambda: self.app.geometry() == (gx + 40, gy + 25, w, h), what=f"moved from ({x}, {y})")

    def test_drag_with_the_right_button_moves_too(self):
        gx, gy, w, h = self.app.geometry()
        drag(self.desktop, gx + 300, gy + 14, -30, 20, button=3)
        wait_for(lambda: self.app.geometry() == (gx - 30, gy + 20, w, h), what="moved by the right button")

    def test_drag_on_each_edge_and_corner_sizes_from_it(self):
        # (point in the window, drag, expected change of x, y, w, h)
        cases = [
            (lambda w, h: (9, 200), (-30, 0), (-30, 0, 30, 0)),           # LeftImage
            (lambda w, h: (9, 60), (20, 0), (20, 0, -20, 0)),             # LeftImage1
            (lambda w, h: (w - 8, 200), (40, 0), (0, 0, 40, 0)),          # RightImage
            (lambda w, h: (w - 8, 60), (-25, 0), (0, 0, -25, 0)),         # RightImage1
            (lambda w, h: (7, 14), (-20, -10), (-20, -10, 20, 10)),       # Image2, top-left
            (lambda w, h: (w - 3, 14), (20, -10), (0, -10, 20, 10)),      # Image3, top-right
            (lambda w, h: (300, h - 10), (0, 30), (0, 0, 0, 30)),         # BottomImage
            (lambda w, h: (4, h - 3), (-20, 20), (-20, 0, 20, 20)),       # LeftBottomImage, beside the label
            (lambda w, h: (w - 11, h - 10), (25, 15), (0, 0, 25, 15)),    # HttpImage
        ]
        for point, (dx, dy), change in cases:
            gx, gy, w, h = self.app.geometry()
            px, py = point(w, h)
            drag(self.desktop, gx + px, gy + py, dx, dy)
            expected = (gx + change[0], gy + change[1], w + change[2], h + change[3])
            wait_for(lambda: self.app.geometry() == expected, what=f"sized from ({px}, {py}) to {expected}")

    def test_a_drag_that_outruns_the_press_moves_by_the_whole_travel(self):
        # The pointer moves on within the same instant as the press, before
        # the program has handled it; the frame follows from the press point.
        for _ in range(5):
            gx, gy, w, h = self.app.geometry()
            self.desktop.xdotool("mousemove", gx + 300, gy + 14)
            time.sleep(0.15)
            self.desktop.xdotool("mousedown", 1, "mousemove", gx + 330, gy + 34)
            time.sleep(0.3)
            self.desktop.xdotool("mousemove", gx + 340, gy + 44)
            time.sleep(0.3)
            self.desktop.xdotool("mouseup", 1)
            wait_for(lambda: self.app.geometry() == (gx + 40, gy + 30, w, h), what="moved by (40, 30)")

    def test_presses_on_backgrounds_and_labels_do_nothing(self):
        gx, gy, w, h = self.app.geometry()
        for px, py in ((500, 40), (187, 40), (w - 92 + 40, 24), (30, h - 8)):   # TopImage, Image1, Image5, label
            drag(self.desktop, gx + px, gy + py, 30, 30)
            self.assertEqual(self.app.geometry(), (gx, gy, w, h), f"press at ({px}, {py})")

    def test_the_hole_never_gets_smaller_than_two_pixels(self):
        gx, gy, w, h = self.app.geometry()
        drag(self.desktop, gx + w - 11, gy + h - 10, -w, -h)
        wait_for(lambda: self.app.geometry()[2:] == (37, 117), what="the smallest frame")
        self.assertEqual(self.app.geometry()[:2], (gx, gy))


class MovingWithoutWindowManagerTest(MovingTest):
    window_manager = None



if __name__ == "__main__":
    main()
