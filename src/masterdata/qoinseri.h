#pragma once
// The element entry window: one element of any master-data archive inserted, changed, viewed or
// deleted, its rows built at run time from the archive's field definitions.
//
// Grids: the main grid StringGridk2 has one row per active field of the entry view (row r is
// active position r+1): column 0 the position (" #" after it when the field has a code table),
// column 1 the name ("* " before the duplicate-control field), column 2 the value. The hidden
// StringGridk1 has one row per physical field (row n-1 is field n), its value in column 0. The
// pages Pg1 to Pg5 hold read-only copies of the main rows whose fields sit on them.
//
// The element clipboard is "AppuntiAnagrafica.txt" in the data's Pdf folder: one line per
// physical field in field order, each trimmed and without control characters.
//
// The checks made while typing, the formulas and the automatic codes are hooks below: the element
// operations register the real ones; unset they only clean the cell.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

class TFormInser;

// The routines the window calls for typing rules, formulas and automatic values. Each receives
// the window. Unset (or reset), ControllaCampoCorrente only cleans the current cell (control
// characters out, blanks trimmed), ControllaUscitaRiga only takes the new entry row and value;
// the others do nothing.
struct RecControlliInser {
  Servizio<void(TFormInser& f, bool avanza, bool segnaModificato)> ControllaCampoCorrente{"ControllaCampoCorrente"};
  Servizio<void(TFormInser& f)> ControllaUscitaRiga{"ControllaUscitaRiga"};
  Servizio<void(TFormInser& f)> ControllaCampoDaNonInserire{"ControllaCampoDaNonInserire"};
  Servizio<void(TFormInser& f)> CalcolaFormule{"CalcolaFormule"};
  Servizio<void(TFormInser& f)> AssegnaCodiciAutomatici{"AssegnaCodiciAutomatici"};
  Servizio<void(TFormInser& f)> AssegnaCodiceAutomatico{"AssegnaCodiceAutomatico"};
  Servizio<void(TFormInser& f, bool scriviOpzioni)> AssegnaCodiceBarre{"AssegnaCodiceBarre"};
  // "Visualizza Q.tà Disponibile" / "Disp.": the quantity summary of the item shown.
  Servizio<void(TFormInser& f)> MostraQtaDisponibileScheda{"MostraQtaDisponibileScheda"};
};
extern RecControlliInser ControlliInser;

// The calls through the hooks, with the default behaviour when a hook is unset.
void ControllaCampoCorrente(TFormInser& f, bool avanza, bool segnaModificato);
void ControllaUscitaRiga(TFormInser& f);
void ControllaCampoDaNonInserire(TFormInser& f);
void CalcolaFormule(TFormInser& f);
void AssegnaCodiciAutomatici(TFormInser& f);
void AssegnaCodiceAutomatico(TFormInser& f);
void AssegnaCodiceBarre(TFormInser& f, bool scriviOpzioni);

// Background of an element whose due date is near, passed or blank (red FF, green CE, blue CC).
constexpr uint32_t ColoreScadenzaVicina = 0xCCCEFF;

// The element clipboard file.
std::string PercorsoAppuntiAnagrafica();
bool EsistonoAppuntiAnagrafica();

// Makes the resident window (the main block, after the main window) and frees it at the end.
void CreaFinestraElemento();
void LiberaFinestraElemento();

// The window's state back to fresh (the hooks stay as registered).
void AzzeraStatoInser();
