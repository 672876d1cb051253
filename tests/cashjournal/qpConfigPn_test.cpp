// Named configurations of the balance sheet ("~04") and of the search ("~11"): the lines written,
// what a load sets, and the lists that changed between store and load.
#include "cashjournal/qpConfigPn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/qoArcFile.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpBilanc.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpConfigPn_test {

class ConfigPnTest : public qortest::ArchiviTest {
 protected:
  static std::vector<std::string> Righe(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> v;
    std::string r;
    while (std::getline(in, r)) {
      if (!r.empty() && r.back() == '\r') r.pop_back();
      v.push_back(r);
    }
    return v;
  }
  static void Scrivi(const std::string& file, const std::vector<std::string>& righe) {
    std::ofstream out(file, std::ios::binary);
    for (const auto& r : righe) out << r << "\r\n";
  }
  static void Conti(TComboBox& c, int n) {
    c.Items.Clear();
    for (int i = 0; i < n; ++i) c.Items.Add("Conto " + std::to_string(i));
  }
  static void Altri(TCheckListBox& c, int n) {
    c.Items.Clear();
    for (int i = 0; i < n; ++i) c.Items.Add("Altro " + std::to_string(i));
  }
};

TEST_F(ConfigPnTest, BalanceSheetFileHasItsLinesDatesAsDayNumbersAndTheMarker) {
  TFormpBilanc f;
  Conti(f.ComboBox1, 3);
  f.ComboBox1.ItemIndex = 2;
  Altri(f.CheckListBox1, 4);
  f.CheckListBox1.Checked(1) = true;
  f.CheckListBox1.Checked(3) = true;
  f.CheckBox_Somma.Checked = true;
  f.CheckBox5.Checked = false;
  f.CheckBox3.Checked = true;
  f.DateTimePicker_dal.Date = EncodeDate(2014, 1, 1);
  f.DateTimePicker_al.Date = EncodeDate(2014, 1, 31) + 0.75;  // the time of day is not kept
  f.Edit_Somma.Text = "  12,50\t ";
  f.Edit1.Text = "E00**";
  f.RadioButton_dal.Checked = true;
  f.SpinEdit_anno.Value = 2014;
  const std::string file = dati + "prova.~04";
  ASSERT_TRUE(SalvaConfigBilancio(f, file));
  const auto r = Righe(file);
  ASSERT_EQ(r.size(), 111u);
  const std::vector<std::string> attese = {"1", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "NSNS",
                                           "2", "41640", "41670", "12,50", "E00**", "0", "1", "2014"};
  EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 20), attese);
  for (int i = 20; i < 110; ++i) EXPECT_EQ(r[i], "") << i;
  EXPECT_EQ(r[110], "ScNfilVx9Ukj");
}

TEST_F(ConfigPnTest, BalanceSheetLoadOnChangedListsAndBoxes) {
  TFormpBilanc f;
  Conti(f.ComboBox1, 7);
  Altri(f.CheckListBox1, 4);
  for (int i : {0, 2}) f.CheckListBox1.Checked(i) = true;
  f.ComboBox1.ItemIndex = 5;
  f.CheckBox9.Checked = true;
  f.CheckBox7.Checked = true;
  f.Edit1.Text = "U0003";
  f.DateTimePicker_dal.Date = EncodeDate(2014, 1, 1);
  const std::string file = dati + "b.~04";
  ASSERT_TRUE(SalvaConfigBilancio(f, file));

  TFormpBilanc g;
  Conti(g.ComboBox1, 3);
  Altri(g.CheckListBox1, 6);
  for (int i = 0; i < 6; ++i) g.CheckListBox1.Checked(i) = true;
  ASSERT_TRUE(CaricaConfigBilancio(g, file));
  std::string spunte;
  for (int i = 0; i < 6; ++i) spunte += g.CheckListBox1.Checked(i) ? 'S' : 'N';
  EXPECT_EQ(spunte, "SNSNNN");
  EXPECT_EQ(g.ComboBox1.ItemIndex(), 2);  // the last account of a shorter list
  EXPECT_TRUE(g.CheckBox9.Checked);
  EXPECT_TRUE(g.CheckBox7.Checked);
  EXPECT_TRUE(g.Edit1.Visible);  // the filter box's click handler ran
  EXPECT_EQ(g.Edit1.Text, "U0003");
  EXPECT_EQ(static_cast<double>(g.DateTimePicker_dal.Date()), 41640.0);
}

TEST_F(ConfigPnTest, SearchFileAndLoadWithAnIndexBeyondTheList) {
  TFormpRicerc f;
  Conti(f.ComboBox1, 6);
  f.ComboBox1.ItemIndex = 5;
  f.CheckBox_np.Checked = true;
  f.CheckBox4.Checked = false;
  f.Edit_ElCod.Text = "U0003";
  f.Edit3.Text = "affitto\x01 ";
  f.DateTimePicker_dal.Date = EncodeDate(2014, 1, 1);
  f.DateTimePicker_al.Date = EncodeDate(2014, 12, 31);
  f.SpinEdit_anno.Value = 2014;
  const std::string file = dati + "r.~11";
  ASSERT_TRUE(SalvaConfigRicerca(f, file));
  const auto r = Righe(file);
  ASSERT_EQ(r.size(), 80u);
  // Typing the annotation ticked its box.
  const std::vector<std::string> attese = {"1", "0", "0", "0", "1", "0", "0", "5", "41640", "42004",
                                           "U0003", "", "", "", "", "affitto", "1", "0", "2014"};
  EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 19), attese);
  EXPECT_EQ(r[79], "ScNfilVx9Ukj");

  TFormpRicerc g;
  Conti(g.ComboBox1, 3);
  g.ComboBox1.ItemIndex = 1;
  ASSERT_TRUE(CaricaConfigRicerca(g, file));
  EXPECT_EQ(g.ComboBox1.ItemIndex(), -1);
  EXPECT_TRUE(g.CheckBox_np.Checked);
  EXPECT_FALSE(g.CheckBox4.Checked);
  EXPECT_EQ(g.Edit_ElCod.Text, "U0003");
  EXPECT_EQ(g.SpinEdit_anno.Value(), 2014);
}

// Only an exact "0" clears a box; a short file's missing lines tick the boxes and read 0 as
// numbers; a line that is no number reads 0 and is reported once.
TEST_F(ConfigPnTest, BoxesAreClearOnlyOnExactlyZeroAndBadNumbersAreReported) {
  struct Caso {
    std::string riga;
    bool spuntata;
  } casi[] = {{"0", false}, {"1", true}, {"", true}, {" 0", true}, {"00", true}, {"N", true}};
  for (const Caso& c : casi) {
    const std::string file = dati + "s.~11";
    Scrivi(file, {c.riga, "0", "0", "0", "0", "0", "0", "0"});
    TFormpRicerc g;
    g.CheckBox_np.Checked = !c.spuntata;
    ASSERT_TRUE(CaricaConfigRicerca(g, file));
    EXPECT_EQ(g.CheckBox_np.Checked, c.spuntata) << "'" << c.riga << "'";
    EXPECT_TRUE(g.RadioButton_dal.Checked) << "a missing line reads ticked";
  }
  const std::string file = dati + "x.~11";
  Scrivi(file, {"1", "1", "1", "1", "1", "1", "1", "due"});
  TFormpRicerc g;
  const size_t prima = qortest::Domande().size();
  ASSERT_TRUE(CaricaConfigRicerca(g, file));
  ASSERT_EQ(qortest::Domande().size(), prima + 1);
  EXPECT_NE(qortest::Domande().back().find("Dati numerici errati in: " + file), std::string::npos);
}

// Configurations stored in the windows on Cassa and Banca Sella, loaded after "Banca Popolare" was
// added (and sorts before them): the same accounts, by their numbers. A file stored before names
// positions and still loads so; an account since deleted is said.
class ConfigContiTest : public ConfigPnTest {
 protected:
  void SetUp() override {
    ConfigPnTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca Sella"}});
    pn->Codici("CodCassa.cmv", {{"E0001", "Vendite"}, {"U0001", "Acquisti"}});
    pn->Codici("CodBanca.cmv", {{"E0001", "Bonifici"}, {"U0001", "Pagamenti"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 1, 2024);
    pn->Movimenti("02", {{2, 1, 2024, "E0001", 100}, {3, 1, 2024, "U0001", 5}, {4, 1, 2024, "E0001", 500},
                         {5, 1, 2024, "U0001", 10}});
    pn->Movimenti("01", {{2, 1, 2024, "E0001", 1450}});
  }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(ConfigContiTest, AccountsComeBackByNumberAfterAnAccountIsAdded) {
  const std::string bilancio = dati + "b.~04", ricerca = dati + "r.~11";
  qortest::Script<TFormpBilanc>([&](TFormpBilanc& f) {
    TrovaVoceCombo("Cassa", f.ComboBox1);
    for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i)
      f.CheckListBox1.Checked(i) = f.CheckListBox1.Items[i] == "Banca Sella";
    ASSERT_TRUE(SalvaConfigBilancio(f, bilancio));
    f.BitBtn1.Click();
  });
  MostraBilancio();
  qortest::Script<TFormpRicerc>([&](TFormpRicerc& f) {
    TrovaVoceCombo("Banca Sella", f.ComboBox1);
    ASSERT_TRUE(SalvaConfigRicerca(f, ricerca));
    f.BitBtn3.Click();
  });
  ApriRicercaPrimaNota();
  pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca Sella"}, {"B0003", "Banca Popolare"}});
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string principale, spuntati, cercato;
    int trovate;  // -1: no account, not searched
    std::vector<std::string> domande;
  };
  const std::string avvisoSella = "Attenzione: La configurazione indica conti che non sono più nella lista dei conti: N. 02";
  const Caso casi[] = {
      {"per numero", [] {}, "Cassa", "Banca Sella", "Banca Sella", 4, {}},
      // Stored before: positions of the list as it was ("Banca Sella", "Cassa").
      {"per posizione, come prima",
       [&] {
         for (const std::string& file : {bilancio, ricerca}) {
           std::vector<std::string> r = Righe(file);
           r[file == bilancio ? 20 : 19] = "";
           if (file == bilancio) r[21] = "";
           Scrivi(file, r);
         }
       },
       "Banca Sella", "Banca Popolare", "Banca Popolare", 0, {}},
      {"conto cancellato",
       [&] {
         pn->Conti({{"C0001", "Cassa"}, {"C0002", ""}, {"B0003", "Banca Popolare"}});
         ASSERT_TRUE(SalvaConfigurazioneRighe(bilancio, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "", "0",
                                                         "41640", "42004", "", "", "1", "0", "2024", "#02", "#01,02"},
                                              88));
         std::vector<std::string> r = Righe(ricerca);
         r[19] = "#02";
         Scrivi(ricerca, r);
       },
       "", "Cassa", "", -1, {avvisoSella}},
      // Stored with the ledger's stamp, then account 2 deleted and "Carta prepagata" typed into its
      // row: the choice names no account and says so.
      {"conto chiuso e riga riscritta",
       [&] {
         pn->Conti({{"C0001", "Cassa"}, {"B0002", "Carta prepagata"}, {"B0003", "Banca Popolare"}});
         qortest::WriteFileBytes(dati + "ContiStorico.Dat", "C|02|Banca Sella\r\n");
         ASSERT_TRUE(SalvaConfigurazioneRighe(bilancio, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "", "0",
                                                         "41640", "42004", "", "", "1", "0", "2024", "#02,@0",
                                                         "#01,02,@0"},
                                              88));
         std::vector<std::string> r = Righe(ricerca);
         r[19] = "#02,@0";
         Scrivi(ricerca, r);
       },
       "", "Cassa", "", -1, {avvisoSella}},
      // Stored after it (the stamp counts the deletion): "Carta prepagata" itself, no word.
      {"salvata dopo la riga riscritta",
       [&] {
         ASSERT_TRUE(SalvaConfigurazioneRighe(bilancio, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "", "0",
                                                         "41640", "42004", "", "", "1", "0", "2024", "#02,@1",
                                                         "#01,02,@1"},
                                              88));
         std::vector<std::string> r = Righe(ricerca);
         r[19] = "#02,@1";
         Scrivi(ricerca, r);
       },
       "Carta prepagata", "Carta prepagata,Cassa", "Carta prepagata", 4, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    c.prepara();
    ModalDriver::Reset();
    qortest::Script<TFormpBilanc>([&](TFormpBilanc& f) {
      ASSERT_TRUE(CaricaConfigBilancio(f, bilancio));
      EXPECT_EQ(std::string(f.ComboBox1.Text), c.principale);
      std::string spuntati;
      for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i)
        if (f.CheckListBox1.Checked(i)) spuntati += (spuntati.empty() ? "" : ",") + f.CheckListBox1.Items[i];
      EXPECT_EQ(spuntati, c.spuntati);
      f.BitBtn1.Click();
    });
    MostraBilancio();
    EXPECT_EQ(qortest::Domande(), c.domande);
    ModalDriver::Reset();
    qortest::Script<TFormpRicerc>([&](TFormpRicerc& f) {
      ASSERT_TRUE(CaricaConfigRicerca(f, ricerca));
      EXPECT_EQ(std::string(f.ComboBox1.Text), c.cercato);
      if (c.trovate >= 0) {
        f.SpinEdit_anno.Value = 2024;
        f.BitBtn1.Click();
        EXPECT_EQ(StatoRicercaPn.Trovate, c.trovate);
      }
      f.BitBtn3.Click();
    });
    ApriRicercaPrimaNota();
    if (!c.domande.empty()) {
      EXPECT_EQ(qortest::Domande().front(), c.domande.front());
    }
  }
}

// "Bilancio" stored on Cassa with Banca Sella among the other accounts, loaded after "Banca
// Popolare" was added (it sorts before them, and has movements of its own): the figures are Cassa's
// and Banca Sella's. January 2024: Cassa 1 000,00 in and 500,00 out; Banca Sella 300,00 in and 95,00
// out, February 150,00 in; Banca Popolare 7 000,00 in and 3 000,00 out. Worked by hand: in 1 000 +
// 300 + 150 = 1 450,00, out 500 + 95 = 595,00, balance 855,00.
TEST_F(ConfigContiTest, BalanceSheetFiguresOfTheStoredAccountsAfterAnAccountIsAdded) {
  pn->Movimenti("01", {{2, 1, 2024, "E0001", 1000}, {15, 1, 2024, "U0001", 500}});
  pn->Movimenti("02", {{10, 1, 2024, "E0001", 300}, {20, 1, 2024, "U0001", 95}, {5, 2, 2024, "E0001", 150}});
  pn->Movimenti("03", {{3, 1, 2024, "E0001", 7000}, {4, 1, 2024, "U0001", 3000}});
  const std::string bilancio = dati + "b.~04";
  const auto totali = [](const TFormpBilanc& f) {
    for (int r = 1; r < f.JvSg.RowCount; ++r)
      if (f.JvSg.Cells(cbDescrizione, r) == std::string("~ Totali ~"))
        return std::string(f.JvSg.Cells(cbEntrate, r)) + " / " + f.JvSg.Cells(cbUscite, r) + " / " +
               f.JvSg.Cells(cbSomma, r);
    return std::string("nessun totale");
  };
  qortest::Script<TFormpBilanc>([&](TFormpBilanc& f) {
    TrovaVoceCombo("Cassa", f.ComboBox1);
    f.RadioButton_anno.Checked = true;
    f.SpinEdit_anno.Value = 2024;
    f.CheckBox9.Checked = true;
    f.CheckBox10.Checked = false;
    for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i)
      f.CheckListBox1.Checked(i) = f.CheckListBox1.Items[i] == "Banca Sella";
    f.BitBtn3.Click();
    EXPECT_EQ(totali(f), "1 450,00 / 595,00 / 855,00");
    ASSERT_TRUE(SalvaConfigBilancio(f, bilancio));
    f.BitBtn1.Click();
  });
  MostraBilancio();
  pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca Sella"}, {"B0003", "Banca Popolare"}});
  ModalDriver::Reset();
  qortest::Script<TFormpBilanc>([&](TFormpBilanc& f) {
    ASSERT_TRUE(CaricaConfigBilancio(f, bilancio));
    f.BitBtn3.Click();
    EXPECT_EQ(std::string(f.ComboBox1.Text), "Cassa");
    EXPECT_EQ(totali(f), "1 450,00 / 595,00 / 855,00");
    f.BitBtn1.Click();
  });
  MostraBilancio();
  EXPECT_TRUE(qortest::Domande().empty());
}

// The windows that open on the active account find it by its number: after "Cassa" was renamed
// "Cassa Centrale" in "Lista conti" the balance sheet and the search show it; preferences of
// earlier versions without a number find it by its description; an account deleted and another
// typed into its row is not taken for it.
TEST_F(ConfigContiTest, TheActiveAccountIsFoundByItsNumberAfterARename) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> conti;
    std::string storico;         // "ContiStorico.Dat"
    std::string numero, descrizione;  // the active account as the preferences keep it
    std::string mostrato;
  };
  const Caso casi[] = {
      {"rinominato", {{"C0001", "Cassa Centrale"}, {"B0002", "Banca Sella"}}, "R|01|Cassa|Cassa Centrale\r\n", "01",
       "Cassa", "Cassa Centrale"},
      {"senza numero", {{"C0001", "Cassa"}, {"B0002", "Banca Sella"}}, "", "", "Cassa", "Cassa"},
      {"cancellato e riscritto", {{"C0001", "Cassa Nuova"}, {"B0002", "Banca Sella"}}, "C|01|Cassa\r\n", "01", "Cassa",
       ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    pn->Conti(c.conti);
    qortest::WriteFileBytes(dati + "ContiStorico.Dat", c.storico);
    qortest::PrimaNotaProva::Attiva(c.numero, c.descrizione, 'C', 1, 2024);
    ModalDriver::Reset();
    qortest::Script<TFormpBilanc>([&](TFormpBilanc& f) {
      EXPECT_EQ(std::string(f.ComboBox1.Text), c.mostrato);
      f.BitBtn1.Click();
    });
    MostraBilancio();
    qortest::PrimaNotaProva::Attiva(c.numero, c.descrizione, 'C', 1, 2024);
    qortest::Script<TFormpRicerc>([&](TFormpRicerc& f) {
      EXPECT_EQ(std::string(f.ComboBox1.Text), c.mostrato);
      f.BitBtn3.Click();
    });
    ApriRicercaPrimaNota();
  }
}

TEST_F(ConfigPnTest, MissingFileSetsNothing) {
  TFormpBilanc g;
  g.Edit1.Text = "U0003";
  EXPECT_FALSE(CaricaConfigBilancio(g, dati + "manca.~04"));
  EXPECT_EQ(g.Edit1.Text, "U0003");
}

}  // namespace qpConfigPn_test
