/*
 * Checks label printing from the position of one label to the finished PDF. Tests fill the globals
 * ParametriEtichette (the layout) and OpzioniEtichette (the run), call EseguiStampaEtichette with
 * true for the preview or false for the print, and then read StatoEtichette, the print jobs, the
 * messages shown or the output itself. Some drawing functions are called directly on the preview
 * bitmap and judged by its pixels. Barcodes are judged by scanning: the PDF is rasterised, cut
 * into labels and read by an outside program.
 */
#include "printing/qoStEticStampa.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qoStEtic.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qomodpdpDis.h"
#include "support/ArchivioProva.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoStEticStampa_test {

// Prepares a headless printer that writes to a folder of its own, and owns the archive whose items
// are printed. The archive must live as long as the run, because OpzioniEtichette.Archivio only
// points to it.
class EtichetteStampaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // A fixed screen size keeps what is measured on the preview independent of the machine that
    // runs the tests.
    Screen->Width = 1024;
    Screen->Height = 768;
    cartellaStampe = qortest::NewTempDir("etichette");
    // The reset comes first, so that the settings made after it are the ones in force when a test
    // prints.
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(cartellaStampe);
    SetPrintersForTest({"Ufficio"}, 0);
    RegistraCodiciBarre();
  }
  void TearDown() override {
    // Printer state is shared between tests, so it is cleared here; headless mode is set again so
    // that no later test meets a real printer.
    ResetPrinter();
    SetPrintHeadless(true);
    ArchiviTest::TearDown();
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> testi;
    // Only message boxes count. Shown() lists other windows as well, such as the print dialog, and
    // those would spoil the comparisons with an exact list.
    for (const auto& m : ModalDriver::Shown())
      if (m.FormClass == "TFormDomand") testi.push_back(m.Text);
    return testi;
  }
  // Items with code, description and EAN, all selected.
  RecArchivio* Articoli(int quanti) {
    qortest::ArchivioProva a("Articoli", AArticoli78, {{"Codice", 10, 1}, {"Descrizione", 30, 3}, {"Ean", 13, 2}});
    for (int i = 1; i <= quanti; ++i) {
      // Twelve digits, "80123450" and the number padded to four, then the check digit: item 1 is
      // 801234500001 with check digit 2. More than 9999 items would make 4 - size wrap round,
      // since it is unsigned, and the string constructor would throw.
      std::string ean = "80123450" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
      ean += std::to_string(CheckEan(ean));
      a.Elemento({"ART" + std::to_string(i), "Articolo numero " + std::to_string(i), ean});
    }
    EXPECT_TRUE(a.Scrivi());
    // The fixture owns the archive and the caller only borrows the pointer. A second call to
    // Articoli() deletes the earlier archive and leaves old pointers dangling.
    archivio.reset(a.Carica());
    ImpostaValidoSel(archivio->PE, true);
    OpzioniEtichette.Archivio = archivio.get();
    return archivio.get();
  }
  // A print to a PDF file through the print dialog.
  std::string StampaSuFile(const std::string& nome) {
    const std::string pdf = cartellaStampe + nome;
    // The output file is set while the dialog is open, as a user would choose it, and returning
    // true confirms the dialog. The path is captured by value.
    ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
      Printer().OutputFile = pdf;
      return true;
    });
    EXPECT_TRUE(EseguiStampaEtichette(false)) << qortest::JoinLines(Messaggi());
    return pdf;
  }
  // A 3 x 8 sheet of 70 x 36 mm labels from 4 mm down, each with its EAN from field 3.
  static void FoglioConEan() {
    // The numbers of columns and rows are not set here, so the sheet relies on ParametriEtichette
    // still holding 3 and 8. Three labels of 70 mm fill the 210 mm exactly, and 4 + 8 * 36 = 292
    // mm fits in 297.
    RecParametriEtichette& p = ParametriEtichette;
    p.LarghezzaUtile = 210;
    p.AltezzaUtile = 297;
    p.SpazioInizialeFoglio = 4;
    p.PassoX = 70;
    p.PassoY = 36;
    p.StampaEanOk = true;
    p.CampoEan = 3;
    p.EanSinistra = 8;
    p.EanAlto = 2;
    p.EanAltezzaCodice = 13;
    p.ModuloNominale = 0.33;
  }
  // What a scanner reads on label i (from 0) of that sheet, rasterised from the PDF at 300 dpi.
  std::string LeggiEtichetta(const std::string& pdf, int i) {
    // Pitch and top margin repeat the numbers of FoglioConEan(), so the two must change together.
    // Label 4 is row 1, column 1: at 11.81 pixels per mm its corner is at x = 826 and y = 472.
    const int riga = i / 3, colonna = i % 3;
    const double dpmm = 300 / 25.4;
    const int x = static_cast<int>(colonna * 70 * dpmm), y = static_cast<int>((4 + riga * 36) * dpmm);
    // Cutting out one label keeps the codes of its neighbours out of the reading. With -singlefile
    // the image is named just "et.png", without a page number, and only the first page asked for
    // is drawn.
    const std::string png = cartellaStampe + "et";
    qortest::UscitaComando("pdftoppm -r 300 -gray -png -singlefile -x " + std::to_string(x) + " -y " +
                           std::to_string(y) + " -W " + std::to_string(static_cast<int>(70 * dpmm)) + " -H " +
                           std::to_string(static_cast<int>(36 * dpmm)) + " '" + pdf + "' '" + png + "'");
    const std::string letto = qortest::UscitaComando("zbarimg -q '" + png + ".png' 2>/dev/null");
    // Each label uses the same file name. A leftover image would be read again if the next
    // rasterising failed.
    DeleteFile(png + ".png");
    return letto;
  }
  std::string cartellaStampe;
  struct Libera {
    void operator()(RecArchivio* a) const { delete a; }
  };
  std::unique_ptr<RecArchivio, Libera> archivio;
};

// Positions count from 1, along the row and then down. Position 6 of a 3-column sheet is index 5:
// row 5 / 3 = 1 and column 5 % 3 = 2, so x = 2 * 70 = 140 and y = 37. A column or row margin
// shifts its own labels only and does not add up: position 4 of the 2 x 5 sheet is at x = 3 + 105
// + 4 = 112 and y = 1 + 50 + 7 = 58.
TEST_F(EtichetteStampaTest, LabelsFillTheSheetRowByRowFromTheirMargins) {
  struct Caso {
    int colonne, righe;
    double passoX, passoY, spazioSx, spazioSu;
    std::vector<int> marginiColonna, marginiRiga;
    int posizione;
    double x, y;
  };
  const std::vector<Caso> casi = {
      {3, 8, 70, 37, 0, 0, {}, {}, 6, 140, 37},      // row 2, column 3
      {3, 8, 70, 37, 0, 0, {}, {}, 24, 140, 259},    // the last one
      {3, 8, 70, 37, 0, 0, {}, {}, 25, 0, 0},        // past the sheet: the first
      {3, 8, 70, 37, 0, 0, {}, {}, 0, 0, 0},         // none counts as the first
      {2, 5, 105, 50, 3, 1, {2, 4}, {0, 7}, 1, 5, 1},
      {2, 5, 105, 50, 3, 1, {2, 4}, {0, 7}, 4, 112, 58},
      {0, 2, 50, 30, 0, 0, {}, {}, 2, 0, 30},        // no columns count as one
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.colonne) + "x" + std::to_string(c.righe) + " at " + std::to_string(c.posizione));
    // Cases without margins write none, so unless the parameters are cleared the margins of the 2
    // x 5 sheet would carry over to the last case.
    AzzeraParametriEtichette();
    RecParametriEtichette& p = ParametriEtichette;
    p.NumColonne = c.colonne;
    p.NumRighe = c.righe;
    p.PassoX = c.passoX;
    p.PassoY = c.passoY;
    p.SpazioSinistraFoglio = c.spazioSx;
    p.SpazioInizialeFoglio = c.spazioSu;
    for (size_t i = 0; i < c.marginiColonna.size(); ++i) p.MarginiColonna[i] = c.marginiColonna[i];
    for (size_t i = 0; i < c.marginiRiga.size(); ++i) p.MarginiRiga[i] = c.marginiRiga[i];
    PosizionaEtichetta(c.posizione);
    EXPECT_DOUBLE_EQ(StatoEtichette.OrigineX, c.x);
    EXPECT_DOUBLE_EQ(StatoEtichette.OrigineY, c.y);
  }
}

// With 5 labels already used, 24 - 5 = 19 places are left on the first sheet. The preview shows
// one sheet and stops there, while the print goes on with the 20th label at position 1 of a second
// sheet.
TEST_F(EtichetteStampaTest, APartlyUsedSheetContinuesOnANewSheetOrEndsThePreview) {
  Articoli(1);
  ParametriEtichette.CopieEsatte = 20;
  ParametriEtichette.CampiArchivioEtic[0] = RecParEtc2{"Arial", 40, 0, 10, 0, 2, 10, 0};
  OpzioniEtichette.PrimoFoglioParziale = true;
  OpzioniEtichette.EtichetteUsate = 5;

  EXPECT_TRUE(EseguiStampaEtichette(true));
  EXPECT_EQ(StatoEtichette.Etichette, 19);  // positions 6 to 24, then the preview stops
  EXPECT_TRUE(StatoEtichette.Stop);

  StampaSuFile("Parziale.pdf");
  EXPECT_EQ(StatoEtichette.Etichette, 20);
  EXPECT_EQ(StatoEtichette.Posizione, 1);  // the 20th opens the second sheet
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_EQ(PrintJobs()[0].Pages, 2);
}

// Mode 0 takes CopieEsatte, 2 the line's quantity, 3 its packages and 1 a field of the element.
// Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. In mode 2 a quantity of 0 gives no
// labels, and the 9 packages are not used instead.
TEST_F(EtichetteStampaTest, CopiesFollowTheRuleOfTheLayout) {
  RecArchivio* a = Articoli(1);
  RecRigaDoc riga;
  struct Caso {
    int modo;
    double quantita, colli;
    int attese;
  };
  const std::vector<Caso> casi = {
      {2, 2.5, 0, 2}, {2, 3.5, 0, 4}, {2, 0, 9, 0}, {3, 7, 1.5, 2}, {0, 9, 9, 3},
  };
  for (const Caso& c : casi) {
    ParametriEtichette.ModoCopie = c.modo;
    ParametriEtichette.CopieEsatte = 3;
    riga.Riga.Quantita = c.quantita;
    riga.Riga.Colli = c.colli;
    EXPECT_EQ(CopieElementoEtic(a->PE, &riga), c.attese) << c.modo << " " << c.quantita;
  }
  // From a field of the element: its whole-number value.
  ParametriEtichette.ModoCopie = 1;
  ParametriEtichette.CampoCopie = 1;
  // Mode 1 needs no document line, so null is accepted here. Text that is not a number gives 0
  // copies rather than an error.
  EXPECT_EQ(CopieElementoEtic(a->PE, nullptr), 0);  // "ART1" is no number
}

TEST_F(EtichetteStampaTest, TextsShrinkToFitUnlessCutAndBarcodesPrintWithoutText) {
  ParametriEtichette.LarghezzaUtile = 200;
  // The drawing functions are called without a run, so the test itself sets up what they rely on:
  // the preview as destination, its bitmap, the scale and the position of the label.
  StatoEtichette.Anteprima = true;
  StatoStampa.Destinazione = DEST_ANTEPRIMA;
  CreaAnteprimaEtichette();
  ImpostaScalaEtichette();
  PosizionaEtichetta(1);
  TCanvas& c = BitmapAnteprima().Canvas();
  const std::string testo = "Descrizione piuttosto lunga";
  c.Font.Name = "Arial";
  c.Font.Size = 12;
  c.Font.Style = 0;
  // A third of the text's width at 12 points, converted from pixels to mm. Fitting it by
  // proportion alone would take about 4 points; the expected 6 shows that the reduction stops
  // there. With TroncaDati the size stays 12.
  const double larghezzaMm = c.TextWidth(testo) / 3.0 / StatoEtichette.ScalaX;
  for (bool tronca : {false, true}) {
    SCOPED_TRACE(tronca ? "Tronca dati" : "shrunk");
    OpzioniEtichette.TroncaDati = tronca;
    // Cleared so that a size left by the previous round cannot pass for the result of this one.
    StatoEtichette.Dimensione = 0;
    DisegnaTestoEtic(testo, ALLINEA_SX, "Arial", 5, 10, static_cast<int>(larghezzaMm + 0.5), 0, 12, 0);
    EXPECT_EQ(StatoEtichette.Dimensione, tronca ? 12 : 6);
  }

  // Lung1 0 with a barcode height: bars, and nothing where the text would be.
  BitmapAnteprima().SetSize(BitmapAnteprima().Width(), BitmapAnteprima().Height());
  // A fresh bitmap removes the text drawn above, which would otherwise be counted among the dark
  // pixels.
  CreaAnteprimaEtichette();
  RecParEtc2 voce{"Arial", 0, 0, 12, 0, 5, 40};
  voce.xCodBar = 5;
  voce.yCodBar = 20;
  voce.hCodBar = 10;
  StampaCampoEtic(voce, "ART123", ALLINEA_SX);
  // Counts the dark pixels of a rectangle, right and bottom edges excluded. The lowest colour byte
  // is enough to tell black from white.
  auto scuri = [](int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += (BitmapAnteprima().GetPixel(x, y) & 0xFF) < 128 ? 1 : 0;
    return n;
  };
  // The bars run from 20 to 30 mm down, so 21 to 29 lies well inside them whatever the rounding.
  // The strip from 2 to 18 mm is where the text would go and must stay white.
  EXPECT_GT(scuri(ConvertiXEtic(5), ConvertiYEtic(21), ConvertiXEtic(25), ConvertiYEtic(29)), 0);
  EXPECT_EQ(scuri(ConvertiXEtic(5), ConvertiYEtic(2), ConvertiXEtic(45), ConvertiYEtic(18)), 0);
  voce.DisParamOk = true;
  // Now the field has a length of 40 and would have room for its text; with DisParamOk set, still
  // only the bars may appear.
  voce.Lung1 = 40;
  CreaAnteprimaEtichette();
  StampaCampoEtic(voce, "ART123", ALLINEA_SX);
  EXPECT_GT(scuri(ConvertiXEtic(5), ConvertiYEtic(21), ConvertiXEtic(25), ConvertiYEtic(29)), 0);
  EXPECT_EQ(scuri(ConvertiXEtic(5), ConvertiYEtic(2), ConvertiXEtic(45), ConvertiYEtic(18)), 0);
}

// The same field number can be blank for one kind of document and filled for another.
// NomeDestinazione stays stored when the kind changes to 5, so the blank comes from the kind and
// not from missing data.
TEST_F(EtichetteStampaTest, DocumentDataFollowTheKindAndTheLine) {
  TestataDoc.NomeDestinazione = "Magazzino Nord";
  TestataDoc.NomeDestinatario = "Rossi Srl";
  DocAttivo.TipoDocAttivo = 1;
  EXPECT_EQ(ValoreCampoTestataEtic(8), "Magazzino Nord");
  DocAttivo.TipoDocAttivo = 5;  // purchase invoices carry no goods destination
  EXPECT_EQ(ValoreCampoTestataEtic(8), "");
  EXPECT_EQ(ValoreCampoTestataEtic(4), "Rossi Srl");
  EXPECT_EQ(NomeCampoTestataEtic(4), "Nome destinatario");
  // A header field number without a meaning gives an empty text rather than an error, and so does
  // the name of line field 5 below.
  EXPECT_EQ(ValoreCampoTestataEtic(47), "");

  RecRigaDoc riga;
  riga.Riga.Codice = "A1";
  riga.Riga.Quantita = 0;
  EXPECT_EQ(ValoreCampoRigaEtic(1, &riga), "A1");
  EXPECT_EQ(ValoreCampoRigaEtic(8, &riga), "");   // zero prints blank
  EXPECT_EQ(ValoreCampoRigaEtic(10, &riga), "");  // no discount: nothing, so no name alone
  EXPECT_EQ(NomeCampoRigaEtic(5), "");
}

// One label a sheet makes 21 copies into 21 pages. With a pause every 10 sheets, the question
// comes when the next sheet is already open, so the page numbers seen are 11 and 21.
TEST_F(EtichetteStampaTest, ThePauseComesAfterEveryNSheets) {
  Articoli(1);
  ParametriEtichette.NumColonne = 1;
  ParametriEtichette.NumRighe = 1;
  ParametriEtichette.CopieEsatte = 21;
  OpzioniEtichette.PausaFogli = true;
  OpzioniEtichette.FogliPausa = 10;
  std::vector<int> fogliAllaPausa;
  // One script is registered for each expected pause, and each notes the page number at the moment
  // of the question.
  ModalDriver::Script("TFormDomand", [&](TForm& f) {
    fogliAllaPausa.push_back(Printer().PageNumber());
    f.ModalResult = mrOk;
  });
  ModalDriver::Script("TFormDomand", [&](TForm& f) {
    fogliAllaPausa.push_back(Printer().PageNumber());
    f.ModalResult = mrOk;
  });
  StampaSuFile("Pausa.pdf");
  EXPECT_EQ(Messaggi(), std::vector<std::string>(2, "Pausa inserimento fogli"));
  EXPECT_EQ(fogliAllaPausa, (std::vector<int>{11, 21}));
  EXPECT_EQ(PrintJobs()[0].Pages, 21);
}

// A photo that does not read stops the run at its label: the labels before it still print and
// the run says what happened and where.
TEST_F(EtichetteStampaTest, AFailureStopsTheRunButPrintsWhatWasDrawnAndSaysSo) {
  // Six items, the fifth with an unreadable photo: four labels count as printed, the message names
  // label 5, and the sixth is not attempted. The PDF must still be produced, with ART4 in it and
  // without ART5.
  RecArchivio* a = Articoli(6);
  ParametriEtichette.FotoEtic = {true, 2, 20, 2, 20};
  ParametriEtichette.CampiArchivioEtic[0] = RecParEtc2{"Arial", 40, 0, 10, 0, 25, 10, 0};
  int n = 0;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    const std::string foto = CreaNomeFoto(a, e);
    // The folder of the photos may not exist yet in the test's archive, and neither of the two
    // ways of writing below is asked to create it.
    ForceDirectories(ExtractFilePath(foto));
    if (++n == 5) {
      qortest::WriteFileBytes(foto, "non una foto");
    } else {
      TBitmap b(40, 30);
      b.SaveToJpegFile(foto);
    }
  }
  const std::string pdf = cartellaStampe + "Guasto.pdf";
  // The dialog is scripted here because StampaSuFile() expects the run to succeed, and this one
  // has to return false.
  ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
    Printer().OutputFile = pdf;
    return true;
  });
  EXPECT_FALSE(EseguiStampaEtichette(false));
  EXPECT_EQ(StatoEtichette.Etichette, 4);
  ASSERT_EQ(Messaggi().size(), 1u);
  // rfind with position 0 can only match at the start, so this tests that the message begins with
  // these words; what follows may vary.
  EXPECT_EQ(Messaggi()[0].rfind("Errore: Errore durante la stampa: ", 0), 0u) << Messaggi()[0];
  EXPECT_NE(Messaggi()[0].find("(etichetta 5)"), std::string::npos) << Messaggi()[0];
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_TRUE(FileExists(pdf));
  const std::string testo = qortest::UscitaComando("pdftotext '" + pdf + "' -");
  EXPECT_NE(testo.find("ART4"), std::string::npos);
  EXPECT_EQ(testo.find("ART5"), std::string::npos);
}

// The symbols as a scanner reads them: every label of a 3 x 8 sheet printed to a PDF, rasterised
// at 300 dpi and cut label by label, gives its own Code 128 and EAN-13.
TEST_F(EtichetteStampaTest, EveryLabelScansWithItsOwnCodes) {
  // 24 items fill the 3 x 8 sheet exactly, so item i is label i and the first page holds them all.
  Articoli(24);
  FoglioConEan();
  RecParametriEtichette& p = ParametriEtichette;
  RecParEtc2& codice = p.CampiArchivioEtic[0];
  codice.xCodBar = 8;
  codice.yCodBar = 19;
  codice.hCodBar = 10;
  codice.sCodBar = 0.3;
  // Cut lines are drawn in the print too, to show that they do not disturb the reading of the
  // codes.
  OpzioniEtichette.EvidenziaTaglio = true;
  OpzioniEtichette.AncheInStampa = true;
  for (int riduzione : {0, 30}) {
    SCOPED_TRACE("reduction " + std::to_string(riduzione));
    p.PercRiduzione = riduzione;
    const std::string pdf = StampaSuFile("Codici" + std::to_string(riduzione) + ".pdf");
    int letti = 0;
    int i = 0;
    for (const ELEM* e = archivio->PE; e; e = e->Psucc, ++i) {
      const std::string letto = LeggiEtichetta(pdf, i);
      std::string record;
      LeggiTestoElemento(OpzioniEtichette.Archivio, e, record);
      const std::string art = "ART" + std::to_string(i + 1);
      // The EAN follows a code of 10 characters and a description of 30, so it starts at 40. A
      // change of the fields in Articoli() has to be carried over here.
      const std::string ean = record.substr(40, 13);
      EXPECT_NE(letto.find("CODE-128:" + art), std::string::npos) << art << ": " << letto;
      EXPECT_NE(letto.find("EAN-13:" + ean), std::string::npos) << art << ": " << letto;
      letti += letto.find("EAN-13:" + ean) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(letti, 24);
  }
}

// Items whose EAN has a wrong check digit print their labels without it, and one message after
// the print names each item and code with the digit it should have; the others scan.
TEST_F(EtichetteStampaTest, WrongEanCheckDigitsAreNamedOnceAfterThePrint) {
  // Check digits by hand (weights 3, 1 from the right): 801234500001 -> 2, 801234500002 -> 9,
  // 801234500003 -> 6, 801234500005 -> 0.
  struct Articolo {
    // For 801234500002 the weighted sum is 2 * 3 + 5 + 4 * 3 + 3 + 2 * 3 + 1 + 8 = 41, and 9
    // brings it to 50. The code of ART2 ends in 0 instead, so its bars are left out.
    const char* codice;
    const char* ean;
    bool scansione;
  } articoli[] = {{"ART1", "8012345000012", true},
                  {"ART2", "8012345000020", false},
                  {"ART3", "8012345000036", true},
                  {"ART5", "8012345000057", false}};
  qortest::ArchivioProva a("Articoli", AArticoli78, {{"Codice", 10, 1}, {"Descrizione", 30, 3}, {"Ean", 13, 2}});
  for (const Articolo& x : articoli) a.Elemento({x.codice, std::string("Articolo ") + x.codice, x.ean});
  ASSERT_TRUE(a.Scrivi());
  archivio.reset(a.Carica());
  ImpostaValidoSel(archivio->PE, true);
  OpzioniEtichette.Archivio = archivio.get();
  FoglioConEan();
  const std::string pdf = cartellaStampe + "EanErrati.pdf";
  ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
    Printer().OutputFile = pdf;
    return true;
  });
  EseguiStampaEtichette(false);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{
                            "Errore: Codici EAN non validi, stampati senza il codice a barre:\n"
                            "ART2: EAN 8012345000020 (cifra di controllo errata: dovrebbe essere 9)\n"
                            "ART5: EAN 8012345000057 (cifra di controllo errata: dovrebbe essere 0)"});
  // A label without its barcode still takes its place on the sheet, so the index in the table
  // remains the position of the label: ART5 is the fourth.
  for (size_t i = 0; i < std::size(articoli); ++i) {
    SCOPED_TRACE(articoli[i].codice);
    const std::string letto = LeggiEtichetta(pdf, static_cast<int>(i));
    EXPECT_EQ(letto.find("EAN-13:") != std::string::npos, articoli[i].scansione) << letto;
    if (articoli[i].scansione) EXPECT_NE(letto.find(std::string("EAN-13:") + articoli[i].ean), std::string::npos);
  }
}

// Two columns of 50 mm from a left margin of 10 mm need three vertical lines, at 10, 60 and 110
// mm, so the loop runs up to and including 2.
TEST_F(EtichetteStampaTest, CutLinesAreGreenAtThePitch) {
  Articoli(1);
  RecParametriEtichette& p = ParametriEtichette;
  p.LarghezzaUtile = 200;
  p.NumColonne = 2;
  p.NumRighe = 2;
  p.PassoX = 50;
  p.PassoY = 30;
  p.SpazioSinistraFoglio = 10;
  OpzioniEtichette.EvidenziaTaglio = true;
  EXPECT_TRUE(EseguiStampaEtichette(true));
  const TBitmap& b = BitmapAnteprima();
  const double s = StatoEtichette.ScalaX;
  // 15 mm is half-way down the first row of 30 mm, so the horizontal cut lines are not met.
  const int y = StatoEtichette.Offset + static_cast<int>(Round(15 * s));
  for (int col = 0; col <= 2; ++col) {
    // Margin and pitch are rounded to pixels separately and the pitch is then multiplied. Rounding
    // the total could land a pixel away: at a scale of 3.509 the third line is 35 + 2 * 175 = 385,
    // while 110 mm rounds to 386.
    const int x = static_cast<int>(Round(10 * s)) + col * static_cast<int>(Round(50 * s)) + 3;
    EXPECT_EQ(b.GetPixel(x, y), static_cast<TColor>(32768)) << col;
  }
  // The middle of the first column, 10 + 25 mm, must not be green; otherwise a wholly green row
  // would pass the loop above.
  EXPECT_NE(b.GetPixel(static_cast<int>(Round(35 * s)) + 3, y), static_cast<TColor>(32768));
}

}  // namespace qoStEticStampa_test
