// Locks between workstations that share one data folder: the lock file "InfoMu.dat" and its slots.
// The named locks are kept in qoGlobMuNomi.cpp, their holders and the runs' own files in
// qoGlobMuCorse.cpp.
//
// The file, in CartellaServer: 411 little-endian 32-bit records; record 0 the header (the number
// of slots, 410), records 1 to 410 slots. Slots 1 to 10 hold each station's session token; a slot
// guarding a file family holds 0 (free), 1 (read lock), 10000 (write lock), or a value of the run
// that took it (2 to 9999 for reading, above 10000 for writing: LetturaQui, SegnoQui), which the
// run's file in "MultiNf.Corse" names, and inside a posting its journal too. The master-data slots
// 51 to 58 have a change notice for each station (slot + 140 + 10 * station, within 201 to 298),
// set to 3 by the release of a write lock. Every read-test-write of slots runs under an fcntl write
// lock on the slots' byte range of the file, held only for the few file operations of one attempt,
// never across a wait or a question; the kernel drops it when a process dies. Record locks belong
// to the process and any close of the same file drops them, so the guarded sections never open the
// lock file a second time.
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

TInfoMuBloccato::TInfoMuBloccato(const std::string& etichetta, int64_t inizio, int64_t lunghezza) {
  f_.OpenReadWrite(PercorsoInfoMu(), 4);
  aperto_ = ControllaIoLettura(etichetta) && f_.IsOpen();
  if (aperto_ && !guardia_.Lock(f_.Handle(), inizio, lunghezza)) {
    ScriviLogDebug("@ lock " + etichetta + " Errore IO ", guardia_.LastError());
    aperto_ = false;
  }
}
TInfoMuBloccato::~TInfoMuBloccato() {
  guardia_.Unlock();
  if (f_.IsOpen()) f_.Close();
}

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

bool InRegistrazione() { return RegistrazioniPerBlocchi().InCorso && RegistrazioniPerBlocchi().InCorso(); }
bool RecuperaMorte() { return RegistrazioniPerBlocchi().RecuperaMorte && RegistrazioniPerBlocchi().RecuperaMorte(); }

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

}  // namespace qoGlobMu

using qoGlobMu::AnnunciaSlotSegnati;
using qoGlobMu::CodificaSlot;
using qoGlobMu::CorsaConValori;
using qoGlobMu::GestisciSlot;
using qoGlobMu::InRegistrazione;
using qoGlobMu::LeggiSlot;
using qoGlobMu::PostazioniInUso;
using qoGlobMu::PrendiSlotSegnato;
using qoGlobMu::ScriviSlot;
using qoGlobMu::SlotDiArchivio;
using qoGlobMu::SlotSessione;
using qoGlobMu::TInfoMuBloccato;
using qoGlobMu::ValoreDiCorsa;
using qoGlobMu::g_altraVersione;
using qoGlobMu::g_nomiRegistrazione;
using qoGlobMu::g_slotForzati;
using qoGlobMu::g_slotSegnati;
using qoGlobMu::g_slotTenuti;
using qoGlobMu::kByteSlot;
using qoGlobMu::kIntestazioneInfoMu;
using qoGlobMu::kRecordInfoMu;
using qoGlobMu::kUltimoSlot;

// ---------------------------------------------------------------------------------------------
// Lock file

std::string PercorsoInfoMu() {
  // The first request of the run comes before workstation 1 writes the file anew at start-up, so
  // the file's date still tells whether this is the first start of the day.
  if (Rete.StatoDataInfoMu == 0) ControllaDataInfoMu();
  return UnisciPercorso(Cartelle.CartellaServer, "InfoMu.dat");
}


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


void TieniArchivioFinoAFineRegistrazione(int slot) {
  if (!Rete.MultiUtenteOk) return;
  g_slotTenuti.emplace(slot, false);
}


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
