/*
 * Drives StampaModello end to end and reads its results back from outside: PDFs through pdfinfo
 * and pdftotext, messages through ModalDriver, jobs through PrintJobs, the preview through its
 * bitmap. A typical test saves a layout with Salva, appends document lines with Righe and then
 * prints, often through Pdf. All of this passes through program globals (ParametriModello,
 * StampaModelloStato, TestataDoc, the line list), so a test that prints several documents must
 * empty or reset them between turns. The fixture's printer settings keep jobs in a temporary
 * folder, and a derived fixture adds the shipped archives for the tests that need them.
 */
#include "printing/qomodpdpStampa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qomodpdpDis.h"
#include "shell/qoinizia.h"
#include "archive/qoArcCar.h"
#include "support/Processi.h"
#include "support/ArchiviDistribuiti.h"
#include "support/TestEnv.h"

namespace stampa_test {

// Gives back what a shell command prints. Callers put paths in single quotes, so a path may hold
// spaces but not a single quote.
const auto Esegui = qortest::UscitaComando;

// Gives -1 when pdfinfo prints no page count, for instance when the PDF was never written, so the
// caller's comparison fails with a readable number instead of std::stoi throwing.
int PaginePdf(const std::string& pdf) {
  std::smatch m;
  std::string info = Esegui("pdfinfo '" + pdf + "'");
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

// Passing the same number as first and last page limits the text to one page; -layout keeps words
// of one printed line together, so phrases of several words can be searched for.
std::string TestoPagina(const std::string& pdf, int pagina) {
  const std::string p = std::to_string(pagina);
  return Esegui("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' -");
}

// Words of one page with their left edge in millimetres and their top in millimetres.
struct Parola {
  std::string Testo;
  double x, y;
};
// Positions come out of pdftotext in points and are turned into the millimetres that the layouts
// use. The words keep the order and the escaping of pdftotext's output, so an apostrophe is still
// an entity here.
std::vector<Parola> ParolePagina(const std::string& pdf, int pagina) {
  const std::string p = std::to_string(pagina);
  std::string html = Esegui("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf + "' -");
  // Only the left edge, the top and the word are captured; the right and bottom edges are matched
  // without brackets, which makes the word group 3.
  std::regex re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<Parola> parole;
  // A point is 1/72 inch: an xMin of 56.7 becomes 56.7 * 25.4 / 72 = 20.0 mm.
  const double mm = 25.4 / 72;
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it)
    parole.push_back({(*it)[3], std::stod((*it)[1]) * mm, std::stod((*it)[2]) * mm});
  return parole;
}

// Counts plain substrings, so "Articolo" is also counted inside "Articolo12". The tests that use
// it want an exact count, to catch a text printed twice as well as one left out.
int Conta(const std::string& testo, const std::string& cosa) {
  int n = 0;
  for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
  return n;
}

// The messages shown, errors without their "Errore: " heading.
std::vector<std::string> Messaggi() {
  std::vector<std::string> v;
  // The heading "Errore: " is eight characters long, hence substr(8). It is cut only when both the
  // caption and the start of the text match; other messages stay whole.
  for (const auto& r : ModalDriver::Shown())
    v.push_back(r.Caption == "Errore" && r.Text.rfind("Errore: ", 0) == 0 ? r.Text.substr(8) : r.Text);
  return v;
}

// A text field in 10 point Arial, with position and width in the sheet's unit. Detail fields are
// given y = 0 because their height on the page comes from the line being printed.
RecParDoc2 Voce(double x, double y, double lung) {
  RecParDoc2 v;
  v.Cart1 = "Arial";
  v.Size1 = 10;
  v.Alln1 = 1;
  v.x1 = x;
  v.y1 = y;
  v.Lung1 = lung;
  return v;
}

// Common ground for the driver tests: layouts are looked up in the test's own folder, printing is
// headless and the only printer is "Ufficio", which is also the default.
class Driver : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Cartelle.CartellaDocumenti = dir;
    // The preview bitmap is sized with the screen in view, so a fixed width keeps the pixel
    // positions checked below independent of the machine.
    Screen->Width = 1024;
    cartellaStampe = qortest::NewTempDir("stampe");
    // Printer settings are global to the process: they are reset first, and the headless mode,
    // folder and printer list are then set on top. The copies test repeats the same sequence for
    // each of its turns.
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(cartellaStampe);
    SetPrintersForTest({"Ufficio"}, 0);
  }
  void TearDown() override {
    ResetPrinter();
    // Some tests switch headless mode off; it is put back here so that a later test does not hand
    // its jobs to a real print command.
    SetPrintHeadless(true);
    QorTest::TearDown();
  }

  // A4 in millimetres; ten lines fit the detail (53 .. 143, the eleventh at 153 would pass 155).
  static RecParametriModello Modello() {
    RecParametriModello m;
    m.LarghezzaFoglio = 210;
    m.AltezzaFoglio = 297;
    m.YInizioDettaglio = 50;
    // A line needs 9 mm below its start: the tenth ends at 143 + 9 = 152, within 155, while the
    // eleventh would end at 153 + 9 = 162. The page counts in the tests below rest on these ten
    // lines.
    m.YFineDettaglio = 155;
    m.PassoDettaglio = 10;
    m.VociTestata[13] = Voce(10, 200, 100);   // the continuation text
    m.VociTestata[15] = Voce(10, 250, 60);    // lump discount: kept for the last page
    m.VociDettaglio[1] = Voce(20, 0, 120);    // the description
    return m;
  }

  // Saving goes through the global ParametriModello, which still holds this layout afterwards; a
  // test that must prove the file was read clears it first. A failed ASSERT leaves only this
  // method, not the calling test.
  void Salva(const std::string& nome, const RecParametriModello& m) {
    ParametriModello = m;
    ASSERT_TRUE(SalvaModello(dir + nome));
  }

  // Appends to the current document and numbers the texts from 1 at each call. Calls therefore add
  // up: a test that wants a fresh document calls SvuotaRighe before this one.
  static void Righe(int n, const std::string& prefisso = "Articolo") {
    for (int i = 1; i <= n; ++i) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Descrizione = prefisso + std::to_string(i);
      AccodaRiga(r);
    }
  }

  // The flags of StampaModello are, in order, preview, PDF and show errors; the last argument is
  // the layout kind. Every call writes the same uscita.pdf, so a path kept from an earlier call
  // shows the newer document. A failed print is recorded, but the path is returned all the same.
  std::string Pdf(const std::string& modello) {
    StampaModelloStato.NomeFilePdf = dir + "uscita.pdf";
    EXPECT_TRUE(StampaModello(modello, false, true, true, 0));
    return StampaModelloStato.NomeFilePdf;
  }

  // Where the print jobs' files go. A test checks that it is empty after a refused job.
  std::string cartellaStampe;
};

// ------------------------------------------------------------------------------------- messages

TEST_F(Driver, LayoutMessagesOnlyWithShowErrorsAndNothingPrinted) {
  RecParametriModello senzaPasso = Modello();
  // The sheet sizes stay valid; a line step of 0 alone is enough for the layout to be turned down.
  senzaPasso.PassoDettaglio = 0;
  Salva("Passo.Pdp", senzaPasso);
  Righe(3);
  struct Caso {
    std::string modello;
    std::string messaggio;
  };
  // An empty name and one made of blanks count as the same error, no layout given, while a file
  // that loads but has unusable sheet values is named in the message.
  for (const Caso& c : {Caso{"", "File parametri documento non definito"},
                        Caso{"   ", "File parametri documento non definito"},
                        Caso{"Passo.Pdp", "Parametri foglio non definiti (Passo.Pdp)"}}) {
    for (bool mostra : {true, false}) {
      ModalDriver::Reset();
      // One copy is asked for on purpose: with none the job list would be empty anyway and would
      // prove nothing about the layout error.
      StampaModelloStato.NumeroCopie = 1;
      EXPECT_FALSE(StampaModello(c.modello, false, false, mostra, 0)) << c.modello;
      EXPECT_EQ(Messaggi(), mostra ? std::vector<std::string>{c.messaggio} : std::vector<std::string>{})
          << c.modello;
      EXPECT_TRUE(PrintJobs().empty());
    }
  }
}

TEST_F(Driver, BarcodeErrorsAreReportedAfterThePrintWhateverShowErrorsSays) {
  Righe(1);
  // The barcode drawing is a replaceable global function, so the registered one is kept here and
  // put back at the end for the tests that follow.
  const auto registrato = DisegnaCodiceBarreCampo;
  // The barcode drawing stands in: it raises the flags as a code it cannot draw does.
  DisegnaCodiceBarreCampo = [](const RecParDoc2&, const std::string&, double, double) {
    ErroriCodiceBarre.ErroreCodiceCode = true;
  };
  RecParametriModello m = Modello();
  m.VociCostanti[0] = Voce(10, 20, 50);
  // The bar height turns this constant field into a barcode, which is what brings the print to the
  // replaced drawing function.
  m.VociCostanti[0].hCodBar = 10;
  m.TestiCostanti[0] = "X";
  Salva("Fattura.Pdp", m);
  // The flag does not make the print fail: the result is still true, and the message appears
  // although show errors is false.
  EXPECT_TRUE(StampaModello("Fattura.Pdp", true, false, false, 0));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Nella stampa del codice a barre (Code)"});

  ModalDriver::Reset();
  // With both flags raised a single message comes out, the numeric one: it takes precedence over
  // the Code one.
  DisegnaCodiceBarreCampo = [](const RecParDoc2&, const std::string&, double, double) {
    ErroriCodiceBarre.ErroreCodiceCode = true;
    ErroriCodiceBarre.ErroreCodiceNum = true;
  };
  StampaModello("Fattura.Pdp", true, false, false, 0);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Nella stampa del codice a barre (num)"});
  DisegnaCodiceBarreCampo = registrato;
}

// A layout kind other than 0 makes the document count as kind 1 while it prints. Kind 0 leaves it
// alone: case {0, 5} sees 5 during the print, {1, 5} and {2, 2} see 1, and afterwards the document
// is back to 5, 5 and 2.
TEST_F(Driver, ALayoutKindPrintsAsASalesInvoiceAndTheDocumentKindComesBack) {
  Salva("Scontrino.Pdp", Modello());
  Righe(1);
  const auto registrato = DisegnaCodiceBarreCampo;
  struct Caso {
    int tipo;
    TipoDocumento documento;
  };
  for (const Caso& c : {Caso{0, 5}, Caso{1, 5}, Caso{2, 2}}) {
    DocAttivo.TipoDocAttivo = c.documento;
    // Starts at 0, which none of the cases expects, so a print that never reaches the hook fails
    // the comparison.
    TipoDocumento durante = 0;
    // The item fields read the kind while the lines print: a hook of the renderer sees it.
    RecParametriModello m = Modello();
    m.VociCostanti[0] = Voce(10, 20, 50);
    m.VociCostanti[0].hCodBar = 10;
    m.TestiCostanti[0] = "X";
    Salva("Scontrino.Pdp", m);
    // The hook writes to a local of this turn and must not be called once the turn is over: the
    // next turn installs its own, and the registered function returns after the loop.
    DisegnaCodiceBarreCampo = [&](const RecParDoc2&, const std::string&, double, double) {
      durante = DocAttivo.TipoDocAttivo;
    };
    EXPECT_TRUE(StampaModello("Scontrino.Pdp", true, false, true, c.tipo));
    EXPECT_EQ(durante, c.tipo != 0 ? 1u : c.documento) << c.tipo;
    EXPECT_EQ(DocAttivo.TipoDocAttivo, c.documento) << c.tipo;
    // The document kind is restored, but the layout kind asked for stays readable in ModelloAttivo
    // after the print.
    EXPECT_EQ(ModelloAttivo.TipoModello, c.tipo);
  }
  DisegnaCodiceBarreCampo = registrato;
}

// ------------------------------------------------------------------------------------ PDF lookup

TEST_F(Driver, PdfVariantsAreTriedInOrderEachOnlyWithItsSheetValues) {
  // Each variant marks itself with a constant text.
  auto variante = [&](const std::string& nome, const std::string& marca, bool valido) {
    RecParametriModello m = Modello();
    m.VociCostanti[0] = Voce(10, 20, 80);
    m.TestiCostanti[0] = marca;
    // The file still exists and loads, but a detail that ends at 0 is not a usable sheet, so the
    // search has to move on to the next candidate.
    if (!valido) m.YFineDettaglio = 0;
    Salva(nome, m);
  };
  struct Caso {
    bool conSottolineato, sottolineatoValido, conPdf, pdfValido;
    std::string atteso;
  };
  // The order is Fattura_PDF, FatturaPDF, Fattura. In the second case the first file is there but
  // unusable, so the second wins; in the third both are unusable and the base layout is taken, as
  // when neither exists.
  for (const Caso& c : {Caso{true, true, true, true, "VarianteSottolineata"},
                        Caso{true, false, true, true, "VariantePdf"},
                        Caso{true, false, true, false, "ModelloBase"},
                        Caso{false, false, false, false, "ModelloBase"}}) {
    // Variants left by the previous case would win over this one's files. Removing a file that is
    // not there is no error for std::filesystem::remove.
    std::filesystem::remove(dir + "Fattura_PDF.Pdp");
    std::filesystem::remove(dir + "FatturaPDF.Pdp");
    if (c.conSottolineato) variante("Fattura_PDF.Pdp", "VarianteSottolineata", c.sottolineatoValido);
    if (c.conPdf) variante("FatturaPDF.Pdp", "VariantePdf", c.pdfValido);
    variante("Fattura.Pdp", "ModelloBase", true);
    // Salva left the base layout in memory; clearing it makes sure that the text found in the PDF
    // comes from the file that the lookup chose.
    ParametriModello = RecParametriModello{};
    const std::string testo = TestoPagina(Pdf("Fattura.Pdp"), 1);
    EXPECT_NE(testo.find(c.atteso), std::string::npos) << c.atteso << "\n" << testo;
  }
  // Without pdf the variants are not looked at.
  StampaModello("Fattura.Pdp", true, false, true, 0);
  EXPECT_EQ(ParametriModello.TestiCostanti[0], "ModelloBase");
}

// ----------------------------------------------------------------------------------------- pages

TEST_F(Driver, PreviewDrawsTheFirstPageAndEstimatesThePages) {
  Salva("Fattura.Pdp", Modello());
  struct Caso {
    int righe, pagine;
    std::string titolo;
  };
  // The figure is an estimate, lines divided by ten plus one: 25 gives 2 + 1 = 3, and 20 also
  // gives 3 although two pages could hold them. Up to one full page the count stays 0 and the
  // title stays empty.
  for (const Caso& c : {Caso{25, 3, "Anteprima di Stampa (Totale Pagine 3)"},
                        Caso{20, 3, "Anteprima di Stampa (Totale Pagine 3)"},
                        Caso{10, 0, ""}, Caso{0, 0, ""}}) {
    // Righe appends, so without this the second case would print 45 lines instead of 20.
    SvuotaRighe();
    Righe(c.righe);
    ASSERT_TRUE(StampaModello("Fattura.Pdp", true, false, true, 0));
    EXPECT_EQ(StampaModelloStato.PagineAnteprima, c.pagine) << c.righe;
    EXPECT_EQ(TitoloAnteprimaPagine(), c.titolo) << c.righe;
  }
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(Driver, PdfPagesCarryTheContinuationTextAndTheLastOneTheTotals) {
  Salva("Fattura.Pdp", Modello());
  // Printed as "12,50" by heading field 15, which the layout places on each page's sheet but the
  // print holds back until the last page.
  TestataDoc.ScontoForfettario = 12.5;
  Righe(25);
  const std::string pdf = Pdf("Fattura.Pdp");
  ASSERT_EQ(PaginePdf(pdf), 3);
  // Both texts are counted on every page: the continuation text belongs on pages 1 and 2, the
  // discount on page 3 alone.
  for (int p = 1; p <= 3; ++p) {
    const std::string t = TestoPagina(pdf, p);
    EXPECT_EQ(Conta(t, "* * * SEGUE * * *"), p < 3 ? 1 : 0) << p;
    EXPECT_EQ(Conta(t, "12,50"), p == 3 ? 1 : 0) << p << "\n" << t;
  }
  // Lines 1..10 on page 1, 11..20 on page 2, 21..25 on page 3.
  EXPECT_NE(TestoPagina(pdf, 2).find("Articolo11"), std::string::npos);
  EXPECT_NE(TestoPagina(pdf, 3).find("Articolo25"), std::string::npos);
  // A two-digit number is searched for because "Articolo1" would also match "Articolo10".
  EXPECT_EQ(TestoPagina(pdf, 1).find("Articolo11"), std::string::npos);
}

// With room for no line at all, the first page breaks before its first line, and each later page
// takes one line regardless of the space. Three lines thus need four pages, with line p - 1 on
// page p, and the print comes to an end.
TEST_F(Driver, ADetailTooSmallForOneLineGivesOneLineAPageAndNoDivisionByZero) {
  RecParametriModello m = Modello();
  m.YFineDettaglio = 55;  // 53 + 9 is past it
  Salva("Stretto.Pdp", m);
  Righe(3);
  const std::string pdf = Pdf("Stretto.Pdp");
  ASSERT_EQ(PaginePdf(pdf), 4);
  EXPECT_EQ(Conta(TestoPagina(pdf, 1), "Articolo"), 0);
  for (int p = 1; p <= 4; ++p) {
    const std::string t = TestoPagina(pdf, p);
    EXPECT_EQ(Conta(t, "SEGUE"), p < 4 ? 1 : 0) << p;
    if (p > 1) {
      EXPECT_NE(t.find("Articolo" + std::to_string(p - 1)), std::string::npos) << p;
    }
  }
  ASSERT_TRUE(StampaModello("Stretto.Pdp", true, false, true, 0));
  // Zero lines fit a page, so the estimate cannot divide by that number; it settles on 1 here,
  // whatever the PDF's real page count is.
  EXPECT_EQ(StampaModelloStato.PagineAnteprima, 1);
}

TEST_F(Driver, ColumnsFillARowBeforeTheLineAdvances) {
  RecParametriModello m = Modello();
  m.DettaglioColonne = true;
  m.NumeroColonne = 3;
  m.LarghezzaColonne = 60;
  m.SpazioSx = 10;
  // The field's x is counted from the left edge of its column, so 0 puts the text right at the
  // column's start.
  m.VociDettaglio[1] = Voce(0, 0, 55);
  Salva("Colonne.Pdp", m);
  Righe(4, "Col");
  const std::vector<Parola> parole = ParolePagina(Pdf("Colonne.Pdp"), 1);
  // A word that is not found leaves its entry at zero, which is outside the tolerance of every
  // expected origin and so shows up as a failure.
  std::vector<Parola> righe(4);
  for (const Parola& p : parole)
    for (int i = 0; i < 4; ++i)
      if (p.Testo == "Col" + std::to_string(i + 1)) righe[i] = p;
  // Columns start at the left margin plus a multiple of their width: 10, 10 + 60 = 70, 10 + 120 =
  // 130. The fourth line wraps to 10 and sits one line step, 10 mm, lower.
  const double origini[] = {10, 70, 130, 10};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(righe[i].x, origini[i], 1.0) << righe[i].Testo;
  EXPECT_NEAR(righe[1].y, righe[0].y, 0.1);
  EXPECT_NEAR(righe[2].y, righe[0].y, 0.1);
  EXPECT_NEAR(righe[3].y - righe[0].y, 10, 0.2);
  // Moving from column to column must not leave the layout's left margin shifted for the next
  // print.
  EXPECT_EQ(ParametriModello.SpazioSx, 10);
}

// Marker n stands for entry n - 1 of DatiIntestatario, so [RigaInd8] gives entry 7. Only the first
// occurrence of a marker is replaced, and a number without a marker of its own, such as 9, stays
// in the text as written.
TEST_F(Driver, HeadingMarkersAreReplacedOnceEach) {
  OpzioniComuni.DatiIntestatario[0] = "Ditta Rossi";
  OpzioniComuni.DatiIntestatario[7] = "Via Roma 1";
  EXPECT_EQ(SostituisciRigheIntestazione("[RigaInd1] e [RigaInd1] - [RigaInd8]"),
            "Ditta Rossi e [RigaInd1] - Via Roma 1");
  EXPECT_EQ(SostituisciRigheIntestazione("[RigaInd9] resta"), "[RigaInd9] resta");
  EXPECT_EQ(SostituisciRigheIntestazione("nessuna"), "nessuna");
}

// The layout a new installation ships with: a two-line invoice shows every part of it, and no two
// words of the page lie on each other.
TEST_F(Driver, TheShippedDefaultLayoutPrintsAWholeInvoiceWithNothingOverlapping) {
  const std::string origine = qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp";
  // Layouts are looked up in the documents folder, which the fixture points at the test's own, so
  // the shipped file is copied there and the original is left untouched.
  ASSERT_TRUE(CopyFile(origine, dir + "Fattura Def.Pdp"));
  DocAttivo.TipoDocAttivo = 1;
  OpzioniComuni.DatiIntestatario[0] = "Ferramenta Neri Srl";
  OpzioniComuni.DatiIntestatario[1] = "Via Garibaldi 12";
  OpzioniComuni.DatiIntestatario[7] = "www.neri.example";
  RecTestataDoc& t = TestataDoc;
  t.NomeDestinatario = "Bianchi Forniture Srl";
  t.Indirizzo = "Corso Italia 8";
  t.Cap = "20121";
  t.Citta = "Milano";
  t.Provincia = "MI";
  t.PartitaIva = "01234567897";
  t.CodiceFiscale = "BNCMRA80A01F205X";
  t.NomeDocumento = "Fattura";
  t.NumeroDoc = 17;
  t.GiornoDoc = 4, t.MeseDoc = 5, t.AnnoDoc = 2026;
  t.CodiceIva[0] = 22;
  // The totals are set by hand to agree with the two lines: 12,00 + 153,73 = 165,73 taxable, 22 %
  // of it is 36,46 and the sum is 202,19.
  t.ImponibileIva[0] = t.TotaleImponibile = 165.73;
  t.TotaleIva = 36.46;
  t.TotaleDocumento = 202.19;
  struct R {
    const char *codice, *descrizione, *um;
    double q, prezzo, s1, s2;
  };
  // The second line has two discounts in a row: 2 x 89,90 = 179,80, less 10 % is 161,82, less 5 %
  // is 153,729, printed as 153,73.
  for (const R& x : {R{"VITE6", "Vite M6 zincata", "PZ", 100, 0.12, 0, 0},
                     R{"TRAP", "Trapano a percussione", "NR", 2, 89.90, 10, 5}}) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = x.codice;
    r->Riga.Descrizione = x.descrizione;
    r->Riga.UnitaMisura = x.um;
    r->Riga.Quantita = x.q;
    r->Riga.Prezzo = x.prezzo;
    r->Riga.Sconto1 = x.s1;
    r->Riga.Sconto2 = x.s2;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
  const std::string pdf = Pdf("Fattura Def.Pdp");
  ASSERT_EQ(PaginePdf(pdf), 1);
  const std::string testo = TestoPagina(pdf, 1);
  // "Quantit" stops before the last letter so that the match does not depend on how an accented
  // letter comes out of pdftotext.
  for (const char* atteso : {"Ferramenta Neri Srl", "Via Garibaldi 12", "www.neri.example", "Bianchi Forniture Srl",
                             "Corso Italia 8", "20121 Milano MI", "01234567897", "BNCMRA80A01F205X", "Fattura", "17",
                             "04/05/2026", "VITE6", "Vite M6 zincata", "TRAP", "Trapano a percussione", "PZ", "100",
                             "89,90", "12,00", "153,73", "165,73", "36,46", "202,19", "Codice", "Descrizione",
                             "Quantit", "Importo", "IVA", "TOTALE DOCUMENTO", "Partita IVA", "Codice Fiscale"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
  // Word boxes (points) of the page: none may cut into another.
  const std::string bbox = Esegui("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  std::regex re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  struct Box {
    double x1, y1, x2, y2;
    std::string w;
  };
  std::vector<Box> boxes;
  for (std::sregex_iterator it(bbox.begin(), bbox.end(), re), end; it != end; ++it)
    boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  // With few or no boxes the loop below would find no overlap and pass without having checked
  // anything.
  ASSERT_GT(boxes.size(), 40u);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      // The shared width and height of two boxes; a negative value is the gap between them. Boxes
      // spanning 10..30 and 25..40 give dx = 30 - 25 = 5.
      const double dx = std::min(a.x2, b.x2) - std::max(a.x1, b.x1), dy = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
      // Both directions must overlap before two words collide. The small allowances, in points,
      // let boxes touch, as those of neighbouring words and close lines may.
      EXPECT_FALSE(dx > 0.5 && dy > 1.0) << a.w << " / " << b.w;
    }
}

// The shipped invoice layout over the shipped data folder: the VAT summary names each rate as the
// VAT table describes it, taxed rates as much as exempt ones, as the reader of the PDF sees it.
class DriverDistribuito : public Driver {
 protected:
  // The base runs first because it provides the folder that the archives are copied into. Server
  // and archive folders both point at that copy, so the test works on its own data, and the
  // archive's type is set before it is loaded.
  void SetUp() override {
    Driver::SetUp();
    const std::string dati = dir + "Archivi/";
    qortest::CopiaArchiviDistribuiti(dati);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = dati;
    ArchArticoli = new RecArchivio;
    ArchArticoli->TipoArc7 = AArticoli78;
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
  }
  void TearDown() override {
    // Released in the reverse order of SetUp: first the archive descriptors, then what the base
    // fixture set up.
    LiberaDescrittoriArchivi();
    Driver::TearDown();
  }
};

TEST_F(DriverDistribuito, TheShippedLayoutsVatSummaryDescribesEveryRate) {
  ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dir + "Fattura Def.Pdp"));
  DocAttivo.TipoDocAttivo = 1;
  RecTestataDoc& t = TestataDoc;
  t.NomeDestinatario = "Bianchi Forniture Srl";
  t.NomeDocumento = "Fattura";
  t.NumeroDoc = 18;
  t.GiornoDoc = 4, t.MeseDoc = 5, t.AnnoDoc = 2026;
  // 22 %, 4 % and an exempt rate (N4, VAT 0).
  const double codici[] = {22, 4, 1000}, imponibili[] = {100, 50, 30}, iva[] = {22, 2, 0};
  // The three arrays run in parallel, one rate per index. The third code, 1000, identifies an
  // exempt rate in the table and is not a percentage, which is why its VAT is 0.
  for (int i = 0; i < 3; ++i) {
    t.CodiceIva[i] = codici[i];
    t.ImponibileIva[i] = imponibili[i];
    // The totals are summed onto a heading that has to start at zero; they end at 180 taxable and
    // 24 VAT, so the document comes to 204.
    t.TotaleImponibile += imponibili[i];
    t.TotaleIva += iva[i];
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(i);
    r->Riga.Descrizione = "Articolo";
    r->Riga.Quantita = 1;
    r->Riga.Prezzo = imponibili[i];
    r->Riga.CodiceIva = codici[i];
    AccodaRiga(r);
  }
  t.TotaleDocumento = t.TotaleImponibile + t.TotaleIva;
  const std::string testo = TestoPagina(Pdf("Fattura Def.Pdp"), 1);
  for (const char* atteso : {"Aliquota ordinaria 22%", "Aliquota minima 4%", "N4 esenti art. 10 DPR 633/72"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
}

// Invoice 1 of series A and invoice 1 of series B of one year on the shipped layout: the reader of
// the PDFs finds "01" on the first and "1/B" on the second, as their e-invoices say.
TEST_F(DriverDistribuito, TheShippedLayoutPrintsTheNumberAsIssuedWithItsSeries) {
  ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dir + "Fattura Def.Pdp"));
  DocAttivo.TipoDocAttivo = 1;
  const struct {
    int serie;
    int giorno, mese;
    const char* numero;
    const char* altro;  // the other series' number, never on this page
  } casi[] = {{0, 2, 3, "01", "1/B"}, {1, 7, 4, "1/B", "01"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.numero);
    // The series is a global setting and not part of the heading, so it is chosen for each turn
    // and set back to 0 after the loop.
    ImpostaBollettario(c.serie);
    RecTestataDoc& t = TestataDoc;
    // Heading and lines are emptied so that nothing of the first invoice can appear on the second.
    t = RecTestataDoc{};
    SvuotaRighe();
    t.NomeDestinatario = "Bianchi Forniture Srl";
    t.NomeDocumento = "Fattura";
    t.NumeroDoc = 1;
    t.GiornoDoc = c.giorno, t.MeseDoc = c.mese, t.AnnoDoc = 2026;
    t.CodiceIva[0] = 22;
    t.ImponibileIva[0] = t.TotaleImponibile = 100;
    t.TotaleIva = 22;
    t.TotaleDocumento = 122;
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Descrizione = "Articolo";
    r->Riga.Quantita = 1;
    r->Riga.Prezzo = 100;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
    // The numbers are compared with whole words: as a plain substring "01" could turn up inside
    // some longer figure on the page.
    std::vector<std::string> parole;
    for (const Parola& w : ParolePagina(Pdf("Fattura Def.Pdp"), 1)) parole.push_back(w.Testo);
    const auto ha = [&](const std::string& x) { return std::find(parole.begin(), parole.end(), x) != parole.end(); };
    EXPECT_TRUE(ha(c.numero)) << TestoPagina(Pdf("Fattura Def.Pdp"), 1);
    EXPECT_FALSE(ha(c.altro));
  }
  ImpostaBollettario(0);
}

// The words printed right of a caption on its line, within the caption's box: what the reader of
// the page takes as the caption's figure.
std::string FiguraDi(std::vector<Parola> parole, const std::string& didascalia) {
  // The page's words as the reader sees them: pdftotext writes an apostrophe as an entity.
  for (Parola& w : parole)
    for (size_t p; (p = w.Testo.find("&apos;")) != std::string::npos;) w.Testo.replace(p, 6, "'");
  // The caption is split at its spaces because the page comes as single words: "Totale merce" is
  // looked for as "Totale" followed by "merce".
  std::vector<std::string> cercate;
  for (size_t p = 0, q; p < didascalia.size(); p = q + 1) {
    q = didascalia.find(' ', p);
    if (q == std::string::npos) q = didascalia.size();
    cercate.push_back(didascalia.substr(p, q - p));
  }
  // The sum is on the left of the comparison because the sizes are unsigned: subtracting a long
  // caption from a short page would wrap round to a huge limit.
  for (size_t i = 0; i + cercate.size() <= parole.size(); ++i) {
    bool uguali = true;
    // The caption's words must follow each other in the list and lie within 1 mm of the first
    // one's height, so a match cannot run over two printed lines.
    for (size_t k = 0; k < cercate.size() && uguali; ++k)
      uguali = parole[i + k].Testo == cercate[k] && std::abs(parole[i + k].y - parole[i].y) < 1;
    if (!uguali) continue;
    const Parola& ultima = parole[i + cercate.size() - 1];
    // The box a caption stands in: the totals' on the right, the charges' two columns on the left.
    const double larghezza = parole[i].x > 120 ? 72 : 54;
    std::vector<Parola> accanto;
    for (const Parola& w : parole)
      if (std::abs(w.y - parole[i].y) < 1.5 && w.x > ultima.x + 0.5 && w.x < parole[i].x + larghezza) accanto.push_back(w);
    // The order of the words in pdftotext's output need not be left to right, and figures such as
    // "22 10,00" are compared as read across the line.
    std::sort(accanto.begin(), accanto.end(), [](const Parola& a, const Parola& b) { return a.x < b.x; });
    std::string r;
    for (const Parola& w : accanto) r += (r.empty() ? "" : " ") + w.Testo;
    // The first place where the caption stands decides. If nothing is printed beside it the result
    // is empty, which differs from the text returned for a caption that is not found.
    return r;
  }
  return "(non stampato: " + didascalia + ")";
}

// The shipped invoice layout prints what stands between the lines and the total: goods, the
// document's discounts and charges, stamp duty, the total before the withholding and the
// withholding itself, so that the printed figures add up to "TOTALE DOCUMENTO".
TEST_F(DriverDistribuito, TheShippedLayoutPrintsChargesDiscountsAndWithholding) {
  ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dir + "Fattura Def.Pdp"));
  DocAttivo.TipoDocAttivo = 1;
  struct Riga {
    const char* codice;
    double q, prezzo, s1, s2;
  };
  struct Caso {
    const char* nome;
    std::vector<Riga> righe;
    // Fills in only what sets the case apart; it runs after the common fields and may therefore
    // overwrite them.
    std::function<void(RecTestataDoc&)> testata;
    std::vector<std::pair<const char*, const char*>> figure;  // caption, the figure printed beside it
  };
  const Caso casi[] = {
      // 100 x 0,12 = 12,00 and 2 x 89,90 less 10+5 % = 153,73: goods 165,73; with the transport
      // 175,73 taxable, 38,66 VAT (175,73 x 22 % = 38,6606), 214,39.
      {"trasporto",
       {{"VITE6", 100, 0.12, 0, 0}, {"TRAP", 2, 89.90, 10, 5}},
       [](RecTestataDoc& t) {
         t.TotaleMerce = 165.73;
         // The charge is printed with its VAT rate in front of the amount, hence the expected
         // figure "22 10,00".
         t.SpeseTrasporto = 10, t.IvaTrasporto = 22;
         t.ImponibileIva[0] = t.TotaleImponibile = 175.73;
         t.TotaleIva = 38.66;
         t.TotaleDocumento = 214.39;
       },
       {{"Totale merce", "165,73"}, {"Trasporto", "22 10,00"}, {"Totale imponibile", "175,73"},
        {"Totale IVA", "38,66"}, {"Totale fattura", "214,39"}, {"TOTALE DOCUMENTO", "214,39"}}},
      // 250,00 less 10 %: 225,00 taxable, 49,50 VAT, 2,00 stamp duty (exempt): 276,50; 20 % of
      // 225,00 withheld, 45,00: 231,50 to pay.
      {"ritenuta",
       {{"CONS", 1, 250, 0, 0}},
       [](RecTestataDoc& t) {
         t.TotaleMerce = 250;
         t.Sconto1 = 10;
         t.SpeseBolli = 2;
         t.TotaleEsente = 2;
         t.PercRitenuta = 20;
         t.ImportoRitenuta = 45;
         t.ImponibileIva[0] = t.TotaleImponibile = 225;
         t.TotaleIva = 49.5;
         t.TotaleDocumento = 231.5;
       },
       {{"Totale merce", "250,00"}, {"Sconto %", "10"}, {"Spese bolli", "2,00"}, {"Totale esente", "2,00"},
        {"Totale imponibile", "225,00"}, {"Totale IVA", "49,50"}, {"Totale fattura", "276,50"},
        {"Ritenuta d'acconto", "20 45,00"}, {"TOTALE DOCUMENTO", "231,50"}}},
      // 100,00 + 22 % is 122,00; 5,00 off the whole: 117,00, that is 95,90 + 21,10.
      {"sconto forfettario",
       {{"LAMP", 1, 100, 0, 0}},
       [](RecTestataDoc& t) {
         t.TotaleMerce = 100;
         t.ScontoForfettario = 5;
         // The discount applies to the amount with VAT, so the taxable part is worked back: 117 /
         // 1,22 = 95,90, and 117 - 95,90 leaves 21,10 of VAT.
         t.ImponibileIva[0] = t.TotaleImponibile = 95.9;
         t.TotaleIva = 21.1;
         t.TotaleDocumento = 117;
       },
       {{"Totale merce", "100,00"}, {"Sconto forfettario", "5,00"}, {"Totale imponibile", "95,90"},
        {"Totale IVA", "21,10"}, {"TOTALE DOCUMENTO", "117,00"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SvuotaRighe();
    // A fresh heading for each case, otherwise the transport charge of the first would still be
    // printed on the second.
    TestataDoc = RecTestataDoc{};
    RecTestataDoc& t = TestataDoc;
    t.NomeDestinatario = "Bianchi Forniture Srl";
    t.NomeDocumento = "Fattura";
    t.NumeroDoc = 19;
    t.GiornoDoc = 4, t.MeseDoc = 5, t.AnnoDoc = 2026;
    t.CodiceIva[0] = 22;
    c.testata(t);
    for (const Riga& x : c.righe) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = x.codice;
      r->Riga.Descrizione = "Articolo";
      r->Riga.Quantita = x.q;
      r->Riga.Prezzo = x.prezzo;
      r->Riga.Sconto1 = x.s1;
      // The second discount is stored as a whole number; a fraction in the case table would be cut
      // off here.
      r->Riga.Sconto2 = static_cast<int32_t>(x.s2);
      r->Riga.CodiceIva = 22;
      AccodaRiga(r);
    }
    const std::string pdf = Pdf("Fattura Def.Pdp");
    ASSERT_EQ(PaginePdf(pdf), 1);
    const std::vector<Parola> parole = ParolePagina(pdf, 1);
    for (const auto& [didascalia, figura] : c.figure)
      EXPECT_EQ(FiguraDi(parole, didascalia), figura) << didascalia;
  }
  SvuotaRighe();
}

// ---------------------------------------------------------------------------------------- copies

TEST_F(Driver, EachCopyIsOneJobAndZeroCopiesPrintNothing) {
  Salva("Fattura.Pdp", Modello());
  Righe(2);
  struct Caso {
    int copie;
    size_t lavori;
    bool esito;
  };
  for (const Caso& c : {Caso{2, 2, true}, Caso{1, 1, true}, Caso{0, 0, false}, Caso{-1, 0, false}}) {
    // Clears the jobs of the previous turn, so the count checked below belongs to this number of
    // copies alone, and then restores the fixture's printer settings.
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(cartellaStampe);
    SetPrintersForTest({"Ufficio"}, 0);
    StampaModelloStato.NumeroCopie = c.copie;
    EXPECT_EQ(StampaModello("Fattura.Pdp", false, false, true, 0), c.esito) << c.copie;
    ASSERT_EQ(PrintJobs().size(), c.lavori) << c.copie;
    for (const TPrintJob& j : PrintJobs()) {
      // Copies are separate jobs and not a count inside one job, so each job asks for a single
      // copy.
      EXPECT_EQ(j.Copies, 1);
      EXPECT_EQ(j.Pages, 1);
    }
  }
}

TEST_F(Driver, ARefusedFirstCopyStopsThePrintLeavesNoFileAndLogsLpsWords) {
  Salva("Fattura.Pdp", Modello());
  Righe(2);
  const std::string lp = dir + "lp";
  qortest::WriteFileBytes(lp, "#!/bin/sh\necho \"lp: coda ferma\" >&2\nexit 1\n");
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  // In headless mode the command would not be run, so it is switched off to let the script answer.
  SetPrintHeadless(false);
  SetPrintCommand(lp);
  StampaModelloStato.NumeroCopie = 2;
  EXPECT_FALSE(StampaModello("Fattura.Pdp", false, false, true, 0));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore durante la stampa"});
  // Two copies were asked for, but the refusal of the first ends the print: one job, not sent, and
  // its file is gone from the folder.
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_FALSE(PrintJobs()[0].Sent);
  EXPECT_TRUE(std::filesystem::is_empty(cartellaStampe));
  EXPECT_NE(qortest::ReadFileBytes(dir + "ErrDebug3.dat").find("lp: coda ferma"), std::string::npos);
}

TEST_F(Driver, WithoutPrintersThePrintGivesTheErrorAndKeepsNoJob) {
  Salva("Fattura.Pdp", Modello());
  Righe(1);
  SetPrintHeadless(false);
  // An empty list with -1 as the default: no printer at all, as opposed to printers with none
  // chosen.
  SetPrintersForTest({}, -1);
  EXPECT_FALSE(StampaModello("Fattura.Pdp", false, false, true, 0));
  EXPECT_EQ(Messaggi(),
            std::vector<std::string>{"Nessuna stampante disponibile: installare una stampante oppure creare il PDF"});
  EXPECT_TRUE(PrintJobs().empty());
  // A PDF needs no printer.
  EXPECT_EQ(PaginePdf(Pdf("Fattura.Pdp")), 1);
  // Still the one message from the failed print: making the PDF added none.
  EXPECT_EQ(Messaggi().size(), 1u) << Messaggi().back();
}

// -------------------------------------------------------------------------------- preview picture

TEST_F(Driver, PreviewPictureSizeFromTheScreenAndTheSheetInMillimetres) {
  struct Caso {
    int schermo, larghezza, altezza, w, h;
  };
  // The height follows the sheet's proportions: 961 x 297 / 210 = 1359, and for the landscape
  // sheet 1062 x 210 / 297 = 751. A height of 0 gives the same picture as A4, and a sheet in
  // tenths of a millimetre the same as one in millimetres.
  for (const Caso& c : {Caso{1024, 210, 297, 961, 1359}, Caso{1280, 210, 297, 961, 1359},
                        Caso{1024, 2100, 2970, 961, 1359},  // tenths of a millimetre
                        Caso{1024, 210, 0, 961, 1359}, Caso{800, 297, 210, 1062, 751}}) {
    Screen->Width = c.schermo;
    ParametriModello = RecParametriModello{};
    ParametriModello.LarghezzaFoglio = c.larghezza;
    ParametriModello.AltezzaFoglio = c.altezza;
    CreaBitmapAnteprima();
    EXPECT_EQ(BitmapAnteprima().Width(), c.w) << c.larghezza;
    EXPECT_EQ(BitmapAnteprima().Height(), c.h) << c.larghezza;
  }
}

TEST_F(Driver, PreviewDrawsTheSheetWithAGreyOutlineAndAShadow) {
  Salva("Fattura.Pdp", Modello());
  ASSERT_TRUE(StampaModello("Fattura.Pdp", true, false, true, 0));
  const TBitmap& b = BitmapAnteprima();
  ASSERT_EQ(b.Width(), 961);
  // Scale 961 * 0.98 / 210, offset 3: the sheet from (3, 3) to (945, 1335).
  EXPECT_EQ(b.GetPixel(3, 600), RGB(128, 128, 128));
  EXPECT_EQ(b.GetPixel(500, 3), RGB(128, 128, 128));
  // The shadow is six pixels wide on the right and at the bottom; the seventh pixel, 952 or 1342,
  // is white again.
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(b.GetPixel(945 + k, 600), clBlack) << k;
    EXPECT_EQ(b.GetPixel(500, 1335 + k), clBlack) << k;
  }
  EXPECT_EQ(b.GetPixel(952, 600), clWhite);
  EXPECT_EQ(b.GetPixel(500, 1342), clWhite);
  EXPECT_EQ(b.GetPixel(948, 5), clWhite);   // the shadow starts six pixels down
  EXPECT_EQ(b.GetPixel(5, 1338), clWhite);  // and six pixels in
}

// ------------------------------------------------------------------------------ discount in goods

TEST_F(Driver, DiscountInGoodsLinesArePrintedWithoutChangingTheDocument) {
  Salva("Fattura.Pdp", Modello());
  ParametriDocumento.EvidenziaScontoMerci = true;
  Righe(2);
  // Two pieces at 10 with a 100 % discount: a line given away whole, which is what calls for the
  // extra lines about the discount in goods.
  ListaRigheDoc.PrimaRigaDoc->Riga.Quantita = 2;
  ListaRigheDoc.PrimaRigaDoc->Riga.Prezzo = 10;
  ListaRigheDoc.PrimaRigaDoc->Riga.Sconto1 = 100;
  // Printed twice because extra lines left behind in the document would show in the second PDF as
  // doubled text and in the line count as more than 2.
  for (int volta = 1; volta <= 2; ++volta) {
    const std::string t = TestoPagina(Pdf("Fattura.Pdp"), 1);
    EXPECT_EQ(Conta(t, "Sconto merce per un valore di Euro"), 1) << volta << "\n" << t;
    EXPECT_EQ(Conta(t, "IVA esclusa art. 15 n. 2 D.P.R. 26/10/72 n. 633."), 1) << volta;
    EXPECT_EQ(ContaRighe(), 2);
  }
  // Without a line given away, no such lines.
  ListaRigheDoc.PrimaRigaDoc->Riga.Sconto1 = 50;
  EXPECT_EQ(Conta(TestoPagina(Pdf("Fattura.Pdp"), 1), "Sconto merce"), 0);
}

}  // namespace stampa_test

namespace stampa_test {

// A copied layout whose picture file is missing: 35 lines at ten to a page print on four pages,
// the file named once in the run (message and error log), not once a page; a second run tells it
// again, once.
TEST_F(Driver, AMissingLayoutPictureIsToldOncePerRun) {
  RecParametriModello m = Modello();
  // The name has no folder of its own; the expected message shows that it is looked for in the
  // documents folder.
  m.ImmaginiModello[0] = {true, "LogoCopiato.bmp", 10, 50, 10, 30, false, false};
  Salva("Copiato.Pdp", m);
  Righe(35);
  const std::string avviso = "File immagine \"" + dir + "LogoCopiato.bmp\" non trovato";
  for (int giro = 1; giro <= 2; ++giro) {
    SCOPED_TRACE(giro);
    // Clears the messages but not the error log, which is why each run expects one message while
    // the log's count grows with giro.
    ModalDriver::Reset();
    const std::string pdf = Pdf("Copiato.Pdp");
    EXPECT_EQ(PaginePdf(pdf), 4);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{avviso});
    EXPECT_EQ(Conta(qortest::ReadFileBytes(PercorsoProgramma("ErrorNumGlobal.tmp")), "LogoCopiato.bmp"), giro);
  }
}

}  // namespace stampa_test
