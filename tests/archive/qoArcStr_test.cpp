/*
 * Checks how an archive's field structure and its options go to text files and come back. Most
 * tests fill or load a RecArchivio descriptor, save it through the module and compare either the
 * file lines or a second descriptor loaded from them. Shared files are looked for under dati,
 * those of the workstation and the debug logs under dir, and messages meant for the user are read
 * from ModalDriver. The globals Rete, Cartelle and StatoArchivi steer the calls, so a test that
 * changes one midway sets it back before the checks that depend on it. Saves that must fail or be
 * killed run in a forked child, while the parent inspects what is left on disk.
 */
#include "archive/qoArcStr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#if defined(__SANITIZE_ADDRESS__) || defined(QOR_ASAN_RUNTIME)
#include <sanitizer/lsan_interface.h>
#endif

#include "archive/qoArcDef.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

class ArcStrTest : public qortest::ArchiviTest {
 protected:
  // Copies the sample file into the data folder of the test, so a test may rewrite it without
  // touching the original.
  void Fixture(const std::string& nome) {
    ASSERT_TRUE(CopyFile(std::string(QOR_TEST_DATA_DIR) + "/archive/arch/" + nome, dati + nome));
  }
  // Loads a structure into the descriptor as the archive load does.
  bool Carica(RecArchivio& a, const std::string& nome) {
    a.NOME_ARCH7 = nome;
    // A failed load returns before the active-field maps are computed. On success
    // CalcolaCampiAttivi has to follow, since the tests read the counts and both position maps
    // straight after this call.
    if (!LOAD_A1K(nome, a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi)) return false;
    CalcolaCampiAttivi(&a);
    return true;
  }
  // Ends each line with CR LF, the last one included, so a vector of n strings becomes a file of n
  // complete lines.
  static void Scrivi(const std::string& percorso, const std::vector<std::string>& righe) {
    std::string s;
    for (const auto& r : righe) s += r + "\r\n";
    qortest::WriteFileBytes(percorso, s);
  }
};

// The expected values cover each group of data kept per field: position and length, numeric
// format, help, file names, flags and display settings. An error in the order of the lines would
// show up as a value landing in the wrong member.
TEST_F(ArcStrTest, FixtureStructureLoads) {
  Fixture("CLIENTI.A1K");
  RecArchivio a;
  ASSERT_TRUE(Carica(a, "CLIENTI"));
  EXPECT_EQ(a.Arita, 3);
  EXPECT_EQ(a.NUMARCH, 12);
  EXPECT_EQ(a.TP_ARC, 1);
  const INF_CAMPI &c1 = a.DatiCampi[1], &c2 = a.DatiCampi[2], &c3 = a.DatiCampi[3];
  EXPECT_EQ(c1.NomeCampo, "Ragione Sociale");
  EXPECT_EQ(c2.NomeCampo, "Città");
  EXPECT_EQ(c3.InizioCampo, 81);
  EXPECT_EQ(c3.LunghCampo, 10);
  EXPECT_EQ(c3.NUMOK, 1);
  EXPECT_EQ(c3.ARRNM, 10);
  EXPECT_EQ(c1.LHELP, "Nome del cliente");
  EXPECT_EQ(c1.NFINF, "C_RagioneSociale");
  EXPECT_EQ(c1.NFTAB, "X_RagioneSociale");  // blank table name: the default
  EXPECT_EQ(c2.NFTAB, "Citta");
  EXPECT_EQ(c1.MODIF, 3);
  EXPECT_TRUE(c2.EsisteTabOk);
  EXPECT_EQ(c1.Colore, 0x800000);
  EXPECT_EQ(c3.TpInfo, 5);
  EXPECT_EQ(c3.NumPgVis, 3);
  // Entry view: fields 1 and 2; search view: fields 1 and 3.
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[0], 2);
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[1], 2);
  // Maps a field number to its position among the active fields of a view, 0 meaning not active
  // there. Field 3 is off in the entry view, hence 0, and is the second active one in the search
  // view, hence 2.
  EXPECT_EQ(c3.CorrDaNumAAtt12_0Ana1Ric[0], 0);
  EXPECT_EQ(c3.CorrDaNumAAtt12_0Ana1Ric[1], 2);
  // The opposite map, so the index 2 is here a position and not a field number: the second active
  // field of the search view is field 3, that of the entry view is field 2.
  EXPECT_EQ(a.DatiCampi[2].CorrDaAttANum21_0Ana1Ric[1], 3);
  EXPECT_EQ(a.DatiCampi[2].CorrDaAttANum21_0Ana1Ric[0], 2);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// The short layout has no per-field extras: numbers come out as 0 and texts blank, apart from the
// table name, which gets its default.
TEST_F(ArcStrTest, OldShortStructureLoadsWithEveryFieldActive) {
  Fixture("VECCHIO.A1K");
  RecArchivio a;
  ASSERT_TRUE(Carica(a, "VECCHIO"));
  EXPECT_EQ(a.Arita, 2);
  EXPECT_EQ(a.NUMARCH, 5);
  EXPECT_EQ(a.DatiCampi[2].NomeCampo, "#");
  EXPECT_EQ(a.DatiCampi[2].InizioCampo, 6);
  EXPECT_EQ(a.DatiCampi[2].LunghCampo, 20);
  for (int i = 1; i <= 2; ++i) {
    const INF_CAMPI& c = a.DatiCampi[i];
    EXPECT_EQ(c.NUMOK, 0);
    EXPECT_EQ(c.ARRNM, 0);
    EXPECT_EQ(c.LHELP, "");
    EXPECT_EQ(c.LFORM, "");
    // The stored flag stays false while the one in use becomes true: with no flags in the file,
    // each field is made active without pretending that the file said so. Every field is then
    // active, so in the search view position and number coincide.
    EXPECT_FALSE(c.CampoAttivoOk_0Ana1Ric_Def[0]);
    EXPECT_TRUE(c.CampoAttivoOk_0Ana1Ric_Att[0]);
    EXPECT_TRUE(c.CampoAttivoOk_0Ana1Ric_Att[1]);
    EXPECT_EQ(c.CorrDaNumAAtt12_0Ana1Ric[1], i);
  }
  EXPECT_EQ(a.DatiCampi[1].NFTAB, "X_Codice");
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[0], 2);
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[1], 2);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ArcStrTest, MissingOrDamagedStructure) {
  RecArchivio a;
  EXPECT_FALSE(Carica(a, "ALTRO"));  // a user archive: no message
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_FALSE(Carica(a, "FORNITOR"));
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: L' archivio FORNITOR non e' su disco");
  // While UscitaRete is set the same missing file still makes the load fail, but adds no second
  // message, so the count stays at 1.
  Rete.UscitaRete = true;
  EXPECT_FALSE(Carica(a, "FORNITOR"));
  EXPECT_EQ(ModalDriver::Shown().size(), 1u);
  Rete.UscitaRete = false;

  // A field count beyond 240 and a bad number: loaded within bounds, reported once.
  ModalDriver::Reset();
  // The second line is the field count and the third NUMARCH. So 999 is cut to 240, x reads as 0,
  // and the lines present still fill field 1. Fields past the end of the file get the name #.
  Scrivi(dati + "ROTTO.A1K", {"0", "999", "x", "1", "Campo", "1", "5"});
  ASSERT_TRUE(Carica(a, "ROTTO"));
  EXPECT_EQ(a.Arita, 240);
  EXPECT_EQ(a.NUMARCH, 0);
  EXPECT_EQ(a.DatiCampi[1].NomeCampo, "Campo");
  EXPECT_EQ(a.DatiCampi[2].NomeCampo, "#");
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Dati numerici errati in: " + dati + "ROTTO.A1K");

  // Starts and lengths that no record text holds: kept within it; a bad length is reported, a
  // start never is (0 and an older file's 15000 + n are converted by the archive load).
  const struct {
    // Kept as text because they go into the file as they stand. Starts are forced into 1 to 2040,
    // except for values from 15000 such as 15021, which pass unchanged; 2147483647 is brought down
    // to 2040. Lengths are forced into 0 to 2040, so 2000000000 becomes 2040 and -3 becomes 0,
    // both with a message.
    const char *inizio, *lungh;
    int32_t inizioLetto, lunghLetto;
    bool errore;
  } casi[] = {{"1", "2040", 1, 2040, false},      {"2040", "0", 2040, 0, false},
              {"15021", "130", 15021, 130, false}, {"0", "5", 1, 5, false},
              {"2041", "5", 2040, 5, false},       {"15000", "5", 15000, 5, false},
              {"2147483647", "5", 2040, 5, false}, {"7", "2000000000", 7, 2040, true},
              {"7", "-3", 7, 0, true}};
  for (const auto& c : casi) {
    // Messages pile up across iterations, so the list is emptied before each case to let the count
    // below refer to that case alone.
    ModalDriver::Reset();
    Scrivi(dati + "CAMPI.A1K", {"0", "1", "3", "1", "Campo", c.inizio, c.lungh});
    ASSERT_TRUE(Carica(a, "CAMPI"));
    EXPECT_EQ(a.DatiCampi[1].InizioCampo, c.inizioLetto) << c.inizio;
    EXPECT_EQ(a.DatiCampi[1].LunghCampo, c.lunghLetto) << c.lungh;
    EXPECT_EQ(ModalDriver::Shown().size(), c.errore ? 1u : 0u) << c.inizio << " " << c.lungh;
  }
}

// Saves a structure and then a full set of options, and compares each with a fresh descriptor
// loaded from disk. A new option needs a value here that differs from its default, otherwise its
// loss in the file would go unnoticed.
TEST_F(ArcStrTest, SaveThenLoadGivesTheSameArchive) {
  RecArchivio a;
  a.TipoArc7 = AFornitori7;
  a.NOME_ARCH7 = "FORNITOR";
  a.Arita = 4;
  a.NUMARCH = 2;
  a.TP_ARC = 103;
  AzzeraDatiCampi(a.DatiCampi);
  for (int i = 1; i <= 4; ++i) {
    INF_CAMPI& c = a.DatiCampi[i];
    // Nearly every value depends on i, so data swapped between two fields cannot compare equal.
    // The accented letter checks that text outside ASCII survives the round trip.
    c.NomeCampo = "Campo " + std::to_string(i) + " è";
    c.InizioCampo = 1 + 20 * (i - 1);
    c.LunghCampo = 20;
    c.NUMOK = i % 3;
    c.ARRNM = 10 + i;
    c.LHELP = "Aiuto " + std::to_string(i);
    c.LFORM = i == 2 ? "[1]*2" : "";
    c.NFINF = "F_Info" + std::to_string(i);
    c.NFTAB = "F_Tab" + std::to_string(i);
    c.MODIF = i;
    c.EsisteTabOk = i == 3;
    // Stored flag and flag in use are set alike because a single-user load takes the second from
    // the first. The entry view gets fields 1, 3 and 4, the search view 3 and 4, so the two views
    // cannot be mistaken for each other.
    c.CampoAttivoOk_0Ana1Ric_Def[0] = c.CampoAttivoOk_0Ana1Ric_Att[0] = i != 2;
    c.CampoAttivoOk_0Ana1Ric_Def[1] = c.CampoAttivoOk_0Ana1Ric_Att[1] = i >= 3;
    c.TpInfo = 100 + i;
    c.Colore = 0xFF0000 + i;
    c.NumPgVis = i;
  }
  // The position maps are derived from the flags, so they are computed here before being compared
  // with those that Carica computes for the loaded copy.
  CalcolaCampiAttivi(&a);
  ASSERT_TRUE(SAVE_A1K(a.NOME_ARCH7, a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi));
  EXPECT_TRUE(ListFolder(dati, "FORNITOR.A1K.*").empty()) << "nothing left beside it";
  // Four heading lines plus 16 lines for each of the 4 fields: 4 + 64 = 68.
  EXPECT_EQ(qortest::ReadLines(dati + "FORNITOR.A1K").size(), 4u + 4 * (3 + 2 + 5 + 1 + 1 + 3 + 1));

  RecArchivio b;
  b.TipoArc7 = AFornitori7;
  ASSERT_TRUE(Carica(b, "FORNITOR"));
  EXPECT_EQ(b.Arita, 4);
  EXPECT_EQ(b.NUMARCH, 2);
  EXPECT_EQ(b.TP_ARC, 103);
  // Starts at 0, one below the first field, so the element before the fields must match as well.
  for (int i = 0; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const INF_CAMPI &x = a.DatiCampi[i], &y = b.DatiCampi[i];
    EXPECT_EQ(x.NomeCampo, y.NomeCampo);
    EXPECT_EQ(x.InizioCampo, y.InizioCampo);
    EXPECT_EQ(x.LunghCampo, y.LunghCampo);
    EXPECT_EQ(x.NUMOK, y.NUMOK);
    EXPECT_EQ(x.ARRNM, y.ARRNM);
    EXPECT_EQ(x.LHELP, y.LHELP);
    EXPECT_EQ(x.LFORM, y.LFORM);
    EXPECT_EQ(x.NFINF, y.NFINF);
    EXPECT_EQ(x.NFTAB, y.NFTAB);
    EXPECT_EQ(x.MODIF, y.MODIF);
    EXPECT_EQ(x.EsisteTabOk, y.EsisteTabOk);
    for (int v = 0; v <= 1; ++v) {
      EXPECT_EQ(x.CampoAttivoOk_0Ana1Ric_Def[v], y.CampoAttivoOk_0Ana1Ric_Def[v]);
      EXPECT_EQ(x.CampoAttivoOk_0Ana1Ric_Att[v], y.CampoAttivoOk_0Ana1Ric_Att[v]);
      EXPECT_EQ(x.CorrDaNumAAtt12_0Ana1Ric[v], y.CorrDaNumAAtt12_0Ana1Ric[v]);
      EXPECT_EQ(x.CorrDaAttANum21_0Ana1Ric[v], y.CorrDaAttANum21_0Ana1Ric[v]);
    }
    EXPECT_EQ(x.TpInfo, y.TpInfo);
    EXPECT_EQ(x.Colore, y.Colore);
    EXPECT_EQ(x.NumPgVis, y.NumPgVis);
  }
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[0], b.AritaAtt2_0Ana1Ric[0]);
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[1], b.AritaAtt2_0Ana1Ric[1]);

  // Options: shared and workstation files, saved and read back.
  RecArchivio o;
  o.TipoArc7 = AFornitori7;
  o.NOME_ARCH7 = "FORNITOR";
  // The defaults come first, because this call would overwrite the options set below.
  AzzeraDatiArchMono(&o);
  REC_DATILOC& d = o.DAT;
  d.ControllarePivaOk = false;
  d.InserCodAutoOk = false;
  d.NUMC_CODICE_AUT = 4;
  d.CAMPO_EL_CONTR = 2;
  d.LUNG_CODICE_AUT = 6;
  d.TP_ORDINA_AUTO = 1;
  d.N1CAMPO_ORDINA = 3;
  d.N2CAMPO_ORDINA = 4;
  d.ORDINA_CRESCENTE_OK = false;
  d.TpVisMessNote = 2;
  d.NomeFArchivio7 = "Fornitori e vettori";
  d.InsCodBarAutoOk = true;
  d.NumCCodBarAuto = 7;
  // Too large for a 32-bit integer, yet below 2 to the 53rd, so a double holds it exactly and the
  // comparisons after loading can ask for equality.
  d.UltimoCodBar = 8012345678901.0;
  d.GestScadenzaOk = true;
  d.ggAvvisoScadenza = 15;
  d.NumCodFornit = 5;
  d.PasCodFornit = 3;
  d.NumDescrDoc = 2;
  d.NomeElementoArchivio7 = "Fornitore";
  d.NomiPagInsAnag[2] = "Banca";
  d.NomiPagInsAnag[5] = " Altro ";
  d.NumMagazzini = 4;
  d.RicercaInversaOk = true;
  d.NumElemRicerca = 500;
  d.NomeFEtichette = "Etich.lay";
  d.GestFotoOk = true;
  d.TpVisHelpIns = 3;
  d.TpRicAttivo = 4;
  // The search history lives in the global StatoArchivi and not in the descriptor. Loading into a
  // new RecArchivio would therefore still see these texts unless they are cleared first.
  StatoArchivi.StoriaRicerche[2][1] = "rossi";
  StatoArchivi.StoriaRicerche[2][37] = "ultima";
  d.VisCatgRicOk = true;
  d.GestNomiPagInsAnagOk = false;
  d.VisPagInsAnagOk[3] = false;
  d.CreatoEC_Ok = true;
  d.StrRicercaRapida = "A|B|";
  d.RicSoloLettNumDefOk = false;
  d.GestireRicercaRapidaOk = false;
  d.CampoAggiuntivoStEstC = "Note";
  d.StCampoAggEstContOk = true;
  d.TpAttivaCampi = 2;
  d.ChiediTabRicRapidaOk = true;
  d.SegnErrIndEmailOk = true;
  SalvaDatiArchivio(&o);
  // Saving brings PrecCodBar level with UltimoCodBar; the load further down must leave the two
  // equal as well.
  EXPECT_EQ(d.PrecCodBar, d.UltimoCodBar);
  EXPECT_EQ(qortest::ReadLines(dati + "FORNITOR.DAT").size(), 31u);
  EXPECT_EQ(qortest::ReadLines(dir + "FORNITOR_m.Dat").size(), 66u);

  // A copy, not a reference, taken after the save so that it holds the options as the save left
  // them. The checks below compare against it where the test relies on a default.
  const REC_DATILOC salvato = d;
  // Empties the history in memory, so the two texts found after the load can only have come from
  // the file.
  StatoArchivi.StoriaRicerche[2] = {};
  RecArchivio l;
  l.TipoArc7 = AFornitori7;
  l.NOME_ARCH7 = "FORNITOR";
  LoadDatiArchMono(&l);
  const REC_DATILOC& e = l.DAT;
  EXPECT_EQ(e.ControllarePivaOk, salvato.ControllarePivaOk);
  EXPECT_EQ(e.ControllareCFisOk, salvato.ControllareCFisOk);
  EXPECT_EQ(e.ContrDuplInserOk, salvato.ContrDuplInserOk);
  EXPECT_EQ(e.InserCodAutoOk, salvato.InserCodAutoOk);
  EXPECT_EQ(e.NUMC_CODICE_AUT, 4);
  EXPECT_EQ(e.CAMPO_EL_CONTR, 2);
  EXPECT_EQ(e.LUNG_CODICE_AUT, 6);
  EXPECT_EQ(e.TP_ORDINA_AUTO, 1);
  EXPECT_EQ(e.AggiornareCapOk, salvato.AggiornareCapOk);
  EXPECT_EQ(e.N1CAMPO_ORDINA, 3);
  EXPECT_EQ(e.N2CAMPO_ORDINA, 4);
  EXPECT_FALSE(e.ORDINA_CRESCENTE_OK);
  EXPECT_EQ(e.ContrDuplFinalOk, salvato.ContrDuplFinalOk);
  EXPECT_EQ(e.TpVisMessNote, 2);
  EXPECT_EQ(e.NomeFArchivio7, "Fornitori e vettori");
  EXPECT_TRUE(e.InsCodBarAutoOk);
  EXPECT_EQ(e.NumCCodBarAuto, 7);
  EXPECT_EQ(e.UltimoCodBar, 8012345678901.0);
  EXPECT_EQ(e.PrecCodBar, 8012345678901.0);
  EXPECT_TRUE(e.GestScadenzaOk);
  EXPECT_EQ(e.ggAvvisoScadenza, 15);
  EXPECT_EQ(e.NumCodFornit, 5);
  EXPECT_EQ(e.PasCodFornit, 3);
  EXPECT_EQ(e.NumDescrDoc, 2);
  EXPECT_EQ(e.NomeElementoArchivio7, "Fornitore");
  EXPECT_EQ(e.NomiPagInsAnag, salvato.NomiPagInsAnag);
  EXPECT_EQ(e.NumMagazzini, 4);
  EXPECT_TRUE(e.RicercaInversaOk);
  EXPECT_EQ(e.NumElemRicerca, 500);
  EXPECT_EQ(e.NomeFEtichette, "Etich.lay");
  EXPECT_TRUE(e.GestFotoOk);
  EXPECT_EQ(e.VisFotoInsOk, salvato.VisFotoInsOk);
  EXPECT_EQ(e.GestColoreOk, salvato.GestColoreOk);
  EXPECT_EQ(e.TpVisHelpIns, 3);
  EXPECT_EQ(e.TpRicAttivo, 4);
  EXPECT_EQ(StatoArchivi.StoriaRicerche[2][1], "rossi");
  EXPECT_EQ(StatoArchivi.StoriaRicerche[2][37], "ultima");
  EXPECT_TRUE(e.VisCatgRicOk);
  EXPECT_EQ(e.VisCommTabAnaOk, salvato.VisCommTabAnaOk);
  EXPECT_FALSE(e.GestNomiPagInsAnagOk);
  EXPECT_EQ(e.VisPagInsAnagOk, salvato.VisPagInsAnagOk);
  EXPECT_TRUE(e.CreatoEC_Ok);
  EXPECT_EQ(e.StrRicercaRapida, "A|B|");
  EXPECT_FALSE(e.TipoArchArticoliOk);
  EXPECT_FALSE(e.RicSoloLettNumDefOk);
  // The test set only RicSoloLettNumDefOk; its counterpart in use must come out false together
  // with it after loading.
  EXPECT_FALSE(e.RicSoloLettNumAttOk);
  EXPECT_FALSE(e.GestireRicercaRapidaOk);
  EXPECT_EQ(e.CampoAggiuntivoStEstC, "Note");
  EXPECT_TRUE(e.StCampoAggEstContOk);
  EXPECT_EQ(e.TpAttivaCampi, 2);
  EXPECT_TRUE(e.ChiediTabRicRapidaOk);
  EXPECT_TRUE(e.SegnErrIndEmailOk);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// Option files go to disk whole: a save that fails on the way (a file-size limit stands for a full
// disk) is reported to the user as "Impossibile salvare il file ..." (no I/O error escapes to the
// caller) and leaves the old file; so does a save killed at any moment.
TEST_F(ArcStrTest, AFailedOrKilledOptionsSaveLeavesTheOldFileWhole) {
  RecArchivio o;
  o.NOME_ARCH7 = "FORNITOR";
  o.TipoArc7 = AFornitori7;
  // With 3 fields SaveCorrispLoc writes six lines, two flags per field, which keeps that file very
  // short. The size limit used below depends on this.
  o.Arita = 3;
  AzzeraDatiArchMono(&o);
  Rete.MultiUtenteOk = true;  // the active-field flags of this station are written in network use only
  o.DAT.NomeFArchivio7 = "Vecchio";
  SaveDatiArchMulti(&o);
  SaveDatiArch(&o);
  SaveNomeCampiDef(&o);
  SaveCorrispLoc(&o);
  const std::string percorsi[4] = {dati + "FORNITOR.DAT", dir + "FORNITOR_m.Dat", dati + "FORNITOR.NCD",
                                   dir + "FORNITOR_c.Dat"};
  std::string vecchi[4];
  for (int k = 0; k < 4; ++k) vecchi[k] = qortest::ReadFileBytes(percorsi[k]);
  ASSERT_EQ(qortest::SplitLines(vecchi[0]).size(), 31u);
  ASSERT_FALSE(vecchi[3].empty());
  // Each text goes into a different file and is longer than the 64-byte limit, so those three
  // saves cannot complete. They also differ from the old contents, so a partial replacement would
  // be visible.
  o.DAT.NomeFArchivio7 = std::string(200, 'n');
  o.DAT.NomeFEtichette = std::string(200, 'e');
  o.NomeCampiDef[1] = std::string(200, 'c');

  const std::function<void()> salvataggi[4] = {[&] { SaveDatiArchMulti(&o); }, [&] { SaveDatiArch(&o); },
                                               [&] { SaveNomeCampiDef(&o); }, [&] { SaveCorrispLoc(&o); }};
  for (int k = 0; k < 4; ++k) {
    ModalDriver::Reset();
    // Empties the stdio buffers before the fork. Otherwise the child would inherit a copy of
    // pending output, and flushing it there would write the same text twice.
    std::fflush(nullptr);
    // The limit belongs to the process that sets it, so it is set in a child and the parent keeps
    // writing normally. The child has its own copy of the message list as well, which is why it
    // judges the outcome itself and returns it as an exit code.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      // The flags file holds six one-digit lines, at most 18 bytes with CR LF, and would fit
      // within 64. It gets a limit of 2 so that its save fails too.
      qortest::LimitaDimensioneFile(k == 3 ? 2 : 64);
      try {
        salvataggi[k]();
      } catch (const EInOutError&) {
        // Leaves at once, without unwinding into the test framework or running the exit handlers
        // inherited from the parent.
        _exit(7);
      }
      const auto& mostrati = ModalDriver::Shown();
      // Exit code 0 needs exactly one message carrying the full path of this file; a missing,
      // repeated or different message gives 8.
      _exit(mostrati.size() == 1 && mostrati[0].Text == "Errore: Impossibile salvare il file " + percorsi[k] ? 0 : 8);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0)
        << "save " << k << " must report the failure to the user, not throw (7) nor stay silent (8): " << stato;
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(qortest::ReadFileBytes(percorsi[k]), vecchi[k]) << percorsi[k];
  Rete.MultiUtenteOk = false;

  EXPECT_EQ(qortest::ReadFileBytes(dati + "FORNITOR.DAT"), vecchi[0]);
  EXPECT_EQ(qortest::ReadFileBytes(dir + "FORNITOR_m.Dat"), vecchi[1]);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "FORNITOR.NCD"), vecchi[2]);

  // Killed at random moments of repeated saves: always one whole file, old or new.
  std::srand(12345);
  // Odd rounds write the short name and even rounds the long one, so the file found at the start
  // of a round usually differs from the one being written. A mixture of the two would break the
  // line count or the name.
  for (int giro = 0; giro < 30; ++giro) {
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      for (;;) {
        o.DAT.NomeFArchivio7 = giro % 2 ? "Vecchio" : std::string(200, 'n');
        SaveDatiArchMulti(&o);
      }
    }
    // Waits from 0 to 2999 microseconds. The fixed seed repeats the same delays on each run,
    // though the point reached by the child still depends on the scheduler.
    usleep(static_cast<useconds_t>(std::rand() % 3000));
    // SIGKILL cannot be caught, so the child has no chance to tidy up. The wait that follows makes
    // sure it is gone before the file is read.
    kill(figlio, SIGKILL);
    waitpid(figlio, nullptr, 0);
    const auto righe = qortest::SplitLines(qortest::ReadFileBytes(dati + "FORNITOR.DAT"));
    // A file cut short would have fewer than 31 lines. The archive's name is the sixteenth, index
    // 15, and must be one of the two complete values.
    ASSERT_EQ(righe.size(), 31u) << "round " << giro;
    EXPECT_TRUE(righe[15] == "Vecchio" || righe[15] == std::string(200, 'n'));
  }
}

// Names read from data files name files inside their folder: anything else is refused and logged.
TEST_F(ArcStrTest, NamesReadFromFilesStayInsideTheirFolder) {
  RecArchivio a;
  a.Arita = 3;
  a.TP_ARC = 1;
  AzzeraDatiCampi(a.DatiCampi);
  a.DatiCampi[1].NomeCampo = "Uno";
  // Fields 1 and 2 try parent folders with backslashes, an absolute path, a bare parent folder and
  // a drive prefix. Field 3 has dots inside plain names, which must be accepted: a double dot is
  // refused as a folder, not as part of a name.
  a.DatiCampi[1].NFTAB = "..\\..\\segreto";
  a.DatiCampi[1].NFINF = "/etc/passwd";
  a.DatiCampi[2].NomeCampo = "Due";
  a.DatiCampi[2].NFTAB = "..";
  a.DatiCampi[2].NFINF = "C:info";
  a.DatiCampi[3].NomeCampo = "Tre";
  a.DatiCampi[3].NFTAB = "Tab.Tre";
  a.DatiCampi[3].NFINF = "Info..Tre";
  ASSERT_TRUE(SAVE_A1K("PROVA", a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi));
  RecArchivio b;
  ASSERT_TRUE(Carica(b, "PROVA"));
  // A refused table name falls back to the default built from the field name, while a refused
  // information file name becomes blank, since that one has no default on loading.
  EXPECT_EQ(b.DatiCampi[1].NFTAB, CreaNomeFileCampo(4, "Uno", ""));
  EXPECT_EQ(b.DatiCampi[1].NFINF, "");
  EXPECT_EQ(b.DatiCampi[2].NFTAB, CreaNomeFileCampo(4, "Due", ""));
  EXPECT_EQ(b.DatiCampi[2].NFINF, "");
  EXPECT_EQ(b.DatiCampi[3].NFTAB, "Tab.Tre");
  EXPECT_EQ(b.DatiCampi[3].NFINF, "Info..Tre");
  const std::string log = qortest::ReadFileBytes(dir + "ErrDebug3.dat");
  EXPECT_NE(log.find("/etc/passwd"), std::string::npos);
  EXPECT_NE(log.find("segreto"), std::string::npos);

  // The label layout of the workstation options.
  RecArchivio o;
  o.NOME_ARCH7 = "PROVA";
  o.TipoArc7 = APersonale78;
  AzzeraDatiArchMono(&o);
  // Each name makes a full round through save and load. The three with a folder part come back
  // blank, the plain one unchanged.
  for (const std::string nome : {"../../etichette.lay", "/tmp/x.lay", "a\\b.lay", "Etich.lay"}) {
    o.DAT.NomeFEtichette = nome;
    SaveDatiArch(&o);
    RecArchivio l;
    l.NOME_ARCH7 = "PROVA";
    l.TipoArc7 = APersonale78;
    LoadDatiArchMono(&l);
    EXPECT_EQ(l.DAT.NomeFEtichette, nome == "Etich.lay" ? nome : "") << nome;
  }

  // An archive's own name (the fourth archive's comes from the preferences) opens nothing outside.
  qortest::WriteFileBytes(dir + "FUORI.A1K", qortest::ReadFileBytes(dati + "PROVA.A1K"));
  RecArchivio f;
  EXPECT_FALSE(Carica(f, "../FUORI"));
  EXPECT_FALSE(SAVE_A1K("../FUORI", a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi));
  f.NOME_ARCH7 = "../FUORI";
  SaveDatiArchMulti(&f);
  EXPECT_FALSE(std::filesystem::exists(dir + "FUORI.DAT"));
  EXPECT_NE(qortest::ReadFileBytes(dir + "ErrDebug3.dat").find("../FUORI"), std::string::npos);
}

TEST_F(ArcStrTest, AFailedStructureSaveKeepsTheOldLayout) {
  Fixture("CLIENTI.A1K");
  const std::string prima = qortest::ReadFileBytes(dati + "CLIENTI.A1K");
  RecArchivio a;
  ASSERT_TRUE(Carica(a, "CLIENTI"));
  a.DatiCampi[1].NomeCampo = "Nuovo nome";

  // The new file cannot be written (the disk is full after 200 bytes): the old one stays.
  std::fflush(nullptr);
  const pid_t figlio = fork();
  if (figlio == 0) {
    // The limit acts only in the child. The exit code is turned round there: 0 stands for a save
    // that returned false, as it should.
    qortest::LimitaDimensioneFile(200);
    _exit(SAVE_A1K("CLIENTI", a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi) ? 1 : 0);
  }
  // Starts at -1 so that a status never filled in by waitpid is not taken for a normal exit with
  // code 0.
  int stato = -1;
  ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
  ASSERT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 0) << "the save reports its failure";
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CLIENTI.A1K"), prima);
  EXPECT_TRUE(ListFolder(dati, "CLIENTI.A1K.*").empty()) << "nothing left beside it";
  EXPECT_NE(qortest::ReadFileBytes(dir + "ErrDebug.dat").find("@ write SAVE_A1K Errore IO  = 101"), std::string::npos);

  // It cannot even be created (the folder is gone): nothing is made.
  const std::string cartella = Cartelle.CartellaArchivi;
  // Points the module at a folder that does not exist. The old value goes back right after the
  // call, because the real folder is examined next.
  Cartelle.CartellaArchivi = dir + "manca/";
  EXPECT_FALSE(SAVE_A1K("CLIENTI", a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi));
  Cartelle.CartellaArchivi = cartella;
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CLIENTI.A1K"), prima);
  EXPECT_TRUE(ListFolder(dati, "*.Sk*").empty());
}

// The version number travels in NUMARCH, the third line of the file, so reading index 2 of any
// copy tells which save produced it.
TEST_F(ArcStrTest, SavesKeepTheEarlierVersionsAsThreeBackups) {
  RecArchivio a;
  a.Arita = 1;
  a.TP_ARC = 1;
  AzzeraDatiCampi(a.DatiCampi);
  a.DatiCampi[1].LunghCampo = 10;
  auto salva = [&](int versione) {
    a.NUMARCH = versione;
    ASSERT_TRUE(SAVE_A1K("PROVA", a.Arita, a.TP_ARC, a.NUMARCH, a.DatiCampi));
  };
  auto versione = [&](const std::string& est) { return qortest::ReadLines(dati + "PROVA." + est).at(2); };
  // The first save finds no earlier file, hence no backup. From then on each save first sets aside
  // the version it replaces: 1 goes to Sk0, 2 to Sk1 and 3 to Sk2.
  salva(1);
  EXPECT_TRUE(ListFolder(dati, "*.Sk*").empty());
  salva(2);
  salva(3);
  salva(4);
  EXPECT_EQ(versione("A1K"), "4");
  EXPECT_EQ(versione("Sk0"), "1");
  EXPECT_EQ(versione("Sk1"), "2");
  EXPECT_EQ(versione("Sk2"), "3");
  // The fourth backup goes over the oldest one.
  salva(5);
  EXPECT_EQ(versione("A1K"), "5");
  EXPECT_EQ(versione("Sk0"), "4");
  EXPECT_EQ(versione("Sk1"), "2");
  EXPECT_EQ(ListFolder(dati, "*.Sk*").size(), 3u);
}

TEST_F(ArcStrTest, SearchViewTakesTheEntryViewFlagsWhenItHasNone) {
  Fixture("CLIENTI.A1K");
  std::vector<std::string> r = qortest::ReadLines(dati + "CLIENTI.A1K");
  // The last three lines are the search-view flags, one for each of the 3 fields; zeroing them
  // leaves that view with no active field.
  for (size_t i = r.size() - 3; i < r.size(); ++i) r[i] = "0";  // block G
  Scrivi(dati + "CLIENTI.A1K", r);
  RecArchivio a;
  ASSERT_TRUE(Carica(a, "CLIENTI"));
  // Compared field by field because the sample's own search view also has two active fields, 1 and
  // 3. The count of 2 checked below could not by itself tell the copied flags from the original
  // ones.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(a.DatiCampi[i].CampoAttivoOk_0Ana1Ric_Def[1], a.DatiCampi[i].CampoAttivoOk_0Ana1Ric_Def[0]) << i;
  EXPECT_EQ(a.AritaAtt2_0Ana1Ric[1], 2);
}

TEST_F(ArcStrTest, OptionLimitsAndDefaultsOfShortFiles) {
  RecArchivio a;
  a.TipoArc7 = APersonale78;
  a.NOME_ARCH7 = "CONTATTI";
  // Shared options: line 22 0, 23 500, 24 -3, 31 200; line 19 a plain decimal number.
  std::vector<std::string> dat(31, "0");
  dat[15] = "rubrica";
  dat[24] = "";  // no element name: the archive's name
  dat[18] = "12345";
  // Indexes are one less than the line numbers. Out-of-range values move to the nearest limit: 0
  // becomes 1, 500 becomes 30, -3 becomes 0 and 200 becomes 100.
  dat[21] = "0";
  dat[22] = "500";
  dat[23] = "-3";
  dat[30] = "200";
  Scrivi(dati + "CONTATTI.DAT", dat);
  // Workstation options ending after line 60, with 50 elements, search mode 1, type 2.
  std::vector<std::string> m(60, "");
  m[1] = "50";
  m[9] = "1";
  m[58] = "2";
  m[59] = "0";
  Scrivi(dir + "CONTATTI_m.Dat", m);
  LoadDatiArchMono(&a);
  const REC_DATILOC& d = a.DAT;
  EXPECT_EQ(d.NumCodFornit, 1);
  EXPECT_EQ(d.PasCodFornit, 30);
  EXPECT_EQ(d.NumDescrDoc, 0);
  EXPECT_EQ(d.NumMagazzini, 100);
  EXPECT_EQ(d.UltimoCodBar, 12345);
  // The name was written as rubrica: loading makes its first letter a capital. The blank element
  // name then takes this same result.
  EXPECT_EQ(d.NomeFArchivio7, "Rubrica");
  EXPECT_EQ(d.NomeElementoArchivio7, "Rubrica");
  EXPECT_EQ(d.NumElemRicerca, 100);
  EXPECT_EQ(d.TpRicAttivo, 2);
  EXPECT_FALSE(d.TipoArchArticoliOk);
  EXPECT_TRUE(d.GestireRicercaRapidaOk);  // line 61 missing reads 0: quick search wanted
  EXPECT_FALSE(d.GestRicercaRapidaOk);    // but the layout has no quick-search field
  EXPECT_TRUE(ModalDriver::Shown().empty());

  // The items archive is of the items type whatever line 59 says; NumElemRicerca above the range.
  m[1] = "100000000";
  Scrivi(dir + "ARTICOLI_m.Dat", m);
  RecArchivio art;
  art.TipoArc7 = AArticoli78;
  art.NOME_ARCH7 = "ARTICOLI";
  LoadDatiArchMono(&art);
  EXPECT_TRUE(art.DAT.TipoArchArticoliOk);
  EXPECT_EQ(art.DAT.NumElemRicerca, 100);
  EXPECT_EQ(art.DAT.NomeFArchivio7, "Articoli");  // no ".DAT": the kind's name

  // No files at all: the defaults, items style for the items archive.
  RecArchivio nuovo;
  nuovo.TipoArc7 = AArticoli78;
  nuovo.NOME_ARCH7 = "MAGAZZ";
  LoadDatiArchMono(&nuovo);
  EXPECT_TRUE(nuovo.DAT.TipoArchArticoliOk);
  EXPECT_FALSE(nuovo.DAT.ControllarePivaOk);
  EXPECT_TRUE(nuovo.DAT.InsCodBarAutoOk);
  EXPECT_EQ(nuovo.DAT.NUMC_CODICE_AUT, 1);
  EXPECT_EQ(nuovo.DAT.N1CAMPO_ORDINA, 3);
  EXPECT_EQ(nuovo.DAT.NumElemRicerca, 3000);
  EXPECT_EQ(nuovo.DAT.UltimoCodBar, 21000000);

  // A bad number is reported once, with the archive's name.
  dat[4] = "abc";
  dat[6] = "xyz";
  Scrivi(dati + "CONTATTI.DAT", dat);
  LoadDatiArchMulti(&a);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Dati numerici errati in: CONTATTI");
  EXPECT_EQ(a.DAT.NUMC_CODICE_AUT, 0);
}

TEST_F(ArcStrTest, NewUserArchiveDescriptor) {
  RecArchivio* a = nullptr;
  // Allocates the descriptor and hands it over through the reference; the test owns it from here
  // and deletes it at the end.
  CreaRecArchivio(a);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->TipoArc7, APersonale78);
  EXPECT_EQ(a->NUMARCH, 0);
  EXPECT_EQ(a->PE, nullptr);
  EXPECT_EQ(a->NOME_ARCH7, "");
  EXPECT_FALSE(a->DAT.TipoArchArticoliOk);
  EXPECT_TRUE(a->DAT.ControllarePivaOk);
  EXPECT_TRUE(a->DAT.ControllareCFisOk);
  EXPECT_TRUE(a->DAT.AggiornareCapOk);
  EXPECT_FALSE(a->DAT.InsCodBarAutoOk);
  EXPECT_EQ(a->DAT.NUMC_CODICE_AUT, 8);
  EXPECT_EQ(a->DAT.NumCCodBarAuto, 8);
  EXPECT_EQ(a->DAT.N2CAMPO_ORDINA, 1);
  EXPECT_EQ(a->DAT.NumElemRicerca, 3000);
  EXPECT_FALSE(a->DAT.GestFotoOk);
  // 240 is the highest field number, so this shows that the flags are set up to the end of the
  // array.
  EXPECT_TRUE(a->DatiCampi[240].CampoAttivoOk_0Ana1Ric_Att[1]);
  delete a;
}

TEST_F(ArcStrTest, WorkstationActiveFieldsOnlyInNetworkUse) {
  Fixture("CLIENTI.A1K");
  RecArchivio a;
  ASSERT_TRUE(Carica(a, "CLIENTI"));
  a.DatiCampi[3].CampoAttivoOk_0Ana1Ric_Att[0] = true;
  a.DatiCampi[1].CampoAttivoOk_0Ana1Ric_Att[1] = false;
  SaveCorrispLoc(&a);  // single-user: nothing
  EXPECT_FALSE(FileExists(dir + "CLIENTI_c.Dat"));

  Rete.MultiUtenteOk = true;
  SaveCorrispLoc(&a);
  // Two lines per field, entry view before search view: field 1 gives 1 and 0, field 2 gives 1 and
  // 0, field 3 gives 1 and 1.
  EXPECT_EQ(qortest::ReadLines(dir + "CLIENTI_c.Dat"), (std::vector<std::string>{"1", "0", "1", "0", "1", "1"}));
  RecArchivio b;
  ASSERT_TRUE(Carica(b, "CLIENTI"));
  EXPECT_TRUE(b.DatiCampi[3].CampoAttivoOk_0Ana1Ric_Att[0]);
  // The workstation file changes the flags in use but not the stored ones, so another station
  // still sees the shared layout. The counts follow the flags in use: three fields for entry, one
  // for search.
  EXPECT_FALSE(b.DatiCampi[3].CampoAttivoOk_0Ana1Ric_Def[0]);
  EXPECT_FALSE(b.DatiCampi[1].CampoAttivoOk_0Ana1Ric_Att[1]);
  EXPECT_EQ(b.AritaAtt2_0Ana1Ric[0], 3);
  EXPECT_EQ(b.AritaAtt2_0Ana1Ric[1], 1);

  // The workstation file is still on disk, but a single-user load ignores it and field 3 is again
  // inactive for entry, as the structure says.
  Rete.MultiUtenteOk = false;
  RecArchivio c;
  ASSERT_TRUE(Carica(c, "CLIENTI"));
  EXPECT_FALSE(c.DatiCampi[3].CampoAttivoOk_0Ana1Ric_Att[0]);
}

TEST_F(ArcStrTest, CodeTablesAndDefaultFileNames) {
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  AzzeraDatiCampi(a.DatiCampi);
  a.DatiCampi[1].NomeCampo = "Zona";
  a.DatiCampi[1].NFTAB = "Zone";
  a.DatiCampi[2].NomeCampo = "Agente";
  qortest::WriteFileBytes(dati + "Zone.tab", "N\r\nNord\r\n");
  // Runs while the table name of field 2 is still blank, so the field counts as having no table.
  // Field 1 finds the Zone.tab written above.
  ControllaTabelleCampi(a.DatiCampi);
  EXPECT_TRUE(a.DatiCampi[1].EsisteTabOk);
  EXPECT_FALSE(a.DatiCampi[2].EsisteTabOk);
  // Fills in blank names and leaves the others alone: Zone stays, while the missing ones are built
  // from the archive kind's prefix and the field name.
  CompletaNomiFileCampi(&a);
  EXPECT_EQ(a.DatiCampi[1].NFTAB, "Zone");
  EXPECT_EQ(a.DatiCampi[1].NFINF, "C_Zona");
  EXPECT_EQ(a.DatiCampi[2].NFTAB, "C_Agente");
  EXPECT_FALSE(ControllaFileTabella(a.DatiCampi, 2));
  // 241 is one past the last field, and must give false like a field whose table file is missing.
  EXPECT_FALSE(ControllaFileTabella(a.DatiCampi, 241));
}

// A C library locale whose decimal mark is ",": an installed Italian or German one, else one made
// for the test with localedef (numbers only). Null when neither can be had.
locale_t LocaleConVirgola(const std::string& cartella) {
  // The first locale that can be opened is returned, and the caller must release it with
  // freelocale. Only the numeric category is requested, so messages and character handling do not
  // change.
  for (const char* nome : {"it_IT.UTF-8", "it_IT.utf8", "it_IT", "de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (locale_t l = newlocale(LC_NUMERIC_MASK, nome, nullptr)) return l;
  const std::string sorgente = cartella + "virgola.def";
  qortest::WriteFileBytes(sorgente,
                          "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
  // localedef warns about the categories it is not given and still writes the locale.
  const std::string comando =
      "localedef -c -i '" + sorgente + "' -f UTF-8 '" + cartella + "qor_IT.UTF-8' >/dev/null 2>&1";
  // Only a shell that could not be started is caught here. If localedef itself fails, newlocale
  // below finds nothing and the function returns null all the same.
  if (std::system(comando.c_str()) == -1) return nullptr;
  // The search path is changed just for the next newlocale call and removed afterwards, so later
  // lookups use the usual places again.
  setenv("LOCPATH", cartella.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__) || defined(QOR_ASAN_RUNTIME)
  // The C library keeps the search path of a locale loaded this way for the whole process.
  __lsan::ScopedDisabler cacheDellaLibreria;
#endif
  locale_t l = newlocale(LC_NUMERIC_MASK, "qor_IT.UTF-8", nullptr);
  unsetenv("LOCPATH");
  return l;
}

TEST_F(ArcStrTest, RealsKeepThePointWhateverTheUsersLocale) {
  locale_t virgola = LocaleConVirgola(dir);
  if (!virgola) GTEST_SKIP() << "no locale with a decimal comma can be set here";
  // Changes the locale of the calling thread alone and returns the previous one. All results are
  // gathered first and checked after it is restored, so a failed check cannot leave the comma in
  // force.
  const locale_t prima = uselocale(virgola);
  // The locale bites: the C library's own conversions now use ",".
  char prova[16];
  std::snprintf(prova, sizeof prova, "%.1f", 1.5);
  // With a comma as decimal mark the conversion stops at the point, so 2.5 reads as 2. This proves
  // that the module's own functions are being tried under the difficult locale.
  const double letto = std::strtod("2.5", nullptr);
  const std::string scritto = FormattaRealeEsteso(21000000), negativo = FormattaRealeEsteso(-0.0125);
  bool errore = false;
  const double riletto = LeggiNumeroEsponente(" 8.01234567890100E+0012", errore);
  uselocale(prima);
  // Must come after the previous locale is back: freeing one still in use by the thread is
  // undefined.
  freelocale(virgola);
  EXPECT_STREQ(prova, "1,5");
  EXPECT_EQ(letto, 2);
  EXPECT_EQ(scritto, " 2.10000000000000E+0007");
  EXPECT_EQ(negativo, "-1.25000000000000E-0002");
  EXPECT_FALSE(errore);
  EXPECT_EQ(riletto, 8012345678901.0);
}

TEST_F(ArcStrTest, RealsInTheWritersDefaultForm) {
  EXPECT_EQ(FormattaRealeEsteso(21000000), " 2.10000000000000E+0007");
  EXPECT_EQ(FormattaRealeEsteso(0), " 0.00000000000000E+0000");
  EXPECT_EQ(FormattaRealeEsteso(-0.0125), "-1.25000000000000E-0002");
  // The width is fixed: sign or blank, one digit, the point, 14 decimals, the E, its sign and four
  // exponent digits make 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23.
  EXPECT_EQ(FormattaRealeEsteso(8012345678901.0).size(), 23u);
  EXPECT_EQ(FormattaRealeEsteso(1e-300), " 1.00000000000000E-0300");
  EXPECT_EQ(FormattaRealeEsteso(0.1), " 1.00000000000000E-0001");
  // The value has 16 significant digits and the form keeps 15, so the mantissa rounds up to 10. It
  // has to be written as 1 with the exponent raised from 0 to 1, or a second digit would appear
  // before the point.
  EXPECT_EQ(FormattaRealeEsteso(9.999999999999999), " 1.00000000000000E+0001") << "rounded into the next power";
}

}  // namespace
