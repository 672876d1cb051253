#pragma once
// The items of document lines and the recipient of a document: finding a line's item in the
// items archive (cached in the line), item values, the committed and incoming quantities of
// orders, the recipient in the clients or suppliers archive, and the warnings and small
// formatters of the document windows.
//
// Item fields by predefined number (TrovaCampoDef): 1 code, 2 barcode, 3 description, 5 VAT
// code, 14 first supplier article code, 47 committed quantity, 48 weight, 49 incoming quantity,
// 53 packaging contribution.
#include <string>

struct ELEM;
struct RecArchivio;
struct RecRigaDoc;

// Finding items. Modes: 1 code, 2 and 5 barcode, 3 barcode then code, 4 description. Modes 1-3
// compare the whole field, 4 and 5 its first characters; texts without case.
ELEM* CercaArticolo(const std::string& testo, int modo);
bool ArticoloEsistente(const std::string& codice);
// The item of a line (cached in it): the item a stored line was saved with while it exists (its
// internal code), else by its code (by its barcode, then its code), else by its whole description;
// a description that merely begins like an item's names no item.
ELEM* LeggiArticoloRiga(RecRigaDoc* riga);
ELEM* LeggiArticoloRigaBarcode(RecRigaDoc* riga);
// The whole description, without case: the first item in list order.
ELEM* CercaArticoloDescrizione(const std::string& descrizione);
// The item earlier versions took for a line: its code, else the first item whose description
// begins with the line's. Only to give back what such a version posted (qoglRegMag.h).
ELEM* ArticoloRigaRegolaPrecedente(const RecRigaDoc& riga);
// The item a stored line was saved with (its commitment stands there), when it still exists.
ELEM* ArticoloSalvatoRiga(const RecRigaDoc& riga);
// Each line of the current list read from the files whose text names no item takes (cached) the
// item it was saved with: an order's commitment put back as it stood.
void ArticoliSalvatiRighe();
// Lines of goods not in the archive go to the catch-all item "ART-NO-MAG" when it exists.
ELEM* LeggiArticoloRigaMagazzino(RecRigaDoc* riga);
extern const char* const kArticoloNonInMagazzino;
// Lines read back from a file that keeps only the code text (a suspended sale or loading, an item
// list), from da to the end: a line whose code names no item, or an item of another description,
// takes the code of the item of its description when there is one (the item was recoded since).
void RitrovaArticoliRighe(RecRigaDoc* da);  // "ART-NO-MAG"
void CercaArticoloCodiceInt(ELEM*& elem, int codice);
bool CercaArticoloCodici(const std::string& testo);
double LeggiValoreArticolo(const ELEM* articolo, int n);
std::string LeggiDescrizioneArticolo(const std::string& codice);

// Fields present
bool CampoArchivioPresente(const RecArchivio* archivio, int n);
bool CampoArticoloPresente(int n);
bool ConaiSuPeso();
bool ContributoConaiAttivo();
extern int FormatoPeso;  // format code of weights (ImpostaDecimaliPeso)
void ImpostaDecimaliPeso();

// Committed and incoming quantities
bool GestioneImpegnato();
bool GestioneInArrivo();
bool TipoDocImpegnaMerce();
// Adds segno x quantity of the lines to field campo (predefined) of their item, each item's lines
// summed first and the sum applied once, never below 0; the number of lines whose item value could be read. Taking off (segno < 0), a line read from
// the files whose text finds no item goes to the item it was saved with (ArticoloSalvatoRiga).
int AggiornaQuantitaImpegnata(int campo, int segno);
int AggiornaImpegnatoTipo(int segno);
void AggiungiImpegnato();
void TogliImpegnato();
bool OrdiniPerProduzione();

// Recipient
void CercaDestinatario(RecArchivio* archivio, int codice, bool chiedi);
void RaccogliDatiDestinatario();

// Warnings (each once per item or key)
void AvvisaQuantitaMancante(const std::string& codice);
void AvvisaArticoloMancante(const std::string& codice, const std::string& descrizione);
// The same by the caller's own switch (the counter sale's and the loading's parameters have theirs).
void AvvisaArticoloMancante(const std::string& codice, const std::string& descrizione, bool segnala);
void ControllaPrezzoCosto(const std::string& codice, const std::string& prezzo, const std::string& costo,
                          const std::string& iva, bool controlla, std::string& ricarico);
void AvvisaScaricoDifferita();
void AvvisaClienteSenzaPartitaIva();

// Formatters
std::string FormattaFasiDoc(int bit, const std::string& testo);
std::string FormattaStatoInvio(int bit);
std::string TestoSe(bool flag, const std::string& testo);
int ValoreODefault(int valore, int predefinito);
bool ConvertiNumeroTestoCopia(const std::string& testo, double& valore, int codice);
std::string EstraiTerzoCampo(const std::string& testo);
std::string TogliMenoIniziale(const std::string& testo);
void DividiRiferimentoDoc(const std::string& testo, std::string& numero, int& anno, std::string& resto);
void LeggiRiferimentoDoc(const std::string& testo, std::string& numero, std::string& resto);

// The remembered warnings forgotten.
void AzzeraStatoArticoliDoc();
