#pragma once
// How money moved, as the collection window and the free movement share it: the kind text ("Bonifico
// [Banca X] [E0001] [Cassa] [E0002]": a kind followed by up to four bracketed parts, account 1, code 1,
// account 2, code 2), the table of collection or payment kinds, and the cash-journal rows of both
// windows (account, movement code, amount, label) with the accounts, codes and ticks each side
// remembers.
#include <functional>
#include <string>

#include "common/qoServizi.h"

struct RecArchivio;
struct ELEM;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;

// The cash journal's table of collection and payment kinds ("Tabella Incassi e Pagamenti"): title,
// table file, current text, the chosen text (the current one when nothing is chosen), choose (else
// the table is only edited), collection side. Registered by the cash journal; unset,
// "Funzione non ancora disponibile".
struct RecServiziIncassi {
  Servizio<void(const std::string& titolo, const std::string& tabella, const std::string& attuale,
                std::string& scelto, bool scegli, bool incassi)>
      ScegliTabellaIncassi{"ScegliTabellaIncassi"};
};
extern RecServiziIncassi ServiziIncassi;

// A kind text taken apart: each time the text between the first "[" and the first "]" after it is
// taken out and the text becomes what stood before joined to what followed (spaces kept as they
// stood); a missing pair gives an empty part.
struct RecTipoPagamento {
  std::string Tipo;
  std::string Parti[4];  // account 1, code 1, account 2, code 2
};
RecTipoPagamento ScomponiTipoPagamento(const std::string& testo);

// Opens the table of collection kinds (incassi) or of payment kinds of the archive: its own kind
// field's table when the archive has a valid one, else "TpIncass.tab" ("Tipi di Incassi") or
// "TpPagame.tab" ("Tipi di Pagamenti"). Gives the chosen text, or testo when nothing was chosen.
std::string ApriTipiPagamento(RecArchivio* archivio, bool incassi, bool scegli, const std::string& testo);

// The controls of the cash-journal rows of one window.
struct RigheConti {
  TEdit* Importo = nullptr;  // the amount of the collection
  TEdit* Tipo = nullptr;     // the kind
  TCheckBox* PrimaNota = nullptr;  // "Aggiorna prima nota"
  TComboBox* Conto1 = nullptr;
  TEdit* Codice1 = nullptr;
  TEdit* Importo1 = nullptr;
  TLabel* Etichetta1 = nullptr;
  TCheckBox* Secondo = nullptr;  // "Conto 2°"
  TComboBox* Conto2 = nullptr;
  TEdit* Codice2 = nullptr;
  std::function<std::string()> LeggiImporto2;
  std::function<void(const std::string&)> ScriviImporto2;
  TLabel* Etichetta2 = nullptr;
  std::string UltimoTipo;  // the last kind text applied
  // A kind applied before the account lists were filled: applied once they are, over the side's
  // remembered accounts (the kind names the account it was set for).
  std::string TipoInAttesa;
};

// Applies a kind text: accounts and codes from its brackets (account 2 and code 2 only after an
// account 1, ticking "Conto 2°"), the kind into the kind box. Gives the kind. dallaTabella: the text
// was just chosen from its table, whose names are the list's names now; otherwise a stored text,
// whose accounts are placed through the ledger of the list's renames and deletions.
std::string ApplicaTipoPagamento(RigheConti& r, const std::string& testo, bool dallaTabella = false);
// A row's label from its code's description, without its bracketed part; a number between
// brackets (not 0) becomes the row's amount.
void AggiornaEtichettaRiga(RigheConti& r, int riga);
// The same amount into the collection, row 1 and row 2; then row 2's label (its code's own amount
// wins for row 2).
void ImpostaImportoRighe(RigheConti& r, const std::string& testo);
// The account lists filled (when they hold at most one item) with the side's remembered accounts
// and codes, and both labels.
void CaricaContiRighe(RigheConti& r, bool incassi);
// The kind with its accounts and codes between brackets, as "Default" keeps it.
std::string TestoTipoCompleto(const RigheConti& r);
// The accounts, codes and ticks of the side, remembered for the next opening.
void MemorizzaContiRighe(const RigheConti& r, bool incassi);
// The account made active when its row changes.
void ImpostaContoRiga(RigheConti& r, int riga);

// After a posting: the kind used is kept in the element's own kind field when that field is empty,
// so that the element's next movement proposes it. Nothing when the archive has no kind field.
void RicordaTipoElemento(RecArchivio* archivio, ELEM* elem, const std::string& tipo);
