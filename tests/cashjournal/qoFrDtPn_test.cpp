// The posting frame: built-in defaults, short and blank texts, code normalising, "|" in codes,
// the default buttons, row D hidden by its host, "Modifica", the code chooser from a row.
#include "cashjournal/qoFrDtPn.h"

#include <gtest/gtest.h>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "archive/qoglScad.h"
#include "common/qoTabell.h"
#include "common/qolibTxt.h"
#include "receivables/qoTipiPag.h"
#include "cashjournal/qpScCMovForm.h"
#include "common/qoGlobal.h"
#include "archive/qoTestDoc.h"
#include "documents/qoContAcq.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

class FramePncoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    std::string conti;
    for (int i = 1; i <= 9; ++i) conti += "C000" + std::to_string(i) + "\r\nConto " + std::to_string(i) + "\r\n";
    qortest::WriteFileBytes(dati + "Conti.Dat", conti);
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "UPF01\r\nFornitori\r\nE0001\r\nIncassi\r\nU0012\r\nSpese\r\n");
    UltPnot = RecUltimaPnot{};
  }
  TForm host{"TFormProva"};
  TFrameDatPnco f{&host};
};

// A new installation's data folder: every posting row the program proposes finds its account and
// its code, and so do the kinds of collection and payment; the documents find their registers.
class DatiInizialiTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaScadenze = Cartelle.CartellaArchivi = dati;
    UltPnot = RecUltimaPnot{};
  }
  // The description of a code in the table of an account named by its description.
  static std::string Descrizione(const std::string& conto, const std::string& codice) {
    ImpostaContoAttivo(conto);
    if (UltPnot.PnotDescrConto != conto) return "";
    return LeggiDescrizioneCodice(codice);
  }
};

TEST_F(DatiInizialiTest, TheProposedPostingRowsFindTheirAccountsAndCodes) {
  TForm host{"TFormProva"};
  TFrameDatPnco f{&host};
  for (auto [acquisto, vendita] : {std::pair{false, true}, {true, false}, {false, false}}) {
    f.InizioFrameDatPnco("", "", acquisto, vendita);
    TComboBox* conti[] = {&f.ComboBoxA, &f.ComboBoxB, &f.ComboBoxC, &f.ComboBoxD};
    TEdit* codici[] = {&f.EditA, &f.EditB, &f.EditC, &f.EditD};
    TLabel* etichette[] = {&f.LabelA, &f.LabelB, &f.LabelC, &f.LabelD};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << acquisto << vendita << " row " << i);
      EXPECT_NE(std::string(conti[i]->Text), "") << "the account of the row exists";
      if (!std::string(codici[i]->Text).empty()) {
        EXPECT_NE(TogliSpazi(etichette[i]->Caption), "") << codici[i]->Text;
      }
    }
  }
  EXPECT_EQ(DescrizioniConti().at(0), "Cassa") << "the active account of a first start";
}

TEST_F(DatiInizialiTest, EveryKindOfCollectionAndPaymentPostsToAnAccountAndCodeThatExist) {
  for (const char* tabella : {"TpIncass.tab", "TpPagame.tab"}) {
    const std::string testo = qortest::ReadFileBytes(dati + tabella);
    std::vector<std::string> righe;
    size_t p = 0;
    for (size_t q; (q = testo.find("\r\n", p)) != std::string::npos; p = q + 2) righe.push_back(testo.substr(p, q - p));
    ASSERT_GE(righe.size(), 12u) << tabella;
    for (size_t i = 0; i < righe.size(); i += 2) {
      const RecTipoPagamento t = ScomponiTipoPagamento(righe[i]);
      SCOPED_TRACE(righe[i]);
      EXPECT_NE(Descrizione(TogliSpazi(t.Parti[0]), TogliSpazi(t.Parti[1])), "");
    }
  }
}

TEST_F(DatiInizialiTest, PaymentTermsAndRegisters) {
  std::string valore;
  ApriTabella("", "ScadFat1.tab", "", false, false, false, 0, valore);
  EXPECT_GE(StatoTabella.NumRigheTabella, 10);
  // Every term but "Nessuna scadenza" gives its due dates; 30/60/90 end of month three.
  for (int32_t codice : {0, 1, 2001, 4001, 101, 2101, 4101, 102, 103}) EXPECT_TRUE(ControllaCodicePagamento(codice)) << codice;
  EXPECT_FALSE(ControllaCodicePagamento(300));
  int rate = 0;
  std::string rata, date;
  bool ultima = false;
  CalcolaScadenze(15, 1, 2025, 103, 300, rate, rata, ultima, date);
  EXPECT_EQ(rate, 3);
  EXPECT_EQ(TogliSpazi(date), "28/02/2025 31/03/2025 30/04/2025");
  // The documents' own registers: sales 1, supplier invoices 2, withholding tax 4.
  CaricaCodiciScadenzari();
  EXPECT_EQ(LeggiDescrScadenzario(1), "Clienti");
  EXPECT_EQ(LeggiDescrScadenzario(2), "Fornitori");
  EXPECT_EQ(LeggiDescrScadenzario(4), "Ritenute d'acconto");
  LiberaCodiciScadenzari();
}

TEST_F(FramePncoTest, BuiltInDefaultsByKind) {
  struct Caso {
    bool acquisto, vendita;
    const char* atteso;
  } casi[] = {{false, true, "S|04|EIV01|S|05|EIV01|S|06|EIV01|S|09|EV101|"},
              {true, true, "S|04|EIV01|S|05|EIV01|S|06|EIV01|S|09|EV101|"},
              {true, false, "S|04|UPF01|S|05|UPF01|S|07|UPF01|N|01||"},
              {false, false, "S|04|EIF01|S|05|EIF01|S|06|EIF01|N|01|EVC01|"}};
  for (const Caso& c : casi) {
    f.InizioFrameDatPnco("", "", c.acquisto, c.vendita);
    EXPECT_EQ(f.LeggiRigheFrame(), c.atteso);
  }
  // Purchase: rows A, B, C ticked and shown, D unticked on account 01 with no code.
  f.InizioFrameDatPnco("", "", true, false);
  EXPECT_TRUE(f.ComboBoxC.Visible);
  EXPECT_EQ(std::string(f.ComboBoxC.Text), "07  Conto 7");
  EXPECT_EQ(std::string(f.LabelA.Caption), "Fornitori");
  EXPECT_FALSE(f.CheckBoxD.Checked);
  EXPECT_FALSE(f.ComboBoxD.Visible);
}

TEST_F(FramePncoTest, TextsReadAsStored) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"N|02|E0001|", "N|02|E0001|S|||S|||S|||"},                      // missing flags read as S
      {"S|42|E0001|s|03||||X|N|01|U0012|", "S||E0001|S|03||S||X|N|01|U0012|"},  // no account 42
  };
  for (const Caso& c : casi) {
    f.InizioFrameDatPnco(c.testo, "", false, false);
    EXPECT_EQ(f.LeggiRigheFrame(), c.atteso) << c.testo;
  }
}

TEST_F(FramePncoTest, CodesNormalisedOnLeavingAndNoBarWritten) {
  f.InizioFrameDatPnco("S|01||S|01||S|01||S|01||", "", false, false);
  struct Caso {
    const char* scritto;
    const char* atteso;
  } casi[] = {{"+1", "E0001"}, {"-12", "U0012"}};
  for (const Caso& c : casi) {
    f.EditA.Text = c.scritto;
    f.EditA.OnExit(&f.EditA);
    EXPECT_EQ(std::string(f.EditA.Text), c.atteso);
  }
  EXPECT_EQ(std::string(f.LabelA.Caption), "Spese");
  f.EditB.Text = "A|B";
  EXPECT_EQ(f.LeggiRigheFrame().substr(0, 24), "S|01|U0012|S|01|A B|S|01");
}

TEST_F(FramePncoTest, DefaultsKeptSavedAndHandedBack) {
  // Without "Salva in default": the default given, or the host's own when none was given.
  std::string def = "vecchio";
  f.InizioFrameDatPnco("", "N|01|E0001|", false, false);
  EXPECT_EQ(f.LeggiRigheFrame(), "N|01|E0001|S|||S|||S|||");
  EXPECT_EQ(f.FineFrameDatPnco(def), "N|01|E0001|S|||S|||S|||");
  EXPECT_EQ(def, "N|01|E0001|");
  def = "vecchio";
  f.InizioFrameDatPnco("S|02||", "", false, false);
  f.FineFrameDatPnco(def);
  EXPECT_EQ(def, "vecchio");
  // "Salva in default": result and default the same.
  f.InizioFrameDatPnco("S|02||", "", false, false);
  f.CheckBox1.Checked = true;
  f.Button3.Click();
  EXPECT_EQ(f.FineFrameDatPnco(def), def);
  EXPECT_EQ(def, "S|02||S|||S|||S|||");
  // "Azzera" asks first; "Inizializza" and "Leggi da Default" refill.
  qortest::Rispondi({false, true});
  f.Button2.Click();
  EXPECT_EQ(f.LeggiRigheFrame(), "S|02||S|||S|||S|||");
  f.Button_Iniz.Click();
  EXPECT_EQ(f.LeggiRigheFrame(), "S|04|EIF01|S|05|EIF01|S|06|EIF01|N|01|EVC01|");
  f.Button2.Click();
  EXPECT_EQ(f.LeggiRigheFrame(), "S|||S|||S|||S|||");
  EXPECT_EQ(qortest::Domande().back(), "Confermi azzeramento campi");
  f.Button1.Click();
  EXPECT_EQ(f.LeggiRigheFrame(), "S|04|EIF01|S|05|EIF01|S|06|EIF01|N|01|EVC01|");
}

TEST_F(FramePncoTest, RowDHiddenByItsHostAndModificaLocks) {
  f.CheckBoxD.Visible = false;
  f.InizioFrameDatPnco("S|01||S|01||S|01||S|03|E0001|", "", false, false);
  EXPECT_FALSE(f.ComboBoxD.Visible);
  EXPECT_FALSE(f.EditD.Visible);
  EXPECT_EQ(f.LeggiRigheFrame().substr(18), "S|03|E0001|");
  // "Modifica" clear: the rows show but cannot change; the default buttons hide.
  EXPECT_TRUE(f.ComboBoxA.Visible);
  EXPECT_FALSE(f.ComboBoxA.Enabled);
  EXPECT_FALSE(f.CheckBoxA.Enabled);
  EXPECT_FALSE(f.Button2.Visible);
  f.CheckBox1.Checked = true;
  EXPECT_TRUE(f.ComboBoxA.Enabled);
  EXPECT_TRUE(f.Button2.Visible);
  EXPECT_TRUE(f.Label_H1.Visible);
  EXPECT_FALSE(f.ComboBoxD.Visible);
  f.CheckBoxB.Checked = false;
  EXPECT_FALSE(f.EditB.Visible);
}

TEST_F(FramePncoTest, CodeChooserOnTheRowsAccount) {
  f.InizioFrameDatPnco("S|||S|03||S|||S|||", "", false, false);
  bool aperto = false;
  qortest::Script<TFormpScCmov>([&](TFormpScCmov& s) {
    aperto = true;
    EXPECT_EQ(std::string(s.Caption), "Codici Movimento  (C) Conto 3");
    for (int r = 1; r < s.StringGrid2u.RowCount; ++r)
      if (std::string(s.StringGrid2u.Cells(0, r)) == "U0012") s.StringGrid2u.SelectCell(0, r);
    s.BitBtn1.Click();
  });
  f.EditA.OnDblClick(&f.EditA);  // no account: nothing opens
  EXPECT_FALSE(aperto);
  f.SpeedButtonB.Click();  // "Modifica" clear: locked
  EXPECT_FALSE(aperto);
  f.CheckBox1.Checked = true;
  f.SpeedButtonB.Click();
  EXPECT_TRUE(aperto);
  EXPECT_EQ(std::string(f.EditB.Text), "U0012");
  EXPECT_EQ(std::string(f.LabelB.Caption), "Spese");
}

// Each host page gets a frame of its own, reached through the hooks the detail window calls.
TEST_F(FramePncoTest, EachHostPageGetsItsOwnFrame) {
  RegistraServiziFrameDatPnco();
  TPanel pagina1{&host}, pagina2{&host};
  TControl* a = ServiziFramePnco.CreaFrameDatPnco(pagina1);
  TControl* b = ServiziFramePnco.CreaFrameDatPnco(pagina2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->Parent(), &pagina1);
  ServiziFramePnco.InizioFrameDatPnco(*a, "", "", true, false);
  ServiziFramePnco.InizioFrameDatPnco(*b, "S|02|E0001|", "", false, false);
  const RigaFramePnco c = ServiziFramePnco.RigaFrameDatPnco(*a, 2);
  EXPECT_TRUE(c.Attiva);
  EXPECT_EQ(c.Conto, "07");
  EXPECT_EQ(c.Codice, "UPF01");
  EXPECT_EQ(ServiziFramePnco.RigaFrameDatPnco(*b, 0).Conto, "02");
  // A posted document: locked, row D hidden and written back as read.
  ServiziFramePnco.AbilitaFrameDatPnco(*a, false);
  auto& fa = dynamic_cast<TFrameDatPnco&>(*a);
  EXPECT_FALSE(fa.CheckBoxD.Visible);
  EXPECT_FALSE(fa.ComboBoxD.Visible);
  EXPECT_FALSE(fa.GroupBox1.Enabled);
  std::string def = "x";
  EXPECT_EQ(ServiziFramePnco.FineFrameDatPnco(*a, def), "S|04|UPF01|S|05|UPF01|S|07|UPF01|N|01||");
  EXPECT_EQ(def, "x");
}

// The detail window of a purchase invoice makes its frame on its page "Prima Nota" and reads the
// cash rows it posts from it.
TEST_F(FramePncoTest, PurchaseInvoiceReadsItsRowsFromTheDetailWindowsFrame) {
  RegistraServiziFrameDatPnco();
  Cartelle.CartellaDocumenti = dati;
  DocAttivo.TipoDocAttivo = 5;
  AzzeraTestata();
  TestataDoc.SottoTipo = 3;
  CreaFinestraDettaglio();
  struct Libera {
    ~Libera() { LiberaFinestraDettaglio(); }
  } libera;
  ImpostaDettaglioDocumento();
  LeggiImpostazioniContabili();  // as the opening of a document does
  TFormMfat3& d = *FinestraDettaglio();
  TFrameDatPnco* frame = nullptr;
  for (TControl* c : d.TabSheetPrimaNota.Controls())
    if (auto* f = dynamic_cast<TFrameDatPnco*>(c)) frame = f;
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(d.CheckBox_Pn.Visible);
  EXPECT_FALSE(frame->CheckBoxD.Visible);
  const RigaFramePnco totale = ServiziFramePnco.RigaFrameDatPnco(*frame, 2);
  EXPECT_EQ(totale.Conto, "07");
  EXPECT_EQ(totale.Codice, "UPF01");
  // What the rows say is what the invoice keeps.
  frame->CheckBox1.Checked = true;
  frame->EditC.Text = "U0012";
  SalvaImpostazioniContabili(false);
  EXPECT_EQ(ContabAcq.TestoFrame, "S|04|UPF01|S|05|UPF01|S|07|U0012|N|01||");
}

TEST(CampiFrame, FlagsAndNumbersOffTheFront) {
  std::string t = "|s|N|12|x|";
  EXPECT_TRUE(LeggiCampoSiNo(t, true));
  EXPECT_TRUE(LeggiCampoSiNo(t, false));
  EXPECT_FALSE(LeggiCampoSiNo(t, true));
  EXPECT_EQ(LeggiCampoIntero(t), 12);
  EXPECT_EQ(LeggiCampoIntero(t), 0);
  std::string vuoto;
  EXPECT_FALSE(LeggiCampoSiNo(vuoto, false));
}

}  // namespace
