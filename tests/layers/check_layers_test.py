#!/usr/bin/env python3
"""The layer check on small trees: a clean one passes, each kind of upward include fails, an include
cycle between the units of common fails and one elsewhere is a warning."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# A tree that uses every allowed direction once.
CLEAN = {
    "platform/os/QorFile.h": "#include <string>\n",
    "platform/gfx/Canvas.h": '#include "platform/os/QorFile.h"\n',
    "platform/ui/Forms.h": '#include "platform/gfx/Canvas.h"\n#include "platform/os/QorFile.h"\n',
    "platform/xml/Xml.h": '#include "platform/os/QorFile.h"\n#include <libxml/tree.h>\n',
    "platform/qt/QtBackend.cpp": '#include "platform/ui/Forms.h"\n#include "QtInternal.h"\n#include <QWidget>\n'
                                 '#include <qdrawutil.h>\n',
    "platform/qt/QtInternal.h": "#include <QtCore/QString>\n",
    "common/qolibTxt.h": "#include <cstdint>\n",
    "common/qoDomand.cpp": '#include "qolibTxt.h"\n#include "platform/ui/Forms.h"\n#include "platform/xml/Xml.h"\n'
                           '#include "common/qoDomand.h"\n#include "qoDomandForm.h"\n',
    "common/qoDomandForm.h": '#include "common/qolibTxt.h"\n',  # a window's class belongs to its unit
    "common/qolibNum.h": '#include "qolibTxt.h"\n',
    "common/qolibPath.cpp": '#include "qolibNum.h"\n#include "common/qoDomand.h"\n',
    "archive/qoglArch.cpp": '#include "common/qolibTxt.h"\n#include "platform/gfx/Canvas.h"\n',
    "archive/qoArcCar.cpp": '#include "archive/qoglArch.h"\n',
    "masterdata/qoAnag.cpp": '#include "archive/qoglArch.h"\n',
    "documents/qoDoc.cpp": '#include "masterdata/qoAnag.h"\n#include "../masterdata/qoAnag.cpp"\n',
    "exchange/qoFatPa.cpp": '#include "documents/qoDoc.h"\n#include "statistics/qoStat.h"\n',
    "shell/qoinizia.cpp": '#include "exchange/qoFatPa.h"\n#include "documents/qoDoc.h"\n',
    "app/main.cpp": '#include "shell/qoinizia.h"\n#include "platform/qt/QtBackend.h"\n#include <QApplication>\n',
}

# Each planted include, the file it goes into, and a piece of the message that must name it.
UPWARD = [
    ("documents/qoDoc.cpp", '#include "printing/qoStampa.h"', "documents may not include printing"),
    ("masterdata/qoAnag.cpp", '#include "documents/qoDoc.h"', "masterdata may not include documents"),
    ("documents/qoDoc.cpp", '#include "../printing/qoStampa.cpp"', "documents may not include printing"),
    ("archive/qoglArch.cpp", '#include "masterdata/qoAnag.h"', "archive may not include masterdata"),
    ("common/qoDomand.cpp", '#include "archive/qoglArch.h"', "common may not include archive"),
    ("exchange/qoFatPa.cpp", '#include "shell/qoinizia.h"', "exchange may not include shell"),
    ("shell/qoinizia.cpp", '#include "app/main.h"', "shell may not include app"),
    ("platform/os/QorFile.h", '#include "platform/gfx/Canvas.h"', "platform/os may not include platform/gfx"),
    ("platform/gfx/Canvas.h", '#include "platform/ui/Forms.h"', "platform/gfx may not include platform/ui"),
    ("platform/ui/Forms.h", '#include "platform/xml/Xml.h"', "platform/ui may not include platform/xml"),
    ("platform/xml/Xml.h", '#include "platform/gfx/Canvas.h"', "platform/xml may not include platform/gfx"),
    ("platform/ui/Forms.h", '#include "common/qolibTxt.h"', "platform/ui may not include common"),
    ("platform/qt/QtInternal.h", '#include "common/qolibTxt.h"', "platform/qt may not include common"),
    ("shell/qoinizia.cpp", '#include "platform/qt/QtBackend.h"', "shell may not include platform/qt"),
    ("platform/ui/Forms.h", '#include "platform/qt/QtBackend.h"', "platform/ui may not include platform/qt"),
    ("common/qoDomand.cpp", "#include <QWidget>", "Qt header <QWidget>"),
    ("platform/ui/Forms.h", "#  include <QtCore/QString>", "Qt header <QtCore/QString>"),
    ("shell/qoinizia.cpp", "#include <qdrawutil.h>", "Qt header <qdrawutil.h>"),
    ("reports/qoReport.cpp", '#include "common/qolibTxt.h"', "no place in the layers"),
]


# Each planted cycle: the includes added, the exit status, and the line that must name it.
CYCLES = [
    # Two units of common.
    ({"common/qolibTxt.h": '#include "common/qoDomand.h"\n'}, 1,
     "common: include cycle between units qoDomand -> qolibTxt -> qoDomand "
     "(common/qoDomand.cpp:1, common/qolibTxt.h:2)"),
    # Through a window's class: qoDomandForm.h is qoDomand's.
    ({"common/qolibTxt.h": '#include "qoDomandForm.h"\n'}, 1,
     "common: include cycle between units qoDomand -> qolibTxt -> qoDomand"),
    # Four units tied together (qolibNum too) are one line: the shortest way round from the first
    # unit in order, with the include that makes each step.
    ({"common/qolibTxt.h": '#include "common/qolibPath.h"\n'}, 1,
     "common: include cycle between units qoDomand -> qolibTxt -> qolibPath -> qoDomand "
     "(common/qoDomand.cpp:1, common/qolibTxt.h:2, common/qolibPath.cpp:2)"),
    # Inside another folder only a warning, for now.
    ({"archive/qoglArch.cpp": '#include "archive/qoArcCar.h"\n'}, 0,
     "warning: archive: include cycle between units qoArcCar -> qoglArch -> qoArcCar "
     "(archive/qoArcCar.cpp:1, archive/qoglArch.cpp:3)"),
    ({"platform/ui/Forms.h": '#include "platform/ui/Controls.h"\n',
      "platform/ui/Controls.cpp": '#include "Forms.h"\n'}, 0,
     "warning: platform/ui: include cycle between units Controls -> Forms -> Controls"),
]


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as f:
            f.write(text)


def run(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            r = run(root)
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_each_upward_include_fails_and_is_named(self):
        for rel, line, message in UPWARD:
            with self.subTest(file=rel, include=line), tempfile.TemporaryDirectory() as root:
                write_tree(root, CLEAN)
                write_tree(root, {rel: line + "\n"})
                r = run(root)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertIn(rel, r.stdout)
                self.assertIn(message, r.stdout)
                self.assertEqual(len(r.stdout.splitlines()), 1, r.stdout)  # only the planted one

    def test_each_cycle_between_units_is_named(self):
        for files, status, message in CYCLES:
            with self.subTest(cycle=message), tempfile.TemporaryDirectory() as root:
                write_tree(root, CLEAN)
                write_tree(root, files)
                r = run(root)
                self.assertEqual(r.returncode, status, r.stdout + r.stderr)
                self.assertIn(message, r.stdout)
                self.assertEqual(len(r.stdout.splitlines()), 1 if status else 2, r.stdout)  # 0: the all-clear too

    def test_cycle_and_upward_include_are_both_reported(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            write_tree(root, {"common/qolibTxt.h": '#include "common/qoDomand.h"\n',
                              "archive/qoglArch.cpp": '#include "masterdata/qoAnag.h"\n'})
            r = run(root)
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            self.assertIn("archive may not include masterdata", r.stdout)
            self.assertIn("include cycle between units qoDomand -> qolibTxt -> qoDomand", r.stdout)


if __name__ == "__main__":
    unittest.main()
