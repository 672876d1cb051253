#include "archive/qoglPnoM.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoglPnoM_test {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/pnotamag/";

class PnoMTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    SetSleepHook([](int) {});
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }
  // Network use on station 2 of 3, with a fresh lock file.
  void Rete() {
    ::Rete.MultiUtenteOk = true;
    ::Rete.NumeroPostazioni = 3;
    ::Rete.NumPostazione = 2;
    ::Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
  }
  int32_t Slot(int n) { return qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", n); }
  void ImpostaSlot(int n, int32_t v) { qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", n, v); }
  static RecMovMag Movimento(int anno, int tipo, const std::string& codice, double qta) {
    RecMovMag m;
    m.TipoMov = static_cast<uint16_t>(tipo);
    m.Giorno = 1, m.Mese = 2, m.Anno = static_cast<uint16_t>(anno);
    m.Qta = qta;
    m.CodArt = codice;
    return m;
  }
  std::vector<RecMovMag> Leggi(int anno, bool quantita) {
    std::vector<RecMovMag> r;
    if (!ApriPnotaMag(anno, true, quantita)) return r;
    RecMovMag m;
    for (int32_t i = 1; LeggiMovimentoMag(i, m); ++i) r.push_back(m);
    ChiudiPnot(anno);
    return r;
  }
};

// The stored movement at every offset, against a file made from the layout byte by byte.
TEST_F(PnoMTest, StoredMovementAtEveryOffset) {
  const std::string file = qortest::ReadFileBytes(kFixture + "PnotaMag.a25");
  ASSERT_EQ(file.size(), 2u * DIM_MOV_MAG);
  RecMovMag m;
  LeggiMovimentoRecord(TRecBuf(file.substr(DIM_MOV_MAG)), m);
  EXPECT_EQ(m.NumRec, 1);
  EXPECT_EQ(m.TipoMov, 4);
  EXPECT_EQ(m.Giorno, 17);
  EXPECT_EQ(m.Mese, 3);
  EXPECT_EQ(m.Anno, 2025);
  EXPECT_EQ(m.Qta, 2.5);
  EXPECT_EQ(m.Importo, 12.75);
  EXPECT_EQ(m.Costo, 8.125);
  EXPECT_EQ(m.Sconto, 10.0);
  EXPECT_EQ(m.CodProd1, 11);
  EXPECT_EQ(m.CodProd2, 12);
  EXPECT_EQ(m.CodProd3, 13);
  EXPECT_EQ(m.CodProd0, 10);
  EXPECT_EQ(m.CodCli1, 21);
  EXPECT_EQ(m.CodCli2, 22);
  EXPECT_EQ(m.CodCli3, 23);
  EXPECT_EQ(m.UnMis, "pz");
  EXPECT_EQ(m.Prov, "MI");
  EXPECT_EQ(m.Cap, "20121");
  EXPECT_EQ(m.Zona, "Z1");
  EXPECT_EQ(m.NuovoCli, 1);
  EXPECT_EQ(m.CodArt, "ART-001");
  EXPECT_EQ(m.NumDoc, "F12/A");
  EXPECT_EQ(m.Nominativo, "Rossi Mario S.r.l.");
  EXPECT_EQ(m.Citta, "Milano");
  EXPECT_EQ(m.DescrArt, "Vite M6 \xE0 testa");
  EXPECT_EQ(m.Stato, 'N');
  // Written back: the same bytes, reserved bytes and the bytes past each text's length as zeros.
  TRecBuf r;
  ScriviMovimentoRecord(m, r);
  EXPECT_EQ(r.Bytes(), file.substr(DIM_MOV_MAG));
  // The initial record: everything cleared, status 'N'.
  RecMovMag iniziale;
  ScriviMovimentoRecord(iniziale, r);
  EXPECT_EQ(r.Bytes(), file.substr(0, DIM_MOV_MAG));

  // The view in place reads the same fields from the same bytes.
  TVistaMovMag v(file.data() + DIM_MOV_MAG);
  EXPECT_EQ(v.NumRec(), 1);
  EXPECT_EQ(v.TipoMov(), 4);
  EXPECT_EQ(v.Qta(), 2.5);
  EXPECT_EQ(v.Importo(), 12.75);
  EXPECT_EQ(v.Costo(), 8.125);
  EXPECT_EQ(v.CodArt(), "ART-001");
  EXPECT_EQ(v.Stato(), 'N');
  // Texts too long for their field are cut when stored; a damaged length byte is cut on reading.
  m.CodArt = std::string(20, 'X');
  ScriviMovimentoRecord(m, r);
  EXPECT_EQ(r.U8(91), 15);
  r.SetU8(91, 200);
  EXPECT_EQ(TVistaMovMag(r.Data()).CodArt(), std::string(15, 'X'));
}

TEST_F(PnoMTest, AppendingToANewYearCreatesTheFileWithItsInitialRecord) {
  EXPECT_EQ(PercorsoPnotaMag(2025, false), dati + "PnotaMag.a25");
  EXPECT_EQ(PercorsoPnotaMag(2003, true), dati + "PnotaMag.q03");
  RecMovMag m = Movimento(2025, 4, "ART-001", 2.5);
  m.NumRec = 77;
  m.Stato = 'A';
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  EXPECT_EQ(m.NumRec, 1) << "the caller's record gets its number";
  EXPECT_EQ(m.Stato, 'N');
  const std::string file = qortest::ReadFileBytes(dati + "PnotaMag.a25");
  ASSERT_EQ(file.size(), 2u * DIM_MOV_MAG);
  std::string iniziale(DIM_MOV_MAG, '\0');
  iniziale[294] = 'N';
  EXPECT_EQ(file.substr(0, DIM_MOV_MAG), iniziale);
  EXPECT_EQ(ContaMovimentiMag(2025, false), 1);
  EXPECT_EQ(ContaMovimentiMag(2025, true), 0) << "the other log is another file";
  EXPECT_FALSE(FileExists(dati + "PnotaMag.q25"));

  // Appends keep numbers dense; a rewrite in place keeps the number.
  RecMovMag m2 = Movimento(2025, 0, "B", 1);
  ASSERT_TRUE(ScriviMovimentoMag(m2, false));
  EXPECT_EQ(m2.NumRec, 2);
  m2.Qta = 9;
  ASSERT_TRUE(RiscriviMovimentoMag(m2, false));
  auto tutti = Leggi(2025, false);
  ASSERT_EQ(tutti.size(), 2u);
  EXPECT_EQ(tutti[0].CodArt, "ART-001");
  EXPECT_EQ(tutti[1].Qta, 9);
  EXPECT_EQ(tutti[1].NumRec, 2);

  // A rewrite at the record count appends; at 0 or beyond it writes nothing.
  RecMovMag m3 = Movimento(2025, 2, "C", 3);
  m3.NumRec = 3;
  EXPECT_TRUE(RiscriviMovimentoMag(m3, false));
  EXPECT_EQ(ContaMovimentiMag(2025, false), 3);
  for (int32_t n : {0, -1, 5}) {
    m3.NumRec = n;
    EXPECT_FALSE(RiscriviMovimentoMag(m3, false)) << n;
  }
  EXPECT_EQ(ContaMovimentiMag(2025, false), 3);
  EXPECT_FALSE(StatoPnotaMag.File.IsOpen());

  CancellaPnotaMag(2025, false);
  EXPECT_FALSE(FileExists(dati + "PnotaMag.a25"));
}

// A journal cut short (while its initial record was written, or while a movement was appended)
// is reported with its name and path, and the next movement is not lost: it goes to record 1 or
// over the cut tail, where the readers and counts find it.
TEST_F(PnoMTest, ADamagedJournalIsReportedAndTheNextMovementIsKept) {
  std::string iniziale(DIM_MOV_MAG, '\0');
  iniziale[294] = 'N';
  std::string vecchio;
  {
    RecMovMag m = Movimento(2025, 0, "VECCHIO", 4);
    m.NumRec = 1;
    TRecBuf b(DIM_MOV_MAG);
    ScriviMovimentoRecord(m, b);
    vecchio = std::string(b.Data(), DIM_MOV_MAG);
  }
  const struct Caso {
    const char* nome;
    std::string contenuto;
    int32_t numero;  // of the new movement
    const char* messaggio;
  } casi[] = {
      {"vuoto", "", 1, "è più corto di un record (0 byte)"},
      {"iniziale tagliato", iniziale.substr(0, 118), 1, "è più corto di un record (118 byte)"},
      {"un byte in meno", iniziale.substr(0, DIM_MOV_MAG - 1), 1, "è più corto di un record (294 byte)"},
      {"movimento tagliato", iniziale + vecchio.substr(0, 100), 1, "l'ultimo movimento è incompleto (100 byte)"},
      {"secondo movimento tagliato", iniziale + vecchio + vecchio.substr(0, 7), 2,
       "l'ultimo movimento è incompleto (7 byte)"},
  };
  for (bool quantita : {false, true}) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.nome) + (quantita ? " .q" : " .a"));
      const std::string percorso = PercorsoPnotaMag(2025, quantita);
      qortest::WriteFileBytes(percorso, c.contenuto);
      ModalDriver::Reset();
      RecMovMag m = Movimento(2025, 4, "NUOVO", 2.5);
      ASSERT_TRUE(ScriviMovimentoMag(m, quantita));
      EXPECT_EQ(m.NumRec, c.numero);
      ASSERT_EQ(ModalDriver::Shown().size(), 1u);
      const std::string& testo = ModalDriver::Shown().back().Text;
      EXPECT_NE(testo.find(std::string("PnotaMag.") + (quantita ? "q" : "a") + "25 [" + percorso + "]"),
                std::string::npos)
          << testo;
      EXPECT_NE(testo.find(c.messaggio), std::string::npos) << testo;

      const std::string file = qortest::ReadFileBytes(percorso);
      ASSERT_EQ(file.size(), (c.numero + 1u) * DIM_MOV_MAG);
      EXPECT_EQ(file.substr(0, DIM_MOV_MAG), iniziale);
      EXPECT_EQ(ContaMovimentiMag(2025, quantita), c.numero);
      auto tutti = Leggi(2025, quantita);
      ASSERT_EQ(tutti.size(), static_cast<size_t>(c.numero));
      EXPECT_EQ(tutti.back().CodArt, "NUOVO");
      EXPECT_EQ(tutti.back().Qta, 2.5);

      // Whole again: the next movement follows without a word.
      ModalDriver::Reset();
      RecMovMag m2 = Movimento(2025, 4, "DOPO", 1);
      ASSERT_TRUE(ScriviMovimentoMag(m2, quantita));
      EXPECT_EQ(m2.NumRec, c.numero + 1);
      EXPECT_TRUE(ModalDriver::Shown().empty());
      CancellaPnotaMag(2025, quantita);
    }
  }

  // In network use the message comes once the year's slot is free: no station waits on it.
  Rete();
  qortest::WriteFileBytes(PercorsoPnotaMag(2025, false), "");
  int32_t slotAlMessaggio = -1;
  ModalDriver::Script("TFormDomand", [&](TForm&) { slotAlMessaggio = Slot(65); });
  RecMovMag m = Movimento(2025, 4, "RETE", 1);
  ASSERT_TRUE(ScriviMovimentoMag(m, false));
  EXPECT_EQ(m.NumRec, 1);
  EXPECT_EQ(slotAlMessaggio, 0);
}

TEST_F(PnoMTest, LockSlotsAndOpenProtocol) {
  EXPECT_EQ(SlotPnotaMag(2015), 65);
  EXPECT_EQ(SlotPnotaMag(2025), 65);
  EXPECT_EQ(SlotPnotaMag(2020), 60);
  EXPECT_EQ(SlotPnotaMag(1999), 69);
  Rete();

  // A read-only open of a missing file creates nothing and releases the shared lock.
  EXPECT_FALSE(ApriPnotaMag(2025, true, false));
  EXPECT_FALSE(FileExists(dati + "PnotaMag.a25"));
  EXPECT_EQ(Slot(65), 0);
  EXPECT_EQ(StatoPnotaMag.Tentativi, 7) << "six tries";
  EXPECT_EQ(ContaMovimentiMag(2025, false), 0);
  EXPECT_EQ(Slot(65), 0);

  // In network use a missing file is created (file not found), and the slot is held while open.
  ASSERT_TRUE(ApriPnotaMag(2025, false, false));
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(65)));
  // One journal file at a time: a second open is refused and takes no slot.
  EXPECT_FALSE(ApriPnotaMag(2016, true, false));
  EXPECT_EQ(Slot(66), 0);
  ChiudiPnot(2025);
  EXPECT_EQ(Slot(65), 0);
  EXPECT_TRUE(FileExists(dati + "PnotaMag.a25"));

  // Readers share the slot.
  ASSERT_TRUE(ApriPnotaMag(2025, true, false));
  EXPECT_TRUE(qortest::TenutoInLettura(Slot(65)));
  ChiudiPnot(2025);
  EXPECT_EQ(Slot(65), 0);

  // 2015 waits for the station that writes 2025: the slot is busy, the user gives up.
  ImpostaSlot(65, 10000);
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  RecMovMag m = Movimento(2015, 4, "A", 1);
  EXPECT_FALSE(ScriviMovimentoMag(m, false));
  EXPECT_FALSE(FileExists(dati + "PnotaMag.a15"));
  EXPECT_EQ(Slot(65), 10000) << "another station's lock is left alone";
}

TEST_F(PnoMTest, AFailedCloseStillReleasesTheSlot) {
  Rete();
  ASSERT_TRUE(ApriPnotaMag(2024, false, true));
  EXPECT_TRUE(qortest::TenutoInScrittura(Slot(64)));
  // The descriptor is gone under the file: the close fails, the slot is released all the same.
  ::close(StatoPnotaMag.File.Handle());
  ChiudiPnot(2024);
  EXPECT_EQ(Slot(64), 0);
  EXPECT_FALSE(StatoPnotaMag.File.IsOpen());
}

TEST_F(PnoMTest, CurrentQuantityLog) {
  ParametriSys.FormatoQuantita = 14;
  // An empty quantity text: after minus before.
  RegistraVariazioneQta(MovModArticolo, 5, 6, 2024, "", "5", "3", "ART-9", "Dado", "pz", "", "Mod");
  // A given quantity is kept as given.
  RegistraVariazioneQta(MovInsArticolo, 7, 6, 2024, "4", "0", "4", std::string(20, 'C'), "D", "pezzi", "N1",
                        "Inserisci in Anagrafica");
  // No change: nothing.
  RegistraVariazioneQta(MovModRapida, 7, 6, 2024, "", "2", "2", "X", "", "", "", "");
  RegistraMovimentoMag(MovVenditaImmediata, 8, 6, 2024, 0, 3, 3, "X", "", "", "", "", 1, 2, 3, 4);
  RegistraMovimentoMag(MovVenditaImmediata, 9, 6, 2024, -1, 3, 2, "Y", "Yd", "kg", "F1", "Rossi", 10, 11, 12, 13);
  EXPECT_FALSE(FileExists(dati + "PnotaMag.a24"));
  auto q = Leggi(2024, true);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].TipoMov, 9);
  EXPECT_EQ(q[0].Qta, -2);
  EXPECT_EQ(q[0].Importo, 5);
  EXPECT_EQ(q[0].Costo, 3);
  EXPECT_EQ(q[0].CodArt, "ART-9");
  EXPECT_EQ(q[0].Nominativo, "Mod");
  EXPECT_EQ(q[0].CodCli1, 0);
  EXPECT_EQ(q[1].Qta, 4);
  EXPECT_EQ(q[1].CodArt, std::string(15, 'C'));
  EXPECT_EQ(q[1].UnMis, "pe");
  EXPECT_EQ(q[1].Nominativo, "Inserisci in Anagrafica");
  EXPECT_EQ(q[2].TipoMov, 4);
  EXPECT_EQ(q[2].CodProd0, 10);
  EXPECT_EQ(q[2].CodProd1, 11);
  EXPECT_EQ(q[2].CodProd2, 12);
  EXPECT_EQ(q[2].CodProd3, 13);
  EXPECT_EQ(q[2].Giorno, 9);
  EXPECT_EQ(q[2].Mese, 6);
  EXPECT_EQ(q[2].Anno, 2024);
}

TEST_F(PnoMTest, KindsAndLabels) {
  const struct {
    int tipo;
    const char* sigla;
    bool carico, vendita, scarico, produzione;
  } casi[] = {
      {0, "0 C-dif", true, false, false, false}, {1, "1 C-imm", true, false, false, false},
      {2, "2 C-man", true, false, false, false}, {3, "3 V-dif", false, true, true, false},
      {4, "4 V-imm", false, true, true, false},  {5, "5 V-man", false, true, true, false},
      {6, "6 C-pro", false, false, false, true}, {7, "7 S-pro", false, false, true, true},
      {9, "9 ", false, false, false, false},     {11, "11 ", false, false, false, false},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(FormattaSiglaMovimento(c.tipo), c.sigla);
    EXPECT_EQ(ControllaCarico(c.tipo), c.carico) << c.tipo;
    EXPECT_EQ(ControllaVendita(c.tipo), c.vendita) << c.tipo;
    EXPECT_EQ(ControllaScarico(c.tipo), c.scarico) << c.tipo;
    EXPECT_EQ(ControllaProduzione(c.tipo), c.produzione) << c.tipo;
    RecMovMag m;
    m.TipoMov = static_cast<uint16_t>(c.tipo);
    m.Importo = 1, m.Costo = 2;
    EXPECT_EQ(LeggiValoreMovimento(m), c.vendita ? 1 : 2);
  }
  RecMovMag m = Movimento(2020, 3, "A", 4);
  m.Stato = 'A';
  AzzeraMovimentoMag(m);
  EXPECT_EQ(m.Anno, 0);
  EXPECT_EQ(m.CodArt, "");
  EXPECT_EQ(m.Stato, 'A') << "left to the writer";
}

TEST_F(PnoMTest, BlockReaderWalksEveryMovement) {
  // More movements than one block holds, so the block boundary and record 0 are both crossed.
  ASSERT_TRUE(ApriPnotaMag(2023, false, false));
  std::map<std::string, double> attese;
  for (int i = 0; i < 5000; ++i) {
    RecMovMag m = Movimento(2023, i % 8, "A" + std::to_string(i % 37), i * 0.5);
    AggiungiMovimentoMag(m);
    attese[m.CodArt] += ControllaScarico(m.TipoMov) ? -m.Qta : m.Qta;
  }
  ChiudiPnot(2023);
  TLettorePnotaMag l;
  ASSERT_TRUE(l.Apri(2023, false));
  EXPECT_FALSE(ApriPnotaMag(2023, true, false)) << "the reader holds the one journal file";
  std::map<std::string, double> somme;
  const char* p = nullptr;
  size_t n = 0, totale = 0;
  int32_t atteso = 1;
  while (l.Prossimo(p, n)) {
    for (size_t i = 0; i < n; ++i) {
      TVistaMovMag v(p + i * DIM_MOV_MAG);
      EXPECT_EQ(v.NumRec(), atteso++);
      somme[std::string(v.CodArt())] += ControllaScarico(v.TipoMov()) ? -v.Qta() : v.Qta();
    }
    totale += n;
  }
  l.Chiudi();
  EXPECT_EQ(totale, 5000u);
  EXPECT_EQ(somme, attese);
  EXPECT_TRUE(ApriPnotaMag(2023, true, false));
  ChiudiPnot(2023);
  SommeArticoli perArticolo;
  ASSERT_TRUE(SommaQuantitaArticoli(2023, perArticolo));
  ASSERT_EQ(perArticolo.size(), attese.size());
  for (const auto& [codice, totale] : attese)
    EXPECT_DOUBLE_EQ(perArticolo[codice].Entrate - perArticolo[codice].Uscite, totale) << codice;
  EXPECT_FALSE(SommaQuantitaArticoli(2019, perArticolo));
  // A file with only its initial record has no movements.
  ASSERT_TRUE(ApriPnotaMag(2022, false, false));
  ChiudiPnot(2022);
  ASSERT_TRUE(l.Apri(2022, false));
  EXPECT_FALSE(l.Prossimo(p, n));
}

// The per-item sums key by the stored code as the record reads it: every length from 0 to 15,
// codes that differ only past their eighth character or only in length, bytes left past the
// length by another writer, and a damaged length cut to 15, each in both directions.
TEST_F(PnoMTest, ItemSumsKeyByTheCodeAsTheRecordReadsIt) {
  std::vector<std::string> codici = {"", "ABCDEFG", "ABCDEFGH", "ABCDEFGH1", "ABCDEFGH2", "ABCDEFGHIJKLMNO",
                                     "ABCDEFGHIJKLMNP", "A", std::string("A\0", 2), "\xC8"};
  for (size_t n = 1; n <= 15; ++n) codici.push_back(std::string(n, static_cast<char>('a' + n)));
  ASSERT_TRUE(ApriPnotaMag(2023, false, false));
  for (int giro = 0; giro < 3; ++giro)
    for (size_t i = 0; i < codici.size(); ++i) {
      RecMovMag m = Movimento(2023, static_cast<int>((i + giro) % 8), codici[i], 1.0 + static_cast<double>(i) + giro * 100);
      AggiungiMovimentoMag(m);
    }
  ChiudiPnot(2023);
  // Two movements patched as another writer or a damage may leave them: junk past the length of
  // "A" (still the code "A"), and a length of 200 over "ABCDEFGH1" (read as its 15 bytes, the
  // zeros after the code included: a code of its own).
  const std::string percorso = PercorsoPnotaMag(2023, false);
  std::string byte = qortest::ReadFileBytes(percorso);
  const size_t codice = 91;
  const auto movimento = [&](size_t numero) { return numero * DIM_MOV_MAG + codice; };
  const size_t conA = 8, conLungo = 4;  // record numbers of "A" and "ABCDEFGH1" in the first round
  ASSERT_EQ(byte.substr(movimento(conA), 2), std::string("\x01" "A"));
  byte.replace(movimento(conA) + 2, 5, "ZZZZZ");
  byte[movimento(conLungo)] = static_cast<char>(200);
  ASSERT_TRUE(WriteWholeFile(percorso, byte));

  // The reference: the view of each stored record, summed in a plain map.
  std::map<std::string, TotaliArticolo> attese;
  TLettorePnotaMag l;
  ASSERT_TRUE(l.Apri(2023, false));
  const char* p = nullptr;
  size_t n = 0;
  while (l.Prossimo(p, n))
    for (size_t i = 0; i < n; ++i) {
      const TVistaMovMag v(p + i * DIM_MOV_MAG);
      TotaliArticolo& t = attese[std::string(v.CodArt())];
      (ControllaScarico(v.TipoMov()) ? t.Uscite : t.Entrate) += v.Qta();
    }
  l.Chiudi();
  ASSERT_EQ(attese.count("A"), 1u);
  ASSERT_EQ(attese.count(std::string("ABCDEFGH1\0\0\0\0\0\0", 15)), 1u);
  ASSERT_EQ(attese.size(), codici.size() + 1);

  SommeArticoli somme;
  ASSERT_TRUE(SommaQuantitaArticoli(2023, somme));
  ASSERT_EQ(somme.size(), attese.size());
  for (const auto& [c, t] : attese) {
    ASSERT_EQ(somme.count(c), 1u) << c;
    EXPECT_DOUBLE_EQ(somme[c].Entrate, t.Entrate) << c;
    EXPECT_DOUBLE_EQ(somme[c].Uscite, t.Uscite) << c;
  }
}

}  // namespace qoglPnoM_test
