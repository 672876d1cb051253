#pragma once
// The layout editor: one window of twelve tabs over ParametriModello (qomodpdp.h), created at
// start and kept for the whole run. The routines below work on that window (FormModPdP).
//
// Grids, numbered as GRIGLIA_TESTATA .. GRIGLIA_ARTICOLI: row 0 headings, column 0 the row number,
// column 1 the caption (editable in "Testata 2", "Costanti", "Schema", "Nomi D."). The item grids
// have 26 columns (COL_*); the figure grid 10. Reals are shown with number-format code 11 (two
// decimals at most, blank for 0), integers blank for 0, flags "S" or blank.
#include <string>

class TFormModPdP;
extern TFormModPdP* FormModPdP;

// Columns of the item grids.
enum : int {
  COL_CAMPO = 1, COL_L1, COL_X1, COL_Y1, COL_CARATTERE1, COL_STILE1, COL_DIM1, COL_COLORE1, COL_ALLINEA1,
  COL_DISATTIVA, COL_L2, COL_X2, COL_Y2, COL_CARATTERE2, COL_STILE2, COL_DIM2, COL_COLORE2, COL_ALLINEA2,
  COL_HCB, COL_XCB, COL_YCB, COL_SCB, COL_DISCB, COL_PREFISSO, COL_SUFFISSO, NUM_COL_VOCI
};
// Columns of the figure grid.
enum : int {
  COLF_NOTE = 1, COLF_DISEGNO, COLF_X1, COLF_Y1, COLF_X2, COLF_Y2, COLF_LINEE, COLF_SPESSORE, COLF_SFONDO,
  NUM_COL_FIGURE
};

// While the editor is open.
struct RecStatoModPdP {
  int TipoModello = 0;     // 0 document, 1 counter-sale ticket, 2 receipt
  int TipoDocumento = 1;   // the kind the editor works for
  std::string Percorso;    // the layout file
  std::string PercorsoSysDoc;  // the kind's document settings
  int Griglia = 0, Riga = 0, Colonna = 0;  // the current cell (grid 0: none)
  bool Salvato = false;
  // Extent of the drawing measured by the last MostraModelloInEditor.
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};
extern RecStatoModPdP StatoModPdP;

// Opens the editor on the layout documents folder + nome with the extension estensione. With x and
// y both non-zero the item drawn at that point of the sheet is selected on its tab. True when the
// user closed with "OK" (the layout is then saved); false otherwise or when the archives cannot be
// loaded (the window is then not shown).
bool ApriModificaModelloFinestra(const std::string& nome, const std::string& estensione, int tipoModello, int x, int y);

void CreaFinestraModPdP();
void LiberaFinestraModPdP();
// Puts ApriModificaModelloFinestra into the document windows' hook ApriModificaModello (at start-up).
void RegistraServiziModPdP();

// ---------------------------------------------------------------------------------------------
// Grids and controls

void MostraModelloInEditor();
// Reads the window back into ParametriModello and saves it. A cell or edit that does not read as a
// number stops everything first: "Dati numerici errati" naming the file, the first bad place
// selected, nothing changed in memory or on disk, false.
bool SalvaModelloDaEditor(const std::string& percorso);
// The first half of it: the window into ParametriModello, refused as a whole on a bad number
// (reported naming percorso).
bool LeggiModelloDaEditor(const std::string& percorso);
void CaricaModelloInEditor(const std::string& percorso);
void ImportaModelloInEditor();
void SelezionaCellaModello(int riga, int colonna, int griglia);
std::string LeggiCellaGriglia(int riga, int colonna, int griglia);
void ScriviCellaGriglia(int riga, int colonna, int griglia, const std::string& testo);

void DuplicaRigaCorrente();
void CancellaRigaCorrente();
void CopiaRigaInAppunti(bool aggiungi);
void IncollaRigheDaAppunti();

// Opens the first dialog whose button is enabled: font, figure kind, colour, alignment.
void ApriDialogoCella();
void ScegliCarattereVoce();
void ScegliAllineamentoVoce();
void ScegliTipoFiguraVoce();
void ScegliColoreVoce();
// The colour dialog from colore; true with the chosen colour.
bool ScegliColore(int& colore);

// Selects the row and tab of the active item drawn at the layout point (x, y).
void TrovaVoceAlPunto(double x, double y);
void CentraSchema();
void AggiornaCampoAggiuntivo();
void AdattaColonneEditor();
void AggiornaPreferenzeVisibili();
void AggiornaImmaginiVisibili();
void AggiornaStrumentiSchema();

// Tab or Enter in a cell: "+" below row 1 copies the cell above, numbers reformatted, the two flag
// columns "S"/"N", and in the figure grid Enter copies X1 into X2 ("verticale") or Y1 into Y2
// ("orizzontale").
void NormalizzaCellaGriglia(int griglia, int colonna, int riga, bool invio);
// "Trasla", "Riduci", "Azzera" of the tool on the layout in memory, then the window again.
void TraslaRiduciModello();
void AssegnaCaratteri();
void ImpostaNumeroConAnno();
void ImpostaFineDettaglio();
void ImpostaNomiCodiciGdo();
void ImpostaNomiAgenti();
// Default places of the pictures: 1 logo at the top left, 2 at the top right, 3 the watermark.
void ImpostaImmagineDefault(int quale);
void ImpostaSeparatoreDefault();
