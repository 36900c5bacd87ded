"""The capture frame on a real desktop: title, shape with the hole cut out,
the screen showing through, clicks passing through, the window buttons."""
import time
import unittest

from harness import Desktop, Vistrel, pattern_pixel, wait_for, window_managers, main


@window_managers("openbox", "icewm")
class FrameTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def test_title_and_class_name_the_program(self):
        app = Vistrel(self.desktop)
        name = self.desktop.run(["xprop", "-id", str(app.window), "_NET_WM_NAME", "WM_CLASS"])
        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "Vistrel3"', name)
        self.assertIn('"Vistrel3"', name.split("WM_CLASS")[1])

    def test_six_windows_are_created_in_their_order(self):
        app = Vistrel(self.desktop)
        tree = self.desktop.run(["xwininfo", "-root", "-tree"])
        ids = {}
        for line in tree.splitlines():
            parts = line.split('"')
            if len(parts) > 2 and '("vistrel" "Vistrel3")' in line:
                ids.setdefault(parts[1], []).append(int(line.split()[0], 16))
        order = [app.window, ids["환경설정"][0], ids["Option"][0], ids["영역지정"][0], ids["ZoomForm"][0]]
        self.assertEqual(order, sorted(order))

    def test_shape_is_the_window_minus_the_hole(self):
        app = Vistrel(self.desktop)
        _, _, w, h = app.geometry()
        covered = set()
        for x, y, rw, rh in self.desktop.shape(app.window):
            for row in range(y, y + rh):
                for col in range(x, x + rw):
                    covered.add((col, row))
        hole = {(c, r) for r in range(95, h - 20) for c in range(18, w - 17)}
        everything = {(c, r) for r in range(h) for c in range(w)}
        self.assertEqual(covered, everything - hole)

    def test_screen_beneath_shows_through_the_hole_and_takes_the_clicks(self):
        pattern = self.desktop.pattern(100, 100, 900, 700, seed=3)
        app = Vistrel(self.desktop)
        left, top, right, bottom = app.hole()
        # A point inside the hole shows the pattern; the frame shows the skin.
        x, y = (left + right) // 2, (top + bottom) // 2
        wait_for(lambda: self.desktop.pixel(x, y) == pattern_pixel(x - 100, y - 100, 3),
                 what="the pattern under the hole")
        frame_x, frame_y = left - 5, top + 20
        self.assertNotEqual(self.desktop.pixel(frame_x, frame_y), pattern_pixel(frame_x - 100, frame_y - 100, 3))
        self.desktop.click(x, y)
        line = pattern.stdout.readline().split()
        self.assertEqual(line, ["press", str(x), str(y), "1"])
        self.assertTrue(app.running())

    def test_maximise_hot_area_maximises_and_restores(self):
        app = Vistrel(self.desktop)
        before = app.geometry()
        w = before[2]
        app.click_in_window(w - 92 + 32 + 11, 6 + 7)
        wait_for(lambda: app.geometry() == self.desktop.work_area(), what="maximised")
        time.sleep(0.5)
        app.click_in_window(self.desktop.work_area()[2] - 92 + 32 + 11, 6 + 7)
        wait_for(lambda: app.geometry() == before, what="restored")

    def test_double_click_on_the_logo_toggles_maximise(self):
        app = Vistrel(self.desktop)
        before = app.geometry()
        gx, gy, _, _ = before
        self.desktop.xdotool("mousemove", gx + 60, gy + 14)
        time.sleep(0.1)
        self.desktop.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        wait_for(lambda: app.geometry() == self.desktop.work_area(), what="maximised")

    def test_close_hot_area_ends_the_program_with_code_zero(self):
        app = Vistrel(self.desktop)
        w = app.geometry()[2]
        app.click_in_window(w - 92 + 61 + 11, 6 + 7)
        self.assertEqual(app.wait_exit(), 0)

    def test_minimise_hot_area_iconifies(self):
        app = Vistrel(self.desktop)
        w = app.geometry()[2]
        app.click_in_window(w - 92 + 3 + 11, 6 + 7)
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" in self.desktop.wm_state(app.window), what="iconified")


if __name__ == "__main__":
    main()
