#pragma once
// Routines that every window shares for its string grids and combo boxes: the grid look taken from
// the settings, the quick search of a combo's text in a grid, the sort of a grid by one column,
// the conversion of a combo's list to and from one "|"-separated text, handing files and folders
// to the desktop, and the help note shown beside some windows. The layer has one string grid, so
// the "Jv" variants (the enhanced grids of the old program) take the same class.
#include <cstdint>
#include <functional>
#include <string>

class TStringGrid;
class TComboBox;
class TRichEdit;

// Grid look: fixed colour, row height (15 to 50 only) and font step (1 to 19 only).
void ImpostaAspettoGriglia(TStringGrid& griglia);
void ImpostaAspettoJvGriglia(TStringGrid& griglia);
bool AltezzaRigaImpostata();
int CalcolaDimensioneFontGriglia();
void ScegliNomeFontGriglia(const std::string& predefinito, std::string& nome);

// Searches the combo's text (upper case; the standard variant trims it) in the grid, column by
// column from (startRiga, startCol), each next column from minRiga. A hit moves the grid's current
// cell there and gives its column in colTrovata; none turns the combo light red.
bool CercaRapidaGriglia(int minRiga, int minCol, int startRiga, int startCol, int& colTrovata,
                        TStringGrid& griglia, TComboBox& combo);
bool CercaRapidaJvGriglia(int minRiga, int minCol, int startRiga, int startCol, int& colTrovata,
                          TStringGrid& griglia, TComboBox& combo);
constexpr unsigned ColoreRicercaFallita = 8421631;  // light red

// Sorts rows primaRiga..ultimaRiga by colonna. ordine 1 ascending, 2 ascending for texts and
// descending for numbers and dates, else descending; modoNumerico 1 numbers, 2 when the column
// looks numeric; modoData 1 dates, 2 when it looks like dates (only for columns not numeric).
// Equal rows keep their order. From 1500 rows the user is asked first.
void OrdinaGriglia(TStringGrid& griglia, int colonna, int primaRiga, int ultimaRiga, int ordine, int modoNumerico,
                   int modoData);

// The filter of a table window: with an empty filtro every row of letto (the rows as loaded) into
// vista; else vista emptied and filled from row 1 with the rows of which some cell contains filtro,
// whatever the case, in their order, and row 1, the first found, becomes the current row (the one
// Enter chooses).
void FiltraRigheGriglia(TStringGrid& vista, const TStringGrid& letto, const std::string& filtro);
// Enter in a list opened to choose a row, or in the list's filter box, chooses the current row as
// OK does: true, the key taken and ok run, when scelta holds and the row is not blank in its first
// two columns (a filter that left no row offers nothing: the blank row is OK's alone).
bool InvioSceglieRiga(uint16_t& Key, bool scelta, const TStringGrid& griglia, const std::function<void()>& ok);
// Exchanges two rows and makes b the current one.
void ScambiaRigheGriglia(TStringGrid& griglia, int a, int b);

// Combo lists.
void AggiungiVoceCombo(TComboBox& combo);
void UnisciVociCombo(const TComboBox& combo, std::string& testo);
constexpr int MaxVociCombo = 100;
void CaricaVociCombo(TComboBox& combo, const std::string& testo);

// The desktop: open a file with its program, show a folder (a leading "." is the program folder),
// and the file last created (OpzioniGriglie.NomeFileCreato) opened or announced. A folder that is
// missing or that the desktop could not open is told with its path.
void ApriFileShell(const std::string& nomeFile);
void EsploraCartella(const std::string& cartella);
// What a failed opening by the desktop tells: "Impossibile aprire <Cosa>: ..." with the program
// missing (Programma), or what went wrong (Rifiuto), then Dove (where to reach it otherwise).
struct TestiDesktop {
  std::string Cosa, Programma, Rifiuto, Dove;
};
// Hands obiettivo (a file, folder or address) to the desktop and waits for its answer; false,
// after telling the user, when it could not be opened.
bool ApriConDesktop(const std::string& obiettivo, const TestiDesktop& testi);
// What the user is told when the desktop's opener (apritore: "xdg-open", "xdg-email") did not
// open it: codice < 0 the opener is missing, kShellOpenRefused a refused address, 3 no program
// for it, else the program's refusal.
std::string TestoDesktopFallito(const TestiDesktop& testi, int codice, const std::string& apritore);
// The same for a page of the web in the browser (cosa: "la pagina degli aggiornamenti"), told
// with its address when it could not be opened.
bool ApriPaginaWeb(const std::string& indirizzo, const std::string& cosa);
void MostraFileCreato(const std::string& messaggio);

// Help notes: "Help/" + form name + two-digit page + ".rtf" in the program folder, loaded into the
// rich edit once per page when shown and NoteAiutoOk is on. Windows set PaginaNotaAiuto to a
// negative number before their first call to force a load.
struct RecNotaAiuto {
  int PaginaNotaAiuto = -1;
  std::string FileNotaAiuto;  // the note last loaded; empty when none
};
extern RecNotaAiuto NotaAiuto;
void CaricaNotaAiuto(TRichEdit& editor, bool mostra, const std::string& nomeForm, int pagina);

void AzzeraUtilitaGriglie();
