/*
 * Turns the warehouse movements of a range of years into monthly amounts of one chosen measure.
 * EseguiLetturaVariazioneVendite passes each movement through the kind, text, date and category
 * filters, works out its amount and hands it to AccumulaVariazione; the tables are divided once,
 * after the last year. It leaves its counters in StatoVariazioneVend, from which
 * PiedeVariazioneVend builds the footer, so the footer is to be asked for after a reading. The
 * functions that take a measure supply the names, format codes and total headings for showing the
 * result.
 */
#include "statistics/qoVarVend.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglPnoM.h"
#include "common/qoDomand.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "statistics/qoListaCategorie.h"
#include "statistics/qoVariaz.h"

RecStatoVariazioneVend StatoVariazioneVend;
RecSessioneVariazioneVend SessioneVariazioneVend;

// Assigning {} brings back the member defaults of both structs: years 2008 to 2011, code 12 and
// twenty 'S' column flags for the session.
void AzzeraStatoVariazioneVend() {
  StatoVariazioneVend = {};
  SessioneVariazioneVend = {};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoVariazioneVend);

namespace qoVarVend {
namespace {

// Lire for one euro: 1936270 lire become 1000 euro.
constexpr double kLireEuro = 1936.27;

// The names of the category groups in the messages about their lists.
constexpr const char* kGruppi[7] = {"categoria 1 dei clienti", "categoria 2 dei clienti", "categoria 3 dei clienti",
                                    "categoria 1 dei prodotti", "categoria 2 dei prodotti",
                                    "categoria 3 dei prodotti", "categoria 4 dei prodotti"};

// Reads every list of the groups set to "solo le categorie elencate"; false with the message shown.
bool LeggiListe(const ParametriFatturato& p, std::array<std::vector<int>, 7>& liste) {
  // The first list that cannot be read ends the loop, and its group's name is added to the
  // message. Lists filled before it stay in liste, so the caller must drop them all on false.
  for (int i = 0; i < 7; ++i) {
    if (p.Categorie[i].Modo != 2) continue;
    std::string errore;
    if (!LeggiListaCategorie(p.Categorie[i].Lista, liste[i], errore)) {
      MostraErrore(errore + " (" + kGruppi[i] + ")");
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace qoVarVend

std::string NomeMisuraVariazioneVend(int misura, bool acquisti) {
  switch (misura) {
    case mvQuantita: return "quantità";
    case mvPrezzo: return "prezzo";
    case mvCosto: return "costo";
    case mvUtile: return "utile";
    case mvRicarico: return "% ricarico";
    case mvClienti: return acquisti ? "n. fornitori" : "n. clienti";
    default: return acquisti ? "n. acquisti" : "n. vendite";
  }
}

int CodiceMisuraVariazioneVend(int misura) {
  switch (misura) {
    case mvQuantita: return ParametriSys.FormatoQuantita;
    case mvRicarico: return ParametriSys.FormatoPercentualiNeg;
    case mvClienti:
    case mvVendite: return 1;
    default: return ParametriSys.FormatoImporti;
  }
}

// Measures without a heading of their own get one from their name, so mvClienti for purchases
// gives "Totale n. fornitori".
std::string TitoloTotaleVariazioneVend(int misura, bool acquisti) {
  switch (misura) {
    case mvQuantita: return "Quantità Totale";
    case mvPrezzo: return "Totale Imponibile";
    case mvCosto: return "Costo Totale";
    case mvUtile: return "Totale Utile";
    case mvRicarico: return "Ricarico Medio %";
    default: return "Totale " + NomeMisuraVariazioneVend(misura, acquisti);
  }
}

// Copies a warehouse movement into the record type of the shared text and category filters, so
// that they serve here too. A field not copied keeps its REC_PNOT default, so a filter on another
// field needs its line added here.
REC_PNOT RecordMovimentoVariazione(const RecMovMag& m) {
  REC_PNOT r;
  r.Cod3 = m.CodArt;
  r.Descr3 = m.DescrArt;
  r.FORCLI = m.Nominativo;
  r.PNG = m.Giorno, r.PNM = m.Mese, r.PNA = m.Anno;
  r.PnCodProd1 = m.CodProd1, r.PnCodProd2 = m.CodProd2, r.PnCodProd3 = m.CodProd3, r.PnCodProd0 = m.CodProd0;
  r.PnCodCli1 = m.CodCli1, r.PnCodCli2 = m.CodCli2, r.PnCodCli3 = m.CodCli3;
  r.PnCitta = m.Citta;
  r.PnProv = m.Prov;
  r.PnCap = m.Cap;
  r.PnZona = m.Zona;
  r.PnNuovoCli = m.NuovoCli != 0;
  return r;
}

bool FiltraMovimentoVariazione(const RecMovMag& m, const ParametriVariazioneVend& p) {
  // The bound is tested first because Tipi has eight entries: kind 9 skips the lookup and goes on
  // to the text filters.
  if (m.TipoMov <= 7 && !p.Tipi[m.TipoMov]) return false;
  return FiltriTestoAccettano(RecordMovimentoVariazione(m), p.Selezione);
}

bool EseguiLetturaVariazioneVendite(const ParametriVariazioneVend& p) {
  if (!ControllaAnniVariazione(p.AnnoDa, p.AnnoA)) return false;
  const ParametriFatturato& s = p.Selezione;
  std::array<std::vector<int>, 7> liste;
  if (!qoVarVend::LeggiListe(s, liste)) return false;
  // The checks that can refuse come before this point. From here the previous analysis is cleared,
  // and no return comes before ChiudiAttesa.
  MostraAttesa("Inizio Elaborazione");
  AzzeraTabelleVariazione();
  RecStatoVariazioneVend& st = StatoVariazioneVend;
  st = {};
  // With the year fixed at 2000 the keys compare day and month alone: for a period from 1 March to
  // 31 May, a movement of 15 April 2010 is keyed as 15 April 2000 and passes. 2000 is a leap year,
  // so 29 February has its place.
  const int32_t per1 = ChiaveData(s.GiornoPer1, s.MesePer1, 2000), per2 = ChiaveData(s.GiornoPer2, s.MesePer2, 2000);
  const bool ricarico = p.Misura == mvRicarico;
  std::unordered_set<std::string> clienti;  // counterparts met in the year read
  RecMovMag m;
  for (int anno = p.AnnoDa; anno <= p.AnnoA; ++anno) {
    AggiornaTestoAttesa("Elaboro anno " + std::to_string(anno));
    TLettorePnotaMag l;
    // A year without its journal costs a message and is skipped; the other years are still read
    // and the function still returns true.
    if (!l.Apri(anno, false)) {
      MostraErrore("File Prima Nota anno " + std::to_string(anno) + " non trovato");
      continue;
    }
    clienti.clear();
    const int32_t da = ChiaveData(1, 1, anno), a = ChiaveData(31, 12, anno);
    const char* dati = nullptr;
    size_t n = 0;
    while (l.Prossimo(dati, n)) {
      for (size_t i = 0; i < n; ++i) {
        TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
        ++st.Esaminati;
        if (!FiltraMovimentoVariazione(m, p)) continue;
        if (s.PerAnno) {
          const int32_t k = ChiaveData(m.Giorno, m.Mese, 2000);
          if (k < per1 || k > per2) continue;
        } else {
          const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
          if (k < da || k > a) continue;
        }
        // With PerAnno the keys above ignore the year, so this is where it is checked. A movement
        // dated 2009 in the 2010 journal is then added to 2009, if that year is in the range. The
        // test also keeps month and year within the range given to AccumulaVariazione.
        if (m.Mese < 1 || m.Mese > 12 || m.Anno < p.AnnoDa || m.Anno > p.AnnoA) continue;
        const REC_PNOT r = RecordMovimentoVariazione(m);
        if (!CategorieAccettano(r, s, liste)) continue;
        double v = 0, costo = 0;
        switch (p.Misura) {
          case mvQuantita: v = m.Qta; break;
          case mvPrezzo: v = m.Qta * m.Importo; break;
          case mvCosto: v = m.Qta * m.Costo; break;
          case mvUtile: v = m.Qta * (m.Importo - m.Costo); break;
          case mvRicarico: v = m.Qta * m.Importo, costo = m.Qta * m.Costo; break;
          // This case ends with its own continue, so the zero test and the lire conversion below
          // do not touch it. A client with movements in March and May 2010 and in January 2011
          // adds 1 to March 2010 and 1 to January 2011, with three movements used.
          case mvClienti: {
            // The client counts in the month of its first movement of the year; its later
            // movements are used and add nothing.
            const bool nuovo = clienti.insert(Maiuscolo(TogliSpazi(m.Nominativo) + "*" + TogliSpazi(m.Citta))).second;
            ++st.Usati;
            if (nuovo) AccumulaVariazione(m.Anno, m.Mese, p.AnnoDa, p.AnnoA, 1);
            continue;
          }
          default: v = 1; break;
        }
        // A movement worth zero in the chosen measure counts as read but not as used. For
        // mvRicarico v is the sale amount, so 5 pieces at price 0 and cost 2 are skipped together
        // with their cost of 10.
        if (!NumeroNonZero(v)) continue;
        // Amounts still in lire: those from the threshold up are converted, with their cost.
        if (s.Lire && p.Misura != mvQuantita && p.Misura != mvVendite && std::abs(v) >= s.Divisore) {
          // The decision rests on v alone and the cost follows it, so the ratio between the two
          // stays the same. With a threshold of 1000, 1936270 becomes 1000 while 999 is left as it
          // is.
          v /= qoVarVend::kLireEuro;
          costo /= qoVarVend::kLireEuro;
        }
        if (AccumulaVariazione(m.Anno, m.Mese, p.AnnoDa, p.AnnoA, v, ricarico ? costo : 0)) ++st.Usati;
      }
    }
  }
  AggiornaTestoAttesa("Calcolo Dati");
  // Done once all years are in, as it works on whole totals. The number of years includes both
  // ends: 2008 to 2011 makes 4.
  DividiTabelleVariazione(s.Dividi, s.Divisore, p.AnnoA - p.AnnoDa + 1, ricarico);
  st.Letto = true;
  ChiudiAttesa();
  return true;
}

void PiedeVariazioneVend(std::string& etichetta, std::string& conteggi) {
  const RecStatoVariazioneVend& st = StatoVariazioneVend;
  // The test is on the movements used: after 4500 read and none used, both texts are empty.
  if (st.Usati == 0) {
    etichetta.clear();
    conteggi.clear();
    return;
  }
  etichetta = "Reg. di P.N. analizzate:";
  conteggi = FormattaInteroVuoto(st.Usati) + "/" + FormattaInteroVuoto(st.Esaminati);
}
