#!/usr/bin/env python3
"""The house rules of the code's layout, checked on the source tree:
- nothing in the platform layer names the program;
- the program's units include no Qt or X11 header and none of the layer's
  private headers;
- the layer's public headers include no Qt or X11 header;
- files stand in floors: no unit (a source with its header) includes, through
  its files, a unit that includes it back.
"""
import os
import re
import sys
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
ROOT = os.path.abspath(ROOT)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
TOOLKIT = re.compile(r"^(Q[A-Za-z]*|X11/.*)$")
PRIVATE = ("qt/", "backend/", "Handles.h", "ScreenPixels.h", "DiskRoom.h", "EverythingButTheBytes.h")
INCLUDE_DIRS = ["platform", "platform/win32", "src"]


def sources(*folders):
    for folder in folders:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


def includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def resolve(path, included):
    for folder in [os.path.dirname(path)] + INCLUDE_DIRS:
        candidate = os.path.normpath(os.path.join(folder, included))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def unit(path):
    return os.path.splitext(path)[0]


class Layering(unittest.TestCase):
    def test_the_layer_names_no_program(self):
        for path in sources("platform"):
            with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    self.assertNotIn("vistrel", line.lower(), f"{path}:{number}")

    def test_the_program_includes_no_toolkit_and_no_private_header(self):
        for path in sources("src"):
            for _, name in includes(path):
                self.assertFalse(TOOLKIT.match(name), f"{path} includes {name}")
                self.assertFalse(name.startswith(PRIVATE), f"{path} includes {name}")

    def test_public_headers_include_no_toolkit(self):
        for path in sources("platform"):
            if not path.endswith(".h") or os.path.basename(path).startswith(PRIVATE) or "/qt/" in path \
                    or "/backend/" in path:
                continue
            for _, name in includes(path):
                self.assertFalse(TOOLKIT.match(name), f"{path} includes {name}")

    def test_units_stand_in_floors(self):
        uses = {}
        for path in sources("platform", "src"):
            for kind, name in includes(path):
                target = resolve(path, name) if kind == '"' else None
                if target and unit(target) != unit(path):
                    uses.setdefault(unit(path), set()).add(unit(target))
        state = {}

        def visit(node, trail):
            state[node] = "open"
            for nxt in sorted(uses.get(node, ())):
                if state.get(nxt) == "open":
                    self.fail("circle: " + " -> ".join(trail[trail.index(nxt):] + [nxt]))
                if nxt not in state:
                    visit(nxt, trail + [nxt])
            state[node] = "done"

        for node in sorted(uses):
            if node not in state:
                visit(node, [node])


if __name__ == "__main__":
    unittest.main()
