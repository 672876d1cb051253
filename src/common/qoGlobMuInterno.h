#pragma once
// What the units of the locks between workstations share: qoGlobMu.cpp (the lock file "InfoMu.dat"
// and its slots), qoGlobMuNomi.cpp (the named locks of the list "MultiNf.Dat"), qoGlobMuCorse.cpp
// (who holds each name, "MultiNf.Chi"; the runs' own files in "MultiNf.Corse", and the sweep of
// the locks of runs that died). Callers outside them include qoGlobMu.h alone.
//
// The files are the only coordination between stations. Every read-test-write of slots, and every
// scan-and-append or rewrite of the list, runs under an fcntl write lock on a byte range of the
// lock file, so that two stations never both find a slot (or a name) free and both take it, and a
// release never drops a name another station has just added. The OS lock is held only for the few
// file operations of one attempt, never across a wait or a question, and the kernel drops it when a
// process dies. Record locks belong to the process and any close of the same file drops them, so the
// guarded sections never open the lock file a second time.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/os/FileJournal.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"

namespace qoGlobMu {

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

// The lock file opened for reading and writing under the OS lock of one byte range: the slots, or
// the byte that stands for the named-lock list. Ok() is false when the file cannot be opened (the
// I/O check writes the debug line with the label) or the OS lock fails (a debug line with its error).
class TInfoMuBloccato {
 public:
  TInfoMuBloccato(const std::string& etichetta, int64_t inizio, int64_t lunghezza);
  ~TInfoMuBloccato();
  bool Ok() const { return aperto_; }
  TQorFile& File() { return f_; }

 private:
  TJournalPause fuori_;  // declared first: it outlives the file
  TQorFile f_;
  TFileLock guardia_;
  bool aperto_ = false;
};

// The OS lock that makes each scan-and-append or rewrite of the list one step for other stations.
class TGuardiaLista : public TInfoMuBloccato {
 public:
  TGuardiaLista() : TInfoMuBloccato("GuardiaFileBloccati", kByteLista, 1) {}
};

using Titolari = std::map<std::string, std::string>;  // name -> the run that took it

// Who holds a busy lock, for the questions: a live run of this version, a run that died inside a
// posting still pending (its undo hands the lock back), or a holder that cannot be told alive or
// dead (an earlier version's station, a run that could not make its file, a list an earlier version
// changed).
enum class Titolarita { Viva, InSospeso, Ignota };

constexpr const char* kDueFinestre = "due finestre modificheranno lo stesso record";
constexpr const char* kDuePostazioni = "due postazioni scriveranno gli stessi file";

// ---- The lock file and its slots (qoGlobMu.cpp)
bool SlotConAvvisi(int slot);
bool SlotDiArchivio(int slot);
int PostazioniInUso();
int SlotAvviso(int slot, int postazione);
bool LeggiSlot(TQorFile& f, int rec, int32_t& v);
void CodificaSlot(int32_t v, unsigned char* b);
bool ScriviSlot(TQorFile& f, int rec, int32_t v);
void CursoreAttesa();
void CursoreNormale();
int32_t SegnoQui();
int32_t LetturaQui();
bool ValoreDiCorsa(int32_t v);
bool RecuperaMorte();
extern std::map<int, std::vector<bool>> g_slotForzati;

// ---- The named locks (qoGlobMuNomi.cpp)
extern bool g_altraVersione;
extern std::vector<std::string> g_nomiRegistrazione;
std::string NomeBlocco(const std::string& nome);
std::string PercorsoListaPrecedente();
bool LeggiRigheLista(const std::string& percorso, const std::string& etichetta, std::vector<std::string>& righe);
bool ScriviLista(const std::vector<std::string>& righe, const std::string& etichetta);
void RecuperaLista(const std::string& etichetta);
bool ListaMancante();

// ---- The holders, the runs' files and the sweep (qoGlobMuCorse.cpp)
const std::string& TitolareQui();
Titolari LeggiTitolari(bool* fidata = nullptr);
void ScriviTitolari(const Titolari& t, const std::string& inArrivo = {}, const std::vector<std::string>* nuova = nullptr);
bool RiscriviLista(Titolari& t, const std::vector<std::string>& nuove, const std::string& etichetta);
bool CorsaViva();
bool CorsaConValori();
bool LiberaSlotDiCorseMorte();
std::vector<std::string> TogliNomiDeiMorti(TQorFile& info, bool orfani);
Titolarita TitolaritaNome(const std::string& nome);
// The same for a holder the holders' file names: only a run that keeps its file in "MultiNf.Corse"
// can be told; one without (an earlier version records holders but keeps no such file) cannot.
Titolarita TitolaritaTitolare(const std::string& tok);
Titolarita TitolaritaSlot(int rec);
std::string ConsiglioOccupato(Titolarita chi);
std::string ConsiglioSblocco(Titolarita chi, const char* cosa);
std::string ConsiglioAltraVersione();

}  // namespace qoGlobMu
