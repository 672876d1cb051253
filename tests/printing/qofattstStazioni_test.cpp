// The print pass between stations that share one data folder: a document's posting flags are read
// and set under the document's named lock, so two stations printing the same delivery note at the
// same moment post it once; a pass called under the document window's own lock goes on without
// waiting for itself; a station that will not wait for another's lock changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "platform/os/FileJournal.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

void AttesaBreve(int ms) { usleep(static_cast<useconds_t>(ms) * 100); }

class StazioniStampaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = 2025;
    DocAttivo.TipoDocAttivo = 2;  // a delivery note: the stock is its only posting
    DocAttivo.NumDocAttivo = 1;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = "Rossi Srl";
    ChiaveDoc.CodiceDestinatario = 1;
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "VITE6";
    r->Riga.Quantita = 4;
    AccodaRiga(r);
    ASSERT_TRUE(SalvaDocumento(true));
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 3;
    Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
    AzzeraFileBloccati();
    SetSleepHook(AttesaBreve);
    registrazioni = dati + "registrazioni.txt";
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }

  // The pass as the window runs it for the delivery note, "Magazzino" ticked, printed without
  // the dialog; the stock posting is one line appended to a file both stations share (and it
  // takes a while, as a real posting does).
  void PreparaPassaggio() {
    PassiStampaDoc.RegistraMagazzino = [this](int) {
      const int fd = ::open(registrazioni.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd < 0) return false;
      const std::string riga = std::to_string(Rete.NumPostazione) + "\n";
      const bool ok = ::write(fd, riga.data(), riga.size()) == static_cast<ssize_t>(riga.size());
      ::close(fd);
      usleep(20000);
      return ok;
    };
    PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s.Magazzino = true;
    s.Singolo = true;
    s.Numero = 1;
  }
  // Busy lock: wait (or give up); already posted: "No".
  static void Rispondi(bool attendi) {
    ModalDriver::Reset();
    qortest::Script<TFormDomand>([attendi](TFormDomand& d) {
          const bool occupato = d.Label1.Caption.find("occupato, riprovare") != std::string::npos;
          (occupato && attendi ? d.Button1_si : d.Button2_no).Click();
        },
        -1);
  }
  static int Mostrati(const std::string& testo) {
    int n = 0;
    for (const auto& r : ModalDriver::Shown()) n += r.Text.find(testo) != std::string::npos;
    return n;
  }
  static RecTestataDoc Testata() {
    DocAttivo.NumDocAttivo = 1;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  }
  int Registrazioni() const { return static_cast<int>(qortest::ReadLines(registrazioni).size()); }

  std::string registrazioni;
};

TEST_F(StazioniStampaTest, TwoStationsPrintingOneDeliveryNoteAtOncePostItOnce) {
  const int giri = 12;
  for (int giro = 0; giro < giri; ++giro) {
    SCOPED_TRACE(giro);
    // The delivery note not yet posted, both stations about to print it.
    Testata();
    TestataDoc.Aggiornamenti = 0;
    ASSERT_TRUE(SalvaTestataDocumento());
    DeleteFile(registrazioni);
    for (int n : {1, 2}) DeleteFile(dati + "pronta" + std::to_string(n));
    auto stazione = [&](int n) {
      Rete.NumPostazione = n;
      Rispondi(true);
      PreparaPassaggio();
      // Both start together.
      qortest::WriteFileBytes(dati + "pronta" + std::to_string(n), "x");
      for (int w = 0; w < 5000 && !FileExists(dati + "pronta" + std::to_string(3 - n)); ++w) usleep(1000);
      StampaRegistraDocumenti("m.Pdp", true, false);
      // 10: this station found the note already posted and was asked.
      return Mostrati("già scaricato. Confermi nuovo scarico") > 0 ? 10 : 0;
    };
    const pid_t a = qortest::AvviaFiglio([&] { return stazione(1); });
    const pid_t b = qortest::AvviaFiglio([&] { return stazione(2); });
    const int ea = qortest::EsitoFiglio(a), eb = qortest::EsitoFiglio(b);
    Rete.NumPostazione = 3;
    EXPECT_EQ(Registrazioni(), 1) << qortest::ReadFileBytes(registrazioni);
    EXPECT_EQ(ea + eb, 10) << ea << " " << eb;  // one posted, the other was asked
    EXPECT_EQ(Testata().Aggiornamenti, 1);
    EXPECT_EQ(TestataDoc.SegniUscita, 1);
    if (HasFailure()) break;
  }
}

TEST_F(StazioniStampaTest, PassUnderTheDocumentWindowsOwnLockNeitherWaitsNorReleasesIt) {
  PreparaPassaggio();
  Rispondi(true);
  DocAttivo.NumDocAttivo = 1;
  const std::string chiave = CreaChiaveDocumento();
  ASSERT_TRUE(BloccaFileArchivio(chiave, "Documenti"));  // the document window holds it
  EXPECT_TRUE(FileBloccatoQui(chiave));
  EXPECT_TRUE(StampaRegistraDocumenti("m.Pdp", true, false));
  EXPECT_EQ(Mostrati("occupato"), 0);
  EXPECT_EQ(Registrazioni(), 1);
  EXPECT_EQ(Testata().Aggiornamenti, 1);
  // Still the window's: another station cannot take it.
  EXPECT_TRUE(FileBloccatoQui(chiave));
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              Rete.NumPostazione = 2;
              bool aperto = false;
              return PrendiFileBloccato(aperto, chiave) ? 1 : 0;
            }),
            0);
  SbloccaFileArchivio(chiave);
  EXPECT_FALSE(FileBloccatoQui(chiave));
}

TEST_F(StazioniStampaTest, StationThatWillNotWaitForAnothersLockChangesNothing) {
  DocAttivo.NumDocAttivo = 1;
  const std::string chiave = CreaChiaveDocumento();
  // Station 1 has the delivery note open.
  const qortest::TNomeTenuto tenuto(chiave, 1);
  ASSERT_TRUE(tenuto.Preso());
  PreparaPassaggio();
  Rispondi(false);
  EXPECT_TRUE(StampaRegistraDocumenti("m.Pdp", true, false));
  EXPECT_EQ(Mostrati("Archivio \"Documenti\" occupato, riprovare"), 1);
  EXPECT_EQ(Mostrati("Errore: Documento in uso su un'altra postazione, non stampato né aggiornato: N. 1"), 1);
  EXPECT_EQ(Registrazioni(), 0);
  EXPECT_EQ(Testata().Aggiornamenti, 0);
  EXPECT_EQ(TestataDoc.SegniUscita, 0);
}

// The stock posting and the header's posted bit are one posting: a print killed at each of its
// writes leaves, after the next start, the stock moved with the bit or neither; printing again
// then asks "già scaricato" and, answered No, never posts twice. A full disk at each size the same.
class ScaricoStampaTest : public StazioniStampaTest {
 protected:
  std::string giacenza;
  void Prepara() {
    Rete.MultiUtenteOk = false;
    giacenza = dati + "giacenza.dat";
    qortest::WriteFileBytes(giacenza, "10        ");
    PreparaPassaggio();
    // The stock, rewritten in place through the file layer as the items archive is.
    PassiStampaDoc.RegistraMagazzino = [this](int) {
      TQorFile f;
      if (!f.OpenReadWrite(giacenza)) return false;
      char b[10];
      if (!f.Read(b, 10)) return false;
      const std::string nuovo = std::to_string(std::atoi(std::string(b, 10).c_str()) - 2) + "         ";
      return f.WriteAt(0, nuovo.data(), 10) && f.Close();
    };
  }
  int Giacenza() { return std::atoi(qortest::ReadFileBytes(giacenza).c_str()); }
  int Stampa() {
    ModalDriver::Reset();
    qortest::Rispondi(false, -1);  // already posted: do not post again
    StampaRegistraDocumenti("m.Pdp", true, false);
    return 0;
  }
};

TEST_F(ScaricoStampaTest, KilledOrOnAFullDiskTheStockNeverMovesWithoutThePostedBit) {
  int uccisi = 0;
  for (int n = 1; n < 300; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    Prepara();
    std::fflush(nullptr);
    const bool ucciso = qortest::UccidiAllaChiamata([this] { return Stampa(); }, n);
    RecuperaRegistrazioniInterrotte();
    const int dopo = Giacenza();
    EXPECT_TRUE((dopo == 10 && Testata().Aggiornamenti == 0) || (dopo == 8 && Testata().Aggiornamenti == 1))
        << dopo << " " << int(TestataDoc.Aggiornamenti);
    // Printed again: posted once in all.
    Stampa();
    EXPECT_EQ(Giacenza(), 8);
    EXPECT_EQ(Testata().Aggiornamenti, 1);
    if (!ucciso) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 10);
  int pieni = 0;
  for (int64_t limite = 0; limite <= 30000; limite += limite < 4096 ? 256 : 2048) {
    SCOPED_TRACE(limite);
    TearDown();
    SetUp();
    Prepara();
    std::fflush(nullptr);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      Stampa();
      return Mostrati("Aggiornamento non riuscito per il documento N. 1") +
                         Mostrati("Registrazione non eseguita, documento non aggiornato: N. 1") >
                     0
                 ? 1
                 : 0;
    });
    RecuperaRegistrazioniInterrotte();
    const int dopo = Giacenza();
    const int bit = Testata().Aggiornamenti;
    EXPECT_TRUE((dopo == 10 && bit == 0) || (dopo == 8 && bit == 1)) << dopo << " " << bit;
    EXPECT_EQ(esito, dopo == 10 ? 1 : 0) << "a failure, and only a failure, is told";
    pieni += dopo == 10;
  }
  EXPECT_GT(pieni, 2);
}

// Station 2 is killed at each file call of a print with posting, network use on: inside the
// posting its stock posting takes the items archive and the warehouse for writing, as the real one
// does, and the pass reads the delivery notes' set. Another station then prints and posts the same
// note at once, with station 2 not started again: its posting undoes what the dead one left and
// frees every slot and name it held, so it is never refused; where no journal was left (killed
// before its header, or after it went and before the release) the slots are freed as those of a
// run that ended.
TEST_F(ScaricoStampaTest, AStationKilledInItsPrintLeavesNoSlotHeldForTheNextStation) {
  constexpr int kArticoli = 53;
  const int magazzino = 60 + DocAttivo.AnnoLavoro % 10;
  int uccisi = 0, conGiornale = 0;
  // Every third call: each lock's hold spans many calls.
  for (int n = 1; n < 600; n += 3) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    Prepara();
    Rete.MultiUtenteOk = true;
    const std::function<bool(int)> scarico = PassiStampaDoc.RegistraMagazzino;
    PassiStampaDoc.RegistraMagazzino = [&](int tipo) {
      if (BloccaArchivio(kArticoli, false)) return false;
      if (BloccaArchivio(magazzino, false)) {
        SbloccaArchivio(kArticoli, true, false);
        return false;
      }
      const bool ok = scarico(tipo);
      SbloccaArchivio(magazzino, false, false);
      SbloccaArchivio(kArticoli, true, false);
      return ok;
    };
    const int documenti = CalcolaSlotDocumenti();
    std::fflush(nullptr);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [this] {
          Rete.NumPostazione = 2;
          return Stampa();
        },
        n);
    // A journal whose header was written: it names the locks the run held.
    bool giornale = false;
    for (const TLeftJournal& g : FindLeftJournals(CartellaRegistrazioniInCorso()))
      giornale = giornale || FileSize(g.Path) > 0;
    conGiornale += giornale;
    const int altra = qortest::EsitoInFiglio([&] {
      Rete.NumPostazione = 1;
      Stampa();
      std::string detto;
      for (const auto& r : ModalDriver::Shown()) detto += r.Text + "\n";
      qortest::WriteFileBytes(dati + "detto.txt", detto);
      if (Mostrati("occupato") > 0) return 1;
      return Giacenza() == 8 && Testata().Aggiornamenti == 1 ? 0 : 2;
    });
    EXPECT_EQ(altra, 0) << "the other station's print and posting: " << qortest::ReadFileBytes(dati + "detto.txt");
    for (const int slot : {kArticoli, magazzino, documenti})
      EXPECT_EQ(qortest::LeggiSlotInfoMu(PercorsoInfoMu(), slot), 0) << slot;
    if (!ucciso || HasFailure()) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 10);
  EXPECT_GT(conGiornale, 3) << "kills inside the posting";
  RecordProperty("uccisi", uccisi);
  RecordProperty("conGiornale", conGiornale);
}

}  // namespace
