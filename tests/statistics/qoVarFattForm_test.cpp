// The window of the variation of turnover, driven through its controls: series, analysis with the
// progressive variation, what clears the re-lay, remembered parameters and "~01" configurations.
#include "statistics/qoVarFattForm.h"

#include <gtest/gtest.h>

#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/QorFile.h"
#include "statistics/qoVarVendForm.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Drives the turnover window as a user would, setting controls and clicking its buttons, over
// documents saved for real in the test folder. Saving goes through the global document context
// (kind, series, year, number), which the window also reads when it is built, so a test sets up
// the context before creating the form. Results are read back from the grid, the labels and the
// saved parameters.
class FinestraVariazioneFatturato : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    OpzioniNumeri.ArrotondamentoAttivo = false;
    // The kind must be set before the next line, because LeggiIndiceTipoDoc picks the entry of
    // Bollettari that is changed.
    DocAttivo.TipoDocAttivo = 1;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ImpostaBollettario(0);
  }
  // Builds an invoice with a header and no lines in the global records and saves it. Key and
  // header are cleared first so nothing of the previous document remains, and the recipient code
  // is written to both so that they agree.
  static void Fattura(int32_t numero, int g, int m, int a, double v) {
    DocAttivo.AnnoLavoro = a;
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = numero;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
    TestataDoc.MeseDoc = static_cast<uint16_t>(m);
    TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
    TestataDoc.NomeDestinatario = "ROSSI";
    TestataDoc.TotaleImponibile = v;
    SvuotaRighe();
    ASSERT_TRUE(SalvaDocumento(true));
    AggiornaUltimoNumero();
  }
  static std::string F(double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); }
  static std::string P(double x) { return FormattaNumero(ParametriSys.FormatoPercentualiNeg, true, x) + " %"; }
};

TEST_F(FinestraVariazioneFatturato, SeriesGroupOnlyForSeveralSeries) {
  {
    TFormvRpFatt f;
    EXPECT_EQ(f.Caption, "Analisi Variazione del Fatturato");
    EXPECT_FALSE(f.GroupBox_Boll.Visible);
    EXPECT_TRUE(f.TabSheet2.TabVisible);
    EXPECT_EQ(f.CheckBox22.Caption, "Nome Cliente");
  }
  // Several series exist once this is off. It comes before the choices of series below, so that
  // the same number 1 can be used in each of them.
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = false;
  for (int s : {0, 2}) {
    ImpostaBollettario(s);
    Fattura(1, 10, 3, 2024, 100 * (s + 1));
  }
  ImpostaBollettario(1);
  Fattura(1, 10, 3, 2024, 1000);
  TFormvRpFatt f;
  EXPECT_TRUE(f.GroupBox_Boll.Visible);
  ASSERT_EQ(f.CheckListBox_Boll.Items.Count(), 6);
  // The default series starts ticked and has to be cleared by hand. Series 0 and 2 hold 100 and
  // 300, so March must show 400; the 1000 of series 1 would stand out if it were read.
  f.CheckListBox_Boll.Checked(LeggiBollettarioPredefinito()) = false;
  f.CheckListBox_Boll.Checked(0) = true;
  f.CheckListBox_Boll.Checked(2) = true;
  f.SpinEdit_aa1.Value = 2024;
  f.SpinEdit_aa2.Value = 2024;
  f.BitBtn3.Click();
  EXPECT_EQ(f.JvSg.Cells(1, 3), F(400));
  EXPECT_EQ(f.Label5.Caption, "Documenti utilizzati:");
  EXPECT_EQ(f.Label16.Caption, "2/2");
}

TEST_F(FinestraVariazioneFatturato, ProgressiveVariationAndWhatClearsTheRelay) {
  Fattura(1, 10, 1, 2023, 100);
  Fattura(2, 10, 3, 2023, 100);
  Fattura(1, 10, 1, 2024, 50);
  Fattura(2, 10, 3, 2024, 200);
  TFormvRpFatt f;
  f.SpinEdit_aa1.Value = 2023;
  f.SpinEdit_aa2.Value = 2024;
  ASSERT_TRUE(f.CheckBox_vpv.Visible);
  f.CheckBox_vpv.Checked = true;
  f.BitBtn3.Click();
  EXPECT_EQ(f.JvSg.Cells(4, 0), "Variazione %  (Prog)");
  const std::string prog = FormattaNumero(ParametriSys.FormatoPercentualiNeg, false, 25);
  // March alone goes from 100 to 200, which is 100 %. The progressive figure compares January to
  // March: 200 in 2023 against 250 in 2024, which is 25 %.
  EXPECT_EQ(f.JvSg.Cells(4, 3), P(100) + "   (" + prog + ")");
  EXPECT_EQ(f.Edit2.Text, "Variazione Fatturato  dal 01/01/2023 al 31/12/2024");
  EXPECT_TRUE(f.RicomponiGrigliaOk);
  f.RadioGroup2.ItemIndex = mfTotale;
  // Another measure needs a new reading, so the grid may no longer be rebuilt from the tables.
  // Ticking the quarters then changes just the control, and the grid keeps its 15 monthly rows.
  EXPECT_FALSE(f.RicomponiGrigliaOk);
  f.CheckBox_trim.Checked = true;
  EXPECT_EQ(f.JvSg.RowCount, 15);
  // One year: no progressive option.
  f.SpinEdit_aa1.Value = 2024;
  EXPECT_FALSE(f.CheckBox_vpv.Visible);
}

TEST_F(FinestraVariazioneFatturato, ParametersAndConfigurations) {
  const std::string nome = dati + "prova.~01";
  {
    TFormvRpFatt f;
    f.SpinEdit_aa1.Value = 2018;
    f.SpinEdit_aa2.Value = 2024;
    f.RadioGroup2.ItemIndex = mfMargine;
    f.CheckBox2.Checked = true;
    f.CheckBox_vpv.Checked = true;
    f.Edit5.Text = "ROMA";
    // Settings are kept in two separate ways: a configuration file chosen by name and the string
    // of last used parameters. Both are written from the same window before it is destroyed.
    ASSERT_TRUE(f.SalvaConfigurazione(nome));
    f.MemorizzaParametriFatturato();
  }
  EXPECT_EQ(UltRiepil.RpFattVal1, "2018|2024|3|N|N|N|N|N|N|N|N|N|S|12|N|S|S|");
  const std::vector<std::string> righe = qortest::ReadLines(nome);
  // The file has a fixed number of lines, 212, and values are found by position, so adding or
  // moving a line changes the format. The 3 at index 79 is the margin measure, as in the third
  // field of the string above.
  ASSERT_EQ(righe.size(), 91u + 121u);
  EXPECT_EQ(righe[90], "1");
  EXPECT_EQ(righe[89], "1");
  EXPECT_EQ(righe[79], "3");
  EXPECT_EQ(righe.back(), "ScNfilVx9Ukj");
  // Emptying the remembered parameters makes sure that the new window gets its values from the
  // file and not from its own opening.
  UltRiepil.RpFattVal1.clear();
  TFormvRpFatt g;
  ASSERT_TRUE(g.CaricaConfigurazione(nome));
  EXPECT_EQ(g.SpinEdit_aa1.Value, 2018);
  EXPECT_EQ(g.RadioGroup2.ItemIndex, mfMargine);
  // CheckBox23 was not ticked by the test: it comes on together with the text in Edit5.
  EXPECT_TRUE(g.CheckBox2.Checked && g.CheckBox_vpv.Checked && g.CheckBox23.Checked);
  EXPECT_EQ(g.Edit5.Text, "ROMA");
  // A sales configuration is not one of this window: nothing taken, an Italian message.
  const std::string vendite = dati + "vendite.~03";
  {
    TFormvRpVend v;
    ASSERT_TRUE(v.SalvaConfigurazione(vendite));
  }
  // Both kinds of file end with the same closing line but differ in length, 213 lines for sales
  // against 212 here. A refused file must leave the controls as they were.
  EXPECT_FALSE(g.CaricaConfigurazione(vendite));
  EXPECT_EQ(g.Edit5.Text, "ROMA");
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("File di configurazione non valido"), std::string::npos);
}

TEST_F(FinestraVariazioneFatturato, OpensForTheKindAndPutsTheContextBack) {
  DocAttivo.TipoDocAttivo = 2;
  bool visto = false;
  // The window is modal, so its script is registered before opening. The script has to click the
  // closing button, or the call below would not return; visto proves that it ran.
  qortest::Script<TFormvRpFatt>([&](TFormvRpFatt& f) {
    visto = true;
    EXPECT_EQ(DocAttivo.TipoDocAttivo, 1u);
    f.BitBtn2.Click();
  });
  ApriVariazioneFatturato(1);
  EXPECT_TRUE(visto);
  // The window worked on kind 1, but the caller's kind 2 must be active again afterwards.
  EXPECT_EQ(DocAttivo.TipoDocAttivo, 2u);
}

}  // namespace
