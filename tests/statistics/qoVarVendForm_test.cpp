// The window of the variation of sales, driven through its controls: sides, analysis over real
// journals, re-lay without reading, bad input, remembered parameters and "~03" configurations.
#include "statistics/qoVarVendForm.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnoM.h"
#include "common/qoAntSt.h"
#include "common/qoArroSc.h"
#include "common/qoArroScForm.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Exercises the sales window through its controls, with movements written to real journals. The
// analysis button reads the journals into tables and fills the grid; while RicomponiGrigliaOk is
// set, display options rebuild the grid from those tables without reading again. Other tests
// follow the settings out of one window and into the next, through the remembered string or a
// configuration file, and the dialogs the window opens.
class FinestraVariazioneVendite : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    OpzioniNumeri.ArrotondamentoAttivo = false;
  }
  static void Mov(int tipo, int g, int m, int a, double qta, double prezzo, double costo = 0) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(a);
    r.Qta = qta, r.Importo = prezzo, r.Costo = costo;
    r.Nominativo = "ROSSI";
    ASSERT_TRUE(ScriviMovimentoMag(r, false));
  }
  // Sets the first and last year as a user would, through the two spin controls; a reversed pair
  // is accepted here and refused when the analysis starts.
  static void Anni(TFormvRpVend& f, int da, int a) {
    f.SpinEdit_aa1.Value = da;
    f.SpinEdit_aa2.Value = a;
  }
  static std::string F(double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); }
};

TEST_F(FinestraVariazioneVendite, SidesOfSalesAndPurchases) {
  // This parameter is set before the window is built, as the tests that expect the production
  // boxes do.
  ParametriSys.ProduzioneDisattivaOk = false;
  TFormvRpVend f;
  EXPECT_EQ(f.Caption, "Analisi Variazione delle Vendite");
  EXPECT_EQ(f.RadioGroup1.ItemIndex, 1);
  EXPECT_TRUE(f.CheckBox15.Checked && f.CheckBox16.Checked && f.CheckBox17.Checked);
  EXPECT_TRUE(f.CheckBox5.Visible);
  EXPECT_FALSE(f.CheckBox18.Visible);
  EXPECT_TRUE(f.TabSheet2.TabVisible);
  // The empty grid shows its headings.
  EXPECT_EQ(f.JvSg.Cells(0, 0), "Mese");
  EXPECT_EQ(f.JvSg.Cells(0, 14), "Totale Imponibile");
  // Changing side swaps the boxes of movement kinds: those of the side left behind are hidden and
  // unticked, those of the new side shown and ticked. Without the unticking, hidden kinds could
  // still enter the analysis.
  f.RadioButton2.Checked = true;
  EXPECT_EQ(f.Caption, "Analisi Variazione degli Acquisti");
  EXPECT_FALSE(f.CheckBox15.Visible || f.CheckBox15.Checked);
  EXPECT_TRUE(f.CheckBox18.Visible && f.CheckBox18.Checked && f.CheckBox19.Checked && f.CheckBox20.Checked);
  EXPECT_TRUE(f.CheckBox4.Visible);
  EXPECT_FALSE(f.TabSheet2.TabVisible);
  EXPECT_EQ(f.CheckBox22.Caption, "Fornitore");
  // Two measures keep their positions and change their wording, so a saved index stays valid for
  // both sides.
  EXPECT_EQ(f.RadioGroup1.Items[5], "n. fornitori");
  EXPECT_EQ(f.RadioGroup1.Items[6], "n. acquisti");
  f.RadioButton1.Checked = true;
  // Going back to sales ticks its boxes again and clears those of purchases.
  EXPECT_TRUE(f.CheckBox15.Checked);
  EXPECT_FALSE(f.CheckBox18.Checked);
  EXPECT_EQ(f.RadioGroup1.Items[5], "n. clienti");
}

TEST_F(FinestraVariazioneVendite, AnalysisThenRelayWithoutReading) {
  Mov(5, 10, 1, 2023, 1, 100);
  Mov(5, 10, 1, 2024, 1, 150);
  Mov(5, 10, 5, 2024, 1, 40);
  TFormvRpVend f;
  Anni(f, 2023, 2024);
  f.CheckBox9.Checked = true;
  f.BitBtn3.Click();
  EXPECT_EQ(f.Caption, "Analisi Variazione dal 01/01/2023 al 31/12/2024");
  EXPECT_EQ(f.Edit2.Text, "Variazione  delle Vendite  dal 01/01/2023 al 31/12/2024");
  EXPECT_EQ(f.JvSg.ColCount, 5);
  EXPECT_EQ(f.JvSg.Cells(1, 1), F(100));
  EXPECT_EQ(f.JvSg.Cells(2, 1), F(150));
  // Column 3 holds the difference between the two years: 150 - 100 = 50.
  EXPECT_EQ(f.JvSg.Cells(3, 1), F(50));
  EXPECT_EQ(f.Label5.Caption, "Reg. di P.N. analizzate:");
  EXPECT_EQ(f.Label16.Caption, "3/3");
  EXPECT_TRUE(f.RicomponiGrigliaOk);
  // The journals go: the quarter view still comes from the tables.
  DeleteFile(PercorsoPnotaMag(2024, false));
  f.CheckBox_trim.Checked = true;
  // Heading, four quarters and the two closing rows make 7, against 15 for the monthly layout.
  // January falls in the first quarter and May in the second, hence 150 and 40.
  EXPECT_EQ(f.JvSg.RowCount, 7);
  EXPECT_EQ(f.JvSg.Cells(2, 1), F(150));
  EXPECT_EQ(f.JvSg.Cells(2, 2), F(40));
  // Showing the filters clears the re-lay: the next click changes only the control.
  f.PageControl1.ActivePage = &f.TabSheet4;
  // On the filter page the selection may change, and the tables would no longer match it, so
  // rebuilding is stopped until the next analysis.
  EXPECT_FALSE(f.RicomponiGrigliaOk);
  f.CheckBox_trim.Checked = false;
  // The box now asks for months, but the grid keeps the quarters it already had.
  EXPECT_EQ(f.JvSg.RowCount, 7);
}

// Printout 35: the title, the footer as the heading note, every row down to the total.
TEST_F(FinestraVariazioneVendite, Printout) {
  Mov(5, 10, 1, 2024, 1, 150);
  StampaTesto.StampaTabellareOk = true;
  ParametriStampaGriglia visti;
  std::vector<std::string> note;
  int stampe = 0;
  // Replaces the printing routine with a function that records what it is given, so the test needs
  // no printer. The heading note is loaded inside it, while the text prepared for this printout is
  // at hand.
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string& flag) {
    ++stampe;
    visti = p;
    CaricaTestoTemp(NoteIntestazione);
    note = TestoTemp.Righe;
    // One S for each of twenty positions; the saved configuration holds the same string at index
    // 90.
    EXPECT_EQ(flag, std::string(20, 'S'));
  };
  TFormvRpVend f;
  Anni(f, 2024, 2024);
  f.BitBtn3.Click();
  f.BitBtn_st.Click();
  EXPECT_EQ(stampe, 1);
  EXPECT_EQ(Anteprima.NumeroStampa, 35);
  // Row 14 is the total in the monthly layout, so the printout includes everything down to it.
  EXPECT_EQ(visti.UltimaRiga, 14);
  EXPECT_EQ(visti.ModoIntestazione, 2);
  // The title is built from the text shown in Edit2, with the print date in front.
  EXPECT_EQ(visti.Titolo, FormattaDataStampa() + "Analisi " + std::string(f.Edit2.Text));
  EXPECT_EQ(note, (std::vector<std::string>{"Reg. di P.N. analizzate: 1/1"}));
}

TEST_F(FinestraVariazioneVendite, BadInputLeavesTheGrid) {
  Mov(5, 10, 1, 2024, 1, 150);
  TFormvRpVend f;
  Anni(f, 2024, 2024);
  // A valid analysis first, so that there is a grid and a caption for the refused ones to leave
  // alone.
  f.BitBtn3.Click();
  ASSERT_EQ(f.JvSg.Cells(1, 1), F(150));
  const std::string caption = f.Caption;
  Anni(f, 2025, 2024);
  f.BitBtn3.Click();
  // The years are put right again, so the second refusal can come just from the list of codes.
  Anni(f, 2024, 2024);
  f.RadioButton5.Checked = true;
  f.Edit8.Text = "5,a";
  f.BitBtn3.Click();
  const std::vector<std::string> d = qortest::Domande();
  // One message for each refused click, in the order of the clicks.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("Intervallo errato"), std::string::npos);
  EXPECT_NE(d[1].find("5,a"), std::string::npos);
  EXPECT_EQ(f.JvSg.Cells(1, 1), F(150));
  EXPECT_EQ(f.Caption, caption);
}

TEST_F(FinestraVariazioneVendite, ParametersRememberedForTheNextOpening) {
  {
    TFormvRpVend f;
    Anni(f, 2019, 2022);
    f.RadioGroup1.ItemIndex = mvRicarico;
    f.RadioButton2.Checked = true;
    f.CheckBox19.Checked = false;
    f.CheckBox_trim.Checked = true;
    f.MemorizzaParametriVendite();
  }
  // The third field, 4, is the markup measure. The string is positional, so fields can be neither
  // moved nor dropped without misreading what was saved.
  EXPECT_EQ(UltRiepil.RpVendVal1, "2019|2022|4|N|N|N|N|S|N|S|N|N|S|N|S|N|12|N|");
  TFormvRpVend g;
  EXPECT_EQ(g.SpinEdit_aa1.Value, 2019);
  EXPECT_EQ(g.SpinEdit_aa2.Value, 2022);
  EXPECT_EQ(g.RadioGroup1.ItemIndex, mvRicarico);
  EXPECT_TRUE(g.RadioButton2.Checked);
  EXPECT_TRUE(g.CheckBox18.Checked);
  // Choosing purchases ticks its three boxes by default, so the remembered ticks have to win over
  // that default for this one to stay off.
  EXPECT_FALSE(g.CheckBox19.Checked);
  EXPECT_TRUE(g.CheckBox_trim.Checked);
  // The test did not set the variation year; it comes back as the year before the last one, 2022 -
  // 1.
  EXPECT_EQ(g.SpinEdit_var.Value, 2021);
}

TEST_F(FinestraVariazioneVendite, ConfigurationRoundTripAndForeignFiles) {
  ParametriSys.ProduzioneDisattivaOk = false;
  const std::string nome = dati + "prova.~03";
  {
    TFormvRpVend f;
    f.RadioButton2.Checked = true;
    f.CheckBox4.Checked = true;
    f.CheckBox20.Checked = false;
    Anni(f, 2015, 2020);
    f.CheckBox_med.Checked = true;
    f.Edit4.Text = "ROSSI";
    f.RadioButton5.Checked = true;
    f.Edit8.Text = "05 12";
    f.RadioGroup1.ItemIndex = 3;
    ASSERT_TRUE(f.SalvaConfigurazione(nome));
  }
  const std::vector<std::string> righe = qortest::ReadLines(nome);
  // The layout is 92 lines of settings, 120 lines left empty and one closing line, which gives
  // index 212 for the last.
  ASSERT_EQ(righe.size(), 92u + 120u + 1u);
  EXPECT_EQ(righe[212], "ScNfilVx9Ukj");
  EXPECT_EQ(righe[91], "0");  // the variation row
  EXPECT_EQ(righe[90], std::string(20, 'S'));
  EXPECT_EQ(righe[31], "1");  // the purchase "produzione" box
  EXPECT_EQ(righe[82], "3");
  for (size_t i = 92; i < 212; ++i) EXPECT_EQ(righe[i], "");
  TFormvRpVend g;
  ASSERT_TRUE(g.CaricaConfigurazione(nome));
  EXPECT_TRUE(g.RadioButton2.Checked);
  EXPECT_TRUE(g.CheckBox4.Checked);
  EXPECT_TRUE(g.CheckBox18.Checked);
  EXPECT_FALSE(g.CheckBox20.Checked);
  EXPECT_EQ(g.SpinEdit_aa1.Value, 2015);
  EXPECT_TRUE(g.CheckBox_med.Checked);
  EXPECT_EQ(g.Edit4.Text, "ROSSI");
  // CheckBox22 was not ticked by the test: it comes on with the client text in Edit4.
  EXPECT_TRUE(g.CheckBox22.Checked);
  EXPECT_TRUE(g.RadioButton5.Checked);
  EXPECT_EQ(g.Edit8.Text, "05 12");
  EXPECT_EQ(g.RadioGroup1.ItemIndex, 3);
  EXPECT_TRUE(qortest::Domande().empty());
  // A file of another window (one line fewer) and a file that cannot be written.
  std::vector<std::string> altra(righe.begin() + 1, righe.end());
  {
    TQorTextFile t;
    ASSERT_TRUE(t.Create(dati + "altra.~03"));
    for (const std::string& r : altra) ASSERT_TRUE(t.WriteLine(r));
    t.Close();
  }
  // The valid file holds ROSSI, so a different text shows whether a refused load still changed the
  // control.
  g.Edit4.Text = "VERDI";
  EXPECT_FALSE(g.CaricaConfigurazione(dati + "altra.~03"));
  EXPECT_EQ(g.Edit4.Text, "VERDI");
  // The folder "manca" does not exist, so saving returns false and tells the user.
  EXPECT_FALSE(g.SalvaConfigurazione(dati + "manca/prova.~03"));
  const std::vector<std::string> d = qortest::Domande();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("File di configurazione non valido"), std::string::npos);
  EXPECT_NE(d[1].find("Impossibile scrivere il file"), std::string::npos);
}

// A click on the rounding text asks a code: it is described, chosen and used by the grid.
TEST_F(FinestraVariazioneVendite, RoundingChosenInTheDialog) {
  // The amount has decimals so that a rounding code has something to act on.
  Mov(5, 10, 1, 2024, 1, 150.25);
  TFormvRpVend f;
  Anni(f, 2024, 2024);
  EXPECT_TRUE(f.RadioButton_arr1.Checked);
  // The dialog is modal, so its script is registered before the click that opens it; it picks an
  // option on the second page and confirms.
  qortest::Script<TFormArroSc>([](TFormArroSc& a) {
    a.PageControl1.SelectPage(1);
    a.RadioGroup3.ItemIndex = 0;
    a.BitBtn1.Click();
  });
  f.Edit_arr.Click();
  // Confirming a code in the dialog also moves the choice from the first rounding button to the
  // second, with no click on it.
  EXPECT_TRUE(f.RadioButton_arr2.Checked);
  EXPECT_EQ(f.Edit_arr.Text, DescriviArrotondamento(f.CodiceArrotondamento));
  f.BitBtn3.Click();
  // The expected text is built from the code the window holds, so the test does not fix which code
  // the dialog gives.
  EXPECT_EQ(f.JvSg.Cells(1, 1), FormattaNumero(f.CodiceArrotondamento, true, 150.25));
}

TEST_F(FinestraVariazioneVendite, OpensModallyFromItsRoutine) {
  bool visto = false;
  qortest::Script<TFormvRpVend>([&](TFormvRpVend& f) {
    visto = true;
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet1);
    Anni(f, 2020, 2021);
    // Closes the modal window so that ApriVariazioneVendite can return.
    f.BitBtn2.Click();
  });
  ApriVariazioneVendite();
  EXPECT_TRUE(visto);
  // The years set in the script are remembered without the test asking for it, so opening through
  // the routine also saves the parameters. The first ten characters are the two years with their
  // separators.
  EXPECT_EQ(UltRiepil.RpVendVal1.substr(0, 10), "2020|2021|");
}

}  // namespace
