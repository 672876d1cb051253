// The counter sale's keypad: keys replace the cell first and then append (the description always
// appends), the two erase keys, "Invio" confirming the cell as Enter does, and the page shown only
// with the quick search.
#include <memory>
#include <string>

#include "countersale/BancoProva.h"

#include "archive/qoglArch.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "masterdata/qoinseri.h"
#include "support/ArchivioProva.h"

namespace qoVenTas_test {
namespace {

// Each test gets a new form over a grid filled from the rows, with one known item in the archive.
// The tests click the form's own buttons and read the result back from the grid, so handlers and
// cell state are exercised together.
class VenTasTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    // Pairs of field number and text: 1 is the code typed in the Invio test, 3 the description it
    // expects back.
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "770"}, {3, "Chiodi"}, {6, "2"}, {5, "22"}});
    f = std::make_unique<TFormVenDet>();
    GrigliaDaRighe(*f);
    f->ColonnaFine = ParametriDettaglio.ColonnaFinale;
  }
  void TearDown() override {
    // The form goes first, while the archives and globals set up by the base fixture still stand.
    f.reset();
    LiberaFinestraElemento();
    BancoTest::TearDown();
  }
  std::string C(int c, int r) const { return f->JvSg.Cells(c, r); }
  std::unique_ptr<TFormVenDet> f;
};

TEST_F(VenTasTest, TheFirstKeyReplacesTheCellTheNextOnesAppend) {
  struct Caso {
    int colonna;
    std::string prima, attesa;
  };
  // On the quantity, "3" becomes "1", then "12", "12," and "12,5"; the description keeps "Viti" in
  // front.
  for (const Caso& c : {Caso{cvQuantita, "3", "12,5"}, Caso{cvPrezzo, "", "12,5"}, Caso{cvDescrizione, "Viti", "Viti12,5"}}) {
    SCOPED_TRACE(c.colonna);
    f->JvSg.Cells(c.colonna, 2) = c.prima;
    f->JvSg.SelectCell(c.colonna, 2);
    for (TButton* t : {&f->Tasto1, &f->Tasto2, &f->TastoVirgola, &f->Tasto5}) t->Click();
    EXPECT_EQ(C(c.colonna, 2), c.attesa);
  }
  // Choosing the cell again starts over.
  f->JvSg.SelectCell(cvQuantita, 2);
  // One click writes three zeros, replacing the "12,5" left by the loop; the operators after it
  // are appended as text, not calculated.
  f->Tasto000.Click();
  EXPECT_EQ(C(cvQuantita, 2), "000");
  for (TButton* t : {&f->TastoPiu, &f->TastoMeno, &f->TastoPer, &f->TastoDiviso}) t->Click();
  EXPECT_EQ(C(cvQuantita, 2), "000+-*/");
}

TEST_F(VenTasTest, TheEraseKeys) {
  // The final ò takes two bytes in UTF-8, so dropping a single byte would leave a broken
  // character.
  f->JvSg.Cells(cvDescrizione, 1) = "Però";
  f->JvSg.SelectCell(cvDescrizione, 1);
  f->TastoIndietro.Click();
  EXPECT_EQ(C(cvDescrizione, 1), "Per") << "the last character, not the last byte";
  f->TastoCancella.Click();
  EXPECT_EQ(C(cvDescrizione, 1), "");
  // Erasing in an already empty cell must leave it empty.
  f->TastoIndietro.Click();
  EXPECT_EQ(C(cvDescrizione, 1), "");
  EXPECT_EQ(std::string(f->TastoIndietro.Hint), "Cancella l’ultimo carattere");
  EXPECT_EQ(std::string(f->TastoCancella.Hint), "Cancella il dato nella cella attiva");
}

TEST_F(VenTasTest, InvioConfirmsTheCellAsEnterDoes) {
  ParametriDettaglio.DigitaDescrizione = false;
  f->JvSg.SelectCell(cvCodice, 1);
  for (TButton* t : {&f->Tasto7, &f->Tasto7, &f->Tasto0}) t->Click();
  EXPECT_EQ(C(cvCodice, 1), "770");
  f->TastoInvio.Click();
  EXPECT_EQ(C(cvDescrizione, 1), "Chiodi") << "the typed code found its item";
  EXPECT_EQ(f->JvSg.Col, cvQuantita) << "and the cursor moved on to the quantity";
  // The cell the cursor moved to starts over too.
  f->Tasto3.Click();
  EXPECT_EQ(C(cvQuantita, 1), "3");
}

TEST_F(VenTasTest, ThePageIsShownOnlyWithTheQuickSearch) {
  // Going from false to true on the same form also checks that ImpostaModo brings a hidden page
  // back.
  for (bool rapida : {false, true}) {
    ArchArticoli->DAT.GestRicercaRapidaOk = rapida;
    f->ImpostaModo();
    EXPECT_EQ(f->TabSheet_Tastierino.TabVisible, rapida);
  }
}

}  // namespace
}  // namespace qoVenTas_test
