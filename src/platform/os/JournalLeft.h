#pragma once
// The journals left in the journals' folder by postings that did not end: looked at (by their header,
// without taking a lock), found (read whole), and undone at a start or before a posting, under the
// posting lock.
//
// A journal whose fcntl lock is held belongs to a live posting and is left alone; one of another
// station waits for the user's word; this station's own postings begun and not ended (its list,
// JournalPending.h) are found by name first and always undone whole. A look lists at most 100,000
// entries of the folder and 1,000 journals. A round reads at most 256 MB of journals and 2 GB of kept
// copies for the seals: a journal past that is left for a later round, never half undone. A journal
// that is not one (no regular file with one name, over 64 MB, a rule broken, or a copy of one of this
// station's postings that ended) is moved aside as "Scartato_<its name>" and never acted on.
#include <string>

#include "platform/os/FileJournal.h"

inline namespace giornale {

// Kept by the posting (FileJournal.cpp): the active journal of this process, and its second
// working folder.
extern TFileJournal* g_attivo;
extern std::string g_seconda;

// Takes the write lock of a journal at once; false when another process holds it.
bool BloccaSubito(int fd);
// The journals' folder, opened when it is a plain folder (not a link): -1 otherwise.
int ApriCartellaGiornali(const std::string& cartella, std::string* perche = nullptr);
// The undo of this process's own journal (a commit cut half way).
bool DisfaProprio(const std::string& path);

}  // namespace giornale
