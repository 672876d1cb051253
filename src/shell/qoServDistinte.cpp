#include "shell/qoServDistinte.h"

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "warehouse/qoProduz.h"

void RegistraServiziDistinte() {
  // The detail window's "Distinta Base": the row's item's bill, copied for that line.
  ServiziPrezziRiga.ModificaDistintaRiga = [](int riga, int32_t& riferimento, double& costo, bool& usaCosto,
                                              bool& usaPrezzo) {
    TFormMfat3* f = FinestraDettaglio();
    if (!f || !ArchArticoli) return false;
    const std::string codice = TogliSpazi(f->JvSg.Cells(colCodice, riga));
    ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
    if (!e || !ModificaDistintaRiga(ArchArticoli, e, riferimento)) return false;
    const std::string& testo = StatoProduz.CostoProdottoDistinta;
    // The bill gives a cost only when its window wrote one ("Il Peso del Prodotto Finito e Costo
    // attuale"); the line's cost and price then follow their own options.
    usaCosto = DistintaRigaAggiornaCosto() && !testo.empty();
    usaPrezzo = DistintaRigaAggiornaPrezzo() && !testo.empty();
    costo = testo.empty() ? 0 : LeggiNumeroOZero(testo, ParametriSys.FormatoCosti);
    return true;
  };
}
