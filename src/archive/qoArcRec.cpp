#include "archive/qoArcRec.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglEstC.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

namespace {

constexpr int CapacitaPezzo = 254;
constexpr size_t InizioTesto = 5;  // code (4 bytes) and status (1 byte) come first

// The 17 record-size codes: record bytes, full pieces of 254 and the capacity of the last,
// shorter piece (0 when there is none).
struct FormatoRecord {
  int Codice;
  int Dimensione;
  int PezziPieni;
  int Coda;
};
constexpr FormatoRecord Formati[] = {
    {0, 33, 0, 27},     {8, 38, 0, 32},     {1, 56, 0, 50},     {2, 106, 0, 100},  {3, 136, 0, 130},
    {4, 166, 0, 160},   {5, 196, 0, 190},   {6, 226, 0, 220},   {7, 260, 1, 0},    {101, 391, 1, 130},
    {102, 515, 2, 0},   {103, 646, 2, 130}, {104, 770, 3, 0},   {105, 901, 3, 130}, {106, 1025, 4, 0},
    {107, 1535, 6, 0},  {108, 2045, 8, 0},
};

const FormatoRecord* TrovaFormato(int codice) {
  for (const auto& f : Formati)
    if (f.Codice == codice) return &f;
  return nullptr;
}

// Capacities of the pieces of a record, in order.
std::vector<size_t> Pezzi(const FormatoRecord& f) {
  std::vector<size_t> p(static_cast<size_t>(f.PezziPieni), CapacitaPezzo);
  if (f.Coda > 0) p.push_back(static_cast<size_t>(f.Coda));
  return p;
}

TRecBuf CodificaRecord(const FormatoRecord& f, int32_t codice, char stato, const std::string& testo) {
  TRecBuf r(static_cast<size_t>(f.Dimensione));
  r.SetI32(0, codice);
  r.SetChr(4, stato);
  size_t off = InizioTesto;
  size_t da = 0;  // piece k takes the text from 254 * (k - 1) on
  for (size_t cap : Pezzi(f)) {
    r.SetStr(off, cap, da < testo.size() ? testo.substr(da, cap) : std::string());
    off += cap + 1;
    da += CapacitaPezzo;
  }
  return r;
}

std::string TestoRecord(const FormatoRecord& f, const TRecBuf& r) {
  std::string testo;
  size_t off = InizioTesto;
  for (size_t cap : Pezzi(f)) {
    testo += r.Str(off, cap);
    off += cap + 1;
  }
  return testo;
}

std::string PercorsoRecord(const std::string& nome) { return PercorsoFileArchivio(nome, ".A1R"); }

// The open record file of the archive; an operation on a closed one is a run-time I/O error.
TFileArchivio& FileAperto(RecArchivio* a) {
  if (!a || !a->FileRec || !a->FileRec->File.IsOpen()) throw EInOutError(ioFileNotOpen);
  return *a->FileRec;
}

const FormatoRecord& FormatoAperto(const TFileArchivio& fa) {
  const FormatoRecord* f = TrovaFormato(fa.Codice);
  if (!f) throw EInOutError(ioInvalidParameter);
  return *f;
}

TRecBuf LeggiRecord(TFileArchivio& fa, const FormatoRecord& f, int64_t n) {
  TRecBuf r(static_cast<size_t>(f.Dimensione));
  fa.File.CheckedReadAt(n, r.Data());
  return r;
}

// A file that is not a whole number of records (a wrong record-size code in the structure, a
// cut copy) is only read: an append would write over the tail of its last real record.
void ControllaLunghezzaFile(const RecArchivio* a, TFileArchivio& fa, const FormatoRecord& f, bool avvisa) {
  const int64_t byte = fa.File.SizeBytes();
  fa.SoloLettura = byte >= 0 && byte % f.Dimensione != 0;
  if (!fa.SoloLettura) return;
  const std::string testo = "Archivio " + a->NOME_ARCH7 + ".A1R danneggiato: la lunghezza del file (" +
                            std::to_string(byte) + ") non è un multiplo della lunghezza del record (" +
                            std::to_string(f.Dimensione) + ")";
  if (avvisa)
    MostraErrore(testo);
  else
    ScriviLogDebugArchivi(testo);
}

// The open file, for a write: a damaged one refuses it (access denied).
TFileArchivio& FileScrivibile(RecArchivio* a) {
  TFileArchivio& fa = FileAperto(a);
  if (fa.SoloLettura) {
    ScriviLogDebug("@10 Scrittura rifiutata " + a->NOME_ARCH7, static_cast<int>(fa.File.Size()));
    throw EInOutError(ioAccessDenied);
  }
  return fa;
}

// The record text as the descriptor lays it out: a file stored in another layout gives each
// field the value of its field of that name there (a field it lacks stays blank).
void TestoVersoMemoria(const RecArchivio* a, const TFileArchivio& fa, std::string& testo) {
  if (!fa.Disco) return;
  std::string t;
  CreaRigaVuota(t, true);
  RiportaCampiPerNome(*fa.Disco, testo, *a, fa.DaMemoria, t);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  testo = std::move(t);
}

// The record text to store: in another layout, each stored field of a name the descriptor has
// takes the descriptor's value; the others keep what base holds.
std::string TestoVersoDisco(const RecArchivio* a, const TFileArchivio& fa, const std::string& testo, std::string base) {
  if (!fa.Disco) return testo;
  RiportaCampiPerNome(*a, testo, *fa.Disco, fa.DaDisco, base);
  return base;
}

// The descriptor's layout in short (count, record-size code, each field's slice and name): a
// reload or a step of its own changes it.
std::string FirmaLayout(const RecArchivio& a) {
  std::string f = std::to_string(a.Arita) + "/" + std::to_string(a.TP_ARC);
  for (int i = 1; i <= a.Arita && i <= MaxCampiArchivio; ++i) {
    const INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(i)];
    f += "|" + std::to_string(c.InizioCampo) + "," + std::to_string(c.LunghCampo) + "," + c.NomeCampo;
  }
  return f;
}

// Compares the stored layout with the descriptor's at a first open (the archive's lock is held, so
// no step can come between it and the reads and writes of this open). True when it is a layout
// not met before: the records were rebuilt and the elements must find theirs again.
bool ControllaLayout(RecArchivio* a, TFileArchivio& fa) {
  if (a->NOME_ARCH7.empty()) {
    fa.Disco.reset();
    fa.FirmaValida = false;
    return false;
  }
  // The same structure file as at the last look, and the descriptor still as it was compared
  // then: nothing to read again.
  const int64_t momento = FileStampClock();
  TFileStamp firma;
  const bool stampata = FileStamp(PercorsoFileArchivio(a->NOME_ARCH7, ".A1K"), firma);
  if (stampata && fa.FirmaValida && firma == fa.FirmaStruttura && fa.FirmaDescrittore == FirmaLayout(*a))
    return false;
  fa.FirmaValida = stampata && StampSettled(firma.mtimeNs, momento);
  fa.FirmaStruttura = firma;
  fa.FirmaDescrittore = FirmaLayout(*a);
  auto disco = std::make_unique<RecArchivio>();
  if (!LeggiLayoutSuDisco(a->NOME_ARCH7, *disco) || !ValoriAltrove(*disco, *a) || !TrovaFormato(disco->TP_ARC)) {
    fa.Disco.reset();
    return false;
  }
  const bool nuovo = !fa.Disco || !StessoLayout(*fa.Disco, *disco);
  fa.DaDisco = CampiPerNome(*disco, *a);
  fa.DaMemoria = CampiPerNome(*a, *disco);
  fa.Disco = std::move(disco);
  if (nuovo) ScriviLogDebugArchivi("Struttura dell'archivio " + a->NOME_ARCH7 + " cambiata dopo il caricamento: campi riportati per nome");
  return nuovo;
}

// Ends the open of an operation that opened the file itself, also when it is left by an exception.
struct ChiusuraArchivio {
  RecArchivio* a;
  ~ChiusuraArchivio() { CHIUDI_ARC_REC(a); }
};

}  // namespace

int DimensioneRecordArchivio(int codice) {
  const FormatoRecord* f = TrovaFormato(codice);
  return f ? f->Dimensione : 0;
}

int CapacitaTestoArchivio(int codice) {
  const FormatoRecord* f = TrovaFormato(codice);
  return f ? f->PezziPieni * CapacitaPezzo + f->Coda : 0;
}

bool CodiceRecordValido(int codice) { return TrovaFormato(codice) != nullptr; }

std::string CodificaRecordArchivio(int codiceFormato, int32_t codice, char stato, const std::string& testo) {
  const FormatoRecord* f = TrovaFormato(codiceFormato);
  if (!f) return {};
  return CodificaRecord(*f, codice, stato, testo).Bytes();
}

std::string TestoRecordArchivio(int codiceFormato, const std::string& record) {
  const FormatoRecord* f = TrovaFormato(codiceFormato);
  if (!f || record.size() != static_cast<size_t>(f->Dimensione)) return {};
  return TestoRecord(*f, TRecBuf(record));
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool ApriArchivio(RecArchivio* archivio, bool mostraErrore, bool lettura) {
  if (!archivio) return false;
  ++archivio->NUM_APRI;
  if (archivio->NUM_APRI >= 2) {
    ScriviLogDebug("@01 Apertura Arch", archivio->NUM_APRI);
    return true;
  }
  const int slot = TrovaNumeroBlocco(archivio);
  if (BloccaArchivio(slot, lettura)) {
    archivio->NUM_APRI = 0;
    return false;
  }
  if (!archivio->FileRec) archivio->FileRec = std::make_unique<TFileArchivio>();
  TFileArchivio& fa = *archivio->FileRec;
  if (fa.File.IsOpen()) fa.File.Close();
  // A station that loaded the archive before another's structure step reads and writes the file
  // as it is stored now, never in the layout it remembers.
  const bool riposiziona = ControllaLayout(archivio, fa);
  const int codiceFile = fa.Disco ? fa.Disco->TP_ARC : archivio->TP_ARC;
  const FormatoRecord* f = TrovaFormato(codiceFile);
  if (f) {
    fa.File.OpenReadWrite(PercorsoRecord(archivio->NOME_ARCH7), f->Dimensione);
    fa.Codice = codiceFile;
  }
  const bool aperto = ControllaIoLettura("ApriArchivio") && f && fa.File.IsOpen();
  if (aperto) ControllaLunghezzaFile(archivio, fa, *f, !lettura);
  if (aperto && riposiziona) RitrovaRecordElementi(archivio);
  if (!aperto) {
    if (mostraErrore)
      MostraErrore("Nell'apertura dell'archivio " + archivio->NOME_ARCH7);
    else
      ScriviLogDebug("@08 Apertura Arch" + archivio->NOME_ARCH7, archivio->NUM_APRI);
    // Nothing was written: the release posts no change notice.
    SbloccaArchivio(slot, false, false);
    archivio->NUM_APRI = 0;
    return false;
  }
  return true;
}

bool CHIUDI_ARC_REC(RecArchivio* archivio) {
  if (!archivio) return true;
  if (archivio->NUM_APRI <= 0) {
    ScriviLogDebug("@03 Chiusura Arch", archivio->NUM_APRI);
    return true;
  }
  --archivio->NUM_APRI;
  if (archivio->NUM_APRI > 0) {
    ScriviLogDebug("@04 Chiusura Arch", archivio->NUM_APRI);
    return true;
  }
  if (archivio->FileRec)
    archivio->FileRec->File.Close();
  else
    SetIOResult(ioFileNotOpen);
  const bool ok = ControllaIoScrittura("CHIUDI_ARC_REC");
  // The handle is gone even when the close reported an error: the lock is released all the same,
  // or the archive would stay locked for every other workstation.
  SbloccaArchivio(TrovaNumeroBlocco(archivio), true, false);
  return ok;
}

bool CreaFileArchivio(RecArchivio* archivio, const std::string& nome, int codice, bool chiudi) {
  if (!archivio) return false;
  if (archivio->NUM_APRI > 0) {
    ScriviLogDebug("@02 Crea Arch", archivio->NUM_APRI);
    archivio->NUM_APRI = 1;
    CHIUDI_ARC_REC(archivio);
  }
  const FormatoRecord* f = TrovaFormato(codice);
  if (!chiudi) {
    archivio->NUM_APRI = 1;
    if (!archivio->FileRec) archivio->FileRec = std::make_unique<TFileArchivio>();
    TFileArchivio& fa = *archivio->FileRec;
    if (fa.File.IsOpen()) fa.File.Close();
    fa.Codice = codice;
    fa.SoloLettura = false;
    if (f) fa.File.Create(PercorsoRecord(nome), f->Dimensione);
    if (ControllaIoScrittura("CreaFileArchivio") && f && fa.File.IsOpen()) return true;
    // Nothing is open: the next close must not release a lock that was never taken.
    archivio->NUM_APRI = 0;
    return false;
  }
  archivio->NUM_APRI = 0;
  const int slot = TrovaNumeroBlocco(archivio);
  if (BloccaArchivio(slot, true)) return false;
  TQorFile file;
  if (f) file.Create(PercorsoRecord(nome), f->Dimensione);
  const bool ok = ControllaIoScrittura("CreaFileArchivio") && f && file.IsOpen();
  if (file.IsOpen()) file.Close();
  SbloccaArchivio(slot, true, false);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Records of the open file

int32_t ContaRecordArchivio(RecArchivio* archivio) {
  return static_cast<int32_t>(FileAperto(archivio).File.Size());
}

int32_t AccodaAnagrafica(RecArchivio* archivio, const std::string& testo, int32_t& codice, bool alzaCodice) {
  TFileArchivio& fa = FileAperto(archivio);
  if (fa.SoloLettura) {
    ScriviLogDebug("@10 Scrittura rifiutata " + archivio->NOME_ARCH7, static_cast<int>(fa.File.Size()));
    return -1;
  }
  const FormatoRecord& f = FormatoAperto(fa);
  const int64_t n = fa.File.Size();
  if (n < 0) throw EInOutError(ioFileNotOpen);
  if (alzaCodice && n > 0) {
    // Each workstation proposes a code from its own memory: the append keeps codes increasing
    // in file order.
    const int32_t ultimo = LeggiRecord(fa, f, n - 1).I32(0);
    if (ultimo >= codice) {
      // A damaged last code may lie at the end of the 32-bit range: no code above the highest
      // internal code is handed out, and nothing is appended.
      const int64_t nuovo = static_cast<int64_t>(ultimo) + 1;
      if (nuovo > CodiceInternoMassimo) {
        ScriviLogDebug("@09 Codice interno " + archivio->NOME_ARCH7, ultimo);
        return -1;
      }
      codice = static_cast<int32_t>(nuovo);
    }
  }
  archivio->DAT.ArchModifOk = true;
  std::string vuota;
  if (fa.Disco) CreaRigaVuota(vuota, true);
  fa.File.CheckedWriteAt(n, CodificaRecord(f, codice, 'R', TestoVersoDisco(archivio, fa, testo, vuota)).Data());
  return static_cast<int32_t>(n);
}

int32_t AggiungiAnagrafica(RecArchivio* archivio, const std::string& testo, int32_t& codice) {
  if (!ApriArchivio(archivio, true, false)) return -1;
  ChiusuraArchivio chiusura{archivio};
  return AccodaAnagrafica(archivio, testo, codice, Rete.MultiUtenteOk);
}

void AggiornaAnagrafica(RecArchivio* archivio, int32_t numRec, const std::string& testo, int32_t codice,
                        bool codiceMemorizzato) {
  if (numRec < 0) return;
  TFileArchivio& fa = FileScrivibile(archivio);
  const FormatoRecord& f = FormatoAperto(fa);
  archivio->DAT.ArchModifOk = true;
  std::string base;
  if (numRec < fa.File.Size() && (codiceMemorizzato || fa.Disco)) {
    const TRecBuf r = LeggiRecord(fa, f, numRec);
    if (codiceMemorizzato) codice = r.I32(0);
    if (fa.Disco) base = TestoRecord(f, r);
  } else if (fa.Disco) {
    CreaRigaVuota(base, true);
  }
  fa.File.CheckedWriteAt(numRec, CodificaRecord(f, codice, 'R', TestoVersoDisco(archivio, fa, testo, base)).Data());
}

void CancellaAnagrafica(RecArchivio* archivio, int32_t numRec) {
  if (numRec < 0) return;
  TFileArchivio& fa = FileScrivibile(archivio);
  TRecBuf r = LeggiRecord(fa, FormatoAperto(fa), numRec);
  r.SetChr(4, 'A');
  fa.File.CheckedWriteAt(numRec, r.Data());
}

bool CancellaElemento(RecArchivio* archivio, ELEM* elem) {
  if (!elem || !ApriArchivio(archivio, true, false)) return false;
  ChiusuraArchivio chiusura{archivio};
  // Another element's record at the remembered number is never the one deleted.
  if (TrovaRecordElemento(archivio, elem)) CancellaAnagrafica(archivio, elem->NUM_REC);
  return true;
}

void LeggiAnagrafica(RecArchivio* archivio, int32_t numRec, std::string& testo) {
  testo.clear();
  if (numRec < 0) return;
  TFileArchivio& fa = FileAperto(archivio);
  const FormatoRecord& f = FormatoAperto(fa);
  testo = TestoRecord(f, LeggiRecord(fa, f, numRec));
  TestoVersoMemoria(archivio, fa, testo);
}

bool LeggiRecordAnagrafica(RecArchivio* archivio, int32_t numRec, int32_t& codice, char& stato, std::string& testo) {
  TFileArchivio& fa = FileAperto(archivio);
  const FormatoRecord& f = FormatoAperto(fa);
  if (numRec < 0 || numRec >= fa.File.Size()) return false;
  const TRecBuf r = LeggiRecord(fa, f, numRec);
  codice = r.I32(0);
  stato = r.Chr(4);
  testo = TestoRecord(f, r);
  TestoVersoMemoria(archivio, fa, testo);
  return true;
}

void RitrovaRecordElementi(RecArchivio* archivio) {
  std::unordered_map<int32_t, int32_t> posto;
  TLettoreArchivio lettore(archivio);
  int32_t codice = 0;
  char stato = 0;
  while (lettore.Prossimo(codice, stato))
    if (stato == 'R') posto.emplace(codice, lettore.Letti() - 1);
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    const auto it = posto.find(e->CodiceInt);
    e->NUM_REC = it != posto.end() ? it->second : -1;
  }
}

bool TrovaRecordElemento(RecArchivio* archivio, ELEM* elem) {
  if (!elem) return false;
  TFileArchivio& fa = FileAperto(archivio);
  const FormatoRecord& f = FormatoAperto(fa);
  if (elem->NUM_REC >= 0 && elem->NUM_REC < fa.File.Size()) {
    const TRecBuf r = LeggiRecord(fa, f, elem->NUM_REC);
    if (r.I32(0) == elem->CodiceInt && r.Chr(4) == 'R') return true;
  }
  // The records were rebuilt or compacted since the list was loaded: the element's own is found
  // by its code, or it has none any more.
  TLettoreArchivio lettore(archivio);
  int32_t codice = 0;
  char stato = 0;
  while (lettore.Prossimo(codice, stato))
    if (stato == 'R' && codice == elem->CodiceInt) {
      elem->NUM_REC = lettore.Letti() - 1;
      return true;
    }
  elem->NUM_REC = -1;
  return false;
}

bool LeggiRecordElemento(RecArchivio* archivio, ELEM* elem, std::string& testo) {
  if (!TrovaRecordElemento(archivio, elem)) {
    CreaRigaVuota(testo, true);
    return false;
  }
  LeggiAnagrafica(archivio, elem->NUM_REC, testo);
  return true;
}

void RileggiTestoElemento(RecArchivio* archivio, ELEM* elem, std::string& testo) {
  if (elem && !Rete.MultiUtenteOk) {
    LeggiTestoElemento(archivio, elem, testo);
    return;
  }
  if (!elem || !ApriArchivio(archivio, true, true)) {
    CreaRigaVuota(testo, true);
    return;
  }
  ChiusuraArchivio chiusura{archivio};
  LeggiRecordElemento(archivio, elem, testo);
}

// ---------------------------------------------------------------------------------------------
// Sequential reading

TLettoreArchivio::TLettoreArchivio(RecArchivio* archivio) : a_(archivio) {
  TFileArchivio& fa = FileAperto(a_);
  const FormatoRecord& f = FormatoAperto(fa);
  dimensione_ = f.Dimensione;
  pezziPieni_ = f.PezziPieni;
  coda_ = f.Coda;
}

TLettoreArchivio::~TLettoreArchivio() = default;

bool TLettoreArchivio::Riempi() {
  TFileArchivio& fa = FileAperto(a_);
  // About 256 KiB a read: one call per block instead of one per record. A small archive gets a
  // block of its own size (the buffer is cleared as it grows); a size not known reads a whole block.
  int64_t perBlocco = std::max<int64_t>(1, (256 * 1024) / dimensione_);
  if (const int64_t restano = fa.File.Size() - prossimo_; restano >= 0 && restano < perBlocco)
    perBlocco = std::max<int64_t>(1, restano);
  blocco_.resize(static_cast<size_t>(perBlocco * dimensione_));
  if (!fa.File.Seek(prossimo_)) throw EInOutError(IOResult());
  const int64_t letti = fa.File.ReadSome(blocco_.data(), perBlocco);
  if (letti < 0) {
    const int errore = IOResult();
    throw EInOutError(errore != 0 ? errore : ioReadPastEnd);
  }
  inizioBlocco_ = prossimo_;
  nelBlocco_ = letti;
  return letti > 0;
}

bool TLettoreArchivio::Prossimo(int32_t& codice, char& stato) {
  if (prossimo_ >= inizioBlocco_ + nelBlocco_ && !Riempi()) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(blocco_.data()) + (prossimo_ - inizioBlocco_) * dimensione_;
  codice = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
  stato = static_cast<char>(p[4]);
  corrente_ = p;
  // The record after the next one on its way from memory while this one is copied.
  if (prossimo_ + 2 < inizioBlocco_ + nelBlocco_)
    for (int k = 0; k < dimensione_; k += 64) __builtin_prefetch(p + 2 * dimensione_ + k);
  ++prossimo_;
  return true;
}

void TLettoreArchivio::Testo(std::string& testo) const {
  // The pieces' lengths first, then where the text stops being blank: the trailing blanks, most
  // of a record whose later fields are empty, are never copied.
  const unsigned char* pezzi = corrente_ + InizioTesto;
  const int n = pezziPieni_ + (coda_ > 0 ? 1 : 0);
  const auto lunghezza = [&](int k) {
    const size_t cap = k < pezziPieni_ ? CapacitaPezzo : static_cast<size_t>(coda_);
    return std::min<size_t>(pezzi[static_cast<size_t>(k) * (CapacitaPezzo + 1)], cap);  // a damaged length is cut to the piece
  };
  int ultimo = n - 1;
  size_t tieni = 0;  // characters kept of piece `ultimo`
  for (; ultimo >= 0; --ultimo) {
    const unsigned char* p = pezzi + static_cast<size_t>(ultimo) * (CapacitaPezzo + 1) + 1;
    tieni = lunghezza(ultimo);
    // Eight bytes at a time over the blank tail, which is most of the record.
    for (uint64_t w; tieni >= 8 && (std::memcpy(&w, p + tieni - 8, 8), w == 0x2020202020202020ull);) tieni -= 8;
    while (tieni > 0 && p[tieni - 1] == ' ') --tieni;
    if (tieni > 0) break;
  }
  size_t totale = tieni;
  for (int k = 0; k < ultimo; ++k) totale += lunghezza(k);
  // Storage reserved once: a buffer that has held a text holds one as long without growing.
  testo.clear();
  testo.reserve(totale);
  for (int k = 0; k <= ultimo; ++k)
    testo.append(reinterpret_cast<const char*>(pezzi + static_cast<size_t>(k) * (CapacitaPezzo + 1) + 1),
                 k < ultimo ? lunghezza(k) : tieni);
  if (const TFileArchivio& fa = FileAperto(a_); fa.Disco) TestoVersoMemoria(a_, fa, testo);
}

bool TLettoreArchivio::Prossimo(int32_t& codice, char& stato, std::string& testo) {
  if (!Prossimo(codice, stato)) return false;
  Testo(testo);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Internal codes

namespace qoArcRec {

// Each record of a file of fixed records, read a block at a time; stops at the first error.
template <class F>
void PercorriRecord(const std::string& percorso, int dimensione, F&& f) {
  if (!FileExists(percorso)) return;
  TQorFile file;
  if (!file.OpenRead(percorso, dimensione)) {
    IOResult();
    return;
  }
  constexpr int64_t kBlocco = 8192;
  std::vector<unsigned char> buf(static_cast<size_t>(kBlocco * dimensione));
  const int64_t totale = file.Size();
  for (int64_t da = 0; da < totale; da += kBlocco) {
    const int64_t n = std::min(kBlocco, totale - da);
    if (!file.ReadAt(da, buf.data(), n)) {
      IOResult();
      return;
    }
    for (int64_t i = 0; i < n; ++i) f(da + i, buf.data() + i * dimensione);
  }
}

int32_t Intero(const unsigned char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int32_t>(v);
}

constexpr int32_t kNessunRecord = 99999999;

}  // namespace qoArcRec

void PercorriCodiciConDati(const RecArchivio* archivio, int32_t limite, const std::function<void(int32_t)>& f) {
  using namespace qoArcRec;
  if (!archivio || limite < 1) return;
  const auto dentro = [&](int64_t c) { return c >= 1 && c <= limite; };
  const std::string n = std::to_string(archivio->NUMARCH);
  // Statements: 9-byte keys, the code at 0, the first movement at 4, the status at 8.
  PercorriRecord(PercorsoEC(archivio->NUMARCH, "KEY"), 9, [&](int64_t, const unsigned char* p) {
    const int32_t codice = Intero(p), primo = Intero(p + 4);
    if (p[8] != 'A' && primo >= 0 && primo < kNessunRecord && dentro(codice)) f(codice);
  });
  // Personalised price lists (clients) and notes: 4-byte keys, record c for code c, 99999999 none.
  const auto chiavi = [&](const std::string& percorso) {
    PercorriRecord(percorso, 4, [&](int64_t c, const unsigned char* p) {
      if (dentro(c) && Intero(p) != kNessunRecord) f(static_cast<int32_t>(c));
    });
  };
  if (archivio->TipoArc7 == AClienti7) chiavi(UnisciPercorso(Cartelle.CartellaDocumenti, "ARTCL" + n + ".KEY"));
  chiavi(UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), "Note_" + FormattaInteroZeri(archivio->NUMARCH, 3) + ".key"));
  // Goods destinations: a table "Dm_" + code + "_" + archive number + ".tab" per element.
  const std::string coda = "_" + n + ".tab";
  for (const TFileInfo& i : ListFolder(RisolviCartella(Cartelle.CartellaArchivi), "Dm_*" + coda, lfFiles)) {
    const std::string cifre = i.Name.substr(3, i.Name.size() - 3 - coda.size());
    if (cifre.empty() || cifre.size() > 9 || !std::all_of(cifre.begin(), cifre.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      continue;
    const int64_t codice = std::stoll(cifre);
    if (dentro(codice)) f(static_cast<int32_t>(codice));
  }
}

int32_t CalcolaCodiceInterno(RecArchivio* archivio) {
  if (!archivio) return 1;
  if (archivio->MAX_NUMCOD_EL <= 0) {
    int32_t massimo = 0, conta = 0;
    for (const ELEM* e = archivio->PE; e; e = e->Psucc) {
      massimo = std::max(massimo, e->CodiceInt);
      ++conta;
    }
    archivio->MAX_NUMCOD_EL = massimo;
    archivio->NUM_EL_ARCH = conta;
  }
  // Data left under codes above every record (the archive rewritten or sorted since its element
  // was deleted) is read once per load: new codes go above it.
  if (archivio->MAX_CODICE_DATI < 0) {
    int32_t dati = 0;
    PercorriCodiciConDati(archivio, CodiceInternoMassimo - 1, [&](int32_t c) { dati = std::max(dati, c); });
    archivio->MAX_CODICE_DATI = dati;
  }
  const int32_t m = std::max(archivio->MAX_NUMCOD_EL, archivio->MAX_CODICE_DATI);
  // In single-user use an archive with many deleted elements reuses low codes, so codes do not
  // grow without bound; in multi-user use codes only grow, since another workstation may hold
  // elements this one has not loaded.
  const bool riusa = m >= CodiceInternoMassimo || (!Rete.MultiUtenteOk && m >= 900000 && m >= 5LL * archivio->NUM_EL_ARCH);
  if (!riusa) {
    archivio->MAX_NUMCOD_EL = m + 1;
    ++archivio->NUM_EL_ARCH;
    return m + 1;
  }
  // The lowest code from 1 that no element carries and no data of a former element holds: with k
  // elements it lies within k + 1 plus the codes holding data, looked for within a bound.
  size_t k = 0;
  for (const ELEM* e = archivio->PE; e; e = e->Psucc) ++k;
  const size_t limite = std::min<size_t>(k + 1 + 200000, CodiceInternoMassimo - 1);
  std::vector<bool> usato(limite + 2, false);
  for (const ELEM* e = archivio->PE; e; e = e->Psucc)
    if (e->CodiceInt >= 1 && static_cast<size_t>(e->CodiceInt) <= limite) usato[static_cast<size_t>(e->CodiceInt)] = true;
  PercorriCodiciConDati(archivio, static_cast<int32_t>(limite), [&](int32_t c) { usato[static_cast<size_t>(c)] = true; });
  size_t c = 1;
  while (c <= limite && usato[c]) ++c;
  if (c <= limite) return static_cast<int32_t>(c);
  // Every code of the bound holds data: the lowest that no element carries, as before.
  c = 1;
  std::vector<bool> elementi(k + 2, false);
  for (const ELEM* e = archivio->PE; e; e = e->Psucc)
    if (e->CodiceInt >= 1 && static_cast<size_t>(e->CodiceInt) <= k + 1) elementi[static_cast<size_t>(e->CodiceInt)] = true;
  while (elementi[c]) ++c;
  return static_cast<int32_t>(c);
}
