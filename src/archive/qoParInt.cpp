// The holder's heading lines, "Intestatario.dat".
#include "archive/qoParInt.h"
#include "common/qoServizi.h"

#include "archive/qoParLin.h"
#include "archive/qoRecTab.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"

namespace {

// Loads and saves the heading lines through one table, so both follow the same line order. The
// found flag set by a load, or by a successful save, goes to the next save's opening, so a load
// belongs before the first save.
constexpr const char* kNomeIntestatario = "Intestatario.dat";

// The file itself (not its "Old" copy) was found at the last reading: its save keeps copies.
bool IntestatarioTrovato = false;

// Both bounds are included: 0 to 7 gives 8 lines, the count asserted below.
constexpr RigaRecord<Globali> kRigheIntestatario[] = {
    RigheSerie<&OpzioniComuni, &RecOpzioniComuni::DatiIntestatario>(0, 7, TipoRiga::TestoPulito),
};
static_assert(ContaRighe(kRigheIntestatario) == 8);

}  // namespace

std::string PercorsoDatiIntestatario() { return UnisciPercorso(Cartelle.CartellaDocumenti, kNomeIntestatario); }

bool CaricaDatiIntestatario() {
  OpzioniComuni.DatiIntestatario = {};
  TQorTextFile f;
  if (!ApriParametriLettura(f, IntestatarioTrovato, PercorsoDatiIntestatario(), false)) return false;
  LettoreParametri l(f);
  // The table's entry reaches OpzioniComuni through its template arguments, so this object carries
  // no data.
  Globali g;
  LeggiRigheTabella(l, g, kRigheIntestatario, true);
  f.Close();
  return true;
}

bool SalvaDatiIntestatario() {
  const std::string percorso = PercorsoDatiIntestatario();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, IntestatarioTrovato, percorso)) return false;
  ScrittoreParametri w(f);
  ScriviRigheTabella(w, Globali{}, kRigheIntestatario);
  const bool ok = ChiudiParametriScrittura(f, w.Ok, percorso);
  // Set only after success, so a second save in the same run counts the new file as found.
  if (ok) IntestatarioTrovato = true;
  return ok;
}

void AzzeraStatoDatiIntestatario() { IntestatarioTrovato = false; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDatiIntestatario);
