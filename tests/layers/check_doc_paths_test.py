#!/usr/bin/env python3
"""The documentation path check on small trees: names that exist pass, each kind of stale name
fails and is reported with its page and line, patterns are not taken for names, and a unit of src/
that the source layout page does not name fails."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-doc-paths")

TREE = {
    "src/archive/qoUno.cpp": "a\nb\nc\n",
    "src/archive/qoUno.h": "x\n",
    "tests/support/Aiuto.cpp": "y\n",
}


# The source layout page of the small tree: it names its one unit.
LAYOUT = "    src/archive/  the one archive unit (qoUno)\n"


def run(readme, docs=None, layout=LAYOUT, tree=TREE):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        with open(os.path.join(root, "README.md"), "w") as f:
            f.write(readme)
        os.makedirs(os.path.join(root, "docs"))
        if docs is not None:
            with open(os.path.join(root, "docs", "pagina.md"), "w") as f:
                f.write(docs)
        if layout is not None:
            with open(os.path.join(root, "docs", "source-layout.md"), "w") as f:
                f.write(layout)
        p = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return p.returncode, p.stdout


class DocPaths(unittest.TestCase):
    def test_names_that_exist_pass(self):
        code, out = run("See src/archive/qoUno.cpp:3, src/archive/qoUno.h, qoUno.cpp:1-2,\n"
                        "tests/support/Aiuto and the pattern tests/<folder>/ or src/.../x.\n",
                        "Also docs/pagina.md.\n")
        self.assertEqual((code, out), (0, ""))

    def test_stale_names_fail_with_page_and_line(self):
        cases = [
            ("src/archive/qoDue.cpp is gone\n", "README.md:1: src/archive/qoDue.cpp does not exist"),
            ("\nsrc/archive/qoUno.cpp:9\n", "README.md:2: src/archive/qoUno.cpp has no line 9"),
            ("qoUno.cpp:2-8\n", "README.md:1: qoUno.cpp has no line 8"),
            ("qoTre.cpp:1\n", "README.md:1: qoTre.cpp names no files"),
        ]
        for readme, expected in cases:
            with self.subTest(readme=readme):
                code, out = run(readme)
                self.assertEqual(code, 1)
                self.assertIn(expected, out)

    def test_docs_pages_are_checked(self):
        code, out = run("ok\n", "x\nsee tests/support/Manca.cpp\n")
        self.assertEqual(code, 1)
        self.assertIn("docs/pagina.md:2: tests/support/Manca.cpp does not exist", out)

    def test_units_the_layout_page_does_not_name_fail(self):
        planted = dict(TREE)
        planted["src/common/qoNuovo.cpp"] = "z\n"
        planted["src/common/qoNuovo.h"] = "z\n"
        cases = [
            # (layout page, units reported as not named)
            (LAYOUT, ["src/common/qoNuovo.cpp"]),
            # A longer name that holds the unit's is not the unit's name.
            (LAYOUT + "    src/common/   the new checks (qoNuovoBis)\n", ["src/common/qoNuovo.cpp"]),
            (None, ["src/archive/qoUno.cpp", "src/common/qoNuovo.cpp"]),
        ]
        for layout, expected in cases:
            with self.subTest(layout=layout):
                code, out = run("ok\n", layout=layout, tree=planted)
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines(),
                                 ["docs/source-layout.md: %s is not named" % u for u in expected])
        for named in ("(qoNuovo)", "src/common/qoNuovo.cpp", "qoNuovo.h"):
            with self.subTest(named=named):
                code, out = run("ok\n", layout=LAYOUT + "    src/common/   new: " + named + "\n",
                                tree=planted)
                self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
