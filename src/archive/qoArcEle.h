#pragma once
// Element lists in memory: walking, counting and selecting elements, finding an element by
// internal code or by the content of a field, the texts of one element, the colours of archive
// kinds, the record-size code for a text length, the photo and per-element file names, a free
// archive number on disk and the check of the committed-quantity fields. Only the free-number
// search touches the disk.
#include <cstdint>
#include <string>

#include "archive/qoglArch.h"
#include "platform/gfx/GfxTypes.h"

// Lists, given by their first element (nil: empty).
ELEM* TrovaUltimoElemento(ELEM* primo);
int ContaElementi(const ELEM* primo);
int ContaValidoGrd(const ELEM* primo);
int ContaValidoSel(const ELEM* primo);
void ImpostaValidoGrd(ELEM* primo, bool valore);
void ImpostaValidoSel(ELEM* primo, bool valore);
void ImpostaValidoGrdSel(ELEM* primo, bool valore);
// ValidoGrd on the first n elements, off on the rest; the same counted from the last element.
void ImpostaPrimiValidoGrd(ELEM* primo, int n);
void ImpostaUltimiValidoGrd(ELEM* primo, int n);
ELEM* TrovaElementoCodice(ELEM* primo, int32_t codice);
bool ControllaValidoSel(ELEM* primo, int32_t codice);
// "3/120 articoli ricercati".
std::string FormattaArticoliRicercati(const ELEM* primo);
// Predefined field 1 of each selected element ("|" made blank), each followed by "|".
std::string ElencaCodiciSelezionati(const RecArchivio* archivio, const ELEM* primo);

// Fields.
int ContaCampiDef(const RecArchivio* archivio);  // 72, 52, 36 or 10 by family
// The first physical field of that name (case ignored); Arita + 1 when none.
int TrovaCampoNome(const RecArchivio* archivio, const std::string& nome);
bool ControllaCampoCodScad(const RecArchivio* archivio, int campo);
bool ControllaCampoTagliaColore(const RecArchivio* archivio, int campo);
bool ControllaTaglieColori();
TColor TrovaColoreCampoArticoli(int n, TColor predefinito, bool scuro);
void ImpostaCampoQuantitaNumerico();
std::string FormattaDataCampo(const RecArchivio* archivio, int giorno, int mese, int anno, int campo);

// Texts of one element, trimmed.
std::string LeggiPrimoCampoDef(const RecArchivio* archivio, const ELEM* elem);
std::string LeggiCodiceDescrizione(const RecArchivio* archivio, const ELEM* elem);  // field 1 " / " field 3
std::string LeggiNomeCitta(const RecArchivio* archivio, const ELEM* elem);          // field 1 " / " field 4
void LeggiIndirizzoElemento(const RecArchivio* archivio, const ELEM* elem, std::string& nome, std::string& nome2,
                            std::string& indirizzo, std::string& localita);
std::string LeggiDescrCodiceInt(const RecArchivio* archivio, int32_t codice);

// Cursor searches: PElemtr becomes the first element whose predefined field n (trimmed, case
// ignored) equals / contains the text; nil when none or the field does not exist.
void CercaElementoUguale(RecArchivio* archivio, const std::string& testo, int n);
void CercaElementoContiene(RecArchivio* archivio, const std::string& testo, int n);

TColor TrovaColoreArchivio(Tarchivio tipo, bool chiaro);

// Files and names.
std::string CreaNomeFoto(const RecArchivio* archivio, const ELEM* elem);  // Dati/dD/Fnnn_ccccccccc.jpg
std::string CreaNomeFotoTemp();
std::string CreaNomeFileElemento(const std::string& prefisso, Tarchivio tipo, int32_t numero);
// A free archive number (1 to 998, chosen at random among the free ones); 999 when none.
int TrovaNumeroArchivioLibero();
// The smallest record-size code whose record holds a text of that length.
int CalcolaTipoRecord(int lunghezza);

// Committed quantities: asks whether to go on when the items archive lacks their fields.
void ControllaCampiImpegnato();
