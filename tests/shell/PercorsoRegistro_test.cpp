// A new user's road to the sales register: two invoices of this year and a credit note,
// "Vendite" > "Fatture" > "Registro Vendite", the whole year, "Stampa" as a table, "PDF ->": the PDF
// holds the title, the three documents and the totals by rate.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "archive/qoParDoc.h"
#include "documents/qoSysFat.h"
#include "archive/qoTestDoc.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoAStGrfForm.h"
#include "shell/Qor_PgmForm.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"

namespace qoPercorsoRegistro {

// The sales invoices of this year, each its VAT slots, withholding, contribution and credit-note
// flag; the main window opened; the register of the whole year printed "as a table" to a PDF
// (prima sees the register window first) and read back with pdftotext.
struct Fattura {
  int32_t numero;
  const char* nome;
  std::vector<std::pair<double, double>> slot;  // VAT code, taxable
  bool reso = false;
  double ritenuta = 0, contributo = 0;
};

class PercorsoRegistroTest : public qortest::PercorsoTest {
 protected:
  void Stampa(const std::vector<Fattura>& fatture, std::function<void(TFormRiepil&)> prima, std::string& testo) {
    const std::string stampe = qortest::NewTempDir("stampe");
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(stampe);
    TForm1 principale;
    ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
    const int anno = DocAttivo.AnnoContabile;
    if (preparaTipo) preparaTipo();
    for (const Fattura& f : fatture) {
      DocAttivo.TipoDocAttivo = 1;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = anno;
      qortest::DocumentoProva p(f.numero);
      p.Destinatario(1, f.nome).NumeroStampato().Data(10, 1, anno).Riga({"A", 1, f.slot[0].second});
      p.Testata([&](RecTestataDoc& t) {
        for (size_t i = 0; i < f.slot.size(); ++i) t.CodiceIva[i] = f.slot[i].first, t.ImponibileIva[i] = f.slot[i].second;
        t.ImportoRitenuta = f.ritenuta, t.ImportoContributo = f.contributo;
        t.NotaCredito = f.reso;
      });
      ASSERT_TRUE(p.Salva());
    }
    DocAttivo.AnnoLavoro = anno;
    const std::string pdf = stampe + "registro.pdf";
    ModalDriver::ScriptDialog("TSaveDialog", [pdf](TCommonDialog& d) {
      static_cast<TSaveDialog&>(d).FileName = pdf;
      return true;
    });
    qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
      f.RadioButton_Tutti.Checked = true;
      f.BitBtn_Ok.Click();
    });
    qortest::Script<TFormRiepil>([&](TFormRiepil& f) {
      EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet_Reg);
      if (prima) prima(f);
      f.BitBtn_StampaReg.Click();
      f.BitBtn_Chiudi.Click();
    });
    qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
    qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
    principale.Voce("Vendite/Fatture/Registro Vendite")->Click();
    EXPECT_EQ(ModalDriver::PendingScripts(), 0) << qortest::JoinLines(qortest::Domande());
    ASSERT_TRUE(FileExists(pdf)) << qortest::JoinLines(qortest::Domande());
    testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
  }
  std::function<void()> preparaTipo;
};

TEST_F(PercorsoRegistroTest, ThisYearsSalesRegisterPrintedToPdf) {
  std::string titolo, testo;
  ASSERT_NO_FATAL_FAILURE(Stampa({{1, "ROSSI Mario", {{22, 100}, {10, 50}}},
                                  {2, "BIANCHI Srl", {{22, 200}}},
                                  {3, "ROSSI Mario", {{22, 40}}, true}},
                                 [&](TFormRiepil& f) { titolo = f.Edit_TitoloReg.Text; }, testo));
  EXPECT_EQ(titolo, "Registro Vendite");
  for (const char* atteso : {"Registro Vendite", "ROSSI Mario", "BIANCHI Srl", "Nota credito", "--- TOTALI ---",
                             "260,00", "-40,00", "50,00"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
}

// The same road with "Vis. tutti i dati": withholding and contribution columns, an invoice with
// a nature code (1000, N4) and a credit note. The PDF shows every heading whole, "Contrib." too
// over a column with no contribution, the nature code without a rate, and the withholding's other
// total as the column adds up: 20,00 - 10,00 = 10,00.
TEST_F(PercorsoRegistroTest, AllDataPrintedWholeWithTheirTotals) {
  preparaTipo = [] {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    ParametriDocumento.GestisciRitenuta = true;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  };
  std::string testo;
  ASSERT_NO_FATAL_FAILURE(Stampa({{1, "ROSSI Mario Costruzioni e Ristrutturazioni S", {{22, 100}, {1000, 30}}, false, 20},
                                  {2, "VERDI Anna", {{22, 40}}, true, 10}},
                                 [](TFormRiepil& f) {
                                   if (!f.CheckBox_TuttiDati.Checked) f.CheckBox_TuttiDati.Click();
                                 },
                                 testo));
  for (const char* atteso : {"Rit.Acc.", "Contrib.", "Altri Totali", "-10,00", "10,00", "N4 esenti"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
  for (const char* assente : {"1000", "1 000", "1.000"})
    EXPECT_EQ(testo.find(assente), std::string::npos) << assente << "\n" << testo;
  std::string altri;
  for (size_t i = testo.find("Altri Totali"); i != std::string::npos && i < testo.size() && testo[i] != '\n'; ++i)
    altri += testo[i];
  EXPECT_NE(altri.find("10,00"), std::string::npos) << altri;
}

}  // namespace qoPercorsoRegistro
