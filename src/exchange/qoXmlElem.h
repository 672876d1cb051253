#pragma once
// E-invoice element output and checks. The FatturaPA writer builds the file's elements in an XML
// document of libxml2 (platform/xml/ScrittoreXml), one routine call an opening tag, a closing tag
// or an element with its value; every value passes through these routines, which clean it, check
// it against its element's length limits, report what is wrong as a numbered line of the error
// page (Memo_Err) and decide whether the element is written. At the end the document becomes the
// text page (Memo1), one element a line. Nothing here stops the writer or shows a dialog.
//
// Cleaning. The elements the format types as Latin text (names, addresses, descriptions, causal
// texts: ElementoTestoLatino) keep every letter of Latin-1 as itself and are written in UTF-8;
// the others hold Basic Latin only (PulisciTestoXml): the accented vowels become their apostrophe
// forms. In both, the euro sign becomes "EUR" and the typographic quotes, dashes and ellipsis
// their plain forms; a character that is still left out becomes a blank and adds a warning line
// naming the element (AggiungiAvvisoXml, not counted as an error). Escaping ("&", "<", "]]>") is
// libxml2's. Lengths count characters (memory text holds one byte a character), so a cut never
// splits a letter.
//
// An error line: the count, " -> ", the current section (element number, a blank and the tag of
// the last numbered block opened; empty before the first), " - " and the message.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScrittoreXml;
class TComboBox;
class TEdit;
class TFormDocXml;

struct RecStatoXml {
  TFormDocXml* Finestra = nullptr;  // the window being written
  int NumErroriXml = 0;             // error lines added since the writer started
  std::string SezioneXml;           // "1.2.2 <Sede>"
  // The numbered blocks open: the depth of each and the section it closes back to, so that an
  // error after a block names the block the element is in.
  std::vector<std::pair<int, std::string>> SezioniAperte;
  int Profondita = 0;
  // Added to every error line while set: where the data of the part being written are typed.
  std::string CodaErrori;
  std::shared_ptr<ScrittoreXml> Documento;  // the file being built
};
extern RecStatoXml StatoXml;
void AzzeraStatoXml();

// A new run on window f: no errors, no section. The pages are the caller's.
void IniziaScritturaXml(TFormDocXml& f);
int NumErroriXml();

// The root element with its attributes and namespace declarations (written one a line).
void ApriRadiceXml(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& attributi);
// An opening tag ("<Sede>") or a closing one ("</Sede>"); the indent is the document's (two blanks
// a level), rientro only documents the level. A closing tag that does not match the open element
// is a fault of the writer (std::logic_error). Closing a numbered block (ApriBloccoXml) makes the
// section the one it was opened in.
void ScriviRigaXml(int rientro, const std::string& testo);
void ApriBloccoXml(int rientro, const std::string& tag, const std::string& numero);
void AggiungiErroreXml(const std::string& messaggio);
// The same for an element of a block already closed (a check that needs the whole block): sezione
// names that block ("2.2.2 <DatiRiepilogo>").
void AggiungiErroreXml(const std::string& messaggio, const std::string& sezione);
// "Avviso -> " + section + " - " + message on the error page, not counted as an error.
void AggiungiAvvisoXml(const std::string& messaggio);
// The document built since IniziaScritturaXml becomes the window's text page (memory text).
void ConcludiScritturaXml();

// True for the elements typed as Latin text (Latin-1 letters allowed).
bool ElementoTestoLatino(const std::string& tag);
// Basic Latin cleaning (no escaping: that is the library's).
std::string PulisciTestoXml(const std::string& testo);
// The cleaning of element tag; persi tells whether a character became a blank.
std::string PulisciTestoXmlElemento(const std::string& tag, const std::string& testo, bool& persi);

// Cleans valore in place and reports a length outside minimo..massimo.
void ControllaValoreXml(const std::string& tag, std::string& valore, int minimo, int massimo);
// Writes <tag>value</tag>, the value cut to massimo; an empty one is reported and written empty.
void ScriviDatoObbligatorio(int rientro, const std::string& tag, const std::string& valore, int minimo, int massimo);
// The same only when the cleaned value is not empty, without a message when it is.
void ScriviDatoFacoltativo(int rientro, const std::string& tag, const std::string& valore, int minimo, int massimo);

// A number by its format code (0 whole, 12 two decimals, 28 up to six), "." as the decimal mark
// and no thousands separator; empty for zero with vuotoSeZero.
std::string FormattaNumeroXml(int codice, bool vuotoSeZero, double x);
// A quantity or price with the decimals it has: at least two, at most eight, trailing zeros off
// ("1.125", "8.00", "0.33333333").
std::string FormattaDecimaliXml(double x);
// A number typed in the window ("," or "." decimal mark, an exponent); 0 and "Valore numerico
// errato" on a bad text.
double LeggiNumeroXml(const std::string& testo);
// A percentage with two decimals; below 0 or above 100 it is reported.
std::string FormattaPercentualeXml(bool vuotoSeZero, double x);
// The rate of a VAT code (codes above 100 keep their last two digits), never empty: "0.00".
std::string FormattaPercentualeIvaXml(double codiceIva);
// "YYYY-MM-DD" of a typed date; empty for a blank one, and for one that is no calendar day
// ("Data errata").
std::string FormattaDataXml(const std::string& testo);
// "YYYY-MM-DDTHH:MM:00" of a typed date, hour and minute; empty for a blank date.
std::string FormattaDataOraXml(const std::string& data, const std::string& ora, const std::string& minuto);

// The code at the start of a list's current item: its first `larghezza` characters, or with
// larghezza 0 the text up to its first blank (sub-codes), trimmed; empty for a blank code.
std::string CodiceVoceXml(const TComboBox& lista, int larghezza);

// An Italian identifier (country exactly "IT") that is neither a fiscal code nor a VAT number.
bool IdFiscaleErrato(const std::string& paese, const std::string& codice);
void ControllaIdFiscale(const std::string& paese, const std::string& codice);
// A party's name: a person needs first name and surname, a company its name; the edits of the
// other kind are emptied.
void ControllaNominativo(bool personaFisica, TEdit& nome, TEdit& cognome, TEdit& denominazione,
                         const std::string& parole);
