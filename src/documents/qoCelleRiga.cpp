/*
 * Converts a grid row into a RecRigaLista and a RecRigaLista back into row texts, using the
 * ColonneRiga the window passes to find each field. LeggiCelleRiga and CelleRiga mirror each
 * other: a format code, text length or coding changed in one must change in the other, or a line
 * alters just by passing through the grid. The optional columns are tested for a negative index on
 * both sides. The category columns run through one shared table.
 */
#include "documents/qoCelleRiga.h"

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/ui/Grids.h"

namespace qoCelleRiga {
namespace {

constexpr int kLunghezzaCodice = 15;
constexpr int kLunghezzaDescrizione = 60;

struct Categoria {
  int ColonneRiga::*Colonna;
  int32_t RecRigaLista::*Campo;
  int Tipo;
};
// Each entry ties a grid column to its record field and to the category kind that formats it. Both
// directions loop over this table, so a category added here is read and written alike.
constexpr Categoria kCategorie[] = {
    {&ColonneRiga::CatMerce, &RecRigaLista::CategoriaMerc, 6},
    {&ColonneRiga::CatA, &RecRigaLista::CategoriaA, 3},
    {&ColonneRiga::CatB, &RecRigaLista::CategoriaB, 4},
    {&ColonneRiga::CatC, &RecRigaLista::CategoriaC, 5},
};

}  // namespace
}  // namespace qoCelleRiga

void LeggiCelleRiga(const TStringGrid& g, int r, const ColonneRiga& c, bool costiVisibili, RecRigaLista& l,
                    bool& errore) {
  auto cella = [&](int col) -> const std::string& { return g.Cells(col, r); };
  l.Codice = CopiaTesto(TogliControlloESpazi(cella(c.Codice)), 1, qoCelleRiga::kLunghezzaCodice);
  l.Descrizione = CopiaTesto(TogliControlloESpazi(cella(c.Descrizione)), 1, qoCelleRiga::kLunghezzaDescrizione);
  l.Quantita = LeggiNumero(cella(c.Quantita), ParametriSys.FormatoQuantita, errore);
  // The second and third discounts are whole numbers in the record, so the casts drop decimals:
  // 5.5 read into d2 is stored as 5, while the first discount keeps its fraction.
  double d1 = 0, d2 = 0, d3 = 0;
  LeggiScontiTesto(d1, d2, d3, cella(c.Sconto), cella(c.Descrizione));
  l.Sconto1 = d1;
  l.Sconto2 = static_cast<int32_t>(d2);
  l.Sconto3 = static_cast<int32_t>(d3);
  l.Prezzo = LeggiNumero(cella(c.Prezzo), c.FormatoPrezzo >= 0 ? c.FormatoPrezzo : LeggiDecimaliPrezzo(), errore);
  l.CodiceIva = LeggiNumero(cella(c.Iva), OpzioniComuni.FormatoPercentuali, errore);
  l.UnitaMisura = CopiaTesto(cella(c.Unita), 1, 2);
  if (c.Colli >= 0) l.Colli = LeggiNumero(cella(c.Colli), kCodiceColli, errore);
  for (const auto& k : qoCelleRiga::kCategorie)
    if (c.*k.Colonna >= 0) l.*k.Campo = ConvertiNumeroCategoria(cella(c.*k.Colonna));
  // CifraTesto is applied both when showing and when reading a hidden cost, so the round trip
  // relies on it undoing itself. Both calls must get the same costiVisibili, or a coded text would
  // be read as a number.
  if (c.Costo >= 0) {
    const std::string costo = costiVisibili ? cella(c.Costo) : CifraTesto(cella(c.Costo));
    l.Costo = LeggiNumero(costo, ParametriSys.FormatoCosti, errore);
  }
  if (c.Distinta >= 0) l.DistintaBase = LeggiNumeroControllo(cella(c.Distinta), errore);
}

std::vector<std::string> CelleRiga(const RecRigaLista& l, const ColonneRiga& c, bool costiVisibili, double& quantita,
                                   double& prezzo) {
  const int fmtPrezzo = c.FormatoPrezzo >= 0 ? c.FormatoPrezzo : LeggiDecimaliPrezzo();
  quantita = ArrotondaNumero(ParametriSys.FormatoQuantita, l.Quantita);
  prezzo = ArrotondaNumero(fmtPrezzo, l.Prezzo);
  // The indexes are not checked: every column in use must be below c.Colonne. The amount column
  // stays empty here; quantita and prezzo return rounded, so an amount computed from them agrees
  // with the texts shown.
  std::vector<std::string> v(static_cast<size_t>(c.Colonne));
  auto cella = [&v](int col) -> std::string& { return v[static_cast<size_t>(col)]; };
  cella(c.Codice) = l.Codice;
  cella(c.Descrizione) = l.Descrizione;
  cella(c.Quantita) = FormattaNumero(ParametriSys.FormatoQuantita, true, quantita);
  cella(c.Sconto) = FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1);
  cella(c.Prezzo) = FormattaNumero(fmtPrezzo, true, prezzo);
  cella(c.Iva) = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, l.CodiceIva);
  cella(c.Unita) = l.UnitaMisura;
  if (c.Colli >= 0) cella(c.Colli) = FormattaNumero(kCodiceColli, true, l.Colli);
  for (const auto& k : qoCelleRiga::kCategorie) {
    if (c.*k.Colonna < 0) continue;
    const int n = l.*k.Campo;
    // No category (0) shows as an empty cell rather than as a formatted zero.
    cella(c.*k.Colonna) = n == 0 ? std::string() : FormattaCategoria(k.Tipo, n);
  }
  if (c.Costo >= 0) {
    const std::string costo = FormattaNumero(ParametriSys.FormatoCosti, true, l.Costo);
    cella(c.Costo) = costiVisibili ? costo : CifraTesto(costo);
  }
  if (c.Distinta >= 0) cella(c.Distinta) = FormattaCodiceControllo(l.DistintaBase);
  return v;
}
