/*
 * Keeps the lines of the current document in one global doubly linked list and moves them to and
 * from files. A line is taken from a pool of spare nodes or allocated, filled, then appended;
 * emptying the list hands nodes back to the pool. Separate singly linked lists name whole
 * documents: they are built from the key files, given their credit-note flags, and then used to
 * load the lines of all those documents. These functions share DocAttivo.AnnoLavoro, which must
 * hold the year being read. The last functions search and rewrite files of suspended lines,
 * keeping the mark of a return in step with its contents.
 */
#include "archive/qoglRighe.h"

#include <algorithm>
#include <vector>

#include "archive/qoRecBlocchi.h"
#include "common/qoServizi.h"

#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "common/qolibPath.h"
#include "platform/os/Crc32.h"
#include "platform/os/QorFile.h"

RecListaRigheDoc ListaRigheDoc;

// ---------------------------------------------------------------------------------------------
// Line list

void AzzeraDatiRiga(RecRigaDoc* riga) {
  riga->Riga = RecRigaLista{};
  riga->Riga.CodiceIva = ParametriSys.IvaDefault;
}

// For nodes outside the list only: the links are cleared too, and the neighbours of a linked node
// would go on pointing at it.
void AzzeraRiga(RecRigaDoc* riga) {
  *riga = RecRigaDoc{};
  AzzeraDatiRiga(riga);
}

namespace {

// Lines taken off the list wait here for the next ones: a batch that reads and makes thousands of
// documents (a transfer) would otherwise allocate and free every text of every line again. A line
// cleared keeps the room of its texts. Never freed: a list emptied while the program ends still
// finds it. The checked builds free each line, so that a line still used after it left the list
// shows there.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kRigheLibere = 0;
#else
constexpr size_t kRigheLibere = 1024;
#endif
std::vector<RecRigaDoc*>& RigheLibere() {
  static auto* righe = new std::vector<RecRigaDoc*>;
  return *righe;
}

}  // namespace

RecRigaDoc* NuovaRiga() {
  RecRigaDoc* r;
  std::vector<RecRigaDoc*>& libere = RigheLibere();
  if (!libere.empty()) {
    r = libere.back();
    libere.pop_back();
  } else {
    r = new RecRigaDoc;
  }
  // A node from the pool still holds the values and links of its last use, since SvuotaRighe
  // stores it as it was.
  AzzeraRiga(r);
  return r;
}

// The node must not be in the list already, because both its links are overwritten without a look
// at their old values.
void AccodaRiga(RecRigaDoc* riga) {
  riga->Psucc = nullptr;
  riga->Pprec = ListaRigheDoc.UltimaRigaDoc;
  if (ListaRigheDoc.UltimaRigaDoc)
    ListaRigheDoc.UltimaRigaDoc->Psucc = riga;
  else
    ListaRigheDoc.PrimaRigaDoc = riga;
  ListaRigheDoc.UltimaRigaDoc = riga;
}

// Only for a node linked in ListaRigheDoc: a missing neighbour is taken to mean the head or the
// tail, so a loose node with two null links would leave the list with neither. The node is freed
// rather than pooled, so a caller walking the list reads Psucc beforehand.
void EliminaRiga(RecRigaDoc* riga) {
  if (!riga) return;
  if (riga->Pprec)
    riga->Pprec->Psucc = riga->Psucc;
  else
    ListaRigheDoc.PrimaRigaDoc = riga->Psucc;
  if (riga->Psucc)
    riga->Psucc->Pprec = riga->Pprec;
  else
    ListaRigheDoc.UltimaRigaDoc = riga->Pprec;
  delete riga;
}

void SvuotaRighe() {
  std::vector<RecRigaDoc*>& libere = RigheLibere();
  RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc;
  while (r) {
    RecRigaDoc* s = r->Psucc;
    // With the limit at 1024 and an empty pool, emptying 1500 lines keeps 1024 nodes and deletes
    // 476. A pointer to a pooled node stays readable but will soon stand for another line.
    if (libere.size() < kRigheLibere)
      libere.push_back(r);
    else
      delete r;
    r = s;
  }
  // The nodes are gone or pooled by now, so both ends must be reset before anything is appended.
  ListaRigheDoc = RecListaRigheDoc{};
}

int ContaRighe() {
  int n = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) ++n;
  return n;
}

std::vector<RigaConservata> ConservaRighe() {
  std::vector<RigaConservata> v;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back({r->Riga, r->ArticoloSalvato});
  return v;
}

// Fields not kept, such as the cached item, the amount and the flags, start cleared in the new
// nodes. Pointers to the former nodes are no longer valid.
void RimettiRighe(const std::vector<RigaConservata>& righe) {
  SvuotaRighe();
  for (const RigaConservata& l : righe) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga = l.Riga;
    r->ArticoloSalvato = l.ArticoloSalvato;
    AccodaRiga(r);
  }
}

double SommaQuantitaRighe() {
  double s = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) s += r->Riga.Quantita;
  return s;
}

// A null line gives 0.
double SommaColliRighe(const RecRigaDoc* riga) {
  double s = 0;
  for (const RecRigaDoc* r = riga; r; r = r->Psucc) s += r->Riga.Colli;
  return s;
}

bool RigaSenzaPrezzo() {
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (NumeroNonZero(r->Riga.Quantita) && NumeroZero(r->Riga.Prezzo)) return true;
  return false;
}

void MarcaRiferimentiRighe(bool mantieni) {
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    // Only positive numbers are touched, so 12 becomes -12 and a second call with mantieni leaves
    // it at -12.
    if (r->Riga.DistintaBase > 0) r->Riga.DistintaBase = mantieni ? -r->Riga.DistintaBase : 0;
  }
}

// From "Ordine N. 01 02/B del 10/03/2025; 03 del 11/03/2025;" the name is "Ordine" and reading
// starts at position 10. The words 01 and 02/B wait in numeri until the date comes, which yields
// one entry for each; 03 then pairs with the second date, three entries in all. Numbers that no
// date follows are dropped.
std::vector<RiferimentoRiga> RiferimentiRighe() {
  std::vector<RiferimentoRiga> v;
  std::string nome;
  std::vector<std::string> numeri;  // the words since the last date
  bool segue = false;               // the previous reference line was cut
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (TestoNonVuoto(r->Riga.Codice)) {
      // An item line ends a cut text, so a later line without " N. " is not read as its
      // continuation.
      segue = false;
      continue;
    }
    const std::string& d = r->Riga.Descrizione;
    size_t i = 0;
    const size_t p = d.find(" N. ");
    if (p != std::string::npos) {
      nome = TogliSpazi(d.substr(0, p));
      numeri.clear();
      i = p + 4;
    } else if (!segue) {
      continue;
    }
    // Judged on every reference line read, so a text may run over several lines; numeri is kept
    // between them, and numbers at the end of one line can find their date in the next.
    segue = !d.empty() && (d.back() == ' ' || d.size() >= 60);
    while (i < d.size()) {
      // Without a further blank, find gives npos and the word ends with the text.
      const size_t fine = std::min(d.find(' ', i), d.size());
      std::string parola = d.substr(i, fine - i);
      i = fine + 1;
      if (!parola.empty() && parola.back() == ';') parola.pop_back();
      if (parola.empty() || parola == "del") continue;
      int16_t g = 0, m = 0, a = 0;
      // The length is tested first so that positions 2 and 5 exist. A word that looks like a date
      // but is not accepted by LeggiData counts as a number.
      if (parola.size() == 10 && parola[2] == '/' && parola[5] == '/' && LeggiData(parola, g, m, a)) {
        for (const std::string& n : numeri) v.push_back({nome, n, parola, g, m, a});
        numeri.clear();
      } else {
        numeri.push_back(parola);
      }
    }
  }
  return v;
}

static bool DuplicaDistinta() { return ParametriSys.DistintaBaseDocOk && ParametriSys.DuplicaDistintaOk; }

// The list is not emptied first; a caller that wants only the file's lines calls SvuotaRighe
// before.
bool CaricaListaRighe(const std::string& percorso) {
  TQorFile f;
  if (!f.OpenRead(percorso, DIM_RIGA_LISTA)) {
    ControllaIoLettura("");
    return false;
  }
  const bool duplica = DuplicaDistinta();
  TRecBuf b(DIM_RIGA_LISTA);
  while (f.Read(b.Data())) {
    RecRigaDoc* r = NuovaRiga();
    LeggiRigaListaRecord(b, r->Riga);
    if (!duplica) r->Riga.DistintaBase = 0;
    AccodaRiga(r);
  }
  f.Close();
  ControllaIoLettura("");
  return true;
}

void SalvaListaRighe(const std::string& percorso, bool accoda) {
  const RecRigaDoc* prima = ListaRigheDoc.PrimaRigaDoc;
  if (percorso.empty() || !prima) return;
  // A lone line with neither code nor description is a grid's empty row, not a line; a code
  // without a description (an item not in the archive yet) is a line and is kept.
  if (!prima->Psucc && prima->Riga.Descrizione.empty() && TestoVuoto(prima->Riga.Codice)) return;
  // All records are gathered in memory so that the file gets them in a single write.
  std::string dati;
  TRecBuf b(DIM_RIGA_LISTA);
  for (const RecRigaDoc* r = prima; r; r = r->Psucc) {
    ScriviRigaListaRecord(r->Riga, b);
    dati += b.Bytes();
  }
  if (accoda && FileExists(percorso)) {
    TQorFile f;
    // Opened with records of one byte, so that Size and Seek count bytes and the write starts
    // right at the end.
    if (f.OpenReadWrite(percorso, 1) && f.Seek(f.Size()) && f.Write(dati.data(), static_cast<int64_t>(dati.size()))) {
      f.Close();
      ControllaIoScrittura(percorso);
      return;
    }
    ControllaIoScrittura(percorso);
    // A file that cannot be opened for the append is written anew with the lines.
  }
  WriteWholeFile(percorso, dati);
  ControllaIoScrittura(percorso);
}

// ---------------------------------------------------------------------------------------------
// Document lists

void AggiungiListaDocumenti(RecListaDoc*& lista, int32_t progressivo, int32_t recordTestata, int32_t recordRiga) {
  RecListaDoc* n = new RecListaDoc;
  n->Progressivo = progressivo;
  // The year is not a parameter: the caller must have set AnnoLavoro to the document's year.
  n->Anno = DocAttivo.AnnoLavoro;
  n->RecordTestata = recordTestata;
  n->RecordRiga = recordRiga;
  n->NotaCredito = 0;
  // Pushing at the head reverses the order of the calls, which CreaListaDocumenti counts on.
  n->Psucc = lista;
  lista = n;
}

void SvuotaListaDocumenti(RecListaDoc*& lista) {
  while (lista) {
    RecListaDoc* s = lista->Psucc;
    delete lista;
    lista = s;
  }
}

void LeggiNoteCreditoLista(RecListaDoc* lista) {
  // Without the lock the flags stay as they were, 0 for nodes fresh from AggiungiListaDocumenti.
  if (BloccaDocumentiLettura()) return;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) {
    const int64_t n = f.Size();
    TRecBuf b(DIM_TESTATA_DOC);
    RecTestataDoc t;
    for (RecListaDoc* d = lista; d; d = d->Psucc) {
      // Just one year's header file is open, so nodes of other years are passed over, as are
      // record numbers outside the file.
      if (d->Anno != DocAttivo.AnnoLavoro || d->RecordTestata < 0 || d->RecordTestata >= n) continue;
      if (!f.ReadAt(d->RecordTestata, b.Data())) break;
      LeggiTestataRecord(b, t);
      d->NotaCredito = t.NotaCredito;
    }
    f.Close();
  }
  ControllaIoLettura("LeggiNoteCreditoLista");
  SbloccaDocumenti();
}

void CreaListaDocumenti(RecListaDoc*& lista, int32_t primoNumero, int32_t ultimoNumero, int32_t primaData,
                        int32_t ultimaData, int filtroSegni, int filtroIncassato, int filtroAggiornamenti,
                        int32_t primoAnno, int32_t ultimoAnno, bool leggiNoteCredito) {
  // lista must be null or a valid list on entry, since its old nodes are freed here, even when the
  // range of years turns out to be empty.
  SvuotaListaDocumenti(lista);
  if (ultimoAnno < primoAnno) return;
  RecChiaveDoc k;
  for (int32_t anno = primoAnno; anno <= ultimoAnno; ++anno) {
    // Set before anything else in the loop, because AggiungiListaDocumenti and
    // LeggiNoteCreditoLista take the year from it.
    DocAttivo.AnnoLavoro = anno;
    if (BloccaDocumentiLettura()) continue;
    TQorFile f;
    if (f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
      // Read downwards, in blocks, and pushed at the head: the year's nodes end up in ascending order.
      TRecordInBlocchi chiavi(f);
      int64_t da = chiavi.Conta() - 1;
      // A key's position in the file serves as its document number. With 120 keys and ultimoNumero
      // 500 the reading starts at 119; with ultimoNumero 50 it starts at 50.
      if (ultimoNumero < da) da = ultimoNumero;
      for (int64_t i = da; i >= primoNumero && i >= 0; --i) {
        const char* p = chiavi.Record(i);
        if (!p) break;
        LeggiRecordTabellaFissa<kCampiChiaveDoc>(TVistaRecord(p, DIM_CHIAVE_DOC), k);
        if (ChiaveLibera(k)) continue;
        if (k.DataChiave < primaData || k.DataChiave > ultimaData) continue;
        if (!ControllaFiltroSiNo(filtroSegni, k.SegniUscita != 0) ||
            !ControllaFiltroSiNo(filtroIncassato, k.Incassato != 0) ||
            !ControllaFiltroSiNo(filtroAggiornamenti, k.Aggiornamenti != 0))
          continue;
        AggiungiListaDocumenti(lista, k.Progressivo, k.RecordTestata, k.RecordRiga);
      }
      f.Close();
    }
    ControllaIoLettura("CreaListaDocumenti");
    SbloccaDocumenti();
    // Called after the unlock because it takes and releases the lock itself. It fills this year's
    // nodes only; those of earlier years were filled in their own turn.
    if (leggiNoteCredito) LeggiNoteCreditoLista(lista);
  }
}

// The years are the outer loop, so lines are appended from the first year to the last, even though
// CreaListaDocumenti puts the last year first. AnnoLavoro is left at the last year.
void CaricaRigheListaDocumenti(const RecListaDoc* lista, int32_t primoAnno, int32_t ultimoAnno) {
  SvuotaRighe();
  TRecBuf b(DIM_DETTAGLIO_DOC);
  RecDettaglioDoc d;
  for (int32_t anno = primoAnno; anno <= ultimoAnno; ++anno) {
    DocAttivo.AnnoLavoro = anno;
    TQorFile f;
    if (!f.OpenRead(CreaNomeFileDoc("DTT", false), DIM_DETTAGLIO_DOC)) {
      ControllaIoLettura("");
      continue;
    }
    const int64_t n = f.Size();
    for (const RecListaDoc* doc = lista; doc; doc = doc->Psucc) {
      if (doc->Anno != anno) continue;
      // A chain that loops back on itself would never end: it stops after as many records as the file holds.
      int64_t passi = 0;
      // rec follows the Succ number of each record; a negative number or one beyond the file ends
      // the document's lines.
      for (int64_t rec = doc->RecordRiga; rec >= 0 && rec < n && rec < 100000000 && passi < n; ++passi) {
        if (!f.ReadAt(rec, b.Data())) break;
        LeggiDettaglioRecord(b, d);
        RecRigaDoc* r = NuovaRiga();
        r->Riga = d.Riga;
        r->Importo = doc->Progressivo;
        r->Progressivo = doc->Progressivo;
        r->Anno = anno;
        // The flag must have been read into the list before, as CreaListaDocumenti does with
        // leggiNoteCredito; otherwise it is 0 and a credit note's quantity of 3 loads as 3, not
        // -3.
        if (doc->NotaCredito) r->Riga.Quantita = -r->Riga.Quantita;
        AccodaRiga(r);
        rec = d.Succ;
      }
    }
    f.Close();
    ControllaIoLettura("CaricaRigheListaDocumenti");
  }
}

void AzzeraStatoRighe() { SvuotaRighe(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRighe);

const char* const kFileSospese[5] = {"AppUscVd.tmp", "AppUscSm.tmp", "AppUscCp.tmp", "AppUscIv.tmp", "AppUscSM.tmp"};

std::string FileMarcaResoSospesa(const std::string& sospesa) { return CambiaEstensione(sospesa, "rso"); }

std::string FileRigheResoSospesa(const std::string& sospesa) { return CambiaEstensione(sospesa, "rsr"); }

// Depends on the contents alone, not on the path, so a file keeps its mark when renamed, while any
// rewrite of the lines calls for a new one. An empty file gives "Reso Merce 0 0".
std::string ImprontaRigheSospese(const std::string& percorso) {
  TQorFile file;
  if (!file.OpenRead(percorso)) return "";
  const int64_t dimensione = file.SizeBytes();
  if (dimensione < 0) return "";
  uint32_t crc = 0;
  std::string blocco(64 * 1024, '\0');
  for (int64_t letti = 0; letti < dimensione;) {
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(blocco.size()), dimensione - letti);
    if (!file.ReadBytes(blocco.data(), n)) return "";
    // Each block continues from the previous CRC, so the result is that of the whole file: 150000
    // bytes are read as 65536, 65536 and 18928.
    crc = crc32x::Crc32(crc, blocco.data(), static_cast<size_t>(n));
    letti += n;
  }
  return "Reso Merce " + std::to_string(dimensione) + " " + std::to_string(crc);
}

namespace qoglRighe {
namespace {

// The whole lines file; false when it cannot be read or is not whole line records.
bool LeggiSospesa(const std::string& percorso, std::string& dati) {
  TQorFile file;
  if (!file.OpenRead(percorso)) return false;
  const int64_t dimensione = file.SizeBytes();
  // With records of 183 bytes, 366 bytes pass as two lines and 400 are refused. An empty file
  // passes with no lines; the upper limit bounds the memory taken below.
  if (dimensione < 0 || dimensione % DIM_RIGA_LISTA != 0 || dimensione > 64LL * 1024 * 1024) return false;
  dati.assign(static_cast<size_t>(dimensione), '\0');
  return dimensione == 0 || file.ReadBytes(dati.data(), dimensione);
}

std::string LeggiTesto(const std::string& percorso) {
  TQorFile file;
  std::string t;
  // A mark is one short text, so a file above 256 bytes is not read and counts as empty.
  if (!file.OpenRead(percorso) || file.SizeBytes() > 256) return t;
  t.resize(static_cast<size_t>(std::max<int64_t>(file.SizeBytes(), 0)));
  if (!t.empty() && !file.ReadBytes(t.data(), static_cast<int64_t>(t.size()))) t.clear();
  return t;
}

}  // namespace
}  // namespace qoglRighe

// False alone does not prove the code unused: the caller must look at illeggibile too. A file that
// does not exist simply holds no codes and is not reported as unreadable.
bool SospesaUsaCodice(const std::string& percorso, const std::string& codice, bool& illeggibile) {
  illeggibile = false;
  if (!FileExists(percorso)) return false;
  std::string dati;
  if (!qoglRighe::LeggiSospesa(percorso, dati)) {
    illeggibile = true;
    return false;
  }
  TRecBuf b(DIM_RIGA_LISTA);
  RecRigaLista l;
  for (size_t p = 0; p < dati.size(); p += DIM_RIGA_LISTA) {
    b.Bytes() = dati.substr(p, DIM_RIGA_LISTA);
    LeggiRigaListaRecord(b, l);
    // Only the stored code is trimmed, so codice must come without surrounding blanks.
    if (TogliSpazi(l.Codice) == codice) return true;
  }
  return false;
}

bool RinominaCodiceSospesa(const std::string& percorso, const std::string& vecchio, const std::string& nuovo) {
  std::string dati;
  if (!qoglRighe::LeggiSospesa(percorso, dati)) return false;
  TRecBuf b(DIM_RIGA_LISTA);
  RecRigaLista l;
  for (size_t p = 0; p < dati.size(); p += DIM_RIGA_LISTA) {
    b.Bytes() = dati.substr(p, DIM_RIGA_LISTA);
    LeggiRigaListaRecord(b, l);
    if (TogliSpazi(l.Codice) != vecchio) continue;
    // Cut to the 15 characters of a line's code; a longer nuovo would not be found again by its
    // full text.
    l.Codice = nuovo.substr(0, 15);
    ScriviRigaListaRecord(l, b);
    // The new record is as long as the old one, so the offsets of the records after it still hold.
    dati.replace(p, DIM_RIGA_LISTA, b.Bytes());
  }
  const std::string marca = FileMarcaResoSospesa(percorso);
  // Has to be settled while the old lines are in place, because the mark is compared with their
  // size and CRC. A mark that does not match them leaves the file treated as an ordinary
  // suspension.
  const bool reso = FileExists(marca) && qoglRighe::LeggiTesto(marca) == ImprontaRigheSospese(percorso);
  if (!reso) return WriteWholeFile(percorso, dati);
  // A return: aside, the old lines and mark away, then marked and in place, as a suspension does.
  const std::string righe = FileRigheResoSospesa(percorso);
  // Until this write succeeds nothing of the old suspension is touched, so a failure here leaves
  // it whole.
  if (!WriteWholeFile(righe, dati)) return false;
  if (!DeleteFile(percorso)) return false;
  DeleteFile(marca);
  // Taken from the lines set aside, and still right after the rename because the bytes do not
  // change. The rename comes last, so the new lines never stand in place before their mark is
  // written.
  const std::string impronta = ImprontaRigheSospese(righe);
  return !impronta.empty() && WriteWholeFile(marca, impronta) && RenameFile(righe, percorso);
}
