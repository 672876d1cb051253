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
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileChangeSet.h"

namespace {

constexpr char kFirma[4] = {'Q', 'F', 'J', '1'};
constexpr const char* kEstensione = ".jnl";
constexpr uint32_t kRecordMassimo = 1u << 30;

TFileJournal* g_attivo = nullptr;
std::string g_raccolti;  // records gathered by the commit, written and forced together
bool g_forzato = false;  // the active journal's records were forced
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
// by two spellings, or through its descriptor, is named once.
std::string Assoluto(const std::string& osPath) { return filecalls::NomeAssoluto(osPath); }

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

// The files an undo wrote and the folders whose names it changed reach the disk before its
// journal goes: a power cut right after must not find the journal gone and the undo half lost.
void ForzaAnnullati(const std::vector<Voce>& voci) {
  std::vector<std::string> fatti, cartelle;
  for (const Voce& v : voci) {
    if (std::find(fatti.begin(), fatti.end(), v.path) != fatti.end()) continue;
    fatti.push_back(v.path);
    const int fd = open(v.path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      filecalls::ForzaDati(fd);
      close(fd);
    }
    if (v.tipo == 'N' || v.tipo == 'K') {
      const std::string c = Cartella(v.path);
      if (std::find(cartelle.begin(), cartelle.end(), c) == cartelle.end()) cartelle.push_back(c);
    }
  }
  for (const std::string& c : cartelle) filecalls::ForzaCartella(c);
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
  ForzaAnnullati(voci);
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
  // Adds one record to those the commit writes and forces together.
  static bool Registra(const std::string& corpo) {
    std::string& r = g_raccolti;
    PutU32(r, static_cast<uint32_t>(corpo.size()));
    PutU32(r, Crc(corpo));
    r += corpo;
    ++g_attivo->records_;
    return true;
  }

  static bool RegistraNuovo(const std::string& path) {
    std::string c(1, 'N');
    PutText(c, path);
    return Registra(c);
  }

  static bool RegistraDimensione(const std::string& path, int64_t dimensione) {
    std::string c(1, 'S');
    PutText(c, path);
    PutI64(c, dimensione);
    return Registra(c);
  }

  static bool RegistraByte(const std::string& path, int64_t off, const std::string& dati) {
    std::string c(1, 'B');
    PutText(c, path);
    PutI64(c, off);
    c += dati;
    return Registra(c);
  }

  // Keeps the whole file under a name of the journal's: a hard link, or a copy (forced) where the
  // file system has none or the file is on another disk.
  static bool RegistraTenuto(const std::string& path) {
    TFileJournal& j = *g_attivo;
    const std::string nome = j.path_.substr(Cartella(j.path_).size() + 1) + "." + std::to_string(++j.kept_);
    const std::string tenuto = Cartella(j.path_) + "/" + nome;
    unlink(tenuto.c_str());
    bool fatto = filecalls::Collega(path, tenuto) == 0;
    if (!fatto && CopiaFile(path, tenuto)) {
      const int fd = open(tenuto.c_str(), O_WRONLY | O_CLOEXEC);
      fatto = fd >= 0 && (filecalls::ForzaDati(fd) == 0 || errno == EINVAL);
      if (fd >= 0) close(fd);
    }
    if (!fatto) return false;
    std::string c(1, 'K');
    PutText(c, path);
    PutText(c, nome);
    return Registra(c);
  }

  // Writes the gathered records at the journal's end and forces them with the journal's folder
  // (the journal's own name and the kept links): two forced writes for any number of records.
  static bool Forza() {
    TFileJournal& j = *g_attivo;
    const off_t fine = lseek(j.fd_, 0, SEEK_END);
    if (fine < 0 || !filecalls::ScriviA(j.fd_, g_raccolti.data(), static_cast<int64_t>(g_raccolti.size()), fine)) {
      const int e = errno;
      if (fine >= 0) (void)!ftruncate(j.fd_, fine);
      errno = e;
      return false;
    }
    g_raccolti.clear();
    if (filecalls::ForzaDati(j.fd_) != 0 && errno != EINVAL) return false;
    g_forzato = true;
    return filecalls::ForzaCartella(Cartella(j.path_)) == 0;
  }

  static void Cambiato(const std::string& path) {
    if (!g_attivo) return;
    TFileJournal& j = *g_attivo;
    ++j.records_;
    if (!path.empty() && std::find(j.files_.begin(), j.files_.end(), path) == j.files_.end()) j.files_.push_back(path);
  }

  static void Fallito() {
    if (g_attivo && t_pausa == 0) g_attivo->failed_ = true;
  }

  static void Chiudi(TFileJournal& j) {
    if (j.fd_ >= 0) close(j.fd_);  // the lock goes with it
    j.fd_ = -1;
    if (g_attivo == &j) {
      g_attivo = nullptr;
      g_raccolti.clear();
      cambi::Scarta();
    }
  }

  // The journal and its kept files go; once its records were forced, their going is forced too
  // before the posting returns (a returned posting is never undone by a stale journal).
  // The kept files go only after that: a kept file gone while its journal stays would make the
  // journal's undo stop half way (left kept files are cleared by the next Begin).
  static bool Rimuovi(TFileJournal& j) {
    bool ok = filecalls::Cancella(j.path_) == 0 || errno == ENOENT;
    if (!ok) j.lastError_ = errno;
    if (g_forzato && filecalls::ForzaCartella(Cartella(j.path_)) != 0) {
      j.lastError_ = errno;
      ok = false;
    }
    if (ok)
      for (int i = 1; i <= j.kept_; ++i) filecalls::Cancella(j.path_ + "." + std::to_string(i));
    return ok;
  }
};

namespace {
class TRegistroGiornale : public cambi::TRegistro {
 public:
  bool Nuovo(const std::string& path) override { return FileJournalImpl::RegistraNuovo(path); }
  bool Dimensione(const std::string& path, int64_t size) override {
    return FileJournalImpl::RegistraDimensione(path, size);
  }
  bool Byte(const std::string& path, int64_t off, const std::string& bytes) override {
    return FileJournalImpl::RegistraByte(path, off, bytes);
  }
  bool Tenuto(const std::string& path) override { return FileJournalImpl::RegistraTenuto(path); }
  bool Forza() override { return FileJournalImpl::Forza(); }
};

// Files written in place outside a posting's change set (counters handed out under a pause, or
// before the posting): forced before a posting's records, so that no number a committed posting
// used can come back after a power cut.
std::vector<std::string> g_fuori;

void ForzaScrittiFuori() {
  for (const std::string& p : g_fuori) {
    const int fd = open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    filecalls::ForzaDati(fd);
    close(fd);
  }
  g_fuori.clear();
}
}  // namespace

namespace {
// Kept files whose journal is gone: a power cut after a commit's removal of its journal reached the
// disk and before the removal of its kept files did. A live posting's journal exists for as long
// as its kept files do, so these belong to nobody.
void RimuoviTenutiOrfani(const std::string& cartella) {
  DIR* d = opendir(cartella.c_str());
  if (!d) return;
  std::vector<std::string> via;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    const size_t p = n.rfind(".jnl.");
    if (n.compare(0, 4, "Reg_") != 0 || p == std::string::npos || p + 5 >= n.size() ||
        n.find_first_not_of("0123456789", p + 5) != std::string::npos)
      continue;
    struct stat st{};
    if (lstat((cartella + "/" + n.substr(0, p + 4)).c_str(), &st) != 0 && errno == ENOENT) via.push_back(n);
  }
  closedir(d);
  for (const std::string& n : via) filecalls::Cancella(cartella + "/" + n);
}
}  // namespace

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
  RimuoviTenutiOrfani(Cartella(path));
  const int fd = filecalls::Apri(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) {
    lastError_ = errno;
    return false;
  }
  std::string h(kFirma, 4);
  PutText(h, description);
  if (!BloccaSubito(fd) || !filecalls::ScriviA(fd, h.data(), static_cast<int64_t>(h.size()), 0)) {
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
  cambi::Scarta();
  g_raccolti.clear();
  g_forzato = false;
  g_attivo = this;
  return true;
}

bool TFileJournal::Commit() {
  if (fd_ < 0) return false;
  if (failed_) {
    lastError_ = lastError_ != 0 ? lastError_ : EIO;
    Rollback();
    return false;
  }
  ForzaScrittiFuori();
  TRegistroGiornale registro;
  bool applicato = false;
  const std::string tag = path_.substr(Cartella(path_).size() + 1);
  if (!cambi::Conferma(registro, tag, applicato)) {
    lastError_ = errno != 0 ? errno : EIO;
    failed_ = true;
    if (applicato) {
      // Half applied: the forced journal puts it all back (and stays when it cannot).
      const int e = lastError_;
      g_attivo = nullptr;
      cambi::Scarta();
      const bool annullato = Disfa(path_, fd_, nullptr);
      g_attivo = this;
      if (annullato && g_forzato) filecalls::ForzaCartella(Cartella(path_));
      lastError_ = e;
      FileJournalImpl::Chiudi(*this);
      return false;
    }
    FileJournalImpl::Rimuovi(*this);
    FileJournalImpl::Chiudi(*this);
    return false;
  }
  const bool ok = FileJournalImpl::Rimuovi(*this);
  FileJournalImpl::Chiudi(*this);
  return ok;
}

bool TFileJournal::Rollback() {
  if (fd_ < 0) return false;
  // Nothing reached the files before the commit: forgetting the changes undoes them.
  cambi::Scarta();
  const bool ok = FileJournalImpl::Rimuovi(*this);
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

void Cambiato(const std::string& path) { FileJournalImpl::Cambiato(path); }

void WrittenOutside(int fd) {
  std::string path;
  if (!filecalls::NomeDi(fd, path) || path.empty() || path[0] != '/') return;
  if (std::find(g_fuori.begin(), g_fuori.end(), path) != g_fuori.end()) return;
  if (g_fuori.size() >= 64) g_fuori.erase(g_fuori.begin());
  g_fuori.push_back(path);
}

void ForcedOutside(int fd) {
  std::string path;
  if (g_fuori.empty() || !filecalls::NomeDi(fd, path)) return;
  g_fuori.erase(std::remove(g_fuori.begin(), g_fuori.end(), path), g_fuori.end());
}

void WriteFailed() { FileJournalImpl::Fallito(); }

}  // namespace filejournal
