"""Saves that replace a file: on a full disk the error box comes and the file
stays byte for byte, with nothing left beside it, for a single save and for a
tick of a run; a link stays a link and its target gets the picture; memory
refused to the encoder gives a box with its text and the program goes on."""
import os
import signal
import subprocess
import time
import unittest

from harness import XPROBE, Desktop, Vistrel, needs_root, wait_for, window_managers, main
from test_capture import FILE_BUTTON, SEED, read_image
from test_continuous import RunOnADesktop, file_name

OLD = os.urandom(200 * 1024)


def small_disk(test, folder, size, free, old_file, old=OLD):
    """A tmpfs of size bytes at folder holding old_file with old in it,
    filled up to about free bytes."""
    needs_root(test, "mounts a small full disk")
    os.makedirs(folder)
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", folder], check=True)
    test.addCleanup(subprocess.run, ["umount", "-l", folder])
    write(os.path.join(folder, old_file), old)
    filler = os.path.join(folder, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"f" * 4096):
            pass
    except OSError:
        pass
    os.ftruncate(fd, max(0, os.lseek(fd, 0, os.SEEK_CUR) - free))
    os.close(fd)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def save_over(desktop, app, name, bitmap_type=False, before_yes=lambda: None):
    """F2 through the file button, the existing name typed, Yes to the
    replace question."""
    app.click_in_window(*FILE_BUTTON)
    desktop.type_in_save_dialog(name, bitmap_type)
    before_yes()
    desktop.xdotool("key", "Return")
    desktop.answer_replace_question("alt+y")
    wait_for(lambda: not desktop.visible("Save As"), what="the save dialog closed")


def ok_on_the_box(desktop, app, text):
    wait_for(lambda: f"Vistrel3: error box: {text}" in app.output(), what="the error box: " + text)
    wait_for(lambda: len(desktop.visible("Vistrel3")) > 1, what="the box shown")
    time.sleep(0.3)
    desktop.xdotool("key", "Return")
    wait_for(lambda: len(desktop.visible("Vistrel3")) == 1, what="the box closed")


def end_by_sigterm(test, app):
    app.process.send_signal(signal.SIGTERM)
    test.assertEqual(app.wait_exit(), 0)


@window_managers("openbox", "icewm")
class SaveTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(self.window_manager).__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.pattern = self.desktop.pattern(0, 0, 1280, 1024, seed=SEED)

    def test_a_full_disk_leaves_the_file_a_save_would_replace(self):
        # 16 KiB left: less than the picture needs beside the old file, and
        # less than it needs beyond the old file written where it stands.
        folder, old = os.path.join(self.desktop.tmp, "full"), OLD[:4096]
        small_disk(self, folder, 1024 * 1024, 16 * 1024, "x.jpg", old)
        app = Vistrel(self.desktop)
        for name, bitmap_type in (("x.jpg", False), ("x.bmp", True)):
            with self.subTest(name):
                path = os.path.join(folder, name)
                if name == "x.bmp":  # takes the place of x.jpg, so the disk stays as full
                    os.remove(os.path.join(folder, "x.jpg"))
                    write(path, old)
                entries = sorted(os.listdir(folder))
                save_over(self.desktop, app, path, bitmap_type)
                ok_on_the_box(self.desktop, app, "Stream write error.")
                self.assertEqual(read(path), old)
                self.assertEqual(sorted(os.listdir(folder)), entries)
        self.assertTrue(app.running())
        end_by_sigterm(self, app)

    def test_a_save_over_a_link_replaces_its_target_and_keeps_the_link(self):
        folder, pictures = (os.path.join(self.desktop.tmp, name) for name in ("caps", "pictures"))
        os.makedirs(folder)
        os.makedirs(pictures)
        target, link = os.path.join(pictures, "real.jpg"), os.path.join(folder, "x.jpg")
        write(target, OLD)
        os.symlink("../pictures/real.jpg", link)
        app = Vistrel(self.desktop)
        hole = app.hole()
        save_over(self.desktop, app, link)
        wait_for(lambda: read(target) != OLD, what="the target replaced")
        self.assertEqual(os.readlink(link), "../pictures/real.jpg")
        decoded = read_image(self.desktop, target)
        self.assertEqual((len(decoded[0]), len(decoded)), (hole[2] - hole[0], hole[3] - hole[1]))
        self.assertEqual(os.listdir(folder), ["x.jpg"])
        self.assertEqual(os.listdir(pictures), ["real.jpg"])
        end_by_sigterm(self, app)

    def test_memory_refused_to_the_encoder_gives_a_box_and_the_program_goes_on(self):
        folder = os.path.join(self.desktop.tmp, "caps")
        os.makedirs(folder)
        path, armed = os.path.join(folder, "x.jpg"), os.path.join(self.desktop.tmp, "refusing")
        write(path, OLD)
        # The encoder's buffer doubles from 64 KiB; the picture of the hole
        # needs more than 256 KiB.
        shim = os.path.join(os.path.dirname(os.path.abspath(XPROBE)), "librefuse_malloc.so")
        app = Vistrel(self.desktop, env={"LD_PRELOAD": shim, "REFUSE_MALLOC_SIZE": str(256 * 1024),
                                         "REFUSE_MALLOC_WHILE": armed})
        save_over(self.desktop, app, path, before_yes=lambda: write(armed, b""))
        wait_for(lambda: "Vistrel3: error box: Out of memory." in app.output(), what="the out-of-memory box")
        os.remove(armed)
        ok_on_the_box(self.desktop, app, "Out of memory.")
        self.assertEqual(read(path), OLD)
        self.assertEqual(os.listdir(folder), ["x.jpg"])
        end_by_sigterm(self, app)


class TickTest(RunOnADesktop, unittest.TestCase):
    def test_a_tick_on_a_full_disk_leaves_the_file_it_would_replace(self):
        # Room for the run's first file, not for a second beside it.
        folder = os.path.join(self.desktop.tmp, "full")
        existing = file_name(folder, "run", 0, ".bmp")
        small_disk(self, folder, 2 * 1024 * 1024, 900 * 1024, os.path.basename(existing))
        entries = sorted(os.listdir(folder))
        self.start(os.path.join(folder, "run"))
        wait_for(lambda: "Vistrel3: error box: Stream write error." in self.app.output(), what="the error box")
        time.sleep(0.3)
        self.desktop.xdotool("key", "Escape")  # ends the run
        wait_for(lambda: len(self.visible("^Vistrel3$")) == 1, what="the box closed")
        time.sleep(3 * self.interval_ms / 1000)
        self.assertEqual(read(existing), OLD)
        self.assertEqual(sorted(os.listdir(folder)), sorted(entries + ["run.bmp"]))
        self.assertGreater(os.path.getsize(os.path.join(folder, "run.bmp")), 600 * 1024)
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    main()
