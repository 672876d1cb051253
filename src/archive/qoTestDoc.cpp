#include "archive/qoTestDoc.h"

#include <bit>

#include "archive/qoRecBuf.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"

RecTestataDoc TestataDoc;
bool ArrotondaImpostaOk = false;

namespace {

// Offsets of the stored header.
enum : size_t {
  oNomeDestinatario = 0,
  oNomeDestinatario2 = 46,
  oNomeDestinazione = 92,
  oIndirizzo = 138,
  oCitta = 174,
  oIndirizzoDestinazione = 210,
  oCittaDestinazione = 246,
  oNumeroDoc = 282,
  oCategoriaA = 286,
  oCategoriaB = 290,
  oCategoriaC = 294,
  oProvincia = 298,
  oCap = 301,
  oRegione = 307,
  oGiornoDoc = 313,
  oMeseDoc = 315,
  oAnnoDoc = 317,
  oGiornoPag = 319,
  oMesePag = 321,
  oAnnoPag = 323,
  oTestoPagamento = 325,
  oImportoPagamento = 371,
  oNomeDocumento = 379,
  oProgressivo = 400,
  oSpeseBolli = 404,
  oSpeseVarie = 412,
  oSpeseTrasporto = 420,
  oSconto1 = 428,
  oScontoForfettario = 436,
  oTotaleEsente = 444,
  oImportoRitenuta = 452,
  oIvaSpeseVarie = 460,
  oIvaTrasporto = 468,
  oSconto2 = 476,
  oSconto3 = 480,
  oImponibileIva = 484,
  oCodiceIva = 516,
  oTotaleImponibile = 548,
  oTotaleIva = 556,
  oTotaleSconti = 564,
  oTotaleDocumento = 572,
  oTotaleMerce = 580,
  oDomande = 588,
  oRisposte = 1281,
  oCodiceDestinatario = 2799,
  oCodiceScadenze = 2803,
  oNumeroDocTesto = 2807,
  oNuovoCliente = 2818,
  oSegniUscita = 2819,
  oIncassato = 2820,
  oAggiornamenti = 2821,
  oListino = 2822,
  oNotaCredito = 2826,
  oImportoContributo = 2827,
  oPercRitenuta = 2835,
  oPercContributo = 2839,
  oSottoTipo = 2843,
  oPesoTotale = 2844,
  oNumeroUtente = 2848,
  oGiornoRegistrazione = 2849,
  oMeseRegistrazione = 2850,
  oGiornoCompetenza = 2851,
  oMeseCompetenza = 2852,
  oAnnoRegistrazione = 2853,
  oAnnoCompetenza = 2855,
  oPartitaIva = 2857,
  oCodiceFiscale = 2869,
  oIvaPerCassa = 2886,
  oModoTotali = 2887,
  oEsportatoContabilita = 2888,
  oTrasportoCalcolato = 2889,
  oTotaleNegativi = 2893,
  oIvaContributo = 2901,
  oFaseLavorazione = 2905,
  oRiservato = 2906,
  nRiservato = 71,
  oProgressivo2 = 2977,
  oStato = 2981,
};

constexpr size_t kDomanda = 21;   // s20
constexpr size_t kRisposta = 46;  // s45

// Single-precision reals: IEEE 754, little-endian like every other number of the record.
float F32(const TRecBuf& r, size_t off) { return std::bit_cast<float>(r.U32(off)); }
void SetF32(TRecBuf& r, size_t off, float v) { r.SetU32(off, std::bit_cast<uint32_t>(v)); }

}  // namespace

void ScriviTestataRecord(const RecTestataDoc& t, TRecBuf& r) {
  if (r.Size() != DIM_TESTATA_DOC) r = TRecBuf(DIM_TESTATA_DOC);
  r.SetStr(oNomeDestinatario, 45, t.NomeDestinatario);
  r.SetStr(oNomeDestinatario2, 45, t.NomeDestinatario2);
  r.SetStr(oNomeDestinazione, 45, t.NomeDestinazione);
  r.SetStr(oIndirizzo, 35, t.Indirizzo);
  r.SetStr(oCitta, 35, t.Citta);
  r.SetStr(oIndirizzoDestinazione, 35, t.IndirizzoDestinazione);
  r.SetStr(oCittaDestinazione, 35, t.CittaDestinazione);
  r.SetI32(oNumeroDoc, t.NumeroDoc);
  r.SetI32(oCategoriaA, t.CategoriaA);
  r.SetI32(oCategoriaB, t.CategoriaB);
  r.SetI32(oCategoriaC, t.CategoriaC);
  r.SetStr(oProvincia, 2, t.Provincia);
  r.SetStr(oCap, 5, t.Cap);
  r.SetStr(oRegione, 5, t.Regione);
  r.SetU16(oGiornoDoc, t.GiornoDoc);
  r.SetU16(oMeseDoc, t.MeseDoc);
  r.SetU16(oAnnoDoc, t.AnnoDoc);
  r.SetU16(oGiornoPag, t.GiornoPag);
  r.SetU16(oMesePag, t.MesePag);
  r.SetU16(oAnnoPag, t.AnnoPag);
  r.SetStr(oTestoPagamento, 45, t.TestoPagamento);
  r.SetF64(oImportoPagamento, t.ImportoPagamento);
  r.SetStr(oNomeDocumento, 20, t.NomeDocumento);
  r.SetI32(oProgressivo, t.Progressivo);
  r.SetF64(oSpeseBolli, t.SpeseBolli);
  r.SetF64(oSpeseVarie, t.SpeseVarie);
  r.SetF64(oSpeseTrasporto, t.SpeseTrasporto);
  r.SetF64(oSconto1, t.Sconto1);
  r.SetF64(oScontoForfettario, t.ScontoForfettario);
  r.SetF64(oTotaleEsente, t.TotaleEsente);
  r.SetF64(oImportoRitenuta, t.ImportoRitenuta);
  r.SetF64(oIvaSpeseVarie, t.IvaSpeseVarie);
  r.SetF64(oIvaTrasporto, t.IvaTrasporto);
  r.SetI32(oSconto2, t.Sconto2);
  r.SetI32(oSconto3, t.Sconto3);
  for (int i = 0; i < NUM_SLOT_IVA; ++i) {
    r.SetF64(oImponibileIva + 8 * i, t.ImponibileIva[i]);
    r.SetF64(oCodiceIva + 8 * i, t.CodiceIva[i]);
  }
  r.SetF64(oTotaleImponibile, t.TotaleImponibile);
  r.SetF64(oTotaleIva, t.TotaleIva);
  r.SetF64(oTotaleSconti, t.TotaleSconti);
  r.SetF64(oTotaleDocumento, t.TotaleDocumento);
  r.SetF64(oTotaleMerce, t.TotaleMerce);
  for (int i = 0; i < NUM_DOMANDE_TESTATA; ++i) {
    r.SetStr(oDomande + kDomanda * i, 20, t.Domande[i]);
    r.SetStr(oRisposte + kRisposta * i, 45, t.Risposte[i]);
  }
  r.SetI32(oCodiceDestinatario, t.CodiceDestinatario);
  r.SetI32(oCodiceScadenze, t.CodiceScadenze);
  r.SetStr(oNumeroDocTesto, 10, t.NumeroDocTesto);
  r.SetU8(oNuovoCliente, t.NuovoCliente);
  r.SetU8(oSegniUscita, t.SegniUscita);
  r.SetU8(oIncassato, t.Incassato);
  r.SetU8(oAggiornamenti, t.Aggiornamenti);
  r.SetU32(oListino, t.Listino);
  r.SetU8(oNotaCredito, t.NotaCredito);
  r.SetF64(oImportoContributo, t.ImportoContributo);
  SetF32(r, oPercRitenuta, t.PercRitenuta);
  SetF32(r, oPercContributo, t.PercContributo);
  r.SetU8(oSottoTipo, t.SottoTipo);
  SetF32(r, oPesoTotale, t.PesoTotale);
  r.SetU8(oNumeroUtente, t.NumeroUtente);
  r.SetU8(oGiornoRegistrazione, t.GiornoRegistrazione);
  r.SetU8(oMeseRegistrazione, t.MeseRegistrazione);
  r.SetU8(oGiornoCompetenza, t.GiornoCompetenza);
  r.SetU8(oMeseCompetenza, t.MeseCompetenza);
  r.SetU16(oAnnoRegistrazione, t.AnnoRegistrazione);
  r.SetU16(oAnnoCompetenza, t.AnnoCompetenza);
  r.SetStr(oPartitaIva, 11, t.PartitaIva);
  r.SetStr(oCodiceFiscale, 16, t.CodiceFiscale);
  r.SetU8(oIvaPerCassa, t.IvaPerCassa);
  r.SetU8(oModoTotali, t.ModoTotali);
  r.SetU8(oEsportatoContabilita, t.EsportatoContabilita);
  SetF32(r, oTrasportoCalcolato, t.TrasportoCalcolato);
  r.SetF64(oTotaleNegativi, t.TotaleNegativi);
  SetF32(r, oIvaContributo, t.IvaContributo);
  r.SetU8(oFaseLavorazione, t.FaseLavorazione);
  for (size_t i = 0; i < nRiservato; ++i) r.SetU8(oRiservato + i, 0);
  r.SetI32(oProgressivo2, t.Progressivo2);
  r.SetChr(oStato, t.Stato);
}

void LeggiTestataRecord(const TRecBuf& r, RecTestataDoc& t) {
  t.NomeDestinatario = r.Str(oNomeDestinatario, 45);
  t.NomeDestinatario2 = r.Str(oNomeDestinatario2, 45);
  t.NomeDestinazione = r.Str(oNomeDestinazione, 45);
  t.Indirizzo = r.Str(oIndirizzo, 35);
  t.Citta = r.Str(oCitta, 35);
  t.IndirizzoDestinazione = r.Str(oIndirizzoDestinazione, 35);
  t.CittaDestinazione = r.Str(oCittaDestinazione, 35);
  t.NumeroDoc = r.I32(oNumeroDoc);
  t.CategoriaA = r.I32(oCategoriaA);
  t.CategoriaB = r.I32(oCategoriaB);
  t.CategoriaC = r.I32(oCategoriaC);
  t.Provincia = r.Str(oProvincia, 2);
  t.Cap = r.Str(oCap, 5);
  t.Regione = r.Str(oRegione, 5);
  t.GiornoDoc = r.U16(oGiornoDoc);
  t.MeseDoc = r.U16(oMeseDoc);
  t.AnnoDoc = r.U16(oAnnoDoc);
  t.GiornoPag = r.U16(oGiornoPag);
  t.MesePag = r.U16(oMesePag);
  t.AnnoPag = r.U16(oAnnoPag);
  t.TestoPagamento = r.Str(oTestoPagamento, 45);
  t.ImportoPagamento = r.F64(oImportoPagamento);
  t.NomeDocumento = r.Str(oNomeDocumento, 20);
  t.Progressivo = r.I32(oProgressivo);
  t.SpeseBolli = r.F64(oSpeseBolli);
  t.SpeseVarie = r.F64(oSpeseVarie);
  t.SpeseTrasporto = r.F64(oSpeseTrasporto);
  t.Sconto1 = r.F64(oSconto1);
  t.ScontoForfettario = r.F64(oScontoForfettario);
  t.TotaleEsente = r.F64(oTotaleEsente);
  t.ImportoRitenuta = r.F64(oImportoRitenuta);
  t.IvaSpeseVarie = r.F64(oIvaSpeseVarie);
  t.IvaTrasporto = r.F64(oIvaTrasporto);
  t.Sconto2 = r.I32(oSconto2);
  t.Sconto3 = r.I32(oSconto3);
  for (int i = 0; i < NUM_SLOT_IVA; ++i) {
    t.ImponibileIva[i] = r.F64(oImponibileIva + 8 * i);
    t.CodiceIva[i] = r.F64(oCodiceIva + 8 * i);
  }
  t.TotaleImponibile = r.F64(oTotaleImponibile);
  t.TotaleIva = r.F64(oTotaleIva);
  t.TotaleSconti = r.F64(oTotaleSconti);
  t.TotaleDocumento = r.F64(oTotaleDocumento);
  t.TotaleMerce = r.F64(oTotaleMerce);
  for (int i = 0; i < NUM_DOMANDE_TESTATA; ++i) {
    t.Domande[i] = r.Str(oDomande + kDomanda * i, 20);
    t.Risposte[i] = r.Str(oRisposte + kRisposta * i, 45);
  }
  t.CodiceDestinatario = r.I32(oCodiceDestinatario);
  t.CodiceScadenze = r.I32(oCodiceScadenze);
  t.NumeroDocTesto = r.Str(oNumeroDocTesto, 10);
  t.NuovoCliente = r.U8(oNuovoCliente);
  t.SegniUscita = r.U8(oSegniUscita);
  t.Incassato = r.U8(oIncassato);
  t.Aggiornamenti = r.U8(oAggiornamenti);
  t.Listino = r.U32(oListino);
  t.NotaCredito = r.U8(oNotaCredito);
  t.ImportoContributo = r.F64(oImportoContributo);
  t.PercRitenuta = F32(r, oPercRitenuta);
  t.PercContributo = F32(r, oPercContributo);
  t.SottoTipo = r.U8(oSottoTipo);
  t.PesoTotale = F32(r, oPesoTotale);
  t.NumeroUtente = r.U8(oNumeroUtente);
  t.GiornoRegistrazione = r.U8(oGiornoRegistrazione);
  t.MeseRegistrazione = r.U8(oMeseRegistrazione);
  t.GiornoCompetenza = r.U8(oGiornoCompetenza);
  t.MeseCompetenza = r.U8(oMeseCompetenza);
  t.AnnoRegistrazione = r.U16(oAnnoRegistrazione);
  t.AnnoCompetenza = r.U16(oAnnoCompetenza);
  t.PartitaIva = r.Str(oPartitaIva, 11);
  t.CodiceFiscale = r.Str(oCodiceFiscale, 16);
  t.IvaPerCassa = r.U8(oIvaPerCassa);
  t.ModoTotali = r.U8(oModoTotali);
  t.EsportatoContabilita = r.U8(oEsportatoContabilita);
  t.TrasportoCalcolato = F32(r, oTrasportoCalcolato);
  t.TotaleNegativi = r.F64(oTotaleNegativi);
  t.IvaContributo = F32(r, oIvaContributo);
  t.FaseLavorazione = r.U8(oFaseLavorazione);
  t.Progressivo2 = r.I32(oProgressivo2);
  t.Stato = r.Chr(oStato);
}

void AzzeraTestata() {
  // Everything not named below starts cleared; the user number and the second progressive
  // belong to whoever last read or saved the header.
  const uint8_t utente = TestataDoc.NumeroUtente;
  const int32_t progressivo2 = TestataDoc.Progressivo2;
  TestataDoc = RecTestataDoc{};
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
