// Locks between workstations that share one data folder: who holds each named lock, whether the
// run that holds a lock still lives, and the sweep of the locks of runs that died.
//
// Holders: "MultiNf.Chi" beside the list "MultiNf.Dat". Its first line is the list's state as this
// program last left it ("QORCHI1 inode size seconds nanoseconds"), then "NAME<tab>run" for each
// name this program listed; "+NAME<tab>run" for a name about to be appended, "=size<tab>crc" for a
// list about to be written whole. A list in any other state was changed by something else (an
// earlier version, a hand), and then no holder is trusted. A run is a token of 16 hex digits
// (TitolareQui). Runs: each run that takes a lock makes a file named by its token in the folder
// "MultiNf.Corse" of the data folder, holds an fcntl lock on it while it lives, and writes in it
// "QORCORSA1 write read", the values it stores in the slots it takes. A file there and unlocked is
// of a run that died: any station frees the slots that hold its values and takes its names off the
// list (unless a pending posting's journal names it: its undo hands them back), then removes the
// file. Every start sweeps (RilasciaBlocchiDiCorseMorte), and so does a station that finds a slot or
// a name busy; station 1's start keeps only the locks a run of this version accounts for
// (RinnovaBlocchiPrimaPostazione). All under the guards of qoGlobMu.cpp and qoGlobMuNomi.cpp.

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "common/qoDomand.h"
#include "common/qoServizi.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/Crc32.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileJournal.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "common/qoGlobMuInterno.h"

namespace qoGlobMu {

// This run among all the runs of every station: the holder the list of holders names (made anew
// in a process forked from this one).
const std::string& TitolareQui() {
  static std::string t;
  static pid_t di = 0;
  if (di != getpid()) {
    unsigned char r[8] = {};
    if (getrandom(r, sizeof r, 0) != static_cast<ssize_t>(sizeof r))
      for (unsigned char& c : r) c = static_cast<unsigned char>(std::random_device{}());
    char s[17];
    for (int i = 0; i < 8; ++i) std::snprintf(s + 2 * i, 3, "%02x", r[i]);
    t.assign(s, 16);
    di = getpid();
  }
  return t;
}

// ---- Who holds each name
//
// The list itself names no holder, and stations of older versions read it as it is. Beside it,
// "MultiNf.Chi" names, for each name this program took, the run that took it; its first line is the
// list's identity, size and time as this program last left it, so that a list changed by anything else (an
// older version, a hand) is seen, and then no holder in it is trusted. The caller holds the guard.
const char* const kNomeTitolari = "MultiNf.Chi";
constexpr int64_t kTitolariMassimo = 256 * 1024;

std::string PercorsoTitolari() { return UnisciPercorso(Cartelle.CartellaArchivi, kNomeTitolari); }

// The list's identity, size and time as the system has them now ("" when it is missing).
std::string StatoLista() {
  struct stat st{};
  if (stat(ResolveFileCase(Cp1252ToUtf8(PercorsoFileBloccati())).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return "QORCHI1 " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
         std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec);
}


// The line that names a name about to be appended, and its run: "+NAME<tab>run".
constexpr char kInArrivo = '+';

// Whether the list is as the state line `stato` describes it, but for the one line `nome` appended
// since (as AppendiNome writes it): the same file, grown by that line alone, ending with it. A run
// that died between its append and the next record of the holders leaves the list so.
bool SoloAggiunto(const std::string& stato, const std::string& nome) {
  unsigned long long ino = 0;
  long long dim = 0;
  if (std::sscanf(stato.c_str(), "QORCHI1 %llu %lld", &ino, &dim) != 2 || dim < 0) return false;
  struct stat st{};
  if (stat(ResolveFileCase(Cp1252ToUtf8(PercorsoFileBloccati())).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_ino) != ino)
    return false;
  for (const std::string& riga : {nome + "\r\n", "\n" + nome + "\r\n", "\r\n" + nome + "\r\n"}) {
    if (st.st_size != dim + static_cast<long long>(riga.size())) continue;
    TQorFile f;
    if (!f.OpenRead(PercorsoFileBloccati())) return false;
    std::string coda(riga.size(), '\0');
    const bool letta = f.ReadAt(dim, coda.data(), static_cast<int64_t>(coda.size()));
    f.Close();
    if (letta && coda == riga) return true;
  }
  return false;
}

// The line that tells the list about to be written whole in place of the one the state line
// describes (a release): "=" with the new list's size and CRC. A run that died between that write
// and the next record of the holders leaves the new list so, its holders those of the old one.
constexpr char kInUscita = '=';
constexpr int64_t kListaMassima = 16 << 20;

std::string ImprontaRighe(const std::string& byte) {
  char s[48];
  std::snprintf(s, sizeof s, "%c%lld\t%08x", kInUscita, static_cast<long long>(byte.size()),
                crc32x::Crc32(0, byte.data(), byte.size()));
  return s;
}

// The line for the list `righe` as ScriviLista writes it.
std::string ImprontaLista(const std::vector<std::string>& righe) {
  std::string b;
  for (const std::string& r : righe) b += r + "\r\n";
  return ImprontaRighe(b);
}

// The same line for the list as it is now, and its lines ("" when it cannot be read).
std::string ImprontaFileLista(std::vector<std::string>& righe) {
  righe.clear();
  const int64_t dim = FileSize(PercorsoFileBloccati());
  if (dim < 0 || dim > kListaMassima) return {};
  std::string b(static_cast<size_t>(dim), '\0');
  TQorFile f;
  if (!f.OpenRead(PercorsoFileBloccati())) return {};
  const bool letto = dim == 0 || f.ReadAt(0, b.data(), dim);
  const bool finito = f.SizeBytes() == dim;
  f.Close();
  if (!letto || !finito) return {};
  for (size_t da = 0; da < b.size();) {
    size_t a = b.find('\n', da);
    if (a == std::string::npos) a = b.size();
    righe.push_back(b.substr(da, (a > da && b[a - 1] == '\r' ? a - 1 : a) - da));
    da = a + 1;
  }
  return ImprontaRighe(b);
}

// The holders, when the list is as this program last left it (fidata); empty otherwise.
Titolari LeggiTitolari(bool* fidata) {
  Titolari t;
  if (fidata) *fidata = false;
  TJournalPause fuori;
  const int64_t dim = FileSize(PercorsoTitolari());
  if (dim <= 0 || dim > kTitolariMassimo) return t;
  std::vector<std::string> righe;
  {
    TQorTextFile f;
    f.OpenRead(PercorsoTitolari());
    if (!f.IsOpen()) {
      ControllaIoLettura("TitolariFileBloccati");
      return t;
    }
    std::string riga;
    while (f.ReadLine(riga)) righe.push_back(riga);
    f.Close();
  }
  if (righe.empty() || righe[0].empty()) return t;
  std::string arrivo, arrivoDi, uscita;
  for (size_t i = 1; i < righe.size(); ++i) {
    const size_t tab = righe[i].find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    if (righe[i][0] == kInUscita) {
      uscita = righe[i];
    } else if (righe[i][0] == kInArrivo) {
      arrivo = righe[i].substr(1, tab - 1);
      arrivoDi = righe[i].substr(tab + 1);
    } else {
      t[righe[i].substr(0, tab)] = righe[i].substr(tab + 1);
    }
  }
  if (righe[0] == StatoLista()) {
    if (fidata) *fidata = true;
    return t;
  }
  // The name about to be appended is in the list now, and nothing else changed: its run's.
  if (!arrivo.empty() && SoloAggiunto(righe[0], arrivo)) {
    t[arrivo] = arrivoDi;
    if (fidata) *fidata = true;
    return t;
  }
  // The list this program was writing in place of the old one is there whole: the old holders of
  // the names it still lists.
  std::vector<std::string> lista;
  if (!uscita.empty() && ImprontaFileLista(lista) == uscita) {
    const std::set<std::string> listati(lista.begin(), lista.end());
    for (auto it = t.begin(); it != t.end();) it = listati.count(it->first) ? std::next(it) : t.erase(it);
    if (fidata) *fidata = true;
    return t;
  }
  t.clear();
  return t;
}

// Written after every change of the list this program makes, with the list's new state; with
// inArrivo, just before the name is appended, naming it with this run; with nuova, just before the
// list is written whole again as those lines (RiscriviLista).
void ScriviTitolari(const Titolari& t, const std::string& inArrivo, const std::vector<std::string>* nuova) {
  TJournalPause fuori;
  TQorTextFile f;
  bool ok = f.CreateAside(PercorsoTitolari()) && f.WriteLine(StatoLista());
  for (auto it = t.begin(); ok && it != t.end(); ++it) ok = f.WriteLine(it->first + "\t" + it->second);
  if (ok && !inArrivo.empty()) ok = f.WriteLine(kInArrivo + inArrivo + "\t" + TitolareQui());
  if (ok && nuova) ok = f.WriteLine(ImprontaLista(*nuova));
  ok = ok && f.Commit();
  if (f.IsOpen()) f.Close();
  ControllaIoScrittura("TitolariFileBloccati");
}

// Writes the list again as nuove after a copy of it as it stands ("MultiNf.Sav"), the holders told
// of it before and after, so that at no moment a name is listed without its holder being known;
// the holders of names no longer listed go. The caller holds the guard. False when the list could
// not be written: the old one stays, with its holders.
bool RiscriviLista(Titolari& t, const std::vector<std::string>& nuove, const std::string& etichetta) {
  CopyFile(PercorsoFileBloccati(), PercorsoListaPrecedente(), true);
  ControllaIoScrittura(etichetta);
  ScriviTitolari(t, {}, &nuove);
  if (!ScriviLista(nuove, etichetta)) return false;
  const std::set<std::string> listati(nuove.begin(), nuove.end());
  for (auto it = t.begin(); it != t.end();) it = listati.count(it->first) ? std::next(it) : t.erase(it);
  ScriviTitolari(t);
  return true;
}

// ---- Whether the run that took a name still lives
//
// A run that lists a name first makes a file of its own, named by its token, in the folder
// "MultiNf.Corse" of the data folder, and holds a record lock on it for as long as it lives: the
// kernel (or the file server) lets go of it when the process ends, however it ends. A name whose
// holder's file is there and unlocked is of a run that died, and any station takes it off the list
// (the next start of any station, or one that finds the name busy). A holder without a file (a run
// of the previous version, or one that could not make it) counts as alive: its names stay until
// station 1 clears the list, as before. Backups copy the data folder's files, not its folders, so
// no copy ever opens and closes a run's own file (which would let go of its lock).
const char* const kCartellaCorse = "MultiNf.Corse";

std::string CartellaCorse() {
  return ResolveFileCase(Cp1252ToUtf8(UnisciPercorso(Cartelle.CartellaArchivi, kCartellaCorse)));
}

// A token as TitolareQui makes it: anything else read from the shared folder names no file.
bool TokenCorsa(const std::string& t) {
  return t.size() == 16 && t.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The folder, opened without following a link in its place; -1 when it is not there (or not a folder).
int ApriCartellaCorse(bool crea) {
  const std::string c = CartellaCorse();
  if (crea && mkdir(c.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  return open(c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// This run's file: the process and folder it was made for, and the descriptor that holds its lock
// (never opened a second time by this process: closing any descriptor of it would let the lock go).
// valori: the file holds the values this run stores in the slots it takes (ScriviValoriCorsa).
struct CorsaQui {
  pid_t di = 0;
  std::string cartella;
  int fd = -1;
  bool valori = false;
};
CorsaQui g_corsa;

// What a run's file holds: one line with its write and read values of the slots (SegnoQui,
// LetturaQui), so that a station finding that run dead frees the slots that still hold them.
constexpr char kFirmaCorsa[] = "QORCORSA1";
constexpr size_t kCorsaMassima = 64;

std::string ValoriCorsa(int32_t segno, int32_t lettura) {
  return std::string(kFirmaCorsa) + " " + std::to_string(segno) + " " + std::to_string(lettura) + "\n";
}

// The values a run's file names; false for anything else (the file is the shared folder's: any
// station, or anybody, may have written it).
bool LeggiValoriCorsa(const char* testo, size_t n, int32_t& segno, int32_t& lettura) {
  const std::string s(testo, n);
  long long a = 0, b = 0;
  char fine = 0;
  if (std::sscanf(s.c_str(), "QORCORSA1 %lld %lld%c", &a, &b, &fine) != 3 || fine != '\n') return false;
  if (s != ValoriCorsa(static_cast<int32_t>(a), static_cast<int32_t>(b))) return false;
  segno = static_cast<int32_t>(a);
  lettura = static_cast<int32_t>(b);
  return segno > kValoreScrittura && lettura > 1 && lettura < kValoreScrittura;
}

// Makes this run's file in the data folder and locks it, once per process and folder. False when it
// cannot: the names this run takes then stay listed after it dies, as with earlier versions.
bool CorsaViva() {
  const std::string c = CartellaCorse();
  if (g_corsa.di == getpid() && g_corsa.cartella == c && g_corsa.fd >= 0) return true;
  // A descriptor inherited from the process this one was forked from holds no lock of this one's.
  if (g_corsa.fd >= 0) close(g_corsa.fd);
  g_corsa = {getpid(), c, -1};
  const int dir = ApriCartellaCorse(true);
  if (dir < 0) return false;
  const std::string& t = TitolareQui();
  for (int tentativo = 0; tentativo < 5 && g_corsa.fd < 0; ++tentativo) {
    const int fd = openat(dir, t.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) break;
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    struct stat a{}, b{};
    // Still under its name once locked: a sweep that found it unlocked an instant before removes
    // it only while holding its lock, so a file locked here and still named is this run's for good.
    if (fcntl(fd, F_SETLK, &fl) == 0 && fstat(fd, &a) == 0 && S_ISREG(a.st_mode) &&
        fstatat(dir, t.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev) {
      g_corsa.fd = fd;
      // Written once the lock is ours, before any slot gets them: a run that dies leaves them for
      // the station that finds it dead. No forced write: a power cut ends every run, and station
      // 1's start makes the lock file anew.
      const std::string v = ValoriCorsa(SegnoQui(), LetturaQui());
      g_corsa.valori = ftruncate(fd, 0) == 0 && pwrite(fd, v.data(), v.size(), 0) == static_cast<ssize_t>(v.size());
      break;
    }
    close(fd);
    usleep(1000);
  }
  close(dir);
  return g_corsa.fd >= 0;
}

// Whether this run's file holds its slot values: the slots it takes outside a posting get them
// then, so that a station that finds it dead can free them.
bool CorsaConValori() {
  if (g_corsa.di == getpid() && g_corsa.fd >= 0 && g_corsa.cartella == CartellaCorse()) return g_corsa.valori;
  // Not where the lock file is missing: the network is taken for down, and nothing is written.
  if (Rete.UscitaRete || !FileExists(PercorsoInfoMu())) return false;
  return CorsaViva() && g_corsa.valori;
}

// Whether the run of token t died: its file is there and nobody holds its lock. False for this
// run's own, and for a token without a file (alive, or not to be told).
// The file of the run of token t opened for reading (-1 when it is not there, or not a regular
// file), with whether nobody holds its lock.
int ApriCorsa(int dir, const std::string& t, bool& morta) {
  morta = false;
  const int fd = openat(dir, t.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st{};
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_GETLK, &fl) != 0) {
    close(fd);
    return -1;
  }
  morta = fl.l_type == F_UNLCK;
  return fd;
}

bool CorsaMorta(int dir, const std::string& t) {
  if (!TokenCorsa(t) || t == TitolareQui()) return false;
  bool morta = false;
  const int fd = ApriCorsa(dir, t, morta);
  if (fd >= 0) close(fd);
  return morta;
}

// Removes the file of a run that died, holding its lock meanwhile (CorsaViva).
void RimuoviCorsa(int dir, const std::string& t) {
  if (!TokenCorsa(t) || t == TitolareQui()) return;
  const int fd = openat(dir, t.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st{};
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETLK, &fl) == 0) unlinkat(dir, t.c_str(), 0);
  close(fd);
}

// The runs' files of the folder, each read once: which died, and the slot values each names. A run
// that died inside a posting whose journal is still pending counts as alive here: its undo puts
// the files back and hands its locks back, and until then nobody may read what it left.
struct CorseLette {
  std::map<std::string, bool> morte;  // token -> dead, for every file read
  std::set<int32_t> segniMorti, lettureMorte, segniVivi, lettureVive;
  std::map<std::string, std::pair<int32_t, int32_t>> valoriMorti;  // token -> its values
  std::set<std::string> sospese;  // holders the pending journals name
};

void TrattieniSospese(CorseLette& c);

CorseLette LeggiCorse(int dir) {
  CorseLette c;
  // This run's own values are alive whether or not its file holds them.
  c.segniVivi.insert(SegnoQui());
  c.lettureVive.insert(LetturaQui());
  std::vector<std::string> file;
  const int copia = fcntl(dir, F_DUPFD_CLOEXEC, 0);
  if (DIR* d = copia >= 0 ? fdopendir(copia) : nullptr) {
    int letti = 0;
    while (dirent* e = readdir(d)) {
      if (++letti > 100000) break;
      if (TokenCorsa(e->d_name) && e->d_name != TitolareQui()) file.push_back(e->d_name);
    }
    closedir(d);
  } else if (copia >= 0) {
    close(copia);
  }
  for (const std::string& t : file) {
    bool morta = false;
    const int fd = ApriCorsa(dir, t, morta);
    if (fd < 0) continue;
    char testo[kCorsaMassima];
    const ssize_t n = pread(fd, testo, sizeof testo, 0);
    close(fd);
    c.morte[t] = morta;
    int32_t segno = 0, lettura = 0;
    if (n > 0 && LeggiValoriCorsa(testo, static_cast<size_t>(n), segno, lettura)) {
      (morta ? c.segniMorti : c.segniVivi).insert(segno);
      (morta ? c.lettureMorte : c.lettureVive).insert(lettura);
      if (morta) c.valoriMorti[t] = {segno, lettura};
    }
  }
  TrattieniSospese(c);
  return c;
}

void TrattieniSospese(CorseLette& c) {
  const auto sospesi = RegistrazioniPerBlocchi().BlocchiInSospeso;
  if (!sospesi) return;
  bool morta = false;
  for (const auto& [tok, m] : c.morte) morta = morta || m;
  if (!morta) return;
  std::vector<std::string> titolari;
  std::vector<int32_t> v;
  sospesi(titolari, v);
  c.sospese.insert(titolari.begin(), titolari.end());
  const std::set<int32_t> valori(v.begin(), v.end());
  for (auto& [tok, m] : c.morte) {
    if (!m) continue;
    const auto suoi = c.valoriMorti.find(tok);
    const bool nominati = suoi != c.valoriMorti.end() &&
                          (valori.count(suoi->second.first) || valori.count(suoi->second.second));
    if (!c.sospese.count(tok) && !nominati) continue;
    m = false;
    if (suoi != c.valoriMorti.end()) {
      c.segniVivi.insert(suoi->second.first);
      c.lettureVive.insert(suoi->second.second);
      c.valoriMorti.erase(suoi);
    }
  }
}

// Frees, in the lock file `info` (whose slots' range the caller does not hold), every slot of a
// file family that holds a value of a run that died and of no run alive: that run can never
// release it. A write slot of the master data tells every station to read its archive again, as
// the release would have. Returns the dead runs none of whose values a slot still holds (their
// files may go), and counts the slots freed; none when the lock file could not be read or written,
// so that no dead run's file goes while a slot may still name it.
std::set<std::string> LiberaSlotDeiMorti(const CorseLette& c, TQorFile& info, int& liberati) {
  std::set<std::string> sgombre;
  liberati = 0;
  std::set<int32_t> rimasti;  // values of dead runs that slots still hold
  if (!c.segniMorti.empty() || !c.lettureMorte.empty()) {
    TFileLock slot;
    if (!slot.Lock(info.Handle(), 0, kByteSlot)) {
      ScriviLogDebug("@ lock LiberaSlotDeiMorti Errore IO ", slot.LastError());
      return sgombre;
    }
    const int64_t record = info.Size();
    for (int rec = 1; rec <= kUltimoSlot && rec < record; ++rec) {
      int32_t v = 0;
      if (!SlotDiArchivio(rec)) continue;
      if (!LeggiSlot(info, rec, v)) return sgombre;
      const bool scrittura = c.segniMorti.count(v) && !c.segniVivi.count(v);
      const bool lettura = c.lettureMorte.count(v) && !c.lettureVive.count(v);
      if (!scrittura && !lettura) {
        if (c.segniMorti.count(v) || c.lettureMorte.count(v)) rimasti.insert(v);
        continue;
      }
      if (!ScriviSlot(info, rec, 0)) return sgombre;
      ++liberati;
      ScriviLogDebug("@11 Archivio di una postazione terminata sbloccato " + FormattaIntero(rec), v);
      if (scrittura && SlotConAvvisi(rec))
        for (int i = 1; i <= PostazioniInUso(); ++i) ScriviSlot(info, SlotAvviso(rec, i), kAvvisoModifica);
    }
    if (!ControllaIoScrittura("LiberaSlotDeiMorti")) return sgombre;
  }
  for (const auto& [tok, morta] : c.morte) {
    if (!morta) continue;
    const auto v = c.valoriMorti.find(tok);
    if (v == c.valoriMorti.end() || (!rimasti.count(v->second.first) && !rimasti.count(v->second.second)))
      sgombre.insert(tok);
  }
  return sgombre;
}

// Frees the slots of runs that died (LiberaSlotDeiMorti), the lock file opened for it; true when
// one was freed. For a station that finds a slot busy, before it waits or asks.
bool LiberaSlotDiCorseMorte() {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  const int dir = ApriCartellaCorse(false);
  if (dir < 0) return false;
  const CorseLette c = LeggiCorse(dir);
  close(dir);
  if (c.segniMorti.empty() && c.lettureMorte.empty()) return false;
  TQorFile f;
  f.OpenReadWrite(PercorsoInfoMu(), 4);
  if (!ControllaIoLettura("LiberaSlotDeiMorti") || !f.IsOpen()) return false;
  int liberati = 0;
  LiberaSlotDeiMorti(c, f, liberati);
  f.Close();
  return liberati > 0;
}

// Under the guard (the lock file info, held on the list's byte): frees the slots of runs that died,
// takes off the list every name whose run died, with its holder, and removes the files of the runs
// that died and hold neither a slot nor a name now (with orfani, also every file of a dead run that
// no holder names: a run that ended without dying, or died before it listed a name). Names only
// while the list is as this program left it: a holder is never trusted otherwise. The names taken
// off.
std::vector<std::string> TogliNomiDeiMorti(TQorFile& info, bool orfani) {
  std::vector<std::string> liberati;
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  const int dir = ApriCartellaCorse(false);
  if (dir < 0) return liberati;
  const CorseLette lette = LeggiCorse(dir);
  int slotLiberati = 0;
  const std::set<std::string> sgombre = LiberaSlotDeiMorti(lette, info, slotLiberati);
  RecuperaLista("TogliNomiDeiMorti");
  std::vector<std::string> righe;
  bool fidata = false;
  Titolari t;
  if (!ListaMancante() && LeggiRigheLista(PercorsoFileBloccati(), "TogliNomiDeiMorti", righe)) t = LeggiTitolari(&fidata);
  if (!fidata) {
    close(dir);
    return liberati;
  }
  std::map<std::string, bool> morte;  // token -> dead
  const auto morta = [&](const std::string& tok) {
    auto it = morte.find(tok);
    if (it == morte.end()) {
      const auto letta = lette.morte.find(tok);
      const bool m = letta != lette.morte.end() ? letta->second : !lette.sospese.count(tok) && CorsaMorta(dir, tok);
      it = morte.emplace(tok, m).first;
    }
    return it->second;
  };
  std::vector<std::string> nuove;
  for (const std::string& r : righe) {
    const auto it = t.find(r);
    if (it != t.end() && morta(it->second))
      liberati.push_back(r);
    else
      nuove.push_back(r);
  }
  if (!liberati.empty()) {
    if (!RiscriviLista(t, nuove, "TogliNomiDeiMorti")) {
      close(dir);
      return {};
    }
    ScriviLogDebug("@10 Nomi di postazioni terminate tolti dalla lista", static_cast<int>(liberati.size()));
  }
  // A dead run's file goes only once the slots are seen free of its values: read before its
  // slots were looked at, it may still name some.
  std::set<std::string> nominati;
  for (const auto& [nome, tok] : t) nominati.insert(tok);
  for (const auto& [tok, m] : morte)
    if (m && !nominati.count(tok) && sgombre.count(tok)) RimuoviCorsa(dir, tok);
  if (orfani)
    for (const std::string& tok : sgombre)
      if (!nominati.count(tok) && !morte.count(tok)) RimuoviCorsa(dir, tok);
  close(dir);
  return liberati;
}

// What station 1's start keeps of the locks: those that a run of this version accounts for, alive
// (its file is there and locked) or dead inside a posting whose journal is still pending (its undo
// hands them back). Everything else (the plain value of any station, a value or a holder no run's
// file names, every name of a list changed by anything but this program) is freed, so that a
// folder never stays locked for good.
struct BlocchiTenuti {
  CorseLette corse;
  std::set<std::string> titolariSospesi;
  std::set<int32_t> valoriSospesi;

  bool Slot(int32_t v) const {
    return v != 0 && (corse.segniVivi.count(v) || corse.lettureVive.count(v) || valoriSospesi.count(v));
  }
  bool Titolare(const std::string& tok) const {
    if (tok == TitolareQui()) return g_corsa.di == getpid() && g_corsa.fd >= 0 && g_corsa.cartella == CartellaCorse();
    const auto it = corse.morte.find(tok);
    return (it != corse.morte.end() && !it->second) || titolariSospesi.count(tok);
  }
};

BlocchiTenuti LeggiBlocchiTenuti() {
  BlocchiTenuti b;
  const int dir = ApriCartellaCorse(false);
  if (dir >= 0) {
    b.corse = LeggiCorse(dir);
    close(dir);
  } else {
    b.corse.segniVivi.insert(SegnoQui());
    b.corse.lettureVive.insert(LetturaQui());
  }
  if (const auto sospesi = RegistrazioniPerBlocchi().BlocchiInSospeso) {
    std::vector<std::string> titolari;
    std::vector<int32_t> valori;
    sospesi(titolari, valori);
    b.titolariSospesi.insert(titolari.begin(), titolari.end());
    for (int32_t v : valori)
      if (ValoreDiCorsa(v)) b.valoriSospesi.insert(v);
  }
  return b;
}

// Station 1's pass over the lock file, under the guard of the list (info) and then of the slots:
// session slots cleared, change notices kept, each slot of a file family kept or freed by who holds
// it; a freed write slot of the master data tells every station to read it again, as its release
// would have. The runs are read (into tenuti) under both guards: a run writes its values in its
// file before any slot gets them, and records itself as a name's holder before it lists it. False
// when the file is short or cannot be read or written: it is then made anew.
bool RinnovaSlot(TQorFile& info, BlocchiTenuti& tenuti, int& liberati) {
  liberati = 0;
  TFileLock guardia;
  if (!guardia.Lock(info.Handle(), 0, kByteSlot)) {
    ScriviLogDebug("@ lock RinnovaBlocchiPrimaPostazione Errore IO ", guardia.LastError());
    return false;
  }
  if (info.Size() < kRecordInfoMu) return false;
  tenuti = LeggiBlocchiTenuti();
  std::vector<int32_t> v(kRecordInfoMu, 0);
  for (int rec = 0; rec < kRecordInfoMu; ++rec)
    if (!LeggiSlot(info, rec, v[rec])) return false;
  std::vector<int32_t> nuovi = v;
  nuovi[0] = kIntestazioneInfoMu;
  for (int rec = 1; rec <= kUltimoSlot; ++rec) {
    if (!SlotDiArchivio(rec)) {
      if (rec < kPrimoSlotAvvisi) nuovi[rec] = 0;  // sessions, and slots nothing uses
      continue;
    }
    if (v[rec] == 0 || tenuti.Slot(v[rec])) continue;
    nuovi[rec] = 0;
    ++liberati;
    ScriviLogDebug("@12 Avvio postazione 1: archivio sbloccato " + FormattaIntero(rec), v[rec]);
    if (v[rec] >= kValoreScrittura && SlotConAvvisi(rec))
      for (int i = 1; i <= PostazioniInUso(); ++i) nuovi[SlotAvviso(rec, i)] = kAvvisoModifica;
  }
  unsigned char dati[4 * kRecordInfoMu];
  for (int rec = 0; rec < kRecordInfoMu; ++rec) CodificaSlot(nuovi[rec], dati + 4 * rec);
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  // The whole file in one write, in place: the other stations' OS locks are on this file.
  const bool ok = info.WriteAt(0, dati, kRecordInfoMu) && info.Seek(kRecordInfoMu) && info.Truncate();
  return ControllaIoScrittura("RinnovaBlocchiPrimaPostazione") && ok;
}

// Station 1's pass over the list, under its guard: the names whose holder a run of this version
// accounts for stay (after the first line "INIZIO"), the others go; a list that cannot be read, or
// was changed by anything but this program, starts again from "INIZIO" alone. False when the list
// could not be written.
bool RinnovaLista(const BlocchiTenuti& tenuti, int& liberati) {
  liberati = 0;
  const std::string inizio = NomeBlocco("Inizio");
  RecuperaLista("RinnovaBlocchiPrimaPostazione");
  std::vector<std::string> righe;
  bool fidata = false;
  Titolari t;
  if (ListaMancante() || LeggiRigheLista(PercorsoFileBloccati(), "RinnovaBlocchiPrimaPostazione", righe)) t = LeggiTitolari(&fidata);
  std::vector<std::string> nuove = {inizio};
  for (const std::string& r : righe) {
    if (r == inizio) continue;
    const auto it = t.find(r);
    if (fidata && it != t.end() && tenuti.Titolare(it->second))
      nuove.push_back(r);
    else
      ++liberati;
  }
  if (fidata && nuove == righe) return true;
  if (fidata) {
    if (!RiscriviLista(t, nuove, "RinnovaBlocchiPrimaPostazione")) return false;
  } else {
    // No holder is trusted: nothing to keep, nothing of the old list to keep aside.
    if (!ScriviLista(nuove, "RinnovaBlocchiPrimaPostazione")) return false;
    ScriviTitolari({});
  }
  if (liberati > 0) ScriviLogDebug("@12 Avvio postazione 1: nomi tolti dalla lista", liberati);
  return true;
}


bool TitolareInSospeso(const std::string& tok, int32_t valore) {
  const auto sospesi = RegistrazioniPerBlocchi().BlocchiInSospeso;
  if (!sospesi) return false;
  std::vector<std::string> titolari;
  std::vector<int32_t> valori;
  sospesi(titolari, valori);
  return (!tok.empty() && std::find(titolari.begin(), titolari.end(), tok) != titolari.end()) ||
         (valore != 0 && ValoreDiCorsa(valore) && std::find(valori.begin(), valori.end(), valore) != valori.end());
}

Titolarita TitolaritaNome(const std::string& nome) {
  std::string tok;
  {
    TGuardiaLista g;
    if (!g.Ok()) return Titolarita::InSospeso;  // nothing said beyond the question
    bool fidata = false;
    const Titolari t = LeggiTitolari(&fidata);
    const auto it = t.find(nome);
    if (!fidata || it == t.end()) return Titolarita::Ignota;
    tok = it->second;
  }
  return TitolaritaTitolare(tok);
}

Titolarita TitolaritaTitolare(const std::string& tok) {
  if (tok == TitolareQui()) return Titolarita::Viva;
  if (TokenCorsa(tok)) {
    const int dir = ApriCartellaCorse(false);
    if (dir >= 0) {
      bool morta = false;
      const int fd = ApriCorsa(dir, tok, morta);
      close(dir);
      if (fd >= 0) {
        close(fd);
        return morta ? Titolarita::InSospeso : Titolarita::Viva;  // a dead one left is a pending posting's
      }
    }
  }
  return TitolareInSospeso(tok, 0) ? Titolarita::InSospeso : Titolarita::Ignota;
}

Titolarita TitolaritaSlot(int rec) {
  int32_t v = 0;
  {
    TInfoMuBloccato info("GestFileMultiUt", 0, kByteSlot);
    if (!info.Ok() || !LeggiSlot(info.File(), rec, v)) return Titolarita::InSospeso;
  }
  if (v == 0) return Titolarita::InSospeso;  // freed meanwhile: nothing more to say
  const int dir = ApriCartellaCorse(false);
  if (dir >= 0) {
    const CorseLette c = LeggiCorse(dir);
    close(dir);
    if (c.segniVivi.count(v) || c.lettureVive.count(v)) return Titolarita::Viva;
  }
  return TitolareInSospeso({}, v) ? Titolarita::InSospeso : Titolarita::Ignota;
}

// What the busy question adds when the holder cannot be told alive or dead. Short: the question box
// has room for about five lines.
std::string ConsiglioOccupato(Titolarita chi) {
  if (chi != Titolarita::Ignota) return {};
  return "\nNon si sa se chi lo tiene è ancora in funzione (versione precedente o postazione spenta): chiudere il "
         "programma sugli altri computer, poi usare \"Sblocca Archivi\" sulla postazione 1 o riavviarla.";
}

// What station 1's override question adds: whether "Sì" lets two stations write one record.
std::string ConsiglioSblocco(Titolarita chi, const char* cosa) {
  if (chi == Titolarita::Viva) return std::string("\nLo tiene una postazione in funzione: con \"Sì\" ") + cosa + ".";
  if (chi == Titolarita::Ignota)
    return std::string("\nNon si sa se chi lo tiene è ancora in funzione: se lo è, con \"Sì\" ") + cosa + ".";
  return {};
}

// What the busy question adds when a posting finds its record held by a holder this version did
// not record: an earlier version's window, which would write back the whole record it read.
std::string ConsiglioAltraVersione() {
  return "\nÈ aperto su una postazione che non ha questa versione del programma (o non si può sapere): aggiornare "
         "il programma su tutte le postazioni, oppure chiuderlo su quella postazione.";
}


}  // namespace qoGlobMu

using qoGlobMu::BlocchiTenuti;
using qoGlobMu::RinnovaLista;
using qoGlobMu::RinnovaSlot;
using qoGlobMu::TGuardiaLista;
using qoGlobMu::TogliNomiDeiMorti;
using qoGlobMu::kByteSlot;

void RilasciaBlocchiDiCorseMorte() {
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return;
  TGuardiaLista g;
  if (g.Ok()) TogliNomiDeiMorti(g.File(), true);
}

bool RinnovaBlocchiPrimaPostazione() {
  if (Rete.UscitaRete) return false;
  if (!Rete.MultiUtenteOk) return CreaRecMultiUt();
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  // A missing file, or anything but a regular file of its full length, is made anew (a link or a
  // FIFO in its place is named there, and the start stops).
  struct stat st{};
  const bool intero = lstat(ResolveFileCase(Cp1252ToUtf8(PercorsoInfoMu())).c_str(), &st) == 0 &&
                      S_ISREG(st.st_mode) && st.st_size >= kByteSlot;
  if (!intero && !CreaRecMultiUt()) return false;
  for (int giro = 0; giro < 2; ++giro) {
    bool slotFatti = false, listaFatta = false;
    {
      TGuardiaLista g;
      if (g.Ok()) {
        BlocchiTenuti tenuti;
        int slot = 0, nomi = 0;
        slotFatti = RinnovaSlot(g.File(), tenuti, slot);
        if (slotFatti) listaFatta = RinnovaLista(tenuti, nomi);
      }
    }
    if (slotFatti) {
      // A list that could not be written is emptied as it always was, with its waits and questions.
      if (!listaFatta) AzzeraFileBloccati();
      return true;
    }
    // A lock file short or that cannot be read: made anew as it always was, and looked at again.
    if (giro == 0 && !CreaRecMultiUt()) return false;
  }
  return false;
}
