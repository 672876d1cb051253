#include "archive/qoglProd.h"

#include <functional>

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/InterruzioneCorrente.h"
#include "support/DiscoPieno.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoglProd_test {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/distinta/";
constexpr int32_t N = NessunaDistinta;

class ProdTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    SetSleepHook([](int) {});
    // Items archive 0: code (15), description (60), unit (9).
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.Arita = 3;
    a.DatiCampi[1].InizioCampo = 1, a.DatiCampi[1].LunghCampo = 15;
    a.DatiCampi[2].InizioCampo = 16, a.DatiCampi[2].LunghCampo = 60;
    a.DatiCampi[3].InizioCampo = 76, a.DatiCampi[3].LunghCampo = 9;
    a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[3] = 2, a.DAT.CorrCampiDef[4] = 3;
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  ELEM* Articolo(int32_t codice, const std::string& cod) {
    std::string t = cod;
    t.resize(84, ' ');
    return AccodaElemento(ArchArticoli, nullptr, codice, codice, t);
  }
  // A fresh data folder with items C1..C6 (codes 1..6).
  void DaCapo() {
    TearDown();
    SetUp();
    for (int i = 1; i <= 6; ++i) Articolo(i, "C" + std::to_string(i));
  }
  // A save in a child whose files cannot grow past limite bytes: 0 saved, 1 not saved with the
  // file of extension est named, 2 not saved and not told.
  // A save on a full disk: 0 saved, 1 refused with the file named, 2 refused untold.
  static int EsitoSalvataggio(bool salvato, const std::string& est) {
    if (salvato) return 0;
    const auto& m = ModalDriver::Shown();
    return !m.empty() && m.back().Text ==
                             "Errore: Impossibile salvare la distinta base nel file [" + PercorsoDistinta(est) + "]"
               ? 1
               : 2;
  }
  static RecDistinta Dati(const std::string& codice, float q = 1) {
    RecDistinta d;
    d.Codice = codice;
    d.Quantita = q;
    d.Pezzi = 1;
    return d;
  }
  // The list made of these components (their items by code).
  static void Lista(std::initializer_list<const char*> codici) {
    LiberaDistinta();
    for (const char* c : codici) Distinte.ListaComponenti.Aggiungi(Dati(c), CercaArticolo(c, 1));
  }
  std::vector<RecDistinta> Dtt(const std::string& est = "DTT") {
    const std::string b = qortest::ReadFileBytes(PercorsoDistinta(est));
    std::vector<RecDistinta> r;
    for (size_t i = 0; i + DIM_DISTINTA <= b.size(); i += DIM_DISTINTA) {
      RecDistinta d;
      LeggiDistintaRecord(TRecBuf(b.substr(i, DIM_DISTINTA)), d);
      r.push_back(d);
    }
    return r;
  }
  std::vector<int32_t> Chiavi() {
    const std::string b = qortest::ReadFileBytes(PercorsoDistinta("KEY"));
    std::vector<int32_t> r;
    for (size_t i = 0; i + 4 <= b.size(); i += 4) r.push_back(TRecBuf(b.substr(i, 4)).I32(0));
    return r;
  }
  static std::vector<std::string> Codici() {
    std::vector<std::string> r;
    for (RecComponente* c = Distinte.ListaComponenti.PrimoComponente; c; c = c->Psucc) r.push_back(c->Dati.Codice);
    return r;
  }
  // Records in the free list, in order.
  std::vector<int32_t> Liberi(const std::string& est = "DTT") {
    auto d = Dtt(est);
    std::vector<int32_t> r;
    for (int32_t i = d[0].Succ; i != N && r.size() <= d.size(); i = d[static_cast<size_t>(i)].Succ) r.push_back(i);
    return r;
  }
};

TEST_F(ProdTest, StoredComponentAtEveryOffset) {
  const std::string b = qortest::ReadFileBytes(kFixture + "componente.bin");
  ASSERT_EQ(b.size(), static_cast<size_t>(DIM_DISTINTA));
  RecDistinta d;
  LeggiDistintaRecord(TRecBuf(b), d);
  EXPECT_EQ(d.Codice, "BULLONE-10");
  EXPECT_EQ(d.Quantita, 1.5f);
  EXPECT_EQ(d.Sfrido, 2.5f);
  EXPECT_EQ(d.Costo, 0.75f);
  EXPECT_EQ(d.Pezzi, 3.0f);
  EXPECT_EQ(d.UnMis, "kg");
  EXPECT_EQ(d.Descrizione, "Bullone \xE0 testa esagonale");
  EXPECT_EQ(d.RifDoc, 4);
  EXPECT_EQ(d.Succ, 17);
  EXPECT_EQ(d.CodiceArticolo, 42);
  EXPECT_EQ(d.CodiceComposto, 5);
  EXPECT_EQ(d.Stato, 'N');
  TRecBuf r;
  ScriviDistintaRecord(d, r);
  EXPECT_EQ(r.Bytes(), b);
}

TEST_F(ProdTest, SavingReusesRecordsAndKeepsTheKeyWhileTheBillExists) {
  for (int i = 1; i <= 6; ++i) Articolo(i, "C" + std::to_string(i));
  // Another item's bill of two records, then emptied: records 1 and 2 are free.
  Lista({"C1", "C2"});
  ASSERT_TRUE(SalvaDistinta(6));
  EXPECT_EQ(Chiavi()[6], 1);
  LiberaDistinta();
  ASSERT_TRUE(SalvaDistinta(6));
  EXPECT_EQ(Chiavi()[6], N);
  EXPECT_EQ(Liberi(), (std::vector<int32_t>{1, 2}));

  // Three components for item 5 without a bill: the two free records first, then one appended.
  Lista({"C1", "C2", "C3"});
  ASSERT_TRUE(SalvaDistinta(5));
  auto k = Chiavi();
  ASSERT_EQ(k.size(), 7u);
  EXPECT_EQ(k[5], 1);
  for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(k[static_cast<size_t>(i)], N) << i;
  auto d = Dtt();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_TRUE(Liberi().empty());
  EXPECT_EQ(d[1].Codice, "C1");
  EXPECT_EQ(d[1].Succ, 2);
  EXPECT_EQ(d[2].Succ, 3);
  EXPECT_EQ(d[3].Succ, N);
  EXPECT_EQ(d[3].Codice, "C3");
  EXPECT_EQ(d[3].CodiceArticolo, 3);
  EXPECT_EQ(d[3].CodiceComposto, 5);
  EXPECT_EQ(d[3].Stato, 'N');
  CaricaDistinta(5, true);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C1", "C2", "C3"}));
  EXPECT_EQ(Distinte.CodiceCompostoLetto, 5);
  EXPECT_EQ(Distinte.ListaComponenti.PrimoComponente->Articolo->CodiceInt, 1);
  EXPECT_TRUE(ControllaDistinta(5));
  EXPECT_FALSE(ControllaDistinta(4));

  // Cut to one (and a blank code dropped): the first record is rewritten, the other two go to
  // the free list, the key stays.
  Lista({"C4", "  "});
  ASSERT_TRUE(SalvaDistinta(5));
  EXPECT_EQ(Chiavi()[5], 1);
  d = Dtt();
  EXPECT_EQ(d[1].Codice, "C4");
  EXPECT_EQ(d[1].Succ, N);
  EXPECT_EQ(Liberi(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(d[2].Stato, 'V');
  EXPECT_EQ(d[2].Codice, "");
  EXPECT_EQ(d[2].CodiceArticolo, N);
  EXPECT_EQ(d[2].CodiceComposto, N);

  // Grown again to three: its own record, then the free ones; nothing appended.
  Lista({"C4", "C5", "C6"});
  ASSERT_TRUE(SalvaDistinta(5));
  CaricaDistinta(5, false);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C4", "C5", "C6"}));
  EXPECT_EQ(Dtt().size(), 4u);

  // Emptied: the whole chain is freed and the key is 99999999.
  LiberaDistinta();
  ASSERT_TRUE(SalvaDistinta(5));
  EXPECT_EQ(Chiavi()[5], N);
  EXPECT_EQ(Liberi().size(), 3u);
  CaricaDistinta(5, false);
  EXPECT_TRUE(Distinte.ListaComponenti.Vuota());
}

// The saves a power cut is tried on: a bill that grows, shrinks, is the owner's first, is emptied.
// Owners 3 and 6 hold other bills.
const qortest::CasoRighe kCasiSalvataggio[] = {
    {"grows", 5, {"C1", "C2"}, {"C3", "C4", "C5", "C6"}},
    {"shrinks", 5, {"C1", "C2", "C3"}, {"C4"}},
    {"first", 4, {}, {"C1", "C2", "C3"}},
    {"emptied", 5, {"C1", "C2"}, {}},
};

// A power cut at any moment of a bill's save (records reused in place, freed, taken from the free
// list, and the key): the item's bill reads whole old or whole new, another item's bill never
// changes, a save that returned is there, and the next save works.
TEST_F(ProdTest, APowerCutLeavesTheBillWholeOldOrNew) {
  using Codes = std::vector<std::string>;
  for (const qortest::CasoRighe& c : kCasiSalvataggio) {
    SCOPED_TRACE(c.nome);
    DaCapo();
    const auto Salva = [](int32_t articolo, const Codes& codici) {
      LiberaDistinta();
      for (const std::string& k : codici) Distinte.ListaComponenti.Aggiungi(Dati(k), CercaArticolo(k, 1));
      return SalvaDistinta(articolo);
    };
    ASSERT_TRUE(Salva(6, {"C5", "C6"}));
    ASSERT_TRUE(Salva(3, {"C1"}));
    ASSERT_TRUE(Salva(3, {}));  // a free record
    if (!c.prima.empty()) ASSERT_TRUE(Salva(c.codice, c.prima));
    const auto Letta = [](int32_t articolo) {
      CaricaDistinta(articolo, false);
      return Codici();
    };
    // The journal and its folder, the journal's removal; the lines and the key, changed in place.
    qortest::ProvaVecchioONuovo<Codes>(
        dati, std::string("bill of materials save, ") + c.nome, 3 + 2, [&] { ASSERT_TRUE(Salva(c.codice, c.dopo)); },
        [&] { return Letta(c.codice); }, c.prima, c.dopo,
        [&](bool, bool) {
          EXPECT_EQ(Letta(6), (Codes{"C5", "C6"}));
          // No record is in two chains, or in a chain and the free list.
          std::vector<int> uso(Dtt().size(), 0);
          const auto k = Chiavi();
          for (int32_t a : {4, 5, 6})
            for (int32_t r = static_cast<size_t>(a) < k.size() ? k[static_cast<size_t>(a)] : N, passi = 0;
                 r != N && r > 0 && static_cast<size_t>(r) < uso.size() && passi < 20;
                 r = Dtt()[static_cast<size_t>(r)].Succ, ++passi)
              ++uso[static_cast<size_t>(r)];
          for (int32_t r : Liberi()) ++uso[static_cast<size_t>(r)];
          for (size_t r = 1; r < uso.size(); ++r) EXPECT_LE(uso[r], 1) << "record " << r;
          // The next save makes the new bill.
          EXPECT_TRUE(Salva(c.codice, c.dopo));
          EXPECT_EQ(Letta(c.codice), c.dopo);
        });
  }
}

// A full disk at each size in turn: the bill is saved, or left whole as it was with the file named.
TEST_F(ProdTest, AFullDiskLeavesTheOldBillAndNamesTheFile) {
  for (int i = 1; i <= 6; ++i) Articolo(i, "C" + std::to_string(i));
  Lista({"C1", "C2"});
  ASSERT_TRUE(SalvaDistinta(5));
  const int rifiutati = qortest::PerOgniDiscoPieno(
      0, 4096, 256,
      [] {
        Lista({"C3", "C4", "C5", "C6", "C1"});
        return EsitoSalvataggio(SalvaDistinta(5), "DTT");
      },
      [&](bool salvato) {
        CaricaDistinta(5, false);
        EXPECT_EQ(Codici(), salvato ? (std::vector<std::string>{"C3", "C4", "C5", "C6", "C1"})
                                    : (std::vector<std::string>{"C1", "C2"}));
        if (salvato) {
          Lista({"C1", "C2"});
          ASSERT_TRUE(SalvaDistinta(5));
        }
      });
  EXPECT_GT(rifiutati, 2);
}

// A document line's own bill, read from ".dbd" alone (the line's number is not saved when the
// save is cut short): the owner's records in use, from the one no other in-use record of the owner
// points to. Records reached twice, or in a chain and in the free list, fail here.
class DbdTest : public ProdTest {
 protected:
  int32_t Testa(int32_t proprietario) {
    const auto d = Dtt("dbd");
    std::vector<bool> libero(d.size(), false), puntato(d.size(), false);
    for (int32_t r : Liberi("dbd")) libero[static_cast<size_t>(r)] = true;
    const auto mio = [&](int32_t r) {
      return r > 0 && static_cast<size_t>(r) < d.size() && !libero[static_cast<size_t>(r)] &&
             d[static_cast<size_t>(r)].CodiceComposto == proprietario;
    };
    for (int32_t r = 1; static_cast<size_t>(r) < d.size(); ++r)
      if (mio(r) && mio(d[static_cast<size_t>(r)].Succ)) puntato[static_cast<size_t>(d[static_cast<size_t>(r)].Succ)] = true;
    int32_t testa = N;
    for (int32_t r = 1; static_cast<size_t>(r) < d.size(); ++r)
      if (mio(r) && !puntato[static_cast<size_t>(r)]) {
        EXPECT_EQ(testa, N) << "two chains of owner " << proprietario;
        testa = r;
      }
    return testa;
  }
  std::vector<std::string> Letta(int32_t proprietario) {
    const auto d = Dtt("dbd");
    std::vector<std::string> r;
    for (int32_t i = Testa(proprietario); i != N && i > 0 && static_cast<size_t>(i) < d.size() && r.size() <= d.size();
         i = d[static_cast<size_t>(i)].Succ)
      r.push_back(d[static_cast<size_t>(i)].Codice);
    return r;
  }
  // The line's chain from the list of these codes.
  static bool Salva(int32_t& primo, int32_t proprietario, const std::vector<std::string>& codici) {
    LiberaDistinta();
    for (const std::string& k : codici) Distinte.ListaComponenti.Aggiungi(Dati(k), CercaArticolo(k, 1));
    return SalvaDistintaDbd(primo, proprietario);
  }
};

// A power cut at any moment of a line's bill save (records reused in place, freed, taken from the
// free list): the line's chain reads whole old or whole new, another line's chain never changes,
// and the next save from the chain's first record makes the new bill.
TEST_F(DbdTest, APowerCutLeavesTheLinesBillWholeOldOrNew) {
  using Codes = std::vector<std::string>;
  for (const qortest::CasoRighe& c : kCasiSalvataggio) {
    SCOPED_TRACE(c.nome);
    DaCapo();
    int32_t altra = N, liberata = N, testa = N;
    ASSERT_TRUE(Salva(altra, 6, {"C5", "C6"}));
    ASSERT_TRUE(Salva(liberata, 3, {"C1"}));
    ASSERT_TRUE(Salva(liberata, 3, {}));  // a free record
    if (!c.prima.empty()) ASSERT_TRUE(Salva(testa, c.codice, c.prima));
    // The journal and its folder, the journal's removal; the chain, changed in place.
    qortest::ProvaVecchioONuovo<Codes>(
        dati, std::string("document line's bill save, ") + c.nome, 3 + 1,
        [&] {
          int32_t primo = testa;
          Salva(primo, c.codice, c.dopo);
          EXPECT_EQ(primo, Testa(c.codice)) << "the line's number and its chain apart";
        },
        [&] { return Letta(c.codice); }, c.prima, c.dopo,
        [&](bool nuovo, bool) {
          EXPECT_EQ(Letta(6), (Codes{"C5", "C6"}));
          // Only the first and the emptied bill move the line's first record.
          int32_t primo = nuovo ? Testa(c.codice) : testa;
          Salva(primo, c.codice, c.dopo);
          EXPECT_EQ(Letta(c.codice), c.dopo);
          EXPECT_EQ(primo, Testa(c.codice));
        });
  }
}

// Inside the caller's posting the save is part of it: undone with it, kept with it.
TEST_F(DbdTest, InsideAPostingTheLinesBillGoesWithIt) {
  for (int i = 1; i <= 6; ++i) Articolo(i, "C" + std::to_string(i));
  int32_t primo = N;
  ASSERT_TRUE(Salva(primo, 5, {"C1", "C2"}));
  {
    TRegistrazione reg("Documento");
    ASSERT_TRUE(reg.Attiva());
    int32_t p = primo;
    Salva(p, 5, {"C3", "C4", "C5"});
    reg.Annulla();
  }
  EXPECT_EQ(Letta(5), (std::vector<std::string>{"C1", "C2"}));
  {
    TRegistrazione reg("Documento");
    ASSERT_TRUE(reg.Attiva());
    int32_t p = primo;
    Salva(p, 5, {"C6"});
    ASSERT_TRUE(reg.Conferma());
  }
  EXPECT_EQ(Letta(5), (std::vector<std::string>{"C6"}));
}

// A full disk at each size in turn: the line's bill is saved, or left whole as it was with its
// number unchanged and the file named.
TEST_F(DbdTest, AFullDiskLeavesTheLinesOldBillAndNamesTheFile) {
  using Codes = std::vector<std::string>;
  DaCapo();
  int32_t primo = N;
  ASSERT_TRUE(Salva(primo, 5, {"C1", "C2"}));
  const Codes vecchia{"C1", "C2"}, nuova{"C3", "C4", "C5", "C6", "C1"};
  const int rifiutati = qortest::PerOgniDiscoPieno(
      0, 4096, 256,
      [&] {
        // The first record stays: a save is told apart by no message.
        int32_t p = primo;
        Salva(p, 5, nuova);
        return EsitoSalvataggio(ModalDriver::Shown().empty(), "dbd");
      },
      [&](bool salvato) {
        EXPECT_EQ(Letta(5), salvato ? nuova : vecchia);
        EXPECT_EQ(Testa(5), primo);
        if (salvato) {
          int32_t p = primo;
          Salva(p, 5, vecchia);
        }
      });
  EXPECT_GT(rifiutati, 2);
}

// The key is checked before the chain is written: nothing is written for a code the key file
// cannot take, so no chain is left that no key reaches.
TEST_F(ProdTest, AKeyOutOfRangeWritesNothing) {
  Articolo(1, "C1");
  Lista({"C1"});
  ASSERT_TRUE(SalvaDistinta(3));
  const std::string dtt = qortest::ReadFileBytes(PercorsoDistinta("DTT"));
  const std::string key = qortest::ReadFileBytes(PercorsoDistinta("KEY"));
  for (int32_t codice : {200004, 120004}) {  // 200,000 and exactly 120,000 past the end (4 keys)
    Lista({"C1"});
    EXPECT_FALSE(SalvaDistinta(codice)) << codice;
    EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Codice interno fuori intervallo");
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoDistinta("DTT")), dtt);
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoDistinta("KEY")), key);
  }
  const size_t mostrati = ModalDriver::Shown().size();
  EXPECT_FALSE(ScriviChiaveDistinta(PercorsoDistinta("KEY"), 200004, 1));
  EXPECT_EQ(ModalDriver::Shown().size(), mostrati + 1);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoDistinta("KEY")), key);
  // Just inside the range the gap is filled with 99999999.
  EXPECT_TRUE(ControllaChiaveDistinta(PercorsoDistinta("KEY"), 120003));
  EXPECT_TRUE(ScriviChiaveDistinta(PercorsoDistinta("KEY"), 120003, 1));
  auto k = Chiavi();
  ASSERT_EQ(k.size(), 120004u);
  EXPECT_EQ(k[3], 1);
  EXPECT_EQ(k[4], N);
  EXPECT_EQ(k[120002], N);
  EXPECT_EQ(k[120003], 1);
  // Reading past the end gives none; far past it, with the warning.
  EXPECT_EQ(LeggiChiaveDistinta(PercorsoDistinta("KEY"), 200000, false), N);
  EXPECT_EQ(LeggiChiaveDistinta(PercorsoDistinta("KEY"), 300000, true), N);
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Codice interno fuori intervallo");
  EXPECT_EQ(LeggiChiaveDistinta(PercorsoDistinta("KEY"), 0, false), N) << "code 0 reads record 1";
}

TEST_F(ProdTest, ABusySlotWritesNothing) {
  Articolo(1, "C1");
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = 3;
  ::Rete.NumPostazione = 2;
  ::Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotDistinta, 10000);
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); }, 2);
  Lista({"C1"});
  int32_t primo = N;
  EXPECT_FALSE(ScriviComponenti(primo, PercorsoDistinta("dbd"), 1));
  EXPECT_EQ(primo, N);
  EXPECT_FALSE(SalvaDistinta(1));
  EXPECT_FALSE(FileExists(PercorsoDistinta("dbd")));
  EXPECT_FALSE(FileExists(PercorsoDistinta("DTT")));
  EXPECT_FALSE(FileExists(PercorsoDistinta("KEY")));
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", SlotDistinta), 10000);
  // Once free, the save holds the slot and gives it back.
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", SlotDistinta, 0);
  EXPECT_TRUE(SalvaDistinta(1));
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", SlotDistinta), 0);
  EXPECT_EQ(Chiavi()[1], 1);
}

TEST_F(ProdTest, ComponentItemsByInternalCodeOrByCode) {
  Articolo(1, "VITE");
  Articolo(2, "DADO");
  // A component stored with the internal code of DADO but the code VITE.
  RecDistinta d = Dati("VITE");
  d.CodiceArticolo = 2;
  EXPECT_EQ(TrovaArticoloComponente(d)->CodiceInt, 2);
  ParametriSys.PrioritaCodArticoloOk = true;
  EXPECT_EQ(TrovaArticoloComponente(d)->CodiceInt, 1);
  ParametriSys.PrioritaCodArticoloOk = false;
  d.CodiceArticolo = 77;  // no such item: by code
  EXPECT_EQ(TrovaArticoloComponente(d)->CodiceInt, 1);
  d.CodiceArticolo = -1;  // below 0: no item
  EXPECT_EQ(TrovaArticoloComponente(d), nullptr);
  // By code: case ignored, blanks around the text ignored, the whole field compared.
  EXPECT_EQ(CercaArticolo(" vite ", 1)->CodiceInt, 1);
  EXPECT_EQ(CercaArticolo("VIT", 1), nullptr);
  EXPECT_EQ(CercaArticolo("", 1), nullptr);
  EXPECT_EQ(CercaArticolo(std::string(16, 'V'), 1), nullptr);
}

TEST_F(ProdTest, OldFilesConvertWithRecordNumbersUnchanged) {
  ASSERT_TRUE(CopyFile(kFixture + "Dbase0.DTT", dati + "Dbase0.DTT"));
  ASSERT_TRUE(CopyFile(kFixture + "Dbase0.KEY", dati + "Dbase0.KEY"));
  ASSERT_TRUE(ConvertiDistintaBase());
  EXPECT_EQ(qortest::ReadFileBytes(dati + "DbaseN0.DTT"), qortest::ReadFileBytes(kFixture + "DbaseN0.DTT.atteso"));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "DbaseN0.KEY"), qortest::ReadFileBytes(kFixture + "Dbase0.KEY"));
  EXPECT_TRUE(FileExists(dati + "Dbase0.DTT"));
  EXPECT_TRUE(FileExists(dati + "Dbase0.KEY"));
  // The chain of item 5 reads as before; its free record is reused by the next save.
  Articolo(7, "VITE");
  CaricaDistinta(5, false);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"VITE", "DADO"}));
  EXPECT_EQ(Distinte.ListaComponenti.PrimoComponente->Articolo->CodiceInt, 7);
  EXPECT_EQ(Distinte.ListaComponenti.UltimoComponente->Dati.Descrizione, "Dado zincato con rondella");
  // Once converted, never again.
  const std::string dtt = qortest::ReadFileBytes(dati + "DbaseN0.DTT");
  Lista({"VITE"});
  ASSERT_TRUE(SalvaDistinta(1));
  EXPECT_EQ(Chiavi()[1], 3);
  EXPECT_FALSE(ConvertiDistintaBase());
  EXPECT_NE(qortest::ReadFileBytes(dati + "DbaseN0.DTT"), dtt);
  EXPECT_EQ(Chiavi()[1], 3);
  // Without both old files nothing happens.
  DeleteFile(dati + "DbaseN0.DTT");
  DeleteFile(dati + "Dbase0.KEY");
  EXPECT_FALSE(ConvertiDistintaBase());
  EXPECT_FALSE(FileExists(dati + "DbaseN0.DTT"));
}

TEST_F(ProdTest, ACopiedLineGetsItsOwnChain) {
  Articolo(1, "A");
  Articolo(2, "B");
  Lista({"A", "B"});
  int32_t originale = N;
  ASSERT_TRUE(SalvaDistintaDbd(originale, 9));
  EXPECT_EQ(originale, 1);
  // A line taken over from another document carries the chain's number made negative.
  int32_t riga = -originale;
  DuplicaDistintaRiga(riga);
  EXPECT_EQ(riga, 3);
  CaricaDistintaDbd(riga);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Distinte.CodiceCompostoLetto, 9) << "the copy keeps the owner";
  // Changing the copy leaves the source alone.
  Lista({"B"});
  ASSERT_FALSE(SalvaDistintaDbd(riga, 9));
  CaricaDistintaDbd(originale);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A", "B"}));
  // Positive numbers are the line's own already; an empty chain leaves none.
  int32_t propria = riga;
  DuplicaDistintaRiga(propria);
  EXPECT_EQ(propria, riga);
  LiberaDistinta();
  int32_t vuota = N;
  int32_t primo = 1;
  ASSERT_TRUE(SalvaDistintaDbd(primo, 9));  // the source emptied
  vuota = -originale;
  DuplicaDistintaRiga(vuota);
  EXPECT_EQ(vuota, N);

  // A line's bill: its own chain when valid, else its item's, else nothing.
  Lista({"A"});
  ASSERT_TRUE(SalvaDistinta(2));
  CaricaDistintaRiga(riga, CercaArticolo("B", 1));
  EXPECT_EQ(Codici(), (std::vector<std::string>{"B"}));
  CaricaDistintaRiga(0, CercaArticolo("B", 1));
  EXPECT_EQ(Codici(), (std::vector<std::string>{"A"}));
  CaricaDistintaRiga(0, nullptr);
  EXPECT_TRUE(Distinte.ListaComponenti.Vuota());
}

TEST_F(ProdTest, ListTakenOverAndValidCodes) {
  Lista({"X", "Y"});
  TListaComponenti presa = PrendiListaComponenti();
  EXPECT_TRUE(Distinte.ListaComponenti.Vuota());
  EXPECT_EQ(presa.Conta(), 2);
  presa.Rimuovi(presa.PrimoComponente);
  EXPECT_EQ(presa.PrimoComponente, presa.UltimoComponente);
  EXPECT_EQ(presa.PrimoComponente->Pprec, nullptr);
  RecComponente& c = *presa.PrimoComponente;
  c.Dati.Pezzi = 4;
  c.Dati.Quantita = 2;
  AzzeraComponente(c);
  EXPECT_EQ(c.Dati.Codice, "");
  EXPECT_EQ(c.Dati.Quantita, 0);
  EXPECT_EQ(c.Dati.Pezzi, 4);
  for (auto [codice, valido] : {std::pair{-5, true}, {1, true}, {0, false}, {N, false}, {N - 1, true}})
    EXPECT_EQ(CodiceValido(codice), valido) << codice;
  EXPECT_FALSE(ControllaFormulaMisure("x"));
  EXPECT_EQ(CalcolaQtaMisure(2.5, "1x2"), 2.5);
}

// A chain that loops on itself in a damaged file ends.
TEST_F(ProdTest, ALoopingChainEnds) {
  Articolo(1, "A");
  Lista({"A", "A"});
  ASSERT_TRUE(SalvaDistinta(1));
  std::string b = qortest::ReadFileBytes(PercorsoDistinta("DTT"));
  TRecBuf r(b.substr(2 * DIM_DISTINTA, DIM_DISTINTA));
  r.SetI32(112, 1);  // record 2 points back to record 1
  b.replace(2 * DIM_DISTINTA, DIM_DISTINTA, r.Bytes());
  qortest::WriteFileBytes(PercorsoDistinta("DTT"), b);
  CaricaDistinta(1, false);
  EXPECT_EQ(Distinte.ListaComponenti.Conta(), 3) << "no more records than the file holds";
  LiberaDistinta();
  ASSERT_TRUE(SalvaDistinta(1));  // freeing the looping chain ends too
  EXPECT_EQ(Chiavi()[1], N);
}

// A key that points into another item's chain (a damaged key file) used to show that item's bill
// as this one's, silently, and a save rewrote it. Now the bill is not shown, the user is told, and
// the save gives the item a chain of its own, leaving the other item's bill whole.
TEST_F(ProdTest, AKeyPointingAtAnotherItemsBillIsNeitherShownNorFollowed) {
  for (int i = 1; i <= 4; ++i) Articolo(i, "C" + std::to_string(i));
  Lista({"C3", "C4"});
  ASSERT_TRUE(SalvaDistinta(1));  // records 1 and 2
  Lista({"C3"});
  ASSERT_TRUE(SalvaDistinta(2));  // record 3
  ASSERT_EQ(Chiavi()[2], 3);
  std::string k = qortest::ReadFileBytes(PercorsoDistinta("KEY"));
  TRecBuf chiave(4);
  chiave.SetI32(0, 1);  // item 2's key now leads into item 1's chain
  k.replace(2 * 4, 4, chiave.Bytes());
  qortest::WriteFileBytes(PercorsoDistinta("KEY"), k);
  const std::string primaDtt = qortest::ReadFileBytes(PercorsoDistinta("DTT")).substr(DIM_DISTINTA, 2 * DIM_DISTINTA);

  ModalDriver::Reset();
  CaricaDistinta(2, true);
  EXPECT_TRUE(Distinte.ListaComponenti.Vuota());
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Distinta base danneggiata: la chiave dell'articolo (codice interno 2) porta "
                                       "alla distinta di un altro articolo (codice interno 1)"),
            std::string::npos)
      << qortest::Domande()[0];
  // Loaded without warning (a posting's explosion): not followed either.
  ModalDriver::Reset();
  CaricaDistinta(2, false);
  EXPECT_TRUE(Distinte.ListaComponenti.Vuota());
  EXPECT_TRUE(qortest::Domande().empty());

  // Saved: a chain of its own, and item 1's records as they were.
  Lista({"C4"});
  ModalDriver::Reset();
  ASSERT_TRUE(SalvaDistinta(2));
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("danneggiato"), std::string::npos);
  EXPECT_NE(qortest::Domande()[0].find("che non è suo"), std::string::npos);
  const int32_t nuova = Chiavi()[2];
  EXPECT_NE(nuova, 1);
  EXPECT_NE(nuova, 2);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoDistinta("DTT")).substr(DIM_DISTINTA, 2 * DIM_DISTINTA), primaDtt);
  CaricaDistinta(1, true);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C3", "C4"}));
  CaricaDistinta(2, true);
  EXPECT_EQ(Codici(), (std::vector<std::string>{"C4"}));
  EXPECT_EQ(Chiavi()[1], 1);
}

// A bill that leads back to an item on its own path, at any depth, is found before anything is
// posted; the loaded list is not touched.
TEST_F(ProdTest, ABillContainingItsOwnCompositeIsFound) {
  ELEM* a = Articolo(1, "A");
  ELEM* b = Articolo(2, "B");
  Articolo(3, "C");
  ELEM* d = Articolo(4, "D");
  Lista({"B", "D"});
  ASSERT_TRUE(SalvaDistinta(1));  // A: B, D
  Lista({"C"});
  ASSERT_TRUE(SalvaDistinta(2));  // B: C
  Lista({"D"});
  ASSERT_TRUE(SalvaDistinta(3));  // C: D (D reached twice, no loop)
  Lista({"X"});
  std::string codice = "x";
  EXPECT_FALSE(CercaDistintaCircolare(a, 0, codice));
  EXPECT_EQ(codice, "");
  EXPECT_EQ(Codici(), (std::vector<std::string>{"X"})) << "the loaded list stays";
  EXPECT_FALSE(CercaDistintaCircolare(d, 0, codice)) << "no bill";
  EXPECT_FALSE(CercaDistintaCircolare(nullptr, 0, codice));

  // C: D, A closes A -> B -> C -> A.
  Lista({"D", "A"});
  ASSERT_TRUE(SalvaDistinta(3));
  EXPECT_TRUE(CercaDistintaCircolare(a, 0, codice));
  EXPECT_EQ(codice, "A");
  // From B the loop closes at B.
  EXPECT_TRUE(CercaDistintaCircolare(b, 0, codice));
  EXPECT_EQ(codice, "B");
  // C: B: a loop below D's sibling, not through the top item.
  Lista({"B"});
  ASSERT_TRUE(SalvaDistinta(3));
  EXPECT_TRUE(CercaDistintaCircolare(a, 0, codice));
  EXPECT_EQ(codice, "B");
  // A bill naming its own composite directly.
  Lista({"D"});
  ASSERT_TRUE(SalvaDistinta(3));
  Lista({"D", "D"});
  ASSERT_TRUE(SalvaDistinta(4));
  EXPECT_TRUE(CercaDistintaCircolare(d, 0, codice));
  EXPECT_EQ(codice, "D");
  // A line's own chain is walked instead of the item's: with D's bill emptied, a line of A
  // whose own bill is C goes A -> C -> D and ends; a line of C whose own bill is B comes back to C.
  LiberaDistinta();
  ASSERT_TRUE(SalvaDistinta(4));
  Lista({"C"});
  int32_t riga = N;
  ASSERT_TRUE(SalvaDistintaDbd(riga, 1));
  EXPECT_FALSE(CercaDistintaCircolare(a, riga, codice));
  Lista({"B"});
  ASSERT_FALSE(SalvaDistintaDbd(riga, 1));
  EXPECT_TRUE(CercaDistintaCircolare(CercaArticolo("C", 1), riga, codice));
  EXPECT_EQ(codice, "C");
}

}  // namespace qoglProd_test
