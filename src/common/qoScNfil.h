#pragma once
// Names of files the user saves and opens under names of his own, and the saved configurations of
// windows. A named file is FOLDER/NAME.EXT: the named-file dialog lists the files of one folder
// and extension by their title (TitoloNomeFile), lets the user pick one or type a new name, and
// deletes files. Each window kind keeps its saved configurations in files of its own extension
// "~01" to "~20" in the program folder: its control values one a line, some empty lines kept for
// later values, then the marker line below. The owning window writes and reads them.
#include <string>

// The last line of a saved configuration (and of other settings files whose readers look for it).
inline constexpr const char* MarcatoreConfigurazione = "ScNfilVx9Ukj";

struct RecSceltaFile {
  // The file last chosen in any file dialog of the program (full path); empty when the last
  // dialog chose nothing.
  std::string NomeFileScelto;
  // Font size of the dialog's list and name box, 6 to 32 (anything else shows as 10).
  int DimensioneScritteElenco = 10;
};
extern RecSceltaFile SceltaFile;

// Back to the start of a run.
void AzzeraSceltaFile();

// The named-file dialog over cartella (the program folder when blank) and the files prefisso*.est.
// memorizza: the user types a name to save under ("Memorizza"); otherwise he picks a file
// ("Seleziona"). True when a file was chosen or a name given: the full name is then in
// SceltaFile.NomeFileScelto. titolo replaces the caption, bottone the confirm caption, when given;
// filtro serves only the standard dialog the user may pass to (consentiStandard).
bool ScegliFileElenco(const std::string& titolo, const std::string& bottone, const std::string& predefinito,
                      const std::string& cartella, const std::string& estensione, const std::string& filtro,
                      const std::string& prefisso, bool memorizza, bool consentiStandard);

// The same with the dialog's own button caption; nomeFile := the chosen name (empty: none).
void ScegliConfigurazione(const std::string& titolo, const std::string& predefinito, const std::string& cartella,
                          const std::string& estensione, const std::string& filtro, const std::string& prefisso,
                          bool memorizza, bool consentiStandard, std::string& nomeFile);

// Asks the name of a file to save (salva) or open: through the named-file dialog, or through the
// standard save and open dialogs when the preferences ask for them
// (OpzioniDialoghi.DialoghiFileWindowsOk). True when a name was chosen,
// which is then in SceltaFile.NomeFileScelto.
bool ChiediNomeFile(const std::string& titolo, const std::string& bottone, const std::string& predefinito,
                    const std::string& cartella, const std::string& estensione, const std::string& filtro,
                    const std::string& prefisso, bool salva);

// The name of a PDF to write, from the PDF folder, proposing nome; empty when cancelled.
void ChiediNomePdf(const std::string& nome, std::string& nomeFile);

// A folder, picked through a file of it; cartella := that folder with its final "/", or
// predefinita when cancelled.
void ScegliCartella(const std::string& predefinita, const std::string& titolo, std::string& cartella);
