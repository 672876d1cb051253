/*
 * Queues checks on the next chart window, then clicks its BitBtn2. Sizes are asserted before
 * anything is indexed, since a failed ASSERT returns from the callback at once.
 */
#include "support/GraficoAnnoSolare.h"

#include <gtest/gtest.h>

#include "statistics/qoGraficiForm.h"
#include "support/Finestre.h"

namespace qortest {

void ScriptGraficoNovembreGennaio(bool& visto) {
  Script<TFormGtot>([&visto](TFormGtot& g) {
    visto = true;
    ASSERT_GE(g.Series.size(), 2u);
    EXPECT_EQ(g.Series[0]->Title, "2025");
    EXPECT_EQ(g.Series[1]->Title, "2026");
    ASSERT_EQ(g.Series[0]->Count(), 12);
    // Points count from zero, so November is 10 and December 11.
    EXPECT_EQ(g.Series[0]->Points()[10].Label, "Nov");
    EXPECT_EQ(g.Series[0]->Points()[10].Value, 250);
    EXPECT_EQ(g.Series[0]->Points()[11].Label, "Dic");
    EXPECT_EQ(g.Series[0]->Points()[11].Value, 500);
    ASSERT_GE(g.Series[1]->Count(), 1);
    EXPECT_EQ(g.Series[1]->Points()[0].Label, "Gen");
    EXPECT_EQ(g.Series[1]->Points()[0].Value, 1000);
    g.BitBtn2.Click();
  });
}

}  // namespace qortest
