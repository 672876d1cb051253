#pragma once
// The code tables linked to master-data fields: a field whose definition names a table (NFTAB)
// takes its values from NFTAB + ".tab" in the archives folder. Fields are given by their
// predefined number (1 to 89) and found in the archive's layout with TrovaCampoDef.
#include <string>

#include "common/qoTabell.h"

struct RecArchivio;

// True when the archive has the predefined field and its definition names a table.
bool ControllaTabellaCampo(RecArchivio* archivio, int campoDef);
// Opens the field's table to view, edit and choose from (the field's name as title); the chosen
// value is not used. Nothing happens when the field is missing or has no table.
void ApriTabellaCampo(RecArchivio* archivio, int campoDef);
// The table of the archive's predefined field (its name with ".tab") when the field names one and
// that table exists; `ripiego`, the program's own table, otherwise.
std::string TabellaCampoOppure(RecArchivio* archivio, int campoDef, const std::string& ripiego);
// The due-date code table: the one of the archive's due-date code field (predefined 19), or
// "ScadFat1.tab" when that field is missing or its table does not exist; "Scadenze" offered.
void ScegliCodiceScadenze(const std::string& predefinito, RecArchivio* archivio, std::string& valore);
// The description of a VAT rate in the table of the items' VAT field (predefined 5): the rate in
// the percentages' format is the code looked up. Empty when the field has no table.
std::string LeggiDescrizioneAliquota(double aliquota);
// The same in two steps, for a writer that describes several rates: the table read once, each
// rate looked up in it.
TabellaCodici CaricaTabellaAliquote();
std::string DescrizioneAliquota(const TabellaCodici& tabella, double aliquota);
// The nature at the start of a description ("N2.1 ..." gives "N2.1" and the rest); empty when
// the description does not begin with N1 to N7.
std::string NaturaDescrizione(const std::string& descrizione, std::string& resto);
// The program's own lines excluded from VAT under art. 15 (the stamp duty charged to the client,
// the gifts' value not billed) have that nature by law, whatever codes the VAT table holds: where
// the table has no code of nature N1 they stand at this one, which no table holds (negative: rate
// 0), never at code 0, whose rows are the exempt part.
inline constexpr double kCodiceEsclusoArt15Proprio = -15;
inline constexpr const char* kDescrizioneEsclusoArt15 = "N1 escluse art. 15 DPR 633/72";
// The first code of the table whose nature is N1 at rate 0; kCodiceEsclusoArt15Proprio without one.
double CodiceEsclusoArt15(const TabellaCodici& tabella);
// True when the VAT code is one of that table's codes (read as numbers in the percentages'
// format), when it is 0 (no VAT), or when there is no table to hold it to (the field names none, or
// the table has no rows): a code typed must be one the firm has.
bool AliquotaInTabella(double codice);
// The same against a table read once (CaricaTabellaAliquote), for many codes.
bool AliquotaInTabella(const TabellaCodici& tabella, double codice);
// The message refusing a typed VAT code the table does not hold, naming it.
std::string MessaggioIvaFuoriTabella(const std::string& codice);
// False when the archive's field is its VAT code (items, clients, suppliers) and the value is a
// number AliquotaInTabella refuses; a blank or a text ("N": no VAT) is for the field's own rules.
bool CodiceIvaAmmesso(const RecArchivio* archivio, int campo, const std::string& valore);
// The same for an element: the start of the message naming it (NomeElementoIva) when its VAT
// field holds a number AliquotaInTabella refuses, to which each road adds what it did not do;
// empty when the code may be used. Every road that stores an
// element's VAT code or charges it (bulk change, imports, counter sale, goods loading) asks here.
std::string RifiutoIvaElemento(const std::string& valore, const std::string& elemento);
// An element as a refusal names it: the archive's element name, its first field (code or name)
// and, for items, the description.
std::string NomeElementoIva(const RecArchivio* archivio, const std::string& record);
// A VAT cell's text that may stay: blank, a text, or a number the table holds.
bool CodiceIvaTestoAmmesso(const std::string& testo);
// The text a refused VAT cell of a grid gets back: `prima`, what it held when the cursor came to
// it, when that is a code the table holds; else `ripiego` when that is; else blank.
std::string IvaDaRipristinare(const std::string& prima, const std::string& ripiego);
// Opens that same table for a choice starting from testo; the chosen entry, testo when nothing was
// chosen or the field has no table.
std::string ScegliCodiceIva(const std::string& testo);

// Predefined fields these routines use.
constexpr int CampoDefAliquotaIva = 5;
constexpr int CampoDefCodiceScadenze = 19;
