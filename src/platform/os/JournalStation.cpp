// The station's identity (JournalStation.h): its key file, its posting counter and its boots in its
// program folder, and who wrote a journal as this station tells it.
#include "platform/os/JournalStation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/JournalPending.h"

inline namespace giornale {

constexpr const char* kFileChiave = kFileChiaveStazione;  // this station's key, in its program folder

// This station's secret (its program folder's key file), with which it seals the journals it writes:
// only a sealed journal may act on files outside the data folder. Empty: none to seal with.
std::string g_chiave;
std::string g_fileChiave;  // where it is kept

std::string LeggiBreve(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  char buf[128];
  ssize_t n;
  do {
    n = read(fd, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  close(fd);
  std::string s(buf, n > 0 ? static_cast<size_t>(n) : 0);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Which station of the computer: the number its program folder's key file gives it and that
// folder (SetJournalKeyFolder). Empty: none (no key folder), as earlier versions wrote.
std::string g_postazione, g_cartellaPostazione;

// The station this program folder was before it was moved to another disk (or copied, the first
// folder gone since): its key file, counter and list of pending postings, kept aside in the folder
// kCartellaPrecedente when it made a station of its own, until a start finds nothing of it
// pending. fileContatore: its counter (empty: none).
struct Precedente {
  std::string chiave, postazione, cartella, fileContatore;
};
Precedente g_precedente;
constexpr const char* kCartellaPrecedente = "qoPostazionePrecedente";

// Where the boot's id is read (SetJournalBootIdFile).
std::string g_fileBoot = "/proc/sys/kernel/random/boot_id";
bool g_bootLetto = false;

// The host's name is asked each time (a station's name may change while it runs); the rest once.
const Identita& QuestaPostazione() {
  static Identita id = [] {
    Identita i;
    i.macchina = LeggiBreve("/etc/machine-id");
    return i;
  }();
  if (!g_bootLetto) {
    id.boot = LeggiBreve(g_fileBoot.c_str());
    g_bootLetto = true;
  }
  char h[256] = {};
  if (gethostname(h, sizeof h - 1) == 0 && id.host != h) id.host = h;
  return id;
}

// Whether a journal of this station's number was written by this station: in a boot it posted in,
// or by one whose boots go on from the last this station's records hold (those records went back:
// the program folder restored from its own backup). A clone posted in boots of its own, from a
// past it shares with this station; once this station has posted since, the clone's journal names
// neither this station's boots nor its last one. A journal naming no boots (an earlier version's),
// or a station whose records hold none, goes by the station alone, as before.
bool Discende(const Testata& t) {
  if (t.avvii.empty()) return true;
  const std::vector<std::string> nostri = AvviiDellaPostazione();
  if (nostri.empty()) return true;
  const std::string suo = AvvioBreve(t.boot), qui = AvvioBreve(QuestaPostazione().boot);
  if (!suo.empty() && suo == qui) return true;  // no other computer runs in this boot
  const auto inCatena = [&](const std::string& a) {
    for (size_t p = 0; !a.empty() && p + kAvvio <= t.avvii.size(); p += kAvvio)
      if (t.avvii.compare(p, kAvvio, a) == 0) return true;
    return false;
  };
  // Its writer went on from this very boot to another while this computer still runs in it.
  if (inCatena(qui)) return false;
  if (!suo.empty() && std::find(nostri.begin(), nostri.end(), suo) != nostri.end()) return true;
  return inCatena(nostri.back());
}

// Whether the journal names the station this folder was before it moved (its number and its old
// folder, where nothing stands now, on this computer): told then as that station would tell it,
// with its key, its boots, its counter and its list (TComePrecedente).
bool DelPrecedente(const Testata& t) {
  const Identita& i = QuestaPostazione();
  return !g_precedente.postazione.empty() && t.postazione == g_precedente.postazione && t.postazione != g_postazione &&
         t.cartellaProgramma == g_precedente.cartella && t.host == i.host && t.macchina == i.macchina;
}

Chi DiChi(const Testata& t) {
  const Identita& i = QuestaPostazione();
  if (t.host != i.host || t.macchina != i.macchina) return Chi::Altra;
  if (DelPrecedente(t)) {
    TComePrecedente come(&t);
    return DiChi(t);
  }
  if (t.postazione == g_postazione) return g_postazione.empty() || Discende(t) ? Chi::Questa : Chi::Altra;
  return t.postazione.empty() ? Chi::Computer : Chi::Altra;
}

// Not another station's: a journal this station undoes without asking.
bool StessaPostazione(const Testata& t) { return DiChi(t) != Chi::Altra; }

// The writer as the user is told of it: its host, and for another program folder of this computer
// that folder too (the host alone would name this very station).
std::string NomePostazione(const Testata& t) {
  const Identita& i = QuestaPostazione();
  if (DiChi(t) != Chi::Altra || t.cartellaProgramma.empty() || t.host != i.host || t.macchina != i.macchina)
    return UnaRiga(t.host);
  // This station's number from boots this station never posted in: a computer cloned from this one.
  if (!g_postazione.empty() && t.postazione == g_postazione)
    return UnaRiga(t.host + ", un altro computer copiato da questo, programma in " + Utf8ToCp1252(t.cartellaProgramma));
  // A folder no longer there: most likely this very installation before it was moved to another disk.
  struct stat st{};
  if (lstat(t.cartellaProgramma.c_str(), &st) != 0 && errno == ENOENT)
    // The words of our own after the line cut to its bound, so that no path long enough cuts them.
    return UnaRiga(t.host + ", programma in " + Utf8ToCp1252(t.cartellaProgramma)) +
           ", cartella che non c'è più: se questa installazione è stata spostata da lì, è una sua registrazione";
  return UnaRiga(t.host + ", programma in " + Utf8ToCp1252(t.cartellaProgramma));
}

// ---------------------------------------------------------------- the station's posting counter
//
// A journal sealed by this station proves who wrote it, not that its posting is still pending: a
// copy taken from the shared folder during a commit and put back later would pass the seal. So each
// sealed journal carries the number of the station's posting, and the program folder keeps, in
// "qoContaReg.dat", the last number handed out (forced before the journal's records, so that no two
// journals of the station share one) and the last number whose commit ended (forced once its journal
// is gone): a journal numbered at or below it belongs to a posting that returned.
constexpr const char* kFileContatore = "qoContaReg.dat";
std::string g_fileContatore;  // beside the key; "" none

void TComePrecedente::Scambia() {
  if (!attivo_) return;
  std::swap(g_chiave, g_precedente.chiave);
  std::swap(g_postazione, g_precedente.postazione);
  std::swap(g_fileContatore, g_precedente.fileContatore);
}

// A boot as the counter and a journal's header keep it: the first kAvvio hexadecimal digits of its
// id (random, so two boots never share them).
std::string AvvioBreve(const std::string& boot) {
  std::string b;
  for (char c : boot)
    if (std::isxdigit(static_cast<unsigned char>(c)) && b.size() < kAvvio) b += c;
  return b.size() == kAvvio ? b : std::string();
}

int ApriContatore(bool crea) {
  if (g_fileContatore.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Processes of one station take their turns at it.
  return giornaliaperti::ApriBloccato(g_fileContatore, crea, true);
}

bool LeggiContatore(int fd, Contatore& c) {
  constexpr size_t kMassimo = 16 + 4 + 4 + kAvvio * kAvviiMassimi + 4;
  char b[kMassimo] = {};
  const int64_t n = filecalls::LeggiFino(fd, b, sizeof b, 0);
  if (n < 0) return false;
  Lettore l{std::string_view(b, 16)};
  c.dato = l.Num(8);
  c.concluso = l.Num(8);
  c.avvii.clear();
  if (n >= 16 + 8 && std::memcmp(b + 16, "QAV1", 4) == 0) {
    const std::string coda(b + 16, static_cast<size_t>(n) - 16);
    Lettore a{coda};
    a.p = 4;
    const uint64_t quanti = a.Num(4);
    if (quanti <= kAvviiMassimi && coda.size() >= 8 + quanti * kAvvio + 4) {
      const size_t fine = 8 + static_cast<size_t>(quanti) * kAvvio;
      a.p = fine;
      if (Crc(coda.substr(0, fine)) == static_cast<uint32_t>(a.Num(4)))
        for (size_t i = 0; i < quanti; ++i) c.avvii.push_back(coda.substr(8 + i * kAvvio, kAvvio));
    }
  }
  return true;
}

bool ScriviContatore(int fd, const Contatore& c) {
  std::string b;
  PutI64(b, static_cast<int64_t>(c.dato));
  PutI64(b, static_cast<int64_t>(c.concluso));
  if (!c.avvii.empty()) {
    std::string coda("QAV1");
    PutU32(coda, static_cast<uint32_t>(c.avvii.size()));
    for (const std::string& a : c.avvii) coda += a;
    PutU32(coda, Crc(coda));
    b += coda;
  }
  // Forced here, on the station's own disk, apart from the data folder's forced writes (which the
  // file layer counts).
  return ScriviTuttoA(fd, b.data(), static_cast<int64_t>(b.size()), 0) && (fdatasync(fd) == 0 || errno == EINVAL);
}

bool LeggiIlContatore(Contatore& c);

// The counter's boots with this one last.
void ConAvvio(Contatore& c) {
  const std::string qui = AvvioBreve(QuestaPostazione().boot);
  if (qui.empty() || (!c.avvii.empty() && c.avvii.back() == qui)) return;
  c.avvii.erase(std::remove(c.avvii.begin(), c.avvii.end(), qui), c.avvii.end());
  c.avvii.push_back(qui);
  if (c.avvii.size() > kAvviiMassimi) c.avvii.erase(c.avvii.begin());
}

// The boots a journal begun now names: those the station posted in, and this one.
std::string CatenaAvvii() {
  Contatore c;
  LeggiIlContatore(c);
  ConAvvio(c);
  std::string s;
  for (const std::string& a : c.avvii) s += a;
  return s;
}

// The number of the posting about to commit, handed out and forced; 0 when it cannot be.
uint64_t NuovoNumero() {
  struct stat prima{};
  const bool nuovo = lstat(g_fileContatore.c_str(), &prima) != 0;
  const int fd = ApriContatore(true);
  if (fd < 0) return 0;
  Contatore c;
  uint64_t n = 0;
  if (LeggiContatore(fd, c)) {
    c.dato = std::max(c.dato, c.concluso) + 1;
    ConAvvio(c);
    if (ScriviContatore(fd, c)) n = c.dato;
  }
  const int e = errno;
  close(fd);
  if (n != 0 && nuovo) {
    const int dir = open(Cartella(g_fileContatore).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      (void)!fsync(dir);
      close(dir);
    }
  }
  errno = e;
  return n;
}

// One of the counter's numbers brought up to n (never down), forced.
void AlmenoA(uint64_t Contatore::*numero, uint64_t n) {
  const int fd = ApriContatore(false);
  if (fd < 0) return;
  Contatore c;
  if (LeggiContatore(fd, c) && c.*numero < n) {
    c.*numero = n;
    ScriviContatore(fd, c);
  }
  close(fd);
}

// The commit of posting n ended: its journal, should a copy of it come back, is never acted on.
void Concluso(uint64_t n) { AlmenoA(&Contatore::concluso, n); }

// The station's counter as it is; false when the station has none (no posting of this version
// committed here yet).
bool LeggiIlContatore(Contatore& c) {
  const int fd = g_fileContatore.empty() ? -1 : giornaliaperti::ApriBloccato(g_fileContatore, false, false);
  if (fd < 0) return false;
  const bool ok = LeggiContatore(fd, c);
  close(fd);
  return ok;
}

std::vector<std::string> AvviiDellaPostazione() {
  Contatore c;
  LeggiIlContatore(c);
  return c.avvii;
}

// Posting n of this station is pending although its counter never handed it out: the station's
// records went back (its folder restored from a backup). The counter goes past it, so that no
// later posting shares its number.
void OltreIlNumero(uint64_t n) { AlmenoA(&Contatore::dato, n); }

// The station's list of its postings begun and not ended (JournalPending.h), beside its counter.
std::string FileAperte() { return g_fileContatore.empty() ? std::string() : giornaliaperti::FileAperte(Cartella(g_fileContatore)); }

// Whether posting numero of this station ended. A number its counter never handed out is pending:
// the counter and the list went back together (the program folder restored from its own backup)
// and know nothing of it. Once the station's list covers the number, only the list says so: a
// posting not ended stays pending whatever later postings ended (several processes of one station
// commit side by side). Before it, at or below the last one that ended.
bool PostazioneConclusa(uint64_t numero, bool contatore, const Contatore& c) {
  if (!contatore || numero > c.dato) return false;
  const giornaliaperti::TAperte a = giornaliaperti::Leggi(FileAperte());
  if (a.Letto && numero >= a.Dal) return !a.Contiene(numero);
  return numero <= c.concluso;
}

// A journal's header names one of this station's postings that its list holds as begun and not
// ended (its seal not yet checked: this only lifts the bound on what a round reads).
bool ApertaDiQuesta(const Testata& t) {
  const TComePrecedente come(&t);
  if (t.tipoSigillo != 3 || t.numero == 0 || !t.intera || !StessaPostazione(t)) return false;
  const giornaliaperti::TAperte a = giornaliaperti::Leggi(FileAperte());
  return a.Letto && a.Contiene(t.numero);
}

}  // namespace giornale

namespace {
constexpr size_t kChiave = 32;

// The key file: the key (32 bytes; all an earlier version's file holds), then "QPS1", the station's
// number (16 random bytes), the device and inode of the program folder it was made for and that
// folder's path (4-byte length and the name), and a CRC of all of it.
constexpr char kMarcaPostazione[4] = {'Q', 'P', 'S', '1'};
constexpr size_t kNumeroPostazione = 16;
constexpr size_t kCartellaMostrata = 1024;  // of the folder's name in a journal's header

struct FileChiave {
  enum Stato { Manca, Precedente, Intero, Guasto } stato = Manca;
  std::string chiave, numero, cartella;
  uint64_t dev = 0, ino = 0;
};

// The key file as it is (a plain file only, never through a link).
FileChiave LeggiFileChiave(const std::string& path) {
  FileChiave f;
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    f.stato = errno == ENOENT ? FileChiave::Manca : FileChiave::Guasto;
    return f;
  }
  constexpr size_t kMassimo = kChiave + 4 + kNumeroPostazione + 16 + 4 + kTestoMassimo + 4;
  struct stat st{};
  std::string b(kMassimo + 1, '\0');
  const int64_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                        ? filecalls::LeggiFino(fd, b.data(), static_cast<int64_t>(b.size()), 0)
                        : -1;
  // Readable by others, it may be no secret any more; kept to its owner from now on.
  if (n >= 0 && (st.st_mode & 077) != 0) (void)!fchmod(fd, 0600);
  close(fd);
  f.stato = FileChiave::Guasto;
  if (n == static_cast<int64_t>(kChiave)) {
    f.stato = FileChiave::Precedente;
    f.chiave = b.substr(0, kChiave);
    return f;
  }
  if (n < 0 || n > static_cast<int64_t>(kMassimo)) return f;
  b.resize(static_cast<size_t>(n));
  Lettore l{b};
  l.p = kChiave;
  const std::string marca = l.ok && b.size() >= kChiave + 4 ? b.substr(kChiave, 4) : std::string();
  l.p += 4;
  if (marca != std::string(kMarcaPostazione, 4) || b.size() < l.p + kNumeroPostazione) return f;
  f.numero = b.substr(l.p, kNumeroPostazione);
  l.p += kNumeroPostazione;
  f.dev = l.Num(8);
  f.ino = l.Num(8);
  f.cartella = l.Text();
  const size_t fine = l.p;
  const uint32_t crc = static_cast<uint32_t>(l.Num(4));
  if (!l.ok || l.p != b.size() || Crc(b.substr(0, fine)) != crc || f.cartella.empty()) return f;
  f.chiave = b.substr(0, kChiave);
  f.stato = FileChiave::Intero;
  return f;
}

// Written aside (mode 0600), forced, and put in place; the folder is forced by the caller.
bool ScriviFileChiave(const std::string& path, const FileChiave& f) {
  std::string b = f.chiave;
  b.append(kMarcaPostazione, 4);
  b += f.numero;
  PutI64(b, static_cast<int64_t>(f.dev));
  PutI64(b, static_cast<int64_t>(f.ino));
  PutText(b, f.cartella);
  PutU32(b, Crc(b));
  const std::string aParte = path + "." + std::to_string(getpid()) + ".nuova";
  unlink(aParte.c_str());
  const int fd = open(aParte.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ScriviTutto(fd, b.data(), b.size()) && filecalls::ForzaDati(fd) == 0;
  if (close(fd) != 0) ok = false;
  ok = ok && rename(aParte.c_str(), path.c_str()) == 0;
  if (!ok) unlink(aParte.c_str());
  return ok;
}

// The records of the station a folder was before it moved (kCartellaPrecedente) go; with cartella,
// their folder too.
void TogliPrecedente(const std::string& via, bool cartella) {
  unlink((via + "/" + kFileContatore).c_str());
  unlink(giornaliaperti::FileAperte(via).c_str());
  unlink((via + "/" + kFileChiave).c_str());
  if (cartella) rmdir(via.c_str());
}

bool Casuale(std::string& s, size_t n) {
  s.assign(n, '\0');
  return getrandom(s.data(), n, 0) == static_cast<ssize_t>(n);
}

std::string Esadecimale(const std::string& s) {
  static const char cifre[] = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += cifre[c >> 4];
    h += cifre[c & 15];
  }
  return h;
}

// The station of the program folder c: its key and its number, made when the folder has none or
// is not the folder its key file was made for. A program folder copied elsewhere carries the
// first one's key file, which names the first folder: while that folder still stands at the path
// it names, the copy is another station and makes a key, a number and a posting counter of its own
// before its first posting. A folder renamed (the same folder, by device and inode, with nothing
// left at the old path) keeps its station and records the new path; so does the folder at the
// path its key names, whatever its device and inode now (a FAT or exFAT disk mounted again, the
// folder restored in place from its own backup). Anything else that does not match (moved to
// another disk, copied and the first one moved or removed since) makes a new station too, and
// when nothing stands at the old path keeps the station it was aside (kCartellaPrecedente), so that
// a posting of it from the old folder left pending is still undone whole here. False when none can
// be had.
bool CaricaPostazione(const std::string& c, std::string& chiave, std::string& numero, std::string& percorso) {
  const std::string path = c + "/" + kFileChiave;
  const int dir = open(c.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat qui{};
  char* vero = dir >= 0 && fstat(dir, &qui) == 0 ? realpath(c.c_str(), nullptr) : nullptr;
  if (!vero) {
    if (dir >= 0) close(dir);
    return false;
  }
  percorso = vero;
  std::free(vero);
  // The processes of one program folder take their turns at its identity.
  while (flock(dir, LOCK_EX) != 0 && errno == EINTR) {
  }
  FileChiave f = LeggiFileChiave(path);
  const FileChiave prima = f;
  bool scrivi = false, nuova = false, spostata = false;
  const bool questa = f.stato == FileChiave::Intero && f.dev == static_cast<uint64_t>(qui.st_dev) &&
                      f.ino == static_cast<uint64_t>(qui.st_ino);
  if (f.stato == FileChiave::Intero && f.cartella == percorso) {
    // At its own path it is this station, whatever its numbers: a FAT or exFAT disk numbers a
    // folder anew at each mount, and a folder restored in place from its backup is made anew. The
    // new numbers are recorded (the folder renamed later is known by them).
    scrivi = !questa;
  } else if (f.stato == FileChiave::Intero) {
    struct stat la{};
    if (stat(f.cartella.c_str(), &la) == 0) {
      // This folder under another name (a bind mount) is still this station; another folder there
      // is the one this was copied from.
      nuova = la.st_dev != qui.st_dev || la.st_ino != qui.st_ino;
    } else {
      nuova = (errno != ENOENT && errno != ENOTDIR) || !questa;
      scrivi = !nuova;  // renamed: the new path recorded
      // Moved to another disk, or a copy whose first folder went since: the station it was is
      // kept aside, so that a posting of it left pending is still undone whole where it is now.
      spostata = nuova && (errno == ENOENT || errno == ENOTDIR);
    }
  } else if (f.stato == FileChiave::Precedente) {
    // An earlier version's key: kept, and given a number of its own and the folder.
    scrivi = Casuale(f.numero, kNumeroPostazione);
    if (!scrivi) nuova = true;
  } else {
    nuova = true;
  }
  bool ok = true;
  if (nuova) {
    ok = Casuale(f.chiave, kChiave) && Casuale(f.numero, kNumeroPostazione);
    scrivi = ok;
  }
  if (scrivi) {
    f.dev = static_cast<uint64_t>(qui.st_dev);
    f.ino = static_cast<uint64_t>(qui.st_ino);
    f.cartella = percorso;
    ok = ScriviFileChiave(path, f);
    // A new station counts its postings from the start: the counter and the list of pending
    // postings copied with the folder are the first station's.
    if (ok && nuova) {
      const std::string contatore = c + "/" + kFileContatore, aperte = giornaliaperti::FileAperte(c);
      const std::string via = c + "/" + kCartellaPrecedente;
      struct stat st{};
      // Its counter and list go with its key (a station moved twice before a start found nothing
      // pending keeps the first one it was, unless it posted since).
      if (spostata && (lstat(via.c_str(), &st) != 0 || lstat(contatore.c_str(), &st) == 0)) {
        const std::string viaContatore = via + "/" + kFileContatore, viaAperte = giornaliaperti::FileAperte(via);
        TogliPrecedente(via, false);
        if ((mkdir(via.c_str(), 0700) == 0 || errno == EEXIST) && ScriviFileChiave(via + "/" + kFileChiave, prima)) {
          (void)!rename(contatore.c_str(), viaContatore.c_str());
          (void)!rename(aperte.c_str(), viaAperte.c_str());
          filecalls::ForzaCartella(via);
        }
      }
      unlink(contatore.c_str());
      unlink(aperte.c_str());
      // A copy of a folder that stands keeps nothing of the station it was, nor of one before.
      if (!spostata) TogliPrecedente(via, true);
    }
    if (ok) filecalls::ForzaCartella(c);
  }
  flock(dir, LOCK_UN);
  close(dir);
  if (!ok) return false;
  chiave = f.chiave;
  numero = Esadecimale(f.numero);
  return true;
}
}  // namespace

void SetJournalKeyFolder(const std::string& folder) {
  if (folder.empty()) {
    g_fileChiave.clear();
    g_fileContatore.clear();
    g_chiave.clear();
    g_postazione.clear();
    g_cartellaPostazione.clear();
    g_precedente = {};
    return;
  }
  std::string c = ResolveFileCase(Cp1252ToUtf8(folder));
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  const std::string path = c + "/" + kFileChiave;
  g_fileContatore = c + "/" + kFileContatore;
  if (path == g_fileChiave && !g_chiave.empty()) return;
  g_fileChiave = path;
  g_chiave.clear();
  g_postazione.clear();
  g_cartellaPostazione.clear();
  g_precedente = {};
  TJournalPause fuori;  // never part of a posting
  std::string percorso;
  // Without a station of its own the process seals nothing, and names no station.
  if (!CaricaPostazione(c, g_chiave, g_postazione, percorso)) {
    g_chiave.clear();
    g_postazione.clear();
    return;
  }
  g_cartellaPostazione = percorso.substr(0, kCartellaMostrata);
  const std::string via = c + "/" + kCartellaPrecedente;
  const FileChiave p = LeggiFileChiave(via + "/" + kFileChiave);
  if (p.stato == FileChiave::Intero && Esadecimale(p.numero) != g_postazione)
    g_precedente = {p.chiave, Esadecimale(p.numero), p.cartella.substr(0, kCartellaMostrata), via + "/" + kFileContatore};
}

void SetJournalBootIdFile(const std::string& path) {
  g_fileBoot = path.empty() ? std::string("/proc/sys/kernel/random/boot_id") : path;
  g_bootLetto = false;
}

void NoteJournalStationStarted() {
  TJournalPause fuori;
  // Nothing of the station this folder was before it moved waits any more: its records go.
  if (!g_precedente.fileContatore.empty()) {
    TogliPrecedente(Cartella(g_precedente.fileContatore), true);
    g_precedente = {};
  }
  const int fd = g_chiave.empty() ? -1 : ApriContatore(false);
  if (fd < 0) return;
  Contatore c;
  if (LeggiContatore(fd, c)) {
    const size_t prima = c.avvii.size();
    const std::string ultimo = prima > 0 ? c.avvii.back() : std::string();
    ConAvvio(c);
    if (c.avvii.size() != prima || c.avvii.back() != ultimo) ScriviContatore(fd, c);
  }
  close(fd);
}

std::string JournalCounterFile(const std::string& keyFolder) {
  std::string c = ResolveFileCase(Cp1252ToUtf8(keyFolder));
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return Utf8ToCp1252(c + "/" + kFileContatore);
}
