// The total dialog: the cut-down and rounding buttons from the base total, the calculator as the
// new base and "Ripristina", the line and price/discount groups, the remembered line choice, and
// outputs left alone on "Annulla".
#include "documents/qoLegTot.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/qoCalcolForm.h"
#include "common/qoDomandForm.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "documents/qoLegTotForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Drives the dialog that asks for a new document total and checks what it returns. Most tests go
// through Chiedi, which queues a script for the window, makes the modal call and collects the
// outputs. The window works with two numbers, the initial total and a base that the calculator can
// replace; the cut and round buttons start from the base, and OK reads whatever text is in the
// box. The choice between current line and all lines outlives the window in the global
// StatoLegTot.
class LegTotTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // The expected texts below use a dot for thousands and a comma for decimals.
    OpzioniNumeri.MigliaiaConSpazio = false;
    FormatoImporti = 12;
  }
  // Queues fn for the next opening of the window. If fn presses no closing button, the window ends
  // as cancelled.
  static void Finestra(std::function<void(TFormLegTot&)> fn) {
    qortest::Script<TFormLegTot>([fn](TFormLegTot& f) { fn(f); });
  }
  // Opens the dialog on totale with the given flags; perPrezzo goes in as the window's choice.
  struct Esito {
    bool ok = false;
    double totale = 0;
    // Passed in as false by Chiedi, so a true in the result was set by the dialog.
    bool soloRiga = false;
    bool perPrezzo = true;
  };
  // The script is queued before the modal call, which runs it and returns only when the window has
  // closed. Total and price choice go in and come out through the same fields.
  static Esito Chiedi(double totale, bool sceltaRiga, bool piuRighe, std::function<void(TFormLegTot&)> fn,
                      bool perPrezzo = true, bool centesimo = false) {
    Finestra(std::move(fn));
    Esito e;
    e.totale = totale;
    e.perPrezzo = perPrezzo;
    e.ok = ChiediTotaleDocumento("Assegna Totale Documento", "Totale Documento", e.totale, e.soloRiga, e.perPrezzo,
                                 sceltaRiga, piuRighe, centesimo);
    return e;
  }
};

TEST_F(LegTotTest, CutAndRoundButtonsWorkFromTheBaseTotal) {
  struct Caso {
    double totale;
    // A pointer to member lets each row of the table name its button, applied to the open window
    // with f.*c.bottone.
    TButton TFormLegTot::*bottone;
    const char* testo;
    double letto;
  };
  // Cutting and rounding differ only above the half, so two totals are used: to tens, 1234.56
  // gives 1230 both ways, while 1236.40 is cut to 1230 but rounded to 1240.
  const Caso casi[] = {
      {1234.56, &TFormLegTot::ButtonTogliDecimali, "1.234", 1234},
      {1234.56, &TFormLegTot::ButtonTogliUnita, "1.230", 1230},
      {1234.56, &TFormLegTot::ButtonTogliDecine, "1.200", 1200},
      {1234.56, &TFormLegTot::ButtonArrDecimali, "1.235", 1235},
      {1234.56, &TFormLegTot::ButtonArrUnita, "1.230", 1230},
      {1234.56, &TFormLegTot::ButtonArrDecine, "1.200", 1200},
      {1236.40, &TFormLegTot::ButtonTogliUnita, "1.230", 1230},
      {1236.40, &TFormLegTot::ButtonArrUnita, "1.240", 1240},
      {1236.40, &TFormLegTot::ButtonArrDecimali, "1.236", 1236},
      {1250.00, &TFormLegTot::ButtonTogliDecine, "1.200", 1200},
  };
  for (const Caso& c : casi) {
    std::string visto;
    const Esito e = Chiedi(c.totale, true, true, [&](TFormLegTot& f) {
      (f.*c.bottone).Click();
      visto = f.Edit1.Text;
      // The buttons never move the base: a second press gives the same text.
      (f.*c.bottone).Click();
      EXPECT_EQ(f.Edit1.Text(), visto);
      f.ButtonOk.Click();
    });
    EXPECT_EQ(visto, c.testo) << c.totale;
    EXPECT_TRUE(e.ok);
    // The dot in the box separates thousands: "1.234" must come back as 1234, not as 1.234.
    EXPECT_DOUBLE_EQ(e.totale, c.letto) << "OK reads the box";
  }
}

TEST_F(LegTotTest, OpensOnTheCallersTextsAndChoices) {
  const Esito e = Chiedi(
      1234.5, true, true,
      [](TFormLegTot& f) {
        EXPECT_EQ(f.Caption, "Assegna Totale Documento");
        EXPECT_EQ(f.Label1.Caption, "Totale Documento");
        EXPECT_EQ(f.Edit1.Text(), "1.234,50");
        EXPECT_EQ(f.ActiveControl, &f.Edit1);
        EXPECT_TRUE(f.LabelCentesimo.Visible);
        // Item 0 stands for the price and item 1 for the discount, so a false perPrezzo opens on 1
        // and comes back false.
        EXPECT_EQ(f.RadioGroupModifica.ItemIndex, 1) << "the window recomputes the discount";
        EXPECT_EQ(f.RadioGroupRighe.Caption, " Modifica solo ... ");
        EXPECT_EQ(f.RadioGroupModifica.Items[0], "il prezzo");
        f.ButtonOk.Click();
      },
      false, true);
  EXPECT_TRUE(e.ok);
  EXPECT_FALSE(e.perPrezzo);
  // A zero total shows an empty box.
  Chiedi(0, true, true, [](TFormLegTot& f) {
    EXPECT_EQ(f.Edit1.Text(), "");
    EXPECT_FALSE(f.LabelCentesimo.Visible);
    EXPECT_EQ(f.RadioGroupModifica.ItemIndex, 0);
  });
  // A loading changes costs: the caller names the unit amount.
  qortest::Script<TFormLegTot>([](TFormLegTot& f) {
    EXPECT_EQ(f.RadioGroupModifica.Items[0], "il Costo");
    EXPECT_EQ(f.RadioGroupModifica.Items[1], "lo sconto");
  });
  double totale = 10;
  bool soloRiga = false, perPrezzo = true;
  // Called directly because Chiedi has no argument for the unit name. The name replaces the first
  // item alone; the discount item keeps its text.
  ChiediTotaleDocumento("T", "E", totale, soloRiga, perPrezzo, true, true, false, "il Costo");
}

TEST_F(LegTotTest, CalculatorSetsANewBaseAndRipristinaBringsBackTheInitialTotal) {
  // The calculator opens on top of the total dialog, so its script is queued before either window
  // exists.
  qortest::Script<TFormCalc>([](TFormCalc& c) {
    EXPECT_EQ(c.ComboBox1.Text(), "1.234,56") << "the calculator opens on the box";
    c.ComboBox1.Text = "1000";
    c.Calcola(false);
    c.BitBtn2.Click();
  });
  const Esito e = Chiedi(1234.56, true, true, [](TFormLegTot& f) {
    f.SpeedButtonCalc.Click();
    EXPECT_EQ(f.Edit1.Text(), "1.000,00");
    // From 1000 the hundreds give "1.000"; from the initial 1234.56 they would give "1.200".
    f.ButtonArrDecine.Click();
    EXPECT_EQ(f.Edit1.Text(), "1.000") << "the buttons start from the calculator's result";
    // Restores the base as well as the text, which the next button proves: cutting decimals gives
    // "1.234", not "1.000".
    f.ButtonRipristina.Click();
    EXPECT_EQ(f.Edit1.Text(), "1.234,56");
    f.ButtonTogliDecimali.Click();
    EXPECT_EQ(f.Edit1.Text(), "1.234") << "and from the initial total again";
    // Brings the decimals back before OK, which would otherwise return the cut 1234.
    f.ButtonRipristina.Click();
    f.ButtonOk.Click();
  });
  EXPECT_DOUBLE_EQ(e.totale, 1234.56);
}

TEST_F(LegTotTest, LineGroupShownEnabledAndTheResultThatFollows) {
  struct Caso {
    bool sceltaRiga, piuRighe;
    int scelta;  // item clicked in the line group; -1 none
    bool visibile, abilitato, soloRiga;
  };
  // When hidden, the group has no say and soloRiga repeats sceltaRiga. When shown, soloRiga needs
  // both the permission and item 0, so the last row, disabled on all lines, gives false.
  const Caso casi[] = {
      // One line: the group is hidden and the result is the line-choice flag.
      {true, false, -1, false, true, true},
      {false, false, -1, false, false, false},
      // Several lines: the current line only when it may be chosen and is chosen.
      {true, true, 0, true, true, true},
      {true, true, 1, true, true, false},
      {false, true, -1, true, false, false},
  };
  for (const Caso& c : casi) {
    // The remembered choice is global; without this reset the previous case would decide which
    // item the group opens on.
    StatoLegTot = RecStatoLegTot{};
    const Esito e = Chiedi(10, c.sceltaRiga, c.piuRighe, [&](TFormLegTot& f) {
      EXPECT_EQ(f.RadioGroupRighe.Visible, c.visibile);
      EXPECT_EQ(f.RadioGroupRighe.Enabled, c.abilitato);
      if (!c.sceltaRiga) {
        EXPECT_EQ(f.RadioGroupRighe.ItemIndex, 1) << "a disabled group shows all lines";
      }
      if (c.scelta >= 0) f.RadioGroupRighe.ItemIndex = c.scelta;
      f.ButtonOk.Click();
    });
    EXPECT_EQ(e.soloRiga, c.soloRiga) << c.sceltaRiga << c.piuRighe << c.scelta;
  }
}

TEST_F(LegTotTest, TheLineChoiceIsRememberedOnlyFromAnEnabledGroup) {
  Chiedi(10, true, true, [](TFormLegTot& f) {
    EXPECT_EQ(f.RadioGroupRighe.ItemIndex, 0) << "the current line at first";
    f.RadioGroupRighe.ItemIndex = 1;
    f.ButtonAnnulla.Click();
  });
  EXPECT_TRUE(StatoLegTot.TutteLeRighe) << "remembered even when cancelled";
  // A disabled or hidden group does not change what is remembered.
  Chiedi(10, false, true, [](TFormLegTot& f) { f.ButtonOk.Click(); });
  // The result here is the current line only, yet the remembered choice must stay on all lines
  // because the group was hidden.
  Chiedi(10, true, false, [](TFormLegTot& f) { f.ButtonOk.Click(); });
  Chiedi(10, true, true, [](TFormLegTot& f) {
    EXPECT_EQ(f.RadioGroupRighe.ItemIndex, 1);
    f.RadioGroupRighe.ItemIndex = 0;
    f.ButtonOk.Click();
  });
  EXPECT_FALSE(StatoLegTot.TutteLeRighe);
}

TEST_F(LegTotTest, CancelLeavesTheOutputsAndABadNumberReadsAsZero) {
  double totale = 55;
  // The starting values are the opposite of what the script selects, so if cancelling wrote either
  // output the change would be visible.
  bool soloRiga = true, perPrezzo = false;
  Finestra([](TFormLegTot& f) {
    f.Edit1.Text = "99";
    f.RadioGroupModifica.ItemIndex = 0;
    f.RadioGroupRighe.ItemIndex = 1;
    f.ButtonAnnulla.Click();
  });
  EXPECT_FALSE(ChiediTotaleDocumento("T", "E", totale, soloRiga, perPrezzo, true, true, false));
  EXPECT_EQ(totale, 55);
  EXPECT_TRUE(soloRiga);
  EXPECT_FALSE(perPrezzo);
  // The close box is a cancel too.
  Finestra([](TFormLegTot&) {});
  EXPECT_FALSE(ChiediTotaleDocumento("T", "E", totale, soloRiga, perPrezzo, true, true, false));
  EXPECT_EQ(totale, 55);

  std::string messaggio;
  // The number error appears in a message window opened while OK is handled, so its answer is
  // queued first and its text kept for the last check.
  qortest::Script<TFormDomand>([&](TFormDomand& f) {
    messaggio = f.RecordText();
    f.Button1_si.Click();
  });
  const Esito e = Chiedi(10, true, true, [](TFormLegTot& f) {
    // The whole text is rejected: the result is 0, not the leading 12, and OK still counts as
    // confirmed.
    f.Edit1.Text = "12x";
    f.ButtonOk.Click();
  });
  EXPECT_TRUE(e.ok);
  EXPECT_EQ(e.totale, 0);
  EXPECT_NE(messaggio.find("Valore numerico errato (12x)"), std::string::npos) << messaggio;
}

TEST_F(LegTotTest, LeavingTheBoxReformatsIt) {
  Chiedi(0, true, true, [](TFormLegTot& f) {
    f.Edit1.Text = "1500,5";
    // The handler is called directly, which reformats the box without moving the focus.
    f.Edit1.OnExit(&f.Edit1);
    EXPECT_EQ(f.Edit1.Text(), "1.500,50");
    f.Edit1.Text = "0";
    f.Edit1.OnExit(&f.Edit1);
    // A zero is shown as an empty box, as when the window opens on a zero total.
    EXPECT_EQ(f.Edit1.Text(), "");
  });
}

}  // namespace
