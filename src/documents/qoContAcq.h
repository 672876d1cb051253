#pragma once
// Posting of purchase invoices (kind 5) and purchase delivery notes (kind 6) from the detail
// window: the goods into the warehouse and, for invoices, the supplier's account statement, the
// due dates and the cash-journal rows, as the four boxes of the page "Vari" choose.
//
// What a posting did is kept in the header's postings byte (bit 1 warehouse, 2 account statement,
// 3 cash journal, 4 due dates). A bit is set only when its posting wrote, and a posting whose bit
// is set is not run again; the document counts as posted once every ticked posting went through.
//
// Posting settings of a purchase invoice: one text of at most 80 characters, the first 45 in the
// header's first destination line (offset 92), the rest in its second (offset 210):
//   <the posting frame's rows> S|N "Scadenze" | S|N "Prima nota contabile" | S|N "Estratto Conto" |
//   <due-date register> | S|N "Magazzino" |
// The frame's part is the frame's own; while the frame is absent it is kept as it was read.
#include "common/qoServizi.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglFatt.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TControl;
class TFormMfat3;
class TStringGrid;
class TWinControl;

// One row of the posting frame: A "Imponibile", B "Imposta", C "Totale", D "Pagamento".
struct RigaFramePnco {
  bool Attiva = false;
  std::string Conto;   // the account's number, or a text whose first three characters are it
  std::string Codice;  // movement code
};

// The cash journal's posting frame; empty until the cash journal registers it. Each host puts its
// own frame on its own page and hands it back to the other calls. Without it the detail window's
// page "Prima Nota" and box "Prima nota contabile" stay hidden.
struct RecServiziFramePnco {
  // A new frame on the page, owned by it.
  Servizio<TControl*(TWinControl& pagina)> CreaFrameDatPnco{"CreaFrameDatPnco"};
  // Fills the four rows from the coded text (blank: the default given, else the built-in one of a
  // purchase, a counter sale or any other posting).
  Servizio<void(TControl& frame, const std::string& righe, const std::string& predefinito, bool acquisto,
                bool venditaDettaglio)>
      InizioFrameDatPnco{"InizioFrameDatPnco"};
  // The coded text of the four rows; the default saved in the frame, if any, into predefinito.
  Servizio<std::string(TControl& frame, std::string& predefinito)> FineFrameDatPnco{"FineFrameDatPnco"};
  // Row 0 (A) to 3 (D).
  Servizio<RigaFramePnco(TControl& frame, int riga)> RigaFrameDatPnco{"RigaFrameDatPnco"};
  // Rows enabled or locked, row D hidden (the host has no payment posting).
  Servizio<void(TControl& frame, bool abilita)> AbilitaFrameDatPnco{"AbilitaFrameDatPnco"};
};
extern RecServiziFramePnco ServiziFramePnco;

// Posting bits of the header's postings byte.
constexpr int BIT_MAGAZZINO = 1, BIT_ESTRATTO_CONTO = 2, BIT_PRIMA_NOTA = 3, BIT_SCADENZE = 4;

struct RecContAcq {
  // The frame's part of the posting text as read from the header (kept while there is no frame).
  std::string TestoFrame;
  // The document has been posted (its boxes are then locked).
  bool Contabilizzato = false;
};
extern RecContAcq ContabAcq;

// Decoded posting settings; a field left blank in the text stays as in the default.
struct ImpostazioniContabili {
  std::string Frame;
  bool Scadenze = false, PrimaNota = false, EstrattoConto = false, Magazzino = false;
  int Registro = 2;
};
std::string ComponiImpostazioniContabili(const ImpostazioniContabili& imp);
// The text split over the two header fields (45 + 35) and read back.
void ScriviImpostazioniTestata(const std::string& testo);
std::string LeggiImpostazioniTestata();
// Decodes text into imp; fields that are blank (or a register out of 1..9999) keep imp's value.
void ScomponiImpostazioniContabili(const std::string& testo, ImpostazioniContabili& imp);

// Statement description: "V/s " + the supplier's number (24 at most), else "V/s Nota di Credito"
// or "V/s Fattura"; the due dates in " [...]" when given and not a credit note.
std::string DescrizioneMovimentoFornitore(const std::string& numeroFornitore, bool notaCredito,
                                          const std::string& scadenze);
// "Contabilizza doc. (M/E/P/S)" with the letters of the ticked boxes.
std::string DidascaliaContabilizza(bool mag, bool ec, bool pn, bool sc);
// The reference earlier versions wrote for a purchase invoice: "<first letter of the kind's
// name>.<number text> di <document date> ". It names no supplier, so an undo that finds rows by
// it checks their amounts too.
std::string RiferimentoPrimaNotaData();
// The arguments of a warehouse posting of the current document (header and lines); with the
// journal, the costs net of the header's discounts.
// Its movements carry the document's key (ChiaveMagazzinoDoc), the posting's and its undo's alike.
ArgRegistraMag ArgomentiMagazzinoDoc(int tipo, bool giacenza, bool giornale, bool negativo, bool differito);
// The current document as its warehouse movements know it: kind, year, series and number.
ChiaveDocMag ChiaveMagazzinoDoc();

// The events and the menu command of the posting on the detail window (called once by its constructor).
void PreparaContabilizzazione(TFormMfat3& f);
void AbilitaContabilizzazione();
void LeggiImpostazioniContabili();
void SalvaImpostazioniContabili(bool aFornitore);
bool ControllaContiPrimaNota();
// soloMagazzino: the button "Magazzino" (the warehouse alone, posted status unchanged).
void ContabilizzaDocAcquisto(bool soloMagazzino);
// The two commands: "Contabilizza doc." (with its questions) and "Magazzino".
void ComandoContabilizza();
void ComandoMagazzino();

void AzzeraStatoContAcq();
