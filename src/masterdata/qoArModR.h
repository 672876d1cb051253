#pragma once
// Bulk change of one field of the elements chosen in the search window: a constant, a progressive
// number (or the internal code, or the next barcode), a random number, a copy or transformation of
// another field, a formula over the element's fields, a conversion to lire, a search and replace,
// or the region of a province. The record file is opened once for the pass; each element is
// re-read, changed and written back through the archive layer (which recomputes formula fields).
// A warehouse item's new code is carried, item by item, where the old one is at work (the
// element window's recode, RiportaCodiceArticolo); an item whose code cannot be is left whole.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoglArch.h"

// Kinds of change (" Tipo di modifica del campo "), by index.
enum TipoModificaRapida : int {
  MrCostante = 0, MrProgressivo = 1, MrCasuale = 2, MrCopia = 3, MrCalcola = 4, MrSostituisci = 5, MrRegione = 6
};

// The choices of a pass, as the window's controls hold them.
struct RecModRapida {
  int Tipo = MrCostante;
  int Campo = 0;      // physical target field
  int Origine = 0;    // physical source field of the copy
  int Provincia = 0;  // physical province field of the region
  std::string Costante;
  std::string NumIniziale = "1", Incremento = "1", LunghMinima;
  bool CodiceInterno = false, CodiceBarre = false;
  std::string DaNumero, ANumero, LunghMinimaCasuale;
  int TipoCopia = 1;  // 1 to 11
  std::string Separatore, Prefisso, Suffisso;
  bool InserireSpazio = false, TogliereSpazi = false;
  bool FormulaOk = false, ConvertiLireOk = false;
  std::string Formula;
  bool SoloSostituire = false;
  std::string Ricercare, SostituireCon;
  std::string Caption, CaptionTipo;  // window and kind, for the activity log
};

// The archive's entry-view active fields as list entries "kk  Name", by position.
std::vector<std::string> ElencoCampiModifica(const RecArchivio* archivio);
// The physical field of a list entry; 0 for none (a bad number shows "Valore numerico errato").
int CampoDaVoce(const RecArchivio* archivio, const std::string& voce);
// The question before changing a key field; false when the user answers No.
bool ConfermaCampoChiave(const RecArchivio* archivio, int campo);
// The formula with every "@nn" (all its digits read as one reference) replaced by the text of
// physical field nn of testo; calcola drops thousands dots and gives "0" for an empty field.
std::string SostituisciCampiFormula(const RecArchivio* archivio, const std::string& testo, const std::string& formula,
                                    bool calcola);
// The description of a page: "Inserisce nel campo "NAME" dell'elemento ricercato " / " dei N
// elementi ricercati " and the page's own words.
std::string DescrizionePaginaModifica(const std::string& nomeCampo, int selezionati, const std::string& parole);

// The pass over the selected elements. Returns false when a check stopped it before any change.
struct EsitoModRapida {
  int Modificati = 0;
  int Falliti = 0;  // formula errors passed over: left unchanged
  int NonEntrati = 0;  // a value (or a word moved back) wider than its field: left unchanged
  std::vector<std::string> IvaRifiutate;  // a VAT code outside the VAT table: left unchanged, named
  // A warehouse item's new code that could not be carried to its movements, lists and open
  // documents (taken, still in use, busy): the item keeps its old code, named with the reason.
  std::vector<std::string> CodiciRifiutati;
  bool Interrotta = false;
};
bool EseguiModificaRapida(RecArchivio* archivio, const RecModRapida& m, EsitoModRapida& esito);

// The random source of the random kind (tests seed it).
void ImpostaSemeModificaRapida(uint32_t seme);

// The cash journal's interface, registered by it; unset, the field's code table is offered:
// whether the archive has search groups, and the group chosen for a constant (false: none).
extern Servizio<bool(RecArchivio* archivio)> ControllaGruppiCategorie;
extern Servizio<bool(RecArchivio* archivio, std::string& valore)> ScegliGruppoCostante;
// The supplier's posting window for the posting field, on its value and the supplier's name
// (blank: none shown): true with the new value when it was saved.
extern Servizio<bool(RecArchivio* archivio, std::string& valore, const std::string& nome)> ImpostaPnotaFornitoreCampo;
// The table of collections or payments (incassi: of collections) for a field whose table is of
// that kind: true with the chosen row's text in testo.
extern Servizio<bool(const std::string& titolo, const std::string& tabella, bool incassi, std::string& testo)>
    ScegliTabellaIncassiCampo;

// The remembered target entries, per kind, for the run; reset with the program state.
void AzzeraStatoModificaRapida();

// Opens the window "Modifica rapida dell'anagrafica" on the elements chosen in the search window.
void ApriModificaRapida(RecArchivio* archivio);
