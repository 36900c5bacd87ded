"""The program starts lean: every window draws in software, so no OpenGL
renderer is loaded at start, the process stays small and has few threads;
a GL integration the user asks for is still honoured."""
import time
import unittest

from harness import Desktop, Vistrel, main

# What a start with nothing of OpenGL comes to (the renderer alone adds about
# 50 MB and 17 threads).
MOST_RESIDENT_MB = 70
MOST_THREADS = 6
RENDERER = ("libLLVM", "_dri.so", "libGLX_mesa")


def renderer_mapped(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return any(name in line for line in maps for name in RENDERER)


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            values[key] = value.split()
    return int(values["VmRSS"][0]) / 1024, int(values["Threads"][0])


class StartupTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)

    def test_nothing_of_opengl_loads_and_the_start_is_small(self):
        app = Vistrel(self.desktop)
        time.sleep(1.5)
        pid = app.process.pid
        self.assertFalse(renderer_mapped(pid), "an OpenGL renderer is mapped")
        resident, threads = status(pid)
        self.assertLessEqual(resident, MOST_RESIDENT_MB)
        self.assertLessEqual(threads, MOST_THREADS)
        self.assertNotIn("OpenGL", app.output())

    def test_a_gl_integration_the_user_set_is_kept(self):
        app = Vistrel(self.desktop, env={"QT_XCB_GL_INTEGRATION": "xcb_glx"})
        time.sleep(1.5)
        self.assertTrue(renderer_mapped(app.process.pid))


if __name__ == "__main__":
    main()
