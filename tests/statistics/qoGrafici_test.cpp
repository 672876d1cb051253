// The chart windows on the hand-over file: reading it, the series of the one- and many-series
// windows, colours, labels, saving and loading chart data and pictures, bad files, printing.
#include "statistics/qoGrafici.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "archive/qoParUltContab.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "statistics/qoGraficiForm.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

namespace {

// Drives the chart windows from the hand-over file and checks what they show, save, load and
// print. Most tests write that file, queue a handler for one form type and then call a Mostra
// function. The handler checks the open window and works its controls, ending with a click on
// BitBtn2 so that the call returns. Handlers and dialog answers have to be queued before the
// window or dialog they serve opens. The tests also set shared state, such as the number options,
// UltConti and the printer settings, which the windows read or change.
class Grafici : public qortest::QorTest {
 protected:
  // Replaces the whole hand-over file: the first line is the chart title, then label and value
  // lines alternate.
  void Scrivi(const std::vector<std::string>& righe) { WriteFileBytes(PercorsoDatiGrafico(), qortest::JoinLines(righe)); }
  // A file of a title and n pairs "Label<i>.<serie>" / i.
  static std::vector<std::string> Coppie(int n, const std::string& titolo = "Titolo") {
    std::vector<std::string> r{titolo};
    for (int i = 1; i <= n; ++i) {
      // The text before the dot becomes the point's label and the text after it the series title.
      // The integer division changes the title every twelve pairs: i = 12 gives 11 / 12 + 1 = 1,
      // so "Anno1", and i = 13 gives "Anno2".
      r.push_back("M" + std::to_string(i) + ".Anno" + std::to_string((i - 1) / 12 + 1) + " serie lunghissima");
      r.push_back(std::to_string(i));
    }
    return r;
  }
  // Scripts the next save or open dialog to give `nome` (or to be cancelled when empty).
  static void Dialogo(const char* classe, const std::string& nome) {
    // The name is captured by value because the lambda runs later, when the dialog opens, after
    // this function has returned. The cast goes to TOpenDialog for save dialogs too, and by
    // reference, so a dialog of another kind throws instead of passing unnoticed.
    ModalDriver::ScriptDialog(classe, [nome](TCommonDialog& d) {
      dynamic_cast<TOpenDialog&>(d).FileName = nome;
      return !nome.empty();
    });
  }
};

// Copies the values in point order, so that a single comparison checks the count, the order and
// the content of a series.
std::vector<double> Valori(const TChartSeries& s) {
  std::vector<double> v;
  for (const auto& p : s.Points()) v.push_back(p.Value);
  return v;
}
std::vector<std::string> Etichette(const TChartSeries& s) {
  std::vector<std::string> v;
  for (const auto& p : s.Points()) v.push_back(p.Label);
  return v;
}

// ---------------------------------------------------------------------------------------------
// The hand-over file

TEST_F(Grafici, HandOverFileReadsAsTheAnalysesWriteIt) {
  struct Caso {
    const char* nome;
    // Raw file content, not a list of lines, because the line ends and a missing last value are
    // part of what is tested.
    std::string testo;
    std::string titolo;
    std::vector<double> valori;
  };
  // Reading the hand-over file is tolerant: a last label without a value and a value that is not a
  // number both count as 0, and a blank last line adds no point. "1 234,5", "1.234,5" and "1234.5"
  // all read as 1234.5. Loading a .das file in a window is stricter and refuses such values, as
  // BadFilesKeepTheChartAndSaySo shows.
  const std::vector<Caso> casi = {
      {"solo titolo", "Vendite\r\n", "Vendite", {}},
      {"ultima etichetta senza valore", "T\r\nA\r\n5\r\nB\r\n", "T", {5, 0}},
      {"forme dei numeri", "T\r\na\r\n1 234,5\r\nb\r\n1.234,5\r\nc\r\n1234.5\r\nd\r\n-3\r\n", "T", {1234.5, 1234.5, 1234.5, -3}},
      {"valore errato", "T\r\na\r\nabc\r\nb\r\n7\r\n", "T", {0, 7}},
      {"riga vuota finale", "T\r\na\r\n1\r\n\r\n", "T", {1}},
      {"righe LF", "T\na\n2\nb\n3\n", "T", {2, 3}},
  };
  // Decimals stay while the number formats do not round.
  OpzioniNumeri.ArrotondamentoAttivo = false;
  for (const Caso& c : casi) {
    WriteFileBytes(PercorsoDatiGrafico(), c.testo);
    DatiGrafico d;
    ASSERT_TRUE(LeggiDatiGrafico(PercorsoDatiGrafico(), d)) << c.nome;
    EXPECT_EQ(d.Titolo, c.titolo) << c.nome;
    std::vector<double> v;
    for (const auto& p : d.Punti) v.push_back(p.second);
    EXPECT_EQ(v, c.valori) << c.nome;
  }
  // With rounding on, a value goes to the nearest whole number and is not cut: "1.234,4" is 1234.4
  // and gives 1234, while "-2,6" gives -3 and not -2.
  OpzioniNumeri.ArrotondamentoAttivo = true;
  EXPECT_EQ(ValoreDatiGrafico("1.234,4"), 1234);
  EXPECT_EQ(ValoreDatiGrafico("-2,6"), -3);
  CancellaFile(PercorsoDatiGrafico());
  DatiGrafico d;
  EXPECT_FALSE(LeggiDatiGrafico(PercorsoDatiGrafico(), d));
  EXPECT_TRUE(d.Punti.empty());
}

TEST_F(Grafici, OneSeriesWindowShowsTheFileAndAMissingFileGivesAnEmptyChart) {
  // "Mar" has no value line, so the chart must still show it, as a third point of 0.
  Scrivi({"Incassi 2024", "Gen", "10", "Feb", "20", "Mar"});
  // The expectations sit in a handler that runs only if the window opens, so this flag, checked
  // after the call, proves that they ran.
  bool visto = false;
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    visto = true;
    EXPECT_EQ(f.Caption, "Grafico a barre");
    EXPECT_EQ(f.Chart1.Title[0], "Incassi 2024");
    EXPECT_EQ(Valori(f.Series1), (std::vector<double>{10, 20, 0}));
    EXPECT_EQ(Etichette(f.Series1), (std::vector<std::string>{"Gen", "Feb", "Mar"}));
    // At opening: legend off, 3D on, colours on.
    EXPECT_FALSE(f.Chart1.LegendVisible);
    EXPECT_TRUE(f.Chart1.View3D);
    EXPECT_TRUE(f.CheckBox2.Checked);
    EXPECT_TRUE(f.CheckBox3.Checked);
    EXPECT_FALSE(f.CheckBox4.Checked);
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
  EXPECT_TRUE(visto);

  // With the file gone the window must still open, under its own caption and with no points.
  CancellaFile(PercorsoDatiGrafico());
  qortest::Script<TFormGcir>([&](TFormGcir& f) {
    EXPECT_EQ(f.Series1.Count(), 0);
    EXPECT_EQ(f.Caption, "Grafico circolare");
    f.BitBtn2.Click();
  });
  MostraGraficoCircolare();
}

TEST_F(Grafici, EachEntryOpensItsWindowWithItsCaptionAndKind) {
  Scrivi({"T", "a", "1"});
  struct Caso {
    void (*apri)();
    std::string caption;
    TChartSeriesKind kind;
  };
  int aperte = 0;
  // A generic lambda, since the four windows are different types that are used here through the
  // same member names.
  auto guarda = [&](auto& f, const Caso& c) {
    ++aperte;
    EXPECT_EQ(f.Caption, c.caption);
    EXPECT_EQ(f.Series1.Kind(), c.kind);
    EXPECT_EQ(f.Series1.Count(), 1);
    f.BitBtn2.Click();
  };
  const Caso casi[] = {{MostraGraficoLineare, "Grafico Lineare", ckLine},
                       {MostraGraficoOrizzontale, "Grafico orizzontale", ckHorizBar},
                       {MostraGraficoVolumetrico, "Grafico Volumetrico", ckArea},
                       {MostraGraficoPunti, "Grafico a Punti", ckPoint}};
  // Scripts are chosen by form type, so all four can be queued before the loop opens the first
  // window. Each index must match the row of casi whose function opens that form. The count of 4
  // afterwards proves that every window was reached.
  qortest::Script<TFormGlin>([&](TFormGlin& f) { guarda(f, casi[0]); });
  qortest::Script<TFormGorz>([&](TFormGorz& f) { guarda(f, casi[1]); });
  qortest::Script<TFormGvol>([&](TFormGvol& f) { guarda(f, casi[2]); });
  qortest::Script<TFormGpun>([&](TFormGpun& f) { guarda(f, casi[3]); });
  for (const Caso& c : casi) c.apri();
  EXPECT_EQ(aperte, 4);
}

// ---------------------------------------------------------------------------------------------
// Several series

TEST_F(Grafici, MultiSeriesSplitsThePairsIntoSeriesOfN) {
  // Thirty pairs in series of twelve give 12 + 12 + 6. The third series is filled up to twelve
  // points with label "*" and value 0, at indexes 6 to 11, and the fourth stays empty.
  // SerieCorrente counts from zero, so three filled series give 2. The first point of the second
  // series is pair 13, hence its value 13.
  Scrivi(Coppie(30, "Confronto"));
  qortest::Script<TFormGtot>([&](TFormGtot& f) {
    EXPECT_EQ(f.Caption, "Grafico multi barre");
    EXPECT_EQ(f.SerieCorrente(), 2);
    EXPECT_EQ(f.Chart1.Title[0], "Confronto");
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(f.Series[s]->Count(), 12) << s;
      EXPECT_EQ(f.Series[s]->Title, "Anno" + std::to_string(s + 1) + " serie lunghissima") << s;
    }
    EXPECT_EQ(f.Series[0]->Points()[0].Label, "M1");
    EXPECT_EQ(f.Series[1]->Points()[0].Value, 13);
    for (int j = 6; j < 12; ++j) {
      EXPECT_EQ(f.Series[2]->Points()[j].Label, "*");
      EXPECT_EQ(f.Series[2]->Points()[j].Value, 0);
    }
    EXPECT_EQ(f.Series[3]->Count(), 0);
    f.BitBtn2.Click();
  });
  MostraGraficoMultiBarre(12);
  // The line window cuts the titles to 10 characters.
  qortest::Script<TFormGtli>([&](TFormGtli& f) {
    EXPECT_EQ(f.Caption, "Grafico multi barre");
    EXPECT_EQ(f.Series[0]->Title, "Anno1 seri");
    EXPECT_EQ(f.Series[2]->Title, "Anno3 seri");
    f.BitBtn2.Click();
  });
  MostraGraficoMultiLinee(12);
  // Title only: one series of twelve "*".
  Scrivi({"Vuoto"});
  qortest::Script<TFormGtot>([&](TFormGtot& f) {
    EXPECT_EQ(Etichette(*f.Series[0]), std::vector<std::string>(12, "*"));
    EXPECT_EQ(f.Series[1]->Count(), 0);
    f.BitBtn2.Click();
  });
  MostraGraficoMultiBarre(12);
}

TEST_F(Grafici, AddingTenTimesReplacesTheFirstSeriesAndResetKeepsTheTitle) {
  Scrivi({"Anno 2020", "a", "1"});
  const std::string das = dir + "prec.das";
  WriteFileBytes(das, qortest::JoinLines({"Anno 2021", "a", "2"}));
  // Opening fills series 0, titled here with the file's own title because the label has no dot.
  // The first nine loads fill series 1 to 9, and the tenth wraps round to series 0 and replaces
  // "Anno 2020". That is why all ten titles read "Anno 2021" and the current series is 0 again,
  // while the chart title stays the one from opening.
  qortest::Script<TFormGtli>([&](TFormGtli& f) {
    EXPECT_EQ(f.Series[0]->Title, "Anno 2020");
    for (int i = 0; i < 10; ++i) {
      // One scripted answer serves one dialog, so it is queued again before each click.
      Dialogo("TOpenDialog", dir + "prec.txt");  // the extension becomes "das"
      f.BitBtn4.Click();
    }
    EXPECT_EQ(f.SerieCorrente(), 0);
    for (int s = 0; s < 10; ++s) {
      EXPECT_EQ(f.Series[s]->Title, "Anno 2021") << s;
      EXPECT_EQ(Valori(*f.Series[s]), std::vector<double>{2}) << s;
    }
    EXPECT_EQ(f.Chart1.Title[0], "Anno 2020");
    f.BitBtn3.Click();  // "Azzera"
    for (int s = 0; s < 10; ++s) {
      EXPECT_EQ(f.Series[s]->Title, "-");
      EXPECT_EQ(f.Series[s]->Count(), 0);
    }
    // After the reset no series is filled, which is shown as -1 and not 0, since 0 is the index of
    // the first series.
    EXPECT_EQ(f.SerieCorrente(), -1);
    EXPECT_EQ(f.Chart1.Title[0], "Anno 2020");
    f.BitBtn2.Click();
  });
  MostraGraficoMultiLinee(0);
}

TEST_F(Grafici, MultiSeriesColoursAndBarStylePerSeries) {
  std::vector<std::string> righe{"T"};
  for (int i = 0; i < 4; ++i) {
    // Eight pairs in groups of two make four series. The -5 comes with i = 1, as the third pair,
    // so it falls in the series at index 1. That series alone must lose the gradient, which shows
    // that the bar style is decided for each series and not for the whole chart.
    righe.insert(righe.end(), {"a.x", i == 1 ? "-5" : "5", "b.x", "1"});
  }
  Scrivi(righe);
  qortest::Script<TFormGtot>([&](TFormGtot& f) {
    EXPECT_EQ(f.Series[0]->BarStyle, bsRectGradient);
    EXPECT_EQ(f.Series[1]->BarStyle, bsRectangle);
    EXPECT_EQ(f.Series[2]->BarStyle, bsRectGradient);
    EXPECT_EQ(f.Series[4]->SeriesColor, ComponiColore(255, 128, 0));
    EXPECT_EQ(f.Series[5]->SeriesColor, ComponiColore(0, 128, 192));
    EXPECT_EQ(f.Series[6]->SeriesColor, clFuchsia);
    EXPECT_EQ(f.Series[7]->SeriesColor, clTeal);
    EXPECT_EQ(f.Series[8]->SeriesColor, clNavy);
    EXPECT_EQ(f.Series[9]->SeriesColor, clMaroon);
    // The offsets go down in steps of 5, from 45 for the first series to 0 for the tenth.
    for (int s = 0; s < 10; ++s) EXPECT_EQ(f.Series[s]->OffsetPercent, 45 - 5 * s);
    EXPECT_EQ(f.Chart1.Chart3DPercent, 30);
    // Here all points of a series share its colour, unlike the one-series bar window, where each
    // point takes the next colour of the run.
    for (const auto& p : f.Series[1]->Points()) EXPECT_EQ(p.Color, f.Series[1]->SeriesColor);
    f.BitBtn2.Click();
  });
  MostraGraficoMultiBarre(2);
  qortest::Script<TFormGtli>([&](TFormGtli& f) {
    EXPECT_EQ(f.Series[2]->SeriesColor, clLime);
    EXPECT_EQ(f.Series[3]->SeriesColor, clBlue);
    EXPECT_EQ(f.Series[0]->ArrowLength, 20);
    // 3D off thickens every line, on again thins them.
    f.CheckBox2.Checked = false;
    for (TChartSeries* s : f.Series) EXPECT_EQ(s->PenWidth, 3);
    f.CheckBox2.Checked = true;
    for (TChartSeries* s : f.Series) EXPECT_EQ(s->PenWidth, 1);
    f.BitBtn2.Click();
  });
  MostraGraficoMultiLinee(2);
}

// ---------------------------------------------------------------------------------------------
// Colours, bar style and labels of the one-series windows

TEST_F(Grafici, ColoursRunOnThroughTheRunAndRedWithoutColours) {
  Scrivi({"T", "a", "1", "b", "2"});
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    EXPECT_EQ(f.Series1.Points()[0].Color, ComponiColore(0, 255, 0));  // the run's first colour
    // Kept as a copy, because switching the colours off and on overwrites the colour held in the
    // point.
    const TColor secondo = f.Series1.Points()[1].Color;
    f.CheckBox3.Checked = false;
    for (const auto& p : f.Series1.Points()) EXPECT_EQ(p.Color, ComponiColore(255, 0, 0));
    f.CheckBox3.Checked = true;
    // Switching the colours on again continues the run and does not restart it. The two points had
    // used the first and second colours, so the first point must now have neither of them.
    EXPECT_NE(f.Series1.Points()[0].Color, ComponiColore(0, 255, 0));
    EXPECT_NE(f.Series1.Points()[0].Color, secondo);
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
}

TEST_F(Grafici, OneNegativeValueGivesPlainBars) {
  // The two files differ only in the sign of the second value, so the change of bar style can come
  // only from the negative number.
  for (const auto& [valore, stile] : {std::pair{"-1", bsRectangle}, std::pair{"1", bsRectGradient}}) {
    Scrivi({"T", "a", "3", "b", valore});
    // The init-capture is needed because C++17 does not let a lambda capture a structured binding
    // by its name.
    qortest::Script<TFormGbar>([&, stile = stile](TFormGbar& f) {
      EXPECT_EQ(f.Series1.BarStyle, stile);
      f.BitBtn2.Click();
    });
    MostraGraficoBarre();
  }
}

TEST_F(Grafici, LabelsFollowThePreferencesAndAreKeptAtClosing) {
  Scrivi({"T", "a", "1", "b", "3"});
  struct Caso {
    bool etichette;
    int modo;
    TSeriesMarksStyle stile;
  };
  // GraficiVal2 says whether labels are shown and GraficiVal1 what they show: 0 the value, 1 the
  // percentage, 2 the label. In the last case the labels are off, so its style is not compared,
  // but mode 1 must still be there after closing.
  for (const Caso& c : {Caso{true, 0, smsValue}, Caso{true, 1, smsPercent}, Caso{true, 2, smsLabel}, Caso{false, 1, smsValue}}) {
    UltConti.GraficiVal2 = c.etichette;
    UltConti.GraficiVal1 = c.modo;
    qortest::Script<TFormGlin>([&](TFormGlin& f) {
      EXPECT_EQ(f.CheckBox1.Checked, c.etichette);
      EXPECT_EQ(f.Series1.MarksVisible, c.etichette);
      EXPECT_EQ(f.RadioButton1.Visible, c.etichette);
      EXPECT_EQ(f.RadioButton3.Visible, c.etichette);
      if (c.etichette) {
        EXPECT_EQ(f.Series1.MarksStyle, c.stile);
      }
      f.BitBtn2.Click();
    });
    MostraGraficoLineare();
    EXPECT_EQ(UltConti.GraficiVal2, c.etichette);
    EXPECT_EQ(UltConti.GraficiVal1, c.modo);
  }
  // Changed in the window, kept at closing; the marks show what the mode says.
  UltConti.GraficiVal2 = false;
  UltConti.GraficiVal1 = 0;
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    // The button numbers do not follow the stored modes: RadioButton2 is mode 0, RadioButton1 mode
    // 1 and RadioButton3 mode 2. Point 1 is 3 out of 1 + 3, hence "75 %".
    f.CheckBox1.Checked = true;
    EXPECT_TRUE(f.RadioButton2.Visible);
    f.RadioButton1.Checked = true;
    EXPECT_EQ(f.Series1.MarksStyle, smsPercent);
    EXPECT_EQ(f.Series1.MarkText(1), "75 %");
    f.RadioButton3.Checked = true;
    EXPECT_EQ(f.Series1.MarkText(1), "b");
    f.RadioButton2.Checked = true;
    EXPECT_EQ(f.Series1.MarkText(1), "3");
    // Leaves the window on the percentage, so that closing has to store mode 1, different from the
    // 0 it opened with.
    f.RadioButton1.Checked = true;
    f.CheckBox4.Checked = true;
    EXPECT_TRUE(f.Chart1.LegendVisible);
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
  EXPECT_TRUE(UltConti.GraficiVal2);
  EXPECT_EQ(UltConti.GraficiVal1, 1);
}

// ---------------------------------------------------------------------------------------------
// Saved data and pictures

TEST_F(Grafici, SavedDataReloadGiveTheSameChartAndOverwritingAsks) {
  Scrivi({"Prima", "a", "4", "b", "6"});
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    // The extension typed is replaced, so "vendite.txt" must produce "vendite.das" and no .txt
    // file. The saved file is a byte for byte copy of the hand-over file.
    Dialogo("TSaveDialog", dir + "vendite.txt");
    f.BitBtn3.Click();
    EXPECT_EQ(ReadFileBytes(dir + "vendite.das"), ReadFileBytes(PercorsoDatiGrafico()));
    EXPECT_FALSE(FileExists(dir + "vendite.txt"));
    // Over an existing file: "no" leaves it, "si" writes it.
    WriteFileBytes(PercorsoDatiGrafico(), qortest::JoinLines({"Seconda", "c", "1"}));
    Dialogo("TSaveDialog", dir + "vendite");
    qortest::Rispondi(false);
    f.BitBtn3.Click();
    EXPECT_EQ(qortest::Domande().back(), "Confermi riscrittura " + dir + "vendite.das");
    EXPECT_EQ(qortest::ReadLines(dir + "vendite.das")[0], "Prima");
    // Cancelled dialogs do nothing.
    Dialogo("TSaveDialog", "");
    f.BitBtn3.Click();
    // Loading the saved data shows the first chart again.
    Dialogo("TOpenDialog", dir + "vendite.das");
    f.BitBtn4.Click();
    EXPECT_EQ(f.Chart1.Title[0], "Prima");
    EXPECT_EQ(Valori(f.Series1), (std::vector<double>{4, 6}));
    // Loading also replaces the hand-over file, which held "Seconda" until this point.
    EXPECT_EQ(qortest::ReadLines(PercorsoDatiGrafico())[0], "Prima");
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
}

TEST_F(Grafici, PictureIsABitmapOfTheChartAsShown) {
  Scrivi({"T", "a", "1", "b", "2"});
  qortest::Script<TFormGpun>([&](TFormGpun& f) {
    // The picture is written as a bitmap whatever extension is typed, so the .png name becomes
    // .bmp. "BM" is the signature at the start of a BMP file.
    Dialogo("TSaveDialog", dir + "grafico.png");
    f.Button_SvImm.Click();
    ASSERT_TRUE(FileExists(dir + "grafico.bmp"));
    EXPECT_EQ(ReadFileBytes(dir + "grafico.bmp").substr(0, 2), "BM");
    TBitmap b;
    b.LoadFromFile(dir + "grafico.bmp");
    EXPECT_EQ(b.Width(), f.Chart1.Width);
    EXPECT_EQ(b.Height(), f.Chart1.Height);
    EXPECT_GT(f.Chart1.Width, 600);
    const TBitmap atteso = f.Chart1.Picture();
    // Compares a sample of pixels, every 37th row and every 41st column, with a picture drawn from
    // the same chart. The sizes are checked first, so both bitmaps cover the sampled points.
    for (int y = 0; y < b.Height(); y += 37)
      for (int x = 0; x < b.Width(); x += 41) ASSERT_EQ(b.GetPixel(x, y), atteso.GetPixel(x, y)) << x << "," << y;
    f.BitBtn2.Click();
  });
  MostraGraficoPunti();
}

// The faults a user meets with files: a picture, an empty or cut .das, a folder that cannot be
// written. The chart and the hand-over file stay as they were, and an Italian message says why.
TEST_F(Grafici, BadFilesKeepTheChartAndSaySo) {
  const std::vector<std::string> buono{"Buono", "a", "1", "b", "2"};
  Scrivi(buono);
  // A real bitmap under a .das name: the extension fits, so only the content can show that it is
  // not chart data.
  TBitmap bmp(8, 8);
  bmp.SaveToBmpFile(dir + "foto.das");
  WriteFileBytes(dir + "vuoto.das", "");
  WriteFileBytes(dir + "bianco.das", "\r\n\r\n");
  WriteFileBytes(dir + "tronco.das", qortest::JoinLines({"Cut", "a", "1", "b"}));
  WriteFileBytes(dir + "parola.das", qortest::JoinLines({"Cut", "a", "uno"}));
  struct Caso {
    std::string file, parola;
  };
  // Each file must give its own message, matched by a telling part of the text together with the
  // full path. "manca.das" is not created, which makes it the missing file case. After every
  // refusal the chart must still show 1 and 2 and the hand-over file must be unchanged, so the
  // content has to be checked before anything is replaced.
  const Caso casi[] = {{"foto.das", "non contiene dati"}, {"vuoto.das", "vuoto"}, {"bianco.das", "vuoto"},
                       {"tronco.das", "incompleto"}, {"parola.das", "valore errato"}, {"manca.das", "Impossibile aprire"}};
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    for (const Caso& c : casi) {
      Dialogo("TOpenDialog", dir + c.file);
      f.BitBtn4.Click();
      ASSERT_FALSE(qortest::Domande().empty()) << c.file;
      EXPECT_NE(qortest::Domande().back().find(c.parola), std::string::npos) << qortest::Domande().back();
      EXPECT_NE(qortest::Domande().back().find(dir + c.file), std::string::npos) << c.file;
      EXPECT_EQ(Valori(f.Series1), (std::vector<double>{1, 2})) << c.file;
      EXPECT_EQ(qortest::ReadLines(PercorsoDatiGrafico()), buono) << c.file;
    }
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
  qortest::Script<TFormGtot>([&](TFormGtot& f) {
    Dialogo("TOpenDialog", dir + "foto.das");
    f.BitBtn4.Click();
    EXPECT_EQ(f.SerieCorrente(), 0);  // no series added
    f.BitBtn2.Click();
  });
  MostraGraficoMultiBarre(0);
}

// Before, a .das or a picture that could not be written went unreported and "Salva" looked done.
TEST_F(Grafici, AFileThatCannotBeWrittenIsNamedInAnError) {
  Scrivi({"T", "a", "1"});
  // A folder that is not there (a removed or unmounted drive): nothing can be written in it.
  const std::string chiusa = dir + "rimossa/";
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    Dialogo("TSaveDialog", chiusa + "dati");
    f.BitBtn3.Click();
    ASSERT_FALSE(qortest::Domande().empty());
    EXPECT_NE(qortest::Domande().back().find("Impossibile scrivere il file: " + chiusa + "dati.das"), std::string::npos);
    Dialogo("TSaveDialog", chiusa + "foto");
    f.Button_SvImm.Click();
    EXPECT_NE(qortest::Domande().back().find("Impossibile scrivere il file: " + chiusa + "foto.bmp"), std::string::npos);
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
  EXPECT_FALSE(FileExists(chiusa + "foto.bmp.tmp"));
}

// A save cut short by a full disk or killed halfway leaves the old saved file whole.
TEST_F(Grafici, SavedDataAreWholeOrAsBeforeAfterAFullDiskOrAKill) {
  std::vector<std::string> grande{"Grande"};
  // About 70 KB of text, well over the 4096 byte limit set below, so the copy cannot finish under
  // it.
  for (int i = 0; i < 3000; ++i) grande.insert(grande.end(), {"Voce numero " + std::to_string(i), std::to_string(i)});
  Scrivi(grande);
  const std::string das = dir + "vecchio.das";
  const std::string vecchio = qortest::JoinLines({"Vecchio", "a", "1"});
  WriteFileBytes(das, vecchio);
  // Runs in a child process because the file size limit holds for the whole process and would
  // hamper the later writes of the test. The child's exit code brings back the result: 1 means
  // that CopiaFileTesto reported the failure.
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(4096);
    return CopiaFileTesto(PercorsoDatiGrafico(), das) ? 0 : 1;
  });
  EXPECT_EQ(esito, 1);
  EXPECT_EQ(ReadFileBytes(das), vecchio);
  // Kills the copy at call 1, 4, 7 and so on, to stop it at different stages. The loop ends at the
  // first copy that finishes before its kill point, since larger numbers would not interrupt it
  // either.
  for (int n = 1; n < 40; n += 3) {
    const bool ucciso = qortest::UccidiAllaChiamata([&] { return CopiaFileTesto(PercorsoDatiGrafico(), das) ? 0 : 1; }, n);
    const std::string ora = ReadFileBytes(das);
    EXPECT_TRUE(ora == vecchio || ora == ReadFileBytes(PercorsoDatiGrafico())) << "chiamata " << n;
    if (!ucciso) break;
    // Puts the old content back, so that each round starts from the same file even if the copy had
    // already been completed when the kill came.
    WriteFileBytes(das, vecchio);
  }
}

TEST_F(Grafici, AHundredThousandPairsOpen) {
  std::string testo = "Molti\r\n";
  // The values repeat every 97 points, so the last one, 99999 % 97 = 89, shows that the end of the
  // file was read and kept in its place.
  for (int i = 0; i < 100000; ++i) testo += "v" + std::to_string(i) + "\r\n" + std::to_string(i % 97) + "\r\n";
  WriteFileBytes(PercorsoDatiGrafico(), testo);
  qortest::Script<TFormGbar>([&](TFormGbar& f) {
    EXPECT_EQ(f.Series1.Count(), 100000);
    EXPECT_EQ(f.Series1.Points()[99999].Value, 99999 % 97);
    f.BitBtn2.Click();
  });
  MostraGraficoBarre();
}

// ---------------------------------------------------------------------------------------------
// Printing

TEST_F(Grafici, PrintsLandscapeThroughThePrintDialog) {
  SetPrintHeadless(true);
  ResetPrinter();
  SetPrintHeadless(true);
  const std::string stampe = dir + "stampe/";
  ASSERT_TRUE(CreaCartella(stampe));
  SetPrintFolder(stampe);
  Scrivi({"Stampa", "a", "1", "b", "2"});
  qortest::Script<TFormGcir>([&](TFormGcir& f) {
    // No answer has been queued for the print dialog yet, so it counts as cancelled. The second
    // click finds the scripted answer and prints, which leaves exactly one job.
    f.BitBtn1.Click();  // the dialog cancelled: nothing
    EXPECT_TRUE(PrintJobs().empty());
    ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
    f.BitBtn1.Click();
    f.BitBtn2.Click();
  });
  MostraGraficoCircolare();
  ASSERT_EQ(PrintJobs().size(), 1u);
  const TPrintJob& j = PrintJobs()[0];
  EXPECT_EQ(j.Orientation, poLandscape);
  // The window turns the shared printer to landscape for its own job and must put it back
  // afterwards.
  EXPECT_EQ(Printer().Orientation, poPortrait);  // the next jobs print as before
  EXPECT_EQ(j.Pages, 1);
  EXPECT_EQ(j.Title, "Grafico circolare");
  const std::string pdf = ReadFileBytes(j.FileName);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const size_t p = pdf.find("/MediaBox");
  ASSERT_NE(p, std::string::npos);
  // A PDF page box lists two corners, so the first two numbers are read only to reach the far
  // corner. With the origin at 0 0 that corner is the width and height of the page. If the numbers
  // cannot be read, w and h do not compare as wider than high and the test fails.
  std::istringstream box(pdf.substr(pdf.find('[', p) + 1, 80));
  double x0 = -1, y0 = -1, w = 0, h = 0;
  box >> x0 >> y0 >> w >> h;
  EXPECT_GT(w, h) << pdf.substr(p, 80);  // wider than high
  ResetPrinter();
}

// With no printer the chart goes to the PDF named in the print dialog; its labels read back once.
TEST_F(Grafici, WithNoPrinterTheChartIsWrittenToThePdfNamed) {
  ResetPrinter();
  // Headless printing is switched off and the printer list emptied, so that the window takes the
  // path of a computer with no printer, where the dialog offers only a file.
  SetPrintHeadless(false);
  SetPrintersForTest({}, -1);
  const std::string pdf = dir + "grafico vendite.pdf";
  Scrivi({"Vendite", "Rossi", "120", "Bianchi", "80"});
  qortest::Script<TFormGcir>([&](TFormGcir& f) {
    ModalDriver::ScriptDialog("TPrintDialog", [&](TCommonDialog& d) {
      auto& p = dynamic_cast<TPrintDialog&>(d);
      EXPECT_TRUE(p.SoloFile);
      p.PrintFileName = pdf;
      return true;
    });
    f.BitBtn1.Click();
    f.BitBtn2.Click();
  });
  MostraGraficoCircolare();
  // No script left over proves that the print dialog really opened and used its answer, and with
  // it the SoloFile check.
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  ASSERT_TRUE(FileExists(pdf));
  // The path is quoted for the shell because the file name contains a blank.
  const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
  // The title and each slice's value, once.
  for (const char* v : {"Vendite", "120", "80"}) {
    // The second search starts one character after the first match, so a text drawn twice in the
    // PDF is found. None of the three texts is part of another, so they cannot be counted for each
    // other.
    const size_t primo = testo.find(v);
    EXPECT_NE(primo, std::string::npos) << v << "\n" << testo;
    EXPECT_EQ(testo.find(v, primo + 1), std::string::npos) << v << "\n" << testo;
  }
  // The printer settings are shared, so the emptied list and the headless switch are put back
  // before other tests run.
  ResetPrinter();
  SetPrintHeadless(true);
}

}  // namespace
