#pragma once
// The line list of the current document, and lists of documents.
//
// ListaRigheDoc holds the lines of the current document as a doubly linked list of RecRigaDoc
// nodes: the detail window fills it from its grid, LeggiDocumento (qoglDoc.h) from the files,
// the totals walk it, SalvaDocumento writes it, and transfers, summaries, the counter sale, the
// warehouse posting and the exchange file append to it or read it. It belongs to the current
// document: emptied when a document is read or a new one started.
//
// Use: allocate a node with NuovaRiga (cleared as AzzeraRiga does), fill node->Riga, AccodaRiga;
// walk with `for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)`; remove one
// node with EliminaRiga, all with SvuotaRighe. Nodes are owned by the list: never free one
// that is linked by hand.
//
// Line-list files (item lists, suspended sales, production hand-over) are plain sequences of
// 183-byte RecRigaLista records (layout in qoDocFile.h).
//
// Document lists (RecListaDoc) are singly linked, new nodes pushed at the head; the window that
// builds one owns it and frees it with SvuotaListaDocumenti.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoDocFile.h"

struct ELEM;

struct RecCostiMovimento;

struct RecRigaDoc {
  RecRigaLista Riga;             // the stored line
  ELEM* Articolo = nullptr;      // the item found for the code (LeggiArticoloRiga), empty until looked up
  // Of a line read from the files: the internal code of the item it was saved with (NESSUN_RECORD
  // none), the item its commitment was taken on.
  int32_t ArticoloSalvato = NESSUN_RECORD;
  RecRigaDoc* Psucc = nullptr;
  RecRigaDoc* Pprec = nullptr;
  uint8_t Flag1 = 0, Flag2 = 0;  // the windows' own marks
  // The line amount (CalcolaImportoRiga); lines loaded by CaricaRigheListaDocumenti hold here the
  // progressive number of their document instead.
  double Importo = 0;
  double Peso = 0;               // the item's unit weight, filled by the totals
  double Contributo = 0;         // the item's packaging contribution, filled by the totals
  int32_t Anno = 0;              // year and progressive of the document the line came from
  int32_t Progressivo = 0;
  // Of a load's journal movement read back for its undo: what its posting kept of the item's costs.
  const RecCostiMovimento* CostiRegistrati = nullptr;
};

struct RecListaRigheDoc {
  RecRigaDoc* PrimaRigaDoc = nullptr;
  RecRigaDoc* UltimaRigaDoc = nullptr;
};
extern RecListaRigheDoc ListaRigheDoc;

// The stored part cleared: texts empty, numbers 0, VAT code the system's default.
void AzzeraDatiRiga(RecRigaDoc* riga);
// The whole node cleared: stored part as above, flags, amounts, year, progressive 0, no item, no links.
void AzzeraRiga(RecRigaDoc* riga);
// A new node, cleared by AzzeraRiga, not yet in the list.
RecRigaDoc* NuovaRiga();
void AccodaRiga(RecRigaDoc* riga);
// Unlinks and frees the node; nil does nothing.
void EliminaRiga(RecRigaDoc* riga);
void SvuotaRighe();
int ContaRighe();
// The lines kept by value while the list serves something else (the stored part and the item each
// was saved with, not the cached item), and put back as a new list.
struct RigaConservata {
  RecRigaLista Riga;
  int32_t ArticoloSalvato = NESSUN_RECORD;
};
std::vector<RigaConservata> ConservaRighe();
void RimettiRighe(const std::vector<RigaConservata>& righe);
double SommaQuantitaRighe();
// Packages from the given line to the end of the list.
double SommaColliRighe(const RecRigaDoc* riga);
// Some line has a non-zero quantity and a zero price.
bool RigaSenzaPrezzo();
// Before copied lines are saved as a new document: with mantieni every positive bill-of-materials
// number turns negative, otherwise it becomes 0.
void MarcaRiferimentiRighe(bool mantieni);

// A document named by the reference lines a transfer writes into the document it makes, read back
// from the current lines: "<name> N. 01 02/B del 10/03/2025; 03 del 11/03/2025;", a line per
// source, or one text at the end of the detail cut into lines of 60 characters (a cut line ends
// with a blank or fills the 60, and the text goes on in the next line). Only lines without an item
// code count.
struct RiferimentoRiga {
  std::string Nome;    // the text before " N. ", trimmed: the sources' kind's name
  std::string Numero;  // the word as written: "01", "02/B", a supplier's "DF1"
  std::string Data;    // as written: "10/03/2025"
  int16_t Giorno = 0, Mese = 0, Anno = 0;
};
std::vector<RiferimentoRiga> RiferimentiRighe();

// The suspended lines of this station's counter sale and goods loading: line-list files in the
// program folder. A suspended customer return is told by a mark beside its lines (".rso", the
// lines' size and CRC-32: "Reso Merce <size> <crc>"); its lines are written aside first (".rsr")
// and put in place after the mark, so that a stop on the way never turns a return into a sale.
extern const char* const kFileSospese[5];
std::string FileMarcaResoSospesa(const std::string& sospesa);
std::string FileRigheResoSospesa(const std::string& sospesa);
// The mark of the lines file; empty when it cannot be read.
std::string ImprontaRigheSospese(const std::string& percorso);
// Whether the suspended lines hold the code; illeggibile when the file is there and cannot be read.
bool SospesaUsaCodice(const std::string& percorso, const std::string& codice, bool& illeggibile);
// The lines of code vecchio take code nuovo, a return staying a return; false when it could not be
// read or written (the file then stays as it was, or its return aside, taken up at its resumption).
bool RinominaCodiceSospesa(const std::string& percorso, const std::string& vecchio, const std::string& nuovo);

// Appends the records of a line-list file; bill-of-materials numbers become 0 unless the setting
// "La distinta base nei documenti" with "duplicare" is on. True when the file could be opened.
bool CaricaListaRighe(const std::string& percorso);
// Writes the stored part of every line (nothing for an empty path, an empty list, or one line
// with neither code nor description): with accoda at the end of an existing file, otherwise as a
// whole new file.
void SalvaListaRighe(const std::string& percorso, bool accoda);

// ---------------------------------------------------------------------------------------------
// Document lists

struct RecListaDoc {
  int32_t Progressivo = 0;
  int32_t Anno = 0;
  int32_t RecordTestata = 0;
  int32_t RecordRiga = 0;
  uint8_t NotaCredito = 0;
  bool Incluso = false;  // the summary window lists it
  RecListaDoc* Psucc = nullptr;
};

// The used keys of the current kind and series, year by year from primoAnno to ultimoAnno
// (AnnoLavoro stays at the last), progressives primoNumero..ultimoNumero, ChiaveData dates
// primaData..ultimaData, by the three filters (ControllaFiltroSiNo: 0 any, 1 set, 2 clear). The list runs from the last year to the first and
// by ascending progressive within a year. With leggiNoteCredito the credit-note flags are read.
void CreaListaDocumenti(RecListaDoc*& lista, int32_t primoNumero, int32_t ultimoNumero, int32_t primaData,
                        int32_t ultimaData, int filtroSegni, int filtroIncassato, int filtroAggiornamenti,
                        int32_t primoAnno, int32_t ultimoAnno, bool leggiNoteCredito);
// Pushes a node with AnnoLavoro and credit-note flag 0.
void AggiungiListaDocumenti(RecListaDoc*& lista, int32_t progressivo, int32_t recordTestata, int32_t recordRiga);
// The header's credit-note flag into each node of AnnoLavoro whose header lies inside ".TST".
void LeggiNoteCreditoLista(RecListaDoc* lista);
void SvuotaListaDocumenti(RecListaDoc*& lista);
// Empties ListaRigheDoc and loads the lines of every document of the list; a line's Importo and
// Progressivo hold its document's progressive, Anno its year; credit-note lines load negative.
void CaricaRigheListaDocumenti(const RecListaDoc* lista, int32_t primoAnno, int32_t ultimoAnno);

// Frees the current line list (tests and the program's reset).
void AzzeraStatoRighe();
