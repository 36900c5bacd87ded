"""Root running the program with a user's HOME, as `sudo -E vistrel` does,
and no XDG_CONFIG_HOME: the ~/.config it makes and the Vistrel.ini in it
belong to the user whose home it is, the folder private (0700), so that the
user's own runs go on reading and writing them."""
import os
import stat
import unittest

from harness import Desktop, User, Vistrel, main, needs_root, wait_for
from test_replacing_saves import read
from test_settings import close_by_its_button

USER = User(1001)


class SettingsForAUserTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def step_left_and_close(self, app):
        """One Left arrow (the frame one pixel left), then the close box,
        which stores the place; the place the frame had before the step."""
        x, y, _, _ = app.geometry()
        self.desktop.xdotool("key", "--clearmodifiers", "Left")
        wait_for(lambda: app.geometry()[:2] == (x - 1, y), what="the frame one pixel left")
        close_by_its_button(app)
        self.assertEqual(app.wait_exit(), 0)
        return x, y

    def test_root_with_a_users_home_leaves_the_users_settings_the_users(self):
        needs_root(self, "runs the program as root in another user's home")
        _, session = USER.session(self.desktop)
        home = session["HOME"]
        config = os.path.join(home, ".config")
        ini = os.path.join(config, "Vistrel.ini")
        self.assertFalse(os.path.exists(config))
        owner = os.stat(home)
        names = {"~/.config": config, "~/.config/Vistrel.ini": ini}
        owners = lambda: {name: (os.stat(path).st_uid, os.stat(path).st_gid) for name, path in names.items()}
        users = {name: (owner.st_uid, owner.st_gid) for name in names}

        app = Vistrel(self.desktop, env={"HOME": home, "XDG_CONFIG_HOME": None})
        x, y = self.step_left_and_close(app)
        self.assertIn(b"LEFT=%d\r\n" % (x - 1), read(ini))
        self.assertEqual(owners(), users, "(uid, gid) of the settings after root's run")
        self.assertEqual(oct(stat.S_IMODE(os.stat(config).st_mode)), oct(0o700))

        # The user's own run takes up the place root's run stored, and its
        # close stores the new one.
        app = Vistrel(self.desktop, user=USER, env={"XDG_CONFIG_HOME": None})
        wait_for(lambda: app.geometry()[:2] == (x - 1, y), what="the place root's run stored")
        self.step_left_and_close(app)
        self.assertIn(b"LEFT=%d\r\n" % (x - 2), read(ini))
        self.assertEqual(owners(), users)


if __name__ == "__main__":
    main()
