// The postings window: boxes, captions and headings by kind and set, "Tutti", and the delivery
// notes' flag that toggles without a window.
#include "documents/qoScaric.h"

#include <gtest/gtest.h>

#include "archive/qoglFatt.h"
#include "documents/qoScaricForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class ScaricTest : public qortest::QorTest {
 protected:
  // Registers fn for the next postings window, so a test calls it before ModificaStatoDocumento,
  // which opens the window and lets the script work it. Locals that a script takes by reference
  // must still be alive at that call.
  static void Finestra(std::function<void(TFormScaric&)> fn) {
    qortest::Script<TFormScaric>([fn](TFormScaric& f) { fn(f); });
  }
};

TEST_F(ScaricTest, DeliveryNotesToggleTheirFlagWithoutAWindow) {
  const struct {
    uint32_t tipo;
    uint8_t prima, dopo;
  } casi[] = {{2, 0, 1}, {2, 1, 0}, {6, 0, 1}, {6, 1, 0}, {6, 5, 1}};
  // A flag of 1 goes to 0 and the other starting values give 1. The 5 of kind 6 becomes 1, so this
  // is neither a flip of the lowest bit (that would give 4) nor a test for non-zero (that would
  // give 0).
  for (const auto& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    uint8_t v = c.prima;
    EXPECT_TRUE(ModificaStatoDocumento(v, true));
    EXPECT_EQ(v, c.dopo);
  }
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ScaricTest, BoxesByKindAndSet) {
  const struct {
    uint32_t tipo;
    bool aggiornamenti;
    uint8_t valore;
    const char* titolo;
    std::vector<std::string> didascalie;  // empty: hidden
    // The ticks follow the bits of valore: box 1 is 1, box 2 is 2, box 3 is 4, box 4 is 8. So 10 =
    // 2 + 8 ticks boxes 2 and 4.
    std::vector<bool> spunte;
    bool tutti;
  } casi[] = {
      {1, false, 5, "Documento:", {"Stampato", "Creato in PDF", "Inviato per email", ""}, {true, false, true, false}, true},
      {2, false, 15, "Documento:", {"Stampato", "Creato in PDF", "Inviato per email", ""}, {true, true, true, false}, true},
      {1, true, 10, "Aggiornamenti effettuati:", {"Magazzino", "Estatto conto", "Prima Nota contabile", "Scadenze"},
       {false, true, false, true}, true},
      {5, true, 1, "Aggiornamenti effettuati:", {"Magazzino", "Estatto conto", "Prima Nota contabile", "Scadenze"},
       {true, false, false, false}, true},
      {3, true, 6, "Documento trasferito:", {"", "nei DdT", "nelle Fatture", ""}, {false, true, true, false}, false},
      {7, true, 14, "Documento trasferito:", {"", "nei DdT", "nelle Fatture", ""}, {false, true, true, false}, false},
      {4, true, 1, "Documento trasferito:", {"negli Ordini", "nei DdT", "nelle Fatture", ""}, {true, false, false, false},
       false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.tipo) + " " + std::to_string(c.valore));
    DocAttivo.TipoDocAttivo = c.tipo;
    Finestra([&](TFormScaric& f) {
      EXPECT_EQ(f.Caption, "Dati");
      EXPECT_EQ(f.Label1.Caption, c.titolo);
      for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(f.Casella(i).Visible, !c.didascalie[i - 1].empty()) << i;
        if (!c.didascalie[i - 1].empty()) {
          EXPECT_EQ(f.Casella(i).Caption, c.didascalie[i - 1]) << i;
        }
        EXPECT_EQ(f.Casella(i).Checked, c.spunte[i - 1]) << i;
      }
      EXPECT_EQ(f.Button_tutti.Visible, c.tutti);
      f.BitBtn1.Click();
    });
    uint8_t v = c.valore;
    EXPECT_TRUE(ModificaStatoDocumento(v, c.aggiornamenti));
    // The value expected back is rebuilt from the ticks: kind 2 opened with 15 hides box 4 and
    // returns 1 + 2 + 4 = 7, kind 7 opened with 14 returns 6.
    int atteso = 0;
    for (int i = 0; i < 4; ++i) atteso += c.spunte[i] ? 1 << i : 0;
    EXPECT_EQ(v, atteso) << "a hidden fourth box is cleared";
  }
}

TEST_F(ScaricTest, TuttiFollowsTheSecondBoxAndOkSumsTheBits) {
  DocAttivo.TipoDocAttivo = 1;
  Finestra([](TFormScaric& f) {
    f.Button_tutti.Click();  // the second box was ticked: all off
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(f.Casella(i).Checked);
    // The second box is off now, so the same button ticks all four.
    f.Button_tutti.Click();
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(f.Casella(i).Checked);
    f.CheckBox3.Checked = false;
    f.BitBtn1.Click();
  });
  // 2 opens the window with the second box ticked, which makes the first click clear the boxes.
  // Box 3 is unticked by hand at the end, leaving 11.
  uint8_t v = 2;
  EXPECT_TRUE(ModificaStatoDocumento(v, true));
  EXPECT_EQ(v, 1 + 2 + 8);
}

TEST_F(ScaricTest, CancellingLeavesTheValue) {
  DocAttivo.TipoDocAttivo = 1;
  Finestra([](TFormScaric& f) {
    // Accepted, this tick would make 1 + 4 = 5; after the cancel button the caller's variable
    // still holds 4.
    f.CheckBox1.Checked = true;
    f.BitBtn2.Click();
  });
  uint8_t v = 4;
  EXPECT_FALSE(ModificaStatoDocumento(v, false));
  EXPECT_EQ(v, 4);
}

}  // namespace
