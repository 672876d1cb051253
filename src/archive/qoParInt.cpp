// The holder's heading lines, "Intestatario.dat".
#include "archive/qoParInt.h"
#include "common/qoServizi.h"

#include <iterator>

#include "archive/qoParRiga.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"

namespace {

constexpr const char* kNomeIntestatario = "Intestatario.dat";

// The file itself (not its "Old" copy) was found at the last reading: its save keeps copies.
bool IntestatarioTrovato = false;

auto& D = OpzioniComuni.DatiIntestatario;

const RigaParametro kRigheIntestatario[] = {
    RigaTesto(D[0]), RigaTesto(D[1]), RigaTesto(D[2]), RigaTesto(D[3]),
    RigaTesto(D[4]), RigaTesto(D[5]), RigaTesto(D[6]), RigaTesto(D[7]),
};
static_assert(std::size(kRigheIntestatario) == 8);

}  // namespace

std::string PercorsoDatiIntestatario() { return UnisciPercorso(Cartelle.CartellaDocumenti, kNomeIntestatario); }

bool CaricaDatiIntestatario() {
  D = {};
  TQorTextFile f;
  if (!ApriParametriLettura(f, IntestatarioTrovato, PercorsoDatiIntestatario(), false)) return false;
  LeggiRighe(f, kRigheIntestatario, std::size(kRigheIntestatario));
  f.Close();
  return true;
}

bool SalvaDatiIntestatario() {
  const std::string percorso = PercorsoDatiIntestatario();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, IntestatarioTrovato, percorso)) return false;
  const bool ok = ChiudiParametriScrittura(f, ScriviRighe(f, kRigheIntestatario, std::size(kRigheIntestatario)), percorso);
  if (ok) IntestatarioTrovato = true;
  return ok;
}

void AzzeraStatoDatiIntestatario() { IntestatarioTrovato = false; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDatiIntestatario);
