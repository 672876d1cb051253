// The collection window: what it shows at opening, the layout of its options, the questions at OK,
// bad amounts refused, modify mode, the ticks kept only when changed, and the receipt and due dates
// it opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoIncDocForm.h"
#include "receivables/qoRicevutaForm.h"
#include "receivables/qoScScadForm.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoIncDoc_test {

using Righe = std::vector<std::string>;
const std::string kPnot = std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/";

class IncDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
    WriteWholeFile(dati + "CodCassa.cmv", "E0001\r\nIncasso fatture\r\n");
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    PrimaNota.SchedaUnicaOk = false;
    ParametriSys.AggiornaContoPnotaOk = false;
    SetClock(EncodeDate(2024, 3, 20));
    AggiornaDataOggi();
    RegistraServiziContiPnota();
    qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi"});
    ArchClienti = c.InMemoria();
    UltIncDoc.IncDocScontoAutoOk = false;  // no table of kinds at opening
  }
  void TearDown() override {
    delete ArchClienti;
    ArchClienti = nullptr;
    ResetClock();
    ArchiviTest::TearDown();
  }
  void Fattura(int32_t n, double tot, std::function<void(RecTestataDoc&)> altro = nullptr) {
    qortest::DocumentoProva(n)
        .Destinatario(1, "Rossi")
        .NumeroStampato()
        .Data(10, 2, 2024)
        .Testata([=](RecTestataDoc& t) {
          t.TotaleDocumento = tot;
          if (altro) altro(t);
        })
        .Salva();
  }
  RecTestataDoc Testata(int32_t n) {
    DocAttivo.NumDocAttivo = n;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  }
  static RecArgomentiIncasso Uno(int n, const std::string& importo, bool modifica = false) {
    RecArgomentiIncasso a;
    a.Riferimento = a.TestoNumero = std::to_string(n);
    a.TestoData = "10/02/2024";
    a.Importo = importo;
    a.Nome = "Rossi";
    a.Modifica = modifica;
    return a;
  }
  bool Apri(const RecArgomentiIncasso& a, std::function<void(TFormIncDoc&)> fn) {
    qortest::Script<TFormIncDoc>(fn);
    return ApriIncassoDocumento(a);
  }
};

TEST_F(IncDocTest, OpeningShowsTheDocumentItsDueDatesAndTheDefaultKind) {
  Fattura(12, 1200, [](RecTestataDoc& t) { t.CodiceScadenze = 2; });
  Apri(Uno(12, "1 200,00"), [](TFormIncDoc& f) {
    EXPECT_EQ(f.Caption, "Incasso Documento");
    EXPECT_EQ(f.Label1.Caption, "N. doc. 12");
    EXPECT_EQ(f.Label3.Caption, "data 10/02/2024   anno 24");
    EXPECT_EQ(f.Label4.Caption, "cliente: Rossi");
    EXPECT_EQ(f.Label9.Caption, "Importo doc. 1 200,00");
    EXPECT_EQ(f.Label10.Caption, "ATTENZIONE!   Doc. non ancora Scaricato");
    EXPECT_EQ(f.Label_Scad.Caption, "Scadenze: Euro 600,00 - 10/03/2024 10/04/2024");
    EXPECT_EQ(f.Edit3.Text, "Incasso Fattura");
    EXPECT_EQ(f.BitBtn1.Caption, "Incasso");
    EXPECT_EQ(f.Edit2.Text, "1 200,00");
    EXPECT_TRUE(f.RadioButton1.Checked);
    EXPECT_FALSE(f.Button_canc.Visible);
    EXPECT_TRUE(f.CheckBox6.Visible);
    // A click on the due dates takes the instalment, on account.
    f.Label_ScadClick(nullptr);
    EXPECT_EQ(f.Edit2.Text, "600,00");
    EXPECT_TRUE(f.RadioButton2.Checked);
    f.ModalResult = mrCancel;
  });
}

// One table over the option ticks.
TEST_F(IncDocTest, TheOptionsLayout) {
  struct Caso {
    bool multiplo, pn1, ec, gruppo;
    bool vGruppo, vSuddividi, vSegna, vSaldo;
  };
  for (const Caso& c : {Caso{true, true, true, true, true, false, true, false},
                        Caso{true, true, true, false, true, true, true, false},
                        Caso{true, false, false, true, false, false, false, false},
                        Caso{false, true, true, true, false, false, true, true},
                        Caso{false, true, false, true, false, false, false, false}}) {
    TFormIncDoc f;
    f.Archivio = ArchClienti;
    f.Numero = 12;
    RecArgomentiIncasso a = Uno(12, "100,00");
    a.Multiplo = c.multiplo;
    f.Prepara(a);
    f.CheckBox1.Checked = true;
    f.CheckBox_pn1.Checked = c.pn1;
    f.CheckBox3.Checked = c.ec;
    f.CheckBox4.Checked = c.gruppo;
    const std::string k = std::to_string(c.multiplo) + std::to_string(c.pn1) + std::to_string(c.ec) + std::to_string(c.gruppo);
    EXPECT_EQ(f.CheckBox4.Visible, c.vGruppo) << k;
    EXPECT_EQ(f.CheckBox_simp.Visible, c.vSuddividi) << k;
    EXPECT_EQ(f.CheckBox_Segn.Visible, c.vSegna) << k;
    EXPECT_EQ(f.RadioButton1.Visible, c.vSaldo) << k;
    EXPECT_TRUE(f.CheckBox3.Enabled);
    f.CheckBox1.Checked = false;
    EXPECT_FALSE(f.CheckBox3.Enabled) << k;
  }
}

TEST_F(IncDocTest, AmountsThatDifferAskAboutOnAccount) {
  struct Caso {
    std::vector<bool> risposte;
    bool registrato;
    uint8_t saldo;
  };
  const std::string M = "Gli importi non corrispondono (1 000,00 <> 1 200,00). ";
  int n = 20;
  for (const Caso& c : {Caso{{true}, true, 0}, Caso{{false, true}, true, 1}, Caso{{false, false}, false, 0}}) {
    Fattura(++n, 1200);
    bool aperta = false;
    const bool ok = Apri(Uno(n, "1 200,00"), [&](TFormIncDoc& f) {
      f.CheckBox1.Checked = true;
      f.CheckBox_pn1.Checked = false;
      f.Edit2.Text = "1000";
      f.Edit2Exit(nullptr);
      for (bool r : c.risposte) qortest::Rispondi(r);
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      if (aperta) f.ModalResult = mrCancel;
    });
    const Righe d = qortest::Domande();
    ASSERT_GE(d.size(), c.risposte.size());
    EXPECT_EQ(d[0], M + "Confermi registrazione in Acconto");
    if (c.risposte.size() > 1) EXPECT_EQ(d[1], M + "Confermi registrazione a Saldo");
    EXPECT_EQ(ok, c.registrato);
    EXPECT_EQ(aperta, !c.registrato);
    const RecTestataDoc t = Testata(n);
    EXPECT_DOUBLE_EQ(t.ImportoPagamento, c.registrato ? 1000 : 0);
    EXPECT_EQ(t.Incassato, c.saldo);
    ModalDriver::Reset();
  }
}

// A typo in the amount: the field named, the window open, the document untouched.
TEST_F(IncDocTest, ABadAmountPostsNothing) {
  Fattura(12, 1000);
  for (const std::string importo : {"1O00", "", "12,3,4"}) {
    bool aperta = false;
    const bool ok = Apri(Uno(12, "1 000,00"), [&](TFormIncDoc& f) {
      f.Edit2.Text = importo;
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      f.ModalResult = mrCancel;
    });
    EXPECT_FALSE(ok) << importo;
    EXPECT_TRUE(aperta) << importo;
    EXPECT_EQ(qortest::Domande(), Righe{"Errore: Dati numerici errati in: Importo"}) << importo;
    EXPECT_DOUBLE_EQ(Testata(12).ImportoPagamento, 0);
    EXPECT_EQ(Testata(12).Incassato, 0);
    ModalDriver::Reset();
  }
}

TEST_F(IncDocTest, ModifyModeTakesTheHeadersCollection) {
  Fattura(12, 1000, [](RecTestataDoc& t) {
    t.ImportoPagamento = 400;
    t.TestoPagamento = "Assegno";
    t.GiornoPag = 5, t.MesePag = 3, t.AnnoPag = 2024;
    t.Incassato = 0;
  });
  ParametriSys.CalcoloProvvigioni = 1;
  Apri(Uno(12, "1 000,00", true), [](TFormIncDoc& f) {
    EXPECT_EQ(f.Edit2.Text, "400,00");
    EXPECT_EQ(f.Edit3.Text, "Assegno");
    EXPECT_EQ(f.DateTimePicker1.Date, EncodeDate(2024, 3, 5));
    EXPECT_TRUE(f.RadioButton2.Checked);
    EXPECT_EQ(f.BitBtn1.Caption, "Salva");
    EXPECT_TRUE(f.Button_canc.Visible);
    // A change moves the commission, the cash and the statement by the difference: offered as for
    // a collection, one cash account.
    EXPECT_TRUE(f.CheckBox2.Visible);
    EXPECT_TRUE(f.CheckBox_pn1.Visible);
    EXPECT_TRUE(f.CheckBox3.Visible && f.CheckBox3.Checked);
    f.CheckBox_pn1.Checked = f.CheckBox_pn2.Checked = true;
    f.AggiornaLayout();
    EXPECT_FALSE(f.CheckBox_pn2.Visible);
    EXPECT_FALSE(f.Edit1.Enabled);
    f.ModalResult = mrCancel;
  });
}

TEST_F(IncDocTest, TheKeptTicksAreWrittenOnlyWhenChanged) {
  Fattura(12, 100);
  Fattura(13, 100);
  RecArgomentiIncasso a = Uno(12, "200,00");
  a.Multiplo = true;
  a.Riferimento = "12/24-13/24";
  for (bool cambia : {false, true}) {
    Apri(a, [&](TFormIncDoc& f) {
      f.CheckBox1.Checked = true;
      f.CheckBox5.Checked = false;
      f.CheckBox6.Checked = true;
      if (cambia) f.CheckBox_Segn.Checked = false;
      f.ModalResult = mrCancel;
    });
    EXPECT_EQ(FileExists(dati + "qouMulti.dat"), cambia);
  }
  ParametriMulti = {};
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_FALSE(ParametriMulti.SegnaMovimentiEcOk);
  EXPECT_TRUE(ParametriMulti.IncassoUnicaRegOk);
  EXPECT_FALSE(UltIncDoc.IncDocUltimoPagamentoOk);
}

// Over different clients each statement takes its own document's part: an amount above what the
// documents owe (100 + 100) is refused at OK with the window open, and the amount owed posts.
TEST_F(IncDocTest, DifferentClientsRefuseAnAmountAboveWhatIsOwed) {
  Fattura(12, 100);
  Fattura(13, 100);
  RecArgomentiIncasso a = Uno(12, "200,00");
  a.Multiplo = a.ClientiDiversi = true;
  a.Riferimento = "12/24-13/24";
  a.TestoNumero = "12-13";
  bool aperta = false;
  const bool ok = Apri(a, [&](TFormIncDoc& f) {
    f.CheckBox_pn1.Checked = false;
    f.Edit2.Text = "250,00";
    f.BitBtn1.Click();
    aperta = f.ModalResult == mrNone;
    f.Edit2.Text = "200,00";
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(aperta);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande()[0],
            "Errore: L'importo (250,00) supera quanto resta da incassare dei documenti (200,00): con clienti diversi "
            "ogni estratto conto riceve la parte del suo documento, e l'eccedenza non andrebbe in nessuno.");
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(Testata(12).ImportoPagamento, 100);
  EXPECT_DOUBLE_EQ(Testata(13).ImportoPagamento, 100);
}

TEST_F(IncDocTest, DefaultKeepsTheKindWithItsAccountAndCode) {
  Fattura(12, 100);
  Apri(Uno(12, "100,00"), [](TFormIncDoc& f) {
    f.CheckBox1.Checked = true;
    f.CheckBox_pn1.Checked = true;
    f.Edit3.Text = "Bonifico";
    f.ComboBox_pn1.ItemIndex = 1;
    f.Edit_pn1.Text = "E0001";
    f.Button_def.Click();
    f.ModalResult = mrCancel;
  });
  EXPECT_EQ(UltIncDoc.IncDocDescrIncasso, "Bonifico [Banca Intesa] [E0001]");
}

// The receipt of the posting's receipts and the counterpart's unpaid due dates open from here.
// The remembered default kind names "Banca Intesa", renamed in "Lista conti" since: the
// collection of 1.200,00 goes on that bank's card under its new name, not on the cash.
TEST_F(IncDocTest, TheDefaultKindFollowsItsRenamedBank) {
  UltIncDoc.IncDocDescrIncasso = "Bonifico [Banca Intesa] [E0001]";
  UltIncDoc.IncDocVal1 = 1;  // the cash remembered as the last account used
  qortest::Script<TFormpConti>([](TFormpConti& f) {
    f.StringGrid1.Cells(1, 2) = "Intesa Sanpaolo";
    f.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ModificaListaConti());
  Fattura(12, 1200);
  ModalDriver::Reset();
  qortest::Rispondi(true, 3);  // the client's first statement
  std::string conto;
  const bool ok = Apri(Uno(12, "1 200,00"), [&](TFormIncDoc& f) {
    f.CheckBox1.Checked = true;
    f.CheckBox_pn1.Checked = true;
    f.AggiornaLayout();
    conto = f.ComboBox_pn1.Text;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(conto, "Intesa Sanpaolo");
  const Righe banca = qortest::ReadLines(dati + "M0300002.24");
  ASSERT_EQ(banca.size(), 4u);
  double importo = 0;
  sscanf(banca[1].c_str(), "%lf", &importo);
  EXPECT_DOUBLE_EQ(importo, 1200);
  EXPECT_FALSE(FileExists(dati + "M0300001.24")) << "nothing on the cash";
}

TEST_F(IncDocTest, ReceiptAndDueDatesOpenFromTheWindow) {
  Fattura(12, 100);
  std::string ricevuta, scelta;
  qortest::Script<TFormRicevuta>([&](TFormRicevuta& r) {
    ricevuta = r.Caption;
    r.ModalResult = mrCancel;
  });
  qortest::Script<TFormScScad>([&](TFormScScad& s) {
    scelta = std::string(s.Edit2.Text) + "|" + std::to_string(s.CheckBox1.Checked) + "|" + std::to_string(s.RadioGroup1.ItemIndex);
    s.ModalResult = mrCancel;
  });
  Apri(Uno(12, "100,00"), [](TFormIncDoc& f) {
    f.BitBtn4.Click();
    f.BitBtn_Scad.Click();
    EXPECT_FALSE(f.CheckBox6.Visible);
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(ricevuta.empty());
  EXPECT_EQ(scelta, "Rossi|1|2");
}


// A confirmed collection on two accounts: the second amount joins the drop-down of the next
// opening while the program runs; the counterpart's own kind is proposed before the side's.
TEST_F(IncDocTest, TheSecondAmountListLastsForTheRun) {
  Fattura(12, 100);
  Fattura(13, 100);
  const bool ok = Apri(Uno(12, "100,00"), [](TFormIncDoc& f) {
    f.CheckBox1.Checked = true;
    f.CheckBox3.Checked = false;
    f.CheckBox_pn1.Checked = true;
    f.CheckBox_pn2.Checked = true;
    f.ComboBox_pn1.ItemIndex = 0;
    f.ComboBox_pn2.ItemIndex = 1;
    f.Edit_pn1.Text = "E0001";
    f.Edit_pn2.Text = "E0001";
    f.Edit2.Text = "100";
    f.Edit2Exit(nullptr);
    f.Cb_Edit2_pn2.Text = "3,00";
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ok);
  int voci = -1;
  Apri(Uno(13, "100,00"), [&](TFormIncDoc& f) {
    voci = f.Cb_Edit2_pn2.Items.Count();
    EXPECT_EQ(f.Cb_Edit2_pn2.Items[0], "3,00");
    f.ModalResult = mrCancel;
  });
  EXPECT_EQ(voci, 1);
}


// The questions at OK after the amounts: each "No" keeps the window open.
TEST_F(IncDocTest, EachQuestionAtOkKeepsTheWindowOnNo) {
  Fattura(12, 100);
  ParametriSys.ComandiConversioneOk = true;
  struct Caso {
    const char* domanda;
    std::function<void(TFormIncDoc&)> imposta;
  };
  const std::vector<Caso> casi = {
      {"C'\u00e8 stata una conversione Euro-Lire, confermi Incasso",
       [](TFormIncDoc& f) {
         f.SpeedButton1.Click();
         f.SpeedButton2.Click();
         f.SpeedButton2.Click();
       }},
      {"Conto di prima nota non definito, continuo ",
       [](TFormIncDoc& f) {
         f.ComboBox_pn1.ItemIndex = -1;
         f.ComboBox_pn1.Text = "";
       }},
      {"Codice movimento non definito, continuo ", [](TFormIncDoc& f) { f.Edit_pn1.Text = ""; }},
  };
  for (const Caso& c : casi) {
    bool aperta = false;
    const bool ok = Apri(Uno(12, "100,00"), [&](TFormIncDoc& f) {
      f.CheckBox1.Checked = true;
      f.CheckBox3.Checked = false;
      f.CheckBox_pn1.Checked = true;
      f.ComboBox_pn1.ItemIndex = 0;
      f.Edit_pn1.Text = "E0001";
      c.imposta(f);
      f.Edit2.Text = "100,00";
      qortest::Rispondi(false);
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      f.ModalResult = mrCancel;
    });
    EXPECT_FALSE(ok) << c.domanda;
    EXPECT_TRUE(aperta) << c.domanda;
    EXPECT_EQ(qortest::Domande().back(), c.domanda);
    ModalDriver::Reset();
  }
  EXPECT_DOUBLE_EQ(Testata(12).ImportoPagamento, 0);
}

// A credit note's refund takes the money out of the bank whichever sign is typed and whatever the
// code's kind: a receipt code books a receipt of -200,00, a payment code a payment of 200,00; the
// client's statement gets a debit that settles the credit note's credit; the month's totals agree.
TEST_F(IncDocTest, ACreditNoteRefundLeavesTheBank) {
  struct Caso {
    const char* codice;
    const char* digitato;
    double riga;  // the card's row as written (a U code's amount is a payment)
  };
  const Caso casi[] = {{"E0001", "-200,00", -200}, {"E0001", "200", -200}, {"U0001", "-200,00", 200},
                       {"U0001", "200", 200}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + " " + c.digitato);
    TearDown();
    SetUp();
    Fattura(3, 200, [](RecTestataDoc& t) { t.NotaCredito = 1; });
    // The credit note's own movement, as its posting writes it: 200,00 owed to the client.
    qortest::Rispondi(true, 3);  // the client's first statement
    ASSERT_TRUE(RegistraMovimentoEC(ArchClienti, ArchClienti->PE, 10, 2, 2024, "Nota di credito N. 3", "3", 0, 200, 3,
                                    2024, 0));
    ModalDriver::Reset();
    const bool ok = Apri(Uno(3, "-200,00"), [&](TFormIncDoc& f) {
      EXPECT_EQ(std::string(f.Edit2.Text), "-200,00") << "the refund proposed";
      f.CheckBox1.Checked = true;
      f.CheckBox3.Checked = true;
      f.CheckBox_pn1.Checked = true;
      f.CheckBox_pn2.Checked = false;
      f.ComboBox_pn1.ItemIndex = 0;
      f.Edit_pn1.Text = c.codice;
      f.Edit2.Text = c.digitato;
      f.Edit2Exit(nullptr);
      f.RadioButton1.Checked = true;
      f.BitBtn1.Click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(qortest::Domande(), Righe{}) << "no question about a collection on account";
    const RecTestataDoc t = Testata(3);
    EXPECT_DOUBLE_EQ(t.ImportoPagamento, -200);
    EXPECT_EQ(t.Incassato, 1);
    // The bank's card: one row, and the balance of receipts less payments.
    const Righe l = qortest::ReadLines(dati + "M0300001.24");
    ASSERT_EQ(l.size(), 4u);
    double riga = 0;
    sscanf(l[1].c_str(), "%lf", &riga);
    EXPECT_DOUBLE_EQ(riga, c.riga);
    EXPECT_EQ(l[3].substr(0, 5), c.codice);
    CaricaSaldi("01", 2024);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3] - PrimaNota.UsciteMese[3], -200);
    // The statement: the credit note's credit and the refund's debit, 0,00 in all.
    const std::string b = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    double dare = 0, avere = 0;
    int movimenti = 0;
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      if (RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)); m.Stato != 'A') {
        ++movimenti;
        dare += m.Dare;
        avere += m.Avere;
      }
    EXPECT_EQ(movimenti, 2);
    EXPECT_DOUBLE_EQ(dare, 200);
    EXPECT_DOUBLE_EQ(avere, 200);
  }
}

// "Apri Scadenze" opens the due-date card once the collection is posted, and only then: a
// collection refused (another station collected the invoice meanwhile) leaves the due dates
// unopened and says so, so that none is marked paid with nothing collected.
TEST_F(IncDocTest, TheDueDatesOpenOnlyAfterThePostedCollection) {
  struct Caso {
    const char* nome;
    bool altraPostazione;
    bool carta;       // the due-date card opened
    double incassato;  // the header at the end
  };
  for (const Caso& c : {Caso{"posted", false, true, 500}, Caso{"refused", true, false, 300}}) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Fattura(12, 500, [](RecTestataDoc& t) { t.CodiceScadenze = 1; });
    double allApertura = -1;
    // A refused collection must not open it: no script then, and an opening would fail the test.
    if (c.carta)
      qortest::Script<TFormScScad>([&](TFormScScad& s) {
        allApertura = Testata(12).ImportoPagamento;
        s.ModalResult = mrCancel;
      });
    const bool ok = Apri(Uno(12, "500,00"), [&](TFormIncDoc& f) {
      f.CheckBox1.Checked = true;
      f.CheckBox_pn1.Checked = false;
      f.CheckBox3.Checked = false;
      ASSERT_TRUE(f.CheckBox6.Visible);
      f.CheckBox6.Checked = true;
      if (c.altraPostazione) {
        // Another station's collection of 300,00 lands while the window is open.
        DocAttivo.NumDocAttivo = 12;
        ASSERT_TRUE(LeggiTestataDocumento());
        TestataDoc.ImportoPagamento = 300;
        TestataDoc.GiornoPag = 19, TestataDoc.MesePag = 3, TestataDoc.AnnoPag = 2024;
        ASSERT_TRUE(SalvaTestataDocumento());
      }
      f.BitBtn1.Click();
      EXPECT_EQ(allApertura, -1) << "not at OK: the collection is not posted yet";
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(allApertura, c.carta ? 500 : -1) << "opened on the posted collection";
    EXPECT_EQ(ModalDriver::ShownOf("TFormScScad").size(), c.carta ? 1u : 0u);
    EXPECT_DOUBLE_EQ(Testata(12).ImportoPagamento, c.incassato);
    const Righe d = qortest::Domande();
    if (c.carta) {
      EXPECT_EQ(d, Righe{});
    } else {
      ASSERT_EQ(d.size(), 1u);
      EXPECT_EQ(d[0].rfind("Errore: L'incasso del documento N. 12 non è stato registrato: dopo l'apertura della "
                           "finestra un'altra postazione ha registrato un incasso",
                           0),
                0u)
          << d[0];
      const std::string coda = "Le scadenze non sono state aperte e restano come erano.";
      EXPECT_EQ(d[0].substr(d[0].size() - coda.size()), coda);
    }
  }
}

}  // namespace qoIncDoc_test

namespace qoIncDoc_test {

// "Troncare la parte non visualizzata dei decimali" off: three invoices of one line 1 x 163,989 at
// 22 % show 200,07 (163,99 + 36,08) and are stored at 200,07, not at 200,06658; each collected at
// the 200,07 the window proposes is paid in full, with nothing left over nor owed.
TEST_F(IncDocTest, WithTroncareOffEachInvoiceIsCollectedAtTheTotalItShows) {
  OpzioniNumeri.ArrotondamentoAttivo = false;
  for (int32_t n = 31; n <= 33; ++n) {
    SCOPED_TRACE(n);
    qortest::DocumentoProva(n)
        .Destinatario(1, "Rossi")
        .NumeroStampato()
        .Data(10, 2, 2024)
        .Riga({"", 1, 163.989, "Consulenza", 22})
        .Totali()
        .Salva();
    EXPECT_DOUBLE_EQ(Testata(n).TotaleDocumento, 200.07);
    std::string proposto;
    const bool ok = Apri(Uno(n, "200,07"), [&](TFormIncDoc& f) {
      proposto = f.Edit2.Text;
      f.CheckBox1.Checked = true;
      f.CheckBox_pn1.Checked = false;
      f.BitBtn1.Click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(proposto, "200,07");
    for (const std::string& d : qortest::Domande())
      EXPECT_EQ(d.find("non corrispondono"), std::string::npos) << "the amounts match: " << d;
    const RecTestataDoc t = Testata(n);
    EXPECT_DOUBLE_EQ(t.ImportoPagamento, 200.07);
    EXPECT_DOUBLE_EQ(t.TotaleDocumento - t.ImportoPagamento, 0);
    EXPECT_EQ(t.Incassato, 1);
    ModalDriver::Reset();
  }
}

}  // namespace qoIncDoc_test
