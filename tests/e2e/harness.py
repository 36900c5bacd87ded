"""End-to-end harness: a real X server (Xvfb), a real window manager
(openbox unless a test names another), the real program, and the tools a
user's eyes and hands stand in for (xdotool, xprobe, xclip).

Each test starts its own display, so tests can run side by side. A test
class meant for several window managers says so with @window_managers(...);
the run then holds one copy of it per window manager. E2E_WINDOW_MANAGER
picks which of them a run takes (default openbox, which also takes the
classes that run without a window manager).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

VISTREL = os.environ.get("VISTREL_BIN", "build/vistrel")
XPROBE = os.environ.get("XPROBE_BIN", "build/tests/e2e/xprobe")
SCREEN_W, SCREEN_H = 1280, 1024
DEFAULT_WINDOW_MANAGER = "openbox"

# How each window manager is started, each in the desktop's own folder so
# that no user settings reach it.
WINDOW_MANAGERS = {
    "openbox": lambda home: ["openbox", "--sm-disable"],
    "icewm": lambda home: ["icewm"],
    "metacity": lambda home: ["metacity", "--sm-disable", "--compositor=none"],
    "fluxbox": lambda home: ["fluxbox"],
}


def pattern_pixel(x, y, seed):
    """The colour xprobe's pattern window shows at (x, y) of itself."""
    return ((x * 7 + seed * 31) & 255, (y * 5 + seed * 17) & 255, (((x ^ y) * 3) + seed * 11) & 255)


def wait_for(condition, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.time() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


class Desktop:
    """An X display with (by default) openbox running on it."""

    def __init__(self, window_manager=DEFAULT_WINDOW_MANAGER, width=SCREEN_W, height=SCREEN_H, depth=24,
                 icewm_preferences=""):
        """window_manager: a name of WINDOW_MANAGERS, or None for none.
        icewm_preferences: lines of icewm's preferences file, as a user
        writes them in ~/.icewm/preferences."""
        assert window_manager is None or window_manager in WINDOW_MANAGERS, window_manager
        self.window_manager = window_manager
        self.icewm_preferences = icewm_preferences
        self.width, self.height, self.depth = width, height, depth
        self.processes = []
        self.cleanups = []
        self.tmp = tempfile.mkdtemp(prefix="vistrel-e2e-")

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.processes.append(xvfb)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        if self.window_manager:
            self.start_window_manager()
        return self

    def start_window_manager(self):
        # Beside the desktop's folder, not in it: the tests list that folder.
        home = tempfile.mkdtemp(prefix="vistrel-wm-")
        self.cleanups.append(lambda: shutil.rmtree(home, ignore_errors=True))
        if self.icewm_preferences:
            with open(os.path.join(home, "preferences"), "w") as f:
                f.write(self.icewm_preferences)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=home, ICEWM_PRIVCFG=home, GSETTINGS_BACKEND="memory")
        self.spawn(WINDOW_MANAGERS[self.window_manager](home), env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), what=self.window_manager)

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)
        for cleanup in self.cleanups:
            cleanup()

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, check=True, **kwargs):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=60, **kwargs)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv} failed: {result.stderr}")
        return result.stdout

    def xdotool(self, *args):
        return self.run(["xdotool", *map(str, args)])

    def probe(self, *args):
        return self.run([XPROBE, *map(str, args)])

    def pixel(self, x, y):
        return tuple(int(v) for v in self.probe("pixel", x, y).split())

    def grab(self, x, y, w, h):
        """Root pixels of a rectangle as rows of (r, g, b)."""
        path = os.path.join(self.tmp, "grab.ppm")
        self.probe("grab", x, y, w, h, path)
        return read_ppm(path)

    def geometry(self, window):
        return tuple(int(v) for v in self.probe("geometry", window).split())

    def shape(self, window):
        return [tuple(int(v) for v in line.split()) for line in self.probe("shape", window).splitlines()]

    def work_area(self):
        """The part of the screen a maximised window takes: (x, y, w, h)."""
        out = self.run(["xprop", "-root", "_NET_WORKAREA"], check=False)
        if "=" not in out:
            return (0, 0, self.width, self.height)
        return tuple(int(v) for v in out.split("=")[1].split(",")[:4])

    def stacked_above(self, window, other):
        """Whether the window manager stacks a client window above another."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        order = [int(v, 16) for v in out.split("#")[1].split(",")]
        return order.index(window) > order.index(other)

    def wm_state(self, window):
        return self.probe("state", window).split()

    def pattern(self, x, y, w, h, seed=1, managed=False):
        """A window showing the test pattern, lowest in the stack; its
        process prints every click it receives. Managed, it is an ordinary
        window of another program, placed and stacked by the window manager."""
        process = self.spawn([XPROBE, "window" if managed else "pattern", *map(str, (x, y, w, h, seed))],
                             stdout=subprocess.PIPE, text=True)
        first = process.stdout.readline()
        assert first.startswith("window"), first
        process.window = int(first.split()[1])
        time.sleep(0.2)
        return process

    def visible(self, title):
        """The ids of the mapped windows whose name is exactly title."""
        return self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], check=False).split()

    def answer_save_dialog(self, name, bitmap_type=False):
        """Types a name into the save dialog once it shows and presses Return.
        For the Bitmap type the type list (next after the name field) goes one
        down first: typing opens the name field's completion list, late under
        load, and a list that opens after the Tab would take the Down. That
        list can take the Return too, so Return goes again while the dialog
        stays open."""
        self.type_in_save_dialog(name, bitmap_type)
        for _ in range(3):
            self.xdotool("key", "Return")
            try:
                wait_for(lambda: not self.visible("Save As"), timeout=4, what="the save dialog closed")
                return
            except AssertionError:
                pass
        raise AssertionError("the save dialog stays open")

    def type_in_save_dialog(self, name, bitmap_type=False):
        """Types a name into the save dialog once it shows, the Bitmap type
        chosen first where asked."""
        wait_for(lambda: self.visible("Save As"), what="the save dialog")
        time.sleep(0.3)
        if bitmap_type:
            self.xdotool("key", "Tab", "Down", "shift+Tab")
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", 2, name)

    def answer_replace_question(self, key):
        """Waits for the question that stands over the save dialog (both are
        titled "Save As") and answers it with key ("alt+y", "alt+n"); Return
        goes again should the name field's completion list have taken it."""
        for _ in range(3):
            try:
                wait_for(lambda: len(self.visible("Save As")) == 2, timeout=4, what="the replace question")
                break
            except AssertionError:
                self.xdotool("key", "Return")
        time.sleep(0.3)
        self.xdotool("key", key)
        wait_for(lambda: len(self.visible("Save As")) < 2, what="the question answered")

    def click(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("click", button)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    w, h = map(int, parts[1].split())
    pixels = parts[3]
    return [[tuple(pixels[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def needs_root(test, why):
    """Skips the test, or the subTest it runs in, for a user other than
    root: why names what only root can make."""
    if os.geteuid() != 0:
        test.skipTest("needs root: " + why)


def unwritable_folder(test, folder, files=None):
    """A folder at folder holding files ({name: bytes}) in which this process
    can change nothing: a read-only tmpfs for root, whom permission bits do
    not stop; for any other user the folder and its files without write
    permission (a writable file in a closed folder is written in place)."""
    os.makedirs(folder)
    root = os.geteuid() == 0
    if root:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder], check=True)
        test.addCleanup(subprocess.run, ["umount", "-l", folder], capture_output=True)
    for name, data in (files or {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        if not root:
            os.chmod(os.path.join(folder, name), 0o444)
    if root:
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
    else:
        os.chmod(folder, 0o555)
        test.addCleanup(os.chmod, folder, 0o755)
    return folder


class User:
    """A user other than root, known by numbers alone: root passes
    permission bits, so what rights decide runs as such a user."""

    def __init__(self, uid, gid=None, groups=()):
        self.uid, self.gid, self.groups = uid, uid if gid is None else gid, tuple(groups)

    def command(self, argv):
        """argv run as this user, through setpriv."""
        groups = "--groups=" + ",".join(map(str, self.groups)) if self.groups else "--clear-groups"
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", groups, *argv]

    def folder(self, path, mode=0o700):
        """A new folder of this user's at path."""
        os.makedirs(path, mode)
        os.chown(path, self.uid, self.gid)
        os.chmod(path, mode)
        return path

    def session(self, desktop):
        """The program as this user sees it (a copy where the user can run
        it, the build folder being root's) and a home and runtime folder of
        the user's own."""
        os.chmod(desktop.tmp, 0o755)
        program = os.path.join(desktop.tmp, "bin", "vistrel")
        if not os.path.exists(program):
            os.makedirs(os.path.dirname(program), 0o755)
            shutil.copy(VISTREL, program)
        home = os.path.join(desktop.tmp, f"home-{self.uid}")
        if not os.path.exists(home):
            self.folder(home)
            self.folder(os.path.join(home, "runtime"))
        return self.command([program]), {"HOME": home, "XDG_RUNTIME_DIR": os.path.join(home, "runtime")}


class Vistrel:
    """The program under test, with its own settings folder."""

    def __init__(self, desktop, config_dir=None, env=None, output=None, user=None):
        """env: variables set over the desktop's, a None value unsetting one.
        output: where standard output and error go instead of the log.
        user: a User to run the program as, instead of root."""
        self.desktop = desktop
        self.config = config_dir or tempfile.mkdtemp(prefix="cfg-", dir=desktop.tmp)
        self.log = os.path.join(desktop.tmp, "vistrel.log")
        environment = dict(desktop.env, XDG_CONFIG_HOME=self.config, LANG="C.UTF-8")
        argv = [VISTREL]
        if user:
            argv, session = user.session(desktop)
            environment.update(session)
            if not config_dir:
                os.chown(self.config, user.uid, user.gid)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.process = desktop.spawn(argv, env=environment,
                                     stdout=output if output is not None else open(self.log, "w"),
                                     stderr=subprocess.STDOUT)
        self.window = wait_for(self.find_main_window, timeout=30, what="the capture window")
        wait_for(lambda: self.geometry()[2] > 1, what="the window mapped")
        time.sleep(0.5)

    @property
    def ini_path(self):
        return os.path.join(self.config, "Vistrel.ini")

    def find_main_window(self):
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^Vistrel3$"], check=False)
        ids = [int(v) for v in out.split()]
        for window in ids:
            x, y, w, h = self.desktop.geometry(window)
            if w >= 37 and h >= 117:
                return window
        return None

    def geometry(self):
        return self.desktop.geometry(self.window)

    def hole(self):
        """The hole in screen coordinates: (left, top, right, bottom)."""
        x, y, w, h = self.geometry()
        return (x + 18, y + 95, x + w - 17, y + h - 20)

    def click_in_window(self, x, y, button=1):
        gx, gy, _, _ = self.geometry()
        self.desktop.click(gx + x, gy + y, button)

    def output(self):
        with open(self.log) as f:
            return f.read()

    def wait_exit(self, timeout=10):
        return self.process.wait(timeout=timeout)

    def running(self):
        return self.process.poll() is None


def start_with_settings(desktop, ini, folder="cfg"):
    """The program started with a settings file that holds ini (bytes), in
    a settings folder of the desktop's named folder."""
    config = os.path.join(desktop.tmp, folder)
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Vistrel.ini"), "wb") as f:
        f.write(ini)
    return Vistrel(desktop, config_dir=config)


def window_managers(*names):
    """Runs a test class under each named window manager: one copy of the
    class per name, each with its window_manager attribute set to it."""
    def copies(cls):
        module = sys.modules[cls.__module__]
        for name in names:
            copy = type(f"{cls.__name__}_{name}", (cls,), {"window_manager": name, "__module__": cls.__module__})
            setattr(module, copy.__name__, copy)
        cls.has_copies = True
        return cls
    return copies


def main():
    """Runs the module's tests for the window manager E2E_WINDOW_MANAGER
    names (default openbox, which also runs the tests without one). Named
    tests on the command line run as unittest runs them."""
    if len(sys.argv) > 1:
        unittest.main(verbosity=2)
    import __main__
    wanted = os.environ.get("E2E_WINDOW_MANAGER", DEFAULT_WINDOW_MANAGER)

    def selected(cls):
        if not (isinstance(cls, type) and issubclass(cls, unittest.TestCase)) or vars(cls).get("has_copies"):
            return False
        manager = getattr(cls, "window_manager", DEFAULT_WINDOW_MANAGER)
        return manager == wanted or (manager is None and wanted == DEFAULT_WINDOW_MANAGER)

    loader = unittest.TestLoader()
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(cls) for cls in vars(__main__).values() if selected(cls))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    raise SystemExit(0 if result.wasSuccessful() else 1)
