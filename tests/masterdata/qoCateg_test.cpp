// Categories: numbers read from field texts, names and titles, the file "CatAnalV.dat", and the
// window that edits one kind.
#include <set>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qolibPath.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoCategForm.h"
#include "platform/os/QorFile.h"
#include "shell/qoinizia.h"
#include "common/qoScNfilForm.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Tests the categories on the default archives, whose item fields carry them. Names, titles, the
// version counter and the outcome of the window all live in the global Categorie, so it is cleared
// before and after each test. The window tests register a script, call ApriFinestraCategorie with
// a kind, then compare Categorie, the archive's fields and the files on disk. The last test joins
// this window to the search window, to follow a renamed field through a saved search.
class CategTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    // The shipped default archives, with their category fields and tables.
    ArchiviDistribuitiTest::SetUp();
    AzzeraStatoCategorie();
  }
  void TearDown() override {
    AzzeraStatoCategorie();
    ArchiviDistribuitiTest::TearDown();
  }
};

// Reading stops after three digits, so "1234" gives 123, and leading zeros count as digits: "007
// Vini" gives 7. A text that does not start with a digit is refused.
TEST(CategorieNumeri, LeadingDigitsAtMostThree) {
  const std::pair<const char*, int> casi[] = {{"12-Pasta", 12}, {"12", 12}, {"1234", 123}, {"007 Vini", 7}};
  for (auto [t, n] : casi) {
    int letto = -1;
    EXPECT_TRUE(LeggiNumeroCategoria(t, letto)) << t;
    EXPECT_EQ(letto, n) << t;
  }
  int letto = -1;
  EXPECT_FALSE(LeggiNumeroCategoria("A12", letto));
  // The converting form has no way to report a refusal and gives 0, the number that
  // FormattaCategoria shows as empty.
  EXPECT_EQ(ConvertiNumeroCategoria("A12"), 0);
}

TEST(CategorieNomi, NumbersNamesAndTitles) {
  AzzeraStatoCategorie();
  Categorie.Nomi[3][5] = "Pasta";
  EXPECT_EQ(FormattaCategoria(3, 5), "5-Pasta");
  // A number without a name stands alone, with no dash; 300, beyond the 250 names of a kind, is
  // treated the same way.
  EXPECT_EQ(FormattaCategoria(3, 6), "6");
  EXPECT_EQ(FormattaCategoria(3, 0), "");
  EXPECT_EQ(FormattaCategoria(3, 300), "300");
  EXPECT_EQ(LeggiNomeCategoria(3, 5, 1), "Pasta");
  // The last argument chooses the number's form: 0 pads it to two digits, 1 leaves it as it is.
  EXPECT_EQ(FormattaCategoriaNumeroNome(3, 5, 0), "05 Pasta");
  EXPECT_EQ(FormattaCategoriaNumeroNome(3, 5, 1), "5 Pasta");
  // A kind without a title of its own falls back on a default one; 7 is past the last kind, 6, and
  // gives an empty text.
  EXPECT_EQ(LeggiTitoloCategoria(5), "Cat. C o Magazzino");
  Categorie.Titoli[5] = "Reparto";
  EXPECT_EQ(LeggiTitoloCategoria(5), "Reparto");
  EXPECT_EQ(LeggiTitoloCategoria(7), "");
  AzzeraStatoCategorie();
}

TEST_F(CategTest, TheFileKeepsGapsNameTwoHundredFiftyAndEmptyKinds) {
  Categorie.Titoli[0] = "Zona";
  Categorie.Nomi[0][2] = "Nord";
  Categorie.Nomi[0][4] = "Sud";
  Categorie.Nomi[6][250] = "Ultima";
  ASSERT_TRUE(SalvaCategorie(-1));
  const auto righe = qortest::ReadLines(PercorsoCategorie());
  // Seven title lines come first, then the names of kind 0 from number 1: an empty line for 1,
  // "Nord" for 2, an empty line for the gap at 3, "Sud" for 4, and the end mark. Names after the
  // last one in use are not written.
  std::vector<std::string> attese = {"Zona", "", "", "", "", "", "", "", "Nord", "", "Sud", kFineCategorie};
  // Kinds 1 to 5 have no names, so each is its end mark alone.
  for (int k = 1; k <= 5; ++k) attese.push_back(kFineCategorie);
  // Must stop the test here, since the next check builds a range of that many lines.
  ASSERT_GE(righe.size(), attese.size());
  EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + static_cast<long>(attese.size())), attese);
  // Kind 6 adds 250 name lines, nearly all empty, and its end mark.
  EXPECT_EQ(righe.size(), attese.size() + 251);
  // Clears the memory, so the values checked below can come only from the file.
  AzzeraStatoCategorie();
  CaricaCategorie(true);
  EXPECT_EQ(Categorie.VersioneCategorie, 1);
  EXPECT_EQ(Categorie.Titoli[0], "Zona");
  EXPECT_EQ(Categorie.Nomi[0][3], "");
  EXPECT_EQ(Categorie.Nomi[0][4], "Sud");
  EXPECT_EQ(Categorie.Nomi[6][250], "Ultima");
}

TEST_F(CategTest, TheWindowSavesTheKindRenamesItsFieldAndCopiesTheRowAbove) {
  // Taken before the window opens: a confirmed save must raise the version by exactly one.
  const int versione = Categorie.VersioneCategorie;
  qortest::Script<TFormCateg>([](TFormCateg& c) {
    EXPECT_EQ(c.Edit1.Text, "Categoria A");
    // One heading row, which shows the kind's title, and 250 names, so a row's index is its
    // category number.
    EXPECT_EQ(c.StringGrid1.RowCount, 251);
    EXPECT_EQ(c.StringGrid1.Cells(1, 0), "Categoria A");
    c.Edit1.Text = "Linea";
    c.StringGrid1.Cells(1, 1) = "Pasta";
    c.StringGrid1.Row = 2;
    c.StringGrid1.Col = 1;
    // A lone "+" followed by Enter takes the text of the cell above and moves down a row. Row 1
    // therefore has to be filled first.
    c.StringGrid1.Cells(1, 2) = "+";
    c.StringGrid1.KeyDown(VK_RETURN);
    EXPECT_EQ(c.StringGrid1.Cells(1, 2), "Pasta");
    EXPECT_EQ(c.StringGrid1.Row, 3);
    c.Button_Ok.Click();
  });
  ApriFinestraCategorie(3);
  EXPECT_TRUE(Categorie.Confermato);
  EXPECT_EQ(Categorie.VersioneCategorie, versione + 1);
  EXPECT_EQ(Categorie.Titoli[3], "Linea");
  EXPECT_EQ(Categorie.Nomi[3][2], "Pasta");
  // The field is looked up by its definition number, not by its name, because the name is what the
  // save changes.
  const int campo = TrovaCampoDef(ArchArticoli, CampoDefCategoria(3));
  ASSERT_GT(campo, 0);
  EXPECT_EQ(ArchArticoli->DatiCampi[campo].NomeCampo, "Linea");
  const std::string tab = ArchArticoli->DatiCampi[campo].NFTAB;
  // Only a field with a table of its own has a ".tab" file to update. It holds pairs of lines,
  // number then name, for the named rows only.
  if (!tab.empty()) {
    const auto righe = qortest::ReadLines(UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), tab + ".tab"));
    EXPECT_EQ(righe, (std::vector<std::string>{"1", "Pasta", "2", "Pasta"}));
  }
}

TEST_F(CategTest, PrintingGivesTheRowsUpToTheLastNameWithItsTitle) {
  std::vector<std::string> stampate;
  ParametriStampaGriglia ricevuti;
  // Takes the place of the real grid print: it keeps the parameters and the rows, and hands back a
  // column choice through the reference.
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string& colonne) {
    ricevuti = p;
    for (int r = 0; r <= p.UltimaRiga; ++r) stampate.push_back(std::string(g.Cells(0, r)) + "|" + std::string(g.Cells(1, r)));
    colonne = "SN";
  };
  qortest::Script<TFormCateg>([](TFormCateg& c) {
    c.Edit1.Text = "Linea";
    c.StringGrid1.Cells(1, 1) = "Pasta";
    c.StringGrid1.Cells(1, 3) = "Riso";
    c.Button_Stampa.Click();
    // Leaves without saving; the printout has to work from what is typed in the window, not from
    // the saved names.
    c.Button_Annulla.Click();
  });
  ApriFinestraCategorie(3);
  // Row 3 is the last with a name. The empty row 2 is still printed, which makes four rows with
  // the heading.
  EXPECT_EQ(ricevuti.UltimaRiga, 3);
  EXPECT_EQ(ricevuti.Titolo, FormattaDataStampa() + "Tabella: Linea");
  EXPECT_EQ(ricevuti.ColonneTesto, std::set<int>{1});
  ASSERT_EQ(stampate.size(), 4u);
  // Compared from the separator on, leaving out how the number column is written.
  EXPECT_EQ(stampate[3].substr(stampate[3].find('|')), "|Riso");
  // The column choice is kept for the next printout.
  EXPECT_EQ(Categorie.FlagStampa, "SN");
}

TEST_F(CategTest, AnUnwritableFileIsToldAndTheWindowStaysOpenWithItsRows) {
  // A folder that does not exist, under another that does not exist either, makes the save fail.
  Cartelle.CartellaDocumenti = dir + "manca/ancora";
  qortest::Script<TFormCateg>([](TFormCateg& c) {
    c.StringGrid1.Cells(1, 1) = "Vini";
    c.Button_Ok.Click();
    // mrNone keeps the modal window open, so the typed name can still be read before cancelling.
    EXPECT_EQ(c.ModalResult, mrNone);
    EXPECT_EQ(c.StringGrid1.Cells(1, 1), "Vini");
    c.Button_Annulla.Click();
  });
  ApriFinestraCategorie(0);
  EXPECT_FALSE(Categorie.Confermato);
  // The failed save must leave the names in memory untouched too, not only the file.
  EXPECT_EQ(Categorie.Nomi[0][1], "");
  bool errore = false;
  for (auto& r : ModalDriver::Shown()) errore |= r.Text.find("Impossibile salvare le categorie") != std::string::npos;
  EXPECT_TRUE(errore);
}

// The window edits the analysis data: a user whose letter for "Analisi Dati" (area 15) is not
// "L" is told so and the window does not open; "N" (look only) is not enough, since the window
// changes the categories.
TEST_F(CategTest, TheWindowIsRefusedWithoutTheRightToChangeTheAnalysisData) {
  // 'L' has to stay last: its save creates the categories file, which would then be found by the
  // checks of a refused case.
  const std::pair<char, bool> casi[] = {{'B', false}, {'N', false}, {'L', true}};
  for (auto [lettera, apre] : casi) {
    ModalDriver::Reset();
    std::string lettere(NumeroAreeAccesso, 'L');
    // Areas count from 1 and the letters of the string from 0. The other areas keep 'L', so only
    // this one can cause the refusal.
    lettere[15 - 1] = lettera;
    Utenti.NomeUtente[3] = "MARIO";
    Utenti.LettereAccesso[3] = lettere;
    Accesso.ControlloAccessiOk = true;
    Accesso.UtenteAttivo = "MARIO";
    // The same slot, 3, must hold the name and the letters and be the active user's number.
    Utenti.NumeroUtenteAttivo = 3;
    int aperte = 0;
    qortest::Script<TFormCateg>([&](TFormCateg& f) {
      ++aperte;
      f.Button_Ok.Click();
    });
    ApriFinestraCategorie(0);
    // A refused window never runs its script, so the counter stays at 0.
    EXPECT_EQ(aperte, apre ? 1 : 0) << lettera;
    EXPECT_EQ(Categorie.Confermato, apre) << lettera;
    EXPECT_EQ(FileExists(PercorsoCategorie()), apre) << lettera;
    int negati = 0;
    for (auto& r : ModalDriver::Shown()) negati += r.Text == "Errore: Accesso \"Analisi Dati\" non autorizzato";
    EXPECT_EQ(negati, apre ? 0 : 1) << lettera;
  }
  // Users and access control are global: without this the following tests would run as MARIO with
  // the checks on.
  AzzeraUtenti();
  Accesso = RecAccesso{};
}

}  // namespace

namespace {

// A search on the items' "Categoria A" saved under a name, then the kind renamed "Linea" in
// "Personalizza Categorie" (which renames the field): the saved search, loaded, stands on "Linea"
// and finds P04, P06 and P07 again. A search saved before the field's number was kept says, when
// loaded, that line 1's field is gone, and "Ricerca su archivio" asks for the field first.
TEST_F(CategTest, ASavedSearchFindsItsCategoryFieldAfterTheKindIsRenamed) {
  ASSERT_TRUE(CaricaArchiviTipo(AArticoli78));
  RecArchivio* a = ArchArticoli;
  const int campo = TrovaCampoDef(a, CampoDefCategoria(3));
  ASSERT_GT(campo, 0);
  for (const char* c : {"P01", "P02", "P03", "P04", "P05", "P06", "P07"}) {
    const bool due = std::string(c) == "P04" || std::string(c) == "P06" || std::string(c) == "P07";
    // Category 2 goes to P04, P06 and P07, and category 1 to the other four, so the search has
    // both hits and misses.
    qortest::AggiungiElementoProva(a, {{1, c}, {3, std::string("Pezzo ") + c}, {CampoDefCategoria(3), due ? "2" : "1"}});
  }
  CreaFinestraRicerca();
  // Joins the codes of the elements marked ValidoGrd, in chain order, so one text comparison
  // checks both which were found and their order.
  const auto trovati = [a] {
    std::string r, c;
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoGrd) {
        LeggiCampoElementoTrim(a, e, TrovaCampoDef(a, 1), c);
        r += (r.empty() ? "" : ",") + c;
      }
    return r;
  };
  // One round in the search window: prima fills the first line, the search is stored or recalled
  // under the given name, then it is run. The script for the name window is registered before the
  // click that opens it.
  const auto cerca = [&](const std::function<void(TFormRicer&)>& prima, const std::string& nome, bool memorizza) {
    // Clears the marks of the previous round, so they cannot pass for results of this one.
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrd = false;
    qortest::Script<TFormRicer>([&](TFormRicer& r) {
      prima(r);
      qortest::Script<TFormScNfil>([&](TFormScNfil& n) {
        n.Edit1.Text = nome;
        n.BitBtn_Ok.Click();
      });
      if (memorizza) {
        r.Button_Memorizza.Click();
      } else {
        r.Button_Richiama.Click();
      }
      r.Button_CercaArchivio.Click();
      r.Button_Annulla.Click();
    });
    ApriRicerca(a, "Articoli", false, true, false, false, false, false);
  };
  const std::string nome = a->DatiCampi[static_cast<size_t>(campo)].NomeCampo;
  ASSERT_EQ(nome, "Categoria A");
  cerca([&](TFormRicer& r) {
    const int pos = r.ComboBox_Campo1.Items.IndexOf(nome);
    ASSERT_GE(pos, 0);
    r.ImpostaPrimaRiga(pos, CondIniziano, "2");
  }, "cat2", true);
  EXPECT_EQ(trovati(), "P04,P06,P07");

  qortest::Script<TFormCateg>([](TFormCateg& c) {
    c.Edit1.Text = "Linea";
    c.Button_Ok.Click();
  });
  ApriFinestraCategorie(3);
  ASSERT_EQ(a->DatiCampi[static_cast<size_t>(campo)].NomeCampo, "Linea");
  ModalDriver::Reset();
  // The first line is filled with a different condition on purpose: the three items can be found
  // only if the recalled search replaces it.
  cerca([&](TFormRicer& r) { r.ImpostaPrimaRiga(0, CondContengono, "x"); }, "cat2", false);
  EXPECT_EQ(trovati(), "P04,P06,P07");
  EXPECT_TRUE(qortest::Domande().empty()) << qortest::Domande()[0];
  EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Campo, "Linea");

  // The same search as an earlier version saved it: the lines after the sixteenth left empty.
  const auto salvata = qortest::ReadLines(dir + "Cat2.~14");
  ASSERT_EQ(salvata.size(), 37u);
  // The seventeenth line keeps the definition number of the first condition's field, which does
  // not change when the field is renamed.
  EXPECT_EQ(salvata[16], std::to_string(CampoDefCategoria(3)));
  // Sixteen lines kept, twenty empty ones and the closing mark make 37 again. The sixth line names
  // the field, here by its old title, and with no number left that name is all there is to look it
  // up by.
  std::vector<std::string> vecchia(salvata.begin(), salvata.begin() + 16);
  vecchia[5] = "Categoria A";
  for (int i = 0; i < 20; ++i) vecchia.push_back("");
  vecchia.push_back("ScNfilVx9Ukj");
  ASSERT_TRUE(DeleteFile(dir + "Cat2.~14"));
  qortest::WriteFileBytes(dir + "Vecchia.~14", qortest::JoinLines(vecchia));
  ModalDriver::Reset();
  cerca([&](TFormRicer& r) { r.ImpostaPrimaRiga(0, CondContengono, ""); }, "Vecchia", false);
  // No search ran: the grid stays as the window opened it, on the whole archive.
  EXPECT_EQ(trovati(), "P01,P02,P03,P04,P05,P06,P07");
  EXPECT_EQ(qortest::Domande(),
            (std::vector<std::string>{
                "Attenzione: La ricerca memorizzata usa campi che non esistono più nell'archivio:\nriga 1: campo "
                "\"Categoria A\"\nScegliere il campo di ogni riga indicata prima di eseguire la ricerca.",
                "Errore: Scegliere il campo della riga 1 della ricerca"}));
  // Pairs with CreaFinestraRicerca above, so that neither the window nor its conditions pass to
  // another test.
  LiberaFinestraRicerca();
  AzzeraStatoRicerca();
}

}  // namespace
