// A new user's road to the sales register: two invoices of this year and a credit note,
// "Vendite" > "Fatture" > "Registro Vendite", the whole year, "Stampa" as a table, "PDF ->": the PDF
// holds the title, the three documents and the totals by rate.
#include <string>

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

class PercorsoRegistroTest : public qortest::PercorsoTest {};

TEST_F(PercorsoRegistroTest, ThisYearsSalesRegisterPrintedToPdf) {
  const std::string stampe = qortest::NewTempDir("stampe");
  ResetPrinter();
  SetPrintHeadless(true);
  SetPrintFolder(stampe);
  TForm1 principale;
  ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
  const int anno = DocAttivo.AnnoContabile;
  struct Fattura {
    int32_t numero;
    const char* nome;
    double al22, al10;
    bool reso;
  } fatture[] = {{1, "ROSSI Mario", 100, 50, false}, {2, "BIANCHI Srl", 200, 0, false}, {3, "ROSSI Mario", 40, 0, true}};
  for (const Fattura& f : fatture) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = anno;
    qortest::DocumentoProva p(f.numero);
    p.Destinatario(1, f.nome).NumeroStampato().Data(10, 1, anno).Riga({"A", 1, f.al22});
    p.Testata([&](RecTestataDoc& t) {
      t.CodiceIva[0] = 22, t.ImponibileIva[0] = f.al22;
      t.CodiceIva[1] = f.al10 ? 10 : 0, t.ImponibileIva[1] = f.al10;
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
  std::string titolo;
  qortest::Script<TFormRiepil>([&](TFormRiepil& f) {
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet_Reg);
    titolo = f.Edit_TitoloReg.Text;
    f.BitBtn_StampaReg.Click();
    f.BitBtn_Chiudi.Click();
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  principale.Voce("Vendite/Fatture/Registro Vendite")->Click();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0) << qortest::JoinLines(qortest::Domande());
  EXPECT_EQ(titolo, "Registro Vendite");
  ASSERT_TRUE(FileExists(pdf)) << qortest::JoinLines(qortest::Domande());
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
  for (const char* atteso : {"Registro Vendite", "ROSSI Mario", "BIANCHI Srl", "Nota credito", "--- TOTALI ---",
                             "260,00", "-40,00", "50,00"})
    EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
}

// The same road with "Vis. tutti i dati": withholding and contribution columns, an invoice with
// a nature code (1000, N4) and a credit note. The PDF shows every heading whole, "Contrib." too
// over a column with no contribution, the nature code without a rate, and the withholding's other
// total as the column adds up: 20,00 - 10,00 = 10,00.
TEST_F(PercorsoRegistroTest, AllDataPrintedWholeWithTheirTotals) {
  const std::string stampe = qortest::NewTempDir("stampe");
  ResetPrinter();
  SetPrintHeadless(true);
  SetPrintFolder(stampe);
  TForm1 principale;
  ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
  const int anno = DocAttivo.AnnoContabile;
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  ParametriDocumento.GestisciRitenuta = true;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  struct Fattura {
    int32_t numero;
    const char* nome;
    double al22, natura, ritenuta, contributo;
    bool reso;
  } fatture[] = {{1, "ROSSI Mario Costruzioni e Ristrutturazioni S", 100, 30, 20, 0, false}, {2, "VERDI Anna", 40, 0, 10, 0, true}};
  for (const Fattura& f : fatture) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = anno;
    qortest::DocumentoProva p(f.numero);
    p.Destinatario(1, f.nome).NumeroStampato().Data(10, 1, anno).Riga({"A", 1, f.al22});
    p.Testata([&](RecTestataDoc& t) {
      t.CodiceIva[0] = 22, t.ImponibileIva[0] = f.al22;
      t.CodiceIva[1] = f.natura ? 1000 : 0, t.ImponibileIva[1] = f.natura;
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
    if (!f.CheckBox_TuttiDati.Checked) f.CheckBox_TuttiDati.Click();
    f.BitBtn_StampaReg.Click();
    f.BitBtn_Chiudi.Click();
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  principale.Voce("Vendite/Fatture/Registro Vendite")->Click();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0) << qortest::JoinLines(qortest::Domande());
  ASSERT_TRUE(FileExists(pdf)) << qortest::JoinLines(qortest::Domande());
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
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
