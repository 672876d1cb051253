// Deleting documents as it fails in life: a posted delivery note, the warehouse part of a posted
// invoice and a range of documents, each killed at every file-changing call of a clean run, cut by
// a full disk and (the delivery note) by a power cut. After the next start a new reading of the
// stored files finds the state before or the state after, never a mix; the user's next step
// (deleting again) then gives the stock back exactly once and leaves no document torn. The
// documents check sees a torn document.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoDocFile.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoContAcq.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFtCanc.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"

namespace {

constexpr int kAnno = 2025;

struct CasoCancellazione {
  const char* nome;
  TipoDocumento tipo;
  int tipoMov;
  int sottoTipo;
  int (*cancella)();
};

class CancInterruzioneTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = dati;
    SetSleepHook([](int) {});
    hook_ = CancellaMovimentiDocMag;
    CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
    ArchArticoli = qortest::ArchivioProva("ARTICOLI", AArticoli78,
                                          {{"Codice", 15, 1}, {"Descrizione", 40, 3}, {"U.M.", 2, 4},
                                           {"Quantità Attuale", 12, 22, true}})
                       .ElementoCampi({"A", "Bulloni", "PZ", "100"})
                       .ElementoCampi({"B", "Viti", "PZ", giacenzaB_})
                       .InMemoria();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
    ImpostaBollettario(0);
  }
  void TearDown() override {
    CancellaMovimentiDocMag = hook_;
    SetSleepHook(nullptr);
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }

  // Document 1 of the kind, 4 of A and 3 of B, posted to the warehouse as the program posts it;
  // giacenze: the stock of A and B it leaves.
  static void Scaricato(TipoDocumento tipo, int tipoMov, int sottoTipo, const std::string& giacenze = "96/37") {
    DocAttivo.TipoDocAttivo = tipo;
    ASSERT_TRUE(qortest::DocumentoProva(1)
                    .Destinatario(1, "Rossi Srl")
                    .NumeroStampato()
                    .Data(10, 3, kAnno)
                    .Testata([=](RecTestataDoc& t) { t.SottoTipo = static_cast<uint8_t>(sottoTipo); })
                    .Riga({"A", 4, 2})
                    .Riga({"B", 3, 5})
                    .Salva());
    ArgRegistraMag a;
    a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
    a.Nominativo = TestataDoc.NomeDestinatario;
    a.NumDoc = FormattaNumeroCompleto().substr(0, 10);
    a.Tipo = tipoMov;
    a.Giorno = 10, a.Mese = 3, a.Anno = kAnno;
    a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
    // Posted as this version posts (its movements keyed to the document), or as an earlier one.
    if (conChiave_) a.Chiave = ChiaveMagazzinoDoc();
    ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
    TestataDoc.Aggiornamenti = 1;
    ASSERT_TRUE(SalvaTestataDocumento());
    SvuotaRighe();
    ASSERT_EQ(Giacenze(), giacenze);
  }
  // The stock of A and B as the items' record file holds it.
  static std::string Giacenze() {
    std::string r;
    for (const char* codice : {"A", "B"}) {
      std::string t;
      EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
      LeggiAnagrafica(ArchArticoli, CercaArticolo(codice, 1)->NUM_REC, t);
      CHIUDI_ARC_REC(ArchArticoli);
      double v = 0;
      EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, 22));
      r += (r.empty() ? "" : "/") + FormattaNumero(0, false, v);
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
  // Movements of the year's journal and current-quantity file.
  static int Movimenti() { return ContaMovimentiMag(kAnno, true) + ContaMovimentiMag(kAnno, false); }
  // Document n: "-" when its number is free, else its posting flags; "torn" when it does not stand
  // whole in both sets.
  static std::string Documento(int32_t n) {
    DocAttivo.NumDocAttivo = n;
    std::string difetto;
    if (!DocumentoIntegro(difetto)) return "torn: " + difetto;
    if (ChiaveLibera(ChiaveDoc)) return "-";
    return std::to_string(TestataDoc.Aggiornamenti);
  }
  // What a reader of the stored files finds of document 1 and the warehouse.
  static std::string Stato() {
    return Documento(1) + " " + Giacenze() + " " + std::to_string(Movimenti());
  }
  // Document 1 of the kind made current as the window leaves it; every question answered "No".
  static void Corrente(TipoDocumento tipo) {
    ModalDriver::Reset();
    qortest::Rispondi(false, -1);
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    DocAttivo.NumDocAttivo = 1;
  }
  static int CancellaDdt() {
    Corrente(2);
    return EseguiCancellaDdt(false) ? 0 : 1;
  }
  // The invoice's warehouse posting alone, undone and the invoice deleted.
  static int CancellaFattura() {
    Corrente(1);
    // The window's boxes mirror the invoice's postings.
    AzzeraChiave();
    AzzeraTestata();
    LeggiTestataDocumento();
    SceltaCancellaFt s;
    s.Magazzino = (TestataDoc.Aggiornamenti & ValoreBit(true, BIT_MAGAZZINO)) != 0;
    return EseguiCancellaFattura(s, false) ? 0 : 1;
  }
  // A posted delivery note, and an immediate invoice's warehouse posting, deleted.
  static std::vector<CasoCancellazione> CasiCancellazione() {
    return {{"sales delivery note", 2, MovVenditaDifferita, 0, &CancellaDdt},
            {"immediate sales invoice", 1, MovVenditaImmediata, 11, &CancellaFattura}};
  }
  static int Mostrati(const std::string& testo) {
    int n = 0;
    for (const auto& r : ModalDriver::Shown()) n += r.Text.find(testo) != std::string::npos;
    return n;
  }
  // Whether a failure was told.
  static bool Fallimento() {
    return Mostrati("registrazione") + Mostrati("Impossibile") + Mostrati("non è stato cancellato") > 0;
  }

  // Document 1 posted (leaving A and B at giacenze), its deletion killed at each file-changing
  // call of a clean run: the next start finds it posted, its postings undone, or deleted; deleting
  // again gives the stock back once (A and B at iniziali) and leaves no movement.
  void UccidiOgniScrittura(const CasoCancellazione& c, const std::string& giacenze, const std::string& iniziali) {
    const std::string scaricato = "0 " + iniziali + " 0", cancellato = "- " + iniziali + " 0";
    TearDown();
    SetUp();
    Scaricato(c.tipo, c.tipoMov, c.sottoTipo, giacenze);
    const std::string prima = Stato();
    ASSERT_EQ(prima.substr(0, giacenze.size() + 3), "1 " + giacenze + " ");
    // Each round starts from the same stored files, put back as they were.
    const qortest::TDisco base = qortest::FotografaDisco(dati);
    int uccisi = 0, meta = 0;
    for (int n = 1; n < 200; ++n) {
      SCOPED_TRACE(n);
      qortest::RipristinaDisco(dati, base);
      RileggiArticoli();
      std::fflush(nullptr);
      const bool ucciso = qortest::UccidiAllaChiamata(c.cancella, n);
      qortest::ProssimoAvvio();
      RileggiArticoli();
      DocAttivo.TipoDocAttivo = c.tipo;
      const std::string dopo = Stato();
      EXPECT_TRUE(dopo == prima || dopo == scaricato || dopo == cancellato) << dopo;
      meta += dopo == scaricato;
      // The user deletes it again.
      if (dopo != cancellato) {
        EXPECT_EQ(c.cancella(), 0);
      }
      DocAttivo.TipoDocAttivo = c.tipo;
      EXPECT_EQ(Stato(), cancellato) << "stock given back once, movements gone, document gone";
      EXPECT_EQ(Mostrati("Registrazioni di prima nota magazzino non trovate"), 0);
      if (!ucciso) break;
      ++uccisi;
    }
    EXPECT_GT(uccisi, 10);
    EXPECT_GT(meta, 0) << "the deletion follows the posting: some kills fall between them";
  }

  TCancellaMovimentiDocMag hook_;
  static inline bool conChiave_ = false;
  // B's stock when the fixture is made.
  std::string giacenzaB_ = "40";
};

TEST_F(CancInterruzioneTest, APostedDocumentKilledAtEachWriteGivesItsStockBackOnce) {
  for (const bool chiave : {false, true})
    for (const CasoCancellazione& c : CasiCancellazione()) {
      SCOPED_TRACE(std::string(c.nome) + (chiave ? ", keyed" : ", posted before the keys"));
      conChiave_ = chiave;
      UccidiOgniScrittura(c, "96/37", "100/40");
      // Deleted at last: no key of its movements is left either.
      std::vector<VoceChiaveMag> chiavi;
      EXPECT_TRUE(LeggiChiaviMag(kAnno, chiavi));
      EXPECT_TRUE(chiavi.empty());
    }
  conChiave_ = false;
}

// B is a kit of 2 A with 1 in stock: the 3 B sold are 1 from stock and 2 produced on the fly (a
// production load of 2 B, 4 A unloaded for it). Posted: A 100 - 4 - 4 = 92, B 1 - 1 + 2 - 2 = 0.
// The undo takes the production back with the sales in the same posting: killed anywhere, the
// stock is 92/0 or 100/1, never the sales back without the production.
class KitInterruzioneTest : public CancInterruzioneTest {
 protected:
  KitInterruzioneTest() { giacenzaB_ = "1"; }
  void SetUp() override {
    CancInterruzioneTest::SetUp();
    qortest::DistintaProva(CercaArticolo("B", 1)->CodiceInt, {{"A", 2, 0, 1}});
  }
};

TEST_F(KitInterruzioneTest, AKitsProductionKilledAtEachWriteComesBackOnceWithItsSales) {
  for (const CasoCancellazione& c : CasiCancellazione()) {
    SCOPED_TRACE(c.nome);
    UccidiOgniScrittura(c, "92/0", "100/1");
  }
}

TEST_F(CancInterruzioneTest, APostedDeliveryNoteOnAFullDiskIsUndoneWholeAndTold) {
  const std::string scaricato = "0 100/40 0", cancellato = "- 100/40 0";
  int pieni = 0;
  Scaricato(2, MovVenditaDifferita, 0);
  const std::string prima = Stato();
  const qortest::TDisco base = qortest::FotografaDisco(dati);
  for (int64_t limite = 0; limite <= 12000; limite += limite < 4096 ? 512 : 2048) {
    SCOPED_TRACE(limite);
    qortest::RipristinaDisco(dati, base);
    RileggiArticoli();
    std::fflush(nullptr);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      CancellaDdt();
      return Fallimento() ? 1 : 0;
    });
    qortest::ProssimoAvvio();
    RileggiArticoli();
    DocAttivo.TipoDocAttivo = 2;
    const std::string dopo = Stato();
    EXPECT_TRUE(dopo == prima || dopo == scaricato || dopo == cancellato) << dopo;
    EXPECT_EQ(esito, dopo == cancellato ? 0 : 1) << "a failure, and only a failure, is told";
    pieni += dopo == prima;
    if (dopo != cancellato) EXPECT_EQ(CancellaDdt(), 0);
    EXPECT_EQ(Stato(), cancellato);
  }
  EXPECT_GT(pieni, 0);
}

TEST_F(CancInterruzioneTest, APowerCutLeavesTheStockTheMovementsAndTheFlagTogether) {
  Scaricato(2, MovVenditaDifferita, 0);
  const std::string prima = Stato(), scaricato = "0 100/40 0";
  // Postings only: the stock, both movement files and the header with its key in both sets.
  qortest::ProvaVecchioONuovo<std::string>(
      dati, "posted delivery note's postings cancelled", 16,
      [] {
        Corrente(2);
        EseguiCancellaDdt(true);
      },
      [] {
        RileggiArticoli();
        DocAttivo.TipoDocAttivo = 2;
        return Stato();
      },
      prima, scaricato,
      [&](bool nuovo, bool) {
        // Undone again, or not at all when it was: the stock comes back once.
        Corrente(2);
        EXPECT_TRUE(EseguiCancellaDdt(true));
        EXPECT_EQ(Stato(), scaricato) << (nuovo ? "after" : "before");
      });
}

// ---------------------------------------------------------------------------------------------
// A range of documents

class RangeInterruzioneTest : public CancInterruzioneTest {
 protected:
  void Serie() {
    DocAttivo.TipoDocAttivo = 1;
    for (int32_t n = 1; n <= 5; ++n)
      ASSERT_TRUE(qortest::DocumentoProva(n)
                      .Destinatario(100 + n, "Cliente " + std::to_string(n))
                      .NumeroStampato()
                      .Data(n, 1, kAnno)
                      .Testata([](RecTestataDoc& t) { t.PartitaIva = "01234567890"; })
                      .Riga({"A", 1})
                      .Riga({"B", 2})
                      .Salva());
  }
  // Each number: "-" free, "0" a whole document (the same in both sets), or what is torn.
  static std::vector<std::string> Numeri() {
    DocAttivo.TipoDocAttivo = 1;
    std::vector<std::string> v;
    for (int32_t n = 1; n <= 5; ++n) v.push_back(Documento(n));
    return v;
  }
  static int Cancella() {
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    return CancellaDocumenti(2, 4) ? 0 : 1;
  }
  // fai killed at its first file call, then its second..., each time from the files as they are
  // now and followed by the next start and controlla, until it ends unkilled or a check fails;
  // the kills made.
  int UccisoAOgniChiamata(int (*fai)(), const std::function<void()>& controlla) {
    const qortest::TDisco base = qortest::FotografaDisco(dati);
    int uccisi = 0;
    for (int n = 1; n < 200; ++n) {
      SCOPED_TRACE(n);
      qortest::RipristinaDisco(dati, base);
      std::fflush(nullptr);
      const bool ucciso = qortest::UccidiAllaChiamata(fai, n);
      qortest::ProssimoAvvio();
      controlla();
      if (!ucciso || HasFailure()) break;
      ++uccisi;
    }
    qortest::RipristinaDisco(dati, base);
    return uccisi;
  }
};

TEST_F(RangeInterruzioneTest, EachDocumentOfARangeKilledAtEachWriteIsWholeInBothSets) {
  const std::vector<std::string> prima{"0", "0", "0", "0", "0"}, dopo{"0", "-", "-", "-", "0"};
  Serie();
  const int uccisi = UccisoAOgniChiamata(&RangeInterruzioneTest::Cancella, [&] {
    const std::vector<std::string> letti = Numeri();
    EXPECT_TRUE(letti == prima || letti == dopo) << ::testing::PrintToString(letti);
    // The user deletes the range again, and checks the series.
    EXPECT_EQ(Cancella(), 0);
    EXPECT_EQ(Numeri(), dopo);
    ModalDriver::Reset();
    EXPECT_EQ(ControllaDocumenti(1, 5, false, false, false), 3) << "the three free numbers, nothing torn";
  });
  EXPECT_GT(uccisi, 5);
}

TEST_F(RangeInterruzioneTest, ARangeOnAFullDiskIsDeletedWholeOrNotAtAll) {
  const std::vector<std::string> prima{"0", "0", "0", "0", "0"}, dopo{"0", "-", "-", "-", "0"};
  Serie();
  const qortest::TDisco base = qortest::FotografaDisco(dati);
  int pieni = 0;
  for (int64_t limite = 0; limite <= 40000; limite += 4096) {
    SCOPED_TRACE(limite);
    qortest::RipristinaDisco(dati, base);
    std::fflush(nullptr);
    qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      return Cancella();
    });
    qortest::ProssimoAvvio();
    const std::vector<std::string> letti = Numeri();
    EXPECT_TRUE(letti == prima || letti == dopo) << ::testing::PrintToString(letti);
    pieni += letti == prima;
  }
  EXPECT_GT(pieni, 0);
}

// The range that ends the series gives its numbers back in the posting that deletes its last
// document: killed at each write or cut by power, after the next start the documents are there with
// the series going on after them, or gone with their numbers free again, never a gap; the next
// invoice then takes the right number.
class FineSerieTest : public RangeInterruzioneTest {
 protected:
  static int CancellaFine() {
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    return CancellaDocumenti(4, 5) ? 0 : 1;
  }
  // The numbers, then the next one proposed.
  static std::string Stato() {
    std::string s;
    for (const std::string& n : Numeri()) s += n + " ";
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    LeggiProssimoNumero();
    return s + std::to_string(DocAttivo.NumDocAttivo);
  }
  // The next invoice, saved as the window saves a new one.
  static int32_t Nuova() {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    LeggiProssimoNumero();
    const int32_t n = DocAttivo.NumDocAttivo;
    EXPECT_TRUE(qortest::DocumentoProva(n).Destinatario(200, "Nuovo").Data(9, 1, kAnno).Riga({"A", 1}).Salva());
    return n;
  }
};

TEST_F(FineSerieTest, TheSeriesLastNumbersComeBackWithTheirDeletionWhateverStopsIt) {
  const std::string prima = "0 0 0 0 0 6", dopo = "0 0 0 - - 4";
  Serie();
  ASSERT_EQ(Stato(), prima);
  const int uccisi = UccisoAOgniChiamata(&FineSerieTest::CancellaFine, [&] {
    const std::string letto = Stato();
    EXPECT_TRUE(letto == prima || letto == dopo) << letto;
    EXPECT_EQ(Nuova(), letto == dopo ? 4 : 6) << "the next invoice";
  });
  EXPECT_GT(uccisi, 5);
  qortest::ProvaVecchioONuovo<std::string>(
      dati, "deletion of the series' last documents", 40, [] { ASSERT_EQ(CancellaFine(), 0); }, &FineSerieTest::Stato,
      prima, dopo, [](bool nuovo, bool) { EXPECT_EQ(Nuova(), nuovo ? 4 : 6) << "the next invoice"; });
}

// The check of the documents' data lists a document whose key, header and lines do not belong
// together, or whose two sets disagree, even with every other check off.
TEST_F(RangeInterruzioneTest, TheCheckFindsATornDocument) {
  struct Caso {
    const char* nome;
    const char* est;  // the file whose record of document 3 is marked cancelled
    bool gemello;
  };
  const Caso casi[] = {
      {"header marked, key live", "TST", false},
      {"first line marked, key live", "DTT", false},
      {"twin's key freed", "KEY", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Serie();
    DocAttivo.TipoDocAttivo = 1;
    ModalDriver::Reset();
    ASSERT_EQ(ControllaDocumenti(1, 5, false, false, false), 0);
    // Document 3's record in the file, marked as a deletion killed half way leaves it.
    TQorFile k;
    ASSERT_TRUE(k.OpenRead(CreaNomeFileDoc("KEY", c.gemello), DIM_CHIAVE_DOC));
    std::string b(DIM_CHIAVE_DOC, '\0');
    ASSERT_TRUE(k.ReadAt(3, b.data()));
    k.Close();
    RecChiaveDoc chiave;
    LeggiChiaveRecord(TRecBuf(b), chiave);
    const std::string est = c.est;
    const int dim = est == "TST" ? DIM_TESTATA_DOC : est == "DTT" ? DIM_DETTAGLIO_DOC : DIM_CHIAVE_DOC;
    const int32_t rec = est == "TST" ? chiave.RecordTestata : est == "DTT" ? chiave.RecordRiga : 3;
    TQorFile f;
    ASSERT_TRUE(f.OpenReadWrite(CreaNomeFileDoc(c.est, c.gemello), dim));
    std::string r(static_cast<size_t>(dim), '\0');
    if (est == "KEY") {
      TRecBuf libera(DIM_CHIAVE_DOC);
      ScriviChiaveRecord(ChiaveAzzerata(), libera);
      r = libera.Bytes();
    } else {
      ASSERT_TRUE(f.ReadAt(rec, r.data()));
      r.back() = 'A';
    }
    ASSERT_TRUE(f.WriteAt(rec, r.data()));
    f.Close();
    ModalDriver::Reset();
    EXPECT_GE(ControllaDocumenti(1, 5, false, false, false), 1);
    EXPECT_EQ(Mostrati("Nessun errore trovato"), 0);
    const auto righe = qortest::ReadLines(CreaNomeErroriArchivio());
    bool trovato = false;
    for (const std::string& l : righe) trovato = trovato || l.find("Il documento N. 3 è danneggiato") != std::string::npos;
    EXPECT_TRUE(trovato) << ::testing::PrintToString(righe);
  }
}

}  // namespace
