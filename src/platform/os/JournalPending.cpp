#include "platform/os/JournalPending.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/Crc32.h"

namespace giornaliaperti {
namespace {

constexpr const char* kNomeFile = "qoRegAperte.dat";
constexpr char kFirma[4] = {'Q', 'R', 'A', '1'};
constexpr size_t kTestata = 16;
// A station runs a few processes at a time, each with one posting: the list stays short. Its file
// keeps this size (one block of the disk), zeros past its records, so that an entry written and
// forced changes no size (its forced write carries no metadata); once an entry has no room left
// (some forty postings) it is written again with the pending entries alone. An earlier version appends within it, or past it, and cuts it back to
// its header when nothing is pending: it is read within a bound whatever its size.
constexpr int64_t kLetturaMassima = int64_t(1) << 20;
constexpr size_t kDimensione = 4096;
constexpr size_t kPercorsoMassimo = 4096;

void Metti32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Metti64(std::string& s, uint64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint64_t Prendi(const std::string& s, size_t p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(s[p + i])) << (8 * i);
  return v;
}
uint32_t Crc(const std::string& s) { return crc32x::Crc32(0, s.data(), s.size()); }

std::string Testata(uint64_t dal) {
  std::string t(kFirma, 4);
  Metti64(t, dal);
  Metti32(t, Crc(t));
  return t;
}

std::string Record(const std::string& corpo) {
  std::string r;
  Metti32(r, static_cast<uint32_t>(corpo.size()));
  Metti32(r, Crc(corpo));
  return r + corpo;
}

std::string Aperto(uint64_t numero, const std::string& percorso) {
  std::string c(1, 'A');
  Metti64(c, numero);
  return Record(c + percorso);
}

std::string Chiuso(uint64_t numero) {
  std::string c(1, 'E');
  Metti64(c, numero);
  return Record(c);
}

bool ScriviA(int fd, const std::string& s, off_t off) {
  size_t fatti = 0;
  while (fatti < s.size()) {
    const ssize_t n = pwrite(fd, s.data() + fatti, s.size() - fatti, off + static_cast<off_t>(fatti));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    fatti += static_cast<size_t>(n);
  }
  return true;
}

// Forced here, on the station's own disk, apart from the data folder's forced writes (which the
// file layer counts).
bool Forza(int fd) { return fdatasync(fd) == 0 || errno == EINVAL; }

void ForzaCartella(const std::string& file) {
  const size_t p = file.rfind('/');
  const std::string c = p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : file.substr(0, p));
  const int dir = open(c.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  (void)!fsync(dir);
  close(dir);
}

}  // namespace

int ApriBloccato(const std::string& file, bool crea, bool scrivere) {
  for (int prova = 0;; ++prova) {
    const int fd = open(file.c_str(), (scrivere ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                          (crea ? O_CREAT : 0),
                        0600);
    if (fd < 0) return -1;
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      errno = EINVAL;
      return -1;
    }
    struct flock fl{};
    fl.l_type = scrivere ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    while (fcntl(fd, F_OFD_SETLKW, &fl) != 0)
      if (errno != EINTR) break;
    // The process that held it may have put a file written again in its place meanwhile: the lock
    // and what is read and written go with the file that has the name now.
    struct stat ora{};
    if (prova >= 100 || (lstat(file.c_str(), &ora) == 0 && ora.st_dev == st.st_dev && ora.st_ino == st.st_ino))
      return fd;
    close(fd);
  }
}

namespace {

// The list as the open file holds it; fine gets where its whole records end, dimensione the file's size.
TAperte LeggiDa(int fd, size_t& fine, size_t* dimensione = nullptr) {
  TAperte a;
  fine = 0;
  struct stat st{};
  if (fstat(fd, &st) != 0) return a;
  if (dimensione) *dimensione = static_cast<size_t>(st.st_size);
  std::string b(static_cast<size_t>(std::min<int64_t>(st.st_size, kLetturaMassima)), '\0');
  size_t letti = 0;
  while (letti < b.size()) {
    const ssize_t n = pread(fd, b.data() + letti, b.size() - letti, static_cast<off_t>(letti));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    letti += static_cast<size_t>(n);
  }
  b.resize(letti);
  if (b.size() < kTestata || b.compare(0, 4, kFirma, 4) != 0 || Prendi(b, 12, 4) != Crc(b.substr(0, 12))) return a;
  a.Letto = true;
  a.Dal = Prendi(b, 4, 8);
  size_t p = kTestata;
  while (p + 8 <= b.size()) {
    const size_t n = Prendi(b, p, 4);
    if (n < 9 || n > 9 + kPercorsoMassimo || p + 8 + n > b.size()) break;
    const std::string corpo = b.substr(p + 8, n);
    if (Crc(corpo) != Prendi(b, p + 4, 4)) break;
    const uint64_t numero = Prendi(corpo, 1, 8);
    if (corpo[0] == 'A') {
      a.Voci.push_back({numero, corpo.substr(9)});
    } else if (corpo[0] == 'E') {
      a.Voci.erase(std::remove_if(a.Voci.begin(), a.Voci.end(), [&](const TAperta& v) { return v.Numero == numero; }),
                   a.Voci.end());
    } else {
      break;
    }
    p += 8 + n;
  }
  fine = p;
  return a;
}

// The list written again aside with what is pending alone (and zeros up to its size), and put in place.
bool Riscrivi(const std::string& file, const TAperte& a) {
  std::string tutto = Testata(a.Dal);
  for (const TAperta& v : a.Voci) tutto += Aperto(v.Numero, v.Percorso);
  const size_t voci = tutto.size();
  if (tutto.size() < kDimensione) tutto.resize(kDimensione, '\0');
  const std::string aParte = file + "." + std::to_string(getpid()) + ".nuovo";
  unlink(aParte.c_str());
  const int fd = open(aParte.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Where the disk (or the process's file size limit) has no room for the zeros, the entries alone.
  const bool ok = (ScriviA(fd, tutto, 0) || ((errno == ENOSPC || errno == EFBIG) && ftruncate(fd, 0) == 0 &&
                                             ScriviA(fd, tutto.substr(0, voci), 0))) &&
                  Forza(fd);
  close(fd);
  if (!ok || rename(aParte.c_str(), file.c_str()) != 0) {
    unlink(aParte.c_str());
    return false;
  }
  ForzaCartella(file);
  return true;
}

}  // namespace

bool TAperte::Contiene(uint64_t numero) const {
  return std::any_of(Voci.begin(), Voci.end(), [&](const TAperta& v) { return v.Numero == numero; });
}

std::string FileAperte(const std::string& cartellaProgramma) {
  return cartellaProgramma.empty() ? std::string() : cartellaProgramma + "/" + kNomeFile;
}

bool Apri(const std::string& file, uint64_t numero, const std::string& percorso) {
  if (file.empty() || numero == 0 || percorso.size() > kPercorsoMassimo) {
    errno = EINVAL;
    return false;
  }
  struct stat prima{};
  const bool nuovo = lstat(file.c_str(), &prima) != 0;
  int fd = ApriBloccato(file, true, true);
  if (fd < 0) return false;
  size_t fine = 0, dimensione = 0;
  TAperte a = LeggiDa(fd, fine, &dimensione);
  const std::string voce = Aperto(numero, percorso);
  bool ok = true;
  std::string testata;
  if (!a.Letto) {
    // New, or its header damaged: it covers the postings from this one on.
    a = TAperte{true, numero, {}};
    ok = ftruncate(fd, 0) == 0;
    testata = Testata(numero);
    fine = kTestata;
    dimensione = 0;
  } else if (fine + voce.size() > kDimensione && fine > kTestata) {
    // Entries whose journal is gone (their posting's process undid it, or the list lost an end)
    // are dropped on the way.
    a.Voci.erase(std::remove_if(a.Voci.begin(), a.Voci.end(),
                                [](const TAperta& v) {
                                  struct stat st{};
                                  return lstat(v.Percorso.c_str(), &st) != 0 && errno == ENOENT;
                                }),
                 a.Voci.end());
    close(fd);
    if (!Riscrivi(file, a)) return false;
    fd = ApriBloccato(file, false, true);
    if (fd < 0) return false;
    a = LeggiDa(fd, fine, &dimensione);
  }
  // In place within the file's size; where it is shorter (new, or cut back by an earlier version)
  // the zeros after the entry bring it to that size, once.
  std::string scritto = testata + voce;
  const size_t senzaZeri = scritto.size();
  if (fine - testata.size() + scritto.size() < kDimensione && dimensione < kDimensione)
    scritto.resize(kDimensione - (fine - testata.size()), '\0');
  const off_t da = static_cast<off_t>(fine - testata.size());
  // Where the disk (or the process's file size limit) has no room for the zeros, the entry alone:
  // the list then grows as it needs.
  ok = ok &&
       (ScriviA(fd, scritto, da) ||
        (scritto.size() > senzaZeri && (errno == ENOSPC || errno == EFBIG) && ScriviA(fd, scritto.substr(0, senzaZeri), da))) &&
       Forza(fd);
  const int e = errno;
  close(fd);
  if (ok && nuovo) ForzaCartella(file);
  errno = e;
  return ok;
}

void Chiudi(const std::string& file, uint64_t numero) {
  if (file.empty() || numero == 0) return;
  const int fd = ApriBloccato(file, false, true);
  if (fd < 0) return;
  size_t fine = 0, dimensione = 0;
  TAperte a = LeggiDa(fd, fine, &dimensione);
  if (a.Letto && a.Contiene(numero)) {
    const std::string voce = Chiuso(numero);
    // In place, as its beginning was (past the file's size only in one cut back by an earlier version,
    // or grown as it needed on a full disk); written again aside when that write finds no room.
    if (fine + voce.size() <= std::max(dimensione, kDimensione) && ScriviA(fd, voce, static_cast<off_t>(fine))) {
      Forza(fd);
    } else {
      a.Voci.erase(std::remove_if(a.Voci.begin(), a.Voci.end(), [&](const TAperta& v) { return v.Numero == numero; }),
                   a.Voci.end());
      Riscrivi(file, a);
    }
  }
  close(fd);
}

TAperte Leggi(const std::string& file) {
  TAperte a;
  if (file.empty()) return a;
  const int fd = ApriBloccato(file, false, false);
  if (fd < 0) return a;
  size_t fine = 0;
  a = LeggiDa(fd, fine);
  close(fd);
  return a;
}

}  // namespace giornaliaperti
