#include "archive/qoArcCar.h"

#include <gtest/gtest.h>

#include "archive/qoArcRec.h"
#include "archive/qoArcIndice.h"
#include "archive/qoArcStr.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/InterruzioneCorrente.h"
#include "support/TestEnv.h"

namespace {

class ArcCarTest : public qortest::ArchiviTest {
 protected:
  // NAME.A1K with two text fields (code 1..10, description 11..30) and a record file holding n
  // records, those in `cancellati` (record numbers) marked deleted. Codes are record + 1.
  void Crea(const std::string& nome, int n, int cancellati, Tarchivio tipo = AClienti7) {
    qortest::ArchivioProva a(nome, tipo, {{"Codice", 10, 0, false, 0}, {"Descrizione", 20, 0, false, 0}});
    a.CodiceRecord(2).NumeroArchivio(5);
    for (int i = 0; i < n; ++i) a.Testo("E" + std::to_string(i));
    // Every k-th record deleted, spread over the file.
    for (int i = 0; i < cancellati; ++i) a.Cancellato(static_cast<int32_t>(i * (n / cancellati)));
    ASSERT_TRUE(a.Scrivi());
  }
  int Conta(const RecArchivio& a) {
    int n = 0;
    for (const ELEM* e = a.PE; e; e = e->Psucc) ++n;
    return n;
  }
};

TEST_F(ArcCarTest, StartUpLoadCompactsOnlyWhenMoreThanOneRecordInTenIsDeleted) {
  const struct {
    int record, cancellati;
    bool multi, prima, compatta;
  } casi[] = {{1000, 80, false, true, false}, {1000, 120, false, true, true}, {100, 70, false, true, false},
              {1000, 120, true, false, false}, {1000, 120, true, true, true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.record) + "/" + std::to_string(c.cancellati) + (c.multi ? " rete" : ""));
    Crea("CLIENTI", c.record, c.cancellati);
    Rete.MultiUtenteOk = c.multi;
    Rete.PrimaPostazioneOk = c.prima;
    if (c.multi) {
      ASSERT_TRUE(CreaRecMultiUt());
    }
    RecArchivio a;
    a.TipoArc7 = AClienti7;
    ASSERT_TRUE(CaricaArchivio(&a, "CLIENTI", true, true));
    EXPECT_EQ(a.NUM_EL_ARCH, c.record - c.cancellati);
    EXPECT_EQ(Conta(a), c.record - c.cancellati);
    // Deleted codes count: the highest code is the last record's even when deleted.
    EXPECT_EQ(a.MAX_NUMCOD_EL, c.record);
    const int64_t righe = FileSize(dati + "CLIENTI.A1R") / 106;
    EXPECT_EQ(righe, c.compatta ? c.record - c.cancellati : c.record);
    if (c.compatta) {
      // The records are renumbered in list order; the old file stays as a backup.
      int32_t r = 0;
      for (const ELEM* e = a.PE; e; e = e->Psucc) EXPECT_EQ(e->NUM_REC, r++);
      EXPECT_EQ(ListFolder(dati, "CLIENTI.Sr?").size(), 1u);
      EXPECT_EQ(FileSize(dati + ListFolder(dati, "CLIENTI.Sr?")[0].Name), c.record * 106);
      // Each element still reads its own record.
      ASSERT_TRUE(ApriArchivio(&a, true, true));
      for (const ELEM* e = a.PE; e; e = e->Psucc) {
        int32_t codice = 0;
        char stato = 0;
        std::string testo;
        ASSERT_TRUE(LeggiRecordAnagrafica(&a, e->NUM_REC, codice, stato, testo));
        ASSERT_EQ(codice, e->CodiceInt);
        ASSERT_EQ(testo, e->STR_ELEM.s);
      }
      CHIUDI_ARC_REC(&a);
    }
    for (const auto& f : ListFolder(dati, "CLIENTI.Sr?")) DeleteFile(dati + f.Name);
    Rete.MultiUtenteOk = false;
  }
}

// The load keeps each text without its trailing blanks (most of a record whose later fields are
// empty); whatever reads the element sees the record as stored, blanks past the text's end.
TEST_F(ArcCarTest, ALoadKeepsTextsWithoutTrailingBlanksAndReadersSeeTheStoredRecord) {
  const std::string vuoti(100, ' ');
  const struct {
    std::string stored, kept;
  } casi[] = {
      {"CODICE1   Descrizione lunga   " + vuoti.substr(30), "CODICE1   Descrizione lunga"},
      {"C2" + vuoti.substr(2), "C2"},
      {vuoti, ""},
      {"C4", "C4"},                           // stored short by another program
      {"C5        " + std::string(20, 'x') + vuoti.substr(30, 69) + "z", "C5        " + std::string(20, 'x') + vuoti.substr(30, 69) + "z"},
      {"C6" + std::string(98, ' '), "C6"},   // the whole piece after the code blank
      {"  " + std::string(3, ' ') + "x", "     x"},
  };
  qortest::ArchivioProva p("CLIENTI", AClienti7, {{"Codice", 10, 0, false, 0}, {"Descrizione", 20, 0, false, 0}});
  p.CodiceRecord(2).NumeroArchivio(5);
  for (const auto& c : casi) p.Testo(c.stored);
  ASSERT_TRUE(p.Scrivi());
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  ASSERT_TRUE(CaricaArchivio(&a, "CLIENTI", false, true));
  const ELEM* e = a.PE;
  for (const auto& c : casi) {
    ASSERT_NE(e, nullptr);
    SCOPED_TRACE(c.kept);
    EXPECT_EQ(e->STR_ELEM.s, c.kept);
    EXPECT_LE(e->STR_ELEM.s.capacity(), std::max<size_t>(2 * c.kept.size(), 30));  // no room kept for the blanks
    std::string completo = c.stored, testo, campo;
    completo.resize(100, ' ');
    LeggiTestoElemento(&a, e, testo);
    EXPECT_EQ(testo, completo);
    RileggiTestoElemento(&a, const_cast<ELEM*>(e), testo);
    EXPECT_EQ(testo, completo);
    LeggiCampoElemento(&a, e, 1, campo);
    EXPECT_EQ(campo, completo.substr(0, 10));
    LeggiCampoElemento(&a, e, 2, campo);
    EXPECT_EQ(campo, completo.substr(10, 20));
    e = e->Psucc;
  }
  EXPECT_EQ(e, nullptr);
}

TEST_F(ArcCarTest, AFailedRewriteLeavesTheRecordFileWhole) {
  Crea("CLIENTI", 200, 100);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  ASSERT_TRUE(CaricaArchivio(&a, "CLIENTI", false, true));
  const std::string prima = qortest::ReadFileBytes(dati + "CLIENTI.A1R");
  // An element whose record is beyond the file: nothing is replaced, nothing renumbered.
  a.PE->Psucc->NUM_REC = 5000;
  EXPECT_FALSE(RiscriviArchivio(&a));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "CLIENTI.A1R"), prima);
  EXPECT_EQ(a.PE->NUM_REC, 1);
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Impossibile salvare l'archivio CLIENTI");
  ModalDriver::Reset();
  // A missing record file: "Copia SVR non presente su disco", and no empty file is left.
  DeleteFile(dati + "CLIENTI.A1R");
  a.PE->Psucc->NUM_REC = 2;
  EXPECT_FALSE(RiscriviArchivio(&a));
  EXPECT_FALSE(FileExists(dati + "CLIENTI.A1R"));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Copia SVR non presente su disco");
}

// A power cut at any moment of an archive's save, read as the next start loads it: the record file
// rewritten in a new order (as the sort does), and the structure saved with a field renamed. Each
// loads whole old or whole new, and a save that returned is there.
TEST_F(ArcCarTest, APowerCutLeavesTheArchiveWholeOldOrNew) {
  Crea("CLIENTI", 200, 100);
  // Codes and texts of the elements, and the name of field 2, as a new start loads them.
  const auto Caricato = [] {
    RecArchivio a;
    a.TipoArc7 = AClienti7;
    std::vector<std::string> v;
    if (!CaricaArchivio(&a, "CLIENTI", false, false)) return v;
    v.push_back(a.DatiCampi[2].NomeCampo);
    for (const ELEM* e = a.PE; e; e = e->Psucc) v.push_back(std::to_string(e->CodiceInt) + " " + e->STR_ELEM.s);
    LiberaElementi(&a);
    return v;
  };
  const std::vector<std::string> prima = Caricato();
  ASSERT_EQ(prima.size(), 101u);
  // The rewrite: the elements in reverse order.
  std::vector<std::string> rovescio{prima[0]};
  rovescio.insert(rovescio.end(), prima.rbegin(), prima.rend() - 1);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  ASSERT_TRUE(CaricaArchivio(&a, "CLIENTI", false, true));
  std::vector<ELEM*> elementi;
  for (ELEM* e = a.PE; e; e = e->Psucc) elementi.push_back(e);
  a.PE = elementi.back();
  for (size_t i = elementi.size(); i-- > 0;) {
    elementi[i]->Psucc = i > 0 ? elementi[i - 1] : nullptr;
    elementi[i]->Pprec = i + 1 < elementi.size() ? elementi[i + 1] : nullptr;
  }
  AnnullaIndice(&a);
  // The backup copy and the new file, each forced and put in place with its folder forced.
  qortest::ProvaVecchioONuovo<std::vector<std::string>>(dati, "archive rewritten", 4,
                                                        [&] { ASSERT_TRUE(RiscriviArchivio(&a)); }, Caricato, prima,
                                                        rovescio);

  // The structure: field 2 renamed.
  std::vector<std::string> rinominato = rovescio;
  rinominato[0] = "Ragione Sociale";
  a.DatiCampi[2].NomeCampo = "Ragione Sociale";
  // The same for the structure: an earlier version kept, and the new one.
  qortest::ProvaVecchioONuovo<std::vector<std::string>>(dati, "archive structure saved", 4,
                                                        [&] { SalvaStrutturaArchivio(&a, false, false); }, Caricato,
                                                        rovescio, rinominato);
  LiberaElementi(&a);
}

TEST_F(ArcCarTest, AReadErrorInTheLoopClosesTheFileAndKeepsWhatWasRead) {
  Crea("CLIENTI", 3, 0);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  // A folder where the record file should be: it opens but every read fails.
  DeleteFile(dati + "CLIENTI.A1R");
  ForceDirectories(dati + "CLIENTI.A1R");
  try {
    CaricaArchivio(&a, "CLIENTI", false, false);
  } catch (const EInOutError&) {
  }
  EXPECT_EQ(a.NUM_APRI, 0);
  EXPECT_EQ(Conta(a), a.NUM_EL_ARCH);
}

// A reload fills the nodes of the list it replaces: every element must come out as a fresh one
// (the marks and totals of the old list gone, the text the record's whole text), whether the
// file grew, shrank or lost records in between, and the list must stay usable afterwards.
TEST_F(ArcCarTest, AReloadGivesFreshElementsWhateverTheOldListHeld) {
  const struct {
    int record, cancellati;
  } passi[] = {{70, 0}, {3000, 0}, {3000, 300}, {40, 4}, {0, 0}, {5000, 0}};
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  for (const auto& p : passi) {
    SCOPED_TRACE(std::to_string(p.record) + "/" + std::to_string(p.cancellati));
    Crea("CLIENTI", p.record, p.cancellati);
    ASSERT_TRUE(CaricaArchivio(&a, "CLIENTI", false, true));
    ASSERT_EQ(a.NUM_EL_ARCH, p.record - p.cancellati);
    ASSERT_EQ(Conta(a), a.NUM_EL_ARCH);
    // The list read back as a reference, element by element, from the file itself.
    ASSERT_TRUE(ApriArchivio(&a, true, true));
    const ELEM* prec = nullptr;
    int32_t r = 0;
    for (const ELEM* e = a.PE; e; prec = e, e = e->Psucc, ++r) {
      int32_t codice = 0;
      char stato = 0;
      std::string testo;
      while (LeggiRecordAnagrafica(&a, r, codice, stato, testo) && stato == 'A') ++r;
      ASSERT_EQ(e->NUM_REC, r);
      ASSERT_EQ(e->CodiceInt, codice);
      ASSERT_EQ(e->STR_ELEM.s, testo);
      ASSERT_EQ(e->Pprec, prec);
      ASSERT_FALSE(e->ValidoSel || e->ValidoGrd || e->Duplicato2Ok);
      ASSERT_EQ(e->NumCodAuto, -1);
      ASSERT_EQ(e->TotQta, 0);
      ASSERT_EQ(e->NREC_FILE1, 0);
    }
    CHIUDI_ARC_REC(&a);
    EXPECT_EQ(a.PCoda, prec);
    EXPECT_EQ(a.PElemtr, nullptr);
    // Marks and long texts that the next reload must not hand on.
    for (ELEM* e = a.PE; e; e = e->Psucc) {
      e->ValidoSel = e->ValidoGrd = e->Duplicato2Ok = true;
      e->NumCodAuto = 7, e->TotQta = 3, e->NREC_FILE1 = 9;
      e->STR_ELEM.s.assign(2040, 'x');
    }
    a.PElemtr = a.PE;
  }
  // Appends after a reload go at the end; freeing leaves nothing behind.
  ELEM* ultimo = a.PCoda;
  ELEM* e = AccodaElemento(&a, nullptr, 99999, -1, "nuovo");
  EXPECT_EQ(e->Pprec, ultimo);
  EXPECT_EQ(e->STR_ELEM.s, "nuovo");
  EXPECT_EQ(Conta(a), 5001);
  LiberaElementi(&a);
  EXPECT_EQ(a.PE, nullptr);
  EXPECT_TRUE(a.BlocchiElem.empty());
  EXPECT_EQ(AccodaElemento(&a, nullptr, 1, 0, "uno"), a.PE);
  EXPECT_EQ(Conta(a), 1);
}

TEST_F(ArcCarTest, MainArchivesAreReadOnlyWhenEmptyOrChanged) {
  Crea("ARTICOLI", 5, 0, AArticoli78);
  Crea("CLIENTI", 4, 0);
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  ArchFornitori = new RecArchivio;
  ArchFornitori->TipoArc7 = AFornitori7;
  ArchPersonale = new RecArchivio;
  ArchPersonale->TipoArc7 = APersonale78;
  ASSERT_TRUE(CaricaArchiviTipo(AArtCli7));
  EXPECT_EQ(ArchArticoli->NUM_EL_ARCH, 5);
  EXPECT_EQ(ArchClienti->NUM_EL_ARCH, 4);
  // Loaded and unchanged: nothing is read (a marker element would be lost by a reload).
  ArchClienti->PE->CodiceInt = 777;
  ASSERT_TRUE(CaricaArchiviTipo(AArtCli7));
  EXPECT_EQ(ArchClienti->PE->CodiceInt, 777);
  // A failed load names the archive that failed.
  EXPECT_FALSE(CaricaArchiviTipo(AFornitori7));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Archivio Fornitori non trovato");
  DeleteFile(dati + "CLIENTI.A1K");
  LiberaElementi(ArchClienti);
  EXPECT_FALSE(CaricaArchiviTipo(AClienti7));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Archivio Clienti non trovato");
}

TEST_F(ArcCarTest, CheckLetters) {
  EXPECT_EQ(FormattaCodiceControllo(12), "C12");
  EXPECT_EQ(FormattaCodiceControllo(0), "");
  EXPECT_EQ(CalcolaLetteraControllo("a12"), '*');
  EXPECT_EQ(CalcolaLetteraControllo(""), '*');
  EXPECT_TRUE(ControllaLetteraControllo(""));
  EXPECT_TRUE(ControllaLetteraControllo(" C12 "));
  EXPECT_FALSE(ControllaLetteraControllo("D12"));
  bool errore = false;
  EXPECT_EQ(LeggiNumeroControllo("", errore), 0);
  EXPECT_EQ(LeggiNumeroControllo("D12", errore), 0);
  EXPECT_FALSE(errore);
  for (int n : {1, 7, 12, 345, 99999999}) EXPECT_EQ(LeggiNumeroControllo(FormattaCodiceControllo(n), errore), n);
  EXPECT_FALSE(errore);
  // A letter that checks but a rest that is no number.
  const std::string rotto = std::string(1, CalcolaLetteraControllo("12A")) + "12A";
  EXPECT_EQ(LeggiNumeroControlloMsg(rotto), 0);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Valore numerico errato (12A)");
}

TEST_F(ArcCarTest, ColumnWidthsRoundTrip) {
  for (int i = 0; i < NumLarghColSG; ++i) ColonneSG.LarghColSG[static_cast<size_t>(i)] = 10 + i;
  ColonneSG.ScalaColSG = 123456;
  SaveLarghColSG(12);
  const auto righe = qortest::ReadLines(dir + "LarCol12.DAT");
  ASSERT_EQ(righe.size(), 92u);
  EXPECT_EQ(righe[91], FormattaRealeEsteso(123456));
  EXPECT_EQ(righe[91].size(), 23u);
  AzzeraLarghColSG();
  ASSERT_TRUE(LoadLarghColSG(12));
  EXPECT_EQ(ColonneSG.LarghColSG[90], 100);
  EXPECT_EQ(ColonneSG.ScalaColSG, 123456);
  EXPECT_FALSE(LoadLarghColSG(13));
  EXPECT_EQ(ColonneSG.LarghColSG[0], 0);
}

TEST_F(ArcCarTest, ProgressiveNumbersNeverRepeat) {
  Cartelle.CartellaDocumenti = dati;
  int32_t n = 0;
  EXPECT_TRUE(LoadNumProgMulti(n, "NP_Ric2024"));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NP_Ric2024.dat"), "2\r\n");
  EXPECT_TRUE(LoadNumProgMulti(n, "NP_Ric2024.xyz"));
  EXPECT_EQ(n, 2);
  // A damaged file is reported and the count goes on from what this station handed out.
  qortest::WriteFileBytes(dati + "NP_Ric2024.dat", "rotto\r\n");
  EXPECT_FALSE(LoadNumProgMulti(n, "NP_Ric2024"));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Dati numerici errati in: " + dati + "NP_Ric2024.dat");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NP_Ric2024.dat"), "4\r\n");
  // A number that went back on disk does not hand out one this station already gave.
  qortest::WriteFileBytes(dati + "NP_Ric2024.dat", "2\r\n");
  EXPECT_TRUE(LoadNumProgMulti(n, "NP_Ric2024"));
  EXPECT_EQ(n, 4);

  // The last number of the 32-bit range is handed out once; then the count says it ran out and
  // leaves the file as it is, instead of wrapping to a negative number.
  qortest::WriteFileBytes(dati + "NP_Ric2024.dat", "2147483646\r\n");
  EXPECT_TRUE(LoadNumProgMulti(n, "NP_Ric2024"));
  EXPECT_EQ(n, 2147483646);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NP_Ric2024.dat"), "2147483647\r\n");
  ModalDriver::Reset();
  EXPECT_FALSE(LoadNumProgMulti(n, "NP_Ric2024"));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NP_Ric2024.dat"), "2147483647\r\n");
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text,
            "Errore: Numerazione progressiva esaurita in: " + dati + "NP_Ric2024.dat");
}

}  // namespace
