// Locks between workstations that share one data folder: the slots of the lock file "InfoMu.dat"
// and the named locks of the list "MultiNf.Dat".
//
// The files are the only coordination between stations. Every read-test-write of slots, and every
// scan-and-append or rewrite of the list, runs under an fcntl write lock on a byte range of the
// lock file, so that two stations never both find a slot (or a name) free and both take it, and a
// release never drops a name another station has just added. The OS lock is held only for the few
// file operations of one attempt, never across a wait or a question, and the kernel drops it when a
// process dies. Record locks belong to the process and any close of the same file drops them, so the
// guarded sections never open the lock file a second time.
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

namespace {

constexpr int kUltimoSlot = 410;
constexpr int kRecordInfoMu = kUltimoSlot + 1;
constexpr int32_t kIntestazioneInfoMu = kUltimoSlot;  // header record: the number of slots
constexpr int32_t kValoreScrittura = 10000;
constexpr int32_t kAvvisoModifica = 3;
// Change notices exist for the master-data slots only (51 to 58); any other slot plus the notice
// offset would land on a lock of another file family.
constexpr int kPrimoSlotAvvisi = 51, kUltimoSlotAvvisi = 58;
// Byte ranges of the lock file guarded by the OS lock: the slots, and (past the end of the file,
// which fcntl allows) one byte that stands for the named-lock list.
constexpr int64_t kByteSlot = 4 * kRecordInfoMu;
constexpr int64_t kByteLista = 1 << 20;

const char* const kNomeLista = "MultiNf.Dat";
const char* const kNomeListaPrecedente = "MultiNf.Sav";

// Session slots and change notices exist for stations 1 to 10 only.
constexpr int kMaxPostazioni = 10;

bool SlotConAvvisi(int slot) { return slot >= kPrimoSlotAvvisi && slot <= kUltimoSlotAvvisi; }

// Whether the slot guards a file family (not a session slot, not a change notice).
bool SlotDiArchivio(int slot) {
  constexpr int kPrimoAvviso = kPrimoSlotAvvisi + 140 + 10, kUltimoAvviso = kUltimoSlotAvvisi + 140 + 10 * kMaxPostazioni;
  return slot >= kPrimoSlotAvvisi && slot <= kUltimoSlot && (slot < kPrimoAvviso || slot > kUltimoAvviso);
}

// The stations the slots are kept for, whatever the settings hold.
int PostazioniInUso() { return LimitaValore(Rete.NumeroPostazioni, 1, kMaxPostazioni); }

// Whether this station has slots of its own: a number beyond the installation's stations would
// address another station's notices, or another file family's lock.
bool PostazioneInUso() { return Rete.NumPostazione >= 1 && Rete.NumPostazione <= PostazioniInUso(); }

// This station's session slot: its number kept within the installation's stations.
int SlotSessione() { return LimitaValore(Rete.NumPostazione, 1, PostazioniInUso()); }

// The notice of a master-data slot (51 to 58) for station 1 to 10: within 201 to 298.
int SlotAvviso(int slot, int postazione) { return slot + 140 + 10 * postazione; }

bool LeggiSlot(TQorFile& f, int rec, int32_t& v) {
  unsigned char b[4];
  if (!f.ReadAt(rec, b, 1)) return false;
  v = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}

void CodificaSlot(int32_t v, unsigned char* b) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
}

bool ScriviSlot(TQorFile& f, int rec, int32_t v) {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  unsigned char b[4];
  CodificaSlot(v, b);
  return f.WriteAt(rec, b, 1);
}

int32_t NuovoToken() {
  std::random_device rd;
  std::uniform_int_distribution<int32_t> d(1, 2147483637);
  return d(rd);
}

void CursoreAttesa() { Screen->SetCursor(crHourGlass); }
void CursoreNormale() { Screen->SetCursor(crDefault); }

// The lock file opened for reading and writing under the OS lock of one byte range: the slots, or
// the byte that stands for the named-lock list. Ok() is false when the file cannot be opened (the
// I/O check writes the debug line with the label) or the OS lock fails (a debug line with its error).
class TInfoMuBloccato {
 public:
  TInfoMuBloccato(const std::string& etichetta, int64_t inizio, int64_t lunghezza) {
    f_.OpenReadWrite(PercorsoInfoMu(), 4);
    aperto_ = ControllaIoLettura(etichetta) && f_.IsOpen();
    if (aperto_ && !guardia_.Lock(f_.Handle(), inizio, lunghezza)) {
      ScriviLogDebug("@ lock " + etichetta + " Errore IO ", guardia_.LastError());
      aperto_ = false;
    }
  }
  ~TInfoMuBloccato() {
    guardia_.Unlock();
    if (f_.IsOpen()) f_.Close();
  }
  bool Ok() const { return aperto_; }
  TQorFile& File() { return f_; }

 private:
  TJournalPause fuori_;  // declared first: it outlives the file
  TQorFile f_;
  TFileLock guardia_;
  bool aperto_ = false;
};

// Slots that workstation 1 went on with after "Sbloccare l'Archivio": the slot was left as the
// holder had it, so it is not this station's to release. One entry per override, true for a
// write lock.
std::map<int, std::vector<bool>> g_slotForzati;
// Slots kept until the open posting ends, each with whether a release asked for change notices.
std::map<int, bool> g_slotTenuti;
// The slots this run took inside a posting, with its own value (SegnoQui for writing, LetturaQui
// for reading), which the journal of the posting records: the undo of a posting whose process died
// frees them when they still hold it. An entry is made before the slot is written and goes after
// its release.
std::map<int, int32_t> g_slotSegnati;

// The named locks this run holds (as listed): a routine called while its caller already guards
// the same record (the print pass under the open document window) must neither wait for itself
// nor release its caller's lock.
std::set<std::string> g_nomiPresi;

// Whether this run met a record an earlier version's window held (AttendiNomeAltraVersione): its
// postings then list the names of the records they write, and the names listed so for the open
// posting, released as it ends.
bool g_altraVersione = false;
std::vector<std::string> g_nomiRegistrazione;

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

// A random value of this run's, from primo on, one of quanti: kept in valore, made anew in a process
// forked from this one (di, the process it was made for).
int32_t ValoreQui(int32_t& valore, pid_t& di, uint32_t primo, uint32_t quanti) {
  if (di != getpid()) {
    uint32_t r = 0;
    if (getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) r = std::random_device{}();
    valore = static_cast<int32_t>(primo + r % quanti);
    di = getpid();
  }
  return valore;
}

// The write value this run stores in the slots it keeps for a posting: 10000 or more, as every
// station reads a write lock, and this run's alone (made anew in a process forked from this one),
// so that a slot still holding it is still this run's, whoever cleared and took it in between.
int32_t SegnoQui() {
  static int32_t s = 0;
  static pid_t di = 0;
  constexpr uint32_t kPrimo = kValoreScrittura + 1;
  return ValoreQui(s, di, kPrimo, static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) - kPrimo + 1);
}

// The read value this run stores in the slots it takes for reading inside a posting: within 2 to
// 9999, as every station reads a read lock (1 is any station's), and this run's own as far as the
// range allows.
int32_t LetturaQui() {
  static int32_t s = 0;
  static pid_t di = 0;
  return ValoreQui(s, di, 2, kValoreScrittura - 2);
}

// Whether a value a journal records can only be a run's own (never 1 or 10000, which any station
// stores).
bool ValoreDiCorsa(int32_t v) { return (v > 1 && v < kValoreScrittura) || v > kValoreScrittura; }

void AnnunciaSlotSegnati() {
  std::vector<TJournalSlot> v;
  for (const auto& [slot, valore] : g_slotSegnati) v.push_back({slot, valore});
  SetJournalSlots(v);
}

// The name this run is about to list: the journal names it before the list does, so that a run
// killed in between leaves no name the undo of its posting does not know of.
std::string g_nomeInArrivo;

// A posting's journal names the locks this run holds, so that the undo of a posting whose
// process died hands them back.
void AnnunciaNomiPresi() {
  std::vector<std::string> nomi(g_nomiPresi.begin(), g_nomiPresi.end());
  if (!g_nomeInArrivo.empty() && !g_nomiPresi.count(g_nomeInArrivo)) nomi.push_back(g_nomeInArrivo);
  SetJournalLocks(TitolareQui(), nomi);
}
// Names the name in the journal until the attempt to take it ends (SegnaNomePreso after it).
class TNomeInArrivo {
 public:
  explicit TNomeInArrivo(const std::string& n) {
    g_nomeInArrivo = n;
    AnnunciaNomiPresi();
  }
  ~TNomeInArrivo() {
    g_nomeInArrivo.clear();
    AnnunciaNomiPresi();
  }
  TNomeInArrivo(const TNomeInArrivo&) = delete;
  TNomeInArrivo& operator=(const TNomeInArrivo&) = delete;
};
void SegnaNomePreso(const std::string& n) {
  if (g_nomiPresi.insert(n).second) AnnunciaNomiPresi();
}
void TogliNomePreso(const std::string& n) {
  if (g_nomiPresi.erase(n) != 0) AnnunciaNomiPresi();
}

// The kind of this station's override of the slot, forgotten as its release comes: 0 none,
// 1 read, 2 write.
int PrendiForzatura(int rec) {
  auto it = g_slotForzati.find(rec);
  if (it == g_slotForzati.end()) return 0;
  const bool scrittura = it->second.back();
  it->second.pop_back();
  if (it->second.empty()) g_slotForzati.erase(it);
  return scrittura ? 2 : 1;
}

// One attempt of GestFileMultiUt: true when the file was opened and the slot read. forzatura is
// the kind of this station's override of the slot being released (0 none, 1 read, 2 write).
// proprio is this run's own value of the slot (0 none): stored by a take, and, on a release, the
// value the slot must still hold to be this run's to free.
bool TentaOperazione(int rec, int operazione, bool valore, bool& flag, bool& risultato, int forzatura,
                     int32_t proprio) {
  TInfoMuBloccato info("GestFileMultiUt " + FormattaInteroVuoto(operazione), 0, kByteSlot);
  if (!info.Ok()) return false;
  TQorFile& f = info.File();
  int32_t v = 0;
  if (!LeggiSlot(f, rec, v)) {
    ControllaIoLettura("GestFileMultiUt " + FormattaInteroVuoto(operazione));
    return false;
  }
  switch (operazione) {
    case 0:  // take
      if (v == 0 && ScriviSlot(f, rec, proprio != 0 ? proprio : valore ? 1 : kValoreScrittura)) risultato = false;
      break;
    case 1: {  // release
      bool avvisi = false, scrivi = forzatura == 0;
      if (forzatura != 0) {
        // The slot's value is the holder's, not ours: it stays. What station 1 wrote under the
        // override is still announced to the others.
        ScriviLogDebug("@07 Fine sblocco archivio " + FormattaIntero(rec), v);
        avvisi = forzatura == 2 && valore && SlotConAvvisi(rec);
        risultato = false;
      } else if (proprio != 0 && v != proprio) {
        // Freed since (station 1's start, the unlock command) and free or another station's now.
        // What this run wrote under it is still announced to the others.
        ScriviLogDebug("@06 Chiusura file " + FormattaIntero(rec), v);
        avvisi = proprio >= kValoreScrittura && valore && SlotConAvvisi(rec);
        scrivi = false;
        risultato = false;
      } else if (proprio != 0) {
        v = 0;
        avvisi = proprio >= kValoreScrittura && valore && SlotConAvvisi(rec);
      } else if (v == 0) {
        ScriviLogDebug("@06 Chiusura file", rec);
      } else if (v >= kValoreScrittura) {
        v = 0;
        avvisi = valore && SlotConAvvisi(rec);
      } else if (v < 0) {
        v = 0;  // no lock value is negative: a damaged slot is left free
      } else {
        --v;
      }
      if (scrivi && ScriviSlot(f, rec, v)) risultato = false;
      if (avvisi)
        for (int i = 1; i <= PostazioniInUso(); ++i)
          if (i != Rete.NumPostazione) ScriviSlot(f, SlotAvviso(rec, i), kAvvisoModifica);
      if (flag && SlotConAvvisi(rec) && PostazioneInUso()) ScriviSlot(f, SlotAvviso(rec, Rete.NumPostazione), 0);
      break;
    }
    case 2:  // test and clear this station's notice
      if (v == 0)
        risultato = false;
      else
        ScriviSlot(f, rec, 0);
      break;
    case 3:  // session
      if (!flag) {
        if (v == 0)
          flag = true;  // cleared, e.g. by a new lock file: start a new session
        else if (v == Rete.TokenSessione)
          risultato = false;
      }
      if (flag) {
        Rete.TokenSessione = NuovoToken();
        ScriviSlot(f, rec, Rete.TokenSessione);
        flag = false;
        risultato = false;
      }
      break;
    default:
      break;
  }
  ControllaIoScrittura("GestFileMultiUt " + FormattaInteroVuoto(operazione));
  return true;
}

// Workstation 1 goes on with a busy slot without writing it: the holder keeps its lock value (and
// so its release and change notices), and this station remembers that it holds the slot by
// override, so that its own release leaves the slot to whoever holds it then. The override is
// logged with the value found.
void ForzaSlot(int rec, bool lettura) {
  int32_t v = -1;
  {
    TInfoMuBloccato info("GestFileMultiUt", 0, kByteSlot);
    if (info.Ok()) LeggiSlot(info.File(), rec, v);
  }
  ScriviLogDebug("@07 Sbloccare l'Archivio " + FormattaIntero(rec), v);
  g_slotForzati[rec].push_back(!lettura);
}

// The worker behind GestFileMultiUt; proprio is this run's own value of the slot (0: the plain 1 or
// 10000), as TentaOperazione takes it. forzato (when given) tells whether workstation 1 went on by
// override, without writing the slot.
bool GestisciSlot(int slot, int operazione, bool valore, bool& flag, int32_t proprio, bool* forzato);

// ---------------------------------------------------------------------------------------------
// Named-lock list

std::string NomeBlocco(const std::string& nome) { return Maiuscolo(EstraiNomeFile(nome)); }

std::string PercorsoListaPrecedente() { return UnisciPercorso(Cartelle.CartellaArchivi, kNomeListaPrecedente); }

// The OS lock that makes each scan-and-append or rewrite of the list one step for other stations.
class TGuardiaLista : public TInfoMuBloccato {
 public:
  TGuardiaLista() : TInfoMuBloccato("GuardiaFileBloccati", kByteLista, 1) {}
};

// The lines of a list file; false when it cannot be opened or read (the I/O check logs it).
bool LeggiRigheLista(const std::string& percorso, const std::string& etichetta, std::vector<std::string>& righe) {
  righe.clear();
  TQorTextFile f;
  f.OpenRead(percorso);
  if (!ControllaIoLettura(etichetta) || !f.IsOpen()) return false;
  std::string riga;
  while (f.ReadLine(riga)) righe.push_back(riga);
  const bool letto = f.LastError() == 0;
  f.Close();
  return letto;
}

// Writes the whole list aside and puts it in place in one step: a station stopped at any moment
// leaves the old list or the new one, never a missing or a short one. The caller holds the guard.
// The I/O result of the last write of the list that failed (0 after one that worked): a full disk
// is told as such, not as a network that is down.
int g_erroreLista = 0;

bool ScriviLista(const std::vector<std::string>& righe, const std::string& etichetta) {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  TQorTextFile f;
  bool ok = f.CreateAside(PercorsoFileBloccati());
  for (size_t i = 0; ok && i < righe.size(); ++i) ok = f.WriteLine(righe[i]);
  ok = ok && f.Commit();
  g_erroreLista = ok ? 0 : f.LastError();
  if (f.IsOpen()) f.Close();
  return ControllaIoScrittura(etichetta) && ok;
}

// A list found missing (deleted by hand, or lost by an older version stopped during a release) is
// taken back from its previous copy, so that the names it held stay held. The caller holds the guard.
void RecuperaLista(const std::string& etichetta) {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  if (FileExists(PercorsoFileBloccati()) || !FileExists(PercorsoListaPrecedente())) return;
  std::vector<std::string> righe;
  if (LeggiRigheLista(PercorsoListaPrecedente(), etichetta, righe) && ScriviLista(righe, etichetta))
    ScriviLogDebug("@09 Ripristino " + std::string(kNomeLista), static_cast<int>(righe.size()));
}

// Whether the list, under the guard and after RecuperaLista, is missing from a folder that is
// there: no station holds a name then (the list is only ever replaced whole, so no station is
// between a removal and a rewrite), and the list counts as empty. Retrying could never find it:
// every station would wait on "Rete non disponibile" until workstation 1 started again. A folder
// that cannot be reached still counts as an unreachable list.
bool ListaMancante() {
  const std::string lista = PercorsoFileBloccati();
  return !FileExists(lista) && DirectoryExists(ExtractFilePath(lista));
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

using Titolari = std::map<std::string, std::string>;  // name -> the run that took it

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
Titolari LeggiTitolari(bool* fidata = nullptr) {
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
void ScriviTitolari(const Titolari& t, const std::string& inArrivo = {}, const std::vector<std::string>* nuova = nullptr) {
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

// Who holds a busy lock, for the questions: a live run of this version, a run that died inside a
// posting still pending (its undo hands the lock back), or a holder that cannot be told alive or
// dead (an earlier version's station, a run that could not make its file, a list an earlier version
// changed).
enum class Titolarita { Viva, InSospeso, Ignota };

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

constexpr const char* kDueFinestre = "due finestre modificheranno lo stesso record";
constexpr const char* kDuePostazioni = "due postazioni scriveranno gli stessi file";

// Appends the (already reduced) name; the caller holds the guard. A last line left without its
// line end is finished first, so that the name never glues onto it; the name and its line end go
// in one write, so a station stopped meanwhile leaves the line whole or absent.
bool AppendiNome(const std::string& nome) {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  RecuperaLista("AggiungiFileBloccato");
  const std::string p = PercorsoFileBloccati();
  TQorFile f;
  f.OpenAppend(p);
  if (!ControllaIoScrittura("AggiungiFileBloccato") || !f.IsOpen()) return false;
  std::string riga = nome + "\r\n";
  const int64_t lunghezza = f.SizeBytes();
  char ultimo = '\n';
  bool ok = lunghezza >= 0;
  if (ok && lunghezza > 0) ok = f.ReadAt(lunghezza - 1, &ultimo, 1);
  if (ultimo == '\r')
    riga = "\n" + riga;
  else if (ultimo != '\n')
    riga = "\r\n" + riga;
  ok = ok && f.Seek(lunghezza) && f.WriteBytes(riga.data(), static_cast<int64_t>(riga.size()));
  ok = f.Close() && ok;
  return ControllaIoScrittura("AggiungiFileBloccato") && ok;
}

// Appends the name for this run, with its holder recorded before and after (LeggiTitolari), so
// that at no moment the name is listed without its run being known. The caller holds the guard
// and has named the name in the journal (TNomeInArrivo).
bool AppendiNomeQui(const std::string& nome) {
  CorsaViva();
  Titolari t = LeggiTitolari();
  ScriviTitolari(t, nome);
  if (!AppendiNome(nome)) return false;
  t[nome] = TitolareQui();
  ScriviTitolari(t);
  return true;
}

enum class EsitoLista { Libero, Occupato, NonAperto };

// One guarded attempt: scan the list for the name and append it when absent.
// The list's lines for a take, under the guard (a missing list is an empty one); false when it
// could not be read.
bool LeggiListaPerPrendere(std::vector<std::string>& righe) {
  RecuperaLista("PrendiFileBloccato");
  return ListaMancante() || LeggiRigheLista(PercorsoFileBloccati(), "PrendiFileBloccato", righe);
}

EsitoLista TentaPrendi(const std::string& nome) {
  TGuardiaLista g;
  std::vector<std::string> righe;
  if (!g.Ok() || !LeggiListaPerPrendere(righe)) return EsitoLista::NonAperto;
  // Listed for a run that died (its station killed, or switched off): taken off, then taken.
  if (std::find(righe.begin(), righe.end(), nome) != righe.end()) {
    const std::vector<std::string> liberati = TogliNomiDeiMorti(g.File(), false);
    if (std::find(liberati.begin(), liberati.end(), nome) == liberati.end()) return EsitoLista::Occupato;
  }
  return AppendiNomeQui(nome) ? EsitoLista::Libero : EsitoLista::NonAperto;
}

enum class NomeInRegistrazione { Libero, Preso, AltraVersione, NonAperto };

// One guarded look at the name of a record a posting writes: free or this version's (a holder
// recorded, alive or not: never in the way of a posting), or held by a holder this version did not
// record. With prendi a free name is listed for this run (the caller has named it in the journal).
NomeInRegistrazione GuardaNomeRegistrazione(const std::string& nome, bool prendi) {
  TGuardiaLista g;
  std::vector<std::string> righe;
  if (!g.Ok() || !LeggiListaPerPrendere(righe)) return NomeInRegistrazione::NonAperto;
  if (std::find(righe.begin(), righe.end(), nome) == righe.end()) {
    if (!prendi) return NomeInRegistrazione::Libero;
    return AppendiNomeQui(nome) ? NomeInRegistrazione::Preso : NomeInRegistrazione::NonAperto;
  }
  bool fidata = false;
  const Titolari t = LeggiTitolari(&fidata);
  return fidata && t.count(nome) ? NomeInRegistrazione::Libero : NomeInRegistrazione::AltraVersione;
}

// One guarded attempt of a release: the list as it stands becomes the previous copy
// "MultiNf.Sav", then the list is written again without the name. Both files are replaced whole,
// so the list never goes missing. False when the list could not be read.
bool TentaRilascia(const std::string& nome) {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  TGuardiaLista g;
  if (!g.Ok()) return false;
  RecuperaLista("SbloccaFileArchivio");
  if (ListaMancante()) return true;  // nothing listed, nothing to release
  const std::string lista = PercorsoFileBloccati();
  std::vector<std::string> righe;
  if (!LeggiRigheLista(lista, "SbloccaFileArchivio", righe)) return false;
  Titolari t = LeggiTitolari();
  righe.erase(std::remove(righe.begin(), righe.end(), nome), righe.end());
  // Without a new list the old one stays: no station loses its names.
  RiscriviLista(t, righe, "SbloccaFileArchivio");
  return true;
}

// The waits and the question between failed attempts on the list: true to try again.
bool RiprovaLista(int& tentativo) {
  ++tentativo;
  if (tentativo < 4) {
    AttendiSecondi(tentativo * 0.5);
    return true;
  }
  CursoreNormale();
  const bool pieno = g_erroreLista == ioDiskFull;
  g_erroreLista = 0;
  if (pieno) {
    if (ChiediSiNo("Il disco della cartella dati è pieno: impossibile scrivere " + PercorsoFileBloccati() +
                   ". Liberare spazio su disco, poi riprovare")) {
      tentativo = 0;
      return true;
    }
    Rete.UscitaRete = ChiediSiNo("Il disco della cartella dati è pieno. Vuoi uscire dal programma");
    return false;
  }
  if (ChiediSiNo("Rete non disponibile, riprovare")) {
    tentativo = 0;
    return true;
  }
  ChiediUscitaRete();
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lock file

std::string PercorsoInfoMu() {
  // The first request of the run comes before workstation 1 writes the file anew at start-up, so
  // the file's date still tells whether this is the first start of the day.
  if (Rete.StatoDataInfoMu == 0) ControllaDataInfoMu();
  return UnisciPercorso(Cartelle.CartellaServer, "InfoMu.dat");
}

std::string PercorsoFileBloccati() { return UnisciPercorso(Cartelle.CartellaArchivi, kNomeLista); }

void ControllaDataInfoMu() {
  const TDateTime d = LeggiDataFile(UnisciPercorso(Cartelle.CartellaServer, "InfoMu.dat"));
  if (d == 0 || CompattaDaData(Date()) - CompattaDaData(d) < 1)
    Rete.StatoDataInfoMu = 2;
  else
    Rete.StatoDataInfoMu = 1;
}

void AzzeraSlotForzati() {
  g_altraVersione = false;
  g_nomiRegistrazione.clear();
  g_slotForzati.clear();
  g_slotTenuti.clear();
  g_slotSegnati.clear();
  AnnunciaSlotSegnati();
}

RecRegistrazioniPerBlocchi& RegistrazioniPerBlocchi() {
  static RecRegistrazioniPerBlocchi r;
  return r;
}

namespace {
bool InRegistrazione() { return RegistrazioniPerBlocchi().InCorso && RegistrazioniPerBlocchi().InCorso(); }
bool RecuperaMorte() { return RegistrazioniPerBlocchi().RecuperaMorte && RegistrazioniPerBlocchi().RecuperaMorte(); }
}  // namespace

void TieniArchivioFinoAFineRegistrazione(int slot) {
  if (!Rete.MultiUtenteOk) return;
  g_slotTenuti.emplace(slot, false);
}

namespace {

// Takes the slot with this run's own value (lettura: LetturaQui, else SegnoQui), recorded in the
// posting's journal before it is written: a process that dies in between leaves a record whose
// value the slot does not hold, which the undo passes over. The result as BloccaArchivio.
bool PrendiSlotSegnato(int slot, bool lettura) {
  // The run's file names the value first: a run that dies holding the slot, with its posting's
  // journal gone or none, leaves it to the station that finds it dead.
  CorsaConValori();
  const int32_t valore = lettura ? LetturaQui() : SegnoQui();
  g_slotSegnati[slot] = valore;
  AnnunciaSlotSegnati();
  bool nessuno = false, forzato = false;
  const bool nonPreso = GestisciSlot(slot, 0, lettura, nessuno, valore, &forzato);
  if (nonPreso || forzato) {
    // Not written by this run: the slot is its holder's, never to be freed in this run's name.
    g_slotSegnati.erase(slot);
    AnnunciaSlotSegnati();
  }
  return nonPreso;
}

}  // namespace

bool BloccaArchivioFinoAFineRegistrazione(int slot) {
  if (!Rete.MultiUtenteOk) return false;
  if (g_slotTenuti.count(slot)) return false;  // ours until the posting ends
  bool nonPreso;
  if (g_slotSegnati.count(slot)) {
    // Already this run's, under its own value: taken again as any holder would (and waited for).
    bool nessuno = false;
    nonPreso = GestFileMultiUt(slot, 0, false, nessuno);
  } else {
    nonPreso = PrendiSlotSegnato(slot, false);
  }
  if (!nonPreso) g_slotTenuti.emplace(slot, false);
  return nonPreso;
}

void LasciaArchiviTenuti() {
  std::map<int, bool> tenuti;
  tenuti.swap(g_slotTenuti);
  // Each release forgets its record once the slot is free (SbloccaArchivio).
  for (const auto& [slot, notifica] : tenuti) SbloccaArchivio(slot, notifica, false);
  std::vector<std::string> nomi;
  nomi.swap(g_nomiRegistrazione);
  for (const std::string& n : nomi) SbloccaFileArchivio(n);
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraSlotForzati);

bool PrimoAvvioDelGiorno() { return Rete.MultiUtenteOk && Rete.PrimaPostazioneOk && Rete.StatoDataInfoMu == 1; }

bool ContrMaxRecMultiUt(int slot) {
  if (slot >= 0 && slot <= kUltimoSlot) return false;
  ScriviLogDebug("@05 ContrMaxRecMultiUt", slot);
  return true;
}

bool GestFileMultiUt(int slot, int operazione, bool valore, bool& flag) {
  return GestisciSlot(slot, operazione, valore, flag, 0, nullptr);
}

namespace {

bool GestisciSlot(int slot, int operazione, bool valore, bool& flag, int32_t proprio, bool* forzato) {
  if (forzato) *forzato = false;
  if (!Rete.MultiUtenteOk) return false;
  if (Rete.UscitaRete) return true;
  int rec = slot;
  if (operazione == 2) {
    // A station without slots of its own has no notice to test (the record would be another
    // station's notice or another family's lock).
    if (!PostazioneInUso()) return false;
    const int64_t avviso = static_cast<int64_t>(slot) + 140 + 10 * static_cast<int64_t>(Rete.NumPostazione);
    rec = static_cast<int>(std::min<int64_t>(avviso, std::numeric_limits<int>::max()));
  } else if (operazione == 3) {
    rec = SlotSessione();
  }
  if (ContrMaxRecMultiUt(rec)) return true;
  // A slot without notices has no notice to test either.
  if (operazione == 2 && !SlotConAvvisi(slot)) return false;

  // A release of a slot held by override is that override's end, whatever happens to the file.
  const int forzatura = operazione == 1 ? PrendiForzatura(rec) : 0;
  bool nonFatto = true;  // the result: true until the operation is done
  CursoreAttesa();
  int tentativo = 0;
  bool recuperate = false, sgombrate = false;
  for (;;) {
    const bool aperto = TentaOperazione(rec, operazione, valore, flag, nonFatto, forzatura, proprio);
    if (aperto && (operazione != 0 || !nonFatto)) break;
    // Held by a run that died (killed, or switched off, at any station)? Freed at once, as a name.
    if (aperto && !sgombrate) {
      sgombrate = true;
      if (LiberaSlotDiCorseMorte()) continue;
    }
    ++tentativo;
    AttendiSecondi(tentativo * 0.5);
    if (tentativo <= 3) continue;
    tentativo = 0;
    // Held by a posting whose station died? Its undo frees the slot: once, before the question.
    if (aperto && !recuperate) {
      recuperate = true;
      if (RecuperaMorte()) continue;
    }
    CursoreNormale();
    const Titolarita chi = aperto ? TitolaritaSlot(rec) : Titolarita::InSospeso;
    if (ChiediSiNo(aperto ? "Archivio occupato, riprovare" + ConsiglioOccupato(chi) : "Rete non disponibile, riprovare")) {
      CursoreAttesa();
      continue;
    }
    if (aperto) {
      if (Rete.PrimaPostazioneOk && ChiediSiNo("Sbloccare l'Archivio" + ConsiglioSblocco(chi, kDuePostazioni))) {
        ForzaSlot(rec, valore);
        nonFatto = false;
        if (forzato) *forzato = true;
      }
    } else {
      ChiediUscitaRete();
    }
    break;
  }
  CursoreNormale();
  return nonFatto;
}

}  // namespace

bool BloccaArchivio(int slot, bool lettura) {
  if (Rete.MultiUtenteOk && g_slotTenuti.count(slot)) return false;  // ours until the posting ends
  // The slot gets this run's own value, which its file in "MultiNf.Corse" names (and, inside a
  // posting, the journal records first), so that a station finding this run dead frees it. Without
  // that file, outside a posting, the plain value of any station.
  if (Rete.MultiUtenteOk && !g_slotSegnati.count(slot) && (InRegistrazione() || CorsaConValori()))
    return PrendiSlotSegnato(slot, lettura);
  bool nessuno = false;
  const bool nonPreso = GestFileMultiUt(slot, 0, lettura, nessuno);
  return nonPreso;
}

bool SbloccaArchivio(int slot, bool notifica, bool azzeraAvviso) {
  if (auto it = g_slotTenuti.find(slot); Rete.MultiUtenteOk && it != g_slotTenuti.end()) {
    it->second = it->second || notifica;
    return false;
  }
  bool azzera = azzeraAvviso;
  const auto segnato = g_slotSegnati.find(slot);
  if (!Rete.MultiUtenteOk || segnato == g_slotSegnati.end()) return GestFileMultiUt(slot, 1, notifica, azzera);
  const bool nonFatto = GestisciSlot(slot, 1, notifica, azzera, segnato->second, nullptr);
  // The record goes once the slot no longer holds this run's value: a slot the lock file could
  // not be reached for stays recorded, as it stays held.
  if (!nonFatto) {
    g_slotSegnati.erase(slot);
    AnnunciaSlotSegnati();
  }
  return nonFatto;
}

bool ControllaModificaArchivio(int slot) {
  bool nessuno = false;
  const bool avvisato = GestFileMultiUt(slot, 2, false, nessuno);
  return avvisato;
}

bool ControllaSessioneUtente(bool& nuovaSessione) {
  const TDateTime adesso = Now();
  const double ora = adesso - std::floor(adesso);
  if (ora <= Rete.OraControlloSessione) return false;
  if (!nuovaSessione) {
    Rete.OraControlloSessione = ora + 300.0 / 86400.0;
    if (Rete.OraControlloSessione >= 1) Rete.OraControlloSessione = 0;
  }
  return GestFileMultiUt(1, 3, false, nuovaSessione);
}

void UtentiCollegati(bool azzera, std::string& lista) {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  lista.clear();
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return;
  for (int tentativo = 1; tentativo <= 4; ++tentativo) {
    {
      TInfoMuBloccato info("UtentiCollegati", 0, kByteSlot);
      if (info.Ok()) {
        TQorFile& f = info.File();
        const int64_t record = f.Size();
        if (azzera) {
          const int rec = SlotSessione();
          if (record > rec) ScriviSlot(f, rec, 0);
        } else {
          for (int n = 1; n <= PostazioniInUso(); ++n) {
            int32_t v = 0;
            if (record > n && LeggiSlot(f, n, v) && v != 0)
              lista = AggiungiSuffissoSpazio(lista, " - ") + FormattaIntero(n);
          }
        }
        ControllaIoScrittura("UtentiCollegati");
        return;
      }
    }
    AttendiSecondi(tentativo * 0.5);
  }
}

std::string LeggiUtentiCollegati() {
  std::string lista;
  UtentiCollegati(false, lista);
  return lista;
}

void ScollegaUtente() {
  std::string lista;
  UtentiCollegati(true, lista);
}

void AvvisaUtentiCollegati() {
  if (!Rete.MultiUtenteOk) return;
  const std::string collegati = LeggiUtentiCollegati();
  // This station's own number is blanked out, as a number (station 1 leaves "10" whole); any other
  // number left is a station to warn of, whether or not this one's own session is listed.
  const std::string propria = FormattaIntero(Rete.NumPostazione);
  std::string lista;
  bool altre = false;
  for (size_t i = 0; i < collegati.size();) {
    if (collegati[i] < '0' || collegati[i] > '9') {
      lista += collegati[i++];
      continue;
    }
    size_t j = i;
    while (j < collegati.size() && collegati[j] >= '0' && collegati[j] <= '9') ++j;
    const std::string numero = collegati.substr(i, j - i);
    altre = altre || numero != propria;
    lista += numero == propria ? std::string(" ") : numero;
    i = j;
  }
  if (!altre) return;
  lista = TogliSpazi(lista);
  MostraMessaggio(
      "Attenzione! Per questioni di integrità dei dati fare uscire dal programma gli altri Utenti (utenti collegati " +
      lista + ")");
}

bool CreaRecMultiUt() {
  TJournalPause fuori;  // shared with every station: never undone by a posting's journal
  const std::string p = PercorsoInfoMu();
  TQorFile f;
  // Opened without emptying, so that the file is emptied only under the OS lock.
  f.OpenAppend(p, 4);
  ControllaIoScrittura("CreaRecMultiUt");
  bool ok = f.IsOpen();
  if (ok) {
    TFileLock guardia;
    if (!guardia.Lock(f.Handle(), 0, kByteSlot))
      ScriviLogDebug("@ lock CreaRecMultiUt Errore IO ", guardia.LastError());
    unsigned char dati[4 * kRecordInfoMu] = {};
    CodificaSlot(kIntestazioneInfoMu, dati);
    ok = guardia.Locked() && f.Seek(0) && f.Truncate() && f.Write(dati, kRecordInfoMu);
    guardia.Unlock();
    ok = f.Close() && ok;
    ControllaIoScrittura("CreaRecMultiUt");
  }
  if (!ok) MostraErrore("Apertura file " + p);
  return ok;
}

bool ControllaSoloServer() {
  if (Rete.MultiUtenteOk && Rete.NumPostazione != 1) {
    MostraErrore("Opzione utilizzabile solo dal Server");
    return true;
  }
  return false;
}

void ChiediUscitaRete() { Rete.UscitaRete = ChiediSiNo("La rete potrebbe essere non attiva. Vuoi uscire dal programma"); }

// ---------------------------------------------------------------------------------------------
// Named-lock list

bool PrendiFileBloccato(bool& aperto, const std::string& nome) {
  aperto = true;
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return true;
  const std::string n = NomeBlocco(nome);
  TNomeInArrivo arrivo(n);
  int tentativo = 0;
  for (;;) {
    const EsitoLista esito = TentaPrendi(n);
    if (esito == EsitoLista::Libero) SegnaNomePreso(n);
    if (esito != EsitoLista::NonAperto) return esito == EsitoLista::Libero;
    if (!RiprovaLista(tentativo)) {
      aperto = false;
      return false;
    }
  }
}

void AggiungiFileBloccato(const std::string& nome) {
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return;
  const std::string n = NomeBlocco(nome);
  TNomeInArrivo arrivo(n);
  int tentativo = 0;
  for (;;) {
    {
      TGuardiaLista g;
      if (g.Ok() && AppendiNomeQui(n)) {
        SegnaNomePreso(n);
        return;
      }
    }
    if (!RiprovaLista(tentativo)) return;
  }
}

bool BloccaFileArchivio(const std::string& nome, const std::string& etichetta) {
  if (!Rete.MultiUtenteOk) return true;
  bool recuperate = false;
  for (;;) {
    bool aperto = false;
    if (PrendiFileBloccato(aperto, nome)) return true;
    if (!aperto) return false;
    // Held by a posting whose station died? Its undo hands the name back: once, before the question.
    if (!recuperate) {
      recuperate = true;
      if (RecuperaMorte()) continue;
    }
    const Titolarita chi = TitolaritaNome(NomeBlocco(nome));
    if (ChiediSiNo("Archivio \"" + etichetta + "\" occupato, riprovare" + ConsiglioOccupato(chi))) continue;
    if (Rete.PrimaPostazioneOk &&
        ChiediSiNo("Sbloccare l'Archivio \"" + etichetta + "\"" + ConsiglioSblocco(chi, kDueFinestre))) {
      // The name stays listed and now stands for this station; its release removes it.
      ScriviLogDebug("@08 Sbloccare l'Archivio " + NomeBlocco(nome), Rete.NumPostazione);
      TNomeInArrivo arrivo(NomeBlocco(nome));
      {
        TGuardiaLista g;
        if (g.Ok()) {
          CorsaViva();
          Titolari t = LeggiTitolari();
          t[NomeBlocco(nome)] = TitolareQui();
          ScriviTitolari(t);
        }
      }
      SegnaNomePreso(NomeBlocco(nome));
      return true;
    }
    return false;
  }
}

void SbloccaFileArchivio(const std::string& nome) {
  const std::string n = NomeBlocco(nome);
  TogliNomePreso(n);
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return;
  int tentativo = 0;
  while (!TentaRilascia(n))
    if (!RiprovaLista(tentativo)) return;
}

bool AttendiNomeAltraVersione(const std::string& nome, const std::string& etichetta, int slot,
                              const std::function<void()>& primaDiAttendere, bool& atteso) {
  atteso = false;
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return true;
  const std::string n = NomeBlocco(nome);
  if (g_nomiPresi.count(n)) return true;  // this run's: its own window, or listed for this posting
  // Named in the journal before it may be listed (TNomeInArrivo).
  std::optional<TNomeInArrivo> arrivo;
  if (g_altraVersione) arrivo.emplace(n);
  // Looks (and, once this run has met an earlier version's window, lists a free name); false when
  // the list could not be reached and the user gave up.
  NomeInRegistrazione esito = NomeInRegistrazione::NonAperto;
  const auto guarda = [&](bool prendi) {
    int tentativo = 0;
    while ((esito = GuardaNomeRegistrazione(n, prendi)) == NomeInRegistrazione::NonAperto)
      if (!RiprovaLista(tentativo)) return false;
    if (esito == NomeInRegistrazione::Preso) {
      SegnaNomePreso(n);
      g_nomiRegistrazione.push_back(n);
    }
    return true;
  };
  if (!guarda(g_altraVersione)) return false;
  if (esito != NomeInRegistrazione::AltraVersione) return true;
  g_altraVersione = true;
  ScriviLogDebug("@13 Record aperto da un'altra versione " + n, Rete.NumPostazione);
  atteso = true;
  if (primaDiAttendere) primaDiAttendere();
  // The holder's save takes the archive's slot: held meanwhile, neither would ever go on.
  if (slot > 0) SbloccaArchivio(slot, false, false);
  if (!arrivo) arrivo.emplace(n);
  bool ok = false;
  for (;;) {
    CursoreNormale();
    if (!ChiediSiNo("Archivio \"" + etichetta + "\" occupato, riprovare" + ConsiglioAltraVersione())) break;
    CursoreAttesa();
    if (!guarda(true)) break;
    if (esito != NomeInRegistrazione::AltraVersione) {
      ok = true;
      break;
    }
  }
  CursoreNormale();
  // Without the slot again the record is not written; the posting's release of it then leaves it
  // to whoever holds it, as after an override.
  if (slot > 0 && (!ok || BloccaArchivio(slot, false))) {
    g_slotForzati[slot].push_back(true);
    ok = false;
  }
  return ok;
}

bool FileBloccatoQui(const std::string& nome) {
  return Rete.MultiUtenteOk && g_nomiPresi.count(NomeBlocco(nome)) > 0;
}

void AzzeraNomiPresi() {
  g_nomiPresi.clear();
  AnnunciaNomiPresi();
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraNomiPresi);

void RilasciaBlocchiDiFermo(const std::string& titolare, const std::vector<std::string>& nomi,
                            std::vector<std::string>& liberati, std::vector<std::string>& rimasti) {
  liberati.clear();
  rimasti.clear();
  if (!Rete.MultiUtenteOk || Rete.UscitaRete || titolare.empty() || nomi.empty()) return;
  TJournalPause fuori;
  TGuardiaLista g;
  if (!g.Ok()) {
    rimasti = nomi;
    return;
  }
  RecuperaLista("SbloccaFileArchivio");
  if (ListaMancante()) return;
  std::vector<std::string> righe;
  if (!LeggiRigheLista(PercorsoFileBloccati(), "SbloccaFileArchivio", righe)) {
    rimasti = nomi;
    return;
  }
  bool fidata = false;
  Titolari t = LeggiTitolari(&fidata);
  std::vector<std::string> nuove = righe;
  for (const std::string& n : nomi) {
    if (std::find(righe.begin(), righe.end(), n) == righe.end()) continue;  // released, or cleared since
    // Still its own only while the list is as this program left it and the name was not taken
    // again since (by another run's token): else another station may hold it now.
    const auto it = t.find(n);
    if (fidata && it != t.end() && it->second != titolare) continue;  // another run's now
    if (it == t.end()) {
      rimasti.push_back(n);  // who holds it cannot be told
      continue;
    }
    nuove.erase(std::remove(nuove.begin(), nuove.end(), n), nuove.end());
    liberati.push_back(n);
  }
  if (liberati.empty()) return;
  if (!RiscriviLista(t, nuove, "SbloccaFileArchivio")) {
    rimasti.insert(rimasti.end(), liberati.begin(), liberati.end());
    liberati.clear();
  }
}

void RilasciaSlotDiFermo(const std::vector<TJournalSlot>& slot, std::vector<std::string>& liberati,
                         std::vector<std::string>& rimasti) {
  liberati.clear();
  rimasti.clear();
  if (!Rete.MultiUtenteOk || Rete.UscitaRete || slot.empty()) return;
  TInfoMuBloccato info("RilasciaSlotDiFermo", 0, kByteSlot);
  for (const TJournalSlot& s : slot) {
    // Read from a journal: only slots that guard files, and only values a run stores as its own
    // (never the plain 1 or 10000 of any station).
    if (!SlotDiArchivio(s.Slot) || !ValoreDiCorsa(s.Value)) continue;
    int32_t v = 0;
    if (!info.Ok() || !LeggiSlot(info.File(), s.Slot, v)) {
      rimasti.push_back(NomeSlotArchivio(s.Slot));
      continue;
    }
    // Another value: freed since (station 1's start, the unlock command) and free or another's now.
    if (v != s.Value) continue;
    if (ScriviSlot(info.File(), s.Slot, 0))
      liberati.push_back(NomeSlotArchivio(s.Slot));
    else
      rimasti.push_back(NomeSlotArchivio(s.Slot));
  }
  ControllaIoScrittura("RilasciaSlotDiFermo");
}

std::string NomeSlotArchivio(int slot) {
  struct Famiglia {
    int base;
    const char* nome;
  };
  static const Famiglia documenti[] = {{70, "Fatture"},
                                       {100, "DdT"},
                                       {130, "Documenti"},
                                       {160, "Ordini clienti e preventivi"},
                                       {310, "Fatture di acquisto"},
                                       {340, "DdT di acquisto"},
                                       {370, "Ordini fornitori"}};
  for (const Famiglia& f : documenti)
    if (slot >= f.base && slot < f.base + 18)
      return std::string(f.nome) + " (bollettario " + static_cast<char>('A' + (slot - f.base) / 3) + ")";
  static const char* const archivi[] = {"Clienti",           "Fornitori", "Articoli", "Estratti conto clienti",
                                        "Estratti conto fornitori", "Listini personalizzati", "Distinta base",
                                        "Personale"};
  if (slot >= 51 && slot <= 58) return archivi[slot - 51];
  if (slot >= 60 && slot <= 69) return "Magazzino";
  return "Archivio " + FormattaIntero(slot);
}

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

void AzzeraFileBloccati() {
  if (!Rete.MultiUtenteOk || Rete.UscitaRete) return;
  // The list is replaced in one step by the single line "INIZIO".
  int tentativo = 0;
  for (;;) {
    {
      TGuardiaLista g;
      if (g.Ok() && ScriviLista({NomeBlocco("Inizio")}, "AzzeraFileBloccati")) {
        ScriviTitolari({});
        AzzeraNomiPresi();
        return;
      }
    }
    if (!RiprovaLista(tentativo)) return;
  }
}
