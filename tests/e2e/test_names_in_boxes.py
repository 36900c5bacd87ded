"""Names that look like markup or hold a newline, as the boxes and standard
error show them: a save to "<h1>BIG<h1>.jpg" in a read-only folder gives a
box of one plain line, as tall as the box of a plain name, and one line on
standard error with the name as typed; a newline in a folder's name is
written as \\n, so that a save there or a close on a signal tells one line,
never a second one of its own making."""
import os
import signal
import unittest

from harness import Desktop, Vistrel, main, unwritable_folder, wait_for, window_managers
from test_capture import FILE_BUTTON

# A folder name that, written raw, would put a forged box line on stderr.
FORGING = "ro\nVistrel3: error box: forged"


def box_lines(app):
    return [line for line in app.output().splitlines() if line.startswith("Vistrel3: error box: ")]


@window_managers("openbox", "icewm", "metacity")
class NamesInBoxesTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def the_box(self, app):
        """The error box once mapped, with the keyboard's focus."""
        def shown():
            boxes = [int(w) for w in self.desktop.visible("Vistrel3") if int(w) != app.window]
            return boxes[0] if boxes else None
        box = wait_for(shown, what="the error box shown")
        wait_for(lambda: self.desktop.run(["xdotool", "getwindowfocus"]).strip() == str(box),
                 what="the error box focused")
        return box

    def ok(self, app):
        self.desktop.xdotool("key", "Return")
        wait_for(lambda: self.desktop.visible("Vistrel3") == [str(app.window)], what="the box closed")

    def save_as(self, app, name):
        app.click_in_window(*FILE_BUTTON)
        self.desktop.answer_save_dialog(name)

    def test_a_name_with_markup_shows_as_typed_in_a_one_line_box(self):
        folder = unwritable_folder(self, os.path.join(self.desktop.tmp, "ro"))
        app = Vistrel(self.desktop)
        names = ("_h1_BIG_h1_.jpg", "<h1>BIG<h1>.jpg")
        heights = []
        for name in names:
            self.save_as(app, os.path.join(folder, name))
            heights.append(self.desktop.geometry(self.the_box(app))[3])
            self.ok(app)
        self.assertEqual(heights[1], heights[0])
        told = [f"Vistrel3: error box: Cannot create file {folder}/{name}." for name in names]
        self.assertEqual(box_lines(app), told)
        self.assertTrue(app.running())

    def test_a_newline_in_the_folder_of_a_save_is_written_escaped(self):
        folder = unwritable_folder(self, os.path.join(self.desktop.tmp, FORGING))
        # The first save dialog opens in the program's working folder.
        here = os.getcwd()
        os.chdir(folder)
        try:
            app = Vistrel(self.desktop)
        finally:
            os.chdir(here)
        self.save_as(app, "x.jpg")
        self.the_box(app)
        escaped = os.path.join(folder, "x.jpg").replace("\n", "\\n")
        self.assertEqual(box_lines(app), [f"Vistrel3: error box: Cannot create file {escaped}."])
        self.ok(app)
        self.assertTrue(app.running())

    def test_a_newline_in_the_settings_folder_is_written_escaped_on_a_signal(self):
        config = unwritable_folder(self, os.path.join(self.desktop.tmp, FORGING))
        app = Vistrel(self.desktop, config_dir=config)
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        escaped = os.path.join(config, "Vistrel.ini").replace("\n", "\\n")
        told = [line for line in app.output().splitlines() if line.startswith("Vistrel3:")]
        self.assertEqual(told, [f"Vistrel3: Unable to write to {escaped}."])


if __name__ == "__main__":
    main()
