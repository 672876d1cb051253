#include "platform/os/FileChangeSet.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/os/Crc32.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileJournal.h"

namespace cambi {
namespace {

using Intervallo = std::pair<int64_t, int64_t>;  // [from, to)
constexpr int64_t kPezzo = 1 << 20;

struct TFile {
  int mem = -1;  // the bytes the posting wrote (all of them when !suDisco)
  dev_t memDev = 0;
  ino_t memIno = 0;
  bool suDisco = false;  // changed in place: the disk file's bytes below, the ranges written above
  std::string disco;
  int64_t dimOrig = 0;
  int64_t taglio = INT64_MAX;  // the disk's bytes from here on are gone (cut, emptied)
  int64_t dim = 0;             // the size the posting sees
  std::vector<Intervallo> scritti;
  // A disk file the posting renamed and never changed: the commit renames it too.
  std::string origine;
  dev_t oDev = 0;
  ino_t oIno = 0;
  bool pulito = false;
  uint64_t ordine = 0;  // its first change
  uint64_t versione = 0;  // moves on at each change (Versione)
  // The memory file's mode as the set gave it (ImpostaModo, CambiaModo), and the end of the bytes
  // written to it (of a file changed in place; a file held whole has its size), so that a
  // savepoint takes them without asking the system.
  mode_t modo = 0;
  bool modoNoto = false;
  int64_t memFine = 0;
};

void ImpostaModo(TFile* f, mode_t modo) {
  f->modo = modo & 07777;
  f->modoNoto = fchmod(f->mem, f->modo) == 0;
}

int64_t DimMemoria(const TFile& f) { return f.suDisco ? f.memFine : f.dim; }

// A file's mode is its memory file's (fchmod through any of its descriptors reaches it).
mode_t Modo(const TFile& f) {
  struct stat st{};
  return fstat(f.mem, &st) == 0 ? (st.st_mode & 07777) : 0644;
}

std::vector<std::unique_ptr<TFile>> g_file;
std::map<std::pair<dev_t, ino_t>, TFile*> g_inode;
std::map<std::string, TFile*> g_nomi;  // names the posting changed; nullptr: removed
std::vector<std::pair<int, TFile*>> g_dati;  // descriptors handed out on files of the set only
// The order of each file's and each name's first change: the commit changes them in that order, so
// that what the posting wrote first (an invoice) is on the disk before what it wrote after it (the
// marks of its delivery notes), for a reader that comes before the undo of a cut commit.
uint64_t g_passo = 0;
uint64_t g_versioni = 0;  // never repeats, so a count seen once stands for one content only
std::map<std::string, uint64_t> g_ordineNomi;

// What descriptors are known to reach (TIdentita), and what a name gives: a new epoch whenever a
// descriptor may reach another file than before or a name another file.
uint64_t g_epoca = 1;

// A name the posting made, removed, renamed or linked: files kept open under a name are opened
// again (GenerazioneFileAperti).
void SegnaNome(const std::string& path) {
  g_ordineNomi.emplace(path, ++g_passo);
  ++g_epoca;
}

// A savepoint: how the set stood when it was taken, for exactly what has changed since (as a
// database's statement journal keeps the pages a statement changes). The maps are small (one entry
// per file or name the posting changed) and are copied whole; a file's bytes are kept only where
// a later write or cut reaches them.
struct TPunto {
  uint64_t passo = 0;  // entries made after it have a later order: they go
  std::map<TFile*, TFile> prima;  // each older entry as it was at its first change since
  std::map<TFile*, int64_t> memDim;  // and its memory file's size
  std::map<TFile*, mode_t> modo;
  struct TByte {
    TFile* f;
    int64_t off;
    std::string dati;
  };
  std::vector<TByte> byte;  // memory bytes about to be changed, in the order they were
  std::map<std::pair<dev_t, ino_t>, TFile*> inode;
  std::map<std::string, TFile*> nomi;
  std::map<std::string, uint64_t> ordineNomi;
};
std::unique_ptr<TPunto> g_punto;

// An entry made before the savepoint is about to change: its state then is kept.
void Segna(TFile* f) {
  if (!g_punto || f->ordine > g_punto->passo || g_punto->prima.count(f)) return;
  g_punto->prima.emplace(f, *f);
  if (f->modoNoto) {
    g_punto->memDim[f] = DimMemoria(*f);
    g_punto->modo[f] = f->modo;
    return;
  }
  struct stat st{};
  const bool visto = fstat(f->mem, &st) == 0;
  g_punto->memDim[f] = visto ? st.st_size : 0;
  g_punto->modo[f] = visto ? (st.st_mode & 07777) : 0644;
}

// The bytes [off, off + n) of f's memory file are about to change (be written or cut off).
void SegnaByte(TFile* f, int64_t off, int64_t n) {
  if (!g_punto || f->ordine > g_punto->passo) return;
  Segna(f);
  // Only what the memory file held at the savepoint matters: what lies past it is cut at the undo,
  // and of a file changed in place only the ranges written by then are read from it.
  const int64_t fine = std::min(g_punto->memDim[f], n > INT64_MAX - off ? INT64_MAX : off + n);
  const TFile& prima = g_punto->prima.at(f);
  std::vector<Intervallo> tenere;
  if (!prima.suDisco) {
    tenere.emplace_back(off, fine);
  } else {
    auto it = std::upper_bound(prima.scritti.begin(), prima.scritti.end(), Intervallo(off, INT64_MAX));
    if (it != prima.scritti.begin()) --it;
    for (; it != prima.scritti.end() && it->first < fine; ++it)
      tenere.emplace_back(std::max(off, it->first), std::min(fine, it->second));
  }
  for (const Intervallo& r : tenere) {
    if (r.first >= r.second) continue;
    std::string dati(static_cast<size_t>(r.second - r.first), '\0');
    const int64_t l = filecalls::LeggiFino(f->mem, dati.data(), r.second - r.first, r.first);
    dati.resize(static_cast<size_t>(std::max<int64_t>(l, 0)));
    if (!dati.empty()) g_punto->byte.push_back({f, r.first, std::move(dati)});
  }
}

mode_t ModoNuovo(mode_t mode) {
  static const mode_t maschera = [] {
    mode_t m = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
      char riga[256];
      unsigned u = 0;
      while (std::fgets(riga, sizeof riga, f))
        if (std::sscanf(riga, "Umask: %o", &u) == 1) m = static_cast<mode_t>(u);
      std::fclose(f);
    }
    return m;
  }();
  return mode & 07777 & ~maschera;
}

// The real names of the folders the posting reaches, each resolved once per posting: it opens the
// same few files again and again, and resolving a folder asks the system once per component of its
// path. Forgotten when the posting ends and whenever it changes a name.
std::unordered_map<std::string, std::string> g_cartelle;

std::string Assoluto(const std::string& osPath) {
  const size_t p = osPath.rfind('/');
  if (p == std::string::npos || p == 0) return filecalls::NomeAssoluto(osPath);
  const std::string dir = osPath.substr(0, p);
  auto it = g_cartelle.find(dir);
  if (it == g_cartelle.end()) {
    char* r = realpath(dir.c_str(), nullptr);
    if (!r) return filecalls::NomeAssoluto(osPath);
    std::string reale(r);
    std::free(r);
    if (reale != "/") reale += '/';
    it = g_cartelle.emplace(dir, std::move(reale)).first;
  }
  return it->second + osPath.substr(p + 1);
}

std::string Piega(const std::string& utf8) {
  std::string s = Utf8ToCp1252(utf8);
  for (char& c : s) c = UpperCp1252(c);
  return s;
}

// A file with no name for the posting's bytes, on the disk beside the journal (so a restore of a
// large file holds none of it in memory), gone with the process whatever ends it: no name ever
// points at it. Where the file system has no such files, one is made under a name and the name
// removed at once; memory only where the journals' folder takes neither.
int FileSenzaNome() {
  const int dir = filejournal::CartellaGiornale();
  if (dir >= 0) {
    int m;
    do {
      m = openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (m < 0 && errno == EINTR);
    if (m >= 0) return m;
    static unsigned n = 0;
    for (int i = 0; i < 100; ++i) {
      const std::string nome = ".Cambi_" + std::to_string(getpid()) + "_" + std::to_string(++n) + ".tmp";
      m = openat(dir, nome.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (m >= 0) {
        unlinkat(dir, nome.c_str(), 0);
        return m;
      }
      if (errno != EEXIST) break;
    }
  }
  return memfd_create("qorvane-registrazione", MFD_CLOEXEC);
}

TFile* NuovoFile() {
  const int m = FileSenzaNome();
  if (m < 0) return nullptr;
  struct stat st{};
  fstat(m, &st);
  auto f = std::make_unique<TFile>();
  f->ordine = ++g_passo;
  f->versione = ++g_versioni;
  f->mem = m;
  f->memDev = st.st_dev;
  f->memIno = st.st_ino;
  g_inode[{st.st_dev, st.st_ino}] = f.get();
  g_file.push_back(std::move(f));
  return g_file.back().get();
}

TFile* DiFd(int fd, struct stat* out = nullptr) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return nullptr;
  if (out) *out = st;
  const auto it = g_inode.find({st.st_dev, st.st_ino});
  return it == g_inode.end() ? nullptr : it->second;
}

void Unisci(std::vector<Intervallo>& v) {
  std::sort(v.begin(), v.end());
  std::vector<Intervallo> u;
  for (const Intervallo& r : v) {
    if (r.first >= r.second) continue;
    if (!u.empty() && r.first <= u.back().second)
      u.back().second = std::max(u.back().second, r.second);
    else
      u.push_back(r);
  }
  v = std::move(u);
}

// Adds [a, b) to ranges sorted and apart (as Unisci leaves them), merged with those it reaches or
// touches: one search and a local change, where Unisci sorts and copies them all (a transfer marks
// thousands of keys one write each).
void AggiungiIntervallo(std::vector<Intervallo>& v, int64_t a, int64_t b) {
  if (a >= b) return;
  auto i = std::lower_bound(v.begin(), v.end(), a, [](const Intervallo& r, int64_t x) { return r.second < x; });
  auto j = i;
  for (; j != v.end() && j->first <= b; ++j) {
    a = std::min(a, j->first);
    b = std::max(b, j->second);
  }
  if (i == j) {
    v.insert(i, Intervallo(a, b));
  } else {
    *i = Intervallo(a, b);
    v.erase(i + 1, j);
  }
}

// The entry of a disk file at its first change in place.
TFile* Sporca(int fd, const struct stat& st) {
  if (TFile* f = DiFd(fd)) return f;
  std::string disco;
  if (!filecalls::NomeDi(fd, disco)) disco.clear();
  if (!filejournal::Cambiato(disco)) return nullptr;
  TFile* f = NuovoFile();
  if (!f) return nullptr;
  f->suDisco = true;
  f->disco = disco;
  f->dimOrig = f->dim = st.st_size;
  ImpostaModo(f, st.st_mode);
  g_inode[{st.st_dev, st.st_ino}] = f;
  return f;
}

int64_t LeggiFile(TFile* f, int fdDisco, char* p, int64_t n, int64_t off) {
  if (off >= f->dim || n <= 0) return 0;
  n = std::min(n, f->dim - off);
  if (!f->suDisco) return filecalls::LeggiFino(f->mem, p, n, off);
  const int64_t fine = off + n;
  // The written ranges are sorted and apart: only those that reach [off, fine) are looked at.
  const auto primo = [&] {
    auto r = std::upper_bound(f->scritti.begin(), f->scritti.end(), Intervallo(off, INT64_MAX));
    return r != f->scritti.begin() && std::prev(r)->second > off ? std::prev(r) : r;
  }();
  auto dopo = primo;
  while (dopo != f->scritti.end() && dopo->first < fine) ++dopo;
  // The disk is read (in one call) only between the first and the last byte no write covers, and
  // only below the cut: a read inside what the posting wrote (its commit's fingerprint) takes the
  // bytes once, not from the disk and then again from the writes.
  int64_t lo = off, hi = fine;
  if (primo != dopo && primo->first <= off) lo = primo->second;
  if (primo != dopo && std::prev(dopo)->second >= fine) hi = std::prev(dopo)->first;
  int64_t dalDisco = 0;
  const int64_t base = std::min({f->taglio, f->dimOrig, hi});
  if (lo < base && (dalDisco = filecalls::LeggiFino(fdDisco, p + (lo - off), base - lo, lo)) < 0) return -1;
  // Zeros where neither the disk nor a write gives bytes.
  const auto vuoto = [&](int64_t da, int64_t a) {
    for (const Intervallo& z : {Intervallo(da, std::min(a, lo)), Intervallo(std::max(da, lo + dalDisco), a)})
      if (z.first < z.second) std::memset(p + (z.first - off), 0, static_cast<size_t>(z.second - z.first));
  };
  int64_t pieno = off;  // [off, pieno) done
  for (auto r = primo; r != dopo; ++r) {
    const int64_t da = std::max(r->first, off), a = std::min(r->second, fine);
    if (da > pieno) vuoto(pieno, da);
    if (filecalls::LeggiFino(f->mem, p + (da - off), a - da, da) < 0) return -1;
    pieno = std::max(pieno, a);
  }
  if (pieno < fine) vuoto(pieno, fine);
  return n;
}

// Makes f hold the whole of its bytes itself (before a rename or a link takes it away from its
// disk name).
bool Intero(TFile* f, int fdDisco) {
  if (!f->suDisco) return true;
  SegnaByte(f, 0, INT64_MAX);
  const int64_t base = std::min(f->taglio, f->dimOrig);
  std::string buf;
  int64_t p = 0;
  for (const Intervallo& r : f->scritti) {
    for (int64_t da = p; da < std::min(r.first, base); da += kPezzo) {
      const int64_t n = std::min(kPezzo, std::min(r.first, base) - da);
      buf.resize(static_cast<size_t>(n));
      const int64_t l = filecalls::LeggiFino(fdDisco, buf.data(), n, da);
      if (l < 0 || !filecalls::ScriviInMemoria(f->mem, buf.data(), l, da)) return false;
    }
    p = std::max(p, r.second);
  }
  for (int64_t da = p; da < base; da += kPezzo) {
    const int64_t n = std::min(kPezzo, base - da);
    buf.resize(static_cast<size_t>(n));
    const int64_t l = filecalls::LeggiFino(fdDisco, buf.data(), n, da);
    if (l < 0 || !filecalls::ScriviInMemoria(f->mem, buf.data(), l, da)) return false;
  }
  if (ftruncate(f->mem, f->dim) != 0) return false;
  f->suDisco = false;
  f->scritti.clear();
  return true;
}

bool SolaLettura(int fd) {
  const int fl = fcntl(fd, F_GETFL);
  return fl >= 0 && (fl & O_ACCMODE) == O_RDONLY;
}

// A descriptor of the file kept in memory. O_APPEND is handed on: a writer at "the end" reads it
// from the descriptor, and without it a second append in one posting would write at the start.
int Consegna(TFile* f, int flags) {
  char p[64];
  std::snprintf(p, sizeof p, "/proc/self/fd/%d", f->mem);
  const int fd = open(p, O_RDWR | O_CLOEXEC | (flags & O_APPEND));
  if (fd >= 0) g_dati.emplace_back(fd, f);
  return fd;
}

bool TroncaFile(TFile* f, int64_t size) {
  Segna(f);
  if (!f->suDisco) SegnaByte(f, size, INT64_MAX);
  f->pulito = false;
  f->versione = ++g_versioni;
  if (!f->suDisco) {
    if (ftruncate(f->mem, size) != 0) return false;
  } else if (size < f->dim) {
    f->taglio = std::min(f->taglio, size);
    for (Intervallo& r : f->scritti) r.second = std::min(r.second, size);
    Unisci(f->scritti);
  }
  f->dim = size;
  return true;
}

// The file the set or the disk has at path, as a whole entry of its own (copied when fresh).
TFile* InteroA(const std::string& path, bool copia) {
  const auto it = g_nomi.find(path);
  TFile* sorgente = nullptr;
  int fd = -1;
  if (it != g_nomi.end()) {
    if (!it->second) {
      errno = ENOENT;
      return nullptr;
    }
    sorgente = it->second;
    if (!copia) return sorgente;
  } else {
    // Reached as the commit reaches it: through its folders, never through a link.
    std::string base;
    const int dir = filejournal::CartellaSotto(path, base);
    fd = dir >= 0 ? openat(dir, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                  : (errno == EXDEV ? open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1);
    if (dir >= 0) {
      const int e = errno;
      close(dir);
      errno = e;
    }
    if (fd < 0) return nullptr;
    struct stat st{};
    sorgente = DiFd(fd, &st);
    if (!S_ISREG(st.st_mode)) {
      close(fd);
      errno = EINVAL;
      return nullptr;
    }
    if (sorgente && !copia) {
      const bool ok = Intero(sorgente, fd);
      close(fd);
      return ok ? sorgente : nullptr;
    }
    if (!sorgente) {
      // A fresh file: its bytes are read once into an entry that keeps them all.
      TFile* f = NuovoFile();
      bool ok = f != nullptr;
      std::string buf;
      for (int64_t da = 0; ok && da < st.st_size; da += kPezzo) {
        buf.resize(static_cast<size_t>(std::min(kPezzo, st.st_size - da)));
        const int64_t l = filecalls::LeggiFino(fd, buf.data(), static_cast<int64_t>(buf.size()), da);
        ok = l >= 0 && filecalls::ScriviInMemoria(f->mem, buf.data(), l, da);
      }
      if (ok) {
        f->dim = st.st_size;
        ImpostaModo(f, st.st_mode);
        if (!copia) {
          g_inode[{st.st_dev, st.st_ino}] = f;
          f->origine = path;
          f->oDev = st.st_dev;
          f->oIno = st.st_ino;
          f->pulito = true;
        }
      }
      const int e = errno;
      close(fd);
      errno = e;
      return ok ? f : nullptr;
    }
  }
  // A copy of an entry: its bytes as the posting sees them.
  TFile* f = NuovoFile();
  if (!f) {
    if (fd >= 0) close(fd);
    return nullptr;
  }
  std::string buf;
  bool ok = true;
  for (int64_t da = 0; ok && da < sorgente->dim; da += kPezzo) {
    buf.resize(static_cast<size_t>(std::min(kPezzo, sorgente->dim - da)));
    const int64_t l = LeggiFile(sorgente, fd, buf.data(), static_cast<int64_t>(buf.size()), da);
    ok = l >= 0 && filecalls::ScriviInMemoria(f->mem, buf.data(), l, da);
  }
  f->dim = sorgente->dim;
  ImpostaModo(f, Modo(*sorgente));
  const int e = errno;
  if (fd >= 0) close(fd);
  errno = e;
  return ok ? f : nullptr;
}

bool CeSulDisco(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

// Whether the posting sees a file at path.
bool Esiste(const std::string& path) {
  const auto it = g_nomi.find(path);
  if (it != g_nomi.end()) return it->second != nullptr;
  return CeSulDisco(path);
}

// Whether a file can take the name path, as the system would tell at once: its folder must be
// there, and a folder by that name is not replaced by a file.
bool NomeLibero(const std::string& path) {
  struct stat st{};
  if (g_nomi.count(path) == 0 && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (stat(filecalls::CartellaDi(path).c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

// A file the posting creates: empty, in memory, under path's name. The name is entered only once
// the file exists, so a failure leaves the names as they were.
int CreaInMemoria(const std::string& path, mode_t mode, int flags) {
  TFile* f = NuovoFile();
  if (!f) return -1;
  ImpostaModo(f, ModoNuovo(mode));
  g_nomi[path] = f;
  SegnaNome(path);
  filejournal::Cambiato(path);
  return Consegna(f, flags);
}

}  // namespace

int Apri(const std::string& osPath, int flags, mode_t mode) {
  const std::string path = Assoluto(osPath);
  const auto it = g_nomi.find(path);
  if (it != g_nomi.end()) {
    TFile* f = it->second;
    if (!f) {
      if (!(flags & O_CREAT)) {
        errno = ENOENT;
        return -1;
      }
      if (!filejournal::Cambiato(path)) return -1;
      return CreaInMemoria(path, mode, flags);
    }
    if ((flags & O_CREAT) && (flags & O_EXCL)) {
      errno = EEXIST;
      return -1;
    }
    if (flags & O_TRUNC) {
      if (!TroncaFile(f, 0)) return -1;
      filejournal::Cambiato(path);
    }
    return Consegna(f, flags);
  }
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT || !(flags & O_CREAT)) return -1;
    if (lstat(path.c_str(), &st) == 0) {  // a dangling link is not followed
      errno = EEXIST;
      return -1;
    }
    if (!NomeLibero(path) || !filejournal::Cambiato(path)) return -1;
    return CreaInMemoria(path, mode, flags);
  }
  if ((flags & O_CREAT) && (flags & O_EXCL)) {
    errno = EEXIST;
    return -1;
  }
  int fd;
  do {
    fd = open(path.c_str(), (flags & ~(O_CREAT | O_TRUNC | O_EXCL)) | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 || !(flags & O_TRUNC) || !S_ISREG(st.st_mode)) return fd;
  TFile* f = Sporca(fd, st);
  if (!f || !TroncaFile(f, 0)) {
    const int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  filejournal::Cambiato(f->disco);
  return fd;
}

int Stato(const std::string& osPath, struct stat* st) {
  const std::string path = Assoluto(osPath);
  const auto it = g_nomi.find(path);
  if (it != g_nomi.end()) {
    if (!it->second) {
      errno = ENOENT;
      return 0;
    }
    fstat(it->second->mem, st);
    st->st_size = it->second->dim;
    st->st_mode = S_IFREG | Modo(*it->second);
    return 1;
  }
  if (stat(path.c_str(), st) != 0) return -1;
  const auto f = g_inode.find({st->st_dev, st->st_ino});
  if (f == g_inode.end()) return -1;
  st->st_size = f->second->dim;
  return 1;
}

bool Stato(int fd, struct stat* st) {
  TFile* f = DiFd(fd);
  if (!f || fstat(f->mem, st) != 0) return false;
  st->st_size = f->dim;
  return true;
}

int64_t Leggi(int fd, char* p, int64_t bytes, int64_t off) {
  TFile* f = DiFd(fd);
  if (!f) return filecalls::LeggiFino(fd, p, bytes, off);
  return LeggiFile(f, fd, p, bytes, off);
}

namespace {

TFile* DiIdentita(const TIdentita& id) {
  const auto it = g_inode.find({id.dev, id.ino});
  return it == g_inode.end() ? nullptr : it->second;
}

// A write through fd, whose entry in the set is f (null: none yet).
bool ScriviSu(int fd, TFile* f, bool regolare, bool solaLettura, const char* p, int64_t bytes, int64_t off) {
  if (!f && !regolare) return filecalls::ScriviInMemoria(fd, p, bytes, off);
  if (solaLettura) {
    errno = EBADF;
    return false;
  }
  if (!f) {
    struct stat st{};
    if (fstat(fd, &st) != 0 || !(f = Sporca(fd, st))) return false;
  }
  SegnaByte(f, off, bytes);
  f->pulito = false;
  f->versione = ++g_versioni;
  if (!filecalls::ScriviInMemoria(f->mem, p, bytes, off)) {
    filejournal::WriteFailed();
    return false;
  }
  if (f->suDisco) {
    AggiungiIntervallo(f->scritti, off, off + bytes);
  }
  f->memFine = std::max(f->memFine, off + bytes);
  f->dim = std::max(f->dim, off + bytes);
  filejournal::Cambiato(f->suDisco ? f->disco : std::string());
  return true;
}

}  // namespace

bool Scrivi(int fd, const char* p, int64_t bytes, int64_t off) {
  struct stat st{};
  TFile* f = DiFd(fd, &st);
  return ScriviSu(fd, f, S_ISREG(st.st_mode), SolaLettura(fd), p, bytes, off);
}

uint64_t Epoca() { return g_epoca; }

bool CambiaModo(int fd, mode_t mode) {
  struct stat st{};
  TFile* f = DiFd(fd, &st);
  // A descriptor on a disk file (one changed in place too) changes the disk file's mode at once.
  if (!f || st.st_dev != f->memDev || st.st_ino != f->memIno) return fchmod(fd, mode) == 0;
  Segna(f);
  ImpostaModo(f, mode);
  return f->modoNoto;
}

bool Identifica(int fd, TIdentita& id) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return false;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.regolare = S_ISREG(st.st_mode);
  id.solaLettura = SolaLettura(fd);
  id.epoca = g_epoca;
  return true;
}

int64_t Leggi(int fd, const TIdentita& id, char* p, int64_t bytes, int64_t off) {
  TFile* f = DiIdentita(id);
  if (!f) return filecalls::LeggiFino(fd, p, bytes, off);
  return LeggiFile(f, fd, p, bytes, off);
}

bool Scrivi(int fd, const TIdentita& id, const char* p, int64_t bytes, int64_t off) {
  return ScriviSu(fd, DiIdentita(id), id.regolare, id.solaLettura, p, bytes, off);
}

int64_t Dimensione(const TIdentita& id) {
  TFile* f = DiIdentita(id);
  return f ? f->dim : -1;
}

bool Stato(const TIdentita& id, struct stat* st) {
  TFile* f = DiIdentita(id);
  if (!f || fstat(f->mem, st) != 0) return false;
  st->st_size = f->dim;
  return true;
}

namespace {

void VersioneDi(const TFile* f, struct stat* st) {
  *st = {};
  st->st_size = f->dim;
  st->st_dev = f->memDev;
  st->st_ino = f->memIno;
  st->st_mtim.tv_sec = static_cast<time_t>(f->versione / 1000000000u);
  st->st_mtim.tv_nsec = static_cast<long>(f->versione % 1000000000u);
}

}  // namespace

bool Versione(const TIdentita& id, struct stat* st) {
  const TFile* f = DiIdentita(id);
  if (!f) return false;
  VersioneDi(f, st);
  return true;
}

int VersioneA(const std::string& osPath, struct stat* st) {
  const std::string path = Assoluto(osPath);
  const auto it = g_nomi.find(path);
  const TFile* f = nullptr;
  if (it != g_nomi.end()) {
    if (!it->second) {
      errno = ENOENT;
      return -1;
    }
    f = it->second;
  } else {
    if (stat(path.c_str(), st) != 0) return -1;
    const auto g = g_inode.find({st->st_dev, st->st_ino});
    if (g == g_inode.end()) return 0;
    f = g->second;
  }
  VersioneDi(f, st);
  return 1;
}

bool Tronca(int fd, int64_t size) {
  struct stat st{};
  TFile* f = DiFd(fd, &st);
  if (!f && !S_ISREG(st.st_mode)) return ftruncate(fd, size) == 0;
  if (SolaLettura(fd)) {
    errno = EINVAL;
    return false;
  }
  if (!f && !(f = Sporca(fd, st))) return false;
  if (!TroncaFile(f, size)) {
    filejournal::WriteFailed();
    return false;
  }
  filejournal::Cambiato(f->suDisco ? f->disco : std::string());
  return true;
}

int64_t Dimensione(int fd) {
  TFile* f = DiFd(fd);
  return f ? f->dim : -1;
}

bool Cancella(const std::string& osPath) {
  const std::string path = Assoluto(osPath);
  g_cartelle.clear();
  if (!Esiste(path)) {
    errno = ENOENT;
    return false;
  }
  struct stat st{};
  if (g_nomi.count(path) == 0 && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (!filejournal::Cambiato(path)) return false;
  g_nomi[path] = nullptr;
  SegnaNome(path);
  filejournal::Cambiato(path);
  return true;
}

bool Rinomina(const std::string& osDa, const std::string& osA, bool sostituisce) {
  const std::string da = Assoluto(osDa), a = Assoluto(osA);
  g_cartelle.clear();
  if (da == a) return Esiste(da) || (errno = ENOENT, false);
  if (!sostituisce && Esiste(a)) {
    errno = EEXIST;
    return false;
  }
  if (!NomeLibero(a) || !filejournal::Cambiato(da) || !filejournal::Cambiato(a)) return false;
  TFile* f = InteroA(da, false);
  if (!f) return false;
  g_nomi[a] = f;
  g_nomi[da] = nullptr;
  SegnaNome(da);
  SegnaNome(a);
  filejournal::Cambiato(da);
  filejournal::Cambiato(a);
  return true;
}

bool Collega(const std::string& osEsistente, const std::string& osNuovo) {
  const std::string da = Assoluto(osEsistente), a = Assoluto(osNuovo);
  if (Esiste(a)) {
    errno = EEXIST;
    return false;
  }
  if (!NomeLibero(a) || !filejournal::Cambiato(a)) return false;
  // A copy: the posting's later changes of one name do not show at the other, which only backups
  // of a whole file ask for.
  TFile* f = InteroA(da, true);
  if (!f) return false;
  g_nomi[a] = f;
  SegnaNome(a);
  filejournal::Cambiato(a);
  return true;
}

std::vector<TVoce> Voci(const std::string& osDir) {
  std::vector<TVoce> out;
  std::string dir = osDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (char* r = realpath(dir.c_str(), nullptr)) {
    dir = r;
    std::free(r);
  }
  std::set<std::string> visti;
  for (const auto& [path, f] : g_nomi) {
    if (filecalls::CartellaDi(path) != dir) continue;
    TVoce v;
    v.nome = path.substr(path.rfind('/') + 1);
    v.rimossa = f == nullptr;
    if (f) Stato(path, &v.st);
    visti.insert(path);
    out.push_back(std::move(v));
  }
  for (const auto& f : g_file) {
    if (!f->suDisco || f->disco.empty() || visti.count(f->disco) || filecalls::CartellaDi(f->disco) != dir) continue;
    TVoce v;
    v.nome = f->disco.substr(f->disco.rfind('/') + 1);
    if (Stato(f->disco, &v.st) != 1) continue;
    out.push_back(std::move(v));
  }
  return out;
}

bool NomeSimile(const std::string& osPath, std::string& trovato) {
  if (g_nomi.empty()) return false;
  const size_t p = osPath.rfind('/');
  if (p == std::string::npos) return false;
  const std::string path = Assoluto(osPath);
  const auto it = g_nomi.find(path);
  if (it != g_nomi.end() && it->second) {
    trovato = osPath;
    return true;
  }
  const std::string dir = filecalls::CartellaDi(path), nome = Piega(path.substr(path.rfind('/') + 1));
  for (const auto& [k, f] : g_nomi) {
    if (!f || filecalls::CartellaDi(k) != dir || Piega(k.substr(k.rfind('/') + 1)) != nome) continue;
    trovato = osPath.substr(0, p + 1) + k.substr(k.rfind('/') + 1);
    return true;
  }
  return false;
}

bool Proprio(int fd) {
  TFile* f = DiFd(fd);
  return f && !f->suDisco;
}

bool Vuoto() { return g_nomi.empty() && g_file.empty(); }

int64_t ByteTenuti() {
  int64_t n = 0;
  for (const auto& f : g_file) {
    if (!f->suDisco) {
      n += f->dim;
      continue;
    }
    for (const Intervallo& r : f->scritti) n += r.second - r.first;
  }
  return n;
}

bool Punto() {
  if (g_punto) {
    errno = EBUSY;
    return false;
  }
  g_punto = std::make_unique<TPunto>();
  g_punto->passo = g_passo;
  g_punto->inode = g_inode;
  g_punto->nomi = g_nomi;
  g_punto->ordineNomi = g_ordineNomi;
  return true;
}

void TornaAlPunto() {
  if (!g_punto) return;
  // Descriptors handed out on entries made since lose their file: what they reached changes.
  ++g_epoca;
  std::unique_ptr<TPunto> p = std::move(g_punto);
  // Newest first, so that each byte ends as it was at the savepoint.
  for (auto it = p->byte.rbegin(); it != p->byte.rend(); ++it)
    filecalls::ScriviInMemoria(it->f->mem, it->dati.data(), static_cast<int64_t>(it->dati.size()), it->off);
  for (auto& [f, prima] : p->prima) {
    const int mem = f->mem;
    *f = std::move(prima);
    f->mem = mem;
    (void)!ftruncate(f->mem, p->memDim[f]);
    fchmod(f->mem, p->modo[f]);
  }
  // Entries made since go, with the descriptors handed out on them.
  std::set<TFile*> via;
  for (const auto& f : g_file)
    if (f->ordine > p->passo) via.insert(f.get());
  g_dati.erase(std::remove_if(g_dati.begin(), g_dati.end(), [&](const auto& d) { return via.count(d.second) > 0; }),
               g_dati.end());
  for (auto& f : g_file)
    if (via.count(f.get()) && f->mem >= 0) close(f->mem);
  g_file.erase(std::remove_if(g_file.begin(), g_file.end(), [&](const auto& f) { return via.count(f.get()) > 0; }),
               g_file.end());
  g_inode = std::move(p->inode);
  g_nomi = std::move(p->nomi);
  g_ordineNomi = std::move(p->ordineNomi);
}

void LasciaPunto() { g_punto.reset(); }

namespace {

// The folders a commit changes, each reached once beneath its working folder one folder at a time
// without following a link, and held open to the end: every file the commit reads, writes, renames
// or removes, and every folder it forces, is reached through them, so a folder swapped for a link
// meanwhile leads nowhere else.
struct TCartelle {
  std::map<std::string, int> aperte;
  TCartelle() = default;
  TCartelle(const TCartelle&) = delete;
  TCartelle& operator=(const TCartelle&) = delete;
  ~TCartelle() {
    for (const auto& [c, fd] : aperte) close(fd);
  }
  // The open folder of path (-1 with errno), base its last name.
  int Di(const std::string& path, std::string& base) {
    const std::string c = filecalls::CartellaDi(path);
    base = path.substr(path.rfind('/') + 1);
    const auto it = aperte.find(c);
    if (it != aperte.end()) return it->second;
    std::string b;
    const int fd = filejournal::CartellaSotto(path, b);
    if (fd < 0) return -1;
    aperte.emplace(c, fd);
    return fd;
  }
  // Never through a last link, and nothing that is not a regular file answers (a FIFO is not waited on).
  int Apri(const std::string& path, int flags, mode_t mode = 0) {
    std::string base;
    const int dir = Di(path, base);
    if (dir < 0) return -1;
    const int fd = filecalls::ApriIn(dir, base, path, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, mode);
    struct stat st{};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd);
      errno = EINVAL;
      return -1;
    }
    return fd;
  }
  int Cancella(const std::string& path) {
    std::string base;
    const int dir = Di(path, base);
    return dir < 0 ? -1 : filecalls::CancellaIn(dir, base, path);
  }
  int Rinomina(const std::string& da, const std::string& a) {
    std::string bDa, bA;
    const int dDa = Di(da, bDa);
    const int dA = dDa < 0 ? -1 : Di(a, bA);
    return dA < 0 ? -1 : filecalls::RinominaIn(dDa, bDa, dA, bA, da, a);
  }
  int Forza(const std::string& cartella) {
    const auto it = aperte.find(cartella);
    return it == aperte.end() ? filecalls::ForzaCartella(cartella) : filecalls::ForzaCartellaIn(it->second, cartella);
  }
};

// The ranges of the disk file's old bytes that the posting changes.
std::vector<Intervallo> Vecchi(const TFile& f) {
  std::vector<Intervallo> v = f.scritti;
  if (f.taglio < f.dimOrig) v.emplace_back(f.taglio, f.dimOrig);
  for (Intervallo& r : v) r.second = std::min(r.second, f.dimOrig);
  Unisci(v);
  return v;
}

bool ApplicaInPosto(TFile& f, TCartelle& cartelle) {
  // Whatever took the file's place since it was read (a FIFO, a device) neither blocks nor is written.
  const int fd = cartelle.Apri(f.disco, O_WRONLY);
  if (fd < 0) return false;
  bool ok = true;
  if (f.taglio < f.dimOrig) ok = filecalls::Tronca(fd, f.taglio) == 0;
  for (const Intervallo& r : f.scritti) {
    // Each write ends at a multiple of kPezzo or at its range's end, so that none spans a piece
    // of the file's fingerprint (TImpronta): after a power cut each piece is old or new.
    for (int64_t da = r.first, a; ok && da < std::min(r.second, f.dim); da = a) {
      a = std::min((da / kPezzo + 1) * kPezzo, std::min(r.second, f.dim));
      ok = filecalls::CopiaA(fd, f.mem, a - da, da);
    }
  }
  struct stat st{};
  if (ok && fstat(fd, &st) == 0 && st.st_size != f.dim) ok = filecalls::Tronca(fd, f.dim) == 0;
  if (ok) ok = filecalls::ForzaDati(fd) == 0 || errno == EINVAL;
  const int e = errno;
  close(fd);
  errno = e;
  return ok;
}

bool ScriviAParte(TFile& f, const std::string& tmp, TCartelle& cartelle) {
  int fd;
  {
    TModificaCartella modifica(tmp);
    fd = cartelle.Apri(tmp, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    modifica.Fatta(true);
  }
  bool ok = fchmod(fd, Modo(f)) == 0;
  for (int64_t da = 0; ok && da < f.dim; da += kPezzo) ok = filecalls::CopiaA(fd, f.mem, std::min(kPezzo, f.dim - da), da);
  struct stat st{};
  if (ok && fstat(f.mem, &st) == 0) {
    const timespec tempi[2] = {st.st_atim, st.st_mtim};
    filecalls::CambiaTempi(fd, tempi);  // a copy keeps its source's date
  }
  if (ok) ok = filecalls::ForzaDati(fd) == 0 || errno == EINVAL;
  const int e = errno;
  close(fd);
  errno = e;
  return ok;
}

// A file written whole whose bytes wait in a file with no name on the disk of its folder (the
// journals' folder lies in the data folder): that file itself is given the name tmp and forced,
// instead of its bytes being copied to a new one. False (nothing made) where it cannot be.
bool LegaAParte(TFile& f, const std::string& tmp, TCartelle& cartelle) {
  struct stat st{};
  if (f.suDisco || f.mem < 0 || fstat(f.mem, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 0 ||
      st.st_size != f.dim)
    return false;
  std::string base;
  const int dir = cartelle.Di(tmp, base);
  struct stat sd{};
  if (dir < 0 || fstat(dir, &sd) != 0 || sd.st_dev != st.st_dev) return false;
  {
    TModificaCartella modifica(tmp);
    if (filecalls::LegaIn(f.mem, dir, base, tmp) != 0) return false;
    modifica.Fatta(true);
  }
  if (filecalls::ForzaDati(f.mem) == 0 || errno == EINVAL) return true;
  const int e = errno;
  cartelle.Cancella(tmp);
  errno = e;
  return false;
}

uint32_t Crc(const char* p, int64_t n) {
  return crc32x::Crc32(0, p, static_cast<size_t>(n));
}

// Room for a piece of the new bytes read for a fingerprint (at most kPezzo), kept from commit to
// commit: memory fresh at each one costs its clearing and a page fault per page.
char* PezzoLetto(int64_t n) {
  static std::unique_ptr<char[]> pezzo;
  static int64_t dim = 0;
  if (n > dim) {
    pezzo.reset(new char[static_cast<size_t>(n)]);
    dim = n;
  }
  return pezzo.get();
}

// What a file changed in place holds after the commit: the pieces whose bytes (or existence) the
// commit changes, cut at every sector, at every range it writes and at the sizes it passes
// through, each with the CRC of its new bytes.
bool ImprontaInPosto(TFile& f, int fdDisco, TImpronta& imp) {
  imp.tipo = TImpronta::InPosto;
  imp.dim = f.dim;
  imp.minimo = std::min({f.taglio, f.dimOrig, f.dim});
  const int64_t fine = std::max(f.dimOrig, f.dim);
  std::vector<Intervallo> cambiati = f.scritti;
  if (imp.minimo < fine) cambiati.emplace_back(imp.minimo, fine);
  Unisci(cambiati);
  std::set<int64_t> confini{imp.minimo, f.dimOrig, f.dim};
  for (const Intervallo& r : f.scritti) {
    confini.insert(r.first);
    confini.insert(r.second);
  }
  // The new bytes are read a large piece at a time (pieces end on sector boundaries, so no
  // fingerprint piece spans two of them), not a sector at a time.
  char* buf = nullptr;
  int64_t letti = 0, fineLetti = 0;  // buf holds [letti, fineLetti)
  for (const Intervallo& c : cambiati) {
    for (int64_t a = c.first; a < c.second;) {
      int64_t b = std::min(c.second, (a / TImpronta::kSettore + 1) * TImpronta::kSettore);
      const auto k = confini.upper_bound(a);
      if (k != confini.end() && *k < b) b = *k;
      TImpronta::Pezzo p;
      p.off = a;
      p.n = static_cast<uint32_t>(b - a);
      if (b <= f.dim) {
        if (a < letti || b > fineLetti) {
          letti = a;
          fineLetti = std::min({c.second, f.dim, (a / kPezzo + 1) * kPezzo});
          buf = PezzoLetto(fineLetti - letti);
          if (LeggiFile(&f, fdDisco, buf, fineLetti - letti, letti) != fineLetti - letti) return false;
        }
        p.crc = Crc(buf + (a - letti), b - a);
      }
      imp.pezzi.push_back(p);
      a = b;
    }
  }
  return true;
}

// What a file written whole holds: its size and a CRC per sector.
bool ImprontaIntera(const TFile& f, TImpronta& imp) {
  imp.dim = f.dim;
  imp.settori.reserve(static_cast<size_t>((f.dim + TImpronta::kSettore - 1) / TImpronta::kSettore));
  for (int64_t da = 0; da < f.dim; da += kPezzo) {
    const int64_t n = std::min(kPezzo, f.dim - da);
    char* buf = PezzoLetto(n);
    if (filecalls::LeggiFino(f.mem, buf, n, da) != n) return false;
    for (int64_t s = 0; s < n; s += TImpronta::kSettore)
      imp.settori.push_back(Crc(buf + s, std::min(TImpronta::kSettore, n - s)));
  }
  return true;
}

}  // namespace

bool Conferma(TRegistro& r, const std::string& tag, bool& applicato) {
  applicato = false;
  std::vector<TFile*> inPosto;
  for (const auto& f : g_file)
    if (f->suDisco && !f->disco.empty() && g_nomi.count(f->disco) == 0) inPosto.push_back(f.get());
  std::vector<std::pair<std::string, TFile*>> scritture;
  std::vector<std::string> rimossi;
  for (const auto& [path, f] : g_nomi) {
    if (f)
      scritture.emplace_back(path, f);
    else if (CeSulDisco(path))
      rimossi.push_back(path);
  }
  if (inPosto.empty() && scritture.empty() && rimossi.empty()) return true;
  // What the disk holds now for exactly what changes; nothing changes before it is forced.
  TCartelle cartelleAperte;
  std::string buf;
  for (TFile* f : inPosto) {
    const std::vector<Intervallo> vecchi = Vecchi(*f);
    if (vecchi.empty() && f->dim == f->dimOrig) continue;
    if (!r.Dimensione(f->disco, f->dimOrig)) return false;
    const int fd = cartelleAperte.Apri(f->disco, O_RDONLY);
    if (fd < 0) return false;
    bool ok = true;
    for (const Intervallo& v : vecchi)
      for (int64_t da = v.first; ok && da < v.second; da += kPezzo) {
        buf.resize(static_cast<size_t>(std::min(kPezzo, v.second - da)));
        const int64_t l = filecalls::LeggiFino(fd, buf.data(), static_cast<int64_t>(buf.size()), da);
        if (l < 0) ok = false;
        buf.resize(static_cast<size_t>(std::max<int64_t>(l, 0)));
        if (ok && l > 0) ok = r.Byte(f->disco, da, buf);
      }
    TImpronta dopo;
    if (ok) ok = ImprontaInPosto(*f, fd, dopo) && r.Impronta(f->disco, dopo);
    const int e = errno;
    close(fd);
    errno = e;
    if (!ok) return false;
  }
  // The removed names are recorded first, so that their undo comes last: a file only renamed is
  // put back under its old name once its new name is gone.
  for (const std::string& path : rimossi) {
    TImpronta via;
    via.tipo = TImpronta::Rimosso;
    if (!r.Tenuto(path) || !r.Impronta(path, via)) return false;
  }
  std::vector<std::string> aParte;
  int k = 0;
  for (const auto& [path, f] : scritture) {
    aParte.push_back(path + ".~" + tag + "." + std::to_string(++k));
    if (!r.Nuovo(aParte.back())) return false;
    const bool esisteva = CeSulDisco(path);
    if (!(esisteva ? r.Tenuto(path) : r.Nuovo(path))) return false;
    TImpronta dopo;
    dopo.tipo = esisteva ? TImpronta::Sostituito : TImpronta::Creato;
    if (!ImprontaIntera(*f, dopo) || !r.Impronta(path, dopo)) return false;
  }
  if (!r.Forza()) return false;

  applicato = true;
  std::set<std::string> cartelle;
  // Each change in the order the posting first made it.
  struct Passo {
    uint64_t ordine;
    int tipo;  // 0 in place, 1 a name written, 2 a name removed
    size_t i;
  };
  std::vector<Passo> passi;
  for (size_t i = 0; i < inPosto.size(); ++i) passi.push_back({inPosto[i]->ordine, 0, i});
  for (size_t i = 0; i < scritture.size(); ++i) passi.push_back({g_ordineNomi[scritture[i].first], 1, i});
  for (size_t i = 0; i < rimossi.size(); ++i) {
    // The old name of a file only renamed goes with its rename.
    uint64_t ordine = g_ordineNomi[rimossi[i]];
    for (const auto& [path, f] : scritture)
      if (f->pulito && f->origine == rimossi[i]) ordine = g_ordineNomi[path];
    passi.push_back({ordine, 2, i});
  }
  std::stable_sort(passi.begin(), passi.end(), [](const Passo& a, const Passo& b) {
    return a.ordine != b.ordine ? a.ordine < b.ordine : a.tipo < b.tipo;
  });
  for (const Passo& p : passi) {
    if (p.tipo == 0) {
      if (!ApplicaInPosto(*inPosto[p.i], cartelleAperte)) return false;
      continue;
    }
    if (p.tipo == 2) {
      const std::string& path = rimossi[p.i];
      TModificaCartella modifica(path);
      if (cartelleAperte.Cancella(path) != 0 && errno != ENOENT) return false;
      modifica.Fatta(false);
      cartelle.insert(filecalls::CartellaDi(path));
      continue;
    }
    const size_t i = p.i;
    const std::string& path = scritture[i].first;
    TFile& f = *scritture[i].second;
    struct stat st{};
    const auto o = g_nomi.find(f.origine);
    if (f.pulito && o != g_nomi.end() && o->second == nullptr && lstat(f.origine.c_str(), &st) == 0 &&
        st.st_dev == f.oDev && st.st_ino == f.oIno) {
      // Only renamed: the file moves, its bytes are already on the disk.
      TModificaCartella modifica(f.origine);
      if (cartelleAperte.Rinomina(f.origine, path) != 0) return false;
      modifica.Rinominata(path);
      f.pulito = false;
      cartelle.insert(filecalls::CartellaDi(f.origine));
      cartelle.insert(filecalls::CartellaDi(path));
      continue;
    }
    if (!LegaAParte(f, aParte[i], cartelleAperte) && !ScriviAParte(f, aParte[i], cartelleAperte)) return false;
    TModificaCartella modifica(aParte[i]);
    if (cartelleAperte.Rinomina(aParte[i], path) != 0) return false;
    modifica.Rinominata(path);
    cartelle.insert(filecalls::CartellaDi(path));
  }
  for (const std::string& c : cartelle)
    if (cartelleAperte.Forza(c) != 0) return false;
  // Descriptors still open on files the posting made now reach them on the disk.
  for (const auto& [fd, f] : g_dati) {
    struct stat st{};
    if (fstat(fd, &st) != 0 || st.st_dev != f->memDev || st.st_ino != f->memIno) continue;
    for (const auto& [path, g] : g_nomi) {
      if (g != f) continue;
      const int nuovo = cartelleAperte.Apri(path, O_RDWR);
      if (nuovo >= 0) {
        const int fl = fcntl(nuovo, F_GETFL);
        if (fl >= 0) fcntl(nuovo, F_SETFL, fl & ~O_NONBLOCK);
        ++g_epoca;  // what a descriptor was known to reach changes here
        dup3(nuovo, fd, O_CLOEXEC);
        close(nuovo);
      }
      break;
    }
  }
  return true;
}

void Scarta() {
  g_punto.reset();
  g_cartelle.clear();
  ++g_epoca;
  for (const auto& f : g_file)
    if (f->mem >= 0) close(f->mem);
  g_file.clear();
  g_inode.clear();
  g_nomi.clear();
  g_dati.clear();
  g_ordineNomi.clear();
}

}  // namespace cambi
