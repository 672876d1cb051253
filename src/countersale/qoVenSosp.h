#pragma once
// The lines of a counter sale outside the window: a sale suspended to serve another customer and
// resumed at the next opening of the same mode, item lists ".Laa" copied, appended and pasted,
// lines imported from a text file, and the hand-over to production ("NfDisLav.tmp").
//
// Suspension files in the program folder, one per mode: "AppUscVd.tmp" the sale, "AppUscSm.tmp"
// the unloading (the goods loading's "AppUscSM.tmp" is another file: work files keep their case).
// A suspension that could not be written whole keeps the lines in the window; a file that cannot
// be read opens an empty sale and stays. A suspended customer return leaves beside its lines the
// mark "AppUscVd.rso" (the size and CRC-32 of the lines it goes with) and resumes as a return; the
// lines file itself is the same as a sale's. A return's lines are written aside ("AppUscVd.rsr")
// and marked before they take the lines file's place, so a program stopped on the way never brings
// them back as a sale: the next opening puts whole lines found aside in place, as a return.
#include <string>

class TFormVenDet;

// The mode's suspension file.
std::string FileVenditaSospesa();
// The lines to save into the current line list: the rows marked in "Copia" when any, else all;
// bill-of-materials references kept negative when documents duplicate them, else cleared.
void RigheDaSalvare(TFormVenDet& f);
// The lines to save written to a list file, appending or rewriting (rewriting no line deletes
// the file). True when the file holds them all.
bool SalvaRigheVendita(TFormVenDet& f, const std::string& nome, bool accoda);
// The grid's lines followed by those of a list file, back into the grid with the sale data from
// the defaults; codes not in the archive marked "New". True when the file could be read.
bool IncollaRigheVendita(TFormVenDet& f, const std::string& nome);
// At the window's preparation: a suspended sale of the mode back into the grid, its file deleted,
// the amounts and panels refreshed, codes not in the archive marked "New". True when resumed.
bool RiprendiVenditaSospesa(TFormVenDet& f);
// While closing with a suspension asked: the lines to the mode's file (no lines: the file
// deleted). False, told, when the file could not take them: the window stays open with them.
bool SospendiVendita(TFormVenDet& f);

// "Copia tutte le righe su" (accoda false) / "Aggiungi tutte le righe su".
void CopiaRigheVendita(TFormVenDet& f, bool accoda);
// "Incolla da".
void IncollaRigheVenditaDa(TFormVenDet& f);
// "Importa Dati": the lines of a text file after the grid's, completed from the items archive with
// the current list and the parameters' discounts.
void ImportaRigheVendita(TFormVenDet& f);
// "Produzione Manuale" (automatica false) / "Produzione Automatica": nine text lines a line (code,
// description, quantity as shown, the four categories, two empty lines) into "NfDisLav.tmp", then
// the production window. False when the file could not be written (nothing else happens).
bool PassaProduzione(TFormVenDet& f, bool automatica);
