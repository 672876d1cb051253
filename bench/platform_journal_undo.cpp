// The next start's look at a posting journal left in the shared folder and its undo, for journals
// at the bounds a reader takes (64 MB, 1,048,576 records): planted ones (a million files named, a
// million records of old bytes with two million pieces checked) and the journal of a real posting
// of a million changes in place. Beside each, in the same run, the yardstick: a raw read of the
// journal's bytes plus the system calls no undo can do without (a removal per file named; the
// file's bytes read, one write per record and one forced write). And journals planted to make a
// start slow (a huge kept copy, another station's, a million records naming one copy, twenty
// journals of another station), each start beside a read of the same bytes once.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibPath.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlConErrori.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

namespace {

constexpr int kFileNominati = 1000000;
constexpr int kRecordByte = 1000000;
constexpr int kPasso = 32;  // one old byte recorded every kPasso bytes of the file
constexpr int64_t kFile = int64_t(kRecordByte) * kPasso;

std::string Cartella() {
  static const std::string c = [] {
    const char* t = std::getenv("QOR_BENCH_DIR");
    std::string d = std::string(t ? t : "/var/tmp") + "/bench-undo-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d + "RegInCorso");
    return d;
  }();
  return c;
}
std::string Giornali() { return Cartella() + "RegInCorso"; }
std::string NomeGiornale() { return Giornali() + "/Reg_999999_000000000001.jnl"; }

void U32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void I64(std::string& s, int64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}
void Testo(std::string& s, const std::string& t) {
  U32(s, static_cast<uint32_t>(t.size()));
  s += t;
}
uint32_t Crc(const char* p, size_t n) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n)));
}
std::string Riga(const char* path) {
  std::string s;
  if (FILE* f = std::fopen(path, "r")) {
    char b[128] = {};
    if (std::fgets(b, sizeof b, f)) s = b;
    std::fclose(f);
  }
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// A journal as this version writes it, naming this computer (or host) and a process that is gone;
// with sigillo, a seal of an earlier version's form that no key made.
std::string Testata(const std::string& host = "", bool sigillo = false) {
  char h[256] = {};
  gethostname(h, sizeof h - 1);
  std::string t = "QFJ3";
  Testo(t, sigillo ? std::string("piantato") + std::string("\0QMAC", 5) + std::string(32, 'x') : "piantato");
  Testo(t, host.empty() ? std::string(h) : host);
  Testo(t, Riga("/etc/machine-id"));
  Testo(t, Riga("/proc/sys/kernel/random/boot_id"));
  U32(t, 999999);
  Testo(t, "");
  U32(t, 0);
  U32(t, Crc(t.data(), t.size()));
  return t;
}
void Record(std::string& g, const std::string& corpo) {
  U32(g, static_cast<uint32_t>(corpo.size()));
  U32(g, Crc(corpo.data(), corpo.size()));
  g += corpo;
}
std::string Inizio(char tipo, const std::string& rel) {
  std::string c(1, tipo);
  c += '\0';
  Testo(c, rel);
  return c;
}

void Scrivi(const std::string& path, const std::string& byte) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, byte.data(), byte.size()) != static_cast<ssize_t>(byte.size())) std::abort();
  close(fd);
}
std::string Leggi(const std::string& path) {
  std::string s;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st{};
  if (fd < 0 || fstat(fd, &st) != 0) std::abort();
  s.resize(static_cast<size_t>(st.st_size));
  if (pread(fd, s.data(), s.size(), 0) != static_cast<ssize_t>(s.size())) std::abort();
  close(fd);
  return s;
}

double Secondi(std::chrono::steady_clock::time_point da) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

// The start's look (FindLeftJournals) and the undo, timed together; the yardstick after them.
void Misura(benchmark::State& state, const std::string& giornale, const std::function<void()>& prepara,
            const std::function<void()>& grezzo) {
  double undo = 0, metro = 0, guarda = 0;
  int giri = 0;
  for (auto _ : state) {
    prepara();
    Scrivi(NomeGiornale(), giornale);
    auto t = std::chrono::steady_clock::now();
    const std::vector<TLeftJournal> trovati = FindLeftJournals(Giornali());
    if (trovati.size() != 1 || trovati[0].State != TLeftJournalState::Dead) state.SkipWithError("not found");
    guarda += Secondi(t);
    const TUndo u = UndoLeftJournal(NomeGiornale());
    if (u.Result != TUndoResult::Undone) state.SkipWithError(("not undone: " + u.Reason).c_str());
    undo += Secondi(t);
    prepara();
    Scrivi(NomeGiornale(), giornale);
    t = std::chrono::steady_clock::now();
    grezzo();
    metro += Secondi(t);
    unlink(NomeGiornale().c_str());
    ++giri;
    state.SetIterationTime(undo / giri);
  }
  state.counters["undo_s"] = undo / giri;
  state.counters["look_s"] = guarda / giri;
  state.counters["yardstick_s"] = metro / giri;
  state.counters["journal_MB"] = static_cast<double>(giornale.size()) / (1 << 20);
}

// The journal's bytes read raw.
void LeggiGrezzo() { benchmark::DoNotOptimize(Leggi(NomeGiornale())); }

// A planted journal naming a million different files, none there.
void PiantatoMoltiFile(benchmark::State& state) {
  std::string g = Testata();
  for (int i = 0; i < kFileNominati; ++i) Record(g, Inizio('N', "f" + std::to_string(i) + ".dat"));
  const std::string d = Cartella();
  Misura(state, g, [] {}, [&] {
    LeggiGrezzo();
    for (int i = 0; i < kFileNominati; ++i) unlink((d + "f" + std::to_string(i) + ".dat").c_str());
  });
}

// The file the byte records are about: "after" holds what the commit left, kPasso bytes apart the
// old byte 'o' under the new 'n'.
void FileDopo() {
  Scrivi(Cartella() + "arc.dat", std::string(static_cast<size_t>(kFile), 'n'));
}

// What the undo of the byte records cannot do without: the file's bytes read, one write per record,
// one forced write.
void DisfaGrezzo() {
  LeggiGrezzo();
  const int fd = open((Cartella() + "arc.dat").c_str(), O_RDWR | O_CLOEXEC);
  std::string b(static_cast<size_t>(kFile), '\0');
  benchmark::DoNotOptimize(pread(fd, b.data(), b.size(), 0));
  for (int i = kRecordByte - 1; i >= 0; --i) benchmark::DoNotOptimize(pwrite(fd, "o", 1, int64_t(i) * kPasso));
  fdatasync(fd);
  close(fd);
}

// A planted journal at the size bound: a million records of one old byte each, and what the file
// holds after in two million pieces, every one of which matches the file (so all are checked and the
// million records undone).
void PiantatoRecordByte(benchmark::State& state) {
  std::string g = Testata();
  std::string s = Inizio('S', "arc.dat");
  I64(s, kFile);
  Record(g, s);
  for (int i = 0; i < kRecordByte; ++i) {
    std::string b = Inizio('B', "arc.dat");
    I64(b, int64_t(i) * kPasso);
    Record(g, b + "o");
  }
  std::string p = Inizio('P', "arc.dat");
  p += 'I';
  I64(p, kFile);
  I64(p, kFile);
  const int pezzi = 2 * kRecordByte;
  U32(p, static_cast<uint32_t>(pezzi));
  const uint32_t crc = Crc("n", 1);
  for (int i = 0; i < pezzi; ++i) {
    I64(p, int64_t(i) * (kPasso / 2));
    U32(p, 1);
    U32(p, crc);
  }
  Record(g, p);
  Misura(state, g, FileDopo, DisfaGrezzo);
}

// The journal of a real posting at the bounds: a million bytes changed in place, kPasso apart, in
// one file. Its commit is timed too (with its forced writes), beside the same writes made raw.
void VeraRegistrazione(benchmark::State& state) {
  const std::string file = Cartella() + "arc.dat";
  Scrivi(file, std::string(static_cast<size_t>(kFile), 'o'));
  std::vector<filecalls::TChiamata> chiamate;
  auto t = std::chrono::steady_clock::now();
  const uint64_t forzatePrima = filecalls::Forzature();
  {
    TFileJournal j;
    if (!j.Begin(Giornali(), "vera")) std::abort();
    TQorFile f;
    if (!f.OpenReadWrite(file)) std::abort();
    for (int i = 0; i < kRecordByte; ++i) f.WriteAt(int64_t(i) * kPasso, "n");
    f.Close();
    filecalls::Registra(&chiamate);
    if (!j.Commit()) std::abort();
    filecalls::Registra(nullptr);
  }
  const double commit = Secondi(t);
  const uint64_t forzate = filecalls::Forzature() - forzatePrima;
  std::string g;
  for (const filecalls::TChiamata& c : chiamate)
    if (c.tipo == filecalls::Tipo::Scrive && c.off == 0 && c.dati.size() > g.size() && c.dati.compare(0, 4, "QFJ3") == 0)
      g = c.dati;
  chiamate.clear();
  if (g.empty()) std::abort();
  // The same writes raw, each file forced once.
  t = std::chrono::steady_clock::now();
  {
    const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    for (int i = 0; i < kRecordByte; ++i) benchmark::DoNotOptimize(pwrite(fd, "n", 1, int64_t(i) * kPasso));
    fdatasync(fd);
    close(fd);
  }
  const double commitGrezzo = Secondi(t);
  // The file as the commit left it each time.
  const auto dopo = [&] {
    std::string b(static_cast<size_t>(kFile), 'o');
    for (int i = 0; i < kRecordByte; ++i) b[static_cast<size_t>(i) * kPasso] = 'n';
    Scrivi(file, b);
  };
  Misura(state, g, dopo, DisfaGrezzo);
  state.counters["commit_s"] = commit;
  state.counters["commit_yardstick_s"] = commitGrezzo;
  state.counters["commit_forced"] = static_cast<double>(forzate);
}

}  // namespace

// Journals planted to make a start slow, each case alone in the journals' folder, with this
// station's key and cash folder set (so seals are checked): the start's look and an undo of each
// journal (another station's left at the user's "No"), beside the yardstick of reading the same
// bytes (journals and kept copies) once.
void Piantati(benchmark::State& state) {
  const std::string g = Giornali() + "/", cassa = Cartella() + "cassa/", prog = Cartella() + "prog/";
  std::filesystem::create_directories(cassa);
  std::filesystem::create_directories(prog);
  SetJournalSecondFolder(cassa);
  SetJournalKeyFolder(prog);
  std::vector<std::string> file;  // what the case planted
  const auto copia = [&](const std::string& nome, int64_t dim) {
    const int fd = open((g + nome).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, dim) != 0) std::abort();
    close(fd);
    file.push_back(g + nome);
  };
  const auto giornale = [&](const std::string& nome, const std::string& byte) {
    Scrivi(g + nome, byte);
    file.push_back(g + nome);
  };
  const auto k = [](std::string& gi, const std::string& tenuto) {
    std::string c = Inizio('K', "Scheda.txt");
    c[1] = 1;  // the second folder
    Testo(c, tenuto);
    Record(gi, c);
  };
  const std::string nome = "Reg_999999_000000000001.jnl";
  const auto pianta = [&] {
    file.clear();
    switch (state.range(0)) {
      case 0: {  // a 4 GB sparse kept copy of the station's own folder
        std::string gi = Testata("", true);
        k(gi, nome + ".1");
        giornale(nome, gi);
        copia(nome + ".1", int64_t(4) << 30);
        state.SetLabel("copia tenuta di 4 GB");
        break;
      }
      case 1: {  // 1 GB kept under another station's name
        std::string gi = Testata("cassa-2", true);
        k(gi, nome + ".1");
        giornale(nome, gi);
        copia(nome + ".1", int64_t(1) << 30);
        state.SetLabel("1 GB di un'altra postazione");
        break;
      }
      case 2: {  // 1,048,575 records naming one empty kept copy
        std::string gi = Testata("", true);
        for (int i = 0; i < 1048575; ++i) k(gi, nome + ".1");
        giornale(nome, gi);
        copia(nome + ".1", 0);
        state.SetLabel("1.048.575 record, una copia vuota");
        break;
      }
      case 3: {  // 20 journals of another station, 1,000,000 records each
        for (int n = 0; n < 20; ++n) {
          std::string gi = Testata("cassa-2");
          for (int i = 0; i < 1000000; ++i) Record(gi, Inizio('N', "f" + std::to_string(i) + ".dat"));
          giornale("Reg_999999_0000000000" + std::to_string(10 + n) + ".jnl", gi);
        }
        state.SetLabel("20 giornali di un'altra postazione");
        break;
      }
    }
  };
  double avvio = 0, metro = 0;
  int giri = 0;
  for (auto _ : state) {
    pianta();
    auto t = std::chrono::steady_clock::now();
    std::string buf(1 << 20, '\0');
    for (const std::string& f : file) {
      const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::abort();
      while (read(fd, buf.data(), buf.size()) > 0) {
      }
      close(fd);
    }
    metro += Secondi(t);
    t = std::chrono::steady_clock::now();
    for (const TLeftJournal& l : FindLeftJournals(Giornali(), true)) {
      const TUndo u = UndoLeftJournal(l.Path);
      benchmark::DoNotOptimize(u.Files.size());
    }
    const double questo = Secondi(t);
    avvio += questo;
    ++giri;
    state.SetIterationTime(questo);
    std::filesystem::remove_all(Giornali());
    std::filesystem::create_directories(Giornali());
  }
  state.counters["start_s"] = avvio / giri;
  state.counters["yardstick_s"] = metro / giri;
  std::filesystem::remove_all(Giornali());
  std::filesystem::create_directories(Giornali());
  SetJournalSecondFolder("");
  SetJournalKeyFolder("");
}

// The program's own start (RecuperaRegistrazioniInterrotte: the look, the question answered "No",
// the undos, what is told) on the data folder Cartella(), with journals planted within the bounds a
// reader takes; beside it the yardstick of the work no look can skip: the planted bytes read once and
// each file the journals name removed where it exists. Counted: the questions asked.
//   0: 4 unsealed journals naming this computer, 64 MB of records each (a million files named each)
//   1: 1,000 journals of another station, 1 MB each, at the first start
//   2: the same at the next start, after "No"
//   3: an earlier version's seal naming a 2 GB sparse kept copy, at a station without a counter yet
//   4: one journal naming 1,000,000 files
void AvvioPiantato(benchmark::State& state) {
  const std::string g = Giornali() + "/", cassa = Cartella() + "cassa/", prog = Cartella() + "progavvio/";
  std::filesystem::create_directories(cassa);
  std::filesystem::create_directories(prog);
  Cartelle.CartellaServer = Cartella();
  Cartelle.CartellaPrimaNota = cassa;
  ImpostaCartellaProgramma(prog);
  std::vector<std::string> piantati, nominati;
  const auto giornale = [&](const std::string& nome, const std::string& byte) {
    Scrivi(g + nome, byte);
    piantati.push_back(g + nome);
  };
  const auto pianta = [&] {
    piantati.clear();
    nominati.clear();
    switch (state.range(0)) {
      case 0:
        for (int n = 0; n < 4; ++n) {
          std::string gi = Testata();
          gi.reserve(size_t(64) << 20);
          for (int i = 0; i < 1040000; ++i) {
            char rel[64];
            std::snprintf(rel, sizeof rel, "sottocartella_dei_dati_piantata_qui/f%d_%07d.dat", n, i);
            Record(gi, Inizio('N', rel));
            nominati.push_back(Cartella() + rel);
          }
          giornale("Reg_99999" + std::to_string(n) + "_000000000001.jnl", gi);
        }
        state.SetLabel("4 giornali di 64 MB di questo computer");
        break;
      case 1:
      case 2:
        for (int n = 0; n < 1000; ++n) {
          std::string gi = Testata("cassa-2");
          for (int i = 0; gi.size() < (size_t(1) << 20) - 64; ++i) {
            char rel[64];
            std::snprintf(rel, sizeof rel, "piantato_%04d_%06d.dat", n, i);
            Record(gi, Inizio('N', rel));
          }
          char nome[64];
          std::snprintf(nome, sizeof nome, "Reg_%d_%012d.jnl", 1000 + n, n);
          giornale(nome, gi);
        }
        state.SetLabel(state.range(0) == 1 ? "1.000 giornali di un'altra postazione"
                                           : "1.000 giornali di un'altra postazione, avvio dopo il No");
        break;
      case 3: {
        std::string gi = Testata("", true);
        std::string c = Inizio('K', "Scheda.txt");
        c[1] = 1;  // the second folder
        Testo(c, "Reg_999999_000000000001.jnl.1");
        Record(gi, c);
        giornale("Reg_999999_000000000001.jnl", gi);
        const int fd = open((g + "Reg_999999_000000000001.jnl.1").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, int64_t(2) << 30) != 0) std::abort();
        close(fd);
        piantati.push_back(g + "Reg_999999_000000000001.jnl.1");
        unlink(JournalCounterFile(prog).c_str());  // no counter yet
        state.SetLabel("sigillo precedente, copia sparsa di 2 GB");
        break;
      }
      case 4: {
        std::string gi = Testata();
        for (int i = 0; i < kFileNominati; ++i) {
          Record(gi, Inizio('N', "f" + std::to_string(i) + ".dat"));
          nominati.push_back(Cartella() + "f" + std::to_string(i) + ".dat");
        }
        giornale("Reg_999999_000000000001.jnl", gi);
        state.SetLabel("un giornale che nomina 1.000.000 di file");
        break;
      }
    }
  };
  const auto avvio = [&] {
    ModalDriver::Reset();
    ModalDriver::Script("TFormDomand", [](TForm& f) { static_cast<TFormDomand&>(f).Button2_no.Click(); }, -1);
    const auto t = std::chrono::steady_clock::now();
    RecuperaRegistrazioniInterrotte();
    const double s = Secondi(t);
    int domande = 0;  // the questions among the windows shown (the rest are messages)
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) domande += r.Text.find("Annullarl") != std::string::npos;
    state.counters["questions"] = domande;
    return s;
  };
  double tempo = 0, metro = 0;
  int giri = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(Giornali());
    std::filesystem::create_directories(Giornali());
    pianta();
    // The yardstick first, on the same files.
    auto t = std::chrono::steady_clock::now();
    std::string buf(1 << 20, '\0');
    for (const std::string& f : piantati) {
      const int fd = open(f.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::abort();
      while (read(fd, buf.data(), buf.size()) > 0) {
      }
      close(fd);
    }
    for (const std::string& f : nominati) unlink(f.c_str());
    metro += Secondi(t);
    if (state.range(0) == 2) avvio();  // the first start, answered "No"
    const double questo = avvio();
    tempo += questo;
    ++giri;
    state.SetIterationTime(questo);
  }
  state.counters["start_s"] = tempo / giri;
  state.counters["yardstick_s"] = metro / giri;
  state.counters["ratio"] = tempo / std::max(metro, 1e-9);
  std::filesystem::remove_all(Giornali());
  std::filesystem::create_directories(Giornali());
}

// "Crea doc. Xml"'s clearing of the files noted with errors, with 1,000 notes of the current document
// naming one 64 MB file whose noted CRC it does not hold (so each note is judged and none removed);
// beside it the file read once.
void NoteXmlConErrori(benchmark::State& state) {
  const std::string doc = Cartella() + "docxml/", pdf = Cartella() + "pdf/";
  std::filesystem::create_directories(doc);
  std::filesystem::create_directories(pdf);
  Cartelle.CartellaServer = Cartella();
  Cartelle.CartellaDocumenti = doc;
  Cartelle.CartellaScambio = pdf;
  const std::string grande = UnisciPercorso(LeggiCartellaPdf(), "IT0_GRANDE.xml");
  Scrivi(grande, std::string(size_t(64) << 20, 'x'));
  std::string documento = PercorsoDatiDocXml();
  documento = documento.substr(documento.rfind('/') + 1);
  documento = documento.substr(0, documento.rfind('.'));
  std::string note;
  for (int i = 0; i < 1000; ++i) note += documento + "\tIT0_GRANDE.xml\t" + std::to_string(int64_t(64) << 20) + "\t1\r\n";
  double tempo = 0, metro = 0;
  int giri = 0;
  for (auto _ : state) {
    Scrivi(PercorsoXmlConErrori(), note);
    auto t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Leggi(grande));
    metro += Secondi(t);
    t = std::chrono::steady_clock::now();
    const std::vector<std::string> tolti = TogliXmlConErrori(UnisciPercorso(LeggiCartellaPdf(), "IT0_BUONO.xml"));
    const double questo = Secondi(t);
    if (!tolti.empty() || !FileExists(grande)) state.SkipWithError("a file not written with errors was removed");
    tempo += questo;
    ++giri;
    state.SetIterationTime(questo);
  }
  state.counters["clear_s"] = tempo / giri;
  state.counters["yardstick_s"] = metro / giri;
  state.counters["ratio"] = tempo / std::max(metro, 1e-9);
}

BENCHMARK(AvvioPiantato)->DenseRange(0, 4)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(NoteXmlConErrori)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Piantati)->DenseRange(0, 3)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PiantatoMoltiFile)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PiantatoRecordByte)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VeraRegistrazione)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
