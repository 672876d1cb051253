#pragma once
// The FatturaPA writer (format 1.2): the current sales invoice (TestataDoc, ListaRigheDoc) and
// the fields of the e-invoice window become one XML file in the exchange folder, with the list
// of problems in the window's error page.
//
// The file is built as a libxml2 document through the element routines of qoXmlElem: the root,
// the header (qoFatturaXmlTesta), the body; then it becomes the text page and the UTF-8 file. Missing or wrong data never stop the run: each becomes a
// numbered error line and the file is written all the same; the user is warned at the end.
//
// Format 1.2 ("FPA12" towards public administrations, "FPR12" towards private recipients):
// the root's "versione" is the transmission format; "CodiceDestinatario" has 6 characters with
// FPA12 and 7 with FPR12, in capitals, where a recipient without a code of its own gets
// "XXXXXXX" when identified by a foreign VAT id and "0000000" otherwise (a recipient abroad gets
// the postcode "00000" and no province);
// natures N1 to N7 with the sub-codes N2.x, N3.x, N6.x (a bare N2, N3 or N6 is refused by the
// exchange system and reported); "BolloVirtuale" SI, no "NumeroBollo", no "NormaDiRiferimento".
//
// Lines: quantities and prices with the decimals they have (up to eight); a priced line always
// states its quantity (0.00 included); a return is a positive quantity at a negative price; a
// line whose discounts, at the two decimals the format gives percentages, would not give its
// total carries its net unit price and the discount in "AltriDatiGestionali" (TipoDato "SCONTO").
// A line of description only takes the first taxed line's rate (or the first exempt code's rate
// and nature). The header's transport, sundry charges, stamp duty and header or flat discounts are
// lines of their own at their VAT codes (TipoCessionePrestazione AC or SC); the stamp duty, which
// carries no VAT code, takes the VAT table's first code of nature N1 (N1 and its reference all the
// same where the table has none).
//
// Gifts whose VAT the client pays ("L'IVA per i prodotti omaggio"): a gift line states its value
// at its rate, the base of the VAT charged; the value the client does not pay is taken off by a
// line of its own, "Valore degli omaggi non addebitato", negative, excluded from VAT like the stamp
// duty (N1, art. 15). The summaries then add up to what the invoice bills: its taxable amount and,
// with the VAT, its total.
//
// The document's total ("ImportoTotaleDocumento") is the header's; a rounding typed in the window
// is the element "Arrotondamento" beside it, and the total is checked against the summaries
// without it. A file written with errors is noted (qoXmlConErrori) and removed once a good file of
// the same document is written.
//
// The VAT summary: one "DatiRiepilogo" per rate and nature that the lines carry (0.00 included),
// with the header's slot amounts where it has them and the lines' sums otherwise. A summary whose
// taxable amount still differs by more than a euro from its lines' "PrezzoTotale" plus the
// welfare-fund contribution at its rate (totals typed by hand) is reported: the exchange system
// refuses such a file. A nature is written only at rate 0, and the rate, not the code, decides.
#include <string>
#include <vector>

#include "exchange/qoParDocXml.h"

class TFormDocXml;
class TComboBox;

// The namespace of the prefix "p" in format 1.2.
inline constexpr const char* kNamespaceFatturaPA = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
inline constexpr const char* kNamespaceFirma = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kNamespaceIstanzaSchema = "http://www.w3.org/2001/XMLSchema-instance";
// The error line of a document whose lines are all of description alone (no price, no VAT code).
inline constexpr const char* kNullaDaFatturare =
    "Il documento non ha righe da fatturare (solo righe descrittive, senza prezzo né codice IVA): non va inviato";
// The office code a new window starts with; with FPR12 it stands for "no code" ("0000000").
inline constexpr const char* kCodiceUfficioPredefinito = "999999";

// The e-invoice window of the current document (set by whoever opens it) and whether its
// recipient was missing from the archive when the window was prepared.
struct RecFinestraFatturaXml {
  TFormDocXml* FormDocXml = nullptr;
  bool DestinatarioXmlMancante = false;
  // What the recipient's archive gave beyond the window's fields (CaricaDatiDestinatarioXml):
  // the office code and the width of its field, 0 when it did not come from there; the VAT number
  // as stored (the document header keeps 11 characters of it) and the width of its field.
  std::string CodiceUfficioArchivio;
  int LarghezzaCodiceUfficio = 0;
  std::string PartitaIvaArchivio;
  int LarghezzaPartitaIva = 0;
  // The document's VAT number or tax code that the client's record no longer holds, said on the
  // error page of each creation (the file keeps the document's); empty when they agree.
  std::string AvvisoNumeriCliente;
  std::string NomeArchivio;  // "Clienti" or "Fornitori", for the messages
  // The recipient's fields as the window proposed them from the client, before the document's
  // ".ddx" was read: kept with it, so that a later opening tells what the user typed.
  ValoriDestinatarioXml Proposti;
  // What the preparation did not take from the document's ".ddx", and why: the window shows it
  // and the error page of each creation begins with it.
  std::vector<std::string> AvvisiDatiDoc;
  // "Bollo Virtuale" as the window was prepared, and who set it: 'U' the user, 'P' the program's
  // proposal, 0 not known (kept by an earlier version). BolloDetto: a tick not known that differs
  // from the proposal was told in the window.
  bool BolloPreparato = false;
  char OrigineBollo = 'P';
  bool BolloDetto = false;
};
// Who set window f's "Bollo Virtuale", as the document's ".ddx" keeps it: a tick changed in this
// window, or one not known that the user was told of and kept, is the user's.
char OrigineBolloXml(const TFormDocXml& f);
// The width the shipped clients archive gives these fields; a narrower one may cut a value.
inline constexpr int kLarghezzaCodiceDestinatario = 7;
inline constexpr int kLarghezzaPartitaIvaEstera = 30;  // country prefix and up to 28 characters
extern RecFinestraFatturaXml FinestraFatturaXml;

// Writes the current document as FatturaPA with the window FinestraFatturaXml.FormDocXml: the
// text page (Memo1) and the error page (Memo_Err) are rewritten, the file NomeFileXml is written
// (also with errors), the line amounts in memory recomputed, the window's fields saved to the
// document's ".ddx"; NumErroriXml tells whether there were errors. Nothing without a window.
void CreaDocumentoXml();

// Five base-36 characters from the working year, the series and the document number, least
// significant first: 2015, series A, number 12 give "CGWC5".
std::string CalcolaProgressivoFile();
// The exchange folder's path of the file: country (or "IT") + identifier (or eleven zeros) + "_" +
// "Progressivo file" (or CalcolaProgressivoFile) + ".xml".
std::string NomeFileXml(const TFormDocXml& f);

// The transmission format a new invoice proposes: "FPA12" when the recipient's office code has
// 6 characters (an office of the public administration), "FPR12" otherwise (a 7-character code
// or the untouched default). A 6-character code from an archive field narrower than 7 may be a
// private code cut short: nothing is proposed then (the writer reports the field).
void ProponiFormatoTrasmissioneXml(TFormDocXml& f);

// The body's routines (the header's are in qoFatturaXmlTesta.h).
// One "ScontoMaggiorazione" block (SC for 0 or more, MG below 0, the absolute percentage);
// nothing for zero. numero names the block in error lines.
void ScriviScontoMaggiorazione(int rientro, double valore, const std::string& numero);
// Writes "Natura" (when scrivi: only at rate 0) of a VAT code from its description in the VAT
// table and gives the normative reference (the text after the nature); reports a missing nature
// at code 0, a nature above 0, a bare N2/N3/N6 and a nature without its reference. True when the
// code has a nature.
bool ScriviNatura(std::string& riferimento, double codiceIva, bool scrivi, int rientro);
// A nature the exchange system refuses without its sub-code (N2, N3, N6).
bool NaturaSenzaSottocodice(const std::string& natura);
// Stamp duty is due on an invoice whose amounts without VAT exceed this (euro).
inline constexpr double kSogliaBolloVirtuale = 77.47;
// What the file's VAT summaries give at rate 0 with a nature ("ImponibileImporto" of each, added):
// lines, transport, sundry charges and header discounts at such codes, and the header's slots of
// those codes. Computed as the writer computes the summaries; reads the VAT table afresh.
double ImportoSoggettoABollo();
// The current document owes stamp duty: it charges it to the client, or ImportoSoggettoABollo
// (as an absolute value, for a credit note) exceeds kSogliaBolloVirtuale.
bool DocumentoSoggettoABollo();
// The stamp duty of an e-invoice, always paid virtually: what "Importo Bollo" proposes.
inline constexpr const char* kImportoBolloVirtuale = "2,00";
// The notice of a file made without the stamp duty its document owes (window f's "Bollo
// Virtuale" unticked): a warning, not an error. Empty when the stamp is declared or not owed.
// Reads the VAT table afresh: not to be called while the writer runs.
std::string AvvisoBolloNonDichiarato(const TFormDocXml& f);
void ScriviDatiRiepilogo(double imponibile, double codiceIva, double imposta);
// The five document-reference grids (2.1.2 to 2.1.6), SAL and DDT, each when its box is ticked.
void ScriviBloccoDocumenti(TFormDocXml& f);
void ScriviDatiPagamento(TFormDocXml& f);

// Writes the XML text page of f as the file percorso: every line ended by CR LF, no byte-order
// mark, written aside and put in place whole, so the exchange folder never holds half a file. A
// failure is an error line of the run naming the file ("Impossibile scrivere il file ...") and
// leaves any older file of that name as it was.
bool SalvaFileXml(const TFormDocXml& f, const std::string& percorso);
// The bytes SalvaFileXml writes: the text page in UTF-8.
std::string TestoFileXml(const TFormDocXml& f);
