// The summary parameters driven headless: the range defaults and links, the captions and presets
// by kind and mode, the collection choices, the date range's years, and the saved configurations.
#include "transfers/qoRiepDt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "archive/qoParSys.h"
#include "common/qoScNfil.h"
#include "platform/os/Clock.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/TrasfProva.h"
#include "transfers/qoRiepDtForm.h"

namespace {

// Drives the summary parameters window headless: a test sets the shared DocAttivo and
// ParametriSys, builds a TFormRiepDt, calls Inizializza with a mode, changes controls and collects
// the outcome with LeggiUscite. The kind has to be in DocAttivo before Inizializza, because
// captions and presets are checked against it. Not all of the outcome lands in the record passed
// to LeggiUscite: the collection choice goes to the global StatoIncassoRiepilogo and the first
// year of a date range to DocAttivo.AnnoLavoro. The last test goes through ApriDatiRiepilogo
// instead, with the clicks scripted beforehand. The clock is held at 20 March 2024, in the same
// year as the documents.
class RiepDtTest : public qortest::TrasfTest {
 protected:
  void SetUp() override {
    TrasfTest::SetUp();
    SetClock(EncodeDate(2024, 3, 20));
    DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
    // A shared setting that the range test raises to 10, so each test starts again from 0.
    ParametriSys.NumDocRiepilogo = 0;
  }
  void TearDown() override {
    // The fixed date is lifted here so that it does not reach tests of other fixtures.
    ResetClock();
    TrasfTest::TearDown();
  }
  // Documents 1..ultimo of a kind in 2024 (only the last is written: the number file follows it).
  static void UltimoNumero(TipoDocumento tipo, int32_t ultimo) {
    // Kind, series and year are set before the save because the document is numbered within
    // whatever DocAttivo holds at that moment.
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = 2024;
    qortest::DocumentoProva(ultimo).Destinatario(1, "Cliente 1").Data(10, 3, 2024).Salva();
  }
  // Day, month, year as the dates are read in the lists, turned round for EncodeDate, which wants
  // the year first.
  static TDateTime D(int g, int m, int a) { return EncodeDate(a, m, g); }
};

TEST_F(RiepDtTest, RangeDefaultsAndLinksFollowTheLastNumber) {
  UltimoNumero(1, 50);
  ParametriSys.NumDocRiepilogo = 10;
  DocAttivo.TipoDocAttivo = 1;
  TFormRiepDt f;
  f.Inizializza(1);
  // The last ten numbers with both ends counted: 50 - 10 + 1 = 41.
  EXPECT_EQ(f.SpinEdit_Da.Value, 41);
  EXPECT_EQ(f.SpinEdit_A.Value, 50);
  // A link shows only if the last number reaches it: 50 is enough for 30, not for 100 or 300.
  EXPECT_TRUE(f.Label_30.Visible);
  EXPECT_FALSE(f.Label_100.Visible);
  EXPECT_FALSE(f.Label_300.Visible);
  // The link subtracts its size from the last number, 50 - 10 = 40, so it starts one lower than
  // the default of ten did.
  f.Label_10.OnClick(&f.Label_10);
  EXPECT_EQ(f.SpinEdit_Da.Value, 40);
  // A name covers the whole year.
  f.ComboBox_Testo.Text = "rossi";
  // Assigning the text is enough to run the change handler: it ticks the box, takes the start from
  // 40 back to 1 and offers CheckBox_Qualsiasi.
  EXPECT_TRUE(f.CheckBox_Testo.Checked);
  EXPECT_EQ(f.SpinEdit_Da.Value, 1);
  EXPECT_TRUE(f.CheckBox_Qualsiasi.Visible);
  RecParametriRiepilogo p;
  f.LeggiUscite(p);
  // Typed in small letters, the name comes out in capitals.
  EXPECT_EQ(p.NomeCercato, "ROSSI");
  EXPECT_EQ(p.NumDa, 1);
  EXPECT_EQ(p.NumA, 50);
  // Other modes start from 1.
  TFormRiepDt g;
  // NumDocRiepilogo is still 10 and the last number still 50, so the 1 comes from the mode alone.
  g.Inizializza(0);
  EXPECT_EQ(g.SpinEdit_Da.Value, 1);
}

TEST_F(RiepDtTest, CaptionsAndPresetsByKindAndMode) {
  // One row for each kind from 1 to 7, all opened in mode 1. The spaces around the captions belong
  // to them and are compared too.
  struct Caso {
    TipoDocumento tipo;
    const char *stampati, *stato, *scaricati;
  } casi[] = {
      {1, " Stampate ", " Incassate ", " Scaricate "},  {2, " Stampati ", " Trasf-Fatt ", " Scaricati "},
      {3, " Stampati ", " Evasi ", " Trasferiti "},     {4, " Stampati ", " Confermati ", " Trasferiti "},
      {5, " Stampate ", " Pagate ", " Contabilizzate "}, {6, " Stampati ", " Trasf-Fatt ", " Caricati "},
      {7, " Stampati ", " Evasi ", " Trasferiti "},
  };
  for (const Caso& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    TFormRiepDt f;
    f.Inizializza(1);
    EXPECT_EQ(std::string(f.RadioGroup_Stampati.Caption), c.stampati) << c.tipo;
    EXPECT_EQ(std::string(f.RadioGroup_Incassati.Caption), c.stato) << c.tipo;
    EXPECT_EQ(std::string(f.RadioGroup_Scaricati.Caption), c.scaricati) << c.tipo;
  }
  // The fields a, b and c are the item indexes expected in the Stampati, Incassati and Scaricati
  // groups. Mode 5 appears with two kinds because its presets depend on the kind: 0, 2, 2 for kind
  // 3 but all 0 for kind 2.
  struct Modo {
    TipoDocumento tipo;
    int modo, a, b, c;
    bool modifica, esportati;
  } modi[] = {{1, 0, 0, 2, 0, true, false}, {1, 1, 0, 0, 0, false, false}, {5, 2, 0, 0, 0, false, false},
              {1, 3, 0, 0, 0, false, true}, {3, 4, 0, 0, 2, false, false}, {3, 5, 0, 2, 2, false, false},
              {2, 5, 0, 0, 0, false, false}};
  // Switched on for the whole table, so that a hidden RadioGroup_Esportati is due to the mode:
  // only the mode 3 row expects it.
  ParametriSys.EsportazioneDocOk = true;
  for (const Modo& m : modi) {
    DocAttivo.TipoDocAttivo = m.tipo;
    TFormRiepDt f;
    f.Inizializza(m.modo);
    EXPECT_EQ(f.RadioGroup_Stampati.ItemIndex, m.a) << m.modo;
    EXPECT_EQ(f.RadioGroup_Incassati.ItemIndex, m.b) << m.modo;
    EXPECT_EQ(f.RadioGroup_Scaricati.ItemIndex, m.c) << m.modo;
    EXPECT_EQ(f.CheckBox_Modifica.Visible, m.modifica) << m.modo;
    EXPECT_EQ(f.RadioGroup_Incassati.Enabled, !m.modifica) << "in mode 0 the filters change only with \"Consenti Modifica\"";
    EXPECT_EQ(f.RadioGroup_Esportati.Visible, m.esportati) << m.modo;
    EXPECT_EQ(f.Button_Default.Visible, m.modo == 0);
    EXPECT_EQ(f.GroupBox_Sel.Visible, m.modo < 2 || m.modo == 3) << m.modo;
    if (m.esportati) EXPECT_EQ(f.RadioGroup_Esportati.ItemIndex, 2);
  }
}

TEST_F(RiepDtTest, DetailAndCategoryExcludeEachOther) {
  DocAttivo.TipoDocAttivo = 2;
  TFormRiepDt f;
  f.Inizializza(1);
  // The category is ticked first, so that ticking the detail has something to clear besides
  // disabling the box. Further down the category is ticked again, to try the exclusion from the
  // other side.
  f.CheckBox_Categoria.Checked = true;
  f.CheckBox_Dettaglio.Checked = true;
  EXPECT_FALSE(f.CheckBox_Categoria.Checked);
  EXPECT_FALSE(f.CheckBox_Categoria.Enabled);
  f.CheckBox_Dettaglio.Checked = false;
  EXPECT_TRUE(f.CheckBox_Categoria.Enabled);
  f.CheckBox_Categoria.Checked = true;
  EXPECT_FALSE(f.CheckBox_Dettaglio.Enabled);
  EXPECT_FALSE(f.GroupBox_Sel.Visible) << "a category summary seeks no text";
  RecParametriRiepilogo p;
  f.LeggiUscite(p);
  EXPECT_TRUE(p.PerCategoria);
  EXPECT_FALSE(p.ConDettaglio);
}

TEST_F(RiepDtTest, NotPaidBeforeADate) {
  DocAttivo.TipoDocAttivo = 5;
  TFormRiepDt f;
  f.Inizializza(1);
  ASSERT_TRUE(f.CheckBox_Altri.Visible);
  EXPECT_FALSE(f.RadioButton_NonInc.Visible);
  // The box opens the extra choices and gives its place to them: once ticked it disappears and the
  // two radio buttons show.
  f.CheckBox_Altri.Checked = true;
  EXPECT_FALSE(f.CheckBox_Altri.Visible);
  ASSERT_TRUE(f.RadioButton_NonInc.Visible);
  EXPECT_EQ(std::string(f.RadioButton_Inc.Caption), "Pagati");
  EXPECT_EQ(std::string(f.RadioButton_NonInc.Caption), "NON pagati");
  f.RadioGroup_Incassati.ItemIndex = 1;
  EXPECT_FALSE(f.RadioButton_NonInc.Visible) << "the choices need the group on \"tutti\"";
  f.RadioGroup_Incassati.ItemIndex = 0;
  ASSERT_TRUE(f.RadioButton_NonInc.Visible);
  // From here the dependence runs the other way: the choice hides the group, which stays on index
  // 0, so the two filters cannot both apply. A single limit date remains, hence DateTimePicker3
  // goes and the label reads "prima del".
  f.RadioButton_NonInc.Checked = true;
  EXPECT_FALSE(f.RadioGroup_Incassati.Visible);
  EXPECT_EQ(f.RadioGroup_Incassati.ItemIndex, 0);
  EXPECT_EQ(std::string(f.Label_Al.Caption), "prima del");
  EXPECT_FALSE(f.DateTimePicker3.Visible);
  EXPECT_TRUE(f.DateTimePicker4.Visible);
  EXPECT_FALSE(f.CheckBox_Dettaglio.Visible);
  f.DateTimePicker4.Date = D(31, 3, 2024);
  RecParametriRiepilogo p;
  f.LeggiUscite(p);
  // Not paid is state 2, and it is returned in the global, while the record's own FiltroStato
  // stays 0.
  EXPECT_EQ(StatoIncassoRiepilogo.StatoIncasso, 2);
  // With the first picker hidden the range needs a lower end of its own, the fixed 1 January 1980.
  EXPECT_EQ(StatoIncassoRiepilogo.DataIncassoDa, ChiaveData(1, 1, 1980));
  EXPECT_EQ(StatoIncassoRiepilogo.DataIncassoA, ChiaveData(31, 3, 2024));
  EXPECT_EQ(p.FiltroStato, 0);
  // A double click clears the choice and the group comes back.
  f.RadioButton_NonInc.OnDblClick(&f.RadioButton_NonInc);
  EXPECT_TRUE(f.RadioGroup_Incassati.Visible);
  f.LeggiUscite(p);
  EXPECT_EQ(StatoIncassoRiepilogo.StatoIncasso, 0);
}

TEST_F(RiepDtTest, DateRangesGiveTheirYears) {
  // A range across two years, one inside a single month ending on a leap day, and one reversed.
  // The reversed one is reported, yet its years come out as entered, 2024 and 2023, not swapped.
  struct Caso {
    TDateTime da, a;
    int32_t annoDa, annoA;
    bool errato;
  } casi[] = {
      {D(15, 12, 2023), D(15, 1, 2024), 2023, 2024, false},
      {D(1, 2, 2024), D(29, 2, 2024), 2024, 2024, false},
      {D(15, 1, 2024), D(15, 12, 2023), 2024, 2023, true},
  };
  for (const Caso& c : casi) {
    // Set again at each turn because LeggiUscite moves it: the first case leaves 2023 behind.
    DocAttivo.AnnoLavoro = 2024;
    DocAttivo.TipoDocAttivo = 1;
    TFormRiepDt f;
    f.Inizializza(1);
    f.RadioButton_DaData.Checked = true;
    EXPECT_FALSE(f.SpinEdit_Anno.Visible);
    EXPECT_TRUE(f.Label_T4.Visible);
    f.DateTimePicker1.Date = c.da;
    f.DateTimePicker2.Date = c.a;
    // Messages pile up over the cases, so only one added after this count belongs to the current
    // case. The size test further down also keeps back() off an empty list.
    const size_t prima = qortest::Domande().size();
    RecParametriRiepilogo p;
    f.LeggiUscite(p);
    EXPECT_EQ(p.AnnoDa, c.annoDa);
    EXPECT_EQ(p.AnnoA, c.annoA);
    EXPECT_EQ(DocAttivo.AnnoLavoro, c.annoDa);
    // A date range leaves the numbers wide open, from 1 to 99999999.
    EXPECT_EQ(p.NumDa, 1);
    EXPECT_EQ(p.NumA, 99999999);
    const auto domande = qortest::Domande();
    EXPECT_EQ(domande.size() > prima && domande.back().find("Intervallo errato") != std::string::npos, c.errato);
  }
  // The quarter links take the year of "da data".
  TFormRiepDt f;
  f.Inizializza(1);
  f.RadioButton_DaData.Checked = true;
  // The year 2023 differs from both the clock and the working year, so the quarter found shows
  // which one the link reads.
  f.DateTimePicker1.Date = D(5, 5, 2023);
  f.Label_T2.OnClick(&f.Label_T2);
  EXPECT_EQ(f.DateTimePicker1.Date, D(1, 4, 2023));
  EXPECT_EQ(f.DateTimePicker2.Date, D(30, 6, 2023));
}

TEST_F(RiepDtTest, AConfigurationComesBackButTheLastNumber) {
  UltimoNumero(1, 50);
  DocAttivo.TipoDocAttivo = 1;
  const std::string file = dati + "prova.~17";
  {
    // The window that saves is destroyed before the one that loads is built, so the choices have
    // to travel through the file.
    TFormRiepDt f;
    f.Inizializza(1);
    f.ComboBox_Testo.Text = "BIANCHI";
    f.SpinEdit_Da.Value = 7;
    f.SpinEdit_A.Value = 30;
    f.RadioGroup_Stampati.ItemIndex = 1;
    f.RadioGroup_Scaricati.ItemIndex = 2;
    f.CheckBox_Qualsiasi.Checked = false;
    f.DateTimePicker1.Date = D(1, 2, 2024);
    f.DateTimePicker2.Date = D(29, 2, 2024);
    f.CheckBox_Altri.Checked = true;
    f.RadioButton_Inc.Checked = true;
    f.DateTimePicker3.Date = D(1, 1, 2024);
    f.DateTimePicker4.Date = D(31, 1, 2024);
    f.SalvaConfigurazione(file);
  }
  // Read in binary so that the line ends arrive as stored; the loop below drops the '\r' that ends
  // each line.
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<std::string> righe;
  std::string r;
  while (std::getline(ss, r)) righe.push_back(r.empty() || r.back() != '\r' ? r : r.substr(0, r.size() - 1));
  // The layout is by position: indexes 0 to 83, with the marker last. Moving a line would make
  // saved files load into the wrong controls.
  ASSERT_EQ(righe.size(), 84u);
  EXPECT_EQ(righe[83], MarcatoreConfigurazione);
  EXPECT_EQ(righe[4], "BIANCHI");
  EXPECT_EQ(righe[5], std::to_string(static_cast<int>(D(1, 2, 2024))));
  // 1 January 2024 is day 45292, and 31 days later comes 45323.
  EXPECT_EQ(righe[5], "45323") << "days since 30 December 1899";
  EXPECT_EQ(righe[12], "1") << "\"Incassati\" chosen";
  EXPECT_EQ(righe[19], "7");
  EXPECT_EQ(righe[20], "30");
  EXPECT_EQ(righe[21], "2024");
  // The unused positions are written as empty lines, which keeps the marker at index 83. The
  // message counts lines from 1.
  for (int i = 23; i < 83; ++i) EXPECT_EQ(righe[i], "") << i + 1;

  TFormRiepDt g;
  g.Inizializza(1);
  // Loading comes after Inizializza, which has already worked out 50 as the last number; the 30 in
  // the file does not replace it.
  g.CaricaConfigurazione(file);
  EXPECT_EQ(std::string(g.ComboBox_Testo.Text), "BIANCHI");
  EXPECT_TRUE(g.CheckBox_Testo.Checked);
  EXPECT_FALSE(g.CheckBox_Qualsiasi.Checked);
  EXPECT_EQ(g.SpinEdit_Da.Value, 7);
  EXPECT_EQ(g.SpinEdit_A.Value, 50) << "the last number stays the computed one";
  EXPECT_EQ(g.RadioGroup_Stampati.ItemIndex, 1);
  EXPECT_EQ(g.RadioGroup_Scaricati.ItemIndex, 2);
  EXPECT_EQ(g.DateTimePicker1.Date, D(1, 2, 2024));
  EXPECT_EQ(g.DateTimePicker2.Date, D(29, 2, 2024));
  EXPECT_EQ(g.DateTimePicker3.Date, D(1, 1, 2024));
  EXPECT_EQ(g.DateTimePicker4.Date, D(31, 1, 2024));
  EXPECT_TRUE(g.RadioButton_Inc.Checked);
  EXPECT_TRUE(g.RadioButton_Inc.Visible);
  // The dates are loaded as well, but the number range stays the chosen one, as it was when saved.
  EXPECT_TRUE(g.RadioButton_DaN.Checked);
  EXPECT_TRUE(qortest::Domande().empty());

  // A missing file changes nothing; a bad number is reported with the file's name.
  g.CaricaConfigurazione(dati + "manca.~17");
  EXPECT_EQ(g.SpinEdit_Da.Value, 7);
  EXPECT_TRUE(qortest::Domande().empty());
  // Index 19 is the first number of the range. The other 83 lines are written back unchanged, so
  // this word alone can cause the message.
  righe[19] = "sette";
  {
    std::ofstream out(file, std::ios::binary);
    for (const auto& s : righe) out << s << "\r\n";
  }
  g.CaricaConfigurazione(file);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find("Dati numerici errati in: " + file), std::string::npos);
}

TEST_F(RiepDtTest, CancelLeavesTheOutputsAlone) {
  DocAttivo.TipoDocAttivo = 1;
  RecParametriRiepilogo p;
  // Values unlike the defaults, so that it shows which ones a cancel keeps and which are cleared.
  p.NumDa = 5, p.NomeCercato = "X", p.ConDettaglio = true;
  // The click is queued before the call, since ApriDatiRiepilogo returns only when its window has
  // been closed.
  qortest::Script<TFormRiepDt>([](TFormRiepDt& f) { f.BitBtn_Annulla.Click(); });
  EXPECT_FALSE(ApriDatiRiepilogo(p, 1));
  EXPECT_EQ(p.NumDa, 5);
  EXPECT_EQ(p.NomeCercato, "X");
  EXPECT_FALSE(p.ConDettaglio) << "the booleans are cleared on entry";
  EXPECT_EQ(p.AnnoDa, 2024);
  // The same record is used again: confirming must replace the "X" and the 5 that the cancel had
  // kept.
  qortest::Script<TFormRiepDt>([](TFormRiepDt& f) { f.RadioButton_Tutti.Checked = true; f.BitBtn_Ok.Click(); });
  EXPECT_TRUE(ApriDatiRiepilogo(p, 1));
  EXPECT_EQ(p.NumDa, 1);
  EXPECT_EQ(p.NumA, 99999999);
  EXPECT_EQ(p.NomeCercato, "");
}

}  // namespace
