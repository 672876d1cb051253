#pragma once
// The kept files a commit hands on instead of removing them (a restore's way back: the whole files
// it replaced), lasting through a kill or a power cut at any point.
//
// Before the commit removes its journal it writes and forces, beside the journal, the note
// "<journal>.consegna": one line of the caller's text (what the way back is called), then one line
// per kept file of the data folder with its kept name and its name in the data folder. From the
// journal's removal on, those kept files belong to the note: no posting removes them as orphans,
// and they stay beside the journal until the note's owner moves them into the way back's folder
// (MoveJournalHandOn) and drops the note: the commit's own process at once, or the next start after
// a kill or a power cut. A note whose journal is still there is of a commit that did not end: the
// journal's undo puts the files back (they are then no longer beside it), and the note names files
// that are gone.
//
// Notes lie in the shared journals' folder, which anyone who can write it may fill: each is read
// bounded (a regular file with one name, at most 16 MB), every name in it checked (a kept name is
// its journal's own, a name in the data folder one plain name), and nothing is ever reached through
// a link.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace journalhandon {
// The note's name for the journal named giornale (in the journals' folder).
std::string NoteName(const std::string& giornale);
// Writes and forces the note of giornale in the open journals' folder, and forces the folder.
bool WriteNote(int giornali, const std::string& giornale, const std::string& testo,
               const std::vector<std::pair<std::string, std::string>>& tenuti);
// A kept file's name: the journal's own name, a dot and its number.
bool KeptFileName(const std::string& nome, const std::string& giornale);
// A note in the open folder names the journal giornale.
bool HasNote(int giornali, const std::string& giornale);
}  // namespace journalhandon

// A note found in the journals' folder.
struct TJournalHandOn {
  std::string Note;  // its name in the journals' folder (as the system holds it)
  std::string Text;  // the caller's text
  // Each kept file's name beside the journal and its name in the data folder, as the system holds them.
  std::vector<std::pair<std::string, std::string>> Files;
  bool JournalLeft = false;  // its journal is still there: the commit did not end
  int KeptLeft = 0;          // kept files still beside the journal
  // Cut short or not one a commit writes (Text and Files empty): forced whole before its journal
  // goes, such a note without its journal is of a commit that never got past it.
  bool Damaged = false;
};
// The notes of the journals' folder (Windows-1252, as callers name folders), at most 1,000.
std::vector<TJournalHandOn> LeftJournalHandOns(const std::string& journalsFolder);
// The kept files of h still beside the journal moved into the open folder `folder` under their
// names in the data folder (copied and forced when it lies on another disk; nothing replaced), then
// the folder and the journals' folder forced. How many of h's files are in the folder now (moved
// now or by an earlier run); -1 when the journals' folder cannot be opened. left gets how many are
// still beside the journal (one that could not be moved).
//
// A kept file seen with a second name is looked at again past the attributes a share caches (a
// FUSE mount, NFS, SMB give the count from before the commit took its other name for a while):
// asked of the file server, then, where the share does not honour that, once more after a wait of
// about a second, which a caller's wait (one per restore or start) spares the later files. A kept
// file that really has a second name is refused (counted in left).
struct THandOnWait {
  bool waited = false;
};
int MoveJournalHandOn(const std::string& journalsFolder, const TJournalHandOn& h, int folder, int* left = nullptr,
                      THandOnWait* wait = nullptr);
// Tests stand a share that caches attributes: a look at a kept file's count of names sees this many
// more than it has, at the first look, past the cache, and once the wait is over.
void SetHandOnCachedLinks(int first, int pastCache, int afterWait);
// How many times this process waited for a share's cache to go stale.
int HandOnCacheWaits();
// The note goes (its removal forced): the kept files it named are the journals' folder's again.
void DropJournalHandOn(const std::string& journalsFolder, const TJournalHandOn& h);

// One name as a line of a list holds it: a control character, DEL and "%" written as "%" and two
// hex digits, so that no name ends its line or forges another; and back (false for an escape that
// is cut short or not one EscapeName writes).
std::string EscapeName(std::string_view name);
bool UnescapeName(std::string_view line, std::string& name);
