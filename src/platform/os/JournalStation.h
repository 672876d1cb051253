#pragma once
// The station's identity, kept in the folder of its own program (never shared), and who wrote a
// journal as this station tells it.
//
//   "qoChiaveReg.dat"   the key (32 random bytes, with which the station seals its journals; all an
//                       earlier version's file holds), then "QPS1", the station's number (16 random
//                       bytes), the device, inode and path of the program folder it was made for, and
//                       a CRC. Mode 0600; written aside, forced and put in place.
//   "qoContaReg.dat"    the posting counter: the last number handed out (forced before a journal's
//                       records) and the last whose commit ended (forced once its journal is gone), 8
//                       bytes each; then "QAV1", how many boots, the boots the station posted in (the
//                       last 16, oldest first) and a CRC.
//   "qoPostazionePrecedente"  a folder with the key file, counter and list of pending postings of the
//                       station this program folder was before it moved, until a start finds nothing
//                       of it pending.
// Beside them the list of the station's postings begun and not ended (JournalPending.h).
//
// A copy of the program folder makes a station of its own; a renamed folder, or one at its own path
// with another inode number, keeps its station. A journal's header names its writer's host, machine
// id, station, program folder and boots: a journal is this station's, of this computer naming no
// station (an earlier version's), or another's (another computer, another program folder, or a
// computer cloned from this one, told by its boots).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/JournalFormat.h"

inline namespace giornale {

// The name of the key file in the program folder; a copy of a folder leaves it out (whoever held the
// copy could seal journals as this station, and a folder made from it would be the same station).
inline constexpr const char* kFileChiaveStazione = "qoChiaveReg.dat";

// This station's secret (its program folder's key file), with which it seals the journals it writes:
// only a sealed journal may act on files outside the data folder. Empty: none to seal with.
extern std::string g_chiave;
// Which station of the computer: the number its program folder's key file gives it and that folder
// (SetJournalKeyFolder). Empty: none (no key folder), as earlier versions wrote.
extern std::string g_postazione, g_cartellaPostazione;

// Who is running: the host, its installation and its boot.
struct Identita {
  std::string host, macchina, boot;
};
const Identita& QuestaPostazione();

// Who wrote a journal, as this station sees it. This station: this computer and this program
// folder's station. This computer: one that names no station (an earlier version's, or planted),
// dead once its lock is free, and never let act outside the data folder. Another: another
// computer, or another program folder of this one (copied from this folder or not), which is to
// undo it whole itself: undone here only on the user's word.
// A computer cloned from this one (the same host name, machine id, program folder and station) is
// another too: told by the boots (kAvvii), see Discende.
enum class Chi { Questa, Computer, Altra };

bool DelPrecedente(const Testata& t);
// While one lives, the station's key, number, counter and list are those of the station this folder
// was before it moved, when the journal names that station; they come back at its end.
class TComePrecedente {
 public:
  explicit TComePrecedente(const Testata* t) : attivo_(t != nullptr && DelPrecedente(*t)) { Scambia(); }
  ~TComePrecedente() { Scambia(); }
  TComePrecedente(const TComePrecedente&) = delete;
  TComePrecedente& operator=(const TComePrecedente&) = delete;

 private:
  void Scambia();
  bool attivo_;
};

Chi DiChi(const Testata& t);
// Not another station's: a journal this station undoes without asking.
bool StessaPostazione(const Testata& t);
// The writer as the user is told of it.
std::string NomePostazione(const Testata& t);

// The posting counter ("qoContaReg.dat"): the last number handed out and the last whose commit ended.
// After them, in the same file (earlier versions read and write the first 16 bytes alone): "QAV1",
// how many boots, the boots this station posted in (AvvioBreve, oldest first, the last kAvviiMassimi)
// and a CRC. A boot goes on it with the station's first posting in it (forced with the number) and
// once a start has looked at the journals left (NoteJournalStationStarted).
struct Contatore {
  uint64_t dato = 0, concluso = 0;
  std::vector<std::string> avvii;
};

std::string AvvioBreve(const std::string& boot);
// The station's counter as it is; false when the station has none.
bool LeggiIlContatore(Contatore& c);
std::vector<std::string> AvviiDellaPostazione();
// The boots a journal begun now names: those the station posted in, and this one.
std::string CatenaAvvii();
// The number of the posting about to commit, handed out and forced; 0 when it cannot be.
uint64_t NuovoNumero();
// The commit of posting n ended.
void Concluso(uint64_t n);
// Posting n of this station is pending although its counter never handed it out: the counter goes
// past it.
void OltreIlNumero(uint64_t n);
// The station's list of its postings begun and not ended (JournalPending.h), beside its counter.
std::string FileAperte();
// Whether posting numero of this station ended.
bool PostazioneConclusa(uint64_t numero, bool contatore, const Contatore& c);
// A journal's header names one of this station's postings that its list holds as begun and not ended.
bool ApertaDiQuesta(const Testata& t);

}  // namespace giornale
