// The total balances: accounts up to a month, single cards, the lettered groups and the printout.
#include "cashjournal/qpsaltot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "cashjournal/qpsaltotForm.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibNum.h"
#include "platform/ui/Classes.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpsaltot_test {

class SaldiTotaliTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"N0003", "Carta"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
    pn->Movimenti("01", {{5, 1, 2024, "E0001", 100}, {5, 3, 2024, "U0001", 30}, {5, 4, 2024, "E0001", 1000}});
    pn->Movimenti("02", {{5, 2, 2024, "E0001", 50}});
    pn->Movimenti("03", {{5, 12, 2023, "E0001", 7}, {31, 3, 2024, "U0001", 2}, {1, 4, 2024, "U0001", 500}}, true);
  }
  static void Apri(const std::function<void(TFormpSalTot&)>& fn) {
    qortest::Script<TFormpSalTot>([fn](TFormpSalTot& f) {
      fn(f);
      f.BitBtn2.Click();
    });
    MostraSaldiTotali();
  }
  static std::string I(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(SaldiTotaliTest, UpToTheMonthForCardAccountsAndSingleCards) {
  Apri([&](TFormpSalTot& f) {
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 2);  // Marzo, the active month
    EXPECT_EQ(f.Righe, 3);
    EXPECT_EQ(f.JvSg.Cells(cstNumero, 1), "01");
    EXPECT_EQ(f.JvSg.Cells(cstConto, 3), "Carta   [unico]");
    EXPECT_TRUE(f.CheckBox1.Visible);
    EXPECT_EQ(f.JvSg.Cells(cstEntrate, 1), I(100));
    EXPECT_EQ(f.JvSg.Cells(cstUscite, 1), I(30));
    EXPECT_EQ(f.JvSg.Cells(cstSaldo, 1), I(70));
    EXPECT_EQ(f.JvSg.Cells(cstSaldo, 2), I(50));
    // The single card up to 31 March, earlier years included.
    EXPECT_EQ(f.JvSg.Cells(cstEntrate, 3), I(7));
    EXPECT_EQ(f.JvSg.Cells(cstUscite, 3), I(2));
    f.CheckBox1.Checked = true;
    f.BitBtn1.Click();
    EXPECT_EQ(f.JvSg.Cells(cstEntrate, 3), "");
    EXPECT_EQ(f.JvSg.Cells(cstSaldo, 3), I(-2));
    // All in group A.
    EXPECT_EQ(std::string(f.Label6.Caption), I(118));
    EXPECT_TRUE(f.Label2.Visible);
    EXPECT_FALSE(f.Label3.Visible);
  });
  // The balances files of the card accounts were rebuilt; the active account is back.
  EXPECT_EQ(qortest::ReadLines(dati + "SLD00002.24").size(), 24u);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(PrimaNota.SchedaUnicaOk, false);
}

TEST_F(SaldiTotaliTest, GroupLettersTypedEmptiedAndKept) {
  Apri([&](TFormpSalTot& f) {
    // "b" confirmed with Enter on two rows.
    for (int r : {1, 2}) {
      f.JvSg.SelectCell(cstGruppo, r);
      f.JvSg.EditCell(cstGruppo, r, "b");
      f.JvSg.KeyDown(VK_RETURN);
    }
    EXPECT_EQ(f.JvSg.Cells(cstGruppo, 1), "B");
    EXPECT_EQ(std::string(f.Label7.Caption), I(120));
    EXPECT_TRUE(f.Label3.Visible);
    EXPECT_EQ(std::string(f.Label6.Caption), I(5));  // the single card, still A
    // Emptied and confirmed: A.
    f.JvSg.SelectCell(cstGruppo, 2);
    f.JvSg.EditCell(cstGruppo, 2, "");
    f.JvSg.KeyDown(VK_RETURN);
    EXPECT_EQ(f.JvSg.Cells(cstGruppo, 2), "A");
    EXPECT_EQ(std::string(f.Label6.Caption), I(55));
    // Emptied without confirming, then "Calcola": "." in no group.
    f.JvSg.EditCell(cstGruppo, 3, "");
    f.BitBtn1.Click();
    EXPECT_EQ(f.JvSg.Cells(cstGruppo, 3), ".");
    EXPECT_EQ(std::string(f.Label6.Caption), I(50));
    EXPECT_EQ(std::string(f.Label7.Caption), I(70));
  });
  EXPECT_EQ(UltConti.pSalTotConti.substr(0, 4), "BA.A");  // no account on row 4: its letter kept
  // Kept for the next opening.
  Apri([&](TFormpSalTot& f) { EXPECT_EQ(f.JvSg.Cells(cstGruppo, 3), "."); });
}

// "Banca" in group B; the grid sorted by a column, then "Calcola": the letters stay with their
// accounts (A: Cassa 70 + Carta 5; B: Banca 50), stored and found again on reopening.
TEST_F(SaldiTotaliTest, GroupLettersFollowTheirAccountsWhateverTheOrder) {
  struct Caso {
    const char* nome;
    int colonna;
    bool crescente;
  } casi[] = {
      {"per conto", cstConto, true}, {"per gruppo", cstGruppo, true}, {"per uscite", cstUscite, true},
      {"per numero, decrescente", cstNumero, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    UltConti.pSalTotConti.clear();
    Apri([&](TFormpSalTot& f) {
      f.JvSg.SelectCell(cstGruppo, 2);
      f.JvSg.EditCell(cstGruppo, 2, "B");
      f.JvSg.KeyDown(VK_RETURN);
      f.JvSg.SelectCell(c.colonna, 1);
      (c.crescente ? f.Button_ordCre : f.Button_ordDec).Click();
      f.BitBtn1.Click();
      EXPECT_EQ(std::string(f.Label6.Caption), I(75));
      EXPECT_EQ(std::string(f.Label7.Caption), I(50));
    });
    EXPECT_EQ(UltConti.pSalTotConti.substr(0, 3), "ABA");
    Apri([&](TFormpSalTot& f) {
      EXPECT_EQ(f.JvSg.Cells(cstGruppo, 2), "B");
      EXPECT_EQ(std::string(f.Label6.Caption), I(75));
      EXPECT_EQ(std::string(f.Label7.Caption), I(50));
    });
  }
}

// An account added in "Lista conti" after a "Calcola": a place that had no account takes its
// account into group A (the default), a place emptied keeps the letter its account had, as it keeps
// its cards. Cassa 70 (A), Banca 50 (B), Carta 5 (A); the new account's card holds 40 by March.
TEST_F(SaldiTotaliTest, AnAccountAddedLaterCountsInItsPlacesGroup) {
  struct Caso {
    const char* nome;
    int posto;           // where "Lista conti" types the new account
    bool svuota;         // that place's account emptied (and "Calcola" pressed) first
    const char* lettera;  // the new account's group on reopening
    const char* totaleA;
    const char* totaleB;
  } casi[] = {
      {"a new place", 4, false, "A", "115", "50"},
      {"the place of an account emptied", 2, true, "B", "75", "40"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    UltConti.pSalTotConti = std::string(102, 'A');
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"N0003", "Carta"}});
    pn->Movimenti("04", {{5, 2, 2024, "E0001", 40}});
    // "Banca" given B, then "Calcola".
    Apri([&](TFormpSalTot& f) {
      f.JvSg.SelectCell(cstGruppo, 2);
      f.JvSg.EditCell(cstGruppo, 2, "B");
      f.JvSg.KeyDown(VK_RETURN);
      f.BitBtn1.Click();
    });
    auto lista = [](const std::function<void(TFormpConti&)>& fn) {
      qortest::Script<TFormpConti>([fn](TFormpConti& f) {
        fn(f);
        f.Modificato = true;
        f.BitBtn_Ok.Click();
      });
      // "Sì" to taking over the cards a place already has.
      qortest::Rispondi(true, -1);
      EXPECT_TRUE(ModificaListaConti());
      ModalDriver::Reset();
    };
    if (c.svuota) {
      lista([&](TFormpConti& f) {
        f.StringGrid1.Row = c.posto;
        f.BitBtn_Cancella.Click();
      });
      Apri([](TFormpSalTot& f) { f.BitBtn1.Click(); });
      // The emptied account's card moves to the new one with its place.
      pn->Movimenti(FormattaDueCifre(c.posto), {{5, 2, 2024, "E0001", 40}});
    }
    lista([&](TFormpConti& f) { f.StringGrid1.Cells(1, c.posto) = "Posta"; });
    Apri([&](TFormpSalTot& f) {
      EXPECT_EQ(f.JvSg.Cells(cstConto, c.posto), "Posta");
      EXPECT_EQ(f.JvSg.Cells(cstGruppo, c.posto), c.lettera);
      EXPECT_EQ(std::string(f.Label6.Caption), I(std::stod(c.totaleA)));
      EXPECT_EQ(std::string(f.Label7.Caption), I(std::stod(c.totaleB)));
    });
  }
}

TEST_F(SaldiTotaliTest, PrintoutFourteenWithTheGroupTotalsAsNotes) {
  ParametriStampaGriglia visti;
  std::vector<std::string> note;
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) {
    visti = p;
    CaricaTestoTemp(NotePiePagina);
    note = TestoTemp.Righe;
  };
  Apri([](TFormpSalTot& f) { f.BitBtn3.Click(); });
  EXPECT_EQ(visti.UltimaRiga, 3);
  EXPECT_EQ(visti.ModoPiede, 2);
  EXPECT_EQ(visti.Titolo, FormattaDataStampa() + "Saldi relativi al mese di Marzo del 2024");
  ASSERT_EQ(note.size(), 3u);
  EXPECT_EQ(note[1], "Totali: ");
  EXPECT_EQ(note[2].substr(0, 1), "A");
  EXPECT_NE(note[2].find(I(125)), std::string::npos);
}

}  // namespace qpsaltot_test
