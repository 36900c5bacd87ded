#!/usr/bin/env python3
"""What `cmake --install` puts under a prefix: the desktop entry, and its icon
as PNGs at 16 and 32 pixels where icon themes look, holding the same pixels
as the program's BMP icons.

    python3 tests/install.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build")
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")


def magick(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.TemporaryDirectory(prefix="vistrel-install-")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix.name],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        cls.prefix.cleanup()

    def installed(self, path):
        path = os.path.join(self.prefix.name, path)
        self.assertTrue(os.path.isfile(path), path + " is not installed")
        return path

    def test_desktop_entry(self):
        entry = self.installed("share/applications/vistrel.desktop")
        with open(entry, encoding="utf-8") as text:
            self.assertIn("Icon=vistrel\n", text.read())
        result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_icons_are_pngs_of_the_bmp_pixels(self):
        for size in (16, 32):
            with self.subTest(size=size):
                png = self.installed("share/icons/hicolor/%dx%d/apps/vistrel.png" % (size, size))
                self.assertEqual(magick("identify", "-format", "%m %w %h", png).decode(),
                                 "PNG %d %d" % (size, size))
                bmp = os.path.join(ICONS, "Vistrel%d.bmp" % size)
                self.assertEqual(magick("convert", png, "rgba:-"), magick("convert", bmp, "rgba:-"))

    def test_no_bmp_among_the_theme_icons(self):
        icons = os.path.join(self.prefix.name, "share/icons")
        found = [name for _, _, names in os.walk(icons) for name in names if name.endswith(".bmp")]
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
