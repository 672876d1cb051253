// The personal price-list window over the shipped archives: the grid and the stored list, the
// ".Lac" copy, the proposed prices, the editing keys, the sort, and the walk over the chosen
// clients with their locks.
#include "masterdata/qoLiPers.h"

#include <gtest/gtest.h>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglLiPe.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoGlobMu.h"
#include "common/qoImpost.h"
#include "platform/ui/Dialogs.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoServStampa.h"
#include "archive/qoServMag.h"
#include "common/qolibTxt.h"
#include "masterdata/InserProva.h"
#include "masterdata/qoLiPersForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/SlotInfoMu.h"
#include "support/Finestre.h"

namespace {

// Drives the personal price-list window over small archives that SetUp builds afresh: three
// clients on lists 2, 6 and 7, and three items with two prices and a cost. A test fills the grid
// or the stored list ListiniPers, calls the window's methods or free functions, then reads back
// cells, codes, files and dialog texts. Modal windows are answered by scripts and Rispondi, which
// must be set before the call that opens them. The list, the discount setting and the search hooks
// are globals, so TearDown frees or resets the first two.
class LiPersTest : public qortest::InserProva {
 protected:
  void SetUp() override {
    InserProva::SetUp();
    Cartelle.CartellaDocumenti = dati;
    // Waits return at once, so the tests that meet a busy lock or slot do not spend real time
    // between attempts.
    SetSleepHook([](int) {});
    // The counter runs on through both loops: clients are added with 101 to 103, items with 104 to
    // 106, so no number is used twice.
    int32_t codice = 100;
    for (auto [nome, citta, listino] : {std::tuple{"Rossi", "Pisa", "2"}, std::tuple{"Bianchi", "Lucca", "6"},
                                        std::tuple{"Verdi", "Siena", "7"}}) {
      // Each record starts as a row of blanks and the fields are written into it one by one; those
      // not written stay blank.
      std::string t(LunghezzaRigaVuota, ' ');
      Scrivi(ArchClienti, t, 1, nome);
      Scrivi(ArchClienti, t, 4, citta);
      Scrivi(ArchClienti, t, 21, listino);
      int32_t c = ++codice;
      ASSERT_GE(AggiungiAnagrafica(ArchClienti, t, c), 0);
    }
    ASSERT_TRUE(CaricaArchivio(ArchClienti, "CLIENTI", false, true));
    for (auto [cod, descr, p1, p2, costo] : {std::tuple{"A1", "Bulloni", "10,00", "12,00", "6,00"},
                                             std::tuple{"B2", "Viti", "20,00", "22,00", "15,00"},
                                             std::tuple{"C3", "Dadi", "30,00", "33,00", "21,00"}}) {
      std::string t(LunghezzaRigaVuota, ' ');
      Scrivi(ArchArticoli, t, 1, cod);
      Scrivi(ArchArticoli, t, 3, descr);
      Scrivi(ArchArticoli, t, 6, p1);
      Scrivi(ArchArticoli, t, 7, p2);
      Scrivi(ArchArticoli, t, 28, costo);
      int32_t c = ++codice;
      ASSERT_GE(AggiungiAnagrafica(ArchArticoli, t, c), 0);
    }
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
  }
  // The price test leaves TipoScontoDettaglio at 3, so it goes back to 1 here for the tests that
  // follow. This is done before the base class takes down its own environment.
  void TearDown() override {
    LiberaListinoPers();
    ParametriDocumento.TipoScontoDettaglio = 1;
    SetSleepHook(nullptr);
    InserProva::TearDown();
  }
  // The field is found by its definition number, and its position must be above 0. A failed ASSERT
  // leaves only this helper: the caller goes on with the field unwritten, though the test is
  // marked as failed.
  static void Scrivi(RecArchivio* a, std::string& t, int def, const std::string& v) {
    const int n = TrovaCampoDef(a, def);
    ASSERT_GT(n, 0) << def;
    ScriviCampo(a, t, v, n);
  }
  // Walks the chain from PE and gives the first element whose first field matches exactly, or
  // null. The callers use the result without a check, so the names they pass must be in the
  // archive.
  static ELEM* Elem(RecArchivio* a, const std::string& primo) {
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (LeggiPrimoCampoDef(a, e) == primo) return e;
    return nullptr;
  }
  // All marks are cleared first, so the selection is exactly the given names whatever an earlier
  // step left marked.
  static void Scegli(RecArchivio* a, std::initializer_list<const char*> nomi) {
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
    for (const char* n : nomi) Elem(a, n)->ValidoSel = true;
  }
  // The search window chooses these clients.
  void CercaClienti(std::vector<std::string> nomi, bool conferma = true) {
    // The names and the answer are copied into the hook because it runs later, when the search is
    // opened. The marks are set even when conferma is false; only the returned value tells the
    // caller that the choice was refused.
    ApriRicerca = [this, nomi, conferma](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool,
                                         bool) {
      titoloRicerca = titolo;
      for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
      for (const std::string& n : nomi) Elem(a, n)->ValidoSel = true;
      return conferma;
    };
  }
  // Rows are given without their number: {"A1"} as the first row becomes "1", "A1" and empty cells
  // up to kColonneLiPers. The rows are taken by value because they are changed here.
  static void Righe(TFormLiPers& f, std::vector<std::vector<std::string>> righe) {
    int r = 1;
    for (auto& v : righe) {
      v.insert(v.begin(), std::to_string(r));
      v.resize(kColonneLiPers);
      f.StringGrid1.SetRowCells(r++, v);
    }
  }
  // Reads the stored list and not the grid, in chain order, so it shows what GrigliaInListino or
  // CaricaListinoPers really left there.
  static std::vector<std::string> Codici() {
    std::vector<std::string> v;
    for (RigaListinoPers* p = ListiniPers.PrimaRigaListinoPers; p; p = p->Psucc) v.push_back(p->Dati.Codice);
    return v;
  }
  static std::string C(const TFormLiPers& f, int c, int r) { return f.StringGrid1.Cells(c, r); }
  static int Errori(const std::string& testo) { return InserProva::Errori(testo); }
  std::string titoloRicerca;
};

TEST_F(LiPersTest, GridColumnsAndTheListBackAndForth) {
  TFormLiPers f;
  const char* titoli[] = {"", "Codice", "Descrizione", "Prezzo", "Sconto", "Data"};
  for (int c = 0; c < kColonneLiPers; ++c) EXPECT_EQ(C(f, c, 0), titoli[c]);
  // The expected widths are shares of the client width cut to whole pixels, with the same cast, so
  // that rounding cannot make them differ by one.
  const int w = f.StringGrid1.ClientWidth();
  EXPECT_EQ(f.StringGrid1.ColWidths(0), static_cast<int>(w * 0.03));
  EXPECT_EQ(f.StringGrid1.ColWidths(1), static_cast<int>(w * 0.13));
  for (int c : {3, 4, 5}) EXPECT_EQ(f.StringGrid1.ColWidths(c), static_cast<int>(w * 0.11));
  // The other columns take 3 + 13 + 3 * 11 = 49 percent. For the description only the order is
  // checked, not the exact width.
  EXPECT_GT(f.StringGrid1.ColWidths(2), f.StringGrid1.ColWidths(1));

  RigaListinoPers* p = AggiungiRigaListinoPers();
  p->Dati.Codice = "A1";
  p->Dati.Prezzo = 9.5;
  p->Dati.Sconto1 = 10, p->Dati.Sconto2 = 5, p->Dati.Sconto3 = 2;
  p->Dati.Giorno = 3, p->Dati.Mese = 4, p->Dati.Anno = 2025;
  p = AggiungiRigaListinoPers();
  p->Dati.Codice = "ZZ";  // no longer in the items
  f.RiempiGriglia();
  // Filling the grid leaves at least 300 rows beyond the two stored ones, as room to type new
  // items.
  EXPECT_GE(f.StringGrid1.RowCount, 2 + 300);
  // Shows the cell formats: 9.5 becomes "9,50", the three discounts are joined with "+", and day
  // and month are padded to two digits.
  EXPECT_EQ(f.StringGrid1.Rows(1), (std::vector<std::string>{"1", "A1", "Bulloni", "9,50", "10+5+2", "03/04/2025"}));
  EXPECT_EQ(C(f, lpDescrizione, 2), "");
  EXPECT_EQ(C(f, lpSconto, 2), "");
  // The list is rebuilt from the cells, so the values below have been through text and back. "ZZ"
  // must survive although it has no description: a code missing from the items is kept.
  EXPECT_TRUE(f.GrigliaInListino());
  ASSERT_EQ(Codici(), (std::vector<std::string>{"A1", "ZZ"}));
  const RecListinoPers& d = ListiniPers.PrimaRigaListinoPers->Dati;
  // An exact comparison is fine here, since 9.5 has an exact binary form.
  EXPECT_EQ(d.Prezzo, 9.5);
  EXPECT_EQ(d.Sconto1, 10);
  EXPECT_EQ(d.Sconto2, 5);
  EXPECT_EQ(d.Sconto3, 2);
  EXPECT_EQ(d.Giorno, 3);
  EXPECT_EQ(d.Anno, 2025);
}

TEST_F(LiPersTest, DuplicatesKeepTheLowerRowAndBlankCodesAreDropped) {
  TFormLiPers f;
  // Six rows cover the cases: "a1" and "A1" are the same code once in capitals, rows 2 and 5 have
  // no code, and "c3" carries a day that February does not have.
  Righe(f, {{"a1", "", "1,00"}, {"", "senza codice", "5,00"}, {"B2", "", "2,00"}, {"A1", "", "3,00"}, {" "},
            {"c3", "", "4,00", "", "31/02/2025"}});
  EXPECT_FALSE(f.GrigliaInListino()) << "a wrong date";
  EXPECT_EQ(Errori("Dati numerici errati"), 1);
  // The wrong date makes the call return false but does not stop it: C3 is still stored, after the
  // rows above it.
  ASSERT_EQ(Codici(), (std::vector<std::string>{"B2", "A1", "C3"}));
  // The second element is A1 with 3, the price of the lower row; the 1,00 of the upper one is
  // gone.
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers->Psucc->Dati.Prezzo, 3);
  EXPECT_EQ(C(f, lpCodice, 1), "") << "the upper row is emptied";
}

TEST_F(LiPersTest, LacCopyPasteAndItsErrors) {
  TFormLiPers f;
  Righe(f, {{"A1", "Bulloni", "9,50", "10+5", "03/04/2025"}, {"", "nulla"}, {"B2", "Viti \x01", " 8,00 ", "", ""}});
  const std::string lac = dati + "lista.Lac";
  ASSERT_TRUE(ScriviFileLac(f.StringGrid1, lac));
  // The file holds five lines for each row, one per column without the row number, and empty cells
  // keep their line. The row without a code is skipped, and the blanks and the control character
  // around the texts are removed.
  EXPECT_EQ(qortest::ReadLines(lac), (std::vector<std::string>{"A1", "Bulloni", "9,50", "10+5", "03/04/2025", "B2",
                                                               "Viti", "8,00", "", ""}));
  TFormLiPers g;
  ASSERT_TRUE(LeggiFileLac(g.StringGrid1, lac));
  EXPECT_EQ(g.StringGrid1.Rows(1), f.StringGrid1.Rows(1));
  EXPECT_EQ(g.StringGrid1.Rows(2), (std::vector<std::string>{"2", "B2", "Viti", "8,00", "", ""}));
  // Pasted again: after the last code, nothing merged until OK.
  ASSERT_TRUE(LeggiFileLac(g.StringGrid1, lac));
  EXPECT_EQ(C(g, lpCodice, 3), "A1");
  EXPECT_EQ(C(g, lpCodice, 4), "B2");
  EXPECT_EQ(UltimaRigaCodiceLiPers(g.StringGrid1), 4);
  // Rows 1 and 2 repeat the codes of rows 3 and 4, so the merge drops the upper pair and two codes
  // are left.
  g.GrigliaInListino();
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A1", "B2"}));

  // Files that cannot be written or read say so, naming the file, and change nothing.
  const std::string cartella = dati + "manca/lista.Lac";
  EXPECT_FALSE(ScriviFileLac(f.StringGrid1, cartella));
  EXPECT_EQ(Errori("Impossibile scrivere il file " + cartella), 1);
  EXPECT_FALSE(LeggiFileLac(g.StringGrid1, cartella));
  EXPECT_EQ(Errori("Impossibile leggere il file " + cartella), 1);
  // The merge emptied rows 1 and 2 but left 3 and 4 in place, so the last code is still on row 4
  // after the failed read.
  EXPECT_EQ(UltimaRigaCodiceLiPers(g.StringGrid1), 4);
}

TEST_F(LiPersTest, InsertedItemsTakeThePriceOfTheClientsList) {
  const struct {
    int listino, tipoSconto;
    // For item A1: list 2 gives its second price, 7 its cost, and 6 leaves the cell empty. Lists 0
    // and 9 fall back to the first price, and so does list 2 when the discount type is 3.
    const char* prezzo;
  } casi[] = {{2, 1, "12,00"}, {6, 1, ""}, {7, 1, "6,00"}, {0, 1, "10,00"}, {9, 1, "10,00"}, {2, 3, "10,00"}};
  for (const auto& c : casi) {
    TFormLiPers f;
    f.ListinoCliente = c.listino;
    ParametriDocumento.TipoScontoDettaglio = c.tipoSconto;
    Righe(f, {{"X"}, {"Y"}});
    // The insertion starts at the current row: X above it stays, A1 takes row 2 and B2 row 3.
    f.StringGrid1.Row = 2;
    Scegli(ArchArticoli, {"A1", "B2"});
    f.InserisciArticoliScelti();
    EXPECT_EQ(C(f, lpCodice, 1), "X");
    EXPECT_EQ(C(f, lpCodice, 2), "A1");
    EXPECT_EQ(C(f, lpDescrizione, 2), "Bulloni");
    EXPECT_EQ(C(f, lpPrezzo, 2), c.prezzo) << c.listino << " " << c.tipoSconto;
    EXPECT_EQ(C(f, lpCodice, 3), "B2");
    EXPECT_EQ(f.StringGrid1.Row, 3) << "the last inserted row";
  }
  // The client's "Listino" field as a number.
  EXPECT_EQ(LeggiListinoCliente(ArchClienti, Elem(ArchClienti, "Bianchi")), 6);
  // Without a client the number is 0, which the cases above show to propose the first price.
  EXPECT_EQ(LeggiListinoCliente(ArchClienti, nullptr), 0);
}

TEST_F(LiPersTest, EnterTypesACodeAndJumpsToThePrice) {
  TFormLiPers f;
  f.ListinoCliente = 1;
  f.StringGrid1.Row = 1;
  f.StringGrid1.Col = lpCodice;
  // Typed in small letters with blanks around it: the key handler must tidy the code before it can
  // find the item.
  f.StringGrid1.Cells(lpCodice, 1) = " c3 ";
  uint16_t invio = VK_RETURN;
  f.StringGrid1KeyDown(&f.StringGrid1, invio, 0);
  EXPECT_EQ(C(f, lpCodice, 1), "C3");
  EXPECT_EQ(C(f, lpDescrizione, 1), "Dadi");
  EXPECT_EQ(C(f, lpPrezzo, 1), "30,00");
  EXPECT_EQ(f.StringGrid1.Col, lpPrezzo);
  EXPECT_EQ(f.Valori[TFormLiPers::vpPrezzo2].Caption, "33,00") << "the panel shows the row's item";
  // The price is re-formatted, then the cells follow; from the last column to the next row.
  f.StringGrid1.Cells(lpPrezzo, 1) = "31";
  // The key is set again before each call, so that no step depends on what the handler left in the
  // variable.
  invio = VK_RETURN;
  f.StringGrid1KeyDown(&f.StringGrid1, invio, 0);
  EXPECT_EQ(C(f, lpPrezzo, 1), "31,00");
  EXPECT_EQ(f.StringGrid1.Col, lpSconto);
  f.StringGrid1.Col = lpData;
  invio = VK_RETURN;
  f.StringGrid1KeyDown(&f.StringGrid1, invio, 0);
  EXPECT_EQ(f.StringGrid1.Row, 2);
  EXPECT_EQ(f.StringGrid1.Col, lpCodice);
  // "+" copies the cell above.
  f.StringGrid1.Col = lpSconto;
  f.StringGrid1.Cells(lpSconto, 1) = "5";
  // The cursor is on row 2 by now, moved there by the Enter on the date column, so the "5" of row
  // 1 is the cell above.
  f.StringGrid1.Cells(lpSconto, 2) = "+";
  invio = VK_RETURN;
  f.StringGrid1KeyDown(&f.StringGrid1, invio, 0);
  EXPECT_EQ(C(f, lpSconto, 2), "5");
}

TEST_F(LiPersTest, SortKeepsEqualCodesInOrderAndAsksFromFifteenHundredRows) {
  TFormLiPers f;
  // The descriptions tell the equal codes apart: A1 must come out as x then y, and B2 as primo
  // then secondo. The row numbers are written again and do not travel with the rows.
  Righe(f, {{"B2", "primo"}, {"A1", "x"}, {"B2", "secondo"}, {"A1", "y"}, {"C3"}});
  f.OrdinaRighe(lpCodice);
  const char* attesi[][2] = {{"A1", "x"}, {"A1", "y"}, {"B2", "primo"}, {"B2", "secondo"}, {"C3", ""}};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(C(f, lpCodice, r), attesi[r - 1][0]) << r;
    EXPECT_EQ(C(f, lpDescrizione, r), attesi[r - 1][1]) << r;
    EXPECT_EQ(C(f, lpNumero, r), std::to_string(r));
  }
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
  f.StringGrid1.RowCount = 1601;
  // The codes run down from K1999 to K500, so an ascending sort would move K1999 away from row 1;
  // finding it there later proves that nothing was sorted.
  for (int r = 1; r <= 1500; ++r) f.StringGrid1.Cells(lpCodice, r) = "K" + std::to_string(2000 - r);
  Rispondi(false);
  f.OrdinaRighe(lpCodice);
  ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, "L'ordinamento può richiedere alcuni minuti. Continuo ?");
  EXPECT_EQ(C(f, lpCodice, 1), "K1999") << "not sorted when refused";
}

TEST_F(LiPersTest, LockedClientIsPassedOverAndTheLockHeldUntilSaved) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  ASSERT_TRUE(CreaRecMultiUt());
  ELEM* rossi = Elem(ArchClienti, "Rossi");
  ELEM* bianchi = Elem(ArchClienti, "Bianchi");
  const std::string bloccoRossi = CreaNomeFileElemento("LisPer", AClienti7, rossi->CodiceInt);
  const std::string bloccoBianchi = CreaNomeFileElemento("LisPer", AClienti7, bianchi->CodiceInt);
  // The lock name is the prefix, the digit 1 for the clients and the client's internal code.
  EXPECT_EQ(bloccoRossi, "LisPer1" + std::to_string(rossi->CodiceInt));
  AggiungiFileBloccato(bloccoRossi);  // another station edits Rossi's list
  CercaClienti({"Rossi", "Bianchi"});
  std::vector<std::string> captions;
  // The script runs when the window opens, so the captions count the windows shown. List 6 is
  // Bianchi's, read from the client before the window appears.
  qortest::Script<TFormLiPers>([&](TFormLiPers& f) {
    captions.push_back(f.Caption);
    EXPECT_EQ(f.ListinoCliente, 6);
    f.StringGrid1.Cells(lpCodice, 1) = "A1";
    f.StringGrid1.Cells(lpPrezzo, 1) = "7,00";
    f.BitBtn_OK.Click();
  });
  // The save waits on a busy list slot: the client's lock must still be held then.
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotListinoPers, 10000);
  std::string listaDuranteSalvataggio;
  Rispondi(false, 2);  // Rossi's lock: no further attempt, and not taken from the other station
  qortest::Script<TFormDomand>([&](TFormDomand& w) {
    // The lock file is read while the save is stopped at its question. Only then is the slot
    // freed, and the "yes" lets the save try again and succeed.
    listaDuranteSalvataggio = qortest::ReadFileBytes(dati + "MultiNf.Dat");
    qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotListinoPers, 0);
    w.Button1_si.Click();
  });
  // True although Rossi was skipped: a locked client does not make the walk fail.
  EXPECT_TRUE(ApriListinoPersonale(ArchClienti, nullptr, false));
  EXPECT_EQ(titoloRicerca, "Il listino personalizzato del Cliente ...");
  ASSERT_EQ(captions.size(), 1u) << "Rossi passed over";
  EXPECT_EQ(captions[0], "Listino Personalizzato di: Bianchi / Lucca");
  // The names are searched in capitals, as the lock file holds them.
  EXPECT_NE(listaDuranteSalvataggio.find(Maiuscolo(bloccoBianchi)), std::string::npos) << listaDuranteSalvataggio;
  EXPECT_EQ(qortest::ReadFileBytes(dati + "MultiNf.Dat").find(Maiuscolo(bloccoBianchi)), std::string::npos)
      << "released after the save";
  EXPECT_TRUE(ControllaListinoPers(bianchi->CodiceInt));
  EXPECT_FALSE(ControllaListinoPers(rossi->CodiceInt));
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers, nullptr) << "freed at the end";
  // The list in memory has been freed, so loading it again proves that the row reached the disk.
  CaricaListinoPers(bianchi->CodiceInt, false);
  ASSERT_EQ(Codici(), (std::vector<std::string>{"A1"}));
  EXPECT_EQ(ListiniPers.PrimaRigaListinoPers->Dati.Prezzo, 7);
}

TEST_F(LiPersTest, WalkStopsAtAWindowLeftWithoutOk) {
  CercaClienti({"Rossi", "Bianchi", "Verdi"});
  int mostrate = 0;
  // The script serves two windows: the first is confirmed, the second left with Annulla. Verdi,
  // third in the choice, must never get a window.
  qortest::Script<TFormLiPers>([&](TFormLiPers& f) {
        f.StringGrid1.Cells(lpCodice, 1) = "B2";
        (++mostrate == 1 ? f.BitBtn_OK : f.BitBtn_Annulla).Click();
      },
      2);
  EXPECT_FALSE(ApriListinoPersonale(ArchClienti, nullptr, false)) << "the last list shown was not saved";
  EXPECT_EQ(mostrate, 2);
  EXPECT_TRUE(ControllaListinoPers(Elem(ArchClienti, "Rossi")->CodiceInt));
  // B2 was typed for Bianchi too, but leaving without OK stores nothing.
  EXPECT_FALSE(ControllaListinoPers(Elem(ArchClienti, "Bianchi")->CodiceInt));
  // Nothing chosen: no window.
  CercaClienti({}, false);
  EXPECT_FALSE(ApriListinoPersonale(ArchClienti, nullptr, false));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormLiPers").size() == 2u);
}

TEST_F(LiPersTest, PrintOnlyClientsWithAList) {
  ELEM* rossi = Elem(ArchClienti, "Rossi");
  LiberaListinoPers();
  // Only Rossi gets a stored list, so the first choice below has nothing to print and the later
  // one has exactly one client.
  AggiungiRigaListinoPers()->Dati.Codice = "A1";
  ASSERT_TRUE(SalvaListinoPers(rossi->CodiceInt));
  CercaClienti({"Bianchi", "Verdi"});
  StampaListiniPersonali(ArchClienti);
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Non vi sono Listini Personali per i clienti selezionati");
  // The print window is not there yet: it says so.
  CercaClienti({"Rossi", "Verdi"});
  StampaListiniPersonali(ArchClienti);
  EXPECT_EQ(ModalDriver::Shown().back().Text.find(kFunzioneNonDisponibile) != std::string::npos, true)
      << ModalDriver::Shown().back().Text;
  std::vector<std::string> stampati;
  ApriStampaAnagrafica = [&](RecArchivio* a, int tipo) {
    EXPECT_EQ(tipo, 3);
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoSel) stampati.push_back(LeggiPrimoCampoDef(a, e));
  };
  StampaListiniPersonali(ArchClienti);
  // Verdi was chosen in the search but has no list, so its mark must be gone by the time the hook
  // reads the archive.
  EXPECT_EQ(stampati, (std::vector<std::string>{"Rossi"}));
}

TEST_F(LiPersTest, JournalAnalysisThroughItsHook) {
  TFormLiPers f;
  f.NomeCliente = "Rossi";
  Righe(f, {{"A1"}});
  f.StringGrid1.Row = 1;
  f.ToolButton_Analisi.Click();
  EXPECT_NE(ModalDriver::Shown().back().Text.find(kFunzioneNonDisponibile), std::string::npos);
  std::string codice, nome;
  // Once the hook is set, the menu item passes it the code on the current row and the client's
  // name in place of the message.
  ApriRicercaPnotaMag = [&](const std::string& c, const std::string& n, bool) { codice = c, nome = n; };
  f.AnalisiPNota1->Click();
  EXPECT_EQ(codice, "A1");
  EXPECT_EQ(nome, "Rossi");
}

TEST_F(LiPersTest, RowCommandsPrintAndFileCommandsThroughTheDialogs) {
  TFormLiPers f;
  f.Caption = "Listino Personalizzato di: Rossi / Pisa";
  Righe(f, {{"A1", "Bulloni", "9,50"}, {"B2", "Viti", "8,00"}, {"C3", "Dadi", "1,00"}});
  // "Ins.riga" opens an empty row at the cursor; "Cancella" empties the current row.
  f.StringGrid1.Row = 2;
  f.ToolButton_InsRiga.Click();
  EXPECT_EQ(C(f, lpCodice, 2), "");
  EXPECT_EQ(C(f, lpCodice, 3), "B2");
  EXPECT_EQ(C(f, lpNumero, 3), "3");
  f.StringGrid1.Row = 4;
  f.ToolButton_Cancella.Click();
  // Row 4 held C3 after the insertion moved it down by one. Its number stays, and the last code is
  // now B2 on row 3.
  EXPECT_EQ(f.StringGrid1.Rows(4), (std::vector<std::string>{"4", "", "", "", "", ""}));
  EXPECT_EQ(UltimaRigaCodiceLiPers(f.StringGrid1), 3);

  // The print: rows up to the last code, titled by the caption.
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.Stampa1->Click();
  EXPECT_NE(testo.find("Listino Personalizzato di: Rossi / Pisa"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Viti"), std::string::npos) << testo;
  EXPECT_EQ(testo.find("Dadi"), std::string::npos) << "emptied row";
  LiberaFinestraAnteprimaSt();

  // "Copia su" then "Incolla da" into an empty list gives the same rows.
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  const std::string lac = dati + "rossi";
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    auto& s = dynamic_cast<TOpenDialog&>(d);
    EXPECT_EQ(s.Title, "Salvare su...");
    // The name is given without an extension; the command must add ".Lac", as the check after the
    // click shows.
    s.FileName = lac;
    return true;
  });
  f.ToolButton_CopiaSu.Click();
  ASSERT_TRUE(FileExists(lac + ".Lac"));
  TFormLiPers g;
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
    auto& o = dynamic_cast<TOpenDialog&>(d);
    EXPECT_EQ(o.Title, "Incollare da...");
    o.FileName = lac + ".Lac";
    return true;
  });
  g.IncollaDa1->Click();
  EXPECT_EQ(g.StringGrid1.Rows(1), f.StringGrid1.Rows(1));
  EXPECT_EQ(g.StringGrid1.Rows(2), (std::vector<std::string>{"2", "B2", "Viti", "8,00", "", ""}))
      << "the blank row is not copied";
  EXPECT_EQ(UltimaRigaCodiceLiPers(g.StringGrid1), 2);

  // "Azzera" asks first; refused, nothing changes.
  Rispondi(false);
  g.ToolButton_Azzera.Click();
  EXPECT_EQ(C(g, lpCodice, 1), "A1");
  Rispondi(true);
  g.ToolButton_Azzera.Click();
  // 0 means that no row has a code; the row numbers stay in their column.
  EXPECT_EQ(UltimaRigaCodiceLiPers(g.StringGrid1), 0);
  EXPECT_EQ(C(g, lpNumero, 1), "1");
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Confermi la cancellazione di tutte le righe");
}

}  // namespace
