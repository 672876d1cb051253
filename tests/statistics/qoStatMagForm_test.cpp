// The window of the warehouse journal analysis, driven through its controls: sides, dates,
// title, analysis and bad input, charts, printout and "~08" configurations.
#include "statistics/qoStatMagForm.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "statistics/qoGrafici.h"
#include "masterdata/qoRicerForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/GraficoAnnoSolare.h"
#include "support/TestEnv.h"

namespace {

class FinestraAnalisiMagazzino : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    OpzioniNumeri.ArrotondamentoAttivo = false;
  }
  static void Mov(int g, int m, int a, double qta, double prezzo, const std::string& nome, int tipo = 5) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(a);
    r.Qta = qta, r.Importo = prezzo;
    r.Nominativo = nome;
    r.Citta = "ROMA";
    ASSERT_TRUE(ScriviMovimentoMag(r, false));
  }
  static void Periodo(TFormvStatis& f, int a1, int a2) {
    f.DateTimePicker1.Date = CodificaData(1, 1, a1);
    f.DateTimePicker2.Date = CodificaData(31, 12, a2);
  }
  static std::string F(double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); }
};

TEST_F(FinestraAnalisiMagazzino, SidesDatesAndTitle) {
  Categorie.Nomi[0][5] = "Rivenditori";
  TFormvStatis f;
  EXPECT_EQ(f.Caption, "Analisi");
  EXPECT_EQ(f.ComboBox8.Text, std::string("07 Mese"));
  EXPECT_FALSE(f.CheckBox2.Visible);
  f.RadioButton2.Checked = true;
  EXPECT_FALSE(f.TabSheet2.TabVisible);
  EXPECT_TRUE(f.CheckBox18.Checked && f.CheckBox19.Checked && f.CheckBox20.Checked);
  EXPECT_FALSE(f.CheckBox15.Checked || f.CheckBox16.Checked || f.CheckBox17.Checked);
  EXPECT_EQ(f.CheckBox22.Caption, "Fornitore");
  EXPECT_EQ(f.RadioGroup1.Items[5], "n. fornitori");
  EXPECT_EQ(f.ComboBox8.Items[18], "19 Fornitori");
  f.RadioButton1.Checked = true;
  f.CheckBox16.Checked = false;
  f.RadioButton2.Checked = true;
  f.RadioButton1.Checked = true;
  EXPECT_TRUE(f.CheckBox15.Checked && f.CheckBox16.Checked && f.CheckBox17.Checked);
  EXPECT_TRUE(f.TabSheet2.TabVisible);
  // "Somma" and "Sottrai" hold the dates.
  f.CheckBoxSomma.Checked = true;
  EXPECT_FALSE(f.DateTimePicker1.Enabled || f.DateTimePicker2.Enabled);
  f.CheckBoxSomma.Checked = false;
  f.CheckBoxSottrai.Checked = true;
  EXPECT_FALSE(f.DateTimePicker1.Enabled);
  f.CheckBoxSottrai.Checked = false;
  EXPECT_TRUE(f.DateTimePicker1.Enabled);
  // The automatic title with the categories.
  f.ComboBox8.Select(18);
  EXPECT_TRUE(f.CheckBox2.Visible);
  f.CheckBox2.Checked = true;
  f.ComboBox8.Select(6);
  EXPECT_FALSE(f.CheckBox2.Visible || f.CheckBox2.Checked);
  f.RadioButton16.Checked = true;
  f.CheckBox14.Checked = true;
  Periodo(f, 2024, 2024);
  f.Elabora();
  EXPECT_EQ(f.Edit2.Text, "Importo Analisi x Mese/Rivenditori [Importo] dal " + FormattaData(1, 1, 2024) + " al " +
                              FormattaData(31, 12, 2024));
  // A search that chooses nothing keeps the text; with "ric. lista" the list grows by a blank.
  ArchArticoli = nullptr;
  f.Edit1.Text = "ABC";
  f.SpeedButton1.Click();
  EXPECT_EQ(f.Edit1.Text, "ABC");
  f.CheckBox28.Checked = true;
  f.SpeedButton1.Click();
  EXPECT_EQ(f.Edit1.Text, "ABC ");
  f.CheckBox28.Checked = false;
  // Typing a code ticks its filter; emptying clears it.
  f.Edit1.Text = "ABC";
  EXPECT_TRUE(f.CheckBox21.Checked);
  f.Edit1.Text = "";
  EXPECT_FALSE(f.CheckBox21.Checked);
}

TEST_F(FinestraAnalisiMagazzino, AnalysisChartsPrintoutAndBadInput) {
  Mov(1, 1, 2023, 1, 10, "ROSSI");
  Mov(1, 2, 2024, 1, 20, "ROSSI");
  Mov(1, 3, 2024, 1, 30, "VERDI");
  TFormvStatis f;
  Periodo(f, 2023, 2024);
  f.ComboBox8.Select(18);  // clients
  f.CheckBox2.Checked = true;
  f.BitBtn3.Click();
  EXPECT_EQ(f.JvSg.Cells(0, 0), "Clienti");
  EXPECT_EQ(f.JvSg.Cells(0, 1), "ROSSI");
  EXPECT_EQ(f.JvSg.Cells(1, 1), F(30));
  EXPECT_EQ(f.JvSg.Cells(5, 0), "2023");
  EXPECT_EQ(f.JvSg.Cells(6, 1), F(20));
  EXPECT_EQ(f.Label16.Caption, "2");
  EXPECT_EQ(f.Label4.Caption, "3");
  // A multi chart with years: one series per row, its points the years.
  ASSERT_TRUE(f.ScriviGraficoMag(true));
  EXPECT_EQ(f.PuntiPerSerieMag(), 2);
  const std::vector<std::string> righe = qortest::ReadLines(PercorsoDatiGrafico());
  ASSERT_EQ(righe.size(), 1u + 2 * 2 * 2);
  EXPECT_EQ(righe[1], "2023.ROSSI");
  EXPECT_EQ(righe[7], "2024.VERDI");
  // "valori medi" in a multi chart: the means alone, no series of the raw rows first.
  f.CheckBox2.Checked = false;
  f.BitBtn3.Click();
  f.RadioGroup3.ItemIndex = 1;
  ASSERT_TRUE(f.ScriviGraficoMag(true));
  EXPECT_EQ(qortest::ReadLines(PercorsoDatiGrafico()).size(), 1u + 2 * 2);
  EXPECT_EQ(f.PuntiPerSerieMag(), 0);
  f.RadioGroup3.ItemIndex = 0;
  // Printout 40 with the counters.
  StampaTesto.StampaTabellareOk = true;
  std::vector<std::string> note;
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia&, std::string&) {
    CaricaTestoTemp(NoteIntestazione);
    note = TestoTemp.Righe;
  };
  f.Stampa();
  EXPECT_EQ(Anteprima.NumeroStampa, 40);
  EXPECT_EQ(note, (std::vector<std::string>{"Clienti: 2  Movimenti: 3"}));
  // Bad input: a message each, the grid as it was.
  f.DateTimePicker1.Date = CodificaData(1, 1, 2025);
  f.BitBtn3.Click();
  Periodo(f, 2023, 2024);
  f.CheckBox_Dir2.Checked = true;
  f.Edit_Dir2.Text = dati + "nessuna";
  f.BitBtn3.Click();
  f.CheckBox_Dir2.Checked = false;
  f.RadioButton5.Checked = true;
  f.Edit8.Text = "1a";
  f.BitBtn3.Click();
  const std::vector<std::string> d = qortest::Domande();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_NE(d[0].find("Intervallo errato"), std::string::npos);
  EXPECT_NE(d[1].find("nessuna"), std::string::npos);
  EXPECT_NE(d[2].find("1a"), std::string::npos);
  EXPECT_EQ(f.JvSg.Cells(0, 1), "ROSSI");
  EXPECT_EQ(f.JvSg.Cells(1, 1), F(30));
}

// A multiple bar chart by month over a period that starts in November (or in October, whose empty
// month is dropped from the grid): each series is one calendar year, November and December in
// "2025", January in "2026".
TEST_F(FinestraAnalisiMagazzino, MultipleChartByMonthKeepsEachSeriesToItsYear) {
  Mov(10, 11, 2025, 1, 250, "ROSSI");
  Mov(10, 12, 2025, 1, 500, "ROSSI");
  Mov(10, 1, 2026, 1, 1000, "VERDI");
  struct Caso {
    int giorno, mese;  // the start of the period, to 31/01/2026
  } casi[] = {{1, 11}, {1, 10}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.mese));
    TFormvStatis f;
    f.DateTimePicker1.Date = CodificaData(c.giorno, c.mese, 2025);
    f.DateTimePicker2.Date = CodificaData(31, 1, 2026);
    EXPECT_EQ(f.ComboBox8.Text, VoceRaggruppamentoMag(7, false));  // by month
    f.BitBtn3.Click();
    EXPECT_EQ(f.JvSg.Cells(0, 1), "Nov.2025");
    EXPECT_EQ(f.JvSg.Cells(1, 1), F(250));
    bool grafico = false;
    qortest::ScriptGraficoNovembreGennaio(grafico);
    f.Grafico(6);
    EXPECT_TRUE(grafico);
    ModalDriver::Reset();
  }
}

// "Divisi per anno": the running figures of "cumulativo", "valori medi" and "media ..." start
// again every group of as many rows as there are years; "normale" and "con media" are the rows.
TEST_F(FinestraAnalisiMagazzino, RunningFiguresRestartWithEachGroupOfYears) {
  Mov(1, 1, 2023, 1, 10, "ROSSI");
  Mov(1, 2, 2024, 1, 20, "VERDI");
  Mov(1, 3, 2024, 1, 30, "BIANCHI");
  Mov(1, 4, 2024, 1, 40, "NERI");
  Mov(1, 5, 2024, 1, 50, "GIALLI");
  TFormvStatis f;
  Periodo(f, 2023, 2024);
  f.ComboBox8.Select(18);  // clients
  f.CheckBox2.Checked = true;
  f.BitBtn3.Click();
  ASSERT_EQ(f.PuntiPerSerieMag(), 2);
  std::vector<double> v;
  for (int r = 1; r <= 5; ++r) {
    double x = 0;
    ASSERT_TRUE(ConvertiTestoNumero(f.JvSg.Cells(1, r), x, 1)) << f.JvSg.Cells(1, r);
    v.push_back(x);
  }
  const auto intero = [](double x) { return FormattaNumero(0, true, x); };
  struct Caso {
    int modo;
    std::vector<std::string> attesi;
  } casi[] = {
      {2, {intero(v[0]), intero(v[0] + v[1]), intero(v[2]), intero(v[2] + v[3]), intero(v[4])}},
      {1, {intero(v[0]), intero((v[0] + v[1]) / 2), intero(v[2]), intero((v[2] + v[3]) / 2), intero(v[4])}},
      {4, {intero(v[0]), intero((v[0] + v[1]) / 2), intero(v[2]), intero((v[2] + v[3]) / 2), intero(v[4])}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.modo);
    f.RadioGroup3.ItemIndex = c.modo;
    f.SpinEdit2.Value = 3;
    ASSERT_TRUE(f.ScriviGraficoMag(false));
    const std::vector<std::string> righe = qortest::ReadLines(PercorsoDatiGrafico());
    ASSERT_EQ(righe.size(), 1u + 5 * 2);
    std::vector<std::string> valori;
    for (size_t i = 2; i < righe.size(); i += 2) valori.push_back(righe[i]);
    EXPECT_EQ(valori, c.attesi);
  }
  // Not divided: one run over every row.
  f.CheckBox2.Checked = false;
  f.BitBtn3.Click();
  f.RadioGroup3.ItemIndex = 2;
  ASSERT_TRUE(f.ScriviGraficoMag(false));
  EXPECT_EQ(qortest::ReadLines(PercorsoDatiGrafico())[10], intero(v[0] + v[1] + v[2] + v[3] + v[4]));
}

// The searches with a value chosen: the chosen client's name or town goes into its box, or joins
// the list of words with "ric. lista".
TEST_F(FinestraAnalisiMagazzino, SearchesWithAValueChosen) {
  qortest::ArchivioProva c("CLIENTI", AClienti7, {{"Ragione Sociale", 30, 1}, {"Citta", 20, 4}});
  c.CodiceRecordMinimo().NumeroArchivio(1);
  c.ElementoCampi({"BIANCHI SPA", "TORINO"});
  c.ElementoCampi({"ROSSI SRL", "MILANO"});
  ArchClienti = c.InMemoria();
  const auto sceglie = [](int riga, std::string* nome) {
    qortest::Script<TFormRicer>([=](TFormRicer& r) {
      if (nome) *nome = r.StringGrid1.Cells(2, riga);
      r.StringGrid1.SelectCell(2, riga);
      r.InvertiSelezioneRiga(riga);
      r.Button_Ok.Click();
    });
  };
  {
    TFormvStatis f;
    std::string visto;
    sceglie(2, &visto);
    f.JvXPButton1.Click();
    EXPECT_EQ(std::string(f.Edit4.Text), "ROSSI SRL") << visto;
    sceglie(1, nullptr);
    f.JvXPButton2.Click();
    EXPECT_EQ(std::string(f.Edit5.Text), "TORINO");
    f.CheckBox28.Checked = true;
    sceglie(1, nullptr);
    f.JvXPButton1.Click();
    EXPECT_EQ(std::string(f.Edit4.Text), "ROSSI SRL BIANCHI SPA") << "ric. lista adds the word";
  }
  delete ArchClienti;
  ArchClienti = nullptr;
}

TEST_F(FinestraAnalisiMagazzino, ConfigurationLinesAndReactions) {
  const std::string nome = dati + "prova.~08";
  {
    TFormvStatis f;
    f.RadioButton2.Checked = true;
    f.CheckBox19.Checked = false;
    f.Edit4.Text = "ROSSI";
    f.RadioGroup1.ItemIndex = 3;
    f.CheckBox_Dir2.Checked = true;
    f.Edit_Dir2.Text = "/altrove/";
    f.Edit_Perc.Text = "5";
    ASSERT_TRUE(f.SalvaConfigurazioneMag(nome));
  }
  const std::vector<std::string> righe = qortest::ReadLines(nome);
  ASSERT_EQ(righe.size(), 186u);
  EXPECT_EQ(righe[185], "ScNfilVx9Ukj");
  for (size_t i = 95; i < 185; ++i) EXPECT_EQ(righe[i], "");
  EXPECT_EQ(righe[85], "3");
  EXPECT_EQ(righe[10], "0");  // CheckBox19
  TFormvStatis g;
  g.CaricaConfigurazioneMag(nome);
  EXPECT_TRUE(g.RadioButton2.Checked);
  // "Acquisti" reacted as a click does: the purchase kinds ticked again.
  EXPECT_TRUE(g.CheckBox19.Checked);
  EXPECT_EQ(g.Edit4.Text, "ROSSI");
  EXPECT_TRUE(g.CheckBox22.Checked);
  EXPECT_EQ(g.RadioGroup1.ItemIndex, 3);
  // The second folder and the exclusion are not part of it.
  EXPECT_FALSE(g.CheckBox_Dir2.Checked);
  EXPECT_EQ(g.Edit_Dir2.Text, "");
  EXPECT_EQ(g.Edit_Perc.Text, "");
  EXPECT_FALSE(g.SalvaConfigurazioneMag(dati + "manca/prova.~08"));
  ASSERT_EQ(qortest::Domande().size(), 1u);
}

TEST_F(FinestraAnalisiMagazzino, OpensModallyAndKeepsTheDates) {
  qortest::Script<TFormvStatis>([&](TFormvStatis& f) {
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet1);
    Periodo(f, 2019, 2020);
    f.BitBtn2.Click();
  });
  ApriAnalisiMagazzino();
  TFormvStatis g;
  EXPECT_EQ(static_cast<int32_t>(g.DateTimePicker1.Date), static_cast<int32_t>(CodificaData(1, 1, 2019)));
}

}  // namespace
