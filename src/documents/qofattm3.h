#pragma once
// Document entry and the detail window's totals.
//
// One document entry (ApriDettaglioDocumento) chooses the number, locks and reads the document,
// then lets the header window, the second header page and the detail window TFormMfat3 take
// turns: each window adds a step code to the entry's step (1 header, 2 second header, 3 detail;
// above 3 the document is saved, above 29 it is also printed, below 1 the entry ends). Saving
// happens only here, after the windows closed: in place, as a new copy, on another series or as
// an export to another kind. The entry holds the named lock "KeyFat2024A15" (CreaChiaveDocumento)
// in the "Documenti" list from before the read to its end, on every path.
//
// The detail window's totals are computed two ways: quickly over the grid cells while typing
// (CalcolaTotaliGriglia) and, when "Calcola il totale complessivo che si avrà nella stampa" is
// checked, by the document's own CalcolaTotaliDocumento after the grid is copied into the lines.
//
// The windows of the number, the header, the series and the export, the total dialog and the
// print step belong to other units; the entry reaches them through ServiziEntrata, which holds
// the program's own routines and which tests replace. An empty service behaves as a cancelled
// window. The editability and change flags of the document are the header unit's (StatoTestata,
// qoFattm1.h).
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoglFatt.h"
#include "platform/gfx/GfxTypes.h"

struct RecArchivio;
class TFormMfat3;

// The header recipient code of a document whose recipient must be replaced (an export across
// sides leaves it in key and header; opening such a document starts at the header).
constexpr int32_t CODICE_DESTINATARIO_DA_SOSTITUIRE = 9999993;

// Step codes of the detail window (PassoDettaglio).
constexpr int32_t PASSO_SALVA = 10;
constexpr int32_t PASSO_STAMPA = 30;
constexpr int32_t PASSO_TESTATA2 = -1;
constexpr int32_t PASSO_TESTATA = -2;
constexpr int32_t PASSO_ANNULLA = -10;

// Save modes (ModoSalvataggio).
constexpr int32_t SALVA_SUL_POSTO = 0;
constexpr int32_t SALVA_NUOVO = 1;         // "Salva come Nuovo Doc."
constexpr int32_t SALVA_BOLLETTARIO = 2;   // "Salva su altro Bollettario"
constexpr int32_t SALVA_ESPORTA = 3;       // "Salva su altro ..."

// The entry's state, shared with the entry windows. Reset by assigning a fresh value.
struct RecEntrataDoc {
  int32_t PassoDettaglio = 0;         // code the detail window leaves before it closes
  bool FatturaPAOk = false;           // the print step writes the e-invoice
  int32_t ModoSalvataggio = SALVA_SUL_POSTO;
  bool DocNuovo = false;              // the document did not exist
  bool DocVendita = false;            // the current kind is a sales kind
  bool InserimentiInSuccessione = false;  // a run of insertions (set by the number window)
  int32_t DataUltimoDocSerie = -1;    // CompattaData of the last document of a run; -1 none
  RecArchivio* ArchDestinatario = nullptr;  // clients for sales kinds, suppliers for purchases
  // 0 untouched, 1 saved in place, 2 saved as a new copy (callers clear it before the call).
  int32_t EsitoSalvataggioDoc = 0;
  std::string TitoloDestinatario;     // "Destinatario" or "Mittente"
  bool MostraPulsanteArticolo = false;  // the detail window offers "Visualizza Articolo"
  bool ChiediConferma = false;        // "Chiedi conferma", kept from one document to the next
  // The number window confirmed a number it showed free ("Inserisci"): the entry begins a new
  // document, and never takes over one another station saved under that number meanwhile.
  bool NumeroLibero = false;
};
extern RecEntrataDoc EntrataDoc;

// What the entry uses of the other document windows and of the later subsystems.
struct RecServiziEntrata {
  // Number window: 0 when cancelled; sets the current number, series and year, and
  // EntrataDoc.InserimentiInSuccessione.
  Servizio<int(bool modifica, bool preimposta, bool piuInserimenti, const std::string& guida,
                    int32_t destinatario)>
      ChiediNumeroDocumento{"ChiediNumeroDocumento"};
  // Recipient of the document: takes it from the key, or asks it and fills a new header. False
  // when there is none.
  Servizio<bool(RecArchivio* archivio, bool& nuovo, bool deveEsistere, bool nuovaTestata)>
      ScegliDestinatarioDocumento{"ScegliDestinatarioDocumento"};
  Servizio<void()> MostraNotaDestinatario{"MostraNotaDestinatario"};  // the recipient's note, when marked for the kind
  Servizio<void(bool impostaDate)> InizializzaTestataNuova{"InizializzaTestataNuova"};  // a new copy's status, marks and dates
  Servizio<bool(TipoDocumento tipo, bool forzato)> ScegliBollettario{"ScegliBollettario"};
  // Header windows.
  Servizio<void(int32_t& passo, bool testata2)> ApriTestataDocumento{"ApriTestataDocumento"};
  Servizio<void(int32_t& passo)> ApriTestata2{"ApriTestata2"};
  Servizio<void()> MostraTestataDocumento{"MostraTestataDocumento"};
  // The header back from the window; false when the date check sent the user back to it.
  Servizio<bool(bool tutto, bool avvisaAnno)> LeggiTestataDaFinestra{"LeggiTestataDaFinestra"};
  Servizio<void()> LeggiTestata2{"LeggiTestata2"};
  Servizio<bool()> Testata2InUso{"Testata2InUso"};
  Servizio<void()> CaricaTestata2{"CaricaTestata2"};
  Servizio<void()> AggiornaModificabilita{"AggiornaModificabilita"};
  Servizio<void()> AggiornaRiferimentoDocumento{"AggiornaRiferimentoDocumento"};
  Servizio<void()> AvvisaDomandeVuote{"AvvisaDomandeVuote"};
  // Document parameters of the kind (loads ParametriDocumento).
  Servizio<void(TipoDocumento tipo)> CaricaParametriTipo{"CaricaParametriTipo"};
  // Export dialog: true when confirmed; the current context is then the target.
  Servizio<bool(const std::string& guida)> ApriEsportaDocumento{"ApriEsportaDocumento"};
  // Total dialog: true on "OK"; vocePrezzo names the unit amount to change ("il prezzo").
  Servizio<bool(const std::string& titolo, const std::string& etichetta, double& totale, bool& soloRigaAttuale,
                     bool& perPrezzo, bool sceltaRiga, bool piuRighe, bool centesimo, const std::string& vocePrezzo)>
      ChiediTotaleDocumento{"ChiediTotaleDocumento"};
  // Print step: mode 1 the print window, 4 straight to the e-invoice.
  Servizio<void(TipoDocumento tipo, int32_t progressivo, int modo)> StampaDocumentoNumero{"StampaDocumentoNumero"};
  // The header's "Aggiorna Impegnato" box.
  Servizio<bool()> AggiornaImpegnatoTestata{"AggiornaImpegnatoTestata"};
  // Posting settings of a purchase invoice into the header (salvato: the document is being saved).
  Servizio<void(bool salvato)> ImpostazioniContabilizzazione{"ImpostazioniContabilizzazione"};
  // The production run on the lines handed over in "NfDisLav.tmp" (manual or automatic launch);
  // true when it was launched. Empty until the production windows exist.
  Servizio<bool(bool manuale)> ApriProduzione{"ApriProduzione"};
};
extern RecServiziEntrata ServiziEntrata;
// The program's own windows and routines (the total dialog, the recipient's
// note and the purchase posting settings stay empty until their windows exist).
RecServiziEntrata ServiziEntrataPredefiniti();


// ---------------------------------------------------------------------------------------------
// Entry

// (kind, 1, 0, 0, 0, 0, 1, 1) inserts; (kind, 3, 0, 1, 0, 0, 1, 0) changes. The working year is
// the accounting year before and after.
void ApriDocumentoDaMenu(TipoDocumento tipo, int32_t primoPasso, int32_t destinatario, bool modifica,
                         bool saltaNumero, bool preimposta, bool mostraArticolo, bool piuInserimenti);
// Repeats the entry while a run of insertions goes on and each document is saved.
void ApriDettaglioRipeti(TipoDocumento tipo, int32_t primoPasso, int32_t destinatario, bool modifica,
                         bool saltaNumero, bool preimposta, bool mostraArticolo, bool piuInserimenti);
// One document; true when it was saved.
bool ApriDettaglioDocumento(TipoDocumento tipo, int32_t primoPasso, int32_t destinatario, bool modifica,
                            bool saltaNumero, bool preimposta, bool mostraArticolo, bool piuInserimenti);
// Shows the detail window and adds its code to passo.
void MostraDettaglioDocumento(int32_t& passo, bool testata2Definita, bool testata2NelDettaglio);
// Help page of the entry by kind and mode.
std::string PaginaGuidaEntrata(TipoDocumento tipo, bool modifica);
// The "Doc. pagato"/"Doc. incassato" box and the payment date from the header (shown only).
void MostraPagamentoDettaglio();
// Drawing of the lines: text colour by column (costs hidden: white), background from the row's
// colour mark (even rows lighter, quantity and amount darker; the current row highlighted when
// the setting asks), right-aligned numeric columns.
TColor ColoreTestoDettaglio(int col, bool costiNascosti);
TColor SfondoCellaDettaglio(TColor base, int col, int riga, bool rigaCorrente, bool evidenzia);
bool ColonnaDettaglioADestra(int col);
// "Stampa Bozza": the lines with the recipient block above and the totals below, through the text
// preview (or the table print).
void StampaBozzaDettaglio();
// "Stampa Etichette": the label window on the document's lines, with its header data.
void StampaEtichetteDettaglio();
std::string TestoTotaleBozza();
// Help page of the detail window by kind.
std::string PaginaGuidaDettaglio(TipoDocumento tipo);
// Name of the detail grid's width file.
inline constexpr const char* kNomeGrigliaDettaglio = "JvSgDettaglio";

// ---------------------------------------------------------------------------------------------
// The resident detail window

void CreaFinestraDettaglio();
void LiberaFinestraDettaglio();
TFormMfat3* FinestraDettaglio();  // null before CreaFinestraDettaglio

// Sets PassoDettaglio and closes the window.
void ImpostaPassoEChiudi(int32_t codice);
// Grid from ListaRigheDoc.
void CaricaGrigliaDettaglio();
// ListaRigheDoc from the grid (only the rows marked in "Copia" with soloCopiate, when any are).
void CopiaGrigliaInRighe(bool soloCopiate);
// The document's totals from the lines copied from the grid; false, after an error naming the row
// (the cursor on its VAT) or the charge, when a fifth VAT code keeps the document from a save or a
// posting.
bool RifiutaQuintaAliquota();
// Rows up to the last one whose code or description is not blank.
int ContaRigheUsate();
// Set-up for the kind, before the entry's windows.
void ImpostaDettaglioDocumento();
// The refresh after a change (the totals part).
void AggiornaDettaglio(bool righeCambiate);
// The "IVA" box and the recipient's VAT code for new lines, from the recipient read last.
void ImpostaIvaDestinatario();
// Editing and the line commands by DocumentoModificabile; the caption with the lock mark.
void AbilitaDettaglio();
// Sorts the used rows by column 0 (as numbers), 1 or 2; equal keys keep their order. False when
// the user stopped it.
bool OrdinaRigheDettaglio(int colonna, bool crescente);
// The first item code found twice in the used rows; empty when none.
std::string CercaArticoloDuplicato();
// Starts the serial-number program "Seriali.EXE" of the program folder, not waited for: codice 0
// without a parameter, else codice + "|" + row code + "|" + number + "|" + date + "|". False (after
// an error naming the program) when it could not be started.
bool AvviaProgrammaSeriali(int codice);
// The " Date " pickers: from the header (the document date where a date has no day or month)
// when the grid is filled; at a showing, the new document date after a change in the header
// window, and always for a hidden picker.
void CaricaDateDettaglio();
void AggiornaDateDettaglio();
// The pickers back into the header, with the warning when registration precedes the document.
void ScriviDateDettaglio();
// The line-entry options of the page "Parametri" from the preferences (each click writes back).
void CaricaOpzioniDettaglio();
// The page "Testata 2": filled from the header at each showing, read back before the save.
void CaricaTestata2Dettaglio();
void LeggiTestata2Dettaglio();
// "Copia tutte le righe su" (accoda off) and "Aggiungi tutte le righe su": the rows marked in
// "Copia" (all when none is) into a ".Laa" list chosen by the user. False when cancelled.
bool CopiaRigheSuLista(bool accoda);
// "Incolla da": the lines of a chosen ".Laa" list appended to the document's.
bool IncollaRigheDaLista();
// "Visualizza lo Storico del Dettaglio": earlier versions of the lines back into the grid; the
// lines then follow the grid and the document is marked changed. True when rows were put back.
bool StoricoRigheDettaglio();
// The production hand-over file "NfDisLav.tmp" in the program folder (one per station).
std::string PercorsoDisLavTmp();
// Writes it anew with these text lines (nine per line handed over); a file not written whole is
// told by the file layer and left as it was. False on a write error.
bool ScriviFileProduzione(const std::vector<std::string>& righe);
// Writes it anew: nine lines per used row (purchase quantities negated). False on a write error.
bool ScriviConsegnaProduzione();
// "Produzione Manuale" / "Produzione Automatica".
void AvviaProduzioneDettaglio(bool automatica);
// The long-description line length of the current kind's side (15 to 60).
int LunghezzaDescrizioneLunga();
// "Digita descrizione lunga" on the current row (daTabella: the text chosen in the descriptions
// table, split without the window).
void DescrizioneLungaRiga(const std::string* daTabella = nullptr);
// "Trova" (nuova) and "Trova succ.": the phrase in the used rows; the cursor goes to it.
void TrovaFraseDettaglio(bool nuova);
// Number format of a column for the quick change: quantity, price, VAT, packages (17), cost; 1
// for the others.
int FormatoColonnaDettaglio(int col);
// "Dati colonna": the quick change of the current column over the used rows; the amounts follow.
// True when something was changed.
bool DatiColonnaDettaglio();
// "Raggruppa Articoli": lines of the same item with the same price merged.
bool RaggruppaArticoliDettaglio();
// "Tabella delle Descrizioni": the row's description from "DescDoc.tab" (cut into rows when
// longer than a line). True when the description changed.
bool TabellaDescrizioniRiga();
// "Aggiorna &Domande Testata": the header's question titles again from the kind's parameters.
bool AggiornaDomandeTestata();
// "Tabella Prezzi x Quantità": the price table of the row's item (the last one used without).
void TabellaPrezziRiga();
// "Vis. Cliente": the recipient in the element window, then its VAT for new lines again.
void VisualizzaDestinatarioDettaglio();
// "Apri altro Archivio": another additional archive. True when one was opened.
bool ApriAltroArchivioDettaglio();
// The menu and popup items of the commands above (the window's constructor).
void CollegaComandiDettaglio(TFormMfat3& f);
std::string ParametroSeriali(int codice, const std::string& articolo, const std::string& numero,
                             const std::string& data);

// ---------------------------------------------------------------------------------------------
// Line amounts and totals of the detail window

// What one VAT code's lines and charges add up to, as the document's slots gather them.
struct RecTotaleCodice {
  double Codice = 0;
  double Netto = 0;   // without VAT
  double ConIva = 0;  // with VAT (prices including it)
};
// Quick totals over the grid, cleared together before each computation.
struct RecTotaliGriglia {
  std::vector<RecTotaleCodice> PerCodice;
  double Omaggi = 0;  // the gifts' taxable: their VAT is billed, their value is not
  double TotaleImponibile = 0;
  double TotaleImposta = 0;
  double TotaleSconto = 0;
  double TotaleEsente = 0;
  double TotaleRitenuta = 0;
  double TotaleRate = 0;  // the total the instalments are computed on
};
extern RecTotaliGriglia TotaliGriglia;

void AggiornaImportoRiga(int riga);
void RicalcolaDaImporto(int riga);
void SommaPerAliquota(double codiceIva, double importo);
void CalcolaTotaliGriglia();
void AggiornaTotali();
bool RigaCorreggibile(int riga);
void AssegnaTotaleDocumento();
void ConvertiPrezzi(bool inLire);
void InvertiQuantita();
std::string SommaColli();

// Forgets what the rows' cells were read as (the next refresh reads every row again).
void DimenticaLettureRighe();
// The random source of the total corrections (tests seed it).
void ImpostaSemeCorrezioni(uint32_t seme);

// The whole state of the unit back to its start (the window stays).
void AzzeraStatoDettaglio();
