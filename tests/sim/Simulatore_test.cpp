// A shop's months simulated (see sim/Simulatore.h): the steps drawn from a seed, each one user
// action through the windows' own routines, every figure the program keeps checked after every
// step. The fixed seeds run in CI; scripts/simulate runs any seed, or new seeds for a while.
//
// The shop: items I1 to I4 (codes A, B, K, MON at first), clients C1 (agent AG1, 5 %), C2 (agent
// AG2, 3 %) and C3 (no agent), the agents themselves as elements of the clients archive, one
// warehouse. Dates come from the test clock, which the steps move forward by drawn days, across
// the year's turn into the next year when the run starts in December (and into the one after
// for the seeds drawn to live three years).
//
// Environment (scripts/simulate sets them): QOR_SIM_SEED one seed to run, QOR_SIM_SECONDS how long
// to draw new seeds from it, QOR_SIM_STEPS the steps a seed makes, QOR_SIM_OUT a file where a
// failing run's shrunk steps and the count of steps made are written.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sim/Negozio.h"
#include "support/TestEnv.h"

namespace Simulatore_test {
namespace {


size_t PassiPerSeme() {
  const char* s = std::getenv("QOR_SIM_STEPS");
  return s && *s ? static_cast<size_t>(std::atoi(s)) : 25;
}

// Faults the simulator finds and this version has not mended: a seed that breaks one of these
// invariants still passes, any other break fails. Each with why it stays.
struct Conosciuto {
  const char* invariante;
  const char* perche;
};
const std::vector<Conosciuto> kConosciuti = {
};
bool Conosciuta(const Rottura& r) {
  for (const Conosciuto& c : kConosciuti)
    if (r.invariante == c.invariante) return true;
  return false;
}

// The seeds run in CI: the same steps every time. Together they draw every operation at least once
// in their 25 steps (docs/simulator.md says how they were chosen); seed 11 lives three years. Two
// tests, so that CI's two shards of this folder share them. seme runs one seed.
template <class F>
void SemiFissi(std::initializer_list<uint64_t> semi, F seme) {
  for (uint64_t s : semi) {
    SCOPED_TRACE("seme " + std::to_string(s));
    const auto r = seme(s);
    for (const Rottura& x : r.rotture) EXPECT_TRUE(Conosciuta(x)) << r.rapporto;
  }
}
TEST_F(SimulatoreTest, FixedSeedsKeepEveryInvariant) {
  if (std::getenv("QOR_SIM_SEED")) GTEST_SKIP() << "a seed given by hand: SimulatoreTest.Manuale";
  SemiFissi({1, 3, 11}, [this](uint64_t s) { return Seme(s, PassiPerSeme(), [](const Rottura& x) { return !Conosciuta(x); }); });
}
TEST_F(SimulatoreTest, FixedSeedsOfTheRareRoadsKeepEveryInvariant) {
  if (std::getenv("QOR_SIM_SEED")) GTEST_SKIP() << "a seed given by hand: SimulatoreTest.Manuale";
  SemiFissi({27, 12, 28},
            [this](uint64_t s) { return Seme(s, PassiPerSeme(), [](const Rottura& x) { return !Conosciuta(x); }); });
}

// Steps that once broke an invariant, shrunk by the simulator, run again with their seed's
// settings (the seed gives the shop's settings): each keeps every invariant now.
//  - seed 2: an item made with 3 in stock typed in its window ("Calcola Dati per Inventario" left the
//    stock out of "Quantità Inventario" and a carry from it lost it);
//  - seed 6 (two warehouses, three years): 3 "MON" invoiced in December on a line naming no
//    warehouse, then the months go by into the next year and its turn (the carry of each
//    warehouse's stock lost the 3 sold from none: "Ricalcola Quantità" gave 0, not -3);
//  - seed 115: a credit note of 2 "MON", the item recoded, the note corrected and deleted with its
//    postings (its line keeps the old code: the model, reading lines by their code, lost it and
//    kept the 2 the deletion took back);
//  - seed 58 (two warehouses): an invoice whose line takes warehouse 1 as the active warehouse,
//    corrected with a line added and posted again; the kept line still names warehouse 1 and
//    takes its piece from there again;
//  - seed 28: "Calcola Dati per Inventario" after a journal registration's date is corrected,
//    then a user blocked on "DdT Clienti" tries a delivery note: refused, nothing written;
//  - seed 62: a note of 3 and 6 "K" not posted, invoiced by the transfer (an immediate invoice), the
//    invoice deleted (its notes stayed marked "Trasferito", in no invoice);
//  - seed 32: a client's note posted to stock, its deferred invoice made by the transfer and not
//    posted, then the turn (the carry took the note's goods out of the new journal, which the old
//    year's inventory still held);
//  - seed 142 (two warehouses): an invoice's lines all removed, its postings undone, posted again
//    and undone (the undo of a posting that wrote nothing said "Movimenti non trovati");
//  - seed 2: an item sold, deleted, then the sale's posting undone (its goods went to "ART-NO-MAG");
//  - seeds 3 and 9: a series C order transferred into a note, or an order into an invoice, the
//    document deleted at once (the order stayed marked, its committed quantity gone);
//  - seed 3: an item typed with its stock and cost (no "Costo Medio Attuale");
//  - seed 8: the production cost update by "Medio attuale" over a made component (costed by its
//    own empty field);
//  - seeds 2 and 8: a field added to the items or the clients (the automatic barcode and code kept
//    naming a field by its old number).
TEST_F(SimulatoreTest, ShrunkStepsOfMendedFaultsKeepEveryInvariant) {
  if (std::getenv("QOR_SIM_SEED")) GTEST_SKIP() << "a seed given by hand: SimulatoreTest.Manuale";
  const struct {
    uint64_t seme;
    std::vector<Passo> passi;
  } casi[] = {
      {2, {{"codice ridato", {"nuovo", "Z1", "ZC1", "3"}}}},
      {6, {{"fattura", {"F1", "C1", "I4:3@100"}}, {"mesi", {"56"}}}},
      {115,
       {{"nota di credito", {"NC1", "C3", "I4:2@100,I2:2@2.5", "1"}},
        {"ricodifica", {"I4", "MONR1"}},
        {"correzione", {"NC1", "p0=10.5;", "cancella"}}}},
      {58,
       {{"documento da magazzino", {"FM1", "fattura", "C2", "I1:1@5", "1", "attivo"}},
        {"correzione", {"FM1", "a=I1:5@5;", "ripubblica"}}}},
      {28,
       {{"fattura fornitore", {"FA1", "I2:1@1.25,I4:1@50", "3"}},
        {"produzione", {"PR1", "3"}},
        {"modifica pnm", {"5", "data", "-1"}},
        {"utente", {"5", "B", "ddt", "D2", "C1", "I4:5@100", "10%"}}}},
      {62,
       {{"ddt", {"D1", "C1", "K:3@12,K:6@12", "5"}},
        {"fatturazione", {"F1", "A", "A"}},
        {"cancella trasferita", {"F1t"}}}},
      {32, {{"ddt scaricato", {"D1", "C1", "I4:1@100,I4:1@100"}}, {"fatturazione", {"F2", "A", "C"}}, {"giorni", {"10"}}}},
      {142, {{"fattura", {"F3", "C2", "I4:2@100,K:1@12"}}, {"correzione", {"F3", "r0;r1;", "ripubblica"}}}},
      {2, {{"articolo cancellato", {"Y1", "C1", "2"}}}},
      {3,
       {{"ordine serie", {"OC1", "C", "C1", "K:2@12,I1:5@5,K:1@12"}},
        {"trasferita e cancellata", {"consegna", "D1", "intera", "2", "3", "C", "A"}}}},
      {9, {{"ordine", {"O1", "C3", "I2:3@2.5,I4:2.75@100"}}, {"trasferita e cancellata", {"ordinifattura", "F1", "A", "A"}}}},
      {3, {{"codice ridato", {"nuovo", "Z1", "ZC1", "5", "4.48"}}}},
      {8, {{"acquisto chiave", {"fattura", "K:3@6,I1:3.25@2.5"}}, {"costo di produzione", {"2"}}}},
      {2, {{"struttura", {"A", "aggiungi", "1", "Reparto 1", "13"}}}},
      {8, {{"struttura", {"C", "aggiungi", "2", "Reparto 1", "7"}}}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE("seme " + std::to_string(c.seme));
    const Esito e = Esegui(c.seme, 0, &c.passi, true);
    EXPECT_EQ(e.passi.size(), c.passi.size()) << "every step made";
    for (const Rottura& r : e.tutte) ADD_FAILURE() << "passo " << r.passo << ": " << r.invariante << ": " << r.testo;
  }
}

// scripts/simulate: one seed (QOR_SIM_SEED), or seeds from it for QOR_SIM_SECONDS; every invariant
// broken is reported with its shrunk steps. QOR_SIM_CONTINUE: seeds go on after a failing one.
TEST_F(SimulatoreTest, Manuale) {
  const char* s = std::getenv("QOR_SIM_SEED");
  if (!s) GTEST_SKIP() << "scripts/simulate only";
  uint64_t seme = std::strtoull(s, nullptr, 10);
  const char* sec = std::getenv("QOR_SIM_SECONDS");
  const double secondi = sec ? std::atof(sec) : 0;
  const auto inizio = std::chrono::steady_clock::now();
  size_t passi = 0, semi = 0;
  std::string rapporto;
  for (;;) {
    // QOR_SIM_SHRINK=0: the breaks reported at their first step, not cut down (a quick survey).
    const char* riduci = std::getenv("QOR_SIM_SHRINK");
    const bool taglia = !riduci || std::string(riduci) != "0";
    const Risultato r = Seme(seme, PassiPerSeme(), [taglia](const Rottura&) { return taglia; });
    passi += r.passi;
    ++semi;
    if (!r.rotture.empty()) {
      rapporto += r.rapporto;
      std::fprintf(stderr, "%s", r.rapporto.c_str());
      if (!std::getenv("QOR_SIM_CONTINUE")) break;
    }
    const double fatti = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (fatti >= secondi) break;
    ++seme;
  }
  const std::string riga = std::to_string(semi) + " semi, " + std::to_string(passi) + " passi";
  if (const char* out = std::getenv("QOR_SIM_OUT")) {
    std::ofstream f(out);
    f << riga << "\n" << rapporto;
  }
  std::printf("%s\n", riga.c_str());
  EXPECT_TRUE(rapporto.empty());
}

// The same seed twice: the same steps and byte-identical data folders.
TEST_F(SimulatoreTest, OneSeedTwiceGivesTheSameStepsAndTheSameFiles) {
  // Every new document draws a random identity (copies of the program tell documents apart by it)
  // and seals its header with a mark that covers it: those bytes of each header are left out; so
  // is the folder's own path where a log names it.
  auto fotografia = [this] {
    std::map<std::string, std::string> v;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dati)) {
      if (!e.is_regular_file()) continue;
      const std::string nome = e.path().lexically_relative(dati).string();
      // A settings file's save keeps a spare copy under a drawn one of nine names (".Sv0" to
      // ".Sv8"), so that the spares of many saves are not all of the last one.
      const std::string ext = e.path().extension().string();
      if (ext.size() == 4 && ext.compare(0, 3, ".Sv") == 0 && std::isdigit(static_cast<unsigned char>(ext[3]))) continue;
      // The stations' named locks in network use: their holders' file names the list by its inode
      // and times, and each run's own file is named by a token it draws.
      if (nome.rfind("MultiNf.", 0) == 0) continue;
      std::string b = qortest::ReadFileBytes(e.path().string());
      const std::string est = nome.size() > 4 ? nome.substr(nome.size() - 4) : "";
      if (est == ".TST" || est == ".TS_")
        for (size_t r = 0; r + DIM_TESTATA_DOC <= b.size(); r += DIM_TESTATA_DOC) {
          b.replace(r + 2906, 24, 24, '\0');
          b.replace(r + 2971, 4, 4, '\0');  // the identity of the document made from this one
        }
      // An e-invoice's kept data name the document by that identity, the ninth line after their label.
      if (est == ".ddx")
        if (size_t at = b.find("DatiDocumentoXml"); at != std::string::npos) {
          for (int riga = 0; riga < 9 && at != std::string::npos; ++riga) at = b.find('\n', at + 1);
          if (at != std::string::npos) b.erase(at + 1, b.find_first_of("\r\n", at + 1) - at - 1);
        }
      // The activity logs name the documents' files by their whole path, which is each run's own.
      for (size_t at; (at = b.find(dati)) != std::string::npos;) b.replace(at, dati.size(), "<dati>/");
      v[nome] = b;
    }
    return v;
  };
  // Seeds 50 and 2 draw the roads of the corrections, copies and settings; seed 4 the second
  // station (a window opened there, the main station's steps, then its save).
  for (uint64_t seme : {50, 2, 4}) {
    SCOPED_TRACE("seme " + std::to_string(seme));
    const Esito a = Esegui(seme, 25, nullptr, true, false);
    const auto fa = fotografia();
    const Esito b = Esegui(seme, 25, nullptr, true, false);
    const auto fb = fotografia();
    ASSERT_EQ(a.passi.size(), b.passi.size());
    for (size_t i = 0; i < a.passi.size(); ++i) EXPECT_EQ(a.passi[i].Testo(), b.passi[i].Testo()) << i;
    ASSERT_EQ(fa.size(), fb.size());
    for (const auto& [k, v] : fa) {
      auto it = fb.find(k);
      ASSERT_NE(it, fb.end()) << k;
      if (v == it->second) continue;
      size_t i = 0;
      while (i < v.size() && i < it->second.size() && v[i] == it->second[i]) ++i;
      ADD_FAILURE() << k << ": the bytes differ from offset " << i << " of " << v.size() << ": "
                    << v.substr(i > 60 ? i - 60 : 0, 120) << " | " << it->second.substr(i > 60 ? i - 60 : 0, 120);
    }
  }
}

}  // namespace
}  // namespace Simulatore_test
