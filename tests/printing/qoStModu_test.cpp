/*
 * Exercises the print modules, from their text file up to the window that edits and prints them. A
 * module lives in the global ParametriModulo; SalvaModulo writes it to a .mdl file in the archive
 * folder and CaricaModulo fills it again, so tests call IniziaModulo or overwrite it in between to
 * prove that the values came from disk. Placeholders in its rows are resolved against a small
 * client archive into a grid, which is then drawn on a bitmap or printed to a PDF. Window tests
 * put the module's name in UltStampe.TestiStModu[20] before Prepara, and script the print dialog
 * before the click that opens it.
 */
#include "printing/qoStModu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "printing/qoStModuForm.h"
#include "printing/qoStModuWin.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoStModu_test {

// Deleter for the raw pointer that Carica hands back: the test owns the archive, so it has to
// outlive any window or element pointer that was taken from it.
struct Libera {
  void operator()(RecArchivio* a) const { delete a; }
};
using Archivio = std::unique_ptr<RecArchivio, Libera>;

// Points the archive folder at the test's own directory, so modules saved by name land in dati as
// name + ".mdl", and supplies the two kinds of input the tests share: a client archive and a
// filled module.
class ModuloTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    // The base runs first because dati is inherited from it, and the next line copies its value
    // into Cartelle.
    ArchiviTest::SetUp();
    Cartelle.CartellaArchivi = dati;
  }
  // Clients: code, name (text), balance (number).
  Archivio Clienti(const std::vector<std::vector<std::string>>& righe) {
    // Writes the rows to a real archive and loads them back, so the tests work on elements as the
    // archive code builds them. The order of the fields matters later: the field list of the
    // window counts from 0, which makes "Nome" number 1.
    qortest::ArchivioProva a("Clienti", AClienti7,
                             {{"Codice", 10, 1}, {"Nome", 30, 3}, {"Saldo", 12, 0, true, 12}});
    for (const auto& r : righe) a.Elemento(r);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. A failed write is therefore reported, but the load below still
    // runs.
    EXPECT_TRUE(a.Scrivi());
    Archivio p(a.Carica());
    ImpostaValidoSel(p->PE, true);
    // The first client becomes the current one; the window tests expect its values when the window
    // opens.
    p->PElemtr = p->PE;
    return p;
  }
  // A module with a recognisable value in every row and placement.
  static RecParametriModulo Pieno() {
    // Values vary with the row and the placement, so a row or placement read from the wrong place
    // shows up when two modules are compared. Rows count from 1; Righe[0] keeps its default.
    RecParametriModulo m;
    m.AltezzaPagina = 100;
    m.LarghezzaPagina = 150;
    m.SpazioIniziale = 3;
    m.SpazioSinistra = 4;
    for (int r = 1; r <= kRigheModulo; ++r) {
      RigaModulo& riga = m.Righe[static_cast<size_t>(r)];
      riga.Costante = "C" + std::to_string(r);
      riga.Valore = "V" + std::to_string(r);
      for (int k = 0; k < 3; ++k) {
        RecParModu& p = riga.P[static_cast<size_t>(k)];
        p.Cart1 = "Arial";
        p.Lung1 = r + k;
        p.Styl12 = (r + k) % 5;
        p.Tipo1 = (r % 3) + 10 * (k % 3);
        p.Size1 = 8 + k;
        p.Colr1 = r * 100 + k;
        // Quarters and halves are exact in binary, so coordinates such as 1.25 can be compared
        // with == after a trip through text.
        p.x1 = r + 0.25;
        p.y1 = 0.5 * r + k;
      }
    }
    m.TrattamentoDecimali = 2;
    m.NomeImmagine = "sfondo.bmp";
    m.ImmagineOk = true;
    m.DaX = 1, m.AX = 140, m.DaY = 2, m.AY = 90;
    m.NonStampareImmagine = true;
    m.TogliVirgola = true;
    m.LunghezzaRiga = 80;
    return m;
  }
};

// Pins the position of lines in the file. A row takes 23 lines: its constant, its value and three
// placements of 7 lines. After the title and 4 page measures, rows 1 to 90 fill 5 + 90 * 23 = 2075
// lines, so the decimals treatment has index 2075. Six picture lines follow, then rows 91 to 250
// from index 2082 to 5761, and three closing lines, 5765 in all.
TEST_F(ModuloTest, TheFileHoldsEveryRowAndReadsBackEqual) {
  ParametriModulo = Pieno();
  ASSERT_TRUE(SalvaModulo("Bollettino"));
  const std::vector<std::string> righe = qortest::ReadLines(dati + "Bollettino.mdl");
  // ASSERT, because the fixed indexes below would run past the end of a shorter file.
  ASSERT_EQ(righe.size(), 5765u);
  EXPECT_EQ(righe[0], "File modulo per Qor win");
  EXPECT_EQ(righe[1], "100");
  EXPECT_EQ(righe[5], "C1");
  EXPECT_EQ(righe[2075], "2");           // decimals treatment
  EXPECT_EQ(righe[2076], "sfondo.bmp");
  EXPECT_EQ(righe[2082], "C91");         // rows 91 to 250 after the picture block
  // 5762 is the first index after the last row; going back 23 lines from there gives 5739, the
  // constant of row 250.
  EXPECT_EQ(righe[5761 - 22], "C250");
  EXPECT_EQ(righe[5764], "80");
  const RecParametriModulo scritto = ParametriModulo;
  // Clears the module in memory, so equality with the copy can come only from what the load reads.
  IniziaModulo();
  ASSERT_TRUE(CaricaModulo("Bollettino"));
  EXPECT_TRUE(ParametriModulo == scritto);
  EXPECT_TRUE(qortest::Domande().empty());
}

// Style and type share one line, as type * 100 + style, which is why a placement has 8 fields but
// 7 lines. The test edits lines of a good file to check that split and the exponent form of a
// real, then feeds CaricaModulo a missing file, a wrong title and a bad number.
TEST_F(ModuloTest, CombinedStyleLinesAndBadFiles) {
  ParametriModulo = Pieno();
  ASSERT_TRUE(SalvaModulo("M"));
  std::vector<std::string> righe = qortest::ReadLines(dati + "M.mdl");
  // 5 lines of heading, 2 for the row's constant and value, then the third line of the placement.
  // 203 splits into type 2 and style 3.
  righe[5 + 2 + 2] = "203";   // row 1, placement 1
  // The extra 7 skips the first placement. 112 gives style 12 and type 1, so the style takes the
  // last two digits and must stay below 100.
  righe[5 + 2 + 7 + 2] = "112";  // row 1, placement 2
  qortest::WriteFileBytes(dati + "M.mdl", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaModulo("M"));
  EXPECT_EQ(ParametriModulo.Righe[1].P[0].Styl12, 3);
  EXPECT_EQ(ParametriModulo.Righe[1].P[0].Tipo1, 2);
  EXPECT_EQ(ParametriModulo.Righe[1].P[1].Styl12, 12);
  EXPECT_EQ(ParametriModulo.Righe[1].P[1].Tipo1, 1);
  // A real read with an exponent too.
  righe[5 + 2 + 5] = " 1.50000000000000E+0001";  // the runtime's own form
  qortest::WriteFileBytes(dati + "M.mdl", qortest::JoinLines(righe));
  ASSERT_TRUE(CaricaModulo("M"));
  // 1.5 times ten to the first is 15; the leading blank must not upset the conversion.
  EXPECT_DOUBLE_EQ(ParametriModulo.Righe[1].P[0].x1, 15);

  struct Caso {
    const char* nome;
    std::string contenuto;  // empty: no file
    bool letto;
    std::vector<std::string> messaggi;
  } casi[] = {
      {"Manca", "", false, {}},
      {"Altro", "File parametri per Qor\r\n100\r\n", false, {"Errore: File parametri errato"}},
      {"Numeri", "File modulo per Qor win\r\nabc\r\n200\r\n", true, {"Errore: Dati numerici errati in: Numeri"}},
  };
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    // Starts from a full module, so a refused load that left old values in place would fail the
    // comparison with the empty one.
    ParametriModulo = Pieno();
    if (!c.contenuto.empty()) qortest::WriteFileBytes(dati + c.nome + ".mdl", c.contenuto);
    EXPECT_EQ(CaricaModulo(c.nome), c.letto) << c.nome;
    // The whole list is compared: a missing file gives no message, and a file with one bad number
    // and thousands of absent lines gives just one.
    EXPECT_EQ(qortest::Domande(), c.messaggi) << c.nome;
    if (c.letto) {
      // The bad number reads 0; the lines the file lacks read blank.
      EXPECT_EQ(ParametriModulo.AltezzaPagina, 0);
      EXPECT_EQ(ParametriModulo.LarghezzaPagina, 200);
      EXPECT_EQ(ParametriModulo.Righe[1].Costante, "");
    } else {
      EXPECT_TRUE(ParametriModulo == RecParametriModulo{}) << c.nome;  // the empty module
    }
  }
}

// A save must replace the file as a whole. The test makes it fail in three ways, by a size limit,
// by a kill at successive calls and by a missing folder, and looks at what is left on disk or at
// the message.
TEST_F(ModuloTest, AFailedSaveLeavesTheOldFileAndNamesIt) {
  ParametriModulo = Pieno();
  ASSERT_TRUE(SalvaModulo("F24"));
  const std::string vecchio = qortest::ReadFileBytes(dati + "F24.mdl");
  ParametriModulo.Righe[7].Valore = std::string(400, 'n');
  // Changes every row, so that a file made partly of old text and partly of new equals neither of
  // the two strings compared below.
  for (int r = 1; r <= kRigheModulo; ++r) ParametriModulo.Righe[static_cast<size_t>(r)].Costante += "-nuovo";
  // A full disk.
  EXPECT_EQ(qortest::EsitoInFiglio([] {
              qortest::LimitaDimensioneFile(20000);
              return SalvaModulo("F24") ? 0 : 7;
            }),
            7);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "F24.mdl"), vecchio);
  // Killed at every write: the old module or the new one, whole.
  const std::string nuovo = TestoModulo(ParametriModulo);
  // Moves the kill one call further at each turn. The file carries over between turns: once a
  // killed run has got as far as replacing it, later turns start from the new text.
  for (int n = 1; n < 40; ++n) {
    const bool ucciso = qortest::UccidiAllaChiamata([] { return SalvaModulo("F24") ? 0 : 7; }, n);
    const std::string c = qortest::ReadFileBytes(dati + "F24.mdl");
    EXPECT_TRUE(c == vecchio || c == nuovo) << n;
    // A run that was not killed has gone past the last call that could be cut, so higher values of
    // n would add nothing.
    if (!ucciso) break;
  }
  // A folder that cannot take it: the error names the file.
  Cartelle.CartellaArchivi = dati + "manca/";
  EXPECT_FALSE(SalvaModulo("F24"));
  // Only the last message is compared, since this test does not reset the list after its earlier
  // saves.
  EXPECT_EQ(qortest::Domande().back(), "Errore: Impossibile salvare il modulo nel file " + dati + "manca/F24.mdl");
}

// Text put in for a placeholder is not scanned again, which is why the first client's name itself
// contains "[Nome]". Names match without regard to case, while unknown names and an unclosed
// bracket stay as written. In "[[Codice]]" the inner pair is replaced and the outer brackets
// remain.
TEST_F(ModuloTest, PlaceholdersAreReplacedInOnePass) {
  auto a = Clienti({{"C1", "Rossi [Nome]", "1.234,5"}, {"C2", "Bianchi", ""}});
  const ELEM* e = a->PE;
  struct Caso {
    std::string testo, atteso;
  } casi[] = {
      {"Sig. [Nome]", "Sig. Rossi [Nome]"},  // its own placeholder in the value: kept as text
      {"[nome]/[NOME]/[NoMe]", "Rossi [Nome]/Rossi [Nome]/Rossi [Nome]"},
      {"[Codice][Saldo]", "C1" + NormalizzaSeparatori("1.234,5")},
      {"[Sconosciuto] [Nome", "[Sconosciuto] [Nome"},
      {"[[Codice]]", "[C1]"},
      {"nessun segnaposto", "nessun segnaposto"},
  };
  for (const Caso& c : casi) EXPECT_EQ(RisolviValoreModulo(c.testo, a.get(), e), c.atteso) << c.testo;
  // Psucc leads to the second client, whose balance was left empty.
  EXPECT_EQ(RisolviValoreModulo("[Saldo]", a.get(), e->Psucc), "0");  // an empty number
  EXPECT_EQ(RisolviValoreModulo("[DATA OGGI]", a.get(), e), FormattaDataOggi());
}

// Grid row r belongs to module row r, with the label in column 1 and the value in column 2.
// RisolviValoriModulo fills the values from the client; AggiornaImportoModulo then takes over rows
// 1 and 2 for the amount in figures and in words.
TEST_F(ModuloTest, PrintGridAndAmountRows) {
  auto a = Clienti({{"C1", "Rossi", "1.234,5"}});
  TStringGrid g;
  IniziaModulo();
  ParametriModulo.Righe[1].Valore = "[Saldo]";
  ParametriModulo.Righe[3] = {"Nome", "[Nome]", {}};
  RisolviValoriModulo(g, a.get(), a->PE);
  EXPECT_EQ(g.Cells(2, 1), NormalizzaSeparatori("1.234,5"));
  EXPECT_EQ(g.Cells(2, 3), "Rossi");
  // Must be a variable: AggiornaImportoModulo takes the amount by reference and leaves the
  // formatted figures in it, as the check on importo shows.
  std::string importo = g.Cells(2, 1);
  EXPECT_TRUE(AggiornaImportoModulo(g, importo));
  const std::string cifre = FormattaNumero(FormatoImporti, true, 1234.5);
  EXPECT_EQ(importo, cifre);
  EXPECT_EQ(g.Cells(1, 1), "Importo in cifre");
  EXPECT_EQ(g.Cells(2, 1), cifre);
  EXPECT_EQ(g.Cells(1, 2), "Importo in lettere");
  const std::string lettere = g.Cells(2, 2);
  EXPECT_NE(lettere.find("milleduecentotrentaquattro"), std::string::npos) << lettere;
  ParametriModulo.TogliVirgola = true;
  AggiornaImportoModulo(g, importo);
  std::string senza = cifre;
  // Needs a comma in cifre: without one, find returns npos and erase throws.
  senza.erase(senza.find(','), 1);
  EXPECT_EQ(g.Cells(2, 1), senza);
  // Not a placeholder in row 1: rows 1 and 2 are left to the amount.
  g.Cells(2, 1) = "tenuto";
  ParametriModulo.Righe[1].Valore = "100";
  RisolviValoriModulo(g, a.get(), a->PE);
  EXPECT_EQ(g.Cells(2, 1), "tenuto");
  // Both amount cells must be emptied on a bad number, or the figures of an earlier amount could
  // be printed beside it.
  std::string errato = "12x";
  EXPECT_FALSE(AggiornaImportoModulo(g, errato));
  EXPECT_EQ(qortest::Domande().back(), "Errore: Valore numerico errato (12x)");
  EXPECT_EQ(g.Cells(2, 1), "");
  EXPECT_EQ(g.Cells(2, 2), "");
}

// Checks where a text starts in a box whose left edge is at 10. Alignment 0 is left, 1 centred, 2
// right. Right gives 10 + 100 - 50 - 3 = 57 and centred 10 + (100 - 50) / 2 = 35. A right-aligned
// text 99 wide would come to 8, outside the box, so it is held at 10; one wider than the box also
// starts at 10 and runs over on the right.
TEST_F(ModuloTest, TextPlacesInTheirBoxes) {
  struct Caso {
    int box, testo, allineamento, atteso;
  } casi[] = {
      {100, 100, 2, 10},  // as wide as the box: at its left edge, whatever the alignment
      {100, 120, 1, 10},
      {100, 99, 0, 11},   // one unit narrower: one unit inside
      {100, 50, 0, 12},   // left: at most 2 units inside
      {100, 50, 2, 57},   // right: 3 units from the right edge
      {100, 99, 2, 10},
      {100, 50, 1, 35},   // centred
  };
  for (const Caso& c : casi) EXPECT_EQ(InizioTestoModulo(10, c.box, c.testo, c.allineamento), c.atteso) << c.testo;
}

// Draws a page on a bitmap and counts the pixels that are not white to tell whether a row was
// printed. The cases show that a length of 0 or a y of 0.9 keeps a row off the page, while an x of
// 0 does not. The second half turns clicks back into row numbers.
TEST_F(ModuloTest, WhatPrintsAndWhereAClickFalls) {
  IniziaModulo();
  ParametriModulo.LarghezzaPagina = 100;
  ParametriModulo.AltezzaPagina = 100;
  TStringGrid g;
  g.ColCount = 3;
  // One row more than the module has, because grid row 0 matches no module row.
  g.RowCount = kRigheModulo + 1;
  // Takes a new bitmap at each call, so what one case drew is not counted in the next.
  auto pagina = [&]() {
    TBitmap b(400, 400);
    DisegnaPaginaModulo(b.Canvas(), ScalaDispositivo(400, 400), g, false, false);
    int scuri = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) scuri += b.GetPixel(x, y) != clWhite;
    return scuri;
  };
  struct Caso {
    int lung;
    double x, y;
    bool stampa;
  } casi[] = {{40, 10, 20, true}, {0, 10, 20, false}, {40, 10, 0.9, false}, {40, 0, 20, true}};
  for (const Caso& c : casi) {
    ParametriModulo.Righe[5].P[0] = {"Arial", c.lung, 1, 0, 12, 0, c.x, c.y};
    g.Cells(2, 5) = "MMMM";
    EXPECT_EQ(pagina() > 0, c.stampa) << c.lung << " " << c.y;
  }
  // A click finds the row whose first placement lies under it, never row 250.
  const ScalaModulo s = ScalaDispositivo(400, 400);
  // The last case above left x at 0, so the placement is set again: 40 long from x 10, it covers
  // 10 to 50. A click at 20 falls inside and one at 80 outside, where the answer is 0 for no row.
  ParametriModulo.Righe[5].P[0] = {"Arial", 40, 0, 0, 12, 0, 10, 20};
  ParametriModulo.Righe[250].P[0] = {"Arial", 40, 0, 0, 12, 0, 10, 60};
  EXPECT_EQ(CercaDatoModulo(s, s.PuntoX(20), s.PuntoY(20)), 5);
  EXPECT_EQ(CercaDatoModulo(s, s.PuntoX(20), s.PuntoY(60)), 0);
  EXPECT_EQ(CercaDatoModulo(s, s.PuntoX(80), s.PuntoY(20)), 0);
}

// Adds a headless printer whose output goes to a temporary folder. Printer settings are global and
// outlive a test, so they are reset both before and after each one.
class FinestraModuloTest : public ModuloTest {
 protected:
  void SetUp() override {
    ModuloTest::SetUp();
    stampe = qortest::NewTempDir("moduli");
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(stampe);
    SetPrintersForTest({"Ufficio"}, 0);
  }
  void TearDown() override {
    ResetPrinter();
    ModuloTest::TearDown();
  }
  // Folder of the printed PDFs; the tests append file names straight to it, as they do with dati.
  std::string stampe;
};

// Text typed into the print grid belongs to the page on show: it appears on the first copy of the
// first client, and the other pages are resolved from the archive again. Copies of one client come
// out together, so the order is the typed text, "Rossi", "Bianchi", "Bianchi".
TEST_F(FinestraModuloTest, TwoCopiesOfTwoElementsPrintFourPages) {
  auto a = Clienti({{"C1", "Rossi", "10"}, {"C2", "Bianchi", "20"}});
  IniziaModulo();
  ParametriModulo.Righe[3] = {"Nome", "[Nome]", {RecParModu{"Arial", 80, 0, 0, 12, 0, 10, 30}}};
  ASSERT_TRUE(SalvaModulo("Scheda"));
  const std::string salvato = qortest::ReadFileBytes(dati + "Scheda.mdl");
  UltStampe.TestiStModu[20] = "Scheda";
  const std::string pdf = stampe + "moduli.pdf";
  // Answers the dialog that Button_Stampa opens: returning true accepts it, and the output file
  // has to be set here, before printing starts. pdf is captured by value, so the function keeps
  // its own copy.
  ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
    Printer().OutputFile = pdf;
    return true;
  });
  TFormStModu f;
  f.Prepara(a.get(), true);
  EXPECT_EQ(f.Caption, "Moduli Clienti");
  EXPECT_EQ(f.NomeModulo(), "Scheda");
  EXPECT_EQ(f.StringGrid_Stampa.Cells(2, 3), "Rossi");
  f.StringGrid_Stampa.Cells(2, 3) = "Scritto a mano";
  f.SpinEdit_Copie.Value = 2;
  f.Button_Stampa.Click();
  // Opened to print, the pages of the module not shown: the file is not written.
  EXPECT_FALSE(f.SalvataggioOk());
  EXPECT_EQ(qortest::ReadFileBytes(dati + "Scheda.mdl"), salvato);
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_EQ(PrintJobs()[0].Pages, 4);
  const std::string testo = qortest::UscitaComando("pdftotext '" + pdf + "' -");
  const size_t p1 = testo.find("Scritto a mano"), p2 = testo.find("Rossi"), p3 = testo.find("Bianchi");
  ASSERT_NE(p1, std::string::npos) << testo;
  ASSERT_NE(p2, std::string::npos) << testo;
  ASSERT_NE(p3, std::string::npos) << testo;
  EXPECT_LT(p1, p2);
  EXPECT_LT(p2, p3);
  EXPECT_EQ(testo.find("Rossi", p2 + 1), std::string::npos);  // "Rossi" on the second copy only
  EXPECT_NE(testo.find("Bianchi", p3 + 1), std::string::npos);  // twice
  // Showing "Dati" makes the module writable.
  f.PageControl1.ActivePage = &f.TabSheet_Dati;
  EXPECT_TRUE(f.SalvataggioOk());
}

// The lines of one page of a PDF, as its reader sees them.
std::vector<std::string> RighePagina(const std::string& pdf, int pagina) {
  const std::string n = std::to_string(pagina);
  const std::string testo = qortest::UscitaComando("pdftotext -f " + n + " -l " + n + " '" + pdf + "' -");
  std::vector<std::string> righe;
  size_t i = 0;
  for (size_t j; (j = testo.find('\n', i)) != std::string::npos; i = j + 1)
    if (j > i) righe.push_back(testo.substr(i, j - i));
  return righe;
}

// A payment form printed for several clients, or in several copies: every page carries its own
// client's amount in the amounts format (thousands with a blank, as the test settings say) and in
// words, not the raw field.
TEST_F(FinestraModuloTest, EveryPageAndCopyPrintsItsOwnAmountInFiguresAndWords) {
  // What one printed page must hold, in the order of the placements from top to bottom.
  struct Pagina {
    const char* cifre;
    const char* lettere;
    const char* nome;
  };
  // With togliVirgola set, just the comma goes: 1234,56 is first written "1 234,56" and then "1
  // 23456", with the blank kept and the words unchanged. Whole amounts such as 100 get no fraction
  // after the words, while 250,5 ends in "/50".
  struct Caso {
    std::vector<std::vector<std::string>> clienti;
    int copie;
    bool togliVirgola;
    std::vector<Pagina> pagine;
  } casi[] = {
      {{{"C1", "Rossi", "100"}, {"C2", "Bianchi", "250,5"}, {"C3", "Verdi", "1234,56"}},
       1,
       false,
       {{"100,00", "cento", "Rossi"},
        {"250,50", "duecentocinquanta/50", "Bianchi"},
        {"1 234,56", "milleduecentotrentaquattro/56", "Verdi"}}},
      {{{"C2", "Bianchi", "250,5"}},
       2,
       false,
       {{"250,50", "duecentocinquanta/50", "Bianchi"}, {"250,50", "duecentocinquanta/50", "Bianchi"}}},
      {{{"C1", "Rossi", "100"}, {"C2", "Bianchi", "250,5"}, {"C3", "Verdi", "1234,56"}},
       1,
       true,
       {{"10000", "cento", "Rossi"},
        {"25050", "duecentocinquanta/50", "Bianchi"},
        {"1 23456", "milleduecentotrentaquattro/56", "Verdi"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.pagine.size()) + (c.togliVirgola ? " senza virgola" : ""));
    // Set up again for each case, because the checks below expect exactly one print job and must
    // not count that of the case before.
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(stampe);
    SetPrintersForTest({"Ufficio"}, 0);
    auto a = Clienti(c.clienti);
    IniziaModulo();
    ParametriModulo.Righe[1] = {"Importo in cifre", "[Saldo]", {RecParModu{"Arial", 60, 0, 0, 12, 0, 10, 20}}};
    // Has no value of its own: the words are written into this row from the amount in row 1. The y
    // positions 20, 40 and 60 keep the three texts on separate lines in the order the comparison
    // expects.
    ParametriModulo.Righe[2] = {"Importo in lettere", "", {RecParModu{"Arial", 180, 0, 0, 12, 0, 10, 40}}};
    ParametriModulo.Righe[3] = {"Nome", "[Nome]", {RecParModu{"Arial", 80, 0, 0, 12, 0, 10, 60}}};
    ParametriModulo.TogliVirgola = c.togliVirgola;
    ASSERT_TRUE(SalvaModulo("Bollettino"));
    UltStampe.TestiStModu[20] = "Bollettino";
    // Two of the cases have three pages, so the page count alone would give them the same file;
    // the "s" keeps them apart.
    const std::string pdf =
        stampe + "bollettini" + std::to_string(c.pagine.size()) + (c.togliVirgola ? "s" : "") + ".pdf";
    ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
      Printer().OutputFile = pdf;
      return true;
    });
    TFormStModu f;
    f.Prepara(a.get(), true);
    f.SpinEdit_Copie.Value = c.copie;
    f.Button_Stampa.Click();
    ASSERT_EQ(PrintJobs().size(), 1u);
    ASSERT_EQ(PrintJobs()[0].Pages, static_cast<int>(c.pagine.size()));
    for (size_t p = 0; p < c.pagine.size(); ++p) {
      SCOPED_TRACE(p + 1);
      const Pagina& atteso = c.pagine[p];
      EXPECT_EQ(RighePagina(pdf, static_cast<int>(p) + 1),
                (std::vector<std::string>{atteso.cifre, atteso.lettere, atteso.nome}));
    }
    // The window shows the first client's amount again.
    EXPECT_EQ(f.StringGrid_Stampa.Cells(2, 1), c.pagine[0].cifre);
    EXPECT_EQ(f.StringGrid_Stampa.Cells(2, 2), c.pagine[0].lettere);
  }
}

// Showing a module writes nothing into it: a module saved without the comma keeps it off through
// a look at "Dati", a print and the save that follows.
TEST_F(FinestraModuloTest, ShowingAModuleKeepsItsCommaAndDecimalsChoice) {
  auto a = Clienti({{"C1", "Rossi", "100"}});
  IniziaModulo();
  ParametriModulo.Righe[1] = {"Importo in cifre", "[Saldo]", {RecParModu{"Arial", 60, 0, 0, 12, 0, 10, 20}}};
  ParametriModulo.TrattamentoDecimali = 2;
  ParametriModulo.TogliVirgola = true;
  ASSERT_TRUE(SalvaModulo("Senza virgola"));
  UltStampe.TestiStModu[20] = "Senza virgola";
  const std::string pdf = stampe + "senzavirgola.pdf";
  ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
    Printer().OutputFile = pdf;
    return true;
  });
  TFormStModu f;
  f.Prepara(a.get(), true);
  EXPECT_TRUE(f.CheckBox_TogliVirgola.Checked);
  EXPECT_EQ(f.RadioGroup_Decimali.ItemIndex, 2);
  EXPECT_EQ(f.StringGrid_Stampa.Cells(2, 1), "10000");
  // Visiting this page is what makes a module opened for printing writable, so the print below
  // also saves it; going back to the print page must not alter the two choices.
  f.PageControl1.ActivePage = &f.TabSheet_Dati;
  f.PageControl1.ActivePage = &f.TabSheet_Stampa;
  f.Button_Stampa.Click();
  EXPECT_TRUE(f.CheckBox_TogliVirgola.Checked);
  ASSERT_EQ(PrintJobs().size(), 1u);
  const std::vector<std::string> pagina = RighePagina(pdf, 1);
  ASSERT_FALSE(pagina.empty());
  EXPECT_EQ(pagina[0], "10000");
  // Lines 5764 (the comma removed) and 2076 (the decimals treatment) of the saved file.
  const std::vector<std::string> righe = qortest::ReadLines(dati + "Senza virgola.mdl");
  // Guards the index 5763 used next; index 2075 is then covered as well.
  ASSERT_GE(righe.size(), 5764u);
  EXPECT_EQ(righe[5763], "1");
  EXPECT_EQ(righe[2075], "2");
  // Ticking the box by hand still changes the amount at once.
  f.CheckBox_TogliVirgola.Click();
  EXPECT_EQ(f.StringGrid_Stampa.Cells(2, 1), "100,00");
}

// Opens the window on a name that has no file yet. With false passed to Prepara there is no print
// button and saving is allowed from the start. Columns 1 to 4 of the data grid hold the constant,
// the value, and the length and x of the first placement; "12,5" is typed with a decimal comma and
// read back as 12.5.
TEST_F(FinestraModuloTest, OpenedForEditingTheModuleIsSaved) {
  auto a = Clienti({{"C1", "Rossi", "10"}});
  UltStampe.TestiStModu[20] = "Nuovo";
  TFormStModu f;
  f.Prepara(a.get(), false);
  EXPECT_FALSE(f.Button_Stampa.Visible);
  EXPECT_TRUE(f.SalvataggioOk());
  f.PageControl1.ActivePage = &f.TabSheet_Dati;
  f.StringGrid_Dati.Cells(1, 4) = "Città";
  f.StringGrid_Dati.Cells(2, 4) = "Roma";
  f.StringGrid_Dati.Cells(3, 4) = "50";
  f.StringGrid_Dati.Cells(4, 4) = "12,5";
  f.Button_Salva.Click();
  EXPECT_EQ(f.ModalResult, mrOk);
  IniziaModulo();
  ASSERT_TRUE(CaricaModulo("Nuovo"));
  EXPECT_EQ(ParametriModulo.Righe[4].Costante, "Città");
  EXPECT_EQ(ParametriModulo.Righe[4].P[0].Lung1, 50);
  EXPECT_DOUBLE_EQ(ParametriModulo.Righe[4].P[0].x1, 12.5);
  // Not typed in this test: row 1 gets its label without the user, and the save must keep it.
  EXPECT_EQ(ParametriModulo.Righe[1].Costante, "Importo in cifre");
}

// A huge coordinate used to be saved as "Errore..." in its number line, and a bad number as 0.
// Both are refused, the row named, the file left as it was and the window open.
TEST_F(FinestraModuloTest, AHugeOrBadCoordinateIsRefusedAndNothingSaved) {
  auto a = Clienti({{"C1", "Rossi", "10"}});
  IniziaModulo();
  ParametriModulo.Righe[4] = {"Città", "Roma", {RecParModu{"Arial", 50, 0, 0, 12, 0, 12.5, 30}}};
  ASSERT_TRUE(SalvaModulo("Nuovo"));
  const std::string prima = qortest::ReadFileBytes(dati + "Nuovo.mdl");
  for (const char* x : {"1000000000000000000000000000000", "1E30", "200000", "12,x", "-", ","}) {
    SCOPED_TRACE(x);
    // Empties the list of messages, so the comparison below sees just the one from this value.
    ModalDriver::Reset();
    UltStampe.TestiStModu[20] = "Nuovo";
    TFormStModu f;
    f.Prepara(a.get(), false);
    f.PageControl1.ActivePage = &f.TabSheet_Dati;
    f.StringGrid_Dati.Cells(4, 4) = x;
    f.Button_Salva.Click();
    EXPECT_EQ(f.ModalResult, mrNone);
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Nuovo.mdl"), prima);
    EXPECT_EQ(qortest::Domande(),
              std::vector<std::string>{"Errore: Dati numerici errati alla riga 4: il modulo non è stato salvato"});
  }
  // A coordinate past the plain form of a number line is written in the exponent form and reads
  // back: the file never holds "Errore...".
  ParametriModulo.Righe[4].P[0].x1 = 1e19;
  ASSERT_TRUE(SalvaModulo("Grande"));
  const std::string testo = qortest::ReadFileBytes(dati + "Grande.mdl");
  EXPECT_EQ(testo.find("Errore"), std::string::npos);
  IniziaModulo();
  ASSERT_TRUE(CaricaModulo("Grande"));
  EXPECT_DOUBLE_EQ(ParametriModulo.Righe[4].P[0].x1, 1e19);
}

// Follows one row through duplicate, delete, copy, paste, shift and field insertion. These act on
// the grid's current cell, so Row and Col are set before the buttons that depend on them.
TEST_F(FinestraModuloTest, EditingRows) {
  auto a = Clienti({{"C1", "Rossi", "10"}});
  TFormStModu f;
  f.Prepara(a.get(), false);
  TStringGrid& g = f.StringGrid_Dati;
  f.PageControl1.ActivePage = &f.TabSheet_Dati;
  EXPECT_TRUE(f.Button_CancellaRiga.Visible);
  EXPECT_FALSE(f.Button_Lunga.Visible);
  g.Cells(1, 5) = "cinque";
  g.Cells(4, 5) = "10,00";
  g.Cells(1, 6) = "sei";
  g.Row = 5;
  // Inserts the copy below row 5 and does not overwrite: "sei" moves from row 6 to row 7.
  f.Button_Duplica.Click();
  EXPECT_EQ(g.Cells(1, 6), "cinque");
  EXPECT_EQ(g.Cells(1, 7), "sei");
  // Rows 5 and 6 are equal at this point, so deleting either one brings "sei" back to row 6.
  f.Button_CancellaRiga.Click();
  EXPECT_EQ(g.Cells(1, 5), "cinque");
  EXPECT_EQ(g.Cells(1, 6), "sei");
  f.Button_Copia.Click();
  EXPECT_TRUE(f.Button_Incolla.Enabled);
  g.Row = 9;
  f.Button_Incolla.Click();
  EXPECT_EQ(g.Cells(1, 9), "cinque");
  EXPECT_EQ(g.Cells(4, 9), "10,00");
  // Moving every x by 2,5 mm.
  g.Col = 4;
  f.Edit_Mm.Text = "2,5";
  f.CheckBox_Tutte.Checked = true;
  // Shifts the current column, 4, in all rows because the box is ticked: 10,00 + 2,5 becomes
  // "12,5". An empty cell stays empty and does not turn into 2,5.
  f.Button_Sposta.Click();
  EXPECT_EQ(g.Cells(4, 5), "12,5");
  EXPECT_EQ(g.Cells(4, 9), "12,5");
  EXPECT_EQ(g.Cells(4, 6), "");
  // A field name appended to the value.
  g.Row = 5;
  g.Col = 2;
  f.ComboBox_Campo.ItemIndex = 1;
  f.Button_Riporta.Click();
  EXPECT_EQ(g.Cells(2, 5), "[Nome] ");
}

}  // namespace qoStModu_test
