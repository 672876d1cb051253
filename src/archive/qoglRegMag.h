#pragma once
// Warehouse posting of document lines: RegistraMagazzinoRighe updates, for each line of a list
// that names an item (or carries a price and a quantity, posted on "ART-NO-MAG"), the item's
// stock and warehouse quantity, its purchase and sale statistics and cost history, logs every
// change of "Quantità Attuale" in the ".q" file and appends the movement to the ".a" journal
// (qoglPnoM.h). An outgoing line of a composite item whose stock does not cover it is exploded:
// the missing quantity is loaded from production (kind 6) and the components of its bill of
// materials (qoglProd.h) are unloaded for production (kind 7), recursively.
//
// Before anything is changed the call refuses a bill that contains its own composite at any
// depth, and, when the journal is to be written, a year whose journal cannot be opened. Lines
// skipped at depth 12 or past 100 explosions in one call are reported in the result.
//
// Item fields by predefined number: 22 "Quantità Attuale" (the warehouse quantities follow it
// physically: warehouse w is its physical field + w), 23 "Fornitori", 24 "Data Ultima Fornitura",
// 25/26 the two earlier dates, 27 "Quantità Ultima Fornitura", 28 "Costo Ultimo", 29/30 the two
// earlier costs, 31 "Costo Medio Storico", 32/33 "Carico Quantità/Valore", 34/35 "Venduto
// Quantità/Valore", 36 "Prezzo Medio Vendita", 37 "Venduto medio giornaliero", 38/39 "Data
// Prima/Ultima Vendita", 46 "Ultimi Clienti", 52 "Costo Medio Attuale", 60 "Costo senza Sconto",
// 69 "Fattore di Conversione". A field the layout lacks is skipped.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoglChiaviMag.h"
#include "archive/qoglRighe.h"

struct RecArchivio;
struct RecMovMag;
struct RecRigaDoc;

// The fields among the n that follow predefined field `base` (22 "Quantità Attuale", 40
// "Quantità Inventario") that cannot hold a warehouse's quantity: past the layout, not numeric,
// computed by a formula, or the place of another predefined field (the shipped items archive has
// "Fornitori" and "Data Ultima Fornitura" after "Quantità Attuale"). Physical numbers; {0} when
// `base` itself is not in the layout; empty when all n can hold a quantity.
std::vector<int> CampiMagazzinoNonQuantita(const RecArchivio* a, int n, int base = 22);
// Those fields named for a message: "\"Fornitori\", \"Data Ultima Fornitura\"" (one past the
// layout as "campo N non definito", a missing base by its predefined name + " non definito").
std::string NomiCampiMagazzino(const RecArchivio* a, const std::vector<int>& campi, int base = 22);
// The warehouse fields the items archive's "Numero magazzini" uses when they cannot all hold a
// quantity (empty with one warehouse): the postings then move "Quantità Attuale" only.
std::vector<int> CampiMagazzinoErrati();
// The one message of a posting that left them alone.
std::string AvvisoCampiMagazzino(const std::vector<int>& campi);

// The arguments of one posting call.
struct ArgRegistraMag {
  RecRigaDoc* PrimaRiga = nullptr;  // lines visited through their next links
  std::string Nominativo;           // cut to 48
  std::string NumDoc;               // cut to 10
  int Tipo = 0;                     // movement kind 0 to 7
  int Giorno = 0, Mese = 0, Anno = 0;
  int32_t CategoriaA = 0, CategoriaB = 0, CategoriaC = 0;  // the recipient's
  std::string Prov, Cap, Zona, Citta;
  uint8_t NuovoCliente = 0;
  bool AggiornaGiacenza = false;    // change the stock (and allow explosions)
  bool ScriviGiornale = false;      // append to ".a"; with PrimaRegistrazione also costs and statistics
  bool Negativo = false;            // every quantity with the opposite sign
  bool ImmediatoComeDifferito = false;  // in ".a", kind 1 written as 0 and 4 as 3
  bool PrimaRegistrazione = false;  // statistics and cost history move
  // The undo of a purchase posting that wrote costs (with Negativo, without PrimaRegistrazione):
  // the loads, the averages and the last cost lose what that posting added.
  bool AnnullaCosti = false;
  // The undo of a sales posting (Negativo the reverse of the posting's, without
  // PrimaRegistrazione): the sold quantity and value lose what that posting added.
  bool AnnullaVenduto = false;
  // The lines are a posting's own movements read back (LeggiRigheMovimentiDoc): quantities in
  // stock units and prices as the net value of a unit the posting counted, so that no discount,
  // VAT, document discount, conversion factor or gift rule applies to them again.
  bool ValoriRegistrati = false;
  // With ValoriRegistrati: each line's CategoriaC is the warehouse field its posting moved (0
  // none), moved back whatever the number of warehouses is now.
  bool MagazzinoRegistrato = false;
  // The document's own discounts (header and flat) as the totals apply them to every line: the
  // costs of a load are net of them; "Costo senza Sconto" stays gross.
  double FattoreScontoDoc = 1;
  // Warn when "Quantità Attuale" falls below zero; unset, the document kind's setting decides
  // (the production run passes its own switch).
  std::optional<bool> SegnalaGiacenza;
  // The document whose posting this is: every movement written carries it in the year's key
  // file (qoglChiaviMag.h). Not valid: movements without a key (moves, productions, counter).
  ChiaveDocMag Chiave;
  // A move between warehouses: its loads (kind 6) are the same goods moving, never weighed into
  // "Costo Medio Attuale" as a production load's pieces are.
  bool Spostamento = false;
};

enum class EsitoMagazzino {
  Registrato,          // posted (lines may have been skipped: RigheSaltate)
  ArchivioNonAperto,   // the items record file could not be opened: nothing posted
  DistintaCircolare,   // a bill contains its own composite: nothing posted
  GiornaleNonAperto,   // the journal of the year could not be opened: nothing posted
  Annullato,           // a write failed (full disk): stock and journal were put back, nothing posted
};

struct RisultatoMagazzino {
  EsitoMagazzino Esito = EsitoMagazzino::Registrato;
  std::vector<std::string> RigheSaltate;  // codes of lines left out (depth or explosion limit)
  std::string CodiceCircolare;            // the composite whose bill contains itself
  bool Registrato() const { return Esito == EsitoMagazzino::Registrato; }
};

// Program-wide switch of the explosion of bills of materials, on for the whole run; the moves
// between warehouses clear it around their postings.
struct RecStatoRegistraMag {
  bool ProduzioneOk = true;
};
extern RecStatoRegistraMag StatoRegistraMag;
void AzzeraStatoRegistraMag();

constexpr int ProfonditaMassimaMag = 12;
constexpr int EsplosioniMassimeMag = 100;

RisultatoMagazzino RegistraMagazzinoRighe(const ArgRegistraMag& arg);
// Whether a posting of the lines from prima on writes anything: a line with a code, or with a
// price and a quantity.
bool RigheDaRegistrareMag(const RecRigaDoc* prima);

// What a load's posting (kinds 0 to 2, and 6 from production) kept of the item's costs, in its
// journal movement's bytes that a sale uses for its daily sale (RecMovMag VendutoGiornoSegnato /
// VendutoGiornoScritto / VendutoGiornoPrima; a sale's mark is 1, earlier versions' loads 0): the
// mark holds the flags below, the number the "Costo Medio Attuale" the posting wrote (unrounded),
// the text "Costo Medio Attuale" as it stood before the posting, then, after a byte 1, what the
// posting pushed out of the cost history (the third cost on a shift, "Data Ultima Fornitura" when
// the cost was the last one again). A text that does not fit in the 17 bytes is not kept.
enum : uint8_t {
  kCostiMedio = 0x10,          // it weighed the average: the number and the text before are kept
  kCostiStoriaSpostata = 0x20, // it wrote the cost history and shifted it
  kCostiStoriaStessa = 0x40,   // it wrote the cost history at the last cost: nothing shifted
  kCostiTestoUscito = 0x80,    // the text pushed out of the history is kept
};
inline constexpr char kSeparaCosti = '\x01';
struct RecCostiMovimento {
  int32_t NumRec = 0;  // the movement's record in the journal
  struct Successivo {
    uint8_t Segni = 0;
    double MedioScritto = 0;
    std::string MedioPrima, Uscito;
  };
  Successivo Costi;
  // The loads of the same item posted after it by other postings of the year, in order, with
  // what they kept: those that weighed the average or wrote the cost history.
  std::vector<Successivo> Dopo;
};

// What a document's warehouse posting wrote, read back from its own movements of kind tipo,
// document numDoc and name nome in the journal of year anno (or, with quantita, in its
// current-quantity file, which a delivery note's posting alone writes): one line per movement,
// with the item the posting moved, the quantity with the posting's sign (stock units), the
// warehouse and categories, and as price the net value of a unit (the journal's sale price, or
// its cost for a load; 0 from the current-quantity file). The production loads and unloads its
// explosions wrote under the same document come apart, by kind. An undo posts these back, never
// the document's lines as they are now. Letto false when the file is there but could not be read.
struct RigheMovimentiDoc {
  std::vector<RecRigaDoc> Righe;     // kind tipo
  std::vector<RecRigaDoc> Carichi;   // production loads (kind 6) of the document's explosions
  std::vector<RecRigaDoc> Scarichi;  // production unloads (kind 7)
  // For each line of Righe: what its sale did to the item's "Venduto medio giornaliero".
  struct MediaVendita {
    bool Segnato = false;  // the posting kept it (else it is not known)
    double Scritto = 0;    // the figure it wrote
    std::string Prima;     // the field's text before
  };
  std::vector<MediaVendita> Medie;
  // What each load movement read back kept of its item's costs (the lines point at these).
  std::deque<RecCostiMovimento> Costi;
  bool Letto = true;
  // Found by the document's key (posted under this version): each line's CategoriaC is then the
  // warehouse field its posting moved (0 none), whatever the warehouses are now.
  bool ConChiavi = false;
  // Keys of the document that no longer match a movement (the file rewritten by a station of an
  // earlier version, a movement removed by hand): what it posted is not known for sure.
  int Discordanti = 0;
  // The recipient's name its movements were written with (empty when none was found).
  std::string Nominativo;
  // Items the posting moved that are no longer in the archive ("code - description"): their
  // movements are left out of the lines.
  std::vector<std::string> ArticoliMancanti;
  bool Vuoto() const { return Righe.empty() && Carichi.empty() && Scarichi.empty(); }
  // The lines linked last first (Psucc), the order that undoes a posting: each figure a line
  // moved is stepped back from where the lines after it left it; nullptr when none.
  static RecRigaDoc* Collega(std::vector<RecRigaDoc>& righe);
  RecRigaDoc* Collega() { return Collega(Righe); }
};
// righeDoc: the document's stored lines, whose items (the ones they were saved with) the movements
// of the same code and description go back to.
// chiave: the document. A movement that carries a key belongs to its key's document only; when the
// document has keys in the file only those are its movements (numDoc and nome play no part), else
// (posted before this version) the movements without a key of kind tipo, numDoc and nome are.
RigheMovimentiDoc LeggiRigheMovimentiDoc(int anno, int tipo, const std::string& numDoc, const std::string& nome,
                                         bool quantita, RecRigaDoc* righeDoc = nullptr,
                                         const ChiaveDocMag& chiave = {});

// After a sale's movements of year anno have left the journal (its posting given back): the first
// and last sale's dates of the items of the lines, taken again from the sales the journal still
// holds. A date of another year is not in this journal and stays. The daily sale follows the
// dates; with the movements read back (movimenti, whose Righe are the lines) an item whose daily
// sale is still what their sales wrote gets back the text it had before them.
void RipristinaDateVendita(int anno, RecRigaDoc* primaRiga, const RigheMovimentiDoc* movimenti = nullptr);

// A component that a production launch would take below zero in the warehouse of its line while
// another warehouse holds it (the components leave from the line's warehouse).
struct ComponenteAltroMagazzino {
  std::string Codice;
  int Magazzino = 0;        // the line's warehouse
  double Giacenza = 0;      // there now
  double Richiesto = 0;     // what the launch takes there (every line of that warehouse together)
  std::vector<std::pair<int, double>> Altri;  // the warehouses that hold it, with their quantity
};
// The components of the lines' bills (each line's own, else its item's) as the posting takes them:
// a part with a bill of its own from its stock, the rest made of its components down the levels;
// checked against the warehouse quantities of the items in memory; empty with one warehouse only
// or the production switch off. Nothing is posted.
std::vector<ComponenteAltroMagazzino> ComponentiInAltriMagazzini(RecRigaDoc* primaRiga);
RisultatoMagazzino RegistraMagazzinoRighe(RecRigaDoc* primaRiga, const std::string& nominativo,
                                          const std::string& numDoc, int tipo, int giorno, int mese, int anno,
                                          int32_t categoriaA, int32_t categoriaB, int32_t categoriaC,
                                          const std::string& prov, const std::string& cap, const std::string& zona,
                                          const std::string& citta, uint8_t nuovoCliente, bool aggiornaGiacenza,
                                          bool scriviGiornale, bool negativo, bool immediatoComeDifferito,
                                          bool primaRegistrazione);

// Small routines of the posting.
// The movement takes goods out: an unload kind with quantity >= 0, or another kind with quantity < 0.
bool ControllaUscitaMerce(int tipo, double quantita);
// With the flag, 1 becomes 0 and 4 becomes 3.
int ConvertiTipoDifferito(int tipo, bool differito);
// The item field's own format code when it is a numeric field of the items archive, else the default.
int FormatoCampoArticolo(int campo, int predefinito);

// The stock a new item is made with (typed in its window or read by an import) is its opening
// load: the stock no journal would otherwise hold. PreparaCaricoIniziale takes it into the new
// record's load figures ("Carico Quantità", "Carico Valore", "Costo Medio Storico") at the item's
// "Costo Ultimo", as a load's posting would, with "Costo Medio Attuale" (the cost: no stock before
// it) and "Quantità Ultima Fornitura" where none was typed, and gives the quantity and the cost
// without VAT;
// RegistraCaricoIniziale, once the record is stored, writes it into the year's current-quantity
// file (kind 8, as before) and into its journal (kind 2, same day, name and no warehouse), so
// every rebuild from the journal counts it. Nothing for a stock of zero or a text that is no number.
inline constexpr const char* kNomeCaricoIniziale = "Inserisci in Anagrafica";
struct CaricoIniziale {
  double Qta = 0;
  double Costo = 0;  // per unit, without VAT
};
CaricoIniziale PreparaCaricoIniziale(RecArchivio* a, std::string& testo);
void RegistraCaricoIniziale(RecArchivio* a, const std::string& testo, const CaricoIniziale& c, int giorno, int mese,
                            int anno);
// A new element's record appended (AggiungiAnagrafica) with, for an item with a stock, its
// opening load prepared and written, the three as one posting: whole or absent after a kill or a
// full disk. The record number, or -1 when nothing stays (the record could not be written, or the
// posting was undone and the user told).
int32_t AggiungiElementoNuovo(RecArchivio* a, std::string& testo, int32_t& codice);
// An item's "Quantità Attuale" changed on its record by hand or by a run over many items (an
// import's update): the change, from the record's text before to its text after, into the year's
// current-quantity file as kind 10 "Modifica Rapida dell’Anagrafica", as the quick change writes
// it; nothing when the field's text did not change or the archive is not the items'.
void RegistraCambioGiacenzaRecord(RecArchivio* a, const std::string& prima, const std::string& dopo);
// A journal's opening load of a new item, as RegistraCaricoIniziale writes it.
bool MovimentoCaricoIniziale(const RecMovMag& m);
