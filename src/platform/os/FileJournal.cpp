// The posting itself (TFileJournal): its journal made and locked, the records gathered as the change
// set commits and written with the header in one write, forced with the journals' folder before any
// file changes, and the journal and its kept files removed once the files are changed (FileJournal.h
// tells the whole order). The journal's bytes and seal are JournalFormat.h's, putting files back
// JournalUndo.h's, the station that seals it JournalStation.h's, and the journals left by postings
// that did not end JournalLeft.h's.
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
#include "platform/os/JournalLeft.h"
#include "platform/os/JournalPending.h"
#include "platform/os/JournalStation.h"
#include "platform/os/JournalUndo.h"
#include "platform/os/Sha256.h"

inline namespace giornale {
TFileJournal* g_attivo = nullptr;
std::string g_seconda;  // the second working folder of postings, as the system names it
}  // namespace giornale

namespace {
std::string g_raccolti;  // records gathered by the commit, written and forced together
std::string g_intestazione;  // the active journal's header
std::string g_descrizione;   // the active journal's description
std::string g_titolare;               // who holds this process's named locks (SetJournalLocks)
std::vector<std::string> g_bloccati;  // the named locks this process holds
std::vector<std::string> g_slotTenuti;  // the slots it holds, as header entries (VoceSlot)
bool g_forzato = false;  // the active journal's records were forced
size_t g_quante = 0;     // records gathered by the commit (those of what files hold after included)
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
// The last path a change was told of, while it stays among the journal's files: a posting writes
// the same file record after record, and its place in the working folders is checked once.
std::string g_ultimoCambiato;
size_t g_posSigillo = 0;  // where the seal's fields lie in the active journal's header (0: none)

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
