#pragma once
// What the text preview of grids needs of the printing and e-mail windows, which live above
// common: those windows register themselves here at start-up, tests register fakes. While a hook
// is unset the preview does without it: every printout takes the text preview, and the preview
// hides "Parametri" (no parameter dialog), "Vis. Pag." (no paged preview) and "E-mail".
#include "common/qoServizi.h"
#include <functional>
#include <set>
#include <string>

class TStringGrid;
struct RecArchivio;

// The text-print settings made sane: sheet widths of 10 mm or less become 210 (upright) and 297
// (horizontal), a font size below 4 becomes 9, a line spacing above 300 becomes 1.
void ControllaParametriTesto();

// The parameter dialog of the text preview ("Parametri di Stampa"): true when confirmed; the
// settings are then stored and the column flags hold one "S"/"N" per listed column.
extern Servizio<bool(TStringGrid& griglia, int primaColonna, int ultimaColonna, std::string& flagColonne,
                          bool offriTipo)>
    ChiediParametriTesto;

// The graphic table print of a grid (heading and footer mode 2: notes files loaded; 0: none;
// orientation -1: as saved).
struct ParametriStampaGriglia {
  int UltimaRiga = -1, UltimaRigaCornice = 0, ModoIntestazione = 0, ModoPiede = 0, Orientamento = -1;
  std::set<int> ColonneTesto;
  std::string NomeParametri, Titolo, NomePdf;
  bool InPdf = false;
};
extern Servizio<void(TStringGrid& griglia, const ParametriStampaGriglia& p, std::string& flagColonne)>
    StampaGriglia;

// The export window "Esporta" of the statistics on a copy of rows primaRiga..ultimaRiga of a grid
// (columns 1 to 999), colonne the "S"/"N" choice; the rows go to a text or CSV file. Unset, the
// table print says that the function is not available.
extern Servizio<void(TStringGrid& griglia, const std::string& colonne, int ultimaRiga, const std::string& titolo,
                          int primaRiga)>
    EsportaGriglia;

// The paged print preview of a rich-text file, modal.
extern Servizio<void(const std::string& nomeFile)> MostraAnteprimaTesto;

// The e-mail window with a recipient (may be empty) and a body.
extern Servizio<void(const std::string& destinatario, const std::string& testo)> ApriEmailTesto;

// The master-data print window "Stampa Anagrafica" on the selected elements of an archive, by kind:
// 0 list, 1 items under minimum stock, 2 bills of materials, 3 personal price lists. Unset, the
// caller tells that the function is not available.
extern Servizio<void(RecArchivio* archivio, int tipo)> ApriStampaAnagrafica;

