#pragma once
// The warehouse journal ("Prima Nota Magazzino"): one yearly file per log in CartellaPnotaMag.
//
//   "PnotaMag.a" + yy   the journal: one movement per posted line, manual load or sale,
//                       production load or unload (kinds 0 to 7), with values and the
//                       recipient's statistical data;
//   "PnotaMag.q" + yy   the current-quantity log: one record per change of an item's
//                       "Quantità Attuale" (kinds 0 to 11), with the quantity before and after;
//   "PnotaMag.k" + yy   the keys: which document's posting wrote each movement of the two
//                       (qoglChiaviMag.h), kept beside them since the record has no room left.
//
// Both files hold 295-byte RecMovMag records, laid out by the table kCampiMovMag below (numbers
// little-endian, sN = a length byte then N bytes, zeros past the length). Record 0 is an initial
// record, all cleared with status 'N'; movements are records 1 to n, and a stored movement's
// NumRec is its own record number, so what is read can be written back in place.
//
// Locks: the year's slot (year mod 10) + 60 of the lock file, shared by readers and exclusive for
// writers, held from a successful ApriPnotaMag to ChiudiPnot. Years ten apart share a slot. Only
// one journal file is open at a time in a process.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "archive/qoRecTab.h"
#include "archive/qoglChiaviMag.h"
#include "platform/os/QorFile.h"

constexpr int DIM_MOV_MAG = 295;

// Movement kinds (TipoMovMag).
enum : uint16_t {
  MovCaricoDifferito = 0,   // "C-dif" load by delivery note
  MovCaricoImmediato = 1,   // "C-imm" load by immediate invoice
  MovCaricoManuale = 2,     // "C-man" manual load or inventory
  MovVenditaDifferita = 3,  // "V-dif" sale by delivery note
  MovVenditaImmediata = 4,  // "V-imm" sale by immediate invoice
  MovVenditaManuale = 5,    // "V-man" manual sale or counter sale
  MovCaricoProduzione = 6,  // "C-pro" load from production
  MovScaricoProduzione = 7, // "S-pro" unload for production
  MovInsArticolo = 8,       // ".q" only: item inserted with a quantity
  MovModArticolo = 9,       // ".q" only: quantity changed in the item's window
  MovModRapida = 10,        // ".q" only: quick change of the field
  MovRicalcolata = 11,      // ".q" only: current quantity recalculated
};

// One movement. In ".q" records Importo holds the quantity before the change and Costo the
// quantity after it.
struct RecMovMag {
  int32_t NumRec = 0;
  uint16_t TipoMov = 0;
  uint16_t Giorno = 0;
  uint16_t Mese = 0;
  uint16_t Anno = 0;        // four digits; selects the yearly file
  double Qta = 0;           // stock units; negative when a posting negates it
  double Importo = 0;       // net unit sale price for sales (".q": before)
  double Costo = 0;         // unit cost (".q": after)
  double Sconto = 0;        // total discount percentage of the line
  int32_t CodProd1 = 0;     // item category A
  int32_t CodProd2 = 0;     // item category B
  int32_t CodProd3 = 0;     // item category C or warehouse
  int32_t CodProd0 = 0;     // product category ("Cat. Merceologica")
  int32_t CodCli1 = 0;      // recipient's categories A, B, C
  int32_t CodCli2 = 0;
  int32_t CodCli3 = 0;
  std::string UnMis;        // s2
  std::string Prov;         // s2
  std::string Cap;          // s5
  std::string Zona;         // s5
  uint8_t NuovoCli = 0;     // the recipient is a new client
  std::string CodArt;       // s15
  std::string NumDoc;       // s10
  std::string Nominativo;   // s48
  std::string Citta;        // s22
  std::string DescrArt;     // s72
  // kRegolaArticoloEsatta on the movements of a document's posting whose item was found by the
  // line's code or its whole description; 0 (the reserved zeros) on those of earlier versions,
  // which took a line without an item code for the first item whose description began with it.
  uint32_t RegolaArticolo = 0;
  // A sale's posting that wrote the item's "Venduto medio giornaliero" keeps here what the field
  // held before (its text, at most 17 characters) and the figure it wrote, with the mark set; an
  // undo gives the text back while the field still holds that figure. Zeros (the reserved bytes)
  // on other movements and on those of earlier versions.
  double VendutoGiornoScritto = 0;
  std::string VendutoGiornoPrima;  // s17
  uint8_t VendutoGiornoSegnato = 0;
  char Stato = 'N';
};
constexpr uint32_t kRegolaArticoloEsatta = 0x31415251;  // "QRA1"

inline constexpr CampoRecord<RecMovMag> kCampiMovMag[] = {
    Campo<&RecMovMag::NumRec>(0),           // i32
    Campo<&RecMovMag::TipoMov>(4),          // u16
    Campo<&RecMovMag::Giorno>(6),           // u16
    Campo<&RecMovMag::Mese>(8),             // u16
    Campo<&RecMovMag::Anno>(10),            // u16
    Campo<&RecMovMag::Qta>(12),             // f64
    Campo<&RecMovMag::Importo>(20),         // f64
    Campo<&RecMovMag::Costo>(28),           // f64
    Campo<&RecMovMag::Sconto>(36),          // f64
    Campo<&RecMovMag::CodProd1>(44),        // i32
    Campo<&RecMovMag::CodProd2>(48),        // i32
    Campo<&RecMovMag::CodProd3>(52),        // i32
    Campo<&RecMovMag::CodProd0>(56),        // i32
    Campo<&RecMovMag::CodCli1>(60),         // i32
    Campo<&RecMovMag::CodCli2>(64),         // i32
    Campo<&RecMovMag::CodCli3>(68),         // i32
    Testo<&RecMovMag::UnMis>(72, 2),        // s2
    Testo<&RecMovMag::Prov>(75, 2),         // s2
    Testo<&RecMovMag::Cap>(78, 5),          // s5
    Testo<&RecMovMag::Zona>(84, 5),         // s5
    Campo<&RecMovMag::NuovoCli>(90),        // u8
    Testo<&RecMovMag::CodArt>(91, 15),      // s15
    Testo<&RecMovMag::NumDoc>(107, 10),     // s10
    Testo<&RecMovMag::Nominativo>(118, 48), // s48
    Testo<&RecMovMag::Citta>(167, 22),      // s22
    Testo<&RecMovMag::DescrArt>(190, 72),   // s72
    Campo<&RecMovMag::RegolaArticolo>(263), // u32
    Campo<&RecMovMag::VendutoGiornoScritto>(267),      // f64
    Testo<&RecMovMag::VendutoGiornoPrima>(275, 17),    // s17
    Campo<&RecMovMag::VendutoGiornoSegnato>(293),      // u8
    Campo<&RecMovMag::Stato>(294),          // char
};
static_assert(ControllaTabellaRecord(kCampiMovMag, DIM_MOV_MAG));

// The movement as stored (DIM_MOV_MAG bytes, every byte written) and back.
void ScriviMovimentoRecord(const RecMovMag& m, TRecBuf& r);
void LeggiMovimentoRecord(const TRecBuf& r, RecMovMag& m);

// ---------------------------------------------------------------------------------------------
// The open journal file

// The one journal file of the process and the attempt counter of its opening.
struct RecStatoPnotaMag {
  TQorFile File;
  int Tentativi = 0;          // attempts of the last opening
  int AnnoAperto = 0;         // year of the open file
  bool ApertoScrittura = false;  // the slot is held exclusively
  std::string AvvisoDanno;       // damage mended while open, shown once the slot is released
  int Aperture = 0;           // files opened so far (what a posting costs)
  bool GiornaleAperto = false;   // the ".a" journal is open for writing
  // A movement was written into the open ".a" journal: its close warns when the year was already
  // carried (an open only to see that the journal can be written warns of nothing).
  bool GiornaleScritto = false;
};
extern RecStatoPnotaMag StatoPnotaMag;
// Closes a file left open (its slot is released) and puts the state back.
void AzzeraStatoPnotaMag();

// The lock slot of a year: (year mod 10) + 60.
int SlotPnotaMag(int anno);
// CartellaPnotaMag + "PnotaMag.a" + yy, or "PnotaMag.q" + yy for the current-quantity log.
std::string PercorsoPnotaMag(int anno, bool quantita);
void CancellaPnotaMag(int anno, bool quantita);

// The fingerprint of a stored movement (qoglChiaviMag.h).
inline uint64_t ImprontaMovimentoMag(const char* record) { return ImprontaMovimentoMag(record, DIM_MOV_MAG); }

// Takes the year's slot (shared with soloLettura), then opens the file (up to six tries). A
// missing file is created with its initial record, silently, unless soloLettura (and, in network
// use, only when the error was "file not found"). False, with the slot released, when the file
// is not open.
bool ApriPnotaMag(int anno, bool soloLettura, bool quantita);
// Closes the open file (a failing close is logged with "ChiudiPnot") and releases the slot, even
// when the close failed.
void ChiudiPnot(int anno);

// The open file. Records past the open (count, read, write) that fail throw EInOutError.
int32_t ContaRecordPnotaMag();  // records with record 0
// Appends: NumRec := the record count (also in m), status 'N'.
void AggiungiMovimentoMag(RecMovMag& m);
// Movement n of the open file; false when n lies outside 1..count-1.
bool LeggiMovimentoMag(int32_t n, RecMovMag& m);

// Opens the file of m.Anno for writing, appends, closes; nothing when the open fails. True when
// the movement was written.
bool ScriviMovimentoMag(RecMovMag& m, bool quantita);
// Writes m at record m.NumRec (status 'N') when 1 <= NumRec <= record count; closes in any case.
bool RiscriviMovimentoMag(RecMovMag& m, bool quantita);
// Movements of the year's file (record count minus one); 0 when it cannot be opened.
int32_t ContaMovimentiMag(int anno, bool quantita);
void AzzeraMovimentoMag(RecMovMag& m);

// A movement of one document's posting: its kind, document number and name (name without case),
// both trimmed.
bool MovimentoDelDocumento(const RecMovMag& m, int tipo, const std::string& numDoc, const std::string& nome);
// A movement kind k that a document's posting of kind tipo wrote: tipo itself, or the production
// load or unload (6, 7) of an item its lines exploded.
bool MovimentoTipoDocumento(int k, int tipo);

bool ControllaCarico(int tipo);      // 0 to 2
bool ControllaVendita(int tipo);     // 3 to 5
bool ControllaScarico(int tipo);     // 3 to 5 and 7: goods go out
bool ControllaProduzione(int tipo);  // 6 and 7
// Importo for sales, else Costo.
double LeggiValoreMovimento(const RecMovMag& m);
// "4 V-imm"; kinds above 7 give the number and a blank.
std::string FormattaSiglaMovimento(int tipo);

// A change of current quantity into the ".q" file of that year: before into Importo, after into
// Costo, the categories into CodProd0 to CodProd3, texts cut to their fields. Nothing when the
// quantity is zero.
void RegistraMovimentoMag(int tipo, int giorno, int mese, int anno, double qta, double prima, double dopo,
                          const std::string& codArt, const std::string& descrArt, const std::string& unMis,
                          const std::string& numDoc, const std::string& nominativo, int32_t codProd0,
                          int32_t codProd1, int32_t codProd2, int32_t codProd3);
// The ".q" movement RegistraMovimentoMag writes, without writing it.
RecMovMag MovimentoVariazioneQta(int tipo, int giorno, int mese, int anno, double qta, double prima, double dopo,
                                 const std::string& codArt, const std::string& descrArt, const std::string& unMis,
                                 const std::string& numDoc, const std::string& nominativo, int32_t codProd0,
                                 int32_t codProd1, int32_t codProd2, int32_t codProd3);

// A load by hand or inventory (kind 2) of the journal on a day: quantity and cost, the item's
// code, description and unit, the name and the document, texts cut to their fields; the rest zero.
RecMovMag MovimentoCaricoManuale(int giorno, int mese, int anno, double qta, double costo, const std::string& codArt,
                                 const std::string& descrArt, const std::string& unMis, const std::string& numDoc,
                                 const std::string& nominativo);

// The movements of one posting, gathered line by line and written together: each journal file is
// opened (and its slot taken) once per document instead of once per line. Within each file the
// movements keep the order they were given in. Scrivi writes them; what is still held when the
// object ends (a posting left by an exception) is written then, and an error of that late write
// is logged, not thrown.
class TMovimentiDocumento {
 public:
  TMovimentiDocumento() = default;
  ~TMovimentiDocumento();
  TMovimentiDocumento(const TMovimentiDocumento&) = delete;
  TMovimentiDocumento& operator=(const TMovimentiDocumento&) = delete;

  // With a key, the movement's key goes into the year's key file (qoglChiaviMag.h) together
  // with it: its document, the warehouse field it moved and whether it went on the catch-all.
  void Aggiungi(const RecMovMag& m, bool quantita, const VoceChiaveMag* chiave = nullptr);
  // Movements written; those of a file that could not be opened are dropped, as a single write
  // drops its movement. A write failing after the open throws EInOutError (the file is closed).
  int Scrivi();

 private:
  struct Voce {
    RecMovMag Mov;
    bool Quantita;
    bool ConChiave = false;
    VoceChiaveMag Chiave;
  };
  std::vector<Voce> voci_;
};

// The same from the texts of the item's window (FormatoQuantita): an empty quantity text gives
// after minus before; the categories are 0.
void RegistraVariazioneQta(int tipo, int giorno, int mese, int anno, const std::string& qta,
                           const std::string& prima, const std::string& dopo, const std::string& codArt,
                           const std::string& descrArt, const std::string& unMis, const std::string& numDoc,
                           const std::string& nominativo);

// ---------------------------------------------------------------------------------------------
// Reading a whole year in blocks

// A stored movement seen in place: the fields read straight from its bytes at the offsets of
// kCampiMovMag, for passes over a whole journal that need only a few fields of each movement.
class TVistaMovMag {
 public:
  explicit TVistaMovMag(const char* p) : p_(p) {}
  int32_t NumRec() const;
  uint16_t TipoMov() const;
  double Qta() const;
  double Importo() const;
  double Costo() const;
  // The item code without a copy; valid while the block is.
  std::string_view CodArt() const;
  char Stato() const;
  // Every field.
  void Leggi(RecMovMag& m) const;

 private:
  const char* p_;
};

// The movements 1 to n of a year's file, in file order, read in large blocks under the shared
// lock; the file is closed and the slot released by Chiudi or the destructor.
class TLettorePnotaMag {
 public:
  TLettorePnotaMag() = default;
  ~TLettorePnotaMag() { Chiudi(); }
  TLettorePnotaMag(const TLettorePnotaMag&) = delete;
  TLettorePnotaMag& operator=(const TLettorePnotaMag&) = delete;

  bool Apri(int anno, bool quantita);
  // The next block of movements: count in n, false at the end. A read error throws EInOutError.
  bool Prossimo(const char*& dati, size_t& n);
  void Chiudi();

 private:
  int anno_ = 0;
  bool aperto_ = false;
  bool primo_ = true;
  std::vector<char> buf_;
};

// Quantities of a year's journal per item code: what came in (kinds that are not unloads) and
// what went out (unloads), each the sum of the stored quantities.
struct TotaliArticolo {
  double Entrate = 0;
  double Uscite = 0;
};
struct HashCodice {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using SommeArticoli = std::unordered_map<std::string, TotaliArticolo, HashCodice, std::equal_to<>>;
// Adds the year's movements to somme; false when the journal cannot be opened.
bool SommaQuantitaArticoli(int anno, SommeArticoli& somme);

// ---------------------------------------------------------------------------------------------
// Many movements at once

// Appends the movements to the open file as one change: the file is written aside with its whole
// records and the new ones, then put in its place, so a kill or a full disk leaves it as it was
// or with every movement (a tail shorter than a record is dropped, an initial record put back
// when missing). Each movement gets its record number and status 'N'. False, with the file as
// it was and the I/O error pending, when the copy could not be written.
bool AccodaMovimentiMag(std::vector<RecMovMag>& movimenti);
// The same, leaving out of the copy the stored movements togli picks (the others renumbered), in
// the same one change.
bool AccodaMovimentiMag(std::vector<RecMovMag>& movimenti, const std::function<bool(const TVistaMovMag&)>& togli);

// Years whose warehouse balances were carried forward ("2026|2027|").
bool AnnoInElencoRiportati(const std::string& elenco, int anno);
// After a change to the journal of `anno`: when the balances of the next year were already
// carried (reread, so another station's carry counts), they lack the change and the user is told
// to carry them again.
void AvvisaSaldiRiportati(int anno);

// Whether the stored movement n (its DIM_MOV_MAG bytes p) is one of the document's, for a
// posting whose movements are of kind tipo (and the production loads and unloads of its kits):
// with conChiavi (the document has keys in the file: chiavi.HaChiavi) by its key alone; else by
// kind, number and name, trimmed, the name without case, as earlier versions found them. A
// movement carrying a key of another document is never the document's. Sets *voce to its key.
bool MovimentoDelDocumentoChiave(TChiaviFileMag& chiavi, const ChiaveDocMag& chiave, bool conChiavi, int tipo,
                                 int32_t n, const char* p, const std::string& numDoc, const std::string& nome,
                                 const VoceChiaveMag** voce = nullptr);
