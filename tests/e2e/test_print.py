"""Printing from the print button through the real print dialog to a real
CUPS server started by the test: one job with an empty title and one page
showing the capture at the computed rectangle; Cancel prints nothing; no
queue at all gives the printer error.

The queue is a virtual PDF printer: a file: device behind a PPD that lets
the program's PDF pass unchanged, so the page can be rendered with pdftoppm.
"""
import grp
import os
import pwd
import re
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from harness import Desktop, Vistrel, pattern_pixel, read_ppm, wait_for, main
from test_continuous import RunOnADesktop

PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VPDF.PPD"
*Manufacturer: "Vistrel Test"
*Product: "(Virtual PDF)"
*ModelName: "Virtual PDF"
*ShortNickName: "Virtual PDF"
*NickName: "Virtual PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 36 594 738"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
"""

JOBS_TEST = """{
  NAME "jobs"
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR language attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id,job-name,job-state
  STATUS successful-ok
}
"""

# The program prints on Qt's high-resolution printer, 1200 dpi, with the
# queue's paper and printable area as the print dialog hands them over:
# US Letter (10200 x 13200 pixels) printable from (300, 900), 9600 wide.
DPI = 1200
PAPER_PT = (612, 792)
PRINTABLE_CORNER = (300, 900)
PRINTABLE_WIDTH = 9600


def admin_program(name):
    """A CUPS program that Debian keeps in /usr/sbin, which a normal user's
    PATH leaves out."""
    return shutil.which(name) or shutil.which(name, path="/usr/sbin:/sbin") or name


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class CupsServer:
    """A private cupsd on 127.0.0.1 with its own folders; queues print to
    PDF files in its out folder. Root's runs its filters as lp; a normal
    user's runs all as that user, the owner of its folders, as CUPS's own
    tests run it."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vistrel-cups-")
        os.chmod(self.root, 0o755)
        for sub in ("etc/ppd", "spool/tmp", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(self.root, sub))
        os.chmod(os.path.join(self.root, "out"), 0o777)  # root's filters run as lp
        if os.geteuid() == 0:
            user, group, system_group = "lp", "lp", "root"
        else:
            user, group = pwd.getpwuid(os.getuid()).pw_name, grp.getgrgid(os.getgid()).gr_name
            system_group = group
        self.port = free_port()
        self.address = f"127.0.0.1:{self.port}"
        self.env = dict(os.environ, CUPS_SERVER=self.address)
        self.write("etc/cupsd.conf", f"""Listen {self.address}
LogLevel info
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
""")
        self.write("etc/cups-files.conf", f"""ServerRoot {self.root}/etc
RequestRoot {self.root}/spool
TempDir {self.root}/spool/tmp
CacheDir {self.root}/cache
StateDir {self.root}/state
AccessLog {self.root}/log/access_log
ErrorLog {self.root}/log/error_log
PageLog {self.root}/log/page_log
FileDevice Yes
User {user}
Group {group}
SystemGroup {system_group}
""")
        self.write("vpdf.ppd", PPD)
        self.write("jobs.test", JOBS_TEST)
        self.process = subprocess.Popen(
            [admin_program("cupsd"), "-f", "-c", self.path("etc/cupsd.conf"), "-s", self.path("etc/cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: self.lpstat("-r").strip() == "scheduler is running", timeout=20, what="cupsd")

    def path(self, name):
        return os.path.join(self.root, name)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)

    def run(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=30)

    def lpstat(self, *args):
        return self.run(["lpstat", *args]).stdout

    def add_queue(self, name, default=False):
        lpadmin = admin_program("lpadmin")
        result = self.run([lpadmin, "-p", name, "-E", "-v", f"file://{self.out(name)}", "-P", self.path("vpdf.ppd")])
        assert result.returncode == 0, result.stderr
        if default:
            assert self.run([lpadmin, "-d", name]).returncode == 0

    def out(self, queue):
        return self.path(f"out/{queue}.pdf")

    def jobs(self, queue):
        """(job id, job name or None, state) of every job of a queue."""
        out = self.run(["ipptool", "-tv", f"ipp://{self.address}/printers/{queue}", self.path("jobs.test")]).stdout
        jobs = []
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("job-id (integer) = "):
                jobs.append([int(line.split("= ")[1]), None, None])
            elif line.startswith("job-name ") and jobs:
                jobs[-1][1] = line.split("= ", 1)[1] if "= " in line else ""
            elif line.startswith("job-state (enum) = ") and jobs:
                jobs[-1][2] = line.split("= ")[1]
        return [tuple(job) for job in jobs]

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.root, ignore_errors=True)


def pdf_pages_and_size(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=30).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    width, height = map(float, re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M).groups())
    return pages, width, height


def render(path, dpi, x, y, w, h, tmp):
    """Rows of (r, g, b) of a crop of the first page rendered at dpi."""
    stem = os.path.join(tmp, "page")
    subprocess.run(["pdftoppm", "-r", str(dpi), "-x", str(x), "-y", str(y), "-W", str(w), "-H", str(h),
                    "-singlefile", path, stem], check=True, timeout=120)
    return read_ppm(stem + ".ppm")


class PrintedCapture:
    """Where the program puts a capture of the hole on the page, with its
    margins of 1.0 cm; rendered at the printer's resolution, page pixels are
    printer pixels."""

    def __init__(self, pdf, hole, tmp):
        self.pdf, self.tmp = pdf, tmp
        self.capture_w, self.capture_h = hole[2] - hole[0], hole[3] - hole[1]
        left = top = 472  # 1.0 cm at 1200 dpi: 472.44 + 0.5, truncated
        self.width = PRINTABLE_WIDTH - left - left
        self.height = int(self.capture_h * (self.width / self.capture_w) + 0.5)
        self.x0, self.y0 = PRINTABLE_CORNER[0] + left, PRINTABLE_CORNER[1] + top
        self.block_w, self.block_h = self.width / self.capture_w, self.height / self.capture_h

    def region(self, first_col, first_row, cols, rows):
        """Renders a few capture pixels and the paper round them: the colour
        at the centre of each pixel's block by (column, row), and a reader
        of page pixels."""
        rx, ry = int(self.x0 + first_col * self.block_w) - 4, int(self.y0 + first_row * self.block_h) - 4
        crop = render(self.pdf, DPI, rx, ry, int(cols * self.block_w) + 8, int(rows * self.block_h) + 8, self.tmp)

        def at(x, y):
            return crop[y - ry][x - rx]

        centres = {(i, j): at(int(self.x0 + (i + 0.5) * self.block_w), int(self.y0 + (j + 0.5) * self.block_h))
                   for j in range(first_row, first_row + rows) for i in range(first_col, first_col + cols)}
        return centres, at


class PrintDialogs:
    """The print button and dialogs of self.app, the jobs of self.cups."""

    def click_print_button(self):
        self.app.click_in_window(89 + 14, 28 + 28 + 14)

    def dialog(self, name):
        def find():
            out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", name], check=False)
            ids = [int(v) for v in out.split() if int(v) != self.app.window]
            return ids[0] if ids else None
        return wait_for(find, timeout=20, what=f"the window {name}")

    def answer(self, window, *keys):
        self.desktop.xdotool("windowactivate", "--sync", window)
        time.sleep(0.3)
        self.desktop.xdotool("key", "--clearmodifiers", "--delay", 150, *keys)
        wait_for(lambda: window not in self.visible_windows(), what="the dialog closed")

    def visible_windows(self):
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "."], check=False)
        return [int(v) for v in out.split()]

    def completed_jobs(self, queue):
        return [job for job in self.cups.jobs(queue) if job[2] == "completed"]


class PrintTest(PrintDialogs, unittest.TestCase):
    SEED = 5

    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.cups = CupsServer()
        self.addCleanup(self.cups.close)

    def start(self):
        self.desktop.pattern(0, 0, self.desktop.width, self.desktop.height, seed=self.SEED)
        self.app = Vistrel(self.desktop, env={"CUPS_SERVER": self.cups.address})
        left, top, right, bottom = self.app.hole()
        wait_for(lambda: self.desktop.pixel(left + 3, top + 3) == pattern_pixel(left + 3, top + 3, self.SEED),
                 what="the pattern under the hole")

    def test_print_button_prints_the_capture_on_one_page_between_the_margins(self):
        self.cups.add_queue("vpdf", default=True)
        self.start()
        hole = self.app.hole()
        self.click_print_button()
        self.answer(self.dialog("^Print$"), "Return")
        jobs = wait_for(lambda: self.completed_jobs("vpdf"), timeout=30, what="the job completed")
        self.assertEqual(len(jobs), 1)
        self.assertIn(jobs[0][1], (None, ""), "the job has no title")
        pdf = self.cups.out("vpdf")
        pages, paper_w, paper_h = pdf_pages_and_size(pdf)
        self.assertEqual(pages, 1)
        self.assertEqual((paper_w, paper_h), PAPER_PT)

        printed = PrintedCapture(pdf, hole, self.desktop.tmp)
        capture_w, capture_h, width, height = printed.capture_w, printed.capture_h, printed.width, printed.height
        x0, y0 = printed.x0, printed.y0
        white = (255, 255, 255)

        def expect_region(first_col, first_row, cols, rows):
            """Checks the centre of each capture pixel's block of a region;
            returns a page-pixel reader."""
            centres, at = printed.region(first_col, first_row, cols, rows)
            for (i, j), colour in centres.items():
                self.assertEqual(colour, pattern_pixel(hole[0] + i, hole[1] + j, self.SEED), f"capture pixel {i}, {j}")
            return at

        # The image's edges fall exactly on the computed printer pixels.
        at = expect_region(0, 0, 12, 8)
        self.assertEqual(at(x0 - 1, y0 + 10), white)
        self.assertEqual(at(x0 + 10, y0 - 1), white)
        self.assertEqual(at(x0, y0), pattern_pixel(hole[0], hole[1], self.SEED))
        right, bottom = x0 + width, y0 + height
        at = expect_region(capture_w - 12, capture_h - 8, 12, 8)
        self.assertEqual(at(right, bottom - 10), white)
        self.assertEqual(at(right - 10, bottom), white)
        self.assertEqual(at(right - 1, bottom - 1), pattern_pixel(hole[2] - 1, hole[3] - 1, self.SEED))

        # Nothing else on the page: at 72 dpi, all is white outside the image.
        page = render(pdf, 72, 0, 0, int(paper_w), int(paper_h), self.desktop.tmp)
        scale = 72 / DPI
        inside_x = (x0 * scale - 1, (x0 + width) * scale + 1)
        inside_y = (y0 * scale - 1, (y0 + height) * scale + 1)
        for y, row in enumerate(page):
            for x, colour in enumerate(row):
                if not (inside_x[0] <= x <= inside_x[1] and inside_y[0] <= y <= inside_y[1]):
                    self.assertEqual(colour, white, f"page pixel {x}, {y}")
        self.assertTrue(self.app.running())

    def test_the_printer_chosen_in_the_dialog_stays_current_and_cancel_changes_nothing(self):
        self.cups.add_queue("alpha", default=True)
        self.cups.add_queue("beta")
        self.start()

        def print_with(*keys):
            self.click_print_button()
            self.answer(self.dialog("^Print$"), *keys)

        def expect_jobs(alpha, beta):
            wait_for(lambda: (len(self.completed_jobs("alpha")), len(self.completed_jobs("beta"))) == (alpha, beta),
                     timeout=30, what=f"{alpha} job(s) on alpha and {beta} on beta")

        # The dialog opens with the printer list focused; Down picks the next.
        print_with("Down", "Escape")
        print_with("Return")
        expect_jobs(1, 0)
        print_with("Down", "Return")
        expect_jobs(1, 1)
        print_with("Return")
        expect_jobs(1, 2)

    def test_cancel_prints_nothing(self):
        self.cups.add_queue("vpdf", default=True)
        self.start()
        self.click_print_button()
        self.answer(self.dialog("^Print$"), "Escape")
        time.sleep(2)
        self.assertEqual(self.cups.jobs("vpdf"), [])
        self.assertFalse(os.path.exists(self.cups.out("vpdf")))
        self.assertNotIn("error box", self.app.output())

    def test_without_any_queue_the_button_shows_the_printer_error(self):
        self.start()
        self.click_print_button()
        wait_for(lambda: "error box" in self.app.output(), timeout=20, what="the error box")
        self.assertIn("Vistrel3: error box: There is no default printer currently selected.", self.app.output())
        box = self.dialog("^Vistrel3$")
        self.answer(box, "Return")
        self.assertTrue(self.app.running())


class PrintDuringARunTest(PrintDialogs, RunOnADesktop, unittest.TestCase):
    """A run of 200 ms ticks on the pattern of seed 1, printing to a PDF queue."""

    def setUp(self):
        self.cups = CupsServer()
        self.addCleanup(self.cups.close)
        self.cups.add_queue("vpdf", default=True)
        super().setUp()

    def app_env(self):
        return {"CUPS_SERVER": self.cups.address}

    def test_f4_during_a_run_prints_the_screen_as_it_was_at_f4(self):
        hole = self.key_during_a_run("F4", "^Print$")[1]
        self.answer(self.dialog("^Print$"), "Return")
        wait_for(lambda: self.completed_jobs("vpdf"), timeout=30, what="the job completed")
        self.stop()
        printed = PrintedCapture(self.cups.out("vpdf"), hole, self.desktop.tmp)
        cols, rows = printed.capture_w, printed.capture_h
        centres = {}
        for col, row in ((0, 0), (cols - 6, 0), (cols // 2 - 3, rows // 2 - 2), (0, rows - 4), (cols - 6, rows - 4)):
            centres.update(printed.region(col, row, 6, 4)[0])
        mismatched = [cell for cell, colour in centres.items()
                      if colour != pattern_pixel(hole[0] + cell[0], hole[1] + cell[1], 1)]
        self.assertEqual(mismatched, [], "capture pixels that differ from the screen at F4")
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    main()
