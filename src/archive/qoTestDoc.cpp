#include "archive/qoTestDoc.h"

#include "archive/qoRecBuf.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"

RecTestataDoc TestataDoc;
bool ArrotondaImpostaOk = false;

void ScriviTestataRecord(const RecTestataDoc& t, TRecBuf& r) {
  if (r.Size() != DIM_TESTATA_DOC) r = TRecBuf(DIM_TESTATA_DOC);
  ScriviRecordTabellaFissa<kCampiTestataDoc>(t, r.Data());
}

// A whole record is read with no check per field; a short one field by field, as far as it goes.
void LeggiTestataRecord(const TRecBuf& r, RecTestataDoc& t) {
  if (r.Size() >= DIM_TESTATA_DOC)
    LeggiRecordTabellaFissa<kCampiTestataDoc>(TVistaIntera(r.Bytes().data()), t);
  else
    LeggiRecordTabellaFissa<kCampiTestataDoc>(r, t);
}

void LeggiTestataAnalisiRecord(const TVistaRecord& r, RecTestataDoc& t) { LeggiRecordTabella(r, t, kCampiTestataAnalisi); }

void AzzeraTestata() {
  // The user number and the second progressive belong to whoever last read or saved the header.
  const uint8_t utente = TestataDoc.NumeroUtente;
  const int32_t progressivo2 = TestataDoc.Progressivo2;
  AzzeraTestataRecord(TestataDoc);
  TestataDoc.NumeroUtente = utente;
  TestataDoc.Progressivo2 = progressivo2;
}

void AzzeraSegniTestata(RecTestataDoc& t) {
  t.SegniUscita = 0;
  t.Incassato = 0;
  t.Aggiornamenti = 0;
  t.TestoPagamento.clear();
  t.ImportoPagamento = 0;
  t.EsportatoContabilita = 0;
  // A copy is made from nothing yet.
  t.SuccessoreTipo = t.SuccessoreBollettario = 0;
  t.SuccessoreAnno = 0;
  t.SuccessoreNumero = 0;
  t.SuccessoreIdentita = 0;
}

void AzzeraTestataRecord(RecTestataDoc& t) {
  // Everything not named below starts cleared. Copied from one cleared header: the texts keep
  // their storage, so a pass clearing the header before each of many documents allocates nothing.
  static const RecTestataDoc vuota{};
  t = vuota;
  t.Stato = 'A';
  t.CodiceDestinatario = -1;
  t.Listino = 1;
  t.SottoTipo = 11;
  t.ModoTotali = ArrotondaImpostaOk ? 3 : 0;
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(Date(), anno, mese, giorno);
  t.GiornoDoc = static_cast<uint16_t>(giorno);
  t.MeseDoc = static_cast<uint16_t>(mese);
  t.AnnoDoc = static_cast<uint16_t>(anno);
}

void LeggiDataCompetenza(int& giorno, int& mese, int& anno) {
  const RecTestataDoc& t = TestataDoc;
  if (t.GiornoCompetenza > 0 && t.MeseCompetenza >= 1 && t.MeseCompetenza <= 12) {
    giorno = t.GiornoCompetenza;
    mese = t.MeseCompetenza;
    anno = t.AnnoCompetenza;
  } else {
    giorno = t.GiornoDoc;
    mese = t.MeseDoc;
    anno = t.AnnoDoc;
  }
}

bool CercaTestoInTestata(const std::string& testo, int n, bool conIndirizzi) {
  if (TestoVuoto(testo)) return true;
  const RecTestataDoc& t = TestataDoc;
  auto trovato = [&testo](const std::string& campo) { return PosizioneTesto(testo, Maiuscolo(campo)) > 0; };
  if (trovato(t.NomeDestinatario)) return true;
  if (!conIndirizzi) return false;
  for (const std::string* campo :
       {&t.NomeDestinatario2, &t.NomeDestinazione, &t.Indirizzo, &t.Citta, &t.IndirizzoDestinazione,
        &t.CittaDestinazione, &t.Provincia, &t.Cap, &t.Regione, &t.TestoPagamento, &t.PartitaIva, &t.CodiceFiscale})
    if (trovato(*campo)) return true;
  // A count beyond the header's answers reads only the answers there are.
  if (n > NUM_DOMANDE_TESTATA) n = NUM_DOMANDE_TESTATA;
  for (int i = 0; i < n; ++i)
    if (trovato(t.Risposte[i])) return true;
  return false;
}

void AzzeraStatoTestata() {
  TestataDoc = RecTestataDoc{};
  ArrotondaImpostaOk = false;
}
