#!/usr/bin/env python3
"""The documentation path check on small trees: names that exist pass, each kind of stale name
fails and is reported with its page and line, and patterns are not taken for names."""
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


def run(readme, docs=None):
    with tempfile.TemporaryDirectory() as root:
        for path, text in TREE.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        with open(os.path.join(root, "README.md"), "w") as f:
            f.write(readme)
        if docs is not None:
            os.makedirs(os.path.join(root, "docs"))
            with open(os.path.join(root, "docs", "pagina.md"), "w") as f:
                f.write(docs)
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


if __name__ == "__main__":
    unittest.main()
