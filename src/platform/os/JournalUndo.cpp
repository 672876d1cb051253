// Putting files back (JournalUndo.h): each record of a journal undone beneath its working folder, and
// the check that no file changed since the posting stopped is taken back.
#include "platform/os/JournalUndo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"

inline namespace giornale {

Riuso g_riuso;

// Copies the file from (in its open folder) into a new file to (made exclusively in its open
// folder), with the mode and, where the system lets it, the owner of from: put back by an undo, it
// must stay open to the same users.
bool CopiaFile(int daCartella, const std::string& from, int aCartella, const std::string& to) {
  const int in = openat(daCartella, from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st{};
  const int out = fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                      ? openat(aCartella, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : (errno = EINVAL, -1);
  if (out < 0) {
    const int e = errno;
    close(in);
    errno = e;
    return false;
  }
  // A medium without permissions (FAT, exFAT) refusing the change keeps the copy.
  bool ok = CopiaDescrittore(in, out) && (filecalls::CambiaModo(out, st.st_mode & 07777) == 0 || errno == ENOSYS ||
                                          errno == EPERM || errno == EOPNOTSUPP);
  if (ok) (void)!fchown(out, st.st_uid, st.st_gid);
  const int e = errno;
  close(in);
  if (close(out) != 0 && ok) ok = false;
  if (!ok) {
    unlinkat(aCartella, to.c_str(), 0);
    errno = e != 0 ? e : EIO;
  }
  return ok;
}

std::string Errore(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT: return "disco pieno";
    case EACCES:
    case EPERM: return "accesso negato";
    case EROFS: return "disco in sola lettura";
    case ENOENT: return "il file non c'è più";
    case ELOOP:
    case ENOTDIR: return "il percorso passa per un collegamento";
    default: return "errore " + std::to_string(e);
  }
}

int ApriCartella(int dir, const char* nome) {
  int fd;
  do {
    fd = openat(dir, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The folder that holds rel's last name, opened beneath radice without following a link at any
// step; base gets that name. -1 with errno when it cannot be reached.
int CartellaSotto(int radice, std::string_view rel, std::string& base) {
  int cur = fcntl(radice, F_DUPFD_CLOEXEC, 0);
  size_t p = 0;
  while (cur >= 0) {
    const size_t q = rel.find('/', p);
    if (q == std::string::npos) {
      base.assign(rel.substr(p));
      return cur;
    }
    const int dopo = ApriCartella(cur, std::string(rel.substr(p, q - p)).c_str());
    const int e = errno;
    close(cur);
    errno = e;
    cur = dopo;
    p = q + 1;
  }
  return -1;
}

bool ForzaFile(int fd) { return filecalls::ForzaDati(fd) == 0 || errno == EINVAL || errno == EROFS; }

// Opens the existing regular file a record names, for rewriting; -1 (with a reason) otherwise.
int ApriDaRiscrivere(const Voce& v, Annullamento& a, struct stat& st) {
  std::string base;
  const int dir = CartellaSotto(a.radici[v.radice], v.rel, base);
  if (dir < 0) {
    a.Rifiuta(v, Errore(errno));
    return -1;
  }
  const int fd = openat(dir, base.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int e = errno;
  close(dir);
  if (fd < 0) {
    a.Rifiuta(v, Errore(e));
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    close(fd);
    a.Rifiuta(v, "non è un file normale con un solo nome");
    return -1;
  }
  return fd;
}

// Copies what is left to read of in into out.
bool CopiaDescrittore(int in, int out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!ScriviTutto(out, buf, static_cast<size_t>(n))) return false;
  }
}

// Tests stand a share that caches file attributes: a kept copy is first seen with this many names
// more than it has.
int g_nomiInCache = 0;

// A kept copy as the journals' folder shows it (its attributes maybe from a cache); false (errno)
// when it is not there.
bool CopiaTenuta(const Annullamento& a, const std::string& nome, struct stat& sk) {
  if (fstatat(a.cartella, nome.c_str(), &sk, AT_SYMLINK_NOFOLLOW) != 0) return false;
  sk.st_nlink += static_cast<nlink_t>(g_nomiInCache);
  return true;
}

// A kept copy seen with more than one name has that one name all the same: the commit that replaced
// its file took the other, and a share that caches attributes (a FUSE mount, NFS, SMB) may still
// give the count from before. The file server is asked again (past the cache); where a share does
// not honour that, the count is looked at again once its cache is surely stale (about a second),
// once per undo. A real second name (a hard link planted in the folder) stays and is refused.
bool UnNomeSolo(Annullamento& a, const std::string& nome, const struct stat& sk) {
  const auto nomi = [&]() -> int64_t {
    struct statx sx{};
    if (statx(a.cartella, nome.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_INO | STATX_NLINK, &sx) != 0)
      return -1;
    // Another file under that name now: not the one judged.
    if (sx.stx_ino != sk.st_ino || makedev(sx.stx_dev_major, sx.stx_dev_minor) != sk.st_dev) return -1;
    return sx.stx_nlink;
  };
  if (nomi() == 1) return true;
  if (a.attesoCache) return false;
  a.attesoCache = true;
  usleep(1200 * 1000);
  return nomi() == 1;
}

// Puts one record back; true when done (or nothing was left to do).
bool Rimetti(const Voce& v, const std::string& byte, Annullamento& a) {
  if (a.radici[v.radice] < 0) return a.Rifiuta(v, "la cartella del file non è impostata su questa postazione");
  switch (v.tipo) {
    case 'N': {
      std::string base;
      // A file right in its working folder (most of them) needs no folder opened.
      const bool sotto = v.rel.find('/') != std::string::npos;
      const int dir = sotto ? CartellaSotto(a.radici[v.radice], v.rel, base) : a.radici[v.radice];
      if (!sotto) base.assign(v.rel);
      if (dir < 0) return errno == ENOENT || a.Rifiuta(v, Errore(errno));
      // A folder is never removed (unlinkat without AT_REMOVEDIR refuses it).
      bool ok = true;
      if (unlinkat(dir, base.c_str(), 0) == 0)
        a.Toccata(dir);
      else if (errno == EISDIR || errno == EPERM)
        ok = a.Rifiuta(v, "è una cartella");
      else if (errno != ENOENT)
        ok = a.Rifiuta(v, Errore(errno));
      if (sotto) close(dir);
      return ok;
    }
    case 'S':
    case 'B': {
      // Forced once with the other files at the end (Annullamento::ForzaTutto), not per record.
      struct stat st{};
      const int fd = a.Aperto(v, st);
      if (fd < 0) return false;
      bool ok;
      if (v.tipo == 'B') {
        ok = ScriviTuttoA(fd, byte.data() + v.da, static_cast<int64_t>(v.n), v.numero) || a.Rifiuta(v, Errore(errno));
      } else if (st.st_size < v.numero) {
        // Newer records have already put back what it held; shorter now, it was changed since.
        ok = a.Rifiuta(v, "è più corto di prima della registrazione: è stato cambiato dopo");
      } else {
        ok = ftruncate(fd, v.numero) == 0 || a.Rifiuta(v, Errore(errno));
      }
      a.Lascia(fd);
      return ok;
    }
    case 'K': {
      const std::string tenuto(v.tenuto);
      std::string base;
      const int dir = CartellaSotto(a.radici[v.radice], v.rel, base);
      if (dir < 0) return a.Rifiuta(v, Errore(errno));
      struct stat sk{}, st{};
      const bool presente = fstatat(dir, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      bool ok = true;
      if (!CopiaTenuta(a, tenuto, sk)) {
        // Put back by an earlier run that was cut short: the file is there again.
        ok = (errno == ENOENT && presente && S_ISREG(st.st_mode)) || a.Rifiuta(v, "manca la sua copia " + tenuto);
      } else if (!S_ISREG(sk.st_mode)) {
        ok = a.Rifiuta(v, "la sua copia non è un file normale");
      } else if (presente && st.st_dev == sk.st_dev && st.st_ino == sk.st_ino) {
        // Kept but never replaced: the file is as it was; only the second name goes.
        unlinkat(a.cartella, tenuto.c_str(), 0);
        a.Toccata(a.cartella);
      } else if (sk.st_nlink != 1 && !UnNomeSolo(a, tenuto, sk)) {
        // A name of a file elsewhere (a hard link planted in the shared folder): put in place, the
        // next posting would write that file.
        ok = a.Rifiuta(v, "la sua copia ha più di un nome (collegamento fisico)");
      } else if (presente && S_ISDIR(st.st_mode)) {
        ok = a.Rifiuta(v, "è una cartella");
      } else if (renameat(a.cartella, tenuto.c_str(), dir, base.c_str()) == 0) {
        a.Toccata(dir);
        a.Toccata(a.cartella);
      } else if (errno != EXDEV) {
        ok = a.Rifiuta(v, Errore(errno));
      } else {
        // Another disk: the bytes are copied beside the file and put in place.
        const std::string aside = base.size() > 200 ? base.substr(0, 200) + ".~jnl" : base + ".~jnl";
        unlinkat(dir, aside.c_str(), 0);
        const int in = openat(a.cartella, tenuto.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int out = openat(dir, aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ok = in >= 0 && out >= 0 && CopiaDescrittore(in, out) && fchmod(out, sk.st_mode & 07777) == 0 && ForzaFile(out);
        if (ok && out >= 0) (void)!fchown(out, sk.st_uid, sk.st_gid);
        if (ok) ok = renameat(dir, aside.c_str(), dir, base.c_str()) == 0;
        const int e = errno;
        if (in >= 0) close(in);
        if (out >= 0) close(out);
        if (ok) {
          unlinkat(a.cartella, tenuto.c_str(), 0);
          a.Toccata(dir);
          a.Toccata(a.cartella);
        } else {
          unlinkat(dir, aside.c_str(), 0);
          a.Rifiuta(v, Errore(e));
        }
      }
      close(dir);
      return ok;
    }
    default: return true;
  }
}

// The file of a record is surely not there: neither it nor a folder on its way (a link on the way,
// or any other failure, is left for Rimetti to judge). The last folder looked at is kept open (or
// known missing): a journal's records name the files of a few folders, one after another.
bool Assente(const Voce& v, Annullamento& a) {
  const int radice = a.radici[v.radice];
  if (radice < 0) return false;
  struct stat st{};
  const size_t barra = v.rel.rfind('/');
  if (barra == std::string::npos)
    return fstatat(radice, a.C(v.rel), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
  const std::string_view cartella(v.rel.data(), barra);
  if (a.guardata.radice != v.radice || a.guardata.nome != cartella) {
    if (a.guardata.fd >= 0) close(a.guardata.fd);
    a.guardata = {v.radice, std::string(cartella), -1, false};
    std::string base;
    a.guardata.fd = CartellaSotto(radice, v.rel, base);
    a.guardata.manca = a.guardata.fd < 0 && errno == ENOENT;
  }
  if (a.guardata.fd < 0) return a.guardata.manca;
  return fstatat(a.guardata.fd, a.C(v.rel.substr(barra + 1)), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// As Rimetti, telling the folder listing kept for name lookups what it took out or put back: an
// undo in the same tick of the folder's clock as the posting leaves the folder's time unchanged,
// and a file put back unseen would be made a second time by another letter case.
bool Annulla(const Voce& v, const std::string& byte, Annullamento& a) {
  if (v.radice != 0 && !a.sigillato) return true;  // named in the result's fuori
  // Bytes put back change no name.
  if (v.tipo != 'N' && v.tipo != 'K') return Rimetti(v, byte, a);
  // A file made that is not there (a posting stopped before making it, or a journal planted): one
  // look, beneath its working folder without a link, and nothing to remove.
  if (v.tipo == 'N' && Assente(v, a)) return true;
  if (!a.ForzaPrima(v)) return false;
  const std::string nome = a.Nome(v);
  TModificaCartella modifica(nome);
  const bool ok = Rimetti(v, byte, a);
  // Done: a file made is gone, a kept one is back; otherwise the disk says.
  modifica.Fatta(ok ? v.tipo == 'K' : access(nome.c_str(), F_OK) == 0);
  return ok;
}

// ---------------------------------------------------------------- changes made since
//
// A posting's undo must never take back what was written after it stopped: each file it names is
// put back only when it holds a state the posting itself could have left (as before, as after, or
// between them as a kill or a power cut leaves it: each piece old or new, bytes past the sizes the
// commit passed through not yet on the disk); otherwise nothing is put back.

bool LeggiEsatti(int fd, char* p, int64_t n, int64_t off) { return filecalls::LeggiFino(fd, p, n, off) == n; }

bool TuttiZero(const char* p, int64_t n) {
  return std::all_of(p, p + n, [](char c) { return c == 0; });
}

uint32_t CrcDi(const char* p, int64_t n) {
  return crc32x::Crc32(0, p, static_cast<size_t>(n));
}

// The old bytes of [off, off + n) as the journal's B records of the file hold them (in order of their
// offsets, apart, as this version writes them: only those that reach the range are looked at).
bool VecchiUguali(const std::vector<const Voce*>& vecchi, const std::string& byte, int64_t off, int64_t n,
                  const char* ora) {
  int64_t coperti = 0;
  auto it = std::partition_point(vecchi.begin(), vecchi.end(),
                                 [&](const Voce* v) { return v->numero + static_cast<int64_t>(v->n) <= off; });
  for (; it != vecchi.end() && (*it)->numero < off + n; ++it) {
    const Voce* v = *it;
    const int64_t da = std::max(off, v->numero), a = std::min(off + n, v->numero + static_cast<int64_t>(v->n));
    if (da >= a) continue;
    if (byte.compare(v->da + static_cast<size_t>(da - v->numero), static_cast<size_t>(a - da), ora + (da - off),
                     static_cast<size_t>(a - da)) != 0)
      return false;
    coperti += a - da;
  }
  return coperti == n;
}

// The file fd holds the bytes the commit wrote whole (imp.settori); with parziale, also a file
// whose data was not on the disk yet (shorter, or zeros).
bool ContenutoNuovo(int fd, const struct stat& st, const cambi::TImpronta& imp, bool parziale) {
  constexpr int64_t S = cambi::TImpronta::kSettore;
  if (st.st_size > imp.dim || (!parziale && st.st_size != imp.dim)) return false;
  std::string buf;
  for (int64_t da = 0; da < st.st_size; da += int64_t(1) << 20) {
    const int64_t n = std::min<int64_t>(int64_t(1) << 20, st.st_size - da);
    buf.resize(static_cast<size_t>(n));
    if (!LeggiEsatti(fd, buf.data(), n, da)) return false;
    for (int64_t s = 0; s < n; s += S) {
      const int64_t l = std::min(S, n - s);
      const bool intero = l == std::min(S, imp.dim - (da + s));
      const bool zero = parziale && TuttiZero(buf.data() + s, l);
      if (!zero && !(intero && CrcDi(buf.data() + s, l) == imp.settori[static_cast<size_t>((da + s) / S)])) return false;
    }
  }
  return true;
}

bool StessiByte(int a, int b, int64_t dim) {
  std::string x(65536, '\0'), y(65536, '\0');
  for (int64_t da = 0; da < dim; da += 65536) {
    const int64_t n = std::min<int64_t>(65536, dim - da);
    if (!LeggiEsatti(a, x.data(), n, da) || !LeggiEsatti(b, y.data(), n, da) || x.compare(0, n, y, 0, n) != 0)
      return false;
  }
  return true;
}

// What the records still to undo say of one file: its size before (S), its old bytes (B, in order of
// their offsets) and its kept copy (K).
struct Indice {
  int64_t prima = -1;
  std::vector<const Voce*> vecchi;
  std::string tenuto;
};

// Whether the file of chiave holds a state the posting could have left: "" when it does, else why
// not.
std::string StatoLasciato(const Indice& indice, const Chiave& chiave, const Impronta& imp, const std::string& byte,
                          Annullamento& a) {
  const std::string& tenuto = indice.tenuto;
  using T = cambi::TImpronta;
  const std::string cambiato = "è stato cambiato dopo l'interruzione della registrazione";
  if (a.radici[chiave.first] < 0) return {};  // refused by the undo itself, with its reason
  std::string base;
  const int dir = CartellaSotto(a.radici[chiave.first], chiave.second, base);
  if (dir < 0) return {};
  const int fd = openat(dir, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int e = errno;
  close(dir);
  struct stat st{};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return {};  // not a plain file: the undo refuses it with its reason
  }
  if (fd < 0 && e != ENOENT) return {};
  struct Chiudi {
    int fd;
    ~Chiudi() {
      if (fd >= 0) close(fd);
    }
  } chiudi{fd};
  const bool presente = fd >= 0;
  // The kept copy: the file as it was (a second name of it, or a copy where links are missing).
  struct stat sk{};
  const bool copia = !tenuto.empty() && fstatat(a.cartella, tenuto.c_str(), &sk, AT_SYMLINK_NOFOLLOW) == 0;
  const auto comeMessoDaParte = [&] {
    if (!copia) return presente;  // put back by an earlier undo cut short
    if (st.st_dev == sk.st_dev && st.st_ino == sk.st_ino) return true;
    const int k = openat(a.cartella, tenuto.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool uguale = k >= 0 && S_ISREG(sk.st_mode) && sk.st_size == st.st_size && StessiByte(fd, k, st.st_size);
    if (k >= 0) close(k);
    return uguale;
  };
  switch (imp.dopo.tipo) {
    case T::Rimosso:
      return !presente || comeMessoDaParte() ? std::string() : "è stato creato di nuovo dopo l'interruzione della registrazione";
    case T::Creato:
      return !presente || ContenutoNuovo(fd, st, imp.dopo, true) ? std::string() : cambiato;
    case T::Sostituito:
      if (!presente) return "è stato cancellato dopo l'interruzione della registrazione";
      return ContenutoNuovo(fd, st, imp.dopo, false) || comeMessoDaParte() ? std::string() : cambiato;
    case T::InPosto: break;
  }
  if (!presente) return "è stato cancellato dopo l'interruzione della registrazione";
  const int64_t prima = indice.prima;
  const std::vector<const Voce*>& vecchi = indice.vecchi;
  const int64_t z = st.st_size;
  if (prima < 0 || z < std::min(imp.dopo.minimo, prima) || z > std::max(prima, imp.dopo.dim))
    return "ha una dimensione che la registrazione non poteva lasciare: " + cambiato;
  // The pieces (in order, apart) are read in runs of those that lie near each other, not one read
  // each; a gap between them is read only up to a sector, so the bytes read stay within the pieces'
  // own and a sector each.
  constexpr int64_t kFinestra = int64_t(1) << 16;
  std::string finestra;
  int64_t da = 0, a2 = 0;  // finestra holds [da, a2)
  const std::vector<T::Pezzo>& pezzi = imp.dopo.pezzi;
  for (size_t i = 0; i < pezzi.size(); ++i) {
    const T::Pezzo& p = pezzi[i];
    if (p.off >= z) continue;  // past the size: the sizes were checked above
    const int64_t fine = p.off + p.n;
    // The end inside a piece: a write of the commit cut short (a full disk) where the file grows
    // or was cut; what it holds cannot be judged, and the undo cuts it off or writes its old bytes.
    if (fine > z && p.off >= imp.dopo.minimo) continue;
    if (fine > z) return cambiato;
    if (p.off < da || fine > a2) {
      int64_t fino = fine;
      for (size_t k = i + 1; k < pezzi.size(); ++k) {
        const int64_t f = pezzi[k].off + pezzi[k].n;
        if (pezzi[k].off - fino > T::kSettore || f - p.off > kFinestra || f > z) break;
        fino = f;
      }
      finestra.resize(static_cast<size_t>(fino - p.off));
      if (!LeggiEsatti(fd, finestra.data(), fino - p.off, p.off)) return cambiato;
      da = p.off;
      a2 = fino;
    }
    const char* buf = finestra.data() + (p.off - da);
    if (fine <= imp.dopo.dim && CrcDi(buf, p.n) == p.crc) continue;          // as the commit left it
    if (fine <= prima && VecchiUguali(vecchi, byte, p.off, p.n, buf)) continue;  // as before
    if (p.off >= imp.dopo.minimo && TuttiZero(buf, p.n)) continue;          // not yet on the disk
    return cambiato;
  }
  return {};
}

// The files of the records still to undo that were changed since the posting stopped, each with
// why; empty when every file holds a state the posting could have left.
std::vector<std::pair<std::string, std::string>> CambiatiDopo(const Giornale& g, const std::string& byte,
                                                               Annullamento& a) {
  std::vector<std::pair<std::string, std::string>> out;
  if (g.impronte.empty()) return out;  // an earlier version's journal: nothing to check against
  // One pass over the records: each file's records gathered, in the order the files first appear.
  std::unordered_map<Chiave, Indice, HashChiave> indici;
  std::vector<const Voce*> ordine;
  for (const Voce& v : g.voci) {
    // Records outside the data folder of a journal this station did not seal are not acted on.
    if (v.radice != 0 && !a.sigillato) continue;
    auto [it, nuovo] = indici.try_emplace(Chiave{v.radice, v.rel});
    if (nuovo) ordine.push_back(&v);
    if (v.tipo == 'S') it->second.prima = v.numero;
    if (v.tipo == 'B') it->second.vecchi.push_back(&v);
    if (v.tipo == 'K') it->second.tenuto.assign(v.tenuto);
  }
  for (const Voce* v : ordine) {
    const Chiave k{v->radice, v->rel};
    const auto imp = g.impronte.find(k);
    if (imp == g.impronte.end()) continue;
    Indice& indice = indici[k];
    std::sort(indice.vecchi.begin(), indice.vecchi.end(),
              [](const Voce* x, const Voce* y) { return x->numero < y->numero; });
    std::string perche = StatoLasciato(indice, k, imp->second, byte, a);
    if (!perche.empty()) out.emplace_back(a.Nome(*v), std::move(perche));
  }
  return out;
}

// The files the records name, each once, in the order of their first record: the first kFileDati by
// name and how many in all; those outside the data folder of a journal this station did not seal go
// to fuori instead. Told apart by the records' own bytes, in a table of record places: nothing is
// copied or allocated per record.
void FileNominati(const Giornale& g, const Annullamento& a, Risultato& out) {
  size_t posti = 16;
  while (posti < 2 * g.voci.size()) posti <<= 1;
  // Each place: the high half of the name's hash and the record's place + 1 (0: free), so that the
  // records of other names are told apart without reading them.
  std::vector<uint64_t>& tavola = g_riuso.tavola;
  tavola.assign(posti, 0);
  const Voce* prima = nullptr;
  for (size_t i = 0; i < g.voci.size(); ++i) {
    const Voce& v = g.voci[i];
    // A file's records mostly follow one another.
    if (prima && prima->radice == v.radice && prima->rel == v.rel) continue;
    prima = &v;
    const uint64_t hash = HashChiave()(Chiave{v.radice, v.rel});
    const uint64_t alto = hash & 0xFFFFFFFF00000000ull;
    size_t h = hash & (posti - 1);
    bool visto = false;
    for (; tavola[h] != 0 && !visto; h = (h + 1) & (posti - 1)) {
      if ((tavola[h] & 0xFFFFFFFF00000000ull) != alto) continue;
      const Voce& w = g.voci[(tavola[h] & 0xFFFFFFFFull) - 1];
      visto = w.radice == v.radice && w.rel == v.rel;
    }
    if (visto) continue;
    tavola[h] = alto | (i + 1);
    const bool fuori = v.radice != 0 && !a.sigillato;
    std::vector<std::string>& nomi = fuori ? out.fuori : out.files;
    ++(fuori ? out.quantiFuori : out.quantiFiles);
    if (nomi.size() < kFileDati) nomi.push_back(a.Nome(v));
  }
}

// Appends the mark of an undo that could not finish: the newest `fatte` records are undone and
// never to be undone again. Records cut short after the last whole one go first.
void SegnaAnnullate(int fd, size_t fineValida, int64_t fatte) {
  std::string c(1, 'U');
  PutU32(c, static_cast<uint32_t>(fatte));
  std::string r;
  PutU32(r, static_cast<uint32_t>(c.size()));
  PutU32(r, Crc(c));
  r += c;
  if (ftruncate(fd, static_cast<off_t>(fineValida)) == 0) ScriviTuttoA(fd, r.data(), static_cast<int64_t>(r.size()), static_cast<int64_t>(fineValida));
  ForzaFile(fd);
}

// Undoes the records newest first; each change reaches the disk, then the folders changed, then the
// journal and its kept files go and that removal reaches the disk. A record that cannot be undone
// stops it: the journal is marked with what was done, so that no later run does it again (a later
// run goes on from the record that stopped it).
void Disfa(const std::string& nome, int fd, const std::string& byte, Giornale& g, Annullamento& a, Risultato& out) {
  FileNominati(g, a, out);
  int64_t fatte = std::max<int64_t>(g.annullate, 0);
  for (auto it = g.voci.rbegin(); it != g.voci.rend(); ++it, ++fatte) {
    if (Annulla(*it, byte, a)) continue;
    const std::string perche = a.perche;
    // What was put back is marked only once it is on the disk.
    if (a.ForzaTutto()) SegnaAnnullate(fd, g.fineValida, fatte);
    out.esito = Esito::NonRiuscito;
    out.perche = perche;
    return;
  }
  if (!a.ForzaTutto()) {
    out.esito = Esito::NonRiuscito;
    out.perche = a.perche;
    return;
  }
  // Kept files never named by a whole record (a kill between the two) go too.
  const int copia = fcntl(a.cartella, F_DUPFD_CLOEXEC, 0);
  if (DIR* d = copia >= 0 ? fdopendir(copia) : nullptr) {
    std::vector<std::string> via;
    int letti = 0;
    while (dirent* e = readdir(d)) {
      if (++letti > 100000) break;
      if (NomeTenutoValido(e->d_name, nome)) via.push_back(e->d_name);
    }
    closedir(d);
    for (const std::string& f : via) unlinkat(a.cartella, f.c_str(), 0);
  }
  if (unlinkat(a.cartella, nome.c_str(), 0) != 0 && errno != ENOENT) {
    out.esito = Esito::NonRiuscito;
    out.perche = Utf8ToCp1252(nome) + ": " + Errore(errno);
    return;
  }
  ForzaFile(a.cartella);
  out.esito = Esito::Annullato;
}

}  // namespace giornale

void SetJournalCachedLinks(int extra) { g_nomiInCache = extra; }
