#pragma once
// Field values of master data: formula fields recomputed whenever an element is saved, the letter
// style of text fields, writing one field of one element or of the selected elements back to the
// record file, the Italian VAT number and tax code checks, duplicates, automatic codes and EAN
// barcodes, digits coded with a code word, date and time tokens, the region of a province code,
// and the repair of repeated internal codes.
//
// A formula (LFORM) names fields in square brackets ("[PREZZO 1]*1,22"); "[DATA OGGI]" is today;
// a leading "#" applies it only while the field is empty; "RISPOS" keeps the old value when the
// result is not positive; "COD(" codes digits; a leading "[" after the replacements is a text.
// Numeric fields evaluate what is left as an expression.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoglArch.h"

// Formulas and saving. Field numbers here are physical (1..Arita), n of the write routines a
// predefined number.
void RicalcolaFormule(const RecArchivio* archivio, std::string& testo);
std::string CalcolaFormulaCampo(int campo, const std::string& vecchio, const std::string& formula,
                                const RecArchivio* archivio, const std::string& testo);
std::string FormattaTestoCampo(const RecArchivio* archivio, const std::string& valore, int campo);

// The core both the saved record and the entry window use, once the formula is upper-cased and its
// date token replaced: every "[NAME]" takes valoreCampo(k) of the field of that name (a numeric one
// normalised, "0" when empty), then the leading "#", "RISPOS", "COD(" and "[" rules, then a numeric
// field evaluates the expression (the substituted text itself on a syntax error).
std::string ValutaFormula(const RecArchivio* archivio, int campo, const std::string& vecchio, std::string formula,
                          bool numerico, const std::function<std::string(int)>& valoreCampo);
// A stored number's text as a formula's expression reads it, read as every other reader of
// stored numbers reads it; a blank text is 0.
std::string NumeroPerFormula(const std::string& testo);
// A formula is computed when it names a field; one that begins with "#" only into an empty field.
bool FormulaDaCalcolare(const std::string& formula, bool campoVuoto);
// A new value counts as a change unless it equals the old one or the two are empty and "0".
bool ValoreFormulaCambiato(const std::string& vecchio, const std::string& nuovo);
// Runs passo (true: it changed something) until a pass changes nothing, PassiFormuleMassimi at most.
constexpr int PassiFormuleMassimi = 61;
void RipetiPassiFormule(const std::function<bool()>& passo);
// Recomputes the formulas, stores the text in the element and rewrites its record in the open
// record file (the stored internal code is kept). The record written is the element's own, found
// by its code when the records moved (TrovaRecordElemento); when the file holds none (another
// station deleted the element) nothing is written, the user is told, an open posting is made to
// fail, and the result is false.
bool AggiornaElemento(RecArchivio* archivio, ELEM* elem, std::string& testo);
// The same, opening and closing the record file itself; when it cannot be opened only the element
// in memory changes.
void SalvaElemento(RecArchivio* archivio, ELEM* elem, std::string& testo);
// The same for a record edited from what was read some time ago: only the fields marked in
// cambiati (by physical number) are written as testo holds them; every other field is taken from
// the record as stored at the save, read under the same write lock as the write, so that what a
// posting or another station wrote meanwhile stays. testo becomes the record saved; memorizzato,
// when given, gets the stored record as it was before the save. An empty cambiati saves testo
// whole, as SalvaElemento.
void SalvaElementoUnito(RecArchivio* archivio, ELEM* elem, std::string& testo, const std::vector<bool>& cambiati,
                        std::string* memorizzato = nullptr);
// Writes value into predefined field n of the element's stored record. False, with nothing
// written, when the archive lacks the field or the record file cannot be opened.
bool ScriviCampoElemento(RecArchivio* archivio, ELEM* elem, int n, const std::string& valore);
// The same; modifica describes the change ("label : old -> new"), empty when the value is the same.
bool ModificaCampoElemento(RecArchivio* archivio, ELEM* elem, int campoEtichetta, int n, const std::string& valore,
                           std::string& modifica);
// Writes value into predefined field n of every selected element from the cursor element on.
bool ScriviCampoSelezionati(RecArchivio* archivio, int n, const std::string& valore, bool avvisa);
std::string TroncaCampo(const std::string& valore, int lunghezzaMassima);

// Values wider than their field are refused, never cut: a cut code is another code.
// Whether valore fits field campo (its length in characters); true for a field that is not there.
bool ValoreEntraNelCampo(const RecArchivio* archivio, int campo, const std::string& valore);
// What the user is told of such a value: the field, its width, and that it can be widened.
std::string MessaggioValoreNonEntra(const RecArchivio* archivio, int campo, const std::string& valore);
// The first part of that message: "il valore "x" (n caratteri) non entra nel campo "Nome", lungo w caratteri".
std::string ValoreNonEntraNelCampo(const RecArchivio* archivio, int campo, const std::string& valore);
// Where to widen a field, as every such message ends.
inline constexpr const char* kComeAllargareCampo =
    "Il campo si può allargare nella struttura dell'archivio (Archivi ... Lunghezza Campi).";
// The VAT-code fields: the items' "IVA", the clients' and suppliers' "IVA sui documenti". Their
// codes are written as digits, without a thousands separator.
bool CampoCodiceIva(const RecArchivio* archivio, int campo);
// A code as its digits: the thousands separators (blank or point) of a number taken out.
std::string CodiceSenzaMigliaia(const std::string& valore);
// A value as it is written into field campo on every road (typed, preset, imported, bulk change):
// a VAT code as its digits (trimmed), a number without the thousands separators that would not fit.
std::string ValoreDaScrivere(const RecArchivio* archivio, int campo, const std::string& valore);

// Texts.
std::string CodificaCifre(const std::string& testo);
std::string SostituisciDataOra(const std::string& testo);
std::string TrovaRegioneProvincia(const std::string& codice);
bool ControllaNotaDocumento(char lettera, const std::string& nota);

// Checks and automatic values.
bool ControllaPartitaIva(const std::string& testo);
// Why an Italian VAT number is refused, in words for the user; empty when it is right.
std::string MotivoPartitaIvaErrata(const std::string& testo);
char CalcolaControlloCf(const std::string& testo);
bool ControllaCodiceFiscale(const std::string& testo);
// A VAT identifier split into country prefix and code ("FR40303265045" gives FR and 40303265045,
// blanks dropped); without a prefix paese is paeseCliente and codice the identifier.
void SeparaIdFiscale(const std::string& partitaIva, const std::string& paeseCliente, std::string& paese,
                     std::string& codice);
bool ControllaDuplicato(const RecArchivio* archivio, const std::string& valore);
double CalcolaCodiceAutomatico(RecArchivio* archivio, int lunghezzaMassima);
bool ControllaEan(const std::string& testo);
bool ControllaEanNumero(double x);
void AvanzaCodiceEan(double& x);
// A counter of the barcodes in the EAN ranges (8 or 13 digits): the codes after it are EANs.
bool ContatoreCodBarEan(double ultimo);
// The next barcode after ultimo, the shared counter read again first in network use (another
// station may have given codes); false, with nothing to give, for a counter outside the EAN
// ranges. The caller stores it as the archive's counter and writes it back.
bool AvanzaCodBarCondiviso(RecArchivio* archivio, double& ultimo);
// The same for the archive's automatic barcode field; false when it has none.
bool CalcolaCodBarAuto(RecArchivio* archivio, double& ultimo);
// Gives a new internal code to every element that repeats the code of an earlier one, with a line
// in the archive error list; true when any was found.
bool CorreggiCodiciDoppi(RecArchivio* archivio);
