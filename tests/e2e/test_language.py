"""Qt's own dialogs speak the user's language: started under a Korean (or a
German) locale, the save dialog opened with F2 has a title in that language
and still saves the file typed into it."""
import os
import subprocess
import time
import unittest

from harness import Desktop, Vistrel, wait_for, main


def is_hangul(text):
    return any("\uac00" <= char <= "\ud7a3" for char in text)


# locale, what the save dialog's title must satisfy
CASES = [
    ("ko_KR", is_hangul),
    ("de_DE", lambda title: title == "Speichern unter"),
]


class LanguageTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        # The locales are compiled into the test's own folder, as a user's
        # system has them generated.
        self.locales = os.path.join(self.desktop.tmp, "locales")
        os.mkdir(self.locales)

    def start_in(self, language):
        subprocess.run(["localedef", "-i", language, "-f", "UTF-8", os.path.join(self.locales, language + ".UTF-8")],
                       check=True, capture_output=True, timeout=120)
        app = Vistrel(self.desktop, env={"LANG": language + ".UTF-8", "LOCPATH": self.locales})
        self.desktop.xdotool("windowactivate", "--sync", app.window)
        time.sleep(0.3)
        return app

    def dialog_titles(self, app):
        """Titles (_NET_WM_NAME) of the program's visible windows other than
        the capture window."""
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                               check=False)
        titles = []
        for window in map(int, out.split()):
            if window == app.window:
                continue
            name = self.desktop.run(["xprop", "-id", str(window), "_NET_WM_NAME"], check=False)
            if "=" in name:
                titles.append(name.split("=", 1)[1].strip().strip('"'))
        return titles

    def test_the_save_dialog_speaks_the_locales_language(self):
        for language, title_is_right in CASES:
            with self.subTest(language=language):
                app = self.start_in(language)
                self.desktop.xdotool("key", "--clearmodifiers", "F2")
                titles = wait_for(lambda: [t for t in self.dialog_titles(app) if title_is_right(t)], timeout=20,
                                  what=f"the save dialog titled in {language}")
                self.assertNotIn("Save As", titles)
                time.sleep(0.3)
                path = os.path.join(self.desktop.tmp, "shot-" + language)
                self.desktop.xdotool("key", "ctrl+a")
                self.desktop.xdotool("type", "--delay", 2, path)
                self.desktop.xdotool("key", "Return")
                wait_for(lambda: os.path.exists(path + ".jpg") and os.path.getsize(path + ".jpg") > 0,
                         what="the file saved through the translated dialog")
                app.process.terminate()
                app.wait_exit()


if __name__ == "__main__":
    main()
