#pragma once
// Personal price lists: the window "Listini Personali" edits one client's list (the stored lists
// are archive/qoglLiPe) in a grid, and copies it to and from a ".Lac" text file: for each row with
// a code the five cells "Codice", "Descrizione", "Prezzo", "Sconto", "Data", one per line.
#include <string>

struct ELEM;
struct RecArchivio;
class TStringGrid;

// The lists of the clients chosen in the search window one after the other, or of the one given
// client (unoSolo). A client whose lock "LisPer" + kind + code another station holds is passed
// over. True when the last list shown was saved.
bool ApriListinoPersonale(RecArchivio* archivio, ELEM* elem, bool unoSolo);
// The master-data print of the chosen clients that have a personal list.
void StampaListiniPersonali(RecArchivio* archivio);

// The client's "Listino" (predefined field 21) as a number, 0 when it is not one.
int LeggiListinoCliente(const RecArchivio* archivio, const ELEM* cliente);
// The grid's rows 1 to the last with a code (blank codes skipped) written as a ".Lac" file; false,
// after an error naming the file, when it cannot be written.
bool ScriviFileLac(const TStringGrid& griglia, const std::string& percorso);
// A ".Lac" file read into the rows after the last row with a code; false, after an error naming
// the file, when it cannot be read.
bool LeggiFileLac(TStringGrid& griglia, const std::string& percorso);
// The last row (from 1) whose code is not blank; 0 when none.
int UltimaRigaCodiceLiPers(const TStringGrid& griglia);
