"""What a save keeps of the file it replaces, as users keep files: in a
shared sticky folder, in a team's folder, another user's file saved by root,
hard links, an ACL and extended attributes, a file or the settings file
mounted in place, a full disk under a file written in place, and a link the
kernel does not let the user follow. Each case starts the program as the
user it names (root passes permission bits, so where rights matter it runs
as another user), saves over the file (F2, Yes to the question) or closes
with the settings file, and checks the bytes (the new picture or settings,
or the old bytes where the save fails), what os.stat gives (owner, group,
mode, inode, link count) and the extended attributes os.listxattr lists,
the ACL among them (system.posix_acl_access)."""
import collections
import os
import subprocess
import unittest

from harness import Desktop, User, Vistrel, main, needs_root, wait_for
from test_capture import FILE_BUTTON, SEED, read_image
from test_replacing_saves import OLD, end_by_sigterm, ok_on_the_box, read, save_over, small_disk, write

OWNER, MEMBER, TEAM = 1001, 1002, 1500
MINE = (os.getuid(), os.getgid())
SETTINGS = b"; mine\r\n[TIP]\r\nCOUNT=3\r\n"

# user: who runs the program (None: the test's own user, root in CI);
# name: what is typed in the save dialog, or None where the program's close
# writes the settings file; file: the file to look at; in_place: its inode
# stays; box: the error box that the save gives instead, the file then
# untouched; config: the program's settings folder; asks: the save dialog
# asks before replacing (it does not for a link the user may not follow,
# which it cannot see through).
Save = collections.namedtuple("Save", "user name file in_place box config asks", defaults=(None, None, True))


def folder(path, mode=0o755, owner=MINE):
    os.makedirs(path)
    os.chown(path, *owner)
    os.chmod(path, mode)
    return path


def file(path, data=OLD, mode=0o644, owner=MINE):
    write(path, data)
    os.chown(path, *owner)
    os.chmod(path, mode)
    return path


def facts(path):
    """All that a save must keep of a file besides its bytes."""
    info = os.stat(path)
    return {"owner": (info.st_uid, info.st_gid), "mode": oct(info.st_mode & 0o7777), "inode": info.st_ino,
            "links": info.st_nlink, "attributes": {name: os.getxattr(path, name) for name in os.listxattr(path)}}


def mounted(path):
    with open("/proc/self/mountinfo") as mounts:
        return any(line.split()[4] == path for line in mounts)


class WhatASaveKeepsTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.desktop.pattern(0, 0, 1280, 1024, seed=SEED)

    def bind(self, source, target):
        needs_root(self, "bind-mounts a file in place")
        subprocess.run(["mount", "--bind", source, target], check=True)
        self.addCleanup(subprocess.run, ["umount", "-l", target])

    # The cases, each in a folder of its own.

    def sticky_folder(self, base):
        needs_root(self, "one user saves over another's file")
        shared = folder(os.path.join(base, "shared"), 0o1777)
        x = file(os.path.join(shared, "x.jpg"), mode=0o666, owner=(OWNER, OWNER))
        return Save(User(MEMBER), x, x, in_place=True)

    def team_folder(self, base):
        needs_root(self, "one user saves over another's file")
        team = folder(os.path.join(base, "team"), 0o775, owner=(OWNER, TEAM))
        x = file(os.path.join(team, "x.jpg"), mode=0o660, owner=(OWNER, TEAM))
        return Save(User(MEMBER, groups=[TEAM]), x, x, in_place=True)

    def root_over_a_users_file(self, base):
        needs_root(self, "root saves over another user's file")
        home = folder(os.path.join(base, "home"), owner=(OWNER, OWNER))
        x = file(os.path.join(home, "x.jpg"), owner=(OWNER, OWNER))
        return Save(None, x, x, in_place=False)

    def root_over_a_users_settings(self, base):
        needs_root(self, "root writes another user's settings")
        config = folder(os.path.join(base, "config"), 0o700, owner=(OWNER, OWNER))
        ini = file(os.path.join(config, "Vistrel.ini"), SETTINGS, 0o600, owner=(OWNER, OWNER))
        return Save(None, None, ini, in_place=False, config=config)

    def hard_link(self, base):
        x = file(os.path.join(folder(os.path.join(base, "pictures")), "x.jpg"))
        os.link(x, os.path.join(base, "pictures", "other.jpg"))
        return Save(None, x, x, in_place=True)

    def acl_and_attributes(self, base):
        x = file(os.path.join(folder(os.path.join(base, "pictures")), "x.jpg"), mode=0o640)
        try:
            subprocess.run(["setfacl", "-m", f"u:{OWNER}:rw", x], check=True, capture_output=True)
            os.setxattr(x, "user.note", b"kept")
        except (OSError, subprocess.CalledProcessError) as error:
            self.skipTest(f"the file system here takes no ACL or user attribute ({error})")
        return Save(None, x, x, in_place=False)

    def bind_mounted_file(self, base):
        outside = file(os.path.join(base, "outside.jpg"))
        x = file(os.path.join(folder(os.path.join(base, "pictures")), "x.jpg"), b"")
        self.bind(outside, x)
        return Save(None, x, x, in_place=True)

    def bind_mounted_settings(self, base):
        outside = file(os.path.join(base, "Vistrel.ini"), SETTINGS)
        config = folder(os.path.join(base, "config"), 0o700)
        ini = file(os.path.join(config, "Vistrel.ini"), b"")
        self.bind(outside, ini)
        return Save(None, None, ini, in_place=True, config=config)

    def full_disk_under_a_file_written_in_place(self, base):
        # A folder closed to new files holds a small writable file; the disk
        # has 16 KiB left, less than the picture needs beyond the old file.
        full = os.path.join(base, "full")
        small_disk(self, full, 1024 * 1024, 16 * 1024, "x.jpg", OLD[:4096])
        x = os.path.join(full, "x.jpg")
        os.chown(x, OWNER, OWNER)
        os.chown(full, OWNER, OWNER)
        os.chmod(full, 0o555)
        return Save(User(OWNER), x, x, in_place=True, box="Stream write error.")

    def link_the_kernel_refuses(self, base):
        # Another user's link in a sticky folder, to the saver's own notes.
        needs_root(self, "sets fs.protected_symlinks and makes another user's link")
        try:
            with open("/proc/sys/fs/protected_symlinks", "r+") as setting:
                was = setting.read().strip()
                setting.seek(0)
                setting.write("1")
        except OSError as error:
            self.skipTest(f"fs.protected_symlinks cannot be set here ({error}): the kernel would follow the link")
        self.addCleanup(lambda: open("/proc/sys/fs/protected_symlinks", "w").write(was))
        notes = file(os.path.join(folder(os.path.join(base, "mine"), owner=(MEMBER, MEMBER)), "notes.txt"),
                     b"my notes\n", owner=(MEMBER, MEMBER))
        link = os.path.join(folder(os.path.join(base, "shared"), 0o1777), "shot.jpg")
        os.symlink(notes, link)
        os.lchown(link, OWNER, OWNER)
        return Save(User(MEMBER), link, notes, in_place=True, box=f"Cannot create file {link}.", asks=False)

    CASES = [sticky_folder, team_folder, root_over_a_users_file, root_over_a_users_settings, hard_link,
             acl_and_attributes, bind_mounted_file, bind_mounted_settings,
             full_disk_under_a_file_written_in_place, link_the_kernel_refuses]

    def test_a_save_changes_the_bytes_and_nothing_else(self):
        for number, case in enumerate(self.CASES):
            with self.subTest(case.__name__):
                base = folder(os.path.join(self.desktop.tmp, f"case{number}"))
                save = case(self, base)
                self.check(save)

    def check(self, save):
        before, old = facts(save.file), read(save.file)
        entries = sorted(os.listdir(os.path.dirname(save.file)))
        was_mounted = mounted(save.file)
        app = Vistrel(self.desktop, config_dir=save.config, user=save.user)
        if save.name:
            hole = app.hole()
            if save.asks:
                save_over(self.desktop, app, save.name)
            else:
                app.click_in_window(*FILE_BUTTON)
                self.desktop.answer_save_dialog(save.name)
        if save.box:
            ok_on_the_box(self.desktop, app, save.box)
        elif save.name:
            wait_for(lambda: read(save.file) != old and read(save.file).endswith(b"\xff\xd9"),
                     what="the picture written")
        end_by_sigterm(self, app)

        after = facts(save.file)
        self.assertEqual(sorted(os.listdir(os.path.dirname(save.file))), entries)
        if save.box:
            self.assertEqual(read(save.file), old)
            self.assertEqual(after, before)
            return
        if save.name:
            decoded = read_image(self.desktop, save.file)
            self.assertEqual((len(decoded[0]), len(decoded)), (hole[2] - hole[0], hole[3] - hole[1]))
        else:
            self.assertIn(b"MAXIMIZED=", read(save.file))
            self.assertTrue(read(save.file).startswith(b"; mine\r\n[TIP]\r\n"))
        if not save.in_place:
            del before["inode"], after["inode"]
        self.assertEqual(after, before)
        self.assertEqual(mounted(save.file), was_mounted)


if __name__ == "__main__":
    main()
