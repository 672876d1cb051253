#include "archive/qoglPnot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoglPnot_test {

const std::string kFixture = std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/";

class PnotTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = dati;
  }
  void Copia(const std::string& nome, const std::string& come = "") {
    ASSERT_TRUE(CopyFile(kFixture + nome, dati + (come.empty() ? nome : come)));
  }
  void Rete() {
    ::Rete.MultiUtenteOk = true;
    ::Rete.NumeroPostazioni = 3;
    ::Rete.NumPostazione = 2;
    ::Rete.PrimaPostazioneOk = false;
    ASSERT_TRUE(CreaRecMultiUt());
  }
  std::vector<std::string> Righe(const std::string& nome) { return qortest::ReadLines(dati + nome); }
};

TEST_F(PnotTest, CardReadsAnyRealFormAndSavesSortedInTheWritersForm) {
  Copia("M0300003.25");
  UltPnot.PnotNumeroConto = "03";
  PrimaNota.SchedaUnicaOk = false;
  EXPECT_EQ(PercorsoScheda(3, 2025), dati + "M0300003.25");
  ASSERT_EQ(CaricaScheda(PercorsoScheda(3, 2025), true), 4);  // the trailing blank lines are no movement
  const RecMovPnota& m = PrimaNota.ListaMovPnota.front();
  EXPECT_EQ(m.DataCompatta, CompattaData(5, 3, 2025));
  EXPECT_EQ(m.Giorno, 5);
  EXPECT_EQ(m.Mese, 3);
  EXPECT_EQ(m.Anno, 2025);
  EXPECT_DOUBLE_EQ(m.Importo, 1234.5);
  EXPECT_EQ(m.Codice, "E0001");
  EXPECT_EQ(m.Progressivo, 1005);
  std::vector<double> importi;
  for (const RecMovPnota& x : PrimaNota.ListaMovPnota) importi.push_back(x.Importo);
  EXPECT_EQ(importi, (std::vector<double>{1234.5, 250.5, -70, 0}));  // "abc" reads as 0
  EXPECT_EQ(PrimaNota.ListaMovPnota.back().Progressivo, 0);        // "x" too

  OrdinaScheda();
  ASSERT_TRUE(SalvaScheda(dati + "M0300003.25"));
  EXPECT_EQ(qortest::ReadFileBytes(dati + "M0300003.25"), qortest::ReadFileBytes(kFixture + "M0300003.25.salvata"));
  EXPECT_EQ(FormattaRealeEsteso(1234.5), " 1.23450000000000E+0003");

  // A card whose only movement is blank is deleted.
  LiberaScheda();
  PrimaNota.ListaMovPnota.push_back(RecMovPnota{CompattaData(1, 3, 2025), 1, 3, 2025, " ", "  ", 5, 7});
  ASSERT_TRUE(SalvaScheda(dati + "M0300003.25"));
  EXPECT_FALSE(FileExists(dati + "M0300003.25"));
}

// A card sorts by day, then number; equal ones keep their file order, whatever was read.
TEST_F(PnotTest, ACardSortsByDayThenNumberKeepingTiesInFileOrder) {
  struct Caso {
    std::vector<std::pair<int32_t, int32_t>> movimenti;  // day, number (the annotation is the position)
    std::string attesa;                                  // positions after the sort
  } casi[] = {
      {{{1, 5}, {2, 1}, {3, 0}}, "012"},              // already in order
      {{{3, 9}, {2, 9}, {1, 9}}, "210"},
      {{{2, 7}, {2, 3}, {2, 3}, {1, 3}}, "3120"},      // equal keys keep file order
      {{{5, 0}, {5, -2}, {0, 4}, {5, 2147483647}}, "2103"},  // no date first, numbers as signed
  };
  for (const Caso& c : casi) {
    LiberaScheda();
    for (size_t i = 0; i < c.movimenti.size(); ++i) {
      RecMovPnota m;
      m.DataCompatta = c.movimenti[i].first ? CompattaData(c.movimenti[i].first, 3, 2025) : 0;
      m.Progressivo = c.movimenti[i].second;
      m.Annotazione = std::to_string(i);
      PrimaNota.ListaMovPnota.push_back(m);
    }
    OrdinaScheda();
    std::string ordine;
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota) ordine += m.Annotazione;
    EXPECT_EQ(ordine, c.attesa);
    EXPECT_EQ(PrimaNota.ListaMovPnota.back().Giorno, c.movimenti[static_cast<size_t>(c.attesa.back() - '0')].first);
  }
  LiberaScheda();
}

TEST_F(PnotTest, BalancesFileRoundTripsByteForByte) {
  Copia("SLD00003.25");
  CaricaSaldi("03", 2025);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 1500.75);
  EXPECT_DOUBLE_EQ(SommaEntrateMesi(12), 100 * 11 + 1500.75);
  EXPECT_DOUBLE_EQ(SommaUsciteMesi(2), 50);
  EXPECT_DOUBLE_EQ(SommaUsciteMesi(0), 0);
  EXPECT_DOUBLE_EQ(SommaUsciteMesi(40), 300);
  ASSERT_TRUE(SalvaSaldi("03", 2025));
  std::vector<std::string> attese = qortest::ReadLines(kFixture + "SLD00003.25");
  attese[2] = FormattaRealeEsteso(1500.75);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "SLD00003.25"), qortest::JoinLines(attese));
  // A missing file reads as zeros.
  CaricaSaldi("03", 2024);
  EXPECT_DOUBLE_EQ(SommaEntrateMesi(12), 0);
}

// Amounts of the cards and balance files of the shared folder are read as hostile input: beyond
// what an amount field holds (the bound of the amounts typed in the card) they read as 0, like a
// text that is no number, and the user is told the file and the row, once a run.
TEST_F(PnotTest, HostileCardAmountsReadAsZeroAndTheirRowIsReported) {
  struct Caso {
    const char* testo;
    double valore;
    bool segnalato;
  } casi[] = {
      {" 1.23450000000000E+0003", 1234.5, false},
      {"250.5", 250.5, false},
      {"+7", 7, false},
      {"", 0, false},
      {"90000000000000", 9e13, false},  // the largest amounts a double carries to the cent
      {"-90000000000000", -9e13, false},
      {"1e14", 0, true},
      {"1e21", 0, true},
      {" 1.00000000000000E+0030", 0, true},
      {"-1e21", 0, true},
      {"1e400", 0, true},
      {"inf", 0, true},
      {"nan", 0, true},
      {"1,5", 0, true},
      {"abc", 0, true},
      {"1.5\x07\x1b[2J", 0, true},
  };
  std::string scheda;
  for (const Caso& c : casi) scheda += "1012610\r\n" + std::string(c.testo) + "\r\nNota\r\nE0001|1\r\n";
  qortest::WriteFileBytes(dati + "M0300003.25", scheda);
  UltPnot.PnotNumeroConto = "03";
  PrimaNota.SchedaUnicaOk = false;
  for (int volta = 0; volta < 2; ++volta) {
    ModalDriver::Reset();
    ASSERT_EQ(CaricaScheda(PercorsoScheda(3, 2025), true), static_cast<int>(std::size(casi)));
    std::string detto;
    for (const std::string& d : qortest::Domande()) detto += d + "\n";
    size_t i = 0;
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
      const Caso& c = casi[i++];
      SCOPED_TRACE(c.testo);
      EXPECT_EQ(m.Importo, c.valore);
      const std::string riga = "l'importo della riga " + std::to_string(4 * i - 2) + " (";
      // Told at the first reading only.
      EXPECT_EQ(detto.find(riga) != std::string::npos, c.segnalato && volta == 0) << detto;
    }
    EXPECT_EQ(detto.find('\x1b'), std::string::npos) << "the row's text is shown cleaned";
  }

  // A balance file: the same bound, the same report.
  std::string saldi;
  for (int r = 1; r <= 24; ++r) saldi += (r == 3 ? std::string("1e21") : std::string(" 1.00000000000000E+0002")) + "\r\n";
  qortest::WriteFileBytes(dati + "SLD00003.25", saldi);
  ModalDriver::Reset();
  CaricaSaldi("03", 2025);
  EXPECT_EQ(PrimaNota.EntrateMese[3], 0);  // month 3's receipts
  EXPECT_EQ(SommaEntrateMesi(12), 1100);
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Nel file \"SLD00003.25\" l'importo della riga 3 (\"1e21\")"), std::string::npos)
      << qortest::Domande()[0];
}

TEST_F(PnotTest, AccountsAndTheActiveAccount) {
  Copia("Conti.Dat");
  struct {
    int n;
    char tipo;
  } casi[] = {{1, 'C'}, {2, 'B'}, {3, 'B'}, {4, 'C'}, {5, 'N'}, {7, 'C'}, {100, 'C'}, {0, 'C'}};
  for (const auto& c : casi) EXPECT_EQ(LeggiTipoContoNumero(c.n), c.tipo) << c.n;
  EXPECT_EQ(EstraiNumeroConto(" B0003 "), "03");
  EXPECT_EQ(LeggiDescrizioneConto("B0003"), "Banca Sella");
  EXPECT_EQ(LeggiDescrizioneConto("09"), "09");
  EXPECT_EQ(CercaCodiceConto("Fondo spese"), "Z0004");
  EXPECT_EQ(CercaCodiceConto(""), "");
  // 100 is never looked up: a file with a hundred bank accounts still gives C.
  std::string cento;
  for (int i = 1; i <= 100; ++i) cento += "B0001\r\nBanca\r\n";
  qortest::WriteFileBytes(dati + "Conti.Dat", cento);
  EXPECT_EQ(LeggiTipoContoNumero(100), 'C');
  EXPECT_EQ(LeggiTipoContoNumero(99), 'B');
  Copia("Conti.Dat");

  ImpostaContoAttivo("Banca Sella");
  EXPECT_EQ(UltPnot.PnotNumeroConto, "03");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'B');
  EXPECT_EQ(PercorsoCodici(), dati + "CodBanca.cmv");
  ImpostaContoAttivo("Fondo spese");
  EXPECT_EQ(UltPnot.PnotTipoConto, 'C');
  ImpostaContoAttivo("non esiste");
  EXPECT_EQ(UltPnot.PnotNumeroConto, "04");

  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  ImpostaContoAttivo("Conto unico");
  EXPECT_TRUE(PrimaNota.SchedaUnicaOk);
  EXPECT_EQ(PercorsoScheda(3, 2025), dati + "Msc00005.Unc");
  TSaveContoAttivo vuota;
  RipristinaContoAttivo(vuota);  // never filled: nothing changes
  EXPECT_EQ(UltPnot.PnotDescrConto, "Conto unico");
  RipristinaContoAttivo(copia);
  EXPECT_EQ(UltPnot.PnotDescrConto, "Fondo spese");
  EXPECT_FALSE(PrimaNota.SchedaUnicaOk);
}

TEST_F(PnotTest, RegistrationNumbers) {
  // Single-user too: each number is written to the file when taken, so a program killed later
  // never hands it out again.
  LoadNumProgrPNota(false);
  EXPECT_EQ(LeggiProssimoProgressivo(), 1000);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NumPrgPN.dat"), "1001\r\n");
  EXPECT_EQ(LeggiProssimoProgressivo(), 1001);
  EXPECT_EQ(AssegnaNumeroProgressivo("A12"), "A12");
  EXPECT_EQ(PrimaNota.NumProgrPNota, 1002);
  EXPECT_EQ(AssegnaNumeroProgressivo(" "), "1002");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NumPrgPN.dat"), "1003\r\n");
  // A station whose copy in memory is behind takes the file's number, not its own.
  PrimaNota.NumProgrPNota = 1000;
  EXPECT_EQ(LeggiProssimoProgressivo(), 1003);

  // Network use without the file: 1000, and 1001 is left.
  DeleteFile(dati + "NumPrgPN.dat");
  PrimaNota = RecPrimaNota{};
  Rete();
  EXPECT_EQ(LeggiProssimoProgressivo(), 1000);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NumPrgPN.dat"), "1001\r\n");
  // Another station took numbers meanwhile.
  qortest::WriteFileBytes(dati + "NumPrgPN.dat", "1500\r\n");
  EXPECT_EQ(LeggiProssimoProgressivo(), 1500);
  // An unreadable file is reported; the count goes on from this station's highest number.
  ModalDriver::Reset();
  qortest::WriteFileBytes(dati + "NumPrgPN.dat", "xx\r\n");
  EXPECT_EQ(LeggiProssimoProgressivo(), 1501);
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Dati numerici errati in: " + dati + "NumPrgPN.dat");
  EXPECT_EQ(qortest::ReadFileBytes(dati + "NumPrgPN.dat"), "1502\r\n");
  qortest::WriteFileBytes(dati + "NumPrgPN.dat", "xx\r\n");
  LoadNumProgrPNota(true);
  EXPECT_EQ(PrimaNota.NumProgrPNota, 1502);
}

// What the close writes, the next start reads back without a word, whatever the number.
TEST_F(PnotTest, TheNumberWrittenAtCloseReadsBackAtTheNextStart) {
  for (int32_t n : {1, 1000, 1003, 99999999, NumeroProgressivoMassimo}) {
    SCOPED_TRACE(n);
    ModalDriver::Reset();
    PrimaNota.NumProgrPNota = n;
    SaveNumProgrPNota(true);
    PrimaNota = RecPrimaNota{};
    LoadNumProgrPNota(true);
    EXPECT_EQ(PrimaNota.NumProgrPNota, n);
    EXPECT_TRUE(ModalDriver::Shown().empty());
  }
  // A number with blanks around it, as older files have it.
  qortest::WriteFileBytes(dati + "NumPrgPN.dat", " 1234 \r\n");
  LoadNumProgrPNota(true);
  EXPECT_EQ(PrimaNota.NumProgrPNota, 1234);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// The last number a 32-bit count can hand out leaves no successor: the count says it has run
// out instead of wrapping to a negative number or writing one.
TEST_F(PnotTest, ARegistrationNumberAtTheTopOfTheRangeIsNeverWrapped) {
  const std::string percorso = dati + "NumPrgPN.dat";
  const std::string esaurita = "Errore: Numerazione progressiva esaurita in: " + percorso;
  // Single-user, from the file as in network use.
  qortest::WriteFileBytes(percorso, "2147483646\r\n");
  LoadNumProgrPNota(true);
  EXPECT_EQ(LeggiProssimoProgressivo(), 2147483646);
  EXPECT_TRUE(ModalDriver::Shown().empty());
  EXPECT_EQ(LeggiProssimoProgressivo(), 0);
  EXPECT_EQ(AssegnaNumeroProgressivo(""), "");
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().back().Text, esaurita);
  EXPECT_EQ(PrimaNota.NumProgrPNota, 2147483647);
  EXPECT_EQ(qortest::ReadFileBytes(percorso), "2147483647\r\n");

  // Network use: the file's number is taken under its lock.
  Rete();
  struct Caso {
    const char* file;
    int32_t inMemoria;   // the next number as this station knows it
    int32_t numero;      // handed out
    const char* dopo;    // the file afterwards
    bool esaurita;
  } casi[] = {
      {"2147483646\r\n", 1000, 2147483646, "2147483647\r\n", false},
      {"2147483647\r\n", 1000, 0, "2147483647\r\n", true},
      // No 32-bit number: damaged, and the count goes on from this station's, if it can.
      {"2147483648\r\n", 1000, 1000, "1001\r\n", false},
      {"2147483648\r\n", 2147483647, 0, "2147483648\r\n", true},
      {"1500\r\n", 2147483647, 0, "1500\r\n", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    ModalDriver::Reset();
    PrimaNota.NumProgrPNota = c.inMemoria;
    qortest::WriteFileBytes(percorso, c.file);
    EXPECT_EQ(LeggiProssimoProgressivo(), c.numero);
    EXPECT_EQ(qortest::ReadFileBytes(percorso), c.dopo);
    EXPECT_EQ(!ModalDriver::Shown().empty() && ModalDriver::Shown().back().Text == esaurita, c.esaurita);
  }
}

TEST_F(PnotTest, PostingToMonthlyAndSingleCardAccountsWithTheCounterpart) {
  Copia("Conti.Dat");
  ParametriSys.AggiornaContoPnotaOk = true;
  ParametriSys.ContoIncassiPagamenti = 2;
  ParametriSys.CodMovIncassi = "conto";
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  std::string suffisso;
  const int32_t p = RegistraPrimaNota(5, 3, 2025, 3, "E0001", "Fatt. 12", "Banca Sella", 100.5, true, true, false,
                                      true, suffisso);
  EXPECT_EQ(p, 1000);
  EXPECT_EQ(suffisso, " su Banca Sella");
  EXPECT_EQ(Righe("M0300003.25"),
            (std::vector<std::string>{std::to_string(CompattaData(5, 3, 2025)), FormattaRealeEsteso(100.5), "Fatt. 12",
                                      "E0001|1000"}));
  EXPECT_EQ(Righe("M0300002.25"),
            (std::vector<std::string>{std::to_string(CompattaData(5, 3, 2025)), FormattaRealeEsteso(100.5),
                                      "Fatt. 12 su Banca Sella", "E0003|1000"}));
  CaricaSaldi("03", 2025);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 100.5);
  // The active account is as it was.
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");

  // A single-card account: its one card, no balances.
  const int32_t q = RegistraPrimaNota(6, 4, 2025, 5, "U0002", "Spese", "Conto unico", 7, false, false, false, true,
                                      suffisso);
  EXPECT_EQ(q, 1001);
  EXPECT_EQ(Righe("Msc00005.Unc").size(), 4u);
  EXPECT_FALSE(FileExists(dati + "SLD00005.25"));
  RegistraPrimaNota(7, 5, 2025, 5, "U0002", "Altre", "Conto unico", 8, false, false, false, true, suffisso);
  EXPECT_EQ(Righe("Msc00005.Unc").size(), 8u);

  // A zero amount with a counterpart warns and still posts; the account comes from the text.
  ModalDriver::Reset();
  RegistraPrimaNota(8, 3, 2025, 0, "U0003", "Zero", "003Banca Sella", 0, true, false, true, true, suffisso);
  ASSERT_FALSE(ModalDriver::Shown().empty());
  EXPECT_EQ(ModalDriver::Shown().front().Text, "Attenzione. Reg. con importo = 0 su \"003Banca Sella\"");
  EXPECT_EQ(suffisso, "");
  EXPECT_EQ(Righe("M0300003.25").size(), 8u);
  EXPECT_EQ(Righe("M0300002.25").back(), "UPF01|1003");
}

// The card and its month's total are one posting: a total that cannot be written takes the
// movement back with it, and both messages say so.
TEST_F(PnotTest, BalancesThatCannotBeWrittenAreReportedAndTheMovementIsUndone) {
  Copia("Conti.Dat");
  ForceDirectories(dati + "SLD00001.25");  // a folder in the way of the balances file
  ModalDriver::Reset();
  EXPECT_FALSE(AggiungiRegistrazione(1, 2, 2025, 1, 7, "E0001", "Incasso", 10));
  std::vector<std::string> detto;
  for (const auto& m : ModalDriver::Shown()) detto.push_back(m.Text);
  ASSERT_GE(detto.size(), 2u);
  EXPECT_EQ(detto[detto.size() - 2], "Errore: Nel salvataggio saldi");
  EXPECT_NE(detto.back().find("annullata per intero"), std::string::npos) << detto.back();
  EXPECT_FALSE(FileExists(dati + "M0200001.25"));
  // Nothing to post.
  EXPECT_FALSE(AggiungiRegistrazione(1, 2, 2025, 1, 8, " ", "", 0));
  EXPECT_FALSE(AggiungiRegistrazione(1, 2, 2025, 0, 8, "E0001", "x", 1));
}

// A movement added after a write cut short, or to a card ending in a blank line, used to be read
// one line out: amount 2.50 and code "Incas" from the next one's lines, plus an empty movement.
// The card is cut back to its last whole movement first.
TEST_F(PnotTest, AMovementAfterACutWriteOrABlankLineReadsWhole) {
  Copia("Conti.Dat");
  const std::string intero = "1012066\r\n 5.00000000000000E+0000\r\nPrimo\r\nE0001|6\r\n";
  struct Caso {
    const char* nome;
    std::string coda;
    bool avviso;
  } casi[] = {{"riga vuota in fondo", "\r\n", false},
              {"righe vuote in fondo", "\r\n  \r\n\r\n", false},
              {"movimento a metà", "1012066\r\n 2.5", true},
              {"tre righe di quattro", "1012066\r\n 2.50000000000000E+0000\r\n\r\n", true},
              {"riga senza fine", "1012066\r\n 2.50000000000000E+0000\r\nTerzo\r\nE0001|", true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const std::string& prima : {std::string(), intero}) {
      qortest::WriteFileBytes(dati + "M0200001.25", prima + c.coda);
      ModalDriver::Reset();
      ASSERT_TRUE(AggiungiRegistrazione(3, 2, 2025, 1, 7, "E0001", "Incasso", 10));
      EXPECT_EQ(!ModalDriver::Shown().empty(), c.avviso);
      if (c.avviso) {
        EXPECT_EQ(ModalDriver::Shown().back().Text,
                  "Nella scheda " + dati + "M0200001.25 è stato tolto un movimento incompleto (scrittura interrotta)");
      }
      UltPnot.PnotNumeroConto = "01";
      PrimaNota.SchedaUnicaOk = false;
      ASSERT_EQ(CaricaScheda(dati + "M0200001.25", true), prima.empty() ? 1 : 2);
      const RecMovPnota& m = PrimaNota.ListaMovPnota.back();
      EXPECT_DOUBLE_EQ(m.Importo, 10);
      EXPECT_EQ(m.Codice, "E0001");
      EXPECT_EQ(m.Annotazione, "Incasso");
      EXPECT_EQ(m.Progressivo, 7);
      EXPECT_EQ(m.Giorno, 3);
      if (!prima.empty()) {
        EXPECT_EQ(PrimaNota.ListaMovPnota.front().Annotazione, "Primo");
      }
    }
  }
  // A real write cut by the disk's end, in a child; the next posting in this process reads whole.
  DeleteFile(dati + "M0200001.25");
  ASSERT_TRUE(AggiungiRegistrazione(2, 2, 2025, 1, 5, "E0001", "Primo", 5));
  const int64_t dimensione = static_cast<int64_t>(qortest::ReadFileBytes(dati + "M0200001.25").size());
  qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(dimensione + 20);
    return AggiungiRegistrazione(2, 2, 2025, 1, 6, "U0001", "Tagliato", 99) ? 1 : 0;
  });
  // The posting undoes its cut movement at once; whatever a cut could still leave, the next append
  // starts from the last whole movement.
  ASSERT_GE(qortest::ReadFileBytes(dati + "M0200001.25").size(), static_cast<size_t>(dimensione));
  ASSERT_TRUE(AggiungiRegistrazione(3, 2, 2025, 1, 7, "E0001", "Incasso", 10));
  ASSERT_EQ(CaricaScheda(dati + "M0200001.25", true), 2);
  EXPECT_EQ(PrimaNota.ListaMovPnota.front().Annotazione, "Primo");
  EXPECT_DOUBLE_EQ(PrimaNota.ListaMovPnota.back().Importo, 10);
  EXPECT_EQ(PrimaNota.ListaMovPnota.back().Codice, "E0001");
}

TEST_F(PnotTest, ACardLockedByAnotherStationIsNotWritten) {
  Copia("Conti.Dat");
  Rete();
  AggiungiFileBloccato(dati + "M0200001.25");  // as another station holds it
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  EXPECT_FALSE(AggiungiRegistrazione(1, 2, 2025, 1, 7, "E0001", "Incasso", 10));
  EXPECT_FALSE(FileExists(dati + "M0200001.25"));
  EXPECT_FALSE(FileExists(dati + "SLD00001.25"));
  // Free again: the posting takes the lock and gives it back.
  SbloccaFileArchivio(dati + "M0200001.25");
  EXPECT_TRUE(AggiungiRegistrazione(1, 2, 2025, 1, 7, "E0001", "Incasso", 10));
  bool aperto = false;
  EXPECT_TRUE(PrendiFileBloccato(aperto, dati + "M0200001.25"));
}

TEST_F(PnotTest, RemovingARegistrationKeepsTheBalancesInStep) {
  Copia("Conti.Dat");
  AggiungiRegistrazione(4, 3, 2025, 1, 10, "U0001", "Affitto", 300);
  AggiungiRegistrazione(4, 3, 2025, 1, 11, "U0001", "Affitto", 300);
  AggiungiRegistrazione(4, 3, 2025, 1, 12, "E0001", "Vendita", 50);
  CaricaSaldi("01", 2025);
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], 600);

  EXPECT_FALSE(CancellaRegistrazione(4, 3, 2025, 1, "U0001", ""));     // an empty text matches nothing
  EXPECT_FALSE(CancellaRegistrazione(5, 3, 2025, 1, "U0001", "aff"));  // another day
  EXPECT_TRUE(CancellaRegistrazione(4, 3, 2025, 1, "U0001", "aff"));
  CaricaScheda(dati + "M0300001.25", true);
  ASSERT_EQ(PrimaNota.ListaMovPnota.size(), 2u);
  EXPECT_EQ(PrimaNota.ListaMovPnota.front().Progressivo, 11);  // only the first went
  CaricaSaldi("01", 2025);
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], 300);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 50);
  // Rebuilding gives the same totals.
  RicalcolaSaldiConto("01", 2025);
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], 300);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], 50);

  // A single-card account's movements can be removed too.
  AggiungiRegistrazione(9, 6, 2025, 5, 20, "E0004", "Deposito", 10);
  EXPECT_TRUE(CancellaRegistrazione(9, 6, 2025, 5, "E0004", "depos"));
  EXPECT_FALSE(FileExists(dati + "Msc00005.Unc"));
}

// Rebuilding the balances of many accounts ("Totali Conti") used to rewrite every balances file
// month by month; a file that already holds the cards' totals is now left as it is, and a year
// whose cards changed is written once, whole.
TEST_F(PnotTest, RebuildingLeavesBalancesThatAgreeWithTheCardsUntouched) {
  Copia("Conti.Dat");
  UltPnot.PnotNumeroConto = "01";
  ImpostaTipoContoAttivo('C');
  const std::string giorno = std::to_string(CompattaData(3, 2, 2025));
  qortest::WriteFileBytes(dati + "M0200001.25", giorno + "\r\n100\r\nVendita\r\nE0001|1\r\n" + giorno +
                                                    "\r\n0.5\r\nSpesa\r\nU0001|2\r\n");
  struct Caso {
    std::string nome, saldi;
    bool riscritto;
  } casi[] = {
      {"manca", "", true},
      // The same totals in another real form: left as it is.
      {"uguale", "0\r\n100\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                 "0\r\n5E-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
       false},
      {"diverso", "0\r\n99\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                  "0\r\n5E-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n7\r\n",
       true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DeleteFile(dati + "SLD00001.25");
    if (!c.saldi.empty()) qortest::WriteFileBytes(dati + "SLD00001.25", c.saldi);
    RicalcolaSaldiConto("01", 2025);
    const std::string testo = qortest::ReadFileBytes(dati + "SLD00001.25");
    EXPECT_EQ(testo == c.saldi, !c.riscritto);
    CaricaSaldi("01", 2025);
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[2], 100);
    EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[2], 0.5);
    EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[12], 0);
    EXPECT_FALSE(FileBloccatoQui(dati + "SLD00001.25"));
  }
}

// The rebuilt year is written aside and renamed: killed at any write, or cut by a full disk, the
// old balances are whole or the new ones are.
TEST_F(PnotTest, AKilledOrFullDiskRebuildKeepsWholeBalances) {
  Copia("Conti.Dat");
  UltPnot.PnotNumeroConto = "01";
  ImpostaTipoContoAttivo('C');
  qortest::WriteFileBytes(dati + "M0500001.25",
                          std::to_string(CompattaData(3, 5, 2025)) + "\r\n42\r\nVendita\r\nE0001|1\r\n");
  std::string vecchi;
  for (int i = 0; i < 24; ++i) vecchi += "1\r\n";
  qortest::WriteFileBytes(dati + "SLD00001.25", vecchi);
  auto ricalcola = [] {
    ModalDriver::Reset();
    RicalcolaSaldiConto("01", 2025);
    return 0;
  };
  bool ucciso = true;
  int uccisioni = 0;
  for (int n = 1; ucciso && n < 30; ++n) {
    SCOPED_TRACE(n);
    std::fflush(nullptr);
    ucciso = qortest::UccidiAllaChiamata(ricalcola, n);
    uccisioni += ucciso;
    const std::string ora = qortest::ReadFileBytes(dati + "SLD00001.25");
    if (ora != vecchi) {
      CaricaSaldi("01", 2025);
      EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[5], 42);
      EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[1], 0);
      EXPECT_EQ(Righe("SLD00001.25").size(), 24u);
    }
    qortest::WriteFileBytes(dati + "SLD00001.25", vecchi);
  }
  EXPECT_GE(uccisioni, 1);
  EXPECT_FALSE(ucciso);
  // No room for the new file: the old one stays and the failure is told.
  std::fflush(nullptr);
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              qortest::LimitaDimensioneFile(static_cast<int64_t>(vecchi.size()));
              ModalDriver::Reset();
              RicalcolaSaldiConto("01", 2025);
              const auto mostrati = ModalDriver::Shown();
              const bool detto = !mostrati.empty() && mostrati.back().Text.find("Nel salvataggio saldi") != std::string::npos;
              return detto && qortest::ReadFileBytes(dati + "SLD00001.25") == vecchi ? 0 : 2;
            }),
            0);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "SLD00001.25"), vecchi);
}

// Two stations posting to different months of one account: each month's card has its own lock,
// but both rewrite the one balances file, so without a lock of that file one station's reload and
// rewrite drops what the other has just added.
TEST_F(PnotTest, TwoStationsPostingDifferentMonthsKeepEachOthersTotals) {
  Copia("Conti.Dat");
  Rete();
  AzzeraFileBloccati();
  constexpr int kVolte = 60;
  auto stazione = [&](int numero, int mese) {
    return qortest::AvviaFiglio([&, numero, mese] {
      ::Rete.NumPostazione = numero;
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);  // busy: try again
      for (int i = 0; i < kVolte; ++i)
        if (!AggiungiRegistrazione(1, mese, 2025, 1, 100 + i, mese == 2 ? "E0001" : "U0001", "Mov", 1)) return 1;
      return 0;
    });
  };
  std::fflush(nullptr);
  const pid_t a = stazione(2, 2), b = stazione(3, 3);
  EXPECT_EQ(qortest::EsitoFiglio(a), 0);
  EXPECT_EQ(qortest::EsitoFiglio(b), 0);
  CaricaSaldi("01", 2025);
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[2], kVolte);
  EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], kVolte);
  EXPECT_EQ(Righe("M0200001.25").size(), 4u * kVolte);
  // Both stations gave the balances lock back.
  bool aperto = false;
  EXPECT_TRUE(PrendiFileBloccato(aperto, dati + "SLD00001.25"));
}

TEST_F(PnotTest, MovementCodes) {
  struct {
    const char* dato;
    bool completa;
    const char* atteso;
  } formati[] = {{"+12", true, "E0012"}, {"u5", true, "U0005"}, {"+12", false, "E12"},
                 {"E0001", true, "E0001"}};
  for (const auto& c : formati) EXPECT_EQ(FormattaCodiceMovimento(c.dato, c.completa), c.atteso) << c.dato;
  // " -123 " has four characters after the sign: nothing is inserted.
  EXPECT_EQ(FormattaCodiceMovimento("-123", true), "U123");
  EXPECT_EQ(FormattaCodiceMovimento("-1234", true), "U1234");

  EXPECT_EQ(CompletaCodiceGruppo("*****"), "X0001");
  EXPECT_EQ(CompletaCodiceGruppo("**1E"), "E1001");
  EXPECT_EQ(CompletaCodiceGruppo("2*U"), "U0201");

  qortest::WriteFileBytes(dati + "CodCassa.cmv",
                          "U0002\r\nAffitto locali\r\nE0001\r\nVendite\r\nX0001\r\nGruppo\r\nE01\r\nCorto\r\n");
  ASSERT_EQ(CaricaListaCodici(dati + "CodCassa.cmv", true), 4);
  EXPECT_EQ(CercaCodiceTesto("aff"), "U0002");
  EXPECT_EQ(CercaCodiceTesto("E01"), "E01");
  EXPECT_EQ(CercaCodiceTesto("x"), "X0001");
  EXPECT_EQ(CercaCodiceTesto("a"), "a");
  EXPECT_EQ(CercaCodiceTesto("0002"), "U0002");  // by code when no description holds it
  EXPECT_EQ(CercaCodiceTesto("niente"), "");
  EXPECT_EQ(TrovaDescrizioneCodice("E0001"), "Vendite");
  EXPECT_EQ(TrovaCodiceDescrizione("Vendite", true), "E0001");
  EXPECT_EQ(TrovaCodiceDescrizione("Vendite", false), "");

  UltPnot.PnotTipoConto = 'C';
  EXPECT_EQ(LeggiDescrizioneCodice("u2"), "Affitto locali");
  EXPECT_EQ(TogliParentesiQuadre(" Vendita [12,50] banco "), "Vendita  banco");
  EXPECT_DOUBLE_EQ(LeggiValoreParentesi("Vendita [12,50] banco"), 12.5);
  EXPECT_DOUBLE_EQ(LeggiValoreParentesi("Vendita"), 0);
  UltEstCon.EstConEvidenziaRigheOk = true;
  EXPECT_EQ(CalcolaColoreCodice("E0001"), 0x008000u);
  EXPECT_EQ(CalcolaColoreCodice("U0001"), 0x0000FFu);
  UltEstCon.EstConEvidenziaRigheOk = false;
  EXPECT_EQ(CalcolaColoreCodice("E0001"), 0u);
}

// ---------------------------------------------------------------------------------------------
// A movement with its counter entry, as a posting: killed, on a full disk, on three stations

class PnotRegistrazioneTest : public PnotTest {
 protected:
  void SetUp() override {
    PnotTest::SetUp();
    Copia("Conti.Dat");
    ParametriSys.AggiornaContoPnotaOk = true;
    ParametriSys.ContoIncassiPagamenti = 2;
    ParametriSys.CodMovIncassi = "E0009";
  }
  static int Registra(const std::string& annotazione = "Fatt. 12") {
    std::string suffisso;
    bool scritto = false;
    RegistraPrimaNota(5, 3, 2025, 3, "E0001", annotazione, "Banca Sella", 100, true, true, false, false, suffisso,
                      &scritto);
    return scritto ? 0 : 1;
  }
  // The registration numbers of a card, in order.
  std::vector<int> Numeri(const std::string& nome) {
    std::vector<int> v;
    const std::vector<std::string> r = Righe(nome);
    for (size_t i = 3; i < r.size(); i += 4) v.push_back(std::atoi(r[i].substr(r[i].find('|') + 1).c_str()));
    return v;
  }
  double Entrate(const std::string& conto) {
    CaricaSaldi(conto, 2025);
    return PrimaNota.EntrateMese[3];
  }
  int NumeroNelFile() { return std::atoi(qortest::ReadFileBytes(dati + "NumPrgPN.dat").c_str()); }
  // Both cards hold the same movements, with their balances, and the next number lies past them.
  void Controlla(size_t movimenti) {
    const std::vector<int> a = Numeri("M0300003.25"), b = Numeri("M0300002.25");
    EXPECT_EQ(a.size(), movimenti);
    EXPECT_EQ(a, b) << "a movement without its counter entry";
    EXPECT_DOUBLE_EQ(Entrate("03"), 100.0 * a.size());
    EXPECT_DOUBLE_EQ(Entrate("02"), 100.0 * b.size());
    for (int n : a) EXPECT_LT(n, NumeroNelFile());
  }
};

TEST_F(PnotRegistrazioneTest, AKilledMovementIsUndoneWithItsCounterEntryAndItsNumberNeverReused) {
  int uccisi = 0, annullati = 0;
  for (int n = 1; n < 200; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    ASSERT_EQ(Registra("Prima"), 0);
    std::fflush(nullptr);
    if (!qortest::UccidiAllaChiamata([] { return Registra(); }, n)) {
      Controlla(2);
      break;
    }
    ++uccisi;
    ModalDriver::Reset();
    if (RecuperaRegistrazioniInterrotte() > 0) {
      ++annullati;
      ASSERT_FALSE(ModalDriver::Shown().empty());
      EXPECT_NE(ModalDriver::Shown().back().Text.find("annullata per intero"), std::string::npos);
    }
    const size_t dopo = Numeri("M0300003.25").size();
    EXPECT_TRUE(dopo == 1 || dopo == 2) << dopo;
    Controlla(dopo);
    // The next movement takes a number no card holds.
    ASSERT_EQ(Registra("Dopo"), 0);
    Controlla(dopo + 1);
    std::vector<int> v = Numeri("M0300003.25");
    std::sort(v.begin(), v.end());
    EXPECT_TRUE(std::adjacent_find(v.begin(), v.end()) == v.end());
  }
  EXPECT_GT(uccisi, 10);
  EXPECT_GT(annullati, 5);
}

// A power cut at any moment of the posting: after the next start the movement is on both cards
// with its balances or on neither, its number is never handed out again, and a movement that
// returned is there.
TEST_F(PnotRegistrazioneTest, APowerCutLeavesTheMovementWithItsCounterEntryOrNeither) {
  ASSERT_EQ(Registra("Prima"), 0);
  const int forzate = qortest::ProvaInterruzioni(
      dati, [] { ASSERT_EQ(Registra(), 0); },
      [&](bool ritornata, size_t) {
        ModalDriver::Reset();
        RecuperaRegistrazioniInterrotte();
        const size_t n = Numeri("M0300003.25").size();
        EXPECT_TRUE(n == 1 || n == 2) << n;
        if (ritornata) EXPECT_EQ(n, 2u);
        Controlla(n);
      });
  // The journal and its folder, the journal's removal; the counter, the two cards and their
  // balances, once each; the folder of the balances, rewritten aside.
  EXPECT_LE(forzate, 3 + 5 + 1);
}

TEST_F(PnotRegistrazioneTest, AFullDiskAtEachSizeLeavesBothOrNeitherAndSaysSo) {
  int annullati = 0;
  for (int64_t limite = 0; limite <= 3000; limite += 100) {
    SCOPED_TRACE(limite);
    TearDown();
    SetUp();
    ASSERT_EQ(Registra("Prima"), 0);
    std::fflush(nullptr);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      ModalDriver::Reset();
      const int r = Registra();
      bool detto = false;
      for (const auto& m : ModalDriver::Shown())
        detto = detto || m.Text.find("annullata per intero") != std::string::npos ||
                m.Text.find("Nessun archivio") != std::string::npos;
      return r == 0 ? 0 : detto ? 1 : 2;
    });
    ASSERT_TRUE(esito == 0 || esito == 1) << esito << ": an undone movement is told";
    Controlla(esito == 0 ? 2 : 1);
    annullati += esito;
    EXPECT_EQ(RecuperaRegistrazioniInterrotte(), 0);
  }
  EXPECT_GT(annullati, 3);
}

// Three stations posting at once, each with its stale copy of the number in memory, then closing:
// every number used once, each movement with its counter entry, and the file past them all.
TEST_F(PnotRegistrazioneTest, ThreeStationsNeverShareARegistrationNumber) {
  Rete();
  AzzeraFileBloccati();
  LoadNumProgrPNota(true);
  constexpr int kVolte = 25;
  auto stazione = [&](int numero) {
    return qortest::AvviaFiglio([&, numero] {
      ::Rete.NumPostazione = numero;
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);  // busy: try again
      for (int i = 0; i < kVolte; ++i)
        if (Registra("St" + std::to_string(numero)) != 0) return 1;
      return 0;
    });
  };
  std::fflush(nullptr);
  const pid_t a = stazione(1), b = stazione(2), c = stazione(3);
  EXPECT_EQ(qortest::EsitoFiglio(a), 0);
  EXPECT_EQ(qortest::EsitoFiglio(b), 0);
  EXPECT_EQ(qortest::EsitoFiglio(c), 0);
  std::vector<int> v = Numeri("M0300003.25");
  std::vector<int> ordinati = v;
  std::sort(ordinati.begin(), ordinati.end());
  EXPECT_TRUE(std::adjacent_find(ordinati.begin(), ordinati.end()) == ordinati.end()) << "a number used twice";
  std::vector<int> contro = Numeri("M0300002.25");
  std::sort(contro.begin(), contro.end());
  EXPECT_EQ(ordinati, contro);
  EXPECT_EQ(v.size(), 3u * kVolte);
  EXPECT_DOUBLE_EQ(Entrate("03"), 100.0 * 3 * kVolte);
  // This station, whose number in memory is still the first, posts after them: no number reused.
  EXPECT_EQ(PrimaNota.NumProgrPNota, 1000);
  ASSERT_EQ(Registra(), 0);
  EXPECT_EQ(Numeri("M0300003.25").back(), ordinati.back() + 1);
}

}  // namespace qoglPnot_test
