#pragma once
// A posting's journal as bytes, and its seal: what the units of the journal (FileJournal.cpp and
// the Journal*.cpp beside it) share of its format. Callers outside this folder include FileJournal.h.
//
// A journal, "Reg_<pid>_<12 hexadecimal digits>.jnl" in the journals' folder, is a header and then
// records, one after another. The header ("QFJ3"; "QFJ2" of the previous version, without P records
// or lock names): the description, the writer's host, its machine id (and on lines of their own its
// station's number and program folder), its boot, its pid, the holder of its named locks and the
// entries of its lock list (a slot held: "/slot value"), and a CRC of all of it. A writer with a
// station's key seals the journal in its description, after a NUL: "QAV1" and the boots the station
// posted in, then "QMC3", the posting's number, the bytes of the kept copies of the second folder, a
// keyed digest of the journal's own bytes and one of those copies ("QMAC": an earlier version's one
// digest). Each record: its length, its CRC and its body: the kind (N S B K P, as FileJournal.h tells;
// U: the mark of an undo that could not finish, with the records it undid), a working folder's
// number and a path beneath it, then the kind's fields. Numbers are little-endian; a text is a
// 4-byte length and its bytes.
//
// Journals are read as hostile input (the shared folder is open to anyone who can write it): each
// size within the bounds below, each path a plain one beneath a working folder, each kept file the
// journal's own. A record cut short or damaged ends what is read (it was never acted on); a whole one
// that breaks a rule no posting breaks makes the journal foreign, and it is never acted on.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/Crc32.h"
#include "platform/os/FileChangeSet.h"
#include "platform/os/FileJournal.h"
#include "platform/os/Sha256.h"

// The journal's units share these names as they did in one file: an inline namespace, so that each
// unit reads them unqualified, and each piece of state is one object whichever unit keeps it.
inline namespace giornale {

// "QFJ3": the header also names the writer's named locks, and each file changed has a record of
// what the commit leaves in it. Journals of the previous version ("QFJ2") are still read and undone.
inline constexpr char kFirma[4] = {'Q', 'F', 'J', '3'};
inline constexpr char kFirmaPrecedente[4] = {'Q', 'F', 'J', '2'};
inline constexpr const char* kEstensione = ".jnl";

inline uint32_t Crc(const std::string& s) {
  return crc32x::Crc32(0, s.data(), s.size());
}

// Little-endian, appended at once (a fingerprint record holds hundreds of thousands of them).
inline void PutU32(std::string& s, uint32_t v) {
  char b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  s.append(b, 4);
}
inline void PutI64(std::string& s, int64_t v) {
  const auto u = static_cast<uint64_t>(v);
  char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  s.append(b, 8);
}
inline void PutText(std::string& s, const std::string& t) {
  PutU32(s, static_cast<uint32_t>(t.size()));
  s += t;
}

struct Lettore {
  std::string_view s;
  size_t p = 0;
  bool ok = true;
  uint64_t Num(int n) {
    if (p + static_cast<size_t>(n) > s.size()) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(s[p + i])) << (8 * i);
    p += static_cast<size_t>(n);
    return v;
  }
  std::string Text() {
    const uint64_t n = Num(4);
    if (!ok || p + n > s.size()) {
      ok = false;
      return {};
    }
    std::string t(s.substr(p, n));
    p += n;
    return t;
  }
  std::string Rest() {
    std::string t(s.substr(p));
    p = s.size();
    return t;
  }
};

// Writes all n bytes (at off), going on after a short write; false with errno.
bool ScriviTutto(int fd, const char* p, size_t n);
bool ScriviTuttoA(int fd, const char* p, int64_t n, int64_t off);

// The folder of a path ("." for a bare name), and the name the system gives a file.
std::string Cartella(const std::string& path);
std::string Assoluto(const std::string& osPath);

// ---------------------------------------------------------------- reading and undoing a journal
//
// A journal found in the shared folder may have been written by anyone who can write that folder,
// so it is read as hostile: every size is bounded, every path it names is resolved beneath one of
// the working folders without crossing a link, and a journal that breaks a rule acts on nothing.

inline constexpr int64_t kGiornaleMassimo = int64_t(64) << 20;  // a posting's journal is far smaller
inline constexpr size_t kVociMassime = size_t(1) << 20;
inline constexpr size_t kTestoMassimo = 4096;               // a description, a path
inline constexpr int64_t kFileMassimo = int64_t(1) << 40;   // a size or an offset a posting can have met
inline constexpr size_t kDescrizioneMostrata = 120;
inline constexpr int kRadici = 2;  // 0: the data folder (the journals' folder's parent); 1: the second folder

inline constexpr size_t kTitolareMassimo = 64;
// What comes before the seal in a journal's description. "QMAC": the seal alone (earlier versions);
// "QMC3": the number of the station's posting, the bytes of the kept copies it seals, a seal of the
// journal's own bytes (checked before any kept copy is read) and one of the copies as well.
inline const std::string kSigillo("\0QMAC", 5);
inline const std::string kSigillo3("\0QMC3", 5);
// Before "QMC3": "QAV1" and the boots the station had posted in when the journal was begun, oldest
// first, each as kAvvio characters (AvvioBreve), this boot last: how a station tells a journal of a
// copy of itself (a cloned computer) from one of its own past that its records no longer hold.
inline const std::string kAvvii("\0QAV1", 5);
inline constexpr size_t kAvvio = 16;
inline constexpr size_t kAvviiMassimi = 16;
inline constexpr size_t kCodaSigillo3 = 8 + 8 + 32 + 32;
inline constexpr size_t kBloccatiMassimi = 256;
inline constexpr size_t kBloccatoMassimo = 255;

// A slot held as an entry of the header's list of locks, and back.
std::string VoceSlot(const TJournalSlot& s);
bool LeggiVoceSlot(const std::string& voce, TJournalSlot& s);

struct Testata {
  int versione = 3;
  std::string descrizione, host, macchina, boot;
  std::string avvii;  // "QMC3": the writer's boots (kAvvii), "" when it names none
  std::string postazione, cartellaProgramma;  // the station of the machine that wrote it ("": none named)
  uint32_t pid = 0;
  std::string titolare;             // who held the named locks below
  std::vector<std::string> bloccati;
  bool intera = false;  // false: cut by a kill while it was written (no record can follow)
  size_t fine = 0;
  size_t sigillo = 0;  // where the seal lies in the journal (0: none); "QMC3": its fields
  int tipoSigillo = 0;  // 1 "QMAC" (an earlier version's), 3 "QMC3"
  uint64_t numero = 0;  // "QMC3": the number of the station's posting
  int64_t byteCopie = 0;  // "QMC3": the bytes of the kept copies of the second folder
};

enum class Lettura { Valido, Tagliato, Estraneo };

bool TestoLimitato(Lettore& l, std::string_view& t);
// The header of a journal's bytes.
Lettura LeggiTestata(const std::string& byte, Testata& t);
bool PercorsoValido(std::string_view rel);
bool NomeTenutoValido(std::string_view nome, const std::string& giornale);

// A record as read: its path lies in the journal's bytes (a journal may name a million files, and
// the bytes outlive every record and key read from them).
struct Voce {
  char tipo = 0;
  int radice = 0;
  std::string_view rel;
  int64_t numero = 0;  // S: the size; B: the offset; U: records undone
  size_t da = 0, n = 0;  // B: where its bytes lie in the journal
  std::string_view tenuto;  // K: the kept file's name
};

using Chiave = std::pair<int, std::string_view>;  // a working folder and a path beneath it (in the journal's bytes)
struct HashChiave {
  size_t operator()(const Chiave& k) const {
    return std::hash<std::string_view>()(k.second) ^ static_cast<size_t>(k.first);
  }
};

// What a file held once the commit had changed it.
struct Impronta {
  cambi::TImpronta dopo;
};

struct Giornale {
  Testata testata;
  std::vector<Voce> voci;
  std::map<Chiave, Impronta> impronte;  // none in a journal of the previous version
  size_t fineValida = 0;   // where the last whole record ends
  size_t fineCommit = 0;   // where the commit's records end (the marks of an undo come after them)
  int64_t annullate = -1;  // records undone by a run that could not finish (-1: none)
  std::string perche;      // Estraneo: what is wrong with it
};

// The header and the records of a journal's bytes (nome: the journal's name in its folder).
Lettura LeggiGiornale(const std::string& byte, const std::string& nome, Giornale& g);
// One line, bounded: a description as the user is shown it.
std::string UnaRiga(const std::string& s);

// The seals, with this station's key (JournalStation.h): the earlier version's, then the two parts
// of this one's.
sha256::TDigest SigilloPrecedente(const std::string& byte, size_t fine, size_t sigillo, size_t fineTestata,
                                  const std::vector<sha256::TDigest>& copie);
sha256::TDigest SigilloGiornale(const std::string& byte, size_t fine, size_t campi, size_t fineTestata);
sha256::TDigest SigilloCopie(const sha256::TDigest& giornale, const std::vector<sha256::TDigest>& copie);
bool DigestFile(int fd, sha256::TDigest& out, int64_t massimo = -1);

}  // namespace giornale
