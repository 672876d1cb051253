#include "common/qoRegistraz.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoMessaggForm.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileChangeSet.h"
#include "platform/os/FileJournal.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"

namespace qoRegistraz {
namespace {

// A backup's lock of "Registrazioni.lck" starts here plus its station's number, and runs to any
// end: it overlaps every posting's (the whole file) and every other backup's, and a posting kept
// out reads from where it starts which station is backing up.
constexpr int64_t kInizioSalvataggi = int64_t{1} << 30;
constexpr int kPostazioniSalvataggio = 1000;

struct Stato {
  int livello = 0;  // postings open in this process, the outermost included
  bool internaFallita = false;
  int fdBlocco = -1;
  std::unique_ptr<TFileLock> blocco;
  // Postings kept still by this process (nested TSospendiRegistrazioni), on their own descriptor.
  int sospensioni = 0;
  int fdSospensione = -1;
  std::unique_ptr<TFileLock> sospensione;
  std::unique_ptr<TFileJournal> giornale;
  // Document saves of this process (nested ones are one), and the copies' hold of them.
  int salvataggi = 0;
  int fdSalvataggi = -1;
  std::unique_ptr<TFileLock> salvataggio;
  int fermi = 0;
  bool fermiRipristino = false;  // the outermost is a restore's
  int fdFermi = -1;
  std::unique_ptr<TFileLock> fermo;
  std::unique_ptr<TFermaSalvataggiDocumento> fermoSospensione;  // the outermost TSospendiRegistrazioni's
  std::string sospese;  // why postings cannot run now (a journal left that cannot be undone), or ""
  uint64_t rifiutatiInizio = 0;  // files of the data folder the file layer had refused at the start
};
Stato stato;

int64_t AdessoMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Short waits: postings are short, and the next one should start soon after.
void Pausa() {
  const timespec t{0, 3 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

// "Registrazioni.lck" (or another lock file of the folder) opened (its folder made first with
// creaCartella), -1 when it cannot be.
int ApriFileBlocco(bool creaCartella = true, const std::string& percorso = PercorsoBloccoRegistrazioni()) {
  if (creaCartella) ForceDirectories(LeggiCartellaDati());
  int fd;
  {
    TJournalPause fuori;
    const std::string p = ResolveFileCase(Cp1252ToUtf8(percorso));
    // A file of the shared folder: never through a link, never a FIFO.
    do {
      fd = open(p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
  }
  struct stat st{};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  return fd;
}

// The station whose backup keeps the lock of fd now, 0 when none does (a posting, or nobody).
int PostazioneInSalvataggio(int fd) {
  TLockHolder h;
  if (!FindLockHolder(fd, 0, 0, h) || h.Start < kInizioSalvataggi) return 0;
  const int64_t n = h.Start - kInizioSalvataggi;
  return n >= 1 && n < kPostazioniSalvataggio ? static_cast<int>(n) : -1;
}

std::string SalvataggioInCorso(int postazione, bool ripristino = false) {
  const std::string cosa = ripristino ? "Ripristino degli archivi" : "Salvataggio";
  return postazione > 0 ? cosa + " in corso sulla postazione " + std::to_string(postazione)
                        : cosa + " in corso su un'altra postazione";
}

// While a posting waits for a backup, the progress window says so; what it showed comes back.
class TAttesaSalvataggio {
 public:
  ~TAttesaSalvataggio() {
    if (!mostrata_) return;
    if (!eraMostrata_)
      ChiudiAttesa();
    else
      AggiornaTestoAttesa(testoPrima_);
  }
  void Mostra(int postazione, bool ripristino = false, const std::string& chi = "la registrazione") {
    if (!mostrata_) {
      eraMostrata_ = FinestraAttesaMostrata();
      if (eraMostrata_ && FinestraAttesa()) testoPrima_ = FinestraAttesa()->LabelMessaggio.Caption;
    }
    mostrata_ = true;
    AggiornaTestoAttesa(SalvataggioInCorso(postazione, ripristino) + ": " + chi + " attende che termini");
  }

 private:
  bool mostrata_ = false, eraMostrata_ = false;
  std::string testoPrima_;
};

// The posting lock of the data folder; false when it was not had in time or the file not opened.
// While a backup keeps it, a posting waits up to AttesaRegistrazioni.Salvataggio saying so (or,
// without attendiSalvataggio, not at all); salvataggio gives then the backup's station (-1 one
// that cannot be named).
bool PrendiBlocco(bool attendiSalvataggio = true, int* salvataggio = nullptr) {
  if (salvataggio) *salvataggio = 0;
  if (stato.blocco) return true;
  const int fd = ApriFileBlocco();
  if (fd < 0) return false;
  auto blocco = std::make_unique<TFileLock>();
  const int64_t inizio = AdessoMs();
  TAttesaSalvataggio attesa;
  int postazione = 0;
  bool salvataggioVisto = false;
  while (!blocco->TryLock(fd)) {
    if (blocco->LastError() != ioLockViolation) {
      close(fd);
      return false;
    }
    postazione = PostazioneInSalvataggio(fd);
    if (postazione != 0) {
      if (salvataggio) *salvataggio = postazione;
      if (!attendiSalvataggio) {
        close(fd);
        return false;
      }
      salvataggioVisto = true;
      attesa.Mostra(postazione);
    }
    const int64_t resta =
        (salvataggioVisto ? AttesaRegistrazioni.Salvataggio : AttesaRegistrazioni.Registrazione) - (AdessoMs() - inizio);
    if (resta <= 0) {
      close(fd);
      return false;
    }
    if (postazione != 0) {
      // A backup lasts: wait for its end in the kernel, a slice at a time (whose holder may change).
      if (blocco->LockWithin(fd, 0, 0, false, static_cast<int>(std::min<int64_t>(resta, 200)))) break;
      if (blocco->LastError() != ioLockViolation) {
        close(fd);
        return false;
      }
    } else {
      Pausa();
    }
  }
  if (salvataggio) *salvataggio = 0;
  stato.fdBlocco = fd;
  stato.blocco = std::move(blocco);
  return true;
}

void LasciaBlocco() {
  stato.blocco.reset();
  if (stato.fdBlocco >= 0) close(stato.fdBlocco);
  stato.fdBlocco = -1;
}

// The names of the files (each named once in files, the first of tutti), the first kMostrati different
// ones; past them only how many more (a journal may name a million files: the message stays
// readable, and past the names shown nothing is looked at).
std::string NomiFile(const std::vector<std::string>& files, size_t tutti) {
  constexpr size_t kMostrati = 30;
  std::string s;
  std::vector<std::string> visti;
  size_t i = 0;
  for (; i < files.size() && visti.size() < kMostrati; ++i) {
    // A file written aside ("<name>.~<suffix>") is told by the file it was to replace.
    std::string n = ExtractFileName(files[i]);
    const size_t aside = n.find(".~");
    if (aside != std::string::npos && aside > 0) n.resize(aside);
    if (n.empty() || std::find(visti.begin(), visti.end(), n) != visti.end()) continue;
    s += (s.empty() ? "" : ", ") + n;
    visti.push_back(std::move(n));
  }
  tutti = std::max(tutti, files.size());
  if (i < tutti) s += " e altri " + std::to_string(tutti - i);
  return s;
}

// What a journal not sealed by this station left alone outside the data folder, for the message.
std::string FuoriNonToccati(const TUndo& u) {
  if (u.Outside.empty()) return {};
  return " I file fuori dalla cartella dei dati che la registrazione nomina (" + NomiFile(u.Outside, u.OutsideNamed) +
         ") non sono stati toccati: non si può accertare che sia stata scritta da questa postazione. Controllarli "
         "se serve.";
}

// What the user does about a journal that cannot be undone by itself.
std::string DaFare(const std::string& giornale) {
  return " Nessuna registrazione verrà eseguita finché non sarà annullata del tutto: l'annullamento riprende dal "
         "punto in cui si è fermato alla prossima registrazione o al prossimo avvio (liberare spazio sul disco o "
         "correggere i permessi dei file, se è questo il motivo). Se non può riuscire, controllare questi file (se "
         "serve, ripristinarli da una copia di sicurezza), poi eliminare il file \"" + giornale + "\".";
}

// What a journal left changed since its posting stopped asks of the user: nothing was put back.
std::string DaFareCambiati(const std::string& giornale) {
  return " Nessuna registrazione verrà eseguita finché il giornale resta: controllare questi file (se serve, "
         "correggerli o ripristinarli da una copia di sicurezza), poi eliminare il file \"" + giornale + "\".";
}

// Lock names as a journal gives them (anyone may have written it): each cleaned of control
// characters and cut short, and only the first few, so that the message stays a few lines.
std::string Elenco(const std::vector<std::string>& nomi) {
  constexpr size_t kNomiMostrati = 10;
  constexpr int kLunghezzaNome = 40;
  std::string s;
  for (size_t i = 0; i < nomi.size() && i < kNomiMostrati; ++i)
    s += (s.empty() ? "" : ", ") + AbbreviaTesto(TogliCaratteriControllo(nomi[i]), kLunghezzaNome);
  if (nomi.size() > kNomiMostrati) s += " e altri " + std::to_string(nomi.size() - kNomiMostrati);
  return s;
}

// Hands back the named locks a dead posting's run held, where it is safe; what to tell of it.
std::string RilasciaBlocchi(const TUndo& u, const std::string& postazione) {
  std::vector<std::string> liberati, rimasti, slotLiberati, slotRimasti;
  RilasciaBlocchiDiFermo(u.Holder, u.Locks, liberati, rimasti);
  RilasciaSlotDiFermo(u.Slots, slotLiberati, slotRimasti);
  liberati.insert(liberati.begin(), slotLiberati.begin(), slotLiberati.end());
  rimasti.insert(rimasti.begin(), slotRimasti.begin(), slotRimasti.end());
  std::string s;
  if (!liberati.empty())
    s += " Sbloccati gli archivi che la postazione " + postazione + " teneva: " + Elenco(liberati) + ".";
  if (!rimasti.empty())
    s += " Restano bloccati, perché non si può stabilire che siano ancora della postazione " + postazione + ": " +
         Elenco(rimasti) + " (li sblocca la postazione 1 al suo avvio o con il comando di sblocco degli archivi).";
  return s;
}

void Sospendi(const std::string& perche) { stato.sospese += (stato.sospese.empty() ? "" : " ") + perche; }

// What a round of undos tells: each text logged, and shown together once the round is over (a
// planted folder may hold a thousand journals: one window, not a thousand).
struct Detti {
  std::vector<std::string> messaggi, errori;
  void Mostra() {
    constexpr size_t kMostrati = 5;
    for (auto [testi, errore] : {std::pair{&errori, true}, std::pair{&messaggi, false}}) {
      if (testi->empty()) continue;
      std::string s;
      for (size_t i = 0; i < testi->size() && i < kMostrati; ++i) s += (s.empty() ? "" : "\n") + (*testi)[i];
      if (testi->size() > kMostrati)
        s += "\nE altri " + std::to_string(testi->size() - kMostrati) + " casi, scritti nel registro degli archivi.";
      if (errore)
        MostraErrore(s);
      else
        MostraMessaggio(s);
    }
  }
};

// The stations named by journals, each once with how many of its journals, the first few only.
std::string Postazioni(const std::vector<const TLeftJournal*>& giornali) {
  constexpr size_t kMostrate = 10;
  std::vector<std::pair<std::string, int>> quante;
  for (const TLeftJournal* g : giornali) {
    const std::string nome = AbbreviaTesto(g->Station.empty() ? std::string("sconosciuta") : g->Station, 40);
    auto it = std::find_if(quante.begin(), quante.end(), [&](const auto& q) { return q.first == nome; });
    if (it == quante.end())
      quante.emplace_back(nome, 1);
    else
      ++it->second;
  }
  std::string s;
  for (size_t i = 0; i < quante.size() && i < kMostrate; ++i)
    s += (s.empty() ? "\"" : ", \"") + quante[i].first + "\" (" + std::to_string(quante[i].second) + ")";
  if (quante.size() > kMostrate) s += " e altre " + std::to_string(quante.size() - kMostrate);
  return s;
}

// The file names of journals, the first few only.
std::string NomiGiornali(const std::vector<const TLeftJournal*>& giornali) {
  constexpr size_t kMostrati = 10;
  std::string s;
  for (size_t i = 0; i < giornali.size() && i < kMostrati; ++i)
    s += (s.empty() ? "\"" : ", \"") + ExtractFileName(giornali[i]->Path) + "\"";
  if (giornali.size() > kMostrati) s += " e altri " + std::to_string(giornali.size() - kMostrati);
  return s;
}

// Undoes the journals of dead processes; the lock is held. What keeps postings from running
// (a journal that cannot be undone, or whose station may still be running) goes into stato.sospese.
// This station's own pending postings come first and are always undone whole; the journals of other
// stations wait for one question for all of them; the rest are read up to the round's bound, and
// what it leaves is named and left for the next round. Each journal is read once.
int Recupera(std::string* tagliata = nullptr) {
  int annullate = 0;
  stato.sospese.clear();
  // A relative setting (".Archivi") means a folder of the program folder here as everywhere else,
  // never one of the process's current folder.
  SetJournalSecondFolder(RisolviCartellaImpostata(Cartelle.CartellaPrimaNota));
  SetJournalKeyFolder(CartelleProgramma.CartellaProgramma);
  const TLeftLook sguardo = LookAtLeftJournals(CartellaRegistrazioniInCorso(), true);
  if (tagliata && sguardo.Cut)
    *tagliata = "La cartella " + CartellaRegistrazioniInCorso() + " contiene più di " + std::to_string(sguardo.Listed) +
                " file: sono stati esaminati i primi " + std::to_string(sguardo.Listed) +
                " e le registrazioni interrotte di questa postazione; i giornali di altre postazioni oltre questi non "
                "sono stati esaminati. Togliere dalla cartella i file che non sono giornali di registrazioni "
                "(\"Reg_*.jnl\" e le loro copie).";
  std::vector<const TLeftJournal*> altre, rimandate;
  Detti detti;
  const auto esito = [&](const TLeftJournal& g, const TUndo& u) {
    const std::string cosa = g.Description.empty() && u.Description.empty()
                                 ? std::string("(senza nome)")
                                 : "\"" + (u.Description.empty() ? g.Description : u.Description) + "\"";
    const std::string stazione = u.Station.empty() ? g.Station : u.Station;
    const std::string postazione = "\"" + (stazione.empty() ? std::string("sconosciuta") : stazione) + "\"";
    switch (u.Result) {
      case TUndoResult::Undone: {
        const std::string blocchi = RilasciaBlocchi(u, postazione) + FuoriNonToccati(u);
        if (u.Files.empty() && u.Outside.empty()) {
          // Stopped before its first change: nothing to put back; only its locks to tell of.
          if (!blocchi.empty()) {
            const std::string testo = "Una registrazione si era interrotta prima di modificare gli archivi: " + cosa +
                                      "." + blocchi;
            ScriviLogArchivio(1, testo);
            detti.messaggi.push_back(testo);
          }
          break;
        }
        ++annullate;
        const std::string testo =
            "Una registrazione si era interrotta (programma chiuso o disco pieno) ed è stata annullata " +
            std::string(u.Outside.empty() ? "per intero" : "nella cartella dei dati") + ": " + cosa +
            ". File riportati com'erano prima: " + (u.Files.empty() ? std::string("nessuno") : NomiFile(u.Files, u.FilesNamed)) +
            ". Ripeterla se serve." + blocchi;
        ScriviLogArchivio(1, testo);
        detti.messaggi.push_back(testo);
        break;
      }
      case TUndoResult::Foreign: {
        const std::string testo = "Nella cartella " + CartellaRegistrazioniInCorso() + " il file \"" + ExtractFileName(g.Path) +
                                  "\" non è il giornale di una registrazione (" + u.Reason + ") e non è stato usato.";
        ScriviLogArchivio(1, testo);
        detti.errori.push_back(testo);
        break;
      }
      case TUndoResult::Busy:
        Sospendi("La registrazione " + cosa + " della postazione " + postazione +
                 " risulta ancora in corso. Riprovare quando è terminata.");
        break;
      case TUndoResult::OtherStation: break;
      case TUndoResult::Deferred:
        // Left as it is, whole: the journals found together are more than one look reads.
        rimandate.push_back(&g);
        break;
      case TUndoResult::Failed: {
        const std::string testo =
            !u.Changed.empty()
                ? "La registrazione interrotta " + cosa + " della postazione " + postazione +
                      " non è stata annullata, per non togliere le modifiche fatte dopo l'interruzione (" + u.Reason +
                      "): nessun file è stato riportato com'era prima. File della registrazione: " + NomiFile(u.Files, u.FilesNamed) +
                      "." + DaFareCambiati(g.Path)
                : "La registrazione interrotta " + cosa + " è stata annullata solo in parte: " + u.Reason + ". I file " +
                      NomiFile(u.Files, u.FilesNamed) + " potrebbero non essere com'erano prima." + FuoriNonToccati(u) +
                      DaFare(g.Path);
        ScriviLogArchivio(1, testo);
        Sospendi(testo);
        break;
      }
    }
  };
  for (const TLeftJournal& g : sguardo.Journals) {
    if (g.State == TLeftJournalState::Busy) {
      const std::string cosa = g.Description.empty() ? std::string("(senza nome)") : "\"" + g.Description + "\"";
      Sospendi("La registrazione " + cosa + " della postazione \"" +
               (g.Station.empty() ? std::string("sconosciuta") : g.Station) +
               "\" risulta ancora in corso. Riprovare quando è terminata; se quella postazione è spenta, "
               "riavviarla o chiudere il programma su di essa.");
      continue;
    }
    // Another station's: nothing of it is read before the user's word.
    if (g.State == TLeftJournalState::OtherStation) {
      altre.push_back(&g);
      continue;
    }
    const TUndo u = UndoLeftJournal(g.Path);
    if (u.Result == TUndoResult::OtherStation)
      altre.push_back(&g);
    else
      esito(g, u);
  }
  if (!altre.empty()) {
    const TLeftJournal& prima = *altre.front();
    const std::string cosa = prima.Description.empty() ? std::string("(senza nome)") : "\"" + prima.Description + "\"";
    const std::string postazione = "\"" + (prima.Station.empty() ? std::string("sconosciuta") : prima.Station) + "\"";
    const bool una = altre.size() == 1;
    const std::string domanda =
        una ? "Nella cartella dei dati c'è una registrazione in sospeso della postazione " + postazione + ": " + cosa +
                  " (file \"" + ExtractFileName(prima.Path) + "\"). Se su quella postazione il programma è chiuso, va "
                  "annullata ora; se è aperto, rispondere No. Sì la annulla nei file della cartella dei dati; No la "
                  "lascia a quella postazione, e da qui non si registra finché non è conclusa o annullata (la domanda "
                  "torna alla prossima registrazione). Annullarla?"
            : "Nella cartella dei dati ci sono " + std::to_string(altre.size()) +
                  " registrazioni in sospeso di altre postazioni: " + Postazioni(altre) +
                  ". Se su quelle postazioni il programma è chiuso, vanno annullate ora; se è aperto, rispondere No. "
                  "Sì le annulla nei file della cartella dei dati; No le lascia a quelle postazioni, e da qui non si "
                  "registra finché non sono concluse o annullate (la domanda torna alla prossima registrazione). "
                  "Annullarle?";
    if (!ChiediSiNo(domanda)) {
      Sospendi(una ? "La registrazione " + cosa + " della postazione " + postazione +
                         " è in sospeso. Attendere che termini, oppure, con il programma chiuso su quella "
                         "postazione, annullarla rispondendo Sì alla domanda."
                   : "Le " + std::to_string(altre.size()) + " registrazioni in sospeso delle postazioni " +
                         Postazioni(altre) +
                         " non sono state annullate. Attendere che terminino, oppure, con il programma chiuso su "
                         "quelle postazioni, annullarle rispondendo Sì alla domanda.");
    } else {
      for (const TLeftJournal* g : altre) esito(*g, UndoLeftJournal(g->Path, true));
    }
  }
  if (!rimandate.empty()) {
    const TLeftJournal& prima = *rimandate.front();
    const std::string postazione = "\"" + (prima.Station.empty() ? std::string("sconosciuta") : prima.Station) + "\"";
    Sospendi((rimandate.size() == 1
                  ? "La registrazione " +
                        (prima.Description.empty() ? std::string("(senza nome)") : "\"" + prima.Description + "\"") +
                        " della postazione " + postazione + " (file \"" + ExtractFileName(prima.Path) +
                        "\") non è stata esaminata"
                  : "Le " + std::to_string(rimandate.size()) + " registrazioni delle postazioni " +
                        Postazioni(rimandate) + " (file " + NomiGiornali(rimandate) + ") non sono state esaminate") +
             ": i giornali in sospeso nella cartella " + CartellaRegistrazioniInCorso() +
             " sono troppi o troppo grandi per un solo controllo. " +
             (rimandate.size() == 1 ? "Sarà esaminata" : "Saranno esaminate") +
             " al prossimo avvio o alla prossima registrazione.");
  }
  ReleaseLeftJournalMemory();
  detti.Mostra();
  return annullate;
}

}  // namespace

void LasciaSospensione() {
  stato.fermoSospensione.reset();
  stato.sospensione.reset();
  if (stato.fdSospensione >= 0) close(stato.fdSospensione);
  stato.fdSospensione = -1;
  stato.sospensioni = 0;
}

void LasciaSalvataggi() {
  stato.salvataggio.reset();
  if (stato.fdSalvataggi >= 0) close(stato.fdSalvataggi);
  stato.fdSalvataggi = -1;
  stato.salvataggi = 0;
}

void LasciaFermi() {
  stato.fermo.reset();
  if (stato.fdFermi >= 0) close(stato.fdFermi);
  stato.fdFermi = -1;
  stato.fermi = 0;
}

void AzzeraStatoRegistraz() {
  if (stato.giornale) stato.giornale->Rollback();
  stato.giornale.reset();
  LasciaBlocco();
  LasciaSospensione();
  LasciaSalvataggi();
  LasciaFermi();
  stato = Stato{};
  AttesaRegistrazioni = RecAttesaRegistrazioni{};
}

}  // namespace qoRegistraz

using qoRegistraz::AzzeraStatoRegistraz;
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRegistraz);

RecAttesaRegistrazioni AttesaRegistrazioni;

std::string PercorsoBloccoRegistrazioni() { return UnisciPercorso(Cartelle.CartellaServer, "Registrazioni.lck"); }

std::string PercorsoBloccoSalvataggiDoc() { return UnisciPercorso(Cartelle.CartellaServer, "SalvataggiDoc.lck"); }

bool FileBloccoDati(const std::string& nome) {
  const std::string n = Maiuscolo(ExtractFileName(nome));
  return n == Maiuscolo(ExtractFileName(PercorsoBloccoRegistrazioni())) ||
         n == Maiuscolo(ExtractFileName(PercorsoBloccoSalvataggiDoc()));
}

std::string CartellaRegistrazioniInCorso() { return UnisciPercorso(Cartelle.CartellaServer, "RegInCorso"); }

bool RegistrazioneInCorso() { return qoRegistraz::stato.livello > 0; }

void RegistrazioneNonEseguibile() {
  if (qoRegistraz::stato.livello > 0) qoRegistraz::stato.internaFallita = true;
}

std::string PercorsoAvvisoRegistrazione() {
  return UnisciPercorso(Cartelle.CartellaServer,
                        "RegAvviso" + std::to_string(LimitaValore(Rete.NumPostazione, 1, 99)) + ".txt");
}

void AvvisoSeInterrotta(const std::string& testo) {
  if (!RegistrazioneInCorso()) return;
  // Written as part of the posting: there exactly when its changes are, so a note that cannot be
  // written (a link planted in its place) fails the posting.
  if (!WriteWholeFile(PercorsoAvvisoRegistrazione(), testo + "\r\n")) qoRegistraz::stato.internaFallita = true;
  ControllaIoScrittura("AvvisoSeInterrotta");
}

void AvvisoDato() {
  TJournalPause fuori;
  if (FileExists(PercorsoAvvisoRegistrazione())) DeleteFile(PercorsoAvvisoRegistrazione());
  ControllaIoScrittura("AvvisoDato");
}

namespace qoRegistraz {
namespace {

// Tells the word a run that died after its commit left (AvvisoSeInterrotta), then forgets it. A
// file of the shared folder, which anyone may have written: read bounded (never through a link or
// from a FIFO, as every file of the data folder), on one line without control characters.
void MostraAvvisoLasciato() {
  constexpr int64_t kAvvisoMassimo = 4096;
  const std::string p = PercorsoAvvisoRegistrazione();
  if (!FileExists(p)) return;
  std::string testo;
  {
    TQorFile f;
    const int64_t dim = f.OpenRead(p) ? f.SizeBytes() : -1;
    if (dim > 0 && dim <= kAvvisoMassimo) {
      testo.resize(static_cast<size_t>(dim));
      if (!f.ReadAt(0, testo.data(), dim)) testo.clear();
    }
    if (f.IsOpen()) f.Close();
  }
  ControllaIoLettura("AvvisoLasciato");
  testo = TogliSpazi(TogliCaratteriControllo(testo));
  if (!testo.empty()) {
    ScriviLogArchivio(1, testo);
    MostraMessaggio(testo);
  }
  AvvisoDato();
}

// The start looked at every journal left and none of this station's waits: this boot is one of
// the station's (a journal of a computer cloned from it is told from its own from now on). While
// one waits, the station's records stay as they are, so that the next start still knows it.
void AvvioConcluso() {
  if (!stato.sospese.empty()) return;
  SetJournalKeyFolder(CartelleProgramma.CartellaProgramma);
  NoteJournalStationStarted();
}

int RecuperaLasciate() {
  if (stato.livello > 0) {
    const int n = Recupera();
    if (!stato.sospese.empty()) MostraErrore(stato.sospese);
    return n;
  }
  std::string perche;
  if (!JournalFolderSound(CartellaRegistrazioniInCorso(), &perche)) {
    MostraErrore("La cartella " + CartellaRegistrazioniInCorso() + " " + perche +
                 ": le registrazioni non possono essere eseguite finché non è sostituita da una cartella.");
    return 0;
  }
  if (!DirectoryExists(CartellaRegistrazioniInCorso())) {
    AvvioConcluso();
    return 0;
  }
  // Headers only: the undo reads each journal, once.
  const TLeftLook sguardo = LookAtLeftJournals(CartellaRegistrazioniInCorso());
  if (sguardo.Journals.empty() && !sguardo.Cut) {
    AvvioConcluso();
    return 0;
  }
  // A backup keeping postings still (here or at another station) undid them before it began.
  if (stato.sospensioni > 0) return 0;
  // Another station posts or backs up now: its next posting or ours does it.
  if (!PrendiBlocco(false)) return 0;
  std::string tagliata;
  const int n = Recupera(&tagliata);
  if (tagliata.empty()) AvvioConcluso();
  LasciaBlocco();
  if (!tagliata.empty()) {
    ScriviLogArchivio(1, tagliata);
    MostraErrore(tagliata);
  }
  if (!stato.sospese.empty()) MostraErrore(stato.sospese);
  return n;
}

}  // namespace
}  // namespace qoRegistraz

bool RecuperaRegistrazioniMorte() {
  if (RegistrazioneInCorso() || !DirectoryExists(CartellaRegistrazioniInCorso())) return false;
  // Which journals are this station's own is told by its program folder's station.
  SetJournalKeyFolder(CartelleProgramma.CartellaProgramma);
  bool morta = false;
  for (const TLeftJournal& g : LookAtLeftJournals(CartellaRegistrazioniInCorso()).Journals)
    morta = morta || g.State == TLeftJournalState::Dead;
  if (!morta) return false;
  qoRegistraz::RecuperaLasciate();
  return true;
}

namespace {
void BlocchiInSospeso(std::vector<std::string>& titolari, std::vector<int32_t>& valori) {
  if (!DirectoryExists(CartellaRegistrazioniInCorso())) return;
  for (const TLeftJournal& g : LookAtLeftJournals(CartellaRegistrazioniInCorso()).Journals) {
    if (!g.Holder.empty()) titolari.push_back(g.Holder);
    for (const TJournalSlot& s : g.Slots) valori.push_back(s.Value);
  }
}

// The locks learn of postings from here, from the start of the run.
const bool RegistrazioniNoteAiBlocchi =
    (RegistrazioniPerBlocchi() = {RegistrazioneInCorso, RecuperaRegistrazioniMorte, BlocchiInSospeso}, true);
}  // namespace

int RecuperaRegistrazioniInterrotte() {
  const int n = qoRegistraz::RecuperaLasciate();
  if (!RegistrazioneInCorso()) qoRegistraz::MostraAvvisoLasciato();
  return n;
}

TRegistrazione::TRegistrazione(const std::string& descrizione) : descrizione_(descrizione) {
  using namespace qoRegistraz;
  if (stato.livello > 0) {
    ++stato.livello;
    inizio_ = stato.giornale ? stato.giornale->Records() : 0;
    attiva_ = true;
    return;
  }
  // A backup of this process reading the data folder: a posting now would end up half in it.
  if (stato.sospensioni > 0) {
    MostraErrore("Impossibile registrare (" + descrizione_ + "). " + SalvataggioInCorso(Rete.NumPostazione) +
                 ": riprovare quando sarà terminato. Nessun archivio è stato modificato.");
    return;
  }
  int salvataggio = 0;
  if (!PrendiBlocco(true, &salvataggio)) {
    if (salvataggio != 0)
      MostraErrore("Impossibile registrare (" + descrizione_ + "). " + SalvataggioInCorso(salvataggio) +
                   ": riprovare quando sarà terminato. Nessun archivio è stato modificato.");
    else
      MostraErrore("Impossibile registrare (" + descrizione_ +
                   "): un'altra postazione sta registrando da troppo tempo, o il file " + PercorsoBloccoRegistrazioni() +
                   " non può essere aperto. Riprovare più tardi.");
    return;
  }
  {
    TJournalPause fuori;
    const bool cera = DirectoryExists(CartellaRegistrazioniInCorso());
    ForceDirectories(CartellaRegistrazioniInCorso());
    // A journal is only as lasting as its folder's own name.
    if (!cera) filecalls::ForzaCartella(ResolveFileCase(Cp1252ToUtf8(LeggiCartellaDati())));
  }
  std::string perche;
  if (!JournalFolderSound(CartellaRegistrazioniInCorso(), &perche)) {
    LasciaBlocco();
    MostraErrore("Impossibile registrare (" + descrizione_ + "): la cartella " + CartellaRegistrazioniInCorso() + " " +
                 perche + ". Sostituirla con una cartella. Nessun archivio è stato modificato.");
    return;
  }
  // A posting never starts while a journal it could overlap is pending.
  Recupera();
  if (!stato.sospese.empty()) {
    LasciaBlocco();
    MostraErrore("Impossibile registrare (" + descrizione_ + "). " + stato.sospese + " Nessun archivio è stato modificato.");
    return;
  }
  auto g = std::make_unique<TFileJournal>();
  if (!g->Begin(CartellaRegistrazioniInCorso(), descrizione_)) {
    LasciaBlocco();
    const int e = g->LastErrno();
    if (e == ENOSPC || e == EDQUOT)
      MostraErrore("Impossibile registrare (" + descrizione_ + "): il disco di " + CartellaRegistrazioniInCorso() +
                   " è pieno. Liberare spazio su disco e ripetere. Nessun archivio è stato modificato.");
    else
      MostraErrore("Impossibile registrare (" + descrizione_ + "): il giornale della registrazione non può essere "
                   "scritto in " + CartellaRegistrazioniInCorso() + " (errore " +
                   std::to_string(IoErrorFromErrno(e, true)) + "). Nessun archivio è stato modificato.");
    return;
  }
  stato.giornale = std::move(g);
  stato.internaFallita = false;
  stato.livello = 1;
  stato.rifiutatiInizio = RefusedFileCount();
  esterna_ = true;
  attiva_ = true;
}

TRegistrazione::~TRegistrazione() {
  if (attiva_ && !chiusa_) Chiudi(false);
}

bool TRegistrazione::Conferma() {
  using namespace qoRegistraz;
  if (!attiva_ || chiusa_) return false;
  if (!esterna_) {
    const bool ok = !stato.giornale || !stato.giornale->Failed();
    Chiudi(true);
    return ok;
  }
  const bool fallita = stato.giornale->Failed() || stato.internaFallita;
  Chiudi(!fallita);
  return confermata_;
}

void TRegistrazione::Annulla() {
  if (attiva_ && !chiusa_) Chiudi(false);
}

namespace qoRegistraz {
// Why the posting now ending did not complete, as " (...)", or "" when nothing says: a file of the
// data folder refused for what it is (a link, a FIFO) is named; a file the posting could not reach
// inside its folders is told as such, not as a full disk.
std::string PercheNonCompletata(bool scritturaFallita, int erroreGiornale) {
  if (RefusedFileCount() != stato.rifiutatiInizio) {
    const TRefusedFile f = LastRefusedFile();
    return " (il file \"" + f.Path + "\" " + RefusedFileReason(f.Code) + ")";
  }
  if (!scritturaFallita) return "";
  switch (erroreGiornale) {
    case EXDEV:
      return " (un file da scrivere è fuori dalle cartelle dei dati o vi si arriva attraverso un collegamento)";
    case ENOSPC:
    case EDQUOT: return " (disco pieno)";
    case EROFS: return " (disco in sola lettura)";
    case EACCES:
    case EPERM: return " (accesso negato a un file da scrivere)";
    case 0: return " (disco pieno o errore di scrittura)";  // the cause is not known
    default: return " (errore di scrittura " + std::to_string(erroreGiornale) + ")";
  }
}
}  // namespace qoRegistraz

void TRegistrazione::Chiudi(bool conferma) {
  using namespace qoRegistraz;
  chiusa_ = true;
  if (!esterna_) {
    --stato.livello;
    // Left unconfirmed after writing something: the whole posting fails. One that wrote nothing
    // takes nothing with it.
    if (!conferma && stato.giornale && stato.giornale->Records() != inizio_) stato.internaFallita = true;
    return;
  }
  std::unique_ptr<TFileJournal> g = std::move(stato.giornale);
  stato.livello = 0;
  const bool scritto = !g->Empty();
  std::vector<std::string> files;
  for (const std::string& f : g->Files()) files.push_back(Utf8ToCp1252(f));
  bool annullata;
  bool discoPieno = g->Failed();
  int erroreGiornale = g->LastErrno();
  if (conferma) {
    const std::string giornale = g->Path();
    if (g->Commit()) {
      LasciaArchiviTenuti();
      LasciaBlocco();
      confermata_ = true;
      return;
    }
    // The commit could not write its records or its files: what it had changed is put back, or
    // its journal stays for the next posting or start.
    discoPieno = true;
    if (g->LastErrno() != 0) erroreGiornale = g->LastErrno();
    annullata = access(giornale.c_str(), F_OK) != 0;
  } else {
    annullata = g->Rollback();
  }
  LasciaArchiviTenuti();
  LasciaBlocco();
  if (!scritto) {
    // Refused before its first change: nothing to undo, but the user must know it was not made.
    const std::string perche = PercheNonCompletata(discoPieno, erroreGiornale);
    if (!perche.empty())
      MostraErrore("La registrazione \"" + descrizione_ + "\" non è stata eseguita" + perche +
                   ". Nessun archivio è stato modificato.");
    return;
  }
  const std::string perche = PercheNonCompletata(discoPieno, erroreGiornale);
  std::string testo;
  if (annullata)
    testo = "La registrazione \"" + descrizione_ + "\" non è stata completata" + perche +
            " ed è stata annullata per intero. File riportati com'erano prima: " + NomiFile(files, files.size()) + ".";
  else
    testo = "La registrazione \"" + descrizione_ + "\" non è stata completata" + perche +
            " e non è stato possibile annullarla ora: verrà annullata alla prossima registrazione o al prossimo avvio.";
  ScriviLogArchivio(1, testo);
  MostraErrore(testo);
}

TParteRegistrazione::TParteRegistrazione() {
  using namespace qoRegistraz;
  if (stato.livello <= 0 || !stato.giornale || !stato.giornale->Savepoint()) return;
  internaFallita_ = stato.internaFallita;
  attiva_ = true;
}

TParteRegistrazione::~TParteRegistrazione() { Scarta(); }

bool TParteRegistrazione::Tieni() {
  using namespace qoRegistraz;
  if (!attiva_ || chiusa_ || !stato.giornale) return false;
  if (stato.giornale->Failed() || stato.internaFallita != internaFallita_) {
    Scarta();
    return false;
  }
  chiusa_ = true;
  stato.giornale->ReleaseSavepoint();
  return true;
}

void TParteRegistrazione::Scarta() {
  using namespace qoRegistraz;
  if (!attiva_ || chiusa_) return;
  chiusa_ = true;
  if (!stato.giornale) return;  // the posting itself has ended
  stato.giornale->RollbackToSavepoint();
  stato.internaFallita = internaFallita_;
}

int64_t ByteRegistrazioneInCorso() { return qoRegistraz::stato.livello > 0 ? cambi::ByteTenuti() : 0; }

// ---------------------------------------------------------------------------------------------
// Postings kept still while a copy reads the data

namespace qoRegistraz {
namespace {
void RifiutaCopia(const std::string& esito, const std::string& perche) {
  MostraErrore(esito + ": " + perche + ". La cartella di destinazione conserva la copia precedente.");
}
}  // namespace
}  // namespace qoRegistraz

bool SospensionePossibile(const std::string& esito) {
  using namespace qoRegistraz;
  // A posting of this process is open (a backup started from one of its questions): the backup's
  // own writes would become part of it, and its lock cannot be shared with itself.
  if (stato.sospensioni == 0 && (stato.livello > 0 || stato.blocco)) {
    RifiutaCopia(esito, "è in corso una registrazione su questa postazione; riprovare quando sarà terminata");
    return false;
  }
  return true;
}

TSospendiRegistrazioni::TSospendiRegistrazioni(const std::string& esito) {
  using namespace qoRegistraz;
  auto rifiuta = [&](const std::string& perche) { RifiutaCopia(esito, perche); };
  if (stato.sospensioni > 0) {
    ++stato.sospensioni;
    attiva_ = interna_ = true;
    return;
  }
  if (!SospensionePossibile(esito)) return;
  // Nor is a document saved meanwhile: its save writes outside any posting.
  auto fermo = std::make_unique<TFermaSalvataggiDocumento>(esito, false);
  if (!fermo->Attiva()) return;
  const int fd = ApriFileBlocco(false);
  if (fd < 0) {
    // No data folder, no posting to keep still (a copy of other files, a data folder not made yet).
    if (!DirectoryExists(ExtractFilePath(PercorsoBloccoRegistrazioni()))) {
      stato.fermoSospensione = std::move(fermo);
      stato.sospensioni = 1;
      attiva_ = true;
      return;
    }
    rifiuta("il file " + PercorsoBloccoRegistrazioni() + " non può essere aperto");
    return;
  }
  const int64_t inizio = kInizioSalvataggi + std::clamp(Rete.NumPostazione, 1, kPostazioniSalvataggio - 1);
  auto blocco = std::make_unique<TFileLock>();
  // Waits (as a posting waits for another) for the postings under way; other backups share it.
  // Blocked in the kernel, not polling: a station posting one note after another would take the
  // lock again before a poll came round.
  auto prendi = [&](bool condiviso) {
    return blocco->LockWithin(fd, inizio, 0, condiviso, AttesaRegistrazioni.Registrazione);
  };
  const std::string troppo = "un'altra postazione sta registrando da troppo tempo; riprovare più tardi";
  if (!prendi(true)) {
    close(fd);
    rifiuta(troppo);
    return;
  }
  // No posting runs now: a journal left is one of a posting that died half way, whose files the
  // copy must not read as they are. It is undone first, under the lock a posting takes.
  std::string perche;
  if (JournalFolderSound(CartellaRegistrazioniInCorso(), &perche) && DirectoryExists(CartellaRegistrazioniInCorso()) &&
      !FindLeftJournals(CartellaRegistrazioniInCorso(), true).empty()) {
    blocco->Unlock();
    if (!prendi(false)) {
      close(fd);
      rifiuta(troppo);
      return;
    }
    Recupera();
    if (!stato.sospese.empty()) {
      const std::string sospese = stato.sospese;
      stato.sospese.clear();
      blocco.reset();
      close(fd);
      MostraErrore(esito + ". " + sospese + " La cartella di destinazione conserva la copia precedente.");
      return;
    }
    if (!blocco->Share()) {
      blocco.reset();
      close(fd);
      rifiuta("il file " + PercorsoBloccoRegistrazioni() + " non può essere bloccato");
      return;
    }
  }
  stato.fdSospensione = fd;
  stato.sospensione = std::move(blocco);
  stato.fermoSospensione = std::move(fermo);
  stato.sospensioni = 1;
  attiva_ = true;
}

TSospendiRegistrazioni::~TSospendiRegistrazioni() { Riprendi(); }

void TSospendiRegistrazioni::Riprendi() {
  using namespace qoRegistraz;
  if (!attiva_) return;
  attiva_ = false;
  if (interna_) {
    if (stato.sospensioni > 1) --stato.sospensioni;
    return;
  }
  LasciaSospensione();
}

// ---------------------------------------------------------------------------------------------
// Document saves kept out while a copy takes the files

namespace qoRegistraz {
namespace {
// A copy's byte of "SalvataggiDoc.lck": a backup's or an export's at its station's number, a
// restore's past them; a save's shared lock of the whole file meets every one.
constexpr int kPostazioniFermi = 1000;
int64_t ByteFermo(bool ripristino) {
  return std::clamp(Rete.NumPostazione, 1, kPostazioniFermi - 1) + (ripristino ? kPostazioniFermi : 0);
}
// The copy keeping the saves out now: its station (-1 one that cannot be named, 0 none) and kind.
int PostazioneFermo(int fd, bool& ripristino) {
  ripristino = false;
  TLockHolder h;
  if (!FindWriteLockHolder(fd, 0, 0, h)) return 0;
  ripristino = h.Start >= kPostazioniFermi;
  const int64_t n = h.Start % kPostazioniFermi;
  return n >= 1 ? static_cast<int>(n) : -1;
}
}  // namespace
}  // namespace qoRegistraz

bool IniziaSalvataggioDocumento(bool& tenuto) {
  using namespace qoRegistraz;
  tenuto = false;
  if (!Rete.MultiUtenteOk || stato.livello > 0) return true;
  if (stato.salvataggi > 0) {
    ++stato.salvataggi;
    tenuto = true;
    return true;
  }
  // A copy of this process is reading or replacing the files: the save would end up half in it.
  if (stato.fermi > 0 || stato.sospensioni > 0) {
    MostraErrore("Impossibile salvare il documento. " +
                 SalvataggioInCorso(Rete.NumPostazione, stato.fermi > 0 && stato.fermiRipristino) +
                 ": riprovare quando sarà terminato. Nessun archivio è stato modificato.");
    return false;
  }
  const int fd = ApriFileBlocco(true, PercorsoBloccoSalvataggiDoc());
  if (fd < 0) {
    MostraErrore("Impossibile salvare il documento: il file " + PercorsoBloccoSalvataggiDoc() +
                 " non può essere aperto. Nessun archivio è stato modificato.");
    return false;
  }
  auto blocco = std::make_unique<TFileLock>();
  const int64_t inizio = AdessoMs();
  TAttesaSalvataggio attesa;
  int postazione = 0;
  bool ripristino = false;
  while (!blocco->TryLockShared(fd, 0, 0)) {
    if (blocco->LastError() != ioLockViolation) break;
    postazione = PostazioneFermo(fd, ripristino);
    if (postazione != 0) attesa.Mostra(postazione, ripristino, "il salvataggio del documento");
    const int64_t resta = AttesaRegistrazioni.Salvataggio - (AdessoMs() - inizio);
    if (resta <= 0) break;
    // Waited for in the kernel, a slice at a time (the copy's station may change).
    if (blocco->LockWithin(fd, 0, 0, true, static_cast<int>(std::min<int64_t>(resta, 200)))) break;
    if (blocco->LastError() != ioLockViolation) break;
  }
  if (!blocco->Locked()) {
    close(fd);
    MostraErrore("Impossibile salvare il documento. " +
                 (postazione != 0 ? SalvataggioInCorso(postazione, ripristino) + ": riprovare quando sarà terminato."
                                  : "Il file " + PercorsoBloccoSalvataggiDoc() + " non può essere bloccato.") +
                 " Nessun archivio è stato modificato.");
    return false;
  }
  stato.fdSalvataggi = fd;
  stato.salvataggio = std::move(blocco);
  stato.salvataggi = 1;
  tenuto = true;
  return true;
}

void FinisciSalvataggioDocumento() {
  using namespace qoRegistraz;
  if (stato.salvataggi == 0) return;
  if (--stato.salvataggi == 0) LasciaSalvataggi();
}

TFermaSalvataggiDocumento::TFermaSalvataggiDocumento(const std::string& esito, bool ripristino) {
  using namespace qoRegistraz;
  // In single-user use no save takes the hold: nothing to keep out.
  if (!Rete.MultiUtenteOk) {
    attiva_ = true;
    return;
  }
  contata_ = true;
  if (stato.fermi > 0) {
    ++stato.fermi;
    attiva_ = true;
    return;
  }
  // A save of this process is under way (the copy started from one of its questions): it would
  // wait for itself.
  if (stato.salvataggi > 0) {
    MostraErrore(esito + ": è in corso il salvataggio di un documento su questa postazione; riprovare quando sarà "
                 "terminato.");
    return;
  }
  const int fd = ApriFileBlocco(false, PercorsoBloccoSalvataggiDoc());
  if (fd < 0) {
    // No data folder: no save to keep out (a copy into a data folder not made yet).
    if (!DirectoryExists(ExtractFilePath(PercorsoBloccoSalvataggiDoc()))) {
      stato.fermi = 1;
      stato.fermiRipristino = ripristino;
      attiva_ = true;
      return;
    }
    MostraErrore(esito + ": il file " + PercorsoBloccoSalvataggiDoc() + " non può essere aperto.");
    return;
  }
  // Blocked in the kernel, not polling: a station saving one note after another would take its
  // shared hold again before a poll came round.
  auto blocco = std::make_unique<TFileLock>();
  if (!blocco->LockWithin(fd, ByteFermo(ripristino), 1, false, AttesaRegistrazioni.Registrazione)) {
    close(fd);
    MostraErrore(esito + ": un'altra postazione sta salvando un documento da troppo tempo; riprovare più tardi.");
    return;
  }
  stato.fdFermi = fd;
  stato.fermo = std::move(blocco);
  stato.fermi = 1;
  stato.fermiRipristino = ripristino;
  attiva_ = true;
}

void TFermaSalvataggiDocumento::Riprendi() {
  using namespace qoRegistraz;
  if (!attiva_) return;
  attiva_ = false;
  if (!contata_) return;
  if (stato.fermi > 1)
    --stato.fermi;
  else
    LasciaFermi();
}
