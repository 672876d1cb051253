/*
 * Tells from the mount table whether a folder lies on a file system that keeps record locks to one
 * computer. CheckSharedLocks resolves the folder to its real path and device, reads the table and
 * lets FindMount choose the line; the resulting TMount is then judged by its type and options
 * alone, without trying a lock. One judge gives a reason when locks are known to stay local, the
 * other when it cannot tell, and for one mount at most one of them speaks. An empty answer also
 * comes back when the folder cannot be resolved or its mount is not found, so it does not prove
 * that locks are shared.
 */
#include "platform/os/ShareLocks.h"

#include "platform/os/Encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Bounds both the reading and the parsing. The reader stops only after passing it, by up to one
// buffer, so FindMount cuts the text again.
constexpr size_t kMountinfoMassimo = size_t(1) << 20;
// Fields past this number are dropped; a line whose "-" and the two fields after it do not fit is
// skipped by FindMount.
constexpr size_t kCampiMassimi = 64;

// A mountinfo field with its octal escapes ("\040" for a blank) decoded.
std::string Decodifica(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A first digit of at most 3 keeps the value within one byte: "\040" gives 4 * 8 = 32, "\377"
    // gives 255. A backslash without three such digits is copied as it stands.
    if (s[i] == '\\' && s.size() - i >= 4 && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> Campi(const std::string& riga) {
  std::vector<std::string> c;
  size_t p = 0;
  while (p < riga.size() && c.size() < kCampiMassimi) {
    const size_t q = riga.find(' ', p);
    const size_t fine = q == std::string::npos ? riga.size() : q;
    // Repeated blanks give no empty fields, so the positions FindMount counts on do not shift.
    if (fine > p) c.push_back(riga.substr(p, fine - p));
    p = fine + 1;
  }
  return c;
}

// mount point above path (or path itself).
bool Sopra(const std::string& mp, const std::string& path) {
  if (mp == "/") return !path.empty() && path[0] == '/';
  // The character after the prefix must be a slash: "/mnt/dati" is above "/mnt/dati/x" but not
  // above "/mnt/dati2". The root is handled apart because it already ends in its slash.
  return path.compare(0, mp.size(), mp) == 0 && (path.size() == mp.size() || path[mp.size()] == '/');
}

// Compares whole options between commas, so "lock" is not found in "nolock,hard".
bool HaOpzione(const std::string& opzioni, const std::string& o) {
  size_t p = 0;
  while (p <= opzioni.size()) {
    const size_t q = opzioni.find(',', p);
    const size_t fine = q == std::string::npos ? opzioni.size() : q;
    if (opzioni.compare(p, fine - p, o) == 0 && fine - p == o.size()) return true;
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return false;
}

}  // namespace

bool FindMount(const std::string& mountinfo, unsigned major, unsigned minor, const std::string& path, TMount& out) {
  const std::string dev = std::to_string(major) + ":" + std::to_string(minor);
  const size_t fineTesto = std::min(mountinfo.size(), kMountinfoMassimo);
  size_t migliore = 0;
  bool trovato = false;
  size_t p = 0;
  while (p < fineTesto) {
    size_t q = mountinfo.find('\n', p);
    if (q == std::string::npos || q > fineTesto) q = fineTesto;
    const std::vector<std::string> c = Campi(mountinfo.substr(p, q - p));
    p = q + 1;
    // id parent major:minor root mount-point options [optional...] - type source super-options
    if (c.size() < 7 || c[2] != dev) continue;
    // The optional fields vary in number, so type and source are located from the "-". With no
    // optional field it is at 6, the type at 7 and the source at 8.
    size_t trattino = 6;
    while (trattino < c.size() && c[trattino] != "-") ++trattino;
    if (trattino + 2 >= c.size()) continue;
    const std::string mp = Decodifica(c[4]);
    // At equal length the later line wins, so a mount laid over the same point replaces the
    // earlier one.
    if (!Sopra(mp, path) || (trovato && mp.size() < migliore)) continue;
    trovato = true;
    migliore = mp.size();
    out.MountPoint = mp;
    out.Type = Decodifica(c[trattino + 1]);
    out.Source = Decodifica(c[trattino + 2]);
    out.Options = c[5] + (trattino + 3 < c.size() ? "," + c[trattino + 3] : std::string());
  }
  return trovato;
}

std::string LocksNotSharedReason(const TMount& m) {
  const std::string& t = m.Type;
  const std::string come = "la cartella dei dati è su " + Utf8ToCp1252(t) + " (" + Utf8ToCp1252(m.Source) + ")";
  if (t == "nfs" || t == "nfs4") {
    for (const char* o : {"nolock", "local_lock=posix", "local_lock=all"})
      if (HaOpzione(m.Options, o)) return come + " montata con \"" + o + "\": i blocchi dei file restano su questo computer";
    return {};
  }
  if (t == "cifs" || t == "smb3") {
    if (HaOpzione(m.Options, "nobrl")) return come + " montata con \"nobrl\": i blocchi dei file restano su questo computer";
    return {};
  }
  // FUSE clients of stores that have no record locks of their own (object stores, FTP): what the
  // kernel locks stays on this computer, as their own documentation says.
  if (t == "smbfs" || t == "fuse.sshfs" || t == "sshfs" || t == "davfs" || t == "fuse.davfs2" || t == "fuse.davfs" ||
      t == "fuse.gvfsd-fuse" || t == "fuse.rclone" || t == "vboxsf" || t == "9p" || t == "fuse.vmhgfs-fuse" ||
      t == "fuse.s3fs" || t == "fuse.gcsfuse" || t == "fuse.blobfuse" || t == "fuse.blobfuse2" || t == "fuse.curlftpfs")
    return come + ": questo tipo di condivisione non porta i blocchi dei file agli altri computer";
  return {};
}

std::string LocksMayNotBeSharedReason(const TMount& m) {
  const std::string& t = m.Type;
  if (t != "fuse" && t.compare(0, 5, "fuse.") != 0) return {};  // "fuseblk": a disk of this computer
  // A type already refused for certain raises no doubt as well.
  if (!LocksNotSharedReason(m).empty()) return {};
  // Cluster file systems whose FUSE clients carry record locks to every client.
  for (const char* buono : {"fuse.glusterfs", "fuse.ceph-fuse", "fuse.ceph", "fuse.juicefs"})
    if (t == buono) return {};
  return "la cartella dei dati è su " + Utf8ToCp1252(t) + " (" + Utf8ToCp1252(m.Source) +
         "): il programma non può sapere se questa condivisione porta i blocchi dei file agli altri computer";
}

std::string CheckSharedLocks(const std::string& folder, std::string* dubbio) {
  // Cleared before the early returns, so that the caller never reads a text from a previous check.
  if (dubbio) dubbio->clear();
  // Links must be resolved first, since FindMount compares mount points with the path as plain
  // text. The buffer comes from malloc, hence the copy and the free.
  char* r = realpath(folder.c_str(), nullptr);
  if (!r) return {};
  const std::string path(r);
  std::free(r);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return {};
  std::string testo;
  const int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    char buf[65536];
    // Reads until the end of the text, as one read may return only part of it. An interrupted read
    // is repeated; another error keeps what has arrived so far.
    while (testo.size() < kMountinfoMassimo) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      testo.append(buf, static_cast<size_t>(n));
    }
    close(fd);
  }
  TMount m;
  if (FindMount(testo, major(st.st_dev), minor(st.st_dev), path, m)) {
    if (dubbio) *dubbio = LocksMayNotBeSharedReason(m);
    return LocksNotSharedReason(m);
  }
  // No line for it: a FUSE file system, whatever its kind, may keep its locks to this computer.
  struct statfs sf{};
  if (dubbio && statfs(path.c_str(), &sf) == 0 && static_cast<unsigned long>(sf.f_type) == 0x65735546UL)
    *dubbio = "la cartella dei dati è su un file system FUSE: il programma non può sapere se porta i blocchi dei file agli altri computer";
  return {};
}
