// A user's road to a changed print layout, as a new user would go it: an invoice saved through the
// main window's menus, its print window's "Anteprima", a click on the document total in the page
// picture and "Modifica Modulo", the editor on the total's row where the size is typed bigger, "OK";
// the next PDF prints the total in the bigger size, and the layout file changed on that line.
#include <cstdio>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qolibPath.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qonumfatForm.h"
#include "masterdata/qoRicerForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoAntpSt.h"
#include "printing/qoAntpStForm.h"
#include "printing/qoModPdP.h"
#include "printing/qoModPdPForm.h"
#include "printing/qofattstForm.h"
#include "printing/qomodpdp.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoPercorsoModulo {

// The height of the first word of a PDF's text that is exactly `parola` (pdftotext -bbox), -1
// when there is none.
// The tallest of the word's occurrences (a figure may print in more than one place).
double AltezzaParola(const std::string& pdf, const std::string& parola) {
  const std::string xml = qortest::UscitaComando("pdftotext -bbox '" + pdf + "' -");
  const std::string fine = ">" + parola + "</word>";
  double altezza = -1;
  for (size_t p = xml.find(fine); p != std::string::npos; p = xml.find(fine, p + 1)) {
    const size_t inizio = xml.rfind("<word", p);
    auto valore = [&](const char* nome) {
      const size_t a = xml.find(std::string(nome) + "=\"", inizio);
      return a == std::string::npos || a > p ? 0.0 : std::stod(xml.substr(a + std::string(nome).size() + 2));
    };
    altezza = std::max(altezza, valore("yMax") - valore("yMin"));
  }
  return altezza;
}

class PercorsoModuloTest : public qortest::PercorsoTest {
 protected:
  // "-> PDF" of the print window into the file given.
  static void Pdf(TFormFattSt& w, const std::string& file) {
    ModalDriver::ScriptDialog("TSaveDialog", [file](TCommonDialog& cd) {
      static_cast<TSaveDialog&>(cd).FileName = file;
      return true;
    });
    w.BitBtn_Pdf.Click();
  }
};

TEST_F(PercorsoModuloTest, ModificaModuloOnTheTotalOfThePreviewChangesTheNextPdf) {
  const std::string stampe = qortest::NewTempDir("stampe");
  TForm1 principale;
  ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}, {4, "Milano"}}});
  AccodaElementi(ArchArticoli, {{{1, "VITE6"}, {3, "Vite M6 zincata"}, {4, "PZ"}, {5, "22"}, {6, "0,12"}, {22, "500"}}});
  const std::string modello = UnisciPercorso(RisolviCartella(Cartelle.CartellaDocumenti), "Fattura Def.Pdp");
  ASSERT_TRUE(FileExists(modello)) << modello;
  const std::vector<std::string> righePrima = qortest::ReadLines(modello);

  // The invoice: 100 screws at 0,12 and VAT 22 %, a total of 14,64.
  qortest::Script<TFormNumFat>([](TFormNumFat& f) { f.BitBtn1.Click(); });
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  qortest::Script<TFormMfat1>([](TFormMfat1& f) { f.BitBtn_Dettaglio.Click(); });
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
    Digita(d, colCodice, 1, "VITE6");
    Digita(d, colQuantita, 1, "100");
    d.SalvaEsci1->Click();
  });
  principale.Voce("Vendite/Fatture/Nuova")->Click();
  ASSERT_EQ(ModalDriver::PendingScripts(), 0);
  const int32_t numero = DocAttivo.NumDocAttivo;

  // Its print window: a PDF, the preview, the editor from the clicked total, a second PDF.
  const std::string prima = stampe + "prima.pdf", dopo = stampe + "dopo.pdf";
  bool totaliMostrati = false;
  int rigaScelta = 0;
  std::string dimensione;
  qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
    Pdf(w, prima);
    qortest::Script<TFormAntpSt>([&](TFormAntpSt& a) {
      // The pixel of the point (179, 254) of the sheet: the middle of the total's box.
      const RecAnteprimaImmagine& p = AnteprimaImmagine;
      const RecParDoc2& totale = ParametriModello.VociTotali[14];
      const double x = totale.x1 + totale.Lung1 / 2, y = totale.y1;
      a.Image1.MouseUp(mbLeft, 0, static_cast<int>((x + p.MargineX + p.Offset) * p.ScalaX + 0.5),
                       static_cast<int>((y + p.MargineY + p.Offset) * p.ScalaY + 0.5));
      a.ModificaModulo1->Click();
    });
    qortest::Script<TFormModPdP>([&](TFormModPdP& e) {
      EXPECT_EQ(e.Caption, "Modifica File Parametri Fattura Def");
      totaliMostrati = e.PageControl1.ActivePage == &e.TabTotali;
      rigaScelta = e.StringGrid4.Row;
      dimensione = e.StringGrid4.Cells(COL_DIM1, rigaScelta);
      // The size typed bigger, Enter, "OK".
      e.StringGrid4.SelectCell(COL_DIM1, rigaScelta);
      e.StringGrid4.EditCell(COL_DIM1, rigaScelta, "24");
      e.StringGrid4.KeyDown(VK_RETURN);
      e.BitBtn1.Click();
    });
    w.BitBtn8.Click();
    Pdf(w, dopo);
    w.BitBtn2.Click();
  });
  ServiziStampaDoc.StampaDocumentoNumero(1, numero, 1);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_TRUE(totaliMostrati);
  EXPECT_EQ(rigaScelta, 15) << "TOTALE documento";
  EXPECT_EQ(dimensione, "12");
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) EXPECT_EQ(r.Text.find("Errore"), std::string::npos) << r.Text;

  // The total, twice as big in the second PDF; the rest of the page as it was.
  const double hPrima = AltezzaParola(prima, "14,64"), hDopo = AltezzaParola(dopo, "14,64");
  ASSERT_GT(hPrima, 0) << qortest::UscitaComando("pdftotext -layout '" + prima + "' -");
  EXPECT_GT(hDopo, hPrima * 1.6) << hPrima << " -> " << hDopo;
  EXPECT_NEAR(AltezzaParola(dopo, "VITE6"), AltezzaParola(prima, "VITE6"), 0.01);
  // In the file, the total's size line (the 7th line of its block, 841) and, as any load names
  // them, the blank notes of straight lines (lines 5973 on).
  const std::vector<std::string> righeDopo = qortest::ReadLines(modello);
  ASSERT_EQ(righeDopo.size(), righePrima.size());
  std::vector<size_t> diverse;
  for (size_t i = 0; i < righePrima.size(); ++i) {
    if (righePrima[i] == righeDopo[i]) continue;
    const bool nota = i + 1 >= 5973 && i + 1 <= 6152 && righePrima[i].empty() &&
                      (righeDopo[i] == "Verticale" || righeDopo[i] == "Orizzontale");
    if (!nota) diverse.push_back(i + 1);
  }
  EXPECT_EQ(diverse, std::vector<size_t>{841});
  EXPECT_EQ(righeDopo[840], "24");

  ServiziStampaDoc = {};
  principale.BitBtn1.Click();
}

}  // namespace qoPercorsoModulo
