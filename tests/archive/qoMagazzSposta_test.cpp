// The active warehouse, the warehouse window and the moves between warehouses, over a real items
// archive with three warehouse fields after "Quantità Attuale" and a real warehouse journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoMagazz.h"
#include "archive/qoMagazzForm.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "common/qolibTxt.h"
#include "support/Finestre.h"
#include "../platform/gfx/FileSizeLimit.h"
#include "support/TestEnv.h"

namespace qoMagazzSposta_test {

// The year given to the moves is also the year of the journal that Movimenti reads, so the two
// have to stay the same.
constexpr int kAnno = 2025;

// One field of the test items archive. No start position is kept here: SetUp adds up the widths,
// so a change of order or width moves the fields after it.
struct CampoProva {
  int Def;  // predefined number, 0 for the warehouse fields
  int Lungh;
  bool Numero;
  const char* Nome;
};
// Warehouse n is the field n places after field 22.
const CampoProva kCampi[] = {
    {1, 15, false, "Codice"},   {3, 30, false, "Descrizione"}, {4, 2, false, "UM"},
    {22, 10, true, "Quantita"}, {0, 10, true, "MAGAZZINO Centrale di Milano"}, {0, 10, true, "Magazzino Roma"},
    {0, 10, true, "Deposito"},  {28, 10, true, "Costo"}, {5, 6, true, "Iva"},
};

// Builds the items archive from kCampi before each test. The helpers add items and document lines,
// and read back what a move left in the record file and in the journal.
class MagazziniTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // Both folders point at the test's data folder, so the journal that PercorsoPnotaMag finds
    // lies there too.
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = dati;
    // An empty hook stands in for real sleeping, so waits inside the archive code do not slow the
    // tests.
    SetSleepHook([](int) {});
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.NOME_ARCH7 = "ARTICOLI";
    int inizio = 1, n = 0;
    for (const CampoProva& c : kCampi) {
      ++n;
      a.DatiCampi[n].NomeCampo = c.Nome;
      // Starts count from 1 and follow the widths: Codice at 1, Descrizione at 16, UM at 46,
      // Quantita at 48, the warehouses at 58, 68 and 78.
      a.DatiCampi[n].InizioCampo = inizio;
      a.DatiCampi[n].LunghCampo = c.Lungh;
      a.DatiCampi[n].NUMOK = c.Numero ? 1 : 0;
      a.DatiCampi[n].ARRNM = c.Numero ? 14 : 0;
      // Only fields with a predefined number get an entry. The warehouse fields have none and are
      // reached by counting on from field 22, which sits at position 4 here.
      if (c.Def) a.DAT.CorrCampiDef[c.Def] = n;
      inizio += c.Lungh;
    }
    a.Arita = n;
    a.DAT.NumMagazzini = 3;
    // After the loop inizio is one past the last character: 104 - 1 gives a record of 103. The
    // record type is worked out from this, so it must be known before the file is created.
    lunghezza_ = inizio - 1;
    a.TP_ARC = CalcolaTipoRecord(lunghezza_);
    ASSERT_TRUE(CreaFileArchivio(&a, "ARTICOLI", a.TP_ARC, true));
  }
  void TearDown() override {
    // The hook is taken off before the base class clears up, so it does not outlive the test.
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }

  // An item with its stock in each warehouse.
  ELEM* Articolo(const std::string& codice, std::vector<double> magazzini, double costo = 4) {
    // The record starts as blanks and the fields are written into it, so a warehouse missing from
    // the list stays blank. The text goes to the file first, because the list element needs the
    // record number that AggiungiAnagrafica gives back.
    RecArchivio* a = ArchArticoli;
    std::string t(static_cast<size_t>(lunghezza_), ' ');
    ScriviCampo(a, t, codice, TrovaCampoDef(a, 1));
    ScriviCampo(a, t, "Descr " + codice, TrovaCampoDef(a, 3));
    ScriviCampo(a, t, "PZ", TrovaCampoDef(a, 4));
    double totale = 0;
    for (size_t i = 0; i < magazzini.size(); ++i) {
      // Index i is warehouse i + 1. With stocks {5, 1, 0} positions 5, 6 and 7 receive 5, 1 and 0,
      // and the total 6 goes into position 4.
      ScriviCampo(a, t, FormattaNumero(14, false, magazzini[i]), TrovaCampoDef(a, 22) + 1 + static_cast<int>(i));
      totale += magazzini[i];
    }
    ScriviCampo(a, t, FormattaNumero(14, false, totale), TrovaCampoDef(a, 22));
    ScriviCampo(a, t, FormattaNumero(14, false, costo), TrovaCampoDef(a, 28));
    // Incremented before use, so the internal codes start at 1 and stay distinct within a test.
    int32_t codiceInt = ++ultimoCodice_;
    const int32_t rec = AggiungiAnagrafica(a, t, codiceInt);
    return AccodaElemento(a, nullptr, codiceInt, rec, t);
  }
  // The stock of warehouse n (0: the total) as stored in the record file.
  static double Giacenza(const ELEM* e, int n) {
    // Reads the record again from the file rather than from the element's memory, so a stock
    // changed only in memory would not pass. An EXPECT is used because an ASSERT cannot stand in a
    // function that returns a value.
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, 22) + n);
    return v;
  }
  // Price, discount and the first three categories get values other than zero on purpose, so a
  // test can see that preparing a move replaces them. CategoriaC carries the warehouse number, 0
  // for none. The pointer stays usable after the line is queued.
  static RecRigaDoc* Riga(const std::string& codice, double q, int magazzino = 0) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = "Riga " + codice;
    r->Riga.Quantita = q;
    r->Riga.Prezzo = 10;
    r->Riga.Costo = 4;
    r->Riga.CodiceIva = 22;
    r->Riga.Sconto1 = 5;
    r->Riga.CategoriaMerc = r->Riga.CategoriaA = r->Riga.CategoriaB = 7;
    r->Riga.CategoriaC = magazzino;
    AccodaRiga(r);
    return r;
  }
  static std::vector<RecMovMag> Movimenti() {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false));
    std::vector<RecMovMag> r;
    // Reading starts at the second record, since the first is not a movement. The bound leaves out
    // an incomplete record at the end of the file.
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      r.push_back(m);
    }
    return r;
  }
  // "kind code reference warehouse quantity" of each journal movement.
  static std::vector<std::string> Sintesi() {
    // A load of 4 pieces of A into warehouse 2 reads "6 A 3/CM-15 2 4"; kind 7 is the matching
    // unload.
    std::vector<std::string> r;
    for (const RecMovMag& m : Movimenti())
      r.push_back(std::to_string(m.TipoMov) + " " + m.CodArt + " " + m.NumDoc + " " + std::to_string(m.CodProd3) +
                  " " + FormattaNumero(14, false, m.Qta));
    return r;
  }

  // Length in characters of an item's record text, set by SetUp and used by Articolo to size the
  // blanks.
  int lunghezza_ = 0;
  int32_t ultimoCodice_ = 0;
};

// The stored code holds two things: a zero-based index, and 1000 added to it when the warehouse is
// not active. So 1002 is the third warehouse, switched off, and 2 is the same one switched on.
TEST_F(MagazziniTest, StoredCodesOfTheActiveWarehouse) {
  struct Caso {
    int magazzini, codice, indice;
    bool attivo;
    // The code read back is the corrected one: 5 with two warehouses returns as 1, and -4 returns
    // as 1000.
    int codiceLetto;
  };
  const Caso casi[] = {
      {3, 1002, 2, false, 1002},  // warehouse 3, not active
      {3, 0, 0, true, 0},         // warehouse 1 active
      {2, 5, 1, true, 1},         // beyond the warehouses: the last one
      {3, -4, 0, false, 1000},    // negative: not active, warehouse 1
      {2, 1007, 1, false, 1001},
      {0, 3, 0, true, 0},         // no warehouses at all
  };
  for (const Caso& c : casi) {
    // The number of warehouses is set before the code, because the index is limited by it.
    ArchArticoli->DAT.NumMagazzini = c.magazzini;
    ImpostaMagazzinoAttivo(c.codice);
    EXPECT_EQ(StatoMagazzini.IndiceAttivo, c.indice) << c.codice;
    EXPECT_EQ(StatoMagazzini.Attivo, c.attivo) << c.codice;
    EXPECT_EQ(LeggiCodiceMagazzinoAttivo(), c.codiceLetto) << c.codice;
  }
}

TEST_F(MagazziniTest, LabelsAndActiveWarehouseText) {
  // Only warehouse 2 has a name in this stub. Code 1 is index 1, so it asks for warehouse 2; the
  // blank before the name must not show up twice in the label.
  FormattaCategoriaCodice = [](int, int n, int, std::string& t) { t = n == 2 ? " 2 Roma" : ""; };
  ImpostaMagazzinoAttivo(1001);
  EXPECT_EQ(FormattaMagazzinoAttivo(), "--> Nessun Magazzino Attivo <--");
  ImpostaMagazzinoAttivo(1);
  EXPECT_EQ(FormattaMagazzinoAttivo(), "Attivo: 2 Roma");

  // 72 div 3 = 24 characters, "MAGAZZINO" shown as "Mag.".
  EXPECT_EQ(FormattaMagazzino(1), "1-" + AbbreviaTesto("Mag. Centrale di Milano", 24));
  EXPECT_EQ(FormattaMagazzino(2), "2-Mag. Roma");
  EXPECT_EQ(FormattaMagazzino(3), "3-Deposito");
  // Numbers outside 1 to 3 give an empty label, although fields 4 and 8 of the archive do exist.
  EXPECT_EQ(FormattaMagazzino(0), "");
  EXPECT_EQ(FormattaMagazzino(4), "");
  ArchArticoli->DAT.NumMagazzini = 10;  // 72 div 10 = 7
  // "Deposito" has 8 letters and the share is now 7, so the name has to be shortened.
  EXPECT_EQ(FormattaMagazzino(3), "3-" + AbbreviaTesto("Deposito", 7));
}

TEST_F(MagazziniTest, ActiveWarehouseDialog) {
  FormattaCategoriaCodice = [](int, int n, int, std::string& t) { t = std::to_string(n) + " Mag" + std::to_string(n); };
  ImpostaMagazzinoAttivo(1001);
  // The script is queued first and runs when the modal window opens inside ScegliMagazzinoAttivo.
  // Stored code 1001 must appear as the second item with the box unticked.
  qortest::Script<TFormMagDef>([](TFormMagDef& f) {
    EXPECT_EQ(f.Caption, "Scelta Magazzino Attivo");
    EXPECT_EQ(f.ComboBox1.Items.Count(), 3);
    EXPECT_EQ(f.ComboBox1.ItemIndex, 1);
    EXPECT_FALSE(f.CheckBox1.Checked);
    f.ComboBox1.Select(2);
    f.CheckBox1.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ScegliMagazzinoAttivo());
  EXPECT_EQ(LeggiCodiceMagazzinoAttivo(), 2);
  // The box is unticked and then the window is cancelled. The code must stay 2; a change written
  // too early would turn it into 1002.
  qortest::Script<TFormMagDef>([](TFormMagDef& f) {
    f.CheckBox1.Checked = false;
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ScegliMagazzinoAttivo());
  EXPECT_EQ(LeggiCodiceMagazzinoAttivo(), 2);
}

TEST_F(MagazziniTest, WindowRefusesWithoutWarehouseFieldsOrLines) {
  // Field 22 is made the last of the archive, so no position is left for a warehouse. A line is
  // present, which keeps the other refusal out of this case.
  ArchArticoli->DAT.CorrCampiDef[22] = ArchArticoli->Arita;  // nothing follows it
  Riga("A", 1);
  EXPECT_FALSE(MovimentaMagazzini(0, 1, 1, 1, kAnno, true));
  // Position 4 is where SetUp had put the quantity. With the fields back and the lines emptied,
  // the second message is the one expected.
  ArchArticoli->DAT.CorrCampiDef[22] = 4;
  SvuotaRighe();
  EXPECT_FALSE(MovimentaMagazzini(0, 1, 1, 1, kAnno, true));
  EXPECT_EQ(qortest::Domande(), (std::vector<std::string>{"Errore: Magazzini dopo la \"Quantità Attuale\" non definiti",
                                                          "Errore: Selezionare prima gli articoli nel dettaglio"}));
}

TEST_F(MagazziniTest, ModesTitlesAndRowMarks) {
  Articolo("A", {5, 1, 0});
  Articolo("B", {0, 8, 0});
  // A asks for 3 where warehouse 1 holds 5, B asks for 3 where it holds none, and C has neither an
  // item in the archive nor a warehouse.
  Riga("A", 3, 1);
  Riga("B", 3, 1);
  Riga("C", 0);
  LeggiMagazziniRighe();
  // The hand-over text has one warehouse number for each line, in line order, each followed by a
  // bar.
  EXPECT_EQ(StatoMagazzini.Passaggio, "1|1|0|");
  struct Caso {
    int modo;
    const char* titolo;
    const char* ok;
    int colonne;
    std::vector<std::string> marche;  // column 1 of rows 1 to 3
  };
  // A star marks a row that cannot go through as it stands. Unloading stars only B, 3 wanted
  // against 0. Moving also stars A, which has a source but no destination. Loading stars none, and
  // C stays plain throughout.
  const Caso casi[] = {
      {0, "Scarica  Merce", "Ok", 9, {"1", "*2", "3"}},
      {1, "Sposta  Merce", "Sposta", 10, {"*1", "*2", "3"}},  // no destination yet
      {2, "Carica  Merce", "Ok", 9, {"1", "2", "3"}},
  };
  for (const Caso& c : casi) {
    TFormMagazz f;
    f.Prepara(c.modo, true);
    EXPECT_EQ(f.Label_Titolo.Caption, c.titolo);
    EXPECT_EQ(f.BitBtn1.Caption, c.ok);
    EXPECT_EQ(f.RadioGroup1.Visible, c.modo == 1);
    EXPECT_EQ(f.StringGrid1.ColCount, c.colonne);
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "5|1|0|");
    // Warehouse n has its stock in column 4 + n, so column 6 is warehouse 2. The choice follows
    // the stocks: column 8 with three warehouses, column 7 with two.
    EXPECT_EQ(f.StringGrid1.Cells(6, 2), "8");
    EXPECT_EQ(f.StringGrid1.Cells(8, 1), FormattaMagazzino(1));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.StringGrid1.Cells(1, r), c.marche[static_cast<size_t>(r - 1)]) << c.modo;
    // The warning goes with the stars: shown in the two modes that have a starred row, hidden when
    // loading.
    EXPECT_TRUE(f.Label_Avviso.Visible == (c.modo != 2));
  }
  // Without the commands there is no OK and no warning.
  TFormMagazz f;
  f.Prepara(0, false);
  EXPECT_FALSE(f.BitBtn1.Visible);
  EXPECT_FALSE(f.Label_Avviso.Visible);
}

TEST_F(MagazziniTest, GridCommandsOfTheMove) {
  Articolo("A", {5, 5, 0});
  Articolo("B", {5, 5, 0});
  Riga("A", 2);
  Riga("B", 2);
  // Copies the lines' warehouses into the hand-over text before the form reads it; here both lines
  // have 0, so the choices start empty.
  LeggiMagazziniRighe();
  TFormMagazz f;
  f.Prepara(1, true);
  TStringGrid& g = f.StringGrid1;
  // A double click on warehouse 2 of row 1 chooses it as the source.
  g.Row = 1;
  g.Col = 6;
  f.StringGrid1DblClick(nullptr);
  EXPECT_EQ(g.Cells(8, 1), FormattaMagazzino(2));
  // "+" below row 1 copies the cell above; Enter moves right.
  g.Row = 2;
  g.Col = 8;
  // The row above already holds warehouse 2 from the double click, so the plus sign must become
  // that same label.
  g.Cells(8, 2) = "+";
  uint16_t invio = VK_RETURN;
  f.StringGrid1KeyDown(nullptr, invio, 0);
  EXPECT_EQ(g.Cells(8, 2), FormattaMagazzino(2));
  EXPECT_EQ(g.Col, 9);
  // "+" on row 1 is only cleaned.
  g.Row = 1;
  g.Col = 9;
  // A bare number with blanks around it is enough; Enter replaces it with the full label of
  // warehouse 2.
  g.Cells(9, 1) = " 2 ";
  // The key is set again for the second call, as a key handler may change the variable it is
  // given.
  invio = VK_RETURN;
  f.StringGrid1KeyDown(nullptr, invio, 0);
  EXPECT_EQ(g.Cells(9, 1), FormattaMagazzino(2));
  EXPECT_EQ(g.Cells(1, 1), "*1");  // 2 to 2
  EXPECT_EQ(g.Row, 2);             // from the last column to the next row's first choice
  EXPECT_EQ(g.Col, 8);
  // Loading everything into warehouse 3.
  f.RadioGroup1.ItemIndex = 1;
  // The list counts from 0, so item 2 is warehouse 3. The side and the warehouse are chosen before
  // the tick, which then fills the column for both rows.
  f.ComboBox1.ItemIndex = 2;
  f.CheckBox1.Checked = true;
  EXPECT_EQ(f.CheckBox1.Caption, "Carica tutti gli articoli su questo magazzino");
  EXPECT_EQ(g.Cells(9, 1), FormattaMagazzino(3));
  EXPECT_EQ(g.Cells(9, 2), FormattaMagazzino(3));
  // The source is still 2 and the destination is now 3, so the star goes away, and with the last
  // star the warning.
  EXPECT_EQ(g.Cells(1, 1), "1");
  EXPECT_EQ(g.Cells(1, 2), "2");
  EXPECT_FALSE(f.Label_Avviso.Visible);
}

TEST_F(MagazziniTest, ConfirmedChoiceGoesBackInTheHandOverText) {
  Articolo("A", {5, 5, 0});
  Riga("A", 2);
  Riga("A", 1);
  LeggiMagazziniRighe();
  qortest::Script<TFormMagazz>([](TFormMagazz& f) {
    // The choices are typed as plain text without Enter. Confirming reads "2" as warehouse 2 and
    // the empty cell as 0, which gives "2|0|".
    f.StringGrid1.Cells(8, 1) = "2";
    f.StringGrid1.Cells(8, 2) = "";
    f.BitBtn1.Click();
  });
  ASSERT_TRUE(MovimentaMagazzini(0, 1, 1, 1, kAnno, true));
  EXPECT_EQ(StatoMagazzini.Passaggio, "2|0|");
  EXPECT_EQ(LeggiPassaggioMagazzini(), (std::vector<int>{2, 0}));
  qortest::Script<TFormMagazz>([](TFormMagazz& f) { f.BitBtn2.Click(); });
  EXPECT_FALSE(MovimentaMagazzini(2, 1, 1, 1, kAnno, true));
}

// A user with two warehouses moves a line from 1 to 2: both stocks change and the journal holds
// the load into 2 and the unload from 1; the row 2 to 2 is not moved.
TEST_F(MagazziniTest, MoveFromTheWindowPostsPairedMovements) {
  // With two warehouses the choice columns move left: 7 is the source and 8 the destination.
  ArchArticoli->DAT.NumMagazzini = 2;
  ELEM* a = Articolo("A", {10, 0});
  ELEM* b = Articolo("B", {0, 6});
  Riga("A", 4);
  Riga("B", 3);
  qortest::Script<TFormMagazz>([](TFormMagazz& f) {
    f.StringGrid1.Cells(7, 1) = "1";
    f.StringGrid1.Cells(8, 1) = "2";
    f.StringGrid1.Cells(7, 2) = "2";
    f.StringGrid1.Cells(8, 2) = "2";
    // The yes is queued before the click, because the click itself raises the confirmation
    // question.
    qortest::Rispondi(true);
    f.BitBtn1.Click();
  });
  // The network state is set before CreaRecMultiUt, and that call must succeed before the move can
  // write. Station number 3 is what puts "3/" in front of the document references.
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 3;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  ASSERT_TRUE(MovimentaMagazzini(1, 15, 2, 3, kAnno, true)) << ::testing::PrintToString(qortest::Domande());
  EXPECT_EQ(StatoMagazzini.Passaggio, "");
  // 10 - 4 leaves 6 in warehouse 1 and 0 + 4 puts 4 in warehouse 2, so the total stays 10. B keeps
  // its 6.
  EXPECT_EQ(Giacenza(a, 1), 6);
  EXPECT_EQ(Giacenza(a, 2), 4);
  EXPECT_EQ(Giacenza(a, 0), 10);
  EXPECT_EQ(Giacenza(b, 2), 6);
  EXPECT_EQ(Sintesi(), (std::vector<std::string>{"6 A 3/CM-15 2 4", "7 A 3/SM-15 1 4"}));
  for (const RecMovMag& m : Movimenti()) {
    EXPECT_EQ(m.Nominativo, "Spostamento merce fra magazzini");
    EXPECT_EQ(m.Sconto, 0);
    // Riga had set these categories to 7 and the discount to 5; neither may reach the journal.
    EXPECT_EQ(m.CodProd0 + m.CodProd1 + m.CodProd2, 0);
  }
  const std::vector<std::string> d = qortest::Domande();
  EXPECT_EQ(d.front(), "Confermi spostamento Merce");
  EXPECT_EQ(d.back(), "Spostamento merce effettuata");
}

TEST_F(MagazziniTest, PriceOfTheMoveIsTheCostWithVatWhenPricesIncludeIt) {
  Articolo("A", {10, 0, 0});
  RecRigaDoc* r = Riga("A", 1);
  ParametriSys.PrezziIvaCompresaOk = true;
  PreparaRigheSpostamento({1}, {2});
  // The price of 10 gives way to the cost of 4 plus 22 per cent VAT, that is 4.88.
  EXPECT_DOUBLE_EQ(r->Riga.Prezzo, 4 * 1.22);
  EXPECT_EQ(r->Riga.Sconto1, 0);
  EXPECT_EQ(r->Riga.CategoriaMerc + r->Riga.CategoriaA + r->Riga.CategoriaB, 0);
  EXPECT_EQ(r->Riga.Codice, "A");
  // Without a destination the line is blanked where it is, not removed, so the pointer can still
  // be read and the other lines keep their places.
  PreparaRigheSpostamento({1}, {0});
  EXPECT_EQ(r->Riga.Codice, "");
  EXPECT_EQ(r->Riga.Quantita, 0);
}

// A composite item moves as itself: its components are never unloaded, and the explosion is
// back on afterwards.
TEST_F(MagazziniTest, CompositeItemMovesAsItself) {
  ELEM* kit = Articolo("KIT", {0, 0, 0});
  ELEM* vite = Articolo("VITE", {50, 0, 0});
  // The working bill of materials is emptied, filled and then saved under the kit's internal code.
  // Exploding 2 kits at 4 screws each would take 8 from the 50.
  LiberaDistinta();
  RecDistinta d;
  d.Codice = "VITE";
  d.Quantita = 4;
  Distinte.ListaComponenti.Aggiungi(d, vite);
  ASSERT_TRUE(SalvaDistinta(kit->CodiceInt));
  Riga("KIT", 2);
  const EsitoSpostamento e = SpostaMerceMagazzini({1}, {3}, 7, 1, 2, kAnno, "");
  EXPECT_TRUE(e.CaricoOk && e.ScaricoOk);
  EXPECT_TRUE(StatoRegistraMag.ProduzioneOk);
  EXPECT_EQ(Sintesi(), (std::vector<std::string>{"6 KIT CM-7 3 2", "7 KIT SM-7 1 2"}));
  EXPECT_EQ(Giacenza(vite, 1), 50);
  // The kit had no stock, and the move still goes through: the source drops to -2 and the
  // destination rises to 2.
  EXPECT_EQ(Giacenza(kit, 1), -2);
  EXPECT_EQ(Giacenza(kit, 3), 2);
}

// A move whose load was written and whose unload failed (the disk full) says so, with the lines,
// instead of reporting the move as done; a load that fails leaves the source untouched.
TEST_F(MagazziniTest, HalfWrittenMoveIsReportedAsSuch) {
  ELEM* a = Articolo("A", {10, 0, 0});
  Riga("A", 1);
  // A complete move first, so that the journal exists and its size can serve as the base for the
  // limit.
  ASSERT_TRUE(SpostaMerceMagazzini({1}, {2}, 1, 1, 2, kAnno, "").ScaricoOk);
  const std::string giornale = PercorsoPnotaMag(kAnno, false);
  const int64_t dopoUno = FileSize(giornale);
  ASSERT_GT(dopoUno, 0);
  // Room for one more posting of one line in the journals, not for two.
  const int64_t limite = dopoUno + DIM_MOV_MAG;
  // The other journal must not be the longer one, or the limit would stop it before the load is
  // written.
  ASSERT_LE(FileSize(PercorsoPnotaMag(kAnno, true)), dopoUno);
  SvuotaRighe();
  Riga("A", 2);
  EsitoSpostamento e;
  {
    // The limit lasts only for this block. The load uses the one free record, and the unload then
    // finds no room.
    FileSizeLimit pieno(static_cast<rlim_t>(limite));
    e = SpostaMerceMagazzini({1}, {3}, 2, 1, 2, kAnno, "");
  }
  EXPECT_TRUE(e.CaricoOk);
  EXPECT_FALSE(e.ScaricoOk);
  EXPECT_EQ(e.Codici, std::vector<std::string>{"A"});
  EXPECT_NE(e.Messaggio.find("lo scarico (SM-2)"), std::string::npos) << e.Messaggio;
  EXPECT_NE(e.Messaggio.find("A"), std::string::npos);
  const std::vector<std::string> d = qortest::Domande();
  // The first move left one success message; a second would mean the half-written move was
  // reported as done.
  EXPECT_EQ(std::count(d.begin(), d.end(), "Spostamento merce effettuata"), 1) << "only the first move";
  EXPECT_EQ(d.back(), "Errore: " + e.Messaggio);
  EXPECT_TRUE(StatoRegistraMag.ProduzioneOk);

  // Network use without the lock file: the load cannot be written, so nothing is unloaded.
  const double prima = Giacenza(a, 1);
  // Network use is switched on without calling CreaRecMultiUt, which the window test does first.
  Rete.MultiUtenteOk = true;
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, -1);
  SvuotaRighe();
  Riga("A", 1);
  e = SpostaMerceMagazzini({1}, {2}, 3, 1, 2, kAnno, "");
  EXPECT_FALSE(e.CaricoOk);
  EXPECT_FALSE(e.ScaricoOk);
  EXPECT_NE(e.Messaggio.find("il carico (1/CM-3) non è stato registrato"), std::string::npos) << e.Messaggio;
  // Switched off before Giacenza opens the archive, so that the check itself does not run into the
  // missing lock.
  Rete.MultiUtenteOk = false;
  EXPECT_EQ(Giacenza(a, 1), prima);
}

}  // namespace qoMagazzSposta_test
