#pragma once
// Posting of a counter sale: the lines of the grid go straight into the warehouse journal (kind 5,
// "V-" + number, or "S-" + number for the unloading) and, in sale mode with "I conti di Prima Nota
// Contabile", into the cash journal by the rows of the page "Prima Nota"; then the grid is emptied
// and the number goes up by one.
//
// Stock and cash rows are one posting, their cash cards taken before it: a card held on another
// station is asked about before anything moves, and given up leaves the sale whole for another try
// (nothing posted, the lines and the number kept); a write that fails undoes both. Rows that cannot
// be posted for a reason of their own (no account) are told with account, code and amount, to be
// entered by hand, and the rest of the sale stands (so a second "Aggiorna" never posts the stock
// twice).
#include <string>
#include <vector>

class TControl;
class TBlocchiSchede;
struct ArgRegistraMag;
class TFormVenDet;

// One row (A to D) of the posting frame as a window posts it: the annotation's end, the amount,
// the date and the flags of RegistraPrimaNota (mirror entry, its receipt direction, warning on a
// zero amount). Posta false leaves the row out whatever its tick.

struct VocePnotaBanco {
  std::string Nota;
  double Importo = 0;
  int Giorno = 0, Mese = 0, Anno = 0;
  bool Specchio = false, Incasso = false, AvvisaZero = false;
  bool Posta = true;
};
// The stock posting a and the ticked rows of frame (none when null) as one posting, the cash cards
// taken first: false, told as nonRegistrato + why, when nothing was posted. Rows that did not reach
// the cards for a reason of their own (no account) come back in nonRegistrate, the rest posted.
bool RegistraMagazzinoPnota(const ArgRegistraMag& a, TControl* frame, const std::string& base,
                            const VocePnotaBanco (&voci)[4], const std::string& nonRegistrato,
                            std::vector<std::string>& nonRegistrate);
// Takes into schede the cash cards the ticked rows of the frame will write (RegistraVociPnota), a
// busy one asked about; false when one was given up. Taken before the posting that writes them.
bool PrendiSchedeVociPnota(TControl& frame, TBlocchiSchede& schede, const VocePnotaBanco (&voci)[4]);
// The ticked rows of the frame posted in order with annotation base + Nota; the rows that did not
// reach the cards come back as "conto X, codice Y, importo Z", for the caller to tell.
std::vector<std::string> RegistraVociPnota(TControl& frame, const std::string& base, const VocePnotaBanco (&voci)[4]);
// The error of the rows RegistraVociPnota could not post: the heading, at most the first three
// rows and how many more, and where the accounts and codes are set.
void SegnalaRighePnota(const std::string& intestazione, const std::vector<std::string>& righe);

// The number as the movements and annotations show it: "07", in network use "2/07".
std::string NumeroVenditaTesto(int numero);
// The ticked rows A to C of the posting frame have account and code, or the operator goes on
// anyway ("Conti Prima Nota non definiti. Continuo"). Only when the rows are in use.
bool ControllaContiPnota(TFormVenDet& f);
// Whether every ticked row of the posting frame has its account and code; else asks "Conti Prima
// Nota non definiti. Continuo" (the counter sale and the goods loading).
bool ContiFramePnotaDefiniti(TControl& frame);
// Posts the sale; true when the warehouse took it (the grid is then empty for the next sale).
// incassato, when given, is what the register took on a receipt with a rounding discount: the
// cash rows' total and takings are that amount.
bool AggiornaVendita(TFormVenDet& f, const double* incassato = nullptr);
// "&Aggiorna Magazzino": the check of the rows, then the posting.
bool AggiornaMagazzinoVendita(TFormVenDet& f, const double* incassato = nullptr);
// "Stampa Scontrino": the fiscal receipt of the lines, then (when it was issued and the goods are
// to be unloaded) the posting with the prices scaled by the receipt's rounding discount. A
// customer return is not printed on the receipt.
void ScontrinoVendita(TFormVenDet& f, bool subito);
// With several warehouses: "Scelta Magazzini" (sposta false) gives each line the warehouse to
// unload (column 12); "Sposta Merce fra Magazzini" (sposta true) moves the lines' goods between
// warehouses, the warehouse window posting the move itself.
void MagazziniRigheVendita(TFormVenDet& f, bool sposta);
