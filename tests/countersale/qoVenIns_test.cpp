// Line entry in the counter sale: "+" copies, codes and barcodes find their items, the cursor's
// way by the end column, chosen items fill rows keeping or replacing quantity and discount, further
// description lines, and a new item for an unknown code.
#include "countersale/qoVenIns.h"

#include "countersale/BancoProva.h"

#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltRighe.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoTabArc.h"
#include "archive/qoglArch.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qopAggDetForm.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"
#include "masterdata/qoinseri.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"

namespace qoVenIns_test {
namespace {

class VenInsTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    a1 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"}, {2, "8001234567895"}, {3, "Bulloni"}, {6, "2,5"}, {5, "22"}});
    a2 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "A2"}, {3, "Dadi"}, {6, "1"}, {62, "4"}});
    f = std::make_unique<TFormVenDet>();
    GrigliaDaRighe(*f);
    f->ColonnaFine = ParametriDettaglio.ColonnaFinale;
  }
  void TearDown() override {
    f.reset();
    LiberaFinestraElemento();
    BancoTest::TearDown();
  }
  // Types text into cell (c, r) and confirms it with Enter.
  void Digita(int c, int r, const std::string& testo, bool invio = true) {
    f->JvSg.Row = r;
    f->JvSg.Col = c;
    f->JvSg.Cells(c, r) = testo;
    ConfermaCella(*f, invio);
  }
  std::string C(int c, int r) const { return f->JvSg.Cells(c, r); }
  static std::string Q(double q) { return FormattaNumero(ParametriSys.FormatoQuantita, true, q); }
  ELEM* a1 = nullptr;
  ELEM* a2 = nullptr;
  std::unique_ptr<TFormVenDet> f;
};

// The firm's VAT table (22, 10, 5, 4 ...): an item that holds 50 (stored before codes were
// checked) makes no line and is named, so it is charged neither at 50 nor at another rate; an
// item at 22 of 10,00 is 10,00 + 2,20 = 12,20; a second one whose VAT cell is typed "2" is
// refused there and the cell gets back its 22: 20,00 + 4,40 = 24,40.
TEST_F(VenInsTest, AVatCodeOutsideTheTableIsNeverCharged) {
  ParametriSys.PrezziIvaCompresaOk = false;
  ASSERT_FALSE(AliquotaInTabella(50));
  ASSERT_FALSE(AliquotaInTabella(2));
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "P50"}, {3, "Penne"}, {6, "10"}, {5, "50"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "P22"}, {3, "Matite"}, {6, "10"}, {5, "22"}});
  struct Passo {
    const char* nome;
    int colonna, riga;
    const char* testo;
    const char* iva;  // the row's VAT cell afterwards
    double imponibile, imposta;
    const char* messaggio;  // the box shown, none when empty
  } passi[] = {
      {"item at 50", cvCodice, 1, "P50", "", 0, 0,
       "Il codice IVA 50 (articolo P50 \"Penne\") non è nella tabella IVA: la riga non è stata inserita."},
      {"item at 22", cvCodice, 1, "P22", "22", 10, 2.2, ""},
      {"second item at 22", cvCodice, 2, "P22", "22", 20, 4.4, ""},
      {"VAT typed 2", cvIva, 2, "2", "22", 20, 4.4, "Il codice IVA 2 non è nella tabella IVA"},
      {"VAT typed 10", cvIva, 2, "10", "10", 20, 3.2, ""},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    ModalDriver::Reset();
    Digita(p.colonna, p.riga, p.testo);
    EXPECT_EQ(C(cvIva, p.riga), p.iva);
    EXPECT_NEAR(TotaliVendita.TotImponibile, p.imponibile, 1e-9);
    EXPECT_NEAR(TotaliVendita.TotImposta, p.imposta, 1e-9);
    if (*p.messaggio) {
      ASSERT_EQ(Messaggi().size(), 1u);
      EXPECT_NE(Messaggi()[0].find(p.messaggio), std::string::npos) << Messaggi()[0];
    } else {
      EXPECT_TRUE(Messaggi().empty());
    }
  }
  EXPECT_EQ(C(cvCodice, 1), "P22");
}

TEST_F(VenInsTest, PlusCopiesTheRowAboveButNotInRowOne) {
  Digita(cvQuantita, 2, "3");
  Digita(cvQuantita, 3, "+");
  EXPECT_EQ(C(cvQuantita, 3), Q(3));
  Digita(cvQuantita, 1, "+");
  EXPECT_EQ(C(cvQuantita, 1), "+");
  // No number: said where it was typed, and again by the totals that cannot count it.
  ASSERT_EQ(Messaggi().size(), 2u);
  EXPECT_NE(Messaggi()[0].find("Valore numerico errato (+)"), std::string::npos);
  EXPECT_NE(Messaggi()[1].find("Dati numerici errati"), std::string::npos);
}

TEST_F(VenInsTest, CodesAndBarcodesFindTheirItemAndTheCursorLandsOnTheQuantity) {
  struct Caso {
    std::string testo;
    bool digita;
    std::string descrizione, quantita;
    int colonna;
  } casi[] = {
      {"A1", false, "Bulloni", Q(1), cvQuantita},
      {"8001234567895", false, "Bulloni", Q(1), cvQuantita},
      {"A2", false, "Dadi", Q(4), cvQuantita},  // the item's own default quantity
      {"A1", true, "Bulloni", Q(1), cvDescrizione},
  };
  for (const Caso& c : casi) {
    GrigliaDaRighe(*f);
    ParametriDettaglio.DigitaDescrizione = c.digita;
    Digita(cvCodice, 1, c.testo);
    EXPECT_EQ(C(cvDescrizione, 1), c.descrizione) << c.testo;
    EXPECT_EQ(C(cvQuantita, 1), c.quantita) << c.testo;
    EXPECT_EQ(f->JvSg.Row, 1) << c.testo;
    EXPECT_EQ(f->JvSg.Col, c.colonna) << c.testo;
  }
  EXPECT_EQ(C(cvPrezzo, 1), FormattaNumero(ParametriSys.FormatoPrezzi, true, 2.5));
  EXPECT_EQ(C(cvImporto, 1), FormattaNumero(ParametriSys.FormatoImportiDoc, true, 2.5));
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(VenInsTest, EnterMovesByTheEndColumn) {
  struct Caso {
    int fine, da;
    int riga, colonna;
  } casi[] = {
      {5, cvPrezzo, 2, cvCodice}, {5, cvQuantita, 1, cvSconto}, {0, cvPrezzo, 1, cvImporto},
      {0, cvDistinta, 2, cvCodice}, {3, cvQuantita, 2, cvCodice},
  };
  for (const Caso& c : casi) {
    f->ColonnaFine = c.fine;
    Digita(c.da, 1, "");
    EXPECT_EQ(f->JvSg.Row, c.riga) << c.fine << " " << c.da;
    EXPECT_EQ(f->JvSg.Col, c.colonna) << c.fine << " " << c.da;
  }
  // Tab confirms without moving: the grid moves itself.
  Digita(cvQuantita, 1, "2", false);
  EXPECT_EQ(f->JvSg.Col, cvQuantita);
}

TEST_F(VenInsTest, ChosenItemsFillRowsKeepingTheQuantityOfFilledRowsUnlessAsked) {
  for (bool aggiorna : {false, true}) {
    GrigliaDaRighe(*f);
    UltInsRighe.AggiornaQtaScontoOk = aggiorna;
    f->JvSg.Cells(cvCodice, 2) = "X";
    f->JvSg.Cells(cvDescrizione, 2) = "Vecchia";
    f->JvSg.Cells(cvQuantita, 2) = Q(7);
    f->JvSg.Cells(cvSconto, 2) = "3";
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == a1 || e == a2;
    ArchArticoli->PElemtr = ArchArticoli->PE;
    f->JvSg.Row = 1;
    InserisciArticoliScelti(*f);
    EXPECT_EQ(C(cvCodice, 1), "A1");
    EXPECT_EQ(C(cvCodice, 2), "A2");
    EXPECT_EQ(C(cvDescrizione, 2), "Dadi");
    EXPECT_EQ(C(cvQuantita, 2), aggiorna ? Q(4) : Q(7));
    EXPECT_EQ(C(cvSconto, 2), aggiorna ? "" : "3");
    EXPECT_EQ(f->JvSg.Row, 2) << "the cursor on the last row filled";
  }
}

TEST_F(VenInsTest, AnItemWithThreeDescriptionLinesFillsTheNextTwoBlankRows) {
  ArchArticoli->DAT.NumDescrDoc = 3;
  ELEM* d3 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "D3"}, {3, "Viti"}, {6, "1"}});
  const int campo = TrovaCampoDef(ArchArticoli, 3);
  ASSERT_GT(campo, 0);
  ASSERT_LE(campo + 2, ArchArticoli->Arita);
  // The fields after the description (short ones in the shipped layout) are its further lines.
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, d3, campo + 1, "acciaio"));
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, d3, campo + 2, "zn"));
  struct Caso {
    std::string occupata3;  // a description already in row 3
    std::string attesa2, attesa3;
  };
  for (const Caso& c : {Caso{"", "acciaio", "zn"}, Caso{"mia", "acciaio", "mia"}}) {
    SCOPED_TRACE(c.occupata3);
    GrigliaDaRighe(*f);
    f->JvSg.Cells(cvDescrizione, 3) = c.occupata3;
    Digita(cvCodice, 1, "D3");
    EXPECT_EQ(C(cvDescrizione, 1), "Viti");
    EXPECT_EQ(C(cvDescrizione, 2), c.attesa2);
    EXPECT_EQ(C(cvDescrizione, 3), c.attesa3);
    EXPECT_EQ(C(cvCodice, 2), "") << "the description rows have no code";
    EXPECT_EQ(C(cvCodice, 3), "");
    EXPECT_EQ(C(cvDescrizione, 4), "") << "no more than two further lines";
  }
}

TEST_F(VenInsTest, TheSearchByAPieceOfTheDescriptionHandsTheStockSwitchOnAndBack) {
  struct Caso {
    bool casella;  // "Ricerca solo gli articoli con quantità > 0" before the search
    int sceltaUtente;  // the stock filter the user leaves in the search window
    bool attesa;
  };
  // In stock, so that the first search finds it with the switch on.
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "S1"}, {3, "Staffe"}, {22, "5"}});
  for (const Caso& c : {Caso{true, GiacenzaQualsiasi, false}, Caso{true, GiacenzaPositiva, true},
                        Caso{false, GiacenzaPositiva, false}, Caso{false, GiacenzaQualsiasi, false}}) {
    SCOPED_TRACE(std::to_string(c.casella) + " " + std::to_string(c.sceltaUtente));
    GrigliaDaRighe(*f);
    UltInsRighe.RicercaParteDescrOk = true;
    UltInsRighe.RicercaQtaPositivaOk = c.casella;
    int iniziale = -1;
    qortest::Script<TFormRicer>([&](TFormRicer& r) {
      iniziale = r.RadioGroup_Giacenza.ItemIndex;
      r.RadioGroup_Giacenza.ItemIndex = c.sceltaUtente;
      r.Button_Ok.Click();
    });
    Digita(cvDescrizione, 1, "taff");
    EXPECT_EQ(iniziale, c.casella ? GiacenzaPositiva : GiacenzaQualsiasi) << "the search starts from the box";
    EXPECT_EQ(UltInsRighe.RicercaQtaPositivaOk, c.attesa) << "and the box takes the switch back";
    EXPECT_EQ(C(cvCodice, 1), "S1");
  }
}

TEST_F(VenInsTest, AnUnknownCodeOpensANewItemPresetByOption) {
  struct Caso {
    bool nuovo, riporta;
    std::string codice, campi;
  } casi[] = {
      {true, true, "4006381333931", "2|"},
      {true, true, "ZZ9", "1|"},
      {true, false, "ZZ9", ""},
      {false, true, "ZZ9", "-"},  // nothing opens
  };
  for (const Caso& c : casi) {
    GrigliaDaRighe(*f);
    UltInsRighe.RicercaParteCodiceOk = false;
    UltVenDet.VenDetInsNuovoOk = c.nuovo;
    UltInsRighe.RiportaCodiceOk = c.riporta;
    std::string campi = "-";
    if (c.nuovo)
      ModalDriver::Script("TFormInser", [&](TForm&) {
        campi = CampiPreimpostati.Campi;
        f->PageControl1.SetFocus();  // where the focus went when the item window closed
      });
    Digita(cvCodice, 1, c.codice);
    EXPECT_EQ(campi, c.campi) << c.codice;
    EXPECT_TRUE(f->JvSg.Focused()) << "the next code is typed into the grid";
    EXPECT_EQ(C(cvCodice, 1), c.codice) << "the row keeps the typed code";
  }
}

TEST_F(VenInsTest, MissingItemsAreMarkedNewAndCreatedAfterOneQuestion) {
  auto righe = [this] {
    GrigliaDaRighe(*f);
    f->JvSg.Cells(cvCodice, 1) = "A1";
    f->JvSg.Cells(cvCodice, 2) = "B7";
    f->JvSg.Cells(cvDescrizione, 2) = "Viti";
    f->JvSg.Cells(cvPrezzo, 2) = "3";
    f->JvSg.Cells(cvDescrizione, 3) = "Nota";
    f->JvSg.Cells(cvCodice, 4) = "C9";
  };
  righe();
  CreaArticoliNuovi(*f, false, false);
  EXPECT_EQ(C(0, 1) + C(0, 2) + C(0, 3) + C(0, 4), "1New3New");
  EXPECT_TRUE(qortest::Domande().empty()) << "marking asks nothing";
  // Confirmed: each new row's item, in turn, preset from its row.
  righe();
  ListinoCorrente = 2;
  std::vector<std::string> campi;
  ModalDriver::Script("TFormInser", [&](TForm&) { campi.push_back(CampiPreimpostati.Campi); }, 2);
  qortest::Rispondi(true);
  CreaArticoliNuovi(*f, false, true);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande()[0], "Confermi la creazione di 2 art.");
  ASSERT_EQ(campi.size(), 2u);
  EXPECT_NE(campi[0].find("7|"), std::string::npos) << "the price of list 2: " << campi[0];
  EXPECT_EQ(C(0, 2), "2") << "renumbered";
  // Refused: nothing opens.
  ModalDriver::Reset();
  righe();
  qortest::Rispondi(false);
  CreaArticoliNuovi(*f, false, true);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormInser").empty());
}

TEST_F(VenInsTest, CreatingFromARowWithAKnownCodeAsksFirst) {
  f->JvSg.Cells(cvCodice, 1) = "A1";
  f->JvSg.Cells(cvDescrizione, 1) = "Bulloni";
  qortest::Rispondi(false);
  CreaArticoloDaRiga(*f, 1, false);
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Codice articolo \"A1\" esistente. Confermi creazione."});
  EXPECT_TRUE(ModalDriver::ShownOf("TFormInser").empty());
}

TEST_F(VenInsTest, ADoubleClickOnARowWithoutCodeSearchesItems) {
  std::string titolo;
  ApriRicerca = [&](RecArchivio* a, const std::string& t, bool, bool, bool, bool, bool, bool) {
    titolo = t;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == a2;
    a->PElemtr = a->PE;
    return true;
  };
  f->JvSg.Row = 3;
  f->JvSg.Col = cvDescrizione;
  f->JvSg.OnDblClick(&f->JvSg);
  EXPECT_EQ(titolo, "Articolo da inserire");
  EXPECT_EQ(C(cvCodice, 3), "A2");
  // After a quick search the cursor goes one row down.
  EXPECT_EQ(f->JvSg.Row, ArchArticoli->DAT.GestRicercaRapidaOk ? 4 : 3);
  // A row with a code does not search.
  f->JvSg.Row = 3;
  titolo.clear();
  f->JvSg.OnDblClick(&f->JvSg);
  EXPECT_EQ(titolo, "");
}

TEST_F(VenInsTest, RefreshingLinesTakesOnlyTheChosenDataOfKnownItems) {
  f->JvSg.Cells(cvCodice, 1) = "A1";
  f->JvSg.Cells(cvDescrizione, 1) = "Vecchia";
  f->JvSg.Cells(cvQuantita, 1) = Q(3);
  f->JvSg.Cells(cvPrezzo, 1) = "9";
  f->JvSg.Cells(cvCodice, 2) = "ZZ";
  f->JvSg.Cells(cvDescrizione, 2) = "Sconosciuto";
  f->JvSg.Cells(cvPrezzo, 2) = "4";
  AbilitaComandiVendita(*f);  // counted as typing counts them
  std::vector<std::string> voci;
  // Only "Prezzo" (the third entry) ticked.
  qortest::Script<TFormpAggDet>([&](TFormpAggDet& d) {
    for (int i = 0; i < d.CheckListBox1.Items.Count(); ++i) {
      voci.push_back(d.CheckListBox1.Items[i]);
      d.CheckListBox1.Checked(i) = i == 2;
    }
    d.ButtonAggiorna.Click();
  });
  // Ctrl+D is the menu's shortcut.
  ASSERT_NE(f->AggiornaDati1, nullptr);
  EXPECT_EQ(f->AggiornaDati1->ShortCut, ShortCut('D', scCtrl));
  f->AggiornaDati1->Click();
  ASSERT_EQ(voci.size(), 11u);
  EXPECT_EQ(voci[0], "Descrizione Articolo");
  EXPECT_EQ(voci[10], "Costo di Acquisto");
  EXPECT_EQ(C(cvPrezzo, 1), FormattaNumero(ParametriSys.FormatoPrezzi, true, 2.5));
  EXPECT_EQ(C(cvDescrizione, 1), "Vecchia");
  EXPECT_EQ(C(cvQuantita, 1), Q(3));
  EXPECT_EQ(C(cvImporto, 1), FormattaNumero(ParametriSys.FormatoImportiDoc, true, 7.5));
  EXPECT_EQ(C(cvPrezzo, 2), "4") << "a code not in the archive keeps its price";
  EXPECT_EQ(UltFattm3.Fattm3Val11.substr(0, 4), "NNSN") << "the choice is kept in the preferences";
  // The next opening, also in a later run, starts from it.
  std::vector<bool> spunte;
  qortest::Script<TFormpAggDet>([&](TFormpAggDet& d) {
    for (int i = 0; i < d.CheckListBox1.Items.Count(); ++i) spunte.push_back(d.CheckListBox1.Checked(i));
  });
  f->AggiornaDati1->Click();
  ASSERT_EQ(spunte.size(), 11u);
  EXPECT_FALSE(spunte[0]);
  EXPECT_TRUE(spunte[2]);
  EXPECT_FALSE(spunte[3]);
}

}  // namespace
}  // namespace qoVenIns_test
