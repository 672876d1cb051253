#pragma once
// E-invoice element output and checks. The FatturaPA writer builds no XML tree: it appends ready
// lines to the text page of the e-invoice window (Memo1), one element a line, and every value
// passes through these routines, which clean it, check it against its element's length limits,
// report what is wrong as a numbered line of the error page (Memo_Err) and decide whether the
// element is written. Nothing here stops the writer or shows a dialog.
//
// Cleaning (PulisciTestoXml) leaves plain ASCII 32..126: the accented vowels become their
// apostrophe forms, every other character outside 32..126 a blank, the ends are trimmed, and "&"
// and "<" are written as "&amp;" and "&lt;" (a company named "Rossi & C." keeps its ampersand).
// Lengths and the cut to an element's maximum count the characters before escaping, so an
// escape is never split.
//
// An error line: the count, " -> ", the current section (element number, a blank and the tag of
// the last numbered block opened; empty before the first), " - " and the message.
#include <string>

class TComboBox;
class TEdit;
class TFormDocXml;

struct RecStatoXml {
  TFormDocXml* Finestra = nullptr;  // the window being written
  int NumErroriXml = 0;             // error lines added since the writer started
  std::string SezioneXml;           // "1.2.2 <Sede>"
};
extern RecStatoXml StatoXml;
void AzzeraStatoXml();

// A new run on window f: no errors, no section. The pages are the caller's.
void IniziaScritturaXml(TFormDocXml& f);
int NumErroriXml();

void ScriviRigaXml(int rientro, const std::string& testo);
void ApriBloccoXml(int rientro, const std::string& tag, const std::string& numero);
void AggiungiErroreXml(const std::string& messaggio);

// Cleaned text with "&" and "<" escaped (what the XML holds).
std::string PulisciTestoXml(const std::string& testo);
// Cleaned text as the user reads it: the same without the escapes; lengths count this.
std::string PulisciTestoXmlSemplice(const std::string& testo);
// Escapes "&" and "<" of a cleaned text.
std::string EscapeTestoXml(const std::string& testo);

// Cleans valore in place (escaped) and reports a length outside minimo..massimo.
void ControllaValoreXml(const std::string& tag, std::string& valore, int minimo, int massimo);
// Writes <tag>value</tag>, the value cut to massimo; an empty one is reported and written empty.
void ScriviDatoObbligatorio(int rientro, const std::string& tag, const std::string& valore, int minimo, int massimo);
// The same only when the cleaned value is not empty, without a message when it is.
void ScriviDatoFacoltativo(int rientro, const std::string& tag, const std::string& valore, int minimo, int massimo);

// A number by its format code (0 whole, 12 two decimals, 28 up to six), "." as the decimal mark
// and no thousands separator; empty for zero with vuotoSeZero.
std::string FormattaNumeroXml(int codice, bool vuotoSeZero, double x);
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
