// The predefined-fields window: marks and counts, the search by name, choosing and saving.
#include <fstream>
#include <sstream>

#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "shell/qoArchNm.h"
#include "shell/qoArchNmForm.h"
#include "support/TestEnv.h"

namespace {

class ArchNmTest : public qortest::ArchiviTest {
 protected:
  void TearDown() override {
    // The comparison comes before the delete, so ArchClienti is not left pointing at a freed
    // archive; when it points elsewhere it is left alone.
    if (ArchClienti == a) ArchClienti = nullptr;
    delete a;
    ArchiviTest::TearDown();
  }
  // An archive of the kind whose fields carry the given names, 10 characters each.
  void Crea(Tarchivio tipo, const std::vector<std::string>& nomi) {
    // The previous archive is not freed here: a test that calls this twice must delete a first, as
    // the caption test does in its loop.
    a = new RecArchivio;
    a->TipoArc7 = tipo;
    a->DAT.TipoArchArticoliOk = tipo == AArticoli78;
    a->NUMARCH = 1;
    a->NOME_ARCH7 = tipo == AArticoli78 ? "ARTICOLI" : "CLIENTI";
    a->Arita = static_cast<int>(nomi.size());
    for (int i = 1; i <= a->Arita; ++i) {
      a->DatiCampi[i].NomeCampo = nomi[i - 1];
      a->DatiCampi[i].LunghCampo = 10;
      a->DatiCampi[i].InizioCampo = 1 + 10 * (i - 1);
    }
    // This comes last because it ties the built-in names to the fields by name, so names and
    // archive kind must already be set.
    LoadNomeCampiDef(a);
  }
  // Every built-in client name as a field, but for the numbers left out.
  std::vector<std::string> NomiClientiTranne(std::initializer_list<int> fuori) {
    // A throwaway archive: its kind alone is enough to look up the built-in names.
    RecArchivio prova;
    prova.TipoArc7 = AClienti7;
    std::vector<std::string> nomi;
    for (int n = 1; n <= 52; ++n)
      if (std::find(fuori.begin(), fuori.end(), n) == fuori.end()) nomi.push_back(TrovaNomeDefArchivio(&prova, n));
    return nomi;
  }
  void Apri(TFormArchNm& f) {
    // The window reads its archive while filling, so this assignment comes first.
    f.Archivio = a;
    f.RiempiCorrispondenze();
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  RecArchivio* a = nullptr;
};

TEST_F(ArchNmTest, RowsWithoutAFieldAreMarkedListedAndCountedInTheCaption) {
  struct Caso {
    std::vector<int> fuori;
    std::string titolo;
  };
  const Caso casi[] = {
      {{}, " Corrispondenza con i campi dell'anagrafica "},
      {{9}, " Corrispondenza con i campi dell'anagrafica (manca una corrispondenza) "},
      {{2, 9, 30}, " Corrispondenza con i campi dell'anagrafica (mancano 3 corrispondenze) "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.titolo);
    RecArchivio prova;
    prova.TipoArc7 = AClienti7;
    std::vector<std::string> nomi;
    for (int n = 1; n <= 52; ++n)
      if (std::find(c.fuori.begin(), c.fuori.end(), n) == c.fuori.end()) nomi.push_back(TrovaNomeDefArchivio(&prova, n));
    delete a;
    Crea(AClienti7, nomi);
    TFormArchNm f;
    Apri(f);
    EXPECT_EQ(f.GroupBox2.Caption, c.titolo);
    // The 52 built-in names and the header row.
    ASSERT_EQ(f.StringGrid2.RowCount(), 53);
    EXPECT_EQ(f.StringGrid2.Cells(kNmNumero, 9), "9");
    const std::string iva = TrovaNomeDefArchivio(a, 9);
    // Both non-empty lists hold 9, so a non-empty list means row 9 is marked.
    const bool manca9 = !c.fuori.empty();
    EXPECT_EQ(f.StringGrid2.Cells(kNmPredefinito, 9), (manca9 ? " * " : "") + iva);
    // The field column shows the built-in name even where the archive has no such field, so it is
    // the mark that tells the two cases apart.
    EXPECT_EQ(f.StringGrid2.Cells(kNmCampo, 9), iva);
    EXPECT_EQ(f.Button_ric.Visible, manca9);
    EXPECT_EQ(f.CheckBox1.Visible, manca9);
    std::vector<std::string> memo;
    for (int i = 0; i < f.Memo2.Lines.Count(); ++i) memo.push_back(f.Memo2.Lines[i]);
    if (c.fuori.empty()) EXPECT_EQ(memo, std::vector<std::string>{"Nessuno"});
    else EXPECT_EQ(memo.size(), c.fuori.size());
    // B lists the rows as shown, marks included; A and the choice list start with "none".
    EXPECT_EQ(f.ComboBox2.Items.Count(), 52);
    // This list has no "none" entry and counts from 0, so grid row 9 is item 8.
    EXPECT_EQ(f.ComboBox2.Items[8], f.StringGrid2.Cells(kNmPredefinito, 9));
    EXPECT_EQ(f.ComboBox1.Items[0], "   < Nessuno >");
    EXPECT_EQ(f.ComboBox3.Items.Count(), static_cast<int>(nomi.size()) + 1);
  }
}

TEST_F(ArchNmTest, SearchMatchesExactlyThenByLettersAndDigitsOnly) {
  // By letters and digits alone, field 2 reads CodiceArticolo like the built-in name, while field
  // 1 reads CodArticolo and is passed over.
  Crea(AArticoli78, {"Cod. Articolo", "Codice-Articolo", "descrizione"});
  TFormArchNm f;
  Apri(f);
  const std::string codice = TrovaNomeDefArchivio(a, 1);
  ASSERT_EQ(codice, "Codice Articolo");
  ASSERT_EQ(f.StringGrid2.Cells(kNmPredefinito, 1), " * Codice Articolo");
  const int cambiate = f.CercaCorrispondenze();
  EXPECT_EQ(f.StringGrid2.Cells(kNmCampo, 1), "Codice-Articolo");
  EXPECT_EQ(f.StringGrid2.Cells(kNmPredefinito, 1), "Codice Articolo");
  // "descrizione" already plays its field (case ignored), so it is not a marked row.
  EXPECT_EQ(cambiate, 1);
  EXPECT_EQ(Messaggi().back(), "Una corrispondenza modificata");
  // The first search took the mark off, so a second one finds no row to work on.
  EXPECT_EQ(f.CercaCorrispondenze(), 0);
  EXPECT_EQ(Messaggi().back(), "Nessuna corrispondenza modificata");

  // Saved, the item code now has its field.
  f.SalvaCorrispondenze();
  // CorrCampiDef holds the number of the field, here 2 for Codice-Articolo.
  EXPECT_EQ(a->DAT.CorrCampiDef[1], 2);
}

TEST_F(ArchNmTest, SearchOnAllRowsReassignsRowsToAFieldWithTheBuiltInName) {
  Crea(AArticoli78, {"Codice Articolo", "Descrizione", "Codice"});
  // Built-in name 1 is tied by hand to field 3, although field 1 has the exact built-in name. The
  // row is therefore unmarked and the plain search passes it by; with the box checked it is moved
  // from Codice to Codice Articolo.
  a->NomeCampiDef[1] = "Codice";
  AggiornaCorrCampiDef(a);
  ASSERT_EQ(a->DAT.CorrCampiDef[1], 3);
  TFormArchNm f;
  Apri(f);
  f.CercaCorrispondenze();
  EXPECT_EQ(f.StringGrid2.Cells(kNmCampo, 1), "Codice");
  f.CheckBox1.Checked = true;
  EXPECT_EQ(f.CercaCorrispondenze(), 2);  // code and description, both already assigned
  EXPECT_EQ(Messaggi().back(), "2 corrispondenze modificate");
  EXPECT_EQ(f.StringGrid2.Cells(kNmCampo, 1), "Codice Articolo");
}

TEST_F(ArchNmTest, NoneSavedLeavesTheFieldWithoutCorrespondenceAndIsMarkedAfterUpdate) {
  Crea(AClienti7, NomiClientiTranne({}));
  TFormArchNm f;
  Apri(f);
  // The log line is built from the caption, so the text looked for below must be set here.
  f.Caption = "Corrispondenza fra i campi dell'archivio Clienti e quelli predefiniti";
  f.StringGrid2.Row = 9;
  f.ComboBox3.ItemIndex = 0;
  f.Button_scClick(nullptr);
  EXPECT_EQ(f.StringGrid2.Cells(kNmCampo, 9), "   < Nessuno >");
  // The cancel button reads Annulla while changes wait to be saved and Fine once Button_agg has
  // stored them.
  EXPECT_EQ(f.BitBtn_Annulla.Caption, "Annulla");
  f.Button_aggClick(nullptr);
  EXPECT_EQ(a->DAT.CorrCampiDef[9], 0);
  EXPECT_EQ(f.BitBtn_Annulla.Caption, "Fine");
  EXPECT_EQ(f.StringGrid2.Cells(kNmPredefinito, 9), " * " + TrovaNomeDefArchivio(a, 9));
  EXPECT_EQ(f.GroupBox2.Caption, " Corrispondenza con i campi dell'anagrafica (manca una corrispondenza) ");

  // The names file keeps it for the next load.
  LoadNomeCampiDef(a);
  // The archive still has a field called like the built-in name, yet the reload must not tie it
  // again: a stored "none" wins over a match by name.
  EXPECT_EQ(a->DAT.CorrCampiDef[9], 0);

  std::ifstream log(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(1)), std::ios::binary);
  std::stringstream testo;
  testo << log.rdbuf();
  EXPECT_NE(testo.str().find("Mod. Corrispondenza fra i campi dell'archivio Clienti e quelli predefiniti"),
            std::string::npos);
}

TEST_F(ArchNmTest, AssignAToBAndTwoEqualNamesMapToTheFirst) {
  Crea(AClienti7, {"Ragione Sociale", "P.IVA", "Vecchia", "P.IVA"});
  TFormArchNm f;
  Apri(f);
  // ComboBox2 lists the rows with their marks, so the text has to carry the mark to be found.
  const std::string iva = " * " + TrovaNomeDefArchivio(a, 9);
  f.ComboBox2.Text = iva;
  f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf("P.IVA");
  f.Button_assClick(nullptr);
  EXPECT_EQ(f.StringGrid2.Cells(kNmCampo, 9), "P.IVA");
  f.SalvaCorrispondenze();
  // Fields 2 and 4 share the name; the lower number is taken.
  EXPECT_EQ(a->DAT.CorrCampiDef[9], 2);
  // A name that is no field is stored as typed and gives no correspondence.
  f.StringGrid2.Cells(kNmCampo, 9) = "Inesistente";
  f.SalvaCorrispondenze();
  EXPECT_EQ(a->NomeCampiDef[9], "Inesistente");
  EXPECT_EQ(a->DAT.CorrCampiDef[9], 0);
}

TEST_F(ArchNmTest, TheChoiceGroupFollowsTheCurrentRowInsideTheGrid) {
  Crea(AClienti7, {"Ragione Sociale"});
  TFormArchNm f;
  Apri(f);
  f.StringGrid2.Row = 1;
  f.StringGrid2Click(nullptr);
  const int primo = f.GroupBox_sc.Top;
  f.StringGrid2.Row = 3;
  f.StringGrid2Click(nullptr);
  EXPECT_GT(f.GroupBox_sc.Top, primo);
  f.StringGrid2.Row = 52;
  // With the grid scrolled to the top, following row 52 could put the group past the lower edge,
  // so its place is held within the grid.
  f.StringGrid2.TopRow = 1;
  f.StringGrid2Click(nullptr);
  EXPECT_LE(f.GroupBox_sc.Top + f.GroupBox_sc.Height, f.StringGrid2.Top + f.StringGrid2.Height);
  EXPECT_GE(f.GroupBox_sc.Top, 2);
}

TEST_F(ArchNmTest, PhraseSearchButtonsOnlyOnTheListPage) {
  Crea(AClienti7, {"Ragione Sociale"});
  TFormArchNm f;
  Apri(f);
  // Leaving the list page first shows that coming back turns the buttons on again.
  f.PageControl1.SelectPage(1);
  EXPECT_FALSE(f.Button_trov.Visible);
  f.PageControl1.SelectPage(0);
  EXPECT_TRUE(f.Button_trov.Visible);
  EXPECT_TRUE(f.Button_succ.Visible);
}

}  // namespace
