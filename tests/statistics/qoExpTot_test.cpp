// The grid export: the layouts and delimiters written, the window's choices and their memory, bad
// names and folders, and a file that is never left half written.
#include "statistics/qoExpTot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoParUltStampe.h"
#include "common/qoServStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoExpTotForm.h"
#include "common/qolibNum.h"
#include "support/Finestre.h"
#include "support/LetturaCsv.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoExpTot_test {

class Esportazione : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    dir = qortest::NewTempDir("esporta");
    g.ColCount = 3;
    g.RowCount = 3;
    g.SetRowCells(0, {"Codice", "Nome", "Importo"});
    g.SetRowCells(1, {"A1", "Rossi; Mario", "10"});
    g.SetRowCells(2, {"B", "", "2.500"});
  }
  static OpzioniEsportazione Op(int delimitatore, int apici = 0, bool fissa = false, bool nomi = false) {
    return {.LarghezzaFissa = fissa, .Delimitatore = delimitatore, .Apici = apici, .NomiCampi = nomi,
            .Colonne = {true, true, true}};
  }
  std::string dir;
  TStringGrid g;
};

TEST_F(Esportazione, LayoutsAndDelimiters) {
  struct Caso {
    const char* nome;
    OpzioniEsportazione o;
    std::string atteso;
  } casi[] = {
      {"semicolon", Op(3), "A1;Rossi  Mario;10;\r\nB;;2.500;\r\n"},
      {"semicolon with quotes", Op(3, 2), "\"A1\";\"Rossi; Mario\";\"10\";\r\n\"B\";\"\";\"2.500\";\r\n"},
      {"tab with quotes", Op(2, 2), "\"A1\"\t\"Rossi; Mario\"\t\"10\"\t\r\n\"B\"\t\"\"\t\"2.500\"\t\r\n"},
      {"apostrophe, names", Op(1, 1, false, true),
       "'Codice','Nome','Importo',\r\n'A1','Rossi; Mario','10',\r\n'B','','2.500',\r\n"},
      {"nothing between", Op(0), "A1Rossi; Mario10\r\nB2.500\r\n"},
      {"a line end each", Op(kDelimitatoreInvio), "A1\r\nRossi; Mario\r\n10\r\nB\r\n\r\n2.500\r\n"},
      {"fixed width", Op(0, 2, true), "A1 Rossi; Mario10   \r\nB" + std::string(14, ' ') + "2.500\r\n"},
      {"fixed width, delimiter", Op(3, 0, true), "A1 ;Rossi  Mario;10   ;\r\nB  ;            ;2.500;\r\n"},
      {"blank delimiter keeps blanks", Op(5), "A1 Rossi; Mario 10 \r\nB  2.500 \r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string f = dir + "uscita.txt";
    ASSERT_TRUE(ScriviEsportazione(g, c.o, f));
    EXPECT_EQ(qortest::ReadFileBytes(f), c.atteso);
  }
  // Unticked columns are left out.
  OpzioniEsportazione o = Op(3);
  o.Colonne = {true, false, true};
  ASSERT_TRUE(ScriviEsportazione(g, o, dir + "due.txt"));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "due.txt"), "A1;10;\r\nB;2.500;\r\n");
}

// A grid far longer than the pieces the file is written in: every row whole, in order, the
// delimiter inside values made a blank, with quotes and with one line per field.
TEST_F(Esportazione, ALongGridIsWrittenWhole) {
  TStringGrid h;
  h.ColCount = 3;
  h.RowCount = 20001;
  h.SetRowCells(0, {"a", "b", "c"});
  for (int r = 1; r < h.RowCount; ++r)
    h.SetRowCells(r, {std::to_string(r), "Voce; lunga di prova numero " + std::to_string(r), r % 7 ? "x;y" : ""});
  struct Caso {
    int delimitatore, apici;
  } casi[] = {{3, 0}, {3, 2}, {kDelimitatoreInvio, 1}};
  for (const Caso& c : casi) {
    OpzioniEsportazione o = Op(c.delimitatore, c.apici);
    const std::string q = c.apici == 2 ? "\"" : c.apici == 1 ? "'" : "";
    const std::string dopo = c.delimitatore == kDelimitatoreInvio ? "\r\n" : ";";
    std::string atteso;
    for (int r = 1; r < h.RowCount; ++r) {
      for (int k = 0; k < 3; ++k) {
        std::string v = h.Cells(k, r);
        // Only an unquoted cell loses its separators; a quoted one keeps them.
        if (c.delimitatore == 3 && c.apici == 0) std::replace(v.begin(), v.end(), ';', ' ');
        atteso += q + v + q + dopo;
      }
      if (c.delimitatore != kDelimitatoreInvio) atteso += "\r\n";
    }
    ASSERT_TRUE(ScriviEsportazione(h, o, dir + "lunga.txt"));
    const std::string t = qortest::ReadFileBytes(dir + "lunga.txt");
    EXPECT_GT(t.size(), size_t{1} << 19);
    EXPECT_EQ(t.size(), atteso.size()) << c.delimitatore;
    EXPECT_TRUE(t == atteso) << c.delimitatore;
  }
}

TEST_F(Esportazione, OnlyColumnsUpToTheHundredthAreExported) {
  TStringGrid h;
  h.ColCount = 120;
  h.RowCount = 2;
  for (int c = 0; c < 120; ++c) h.Cells(c, 1) = std::to_string(c);
  OpzioniEsportazione o = Op(3);
  o.Colonne.assign(120, true);
  ASSERT_TRUE(ScriviEsportazione(h, o, dir + "larga.txt"));
  const std::string t = qortest::ReadFileBytes(dir + "larga.txt");
  EXPECT_EQ(t.substr(0, 6), "0;1;2;");
  EXPECT_NE(t.find(";100;\r\n"), std::string::npos) << t;
  EXPECT_EQ(t.find("101"), std::string::npos) << t;
}

// A delimited file with double quotes, read back as CSV, gives every cell in its column as it was,
// the commas and quote characters inside included, and an empty last field (the trailing
// separator's).
TEST_F(Esportazione, ADelimitedFileReadsBackAsCsv) {
  TStringGrid h;
  h.ColCount = 4;
  h.RowCount = 4;
  h.SetRowCells(0, {"a", "b", "c", "d"});
  h.SetRowCells(1, {"uno, due", "", "tre", " spazi "});
  h.SetRowCells(2, {"", "x", "", ""});
  h.SetRowCells(3, {"àèì", "1,5", "Tubo 1/2\" zincato", "fine"});
  OpzioniEsportazione o = Op(1, 2);
  o.Colonne.assign(4, true);
  ASSERT_TRUE(ScriviEsportazione(h, o, dir + "dati.csv"));
  // A reader of RFC 4180 fields: quoted fields, separators, CR LF line ends.
  const std::string t = qortest::ReadFileBytes(dir + "dati.csv");
  std::vector<std::vector<std::string>> righe(1);
  std::string campo;
  bool virgolette = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char ch = t[i];
    if (virgolette) {
      if (ch == '"' && i + 1 < t.size() && t[i + 1] == '"') {
        campo += '"';
        ++i;
      } else if (ch == '"') {
        virgolette = false;
      } else {
        campo += ch;
      }
    } else if (ch == '"') {
      virgolette = true;
    } else if (ch == ',') {
      righe.back().push_back(campo);
      campo.clear();
    } else if (ch == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      righe.back().push_back(campo);
      campo.clear();
      righe.emplace_back();
      ++i;
    } else {
      campo += ch;
    }
  }
  righe.pop_back();
  ASSERT_EQ(righe.size(), 3u);
  for (int r = 1; r <= 3; ++r) {
    ASSERT_EQ(righe[r - 1].size(), 5u) << r;
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(righe[r - 1][c], h.Cells(c, r)) << r << "," << c;
    }
    EXPECT_EQ(righe[r - 1][4], "");
  }
}

// Amounts from 1.000 up, shown with a blank between their thousands, are written without it: read
// back with a decimal comma they are numbers, and a column's total taken from the file counts
// them. A text that only looks like digits with blanks stays as it is.
TEST_F(Esportazione, AmountsOfThousandsReadBackAsNumbers) {
  ASSERT_TRUE(OpzioniNumeri.MigliaiaConSpazio) << "the installed \"thousands with a blank\"";
  TStringGrid h;
  h.ColCount = 3;
  h.RowCount = 7;
  h.SetRowCells(0, {"Articolo", "Importo", "Nota"});
  h.SetRowCells(1, {"Vite", "1 020,00", "12 34"});
  h.SetRowCells(2, {"Dado", "47,50", "Via Roma 1 020"});
  h.SetRowCells(3, {"Bullone", "30,00", "A 123"});
  h.SetRowCells(4, {"Trave", "12 345 678,90", "1 234 5"});
  h.SetRowCells(5, {"Reso", "-2 000,00", " 1 500 "});
  h.SetRowCells(6, {"Pezzi", "1 500", ""});
  struct Caso {
    const char* nome;
    int delimitatore, apici;
    char separatore;
  };
  const Caso casi[] = {{"semicolon", 3, 0, ';'}, {"semicolon, double quotes", 3, 2, ';'}, {"tab", 2, 0, '\t'}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    OpzioniEsportazione o = Op(c.delimitatore, c.apici, false, true);
    ASSERT_TRUE(ScriviEsportazione(h, o, dir + "importi.csv"));
    const std::vector<qortest::RigaCsv> righe = qortest::LeggiCsvItaliano(dir + "importi.csv", c.separatore);
    ASSERT_EQ(righe.size(), 7u) << "python3 and its csv module read the file";
    // 1020 + 47,50 + 30 + 12345678,90 - 2000 + 1500 = 12346276,40.
    EXPECT_NEAR(qortest::SommaColonnaCsv(righe, 1, 1), 12346276.40, 0.005);
    for (size_t r = 1; r < righe.size(); ++r) EXPECT_TRUE(righe[r][1].Numero) << h.Cells(1, static_cast<int>(r));
    std::vector<std::string> importi, note;
    for (size_t r = 1; r < righe.size(); ++r) {
      importi.push_back(righe[r][1].Testo);
      note.push_back(righe[r][2].Testo);
    }
    EXPECT_EQ(importi, (std::vector<std::string>{"1020.0", "47.5", "30.0", "12345678.9", "-2000.0", "1500.0"}));
    // Not numbers of the grid's format: as they were; a lone number with blanks around, without them.
    EXPECT_EQ(note, (std::vector<std::string>{"12 34", "Via Roma 1 020", "A 123", "1 234 5", "1500.0", ""}));
    // The trailing delimiter's empty field stays.
    EXPECT_EQ(righe[1].size(), 4u);
  }
  // Fixed width: the column as wide as its widest amount without blanks.
  ASSERT_TRUE(ScriviEsportazione(h, Op(0, 0, true), dir + "fissa.txt"));
  const std::string fissa = qortest::ReadFileBytes(dir + "fissa.txt");
  EXPECT_NE(fissa.find("\r\nTrave  12345678,901 234 5" + std::string(7, ' ') + "\r\n"), std::string::npos) << fissa;
}

// ---- the window

class FinestraEsportazione : public Esportazione {
 protected:
  void SetUp() override {
    Esportazione::SetUp();
    UltExpTot = RecUltimaExpTot{};
  }
};

TEST_F(FinestraEsportazione, OpensOnACopyWithTheStoredChoices) {
  TStringGrid h;
  h.ColCount = 40;
  h.RowCount = 4;
  for (int c = 0; c < 40; ++c) h.Cells(c, 1) = "C" + std::to_string(c);
  h.Cells(0, 2) = "dato";
  UltExpTot.ExpTotDelimitatore = 3;
  UltExpTot.ExpTotCartella = dir;
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    EXPECT_EQ(f.Caption, "Esporta dati: Clienti: Roma/Nord");
    EXPECT_EQ(f.StringGrid1.RowCount, 3) << "rows 1 to 3 of the source";
    EXPECT_EQ(f.StringGrid1.Cells(0, 0), "C0");
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "dato");
    ASSERT_EQ(f.CheckListBox1.Items.Count(), 40);
    EXPECT_EQ(f.CheckListBox1.Items[5], "C5");
    // The 33 "S" a first opening stores leave the columns from 33 on unticked.
    EXPECT_TRUE(f.CheckListBox1.Checked(32));
    EXPECT_FALSE(f.CheckListBox1.Checked(33));
    EXPECT_EQ(f.RadioGroup3.ItemIndex, 3);
    EXPECT_EQ(f.Edit1.Text, "Clienti RomaNord.txt");
    EXPECT_EQ(f.Edit2.Text, dir);
    EXPECT_TRUE(f.BitBtn2.Enabled);
    f.RadioGroup1.ItemIndex = 1;
    EXPECT_FALSE(f.RadioGroup2.Visible) << "no quotes in the fixed-width layout";
    f.Edit1.Text = " ";
    EXPECT_FALSE(f.BitBtn2.Enabled) << "no name";
    f.Edit1.Text = "x";
    f.Button4.Click();
    EXPECT_FALSE(f.BitBtn2.Enabled) << "no column";
    f.CheckListBox1.ToggleCheck(0);
    EXPECT_TRUE(f.BitBtn2.Enabled);
    f.CheckBox1.Checked = true;
    f.BitBtn1.Click();
  });
  EsportaGrigliaTesto(h, 40, 3, 1, "Clienti: Roma/Nord");
  EXPECT_EQ(UltExpTot.ExpTotVal1, "S" + std::string(39, 'N'));
  EXPECT_TRUE(UltExpTot.ExpTotVal2);
  EXPECT_TRUE(UltExpTot.ExpTotStessoNomeOk);
  EXPECT_EQ(UltExpTot.ExpTotNomeFile, "x");
  // The same name proposed again only with "Utilizza sempre lo stesso nome file".
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    EXPECT_EQ(f.Edit1.Text, "x");
    f.CheckBox1.Checked = false;
    f.BitBtn1.Click();
  });
  EsportaGrigliaTesto(h, 40, 3, 1, "Clienti");
  EXPECT_EQ(UltExpTot.ExpTotNomeFile, "");
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    EXPECT_EQ(f.Edit1.Text, "Clienti.txt");
    f.BitBtn1.Click();
  });
  EsportaGrigliaTesto(h, 40, 3, 1, "Clienti");
}

TEST_F(FinestraEsportazione, ExportsAndSaysSo) {
  UltExpTot.ExpTotCartella = dir;
  UltExpTot.ExpTotDelimitatore = 3;
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    f.Edit1.Text = "elenco";
    f.BitBtn2.Click();
  });
  EsportaGrigliaTesto(g, 3, 2, 0, "Elenco");
  EXPECT_EQ(qortest::ReadFileBytes(dir + "elenco.txt"), "A1;Rossi  Mario;10;\r\nB;;2.500;\r\n");
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_EQ(qortest::Domande().back(), "Esportazione dati terminata");
}

// The table print's "Esporta" reaches the window with its grid, first row 1 the headings.
TEST_F(FinestraEsportazione, TheTablePrintHook) {
  RegistraEsportazioneGriglia();
  TStringGrid vis;
  vis.ColCount = 3;
  vis.RowCount = 4;
  vis.SetRowCells(0, {"", "0", "1"});
  vis.SetRowCells(1, {"", "Codice", "Nome"});
  vis.SetRowCells(2, {"1", "A1", "Rossi"});
  vis.SetRowCells(3, {"2", "B2", "Bianchi"});
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    EXPECT_EQ(f.Caption, "Esporta dati: Elenco");
    EXPECT_EQ(f.StringGrid1.ColCount, 3);
    EXPECT_EQ(f.StringGrid1.RowCount, 3);
    EXPECT_EQ(f.StringGrid1.Cells(1, 0), "Codice");
    EXPECT_EQ(f.StringGrid1.Cells(2, 2), "Bianchi");
    f.BitBtn1.Click();
  });
  EsportaGriglia(vis, "SN", 3, "Elenco", 1);
  EXPECT_EQ(ModalDriver::ShownOf("TFormExpTot").size(), 1u);
}

// Bad input as a new user tries it: an Italian message, the window still open, nothing written.
TEST_F(FinestraEsportazione, BadNamesAndFoldersKeepTheWindowOpen) {
  const std::string sola = dir + "sola/";
  ASSERT_TRUE(ForceDirectories(sola));
  chmod(sola.c_str(), 0500);
  const bool rootScrive = access(sola.c_str(), W_OK) == 0;
  struct Caso {
    const char* nome;
    std::string cartella, file;
    bool salta;
  } casi[] = {
      {"slash", dir, "sotto/nome.txt", false},
      {"too long", dir, std::string(300, 'a'), false},
      {"missing folder", dir + "manca/", "nome", false},
      {"a file where the folder should be", dir + "file.txt/", "nome", false},
      // Run as root, a folder without write rights stays writable: that case cannot be made.
      {"read-only folder", sola, "nome", rootScrive},
  };
  qortest::WriteFileBytes(dir + "file.txt", "x");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.salta) continue;
    ModalDriver::Reset();
    const size_t prima = qortest::Domande().size();
    bool aperta = false;
    qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
      f.Edit2.Text = c.cartella;
      f.Edit1.Text = c.file;
      EXPECT_FALSE(f.Esporta());
      aperta = f.ModalResult == mrNone;
      f.BitBtn1.Click();
    });
    EsportaGrigliaTesto(g, 3, 2, 0, "Elenco");
    EXPECT_TRUE(aperta);
    ASSERT_EQ(qortest::Domande().size(), prima + 1);
    EXPECT_NE(qortest::Domande().back().find(c.file.substr(0, 20)), std::string::npos) << qortest::Domande().back();
  }
  chmod(sola.c_str(), 0700);
  // Nothing to export: only the headings and they are not asked for.
  TStringGrid vuota;
  vuota.ColCount = 2;
  vuota.RowCount = 1;
  vuota.SetRowCells(0, {"Codice", "Nome"});
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    f.Edit2.Text = dir;
    f.Edit1.Text = "vuoto";
    EXPECT_FALSE(f.Esporta());
    f.BitBtn1.Click();
  });
  EsportaGrigliaTesto(vuota, 2, 0, 0, "Elenco");
  EXPECT_NE(qortest::Domande().back().find("Nessun dato da esportare"), std::string::npos);
  EXPECT_FALSE(FileExists(dir + "vuoto.txt"));
}

// A full disk or a process killed while writing leaves the old export whole, never part of the new.
TEST_F(Esportazione, AFullDiskOrAKillLeavesTheOldFileWhole) {
  TStringGrid grande;
  grande.ColCount = 3;
  grande.RowCount = 2001;
  for (int r = 1; r <= 2000; ++r) grande.SetRowCells(r, {std::to_string(r), "Cliente " + std::to_string(r), "1.000,00"});
  const std::string f = dir + "export.txt";
  ASSERT_TRUE(ScriviEsportazione(grande, Op(3), dir + "nuovo.txt"));
  const std::string nuovo = qortest::ReadFileBytes(dir + "nuovo.txt");
  ASSERT_TRUE(ScriviEsportazione(g, Op(3), f));
  const std::string vecchio = qortest::ReadFileBytes(f);
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(4096);
    return ScriviEsportazione(grande, Op(3), f) ? 0 : 1;
  });
  EXPECT_EQ(esito, 1);
  EXPECT_EQ(qortest::ReadFileBytes(f), vecchio);
  // Killed at each write in turn: the old file or the whole new one, never a part.
  int uccisi = 0;
  for (int n = 1; n <= 40; ++n) {
    ASSERT_TRUE(WriteWholeFile(f, vecchio));
    if (!qortest::UccidiAllaChiamata([&] { return ScriviEsportazione(grande, Op(3), f) ? 0 : 1; }, n)) break;
    ++uccisi;
    const std::string dopo = qortest::ReadFileBytes(f);
    EXPECT_TRUE(dopo == vecchio || dopo == nuovo) << "killed at write " << n << ", " << dopo.size() << " bytes";
  }
  EXPECT_GE(uccisi, 1);
}

}  // namespace qoExpTot_test
