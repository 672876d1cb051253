/*
 * Links the lines of the active document to items of the items archive, and its header to a
 * recipient, and supplies the checks and texts that go with them. Searches trim and upper-case the
 * typed text, turn a predefined field number into a physical one and return a list element or nil.
 * A line keeps the item found in its Articolo, which the stock and committed-quantity routines
 * then reuse. The work runs on shared state: ArchArticoli, ListaRigheDoc, TestataDoc, DocAttivo
 * and the parameter records. AzzeraStatoArticoliDoc resets the state held here, which is the last
 * warnings and the weight format.
 */
#include "archive/qoglArtDoc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"

// Code of the catch-all item that LeggiArticoloRigaMagazzino gives to lines with an amount but no
// item of their own. It is compared exactly as written here with the trimmed code field, so the
// archive must hold it in capitals.
const char* const kArticoloNonInMagazzino = "ART-NO-MAG";
// Number-format code for weights. 13 stands until ImpostaDecimaliPeso finds a weight field with a
// format of its own.
int FormatoPeso = 13;

namespace {
// The last warnings given, so each is shown once per item or key.
std::string UltimoAvvisoQuantita;
// Holds code, price, cost and VAT texts together, so a change in one of them warns again. Only the
// latest key is kept: going back to an earlier item repeats its warning.
std::string UltimoAvvisoPrezzo;

// Whether field n (physical) of the element starts with the text, read in place: a record text
// that ends inside the field (saved before the field was added, or trimmed) holds blanks there;
// text fields are upper-cased.
bool CampoIniziaCon(const RecArchivio* a, const ELEM* e, int n, const std::string& cercato) {
  // The text must arrive in capitals, since only the characters of the field are converted here.
  const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
  // A text longer than the field cannot match; without this test the comparison would run on into
  // the next field.
  if (static_cast<int64_t>(cercato.size()) > std::max<int32_t>(c.LunghCampo, 0)) return false;
  const std::string& t = e->STR_ELEM.s;
  // InizioCampo counts from 1 and the string from 0: a field starting at 11 is read from index 10.
  // A start below 1 is taken as 1.
  const size_t da = static_cast<size_t>(std::max<int32_t>(c.InizioCampo, 1)) - 1;
  for (size_t i = 0; i < cercato.size(); ++i) {
    char ch = da + i < t.size() ? t[da + i] : ' ';
    if (c.NUMOK == 0) ch = MaiuscoloCarattere(ch);
    if (ch != cercato[i]) return false;
  }
  return true;
}

// The whole field through the archive's look-up table by value; a prefix by a walk.
ELEM* CercaCampo(const std::string& testo, int d, bool prefisso) {
  // d is a predefined number. A nil archive or a layout without that field gives 0, which ends the
  // search with no item.
  RecArchivio* a = ArchArticoli;
  const int n = TrovaCampoDef(a, d);
  if (n <= 0) return nullptr;
  if (!prefisso) return CercaElementoCampo(a, n, testo);
  // The walk stops at the first match, so with several items sharing the prefix the list order
  // decides.
  for (ELEM* e = a->PE; e; e = e->Psucc)
    if (CampoIniziaCon(a, e, n, testo)) return e;
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Items

ELEM* CercaArticolo(const std::string& testo, int modo) {
  if (!ArchArticoli) return nullptr;
  const std::string t = Maiuscolo(TogliSpazi(testo));
  // An empty prefix would match the first item of the list, so blank text has to stop here.
  if (t.empty()) return nullptr;
  // 1 searches the code, 2 the barcode, 3 the barcode and then the code, 4 the beginning of the
  // description, 5 the beginning of the barcode. Another mode finds nothing.
  switch (modo) {
    case 1: return CercaCampo(t, 1, false);
    case 2: return CercaCampo(t, 2, false);
    case 3: {
      ELEM* e = CercaCampo(t, 2, false);
      return e ? e : CercaCampo(t, 1, false);
    }
    case 4: return CercaCampo(t, 3, true);
    case 5: return CercaCampo(t, 2, true);
    default: return nullptr;
  }
}

bool ArticoloEsistente(const std::string& codice) { return CercaArticolo(TogliSpazi(codice), 1) != nullptr; }

// A line that names no item by its code names one by its whole description only: a free line
// ("Cavo", cut to measure) is never taken for an item whose description merely begins so ("CAVO
// USB 2M"), whose stock and packaging contribution are not the line's.
ELEM* CercaArticoloDescrizione(const std::string& descrizione) {
  if (!ArchArticoli) return nullptr;
  const std::string t = Maiuscolo(TogliSpazi(descrizione));
  return t.empty() ? nullptr : CercaCampo(t, 3, false);
}

// Puts right the lines, from da to the end of the list, whose code and description name different
// items; the description wins. A line with code A1 and "Cavo rosso", where A1 is now "CAVO BLU"
// and B7 is "CAVO ROSSO", becomes a line of B7. Lines without a description, or whose description
// no other item has in full, stay as they are.
void RitrovaArticoliRighe(RecRigaDoc* da) {
  if (!ArchArticoli) return;
  const int campoCodice = TrovaCampoDef(ArchArticoli, 1), campoDescrizione = TrovaCampoDef(ArchArticoli, 3);
  for (RecRigaDoc* r = da; r; r = r->Psucc) {
    ELEM* perCodice = CercaArticolo(r->Riga.Codice, 1);
    const std::string descrizione = Maiuscolo(TogliSpazi(r->Riga.Descrizione));
    if (descrizione.empty()) continue;
    if (perCodice) {
      std::string sua;
      LeggiCampoElementoTrim(ArchArticoli, perCodice, campoDescrizione, sua);
      if (Maiuscolo(sua) == descrizione) continue;
    }
    ELEM* perDescrizione = CercaArticoloDescrizione(r->Riga.Descrizione);
    if (!perDescrizione || perDescrizione == perCodice) continue;
    std::string codice;
    LeggiCampoElementoTrim(ArchArticoli, perDescrizione, campoCodice, codice);
    // A line is never moved to an item without a code or to the catch-all, as it would lose the
    // code it has.
    if (codice.empty() || codice == kArticoloNonInMagazzino) continue;
    r->Riga.Codice = codice;
    // Set together with the code, because LeggiArticoloRiga returns a stored item without looking
    // at the text again.
    r->Articolo = perDescrizione;
  }
}

namespace qoglArtDoc {
// The item a stored line was saved with, unless that is the catch-all of goods not in the archive
// (the warehouse's look-up gives it to such lines by their amount, not by their item).
ELEM* ArticoloProprioSalvato(const RecRigaDoc& riga) {
  ELEM* e = ArticoloSalvatoRiga(riga);
  if (!e) return nullptr;
  std::string codice;
  LeggiCampoElementoTrim(ArchArticoli, e, TrovaCampoDef(ArchArticoli, 1), codice);
  // Nil sends the callers on to search by the line's own code and description.
  return codice == kArticoloNonInMagazzino ? nullptr : e;
}
}  // namespace qoglArtDoc

// Finds the line's item and remembers it in Articolo. Once set, it is returned whatever the line's
// text says, so code that changes the text has to reset or replace Articolo too. A failed search
// is not remembered and runs again at the next call.
ELEM* LeggiArticoloRiga(RecRigaDoc* riga) {
  if (!riga) return nullptr;
  if (!riga->Articolo) {
    // A stored line goes to the item it was saved with while that item exists: recoded since, its
    // code text names another item or none, and what the line gives back would go there.
    riga->Articolo = qoglArtDoc::ArticoloProprioSalvato(*riga);
    if (!riga->Articolo) riga->Articolo = CercaArticolo(riga->Riga.Codice, 1);
    if (!riga->Articolo) riga->Articolo = CercaArticoloDescrizione(riga->Riga.Descrizione);
  }
  return riga->Articolo;
}

// Works as LeggiArticoloRiga, but tries the code text as a barcode before trying it as a code.
// Both fill the same Articolo, so whichever finds an item first settles it for the other.
ELEM* LeggiArticoloRigaBarcode(RecRigaDoc* riga) {
  if (!riga) return nullptr;
  if (!riga->Articolo) {
    riga->Articolo = qoglArtDoc::ArticoloProprioSalvato(*riga);
    if (!riga->Articolo) riga->Articolo = CercaArticolo(riga->Riga.Codice, 3);
    if (!riga->Articolo) riga->Articolo = CercaArticoloDescrizione(riga->Riga.Descrizione);
  }
  return riga->Articolo;
}

// Searches by code, then by the beginning of the description, so a line "Cavo" can give "CAVO USB
// 2M" here where LeggiArticoloRiga wants the whole description. The line is left unchanged.
ELEM* ArticoloRigaRegolaPrecedente(const RecRigaDoc& riga) {
  ELEM* e = CercaArticolo(riga.Riga.Codice, 1);
  return e ? e : CercaArticolo(riga.Riga.Descrizione, 4);
}

// For the warehouse: a line without an item of its own falls to the catch-all item, provided it
// has an amount. Lines with no price or quantity, and gift lines, get nil and keep their code.
ELEM* LeggiArticoloRigaMagazzino(RecRigaDoc* riga) {
  ELEM* e = LeggiArticoloRiga(riga);
  if (e || !riga) return e;
  const RecRigaLista& l = riga->Riga;
  if (NumeroZero(l.Prezzo) || NumeroZero(l.Quantita)) return nullptr;
  // The net amount decides, not the price alone: 2 pieces at 10 with a discount factor of 0.9 make
  // 18, while a gift line counts as 0.
  const double importo =
      RigaOmaggio(l.Descrizione) ? 0 : l.Quantita * l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
  if (NumeroZero(importo)) return nullptr;
  e = CercaArticolo(kArticoloNonInMagazzino, 1);
  if (e) riga->Articolo = e;
  // Only a blank code is filled in; one already on the line stays, even though its item was not
  // found.
  if (TogliSpazi(riga->Riga.Codice).empty()) riga->Riga.Codice = kArticoloNonInMagazzino;
  return e;
}

// ArticoloSalvato holds the item's stable internal code, not a record number, so it still finds
// the item after a recoding. The result may be the catch-all, which ArticoloProprioSalvato filters
// out.
ELEM* ArticoloSalvatoRiga(const RecRigaDoc& riga) {
  if (riga.ArticoloSalvato == NESSUN_RECORD || riga.ArticoloSalvato <= 0) return nullptr;
  ELEM* e = nullptr;
  CercaArticoloCodiceInt(e, riga.ArticoloSalvato);
  return e;
}

// LeggiArticoloRiga already tries the saved item unless it is the catch-all, so what this adds is
// the catch-all for lines that were saved with it.
void ArticoliSalvatiRighe() {
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (!LeggiArticoloRiga(r)) r->Articolo = ArticoloSalvatoRiga(*r);
}

// Walks the whole list at worst. elem is emptied first, so an unknown code or a missing archive
// leaves nil and not the caller's earlier value.
void CercaArticoloCodiceInt(ELEM*& elem, int codice) {
  elem = nullptr;
  if (!ArchArticoli) return;
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc)
    if (e->CodiceInt == codice) {
      elem = e;
      return;
    }
}

bool CercaArticoloCodici(const std::string& testo) {
  RecArchivio* a = ArchArticoli;
  if (!a) return false;
  // Cleared before the text is checked, so a blank or unknown text leaves no item selected.
  // PElemtr moves only when an item is found.
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
  const std::string t = Maiuscolo(TogliSpazi(testo));
  if (t.empty()) return false;
  // Code, barcode, then the supplier codes: predefined 14 and its repetitions every step.
  // A repetition past the last predefined number has no field (TrovaCampoDef gives 0).
  std::vector<int> campi = {1, 2};
  // With 3 supplier codes and a step of 5 the fields searched are 14, 19 and 24. Settings below 1
  // count as 1, so field 14 is always included.
  const int fornitori = a->DAT.NumCodFornit > 0 ? a->DAT.NumCodFornit : 1;
  const int passo = a->DAT.PasCodFornit > 0 ? a->DAT.PasCodFornit : 1;
  for (int i = 0; i < fornitori; ++i) campi.push_back(14 + i * passo);
  // The first element in list order that holds the text in any of them.
  std::vector<int> fisici;
  for (int d : campi) fisici.push_back(TrovaCampoDef(a, d));
  ELEM* e = CercaElementoCampi(a, fisici, t);
  if (!e) return false;
  a->PElemtr = e;
  e->ValidoSel = true;
  return true;
}

// n is a predefined number. A missing item, archive or field gives 0, which the caller cannot tell
// from a stored zero.
double LeggiValoreArticolo(const ELEM* articolo, int n) {
  if (!articolo || !ArchArticoli) return 0;
  double v = 0;
  LeggiValoreElemento(ArchArticoli, v, articolo, TrovaCampoDef(ArchArticoli, n));
  return v;
}

std::string LeggiDescrizioneArticolo(const std::string& codice) {
  ELEM* e = CercaArticolo(codice, 1);
  if (!e) return "???";
  std::string d;
  LeggiCampoElementoTrim(ArchArticoli, e, TrovaCampoDef(ArchArticoli, 3), d);
  return d;
}

bool CampoArchivioPresente(const RecArchivio* archivio, int n) { return TrovaCampoDef(archivio, n) > 0; }
bool CampoArticoloPresente(int n) { return CampoArchivioPresente(ArchArticoli, n); }
bool ConaiSuPeso() { return CampoArticoloPresente(53) && ParametriDocumento.CalcoloSpeseVarie == 2; }
bool ContributoConaiAttivo() { return CampoArticoloPresente(47) && ConaiSuPeso(); }

void ImpostaDecimaliPeso() {
  // A nil archive also gives 0 here, so the descriptor is read only when it exists. Call this
  // again when the layout changes, since the format is copied.
  const int n = TrovaCampoDef(ArchArticoli, 48);
  FormatoPeso = n > 0 ? ArchArticoli->DatiCampi[n].ARRNM : 13;
}

// ---------------------------------------------------------------------------------------------
// Committed and incoming quantities

bool GestioneImpegnato() { return ParametriSys.GestImpegnatoOk && CampoArticoloPresente(47); }
bool GestioneInArrivo() { return ParametriSys.GestImpegnatoOk && CampoArticoloPresente(49); }

// Type 3 goes with field 47 and type 7 with field 49, the same pairs that AggiornaImpegnatoTipo
// uses; the two must stay in step.
bool TipoDocImpegnaMerce() {
  return (DocAttivo.TipoDocAttivo == 3 && GestioneImpegnato()) || (DocAttivo.TipoDocAttivo == 7 && GestioneInArrivo());
}

// Adds (segno +1) or takes away (-1) the quantities of the document's lines in predefined field
// campo of their items. It returns the number of lines whose item had a readable value, or 0 when
// the record file cannot be opened.
int AggiornaQuantitaImpegnata(int campo, int segno) {
  RecArchivio* a = ArchArticoli;
  if (!a || !ApriArchivio(a, true, false)) return 0;
  int contati = 0;
  MostraAttesa("Aggiorno Impegnato");
  // When the layout lacks the field, n is 0 and the loop over the lines never starts, so nothing
  // is written and the file is simply closed again.
  const int n = TrovaCampoDef(a, campo);
  // Each item's lines summed first and the sum applied once: a line of returns (an order's
  // delivered part subtracted) then offsets its own item whatever the lines' order, where a floor
  // at 0 line by line would keep or lose pieces by where the lines stand.
  struct Somma {
    ELEM* articolo;
    double quantita = 0;
    int righe = 0;
  };
  std::vector<Somma> somme;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r && n > 0; r = r->Psucc) {
    ELEM* e = LeggiArticoloRiga(r);
    // A stored line whose commitment stands on an item its text no longer finds (an earlier
    // version took items by the beginning of the description) gives it back to that item.
    if (!e && segno < 0) e = ArticoloSalvatoRiga(*r);
    if (!e || NumeroZero(r->Riga.Quantita)) continue;
    // Grouped by element pointer, so lines that reach one item by different texts still share a
    // sum: 5 and -2 give a single change of 3.
    auto it = std::find_if(somme.begin(), somme.end(), [e](const Somma& s) { return s.articolo == e; });
    if (it == somme.end()) it = somme.insert(somme.end(), Somma{e});
    it->quantita += r->Riga.Quantita;
    ++it->righe;
  }
  try {
    for (const Somma& s : somme) {
      std::string testo;
      LeggiRecordElemento(a, s.articolo, testo);
      double vecchio = 0;
      // An item whose present value cannot be read is left alone, and its lines are not counted.
      if (!EstraiValoreCampo(a, vecchio, testo, n)) continue;
      // Counted before the comparison below, so lines that leave the value unchanged are included.
      contati += s.righe;
      double nuovo = segno * s.quantita + vecchio;
      // The stored quantity never goes below zero: taking 6 away from 4 stores 0, not -2.
      if (nuovo < 0 || NumeroZero(nuovo)) nuovo = 0;
      if (nuovo == vecchio) continue;
      // Zero is stored as a blank field, not as a formatted 0.
      const std::string valore = NumeroZero(nuovo) ? "" : FormattaNumero(a->DatiCampi[n].ARRNM, true, nuovo);
      ScriviCampo(a, testo, valore, n);
      // The change goes through AggiornaElemento, so that the look-up tables by field value follow
      // the new text.
      AggiornaElemento(a, s.articolo, testo);
    }
  } catch (...) {
    // The record file has a nesting count, so each successful open needs its close on the error
    // path too, before the exception goes on.
    CHIUDI_ARC_REC(a);
    ChiudiAttesa();
    throw;
  }
  CHIUDI_ARC_REC(a);
  ChiudiAttesa();
  return contati;
}

// Chooses the field by document type; other types and an empty line list change nothing. The
// GestImpegnatoOk setting is not tested here but in TipoDocImpegnaMerce.
int AggiornaImpegnatoTipo(int segno) {
  if (!ListaRigheDoc.PrimaRigaDoc) return 0;
  if (DocAttivo.TipoDocAttivo == 3) return AggiornaQuantitaImpegnata(47, segno);
  if (DocAttivo.TipoDocAttivo == 7) return AggiornaQuantitaImpegnata(49, segno);
  return 0;
}

void AggiungiImpegnato() { AggiornaImpegnatoTipo(+1); }
// Works on the lines now in the list, so it has to run while they still hold the quantities that
// were added.
void TogliImpegnato() { AggiornaImpegnatoTipo(-1); }

// When this is true, AvvisaQuantitaMancante stays silent.
bool OrdiniPerProduzione() {
  return !ParametriSys.ProduzioneDisattivaOk && ParametriDocumento.OrdiniProduzione && DocAttivo.TipoDocAttivo == 3;
}

// ---------------------------------------------------------------------------------------------
// Recipient

void CercaDestinatario(RecArchivio* archivio, int codice, bool chiedi) {
  // Makes the recipient the archive's cursor element in up to three steps: by internal code, then,
  // if chiedi is set, by whole name, then by asking the user to search. The caller reads the
  // result from PElemtr.
  if (!archivio) return;
  if (!archivio->PE) {
    MostraErrore("Archivio vuoto");
    return;
  }
  for (ELEM* e = archivio->PE; e; e = e->Psucc)
    if (e->CodiceInt == codice) {
      archivio->PElemtr = e;
      return;
    }
  // Not found: no element stays current, so no other recipient's data are taken for this one.
  archivio->PElemtr = nullptr;
  // Without chiedi the search ends here, with PElemtr nil and the document untouched.
  if (!chiedi) return;
  ELEM* trovato = nullptr;
  const int n = TrovaCampoDef(archivio, 1);
  // The name comes from the document header and is compared whole, ignoring case and outer blanks.
  const std::string nome = Maiuscolo(TogliSpazi(TestataDoc.NomeDestinatario));
  if (n > 0) {
    for (ELEM* e = archivio->PE; e && !trovato; e = e->Psucc) {
      std::string campo;
      LeggiCampoElementoTrim(archivio, e, n, campo);
      if (Maiuscolo(campo) == nome) trovato = e;
    }
  }
  // With code 9999993 the user is not asked, so only the name can find an element. The search
  // window hands its choice back in PElemtr.
  if (!trovato && codice != 9999993 &&
      ChiediSiNo("Destinatario (" + TestataDoc.NomeDestinatario + ") non trovato. Ricercare") && ApriRicerca &&
      ApriRicerca(archivio, "Destinatario documento", true, false, false, false, false, false))
    trovato = archivio->PElemtr;
  if (!trovato) return;
  archivio->PElemtr = trovato;
  // The element found has a different internal code from the one asked for, so document key and
  // header both take the new one and stay in agreement.
  ChiaveDoc.CodiceDestinatario = trovato->CodiceInt;
  TestataDoc.CodiceDestinatario = trovato->CodiceInt;
}

void RaccogliDatiDestinatario() {
  const RecTestataDoc& t = TestataDoc;
  const bool vendita = DocumentoVendita();
  // The earlier preset values go first; the conditional fields below would otherwise keep those of
  // another recipient.
  AzzeraCampiPreimpostati();
  PreimpostaCampo(t.NomeDestinatario, 1);
  PreimpostaCampo(t.NomeDestinatario2, 2);
  PreimpostaCampo(t.Indirizzo, 3);
  PreimpostaCampo(t.Citta, 4);
  PreimpostaCampo(t.Provincia, 5);
  PreimpostaCampo(t.Cap, 6);
  PreimpostaCampo(t.Regione, 7);
  PreimpostaCampo(t.PartitaIva, 9);
  PreimpostaCampo(t.CodiceFiscale, 10);
  if (DocumentoConDestinazione()) {
    PreimpostaCampo(t.NomeDestinazione, 25);
    PreimpostaCampo(t.IndirizzoDestinazione, 26);
    PreimpostaCampo(t.CittaDestinazione, 27);
  }
  const int perc = OpzioniComuni.FormatoPercentuali;
  // With withholding managed, its two percentages go to 43 and 44 for a sale and to 33 and 34
  // otherwise. Without it only a sale passes on the contribution, under number 47.
  if (ParametriDocumento.GestisciRitenuta) {
    PreimpostaCampo(FormattaNumero(perc, true, t.PercRitenuta), vendita ? 43 : 33);
    PreimpostaCampo(FormattaNumero(perc, true, t.PercContributo), vendita ? 44 : 34);
  } else if (vendita) {
    PreimpostaCampo(FormattaNumero(perc, true, t.PercContributo), 47);
  }
  PreimpostaCampo(FormattaInteroVuoto(static_cast<int>(t.Listino)), 21);
  if (vendita) {
    PreimpostaCampo(FormattaInteroVuoto(t.CategoriaA), 22);
    PreimpostaCampo(FormattaInteroVuoto(t.CategoriaB), 23);
    PreimpostaCampo(FormattaInteroVuoto(t.CategoriaC), 24);
  }
  PreimpostaCampo(FormattaInteroVuoto(t.CodiceScadenze), 19);
}

// ---------------------------------------------------------------------------------------------
// Warnings

void AvvisaQuantitaMancante(const std::string& codice) {
  if (OrdiniPerProduzione() || !ParametriDocumento.SegnalaGiacenza) return;
  // Only the last code is remembered: warnings for A, A, B, A show three messages.
  if (codice == UltimoAvvisoQuantita) return;
  UltimoAvvisoQuantita = codice;
  // With committed quantities managed the message speaks of availability, otherwise of stock.
  if (GestioneImpegnato())
    MostraAttenzione("Quantità NON disponibile (" + codice + ")");
  else
    MostraAttenzione("Quantità NON in magazzino (" + codice + ")");
}

void AvvisaArticoloMancante(const std::string& codice, const std::string& descrizione) {
  AvvisaArticoloMancante(codice, descrizione, ParametriDocumento.SegnalaGiacenza);
}

void AvvisaArticoloMancante(const std::string& codice, const std::string& descrizione, bool segnala) {
  // A line lacking either code or description is a free line and gives no warning.
  if (!segnala || !TestoNonVuoto(codice) || !TestoNonVuoto(descrizione)) return;
  MostraAttenzione("L’articolo (" + codice + " " + descrizione + " " + ") non è in anagrafica");
}

// Works out the markup of price over cost into ricarico and, if asked, warns when the price does
// not exceed the cost. On purchase documents, or when price or cost is zero or unreadable,
// ricarico keeps the value it came with.
void ControllaPrezzoCosto(const std::string& codice, const std::string& prezzoTesto, const std::string& costoTesto,
                          const std::string& iva, bool controlla, std::string& ricarico) {
  if (DocumentoAcquisto()) return;
  const int fmt = LeggiDecimaliPrezzo();
  double prezzo = LeggiNumeroOZero(prezzoTesto, fmt);
  double costo = LeggiNumeroOZero(costoTesto, fmt);
  if (NumeroZero(prezzo) || NumeroZero(costo)) return;
  // Price and cost each have their own setting for VAT included, so each is brought to net before
  // they are compared: 122 with a factor of 1.22 becomes 100.
  if (ParametriSys.PrezziIvaCompresaOk) prezzo = Dividi(prezzo, CalcolaFattoreIvaTesto(iva));
  if (ParametriSys.CostiIvaCompresaOk) costo = Dividi(costo, CalcolaFattoreIvaTesto(iva));
  // A price of 150 on a cost of 100 gives 50, and 80 on 100 gives -20. It is set before the
  // warning tests, so the caller gets it even when no message is due.
  ricarico = FormattaNumero(ParametriSys.FormatoPercentualiNeg, false, prezzo / costo * 100 - 100);
  if (!controlla || !ParametriSys.SegnalaPrezzoCostoOk || prezzo > costo) return;
  const std::string chiave = codice + "#" + prezzoTesto + "*" + costoTesto + "-" + iva;
  if (chiave == UltimoAvvisoPrezzo) return;
  UltimoAvvisoPrezzo = chiave;
  MostraAttenzione("\"" + codice + "\"" + " ha il Prezzo di vendita " + (prezzo == costo ? "uguale al" : "minore del") +
                   " Costo di acquisto");
}

void AvvisaScaricoDifferita() {
  if (!ParametriSys.SegnalaScaricoDifferitaOk || !TipoDocInInsieme(TipiDocFatture)) return;
  // Only subtypes 2 and 10 of the invoice documents give this notice.
  if (TestataDoc.SottoTipo != 2 && TestataDoc.SottoTipo != 10) return;
  MostraAttenzione("Scarico la fattura differita N. " + TestataDoc.NumeroDocTesto);
}

void AvvisaClienteSenzaPartitaIva() {
  // Checked for type 1 documents from working year 2009 on; either of the two tax numbers is
  // enough to pass.
  if (DocAttivo.TipoDocAttivo != 1 || DocAttivo.AnnoLavoro <= 2008) return;
  if (TestoNonVuoto(TestataDoc.PartitaIva) || TestoNonVuoto(TestataDoc.CodiceFiscale)) return;
  MostraAttenzione("Cliente (" + TestataDoc.NomeDestinatario + ") senza Partita IVA e/o Codice Fiscale");
}

// ---------------------------------------------------------------------------------------------
// Formatters

std::string FormattaFasiDoc(int bit, const std::string& testo) {
  const bool conTesto = TestoNonVuoto(testo);
  if (DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 5) {
    // Values up to 14 are always spelled out in letters, so 5 gives "mp". From 15 on the given
    // text takes over when there is one; without it 15 gives "meps".
    if (bit > 0 && (bit <= 14 || !conTesto)) {
      std::string s;
      if (bit & 1) s += "m";
      if (bit & 2) s += "e";
      if (bit & 4) s += "p";
      if (bit & 8) s += "s";
      return s;
    }
    return bit > 0 ? testo : "";
  }
  // These types ignore the text and show letters only: 3 gives "od".
  if (DocAttivo.TipoDocAttivo == 3 || DocAttivo.TipoDocAttivo == 4 || DocAttivo.TipoDocAttivo == 7) {
    std::string s;
    if (bit & 1) s += "o";
    if (bit & 2) s += "d";
    if (bit & 4) s += "f";
    return s;
  }
  return bit > 0 ? testo : "";
}

std::string FormattaStatoInvio(int bit) {
  if (DocAttivo.TipoDocAttivo < 1 || DocAttivo.TipoDocAttivo > 7) return "";
  std::string s;
  if (bit & 1) s += "st ";
  if (bit & 2) s += "pdf ";
  if (bit & 4) s += "@";
  // Removes the blank left by the last label: 3 gives "st pdf".
  return TogliSpazi(s);
}

std::string TestoSe(bool flag, const std::string& testo) { return flag ? testo : ""; }
// The default is returned as it is, without being held to the 1 to 9999 range.
int ValoreODefault(int valore, int predefinito) { return valore >= 1 && valore <= 9999 ? valore : predefinito; }
bool ConvertiNumeroTestoCopia(const std::string& testo, double& valore, int codice) {
  return ConvertiTestoNumero(testo, valore, codice);
}

// Returns what stands between the second and third bar: "a|b|c|d" gives "c". With no third bar it
// runs to the end, and with fewer than two bars it is empty.
std::string EstraiTerzoCampo(const std::string& testo) {
  size_t a = testo.find('|');
  if (a == std::string::npos) return "";
  size_t b = testo.find('|', a + 1);
  if (b == std::string::npos) return "";
  size_t c = testo.find('|', b + 1);
  return testo.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
}

std::string TogliMenoIniziale(const std::string& testo) {
  std::string t = TogliSpazi(testo);
  // Only one minus goes: "--5" becomes "-5".
  if (!t.empty() && t[0] == '-') t.erase(0, 1);
  return t;
}

// Splits a reference into number, year and the rest: "12/2024-A-B" gives "12", 2024 and "A-B".
// Parts that are absent come back empty, or 0 for the year.
void DividiRiferimentoDoc(const std::string& testo, std::string& numero, int& anno, std::string& resto) {
  numero.clear();
  resto.clear();
  anno = 0;
  // A leading minus has to go first, or it would be taken for the separator and leave the number
  // empty.
  const std::string t = TogliMenoIniziale(testo);
  const size_t meno = t.find('-');
  const std::string prima = t.substr(0, meno);
  if (meno != std::string::npos) resto = TogliSpazi(t.substr(meno + 1, 1000));
  const size_t barra = prima.find('/');
  // The number is cut to 10 characters before trimming; with no slash it is the whole part before
  // the minus.
  numero = TogliSpazi(prima.substr(0, barra).substr(0, 10));
  if (barra != std::string::npos) anno = LeggiInteroOZero(TogliSpazi(prima.substr(barra + 1, 10)));
}

void LeggiRiferimentoDoc(const std::string& testo, std::string& numero, std::string& resto) {
  int anno = 0;
  DividiRiferimentoDoc(testo, numero, anno, resto);
  // A year in the reference also becomes the working year of the active document; a reference
  // without one leaves it unchanged.
  if (anno > 0) DocAttivo.AnnoLavoro = anno;
}

// After this the next warnings show again, and the weight format stays 13 until
// ImpostaDecimaliPeso runs.
void AzzeraStatoArticoliDoc() {
  UltimoAvvisoQuantita.clear();
  UltimoAvvisoPrezzo.clear();
  FormatoPeso = 13;
}
