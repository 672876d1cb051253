/*
 * Deletes, refreshes and checks stored documents by number range, and drives the window that
 * offers these jobs. The work goes through shared globals: DocAttivo says which kind, year,
 * register and number is meant, and the readers fill ChiaveDoc, TestataDoc and ListaRigheDoc for
 * it. Ranged deletion takes the write lock, prepares the main and twin file sets, then marks
 * documents in batches that are confirmed one by one; deleting everything drops the files in one
 * posting instead. The window must be given its mode by Inizia before it is shown, and its buttons
 * write the chosen year and register into DocAttivo before calling the range functions.
 * ApriCancellaDocumenti saves the document context before all this and puts it back afterwards.
 */
#include "documents/qoCancDc.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglRighe.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoRegistraz.h"
#include "common/qoVisAgg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDcForm.h"
#include "documents/qoLegamiDoc.h"
#include "documents/qoSysFat.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

ServizioDi<TCancellaMovimentiDocMag> CancellaMovimentiDocMag{"CancellaMovimentiDocMag"};
// Optional hook: it is tested before use and called once for each deleted number, after the
// posting is confirmed and the lock released, so a receiver does not hear of a deletion that was
// dropped.
ServizioDi<TDocumentoCancellato> DocumentoCancellato{"DocumentoCancellato"};

namespace qoCancDc {
namespace {

// Upper limit shared by LimitaCanc and the window's number boxes. The two must agree, since
// LimitaCanc prepares values that are then put into those boxes.
constexpr int32_t kMassimoNumeroCanc = 99999999;

// Brings a number into 1 to 99999999: 0, as for a series with no documents, becomes 1, and 120
// stays 120.
int32_t LimitaCanc(int32_t n) { return n < 1 ? 1 : (n > kMassimoNumeroCanc ? kMassimoNumeroCanc : n); }

// The header as AzzeraTestata leaves it, without touching the current one.
RecTestataDoc TestataAzzerataCanc() {
  // AzzeraTestata works on the global header only, so that header is set aside, blanked, copied
  // and put back.
  const RecTestataDoc salvata = TestataDoc;
  AzzeraTestata();
  RecTestataDoc vuota = TestataDoc;
  TestataDoc = salvata;
  return vuota;
}

// Reads document n with the readers that take no lock of their own (the caller holds the set's
// lock). True when its key holds a document.
bool LeggiDocumentoSenzaBloccoCanc(int32_t n) {
  // Points the globals at document n and clears them before reading, so nothing of the number read
  // before can pass for this one. On true the lines stay in ListaRigheDoc, and the caller has to
  // empty them with SvuotaRighe.
  DocAttivo.NumDocAttivo = n;
  AzzeraChiave();
  AzzeraTestata();
  SvuotaRighe();
  LeggiRecordChiave(false, false);
  // A free key ends the reading here: header and lines stay as cleared, and callers take the
  // number as holding no document.
  if (ChiaveLibera(ChiaveDoc)) return false;
  LeggiRecordTestata(false, false);
  std::string errore;
  LeggiRigheDocumento(true, false, false, errore, false);
  return true;
}

// An unposted, unfulfilled document with lines gives its quantities back to the items.
void RestituisciImpegnatoCanc(int32_t n) {
  // Must run before the document is marked: it finds header and lines through the key, which Marca
  // blanks.
  if (!LeggiDocumentoSenzaBloccoCanc(n)) return;
  // TogliImpegnato works on the lines just loaded. A document with Incassato or any Aggiornamenti
  // bit set is left alone, and so is one without lines.
  if (TestataDoc.Incassato == 0 && TestataDoc.Aggiornamenti == 0 && ListaRigheDoc.PrimaRigaDoc) TogliImpegnato();
  SvuotaRighe();
}

// Saltato means the set has nothing to mark in the range, which does not stop the other set.
// DettaglioMancante means keys and headers exist without the line file; the user has already been
// told and the whole deletion is given up.
enum class EsitoMarcaCanc { Marcato, Saltato, DettaglioMancante };

// One file set (main or twin) of the deletion: which of its numbers can be marked, and the
// marking of one document in it. The files are opened inside each posting that writes them.
class SetCanc {
 public:
  // Whether the set can be marked from da on; a is cut at its last key record.
  EsitoMarcaCanc Prepara(bool gemello, int32_t da, int32_t& a) {
    gemello_ = gemello;
    if (!FileExists(Nome("KEY")) || !chiavi_.OpenRead(Nome("KEY"), DIM_CHIAVE_DOC)) return EsitoMarcaCanc::Saltato;
    // Key records are addressed by document number, record 0 included, so a file of 121 records
    // ends at document 120. Asking for 100 to 500 is then cut to 100 to 120, and asking from 130
    // on skips the set.
    const int64_t ultimo = chiavi_.Size() - 1;
    chiavi_.Close();
    if (da > ultimo) return EsitoMarcaCanc::Saltato;
    if (a > ultimo) a = static_cast<int32_t>(ultimo);
    if (!FileExists(Nome("TST"))) return EsitoMarcaCanc::Saltato;
    if (!FileExists(Nome("DTT"))) {
      // The wait window is closed before the message is shown.
      ChiudiAttesa();
      MostraErrore("Attenzione! Archivio dettaglio documento non trovato, cancellazione annullata.");
      return EsitoMarcaCanc::DettaglioMancante;
    }
    // Reached only when the three files are there and the range meets the keys. Until then Pronto
    // stays false and Ultimo means nothing, so callers test Pronto first.
    ultimo_ = a;
    pronto_ = true;
    return EsitoMarcaCanc::Marcato;
  }
  bool Pronto() const { return pronto_; }
  int32_t Ultimo() const { return ultimo_; }
  // Stops at the first file that does not open, leaving those before it open; the caller must
  // therefore call Chiudi after a failure too.
  bool Apri() {
    return chiavi_.OpenReadWrite(Nome("KEY"), DIM_CHIAVE_DOC) &&
           testate_.OpenReadWrite(Nome("TST"), DIM_TESTATA_DOC) &&
           righe_.OpenReadWrite(Nome("DTT"), DIM_DETTAGLIO_DOC);
  }
  void Chiudi() {
    chiavi_.Close();
    testate_.Close();
    righe_.Close();
  }
  // Header, line chain and key of document n marked cancelled, the key written last; throws
  // EInOutError when a record cannot be read or written.
  void Marca(int32_t n) {
    RecTestataDoc vuota = TestataAzzerataCanc();
    vuota.Stato = 'A';
    // The file sizes, in records, bound the positions read from the key: a header or line position
    // that is negative or past the end is skipped, not written.
    const int64_t numTestate = testate_.Size();
    const int64_t numRighe = righe_.Size();
    std::string k(DIM_CHIAVE_DOC, '\0');
    chiavi_.CheckedReadAt(n, k.data());
    RecChiaveDoc chiave;
    LeggiChiaveRecord(TRecBuf(k), chiave);
    if (chiave.RecordTestata >= 0 && chiave.RecordTestata < numTestate) {
      TRecBuf recTestata(DIM_TESTATA_DOC);
      ScriviTestataRecord(vuota, recTestata);
      testate_.CheckedWriteAt(chiave.RecordTestata, recTestata.Bytes().data());
      AggiornaTestoAttesa("Cancello il documento N. " + std::to_string(n));
    }
    // The line chain, guarded against a loop by the file's own size.
    std::string riga(DIM_DETTAGLIO_DOC, '\0');
    // Counts the steps along the chain: in a file of 10 line records a chain that loops is left
    // after 11 passes at most.
    int64_t passi = 0;
    for (int32_t r = chiave.RecordRiga; r >= 0 && r < numRighe && passi <= numRighe; ++passi) {
      righe_.CheckedReadAt(r, riga.data());
      RecDettaglioDoc d;
      LeggiDettaglioRecord(TRecBuf(riga), d);
      // Only the last byte, the record's state, changes. The rest of the line, its link to the
      // next one included, is written back as it was read.
      riga[DIM_DETTAGLIO_DOC - 1] = 'A';
      righe_.CheckedWriteAt(r, riga.data());
      r = d.Succ;
    }
    // The key record is overwritten with a cleared one, not removed, so the numbers after it keep
    // their positions. It comes last because the header and lines are reached through it.
    TRecBuf rec(DIM_CHIAVE_DOC);
    ScriviChiaveRecord(ChiaveAzzerata(), rec);
    chiavi_.CheckedWriteAt(n, rec.Bytes().data());
  }
  std::string Nome(const char* est) const { return CreaNomeFileDoc(est, gemello_); }

 private:
  bool gemello_ = false;
  bool pronto_ = false;
  // Last number to mark in this set; it may differ between main and twin, whose key files can have
  // different lengths.
  int32_t ultimo_ = 0;
  TQorFile chiavi_, testate_, righe_;
};

// Documents deleted in one posting, at most: a long range commits as it goes, each document whole.
constexpr int kDocumentiPerRegistrazioneCanc = 250;
// 16 MiB, the second limit on a posting beside the document count. It is tested after a document
// is complete, so a posting can go over it by the last document's size.
constexpr int64_t kBytePerRegistrazioneCanc = 16 << 20;

// Numbers 3, 4 and 7 give "Cancellati Documenti: 3 4 7". The caller chooses the singular heading
// from the range asked for, not from how many numbers are in the list.
std::string TestoRiepilogoCanc(const std::vector<int32_t>& numeri, bool unSolo) {
  std::string s = unSolo ? "Cancellato Documento N." : "Cancellati Documenti:";
  for (int32_t n : numeri) s += " " + std::to_string(n);
  return s;
}

void MostraRiepilogoCanc(const std::string& testo) {
  MostraMessaggio(testo);
  ScriviLogArchivio(2, testo + " (" + LeggiNomeTipoDoc() + ") " + FormattaSiglaFileDoc());
}

// The kind's word in the check messages.
std::string ParolaTipoCanc(TipoDocumento tipo) {
  switch (tipo) {
    case 1: case 5: return "Fattura";
    case 2: case 6: return "DdT";
    case 3: case 7: return "Ordine";
    case 4: return "Preventivo";
    default: return "";
  }
}

}  // namespace
}  // namespace qoCancDc

// Bit i stands for name i: 5, bits 0 and 2, gives "Magazzino, Prima Nota Contabile". Bits above
// the fourth are ignored and 0 gives an empty text.
std::string ElencoAggiornamenti(int aggiornamenti) {
  static const char* const nomi[4] = {"Magazzino", "Estratto Conto", "Prima Nota Contabile", "Scadenzario"};
  std::string t;
  for (int i = 0; i < 4; ++i)
    if (aggiornamenti & (1 << i)) t += (t.empty() ? "" : ", ") + std::string(nomi[i]);
  return t;
}

// Reads the keys alone, without headers or lines, and puts the active number and key back before
// returning, so the caller's current document does not change.
std::vector<std::string> DocumentiAggiornati(int32_t da, int32_t a) {
  std::vector<std::string> v;
  // An order's or quote's bits are its transfers, not postings: nothing of it stays behind.
  const TipoDocumento tipo = DocAttivo.TipoDocAttivo;
  if (tipo == 3 || tipo == 4 || tipo == 7) return v;
  const int32_t numero = DocAttivo.NumDocAttivo;
  const RecChiaveDoc chiave = ChiaveDoc;
  for (int32_t n = std::max(da, 1); n <= a; ++n) {
    DocAttivo.NumDocAttivo = n;
    // Cleared before each read, so a number whose key is not read cannot show the bits of the one
    // before.
    AzzeraChiave();
    LeggiRecordChiave(false, false);
    // Only keys in state 'N' count, so a cancelled number is not reported even if bits were left
    // in it.
    if (ChiaveDoc.Stato == 'N' && ChiaveDoc.Aggiornamenti != 0)
      v.push_back("N. " + std::to_string(n) + " (" + ElencoAggiornamenti(ChiaveDoc.Aggiornamenti) + ")");
  }
  DocAttivo.NumDocAttivo = numero;
  ChiaveDoc = chiave;
  return v;
}

// Deletes documents da to a in both file sets. False when the range is reversed, the lock is not
// obtained, the main set cannot be prepared, or the run stops before any posting is confirmed. A
// run that stops later keeps the batches already confirmed and reports just those.
bool CancellaDocumenti(int32_t da, int32_t a) {
  if (a < da) return false;
  SvuotaRighe();
  MostraAttesa(da == a ? "Cancello il Documento" : "Cancello i Documenti");
  // The lock comes first: quantities given back for documents that then stay would be lost.
  if (BloccaDocumentiScrittura()) {
    ChiudiAttesa();
    return false;
  }
  const bool impegna = TipoDocImpegnaMerce();
  qoCancDc::SetCanc principale, gemello;
  // Each set gets its own end, as Prepara cuts it at that set's last key: for 10 to 50, the main
  // set may end at 40 and the twin at 35, and documents 36 to 40 are then marked in the main set
  // only.
  int32_t fine = a, fineGemello = a;
  const qoCancDc::EsitoMarcaCanc esito = principale.Prepara(false, da, fine);
  // After a missing line file the twin is not prepared either, so no set is ready and the loop
  // below does not run.
  if (esito != qoCancDc::EsitoMarcaCanc::DettaglioMancante) gemello.Prepara(true, da, fineGemello);
  // Each document goes from both sets, with the committed quantities it gives back, in one
  // posting: killed, cut by a full disk or by a power cut it is there whole or gone whole, never
  // torn nor in one set only. Several documents share a posting (fewer forced writes).
  std::vector<int32_t> marcati;
  // A set that is not ready counts as ending at da - 1; with neither ready the loop has no numbers
  // to go through.
  const int32_t ultimo = std::max(principale.Pronto() ? principale.Ultimo() : da - 1,
                                  gemello.Pronto() ? gemello.Ultimo() : da - 1);
  std::optional<TRegistrazione> reg;
  // Numbers marked in the open posting. They move to marcati only when it is confirmed, so the
  // summary and the hook see no document whose deletion was dropped.
  std::vector<int32_t> inCorso;
  bool fallita = false, abbassato = false;
  // Closes the files before confirming, then clears reg, which makes the loop open a new posting,
  // and reopen the files in it, at the next document.
  auto conferma = [&] {
    principale.Chiudi();
    gemello.Chiudi();
    const bool ok = reg->Conferma();
    reg.reset();
    if (ok) marcati.insert(marcati.end(), inCorso.begin(), inCorso.end());
    inCorso.clear();
    return ok;
  };
  // Stops the run: the open posting, and what it wrote, is dropped (the documents before it stay).
  auto interrompi = [&](int32_t n, const std::string& perche) {
    principale.Chiudi();
    gemello.Chiudi();
    reg.reset();
    inCorso.clear();
    fallita = true;
    ChiudiAttesa();
    MostraErrore("Impossibile cancellare il documento N. " + std::to_string(n) + ": " + perche);
  };
  for (int32_t n = da; n <= ultimo && !fallita; ++n) {
    const bool marcaPrincipale = principale.Pronto() && n <= principale.Ultimo();
    const bool marcaGemello = gemello.Pronto() && n <= gemello.Ultimo();
    // Opened at the first document and again after each confirmed batch. Deleting 1 to 600 makes
    // postings for 1 to 250, 251 to 500 and 501 to 600, or more if the byte limit comes first.
    if (!reg) {
      reg.emplace("Cancellazione dei documenti da N. " + std::to_string(n) + " " + FormattaSiglaFileDoc());
      if (!reg->Attiva()) {  // told why
        reg.reset();
        fallita = true;
        break;
      }
      // Only prepared sets are opened. If one fails, interrompi closes whatever was opened and
      // drops the empty posting.
      if ((principale.Pronto() && !principale.Apri()) || (gemello.Pronto() && !gemello.Apri())) {
        interrompi(n, "archivio non apribile");
        break;
      }
    }
    try {
      // The quantities go back first, while the document can still be read, and inside the same
      // posting, so a later failure drops both changes together.
      if (marcaPrincipale && impegna) qoCancDc::RestituisciImpegnatoCanc(n);
      if (marcaPrincipale) principale.Marca(n);
      if (marcaGemello) gemello.Marca(n);
    } catch (const EInOutError& e) {
      ScriviLogDebug("CancellaDocumenti " + principale.Nome("KEY"), e.ErrorCode);
      interrompi(n, "archivio illeggibile");
      break;
    }
    if (marcaPrincipale) inCorso.push_back(n);
    // The freed numbers at the end of the series are proposed again once all of them are free: the
    // last number goes down in the posting that deletes the last of them, so that a kill or a power
    // cut never leaves those documents gone and the number where it was (a gap in the series), nor
    // the number lowered and the documents still there.
    if (marcaPrincipale && n == fine && fine >= 1) abbassato = AbbassaUltimoNumero(fine, da - 1);
    // The test comes after the document has been marked in both sets, so a batch never ends
    // between them. A failed confirmation sets fallita and ends the loop.
    if (static_cast<int>(inCorso.size()) >= qoCancDc::kDocumentiPerRegistrazioneCanc ||
        ByteRegistrazioneInCorso() >= qoCancDc::kBytePerRegistrazioneCanc)
      fallita = !conferma();
  }
  // Confirms the last batch, which usually has not reached either limit. After a failure reg is
  // already empty and nothing is confirmed here.
  if (reg) conferma();
  SvuotaRighe();
  SbloccaDocumenti();
  ChiudiAttesa();
  if (esito != qoCancDc::EsitoMarcaCanc::Marcato || (fallita && marcati.empty())) return false;
  if (DocumentoCancellato)
    for (int32_t n : marcati) DocumentoCancellato(n);
  // abbassato is set before the posting is confirmed, so the end of the range must also be among
  // the confirmed numbers. Deleting 8 to 10 leaves 7 as the active number once document 10 is
  // confirmed gone.
  if (abbassato && !marcati.empty() && marcati.back() == fine) DocAttivo.NumDocAttivo = da - 1;
  qoCancDc::MostraRiepilogoCanc(qoCancDc::TestoRiepilogoCanc(marcati, da == a));
  return true;
}

// Removes the files of the active kind, year and register as a whole. The number passed in bounds
// only the scan that gives quantities back and lists the documents; it does not limit what is
// removed.
bool CancellaTuttiDocumenti(int32_t ultimo) {
  if (!ChiediSiNo("Confermi la cancellazione di tutti i documenti relativi all'anno " +
                  std::to_string(DocAttivo.AnnoLavoro) + FormattaNomeBollettarioDoc()))
    return false;
  if (BloccaDocumentiScrittura()) return false;
  MostraAttesa("Cancello i Documenti");
  // The files of both sets go, with the committed quantities given back, in one posting: never one
  // set without the other, never the quantities without the documents.
  TRegistrazione reg("Cancellazione di tutti i documenti " + FormattaSiglaFileDoc());
  if (!reg.Attiva()) {
    SbloccaDocumenti();
    ChiudiAttesa();
    return false;
  }
  std::vector<int32_t> cancellati;
  const bool impegna = TipoDocImpegnaMerce();
  for (int32_t n = 1; n <= ultimo; ++n) {
    // Free numbers are passed over, so the summary and the hook get only the numbers that held a
    // document.
    if (!qoCancDc::LeggiDocumentoSenzaBloccoCanc(n)) continue;
    cancellati.push_back(n);
    // Same conditions as RestituisciImpegnatoCanc, applied here to the document just loaded so
    // that it is not read twice. This has to come before the files are removed.
    if (impegna && TestataDoc.Incassato == 0 && TestataDoc.Aggiornamenti == 0 && ListaRigheDoc.PrimaRigaDoc)
      TogliImpegnato();
  }
  SvuotaRighe();
  // The main set has a DSV file in its list; the twin's list has none. The removals stand inside
  // the posting opened above.
  for (const char* est : {"TST", "KEY", "DTT", "DSV", "NID", "DAT"}) CancellaFile(CreaNomeFileDoc(est, false));
  for (const char* est : {"TST", "KEY", "DTT", "NID", "DAT"}) CancellaFile(CreaNomeFileDoc(est, true));
  const bool ok = reg.Conferma();  // told when it failed
  SbloccaDocumenti();
  if (ok && DocumentoCancellato)
    for (int32_t n : cancellati) DocumentoCancellato(n);
  ChiudiAttesa();
  if (!ok) return false;
  qoCancDc::MostraRiepilogoCanc(qoCancDc::TestoRiepilogoCanc(cancellati, false));
  return true;
}

// Rewrites each document of the range from current data: with domande the header's question
// captions, otherwise the analysis categories of recipient and items. It moves the globals through
// the range and leaves the last number active, so the caller must restore its own context.
void AggiornaDocumenti(int32_t da, int32_t a, bool domande) {
  const int32_t anno = DocAttivo.AnnoLavoro;
  RecArchivio* archivio = DocumentoAcquisto() ? ArchFornitori : ArchClienti;
  for (int32_t n = da; n <= a; ++n) {
    AvanzaAttesa(n - da + 1, a - da + 1);
    // Year and number are set again at each pass, so what reading or saving the previous document
    // left in DocAttivo does not carry over.
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    if (!LeggiDocumento()) continue;
    // A number without a document stays free: saving it would make an empty live header.
    if (ChiaveLibera(ChiaveDoc) || TestataDoc.CodiceDestinatario < 0) continue;
    if (domande) {
      // Stops at the shorter of the two arrays, the captions in the parameters and the questions
      // in the header. Only captions are copied.
      for (int i = 0; i < NUM_DATI_TESTATA_DOC && i < NUM_DOMANDE_TESTATA; ++i)
        TestataDoc.Domande[i] = ParametriDocumento.DatiTestataDoc[i].DidascaliaDato;
      SalvaDocumento(false);
      continue;
    }
    // An empty archive finds no recipient: one "Archivio vuoto" per document would say nothing more.
    if (!archivio || !archivio->PE) continue;
    CercaDestinatario(archivio, ChiaveDoc.CodiceDestinatario, false);
    const ELEM* e = archivio->PElemtr;
    // A recipient not found in the archive leaves the whole document unsaved, its lines'
    // categories included.
    if (!e) continue;
    std::string campo, c12, c15;
    auto intero = [](const std::string& s) { return LeggiInteroOZero(TogliSpazi(s)); };
    // Field numbers are positions in the archive record: 22 to 24 of the recipient fill the
    // header's three categories, while 16 to 19 of the item fill the line's four. A change in
    // either archive's layout must be followed here.
    EstraiCampoDef(archivio, e->STR_ELEM.s, 22, campo);
    TestataDoc.CategoriaA = intero(campo);
    EstraiCampoDef(archivio, e->STR_ELEM.s, 23, campo);
    TestataDoc.CategoriaB = intero(campo);
    EstraiCampoDef(archivio, e->STR_ELEM.s, 24, campo);
    TestataDoc.CategoriaC = intero(campo);
    EstraiCampoDef(archivio, e->STR_ELEM.s, 12, c12);
    EstraiCampoDef(archivio, e->STR_ELEM.s, 15, c15);
    // The flag is 1 when field 15 is blank or has the same text as field 12, and 0 when it holds
    // something different.
    TestataDoc.NuovoCliente = (TestoVuoto(c15) || c15 == c12) ? 1 : 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
      const ELEM* art = LeggiArticoloRiga(r);
      // A line whose item is not found keeps the categories it had.
      if (!art) continue;
      EstraiCampoDef(ArchArticoli, art->STR_ELEM.s, 16, campo);
      r->Riga.CategoriaMerc = intero(campo);
      EstraiCampoDef(ArchArticoli, art->STR_ELEM.s, 17, campo);
      r->Riga.CategoriaA = intero(campo);
      EstraiCampoDef(ArchArticoli, art->STR_ELEM.s, 18, campo);
      r->Riga.CategoriaB = intero(campo);
      EstraiCampoDef(ArchArticoli, art->STR_ELEM.s, 19, campo);
      r->Riga.CategoriaC = intero(campo);
    }
    // One save after header and lines are both refreshed.
    SalvaDocumento(false);
  }
  SvuotaRighe();
}

// Checks the range and returns the number of findings; documents in use elsewhere are counted
// apart and not in the result. The findings go to a text file that is removed and started afresh
// at each run, then shown at the end.
int ControllaDocumenti(int32_t da, int32_t a, bool partitaIva, bool numero, bool data) {
  const std::string elenco = CreaNomeErroriArchivio();
  CancellaFile(elenco);
  std::string scelti;
  // Joins the chosen checks for the log's heading: the first and third alone give "Partita IVA -
  // Data doc.".
  auto aggiungi = [&scelti](bool si, const char* t) {
    if (!si) return;
    if (!scelti.empty()) scelti += " - ";
    scelti += t;
  };
  aggiungi(partitaIva, "Partita IVA");
  aggiungi(numero, "N. doc.");
  aggiungi(data, "Data doc.");
  const int32_t anno = DocAttivo.AnnoLavoro;
  // Two digits of the year: 2005 gives 5, which becomes "05"; 2024 gives "24".
  std::string annoTesto = std::to_string(anno % 100);
  if (annoTesto.size() < 2) annoTesto = "0" + annoTesto;
  ScriviRigaLog(FormattaDataOraSistema(Now()) + " - Controllo " + LeggiNomeTipoDoc() + " anno " + annoTesto +
                    " bollettario " + std::string(1, LeggiLetteraBollettario()) + " (" + scelti + ")",
                elenco, false);
  const std::string parola = qoCancDc::ParolaTipoCanc(DocAttivo.TipoDocAttivo);
  int errori = 0, inUso = 0;
  auto errore = [&](const std::string& t) {
    ScriviRigaLog(t, elenco, false);
    ++errori;
  };
  int32_t dataPrec = 0;
  std::string testoPrec;
  for (int32_t n = da; n <= a; ++n) {
    AvanzaAttesa(n - da + 1, a - da + 1);
    DocAttivo.NumDocAttivo = n;
    const std::string ns = std::to_string(n);
    // A document whose key, header and lines do not belong together, or whose sets disagree, is a
    // finding whatever else is asked: its fields alone would not show it.
    std::string difetto;
    // Set when the set is held elsewhere. DocumentoIntegro's false result is then not a defect, so
    // occupato must be tested before anything is reported as damaged.
    bool occupato = false;
    if (!DocumentoIntegro(difetto, &occupato) && !occupato) errore("Il documento N. " + ns + " è danneggiato: " + difetto);
    if (occupato) {
      // Another station holds the set: nothing of it was looked at, and nothing is wrong with it.
      ScriviRigaLog("Il documento N. " + ns + " è in uso su un'altra postazione: non controllato", elenco, false);
      ++inUso;
      continue;
    }
    // A damaged document still goes through the chosen checks, so one number can give several
    // findings.
    AzzeraChiave();
    AzzeraTestata();
    LeggiTestataDocumento();
    if (ChiaveDoc.CodiceDestinatario < 0) {
      errore("Il documento N. " + ns + " è inesistente");
      continue;
    }
    // Reported only when both the VAT number and the tax code are blank; either one is enough to
    // pass.
    if (partitaIva && TestoVuoto(TestataDoc.PartitaIva) && TestoVuoto(TestataDoc.CodiceFiscale))
      errore("Il Cliente " + TestataDoc.NomeDestinatario + " è senza Partita IVA e Codice Fiscale nel doc. " + ns);
    // Compares the number written in the header with the progressive one under which the document
    // is stored.
    if (numero && n != TestataDoc.NumeroDoc)
      errore("Il documento N. " + ns + " ha il numero " + parola + " non corrispondente (N. " + parola + " = " +
             LeggiNumeroDocumento() + ")");
    const int32_t compatta = CompattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    const std::string testo = FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    if (data && compatta < dataPrec)
      errore("Il documento N. " + ns + " ha la data non in successione (doc. " + std::to_string(n - 1) + " " +
             testoPrec + "   doc. " + ns + " " + testo + ")");
    // The reference moves on even after a finding. With dates 10, 5 and 7 March only the second
    // document is reported, since the third is compared with 5 March. Equal dates pass, and
    // missing or busy numbers leave the reference as it was.
    dataPrec = compatta;
    testoPrec = testo;
  }
  SvuotaRighe();
  // The short message needs both counts at zero: a document that was in use was not checked, so
  // the list is shown even without errors.
  if (errori == 0 && inUso == 0) {
    MostraMessaggio("Fine controllo documenti. Nessun errore trovato.");
  } else {
    if (inUso > 0)
      ScriviRigaLog("Documenti non controllati perché in uso su un'altra postazione: " + std::to_string(inUso) +
                        ". Ripetere il controllo quando sono liberi.",
                    elenco, false);
    ScriviRigaLog(errori == 0   ? "Nessun errore trovato nei documenti controllati"
                  : errori == 1 ? "Trovato un solo errore"
                                : "Trovati " + std::to_string(errori) + " errori",
                  elenco, false);
    MostraFileTesto("Controllo documenti, elenco errori trovati.", elenco, true, true, false, true);
  }
  return errori;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoCancDc {
namespace {

using F = TFormCancDc;
constexpr DatiFinestra kFinestra{.Nome = "FormCancDc", .Caption = "Cancella Documenti", .Larghezza = 468,
                                 .Altezza = 352, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
// Used for the year box as well as for the document numbers, so the limits are wide and do not
// check that a year is plausible.
constexpr auto kNumero = [](TSpinEdit& s) {
  s.MinValue = 1;
  s.MaxValue = kMassimoNumeroCanc;
};
// Controls with a null caption get their text at run time, from Inizia, RicalcolaUltimoNumero or
// MostraDocumentoSingolo. The two range boxes have no change handler: their values are read when a
// command is pressed.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label4>(nullptr, 16, 10, 436, 20).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Size = 12;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Label3>("relativi all'anno:", 16, 44, 100, 13),
    Ctrl<&F::SpinEdit3>(nullptr, 122, 40, 80, 22).Con(kNumero).Al<&TSpinEdit::OnChange, &F::SpinEdit3Change>(),
    Ctrl<&F::RadioGroup1>(" Bollettario ", 324, 36, 128, 158).Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::RadioButton1>("un solo documento", 16, 76, 150, 17).Clic<&F::RadioButtonClick>(),
    Ctrl<&F::SpinEdit4>(nullptr, 172, 73, 90, 22).Con(kNumero).Al<&TSpinEdit::OnChange, &F::SpinEdit4Change>(),
    Ctrl<&F::Label5>(nullptr, 34, 98, 282, 16).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
    }),
    Ctrl<&F::RadioButton2>("più documenti", 16, 122, 150, 17).Clic<&F::RadioButtonClick>(),
    Ctrl<&F::Label1>("dal N.", 34, 148, 40, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 76, 144, 90, 22).Con(kNumero),
    Ctrl<&F::Label2>("al N.", 180, 148, 34, 13),
    Ctrl<&F::SpinEdit2>(nullptr, 216, 144, 90, 22).Con(kNumero),
    Ctrl<&F::RadioButton3>(nullptr, 16, 178, 300, 17).Clic<&F::RadioButtonClick>(),
    // The refresh choice and the checks stand in one place: each belongs to its own mode.
    Ctrl<&F::RadioGroup2>(" Aggiorna ", 16, 206, 290, 64)
        .Condivide<&F::GroupBox1>()
        .Con([](TRadioGroup& g) {
          g.Items.Add("Dati Analisi Vendite");
          g.Items.Add("Domande Testata");
        })
        .Clic<&F::RadioGroup2Click>(),
    Ctrl<&F::GroupBox1>(" Controlla ", 16, 206, 436, 86),
    Ctrl<&F::CheckBox_Piva>("La presenza della P. IVA o del Codice Fiscale", 12, 18, 400, 17),
    Ctrl<&F::CheckBox_Num>("Corrispondenza fra Numero Documento e Progressivo", 12, 40, 400, 17),
    Ctrl<&F::CheckBox_Data>("La continuità della Data del Documento", 12, 62, 400, 17),
    Ctrl<&F::ProgressBar1>(nullptr, 16, 298, 436, 12),
    // One command button a mode.
    Ctrl<&F::BitBtn1>("Cancella", 24, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn_agg>("Aggiorna", 24, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Condivide<&F::BitBtn1>()
        .Clic<&F::BitBtn_aggClick>(),
    Ctrl<&F::BitBtn_contr>("Controlla", 24, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Condivide<&F::BitBtn1>()
        .Clic<&F::BitBtn_contrClick>(),
    Ctrl<&F::BitBtn3>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 344, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace
}  // namespace qoCancDc

TFormCancDc::TFormCancDc() : TForm("TFormCancDc") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2}, PostoCornice::SoloPosto);
  DisponiFinestra(*this, qoCancDc::kFinestra, qoCancDc::kControlli);
}

// Sets the window up for one mode. The document kind and its parameters must already be in the
// globals, as names, default checks and help pages are chosen from them.
void TFormCancDc::Inizia(int modo) {
  Modo = modo;
  const TipoDocumento tipo = DocAttivo.TipoDocAttivo;
  RadioGroup1.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup1.Items.Add(LeggiNomeBollettario(i));
  RadioGroup1.Visible = !BollettarioUnico();
  if (modo == ModoControllaDoc)
    RadioButton3.Checked = true;
  else if (modo == ModoCancellaDoc)
    RadioButton1.Checked = true;
  else
    RadioButton2.Checked = true;
  RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
  SpinEdit3.Value = qoCancDc::LimitaCanc(DocAttivo.AnnoLavoro);
  // Turned on only when year and register hold their starting values; the explicit call after it
  // then works out the last number from both.
  Pronto = true;
  RicalcolaUltimoNumero();

  std::string prefisso;
  if (modo == ModoCancellaDoc) {
    Caption = "Cancella Documenti";
    Label4.Font.Color = clRed;
    prefisso = "Cancella ";
  } else if (modo == ModoControllaDoc) {
    Caption = "Controllo dei dati dei Documenti";
    Label4.Font.Color = clMaroon;
    prefisso = "Controlla ";
  } else {
    Label4.Font.Color = clBlue;
    prefisso = "Aggiorna ";
    // In this mode RadioGroup2 is hidden, but its index is still set because AggiornaCaption reads
    // it for the title.
    if (modo == ModoAggiornaDomande) RadioGroup2.ItemIndex = 1;
    AggiornaCaption();
  }
  std::string nome;
  switch (tipo) {
    case 1: case 5: nome = "Fatture"; break;
    case 2: case 6: nome = "Documenti di Trasporto"; break;
    case 3: case 7: nome = "Ordini"; break;
    case 4: nome = LeggiNomePreventivi(); break;
    default: break;
  }
  Label4.Caption = prefisso + nome;

  BitBtn1.Visible = modo == ModoCancellaDoc;
  BitBtn_agg.Visible = modo == ModoAggiornaDomande || modo == ModoAggiornaScelta;
  RadioGroup2.Visible = modo == ModoAggiornaScelta;
  GroupBox1.Visible = modo == ModoControllaDoc;
  BitBtn_contr.Visible = modo == ModoControllaDoc;
  // Starting checks by kind: 1 and 2 get all three, 3 gets number and date, 4 and 7 the date
  // alone, 5 and 6 none. The user can change them.
  if (modo == ModoControllaDoc) {
    CheckBox_Piva.Checked = tipo == 1 || tipo == 2;
    CheckBox_Num.Checked = tipo == 1 || tipo == 2 || tipo == 3;
    CheckBox_Data.Checked = (tipo >= 1 && tipo <= 4) || tipo == 7;
  }

  static const char* const kAiutoCancella[] = {"", "vendite\\cancella_fatture.html", "vendite\\cancella_ddt.html",
                                               "vendite\\cancella_ordine.html", "vendite\\cancella_preventivo.html",
                                               "acquisti\\cancella_fat_ac.html", "acquisti\\cancella_ddt_ac.html",
                                               "vendite\\cancella_ordine.html"};
  static const char* const kAiutoAggiorna[] = {"", "vendite\\agg_dom_dati_an_fat.html",
                                               "vendite\\aggiorna_domande_ddt.html",
                                               "vendite\\aggiorna_domande_ord.html",
                                               "vendite\\aggiorna_domande_prev.html"};
  // Kinds index the tables directly, with entry 0 unused. The second table stops at 4, so kinds 5
  // to 7 outside deletion keep an empty page.
  PaginaAiuto.clear();
  if (modo == ModoCancellaDoc && tipo >= 1 && tipo <= 7)
    PaginaAiuto = kAiutoCancella[tipo];
  else if (modo != ModoCancellaDoc && tipo >= 1 && tipo <= 4)
    PaginaAiuto = kAiutoAggiorna[tipo];
  ProgressBar1.Visible = false;
  ApplicaScelta();
}

void TFormCancDc::AggiornaCaption() {
  if (Modo == ModoAggiornaDomande || Modo == ModoAggiornaScelta)
    Caption = RadioGroup2.ItemIndex == 1 ? "Aggiorna Domande Testata" : "Aggiorna Dati Analisi Vendite";
}

// Works out the last number for the year and register shown and puts it into the number boxes. It
// writes both choices into DocAttivo. Pronto is off meanwhile, so the boxes filled here do not set
// off their own handlers.
void TFormCancDc::RicalcolaUltimoNumero() {
  if (!Pronto) return;
  Pronto = false;
  DocAttivo.AnnoLavoro = SpinEdit3.Value;
  ImpostaBollettario(RadioGroup1.ItemIndex);
  // Must come before the next line, which works from the number this leaves in DocAttivo.
  LeggiProssimoNumero();
  UltimoNumero = qoCancDc::LimitaCanc(CalcolaNumeroProposto(DocAttivo.NumDocAttivo, true));
  SpinEdit1.Value = UltimoNumero;
  SpinEdit2.Value = UltimoNumero;
  SpinEdit4.Value = UltimoNumero;
  RadioButton3.Caption = "TUTTI   i  documenti (" + std::to_string(UltimoNumero) + ")";
  Pronto = true;
  // Called by hand, since the change of SpinEdit4 was ignored while Pronto was off.
  MostraDocumentoSingolo();
}

// Shows whose document the chosen number is, or an empty label when there is none. The header's
// own number is put in front only when it differs from the progressive one. The active number
// changes as a side effect.
void TFormCancDc::MostraDocumentoSingolo() {
  std::string testo;
  DocAttivo.NumDocAttivo = SpinEdit4.Value;
  if (DocAttivo.NumDocAttivo > 0) {
    DocAttivo.AnnoLavoro = SpinEdit3.Value;
    ImpostaBollettario(RadioGroup1.ItemIndex);
    AzzeraChiave();
    AzzeraTestata();
    LeggiTestataDocumento();
    if (ChiaveDoc.CodiceDestinatario >= 0) {
      if (TestataDoc.NumeroDoc != DocAttivo.NumDocAttivo) testo = "N." + LeggiNumeroDocumento() + " - ";
      testo += TestataDoc.NomeDestinatario;
    }
  }
  // Ampersands are doubled because a label takes a single one as a shortcut mark: "A & B" becomes
  // "A && B".
  Label5.Caption = RaddoppiaAmpersand(testo);
}

void TFormCancDc::ApplicaScelta() {
  SpinEdit4.Visible = RadioButton1.Checked;
  Label5.Visible = RadioButton1.Checked;
  RadioButton1.Caption = RadioButton1.Checked ? "solo il documento N." : "un solo documento";
  for (TControl* c : {static_cast<TControl*>(&Label1), static_cast<TControl*>(&SpinEdit1),
                      static_cast<TControl*>(&Label2), static_cast<TControl*>(&SpinEdit2)})
    c->Visible = RadioButton2.Checked;
}

// Returns the range as typed, without putting its ends in order. Callers must deal with a reversed
// one: the refresh and the check test it, and CancellaDocumenti refuses it.
void TFormCancDc::LeggiIntervallo(int32_t& da, int32_t& a) const {
  if (RadioButton2.Checked) {
    da = SpinEdit1.Value;
    a = SpinEdit2.Value;
  } else if (RadioButton3.Checked) {
    da = 1;
    a = UltimoNumero;
  } else {
    da = a = SpinEdit4.Value;
  }
}

void TFormCancDc::SpinEdit3Change(TObject*) { RicalcolaUltimoNumero(); }
void TFormCancDc::SpinEdit4Change(TObject*) {
  if (Pronto) MostraDocumentoSingolo();
}
void TFormCancDc::RadioGroup1Click(TObject*) { RicalcolaUltimoNumero(); }
void TFormCancDc::RadioGroup2Click(TObject*) { AggiornaCaption(); }
void TFormCancDc::RadioButtonClick(TObject*) { ApplicaScelta(); }

void TFormCancDc::BitBtn1Click(TObject*) {
  DocAttivo.AnnoLavoro = SpinEdit3.Value;
  ImpostaBollettario(RadioGroup1.ItemIndex);
  // The documents go, what they posted stays: the user is told which, before.
  {
    int32_t da = 1, a = UltimoNumero;
    if (!RadioButton3.Checked) LeggiIntervallo(da, a);
    // The end is cut at the last number, so a typed range of 1 to 99999999 with 120 documents
    // reads 120 keys.
    const std::vector<std::string> aggiornati = DocumentiAggiornati(da, std::min(a, UltimoNumero));
    if (!aggiornati.empty()) {
      std::string elenco;
      for (const std::string& d : aggiornati) elenco += (elenco.empty() ? "" : ", ") + d;
      // Answering no returns without a ModalResult, so the window stays open and the choice can be
      // changed.
      if (!ChiediSiNo("Documenti già aggiornati: " + elenco + ". Cancellando solo i documenti i loro aggiornamenti "
                      "restano (magazzino, estratto conto, scadenze, prima nota); per toglierli usare la cancellazione "
                      "del documento con i suoi aggiornamenti. Confermi cancellazione"))
        return;
    }
  }
  if (RadioButton3.Checked) {
    // Asks for its own confirmation. The window closes afterwards whatever the answer or outcome.
    CancellaTuttiDocumenti(UltimoNumero);
  } else {
    int32_t da, a;
    LeggiIntervallo(da, a);
    // One document: the one made from it, still there, is named first; the ones it was made from
    // are given back after it goes.
    OriginiDoc origini;
    // Links to other documents are looked up for a single document only; a longer range leaves
    // origini empty and nothing is given back.
    if (da == a && da >= 1) {
      DocAttivo.NumDocAttivo = da;
      AzzeraChiave();
      AzzeraTestata();
      SvuotaRighe();
      if (LeggiDocumento() && ChiaveDoc.CodiceDestinatario >= 0) {
        DocLegato successore;
        // The successor is searched only when Incassato or Aggiornamenti is set, and the question
        // is asked only when one is found.
        if ((TestataDoc.Incassato != 0 || TestataDoc.Aggiornamenti != 0) && SuccessoreDocumento(successore) &&
            !ChiediSiNo("Il documento è stato trasferito (" + NomeDocLegato(successore, false) + "). Confermi cancellazione")) {
          SvuotaRighe();
          return;
        }
        // Read now because it needs the document still loaded; after the deletion its links could
        // no longer be reached.
        origini = OriginiDocumento();
      }
      SvuotaRighe();
    }
    // The origins are given back only when the deletion returns true. Origins that were not found
    // count too, so RestituisciOrigini is called for them as well.
    if (CancellaDocumenti(da, a) && (!origini.Trovate.empty() || !origini.NonTrovate.empty()))
      RestituisciOrigini(origini, DocAttivo.TipoDocAttivo, "Il documento era stato creato");
  }
  ModalResult = mrOk;
}

void TFormCancDc::BitBtn_aggClick(TObject*) {
  int32_t da, a;
  LeggiIntervallo(da, a);
  // A reversed range does no work, yet the window still closes below.
  if (a >= da) {
    DocAttivo.AnnoLavoro = SpinEdit3.Value;
    ImpostaBollettario(RadioGroup1.ItemIndex);
    // Screen can be null, so each use of the cursor is guarded and the previous cursor is kept to
    // be put back at the end.
    const TCursor prima = Screen ? Screen->Cursor : crDefault;
    if (Screen) Screen->SetCursor(crHourGlass);
    ApriFinestraAttesa("Aggiornamento documenti", true);
    // The questions are refreshed either because the mode fixes it or because the second entry of
    // the choice is selected.
    AggiornaDocumenti(da, a, Modo == ModoAggiornaDomande || RadioGroup2.ItemIndex == 1);
    ChiudiAttesa();
    if (Screen) Screen->SetCursor(prima);
    MostraMessaggio("Fine Aggiornamento dati");
  }
  ModalResult = mrOk;
}

void TFormCancDc::BitBtn_contrClick(TObject*) {
  int32_t da, a;
  LeggiIntervallo(da, a);
  if (a >= da) {
    DocAttivo.AnnoLavoro = SpinEdit3.Value;
    ImpostaBollettario(RadioGroup1.ItemIndex);
    const TCursor prima = Screen ? Screen->Cursor : crDefault;
    if (Screen) Screen->SetCursor(crHourGlass);
    ApriFinestraAttesa("Controllo documenti", true);
    // The returned count is not needed here: the function itself shows the outcome or the list of
    // findings.
    ControllaDocumenti(da, a, CheckBox_Piva.Checked, CheckBox_Num.Checked, CheckBox_Data.Checked);
    ChiudiAttesa();
    if (Screen) Screen->SetCursor(prima);
  }
  ModalResult = mrOk;
}

void TFormCancDc::BitBtn3Click(TObject*) { ApriGuida(PaginaAiuto); }

void ApriCancellaDocumenti(TipoDocumento tipo, int modo) {
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  // Access is checked against the module of the requested kind, before the context is saved or the
  // window built; a refusal ends here.
  if (!ControllaAccesso(TrovaModuloDocumento(static_cast<int>(tipo)), true, true)) return;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  {
    // The inner block destroys the window before the context is put back, so none of its handlers
    // can run on the restored globals.
    TFormCancDc f;
    DocAttivo.TipoDocAttivo = tipo;
    // The kind's parameters must be loaded before Inizia, which reads the numbering and register
    // data of the active kind.
    CaricaParametriTipo();
    f.Inizia(modo);
    f.ShowModal();
  }
  RipristinaContestoDoc(contesto);
}
