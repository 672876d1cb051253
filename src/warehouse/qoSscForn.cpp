/*
 * Chains the search on the supplier field, the narrowing to under-stock items and the quantity
 * window, stopping with false at the first step that fails; the window counts the items still
 * selected.
 */
#include "warehouse/qoSscForn.h"

#include "archive/qoglArch.h"
#include "masterdata/qoRicer.h"
#include "printing/qoStAnag.h"
#include "warehouse/qoQtaSsc.h"

namespace qoSscForn {
constexpr int kCampoFornitori = 23;  // the items' predefined field "Fornitori"
}  // namespace qoSscForn

bool RicercaSottoscortaFornitore(const std::string& fornitore) {
  if (!ArchArticoli) return false;
  if (!ApriRicercaCampo(ArchArticoli, "Articoli del fornitore " + fornitore, fornitore, false, true, false, false,
                        false, false, qoSscForn::kCampoFornitori, 0))
    return false;
  if (!SelezionaSottoscorta(ArchArticoli, true)) return false;
  return CalcolaQtaSottoscorta();
}
