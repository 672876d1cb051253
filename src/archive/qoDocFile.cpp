#include "archive/qoDocFile.h"

#include "archive/qoglFatt.h"
#include "common/qoParFile.h"
#include "common/qoRegistraz.h"
#include "platform/os/QorFile.h"

RecChiaveDoc ChiaveDoc;

void ScriviChiaveRecord(const RecChiaveDoc& k, TRecBuf& r) {
  if (r.Size() != DIM_CHIAVE_DOC) r = TRecBuf(DIM_CHIAVE_DOC);
  ScriviRecordTabella(k, r, kCampiChiaveDoc);
}
void LeggiChiaveRecord(const TRecBuf& r, RecChiaveDoc& k) { LeggiRecordTabella(r, k, kCampiChiaveDoc); }

void ScriviRigaListaRecord(const RecRigaLista& l, TRecBuf& r) {
  if (r.Size() != DIM_RIGA_LISTA) r = TRecBuf(DIM_RIGA_LISTA);
  ScriviRecordTabella(l, r, kCampiRigaLista);
}
void LeggiRigaListaRecord(const TRecBuf& r, RecRigaLista& l) { LeggiRecordTabella(r, l, kCampiRigaLista); }

void ScriviDettaglioRecord(const RecDettaglioDoc& d, TRecBuf& r) {
  if (r.Size() != DIM_DETTAGLIO_DOC) r = TRecBuf(DIM_DETTAGLIO_DOC);
  ScriviRecordTabella(d, r, kCampiDettaglioDoc);
  // The line's own table fills the first 183 bytes (the reserved entry above zeroed them).
  TRecBuf riga(DIM_RIGA_LISTA);
  ScriviRecordTabella(d.Riga, riga, kCampiRigaLista);
  r.Bytes().replace(0, DIM_RIGA_LISTA, riga.Bytes());
}
void LeggiDettaglioRecord(const TRecBuf& r, RecDettaglioDoc& d) {
  LeggiRecordTabella(r, d, kCampiDettaglioDoc);
  LeggiRecordTabella(TRecBuf(r.Bytes().substr(0, DIM_RIGA_LISTA)), d.Riga, kCampiRigaLista);
}

bool ChiaveLibera(const RecChiaveDoc& k) {
  return k.Stato == 'A' || k.Stato == 'V' || k.CodiceDestinatario < 0;
}

RecChiaveDoc ChiaveAzzerata() { return RecChiaveDoc{}; }

void AzzeraChiave() { ChiaveDoc = ChiaveAzzerata(); }

void CopiaFileDocGemello(const std::string& estensione) {
  CopiaFile(CreaNomeFileDoc(estensione, false), CreaNomeFileDoc(estensione, true));
}

namespace {
// A posting of some station is under way, or a dead one waits to be undone: the main set may
// hold what its undo will take back.
bool RegistrazioniPendenti() {
  return !ListFolder(CartellaRegistrazioniInCorso(), "Reg_*.jnl", lfFiles).empty();
}
}  // namespace

void CreaCopieDocMancanti() {
  if (FileExists(CreaNomeFileDoc("KEY", true))) return;
  // The twins are copied from a main set that stays: inside this process's own posting the copies
  // are recorded with it and undone with it; while another posting is under way (or a dead one
  // waits for its undo) they are not made, or an undone document would come back from them.
  if (!RegistrazioneInCorso() && RegistrazioniPendenti()) return;
  for (const char* est : {"TST", "KEY", "DTT", "NID", "DAT"}) CopiaFileDocGemello(est);
}
