#include "archive/qoglEstC.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglPnot.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"

using qortest::Rispondi;

namespace qoglEstC_test {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/estc/";

// Predefined fields of the test layout, one 20-character physical field each.
constexpr int kDef[] = {1, 11, 12, 13, 14, 15, 16, 17, 41};

class EstCTest : public qortest::ArchiviTest {
 protected:
  RecArchivio a;
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = dati;
    a.TipoArc7 = AClienti7;
    a.NOME_ARCH7 = "CLIENTI";
    a.NUMARCH = 1;
    a.TP_ARC = 5;
    int n = 0;
    for (int d : kDef) {
      ++n;
      INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(n)];
      c.NomeCampo = "C" + std::to_string(d), c.InizioCampo = 1 + 20 * (n - 1), c.LunghCampo = 20;
      a.DAT.CorrCampiDef[static_cast<size_t>(d)] = n;
    }
    a.Arita = n;
    ASSERT_TRUE(CreaFileArchivio(&a, "CLIENTI", 5, true));
    for (int codice : {7, 8, 9}) Elemento(codice, "Cliente " + std::to_string(codice));
    ParametriSys.AggiornaAnagDaEstC = 0;
  }
  ELEM* Elemento(int32_t codice, const std::string& nome) {
    std::string t(LunghezzaRigaVuota, ' ');
    ScriviCampo(&a, t, nome, 1);
    ApriArchivio(&a, false, false);
    int32_t c = codice;
    const int32_t r = AccodaAnagrafica(&a, t, c, false);
    CHIUDI_ARC_REC(&a);
    return AccodaElemento(&a, nullptr, codice, r, t);
  }
  ELEM* E(int32_t codice) { return TrovaElementoCodice(a.PE, codice); }
  void Fixture() {
    ASSERT_TRUE(CopyFile(kFixture + "EstCon1.KEY", dati + "EstCon1.KEY"));
    ASSERT_TRUE(CopyFile(kFixture + "EstCon1.ARC", dati + "EstCon1.ARC"));
  }
  std::vector<RecMovEstC> Movimenti() {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    std::vector<RecMovEstC> v;
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC) v.push_back(DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)));
    return v;
  }
  std::vector<RecChiaveEstC> Chiavi() {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon1.KEY");
    std::vector<RecChiaveEstC> v;
    for (size_t i = 0; i + DIM_CHIAVE_ESTC <= b.size(); i += DIM_CHIAVE_ESTC)
      v.push_back(DecodificaChiaveEC(b.substr(i, DIM_CHIAVE_ESTC)));
    return v;
  }
  std::string Campo(ELEM* e, int d) {
    std::string c;
    LeggiCampoDefElemento(&a, e, d, c);
    return TogliSpazi(c);
  }
};

TEST_F(EstCTest, RecordsAtTheirOffsets) {
  RecMovEstC m;
  m.Giorno = 0x0102, m.Mese = 3, m.Anno = 2025;
  m.Descrizione = "Descr";
  m.Operazione = "Op";
  m.Avere = 1.5, m.Dare = -2.25;
  m.NumDoc = 0x01020304, m.AnnoDoc = 2024, m.SerieDoc = 5, m.Progressivo = 1234;
  m.Prossimo = 77, m.Proprietario = 99, m.Stato = 'N';
  const TRecBuf b(CodificaMovimentoEC(m));
  ASSERT_EQ(b.Size(), 151u);
  EXPECT_EQ(b.U16(0), 0x0102);
  EXPECT_EQ(b.U16(2), 3);
  EXPECT_EQ(b.U16(4), 2025);
  EXPECT_EQ(b.Str(6, 72), "Descr");
  EXPECT_EQ(b.U8(6 + 1 + 5), 0);  // zeros past the length
  EXPECT_EQ(b.Str(79, 15), "Op");
  EXPECT_DOUBLE_EQ(b.F64(95), 1.5);
  EXPECT_DOUBLE_EQ(b.F64(103), -2.25);
  EXPECT_EQ(b.I32(111), 0x01020304);
  EXPECT_EQ(b.U16(115), 2024);
  EXPECT_EQ(b.U8(117), 5);
  EXPECT_EQ(b.I32(118), 1234);
  for (size_t i = 122; i < 142; ++i) EXPECT_EQ(b.U8(i), 0) << i;
  EXPECT_EQ(b.I32(142), 77);
  EXPECT_EQ(b.I32(146), 99);
  EXPECT_EQ(b.Chr(150), 'N');
  const TRecBuf k(CodificaChiaveEC(RecChiaveEstC{7, 99999999, 'A'}));
  ASSERT_EQ(k.Size(), 9u);
  EXPECT_EQ(k.I32(0), 7);
  EXPECT_EQ(k.I32(4), 99999999);
  EXPECT_EQ(k.Chr(8), 'A');

  // The fixture pair reads and writes back byte for byte.
  const std::string arc = qortest::ReadFileBytes(kFixture + "EstCon1.ARC");
  const std::string key = qortest::ReadFileBytes(kFixture + "EstCon1.KEY");
  for (size_t i = 0; i < arc.size(); i += DIM_MOV_ESTC)
    EXPECT_EQ(CodificaMovimentoEC(DecodificaMovimentoEC(arc.substr(i, DIM_MOV_ESTC))), arc.substr(i, DIM_MOV_ESTC));
  for (size_t i = 0; i < key.size(); i += DIM_CHIAVE_ESTC)
    EXPECT_EQ(CodificaChiaveEC(DecodificaChiaveEC(key.substr(i, DIM_CHIAVE_ESTC))), key.substr(i, DIM_CHIAVE_ESTC));
}

// The save writes each movement as the record codec does, and the load reads back what the codec
// reads, at the edges of every field: texts empty of blanks, at their width and past it, negative
// and huge amounts, numbers at their limits, a document number and year the save fills in.
TEST_F(EstCTest, SaveAndLoadWriteAndReadEachMovementAsTheCodec) {
  const auto movimento = [](int giorno, const std::string& descrizione, const std::string& operazione) {
    RecMovEstC m;
    m.Giorno = static_cast<uint16_t>(giorno), m.Mese = 2, m.Anno = 2024;
    m.Descrizione = descrizione, m.Operazione = operazione;
    return m;
  };
  std::vector<RecMovEstC> lista;
  lista.push_back(movimento(1, "x", ""));
  lista.back().NumDoc = 0, lista.back().AnnoDoc = 0;  // filled in: none from an empty operation
  lista.push_back(movimento(2, std::string(72, 'D'), std::string(15, '9')));
  lista.back().Dare = -1e15, lista.back().Avere = 0.005, lista.back().SerieDoc = 5, lista.back().Progressivo = -3;
  lista.push_back(movimento(3, std::string(80, '\xE8'), "[42] fattura lunga oltre"));  // both texts cut
  lista.back().NumDoc = INT32_MAX, lista.back().AnnoDoc = UINT16_MAX, lista.back().Progressivo = INT32_MAX;
  lista.push_back(movimento(29, "  spazi  ", "123"));  // the document number read from the operation
  lista.back().Avere = -0.0, lista.back().Dare = 1234567.891;
  StatoEstC.ListaEC = lista;
  CaricaChiaviEC(&a, false, false);
  Rispondi(true, 2);  // create the movement file and the key file
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  const std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  ASSERT_EQ(arc.size(), lista.size() * DIM_MOV_ESTC);
  int32_t n = Chiavi().at(0).PrimoMov;
  for (size_t i = 0; i < lista.size(); ++i) {
    RecMovEstC atteso = lista[i];
    if (atteso.NumDoc == 0) atteso.NumDoc = EstraiNumeroOperazione(atteso.Operazione.substr(0, 15));
    if (atteso.AnnoDoc == 0) atteso.AnnoDoc = atteso.Anno;
    atteso.Prossimo = i + 1 < lista.size() ? n + 1 : NessunRecordEC;
    atteso.Proprietario = 7, atteso.Stato = 'N';
    ASSERT_LT(static_cast<size_t>(n), lista.size());
    EXPECT_EQ(arc.substr(static_cast<size_t>(n) * DIM_MOV_ESTC, DIM_MOV_ESTC), CodificaMovimentoEC(atteso)) << i;
    n = atteso.Prossimo;
  }
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), lista.size());
  for (size_t i = 0; i < lista.size(); ++i)
    EXPECT_EQ(CodificaMovimentoEC(StatoEstC.ListaEC[i]), arc.substr(i * DIM_MOV_ESTC, DIM_MOV_ESTC)) << i;
  LiberaEC();
}

TEST_F(EstCTest, LoadingKeysAndAChainSortedByDateThenNumber) {
  Fixture();
  ASSERT_TRUE(CaricaChiaviEC(&a, false, false));
  EXPECT_EQ(E(7)->NREC_FILE1, 0);
  EXPECT_EQ(E(8)->NREC_FILE1, 2);
  EXPECT_EQ(E(9)->NREC_FILE1, NessunRecordEC);  // its key is cancelled
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 2u);
  EXPECT_EQ(StatoEstC.ListaEC.front().Descrizione, "Incasso fattura");  // same day, number 999 first
  EXPECT_EQ(StatoEstC.ListaEC.back().Operazione, "12/A");
  // An old movement without numbers takes its document number from its operation text.
  ASSERT_TRUE(CaricaEC(&a, E(8)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 1u);
  EXPECT_EQ(StatoEstC.ListaEC.front().NumDoc, 33);
  EXPECT_EQ(StatoEstC.ListaEC.front().AnnoDoc, 2005);
  // An element without a key has an empty statement.
  EXPECT_TRUE(CaricaEC(&a, E(9)));
  EXPECT_TRUE(StatoEstC.ListaEC.empty());
}

TEST_F(EstCTest, PostingToAnElementWithoutStatementCreatesItsKey) {
  Rispondi(true, 3);  // statement not found: go on; create the movement file; create the key file
  ASSERT_TRUE(RegistraMovimentoEC(&a, E(7), 5, 3, 2025, "", "FT 12", 100, 0, 0, 0, 0));
  const auto mov = Movimenti();
  ASSERT_EQ(mov.size(), 1u);
  EXPECT_EQ(mov[0].Descrizione, "-");
  EXPECT_EQ(mov[0].Proprietario, 7);
  EXPECT_EQ(mov[0].Prossimo, NessunRecordEC);
  EXPECT_EQ(mov[0].Progressivo, 1000);
  EXPECT_DOUBLE_EQ(mov[0].Dare, 100);
  EXPECT_EQ(mov[0].AnnoDoc, 2025);
  const auto chiavi = Chiavi();
  ASSERT_EQ(chiavi.size(), 1u);
  EXPECT_EQ(chiavi[0].CodiceInt, 7);
  EXPECT_EQ(chiavi[0].PrimoMov, 0);
  EXPECT_EQ(E(7)->NREC_FILE1, 0);
  // The next posting finds the files.
  ASSERT_TRUE(RegistraMovimentoEC(&a, E(7), 4, 3, 2025, "Incasso", "[15]", 0, 100, 0, 0, 0));
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 2u);
  EXPECT_EQ(StatoEstC.ListaEC.front().NumDoc, 15);
  EXPECT_EQ(Chiavi().size(), 1u);
  // Without an element: the error, nothing else.
  ModalDriver::Reset();
  EXPECT_FALSE(RegistraMovimentoEC(&a, nullptr, 4, 3, 2025, "x", "", 0, 1, 0, 0, 0));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Aggiornamento E/C");
}

// "No" to the key file's creation: the posting fails and the statement holds nothing of it (a
// movement no key reaches would stay in the file with no undo to find it). Asked again, with "Sì",
// the one movement is there.
TEST_F(EstCTest, ANoToTheKeyFileLeavesNoMovement) {
  Rispondi({true, true, false});  // statement not found: go on; movement file: create; key file: no
  EXPECT_FALSE(RegistraMovimentoEC(&a, E(7), 5, 3, 2025, "", "FT 12", 248, 0, 0, 0, 0));
  EXPECT_TRUE(Movimenti().empty());
  EXPECT_TRUE(Chiavi().empty());
  ModalDriver::Reset();
  Rispondi(true);  // the movement file is there (empty): only the key file is asked for
  ASSERT_TRUE(RegistraMovimentoEC(&a, E(7), 5, 3, 2025, "", "FT 12", 248, 0, 0, 0, 0));
  ASSERT_EQ(Movimenti().size(), 1u);
  EXPECT_DOUBLE_EQ(Movimenti()[0].Dare, 248);
  EXPECT_EQ(Chiavi().size(), 1u);
}

TEST_F(EstCTest, AShorterListCancelsTheTailAndAnEmptyOneTheWholeChain) {
  Fixture();
  CaricaChiaviEC(&a, false, false);
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  // The fixture's movements lack their document year: the first save writes the chain anew.
  const std::string vecchio = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  const int32_t primoVecchio = Chiavi()[0].PrimoMov;
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  {
    // The old chain's records are cancelled as stored: only the next number and the status change.
    const std::string dopo = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    int cancellati = 0;
    for (int32_t n = primoVecchio; n != NessunRecordEC; ++cancellati) {
      ASSERT_LT(static_cast<size_t>(n + 1) * DIM_MOV_ESTC, vecchio.size() + 1);
      TRecBuf atteso(vecchio.substr(static_cast<size_t>(n) * DIM_MOV_ESTC, DIM_MOV_ESTC));
      const int32_t prossimo = DecodificaMovimentoEC(atteso.Bytes()).Prossimo;
      atteso.SetI32(142, NessunRecordEC);
      atteso.SetChr(150, 'A');
      EXPECT_EQ(dopo.substr(static_cast<size_t>(n) * DIM_MOV_ESTC, DIM_MOV_ESTC), atteso.Bytes()) << n;
      n = prossimo;
    }
    EXPECT_GT(cancellati, 1);
  }
  const size_t prima = Movimenti().size();
  const int32_t primo = Chiavi()[0].PrimoMov;
  const int32_t secondo = Movimenti()[static_cast<size_t>(primo)].Prossimo;
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  StatoEstC.ListaEC.pop_back();
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  auto mov = Movimenti();
  // The last one kept ends the chain; the one taken off is cancelled; nothing is added.
  ASSERT_EQ(mov.size(), prima);
  EXPECT_EQ(Chiavi()[0].PrimoMov, primo);
  EXPECT_EQ(mov[static_cast<size_t>(primo)].Descrizione, "Incasso fattura");
  EXPECT_EQ(mov[static_cast<size_t>(primo)].Prossimo, NessunRecordEC);
  EXPECT_EQ(mov[static_cast<size_t>(secondo)].Stato, 'A');
  EXPECT_EQ(mov[3].Stato, 'N');  // another element's chain is left alone
  // Saved again unchanged, nothing is written.
  const std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), arc);
  LiberaEC();

  MovimentoDocumentoEC incasso;
  incasso.Giorno = 5, incasso.Mese = 3, incasso.Anno = 2025, incasso.Descrizione = "incasso fattura";
  EXPECT_EQ(CancellaMovimentoEC(&a, E(7), incasso), EsitoCancellaEC::Tolto);
  mov = Movimenti();
  EXPECT_EQ(mov[static_cast<size_t>(primo)].Stato, 'A');
  EXPECT_EQ(Chiavi()[0].PrimoMov, NessunRecordEC);
  EXPECT_EQ(CancellaMovimentoEC(&a, E(7), incasso), EsitoCancellaEC::NonTrovato);
  // By document number, year and series.
  CaricaChiaviEC(&a, false, false);
  MovimentoDocumentoEC altro;
  altro.Giorno = 1, altro.Mese = 1, altro.Anno = 2000, altro.Descrizione = "altro";
  altro.NumDoc = 33, altro.AnnoDoc = 2005;
  EXPECT_EQ(CancellaMovimentoEC(&a, E(8), altro), EsitoCancellaEC::Tolto);
}

// The statement as it reads back: date, texts and amounts of each movement in order.
std::vector<std::string> Righe() {
  std::vector<std::string> v;
  for (const RecMovEstC& m : StatoEstC.ListaEC)
    v.push_back(std::to_string(m.Giorno) + "/" + std::to_string(m.Mese) + "/" + std::to_string(m.Anno) + " " +
                m.Descrizione + " " + m.Operazione + " " + std::to_string(m.Dare) + " " + std::to_string(m.Avere));
  return v;
}

// A save killed at any write, or cut short by a full disk, leaves the old statement whole; one that
// ends leaves the new one; the other element's chain never changes. Each way a save goes: the
// whole chain replaced, movements added at the end (as a posting does), movements taken off the end.
TEST_F(EstCTest, ASaveKilledOrOnAFullDiskLeavesTheOldStatement) {
  Fixture();
  CaricaChiaviEC(&a, false, false);
  // The fixture's movements lack their document year: one save writes them as the program does.
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  const std::vector<RecMovEstC> originale = StatoEstC.ListaEC;
  const std::vector<std::string> vecchie = Righe();
  ASSERT_EQ(vecchie.size(), 2u);
  ASSERT_TRUE(CaricaEC(&a, E(8)));
  const std::vector<std::string> altre = Righe();
  auto movimento = [](int giorno, const std::string& d, double dare) {
    RecMovEstC m;
    m.Giorno = static_cast<uint16_t>(giorno), m.Mese = 4, m.Anno = 2025;
    m.Descrizione = d;
    m.Dare = dare;
    m.Progressivo = 5000 + giorno;
    return m;
  };
  struct Caso {
    const char* nome;
    std::function<void()> cambia;
    size_t righe;
  };
  const Caso casi[] = {
      {"replaced",
       [&] {
         StatoEstC.ListaEC.clear();
         for (int i = 1; i <= 3; ++i) StatoEstC.ListaEC.push_back(movimento(i, "Nuovo " + std::to_string(i), 10.0 * i));
       },
       3},
      {"added at the end",
       [&] {
         StatoEstC.ListaEC = originale;
         StatoEstC.ListaEC.push_back(movimento(20, "Aggiunto", 5));
         StatoEstC.ListaEC.push_back(movimento(21, "Aggiunto 2", 6));
       },
       4},
      {"taken off the end",
       [&] {
         StatoEstC.ListaEC = originale;
         StatoEstC.ListaEC.pop_back();
       },
       1},
      // Longer than one block of records: the new chain goes to the file in several writes.
      {"a long chain replaced",
       [&] {
         StatoEstC.ListaEC.clear();
         for (int i = 1; i <= 2100; ++i)
           StatoEstC.ListaEC.push_back(movimento(1 + i % 28, "Lungo " + std::to_string(i), 1.0 * i));
         CalcolaChiaviEC();
         OrdinaEC();  // in the order it reads back
       },
       2100},
      {"emptied", [&] { StatoEstC.ListaEC.clear(); }, 0},
  };
  const std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  const std::string key = qortest::ReadFileBytes(dati + "EstCon1.KEY");
  for (const Caso& c : casi) {
    c.cambia();
    const std::vector<std::string> nuove = Righe();
    ASSERT_EQ(nuove.size(), c.righe) << c.nome;
    int uccisi = 0;
    for (int n = 1; n <= 40; ++n) {
      qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
      qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
      const bool ucciso = qortest::UccidiAllaChiamata(
          [&] {
            c.cambia();
            return SalvaEC(&a, E(7)) ? 0 : 2;
          },
          n);
      ModalDriver::Reset();
      CaricaChiaviEC(&a, false, false);
      ASSERT_TRUE(CaricaEC(&a, E(7))) << c.nome << " " << n;
      const std::vector<std::string> lette = Righe();
      if (ucciso)
        EXPECT_TRUE(lette == vecchie || lette == nuove) << c.nome << ", kill at " << n;
      else
        EXPECT_EQ(lette, nuove) << c.nome << " " << n;
      ASSERT_TRUE(CaricaEC(&a, E(8))) << n;
      EXPECT_EQ(Righe(), altre) << c.nome << " " << n;
      if (!ucciso) break;
      ++uccisi;
    }
    EXPECT_GE(uccisi, 1) << c.nome;

    // A disk with no room past the file: a save that must write there says it failed and both
    // files are as they were.
    qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
    qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(static_cast<int64_t>(arc.size()) + DIM_MOV_ESTC);
      c.cambia();
      return SalvaEC(&a, E(7)) ? 0 : 1;
    });
    if (c.righe > 1) {
      EXPECT_EQ(esito, 1) << c.nome;
      EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), arc) << c.nome;
      EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.KEY"), key) << c.nome;
    } else {
      EXPECT_EQ(esito, 0) << c.nome;  // cutting the end needs no room
    }
  }
  // The disk fills up after the first blocks of a long chain: what was written is taken off again.
  for (const int64_t spazio : {1024, 1500, 2099}) {
    qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
    qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(static_cast<int64_t>(arc.size()) + spazio * DIM_MOV_ESTC);
      casi[3].cambia();
      return SalvaEC(&a, E(7)) ? 0 : 1;
    });
    EXPECT_EQ(esito, 1) << spazio;
    EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), arc) << spazio;
    EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.KEY"), key) << spazio;
  }
  // A power cut anywhere: the statement reads old or new, new once the save returned, and the
  // other element's never changes. The old chain is cancelled only after what replaces it is on
  // the disk: the new chain and then the key or the link to it, each forced. (The long chain is
  // written as the short one is, in more blocks: left out for time.)
  for (const Caso& c : casi) {
    if (c.righe > 100) continue;
    qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
    qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
    c.cambia();
    const std::vector<std::string> nuove = Righe();
    qortest::ProvaVecchioONuovo<std::vector<std::string>>(
        dati, std::string("statement save, ") + c.nome, 2,
        [&] {
          c.cambia();
          ASSERT_TRUE(SalvaEC(&a, E(7)));
        },
        [&] {
          CaricaChiaviEC(&a, false, false);
          EXPECT_TRUE(CaricaEC(&a, E(7)));
          return Righe();
        },
        vecchie, nuove,
        [&](bool, bool) {
          EXPECT_TRUE(CaricaEC(&a, E(8)));
          EXPECT_EQ(Righe(), altre);
        });
  }
  // Adding at the end writes only the new records.
  qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
  qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
  casi[1].cambia();
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC").size(), arc.size() + 2 * DIM_MOV_ESTC);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.KEY"), key);
  LiberaEC();
}

// Two stations (two real processes) on one data folder save the statements of two clients at the
// same time, each adding at the end of the same movement file: every movement of both is there.
TEST_F(EstCTest, TwoStationsSavingTwoClientsAtOnce) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 1;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  Fixture();
  constexpr int kGiri = 25;
  auto salva = [&](int32_t codice, int giro) {
    CaricaChiaviEC(&a, false, false);
    if (!CaricaEC(&a, E(codice))) return false;
    RecMovEstC m;
    m.Giorno = 1, m.Mese = 6, m.Anno = 2025;
    m.Descrizione = "Stazione " + std::to_string(codice) + " giro " + std::to_string(giro);
    m.Dare = giro;
    m.Progressivo = 10000 + giro;
    StatoEstC.ListaEC.push_back(m);
    return SalvaEC(&a, E(codice));
  };
  const pid_t figlio = qortest::AvviaFiglio([&] {
    Rete.NumPostazione = 2;
    for (int i = 1; i <= kGiri; ++i)
      if (!salva(8, i)) return 1;
    return 0;
  });
  for (int i = 1; i <= kGiri; ++i) ASSERT_TRUE(salva(7, i)) << i;
  ASSERT_EQ(qortest::EsitoFiglio(figlio), 0);
  for (int32_t codice : {7, 8}) {
    CaricaChiaviEC(&a, false, false);
    ASSERT_TRUE(CaricaEC(&a, E(codice)));
    int trovati = 0;
    for (const RecMovEstC& m : StatoEstC.ListaEC) trovati += m.Descrizione.rfind("Stazione " + std::to_string(codice), 0) == 0;
    EXPECT_EQ(trovati, kGiri) << codice;
  }
  LiberaEC();
}

TEST_F(EstCTest, OperationTextsLongerThanFifteen) {
  struct {
    std::string descrizione, operazione, attesaDescr, attesaOp;
  } casi[] = {
      {"Fattura", "ABCDEFGHI-0123456789", "0123456789 Fattura", "ABCDEFGHI-"},
      {"Fattura", "ABCDEFGHIJKLMNOPQRST", "PQRST Fattura", "ABCDEFGHIJKLMNO"},
      {"Fattura", "corto", "Fattura", "corto"},
      {std::string(65, 'd'), "ABCDEFGHI-0123456789", std::string(65, 'd'), "ABCDEFGHI-"},
  };
  for (auto c : casi) {
    SpostaTestoOperazioneEC(c.descrizione, c.operazione);
    EXPECT_EQ(c.descrizione, c.attesaDescr);
    EXPECT_EQ(c.operazione, c.attesaOp);
  }
  std::string d(55, 'd'), op = "ABCDEFGHI-0123456789XYZ";
  SpostaTestoOperazioneEC(d, op);
  EXPECT_LE(d.size(), 72u);
  EXPECT_EQ(d.substr(d.size() - 56), " " + std::string(55, 'd'));

  EXPECT_EQ(EstraiNumeroOperazione("FT [42] del"), 42);
  EXPECT_EQ(EstraiNumeroOperazione("[0]"), 0);
  EXPECT_EQ(EstraiNumeroOperazione("17"), 17);
  EXPECT_EQ(EstraiNumeroOperazione(""), 0);
  EXPECT_EQ(EstraiNumeroOperazione("12/A"), 0);
}

TEST_F(EstCTest, AStatementThatCannotBeReadIsNotOverwritten) {
  Fixture();
  // Element 7's chain leads past the end of the movement file.
  std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  TRecBuf r(arc.substr(DIM_MOV_ESTC, DIM_MOV_ESTC));
  r.SetI32(142, 40);
  arc.replace(DIM_MOV_ESTC, DIM_MOV_ESTC, r.Bytes());
  qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
  ModalDriver::Reset();
  EXPECT_FALSE(RegistraMovimentoEC(&a, E(7), 6, 3, 2025, "Nuovo", "", 1, 0, 0, 0, 0));
  EXPECT_EQ(ModalDriver::Shown().back().Text,
            "Errore: Aggiornamento E/C non eseguito: estratto conto di Cliente 7 non leggibile");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), arc);
}

TEST_F(EstCTest, AChainNeverReadsAnotherElementsMovements) {
  Fixture();
  // Element 7's last movement points into element 8's chain.
  std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  TRecBuf r(arc.substr(2 * DIM_MOV_ESTC, DIM_MOV_ESTC));
  r.SetI32(142, 3);
  arc.replace(2 * DIM_MOV_ESTC, DIM_MOV_ESTC, r.Bytes());
  qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
  CaricaChiaviEC(&a, false, false);

  OpzioniComuni.ComandiRiservati = false;
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 2u);
  const auto log = qortest::ReadLines(CreaNomeErroriArchivio());
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("*** Non caricato ***"), std::string::npos);
  // Saving rewrites element 7's records only.
  const std::string key = qortest::ReadFileBytes(dati + "EstCon1.KEY");
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  EXPECT_EQ(Movimenti()[3].Proprietario, 8);
  EXPECT_EQ(Movimenti()[3].Stato, 'N');
  EXPECT_EQ(Movimenti()[3].Descrizione, "Vecchia fattura");
  EXPECT_EQ(Movimenti()[2].Prossimo, NessunRecordEC);  // the wrong link is gone
  EXPECT_EQ(Movimenti()[2].Stato, 'A');
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 2u);

  // With the reserved commands the user may read it anyway.
  qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
  qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
  OpzioniComuni.ComandiRiservati = true;
  Rispondi(true);
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 3u);
  EXPECT_NE(qortest::ReadLines(CreaNomeErroriArchivio()).back().find("*** Caricato ***"), std::string::npos);
  LiberaEC();
}

// A pass over many statements reads each one as a load of its own does, damaged chains included,
// and sees what a save or a compaction made during the pass wrote.
TEST_F(EstCTest, APassReadsWhatEachLoadReadsAlone) {
  Fixture();
  const std::string arc = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  const std::string key = qortest::ReadFileBytes(dati + "EstCon1.KEY");
  // Record r's next number set to n.
  const auto collega = [&](int r, int32_t n) {
    std::string b = arc;
    TRecBuf m(b.substr(static_cast<size_t>(r) * DIM_MOV_ESTC, DIM_MOV_ESTC));
    m.SetI32(142, n);
    b.replace(static_cast<size_t>(r) * DIM_MOV_ESTC, DIM_MOV_ESTC, m.Bytes());
    return b;
  };
  const struct {
    const char* nome;
    std::string arc, key;
  } casi[] = {
      {"sound", arc, key},
      {"a link past the end", collega(1, 40), key},
      {"a link into another element's chain", collega(2, 3), key},
      {"a chain that loops", collega(2, 1), key},
      {"a cut movement file", arc.substr(0, arc.size() - 20), key},
      {"a key of another element", arc, key.substr(0, DIM_CHIAVE_ESTC) + CodificaChiaveEC(RecChiaveEstC{7, 3, 'N'}) + key.substr(2 * DIM_CHIAVE_ESTC)},
      {"no movement file", "", key},
  };
  OpzioniComuni.ComandiRiservati = false;
  // Each element's load: its result, its movements, the error log's lines.
  const auto leggi = [&] {
    std::vector<std::string> v;
    CaricaChiaviEC(&a, false, false);
    for (int32_t codice : {7, 8, 9, 7}) {
      const bool ok = CaricaEC(&a, E(codice));
      std::string t = std::to_string(codice) + (ok ? " letto:" : " non letto:");
      for (const RecMovEstC& m : StatoEstC.ListaEC)
        t += " " + m.Descrizione + "/" + std::to_string(m.NumDoc) + "/" + FormattaNumero(12, true, m.Dare - m.Avere);
      v.push_back(t + " [" + std::to_string(qortest::ReadLines(CreaNomeErroriArchivio()).size()) + "]");
      LiberaEC();
    }
    return v;
  };
  for (const auto& c : casi) {
    DeleteFile(dati + "EstCon1.ARC");
    if (std::string(c.nome) != "no movement file") qortest::WriteFileBytes(dati + "EstCon1.ARC", c.arc);
    qortest::WriteFileBytes(dati + "EstCon1.KEY", c.key);
    DeleteFile(CreaNomeErroriArchivio());
    const auto solo = leggi();
    DeleteFile(CreaNomeErroriArchivio());
    std::vector<std::string> passata;
    {
      TPassataEC p;
      passata = leggi();
      EXPECT_EQ(FileMovimentiECPresente(&a), std::string(c.nome) != "no movement file") << c.nome;
    }
    EXPECT_EQ(passata, solo) << c.nome;
  }

  qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
  qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
  TPassataEC p;
  CaricaChiaviEC(&a, false, false);
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 2u);
  // A save in the pass writes the whole chain after the end and points the key at it.
  StatoEstC.ListaEC.front().Descrizione = "Cambiata";
  ASSERT_TRUE(SalvaEC(&a, E(7)));
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 2u);
  EXPECT_EQ(StatoEstC.ListaEC.front().Descrizione, "Cambiata");
  // A compaction in the pass puts new files in place: the next loads read those.
  ASSERT_TRUE(CompattaArchivioEC(&a));
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  ASSERT_EQ(StatoEstC.ListaEC.size(), 2u);
  EXPECT_EQ(StatoEstC.ListaEC.front().Descrizione, "Cambiata");
  ASSERT_TRUE(CaricaEC(&a, E(8)));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 1u);
  LiberaEC();
}

TEST_F(EstCTest, CompactionThresholdAndSafety) {
  // Keys only: cancelled ones and one living element with a two-movement chain.
  auto prepara = [&](int cancellate, int tutte) {
    std::string key;
    for (int i = 0; i < tutte - 1; ++i) key += CodificaChiaveEC(RecChiaveEstC{1000 + i, 0, i < cancellate ? 'A' : 'N'});
    key += CodificaChiaveEC(RecChiaveEstC{7, 1, 'N'});
    RecMovEstC m;
    m.Descrizione = "morto", m.Stato = 'A', m.Proprietario = 5;
    std::string arc = CodificaMovimentoEC(m);
    m.Descrizione = "uno", m.Stato = 'N', m.Proprietario = 7, m.Prossimo = 2;
    arc += CodificaMovimentoEC(m);
    m.Descrizione = "due", m.Prossimo = NessunRecordEC;
    arc += CodificaMovimentoEC(m);
    qortest::WriteFileBytes(dati + "EstCon1.KEY", key);
    qortest::WriteFileBytes(dati + "EstCon1.ARC", arc);
    DeleteFile(dati + "EstCon1.SVK");
    DeleteFile(dati + "EstCon1.SVA");
  };
  // 301 of 1505 is not more than a fifth; 300 of 1000 is not more than 300.
  for (auto [c, t] : {std::pair{301, 1505}, std::pair{300, 1000}}) {
    prepara(c, t);
    CaricaChiaviEC(&a, true, false);
    EXPECT_FALSE(FileExists(dati + "EstCon1.SVK")) << c << "/" << t;
  }
  prepara(301, 1504);
  const std::string vecchieChiavi = qortest::ReadFileBytes(dati + "EstCon1.KEY");
  const std::string vecchiMov = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  CaricaChiaviEC(&a, true, false);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.SVK"), vecchieChiavi);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.SVA"), vecchiMov);
  ASSERT_EQ(Chiavi().size(), 1u);
  EXPECT_EQ(Chiavi()[0].PrimoMov, 0);
  EXPECT_EQ(E(7)->NREC_FILE1, 0);
  const auto mov = Movimenti();
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0].Descrizione, "uno");
  EXPECT_EQ(mov[0].Prossimo, 1);
  EXPECT_EQ(mov[1].Prossimo, NessunRecordEC);
  ASSERT_TRUE(CaricaEC(&a, E(7)));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 2u);

  // A compaction that cannot finish leaves the live files as they were.
  prepara(301, 1504);
  ForceDirectories(dati + "EstCon1.SVK");  // the copy cannot be made
  CaricaChiaviEC(&a, false, false);
  EXPECT_FALSE(CompattaArchivioEC(&a));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.KEY"), vecchieChiavi);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.ARC"), vecchiMov);
  EXPECT_EQ(E(7)->NREC_FILE1, 1503);
}

// Compaction of statements longer than the blocks it reads and writes, among cancelled records:
// each element's statement reads as before, and only the living records are left, in chains.
TEST_F(EstCTest, CompactionKeepsEveryStatementAcrossBlocks) {
  const auto salva = [&](int32_t codice, int quanti, const std::string& testo) {
    StatoEstC.ListaEC.clear();
    for (int i = 1; i <= quanti; ++i) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = 1 + static_cast<uint16_t>(i % 12), m.Anno = 2024;
      m.Descrizione = testo + " " + std::to_string(i), m.Operazione = std::to_string(i);
      m.Dare = i * 1.25, m.Progressivo = i;
      StatoEstC.ListaEC.push_back(m);
    }
    ASSERT_TRUE(SalvaEC(&a, E(codice)));
  };
  Rispondi(true, 2);  // create the movement file and the key file
  CaricaChiaviEC(&a, false, false);
  salva(7, 1100, "primo");
  salva(8, 3, "altro");
  salva(7, 1500, "lungo");  // the first chain of 7 is cancelled
  salva(9, 2, "nove");
  salva(9, 0, "");          // and 9's whole statement
  std::vector<std::vector<std::string>> prima;
  for (int32_t codice : {7, 8, 9}) {
    ASSERT_TRUE(CaricaEC(&a, E(codice)));
    prima.push_back(Righe());
  }
  const std::string vecchiMov = qortest::ReadFileBytes(dati + "EstCon1.ARC");
  ASSERT_TRUE(CompattaArchivioEC(&a));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "EstCon1.SVA"), vecchiMov);
  EXPECT_EQ(Movimenti().size(), 1503u);
  EXPECT_EQ(Chiavi().size(), 2u);  // 9 has no movements left: its key goes
  CaricaChiaviEC(&a, false, false);
  size_t i = 0;
  for (int32_t codice : {7, 8, 9}) {
    ASSERT_TRUE(CaricaEC(&a, E(codice)));
    EXPECT_EQ(Righe(), prima[i++]) << codice;
  }
  for (const RecMovEstC& m : Movimenti()) EXPECT_EQ(m.Stato, 'N');
  LiberaEC();
}

TEST_F(EstCTest, SummaryFieldsOfTheMasterRecord) {
  SetClock(EncodeDate(2025, 6, 15));
  AggiornaDataOggi();
  // An invoice's own posting writes "Ns ..." on a client's statement, "V/s ..." on a supplier's.
  const char* documento = "Ns Fattura";
  auto mov = [&](int g, int m, int y, double dare, double avere, const char* op, int32_t prog) {
    RecMovEstC r;
    r.Giorno = g, r.Mese = m, r.Anno = y, r.Dare = dare, r.Avere = avere, r.Operazione = op, r.Progressivo = prog;
    r.Descrizione = (dare > 0) == (std::string(documento) == "Ns Fattura") ? documento : "Pagamento";
    return r;
  };
  auto carica = [&] {
    StatoEstC.ListaEC = {mov(15, 6, 2024, 100, 0, "A1", 1), mov(16, 6, 2024, 50, 0, "A2", 2),
                         mov(10, 2, 2025, 200, 0, "B1", 3), mov(11, 2, 2025, 0, 120, "P1", 4)};
  };
  const auto f = [](double x) { return FormattaNumero(ParametriSys.FormatoImportiEstC, false, x); };
  ParametriSys.AggiornaAnagDaEstC = 1;
  ParametriSys.SaldoAvereMenoDareOk = true;
  carica();
  AggiornaCampiEC(&a, E(7));
  EXPECT_EQ(Campo(E(7), 11), f(100));  // today of last year counts, tomorrow does not
  EXPECT_EQ(Campo(E(7), 12), f(200));
  EXPECT_EQ(Campo(E(7), 13), FormattaNumero(10, false, 100));
  EXPECT_EQ(Campo(E(7), 14), f(120 - 350));
  EXPECT_EQ(Campo(E(7), 15), f(350));
  EXPECT_EQ(Campo(E(7), 16), "10/02/2025-B1");
  EXPECT_EQ(Campo(E(7), 17), f(200));
  EXPECT_EQ(Campo(E(7), 41), f(350));  // less than a year: divided by 1
  // Written to the record file too.
  std::string t;
  int32_t codice = 0;
  char stato = 0;
  ApriArchivio(&a, false, true);
  LeggiRecordAnagrafica(&a, E(7)->NUM_REC, codice, stato, t);
  CHIUDI_ARC_REC(&a);
  EXPECT_EQ(t.substr(20, 20), E(7)->STR_ELEM.s.substr(20, 20));

  ParametriSys.AggiornaAnagDaEstC = 2;
  AggiornaCampiEC(&a, E(7));
  EXPECT_EQ(Campo(E(7), 11), f(150));
  EXPECT_EQ(Campo(E(7), 13), FormattaNumero(10, false, (200.0 - 150) / 150 * 100));

  // Zero values are written empty, except the balance.
  StatoEstC.ListaEC = {mov(1, 1, 2025, 0, 0, "", 1)};
  AggiornaCampiEC(&a, E(7));
  EXPECT_EQ(Campo(E(7), 11), "");
  EXPECT_EQ(Campo(E(7), 16), "");
  EXPECT_EQ(Campo(E(7), 14), f(0));
  // A supplier's turnover is its credit, the average in field 31.
  ParametriSys.AggiornaAnagDaEstC = 0;
  StatoEstC.ListaEC = {mov(1, 1, 2025, 5, 0, "", 1)};
  Elemento(20, "x");
  ParametriSys.AggiornaAnagDaEstC = 1;
  a.TipoArc7 = AFornitori7;
  documento = "V/s Fattura";
  carica();
  AggiornaCampiEC(&a, E(8));
  EXPECT_EQ(Campo(E(8), 12), f(120));
  LiberaEC();
  ResetClock();
}

// Turnover counts the documents' own movements, invoices less credit notes; collections, a
// returned bank receipt re-debited with its charges are neither turnover nor the last supply.
TEST_F(EstCTest, TurnoverIsInvoicesLessCreditNotes) {
  SetClock(EncodeDate(2026, 5, 4));
  AggiornaDataOggi();
  ParametriSys.AggiornaAnagDaEstC = 2;
  ParametriSys.SaldoAvereMenoDareOk = true;
  const auto f = [](double x) { return FormattaNumero(ParametriSys.FormatoImportiEstC, false, x); };
  auto mov = [](int g, int m, int y, const char* descr, double dare, double avere, const char* op) {
    RecMovEstC r;
    r.Giorno = g, r.Mese = m, r.Anno = y, r.Descrizione = descr, r.Dare = dare, r.Avere = avere, r.Operazione = op;
    return r;
  };
  struct Caso {
    const char* nome;
    std::vector<RecMovEstC> movimenti;
    std::string precedente, attuale, complessivo, ultima, importoUltima;
  };
  const Caso casi[] = {
      {"Rossi",
       {mov(10, 3, 2025, "Ns Fattura", 1500, 0, "01"), mov(20, 6, 2025, "Ns Fattura", 600, 0, "02"),
        mov(30, 6, 2025, "Ns Nota di Credito", 0, 100, "03"), mov(15, 7, 2025, "Incasso doc. 01", 0, 1000, "01")},
       f(2000), "", f(2000), "20/06/2025-02", f(600)},
      {"Bianchi",
       {mov(16, 12, 2025, "Ns Fattura", 800, 0, "07"), mov(10, 1, 2026, "Incasso RiBa doc. 07", 0, 800, "07"),
        mov(20, 1, 2026, "RiBa insoluta doc. 07", 800, 0, "07"), mov(20, 1, 2026, "Spese insoluto", 5, 0, "")},
       f(800), "", f(800), "16/12/2025-07", f(800)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    StatoEstC.ListaEC = c.movimenti;
    AggiornaCampiEC(&a, E(7));
    EXPECT_EQ(Campo(E(7), 11), c.precedente);
    EXPECT_EQ(Campo(E(7), 12), c.attuale);
    EXPECT_EQ(Campo(E(7), 15), c.complessivo);
    EXPECT_EQ(Campo(E(7), 16), c.ultima);
    EXPECT_EQ(Campo(E(7), 17), c.importoUltima);
  }
  LiberaEC();
  ResetClock();
}

}  // namespace qoglEstC_test
