// Copies into a folder that land whole or not at all.
#include "shell/qoCopiaCartella.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"

namespace qoCopiaCartella {
namespace {

constexpr const char* kLavoro = "~CopiaInCorso/";
constexpr const char* kBlocco = "~CopiaInCorso.blocco";
constexpr const char* kElenco = "elenco.txt";
constexpr const char* kIntestazione = "QorCopiaInCartella 1";
constexpr const char* kFine = "FINE";
constexpr int64_t kMassimoElenco = 16 << 20;

std::string ConBarra(std::string c) {
  if (!c.empty() && c.back() != '/') c += '/';
  return c;
}

std::string Os(const std::string& percorso) { return Cp1252ToUtf8(percorso); }

// A folder as the system names it, without the final "/".
std::string OsCartella(const std::string& cartella) {
  std::string c = Os(cartella);
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return c;
}

std::string CartellaDi(const std::string& relativo) {
  const size_t p = relativo.rfind('/');
  return p == std::string::npos ? std::string() : relativo.substr(0, p + 1);
}

// A name beneath the folder, as a list written by anyone may hold it: no way out of the folder.
bool RelativoSicuro(const std::string& r) {
  if (r.empty() || r.size() > 1024 || r[0] == '/' || r.back() == '/') return false;
  if (r.find('\0') != std::string::npos || r.find('\\') != std::string::npos) return false;
  if (r.rfind("~CopiaInCorso", 0) == 0) return false;
  size_t i = 0;
  while (i <= r.size()) {
    const size_t j = std::min(r.find('/', i), r.size());
    const std::string parte = r.substr(i, j - i);
    if (parte.empty() || parte == "." || parte == "..") return false;
    i = j + 1;
  }
  return true;
}

bool Esiste(const std::string& percorso, bool* cartella = nullptr) {
  struct stat st{};
  if (lstat(Os(percorso).c_str(), &st) != 0) return false;
  if (cartella) *cartella = S_ISDIR(st.st_mode);
  return true;
}

void TogliLavoro(const std::string& lavoro) {
  std::error_code e;
  std::filesystem::remove_all(std::filesystem::path(Os(lavoro)), e);
}

// Writes and forces a whole small file.
bool ScriviForzato(const std::string& percorso, const std::string& testo) {
  const int fd = filecalls::Apri(Os(percorso), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const bool ok = filecalls::ScriviA(fd, testo.data(), static_cast<int64_t>(testo.size()), 0) &&
                  filecalls::ForzaFile(fd) == 0;
  const int e = errno;
  close(fd);
  errno = e;
  return ok;
}

// Opens and locks the folder's lock file (without waiting): its descriptor, -1 when another process
// holds it (occupata) or it cannot be made. The file goes when the copy ends, so the lock taken
// must be on the file that still has the name (one removed meanwhile is left for a fresh one).
int PrendiBlocco(const std::string& cartella, std::unique_ptr<TFileLock>& guardia, bool& occupata) {
  occupata = false;
  const std::string nome = Os(cartella + kBlocco);
  for (int prova = 0; prova < 5; ++prova) {
    const int fd = filecalls::Apri(nome, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    guardia = std::make_unique<TFileLock>();
    if (!guardia->TryLock(fd)) {
      guardia.reset();
      close(fd);
      occupata = true;
      return -1;
    }
    struct stat aperto{}, nominato{};
    if (fstat(fd, &aperto) == 0 && lstat(nome.c_str(), &nominato) == 0 && aperto.st_dev == nominato.st_dev &&
        aperto.st_ino == nominato.st_ino)
      return fd;
    guardia.reset();
    close(fd);
  }
  return -1;
}

// The lock file goes while still locked; then the lock with the descriptor.
void LasciaBlocco(const std::string& cartella, std::unique_ptr<TFileLock>& guardia, int& fd) {
  if (fd < 0) return;
  filecalls::Cancella(Os(cartella + kBlocco));
  guardia.reset();
  close(fd);
  fd = -1;
}

struct Voce {
  bool esisteva = false;
  std::string relativo;
};

// The list of a switch; false when it is missing, cut short or not this program's.
bool LeggiElenco(const std::string& lavoro, std::vector<Voce>& voci) {
  std::string testo;
  if (ReadRegularFile(lavoro + kElenco, testo, kMassimoElenco) != TBoundedRead::Done) return false;
  std::vector<std::string> righe;
  size_t i = 0;
  while (i < testo.size()) {
    const size_t j = testo.find('\n', i);
    if (j == std::string::npos) return false;  // cut short
    righe.push_back(testo.substr(i, j - i));
    i = j + 1;
  }
  if (righe.size() < 2 || righe.front() != kIntestazione || righe.back() != kFine) return false;
  for (size_t n = 1; n + 1 < righe.size(); ++n) {
    const std::string& r = righe[n];
    if (r.size() < 3 || (r[0] != 'E' && r[0] != 'N') || r[1] != '\t' || !RelativoSicuro(r.substr(2))) return false;
    voci.push_back({r[0] == 'E', r.substr(2)});
  }
  return true;
}

// Each folder from the target down to the one of each name, to be forced after names changed.
void AggiungiCartelle(const std::string& base, const std::string& relativo, std::set<std::string>& cartelle) {
  cartelle.insert(base);
  std::string c = CartellaDi(relativo);
  while (!c.empty()) {
    cartelle.insert(base + c);
    c.pop_back();
    c = CartellaDi(c);
  }
}

bool ForzaCartelle(const std::set<std::string>& cartelle) {
  bool ok = true;
  for (const std::string& c : cartelle)
    if (DirectoryExists(c) && filecalls::ForzaCartella(OsCartella(c)) != 0) ok = false;
  return ok;
}

// Puts the old files back after a switch cut short; the folder's lock is held. True when the
// folder holds its earlier copy again (or never lost it).
bool RimettiVecchi(const std::string& cartella, const std::string& lavoro, bool& rimessi) {
  rimessi = false;
  std::vector<Voce> voci;
  if (!LeggiElenco(lavoro, voci)) return true;  // no switch began: the folder was never touched
  std::set<std::string> cartelle;
  for (auto it = voci.rbegin(); it != voci.rend(); ++it) {
    const std::string vecchio = lavoro + "vecchi/" + it->relativo, posto = cartella + it->relativo;
    bool cartellaVecchio = false, cartellaPosto = false;
    if (Esiste(vecchio, &cartellaVecchio) && !cartellaVecchio) {
      if (!ForceDirectories(cartella + CartellaDi(it->relativo)) ||
          filecalls::Rinomina(Os(vecchio), Os(posto)) != 0) {
        ScriviErroreArchivio("RimettiVecchi: " + posto + " errno " + std::to_string(errno));
        return false;
      }
    } else if (!it->esisteva && Esiste(posto, &cartellaPosto) && !cartellaPosto) {
      if (filecalls::Cancella(Os(posto)) != 0) {
        ScriviErroreArchivio("RimettiVecchi: " + posto + " errno " + std::to_string(errno));
        return false;
      }
    }
    AggiungiCartelle(cartella, it->relativo, cartelle);
    AggiungiCartelle(lavoro + "vecchi/", it->relativo, cartelle);
  }
  // What was put back reaches the disk before the list goes.
  if (!ForzaCartelle(cartelle)) return false;
  if (filecalls::Cancella(Os(lavoro + kElenco)) != 0 || filecalls::ForzaCartella(OsCartella(lavoro)) != 0) return false;
  rimessi = true;
  return true;
}

EsitoRecuperoCopia Recupera(const std::string& cartella, const std::string& lavoro) {
  bool rimessi = false;
  if (!RimettiVecchi(cartella, lavoro, rimessi)) {
    MostraErrore("Una copia dei dati nella cartella \"" + cartella +
                 "\" era stata interrotta e non è stato possibile riportare la cartella alla copia precedente: "
                 "non usare questa cartella per un ripristino. Nella cartella \"" + lavoro +
                 "\" restano i file della copia precedente.");
    return EsitoRecuperoCopia::Fallita;
  }
  TogliLavoro(lavoro);
  if (!rimessi) return EsitoRecuperoCopia::Niente;
  MostraAttenzione("Una copia dei dati nella cartella \"" + cartella +
                   "\" era stata interrotta: la cartella è stata riportata alla copia precedente completa.");
  return EsitoRecuperoCopia::Ripristinata;
}

}  // namespace
}  // namespace qoCopiaCartella

namespace cc = qoCopiaCartella;

TCopiaInCartella::TCopiaInCartella(const std::string& cartella)
    : cartella_(cc::ConBarra(cartella)), lavoro_(cc::ConBarra(cartella) + cc::kLavoro) {}

TCopiaInCartella::~TCopiaInCartella() { Chiudi(); }

void TCopiaInCartella::Chiudi() {
  if (aperta_) cc::TogliLavoro(lavoro_);
  aperta_ = false;
  cc::LasciaBlocco(cartella_, guardia_, blocco_);
}

bool TCopiaInCartella::Apri() {
  Chiudi();
  if (!DirectoryExists(cartella_) && !ForceDirectories(cartella_)) {
    MostraErrore("Impossibile creare la cartella di salvataggio \"" + cartella_ + "\"");
    return false;
  }
  bool occupata = false;
  blocco_ = cc::PrendiBlocco(cartella_, guardia_, occupata);
  if (blocco_ < 0) {
    MostraErrore(occupata ? "Nella cartella \"" + cartella_ +
                                "\" è in corso un'altra copia dei dati: riprovare quando sarà terminata."
                          : "Impossibile scrivere nella cartella \"" + cartella_ + "\"");
    return false;
  }
  if (DirectoryExists(lavoro_) && cc::Recupera(cartella_, lavoro_) == EsitoRecuperoCopia::Fallita) {
    Chiudi();
    return false;
  }
  cc::TogliLavoro(lavoro_);
  if (!ForceDirectories(lavoro_ + "nuovi/") || !ForceDirectories(lavoro_ + "vecchi/")) {
    MostraErrore("Impossibile creare la cartella \"" + lavoro_ + "\"");
    aperta_ = true;
    Chiudi();
    return false;
  }
  aperta_ = true;
  copie_.clear();
  return true;
}

void TCopiaInCartella::Aggiungi(const std::string& origine, const std::string& relativo) {
  for (auto& c : copie_)
    if (c.second == relativo) {
      c.first = origine;
      return;
    }
  copie_.emplace_back(origine, relativo);
}

bool TCopiaInCartella::Completa(const std::string& testoData) {
  if (!aperta_) return false;
  const std::string nuovi = lavoro_ + "nuovi/", vecchi = lavoro_ + "vecchi/";
  // 1. Every copy made beside the folder and forced, the folder untouched.
  std::vector<std::pair<std::string, std::string>> copie;
  auto letti = [this] {
    if (letti_) std::exchange(letti_, nullptr)();
  };
  for (const auto& [origine, relativo] : copie_) {
    if (!cc::RelativoSicuro(relativo) || (!cc::CartellaDi(relativo).empty() && !ForceDirectories(nuovi + cc::CartellaDi(relativo)))) {
      letti();
      MostraErrore("Impossibile copiare il file \"" + origine + "\" nella cartella \"" + cartella_ + "\"");
      Chiudi();
      return false;
    }
    copie.emplace_back(origine, nuovi + relativo);
  }
  const std::vector<int> esiti = CopyFilesTogether(copie, true);
  letti();
  for (size_t i = 0; i < copie.size(); ++i) {
    if (esiti[i] == 0) continue;
    MostraErrore("Impossibile copiare il file \"" + copie[i].first + "\" nella cartella \"" + cartella_ + "\"" +
                 (esiti[i] == ioDiskFull ? ": disco pieno o errore di scrittura" : "") +
                 ". La cartella conserva la copia precedente.");
    Chiudi();
    return false;
  }
  // The copies' data are on the disk already (the file system was forced once); each is forced
  // by its own name too, which costs little now and holds where a file system ignores the other.
  for (const auto& c : copie) {
    const int fd = filecalls::Apri(cc::Os(c.second), O_RDONLY, 0);
    const bool forzato = fd >= 0 && filecalls::ForzaDati(fd) == 0;
    if (fd >= 0) close(fd);
    if (!forzato) {
      MostraErrore("Impossibile copiare il file \"" + c.first + "\" nella cartella \"" + cartella_ +
                   "\". La cartella conserva la copia precedente.");
      Chiudi();
      return false;
    }
  }
  std::vector<std::string> nomi;
  for (const auto& c : copie_) nomi.push_back(c.second);
  // 2. The date file, the last name to change: only a whole copy carries a new date.
  if (!testoData.empty()) {
    nomi.erase(std::remove(nomi.begin(), nomi.end(), std::string("0-Data.txt")), nomi.end());
    if (!cc::ScriviForzato(nuovi + "0-Data.txt", testoData)) {
      MostraErrore("Impossibile scrivere il file \"" + cartella_ + "0-Data.txt\"" +
                   (errno == ENOSPC || errno == EFBIG ? ": disco pieno" : "") +
                   ". La cartella conserva la copia precedente.");
      Chiudi();
      return false;
    }
    nomi.push_back("0-Data.txt");
  }
  // 3. The list of what changes, forced before any name does.
  std::vector<cc::Voce> voci;
  std::string elenco = std::string(cc::kIntestazione) + "\n";
  for (const std::string& r : nomi) {
    bool cartella = false;
    const bool esiste = cc::Esiste(cartella_ + r, &cartella);
    if (cartella) {
      MostraErrore("Impossibile sostituire \"" + cartella_ + r + "\": al suo posto c'è una cartella. "
                   "La cartella conserva la copia precedente.");
      Chiudi();
      return false;
    }
    voci.push_back({esiste, r});
    elenco += std::string(esiste ? "E" : "N") + "\t" + r + "\n";
  }
  elenco += std::string(cc::kFine) + "\n";
  if (!cc::ScriviForzato(lavoro_ + cc::kElenco, elenco) || filecalls::ForzaCartella(cc::OsCartella(lavoro_)) != 0) {
    MostraErrore("Impossibile scrivere nella cartella \"" + lavoro_ + "\"" +
                 (errno == ENOSPC || errno == EFBIG ? ": disco pieno" : "") +
                 ". La cartella conserva la copia precedente.");
    Chiudi();
    return false;
  }
  // 4. The switch: first every old file aside, and that on the disk; only then every copy in its
  // place (a name is never taken by a copy while its old file could still be lost).
  std::set<std::string> tolte{lavoro_}, messe{lavoro_};
  bool ok = true;
  for (const cc::Voce& v : voci) {
    const std::string dir = cc::CartellaDi(v.relativo);
    if (!v.esisteva) continue;
    ok = dir.empty() || ForceDirectories(vecchi + dir);
    ok = ok && filecalls::Rinomina(cc::Os(cartella_ + v.relativo), cc::Os(vecchi + v.relativo)) == 0;
    cc::AggiungiCartelle(cartella_, v.relativo, tolte);
    cc::AggiungiCartelle(vecchi, v.relativo, tolte);
    if (!ok) break;
  }
  ok = ok && cc::ForzaCartelle(tolte);
  for (size_t i = 0; ok && i < voci.size(); ++i) {
    const cc::Voce& v = voci[i];
    const std::string dir = cc::CartellaDi(v.relativo);
    ok = dir.empty() || ForceDirectories(cartella_ + dir);
    ok = ok && filecalls::Rinomina(cc::Os(nuovi + v.relativo), cc::Os(cartella_ + v.relativo)) == 0;
    cc::AggiungiCartelle(cartella_, v.relativo, messe);
    cc::AggiungiCartelle(nuovi, v.relativo, messe);
  }
  // 5. The names reach the disk, then the list goes: from here on the copy counts.
  ok = ok && cc::ForzaCartelle(messe) && filecalls::Cancella(cc::Os(lavoro_ + cc::kElenco)) == 0 &&
       filecalls::ForzaCartella(cc::OsCartella(lavoro_)) == 0;
  if (!ok) {
    ScriviErroreArchivio("TCopiaInCartella: " + cartella_ + " errno " + std::to_string(errno));
    if (cc::Recupera(cartella_, lavoro_) == EsitoRecuperoCopia::Fallita) {
      aperta_ = false;  // the work folder keeps the old files for a later start
      Chiudi();
      return false;
    }
    MostraErrore("Impossibile sostituire i file della cartella \"" + cartella_ +
                 "\": la cartella conserva la copia precedente.");
    Chiudi();
    return false;
  }
  Chiudi();
  return true;
}

EsitoRecuperoCopia RecuperaCopiaInterrotta(const std::string& cartella) {
  const std::string c = cc::ConBarra(cartella), lavoro = c + cc::kLavoro;
  if (!DirectoryExists(lavoro)) return EsitoRecuperoCopia::Niente;
  std::unique_ptr<TFileLock> guardia;
  bool occupata = false;
  int fd = cc::PrendiBlocco(c, guardia, occupata);
  if (fd < 0) return occupata ? EsitoRecuperoCopia::Occupata : EsitoRecuperoCopia::Fallita;
  const EsitoRecuperoCopia esito = cc::Recupera(c, lavoro);
  cc::LasciaBlocco(c, guardia, fd);
  return esito;
}
