/*
 * Makes a recipient current for the document and fills the header `TestataDoc` from that archive
 * record. ScegliDestinatarioDocumento either recalls the recipient of a stored document or opens
 * the search, caches the record as text in `DestinatarioDoc`, then copies names, address, terms,
 * discounts and categories through the LeggiCampoDestinatario functions. Those functions work on
 * the cached text, so the cache must be loaded before they are called. CambiaDestinatario reuses
 * the same path to swap the recipient of an open document without renumbering it.
 */
#include "documents/qoFattm1Dest.h"

#include "archive/qoglLiPe.h"
#include "common/qoServizi.h"

#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm3.h"

RecDestinatarioDoc DestinatarioDoc;

void AzzeraStatoDestinatarioDoc() { DestinatarioDoc = RecDestinatarioDoc{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoDestinatarioDoc);

namespace {

// The first n characters of a text, or those from the 1-based position da on.
std::string Primi(const std::string& testo, int n) { return CopiaTesto(testo, 1, n); }

// The recipient label of the current entry: "Destinatario" or "Mittente".
std::string TitoloDestinatarioDoc() {
  if (!EntrataDoc.TitoloDestinatario.empty()) return EntrataDoc.TitoloDestinatario;
  return DocumentoAcquisto() ? "Mittente" : "Destinatario";
}

// Reads the element the archive currently points to, so a search or a choice must come first. The
// text is cleared before the test: a null archive leaves it empty and later field reads give empty
// strings.
void LeggiTestoDestinatario(RecArchivio* archivio) {
  DestinatarioDoc.Archivio = archivio;
  DestinatarioDoc.TestoDestinatario.clear();
  if (archivio) LeggiTestoElemento(archivio, archivio->PElemtr, DestinatarioDoc.TestoDestinatario);
}

// A category field holds its number followed by its name; a field of other use a plain number.
int LeggiCampoCategoria(int n) {
  const std::string testo = LeggiCampoDestinatario(n);
  bool errore = false;
  const int valore = LeggiIntero(testo, errore);
  // A field that is wholly a number is returned as it is. Otherwise at most three leading digits
  // count: "12 Retail" gives 12, "1234 Retail" gives 123, and text without a leading digit gives
  // 0.
  if (!errore) return valore;
  int numero = 0;
  for (size_t i = 0; i < testo.size() && i < 3 && testo[i] >= '0' && testo[i] <= '9'; ++i) numero = numero * 10 + (testo[i] - '0');
  return numero;
}

// Stored answers are 45 characters: with double length the first three continue in 33, 32, 31.
void ImpostaDomandeTestata(RecArchivio* archivio) {
  const RecParametriDocumento& p = ParametriDocumento;
  const int n = ContaDomandeTestata();
  for (int i = 1; i <= n; ++i) {
    const RecDatoTestataDoc& d = p.DatiTestataDoc[i - 1];
    TestataDoc.Domande[i - 1] = Primi(d.DidascaliaDato, 20);
    std::string testo;
    // A question without a linked field, or linked beyond the fields the archive has, keeps an
    // empty text and so falls through to the default answer below.
    if (d.CampoDato > 0 && archivio && d.CampoDato <= archivio->Arita)
      EstraiCampoRecordTrim(archivio, DestinatarioDoc.TestoDestinatario, d.CampoDato, testo);
    TestataDoc.Risposte[i - 1] = Primi(testo, 45);
    // The slots run backwards from the end of the array: question 1 puts characters 46 to 90 into
    // the last slot, question 2 into the one before it. Only the first 45 characters decide
    // whether the default answer applies.
    if (p.DoppiaLunghezza && i <= 3) TestataDoc.Risposte[NUM_DOMANDE_TESTATA - i] = CopiaTesto(testo, 46, 45);
    if (TestoVuoto(TestataDoc.Risposte[i - 1]))
      TestataDoc.Risposte[i - 1] = Primi(SostituisciDataOra(d.RispostaPredefinita), 45);
  }
}

}  // namespace

// The field number is looked up in the archive's definition, so a field this archive does not
// define reads as empty, just as when no archive is set. Callers can ask for a field without
// testing for it first.
std::string LeggiCampoDestinatario(int n) {
  std::string campo;
  if (DestinatarioDoc.Archivio && TrovaCampoDef(DestinatarioDoc.Archivio, n) > 0)
    EstraiCampoDef(DestinatarioDoc.Archivio, DestinatarioDoc.TestoDestinatario, n, campo);
  return TogliSpazi(campo);
}

int LeggiCampoDestinatarioIntero(int n) { return LeggiInteroOZero(LeggiCampoDestinatario(n)); }

double LeggiCampoDestinatarioNumero(int n, int formato) { return LeggiNumeroOZero(LeggiCampoDestinatario(n), formato); }

// The number and its text change together. When the kind does not propose a number the text is
// left empty, not "0", so the field shows blank.
void NumeraTestataNuova(int32_t n) {
  if (ParametriDocumento.InizializzaNumero) {
    TestataDoc.NumeroDoc = n;
    TestataDoc.NumeroDocTesto = ConvertiInteroZero(n);
  } else {
    TestataDoc.NumeroDoc = 0;
    TestataDoc.NumeroDocTesto.clear();
  }
}

// With impostaDate off the four dates in the header stay as they are; the number and the marks are
// reset either way.
void InizializzaTestataNuova(bool impostaDate) {
  RecTestataDoc& t = TestataDoc;
  t.Progressivo = DocAttivo.NumDocAttivo;
  if (impostaDate) {
    AggiornaDataOggi();
    const uint16_t g = static_cast<uint16_t>(DataOggi.GiornoOggi), m = static_cast<uint16_t>(DataOggi.MeseOggi),
                   a = static_cast<uint16_t>(DataOggi.AnnoOggi);
    t.GiornoDoc = g, t.MeseDoc = m, t.AnnoDoc = a;
    t.GiornoPag = g, t.MesePag = m, t.AnnoPag = a;
    t.GiornoRegistrazione = static_cast<uint8_t>(g), t.MeseRegistrazione = static_cast<uint8_t>(m), t.AnnoRegistrazione = a;
    t.GiornoCompetenza = static_cast<uint8_t>(g), t.MeseCompetenza = static_cast<uint8_t>(m), t.AnnoCompetenza = a;
  }
  NumeraTestataNuova(DocAttivo.NumDocAttivo);
  AzzeraSegniTestata(t);
  // The window's working copies are cleared along with the header's own marks; otherwise the
  // previous document's print and posting marks would carry over to the new one.
  StatoTestata.StatoStampaDoc = 0;
  StatoTestata.StatoAggiornamentiDoc = 0;
}

// Needs Listino and NomeDestinatario already in the header, since both feed the calculation. Only
// mode 1 takes the discounts from the recipient's field 20; any other mode zeroes them. The price
// list is passed as a local copy, so the header's own value is not changed here.
void LeggiScontiDestinatario() {
  RecTestataDoc& t = TestataDoc;
  t.ScontoForfettario = 0;
  int modo = ParametriDocumento.TipoScontoDettaglio;
  int listino = static_cast<int>(t.Listino);
  CalcolaModoSconto(modo, listino);
  if (modo == 1) {
    double d1 = 0, d2 = 0, d3 = 0;
    LeggiScontiTesto(d1, d2, d3, LeggiCampoDestinatario(20), TogliSpazi(t.NomeDestinatario));
    t.Sconto1 = d1;
    // The second and third discounts are kept as whole numbers: 7.6 becomes 8. The first is not
    // rounded here.
    t.Sconto2 = static_cast<int32_t>(Round(d2));
    t.Sconto3 = static_cast<int32_t>(Round(d3));
  } else {
    t.Sconto1 = 0;
    t.Sconto2 = 0;
    t.Sconto3 = 0;
  }
}

// Returns false when no recipient could be set. nuovoDestinatario becomes true only when one was
// picked from the search, not when a stored one was recalled. nuovaTestata also resets numbering,
// dates, charges and totals.
bool ScegliDestinatarioDocumento(RecArchivio* archivio, bool& nuovoDestinatario, bool deveEsistere,
                                 bool nuovaTestata) {
  nuovoDestinatario = false;
  DestinatarioDoc.MostraNotaDestinatario = false;
  CaricaParametriTipo();
  RecTestataDoc& t = TestataDoc;
  const RecParametriDocumento& p = ParametriDocumento;

  // For a stored document only the record text is reloaded. The name, address and terms saved in
  // the header are not overwritten, even if the master record has changed since.
  if (ChiaveDoc.CodiceDestinatario > 0) {
    // A stored document: its recipient becomes current again.
    t.CodiceDestinatario = ChiaveDoc.CodiceDestinatario;
    CercaDestinatario(archivio, ChiaveDoc.CodiceDestinatario, true);
    LeggiTestoDestinatario(archivio);
  } else {
    if (deveEsistere) {
      MostraErrore("Documento n." + ConvertiInteroZero(DocAttivo.NumDocAttivo) + " inesistente");
      return false;
    }
    // The tests run in order, so the search is not called without an archive or a search function.
    // Leaving here, for example when the user cancels, happens before the key or the header is
    // written.
    if (!archivio || !ApriRicerca ||
        !ApriRicerca(archivio, TitoloDestinatarioDoc() + " documento", true, false, false, false, false, false) ||
        !archivio->PElemtr)
      return false;
    nuovoDestinatario = true;
    ChiaveDoc.CodiceDestinatario = archivio->PElemtr->CodiceInt;
    t.CodiceDestinatario = archivio->PElemtr->CodiceInt;
    LeggiTestoDestinatario(archivio);

    // Skipped when the recipient of an existing document is changed, so its number, dates, charges
    // and totals survive. What follows this block is refreshed in both cases.
    if (nuovaTestata) {
      t.NomeDocumento.clear();
      InizializzaTestataNuova(true);
      t.SpeseBolli = p.SpeseBolli;
      t.SpeseVarie = p.SpeseVarie;
      t.SpeseTrasporto = p.SpeseTrasporto;
      t.IvaSpeseVarie = p.IvaSpeseVarie;
      t.IvaTrasporto = p.IvaTrasporto;
      t.NotaCredito = p.NotaDiCredito ? 1 : 0;
      t.Sconto1 = 0;
      t.ScontoForfettario = 0;
      // Starting percentages from the kind; non-zero values in the recipient's record replace them
      // further down.
      if (p.GestisciRitenuta) {
        t.PercRitenuta = static_cast<float>(p.PercRitenuta);
        t.PercContributo = static_cast<float>(p.PercContributi);
        t.IvaContributo = static_cast<float>(p.IvaContributi);
      } else {
        t.PercRitenuta = 0;
        t.PercContributo = 0;
        t.IvaContributo = 0;
      }
      t.Sconto2 = 0;
      t.Sconto3 = 0;
      for (double& imponibile : t.ImponibileIva) imponibile = 0;
      for (double& iva : t.IvaSlot) iva = 0;
      t.IvaSlotScorporata = 0;
      t.TotaleEsente = 0;
      t.ImportoRitenuta = 0;
      t.ImportoContributo = 0;
      t.CodiceScadenze = 0;
    }

    ImpostaDomandeTestata(archivio);

    // Warns only if the archive defines at least one of fields 9 and 10 and both read empty. It is
    // only a warning: the header is still filled.
    if (DocAttivo.TipoDocAttivo == 1 && DocAttivo.AnnoLavoro < 2009 &&
        (EsisteCampoDef(archivio, 9) || EsisteCampoDef(archivio, 10)) && TestoVuoto(LeggiCampoDestinatario(9)) &&
        TestoVuoto(LeggiCampoDestinatario(10)))
      MostraAttenzione("Cliente senza Partita IVA");

    t.NomeDestinatario = Primi(LeggiCampoDestinatario(1), 45);
    t.NomeDestinatario2 = Primi(LeggiCampoDestinatario(2), 45);
    t.Indirizzo = Primi(LeggiCampoDestinatario(3), 35);
    t.Citta = Primi(LeggiCampoDestinatario(4), 35);
    t.Provincia = Primi(LeggiCampoDestinatario(5), 2);
    t.Cap = Primi(LeggiCampoDestinatario(6), 5);
    t.Regione = Primi(LeggiCampoDestinatario(7), 5);
    t.PartitaIva = Primi(LeggiCampoDestinatario(9), 11);
    t.CodiceFiscale = Primi(LeggiCampoDestinatario(10), 16);
    t.NumeroUtente = static_cast<uint8_t>(Utenti.NumeroUtenteAttivo);

    const bool acquisto = DocumentoAcquisto();
    if (acquisto && !DocumentoConDestinazione()) {
      // Purchase invoices keep the supplier's own field 22 there, in two pieces.
      const std::string d = LeggiCampoDestinatario(22);
      // Characters 1 to 45 go to the name and 46 to 80 to the address. The same field 22 is read
      // again below for CategoriaA.
      t.NomeDestinazione = Primi(d, 45);
      t.IndirizzoDestinazione = CopiaTesto(d, 46, 35);
      t.CittaDestinazione.clear();
    } else if (acquisto) {
      t.NomeDestinazione.clear();
      t.IndirizzoDestinazione.clear();
      t.CittaDestinazione.clear();
    } else {
      t.NomeDestinazione = Primi(LeggiCampoDestinatario(25), 45);
      t.IndirizzoDestinazione = Primi(LeggiCampoDestinatario(26), 35);
      t.CittaDestinazione = Primi(LeggiCampoDestinatario(27), 35);
    }

    const int percentuali = OpzioniComuni.FormatoPercentuali;
    if (p.GestisciRitenuta) {
      // Purchases use fields 33 and 34, other documents 43 and 44. An empty or zero field leaves
      // the percentage already in the header.
      const double ritenuta = LeggiCampoDestinatarioNumero(acquisto ? 33 : 43, percentuali);
      if (NumeroNonZero(ritenuta)) t.PercRitenuta = static_cast<float>(ritenuta);
      const double contributo = LeggiCampoDestinatarioNumero(acquisto ? 34 : 44, percentuali);
      if (NumeroNonZero(contributo)) t.PercContributo = static_cast<float>(contributo);
    } else {
      // Without withholding, PercContributo has a second use: it carries the recipient's field 47.
      const double esenzione = LeggiCampoDestinatarioNumero(47, percentuali);
      if (NumeroNonZero(esenzione)) t.PercContributo = static_cast<float>(esenzione);
    }

    t.Listino = static_cast<uint32_t>(LeggiCampoDestinatarioIntero(21));
    t.NuovoCliente = TestoVuoto(LeggiCampoDestinatario(15)) && TestoVuoto(LeggiCampoDestinatario(16)) ? 1 : 0;
    if (nuovaTestata) t.NomeDocumento = Primi(p.NomeDocumento, 20);
    t.CategoriaA = LeggiCampoCategoria(22);
    t.CategoriaB = LeggiCampoCategoria(23);
    t.CategoriaC = LeggiCampoCategoria(24);
    // Must follow the read of field 24, because the active user's number, when not zero, takes its
    // place.
    if (ParametriSys.NumUtenteCodCliente3Ok && Utenti.NumeroUtenteAttivo != 0) t.CategoriaC = Utenti.NumeroUtenteAttivo;

    DestinatarioDoc.NotaDestinatario =
        archivio->DAT.NcNote > 0 ? LeggiCampoDestinatario(archivio->DAT.NcNote) : std::string();
    DestinatarioDoc.MostraNotaDestinatario =
        ControllaNotaDocumento(LeggiLetteraTipoDoc(), DestinatarioDoc.NotaDestinatario);
    LeggiScontiDestinatario();
    const std::string scadenze = LeggiCampoDestinatario(19);
    double codice = 0;
    // An empty field, or one that cannot be converted, gives code 300; "60" gives 60.
    t.CodiceScadenze =
        TestoNonVuoto(scadenze) && ConvertiTestoNumero(scadenze, codice, 0) ? static_cast<int32_t>(Round(codice)) : 300;
  }
  // Read for stored and newly picked recipients alike, because these two values come from the
  // current record and not from the header.
  DestinatarioDoc.FidoDestinatario = LeggiCampoDestinatarioNumero(18, FormatoImporti);
  DestinatarioDoc.SaldoDestinatario = LeggiCampoDestinatarioNumero(14, FormatoImporti);
  return true;
}

void CambiaDestinatario(bool senzaDomanda) {
  if (!senzaDomanda && !ChiediSiNo("Confermi cambio " + TitoloDestinatarioDoc() + " documento")) return;
  const int32_t vecchio = ChiaveDoc.CodiceDestinatario;
  // A key that is not positive forces the search instead of recalling the current recipient.
  // deveEsistere must then be false, or the call would stop with the missing document error.
  ChiaveDoc.CodiceDestinatario = -1;
  bool nuovo = false;
  if (ScegliDestinatarioDocumento(EntrataDoc.ArchDestinatario, nuovo, false, false)) {
    // The lines typed from now on take the new client's personal terms.
    if (ParametriDocumento.GestisciListiniPers > 0) CaricaListinoPers(TestataDoc.CodiceDestinatario, false);
    MostraTestataDocumento();
  } else {
    // Puts the old code back into both key and header; left at -1, the key would no longer lead to
    // the document's recipient.
    ChiaveDoc.CodiceDestinatario = vecchio;
    TestataDoc.CodiceDestinatario = vecchio;
  }
}
