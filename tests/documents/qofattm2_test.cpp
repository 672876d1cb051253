// The second header page: whether it is in use, the grid's rows, the window's height and caption,
// the default titles, the destination note and the step codes.
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2.h"
#include "documents/qofattm2Form.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class Testata2Test : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    DocAttivo.TipoDocAttivo = 1;
    AzzeraParametriDocumento();
    // Single-length answers unless a test says otherwise (the kind's default is double length).
    ParametriDocumento.DoppiaLunghezza = false;
    AzzeraTestata();
  }
  void TearDown() override {
    LiberaFinestraTestata2();
    LiberaFinestraTestata();
    ArchiviTest::TearDown();
  }
  TFormMfat2& F() { return FinestraTestata2(); }
};

TEST_F(Testata2Test, InUseOnlyWithATitleBeyondTheThird) {
  for (int q = 0; q < 3; ++q) TestataDoc.Domande[q] = "Dato";
  EXPECT_FALSE(Testata2InUso());
  TestataDoc.Domande[32] = "Ultimo";  // question 33
  EXPECT_TRUE(Testata2InUso());
  // With double length question 33 holds the continuation of answer 1: not a question.
  ParametriDocumento.DoppiaLunghezza = true;
  EXPECT_FALSE(Testata2InUso());
  TestataDoc.Domande[29] = "Trenta";
  EXPECT_TRUE(Testata2InUso());
}

TEST_F(Testata2Test, GridRowsAndDoubleLength) {
  for (int q = 4; q <= 33; ++q) {
    TestataDoc.Domande[q - 1] = "D" + std::to_string(q);
    TestataDoc.Risposte[q - 1] = "R" + std::to_string(q);
  }
  CaricaTestata2();
  EXPECT_EQ(F().StringGrid1.RowCount, 30);
  EXPECT_EQ(F().StringGrid1.DefaultRowHeight, 21);
  EXPECT_EQ(F().StringGrid1.Cells(0, 0), "D4");
  EXPECT_EQ(F().StringGrid1.Cells(1, 29), "R33");
  // Double length: questions 4 to 30 in rows 0 to 26, rows 27 to 29 empty.
  ParametriDocumento.DoppiaLunghezza = true;
  CaricaTestata2();
  EXPECT_EQ(F().StringGrid1.Cells(0, 26), "D30");
  for (int r = 27; r <= 29; ++r) {
    EXPECT_EQ(F().StringGrid1.Cells(0, r), "") << r;
    EXPECT_EQ(F().StringGrid1.Cells(1, r), "") << r;
  }
  // Read back: the continuations 31 to 33 are not touched.
  TestataDoc.Risposte[30] = "continua";
  F().StringGrid1.Cells(1, 0) = "  nuova  ";
  LeggiTestata2();
  EXPECT_EQ(TestataDoc.Risposte[3], "nuova");
  EXPECT_EQ(TestataDoc.Risposte[30], "continua");
}

TEST_F(Testata2Test, HeightByTheLastTitledRowAndCaption) {
  struct Caso {
    int ultimaDomanda;  // 0: none beyond the third
    int altezza;
  };
  // Row r = question r + 4: rows 4 or less give 207, up to 15 r x 21 + 117, 16 or more 480.
  const Caso casi[] = {{0, 207}, {8, 207}, {9, 5 * 21 + 117}, {19, 15 * 21 + 117}, {20, 480}, {33, 480}};
  for (const Caso& c : casi) {
    AzzeraTestata();
    if (c.ultimaDomanda) TestataDoc.Domande[c.ultimaDomanda - 1] = "Ultima";
    CaricaTestata2();
    EXPECT_EQ(F().Height, c.altezza) << c.ultimaDomanda;
  }
  StatoTestata.TestoTitoloDocumento = "Fattura 12 del 03/05/2016 di Rossi";
  CaricaTestata2();
  EXPECT_EQ(F().Caption, "Altri dati (Testata 2) Fattura 12 del 03/05/2016 di Rossi");
  // Column 0 takes 0.4 of the grid's width.
  EXPECT_EQ(F().StringGrid1.ColWidths(0), static_cast<int>(F().StringGrid1.ClientWidth() * 0.4));
}

TEST_F(Testata2Test, TitlesEditedAfterModificaDomandeAndDefaultsRestored) {
  ParametriDocumento.DatiTestataDoc[3].DidascaliaDato = "Vettore";
  ParametriDocumento.DatiTestataDoc[4].DidascaliaDato = "Porto";
  TestataDoc.Domande[3] = "Vettore";
  CaricaTestata2();
  EXPECT_EQ(F().StringGrid1.FixedCols, 1);
  F().BitBtn_ModificaClick(&F());
  EXPECT_EQ(F().StringGrid1.FixedCols, 0);
  EXPECT_FALSE(F().BitBtn_Modifica.Enabled);
  F().StringGrid1.Cells(0, 0) = "Corriere";
  LeggiTestata2();
  EXPECT_EQ(TestataDoc.Domande[3], "Corriere");
  EXPECT_EQ(ParametriDocumento.DatiTestataDoc[3].DidascaliaDato, "Vettore");
  F().BitBtn_DefaultClick(&F());
  EXPECT_EQ(F().StringGrid1.Cells(0, 0), "Vettore");
  EXPECT_EQ(F().StringGrid1.Cells(0, 1), "Porto");
}

TEST_F(Testata2Test, DestinationNoteLandsInQuestionSix) {
  ParametriSys.EsportazioneConadOk = true;
  StatoTestata.DestinazioneNota = "PV 0042";
  CaricaTestata2();
  EXPECT_EQ(F().StringGrid1.Cells(1, 2), "PV 0042");
  EXPECT_EQ(StatoTestata.DestinazioneNota, "");
  // A note chosen later is put in when the page is read.
  StatoTestata.DestinazioneNota = "PV 0043";
  LeggiTestata2();
  EXPECT_EQ(TestataDoc.Risposte[5], "PV 0043");
  // Without the option the note waits.
  ParametriSys.EsportazioneConadOk = false;
  StatoTestata.DestinazioneNota = "PV 0044";
  CaricaTestata2();
  EXPECT_EQ(StatoTestata.DestinazioneNota, "PV 0044");
}

TEST_F(Testata2Test, StepCodesAndEnablingByEditability) {
  struct Caso {
    const char* nome;
    void (TFormMfat2::*clic)(TObject*);
    int atteso;
  };
  const Caso casi[] = {{"Testata", &TFormMfat2::BitBtn_TestataClick, 1},
                       {"Dettaglio", &TFormMfat2::BitBtn_DettaglioClick, 3},
                       {"Salva", &TFormMfat2::BitBtn_SalvaClick, 12},
                       {"Annulla", &TFormMfat2::BitBtn_AnnullaClick, -8}};
  for (const Caso& c : casi) {
    ModalDriver::Script("TFormMfat2", [&](TForm& f) { (static_cast<TFormMfat2&>(f).*c.clic)(&f); });
    int32_t passo = 2;
    ApriTestata2(passo);
    EXPECT_EQ(passo, c.atteso) << c.nome;
  }
  int32_t passo = 2;
  ApriTestata2(passo);  // the close box
  EXPECT_EQ(passo, -8);

  StatoTestata.DocumentoModificabile = false;
  ApriTestata2(passo);
  EXPECT_FALSE(F().StringGrid1.Options & goEditing);
  EXPECT_FALSE(F().BitBtn_Tabella.Enabled);
  EXPECT_FALSE(F().BitBtn_Default.Enabled);
  StatoTestata.DocumentoModificabile = true;
  ApriTestata2(passo);
  EXPECT_TRUE(F().StringGrid1.Options & goEditing);
}

TEST_F(Testata2Test, EnterMarksTheDocumentChangedAndMovesDown) {
  CaricaTestata2();
  F().StringGrid1.Row = 28;
  uint16_t k = VK_RETURN;
  F().StringGrid1KeyDown(&F().StringGrid1, k, 0);
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  EXPECT_EQ(F().StringGrid1.Row, 29);
  k = VK_RETURN;
  F().StringGrid1KeyDown(&F().StringGrid1, k, 0);
  EXPECT_EQ(F().StringGrid1.Row, 29);  // not beyond the last
}

}  // namespace
