#pragma once
// Bills of materials ("Distinta Base") of the composite items of the items archive, in the
// documents folder, n being the items archive's NUMARCH:
//
//   "DbaseN" + n + ".KEY"   4-byte records; record c (an item's CodiceInt, below 1 read and written
//                           as 1) holds the first record of that item's chain in ".DTT", 99999999
//                           when it has none;
//   "DbaseN" + n + ".DTT"   the items' bills, 125-byte RecDistinta records (kCampiDistinta);
//   "DbaseN" + n + ".dbd"   the bills of single document lines, same records; a line points at its
//                           chain through its bill number when that is a valid code.
//
// Record 0 of ".DTT" and ".dbd" heads the free list (Succ = first free record, status 'V');
// free records have status 'V', cleared component fields, item and owner 99999999. A chain is
// linked through Succ and ends with 99999999. Writing a bill reuses its own records in place,
// then free ones, then appends; records are never removed. Writers hold lock slot 57; readers
// take no lock.
//
// The older layout "Dbase" + n + ".KEY"/".DTT" (120-byte records, kCampiDistintaVecchia) is
// converted once, with record numbers unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoRecTab.h"
#include "archive/qoglArch.h"
#include "platform/os/QorFile.h"

struct RecRigaDoc;

constexpr int DIM_DISTINTA = 125;
constexpr int DIM_DISTINTA_VECCHIA = 120;
constexpr int DIM_CHIAVE_DISTINTA = 4;
// "None" in keys, chains and item codes.
constexpr int32_t NessunaDistinta = 99999999;
// An item code this many records or more past the end of the key file is refused.
constexpr int32_t SaltoMassimoChiaveDistinta = 120000;
constexpr int SlotDistinta = 57;

// One stored component record.
struct RecDistinta {
  std::string Codice;       // s15, component item code
  float Quantita = 0;       // per unit of the composite ("Quantità")
  float Sfrido = 0;         // scrap percentage ("%Sfrido")
  float Costo = 0;          // unit cost ("Costo Un.")
  float Pezzi = 0;          // pieces of a component measured by size
  std::string UnMis;        // s2
  std::string Descrizione;  // s60
  uint8_t RifDoc = 0;       // document reference number, 0 none
  int32_t Succ = NessunaDistinta;            // next record of the chain
  int32_t CodiceArticolo = NessunaDistinta;  // CodiceInt of the component's item
  int32_t CodiceComposto = NessunaDistinta;  // CodiceInt of the composite (owner)
  char Stato = 'V';         // 'N' in use, 'V' free
};

inline constexpr CampoRecord<RecDistinta> kCampiDistinta[] = {
    Testo<&RecDistinta::Codice>(0, 15),        // s15
    Campo<&RecDistinta::Quantita>(16),         // f32
    Campo<&RecDistinta::Sfrido>(20),           // f32
    Campo<&RecDistinta::Costo>(24),            // f32
    Campo<&RecDistinta::Pezzi>(28),            // f32
    Testo<&RecDistinta::UnMis>(32, 2),         // s2
    Testo<&RecDistinta::Descrizione>(35, 60),  // s60
    Campo<&RecDistinta::RifDoc>(96),           // u8
    Riservato<RecDistinta>(97, 15),            // zeros
    Campo<&RecDistinta::Succ>(112),            // i32
    Campo<&RecDistinta::CodiceArticolo>(116),  // i32
    Campo<&RecDistinta::CodiceComposto>(120),  // i32
    Campo<&RecDistinta::Stato>(124),           // char
};
static_assert(ControllaTabellaRecord(kCampiDistinta, DIM_DISTINTA));

// The older 120-byte record, read only by the conversion.
struct RecDistintaVecchia {
  std::string Codice;       // s15
  double Quantita = 0;
  double Sfrido = 0;
  double Costo = 0;
  std::string Descrizione;  // s27
  std::string UnMis;        // s2
  int32_t Succ = NessunaDistinta;
  int32_t CodiceArticolo = NessunaDistinta;
  int32_t CodiceComposto = NessunaDistinta;
  char Stato = 'V';
};

inline constexpr CampoRecord<RecDistintaVecchia> kCampiDistintaVecchia[] = {
    Testo<&RecDistintaVecchia::Codice>(0, 15),        // s15
    Campo<&RecDistintaVecchia::Quantita>(16),         // f64
    Campo<&RecDistintaVecchia::Sfrido>(24),           // f64
    Campo<&RecDistintaVecchia::Costo>(32),            // f64
    Testo<&RecDistintaVecchia::Descrizione>(40, 27),  // s27
    Testo<&RecDistintaVecchia::UnMis>(68, 2),         // s2
    Riservato<RecDistintaVecchia>(71, 29),            // not read
    Campo<&RecDistintaVecchia::Succ>(100),            // i32
    Campo<&RecDistintaVecchia::CodiceArticolo>(104),  // i32
    Campo<&RecDistintaVecchia::CodiceComposto>(108),  // i32
    Campo<&RecDistintaVecchia::Stato>(112),           // char
    Riservato<RecDistintaVecchia>(113, 7),            // not read
};
static_assert(ControllaTabellaRecord(kCampiDistintaVecchia, DIM_DISTINTA_VECCHIA));

void ScriviDistintaRecord(const RecDistinta& d, TRecBuf& r);
void LeggiDistintaRecord(const TRecBuf& r, RecDistinta& d);

// ---------------------------------------------------------------------------------------------
// The component list

// One component in memory. Of Dati only the component part (code to reference number) counts;
// the chain fields are the file's business.
struct RecComponente {
  RecDistinta Dati;
  ELEM* Articolo = nullptr;  // the component's item, nil when not found
  double Valore = 0;         // the posting's work value
  RecComponente* Psucc = nullptr;
  RecComponente* Pprec = nullptr;
};

// A doubly linked list of components that owns its nodes. It moves and never copies, so the
// posting can take the loaded bill over (PrendiListaComponenti) and explode nested bills, each
// loaded into the emptied global list, while it walks its own.
class TListaComponenti {
 public:
  TListaComponenti() = default;
  ~TListaComponenti() { Libera(); }
  TListaComponenti(const TListaComponenti&) = delete;
  TListaComponenti& operator=(const TListaComponenti&) = delete;
  TListaComponenti(TListaComponenti&& o) noexcept;
  TListaComponenti& operator=(TListaComponenti&& o) noexcept;

  RecComponente* Aggiungi(const RecDistinta& dati, ELEM* articolo);  // at the tail
  void Rimuovi(RecComponente* c);                                     // unlinks and frees
  void Libera();
  int Conta() const;
  bool Vuota() const { return PrimoComponente == nullptr; }

  RecComponente* PrimoComponente = nullptr;
  RecComponente* UltimoComponente = nullptr;
};

struct RecStatoDistinte {
  TListaComponenti ListaComponenti;             // the bill loaded now (one at a time)
  int32_t CodiceCompostoLetto = NessunaDistinta;  // owner of the last record read
};
extern RecStatoDistinte Distinte;
void AzzeraStatoDistinte();

// The loaded list, taken over: the global list is left empty.
TListaComponenti PrendiListaComponenti();

// ---------------------------------------------------------------------------------------------
// Files

// "DbaseN" + n + "." + estensione in CartellaDocumenti ("KEY", "DTT" or "dbd").
std::string PercorsoDistinta(const std::string& estensione);
// The older files "Dbase" + n + "." + estensione.
std::string PercorsoDistintaVecchia(const std::string& estensione);

// The older pair converted, when it exists and the new ".DTT" does not: the key copied, every
// record converted in order (reals to single precision, pieces 1, reference 0). Both new files
// are written whole beside their names and put in place, the ".DTT" last, so a conversion cut
// short is done again at the next start. The old files stay. True when converted.
bool ConvertiDistintaBase();

// 32-bit code that names something: not 0 and below 99999999 (negative codes are valid).
bool CodiceValido(int32_t codice);

// The key of item c (record max(c, 1)); 99999999 when the file does not open or c lies past its
// end; with avvisa, "Codice interno fuori intervallo" when c is more than 120,000 records past it.
int32_t LeggiChiaveDistinta(const std::string& percorso, int32_t codice, bool avvisa);
// Whether the key of item c can be written: c below 99999999 and less than 120,000 records past
// the end of the key file.
bool ControllaChiaveDistinta(const std::string& percorso, int32_t codice);
// Writes the key of item c under slot 57, filling a gap with 99999999. A code that cannot be
// written ("Codice interno fuori intervallo" past the end) writes nothing. True when written.
bool ScriviChiaveDistinta(const std::string& percorso, int32_t codice, int32_t primo);
// The item has a bill: its key is below 99999999.
bool ControllaDistinta(int32_t codice);
// The same answers for many items through one open of the key file (a posting, a pass over an
// archive): the file, when it exists, is opened at the first question and read per item; nothing
// in between may write keys.
class TChiaviDistinte {
 public:
  bool HaDistinta(int32_t codice);

 private:
  void Apri();
  bool provato_ = false;
  TQorFile file_;
  int64_t conta_ = 0;
};

void LiberaDistinta();
// Clears code, quantity, scrap, cost, unit, description and reference (pieces stay).
void AzzeraComponente(RecComponente& c);

// Empties the list and loads the chain from record |primo| of the file, each component with its
// item (by internal code, unless PrioritaCodArticoloOk, then by item code). A chain that loops in
// a damaged file stops after as many records as the file holds.
void CaricaComponenti(int32_t primo, const std::string& percorso, bool avvisa);
void CaricaDistinta(int32_t codice, bool avvisa);
void CaricaDistintaDbd(int32_t primo);
// A document line's bill: its own chain in ".dbd" when its bill number is a valid code, else its
// item's bill, else nothing.
void CaricaDistintaRiga(int32_t numeroDistintaRiga, const ELEM* articolo);
// The same for a line of a list, its item found as the line's (LeggiArticoloRiga, cached).
void CaricaDistintaRiga(RecRigaDoc* riga);

// Writes the list as the chain of owner `proprietario` starting at |primo| under slot 57 (empty
// codes are dropped). True when the first record changed (new chain or emptied); primo then holds
// the new first record (99999999 for none).
bool ScriviComponenti(int32_t& primo, const std::string& percorso, int32_t proprietario);
// Item c's bill from the list, with its key, all under one hold of slot 57. A code whose key
// cannot be written is refused before anything is written ("Codice interno fuori intervallo").
// False when refused (a code out of range, or slot 57 busy).
bool SalvaDistinta(int32_t codice);
// A document line's own bill from the list, as ScriviComponenti, in one posting (joined to the
// caller's when one is open): a kill or a power cut leaves the old chain or the new one. Not saved
// (the ".dbd" file named to the user, primo as it was) when the posting cannot start or commit or
// the disk is full.
bool SalvaDistintaDbd(int32_t& primo, int32_t proprietario);
// A line's bill number marked negative (a line taken from another document) becomes its own copy
// of that chain in ".dbd"; 99999999 when the chain was empty. A copy that cannot be written leaves
// the number as it was, so it is tried again.
void DuplicaDistintaRiga(int32_t& numeroDistintaRiga);
// Every line of the current list (ListaRigheDoc) with a negative bill number gets its own copy.
void DuplicaDistinteRighe();

// Measures formulas are not used.
bool ControllaFormulaMisure(const std::string& testo);
double CalcolaQtaMisure(double valore, const std::string& misure);

// ---------------------------------------------------------------------------------------------
// Nested bills

// The component's item as CaricaComponenti finds it: by its stored internal code
// (CercaArticoloCodiceInt) unless PrioritaCodArticoloOk, then, or when none has it, by code
// (CercaArticolo mode 1); nil for a stored internal code below 0.
ELEM* TrovaArticoloComponente(const RecDistinta& d);

// Walks the bills below an item (or a line's own chain when numeroDistintaRiga is a valid code)
// at every depth, without touching the loaded list, and finds an item whose bill leads back to
// itself. True, with that item's code in `codice`, when there is one: exploding it would never end.
bool CercaDistintaCircolare(const ELEM* articolo, int32_t numeroDistintaRiga, std::string& codice);
