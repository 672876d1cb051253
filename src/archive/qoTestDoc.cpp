#include "archive/qoTestDoc.h"

#include "archive/qoRecBuf.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"

RecTestataDoc TestataDoc;
bool ArrotondaImpostaOk = false;

void ScriviTestataRecord(const RecTestataDoc& t, TRecBuf& r) {
  if (r.Size() != DIM_TESTATA_DOC) r = TRecBuf(DIM_TESTATA_DOC);
  ScriviRecordTabella(t, r, kCampiTestataDoc);
}

void LeggiTestataRecord(const TRecBuf& r, RecTestataDoc& t) { LeggiRecordTabella(r, t, kCampiTestataDoc); }

void AzzeraTestata() {
  // Everything not named below starts cleared; the user number and the second progressive
  // belong to whoever last read or saved the header.
  const uint8_t utente = TestataDoc.NumeroUtente;
  const int32_t progressivo2 = TestataDoc.Progressivo2;
  // Copied from one cleared header: the texts keep their storage, so a pass clearing the header
  // before each of many documents allocates nothing.
  static const RecTestataDoc vuota{};
  TestataDoc = vuota;
  TestataDoc.NumeroUtente = utente;
  TestataDoc.Progressivo2 = progressivo2;
  TestataDoc.Stato = 'A';
  TestataDoc.CodiceDestinatario = -1;
  TestataDoc.Listino = 1;
  TestataDoc.SottoTipo = 11;
  TestataDoc.ModoTotali = ArrotondaImpostaOk ? 3 : 0;
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(Date(), anno, mese, giorno);
  TestataDoc.GiornoDoc = static_cast<uint16_t>(giorno);
  TestataDoc.MeseDoc = static_cast<uint16_t>(mese);
  TestataDoc.AnnoDoc = static_cast<uint16_t>(anno);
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
