// The VAT table of an installation made by an earlier version, offered the new rows at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "exchange/qoAliqNatura.h"
#include "platform/os/QorFile.h"
#include "support/ArchiviDistribuiti.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

using qortest::JoinLines;
using qortest::ReadFileBytes;
using qortest::SplitLines;
using qortest::WriteFileBytes;

// The table shipped now, and as the previous version shipped it: code 0 with nature N1, no code of
// N1's own.
std::string TabellaDistribuita() { return ReadFileBytes(qortest::CartellaArchiviDistribuiti() + "AliqIva.tab"); }
std::string TabellaPrecedente() {
  std::vector<std::string> r = SplitLines(TabellaDistribuita());
  EXPECT_EQ(r.size() % 2, 0u);
  EXPECT_EQ(r[r.size() - 2], "2 200");
  r.resize(r.size() - 2);
  for (size_t i = 0; i + 1 < r.size(); i += 2)
    if (r[i] == "0") r[i + 1] = kAliquotaZeroPrecedente;
  return JoinLines(r);
}

class AliqNaturaTest : public qortest::ArchiviTest {
 protected:
  std::string Tabella() const { return dati + "AliqIva.tab"; }
  // Questions and messages shown by one start's offer.
  std::vector<std::string> Avvio() {
    const size_t prima = qortest::Domande().size();
    ProponiAliquoteNatura();
    const auto d = qortest::Domande();
    return {d.begin() + static_cast<std::ptrdiff_t>(prima), d.end()};
  }
};

TEST_F(AliqNaturaTest, TheEarlierTableIsOfferedTheNewRowsOnceAndRewrittenOnlyOnYes) {
  const std::string precedente = TabellaPrecedente();
  const struct Caso {
    const char* nome;
    std::string tabella;
    int risposta;         // 1 Sì, 2 No, 0 not asked
    std::string attesa;   // the table afterwards
  } casi[] = {
      {"precedente, Sì", precedente, 1, TabellaDistribuita()},
      {"precedente, No", precedente, 2, precedente},
      {"codice 0 cambiato dall'utente", JoinLines({"22", "Ordinaria", "0", "N1 escluse art. 15 (bolli)"}), 0,
       JoinLines({"22", "Ordinaria", "0", "N1 escluse art. 15 (bolli)"})},
      {"tabella di adesso", TabellaDistribuita(), 0, TabellaDistribuita()},
      {"N1 già su un codice proprio", JoinLines({"0", kAliquotaZeroPrecedente, "3 000", "N1 esclusi bolli"}), 1,
       JoinLines({"0", kAliquotaZeroNuova, "3 000", "N1 esclusi bolli"})},
      {"2 200 già usato", JoinLines({"0", " N1 escluse art. 15 DPR 633/72 ", "2 200", "N2.2 non soggette"}), 1,
       JoinLines({"0", kAliquotaZeroNuova, "2 200", "N2.2 non soggette", "2 300", kAliquotaZeroPrecedente})},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DeleteFile(PercorsoAliquoteNaturaProposte());
    WriteFileBytes(Tabella(), c.tabella);
    if (c.risposta) qortest::RispondiBottone(c.risposta);
    if (c.risposta == 1) qortest::Rispondi(true);  // the message that says it was done
    const auto mostrate = Avvio();
    ASSERT_EQ(mostrate.size(), c.risposta == 0 ? 0u : c.risposta == 1 ? 2u : 1u);
    if (c.risposta) EXPECT_NE(mostrate[0].find("Il codice 0 della tabella IVA è ancora"), std::string::npos) << mostrate[0];
    EXPECT_EQ(ReadFileBytes(Tabella()), c.attesa);
    // Told once.
    EXPECT_TRUE(Avvio().empty());
    EXPECT_EQ(ReadFileBytes(Tabella()), c.attesa);
  }
}

// A table under a link (it would be replaced by a file) is left alone; a rewrite that fails on a
// full disk leaves the old table whole and is offered again at the next start.
TEST_F(AliqNaturaTest, ALinkIsLeftAloneAndAFailedRewriteLeavesTheOldTableWhole) {
  const std::string altrove = dir + "AliqIvaVera.tab";
  WriteFileBytes(altrove, TabellaPrecedente());
  ASSERT_EQ(symlink(altrove.c_str(), Tabella().c_str()), 0);
  EXPECT_TRUE(Avvio().empty());
  EXPECT_EQ(ReadFileBytes(altrove), TabellaPrecedente());
  ASSERT_TRUE(DeleteFile(Tabella()));

  WriteFileBytes(Tabella(), TabellaPrecedente());
  const int esito = qortest::EsitoInFiglio([&] {
    qortest::LimitaDimensioneFile(200);
    qortest::Rispondi(true);   // Sì
    qortest::Rispondi(true);   // the error box of the failed write
    const auto mostrate = Avvio();
    return mostrate.size() == 2 && mostrate[1].find("Impossibile") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(ReadFileBytes(Tabella()), TabellaPrecedente());
  EXPECT_FALSE(FileExists(PercorsoAliquoteNaturaProposte()));
  qortest::Rispondi(true);
  qortest::Rispondi(true);
  EXPECT_EQ(Avvio().size(), 2u);
  EXPECT_EQ(ReadFileBytes(Tabella()), TabellaDistribuita());
}

// The marker of the answer planted as a link (to a file elsewhere, or to none) or a FIFO stands for
// no answer: the question is asked, the planted marker named, and the file it points at is left as
// it is; the answer given then is kept in a file of its own.
TEST_F(AliqNaturaTest, APlantedMarkerIsNoAnswerAndIsNamed) {
  std::string segno, altrove, nessuno;
  const struct Caso {
    const char* nome;
    std::function<void()> pianta;
    const char* detto;  // what the user is told the marker is, or "" (a link to nothing is no file)
  } casi[] = {
      {"link to a file elsewhere", [&] { ASSERT_EQ(symlink(altrove.c_str(), segno.c_str()), 0); },
       "è un collegamento simbolico"},
      {"link to no file", [&] { ASSERT_EQ(symlink(nessuno.c_str(), segno.c_str()), 0); }, ""},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(segno.c_str(), 0644), 0); }, "non è un file normale"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh run: a planted file is told once per run.
    TearDown();
    SetUp();
    segno = PercorsoAliquoteNaturaProposte(), altrove = dir + "AltraRisposta.dat", nessuno = dir + "Nessuna.dat";
    WriteFileBytes(Tabella(), TabellaPrecedente());
    WriteFileBytes(altrove, "Si\r\n");
    c.pianta();
    if (*c.detto) qortest::Rispondi(true);  // the error box that names the marker
    qortest::RispondiBottone(2);            // No
    const auto mostrate = Avvio();
    ASSERT_EQ(mostrate.size(), *c.detto ? 2u : 1u);
    if (*c.detto)
      EXPECT_NE(mostrate[0].find("Il file \"" + segno + "\" della cartella dei dati " + c.detto), std::string::npos)
          << mostrate[0];
    EXPECT_NE(mostrate.back().find("Il codice 0 della tabella IVA è ancora"), std::string::npos) << mostrate.back();
    EXPECT_EQ(ReadFileBytes(altrove), "Si\r\n");
    EXPECT_FALSE(FileExists(nessuno));
    EXPECT_EQ(ReadFileBytes(Tabella()), TabellaPrecedente());
    // The "No" is kept in a marker of its own: not asked again.
    EXPECT_EQ(ReadFileBytes(segno), "No\r\n");
    EXPECT_TRUE(Avvio().empty());
  }
}

}  // namespace
