// The bulk updates of average daily sales, minimum stock and initial quantity (see qoPnMAgg.h).
#include "warehouse/qoPnMAgg.h"

#include <functional>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoglArch.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoPnMInv.h"

// Runs three bulk recalculations over the items selected in ArchArticoli: average daily sales,
// minimum stock and initial quantity. Each run first resolves predefined field codes to positions
// in the archive and stops with a message if a needed one is missing. It then hands a small
// calculation to PerOgniArticolo, which reads, changes and stores the records one by one, and ends
// in Chiudi, which logs the run and reports the outcome. The minimum stock is computed from the
// stored daily average, so the averages have to be up to date before that run.
const char* const kLogMediaVendite = "MediaVend.log";
// The extern declarations in the included header give these const pointers external linkage;
// without them a namespace-scope const would be private to this file.
const char* const kLogScortaMinima = "ScortaMin.log";
const char* const kLogQtaIniziale = "QtaIniziale.log";

namespace qoPnMAgg {
namespace {

// Predefined field codes, not positions: TrovaCampoDef turns each into the index used on the
// record. kVendutoGiorno links two runs, written by Media and read by Scorta.
enum : int {
  kScortaMinima = 12, kConsegnaGiorni = 13, kQtaIniziale = 21, kQtaAttuale = 22, kVendutoQta = 34,
  kVendutoGiorno = 37, kPrimaVendita = 38, kUltimaVendita = 39, kQtaInventario = 40,
};
constexpr const char* kErroreDati = " >>>Errore nei dati numerici<<<";

// Accepts only positions from 1 to Arita, so the 0 that Iniziale uses for "no source field" fails
// here.
bool Valido(const RecArchivio* a, int n) { return a && n >= 1 && n <= a->Arita; }
// Indexes DatiCampi without a check of its own, so n must have passed Valido first.
int Formato(const RecArchivio* a, int n) { return a->DatiCampi[static_cast<size_t>(n)].ARRNM; }

// A field read as a date, packed; 0 for an empty field. False when the text is not a date.
bool DataCampo(const RecArchivio* a, const std::string& testo, int n, int32_t& data) {
  std::string c;
  EstraiCampoRecordTrim(a, testo, n, c);
  data = 0;
  if (c.empty()) return true;
  int16_t g = 0, m = 0, y = 0;
  // Unreadable text makes the caller skip the item, unlike an empty date, which goes on into the
  // calculation as 0.
  if (!LeggiData(c, g, m, y)) return false;
  data = CompattaData(g, m, y);
  return true;
}

// The common frame: the progress bar, the record file opened once, each selected element read,
// worked by calcola (false: skipped) and stored. Sets errore when an item was skipped.
void PerOgniArticolo(RecArchivio* a, TProgressBar* barra, bool& errore,
                     const std::function<bool(std::string& testo)>& calcola) {
  if (Screen) Screen->SetCursor(crHourGlass);
  int passo = 0;
  if (barra) {
    barra->Min = 0;
    // The lower limit of 1 keeps the bar's range from collapsing when nothing is selected.
    barra->Max = std::max(ContaValidoSel(a->PElemtr), 1);
    barra->Position = 0;
    barra->Visible = true;
    barra->Changed();
  }
  if (!ApriArchivio(a, true, false)) {
    if (Screen) Screen->SetCursor(crDefault);
    return;
  }
  try {
    std::string testo;
    for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
      // Unselected elements do not advance the bar, which matches Max being the count of selected
      // ones.
      if (!e->ValidoSel) continue;
      if (barra) AvanzaBarraProgresso(*barra, ++passo);
      LeggiRecordElemento(a, e, testo);
      if (!calcola(testo)) {
        errore = true;
        // Skipping the store leaves the record on file as it was; the loop carries on with the
        // next item.
        continue;
      }
      AggiornaElemento(a, e, testo);
    }
  } catch (...) {
    // The archive is closed and the cursor restored before rethrowing, so an exception from a
    // read, a calculation or a store does not leave the record file open.
    CHIUDI_ARC_REC(a);
    if (Screen) Screen->SetCursor(crDefault);
    throw;
  }
  CHIUDI_ARC_REC(a);
  if (Screen) Screen->SetCursor(crDefault);
  if (barra) {
    barra->Position = barra->Max;
    barra->Changed();
  }
}

// Shared ending of the three runs. The error marker goes between the description and the item
// count in the log line, and the closing message appears after the error report even when items
// were skipped.
void Chiudi(RecArchivio* a, const char* log, const std::string& riga, bool errore, const std::string& fine) {
  ScriviLogDoppio(4, log, riga + (errore ? kErroreDati : "") + " dei " + FormattaArticoliRicercati(a->PElemtr));
  SegnalaDatiErrati(errore, "");
  MostraMessaggio(fine);
}

std::string DataBreve(TDateTime d) {
  int y, m, g;
  DecodeDate(d, y, m, g);
  return FormattaData(g, m, y);
}

}  // namespace

bool Media(const OpzioniAggiornaArticoli& o, TProgressBar* barra) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  const int cVend = TrovaCampoDef(a, kVendutoQta), cMedia = TrovaCampoDef(a, kVendutoGiorno);
  const int cPrima = TrovaCampoDef(a, kPrimaVendita), cUltima = TrovaCampoDef(a, kUltimaVendita);
  // The last sale field is required only when no fixed end date was chosen, because only then is
  // it read.
  if (!Valido(a, cVend) || !Valido(a, cMedia) || !Valido(a, cPrima) || (!o.AllaData && !Valido(a, cUltima))) {
    MostraErrore("Campi anagrafica articoli non definiti");
    return false;
  }
  int y, m, g;
  DecodeDate(o.Data, y, m, g);
  // Packed the same way as DataCampo packs the record dates, so both ends of the period reach the
  // calculation in one form.
  const int32_t scelta = CompattaData(g, m, y);
  bool errore = false;
  PerOgniArticolo(a, barra, errore, [&](std::string& testo) {
    double venduto = 0;
    int32_t inizio = 0, fine = scelta;
    if (!EstraiValoreCampo(a, venduto, testo, cVend)) return false;
    if (!DataCampo(a, testo, cPrima, inizio)) return false;
    // With a fixed date, fine keeps scelta for each item; otherwise the item's own last sale
    // replaces it.
    if (!o.AllaData && !DataCampo(a, testo, cUltima, fine)) return false;
    // The inventory's rule: a first sale on the end date counts one day.
    const double media = VendutoMedioGiornaliero(venduto, inizio, fine);
    // The display format is derived from the average itself as well as from the field's format, so
    // it is worked out per item.
    ScriviCampo(a, testo, FormattaNumero(FormatoVendutoGiornaliero(media, Formato(a, cMedia)), true, media), cMedia);
    return true;
  });
  const std::string riga = "Calcola la Media delle Vendite: " +
                           (o.AllaData ? std::string(" \"alla data del: ") + DataBreve(o.Data) + "\""
                                       : std::string(" \"alla data dell'ultima vendita\""));
  Chiudi(a, kLogMediaVendite, riga, errore, "Aggiornamento Media Vendite terminato");
  return true;
}

bool Scorta(TProgressBar* barra) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  const int cScorta = TrovaCampoDef(a, kScortaMinima), cGiorni = TrovaCampoDef(a, kConsegnaGiorni);
  const int cMedia = TrovaCampoDef(a, kVendutoGiorno);
  if (!Valido(a, cScorta) || !Valido(a, cGiorni) || !Valido(a, cMedia)) {
    MostraErrore("Campi anagrafica articoli non definiti");
    return false;
  }
  bool errore = false;
  PerOgniArticolo(a, barra, errore, [&](std::string& testo) {
    double giorni = 0, media = 0;
    // Both factors must be readable, otherwise the item keeps its old minimum stock.
    if (!EstraiValoreCampo(a, giorni, testo, cGiorni) || !EstraiValoreCampo(a, media, testo, cMedia)) return false;
    // Delivery days times average daily sales: 5 days at 2.4 a day give 12, written in the format
    // of the minimum stock field.
    ScriviCampo(a, testo, FormattaNumero(Formato(a, cScorta), true, giorni * media), cScorta);
    return true;
  });
  Chiudi(a, kLogScortaMinima, "Calcola Scorta Minima ", errore, "Aggiornamento Scorta Minima terminata");
  return true;
}

bool Iniziale(const OpzioniAggiornaArticoli& o, TProgressBar* barra) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  const int cIniz = TrovaCampoDef(a, kQtaIniziale);
  const int cSorg = o.Sorgente == 0 ? TrovaCampoDef(a, kQtaAttuale) : o.Sorgente == 1 ? TrovaCampoDef(a, kQtaInventario) : 0;
  // A typed value needs no source field, so cSorg is checked only below 2. A negative Sorgente
  // gets position 0 and is refused here.
  if (!Valido(a, cIniz) || (o.Sorgente < 2 && !Valido(a, cSorg))) {
    MostraErrore("Campo anagrafica articoli non definito");
    return false;
  }
  static const char* const kVoci[3] = {"utilizza la quantità attuale", "utilizza la quantità da inventario",
                                       "utilizza:"};
  std::string voce = kVoci[o.Sorgente < 0 || o.Sorgente > 2 ? 0 : o.Sorgente];
  if (o.Sorgente == 2) voce += " " + o.Valore;
  const std::string riga = "Calcola Quantità Iniziale:  \"" + voce + "\"";
  double digitato = 0;
  // The typed text is converted once, before the archive is opened, and the result serves each
  // item. Chiudi still runs after a failed conversion, so the attempt is logged with the error
  // marker.
  bool errore = o.Sorgente == 2 && !ConvertiTestoNumero(TogliSpazi(o.Valore), digitato, 17);
  // An unreadable typed value writes nothing at all.
  if (!errore)
    PerOgniArticolo(a, barra, errore, [&](std::string& testo) {
      double q = digitato;
      if (o.Sorgente < 2 && !EstraiValoreCampo(a, q, testo, cSorg)) return false;
      ScriviCampo(a, testo, FormattaNumero(Formato(a, cIniz), true, q), cIniz);
      return true;
    });
  Chiudi(a, kLogQtaIniziale, riga, errore, "Aggiornamento Quantità Iniziale terminata");
  // False here means the typed value did not convert. Items skipped for an unreadable source
  // quantity still give true.
  return !errore || o.Sorgente != 2;
}

}  // namespace qoPnMAgg

bool CalcolaMediaVendite(const OpzioniAggiornaArticoli& o, TProgressBar* barra) { return qoPnMAgg::Media(o, barra); }
bool CalcolaScortaMinima(TProgressBar* barra) { return qoPnMAgg::Scorta(barra); }
bool AggiornaQuantitaIniziale(const OpzioniAggiornaArticoli& o, TProgressBar* barra) {
  return qoPnMAgg::Iniziale(o, barra);
}
