// The counter-sale and loading parameters: defaults of each family, the twelve-line files, bad
// numbers, a save that cannot be written, killed or cut short by a full disk, and the window.
#include "countersale/qoSysDet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "countersale/qoSysDetForm.h"
#include "platform/os/QorFile.h"
#include "support/Accessi.h"
#include "support/Finestre.h"
#include "support/GiroLegami.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

using qortest::Rispondi;

namespace qoSysDet_test {
namespace {

// Checks the counter-sale and loading parameters through the global record ParametriDettaglio,
// which load, save and window all share. A test therefore sets or clears the record before it
// relies on it. The fixture points the documents folder at the test's directory, so the expected
// files are found at dir plus the name from NomeFileParametri, and messages to the user are read
// back from the windows ModalDriver recorded.
class SysDetTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // Must follow the base SetUp. File names are appended to dir without a separator, so dir has
    // to end with one.
    Cartelle.CartellaDocumenti = dir;
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  std::vector<std::string> Righe(bool vendita) const { return qortest::ReadLines(dir + NomeFileParametri(vendita)); }
};

// The record as one line of text, so a table of cases can compare it whole.
std::string Testo(const RecParametriDettaglio& p) {
  // Flags print as 0 or 1 and reals with the stream's default six significant digits, so 1234.5
  // compares exactly while a longer number would be rounded.
  std::ostringstream s;
  s << p.QtaIniziale << " " << p.TipoSconto << " " << p.ColonnaFinale << " " << p.Sconto1 << " " << p.Sconto2 << " "
    << p.Sconto3 << " " << p.NumListino << " " << p.LunghMinStampa << " " << p.NumCopie << " " << p.RigheIniziali
    << " " << p.SegnalaGiacenza << " " << p.DigitaDescrizione;
  return s.str();
}

TEST_F(SysDetTest, FirstStartGivesEachFamilyItsDefaults) {
  struct Caso {
    bool vendita;
    std::string nome, atteso;
  } casi[] = {
      {true, "DtSysDet.dat", "1 1 5 0 0 0 1 10 1 0 0 0"},
      {false, "DtSysCar.dat", "1 1 6 0 0 0 7 10 1 0 0 0"},
  };
  for (const Caso& c : casi) {
    // 4 is the default list of neither family (1 and 7), so a load that left the old record in
    // place would show up in the comparison.
    ParametriDettaglio.NumListino = 4;
    // False only says that no file was read; the record is still filled with the family's
    // defaults.
    EXPECT_FALSE(CaricaParametriDettaglio(c.vendita));
    EXPECT_EQ(Testo(ParametriDettaglio), c.atteso) << c.nome;
    EXPECT_EQ(NomeFileParametri(c.vendita), c.nome);
  }
  EXPECT_TRUE(Messaggi().empty()) << "a missing file is no error";
}

TEST_F(SysDetTest, TheFileIsTwelveLinesOfRealsIntegersAndFlags) {
  ParametriDettaglio = {2.5, 3, 9, 12.5, 5, 2, 4, 20, 2, 3, true, false};
  // A value above a thousand shows both separators in the file: 1234.5 is written as "1 234,5",
  // with a space for thousands and a decimal comma.
  ParametriDettaglio.QtaIniziale = 1234.5;
  ASSERT_TRUE(SalvaParametriDettaglio(true));
  EXPECT_EQ(Righe(true), (std::vector<std::string>{"1 234,5", "3", "9", "12,5", "5", "2", "4", "20", "2",
                                                   "3", "1", "0"}));
  EXPECT_FALSE(std::filesystem::exists(dir + "DtSysCar.dat")) << "each family writes only its own file";
  // Cleared so that the values compared below can only have come from the file.
  ParametriDettaglio = {};
  ASSERT_TRUE(CaricaParametriDettaglio(true));
  EXPECT_EQ(Testo(ParametriDettaglio), "1234.5 3 9 12.5 5 2 4 20 2 3 1 0");
  // The loading never reads the sale's file.
  ASSERT_FALSE(CaricaParametriDettaglio(false));
  EXPECT_EQ(Testo(ParametriDettaglio), "1 1 6 0 0 0 7 10 1 0 0 0");
}

TEST_F(SysDetTest, ReadingFlagsShortFilesAndBadNumbers) {
  // The lines stand in the order Testo prints the fields; messaggi is how many message windows the
  // load may show.
  struct Caso {
    std::vector<std::string> righe;
    std::string atteso;
    size_t messaggi;
  } casi[] = {
      // any integer above 0 is true
      {{"1", "0", "5", "0", "0", "0", "1", "10", "1", "0", "7", "-1"}, "1 0 5 0 0 0 1 10 1 0 1 0", 0},
      // a short file keeps the defaults of the lines it lacks
      {{"3,000000", "2", "8"}, "3 2 8 0 0 0 1 10 1 0 0 0", 0},
      // two bad values: each counts as 0, the rest is read, one message after the whole file
      {{"x", "2", "8", "1", "z", "0", "3", "10", "1", "0", "1", "1"}, "0 2 8 1 0 0 3 10 1 0 1 1", 1},
      // an exponent is a number
      {{"1.0000000000000000E+0002"}, "100 1 5 0 0 0 1 10 1 0 0 0", 0},
  };
  for (const Caso& c : casi) {
    // Forgets the windows of the previous case, otherwise its message would be counted again here.
    ModalDriver::Reset();
    qortest::WriteFileBytes(dir + "DtSysDet.dat", qortest::JoinLines(c.righe));
    // The load succeeds even with bad numbers. In the third case "x" makes the initial quantity 0,
    // not its default 1, and the lines after it are still read.
    ASSERT_TRUE(CaricaParametriDettaglio(true));
    EXPECT_EQ(Testo(ParametriDettaglio), c.atteso) << c.righe[0];
    // Stops the test on a wrong count, so the index 0 used next exists whenever a message is
    // expected.
    ASSERT_EQ(Messaggi().size(), c.messaggi) << c.righe[0];
    if (c.messaggi) EXPECT_NE(Messaggi()[0].find("Dati numerici errati"), std::string::npos);
  }
}

TEST_F(SysDetTest, AFileThatCannotBeWrittenIsToldAndTheOldOneStays) {
  qortest::WriteFileBytes(dir + "DtSysDet.dat", "vecchio\r\n");
  // The folder refuses new files: the save cannot even start.
  ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
  const bool salvato = SalvaParametriDettaglio(true);
  // Restored before any check can end the test, so the folder can be written again whatever the
  // outcome.
  chmod(dir.c_str(), 0700);
  // Permission bits do not stop root, so the checks below would not hold for it.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  EXPECT_FALSE(salvato);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find(dir + "DtSysDet.dat"), std::string::npos) << Messaggi()[0];
  EXPECT_EQ(qortest::ReadFileBytes(dir + "DtSysDet.dat"), "vecchio\r\n");
}

TEST_F(SysDetTest, ASaveCutShortByAFullDiskLeavesTheOldFileWhole) {
  const std::string p = dir + "DtSysCar.dat";
  ParametriDettaglio.NumListino = 3;
  ASSERT_TRUE(SalvaParametriDettaglio(false));
  const std::string vecchio = qortest::ReadFileBytes(p);
  // Runs in a child process, so neither the size limit nor the changed record reaches this one.
  // Twelve lines of at least one digit and a line end need 24 bytes or more, so a limit of 20 is
  // bound to cut the save.
  const int esito = qortest::EsitoInFiglio([] {
    qortest::LimitaDimensioneFile(20);
    ParametriDettaglio.NumListino = 5;
    ParametriDettaglio.QtaIniziale = 123456789;
    return SalvaParametriDettaglio(false) ? 1 : 0;
  });
  EXPECT_EQ(esito, 0) << "the save reports its failure";
  EXPECT_EQ(qortest::ReadFileBytes(p), vecchio);
}

TEST_F(SysDetTest, ASaveKilledAtAnyWriteLeavesTheOldFileOrTheNewOneWhole) {
  const std::string p = dir + "DtSysDet.dat";
  ParametriDettaglio.NumListino = 3;
  ASSERT_TRUE(SalvaParametriDettaglio(true));
  const std::string vecchio = qortest::ReadFileBytes(p);
  // The record keeps list 5 from here on, so every save in the loop writes exactly the text held
  // in nuovo.
  ParametriDettaglio.NumListino = 5;
  ASSERT_TRUE(SalvaParametriDettaglio(true));
  const std::string nuovo = qortest::ReadFileBytes(p);
  int uccisi = 0;
  // Moves the kill one call further each round, starting again from the old file. The loop ends at
  // the first round in which the child is not killed; 60 is only an upper bound.
  for (int n = 1; n <= 60; ++n) {
    qortest::WriteFileBytes(p, vecchio);
    if (!qortest::UccidiAllaChiamata([] { return SalvaParametriDettaglio(true) ? 0 : 1; }, n)) break;
    ++uccisi;
    const std::string letto = qortest::ReadFileBytes(p);
    EXPECT_TRUE(letto == vecchio || letto == nuovo) << "killed at write " << n << ": " << letto;
  }
#if defined(__x86_64__)
  // Without this check the test would pass even if no save had been killed. Other processors are
  // not held to it.
  EXPECT_GT(uccisi, 0);
#endif
}

// ------------------------------------------------------------------ the window

TEST_F(SysDetTest, TheWindowShowsTheFamilysCaptionsItemsAndNotes) {
  struct Caso {
    bool vendita;
    std::string titolo, casella, guida;
    // The note number of Edit4; the check box's is 9 higher, so 210 for the sale and 110 for the
    // loading.
    int notaEdit4;
  } casi[] = {
      {true, "Parametri Vendita al Dettaglio", "Segnalare se la giacenza di un articolo è minore di zero",
       "utilita\\parametri_vendite_dett.html", 201},
      {false, "Parametri Carico Prodotti", "Segnalare se un articolo non è in anagrafica",
       "utilita\\parametri_carico_prod.html", 101},
  };
  for (const Caso& c : casi) {
    TFormSysDet f;
    f.Prepara(c.vendita);
    EXPECT_EQ(std::string(f.Caption), c.titolo);
    EXPECT_EQ(std::string(f.CheckBox_gmz.Caption), c.casella);
    EXPECT_EQ(f.Cornice.PaginaGuida, c.guida);
    EXPECT_EQ(f.Edit4.Tag, c.notaEdit4);
    EXPECT_EQ(f.CheckBox_gmz.Tag, c.notaEdit4 + 9);
    ASSERT_EQ(f.RadioGroup2.Items.Count(), 14);
    EXPECT_EQ(f.RadioGroup2.Items[0], "tutti i campi");
    EXPECT_EQ(f.RadioGroup2.Items[5], "Prezzo");
    EXPECT_EQ(f.RadioGroup2.Items[9], "N. colli");
  }
}

TEST_F(SysDetTest, ControlsShowTheRecordBlankZerosAndTheLastItemForAnIndexBeyond) {
  TFormSysDet f;
  f.Prepara(true);
  ParametriDettaglio = {};
  // Beyond the 14 items, so the last one, index 13, is selected instead of none. The discount type
  // 9 likewise ends at index 4.
  ParametriDettaglio.ColonnaFinale = 40;
  ParametriDettaglio.TipoSconto = 9;
  ParametriDettaglio.Sconto1 = 12.5;
  f.RiempiControlli();
  EXPECT_EQ(f.RadioGroup2.ItemIndex(), 13);
  EXPECT_EQ(f.RadioGroup1.ItemIndex(), 4);
  // Built with the same format and function as the program's, so the check does not fix the number
  // of decimals.
  EXPECT_EQ(std::string(f.Edit1.Text), FormattaNumero(OpzioniComuni.FormatoPercentuali, true, 12.5));
  EXPECT_EQ(std::string(f.Edit2.Text), "");
  EXPECT_EQ(std::string(f.Edit3.Text), "");
  EXPECT_EQ(f.SpinEdit2.Value(), 10);
}

TEST_F(SysDetTest, EveryControlGoesIntoTheRecordAndBack) {
  TFormSysDet a, b;
  a.Prepara(true);
  b.Prepara(true);
  a.RiempiControlli();
  // Window a writes the shared record and window b fills itself from it, so a control forgotten in
  // either copy is reported as lost.
  EXPECT_EQ(qortest::ControlliPersi(a, b, [&] { a.CopiaControlli(); }, [&] { b.RiempiControlli(); },
                                    {&a.CheckBox27}),
            std::vector<std::string>{});
}

TEST_F(SysDetTest, OkSavesAndBadNumbersAreToldOnceButSaved) {
  // The script is registered first because it runs while ApriParametriDettaglio has the window
  // open.
  qortest::Script<TFormSysDet>([](TFormSysDet& f) {
    EXPECT_EQ(f.SpinEdit1.Value(), 7) << "the loading's list";
    f.Edit4.Text = "abc";
    f.Edit2.Text = "x";
    f.SpinEdit3.Value = 3;
    f.CheckBox_dig.Checked = true;
    f.BitBtn_Ok.Click();
  });
  ApriParametriDettaglio(false);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Dati numerici errati"), std::string::npos);
  // With no file the window starts from the loading's defaults. "abc" turns the first line from 1
  // to 0, "x" leaves a discount at its default 0, and the copies become 3 and the last flag 1.
  EXPECT_EQ(Righe(false), (std::vector<std::string>{"0", "1", "6", "0", "0", "0", "7", "10", "3", "0", "0", "1"}));
}

TEST_F(SysDetTest, CancelAfterRestoreLeavesTheFileButTheRecordHoldsTheDefaults) {
  ParametriDettaglio.NumListino = 4;
  ParametriDettaglio.NumCopie = 3;
  ASSERT_TRUE(SalvaParametriDettaglio(true));
  const std::string prima = qortest::ReadFileBytes(dir + "DtSysDet.dat");
  // Prepares the yes to the confirmation that the restore button asks.
  Rispondi(true);
  qortest::Script<TFormSysDet>([](TFormSysDet& f) {
    EXPECT_EQ(f.SpinEdit1.Value(), 4);
    f.Button_def2.Click();
    EXPECT_EQ(f.SpinEdit1.Value(), 1);
    EXPECT_EQ(f.SpinEdit3.Value(), 1);
    f.BitBtn_Annulla.Click();
  });
  ApriParametriDettaglio(true);
  EXPECT_EQ(qortest::Domande()[0], "Confermi \"Ripristino\" parametri di default");
  EXPECT_EQ(qortest::ReadFileBytes(dir + "DtSysDet.dat"), prima);
  // The restore writes straight into the record and Cancel does not undo it: the file still says
  // list 4 while the record says 1, until the next load.
  EXPECT_EQ(ParametriDettaglio.NumListino, 1);
}

TEST_F(SysDetTest, AFailedSaveKeepsTheWindowOpen) {
  // This folder is never created, so the save has nowhere to write.
  Cartelle.CartellaDocumenti = dir + "manca";
  bool aperta = false;
  qortest::Script<TFormSysDet>([&](TFormSysDet& f) {
    f.SpinEdit1.Value = 3;
    f.BitBtn_Ok.Click();
    // Read before Cancel, which changes the window's result. As aperta starts false, a script that
    // never ran fails the test too.
    aperta = f.ModalResult == mrNone && !f.Confermato;
    f.BitBtn_Annulla.Click();
  });
  ApriParametriDettaglio(true);
  EXPECT_TRUE(aperta);
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("manca/DtSysDet.dat"), std::string::npos) << Messaggi()[0];
}

TEST_F(SysDetTest, WithoutTheRightsOfArea17TheWindowDoesNotOpen) {
  // Denies area 17 to the user; the refusal must come as one message, before any window is shown.
  qortest::UtenteConAccesso(17, 'N');
  ApriParametriDettaglio(true);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormSysDet").empty());
  ASSERT_EQ(Messaggi().size(), 1u);
}

}  // namespace
}  // namespace qoSysDet_test
