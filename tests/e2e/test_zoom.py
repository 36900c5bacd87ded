"""The magnifier on a real desktop: opened by clicking its button with the
real mouse, it shows the 100 x 100 screen pixels about the pointer enlarged
inside a black frame; the wheel scales it about its centre; character keys
and presses inside the frame close it, other keys do not."""
import time
import unittest

from harness import Desktop, Vistrel, pattern_pixel, wait_for, window_managers, main

# The magnifier button's centre in the capture window.
BUTTON_X, BUTTON_Y = 173, 70
BUTTON_HALF = 14
GRAB = 100


def source_of(d, extent):
    """The grab pixel shown at offset d inside a frame of that inner extent."""
    return d * GRAB // extent


class ZoomTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.pattern(0, 0, self.desktop.width, self.desktop.height, seed=2)
        self.app = Vistrel(self.desktop)

    # --- helpers -------------------------------------------------------------

    def move_capture_window(self, left, top):
        self.desktop.xdotool("windowmove", self.app.window, left, top)
        wait_for(lambda: self.app.geometry()[:2] == (left, top), what="the capture window moved")
        time.sleep(0.3)

    def pointer_on_button(self):
        x, y, _, _ = self.app.geometry()
        return x + BUTTON_X, y + BUTTON_Y

    def magnifier(self):
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^ZoomForm$"], check=False)
        ids = out.split()
        return int(ids[0]) if ids else None

    def open_with_the_button(self):
        """Clicks the button; returns the pointer, the screen square about it
        as it was, and the magnifier's window."""
        px, py = self.pointer_on_button()
        self.desktop.xdotool("mousemove", px, py)
        time.sleep(0.2)
        before = self.desktop.grab(px - GRAB // 2, py - GRAB // 2, GRAB, GRAB)
        self.desktop.xdotool("click", 1)
        window = wait_for(self.magnifier, what="the magnifier")
        self.wait_painted(window)
        return (px, py), before, window

    def wait_painted(self, window):
        """Waits for the frame's line at a corner on the screen: under load
        the window is mapped a while before its first paint."""
        x, y, w, h = self.desktop.geometry(window)
        corners = [(cx, cy) for cx in (x, x + w - 1) for cy in (y, y + h - 1)
                   if 0 <= cx < self.desktop.width and 0 <= cy < self.desktop.height]
        cx, cy = corners[0]
        wait_for(lambda: self.desktop.pixel(cx, cy) == (0, 0, 0), what=f"the frame's corner at {cx},{cy}")

    def wait_closed(self):
        wait_for(lambda: self.magnifier() is None, timeout=5, what="the magnifier closed")

    def assert_stays_open(self):
        time.sleep(0.5)
        self.assertIsNotNone(self.magnifier())

    def screenshot(self, x0, y0, x1, y1):
        return (x0, y0, self.desktop.grab(x0, y0, x1 - x0, y1 - y0))

    def window_shot(self, left, top, size):
        return self.screenshot(left, top, left + size, top + size)

    def assert_shows(self, screenshot, left, top, size, grab, ignored=frozenset()):
        """A screenshot shows the magnifier at (left, top, size): a black frame
        around the grab replicated over the inside."""
        x0, y0, shot = screenshot
        inner = size - 2
        compared = 0
        for row, line in enumerate(shot):
            for col, seen in enumerate(line):
                wx, wy = x0 + col - left, y0 + row - top
                if wx in (0, size - 1) or wy in (0, size - 1):
                    self.assertEqual(seen, (0, 0, 0), f"frame at {wx},{wy}")
                    continue
                sx, sy = source_of(wx - 1, inner), source_of(wy - 1, inner)
                if (sx, sy) in ignored:
                    continue
                self.assertEqual(seen, grab[sy][sx], f"window {wx},{wy} from grab {sx},{sy}")
                compared += 1
        self.assertGreater(compared, len(shot) * len(shot[0]) // 2)

    def grab_shown(self, screenshot, size):
        """The grab read back from a screenshot of the whole magnifier."""
        _, _, shot = screenshot
        grab = [[None] * GRAB for _ in range(GRAB)]
        for d in range(size - 2):
            for e in range(size - 2):
                grab[source_of(e, size - 2)][source_of(d, size - 2)] = shot[1 + e][1 + d]
        return grab

    def unsteady(self, before, after):
        """Grab pixels that changed by themselves (the pressed button, the tip
        line) and so cannot be compared."""
        centre = GRAB // 2
        button = {(x, y) for y in range(centre - BUTTON_HALF, centre + BUTTON_HALF)
                  for x in range(centre - BUTTON_HALF, centre + BUTTON_HALF)}
        changed = {(x, y) for y in range(GRAB) for x in range(GRAB) if before[y][x] != after[y][x]}
        return frozenset(button | changed)

    # --- tests ---------------------------------------------------------------

    def test_button_opens_it_centred_showing_the_screen_enlarged_and_the_wheel_scales_it(self):
        self.move_capture_window(300, 300)
        (px, py), before, window = self.open_with_the_button()
        left, top = px - 100, py - 100
        self.assertEqual(self.desktop.geometry(window), (left, top, 200, 200))
        at200 = self.window_shot(left, top, 200)

        # A notch toward the user grows it by 10 about the centre, showing
        # the same grab; notches away shrink it down to 200 and no further.
        self.desktop.xdotool("click", 5)
        wait_for(lambda: self.desktop.geometry(window) == (left - 5, top - 5, 210, 210), what="grown")
        self.wait_painted(window)
        self.assert_shows(self.window_shot(left - 5, top - 5, 210), left - 5, top - 5, 210,
                          self.grab_shown(at200, 200))
        self.desktop.xdotool("click", 4)
        self.desktop.xdotool("click", 4)
        wait_for(lambda: self.desktop.geometry(window) == (left, top, 200, 200), what="shrunk to 200")
        self.assert_stays_open()

        # The screen square beneath, as it was before and after the showing;
        # what changed by itself (the pressed button, the tip) is not compared.
        self.desktop.xdotool("key", "Escape")
        self.wait_closed()
        time.sleep(0.3)
        after = self.desktop.grab(px - GRAB // 2, py - GRAB // 2, GRAB, GRAB)
        ignored = self.unsteady(before, after)
        self.assertLess(len(ignored), GRAB * GRAB // 5)
        self.assert_shows(at200, left, top, 200, before, ignored)

    def test_f5_in_the_capture_window_opens_it_about_the_pointer_wherever_it_is(self):
        self.move_capture_window(300, 300)
        px, py = 700, 150  # over the pattern, away from the capture window
        self.desktop.xdotool("mousemove", px, py)
        time.sleep(0.2)
        self.desktop.xdotool("key", "F5")
        window = wait_for(self.magnifier, what="the magnifier")
        self.wait_painted(window)
        self.assertEqual(self.desktop.geometry(window), (px - 100, py - 100, 200, 200))
        grab = [[pattern_pixel(px - 50 + x, py - 50 + y, 2) for x in range(GRAB)] for y in range(GRAB)]
        self.assert_shows(self.window_shot(px - 100, py - 100, 200), px - 100, py - 100, 200, grab)
        self.desktop.xdotool("key", "space")
        self.wait_closed()

    def test_keys_with_a_character_close_it_and_the_size_is_kept(self):
        self.move_capture_window(300, 300)
        _, _, window = self.open_with_the_button()
        self.desktop.xdotool("click", "--repeat", 20, "--delay", 40, 5)
        wait_for(lambda: self.desktop.geometry(window)[2:] == (400, 400), what="grown to 400")
        for key in ("F5", "Up", "Shift_L"):
            self.desktop.xdotool("key", key)
            self.assert_stays_open()
        self.desktop.xdotool("key", "Escape")
        self.wait_closed()

        # Opened again with the pointer at (700, 500): the size is kept and
        # the grab is 100 x 100 as always.
        self.move_capture_window(700 - BUTTON_X, 500 - BUTTON_Y)
        (px, py), before, window = self.open_with_the_button()
        self.assertEqual((px, py), (700, 500))
        self.assertEqual(self.desktop.geometry(window), (500, 300, 400, 400))
        at400 = self.window_shot(500, 300, 400)
        self.desktop.xdotool("key", "a")
        self.wait_closed()
        time.sleep(0.3)
        after = self.desktop.grab(px - GRAB // 2, py - GRAB // 2, GRAB, GRAB)
        self.assert_shows(at400, 500, 300, 400, before, self.unsteady(before, after))
        self.assertTrue(self.app.running())

    def test_presses_inside_the_frame_close_it_but_not_on_the_frame(self):
        self.move_capture_window(300, 300)
        for button in (1, 3, 2):
            (px, py), _, window = self.open_with_the_button()
            left, top = px - 100, py - 100
            self.desktop.click(left + 100, top, button)  # the top frame line
            self.assert_stays_open()
            self.desktop.click(left + 199, top + 60, button)  # the right one
            self.assert_stays_open()
            self.desktop.click(left + 1, top + 198, button)
            self.wait_closed()

    def test_at_the_top_left_corner_it_reaches_past_the_screen(self):
        # The button's centre on the screen's pixel (0, 0).
        self.move_capture_window(-BUTTON_X, -BUTTON_Y)
        self.desktop.xdotool("mousemove", 0, 0)
        time.sleep(0.2)
        before = self.desktop.grab(0, 0, 50, 50)
        self.desktop.xdotool("click", 1)
        window = wait_for(self.magnifier, what="the magnifier")
        self.wait_painted(window)
        self.assertEqual(self.desktop.geometry(window), (-100, -100, 200, 200))
        # Only the grab's bottom-right quarter lies on the screen; it fills
        # the window's visible quarter.
        grab = [[(0, 0, 0)] * GRAB for _ in range(GRAB)]
        for y in range(50):
            grab[50 + y][50:] = before[y]
        centre = GRAB // 2
        button = frozenset((x, y) for y in range(centre, centre + BUTTON_HALF)
                           for x in range(centre, centre + BUTTON_HALF))
        self.assert_shows(self.screenshot(0, 0, 100, 100), -100, -100, 200, grab, button)

    def test_at_the_bottom_right_pixel_it_reaches_past_the_screen(self):
        w, h = self.desktop.width, self.desktop.height
        self.move_capture_window(w - 1 - BUTTON_X, h - 1 - BUTTON_Y)
        self.desktop.xdotool("mousemove", w - 1, h - 1)
        time.sleep(0.2)
        before = self.desktop.grab(w - 51, h - 51, 51, 51)
        self.desktop.xdotool("click", 1)
        window = wait_for(self.magnifier, what="the magnifier")
        self.wait_painted(window)
        self.assertEqual(self.desktop.geometry(window), (w - 101, h - 101, 200, 200))
        grab = [[(0, 0, 0)] * GRAB for _ in range(GRAB)]
        for y in range(51):
            grab[y][:51] = before[y]
        centre = GRAB // 2
        button = frozenset((x, y) for y in range(centre - BUTTON_HALF, centre + 1)
                           for x in range(centre - BUTTON_HALF, centre + 1))
        self.assert_shows(self.screenshot(w - 101, h - 101, w, h), w - 101, h - 101, 200, grab, button)


@window_managers("openbox", "icewm", "metacity")
class PlacementTest(unittest.TestCase):
    """Where the program puts the magnifier, it stands, whatever the window
    manager: centred on the pointer, growing about its centre."""

    def test_opened_by_its_button_it_stands_centred_on_the_pointer_and_grows_about_it(self):
        with Desktop(self.window_manager) as desktop:
            app = Vistrel(desktop)
            x, y, _, _ = app.geometry()
            for attempt in range(3):
                px, py = x + BUTTON_X - 5 + 5 * attempt, y + BUTTON_Y
                desktop.xdotool("mousemove", px, py)
                time.sleep(0.2)
                desktop.xdotool("click", 1)
                window = wait_for(lambda: self.magnifier(desktop), what="the magnifier")
                size = 200 + 10 * attempt
                wait_for(lambda: desktop.geometry(window) == (px - size // 2, py - size // 2, size, size),
                         what=f"centred on ({px}, {py}) at {size}")
                desktop.xdotool("click", 5)
                wait_for(lambda: desktop.geometry(window) == (px - size // 2 - 5, py - size // 2 - 5,
                                                              size + 10, size + 10), what="grown about the centre")
                desktop.xdotool("key", "a")
                wait_for(lambda: self.magnifier(desktop) is None, what="closed")
                time.sleep(0.3)

    @staticmethod
    def magnifier(desktop):
        ids = desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^ZoomForm$"], check=False).split()
        return int(ids[0]) if ids else None


if __name__ == "__main__":
    main()
