#pragma once
// Data keys of letter models and the additional questions.
//
// A key is "{{" + three-digit code + one separator ("*" when the editor writes it) + label + "}}"
// inside one paragraph; the label shows blanks as "_". Codes: 201-299 field n-200 of the archive,
// 301-320 additional question n-300, 401 today, 402 the progressive number, 403 the letters
// window's date, 404-406 the three signatures, 407-410 nothing, 801-808 the holder's heading
// lines, anything else "***" as label and nothing as value.
//
// The merge data (DatiUnione) are filled by the letters window for each element; lists are "|"
// followed by one entry per position, each ended by "|", so entry n (from 0) is field n.
#include <array>
#include <string>
#include <vector>

#include "platform/ui/ExtCtrls2.h"

struct RecArchivio;
struct ELEM;

constexpr int MaxDomande = 20;
constexpr int MaxSostituzioniRiga = 300;

struct RecDatiUnione {
  std::string NomiCampi;             // "|name1|name2|...|"
  std::string ValoriCampi;           // "|value1|value2|...|"
  std::string NomiCampiSottolineati;  // the names with "_" for blanks (a key's label is found here)
  std::string EtichetteDati = "|Data|Firma 1|Firma 2|Firma 3|";
  std::string ValoriDati = "|||||";  // the letters window's date and the three signatures
  int Progressivo = 0;
  bool ProgressivoUsato = false;  // a "Numero Progressivo" key was replaced
  std::array<std::string, MaxDomande + 1> Domande;   // [1..20]
  std::array<std::string, MaxDomande + 1> Risposte;  // [1..20]
  std::string Email;
  bool InserisciChiavi = true;  // the editor inserts keys (else the data)
};
extern RecDatiUnione DatiUnione;

// Fills the field lists, the e-mail address, the date and signature lists for one element of an
// archive (the element may be null: field values then empty).
void PreparaDatiUnione(const RecArchivio* archivio, const ELEM* elemento, const std::string& data, int progressivo);
// Fills only the field names of the archive (the key menu's labels without an element).
void PreparaNomiCampi(const RecArchivio* archivio);

// The label (valore false) or the value of a code. chiedi asks the question text of a question
// code; annullata (when given) is set when that question was cancelled. etichettaCampo is the key's
// label, used to find a field by its name.
std::string LeggiDatoChiave(int codice, bool valore, bool chiedi, const std::string& etichettaCampo = "",
                            bool* annullata = nullptr);
// "{{" + code + "*" + label with "_" for blanks + "}}".
std::string ComponiChiave(int codice, bool* annullata = nullptr);
// What the "Chiavi" menu inserts for a code: the key in keys mode, the value in data mode; empty
// and annullata set when a question was cancelled.
std::string TestoChiave(int codice, bool* annullata = nullptr);

// The question texts held by the keys of the paragraphs (questions not found keep theirs).
void RaccogliDomande(const std::vector<std::string>& righe);
// Highest question number that has a text (0 for none).
int UltimaDomanda();

// One paragraph: its keys replaced (at most MaxSostituzioniRiga); successiva is the next paragraph
// (null for the last), which loses the end of a key broken over the two.
void SostituisciChiaviRiga(TRichParagraph& riga, TRichParagraph* successiva);
void SostituisciChiaviRiga(std::string& riga, std::string* successiva);
// Every paragraph of the document; false (nothing replaced) when the questions were not confirmed.
bool SostituisciChiavi(std::vector<TRichParagraph>& documento);

// Asks for a text with the string window; false when cancelled (the text then unchanged).
bool ChiediTesto(const std::string& caption, const std::string& prompt, std::string& testo);

// The questions window; true when confirmed with "OK" (the answers then taken).
bool ChiediRisposteDomande();

void AzzeraDatiUnione();
