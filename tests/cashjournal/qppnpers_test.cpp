// The summary sheet customisation: built-in entries, the default file, the window's buttons and a
// default file written whole when the save is killed or the disk is full.
#include "cashjournal/qppnpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cashjournal/qppnpersForm.h"
#include "common/qoGlobal.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qppnpers_test {

class PersonalizzaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaServer = dati;
  }
  static void Apri(const std::function<void(TFormPnPers&)>& fn) {
    qortest::Script<TFormPnPers>(fn);
    ApriPersonalizzaPrNota();
  }
  std::string File() const { return dati + "NomiPn.dat"; }
};

TEST_F(PersonalizzaTest, BuiltInEntriesAndTheDefaultFile) {
  CaricaNomiPn();  // no file: the built-in entries
  const std::vector<RecVocePrNota> attese = {{"Cassa", "Entrate", "01"},   {"", "Uscite", ""},
                                             {"Banca 1", "Entrate", "02"}, {"", "Uscite", ""},
                                             {"Banca 2", "Entrate", "03"}, {"", "Uscite", ""}};
  for (size_t i = 0; i < 12; ++i)
    EXPECT_EQ(PersonalizzazionePrNota[i], i < attese.size() ? attese[i] : RecVocePrNota{}) << i;
  // A short file: what it lacks reads empty.
  qortest::WriteFileBytes(File(), "Posta\r\n Entrate \r\n04 05\r\nAltro\r\n");
  CaricaNomiPn();
  EXPECT_EQ(PersonalizzazionePrNota[0], (RecVocePrNota{"Posta", " Entrate ", "04 05"}));
  EXPECT_EQ(PersonalizzazionePrNota[1], (RecVocePrNota{"Altro", "", ""}));
  EXPECT_EQ(PersonalizzazionePrNota[2], RecVocePrNota{});
  ASSERT_TRUE(SalvaNomiPn());
  EXPECT_EQ(qortest::ReadLines(File()).size(), 36u);
}

TEST_F(PersonalizzaTest, TheWindowChangesTheEntriesOnlyWithOk) {
  CaricaNomiPn();
  PersonalizzazionePrNota[6] = {"Posta", "Entrate", "04"};
  const auto prima = PersonalizzazionePrNota;
  // "Dati Iniziali" then "Annulla": nothing changes.
  Apri([](TFormPnPers& f) {
    EXPECT_EQ(f.StringGrid1.Cells(1, 7), "Posta");
    f.Button_iniz.Click();
    EXPECT_EQ(f.StringGrid1.Cells(1, 7), "");
    f.BitBtn2.Click();
  });
  EXPECT_EQ(PersonalizzazionePrNota, prima);
  // "Salva su Def." then "Annulla": the old entries in memory, the new ones in the file.
  Apri([](TFormPnPers& f) {
    f.StringGrid1.EditCell(1, 8, "  Carta  ");
    f.BitBtn4.Click();
    f.BitBtn2.Click();
  });
  EXPECT_EQ(PersonalizzazionePrNota, prima);
  const auto righe = qortest::ReadLines(File());
  ASSERT_EQ(righe.size(), 36u);
  EXPECT_EQ(righe[21], "Carta");
  // "OK": the cells, trimmed.
  Apri([](TFormPnPers& f) {
    f.StringGrid1.EditCell(3, 8, " 06 ");
    f.BitBtn1.Click();
  });
  EXPECT_EQ(PersonalizzazionePrNota[7], (RecVocePrNota{"", "", "06"}));
  // "Carica da Def." then "OK": the file's entries.
  Apri([](TFormPnPers& f) {
    f.BitBtn3.Click();
    EXPECT_EQ(f.StringGrid1.Cells(1, 8), "Carta");
    f.BitBtn1.Click();
  });
  EXPECT_EQ(PersonalizzazionePrNota[7].Descrizione, "Carta");
}

// The accounts of a column: "1" is account 01, and the window says so; what is no account number
// is left out and said; two-digit numbers, alone or run together, pass as typed.
TEST_F(PersonalizzaTest, OneDigitAccountsAreReadAndSaid) {
  struct Caso {
    const char* scritto;
    const char* letto;
    const char* avviso;  // "" none
  };
  const Caso casi[] = {
      {"01 02", "01 02", ""},
      {"0102", "0102", ""},
      {"1", "01", "Colonna 1: letto \"1\" come \"01\"\n"},
      {"1, 12;3", "01 12 03", "Colonna 1: letto \"1\" come \"01\", \"3\" come \"03\"\n"},
      {"01 x 123", "01", "Colonna 1: tolto \"x\", \"123\": non è un numero di conto di due cifre\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.scritto);
    CaricaNomiPn();
    ModalDriver::Reset();
    Apri([&](TFormPnPers& f) {
      f.StringGrid1.EditCell(3, 1, c.scritto);
      f.BitBtn1.Click();
    });
    EXPECT_EQ(PersonalizzazionePrNota[0].Conti, c.letto);
    const auto d = qortest::Domande();
    if (*c.avviso)
      EXPECT_NE(std::find(d.begin(), d.end(), c.avviso), d.end());
    else
      EXPECT_TRUE(d.empty());
  }
}

// "Salva su Def." over a default another station saved since this one read it asks first.
TEST_F(PersonalizzaTest, TheDefaultSavedElsewhereMeanwhileIsReplacedOnlyWhenSaid) {
  CaricaNomiPn();
  ASSERT_TRUE(SalvaNomiPn());
  const std::string altra = qortest::ReadFileBytes(File());
  std::string modificata = altra;
  modificata.replace(0, 5, "Posta");  // "Cassa" of the first entry, as another station saved it
  qortest::WriteFileBytes(File(), modificata);
  PersonalizzazionePrNota[2].Descrizione = "Banca A";
  qortest::Rispondi(false);
  EXPECT_FALSE(SalvaNomiPn());
  EXPECT_EQ(qortest::Domande().back(),
            "Le intestazioni predefinite (\"NomiPn.dat\") sono state salvate da un'altra postazione dopo che questa "
            "le ha lette: sostituirle con queste");
  EXPECT_EQ(qortest::ReadFileBytes(File()), modificata);
  qortest::Rispondi(true);
  EXPECT_TRUE(SalvaNomiPn());
  EXPECT_EQ(qortest::ReadLines(File())[6], "Banca A");
}

// Written aside and renamed: killed at any write, or cut by a full disk, the old default is whole.
TEST_F(PersonalizzaTest, AKilledOrFullDiskSaveKeepsTheOldDefault) {
  CaricaNomiPn();
  ASSERT_TRUE(SalvaNomiPn());
  const std::string vecchio = qortest::ReadFileBytes(File());
  auto salva = [] {
    ModalDriver::Reset();
    PersonalizzazionePrNota[11] = {std::string(200, 'x'), "Uscite", "09"};
    return SalvaNomiPn() ? 0 : 1;
  };
  bool ucciso = true;
  for (int n = 1; ucciso && n < 30; ++n) {
    SCOPED_TRACE(n);
    std::fflush(nullptr);
    ucciso = qortest::UccidiAllaChiamata(salva, n);
    const std::string ora = qortest::ReadFileBytes(File());
    if (ora != vecchio) {
      EXPECT_EQ(qortest::ReadLines(File()).size(), 36u);
      EXPECT_EQ(qortest::ReadLines(File())[33], std::string(200, 'x'));
    }
    qortest::WriteFileBytes(File(), vecchio);
  }
  EXPECT_FALSE(ucciso);
  std::fflush(nullptr);
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              qortest::LimitaDimensioneFile(static_cast<int64_t>(vecchio.size()) + 10);
              const int esito = salva();
              const auto mostrati = ModalDriver::Shown();
              const bool detto = !mostrati.empty() && mostrati.back().Text.find("Nel salvataggio dati") != std::string::npos;
              return esito == 1 && detto && qortest::ReadFileBytes(File()) == vecchio ? 0 : 2;
            }),
            0);
  EXPECT_EQ(qortest::ReadFileBytes(File()), vecchio);
}

}  // namespace qppnpers_test
