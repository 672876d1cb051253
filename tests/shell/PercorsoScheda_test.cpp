// The month card as a new user meets it: "Mese att" on a fresh program folder, leaving untouched,
// then a movement typed, saved with " Ok " and found again; "Mese prec" opens last month's card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoglPnot.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "support/Finestre.h"
#include "support/Percorso.h"
#include "support/TestEnv.h"

namespace qoPercorsoScheda {

class PercorsoSchedaTest : public qortest::PercorsoTest {};

TEST_F(PercorsoSchedaTest, ThisMonthsCardOpensFromTheMenuSavesAndReopens) {
  TForm1 principale;
  ASSERT_NO_FATAL_FAILURE(ApriPrincipale(principale));
  const std::string scheda = PercorsoScheda(5, 2026);

  // Opened and left untouched: nothing asked, no file.
  std::string didascalia;
  qortest::Script<TFormScheda>([&](TFormScheda& f) {
    didascalia = f.Caption;
    f.BitBtn_Annulla.Click();
  });
  principale.Voce("P. nota/Mese att")->Click();
  EXPECT_EQ(didascalia.rfind("Scheda di Maggio 2026 - ", 0), 0u) << didascalia;
  EXPECT_TRUE(qortest::Domande().empty());
  EXPECT_FALSE(FileExists(scheda));

  // A movement typed and saved with " Ok ".
  qortest::Script<TFormScheda>([](TFormScheda& f) {
    f.JvSg.SelectCell(csGiorno, 1);
    for (const auto& [c, t] : std::vector<std::pair<int, std::string>>{
             {csGiorno, "4"}, {csCodice, "E0001"}, {csAnnotazione, "Incasso"}, {csEntrate, "25,5"}})
      f.JvSg.EditCell(c, 1, t);
    f.ToolButton_Ok.Click();
  });
  principale.Voce("P. nota/Mese att")->Click();
  ASSERT_TRUE(FileExists(scheda));

  // Reopened: the movement, the cursor below it, the month's receipts.
  std::string annotazione, entrate;
  int riga = 0;
  qortest::Script<TFormScheda>([&](TFormScheda& f) {
    annotazione = f.JvSg.Cells(csAnnotazione, 1);
    entrate = f.Label_EntMese.Caption;
    riga = f.JvSg.Row;
  });
  principale.Voce("P. nota/Mese att")->Click();
  EXPECT_EQ(annotazione, "Incasso");
  EXPECT_EQ(entrate, "25,50");
  EXPECT_EQ(riga, 2);

  // Last month's card.
  qortest::Script<TFormScheda>([&](TFormScheda& f) { didascalia = f.Caption; });
  principale.Voce("P. nota/Mese prec")->Click();
  EXPECT_EQ(didascalia.rfind("Scheda di Aprile 2026 - ", 0), 0u) << didascalia;
}

}  // namespace qoPercorsoScheda
