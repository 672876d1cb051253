#include "platform/os/FileCase.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/os/Encoding.h"
#include "platform/os/FileChangeSet.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"

namespace {

std::string Fold(const std::string& utf8) {
  std::string s = Utf8ToCp1252(utf8);
  for (char& c : s) c = UpperCp1252(c);
  return s;
}

// A folder's entries by folded name (the first in byte order of those that fold alike), as read
// at one modification time of the folder.
struct Elenco {
  bool Letto = false;
  timespec Modifica{};
  // The listing may miss an entry made in the same tick of the folder's clock as its last change
  // before the reading: only a listing read clearly after that change answers "missing" alone.
  bool Sicuro = false;
  std::unordered_map<std::string, std::string> Nomi;
  std::unordered_set<std::string> Multipli;  // folded names that several entries share
};

struct Cache {
  std::mutex Mutex;
  std::unordered_map<std::string, Elenco> Cartelle;
  std::string CartellaEsatta;  // folder (with "/") whose ".tmp" files are taken as spelled
  unsigned Letture = 0;
};

Cache& LaCache() {
  static Cache c;
  return c;
}

bool Uguali(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether a listing read from the moment lettura (on the coarse clock files are stamped with)
// on can answer "missing" alone: a later change of the folder then gets a later stamp. A reading
// within the tick of the folder's last change cannot; nor, on a file system that keeps whole
// seconds (or two, as FAT does: a stamp with no fraction), one within two seconds of it.
bool LetturaSicura(const timespec& modifica, const timespec& lettura) {
  const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  return StampSettled(ns(modifica), ns(lettura));
}

// Entry n into the listing: of the names that fold alike the first in byte order answers.
void Aggiungi(Elenco& e, const std::string& n) {
  auto [it, nuovo] = e.Nomi.try_emplace(Fold(n), n);
  if (nuovo || it->second == n) return;
  e.Multipli.insert(it->first);
  if (n < it->second) it->second = n;
}

// Reads folder dir (as spelled, "" for the current folder) into e; false when it cannot be read.
bool Leggi(const std::string& dir, const timespec& modifica, Elenco& e) {
  timespec ora{};
  clock_gettime(CLOCK_REALTIME_COARSE, &ora);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  e.Nomi.clear();
  e.Multipli.clear();
  while (const dirent* v = readdir(d)) {
    const std::string n = v->d_name;
    if (n == "." || n == "..") continue;
    Aggiungi(e, n);
  }
  closedir(d);
  e.Letto = true;
  e.Modifica = modifica;
  e.Sicuro = LetturaSicura(modifica, ora);
  ++LaCache().Letture;
  return true;
}

// The entry of folder dir whose name folds to the name's fold; empty when none. The folder's
// listing is kept while the folder's modification time stays the same.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
  struct stat st{};
  if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return {};
  const std::string want = Fold(name);
  Cache& c = LaCache();
  std::lock_guard<std::mutex> lock(c.Mutex);
  // A relative folder depends on the current folder: read each time, not kept.
  Elenco appoggio;
  const bool tieni = !dir.empty() && dir[0] == '/';
  Elenco& e = tieni ? c.Cartelle[dir] : appoggio;
  if (!e.Letto || !e.Sicuro || !Uguali(e.Modifica, st.st_mtim)) {
    if (!Leggi(dir, st.st_mtim, e)) {
      if (tieni) c.Cartelle.erase(dir);
      return {};
    }
  }
  auto it = e.Nomi.find(want);
  return it == e.Nomi.end() ? std::string() : it->second;
}

bool FileTemporaneoEsatto(const std::string& dir, const std::string& name) {
  static const std::string kEstensione = ".TMP";
  if (name.size() < kEstensione.size()) return false;
  if (Fold(name.substr(name.size() - kEstensione.size())) != kEstensione) return false;
  Cache& c = LaCache();
  std::lock_guard<std::mutex> lock(c.Mutex);
  return !c.CartellaEsatta.empty() && dir == c.CartellaEsatta;
}

std::string ConBarra(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

}  // namespace

std::string ResolveFileCase(const std::string& osPath) {
  if (osPath.empty()) return osPath;
  // A name an open posting made exists only in its change set until the commit.
  if (filejournal::Recording()) {
    std::string nome;
    if (cambi::NomeSimile(osPath, nome)) return nome;
  }
  struct stat st{};
  if (lstat(osPath.c_str(), &st) == 0) return osPath;
  // Split off the last name; a trailing "/" names a folder.
  std::string p = osPath;
  std::string tail;
  while (p.size() > 1 && p.back() == '/') {
    p.pop_back();
    tail += '/';
  }
  const size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return osPath;
  if (!dir.empty() && dir != "/") {
    std::string resolved = ResolveFileCase(dir.substr(0, dir.size() - 1));
    dir = resolved + "/";
  }
  if (tail.empty() && FileTemporaneoEsatto(dir, name)) return dir + name;
  const std::string match = MatchInFolder(dir, name);
  return dir + (match.empty() ? name : match) + tail;
}

void ImpostaCartellaNomiEsatti(const std::string& osFolder) {
  const std::string cartella = osFolder.empty() ? std::string() : ConBarra(ResolveFileCase(osFolder));
  Cache& c = LaCache();
  std::lock_guard<std::mutex> lock(c.Mutex);
  c.CartellaEsatta = cartella;
}

TModificaCartella::TModificaCartella(const std::string& entry) {
  std::string osPath = entry;
  while (osPath.size() > 1 && osPath.back() == '/') osPath.pop_back();
  const size_t slash = osPath.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 >= osPath.size()) return;
  dir_ = osPath.substr(0, slash + 1);
  name_ = osPath.substr(slash + 1);
  {
    Cache& c = LaCache();
    std::lock_guard<std::mutex> lock(c.Mutex);
    auto it = c.Cartelle.find(dir_);
    if (it == c.Cartelle.end() || !it->second.Letto) return;  // no listing kept: nothing to keep up
  }
  struct stat st{};
  if (stat(dir_.c_str(), &st) != 0) return;
  prima_ = st.st_mtim;
  attiva_ = true;
}

void TModificaCartella::Rinominata(const std::string& nuovoOsPath) {
  const size_t slash = nuovoOsPath.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : nuovoOsPath.substr(0, slash + 1);
  if (dir == dir_ && attiva_) {
    nuovo_ = nuovoOsPath.substr(slash + 1);
    Fatta(false);
    return;
  }
  Fatta(false);
  // Into another folder: its listing, if kept, is read again at the next miss.
  Cache& c = LaCache();
  std::lock_guard<std::mutex> lock(c.Mutex);
  c.Cartelle.erase(dir);
}

void TModificaCartella::Fatta(bool presente) {
  if (!attiva_) return;
  attiva_ = false;
  struct stat st{};
  const bool misurata = stat(dir_.c_str(), &st) == 0;
  Cache& c = LaCache();
  std::lock_guard<std::mutex> lock(c.Mutex);
  auto it = c.Cartelle.find(dir_);
  if (it == c.Cartelle.end()) return;
  Elenco& e = it->second;
  // Changed by someone else before this change: the next miss reads the folder anyway.
  if (!e.Letto || !Uguali(e.Modifica, prima_)) return;
  if (!misurata) {
    c.Cartelle.erase(it);
    return;
  }
  if (presente) {
    Aggiungi(e, name_);
  } else {
    const std::string f = Fold(name_);
    auto n = e.Nomi.find(f);
    if (n != e.Nomi.end() && n->second == name_) {
      // Another entry folding alike may take its place: only a reading knows which.
      if (e.Multipli.count(f)) {
        c.Cartelle.erase(it);
        return;
      }
      e.Nomi.erase(n);
    }
  }
  if (!nuovo_.empty()) Aggiungi(e, nuovo_);
  // The folder's time moved by this change alone (it was the listing's just before it).
  e.Modifica = st.st_mtim;
  e.Sicuro = true;
}

unsigned LettureCartelleFileCase() {
  Cache& c = LaCache();
  std::lock_guard<std::mutex> lock(c.Mutex);
  return c.Letture;
}
