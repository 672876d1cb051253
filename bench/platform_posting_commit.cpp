// The commit of a posting at the file layer, for the shapes the postings have (records changed in
// place in a few archives, a file written aside and put in place, a record appended to a journal),
// beside a raw write of the same bytes to the same files with the same number of forced writes in
// the same run: what the journal costs on top of the forced writes themselves. And a day of small
// postings at a station with its key (its counter and list of pending postings written too).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/os/FileCalls.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kRecord = 128;

struct Forma {
  int inPosto;   // archives changed in place
  int record;    // records changed in each
  bool aParte;   // one file written aside and put in place
};

const Forma kForme[] = {
    {2, 2, false},   // month card and its balances
    {3, 2, false},   // cash movement with its counter entry
    {4, 3, true},    // collection: header, cash journal, statement, schedule; a rewritten list
    {3, 40, true},   // a transfer group: invoice files, marks on 40 delivery notes
};

std::string Cartella() {
  static const std::string c = [] {
    const char* t = std::getenv("QOR_BENCH_DIR");
    std::string d = std::string(t ? t : "/var/tmp") + "/bench-commit-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d + "RegInCorso");
    for (int i = 0; i < 4; ++i) {
      TQorFile f;
      f.Create(d + "arc" + std::to_string(i) + ".dat", kRecord);
      std::string r(kRecord, 'a');
      for (int k = 0; k < 2000; ++k) f.Write(r.data());
      f.Close();
    }
    return d;
  }();
  return c;
}

void Posting(benchmark::State& state) {
  const Forma& f = kForme[state.range(0)];
  const std::string d = Cartella();
  std::string r(kRecord, 'b');
  uint64_t forzate = 0;
  int giro = 0;
  for (auto _ : state) {
    ++giro;
    const uint64_t prima = filecalls::Forzature();
    TFileJournal j;
    j.Begin(d + "RegInCorso", "prova");
    for (int a = 0; a < f.inPosto; ++a) {
      TQorFile x;
      x.OpenReadWrite(d + "arc" + std::to_string(a) + ".dat", kRecord);
      for (int k = 0; k < f.record; ++k) x.WriteAt((giro * 37 + k * 11) % 2000, r.data());
      x.Close();
    }
    if (f.aParte) WriteWholeFile(d + "lista.txt", std::string(4000, 'l') + std::to_string(giro));
    if (!j.Commit()) state.SkipWithError("commit");
    forzate = filecalls::Forzature() - prima;
  }
  state.counters["forzate"] = static_cast<double>(forzate);
}

// The same bytes written raw to the same files, each file forced once, and the same number of
// folder forces as the commit makes (journal folder twice, the aside file's folder once).
void Grezzo(benchmark::State& state) {
  const Forma& f = kForme[state.range(0)];
  const std::string d = Cartella();
  std::string r(kRecord, 'c');
  int giro = 0;
  for (auto _ : state) {
    ++giro;
    int forzate = 0;
    // The journal's bytes: the old records, written to a file of its own.
    const std::string g = d + "RegInCorso/grezzo.jnl";
    const int jfd = open(g.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string vecchi(static_cast<size_t>(f.inPosto * f.record * (kRecord + 40)), 'v');
    (void)!write(jfd, vecchi.data(), vecchi.size());
    fdatasync(jfd);
    close(jfd);
    filecalls::ForzaCartella(d + "RegInCorso");
    forzate += 2;
    for (int a = 0; a < f.inPosto; ++a) {
      const int fd = open((d + "arc" + std::to_string(a) + ".dat").c_str(), O_WRONLY | O_CLOEXEC);
      for (int k = 0; k < f.record; ++k)
        (void)!pwrite(fd, r.data(), kRecord, static_cast<off_t>(((giro * 37 + k * 11) % 2000) * kRecord));
      fdatasync(fd);
      close(fd);
      ++forzate;
    }
    if (f.aParte) {
      const std::string t = d + "lista.tmp";
      const int fd = open(t.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      const std::string b = std::string(4000, 'l') + std::to_string(giro);
      (void)!write(fd, b.data(), b.size());
      fdatasync(fd);
      close(fd);
      rename(t.c_str(), (d + "lista.txt").c_str());
      filecalls::ForzaCartella(d);
      forzate += 2;
    }
    unlink(g.c_str());
    filecalls::ForzaCartella(d + "RegInCorso");
    ++forzate;
    state.counters["forzate"] = forzate;
  }
}

// A day at a station: 1,000 small postings in a row (a month card and its balances), with the
// station's key, so that each hands out its number and is put on and taken off the station's list of
// pending postings. Beside it, in the same run, the same bytes written raw with the same forced
// writes: the data folder's as Grezzo makes them, and on the station's own disk the number handed
// out and the posting ended (the counter), begun and ended (the list), each written in place and
// forced.
constexpr int kGiornata = 1000;
constexpr int kTratto = 50;  // the day and its yardstick take turns, so that the disk's pace meets both alike

void Giornata(benchmark::State& state) {
  const std::string d = Cartella();
  const std::string prog = d + "postazione/";
  std::filesystem::create_directories(prog);
  SetJournalKeyFolder(prog);
  std::string r(kRecord, 'b');
  double giornata = 0, metro = 0;
  int giri = 0;
  uint64_t forzate = 0;
  const auto adesso = [] { return std::chrono::steady_clock::now(); };
  const auto secondi = [](auto da) { return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count(); };
  // The yardstick's two small files of the station, made once, as the postings find theirs.
  const auto file = [](const std::string& p, size_t n) {
    const int fd = open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string z(n, '\0');
    (void)!write(fd, z.data(), z.size());
    fdatasync(fd);
    return fd;
  };
  const int cfd = file(prog + "grezzo.conta", 16), efd = file(prog + "grezzo.elenco", 4096);
  const std::string numero(16, 'n'), voce(90, 'a'), fine(17, 'e');
  for (auto _ : state) {
    for (int tratto = 0; tratto < kGiornata; tratto += kTratto) {
      auto t = adesso();
      const uint64_t prima = filecalls::Forzature();
      for (int giro = tratto + 1; giro <= tratto + kTratto; ++giro) {
        TFileJournal j;
        j.Begin(d + "RegInCorso", "giornata");
        for (int a = 0; a < 2; ++a) {
          TQorFile x;
          x.OpenReadWrite(d + "arc" + std::to_string(a) + ".dat", kRecord);
          for (int k = 0; k < 2; ++k) x.WriteAt((giro * 37 + k * 11) % 2000, r.data());
          x.Close();
        }
        if (!j.Commit()) state.SkipWithError("commit");
      }
      giornata += secondi(t);
      forzate += filecalls::Forzature() - prima;
      t = adesso();
      for (int giro = tratto + 1; giro <= tratto + kTratto; ++giro) {
        (void)!pwrite(cfd, numero.data(), numero.size(), 0);
        fdatasync(cfd);
        (void)!pwrite(efd, voce.data(), voce.size(), 16 + (giro % 37) * 107);
        fdatasync(efd);
        const std::string g = d + "RegInCorso/grezzo.jnl";
        const int jfd = open(g.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::string vecchi(static_cast<size_t>(2 * 2 * (kRecord + 40)), 'v');
        (void)!write(jfd, vecchi.data(), vecchi.size());
        fdatasync(jfd);
        close(jfd);
        filecalls::ForzaCartella(d + "RegInCorso");
        for (int a = 0; a < 2; ++a) {
          const int fd = open((d + "arc" + std::to_string(a) + ".dat").c_str(), O_WRONLY | O_CLOEXEC);
          for (int k = 0; k < 2; ++k)
            (void)!pwrite(fd, r.data(), kRecord, static_cast<off_t>(((giro * 37 + k * 11) % 2000) * kRecord));
          fdatasync(fd);
          close(fd);
        }
        unlink(g.c_str());
        filecalls::ForzaCartella(d + "RegInCorso");
        (void)!pwrite(efd, fine.data(), fine.size(), 16 + (giro % 37) * 107 + 90);
        fdatasync(efd);
        (void)!pwrite(cfd, numero.data(), numero.size(), 0);
        fdatasync(cfd);
      }
      metro += secondi(t);
    }
    ++giri;
  }
  close(cfd);
  close(efd);
  state.counters["day_s"] = giornata / giri;
  state.counters["yardstick_s"] = metro / giri;
  state.counters["ratio"] = giornata / std::max(metro, 1e-9);
  state.counters["forced_in_data_folder"] = static_cast<double>(forzate) / (giri * kGiornata);
  SetJournalKeyFolder("");
}

}  // namespace

BENCHMARK(Posting)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Grezzo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(Giornata)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
