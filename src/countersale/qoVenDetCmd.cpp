// The counter sale's commands on its lines as a whole: suspension, line files, import, production
// and printing. Until their units are here they say so.
#include "common/qoNonDisp.h"
#include "countersale/qoVenDetForm.h"

void TFormVenDet::ComandoSospendi() { FunzioneNonDisponibile(); }

void TFormVenDet::ComandoEsci() {
  SospensioneRichiesta = false;
  Close();
}

void TFormVenDet::ComandoCopiaRighe(bool) { FunzioneNonDisponibile(); }
void TFormVenDet::ComandoIncollaRighe() { FunzioneNonDisponibile(); }
void TFormVenDet::ComandoImportaDati() { FunzioneNonDisponibile(); }
void TFormVenDet::ComandoParametriImporta() { FunzioneNonDisponibile(); }
void TFormVenDet::ComandoProduzione(bool) { FunzioneNonDisponibile(); }
void TFormVenDet::ComandoStampa() { FunzioneNonDisponibile(); }
void TFormVenDet::ComandoStampaEtichette() { FunzioneNonDisponibile(); }
