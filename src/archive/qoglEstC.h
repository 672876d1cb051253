#pragma once
// Account statements of clients and suppliers, one set of files per counterpart archive n in
// CartellaEstC:
//
//   "EstCon" + n + ".KEY"   keys, 9-byte records (RecChiaveEstC): internal code i32 at 0, record
//                           number of the first movement i32 at 4 (99999999 none), status at 8
//                           ('N' valid, 'A' cancelled). One per element that ever had a statement.
//   "EstCon" + n + ".ARC"   movements, 151-byte records (RecMovEstC, table kCampiMovEstC), chained
//                           per element through the next number at 142 (99999999 last). A carried
//                           balance line keeps at 122..137 (zeros in earlier versions, which write
//                           them zero again when they rewrite the line) the turnover it replaced.
//   ".SVK" / ".SVA"         the key and movement files as they were before the last compaction.
//
// Between stations: the archive's slot of the lock file (54 clients, 55 others) is taken shared
// to read and exclusive to write; postings to one element are serialised by the named lock
// "RecEsC" + kind digit + internal code.
//
// A chain never runs into another element's movements: a record of another owner ends it (and is
// reported in the archive error list), unless the reserved commands are on and the user asks to
// read it anyway. An element's statement that cannot be read is never rewritten.
//
// A save changes the stored statement with one last write, before which the old chain is whole (a
// stop or a full disk on the way loses nothing): movements added at the end are written after the
// end of the file and then linked from the old last record; movements taken off the end are cut
// by that record; any other change writes the whole new chain after the end of the file and then
// points the key at it. That last write is forced to the disk before the records left out are
// cancelled, so a power cut never leaves the statement on cancelled records; compaction drops
// them and any record no key reaches.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "archive/qoglArch.h"

constexpr int DIM_CHIAVE_ESTC = 9;
constexpr int DIM_MOV_ESTC = 151;
constexpr int32_t NessunRecordEC = 99999999;

struct RecChiaveEstC {
  int32_t CodiceInt = 0;
  int32_t PrimoMov = NessunRecordEC;
  char Stato = 'N';
};

struct RecMovEstC {
  uint16_t Giorno = 0, Mese = 0, Anno = 0;
  std::string Descrizione;  // s72
  std::string Operazione;   // s15, usually the document number
  double Avere = 0;         // credit
  double Dare = 0;          // debit
  int32_t NumDoc = 0;       // progressive number of the source document (0 none)
  uint16_t AnnoDoc = 0;
  uint8_t SerieDoc = 0;     // 0..5
  int32_t Progressivo = 0;  // from the cash-journal counter
  // On a carried balance line only: the turnover of the documents' movements it replaced, and the
  // packed dates (CompattaData) of the first and the last of them; 0 on any other movement.
  double FatturatoRiportato = 0;
  int32_t PrimaDataRiportata = 0, UltimaDataRiportata = 0;
  int32_t Prossimo = NessunRecordEC;
  int32_t Proprietario = 0;  // internal code of the owner element
  char Stato = 'N';
  double ChiaveData = 0;    // in memory only: ChiaveData of the date
};

// The stored bytes of the two records, and back.
std::string CodificaChiaveEC(const RecChiaveEstC& k);
RecChiaveEstC DecodificaChiaveEC(const std::string& byte);
std::string CodificaMovimentoEC(const RecMovEstC& m);
RecMovEstC DecodificaMovimentoEC(const std::string& byte);

// State: the movements of one element at a time (one block of memory: a statement may hold a
// hundred thousand), and the archives whose statement file was found.
struct RecStatoEstC {
  std::vector<RecMovEstC> ListaEC;
  std::list<int32_t> ArchiviTrovati;  // NUMARCH of the archives whose ".ARC" opened
};
extern RecStatoEstC StatoEstC;
void AzzeraStatoEstC();

std::string PercorsoEC(int numeroArchivio, const std::string& estensione);
int CalcolaSlotEC(const RecArchivio* archivio);

// Posting and removal.
class TBlocchiSchede;
// Takes the element's statement lock into blocchi (see TBlocchiSchede): a caller that opens a
// posting around RegistraMovimentoEC takes it first, so that a statement open on another station
// is waited for outside the posting. False when it was not taken (told).
bool BloccaEstrattoConto(TBlocchiSchede& blocchi, const RecArchivio* archivio, const ELEM* elem);
// Inside a posting a statement held elsewhere is not waited for: false, and the posting is to be
// refused (BlocchiRifiutati).
bool RegistraMovimentoEC(RecArchivio* archivio, ELEM* elem, int giorno, int mese, int anno, std::string descrizione,
                         std::string operazione, double dare, double avere, int32_t numDoc, int annoDoc, int serieDoc);
// What a document's posting wrote on a statement, to find it again: its date, its description
// (the start of it: a setting may append the due dates), its operation text, its document link
// and its column (+1 debit, -1 credit, 0 either). Inizio is the start every description of the
// posting has ("Ns ", "V/s "): a movement linked to the document is its own only when it starts
// so and stands in its column, since a collection or payment carries the same link.
struct MovimentoDocumentoEC {
  int Giorno = 0, Mese = 0, Anno = 0;
  std::string Descrizione;
  std::string Inizio;
  std::string Operazione;
  int32_t NumDoc = 0;
  int AnnoDoc = 0;
  int SerieDoc = 0;
  int Colonna = 0;
};
enum class EsitoCancellaEC { Tolto, NonTrovato, Riportato, Ambiguo, Occupato };
// Removes the document's own movement and saves. Found by its link first; a movement without a
// link (written by earlier versions) by its text, date and column, and then only when it is the
// only one: of more (Ambiguo) none goes and ambigui (when given) lists them. A balance carried
// forward never goes; Riportato tells that a carried balance dated on or after the movement holds
// it, to be corrected by hand. Occupato: the statement is held at another station.
EsitoCancellaEC CancellaMovimentoEC(RecArchivio* archivio, ELEM* elem, const MovimentoDocumentoEC& cercato,
                                    std::string* ambigui = nullptr);
// The texts of a carried balance line, and whether a movement is one (no document text; lines
// carried by earlier versions still hold the document link of the first movement emptied).
extern const char* const kTestiRiportoEC[3];
bool RigaRiportoEC(const RecMovEstC& m);
// Loads the element's statement, puts the movement at its head and saves it. False, with nothing
// written, when an existing statement could not be read (reported) or the user gave up.
bool AggiungiMovimentoEC(RecArchivio* archivio, ELEM* elem, const RecMovEstC& movimento);

// Files.
bool CaricaChiaviEC(RecArchivio* archivio, bool compatta, bool marca);
bool CaricaEC(RecArchivio* archivio, ELEM* elem);
bool SalvaEC(RecArchivio* archivio, ELEM* elem);
int32_t LeggiPrimoMovimentoEC(RecArchivio* archivio, const ELEM* elem);
// True when the key is written and forced to the disk (or there is nothing to write).
bool ScriviChiaveEC(RecArchivio* archivio, ELEM* elem, int32_t primo);
// Marks a chain cancelled; with proprietario above 0 it stops at a record of another owner.
void CancellaCatenaEC(RecArchivio* archivio, int32_t primo, int32_t proprietario = 0);
// Writes the compacted files aside and puts them in place only when both are complete; the old
// ones stay as ".SVK" and ".SVA". False when nothing changed.
bool CompattaArchivioEC(RecArchivio* archivio);
void RiscriviArchivioEC(RecArchivio* archivio);

// One pass over the statements of many elements (batches, summaries): while one lives,
// LeggiPrimoMovimentoEC and CaricaEC keep the key and movement files open from one element to the
// next and read their records in blocks, instead of an open and a read per element. Only in
// single-user use: between stations each element's statement is read from the disk under its
// lock, as outside a pass. A write of this program to the statement files closes the kept files.
// Passes nest.
class TPassataEC {
 public:
  TPassataEC();
  ~TPassataEC();
  TPassataEC(const TPassataEC&) = delete;
  TPassataEC& operator=(const TPassataEC&) = delete;
};
// The movement file of the archive is there (kept open by a pass, or found on the disk).
bool FileMovimentiECPresente(const RecArchivio* archivio);

// The loaded list.
void CalcolaChiaviEC();
void OrdinaEC();
void LiberaEC();  // empties the list; its room stays for the next statement
void TogliMovimentiVuotiEC();

// Turnover: what a document's own posting wrote (its text begins "Ns " on a client's statement,
// "V/s " on any other), invoices less credit notes; clienti: the clients archive (ArchivioClientiEC).
bool ArchivioClientiEC(const RecArchivio* archivio);
// The turnover of the amounts dare and avere of movement m (0 for a movement that is no document's).
double FatturatoMovimentoEC(bool clienti, const RecMovEstC& m, double dare, double avere);
// The turnover a carry takes off the statement, kept on the carried balance line so that the
// element's turnover stays what it was: every road that carries gathers here what it removes.
struct RecFatturatoRiportatoEC {
  double Fatturato = 0;
  int32_t PrimaData = 0, UltimaData = 0;  // CompattaData; 0 none
  // The amounts dare and avere taken off movement m.
  void Togli(bool clienti, const RecMovEstC& m, double dare, double avere);
  // Movement m removed: what it carried itself comes here (and leaves it).
  void TogliRiga(RecMovEstC& m);
  void Aggiungi(const RecFatturatoRiportatoEC& altro);
  bool Vuoto() const;
  void ScriviSu(RecMovEstC& riga) const;
};
// What the carried lines of a list hold together.
RecFatturatoRiportatoEC FatturatoRiportatoEC(const std::vector<RecMovEstC>& lista);
// The turnover put back on the list's first carried line (the others cleared): for a list read back
// from a grid, whose rows keep no hidden figure. Without a carried line it is not kept.
void PosaFatturatoRiportatoEC(std::vector<RecMovEstC>& lista, const RecFatturatoRiportatoEC& r);

// Summary fields of the element's master record.
void AggiornaCampiEC(RecArchivio* archivio, ELEM* elem);
int LeggiSegnoEC();
int32_t EstraiNumeroOperazione(const std::string& testo);
void SpostaTestoOperazioneEC(std::string& descrizione, std::string& operazione);
