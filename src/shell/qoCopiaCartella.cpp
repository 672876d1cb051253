// Copies into a folder that land whole or not at all.
#include "shell/qoCopiaCartella.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileLock.h"
#include "platform/os/JournalHandOn.h"
#include "platform/os/QorFile.h"

namespace qoCopiaCartella {
namespace {

constexpr const char* kLavoro = "~CopiaInCorso";
constexpr const char* kBlocco = "~CopiaInCorso.blocco";
constexpr const char* kElenco = "elenco.txt";
// The list's first line: version 1 holds each name as it is, and is what the previous version of
// the program reads (a stick moves between computers, stations are upgraded one at a time); it is
// written whenever every name can be, that is when none holds a newline. Version 2 writes each
// name escaped (EscapeName): a version the previous one does not know, which it takes for no
// switch begun.
constexpr const char* kIntestazione = "QorCopiaInCartella 2";
constexpr const char* kIntestazioneV1 = "QorCopiaInCartella 1";
constexpr const char* kFine = "FINE";
constexpr int64_t kMassimoElenco = 16 << 20;
// The record of the copies the folder holds (TCopiaRegistrata): an extension no backup, export or
// restore copies, so it never reaches a data folder.
constexpr const char* kRegistro = "0-Copie.registro";
constexpr const char* kIntestazioneRegistro = "QorRegistroCopie 1";

std::string ConBarra(std::string c) {
  if (!c.empty() && c.back() != '/') c += '/';
  return c;
}

std::string Os(const std::string& percorso) { return Cp1252ToUtf8(percorso); }
// A name as the system holds it, as the user reads it.
std::string Utente(std::string_view os) { return Utf8ToCp1252(std::string(os)); }

// A folder as the system names it, without the final "/".
std::string OsCartella(const std::string& cartella) {
  std::string c = Os(cartella);
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return c;
}

std::string_view NomeDi(std::string_view relativo) {
  const size_t p = relativo.rfind('/');
  return p == std::string_view::npos ? relativo : relativo.substr(p + 1);
}

std::string_view CartellaVista(std::string_view relativo) {
  const size_t p = relativo.rfind('/');
  return p == std::string_view::npos ? std::string_view() : relativo.substr(0, p);
}

// A name beneath the folder, as a list written by anyone may hold it: no way out of the folder.
bool RelativoSicuro(std::string_view r) {
  if (r.empty() || r.size() > 1024 || r[0] == '/' || r.back() == '/') return false;
  if (r.find('\0') != std::string_view::npos || r.find('\\') != std::string_view::npos) return false;
  if (r.rfind("~CopiaInCorso", 0) == 0) return false;
  size_t i = 0;
  while (i <= r.size()) {
    const size_t j = std::min(r.find('/', i), r.size());
    const std::string_view parte = r.substr(i, j - i);
    if (parte.empty() || parte == "." || parte == "..") return false;
    i = j + 1;
  }
  return true;
}

// The list of the names about to change, whose lines say whether each existed: as version 1
// when every name can be written so, else as version 2.
std::string ScriviElenco(const std::vector<std::pair<bool, std::string_view>>& voci) {
  bool v1 = true;
  for (const auto& v : voci) v1 = v1 && v.second.find('\n') == std::string_view::npos;
  std::string elenco = std::string(v1 ? kIntestazioneV1 : kIntestazione) + "\n";
  for (const auto& [esiste, nome] : voci) {
    elenco += esiste ? "E\t" : "N\t";
    elenco += v1 ? std::string(nome) : EscapeName(nome);
    elenco += '\n';
  }
  return elenco + kFine + "\n";
}

// The name a line of a version 2 list holds, decoded over its own bytes (never longer than the
// line); false when an escape is cut short or not one EscapeName writes.
bool DecodificaNome(char* p, size_t n, size_t& lunghezza) {
  std::string nome;
  if (!UnescapeName(std::string_view(p, n), nome)) return false;
  std::memcpy(p, nome.data(), nome.size());
  lunghezza = nome.size();
  return true;
}

// A descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      Chiudi();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Chiudi(); }
  int get() const { return fd_; }
  int Rilascia() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  void Chiudi() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// The backup folder itself, as the user chose it (it may be a link); what lies beneath it is
// reached from here without following any link.
Fd ApriRadice(const std::string& cartella) {
  int fd;
  do {
    fd = open(OsCartella(cartella).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return Fd(fd);
}

// Where a walk beneath the folder stopped: at a link (or another entry that is no folder) on the
// way, named by its place beneath the folder.
struct Ostacolo {
  std::string relativo;
  bool collegamento = false;
};

// The folder rel (components separated by "/", "" for the root) beneath radice, reached without a
// link; with crea the missing folders are made. An invalid Fd (errno set) when it is not there, or
// when a link or a file stands on the way (ostacolo then names it).
Fd CartellaSotto(int radice, std::string_view rel, bool crea, Ostacolo* ostacolo = nullptr) {
  if (rel.empty()) return Fd(fcntl(radice, F_DUPFD_CLOEXEC, 0));
  Fd tutta(OpenFolderBeneath(radice, std::string(rel)));
  if (tutta || (!crea && errno == ENOENT)) return tutta;
  // One folder at a time: made where missing, and a link on the way named.
  Fd cur(fcntl(radice, F_DUPFD_CLOEXEC, 0));
  size_t i = 0;
  while (cur && i <= rel.size()) {
    const size_t j = std::min(rel.find('/', i), rel.size());
    const std::string parte(rel.substr(i, j - i));
    i = j + 1;
    if (parte.empty()) continue;
    int dopo = openat(cur.get(), parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dopo < 0 && errno == ENOENT && crea && mkdirat(cur.get(), parte.c_str(), 0777) == 0)
      dopo = openat(cur.get(), parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dopo < 0) {
      const int e = errno;
      struct stat st{};
      if (e != ENOENT && fstatat(cur.get(), parte.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode) &&
          ostacolo) {
        ostacolo->relativo = std::string(rel.substr(0, j));
        ostacolo->collegamento = S_ISLNK(st.st_mode);
      }
      errno = e;
      return Fd();
    }
    cur = Fd(dopo);
  }
  return cur;
}

// What an entry of an open folder is, without following it: false when it is not there.
bool Voce(int cartella, const std::string& nome, struct stat& st) {
  return fstatat(cartella, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes the entry nome of the open folder cartella, a folder with everything in it, each
// entry through the descriptor of the folder that holds it: a folder swapped for a link meanwhile
// is removed as a link, never followed. depth bounds the walk.
void RimuoviAlbero(int cartella, const char* nome, int profondita = 0) {
  struct stat st{};
  if (fstatat(cartella, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(st.st_mode) || profondita > 600) {
    unlinkat(cartella, nome, 0);
    return;
  }
  const int fd = openat(cartella, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    unlinkat(cartella, nome, 0);  // swapped for a link or a file meanwhile: that goes as itself
    return;
  }
  if (DIR* d = fdopendir(fd)) {
    std::vector<std::string> voci;
    while (const dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) voci.emplace_back(e->d_name);
    for (const std::string& v : voci) RimuoviAlbero(dirfd(d), v.c_str(), profondita + 1);
    closedir(d);
  } else {
    close(fd);
  }
  unlinkat(cartella, nome, AT_REMOVEDIR);
}

// The work folder goes, whatever stands in its place: a link (or a file) is removed itself,
// never what it points at; a folder with everything in it (links inside removed as links).
void TogliLavoro(int radice) {
  if (radice >= 0) RimuoviAlbero(radice, kLavoro);
}

// True when the folder's work folder is there as a folder; a link or anything else in its place is
// removed as itself, and the user told.
bool LavoroPresente(int radice, const std::string& cartella) {
  struct stat st{};
  if (radice < 0 || !Voce(radice, kLavoro, st)) return false;
  if (S_ISDIR(st.st_mode)) return true;
  unlinkat(radice, kLavoro, 0);
  const std::string nome = ConBarra(cartella) + kLavoro;
  ScriviErroreArchivio("Copia in cartella: rimosso " + nome);
  MostraAttenzione("Il file \"" + nome + "\" " +
                   RefusedFileReason(S_ISLNK(st.st_mode) ? ioThroughLink : ioNotRegularFile) +
                   ": il programma lo ha rimosso senza toccare altro.");
  return false;
}

// Writes and forces a whole small file in an open folder.
bool ScriviForzato(int cartella, const std::string& nome, const std::string& percorso, const std::string& testo) {
  const int fd = filecalls::ApriIn(cartella, nome, Os(percorso), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const bool ok = filecalls::ScriviA(fd, testo.data(), static_cast<int64_t>(testo.size()), 0) &&
                  filecalls::ForzaFile(fd) == 0;
  const int e = errno;
  close(fd);
  errno = e;
  return ok;
}

// Opens and locks the folder's lock file (without waiting): its descriptor, -1 when another process
// holds it (occupata), anyone planted something else in its place (rifiuto: ioThroughLink or
// ioNotRegularFile), or it cannot be made. The file goes when the copy ends, so the lock taken
// must be on the file that still has the name (one removed meanwhile is left for a fresh one).
int PrendiBlocco(int radice, const std::string& cartella, std::unique_ptr<TFileLock>& guardia, bool& occupata,
                 int& rifiuto) {
  occupata = false;
  rifiuto = 0;
  if (radice < 0) return -1;
  const std::string nome = Os(cartella + kBlocco);
  for (int prova = 0; prova < 5; ++prova) {
    const int fd = filecalls::ApriIn(radice, kBlocco, nome, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
    struct stat aperto{}, nominato{};
    if (fd < 0 || fstat(fd, &aperto) != 0 || !S_ISREG(aperto.st_mode)) {
      if (fd >= 0) close(fd);
      if (fstatat(radice, kBlocco, &nominato, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(nominato.st_mode))
        rifiuto = S_ISLNK(nominato.st_mode) ? ioThroughLink : ioNotRegularFile;
      return -1;
    }
    guardia = std::make_unique<TFileLock>();
    if (!guardia->TryLock(fd)) {
      guardia.reset();
      close(fd);
      occupata = true;
      return -1;
    }
    if (fstatat(radice, kBlocco, &nominato, AT_SYMLINK_NOFOLLOW) == 0 && aperto.st_dev == nominato.st_dev && aperto.st_ino == nominato.st_ino)
      return fd;
    guardia.reset();
    close(fd);
  }
  return -1;
}

// Why the lock file of the folder could not be had, when not for another copy: a file planted in
// its place is named, as the user must remove it.
std::string BloccoNonPreso(const std::string& cartella, int rifiuto) {
  if (!rifiuto) return "Impossibile scrivere nella cartella \"" + cartella + "\"";
  return "Impossibile scrivere nella cartella \"" + cartella + "\": il file \"" + cartella + kBlocco + "\" " +
         RefusedFileReason(rifiuto) + ". Eliminarlo e riprovare.";
}

// The lock file goes while still locked; then the lock with the descriptor.
void LasciaBlocco(int radice, const std::string& cartella, std::unique_ptr<TFileLock>& guardia, int& fd) {
  if (fd < 0) return;
  filecalls::CancellaIn(radice, kBlocco, Os(cartella + kBlocco));
  guardia.reset();
  close(fd);
  fd = -1;
}

struct VoceElenco {
  bool esisteva = false;
  std::string_view relativo;
};

// What a switch's list says.
enum class Elenco {
  Nessuno,      // missing, cut short (no end mark) or not a regular file: no switch began
  Letto,        // whole: its names are in voci
  Danneggiato,  // ends with its end mark, yet a line cannot be read: nobody can tell what changed
};

// The list of a switch, read from the open work folder (never through a link, never a FIFO). The
// entries point into testo; riga gets the number of the first line that cannot be read.
Elenco LeggiElenco(int lavoro, std::string& testo, std::vector<VoceElenco>& voci, size_t& riga) {
  riga = 0;
  const int fd = openat(lavoro, kElenco, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Elenco::Nessuno;
  const Fd chiudi(fd);
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Elenco::Nessuno;
  // Larger than any list this program writes: its end is not ours to read.
  if (st.st_size > kMassimoElenco) return Elenco::Nessuno;
  testo.assign(static_cast<size_t>(st.st_size), '\0');
  const int64_t letti = filecalls::LeggiFino(fd, testo.data(), st.st_size, 0);
  if (letti < 0) return Elenco::Nessuno;
  testo.resize(static_cast<size_t>(letti));
  const std::string fine = std::string(kFine) + "\n";
  // The end mark is written last, in the same write as the rest and forced with it: a list
  // without it was never whole, and no name changed before it was.
  if (testo.size() < fine.size() || testo.compare(testo.size() - fine.size(), fine.size(), fine) != 0 ||
      (testo.size() > fine.size() && testo[testo.size() - fine.size() - 1] != '\n'))
    return Elenco::Nessuno;
  const size_t ultima = testo.size() - fine.size();
  const size_t a = testo.find('\n');
  const std::string_view intestazione(testo.data(), a);
  const bool v2 = intestazione == kIntestazione;
  riga = 1;
  if (a >= ultima || (!v2 && intestazione != kIntestazioneV1)) return Elenco::Danneggiato;
  size_t i = a + 1;
  while (i < ultima) {
    ++riga;
    const size_t j = testo.find('\n', i);
    char* r = testo.data() + i;
    size_t n = j - i;
    if (n < 3 || (r[0] != 'E' && r[0] != 'N') || r[1] != '\t') return Elenco::Danneggiato;
    if (v2 && !DecodificaNome(r + 2, n - 2, n)) return Elenco::Danneggiato;
    if (!v2) n -= 2;
    const std::string_view nome(r + 2, n);
    if (!RelativoSicuro(nome)) return Elenco::Danneggiato;
    voci.push_back({r[0] == 'E', nome});
    i = j + 1;
  }
  riga = 0;
  return Elenco::Letto;
}

// The folders beneath the backup folder whose names changed, each kept once as a name under its
// parent (a list of deep paths costs memory in proportion to its size), to be forced together:
// every folder on the way from the backup folder down, so that made folders reach the disk too.
class Cartelle {
 public:
  explicit Cartelle(const std::string& radice) : radice_(OsCartella(radice)) { nodi_.push_back({0, {}, 0, 0}); }
  // The folder at rel (its components under the node da); the node reached.
  uint32_t Aggiungi(uint32_t da, std::string_view rel) {
    uint32_t cur = da;
    size_t i = 0;
    while (i < rel.size()) {
      const size_t j = std::min(rel.find('/', i), rel.size());
      const std::string_view parte = rel.substr(i, j - i);
      i = j + 1;
      if (parte.empty()) continue;
      const auto [it, nuovo] = figli_.try_emplace(Chiave{cur, parte}, static_cast<uint32_t>(nodi_.size()));
      if (nuovo) {
        nodi_.push_back({cur, parte, 0, nodi_[cur].primo});
        nodi_[cur].primo = it->second;
      }
      cur = it->second;
    }
    return cur;
  }
  // Each folder still there forced, reached without links; false when one could not be.
  bool Forza(int radice) const {
    std::string percorso = radice_;
    return Forza(radice, 0, percorso);
  }

 private:
  struct Nodo {
    uint32_t padre;
    std::string_view nome;
    uint32_t primo;    // first child (0: none; the root is never a child)
    uint32_t fratello; // next child of the same parent
  };
  struct Chiave {
    uint32_t padre;
    std::string_view nome;
    bool operator==(const Chiave&) const = default;
  };
  struct Hash {
    size_t operator()(const Chiave& k) const {
      return std::hash<std::string_view>()(k.nome) * 31 + k.padre;
    }
  };
  bool Forza(int fd, uint32_t n, std::string& percorso) const {
    bool ok = filecalls::ForzaCartellaIn(fd, percorso) == 0;
    for (uint32_t f = nodi_[n].primo; f != 0; f = nodi_[f].fratello) {
      const std::string nome(nodi_[f].nome);
      const int sotto = openat(fd, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sotto < 0) continue;  // not there (or a link planted meanwhile): nothing of ours to force
      const size_t lunghezza = percorso.size();
      percorso += "/" + nome;
      if (!Forza(sotto, f, percorso)) ok = false;
      percorso.resize(lunghezza);
      close(sotto);
    }
    return ok;
  }
  std::string radice_;
  std::vector<Nodo> nodi_;
  std::unordered_map<Chiave, uint32_t, Hash> figli_;
};

// The folder of each name, opened once for a run of names in the same folder.
class CartellaCorrente {
 public:
  CartellaCorrente(int radice, std::string_view base) : radice_(radice), base_(base) {}
  // The open folder of rel's folder under base (made when crea); -1 when it is not there or a
  // link stands on the way (ostacolo names it).
  int Apri(std::string_view rel, bool crea, Ostacolo* ostacolo = nullptr) {
    const std::string_view dir = CartellaVista(rel);
    // The same folder as the name before: its answer holds (one that is not there stays so while
    // the lock is held, until this walk makes it).
    if (provata_ && dir == dir_ && (crea == creata_ || (fd_ && !crea))) return fd_.get();
    std::string tutta(base_);
    if (!dir.empty()) tutta += (tutta.empty() ? "" : "/") + std::string(dir);
    fd_ = CartellaSotto(radice_, tutta, crea, ostacolo);
    dir_ = std::string(dir);
    creata_ = crea;
    provata_ = true;
    return fd_.get();
  }

 private:
  int radice_;
  std::string base_, dir_;
  Fd fd_;
  bool creata_ = false, provata_ = false;
};

int64_t Nanosecondi(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The steps media keep file times in: nanoseconds (ext4), 100 ns (NTFS), a microsecond, a
// millisecond, 10 ms (exFAT), a second (exfat-fuse), 2 seconds (FAT).
constexpr int64_t kPassi[] = {1, 100, 1000, 1000000, 10000000, 1000000000, 2000000000};

int64_t Taglia(int64_t ns, int64_t passo) { return ns - ((ns % passo) + passo) % passo; }

// The copy's time now is the one recorded, as the medium may give it back once its cache is gone
// (a time kept in memory to the nanosecond, on the disk to its step).
bool TempoRegistrato(int64_t registrato, int64_t ora) {
  for (const int64_t passo : kPassi)
    if (Taglia(registrato, passo) == ora) return true;
  return false;
}

// Whether a source's stamp, taken from the moment `momento` on, may go in the record: its times
// older than that moment by more than the medium's step. A file written within the step of the
// record (in the second a backup read it, on a stick keeping whole seconds) may be written again
// and keep its size and times: the record must not vouch for it, and the next copy compares it.
bool StampaAssestata(const TFileStamp& o, int64_t momento) {
  return StampSettled(o.mtimeNs, momento) && StampSettled(o.ctimeNs, momento);
}

// The bytes of two open regular files of dimensione bytes are the same.
bool StessiByte(int a, int b, int64_t dimensione) {
  constexpr int64_t kPezzo = 1 << 20;
  std::string x(static_cast<size_t>(std::min(kPezzo, std::max<int64_t>(dimensione, 1))), '\0'), y(x.size(), '\0');
  for (int64_t off = 0; off < dimensione;) {
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(x.size()), dimensione - off);
    if (filecalls::LeggiFino(a, x.data(), n, off) != n || filecalls::LeggiFino(b, y.data(), n, off) != n ||
        std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0)
      return false;
    off += n;
  }
  // Neither grew meanwhile.
  char c = 0;
  return filecalls::LeggiFino(a, &c, 1, dimensione) == 0 && filecalls::LeggiFino(b, &c, 1, dimensione) == 0;
}

// The record read from the open folder: empty when there is none, or it is not one a copy wrote
// (a line that cannot be read is left out: its file is compared or copied).
std::unordered_map<std::string, TCopiaRegistrata> LeggiRegistro(int radice) {
  std::unordered_map<std::string, TCopiaRegistrata> r;
  const Fd fd(radice >= 0 ? openat(radice, kRegistro, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1);
  struct stat st{};
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMassimoElenco) return r;
  std::string t(static_cast<size_t>(st.st_size), '\0');
  if (filecalls::LeggiFino(fd.get(), t.data(), st.st_size, 0) != st.st_size) return r;
  const std::string fine = std::string("\n") + kFine + "\n";
  if (t.size() < fine.size() || t.compare(t.size() - fine.size(), fine.size(), fine) != 0 ||
      t.compare(0, std::strlen(kIntestazioneRegistro) + 1, std::string(kIntestazioneRegistro) + "\n") != 0)
    return r;
  size_t i = std::strlen(kIntestazioneRegistro) + 1;
  const size_t ultima = t.size() - fine.size() + 1;
  while (i < ultima) {
    const size_t j = t.find('\n', i);
    const std::string_view riga(t.data() + i, j - i);
    i = j + 1;
    const size_t tab = riga.find('\t');
    std::string nome;
    if (tab == std::string_view::npos || !UnescapeName(riga.substr(0, tab), nome) || !RelativoSicuro(nome)) continue;
    TCopiaRegistrata c;
    long long v[5] = {};
    char resto = 0;
    const std::string numeri(riga.substr(tab + 1));
    if (std::sscanf(numeri.c_str(), "%lld\t%lld\t%lld\t%lld\t%lld%c", &v[0], &v[1], &v[2], &v[3], &v[4], &resto) != 5)
      continue;
    c.dimensione = v[0];
    c.scritto = v[1];
    c.cambiato = v[2];
    c.dimensioneCopia = v[3];
    c.scrittoCopia = v[4];
    r[std::move(nome)] = c;
  }
  return r;
}

std::string TestoRegistro(const std::unordered_map<std::string, TCopiaRegistrata>& r) {
  std::vector<const std::pair<const std::string, TCopiaRegistrata>*> voci;
  voci.reserve(r.size());
  for (const auto& v : r) voci.push_back(&v);
  std::sort(voci.begin(), voci.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  std::string t = std::string(kIntestazioneRegistro) + "\n";
  for (const auto* v : voci) {
    const TCopiaRegistrata& c = v->second;
    t += EscapeName(v->first);
    for (const int64_t n : {c.dimensione, c.scritto, c.cambiato, c.dimensioneCopia, c.scrittoCopia})
      t += "\t" + std::to_string(n);
    t += "\n";
  }
  return t + kFine + "\n";
}

// Puts the old files back after a switch cut short; the folder's lock is held. True when the
// folder holds its earlier copy again (or never lost it). A line whose way goes through a link
// was not written by a switch of this program: it is left alone. A damaged list (rigaDanneggiata
// its first unreadable line) leaves everything as it is: false.
bool RimettiVecchi(int radiceFd, const std::string& cartella, bool& rimessi, size_t& rigaDanneggiata) {
  rimessi = false;
  rigaDanneggiata = 0;
  if (radiceFd < 0) return false;
  const Fd radice(fcntl(radiceFd, F_DUPFD_CLOEXEC, 0));
  if (!radice) return false;
  const Fd lavoro = CartellaSotto(radice.get(), kLavoro, false);
  if (!lavoro) return true;
  std::string testo;
  std::vector<VoceElenco> voci;
  switch (LeggiElenco(lavoro.get(), testo, voci, rigaDanneggiata)) {
    case Elenco::Nessuno: return true;  // no switch began: the folder was never touched
    case Elenco::Danneggiato: return false;
    case Elenco::Letto: break;
  }
  const std::string base = OsCartella(cartella) + "/", lavoroOs = base + kLavoro + "/vecchi/";
  Cartelle cartelle(cartella);
  const uint32_t nodoVecchi = cartelle.Aggiungi(0, "~CopiaInCorso/vecchi");
  CartellaCorrente vecchi(radice.get(), "~CopiaInCorso/vecchi"), posti(radice.get(), "");
  for (auto it = voci.rbegin(); it != voci.rend(); ++it) {
    const std::string nome(NomeDi(it->relativo));
    const std::string rel(it->relativo);
    const int dv = vecchi.Apri(it->relativo, false);
    struct stat sv{}, sp{};
    // Only where a name changes is there a folder to force (a list of names that are not there,
    // however long, forces nothing).
    bool cambiata = false;
    if (dv >= 0 && Voce(dv, nome, sv) && !S_ISDIR(sv.st_mode)) {
      cambiata = true;
      Ostacolo o;
      const int dp = posti.Apri(it->relativo, true, &o);
      if (dp < 0 || filecalls::RinominaIn(dv, nome, dp, nome, lavoroOs + rel, base + rel) != 0) {
        ScriviErroreArchivio("RimettiVecchi: " + base + rel + " errno " + std::to_string(errno));
        if (o.collegamento) continue;  // never through a link: this line was not ours
        return false;
      }
    } else if (!it->esisteva) {
      const int dp = posti.Apri(it->relativo, false);
      if (dp >= 0 && Voce(dp, nome, sp) && !S_ISDIR(sp.st_mode)) {
        cambiata = true;
        if (filecalls::CancellaIn(dp, nome, base + rel) != 0) {
          ScriviErroreArchivio("RimettiVecchi: " + base + rel + " errno " + std::to_string(errno));
          return false;
        }
      }
    }
    if (!cambiata) continue;
    cartelle.Aggiungi(0, CartellaVista(it->relativo));
    cartelle.Aggiungi(nodoVecchi, CartellaVista(it->relativo));
  }
  // What was put back reaches the disk before the list goes.
  if (!cartelle.Forza(radice.get())) return false;
  if (filecalls::CancellaIn(lavoro.get(), kElenco, base + kLavoro + "/" + kElenco) != 0 ||
      filecalls::ForzaCartellaIn(lavoro.get(), base + kLavoro) != 0)
    return false;
  rimessi = true;
  return true;
}

EsitoRecuperoCopia Recupera(int radice, const std::string& cartella) {
  bool rimessi = false;
  size_t riga = 0;
  if (!RimettiVecchi(radice, cartella, rimessi, riga)) {
    if (riga > 0) {
      // Which names the switch had changed cannot be told: nothing is moved or removed.
      ScriviErroreArchivio("Copia in cartella: elenco danneggiato alla riga " + std::to_string(riga) + " in " +
                           cartella + kLavoro);
      MostraErrore("Una copia dei dati nella cartella \"" + cartella +
                   "\" era stata interrotta, ma l'elenco dei file che stava sostituendo (\"" + cartella + kLavoro +
                   "/" + kElenco + "\") è danneggiato alla riga " + std::to_string(riga) +
                   ": la cartella è stata lasciata com'è. Non usare questa cartella per un ripristino né per un "
                   "nuovo salvataggio prima di averla controllata: nella cartella \"" + cartella + kLavoro +
                   "\" restano i file della copia precedente.");
      return EsitoRecuperoCopia::Fallita;
    }
    MostraErrore("Una copia dei dati nella cartella \"" + cartella +
                 "\" era stata interrotta e non è stato possibile riportare la cartella alla copia precedente: "
                 "non usare questa cartella per un ripristino. Nella cartella \"" + cartella + kLavoro +
                 "\" restano i file della copia precedente.");
    return EsitoRecuperoCopia::Fallita;
  }
  TogliLavoro(radice);
  if (!rimessi) return EsitoRecuperoCopia::Niente;
  MostraAttenzione("Una copia dei dati nella cartella \"" + cartella +
                   "\" era stata interrotta: la cartella è stata riportata alla copia precedente completa.");
  return EsitoRecuperoCopia::Ripristinata;
}

}  // namespace
}  // namespace qoCopiaCartella

namespace cc = qoCopiaCartella;

bool CopiaUguale(const std::string& origine, int cartella, const std::string& nome,
                 const TCopiaRegistrata* registrata, TCopiaRegistrata* vista) {
  TFileStamp o;
  struct stat c{};
  // The copy as it stands in the folder: a link or anything else in its place is no copy.
  if (cartella < 0 || !FileStamp(origine, o) || fstatat(cartella, nome.c_str(), &c, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(c.st_mode) || c.st_size != o.size)
    return false;
  const TCopiaRegistrata ora{o.size, o.mtimeNs, o.ctimeNs, c.st_size, cc::Nanosecondi(c.st_mtim)};
  if (vista) *vista = ora;
  // The record of the copy made from the source as it stands now, the copy untouched since.
  if (registrata && registrata->dimensione == ora.dimensione && registrata->scritto == ora.scritto &&
      registrata->cambiato == ora.cambiato && registrata->dimensioneCopia == ora.dimensioneCopia &&
      cc::TempoRegistrato(registrata->scrittoCopia, ora.scrittoCopia))
    return true;
  bool tagliato = false;
  for (const int64_t passo : cc::kPassi) tagliato = tagliato || cc::Taglia(o.mtimeNs, passo) == ora.scrittoCopia;
  if (!tagliato) return false;
  // Times alike by the medium's step: the bytes tell.
  const cc::Fd a(open(Cp1252ToUtf8(origine).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  const cc::Fd b(openat(cartella, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat sa{}, sb{};
  return a && b && fstat(a.get(), &sa) == 0 && fstat(b.get(), &sb) == 0 && S_ISREG(sa.st_mode) &&
         S_ISREG(sb.st_mode) && sb.st_ino == c.st_ino && sb.st_dev == c.st_dev &&
         cc::StessiByte(a.get(), b.get(), o.size);
}

TCopiaInCartella::TCopiaInCartella(const std::string& cartella)
    : cartella_(cc::ConBarra(cartella)), lavoro_(cc::ConBarra(cartella) + cc::kLavoro + "/") {}

TCopiaInCartella::~TCopiaInCartella() { Chiudi(); }

void TCopiaInCartella::Chiudi() {
  if (aperta_) cc::TogliLavoro(radice_);
  aperta_ = false;
  cc::LasciaBlocco(radice_, cartella_, guardia_, blocco_);
  nonFidata_.reset();
  if (radice_ >= 0) close(radice_);
  radice_ = -1;
}

bool TCopiaInCartella::Apri() {
  Chiudi();
  if (!DirectoryExists(cartella_) && !ForceDirectories(cartella_)) {
    MostraErrore("Impossibile creare la cartella di salvataggio \"" + cartella_ + "\"");
    return false;
  }
  // The folder is opened once: everything beneath it is reached from this descriptor, so a name
  // on the way swapped meanwhile is never taken for it.
  radice_ = cc::ApriRadice(cartella_).Rilascia();
  bool occupata = false;
  int rifiuto = 0;
  blocco_ = cc::PrendiBlocco(radice_, cartella_, guardia_, occupata, rifiuto);
  if (blocco_ < 0) {
    MostraErrore(occupata ? "Nella cartella \"" + cartella_ +
                                "\" è in corso un'altra copia dei dati: riprovare quando sarà terminata."
                          : cc::BloccoNonPreso(cartella_, rifiuto));
    return false;
  }
  // Whatever the folder holds may have been put there by anyone: the copies go in without links.
  nonFidata_ = std::make_unique<TUntrustedFolder>(cartella_, radice_);
  if (cc::LavoroPresente(radice_, cartella_) && cc::Recupera(radice_, cartella_) == EsitoRecuperoCopia::Fallita) {
    Chiudi();
    return false;
  }
  cc::TogliLavoro(radice_);
  const bool fatta = cc::CartellaSotto(radice_, "~CopiaInCorso/nuovi", true) &&
                     cc::CartellaSotto(radice_, "~CopiaInCorso/vecchi", true);
  // The work folder's name reaches the disk before any file moves into it: a power cut must not
  // take away the folder that holds the old files.
  if (!fatta || filecalls::ForzaCartellaIn(radice_, cc::OsCartella(cartella_)) != 0) {
    MostraErrore("Impossibile creare la cartella \"" + lavoro_ + "\"");
    aperta_ = true;
    Chiudi();
    return false;
  }
  aperta_ = true;
  copie_.clear();
  fonti_.clear();
  indice_.clear();
  registro_ = cc::LeggiRegistro(radice_);
  return true;
}

void TCopiaInCartella::Aggiungi(const std::string& origine, const std::string& relativo) {
  // The source as it stands before its copy reads it: a change from here on gives it another
  // size or time than the record keeps, and the next copy takes it again.
  const int64_t momento = FileStampClock();
  TFileStamp o;
  TCopiaRegistrata f;
  if (FileStamp(origine, o) && cc::StampaAssestata(o, momento)) f = {o.size, o.mtimeNs, o.ctimeNs, -1, 0};
  const auto [it, nuova] = indice_.try_emplace(relativo, copie_.size());
  if (!nuova) {
    copie_[it->second].first = origine;
    fonti_[it->second] = f;
    return;
  }
  copie_.emplace_back(origine, relativo);
  fonti_.push_back(f);
}

bool TCopiaInCartella::Invariata(const std::string& origine, const std::string& relativo) {
  if (!aperta_ || !cc::RelativoSicuro(relativo)) return false;
  const std::string os = cc::Os(relativo);
  const cc::Fd cartella = cc::CartellaSotto(radice_, cc::CartellaVista(os), false);
  if (!cartella) return false;
  const auto it = registro_.find(os);
  TCopiaRegistrata vista;
  const int64_t momento = FileStampClock();
  if (!CopiaUguale(origine, cartella.get(), std::string(cc::NomeDi(os)), it == registro_.end() ? nullptr : &it->second,
                   &vista))
    return false;
  // Compared byte for byte: the record keeps it as it stands, so the next copy need not; unless
  // its times are too recent to tell a change still to come.
  TFileStamp o;
  o.mtimeNs = vista.scritto;
  o.ctimeNs = vista.cambiato;
  if (cc::StampaAssestata(o, momento))
    registro_[os] = vista;
  else
    registro_.erase(os);
  return true;
}

bool TCopiaInCartella::Completa(const std::string& testoData) {
  if (!aperta_) return false;
  const std::string nuovi = lavoro_ + "nuovi/";
  const cc::Fd radice(radice_ >= 0 ? fcntl(radice_, F_DUPFD_CLOEXEC, 0) : -1);
  // Postings go on once every file has been read, before any message.
  auto letti = [this] {
    if (letti_) std::exchange(letti_, nullptr)();
  };
  auto rifiuta = [&](const std::string& testo) {
    letti();
    MostraErrore(testo + ". La cartella conserva la copia precedente.");
    Chiudi();
    return false;
  };
  if (!radice) return rifiuta("Impossibile scrivere nella cartella \"" + cartella_ + "\"");
  // 1. Every copy made beside the folder, each forced once (the file system's data forced
  // together), the folder untouched.
  std::vector<std::pair<std::string, std::string>> copie;
  {
    cc::CartellaCorrente nuove(radice.get(), "~CopiaInCorso/nuovi");
    for (const auto& [origine, relativo] : copie_) {
      if (!cc::RelativoSicuro(relativo) || nuove.Apri(cc::Os(relativo), true) < 0) {
        letti();
        MostraErrore("Impossibile copiare il file \"" + origine + "\" nella cartella \"" + cartella_ + "\"");
        Chiudi();
        return false;
      }
      copie.emplace_back(origine, nuovi + relativo);
    }
  }
  const std::vector<int> esiti = CopyFilesTogether(copie, true);
  letti();
  for (size_t i = 0; i < copie.size(); ++i) {
    if (esiti[i] == 0) continue;
    return rifiuta("Impossibile copiare il file \"" + copie[i].first + "\" nella cartella \"" + cartella_ + "\"" +
                   (esiti[i] == ioDiskFull ? ": disco pieno o errore di scrittura"
                    : esiti[i] == ioThroughLink || esiti[i] == ioNotRegularFile
                        ? std::string(": il file \"") + LastRefusedFile().Path + "\" " + RefusedFileReason(esiti[i])
                        : std::string()));
  }
  // Every name from here on as the file system holds it (the copies were made under it): in the
  // list, in the switch and in the put-back of a switch cut short.
  std::vector<std::string> nomi;
  nomi.reserve(copie_.size() + 2);
  for (const auto& c : copie_)
    if ((testoData.empty() || c.second != "0-Data.txt") && c.second != cc::kRegistro) nomi.push_back(cc::Os(c.second));
  const cc::Fd lavoro = cc::CartellaSotto(radice.get(), cc::kLavoro, false);
  if (!lavoro) return rifiuta("Impossibile scrivere nella cartella \"" + lavoro_ + "\"");
  // The record: each copy as its medium stored it (the switch renames it, its time stays), beside
  // its source as it stood before the copy read it; it changes names with the copies, before the
  // date file.
  {
    cc::CartellaCorrente nuove(radice.get(), "~CopiaInCorso/nuovi");
    for (size_t i = 0; i < copie_.size(); ++i) {
      const std::string os = cc::Os(copie_[i].second);
      struct stat st{};
      const int d = nuove.Apri(os, false);
      if (fonti_[i].dimensione < 0 || d < 0 || fstatat(d, std::string(cc::NomeDi(os)).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        registro_.erase(os);
        continue;
      }
      TCopiaRegistrata r = fonti_[i];
      r.dimensioneCopia = st.st_size;
      r.scrittoCopia = cc::Nanosecondi(st.st_mtim);
      registro_[os] = r;
    }
    // A folder nothing was ever copied into gets none.
    const cc::Fd dNuovi = registro_.empty() ? cc::Fd() : cc::CartellaSotto(lavoro.get(), "nuovi", false);
    if (!registro_.empty() &&
        (!dNuovi || !cc::ScriviForzato(dNuovi.get(), cc::kRegistro, nuovi + cc::kRegistro, cc::TestoRegistro(registro_))))
      return rifiuta("Impossibile scrivere il file \"" + cartella_ + cc::kRegistro + "\"" +
                     (errno == ENOSPC || errno == EFBIG ? ": disco pieno" : ""));
    if (!registro_.empty()) nomi.push_back(cc::kRegistro);
  }
  // 2. The date file, the last name to change: only a whole copy carries a new date.
  if (!testoData.empty()) {
    const cc::Fd dNuovi = cc::CartellaSotto(lavoro.get(), "nuovi", false);
    if (!dNuovi || !cc::ScriviForzato(dNuovi.get(), "0-Data.txt", nuovi + "0-Data.txt", testoData))
      return rifiuta("Impossibile scrivere il file \"" + cartella_ + "0-Data.txt\"" +
                     (errno == ENOSPC || errno == EFBIG ? ": disco pieno" : ""));
    nomi.push_back("0-Data.txt");
  }
  // 3. The list of what changes, forced before any name does. A name reached through a link in
  // the folder is refused now, before anything moves.
  std::vector<cc::VoceElenco> voci;
  voci.reserve(nomi.size());
  {
    cc::CartellaCorrente posti(radice.get(), "");
    for (const std::string& r : nomi) {
      cc::Ostacolo o;
      const int d = posti.Apri(r, false, &o);
      if (d < 0 && !o.relativo.empty())
        return rifiuta("Impossibile sostituire i file della cartella \"" + cartella_ + "\": il file \"" + cartella_ +
                       cc::Utente(o.relativo) + "\" " +
                       RefusedFileReason(o.collegamento ? ioThroughLink : ioNotRegularFile));
      struct stat st{};
      const bool esiste = d >= 0 && cc::Voce(d, std::string(cc::NomeDi(r)), st);
      if (esiste && S_ISDIR(st.st_mode))
        return rifiuta("Impossibile sostituire \"" + cartella_ + cc::Utente(r) + "\": al suo posto c'è una cartella");
      voci.push_back({esiste, r});
    }
  }
  std::vector<std::pair<bool, std::string_view>> righe;
  righe.reserve(voci.size());
  for (const cc::VoceElenco& v : voci) righe.emplace_back(v.esisteva, v.relativo);
  const std::string elenco = cc::ScriviElenco(righe);
  if (!cc::ScriviForzato(lavoro.get(), cc::kElenco, lavoro_ + cc::kElenco, elenco) ||
      filecalls::ForzaCartellaIn(lavoro.get(), cc::OsCartella(lavoro_)) != 0)
    return rifiuta("Impossibile scrivere nella cartella \"" + lavoro_ + "\"" +
                   (errno == ENOSPC || errno == EFBIG ? ": disco pieno" : ""));
  // 4. The switch: first every old file aside, and that on the disk; only then every copy in its
  // place (a name is never taken by a copy while its old file could still be lost).
  const std::string base = cc::OsCartella(cartella_) + "/", vecchiOs = base + cc::kLavoro + "/vecchi/",
                    nuoviOs = base + cc::kLavoro + "/nuovi/";
  cc::Cartelle tolte(cartella_), messe(cartella_);
  const uint32_t nodoVecchi = tolte.Aggiungi(0, "~CopiaInCorso/vecchi");
  const uint32_t nodoNuovi = messe.Aggiungi(0, "~CopiaInCorso/nuovi");
  bool ok = true;
  std::string_view fallito;  // the name whose switch failed
  {
    cc::CartellaCorrente posti(radice.get(), ""), vecchi(radice.get(), "~CopiaInCorso/vecchi");
    for (const cc::VoceElenco& v : voci) {
      if (!v.esisteva) continue;
      const std::string nome(cc::NomeDi(v.relativo)), rel(v.relativo);
      const int dp = posti.Apri(v.relativo, false), dv = vecchi.Apri(v.relativo, true);
      ok = dp >= 0 && dv >= 0 && filecalls::RinominaIn(dp, nome, dv, nome, base + rel, vecchiOs + rel) == 0;
      if (!ok) fallito = v.relativo;
      tolte.Aggiungi(0, cc::CartellaVista(v.relativo));
      tolte.Aggiungi(nodoVecchi, cc::CartellaVista(v.relativo));
      if (!ok) break;
    }
  }
  ok = ok && tolte.Forza(radice.get());
  {
    cc::CartellaCorrente posti(radice.get(), ""), nuove(radice.get(), "~CopiaInCorso/nuovi");
    for (size_t i = 0; ok && i < voci.size(); ++i) {
      const cc::VoceElenco& v = voci[i];
      const std::string nome(cc::NomeDi(v.relativo)), rel(v.relativo);
      const int dn = nuove.Apri(v.relativo, false), dp = posti.Apri(v.relativo, true);
      ok = dn >= 0 && dp >= 0 && filecalls::RinominaIn(dn, nome, dp, nome, nuoviOs + rel, base + rel) == 0;
      if (!ok) fallito = v.relativo;
      messe.Aggiungi(0, cc::CartellaVista(v.relativo));
      messe.Aggiungi(nodoNuovi, cc::CartellaVista(v.relativo));
    }
  }
  // 5. The names reach the disk, then the list goes: from here on the copy counts.
  ok = ok && messe.Forza(radice.get()) &&
       filecalls::CancellaIn(lavoro.get(), cc::kElenco, cc::Os(lavoro_ + cc::kElenco)) == 0 &&
       filecalls::ForzaCartellaIn(lavoro.get(), cc::OsCartella(lavoro_)) == 0;
  if (!ok) {
    ScriviErroreArchivio("TCopiaInCartella: " + cartella_ + " errno " + std::to_string(errno));
    if (cc::Recupera(radice_, cartella_) == EsitoRecuperoCopia::Fallita) {
      aperta_ = false;  // the work folder keeps the old files for a later start
      Chiudi();
      return false;
    }
    MostraErrore("Impossibile sostituire i file della cartella \"" + cartella_ + "\"" +
                 (fallito.empty() ? std::string() : " (il file \"" + cc::Utente(fallito) + "\")") +
                 ": la cartella conserva la copia precedente.");
    Chiudi();
    return false;
  }
  Chiudi();
  return true;
}

std::string ElencoScambio(const std::vector<std::pair<bool, std::string>>& voci) {
  std::vector<std::pair<bool, std::string_view>> v(voci.begin(), voci.end());
  return cc::ScriviElenco(v);
}

EsitoRecuperoCopia RecuperaCopiaInterrotta(const std::string& cartella) {
  const std::string c = cc::ConBarra(cartella);
  const cc::Fd radice = cc::ApriRadice(c);
  if (!cc::LavoroPresente(radice.get(), c)) return EsitoRecuperoCopia::Niente;
  std::unique_ptr<TFileLock> guardia;
  bool occupata = false;
  int rifiuto = 0;
  int fd = cc::PrendiBlocco(radice.get(), c, guardia, occupata, rifiuto);
  if (fd < 0 && occupata) return EsitoRecuperoCopia::Occupata;
  if (fd < 0) {
    MostraErrore(cc::BloccoNonPreso(c, rifiuto));
    return EsitoRecuperoCopia::Fallita;
  }
  const EsitoRecuperoCopia esito = cc::Recupera(radice.get(), c);
  cc::LasciaBlocco(radice.get(), c, guardia, fd);
  return esito;
}
