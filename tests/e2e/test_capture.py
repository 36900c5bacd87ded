"""Capturing the hole on a real desktop: the file button with the real save
dialog (BMP exact, JPEG close), the frame never in the picture, the
clipboard, and a save into a read-only folder."""
import os
import subprocess
import time
import unittest

from harness import Desktop, Vistrel, pattern_pixel, read_ppm, unwritable_folder, wait_for, main

FILE_BUTTON = (19 + 14, 28 + 28 + 14)
CLIP_BUTTON = (124 + 14, 28 + 28 + 14)
SEED = 5


def read_bmp(path):
    """Rows of (r, g, b) from a 24-bit bottom-up BMP."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM"
    offset = int.from_bytes(data[10:14], "little")
    w = int.from_bytes(data[18:22], "little")
    h = int.from_bytes(data[22:26], "little")
    assert int.from_bytes(data[28:30], "little") == 24
    stride = (w * 3 + 3) // 4 * 4
    rows = []
    for r in range(h):
        start = offset + (h - 1 - r) * stride
        rows.append([(data[start + c * 3 + 2], data[start + c * 3 + 1], data[start + c * 3]) for c in range(w)])
    return rows


def read_image(desktop, path):
    """Any image file ImageMagick reads, as rows of (r, g, b)."""
    ppm = os.path.join(desktop.tmp, "decoded.ppm")
    subprocess.run(["convert", path, "-depth", "8", ppm], check=True)
    return read_ppm(ppm)


def expected_pattern(hole, origin=(0, 0), seed=SEED):
    left, top, right, bottom = hole
    return [[pattern_pixel(x - origin[0], y - origin[1], seed) for x in range(left, right)]
            for y in range(top, bottom)]


def differences(a, b):
    return [abs(p - q) for row_a, row_b in zip(a, b) for pa, pb in zip(row_a, row_b) for p, q in zip(pa, pb)]


class CaptureTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.folder = os.path.join(self.desktop.tmp, "caps")
        os.makedirs(self.folder)
        self.pattern = self.desktop.pattern(0, 0, 1280, 1024, seed=SEED)
        self.app = Vistrel(self.desktop)

    def save_dialog(self):
        return wait_for(lambda: self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^Save As$"],
                                                 check=False).split(), what="the save dialog")

    def save_with_dialog(self, name, bitmap_type=False):
        """Clicks the file button and answers the real dialog with the name
        and, for the Bitmap type, the type list one down."""
        self.app.click_in_window(*FILE_BUTTON)
        self.desktop.answer_save_dialog(name, bitmap_type)

    def test_bmp_holds_exactly_the_pixels_under_the_hole_and_not_the_frame(self):
        hole = self.app.hole()
        self.save_with_dialog(os.path.join(self.folder, "shot"), bitmap_type=True)
        path = os.path.join(self.folder, "shot.bmp")
        wait_for(lambda: os.path.exists(path), what="shot.bmp")
        pixels = read_bmp(path)
        self.assertEqual((len(pixels[0]), len(pixels)), (hole[2] - hole[0], hole[3] - hole[1]))
        self.assertEqual(pixels, expected_pattern(hole))
        self.assertTrue(self.app.running())

    def test_jpeg_is_close_to_the_pixels_under_the_hole_and_the_series_goes_on(self):
        hole = self.app.hole()
        self.save_with_dialog(os.path.join(self.folder, "shot"))
        path = os.path.join(self.folder, "shot.jpg")
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what="shot.jpg")
        time.sleep(0.2)
        decoded = read_image(self.desktop, path)
        self.assertEqual((len(decoded[0]), len(decoded)), (hole[2] - hole[0], hole[3] - hole[1]))
        diff = differences(decoded, expected_pattern(hole))
        # The pattern's colour changes from pixel to pixel; half-resolution
        # chroma blurs them, brightness stays.
        self.assertLess(sum(diff) / len(diff), 20)
        # The next save proposes shot_00000: accepting it writes that file.
        self.app.click_in_window(*FILE_BUTTON)
        self.save_dialog()
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: os.path.exists(os.path.join(self.folder, "shot_00000.jpg")), what="shot_00000.jpg")

    def test_clipboard_holds_the_same_pixels(self):
        hole = self.app.hole()
        self.app.click_in_window(*CLIP_BUTTON)
        png = os.path.join(self.desktop.tmp, "clip.png")

        def pasted():
            with open(png, "wb") as out:
                result = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                                        env=self.desktop.env, stdout=out, stderr=subprocess.DEVNULL, timeout=10)
            return result.returncode == 0 and os.path.getsize(png) > 0

        wait_for(pasted, what="an image on the clipboard")
        self.assertEqual(read_image(self.desktop, png), expected_pattern(hole))
        self.assertEqual(os.listdir(self.folder), [])

    def test_a_capture_right_after_a_step_holds_the_screen_under_the_new_hole(self):
        self.desktop.xdotool("windowactivate", "--sync", self.app.window)
        time.sleep(0.3)
        png = os.path.join(self.desktop.tmp, "step.png")

        def new_image():
            targets = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                                     env=self.desktop.env, capture_output=True, text=True, timeout=10).stdout
            if "image/png" not in targets:
                return False
            with open(png, "wb") as out:
                subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                               env=self.desktop.env, stdout=out, stderr=subprocess.DEVNULL, timeout=10)
            return os.path.getsize(png) > 0

        for step in range(20):
            # No image on the clipboard until the capture's.
            subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"none", env=self.desktop.env,
                           check=True, timeout=10)
            before = self.app.geometry()
            key = ("Left", "Right", "shift+Left", "shift+Right")[step % 4]
            self.desktop.xdotool("key", "--delay", 12, key, "ctrl+c")
            wait_for(new_image, timeout=20, what=f"the capture after step {step}")
            hole = self.app.hole()
            self.assertNotEqual(self.app.geometry(), before, f"step {step} ({key}) took place")
            self.assertEqual(read_image(self.desktop, png), expected_pattern(hole), f"after step {step} ({key})")

    def test_a_read_only_folder_shows_the_error_box_and_the_program_goes_on(self):
        readonly = unwritable_folder(self, os.path.join(self.desktop.tmp, "readonly"))
        self.save_with_dialog(os.path.join(readonly, "x.jpeg"))
        message = "Vistrel3: error box: Cannot create file " + os.path.join(readonly, "x.jpg") + "."
        wait_for(lambda: message in self.app.output(), what="the error box")
        self.assertEqual(os.listdir(readonly), [])
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")  # OK in the box
        time.sleep(0.3)
        self.assertTrue(self.app.running())
        # The program goes on: the next save works, and the dialog offers the
        # forced name, here typed over.
        self.save_with_dialog(os.path.join(self.folder, "after"))
        wait_for(lambda: os.path.exists(os.path.join(self.folder, "after.jpg")), what="after.jpg")

    def test_a_name_the_type_changes_asks_before_replacing_that_file(self):
        path = os.path.join(self.folder, "x.jpg")
        old = b"an earlier picture"
        with open(path, "wb") as f:
            f.write(old)
        hole = self.app.hole()
        self.app.click_in_window(*FILE_BUTTON)
        self.save_dialog()
        time.sleep(0.3)
        self.desktop.xdotool("key", "ctrl+a")
        self.desktop.xdotool("type", "--delay", 2, os.path.join(self.folder, "x.bmp"))  # type Jpeg shown
        self.desktop.xdotool("key", "Return")
        self.desktop.answer_replace_question("alt+n")
        # No: back in the dialog, nothing written.
        time.sleep(0.5)
        self.assertEqual(len(self.desktop.visible("Save As")), 1)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), old)
        self.assertEqual(sorted(os.listdir(self.folder)), ["x.jpg"])
        # Yes: the capture replaces it.
        self.desktop.xdotool("key", "Return")
        self.desktop.answer_replace_question("alt+y")
        wait_for(lambda: not self.desktop.visible("Save As"), what="the save dialog closed")
        wait_for(lambda: os.path.getsize(path) > len(old), what="x.jpg replaced")
        time.sleep(0.2)
        decoded = read_image(self.desktop, path)
        self.assertEqual((len(decoded[0]), len(decoded)), (hole[2] - hole[0], hole[3] - hole[1]))
        self.assertEqual(sorted(os.listdir(self.folder)), ["x.jpg"])

    def error_box_then_ok(self, path):
        message = "Vistrel3: error box: Cannot create file %s." % path
        wait_for(lambda: message in self.app.output(), what="the error box for " + path)
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")  # OK in the box
        time.sleep(0.3)

    def test_a_proposal_whose_folder_has_gone_fails_on_its_own_path(self):
        gone = os.path.join(self.folder, "out", "gone")
        os.makedirs(gone)
        self.save_with_dialog(os.path.join(gone, "v"))
        wait_for(lambda: os.path.exists(os.path.join(gone, "v.jpg")), what="v.jpg")
        elsewhere = set(os.listdir(os.getcwd()))
        subprocess.run(["rm", "-rf", gone], check=True)
        self.app.click_in_window(*FILE_BUTTON)
        self.save_dialog()
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")  # the proposal, as it stands
        self.error_box_then_ok(os.path.join(gone, "v_00000.jpg"))
        self.assertEqual(os.listdir(os.path.join(self.folder, "out")), [])
        self.assertEqual(set(os.listdir(os.getcwd())), elsewhere)
        self.assertTrue(self.app.running())

    def test_the_save_dialog_opens_in_proc_and_beside_a_fifo_without_hanging(self):
        fifos = os.path.join(self.folder, "fifos")
        os.makedirs(fifos)
        os.mkfifo(os.path.join(fifos, "pipe"))
        os.mkfifo(os.path.join(fifos, "pipe.jpg"))
        with open(os.path.join(fifos, "plain"), "wb") as f:
            f.write(b"no extension")
        self.save_with_dialog("/proc/nope")
        self.error_box_then_ok("/proc/nope.jpg")
        # The dialog now opens in /proc; it must list it and take a name.
        for folder, name in ((fifos, "first"), (fifos, "second")):
            self.save_with_dialog(os.path.join(folder, name))
            wait_for(lambda: os.path.exists(os.path.join(folder, name + ".jpg")), what=name + ".jpg")
        # The third opens among the FIFOs and saves the proposal there.
        self.app.click_in_window(*FILE_BUTTON)
        self.save_dialog()
        time.sleep(1.0)
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: os.path.exists(os.path.join(fifos, "second_00000.jpg")), what="second_00000.jpg")
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    main()
