/*
 * Wraps the system calls that change files, so that a run of them can be recorded and so that
 * refusals and coarse times of a poorer medium can be imitated. While Registra has given a list,
 * calls that succeed append what they did to it through Nota, under one mutex. Names are recorded
 * as paths, while contents are tied to a file by number: a fresh one for a file created during the
 * recording, one built from device and inode otherwise. Rifiuta and PassoTempi set the imitation,
 * which the linking, renaming, mode and time calls consult before reaching the system.
 */
#include "platform/os/FileCalls.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace filecalls {
namespace {

std::mutex g_mutex;
// Null when nothing is recorded. The list belongs to whoever called Registra and must live until
// Registra is called again.
std::vector<TChiamata>* g_dove = nullptr;
std::map<std::pair<dev_t, ino_t>, uint64_t> g_fatti;  // files made while recording
// Fresh numbers start at 2^62, well above what NumeroFile gives for small device numbers (device
// 0x801 shifts to about 2^51). Registra does not reset it, so a later recording never repeats a
// number.
uint64_t g_prossimo = 1ull << 62;
std::atomic<uint64_t> g_forzature{0};

// Squeezes runs of slashes and drops trailing ones, so that one path is recorded in one spelling:
// "//a///b/" becomes "/a/b", and "/" stays "/". Dots and symbolic links are not resolved.
std::string Piega(const std::string& p) {
  std::string s;
  s.reserve(p.size());
  for (char c : p)
    if (!(c == '/' && !s.empty() && s.back() == '/')) s += c;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Reads g_fatti, so g_mutex must be held. The map comes first because the system may give a
// deleted file's inode to a new one, and the two must not share a number. Gives 0 when fstat
// fails.
uint64_t NumeroDi(int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0) return 0;
  auto it = g_fatti.find({st.st_dev, st.st_ino});
  return it != g_fatti.end() ? it->second : NumeroFile(st.st_dev, st.st_ino);
}

// The caller holds g_mutex and has checked under it that g_dove is not null.
void Nota(TChiamata c) {
  c.path = c.path.empty() ? c.path : Piega(c.path);
  c.path2 = c.path2.empty() ? c.path2 : Piega(c.path2);
  g_dove->push_back(std::move(c));
}

TRifiuti g_rifiuti;
int64_t g_passoTempi = 0;

// The call refused as the medium refuses it.
bool Rifiutata(int e) {
  // Zero lets the real call go ahead; any other value becomes errno, and the caller returns -1 as
  // if the system had failed.
  if (e == 0) return false;
  errno = e;
  return true;
}

int CollegaSistema(int daCartella, const char* da, int aCartella, const char* a) {
  return Rifiutata(g_rifiuti.collega) ? -1 : linkat(daCartella, da, aCartella, a, 0);
}

// A rename that replaces nothing without the flag: see RinominaSenzaSostituire. collegata says
// whether it went by a second name (a link and a removal) rather than a rename.
int SenzaFlag(int daCartella, const char* da, int aCartella, const char* a, bool& collegata) {
  collegata = false;
  struct stat st{};
  if (fstatat(aCartella, a, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  // errno still belongs to the look at the target and must be tested before the second fstatat can
  // overwrite it. Only a missing target lets the rename go on, and the source must exist for its
  // type to be known.
  if (errno != ENOENT || fstatat(daCartella, da, &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    // A hard link fails with EEXIST if the target has appeared since the look above, where a plain
    // rename would replace it. Directories cannot be linked, so they go straight to renameat.
    if (CollegaSistema(daCartella, da, aCartella, a) == 0) {
      collegata = true;
      unlinkat(daCartella, da, 0);
      return 0;
    }
    // These errors are final. Others, such as EPERM from a medium without hard links, fall through
    // to the plain rename.
    if (errno == EEXIST || errno == ENOENT || errno == ENOSPC || errno == EDQUOT) return -1;
  }
  return renameat(daCartella, da, aCartella, a);
}

int SenzaSostituire(int daCartella, const std::string& da, int aCartella, const std::string& a,
                    const std::string& pathDa, const std::string& pathA) {
  int r = Rifiutata(g_rifiuti.rinominaFlag) ? -1
                                             : renameat2(daCartella, da.c_str(), aCartella, a.c_str(), RENAME_NOREPLACE);
  bool collegata = false;
  // Only errors meaning that the flag or the call is not supported lead to the fallback; EEXIST,
  // for one, goes straight back to the caller.
  if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
    r = SenzaFlag(daCartella, da.c_str(), aCartella, a.c_str(), collegata);
  // g_dove is looked at first without the mutex, to spare its cost when nothing is recorded, then
  // again under it, since Registra may have changed it in between. The other recording calls do
  // the same.
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    // Recorded as the two steps that really took place, because between them both names exist.
    if (g_dove && collegata) {
      Nota({Tipo::Collega, pathDa, pathA, 0, 0, {}});
      Nota({Tipo::Cancella, pathDa, {}, 0, 0, {}});
    } else if (g_dove) {
      Nota({Tipo::Rinomina, pathDa, pathA, 0, 0, {}});
    }
  }
  return r;
}

}  // namespace

void Rifiuta(const TRifiuti& rifiuti) { g_rifiuti = rifiuti; }

int CambiaModo(int fd, mode_t mode) { return Rifiutata(g_rifiuti.cambiaModo) ? -1 : fchmod(fd, mode); }

// The step is in nanoseconds; 1 or less leaves times as they are.
void PassoTempi(int64_t passoNs) { g_passoTempi = passoNs; }

int CambiaTempi(int fd, const struct timespec tempi[2]) {
  if (g_passoTempi <= 1) return futimens(fd, tempi);
  struct timespec t[2] = {tempi[0], tempi[1]};
  for (struct timespec& x : t) {
    // These two values are markers in tv_nsec, not times, and rounding would destroy them.
    if (x.tv_nsec == UTIME_NOW || x.tv_nsec == UTIME_OMIT) continue;
    const int64_t ns = static_cast<int64_t>(x.tv_sec) * 1000000000 + x.tv_nsec;
    // Rounds down to a multiple of the step. With a step of 2 s, 5.3 s has remainder 1.3 s and
    // becomes 4 s. Adding the step before the second remainder keeps it from being negative, so -1
    // s also goes down, to -2 s.
    const int64_t taglio = ns - ((ns % g_passoTempi) + g_passoTempi) % g_passoTempi;
    x.tv_sec = static_cast<time_t>(taglio / 1000000000);
    x.tv_nsec = static_cast<long>(taglio % 1000000000);
  }
  return futimens(fd, t);
}

uint64_t NumeroFile(dev_t dev, ino_t ino) {
  // The device sits from bit 40 up, clear of inode numbers below 2^40: device 1, inode 5 gives
  // 2^40 + 5.
  return (static_cast<uint64_t>(dev) << 40) ^ static_cast<uint64_t>(ino);
}

// Starts a recording, or ends it when dove is null. The numbers of created files are forgotten
// either way, so a file made in an earlier recording goes back to its device and inode number.
void Registra(std::vector<TChiamata>* dove) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_dove = dove;
  g_fatti.clear();
}

uint64_t Forzature() { return g_forzature.load(); }

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string CartellaDi(const std::string& path) {
  const size_t p = path.rfind('/');
  if (p == std::string::npos) return ".";
  return p == 0 ? std::string("/") : path.substr(0, p);
}

// Resolves only the folder, so the file itself need not exist and a symbolic link in the last
// place keeps its own name. With /w as current folder and d a real folder in it, "d/../f" gives
// "/w/f".
std::string NomeAssoluto(const std::string& osPath) {
  const size_t p = osPath.rfind('/');
  const std::string dir = p == std::string::npos ? std::string(".") : (p == 0 ? std::string("/") : osPath.substr(0, p));
  const std::string nome = p == std::string::npos ? osPath : osPath.substr(p + 1);
  if (char* r = realpath(dir.c_str(), nullptr)) {
    std::string out(r);
    std::free(r);
    return out == "/" ? "/" + nome : out + "/" + nome;
  }
  // The folder could not be resolved: the name is only made absolute, with its dots and links left
  // in.
  if (!osPath.empty() && osPath[0] == '/') return osPath;
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return osPath;
  return std::string(buf) + "/" + osPath;
}

// Asks /proc for the name the open file has now. For a file already removed, Linux adds "
// (deleted)" to it. readlink writes no final zero, hence the explicit length.
bool NomeDi(int fd, std::string& nome) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[4096];
  const ssize_t n = readlink(link, buf, sizeof buf - 1);
  if (n <= 0) return false;
  nome.assign(buf, static_cast<size_t>(n));
  return true;
}

int Apri(const std::string& path, int flags, mode_t mode) { return ApriIn(AT_FDCWD, path, path, flags, mode); }

// Opens nome relative to cartella; path serves only for the record. The mutex is held from the
// look before the open to the note after it, so other recorded calls cannot slip their notes in
// between.
int ApriIn(int cartella, const std::string& nome, const std::string& path, int flags, mode_t mode) {
  std::lock_guard<std::mutex> l(g_mutex);
  struct stat prima{};
  // Must come before the open, which would itself create the file or empty it and so hide whether
  // it existed and had bytes.
  const bool cera = g_dove && (flags & (O_CREAT | O_TRUNC)) && fstatat(cartella, nome.c_str(), &prima, 0) == 0;
  int fd;
  do {
    fd = openat(cartella, nome.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 || !g_dove || !(flags & (O_CREAT | O_TRUNC))) return fd;
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fd;
  if (!cera && (flags & O_CREAT)) {
    const uint64_t n = g_prossimo++;
    // Replaces the number left by an earlier file that had the same inode.
    g_fatti[{st.st_dev, st.st_ino}] = n;
    Nota({Tipo::Crea, path, {}, n, 0, {}});
  } else if (cera && (flags & O_TRUNC) && prima.st_size > 0) {
    // Emptying a file that was already empty changes nothing and is not recorded.
    Nota({Tipo::Tronca, {}, {}, NumeroDi(fd), 0, {}});
  }
  return fd;
}

namespace {
// Every byte at off; each piece the system takes recorded when nota.
bool Scrivi(int fd, const char* p, int64_t bytes, int64_t off, bool nota) {
  while (bytes > 0) {
    const ssize_t n = pwrite(fd, p, static_cast<size_t>(bytes), off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // pwrite sets no errno when it takes nothing, and trying again could loop for ever, so this
      // counts as a full disk.
      errno = ENOSPC;
      return false;
    }
    if (nota && g_dove) {
      std::lock_guard<std::mutex> l(g_mutex);
      // Only the n bytes the system took are recorded, so a write that fails half way still leaves
      // its first part in the list.
      if (g_dove) Nota({Tipo::Scrive, {}, {}, NumeroDi(fd), off, std::string(p, static_cast<size_t>(n))});
    }
    p += n;
    bytes -= n;
    off += n;
  }
  return true;
}
}  // namespace

bool ScriviA(int fd, const char* p, int64_t bytes, int64_t off) { return Scrivi(fd, p, bytes, off, true); }

bool ScriviInMemoria(int fd, const char* p, int64_t bytes, int64_t off) { return Scrivi(fd, p, bytes, off, false); }

// Copies bytes from da to fd at the same offset off in both files.
bool CopiaA(int fd, int da, int64_t bytes, int64_t off) {
  constexpr int64_t kPezzo = 1 << 20;
  // Read and written here when recording (the record takes the bytes), or where the system cannot
  // copy between these two files.
  auto perLettura = [&] {
    std::string buf;
    for (int64_t o = off, fine = off + bytes; o < fine; o += kPezzo) {
      const int64_t n = std::min(kPezzo, fine - o);
      buf.resize(static_cast<size_t>(n));
      const int64_t l = LeggiFino(da, buf.data(), n, o);
      if (l < 0) return false;
      if (l < n) {
        errno = ENODATA;
        return false;
      }
      if (!ScriviA(fd, buf.data(), n, o)) return false;
    }
    return true;
  };
  if (g_dove) return perLettura();
  // sendfile writes at the file's own position, not at a given offset. This path therefore moves
  // the position of fd, which the path through pwrite does not.
  if (lseek(fd, off, SEEK_SET) != off) return perLettura();
  off_t in = off;
  int64_t fatti = 0;
  while (fatti < bytes) {
    const ssize_t n = sendfile(fd, da, &in, static_cast<size_t>(std::min(kPezzo, bytes - fatti)));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Falls back only while nothing has been copied; a later error is a real failure.
      if (fatti == 0 && (errno == EINVAL || errno == ENOSYS)) return perLettura();
      return false;
    }
    if (n == 0) {
      // The source ended before them, or the disk took nothing: told apart as pwrite would.
      struct stat st{};
      errno = fstat(da, &st) == 0 && st.st_size < off + bytes ? ENODATA : ENOSPC;
      return false;
    }
    fatti += n;
  }
  return true;
}

// Returns fewer bytes than asked only when the file ends first, and -1 on an error even if some
// bytes were already read.
int64_t LeggiFino(int fd, char* p, int64_t bytes, int64_t off) {
  int64_t fatti = 0;
  while (fatti < bytes) {
    const ssize_t r = pread(fd, p + fatti, static_cast<size_t>(bytes - fatti), off + fatti);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    fatti += r;
  }
  return fatti;
}

int Tronca(int fd, int64_t size) {
  int r;
  do {
    r = ftruncate(fd, size);
  } while (r != 0 && errno == EINTR);
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    // The offset field carries the new size.
    if (g_dove) Nota({Tipo::Tronca, {}, {}, NumeroDi(fd), size, {}});
  }
  return r;
}

int Rinomina(const std::string& da, const std::string& a) {
  const int r = rename(da.c_str(), a.c_str());
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::Rinomina, da, a, 0, 0, {}});
  }
  return r;
}

int RinominaSenzaSostituire(const std::string& da, const std::string& a) {
  return SenzaSostituire(AT_FDCWD, da, AT_FDCWD, a, da, a);
}

int Collega(const std::string& esistente, const std::string& nuovo) {
  const int r = CollegaSistema(AT_FDCWD, esistente.c_str(), AT_FDCWD, nuovo.c_str());
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::Collega, esistente, nuovo, 0, 0, {}});
  }
  return r;
}

int Cancella(const std::string& path) {
  const int r = unlink(path.c_str());
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::Cancella, path, {}, 0, 0, {}});
  }
  return r;
}

int RinominaIn(int daCartella, const std::string& da, int aCartella, const std::string& a, const std::string& pathDa,
               const std::string& pathA) {
  const int r = renameat(daCartella, da.c_str(), aCartella, a.c_str());
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::Rinomina, pathDa, pathA, 0, 0, {}});
  }
  return r;
}

int RinominaSenzaSostituireIn(int daCartella, const std::string& da, int aCartella, const std::string& a,
                              const std::string& pathDa, const std::string& pathA) {
  return SenzaSostituire(daCartella, da, aCartella, a, pathDa, pathA);
}

int CollegaIn(int daCartella, const std::string& da, int aCartella, const std::string& a, const std::string& pathDa,
              const std::string& pathA) {
  const int r = CollegaSistema(daCartella, da.c_str(), aCartella, a.c_str());
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::Collega, pathDa, pathA, 0, 0, {}});
  }
  return r;
}

// Gives a name to the open file fd by linking its /proc entry, which works for a file that has
// none yet. AT_SYMLINK_FOLLOW is needed so that the file is linked and not the /proc link itself.
int LegaIn(int fd, int cartella, const std::string& nome, const std::string& path) {
  char proprio[64];
  std::snprintf(proprio, sizeof proprio, "/proc/self/fd/%d", fd);
  const int r = Rifiutata(g_rifiuti.collega) ? -1 : linkat(AT_FDCWD, proprio, cartella, nome.c_str(), AT_SYMLINK_FOLLOW);
  if (r != 0 || !g_dove) return r;
  struct stat st{};
  std::string dati;
  if (fstat(fd, &st) == 0) {
    dati.resize(static_cast<size_t>(st.st_size));
    // Cut to what was really read: nothing after an error, less if the file shrank meanwhile.
    dati.resize(static_cast<size_t>(std::max<int64_t>(LeggiFino(fd, dati.data(), st.st_size, 0), 0)));
  }
  std::lock_guard<std::mutex> l(g_mutex);
  if (!g_dove) return r;
  // Recorded as a new file with its whole contents under a fresh number, so the list holds its
  // creation even though it was opened without a name.
  const uint64_t n = g_prossimo++;
  g_fatti[{st.st_dev, st.st_ino}] = n;
  Nota({Tipo::Crea, path, {}, n, 0, {}});
  if (!dati.empty()) Nota({Tipo::Scrive, {}, {}, n, 0, std::move(dati)});
  return r;
}

int CancellaIn(int cartella, const std::string& nome, const std::string& path) {
  const int r = unlinkat(cartella, nome.c_str(), 0);
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::Cancella, path, {}, 0, 0, {}});
  }
  return r;
}

int ForzaCartellaIn(int cartella, const std::string& path) {
  const int r = fsync(cartella);
  // Kept because the recording below may change errno, which the result and the caller depend on.
  const int e = errno;
  ++g_forzature;
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::ForzaCartella, path, {}, 0, 0, {}});
  }
  errno = e;
  // EINVAL comes from file systems that cannot force a folder and counts as success, though it is
  // not recorded.
  return r == 0 || e == EINVAL ? 0 : -1;
}

int ForzaDati(int fd) {
  const int r = fdatasync(fd);
  ++g_forzature;
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::ForzaDati, {}, {}, NumeroDi(fd), 0, {}});
  }
  return r;
}

// Unlike ForzaDati, also forces metadata such as times; both leave the same kind of record.
int ForzaFile(int fd) {
  const int r = fsync(fd);
  ++g_forzature;
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::ForzaDati, {}, {}, NumeroDi(fd), 0, {}});
  }
  return r;
}

int ForzaCartella(const std::string& cartella) {
  const int dfd = open(cartella.empty() ? "." : cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return -1;
  const int r = fsync(dfd);
  // Saved before close, which may overwrite it.
  const int e = errno;
  close(dfd);
  ++g_forzature;
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::ForzaCartella, cartella, {}, 0, 0, {}});
  }
  errno = e;
  return r == 0 || e == EINVAL ? 0 : -1;
}

// Forces the whole file system that holds fd, so the record names no file. Here EINVAL is not
// forgiven.
int ForzaFileSystem(int fd) {
  const int r = syncfs(fd);
  const int e = errno;
  ++g_forzature;
  if (r == 0 && g_dove) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_dove) Nota({Tipo::ForzaTutto, {}, {}, 0, 0, {}});
  }
  errno = e;
  return r;
}

}  // namespace filecalls
