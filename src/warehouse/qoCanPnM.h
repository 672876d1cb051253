#pragma once
// The journal rewrite's conversion of old warehouse journals.
//
// The older journal of a year yy was "PnotaMag." + yy in CartellaPnotaMag, of 195-byte records
// laid out by kCampiMovMagVecchio below (read into RecMovMag). Once per run, for every year from
// today's down to 1994 that still has such a file and no journal in the current layout, its
// movements are rewritten in order as 295-byte RecMovMag records into "PnotaMag.s" + yy, which is
// then renamed to the journal's name ("PnotaMag.a" + yy). The description and the unit come from
// the item with that code ("???" and no unit when there is none), the discount is 0; record 0
// becomes the journal's cleared initial record. The old file
// stays; a year whose conversion fails is tried again at the next start. No lock slot is taken:
// it runs at start-up before anyone works.
#include <string>

#include "archive/qoglPnoM.h"

constexpr int DIM_MOV_MAG_VECCHIO = 195;

inline constexpr CampoRecord<RecMovMag> kCampiMovMagVecchio[] = {
    Campo<&RecMovMag::NumRec>(0),           // i32
    Testo<&RecMovMag::CodArt>(4, 15),       // s15
    Campo<&RecMovMag::TipoMov>(20),         // u16
    Testo<&RecMovMag::NumDoc>(22, 10),      // s10
    Testo<&RecMovMag::Nominativo>(33, 48),  // s48
    Campo<&RecMovMag::Giorno>(82),          // u16
    Campo<&RecMovMag::Mese>(84),            // u16
    Campo<&RecMovMag::Anno>(86),            // u16
    Campo<&RecMovMag::Qta>(88),             // f64
    Campo<&RecMovMag::Importo>(96),         // f64 sale price
    Campo<&RecMovMag::Costo>(104),          // f64 purchase cost
    Campo<&RecMovMag::CodProd1>(112),       // i32 item category A
    Campo<&RecMovMag::CodProd2>(116),       // i32 item category B
    Campo<&RecMovMag::CodProd3>(120),       // i32 item category C or warehouse
    Campo<&RecMovMag::CodProd0>(124),       // i32 product category
    Campo<&RecMovMag::CodCli1>(128),        // i32 recipient's categories
    Campo<&RecMovMag::CodCli2>(132),        // i32
    Campo<&RecMovMag::CodCli3>(136),        // i32
    Testo<&RecMovMag::Citta>(140, 22),      // s22
    Testo<&RecMovMag::Prov>(163, 2),        // s2
    Testo<&RecMovMag::Cap>(166, 5),         // s5
    Testo<&RecMovMag::Zona>(172, 5),        // s5
    Campo<&RecMovMag::NuovoCli>(178),       // u8
    Riservato<RecMovMag>(179, 15),          // not read
    Campo<&RecMovMag::Stato>(194),          // char
};
static_assert(ControllaTabellaRecord(kCampiMovMagVecchio, DIM_MOV_MAG_VECCHIO));

// The old file ("PnotaMag." + yy) or, with temporaneo, the file the conversion writes
// ("PnotaMag.s" + yy), in CartellaPnotaMag.
std::string NomeFilePnotaMagVecchio(int anno, bool temporaneo);
// One year; true when the converted journal was put in place.
bool ConvertiPnotaMagAnno(int anno);
// Every year from today's down to 1994; then the progress window is closed.
void ConvertiPnotaMagAnni();

// ---------------------------------------------------------------------------------------------
// Rewriting a year's journal or current-quantity file
//
// The file is read whole; blank registrations (empty code) are dropped, and so are those the
// deletion test takes; the rest are put in date order, within a date by the number their document
// number starts with (over one divisor for the whole file: the largest such number + 1), equal
// keys in file order, then numbered from 1 after a cleared record 0, each changed on the way as
// the options say. The year's slot is held exclusively; the new file is written aside and put in
// place only when complete, the old one kept as its own name + ".SAV" (that backup is replaced
// only when its file is). A year without a file changes nothing.

#include <cstdint>
#include <functional>
#include <vector>

// What a rewrite does beyond dropping blanks, ordering and renumbering.
struct OpzioniRiscritturaMag {
  // Document mode: the registrations of kind Tipo (and the document's production loads and
  // unloads, kinds 6 and 7), document number NumDoc and name Nome go (the
  // texts compared trimmed, the name without case); nothing else is deleted or changed, and a
  // file without them stays as it is, with "Registrazioni di prima nota magazzino non trovate"
  // (journal) or "Movimenti non trovati"; without AvvisaNonTrovate, silently.
  bool Documento = false;
  bool AvvisaNonTrovate = true;
  std::string Nome;
  // The document: when the file has its keys (qoglChiaviMag.h) those movements go and no other;
  // a movement carrying another document's key never does. Without keys, Tipo, NumDoc and Nome.
  ChiaveDocMag Chiave;
  // "Elimina anche le registrazioni (utilizzando AND)": delete what meets every ticked condition
  // (all, when none is ticked).
  bool Elimina = false;
  bool ConTipo = false;
  int Tipo = -1;
  bool ConData = false;
  int32_t DaChiave = 0, AChiave = 99999999;  // ChiaveData of the two dates
  bool ConNumero = false;
  int32_t DaNumero = 0, ANumero = 9999999;
  bool ConCodice = false;
  std::string Codice;
  bool ConDocumento = false;
  std::string NumDoc;
  // Changes of what is kept.
  bool SostituisciCodice = false;  // the code CodiceDa (exactly) becomes CodiceA
  std::string CodiceDa, CodiceA;
  bool AggiornaDescrizione = true;  // with it, the description of item CodiceA (empty: none)
  bool RiparaDescrizioni = false;   // "???": code and description of the item found by code,
                                    // barcode or supplier article code
  bool AggiornaCosti = false;       // cost from the item's "Costo Ultimo" (default field 28)
  bool SoloCostoZero = true;        //   only where the cost is 0
  bool AggiornaAnalisi = false;     // AggiornaDatiAnalisiMov
  bool AnalisiArticoli = true, AnalisiControparti = true;
  bool ConvertiLire = false;        // sale price and cost × 1936.27
  // The caller already holds the year's slot for writing (a run over several years and files
  // that must take them all before changing any): the rewrite neither takes nor releases it.
  bool SlotPreso = false;
  // A change that moved movements is told when the next year's balances were already carried
  // from this one; a caller that rewrites every year alike (the next one too) tells nothing.
  bool AvvisaSaldi = true;
  // With it nothing is written: the run only tells, in EsitoRiscritturaMag::Eliminati, which
  // registrations its deletion would take.
  bool SoloElenco = false;
  // The registrations of the other file of the year that go: each deletes, one for one, the first
  // still unmatched registration with the same date, kind, document, item and quantity (the two
  // files number their records apart, so record numbers never match them); the conditions above
  // are then not looked at.
  const std::vector<RecMovMag>* StesseRegistrazioni = nullptr;
  // With the conditions: the journal's registrations that go, whose new items' opening loads (kind 2
  // there, kind 8 "Inserisci in Anagrafica" here) take their twins here too, one for one.
  const std::vector<RecMovMag>* CarichiIniziali = nullptr;
  // Progress: done of total (total three times the records); empty: none shown.
  std::function<void(int64_t fatto, int64_t totale)> Avanzamento;
};

struct EsitoRiscritturaMag {
  bool Riscritto = false;   // the new file is in place
  int64_t Eliminate = 0;    // registrations deleted (blanks not counted)
  bool CostoErrato = false; // a "Costo Ultimo" did not read (0 written, reported at the end)
  std::vector<RecMovMag> Eliminati;  // with SoloElenco, what the deletion would take
};
// Whether a journal registration and a current-quantity movement record the same posting: same
// date, kind (an immediate kind the same as its deferred one), trimmed document and item, and a
// quantity the current-quantity file keeps signed (unloads negative).
bool StessaRegistrazioneMag(const RecMovMag& giornale, const RecMovMag& quantita);

// The rewrite of one file of the year. A failure to write leaves the year's file as it was
// ("Errore nella riscrittura di " + path); a cost that did not read is reported at the end as
// "Dati numerici errati" "nel Costo di Acquisto dell’anagrafica Articolo".
EsitoRiscritturaMag RiscriviFilePnotaMag(int anno, bool quantita, const OpzioniRiscritturaMag& o);
// The deletion test of one registration (document mode or the AND conditions).
bool FiltraCancellazioneMov(const RecMovMag& m, const OpzioniRiscritturaMag& o);
// Categories and counterpart data of a movement from the archives: with AnalisiArticoli the item
// (code, barcode or supplier article code) gives categories from its default fields 16 to 19;
// with AnalisiControparti the client (unloads) or supplier named gives categories A, B, C from
// fields 22 to 24 and city, province, postal code and zone from fields 4 to 7, as stored.
void AggiornaDatiAnalisiMov(RecMovMag& m, const OpzioniRiscritturaMag& o);

// An item recoded: the year's journal (or, with quantita, its current-quantity file) rewritten
// with the code da replaced by a, the movements keeping their descriptions, under the year's slot
// the caller holds for writing. True when rewritten, or when the year has no such file.
bool RiscriviCodiceArticoloMag(int anno, bool quantita, const std::string& da, const std::string& a);

// ---------------------------------------------------------------------------------------------
// Removing one document's movements

// The rewrite in document mode: the year's journal (or, with quantita, its current-quantity file)
// without the movements of kind tipo, document numDoc and name nome, and the production loads and
// unloads its explosions wrote under the same document and name. True when movements were
// removed.
bool CancellaRegistrazioniMag(int anno, int tipo, const std::string& numDoc, const std::string& nome, bool quantita,
                              bool avvisa = true, const ChiaveDocMag& chiave = {});
// The current-quantity file first when conQuantita, then the journal; true when both found
// movements. Without giornaleAtteso a journal that holds none is not reported.
bool CancellaMovimentiDocumentoMag(int anno, int tipo, const std::string& numDoc, const std::string& nome,
                                   bool conQuantita, bool giornaleAtteso = true, const ChiaveDocMag& chiave = {});
