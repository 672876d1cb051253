#pragma once
// An item's code changed in the element entry window: where the old code is still at work, and
// the new code carried there before the item itself is saved with it.
//
// Still at work means: in the warehouse journal or the current-quantity file of any year kept
// (what "Ricalcola Quantità" and the inventory add up by code), in a client's personal price list
// (found by code), and in a line of a document not yet closed: an order or a quote not transferred
// (header updates 0), a delivery note not invoiced (its collected flag 0), an invoice whose
// warehouse posting is not made (update bit 1). Closed documents stay as they were issued: what
// they give back later goes to the item each line stores (LeggiArticoloRiga).
//
// The carry takes everything first (each year's slot for writing, the personal lists' slot 56,
// each document's named lock) and changes nothing unless it got all of it; then the years'
// journals and current-quantity files are rewritten with the code replaced (the movements keep
// their descriptions), the personal lists' lines renamed in place, the documents read and saved
// again with their lines of the item renamed. The item is saved by its caller only after all of
// it: a run cut short leaves the item on its old code, and the same change made again carries what
// is left.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive/qoglFatt.h"
#include "common/qoRegistraz.h"
#include "common/qoServizi.h"

struct ELEM;
struct RecArchivio;

// The rewrite of one year's journal (quantita false) or current-quantity file with the code da
// replaced by a, the movements' descriptions kept, under the year's slot its caller already holds
// for writing. True when the file was rewritten or the year has no such file. Registered by the
// warehouse's journal rewrite; unset, a code used in the journals is not changed.
using TRiscriviCodiceMag = std::function<bool(int anno, bool quantita, const std::string& da, const std::string& a)>;
extern ServizioDi<TRiscriviCodiceMag> RiscriviCodiceMag;

// Where a code is at work.
struct UsiCodiceArticolo {
  std::vector<int> Anni;                   // years whose journal or current-quantity file holds it
  std::vector<int32_t> Clienti;            // clients whose personal list holds it
  std::vector<RecContestoDoc> Documenti;   // open documents with a line of the item
  std::vector<std::string> Occupati;       // what could not be read (busy at another station)
  std::vector<std::string> Sospese;        // this station's suspended lines files holding it
  bool Vuoto() const { return Anni.empty() && Clienti.empty() && Documenti.empty() && Sospese.empty(); }
};

// The years, lists and open documents where the item (its code vecchio) is at work.
UsiCodiceArticolo CercaUsiCodiceArticolo(const std::string& vecchio, const ELEM* articolo);

// Before the item window saves the item recoded from vecchio to nuovo. True when the item may be
// saved with its new code: the old one is at work nowhere, or the user answered "Si" and it was
// carried everywhere. False, with the item to keep its old code, on "No", when the new code is
// another item's, or when anything was busy at another station (told, naming it) or could not
// be written.
// With rifiuto (a run over many items, the bulk change): no question is asked (the run was
// confirmed once), a new code that another item has is refused whether the old one is at work or
// not, and a refusal gives its reason in *rifiuto instead of showing it.
bool RiportaCodiceArticolo(const std::string& vecchio, const std::string& nuovo, const ELEM* articolo,
                           std::string* rifiuto = nullptr);
// Before a run over many elements (the bulk change, the imports' updates) saves an element's record
// text: when it is a warehouse item whose code in testo differs from vecchio (the code stored), the
// new code is carried as above, with no question. Empty when the text may be saved; otherwise
// "\"vecchio\" -> \"nuovo\": " and the reason, and the element is to be left as it was.
std::string RiportaCodiceElemento(RecArchivio* archivio, const ELEM* elemento, const std::string& vecchio,
                                  const std::string& testo);
// The same carry and the element's save as one posting, so that a kill or a full disk leaves the
// history on the old code with the item, or all of it on the new one (never the history moved and
// the item left behind, which would make the new code look like a deleted item's and refuse the
// same change made again). Built before the save; no posting when the code did not change.
class TRiportoCodice {
 public:
  TRiportoCodice(RecArchivio* archivio, const ELEM* elemento, const std::string& vecchio, const std::string& testo);
  // False: the posting could not start (the user was told); nothing is to be written.
  bool Attivo() const { return attivo_; }
  // Not empty: the new code could not be carried (RiportaCodiceElemento's words); the element is
  // to be left as it was.
  const std::string& Rifiuto() const { return rifiuto_; }
  // After the element was saved: true when everything stays (false: undone and told). This
  // station's suspended sales, which live outside the data folder, take the new code after the
  // commit.
  bool Conferma();

 private:
  std::optional<TRegistrazione> registrazione_;
  std::string rifiuto_;
  bool attivo_ = true;
};

// The code of a new item, or the new code of an item: the text that refuses it while an item
// deleted before still has movements in a year kept, open documents, personal prices or suspended
// sales under it (the rebuilds would give them to the new item); empty when the code is free or
// is a live item's (which the duplicate control looks after).
std::string CodiceArticoloOccupato(const std::string& codice);
// What stays under an item's code once it is deleted (empty when nothing): said at the deletion.
std::string UsiCodiceCancellato(const std::string& codice, const ELEM* articolo);
// The codes a deleted item left at work (movements of the years kept, personal lists, lines of
// open documents whose item is gone), gathered in one pass for a run that makes many items (the
// imports); a code a live item has is not among them.
std::set<std::string> CodiciArticoloOccupati();
// The same check for a run that makes many items (the imports): the codes gathered once, at the
// run's first new item.
class TCodiciOccupati {
 public:
  // The words that refuse a new item's code (empty when it is free).
  std::string Rifiuta(const std::string& codice);

 private:
  std::optional<std::set<std::string>> codici_;
};
