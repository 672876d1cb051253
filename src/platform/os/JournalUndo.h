#pragma once
// Putting files back: the undo of a journal's records, and the changes made since its posting stopped.
//
// The records are undone newest first: N removes the file made (never a folder), S cuts the file back
// to its size before, B writes its old bytes back, K puts the kept whole file back under its name (a
// rename; a copy forced and renamed where the kept file lies on another disk). Every file is reached
// beneath its working folder one folder at a time, never through a link; a kept file must be the
// journal's own with that one name. Files rewritten in place are forced once at the end, with every
// folder whose names changed; then the journal's kept files and the journal go, and its folder is
// forced. A journal not sealed by this station never acts on the second folder (outside the data folder).
//
// Before anything is put back, each file the records name must hold a state the posting could have
// left (as before, as after, or between them as a kill or a power cut leaves it: each piece old or
// new, bytes past the sizes the commit passed through not yet on the disk), as its P record and its B
// records tell. A file changed since stops the undo before it puts anything back; a record that cannot
// be put back stops it there. Either way the journal stays, marked (once what was put back is forced)
// with a U record of how many of its newest records are done, so that a later undo goes on from there
// and never puts back again what it put back, nor takes a later change back.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/os/Encoding.h"
#include "platform/os/JournalFormat.h"

inline namespace giornale {

// The memory an undo read a journal and its records into, kept for the next undo of the round
// (ReleaseLeftJournalMemory ends it): a start may meet several journals of tens of MB, and memory
// taken anew for each costs more than reading the bytes into it.
struct Riuso {
  std::string byte;
  std::vector<Voce> voci;
  std::vector<uint64_t> tavola;  // FileNominati's
};
extern Riuso g_riuso;

std::string Errore(int e);
int ApriCartella(int dir, const char* nome);
// The folder that holds rel's last name, opened beneath radice without following a link at any
// step; base gets that name. -1 with errno when it cannot be reached.
int CartellaSotto(int radice, std::string_view rel, std::string& base);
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

// Copies what is left to read of in into out.
bool CopiaDescrittore(int in, int out);
// Copies the file from (in its open folder) into a new file to (made exclusively in its open folder),
// with the mode and, where the system lets it, the owner of from.
bool CopiaFile(int daCartella, const std::string& from, int aCartella, const std::string& to);

// The files of the records still to undo that were changed since the posting stopped, each with why.
std::vector<std::pair<std::string, std::string>> CambiatiDopo(const Giornale& g, const std::string& byte,
                                                               Annullamento& a);

enum class Esito { Annullato, Vivo, AltraPostazione, Scartato, NonRiuscito, Rimandato };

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

// The files the records name, each once (the first kFileDati by name, and how many).
void FileNominati(const Giornale& g, const Annullamento& a, Risultato& out);
// Marks in the journal an undo that could not finish, once `fatte` of its newest records are undone.
void SegnaAnnullate(int fd, size_t fineValida, int64_t fatte);
// Undoes the records newest first, then the journal (named nome, open as fd) and its kept files go.
void Disfa(const std::string& nome, int fd, const std::string& byte, Giornale& g, Annullamento& a, Risultato& out);

}  // namespace giornale
