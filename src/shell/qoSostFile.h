#pragma once
// Replacing files of a folder with those of another (the predefined sets of a kind of business,
// a restore) so that the folder is never left half replaced: first every file of the target that
// the mask matches is copied whole into a safety folder (outside any posting: it stays whatever
// becomes of the replacement); then the new files take the place of the old ones as one posting
// (qoRegistraz.h), so a kill, a full disk or a power cut leaves the old files or all the new ones,
// and the next start undoes a replacement cut short and says so. Names are compared without case,
// so a new "Articoli.A1R" replaces an old "ARTICOLI.A1R". Files whose extension backups leave out
// (EstensioneEsclusa) are not copied either way.
#include <string>

// Copies every file of origine matching maschera into destinazione (made when missing). False
// when the folder cannot be made or a copy fails; nothing to copy is success.
bool CopiaFileMaschera(const std::string& origine, const std::string& destinazione, const std::string& maschera);

// The safe replacement described above; descrizione names the posting (what the user is told was
// undone). Inside an open posting it joins it, and only that posting's commit makes it count. A
// missing origine replaces nothing (the safety copy is still made). False when the safety copy
// failed (nothing was replaced) or the replacement failed (the target is as it was; a posting
// that could not start or commit has told the user).
bool SostituisciFileCartella(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                             const std::string& sicurezza,
                             const std::string& descrizione = "Sostituzione dei file degli archivi");
