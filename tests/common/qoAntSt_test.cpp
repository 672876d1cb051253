/*
 * Checks the text preview of printouts: how many characters fit on a line, how a grid becomes
 * ruled text lines in the editor, which letter stores each printout kind, and how the preview
 * window is opened, rebuilt, saved and closed. The tests set the shared StampaTesto, Anteprima and
 * DimensioneCarattereTesto values directly, make the call, then read the editor lines and label
 * back from the form that FinestraAnteprimaSt gives. When a call opens a modal window, its script
 * is queued first and runs while the window is up.
 */
#include "common/qoAntSt.h"

#include "common/qoAntStForm.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::QorTest;

class AntStTest : public QorTest {
 protected:
  TFormAnteprimaSt& F() { return FinestraAnteprimaSt(); }
  // Returns copies of the editor lines, so a vector already taken keeps its text when a later step
  // clears or rewrites the preview.
  std::vector<std::string> Righe() {
    std::vector<std::string> v;
    for (int i = 0; i < F().Editor.Lines.Count(); ++i) v.push_back(F().Editor.Lines[i]);
    return v;
  }
};

TEST_F(AntStTest, CharactersPerLineFromSheetAndFont) {
  struct Caso {
    int vert, oriz, dim;
    bool orizzontale;
    int attesi;
  };
  // The last case has a width of 5 and a size of 2, both out of range. It still gives 100, the
  // result for 210 and 9, so both values must have been replaced before the computation.
  for (const Caso& c : {Caso{210, 297, 9, false, 100}, Caso{210, 297, 9, true, 142}, Caso{210, 297, 10, false, 90},
                        Caso{5, 297, 2, false, 100}}) {
    StampaTesto.LarghezzaFoglioVert = c.vert;
    StampaTesto.LarghezzaFoglioOriz = c.oriz;
    StampaTesto.FoglioOrizzontaleOk = c.orizzontale;
    DimensioneCarattereTesto = c.dim;
    // The check has to come first because CalcolaCaratteriRiga uses the values as they stand, as
    // the zero size below shows.
    ControllaParametriTesto();
    CalcolaCaratteriRiga();
    EXPECT_EQ(Anteprima.CaratteriRiga, c.attesi);
  }
  DimensioneCarattereTesto = 0;  // a zero divisor gives 0 characters, minus 1
  CalcolaCaratteriRiga();
  EXPECT_EQ(Anteprima.CaratteriRiga, -1);
  // Out of range values return to fixed defaults rather than to the nearest limit: 301 becomes 1,
  // the width of 10 becomes 297, and the size still 0 from above becomes 9.
  StampaTesto.InterlineaTesto = 301;
  StampaTesto.LarghezzaFoglioOriz = 10;
  ControllaParametriTesto();
  EXPECT_EQ(StampaTesto.InterlineaTesto, 1);
  EXPECT_EQ(StampaTesto.LarghezzaFoglioOriz, 297);
  EXPECT_EQ(DimensioneCarattereTesto, 9);
}

TEST_F(AntStTest, TooWideColumnsAreCutAndTheLabelTurnsRed) {
  // With no extra lines allowed, text that does not fit is cut instead of being continued below.
  StampaTesto.RigheAggiuntiveTesto = 0;
  TStringGrid g;
  g.ColCount = 2;
  g.RowCount = 3;
  g.Cells(0, 1) = std::string(30, 'a');
  g.Cells(1, 1) = std::string(80, 'b');
  g.Cells(0, 0) = "A";
  g.Cells(1, 0) = "B";
  std::string flag = "SS";
  PulisciAnteprima();
  ScriviGrigliaAnteprima(g, 0, 1, 0, -1, 0, {0}, flag);
  // 112 is 30 + 80 plus one blank for each of the two columns. The 12 characters over 100 come off
  // the second column, which leaves 80 - 12 = 68.
  EXPECT_EQ(F().Label_stato.Caption, "Larghezza stampa car. 112 / 100 (Attenzione st. troppo larga)");
  EXPECT_EQ(F().Label_stato.Font.Color, clRed);
  EXPECT_EQ(Anteprima.CaratteriRiga, 101);
  auto r = Righe();
  ASSERT_GE(r.size(), 4u);
  // After the margin blank the ruler is as long as a row: 1 + 30 + 1 + 68 + 1 = 101.
  EXPECT_EQ(r[0], " " + std::string(101, '_'));
  EXPECT_EQ(r[2], " " + std::string(101, '_'));
  // Row 1: a blank, the 30 cell, the 80 cell cut to 68.
  EXPECT_EQ(r[3], "  " + std::string(30, 'a') + " " + std::string(68, 'b') + " ");
}

TEST_F(AntStTest, FlagsChooseTheColumnsAndVerticalBarsFrameThem) {
  StampaTesto.SeparatoreVerticaleOk = true;
  TStringGrid g;
  g.ColCount = 12;
  g.RowCount = 2;
  for (int c = 0; c < 12; ++c) {
    g.Cells(c, 0) = "H" + std::to_string(c);
    g.Cells(c, 1) = std::to_string(c);
  }
  std::string flag;
  PulisciAnteprima();
  ScriviGrigliaAnteprima(g, 0, 11, 0, -1, 0, {}, flag);
  // An empty flag string is filled in by the call with nine letters, so columns 9 to 11 stay out
  // although the range asked for goes up to 11.
  EXPECT_EQ(flag, "SSSSSSSSS");
  auto r = Righe();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[1], " |H0|H1|H2|H3|H4|H5|H6|H7|H8|");  // columns 0 to 8
  EXPECT_EQ(F().Label_stato.Font.Color, clBlue);

  // Letter n decides column n, and columns past the end of the string are not printed: three
  // letters leave out H3 to H11.
  flag = "NNS";
  PulisciAnteprima();
  ScriviGrigliaAnteprima(g, 0, 11, 0, -1, 0, {}, flag);
  EXPECT_EQ(Righe()[1], " |H2|");
  // The value is padded on the left to the width of its heading, H2.
  EXPECT_EQ(Righe()[3], " | 2|");
  // With no column chosen nothing is written, not even the rulers.
  flag = "NNN";
  PulisciAnteprima();
  ScriviGrigliaAnteprima(g, 0, 11, 0, -1, 0, {}, flag);
  EXPECT_TRUE(Righe().empty());
}

TEST_F(AntStTest, LongCellsContinueOnExtraLines) {
  // Two extra lines let a row take up to three in all, which row 1 uses.
  StampaTesto.RigheAggiuntiveTesto = 2;
  DimensioneCarattereTesto = 9;
  TStringGrid g;
  g.ColCount = 2;
  g.RowCount = 3;
  g.Cells(0, 1) = std::string(70, 'x');
  g.Cells(1, 1) = "uno due tre quattro cinque sei sette otto nove dieci undici dodici tredici quattordici";
  g.Cells(1, 2) = "breve";
  std::string flag = "SS";
  PulisciAnteprima();
  ScriviGrigliaAnteprima(g, 0, 1, 1, -1, 0, {0, 1}, flag);
  EXPECT_NE(F().Label_stato.Caption.find(" (Dati divisi su più righe)"), std::string::npos);
  auto r = Righe();
  // ruler, row 0, ruler, row 1 in three lines, row 2 in one line, closing ruler.
  ASSERT_EQ(r.size(), 8u) << qortest::JoinLines(r);
  // r[5] is the third line of row 1. The 70 x are used up in r[3] and r[4], so only the second
  // column still has text here.
  EXPECT_EQ(r[5].find("xxx"), std::string::npos);
  EXPECT_NE(r[6].find("breve"), std::string::npos);
}

TEST_F(AntStTest, PrintoutKindLettersAndParameterNames) {
  StampaTesto.FlagTipoStampa = "SN";
  // Kinds count from 1, so kind 2 reads the N. Kind 7 lies beyond the two letters and reads as a
  // table.
  LeggiFlagAnteprima(2);
  EXPECT_FALSE(StampaTesto.StampaTabellareOk);
  LeggiFlagAnteprima(7);
  EXPECT_TRUE(StampaTesto.StampaTabellareOk);
  StampaTesto.StampaTabellareOk = false;
  // The letter goes to the kind read last, 7, and the gap from 3 to 6 is filled with S.
  ScriviFlagAnteprima();
  EXPECT_EQ(StampaTesto.FlagTipoStampa, "SNSSSSN");
  std::string nome;
  LeggiFlagAnteprima(5);
  CreaNomeParametriGrafici(nome);
  EXPECT_EQ(nome, "Ds_05");
  LeggiFlagAnteprima(36);
  CreaNomeParametriGrafici(nome);
  EXPECT_EQ(nome, "Ds_36");
}

TEST_F(AntStTest, UnregisteredEveryPrintoutIsATextPreviewWithoutParameters) {
  TStringGrid g;
  g.ColCount = 2;
  g.RowCount = 2;
  g.Cells(0, 0) = "Codice";
  g.Cells(0, 1) = "A1";
  std::string flag;
  // Expectations inside a script are skipped if the window never opens, so this flag proves that
  // the script ran.
  bool visto = false;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    visto = true;
    EXPECT_EQ(a.Caption, "Anteprima dati - ");
    EXPECT_FALSE(a.Button_parametri.Visible);
    EXPECT_FALSE(a.Button_vispag.Visible);
    EXPECT_FALSE(a.Email1->Visible);
    EXPECT_FALSE(a.Button_salva.Visible);
    EXPECT_EQ(a.Editor.Lines[0], " Elenco");
    EXPECT_NE(a.Editor.Text().find("Piede"), std::string::npos);
    a.Button_esci.Click();
  });
  StampaDatiGriglia(g, 3, 0, 1, 0, -1, 0, {0}, flag, "Elenco", "Piede");
  EXPECT_TRUE(visto);
  EXPECT_EQ(flag, "SSSSSSSSS");
  EXPECT_EQ(StampaTesto.FlagTipoStampa, "SSS");  // the kind stays the user's
  EXPECT_FALSE(FileExists(CreaNomeFileNote('2')));
}

TEST_F(AntStTest, ParametersRebuildAndTheTablePrintFollowsASwitch) {
  TStringGrid g;
  g.ColCount = 1;
  g.RowCount = 2;
  g.Cells(0, 1) = "x";
  int parametri = 0, tabelle = 0, mostrate = 0;
  // Stands in for the parameters dialog. The first call only rebuilds the preview, the second
  // switches the kind to a table.
  ChiediParametriTesto = [&](TStringGrid&, int, int, std::string& flag, bool offri) {
    EXPECT_TRUE(offri);
    flag = "S";
    if (++parametri == 2) StampaTesto.StampaTabellareOk = true;  // "Prossima stampa: Tabellare"
    return true;
  };
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) {
    ++tabelle;
    EXPECT_EQ(p.NomeParametri, "Ds_04");
    EXPECT_EQ(p.Orientamento, -1);
  };
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& f) {
    ++mostrate;
    auto& a = f;
    EXPECT_TRUE(a.Button_parametri.Visible);
    a.Button_parametri.Click();
  }, 2);
  // The fourth letter N makes kind 4 start as text. The first click shows the preview again, the
  // second leads to the table print, and the switch is stored as S.
  StampaTesto.FlagTipoStampa = "SSSN";
  std::string flag = "S";
  StampaDatiGriglia(g, 4, 0, 0, 0, -1, 0, {}, flag, "T", "");
  EXPECT_EQ(mostrate, 2);
  EXPECT_EQ(tabelle, 1);
  EXPECT_EQ(StampaTesto.FlagTipoStampa, "SSSS");
}

TEST_F(AntStTest, CloseQueryAndRichTextFiles) {
  const std::string nome = dir + "prova";
  TFormAnteprimaSt& f = F();
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& w) {
    auto& a = w;
    EXPECT_TRUE(a.Button_salva.Visible);
    EXPECT_EQ(a.Editor.Lines[0], "Help");  // a missing file is created
    a.Editor.Lines.Add("riga nuova");
    a.Editor.Modified = true;
    const std::string attesa = "Salvare le modifiche " + nome + "?";
    // Queued inside the outer script, just before CloseQuery, because the question opens while the
    // preview is still up.
    qortest::Script<TFormDomand>([attesa](TFormDomand& q) {
      EXPECT_EQ(q.Label1.Caption, attesa);
      EXPECT_FALSE(q.Button3_tutti.Visible);
      q.Button4_annulla.Click();
    });
    EXPECT_FALSE(w.CloseQuery());  // Annulla keeps the window
    // Button_esci asks the same question again, and this time the answer is yes, so the text is
    // saved.
    qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button1_si.Click(); });
    a.Button_esci.Click();
  });
  ApriFileAnteprima("Help campo: Nome", nome, true, false, false);
  EXPECT_EQ(f.PathName, nome);
  // A second form reads the file back, so the lines checked come from disk. The name was given
  // without an extension and the file is found under .rtf, while PathName keeps the name as given.
  TFormAnteprimaSt altra;
  altra.Open(nome + ".rtf");
  ASSERT_EQ(altra.Editor.Lines.Count(), 2);
  EXPECT_EQ(altra.Editor.Lines[1], "riga nuova");
  // A search with rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_TRUE(qortest::ReadFileBytes(nome + ".rtf").rfind("{\\rtf", 0) == 0);
}
