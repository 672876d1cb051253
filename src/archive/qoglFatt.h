#pragma once
// The global document routines: document kinds and their sets, the numbering series of each
// kind, the names of document files, settings files and tables, the lock slots of document sets,
// and the small routines that read the current header by kind.
//
// Every routine works on the current kind `TipoDocAttivo`, its current series and `AnnoLavoro`.
// A kind outside 1 to 7 and 30 is reported to the debug log and answered with a fixed value.
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoParDoc.h"
#include "platform/gfx/GfxTypes.h"

struct RecTestataDoc;

// Document kinds: 1 sales invoice, 2 sales delivery note, 3 customer order, 4 quote, 5 purchase
// invoice, 6 purchase delivery note, 7 supplier order; 30 the counter sale, which works on the
// sales-invoice files and behaves as kind 1 everywhere except in the kind sets.
using TipoDocumento = uint32_t;

// ---------------------------------------------------------------------------------------------
// The current document context

struct RecDocAttivo {
  TipoDocumento TipoDocAttivo = 1;  // the current kind
  int32_t AnnoLavoro = 0;           // working year of the document files
  int32_t NumDocAttivo = 0;         // progressive number of the current document (its key record)
  int32_t AnnoContabile = 0;        // the accounting year the user works in; entries start there
};
extern RecDocAttivo DocAttivo;
// The debug report of a kind that no table knows ("Attenzione! Il tipo documento non corrisponde
// (T=kind n=valore)"); gives valore back, the fixed value the caller goes on with.
int SegnalaTipoNumero(TipoDocumento tipo, int valore);

// A saved document context.
struct RecContestoDoc {
  TipoDocumento Tipo = 0;
  int32_t Anno = 0;
  int32_t Bollettario = 0;  // 0 to 5
  int32_t Numero = 0;
};
void SalvaContestoDoc(RecContestoDoc& contesto);
void RipristinaContestoDoc(const RecContestoDoc& contesto);
constexpr int NUM_TABELLE_TIPI_DOC = 7;  // per-kind tables, by LeggiIndiceTipoDoc
// The context saved when made and put back however the scope ends, with the current series of
// every kind: work that walks other kinds' series (the inventory's look at the delivery notes,
// the archives' check) leaves each kind on the series it had, so the next document of a kind is
// not opened, nor its settings file made, under a series the user never chose.
class TContestoDocSalvato {
 public:
  TContestoDocSalvato();
  ~TContestoDocSalvato();
  TContestoDocSalvato(const TContestoDocSalvato&) = delete;
  TContestoDocSalvato& operator=(const TContestoDocSalvato&) = delete;

 private:
  RecContestoDoc contesto_;
  int32_t serie_[NUM_TABELLE_TIPI_DOC] = {};
};

// ---------------------------------------------------------------------------------------------
// Sets of kinds (a kind above 255 is never a member)

using InsiemeTipiDoc = std::bitset<256>;
constexpr unsigned long long BitTipoDoc(unsigned tipo) { return 1ull << tipo; }

constexpr InsiemeTipiDoc TipiDocVendita{BitTipoDoc(1) | BitTipoDoc(2) | BitTipoDoc(3) | BitTipoDoc(4)};
constexpr InsiemeTipiDoc TipiDocAcquisto{BitTipoDoc(5) | BitTipoDoc(6) | BitTipoDoc(7)};
constexpr InsiemeTipiDoc TipiDocConDestinazione{BitTipoDoc(1) | BitTipoDoc(2) | BitTipoDoc(3) | BitTipoDoc(4) |
                                                BitTipoDoc(6) | BitTipoDoc(7)};
// Invoices: credit notes, deferred or immediate sub-type, posting letters.
constexpr InsiemeTipiDoc TipiDocFatture{BitTipoDoc(1) | BitTipoDoc(5)};
// Delivery notes: returns.
constexpr InsiemeTipiDoc TipiDocDdt{BitTipoDoc(2) | BitTipoDoc(6)};
// Orders and quotes: transfer letters.
constexpr InsiemeTipiDoc TipiDocOrdini{BitTipoDoc(3) | BitTipoDoc(4) | BitTipoDoc(7)};
// Kinds whose destination text is dropped when it holds "|".
constexpr InsiemeTipiDoc TipiDocFiltroDestinazione{BitTipoDoc(6) | BitTipoDoc(7)};
// Kinds whose duplicate search also compares the supplier's own number.
constexpr InsiemeTipiDoc TipiDocNumeroFornitore{BitTipoDoc(5) | BitTipoDoc(6)};
// Kinds whose number and date order are checked at save.
constexpr InsiemeTipiDoc TipiDocControlloSequenza{BitTipoDoc(1) | BitTipoDoc(2)};

bool TipoDocInInsieme(const InsiemeTipiDoc& insieme);
bool DocumentoVendita();
bool DocumentoAcquisto();
bool DocumentoConDestinazione();
// For kinds 6 and 7 a text holding "|" reads as empty; otherwise the text unchanged.
std::string FiltraTestoDestinazione(const std::string& testo);
// The first for sales kinds, else the second (so the counter sale gets the second).
std::string ScegliTestoPerTipo(const std::string& testoVendita, const std::string& testoAcquisto);
// Background colour of the current kind's windows.
TColor LeggiColoreTipoDoc();

// ---------------------------------------------------------------------------------------------
// Names and letters of the current kind

char LeggiLetteraTipoDoc();              // 'F', 'D', 'O', 'P'
std::string LeggiPrefissoFileDoc();      // "FT", "DT", "OC", "PR", "FF", "DF", "OF"
std::string LeggiCodiceTipoDoc();        // table code: "RisFat" ...
std::string LeggiCodiceChiaveTipo();     // key code: "KeyFat" ...
std::string LeggiNomeBreveTipo();        // "Fatture", "DdT", "Ordini", the quotes' plural name
std::string LeggiNomeTipoDoc();          // "Fatture di Vendita" ...
// LeggiNomeTipoDoc, for invoices followed by " Immediata" or " Differita" by the header's sub-type.
std::string LeggiNomeTipoDocCompleto();
// Singular name; purchase invoices are named by the given sub-type.
std::string LeggiNomeDocumento(int sottoTipo);
// "Nota di Credito", "DdT di Reso" or empty.
std::string LeggiNomeDocumentoReso();
std::string LeggiTitoloImportoIva(bool ivaCompresa);
// "ED" and the kind for kinds 0 to 9, else "EDX".
std::string CreaSiglaEsportazione();

// ---------------------------------------------------------------------------------------------
// Numbering series ("bollettari"), six per kind, shown as the letters A to F

constexpr int NUM_BOLLETTARI = 6;

// The numbering tables of one kind. The single-series flag and the default series are kept with
// the preferences ("qoultima.dat"), the names with the shared settings ("qouMulti.dat"); the
// settings readers fill them.
struct RecBollettari {
  bool BollettarioUnicoOk = false;        // the kind uses only series A
  int32_t BollettarioAttivo = 0;          // current series (set without bound check)
  int32_t BollettarioPredefinito = 0;     // proposed for a new document
  std::string NomiBollettari[NUM_BOLLETTARI];  // blank: shown by the letter
};
extern RecBollettari Bollettari[NUM_TABELLE_TIPI_DOC];

// The shipped series names: sales invoices "Fatture", "Note di Credito", "con Rit. d’Acconto" for
// A, B and C; every other name empty.
void AzzeraNomiBollettari();
// Single-series flags off, default and current series 0.
void AzzeraSceltaBollettari();

int LeggiIndiceTipoDoc();
// Makes n the current series of the kind (no bound check); the kind's table index.
int ImpostaBollettario(int n);
int LeggiBollettario();            // the current series, kept within 0 to 5
int LeggiBollettarioPredefinito(); // 0 for a single-series kind, else the default within 0 to 5
bool BollettarioUnico();
char CalcolaLetteraBollettario(int n);  // 'A' + n for 1 to 5; 'A' for anything else
char LeggiLetteraBollettario();
// The series of the first character of a text: a..z count as A..Z; before A gives 0, after F 5.
int CalcolaIndiceBollettario(const std::string& testo);
std::string NormalizzaLetteraBollettario(const std::string& testo);
std::string FormattaSuffissoBollettario();     // "" for series A, else "/" + letter
std::string FormattaBollettarioMulti();        // "" for a single-series kind, else "/" + letter
std::string LeggiLetteraBollettarioMulti();    // "" for a single-series kind or series A
std::string LeggiNomeBollettario(int n);       // the name of series n, its letter when blank
std::string FormattaNomeBollettarioDoc();      // " (bollettario " + name + ")" or ""

// ---------------------------------------------------------------------------------------------
// Files and tables of the current kind, year and series

// Archive number of the counterpart archive (suppliers for purchase kinds, else clients).
std::string LeggiNumeroArchivioDoc();
// A document file in the documents folder: prefix, two-digit year, series letter, archive
// number, "." and the extension ("FT24A1.TST"); with `gemello` the twin, whose extension has "_"
// as third character ("FT24A1.TS_").
std::string CreaNomeFileDoc(const std::string& estensione, bool gemello);
// "->" + prefix + two-digit year + series letter (closes the document log lines).
std::string FormattaSiglaFileDoc();
// The document parameters file of a kind, with the current kind's current series letter.
std::string CreaNomeFileSysDoc(TipoDocumento tipo);
// The kind's e-mail settings, in the program folder.
std::string CreaNomeDatiEmailDoc();
// The code table of the kind's processing phases.
std::string CreaNomeTabellaFasi();
// Table code + n (two digits at least) + LeggiLetteraBollettarioMulti + ".tab".
std::string CreaNomeTabellaDoc(int n);
// Key code + year + series letter + progressive ("KeyFat2024A15"): one document everywhere.
std::string CreaChiaveDocumento();
std::string FormattaAnnoSerieNumero();
// The digits of a, the text, the digits of b.
std::string UnisciNumeriTesto(const std::string& testo, int a, int b);
// Name (no folder or extension) of the printout or PDF of the current document.
std::string CreaNomeFileStampa(bool conSuffisso);

// ---------------------------------------------------------------------------------------------
// Locks of the document set of the current kind, series and year (multi-user use only)

// Lock base of the kind + 3 x series + year mod 3.
int CalcolaSlotDocumenti();
// Shared / exclusive lock of the set. Like BloccaArchivio: true when the lock could NOT be taken;
// false when it is held or none is needed (single-user use).
bool BloccaDocumentiLettura();
bool BloccaDocumentiScrittura();
// Releases the lock, posting no change notice.
void SbloccaDocumenti();
// SbloccaDocumenti only when `bloccato` is set (routines that took the lock only when asked to).
void SbloccaDocumentiSe(bool bloccato);

// The named lock of the current document (CreaChiaveDocumento, label "Documenti"), the one the
// document window holds while the document is open. Routines that read its header's flags and
// write them back by another road (the postings of the print pass, their cancellation) hold it
// meanwhile, so two stations never both act on flags read before the other wrote them. A lock
// this run already holds belongs to its caller: it is neither taken again nor released here.
class TBloccoDocumento {
 public:
  TBloccoDocumento();
  ~TBloccoDocumento();
  TBloccoDocumento(const TBloccoDocumento&) = delete;
  TBloccoDocumento& operator=(const TBloccoDocumento&) = delete;
  // False when another station holds the document and the user would not wait.
  bool Preso() const { return preso_; }

 private:
  std::string chiave_;
  bool preso_ = true, nostro_ = false;
};

// The document parameters of the current kind and series (RecParametriDocumento, ParametriDocumento)
// are in archive/qoParDoc.h.

// ---------------------------------------------------------------------------------------------
// The current header read by kind

// The number as text: the typed number with alphanumeric numbering, else FormattaNumeroZero of
// the numeric number.
std::string LeggiNumeroDocumento();
std::string LeggiNumeroDocumento(const RecTestataDoc& t);  // of that header
// The digits of n, with a leading "0" below 10; empty for 0.
std::string FormattaNumeroZero(int n);
// The number the current document is issued with, one text wherever it leaves the program (the
// e-invoice's "Numero", the printed layouts, the accountant's export): LeggiNumeroDocumento for
// the first series, a single-series kind or a typed alphanumeric number; of another series the
// number and its letter ("1/B"), so that two series never issue one number in a year. At most
// 12 characters, within the e-invoice's 20.
std::string LeggiNumeroEmesso();
std::string LeggiNumeroEmesso(const RecTestataDoc& t);  // of that header, in the current series
// What LeggiNumeroEmesso puts after the digits: "/" + the series letter, or "".
std::string SuffissoNumeroEmesso();
// The number for window captions, with the series and a differing progressive in brackets,
// within 15 characters.
std::string FormattaNumeroCompleto();
// The references a posting of the current document may have been written under (its warehouse
// movements, its due dates): FormattaNumeroCompleto with the numbering in force, then with the
// other one, "N. documento alfanumerico" having been ticked or unticked since. One text when both
// read alike.
std::vector<std::string> RiferimentiRegistrazioneDoc();
// What f gives with the other numbering of the series ("N. documento alfanumerico" the other way):
// the text a posting made before the box changed was written with.
std::string ConAltraNumerazione(const std::function<std::string()>& f);
// "F.07/B di 03/02/2024 ": first letter of the kind name, the number, the series suffix, the date.
std::string FormattaRiferimentoDoc(const std::string& nomeTipo, const std::string& numero, const std::string& data);
// The document's reference in the cash-journal annotations, the same for the posting and its
// undo: "<first letter of the document's name>.<number> di <recipient> ".
std::string RiferimentoPrimaNota(const RecTestataDoc& t);
std::string RiferimentoPrimaNota();
// The statement text of a sales document: "Ns " + caption within 23 characters, else
// "Ns Nota di Credito" / "Ns Fattura". Every one starts with InizioMovimentoCliente.
std::string DescrizioneMovimentoCliente(const std::string& nomeDocumento, bool notaCredito);
extern const char* const InizioMovimentoCliente;
// The start of every statement text of a purchase invoice or credit note.
extern const char* const InizioMovimentoFornitore;
// The taxable amount, VAT and total a sales invoice posts to the cash journal (negative for a
// credit note).
std::array<double, 3> ImportiPrimaNotaVendita(const RecTestataDoc& t);
// 30 with double-length answers, else 33.
int ContaDomandeTestata();
// The highest question, up to ContaDomandeTestata, with a title in the parameters; 0 when none.
int ContaDomandeDefinite();

// The whole state of this unit back to its start values (tests).
void AzzeraStatoDocumenti();
