/*
 * Turns cash-journal movements into a table of totals. EseguiCalcoloAnalisiPnota drives a run: it
 * checks the dates, prepares the table unless new data is added to old, reads the movements into
 * StatoAnalisiPnota.Movimenti, totals those that pass the filter, then trims, merges, divides and
 * relabels the rows. The grouping and start date kept in StatoAnalisiPnota decide the slot a
 * movement falls in, so they must be set before totalling. Reading works on the active account,
 * which is switched for the others and then put back. PeriodiTolti later rebuilds the labels of
 * the dropped periods from the same state.
 */
#include "statistics/qopStat.h"

#include <algorithm>

#include "archive/qoglPnot.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/ui/Grids.h"
#include "statistics/qoAnalisi.h"

RecStatoAnalisiPnota StatoAnalisiPnota;

namespace qopStat {
namespace {

int Trimestre(int m) { return m <= 3 ? 1 : m <= 6 ? 2 : m <= 9 ? 3 : 4; }
int Semestre(int m) { return m <= 6 ? 1 : 2; }
// With two-digit years 2007 gives the two figures of 7, so labels of 1907 and 2007 would read
// alike.
std::string Anno(int y, bool anno4) { return anno4 ? std::to_string(y) : FormattaDueCifre(y % 100); }

std::string Maiuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The first five characters of a code, filled with blanks.
std::string Cinque(const std::string& s) {
  std::string r = s.substr(0, 5);
  r.resize(5, ' ');
  return r;
}

bool Vuoto(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The account stored with the movement is the one active at this moment, so the caller must have
// made the right account active before reading its cards.
void AggiungiMovimento(const ParametriAnalisiPnota& p, const RecMovPnota& m, int mese, int anno) {
  if (p.PerAnno) {
    // Day and month within the yearly window, packed with one year: no wrap past December.
    const int32_t d = CompattaData(m.Giorno, mese, 2000);
    if (d < CompattaDataValida(p.GiornoPer1, p.MesePer1, 2000) || d > CompattaDataValida(p.GiornoPer2, p.MesePer2, 2000)) return;
  }
  ++StatoAnalisiPnota.MovimentiLetti;
  StatoAnalisiPnota.Movimenti.push_back(
      {m.Importo, m.Giorno, mese, anno, UltPnot.PnotNumeroConto, m.Codice, ControllaCodiceEntrata(m.Codice)});
}

// The movements of the active account between the two dates.
void CaricaMovimentiConto(const ParametriAnalisiPnota& p) {
  // With a single card for the whole account one load is enough and the full packed date is
  // compared; otherwise there is a card per month and the loop below opens them one by one.
  if (PrimaNota.SchedaUnicaOk) {
    AggiornaTestoAttesa("Lettura " + UltPnot.PnotDescrConto);
    CaricaScheda(PercorsoScheda(p.MeseDa, p.AnnoDa), true);
    const int32_t da = CompattaData(p.GiornoDa, p.MeseDa, p.AnnoDa), a = CompattaData(p.GiornoA, p.MeseA, p.AnnoA);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
      if (m.DataCompatta >= da && m.DataCompatta <= a) AggiungiMovimento(p, m, m.Mese, m.Anno);
  } else {
    // Months are numbered through as year * 12 + month - 1, so the loop crosses a year end without
    // a special case: from November 2023 to February 2024 it runs from 24286 to 24289, four cards.
    const int primo = p.AnnoDa * 12 + p.MeseDa - 1, ultimo = p.AnnoA * 12 + p.MeseA - 1;
    for (int k = primo; k <= ultimo; ++k) {
      const int mese = k % 12 + 1, anno = k / 12;
      // The progress window names the account and the month being read.
      AggiornaTestoAttesa("Lettura " + UltPnot.PnotDescrConto + ": " + NomeMese(mese) + " " + std::to_string(anno));
      CaricaScheda(PercorsoScheda(mese, anno), true);
      // The day limits apply just to the first and last month; the months between are taken whole,
      // and 31 also covers the shorter ones.
      const int dal = k == primo ? p.GiornoDa : 1, al = k == ultimo ? p.GiornoA : 31;
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
        if (m.Giorno >= dal && m.Giorno <= al) AggiungiMovimento(p, m, mese, anno);
    }
  }
  LiberaScheda();
}

// The accounts of the list: the descriptions that are not blank, in file order.
std::vector<std::string> ContiLista() {
  // A position in this vector is the index into ParametriAnalisiPnota::ContiScelti, so blank
  // descriptions must be skipped here by the same rule as in the window's list.
  std::vector<std::string> v;
  for (const std::string& d : DescrizioniConti())
    if (!Vuoto(d)) v.push_back(d);
  return v;
}

// Gives the 1-based table slot of a movement, counted from the period that holds the start date of
// the state. With a start in November 2023, January 2024 by month is 1 + 12 - 11 + 1 = 3; with a
// start in May 2023 it is quarter slot 4. Monthly totals ignore the year, so every January falls
// in slot 1. EtichettaPeriodoPnota does the reverse and must change together with this.
int SlotPeriodo(int kind, const RecMovAnalisi& m) {
  const int m0 = StatoAnalisiPnota.MeseDa, y0 = StatoAnalisiPnota.AnnoDa;
  const int h = m.Giorno <= 15 ? 1 : 2;
  switch (kind) {
    case rpTotaliMese: return m.Mese;
    case rpSettimana: return GiornoSettimana(m.Giorno, m.Mese, m.Anno);
    // The start counts from the first half of its month, whatever its day: with a start in March,
    // 20 March is 2 + 6 - 6 = 2 and 10 April is 1 + 8 - 6 = 3.
    case rpQuindicina: return h + 2 * m.Mese + 24 * (m.Anno - y0) - 2 * m0;
    case rpMese: return m.Mese + 12 * (m.Anno - y0) - m0 + 1;
    case rpTrimestre: return Trimestre(m.Mese) + 4 * m.Anno - Trimestre(m0) - 4 * y0 + 1;
    case rpSemestre: return Semestre(m.Mese) + 2 * m.Anno - Semestre(m0) - 2 * y0 + 1;
    default: return m.Anno - y0 + 1;
  }
}

std::string EtichettaMovimento(int kind, const RecMovAnalisi& m, bool anno4) {
  const int h = m.Giorno <= 15 ? 1 : 2;
  switch (kind) {
    case rpTotaliMese: return NomeMese(m.Mese);
    case rpSettimana: return NomeGiornoBreve(m.Giorno, m.Mese, m.Anno);
    case rpQuindicina: return std::to_string(h) + "." + std::to_string(m.Mese) + "." + Anno(m.Anno, anno4);
    case rpMese: return (anno4 ? NomeMeseBreve(m.Mese) : FormattaDueCifre(m.Mese)) + "." + Anno(m.Anno, anno4);
    case rpTrimestre: return std::to_string(Trimestre(m.Mese)) + "." + Anno(m.Anno, anno4);
    case rpSemestre: return std::to_string(Semestre(m.Mese)) + "." + Anno(m.Anno, anno4);
    default: return Anno(m.Anno, anno4);
  }
}

// Removes the slots before the last one that are blank with no value, moving the rest down.
void CompattaTabellaAnalisi() {
  const int ultima = UltimaVoceAnalisi();
  std::vector<VoceAnalisi> tenute;
  for (int i = 1; i <= ultima; ++i) {
    const VoceAnalisi& v = TabellaAnalisi.Voci[i];
    // The last used slot is kept even when blank. A slot with a label but a zero value stays too,
    // since both conditions are needed to drop it.
    if (i < ultima && Vuoto(v.Etichetta) && !NumeroNonZero(v.Valore)) continue;
    tenute.push_back(v);
  }
  for (int i = 1; i <= MAX_VOCI_ANALISI; ++i)
    TabellaAnalisi.Voci[i] = i <= static_cast<int>(tenute.size()) ? tenute[i - 1] : VoceAnalisi{};
}

// Labels replaced by the descriptions of accounts or codes.
void Descrizioni(const ParametriAnalisiPnota& p) {
  // Label choice 0 keeps the plain codes or account numbers, and period labels have no description
  // to look up.
  if ((p.Raggruppamento != rpCodici && p.Raggruppamento != rpConti) || (p.Etichette != 1 && p.Etichette != 2)) return;
  const int ultima = UltimaVoceAnalisi();
  if (p.Raggruppamento == rpConti) {
    for (int i = 1; i <= ultima; ++i) {
      VoceAnalisi& v = TabellaAnalisi.Voci[i];
      if (Vuoto(v.Etichetta)) continue;
      const std::string d = LeggiDescrizioneConto(v.Etichetta);
      if (!Vuoto(d)) v.Etichetta = d;
    }
    return;
  }
  auto sostituisci = [&] {
    CaricaListaCodici(PercorsoCodici(), true);
    for (int i = 1; i <= ultima; ++i) {
      VoceAnalisi& v = TabellaAnalisi.Voci[i];
      // A label longer than five characters cannot be a code, so a long description taken from one
      // account's list is not looked up again in the next one's.
      if (Vuoto(v.Etichetta) || v.Etichetta.size() > 5) continue;
      for (const RecCodMov& c : PrimaNota.ListaCodMov)
        if (c.Codice == v.Etichetta) {
          v.Etichetta = c.Descrizione;
          break;
        }
    }
    LiberaListaCodici();
  };
  if (p.SceltaConti == 0) {
    sostituisci();
    return;
  }
  // Code lists belong to an account, so with several accounts each chosen one is made active in
  // turn and its list is used on the labels still holding codes.
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  const auto conti = ContiLista();
  for (size_t i = 0; i < conti.size(); ++i)
    if (p.SceltaConti == 1 || (i < p.ContiScelti.size() && p.ContiScelti[i])) {
      ImpostaContoAttivo(conti[i]);
      sostituisci();
    }
  RipristinaContoAttivo(copia);
}

}  // namespace
}  // namespace qopStat


void AzzeraStatoAnalisiPnota() { StatoAnalisiPnota = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoAnalisiPnota);

std::string NomeRaggruppamentoPnota(int kind) {
  // The order follows the enum RaggruppamentoPnota. The names are also the key given to
  // PuntiPerSerieRaggruppamento, so changing a text touches the charts as well as the radio group.
  static const char* const k[] = {"Totali Mese", "gg Settimana", "Quindicina", "Mese", "Trimestre", "Semestre",
                                  "Anno", "Codici", "Conti"};
  return kind >= 0 && kind <= 8 ? k[kind] : "Mese";
}

std::string IntestazioneRaggruppamentoPnota(int kind) {
  return kind == rpTotaliMese ? "Totali x Mese" : NomeRaggruppamentoPnota(kind);
}

std::string NomeValorePnota(int valore) { return valore == vpEntrate ? "Entrate" : valore == vpUscite ? "Uscite" : "Saldo"; }

int CaricaMovimentiAnalisi(const ParametriAnalisiPnota& p) {
  StatoAnalisiPnota.Movimenti.clear();
  MostraAttesa("Lettura dei movimenti");
  if (p.SceltaConti == 0) {
    qopStat::CaricaMovimentiConto(p);
  } else {
    TSaveContoAttivo copia;
    SalvaContoAttivo(copia);
    const auto conti = qopStat::ContiLista();
    // An account beyond the end of ContiScelti counts as not ticked.
    for (size_t i = 0; i < conti.size(); ++i)
      if (p.SceltaConti == 1 || (i < p.ContiScelti.size() && p.ContiScelti[i])) {
        ImpostaContoAttivo(conti[i]);
        qopStat::CaricaMovimentiConto(p);
      }
    RipristinaContoAttivo(copia);
  }
  ChiudiAttesa();
  return static_cast<int>(StatoAnalisiPnota.Movimenti.size());
}

bool MovimentoIncluso(const RecMovAnalisi& m, const ParametriAnalisiPnota& p) {
  const bool tipo = (p.Valore == vpEntrate && m.Entrata) || (p.Valore == vpUscite && !m.Entrata) || p.Valore >= vpSaldo;
  // Movements with a zero amount are left out, so they create no row for their code or account.
  if (!tipo || !NumeroNonZero(m.Importo)) return false;
  if (!p.Filtro || qopStat::Vuoto(p.Schema)) return true;
  // Both sides are brought to five characters, so a short code is compared with trailing blanks:
  // the pattern "AB***" takes "AB1", while "AB1" with no asterisks takes "AB1" but not "AB12".
  const std::string c = qopStat::Cinque(m.Codice), s = qopStat::Cinque(p.Schema);
  bool uguale = true;
  for (int i = 0; i < 5 && uguale; ++i) uguale = s[i] == '*' || s[i] == c[i];
  // Diversi turns the result round. A blank pattern has already returned true above, so Diversi
  // has no effect without a pattern.
  return uguale != p.Diversi;
}

void AccumulaAnalisi(const ParametriAnalisiPnota& p) {
  // The grouping comes from the state and not from p, so data added to an earlier analysis goes on
  // using the grouping the table was started with.
  const int kind = StatoAnalisiPnota.Raggruppamento;
  for (const RecMovAnalisi& m : StatoAnalisiPnota.Movimenti) {
    if (!MovimentoIncluso(m, p)) continue;
    // For the balances outgoing amounts are subtracted: 100 in and 30 out give 70. With "Uscite"
    // alone they stay positive.
    const double v = p.Valore >= vpSaldo && !m.Entrata ? -m.Importo : m.Importo;
    if (kind == rpCodici || kind == rpConti) {
      // Capitals make codes that differ just in letter case share one row.
      AccumulaChiaveAnalisi(qopStat::Maiuscolo(kind == rpCodici ? m.Codice : m.Conto), v);
      continue;
    }
    const int slot = qopStat::SlotPeriodo(kind, m);
    // A movement from before the start kept in the state gets a slot below 1: with a start in
    // March 2024, January 2024 is 1 - 3 + 1 = -1.
    if (slot < 1 || slot > MAX_VOCI_ANALISI) {
      AccumulaPeriodoAnalisi(slot, "", v);  // told once, left out
      continue;
    }
    VoceAnalisi& voce = TabellaAnalisi.Voci[slot];
    // The first movement of a slot names it; later ones pass the label already there.
    AccumulaPeriodoAnalisi(slot, qopStat::Vuoto(voce.Etichetta) ? qopStat::EtichettaMovimento(kind, m, p.Anno4) : voce.Etichetta, v);
  }
}

void RaggruppaCodici(const std::array<bool, 5>& posizioni) {
  const int ultima = UltimaVoceAnalisi();
  bool unito = false;
  for (int i = 1; i <= ultima; ++i) {
    VoceAnalisi& a = TabellaAnalisi.Voci[i];
    if (qopStat::Vuoto(a.Etichetta)) continue;
    const std::string ca = qopStat::Cinque(a.Etichetta);
    for (int j = i + 1; j <= ultima; ++j) {
      VoceAnalisi& b = TabellaAnalisi.Voci[j];
      if (qopStat::Vuoto(b.Etichetta)) continue;
      const std::string cb = qopStat::Cinque(b.Etichetta);
      bool uguale = true;
      // A ticked position is ignored in the comparison. With just the fifth ticked, "AB001" and
      // "AB002" merge under the label "AB001".
      for (int k = 0; k < 5 && uguale; ++k) uguale = posizioni[k] || ca[k] == cb[k];
      if (!uguale) continue;
      a.Valore += b.Valore;
      // Clearing the merged row at once keeps it from being added again when the outer loop
      // reaches it.
      b = {};
      unito = true;
    }
  }
  if (unito) qopStat::CompattaTabellaAnalisi();
}

std::string EtichettaPeriodoPnota(int kind, int slot, int mese0, int anno0, bool anno4) {
  // Rebuilds a date inside the period and hands it to EtichettaMovimento, so these labels have the
  // form of those made from movements. Slots count from 1. By half months from March 2024, slot 3
  // gives u = 2 + 4 = 6, hence month 4 and day 1: the first half of April.
  RecMovAnalisi m;
  m.Giorno = 1;
  const int t = slot - 1;
  switch (kind) {
    case rpQuindicina: {
      const int u = t + 2 * (mese0 - 1);
      m.Anno = anno0 + u / 24;
      m.Mese = (u % 24) / 2 + 1;
      m.Giorno = u % 2 == 0 ? 1 : 16;
      break;
    }
    case rpMese: {
      const int u = t + mese0 - 1;
      m.Anno = anno0 + u / 12;
      m.Mese = u % 12 + 1;
      break;
    }
    case rpTrimestre: {
      const int u = t + qopStat::Trimestre(mese0) - 1;
      m.Anno = anno0 + u / 4;
      m.Mese = (u % 4) * 3 + 1;
      break;
    }
    case rpSemestre: {
      const int u = t + qopStat::Semestre(mese0) - 1;
      m.Anno = anno0 + u / 2;
      m.Mese = (u % 2) * 6 + 1;
      break;
    }
    default:
      m.Anno = anno0 + t;
      m.Mese = 1;
      break;
  }
  return qopStat::EtichettaMovimento(kind, m, anno4);
}

std::vector<std::string> PeriodiTolti() {
  std::vector<std::string> v;
  const int kind = StatoAnalisiPnota.Raggruppamento;
  // Groupings by month total, weekday, code or account do not run along the calendar, so they have
  // no leading periods to give back.
  if (kind < rpQuindicina || kind > rpAnno) return v;
  const bool anno4 = StatoAnalisiPnota.Anno4;
  if (kind == rpAnno) {
    // Years need no filling from January: a start in 2020 with two rows dropped gives 2020 and
    // 2021.
    for (int t = 1; t <= StatoAnalisiPnota.RigheTolte; ++t)
      v.push_back(EtichettaPeriodoPnota(kind, t, 1, StatoAnalisiPnota.AnnoDa, anno4));
    return v;
  }
  return PeriodiInizialiAnalisi(PuntiPerSerieRaggruppamento(NomeRaggruppamentoPnota(kind)), StatoAnalisiPnota.MeseDa,
                                StatoAnalisiPnota.AnnoDa, StatoAnalisiPnota.RigheTolte, [kind, anno4](int g, int m, int a) {
                                  RecMovAnalisi mov;
                                  mov.Giorno = g, mov.Mese = m, mov.Anno = a;
                                  return qopStat::EtichettaMovimento(kind, mov, anno4);
                                });
}

bool EseguiCalcoloAnalisiPnota(const ParametriAnalisiPnota& p) {
  // The question comes before the error checks, and a refusal returns without touching the table.
  // A difference of exactly 30 years is not asked about.
  if (p.AnnoA - p.AnnoDa > 30 && !ChiediSiNo("Confermi elaborazione superiore a 30 anni")) return false;
  if (CompattaData(p.GiornoA, p.MeseA, p.AnnoA) < CompattaData(p.GiornoDa, p.MeseDa, p.AnnoDa)) {
    MostraErrore("Intervallo errato");
    return false;
  }
  if (p.AnnoA - p.AnnoDa > 100) {
    MostraErrore("data errata");
    return false;
  }
  if (!p.Somma) {
    // The base of the slots is set just when a new table is started; with Somma the earlier
    // grouping, start and label style stay in force, as the rows present were placed by them.
    PreparaTabellaAnalisi();
    StatoAnalisiPnota.Raggruppamento = p.Raggruppamento >= rpTotaliMese && p.Raggruppamento <= rpConti ? p.Raggruppamento : rpMese;
    StatoAnalisiPnota.MeseDa = p.MeseDa;
    StatoAnalisiPnota.AnnoDa = p.AnnoDa;
    StatoAnalisiPnota.RigheTolte = 0;
    StatoAnalisiPnota.Anno4 = p.Anno4;
  }
  CaricaMovimentiAnalisi(p);
  AccumulaAnalisi(p);
  StatoAnalisiPnota.RigheTolte += TogliRigheIniziali();
  // Merging compares label characters as code positions, so it has to come before Descrizioni puts
  // descriptions in their place.
  if (StatoAnalisiPnota.Raggruppamento == rpCodici && p.Raggruppa) RaggruppaCodici(p.Posizioni);
  DividiValoriAnalisi(p.Dividi, p.Divisore);
  qopStat::Descrizioni(p);
  return true;
}

void MostraRisultatiAnalisi(TStringGrid& g, int valore) {
  RiempiGrigliaAnalisi(g, ParametriSys.FormatoImportiPnota, OpzioniComuni.FormatoPercentuali, valore == vpSaldoTotale);
}
