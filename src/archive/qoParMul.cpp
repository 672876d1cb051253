// The shared settings of the data folder, "qouMulti.dat".
#include "archive/qoParMul.h"
#include "common/qoServizi.h"

#include <iterator>

#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoParRiga.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"

RecParametriMulti ParametriMulti;

namespace {

constexpr const char* kNomeMulti = "qouMulti.dat";

// The file itself (not its "Old" copy) was found at the last reading: its save keeps copies.
bool MultiTrovato = false;

RecParametriMulti& M = ParametriMulti;

// Six series names a kind, by the kind's table index.
#define SERIE(k)                                                                                          \
  RigaTesto(Bollettari[k].NomiBollettari[0]), RigaTesto(Bollettari[k].NomiBollettari[1]),               \
      RigaTesto(Bollettari[k].NomiBollettari[2]), RigaTesto(Bollettari[k].NomiBollettari[3]),           \
      RigaTesto(Bollettari[k].NomiBollettari[4]), RigaTesto(Bollettari[k].NomiBollettari[5])

const RigaParametro kRigheMulti[] = {
    // 1-24: quotes, sales delivery notes, sales invoices, purchase invoices
    SERIE(0), SERIE(1), SERIE(2), SERIE(3),
    RigaSi(Utenti.ControlloAccessiMultiOk),       // 25
    RigaSi(M.RiservatoRiga26),             // 26
    RigaIntero(M.LargDescrLungaVendite),   // 27
    RigaSi(M.SpostaDicembre),              // 28
    RigaSi(M.SpostaAgosto),                // 29
    RigaIntero(M.GiornoDaDicembre),        // 30
    RigaIntero(M.GiornoGennaio),           // 31
    RigaIntero(M.GiornoDaAgosto),          // 32
    RigaIntero(M.GiornoAAgosto),           // 33
    RigaIntero(M.GiornoSpostaAgosto),      // 34
    RigaIntero(M.MeseSpostaAgosto),        // 35
    RigaTesto(M.AnniSaldiRiportati),       // 36
    RigaSi(M.RiservatoRiga37),             // 37
    // 38-55: purchase delivery notes, supplier orders, customer orders
    SERIE(4), SERIE(5), SERIE(6),
    RigaIntero(M.RiepDataAcquisti),        // 56
    RigaTesto(M.RiepTestoAcquisti),        // 57
    RigaTesto(M.RiepTesto2Acquisti),       // 58
    RigaIntero(M.RiepDataVendite),         // 59
    RigaTesto(M.RiepTestoVendite),         // 60
    RigaTesto(M.RiepTesto2Vendite),        // 61
    RigaSi(M.IncassoUnicaRegOk),           // 62
    RigaSi(M.GiorniEffettivi),             // 63
    RigaTesto(M.CodiceDittaContab),        // 64
    RigaTesto(M.CodFiscDittaContab),       // 65
    RigaTesto(M.PIvaDittaContab),          // 66
    RigaTesto(M.CodAttivitaContab),        // 67
    RigaNoMulti(M.ContiCategoriaDOk),      // 68
    RigaIntero(M.LungMastroContab),        // 69
    RigaNoMulti(M.EcPerDocumentoOk),       // 70
    RigaTesto(M.NomiSpeseVendite),         // 71
    RigaTesto(M.NomiSpeseAcquisti),        // 72
    RigaIntero(M.LargDescrLungaAcquisti),  // 73
    RigaSi(M.SegnaMovimentiEcOk),          // 74
};
#undef SERIE
static_assert(std::size(kRigheMulti) == 74);
static_assert(NUM_TABELLE_TIPI_DOC == 7 && NUM_BOLLETTARI == 6);

void ControllaValoriMulti() {
  M.LargDescrLungaVendite = ValoreEntroLimiti(M.LargDescrLungaVendite, 15, 60);
  M.LargDescrLungaAcquisti = ValoreEntroLimiti(M.LargDescrLungaAcquisti, 15, 60);
}

}  // namespace

std::string PercorsoParametriMulti() { return UnisciPercorso(Cartelle.CartellaDocumenti, kNomeMulti); }

void AzzeraParametriMulti() {
  M = RecParametriMulti{};
  AzzeraNomiBollettari();
  Utenti.ControlloAccessiMultiOk = false;
}

bool CaricaParametriMulti() {
  AzzeraParametriMulti();
  if (Rete.UscitaRete) return false;
  TQorTextFile f;
  const bool letto = ApriParametriLettura(f, MultiTrovato, PercorsoParametriMulti(), false);
  if (letto) {
    DatiNumericiErrati = false;
    LeggiRighe(f, kRigheMulti, std::size(kRigheMulti));
    f.Close();
    SegnalaDatiNumericiErrati(kNomeMulti);
  }
  ControllaValoriMulti();
  return letto;
}

bool SalvaParametriMulti() {
  if (Rete.UscitaRete) return false;
  const std::string percorso = PercorsoParametriMulti();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, MultiTrovato, percorso)) return false;
  return ChiudiParametriScrittura(f, ScriviRighe(f, kRigheMulti, std::size(kRigheMulti)), percorso);
}

void AzzeraStatoParametriMulti() {
  ParametriMulti = RecParametriMulti{};
  MultiTrovato = false;
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoParametriMulti);
