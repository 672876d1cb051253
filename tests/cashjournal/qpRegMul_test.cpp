// The registration on several accounts: amounts, the check, the postings with their numbers,
// mirrors and annotations, the lists, the templates of the three modes, and the faults: a bad
// amount refused before anything is written, a busy card found before anything is written and named.
#include "cashjournal/qpRegMul.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabP_N.h"
#include "cashjournal/qoTabP_NForm.h"
#include "cashjournal/qpRegMulForm.h"
#include "cashjournal/qpScCMovForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/DiscoPieno.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpRegMul_test {

// The fixture prepares a data folder with eight accounts, their movement codes and a number
// counter, and its helpers drive the registration window as a user would. A test scripts its steps
// through Apri, which fills the fields and presses the buttons. It then judges the result from
// outside the window: the card files read by Scheda, the lists, and the messages collected by
// qortest::Domande.
class RegMulTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    std::string conti;
    const char* nomi[] = {"Cassa", "Banca", "Fornitori", "Acquisti", "IVA", "Debiti", "Varie", "Incassi/Pagamenti"};
    // Each account takes two lines, type letter with number and then name: i = 2 gives B0002 and
    // Banca, i = 8 gives C0008 and Incassi/Pagamenti. Account 2 is the one bank account, so its
    // codes come from CodBanca.cmv, while the others use CodCassa.cmv.
    for (int i = 1; i <= 8; ++i) conti += std::string(i == 2 ? "B" : "C") + "000" + std::to_string(i) + "\r\n" + nomi[i - 1] + "\r\n";
    qortest::WriteFileBytes(dati + "Conti.Dat", conti);
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "U0001\r\nAcquisti merce\r\nU0002\r\nIVA acquisti\r\nE0001\r\nIncasso\r\n");
    qortest::WriteFileBytes(dati + "CodBanca.cmv", "U0009\r\nBonifico\r\n");
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    ImpostaTipoContoAttivo('C');
    // The next registration number, where the program keeps it.
    qortest::WriteFileBytes(PercorsoNumProgrPNota(), "300\r\n");
    // Loaded after the file is written, so that the first posting of a test takes number 300; the
    // purchase test counts 300, 301 and 302 from here.
    LoadNumProgrPNota(true);
    // Account 8 receives the mirror of group E when CheckBoxPagE1 is checked, under the code set
    // in CodMovPagamenti below.
    ParametriSys.ContoIncassiPagamenti = 8;
    ParametriSys.AggiornaContoPnotaOk = true;
    ParametriSys.CodMovPagamenti = "UPF01";
  }
  // Opens the registration window and runs fn inside it. The script is queued before the opening
  // call, because that call returns when the window has closed. A step that registers leaves
  // ModalResult at mrOk and the window closes by itself; when it is still mrNone, after a refusal
  // for example, the script closes the window so that the test can go on.
  static void Apri(const std::function<void(TFormRegMultipla&)>& fn) {
    qortest::Script<TFormRegMultipla>([fn](TFormRegMultipla& f) {
      fn(f);
      if (f.ModalResult == mrNone) f.Close();
    });
    ApriRegistrazioneMultipla();
  }
  // Runs the exit handler with the field as sender, as when the user leaves it. Totals, padded
  // codes and code descriptions are worked out on leaving, so a test that needs them must call
  // this after setting Text.
  static void Esci(TEdit& e) { e.OnExit(&e); }
  // Puts the three dates on the same day of March 2024. Scheda reads the March 2024 cards, so a
  // date in another month would make its checks look at the wrong files.
  static void Date(TFormRegMultipla& f, int giorno) {
    for (TDateTimePicker* p : {&f.DateTimePickerT1, &f.DateTimePickerD1, &f.DateTimePickerE1})
      p->Date = EncodeDate(2024, 3, giorno);
  }
  // A purchase of 100 + VAT paid from the bank: A, C and E checked, E mirrored.
  static void Acquisto(TFormRegMultipla& f) {
    // The mode is chosen before any field is filled, since a change of mode can load that mode's
    // template over what is already there.
    f.RadioGroup1.ItemIndex = 0;
    Date(f, 5);
    f.EditT1.Text = "Fattura";
    f.EditT2.Text = "12";
    f.EditA1.Text = "100";
    f.EditB0.Text = "22";
    Esci(f.EditB0);
    // Unchecking B takes the VAT out of the total again: 100 at 22% had brought it to 122,00, and
    // now it returns to 100,00. This is why the bank is posted, and named in the busy message,
    // with 100,00.
    f.CheckBoxB1.Checked = false;
    SelezionaConto(f.ComboBoxA1, "04"), f.EditA2.Text = "U0001";
    SelezionaConto(f.ComboBoxC1, "03"), f.EditC2.Text = "U0001";
    SelezionaConto(f.ComboBoxE1, "02"), f.EditE2.Text = "U0009";
    f.CheckBoxPagE1.Checked = true;
  }
  // Picks the item whose first two characters are the account number, as "02" for "02  Banca", and
  // sets index and text together so that they agree. FAIL returns from this helper alone: the test
  // is marked as failed, but the steps that follow the call still run.
  static void SelezionaConto(TComboBox& c, const std::string& n) {
    for (int i = 0; i < c.Items.Count(); ++i)
      if (std::string(c.Items[i]).substr(0, 2) == n) {
        c.ItemIndex = i;
        c.Text = c.Items[i];
        return;
      }
    FAIL() << "conto " << n;
  }
  // Reads the March 2024 card of an account: 4 gives M0300004.24. Each movement takes four lines,
  // with the annotation at index 2 and the code and number, joined by a bar, at index 3. The tests
  // count on a card that was never written coming back empty.
  std::vector<std::string> Scheda(int conto) const {
    return qortest::ReadLines(dati + "M03000" + (conto < 10 ? "0" : "") + std::to_string(conto) + ".24");
  }
};

TEST_F(RegMulTest, AmountsFromTheRateOrAsTyped) {
  Apri([](TFormRegMultipla& f) {
    f.RadioGroup1.ItemIndex = 0;
    EXPECT_TRUE(f.EditB0.Visible);
    f.EditA1.Text = "100";
    Esci(f.EditA1);
    f.EditB0.Text = "22";
    Esci(f.EditB0);
    EXPECT_EQ(std::string(f.EditB1.Text), "22,00");
    // The total goes to C, D and E alike: 100,00 plus 22,00 gives 122,00 in each.
    for (TEdit* e : {&f.EditC1, &f.EditD1, &f.EditE1}) EXPECT_EQ(std::string(e->Text), "122,00");
    // A VAT typed in B is kept; only the total follows.
    f.EditB1.Text = "20";
    Esci(f.EditB1);
    EXPECT_EQ(std::string(f.EditB1.Text), "20,00");
    EXPECT_EQ(std::string(f.EditC1.Text), "120,00");
    // B unchecked: the total is the taxable amount, B's amount stays.
    f.CheckBoxB1.Checked = false;
    EXPECT_EQ(std::string(f.EditC1.Text), "100,00");
    EXPECT_EQ(std::string(f.EditB1.Text), "20,00");
    // Without B there is no VAT to split off, so group A takes the plain caption and the rate
    // field is hidden.
    EXPECT_EQ(std::string(f.CheckBoxA1.Caption), "Importo");
    EXPECT_FALSE(f.EditB0.Visible);
  });
}

TEST_F(RegMulTest, ABadAmountIsKeptAsTypedAndCountsZero) {
  ModalDriver::Reset();
  Apri([](TFormRegMultipla& f) {
    f.RadioGroup1.ItemIndex = 0;
    f.EditA1.Text = "cento";
    Esci(f.EditA1);
    EXPECT_EQ(std::string(f.EditA1.Text), "cento");
    EXPECT_EQ(std::string(f.EditC1.Text), "");
  });
  const auto d = qortest::Domande();
  // Leaving the field once must give at least two messages. The assertion ends the test here if
  // there are fewer, before d[1] is read past the end.
  ASSERT_GE(d.size(), 2u);
  EXPECT_EQ(d[0], "Errore: dati numerici errati");
  EXPECT_EQ(d[1], "Errore: Dati numerici errati");
}

TEST_F(RegMulTest, ACheckedGroupWithoutAccountOrCodeWritesNothing) {
  ModalDriver::Reset();
  Apri([](TFormRegMultipla& f) {
    Acquisto(f);
    // One missing code in C is enough. A and E are complete, yet their cards must stay empty too,
    // which shows that every checked group is examined before the first posting.
    f.EditC2.Text = "";
    f.BitBtn1.Click();
    EXPECT_EQ(f.ModalResult, mrNone);
  });
  EXPECT_EQ(qortest::Domande()[0], "Errore: Conti e/o codici movimento non definiti");
  for (int c : {2, 3, 4, 8}) EXPECT_TRUE(Scheda(c).empty()) << c;
  EXPECT_FALSE(FileExists(dati + "TabP_N2024.dat"));
}

TEST_F(RegMulTest, APurchasePaidFromTheBankThenBothCardsOpened) {
  ModalDriver::Reset();
  Apri([](TFormRegMultipla& f) {
    Acquisto(f);
    // The year selects the yearly list that the registration is appended to, here TabP_N2024.dat,
    // which is read back below.
    f.SpinEdit1.Value = 2024;
    f.BitBtn1.Click();
    EXPECT_EQ(f.ModalResult, mrOk);
  });
  EXPECT_EQ(qortest::Domande().back(), "Registrazione effettuata");
  // The numbers follow the order of the groups, not of the accounts: A on account 04 takes 300, C
  // on 03 takes 301 and E on 02 takes 302.
  const auto a = Scheda(4), c = Scheda(3), e = Scheda(2), ip = Scheda(8);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(c.size(), 4u);
  ASSERT_EQ(e.size(), 4u);
  ASSERT_EQ(ip.size(), 4u);
  EXPECT_EQ(a[2], "Fattura Rif. 12 (Imp)");
  EXPECT_EQ(a[3], "U0001|300");
  EXPECT_EQ(c[2], "Fattura Rif. 12 (Tot)");
  EXPECT_EQ(c[3], "U0001|301");
  EXPECT_EQ(e[2], "Fattura Rif. 12 (Saldo)");
  EXPECT_EQ(e[3], "U0009|302");
  // The mirror shares E's number.
  EXPECT_EQ(ip[2], "Fattura Rif. 12 (Saldo) da Banca");  // the account's name, not the item's blanks
  EXPECT_EQ(ip[3], "UPF01|302");
  // Both lists hold the registration.
  ElencoRegistrazioni l;
  ASSERT_TRUE(LeggiElencoRegistrazioni(dati + "TabP_N2024.dat", false, l));
  ASSERT_EQ(l.Righe.size(), 1u);
  EXPECT_EQ(l.Righe[0][0], "Fattura");
  EXPECT_EQ(l.Righe[0][1], "05/03/2024");
  // Field 5 of a list row is the account of group A and field 29 is the mode, the index of
  // RadioGroup1.
  EXPECT_EQ(l.Righe[0][5], "04");
  EXPECT_EQ(l.Righe[0][29], "0");
  EXPECT_TRUE(FileExists(dati + "TabP_N.dat"));
  // The month cards of the bank and of the purchases, as the user opens them.
  PrimaNota.MeseAttivo = 3;
  PrimaNota.AnnoAttivo = 2024;
  // The card window works on the active account, so number and type are both set before it opens.
  // A bank account opened with type C would not match its entry in Conti.Dat.
  for (const char* conto : {"02", "04"}) {
    SCOPED_TRACE(conto);
    UltPnot.PnotNumeroConto = conto;
    ImpostaTipoContoAttivo(std::string(conto) == "02" ? 'B' : 'C');
    std::vector<std::string> riga;
    qortest::Script<TFormScheda>([&riga](TFormScheda& s) {
      // The row is copied out while the window exists, because the grid cannot be read after
      // ApriSchedaMensile returns. Row 0 holds the headings, so row 1 is the first movement.
      riga = s.JvSg.Rows(1);
      s.Close();
    });
    ApriSchedaMensile();
    ASSERT_EQ(riga.size(), 6u);
    EXPECT_EQ(riga[0], "05");
    EXPECT_EQ(riga[4], "100,00");
  }
}

TEST_F(RegMulTest, SuffixesAndTheShortAnnotation) {
  struct Caso {
    int modo;
    bool breve;
    std::vector<std::string> attese;  // A, B, C annotations
  } casi[] = {{0, false, {"Op (Imp)", "Op ***IVA***", "Op (Tot)"}},
              {2, false, {"Op (Imp)", "Op (Imp)", "Op (Tot)"}},
              {0, true, {"Op", "Op", "Op"}}};
  for (const Caso& c : casi) {
    // The trace shows mode and short flag as one number: 0, 20 and 1 for the three cases.
    SCOPED_TRACE(c.modo * 10 + c.breve);
    // All cases post to the same March cards and postings are appended. Without this deletion,
    // index 2 would still give the annotation of the first case.
    for (int k : {4, 5, 6}) DeleteFile(dati + "M030000" + std::to_string(k) + ".24");
    Apri([&c](TFormRegMultipla& f) {
      f.RadioGroup1.ItemIndex = c.modo;
      Date(f, 7);
      f.EditT1.Text = "Op";
      for (TCheckBox* b : {&f.CheckBoxA1, &f.CheckBoxB1, &f.CheckBoxC1}) b->Checked = true;
      f.CheckBoxD1.Checked = f.CheckBoxE1.Checked = false;
      f.CheckBox2.Checked = c.breve;
      f.CheckBox1.Checked = false;
      f.EditA1.Text = "10";
      f.EditB1.Text = "2";
      f.EditC1.Text = "12";
      SelezionaConto(f.ComboBoxA1, "04"), f.EditA2.Text = "U0001";
      SelezionaConto(f.ComboBoxB1, "05"), f.EditB2.Text = "U0002";
      SelezionaConto(f.ComboBoxC1, "06"), f.EditC2.Text = "U0001";
      f.BitBtn1.Click();
    });
    // at() throws when the card has fewer than three lines, so a missing posting fails the test
    // instead of reading outside the vector.
    EXPECT_EQ(Scheda(4).at(2), c.attese[0]);
    EXPECT_EQ(Scheda(5).at(2), c.attese[1]);
    EXPECT_EQ(Scheda(6).at(2), c.attese[2]);
  }
}

TEST_F(RegMulTest, ABlankOperationTypeAppendsToNoList) {
  ModalDriver::Reset();
  Apri([](TFormRegMultipla& f) {
    Acquisto(f);
    f.EditT1.Text = "";
    // Keeps the window open after a registration that succeeds, so that Button_ae can still be
    // pressed on the same fields.
    f.CheckBox_succ.Checked = true;
    f.BitBtn1.Click();
    // In succession: the window and its fields stay.
    EXPECT_EQ(f.ModalResult, mrNone);
    EXPECT_EQ(std::string(f.EditA1.Text), "100");
    f.Button_ae.Click();
  });
  EXPECT_FALSE(FileExists(dati + "TabP_N2024.dat"));
  // The blank type holds back the yearly list but not the posting: account 04 has its one movement
  // of four lines.
  EXPECT_EQ(Scheda(4).size(), 4u);
  EXPECT_EQ(qortest::Domande().back(), "Elenco aggiornato");
  EXPECT_TRUE(FileExists(dati + "TabP_N.dat"));
}

TEST_F(RegMulTest, ABadAmountInACheckedGroupStopsTheWholeRegistration) {
  ModalDriver::Reset();
  Apri([](TFormRegMultipla& f) {
    Acquisto(f);
    // The field is not left through Esci, so the message comes from the check made by the button.
    // E is the last group, and the cards of A and C must still be empty: all amounts are read
    // before any is posted.
    f.EditE1.Text = "12o";
    f.BitBtn1.Click();
    EXPECT_EQ(f.ModalResult, mrNone);
  });
  EXPECT_EQ(qortest::Domande()[0], "Errore: Dati numerici errati in: a saldo");
  for (int c : {2, 3, 4, 8}) EXPECT_TRUE(Scheda(c).empty()) << c;
  EXPECT_FALSE(FileExists(dati + "TabP_N.dat"));
}

TEST_F(RegMulTest, ABusyCardWritesNoGroupAndIsNamed) {
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = 3;
  ::Rete.NumPostazione = 2;
  ::Rete.PrimaPostazioneOk = false;
  // Creates the shared list of busy files after the network settings above are in place; the lock
  // placed below needs it.
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::WriteFileBytes(dati + "NumPrgPN.dat", "300\r\n");
  // A name in the shared list is all that marks a card as held, so adding it here plays the other
  // station without a second process. The bank belongs to the last group, so the cards of the
  // earlier groups are free and would show any posting made too soon.
  AggiungiFileBloccato(dati + "M0300002.24");  // the bank's card, held by another station
  ModalDriver::Reset();
  // The -1 keeps the script in force for every question. The answer must be No: Yes would try
  // again, and nothing frees this card while the window is open.
  qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button2_no.Click(); }, -1);
  Apri([](TFormRegMultipla& f) {
    Acquisto(f);
    f.BitBtn1.Click();
  });
  // Releases the bank's card, which nobody else would take off the list.
  AzzeraFileBloccati();
  std::vector<std::string> errori;
  for (const std::string& d : qortest::Domande())
    if (d.rfind("Errore: ", 0) == 0) errori.push_back(d);
  // The busy card is found before anything is written (every card of the registration is taken
  // before the posting begins): no group is posted, and the account and amount are named.
  EXPECT_EQ(qortest::Domande().front(), "Archivio \"Prima Nota Contabile\" occupato, riprovare");
  ASSERT_EQ(errori.size(), 1u);
  EXPECT_EQ(errori[0], "Errore: Registrazione non eseguita: la scheda di Marzo 2024 del conto \"02  Banca\" è in uso, "
                       "l'importo di 100,00 non è stato registrato. Nessun movimento è stato scritto; i dati restano "
                       "nella finestra.");
  for (const std::string& d : qortest::Domande()) EXPECT_NE(d, "Registrazione effettuata");
  for (int c : {2, 3, 4, 8}) EXPECT_TRUE(Scheda(c).empty()) << c;
}

// Cash paid into the bank (500,00 from Cassa into Banca on 10 March 2024, Cassa holding 1.000,00 in
// before) on a disk that fills at each size in turn: both sides with their month totals, or neither.
// Whole: Cassa 1.000,00 in and 500,00 out, Banca 500,00 in. Neither: Cassa 1.000,00 in, Banca nothing.
TEST_F(RegMulTest, ATransferOnAFullDiskPostsBothSidesOrNeither) {
  qortest::WriteFileBytes(dati + "CodBanca.cmv", "E0009\r\nVersamento contanti\r\n");
  // Puts the starting state back: one movement of 1.000,00 on the Cassa card with a March total
  // that agrees with it, and neither card nor balances file for Banca.
  auto Prima = [&] {
    qortest::WriteFileBytes(dati + "M0300001.24", "1012110\r\n1000\r\nIncasso\r\nE0001|200\r\n");
    DeleteFile(dati + "M0300002.24");
    DeleteFile(PercorsoSaldi("02", 2024));
    ASSERT_TRUE(AggiornaSaldiMese("01", 2024, 3, 1000, 0, false));
  };
  Prima();
  // Counts the movements by loading the card as the program does. The count is saved first because
  // LiberaScheda lets go of the loaded card.
  auto Movimenti = [&](const std::string& conto) {
    const int n = CaricaScheda(dati + "M03000" + conto + ".24", true);
    LiberaScheda();
    return n;
  };
  // Repeats the transfer with the disk limit going from 0 to 2048 in steps of 64. The first
  // function answers 0 when the transfer was registered and 1 when it was refused; the second
  // receives that outcome as salvato and checks the files against it.
  const int rifiutati = qortest::PerOgniDiscoPieno(
      0, 2048, 64,
      [] {
        TFormRegMultipla f;
        IniziaRegistrazioneMultipla(f);
        f.RadioGroup1.ItemIndex = 1;
        Date(f, 10);
        f.EditT1.Text = "Versamento";
        f.EditA1.Text = "500";
        // Leaving A carries 500,00 over to group E, which is not filled by hand. The two accounts
        // are not chosen either: this mode proposes 01 for A and 02 for E.
        Esci(f.EditA1);
        f.EditA2.Text = "U0001";
        f.EditE2.Text = "E0009";
        return RegistraMultipla(f) ? 0 : 1;
      },
      [&](bool salvato) {
        // Cassa starts with one movement, so a posted transfer makes 2 there and 1 on Banca; a
        // refused one leaves 1 and 0.
        EXPECT_EQ(Movimenti("01"), salvato ? 2 : 1);
        EXPECT_EQ(Movimenti("02"), salvato ? 1 : 0);
        CaricaSaldi("01", 2024);
        EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 1000);
        EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], salvato ? 500 : 0);
        // CaricaSaldi fills the same PrimaNota arrays for any account, so the checks on 01 must be
        // finished before 02 is loaded. Index 3 is March.
        CaricaSaldi("02", 2024);
        EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], salvato ? 500 : 0);
        // The start is restored after a success but not after a refusal. A refused transfer must
        // itself leave everything as it was, and anything it left behind would carry over into the
        // next size and be noticed.
        if (salvato) Prima();
      });
  // Makes sure that the limit really stopped several attempts; if every transfer had succeeded,
  // the "neither side" half of the checks would never have run.
  EXPECT_GT(rifiutati, 2);
}

TEST_F(RegMulTest, DefaultsOfTheDocumentsMode) {
  Apri([](TFormRegMultipla& f) {
    // Checked before the mode is chosen, because the defaults are loaded at the moment the mode
    // changes.
    f.CheckBox_iniz.Checked = true;
    f.RadioGroup1.ItemIndex = 0;
    EXPECT_EQ(std::string(f.EditB0.Text), "22");
    const std::vector<std::pair<TComboBox*, const char*>> conti = {
        {&f.ComboBoxA1, "04"}, {&f.ComboBoxB1, "05"}, {&f.ComboBoxC1, "06"}, {&f.ComboBoxD1, "01"}, {&f.ComboBoxE1, "01"}};
    for (const auto& [c, n] : conti) EXPECT_EQ(std::string(c->Text).substr(0, 2), n);
    EXPECT_TRUE(f.CheckBoxA1.Checked && f.CheckBoxB1.Checked && f.CheckBoxC1.Checked && f.CheckBoxE1.Checked);
    EXPECT_FALSE(f.CheckBoxD1.Checked);
    EXPECT_TRUE(f.CheckBoxPagE1.Checked);
    EXPECT_EQ(std::string(f.Label_doc.Caption), "Documento:");
    EXPECT_EQ(std::string(f.GroupBox_Pag.Caption), " Pagamento ");
  });
}

TEST_F(RegMulTest, TheTemplateOfTheModeAtClosingIsKept) {
  Apri([](TFormRegMultipla& f) {
    f.RadioGroup1.ItemIndex = 1;
    f.EditT1.Text = "Versamento";
    f.BitBtn2.Click();
  });
  // The templates are numbered from 1 and the modes from 0, so mode 1 is kept in RegMulVal2. The
  // first eleven characters are the operation type and the bar that ends it. RegMulVal1, for mode
  // 0, must remain empty, as the window was not closed in that mode.
  EXPECT_EQ(UltConti.RegMulVal2.substr(0, 11), "Versamento|");
  EXPECT_TRUE(UltConti.RegMulVal1.empty());
  Apri([](TFormRegMultipla& f) {
    // The window opens in mode 2 even though it was last closed in mode 1.
    EXPECT_EQ(f.Modo(), 2);
    f.EditT1.Text = "mio";
    f.CheckBox_iniz.Checked = false;
    f.RadioGroup1.ItemIndex = 1;
    EXPECT_EQ(std::string(f.EditT1.Text), "mio");  // without "Inizializza": kept
    EXPECT_EQ(std::string(f.Label_doc.Caption), "Importo da versare");
    // The template is loaded on a change of mode, so the test has to leave mode 1 and come back
    // with the box checked. This time "mio" gives way to the saved "Versamento".
    f.RadioGroup1.ItemIndex = 2;
    f.CheckBox_iniz.Checked = true;
    f.RadioGroup1.ItemIndex = 1;
    EXPECT_EQ(std::string(f.EditT1.Text), "Versamento");
    EXPECT_FALSE(f.CheckBoxA1.Visible);
  });
}

TEST_F(RegMulTest, ALineFromTheSummaryKeepsTheDatesAndSetsItsMode) {
  RigaRegistrazione r;
  r[0] = "Prelievo", r[1] = "01/01/2024", r[2] = "r", r[3] = "S", r[4] = "50", r[5] = "01", r[6] = "U0001";
  // The flags of groups A to E stand at 3, 7, 12, 16 and 21, with S for checked and N for not.
  // Here A pays 50 from account 01 and E takes 50 on account 02. Field 29 asks for mode 1.
  r[7] = r[12] = r[16] = "N", r[21] = "S", r[22] = "50", r[23] = "01/01/2024", r[24] = "02", r[25] = "U0009";
  r[26] = r[27] = r[28] = "N", r[29] = "1";
  AggiungiRegistrazioneElenco(ComponiRigaElenco(r), 2024);
  Apri([](TFormRegMultipla& f) {
    Date(f, 20);
    f.SpinEdit1.Value = 2024;
    // The script for the list is queued before the click, since BitBtn4 does not return until the
    // list has been closed. Row 1 is the first registration below the headings.
    qortest::Script<TFormTabPnota>([](TFormTabPnota& t) {
      t.StringGrid1.SelectCell(1, 1);
      t.BitBtn1.Click();
    });
    f.BitBtn4.Click();
    EXPECT_EQ(f.Modo(), 1);
    EXPECT_EQ(std::string(f.EditT1.Text), "Prelievo");
    EXPECT_EQ(std::string(f.EditA1.Text), "50");
    EXPECT_EQ(std::string(f.ComboBoxE1.Text).substr(0, 2), "02");
    EXPECT_EQ(std::string(f.LabelE2.Caption), "Bonifico");
    EXPECT_EQ(std::string(f.Label_doc.Caption), "Importo da versare");
    int a = 0, m = 0, g = 0;
    DecodeDate(f.DateTimePickerT1.Date, a, m, g);
    // The row carries 01/01/2024, but the window must keep the 20th that was set before the row
    // was chosen.
    EXPECT_EQ(g, 20);
  });
}

TEST_F(RegMulTest, AWrittenLineReadsBackIntoTheSameWindow) {
  std::string riga;
  Apri([&riga](TFormRegMultipla& f) {
    Acquisto(f);
    f.CheckBoxD1.Checked = true;
    f.EditD1.Text = "5";
    SelezionaConto(f.ComboBoxD1, "01"), f.EditD2.Text = "U0001";
    riga = ComponiRigaMultipla(f);
  });
  Apri([&riga](TFormRegMultipla& f) {
    // The dates are set to the same day as in Acquisto because reading a row leaves the window's
    // dates alone, while composing one writes them. With another day the two rows would differ
    // even if every other field came back right.
    Date(f, 5);
    ImpostaRigaMultipla(f, riga);
    EXPECT_EQ(ComponiRigaMultipla(f), riga);
  });
}

// A template (or a row of the lists) written with group D on account 01: once account 01 is
// deleted and "Cassa bar" typed into its row, the row chooses no account in group D and says so; a
// row written after that (its stamp counts the deletion) chooses "Cassa bar".
TEST_F(RegMulTest, ARowNamingAnAccountDeletedSinceChoosesNoneAndSaysSo) {
  std::string riga;
  Apri([&riga](TFormRegMultipla& f) {
    Acquisto(f);
    f.CheckBoxD1.Checked = true;
    f.EditD1.Text = "5";
    SelezionaConto(f.ComboBoxD1, "01"), f.EditD2.Text = "U0001";
    riga = ComponiRigaMultipla(f);
  });
  std::string conti = qortest::ReadFileBytes(dati + "Conti.Dat");
  // The first "Cassa" in the file is the name of account 01, so its number stays in use under the
  // name "Cassa bar". The number alone therefore cannot tell the old account from the new one.
  conti.replace(conti.find("Cassa"), 5, "Cassa bar");
  qortest::WriteFileBytes(dati + "Conti.Dat", conti);
  // Records the deletion of account 01 under its former name. The row above was composed before
  // this line was there, and that is how it is recognised as older than the deletion.
  qortest::WriteFileBytes(dati + "ContiStorico.Dat", "C|01|Cassa\r\n");
  ModalDriver::Reset();
  Apri([&riga](TFormRegMultipla& f) {
    ImpostaRigaMultipla(f, riga);
    EXPECT_EQ(f.ComboBoxD1.ItemIndex, -1);
    EXPECT_EQ(std::string(f.ComboBoxD1.Text), "");
    EXPECT_EQ(qortest::Domande().back(),
              "Attenzione: La configurazione indica conti che non sono più nella lista dei conti: N. 01");
    // Written now: the row names "Cassa bar" and reads back so, with no word.
    SelezionaConto(f.ComboBoxD1, "01");
    const std::string nuova = ComponiRigaMultipla(f);
    // The count is taken just before the new row is read, so that the warning given by the old row
    // is not mistaken for a new one.
    const size_t domande = qortest::Domande().size();
    ImpostaRigaMultipla(f, nuova);
    EXPECT_EQ(std::string(f.ComboBoxD1.Text).substr(0, 2), "01");
    EXPECT_EQ(qortest::Domande().size(), domande);
  });
}

TEST_F(RegMulTest, TheChooserOfAGroupUsesItsAccountsCodes) {
  Apri([](TFormRegMultipla& f) {
    f.EditE2.Text = "";
    f.ComboBoxE1.ItemIndex = -1;
    f.ComboBoxE1.Text = "";
    f.SpeedButtonE1.Click();  // no account: nothing opens
    SelezionaConto(f.ComboBoxE1, "02");
    qortest::Script<TFormpScCmov>([](TFormpScCmov& c) {
      // Row 1 is the first code below the headings. U0009 is found in CodBanca.cmv alone, so
      // seeing it shows that the chooser followed account 02 of the group and not the active
      // account 01.
      EXPECT_EQ(std::string(c.StringGrid2u.Cells(0, 1)), "U0009");  // the bank's codes
      c.StringGrid2u.SelectCell(0, 1);
      c.StringGrid2u.DblClick();
    });
    f.SpeedButtonE1.Click();
    EXPECT_EQ(std::string(f.EditE2.Text), "U0009");
    EXPECT_EQ(std::string(f.LabelE2.Caption), "Bonifico");
    // A code typed short is padded and described on leaving.
    SelezionaConto(f.ComboBoxA1, "04");
    // The minus sign stands for U and the figure is padded to four digits, giving U0002. The
    // description is looked up among the codes of account 04, a C account, and so comes from
    // CodCassa.cmv.
    f.EditA2.Text = "-2";
    Esci(f.EditA2);
    EXPECT_EQ(std::string(f.EditA2.Text), "U0002");
    EXPECT_EQ(std::string(f.LabelA2.Caption), "IVA acquisti");
  });
  // The active account is the one before the window.
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
}

TEST_F(RegMulTest, TheListOfDescriptionsFillsTheWindow) {
  RigaRegistrazione r;
  r[0] = "Canone", r[2] = "7", r[3] = "S", r[4] = "30,00", r[5] = "07", r[6] = "U0001", r[29] = "2";
  // A year of -1 sends the row to the general list, the one that BitBtn3 opens, instead of a
  // yearly one.
  AggiungiRegistrazioneElenco(ComponiRigaElenco(r), -1);
  Apri([](TFormRegMultipla& f) {
    f.RadioGroup1.ItemIndex = 0;
    qortest::Script<TFormTabPnota>([](TFormTabPnota& t) {
      EXPECT_EQ(std::string(t.Caption), "Elenco Descrizioni");
      t.StringGrid1.SelectCell(1, 1);
      t.BitBtn1.Click();
    });
    f.BitBtn3.Click();
    // Taking a row unchecks this box. The row also moves the window from mode 0 to mode 2, and
    // with the box still checked that change could load the template of mode 2 over the fields
    // just filled.
    EXPECT_FALSE(f.CheckBox_iniz.Checked);
    EXPECT_EQ(std::string(f.EditT1.Text), "Canone");
    EXPECT_EQ(std::string(f.EditT2.Text), "7");
    EXPECT_EQ(std::string(f.EditA1.Text), "30,00");
    EXPECT_EQ(std::string(f.ComboBoxA1.Text).substr(0, 2), "07");
    EXPECT_EQ(f.Modo(), 2);
    EXPECT_EQ(std::string(f.CheckBoxA1.Caption), "Importo 1");
  });
}

}  // namespace qpRegMul_test
