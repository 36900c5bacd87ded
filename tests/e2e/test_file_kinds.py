"""Files that are no regular files where the program reads or writes one: a
settings file that is a device behind a link, a device that never ends or a
FIFO, and a FIFO as the name of a save. The program neither hangs on them nor
replaces them, and a signal still ends it at once."""
import os
import signal
import stat
import time
import unittest

from harness import Desktop, Vistrel, wait_for, main
from test_settings import close_by_its_button


def describe(path):
    """What stands at path and, through a link, at its target."""
    first = os.lstat(path)
    text = "mode %o" % stat.S_IFMT(first.st_mode)
    if stat.S_ISLNK(first.st_mode):
        target = os.stat(path)
        text += " -> %s, target mode %o" % (os.readlink(path), stat.S_IFMT(target.st_mode))
        first = target
    return text + ", device %d:%d" % (os.major(first.st_rdev), os.minor(first.st_rdev))


def device(minor):
    """A link to a character device of major 1 (3 null, 5 zero) made beside
    the settings. Only root may make one: for anyone else the link leads to
    the system's own, in a folder such a user cannot write."""
    def make(ini):
        node = os.path.join(os.path.dirname(ini), "node")
        if os.geteuid() == 0:
            os.mknod(node, stat.S_IFCHR | 0o666, os.makedev(1, minor))
        else:
            node = {3: "/dev/null", 5: "/dev/zero"}[minor]
        os.symlink(node, ini)
    return make


class FileKindsTest(unittest.TestCase):
    def end_by_sigterm(self, app):
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(timeout=5), 0)

    def test_a_settings_file_of_another_kind_reads_as_none_and_stays_what_it_was(self):
        cases = (("link to a null device", device(3)), ("link to a zero device", device(5)),
                 ("FIFO", os.mkfifo))
        for name, make in cases:
            # A desktop each: one that hangs ends with its desktop.
            with self.subTest(name), Desktop() as desktop:
                config = os.path.join(desktop.tmp, "cfg")
                os.makedirs(config)
                ini = os.path.join(config, "Vistrel.ini")
                make(ini)
                before, entries = describe(ini), sorted(os.listdir(config))
                app = Vistrel(desktop, config_dir=config)
                wait_for(lambda: app.geometry() == (320, 272, 640, 480), what="640 x 480 centred")
                # The close box cannot store the place: the box, and the window stays.
                close_by_its_button(app)
                wait_for(lambda: f"error box: Unable to write to {ini}." in app.output(), what="the error box")
                time.sleep(0.3)
                desktop.xdotool("key", "Return")
                time.sleep(0.5)
                self.assertTrue(app.running())
                self.end_by_sigterm(app)
                self.assertIn(f"Vistrel3: Unable to write to {ini}.", app.output())
                self.assertEqual(describe(ini), before)
                self.assertEqual(sorted(os.listdir(config)), entries)

    def test_saving_over_a_fifo_shows_the_error_box_without_blocking(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        fifo = os.path.join(self.desktop.tmp, "x.jpg")
        os.mkfifo(fifo)
        app = Vistrel(self.desktop)
        self.desktop.xdotool("windowactivate", "--sync", app.window)
        self.desktop.xdotool("key", "F2")
        wait_for(lambda: self.desktop.visible("Save As"), what="the save dialog")
        time.sleep(0.3)
        self.desktop.xdotool("key", "ctrl+a")
        self.desktop.xdotool("type", "--delay", 2, fifo)
        self.desktop.xdotool("key", "Return")
        self.desktop.answer_replace_question("alt+y")
        wait_for(lambda: not self.desktop.visible("Save As"), what="the save dialog closed")
        wait_for(lambda: f"Vistrel3: error box: Cannot create file {fifo}." in app.output(), what="the error box")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Return")  # OK in the box
        # The program goes on: F2 opens the dialog again.
        self.desktop.xdotool("windowactivate", "--sync", app.window)
        self.desktop.xdotool("key", "F2")
        wait_for(lambda: self.desktop.visible("Save As"), what="the save dialog again")
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.end_by_sigterm(app)


if __name__ == "__main__":
    main()
