// The journals left in a folder (JournalLeft.h): looked at, found, and undone at a start.
#include "platform/os/JournalLeft.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

#include "platform/os/Encoding.h"
#include "platform/os/FileCase.h"
#include "platform/os/JournalFormat.h"
#include "platform/os/JournalPending.h"
#include "platform/os/JournalStation.h"
#include "platform/os/JournalUndo.h"

inline namespace giornale {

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

// What is read of a journal before its header says whose it is.
constexpr size_t kInizio = size_t(1) << 20;

// The journals' folder, opened when it is a plain folder (not a link): -1 otherwise.
int ApriCartellaGiornali(const std::string& cartella, std::string* perche) {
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

}  // namespace giornale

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
