// The kind text with its accounts and codes, the row labels and amounts shared by the collection
// windows, and the free collection and payment: what it posts, what it refuses to post, and how it
// waits for a window that holds what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobMu.h"
#include "common/qoRegistraz.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qoTabInP.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoPagDoc.h"
#include "receivables/qoPagDocForm.h"
#include "receivables/qoRicevutaForm.h"
#include "receivables/qoTipiPag.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoPagDoc_test {

using Righe = std::vector<std::string>;
const std::string kPnot = std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/";

class PagDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
    WriteWholeFile(dati + "CodCassa.cmv", "E0001\r\nIncasso fatture\r\nE0002\r\nCommissioni [2,50]\r\nU0001\r\nPagamento "
                                          "fornitori\r\n");
    WriteWholeFile(dati + "CodBanca.cmv", "E0001\r\nBonifici ricevuti\r\nU0003\r\nSpese banca [1,20]\r\n");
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
    qortest::ArchivioProva fo("FORNITORI", AFornitori7, {{"Nome", 30, 1}});
    fo.CodiceRecord(5).NumeroArchivio(2);
    fo.ElementoCampi({"Verdi"});
    ArchFornitori = fo.InMemoria();
  }
  void TearDown() override {
    delete ArchClienti;
    delete ArchFornitori;
    ArchClienti = ArchFornitori = nullptr;
    ResetClock();
    ArchiviTest::TearDown();
  }
  // The movements of account conto's card of March 2024: "amount|annotation".
  Righe Scheda(int conto) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "M03%05d.24", conto);
    const Righe l = qortest::ReadLines(dati + nome);
    Righe v;
    for (size_t i = 0; i + 3 < l.size(); i += 4) {
      double x = 0;
      std::sscanf(l[i + 1].c_str(), "%lf", &x);
      char b[32];
      std::snprintf(b, sizeof b, "%.2f", x);
      v.push_back(std::string(b) + "|" + l[i + 2]);
    }
    return v;
  }
  std::vector<RecMovEstC> Estratto(int archivio) {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon" + std::to_string(archivio) + ".ARC");
    std::vector<RecMovEstC> v;
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      v.push_back(DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)));
    return v;
  }
  // The search chooses the first element.
  void ScegliPrimo() {
    ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
      a->PElemtr = a->PE;
      return a->PE != nullptr;
    };
  }
  // The first posting to a statement creates its archive: "Si" to both questions.
  bool Registra(int tipo, std::function<void(TFormPagDoc&)> fn, bool nuovoEstratto = false) {
    ScegliPrimo();
    if (nuovoEstratto) qortest::Rispondi({true, true, true});
    qortest::Script<TFormPagDoc>(fn);
    return ApriRegistraMovimento(tipo);
  }
};

TEST(TipoPagamento, BracketedPartsComeOutInOrder) {
  struct Caso {
    std::string testo, tipo, p1, p2, p3, p4;
  };
  for (const Caso& c : {Caso{"Bonifico [Banca X] [E0001]", "Bonifico  ", "Banca X", "E0001", "", ""},
                        Caso{"Bonifico [Banca X] [E0001] [Cassa] [E0002]", "Bonifico    ", "Banca X", "E0001", "Cassa",
                             "E0002"},
                        Caso{"Contanti", "Contanti", "", "", "", ""}, Caso{"Rimessa ]x[ y", "Rimessa ]x[ y", "", "", "", ""},
                        Caso{"A [uno", "A [uno", "", "", "", ""}}) {
    const RecTipoPagamento t = ScomponiTipoPagamento(c.testo);
    EXPECT_EQ(t.Tipo, c.tipo) << c.testo;
    EXPECT_EQ(Righe(t.Parti, t.Parti + 4), (Righe{c.p1, c.p2, c.p3, c.p4})) << c.testo;
  }
}

TEST_F(PagDocTest, AKindTextSelectsAccountsAndCodes) {
  TFormPagDoc f;
  f.Prepara(true, ArchClienti, ArchClienti->PE);
  f.CheckBox_pn1.Checked = true;
  f.ComboBox_pn1.ItemIndex = 0;
  f.Edit_pn1.Text = "E0001";
  // No brackets: no account or code changes.
  EXPECT_EQ(ApplicaTipoPagamento(f.Righe, "Contanti"), "Contanti");
  EXPECT_EQ(f.ComboBox_pn1.Text, "Cassa");
  EXPECT_EQ(f.Edit_pn1.Text, "E0001");
  EXPECT_FALSE(f.CheckBox_pn2.Checked);
  EXPECT_EQ(ApplicaTipoPagamento(f.Righe, "Bonifico [Banca Intesa] [E0001]"), "Bonifico  ");
  EXPECT_EQ(f.Edit3.Text, "Bonifico  ");
  EXPECT_EQ(f.ComboBox_pn1.Text, "Banca Intesa");
  EXPECT_EQ(f.Label3_pn1.Caption, "Bonifici ricevuti");
  EXPECT_FALSE(f.CheckBox_pn2.Checked);
  ApplicaTipoPagamento(f.Righe, "Bonifico [Banca Intesa] [E0001] [Cassa] [E0002]");
  EXPECT_TRUE(f.CheckBox_pn2.Checked);
  EXPECT_EQ(f.ComboBox_pn2.Text, "Cassa");
  EXPECT_EQ(f.Edit_pn2.Text, "E0002");
  // A code whose description carries an amount sets its row's amount and shows the rest.
  EXPECT_EQ(f.Label3_pn2.Caption, "Commissioni");
  EXPECT_EQ(f.Edit2_pn2.Text, "2,50");
  // The amount goes to the three boxes; row 2's own amount wins there.
  f.Edit2.Text = "1000";
  f.Edit2Exit(nullptr);
  EXPECT_EQ(f.Edit2.Text, "1 000,00");
  EXPECT_EQ(f.Edit2_pn1.Text, "1 000,00");
  EXPECT_EQ(f.Edit2_pn2.Text, "2,50");
  EXPECT_EQ(TestoTipoCompleto(f.Righe), "Bonifico [Banca Intesa] [E0001] [Cassa] [E0002]");
}

TEST_F(PagDocTest, ACollectionWithAReferenceAndTwoAccounts) {
  const bool ok = Registra(1, [](TFormPagDoc& f) {
    EXPECT_EQ(f.Caption, "Registra Movimenti cliente");
    EXPECT_EQ(f.Label4.Caption, "Cliente: Rossi");
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 1);  // "in avere"
    f.CheckBox1.Checked = true;
    f.CheckBox_pn1.Checked = true;
    ApplicaTipoPagamento(f.Righe, "Bonifico [Cassa] [E0001] [Banca Intesa] [E0001]");
    f.Edit_pn1.Text = "E0001";
    f.Edit1.Text = "7";
    f.Edit2.Text = "100";
    f.Edit2Exit(nullptr);
    f.Edit3.Text = "Bonifico";
    f.Edit2_pn2.Text = "30";  // 100 + 30 is not the total: row 2 without its counter-entry
    f.BitBtn1.Click();
  }, true);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Scheda(1), (Righe{"100.00|F. 07(Bonifico) Cliente: Rossi"}));
  const Righe banca = Scheda(2);
  ASSERT_EQ(banca.size(), 1u);
  EXPECT_EQ(banca[0].substr(0, banca[0].find('|')), "30.00");
  const std::vector<RecMovEstC> ec = Estratto(1);
  ASSERT_EQ(ec.size(), 1u);
  EXPECT_DOUBLE_EQ(ec[0].Avere, 100);
  EXPECT_DOUBLE_EQ(ec[0].Dare, 0);
  EXPECT_EQ(ec[0].NumDoc, 7);
  // The accounts and codes are remembered for the next opening.
  EXPECT_EQ(UltIncDoc.IncDocVal1, 1);
  EXPECT_EQ(UltIncDoc.IncDocVal5, 2);
}

TEST_F(PagDocTest, WithoutAReferenceAndAPaymentCodeGoesInDebit) {
  const bool ok = Registra(2, [](TFormPagDoc& f) {
    EXPECT_EQ(f.Caption, "Registra Movimenti Fornitore");
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 0);
    f.CheckBox_pn1.Checked = true;
    f.ComboBox_pn1.ItemIndex = 0;
    f.CheckBox2.Checked = true;
    f.CheckBox3.Checked = true;
    f.RadioGroup1.ItemIndex = 1;
    f.Edit_pn1.Text = "U0001";
    f.Edit_pn1Exit(nullptr);  // "come prima nota": a payment code puts it in debit
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 0);
    f.Edit1.Text = "A12";
    f.Edit3.Text = "Bonifico";
    f.Edit2.Text = "50";
    f.Edit2Exit(nullptr);
    f.BitBtn1.Click();
  }, true);
  EXPECT_TRUE(ok);
  const Righe cassa = Scheda(1);
  ASSERT_EQ(cassa.size(), 1u);
  EXPECT_EQ(cassa[0], "50.00|F. A12(Bonifico) Fornitore: Verdi");
  const std::vector<RecMovEstC> ec = Estratto(2);
  ASSERT_EQ(ec.size(), 1u);
  EXPECT_DOUBLE_EQ(ec[0].Dare, 50);
  EXPECT_EQ(ec[0].NumDoc, 0);  // a reference that is not a number
  // Without a reference the annotation is the kind and the name.
  Registra(2, [](TFormPagDoc& f) {
    f.Edit3.Text = "Bonifico";
    f.Edit2.Text = "5";
    f.Edit2Exit(nullptr);
    f.BitBtn1.Click();
  });
  EXPECT_EQ(Scheda(1).back(), "5.00|Bonifico Fornitore: Verdi");
}

// A typo in an amount, a blank amount: the field named, the window open, nothing posted.
TEST_F(PagDocTest, BadAmountsPostNothing) {
  struct Caso {
    std::string importo, importo1, importo2, messaggio;
  };
  for (const Caso& c : {Caso{"1O0", "", "", "Errore: Dati numerici errati in: Importo"},
                        Caso{"", "", "", "Errore: Dati numerici errati in: Importo"},
                        Caso{"100", "l00", "", "Errore: Dati numerici errati in: Importo del 1\u00b0 conto"},
                        Caso{"100", "100", "x", "Errore: Dati numerici errati in: Importo del 2\u00b0 conto"}}) {
    bool aperta = false;
    const bool ok = Registra(1, [&](TFormPagDoc& f) {
      f.CheckBox_pn1.Checked = true;
      f.CheckBox_pn2.Checked = true;
      f.ComboBox_pn1.ItemIndex = 0;
      f.ComboBox_pn2.ItemIndex = 1;
      f.Edit_pn1.Text = "E0001";
      f.Edit_pn2.Text = "E0001";
      f.Edit2.Text = c.importo;
      f.Edit2_pn1.Text = c.importo1;
      f.Edit2_pn2.Text = c.importo2;
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      f.ModalResult = mrCancel;
    });
    EXPECT_FALSE(ok) << c.importo;
    EXPECT_TRUE(aperta) << c.importo;
    EXPECT_EQ(qortest::Domande().back(), c.messaggio);
    EXPECT_TRUE(Scheda(1).empty());
    EXPECT_TRUE(Estratto(1).empty());
  }
}

TEST_F(PagDocTest, NoElementChosenOpensNothing) {
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    a->PElemtr = nullptr;
    return false;
  };
  EXPECT_FALSE(ApriRegistraMovimento(1));
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(PagDocTest, QuestionsAtOkKeepTheWindowOnNo) {
  for (int domanda = 0; domanda < 2; ++domanda) {
    bool aperta = false;
    Registra(1, [&](TFormPagDoc& f) {
      f.CheckBox_pn1.Checked = true;
      f.Edit2.Text = "10";
      if (domanda == 0) {
        f.ComboBox_pn1.ItemIndex = -1;
        f.ComboBox_pn1.Text = "";
      } else {
        f.ComboBox_pn1.ItemIndex = 0;
        f.Edit_pn1.Text = "";
      }
      qortest::Rispondi(false);
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      f.ModalResult = mrCancel;
    });
    EXPECT_TRUE(aperta);
    EXPECT_EQ(qortest::Domande().back(),
              domanda == 0 ? "Conto di prima nota non definito, continuo " : "Codice movimento non definito, continuo ");
    ModalDriver::Reset();
  }
}


// The table of kinds of each side, and "Scegli" applying the chosen row.
TEST_F(PagDocTest, TheTableOfKindsOfEachSide) {
  std::vector<std::string> aperte;
  ServiziIncassi.ScegliTabellaIncassi = [&](const std::string& titolo, const std::string& tabella,
                                            const std::string& attuale, std::string& scelto, bool scegli,
                                            bool incassi) {
    aperte.push_back(titolo + "|" + tabella + "|" + attuale + "|" + std::to_string(scegli) + std::to_string(incassi));
    if (scegli) scelto = "Bonifico [Banca Intesa] [E0001]";
  };
  EXPECT_EQ(ApriTipiPagamento(ArchClienti, true, false, ""), "");
  EXPECT_EQ(ApriTipiPagamento(ArchFornitori, false, true, "Rimessa"), "Bonifico [Banca Intesa] [E0001]");
  TFormPagDoc f;
  f.Prepara(true, ArchClienti, ArchClienti->PE);
  f.CheckBox_pn1.Checked = true;
  f.Edit3.Text = "Contanti";
  f.Button1.Click();
  EXPECT_EQ(f.Edit3.Text, "Bonifico  ");
  EXPECT_EQ(f.ComboBox_pn1.Text, "Banca Intesa");
  EXPECT_EQ(f.Edit_pn1.Text, "E0001");
  EXPECT_EQ(aperte, (Righe{"Tipi di Incassi|TpIncass.tab||01", "Tipi di Pagamenti|TpPagame.tab|Rimessa|10",
                           "Tipi di Incassi|TpIncass.tab|Contanti|11"}));
  // Unset, the button says so and nothing changes.
  ServiziIncassi.ScegliTabellaIncassi = nullptr;
  f.Edit3.Text = "Contanti";
  f.Button1.Click();
  EXPECT_EQ(f.Edit3.Text, "Contanti");
  EXPECT_EQ(qortest::Domande().back(), "Funzione non ancora disponibile");
}

// A kind of payment kept in a client's or supplier's record stays on the account it was set for:
// renamed in "Lista conti", it follows; deleted there (the question names the kinds that lose it)
// and another account typed into its row, the kind has no account and the window says so.
class TipoNelRecordTest : public PagDocTest {
 protected:
  void SetUp() override {
    PagDocTest::SetUp();
    delete ArchClienti;
    delete ArchFornitori;
    qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Pagamento", 60, 40}});
    c.CodiceRecord(5).NumeroArchivio(1);
    c.ElementoCampi({"Rossi", "Bonifico [Banca Intesa] [E0001]"});
    ArchClienti = c.InMemoria();
    qortest::ArchivioProva fo("FORNITORI", AFornitori7, {{"Nome", 30, 1}, {"Pagamento", 60, 40}});
    fo.CodiceRecord(5).NumeroArchivio(2);
    fo.ElementoCampi({"Verdi", "Bonifico [Banca Sella] [U0003]"});
    ArchFornitori = fo.InMemoria();
    ArchClienti->DAT.NcIncPag = ArchFornitori->DAT.NcIncPag = 40;
    // The table of payment kinds names the same bank.
    Cartelle.CartellaArchivi = dati;
    WriteWholeFile(dati + "TpPagame.tab", "Bonifico [Banca Sella] [U0003]\r\n\r\nContanti [Cassa] [U0001]\r\n\r\n");
    RegistraServiziTabellaIncassi();
  }
  // "Lista conti": each row given its new description ("" after "Cancella").
  static void ListaConti(const std::vector<std::pair<int, std::string>>& righe, const std::vector<bool>& risposte) {
    ModalDriver::Reset();
    for (bool r : risposte) qortest::Rispondi(r);
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      for (const auto& [riga, nuovo] : righe) {
        f.StringGrid1.Row = riga;
        if (nuovo.empty()) {
          f.BitBtn_Cancella.Click();
        } else {
          f.StringGrid1.Cells(1, riga) = nuovo;
        }
      }
      f.BitBtn_Ok.Click();
    });
    ASSERT_TRUE(ModificaListaConti());
  }
};

TEST_F(TipoNelRecordTest, RenamedFollowsDeletedAndRetypedIsNeverTaken) {
  struct Caso {
    const char* nome;
    int tipo;  // 1 client Rossi, 2 supplier Verdi
    std::vector<std::pair<int, std::string>> lista;  // "Lista conti" edits, in order
    std::vector<bool> risposte;
    std::vector<std::string> domandeLista;
    const char* contoMostrato;
    const char* importo;
    // In the posting window, in order: the word on the missing account, "Conto di prima nota non
    // definito, continuo ", the questions that create the statement's files.
    std::vector<bool> risposteFinestra;
    int scheda;  // the card that receives the amount (0 none)
  };
  const std::string avvisoSella =
      "Il conto N. 03 \"Banca Sella\" è indicato nei tipi di incasso e pagamento \"Bonifico\": cancellando il conto "
      "restano senza conto, anche se in seguito si scrive un altro conto in questa riga. Cancellare il conto";
  const Caso casi[] = {
      {"rinominato", 1, {{2, "Intesa Sanpaolo"}}, {}, {}, "Intesa Sanpaolo", "300", {true, true, true}, 2},
      {"cancellato e riscritto", 2, {{3, ""}, {3, "Carta prepagata"}}, {true}, {avvisoSella}, "", "250", {true, false}, 0},
      // Answered "Si": posted on no account, the statement alone.
      {"cancellato, si continua", 2, {}, {}, {}, "", "250", {true, true, true, true, true}, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (!c.lista.empty()) {
      ListaConti(c.lista, c.risposte);
      EXPECT_EQ(qortest::Domande(), c.domandeLista);
    }
    ModalDriver::Reset();
    for (bool r : c.risposteFinestra) qortest::Rispondi(r);
    std::string mostrato = "-";
    const size_t prima = Scheda(3).size() + Scheda(2).size() + Scheda(1).size();
    Registra(c.tipo, [&](TFormPagDoc& f) {
      f.CheckBox_pn1.Checked = true;
      f.AggiornaLayout();
      mostrato = f.ComboBox_pn1.Text;
      f.Edit2.Text = c.importo;
      f.Edit2Exit(nullptr);
      f.BitBtn1.Click();
      if (!f.Confermato) f.BitBtn2.Click();
    });
    EXPECT_EQ(mostrato, c.contoMostrato);
    const size_t dopo = Scheda(3).size() + Scheda(2).size() + Scheda(1).size();
    if (c.scheda > 0) {
      ASSERT_FALSE(Scheda(c.scheda).empty());
      const std::string riga = Scheda(c.scheda).back();
      EXPECT_EQ(riga.substr(0, riga.find('|')), std::string(c.importo) + ".00");
      EXPECT_EQ(dopo, prima + 1);
    } else {
      EXPECT_EQ(dopo, prima) << "nothing on any card, least of all on \"Carta prepagata\"";
    }
    if (c.tipo == 2) {
      const auto d = qortest::Domande();
      EXPECT_NE(std::find(d.begin(), d.end(),
                          "Attenzione: Il conto \"Banca Sella\" di \"Bonifico\" non esiste più: scegliere il conto "
                          "di prima nota"),
                d.end());
    }
  }
  // The kinds table, opened again, no longer gives the deleted bank's row to "Carta prepagata".
  ModalDriver::Reset();
  qortest::Script<TFormTabInP>([](TFormTabInP& f) { f.BitBtn_Annulla.Click(); });
  std::string testo;
  ScegliTabellaIncassi("Tipi di Pagamenti", "TpPagame.tab", testo, false, false);
  const auto righe = qortest::ReadLines(dati + "TpPagame.tab");
  ASSERT_FALSE(righe.empty());
  EXPECT_EQ(righe[0], "Bonifico");
  // What was stored in the records is as it was: only what it resolves to changed.
  std::string campo;
  LeggiCampoElemento(ArchFornitori, ArchFornitori->PE, TrovaCampoDef(ArchFornitori, 40), campo);
  EXPECT_EQ(TogliSpazi(campo), "Bonifico [Banca Sella] [U0003]");
}

// A name given up and given again, or two names swapped: a kind kept in a record carries no time,
// so the ledger cannot tell which account it was written for. It is placed on none and said, never
// on the account that holds the name now; the table's kinds, which follow the list at each
// opening, keep their accounts.
TEST_F(TipoNelRecordTest, ANameGivenAgainOrSwappedIsSaidNeverTaken) {
  struct Caso {
    const char* nome;
    std::vector<std::vector<std::pair<int, std::string>>> salvataggi;
    const char* avviso;  // the word on Rossi's kind
  };
  const Caso casi[] = {
      {"renamed, then the old name typed into a new row", {{{2, "Intesa Sanpaolo"}}, {{6, "Banca Intesa"}}},
       "Attenzione: Il conto \"Banca Intesa\" di \"Bonifico\" non si può stabilire: il nome è stato di più conti "
       "(N. 02 \"Intesa Sanpaolo\", N. 06 \"Banca Intesa\"): scegliere il conto di prima nota"},
      {"two names swapped", {{{2, "Banca Sella"}, {3, "Banca Intesa"}}},
       "Attenzione: Il conto \"Banca Intesa\" di \"Bonifico\" non si può stabilire: il nome è stato di più conti "
       "(N. 02 \"Banca Sella\", N. 03 \"Banca Intesa\"): scegliere il conto di prima nota"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
    DeleteFile(dati + "ContiStorico.Dat");
    for (const auto& s : c.salvataggi) ListaConti(s, {});
    for (int n : {2, 3, 6}) DeleteFile(dati + "M0300" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".24");
    // Rossi's 300,00 with his own kind, written before: the account is left to the user, who is
    // told; "No" at "Conto di prima nota non definito, continuo " posts nothing.
    ModalDriver::Reset();
    qortest::Rispondi({true, false});
    std::string mostrato = "-";
    Registra(1, [&](TFormPagDoc& f) {
      f.CheckBox_pn1.Checked = true;
      f.AggiornaLayout();
      mostrato = f.ComboBox_pn1.Text;
      f.Edit2.Text = "300";
      f.Edit2Exit(nullptr);
      f.BitBtn1.Click();
      if (!f.Confermato) f.BitBtn2.Click();
    });
    EXPECT_EQ(mostrato, "");
    const auto d = qortest::Domande();
    EXPECT_NE(std::find(d.begin(), d.end(), c.avviso), d.end());
    for (int n : {2, 3, 6}) EXPECT_TRUE(Scheda(n).empty()) << n;
  }
  // Rossi's kind when the name was given to no other account: renamed, it follows (100 + 200 on 02).
  ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
  DeleteFile(dati + "ContiStorico.Dat");
  ListaConti({{2, "Intesa Sanpaolo"}}, {});
  for (const char* importo : {"100", "200"}) {
    ModalDriver::Reset();
    qortest::Rispondi(true, 3);
    Registra(1, [&](TFormPagDoc& f) {
      f.CheckBox_pn1.Checked = true;
      f.AggiornaLayout();
      EXPECT_EQ(f.ComboBox_pn1.Text, "Intesa Sanpaolo");
      f.Edit2.Text = importo;
      f.Edit2Exit(nullptr);
      f.BitBtn1.Click();
      if (!f.Confermato) f.BitBtn2.Click();
    });
  }
  ASSERT_EQ(Scheda(2).size(), 2u);
  EXPECT_EQ(Scheda(2)[0].substr(0, 6), "100.00");
  EXPECT_EQ(Scheda(2)[1].substr(0, 6), "200.00");
  ModalDriver::Reset();  // the answers no question took
}

TEST_F(PagDocTest, AConversionIsConfirmedAtOk) {
  ParametriSys.ComandiConversioneOk = true;
  bool aperta = false;
  Registra(1, [&](TFormPagDoc& f) {
    EXPECT_TRUE(f.SpeedButton2.Visible);
    f.Edit2.Text = "193627";
    f.SpeedButton2.Click();
    EXPECT_EQ(f.Edit2.Text, "100,00");
    qortest::Rispondi(false);
    f.BitBtn1.Click();
    aperta = f.ModalResult == mrNone;
    f.ModalResult = mrCancel;
  });
  EXPECT_TRUE(aperta);
  EXPECT_EQ(qortest::Domande().back(), "C'\u00e8 stata una conversione Euro-Lire, confermi Movimento");
}


TEST_F(PagDocTest, TheReceiptOpensOnTheChosenElement) {
  std::string per;
  qortest::Script<TFormRicevuta>([&](TFormRicevuta& r) {
    per = r.Caption;
    r.ModalResult = mrCancel;
  });
  Registra(1, [](TFormPagDoc& f) {
    f.Edit3.Text = "Bonifico";
    f.Edit2.Text = "150";
    f.BitBtn4.Click();
    f.Edit2.Text = "15O";
    f.BitBtn4.Click();  // a bad amount prints nothing
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(per.empty());
  EXPECT_EQ(qortest::Domande().back(), "Errore: Dati numerici errati in: Importo");
}

// "Registra Movimento" of 250 on the cash account and the statement while another station holds
// the cash card or the counterpart's statement, as the windows that keep them do: the busy
// question answered "No" writes neither side and says so, "Sì" (the other station then lets go)
// writes both; the routine's result says which.
TEST_F(PagDocTest, AFileHeldOnAnotherStationWritesBothSidesOrNeither) {
  struct Caso {
    bool clienti, estratto, riprova;
  };
  int casi = 0;
  for (const bool cl : {true, false})
    for (const bool ec : {false, true})
      for (const bool si : {false, true}) {
        const Caso c{cl, ec, si};
        SCOPED_TRACE(std::string(cl ? "client" : "supplier") + (ec ? " statement" : " card") + (si ? " Si" : " No"));
        TearDown();
        SetUp();
        ++casi;
        ASSERT_TRUE(qortest::ApriRete(3));
        RecArchivio* a = c.clienti ? ArchClienti : ArchFornitori;
        std::string nome;
        if (c.estratto) {
          nome = CreaNomeFileElemento("RecEsC", a->TipoArc7, a->PE->CodiceInt);
        } else {
          UltPnot.PnotNumeroConto = "01";
          ImpostaTipoContoAttivo('C');
          nome = PercorsoScheda(3, 2024);
        }
        const std::string aperta = dati + "aperta", attende = dati + "attende";
        const pid_t altra = qortest::TieniFile(nome, aperta, attende);
        ASSERT_GT(altra, 0);
        ModalDriver::Reset();
        bool fuori = true;
        qortest::RispondiOccupato(attende, c.riprova, fuori);
        const bool ok = Registra(c.clienti ? 1 : 2, [&](TFormPagDoc& f) {
          f.CheckBox1.Checked = true;
          f.CheckBox_pn1.Checked = true;
          f.ComboBox_pn1.ItemIndex = 0;
          f.Edit_pn1.Text = c.clienti ? "E0001" : "U0001";
          f.CheckBox2.Checked = true;
          f.Edit3.Text = "Bonifico";
          f.Edit2.Text = "250";
          f.Edit2Exit(nullptr);
          f.BitBtn1.Click();
        });
        EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
        EXPECT_TRUE(fuori) << "asked with the posting lock held";
        const std::vector<std::string> detto = qortest::Domande();
        qortest::ChiudiRete();
        EXPECT_EQ(ok, c.riprova);
        // By hand: 250 on the cash card and 250 on the statement (credit for a client, debit for a
        // supplier), or nothing on either.
        const Righe cassa = Scheda(1);
        const std::vector<RecMovEstC> e = Estratto(c.clienti ? 1 : 2);
        if (c.riprova) {
          ASSERT_EQ(cassa.size(), 1u);
          EXPECT_EQ(cassa[0].substr(0, cassa[0].find('|')), "250.00");
          ASSERT_EQ(e.size(), 1u);
          EXPECT_DOUBLE_EQ(c.clienti ? e[0].Avere : e[0].Dare, 250);
          EXPECT_DOUBLE_EQ(c.clienti ? e[0].Dare : e[0].Avere, 0);
        } else {
          EXPECT_TRUE(cassa.empty());
          EXPECT_TRUE(e.empty());
          ASSERT_FALSE(detto.empty());
          EXPECT_EQ(detto.back(),
                    "Errore: Il movimento non è stato registrato: un archivio che vi partecipa è in uso su un'altra "
                    "postazione. Nessun archivio è stato modificato.");
        }
      }
  EXPECT_EQ(casi, 8);
}


// An earlier version's client window writes back the whole record it read, balance too. Played by
// a second station that takes the client's name as that version does (its holder recorded in the
// holders' file, no run's file), reads the record (balance 40,00 from an earlier debit, address
// "Via Roma 1") and, once the busy question came, saves it whole with a new address. A free debit
// of 100,00 posted meanwhile on the client's statement waits for that save: "Sì" posts it after,
// balance 40,00 + 100,00 = 140,00 beside the window's address; "No" posts nothing, the statement
// keeps its one movement and the balance is the 40,00 the window saved. Beside this version's own
// window on the client the debit posts at once, asking nothing.
TEST_F(PagDocTest, AnEarlierVersionsClientWindowHoldsTheStatementDebitUntilItsSave) {
  enum Finestra { Precedente, Questa };
  struct Caso {
    const char* nome;
    Finestra finestra;
    bool si;  // the answer to the busy question (and so whether the debit is posted)
    const char* indirizzo;
    const char* saldo;
  } casi[] = {
      {"finestra della versione precedente, Si", Precedente, true, "Via Po 9", "140,00"},
      {"finestra della versione precedente, No", Precedente, false, "Via Po 9", "40,00"},
      {"finestra di questa versione", Questa, true, "Via Roma 1", "140,00"},
  };
  const std::string consiglio =
      "\nÈ aperto su una postazione che non ha questa versione del programma (o non si può sapere): aggiornare il "
      "programma su tutte le postazioni, oppure chiuderlo su quella postazione.";
  const auto campo = [](ELEM* e, int def) {
    std::string testo, v;
    RileggiTestoElemento(ArchClienti, e, testo);  // from the file, as network use reads it
    EstraiCampoRecordTrim(ArchClienti, testo, TrovaCampoDef(ArchClienti, def), v);
    return v;
  };
  const auto addebito = [](const std::string& importo) {
    return [importo](TFormPagDoc& f) {
      f.RadioGroup1.ItemIndex = 0;  // "in dare"
      f.CheckBox_pn1.Checked = false;  // the statement alone
      f.CheckBox2.Checked = true;
      f.Edit3.Text = "Addebito";
      f.Edit2.Text = importo;
      f.Edit2Exit(nullptr);
      f.BitBtn1.Click();
    };
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    delete ArchClienti;
    qortest::ArchivioProva cl("CLIENTI", AClienti7,
                              {{"Nome", 30, 1}, {"Indirizzo", 30, 3}, {"Saldo", 12, 14, true, 12}});
    cl.CodiceRecord(5).NumeroArchivio(1);
    cl.ElementoCampi({"Rossi", "Via Roma 1", ""});
    ArchClienti = cl.InMemoria();
    ELEM* rossi = ArchClienti->PE;
    ParametriSys.AggiornaAnagDaEstC = 1;
    ParametriSys.SaldoAvereMenoDareOk = false;  // the balance is what the client owes
    ASSERT_TRUE(Registra(1, addebito("40"), true)) << ::testing::PrintToString(qortest::Domande());
    ASSERT_EQ(campo(rossi, 14), "40,00");
    ModalDriver::Reset();
    ASSERT_TRUE(qortest::ApriRete(3));
    const std::string nome = Maiuscolo(CreaNomeFileElemento("RecArc", AClienti7, rossi->CodiceInt));
    pid_t altra = -1;
    std::unique_ptr<qortest::TNomeTenuto> nostra;
    if (c.finestra == Precedente) {
      altra = qortest::FinestraVersionePrecedente(ArchClienti, rossi, nome, 3, "Via Po 9", dati);
      ASSERT_GT(altra, 0);
    } else {
      nostra = std::make_unique<qortest::TNomeTenuto>(nome, 2, "Anagrafica");
      ASSERT_TRUE(nostra->Preso());
    }
    qortest::RispondiFinestraPrecedente(dati, c.si);
    EXPECT_EQ(Registra(1, addebito("100")), c.si);
    if (altra > 0) {
      EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
    }
    const std::vector<std::string> detto = qortest::Domande();
    EXPECT_EQ(std::count_if(detto.begin(), detto.end(),
                            [&](const std::string& d) {
                              return d == "Archivio \"Cliente Rossi\" occupato, riprovare" + consiglio;
                            }),
              c.finestra == Precedente ? 1 : 0);
    EXPECT_EQ(campo(rossi, 14), c.saldo);
    EXPECT_EQ(campo(rossi, 3), c.indirizzo);
    nostra.reset();
    qortest::ChiudiRete();
    // The statement as the program reads it: its key and the chain it names.
    CaricaChiaviEC(ArchClienti, false, false);
    ASSERT_TRUE(CaricaEC(ArchClienti, rossi));
    std::vector<double> dare;
    for (const RecMovEstC& m : StatoEstC.ListaEC) dare.push_back(m.Dare);
    LiberaEC();
    EXPECT_EQ(dare, c.si ? (std::vector<double>{40, 100}) : (std::vector<double>{40}));
    if (!c.si) {
      ASSERT_FALSE(detto.empty());
      EXPECT_EQ(detto.back().rfind("Errore: La registrazione \"Movimento di Cliente: Rossi\" non è stata completata ed è "
                                   "stata annullata per intero.",
                                   0),
                0u)
          << detto.back();
    }
  }
}

// A free movement keeps the kind it used in the client's empty kind field, and in that field alone
// (the kind field is the record's second; "Note" is predefined field 2).
TEST_F(PagDocTest, TheKindUsedIsKeptInTheClientsKindFieldAlone) {
  delete ArchClienti;
  qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Nome", 30, 1}, {"Pagamento", 60, 40}, {"Note", 20, 2}});
  c.CodiceRecord(5).NumeroArchivio(1);
  c.ElementoCampi({"Rossi", "", "Cliente storico"});
  ArchClienti = c.InMemoria();
  ArchClienti->DAT.NcIncPag = 40;
  ASSERT_TRUE(Registra(1, [](TFormPagDoc& f) {
    f.RadioGroup1.ItemIndex = 1;
    f.CheckBox_pn1.Checked = true;
    f.ComboBox_pn1.ItemIndex = 0;
    f.Edit_pn1.Text = "E0001";
    f.Edit2.Text = "130";
    f.Edit2Exit(nullptr);
    f.Edit3.Text = "Acconto";
    f.BitBtn1.Click();
  }, true));
  EXPECT_EQ(qortest::CampoRegistrato(ArchClienti, ArchClienti->PE, 40), "Incasso Fattura");
  EXPECT_EQ(qortest::CampoRegistrato(ArchClienti, ArchClienti->PE, 2), "Cliente storico");
}

}  // namespace qoPagDoc_test
