"""The help and about pages on a real desktop: the Help and About buttons
clicked with the mouse load the right page of a local web site into the
web-page window, which centres over the frame at its first showing, keeps
the place the user dragged it to, and is captioned with the site's address."""
import functools
import http.server
import os
import threading
import time
import unittest

from harness import Desktop, Vistrel, wait_for, window_managers, main

CLIENT_W, CLIENT_H = 456, 419
# Button centres in the capture window (button strip at 28).
ABOUT_BUTTON = (18 + 19, 28 + 4 + 9)
HELP_BUTTON = (108 + 16, 28 + 4 + 9)

# Each page shows big text in its own colour on white, so a screenshot
# tells which page is on show.
PAGES = {
    "help.htm": ("Help page", "#ff0000", (255, 0, 0)),
    "about.htm": ("About page", "#0000ff", (0, 0, 255)),
}


def page_html(title, colour):
    return (f"<html><head><title>{title} title</title></head>"
            f"<body style='margin:0;background:#ffffff'>"
            f"<div style='font:bold 90px sans-serif;color:{colour}'>{title.upper()}</div>"
            f"</body></html>")


class LocalSite:
    """The product's web site, served on 127.0.0.1 from a folder; records
    the paths asked for."""

    def __init__(self, folder):
        for name, (title, colour, _) in PAGES.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(page_html(title, colour))
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                site.requests.append(self.path)
                super().do_GET()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


@window_managers("openbox", "metacity")
class HelpPagesTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        folder = os.path.join(self.desktop.tmp, "site")
        os.mkdir(folder)
        self.site = LocalSite(folder)
        self.addCleanup(self.site.close)
        self.app = Vistrel(self.desktop, env={"VISTREL_WEB_ADDRESS": self.site.address})

    def open_page(self, button):
        self.app.click_in_window(*button)
        return wait_for(self.find_page_window, timeout=20, what="the web-page window")

    def find_page_window(self):
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^http://127\\.0\\.0\\.1:"], check=False)
        ids = out.split()
        return int(ids[0]) if ids else None

    def page_gone(self):
        return self.find_page_window() is None

    def close_page(self, window):
        self.desktop.xdotool("windowactivate", "--sync", window)
        self.desktop.xdotool("key", "alt+F4")
        wait_for(self.page_gone, what="the web-page window closed")

    def frame_extents(self, window):
        out = self.desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(v) for v in out.split("=")[1].split(","))
        return left, right, top, bottom

    def title(self, window):
        out = self.desktop.run(["xprop", "-id", str(window), "_NET_WM_NAME"])
        return out.split("=", 1)[1].strip().strip('"')

    def coloured_pixels(self, window, colour):
        x, y, w, h = self.desktop.geometry(window)
        rows = self.desktop.grab(x, y, w, h)
        return sum(1 for row in rows for pixel in row if pixel == colour)

    def shows_page(self, window, name):
        """The page's own colour covers a good part of the window, and no
        other page's colour shows."""
        wanted = PAGES[name][2]
        others = [colour for page, (_, _, colour) in PAGES.items() if page != name]
        return (self.coloured_pixels(window, wanted) > 3000
                and all(self.coloured_pixels(window, other) == 0 for other in others))

    def expected_centre(self, window):
        """The client's place when the window's outer frame is centred over
        the capture window (negative places become 0)."""
        mx, my, mw, mh = self.app.geometry()
        left, right, top, bottom = self.frame_extents(window)
        outer_w, outer_h = CLIENT_W + left + right, CLIENT_H + top + bottom
        frame_x = max(0, mx + int((mw - outer_w) / 2))
        frame_y = max(0, my + int((mh - outer_h) / 2))
        return frame_x + left, frame_y + top

    def stored_tip(self):
        """TIP/COUNT in the settings file, or None."""
        try:
            with open(self.app.ini_path, newline="") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        section = text.split("[TIP]\r\n", 1)
        if len(section) < 2 or not section[1].startswith("COUNT="):
            return None
        return int(section[1].split("\r\n", 1)[0][len("COUNT="):])

    def test_help_and_about_load_their_pages_under_the_sites_address(self):
        window = self.open_page(HELP_BUTTON)
        wait_for(lambda: self.shows_page(window, "help.htm"), timeout=30, what="the help page drawn")
        self.assertEqual(self.title(window), self.site.address)
        self.assertEqual(self.desktop.geometry(window)[2:], (CLIENT_W, CLIENT_H))
        # The tip line goes on turning behind the open window: a tick, every
        # five seconds from the start, stores the next tip. A page slow to
        # draw may have seen ticks already.
        drawn = self.stored_tip() or 0
        wait_for(lambda: (self.stored_tip() or 0) > drawn, timeout=10, what="a tip tick while the page is open")
        before = self.stored_tip()
        self.close_page(window)
        # Closing the help page shows one more tip at once.
        wait_for(lambda: self.stored_tip() == before + 1, timeout=2, what="the tip after the help page")

        window = self.open_page(ABOUT_BUTTON)
        wait_for(lambda: self.shows_page(window, "about.htm"), timeout=30, what="the about page drawn")
        self.assertEqual(self.title(window), self.site.address)
        self.close_page(window)
        self.assertEqual([p for p in self.site.requests if p.endswith(".htm")], ["/help.htm", "/about.htm"])
        # The program, web engine and all, ends cleanly.
        w = self.app.geometry()[2]
        self.app.click_in_window(w - 92 + 61 + 11, 6 + 7)
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertNotIn("Segmentation", self.app.output())

    def test_first_showing_centres_over_the_moved_frame_and_later_ones_keep_the_dragged_place(self):
        self.desktop.xdotool("windowmove", "--sync", self.app.window, 310, 170)
        wait_for(lambda: self.app.geometry()[:2] == (310, 170), what="the frame moved")
        time.sleep(0.3)
        window = self.open_page(HELP_BUTTON)
        expected = self.expected_centre(window)
        wait_for(lambda: self.desktop.geometry(window)[:2] == expected, what="the window centred")

        # Drag it by its title bar to another place.
        x, y, _, _ = self.desktop.geometry(window)
        _, _, top, _ = self.frame_extents(window)
        grip = (x + 100, y - top // 2)
        self.desktop.xdotool("mousemove", *grip)
        self.desktop.xdotool("mousedown", 1)
        for step in range(1, 11):
            self.desktop.xdotool("mousemove", grip[0] - 15 * step, grip[1] + 12 * step)
            time.sleep(0.03)
        self.desktop.xdotool("mouseup", 1)
        # The window manager may snap the last few pixels to an edge.
        wait_for(lambda: abs(self.desktop.geometry(window)[0] - (x - 150)) <= 12
                 and abs(self.desktop.geometry(window)[1] - (y + 120)) <= 12, what="the window dragged")
        time.sleep(0.3)
        dragged = self.desktop.geometry(window)[:2]
        self.close_page(window)

        window = self.open_page(ABOUT_BUTTON)
        time.sleep(0.5)
        self.assertEqual(self.desktop.geometry(window)[:2], dragged)

    def test_a_centred_place_above_or_left_of_the_screen_becomes_zero(self):
        self.desktop.xdotool("windowsize", "--sync", self.app.window, 300, 200)
        self.desktop.xdotool("windowmove", "--sync", self.app.window, 0, 0)
        wait_for(lambda: self.app.geometry() == (0, 0, 300, 200), what="the frame small in the corner")
        time.sleep(0.3)
        window = self.open_page(ABOUT_BUTTON)
        left, _, top, _ = self.frame_extents(window)
        self.assertEqual(self.expected_centre(window), (left, top))
        wait_for(lambda: self.desktop.geometry(window)[:2] == (left, top), what="the window at 0, 0")


if __name__ == "__main__":
    main()
