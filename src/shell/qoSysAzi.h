#pragma once
// The window "Dati globali relativi all'attività che si vuole gestire": the holder's heading
// lines, the kind of business (which presets the document parameters, a few settings and some
// archives from the predefined sets "ArchDef/<set>" of the program folder), the VAT conventions,
// the two logos of the documents ("Logo1.bmp", "Logo1-f.bmp" in the data folder) and the icon
// menus. A change of business first copies the data files it replaces into "ArchDef/" + the date
// and time digits, and never runs while other stations are connected.
#include <string>
#include <vector>

struct RecStatoSysAzi {
  bool AttivitaCambiata = false;  // a change of business was applied by the last opening
};
extern RecStatoSysAzi StatoSysAzi;
void AzzeraStatoSysAzi();

// The kinds of business, in the order of their radio buttons.
enum TipoAttivita {
  atTaglieColori, atLotti, atConcessionaria, atFilconad, atRitenuta, atConai, atAltro, atNessuna
};

// Opens the window (primoAvvio: the program's first run; soloAttivita: the page "Attività" alone).
void ApriDatiAttivita(bool primoAvvio, bool soloAttivita);

// The 188 trades of the list.
const std::vector<std::string>& ElencoAttivita();
// The list as shown for a search text (trimmed, case ignored): empty, the heading line and every
// trade ("< Nessuna >" after "Nessuna"); else the trades holding the text, or "<Nessuna>" alone.
std::vector<std::string> FiltraAttivita(const std::string& cerca, bool dopoNessuna);

// The change of business for a ticked kind and, with atAltro, the chosen trade. Sets
// AttivitaCambiata; false when a predefined set could not be installed safely (the data folder
// then keeps its files).
bool ApplicaAttivita(TipoAttivita tipo, const std::string& mestiere);
// Copies the data files matching the mask into the safety folder, then the set's files over
// them; false (after an error) when either could not be done whole.
bool InstallaArchiviAttivita(const std::string& set, const std::string& maschera, const std::string& sicurezza);
// Resets the parameters of series A of a kind to their defaults; with applica, business 1 sets
// withholding tax up and business 2 batches; a name becomes the document's name. Saved.
void ImpostaAttivitaDocumento(int tipo, int attivita, bool applica, const std::string& nome);
// "ArchDef/" + the digits of the present date and time, in the program folder.
std::string CartellaSicurezzaAttivita();
