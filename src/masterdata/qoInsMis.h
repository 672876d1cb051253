#pragma once
// Sizes and colours: an item being entered is inserted in all its variants at once. The resident
// window lists the variants (list mode: one row each; table mode: sizes by colours, ticked) and
// builds one complete set of field values per variant in its archive grid (row 0 the template,
// row r the r-th new item, field f in column f - 1).
#include <string>
#include <vector>

struct RecArchivio;
class TFormInsMis;

struct RecStatoInsMis {
  RecArchivio* Archivio = nullptr;
  int CampoTaglia = 0;   // physical field of the size (predefined 50), 0 when absent
  int CampoColore = 0;   // physical field of the colour (predefined 51), 0 when absent
  bool MisureColoriOk = false;
  std::string Suffisso;  // appended to the table names (goods category)
  std::string ListaTaglie;  // codes of the size table, each followed by "|"
  std::string ListaColori;
  bool Confermato = false;
  bool CodiceLungoOk = false;
  bool DescrizioneLungaOk = false;
};
extern RecStatoInsMis StatoInsMis;
void AzzeraStatoInsMis();

// Keeps the archive and finds the two fields; active when the setting is on, Attivo is set and
// either field exists.
bool PreparaMisureColori(bool Attivo, RecArchivio* archivio);
// As PreparaMisureColori, with the table suffix; when active the grids are made ready and emptied.
void ImpostaMisureColori(const std::string& suffisso, bool Attivo, RecArchivio* archivio);
// Shows the window; on "OK" (and only when every new code is sound) builds the rows; true then.
bool ApriMisureColori(const std::string& suffisso, RecArchivio* archivio);

// The template row (field values 1..Arita in columns 0..Arita-1), filled by the caller.
void ImpostaModelloMisure(const std::vector<std::string>& valori);
// The new items after a confirmed use: each the values of fields 1..Arita.
std::vector<std::vector<std::string>> RigheMisureColori();

TFormInsMis& FinestraMisureColori();
void CreaFinestraMisureColori();
void LiberaFinestraMisureColori();
