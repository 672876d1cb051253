#include "platform/os/QorFile.h"

#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileChangeSet.h"
#include "platform/os/FileJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/os/Encoding.h"

namespace {

thread_local int t_pending = 0;
thread_local const void* t_owner = nullptr;  // the open file whose failure is pending; null: a call by name

// Where an operation starts: what an earlier one left pending goes, so no caller has to clear it by
// hand before its own check. Only the first failure of the same open file stays (who), so that a
// check after a run of reads or writes and the close still sees it. Opening a file and the calls by
// name start afresh (no who).
void Begin(const void* who = nullptr) {
  if (who == nullptr || t_owner != who) {
    t_pending = 0;
    t_owner = nullptr;
  }
}

void SetPending(int code, const void* who = nullptr) {
  if (t_pending == 0) {
    t_pending = code;
    t_owner = who;
  }
}

// A file object that ends leaves its pending failure to nobody: the check right after still sees it,
// the next operation of any file drops it (a new object at the same address must not inherit it).
void Orphan(const void* who) {
  if (t_owner == who) t_owner = nullptr;
}

void Adopt(const void* from, const void* to) {
  if (t_owner == from) t_owner = to;
}

// A failure reported by an exception is not left pending as well.
void Reported(const void* who) {
  if (t_owner == who) {
    t_pending = 0;
    t_owner = nullptr;
  }
}

// Every operation by name reaches the file that is there, whatever its letter case.
std::string OsPath(const std::string& path) { return ResolveFileCase(Cp1252ToUtf8(path)); }

bool IsDirUtf8(const std::string& osPath) {
  struct stat st{};
  return !osPath.empty() && stat(osPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file and a missing folder on its way give different numbers, as they did.
int ErrorForPath(int err, const std::string& path, bool writing = false) {
  if (err == ENOENT) {
    std::string dir = ExtractFilePath(path);
    if (dir.empty()) return ioFileNotFound;
    return IsDirUtf8(OsPath(dir)) ? ioFileNotFound : ioPathNotFound;
  }
  return IoErrorFromErrno(err, writing);
}

// The pending result of a failed call that works by name.
bool FailName(int err, const std::string& path, bool writing = true) {
  SetPending(ErrorForPath(err, path, writing));
  return false;
}

TDateTime TimespecToDateTime(const timespec& ts) { return LocalDateTimeOf(ts.tv_sec, ts.tv_nsec); }

std::string UpperName(const std::string& s) {
  std::string r(s);
  for (char& ch : r) ch = UpperCp1252(ch);
  return r;
}

// Reads and writes of the file layer: inside a posting through its change set, else on the disk
// (recorded for the power-cut tests).
int64_t LeggiA(int fd, char* p, int64_t bytes, int64_t offset) {
  return filejournal::Recording() ? cambi::Leggi(fd, p, bytes, offset) : filecalls::LeggiFino(fd, p, bytes, offset);
}

bool ScriviA(int fd, const char* p, int64_t bytes, int64_t offset) {
  return filejournal::Recording() ? cambi::Scrivi(fd, p, bytes, offset) : filecalls::ScriviA(fd, p, bytes, offset);
}

// What the descriptor of each open TQorFile reaches inside a posting, taken once per file and
// epoch (cambi::TIdentita), so that its reads, writes and sizes do not ask the system each time.
// By object; the file layer forgets an object's entry whenever it opens, closes, moves or ends.
struct TIdentitaFile {
  int fd = -1;
  cambi::TIdentita id;
};
struct TIdentitaFiles {
  std::mutex mutex;
  std::unordered_map<const TQorFile*, TIdentitaFile> file;
};
// Never destroyed: files kept in static objects end after it would.
TIdentitaFiles& IdentitaAperti() {
  static TIdentitaFiles* i = new TIdentitaFiles;
  return *i;
}

bool IdentitaDi(const TQorFile* f, int fd, cambi::TIdentita& id) {
  TIdentitaFiles& t = IdentitaAperti();
  std::lock_guard<std::mutex> l(t.mutex);
  auto it = t.file.find(f);
  if (it != t.file.end() && it->second.fd == fd && it->second.id.epoca == cambi::Epoca()) {
    id = it->second.id;
    return true;
  }
  TIdentitaFile n;
  n.fd = fd;
  if (!cambi::Identifica(fd, n.id)) {
    if (it != t.file.end()) t.file.erase(it);
    return false;
  }
  t.file[f] = n;
  id = n.id;
  return true;
}

void DimenticaIdentita(const TQorFile* f) {
  TIdentitaFiles& t = IdentitaAperti();
  std::lock_guard<std::mutex> l(t.mutex);
  t.file.erase(f);
}

int64_t LeggiFile(const TQorFile* f, int fd, char* p, int64_t bytes, int64_t offset) {
  if (!filejournal::Recording()) return filecalls::LeggiFino(fd, p, bytes, offset);
  cambi::TIdentita id;
  return IdentitaDi(f, fd, id) ? cambi::Leggi(fd, id, p, bytes, offset) : cambi::Leggi(fd, p, bytes, offset);
}

bool ScriviFile(const TQorFile* f, int fd, const char* p, int64_t bytes, int64_t offset) {
  if (!filejournal::Recording()) return filecalls::ScriviA(fd, p, bytes, offset);
  cambi::TIdentita id;
  return IdentitaDi(f, fd, id) ? cambi::Scrivi(fd, id, p, bytes, offset) : cambi::Scrivi(fd, p, bytes, offset);
}

// At the descriptor's own position (the end for O_APPEND), which moves on.
bool ScriviQui(int fd, const char* p, size_t bytes) {
  const int fl = fcntl(fd, F_GETFL);
  int64_t off;
  if (fl >= 0 && (fl & O_APPEND)) {
    const int64_t d = filejournal::Recording() ? cambi::Dimensione(fd) : -1;
    off = d >= 0 ? d : lseek(fd, 0, SEEK_END);
  } else {
    off = lseek(fd, 0, SEEK_CUR);
  }
  if (off < 0) return false;
  if (!ScriviA(fd, p, static_cast<int64_t>(bytes), off)) return false;
  lseek(fd, off + static_cast<int64_t>(bytes), SEEK_SET);
  return true;
}

int64_t LeggiQui(int fd, char* p, int64_t bytes) {
  const off_t off = lseek(fd, 0, SEEK_CUR);
  if (off < 0) return -1;
  const int64_t n = LeggiA(fd, p, bytes, off);
  if (n > 0) lseek(fd, off + n, SEEK_SET);
  return n;
}

bool SottoNonFidata(const std::string& osPath);

// The state of a file by name as this process sees it (a posting's changes included: never those of
// an untrusted folder, which no posting changes and whose names the change set never resolves).
int StatoDi(const std::string& osPath, struct stat* st) {
  if (filejournal::Recording() && !SottoNonFidata(osPath)) {
    const int r = cambi::Stato(osPath, st);
    if (r >= 0) return r == 1 ? 0 : -1;
  }
  return stat(osPath.c_str(), st);
}

// ---------------------------------------------------------------- the shared data folder

// errno values of this layer's own for a refused file (no system call gives them), turned into
// ioThroughLink and ioNotRegularFile by IoErrorFromErrno.
constexpr int kErrnoCollegamento = 4001;
constexpr int kErrnoNonNormale = 4002;

std::atomic<TSharedFolderSource> g_fonteCondivisa{nullptr};

thread_local uint64_t t_rifiutati = 0;
thread_local TRefusedFile t_ultimoRifiutato;

// Refuses osPath (errno set): -1.
int Rifiuta(const std::string& osPath, int err) {
  ++t_rifiutati;
  t_ultimoRifiutato.Path = Utf8ToCp1252(osPath);
  t_ultimoRifiutato.Code = err == kErrnoCollegamento ? ioThroughLink : ioNotRegularFile;
  errno = err;
  return -1;
}

// The shared folder as its source names it (UTF-8, no trailing "/"); "" for none.
std::string CartellaCondivisa() {
  const TSharedFolderSource fonte = g_fonteCondivisa.load();
  if (!fonte) return "";
  std::string c = Cp1252ToUtf8(fonte());
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return c == "/" ? "" : c;
}

bool UgualiSenzaMaiuscole(const std::string& a, size_t n, const std::string& b) {
  if (a.size() < n || b.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y && std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// Folders of this thread whose contents anyone may have written (TUntrustedFolder): as named
// (UTF-8, no trailing "/"), as the system named the descriptor when it was opened, and that
// descriptor, from which everything beneath them is reached.
struct TNonFidata {
  const void* chi = nullptr;
  std::string nome, aperta;
  int fd = -1;
};
thread_local std::vector<TNonFidata> t_nonFidate;

// Where osPath lies beneath one of the folders it walks from: the folder as osPath spells it, the
// rest, and the folder's descriptor (-1: the shared folder, opened by its name at each walk).
struct TSotto {
  std::string cartella, resto;
  int fd = -1;
  bool nonFidata = false;
};

bool SottoNome(const std::string& osPath, const std::string& f, bool maiuscole, TSotto& s) {
  if (f.empty() || osPath.size() <= f.size() + 1 || osPath[f.size()] != '/') return false;
  if (maiuscole ? !UgualiSenzaMaiuscole(osPath, f.size(), f) : osPath.compare(0, f.size(), f) != 0) return false;
  s.cartella = osPath.substr(0, f.size());
  s.resto = osPath.substr(f.size() + 1);
  return true;
}

// The part of osPath beneath the shared folder c: matched as named (letter case aside: osPath
// comes spelled as on the disk) or as the system resolves it (a link to it, "..", "//").
bool PartoSotto(const std::string& osPath, const std::string& c, TSotto& s) {
  if (c.empty()) return false;
  if (SottoNome(osPath, c, true, s)) return true;
  // Asked of the system once per name (a folder not there yet is asked again).
  static std::mutex m;
  static std::unordered_map<std::string, std::string> risolte;
  std::string reale;
  {
    std::lock_guard<std::mutex> l(m);
    auto it = risolte.find(c);
    if (it != risolte.end()) {
      reale = it->second;
    } else if (char* r = realpath(c.c_str(), nullptr)) {
      reale = r;
      std::free(r);
      risolte.emplace(c, reale);
    }
  }
  return !reale.empty() && reale != c && reale != "/" && SottoNome(osPath, reale, false, s);
}

// The same for this thread's untrusted folders (the latest first), then the shared folder. An
// untrusted folder is matched as named or as its descriptor's name: never resolved again.
bool PartoSottoCondivisa(const std::string& osPath, TSotto& s) {
  for (auto it = t_nonFidate.rbegin(); it != t_nonFidate.rend(); ++it)
    if (SottoNome(osPath, it->nome, true, s) || (it->aperta != it->nome && SottoNome(osPath, it->aperta, false, s))) {
      s.fd = it->fd;
      s.nonFidata = true;
      return true;
    }
  return PartoSotto(osPath, CartellaCondivisa(), s);
}

// The folder rel names beneath the open folder radice, one folder at a time, never through a link
// nor above radice; with creaIn (the name of radice, for the kept listings) a missing folder is
// made on the way. -1 with errno (ELOOP or ENOTDIR for a link, EXDEV for a way out).
int CamminaSotto(int radice, const std::string& rel, const std::string* creaIn) {
  int cur = fcntl(radice, F_DUPFD_CLOEXEC, 0);
  for (size_t p = 0; cur >= 0 && p < rel.size();) {
    size_t q = rel.find('/', p);
    if (q == std::string::npos) q = rel.size();
    const std::string parte = rel.substr(p, q - p);
    p = q + 1;
    if (parte.empty() || parte == ".") continue;
    if (parte == "..") {
      close(cur);
      errno = EXDEV;
      return -1;
    }
    int dopo;
    do {
      dopo = openat(cur, parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (dopo < 0 && errno == EINTR);
    if (dopo < 0 && errno == ENOENT && creaIn) {
      TModificaCartella modifica(*creaIn + "/" + rel.substr(0, q));
      // Made here or by somebody else meanwhile: opened as any other (a link put there is refused).
      if (mkdirat(cur, parte.c_str(), 0777) == 0) modifica.Fatta(true);
      dopo = openat(cur, parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    const int e = errno;
    close(cur);
    errno = e;
    cur = dopo;
  }
  return cur;
}

// The folder rel names beneath the open folder radice, reached without following a link at any
// step and never above radice; -1 with errno (ELOOP or EXDEV for a link or a way out).
int ApriCartellaSotto(int radice, const std::string& rel) {
  open_how how{};
  how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
  int fd;
  do {
    fd = static_cast<int>(syscall(SYS_openat2, radice, rel.c_str(), &how, sizeof how));
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return fd;
  // A kernel without openat2 (or a filter that forbids it): one folder at a time.
  return CamminaSotto(radice, rel, nullptr);
}

// A descriptor of the folder a walk starts from: the untrusted folder's own (a copy), or the shared
// folder opened by its name (it may be a link); -1 with errno.
int ApriRadice(const TSotto& s) {
  if (s.nonFidata) {
    if (s.fd >= 0) return fcntl(s.fd, F_DUPFD_CLOEXEC, 0);
    errno = ENOENT;  // a folder that could not be opened has nothing to reach
    return -1;
  }
  int r;
  do {
    r = open(s.cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (r < 0 && errno == EINTR);
  return r;
}

// Where osPath lies for an open: 0 not beneath the shared folder (opened as the system finds it);
// 1 beneath it, with cartella the folder that holds it (reached without links) and nome its name;
// -1 refused or not reachable (errno set). nonFidata tells a folder of TUntrustedFolder's.
int CartellaDiApertura(const std::string& osPath, int& cartella, std::string& nome, bool* nonFidata = nullptr) {
  cartella = -1;
  if (nonFidata) *nonFidata = false;
  TSotto s;
  if (!PartoSottoCondivisa(osPath, s)) return 0;
  const std::string& resto = s.resto;
  const size_t barra = resto.rfind('/');
  nome = barra == std::string::npos ? resto : resto.substr(barra + 1);
  if (nome.empty() || nome == "." || nome == "..") return 0;  // no file's name: the open says what it is
  if (nonFidata) *nonFidata = s.nonFidata;
  const int r = ApriRadice(s);
  if (r < 0) return s.nonFidata ? -1 : 0;
  if (barra == std::string::npos) {
    cartella = r;
    return 1;
  }
  cartella = ApriCartellaSotto(r, resto.substr(0, barra));
  const int e = errno;
  close(r);
  if (cartella >= 0) return 1;
  if (e == ELOOP || e == EXDEV) return Rifiuta(osPath, kErrnoCollegamento);
  errno = e;
  return -1;
}

// What the entry nome of cartella is, when it is there and may not be opened: a link or a file
// that is not regular (a folder is left to the open, which says so itself).
int EntrataRifiutata(int cartella, const std::string& nome) {
  struct stat st{};
  if (fstatat(cartella, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  if (S_ISLNK(st.st_mode)) return kErrnoCollegamento;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return kErrnoNonNormale;
  return 0;
}

// -1 (errno set, the file counted as refused) when osPath, beneath the shared folder, names a link or
// a file that is not regular, or cannot be reached without a link; else 0.
int PostoRifiutato(const std::string& osPath) {
  int cartella = -1;
  std::string nome;
  const int sotto = CartellaDiApertura(osPath, cartella, nome);
  if (sotto <= 0) return sotto;
  const int e = EntrataRifiutata(cartella, nome);
  close(cartella);
  return e ? Rifiuta(osPath, e) : 0;
}

// Opens a file (never a folder) with O_CLOEXEC; -1 with errno set. Beneath the shared folder, as
// SetSharedFolderSource says. Inside a posting a file beneath an untrusted folder opened to be read
// is opened by its folder's descriptor on the disk: the posting never changes those folders, and
// their names are never handed to its change set. With cartellaOut, a file opened on the disk
// beneath a folder walked so hands over that folder's descriptor and the file's name in it (-1
// otherwise), for the steps that follow to act through it.
int OpenFileFd(const std::string& osPath, int flags, mode_t mode = 0666, int* cartellaOut = nullptr,
               std::string* nomeOut = nullptr) {
  if (cartellaOut) *cartellaOut = -1;
  if (osPath.empty()) {
    errno = ENOENT;
    return -1;
  }
  int cartella = -1;
  std::string nome;
  bool nonFidata = false;
  const int sotto = CartellaDiApertura(osPath, cartella, nome, &nonFidata);
  if (sotto < 0) return -1;
  struct Chiudi {
    int& fd;
    ~Chiudi() {
      if (fd >= 0) close(fd);
    }
  } chiudiCartella{cartella};
  const bool leggere = (flags & O_ACCMODE) == O_RDONLY && !(flags & (O_CREAT | O_TRUNC));
  const bool nelleModifiche = filejournal::Recording() && !(sotto && nonFidata && leggere);
  // Never through a last link, and a FIFO or a device answers at once (ENXIO for a FIFO to write
  // that nobody reads); the kind is checked once it is open.
  if (sotto) flags |= O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd;
  if (nelleModifiche) {
    // Inside a posting: the change set answers, and a file it makes reaches the disk at the commit.
    // It opens by name: what is there is looked at first.
    if (sotto) {
      if (const int e = EntrataRifiutata(cartella, nome)) return Rifiuta(osPath, e);
    }
    fd = cambi::Apri(osPath, flags, mode);
  } else {
    // A create may add an entry to the folder: its kept listing takes it in.
    std::optional<TModificaCartella> modifica;
    if (flags & O_CREAT) modifica.emplace(osPath);
    fd = sotto ? filecalls::ApriIn(cartella, nome, osPath, flags, mode) : filecalls::Apri(osPath, flags, mode);
    if (fd >= 0 && modifica) modifica->Fatta(true);
  }
  if (fd < 0) {
    if (sotto && (errno == ELOOP || errno == ENXIO || errno == ENODEV || errno == EWOULDBLOCK)) {
      const int err = errno;
      if (const int e = EntrataRifiutata(cartella, nome)) return Rifiuta(osPath, e);
      errno = err;
    }
    return -1;
  }
  struct stat st{};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  if (sotto) {
    if (!S_ISREG(st.st_mode)) {
      close(fd);
      return Rifiuta(osPath, kErrnoNonNormale);
    }
    const int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  if (cartellaOut && sotto && !nelleModifiche) {
    *cartellaOut = std::exchange(cartella, -1);
    if (nomeOut) *nomeOut = nome;
  }
  return fd;
}

// The folders on the way to osPath's folder beneath a walked folder, made where missing one at a
// time (mkdirat, never through a link): 1 made or there, 0 not beneath such a folder, -1 (errno;
// a link on the way refused) not made.
int CreaCartelleSotto(const std::string& osPath) {
  TSotto s;
  if (!PartoSottoCondivisa(osPath, s)) return 0;
  std::string resto = s.resto;
  while (!resto.empty() && resto.back() == '/') resto.pop_back();
  const int cur = ApriRadice(s);
  if (cur < 0) return s.nonFidata ? -1 : 0;
  const int fatta = CamminaSotto(cur, resto, &s.cartella);
  const int e = errno;
  close(cur);
  if (fatta >= 0) {
    close(fatta);
    return 1;
  }
  if (e == ELOOP || e == ENOTDIR || e == EXDEV) return Rifiuta(osPath, kErrnoCollegamento);
  errno = e;
  return -1;
}

bool SottoNonFidata(const std::string& osPath) {
  if (t_nonFidate.empty()) return false;
  TSotto s;
  return PartoSottoCondivisa(osPath, s) && s.nonFidata;
}

// True when osPath lies beneath the shared folder.
bool SottoCondivisa(const std::string& osPath) {
  TSotto s;
  return PartoSottoCondivisa(osPath, s);
}

// The umask, read without changing it (umask() would, for a moment, for every thread).
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
      char line[256];
      unsigned m = 0;
      bool found = false;
      while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &m) == 1;
      std::fclose(f);
      if (found) return static_cast<mode_t>(m);
    }
    mode_t m = umask(022);
    umask(m);
    return m;
  }();
  return mask;
}

// Letters for names nobody guesses: from the kernel's random source, or from the clock and a
// counter when that is not there (the exclusive creation still refuses any existing name).
std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char raw[8];
  if (getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
    static unsigned counter = 0;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    uint64_t v = static_cast<uint64_t>(ts.tv_nsec) * 6364136223846793005ULL + (++counter) + getpid();
    for (unsigned char& b : raw) {
      b = static_cast<unsigned char>(v >> 56);
      v = v * 6364136223846793005ULL + 1442695040888963407ULL;
    }
  }
  std::string out;
  for (unsigned char b : raw) out += kLetters[b % (sizeof kLetters - 1)];
  return out;
}

}  // namespace

TSharedFolderSource SetSharedFolderSource(TSharedFolderSource source) { return g_fonteCondivisa.exchange(source); }

uint64_t RefusedFileCount() { return t_rifiutati; }

TRefusedFile LastRefusedFile() { return t_ultimoRifiutato; }

std::string RefusedFileReason(int code) {
  return code == ioThroughLink
             ? "è un collegamento simbolico o si raggiunge attraverso un collegamento"
             : "non è un file normale (è una FIFO, un dispositivo o un socket)";
}

TUntrustedFolder::TUntrustedFolder(const std::string& folder, int fd) {
  std::string c = Cp1252ToUtf8(folder);
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  if (c.empty() || c == "/") return;
  if (fd >= 0) {
    fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  } else {
    do {
      fd_ = open(c.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // the folder itself may be a link
    } while (fd_ < 0 && errno == EINTR);
  }
  TNonFidata n;
  n.chi = this;
  n.nome = c;
  // What the system calls the folder it opened: the one other spelling the folder's files go by.
  if (fd_ < 0 || !filecalls::NomeDi(fd_, n.aperta)) n.aperta = c;
  // A folder that cannot be opened has nothing beneath it to reach: its files are refused.
  n.fd = fd_;
  t_nonFidate.push_back(std::move(n));
  folder_ = c;
}

TUntrustedFolder::~TUntrustedFolder() {
  const auto it = std::find_if(t_nonFidate.rbegin(), t_nonFidate.rend(), [this](const TNonFidata& n) { return n.chi == this; });
  if (it != t_nonFidate.rend()) t_nonFidate.erase(std::next(it).base());
  if (fd_ >= 0) close(fd_);
}

int OpenFolderBeneath(int root, const std::string& rel) {
  if (rel.empty()) return fcntl(root, F_DUPFD_CLOEXEC, 0);
  return ApriCartellaSotto(root, rel);
}

int IoErrorFromErrno(int err, bool writing) {
  switch (err) {
    case 0: return ioOk;
    case kErrnoCollegamento: return ioThroughLink;
    case kErrnoNonNormale: return ioNotRegularFile;
    case ENOENT: return ioFileNotFound;
    case ENOTDIR:
    case ELOOP: return ioPathNotFound;
    case EMFILE:
    case ENFILE: return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ioAccessDenied;
    case EBADF: return ioInvalidHandle;
    case EXDEV: return ioNotSameDevice;
    case EBUSY:
    case ETXTBSY: return ioSharingViolation;
    case EAGAIN:
    case EDEADLK:
    case ENOLCK: return ioLockViolation;
    case EINVAL: return ioInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ioDiskFull;
    case EIO: return writing ? ioDiskFull : ioReadPastEnd;
    case ENOTEMPTY: return ioDirNotEmpty;
    case EEXIST: return ioAlreadyExists;
    case ENAMETOOLONG: return ioNameTooLong;
    default: return ioErrnoBase + err;
  }
}

int IOResult() {
  int r = t_pending;
  t_pending = 0;
  t_owner = nullptr;
  return r;
}

void SetIOResult(int code) {
  t_pending = code;
  t_owner = nullptr;
}

EInOutError::EInOutError(int code) : std::runtime_error("I/O error " + std::to_string(code)), ErrorCode(code) {}

// ---------------------------------------------------------------- TQorFile

TQorFile::~TQorFile() {
  if (fd_ >= 0) close(fd_);
  DimenticaIdentita(this);
  Orphan(this);
}

TQorFile::TQorFile(TQorFile&& other) noexcept
    : fd_(other.fd_), fuoriSegnato_(other.fuoriSegnato_), recSize_(other.recSize_), pos_(other.pos_), lastError_(other.lastError_),
      path_(std::move(other.path_)) {
  other.fd_ = -1;
  DimenticaIdentita(this);
  DimenticaIdentita(&other);
  Adopt(&other, this);
}

TQorFile& TQorFile::operator=(TQorFile&& other) noexcept {
  if (this != &other) {
    DimenticaIdentita(this);
    DimenticaIdentita(&other);
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    fuoriSegnato_ = other.fuoriSegnato_;
    recSize_ = other.recSize_;
    pos_ = other.pos_;
    lastError_ = other.lastError_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    Adopt(&other, this);
  }
  return *this;
}

bool TQorFile::Fail(int code) {
  lastError_ = code;
  SetPending(code, this);
  return false;
}

bool TQorFile::Ok() {
  lastError_ = 0;
  return true;
}

bool TQorFile::Open(const std::string& path, int recordSize, int flags, bool append) {
  Begin();
  DimenticaIdentita(this);
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  path_ = path;
  pos_ = 0;
  if (recordSize <= 0) return Fail(ioInvalidParameter);
  recSize_ = recordSize;
  const std::string os = OsPath(path);
  int fd = OpenFileFd(os, flags);
  if (fd < 0) return Fail(ErrorForPath(errno, path, (flags & O_ACCMODE) != O_RDONLY));
  fd_ = fd;
  fuoriSegnato_ = false;
  if (append) {
    const int64_t end = SizeBytes();
    pos_ = end < 0 ? 0 : end;
  }
  return Ok();
}

bool TQorFile::OpenRead(const std::string& path, int recordSize) { return Open(path, recordSize, O_RDONLY, false); }

bool TQorFile::OpenReadWrite(const std::string& path, int recordSize) {
  return Open(path, recordSize, O_RDWR, false);
}

bool TQorFile::Create(const std::string& path, int recordSize) {
  return Open(path, recordSize, O_RDWR | O_CREAT | O_TRUNC, false);
}

bool TQorFile::OpenAppend(const std::string& path, int recordSize) {
  return Open(path, recordSize, O_RDWR | O_CREAT, true);
}

bool TQorFile::Close() {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  DimenticaIdentita(this);
  int r = close(fd_);
  fd_ = -1;
  pos_ = 0;
  // close is not retried on EINTR: the descriptor is gone either way.
  if (r != 0 && errno != EINTR) return Fail(IoErrorFromErrno(errno, true));
  return Ok();
}

bool TQorFile::Seek(int64_t record) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (record < 0) return Fail(ioInvalidParameter);
  pos_ = record * recSize_;
  return Ok();
}

int64_t TQorFile::SizeBytes() const {
  if (fd_ < 0) return -1;
  const int64_t d = SizeNelleModifiche();
  if (d >= 0) return d;
  struct stat st{};
  if (fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int64_t TQorFile::SizeBytesDa(const struct stat& st) const {
  if (fd_ < 0) return -1;
  const int64_t d = SizeNelleModifiche();
  return d >= 0 ? d : st.st_size;
}

int64_t TQorFile::SizeNelleModifiche() const {
  cambi::TIdentita id;
  return filejournal::Recording() && IdentitaDi(this, fd_, id) ? cambi::Dimensione(id) : -1;
}

int64_t TQorFile::Size() const {
  int64_t b = SizeBytes();
  return b < 0 ? -1 : b / recSize_;
}

bool TQorFile::Eof() const {
  int64_t b = SizeBytes();
  return b < 0 || pos_ >= b;
}

bool TQorFile::ReadRaw(void* buf, int64_t bytes) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (bytes < 0) return Fail(ioInvalidParameter);
  int64_t n = LeggiFile(this, fd_, static_cast<char*>(buf), bytes, pos_);
  if (n < 0) return Fail(IoErrorFromErrno(errno, false));
  if (n < bytes) return Fail(ioReadPastEnd);
  pos_ += n;
  return Ok();
}

bool TQorFile::WriteRaw(const void* buf, int64_t bytes) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (bytes < 0) return Fail(ioInvalidParameter);
  if (!ScriviFile(this, fd_, static_cast<const char*>(buf), bytes, pos_)) {
    if (errno != EBADF) filejournal::WriteFailed();
    return Fail(errno == EBADF ? ioNotOpenForOutput : IoErrorFromErrno(errno, true));
  }
  SegnaFuori();
  pos_ += bytes;
  return Ok();
}

bool TQorFile::Read(void* buf, int64_t count) {
  Begin(this);
  if (count < 0) return Fail(ioInvalidParameter);
  return ReadRaw(buf, count * recSize_);
}

bool TQorFile::Write(const void* buf, int64_t count) {
  Begin(this);
  if (count < 0) return Fail(ioInvalidParameter);
  return WriteRaw(buf, count * recSize_);
}

bool TQorFile::ReadAt(int64_t record, void* buf, int64_t count) { return Seek(record) && Read(buf, count); }

bool TQorFile::WriteAt(int64_t record, const void* buf, int64_t count) {
  return Seek(record) && Write(buf, count);
}

bool TQorFile::ReadBytes(void* buf, int64_t bytes) { return ReadRaw(buf, bytes); }

bool TQorFile::WriteBytes(const void* buf, int64_t bytes) { return WriteRaw(buf, bytes); }

int64_t TQorFile::ReadSome(void* buf, int64_t count) {
  Begin(this);
  if (fd_ < 0 || count < 0) {
    Fail(fd_ < 0 ? ioFileNotOpen : ioInvalidParameter);
    return -1;
  }
  int64_t n = LeggiFile(this, fd_, static_cast<char*>(buf), count * recSize_, pos_);
  if (n < 0) {
    Fail(IoErrorFromErrno(errno, false));
    return -1;
  }
  int64_t records = n / recSize_;
  pos_ += records * recSize_;
  lastError_ = 0;
  return records;
}

bool TQorFile::Truncate() {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  const int r = filejournal::Recording() ? (cambi::Tronca(fd_, pos_) ? 0 : -1) : filecalls::Tronca(fd_, pos_);
  if (r != 0) return Fail(errno == EINVAL || errno == EBADF ? ioNotOpenForOutput : IoErrorFromErrno(errno, true));
  SegnaFuori();
  return Ok();
}

bool TQorFile::Flush() {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  // Inside a posting the commit forces what changed. A read-only descriptor has nothing to hand
  // over; EINVAL comes from files that cannot be synced.
  if (filejournal::Recording()) return Ok();
  if (filecalls::ForzaDati(fd_) != 0 && errno != EINVAL && errno != EBADF) return Fail(IoErrorFromErrno(errno, true));
  filejournal::ForcedOutside(fd_);
  return Ok();
}

// Written in place outside a posting's change set: the next posting's commit forces it first (once
// per open file).
void TQorFile::SegnaFuori() {
  if (fuoriSegnato_ || filejournal::Recording()) return;
  fuoriSegnato_ = true;
  filejournal::WrittenOutside(fd_);
}

void TQorFile::Throw() {
  Reported(this);
  throw EInOutError(lastError_);
}

void TQorFile::CheckedRead(void* buf, int64_t count) {
  if (!Read(buf, count)) Throw();
}

void TQorFile::CheckedWrite(const void* buf, int64_t count) {
  if (!Write(buf, count)) Throw();
}

void TQorFile::CheckedReadAt(int64_t record, void* buf, int64_t count) {
  if (!ReadAt(record, buf, count)) Throw();
}

void TQorFile::CheckedWriteAt(int64_t record, const void* buf, int64_t count) {
  if (!WriteAt(record, buf, count)) Throw();
}

void TQorFile::CheckedSeek(int64_t record) {
  if (!Seek(record)) Throw();
}

// ---------------------------------------------------------------- TQorTextFile

namespace {
constexpr size_t kTextChunk = 64 * 1024;
}

TQorTextFile::~TQorTextFile() {
  if (fd_ >= 0) Close();
  Orphan(this);
}

bool TQorTextFile::CreateAside(const std::string& path) {
  if (fd_ >= 0) Close();
  asideFallito_ = false;
  path_ = path;
  buf_.clear();
  bufPos_ = 0;
  atEnd_ = false;
  writing_ = true;
  if (!aside_.Create(path)) {
    lastError_ = aside_.LastError();
    return false;
  }
  fd_ = aside_.Handle();
  lastError_ = 0;
  return true;
}

bool TQorTextFile::Commit() {
  Begin(this);
  if (fd_ < 0 || !aside_.IsOpen()) return Fail(ioFileNotOpen);
  if (asideFallito_) {
    // A write that failed (and was perhaps not checked) lost lines: the file is not put in place.
    const int err = lastError_ != 0 ? lastError_ : ioDiskFull;
    buf_.clear();
    fd_ = -1;
    aside_.Discard();
    return Fail(err);
  }
  bool ok = buf_.empty() || ScriviQui(fd_, buf_.data(), buf_.size());
  if (!ok) filejournal::WriteFailed();
  const int err = ok ? 0 : IoErrorFromErrno(errno, true);
  buf_.clear();
  fd_ = -1;
  if (!ok) {
    aside_.Discard();
    return Fail(err);
  }
  if (!aside_.Commit()) {
    lastError_ = aside_.LastError();
    return false;
  }
  lastError_ = 0;
  return true;
}

bool TQorTextFile::Fail(int code) {
  lastError_ = code;
  SetPending(code, this);
  if (aside_.IsOpen()) asideFallito_ = true;
  return false;
}

bool TQorTextFile::OpenAs(const std::string& path, int flags, bool writing) {
  if (fd_ >= 0) Close();
  Begin();
  path_ = path;
  buf_.clear();
  bufPos_ = 0;
  atEnd_ = false;
  writing_ = writing;
  const std::string os = OsPath(path);
  int fd = OpenFileFd(os, flags);
  if (fd < 0) return Fail(ErrorForPath(errno, path, writing));
  fd_ = fd;
  lastError_ = 0;
  return true;
}

bool TQorTextFile::OpenRead(const std::string& path) { return OpenAs(path, O_RDONLY, false); }

bool TQorTextFile::Create(const std::string& path) { return OpenAs(path, O_WRONLY | O_CREAT | O_TRUNC, true); }

// O_APPEND: lines of several workstations appending to one log land whole, one after the other.
bool TQorTextFile::OpenAppend(const std::string& path) { return OpenAs(path, O_WRONLY | O_APPEND, true); }

bool TQorTextFile::Flush() {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (!writing_) return Fail(ioNotOpenForOutput);
  if (!buf_.empty()) {
    bool ok = ScriviQui(fd_, buf_.data(), buf_.size());
    buf_.clear();
    if (!ok) {
      filejournal::WriteFailed();
      return Fail(IoErrorFromErrno(errno, true));
    }
  }
  lastError_ = 0;
  return true;
}

bool TQorTextFile::Close() {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (aside_.IsOpen()) {
    // Closed without Commit: the new file is given up and the target stays as it was.
    aside_.Discard();
    fd_ = -1;
    buf_.clear();
    bufPos_ = 0;
    lastError_ = 0;
    return true;
  }
  bool ok = true;
  int err = 0;
  if (writing_ && !buf_.empty()) {
    ok = ScriviQui(fd_, buf_.data(), buf_.size());
    if (!ok) {
      err = IoErrorFromErrno(errno, true);
      filejournal::WriteFailed();
    }
  }
  if (close(fd_) != 0 && ok && errno != EINTR) {
    ok = false;
    err = IoErrorFromErrno(errno, writing_);
  }
  fd_ = -1;
  buf_.clear();
  bufPos_ = 0;
  if (!ok) return Fail(err);
  lastError_ = 0;
  return true;
}

bool TQorTextFile::Write(const std::string& text) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (!writing_) return Fail(ioNotOpenForOutput);
  buf_ += text;
  if (buf_.size() >= kTextChunk) return Flush();
  lastError_ = 0;
  return true;
}

bool TQorTextFile::WriteLine(const std::string& line) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (!writing_) return Fail(ioNotOpenForOutput);
  buf_ += line;
  buf_ += "\r\n";
  if (buf_.size() >= kTextChunk) return Flush();
  lastError_ = 0;
  return true;
}

// Reads the next chunk behind what is buffered; false on a read error.
bool TQorTextFile::Fill() {
  if (atEnd_) return true;
  if (bufPos_ > 0) {
    buf_.erase(0, bufPos_);
    bufPos_ = 0;
  }
  // Read into a chunk of this thread's and appended: growing the line buffer by a whole chunk
  // would clear 64 KB at every fill, which is most of the cost of reading a small file.
  thread_local std::unique_ptr<char[]> chunk(new char[kTextChunk]);
  ssize_t n;
  if (filejournal::Recording()) {
    n = static_cast<ssize_t>(LeggiQui(fd_, chunk.get(), kTextChunk));
  } else {
    do {
      n = read(fd_, chunk.get(), kTextChunk);
    } while (n < 0 && errno == EINTR);
  }
  if (n < 0) return Fail(IoErrorFromErrno(errno, false));
  buf_.append(chunk.get(), static_cast<size_t>(n));
  if (n == 0) atEnd_ = true;
  return true;
}

bool TQorTextFile::ReadLine(std::string& line) {
  std::string_view v;
  const bool letta = ReadLineView(v);
  line.assign(v);
  return letta;
}

bool TQorTextFile::ReadLineView(std::string_view& line) {
  Begin(this);
  line = {};
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (writing_) return Fail(ioNotOpenForInput);
  size_t searchFrom = bufPos_;
  for (;;) {
    size_t nl = buf_.find('\n', searchFrom);
    if (nl != std::string::npos) {
      size_t end = nl;
      if (end > bufPos_ && buf_[end - 1] == '\r') --end;
      line = std::string_view(buf_).substr(bufPos_, end - bufPos_);
      bufPos_ = nl + 1;
      lastError_ = 0;
      return true;
    }
    if (atEnd_) break;
    size_t scanned = buf_.size() - bufPos_;
    if (!Fill()) return false;
    searchFrom = bufPos_ + scanned;
  }
  lastError_ = 0;
  if (bufPos_ >= buf_.size()) return false;
  // The last line without its line end.
  size_t end = buf_.size();
  if (buf_[end - 1] == '\r') --end;
  line = std::string_view(buf_).substr(bufPos_, end - bufPos_);
  bufPos_ = buf_.size();
  return true;
}

bool TQorTextFile::Eof() {
  if (fd_ < 0 || writing_) return true;
  if (bufPos_ < buf_.size()) return false;
  if (atEnd_) return true;
  if (!Fill()) return true;
  return bufPos_ >= buf_.size();
}

// ---------------------------------------------------------------- written aside

TFileView::~TFileView() {
  if (data_) munmap(data_, static_cast<size_t>(bytes_));
}

bool TFileView::Map(const TQorFile& file) {
  if (data_) munmap(data_, static_cast<size_t>(bytes_));
  data_ = nullptr;
  bytes_ = 0;
  // A file a posting changed holds its bytes in the change set: the caller reads it instead.
  if (filejournal::Recording() && cambi::Dimensione(file.Handle()) >= 0) return false;
  const int64_t bytes = file.SizeBytes();
  if (bytes < 0) return false;
  if (bytes == 0) return true;
  void* p = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Handle(), 0);
  if (p == MAP_FAILED) return false;
  madvise(p, static_cast<size_t>(bytes), MADV_SEQUENTIAL);
  data_ = p;
  bytes_ = bytes;
  return true;
}

TFileAside::~TFileAside() {
  Discard();
  Orphan(this);
}

bool TFileAside::Fail(int code) {
  lastError_ = code;
  SetPending(code, this);
  return false;
}

bool TFileAside::Create(const std::string& target) {
  Begin();
  Discard();
  lastError_ = 0;
  target_ = OsPath(target);
  if (target_.empty() || target_.back() == '/') return Fail(ErrorForPath(ENOENT, target, true));
  for (int tries = 0; tries < 100; ++tries) {
    std::string tmp = target_ + ".~" + RandomSuffix();
    // Inside a posting the file aside lives in its change set until the commit.
    int cartella = -1;
    std::string nome;
    const int fd = OpenFileFd(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, &cartella, &nome);
    if (fd >= 0) {
      fd_ = fd;
      tmp_ = tmp;
      dir_ = cartella;
      nomeTmp_ = nome;
      nomeTarget_ = target_.substr(target_.rfind('/') + 1);
      written_ = handed_ = 0;
      return true;
    }
    if (errno != EEXIST) return Fail(ErrorForPath(errno, target, true));
  }
  return Fail(ErrorForPath(EEXIST, target, true));
}

bool TFileAside::Write(const void* data, size_t bytes) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  if (!ScriviQui(fd_, static_cast<const char*>(data), bytes)) {
    filejournal::WriteFailed();
    return Fail(IoErrorFromErrno(errno, true));
  }
  written_ += static_cast<int64_t>(bytes);
  // A long file is handed to the disk while the rest is still being made, so the flush before the
  // rename waits only for the last piece. Best effort: the flush in Commit still checks it all.
  if (written_ - handed_ >= kHandOver && !filejournal::Recording()) {
    sync_file_range(fd_, handed_, written_ - handed_, SYNC_FILE_RANGE_WRITE);
    handed_ = written_;
  }
  return true;
}

int64_t TFileAside::CopyFrom(int in, int64_t bytes) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen), -1;
  constexpr int64_t kPezzo = int64_t{8} << 20;
  for (const int64_t fine = written_ + bytes; written_ < fine;) {
    const int64_t n = std::min(kPezzo, fine - written_);
    if (!filecalls::CopiaA(fd_, in, n, written_)) {
      if (errno == ENODATA) {
        // The source is shorter than it was: what was copied of it stands.
        const off_t fatti = lseek(fd_, 0, SEEK_END);
        if (fatti >= 0) {
          written_ = fatti;
          return written_ - (fine - bytes);
        }
      }
      filejournal::WriteFailed();
      return Fail(IoErrorFromErrno(errno, true)), -1;
    }
    written_ += n;
    if (written_ - handed_ >= kHandOver) {
      sync_file_range(fd_, handed_, written_ - handed_, SYNC_FILE_RANGE_WRITE);
      handed_ = written_;
    }
  }
  lseek(fd_, written_, SEEK_SET);
  return bytes;
}

bool TFileAside::Commit(int mode, bool replace, bool lasting) {
  // Inside a posting its commit forces the file and its folder.
  if (filejournal::Recording()) lasting = false;
  if (!Close(mode, lasting) || !PutInPlace(replace)) return false;
  // The rename itself is made lasting with the folder (best effort: some file systems refuse).
  if (lasting) {
    if (dir_ >= 0)
      filecalls::ForzaCartellaIn(dir_, filecalls::CartellaDi(target_));
    else
      filecalls::ForzaCartella(filecalls::CartellaDi(target_));
  }
  return true;
}

bool TFileAside::Close(int mode, bool lasting) {
  Begin(this);
  if (fd_ < 0) return Fail(ioFileNotOpen);
  int err = 0;
  const mode_t modo = static_cast<mode_t>(mode) & 07777 & ~ProcessUmask();
  // A medium that keeps no permissions (FAT, exFAT, some FUSE drivers) refuses the change: the file
  // is whole all the same.
  if (!(filejournal::Recording() ? cambi::CambiaModo(fd_, modo) : filecalls::CambiaModo(fd_, modo) == 0) &&
      errno != ENOSYS && errno != EPERM && errno != EOPNOTSUPP)
    err = errno;
  // The data reaches the disk before the name does: after a crash the target is the old file or
  // the whole new one, never a new name on missing blocks. EINVAL: a file system without sync.
  // Inside a posting its commit forces the file.
  if (filejournal::Recording()) lasting = false;
  if (err == 0 && lasting && filecalls::ForzaDati(fd_) != 0 && errno != EINVAL) err = errno;
  if (close(fd_) != 0 && err == 0 && errno != EINTR) err = errno;  // a late write error (NFS, quota)
  fd_ = -1;
  if (err == 0) return true;
  filejournal::WriteFailed();
  Discard();
  return Fail(ErrorForPath(err, Utf8ToCp1252(target_), true));
}

bool TFileAside::PutInPlace(bool replace) {
  Begin(this);
  if (fd_ >= 0 || tmp_.empty()) return Fail(ioFileNotOpen);
  int err = 0;
  if (filejournal::Recording() && dir_ < 0) {
    // The commit keeps what the name held: a link or a FIFO planted there can be neither kept nor
    // put back, so it is refused now and named, as at an open.
    if (PostoRifiutato(target_) != 0 || !cambi::Rinomina(tmp_, target_, replace)) err = errno;
  } else {
    TModificaCartella modifica(tmp_);
    // Through the folder the file was made in, when it was reached without links: the names
    // on the way are not looked up again.
    const bool inCartella = dir_ >= 0;
    if (replace) {
      if ((inCartella ? filecalls::RinominaIn(dir_, nomeTmp_, dir_, nomeTarget_, tmp_, target_)
                      : filecalls::Rinomina(tmp_, target_)) != 0)
        err = errno;
    } else if ((inCartella ? filecalls::RinominaSenzaSostituireIn(dir_, nomeTmp_, dir_, nomeTarget_, tmp_, target_)
                           : filecalls::RinominaSenzaSostituire(tmp_, target_)) != 0) {
      err = errno;
    }
    if (err == 0) modifica.Rinominata(target_);
  }
  if (err != 0) {
    Discard();
    return Fail(err == EEXIST && !replace ? ioFileExists : ErrorForPath(err, Utf8ToCp1252(target_), true));
  }
  tmp_.clear();
  lastError_ = 0;
  return true;
}

void TFileAside::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tmp_.empty()) {
    if (dir_ >= 0) {
      TModificaCartella modifica(tmp_);
      if (filecalls::CancellaIn(dir_, nomeTmp_, tmp_) == 0) modifica.Fatta(false);
    } else if (filejournal::Recording()) {
      cambi::Cancella(tmp_);
    } else {
      TModificaCartella modifica(tmp_);
      if (filecalls::Cancella(tmp_) == 0) modifica.Fatta(false);
    }
  }
  tmp_.clear();
  if (dir_ >= 0) close(dir_);
  dir_ = -1;
}

uint64_t GenerazioneFileAperti() { return filejournal::Recording() ? cambi::Epoca() : 0; }

bool StatoFileAperto(const TQorFile& f, struct stat& st) {
  if (f.Handle() < 0) return false;
  cambi::TIdentita id;
  if (filejournal::Recording() && IdentitaDi(&f, f.Handle(), id) && cambi::Versione(id, &st)) return true;
  return fstat(f.Handle(), &st) == 0;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  TFileAside f;
  return f.Create(path) && f.Write(bytes.data(), bytes.size()) && f.Commit();
}

// ---------------------------------------------------------------- by name

bool FileExists(const std::string& path) {
  struct stat st{};
  // A name found as written needs no search of its case (one call instead of two or more).
  if (!filejournal::Recording()) {
    const std::string u = Cp1252ToUtf8(path);
    if (!u.empty() && stat(u.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
  }
  std::string p = OsPath(path);
  return !p.empty() && StatoDi(p, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) { return IsDirUtf8(OsPath(path)); }

bool CreateDir(const std::string& path) {
  Begin();
  std::string p = OsPath(path);
  if (p.empty()) return FailName(ENOENT, path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  TModificaCartella modifica(p);
  // Beneath a walked folder, made in its parent reached without links.
  int cartella = -1;
  std::string nome;
  const int sotto = CartellaDiApertura(p, cartella, nome);
  if (sotto < 0) return FailName(errno, path);
  const int r = sotto ? mkdirat(cartella, nome.c_str(), 0777) : mkdir(p.c_str(), 0777);
  const int e = errno;
  if (cartella >= 0) close(cartella);
  errno = e;
  if (r != 0) {
    // The parent of "a/b/" is "a/", not "a/b/".
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    return FailName(errno, trimmed);
  }
  modifica.Fatta(true);
  return true;
}

bool ForceDirectories(const std::string& path) {
  Begin();
  std::string dir = path;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) return FailName(ENOENT, path);
  // Beneath the shared folder or an untrusted one, made one folder at a time from it, never
  // through a link.
  switch (CreaCartelleSotto(OsPath(dir))) {
    case 1: return true;
    case -1: return FailName(errno, dir);
    default: break;
  }
  if (DirectoryExists(dir)) return true;
  std::string parent = ExtractFilePath(dir);
  if (!parent.empty() && parent != "/" && !ForceDirectories(parent)) return false;
  const std::string os = OsPath(dir);
  TModificaCartella modifica(os);
  if (mkdir(os.c_str(), 0777) != 0) {
    int err = errno;
    if (err == EEXIST && DirectoryExists(dir)) return true;  // made meanwhile by somebody else
    return FailName(err, dir);
  }
  modifica.Fatta(true);
  return true;
}

bool DeleteFile(const std::string& path) {
  Begin();
  std::string p = OsPath(path);
  if (p.empty()) return FailName(ENOENT, path);
  if (filejournal::Recording()) return cambi::Cancella(p) || FailName(errno, path);
  // Beneath the shared folder the name is removed in its folder reached without a link, so a folder
  // swapped for a link never leads the removal outside (a link in the file's place goes as a link).
  int cartella = -1;
  std::string nome;
  const int sotto = CartellaDiApertura(p, cartella, nome);
  if (sotto < 0) return FailName(errno, path);
  TModificaCartella modifica(p);
  const int r = sotto ? filecalls::CancellaIn(cartella, nome, p) : filecalls::Cancella(p);
  const int e = errno;
  if (cartella >= 0) close(cartella);
  if (r != 0) return FailName(e, path);
  modifica.Fatta(false);
  return true;
}

namespace {

// Copies the bytes of an open source into target: written aside and put in the target's place,
// so that a failure half way leaves an existing target as it was.
// The bytes of in, to its end, into the file aside, with the source's date.
bool CopyBytes(int in, const struct stat& srcSt, TFileAside& out) {
  int64_t inizio = 0;
  // Outside a posting the kernel copies the bytes the source had (a large file never passes
  // through this process); whatever it has gained since is read below.
  if (!filejournal::Recording() && S_ISREG(srcSt.st_mode) && srcSt.st_size > 0) {
    inizio = out.CopyFrom(in, srcSt.st_size);
    if (inizio < 0) return false;
  }
  std::string buf(kTextChunk, '\0');
  // Read through the posting's changes when one is open, as every read of the layer.
  for (int64_t off = inizio;;) {
    const int64_t n = LeggiA(in, buf.data(), static_cast<int64_t>(buf.size()), off);
    if (n < 0) {
      SetPending(IoErrorFromErrno(errno, false));
      return false;
    }
    if (n == 0) break;
    off += n;
    if (!out.Write(buf.data(), static_cast<size_t>(n))) return false;
  }
  timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
  filecalls::CambiaTempi(out.Handle(), times);
  return true;
}

// Whether an existing target dst (a link to be replaced itself when collegamento) may take the
// copy of srcSt: never the source itself (32), nor any without overwrite (80), left pending.
bool SiCopiaSopra(bool collegamento, const struct stat& dst, const struct stat& srcSt, bool overwrite) {
  if (!collegamento && dst.st_dev == srcSt.st_dev && dst.st_ino == srcSt.st_ino) {
    SetPending(ioSharingViolation);
    return false;
  }
  if (!overwrite) {
    SetPending(ioFileExists);
    return false;
  }
  return true;
}

// The checks before a copy onto target whose file aside out was made through the target's folder:
// the target looked at in that folder, never by its path again. A link in its place is replaced itself.
bool CopiaNellaCartella(int in, const struct stat& srcSt, TFileAside& out, const std::string& target, bool overwrite) {
  const std::string t = OsPath(target);
  const std::string nome = t.substr(t.rfind('/') + 1);
  struct stat dst{};
  if (fstatat(out.Folder(), nome.c_str(), &dst, AT_SYMLINK_NOFOLLOW) == 0) {
    const bool collegamento = S_ISLNK(dst.st_mode);
    if (!SiCopiaSopra(collegamento, dst, srcSt, overwrite)) return false;
    // A file we may not write stays, as it did when it was written in place.
    if (!collegamento && faccessat(out.Folder(), nome.c_str(), W_OK, 0) != 0) return FailName(errno, target);
  }
  return CopyBytes(in, srcSt, out) && out.Commit(srcSt.st_mode & 0777, overwrite);
}

bool CopyOpenFile(int in, const struct stat& srcSt, const std::string& target, bool overwrite) {
  std::string t = OsPath(target);
  if (!filejournal::Recording() && SottoCondivisa(t)) {
    TFileAside out;
    if (!out.Create(target)) return false;
    if (out.Folder() >= 0) return CopiaNellaCartella(in, srcSt, out, target, overwrite);
  }
  // In the shared folder a link in the target's place is replaced itself: nothing outside the
  // folder is written (nor taken for the source).
  struct stat ls{};
  const bool collegamentoCondiviso = lstat(t.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode) && SottoCondivisa(t);
  struct stat dst{};
  const bool existed = collegamentoCondiviso || StatoDi(t, &dst) == 0;
  std::string place = target;
  if (existed && !SiCopiaSopra(collegamentoCondiviso, dst, srcSt, overwrite)) return false;
  if (existed && !collegamentoCondiviso) {
    // A file we may not write stays, as it did when it was written in place.
    if (access(t.c_str(), W_OK) != 0) return FailName(errno, target);
    // Through a link, the file it points at is replaced and the link stays.
    if (lstat(t.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode)) {
      if (char* real = realpath(t.c_str(), nullptr)) {
        std::string r = Utf8ToCp1252(real);
        if (OsPath(r) == real) place = r;
        std::free(real);
      }
    }
  }
  TFileAside out;
  if (!out.Create(place) || !CopyBytes(in, srcSt, out)) return false;
  return out.Commit(srcSt.st_mode & 0777, overwrite);
}

}  // namespace

bool CopyFile(const std::string& source, const std::string& target, bool overwrite) {
  Begin();
  int in = OpenFileFd(OsPath(source), O_RDONLY);
  if (in < 0) return FailName(errno, source, false);
  struct stat st{};
  if (fstat(in, &st) != 0) {
    int err = errno;
    close(in);
    return FailName(err, source, false);
  }
  if (filejournal::Recording()) {
    const int64_t d = cambi::Dimensione(in);
    if (d >= 0) st.st_size = d;
  }
  bool ok = CopyOpenFile(in, st, target, overwrite);
  close(in);
  return ok;
}

std::vector<int> CopyFilesTogether(const std::vector<std::pair<std::string, std::string>>& copies, bool replace) {
  Begin();
  std::vector<int> esiti(copies.size(), 0);
  std::vector<std::pair<size_t, std::unique_ptr<TFileAside>>> aside;  // by copy; discarded if not put
  // The folders the copies go into: by the descriptor their file aside was made through, or by
  // name where the copy goes by path.
  struct Cartella {
    std::string nome;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
  };
  std::vector<Cartella> folders;
  struct Chiudi {
    std::vector<Cartella>& f;
    ~Chiudi() {
      for (const Cartella& c : f)
        if (c.fd >= 0) close(c.fd);
    }
  } chiudi{folders};
  for (size_t i = 0; i < copies.size(); ++i) {
    const auto& [source, target] = copies[i];
    struct stat st{};
    // A target already there is left as it is, no copy made for it (the rename into its place
    // would not replace it either).
    if (!replace && stat(OsPath(target).c_str(), &st) == 0) {
      esiti[i] = ioFileExists;
      continue;
    }
    const int in = OpenFileFd(OsPath(source), O_RDONLY);
    if (in < 0) {
      esiti[i] = ErrorForPath(errno, source, false);
      continue;
    }
    auto out = std::make_unique<TFileAside>();
    const bool ok = fstat(in, &st) == 0 && out->Create(target) && CopyBytes(in, st, *out) &&
                    out->Close(st.st_mode & 0777, false);
    const int err = errno;
    close(in);
    if (!ok) {
      esiti[i] = out->LastError() != 0 ? out->LastError() : ErrorForPath(err, source, false);
      continue;
    }
    Cartella c;
    c.nome = filecalls::CartellaDi(OsPath(target));
    struct stat fs{};
    const bool visto = out->Folder() >= 0 ? fstat(out->Folder(), &fs) == 0 : stat(c.nome.c_str(), &fs) == 0;
    c.dev = fs.st_dev;
    c.ino = fs.st_ino;
    const bool perFd = out->Folder() >= 0;
    if (visto && std::none_of(folders.begin(), folders.end(), [&](const Cartella& f) {
          return (f.fd >= 0) == perFd && (perFd ? f.dev == c.dev && f.ino == c.ino : f.nome == c.nome);
        })) {
      c.fd = perFd ? fcntl(out->Folder(), F_DUPFD_CLOEXEC, 0) : -1;
      folders.push_back(c);
    }
    aside.emplace_back(i, std::move(out));
  }
  // The data of every copy, once for each file system they are on, before any takes its name.
  std::vector<dev_t> devices;
  for (const Cartella& folder : folders) {
    if (std::find(devices.begin(), devices.end(), folder.dev) != devices.end()) continue;
    int dfd = folder.fd >= 0 ? fcntl(folder.fd, F_DUPFD_CLOEXEC, 0)
                             : open(folder.nome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) continue;
    devices.push_back(folder.dev);
    const int r = filecalls::ForzaFileSystem(dfd);
    const int err = errno;
    close(dfd);
    if (r != 0) {
      // Nothing takes its name on data that may not be there.
      const int codice = ErrorForPath(err, folder.nome + "/", true);
      SetPending(codice);
      for (auto& [i, out] : aside) esiti[i] = codice;
      return esiti;
    }
  }
  for (auto& [i, out] : aside)
    if (!out->PutInPlace(replace)) esiti[i] = out->LastError() != 0 ? out->LastError() : ioFileExists;
  for (const Cartella& folder : folders) {
    if (folder.fd >= 0)
      filecalls::ForzaCartellaIn(folder.fd, folder.nome);
    else
      filecalls::ForzaCartella(folder.nome);
  }
  // The first failure stays pending, as after a single copy.
  for (const int esito : esiti)
    if (esito != 0 && !(esito == ioFileExists && !replace)) {
      SetPending(esito);
      break;
    }
  return esiti;
}

bool CopyMissingFiles(const std::vector<std::pair<std::string, std::string>>& copies) {
  for (const int esito : CopyFilesTogether(copies, false))
    if (esito != 0 && esito != ioFileExists) return false;
  return true;
}

int64_t ForcedWriteCount() { return static_cast<int64_t>(filecalls::Forzature()); }

bool LinkOrCopyFile(const std::string& existing, const std::string& newPath) {
  Begin();
  const std::string o = OsPath(existing), n = OsPath(newPath);
  if (o.empty() || n.empty()) return FailName(ENOENT, existing);
  if (filejournal::Recording()) {
    if (cambi::Collega(o, n)) return true;
    return FailName(errno, errno == EEXIST ? newPath : existing);
  }
  TModificaCartella modifica(n);
  if (filecalls::Collega(o, n) == 0) {
    modifica.Fatta(true);
    return true;
  }
  const int err = errno;
  if (err == EEXIST || err == ENOENT) return FailName(err, err == EEXIST ? newPath : existing);
  return CopyFile(existing, newPath, false);
}

bool RenameFile(const std::string& oldPath, const std::string& newPath) {
  Begin();
  std::string o = OsPath(oldPath), n = OsPath(newPath);
  struct stat st{};
  if (filejournal::Recording()) {
    if (o.empty() || StatoDi(o, &st) != 0) return FailName(o.empty() ? ENOENT : errno, oldPath);
    if (o == n) return true;
    // Renaming never replaces an existing file.
    if (cambi::Rinomina(o, n, false)) return true;
    return FailName(errno, errno == EEXIST ? newPath : oldPath);
  }
  if (o.empty() || lstat(o.c_str(), &st) != 0) return FailName(o.empty() ? ENOENT : errno, oldPath);
  if (o == n) return true;
  TModificaCartella modifica(o);
  // Renaming never replaces an existing file.
  if (filecalls::RinominaSenzaSostituire(o, n) == 0) {
    modifica.Rinominata(n);
    return true;
  }
  const int err = errno;
  if (err == EXDEV && S_ISREG(st.st_mode)) {
    // Another disk: a file moves by copy and delete.
    if (!CopyFile(oldPath, newPath, false)) return false;
    TModificaCartella via(o);
    if (filecalls::Cancella(o) != 0) return FailName(errno, oldPath);
    via.Fatta(false);
    return true;
  }
  return FailName(err, newPath);
}

int64_t FileSize(const std::string& path) {
  struct stat st{};
  std::string p = OsPath(path);
  if (p.empty() || StatoDi(p, &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

bool FileAge(const std::string& path, TDateTime& when) {
  struct stat st{};
  std::string p = OsPath(path);
  if (p.empty() || StatoDi(p, &st) != 0) return false;
  when = TimespecToDateTime(st.st_mtim);
  return true;
}

int64_t FileStampClock() {
  timespec ora{};
  clock_gettime(CLOCK_REALTIME_COARSE, &ora);
  return static_cast<int64_t>(ora.tv_sec) * 1000000000 + ora.tv_nsec;
}

bool StampSettled(int64_t timeNs, int64_t momentNs) {
  // The coarsest step the time's fraction allows: a time that falls on a whole second may be
  // FAT's, kept to two.
  constexpr int64_t kPassi[] = {2000000000, 10000000, 1000000, 1000, 100};
  const int64_t frazione = ((timeNs % 1000000000) + 1000000000) % 1000000000;
  int64_t passo = 0;
  if (frazione == 0) {
    passo = kPassi[0];
  } else {
    for (size_t i = 1; i < std::size(kPassi) && passo == 0; ++i)
      if (frazione % kPassi[i] == 0) passo = kPassi[i];
  }
  return momentNs - timeNs > passo;
}

bool FileStamp(const std::string& path, TFileStamp& stamp) {
  struct stat st{};
  const std::string p = OsPath(path);
  if (p.empty()) return false;
  // Inside a posting the change set answers (with the disk's stat for a file it has not changed).
  const int r = filejournal::Recording() && !SottoNonFidata(p) ? cambi::VersioneA(p, &st)
                                                                : (stat(p.c_str(), &st) == 0 ? 0 : -1);
  if (r < 0 || S_ISDIR(st.st_mode)) return false;
  stamp.dev = static_cast<uint64_t>(st.st_dev);
  stamp.ino = static_cast<uint64_t>(st.st_ino);
  stamp.size = st.st_size;
  stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

bool FileSetDate(const std::string& path, TDateTime when) {
  Begin();
  int y, mo, d, h, mi, s, ms;
  DecodeDate(when, y, mo, d);
  DecodeTime(when, h, mi, s, ms);
  if (y == 0) return FailName(EINVAL, path);
  tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = mo - 1;
  local.tm_mday = d;
  local.tm_hour = h;
  local.tm_min = mi;
  local.tm_sec = s;
  local.tm_isdst = -1;
  time_t secs = mktime(&local);
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = secs;
  times[1].tv_nsec = static_cast<long>(ms) * 1000000L;
  std::string p = OsPath(path);
  if (p.empty() || utimensat(AT_FDCWD, p.c_str(), times, 0) != 0) return FailName(errno, path);
  return true;
}

bool MatchesMask(const std::string& name, const std::string& mask, bool ignoreCase) {
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  std::string n = ignoreCase ? UpperName(name) : name;
  std::string m = ignoreCase ? UpperName(mask) : mask;
  // Wildcard match with one backtracking point: the last "*" seen.
  size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < m.size() && (m[j] == '?' || m[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < m.size() && m[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j] == '*') ++j;
  return j == m.size();
}

std::vector<TFileInfo> ListFolder(const std::string& folder, const std::string& mask, int kinds, bool ignoreCase) {
  std::vector<TFileInfo> out;
  std::string dir = folder.empty() ? std::string(".") : OsPath(folder);
  // A folder beneath an untrusted one (or that folder itself) is read through the descriptor its
  // walk reaches, never through a link; a posting never changes it.
  bool nonFidata = false;
  DIR* d = nullptr;
  {
    std::string senzaBarra = dir;
    while (senzaBarra.size() > 1 && senzaBarra.back() == '/') senzaBarra.pop_back();
    TSotto sotto;
    int fd = -1;
    for (auto it = t_nonFidate.rbegin(); it != t_nonFidate.rend() && !nonFidata; ++it)
      if (senzaBarra == it->nome || senzaBarra == it->aperta) {
        nonFidata = true;
        fd = it->fd >= 0 ? fcntl(it->fd, F_DUPFD_CLOEXEC, 0) : -1;
      }
    if (!nonFidata && PartoSottoCondivisa(senzaBarra + "/x", sotto) && sotto.nonFidata) {
      nonFidata = true;
      const std::string resto = sotto.resto.size() > 2 ? sotto.resto.substr(0, sotto.resto.size() - 2) : "";
      fd = sotto.fd < 0 ? -1 : resto.empty() ? fcntl(sotto.fd, F_DUPFD_CLOEXEC, 0) : ApriCartellaSotto(sotto.fd, resto);
      // A link on the way lists nothing, and is refused as an open would be (the caller may name it).
      if (fd < 0 && (errno == ELOOP || errno == EXDEV)) Rifiuta(senzaBarra, kErrnoCollegamento);
    }
    if (nonFidata) {
      if (fd < 0) return out;
      d = fdopendir(fd);
      if (!d) {
        close(fd);
        return out;
      }
      // A copy of the folder's own descriptor shares its place in the listing: from the start.
      rewinddir(d);
    }
  }
  if (!d) d = opendir(dir.c_str());
  if (!d) return out;
  int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    std::string raw = e->d_name;
    if (raw == "." || raw == "..") continue;
    TFileInfo info;
    info.Name = Utf8ToCp1252(raw);
    if (!MatchesMask(info.Name, mask, ignoreCase)) continue;
    struct stat st{};
    if (fstatat(dfd, raw.c_str(), &st, 0) != 0 && fstatat(dfd, raw.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    info.IsDir = S_ISDIR(st.st_mode);
    if (!(kinds & (info.IsDir ? lfFolders : lfFiles))) continue;
    info.Size = info.IsDir ? 0 : st.st_size;
    info.Time = TimespecToDateTime(st.st_mtim);
    out.push_back(std::move(info));
  }
  closedir(d);
  if (filejournal::Recording() && !nonFidata) {
    // The names an open posting made, removed or changed in size.
    for (const cambi::TVoce& v : cambi::Voci(dir)) {
      const std::string nome = Utf8ToCp1252(v.nome);
      out.erase(std::remove_if(out.begin(), out.end(), [&](const TFileInfo& f) { return !f.IsDir && f.Name == nome; }),
                out.end());
      if (v.rimossa || !(kinds & lfFiles) || !MatchesMask(nome, mask, ignoreCase)) continue;
      TFileInfo info;
      info.Name = nome;
      info.Size = v.st.st_size;
      info.Time = TimespecToDateTime(v.st.st_mtim);
      out.push_back(std::move(info));
    }
  }
  // Each name put in upper case once, not at every comparison.
  std::vector<std::pair<std::string, TFileInfo>> chiavi;
  chiavi.reserve(out.size());
  for (TFileInfo& f : out) chiavi.emplace_back(UpperName(f.Name), std::move(f));
  std::sort(chiavi.begin(), chiavi.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.Name < b.second.Name;
  });
  for (size_t i = 0; i < chiavi.size(); ++i) out[i] = std::move(chiavi[i].second);
  return out;
}

int64_t DiskFree(const std::string& path) {
  struct statvfs sv{};
  std::string p = path.empty() ? std::string(".") : OsPath(path);
  if (statvfs(p.c_str(), &sv) != 0) return -1;
  return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
}

std::string GetCurrentDir() {
  std::string buf(256, '\0');
  for (;;) {
    if (getcwd(buf.data(), buf.size())) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return Utf8ToCp1252(buf);
    }
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
}

bool SetCurrentDir(const std::string& path) {
  Begin();
  std::string p = OsPath(path);
  if (p.empty()) return FailName(ENOENT, path);
  if (chdir(p.c_str()) != 0) return FailName(errno == ENOENT ? ENOTDIR : errno, path);
  return true;
}

std::string ExtractFilePath(const std::string& path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileExt(const std::string& path) {
  size_t p = path.find_last_of("./");
  if (p == std::string::npos || path[p] != '.') return std::string();
  return path.substr(p);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  size_t p = path.find_last_of("./");
  if (p == std::string::npos || path[p] != '.') p = path.size();
  return path.substr(0, p) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  return path + "/";
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  std::string full = path[0] == '/' ? path : IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
  bool trailing = full.back() == '/';
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= full.size()) {
    size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    std::string seg = full.substr(i, j - i);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& s : parts) out += "/" + s;
  if (out.empty()) return "/";
  if (trailing) out += "/";
  return out;
}
