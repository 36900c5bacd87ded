"""The frame's two status texts read well: the tip line on the button strip
and the position label on the bottom strip, measured from a screenshot as
WCAG contrast between the drawn text and the skin behind it."""
import collections
import unittest

from harness import Desktop, Vistrel, wait_for, main

READABLE = 4.5
# Text boxes in the capture window: the tip line from its left end to the
# strip's end, the position label over the bottom strip's left part.
TIP = dict(x=197, top=28 + 37, height=12)
POSITION = dict(x=8, top_from_bottom=20 - 4, height=13, width=200)


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = map(linear, colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def text_contrast(rows):
    """The text's own colour is the pixel that stands out most from the
    background of its row (the row's commonest colour); the figure is its
    contrast with the background of the worst row, so a strip that gets
    lighter or darker under the text counts where it is worst."""
    backgrounds = [collections.Counter(row).most_common(1)[0][0] for row in rows]
    text = max(((contrast(pixel, background), pixel) for row, background in zip(rows, backgrounds)
                for pixel in row))[1]
    return min(contrast(text, background) for background in backgrounds), text


class ContrastTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.app = Vistrel(self.desktop)

    def grab_in_window(self, x, y, w, h):
        gx, gy, _, _ = self.app.geometry()
        return self.desktop.grab(gx + x, gy + y, w, h)

    def test_tip_line_reads_on_the_button_strip(self):
        _, _, w, _ = self.app.geometry()
        box = (TIP["x"], TIP["top"], w - 17 - TIP["x"], TIP["height"])

        def tip_shown():
            rows = self.grab_in_window(*box)
            return rows if text_contrast(rows)[0] > 1.3 else None
        rows = wait_for(tip_shown, timeout=20, interval=0.5, what="the first tip")
        ratio, text = text_contrast(rows)
        self.assertGreaterEqual(ratio, READABLE, f"tip text {text}")

    def test_position_label_reads_on_the_bottom_strip(self):
        _, _, _, h = self.app.geometry()
        rows = self.grab_in_window(POSITION["x"], h - POSITION["top_from_bottom"], POSITION["width"],
                                   POSITION["height"])
        ratio, text = text_contrast(rows)
        self.assertGreaterEqual(ratio, READABLE, f"position text {text}")


if __name__ == "__main__":
    main()
