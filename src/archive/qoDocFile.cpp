#include "archive/qoDocFile.h"

#include <algorithm>

#include "archive/qoglFatt.h"
#include "common/qoParFile.h"
#include "common/qoRegistraz.h"
#include "platform/os/QorFile.h"

RecChiaveDoc ChiaveDoc;

// The records of the documents' files are encoded and decoded by the per-field code of their
// constexpr tables: a transfer or a summary goes through many thousand of them. A whole record is
// read with no check per field; a short one field by field, as far as it goes.
namespace {
template <const auto& T, size_t Dim, class R>
void LeggiFisso(const char* p, size_t n, R& r) {
  if (n >= Dim)
    LeggiRecordTabellaFissa<T>(TVistaIntera(p), r);
  else
    LeggiRecordTabellaFissa<T>(TVistaRecord(p, n), r);
}
}  // namespace

void ScriviChiaveRecord(const RecChiaveDoc& k, TRecBuf& r) {
  if (r.Size() != DIM_CHIAVE_DOC) r = TRecBuf(DIM_CHIAVE_DOC);
  ScriviRecordTabellaFissa<kCampiChiaveDoc>(k, r.Data());
}
void LeggiChiaveRecord(const TRecBuf& r, RecChiaveDoc& k) {
  LeggiFisso<kCampiChiaveDoc, DIM_CHIAVE_DOC>(r.Bytes().data(), r.Size(), k);
}

void ScriviRigaListaRecord(const RecRigaLista& l, TRecBuf& r) {
  if (r.Size() != DIM_RIGA_LISTA) r = TRecBuf(DIM_RIGA_LISTA);
  ScriviRecordTabellaFissa<kCampiRigaLista>(l, r.Data());
}
void LeggiRigaListaRecord(const TRecBuf& r, RecRigaLista& l) {
  LeggiFisso<kCampiRigaLista, DIM_RIGA_LISTA>(r.Bytes().data(), r.Size(), l);
}

void ScriviDettaglioRecord(const RecDettaglioDoc& d, TRecBuf& r) {
  if (r.Size() != DIM_DETTAGLIO_DOC) r = TRecBuf(DIM_DETTAGLIO_DOC);
  ScriviRecordTabellaFissa<kCampiDettaglioDoc>(d, r.Data());
  // The line's own table fills the first 183 bytes (the reserved entry above zeroed them).
  ScriviRecordTabellaFissa<kCampiRigaLista>(d.Riga, r.Data());
}
void LeggiDettaglioRecord(const TRecBuf& r, RecDettaglioDoc& d) {
  LeggiFisso<kCampiDettaglioDoc, DIM_DETTAGLIO_DOC>(r.Bytes().data(), r.Size(), d);
  LeggiFisso<kCampiRigaLista, DIM_RIGA_LISTA>(r.Bytes().data(), std::min<size_t>(r.Size(), DIM_RIGA_LISTA), d.Riga);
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
