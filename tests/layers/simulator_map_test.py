#!/usr/bin/env python3
"""The simulator's map on a small tree compiled as build/coverage compiles: the functions of src/
that call a write routine directly are found from gcc's call graph (a lambda and a function of an
anonymous namespace among them), the file layer's own callers in platform/ are not, a log writer is
left out by name, and a function is reached only when the run entered it."""
import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "simulator-map")

FILES = {
    "src/platform/os/QorFile.h": """#pragma once
class TQorFile {
 public:
  bool Write(const void* buf, long count = 1);
};
""",
    "src/platform/os/QorFile.cpp": """#include "platform/os/QorFile.h"
bool TQorFile::Write(const void*, long) { return true; }
bool CopiaInterna(TQorFile& f) { return f.Write("x"); }
""",
    "src/archive/qoScrive.cpp": """#include "platform/os/QorFile.h"
namespace { bool Riga(TQorFile& f) { return f.Write("r"); } }
bool SalvaScheda(TQorFile& f) { return Riga(f); }
bool SalvaSaldi(TQorFile& f) { auto scrivi = [&f] { return f.Write("s"); }; return scrivi(); }
bool MaiChiamata(TQorFile& f) { return f.Write("m"); }
bool LeggeSoltanto(int x) { return x > 0; }
""",
    "src/common/qoGlobLog.cpp": """#include "platform/os/QorFile.h"
bool ScriviLogFile(TQorFile& f) { return f.Write("l"); }
""",
    "src/app/main.cpp": """#include "platform/os/QorFile.h"
bool SalvaScheda(TQorFile& f);
bool SalvaSaldi(TQorFile& f);
bool ScriviLogFile(TQorFile& f);
int main() { TQorFile f; return SalvaScheda(f) && SalvaSaldi(f) && ScriviLogFile(f) ? 0 : 1; }
""",
}


def load_script():
    loader = importlib.machinery.SourceFileLoader("simulator_map", SCRIPT)
    descrittore = importlib.util.spec_from_loader("simulator_map", loader)
    module = importlib.util.module_from_spec(descrittore)
    loader.exec_module(module)
    return module


class SimulatorMapTest(unittest.TestCase):
    def setUp(self):
        if not shutil.which("g++") or not shutil.which("gcov"):
            self.skipTest("gcc and gcov are needed")
        self.root = tempfile.mkdtemp()
        for name, text in FILES.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        self.build = os.path.join(self.root, "build")
        objects = []
        for name in FILES:
            if not name.endswith(".cpp"):
                continue
            obj = os.path.join(self.build, name + ".o")
            os.makedirs(os.path.dirname(obj), exist_ok=True)
            subprocess.run(["g++", "-O1", "-fno-inline", "--coverage", "-fcallgraph-info", "-I",
                            os.path.join(self.root, "src"), "-c", os.path.join(self.root, name), "-o", obj],
                           check=True, cwd=self.build)
            objects.append(obj)
        program = os.path.join(self.build, "prova")
        subprocess.run(["g++", "--coverage", "-o", program] + objects, check=True, cwd=self.build)
        subprocess.run([program], check=True, cwd=self.build)
        self.map = load_script()
        self.map.ROOT = self.root

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_callers_found_and_reached(self):
        callers = self.map.call_graph(self.build)
        counts = self.map.entry_counts(self.build)
        found = {(unit, e["name"]): counts.get(key, 0) > 0 for key, e in callers.items() for unit in [key[1]]}
        self.assertEqual(found, {
            ("src/archive/qoScrive.cpp", "{anonymous}::Riga"): True,
            ("src/archive/qoScrive.cpp", "SalvaSaldi::<lambda>"): True,
            ("src/archive/qoScrive.cpp", "MaiChiamata"): False,
            ("src/common/qoGlobLog.cpp", "ScriviLogFile"): True,
        })
        # The log writer is among the callers, and left out of the map by name.
        self.assertTrue(any(r.search("ScriviLogFile") for r, _ in self.map.LEFT_OUT))
        self.assertFalse(any(r.search("MaiChiamata") for r, _ in self.map.LEFT_OUT))


if __name__ == "__main__":
    unittest.main()
