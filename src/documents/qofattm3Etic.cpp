// "Stampa Etichette" (F11) of the detail window: labels for the document's lines.
#include "archive/qoglArch.h"
#include "common/qoNonDisp.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qofattm3.h"

void StampaEtichetteDettaglio() {
  if (!ServiziStampaDoc.ApriStampaEtichette) {
    FunzioneNonDisponibile();
    return;
  }
  // The lines as the grid holds them now, the header as the window keeps it.
  CopiaGrigliaInRighe(false);
  ServiziStampaDoc.ApriStampaEtichette(ArchArticoli, 1, 0, 1, 1);
}
