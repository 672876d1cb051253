// The figure-kind and alignment dialogs, driven headless through their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/qoScAllineam.h"
#include "printing/qoScAllineamForm.h"
#include "printing/qoScTipo.h"
#include "printing/qoScTipoForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace dialoghi_test {

using Dialoghi = qortest::QorTest;

// The list counts from 0 and the kinds from 1, so kind 4 opens on item 3, and item 1 chosen with
// OK gives kind 2. A kind out of range lands on the nearer end: 0 opens on item 0 and comes back
// as 1, 9 opens on item 5 and comes back as 6.
TEST_F(Dialoghi, FigureKindOpensOnTheKindAndOkGivesTheSelection) {
  struct Caso {
    int tipo, aperto;  // kind given, item the list opens on
    // A negative value leaves the selection alone, and the button pressed depends on esito, not on
    // this field. -2 marks the cases confirmed just as they opened.
    int scelta;        // item chosen; -1 "Annulla"
    bool esito;
    int risultato;
  };
  for (const Caso& c : {Caso{1, 0, -2, true, 1}, Caso{4, 3, -2, true, 4}, Caso{6, 5, 1, true, 2},
                        Caso{0, 0, -2, true, 1}, Caso{9, 5, -2, true, 6}, Caso{3, 2, -1, false, 3},
                        Caso{5, 4, 0, false, 5}}) {
    // The script has to be registered before the call that opens the dialog, because it is what
    // presses a button and so closes it.
    qortest::Script<TFormScTipo>([&](TFormScTipo& f) {
      EXPECT_EQ(f.Caption, "Tipo di disegno");
      ASSERT_EQ(f.ListBox1.Items.Count(), 6);
      EXPECT_EQ(f.ListBox1.Items[5], "Rettangolo arrotondato pieno");
      EXPECT_EQ(f.ListBox1.ItemIndex, c.aperto) << c.tipo;
      // The last case moves the selection to item 0 and then cancels: tipo must stay 5, so it is
      // written on OK alone.
      if (c.scelta >= 0) f.ListBox1.Select(c.scelta);
      (c.esito ? f.BitBtn1 : f.BitBtn2).Click();
    });
    int tipo = c.tipo;
    EXPECT_EQ(ScegliTipoDisegno(tipo), c.esito) << c.tipo;
    EXPECT_EQ(tipo, c.risultato) << c.tipo;
  }
  // Closed without a button: as "Annulla".
  int tipo = 2;
  EXPECT_FALSE(ScegliTipoDisegno(tipo));
  EXPECT_EQ(tipo, 2);
}

// Without spacing, the units are the item of a four-entry list and the ticked caption box adds
// 100: 103 is item 3, "a destra", ticked. With spacing, the list has three entries and the tens
// are the spacing item: 21 is spacing item 2 with alignment item 1, "centrato". Code 2 therefore
// means "centrato" in one mode and "a destra" in the other.
TEST_F(Dialoghi, AlignmentOpensOnTheCodeAndOkGivesItBack) {
  struct Caso {
    int codice;
    bool spazi, didascalia;
    std::string spaziatura, allineamento;  // the items the groups open on ("" hidden)
    bool casella;                          // caption box shown and ticked
  };
  for (const Caso& c : {Caso{103, false, true, "", "a destra", true}, Caso{2, false, true, "", "centrato", false},
                        Caso{101, false, false, "", "a sinistra", false},
                        Caso{21, true, false, "si, con due spazi", "centrato", false},
                        Caso{2, true, true, "no", "a destra", false}}) {
    qortest::Script<TFormScAllineam>([&](TFormScAllineam& f) {
      EXPECT_EQ(f.Caption, "Scelta Allineamento");
      EXPECT_EQ(f.RadioGroup1.Visible, c.spazi);
      if (c.spazi) {
        EXPECT_EQ(f.RadioGroup1.Caption, " Spaziare parola ");
        EXPECT_EQ(f.RadioGroup1.Items[f.RadioGroup1.ItemIndex], c.spaziatura) << c.codice;
        EXPECT_EQ(f.RadioGroup2.Items.Count(), 3);
      } else {
        EXPECT_EQ(f.RadioGroup2.Items.Count(), 4);
      }
      EXPECT_EQ(f.RadioGroup2.Caption, " Allinemanto ");
      EXPECT_EQ(f.RadioGroup2.Items[f.RadioGroup2.ItemIndex], c.allineamento) << c.codice;
      EXPECT_EQ(f.CheckBox1.Visible && f.CheckBox1.Checked, c.casella) << c.codice;
      EXPECT_EQ(f.CheckBox1.Caption, "Stampare ache il nome del campo");
      f.BitBtn1.Click();
    });
    // With didascalia false the box does not show as ticked, yet code 101 must come back as 101,
    // its hundred intact.
    int codice = c.codice;
    EXPECT_TRUE(ScegliAllineamento(codice, c.spazi, c.didascalia));
    EXPECT_EQ(codice, c.codice) << "confermato com'era";
  }
}

// Spacing item 1 with alignment item 2 gives 1 * 10 + 2 = 12; alignment item 3 with the box ticked
// gives 3 + 100 = 103.
TEST_F(Dialoghi, AlignmentChoicesMakeTheCodeAndAnnullaChangesNothing) {
  struct Caso {
    int codice;
    bool spazi;
    int spaziatura, allineamento;  // items clicked (-1 none)
    int casella;                   // -1 untouched, 0 clear, 1 tick
    bool ok;
    int risultato;
  };
  for (const Caso& c : {Caso{0, false, -1, 3, 1, true, 103}, Caso{103, false, -1, 0, 0, true, 0},
                        Caso{103, false, -1, 1, 0, false, 103}, Caso{0, true, 1, 2, -1, true, 12},
                        Caso{21, true, 0, 0, -1, false, 21}}) {
    qortest::Script<TFormScAllineam>([&](TFormScAllineam& f) {
      if (c.spaziatura >= 0) f.RadioGroup1.ItemIndex = c.spaziatura;
      if (c.allineamento >= 0) f.RadioGroup2.ItemIndex = c.allineamento;
      if (c.casella >= 0) f.CheckBox1.Checked = c.casella == 1;
      (c.ok ? f.BitBtn1 : f.BitBtn2).Click();
    });
    int codice = c.codice;
    EXPECT_EQ(ScegliAllineamento(codice, c.spazi, true), c.ok);
    EXPECT_EQ(codice, c.risultato) << c.codice << " " << c.allineamento;
  }
}

}  // namespace dialoghi_test
