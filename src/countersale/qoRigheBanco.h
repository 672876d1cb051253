#pragma once
// What the counter sale and the goods loading do alike with their lines outside the window: the
// suspension files and the item lists ".Laa" (183-byte line records of the current line list), and
// the text print of the lines on the text preview. Each window builds the line list or the texts
// from its own grid; the files and the layout of the print are the same.
//
// A list file is complete or the caller is told: the lines written are checked against the file's
// size, so a full disk keeps the lines where they were.
#include <functional>
#include <set>
#include <string>
#include <vector>

class TStringGrid;

// Writes the current line list to a list file, rewriting it or appending to it. Rewriting with no
// line deletes the file. True when the file holds every line whole.
bool ScriviListaBanco(const std::string& percorso, bool accoda);
// The lines of a list file appended to the current line list, each line finding its item again
// by its description when the item was recoded since (RitrovaArticoliRighe). False when the file
// could not be opened.
bool CaricaListaBanco(const std::string& percorso);
// The lines of a suspended sale or loading appended to the current line list, the file deleted
// once read. False when there is no file, or when it cannot be read: it then stays where it is
// and the list gets nothing of it.
bool RiprendiListaSospesa(const std::string& percorso);
// The name of an item list in the documents folder: "Salvare su..." (salva) or "Incollare da...".
// Empty when cancelled.
std::string ChiediListaArticoli(bool salva);

// "Azzera tutto" of both windows: every cell of rows 1 on emptied (colonne cells a row), column 0
// numbered again, row 1 and the code column current, the view back at the top.
void SvuotaRigheGriglia(TStringGrid& g, int colonne, int colonnaCodice);
// "Trova Articolo Duplicato" of both windows: the first code of lines 1 to righe that comes back
// on a later line ("Articolo (A1) duplicato"), else "Nessun Articolo Duplicato".
std::string CercaCodiceDuplicato(const TStringGrid& g, int colonnaCodice, int righe);

// "Stampa Etichette": the label window on the lines riempi puts into the current line list, with
// an empty document header; the list is emptied afterwards.
void StampaEtichetteBanco(const std::function<void()>& riempi);

// The text print of the lines: for each of the parameters' copies (at least one; the parameters'
// blank lines once before the first) the title, the number line, the counterpart's lines, the
// grid's lines, blank lines up to the parameters' minimum length, a ruler, the total; six blank
// lines between copies. Shown on the text preview, built again while it asks for new parameters.
struct TestoStampaBanco {
  std::string Titolo;
  std::string Numero;                     // "N° 12 del 14/05/2025" and the like
  std::vector<std::string> Controparte;   // the client's or supplier's lines, when asked for
  TStringGrid* Griglia = nullptr;
  int PrimaColonna = 1, UltimaColonna = 0;  // the columns printed
  std::set<int> ColonneTesto;             // left-aligned columns
  int Righe = 0;                          // the grid's line count
  bool SpazioDopoRiga = false;            // a line of one blank after the ruler
  std::string Totale;                     // the total as shown
  std::string* FlagColonne = nullptr;     // the columns' "S"/"N" flags, edited in the preview
};
void StampaTestoBanco(TestoStampaBanco& t);
