// Movement selection, open items and the statement filter of the batch (see qoEstConSel.h).
#include "receivables/qoEstConSel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoglEstC.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "receivables/qoEstCon.h"

// Cuts the loaded list StatoEstC.ListaEC down in place and judges its totals. SelezionaMovimentiEC
// marks or trims movements by period, series, side or text, gathers in StatoSelezioneEC what has
// to be carried, puts that on one line and then erases the marked ones. CalcolaPartiteAperteEC
// works on whatever the list holds when it is called and leaves the unsettled movements.
// FiltraEstrattoConto changes no movement: it sums the list and tells whether the statement passes
// the filter.
RecStatoSelezioneEC StatoSelezioneEC;
// Also clears Rimossi, which SelezionaMovimentiEC does not restart: without this call the count
// runs on from one selection to the next.
void AzzeraStatoSelezioneEC() { StatoSelezioneEC = RecStatoSelezioneEC{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoSelezioneEC);

namespace qoEstConSel {

// The mark is the description itself, so writing another description takes it off.
bool Marcato(const RecMovEstC& m) { return m.Descrizione == kMarcaCancellaEC; }

// The carried balance on the first marked movement, or on a line of its own at the top when none
// was marked (the amounts cleared from movements that stay would otherwise be lost).
void RiportaSaldo(const RecSceltaEC& s) {
  RecStatoSelezioneEC& st = StatoSelezioneEC;
  // A balance that nets to zero still gets its line while it carries turnover.
  if (!st.Accumula || (!NumeroNonZero(st.CarryAvere - st.CarryDare) && st.Fatturato.Vuoto())) return;
  auto& lista = StatoEstC.ListaEC;
  auto it = std::find_if(lista.begin(), lista.end(), Marcato);
  if (it == lista.end()) it = lista.insert(lista.begin(), RecMovEstC{});
  RecMovEstC& r = *it;
  // Dated at the start of the period kept, or, for a deletion up to a date, on that date.
  int g = s.DaG, me = s.DaM, a = s.DaA;
  if (s.Periodo == RecSceltaEC::kFino)
    g = s.FinoG, me = s.FinoM, a = s.FinoA;
  else if (s.Periodo == RecSceltaEC::kOdierna)
    g = DataOggi.GiornoOggi, me = DataOggi.MeseOggi, a = DataOggi.AnnoOggi;
  r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(me), r.Anno = static_cast<uint16_t>(a);
  r.ChiaveData = ChiaveData(g, me, a);
  // Replacing the mark here is what saves a reused line from the erase that follows in
  // SelezionaMovimentiEC.
  r.Descrizione = "Saldo precedente";
  r.Operazione.clear();
  // The two sides are carried gross, not netted: 100 in Dare and 30 in Avere stay as 100 and 30 on
  // the line.
  r.Avere = st.CarryAvere;
  r.Dare = st.CarryDare;
  // A reused line still has the reference of the movement it replaces, so it is cleared.
  r.NumDoc = 0, r.AnnoDoc = 0, r.SerieDoc = 0, r.Progressivo = 0;
  st.Fatturato.ScriviSu(r);
}

double Dovuto(const RecSceltaEC& s, const RecMovEstC& m) { return s.Clienti ? m.Dare : m.Avere; }
double Pagato(const RecSceltaEC& s, const RecMovEstC& m) { return s.Clienti ? m.Avere : m.Dare; }

}  // namespace qoEstConSel

// Carries the amounts only when both the caller and the running selection ask for it. The amounts
// are then zeroed, so marking a movement twice neither carries nor counts it twice.
void MarcaCancellaEC(bool accumula, RecMovEstC& m) {
  RecStatoSelezioneEC& st = StatoSelezioneEC;
  if (accumula && st.Accumula) {
    st.CarryAvere += m.Avere;
    st.CarryDare += m.Dare;
    st.Fatturato.Togli(st.FatturatoClienti, m, m.Dare, m.Avere);
    st.Fatturato.TogliRiga(m);
  }
  m.Avere = m.Dare = 0;
  if (m.Descrizione != kMarcaCancellaEC) ++st.Rimossi;
  m.Descrizione = kMarcaCancellaEC;
}

// Series above 5 are accepted before Serie is indexed, whatever the choice.
bool BollettarioSceltoEC(const RecSceltaEC& s, const RecMovEstC& m) {
  if (!s.SerieDisponibili || s.TutteSerie || m.SerieDoc > 5) return true;
  return s.Serie[m.SerieDoc];
}

// An empty search text matches nothing: a deletion by description then finds no movement by its
// text, while a selection by description drops every movement of the period.
bool DescrizioneContieneEC(const RecSceltaEC& s, const RecMovEstC& m) {
  const std::string testo = Maiuscolo(TogliSpazi(s.Testo));
  if (testo.empty()) return false;
  return Maiuscolo(m.Descrizione).find(testo) != std::string::npos;
}

void SelezionaMovimentiEC(const RecSceltaEC& s, int operazione) {
  RecStatoSelezioneEC& st = StatoSelezioneEC;
  CalcolaChiaviEC();
  st.CarryAvere = st.CarryDare = 0;
  st.Accumula = s.RiportaSaldo;
  st.FatturatoClienti = s.FatturatoClienti;
  st.Fatturato = {};
  // An amount cleared from a movement that stays: carried with its turnover.
  const auto togliAvere = [&](RecMovEstC& m) {
    if (st.Accumula) {
      st.CarryAvere += m.Avere;
      // Must come before the amount is zeroed; the side that stays is passed as 0.
      st.Fatturato.Togli(s.FatturatoClienti, m, 0, m.Avere);
    }
    m.Avere = 0;
  };
  const auto togliDare = [&](RecMovEstC& m) {
    if (st.Accumula) {
      st.CarryDare += m.Dare;
      st.Fatturato.Togli(s.FatturatoClienti, m, m.Dare, 0);
    }
    m.Dare = 0;
  };
  // kFino and kOdierna move only the upper bound, kIntero neither.
  double lo = 0, hi = 99999999;
  switch (s.Periodo) {
    case RecSceltaEC::kIntero: break;
    case RecSceltaEC::kOdierna: hi = ChiaveData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi); break;
    case RecSceltaEC::kFino: hi = ChiaveData(s.FinoG, s.FinoM, s.FinoA); break;
    case RecSceltaEC::kDaData:
      lo = ChiaveData(s.DaG, s.DaM, s.DaA);
      hi = ChiaveData(s.AG, s.AM, s.AA);
      break;
  }
  for (RecMovEstC& m : StatoEstC.ListaEC) {
    const double k = m.ChiaveData;
    // A deletion touches only the movements inside the period and the chosen series; the rest stay
    // as they are.
    if (operazione == kOperazioneCancellaEC) {
      if (k < lo || k > hi || !BollettarioSceltoEC(s, m)) continue;
      if (s.Lato == RecSceltaEC::kInAvere)
        togliAvere(m);
      else if (s.Lato == RecSceltaEC::kInDare)
        togliDare(m);
      // Tested after the side was cleared: with kInAvere, Dare 0 and Avere 50 becomes empty and
      // goes, while Dare 20 and Avere 50 stays with its 20. The 50 was already carried, so marking
      // adds zero.
      if (s.Lato == RecSceltaEC::kTutti || (NumeroZero(m.Dare) && NumeroZero(m.Avere)) ||
          (s.Lato == RecSceltaEC::kConDescr && DescrizioneContieneEC(s, m)))
        MarcaCancellaEC(true, m);
      continue;
    }
    if (!BollettarioSceltoEC(s, m)) {
      // Other series, like movements after the period, go without entering the carried balance.
      MarcaCancellaEC(false, m);
    } else if (k < lo) {
      // What precedes the period makes up the opening balance.
      MarcaCancellaEC(true, m);
    } else if (k > hi) {
      MarcaCancellaEC(false, m);
    } else {
      // The reverse of the deletion: here the side named is the one kept, so the opposite one is
      // cleared.
      if (s.Lato == RecSceltaEC::kInDare)
        togliAvere(m);
      else if (s.Lato == RecSceltaEC::kInAvere)
        togliDare(m);
      const bool lato = s.Lato == RecSceltaEC::kInDare || s.Lato == RecSceltaEC::kInAvere;
      if ((lato && NumeroZero(m.Dare) && NumeroZero(m.Avere)) ||
          (s.Lato == RecSceltaEC::kConDescr && !DescrizioneContieneEC(s, m)))
        MarcaCancellaEC(true, m);
    }
  }
  // Before the erase, because the balance takes the place of the first marked movement.
  qoEstConSel::RiportaSaldo(s);
  std::erase_if(StatoEstC.ListaEC, qoEstConSel::Marcato);
}

void CalcolaPartiteAperteEC(const RecSceltaEC& s) {
  auto& lista = StatoEstC.ListaEC;
  const double tol = s.Tolleranza;
  // Pointers into the list: it must not grow or shrink until the compaction at the end.
  std::vector<RecMovEstC*> mov;
  mov.reserve(lista.size());
  for (RecMovEstC& m : lista) mov.push_back(&m);
  std::vector<char> chiuso(mov.size(), 0);
  // Document matching: movements of one reference, in list order. Closing a movement closes every
  // later one of its reference, so each group closes from the first place where what is left of it
  // sums to nothing: its sums from the end, once. The reference is the document (number, year,
  // series) when the movement has one, else its operation text; the groups are runs of the
  // movements sorted by reference, then by place.
  const auto documento = [&](size_t i) { return mov[i]->NumDoc > 0 && mov[i]->AnnoDoc > 0; };
  // Documents sort before operation texts. The final comparison by place keeps list order inside a
  // group, which the sums from the end depend on.
  const auto prima = [&](size_t i, size_t j) {
    const RecMovEstC &a = *mov[i], &b = *mov[j];
    const bool da = documento(i), db = documento(j);
    if (da != db) return da;
    if (da) {
      if (a.NumDoc != b.NumDoc) return a.NumDoc < b.NumDoc;
      if (a.AnnoDoc != b.AnnoDoc) return a.AnnoDoc < b.AnnoDoc;
      if (a.SerieDoc != b.SerieDoc) return a.SerieDoc < b.SerieDoc;
    } else if (const int c = a.Operazione.compare(b.Operazione); c != 0) {
      return c < 0;
    }
    return i < j;
  };
  // Must compare the same fields as the sort, or a group would be split into several runs.
  const auto stesso = [&](size_t i, size_t j) {
    const RecMovEstC &a = *mov[i], &b = *mov[j];
    if (documento(i) != documento(j)) return false;
    return documento(i) ? a.NumDoc == b.NumDoc && a.AnnoDoc == b.AnnoDoc && a.SerieDoc == b.SerieDoc
                        : a.Operazione == b.Operazione;
  };
  std::vector<size_t> ordine(mov.size());
  for (size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
  std::sort(ordine.begin(), ordine.end(), prima);
  std::vector<double> coda;
  for (size_t inizio = 0; inizio < ordine.size();) {
    size_t fine = inizio + 1;
    while (fine < ordine.size() && stesso(ordine[inizio], ordine[fine])) ++fine;
    const size_t n = fine - inizio;
    const size_t* g = ordine.data() + inizio;
    coda.assign(n + 1, 0.0);
    // Dare 50, Dare 100, Avere 100 gives -50, 0, 100 from first to last: the group closes from the
    // second movement and the first stays open.
    for (size_t j = n; j-- > 0;) coda[j] = coda[j + 1] + mov[g[j]]->Avere - mov[g[j]]->Dare;
    for (size_t j = 0; j < n; ++j)
      if (std::fabs(coda[j]) < tol) {
        for (size_t h = j; h < n; ++h) chiuso[g[h]] = 1;
        break;
      }
    inizio = fine;
  }
  // Pooling of what is paid beyond what is owed.
  double r = 0;
  long ultimo = -1;
  for (size_t i = 0; i < mov.size(); ++i) {
    if (chiuso[i]) continue;
    const double dovuto = qoEstConSel::Dovuto(s, *mov[i]), pagato = qoEstConSel::Pagato(s, *mov[i]);
    // Equal sides count too: they add nothing to the pool but still become the last paying
    // movement.
    if (pagato >= dovuto) {
      r += pagato - dovuto;
      chiuso[i] = 1;
      ultimo = static_cast<long>(i);
    }
  }
  if (s.Ridistribuisci && r > tol) {
    for (size_t i = 0; i < mov.size(); ++i) {
      if (chiuso[i]) continue;
      const double resto = qoEstConSel::Dovuto(s, *mov[i]) - qoEstConSel::Pagato(s, *mov[i]);
      // Only whole debts are settled, in list order, and one that does not fit is skipped. With
      // 100 pooled, debts of 80, 50 and 20 leave just the 50 open. The tolerance lets the pool end
      // slightly below zero.
      if (resto - tol <= r) {
        chiuso[i] = 1;
        r -= resto;
      }
    }
  }
  // What remains of the pool reopens the last paying movement, which keeps its date and document
  // reference.
  if (ultimo >= 0 && r > tol) {
    RecMovEstC& m = *mov[static_cast<size_t>(ultimo)];
    (s.Clienti ? m.Avere : m.Dare) = r;
    (s.Clienti ? m.Dare : m.Avere) = 0;
    m.Descrizione = "In acconto";
    m.Operazione.clear();
    chiuso[static_cast<size_t>(ultimo)] = 0;
  }
  size_t tenuti = 0;
  for (size_t i = 0; i < lista.size(); ++i) {
    if (chiuso[i]) continue;
    // Survivors slide down in order; the test avoids moving an element onto itself.
    if (tenuti != i) lista[tenuti] = std::move(lista[i]);
    ++tenuti;
  }
  lista.resize(tenuti);
}

// With no summary and no filter it returns at once and leaves both totals untouched. Otherwise
// they are written even when the statement is rejected.
bool FiltraEstrattoConto(const RecSceltaEC& s, bool riepilogo, double& totaleDare, double& totaleAvere) {
  if (!riepilogo && s.Filtro == RecSceltaEC::kFTutti) return true;
  double d = 0, a = 0;
  for (const RecMovEstC& m : StatoEstC.ListaEC) {
    d += m.Dare;
    a += m.Avere;
  }
  totaleDare = d;
  totaleAvere = a;
  const double saldo = LeggiSegnoEC() * (a - d);
  const double tol = s.Tolleranza;
  switch (s.Filtro) {
    case RecSceltaEC::kFTutti: return true;
    case RecSceltaEC::kASaldo: return std::fabs(saldo) <= tol;
    case RecSceltaEC::kNonASaldo: return std::fabs(saldo) > tol;
    // The limit is given as a positive figure: with Minore 100, a balance of -150 passes and -50
    // does not.
    case RecSceltaEC::kMinore: return saldo < -s.Minore;
    case RecSceltaEC::kMaggiore: return saldo > s.Maggiore;
    // Looks at each side, not the balance: 100 in Dare against 100 in Avere counts as moved.
    case RecSceltaEC::kMovimentati: return std::fabs(a) > tol || std::fabs(d) > tol;
    case RecSceltaEC::kNonMovimentati: return std::fabs(a) <= tol && std::fabs(d) <= tol;
  }
  return true;
}
