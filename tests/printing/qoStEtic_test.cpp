/*
 * Checks how a label layout travels between the global ParametriEtichette and its .etc text file,
 * where every value has a fixed line. Saving writes the global out and loading replaces it, so the
 * global is reset or altered in between to keep leftovers from passing as loaded values. Voce and
 * Riempito build a layout with recognisable contents, and AttesoUguale compares its items after
 * the round trip. Other tests edit the lines directly to imitate damaged files, or interrupt a
 * save and compare the old file byte for byte. Error messages are read from the dialogs that
 * ModalDriver recorded.
 */
#include "printing/qoStEtic.h"
#include "printing/qomodpdpDis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "platform/ui/Forms.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoStEtic_test {

using qortest::JoinLines;
using qortest::ReadFileBytes;
using qortest::SplitLines;
using qortest::WriteFileBytes;

class EtichetteFileTest : public qortest::ArchiviTest {
 protected:
  // Returns the texts of the dialogs recorded so far, in order. Tests expecting an exact list call
  // ModalDriver::Reset between cases, or earlier messages would be counted again.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> testi;
    for (const auto& m : ModalDriver::Shown()) testi.push_back(m.Text);
    return testi;
  }
  std::string Percorso(const std::string& nome) { return dati + nome + ".etc"; }
  std::vector<std::string> Righe(const std::string& nome) { return SplitLines(ReadFileBytes(Percorso(nome))); }
  // Writes straight to disk without going through SalvaParametriEtichette, so a test can produce
  // files that a save would not.
  void ScriviRighe(const std::string& nome, const std::vector<std::string>& righe) {
    WriteFileBytes(Percorso(nome), JoinLines(righe));
  }
};

// Every member a value of its own, so one found on the wrong line shows.
RecParEtc2 Voce(int lista, int n) {
  // The first argument tells the lists apart (1 archive, 2 constants, 3 header, 4 line) and n
  // counts items from 1.
  RecParEtc2 v;
  // The whole part identifies the item and the decimals the member: 1001.11 is x1 of archive item
  // 1, and 3002.23 is hCodBar of header item 2.
  const double b = lista * 1000 + n;
  v.Cart1 = "Arial " + std::to_string(lista) + "." + std::to_string(n);
  v.Lung1 = lista * 100 + n;
  v.Styl1 = n % 5;
  v.Size1 = 6 + n % 20;
  v.Colr1 = lista * 7 + n;
  v.x1 = b + 0.11;
  v.y1 = b + 0.13;
  // Odd items get 100 added, so item 1 has 101 and item 2 has plain 2; both forms have to survive
  // the file.
  v.Alln1 = n % 4 + (n % 2 ? 100 : 0);
  v.xCodBar = b + 0.21;
  v.yCodBar = b + 0.22;
  v.hCodBar = b + 0.23;
  v.sCodBar = b + 0.24;
  // Parity and divisibility by three vary the two flags independently: both are true for item 6,
  // both false for item 1, and only the first for item 2.
  v.DisCodBarOk = n % 2 == 0;
  v.DisParamOk = n % 3 == 0;
  // The prefix carries the item number and the suffix the list number, so "P1" recurs in every
  // list while "S4" can belong only to the line items.
  v.Prefisso = "P" + std::to_string(n);
  v.Suffisso = "S" + std::to_string(lista);
  return v;
}

// Values differ from the defaults wherever the tests rely on it, such as 4 columns against 3, 11
// rows against 8 and digits off against on, so a value that is not loaded shows up as its default.
RecParametriEtichette Riempito() {
  RecParametriEtichette p;
  p.AltezzaUtile = 280.5;
  p.LarghezzaUtile = 199.25;
  p.SpazioInizialeFoglio = 1.5;
  p.SpazioSinistraFoglio = 2.75;
  p.NumColonne = 4;
  p.NumRighe = 11;
  p.PassoX = 48.5;
  p.PassoY = 25.4;
  p.RiservatiEtichette = {1.25, 2.5, 3.75, 5};
  p.CopieEsatte = 3;
  p.CampoCopie = 150;
  p.ModoCopie = 2;
  p.StampaEanOk = true;
  p.EanCostanteOk = true;
  p.CampoEan = 7;
  // The leading blanks are deliberate: this text, like the constant texts below, must come back
  // with them.
  p.TestoEan = "  8012345678901";
  p.EanSinistra = 5;
  p.EanAlto = 6;
  p.EanAltezzaCodice = 14;
  p.ModuloNominale = 0.33;
  p.PercRiduzione = 15;
  p.CifreEanOk = false;
  p.MaxCaratteriCodice = 12;
  p.AllineamentoDefault = 2;
  for (int i = 0; i < NUM_MARGINI_ETIC; ++i) {
    // Columns get 1, 2, 3 and so on, rows -2, -3, -4, so swapped lists or a lost minus sign are
    // noticed.
    p.MarginiColonna[i] = i + 1;
    p.MarginiRiga[i] = -(i + 2);
  }
  for (int i = 0; i < NUM_CAMPI_ETIC; ++i) p.CampiArchivioEtic[i] = Voce(1, i + 1);
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    p.CostantiEtic[i] = Voce(2, i + 1);
    p.TestiCostantiEtic[i] = "  Costante " + std::to_string(i + 1);
    p.CampiTestataEtic[i] = Voce(3, i + 1);
    p.CampiRigaEtic[i] = Voce(4, i + 1);
  }
  p.NomiTestataOk = false;
  p.NomiRigaOk = false;
  for (int k = 0; k < NUM_IMMAGINI_ETIC; ++k)
    p.ImmaginiEtic[k] = {k % 2 == 0, "Logo" + std::to_string(k) + ".bmp", k + 1, k + 20, k + 2, k + 30};
  p.FotoEtic = {true, 4, 40, 5, 50};
  p.StiraImmaginiOk = true;
  p.FattoreStampa = 23.62;
  return p;
}

void AttesoUguale(const RecParEtc2& a, const RecParEtc2& b, const std::string& dove) {
  // The trace names the item in a failure, and as the checks are EXPECT rather than ASSERT, one
  // run reports all members that differ.
  SCOPED_TRACE(dove);
  EXPECT_EQ(a.Cart1, b.Cart1);
  EXPECT_EQ(a.Lung1, b.Lung1);
  EXPECT_EQ(a.Styl1, b.Styl1);
  EXPECT_EQ(a.Size1, b.Size1);
  EXPECT_EQ(a.Colr1, b.Colr1);
  EXPECT_DOUBLE_EQ(a.x1, b.x1);
  EXPECT_DOUBLE_EQ(a.y1, b.y1);
  EXPECT_EQ(a.Alln1, b.Alln1);
  EXPECT_DOUBLE_EQ(a.xCodBar, b.xCodBar);
  EXPECT_DOUBLE_EQ(a.yCodBar, b.yCodBar);
  EXPECT_DOUBLE_EQ(a.hCodBar, b.hCodBar);
  EXPECT_DOUBLE_EQ(a.sCodBar, b.sCodBar);
  EXPECT_EQ(a.DisCodBarOk, b.DisCodBarOk);
  EXPECT_EQ(a.DisParamOk, b.DisParamOk);
  EXPECT_EQ(a.Prefisso, b.Prefisso);
  EXPECT_EQ(a.Suffisso, b.Suffisso);
}

TEST_F(EtichetteFileTest, DefaultsWriteTheFixedLinesAndAFilledLayoutReadsBackWhole) {
  AzzeraParametriEtichette();
  ASSERT_TRUE(SalvaParametriEtichette("Vuoto"));
  const std::vector<std::string> r = Righe("Vuoto");
  // Asserted before the lines are indexed, since a shorter file would be read past its end.
  ASSERT_EQ(r.size(), static_cast<size_t>(NUM_RIGHE_FILE_ETIC));
  EXPECT_EQ(r[0], "File etichette per Qor win");
  EXPECT_EQ(r[1], "288");   // AltezzaUtile
  EXPECT_EQ(r[5], "3");     // NumColonne
  EXPECT_EQ(r[6], "8");     // NumRighe
  EXPECT_EQ(r[1759], "0");  // digits printed, stored inverted
  EXPECT_EQ(r[1760], "0");  // AllineamentoDefault
  EXPECT_EQ(r[3441], "1");  // NomiTestataOk
  CaricaParametriEtichette("Vuoto");
  EXPECT_DOUBLE_EQ(ParametriEtichette.AltezzaUtile, 288);
  EXPECT_DOUBLE_EQ(ParametriEtichette.LarghezzaUtile, 200);
  EXPECT_DOUBLE_EQ(ParametriEtichette.RiservatiEtichette[3], 3);
  // The flag is stored inverted: true was written as "0" at index 1759 and must be turned back to
  // true on loading.
  EXPECT_TRUE(ParametriEtichette.CifreEanOk);

  const RecParametriEtichette atteso = Riempito();
  ParametriEtichette = atteso;
  ASSERT_TRUE(SalvaParametriEtichette("Pieno"));
  ASSERT_EQ(Righe("Pieno").size(), static_cast<size_t>(NUM_RIGHE_FILE_ETIC));
  // Without this reset the filled values would still be in the global, and the comparison would
  // pass even if nothing were loaded.
  AzzeraParametriEtichette();
  CaricaParametriEtichette("Pieno");
  EXPECT_TRUE(Messaggi().empty());
  const RecParametriEtichette& p = ParametriEtichette;
  EXPECT_DOUBLE_EQ(p.AltezzaUtile, atteso.AltezzaUtile);
  EXPECT_DOUBLE_EQ(p.SpazioSinistraFoglio, atteso.SpazioSinistraFoglio);
  EXPECT_EQ(p.NumColonne, 4);
  EXPECT_EQ(p.NumRighe, 11);
  EXPECT_DOUBLE_EQ(p.PassoY, 25.4);
  EXPECT_EQ(p.RiservatiEtichette, atteso.RiservatiEtichette);
  EXPECT_EQ(p.CampoCopie, 150);
  EXPECT_EQ(p.ModoCopie, 2);
  EXPECT_TRUE(p.StampaEanOk && p.EanCostanteOk);
  EXPECT_EQ(p.TestoEan, atteso.TestoEan);  // blanks kept
  EXPECT_EQ(p.EanAltezzaCodice, 14);
  EXPECT_DOUBLE_EQ(p.ModuloNominale, 0.33);
  EXPECT_EQ(p.PercRiduzione, 15);
  EXPECT_FALSE(p.CifreEanOk);
  EXPECT_EQ(p.MaxCaratteriCodice, 12);
  EXPECT_EQ(p.AllineamentoDefault, 2);
  // Riempito does not set this member; the load has to derive it from AllineamentoDefault, here 2
  // giving ALLINEA_DX.
  EXPECT_EQ(p.AllineamentoDisegno, ALLINEA_DX);
  EXPECT_EQ(p.MarginiColonna, atteso.MarginiColonna);
  EXPECT_EQ(p.MarginiRiga, atteso.MarginiRiga);
  for (int i = 0; i < NUM_CAMPI_ETIC; ++i)
    AttesoUguale(p.CampiArchivioEtic[i], atteso.CampiArchivioEtic[i], "archivio " + std::to_string(i + 1));
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    AttesoUguale(p.CostantiEtic[i], atteso.CostantiEtic[i], "costante " + std::to_string(i + 1));
    AttesoUguale(p.CampiTestataEtic[i], atteso.CampiTestataEtic[i], "testata " + std::to_string(i + 1));
    AttesoUguale(p.CampiRigaEtic[i], atteso.CampiRigaEtic[i], "riga " + std::to_string(i + 1));
    EXPECT_EQ(p.TestiCostantiEtic[i], atteso.TestiCostantiEtic[i]);
  }
  EXPECT_FALSE(p.NomiTestataOk || p.NomiRigaOk);
  for (int k = 0; k < NUM_IMMAGINI_ETIC; ++k) {
    EXPECT_EQ(p.ImmaginiEtic[k].Inserire, atteso.ImmaginiEtic[k].Inserire);
    EXPECT_EQ(p.ImmaginiEtic[k].Nome, atteso.ImmaginiEtic[k].Nome);
    EXPECT_EQ(p.ImmaginiEtic[k].x2, atteso.ImmaginiEtic[k].x2);
    EXPECT_EQ(p.ImmaginiEtic[k].y2, atteso.ImmaginiEtic[k].y2);
  }
  EXPECT_TRUE(p.FotoEtic.Inserire);
  EXPECT_EQ(p.FotoEtic.y2, 50);
  EXPECT_TRUE(p.StiraImmaginiOk);
  EXPECT_DOUBLE_EQ(p.FattoreStampa, 23.62);

  // The file's own lines at the places other programs read them.
  const std::vector<std::string> r2 = Righe("Pieno");
  // A round trip alone would not notice two lines swapped in both save and load, so absolute
  // positions are checked as well. Indexes start at 0, one less than the line number.
  EXPECT_EQ(r2[13], "3");                    // CopieEsatte
  EXPECT_EQ(r2[19], atteso.TestoEan);        // line 20
  EXPECT_EQ(r2[25], "101");                  // Lung1 of archive item 1
  EXPECT_EQ(r2[26], "Arial 1.1");            // its font
  EXPECT_EQ(r2[43], "  Costante 1");         // constant text 1, line 44
  EXPECT_EQ(r2[1739], "Logo0.bmp");          // name of picture 1
  EXPECT_EQ(r2[1759], "1");                  // digits not printed
  EXPECT_EQ(r2[1821], "301");                // Lung1 of header item 1
  // Archive items are not contiguous: item 1 has its Lung1 at index 25, but item 91 is in a second
  // block much further on.
  EXPECT_EQ(r2[3448], "191");                // Lung1 of archive item 91
  EXPECT_EQ(r2[4799], "101");                  // Alln1 of archive item 1
  EXPECT_EQ(r2[7349], "12");                 // MaxCaratteriCodice
  // The distance from here to the archive prefixes is 180 lines, which fits 90 constants with a
  // prefix and a suffix each.
  EXPECT_EQ(r2[7350], "P1");                 // prefix of constant 1
  EXPECT_EQ(r2[7530], "P1");                 // prefix of archive item 1
  EXPECT_EQ(r2[8010], "P1");                 // prefix of header item 1
  // Header and line items alternate here: the header prefix is at 8010 and the suffix of line item
  // 1 three lines later.
  EXPECT_EQ(r2[8013], "S4");                 // suffix of line item 1
}

TEST_F(EtichetteFileTest, TextsAreCleanedOrKeptByKind) {
  AzzeraParametriEtichette();
  // Three kinds of text are treated differently: a prefix loses its leading blank and tab, a font
  // name is trimmed at both ends, and a constant text keeps its leading blanks because they are
  // part of what is printed.
  ParametriEtichette.CampiArchivioEtic[0].Prefisso = " \tCod.";
  ParametriEtichette.CampiArchivioEtic[0].Cart1 = "  Arial ";
  ParametriEtichette.TestiCostantiEtic[0] = "   Prezzo";
  ASSERT_TRUE(SalvaParametriEtichette("Testi"));
  CaricaParametriEtichette("Testi");
  EXPECT_EQ(ParametriEtichette.CampiArchivioEtic[0].Prefisso, "Cod.");
  EXPECT_EQ(ParametriEtichette.CampiArchivioEtic[0].Cart1, "Arial");
  EXPECT_EQ(ParametriEtichette.TestiCostantiEtic[0], "   Prezzo");
}

TEST_F(EtichetteFileTest, DamagedAndShortFilesLoadWhatTheyHold) {
  ParametriEtichette = Riempito();
  ASSERT_TRUE(SalvaParametriEtichette("Base"));
  const std::vector<std::string> base = Righe("Base");

  {
    SCOPED_TRACE("cut after line 1761");
    // The last line kept is index 1760, AllineamentoDefault, so the first 90 archive items and
    // constants are present and everything later is absent.
    ScriviRighe("Corto", std::vector<std::string>(base.begin(), base.begin() + 1761));
    CaricaParametriEtichette("Corto");
    EXPECT_TRUE(Messaggi().empty());
    const RecParametriEtichette& p = ParametriEtichette;
    EXPECT_EQ(p.NumColonne, 4);
    EXPECT_EQ(p.CampiArchivioEtic[89].Lung1, 190);
    EXPECT_EQ(p.TestiCostantiEtic[89], "  Costante 90");
    EXPECT_FALSE(p.CifreEanOk);  // as stored on line 1760
    EXPECT_EQ(p.AllineamentoDefault, 2);
    // Absent lines read as zero or false, not as defaults: NomiTestataOk defaults to true yet is
    // false here. Nor do the values left in the global by Riempito survive, or this margin would
    // be 1.
    EXPECT_EQ(p.MarginiColonna[0], 0);
    EXPECT_EQ(p.CampiTestataEtic[0].Lung1, 0);
    EXPECT_FALSE(p.NomiTestataOk);
    EXPECT_FALSE(p.FotoEtic.Inserire);
    EXPECT_FALSE(p.StiraImmaginiOk);
    EXPECT_EQ(p.CampiArchivioEtic[0].hCodBar, 0);
    EXPECT_EQ(p.CampiArchivioEtic[100].Lung1, 0);
    EXPECT_EQ(p.FattoreStampa, 0);
  }
  {
    SCOPED_TRACE("a word on line 7");
    std::vector<std::string> r = base;
    r[6] = "otto";
    ScriviRighe("Parola", r);
    CaricaParametriEtichette("Parola");
    EXPECT_EQ(ParametriEtichette.NumRighe, 0);
    EXPECT_EQ(ParametriEtichette.NumColonne, 4);
    EXPECT_EQ(ParametriEtichette.FattoreStampa, 23.62);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Dati numerici errati in: " + Percorso("Parola")});
    ModalDriver::Reset();
  }
  struct Caso {
    const char* nome;
    std::vector<std::string> righe;  // empty: no file
    std::string messaggio;
  };
  // The first line must match exactly: a lower-case initial or a trailing blank is enough to
  // refuse the file. The empty list stands for a file that does not exist.
  const std::vector<Caso> casi = {
      {"Manca", {}, "Errore: File parametri " + Percorso("Manca") + " non trovato"},
      {"Errato", {"file etichette per Qor win", "100"}, "Errore: File parametri errato"},
      {"Spazio", {"File etichette per Qor win ", "100"}, "Errore: File parametri errato"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (!c.righe.empty()) ScriviRighe(c.nome, c.righe);
    // A value that is neither the default nor in the files, so finding 3 afterwards proves that
    // the failed load restored the defaults.
    ParametriEtichette.NumColonne = 9;
    CaricaParametriEtichette(c.nome);
    EXPECT_EQ(ParametriEtichette.NumColonne, 3);  // defaults
    EXPECT_DOUBLE_EQ(ParametriEtichette.AltezzaUtile, 288);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{c.messaggio});
    ModalDriver::Reset();
  }
  {
    SCOPED_TRACE("blank name");
    ParametriEtichette.NumColonne = 9;
    // A blank name means no layout has been chosen, so it gives the defaults quietly, unlike a
    // named file that is not found.
    CaricaParametriEtichette("  ");
    EXPECT_EQ(ParametriEtichette.NumColonne, 3);
    EXPECT_TRUE(Messaggi().empty());
  }
}

TEST_F(EtichetteFileTest, ANameWithFolderAndExtensionUsesItsBaseNameInTheArchivesFolder) {
  ParametriEtichette = Riempito();
  // Folder and extension are dropped, so this must create Scaffale.etc in the archives folder. The
  // load below does the same with a drive letter and backslashes.
  ASSERT_TRUE(SalvaParametriEtichette("/altrove/cartella/Scaffale.txt"));
  EXPECT_EQ(Righe("Scaffale").size(), static_cast<size_t>(NUM_RIGHE_FILE_ETIC));
  AzzeraParametriEtichette();
  CaricaParametriEtichette("C:\\Vecchio\\Scaffale.etc");
  EXPECT_EQ(ParametriEtichette.NumRighe, 11);
  EXPECT_TRUE(Messaggi().empty());
}

// A save that cannot finish (a full disk, the process killed) leaves the old layout whole, and
// one that cannot start says so, naming the file.
TEST_F(EtichetteFileTest, AFailedSaveKeepsTheOldFile) {
  ParametriEtichette = Riempito();
  ASSERT_TRUE(SalvaParametriEtichette("Vecchio"));
  const std::string vecchio = ReadFileBytes(Percorso("Vecchio"));

  // Run in a child process so that neither the file size limit nor the reset of the global affects
  // this one. Exit code 7 means that the save itself returned false.
  const int esito = qortest::EsitoInFiglio([] {
    qortest::LimitaDimensioneFile(20000);
    // The layout being saved must differ from the one on disk, or an overwritten file would look
    // the same as a preserved one.
    AzzeraParametriEtichette();
    return SalvaParametriEtichette("Vecchio") ? 0 : 7;
  });
  EXPECT_EQ(esito, 7);
  EXPECT_EQ(ReadFileBytes(Percorso("Vecchio")), vecchio);

  bool ucciso = false;
  // Tries successive interruption points, at most six, and stops once a kill is reported. After
  // each attempt the file must still hold the old bytes.
  for (int n = 1; n <= 6 && !ucciso; ++n) {
    ucciso = qortest::UccidiAllaChiamata(
        [] {
          AzzeraParametriEtichette();
          return SalvaParametriEtichette("Vecchio") ? 0 : 1;
        },
        n);
    EXPECT_EQ(ReadFileBytes(Percorso("Vecchio")), vecchio) << "killed at call " << n;
  }

  // With the archives folder pointing to a directory that does not exist the save cannot even
  // start: it must return false and show exactly one message with the full path.
  Cartelle.CartellaArchivi = dir + "NonCe";
  EXPECT_FALSE(SalvaParametriEtichette("Vecchio"));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Errore: Impossibile salvare il file " + dir + "NonCe/Vecchio.etc"});
}

}  // namespace qoStEtic_test
