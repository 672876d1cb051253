// The tools of the summary list: sorting by a column, hiding a row, grouping the documents of one
// name into one row, and searching a phrase. They work on the cells only: the document list and
// what it included (and so the register) stay as they were.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace qoRiepilOrd {

// The last sorted column and the direction, for the whole run.
struct StatoOrdinamento {
  int UltimaColonna = -1;
  bool Crescente = true;
};
StatoOrdinamento Ordinamento;

void AzzeraStatoRiepilOrd() { Ordinamento = StatoOrdinamento{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRiepilOrd);

bool Vuota(const std::string& s) { return TogliSpazi(s).empty(); }

bool ColonnaData(const TFormRiepil& f, int c) { return c == 2 || (f.ColIncasso >= 0 && c == f.ColIncasso + 1); }

bool ColonnaNumerica(const TFormRiepil& f, int c) {
  return c == 1 || c == 8 || c == 9 || c == 10 || (f.ColIncasso >= 0 && (c == f.ColIncasso + 2 || c == f.ColIncasso + 3)) ||
         (f.ColRitenuta >= 0 && (c == f.ColRitenuta || c == f.ColRitenuta + 1));
}

// The columns whose amounts add up when rows are grouped.
std::vector<int> ColonneSommate(const TFormRiepil& f) {
  std::vector<int> v = {8, 9, 10};
  if (f.ColIncasso >= 0) v.insert(v.end(), {f.ColIncasso + 2, f.ColIncasso + 3});
  if (f.ColRitenuta >= 0) v.insert(v.end(), {f.ColRitenuta, f.ColRitenuta + 1});
  if (f.ColConai >= 0) v.push_back(f.ColConai);
  return v;
}

std::string Somma(const std::string& a, const std::string& b, bool& errore) {
  if (Vuota(a) && Vuota(b)) return "";
  return SommaTestiConErrore(Vuota(a) ? "0" : a, Vuota(b) ? "0" : b, FormatoImporti, errore);
}

}  // namespace qoRiepilOrd

void TFormRiepil::OrdinaRiepilogo(int c) {
  using namespace qoRiepilOrd;
  const int ultima = UltimaRigaRiepilogo();
  if (c < 0 || c >= JvSg.ColCount || ultima == 0 || OrdinamentoRinunciato(ultima)) return;
  ApriFinestraAttesa("Ordino Tabella", false);
  const bool data = ColonnaData(*this, c);
  const bool numerico = data || ColonnaNumerica(*this, c);
  StatoOrdinamento& s = Ordinamento;
  if (s.UltimaColonna < 0 && numerico) s.Crescente = false;
  if (c == s.UltimaColonna) s.Crescente = !s.Crescente;
  s.UltimaColonna = c;
  // One stable sort of the rows (column 0, the row numbers, stays where it is); dates compare as
  // their packed digits. The rows move in the grid without a copy of their cells.
  std::vector<std::string> chiavi(static_cast<size_t>(ultima));
  std::string cella;
  for (int r = 1; r <= ultima; ++r) {
    JvSg.ReadCell(c, r, cella);
    chiavi[static_cast<size_t>(r - 1)] = data ? ConvertiDataInCodice(cella) : cella;
  }
  std::vector<int> ordine(static_cast<size_t>(ultima));
  for (int i = 0; i < ultima; ++i) ordine[static_cast<size_t>(i)] = i;
  const bool crescente = s.Crescente;
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    return ConfrontaTesti(numerico, crescente, chiavi[static_cast<size_t>(a)], chiavi[static_cast<size_t>(b)]);
  });
  JvSg.MoveRows(1, ordine, 1);
  LiberaFinestraAttesa();
  // The register follows the order the documents now have.
  if (RigheDocumenti) {
    OrdineRegistro.clear();
    for (int r = 1; r <= ultima; ++r) {
      const int32_t n = LeggiInteroOZero(JvSg.Cells(1, r));
      int16_t g = 0, m = 0, a = 0;
      if (n > 0 && LeggiData(JvSg.Cells(2, r), g, m, a)) OrdineRegistro.emplace_back(a, n);
    }
  }
  RicostruireRegistro = true;
  NumCorrente = 0;
  AggiornaSelezione();
}

namespace qoRiepilOrd {

// Rows from..to of the list emptied right of column 0, the cells already empty left as they are.
void SvuotaRighe(TStringGrid& g, int da, int a) {
  std::string cella;
  for (int r = da; r <= a; ++r)
    for (int k = 1; k < g.ColCount; ++k) {
      g.ReadCell(k, r, cella);
      if (!cella.empty()) g.Cells(k, r) = "";
    }
}

}  // namespace qoRiepilOrd

// Rows 1 to ultima whose name is empty go, the rows below move up; the totals are left to the caller.
void TFormRiepil::NascondiRigheRaggruppate(int ultima) {
  // The rows kept first, in their order, then the ones that go: one move of the rows (column 0,
  // the row numbers, stays), then the ones that went are emptied.
  std::vector<int> tenute, tolte;
  std::string nome;
  for (int r = 1; r < JvSg.RowCount; ++r) {
    JvSg.ReadCell(7, r, nome);
    (r <= ultima && qoRiepilOrd::Vuota(nome) ? tolte : tenute).push_back(r - 1);
  }
  if (tolte.empty()) return;
  const int scritta = static_cast<int>(tenute.size()) + 1;
  tenute.insert(tenute.end(), tolte.begin(), tolte.end());
  JvSg.MoveRows(1, tenute, 1);
  qoRiepilOrd::SvuotaRighe(JvSg, scritta, JvSg.RowCount - 1);
}

void TFormRiepil::NascondiRigaRiepilogo(int riga) {
  if (riga <= 0 || riga >= JvSg.RowCount) return;
  // The rows below move up by one (column 0 stays), the last one is emptied.
  std::vector<int> ordine(static_cast<size_t>(JvSg.RowCount - riga));
  for (size_t i = 0; i < ordine.size(); ++i) ordine[i] = static_cast<int>((i + 1) % ordine.size());
  JvSg.MoveRows(riga, ordine, 1);
  qoRiepilOrd::SvuotaRighe(JvSg, JvSg.RowCount - 1, JvSg.RowCount - 1);
  CalcolaTotaliRiepilogo();
  NumCorrente = 0;
  AggiornaSelezione();
}

void TFormRiepil::RaggruppaRiepilogo(int g) {
  using namespace qoRiepilOrd;
  const int ultima = UltimaRigaRiepilogo();
  const std::vector<int> sommate = ColonneSommate(*this);
  bool errore = false;
  std::unordered_map<std::string, int> prime;  // name -> the row that takes the others
  for (int r = 1; r <= ultima; ++r) {
    const std::string nome = JvSg.Cells(g, r);
    if (Vuota(nome)) continue;
    auto [it, nuovo] = prime.emplace(nome, r);
    if (nuovo) continue;
    const int p = it->second;
    for (int c : sommate) JvSg.Cells(c, p) = Somma(JvSg.Cells(c, p), JvSg.Cells(c, r), errore);
    JvSg.Cells(1, p) = std::string(JvSg.Cells(1, p)) + "+" + std::string(JvSg.Cells(1, r));
    JvSg.Cells(2, p) = "";
    JvSg.Cells(3, p) = std::string(JvSg.Cells(3, p)) + "+" + std::string(JvSg.Cells(3, r));
    for (int c = 4; c <= 6; ++c) {
      const std::string t = JvSg.Cells(c, p);
      if (!Vuota(t) && t[0] != '*') JvSg.Cells(c, p) = "* " + t;
    }
    for (int c = 11; c < JvSg.ColCount; ++c)
      if (std::find(sommate.begin(), sommate.end(), c) == sommate.end()) JvSg.Cells(c, p) = "";
    for (int c = 1; c < JvSg.ColCount; ++c) JvSg.Cells(c, r) = "";
  }
  NascondiRigheRaggruppate(ultima);
  RigheDocumenti = false;
  BitBtn_Raggruppa.Enabled = false;
  CalcolaTotaliRiepilogo();
  SegnalaDatiErrati(errore, "");
  if (CheckBox_Auto.Checked) CheckBox_AutoClick(nullptr);
  NumCorrente = 0;
  AggiornaSelezione();
}

void TFormRiepil::Ordina(TObject*) { OrdinaRiepilogo(JvSg.Col); }
void TFormRiepil::NascondiRiga(TObject*) { NascondiRigaRiepilogo(JvSg.Row); }
void TFormRiepil::Raggruppa(TObject*) {
  if (BitBtn_Raggruppa.Enabled) RaggruppaRiepilogo(7);
}
void TFormRiepil::Trova(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, UltimaRigaRiepilogo()); }
void TFormRiepil::TrovaAncora(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, UltimaRigaRiepilogo()); }
