// The warehouse journal reached as a user reaches it, through the main window's "Magazzino" menu:
// a user who may only look at the warehouse is refused the journal window; one with every right
// pages through it, rewrites the year's journal and deletes it.
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

namespace qoPercorsoPnotaMag {

class PercorsoPnotaMagTest : public qortest::PercorsoTest {
 protected:
  // User 1 logged in with access control on; area 12 ("Magazzino") has the letter given.
  static void Collega(char magazzino) {
    Utenti.NomeUtente[1] = "MARIO";
    Utenti.PasswordUtente[1] = "X";
    Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'L');
    Utenti.LettereAccesso[1][11] = magazzino;
    Utenti.UtenteAbilitato[1] = true;
    Accesso.ControlloAccessiOk = true;
    Accesso.UtenteAttivo = "MARIO";
    Utenti.NumeroUtenteAttivo = 1;
  }
  // Movements 1..n of 2026, every third one blank.
  static void Scrivi(int n) {
    for (int i = 1; i <= n; ++i) {
      RecMovMag m;
      m.TipoMov = 4;
      m.Giorno = static_cast<uint16_t>(29 - i), m.Mese = 3, m.Anno = 2026;
      if (i % 3 != 0) m.CodArt = "ART" + std::to_string(i);
      m.Qta = 1;
      ASSERT_TRUE(ScriviMovimentoMag(m, false));
    }
  }
  static std::vector<std::string> Mostrati() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(PercorsoPnotaMagTest, TheJournalWindowNeedsTheWarehouseModifyRightAndThenPagesRewritesAndDeletes) {
  TForm1 principale;
  ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
  ASSERT_NO_FATAL_FAILURE(Scrivi(25));
  const std::string giornale = PercorsoPnotaMag(2026, false);

  // Looking only: refused, nothing opens.
  Collega('N');
  principale.Voce("Magazzino/Visualizza Prima Nota")->Click();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormPnotaM").empty());
  EXPECT_EQ(Mostrati(), std::vector<std::string>{"Errore: Accesso \"Magazzino\" non autorizzato"});

  // Every right: the last ten movements of this year's journal.
  ModalDriver::Reset();
  Collega('L');
  std::string posizione;
  std::vector<std::string> codici;
  qortest::Script<TFormPnotaM>([&](TFormPnotaM& f) {
    posizione = f.Label_Pos.Caption;
    for (int r = 1; r < f.JvSg.RowCount; ++r) codici.push_back(f.JvSg.Cells(ColPmCodice, r));
    f.BitBtn1.Click();
  });
  principale.Voce("Magazzino/Visualizza Prima Nota")->Click();
  EXPECT_EQ(posizione, "Posizione 16/25");
  ASSERT_GE(codici.size(), 10u);
  EXPECT_EQ(codici[0], "ART16");
  EXPECT_EQ(codici[2], "") << "18 is blank";
  EXPECT_TRUE(Mostrati().empty());

  // "Riscrivi Prima Nota": blanks go, date order.
  qortest::Script<TFormCanPnM>([](TFormCanPnM& f) {
    f.SpinEdit1.Value = 2026;
    f.BitBtn1.Click();
  });
  principale.Voce("Magazzino/Riscrivi Prima Nota")->Click();
  EXPECT_EQ(Mostrati().back(), "Riscrittura terminata");
  std::vector<std::string> dopo;
  ASSERT_TRUE(ApriPnotaMag(2026, true, false));
  RecMovMag m;
  for (int32_t i = 1; LeggiMovimentoMag(i, m); ++i) dopo.push_back(m.CodArt);
  ChiudiPnot(2026);
  ASSERT_EQ(dopo.size(), 17u);
  EXPECT_EQ(dopo.front(), "ART25") << "the 4th of March first";
  EXPECT_EQ(dopo.back(), "ART1");
  EXPECT_TRUE(FileExists(giornale + ".SAV"));

  // "Cancella Prima Nota": asked, then gone.
  qortest::Script<TFormCanPnM>([](TFormCanPnM& f) {
    EXPECT_EQ(f.Caption, "Cancella Prima Nota Magazzino");
    f.BitBtn1.Click();
  });
  qortest::Rispondi(true);
  principale.Voce("Magazzino/Cancella Prima Nota")->Click();
  const auto m2 = Mostrati();
  ASSERT_GE(m2.size(), 2u);
  EXPECT_EQ(m2[m2.size() - 2], "Confermi la cancellazione della Prima Nota");
  EXPECT_EQ(m2.back(), "Cancellazione effettuata");
  EXPECT_FALSE(FileExists(giornale));

  // With the journal gone the window shows an empty grid and makes no file.
  qortest::Script<TFormPnotaM>([&](TFormPnotaM& f) {
    posizione = f.Label_Pos.Caption;
    EXPECT_EQ(f.JvSg.Cells(ColPmCodice, 1), "");
    f.BitBtn1.Click();
  });
  principale.Voce("Magazzino/Visualizza Prima Nota")->Click();
  EXPECT_FALSE(FileExists(giornale));

  principale.BitBtn1.Click();
}

}  // namespace qoPercorsoPnotaMag
