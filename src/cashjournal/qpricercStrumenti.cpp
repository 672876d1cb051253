// Tools on the result grid of the cash-journal search (see qpricercStrumenti.h).
#include "cashjournal/qpricercStrumenti.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoParSys.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "common/qoAntSt.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace qpricercStrumenti {
namespace {

const std::string& Cella(const TFormpRicerc& f, int c, int r) { return f.JvSg.Cells(c, r); }

// The format code is the same one Valore reads with, so text written here can be read back by the
// later recalculations.
std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }

// The value of an amount cell: blank is 0; a text that is no number is 0 and noted.
double Valore(const std::string& testo, bool& errore) {
  // A blank cell counts as 0 without raising the flag. The flag is only ever set, not cleared, so
  // one variable can gather the errors of a whole pass over the grid.
  if (TestoVuoto(testo)) return 0;
  bool e = false;
  const double v = LeggiNumero(testo, ParametriSys.FormatoImportiPnota, e);
  if (e) errore = true;
  return e ? 0 : v;
}

// The percentage shown under the progress window's text, at most every 1 %.
class Avanzamento {
 public:
  // The total is raised to at least 1 because Passo divides by it, and an empty grid gives 0.
  Avanzamento(std::string testo, int totale) : testo_(std::move(testo)), totale_(std::max(1, totale)) {
    MostraAttesa(testo_ + "0%");
  }
  // The wait window closes when the object leaves its scope, on every way out of the block.
  ~Avanzamento() { ChiudiAttesa(); }
  void Passo(int i) {
    // The long long factor keeps the product from overflowing an int. With 250 rows, row 2 still
    // gives 0 and leaves the window alone, while row 3 gives 1 and updates it.
    const int p = static_cast<int>(100LL * i / totale_);
    if (p == ultima_) return;
    ultima_ = p;
    AggiornaTestoAttesa(testo_ + std::to_string(p) + "%");
  }

 private:
  std::string testo_;
  int totale_;
  int ultima_ = 0;
};

}  // namespace
}  // namespace qpricercStrumenti

// The running balance of the rows found, from their receipts and payments in grid order (the
// search starts it from 0): after rows were grouped, hidden or taken out, it is that of the rows
// left, and the average balance is computed from it.
void RicalcolaSaldiRicerca(TFormpRicerc& f, bool& errore) {
  using namespace qpricercStrumenti;
  double saldo = 0;
  // Trovate must already be up to date here: rows beyond it, such as the totals, are left out.
  // Receipts of 100 and then a payment of 30 give balances of 100 and 70.
  for (int r = 1; r <= StatoRicercaPn.Trovate && r < f.JvSg.RowCount; ++r) {
    saldo += Valore(Cella(f, crEntrate, r), errore) - Valore(Cella(f, crUscite, r), errore);
    f.JvSg.Cells(crSaldo, r) = Importo(saldo);
  }
}

// Finds the last row with a code by scanning upwards, so blank codes in between do not stop it.
// Returns 0 when no row has one; row 0 is never looked at.
int UltimaRigaRicerca(const TFormpRicerc& f) {
  for (int r = f.JvSg.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(f.JvSg.Cells(crCodice, r))) return r;
  return 0;
}

// Replaces the rows with one row per date, in order of first appearance. The cut is the number of
// leading characters dropped from the date text: 0 groups by the whole date, while 3 on a
// ten-character date keeps the last seven as the key.
void RaggruppaRicerca(TFormpRicerc& f, int taglio) {
  using namespace qpricercStrumenti;
  TStringGrid& g = f.JvSg;
  const int b = UltimaRigaRicerca(f);
  const int codice = ParametriSys.FormatoImportiPnota;
  struct Gruppo {
    std::string Data, Entrate, Uscite;
  };
  std::vector<Gruppo> gruppi;
  // Keyed by the (cut) date: one pass over the rows, each row added into the first row of its date.
  std::unordered_map<std::string, size_t> indice;
  bool errore = false;
  {
    Avanzamento av("Calcolo totali giornalieri ", b);
    for (int r = 1; r <= b; ++r) {
      av.Passo(r);
      std::string data = Cella(f, crData, r);
      if (taglio > 0) data = data.size() > static_cast<size_t>(taglio) ? data.substr(taglio) : std::string();
      // A row whose date is blank, or no longer than the cut, enters no group, so its amounts
      // leave the totals too.
      if (data.empty()) continue;
      // The index stored for a new date is the size before the push, which is the position the
      // group is about to take. The map copies the key, so the text can then be moved into the
      // group.
      auto [it, nuovo] = indice.try_emplace(data, gruppi.size());
      if (nuovo) {
        gruppi.push_back({std::move(data), Cella(f, crEntrate, r), Cella(f, crUscite, r)});
      } else {
        Gruppo& gr = gruppi[it->second];
        gr.Entrate = SommaTestiConErrore(gr.Entrate, Cella(f, crEntrate, r), codice, errore);
        gr.Uscite = SommaTestiConErrore(gr.Uscite, Cella(f, crUscite, r), codice, errore);
      }
    }
  }
  // There are never more groups than rows read, so writing from row 1 stays within the old rows;
  // the counter then goes on to blank the leftovers.
  int r = 1;
  for (const Gruppo& gr : gruppi) {
    std::vector<std::string> riga(kColonneRicerca);
    riga[crData] = gr.Data;
    // The asterisk keeps the code cell non-blank, which is what UltimaRigaRicerca needs to count
    // the grouped rows just below.
    riga[crCodice] = "*";
    riga[crAnnotazione] = taglio == 0 ? NomeGiornoData(gr.Data) : "*";
    riga[crEntrate] = gr.Entrate;
    riga[crUscite] = gr.Uscite;
    riga[crProgressivo] = "*";
    riga[crOrdinale] = std::to_string(r);
    g.SetRowCells(r++, riga);
  }
  for (; r <= b; ++r) g.SetRowCells(r, {});
  StatoRicercaPn.Trovate = UltimaRigaRicerca(f);
  RicalcolaSaldiRicerca(f, errore);
  CalcolaTotaliRicerca(f);
  SegnalaDatiErrati(errore, "");
  f.GroupBox2.Visible = false;
}

void NascondiRigaRicerca(TFormpRicerc& f) {
  TStringGrid& g = f.JvSg;
  const int riga = g.Row;
  if (riga < 1 || riga >= g.RowCount) return;
  // Every row below moves up by one, totals included, and the freed last row is blanked. The count
  // drops only if the hidden row was a found one.
  for (int r = riga; r < g.RowCount - 1; ++r) g.SetRowCells(r, g.Rows(r + 1));
  g.SetRowCells(g.RowCount - 1, {});
  if (riga <= StatoRicercaPn.Trovate) --StatoRicercaPn.Trovate;
  bool errore = false;  // a bad cell is said by the totals
  RicalcolaSaldiRicerca(f, errore);
  CalcolaTotaliRicerca(f);
}

void EliminaCodiceRicerca(TFormpRicerc& f) {
  TStringGrid& g = f.JvSg;
  const std::string codice = f.Edit_ElCod.Text;
  const int n = StatoRicercaPn.Trovate;
  // One pass keeping the other rows in order.
  int scritte = 1;
  // Removing A from A, B, A, C copies B to row 1 and C to row 2, blanks rows 3 and 4 and leaves a
  // count of 2. The write position never passes the read position, so no unread row is
  // overwritten.
  for (int r = 1; r <= n; ++r) {
    if (g.Cells(crCodice, r) == codice) continue;
    if (scritte != r) g.SetRowCells(scritte, g.Rows(r));
    ++scritte;
  }
  for (int r = scritte; r <= n; ++r) g.SetRowCells(r, {});
  StatoRicercaPn.Trovate = scritte - 1;
  bool errore = false;  // a bad cell is said by the totals
  RicalcolaSaldiRicerca(f, errore);
  CalcolaTotaliRicerca(f);
}

void OrdinaRicerca(TFormpRicerc& f, int colonna) {
  using namespace qpricercStrumenti;
  if (colonna < 0 || colonna >= kColonneRicerca) return;
  RecStatoRicercaPn& s = StatoRicercaPn;
  TStringGrid& g = f.JvSg;
  const int b = UltimaRigaRicerca(f);
  if (b < 2 || OrdinamentoRinunciato(b)) return;
  // Only a second sort on the same column reverses the direction; a different column keeps the
  // current one.
  if (colonna == s.ColonnaOrdinata) s.OrdineCrescente = !s.OrdineCrescente;
  s.ColonnaOrdinata = colonna;
  // Dates are ordered through the progressive number, not by comparing their text. From crEntrate
  // onwards the columns compare as numbers, those before as text.
  const int chiave = colonna == crData ? crProgressivo : colonna;
  const bool numerico = chiave >= crEntrate;
  const bool crescente = s.OrdineCrescente;
  MostraAttesa("Ordino Tabella");
  std::vector<std::vector<std::string>> righe;
  righe.reserve(b);
  for (int r = 1; r <= b; ++r) righe.push_back(g.Rows(r));
  // One stable sort: equal rows keep their order.
  std::stable_sort(righe.begin(), righe.end(), [&](const auto& a, const auto& c) {
    return ConfrontaTesti(numerico, crescente, a[chiave], c[chiave]);
  });
  for (int r = 1; r <= b; ++r) g.SetRowCells(r, std::move(righe[r - 1]));
  ChiudiAttesa();
  // Balance cells travel with their rows and are not recalculated, so the average balance, which
  // depends on row order, is hidden.
  f.Label2.Visible = false;
}

bool CopiaRicercaAppunti(TFormpRicerc& f, bool aggiungi, bool soloRiga) {
  using namespace qpricercStrumenti;
  const TFormpRicerc& cf = f;
  const std::string percorso = PercorsoSchedaTmp();
  const int b = UltimaRigaRicerca(f);
  int da = 1, a = b;
  // With the heading row selected the range becomes 1 to 0 and nothing is copied.
  if (soloRiga) da = a = f.JvSg.Row;
  ScrittoreRighe w;
  bool erroreData = false, erroreNumero = false;
  int scritte = 0;
  for (int r = std::max(1, da); r <= a && r < f.JvSg.RowCount; ++r) {
    const std::string& cod = Cella(cf, crCodice, r);
    if (TestoVuoto(cod + Cella(cf, crAnnotazione, r))) continue;
    int16_t gg = 0, mm = 0, aa = 0;
    int32_t chiave = 0;
    // A row with an unreadable date is still written, with 0 as its date, and the message appears
    // once after the loop.
    if (LeggiData(Cella(cf, crData, r), gg, mm, aa))
      chiave = CompattaData(gg, mm, aa);
    else
      erroreData = true;
    // The code decides which column the amount comes from, even if the other one is filled.
    const double importo = Valore(Cella(cf, ControllaCodiceEntrata(cod) ? crEntrate : crUscite, r), erroreNumero);
    // Each row becomes four lines in fixed order: date, amount, annotation, then code and
    // progressive joined.
    w.Riga(std::to_string(chiave));
    w.Riga(FormattaRealeEsteso(importo));
    w.Riga(PulisciTesto(Cella(cf, crAnnotazione, r)));
    w.Riga(PulisciTesto(FormattaCampoTesto(cod) + Cella(cf, crProgressivo, r)));
    ++scritte;
  }
  if (erroreData) MostraErrore("data errata");
  SegnalaDatiErrati(erroreNumero, percorso);
  if (aggiungi) {
    if (scritte == 0) return true;  // the clipboard stays as it was
    TQorTextFile file;
    bool aperto = file.OpenAppend(percorso);
    if (!aperto) aperto = file.Create(percorso);
    bool ok = aperto && file.Write(w.Testo_);
    // Close comes first in the expression so that it runs even after a failed write.
    if (aperto) ok = file.Close() && ok;
    if (!ok) MostraErrore("Nel salvataggio scheda");
    return ok;
  }
  // A new clipboard that would hold nothing is no file at all.
  if (scritte == 0) return !FileExists(percorso) || DeleteFile(percorso);
  bool ok = false;
  try {
    ok = ScriviFileArchivio(percorso, w.Testo_, "CopiaRicercaAppunti");
  } catch (const EInOutError&) {
    ok = false;
  }
  if (!ok) MostraErrore("Nel salvataggio scheda");
  return ok;
}

void StampaRicerca(TFormpRicerc& f) {
  const int b = UltimaRigaRicerca(f);
  int ultima = b, cornice = 0;
  if (f.CheckBox4.Checked) {
    cornice = b;
    // The two rows after the last coded one are added, within the grid: with 10 rows, printing
    // reaches row 12.
    ultima = std::min(b + 2, f.JvSg.RowCount - 1);
  }
  // Being static, the string keeps its content from one print to the next.
  static std::string flag;
  CopiaGrigliaAnteprima(f.JvSg);
  StampaDatiGriglia(f.JvSg, 3, crData, crProgressivo, 0, ultima, cornice, {crData, crCodice, crAnnotazione}, flag,
                    FormattaDataStampa() + std::string(f.Caption), "");
}
