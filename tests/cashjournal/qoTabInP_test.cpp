// Tables of collections and payments: row texts taken apart and put together, accounts renamed in
// "Conti.Dat" followed at the next opening, choosing a row, editing and saving, and a table that
// cannot be written.
#include "cashjournal/qoTabInP.h"

#include <gtest/gtest.h>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

TEST(RigaIncassi, TextsComposedAndTakenApart) {
  const struct {
    const char *d, *c1, *m1, *c2, *m2, *testo;
  } casi[] = {
      {"Rimessa diretta", "Cassa", "E0001", "", "", "Rimessa diretta [Cassa] [E0001]"},
      {"Bonifico", "Banca", "E0002", "Cassa", "U0003", "Bonifico [Banca] [E0002] [Cassa] [U0003]"},
      {"Ri.Ba.", "", "", "", "", "Ri.Ba."},
      {"  Assegno \t", "Cassa", "", "", "", "Assegno  [Cassa] []"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(ComponiRigaIncassi(c.d, c.c1, c.m1, c.c2, c.m2), c.testo) << c.testo;
    std::string d, c1, m1, c2, m2;
    ScomponiRigaIncassi(c.testo, d, c1, m1, c2, m2);
    EXPECT_EQ(c1, c.c1) << c.testo;
    EXPECT_EQ(m1, c.m1) << c.testo;
    EXPECT_EQ(c2, c.c2) << c.testo;
    EXPECT_EQ(m2, c.m2) << c.testo;
  }
  // Only "Conto 2" given: its pair is written first and comes back as "Conto 1".
  const std::string solo2 = ComponiRigaIncassi("Contanti", "", "", "Cassa", "E0009");
  EXPECT_EQ(solo2, "Contanti [Cassa] [E0009]");
  std::string d, c1, m1, c2, m2;
  ScomponiRigaIncassi(solo2, d, c1, m1, c2, m2);
  EXPECT_EQ(d, "Contanti");
  EXPECT_EQ(c1, "Cassa");
  EXPECT_EQ(c2, "");
  // A "]" before any "[" is no value: the text stays the description.
  ScomponiRigaIncassi("a] b [c", d, c1, m1, c2, m2);
  EXPECT_EQ(d, "a] b [c");
  EXPECT_EQ(c1, "");
}

class TabellaIncassiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    Cartelle.CartellaArchivi = dati;
    Conti({"Cassa", "Banca Popolare", "Banca Intesa"});
    UltPnot = RecUltimaPnot{};
  }
  void Conti(std::initializer_list<const char*> nomi) {
    std::string testo;
    int n = 0;
    for (const char* d : nomi) testo += "C000" + std::to_string(++n) + "\r\n" + d + "\r\n";
    qortest::WriteFileBytes(dati + "Conti.Dat", testo);
  }
  void Tabella(const std::string& testo) { qortest::WriteFileBytes(dati + "TpIncass.tab", testo); }
  std::string Letta() { return qortest::ReadFileBytes(dati + "TpIncass.tab"); }
  // Opens the table on "Tipi di Incassi" and closes it with Annulla: the follow-up runs.
  void Apri() {
    qortest::Script<TFormTabInP>([](TFormTabInP& f) { f.BitBtn_Annulla.Click(); });
    std::string testo = "x";
    EXPECT_FALSE(ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, true, true));
    EXPECT_EQ(testo, "x");
  }
};

TEST_F(TabellaIncassiTest, RenamedAccountsFollowedAtTheNextOpening) {
  Tabella(
      "Bonifico Banca Intesa [Banca Intesa] [E0002] [Cassa] [U0001]\r\ncommento\r\n"
      "Contanti [Cassa] [E0001]\r\n\r\n");
  Apri();  // the first opening takes the copy of the accounts
  EXPECT_TRUE(FileExists(dati + "TpIncass_Conti_Prec.Dat"));
  EXPECT_EQ(Letta(),
            "Bonifico Banca Intesa [Banca Intesa] [E0002] [Cassa] [U0001]\r\ncommento\r\n"
            "Contanti [Cassa] [E0001]\r\n\r\n");

  Conti({"Cassa", "Banca Popolare", "Intesa Sanpaolo"});
  Apri();
  EXPECT_EQ(Letta(),
            "Bonifico Intesa Sanpaolo [Intesa Sanpaolo] [E0002] [Cassa] [U0001]\r\ncommento\r\n"
            "Contanti [Cassa] [E0001]\r\n\r\n");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "TpIncass_Conti_Prec.Dat"), qortest::ReadFileBytes(dati + "Conti.Dat"));

  // Two accounts that exchanged their names: each cell follows its own account once.
  Conti({"Banca Popolare", "Cassa", "Intesa Sanpaolo"});
  qortest::WriteFileBytes(dati + "TpIncass_Conti_Prec.Dat",
                          "C0001\r\nCassa\r\nC0002\r\nBanca Popolare\r\nC0003\r\nIntesa Sanpaolo\r\n");
  Apri();
  EXPECT_EQ(Letta(),
            "Bonifico Intesa Sanpaolo [Intesa Sanpaolo] [E0002] [Banca Popolare] [U0001]\r\ncommento\r\n"
            "Contanti [Banca Popolare] [E0001]\r\n\r\n");

  // Fewer accounts than the copy: the cells naming the missing one are emptied.
  Conti({"Banca Popolare", "Cassa"});
  Apri();
  EXPECT_EQ(Letta(),
            "Bonifico  [Banca Popolare] [U0001]\r\ncommento\r\n"
            "Contanti [Banca Popolare] [E0001]\r\n\r\n");
}

TEST_F(TabellaIncassiTest, ChoosingARowOrItsComment) {
  Tabella("Rimessa diretta [Cassa] [E0001]\r\nrd\r\n\r\nsolo commento\r\n");
  const struct {
    int riga;
    bool commento;
    const char* atteso;
  } casi[] = {{1, false, "Rimessa diretta [Cassa] [E0001]"}, {1, true, "rd"}};
  for (const auto& c : casi) {
    qortest::Script<TFormTabInP>([&](TFormTabInP& f) {
      EXPECT_EQ(std::string(f.Caption), "Tabella Tipi di Incassi");
      EXPECT_EQ(f.StringGrid1.Cells(0, 0), "Descrizione Incasso");
      EXPECT_TRUE(f.BitBtn_Ok.Visible);
      EXPECT_FALSE(f.BitBtn_Conto1.Visible) << "viewing state";
      f.StringGrid1.Row = c.riga;
      f.CheckBox_Commento.Checked = c.commento;
      f.BitBtn_Ok.Click();
    });
    std::string testo = "dato";
    EXPECT_TRUE(ScegliTabellaIncassi("Tipi di Incassi", "TpIncass", testo, true, true));
    EXPECT_EQ(testo, c.atteso);
  }
  // No window for a name beginning with "." or blank.
  for (const char* nome : {".tab", "  "}) {
    std::string testo = "dato";
    EXPECT_FALSE(ScegliTabellaIncassi("Tipi di Incassi", nome, testo, true, true));
    EXPECT_EQ(testo, "dato");
  }
  EXPECT_TRUE(ModalDriver::ShownOf("TFormTabInP").size() == 2u);
}

TEST_F(TabellaIncassiTest, SearchFindsAnyColumnInAnyCase) {
  Tabella("Rimessa diretta [Cassa] [E0001]\r\n\r\nBonifico [Banca Intesa] [E0002]\r\nentro 30 giorni\r\n");
  qortest::Script<TFormTabInP>([](TFormTabInP& f) {
    f.Edit_Cerca.Text = "GIORNI";
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "Bonifico");
    EXPECT_EQ(f.StringGrid1.Cells(0, 2), "");
    f.Edit_Cerca.Text = "intesa";
    EXPECT_EQ(f.StringGrid1.Cells(1, 1), "Banca Intesa");
    f.Edit_Cerca.Text = "";
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "Rimessa diretta");
    EXPECT_EQ(f.StringGrid1.Cells(0, 2), "Bonifico");
    f.BitBtn_Annulla.Click();
  });
  std::string testo;
  EXPECT_FALSE(ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, true, true));
}

// Chosen by keyboard, as a user types: the search text one key at a time in "Cerca ...", then
// Enter there or in the list chooses the row shown, as "OK" does. Enter chooses only where a row is
// being chosen ("OK" shown, not while editing, where it moves between cells) and only a row there
// is; the window then stays open for Annulla.
TEST_F(TabellaIncassiTest, EnterChoosesTheRowShownWhenChoosing) {
  const std::string tabella =
      "Rimessa diretta [Cassa] [E0001]\r\nrd\r\nBonifico [Banca Intesa] [E0002]\r\nentro 30 giorni\r\n"
      "Ri.Ba. 60 gg\r\n\r\n";
  const struct {
    const char* caso;
    bool scegli;
    int prima;  // rows moved down in the list before typing
    const char* cerca;
    int giu;  // rows moved down in the list before Enter
    bool nellaLista, modifica;
    const char* atteso;  // nullptr: Enter leaves the window open
  } casi[] = {
      {"cerca e invio", true, 0, "bon", 0, false, false, "Bonifico [Banca Intesa] [E0002]"},
      {"cerca, invio nella lista", true, 0, "ri.b", 0, true, false, "Ri.Ba. 60 gg"},
      {"cerca dopo le frecce", true, 2, "gior", 0, false, false, "Bonifico [Banca Intesa] [E0002]"},
      {"solo frecce", true, 0, "", 1, true, false, "Bonifico [Banca Intesa] [E0002]"},
      {"invio subito", true, 0, "", 0, false, false, "Rimessa diretta [Cassa] [E0001]"},
      {"nessuna riga trovata", true, 0, "zzz", 0, false, false, nullptr},
      {"in modifica", true, 0, "", 0, true, true, nullptr},
      {"solo per modificare", false, 0, "bon", 0, false, false, nullptr},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    Tabella(tabella);
    int chiusaDaInvio = 0;
    qortest::Script<TFormTabInP>([&](TFormTabInP& f) {
      EXPECT_EQ(f.ActiveControl, &f.Edit_Cerca);
      for (int i = 0; i < c.prima; ++i) f.StringGrid1.KeyDown(VK_DOWN);
      for (const char* k = c.cerca; *k; ++k) f.Edit_Cerca.KeyPress(*k);
      EXPECT_EQ(std::string(f.Edit_Cerca.Text), c.cerca);
      if (c.modifica) f.BitBtn_Modifica.Click();
      for (int i = 0; i < c.giu; ++i) f.StringGrid1.KeyDown(VK_DOWN);
      const int col = f.StringGrid1.Col, riga = f.StringGrid1.Row;
      if (c.nellaLista)
        f.StringGrid1.KeyDown(VK_RETURN);
      else
        f.Edit_Cerca.KeyDown(VK_RETURN);
      if (f.ModalResult != mrNone) {
        ++chiusaDaInvio;
        return;
      }
      // Editing: Enter went on to the next cell of the row.
      if (c.modifica) EXPECT_EQ(std::make_pair(int(f.StringGrid1.Col), int(f.StringGrid1.Row)),
                                std::make_pair(col + 1, riga));
      f.BitBtn_Annulla.Click();
    });
    std::string testo = "dato";
    EXPECT_EQ(ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, true, c.scegli), c.atteso != nullptr);
    EXPECT_EQ(testo, c.atteso ? c.atteso : "dato");
    EXPECT_EQ(chiusaDaInvio, c.atteso ? 1 : 0);
    EXPECT_EQ(Letta(), tabella) << "choosing writes nothing";
  }
}

TEST_F(TabellaIncassiTest, EditsSavedOnlyByOk) {
  const std::string prima = "Rimessa diretta [Cassa] [E0001]\r\n\r\n";
  for (bool ok : {false, true}) {
    Tabella(prima);
    qortest::Script<TFormTabInP>([ok](TFormTabInP& f) {
      f.BitBtn_Modifica.Click();
      EXPECT_TRUE(f.BitBtn_Conto1.Visible);
      EXPECT_FALSE(f.Edit_Cerca.Visible);
      f.StringGrid1.Row = 2;
      f.StringGrid1.Col = 0;
      f.StringGrid1.Cells(0, 2) = "Bonifico\x01";
      uint16_t invio = VK_RETURN;
      f.GrigliaKeyDown(nullptr, invio, {});
      EXPECT_EQ(f.StringGrid1.Cells(0, 2), "Bonifico");
      EXPECT_EQ(f.StringGrid1.Col, 1);
      f.StringGrid1.Cells(1, 2) = "+";
      invio = VK_RETURN;
      f.GrigliaKeyDown(nullptr, invio, {});
      EXPECT_EQ(f.StringGrid1.Cells(1, 2), "Cassa") << "\"+\" repeats the cell above";
      f.StringGrid1.Cells(3, 2) = "Banca Intesa";
      f.StringGrid1.Cells(4, 2) = "E0002";
      f.StringGrid1.Cells(5, 2) = "30 gg";
      (ok ? f.BitBtn_Ok : f.BitBtn_Annulla).Click();
    });
    std::string testo = "dato";
    EXPECT_EQ(ScegliTabellaIncassi("Tipi di Pagamenti", "TpIncass.tab", testo, false, false), ok);
    if (ok) {
      EXPECT_EQ(Letta(), prima + "Bonifico [Cassa] [] [Banca Intesa] [E0002]\r\n30 gg\r\n");
      EXPECT_EQ(testo, "Bonifico [Cassa] [] [Banca Intesa] [E0002]");
    } else {
      EXPECT_EQ(Letta(), prima);
      EXPECT_EQ(testo, "dato");
    }
  }
}

// "Importa" loads another table in place of the rows; this table's file changes only with "OK".
TEST_F(TabellaIncassiTest, ImportingAnotherTable) {
  const std::string prima = "Rimessa diretta [Cassa] [E0001]\r\n\r\n";
  const std::string altra = "Bonifico [Banca Popolare] [E0002]\r\n30 gg\r\nAssegno [Cassa] [E0003] [Banca Intesa] [U0001]\r\n\r\n";
  qortest::WriteFileBytes(dati + "TpAltra.tab", altra);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Tabella(prima);
    qortest::Script<TFormTabInP>([ok](TFormTabInP& f) {
      f.BitBtn_Modifica.Click();
      EXPECT_TRUE(f.BitBtn_Importa.Visible);
      EXPECT_EQ(std::string(f.BitBtn_Importa.Hint), "Consente di importare i dati da un\x92" "altra tabella");
      std::string titolo;
      qortest::ScegliFileInElenco("TpAltra.tab", &titolo);
      f.BitBtn_Importa.Click();
      EXPECT_EQ(titolo, "Tabella da copiare");
      EXPECT_EQ(f.StringGrid1.Cells(0, 1), "Bonifico");
      EXPECT_EQ(f.StringGrid1.Cells(1, 1), "Banca Popolare");
      EXPECT_EQ(f.StringGrid1.Cells(0, 2), "Assegno");
      (ok ? f.BitBtn_Ok : f.BitBtn_Annulla).Click();
    });
    std::string testo;
    ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, false, false);
    EXPECT_EQ(Letta(), ok ? altra : prima);
  }
}

TEST_F(TabellaIncassiTest, TableThatCannotBeWrittenKeepsTheWindowOpen) {
  Tabella("Rimessa diretta [Cassa] [E0001]\r\n\r\n");
  Apri();
  // The table's name now stands for a folder: the save cannot put a file there.
  qortest::Script<TFormTabInP>([this](TFormTabInP& f) {
    f.BitBtn_Modifica.Click();
    f.StringGrid1.Cells(0, 2) = "Bonifico";
    f.NomeFile = dati + "cartella.tab";
    CreateDir(f.NomeFile);
    f.BitBtn_Ok.Click();
    EXPECT_EQ(f.ModalResult, mrNone);
    ASSERT_FALSE(qortest::Domande().empty());
    EXPECT_NE(qortest::Domande().back().find("Nel salvataggio tabella " + f.NomeFile), std::string::npos);
    EXPECT_EQ(f.StringGrid1.Cells(0, 2), "Bonifico");
    f.BitBtn_Annulla.Click();
  });
  std::string testo;
  EXPECT_FALSE(ScegliTabellaIncassi("Tipi di Incassi", "TpIncass.tab", testo, true, true));
}

}  // namespace

// A kind of payment follows its account through a rename and, once that account is deleted, names
// none, whatever is typed later into its row (under a new name or the one it had), and whether
// the table was opened between the rename and the deletion or not. The deletion's question names
// the kinds under the name the table still gives the account.
namespace {

class TipiEListaConti : public TabellaIncassiTest {
 protected:
  // "Lista conti": each row given its new description ("" for "Cancella"), then "OK".
  void Lista(const std::vector<std::pair<int, std::string>>& righe) {
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      for (const auto& [riga, nuovo] : righe) {
        f.StringGrid1.Row = riga;
        if (nuovo.empty())
          f.BitBtn_Cancella.Click();
        else
          f.StringGrid1.Cells(1, riga) = nuovo;
      }
      f.BitBtn_Ok.Click();
    });
    EXPECT_TRUE(ModificaListaConti());
  }
};

TEST_F(TipiEListaConti, AKindNeverTakesTheAccountTypedLaterIntoItsRow) {
  using Righe = std::vector<std::pair<int, std::string>>;
  const std::string tabella =
      "Bonifico [Banca Popolare] [E0002]\r\n\r\nContanti [Cassa] [E0001]\r\n\r\nAssegno [Cassa] [E0003]\r\n\r\n";
  struct Caso {
    const char* nome;
    std::vector<Righe> salvataggi;  // "Lista conti" saves, in order
    bool apriTraISalvataggi;        // the table opened after each save, or only at the end
    std::vector<std::string> domande;
    std::string letta;              // the table after its next opening
    std::vector<std::string> tipi1, tipi2;  // the kinds naming accounts 1 and 2 then
  };
  const std::string chiudeBpm =
      "Il conto N. 02 \"Banco BPM\" è indicato nei tipi di incasso e pagamento \"Bonifico\": cancellando il conto "
      "restano senza conto, anche se in seguito si scrive un altro conto in questa riga. Cancellare il conto";
  const std::string chiudeCassa =
      "Il conto N. 01 \"Cassa centrale\" è indicato nei tipi di incasso e pagamento \"Contanti\", \"Assegno\": "
      "cancellando il conto restano senza conto, anche se in seguito si scrive un altro conto in questa riga. "
      "Cancellare il conto";
  const Caso casi[] = {
      {"renamed: followed", {{{2, "Banco BPM"}}}, false, {},
       "Bonifico [Banco BPM] [E0002]\r\n\r\nContanti [Cassa] [E0001]\r\n\r\nAssegno [Cassa] [E0003]\r\n\r\n",
       {"Contanti", "Assegno"}, {"Bonifico"}},
      {"renamed, then closed and retyped in a later save", {{{2, "Banco BPM"}}, {{2, ""}, {2, "Carta prepagata"}}},
       false, {chiudeBpm},
       "Bonifico\r\n\r\nContanti [Cassa] [E0001]\r\n\r\nAssegno [Cassa] [E0003]\r\n\r\n", {"Contanti", "Assegno"}, {}},
      {"the same, the table opened between", {{{2, "Banco BPM"}}, {{2, ""}, {2, "Carta prepagata"}}}, true,
       {chiudeBpm}, "Bonifico\r\n\r\nContanti [Cassa] [E0001]\r\n\r\nAssegno [Cassa] [E0003]\r\n\r\n",
       {"Contanti", "Assegno"}, {}},
      {"the shipped Cassa renamed, closed, \"Cassa bar\" typed", {{{1, "Cassa centrale"}}, {{1, ""}, {1, "Cassa bar"}}},
       false, {chiudeCassa}, "Bonifico [Banca Popolare] [E0002]\r\n\r\nContanti\r\n\r\nAssegno\r\n\r\n", {}, {"Bonifico"}},
      {"closed and its own name typed again", {{{2, ""}, {2, "Banca Popolare"}}}, false,
       {"Il conto N. 02 \"Banca Popolare\" è indicato nei tipi di incasso e pagamento \"Bonifico\": cancellando il "
        "conto restano senza conto, anche se in seguito si scrive un altro conto in questa riga. Cancellare il conto"},
       "Bonifico\r\n\r\nContanti [Cassa] [E0001]\r\n\r\nAssegno [Cassa] [E0003]\r\n\r\n", {"Contanti", "Assegno"}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Conti({"Cassa", "Banca Popolare", "Banca Intesa"});
    for (const char* f : {"ContiStorico.Dat", "TpIncass_Conti_Prec.Dat", "TpIncass_Conti_Prec.Stm"}) DeleteFile(dati + f);
    Tabella(tabella);
    Apri();  // the table's copy of the list is taken
    ModalDriver::Reset();
    for (const Righe& s : c.salvataggi) {
      qortest::Rispondi(true, 2);
      Lista(s);
      if (c.apriTraISalvataggi) Apri();
    }
    EXPECT_EQ(qortest::Domande(), c.domande);
    Apri();
    EXPECT_EQ(Letta(), c.letta);
    // No cell of the table names the account typed later.
    EXPECT_EQ(TipiIncassiConConto(1), c.tipi1);
    EXPECT_EQ(TipiIncassiConConto(2), c.tipi2);
    ModalDriver::Reset();  // the answers no question took
  }
}

}  // namespace
