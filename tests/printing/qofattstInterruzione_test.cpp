// A delivery note posted on print, cut by a power cut at any moment: the real stock posting (the
// items' record file and the warehouse journal) and the header's posted bit stay together or not
// at all, and a print that returned has both, and its printed bit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/TestEnv.h"

namespace {

constexpr int kAnno = 2025;

class StampaInterruzioneTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = dati;
    SetSleepHook([](int) {});
    ArchArticoli = qortest::ArchivioProva("ARTICOLI", AArticoli78,
                                          {{"Codice", 15, 1}, {"Descrizione", 40, 3}, {"U.M.", 2, 4},
                                           {"Quantità Attuale", 12, 22, true}})
                       .ElementoCampi({"A", "Bulloni", "PZ", "100"})
                       .ElementoCampi({"B", "Viti", "PZ", "40"})
                       .InMemoria();
    DocAttivo.AnnoLavoro = kAnno;
    DocAttivo.TipoDocAttivo = 2;
    ASSERT_TRUE(qortest::DocumentoProva(1)
                    .Destinatario(1, "Rossi Srl")
                    .Data(10, 3, kAnno)
                    .Riga({"A", 4, 2})
                    .Riga({"B", 3, 5})
                    .Salva());
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // The stock of an item as its record file holds it.
  static double Giacenza(const std::string& codice) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, CercaArticolo(codice, 1)->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, 22));
    return v;
  }
  // "kind code quantity" of each movement of the year's warehouse journals (a delivery note's
  // movements go to the quantities' one).
  static std::vector<std::string> Giornale() {
    std::vector<std::string> r;
    for (bool quantita : {false, true}) {
      const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, quantita));
      for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
        RecMovMag m;
        LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
        r.push_back(std::to_string(m.TipoMov) + " " + TogliSpazi(m.CodArt) + " " + FormattaNumero(14, false, m.Qta));
      }
    }
    return r;
  }
  // The items as their record file holds them: a new start reads them from there.
  static void RileggiArticoli() {
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      std::string t;
      EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
      LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
      CHIUDI_ARC_REC(ArchArticoli);
      CambiaTestoElemento(ArchArticoli, e, t);
    }
  }
  static RecTestataDoc Testata() {
    DocAttivo.TipoDocAttivo = 2;
    DocAttivo.NumDocAttivo = 1;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  }
  // The print of delivery note 1 with "Magazzino" ticked, without the printer dialog.
  static void Stampa() {
    ModalDriver::Reset();
    qortest::Rispondi(false, -1);  // already posted: do not post again
    PassiStampaDoc.StampanteDisponibile = [] { return true; };
    PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s = RecScelteStampaDoc{};
    s.Magazzino = true;
    s.Singolo = true;
    s.Numero = 1;
    DocAttivo.TipoDocAttivo = 2;
    StampaRegistraDocumenti("m.Pdp", true, false);
  }
};

TEST_F(StampaInterruzioneTest, APowerCutLeavesTheStockAndThePostedBitTogether) {
  const std::vector<std::string> intero{"3 A " + FormattaNumero(14, false, -4), "3 B " + FormattaNumero(14, false, -3)};
  // Two postings. The stock with its bit: the journal and its folder, the journal's removal; the
  // items' record file, the new quantities journal and its movements' keys, header and key of both
  // document sets; their folder. Then the printed bit: the journal, its folder, its removal; header and key of both sets.
  qortest::ProvaVecchioONuovo<std::vector<std::string>>(
      dati, "delivery note posted on print", (3 + 7 + 1) + (3 + 4), [] { Stampa(); }, [] { return Giornale(); }, {},
      intero,
      [&](bool scaricato, bool ritornata) {
        const RecTestataDoc t = Testata();
        EXPECT_EQ(t.Aggiornamenti, scaricato ? 1 : 0) << "stock and posted bit apart";
        EXPECT_DOUBLE_EQ(Giacenza("A"), scaricato ? 96 : 100) << "stock unlike the journal";
        EXPECT_DOUBLE_EQ(Giacenza("B"), scaricato ? 37 : 40);
        if (ritornata) EXPECT_EQ(t.SegniUscita, 1) << "a print that returned lost its printed bit";
        // Printed again: the note is posted once in all.
        RileggiArticoli();
        Stampa();
        EXPECT_EQ(Giornale(), intero);
        EXPECT_DOUBLE_EQ(Giacenza("A"), 96);
      });
}

}  // namespace
