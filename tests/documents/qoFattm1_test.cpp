// The document header window: editability, captions by kind, sub-type, number and reference,
// field checks, automatic stamp duty, renamed cost captions, the duplicate check, the warning
// about empty questions, the step codes and the date outside the working year.
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qsLegStrForm.h"
#include "archive/qoParSys.h"
#include "common/qolibDate.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtDesc.h"
#include "documents/qofattm2.h"
#include "platform/ui/Forms.h"
#include "common/qoMessagg.h"
#include "support/TestEnv.h"

namespace {

// Copies the texts of the TFormDomand windows that ModalDriver has recorded. The record builds up
// across a test, so a check on one step alone must be preceded by ModalDriver::Reset.
std::vector<std::string> Messaggi() {
  std::vector<std::string> v;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
  return v;
}

// Searches for a fragment inside the recorded messages, so a test can name only the part it cares
// about and leave out variable text around it.
bool Mostrato(const std::string& testo) {
  for (const auto& m : Messaggi())
    if (m.find(testo) != std::string::npos) return true;
  return false;
}

// The tests work on shared globals (DocAttivo, TestataDoc, ParametriDocumento, StatoTestata) and
// one shared window. The usual path is: set the globals, let MostraTestataDocumento fill the
// fields, change fields or fire their events, then let LeggiTestataDaFinestra bring the values
// back into TestataDoc.
class TestataTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The working year must match the 2016 date given by Nuovo. Otherwise reading the window back
    // would correct the date, show the year warning and return false in tests that are about
    // something else.
    DocAttivo.AnnoLavoro = 2016;
    Nuovo(1);
  }
  void TearDown() override {
    // The windows are shared and outlive a single call, so they are released here, before the base
    // class tears down; a field changed in one test must not reach the next.
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    LiberaFinestraDescrizioneLunga();
    // The duplicate check shows the progress window, which lives for the run.
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // A new header of the kind dated 03/05/2016, number 12.
  void Nuovo(unsigned tipo) {
    DocAttivo.TipoDocAttivo = tipo;
    // The parameters are cleared together with the header, so a test that loops over cases has to
    // set its parameters after calling Nuovo, not before.
    AzzeraParametriDocumento();
    AzzeraTestata();
    TestataDoc.GiornoDoc = 3;
    TestataDoc.MeseDoc = 5;
    TestataDoc.AnnoDoc = 2016;
    TestataDoc.NumeroDoc = 12;
    TestataDoc.NomeDestinatario = "Rossi Srl";
    // A fresh status drops flags such as DocumentoInModifica and DocumentoVariato that an earlier
    // case may have left set.
    StatoTestata = RecStatoTestata{};
  }
  TFormMfat1& F() { return FinestraTestata(); }
};

// ---------------------------------------------------------------------------------------------

TEST_F(TestataTest, EditabilityByParameterKindAndStatus) {
  // One row of the editability table: posted goes into Aggiornamenti, trasferito into Incassato,
  // modifica into the tick of CheckBox6, and atteso is the resulting permission to edit.
  struct Caso {
    int parametro;
    unsigned tipo;
    bool inModifica;  // an existing document
    bool posted, trasferito, modifica;
    bool atteso;
  };
  const Caso casi[] = {
      // 1 "Bloccata se trasf./scaricati"
      {1, 1, true, true, false, false, false},   // posted invoice: read-only
      {1, 1, true, true, false, true, true},     // ... until "Modifica"
      {1, 1, true, false, false, false, true},
      {1, 2, true, false, true, false, false},   // transferred DdT: read-only
      {1, 6, true, false, true, false, false},
      {1, 4, true, false, true, false, true},    // transferred quote: editable
      {1, 2, true, false, true, true, true},
      // 2 "Sempre Bloccata"
      {2, 1, false, false, false, false, true},  // while inserting
      {2, 1, true, false, false, false, false},
      {2, 1, true, false, false, true, true},
      // 0 "Libera"
      {0, 1, true, true, false, false, true},
      {0, 2, true, true, true, false, true},
  };
  for (const Caso& c : casi) {
    Nuovo(c.tipo);
    ParametriDocumento.ModificaDocumenti = c.parametro;
    TestataDoc.Aggiornamenti = c.posted ? 1 : 0;
    TestataDoc.Incassato = c.trasferito ? 1 : 0;
    StatoTestata.DocumentoInModifica = c.inModifica;
    // The same window serves the whole table, so a "Modifica" tick from the row before must not
    // survive into this one.
    TogliModificaTestata();
    MostraTestataDocumento();
    // The tick comes after the window is filled and before the permission is worked out, as
    // AggiornaModificabilita has to see it. Example: parameter 1 with a posted invoice gives
    // false, and the same row with the tick gives true.
    if (c.modifica) F().CheckBox6.Checked = true;
    AggiornaModificabilita();
    const std::string caso = "param " + std::to_string(c.parametro) + " kind " + std::to_string(c.tipo) +
                             " posted " + std::to_string(c.posted) + " transf " + std::to_string(c.trasferito) +
                             " mod " + std::to_string(c.modifica);
    // The flag is checked before AggiornaAbilitazione carries it to the controls, so a failure
    // shows whether the rule or its application to the fields went wrong.
    EXPECT_EQ(StatoTestata.DocumentoModificabile, c.atteso) << caso;
    F().AggiornaAbilitazione();
    EXPECT_EQ(F().Edit1.ReadOnly, !c.atteso) << caso;
    EXPECT_EQ(F().DateTimePicker1.Enabled, c.atteso) << caso;
    // "Modifica" opens the status boxes.
    EXPECT_EQ(F().CheckBox2.Enabled, c.modifica) << caso;
  }
}

TEST_F(TestataTest, StatusCaptionsByKindAndRedLabelsOfTickedBoxes) {
  struct Caso {
    unsigned tipo;
    const char* c1;
    const char* c2;
    const char* c3;
  };
  const Caso casi[] = {
      {1, " Stampata ", "Scaricata", "Incassata"},     {2, "Stampato", "Scaricato", "Trasferito"},
      {3, "Stampato", "Trasferito", "Evaso"},          {7, "Stampato", "Trasferito", "Evaso"},
      {4, "Stampato", "Trasferito", "Confermato"},     {5, " Stampata ", "Contabilizzata", "Pagata"},
      {6, "Stampato", "Caricato", "Trasferito"},
  };
  for (const Caso& c : casi) {
    Nuovo(c.tipo);
    // Only the third status is set, so its label must turn red while the second one must not. This
    // proves that the colour follows the individual box.
    TestataDoc.Incassato = 1;
    MostraTestataDocumento();
    EXPECT_EQ(F().CheckBox1.Caption, c.c1) << c.tipo;
    EXPECT_EQ(F().CheckBox2.Caption, c.c2) << c.tipo;
    EXPECT_EQ(F().CheckBox3.Caption, c.c3) << c.tipo;
    EXPECT_EQ(F().Label_c3.Caption, c.c3) << c.tipo;
    EXPECT_EQ(F().Label_c3.Font.Color, clRed) << c.tipo;
    EXPECT_NE(F().Label_c2.Font.Color, clRed) << c.tipo;
  }
}

TEST_F(TestataTest, SubTypeItemsAndStoredValue) {
  // A purchase invoice of sub-type 11: two items, the immediate one selected.
  Nuovo(5);
  // Sub-types 10 and 11 are the two-item form, stored as 10 plus the selected index: 11 selects
  // item 1, and choosing item 0 reads back as 10.
  TestataDoc.SottoTipo = 11;
  MostraTestataDocumento();
  ASSERT_EQ(F().RadioGroup1.Items.Count(), 2);
  EXPECT_EQ(F().RadioGroup1.Items[1], "Fattura Immediata");
  EXPECT_EQ(F().RadioGroup1.ItemIndex, 1);
  F().RadioGroup1.ItemIndex = 0;  // "Fattura Differita"
  LeggiTestataDaFinestra(true, true);
  EXPECT_EQ(TestataDoc.SottoTipo, 10);

  // 3 or less: four items, the index stored as it is.
  for (uint8_t st : {0, 1, 2, 3}) {
    Nuovo(5);
    TestataDoc.SottoTipo = st;
    MostraTestataDocumento();
    ASSERT_EQ(F().RadioGroup1.Items.Count(), 4);
    EXPECT_EQ(F().RadioGroup1.ItemIndex, st);
    EXPECT_FALSE(F().Label_NomeDoc.Visible);
    // Choosing item 1 must store 1 and not 11: a header that started in the 0 to 3 range stays in
    // it, whatever the two-item form does.
    F().RadioGroup1.ItemIndex = 1;
    LeggiTestataDaFinestra(true, true);
    EXPECT_EQ(TestataDoc.SottoTipo, 1);
  }
  // A credit note names the items by gender.
  Nuovo(1);
  TestataDoc.NotaCredito = 1;
  MostraTestataDocumento();
  EXPECT_EQ(F().RadioGroup1.Items[0], "Differito");
  EXPECT_EQ(F().RadioGroup1.Items[1], "Immediato");
  EXPECT_EQ(F().Label_NomeDoc.Font.Color, clPurple);
  // Only invoices have the group.
  Nuovo(2);
  MostraTestataDocumento();
  EXPECT_FALSE(F().RadioGroup1.Visible);
}

TEST_F(TestataTest, NumberTextReadAsNumberOfItsFirstNineCharacters) {
  // Text that is not wholly a number gives 1, not its leading digits: "12A" becomes 1 rather than
  // 12. Of "1234567890" only nine characters are converted, giving 123456789, which keeps the
  // value within a 32-bit integer.
  const std::pair<const char*, int> casi[] = {{"125", 125}, {"12A", 1}, {"abc", 1}, {"1234567890", 123456789}, {"7", 7}};
  for (auto [testo, numero] : casi) {
    Nuovo(1);
    MostraTestataDocumento();
    F().Edit2.Text = testo;
    LeggiTestataDaFinestra(true, true);
    EXPECT_EQ(TestataDoc.NumeroDoc, numero) << testo;
    // The text is kept apart from the number and is not normalised: "12A" stays "12A" although its
    // number is 1, and "1234567890" keeps its tenth character.
    EXPECT_EQ(TestataDoc.NumeroDocTesto, std::string(testo).substr(0, 10)) << testo;
  }
}

TEST_F(TestataTest, ReferenceAndCaption) {
  ImpostaBollettario(1);  // series B
  MostraTestataDocumento();
  F().Edit2.Text = "12";
  // The reference joins the number in the field, the series letter and the date. Leaving the
  // number field then builds the title from it, with the document name in front and the addressee
  // behind.
  AggiornaRiferimentoDocumento();
  EXPECT_EQ(StatoTestata.RiferimentoDocumento, "12/B del 03/05/2016");
  F().Edit2Exit(&F().Edit2);
  EXPECT_EQ(StatoTestata.TestoTitoloDocumento, "Fattura Immediata 12/B del 03/05/2016 di Rossi Srl");
  EXPECT_EQ(F().Caption, "Dati testata " + StatoTestata.TestoTitoloDocumento);
  // Nuovo does not touch the series, so it is put back by hand. The checks above are EXPECTs,
  // which do not leave the test, so this line runs even when one of them fails.
  ImpostaBollettario(0);
}

TEST_F(TestataTest, VatNumberAndTaxCodeChecksKeepTheText) {
  MostraTestataDocumento();
  F().CheckBox_Mod.Checked = true;
  // The check digit is wrong. Digits in odd positions add up to 25, the doubled even ones (less 9
  // when above 9) to 22; 47 calls for a final 3, not 1. For 01234560017 the sums are 12 and 11,
  // and 23 calls for 7, which it has.
  F().Edit_Piva.Text = "12345678901";
  F().Edit_PivaExit(&F().Edit_Piva);
  EXPECT_TRUE(Mostrato("Partita IVA errata"));
  EXPECT_EQ(F().Edit_Piva.Text(), "12345678901");

  ModalDriver::Reset();
  F().Edit_CF.Text = "XXXYYY";
  F().Edit_CFExit(&F().Edit_CF);
  EXPECT_TRUE(Mostrato("Codice Fiscale errato"));
  EXPECT_EQ(F().Edit_CF.Text(), "XXXYYY");

  // A valid VAT number passes as a tax code; a valid tax code passes too.
  ModalDriver::Reset();
  for (const char* buono : {"01234560017", "RSSMRA80A01H501U"}) {
    F().Edit_CF.Text = buono;
    F().Edit_CFExit(&F().Edit_CF);
  }
  F().Edit_Piva.Text = "01234560017";
  F().Edit_PivaExit(&F().Edit_Piva);
  EXPECT_TRUE(Messaggi().empty()) << (Messaggi().empty() ? "" : Messaggi()[0]);
}

TEST_F(TestataTest, BadNumbersReadAsZeroAndReportedOnce) {
  MostraTestataDocumento();
  // Two unreadable amounts and one good one with a decimal comma. The bad ones must read as zero
  // without stopping the good one, and both must share a single message.
  F().Edit30.Text = "abc";
  F().Edit16.Text = "x1";
  F().Edit20.Text = "2,00";
  LeggiTestataDaFinestra(true, true);
  EXPECT_EQ(TestataDoc.ScontoForfettario, 0);
  EXPECT_EQ(TestataDoc.SpeseTrasporto, 0);
  EXPECT_DOUBLE_EQ(TestataDoc.SpeseBolli, 2);
  const auto m = Messaggi();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("Dati numerici errati"), std::string::npos);
  EXPECT_NE(m[0].find("nella testata doc"), std::string::npos);
}

TEST_F(TestataTest, AutomaticStampDutyFollowsTheKeyPhraseCaseIgnored) {
  struct Caso {
    bool attivi;
    double permille;
    const char* frase;
    const char* risposta;
    bool disabilitato;
  };
  // Duty is automatic only if the option is on, there is something to charge, the phrase is not
  // blank and the first answer contains it. "Operazione ESENTE art. 10" contains "esente" once
  // case is ignored, so the first row qualifies.
  const Caso casi[] = {
      {true, 2, "esente", "Operazione ESENTE art. 10", true},
      {true, 2, "esente", "Operazione imponibile", false},
      {false, 2, "esente", "esente", false},
      {true, 0, "esente", "esente", false},   // no per mille and no charge
      {true, 2, "  ", "esente", false},       // no phrase
  };
  for (const Caso& c : casi) {
    Nuovo(1);
    ParametriDocumento.BolliAutomatici = c.attivi;
    ParametriDocumento.BolliPermille = c.permille;
    ParametriDocumento.BolliFraseChiave = c.frase;
    TestataDoc.Risposte[0] = c.risposta;
    MostraTestataDocumento();
    // A disabled Edit20 is the visible sign that the duty is automatic and is not to be typed by
    // the user.
    EXPECT_EQ(!F().Edit20.Enabled, c.disabilitato) << c.risposta;
  }
  // Evaluated again on leaving the first answer.
  Nuovo(1);
  ParametriDocumento.BolliAutomatici = true;
  // With no per mille set, the additional charge alone is enough. The field is still enabled when
  // shown, as the answer lacks the phrase; typing it into Edit10 takes effect only when the exit
  // event runs.
  ParametriDocumento.BolliSpesaAggiuntiva = 1;
  ParametriDocumento.BolliFraseChiave = "Esente";
  MostraTestataDocumento();
  EXPECT_TRUE(F().Edit20.Enabled);
  F().Edit10.Text = "fattura esente iva";
  F().Edit10Exit(&F().Edit10);
  EXPECT_FALSE(F().Edit20.Enabled);
}

TEST_F(TestataTest, RenamedCostCaptionStoredOnlyWhenConfirmedAndDifferent) {
  MostraTestataDocumento();
  // Confirmed with a new name: stored in the shared options.
  ModalDriver::Script("TFormLeggiStr", [](TForm& f) {
    auto& d = static_cast<TFormLeggiStr&>(f);
    d.LabeledEdit1.Text = "Imballo";
    d.BitBtn1.Click();
  });
  // Scripts are queued before the window opens, because the modal call returns only after it is
  // closed. The double click opens the name dialog from inside this script, and that dialog takes
  // the script queued above.
  ModalDriver::Script("TFormMfat1", [](TForm& f) {
    auto& m = static_cast<TFormMfat1&>(f);
    m.EtichettaCostoDblClick(&m.Label_Spese);
    m.BitBtn_AnnullaClick(&m);
  });
  int32_t passo = 1;
  ApriTestataDocumento(passo, false);
  // The names are one string, each closed by "|". Renaming the second writes the other four with
  // their standard names too. The new name stays although the header itself was cancelled, as the
  // -9 below shows.
  EXPECT_EQ(ParametriMulti.NomiSpeseVendite, "Trasporto|Imballo|Bolli|Ritenuta Acc.|Contributi %|");
  EXPECT_EQ(passo, -9);
  // Reading the file back proves that the new name was saved and not just changed in memory.
  const auto righe = qortest::ReadLines(dati + "qouMulti.dat");
  bool trovato = false;
  for (const auto& r : righe) trovato = trovato || r == "Trasporto|Imballo|Bolli|Ritenuta Acc.|Contributi %|";
  EXPECT_TRUE(trovato);

  // Cancelled: nothing changes, nothing is written.
  ParametriMulti.NomiSpeseVendite.clear();
  // Saved as well as cleared, so that file and memory agree before the cancelled attempt.
  SalvaParametriMulti();
  ModalDriver::Script("TFormMfat1", [](TForm& f) {
    auto& m = static_cast<TFormMfat1&>(f);
    m.EtichettaCostoDblClick(&m.Label_Bolli);  // the dialog is not scripted: cancelled
    m.BitBtn_AnnullaClick(&m);
  });
  ApriTestataDocumento(passo, false);
  // Still empty: a cancelled dialog must not even store the standard names.
  EXPECT_EQ(ParametriMulti.NomiSpeseVendite, "");
}

TEST_F(TestataTest, DuplicateCheckMessages) {
  MostraTestataDocumento();
  F().BitBtn_ControllaClick(&F());
  EXPECT_TRUE(Mostrato("Documento non duplicato"));
}

TEST_F(TestataTest, EmptyMarkedQuestionsSingularAndPlural) {
  ParametriDocumento.DatiTestataDoc[0].AvvisaDatoVuoto = true;
  ParametriDocumento.DatiTestataDoc[4].AvvisaDatoVuoto = true;
  ParametriDocumento.DatiTestataDoc[5].AvvisaDatoVuoto = true;  // no title: not listed
  TestataDoc.Domande[0] = "Porto";
  TestataDoc.Domande[4] = "Vettore";
  TestataDoc.Risposte[4] = "";
  AvvisaDomandeVuote();
  auto m = Messaggi();
  ASSERT_EQ(m.size(), 1u);
  // The two spaces before "non" are expected: each quoted title brings its own trailing space and
  // the fixed text begins with another. Question 5 is marked but missing from the list, as it has
  // no title.
  EXPECT_NE(m[0].find("I campi \"Porto\" \"Vettore\"  non sono definiti"), std::string::npos) << m[0];

  ModalDriver::Reset();
  // Answering question 4 leaves only "Porto" open, which switches the message to the singular.
  // Answering question 0 below leaves nothing to report, and then no window may appear at all.
  TestataDoc.Risposte[4] = "Bartolini";
  AvvisaDomandeVuote();
  m = Messaggi();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("Il campo \"Porto\"  non è definito"), std::string::npos) << m[0];

  ModalDriver::Reset();
  TestataDoc.Risposte[0] = "Franco";
  AvvisaDomandeVuote();
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(TestataTest, StepCodesOfTheButtonsAndTheCloseBox) {
  struct Caso {
    const char* nome;
    // A pointer to the click handler lets one loop press different buttons. The handlers must keep
    // this common signature to be listed in the table.
    void (TFormMfat1::*clic)(TObject*);
    int atteso;
  };
  const Caso casi[] = {
      {"Testata 2", &TFormMfat1::BitBtn_Testata2Click, 2},
      {"Dettaglio", &TFormMfat1::BitBtn_DettaglioClick, 3},
      {"Salva", &TFormMfat1::BitBtn_SalvaClick, 11},
      {"Annulla", &TFormMfat1::BitBtn_AnnullaClick, -9},
  };
  for (const Caso& c : casi) {
    MostraTestataDocumento();
    // The script holds c by reference. That is valid because it runs inside ApriTestataDocumento,
    // within the same turn of the loop.
    ModalDriver::Script("TFormMfat1", [&](TForm& f) { (static_cast<TFormMfat1&>(f).*c.clic)(&f); });
    int32_t passo = 1;
    ApriTestataDocumento(passo, true);
    EXPECT_EQ(passo, c.atteso) << c.nome;
  }
  // The close box (an unscripted window closes as by it).
  int32_t passo = 1;
  // Closing without a button must give the same -9 as "Annulla", so the caller treats both as
  // giving up. Opened with false, the window also hides the "Testata 2" button.
  ApriTestataDocumento(passo, false);
  EXPECT_EQ(passo, -9);
  EXPECT_FALSE(F().BitBtn_Testata2.Visible);
}

TEST_F(TestataTest, ChangesTrackedOnlyWhileShown) {
  MostraTestataDocumento();
  // Changed while the window is not open, so it must not count as an edit by the user; otherwise
  // merely filling the fields would mark the document as changed. The same field changed from the
  // script, with the window open, does set the flag.
  F().Edit5.Text = "Via Roma 1";
  EXPECT_FALSE(StatoTestata.DocumentoVariato);
  ModalDriver::Script("TFormMfat1", [](TForm& f) {
    auto& m = static_cast<TFormMfat1&>(f);
    m.Edit5.Text = "Via Milano 2";
    m.BitBtn_SalvaClick(&m);
  });
  int32_t passo = 1;
  ApriTestataDocumento(passo, false);
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
}

TEST_F(TestataTest, DateOutsideTheWorkingYearIsCorrectedShownAndNotSaved) {
  struct Caso {
    int g, m, a, annoLavoro;
    int gAtteso;
  };
  // Day and month are kept and the year is replaced: 5/1/2025 in working year 2024 becomes
  // 5/1/2024. Where the day does not exist in that year it drops to the last one of the month, so
  // 29/2/2016 becomes 28/2/2017.
  const Caso casi[] = {
      {5, 1, 2025, 2024, 5},
      {29, 2, 2016, 2017, 28},  // 2017 is not a leap year
      {31, 12, 2015, 2016, 31},
  };
  for (const Caso& c : casi) {
    Nuovo(1);
    DocAttivo.AnnoLavoro = c.annoLavoro;
    ModalDriver::Reset();
    MostraTestataDocumento();
    F().DateTimePicker1.Date = CodificaData(c.g, c.m, c.a);
    // False tells the caller not to save yet, so the user can see the corrected date first.
    // TestataDoc and the window already hold it at this point.
    EXPECT_FALSE(LeggiTestataDaFinestra(true, true)) << c.g << "/" << c.m << "/" << c.a;
    EXPECT_EQ(TestataDoc.AnnoDoc, c.annoLavoro);
    EXPECT_EQ(TestataDoc.GiornoDoc, c.gAtteso);
    EXPECT_EQ(AnnoData(F().DateTimePicker1.Date), c.annoLavoro);  // the window shows it
    EXPECT_TRUE(Mostrato("Attenzione! Anno diverso (Anno contabile " + std::to_string(c.annoLavoro)));
    // Read again, the date is in the year: the save may go on.
    ModalDriver::Reset();
    // This works only because the correction also went into the window. If the picker kept the old
    // year, each new read would fail again and the document could never be saved.
    EXPECT_TRUE(LeggiTestataDaFinestra(true, true));
    EXPECT_TRUE(Messaggi().empty());
  }
  // 29 February kept in a leap working year.
  Nuovo(1);
  DocAttivo.AnnoLavoro = 2016;
  MostraTestataDocumento();
  F().DateTimePicker1.Date = CodificaData(29, 2, 2016);
  EXPECT_TRUE(LeggiTestataDaFinestra(true, true));
  EXPECT_EQ(TestataDoc.GiornoDoc, 29);
}

TEST_F(TestataTest, DoubleLengthAnswersSplitIntoTheirContinuations) {
  ParametriDocumento.DoppiaLunghezza = true;
  MostraTestataDocumento();
  // 72 characters in total: the first 45 fill answer 1 and the remaining 27, 25 "x" and "yz", go
  // to slot 31. Placing "yz" at the end shows that nothing is lost or reordered at the cut.
  const std::string lunga(70, 'x');
  F().Edit11.Text = lunga + "yz";
  LeggiTestataDaFinestra(true, true);
  EXPECT_EQ(TestataDoc.Risposte[1], std::string(45, 'x'));
  EXPECT_EQ(TestataDoc.Risposte[31], std::string(25, 'x') + "yz");
  // Shown back joined.
  MostraTestataDocumento();
  EXPECT_EQ(F().Edit11.Text(), lunga + "yz");
}

// The header keeps five letters of the region: the field shows the whole name where the province
// names a region beginning with them, and saving keeps what was stored.
TEST_F(TestataTest, RegionShownWholeFromTheProvinceAndStoredAsBefore) {
  struct Caso {
    const char *Regione, *Provincia, *Mostrata;
  };
  const Caso casi[] = {
      {"PIEMO", "TO", "PIEMONTE"},
      {"FRIUL", "UD", "FRIULI VENEZIA GIULIA"},
      {"TRENT", "BZ", "TRENTINO ALTO ADIGE"},
      {"STATO", "EE", "STATO ESTERO"},
      {"LAZIO", "RM", "LAZIO"},
      {"LOMBA", "TO", "LOMBA"},  // another region than the province's: as stored
      {"PIEMO", "", "PIEMO"},
      {"", "TO", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.Regione + std::string("/") + c.Provincia);
    // "PIEMO" with province TO is shown in full because PIEMONTE begins with it. "LOMBA" with TO
    // is left alone: extending it from the province would show a region the document does not
    // have.
    TestataDoc.Regione = c.Regione;
    TestataDoc.Provincia = c.Provincia;
    MostraTestataDocumento();
    EXPECT_EQ(F().Edit23.Text(), c.Mostrata);
    // The field may now hold the long name, yet reading it back must give the stored five letters,
    // or opening and saving an untouched document would alter it.
    LeggiTestataDaFinestra(true, true);
    EXPECT_EQ(TestataDoc.Regione, c.Regione);
  }
}

TEST_F(TestataTest, DestinationsButtonWaitsForItsWindow) {
  MostraTestataDocumento();
  F().Button_DestinazClick(&F());
  EXPECT_TRUE(Mostrato("Funzione non ancora disponibile"));
  // With a chooser, the first three parts fill the lines and the fourth is the note.
  ParametriSys.EsportazioneConadOk = true;
  // A replaceable hook: until it is set, the button only shows the message checked above. It
  // receives the table name and the title, and returning true means that scelta holds the chosen
  // line, its parts separated by "|".
  ServiziTestata.ScegliDestinazioneMerce = [](const std::string& tabella, const std::string& titolo, const std::string&,
                                              std::string& scelta) {
    EXPECT_EQ(tabella, "Dm_-1_0.tab");  // no clients archive loaded: number 0
    EXPECT_EQ(titolo, "Tabella delle Destinazioni Merce di Rossi Srl");
    scelta = "Magazzino|Via Po 3|TORINO|Cod. 44|";
    return true;
  };
  F().Button_DestinazClick(&F());
  EXPECT_EQ(F().Edit7.Text(), "Magazzino");
  EXPECT_EQ(F().Edit9.Text(), "TORINO");
  // The fourth part has no line of its own among the fields; it goes into two status values, the
  // header note and the detail note, which must agree.
  EXPECT_EQ(StatoTestata.DestinazioneNota, "Cod. 44");
  EXPECT_EQ(StatoTestata.DestinazioneNotaDettaglio, "Cod. 44");
}

}  // namespace
