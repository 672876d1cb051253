// The current line's stock on "Info" and the row marks of the counter sale.
#include "countersale/qoVenRiga.h"

#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "common/qolibTxt.h"
#include "archive/qoglRighe.h"
#include "documents/qoAnlDttForm.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3Info.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"
#include "warehouse/qoProduzForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoVenRiga_test {
namespace {

using qortest::Domande;
using qortest::Script;

// The fixture adds three items to the archive on top of BancoTest and gives the tests two steps.
// Apri opens the counter sale window and runs the test body inside it. Riga writes row 1 and
// refreshes it, after which the tests read the labels and the mark cell. The messages told
// meanwhile are counted from Domande() once the window has closed.
class VenRigaTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    // Stock 5, minimum 3; a composite with no stock.
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"}, {3, "Articolo uno"}, {22, "5"}, {12, "3"}});
    // Field 59 "S" makes K1 a composite. With 0 in stock a sale of it goes below zero, and the
    // production switch decides whether that counts.
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "K1"}, {3, "Kit"}, {22, "0"}, {59, "S"}});
    // D1 has 10 in field 22 but no field 68, so it tells apart a count from the stock and a count
    // from the available quantity.
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "D1"}, {3, "Disponibile"}, {22, "10"}});
  }
  // The script is registered before the window opens, because ApriVenditaDettaglio hands control
  // back after the window has closed. Checks on what happened inside go in fn, counts over the
  // whole opening after Apri.
  static void Apri(const std::function<void(TFormVenDet&)>& fn) {
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      // Code and description are blanked from row 1 down whatever fn left there, so the window
      // closes with no lines entered in the grid.
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(cvCodice, r) = f.JvSg.Cells(cvDescrizione, r) = "";
      // A result that fn has already set is kept. Otherwise the window is cancelled here, or it
      // would stay open.
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(true);
  }
  // The mark of a one-line sale of quantita of codice, with the stock left shown.
  static void Riga(TFormVenDet& f, const std::string& codice, const std::string& quantita) {
    // Code, description and quantity are all that is written. Price, discount, VAT, amount and
    // bill cells keep what the test put there, so a test sets them before calling Riga, which ends
    // with the refresh.
    f.JvSg.Cells(cvCodice, 1) = codice;
    f.JvSg.Cells(cvDescrizione, 1) = "Riga";
    f.JvSg.Cells(cvQuantita, 1) = quantita;
    f.JvSg.Row = 1;
    // The quantity column is chosen on purpose: in the code column an empty row shows the line
    // above instead of its own.
    f.JvSg.Col = cvQuantita;
    AggiornaRigaCorrente(f);
  }
};

TEST_F(VenRigaTest, RowMarksByWhatRemains) {
  struct Caso {
    const char* codice;
    const char* quantita;
    bool produzioneSpenta;
    const char* marca;
    const char* restano;
  };
  // A1 has stock 5 and minimum 3: 5 - 1 = 4 gives no mark, 5 - 3 = 2 gives "1", 5 - 6 = -1 gives
  // "2". K1 has stock 0, so two sold leave -2 in both of its cases, and the production switch
  // alone changes the mark.
  const Caso casi[] = {
      {"A1", "1", false, "", "4"},          // above the minimum
      {"A1", "3", false, "1", "2"},         // below the minimum
      {"A1", "6", false, "2", "-1 <=== "},  // below zero
      {"K1", "2", false, "", "-2 <=== "},   // production makes the composite
      {"K1", "2", true, "2", "-2 <=== "},   // ... unless production is off
      {"X9", "1", false, "3", ""},          // not in the archive
      {"", "1", false, "", ""},             // no code: no mark
  };
  Apri([&](TFormVenDet& f) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.codice) + " " + c.quantita);
      ParametriSys.ProduzioneDisattivaOk = c.produzioneSpenta;
      // The cell starts with a stray "x", so an expected blank proves that the refresh cleared the
      // mark, not that nobody wrote one.
      f.JvSg.Cells(cvMarca, 1) = "x";
      Riga(f, c.codice, c.quantita);
      EXPECT_EQ(std::string(f.JvSg.Cells(cvMarca, 1)), c.marca);
      // The caption is compared when a remainder is expected. Without one the label has to be
      // hidden, and its text is left unchecked.
      if (*c.restano) EXPECT_EQ(std::string(f.Label_ValRestano.Caption), c.restano);
      EXPECT_EQ(f.Label_ValRestano.Visible, *c.restano != 0);
    }
  });
}

TEST_F(VenRigaTest, BelowZeroAndMinimumColourTheLabels) {
  Apri([](TFormVenDet& f) {
    // The labels take the colours of the fields they show (the shipped items archive has its own).
    EXPECT_EQ(f.Label_ValQuantita.Font.Color, TrovaColoreCampoArticoli(22, clBlue, false));
    EXPECT_EQ(f.Label_ValCostoUltimo.Font.Color, TrovaColoreCampoArticoli(28, clNavy, false));
    // Six of five leave -1, which is below zero and below the minimum 3 at once, so both labels
    // have to change colour in the same refresh.
    Riga(f, "A1", "6");
    EXPECT_EQ(f.Label_ValRestano.Color, kColoreRestanoNegativo);
    EXPECT_FALSE(f.Label_ValRestano.Transparent);
    EXPECT_EQ(f.Label_ValScorta.Color, kColoreSottoScortaMinima);
    EXPECT_EQ(std::string(f.Label_ValScorta.Caption), "3 <=== ");
    EXPECT_EQ(std::string(f.Label_ValQuantita.Caption), "5");
    // One of five leaves 4, above the minimum. The second refresh has to undo the marks of the
    // first: the background goes transparent again and the arrow leaves the caption.
    Riga(f, "A1", "1");
    EXPECT_TRUE(f.Label_ValRestano.Transparent);
    EXPECT_EQ(std::string(f.Label_ValScorta.Caption), "3");
  });
}

TEST_F(VenRigaTest, CommittedQuantitiesCountFromTheAvailableField) {
  // With committed quantities on, the count starts from field 68. Blank counts as 0, so 0 - 2 = -2
  // and mark "2"; from the 10 in field 22 it would have been 8 and no mark.
  ParametriSys.GestImpegnatoOk = true;
  Apri([](TFormVenDet& f) {
    Riga(f, "D1", "2");  // field 68 blank: nothing available
    EXPECT_EQ(std::string(f.JvSg.Cells(cvMarca, 1)), "2");
    EXPECT_EQ(std::string(f.Label_ValRestano.Caption), "-2 <=== ");
  });
}

TEST_F(VenRigaTest, TheStockLabelTellsWhatItShowsAndOpensTheQuantitySummary) {
  std::vector<std::string> riepiloghi;
  ServiziInfoDettaglio.MostraQtaDisponibile = [&](const ELEM* e) { riepiloghi.push_back(CampoArticolo(e, 1)); };
  ServiziInfoDettaglio.FormattaQtaDisponibile = [](const ELEM*) { return std::string(" (0/0/0)"); };
  for (bool impegnato : {false, true}) {
    ParametriSys.GestImpegnatoOk = impegnato;
    // The list is shared by both passes, so it is emptied before each opening.
    riepiloghi.clear();
    Apri([&](TFormVenDet& f) {
      Riga(f, "A1", "1");
      const std::string atteso =
          impegnato ? "Quantità in magazzino e quantità disponibile" : "Quantità in magazzino";
      EXPECT_EQ(std::string(f.Label_Quantita.Hint), atteso);
      EXPECT_EQ(std::string(f.Label_ValQuantita.Hint), atteso);
      // The value and its title are both clickable, and each click adds one entry for A1.
      f.Label_ValQuantita.Click();
      f.Label_Quantita.Click();
      Riga(f, "X9", "1");  // no item: nothing to sum up
      f.Label_Quantita.Click();
    });
    // With committed quantities on, the two clicks on A1 give two entries and the click on X9
    // none. With them off, the same three clicks open nothing.
    const std::vector<std::string> attesi = impegnato ? std::vector<std::string>{"A1", "A1"} : std::vector<std::string>{};
    EXPECT_EQ(riepiloghi, attesi) << impegnato;
  }
}

TEST_F(VenRigaTest, ExemptAndDiscountTotalsShowOnlyWhenThereAreSome) {
  Apri([](TFormVenDet& f) {
    Riga(f, "A1", "1");
    f.JvSg.Cells(cvPrezzo, 1) = "10";
    f.JvSg.Cells(cvIva, 1) = "22";
    // The totals are recalculated before the four flags are read, because the labels follow
    // CalcolaTotaliVendita and not the writing of a cell.
    auto mostrate = [&f] {
      CalcolaTotaliVendita(f);
      return std::vector<bool>{f.Label_Esente.Visible, f.Label_ValEsente.Visible, f.Label_ScontoTot.Visible,
                               f.Label_ValSconto.Visible};
    };
    EXPECT_EQ(mostrate(), std::vector<bool>(4, false));
    // One line covers both pairs of labels: 10 % off a price of 10 gives a discount to show, and
    // VAT 0 moves the line to the exempt total.
    f.JvSg.Cells(cvSconto, 1) = "10";
    f.JvSg.Cells(cvIva, 1) = "0";
    EXPECT_EQ(mostrate(), std::vector<bool>(4, true));
  });
}

TEST_F(VenRigaTest, MissingStockIsToldOncePerItemWhenAsked) {
  // With production on, a composite that runs short is not marked as missing. Switching it off
  // makes K1 count like a plain item.
  ParametriSys.ProduzioneDisattivaOk = true;
  Apri([](TFormVenDet& f) {
    ParametriDettaglio.SegnalaGiacenza = true;  // the window has read its parameters by now
    // A1 falls short twice, 5 - 6 = -1 and 5 - 7 = -2, and still gives one message: a new quantity
    // of the same item does not tell it again.
    Riga(f, "A1", "6");
    Riga(f, "A1", "7");
    Riga(f, "K1", "1");
  });
  int a1 = 0, k1 = 0;
  for (const std::string& d : Domande()) {
    a1 += d.find("Quantità NON in magazzino (A1)") != std::string::npos;
    k1 += d.find("Quantità NON in magazzino (K1)") != std::string::npos;
  }
  EXPECT_EQ(a1, 1);
  EXPECT_EQ(k1, 1);
}

// A line whose code the archive does not know is told at each look at it, by the counter sale's
// own switch (the documents' switch does not count), and only with a description to name it.
TEST_F(VenRigaTest, AMissingItemIsToldByTheCounterSalesSwitch) {
  struct Caso {
    bool segnala;
    const char* codice;
    const char* descrizione;
    bool detto;
  };
  const Caso casi[] = {
      {true, "X9", "Riga", true}, {false, "X9", "Riga", false}, {true, "X9", "", false},
      {true, "A1", "Riga", false},  // in the archive
      {true, "", "Riga", false},    // a description alone
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + "/" + c.descrizione + (c.segnala ? " on" : " off"));
    // Starting afresh keeps the messages of one case out of the count of the next. It has to come
    // before Apri, which registers its script again for every case.
    ModalDriver::Reset();
    Apri([&](TFormVenDet& f) {
      ParametriDettaglio.SegnalaGiacenza = c.segnala;  // the window has read its parameters by now
      // The documents' switch is set to the opposite of the counter sale's, so a check that read
      // the wrong one would fail instead of passing by chance.
      ParametriDocumento.SegnalaGiacenza = !c.segnala;
      // The cells are written by hand because Riga would put "Riga" in the description, and one
      // case needs it blank.
      f.JvSg.Cells(cvCodice, 1) = c.codice;
      f.JvSg.Cells(cvDescrizione, 1) = c.descrizione;
      f.JvSg.Row = 1;
      f.JvSg.Col = cvQuantita;
      AggiornaRigaCorrente(f);
    });
    int avvisi = 0;
    for (const std::string& d : Domande()) avvisi += d.find(") non è in anagrafica") != std::string::npos;
    // Presence is tested and not a count, since the message comes back at each look at the line.
    EXPECT_EQ(avvisi > 0, c.detto);
  }
  ParametriDocumento.SegnalaGiacenza = false;
}

TEST_F(VenRigaTest, AnEmptyRowInTheCodeColumnShowsTheLineAbove) {
  Apri([](TFormVenDet& f) {
    Riga(f, "A1", "6");
    // Row 2 is empty and the cursor is in its code column, so the labels go on showing A1 with its
    // stock of 5. The mark "2" (5 - 6 = -1) stays on row 1, and row 2 gets none.
    f.JvSg.Row = 2;
    f.JvSg.Col = cvCodice;
    AggiornaRigaCorrente(f);
    EXPECT_EQ(std::string(f.Label_ValQuantita.Caption), "5");
    EXPECT_EQ(std::string(f.JvSg.Cells(cvMarca, 1)), "2");
    EXPECT_EQ(std::string(f.JvSg.Cells(cvMarca, 2)), "");
  });
}


TEST_F(VenRigaTest, ItemCommandsWorkOnTheCurrentLinesItem) {
  int scelti = 0;
  // The photo catalogue is replaced by a count of the items flagged ValidoSel, walking the
  // archive's list through Psucc. The lines carry A1, K1 and the unknown X9, so 2 is expected.
  MostraCatalogoFoto = [&](RecArchivio* a, bool) {
    for (ELEM* e = a->PE; e; e = e->Psucc) scelti += e->ValidoSel ? 1 : 0;
    return false;
  };
  bool elemento = false, analisi = false;
  Script<TFormInser>([&](TFormInser&) { elemento = true; });
  // The lines are checked while the analysis window is open, because the document list is filled
  // for it and is empty again once the command has returned.
  Script<TFormAnlDtt>([&](TFormAnlDtt&) {
    analisi = ListaRigheDoc.PrimaRigaDoc && ListaRigheDoc.PrimaRigaDoc->Riga.Codice == "A1";
  });
  Apri([](TFormVenDet& f) {
    Riga(f, "X9", "1");
    EXPECT_FALSE(f.VisualizzaArticolo1->Enabled) << "no item for an unknown code";
    // This click on the disabled command must open nothing: the count of element windows at the
    // end allows just the one opened on A1.
    f.VisualizzaArticolo1->Click();
    Riga(f, "A1", "1");
    // Rows 2 and 3 are filled directly, since Riga writes row 1. The current line stays A1 while
    // the catalogue has more than one line to gather.
    f.JvSg.Cells(cvCodice, 2) = "K1";
    f.JvSg.Cells(cvDescrizione, 2) = "Kit";
    f.JvSg.Cells(cvCodice, 3) = "X9";
    f.JvSg.Cells(cvDescrizione, 3) = "Sconosciuto";
    EXPECT_TRUE(f.VisualizzaArticolo1->Enabled);
    f.VisualizzaArticolo1->Click();  // the element window on A1, closed without saving
    f.CatalogoFoto1->Click();        // the photos of A1 and K1
    f.VisualizzaFoto1->Click();      // the photo window on A1
    f.AnalisiCosti1->Click();        // the analysis on the lines
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr) << "the lines stay in the grid only";
    EXPECT_EQ(std::string(f.JvSg.Cells(cvCodice, 1)), "A1");
  });
  EXPECT_TRUE(elemento);
  EXPECT_TRUE(analisi);
  EXPECT_EQ(scelti, 2);
  EXPECT_EQ(ModalDriver::ShownOf("TFormInser").size(), 1u) << "only for a line with its item";
  EXPECT_EQ(ModalDriver::ShownOf("TFormCatImg").size(), 1u) << "\"Visualizza Foto\" shows the line's item photo";
  LiberaFinestraElemento();  // the element window is resident: freed before the program ends
}


TEST_F(VenRigaTest, TheAppliedListsPriceAndTheLastCostWithCostRights) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "P1"}, {3, "Prezzato"}, {6, "1,50"}, {7, "1,40"}, {28, "0,90"}});
  struct Caso {
    int listino;
    bool costi;
    const char* titolo;
    const char* prezzo;
  };
  // List 1 takes its price from field 6 and list 2 from field 7, while list 7 shows the last cost
  // from field 28. With list 6 and no cost rights both the title and the price stay blank.
  const Caso casi[] = {{1, true, "Prezzo di Vendita", "1,50"}, {2, true, "Prezzo di Vend.2", "1,40"},
                       {6, false, "", ""}, {7, true, "Costo Ultimo", "0,90"}};
  Apri([&](TFormVenDet& f) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.listino);
      // The list and the cost rights are changed with the window already open and take effect at
      // the refresh inside Riga, so they have to be set before it.
      ListinoCorrente = c.listino;
      f.CostiVisibili = c.costi;
      Riga(f, "P1", "1");
      EXPECT_EQ(std::string(f.Label_PrezzoVendita.Caption), c.titolo);
      EXPECT_EQ(TogliSpazi(f.Label_ValPrezzoVendita.Caption), c.prezzo);
      EXPECT_EQ(f.Label_ValCostoUltimo.Visible, c.costi) << "costs only with the right to see them";
      if (c.costi) EXPECT_EQ(TogliSpazi(f.Label_ValCostoUltimo.Caption), "0,90");
    }
  });
}


TEST_F(VenRigaTest, TheSalesNotesAreShownOncePerItem) {
  ArchArticoli->DAT.NcNote = 45;        // the items' "Info" field holds their notes
  ArchArticoli->DAT.TpVisMessNote = 2;  // shown as a message
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N1"}, {3, "Con nota"}, {45, "#V fragile"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N2"}, {3, "Altra"}, {45, "#T da ordinare"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N3"}, {3, "Acquisti"}, {45, "#A solo acquisti"}});
  Apri([](TFormVenDet& f) {
    // The first N1 tells its note and the second stays silent. N3 has a note for purchases and
    // tells nothing, N2 tells its own, and the last N1 tells again because N2's note came in
    // between. That makes 2, 1 and 0.
    for (const char* codice : {"N1", "N1", "N3", "N2", "N1"}) Riga(f, codice, "1");
  });
  int fragile = 0, ordinare = 0, acquisti = 0;
  for (const std::string& d : Domande()) {
    fragile += d.find("fragile") != std::string::npos;
    ordinare += d.find("da ordinare") != std::string::npos;
    acquisti += d.find("solo acquisti") != std::string::npos;
  }
  EXPECT_EQ(fragile, 2) << "again only after another item's notes";
  EXPECT_EQ(ordinare, 1) << "\"#T\" is for every kind";
  EXPECT_EQ(acquisti, 0) << "notes for the purchases only";
}

// "Cancella riga" empties the row and forgets whose notes were shown: the same item tells them again.
TEST_F(VenRigaTest, DeletingTheRowEmptiesItAndForgetsTheShownNotes) {
  ArchArticoli->DAT.NcNote = 45;
  ArchArticoli->DAT.TpVisMessNote = 2;
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N1"}, {3, "Con nota"}, {45, "#V fragile"}});
  Apri([](TFormVenDet& f) {
    Riga(f, "N1", "1");
    // Price, amount and bill are filled so that the check for an empty row below has more to prove
    // than the three cells Riga writes.
    f.JvSg.Cells(cvPrezzo, 1) = "2,00";
    f.JvSg.Cells(cvImporto, 1) = "2,00";
    f.JvSg.Cells(cvMarca, 1) = "1";
    f.JvSg.Cells(cvDistinta, 1) = "12A";
    Riga(f, "N1", "1");  // the same item: no second showing
    ASSERT_NE(f.CancellaRiga1, nullptr);
    f.CancellaRiga1->Click();
    // The check starts at column 1; column 0 is left out of it.
    for (int c = 1; c < NUM_COLONNE_VENDITA; ++c) EXPECT_EQ(std::string(f.JvSg.Cells(c, 1)), "") << "column " << c;
    EXPECT_EQ(ContaRigheVendita(f), 0);
    Riga(f, "N1", "1");
  });
  int fragile = 0;
  for (const std::string& d : Domande()) fragile += d.find("fragile") != std::string::npos;
  EXPECT_EQ(fragile, 2) << "shown once, and again after the row was deleted";
}

TEST_F(VenRigaTest, WithALargeArchiveAClickOnTheSameRowRefreshesNothing) {
  Apri([](TFormVenDet& f) {
    Riga(f, "A1", "1");
    // The real count is kept and put back at the end, because the large archive is faked by
    // changing the counter alone, with no items added.
    const int32_t n = ArchArticoli->NUM_EL_ARCH;
    for (int32_t elementi : {n, 1500}) {
      SCOPED_TRACE(elementi);
      ArchArticoli->NUM_EL_ARCH = elementi;
      f.JvSg.Cells(cvQuantita, 1) = "6";
      // With the small archive the click refreshes the row: 5 - 6 = -1 gives mark "2". At 1500
      // items a click on the row already shown does nothing, so the blank mark from the earlier
      // refresh stays although the quantity now reads 6.
      f.JvSgClick(&f.JvSg);
      EXPECT_EQ(std::string(f.JvSg.Cells(cvMarca, 1)), elementi > 1499 ? "" : "2");
      f.JvSg.Cells(cvQuantita, 1) = "1";
      // The row goes back to quantity 1 and a blank mark before the next pass, or a "2" left over
      // would hide whether the click refreshed anything. Riga calls the refresh directly, so the
      // size of the archive does not stop it.
      Riga(f, "A1", "1");
    }
    ArchArticoli->NUM_EL_ARCH = n;
  });
}


TEST_F(VenRigaTest, ALinesBillOfMaterialsNeedsAValidReference) {
  int aperte = 0;
  Script<TFormProduz>([&](TFormProduz&) { ++aperte; }, -1);
  Apri([](TFormVenDet& f) {
    Riga(f, "A1", "1");
    f.JvSg.Cells(cvDistinta, 1) = "12X";  // no number with its check letter
    f.DistintaBase1->Click();
    f.JvSg.Cells(cvDistinta, 1) = "";
    f.DistintaBase1->Click();  // the bill window, closed without confirming: nothing changes
    EXPECT_EQ(std::string(f.JvSg.Cells(cvDistinta, 1)), "");
    Riga(f, "X9", "1");
    EXPECT_FALSE(f.DistintaBase1->Enabled) << "no item, no bill";
  });
  int errati = 0;
  for (const std::string& d : Domande()) errati += d.find("Valore numerico errato (12X)") != std::string::npos;
  EXPECT_EQ(errati, 1);
  // The click on "12X" ends at the message, so the blank reference is the one that may open the
  // bill window.
  EXPECT_LE(aperte, 1);
}


TEST_F(VenRigaTest, DiscountedPriceVatViewSuppliersAndTheSum) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "F1"}, {3, "Fornito"}, {23, "Rossi Srl"}});
  struct Caso {
    bool compresa;
    const char* titolo;
    const char* prezzo;   // the line's price the other way round as to VAT
    const char* importo;
  };
  // Without VAT in the prices, 10,00 x 1,22 = 12,20 and 20,00 x 1,22 = 24,40. With VAT in them,
  // 10,00 / 1,22 = 8,1967 gives 8,20 and 20,00 / 1,22 = 16,3934 gives 16,39. The amount is
  // converted from the line's own amount, as twice the rounded price would be 16,40.
  const Caso casi[] = {{false, "Prezzo IVA compresa", "12,20", "24,40"}, {true, "Prezzo IVA esclusa", "8,20", "16,39"}};
  Apri([&](TFormVenDet& f) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.titolo);
      ParametriSys.PrezziIvaCompresaOk = c.compresa;
      f.JvSg.Cells(cvPrezzo, 1) = "10,00";
      f.JvSg.Cells(cvSconto, 1) = "";
      f.JvSg.Cells(cvImporto, 1) = "20,00";
      f.JvSg.Cells(cvIva, 1) = "22";
      Riga(f, "F1", "2");
      EXPECT_FALSE(f.Label_ValPrezzoScontato.Visible) << "no discount";
      EXPECT_EQ(std::string(f.Label_PrezzoIva.Caption), c.titolo);
      EXPECT_EQ(TogliSpazi(f.Label_ValPrezzoIva.Caption), c.prezzo);
      EXPECT_EQ(TogliSpazi(f.Label_ValImportoIva.Caption), c.importo);
      EXPECT_EQ(std::string(f.Label_ValFornitori.Caption), "Rossi Srl");
    }
    // 10,00 less 10 % is 9,00, and the discounted price appears now that the line has a discount.
    f.JvSg.Cells(cvSconto, 1) = "10";
    Riga(f, "F1", "2");
    EXPECT_TRUE(f.Label_ValPrezzoScontato.Visible);
    EXPECT_EQ(TogliSpazi(f.Label_ValPrezzoScontato.Caption), "9,00");
    f.CostiVisibili = false;
    Riga(f, "F1", "2");
    EXPECT_FALSE(f.Label_ValPrezzoIva.Visible) << "with cost rights only";
    // The totals are written by hand to fix the sum shown: 10 + 2,2 + 1 = 13,20. The exempt amount
    // is part of the result but has no term of its own in the caption.
    TotaliVendita = RecTotaliVendita{};
    TotaliVendita.TotImponibile = 10;
    TotaliVendita.TotImposta = 2.2;
    TotaliVendita.TotEsente = 1;
    Riga(f, "F1", "2");
    EXPECT_EQ(std::string(f.Label_ValTotaleInfo.Caption), "10,00 + 2,20 = 13,20");
  });
}

// The rest of "Info": the earlier costs with their dates, average cost and price, markups and
// discounts, the "Info" and pieces-per-pack fields by name.
TEST_F(VenRigaTest, InfoShowsCostsMarkupsDiscountsAndTheItemsFields) {
  // Fields 28, 29 and 30 are the last three costs, with their dates in 24, 25 and 26. The third
  // date is blank on purpose, to show a cost standing alone. Fields 31 and 52 share the average
  // cost label, 11 is the suggested discount, 15 the item's markup, 36 the average price, and 45
  // and 42 the info and the pieces.
  qortest::AggiungiElementoProva(
      ArchArticoli, {{1, "C1"}, {3, "Costoso"}, {6, "10,00"}, {11, "5"}, {15, "25"}, {24, "01/03/2025"}, {25, "01/02/2025"},
                     {26, ""}, {28, "8,00"}, {29, "7,50"}, {30, "7,00"}, {31, "7,25"}, {36, "9,90"}, {42, "12"},
                     {45, "fragile"}, {52, "7,40"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "N1"}, {3, "Nudo"}});
  struct Caso {
    const char* codice;
    bool costi;
    const char* sconto;
    const char* ricarico;  // of the discounted price (10,00 or 9,00) on the last cost 8,00
  };
  // The markup follows the discounted price: (10,00 - 8,00) / 8,00 = 25,0 %, and with 10 % off
  // (9,00 - 8,00) / 8,00 = 12,5 %. N1 has no last cost to divide by, so its markup stays blank
  // even with cost rights.
  const Caso casi[] = {{"C1", true, "", "25,0"}, {"C1", true, "10", "12,5"}, {"C1", false, "", ""}, {"N1", true, "", ""}};
  Apri([&](TFormVenDet& f) {
    ParametriSys.PrezziIvaCompresaOk = ParametriSys.CostiIvaCompresaOk = false;
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.codice) + " " + c.sconto + (c.costi ? " costs" : ""));
      f.CostiVisibili = c.costi;
      f.JvSg.Cells(cvPrezzo, 1) = "10,00";
      f.JvSg.Cells(cvSconto, 1) = c.sconto;
      f.JvSg.Cells(cvIva, 1) = "22";
      Riga(f, c.codice, "1");
      const bool conCosti = c.costi && std::string(c.codice) == "C1";
      for (const TLabel* l : {&f.Label_ValCostoPenultimo, &f.Label_ValCostoTerzultimo, &f.Label_ValCostoMedio,
                              &f.Label_ValRicaricoArticolo, &f.Label_ValRicaricoEffettivo})
        EXPECT_EQ(l->Visible, c.costi) << "costs with cost rights only";
      EXPECT_EQ(TogliSpazi(f.Label_ValRicaricoEffettivo.Caption), c.ricarico);
      if (conCosti) {
        EXPECT_EQ(std::string(f.Label_ValCostoUltimo.Caption), "8,00  01/03/2025");
        EXPECT_EQ(std::string(f.Label_ValCostoPenultimo.Caption), "7,50  01/02/2025");
        EXPECT_EQ(TogliSpazi(f.Label_ValCostoTerzultimo.Caption), "7,00") << "no date, no blanks";
        EXPECT_EQ(std::string(f.Label_ValCostoMedio.Caption), "7,25      7,40");
        EXPECT_EQ(TogliSpazi(f.Label_ValRicaricoArticolo.Caption), "25");
      } else {
        // This branch covers two cases: C1 without cost rights, where the hidden labels must be
        // empty too, and N1 with them, where the labels show but there is nothing to put in them.
        EXPECT_EQ(std::string(f.Label_ValCostoPenultimo.Caption), "") << "no costs leak into hidden labels";
        EXPECT_EQ(TogliSpazi(f.Label_ValCostoMedio.Caption), "");
      }
      const bool c1 = std::string(c.codice) == "C1";
      EXPECT_EQ(TogliSpazi(f.Label_ValScontoConsigliato.Caption), c1 ? "5" : "");
      EXPECT_EQ(TogliSpazi(f.Label_ValScontoEffettivo.Caption), c.sconto);
      EXPECT_EQ(TogliSpazi(f.Label_ValPrezzoMedio.Caption), c1 ? "9,90" : "");
      EXPECT_EQ(TogliSpazi(f.Label_Prezzo1.Caption), c1 ? "10,00" : "") << "the prices follow the refresh, not only a click";
      // The field's own name, a blank and the value; blank when the item leaves it blank.
      EXPECT_EQ(f.Label_InfoArticolo.Caption.empty(), !c1);
      EXPECT_EQ(f.Label_Pezzi.Caption.empty(), !c1);
      if (c1) {
        // The search is for the blank and the value, because the name in front of them comes from
        // the archive's own field definition.
        EXPECT_NE(std::string(f.Label_InfoArticolo.Caption).find(" fragile"), std::string::npos) << f.Label_InfoArticolo.Caption;
        EXPECT_NE(std::string(f.Label_Pezzi.Caption).find(" 12"), std::string::npos) << f.Label_Pezzi.Caption;
      }
      EXPECT_FALSE(f.Label_ValCostoIva.Visible) << "costs and prices both without VAT";
    }
    Riga(f, "", "1");
    EXPECT_EQ(std::string(f.Label_ValScontoConsigliato.Caption), "") << "no item, nothing shown";
    EXPECT_EQ(std::string(f.Label_InfoArticolo.Caption), "");
  });
}

// Prices with VAT and costs without: the last cost with the line's VAT, and the caption.
TEST_F(VenRigaTest, PricesWithVatShowTheLastCostWithVat) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "C1"}, {3, "Costoso"}, {28, "10,00"}});
  struct Caso {
    bool prezziIva, costiIva;
    bool mostra;
  };
  // The extra label is needed when the prices carry VAT and the costs do not. When both are on the
  // same footing, with or without VAT, it stays hidden.
  const Caso casi[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  Apri([&](TFormVenDet& f) {
    f.CostiVisibili = true;
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::to_string(c.prezziIva) + std::to_string(c.costiIva));
      ParametriSys.PrezziIvaCompresaOk = c.prezziIva;
      ParametriSys.CostiIvaCompresaOk = c.costiIva;
      f.JvSg.Cells(cvIva, 1) = "22";
      Riga(f, "C1", "1");
      EXPECT_EQ(f.Label_ValCostoIva.Visible, c.mostra);
      EXPECT_EQ(f.Label_CostiIva.Visible, c.mostra);
      if (c.mostra) {
        // 10,00 x 1,22 = 12,20, with the rate taken from the line's VAT cell.
        EXPECT_EQ(TogliSpazi(f.Label_ValCostoIva.Caption), "12,20");
        EXPECT_EQ(std::string(f.Label_CostiIva.Caption), "Costi IVA esclusa");
      }
    }
    ParametriSys.PrezziIvaCompresaOk = ParametriSys.CostiIvaCompresaOk = false;
  });
}

// A price not above the last cost is told once per item and price, when that check is on.
TEST_F(VenRigaTest, APriceNotAboveTheCostIsToldOnce) {
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "C1"}, {3, "Costoso"}, {28, "10,00"}});
  ParametriSys.SegnalaPrezzoCostoOk = true;
  Apri([](TFormVenDet& f) {
    f.CostiVisibili = true;
    f.JvSg.Cells(cvIva, 1) = "22";
    f.JvSg.Cells(cvPrezzo, 1) = "9,00";
    Riga(f, "C1", "1");
    // Same item and same price with another quantity: the message must not come again. The markup
    // is (9,00 - 10,00) / 10,00 = -10,0 %.
    Riga(f, "C1", "2");
    EXPECT_EQ(TogliSpazi(f.Label_ValRicaricoEffettivo.Caption), "-10,0");
    // 11,00 is above the cost of 10,00, so the changed price gives no new message and the count
    // stays at 1.
    f.JvSg.Cells(cvPrezzo, 1) = "11,00";
    Riga(f, "C1", "1");
  });
  int avvisi = 0;
  for (const std::string& d : Domande()) avvisi += d.find("ha il Prezzo di vendita minore del Costo di acquisto") != std::string::npos;
  EXPECT_EQ(avvisi, 1);
}

// With two warehouses "Info" and "Totali" show each one's quantity: the fields that follow "Quantità Attuale".
TEST_F(VenRigaTest, TheWarehousesQuantitiesFollowTheCurrentQuantity) {
  // TrovaCampoDef turns a predefined number into the field's place in this archive. The
  // warehouses' quantities sit in the two places after "Quantità Attuale", whatever their
  // predefined numbers are.
  const int primo = TrovaCampoDef(ArchArticoli, 22);
  ASSERT_GT(primo, 0);
  // The shipped archive's fields in those places, by their predefined numbers.
  int dopo1 = 0, dopo2 = 0;
  // The test items are filled by predefined number, so the search runs backwards: it tries the
  // numbers 1 to 89 until it finds those that lead to the two places wanted.
  for (int d = 1; d <= 89; ++d) {
    if (TrovaCampoDef(ArchArticoli, d) == primo + 1) dopo1 = d;
    if (TrovaCampoDef(ArchArticoli, d) == primo + 2) dopo2 = d;
  }
  ASSERT_GT(dopo1, 0);
  ASSERT_GT(dopo2, 0);
  // The value " 4 " has blanks around it and the second is empty, so "(4/0)" shows that blanks are
  // trimmed and an empty quantity reads as 0.
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "M1"}, {3, "Magazzini"}, {22, "7"}, {dopo1, " 4 "}, {dopo2, ""}});
  Apri([](TFormVenDet& f) {
    Riga(f, "M1", "1");
    EXPECT_EQ(std::string(f.Label_Magazzini.Caption), "") << "one warehouse";
    EXPECT_EQ(std::string(f.Label_Magazzini2.Caption), "") << "one warehouse";
  });
  // The number of warehouses is changed between two openings, so the second window starts with it.
  ArchArticoli->DAT.NumMagazzini = 2;
  Apri([](TFormVenDet& f) {
    Riga(f, "M1", "1");
    EXPECT_EQ(std::string(f.Label_Magazzini.Caption), "(4/0)");
    EXPECT_EQ(std::string(f.Label_Magazzini2.Caption), "(4/0)") << "the label of \"Totali\"";
    Riga(f, "", "");
    EXPECT_EQ(std::string(f.Label_Magazzini2.Caption), "") << "an empty code clears both";
  });
  // The setting goes back to 0 so that it does not carry over into later tests.
  ArchArticoli->DAT.NumMagazzini = 0;
}

// "Foto" shows the frame for a line with an item; the frame's own box and "Foto" follow each other.
TEST_F(VenRigaTest, ThePhotoFrameFollowsFotoAndTheLinesItem) {
  Apri([](TFormVenDet& f) { EXPECT_FALSE(f.CheckBox_Foto.Visible) << "an archive without photos"; });
  ArchArticoli->DAT.GestFotoOk = true;
  Apri([](TFormVenDet& f) {
    ASSERT_TRUE(f.CheckBox_Foto.Visible);
    Riga(f, "A1", "1");
    EXPECT_FALSE(f.Panel_Foto.Visible) << "not ticked";
    f.CheckBox_Foto.Click();
    EXPECT_TRUE(f.Panel_Foto.Visible);
    EXPECT_TRUE(f.FrameVsFt.CheckBox_VisFoto.Checked);
    // The unknown code hides the frame but leaves "Foto" ticked, which is why going back to A1
    // shows it again without another click.
    Riga(f, "X9", "1");
    EXPECT_FALSE(f.Panel_Foto.Visible) << "no item, no photo";
    Riga(f, "A1", "1");
    EXPECT_TRUE(f.Panel_Foto.Visible);
    // The link is tried the other way round: unticking the frame's box has to untick "Foto" and
    // hide the panel, just as ticking "Foto" ticked the box.
    f.FrameVsFt.CheckBox_VisFoto.Click();
    EXPECT_FALSE(f.CheckBox_Foto.Checked) << "the frame's box drives \"Foto\"";
    EXPECT_FALSE(f.Panel_Foto.Visible);
  });
  ArchArticoli->DAT.GestFotoOk = false;
}

}  // namespace
}  // namespace qoVenRiga_test
