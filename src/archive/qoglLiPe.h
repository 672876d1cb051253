#pragma once
// Personalised price lists: per client, for each item it bought, the last price and discounts
// agreed and the date they were set. All clients' lists live in one pair of files in the
// documents folder, n being the clients archive's NUMARCH:
//
//   "ARTCL" + n + ".KEY"   4-byte records; record c (a client's CodiceInt, below 1 read and written
//                          as 1) holds the first record of the client's chain, 99999999 for none;
//   "ARTCL" + n + ".DTT"   72-byte RecListinoPers records (kCampiListinoPers) chained through
//                          offset 52. Record 0 heads the free list (status 'V', dated the day the
//                          file was made, 99999999 at 52, 56 and 60); free records are 'V', their
//                          line part cleared and dated the day they were freed, 56 and 60 99999999.
//
// A client's records are reused in place when its list is saved again; records left over go in
// front of the free list and are reused, for any client, before the file grows (qoCatena). Writers
// hold lock slot 56; the update from a document also holds the client's named lock "LisPer1" + code.
// Readers take no lock.
//
// In memory: the list of the one client loaded last (ListiniPers), nodes holding the line part.
// Item codes are compared cut to 15 characters and upper-cased, on the list's side as on the
// document's, so one item has one node.
#include <cstdint>
#include <string>

#include "archive/qoRecTab.h"

constexpr int DIM_LISTINO_PERS = 72;
constexpr int32_t NessunaRigaListino = 99999999;
constexpr int SlotListinoPers = 56;

struct RecListinoPers {
  std::string Codice;       // s15, item code (upper-cased)
  double Prezzo = 0;
  uint16_t Giorno = 0;      // date the terms were set
  uint16_t Mese = 0;
  uint16_t Anno = 0;
  float Sconto1 = 0;        // percent
  uint8_t Sconto2 = 0;      // whole percent 0 to 255
  uint8_t Sconto3 = 0;
  int32_t Succ = NessunaRigaListino;        // next line of the client; in record 0 and free records the next free
  int32_t Riservato56 = NessunaRigaListino;  // always 99999999
  int32_t Cliente = NessunaRigaListino;     // owner's CodiceInt; 99999999 in free records
  char Stato = 'V';         // 'N' in use, 'V' free
};

inline constexpr CampoRecord<RecListinoPers> kCampiListinoPers[] = {
    Testo<&RecListinoPers::Codice>(0, 15),      // s15
    Campo<&RecListinoPers::Prezzo>(16),         // f64
    Campo<&RecListinoPers::Giorno>(24),         // u16
    Campo<&RecListinoPers::Mese>(26),           // u16
    Campo<&RecListinoPers::Anno>(28),           // u16
    Riservato<RecListinoPers>(30, 2),           // zeros
    Campo<&RecListinoPers::Sconto1>(32),        // f32
    Campo<&RecListinoPers::Sconto2>(36),        // u8
    Campo<&RecListinoPers::Sconto3>(37),        // u8
    Riservato<RecListinoPers>(38, 14),          // zeros (40 to 51 included)
    Campo<&RecListinoPers::Succ>(52),           // i32
    Campo<&RecListinoPers::Riservato56>(56),    // i32
    Campo<&RecListinoPers::Cliente>(60),        // i32
    Campo<&RecListinoPers::Stato>(64),          // char
    Riservato<RecListinoPers>(65, 7),           // zeros
};
static_assert(ControllaTabellaRecord(kCampiListinoPers, DIM_LISTINO_PERS));

void ScriviListinoPersRecord(const RecListinoPers& l, TRecBuf& r);
void LeggiListinoPersRecord(const TRecBuf& r, RecListinoPers& l);

// One line of the loaded list: of Dati only the line part (code to third discount) counts.
struct RigaListinoPers {
  RecListinoPers Dati;
  RigaListinoPers* Psucc = nullptr;
  RigaListinoPers* Pprec = nullptr;
};

struct RecStatoListiniPers {
  RigaListinoPers* PrimaRigaListinoPers = nullptr;
  RigaListinoPers* UltimaRigaListinoPers = nullptr;
  // Whose list is loaded: the client CaricaListinoPers read, 99999999 when none was read (freed,
  // or lines added by hand). A document takes personal prices only from its own client's list.
  int32_t Cliente = NessunaRigaListino;
};
extern RecStatoListiniPers ListiniPers;

// The list freed and the state back to its start (the program's reset).
void AzzeraStatoListiniPers();

// "ARTCL" + n + "." + estensione, and its path in CartellaDocumenti.
std::string NomeFileListinoPers(const std::string& estensione);
std::string PercorsoListinoPers(const std::string& estensione);

// The key of a client (codes below 1 as 1): its first line, 99999999 when the file does not open or
// has no such record. With avvisa, "Codice interno fuori intervallo" when the code lies 120,000
// records or more past the end (a code no save could write).
int32_t LeggiKeyListinoPers(const std::string& nomeFile, const std::string& cartella, int32_t codice, bool avvisa);
// Writes the key under slot 56, filling a gap with 99999999; a code 120,000 or more records past
// the end shows "Codice interno fuori intervallo" and writes nothing. True when written.
bool ScriviKeyListinoPers(const std::string& nomeFile, const std::string& cartella, int32_t codice, int32_t valore);
// The client has a list (no warning).
bool ControllaListinoPers(int32_t cliente);
// Deletes both files: every client's list is gone.
void CancellaListiniPers();

void LiberaListinoPers();
// Empty code, zero price and discounts (the date stays).
void AzzeraRigaListinoPers(RigaListinoPers* riga);
// A cleared node dated today, appended at the end.
RigaListinoPers* AggiungiRigaListinoPers();
void TogliRigheVuoteListinoPers();
int ContaRigheListinoPers();

// The list replaced by the client's stored lines (records of another owner met in the chain are
// skipped, their next followed).
void CaricaListinoPers(int32_t cliente, bool avvisa);
// The loaded list is the client's (read by CaricaListinoPers for it).
bool ListinoPersDi(int32_t cliente);
// Writes the list as the client's (empty codes dropped). The key is checked before any line is
// written: a client whose key cannot be written gets nothing. False when nothing could be written
// (slot 56 busy, key out of range, file that cannot be opened) or a write failed (shown as
// "Impossibile salvare il listino personalizzato ..."). Damage met in the files (a detail file
// without record 0, a key pointing outside it or into another client's lines, a free list
// pointing at a line in use) is shown with the file's path and written around: another client's
// lines are never reused, the client's list starts afresh and its key is rewritten.
bool SalvaListinoPers(int32_t cliente);

// The client's list updated from the current document's lines (ListaRigheDoc) by the kind's
// option "Aggiornare i listini personalizzati" (ParametriDocumento.AggiornaListiniPers): 0 never,
// 1 when the client has a list, 2 always. Newer stored terms than the document's date stay; a
// credit note or a return (TestataDoc.NotaCredito) changes nothing.
void AggiornaListinoPersDoc(int32_t cliente, int giorno, int mese, int anno);

// An item code as the lists hold it: its first 15 characters, upper-cased.
std::string NormalizzaCodiceListinoPers(const std::string& codice);
// The loaded list's node of the item; nil when none.
RigaListinoPers* TrovaRigaListinoPers(const std::string& codice);
// "price date" and " (discounts)" when any is set; empty when the item has no node. The node's
// price is rounded in place by the kind's price format.
std::string FormattaPrezzoListinoPers(const std::string& codice);
std::string LeggiPrezzoListinoPers(const std::string& codice, const std::string& predefinito);
std::string LeggiScontiListinoPers(const std::string& codice, const std::string& predefinito);
