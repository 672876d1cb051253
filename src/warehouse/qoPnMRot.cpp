// The stock rotation's calculation, view and sort (see qoPnMRot.h).
#include "warehouse/qoPnMRot.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoPnMInv.h"

// Computes the stock rotation as a table of texts: a heading row, the item rows, then a blank row,
// "Totali" and "Media". Prepara must come first, as it fixes this layout and stores each item's
// row number in the item list. Elabora replays the year's movements into one Stato per row,
// derives the figures, and can write three of them back to the item archive through that row
// number. Vista and Ordina then work on the texts alone. Column positions in this array are used
// as plain numbers throughout, so inserting a title shifts them all.
const char* const kTitoliRotazione[kColonneRotazione] = {
    "N.",           "Cod. Articolo", "Descrizione",      "Rotazione Val",     "Rotazione Q.tà",
    "Giacenza Media gg", "Carico Q.tà", "Venduto Q.tà",   "Giacenza",          "Costo Medio",
    "Inventario",   "Valore Carico", "Valore Venduto",   "Margine",           "Margine %",
    "Ricarico %",   "Redditività %", "Media gg Vend",    "Prev gg Vend",      "Prev/Vend mensile",
    "Prev/Vend annuale", "Disponibilità gg", "Data Iniziale", "N. giorni",    "Scorta Media"};
const char* const kLogRotazione = "RtzMag.log";

namespace qoPnMRot {
namespace {

// Codes of archive fields, not positions: TrovaCampoDef turns them into a position in the current
// archive, and a result below 1 is treated as a missing field.
enum : int { kCodice = 1, kDescrizione = 3, kNoInventario = 20, kRotQ = 65, kGiacGG = 66, kRotV = 67 };

// The running figures of an item, each rounded as its cell shows it.
struct Stato {
  bool Mosso = false;
  // Dates in compact form: they can be compared as numbers, but must be converted before counting
  // days.
  int32_t Primo = 0, Ultimo = 0;
  // GiacGiorni adds up stock times days held, the basis of the average stock. Prev adds up the
  // quantities sold, each multiplied by the days since the first movement, so recent sales weigh
  // more.
  double CarQ = 0, VenQ = 0, Giac = 0, GiacGiorni = 0, CarV = 0, VenV = 0, Prev = 0;
};

// Types 3, 4, 5 and 7 take goods out and all the others bring them in, including type 0, which
// Elabora uses with quantity 0 to close the period.
bool Scarico(int tipo) { return tipo == 3 || tipo == 4 || tipo == 5 || tipo == 7; }

// The days from a to b (0 when b is not later), plus one when a is the period's first day: that
// day counts as held too.
int Giorni(int32_t a, int32_t b, int32_t inizio) {
  // From 5 to 15 January gives 10 days; from 1 to 11 January gives 10, plus the one added below,
  // 11.
  const int n = a > 0 && b > a ? static_cast<int>(std::lround(ConvertiDataCompatta(b) - ConvertiDataCompatta(a))) : 0;
  return n + (a == inizio ? 1 : 0);
}

struct Formati {
  // The formats are read from the settings when the object is built, so a run of Elabora rounds
  // consistently from start to end.
  int Q = ParametriSys.FormatoQuantita, V = ParametriSys.FormatoImporti, P = ParametriSys.FormatoPercentualiNeg;
  double Qta(double x) const { return ArrotondaNumero(Q, x); }
  double Val(double x) const { return ArrotondaNumero(V, x); }
};

// False when d is older than the row's last movement.
bool Applica(Stato& s, int tipo, double q, double prezzo, double costo, int32_t d, int32_t inizio, const Formati& f) {
  const bool scarico = Scarico(tipo);
  const double segno = scarico ? -q : q;
  // The first movement only sets the starting figures: no stock was held before it, so no days are
  // counted. A sale here enters Prev with weight 1.
  if (!s.Mosso) {
    s.Mosso = true;
    s.Primo = s.Ultimo = d;
    if (scarico) {
      s.VenQ = f.Qta(q), s.VenV = f.Val(q * prezzo), s.Prev = f.Qta(q);
    } else {
      s.CarQ = f.Qta(q), s.CarV = f.Val(q * costo), s.Prev = 0;
    }
    s.Giac = f.Qta(segno);
    s.GiacGiorni = 0;
    return true;
  }
  // Tested before anything is changed, so a refused movement leaves the figures intact. Movements
  // of the same date are accepted in any order.
  if (d < s.Ultimo) return false;
  // The old stock is charged for the days up to this movement, so this must precede the updates of
  // Ultimo and Giac. Loading 10 on 5 January and selling 4 on the 15th adds 10 x 10 = 100, and
  // leaves a stock of 6.
  s.GiacGiorni = f.Qta(s.GiacGiorni + Giorni(s.Ultimo, d, inizio) * s.Giac);
  s.Ultimo = d;
  s.Giac = f.Qta(s.Giac + segno);
  if (scarico) {
    s.VenQ = f.Qta(s.VenQ + q);
    s.VenV = f.Val(s.VenV + q * prezzo);
    // The weight is at least 1, otherwise a sale on the day of the first movement would vanish
    // from the forecast. In the example above the 4 pieces weigh 10 days and add 40.
    s.Prev = f.Qta(s.Prev + std::max(1, Giorni(s.Primo, d, inizio)) * q);
  } else {
    s.CarQ = f.Qta(s.CarQ + q);
    s.CarV = f.Val(s.CarV + q * costo);
  }
  return true;
}

// x rounded in place with the code, its text empty when zero.
std::string Cella(double& x, int codice) { return ArrotondaFormatta(x, codice, true); }
std::string Perc(double& x, int codice) { return AggiungiSuffissoSpazio(Cella(x, codice), "%"); }
// A ratio shown rounded while the figures computed from it go on from its exact value, so that
// no figure is rounded twice.
std::string Mostra(double x, int codice) { return Cella(x, codice); }
// Takes x by value, so the rounding done inside Perc does not reach the caller's variable.
std::string MostraPerc(double x, int codice) { return Perc(x, codice); }

// "F / A" for 30 or 365 days.
std::string PrevisioneVendita(double prev, double media, int giorni) {
  const double fz = prev * giorni, az = media * giorni;
  if (NumeroZero(fz) && NumeroZero(az)) return "";
  // Both numbers share one format, chosen by the smaller: 6 and 15 use code 21, because 6 is under
  // 10. The mark "(-) " is then added, since the average of 15 exceeds the forecast of 6 by more
  // than 0.005.
  const int codice = fz >= 10 && az >= 10 ? 0 : fz >= 1 && az >= 1 ? 21 : 10;
  const double fr = ArrotondaNumero(codice, fz), ar = ArrotondaNumero(codice, az);
  return std::string(az - 0.005 > fz ? "(-) " : "") + FormattaNumero(codice, false, fr) + " / " +
         FormattaNumero(codice, false, ar);
}

// A figure cell read back as a signed number: "(-) " and a trailing " %" dropped, of "F / A"
// the first.
double ValoreCella(const std::string& cella) {
  std::string s = TogliSpazi(cella);
  // The mark says that the average exceeds the forecast, not that the number is negative, so "(-)
  // 6 / 15" is read as 6.
  if (s.rfind("(-)", 0) == 0) s = TogliSpazi(s.substr(3));
  const size_t fine = s.find_first_of(" /%");
  if (fine != std::string::npos) s.resize(fine);
  return LeggiNumeroOZero(s, 17);
}

}  // namespace

RigheRotazione Prepara(RecArchivio* a) {
  RigheRotazione righe(1, std::vector<std::string>(kColonneRotazione));
  for (int c = 0; c < kColonneRotazione; ++c) righe[0][static_cast<size_t>(c)] = kTitoliRotazione[c];
  if (a) {
    // An archive without this field gives a position outside 1..Arita, and then no item is
    // excluded.
    const int cNoInv = TrovaCampoDef(a, kNoInventario);
    std::string v;
    for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
      if (!e->ValidoSel) continue;
      if (cNoInv >= 1 && cNoInv <= a->Arita) {
        LeggiCampoElementoTrim(a, e, cNoInv, v);
        if (v == "1") {
          // The item is deselected in the archive's own list, not just left out of the table, so
          // later passes over the selection skip it too.
          e->ValidoSel = false;
          continue;
        }
      }
      std::vector<std::string> r(kColonneRotazione);
      // The heading already occupies row 0, so the size before the insertion is both the row index
      // and the number shown.
      const int n = static_cast<int>(righe.size());
      r[0] = std::to_string(n);
      LeggiCampoDefElemento(a, e, kCodice, v);
      r[1] = TogliSpazi(v);
      LeggiCampoDefElemento(a, e, kDescrizione, v);
      r[2] = TogliSpazi(v);
      // QtaAtt is borrowed to hold the row number. Elabora reads it back when updating the
      // archive, so nothing may overwrite it in between.
      e->QtaAtt = n;
      righe.push_back(std::move(r));
    }
  }
  for (const char* riga : {"", "Totali", "Media"}) {
    righe.emplace_back(kColonneRotazione);
    righe.back()[2] = riga;
  }
  return righe;
}

EsitoRotazione Elabora(const OpzioniRotazione& o, RigheRotazione& righe, bool& riscrivere, TProgressBar* barra) {
  riscrivere = false;
  const Formati f;
  int anno = o.Anno, g = 31, m = 12;
  // For a partial year the end date also decides the year, and o.Anno is ignored; counting still
  // starts from 1 January of that year.
  if (!o.AnnoIntero) DecodeDate(o.DataFine, anno, m, g);
  const int32_t fine = CompattaData(g, m, anno), inizio = CompattaData(1, 1, anno);
  // Takes off the heading and the three closing rows, so the table must come from Prepara with its
  // layout untouched.
  const int n = static_cast<int>(righe.size()) - 4;  // item rows 1..n
  RecArchivio* a = ArchArticoli;
  int c65 = 0, c66 = 0, c67 = 0;
  bool aggiorna = o.AggiornaCampi && a;
  if (aggiorna) {
    c65 = TrovaCampoDef(a, kRotQ), c66 = TrovaCampoDef(a, kGiacGG), c67 = TrovaCampoDef(a, kRotV);
    // With none of the three fields in the archive there is nothing to write, so the update is
    // dropped here, and the log entry with it.
    aggiorna = c65 > 0 || c66 > 0 || c67 > 0;
  }
  const int32_t movimenti = ContaMovimentiMag(anno, false);
  if (movimenti <= 0) {
    MostraErrore("Prima nota non trovata");
    return EsitoRotazione::NonTrovata;
  }
  ElencoErroriPnM errori(o.MostraErrori, true);
  if (Screen) Screen->SetCursor(crHourGlass);
  int passo = 0;
  if (barra) {
    barra->Min = 0;
    // One step per movement plus one per item; the minimum of 1 avoids an empty range.
    barra->Max = std::max(movimenti + n, 1);
    barra->Position = 0;
    barra->Visible = true;
    barra->Changed();
  }
  // Empties the figures but keeps number, code and description, so the same table can be
  // calculated again.
  for (int r = 1; r <= n + 3; ++r)
    for (int c = 3; c < kColonneRotazione; ++c) righe[static_cast<size_t>(r)][static_cast<size_t>(c)].clear();
  std::unordered_map<std::string, int> indice;
  indice.reserve(static_cast<size_t>(n) * 2);
  // Going backwards, the lowest row is written last: a code present in rows 2 and 5 ends up
  // pointing to 2, and row 5 gets no movements.
  for (int r = n; r >= 1; --r) indice[righe[static_cast<size_t>(r)][1]] = r;  // the first row wins
  std::vector<Stato> stati(static_cast<size_t>(n) + 1);

  bool fuoriOrdine = false;
  if (ApriPnotaMag(anno, true, false)) {
    try {
      RecMovMag mv;
      for (int32_t k = 1; !fuoriOrdine && LeggiMovimentoMag(k, mv); ++k) {
        // The bar moves every 256 movements, to keep the redrawing from slowing the reading.
        if (barra && (k & 255) == 0) AvanzaBarraProgresso(*barra, passo = k);
        const int32_t d = CompattaData(mv.Giorno, mv.Mese, mv.Anno);
        // Skips rather than stops, because the order of dates is required within an item and not
        // across the whole file.
        if (d > fine) continue;
        if (o.SenzaProduzione && (mv.TipoMov == 6 || mv.TipoMov == 7)) continue;
        const auto it = indice.find(TogliSpazi(mv.CodArt));
        if (it == indice.end()) continue;
        // A movement older than the item's last one would falsify the days in stock, so the whole
        // calculation is abandoned. The user's answer goes to the caller in riscrivere; no
        // rewriting is done here.
        if (!Applica(stati[static_cast<size_t>(it->second)], mv.TipoMov, mv.Qta, mv.Importo, mv.Costo, d, inizio, f)) {
          riscrivere = ChiediSiNo("Attenzione! Effettuare prima la riscrittura della prima nota Magazzino.");
          fuoriOrdine = true;
          break;
        }
        // Reported movements have already been counted: the list informs and does not exclude. The
        // first matching reason is the one given.
        if (errori.Attivo()) {
          if (mv.Anno != anno) errori.Aggiungi(mv, "nella data");
          else if (mv.Qta == 0) errori.Aggiungi(mv, "nella quantità");
          else if (mv.Importo + mv.Costo == 0) errori.Aggiungi(mv, "nel prezzo");
        }
      }
    } catch (...) {
      // The journal is closed and the cursor restored before the exception goes on, and the errors
      // gathered so far are still shown.
      ChiudiPnot(anno);
      if (Screen) Screen->SetCursor(crDefault);
      errori.Mostra("Errori in Prima Nota Magazzino");
      throw;
    }
    ChiudiPnot(anno);
  }
  if (fuoriOrdine) {
    if (Screen) Screen->SetCursor(crDefault);
    errori.Mostra("Errori in Prima Nota Magazzino");
    if (barra) {
      barra->Visible = false;
      barra->Changed();
    }
    return EsitoRotazione::FuoriOrdine;
  }

  double t1 = 0, t2 = 0, t3 = 0, t4 = 0, sommaN = 0, sommaScorta = 0;
  double tot[kColonneRotazione] = {};
  const int fq = f.Q, fv = f.V, fp = f.P;
  for (int r = 1; r <= n; ++r) {
    if (barra) AvanzaBarraProgresso(*barra, ++passo);
    Stato& s = stati[static_cast<size_t>(r)];
    // An empty movement on the end date adds the last stretch: 6 pieces from 15 to 31 January give
    // 96, and with the earlier 100 make 196. It cannot be refused, since later dates were skipped.
    // An item that never moved starts here, on the end date itself.
    Applica(s, 0, 0, 0, 0, fine, inizio, f);  // the stock held up to the end date
    std::vector<std::string>& c = righe[static_cast<size_t>(r)];
    const int giorniN = Giorni(s.Primo, fine, inizio);
    double nn = giorniN;
    c[23] = FormattaNumero(0, true, nn);
    c[22] = FormattaDataCompatta(s.Primo);
    // Working copies, because Cella rounds its argument in place.
    double carQ = s.CarQ, venQ = s.VenQ, giac = s.Giac, carV = s.CarV, venV = s.VenV;
    c[6] = Cella(carQ, fq), c[7] = Cella(venQ, fq), c[8] = Cella(giac, fq);
    c[11] = Cella(carV, fv), c[12] = Cella(venV, fv);
    // Average stock is stock-days over days: in the example 196 / 26, about 7.54. Selling 4 then
    // gives a rotation of about 0.53, and 26 / 0.53 is about 49 days in stock.
    double scorta = Dividi(s.GiacGiorni, nn);
    c[24] = Cella(scorta, fq);
    const double rotQ = Dividi(venQ, scorta);
    c[4] = Mostra(rotQ, fp);
    double giacGG = Dividi(nn, rotQ);
    c[5] = Cella(giacGG, fp);
    // The average cost is shown rounded; the stock's value, the margin and the mark-up weigh the
    // goods at its exact value (a cost of 0,0149 is not 0,01).
    const double costo = Dividi(carV, carQ);
    c[9] = Mostra(costo, fv);
    double inv = giac * costo;
    c[10] = Cella(inv, fv);
    // Sales less purchases plus what is left. Buying 10 for 20 and selling 4 for 12 leaves 6 at
    // cost 2, so 12 - 20 + 12 = 4.
    double marg = venV - carV + inv;
    c[13] = Cella(marg, fv);
    const double margP = Dividi(marg, venV) * 100;
    c[14] = MostraPerc(margP, fp);
    const double cv = venQ * costo;
    // The mark-up is measured on the cost of the goods sold and the margin on their sale value:
    // with 12 sold at a cost of 8 they are 50% and 33.3%.
    double ric = Dividi(venV - cv, cv) * 100;
    c[15] = Perc(ric, fp);
    const double rotV = Dividi(venV, scorta * costo);
    c[3] = Mostra(rotV, fp);
    double redd = rotV * margP;
    c[16] = Perc(redd, fp);
    double media = Dividi(venQ, nn);
    c[17] = Cella(media, 15);
    double prev = Dividi(s.Prev, SommaFinoA(giorniN));
    c[18] = Cella(prev, 15);
    c[19] = PrevisioneVendita(prev, media, 30);
    c[20] = PrevisioneVendita(prev, media, 365);
    // Without stock there are no days of cover to state, so the cell stays empty. Otherwise it is
    // the stock divided by the forecast daily sale.
    if (giac > 0) {
      double disp = Dividi(giac, prev);
      c[21] = Cella(disp, fq);
    }
    // Gathers value sums for the closing rows: cost of the goods gone out, average stock at cost,
    // final stock at cost, and cost of the goods sold.
    t1 += carV - inv, t2 += scorta * costo, t3 += inv, t4 += cv;
    sommaN += nn, sommaScorta += scorta;
    tot[6] += carQ, tot[7] += venQ, tot[8] += giac, tot[11] += carV, tot[12] += venV, tot[13] += marg;
  }
  // "Totali"
  std::vector<std::string>& rt = righe[static_cast<size_t>(n) + 2];
  for (int c : {6, 7, 8}) rt[static_cast<size_t>(c)] = Cella(tot[c], fq);
  for (int c : {11, 12, 13}) rt[static_cast<size_t>(c)] = Cella(tot[c], fv);
  rt[10] = Cella(t3, fv);
  // "Media": the day counts are the item rows' average "N. giorni", for the days in stock and the
  // daily sale alike.
  std::vector<std::string>& rm = righe[static_cast<size_t>(n) + 3];
  // The overall rotation compares values at cost, because quantities of different items cannot
  // sensibly be set against each other. It is not the mean of the rows' rotations.
  const double rot = Dividi(t1, t2);
  rm[4] = Mostra(rot, fp);
  double mediaN = Dividi(sommaN, n);
  // Cella rounds mediaN in place, so the days in stock and the daily sale below use the day count
  // as shown; moving this line after them would change their results.
  rm[23] = Cella(mediaN, 0);
  double gg = Dividi(mediaN, rot);
  rm[5] = Cella(gg, fp);
  double cm = Dividi(t3, tot[8]);
  rm[9] = Cella(cm, fv);
  double sc = Dividi(sommaScorta, n);
  rm[24] = Cella(sc, fq);
  const double mp = Dividi(tot[13], tot[12]) * 100;
  rm[14] = MostraPerc(mp, fp);
  double rp = Dividi(tot[12] - t4, t4) * 100;
  rm[15] = Perc(rp, fp);
  const double rv = Dividi(tot[12], t2);
  rm[3] = Mostra(rv, fp);
  double rd = rv * mp;
  rm[16] = Perc(rd, fp);
  double mv = Dividi(tot[7], mediaN);
  rm[17] = Cella(mv, 15);

  if (aggiorna && ApriArchivio(a, true, false)) {
    try {
      std::string testo;
      for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
        if (!e->ValidoSel) continue;
        const long r = std::lround(e->QtaAtt);
        // Leaves alone the items whose QtaAtt does not lead to a row of this table.
        if (r < 1 || r > n) continue;
        // The whole record is read, up to three fields are replaced with the texts shown in the
        // table, and it is written back, so the other fields keep their contents.
        LeggiRecordElemento(a, e, testo);
        const std::vector<std::string>& c = righe[static_cast<size_t>(r)];
        if (c65 > 0) ScriviCampo(a, testo, c[4], c65);
        if (c66 > 0) ScriviCampo(a, testo, c[5], c66);
        if (c67 > 0) ScriviCampo(a, testo, c[3], c67);
        AggiornaElemento(a, e, testo);
      }
    } catch (...) {
      CHIUDI_ARC_REC(a);
      if (Screen) Screen->SetCursor(crDefault);
      throw;
    }
    CHIUDI_ARC_REC(a);
  }
  if (Screen) Screen->SetCursor(crDefault);
  errori.Mostra("Errori in Prima Nota Magazzino");
  if (aggiorna)
    ScriviLogDoppio(7, kLogRotazione,
                    std::string("Calcolo Rotazione Magazzino:") +
                        (o.AnnoIntero ? " anno " + std::to_string(anno) : " fino al " + FormattaData(g, m, anno)) +
                        " aggiornati i campi dei " + FormattaArticoliRicercati(a->PElemtr));
  if (barra) {
    barra->Visible = false;
    barra->Changed();
  }
  return EsitoRotazione::Fatto;
}

RigheRotazione Vista(const RigheRotazione& righe, const std::vector<int>& colonne, bool eliminaNulle, bool risultati) {
  RigheRotazione v;
  v.reserve(righe.size());
  const size_t n = righe.size() >= 4 ? righe.size() - 4 : 0;
  for (size_t r = 0; r < righe.size(); ++r) {
    const std::vector<std::string>& h = righe[r];
    // Drops items with neither loads nor sales, relying on Cella leaving a zero empty. Before a
    // calculation every figure is empty, and risultati then prevents the whole list from
    // disappearing.
    if (eliminaNulle && risultati && r >= 1 && r <= n && TestoVuoto(h[6]) && TestoVuoto(h[7])) continue;
    std::vector<std::string> riga = {h[0], h[1], h[2]};
    // Number, code and description are always there; the others follow in the order of colonne,
    // and a position outside the table is ignored.
    for (int c : colonne)
      if (c >= 3 && c < kColonneRotazione) riga.push_back(h[static_cast<size_t>(c)]);
    v.push_back(std::move(riga));
  }
  if (eliminaNulle && risultati)
    for (size_t r = 1; r < v.size(); ++r) v[r][0] = TestoVuoto(v[r][1]) ? "" : std::to_string(r);
  return v;
}

void Ordina(RigheRotazione& righe, int colonna, bool crescente) {
  if (righe.size() < 2 || colonna < 0) return;
  // Finds the last row with a code, so the closing rows, which have none, stay at the bottom
  // whatever the order.
  size_t ultima = 0;
  for (size_t r = 1; r < righe.size(); ++r)
    if (!TogliSpazi(righe[r][1]).empty()) ultima = r;
  if (ultima < 2) return;
  const size_t c = static_cast<size_t>(colonna);
  // The date column is recognised by its title because its position varies in a table made by
  // Vista.
  const bool data = c < righe[0].size() && righe[0][c] == kTitoliRotazione[22];
  const bool numero = colonna >= 3 && !data;
  auto chiave = [&](const std::vector<std::string>& r) -> std::pair<double, std::string> {
    const std::string& t = c < r.size() ? r[c] : std::string();
    // Dates are compared through their code, since as displayed text they would not sort
    // chronologically.
    if (data) return {static_cast<double>(LeggiInteroOZero(ConvertiDataInCodice(t))), ""};
    if (numero) return {ValoreCella(t), ""};
    return {0, ChiaveOrdinamento(t)};
  };
  std::stable_sort(righe.begin() + 1, righe.begin() + static_cast<long>(ultima) + 1,
                   [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                     // Descending swaps the operands instead of reversing the result, so rows with
                     // equal keys keep their previous order in both directions.
                     return crescente ? chiave(a) < chiave(b) : chiave(b) < chiave(a);
                   });
}

}  // namespace qoPnMRot

EsitoRotazione ElaboraRotazione(const OpzioniRotazione& o, RigheRotazione& righe, bool& riscrivere,
                                TProgressBar* barra) {
  return qoPnMRot::Elabora(o, righe, riscrivere, barra);
}
RigheRotazione VistaRotazione(const RigheRotazione& righe, const std::vector<int>& colonne, bool eliminaNulle,
                              bool risultati) {
  return qoPnMRot::Vista(righe, colonne, eliminaNulle, risultati);
}
void OrdinaRigheRotazione(RigheRotazione& righe, int colonna, bool crescente) {
  qoPnMRot::Ordina(righe, colonna, crescente);
}

// To be called before the other routines here, and again whenever the item selection changes,
// because the row numbers it leaves in the list belong to this table.
RigheRotazione PreparaRigheRotazione(RecArchivio* a) { return qoPnMRot::Prepara(a); }

AspettoCellaRotazione AspettoCellaRotazioneGriglia(int c, int r, const std::string& titolo, const std::string& testo,
                                                   const std::string& etichettaRiga, bool corrente,
                                                   TColor coloreCorrente, TColor coloreRighe) {
  AspettoCellaRotazione a;
  auto ha = [&titolo](const char* p) { return titolo.find(p) != std::string::npos; };
  // Any minus sign beyond the description turns the cell red ahead of the column colours, which
  // includes forecasts marked "(-)". The title search is case-sensitive, so "Carico" does not
  // match "Ricarico %".
  if (c > 2 && testo.find('-') != std::string::npos)
    a.Testo = clRed;
  else if (ha("Rotazione") || ha("Carico"))
    a.Testo = clMaroon;
  else if (ha("Giacenza"))
    a.Testo = clNavy;
  else if (ha("Inventario"))
    a.Testo = clBlue;
  else if (ha("Venduto"))
    a.Testo = clGreen;
  a.Sfondo = corrente ? coloreCorrente : (r % 2 == 1 ? clWhite : coloreRighe);
  const std::string e = TogliSpazi(etichettaRiga);
  // The adjustments add up: a "Totali" cell under "Inventario" is darkened by 12 and then by 6, on
  // top of the current or alternate row colour.
  if (e == "Totali" || e == "Media") a.Sfondo = RegolaLuminosita(a.Sfondo, -12);
  if (ha("Inventario") || ha("Rotazione") || ha("Margine %")) a.Sfondo = RegolaLuminosita(a.Sfondo, -6);
  a.Destra = !(c == 1 || c == 2 || c == 22);
  return a;
}

std::string PercorsoNotaColonnaRotazione(const std::string& titolo) {
  // The title is cleaned because some, such as "Prev/Vend mensile", contain a slash that would
  // otherwise split the path. The program folder is joined directly to "Help/", so it must end
  // with a separator.
  return CartelleProgramma.CartellaProgramma + "Help/FormPnMRot_" + PulisciNomeFile(TogliSpazi(titolo)) + ".rtf";
}
