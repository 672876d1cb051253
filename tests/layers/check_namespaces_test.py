#!/usr/bin/env python3
"""The batch check on small trees: a clean one passes, each kind of planted clash fails and names
both places, and what batches never meet (other targets, named namespaces, members, locals) passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-namespaces")

# Two units of one library and a test folder, with every kind of file-local name kept apart.
CLEAN = {
    "src/archive/qoUno.cpp": """#include "archive/qoUno.h"
#define LOCALE(x) x  // a macro line is not code
namespace qoUno {
constexpr int kRighe = 3;
struct Campo { int n; };
int Conta(const Campo& c) { return c.n; }
}  // namespace qoUno
// namespace { static int Finta() { return 0; } }  a comment is not code
const char* Nome() { return "namespace { static int Finta(); }"; }
int Pubblica(int n) { return qoUno::Conta({n}) + qoUno::kRighe; }
struct TUno::Dato { int Campo = 0; };
void TUno::Metodo() { static int Campo = 0; Campo++; }
""",
    "src/archive/qoDue.cpp": """#include "archive/qoDue.h"
namespace qoDue {
namespace {
constexpr int kRighe = 4;
struct Campo { double x; };
}  // namespace
}  // namespace qoDue
using Alias = int;
int Altra(int Campo) { int kRighe = Campo; return kRighe; }
template <class T>
T Doppio(T v) { return v + v; }
""",
    "src/archive/qoTre.cpp": """using Alias = int;  // the same alias twice is allowed
const char* Testo = "anche questo";  // not constant: visible everywhere by design
extern const int kCondiviso;
""",
    # Another library: the same names are fine there.
    "src/common/qoAltro.cpp": """namespace {
constexpr int kRighe = 5;
struct Campo { int n; };
}  // namespace
static int Conta() { return 1; }
""",
    "tests/archive/qoUno_test.cpp": """namespace qoUno_test {
const int kDati = 1;
TEST(Uno, Prova) { EXPECT_EQ(kDati, 1); }
}  // namespace qoUno_test
""",
    "tests/archive/qoDue_test.cpp": """namespace {
const int kAltri = 1;
}  // namespace
TEST(Due, Prova) { EXPECT_EQ(kAltri, 1); }
""",
    # The look programs of tests/qt are each a program of their own.
    "tests/qt/MostraUno.cpp": "namespace { void Mostra() {} }\nint main() { return 0; }\n",
    "tests/qt/MostraDue.cpp": "namespace { void Mostra() {} }\nint main() { return 0; }\n",
}

# Each planted clash: the file it goes into (beside CLEAN's), its text, and the line that must be
# printed.
CLASHES = [
    ("src/archive/qoQuattro.cpp", "namespace {\nconstexpr int kRighe = 6;\n}  // namespace\n",
     "src/archive: file-local name kRighe defined in 2 units: src/archive/qoCinque.cpp:2, src/archive/qoQuattro.cpp:2"),
    ("src/archive/qoQuattro.cpp", "static bool Valido(int n) { return n > 0; }\n",
     "src/archive: file-local name Valido defined in 2 units: src/archive/qoCinque.cpp:1, src/archive/qoQuattro.cpp:1"),
    ("src/archive/qoQuattro.cpp", "namespace {\n\nstruct Lettore {\n  int n = 0;\n};\n}  // namespace\n",
     "src/archive: file-local name Lettore defined in 2 units: src/archive/qoCinque.cpp:3, src/archive/qoQuattro.cpp:3"),
    ("src/archive/qoQuattro.cpp", "const std::string kNome = \"a\";\n",
     "src/archive: file-local name kNome defined in 2 units: src/archive/qoCinque.cpp:1, src/archive/qoQuattro.cpp:1"),
    ("src/archive/qoQuattro.cpp", "namespace {\nenum { kPrimo = 1, kSecondo };\n}\n",
     "src/archive: file-local name kSecondo defined in 2 units", 2),  # and kPrimo
    ("src/archive/qoQuattro.cpp", "namespace {\ntemplate <size_t K>\nvoid* Punta(int& r, size_t i) { return &r; }\n}\n",
     "src/archive: file-local name Punta defined in 2 units: src/archive/qoCinque.cpp:3, src/archive/qoQuattro.cpp:3"),
    ("src/archive/qoQuattro.cpp", "namespace {\nauto Somma = [](int a, int b) { return a + b; };\n}\n",
     "src/archive: file-local name Somma defined in 2 units"),
    ("src/archive/qoQuattro.cpp", "struct Cella { int r, c; };\n",
     "src/archive: file-local name Cella defined in 2 units"),
    ("tests/archive/qoTre_test.cpp", "namespace {\nvoid Rispondi(int b) {}\n}  // namespace\n",
     "tests/archive: file-local name Rispondi defined in 2 units: tests/archive/qoCinque.cpp:2, tests/archive/qoTre_test.cpp:2"),
    # An anonymous namespace inside a namespace that many units share.
    ("tests/archive/qoTre_test.cpp", "namespace qortest {\nnamespace {\nvoid Aggiungi() {}\n}\n}  // namespace qortest\n",
     "tests/archive: file-local name qortest::Aggiungi defined in 2 units"),
    ("tests/qt/Uno_test.cpp", "namespace {\nvoid Attendi(int ms = 20) {}\n}\n",
     "tests/qt: file-local name Attendi defined in 2 units: tests/qt/Due_test.cpp:2, tests/qt/Uno_test.cpp:2"),
]


def scrivi(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def esegui(root):
    r = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


class CheckNamespacesTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            scrivi(root, CLEAN)
            codice, uscita = esegui(root)
            self.assertEqual(codice, 0, uscita)
            self.assertEqual(uscita, "")

    def test_each_planted_clash_fails_and_names_both_places(self):
        for rel, testo, atteso, *righe in CLASHES:
            with self.subTest(atteso=atteso), tempfile.TemporaryDirectory() as root:
                scrivi(root, CLEAN)
                # The same text in a second unit of the same target.
                folder = os.path.dirname(rel)
                altro = os.path.join(folder, "Due_test.cpp" if folder == "tests/qt" else "qoCinque.cpp")
                scrivi(root, {rel: testo, altro: testo})
                codice, uscita = esegui(root)
                self.assertEqual(codice, 1, uscita)
                self.assertIn(atteso, uscita)
                self.assertEqual(uscita.count("file-local name"), righe[0] if righe else 1, uscita)

    def test_different_aliases_of_one_name_clash(self):
        with tempfile.TemporaryDirectory() as root:
            scrivi(root, CLEAN)
            scrivi(root, {"src/archive/qoCinque.cpp": "namespace {\nusing R = RecUno;\n}\n",
                          "src/archive/qoSei.cpp": "namespace {\nusing R = RecDue;\n}\n"})
            codice, uscita = esegui(root)
            self.assertEqual(codice, 1, uscita)
            self.assertIn("file-local name R defined in 2 units", uscita)

    def test_using_directive_outside_a_function_fails(self):
        cases = [
            ("namespace qoSei { int Uno(); }\nusing namespace qoSei;\n", 2, True),
            ("namespace {\nusing namespace std::chrono;\n}\n", 2, True),
            ("int Due() {\n  using namespace std;\n  return 0;\n}\n", 0, False),
            ("namespace qoSei {\nusing namespace std;\n}\n", 0, False),
        ]
        for testo, riga, fallisce in cases:
            with self.subTest(testo=testo), tempfile.TemporaryDirectory() as root:
                scrivi(root, CLEAN)
                scrivi(root, {"src/archive/qoSei.cpp": testo})
                codice, uscita = esegui(root)
                self.assertEqual(codice, 1 if fallisce else 0, uscita)
                if fallisce:
                    self.assertIn(f"src/archive/qoSei.cpp:{riga}: using namespace", uscita)

    def test_file_local_name_meeting_a_header_of_another_unit(self):
        # qoSei keeps a helper; qoSette includes a header that declares the same name globally. In
        # one batch the header comes first and qoSei's uses turn ambiguous.
        header = ("#pragma once\n"
                  "struct RecVista { int n; };\n"
                  "extern RecVista Vista;\n"
                  "void Stampa(int copie);\n"
                  "enum TipoVista { vsPagina, vsRiga };\n"
                  "namespace qoVista { int Conta(); }\n"
                  "class TVista { bool Aperta(); };\n")
        cases = [
            # (qoSei's text, the clash it must print or None)
            ("namespace {\nbool Vista() { return true; }\n}\n", "Vista of src/archive/qoSei.cpp:2 meets the global "
             "Vista of src/common/qoVista.h:3"),
            ("static int vsRiga = 2;\n", "vsRiga of src/archive/qoSei.cpp:1 meets the global vsRiga of "
             "src/common/qoVista.h:5"),
            ("namespace {\nstruct RecVista { double x; };\n}\n", "RecVista of src/archive/qoSei.cpp:2"),
            # Overloads of a function, names inside a named namespace and members never meet.
            ("namespace {\nvoid Stampa(const char* testo) {}\n}\n", None),
            ("namespace {\nint Conta() { return 1; }\nbool Aperta() { return false; }\n}\n", None),
        ]
        for testo, atteso in cases:
            for include_se_stesso in (False, True):
                with self.subTest(testo=testo, include_se_stesso=include_se_stesso), \
                        tempfile.TemporaryDirectory() as root:
                    scrivi(root, CLEAN)
                    proprio = '#include "common/qoVista.h"\n' if include_se_stesso else ""
                    scrivi(root, {"src/common/qoVista.h": header,
                                  "src/archive/qoSette.h": '#pragma once\n#include "../common/qoVista.h"\n',
                                  "src/archive/qoSette.cpp": '#include "archive/qoSette.h"\nint Sette() { return 7; }\n',
                                  "src/archive/qoSei.cpp": testo})
                    if proprio:
                        # Its own include shows the clash without batches: not this check's.
                        with open(os.path.join(root, "src/archive/qoSei.cpp"), "a") as f:
                            f.write(proprio)
                    codice, uscita = esegui(root)
                    if atteso is None or include_se_stesso:
                        self.assertEqual(codice, 0, uscita)
                    else:
                        self.assertEqual(codice, 1, uscita)
                        self.assertIn("src/archive: file-local name " + atteso, uscita)
                        self.assertIn("which another unit of the target includes", uscita)

    def test_the_project_itself_passes(self):
        root = os.path.join(os.path.dirname(CHECKER), "..")
        codice, uscita = esegui(root)
        self.assertEqual(codice, 0, uscita)


if __name__ == "__main__":
    unittest.main()
