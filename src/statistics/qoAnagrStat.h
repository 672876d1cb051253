#pragma once
// The master-data field analysis: the elements chosen in the search are grouped by the value of
// one field (whole, its first characters or a span of them), one result row per distinct value
// with its count and percentage, in the result grid of the analyses (qoAnalisi.h). The window is
// qoAnagrStatForm.h.
#include <string>

struct RecArchivio;
struct ELEM;
class TStringGrid;

// How much of the field is compared (" Controllare nel campo da analizzare ").
enum TaglioCampoAnalisi { tcTutto, tcPrimi, tcCompresi };

struct ParametriAnalisiArchivio {
  int Campo = 0;                // physical field, 0 for none
  int Taglio = tcTutto;         // none selected counts as "Tutto"
  int Primi = 0;                // "Solo i primi caratteri "
  int Da = 0, A = 0;            // "Solo i caratteri compresi fra:" (positions from 1)
  bool IgnoraMaiuscole = false; // "Trascurare Maiuscolo/Minuscolo del campo": unticked, case counts
  bool Dividi = false;          // DividiImportiAnalisi
  double Divisore = 0;          // DivisoreImportiAnalisi
};

// The physical field of an entry of the field list: its number read from the first three
// characters (a position among the fields active in the master-data view); 0 when none.
int CampoAnalisiScelto(const RecArchivio* archivio, const std::string& voce);
// The entries of the field list: position (two digits at least), two blanks and the field name.
std::string VoceCampoAnalisi(const RecArchivio* archivio, int posizione);

// The key an element is grouped by: the field's text trimmed, then cut.
std::string ChiaveCampoAnalisi(const RecArchivio* archivio, const ELEM* elem, const ParametriAnalisiArchivio& p);

// The analysis: ValidoGrd of every element from the search's choice; from the current element
// on, each distinct key's first element keeps ValidoGrd and counts its group in TotQta (a map from
// key to group, in list order). The grid is sized by the groups (18 rows up to 15 groups, else
// groups + 6), filled and its total row written; values divided when asked. Without a field the
// grid is left as it was. The number of elements analysed.
int CalcolaAnalisiArchivio(RecArchivio* archivio, const ParametriAnalisiArchivio& p, TStringGrid& g);
