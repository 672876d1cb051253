// Locks between workstations that share one data folder: the named locks, the list "MultiNf.Dat"
// in CartellaArchivi.
//
// One name a line (the file-name part upper-cased, "\r\n" line ends), "INIZIO" first after
// station 1's start. A name listed is locked; stations of earlier versions read and write the list
// as it is. A take scans the list and appends the name when absent, its whole line in one write; a
// release writes the list aside without the name and puts it in place, after a copy of it as it
// stood ("MultiNf.Sav"), from which a list found missing is taken back. Every scan-and-append or
// rewrite runs under an fcntl write lock on one byte of the lock file "InfoMu.dat" past its end, so
// that two stations never both find a name free and a release never drops a name another station
// has just added. Before this run lists a name the open posting's journal names it, and the
// holders' file names its run (qoGlobMuCorse.cpp), so that the undo of a killed posting, or a
// station that finds the run dead, hands it back. A name held by a holder that is not a run of
// this version with its own file (an earlier version records holders too, but keeps no such file)
// may be an earlier version's window: a posting writing that record waits for it
// (AttendiNomeAltraVersione).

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

// The named locks this run holds (as listed): a routine called while its caller already guards
// the same record (the print pass under the open document window) must neither wait for itself
// nor release its caller's lock.
std::set<std::string> g_nomiPresi;

// Whether this run met a record an earlier version's window held (AttendiNomeAltraVersione): its
// postings then list the names of the records they write, and the names listed so for the open
// posting, released as it ends.
bool g_altraVersione = false;
std::vector<std::string> g_nomiRegistrazione;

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


std::string NomeBlocco(const std::string& nome) { return Maiuscolo(EstraiNomeFile(nome)); }

std::string PercorsoListaPrecedente() { return UnisciPercorso(Cartelle.CartellaArchivi, kNomeListaPrecedente); }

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

// What the last guarded look of a posting's check saw of the list: its stamp and its names. A
// posting writes many records, each looked at; while the list stands as it was seen (the same
// file, size and times, those times older than the look by more than the medium's step, so that
// no change could leave them as they were) a name it did not hold is still free, and the list is
// not read again. Any change of it, by any station or version, gives it another stamp.
struct ListaVista {
  bool valida = false;
  std::string percorso;
  TFileStamp stampa;
  std::set<std::string> nomi;
};
ListaVista g_listaVista;

bool StampaLista(const std::string& percorso, TFileStamp& s) {
  TJournalPause fuori;  // the disk's own, never a posting's view of it
  return FileStamp(percorso, s);
}

// Under the guard: the list's names, seen from a moment taken before its stamp, kept when the
// stamp did not move while they were read and tells any later change.
void RicordaLista(const std::vector<std::string>& righe, int64_t momento, const TFileStamp& prima, bool stampata) {
  ListaVista& v = g_listaVista;
  v.valida = false;
  TFileStamp dopo;
  if (!stampata || !StampaLista(v.percorso, dopo) || !(dopo == prima) || !StampSettled(prima.mtimeNs, momento) ||
      !StampSettled(prima.ctimeNs, momento))
    return;
  v.stampa = prima;
  v.nomi.clear();
  v.nomi.insert(righe.begin(), righe.end());
  v.valida = true;
}

// Whether the name is still free by what the list was last seen holding: false when the list must
// be read again.
bool LiberoComeVisto(const std::string& nome) {
  const ListaVista& v = g_listaVista;
  if (!v.valida || v.nomi.count(nome) || v.percorso != PercorsoFileBloccati()) return false;
  TFileStamp ora;
  return StampaLista(v.percorso, ora) && ora == v.stampa;
}

// One guarded look at the name of a record a posting writes: free, held by a run of this version
// (alive, or dead and so gone with its window: never in the way of a posting), or held by a holder
// that cannot be told a run of this version. An earlier version records its holders as this one
// does but keeps no run's file, and its window writes back the whole record it read: only a run's
// file tells this version. With prendi a free name is listed for this run (the caller has named it
// in the journal).
NomeInRegistrazione GuardaNomeRegistrazione(const std::string& nome, bool prendi) {
  if (!prendi && LiberoComeVisto(nome)) return NomeInRegistrazione::Libero;
  g_listaVista.valida = false;
  std::string titolare;
  {
    TGuardiaLista g;
    std::vector<std::string> righe;
    if (!g.Ok()) return NomeInRegistrazione::NonAperto;
    g_listaVista.percorso = PercorsoFileBloccati();
    const int64_t momento = FileStampClock();
    TFileStamp prima;
    const bool stampata = StampaLista(g_listaVista.percorso, prima);
    if (!LeggiListaPerPrendere(righe)) return NomeInRegistrazione::NonAperto;
    if (std::find(righe.begin(), righe.end(), nome) == righe.end()) {
      if (!prendi) {
        RicordaLista(righe, momento, prima, stampata);
        return NomeInRegistrazione::Libero;
      }
      return AppendiNomeQui(nome) ? NomeInRegistrazione::Preso : NomeInRegistrazione::NonAperto;
    }
    RicordaLista(righe, momento, prima, stampata);
    bool fidata = false;
    const Titolari t = LeggiTitolari(&fidata);
    const auto it = t.find(nome);
    if (!fidata || it == t.end()) return NomeInRegistrazione::AltraVersione;
    titolare = it->second;
  }
  // Told outside the guard: it may look at the pending postings' journals.
  return TitolaritaTitolare(titolare) == Titolarita::Ignota ? NomeInRegistrazione::AltraVersione
                                                            : NomeInRegistrazione::Libero;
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


}  // namespace qoGlobMu

using qoGlobMu::AnnunciaNomiPresi;
using qoGlobMu::AppendiNomeQui;
using qoGlobMu::ConsiglioAltraVersione;
using qoGlobMu::ConsiglioOccupato;
using qoGlobMu::ConsiglioSblocco;
using qoGlobMu::CorsaViva;
using qoGlobMu::CursoreAttesa;
using qoGlobMu::CursoreNormale;
using qoGlobMu::EsitoLista;
using qoGlobMu::GuardaNomeRegistrazione;
using qoGlobMu::LeggiRigheLista;
using qoGlobMu::LeggiTitolari;
using qoGlobMu::ListaMancante;
using qoGlobMu::NomeBlocco;
using qoGlobMu::NomeInRegistrazione;
using qoGlobMu::RecuperaLista;
using qoGlobMu::RecuperaMorte;
using qoGlobMu::RiprovaLista;
using qoGlobMu::RiscriviLista;
using qoGlobMu::ScriviLista;
using qoGlobMu::ScriviTitolari;
using qoGlobMu::SegnaNomePreso;
using qoGlobMu::TGuardiaLista;
using qoGlobMu::TNomeInArrivo;
using qoGlobMu::TentaPrendi;
using qoGlobMu::TentaRilascia;
using qoGlobMu::TitolareQui;
using qoGlobMu::Titolari;
using qoGlobMu::Titolarita;
using qoGlobMu::TitolaritaNome;
using qoGlobMu::TogliNomePreso;
using qoGlobMu::g_altraVersione;
using qoGlobMu::g_nomiPresi;
using qoGlobMu::g_nomiRegistrazione;
using qoGlobMu::g_slotForzati;
using qoGlobMu::kDueFinestre;
using qoGlobMu::kNomeLista;

// ---------------------------------------------------------------------------------------------
// Named-lock list

std::string PercorsoFileBloccati() { return UnisciPercorso(Cartelle.CartellaArchivi, kNomeLista); }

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
  qoGlobMu::g_listaVista = {};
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
