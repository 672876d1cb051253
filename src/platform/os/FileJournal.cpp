#include "platform/os/FileJournal.h"


#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/os/Crc32.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileChangeSet.h"
#include "platform/os/JournalHandOn.h"
#include "platform/os/JournalPending.h"
#include "platform/os/Sha256.h"

namespace {

// "QFJ3": the header also names the writer's named locks, and each file changed has a record of
// what the commit leaves in it. Journals of the previous version ("QFJ2") are still read and undone.
constexpr char kFirma[4] = {'Q', 'F', 'J', '3'};
constexpr char kFirmaPrecedente[4] = {'Q', 'F', 'J', '2'};
constexpr const char* kEstensione = ".jnl";
constexpr const char* kFileChiave = "qoChiaveReg.dat";  // this station's key, in its program folder

TFileJournal* g_attivo = nullptr;
std::string g_raccolti;  // records gathered by the commit, written and forced together
std::string g_intestazione;  // the active journal's header
std::string g_descrizione;   // the active journal's description
std::string g_titolare;               // who holds this process's named locks (SetJournalLocks)
std::vector<std::string> g_bloccati;  // the named locks this process holds
std::vector<std::string> g_slotTenuti;  // the slots it holds, as header entries (VoceSlot)
bool g_forzato = false;  // the active journal's records were forced
size_t g_quante = 0;     // records gathered by the commit (those of what files hold after included)
// This station's secret (its program folder's key file), with which it seals the journals it writes:
// only a sealed journal may act on files outside the data folder. Empty: none to seal with.
std::string g_chiave;
std::string g_fileChiave;  // where it is kept
// The digests of the kept copies of the second folder's files, in the order of their records: the
// seal covers them, so a copy swapped in the shared folder breaks it.
std::vector<sha256::TDigest> g_copieSeconda;
int64_t g_byteCopieSeconda = 0;  // and their bytes, which the seal names: a check reads no more
uint64_t g_numero = 0;  // the active journal's number among the station's postings (0: none yet)
// The journals' folder of the active journal, opened without links at Begin: the journal, its kept
// files and their removal go through it, whatever takes the folder's name meanwhile.
int g_cartellaAttiva = -1;
// The files recorded so far (TFileJournal::files_), for a lookup that does not grow with them.
std::unordered_set<std::string> g_fileNoti;
thread_local int t_pausa = 0;
// The path of each whole file the active journal keeps (its number is its place + 1), and where
// whether the commit hands on those of the data folder (HandOnJournalKeptFiles) and the text of its note.
std::vector<std::string> g_percorsiTenuti;
bool g_consegna = false;
std::string g_testoConsegna;
std::vector<std::string> g_consegnati;  // the names handed on by the last commit

uint32_t Crc(const std::string& s) {
  return crc32x::Crc32(0, s.data(), s.size());
}

// Little-endian, appended at once (a fingerprint record holds hundreds of thousands of them).
void PutU32(std::string& s, uint32_t v) {
  char b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  s.append(b, 4);
}
void PutI64(std::string& s, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  s.append(b, 8);
}
void PutText(std::string& s, const std::string& t) {
  PutU32(s, static_cast<uint32_t>(t.size()));
  s += t;
}

struct Lettore {
  std::string_view s;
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
    std::string t(s.substr(p, n));
    p += n;
    return t;
  }
  std::string Rest() {
    std::string t(s.substr(p));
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

bool CopiaDescrittore(int in, int out);

// Copies the file from (in its open folder) into a new file to (made exclusively in its open
// folder), with the mode and, where the system lets it, the owner of from: put back by an undo, it
// must stay open to the same users.
bool CopiaFile(int daCartella, const std::string& from, int aCartella, const std::string& to) {
  const int in = openat(daCartella, from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st{};
  const int out = fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                      ? openat(aCartella, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : (errno = EINVAL, -1);
  if (out < 0) {
    const int e = errno;
    close(in);
    errno = e;
    return false;
  }
  // A medium without permissions (FAT, exFAT) refusing the change keeps the copy.
  bool ok = CopiaDescrittore(in, out) && (filecalls::CambiaModo(out, st.st_mode & 07777) == 0 || errno == ENOSYS ||
                                          errno == EPERM || errno == EOPNOTSUPP);
  if (ok) (void)!fchown(out, st.st_uid, st.st_gid);
  const int e = errno;
  close(in);
  if (close(out) != 0 && ok) ok = false;
  if (!ok) {
    unlinkat(aCartella, to.c_str(), 0);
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

// ---------------------------------------------------------------- reading and undoing a journal
//
// A journal found in the shared folder may have been written by anyone who can write that folder,
// so it is read as hostile: every size is bounded, every path it names is resolved beneath one of
// the working folders without crossing a link, and a journal that breaks a rule acts on nothing.

constexpr int64_t kGiornaleMassimo = int64_t(64) << 20;  // a posting's journal is far smaller
constexpr size_t kVociMassime = size_t(1) << 20;
constexpr size_t kTestoMassimo = 4096;               // a description, a path
constexpr int64_t kFileMassimo = int64_t(1) << 40;   // a size or an offset a posting can have met
constexpr size_t kDescrizioneMostrata = 120;
constexpr int kRadici = 2;  // 0: the data folder (the journals' folder's parent); 1: the second folder

std::string g_seconda;  // the second working folder of postings, as the system names it
// The last path a change was told of, while it stays among the journal's files: a posting writes
// the same file record after record, and its place in the working folders is checked once.
std::string g_ultimoCambiato;

// Who is running: the host, its installation and its boot.
struct Identita {
  std::string host, macchina, boot;
};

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

constexpr size_t kTitolareMassimo = 64;
// What comes before the seal in a journal's description. "QMAC": the seal alone (earlier versions);
// "QMC3": the number of the station's posting, the bytes of the kept copies it seals, a seal of the
// journal's own bytes (checked before any kept copy is read) and one of the copies as well.
const std::string kSigillo("\0QMAC", 5);
const std::string kSigillo3("\0QMC3", 5);
// Before "QMC3": "QAV1" and the boots the station had posted in when the journal was begun, oldest
// first, each as kAvvio characters (AvvioBreve), this boot last: how a station tells a journal of a
// copy of itself (a cloned computer) from one of its own past that its records no longer hold.
const std::string kAvvii("\0QAV1", 5);
constexpr size_t kAvvio = 16;
constexpr size_t kAvviiMassimi = 16;
constexpr size_t kCodaSigillo3 = 8 + 8 + 32 + 32;
size_t g_posSigillo = 0;  // where the seal's fields lie in the active journal's header (0: none)
constexpr size_t kBloccatiMassimi = 256;
constexpr size_t kBloccatoMassimo = 255;

// A slot held, as an entry of the header's list of locks: "/" (which no lock name holds, names
// being file names without a folder), the slot and the value, in decimal.
std::string VoceSlot(const TJournalSlot& s) { return "/" + std::to_string(s.Slot) + " " + std::to_string(s.Value); }

// The slot an entry names; false for a lock name, or an entry that is not one VoceSlot makes.
bool LeggiVoceSlot(const std::string& voce, TJournalSlot& s) {
  const size_t spazio = voce.find(' ');
  if (voce.size() < 4 || voce.size() > 24 || voce[0] != '/' || spazio == std::string::npos) return false;
  const std::string slot = voce.substr(1, spazio - 1), valore = voce.substr(spazio + 1);
  const auto cifre = [](const std::string& t, size_t massimo) {
    return !t.empty() && t.size() <= massimo && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!cifre(slot, 9) || !cifre(valore, 10)) return false;
  const long long v = std::stoll(valore);
  if (v > INT32_MAX) return false;
  s.Slot = std::stoi(slot);
  s.Value = static_cast<int32_t>(v);
  return true;
}

std::string CatenaAvvii();

// The header: signature, description, the writer's host, installation, boot and pid, the holder
// of its named locks and those names, and a CRC of all of it (a header cut by a kill is told from
// a whole one).
std::string IntestazioneGiornale(const std::string& descrizione) {
  std::string h(kFirma, 4);
  if (g_chiave.empty()) {
    PutText(h, descrizione.substr(0, kTestoMassimo));
    g_posSigillo = 0;
  } else {
    // The seal rides at the end of the description, after a NUL (a description is shown up to its
    // first control character, so earlier versions show it as before): zeros until the commit.
    // Read once at Begin: the header is written again as locks are named, with the same boots.
    static std::string catena;
    if (g_attivo == nullptr) catena = CatenaAvvii();
    const std::string avvii = kAvvii + catena;
    PutText(h, descrizione.substr(0, kTestoMassimo - avvii.size() - kSigillo3.size() - kCodaSigillo3) + avvii +
                   kSigillo3 + std::string(kCodaSigillo3, '\0'));
    g_posSigillo = h.size() - kCodaSigillo3;
  }
  const Identita& i = QuestaPostazione();
  PutText(h, i.host);
  // The station rides after the machine's own id, on lines of its own: an earlier version, which
  // compares the field whole, reads the journal as another station's, never as its own.
  PutText(h, g_postazione.empty() ? i.macchina : i.macchina + "\n" + g_postazione + "\n" + g_cartellaPostazione);
  PutText(h, i.boot);
  PutU32(h, static_cast<uint32_t>(getpid()));
  PutText(h, g_titolare);
  // The slots go first, so that a bound reached by the names never cuts one.
  const size_t voci = std::min(g_slotTenuti.size() + g_bloccati.size(), kBloccatiMassimi);
  PutU32(h, static_cast<uint32_t>(voci));
  for (size_t i = 0; i < voci; ++i)
    PutText(h, i < g_slotTenuti.size() ? g_slotTenuti[i] : g_bloccati[i - g_slotTenuti.size()]);
  PutU32(h, Crc(h));
  return h;
}

struct Testata {
  int versione = 3;
  std::string descrizione, host, macchina, boot;
  std::string avvii;  // "QMC3": the writer's boots (kAvvii), "" when it names none
  std::string postazione, cartellaProgramma;  // the station of the machine that wrote it ("": none named)
  uint32_t pid = 0;
  std::string titolare;             // who held the named locks below
  std::vector<std::string> bloccati;
  bool intera = false;  // false: cut by a kill while it was written (no record can follow)
  size_t fine = 0;
  size_t sigillo = 0;  // where the seal lies in the journal (0: none); "QMC3": its fields
  int tipoSigillo = 0;  // 1 "QMAC" (an earlier version's), 3 "QMC3"
  uint64_t numero = 0;  // "QMC3": the number of the station's posting
  int64_t byteCopie = 0;  // "QMC3": the bytes of the kept copies of the second folder
};

enum class Lettura { Valido, Tagliato, Estraneo };

// Bounded: a text no longer than kTestoMassimo.
bool TestoLimitato(Lettore& l, std::string_view& t) {
  const uint64_t n = l.Num(4);
  if (!l.ok || n > kTestoMassimo || n > l.s.size() - l.p) {
    l.ok = false;
    return false;
  }
  t = l.s.substr(l.p, static_cast<size_t>(n));
  l.p += static_cast<size_t>(n);
  return true;
}

Lettura LeggiTestata(const std::string& byte, Testata& t) {
  const bool nuova = byte.size() >= 4 && byte.compare(0, 4, kFirma, 4) == 0;
  if (!nuova && (byte.size() < 4 || byte.compare(0, 4, kFirmaPrecedente, 4) != 0)) {
    // A header cut inside its signature is a kill at the journal's first write; zeros, a power cut
    // before it reached the disk (nothing is changed before the journal is forced).
    const std::string inizio = byte.substr(0, 4);
    return (byte.size() < 4 && std::string(kFirma, 4).compare(0, byte.size(), byte) == 0) ||
                   inizio.find_first_not_of('\0') == std::string::npos
               ? Lettura::Tagliato
               : Lettura::Estraneo;
  }
  t.versione = nuova ? 3 : 2;
  Lettore l{byte};
  l.p = 4;
  // The bytes end inside a field: cut by a kill. A length beyond its bound: not a header of ours.
  const auto testo = [&](std::string& campo, size_t massimo) {
    if (byte.size() - l.p < 4) return Lettura::Tagliato;
    const uint64_t n = l.Num(4);
    if (n > massimo) return Lettura::Estraneo;
    if (n > byte.size() - l.p) return Lettura::Tagliato;
    campo.assign(byte, l.p, static_cast<size_t>(n));
    l.p += static_cast<size_t>(n);
    return Lettura::Valido;
  };
  for (std::string* campo : {&t.descrizione, &t.host, &t.macchina, &t.boot})
    if (const Lettura r = testo(*campo, kTestoMassimo); r != Lettura::Valido) return r;
  if (const size_t a = t.macchina.find('\n'); a != std::string::npos) {
    const size_t b = t.macchina.find('\n', a + 1);
    t.postazione = t.macchina.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos) t.cartellaProgramma = t.macchina.substr(b + 1);
    t.macchina.resize(a);
  }
  std::string& d = t.descrizione;
  if (nuova && d.size() >= kSigillo3.size() + kCodaSigillo3 &&
      d.compare(d.size() - kCodaSigillo3 - kSigillo3.size(), kSigillo3.size(), kSigillo3) == 0) {
    t.sigillo = 8 + d.size() - kCodaSigillo3;
    t.tipoSigillo = 3;
    Lettore c{std::string_view(d).substr(d.size() - kCodaSigillo3)};
    t.numero = c.Num(8);
    t.byteCopie = static_cast<int64_t>(std::min<uint64_t>(c.Num(8), static_cast<uint64_t>(kFileMassimo)));
    d.resize(d.size() - kCodaSigillo3 - kSigillo3.size());
    if (const size_t a = d.rfind(kAvvii); a != std::string::npos) {
      const size_t n = d.size() - a - kAvvii.size();
      if (n > 0 && n % kAvvio == 0 && n <= kAvvio * kAvviiMassimi) t.avvii = d.substr(a + kAvvii.size());
      d.resize(a);
    }
  } else if (nuova && d.size() >= kSigillo.size() + 32 &&
             d.compare(d.size() - 32 - kSigillo.size(), kSigillo.size(), kSigillo) == 0) {
    t.sigillo = 8 + d.size() - 32;
    t.tipoSigillo = 1;
    d.resize(d.size() - 32 - kSigillo.size());
  }
  t.pid = static_cast<uint32_t>(l.Num(4));
  if (nuova && l.ok) {
    if (const Lettura r = testo(t.titolare, kTitolareMassimo); r != Lettura::Valido) return r;
    if (byte.size() - l.p < 4) return Lettura::Tagliato;
    const uint64_t quanti = l.Num(4);
    if (quanti > kBloccatiMassimi) return Lettura::Estraneo;
    t.bloccati.resize(static_cast<size_t>(quanti));
    for (std::string& n : t.bloccati)
      if (const Lettura r = testo(n, kBloccatoMassimo); r != Lettura::Valido) return r;
  }
  const size_t finePid = l.p;
  const uint32_t crc = static_cast<uint32_t>(l.Num(4));
  if (!l.ok) return Lettura::Tagliato;
  // Damaged under its signature: a header that never reached the disk whole, so nothing after it
  // was acted on either.
  if (Crc(byte.substr(0, finePid)) != crc) return Lettura::Tagliato;
  t.intera = true;
  t.fine = l.p;
  return Lettura::Valido;
}

// A path beneath a working folder: plain names only (no "." or "..", no empty name, nothing absolute).
bool PercorsoValido(std::string_view rel) {
  if (rel.empty() || rel.size() > kTestoMassimo || rel[0] == '/' || rel.find('\0') != std::string::npos) return false;
  size_t p = 0;
  for (;;) {
    const size_t q = rel.find('/', p);
    const std::string_view nome = rel.substr(p, q == std::string::npos ? std::string::npos : q - p);
    if (nome.empty() || nome == "." || nome == ".." || nome.size() > 255) return false;
    if (q == std::string::npos) return true;
    p = q + 1;
  }
}

// A kept file's name: the journal's own name, a dot and its number.
bool NomeTenutoValido(std::string_view nome, const std::string& giornale) {
  return journalhandon::KeptFileName(std::string(nome), giornale);
}

// A record as read: its path lies in the journal's bytes (a journal may name a million files, and
// the bytes outlive every record and key read from them).
struct Voce {
  char tipo = 0;
  int radice = 0;
  std::string_view rel;
  int64_t numero = 0;  // S: the size; B: the offset; U: records undone
  size_t da = 0, n = 0;  // B: where its bytes lie in the journal
  std::string_view tenuto;  // K: the kept file's name
};

using Chiave = std::pair<int, std::string_view>;  // a working folder and a path beneath it (in the journal's bytes)
struct HashChiave {
  size_t operator()(const Chiave& k) const {
    return std::hash<std::string_view>()(k.second) ^ static_cast<size_t>(k.first);
  }
};

// What a file held once the commit had changed it.
struct Impronta {
  cambi::TImpronta dopo;
};

struct Giornale {
  Testata testata;
  std::vector<Voce> voci;
  std::map<Chiave, Impronta> impronte;  // none in a journal of the previous version
  size_t fineValida = 0;   // where the last whole record ends
  size_t fineCommit = 0;   // where the commit's records end (the marks of an undo come after them)
  int64_t annullate = -1;  // records undone by a run that could not finish (-1: none)
  std::string perche;      // Estraneo: what is wrong with it
};

// The memory an undo read a journal and its records into, kept for the next undo of the round
// (ReleaseLeftJournalMemory ends it): a start may meet several journals of tens of MB, and memory
// taken anew for each costs more than reading the bytes into it.
struct Riuso {
  std::string byte;
  std::vector<Voce> voci;
  std::vector<uint64_t> tavola;  // FileNominati's
};
Riuso g_riuso;

// A record of what the commit left in a file, bounded as a posting writes it: null when sound,
// else what is wrong.
template <class Dimensioni>
const char* LeggiImpronta(Lettore& r, const Dimensioni& dimensioni, const Chiave& chiave,
                          Impronta& imp) {
  using T = cambi::TImpronta;
  constexpr int64_t S = T::kSettore;
  const char* malformata = "ha una registrazione malformata";
  imp.dopo.tipo = static_cast<T::Tipo>(r.Num(1));
  const auto dimensione = [&](int64_t& d) {
    d = static_cast<int64_t>(r.Num(8));
    return r.ok && d >= 0 && d <= kFileMassimo;
  };
  const auto resto = [&] { return r.s.size() - std::min(r.p, r.s.size()); };
  switch (imp.dopo.tipo) {
    case T::InPosto: {
      // Only for a file whose size before is recorded.
      if (!dimensioni.count(chiave)) return "ha un'impronta di un file senza dimensione";
      if (!dimensione(imp.dopo.dim) || !dimensione(imp.dopo.minimo) || imp.dopo.minimo > imp.dopo.dim)
        return "ha una dimensione non valida";
      const uint64_t n = r.Num(4);
      if (!r.ok || n > resto() / 16) return malformata;
      int64_t fine = 0;
      for (uint64_t i = 0; i < n; ++i) {
        T::Pezzo p;
        p.off = static_cast<int64_t>(r.Num(8));
        p.n = static_cast<uint32_t>(r.Num(4));
        p.crc = static_cast<uint32_t>(r.Num(4));
        // Pieces in order, apart, each within one sector and below the bound.
        if (!r.ok || p.off < fine || p.n == 0 || p.n > S || p.off > kFileMassimo - S ||
            p.off / S != (p.off + p.n - 1) / S)
          return malformata;
        fine = p.off + p.n;
        imp.dopo.pezzi.push_back(p);
      }
      break;
    }
    case T::Creato:
    case T::Sostituito: {
      if (!dimensione(imp.dopo.dim)) return "ha una dimensione non valida";
      const uint64_t n = r.Num(4);
      if (!r.ok || n != static_cast<uint64_t>((imp.dopo.dim + S - 1) / S) || n > resto() / 4) return malformata;
      imp.dopo.settori.resize(static_cast<size_t>(n));
      for (uint32_t& c : imp.dopo.settori) c = static_cast<uint32_t>(r.Num(4));
      break;
    }
    case T::Rimosso: break;
    default: return "ha un'impronta di tipo sconosciuto";
  }
  return r.ok && r.p == r.s.size() ? nullptr : malformata;
}

// The records of a journal's bytes up to the first that is cut short or damaged (a kill while it
// was written). A whole record that breaks a rule no posting breaks makes the whole journal
// foreign: it is never acted on.
Lettura LeggiGiornale(const std::string& byte, const std::string& nome, Giornale& g) {
  const Lettura t = LeggiTestata(byte, g.testata);
  if (t != Lettura::Valido) {
    if (t == Lettura::Estraneo) g.perche = "non è un giornale di registrazione di questa versione del programma";
    return t;
  }
  // The size each S recorded, and where the last B of the file ended (a commit records the old bytes
  // of a file in order, apart).
  std::unordered_map<Chiave, std::pair<int64_t, int64_t>, HashChiave> dimensioni;
  Lettore l{byte};
  l.p = g.testata.fine;
  g.fineValida = g.fineCommit = l.p;
  // The smallest record takes 15 bytes: room for as many as the bytes can hold, within the bound.
  g.voci.reserve(std::min(kVociMassime, (byte.size() - l.p) / 15));
  auto estraneo = [&](const char* perche) {
    g.perche = perche;
    return Lettura::Estraneo;
  };
  while (byte.size() - l.p >= 8) {
    const uint32_t len = static_cast<uint32_t>(l.Num(4));
    const uint32_t crc = static_cast<uint32_t>(l.Num(4));
    if (len > byte.size() - l.p) break;
    const std::string_view corpo = std::string_view(byte).substr(l.p, len);
    const size_t inizioCorpo = l.p;
    l.p += len;
    if (crc32x::Crc32(0, corpo.data(), corpo.size()) != crc) break;
    if (g.voci.size() + g.impronte.size() >= kVociMassime) return estraneo("contiene troppe registrazioni");
    Lettore r{corpo};
    Voce v;
    v.tipo = static_cast<char>(r.Num(1));
    if (v.tipo == 'U') {
      v.numero = static_cast<int64_t>(r.Num(4));
      if (!r.ok || r.p != corpo.size() || v.numero > static_cast<int64_t>(g.voci.size()))
        return estraneo("ha un segno di annullamento non valido");
      g.annullate = v.numero;
      g.fineValida = l.p;
      continue;
    }
    if (g.annullate >= 0) return estraneo("ha registrazioni dopo il segno di annullamento");
    v.radice = static_cast<int>(r.Num(1));
    if (!r.ok || v.radice >= kRadici) return estraneo("nomina una cartella sconosciuta");
    if (!TestoLimitato(r, v.rel) || !PercorsoValido(v.rel)) return estraneo("nomina un file fuori dalle cartelle dei dati");
    const auto chiave = std::make_pair(v.radice, v.rel);
    if (v.tipo == 'P') {
      if (g.testata.versione < 3 || g.impronte.count(chiave)) return estraneo("ha una registrazione di tipo sconosciuto");
      Impronta imp;
      if (const char* perche = LeggiImpronta(r, dimensioni, chiave, imp)) return estraneo(perche);
      g.impronte[chiave] = std::move(imp);
      g.fineValida = g.fineCommit = l.p;
      continue;
    }
    switch (v.tipo) {
      case 'N': break;
      case 'S':
        v.numero = static_cast<int64_t>(r.Num(8));
        if (v.numero < 0 || v.numero > kFileMassimo || dimensioni.count(chiave))
          return estraneo("ha una dimensione non valida");
        dimensioni[chiave] = {v.numero, 0};
        break;
      case 'B': {
        v.numero = static_cast<int64_t>(r.Num(8));
        v.da = inizioCorpo + r.p;
        v.n = corpo.size() - std::min(r.p, corpo.size());
        r.p = corpo.size();
        const auto it = dimensioni.find(chiave);
        // Only bytes below the size the file had before its first change are ever recorded.
        if (it == dimensioni.end() || v.numero < 0 || v.n == 0 ||
            v.numero > it->second.first - static_cast<int64_t>(v.n))
          return estraneo("riscrive byte oltre la dimensione del file");
        // This version records each byte once, in order: the undo's check looks them up so.
        if (g.testata.versione >= 3 && v.numero < it->second.second)
          return estraneo("riscrive due volte gli stessi byte");
        it->second.second = v.numero + static_cast<int64_t>(v.n);
        break;
      }
      case 'K':
        if (!TestoLimitato(r, v.tenuto) || !NomeTenutoValido(v.tenuto, nome))
          return estraneo("nomina una copia che non è sua");
        break;
      default: return estraneo("ha una registrazione di tipo sconosciuto");
    }
    if (!r.ok || r.p != corpo.size()) return estraneo("ha una registrazione malformata");
    g.voci.push_back(std::move(v));
    g.fineValida = g.fineCommit = l.p;
  }
  return Lettura::Valido;
}

// One line, bounded: a description as the user is shown it.
std::string UnaRiga(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
    if (out.size() >= kDescrizioneMostrata) {
      out += "...";
      break;
    }
    out += c;
  }
  return out;
}

std::string Errore(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT: return "disco pieno";
    case EACCES:
    case EPERM: return "accesso negato";
    case EROFS: return "disco in sola lettura";
    case ENOENT: return "il file non c'è più";
    case ELOOP:
    case ENOTDIR: return "il percorso passa per un collegamento";
    default: return "errore " + std::to_string(e);
  }
}

int ApriCartella(int dir, const char* nome) {
  int fd;
  do {
    fd = openat(dir, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The folder that holds rel's last name, opened beneath radice without following a link at any
// step; base gets that name. -1 with errno when it cannot be reached.
int CartellaSotto(int radice, std::string_view rel, std::string& base) {
  int cur = fcntl(radice, F_DUPFD_CLOEXEC, 0);
  size_t p = 0;
  while (cur >= 0) {
    const size_t q = rel.find('/', p);
    if (q == std::string::npos) {
      base.assign(rel.substr(p));
      return cur;
    }
    const int dopo = ApriCartella(cur, std::string(rel.substr(p, q - p)).c_str());
    const int e = errno;
    close(cur);
    errno = e;
    cur = dopo;
    p = q + 1;
  }
  return -1;
}

bool ForzaFile(int fd);
int ApriDaRiscrivere(const Voce& v, struct Annullamento& a, struct stat& st);

// An undo in progress: the working folders, the journals' folder, the folders and files changed.
struct Annullamento {
  int radici[kRadici] = {-1, -1};
  std::string nomiRadici[kRadici];  // as the system names them
  int cartella = -1;                // the journals' folder
  std::vector<int> toccate;         // folders whose names changed, to force at the end
  std::string perche;               // the first record that could not be undone: why
  // The journal proved this station wrote it: only then are records of the second folder (outside
  // the data folder) carried out; otherwise they are left alone.
  bool sigillato = false;
  // Files rewritten in place, kept open so that each is forced once at the end whatever the number
  // of its records (up to kAperti of them; the others are opened again by name then).
  static constexpr size_t kAperti = 200;
  std::unordered_map<Chiave, int, HashChiave> aperti;
  std::unordered_set<Chiave, HashChiave> daForzare;
  // A kept copy's link count was looked at again after waiting out a share's attribute cache.
  bool attesoCache = false;
  // The folder Assente looked at last: open, or known missing (-1 and manca).
  struct Guardata {
    int radice = -1;
    std::string nome;
    int fd = -1;
    bool manca = false;
  } guardata;
  ~Annullamento() {
    if (guardata.fd >= 0) close(guardata.fd);
    for (int fd : radici)
      if (fd >= 0) close(fd);
    if (cartella >= 0) close(cartella);
    for (int fd : toccate) close(fd);
    for (const auto& [k, fd] : aperti) close(fd);
  }
  // The file a record rewrites in place, open for writing: -1 (with perche) when it cannot be.
  // The record whose file Aperto gave last from aperti, and that descriptor: a file's records come
  // one after another, and the next one's needs no lookup.
  const Voce* ultima = nullptr;
  int ultimoFd = -1;
  int Aperto(const Voce& v, struct stat& st) {
    const bool dimensione = v.tipo == 'S';
    if (ultima && ultima->radice == v.radice && ultima->rel == v.rel) {
      ultima = &v;
      return dimensione && fstat(ultimoFd, &st) != 0 ? -1 : ultimoFd;
    }
    const Chiave k{v.radice, v.rel};
    if (const auto it = aperti.find(k); it != aperti.end()) {
      ultima = &v;
      ultimoFd = it->second;
      return dimensione && fstat(it->second, &st) != 0 ? -1 : it->second;
    }
    const int fd = ApriDaRiscrivere(v, *this, st);
    if (fd < 0) return -1;
    if (aperti.size() < kAperti) {
      aperti.emplace(k, fd);
      ultima = &v;
      ultimoFd = fd;
    } else {
      daForzare.insert(k);
    }
    return fd;
  }
  // Done with a descriptor Aperto gave: one not kept in aperti is closed.
  void Lascia(int fd) {
    if (!(ultima && fd == ultimoFd)) close(fd);
  }
  // The file of a record about to change its name (deleted or put back): what was written into it
  // reaches the disk first, and no descriptor of it outlives the name.
  bool ForzaPrima(const Voce& v) {
    if (aperti.empty() && daForzare.empty()) return true;
    const Chiave k{v.radice, v.rel};
    bool ok = true;
    if (const auto it = aperti.find(k); it != aperti.end()) {
      ok = ForzaFile(it->second) || Rifiuta(v, Errore(errno));
      close(it->second);
      aperti.erase(it);
      ultima = nullptr;
    } else if (daForzare.erase(k)) {
      ok = ForzaPerNome(k) || Rifiuta(v, Errore(errno));
    }
    return ok;
  }
  bool ForzaPerNome(const Chiave& k) {
    std::string base;
    const int dir = CartellaSotto(radici[k.first], k.second, base);
    if (dir < 0) return errno == ENOENT;
    const int fd = openat(dir, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int e = errno;
    close(dir);
    if (fd < 0) return e == ENOENT;
    const bool ok = ForzaFile(fd);
    close(fd);
    return ok;
  }
  // Every file rewritten in place and every folder whose names changed reaches the disk.
  bool ForzaTutto() {
    bool ok = true;
    for (const auto& [k, fd] : aperti)
      if (!ForzaFile(fd) && ok) ok = Rifiuta(k, Errore(errno));
    for (const Chiave& k : daForzare)
      if (!ForzaPerNome(k) && ok) ok = Rifiuta(k, Errore(errno));
    daForzare.clear();
    for (int d : toccate) ForzaFile(d);
    return ok;
  }
  bool Rifiuta(const Chiave& k, const std::string& motivo) {
    perche = Utf8ToCp1252(ExtractNome(std::string(k.second))) + ": " + motivo;
    return false;
  }
  std::string Nome(const Voce& v) const {
    std::string n;
    n.reserve(nomiRadici[v.radice].size() + 1 + v.rel.size());
    return n.append(nomiRadici[v.radice]).append(1, '/').append(v.rel);
  }
  // A record's path as a system call takes it (ended by a NUL), in one buffer used again.
  std::string nomeC;
  const char* C(std::string_view rel) { return nomeC.assign(rel).c_str(); }
  std::set<std::pair<dev_t, ino_t>> toccateNote;
  void Toccata(int dir) {
    struct stat st{};
    if (fstat(dir, &st) != 0 || !toccateNote.insert({st.st_dev, st.st_ino}).second) return;
    const int copia = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (copia >= 0) toccate.push_back(copia);
  }
  bool Rifiuta(const Voce& v, const std::string& motivo) {
    perche = Utf8ToCp1252(ExtractNome(Nome(v))) + ": " + motivo;
    return false;
  }
  static std::string ExtractNome(const std::string& p) { return p.substr(p.rfind('/') + 1); }
};

bool ForzaFile(int fd) { return filecalls::ForzaDati(fd) == 0 || errno == EINVAL || errno == EROFS; }

// Opens the existing regular file a record names, for rewriting; -1 (with a reason) otherwise.
int ApriDaRiscrivere(const Voce& v, Annullamento& a, struct stat& st) {
  std::string base;
  const int dir = CartellaSotto(a.radici[v.radice], v.rel, base);
  if (dir < 0) {
    a.Rifiuta(v, Errore(errno));
    return -1;
  }
  const int fd = openat(dir, base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int e = errno;
  close(dir);
  if (fd < 0) {
    a.Rifiuta(v, Errore(e));
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    close(fd);
    a.Rifiuta(v, "non è un file normale con un solo nome");
    return -1;
  }
  return fd;
}

// Copies what is left to read of in into out.
bool CopiaDescrittore(int in, int out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!ScriviTutto(out, buf, static_cast<size_t>(n))) return false;
  }
}

// Tests stand a share that caches file attributes: a kept copy is first seen with this many names
// more than it has.
int g_nomiInCache = 0;

// A kept copy as the journals' folder shows it (its attributes maybe from a cache); false (errno)
// when it is not there.
bool CopiaTenuta(const Annullamento& a, const std::string& nome, struct stat& sk) {
  if (fstatat(a.cartella, nome.c_str(), &sk, AT_SYMLINK_NOFOLLOW) != 0) return false;
  sk.st_nlink += static_cast<nlink_t>(g_nomiInCache);
  return true;
}

// A kept copy seen with more than one name has that one name all the same: the commit that replaced
// its file took the other, and a share that caches attributes (a FUSE mount, NFS, SMB) may still
// give the count from before. The file server is asked again (past the cache); where a share does
// not honour that, the count is looked at again once its cache is surely stale (about a second),
// once per undo. A real second name (a hard link planted in the folder) stays and is refused.
bool UnNomeSolo(Annullamento& a, const std::string& nome, const struct stat& sk) {
  const auto nomi = [&]() -> int64_t {
    struct statx sx{};
    if (statx(a.cartella, nome.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_INO | STATX_NLINK, &sx) != 0)
      return -1;
    // Another file under that name now: not the one judged.
    if (sx.stx_ino != sk.st_ino || makedev(sx.stx_dev_major, sx.stx_dev_minor) != sk.st_dev) return -1;
    return sx.stx_nlink;
  };
  if (nomi() == 1) return true;
  if (a.attesoCache) return false;
  a.attesoCache = true;
  usleep(1200 * 1000);
  return nomi() == 1;
}

// Puts one record back; true when done (or nothing was left to do).
bool Rimetti(const Voce& v, const std::string& byte, Annullamento& a) {
  if (a.radici[v.radice] < 0) return a.Rifiuta(v, "la cartella del file non è impostata su questa postazione");
  switch (v.tipo) {
    case 'N': {
      std::string base;
      // A file right in its working folder (most of them) needs no folder opened.
      const bool sotto = v.rel.find('/') != std::string::npos;
      const int dir = sotto ? CartellaSotto(a.radici[v.radice], v.rel, base) : a.radici[v.radice];
      if (!sotto) base.assign(v.rel);
      if (dir < 0) return errno == ENOENT || a.Rifiuta(v, Errore(errno));
      // A folder is never removed (unlinkat without AT_REMOVEDIR refuses it).
      bool ok = true;
      if (unlinkat(dir, base.c_str(), 0) == 0)
        a.Toccata(dir);
      else if (errno == EISDIR || errno == EPERM)
        ok = a.Rifiuta(v, "è una cartella");
      else if (errno != ENOENT)
        ok = a.Rifiuta(v, Errore(errno));
      if (sotto) close(dir);
      return ok;
    }
    case 'S':
    case 'B': {
      // Forced once with the other files at the end (Annullamento::ForzaTutto), not per record.
      struct stat st{};
      const int fd = a.Aperto(v, st);
      if (fd < 0) return false;
      bool ok;
      if (v.tipo == 'B') {
        ok = ScriviTuttoA(fd, byte.data() + v.da, static_cast<int64_t>(v.n), v.numero) || a.Rifiuta(v, Errore(errno));
      } else if (st.st_size < v.numero) {
        // Newer records have already put back what it held; shorter now, it was changed since.
        ok = a.Rifiuta(v, "è più corto di prima della registrazione: è stato cambiato dopo");
      } else {
        ok = ftruncate(fd, v.numero) == 0 || a.Rifiuta(v, Errore(errno));
      }
      a.Lascia(fd);
      return ok;
    }
    case 'K': {
      const std::string tenuto(v.tenuto);
      std::string base;
      const int dir = CartellaSotto(a.radici[v.radice], v.rel, base);
      if (dir < 0) return a.Rifiuta(v, Errore(errno));
      struct stat sk{}, st{};
      const bool presente = fstatat(dir, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      bool ok = true;
      if (!CopiaTenuta(a, tenuto, sk)) {
        // Put back by an earlier run that was cut short: the file is there again.
        ok = (errno == ENOENT && presente && S_ISREG(st.st_mode)) || a.Rifiuta(v, "manca la sua copia " + tenuto);
      } else if (!S_ISREG(sk.st_mode)) {
        ok = a.Rifiuta(v, "la sua copia non è un file normale");
      } else if (presente && st.st_dev == sk.st_dev && st.st_ino == sk.st_ino) {
        // Kept but never replaced: the file is as it was; only the second name goes.
        unlinkat(a.cartella, tenuto.c_str(), 0);
        a.Toccata(a.cartella);
      } else if (sk.st_nlink != 1 && !UnNomeSolo(a, tenuto, sk)) {
        // A name of a file elsewhere (a hard link planted in the shared folder): put in place, the
        // next posting would write that file.
        ok = a.Rifiuta(v, "la sua copia ha più di un nome (collegamento fisico)");
      } else if (presente && S_ISDIR(st.st_mode)) {
        ok = a.Rifiuta(v, "è una cartella");
      } else if (renameat(a.cartella, tenuto.c_str(), dir, base.c_str()) == 0) {
        a.Toccata(dir);
        a.Toccata(a.cartella);
      } else if (errno != EXDEV) {
        ok = a.Rifiuta(v, Errore(errno));
      } else {
        // Another disk: the bytes are copied beside the file and put in place.
        const std::string aside = base.size() > 200 ? base.substr(0, 200) + ".~jnl" : base + ".~jnl";
        unlinkat(dir, aside.c_str(), 0);
        const int in = openat(a.cartella, tenuto.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int out = openat(dir, aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ok = in >= 0 && out >= 0 && CopiaDescrittore(in, out) && fchmod(out, sk.st_mode & 07777) == 0 && ForzaFile(out);
        if (ok && out >= 0) (void)!fchown(out, sk.st_uid, sk.st_gid);
        if (ok) ok = renameat(dir, aside.c_str(), dir, base.c_str()) == 0;
        const int e = errno;
        if (in >= 0) close(in);
        if (out >= 0) close(out);
        if (ok) {
          unlinkat(a.cartella, tenuto.c_str(), 0);
          a.Toccata(dir);
          a.Toccata(a.cartella);
        } else {
          unlinkat(dir, aside.c_str(), 0);
          a.Rifiuta(v, Errore(e));
        }
      }
      close(dir);
      return ok;
    }
    default: return true;
  }
}

// The file of a record is surely not there: neither it nor a folder on its way (a link on the way,
// or any other failure, is left for Rimetti to judge). The last folder looked at is kept open (or
// known missing): a journal's records name the files of a few folders, one after another.
bool Assente(const Voce& v, Annullamento& a) {
  const int radice = a.radici[v.radice];
  if (radice < 0) return false;
  struct stat st{};
  const size_t barra = v.rel.rfind('/');
  if (barra == std::string::npos)
    return fstatat(radice, a.C(v.rel), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  const std::string_view cartella(v.rel.data(), barra);
  if (a.guardata.radice != v.radice || a.guardata.nome != cartella) {
    if (a.guardata.fd >= 0) close(a.guardata.fd);
    a.guardata = {v.radice, std::string(cartella), -1, false};
    std::string base;
    a.guardata.fd = CartellaSotto(radice, v.rel, base);
    a.guardata.manca = a.guardata.fd < 0 && errno == ENOENT;
  }
  if (a.guardata.fd < 0) return a.guardata.manca;
  return fstatat(a.guardata.fd, a.C(v.rel.substr(barra + 1)), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// As Rimetti, telling the folder listing kept for name lookups what it took out or put back: an
// undo in the same tick of the folder's clock as the posting leaves the folder's time unchanged,
// and a file put back unseen would be made a second time by another letter case.
bool Annulla(const Voce& v, const std::string& byte, Annullamento& a) {
  if (v.radice != 0 && !a.sigillato) return true;  // named in the result's fuori
  // Bytes put back change no name.
  if (v.tipo != 'N' && v.tipo != 'K') return Rimetti(v, byte, a);
  // A file made that is not there (a posting stopped before making it, or a journal planted): one
  // look, beneath its working folder without a link, and nothing to remove.
  if (v.tipo == 'N' && Assente(v, a)) return true;
  if (!a.ForzaPrima(v)) return false;
  const std::string nome = a.Nome(v);
  TModificaCartella modifica(nome);
  const bool ok = Rimetti(v, byte, a);
  // Done: a file made is gone, a kept one is back; otherwise the disk says.
  modifica.Fatta(ok ? v.tipo == 'K' : access(nome.c_str(), F_OK) == 0);
  return ok;
}

// ---------------------------------------------------------------- changes made since
//
// A posting's undo must never take back what was written after it stopped: each file it names is
// put back only when it holds a state the posting itself could have left (as before, as after, or
// between them as a kill or a power cut leaves it: each piece old or new, bytes past the sizes the
// commit passed through not yet on the disk); otherwise nothing is put back.

bool LeggiEsatti(int fd, char* p, int64_t n, int64_t off) { return filecalls::LeggiFino(fd, p, n, off) == n; }

bool TuttiZero(const char* p, int64_t n) {
  return std::all_of(p, p + n, [](char c) { return c == 0; });
}

uint32_t CrcDi(const char* p, int64_t n) {
  return crc32x::Crc32(0, p, static_cast<size_t>(n));
}

// The old bytes of [off, off + n) as the journal's B records of the file hold them (in order of their
// offsets, apart, as this version writes them: only those that reach the range are looked at).
bool VecchiUguali(const std::vector<const Voce*>& vecchi, const std::string& byte, int64_t off, int64_t n,
                  const char* ora) {
  int64_t coperti = 0;
  auto it = std::partition_point(vecchi.begin(), vecchi.end(),
                                 [&](const Voce* v) { return v->numero + static_cast<int64_t>(v->n) <= off; });
  for (; it != vecchi.end() && (*it)->numero < off + n; ++it) {
    const Voce* v = *it;
    const int64_t da = std::max(off, v->numero), a = std::min(off + n, v->numero + static_cast<int64_t>(v->n));
    if (da >= a) continue;
    if (byte.compare(v->da + static_cast<size_t>(da - v->numero), static_cast<size_t>(a - da), ora + (da - off),
                     static_cast<size_t>(a - da)) != 0)
      return false;
    coperti += a - da;
  }
  return coperti == n;
}

// The file fd holds the bytes the commit wrote whole (imp.settori); with parziale, also a file
// whose data was not on the disk yet (shorter, or zeros).
bool ContenutoNuovo(int fd, const struct stat& st, const cambi::TImpronta& imp, bool parziale) {
  constexpr int64_t S = cambi::TImpronta::kSettore;
  if (st.st_size > imp.dim || (!parziale && st.st_size != imp.dim)) return false;
  std::string buf;
  for (int64_t da = 0; da < st.st_size; da += int64_t(1) << 20) {
    const int64_t n = std::min<int64_t>(int64_t(1) << 20, st.st_size - da);
    buf.resize(static_cast<size_t>(n));
    if (!LeggiEsatti(fd, buf.data(), n, da)) return false;
    for (int64_t s = 0; s < n; s += S) {
      const int64_t l = std::min(S, n - s);
      const bool intero = l == std::min(S, imp.dim - (da + s));
      const bool zero = parziale && TuttiZero(buf.data() + s, l);
      if (!zero && !(intero && CrcDi(buf.data() + s, l) == imp.settori[static_cast<size_t>((da + s) / S)])) return false;
    }
  }
  return true;
}

bool StessiByte(int a, int b, int64_t dim) {
  std::string x(65536, '\0'), y(65536, '\0');
  for (int64_t da = 0; da < dim; da += 65536) {
    const int64_t n = std::min<int64_t>(65536, dim - da);
    if (!LeggiEsatti(a, x.data(), n, da) || !LeggiEsatti(b, y.data(), n, da) || x.compare(0, n, y, 0, n) != 0)
      return false;
  }
  return true;
}

// What the records still to undo say of one file: its size before (S), its old bytes (B, in order of
// their offsets) and its kept copy (K).
struct Indice {
  int64_t prima = -1;
  std::vector<const Voce*> vecchi;
  std::string tenuto;
};

// Whether the file of chiave holds a state the posting could have left: "" when it does, else why
// not.
std::string StatoLasciato(const Indice& indice, const Chiave& chiave, const Impronta& imp, const std::string& byte,
                          Annullamento& a) {
  const std::string& tenuto = indice.tenuto;
  using T = cambi::TImpronta;
  const std::string cambiato = "è stato cambiato dopo l'interruzione della registrazione";
  if (a.radici[chiave.first] < 0) return {};  // refused by the undo itself, with its reason
  std::string base;
  const int dir = CartellaSotto(a.radici[chiave.first], chiave.second, base);
  if (dir < 0) return {};
  const int fd = openat(dir, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int e = errno;
  close(dir);
  struct stat st{};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return {};  // not a plain file: the undo refuses it with its reason
  }
  if (fd < 0 && e != ENOENT) return {};
  struct Chiudi {
    int fd;
    ~Chiudi() {
      if (fd >= 0) close(fd);
    }
  } chiudi{fd};
  const bool presente = fd >= 0;
  // The kept copy: the file as it was (a second name of it, or a copy where links are missing).
  struct stat sk{};
  const bool copia = !tenuto.empty() && fstatat(a.cartella, tenuto.c_str(), &sk, AT_SYMLINK_NOFOLLOW) == 0;
  const auto comeMessoDaParte = [&] {
    if (!copia) return presente;  // put back by an earlier undo cut short
    if (st.st_dev == sk.st_dev && st.st_ino == sk.st_ino) return true;
    const int k = openat(a.cartella, tenuto.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool uguale = k >= 0 && S_ISREG(sk.st_mode) && sk.st_size == st.st_size && StessiByte(fd, k, st.st_size);
    if (k >= 0) close(k);
    return uguale;
  };
  switch (imp.dopo.tipo) {
    case T::Rimosso:
      return !presente || comeMessoDaParte() ? std::string() : "è stato creato di nuovo dopo l'interruzione della registrazione";
    case T::Creato:
      return !presente || ContenutoNuovo(fd, st, imp.dopo, true) ? std::string() : cambiato;
    case T::Sostituito:
      if (!presente) return "è stato cancellato dopo l'interruzione della registrazione";
      return ContenutoNuovo(fd, st, imp.dopo, false) || comeMessoDaParte() ? std::string() : cambiato;
    case T::InPosto: break;
  }
  if (!presente) return "è stato cancellato dopo l'interruzione della registrazione";
  const int64_t prima = indice.prima;
  const std::vector<const Voce*>& vecchi = indice.vecchi;
  const int64_t z = st.st_size;
  if (prima < 0 || z < std::min(imp.dopo.minimo, prima) || z > std::max(prima, imp.dopo.dim))
    return "ha una dimensione che la registrazione non poteva lasciare: " + cambiato;
  // The pieces (in order, apart) are read in runs of those that lie near each other, not one read
  // each; a gap between them is read only up to a sector, so the bytes read stay within the pieces'
  // own and a sector each.
  constexpr int64_t kFinestra = int64_t(1) << 16;
  std::string finestra;
  int64_t da = 0, a2 = 0;  // finestra holds [da, a2)
  const std::vector<T::Pezzo>& pezzi = imp.dopo.pezzi;
  for (size_t i = 0; i < pezzi.size(); ++i) {
    const T::Pezzo& p = pezzi[i];
    if (p.off >= z) continue;  // past the size: the sizes were checked above
    const int64_t fine = p.off + p.n;
    // The end inside a piece: a write of the commit cut short (a full disk) where the file grows
    // or was cut; what it holds cannot be judged, and the undo cuts it off or writes its old bytes.
    if (fine > z && p.off >= imp.dopo.minimo) continue;
    if (fine > z) return cambiato;
    if (p.off < da || fine > a2) {
      int64_t fino = fine;
      for (size_t k = i + 1; k < pezzi.size(); ++k) {
        const int64_t f = pezzi[k].off + pezzi[k].n;
        if (pezzi[k].off - fino > T::kSettore || f - p.off > kFinestra || f > z) break;
        fino = f;
      }
      finestra.resize(static_cast<size_t>(fino - p.off));
      if (!LeggiEsatti(fd, finestra.data(), fino - p.off, p.off)) return cambiato;
      da = p.off;
      a2 = fino;
    }
    const char* buf = finestra.data() + (p.off - da);
    if (fine <= imp.dopo.dim && CrcDi(buf, p.n) == p.crc) continue;          // as the commit left it
    if (fine <= prima && VecchiUguali(vecchi, byte, p.off, p.n, buf)) continue;  // as before
    if (p.off >= imp.dopo.minimo && TuttiZero(buf, p.n)) continue;          // not yet on the disk
    return cambiato;
  }
  return {};
}

// The files of the records still to undo that were changed since the posting stopped, each with
// why; empty when every file holds a state the posting could have left.
std::vector<std::pair<std::string, std::string>> CambiatiDopo(const Giornale& g, const std::string& byte,
                                                               Annullamento& a) {
  std::vector<std::pair<std::string, std::string>> out;
  if (g.impronte.empty()) return out;  // an earlier version's journal: nothing to check against
  // One pass over the records: each file's records gathered, in the order the files first appear.
  std::unordered_map<Chiave, Indice, HashChiave> indici;
  std::vector<const Voce*> ordine;
  for (const Voce& v : g.voci) {
    // Records outside the data folder of a journal this station did not seal are not acted on.
    if (v.radice != 0 && !a.sigillato) continue;
    auto [it, nuovo] = indici.try_emplace(Chiave{v.radice, v.rel});
    if (nuovo) ordine.push_back(&v);
    if (v.tipo == 'S') it->second.prima = v.numero;
    if (v.tipo == 'B') it->second.vecchi.push_back(&v);
    if (v.tipo == 'K') it->second.tenuto.assign(v.tenuto);
  }
  for (const Voce* v : ordine) {
    const Chiave k{v->radice, v->rel};
    const auto imp = g.impronte.find(k);
    if (imp == g.impronte.end()) continue;
    Indice& indice = indici[k];
    std::sort(indice.vecchi.begin(), indice.vecchi.end(),
              [](const Voce* x, const Voce* y) { return x->numero < y->numero; });
    std::string perche = StatoLasciato(indice, k, imp->second, byte, a);
    if (!perche.empty()) out.emplace_back(a.Nome(*v), std::move(perche));
  }
  return out;
}

enum class Esito { Annullato, Vivo, AltraPostazione, Scartato, NonRiuscito, Rimandato };
// What is read of a journal before its header says whose it is.
constexpr size_t kInizio = size_t(1) << 20;

// How many of the files a journal names are given by name: the user is shown a few (a journal may
// name a million, and each name given costs its copy and conversion).
constexpr size_t kFileDati = 1000;

struct Risultato {
  Esito esito = Esito::Annullato;
  std::vector<std::string> files;  // as the system names them, the first kFileDati
  size_t quantiFiles = 0;             // and how many in all
  std::vector<std::string> cambiati;  // changed since the posting stopped: left alone
  // Outside the data folder, named by a journal not sealed by this station: not acted on.
  std::vector<std::string> fuori;
  size_t quantiFuori = 0;
  std::string perche;
  Testata testata;
};

// The files the records name, each once, in the order of their first record: the first kFileDati by
// name and how many in all; those outside the data folder of a journal this station did not seal go
// to fuori instead. Told apart by the records' own bytes, in a table of record places: nothing is
// copied or allocated per record.
void FileNominati(const Giornale& g, const Annullamento& a, Risultato& out) {
  size_t posti = 16;
  while (posti < 2 * g.voci.size()) posti <<= 1;
  // Each place: the high half of the name's hash and the record's place + 1 (0: free), so that the
  // records of other names are told apart without reading them.
  std::vector<uint64_t>& tavola = g_riuso.tavola;
  tavola.assign(posti, 0);
  const Voce* prima = nullptr;
  for (size_t i = 0; i < g.voci.size(); ++i) {
    const Voce& v = g.voci[i];
    // A file's records mostly follow one another.
    if (prima && prima->radice == v.radice && prima->rel == v.rel) continue;
    prima = &v;
    const uint64_t hash = HashChiave()(Chiave{v.radice, v.rel});
    const uint64_t alto = hash & 0xFFFFFFFF00000000ull;
    size_t h = hash & (posti - 1);
    bool visto = false;
    for (; tavola[h] != 0 && !visto; h = (h + 1) & (posti - 1)) {
      if ((tavola[h] & 0xFFFFFFFF00000000ull) != alto) continue;
      const Voce& w = g.voci[(tavola[h] & 0xFFFFFFFFull) - 1];
      visto = w.radice == v.radice && w.rel == v.rel;
    }
    if (visto) continue;
    tavola[h] = alto | (i + 1);
    const bool fuori = v.radice != 0 && !a.sigillato;
    std::vector<std::string>& nomi = fuori ? out.fuori : out.files;
    ++(fuori ? out.quantiFuori : out.quantiFiles);
    if (nomi.size() < kFileDati) nomi.push_back(a.Nome(v));
  }
}

// Appends the mark of an undo that could not finish: the newest `fatte` records are undone and
// never to be undone again. Records cut short after the last whole one go first.
void SegnaAnnullate(int fd, size_t fineValida, int64_t fatte) {
  std::string c(1, 'U');
  PutU32(c, static_cast<uint32_t>(fatte));
  std::string r;
  PutU32(r, static_cast<uint32_t>(c.size()));
  PutU32(r, Crc(c));
  r += c;
  if (ftruncate(fd, static_cast<off_t>(fineValida)) == 0) ScriviTuttoA(fd, r.data(), static_cast<int64_t>(r.size()), static_cast<int64_t>(fineValida));
  ForzaFile(fd);
}

// Undoes the records newest first; each change reaches the disk, then the folders changed, then the
// journal and its kept files go and that removal reaches the disk. A record that cannot be undone
// stops it: the journal is marked with what was done, so that no later run does it again (a later
// run goes on from the record that stopped it).
void Disfa(const std::string& nome, int fd, const std::string& byte, Giornale& g, Annullamento& a, Risultato& out) {
  FileNominati(g, a, out);
  int64_t fatte = std::max<int64_t>(g.annullate, 0);
  for (auto it = g.voci.rbegin(); it != g.voci.rend(); ++it, ++fatte) {
    if (Annulla(*it, byte, a)) continue;
    const std::string perche = a.perche;
    // What was put back is marked only once it is on the disk.
    if (a.ForzaTutto()) SegnaAnnullate(fd, g.fineValida, fatte);
    out.esito = Esito::NonRiuscito;
    out.perche = perche;
    return;
  }
  if (!a.ForzaTutto()) {
    out.esito = Esito::NonRiuscito;
    out.perche = a.perche;
    return;
  }
  // Kept files never named by a whole record (a kill between the two) go too.
  const int copia = fcntl(a.cartella, F_DUPFD_CLOEXEC, 0);
  if (DIR* d = copia >= 0 ? fdopendir(copia) : nullptr) {
    std::vector<std::string> via;
    int letti = 0;
    while (dirent* e = readdir(d)) {
      if (++letti > 100000) break;
      if (NomeTenutoValido(e->d_name, nome)) via.push_back(e->d_name);
    }
    closedir(d);
    for (const std::string& f : via) unlinkat(a.cartella, f.c_str(), 0);
  }
  if (unlinkat(a.cartella, nome.c_str(), 0) != 0 && errno != ENOENT) {
    out.esito = Esito::NonRiuscito;
    out.perche = Utf8ToCp1252(nome) + ": " + Errore(errno);
    return;
  }
  ForzaFile(a.cartella);
  out.esito = Esito::Annullato;
}

// The journals' folder, opened when it is a plain folder (not a link): -1 otherwise.
int ApriCartellaGiornali(const std::string& cartella, std::string* perche = nullptr) {
  std::string c = cartella;
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  const size_t p = c.rfind('/');
  const std::string su = p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : c.substr(0, p));
  const std::string nome = p == std::string::npos ? c : c.substr(p + 1);
  const int padre = open(su.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (padre < 0) return -1;
  struct stat st{};
  int fd = -1;
  if (fstatat(padre, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode))
      fd = ApriCartella(padre, nome.c_str());
    else if (perche)
      *perche = S_ISLNK(st.st_mode) ? "è un collegamento, non una cartella" : "non è una cartella";
  }
  close(padre);
  return fd;
}

std::string NomeVero(int dir, const char* rel) {
  std::string p = "/proc/self/fd/" + std::to_string(dir) + "/" + rel;
  char* r = realpath(p.c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  std::free(r);
  return s;
}

// Opens a journal found in its folder: a regular file with one name, within the size bound.
// -1 with a reason otherwise (a FIFO, a link, a folder, a huge file are never opened or read).
int ApriGiornale(int cartella, const std::string& nome, int flags, std::string& perche) {
  struct stat st{};
  if (fstatat(cartella, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    perche.clear();  // gone meanwhile
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    perche = "non è un file normale";
    return -1;
  }
  const int fd = openat(cartella, nome.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    perche = errno == ENOENT ? std::string() : "non può essere aperto (" + Errore(errno) + ")";
    return -1;
  }
  struct stat sf{};
  if (fstat(fd, &sf) != 0 || !S_ISREG(sf.st_mode) || sf.st_ino != st.st_ino || sf.st_dev != st.st_dev) {
    perche = "è cambiato mentre veniva aperto";
  } else if (sf.st_nlink != 1) {
    perche = "ha più di un nome (collegamento fisico)";
  } else if (sf.st_size > kGiornaleMassimo) {
    perche = "è troppo grande per un giornale";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

bool LeggiFino(int fd, std::string& out, size_t massimo) {
  out.assign(massimo, '\0');
  size_t letti = 0;
  while (letti < massimo) {
    const ssize_t n = pread(fd, out.data() + letti, massimo - letti, static_cast<off_t>(letti));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    letti += static_cast<size_t>(n);
  }
  out.resize(letti);
  return true;
}

// Another process holds the journal's lock (asked, never taken: a look must not make a live
// posting look dead, nor a dead one live).
bool Occupato(int fd) {
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// Who wrote a journal, as this station sees it. This station: this computer and this program
// folder's station. This computer: one that names no station (an earlier version's, or planted),
// dead once its lock is free, and never let act outside the data folder. Another: another
// computer, or another program folder of this one (copied from this folder or not), which is to
// undo it whole itself: undone here only on the user's word.
// A computer cloned from this one (the same host name, machine id, program folder and station) is
// another too: told by the boots (kAvvii), see Discende.
enum class Chi { Questa, Computer, Altra };

std::vector<std::string> AvviiDellaPostazione();
std::string AvvioBreve(const std::string& boot);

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

// While one lives, the station's key, number, counter and list are those of the station this folder
// was before it moved, when the journal names that station; they come back at its end.
class TComePrecedente {
 public:
  explicit TComePrecedente(const Testata* t) : attivo_(t != nullptr && DelPrecedente(*t)) { Scambia(); }
  ~TComePrecedente() { Scambia(); }
  TComePrecedente(const TComePrecedente&) = delete;
  TComePrecedente& operator=(const TComePrecedente&) = delete;

 private:
  void Scambia();
  bool attivo_;
};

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

// Moves a journal that is not one aside, within its folder, under a name no search takes for one.
std::string MettiDaParte(int cartella, const std::string& nome) {
  const std::string radice = "Scartato_" + (nome.size() > 200 ? nome.substr(0, 200) : nome);
  for (int i = 0; i < 1000; ++i) {
    const std::string nuovo = i == 0 ? radice : radice + "." + std::to_string(i);
    if (renameat2(cartella, nome.c_str(), cartella, nuovo.c_str(), RENAME_NOREPLACE) == 0) {
      ForzaFile(cartella);
      return nuovo;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

// The seal of an earlier version ("QMAC") over a journal's first `fine` bytes (its header, sealed at
// `sigillo` and ending at `fineTestata`, and the commit's records) and the kept copies of the second
// folder's files: the keyed checksum over them with the seal's own bytes as zeros and the header's CRC
// as it was then.
sha256::TDigest SigilloPrecedente(const std::string& byte, size_t fine, size_t sigillo, size_t fineTestata,
                                  const std::vector<sha256::TDigest>& copie) {
  sha256::THmac h(g_chiave);
  const char zeri[32] = {};
  const size_t crc = fineTestata - 4;
  uint32_t c = crc32x::Crc32(0, byte.data(), sigillo);
  c = crc32x::Crc32(c, zeri, sizeof zeri);
  c = crc32x::Crc32(c, byte.data() + sigillo + 32, crc - sigillo - 32);
  std::string crcZeri;
  PutU32(crcZeri, c);
  h.Aggiungi(byte.data(), sigillo);
  h.Aggiungi(zeri, sizeof zeri);
  h.Aggiungi(byte.data() + sigillo + 32, crc - sigillo - 32);
  h.Aggiungi(crcZeri);
  h.Aggiungi(byte.data() + fineTestata, fine - fineTestata);
  for (const sha256::TDigest& d : copie) h.Aggiungi(d.data(), d.size());
  return h.Fine();
}

// The digest of a file's first `massimo` bytes (all of them when massimo < 0); false when it
// cannot be read, or holds more than massimo.
bool DigestFile(int fd, sha256::TDigest& out, int64_t massimo = -1) {
  sha256::TSha256 h;
  std::string buf(int64_t(1) << 20, '\0');
  for (int64_t da = 0;; ) {
    int64_t quanti = static_cast<int64_t>(buf.size());
    if (massimo >= 0) quanti = std::min(quanti, massimo - da + 1);
    const int64_t n = quanti > 0 ? filecalls::LeggiFino(fd, buf.data(), quanti, da) : 0;
    if (n < 0) return false;
    if (n == 0) break;
    if (massimo >= 0 && da + n > massimo) return false;
    h.Aggiungi(buf.data(), static_cast<size_t>(n));
    da += n;
  }
  out = h.Fine();
  return true;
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

// After them, in the same file (earlier versions read and write the first 16 bytes alone): "QAV1",
// how many boots, the boots this station posted in (AvvioBreve, oldest first, the last kAvviiMassimi)
// and a CRC. A boot goes on it with the station's first posting in it (forced with the number) and
// once a start has looked at the journals left (NoteJournalStationStarted).
struct Contatore {
  uint64_t dato = 0, concluso = 0;
  std::vector<std::string> avvii;
};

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

// The seal's first part ("QMC3"): the journal's first `fine` bytes, its seal's two digests as zeros
// and the header's CRC left out (it covers the digests).
sha256::TDigest SigilloGiornale(const std::string& byte, size_t fine, size_t campi, size_t fineTestata) {
  sha256::THmac h(g_chiave);
  h.Aggiungi("QMC3-giornale");
  const char zeri[64] = {};
  h.Aggiungi(byte.data(), campi + 16);
  h.Aggiungi(zeri, sizeof zeri);
  h.Aggiungi(byte.data() + campi + 16 + 64, fineTestata - 4 - (campi + 16 + 64));
  h.Aggiungi(byte.data() + fineTestata, fine - fineTestata);
  return h.Fine();
}

// The seal's second part: the first, and the digests of the kept copies in the order of their records.
sha256::TDigest SigilloCopie(const sha256::TDigest& giornale, const std::vector<sha256::TDigest>& copie) {
  sha256::THmac h(g_chiave);
  h.Aggiungi("QMC3-copie");
  h.Aggiungi(giornale.data(), giornale.size());
  for (const sha256::TDigest& d : copie) h.Aggiungi(d.data(), d.size());
  return h.Fine();
}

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

// The bytes of kept copies the checks of seals may still read in this round of journals (a start,
// or a posting's look at the folder), and the journals' own bytes: past them, journals are left
// alone and named, never half undone.
constexpr int64_t kBudgetCopie = int64_t(2) << 30;
constexpr int64_t kBudgetGiornali = int64_t(256) << 20;
int64_t g_budgetCopie = kBudgetCopie;
constexpr int64_t kCopiePrecedenti = int64_t(64) << 20;
int64_t g_budgetGiornali = kBudgetGiornali;

// How a journal stands to this station.
enum class Sigillo { No, Si, Concluso };

// Whether this station sealed the journal and its posting is pending (with its key, over the records
// it holds and the kept copies of the second folder's files as they are now). A journal of another
// station, of an earlier version once this station has committed with this one, or planted in the
// shared folder is not; one of a posting of this station that returned is Concluso. Each kept copy is
// read once, only once the journal's own bytes proved the seal, and no further than the sizes it
// sealed.
Sigillo Sigillato(const std::string& byte, const Giornale& g, int cartella) {
  const Testata& t = g.testata;
  // This station's, or one that names no station (an earlier version's): the seal, made with this
  // station's key, tells.
  if (g_chiave.empty() || t.sigillo == 0 || !t.intera || DiChi(t) == Chi::Altra) return Sigillo::No;
  Contatore conta;
  const bool contatore = LeggiIlContatore(conta);
  // A number is given, and listed, before the journal's first records, and written with them in one
  // write: a journal of this station naming one of its postings that returned, or holding records
  // under a header still without its number, is a copy put back (whole, or caught in the middle of
  // that write by a process reading the share), and never undone.
  if (t.tipoSigillo == 3 && ((t.numero == 0 && !g.voci.empty()) ||
                             (t.numero != 0 && PostazioneConclusa(t.numero, contatore, conta))))
    return Sigillo::Concluso;
  if (g.fineCommit < t.fine || g.fineCommit > byte.size()) return Sigillo::No;
  // The kept copies of the second folder, each once.
  std::vector<std::string> nomi;
  std::unordered_map<std::string_view, size_t> indice;
  for (const Voce& v : g.voci)
    if (v.tipo == 'K' && v.radice != 0 && indice.emplace(v.tenuto, indice.size()).second) nomi.emplace_back(v.tenuto);
  std::vector<sha256::TDigest> digest(nomi.size());
  const auto leggi = [&](int64_t massimo) {
    // massimo < 0: an earlier version's seal, which names no size (read within the round's budget).
    std::vector<int> fds;
    struct Chiudi {
      std::vector<int>& fds;
      ~Chiudi() {
        for (int fd : fds) close(fd);
      }
    } chiudi{fds};
    int64_t totale = 0;
    for (const std::string& n : nomi) {
      const int fd = openat(cartella, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      struct stat st{};
      if (fd < 0) return false;
      fds.push_back(fd);
      if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
      totale += st.st_size;
    }
    // Sizes compared before a byte is read. An earlier version's seal names no size: its copies
    // (a month's cash card, a few) are read only up to a bound far below the round's.
    if (massimo >= 0 ? totale != massimo : totale > std::min(g_budgetCopie, kCopiePrecedenti)) return false;
    g_budgetCopie -= std::min(totale, g_budgetCopie);
    int64_t resto = totale;
    for (size_t i = 0; i < fds.size(); ++i) {
      struct stat st{};
      if (fstat(fds[i], &st) != 0 || st.st_size > resto || !DigestFile(fds[i], digest[i], st.st_size)) return false;
      resto -= st.st_size;
    }
    return true;
  };
  const auto inOrdine = [&] {
    std::vector<sha256::TDigest> copie;
    for (const Voce& v : g.voci)
      if (v.tipo == 'K' && v.radice != 0) copie.push_back(digest[indice[v.tenuto]]);
    return copie;
  };
  if (t.tipoSigillo == 3) {
    if (t.sigillo + kCodaSigillo3 > t.fine - 4) return Sigillo::No;
    sha256::TDigest scritto, copie;
    std::copy_n(reinterpret_cast<const uint8_t*>(byte.data() + t.sigillo + 16), 32, scritto.begin());
    std::copy_n(reinterpret_cast<const uint8_t*>(byte.data() + t.sigillo + 48), 32, copie.begin());
    const sha256::TDigest giornale = SigilloGiornale(byte, g.fineCommit, t.sigillo, t.fine);
    if (!sha256::Uguali(giornale, scritto)) return Sigillo::No;
    if (!leggi(t.byteCopie)) return Sigillo::No;
    if (!sha256::Uguali(SigilloCopie(giornale, inOrdine()), copie)) return Sigillo::No;
    if (contatore && t.numero > conta.dato) OltreIlNumero(t.numero);
    return Sigillo::Si;
  }
  // An earlier version's seal: only before this station committed with this version (since then,
  // every posting of its own that is pending has a journal of this version).
  if (t.tipoSigillo != 1 || contatore || t.sigillo + 32 > t.fine - 4 || !leggi(-1)) return Sigillo::No;
  sha256::TDigest scritto;
  std::copy_n(reinterpret_cast<const uint8_t*>(byte.data() + t.sigillo), 32, scritto.begin());
  return sha256::Uguali(SigilloPrecedente(byte, g.fineCommit, t.sigillo, t.fine, inOrdine()), scritto) ? Sigillo::Si
                                                                                                     : Sigillo::No;
}

bool NomeDiGiornale(const std::string& n) {
  return n.size() > 8 && n.compare(0, 4, "Reg_") == 0 && n.compare(n.size() - 4, 4, kEstensione) == 0;
}

// Undoes the journal named nome in its folder: the whole road of a left journal and of a rollback.
// altraPostazione: the user has said that the station that wrote it is not running.
Risultato AnnullaGiornale(int cartella, const std::string& nome, bool propria, bool altraPostazione) {
  Risultato out;
  std::string perche;
  const int fd = ApriGiornale(cartella, nome, O_RDWR, perche);
  if (fd < 0) {
    if (perche.empty()) return out;  // undone meanwhile by another process
    out.esito = Esito::Scartato;
    const std::string via = MettiDaParte(cartella, nome);
    out.perche = perche + (via.empty() ? "" : "; messo da parte come \"" + Utf8ToCp1252(via) + "\"");
    return out;
  }
  if (!propria) {
    // A look by another process holds the lock for a moment only.
    bool preso = false;
    for (int i = 0; i < 100 && !(preso = BloccaSubito(fd)); ++i) {
      const timespec t{0, 10 * 1000 * 1000};
      nanosleep(&t, nullptr);
    }
    if (!preso) {
      close(fd);
      out.esito = Esito::Vivo;
      return out;
    }
  }
  std::string byte;
  Giornale g;
  // The memory of the round's undo before, given back for the next one however this one ends.
  std::swap(byte, g_riuso.byte);
  std::swap(g.voci, g_riuso.voci);
  g.voci.clear();
  struct Rendi {
    std::string& byte;
    std::vector<Voce>& voci;
    ~Rendi() {
      voci.clear();
      std::swap(voci, g_riuso.voci);
      std::swap(byte, g_riuso.byte);
    }
  } rendi{byte, g.voci};
  Lettura l = Lettura::Estraneo;
  struct stat st{};
  const bool letto = fstat(fd, &st) == 0 && LeggiFino(fd, byte, static_cast<size_t>(std::min<int64_t>(st.st_size, kInizio)));
  Testata t;
  // Another station's journal waiting for the user's word: its first records name its files for the
  // question, and the rest is not read (it may be undone by its own station, or on the word).
  const bool valida = letto && LeggiTestata(byte, t) == Lettura::Valido;
  // A journal of the station this folder was before it moved is undone as that station would.
  const TComePrecedente come(valida && !propria ? &t : nullptr);
  const bool altra = valida && !propria && !altraPostazione && t.intera && !StessaPostazione(t);
  // One of this station's postings begun and not ended: undone whole, whatever the round read.
  const bool aperta = valida && !propria && ApertaDiQuesta(t);
  if (!altra && letto && st.st_size > static_cast<off_t>(byte.size())) {
    // Past the round's budget the journal is left as it is, and named: never half undone.
    if (!propria && !aperta && st.st_size > g_budgetGiornali) {
      close(fd);
      out.testata = t;
      out.esito = Esito::Rimandato;
      return out;
    }
    if (!LeggiFino(fd, byte, static_cast<size_t>(std::min<int64_t>(st.st_size, kGiornaleMassimo)))) byte.clear();
  }
  if (!propria && !aperta) g_budgetGiornali -= std::min<int64_t>(g_budgetGiornali, static_cast<int64_t>(byte.size()));
  if (letto)
    l = LeggiGiornale(byte, nome, g);
  else
    g.perche = "non può essere letto";
  out.testata = g.testata;
  if (l == Lettura::Estraneo) {
    close(fd);
    out.esito = Esito::Scartato;
    const std::string via = MettiDaParte(cartella, nome);
    out.perche = g.perche + (via.empty() ? "" : "; messo da parte come \"" + Utf8ToCp1252(via) + "\"");
    return out;
  }
  Annullamento a;
  a.cartella = fcntl(cartella, F_DUPFD_CLOEXEC, 0);
  a.radici[0] = openat(cartella, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  a.nomiRadici[0] = NomeVero(cartella, "..");
  if (!g_seconda.empty()) {
    a.radici[1] = open(g_seconda.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    a.nomiRadici[1] = g_seconda;
  }
  const Sigillo sigillo = altra ? Sigillo::No : Sigillato(byte, g, cartella);
  if (sigillo == Sigillo::Concluso) {
    // A copy of the journal of one of this station's postings that returned, put back: nothing in
    // it is pending, and nothing is undone.
    close(fd);
    out.esito = Esito::Scartato;
    const std::string via = MettiDaParte(cartella, nome);
    out.perche = "è il giornale di una registrazione di questa postazione già conclusa, da non annullare" +
                 (via.empty() ? std::string() : "; messo da parte come \"" + Utf8ToCp1252(via) + "\"");
    return out;
  }
  a.sigillato = sigillo == Sigillo::Si;
  if (altra) {
    FileNominati(g, a, out);
    out.esito = Esito::AltraPostazione;
  } else {
    // The newest records an earlier run put back are never put back again: changes made since
    // would be taken back. The rest are tried again.
    if (g.annullate > 0) g.voci.resize(g.voci.size() - static_cast<size_t>(g.annullate));
    const auto cambiati = CambiatiDopo(g, byte, a);
    if (cambiati.empty()) {
      Disfa(nome, fd, byte, g, a, out);
      // Its posting is over: off the station's list of those pending.
      if (out.esito == Esito::Annullato && a.sigillato && g.testata.tipoSigillo == 3)
        giornaliaperti::Chiudi(FileAperte(), g.testata.numero);
    } else {
      // Nothing is put back: the files stay as the stop and the later changes left them, and the
      // journal stays, marked as an undo that cannot finish, until the user has seen to them.
      FileNominati(g, a, out);
      SegnaAnnullate(fd, g.fineValida, std::max<int64_t>(g.annullate, 0));
      for (const auto& [file, perche] : cambiati) {
        out.cambiati.push_back(file);
        out.perche += (out.perche.empty() ? "" : "; ") + Utf8ToCp1252(Annullamento::ExtractNome(file)) + ": " + perche;
      }
      out.esito = Esito::NonRiuscito;
    }
  }
  close(fd);
  return out;
}

// The undo of this process's own journal (a commit cut half way).
bool DisfaProprio(const std::string& path) {
  g_budgetCopie = kBudgetCopie;
  const int cartella = ApriCartellaGiornali(Cartella(path));
  if (cartella < 0) return false;
  const bool ok =
      AnnullaGiornale(cartella, path.substr(Cartella(path).size() + 1), true, true).esito == Esito::Annullato;
  close(cartella);
  ReleaseLeftJournalMemory();
  return ok;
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
    ++g_quante;
    return true;
  }

  // A record's start: its kind, the working folder holding the file and the path beneath it. A file
  // outside both folders cannot be named (EXDEV): no station could undo its change safely.
  static bool Corpo(char tipo, const std::string& path, std::string& c) {
    const std::string radici[kRadici] = {Cartella(Cartella(g_attivo->path_)), g_seconda};
    for (int i = 0; i < kRadici; ++i) {
      const std::string& r = radici[i];
      const size_t n = r == "/" ? 0 : r.size();
      if (r.empty() || path.size() <= n + 1 || path.compare(0, n, r, 0, n) != 0 || path[n] != '/') continue;
      const std::string rel = path.substr(n + 1);
      if (!PercorsoValido(rel)) continue;
      c.assign(1, tipo);
      c += static_cast<char>(i);
      PutText(c, rel);
      return true;
    }
    g_attivo->failed_ = true;
    // Told to the user for what it is, not as a failed write.
    if (g_attivo->lastError_ == 0) g_attivo->lastError_ = EXDEV;
    errno = EXDEV;
    return false;
  }

  static bool RegistraNuovo(const std::string& path) {
    std::string c;
    if (!Corpo('N', path, c)) return false;
    return Registra(c);
  }

  static bool RegistraDimensione(const std::string& path, int64_t dimensione) {
    std::string c;
    if (!Corpo('S', path, c)) return false;
    PutI64(c, dimensione);
    return Registra(c);
  }

  static bool RegistraByte(const std::string& path, int64_t off, const std::string& dati) {
    std::string c;
    if (!Corpo('B', path, c)) return false;
    PutI64(c, off);
    c += dati;
    return Registra(c);
  }

  // Keeps the whole file under a name of the journal's: a hard link, or a copy (forced) where the
  // file system has none or the file is on another disk.
  static bool RegistraTenuto(const std::string& path) {
    TFileJournal& j = *g_attivo;
    std::string c;
    if (!Corpo('K', path, c)) return false;
    const std::string nome = j.path_.substr(Cartella(j.path_).size() + 1) + "." + std::to_string(++j.kept_);
    const std::string tenuto = Cartella(j.path_) + "/" + nome;
    unlinkat(g_cartellaAttiva, nome.c_str(), 0);
    // The file is reached through its folders without a link, as every change of the commit.
    std::string base;
    const int dir = filejournal::CartellaSotto(path, base);
    if (dir < 0) return false;
    // A file with several names (a data folder hard-linked on purpose) is kept as a copy: the undo
    // takes a kept file with more than one name for one planted in the shared folder.
    struct stat st{};
    bool fatto = fstatat(dir, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                 st.st_nlink == 1 && filecalls::CollegaIn(dir, base, g_cartellaAttiva, nome, path, tenuto) == 0;
    if (!fatto && CopiaFile(dir, base, g_cartellaAttiva, nome)) {
      const int fd = openat(g_cartellaAttiva, nome.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
      fatto = fd >= 0 && (filecalls::ForzaDati(fd) == 0 || errno == EINVAL);
      if (fd >= 0) close(fd);
    }
    close(dir);
    if (!fatto) return false;
    if (c[1] != 0) {
      // A file of the second folder (outside the data folder): the seal covers what is kept of it.
      const int fd = openat(g_cartellaAttiva, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      struct stat sk{};
      const bool letto = fd >= 0 && fstat(fd, &sk) == 0 && DigestFile(fd, g_copieSeconda.emplace_back(), sk.st_size);
      if (fd >= 0) close(fd);
      if (!letto) return false;
      g_byteCopieSeconda += sk.st_size;
    }
    PutText(c, nome);
    if (g_percorsiTenuti.size() < static_cast<size_t>(j.kept_)) g_percorsiTenuti.resize(static_cast<size_t>(j.kept_));
    g_percorsiTenuti[static_cast<size_t>(j.kept_) - 1] = path;
    return Registra(c);
  }

  // What the file holds once the commit has changed it (after its other records).
  static bool RegistraImpronta(const std::string& path, const cambi::TImpronta& imp) {
    std::string c;
    if (!Corpo('P', path, c)) return false;
    c += static_cast<char>(imp.tipo);
    switch (imp.tipo) {
      case cambi::TImpronta::InPosto:
        c.reserve(c.size() + 20 + 16 * imp.pezzi.size());
        PutI64(c, imp.dim);
        PutI64(c, imp.minimo);
        PutU32(c, static_cast<uint32_t>(imp.pezzi.size()));
        for (const cambi::TImpronta::Pezzo& p : imp.pezzi) {
          PutI64(c, p.off);
          PutU32(c, p.n);
          PutU32(c, p.crc);
        }
        break;
      case cambi::TImpronta::Creato:
      case cambi::TImpronta::Sostituito:
        c.reserve(c.size() + 12 + 4 * imp.settori.size());
        PutI64(c, imp.dim);
        PutU32(c, static_cast<uint32_t>(imp.settori.size()));
        for (uint32_t crc : imp.settori) PutU32(c, crc);
        break;
      case cambi::TImpronta::Rimosso: break;
    }
    // Not a change to undo: it does not count among the records.
    const bool ok = Registra(c);
    --g_attivo->records_;
    return ok;
  }

  // The header written again before the records are (the named locks changed): until then the
  // journal holds its header alone.
  static void RiscriviIntestazione() {
    TFileJournal* j = g_attivo;
    if (!j || j->fd_ < 0 || g_forzato) return;
    const std::string h = IntestazioneGiornale(g_descrizione);
    if (h == g_intestazione) return;
    g_intestazione = h;
    if (!filecalls::ScriviA(j->fd_, h.data(), static_cast<int64_t>(h.size()), 0) ||
        filecalls::Tronca(j->fd_, static_cast<int64_t>(h.size())) != 0)
      j->failed_ = true;
  }

  // Writes the gathered records at the journal's end and forces them with the journal's folder
  // (the journal's own name and the kept links): two forced writes for any number of records.
  static bool Forza() {
    TFileJournal& j = *g_attivo;
    // The header is written again with the records, in one write: a power cut never keeps the
    // records of a journal whose header it lost.
    std::string tutto = g_intestazione + g_raccolti;
    // Past the bounds the next process reads, a journal would not be undone: the commit is refused.
    if (static_cast<int64_t>(tutto.size()) > kGiornaleMassimo || g_quante >= kVociMassime) {
      errno = EFBIG;
      return false;
    }
    if (!g_chiave.empty() && g_posSigillo > 0) {
      // Sealed with this station's key: the posting's number (handed out and forced first), the
      // bytes of the kept copies and the seal in the description, the header's CRC made again.
      const size_t testata = g_intestazione.size();
      const size_t campi = g_posSigillo;
      g_numero = NuovoNumero();
      if (g_numero == 0) return false;
      // On the station's list before a record reaches the journal: found by name at the next start
      // whatever the shared folder holds.
      if (!giornaliaperti::Apri(FileAperte(), g_numero, j.path_)) {
        g_numero = 0;
        return false;
      }
      std::string numeri;
      PutI64(numeri, static_cast<int64_t>(g_numero));
      PutI64(numeri, g_byteCopieSeconda);
      tutto.replace(campi, 16, numeri);
      const sha256::TDigest giornale = SigilloGiornale(tutto, tutto.size(), campi, testata);
      const sha256::TDigest copie = SigilloCopie(giornale, g_copieSeconda);
      std::copy(giornale.begin(), giornale.end(), tutto.begin() + static_cast<std::ptrdiff_t>(campi + 16));
      std::copy(copie.begin(), copie.end(), tutto.begin() + static_cast<std::ptrdiff_t>(campi + 48));
      std::string crc;
      PutU32(crc, Crc(tutto.substr(0, testata - 4)));
      tutto.replace(testata - 4, 4, crc);
    }
    if (!filecalls::ScriviA(j.fd_, tutto.data(), static_cast<int64_t>(tutto.size()), 0)) {
      const int e = errno;
      (void)!ftruncate(j.fd_, static_cast<off_t>(g_intestazione.size()));
      errno = e;
      return false;
    }
    g_raccolti.clear();
    if (filecalls::ForzaDati(j.fd_) != 0 && errno != EINVAL) return false;
    g_forzato = true;
    return filecalls::ForzaCartellaIn(g_cartellaAttiva, Cartella(j.path_)) == 0;
  }

  static bool Cambiato(const std::string& path) {
    if (!g_attivo) return true;
    TFileJournal& j = *g_attivo;
    if (!path.empty() && path == g_ultimoCambiato) {
      ++j.records_;
      return true;
    }
    std::string c;
    if (!path.empty() && !Corpo('N', path, c)) return false;
    ++j.records_;
    if (!path.empty() && g_fileNoti.insert(path).second) j.files_.push_back(path);
    if (!path.empty()) g_ultimoCambiato = path;
    return true;
  }

  static void Fallito() {
    if (g_attivo && t_pausa == 0) g_attivo->failed_ = true;
  }

  static void Chiudi(TFileJournal& j) {
    if (j.fd_ >= 0) close(j.fd_);  // the lock goes with it
    j.fd_ = -1;
    j.savepoint_ = {};
    if (g_attivo == &j) {
      g_attivo = nullptr;
      g_raccolti.clear();
      g_quante = 0;
      g_copieSeconda.clear();
      g_byteCopieSeconda = 0;
      g_numero = 0;
      g_fileNoti.clear();
      g_ultimoCambiato.clear();
      g_percorsiTenuti.clear();
      g_consegna = false;
      cambi::Scarta();
      if (g_cartellaAttiva >= 0) close(g_cartellaAttiva);
      g_cartellaAttiva = -1;
    }
  }

  // The journal and its kept files go; once its records were forced, their going is forced too
  // before the posting returns (a returned posting is never undone by a stale journal).
  // The kept files go only after that: a kept file gone while its journal stays would make the
  // journal's undo stop half way (left kept files are cleared by the next Begin).
  // With consegna (a commit done) and a hand-on asked (HandOnJournalKeptFiles), the kept files of
  // the data folder are handed on instead: a note naming them is forced beside the journal before
  // it goes, and they stay for the note's owner (JournalHandOn.h).
  static bool Rimuovi(TFileJournal& j, bool consegna = false) {
    const std::string nome = j.path_.substr(Cartella(j.path_).size() + 1);
    const std::string dati = Cartella(Cartella(j.path_));
    std::vector<std::pair<std::string, std::string>> consegnati;
    if (consegna && g_consegna) {
      for (int i = 1; i <= j.kept_ && static_cast<size_t>(i) <= g_percorsiTenuti.size(); ++i)
        if (Cartella(g_percorsiTenuti[i - 1]) == dati)
          consegnati.emplace_back(nome + "." + std::to_string(i), g_percorsiTenuti[i - 1].substr(dati.size() + 1));
      if (!consegnati.empty() && !journalhandon::WriteNote(g_cartellaAttiva, nome, g_testoConsegna, consegnati))
        consegnati.clear();
    }
    bool ok = filecalls::CancellaIn(g_cartellaAttiva, nome, j.path_) == 0 || errno == ENOENT;
    if (!ok) j.lastError_ = errno;
    if (g_forzato && filecalls::ForzaCartellaIn(g_cartellaAttiva, Cartella(j.path_)) != 0) {
      j.lastError_ = errno;
      ok = false;
    }
    std::set<std::string> noti;
    for (const auto& c : consegnati) noti.insert(c.first);
    for (int i = 1; ok && i <= j.kept_; ++i) {
      const std::string k = nome + "." + std::to_string(i);
      if (!noti.count(k)) filecalls::CancellaIn(g_cartellaAttiva, k, Cartella(j.path_) + "/" + k);
    }
    if (ok)
      for (const auto& c : consegnati) g_consegnati.push_back(c.second);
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
  bool Impronta(const std::string& path, const cambi::TImpronta& dopo) override {
    return FileJournalImpl::RegistraImpronta(path, dopo);
  }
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
void RimuoviTenutiOrfani(int dir, const std::string& cartella) {
  const int copia = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  DIR* d = copia >= 0 ? fdopendir(copia) : nullptr;
  if (!d) {
    if (copia >= 0) close(copia);
    return;
  }
  int letti = 0;
  std::vector<std::string> via;
  while (dirent* e = readdir(d)) {
    if (++letti > 100000) break;
    const std::string n = e->d_name;
    const size_t p = n.rfind(".jnl.");
    if (n.compare(0, 4, "Reg_") != 0 || p == std::string::npos || p + 5 >= n.size() ||
        n.find_first_not_of("0123456789", p + 5) != std::string::npos)
      continue;
    struct stat st{};
    // Those a commit handed on belong to its note (a restore's way back): never removed here.
    if (fstatat(dir, n.substr(0, p + 4).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
        !journalhandon::HasNote(dir, n.substr(0, p + 4)))
      via.push_back(n);
  }
  closedir(d);
  for (const std::string& n : via) filecalls::CancellaIn(dir, n, cartella + "/" + n);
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
  // The folder is held open from here on, reached without a link: whatever takes its name later,
  // the journal, its kept files and their removal stay in it.
  const int dir = ApriCartellaGiornali(Cartella(path));
  if (dir < 0) {
    lastError_ = errno != 0 ? errno : ENOTDIR;
    return false;
  }
  RimuoviTenutiOrfani(dir, Cartella(path));
  const int fd = filecalls::ApriIn(dir, nome + 1, path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) {
    lastError_ = errno;
    close(dir);
    return false;
  }
  g_descrizione = description;
  const std::string h = IntestazioneGiornale(description);
  g_intestazione = h;
  if (!BloccaSubito(fd) || !filecalls::ScriviA(fd, h.data(), static_cast<int64_t>(h.size()), 0)) {
    lastError_ = errno;
    close(fd);
    unlinkat(dir, nome + 1, 0);
    close(dir);
    return false;
  }
  g_cartellaAttiva = dir;
  g_byteCopieSeconda = 0;
  g_numero = 0;
  fd_ = fd;
  path_ = path;
  failed_ = false;
  records_ = kept_ = 0;
  files_.clear();
  g_fileNoti.clear();
  g_quante = 0;
  g_copieSeconda.clear();
  g_ultimoCambiato.clear();
  g_percorsiTenuti.clear();
  g_consegnati.clear();
  savepoint_ = {};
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
      // One that cannot finish stays for the next posting or start, on the station's list.
      if (DisfaProprio(path_) && g_numero != 0) giornaliaperti::Chiudi(FileAperte(), g_numero);
      g_attivo = this;
      lastError_ = e;
      FileJournalImpl::Chiudi(*this);
      return false;
    }
    if (FileJournalImpl::Rimuovi(*this) && g_numero != 0) giornaliaperti::Chiudi(FileAperte(), g_numero);
    FileJournalImpl::Chiudi(*this);
    return false;
  }
  const bool ok = FileJournalImpl::Rimuovi(*this, true);
  // The journal is gone for good: a copy of it that comes back is of a posting that returned.
  if (ok && g_numero != 0) {
    Concluso(g_numero);
    giornaliaperti::Chiudi(FileAperte(), g_numero);
  }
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

bool TFileJournal::Savepoint() {
  if (fd_ < 0 || g_attivo != this || savepoint_.active || !cambi::Punto()) return false;
  savepoint_ = {true, failed_, records_, lastError_, files_.size()};
  return true;
}

void TFileJournal::RollbackToSavepoint() {
  if (!savepoint_.active) return;
  cambi::TornaAlPunto();
  failed_ = savepoint_.failed;
  records_ = savepoint_.records;
  lastError_ = savepoint_.lastError;
  for (size_t i = savepoint_.files; i < files_.size(); ++i) g_fileNoti.erase(files_[i]);
  files_.resize(std::min(files_.size(), savepoint_.files));
  g_ultimoCambiato.clear();
  savepoint_ = {};
}

void TFileJournal::ReleaseSavepoint() {
  if (!savepoint_.active) return;
  cambi::LasciaPunto();
  savepoint_ = {};
}

TJournalPause::TJournalPause() { ++t_pausa; }
TJournalPause::~TJournalPause() { --t_pausa; }

void HandOnJournalKeptFiles(const std::string& note) {
  if (!g_attivo) return;
  g_consegna = true;
  g_testoConsegna = note;
}

const std::vector<std::string>& JournalKeptHandedOn() { return g_consegnati; }

void SetJournalLocks(const std::string& holder, const std::vector<std::string>& names) {
  g_titolare = holder.substr(0, kTitolareMassimo);
  g_bloccati.clear();
  for (const std::string& n : names) {
    if (g_bloccati.size() >= kBloccatiMassimi) break;
    if (!n.empty() && n.size() <= kBloccatoMassimo) g_bloccati.push_back(n);
  }
  FileJournalImpl::RiscriviIntestazione();
}

void SetJournalSlots(const std::vector<TJournalSlot>& slots) {
  g_slotTenuti.clear();
  for (const TJournalSlot& t : slots)
    if (g_slotTenuti.size() < kBloccatiMassimi) g_slotTenuti.push_back(VoceSlot(t));
  FileJournalImpl::RiscriviIntestazione();
}

void SetJournalSecondFolder(const std::string& folder) {
  std::string c = folder.empty() ? std::string() : ResolveFileCase(Cp1252ToUtf8(folder));
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  if (char* r = c.empty() ? nullptr : realpath(c.c_str(), nullptr)) {
    c = r;
    std::free(r);
  }
  g_seconda = c;
  g_ultimoCambiato.clear();
}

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

void SetJournalCachedLinks(int extra) { g_nomiInCache = extra; }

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

bool JournalFolderSound(const std::string& folder, std::string* reason) {
  std::string perche;
  const int fd = ApriCartellaGiornali(ResolveFileCase(Cp1252ToUtf8(folder)), &perche);
  if (fd >= 0) close(fd);
  if (reason) *reason = perche;
  return perche.empty();
}

namespace {
// What one look lists of the journals' folder: past these, the rest of the folder is not looked at
// (and the look says so). This station's own pending journals are found by name, outside them.
constexpr int kVociElencate = 100000;
constexpr size_t kNomiElencati = 1000;

struct GiornaliElencati {
  std::vector<std::pair<std::string, bool>> nomi;  // a journal's name; true: this station's own, pending
  bool tagliato = false;
  int voci = 0;  // the folder's entries read
};

// The journals of the open folder to look at: first this station's own postings begun and not ended
// (its list names them: found whatever else the folder holds), then, sorted, those the folder lists
// within the bounds above.
GiornaliElencati GiornaliDaGuardare(int dir, const std::string& cartella) {
  GiornaliElencati e;
  std::unordered_set<std::string> propri;
  const std::string base = Cartella(Assoluto(cartella + "/Reg_.jnl"));
  for (const giornaliaperti::TAperta& v : giornaliaperti::Leggi(FileAperte()).Voci) {
    if (v.Percorso.size() <= base.size() + 1 || Cartella(v.Percorso) != base) continue;
    const std::string nome = v.Percorso.substr(base.size() + 1);
    struct stat st{};
    if (NomeDiGiornale(nome) && propri.insert(nome).second &&
        fstatat(dir, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      e.nomi.emplace_back(nome, true);
  }
  const size_t primi = e.nomi.size();
  const int copia = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (DIR* d = copia >= 0 ? fdopendir(copia) : nullptr) {
    while (dirent* v = readdir(d)) {
      if (e.voci >= kVociElencate || e.nomi.size() - primi >= kNomiElencati) {
        e.tagliato = true;
        break;
      }
      ++e.voci;
      if (NomeDiGiornale(v->d_name) && propri.count(v->d_name) == 0) e.nomi.emplace_back(v->d_name, false);
    }
    closedir(d);
  } else if (copia >= 0) {
    close(copia);
  }
  std::sort(e.nomi.begin() + static_cast<std::ptrdiff_t>(primi), e.nomi.end());
  return e;
}

// The journal's header alone, read without its lock (a header holds at most a few tens of KB).
Lettura LeggiSoloTestata(int fd, Testata& t) {
  std::string testa;
  Lettura l = Lettura::Tagliato;
  for (size_t quanto : {size_t(16) << 10, size_t(128) << 10}) {
    if (!LeggiFino(fd, testa, quanto)) return Lettura::Estraneo;
    t = Testata{};
    l = LeggiTestata(testa, t);
    if (l != Lettura::Tagliato || testa.size() < quanto) break;
  }
  return l;
}
}  // namespace

namespace {
// A round of looks (a start, or a posting's look): the journals of the folder to look at, each but
// this process's own opened as a journal (one that cannot be is Foreign, in out) and handed to
// guarda with its descriptor, which guarda closes. The undos that follow read up to the budgets
// again.
template <class Guarda>
GiornaliElencati GiroDiGiornali(const std::string& folder, std::vector<TLeftJournal>& out, Guarda guarda) {
  GiornaliElencati elenco;
  const std::string cartella = ResolveFileCase(Cp1252ToUtf8(folder));
  const int dir = ApriCartellaGiornali(cartella.empty() ? std::string(".") : cartella);
  if (dir < 0) return elenco;
  elenco = GiornaliDaGuardare(dir, cartella);
  const std::string proprio = g_attivo ? g_attivo->Path() : std::string();
  g_budgetGiornali = kBudgetGiornali;
  g_budgetCopie = kBudgetCopie;
  for (const auto& [n, aperta] : elenco.nomi) {
    const std::string path = Assoluto(cartella + "/" + n);
    // This process's own journal is never opened here: closing a descriptor of it would drop its lock.
    if (path == proprio) continue;
    TLeftJournal j;
    j.Path = Utf8ToCp1252(path);
    j.Own = aperta;
    std::string perche;
    const int fd = ApriGiornale(dir, n, O_RDONLY, perche);
    if (fd < 0) {
      if (perche.empty()) continue;
      j.State = TLeftJournalState::Foreign;
      j.Reason = perche;
      out.push_back(std::move(j));
      continue;
    }
    guarda(n, std::move(j), fd, aperta);
  }
  close(dir);
  return elenco;
}
}  // namespace

TLeftLook LookAtLeftJournals(const std::string& folder, bool busyToo) {
  TLeftLook out;
  const GiornaliElencati elenco =
      GiroDiGiornali(folder, out.Journals, [&](const std::string&, TLeftJournal j, int fd, bool) {
        const bool occupato = Occupato(fd);
        if (occupato && !busyToo) {
          close(fd);
          return;
        }
        Testata t;
        const Lettura l = LeggiSoloTestata(fd, t);
        close(fd);
        if (l == Lettura::Valido) {
          j.Description = UnaRiga(t.descrizione);
          j.Station = NomePostazione(t);
          j.Holder = t.titolare;
          for (const std::string& n : t.bloccati) {
            TJournalSlot v;
            if (LeggiVoceSlot(n, v)) j.Slots.push_back(v);
          }
        }
        // Whether it is what its header says, and whether its undo can finish, its undo tells.
        if (occupato)
          j.State = TLeftJournalState::Busy;
        else if (l == Lettura::Valido && t.intera && !StessaPostazione(t))
          j.State = TLeftJournalState::OtherStation;
        out.Journals.push_back(std::move(j));
      });
  out.Cut = elenco.tagliato;
  out.Listed = elenco.voci;
  return out;
}

std::vector<TLeftJournal> FindLeftJournals(const std::string& folder, bool busyToo) {
  std::vector<TLeftJournal> out;
  // The look itself reads as much as a round's undos.
  int64_t leggibili = kBudgetGiornali;
  GiroDiGiornali(folder, out, [&](const std::string& n, TLeftJournal j, int fd, bool aperta) {
    if (Occupato(fd)) {
      if (busyToo) {
        // Its header only, read without its lock: the station and the posting the user waits for.
        std::string testa;
        Testata t;
        if (LeggiFino(fd, testa, 128 * 1024) && LeggiTestata(testa, t) == Lettura::Valido) {
          j.Description = UnaRiga(t.descrizione);
          j.Station = NomePostazione(t);
        }
        j.State = TLeftJournalState::Busy;
        out.push_back(std::move(j));
      }
      close(fd);
      return;
    }
    std::string byte;
    Giornale g;
    struct stat st{};
    bool letto = fstat(fd, &st) == 0 && LeggiFino(fd, byte, static_cast<size_t>(std::min<off_t>(st.st_size, kInizio)));
    Testata t;
    if (letto && LeggiTestata(byte, t) == Lettura::Valido && t.intera &&
        (!StessaPostazione(t) || (!aperta && static_cast<int64_t>(st.st_size) > leggibili))) {
      // Another station's: judged by its header, the rest left for its own station or the user's
      // word. One of this station past the bytes a look reads: its undo says whether it is done now.
      close(fd);
      j.Description = UnaRiga(t.descrizione);
      j.Station = NomePostazione(t);
      j.State = StessaPostazione(t) ? TLeftJournalState::Dead : TLeftJournalState::OtherStation;
      out.push_back(std::move(j));
      return;
    }
    if (letto && st.st_size > static_cast<off_t>(byte.size()))
      letto = LeggiFino(fd, byte, static_cast<size_t>(std::min<off_t>(st.st_size, kGiornaleMassimo)));
    leggibili -= std::min<int64_t>(leggibili, static_cast<int64_t>(byte.size()));
    close(fd);
    const Lettura l = letto ? LeggiGiornale(byte, n, g) : Lettura::Estraneo;
    j.Description = UnaRiga(g.testata.descrizione);
    j.Station = NomePostazione(g.testata);
    if (l == Lettura::Estraneo) {
      j.State = TLeftJournalState::Foreign;
      j.Reason = letto ? g.perche : "non può essere letto";
    } else if (g.annullate >= 0) {
      j.State = TLeftJournalState::Stuck;
    } else if (g.testata.intera && !StessaPostazione(g.testata)) {
      j.State = TLeftJournalState::OtherStation;
    }
    out.push_back(std::move(j));
  });
  return out;
}

TUndo UndoLeftJournal(const std::string& path, bool otherStationAllowed) {
  TUndo u;
  const std::string p = Cp1252ToUtf8(path);
  const std::string nome = p.substr(p.rfind('/') + 1);
  if (g_attivo && g_attivo->Path() == p) {
    u.Result = TUndoResult::Busy;
    return u;
  }
  if (!NomeDiGiornale(nome)) {
    u.Result = TUndoResult::Foreign;
    u.Reason = "non è il nome di un giornale";
    return u;
  }
  const int cartella = ApriCartellaGiornali(Cartella(p), &u.Reason);
  if (cartella < 0) {
    u.Result = TUndoResult::Foreign;
    if (u.Reason.empty()) u.Reason = "la sua cartella non può essere aperta";
    return u;
  }
  const Risultato r = AnnullaGiornale(cartella, nome, false, otherStationAllowed);
  close(cartella);
  switch (r.esito) {
    case Esito::Annullato: u.Result = TUndoResult::Undone; break;
    case Esito::Vivo: u.Result = TUndoResult::Busy; break;
    case Esito::AltraPostazione: u.Result = TUndoResult::OtherStation; break;
    case Esito::Scartato: u.Result = TUndoResult::Foreign; break;
    case Esito::NonRiuscito: u.Result = TUndoResult::Failed; break;
    case Esito::Rimandato: u.Result = TUndoResult::Deferred; break;
  }
  for (const std::string& f : r.files) u.Files.push_back(Utf8ToCp1252(f));
  u.FilesNamed = r.quantiFiles;
  for (const std::string& f : r.cambiati) u.Changed.push_back(Utf8ToCp1252(f));
  for (const std::string& f : r.fuori) u.Outside.push_back(Utf8ToCp1252(f));
  u.OutsideNamed = r.quantiFuori;
  u.Holder = r.testata.titolare;
  for (const std::string& n : r.testata.bloccati) {
    TJournalSlot t;
    if (LeggiVoceSlot(n, t))
      u.Slots.push_back(t);
    else if (n.empty() || n[0] != '/')
      u.Locks.push_back(n);
  }
  u.Reason = r.perche;
  u.Description = UnaRiga(r.testata.descrizione);
  u.Station = NomePostazione(r.testata);
  return u;
}

void ReleaseLeftJournalMemory() {
  g_riuso = Riuso{};
}

bool RollBackLeftJournal(const std::string& path, std::vector<std::string>* files) {
  const TUndo u = UndoLeftJournal(path);
  if (files && u.Result == TUndoResult::Undone) files->insert(files->end(), u.Files.begin(), u.Files.end());
  return u.Result == TUndoResult::Undone;
}

// ---------------------------------------------------------------- the file layer's side

namespace filejournal {

int CartellaSotto(const std::string& path, std::string& base) {
  int radice = -1;
  std::string rel;
  if (g_attivo && g_cartellaAttiva >= 0) {
    const std::string dati = Cartella(Cartella(g_attivo->Path()));
    const size_t n = dati == "/" ? 0 : dati.size();
    if (path.size() > n + 1 && path.compare(0, n, dati, 0, n) == 0 && path[n] == '/') {
      rel = path.substr(n + 1);
      // The data folder is the one that holds the journals' folder held open.
      radice = openat(g_cartellaAttiva, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
  }
  if (radice < 0 && rel.empty() && !g_seconda.empty()) {
    const size_t n = g_seconda == "/" ? 0 : g_seconda.size();
    if (path.size() > n + 1 && path.compare(0, n, g_seconda, 0, n) == 0 && path[n] == '/') {
      rel = path.substr(n + 1);
      radice = open(g_seconda.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // it may be a link itself
    }
  }
  if (rel.empty()) {
    errno = EXDEV;
    return -1;
  }
  if (radice < 0) return -1;
  if (!PercorsoValido(rel)) {
    close(radice);
    errno = EXDEV;
    return -1;
  }
  const int dir = ::CartellaSotto(radice, rel, base);
  const int e = errno;
  close(radice);
  errno = e;
  return dir;
}

bool Recording() { return g_attivo != nullptr && t_pausa == 0; }

int CartellaGiornale() { return g_attivo ? g_cartellaAttiva : -1; }

bool Cambiato(const std::string& path) { return FileJournalImpl::Cambiato(path); }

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
