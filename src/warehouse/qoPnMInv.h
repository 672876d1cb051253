#pragma once
// A year's warehouse movements turned into item figures, and item figures turned into movements:
//
//   CalcolaDatiInventario    the journal ("PnotaMag.a" + yy) summed per selected item into its
//                            stock, the weighted average cost (or sale price), and on request
//                            the loaded and sold figures, sale dates and daily sale;
//   RicalcolaQtaDaMovimenti  the current-quantity file ("PnotaMag.q" + yy) summed per selected
//                            item into a quantity field;
//   RiportaSaldiFile         each selected item's quantity carried into the journal or the
//                            current-quantity file as one kind-2 movement ("da inventario",
//                            "DA_INV"; in the realignment "da Riallinea Magazzino", "DA_RLL").
//
// The runs work on the selected elements of the items archive's current list (ArchArticoli from
// PElemtr). Item fields are reached by their predefined numbers: 1 code, 3 description, 4 unit,
// 5 VAT, 16 to 19 categories, 21 initial, 22 current and 40 inventory quantity (the per-warehouse
// quantities are the physical fields after 22 and 40), 28 last cost, 31 to 39 load and sale
// figures, 41 inventory average cost. A movement finds its item through a code index built once
// per run. Numbers are written with the field's own format, empty when zero.
//
// Movement kinds 3, 4, 5 and 7 take goods out; every other kind brings them in. The balances of a
// carry are appended to their file as one change (AccodaMovimentiMag): a carry stopped halfway
// leaves the file as it was.
#include <string>
#include <vector>

#include "platform/os/Clock.h"

struct RecArchivio;
struct RecMovMag;
class TProgressBar;

// The options of a run, as the windows' controls give them.
struct OpzioniInventario {
  int Quantita = 0;          // quantity item: 0 field 40, 1 field 22, 2 field 21, 3 one warehouse's
                             // current quantity, 4 one warehouse's inventory quantity
  int Media = 0;             // average item: 0 field 41, 1 field 31, 2 field 36 (carry: 28)
  int Magazzino = 1;         // the warehouse of items 3 and 4, from 1
  bool AnnoIntero = true;    // "Analizzare l'intero anno"; else up to DataFine
  int Anno = 0;              // the year of the whole-year run and of a carry
  TDateTime DataFine = 0;    // the end date of the date run
  bool MostraErrori = false;       // "Visualizzare ... errate"
  bool AggiornaAnagrafica = false; // "Aggiornare anche gli altri campi dell'anagrafica"
  bool QtaIniziale = false;        // "Inserire il risultato anche nella Quantità Iniziale"
  bool NomeCampi = false;          // "Inserire l'anno nel nome del campo" (shown and ticked)
  bool Negative = true;            // "Riportare anche le quantità negative"
  bool Interattivo = true;         // a run from a window: progress bar, messages, kind-11 movements
  bool Riallineamento = false;     // balances dated today (the realignment date), "DA_RLL"
};

// Physical field of the quantity item (0 when the archive lacks it) and of the average item.
int CampoQuantitaInventario(const RecArchivio* a, int voce, int magazzino);
int CampoMediaInventario(const RecArchivio* a, int voce, bool riporto);
// The texts of the items as the windows show them ("-" for a field without a name).
std::string VoceQuantitaInventario(const RecArchivio* a, int voce, bool riporto, bool conCombo);
std::string VoceMediaInventario(const RecArchivio* a, int voce, bool riporto);

// The figures of the selected items (ELEM QtaAtt, TotQta, TotCst, loaded and sold figures, sale
// dates) from the movements of the journal or (quantita) of the current-quantity file, without
// writing them: the pass the calculation and the recalculation make.
void AccumulaMovimentiInventario(const OpzioniInventario& o, bool quantita);
// The calculation over the journal. negato writes the stock with its sign reversed into the
// quantity field. True when the items were written.
bool CalcolaDatiInventario(const OpzioniInventario& o, bool negato, TProgressBar* barra = nullptr);
// The recalculation over the current-quantity file. True when the items were written.
bool RicalcolaQtaDaMovimenti(const OpzioniInventario& o, bool negato, TProgressBar* barra = nullptr);
// The carry into the journal (fileQuantita off) or the current-quantity file of o.Anno. True
// when it ran to the end (balances written, or none to write).
bool RiportaSaldiFile(const OpzioniInventario& o, bool fileQuantita, TProgressBar* barra = nullptr);
// Journal, then current-quantity file; the second only when the first ran. The delivery notes
// open at the end of the year closed are found once for both; run from the window (Interattivo),
// before anything is written, those not marked invoiced are named and the user confirms them,
// marks those already invoiced (as a transfer marks its sources) or stops the carry.
bool RiportaSaldiMagazzino(const OpzioniInventario& o, TProgressBar* barra = nullptr);

// The average daily sale: sold / days from the first sale to the end date, a first sale on the
// end date counting one day; 0 without a sale, or with a first sale after the end date.
double VendutoMedioGiornaliero(double venduto, int32_t primaVendita, int32_t dataFine);
// The format code of field 37 for a value: 1 above 1000 or with fraction below 0.01, else 10,
// or the field's own code when higher.
int FormatoVendutoGiornaliero(double valore, int formatoCampo);

// The list of wrong movements of a journal run: headed (conPrezzo: "REGISTRAZIONI DI PRIMA NOTA
// ERRATE" with the price column, else ">>> Movimenti  Errati <<<"), saved in the program folder as
// "ErrPnMInv.tmp", shown and deleted; nothing when inactive or empty.
class ElencoErroriPnM {
 public:
  ElencoErroriPnM(bool attivo, bool conPrezzo);
  bool Attivo() const { return attivo_; }
  void Aggiungi(const RecMovMag& m, const char* motivo);
  void Mostra(const std::string& caption) const;

 private:
  bool attivo_, prezzo_;
  int voci_ = 0;
  std::vector<std::string> righe_;
};

// Log files of the runs.
extern const char* const kLogCalcoloInventario;  // "CalcQInv.log"
extern const char* const kLogSaldiMagazzino;     // "SaldiMag.log"
extern const char* const kLogQtaAttuale;         // "CalcQAtt.log"
extern const char* const kFileErroriPnMInv;      // "ErrPnMInv.tmp"
