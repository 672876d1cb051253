// Notes of kept files handed on by a commit.
#include "platform/os/JournalHandOn.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/Encoding.h"
#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"

namespace journalhandon {
namespace {

// Notes are built, found again, acted on and removed here, with files reached by name beneath an
// open folder. WriteNote makes a small text: a heading, the caller's text, one line per kept file
// with a tab between its two names, and a closing line. LeftJournalHandOns lists the folder and
// has LeggiNota check each note into a TJournalHandOn; MoveJournalHandOn takes that and renames or
// copies its files, and DropJournalHandOn then ends the note. EscapeName and UnescapeName keep
// free text from breaking the lines. What lasts between calls is the tests' link counts and the
// number of waits.
constexpr const char* kSuffisso = ".consegna";
constexpr const char* kIntestazione = "QorConsegna 1";
constexpr const char* kFine = "FINE";
// LeggiNota sizes its buffer from the file's length, so this bound is checked before the memory is
// taken.
constexpr int64_t kNotaMassima = int64_t(16) << 20;
constexpr size_t kNoteMassime = 1000;

// A journal's name: "Reg_" ... ".jnl".
bool NomeGiornale(const std::string& n) {
  // More than 8 characters, since "Reg_.jnl" alone is 8: at least one must stand between the two
  // ends.
  return n.size() > 8 && n.compare(0, 4, "Reg_") == 0 && n.compare(n.size() - 4, 4, ".jnl") == 0 &&
         n.find('/') == std::string::npos;
}

// One plain name of a folder's entry.
bool NomeSemplice(const std::string& n) {
  // The name is later used beneath an open folder, where a slash or ".." would lead out of it. A
  // NUL, which an escape "%00" can yield, would cut the name short in a system call.
  return !n.empty() && n.size() <= 255 && n != "." && n != ".." && n.find('/') == std::string::npos &&
         n.find('\0') == std::string::npos;
}

int ApriGiornali(const std::string& cartella) {
  // Trailing slashes go because "link/" would be followed in spite of O_NOFOLLOW; a lone "/"
  // stays.
  std::string c = ResolveFileCase(Cp1252ToUtf8(cartella));
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return open(c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The name the system gives an open folder, for the record of the calls made in it.
std::string NomeCartella(int fd) {
  std::string c;
  filecalls::NomeDi(fd, c);
  return c;
}

// The note nome of the open folder read and checked: false when it is not one a commit writes.
bool LeggiNota(int giornali, const std::string& nome, TJournalHandOn& h) {
  // The caller passes only names longer than the suffix and ending in it, so the subtraction
  // cannot wrap.
  const std::string giornale = nome.substr(0, nome.size() - std::strlen(kSuffisso));
  if (!NomeGiornale(giornale)) return false;
  // Set before the checks that follow: on false, a filled Note tells the caller of a damaged note,
  // an empty one of a file that is no journal's note. JournalLeft, set next, holds for a damaged
  // note too.
  h.Note = nome;
  struct stat sg{};
  h.JournalLeft = fstatat(giornali, giornale.c_str(), &sg, AT_SYMLINK_NOFOLLOW) == 0;
  // O_NONBLOCK keeps a FIFO under this name from hanging the open; fstat then refuses what is not
  // a regular file.
  const int fd = openat(giornali, nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  std::string t;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size <= kNotaMassima;
  if (ok) {
    t.resize(static_cast<size_t>(st.st_size));
    ok = filecalls::LeggiFino(fd, t.data(), st.st_size, 0) == st.st_size;
  }
  close(fd);
  // The newline before the closing word is part of the ending, so the word must be a line of its
  // own. It is also the newline that ends the last ordinary line.
  const std::string fine = std::string("\n") + kFine + "\n";
  if (!ok || t.size() < fine.size() || t.compare(t.size() - fine.size(), fine.size(), fine) != 0) return false;
  size_t i = 0;
  auto riga = [&](std::string_view& r) {
    const size_t j = t.find('\n', i);
    // A line may end at the newline that begins the ending, not later. In a 23-byte note of
    // heading (14 bytes with its newline), "way" (4) and "FINE" (5), that newline is at 17; after
    // two lines i is 18, which is 23 - 6 + 1, and the loop below finds no files.
    if (j == std::string::npos || j >= t.size() - fine.size() + 1) return false;
    r = std::string_view(t).substr(i, j - i);
    i = j + 1;
    return true;
  };
  std::string_view r;
  if (!riga(r) || r != kIntestazione || !riga(r) || !UnescapeName(r, h.Text)) return false;
  while (i < t.size() - fine.size() + 1) {
    if (!riga(r)) return false;
    const size_t tab = r.find('\t');
    std::string tenuto(r.substr(0, tab == std::string_view::npos ? 0 : tab)), base;
    // The split is at the first tab; a second one would fall in the escaped name, where
    // UnescapeName refuses it as a bare control character.
    if (tab == std::string_view::npos || !KeptFileName(tenuto, giornale) || !UnescapeName(r.substr(tab + 1), base) ||
        !NomeSemplice(base))
      return false;
    h.Files.emplace_back(std::move(tenuto), std::move(base));
  }
  for (const auto& f : h.Files) h.KeptLeft += fstatat(giornali, f.first.c_str(), &sg, AT_SYMLINK_NOFOLLOW) == 0;
  return true;
}

// Copies the regular file da of one open folder as a new file a of another, forced.
bool Copia(int daCartella, const std::string& da, int aCartella, const std::string& a) {
  const int in = openat(daCartella, da.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st{};
  // The source's kind is checked before anything is created. O_EXCL makes an existing target fail
  // with out at -1, so the cleanup below removes only a file this call made.
  const int out = fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                      ? openat(aCartella, a.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : -1;
  bool ok = out >= 0;
  std::string buf(1 << 20, '\0');
  for (int64_t off = 0; ok;) {
    const int64_t n = filecalls::LeggiFino(in, buf.data(), static_cast<int64_t>(buf.size()), off);
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = filecalls::ScriviA(out, buf.data(), n, off);
    off += n;
  }
  if (ok) {
    const int m = filecalls::CambiaModo(out, st.st_mode & 07777);
    // A file system that cannot hold the mode, or has no forcing for the file, does not fail the
    // copy; other errors do.
    ok = (m == 0 || errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP) &&
         (filecalls::ForzaDati(out) == 0 || errno == EINVAL);
  }
  close(in);
  // Some file systems, NFS among them, report a failed write only at close, so its result counts
  // before the caller removes the source.
  if (out >= 0 && close(out) != 0) ok = false;
  if (!ok && out >= 0) unlinkat(aCartella, a.c_str(), 0);
  return ok;
}

// What a share's cache adds to the count of names, by look (tests).
int g_inCache[3] = {0, 0, 0};
int g_attese = 0;

// The kept file k (sk as the first look saw it) has one name: asked past the cache, and once per
// caller after a wait of about a second, the share's cache surely stale by then.
bool UnNomeSolo(int giornali, const std::string& k, const struct stat& sk, THandOnWait& attesa) {
  // A count that cannot be had, or another file under the name, gives -1, which never equals 1 and
  // so never passes as one name.
  const auto nomi = [&](int look) -> int64_t {
    struct statx sx{};
    if (statx(giornali, k.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_INO | STATX_NLINK, &sx) != 0)
      return -1;
    // Another file under that name now: not the one judged.
    if (sx.stx_ino != sk.st_ino || makedev(sx.stx_dev_major, sx.stx_dev_minor) != sk.st_dev) return -1;
    return static_cast<int64_t>(sx.stx_nlink) + g_inCache[look];
  };
  // Once the caller's wait is spent, a later file gets a single look and no sleep.
  if (nomi(attesa.waited ? 2 : 1) == 1) return true;
  if (attesa.waited) return false;
  attesa.waited = true;
  ++g_attese;
  usleep(1200 * 1000);
  return nomi(2) == 1;
}

}  // namespace

std::string NoteName(const std::string& giornale) { return giornale + kSuffisso; }

bool KeptFileName(const std::string& nome, const std::string& giornale) {
  if (nome.size() <= giornale.size() + 1 || nome.compare(0, giornale.size(), giornale) != 0 ||
      nome[giornale.size()] != '.')
    return false;
  const std::string n = nome.substr(giornale.size() + 1);
  // The number is 1 to 9 digits without a leading zero: "Reg_x.jnl.12" passes for "Reg_x.jnl",
  // while ".0" and ".012" do not. The size test above ensures n[0] exists.
  return n.size() <= 9 && n[0] != '0' && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool WriteNote(int giornali, const std::string& giornale, const std::string& testo,
               const std::vector<std::pair<std::string, std::string>>& tenuti) {
  std::string t = std::string(kIntestazione) + "\n" + EscapeName(testo) + "\n";
  for (const auto& [k, base] : tenuti) t += k + "\t" + EscapeName(base) + "\n";
  t += std::string(kFine) + "\n";
  const std::string nome = NoteName(giornale);
  const std::string cartella = NomeCartella(giornali);
  // An older note of the same name would make the O_EXCL open below fail.
  unlinkat(giornali, nome.c_str(), 0);
  const int fd =
      filecalls::ApriIn(giornali, nome, cartella + "/" + nome, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool ok = filecalls::ScriviA(fd, t.data(), static_cast<int64_t>(t.size()), 0) &&
            (filecalls::ForzaDati(fd) == 0 || errno == EINVAL);
  close(fd);
  // The bytes are forced first, then the folder that holds the name; only after both does the
  // caller hear true. A failure at any step takes the note away again.
  ok = ok && filecalls::ForzaCartellaIn(giornali, cartella) == 0;
  if (!ok) unlinkat(giornali, nome.c_str(), 0);
  return ok;
}

bool HasNote(int giornali, const std::string& giornale) {
  struct stat st{};
  return fstatat(giornali, NoteName(giornale).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace journalhandon

namespace jh = journalhandon;

std::vector<TJournalHandOn> LeftJournalHandOns(const std::string& journalsFolder) {
  std::vector<TJournalHandOn> out;
  const int giornali = jh::ApriGiornali(journalsFolder);
  if (giornali < 0) return out;
  // closedir closes the descriptor it was given, and giornali is still needed to read the notes,
  // so the listing works on a duplicate.
  const int copia = fcntl(giornali, F_DUPFD_CLOEXEC, 0);
  std::vector<std::string> note;
  if (DIR* d = copia >= 0 ? fdopendir(copia) : nullptr) {
    int letti = 0;
    const size_t s = std::strlen(jh::kSuffisso);
    while (const dirent* e = readdir(d)) {
      // Bounds both the entries looked at and the notes kept, however full the folder is.
      if (++letti > 100000 || note.size() >= jh::kNoteMassime) break;
      const std::string n = e->d_name;
      if (n.size() > s && n.compare(n.size() - s, s, jh::kSuffisso) == 0) note.push_back(n);
    }
    closedir(d);
  } else if (copia >= 0) {
    close(copia);
  }
  // The folder lists its entries in no set order; sorting gives callers a steady one.
  std::sort(note.begin(), note.end());
  for (const std::string& n : note) {
    TJournalHandOn h;
    if (jh::LeggiNota(giornali, n, h)) {
      out.push_back(std::move(h));
    } else if (!h.Note.empty()) {
      h.Damaged = true;
      // A bad line may come after good ones, so what was already read is dropped and no half list
      // is acted on.
      h.Files.clear();
      h.Text.clear();
      out.push_back(std::move(h));
    }
  }
  close(giornali);
  return out;
}

// With (1, 1, 0) a file of one name is seen with 2, then 2 past the cache, then 1 after the wait,
// and is moved.
void SetHandOnCachedLinks(int first, int pastCache, int afterWait) {
  jh::g_inCache[0] = first;
  jh::g_inCache[1] = pastCache;
  jh::g_inCache[2] = afterWait;
}

int HandOnCacheWaits() { return jh::g_attese; }

// Can be run again after an interruption: each file is judged by where it lies now. One that is
// neither beside the journal nor in the folder counts in neither total. On -1, left is not
// written.
int MoveJournalHandOn(const std::string& journalsFolder, const TJournalHandOn& h, int folder, int* left,
                      THandOnWait* wait) {
  const int giornali = jh::ApriGiornali(journalsFolder);
  if (giornali < 0) return -1;
  THandOnWait propria;
  THandOnWait& attesa = wait ? *wait : propria;
  int dentro = 0, rimasti = 0;
  const std::string cartella = jh::NomeCartella(folder), pg = jh::NomeCartella(giornali);
  for (const auto& [k, base] : h.Files) {
    struct stat sk{}, sb{};
    const std::string pk = pg + "/" + k, pb = cartella + "/" + base;
    if (fstatat(giornali, k.c_str(), &sk, AT_SYMLINK_NOFOLLOW) != 0) {
      // Moved by an earlier run (or put back by the journal's undo: then it is not in the folder).
      dentro += fstatat(folder, base.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode);
      continue;
    }
    // A kept file has one name: a second one would be a file of someone else's planted here.
    const int64_t nomi = static_cast<int64_t>(sk.st_nlink) + jh::g_inCache[0];
    // The cheap look decides for a count of 1; another count goes to UnNomeSolo, which may sleep.
    if (!S_ISREG(sk.st_mode) || (nomi != 1 && !jh::UnNomeSolo(giornali, k, sk, attesa))) {
      ++rimasti;
      continue;
    }
    if (filecalls::RinominaSenzaSostituireIn(giornali, k, folder, base, pk, pb) == 0) {
      // EXDEV means another disk, where a rename cannot work. The kept file is removed only once
      // its copy is complete and forced; a name already taken in the folder leaves the file where
      // it is, counted in rimasti.
      ++dentro;
    } else if (errno == EXDEV && jh::Copia(giornali, k, folder, base)) {
      filecalls::CancellaIn(giornali, k, pk);
      ++dentro;
    } else {
      ++rimasti;
    }
  }
  if (left) *left = rimasti;
  filecalls::ForzaCartellaIn(folder, cartella);
  filecalls::ForzaCartellaIn(giornali, pg);
  close(giornali);
  return dentro;
}

// Call it after MoveJournalHandOn, once no file left beside the journal is still wanted: the note
// is what holds them.
void DropJournalHandOn(const std::string& journalsFolder, const TJournalHandOn& h) {
  const int giornali = jh::ApriGiornali(journalsFolder);
  if (giornali < 0) return;
  const std::string pg = jh::NomeCartella(giornali);
  if (filecalls::CancellaIn(giornali, h.Note, pg + "/" + h.Note) == 0) filecalls::ForzaCartellaIn(giornali, pg);
  close(giornali);
}

std::string EscapeName(std::string_view r) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(r.size());
  for (const char ch : r) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Compared as unsigned, so bytes from 0x80 up pass unchanged where char is signed. "%" is
    // escaped too, or a name holding "%09" would come back as a tab: "50%" and a tab become
    // "50%25%09".
    if (c < 0x20 || c == 0x7F || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {
int ValoreHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// On false, out may hold the part decoded so far.
bool UnescapeName(std::string_view p, std::string& out) {
  out.clear();
  out.reserve(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == 0x7F) return false;  // never written bare
    if (c != '%') {
      out += p[i];
      continue;
    }
    // Both digits must be there: "%2" has size 2 and fails, "%25" has size 3 and passes.
    if (i + 2 >= p.size()) return false;
    const int a = ValoreHex(p[i + 1]), b = ValoreHex(p[i + 2]);
    if (a < 0 || b < 0) return false;
    const unsigned char v = static_cast<unsigned char>(a * 16 + b);
    // Only what EscapeName escapes is taken back: "%41", a plain "A", is refused.
    if (!(v < 0x20 || v == 0x7F || v == '%')) return false;
    out += static_cast<char>(v);
    i += 2;
  }
  return true;
}
