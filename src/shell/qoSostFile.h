#pragma once
// Replacing files of a folder with those of another (the predefined sets of a kind of business,
// a restore) so that the folder is never left half replaced: first every file of the target that
// the mask matches is copied whole into a safety folder; only then are the new files copied into
// a scratch folder beside the target and renamed into place one by one. A failure on the way puts
// back, from the safety copy, the files already replaced and removes those that were new. Names
// are compared without case, so a new "Articoli.A1R" replaces an old "ARTICOLI.A1R". Files whose
// extension backups leave out (EstensioneEsclusa) are not copied either way.
#include <string>

// Copies every file of origine matching maschera into destinazione (made when missing). False
// when the folder cannot be made or a copy fails; nothing to copy is success.
bool CopiaFileMaschera(const std::string& origine, const std::string& destinazione, const std::string& maschera);

// The safe replacement described above. A missing origine replaces nothing (the safety copy is
// still made). False when the safety copy failed (nothing was replaced) or the replacement failed
// (the target is as it was).
bool SostituisciFileCartella(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                             const std::string& sicurezza);
