/*
 * Undoes what an invoice posted to the warehouse, the statement, the cash journal and the due
 * dates and then, unless just the postings were asked for, deletes the document itself. The entry
 * point at the end saves the callers' document and account context, shows the window, turns its
 * boxes into a SceltaCancellaFt and hands that to the cancelling routine. Both halves work on the
 * shared DocAttivo, ChiaveDoc and TestataDoc, so type, year, series and number must be set before
 * a header is read. The bits of TestataDoc.Aggiornamenti drive everything: the window ticks its
 * boxes from them, and a bit still set after a failed step keeps the document from being deleted.
 */
#include "documents/qoFtCanc.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDataReg.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglEstC.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qoRegistraz.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoContAcq.h"
#include "documents/qoCancFinestra.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFtCancForm.h"
#include "documents/qoLegamiDoc.h"
#include "documents/qoSysFat.h"

// Supplies the text that defines the cash-journal rows of a sales invoice. It may be unset, so it
// is tested before it is called.
Servizio<std::string()> LeggiTestoRegistrazioneVendite{"LeggiTestoRegistrazioneVendite"};

namespace qoFtCanc {
namespace {

// Closes the reference of each cash-journal row. The order (taxable, tax, total) is also that of
// Righe, of the amounts compared in EseguiCancellaFattura and of the window's rows A, B and C.
const char* const kSuffissiRigheCanc[3] = {"(Imp)", "***IVA***", "(Tot)"};

// Empty fields are kept, because the reader finds a field by its position: "S||04" gives three
// fields, the second one empty. An empty text gives one empty field.
std::vector<std::string> CampiDefinizioneCanc(const std::string& testo) {
  std::vector<std::string> campi;
  size_t inizio = 0;
  for (;;) {
    const size_t p = testo.find('|', inizio);
    campi.push_back(testo.substr(inizio, p == std::string::npos ? std::string::npos : p - inizio));
    if (p == std::string::npos) break;
    inizio = p + 1;
  }
  return campi;
}

// Every other type falls on the purchase side here; TipoMovimentoFattura is what tells a purchase
// invoice from a document that is no invoice.
bool VenditaCanc() { return DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 30; }

// For a purchase the definition lies in the header's two destination fields, joined into one text,
// so the header must have been read before this is called.
std::string TestoDefinizioneCanc() {
  if (VenditaCanc()) return LeggiTestoRegistrazioneVendite ? LeggiTestoRegistrazioneVendite() : std::string();
  return TestataDoc.NomeDestinazione + TestataDoc.IndirizzoDestinazione;
}

}  // namespace
}  // namespace qoFtCanc

// The text holds three groups of three fields, and the order inside a group depends on the kind:
// flag, code, account for sales, but flag, account, code for purchases. A sales text starting
// "S|EIF01|04" therefore makes row 0 active with account "04" and code "EIF01".
DefinizioneRegistrazioniFt LeggiDefinizioneRegistrazioni(const std::string& testo, bool vendita) {
  DefinizioneRegistrazioniFt d;
  // A blank text means the defaults, with all three rows active; the window's "Default" button
  // relies on this by passing an empty definition.
  if (TestoVuoto(testo)) {
    const char* conti[3] = {"04", "05", vendita ? "06" : "07"};
    for (int i = 0; i < 3; ++i) d.Righe[i] = {true, conti[i], vendita ? "EIF01" : "UPF01"};
    return d;
  }
  const std::vector<std::string> campi = qoFtCanc::CampiDefinizioneCanc(testo);
  // A position past the end reads as empty, so a text cut short leaves its remaining rows inactive
  // instead of reading outside the vector.
  auto campo = [&campi](size_t i) { return i < campi.size() ? TogliSpazi(campi[i]) : std::string(); };
  for (size_t i = 0; i < 3; ++i) {
    const std::string flag = campo(3 * i);
    RigaRegistrazioneFt& r = d.Righe[i];
    r.Attiva = !flag.empty() && (flag[0] == 'S' || flag[0] == 's');
    // For i = 1 the group starts at field 3: a sales row takes its code from field 4 and its
    // account from field 5, a purchase row the other way round.
    r.Conto = campo(3 * i + (vendita ? 2 : 1));
    r.Codice = campo(3 * i + (vendita ? 1 : 2));
  }
  return d;
}

// Gives the movement type that the invoice was posted with; sub-type 10 is the deferred one. A
// result of -1 means that the active document is not an invoice, and the caller then undoes no
// posting.
int TipoMovimentoFattura() {
  const bool differita = TestataDoc.SottoTipo == 10;
  switch (DocAttivo.TipoDocAttivo) {
    case 1: case 30: return differita ? MovVenditaDifferita : MovVenditaImmediata;
    case 5: return differita ? MovCaricoDifferito : MovCaricoImmediato;
    default: return -1;
  }
}

namespace qoFtCanc {
namespace {

// A step given up because its file is held at another station: never "non trovato".
std::string MessaggioOccupato(const std::string& archivio) {
  return "Archivio \"" + archivio + "\" in uso su un'altra postazione: l'aggiornamento non è stato cancellato, riprovare";
}

// What the invoice's own posting wrote on the statement (sales or purchases).
MovimentoDocumentoEC MovimentoFatturaEC(int32_t numero) {
  // Builds the movement to look for from the loaded header, so LeggiDocumento must have succeeded
  // first. Date, description and number have to be put together as the posting did, or the
  // movement is not recognised.
  const bool vendita = VenditaCanc();
  const bool nc = TestataDoc.NotaCredito != 0;
  MovimentoDocumentoEC c;
  c.Giorno = TestataDoc.GiornoDoc, c.Mese = TestataDoc.MeseDoc, c.Anno = TestataDoc.AnnoDoc;
  c.Descrizione = vendita ? DescrizioneMovimentoCliente(TestataDoc.NomeDocumento, nc)
                          : DescrizioneMovimentoFornitore(TestataDoc.NumeroDocTesto, nc, "");
  c.Inizio = vendita ? InizioMovimentoCliente : InizioMovimentoFornitore;
  c.Operazione = LeggiNumeroDocumento();
  c.NumDoc = numero, c.AnnoDoc = DocAttivo.AnnoLavoro, c.SerieDoc = LeggiBollettario();
  // A client owes an invoice (debit) and is owed a credit note; a supplier the reverse.
  c.Colonna = (vendita != nc) ? 1 : -1;
  // Colonna comes out as 1 for a sales invoice and a purchase credit note, and as -1 for a sales
  // credit note and a purchase invoice.
  return c;
}

}  // namespace
}  // namespace qoFtCanc

using qoFtCanc::MessaggioOccupato;
using qoFtCanc::MovimentoFatturaEC;

// Works on the document that DocAttivo names by type, year, series and number. The result is false
// when the lock or the document could not be had, or when at least one chosen posting could not be
// undone; it reports on the postings and not on the deletion that follows them.
bool EseguiCancellaFattura(const SceltaCancellaFt& scelta, bool soloAggiornamenti) {
  const int32_t numero = DocAttivo.NumDocAttivo;
  // The flags are read, the postings undone and the flags written back while no other station
  // can print (and post) or cancel the same invoice.
  TBloccoDocumento blocco;
  // Leaves before any shared state is cleared, so the caller's header and rows are still as they
  // were.
  if (!blocco.Preso()) return false;
  const TCursor prima = Screen ? Screen->Cursor : crDefault;
  // Key, header and rows are emptied before reading, so that nothing of the document handled
  // before can mix with this one.
  AzzeraChiave();
  AzzeraTestata();
  SvuotaRighe();
  if (Screen) Screen->SetCursor(crHourGlass);
  const bool letto = LeggiDocumento();
  RecArchivio* archivio = qoFtCanc::VenditaCanc() ? ArchClienti : ArchFornitori;
  if (letto) {
    CercaDestinatario(archivio, ChiaveDoc.CodiceDestinatario, false);
    // The totals have to be ready before the cash-journal step, which compares amounts taken from
    // the header.
    CalcolaTotaliDocumento();
  }
  // The normal cursor comes back before the early return and before the questions that follow.
  if (Screen) Screen->SetCursor(prima);
  if (!letto) return false;
  const int tipoMov = TipoMovimentoFattura();
  bool annulla = scelta.Magazzino || scelta.EstrattoConto || scelta.PrimaNota || scelta.Scadenzario;
  if (tipoMov < 0) {
    MostraErrore("Non si tratta di un documento fattura (" + std::to_string(DocAttivo.TipoDocAttivo) + ")");
    annulla = false;
  }
  // With no bit set the header says that nothing was posted, so undoing goes ahead only if the
  // user confirms it.
  if (annulla && TestataDoc.Aggiornamenti == 0 &&
      !ChiediSiNo("Documento:\"" + TestataDoc.NomeDestinatario + "\" non scaricato. Confermi eliminazione scarico"))
    annulla = false;
  // Holds the flags as they stand on file; the comparison after the postings decides from it
  // whether the header must be written again.
  uint8_t primaAggiornamenti = TestataDoc.Aggiornamenti;
  // The name its postings were written with (the header's may have been corrected since): its
  // due dates and cash rows are found under it.
  const std::string nomeRegistrato = annulla ? NomeRegistratoDoc(tipoMov) : TestataDoc.NomeDestinatario;
  std::vector<std::string> falliti;
  // Clears one posting's bit and leaves the others, so each step reports its own success.
  auto togliBit = [](int bit) {
    TestataDoc.Aggiornamenti = static_cast<uint8_t>(TestataDoc.Aggiornamenti & ~ValoreBit(true, bit));
  };
  if (annulla) {
    if (Screen) Screen->SetCursor(crHourGlass);
    const int st = TestataDoc.SottoTipo;
    if (scelta.Magazzino) {
      // Sub-types 1, 3 and 11 moved the stock themselves. A purchase of sub-type 2 thus gives no
      // stock but costs, one of sub-type 3 gives both, and a sale of sub-type 1 gives stock
      // without costs.
      const bool giacenza = st == 1 || st == 3 || st == 11;
      // Only a posting that moved the stock wrote current-quantity movements: a deferred invoice
      // of either kind (sales 10, purchases 2 and 10) found its goods already moved.
      const bool conQuantita = giacenza;
      // Stock, movements and the warehouse bit are written here in one posting of their own.
      // A purchase invoice's posting wrote costs (sub-types above 1): they go with it.
      const bool costi = !qoFtCanc::VenditaCanc() && st > 1;
      // On success this call has already stored the header without the warehouse bit, so the
      // reference value is moved forward and that change alone does not cause a second write.
      if (AnnullaMagazzinoDocumento(tipoMov, giacenza, true, st == 10, conQuantita,
                                    static_cast<uint8_t>(ValoreBit(true, BIT_MAGAZZINO)), costi))
        primaAggiornamenti = TestataDoc.Aggiornamenti;
      else
        falliti.push_back("Magazzino");
    }
    if (scelta.EstrattoConto) {
      // The archive pointer may be null, in which case the element is passed as null too.
      ELEM* elem = archivio ? archivio->PElemtr : nullptr;
      std::string ambigui;
      const EsitoCancellaEC e = CancellaMovimentoEC(archivio, elem, MovimentoFatturaEC(numero), &ambigui);
      // Just this outcome clears the bit. All the others explain themselves to the user and enter
      // the list of failures, which blocks the deletion further down.
      if (e == EsitoCancellaEC::Tolto) {
        togliBit(BIT_ESTRATTO_CONTO);
      } else {
        // A movement carried into a balance stays counted there: the bit stays, so that posting
        // the corrected document again does not count it twice.
        if (e == EsitoCancellaEC::Riportato)
          MostraErrore("Il movimento del documento è compreso nel saldo riportato dell'E/C: correggere a mano il saldo "
                       "dell'E/C di \"" + TestataDoc.NomeDestinatario + "\"");
        else if (e == EsitoCancellaEC::Ambiguo)
          MostraErrore("E/C di \"" + TestataDoc.NomeDestinatario + "\": più movimenti possono essere del documento (" +
                       ambigui + "); nessuno cancellato, cancellarlo a mano");
        else if (e == EsitoCancellaEC::Occupato)
          MostraErrore(MessaggioOccupato("Estratti Conto"));
        else
          MostraErrore("E/C non trovato");
        falliti.push_back("Estratto Conto");
      }
    }
    // Due dates and cash rows under the name they were written with; the header keeps its own.
    const std::string nomeTestata = TestataDoc.NomeDestinatario;
    // The routines that build references take the name from the shared header, so the posted name
    // is put there for the due-date and cash-journal steps. It must be taken out again before the
    // header is saved.
    TestataDoc.NomeDestinatario = nomeRegistrato;
    // A due-date code of 300 means the invoice made no due dates.
    if (scelta.Scadenzario && TestataDoc.CodiceScadenze != 300) {
      // Reading the paid instalments and deleting the due dates must use the same register: 1 for
      // customers, the one set in the parameters for suppliers.
      const int registro = qoFtCanc::VenditaCanc() ? 1 : ParametriDocumento.ScadenzarioFornitori;
      // Found under the number they were written with, whichever numbering the series has now.
      const std::string riferimento =
          NumeroScadenzeDocumento(TestataDoc.NomeDestinatario, RiferimentiRegistrazioneDoc(), TestataDoc.GiornoDoc,
                                  TestataDoc.MeseDoc, TestataDoc.AnnoDoc, registro);
      // Instalments marked paid are the user's record of what came in: never dropped unasked. A
      // correction keeps them and posts only the rest again; a deletion takes them too.
      const RatePagateDocumento pagate = LeggiRatePagateDocumento(TestataDoc.NomeDestinatario, riferimento,
                                                                  TestataDoc.GiornoDoc, TestataDoc.MeseDoc,
                                                                  TestataDoc.AnnoDoc, registro);
      // (A purchase invoice's posting writes its instalment rows as typed: nothing is kept for it.)
      const bool tieni = soloAggiornamenti && !TestataDoc.Incassato && qoFtCanc::VenditaCanc();
      // Turns false when the file is busy or when the user refuses the question about paid
      // instalments. Either way no due date is touched and the step counts as failed.
      bool procedi = !pagate.Occupato;
      if (pagate.Occupato) MostraErrore(MessaggioOccupato("Scadenze"));
      if (procedi && pagate.Numero > 0) {
        std::string elenco;
        for (const std::string& t : pagate.Testi) elenco += (elenco.empty() ? "" : ", ") + t;
        procedi = ChiediSiNo("Il documento ha rate già segnate pagate nello scadenzario: " + elenco + ". " +
                             (tieni ? "Restano pagate e il nuovo aggiornamento scriverà solo il resto. Confermi "
                                      "cancellazione delle altre scadenze"
                                    : "Confermi cancellazione di tutte le scadenze, anche di quelle pagate"));
      }
      // When the step was given up, NonTrovate merely fills the variable. The test on procedi
      // comes first below, so the "Scadenze non trovate" message does not appear in that case.
      const EsitoCancellaScadenze e =
          procedi ? CancellaScadenzeDocumento(TestataDoc.NomeDestinatario, riferimento, TestataDoc.GiornoDoc,
                                              TestataDoc.MeseDoc, TestataDoc.AnnoDoc, registro, tieni)
                  : EsitoCancellaScadenze::NonTrovate;
      if (!procedi) {
        falliti.push_back("Scadenzario");
      } else if (e == EsitoCancellaScadenze::Tolte) {
        togliBit(BIT_SCADENZE);
      } else {
        if (e == EsitoCancellaScadenze::Occupato)
          MostraErrore(MessaggioOccupato("Scadenze"));
        else if (e == EsitoCancellaScadenze::NonScritte)
          MostraErrore("Scadenzario non leggibile o non scrivibile: le scadenze non sono state cancellate");
        else
          MostraErrore("Scadenze non trovate");
        falliti.push_back("Scadenzario");
      }
    } else if (scelta.Scadenzario) {
      // Code 300 left no due dates to look for, so clearing the bit is all there is to undo.
      togliBit(BIT_SCADENZE);
    }
    if (scelta.PrimaNota) {
      int g, m, a;
      // The registration date is part of every search below; a row posted under another date is
      // not found.
      LeggiDataRegistrazione(g, m, a);
      const std::string base = RiferimentoPrimaNota();
      // Rows posted by an earlier version name the invoice otherwise: a purchase invoice by its
      // date, a sales invoice by its number text as stored (grouped "1 234"). Found by that
      // reference and by the amount its posting wrote.
      const bool acquisto = !qoFtCanc::VenditaCanc();
      std::string baseVecchia;
      if (acquisto) {
        baseVecchia = RiferimentoPrimaNotaData();
      } else {
        baseVecchia = FormattaRiferimentoDoc(TestataDoc.NomeDocumento, TestataDoc.NumeroDocTesto,
                                             TestataDoc.NomeDestinatario);
        // An old reference equal to the current one would repeat the same search, so it is
        // emptied, and the loop below skips empty references. The same is done for the other
        // numbering.
        if (baseVecchia == base) baseVecchia.clear();
      }
      std::string altraBase = ConAltraNumerazione([] { return RiferimentoPrimaNota(); });
      if (altraBase == base || altraBase == baseVecchia) altraBase.clear();
      // Turns the amounts of a purchase credit note negative: a taxable 100 with tax 22 is looked
      // for as -100, -22 and -122. The sales amounts come ready from ImportiPrimaNotaVendita and
      // do not use this sign.
      const double segno = TestataDoc.NotaCredito != 0 ? -1 : 1;
      // For purchases the exempt total joins the taxable one when the parameter says so: 100
      // taxable and 20 exempt are looked for as 120 with it, as 100 without.
      const std::array<double, 3> importi =
          acquisto ? std::array<double, 3>{(TestataDoc.TotaleImponibile +
                                            (ParametriSys.IvaEsenteImponibileOk ? TestataDoc.TotaleEsente : 0)) *
                                               segno,
                                           TestataDoc.TotaleIva * segno, TestataDoc.TotaleDocumento * segno}
                   : ImportiPrimaNotaVendita(TestataDoc);
      // The bit goes only if each active row was removed; a single failure keeps it set. With no
      // active row it stays true and the bit is cleared.
      bool tutte = true;
      for (int i = 0; i < 3; ++i) {
        const RigaRegistrazioneFt& r = scelta.Registrazioni.Righe[i];
        if (!r.Attiva) continue;
        // The account may carry its description, as in "04  Vendite"; the first three characters,
        // "04 ", are enough for the number.
        const int conto = LeggiInteroAvvisa(r.Conto.substr(0, 3));
        const char* suffisso = qoFtCanc::kSuffissiRigheCanc[i];
        // The current reference is tried first and without an amount. The older references are
        // less certain, so those searches also require the amount.
        EsitoCancellaReg e = CancellaRegistrazioneEsito(g, m, a, conto, r.Codice, base + suffisso);
        // Posted before "N. documento alfanumerico" was ticked or unticked: under the other number.
        std::string cercata = base;
        // An alternative is tried only while the answer is still NonTrovata: an ambiguous or busy
        // result ends the search, so that no other row is deleted in its place. cercata keeps the
        // reference used last, for the message.
        for (const std::string* altra : {&altraBase, &baseVecchia})
          if (e == EsitoCancellaReg::NonTrovata && !altra->empty()) {
            cercata = *altra;
            e = CancellaRegistrazioneImporto(g, m, a, conto, r.Codice, cercata + suffisso, importi[i]);
          }
        if (e == EsitoCancellaReg::Tolta) continue;
        tutte = false;
        if (e == EsitoCancellaReg::Ambigua)
          MostraErrore("Reg. sul conto \"" + r.Conto + "\": più registrazioni \"" + TogliSpazi(cercata) + " " +
                       suffisso + "\" dello stesso importo; nessuna cancellata, cancellarla a mano");
        else if (e == EsitoCancellaReg::Occupata)
          MostraErrore("Reg. sul conto \"" + r.Conto + "\": " + MessaggioOccupato("Prima Nota Contabile"));
        else
          MostraErrore("Reg. sul conto \"" + r.Conto + "\" non trovata");
      }
      if (tutte)
        togliBit(BIT_PRIMA_NOTA);
      else
        falliti.push_back("Prima Nota Contabile");
    }
    // The header's own name must be back before SalvaTestataDocumento, or the posted name would
    // replace a corrected one on file.
    TestataDoc.NomeDestinatario = nomeTestata;
    if (Screen) Screen->SetCursor(prima);
  }
  // The header keeps the postings still to undo, so that a retry finds them; written before the
  // deletion too, which may yet be refused.
  if (TestataDoc.Aggiornamenti != primaAggiornamenti) SalvaTestataDocumento();
  std::string nonFatti;
  for (const std::string& f : falliti) nonFatti += (nonFatti.empty() ? "" : ", ") + f;
  // Three endings: with only the postings asked for, the outcome is reported and logged; with a
  // failure the document stays; otherwise the document is deleted.
  if (soloAggiornamenti) {
    if (falliti.empty())
      MostraMessaggio("Cancellazione degli aggiornamenti terminata");
    else
      MostraErrore("Aggiornamenti non cancellati: " + nonFatti);
    RegistraLogCancellazione("Cancellazione solo aggiornamenti " + LeggiNomeTipoDoc() + " N.", numero);
  } else if (!falliti.empty()) {
    // What remains can still be undone; unticking that posting with "Modifica" deletes anyway.
    MostraErrore("Aggiornamenti non cancellati: " + nonFatti + ". Il documento non è stato cancellato");
  } else {
    // Kept aside and put back before the log entry, which is written after the deletion has worked
    // on the shared header.
    const std::string nome = TestataDoc.NomeDestinatario;
    // An invoice made from delivery notes, orders or quotes marked them "Trasferito": found by
    // the links their headers keep and the reference lines, read before the lines go.
    const OriginiDoc origini = OriginiDocumento();
    const int st = TestataDoc.SottoTipo;
    // Sub-type 10 is deferred for both kinds, sub-type 2 for purchases alone. It is read now,
    // while the header still belongs to the document.
    const bool differita = st == 10 || (!qoFtCanc::VenditaCanc() && st == 2);
    SvuotaRighe();
    const bool cancellato = CancellaDocumenti(numero, numero);
    // The source documents are given back only once the invoice is really gone; after a refused
    // deletion they must remain marked as transferred. A deferred invoice with no trace of its
    // delivery notes just gets the reminder to unmark them by hand.
    if (cancellato) {
      if (origini.Trovate.empty() && origini.NonTrovate.empty() && differita)
        MostraMessaggio("I DdT da cui era stata creata la fattura restano segnati \"Trasferito\": togliere il "
                        "segno prima di trasferirli di nuovo");
      else
        RestituisciOrigini(origini, DocAttivo.TipoDocAttivo, "La fattura era stata creata");
    }
    TestataDoc.NomeDestinatario = nome;
    RegistraLogCancellazione("Cancellazione aggiornamenti e " + LeggiNomeTipoDoc() + " N.", numero);
  }
  SvuotaRighe();
  return falliti.empty();
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoFtCanc {
namespace {

using F = TFormFtCanc;
constexpr DatiFinestra kFinestra{.Nome = "FormFtCanc", .Caption = "Cancella documento", .Larghezza = 560,
                                 .Altezza = 430, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
// One row of the cash-journal group: its box, account, number, chooser and the account's name.
template <auto Casella, auto Conto, auto Numero, auto Scegli, auto Nome>
constexpr std::array<RigaFinestra<F>, 5> RigaPrimaNota(const char* titolo, int y) {
  // The number's double click and the "..." button share one handler, which finds the row from its
  // Sender; both must therefore stay among the controls that EditDblClick compares.
  return std::to_array<RigaFinestra<F>>({
      Ctrl<Casella>(titolo, 10, y + 2, 90, 17).template Su<&F::GroupBox2>().template Clic<&F::CheckBoxClick>(),
      Ctrl<Conto>(nullptr, 104, y, 150, 21)
          .template Su<&F::GroupBox2>()
          .template Al<&TComboBox::OnChange, &F::ComboChange>(),
      Ctrl<Numero>(nullptr, 262, y, 64, 21)
          .template Su<&F::GroupBox2>()
          .template Al<&TEdit::OnExit, &F::EditExit>()
          .template Al<&TEdit::OnDblClick, &F::EditDblClick>(),
      Ctrl<Scegli>("...", 328, y, 22, 21).template Su<&F::GroupBox2>().template Clic<&F::EditDblClick>(),
      Ctrl<Nome>(nullptr, 356, y + 3, 164, 16).template Su<&F::GroupBox2>().Con([](TLabel& l) {
        // The width is fixed because the description changes at run time and must stay inside the
        // group box.
        l.AutoSize = false;
      }),
  });
}
// The three cash-journal rows stand 32 apart, at 22, 54 and 86, and the "Default" button takes the
// next place at 118. "Visualizza" starts ticked, so the first refresh already reads the document.
constexpr auto kControlli = UnisciRighe(
    qoCancFinestra::RigheComuni<F>(kFinestra.Larghezza, 380),
    std::to_array<RigaFinestra<F>>({
        Ctrl<&F::CheckBox8>("Visualizza", 276, 44, 90, 17)
            .Con([](TCheckBox& c) { c.Checked = true; })
            .Clic<&F::NumeroChange>(),
        Ctrl<&F::Label17>(nullptr, 16, 72, 380, 16).Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clBlue;
          l.Font.Style = fsBold;
        }),
        Ctrl<&F::Label1>(nullptr, 16, 92, 380, 16).Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clRed;
        }),
        Ctrl<&F::GroupBox1>(" Aggiornamenti già effettuati da cancellare ", 16, 114, 380, 70),
        Ctrl<&F::CheckBox2_mg>("Magazzino", 10, 20, 84, 17).Clic<&F::CheckBoxClick>(),
        Ctrl<&F::CheckBox1_ec>("Estratto Conto", 98, 20, 104, 17).Clic<&F::CheckBoxClick>(),
        Ctrl<&F::CheckBox5_pn>("Prima Nota Contabile", 206, 20, 150, 17).Clic<&F::CheckBoxClick>(),
        Ctrl<&F::CheckBox4_sc>("Scadenzario", 10, 44, 100, 17).Clic<&F::CheckBoxClick>(),
        Ctrl<&F::CheckBox1>("Modifica", 206, 44, 90, 17).Clic<&F::CheckBoxClick>(),
        // Never shown: laid out where it would take the place of "Scadenzario".
        Ctrl<&F::CheckBox6>("Cancella solo aggiornamento", 10, 44, 190, 17).Nascosta(),
        Ctrl<&F::GroupBox2>(" Prima nota contabile che è stata aggiornata dal documento che si vuole cancellare ",
                            16, 192, 528, 150),
    }),
    RigaPrimaNota<&F::CheckBoxA, &F::ComboBoxA, &F::EditA, &F::SpeedButtonA, &F::LabelA>("Imponibile", 22),
    RigaPrimaNota<&F::CheckBoxB, &F::ComboBoxB, &F::EditB, &F::SpeedButtonB, &F::LabelB>("Imposta", 54),
    RigaPrimaNota<&F::CheckBoxC, &F::ComboBoxC, &F::EditC, &F::SpeedButtonC, &F::LabelC>("Totale", 86),
    std::to_array<RigaFinestra<F>>({
        Ctrl<&F::Button_def>("Default", 10, 118, 80, 25)
            .Suggerisce("Impostazioni di default")
            .Clic<&F::Button_defClick>(),
    }));

}  // namespace
}  // namespace qoFtCanc

TFormFtCanc::TFormFtCanc() : TForm("TFormFtCanc") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2}, PostoCornice::SoloPosto);
  DisponiFinestra(*this, qoFtCanc::kFinestra, qoFtCanc::kControlli);
}

// Needs DocAttivo.TipoDocAttivo to be set already, since captions, help page, parameters and
// visible boxes depend on it. Pronto is set near the end, so the values put into the controls
// before that do not start a refresh each.
void TFormFtCanc::Inizia(bool preimpostato, int bollettario, int anno, int32_t numero) {
  if (ServiziPrimaNota.CaricaComboConti) {
    ServiziPrimaNota.CaricaComboConti(ComboBoxA, true);
    // The account list is loaded once and copied, so the three combos offer the same entries.
    ComboBoxB.Items = ComboBoxA.Items;
    ComboBoxC.Items = ComboBoxA.Items;
  }
  CaricaParametriTipo();
  RadioGroup1.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup1.Items.Add(LeggiNomeBollettario(i));
  RadioGroup1.Visible = !BollettarioUnico();
  SpinEdit5.Value = DocAttivo.AnnoLavoro;
  Label4.Caption = LeggiNomeDocumento(-1);
  Caption = "Cancella " + Label4.Caption;
  PaginaAiuto = DocumentoAcquisto() ? "acquisti\\cancella_fat_ac.html" : "vendite\\cancella_fatture.html";
  RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
  // Other types, 30 included, get no posting boxes, and LeggiScelta counts a hidden box as not
  // chosen.
  const bool fattura = DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 5;
  for (TCheckBox* b : {&CheckBox2_mg, &CheckBox1_ec, &CheckBox5_pn, &CheckBox4_sc}) b->Visible = fattura;
  // The caller's series, year and number replace the defaults set above and are then kept by
  // RicaricaBollettario.
  if (preimpostato) {
    RadioGroup1.ItemIndex = bollettario;
    SpinEdit5.Value = anno;
    SpinEdit4.Value = numero;
  }
  Pronto = true;
  RicaricaBollettario(preimpostato);
}

// Makes the chosen year and series current and reloads the parameters before any number is looked
// up. Pronto is off meanwhile, so that changing the number does not refresh the window halfway.
void TFormFtCanc::RicaricaBollettario(bool preimpostato) {
  const bool eraPronto = Pronto;
  Pronto = false;
  DocAttivo.AnnoLavoro = SpinEdit5.Value;
  ImpostaBollettario(RadioGroup1.ItemIndex);
  CaricaParametriTipo();
  if (!preimpostato) {
    LeggiProssimoNumero();
    // Proposes the last document of the series: with 125 as the next number it shows 124. In an
    // empty series this gives 0, for which Aggiorna reads nothing.
    SpinEdit4.Value = DocAttivo.NumDocAttivo - 1;
  }
  Pronto = eraPronto;
  Aggiorna();
}

// Fills the three rows from a definition text; an empty one gives the defaults. Types other than 5
// are read in the sales field order.
void TFormFtCanc::CaricaRighe(const std::string& definizione) {
  const DefinizioneRegistrazioniFt d = LeggiDefinizioneRegistrazioni(definizione, DocAttivo.TipoDocAttivo != 5);
  TCheckBox* flag[3] = {&CheckBoxA, &CheckBoxB, &CheckBoxC};
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  const bool eraPronto = Pronto;
  Pronto = false;
  for (int i = 0; i < 3; ++i) {
    flag[i]->Checked = d.Righe[i].Attiva;
    // The account's entry of the list ("nn" + two blanks + description), or the number alone.
    int trovato = -1;
    // The first entry that starts with the account wins: "04" finds "04  Vendite". An empty
    // account is excluded because every entry starts with an empty text.
    for (int k = 0; k < combo[i]->Items.Count() && trovato < 0; ++k)
      if (!d.Righe[i].Conto.empty() && combo[i]->Items[k].rfind(d.Righe[i].Conto, 0) == 0) trovato = k;
    if (trovato >= 0)
      combo[i]->ItemIndex = trovato;
    else
      combo[i]->Text = d.Righe[i].Conto;
    edit[i]->Text = d.Righe[i].Codice;
  }
  Pronto = eraPronto;
  // The handlers were silent while the rows were filled, so the descriptions are brought up to
  // date here.
  for (int i = 0; i < 3; ++i) AggiornaDescrizione(i);
}

// Shows the state of the chosen document. Header and key are cleared first, so with "Visualizza"
// unticked or number 0 the window shows no recipient and takes its boxes from an empty header.
void TFormFtCanc::Aggiorna() {
  Label17.Caption = "";
  Label1.Caption = "";
  AzzeraTestata();
  AzzeraChiave();
  if (CheckBox8.Checked && SpinEdit4.Value > 0) {
    DocAttivo.NumDocAttivo = SpinEdit4.Value;
    DocAttivo.AnnoLavoro = SpinEdit5.Value;
    ImpostaBollettario(RadioGroup1.ItemIndex);
    LeggiTestataDocumento();
    // A negative recipient code means that no document was found; 0 is a valid code.
    if (ChiaveDoc.CodiceDestinatario >= 0) {
      // A label takes a single "&" as the mark of a shortcut key, so it is doubled to show names
      // such as "Rossi & C." whole.
      Label17.Caption = RaddoppiaAmpersand(TestataDoc.NomeDestinatario);
      if (TestataDoc.Aggiornamenti != 0) Label1.Caption = "Documento già SCARICATO";
    }
  }
  // Must follow the reading of the header, which holds the definition of a purchase.
  CaricaRighe(qoFtCanc::TestoDefinizioneCanc());
  const bool eraPronto = Pronto;
  Pronto = false;
  // The boxes copy the posting bits with the handlers off; one call to AbilitaControlli then
  // adjusts the window to all four.
  CheckBox2_mg.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_MAGAZZINO);
  CheckBox1_ec.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_ESTRATTO_CONTO);
  CheckBox5_pn.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_PRIMA_NOTA);
  CheckBox4_sc.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_SCADENZE);
  Pronto = eraPronto;
  AbilitaControlli();
}

void TFormFtCanc::AbilitaControlli() {
  // The boxes follow the header's bits until "Modifica" is ticked; after that the user may leave a
  // posting out or add one.
  for (TCheckBox* b : {&CheckBox2_mg, &CheckBox1_ec, &CheckBox5_pn, &CheckBox4_sc}) b->Enabled = CheckBox1.Checked;
  const bool qualcuno =
      CheckBox2_mg.Checked || CheckBox1_ec.Checked || CheckBox5_pn.Checked || CheckBox4_sc.Checked;
  // The two confirm buttons exclude each other. In the postings-only mode with no box ticked
  // neither is shown, as there is nothing to undo.
  BitBtn_agg.Visible = SoloAggiornamenti && qualcuno;
  BitBtn1.Visible = !SoloAggiornamenti;
  GroupBox2.Visible = CheckBox5_pn.Visible && CheckBox5_pn.Checked;
  const std::pair<TCheckBox*, std::vector<TControl*>> righe[] = {
      {&CheckBoxA, {&ComboBoxA, &EditA, &SpeedButtonA, &LabelA}},
      {&CheckBoxB, {&ComboBoxB, &EditB, &SpeedButtonB, &LabelB}},
      {&CheckBoxC, {&ComboBoxC, &EditC, &SpeedButtonC, &LabelC}}};
  for (auto& [f, controlli] : righe)
    for (TControl* c : controlli) c->Visible = f->Checked;
}

// Needs the full list entry, number, two blanks and description: from "04  Vendite" position 4
// gives "Vendite". A bare "04" is too short and leaves the label empty. It changes the active
// account, which the opening routine saves and restores.
void TFormFtCanc::AggiornaDescrizione(int riga) {
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  TLabel* label[3] = {&LabelA, &LabelB, &LabelC};
  const std::string conto = combo[riga]->Text;
  std::string descrizione;
  if (conto.size() > 4 && TestoNonVuoto(edit[riga]->Text)) {
    ImpostaContoAttivo(TogliSpazi(conto.substr(4)));
    descrizione = LeggiDescrizioneCodice(edit[riga]->Text);
  }
  label[riga]->Caption = descrizione;
}

// A posting counts as chosen if its box is both visible and ticked. The account is taken with its
// description, which EseguiCancellaFattura cuts off when it reads the number.
void TFormFtCanc::LeggiScelta(SceltaCancellaFt& s) const {
  s.Magazzino = CheckBox2_mg.Visible && CheckBox2_mg.Checked;
  s.EstrattoConto = CheckBox1_ec.Visible && CheckBox1_ec.Checked;
  s.PrimaNota = CheckBox5_pn.Visible && CheckBox5_pn.Checked;
  s.Scadenzario = CheckBox4_sc.Visible && CheckBox4_sc.Checked;
  const TCheckBox* flag[3] = {&CheckBoxA, &CheckBoxB, &CheckBoxC};
  const TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  const TEdit* edit[3] = {&EditA, &EditB, &EditC};
  for (int i = 0; i < 3; ++i)
    s.Registrazioni.Righe[i] = {flag[i]->Checked, TogliSpazi(combo[i]->Text), TogliSpazi(edit[i]->Text)};
}

// Incomplete cash-journal rows are a question and not a refusal. The first active row lacking
// account or code asks it, once for all the rows.
bool TFormFtCanc::ControllaConferma() {
  if (!CheckBox5_pn.Checked) return true;
  SceltaCancellaFt s;
  LeggiScelta(s);
  for (const RigaRegistrazioneFt& r : s.Registrazioni.Righe)
    if (r.Attiva && (r.Conto.empty() || r.Codice.empty())) return ChiediSiNo("Conti Prima Nota non definiti. Continuo");
  return true;
}

void TFormFtCanc::NumeroChange(TObject*) {
  if (Pronto) Aggiorna();
}
void TFormFtCanc::RadioGroup1Click(TObject*) {
  // Passing false replaces the number in the window with the last one of the newly chosen series.
  if (Pronto) RicaricaBollettario(false);
}
void TFormFtCanc::CheckBoxClick(TObject*) {
  if (Pronto) AbilitaControlli();
}
void TFormFtCanc::ComboChange(TObject* Sender) {
  if (!Pronto) return;
  if (Sender == &ComboBoxA) AggiornaDescrizione(0);
  if (Sender == &ComboBoxB) AggiornaDescrizione(1);
  if (Sender == &ComboBoxC) AggiornaDescrizione(2);
}
void TFormFtCanc::EditExit(TObject* Sender) {
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  for (int i = 0; i < 3; ++i)
    if (Sender == edit[i]) {
      // The code is put in its standard form before the description is looked up, since the lookup
      // reads the text of the box.
      edit[i]->Text = FormattaCodiceMovimento(edit[i]->Text, true);
      AggiornaDescrizione(i);
    }
}
void TFormFtCanc::EditDblClick(TObject* Sender) {
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  TSpeedButton* bottone[3] = {&SpeedButtonA, &SpeedButtonB, &SpeedButtonC};
  TLabel* label[3] = {&LabelA, &LabelB, &LabelC};
  for (int i = 0; i < 3; ++i) {
    if (Sender != edit[i] && Sender != bottone[i]) continue;
    const std::string conto = combo[i]->Text;
    // Without an account description, or without the chooser service, there is no list to open.
    if (conto.size() <= 4 || !ServiziPrimaNota.ScegliCodiceMovimento) return;
    ImpostaContoAttivo(TogliSpazi(conto.substr(4)));
    // The chooser works on copies, so a cancelled choice leaves number and description unchanged.
    std::string codice = edit[i]->Text, descrizione;
    if (ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione)) {
      edit[i]->Text = codice;
      label[i]->Caption = descrizione;
    }
  }
}
void TFormFtCanc::Button_defClick(TObject*) {
  if (ChiediSiNo("Confermi impostazionidi default")) CaricaRighe("");
  // CaricaRighe changes the row boxes with the handlers off, so the visibility of their controls
  // must be renewed here.
  AbilitaControlli();
}
void TFormFtCanc::BitBtn1Click(TObject*) {
  if (!ControllaConferma()) return;
  // The window just records the decision; the cancelling runs after ShowModal has returned.
  Confermato = true;
  ModalResult = mrOk;
}
void TFormFtCanc::BitBtn_aggClick(TObject*) {
  if (!ControllaConferma()) return;
  // Set before closing because the opening routine passes this flag on to EseguiCancellaFattura.
  SoloAggiornamenti = true;
  Confermato = true;
  ModalResult = mrOk;
}
void TFormFtCanc::BitBtn3Click(TObject*) { ApriGuida(PaginaAiuto); }

// Checks access and loads the archives before anything is changed, then runs the window and the
// cancelling between a save and a restore of the document and account context, so the caller finds
// its own document current again.
void ApriFinestraCancellaFattura(TipoDocumento tipo, bool soloAggiornamenti, bool preimpostato, int bollettario,
                                 int anno, int32_t numero) {
  if (!ControllaAccesso(TrovaModuloDocumento(static_cast<int>(tipo)), true, true)) return;
  if (!CaricaArchiviTipo(AArtCliFor7)) return;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  {
    TFormFtCanc f;
    // Comes before Inizia, which builds the window according to the type.
    DocAttivo.TipoDocAttivo = tipo;
    f.SoloAggiornamenti = soloAggiornamenti;
    f.Inizia(preimpostato, bollettario, anno, numero);
    f.ShowModal();
    if (f.Confermato) {
      SceltaCancellaFt scelta;
      f.LeggiScelta(scelta);
      // Year, series and number are taken from the controls again: with "Visualizza" unticked,
      // Aggiorna does not copy the number shown into DocAttivo.
      DocAttivo.AnnoLavoro = f.SpinEdit5.Value;
      ImpostaBollettario(f.RadioGroup1.ItemIndex);
      DocAttivo.NumDocAttivo = f.SpinEdit4.Value;
      // Numbers start at 1; with 0 or less a confirmed window does nothing.
      if (DocAttivo.NumDocAttivo >= 1) EseguiCancellaFattura(scelta, f.SoloAggiornamenti);
    }
  }
  // Restored after the inner block, when the form has already been destroyed and can no longer
  // change the shared state.
  RipristinaContoAttivo(conto);
  RipristinaContestoDoc(contesto);
}
