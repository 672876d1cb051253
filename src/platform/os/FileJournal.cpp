#include "platform/os/FileJournal.h"

#include <zlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/os/Encoding.h"
#include "platform/os/FileCase.h"

namespace {

constexpr char kFirma[4] = {'Q', 'F', 'J', '1'};
constexpr const char* kEstensione = ".jnl";
constexpr uint32_t kRecordMassimo = 1u << 30;

// How a file recorded by the active journal stands.
struct StatoFile {
  bool intero = false;  // missing before, or kept whole: nothing more to record
  int64_t dimensione = 0;
  std::vector<std::pair<int64_t, int64_t>> salvati;  // byte ranges already recorded, [from, to)
};

TFileJournal* g_attivo = nullptr;
std::map<std::string, StatoFile> g_stati;
thread_local int t_pausa = 0;

uint32_t Crc(const std::string& s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutI64(std::string& s, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) s += static_cast<char>((u >> (8 * i)) & 0xFF);
}
void PutText(std::string& s, const std::string& t) {
  PutU32(s, static_cast<uint32_t>(t.size()));
  s += t;
}

struct Lettore {
  const std::string& s;
  size_t p = 0;
  bool ok = true;
  uint64_t Num(int n) {
    if (p + static_cast<size_t>(n) > s.size()) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(s[p + i])) << (8 * i);
    p += static_cast<size_t>(n);
    return v;
  }
  std::string Text() {
    const uint64_t n = Num(4);
    if (!ok || p + n > s.size()) {
      ok = false;
      return {};
    }
    std::string t = s.substr(p, n);
    p += n;
    return t;
  }
  std::string Rest() {
    std::string t = s.substr(p);
    p = s.size();
    return t;
  }
};

bool ScriviTutto(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ScriviTuttoA(int fd, const char* p, int64_t n, int64_t off) {
  while (n > 0) {
    const ssize_t w = pwrite(fd, p, static_cast<size_t>(n), off);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= w;
    off += w;
  }
  return true;
}

bool LeggiTutto(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

// Copies the file at from into a new file at to (made exclusively).
bool CopiaFile(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    close(in);
    errno = e;
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!ScriviTutto(out, buf, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  const int e = errno;
  close(in);
  if (close(out) != 0 && ok) ok = false;
  if (!ok) {
    unlink(to.c_str());
    errno = e != 0 ? e : EIO;
  }
  return ok;
}

std::string Cartella(const std::string& path) {
  const size_t p = path.rfind('/');
  return p == std::string::npos ? std::string(".") : path.substr(0, p);
}

// The name the system gives the file: its folder resolved (links, ".", ".."), so that a file reached
// by two spellings, or through its descriptor, is recorded once.
std::string Assoluto(const std::string& osPath) {
  const size_t p = osPath.rfind('/');
  const std::string dir = p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : osPath.substr(0, p));
  const std::string nome = p == std::string::npos ? osPath : osPath.substr(p + 1);
  if (char* r = realpath(dir.c_str(), nullptr)) {
    std::string out(r);
    std::free(r);
    return out == "/" ? "/" + nome : out + "/" + nome;
  }
  if (!osPath.empty() && osPath[0] == '/') return osPath;
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return osPath;
  return std::string(buf) + "/" + osPath;
}

// The name of an open descriptor's file.
bool NomeDi(int fd, std::string& nome) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[4096];
  const ssize_t n = readlink(link, buf, sizeof buf - 1);
  if (n <= 0) return false;
  nome.assign(buf, static_cast<size_t>(n));
  return true;
}

// Takes the write lock of a journal at once; false when another process holds it.
bool BloccaSubito(int fd) {
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  int r;
  do {
    r = fcntl(fd, F_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

struct Voce {
  char tipo = 0;
  std::string path;
  int64_t numero = 0;  // S: the size; B: the offset
  std::string dati;    // B: the bytes; K: the kept file's name
};

// The records of a journal's bytes up to the first that is cut short or damaged.
bool LeggiGiornale(const std::string& byte, std::string& descrizione, std::vector<Voce>& voci) {
  if (byte.size() < 8 || byte.compare(0, 4, kFirma, 4) != 0) return false;
  Lettore l{byte};
  l.p = 4;
  descrizione = l.Text();
  if (!l.ok) return false;
  while (l.p + 8 <= byte.size()) {
    const uint32_t len = static_cast<uint32_t>(l.Num(4));
    const uint32_t crc = static_cast<uint32_t>(l.Num(4));
    if (len > kRecordMassimo || l.p + len > byte.size()) break;
    const std::string corpo = byte.substr(l.p, len);
    l.p += len;
    if (Crc(corpo) != crc) break;
    Lettore r{corpo};
    Voce v;
    v.tipo = static_cast<char>(r.Num(1));
    v.path = r.Text();
    if (v.tipo == 'S' || v.tipo == 'B') v.numero = static_cast<int64_t>(r.Num(8));
    if (v.tipo == 'B') v.dati = r.Rest();
    if (v.tipo == 'K') v.dati = r.Text();
    if (!r.ok || v.path.empty()) break;
    voci.push_back(std::move(v));
  }
  return true;
}

// Puts one record back; true when done (or nothing was left to do).
bool Rimetti(const Voce& v, const std::string& cartella) {
  switch (v.tipo) {
    case 'N':
      return unlink(v.path.c_str()) == 0 || errno == ENOENT;
    case 'S': {
      if (truncate(v.path.c_str(), v.numero) == 0) return true;
      if (errno != ENOENT) return false;
      // Deleted afterwards and put back by a later record only when it was kept: make it again.
      const int fd = open(v.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) return false;
      const bool ok = ftruncate(fd, v.numero) == 0;
      close(fd);
      return ok;
    }
    case 'B': {
      const int fd = open(v.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) return false;
      const bool ok = ScriviTuttoA(fd, v.dati.data(), static_cast<int64_t>(v.dati.size()), v.numero);
      close(fd);
      return ok;
    }
    case 'K': {
      const std::string tenuto = cartella + "/" + v.dati;
      if (rename(tenuto.c_str(), v.path.c_str()) == 0) return true;
      if (errno == ENOENT) return access(tenuto.c_str(), F_OK) != 0;  // put back by an earlier run
      if (errno != EXDEV) return false;
      // Another disk: the bytes are copied aside there and put in place.
      const std::string aside = v.path + ".~jnl";
      unlink(aside.c_str());
      if (!CopiaFile(tenuto, aside) || rename(aside.c_str(), v.path.c_str()) != 0) return false;
      unlink(tenuto.c_str());
      return true;
    }
    default: return true;
  }
}

// As Rimetti, telling the folder listing kept for name lookups what it took out or put back: an
// undo in the same tick of the folder's clock as the posting leaves the folder's time unchanged,
// and a file put back unseen would be made a second time by another letter case.
bool Annulla(const Voce& v, const std::string& cartella) {
  TModificaCartella modifica(v.path);
  const bool ok = Rimetti(v, cartella);
  modifica.Fatta(access(v.path.c_str(), F_OK) == 0);
  return ok;
}

// Undoes the records newest first, then removes the journal and every file it kept. False (the
// journal stays) when a record could not be undone.
bool Disfa(const std::string& journal, int fd, std::vector<std::string>* files) {
  std::string byte, descrizione;
  std::vector<Voce> voci;
  if (lseek(fd, 0, SEEK_SET) != 0 || !LeggiTutto(fd, byte)) return false;
  LeggiGiornale(byte, descrizione, voci);  // a journal cut before its header recorded nothing
  const std::string cartella = Cartella(journal);
  bool ok = true;
  for (auto it = voci.rbegin(); it != voci.rend(); ++it) {
    if (!Annulla(*it, cartella)) ok = false;
    if (files && std::find(files->begin(), files->end(), it->path) == files->end()) files->push_back(it->path);
  }
  if (!ok) return false;
  // Kept files never named by a whole record (a kill between the two) go too.
  const std::string base = journal.substr(cartella.size() + 1) + ".";
  if (DIR* d = opendir(cartella.c_str())) {
    std::vector<std::string> via;
    while (dirent* e = readdir(d))
      if (std::strncmp(e->d_name, base.c_str(), base.size()) == 0) via.push_back(cartella + "/" + e->d_name);
    closedir(d);
    for (const std::string& f : via) unlink(f.c_str());
  }
  return unlink(journal.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

struct FileJournalImpl {
  // Appends one record; false with errno when it could not be written whole (it is then cut off
  // again, so no record follows a broken one).
  static bool Registra(const std::string& corpo) {
    TFileJournal& j = *g_attivo;
    std::string r;
    PutU32(r, static_cast<uint32_t>(corpo.size()));
    PutU32(r, Crc(corpo));
    r += corpo;
    const off_t fine = lseek(j.fd_, 0, SEEK_END);
    if (fine < 0 || !ScriviTutto(j.fd_, r.data(), r.size())) {
      const int e = errno;
      if (fine >= 0) (void)!ftruncate(j.fd_, fine);
      j.failed_ = true;
      errno = e;
      return false;
    }
    ++j.records_;
    return true;
  }

  static StatoFile* Stato(const std::string& path) {
    auto it = g_stati.find(path);
    return it == g_stati.end() ? nullptr : &it->second;
  }

  static StatoFile& Nuovo(const std::string& path) {
    g_attivo->files_.push_back(path);
    return g_stati[path];
  }

  static bool RegistraNuovo(const std::string& path) {
    std::string c(1, 'N');
    PutText(c, path);
    if (!Registra(c)) return false;
    Nuovo(path).intero = true;
    return true;
  }

  static bool RegistraDimensione(const std::string& path, int64_t dimensione) {
    std::string c(1, 'S');
    PutText(c, path);
    PutI64(c, dimensione);
    if (!Registra(c)) return false;
    StatoFile& s = Nuovo(path);
    s.dimensione = dimensione;
    return true;
  }

  // Keeps the whole file under a name of the journal's (a link, or a copy when copia or the file
  // system has no links).
  static bool RegistraTenuto(const std::string& path, bool copia) {
    TFileJournal& j = *g_attivo;
    const std::string nome = j.path_.substr(Cartella(j.path_).size() + 1) + "." + std::to_string(++j.kept_);
    const std::string tenuto = Cartella(j.path_) + "/" + nome;
    unlink(tenuto.c_str());
    bool fatto = !copia && link(path.c_str(), tenuto.c_str()) == 0;
    if (!fatto) fatto = CopiaFile(path, tenuto);
    if (!fatto) {
      j.failed_ = true;
      return false;
    }
    std::string c(1, 'K');
    PutText(c, path);
    PutText(c, nome);
    if (!Registra(c)) {
      const int e = errno;
      unlink(tenuto.c_str());
      errno = e;
      return false;
    }
    StatoFile* s = Stato(path);
    (s ? *s : Nuovo(path)).intero = true;
    return true;
  }

  // A file's first change: missing (N) or its size (S).
  static StatoFile* Primo(const std::string& path, int64_t& dimensione) {
    if (StatoFile* s = Stato(path)) return s;
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return nullptr;
      return RegistraNuovo(path) ? Stato(path) : nullptr;
    }
    dimensione = st.st_size;
    return RegistraDimensione(path, st.st_size) ? Stato(path) : nullptr;
  }

  // Records the bytes of [da, a) not recorded yet, read through fd.
  static bool RegistraByte(StatoFile& s, const std::string& path, int fd, int64_t da, int64_t a) {
    a = std::min(a, s.dimensione);
    if (s.intero || da >= a) return true;
    // The parts of [da, a) outside the ranges already kept.
    std::vector<std::pair<int64_t, int64_t>> mancano;
    int64_t p = da;
    std::sort(s.salvati.begin(), s.salvati.end());
    for (const auto& [x, y] : s.salvati) {
      if (y <= p) continue;
      if (x >= a) break;
      if (x > p) mancano.emplace_back(p, x);
      p = std::max(p, y);
      if (p >= a) break;
    }
    if (p < a) mancano.emplace_back(p, a);
    for (const auto& [x, y] : mancano) {
      std::string dati(static_cast<size_t>(y - x), '\0');
      int64_t letti = 0;
      while (letti < y - x) {
        const ssize_t n = pread(fd, dati.data() + letti, static_cast<size_t>(y - x - letti), x + letti);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        letti += n;
      }
      dati.resize(static_cast<size_t>(letti));
      if (dati.empty()) continue;
      std::string c(1, 'B');
      PutText(c, path);
      PutI64(c, x);
      c += dati;
      if (!Registra(c)) return false;
      s.salvati.emplace_back(x, x + letti);
    }
    // Ranges next to each other are one.
    std::sort(s.salvati.begin(), s.salvati.end());
    std::vector<std::pair<int64_t, int64_t>> uniti;
    for (const auto& r : s.salvati) {
      if (!uniti.empty() && r.first <= uniti.back().second)
        uniti.back().second = std::max(uniti.back().second, r.second);
      else
        uniti.push_back(r);
    }
    s.salvati = std::move(uniti);
    return true;
  }

  static void Fallito() {
    if (g_attivo && t_pausa == 0) g_attivo->failed_ = true;
  }

  static void Chiudi(TFileJournal& j) {
    if (j.fd_ >= 0) close(j.fd_);  // the lock goes with it
    j.fd_ = -1;
    if (g_attivo == &j) {
      g_attivo = nullptr;
      g_stati.clear();
    }
  }
};

// ---------------------------------------------------------------- TFileJournal

TFileJournal::~TFileJournal() {
  if (fd_ >= 0) Rollback();
}

bool TFileJournal::Begin(const std::string& folder, const std::string& description) {
  lastError_ = 0;
  if (g_attivo != nullptr || fd_ >= 0) {
    lastError_ = EBUSY;
    return false;
  }
  std::string cartella = ResolveFileCase(Cp1252ToUtf8(folder));
  while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
  unsigned char raw[6] = {};
  if (getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw))
    for (size_t i = 0; i < sizeof raw; ++i) raw[i] = static_cast<unsigned char>(rand());
  char nome[64];
  std::snprintf(nome, sizeof nome, "/Reg_%d_%02x%02x%02x%02x%02x%02x%s", static_cast<int>(getpid()), raw[0], raw[1],
                raw[2], raw[3], raw[4], raw[5], kEstensione);
  const std::string path = Assoluto((cartella.empty() ? std::string(".") : cartella) + nome);
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    lastError_ = errno;
    return false;
  }
  std::string h(kFirma, 4);
  PutText(h, description);
  if (!BloccaSubito(fd) || !ScriviTutto(fd, h.data(), h.size())) {
    lastError_ = errno;
    close(fd);
    unlink(path.c_str());
    return false;
  }
  fd_ = fd;
  path_ = path;
  failed_ = false;
  records_ = kept_ = 0;
  files_.clear();
  g_stati.clear();
  g_attivo = this;
  return true;
}

bool TFileJournal::Commit() {
  if (fd_ < 0) return false;
  // The journal goes first: a kill after it leaves kept files that nobody names, never a journal
  // whose undoing would take back finished work.
  const bool ok = unlink(path_.c_str()) == 0;
  if (!ok) lastError_ = errno;
  for (int i = 1; i <= kept_; ++i) unlink((path_ + "." + std::to_string(i)).c_str());
  FileJournalImpl::Chiudi(*this);
  return ok;
}

bool TFileJournal::Rollback() {
  if (fd_ < 0) return false;
  if (g_attivo == this) g_attivo = nullptr;  // the undoing itself is not recorded
  const bool ok = Disfa(path_, fd_, nullptr);
  if (!ok) lastError_ = errno;
  g_attivo = this;
  FileJournalImpl::Chiudi(*this);
  return ok;
}

TJournalPause::TJournalPause() { ++t_pausa; }
TJournalPause::~TJournalPause() { --t_pausa; }

std::vector<TLeftJournal> FindLeftJournals(const std::string& folder) {
  std::vector<TLeftJournal> out;
  const std::string cartella = ResolveFileCase(Cp1252ToUtf8(folder));
  DIR* d = opendir(cartella.empty() ? "." : cartella.c_str());
  if (!d) return out;
  std::vector<std::string> nomi;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() > 4 && n.compare(0, 4, "Reg_") == 0 && n.compare(n.size() - 4, 4, kEstensione) == 0)
      nomi.push_back(n);
  }
  closedir(d);
  std::sort(nomi.begin(), nomi.end());
  const std::string proprio = g_attivo ? g_attivo->Path() : std::string();
  for (const std::string& n : nomi) {
    const std::string path = Assoluto(cartella + "/" + n);
    // This process's own journal is never opened here: closing a descriptor of it would drop its lock.
    if (path == proprio) continue;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (BloccaSubito(fd)) {
      std::string byte, descrizione;
      std::vector<Voce> voci;
      if (LeggiTutto(fd, byte)) LeggiGiornale(byte, descrizione, voci);
      out.push_back({Utf8ToCp1252(path), descrizione});
    }
    close(fd);
  }
  return out;
}

bool RollBackLeftJournal(const std::string& path, std::vector<std::string>* files) {
  const std::string p = Cp1252ToUtf8(path);
  if (g_attivo && g_attivo->Path() == p) return false;
  const int fd = open(p.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;  // undone meanwhile by another process
  if (!BloccaSubito(fd)) {
    close(fd);
    return false;
  }
  std::vector<std::string> rimessi;
  const bool ok = Disfa(p, fd, &rimessi);
  close(fd);
  if (files)
    for (const std::string& f : rimessi) files->push_back(Utf8ToCp1252(f));
  return ok;
}

// ---------------------------------------------------------------- the file layer's side

namespace filejournal {

bool Recording() { return g_attivo != nullptr && t_pausa == 0; }

bool BeforeWrite(int fd, int64_t offset, int64_t bytes) {
  if (!Recording() || bytes <= 0) return true;
  std::string path;
  if (!NomeDi(fd, path)) return true;  // not a file of a folder
  int64_t dimensione = 0;
  StatoFile* s = FileJournalImpl::Primo(path, dimensione);
  if (!s) return false;
  return FileJournalImpl::RegistraByte(*s, path, fd, offset, offset + bytes);
}

bool BeforeTruncate(int fd, int64_t size) {
  if (!Recording()) return true;
  std::string path;
  if (!NomeDi(fd, path)) return true;
  int64_t dimensione = 0;
  StatoFile* s = FileJournalImpl::Primo(path, dimensione);
  if (!s) return false;
  return FileJournalImpl::RegistraByte(*s, path, fd, size, s->dimensione);
}

bool BeforeOpen(const std::string& osPath, bool truncates) {
  if (!Recording()) return true;
  const std::string path = Assoluto(osPath);
  if (StatoFile* s = FileJournalImpl::Stato(path)) {
    if (s->intero || !truncates) return true;
    // Emptied after changes in place: what it holds now is kept whole.
    return FileJournalImpl::RegistraTenuto(path, true);
  }
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileJournalImpl::RegistraNuovo(path) : true;
  if (truncates) return FileJournalImpl::RegistraTenuto(path, true);
  return FileJournalImpl::RegistraDimensione(path, st.st_size);
}

bool BeforeReplace(const std::string& osPath) {
  if (!Recording()) return true;
  const std::string path = Assoluto(osPath);
  StatoFile* s = FileJournalImpl::Stato(path);
  if (s && s->intero) return true;
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) return true;  // nothing there to keep
  return FileJournalImpl::RegistraTenuto(path, false);
}

bool BeforeNewName(const std::string& osPath) {
  if (!Recording()) return true;
  const std::string path = Assoluto(osPath);
  if (FileJournalImpl::Stato(path)) return true;
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0) return true;  // the call will refuse it
  return FileJournalImpl::RegistraNuovo(path);
}

void WriteFailed() { FileJournalImpl::Fallito(); }

}  // namespace filejournal
