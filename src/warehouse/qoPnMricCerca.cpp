// The warehouse journal search (see qoPnMric.h): the search, the grouping, the totals, the sort,
// the print and the saved settings.
#include <algorithm>
#include <cmath>

#include "archive/qoParSys.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglPnoM.h"
#include "common/qoAntSt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/ui/Grids.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaM.h"

namespace qoPnMricCerca {
namespace {

// Indexed by a column's offset from ColPmCat0 and handed to FormattaCategoria as its first
// argument. The offsets must follow the order of the array in Categoria(): offset 4, for example,
// pairs the code in CodCli1 with entry 0. Reordering one without the other would format a code
// under the wrong category.
constexpr int kCategorieColonne[7] = {6, 3, 4, 5, 0, 1, 2};
constexpr const char* kRigaTotali = "- - - T O T A L I - - -";

// A reference into StatoPnMric, so the totals outlive the search that built them and stay readable
// by the panels and the print until PreparaRicerca clears them.
TotaliRicercaPnM& T() { return StatoPnMric.Totali; }

// The index must lie between 0 and 6, since the array is read without a check: 0 to 3 give the
// product codes, 4 to 6 the customer codes.
int32_t Categoria(const RecMovMag& m, int i) {
  const int32_t c[7] = {m.CodProd0, m.CodProd1, m.CodProd2, m.CodProd3, m.CodCli1, m.CodCli2, m.CodCli3};
  return c[i];
}

// Row amounts take the document format, while the totals panels use FormatoImporti, so the same
// sum can be written differently in the two places.
std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImportiDoc, true, x); }
std::string CostoTot(double x) { return FormattaNumero(ParametriSys.FormatoCosti, true, x); }

// The text the grid shows for a movement in one column.
std::string CellaMovimento(const RecMovMag& m, int c) {
  switch (c) {
    case ColPmNumero: return m.NumRec == 0 ? std::string() : FormattaIntero(m.NumRec);
    case ColPmData: return FormattaData(m.Giorno, m.Mese, m.Anno);
    case ColPmCodice: return TogliSpazi(m.CodArt);
    case ColPmDescr: return TogliSpazi(m.DescrArt);
    case ColPmTipo: return FormattaSiglaMovimento(m.TipoMov);
    case ColPmQta: return FormattaNumero(ParametriSys.FormatoQuantita, true, m.Qta);
    case ColPmUm: return m.UnMis;
    case ColPmPrezzo: return FormattaNumero(ParametriSys.FormatoPrezzi, true, m.Importo);
    case ColPmCosto: return FormattaNumero(ParametriSys.FormatoCosti, true, m.Costo);
    case ColPmSconto: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, m.Sconto);
    case ColPmDoc: return m.NumDoc;
    case ColPmNome: return m.Nominativo;
    case ColPmCitta: return m.Citta;
    case ColPmProv: return m.Prov;
    case ColPmCap: return m.Cap;
    case ColPmZona: return m.Zona;
    case ColPmNuovo: return m.NuovoCli ? "S" : " ";
    // Amount, cost and profit exist for sales alone; other kinds get an empty cell rather than a
    // zero.
    case ColRicImporto: return ControllaVendita(m.TipoMov) ? Importo(m.Qta * m.Importo) : std::string();
    case ColRicCosto: return ControllaVendita(m.TipoMov) ? CostoTot(m.Qta * m.Costo) : std::string();
    // The profit comes from the unrounded products, so it may differ in the last digit from the
    // displayed amount minus the displayed cost.
    case ColRicUtile:
      return ControllaVendita(m.TipoMov) ? Importo(m.Qta * m.Importo - m.Qta * m.Costo) : std::string();
    // The running quantity depends on the order of the rows, so CalcolaProgressivoRicerca writes
    // it once the grid is filled or sorted.
    case ColRicProgr: return std::string();
    default:
      // A category code of 0 means no category and leaves the cell empty.
      if (c >= ColPmCat0 && c < ColPmCitta) {
        const int32_t n = Categoria(m, c - ColPmCat0);
        return n == 0 ? std::string() : FormattaCategoria(kCategorieColonne[c - ColPmCat0], n);
      }
      return std::string();
  }
}

// A row of the list while the search builds it.
struct RigaLista {
  // One text per grid column, ColonneRic in all; MarcaRiga and ScriviSomme index it by column
  // number.
  std::vector<std::string> Celle;
  // Filled by grouped searches. Qta is signed when the kinds are summed together; Importo and
  // Costo take in sales only.
  double Qta = 0, Importo = 0, Costo = 0;
  // Vendite: at least one sale has joined the row. Marcata: MarcaRiga has already run on it.
  // Netta: Qta already carries the signs of the stock movements, so the running quantity must not
  // apply them again.
  bool Vendite = false, Marcata = false, Netta = false;
};

// Called when a further movement joins an existing row, whose cells still describe its first
// movement. Those that may no longer hold for the whole group get an asterisk: "ABC" becomes
// "ABC*" with elenca, plain "*" without.
void MarcaRiga(RigaLista& r, int gruppo, bool elenca) {
  if (r.Marcata) return;
  r.Marcata = true;
  for (int c = 1; c < ColonneRic; ++c) {
    // The group's own column still holds for the row, and quantity and sums are rewritten by
    // ScriviSomme. The kind must stay readable because CalcolaProgressivoRicerca takes the sign
    // from it on rows that are not Netta.
    if (c == gruppo || c == ColPmTipo || c == ColPmQta || (c >= ColRicImporto && c <= ColRicUtile)) continue;
    std::string& s = r.Celle[static_cast<size_t>(c)];
    if (elenca) {
      if (!s.empty() && s.back() != '*') s = TogliSpazi(s) + "*";
    } else {
      s = "*";
    }
  }
}

// Replaces the first movement's figures with the group's sums. It runs once per row after the
// reading ends, and for grouped searches only.
void ScriviSomme(RigaLista& r) {
  r.Celle[ColPmQta] = FormattaNumero(ParametriSys.FormatoQuantita, true, r.Qta);
  // A group without sales shows blanks, as a single movement that is no sale does.
  if (r.Vendite) {
    r.Celle[ColRicImporto] = Importo(r.Importo);
    r.Celle[ColRicCosto] = CostoTot(r.Costo);
    r.Celle[ColRicUtile] = Importo(r.Importo - r.Costo);
  } else {
    r.Celle[ColRicImporto] = r.Celle[ColRicCosto] = r.Celle[ColRicUtile] = "";
  }
}

// Recognises the totals row by the "-" that EseguiRicercaPnotaMag writes just below the listed
// rows. Sorting covers rows 1 to Trovate, so the mark stays in place.
bool HaRigaTotali(const TFormPnMric& f) { return f.JvSg.Cells(ColPmNumero, f.Trovate + 1) == "-"; }

std::string Pezzo(const std::string& s, int w, bool primo) {
  return primo ? AllineaSinistra(s, w) : AllineaDestra(s, w);
}

}  // namespace
}  // namespace qoPnMricCerca


// Differs from the displayed cell where that shows a formatted code: kinds and categories come
// back as bare numbers. Number, date and running quantity give an empty text, so a condition on
// them compares with nothing; number and period have their own checks in
// ControllaMovimentoRicerca.
std::string LeggiValoreColonnaMov(const RecMovMag& m, int c) {
  using namespace qoPnMricCerca;
  switch (c) {
    case ColPmNumero:
    case ColPmData:
    case ColRicProgr: return std::string();
    // Kind 0 reads as an empty text, so a text condition on the kind column sees no digit for it.
    case ColPmTipo: return m.TipoMov == 0 ? std::string() : FormattaIntero(m.TipoMov);
    case ColPmQta:
    case ColPmPrezzo:
    case ColPmCosto:
    case ColPmSconto:
    case ColPmCodice:
    case ColPmDescr:
    case ColPmNuovo:
    case ColRicImporto:
    case ColRicCosto:
    case ColRicUtile: return CellaMovimento(m, c);
    default:
      if (c >= ColPmCat0 && c < ColPmCitta) {
        const int32_t n = Categoria(m, c - ColPmCat0);
        return n == 0 ? std::string() : FormattaIntero(n);
      }
      return CellaMovimento(m, c);
  }
}

// In a grouped search these are the cells of the group's first movement, later marked and summed
// over.
std::vector<std::string> CelleRigaRicerca(const RecMovMag& m) {
  using namespace qoPnMricCerca;
  std::vector<std::string> celle(ColonneRic);
  for (int c = 0; c < ColonneRic; ++c) celle[static_cast<size_t>(c)] = CellaMovimento(m, c);
  return celle;
}

int RigheElencate(const TFormPnMric& f) { return f.Trovate; }

// Takes the window's settings into f.Cond and clears the totals. It must run before the first
// movement is checked, because the checks read f.Cond and widen the dates kept in the totals.
void PreparaRicerca(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  CondizioniPnM& c = f.Cond;
  // Starting from an empty structure keeps conditions of the previous search from surviving in
  // fields not set below.
  c = CondizioniPnM{};
  LeggiFiltriPeriodo(f, c);
  for (int t = 0; t < 6; ++t) c.Tipi[t] = f.CasellaTipo(t)->Checked;
  // A production box follows its side's "tutti" while hidden.
  c.Tipi[6] = f.CheckBox22.Checked || (!f.CheckBox22.Visible && f.CheckBox_ttAcqu.Checked);
  c.Tipi[7] = f.CheckBox23.Checked || (!f.CheckBox23.Visible && f.CheckBox_ttVend.Checked);
  c.SoloImporti = f.CheckBox_idz.Checked;
  c.SoloTrovate = f.CheckBox29.Checked;
  // -1 stands for an ungrouped search; EseguiRicercaPnotaMag tests the sign.
  c.ColonnaGruppo = f.CheckBox21.Checked ? ColonnaLista(f.ComboBox4) : -1;
  // Column 0 holds the registration number, and choosing it turns the grouping off.
  if (c.ColonnaGruppo == 0) c.ColonnaGruppo = -1;
  c.Separa = f.CheckBox25.Checked;
  c.Elenca = f.CheckBox30.Checked;
  // The reset has to come before PreparaDatePeriodo, which receives Prima and Ultima inside these
  // totals; clearing afterwards would wipe them.
  T() = TotaliRicercaPnM{};
  PreparaDatePeriodo(c.Da, c.A, T().Prima, T().Ultima);
}

// Besides answering whether the movement belongs to the result, it widens Prima and Ultima, the
// dates the daily averages are computed on. Call it once per movement read, before
// AccumulaTotaliRicerca.
bool ControllaMovimentoRicerca(TFormPnMric& f, const RecMovMag& m) {
  using namespace qoPnMricCerca;
  const CondizioniPnM& c = f.Cond;
  const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
  const bool nelPeriodo = k >= c.Da.Chiave && k <= c.A.Chiave;
  // Without SoloTrovate a movement of the period widens the dates even if a later test rejects it,
  // so the averages are spread over the days in which the journal moved, not just those of the
  // matches. This is why it precedes the filters.
  if (!c.SoloTrovate && nelPeriodo) AggiornaDatePeriodo(m.Giorno, m.Mese, m.Anno, T().Prima, T().Ultima);
  // The bound protects the eight-entry array; a kind above 7 has no box and passes this test.
  if (m.TipoMov <= 7 && !c.Tipi[m.TipoMov]) return false;
  // Sales are judged on price and other kinds on cost, the same choice AccumulaTotaliRicerca makes
  // for Valore.
  if (c.SoloImporti && !NumeroNonZero(m.Qta * (ControllaVendita(m.TipoMov) ? m.Importo : m.Costo))) return false;
  if (!nelPeriodo) return false;
  if (c.DaNumero && (m.NumRec < c.NumDa || m.NumRec > c.NumA)) return false;
  // The active conditions are joined by "and": the first that fails rejects the movement.
  for (const FiltroTesto& t : c.Filtri)
    if (t.Attivo && !ConfrontaTestoFiltro(LeggiValoreColonnaMov(m, t.Colonna), t.Testo, t.Inizia, t.Contiene, t.Non))
      return false;
  // With SoloTrovate the dates widen only here, after the movement has passed the tests above.
  if (c.SoloTrovate) AggiornaDatePeriodo(m.Giorno, m.Mese, m.Anno, T().Prima, T().Ultima);
  return true;
}

// Adds one accepted movement to the totals by kind. A sale of 2 pieces at price 10 and cost 6 adds
// 20 to Valore and 8 to Utile; a movement that is no sale adds its cost, 12, and leaves Utile
// alone.
void AccumulaTotaliRicerca(int tipo, double qta, double prezzo, double costo, double sconto) {
  using namespace qoPnMricCerca;
  TotaliRicercaPnM& t = T();
  // Kinds outside 0 to 7 are counted under the nearest end, which keeps the array accesses in
  // range.
  const int k = std::clamp(tipo, 0, 7);
  const bool vendita = ControllaVendita(k);
  t.Qta[k] += qta;
  t.Valore[k] += vendita ? qta * prezzo : qta * costo;
  if (vendita) t.Utile += qta * prezzo - qta * costo;
  // Movements worth practically nothing, or of negative value, stay out of both the sum and the
  // count, so they do not shift the average discount.
  if (ControllaCarico(k) && qta * costo > 0.00005) t.ScontiAcquisti += sconto, ++t.NumAcquisti;
  if (vendita && qta * prezzo > 0.00005) t.ScontiVendite += sconto, ++t.NumVendite;
}

// Reads the journals year by year, builds the rows in memory and then replaces the grid's content
// in one go. The totals are gathered movement by movement, grouped or not, so grouping does not
// change them.
void EseguiRicercaPnotaMag(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  TStringGrid& g = f.JvSg;
  PreparaRicerca(f);
  const CondizioniPnM& c = f.Cond;
  const int gruppo = c.ColonnaGruppo;
  std::vector<RigaLista> righe;
  TIndiceGruppi indice;
  RecMovMag m;
  // There is one journal per year. The second condition skips the loop altogether when the
  // period's end comes before its start, even within one year.
  for (int anno = c.Da.Anno; anno <= c.A.Anno && c.A.Chiave >= c.Da.Chiave; ++anno) {
    TLettorePnotaMag l;
    // A year whose journal does not open is passed over, and the search goes on with the next.
    if (!l.Apri(anno, false)) continue;
    const char* dati = nullptr;
    size_t n = 0;
    try {
      while (l.Prossimo(dati, n)) {
        // The reader hands over blocks of n records, DIM_MOV_MAG bytes apart; m is refilled for
        // each record.
        for (size_t i = 0; i < n; ++i) {
          TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
          if (!ControllaMovimentoRicerca(f, m)) continue;
          AccumulaTotaliRicerca(m.TipoMov, m.Qta, m.Importo, m.Costo, m.Sconto);
          const bool vendita = ControllaVendita(m.TipoMov);
          if (vendita) {
            // Kept apart from the totals by kind because these two sums feed the totals row and
            // decide whether it appears.
            T().SommaImporti += m.Qta * m.Importo;
            T().SommaCosti += m.Qta * m.Costo;
          }
          // Ungrouped, a movement makes its own row and keeps its own cells; the sums in RigaLista
          // stay unused.
          if (gruppo < 0) {
            RigaLista r;
            r.Celle = CelleRigaRicerca(m);
            righe.push_back(std::move(r));
            continue;
          }
          // The row of the movement's key (and kind, when the kinds stay apart).
          std::string chiave = Maiuscolo(CellaMovimento(m, gruppo));
          // The separator keeps the kind's text from running into the value, so two different
          // pairs cannot form the same key.
          if (c.Separa) chiave = FormattaSiglaMovimento(m.TipoMov) + '\x01' + chiave;
          // Without "Separa i movimenti" a row sums its kinds as they move the stock.
          const double q = !c.Separa && ControllaScarico(m.TipoMov) ? -m.Qta : m.Qta;
          // The index maps a key to a position in righe; a negative answer means the key is new.
          int r = indice.Trova(chiave);
          if (r < 0) {
            RigaLista nuova;
            nuova.Celle = CelleRigaRicerca(m);
            // Rows mixing kinds hold signed quantities: a load of 10 and an unload of 4 give 6.
            // With Separa the row keeps plain quantities and its sign is applied later from the
            // kind cell.
            nuova.Netta = !c.Separa;
            righe.push_back(std::move(nuova));
            r = static_cast<int>(righe.size()) - 1;
            indice.Aggiungi(chiave, r);
          } else {
            MarcaRiga(righe[static_cast<size_t>(r)], gruppo, c.Elenca);
          }
          // Taken after the possible push_back, since growing the vector would invalidate a
          // reference obtained earlier.
          RigaLista& riga = righe[static_cast<size_t>(r)];
          riga.Qta += q;
          if (vendita) {
            riga.Vendite = true;
            riga.Importo += m.Qta * m.Importo;
            riga.Costo += m.Qta * m.Costo;
          }
        }
      }
    } catch (const EInOutError& e) {
      // A read error ends that year only: the movements already taken stay in rows and totals, and
      // the next year is read.
      ScriviLogDebug("EseguiRicercaPnotaMag", e.ErrorCode);
    }
  }
  // The list into the grid in one move, column by column.
  const int trovate = static_cast<int>(righe.size());
  // The totals row appears only when the listed sales add up to something.
  const bool totali = NumeroNonZero(T().SommaImporti) || NumeroNonZero(T().SommaCosti);
  // Row 0 is the heading, so the grid needs more rows than the listed ones plus the totals row. 29
  // rows without totals fit in 30; 29 with totals need index 30, so the size becomes 130.
  int nRighe = 30;
  while (nRighe <= trovate + (totali ? 1 : 0)) nRighe += 100;
  std::vector<std::vector<std::string>> colonne(ColonneRic, std::vector<std::string>(static_cast<size_t>(nRighe)));
  // The whole content is about to be replaced, so the headings are carried over from the present
  // grid.
  for (int col = 0; col < ColonneRic; ++col) colonne[static_cast<size_t>(col)][0] = g.Cells(col, 0);
  // One flag per listed row, in grid order; the totals row has none. OrdinaGrigliaRicerca must
  // move the flags along with the rows.
  f.RigheNette.assign(static_cast<size_t>(trovate), 0);
  for (int r = 0; r < trovate; ++r) {
    RigaLista& riga = righe[static_cast<size_t>(r)];
    if (gruppo >= 0) ScriviSomme(riga);
    f.RigheNette[static_cast<size_t>(r)] = riga.Netta ? 1 : 0;
    for (int col = 0; col < ColonneRic; ++col)
      colonne[static_cast<size_t>(col)][static_cast<size_t>(r + 1)] = std::move(riga.Celle[static_cast<size_t>(col)]);
  }
  if (totali) {
    const size_t r = static_cast<size_t>(trovate + 1);
    colonne[ColPmNumero][r] = "-";
    // The label goes in the grouping column, which a grouped search also ticks for printing, or
    // else under the description.
    colonne[static_cast<size_t>(gruppo >= 0 ? gruppo : ColPmDescr)][r] = kRigaTotali;
    colonne[ColRicImporto][r] = Importo(T().SommaImporti);
    colonne[ColRicCosto][r] = CostoTot(T().SommaCosti);
    colonne[ColRicUtile][r] = Importo(T().SommaImporti - T().SommaCosti);
  }
  g.SetAllCells(std::move(colonne));
  g.FixedRows = 1;
  // Must be set before CalcolaProgressivoRicerca below, which walks rows 1 to Trovate.
  f.Trovate = trovate;
  f.Raggruppata = gruppo >= 0;
  f.Label_Ris.Visible = true;
  f.Label_Ris.Caption = trovate >= 2   ? "Trovate " + FormattaIntero(trovate) + " reg."
                        : trovate == 1 ? "Trovata una sola registrazione."
                                       : "Nessuna registrazione trovata";
  if (gruppo >= 0) {
    // In a grouped list many cells hold asterisks, so the columns to print are preset to the
    // grouping column and the three sums.
    for (int col = 0; col < f.CheckListBox1.Items.Count(); ++col)
      f.CheckListBox1.Checked(col) = col == gruppo || (col >= ColRicImporto && col <= ColRicUtile);
    f.CheckBox14.Checked = f.CheckBox15.Checked = f.CheckBox16.Checked = false;
    // The totals row is proposed for printing unless just the first rows are to be printed.
    if (totali && !f.CheckBox20.Checked) f.CheckBox31.Checked = true;
  }
  MostraTotaliRicerca(f);
  CalcolaProgressivoRicerca(f);
}

void AvviaRicercaPnotaMag(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  MostraAttesa("Ricerca in Prima Nota Magazzino");
  // A "tutti" tick is spread to its four boxes before the search, because PreparaRicerca reads the
  // single boxes.
  if (f.CheckBox_ttAcqu.Checked)
    for (TCheckBox* c : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox22}) c->Checked = true;
  if (f.CheckBox_ttVend.Checked)
    for (TCheckBox* c : {&f.CheckBox5, &f.CheckBox6, &f.CheckBox7, &f.CheckBox23}) c->Checked = true;
  try {
    // Whatever the search throws, the progress window is closed before the exception goes on.
    EseguiRicercaPnotaMag(f);
  } catch (...) {
    ChiudiAttesa();
    throw;
  }
  f.BitBtn4.Enabled = true;
  // After one grouped search the rows are no registrations any more, until the window closes.
  if (f.Button_Mod.Enabled) f.Button_Mod.Enabled = !f.CheckBox21.Checked;
  // Copies the button's state after the grouping rule has been applied. Visibility below also
  // needs at least one row, so an empty result hides the button without disabling it.
  f.ModificaAbilitata = f.Button_Mod.Enabled;
  f.Button_Mod.Visible = f.Trovate > 0 && f.Button_Mod.Enabled;
  ChiudiAttesa();
  if (f.JvSg.CanFocus()) f.JvSg.SetFocus();
  // Widths are measured on rows up to 1000 at the furthest, which bounds the work on long lists.
  AdattaColonneGrigliaJv(f.JvSg, 0, ColonneRic - 1, 0, std::min(f.JvSg.RowCount - 1, 1000), ColPmDescr, false);
}

// Fills the three totals grids and the analysis labels from the totals of the last search. The
// captions it leaves in Label_Utile and Label_Medio are also printed by RigheTotaliRicerca.
void MostraTotaliRicerca(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  const TotaliRicercaPnM& t = T();
  auto q = [](double x) { return FormattaNumero(ParametriSys.FormatoQuantita, true, x); };
  auto v = [](double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); };
  TStringGrid& car = f.StringGrid_Car;
  TStringGrid& ven = f.StringGrid_Ven;
  TStringGrid& tot = f.StringGrid_Tot;
  for (TStringGrid* g : {&car, &ven, &tot}) g->Cells(1, 0) = "Quantità", g->Cells(2, 0) = "Importo";
  const char* righeCar[] = {"Fatture Differite", "Fatture Immediate", "Manuale"};
  const char* righeVen[] = {"Fatture Differite", "Fatture Immediate", "Vend. al Dettaglio"};
  // Kinds 0 to 2 are the loads and 3 to 5 the sales, hence the offset of 3.
  for (int i = 0; i < 3; ++i) {
    car.Cells(0, i + 1) = righeCar[i];
    car.Cells(1, i + 1) = q(t.Qta[i]);
    car.Cells(2, i + 1) = v(t.Valore[i]);
    ven.Cells(0, i + 1) = righeVen[i];
    ven.Cells(1, i + 1) = q(t.Qta[i + 3]);
    ven.Cells(2, i + 1) = v(t.Valore[i + 3]);
  }
  const double qCar = t.Qta[0] + t.Qta[1] + t.Qta[2], qVen = t.Qta[3] + t.Qta[4] + t.Qta[5];
  const double vCar = t.Valore[0] + t.Valore[1] + t.Valore[2], vVen = t.Valore[3] + t.Valore[4] + t.Valore[5];
  tot.Cells(0, 1) = "Carico", tot.Cells(1, 1) = q(qCar), tot.Cells(2, 1) = v(vCar);
  tot.Cells(0, 2) = "Vendita", tot.Cells(1, 2) = q(qVen), tot.Cells(2, 2) = v(vVen);
  // Production counts in the quantity difference: loads 100, sales 60, kind 7 at 10 and kind 6 at
  // 5 give 100 - 60 - 10 + 5 = 35. The value difference below leaves production out.
  tot.Cells(0, 3) = "differenza", tot.Cells(1, 3) = q(qCar - qVen - t.Qta[7] + t.Qta[6]);
  tot.Cells(2, 3) = v(vCar - vVen);
  tot.Cells(3, 3) = vVen > 0 ? "(Utile " + FormattaNumero(ParametriSys.FormatoImporti, false, t.Utile) + ")" : "";
  f.Label_Prod6.Visible = NumeroNonZero(t.Qta[6]);
  f.Label_Prod6.Caption = "Carico da Produzione " + q(t.Qta[6]) +
                          (NumeroNonZero(t.Valore[6]) ? " (" + CostoTot(t.Valore[6]) + ")" : std::string());
  f.Label_Prod7.Visible = NumeroNonZero(t.Qta[7]);
  f.Label_Prod7.Caption = "Scarico per Prod. " + q(t.Qta[7]) +
                          (NumeroNonZero(t.Valore[7]) ? " (" + CostoTot(t.Valore[7]) + ")" : std::string());
  auto imp = [](double x) { return FormattaNumero(ParametriSys.FormatoImporti, false, x); };
  if (NumeroNonZero(t.Utile)) {
    // The added 1 makes the count include both the first and the last day.
    const int giorni = ContaGiorni(t.Prima.Giorno, t.Prima.Mese, t.Prima.Anno, t.Ultima.Giorno, t.Ultima.Mese,
                                   t.Ultima.Anno) + 1;
    // The percentage is the profit on the sales value, unlike the markup in Label_Ricarico, which
    // is on cost.
    f.Label_Utile.Caption = "Utile " + imp(t.Utile) + "   " +
                            FormattaNumero(ParametriSys.FormatoPercentualiNeg, false, Dividi(t.Utile * 100, vVen)) +
                            "%" + "   nel periodo " + FormattaData(t.Prima.Giorno, t.Prima.Mese, t.Prima.Anno) + "-" +
                            FormattaData(t.Ultima.Giorno, t.Ultima.Mese, t.Ultima.Anno) + " in " +
                            FormattaIntero(giorni) + " gg";
    // Averages over calendar days: a profit of 300 in 60 days gives 5 a day, 35 a week and 150 a
    // month of 30 days.
    f.Label_Medio.Caption = "Utile Medio:      giornaliero " + imp(Dividi(t.Utile, giorni)) + "      settimanale " +
                            imp(Dividi(7 * t.Utile, giorni)) + "      mensile " + imp(Dividi(30 * t.Utile, giorni));
    // This tick becomes SoloTrovate, which decides the days the averages are spread on, so it is
    // offered only when there is a profit or loss to average.
    f.CheckBox29.Visible = true;
  } else {
    f.Label_Utile.Caption = "Utile = 0";
    f.Label_Medio.Caption = "";
    f.CheckBox29.Visible = false;
  }
  auto d2 = [](double x) { return FormattaNumero(10, false, x); };
  // A plain mean of the percentages, not weighted by value: discounts of 10 and 20 give 15
  // whatever the quantities.
  f.Label_Sconto.Caption = "Sconto Medio  - Acquisti " + d2(Dividi(t.ScontiAcquisti, t.NumAcquisti)) + " %" +
                           "  - Vendite " + d2(Dividi(t.ScontiVendite, t.NumVendite)) + " %";
  // Sales minus profit is the cost of the goods sold: sales of 150 with a profit of 50 give 50 *
  // 100 / 100 = 50%.
  f.Label_Ricarico.Caption = "Ricarico Medio " + d2(Dividi(t.Utile * 100, vVen - t.Utile)) + " %";
}

// Rebuilds the running quantity from the grid's own text, so it must run after each change of the
// rows or of their order. Load 10, unload 4, load 3 give 10, 6, 9.
void CalcolaProgressivoRicerca(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  TStringGrid& g = f.JvSg;
  double somma = 0;
  for (int r = 1; r <= f.Trovate; ++r) {
    bool e = false;
    const std::string t = TogliSpazi(g.Cells(ColPmQta, r));
    // Read back with the same format that wrote the cell; an empty cell counts as 0.
    double q = t.empty() ? 0 : LeggiNumero(t, ParametriSys.FormatoQuantita, e);
    const bool netta = static_cast<size_t>(r - 1) < f.RigheNette.size() && f.RigheNette[static_cast<size_t>(r - 1)];
    // Netta rows already carry their sign; applying the kind of their first movement would turn
    // the sum round.
    if (!netta) {
      const std::string tipo = TogliSpazi(g.Cells(ColPmTipo, r));
      // The kind is the number before the first space of the cell, or the whole text if there is
      // none.
      const int k = tipo.empty() ? -1 : LeggiInteroOZero(tipo.substr(0, tipo.find(' ')));
      if (!tipo.empty() && ControllaScarico(k)) q = -q;
    }
    somma += q;
    g.Cells(ColRicProgr, r) = FormattaNumero(ParametriSys.FormatoQuantita, true, somma);
  }
}

void OrdinaGrigliaRicerca(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  TStringGrid& g = f.JvSg;
  const int n = f.Trovate;
  if (n < 2) return;
  // Leaves before the direction is touched, so a declined sort does not reverse the next one.
  if (OrdinamentoRinunciato(n)) return;
  const int c = g.Col;
  // Choosing a different column keeps the present direction; it does not go back to ascending.
  if (c == StatoPnMric.UltimaColonna) StatoPnMric.Crescente = !StatoPnMric.Crescente;
  StatoPnMric.UltimaColonna = c;
  const bool numerico = c == ColPmNumero || c == ColPmData || c == ColPmQta || c == ColPmPrezzo || c == ColPmCosto ||
                        c == ColPmSconto || (c >= ColRicImporto && c <= ColRicUtile);
  MostraAttesa("Ordino Tabella");
  // Sorts rows 1 to n, leaving heading and totals row where they are. The result gives, for each
  // new position, the row's former position counted from 0.
  const std::vector<int> ordine = OrdinaRigheGriglia(g, 1, n, c, numerico, StatoPnMric.Crescente, c == ColPmData);
  // The flags follow their rows; left in the old order, CalcolaProgressivoRicerca would apply
  // signs to the wrong rows.
  std::vector<char> nette(f.RigheNette.size());
  for (size_t i = 0; i < ordine.size() && i < nette.size(); ++i)
    nette[i] = static_cast<size_t>(ordine[i]) < f.RigheNette.size() ? f.RigheNette[static_cast<size_t>(ordine[i])] : 0;
  f.RigheNette = std::move(nette);
  CalcolaProgressivoRicerca(f);
  ChiudiAttesa();
}

std::vector<std::string> RigheTotaliRicerca(const TFormPnMric& f, int w, int w2) {
  using namespace qoPnMricCerca;
  std::vector<std::string> l;
  const bool qta = f.CheckBox14.Checked, imp = f.CheckBox15.Checked, utile = f.CheckBox16.Checked;
  // With none of the three ticks there is no totals block at all, not even its heading.
  if (!qta && !imp && !utile) return l;
  const TotaliRicercaPnM& t = T();
  auto q = [](double x) { return FormattaNumero(ParametriSys.FormatoQuantita, false, x); };
  auto v = [](double x) { return FormattaNumero(ParametriSys.FormatoImporti, false, x); };
  // Joins the pieces into one line of columns: the first is a left-aligned label, the others are
  // right-aligned in the same width.
  auto riga = [](const std::vector<std::string>& pezzi, int larghezza) {
    std::string s;
    for (size_t i = 0; i < pezzi.size(); ++i) s += Pezzo(pezzi[i], larghezza, i == 0);
    return s;
  };
  l.push_back("");
  l.push_back("Totali: ");
  l.push_back(riga({"", "Fatture Differite", "Fatture Immediate", "Manuale", "Fatture Differite", "Fatture Immediate",
                    "Vend. al Dettaglio"},
                   w));
  if (qta) l.push_back(riga({"Quantità", q(t.Qta[0]), q(t.Qta[1]), q(t.Qta[2]), q(t.Qta[3]), q(t.Qta[4]), q(t.Qta[5])}, w));
  if (imp)
    l.push_back(riga({"Importo", v(t.Valore[0]), v(t.Valore[1]), v(t.Valore[2]), v(t.Valore[3]), v(t.Valore[4]),
                      v(t.Valore[5])},
                     w));
  const double qCar = t.Qta[0] + t.Qta[1] + t.Qta[2], qVen = t.Qta[3] + t.Qta[4] + t.Qta[5];
  const double vCar = t.Valore[0] + t.Valore[1] + t.Valore[2], vVen = t.Valore[3] + t.Valore[4] + t.Valore[5];
  if (qta || imp) {
    l.push_back("");
    l.push_back(riga({"", "Carico", "Vendita", "differenza"}, w2));
    if (qta) l.push_back(riga({"Quantità", q(qCar), q(qVen), q(qCar - qVen - t.Qta[7] + t.Qta[6])}, w2));
    if (imp) l.push_back(riga({"Importo", v(vCar), v(vVen), v(vCar - vVen)}, w2));
  }
  if (utile) {
    l.push_back("");
    // Taken from the window's labels, so the printed text is the one MostraTotaliRicerca last
    // wrote there.
    l.push_back(f.Label_Utile.Caption);
    l.push_back(f.Label_Medio.Caption);
  }
  return l;
}

// Prints the grid with the ticked columns and, as footer, the totals lines, which pass through the
// temporary text and are saved as NotePiePagina before the print starts.
void StampaRicercaPnotaMag(TFormPnMric& f) {
  using namespace qoPnMricCerca;
  TStringGrid& g = f.JvSg;
  std::string flag;
  for (int c = 0; c < f.CheckListBox1.Items.Count(); ++c) flag += f.CheckListBox1.Checked(c) ? "S" : "N";
  StatoPnMric.FlagColonne = flag;
  const bool totali = HaRigaTotali(f);
  int ultima = f.Trovate + (totali ? 1 : 0), cornice = 0;
  if (f.CheckBox20.Checked) {
    // Printing just the first rows takes precedence over singling out the totals row, so cornice
    // stays 0.
    ultima = f.SpinEdit4.Value;
  } else if (totali && f.CheckBox31.Checked) {
    // cornice keeps the index of the totals row and ultima moves one past it: with 12 rows found
    // they become 13 and 14.
    cornice = ultima;
    ++ultima;
  }
  // Heading: the company's lines; footer: the totals.
  SalvaIntestazioneTemp(0);
  SvuotaTestoTemp();
  for (const std::string& r : RigheTotaliRicerca(f, 11, 13)) AggiungiRigaTemp(r);
  SalvaTestoTemp(NotePiePagina);
  // The text size is shared beyond this window, so the old value is put back both after the print
  // and when it throws.
  const int carattere = DimensioneCarattereTesto;
  DimensioneCarattereTesto = f.SpinEdit1.Value;
  try {
    StampaDatiGrigliaNote(g, 5, 0, ColonneRic - 1, 0, ultima, cornice, {1, 2, 3, 4, 6, 11, 19, 20, 21, 22, 23},
                          StatoPnMric.FlagColonne, FormattaDataStampa() + f.Caption, true,
                          f.CheckBox14.Checked || f.CheckBox15.Checked || f.CheckBox16.Checked);
  } catch (...) {
    DimensioneCarattereTesto = carattere;
    throw;
  }
  DimensioneCarattereTesto = carattere;
  // Reached only if the print did not throw; the chosen size is then remembered.
  UltPnMag.PnMagCarattereStampa = f.SpinEdit1.Value;
  for (int c = 0; c < f.CheckListBox1.Items.Count(); ++c)
    f.CheckListBox1.Checked(c) = ControllaFlagSi(StatoPnMric.FlagColonne, c);
}

// ---------------------------------------------------------------------------------------------
// Saved settings

namespace qoPnMricCerca {
namespace {
using F = TFormPnMric;
// The ticks in the order of the file.
TCheckBox F::*const kCaselle[] = {
    &F::CheckBox1,  &F::CheckBox10, &F::CheckBox11, &F::CheckBox12, &F::CheckBox13, &F::CheckBox14, &F::CheckBox15,
    &F::CheckBox16, &F::CheckBox17, &F::CheckBox18, &F::CheckBox19, &F::CheckBox2,  &F::CheckBox20, &F::CheckBox21,
    &F::CheckBox22, &F::CheckBox23, &F::CheckBox24, &F::CheckBox25, &F::CheckBox26, &F::CheckBox27, &F::CheckBox28,
    &F::CheckBox29, &F::CheckBox3,  &F::CheckBox30, &F::CheckBox31, &F::CheckBox4,  &F::CheckBox5,  &F::CheckBox6,
    &F::CheckBox7,  &F::CheckBox8,  &F::CheckBox9};
// A value's place in the saved file is its only identity, so adding, removing or moving an entry
// changes the meaning of existing files.
static_assert(std::size(kCaselle) == 31);
TComboBox F::*const kListe[] = {&F::ComboBox1, &F::ComboBox2, &F::ComboBox3, &F::ComboBox4};
TEdit F::*const kTesti[] = {&F::Edit1, &F::Edit2, &F::Edit3};
TSpinEdit F::*const kSpin[] = {&F::SpinEdit1, &F::SpinEdit2, &F::SpinEdit3, &F::SpinEdit4};
TCheckBox F::*const kTutti[] = {&F::CheckBox_ttAcqu, &F::CheckBox_ttVend, &F::CheckBox_idz};
// 31 ticks, 4 lists, 2 dates, 3 texts, 4 numbers and 3 "tutti" and similar ticks make 47. It must
// change together with the tables above.
constexpr size_t kValori = 47;
}  // namespace
}  // namespace qoPnMricCerca

// The order written here is the one CaricaParametriRicerca consumes; the two must be changed
// together.
std::vector<std::string> ValoriParametriRicerca(const TFormPnMric& f) {
  using namespace qoPnMricCerca;
  std::vector<std::string> v;
  for (auto c : kCaselle) v.push_back(RigaSpunta((f.*c).Checked));
  for (auto c : kListe) v.push_back(std::to_string((f.*c).ItemIndex()));
  v.push_back(RigaData(f.DateTimePicker1.Date()));
  v.push_back(RigaData(f.DateTimePicker2.Date()));
  for (auto c : kTesti) v.push_back(RigaTestoFiltro((f.*c).Text));
  for (auto c : kSpin) v.push_back(std::to_string((f.*c).Value()));
  for (auto c : kTutti) v.push_back(RigaSpunta((f.*c).Checked));
  return v;
}

void SalvaParametriRicerca(TFormPnMric& f, const std::string& file) {
  using namespace qoPnMricCerca;
  SalvaConfigurazioneRighe(file, ValoriParametriRicerca(f));
}

bool CaricaParametriRicerca(TFormPnMric& f, const std::string& file) {
  using namespace qoPnMricCerca;
  std::vector<std::string> v;
  // Leaves before any control is touched, so a file that cannot be read keeps the window as it
  // was.
  if (!CaricaConfigurazioneRighe(file, kValori, v)) return false;
  // Gathers the errors of numbers and dates; the loading goes on and they are reported together at
  // the end.
  bool errore = false;
  size_t i = 0;
  for (auto c : kCaselle) (f.*c).Checked = LeggiRigaSpunta(v[i++]);
  // The saved index is limited by the number of items the list has now, which may not be the one
  // it had when saved.
  for (auto c : kListe) (f.*c).ItemIndex = LimitaIndice(LeggiRigaIntero(v[i++], errore), (f.*c).Items.Count());
  // The two declarations are evaluated in order, so the start date takes the first value and the
  // end date the second.
  const TDateTime da = LeggiRigaData(v[i++], errore), a = LeggiRigaData(v[i++], errore);
  f.DateTimePicker1.Date = da;
  f.DateTimePicker2.Date = a;
  for (auto c : kTesti) (f.*c).Text = v[i++];
  for (auto c : kSpin) (f.*c).Value = LeggiRigaIntero(v[i++], errore);
  for (auto c : kTutti) (f.*c).Checked = LeggiRigaSpunta(v[i++]);
  // Called directly, with no sender, once the saved ticks are in place, so that the grouping box's
  // handler works on the loaded state.
  f.CheckBox21Click(nullptr);
  SegnalaDatiErrati(errore, file);
  return true;
}
