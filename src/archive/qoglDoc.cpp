#include "archive/qoglDoc.h"
#include "common/qoServizi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Crc32.h"
#include "platform/os/Memory.h"
#include "platform/os/QorFile.h"

RecControlliDoc ControlliDoc;

namespace qoglDoc {
namespace {

constexpr int kTentativi = 6;

// Records per block: about 192 KB of headers, or the lines of several documents; blocks kept per file.
constexpr int64_t kBloccoByte = 196608;
constexpr size_t kBlocchiTenuti = 48;

// The blocks' memory for the life of the outermost pass: taken 16 MB at a time, asked for as large
// pages, and reused as blocks go. Memory never touched before costs a page fault per 4 KB at its
// first use, which on some systems (virtual machines) costs more than reading the block into it.
class Arena {
 public:
  ~Arena() { Libera(); }
  char* Prendi() {
    if (liberi_.empty()) {
      void* p = PrendiMemoria(kPezzo);
      if (!p) return nullptr;
      pezzi_.push_back(p);
      for (size_t k = kPezzo / kBloccoByte; k-- > 0;) liberi_.push_back(static_cast<char*>(p) + k * kBloccoByte);
    }
    char* p = liberi_.back();
    liberi_.pop_back();
    return p;
  }
  void Rendi(char* p) { liberi_.push_back(p); }
  // Every block given back first.
  void Libera() {
    for (void* p : pezzi_) LiberaMemoria(p, kPezzo);
    pezzi_.clear();
    liberi_.clear();
  }

 private:
  static constexpr size_t kPezzo = 16 << 20;
  std::vector<void*> pezzi_;
  std::vector<char*> liberi_;
};
Arena& ArenaBlocchi() {
  static Arena a;
  return a;
}
int memoriaTenuta = 0;  // TMemoriaPassate alive

// Room for one block: from the arena, or from the heap for a record larger than a block.
class Spazio {
 public:
  Spazio() = default;
  explicit Spazio(size_t byte) {
    if (byte <= static_cast<size_t>(kBloccoByte)) p_ = ArenaBlocchi().Prendi();
    if (!p_) p_ = new char[byte], heap_ = true;
  }
  Spazio(Spazio&& o) noexcept : p_(o.p_), heap_(o.heap_) { o.p_ = nullptr; }
  Spazio& operator=(Spazio&& o) noexcept {
    if (this != &o) {
      Rendi();
      p_ = o.p_, heap_ = o.heap_;
      o.p_ = nullptr;
    }
    return *this;
  }
  Spazio(const Spazio&) = delete;
  Spazio& operator=(const Spazio&) = delete;
  ~Spazio() { Rendi(); }
  char* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  void Rendi() {
    if (!p_) return;
    if (heap_) delete[] p_;
    else ArenaBlocchi().Rendi(p_);
    p_ = nullptr;
  }
  char* p_ = nullptr;
  bool heap_ = false;
};

// The files kept open by the passes over many documents (TPassataDocumenti), by path, each with
// the blocks of records last read from it. A pass that walks its documents in groups (a transfer:
// each client's delivery notes, far apart in the files) comes back to the same blocks group after
// group, so several are kept. The program's own writes to a kept file update its blocks (a save
// appends, a mark rewrites keys and headers); a change by anyone else (the file's size or times
// moved on the disk) drops them.
struct Blocco {
  Spazio byte;                   // room for the whole block, not cleared: only n bytes count
  int64_t n = 0;                 // the records from the block's first on, as many as were there
  uint64_t uso = 0;              // when last used: the least used goes first
};

struct FileTenuto {
  TQorFile f;
  int64_t record = 0;  // records in the file when last measured
  std::unordered_map<int64_t, Blocco> blocchi;  // by block number (records / RecordBlocco)
  uint64_t uso = 0;
  struct stat visto{};  // the disk file as the blocks know it
  bool scrittura = false;    // open for reading and writing
  uint64_t generazione = 0;  // GenerazioneFileAperti() when it was opened
  bool tenutoDallaRegistrazione = false;  // changed by the posting when last looked at
  bool guardato = false;  // looked at by an analysis's pass, at guardatoUs (steady clock)
  int64_t guardatoUs = 0;
};

struct Passata {
  int livello = 0;
  int ogniUso = 0;  // open passes that look at their files at each use
  std::unordered_map<std::string, std::unique_ptr<FileTenuto>> file;
};
Passata passata;

int64_t AdessoUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t RecordBlocco(const FileTenuto& t) { return std::max<int64_t>(1, kBloccoByte / t.f.RecordSize()); }

bool StessoFileSulDisco(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whole records of a kept file, st being what fstat has just told of it.
int64_t Misura(const FileTenuto& t, const struct stat& st) {
  const int64_t b = t.f.SizeBytesDa(st);
  return b < 0 ? -1 : b / t.f.RecordSize();
}

void ScartaBlocchiPassata() {
  for (auto& [percorso, t] : passata.file) t->blocchi.clear();
}

// The files of one set (series and year) differ only in their extension, the twin's included, and
// one lock covers them all. Another kept file of percorso's set that the posting has changed says
// that the posting holds that lock (a save takes it and keeps it to the posting's end): the lines
// of delivery notes a transfer only reads, once it has marked some of them.
bool AltroDelSetCambiato(const std::string& percorso, const FileTenuto& t) {
  const size_t punto = percorso.rfind('.'), barra = percorso.rfind('/');
  if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return false;
  for (const auto& [altro, a] : passata.file) {
    if (a.get() == &t || altro.size() <= punto || altro.compare(0, punto + 1, percorso, 0, punto + 1) != 0 ||
        altro.find_first_of("./", punto + 1) != std::string::npos)
      continue;
    if (a->generazione == t.generazione && a->f.IsOpen() && a->f.NelleModifiche()) return true;
  }
  return false;
}

// What a use of a kept file asks: reading; reading and writing where the file allows it, else
// reading; writing (a save of the pass's posting).
enum class Uso { Lettura, LetturaScrittura, Scrittura };

// The kept file at percorso; null outside a pass, or when it cannot be opened (the I/O result then
// says why). Writers keep theirs only inside a posting, where the change set takes every write and
// the commit forces them (outside one, each save opens, forces and closes its own). A file kept
// from before a posting began or ended, or a part of it was dropped, is opened again: its
// descriptor may no longer reach the file its name gives now. Inside a posting a file is opened
// for reading and writing when it can be, so that the batch's marks and saves find it open.
FileTenuto* FileDellaPassata(const std::string& percorso, int dim, Uso uso) {
  if (passata.livello <= 0) return nullptr;
  const uint64_t generazione = GenerazioneFileAperti();
  if (uso == Uso::Scrittura && generazione == 0) return nullptr;
  auto it = passata.file.find(percorso);
  const bool nuovo = it == passata.file.end();
  if (nuovo) it = passata.file.emplace(percorso, std::make_unique<FileTenuto>()).first;
  FileTenuto& t = *it->second;
  if (nuovo || t.generazione != generazione || (uso == Uso::Scrittura && !t.scrittura)) {
    // (Re)opened in its place: a pointer an earlier use took stays good. Only a file read so far
    // and now written keeps its blocks (a file replaced meanwhile shows in the next read's check).
    const bool blocchi = !nuovo && t.generazione == generazione;
    t.tenutoDallaRegistrazione = false;
    t.scrittura = (uso != Uso::Lettura || generazione != 0) && t.f.OpenReadWrite(percorso, dim);
    if (!t.scrittura && (uso == Uso::Scrittura || !t.f.OpenRead(percorso, dim))) {
      // Left closed, to be opened again at its next use (an earlier use may still point at it).
      if (nuovo) passata.file.erase(it);
      else t.generazione = UINT64_MAX, t.blocchi.clear();
      return nullptr;
    }
    t.generazione = generazione;
    if (!blocchi) {
      t.blocchi.clear();
      if (fstat(t.f.Handle(), &t.visto) != 0) t.visto = {};
      t.record = Misura(t, t.visto);
    } else {
      t.record = t.f.Size();
    }
    return &t;
  }
  // What an earlier use of the file left pending is not this use's: an open starts afresh too.
  SetIOResult(0);
  // A save of the posting changes the file in memory only, and takes its blocks with it.
  if (uso == Uso::Scrittura) return &t;
  // A file of a set the posting had changed when it was last looked at: the posting has held the
  // set's lock since before that look (a save takes it and keeps it to the posting's end), so no
  // other station's save can have moved it since, and it is not asked again: its size is the
  // posting's, or (a file of the set it has not changed) the one that look measured. The posting's
  // end, or a dropped part of it, opens the file again (a new generation), and the next look asks
  // afresh.
  if (t.tenutoDallaRegistrazione) {
    if (t.f.NelleModifiche()) t.record = t.f.Size();
    return &t;
  }
  // An analysis's pass looks again only once its interval has passed.
  const bool aIntervalli = generazione == 0 && passata.ogniUso == 0;
  const int64_t adesso = aIntervalli ? AdessoUs() : 0;
  if (aIntervalli && t.guardato && adesso - t.guardatoUs < TPassataDocumenti::kIntervalloControlloUs) return &t;
  // Inside a posting the disk file does not show this process's own changes (they update the
  // blocks): what moved it is another station's save.
  struct stat st{};
  const bool visto = fstat(t.f.Handle(), &st) == 0;
  t.guardato = aIntervalli;
  t.guardatoUs = adesso;
  if (!visto || !StessoFileSulDisco(st, t.visto)) {
    t.blocchi.clear();
    t.visto = st;
  }
  t.tenutoDallaRegistrazione = visto && generazione != 0 && (t.f.NelleModifiche() || AltroDelSetCambiato(percorso, t));
  // Measured from the same look (a read that follows takes the count from here).
  t.record = visto ? Misura(t, st) : t.f.Size();
  return &t;
}

// A file of the set for one use: inside a pass the pass's kept file, which stays open for the next
// use (a batch saves and marks many documents in the same few files), else one of its own, closed
// when the use ends.
struct FileUso {
  TQorFile proprio;
  FileTenuto* tenuto = nullptr;
  TQorFile& f() { return tenuto ? tenuto->f : proprio; }
  bool Aperto() const { return tenuto || proprio.IsOpen(); }
  bool ApriLettura(const std::string& percorso, int dim) {
    tenuto = FileDellaPassata(percorso, dim, Uso::Lettura);
    return tenuto || proprio.OpenRead(percorso, dim);
  }
  void Chiudi() {
    if (proprio.IsOpen()) proprio.Close();
  }
};

// Record rec of a kept file where it lies in its block (the block read when it is not kept, or
// ends before rec), until the next read of the file. Null as a failed read is false, past the
// end included.
const char* RecordDaPassata(FileTenuto& t, int64_t rec) {
  const int dim = t.f.RecordSize();
  if (rec < 0) return nullptr;
  const int64_t n = RecordBlocco(t), numero = rec / n, dentro = rec - numero * n;
  auto it = t.blocchi.find(numero);
  if (it == t.blocchi.end() || it->second.n < (dentro + 1) * dim) {
    // A file that grew since it was measured is measured again.
    if (rec >= t.record) t.record = t.f.Size();
    if (rec >= t.record) return nullptr;
    const int64_t da = numero * n, a = std::min(t.record, da + n);
    Spazio byte;
    if (it != t.blocchi.end()) {
      byte = std::move(it->second.byte);
    } else if (t.blocchi.size() >= kBlocchiTenuti) {
      // The least used block makes room, and lends its memory.
      auto vecchio = t.blocchi.begin();
      for (auto b = t.blocchi.begin(); b != t.blocchi.end(); ++b)
        if (b->second.uso < vecchio->second.uso) vecchio = b;
      byte = std::move(vecchio->second.byte);
      t.blocchi.erase(vecchio);
    }
    if (!byte) byte = Spazio(static_cast<size_t>(n * dim));
    if (!t.f.ReadAt(da, byte.get(), a - da)) {
      t.blocchi.erase(numero);
      return nullptr;
    }
    Blocco& b = t.blocchi[numero];
    b.byte = std::move(byte);
    b.n = (a - da) * dim;
    it = t.blocchi.find(numero);
  }
  it->second.uso = ++t.uso;
  return it->second.byte.get() + dentro * dim;
}

// Record rec of a kept file into buf; false as a failed read is.
bool LeggiDaPassata(FileTenuto& t, int64_t rec, char* buf) {
  const char* p = RecordDaPassata(t, rec);
  if (p) std::memcpy(buf, p, static_cast<size_t>(t.f.RecordSize()));
  return p != nullptr;
}

// This process wrote bytes [off, off + n) of the file at percorso: the kept blocks take them in.
// A block the write does not reach from its end (a gap in between) is dropped.
void ScrittoNellaPassata(const std::string& percorso, int64_t off, const char* p, int64_t n) {
  if (passata.livello <= 0 || n <= 0) return;
  auto it = passata.file.find(percorso);
  if (it == passata.file.end()) return;
  FileTenuto& t = *it->second;
  const int64_t dim = t.f.RecordSize(), lungo = RecordBlocco(t) * dim;
  for (int64_t numero = off / lungo; numero <= (off + n - 1) / lungo; ++numero) {
    auto b = t.blocchi.find(numero);
    if (b == t.blocchi.end()) continue;
    Blocco& blocco = b->second;
    const int64_t inizio = numero * lungo, da = std::max(off, inizio), a = std::min(off + n, inizio + lungo);
    if (da > inizio + blocco.n) {
      t.blocchi.erase(b);
      continue;
    }
    std::memcpy(blocco.byte.get() + (da - inizio), p + (da - off), static_cast<size_t>(a - da));
    blocco.n = std::max(blocco.n, a - inizio);
  }
  t.record = std::max(t.record, (off + n) / dim);
}

// The file at percorso was cut, emptied or written in a way not known here: its blocks go.
void ScartaBlocchiFile(const std::string& percorso) {
  auto it = passata.file.find(percorso);
  if (it == passata.file.end()) return;
  it->second->blocchi.clear();
  it->second->record = it->second->f.Size();
}

// Writes count records at rec of f, and keeps a pass's blocks of the file in step.
bool ScriviRecordA(TQorFile& f, int64_t rec, const void* buf, int64_t count) {
  if (!f.WriteAt(rec, buf, count)) {
    if (passata.livello > 0) ScartaBlocchiFile(f.Path());
    return false;
  }
  if (passata.livello > 0)
    ScrittoNellaPassata(f.Path(), rec * f.RecordSize(), static_cast<const char*>(buf), count * f.RecordSize());
  return true;
}

// The completeness mark in the header's reserved bytes (layout at the top of qoglDoc.h).
constexpr int kOffMarca = 2906;
constexpr char kFirmaMarca[4] = {'Q', 'D', 'C', '1'};
constexpr int kOffCrcTestata = 2922;
// A key cut short keeps its document when it still holds the progressive (bytes 12 to 15).
constexpr int kFrammentoChiaveMinimo = 16;

// Set by the writers when a file of the set could not be opened or a record not written: the save
// that started it then writes nothing further to that set and says why.
bool scritturaFallita = false;
int codiceFallimento = 0;
std::string motivoFallimento;  // set when the writer itself refused (not an I/O result)

void Fallita(int codice) {
  if (!scritturaFallita) codiceFallimento = codice;
  scritturaFallita = true;
}

// ---------------------------------------------------------------------------------------------
// CRC-32 (the usual polynomial), for the completeness mark

uint32_t Crc32(uint32_t crc, const char* p, size_t n) {
  return crc32x::Crc32(crc, p, n);
}

// A document's identity: random, never 0 (which stands for "not known").
uint32_t NuovaIdentitaDoc() {
  static std::mt19937 caso{std::random_device{}() ^ static_cast<uint32_t>(getpid()) ^
                           static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  uint32_t n = 0;
  while (n == 0) n = caso();
  return n;
}

struct MarcaDoc {
  bool presente = false;
  bool testataIntegra = true;
  int32_t primaRiga = NESSUN_RECORD;
  int32_t righe = 0;
  uint32_t crcRighe = 0;
};

void ScriviMarca(TRecBuf& b, int32_t primaRiga, int32_t righe, uint32_t crcRighe) {
  std::string& s = b.Bytes();
  std::fill(s.begin() + kOffMarca, s.begin() + kOffCrcTestata + 4, '\0');
  s.replace(kOffMarca, 4, kFirmaMarca, 4);
  b.SetI32(kOffMarca + 4, primaRiga);
  b.SetI32(kOffMarca + 8, righe);
  b.SetU32(kOffMarca + 12, crcRighe);
  b.SetU32(kOffCrcTestata, Crc32(0, s.data(), s.size()));
}

MarcaDoc LeggiMarca(const TRecBuf& b) {
  MarcaDoc m;
  if (b.Bytes().compare(kOffMarca, 4, kFirmaMarca, 4) != 0) return m;
  m.presente = true;
  m.primaRiga = b.I32(kOffMarca + 4);
  m.righe = b.I32(kOffMarca + 8);
  m.crcRighe = b.U32(kOffMarca + 12);
  std::string s = b.Bytes();
  s.replace(kOffCrcTestata, 4, 4, '\0');
  m.testataIntegra = Crc32(0, s.data(), s.size()) == b.U32(kOffCrcTestata);
  return m;
}

// ---------------------------------------------------------------------------------------------
// Records

std::string EtichettaAnno(const char* etichetta) { return std::string(etichetta) + FormattaAnnoBreve(DocAttivo.AnnoLavoro); }

// The reason of a failed write, for the user.
std::string MotivoScrittura(int codice) {
  switch (codice) {
    case ioDiskFull: return "disco pieno";
    case ioAccessDenied: return "accesso negato";
    case ioPathNotFound: return "percorso inesistente";
    case ioFileNotFound: return "file inesistente";
    case 0: return "file non creato";
    default: return "errore di I/O " + std::to_string(codice);
  }
}

// Opens a file of the set for reading and writing: six attempts, then the question whether to
// create it empty (a new document creates it without asking). False when it stays closed.
bool ApriScrittura(FileUso& u, const std::string& est, int dim, bool gemello, const char* etichetta, bool nuovo) {
  const std::string percorso = CreaNomeFileDoc(est, gemello);
  if ((u.tenuto = FileDellaPassata(percorso, dim, Uso::Scrittura))) return true;
  TQorFile& f = u.proprio;
  for (int i = 0; i < kTentativi; ++i)
    if (f.OpenReadWrite(percorso, dim)) return true;
  const int codice = f.LastError();
  ControllaIoLettura(percorso);
  if (!ChiediCreaFileVuoto(codice, percorso, EtichettaAnno(etichetta), nuovo)) {
    Fallita(codice);
    return false;
  }
  ScartaBlocchiFile(percorso);
  if (f.Create(percorso, dim)) {
    ScartaBlocchiFile(percorso);
    return true;
  }
  Fallita(f.LastError());
  ControllaIoScrittura(percorso);
  return false;
}

// The record after the last one, counting a record cut short at the end as one: appends go past
// it, so that it stays where its key expects it.
int64_t FineRecord(const TQorFile& f) {
  const int64_t b = f.SizeBytes();
  const int dim = f.RecordSize();
  return b <= 0 ? 0 : (b + dim - 1) / dim;
}

// An append that failed half-way leaves nothing behind.
void TogliCoda(TQorFile& f, int64_t record) {
  if (f.SizeBytes() > record * f.RecordSize() && f.Seek(record)) f.Truncate();
  ScartaBlocchiFile(f.Path());
}

bool LeggiChiaveA(TQorFile& f, int64_t n, RecChiaveDoc& k) {
  TRecBuf b(DIM_CHIAVE_DOC);
  if (!f.ReadAt(n, b.Data())) return false;
  LeggiChiaveRecord(b, k);
  return true;
}
bool ScriviChiaveA(TQorFile& f, int64_t n, const RecChiaveDoc& k) {
  TRecBuf b(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(k, b);
  return ScriviRecordA(f, n, b.Data(), 1);
}
bool LeggiDettaglioA(TQorFile& f, int64_t n, RecDettaglioDoc& d) {
  TRecBuf b(DIM_DETTAGLIO_DOC);
  if (!f.ReadAt(n, b.Data())) return false;
  LeggiDettaglioRecord(b, d);
  return true;
}
bool ScriviDettaglioA(TQorFile& f, int64_t n, const RecDettaglioDoc& d) {
  TRecBuf b(DIM_DETTAGLIO_DOC);
  ScriviDettaglioRecord(d, b);
  return ScriviRecordA(f, n, b.Data(), 1);
}

enum class StatoChiave { Intera, Frammento, Assente };

// Key n of an open key file. A record cut short at the end of the file is read as far as it goes
// (zeros after) when it still holds the progressive; otherwise, like a record past the end, the
// key stays cleared. Frammento either way when bytes of it are there.
StatoChiave LeggiChiaveFile(TQorFile& f, int64_t n, RecChiaveDoc& k) {
  k = ChiaveAzzerata();
  const int64_t byte = f.SizeBytes();
  const int64_t inizio = n * DIM_CHIAVE_DOC;
  if (n < 0 || byte <= inizio) return StatoChiave::Assente;
  if (byte >= inizio + DIM_CHIAVE_DOC) return LeggiChiaveA(f, n, k) ? StatoChiave::Intera : StatoChiave::Frammento;
  TRecBuf b(DIM_CHIAVE_DOC);
  const int64_t parte = byte - inizio;
  if (parte >= kFrammentoChiaveMinimo && f.Seek(0) && f.Seek(n) && f.ReadBytes(b.Data(), parte)) LeggiChiaveRecord(b, k);
  return StatoChiave::Frammento;
}

// Key n of a kept file: from its block when the file holds it whole, else as LeggiChiaveFile reads it.
StatoChiave LeggiChiaveTenuta(FileTenuto& t, int64_t n, RecChiaveDoc& k) {
  if (n >= 0 && n < t.record) {
    if (const char* p = RecordDaPassata(t, n)) {
      k = ChiaveAzzerata();
      LeggiChiaveRecord(TRecBuf(std::string(p, DIM_CHIAVE_DOC)), k);
      return StatoChiave::Intera;
    }
  }
  return LeggiChiaveFile(t.f, n, k);
}

// How a number stands in the files, for a new document: taken when the main key is used or cut
// short, or when it is past the end of the main key file and the twin holds a used key there (the
// main file lost it). A whole free key of the main set is free, whatever the twin says.
bool NumeroOccupato(TQorFile& principale, TQorFile* gemello, int64_t n) {
  RecChiaveDoc k;
  switch (LeggiChiaveFile(principale, n, k)) {
    case StatoChiave::Intera: return !ChiaveLibera(k);
    case StatoChiave::Frammento: return true;
    case StatoChiave::Assente: break;
  }
  return gemello && gemello->IsOpen() && LeggiChiaveFile(*gemello, n, k) != StatoChiave::Assente && !ChiaveLibera(k);
}

// The last record that could hold a number (a used key, or a key cut short) in either key file;
// 0 when none.
int64_t UltimaChiaveFile(TQorFile& f, bool gemello) {
  if (!f.IsOpen()) return 0;
  const int64_t fine = FineRecord(f);
  RecChiaveDoc k;
  for (int64_t i = fine - 1; i >= 1; --i) {
    const StatoChiave s = LeggiChiaveFile(f, i, k);
    if (s == StatoChiave::Frammento && !gemello) return i;
    if (s != StatoChiave::Assente && !ChiaveLibera(k)) return i;
  }
  return 0;
}

// The first line of a kept file as the line reader gives it (a LF ends it, a CR before it or at
// the end of the file goes); letta false when the file is empty. False when the first line is
// longer than what is read here at once (the line reader reads it then) or the file is unreadable.
bool PrimaRigaTenuta(TQorFile& f, std::string& riga, bool& letta) {
  char buf[256];
  const int64_t dim = f.SizeBytes();
  const int64_t n = std::min<int64_t>(dim, sizeof buf);
  if (dim < 0 || (n > 0 && !f.ReadAt(0, buf, n))) return false;
  const void* nl = std::memchr(buf, '\n', static_cast<size_t>(n));
  if (!nl && n < dim) return false;
  size_t fine = nl ? static_cast<size_t>(static_cast<const char*>(nl) - buf) : static_cast<size_t>(n);
  if (fine > 0 && buf[fine - 1] == '\r') --fine;
  riga.assign(buf, fine);
  letta = n > 0;
  return true;
}

// The first line of a text file as an integer; false when missing or not a number. A file only
// ever written in place (a lines count, not a last number, which is written aside) may be read
// through a pass's kept file (tenuto).
bool LeggiPrimoNumero(const std::string& percorso, int32_t& n, bool tenuto = false) {
  std::string riga;
  bool letta = false;
  FileTenuto* t = tenuto ? FileDellaPassata(percorso, 1, Uso::Lettura) : nullptr;
  if (t && PrimaRigaTenuta(t->f, riga, letta)) {
    ControllaIoLettura(percorso);
  } else {
    TQorTextFile f;
    if (!f.OpenRead(percorso)) {
      ControllaIoLettura("");
      return false;
    }
    letta = f.ReadLine(riga);
    f.Close();
    ControllaIoLettura(percorso);
  }
  if (!letta) return false;
  bool errore = false;
  n = LeggiIntero(TogliSpazi(riga), errore);
  return !errore && TestoNonVuoto(riga);
}

// One number as the whole of a text file, written aside.
bool ScriviPrimoNumero(const std::string& percorso, int32_t n) {
  const bool ok = WriteWholeFile(percorso, std::to_string(n) + "\r\n");
  ControllaIoScrittura(percorso);
  return ok;
}

// The highest number that a key of either set holds (or a key cut short at the end of the main
// file), 0 when none.
int32_t UltimoNumeroDaChiavi() {
  TQorFile p, g;
  if (!p.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) ControllaIoLettura("");
  if (!g.OpenRead(CreaNomeFileDoc("KEY", true), DIM_CHIAVE_DOC)) ControllaIoLettura("");
  const int64_t ultimo = std::max(UltimaChiaveFile(p, false), UltimaChiaveFile(g, true));
  p.Close();
  g.Close();
  ControllaIoLettura("");
  return static_cast<int32_t>(std::min<int64_t>(ultimo, NumeroDocMassimo));
}

enum class EsitoNumero { Letto, DaChiavi };

// The last number without taking the lock. A number no key can carry is a damaged file: said so
// with its name, and the keys give the number instead.
EsitoNumero LeggiUltimoNumero(int32_t& ultimo, bool avvisa) {
  const std::string percorso = CreaNomeFileDoc("NID", false);
  if (LeggiPrimoNumero(percorso, ultimo)) {
    if (ultimo < 0) ultimo = 0;
    if (ultimo <= NumeroDocMassimo) return EsitoNumero::Letto;
    const std::string testo = "Il file " + ExtractFileName(percorso) + " è danneggiato: l'ultimo numero " +
                              std::to_string(ultimo) + " supera il massimo (" + std::to_string(NumeroDocMassimo) +
                              "), non viene usato";
    ScriviLogDebugArchivi(percorso + " " + testo);
    if (avvisa) MostraErrore(testo);
  }
  // Without a readable last number the keys tell which numbers are taken: a 1 here would hand
  // out a number that is already in use.
  ultimo = UltimoNumeroDaChiavi();
  ScriviLogDebugArchivi(percorso + " non leggibile: ultimo numero preso dal file Key (" + std::to_string(ultimo) + ")");
  return EsitoNumero::DaChiavi;
}

// ---------------------------------------------------------------------------------------------
// The line list in memory, kept aside while the other set is read

std::vector<RecRigaDoc> CopiaRighe() {
  std::vector<RecRigaDoc> v;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(*r);
  return v;
}

void RimettiRighe(const std::vector<RecRigaDoc>& v) {
  SvuotaRighe();
  for (const RecRigaDoc& r : v) {
    RecRigaDoc* n = NuovaRiga();
    *n = r;
    n->Psucc = n->Pprec = nullptr;
    AccodaRiga(n);
  }
}

bool StesseRighe(const std::vector<RecRigaDoc>& a, const std::vector<RecRigaDoc>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i].Riga == b[i].Riga)) return false;
  return true;
}

// What the last line read (LeggiRigheDocumento) found: lines and the CRC of their stored bytes.
struct LettiRighe {
  int32_t righe = 0;
  uint32_t crc = 0;
  int32_t annullate = 0;  // lines of the chain marked cancelled (a deletion stopped half way)
};
LettiRighe ultimaLetturaRighe;

// What the last line write (ScriviRighe) left, for the header's mark.
struct ScrittiRighe {
  bool valido = false;
  bool gemello = false;
  int32_t primo = NESSUN_RECORD;
  int32_t righe = 0;
  uint32_t crc = 0;
};
ScrittiRighe ultimaScritturaRighe;

// The main set's new lines as a save encoded them, for the twin's part of the same save: the same
// records but for the next-record numbers, which follow the twin's own end. Kept only while
// SalvaDocumento runs (per), and only for the document and list they were made from.
struct RigheCodificate {
  bool per = false;
  bool valide = false;
  int32_t numero = 0;
  int64_t righe = 0;
  std::string blocco;
  uint32_t crc = 0;
};
RigheCodificate righeCodificate;
constexpr int kOffSuccRiga = 183;  // the next record's number in a lines record

// The last header written, and the first line its mark names: a key that then points at other
// lines (the writers called one by one, lines after header) gets a header that fits them.
struct ScrittaTestata {
  bool valido = false;
  bool gemello = false;
  int32_t record = NESSUN_RECORD;
  int32_t primaRiga = NESSUN_RECORD;
};
ScrittaTestata ultimaTestata;

// The mark of the chain from record primo as the file holds it; false when the chain does not
// end cleanly in the document's own lines (the header then goes without a mark).
bool MarcaDaFile(bool gemello, int32_t primo, ScrittiRighe& m) {
  m = ScrittiRighe{true, gemello, primo, 0, 0};
  if (primo == NESSUN_RECORD) return true;
  TQorFile f;
  if (!f.OpenRead(CreaNomeFileDoc("DTT", gemello), DIM_DETTAGLIO_DOC)) {
    ControllaIoLettura("");
    return false;
  }
  const int64_t n = f.Size();
  TRecBuf b(DIM_DETTAGLIO_DOC);
  int64_t rec = primo;
  bool ok = false;
  for (int64_t passi = 0; rec >= 0 && rec < n && passi <= n; ++passi) {
    if (!f.ReadAt(rec, b.Data())) break;
    const int32_t prog = b.I32(187);
    if (prog != DocAttivo.NumDocAttivo && prog > 0 && DocAttivo.NumDocAttivo > 0) break;
    m.crc = Crc32(m.crc, b.Bytes().data(), DIM_RIGA_LISTA);
    ++m.righe;
    rec = b.I32(183);
    if (rec == NESSUN_RECORD) {
      ok = true;
      break;
    }
  }
  f.Close();
  ControllaIoLettura("");
  return ok;
}

// The key of the twin set that a save of the current document writes through: the twin's own
// record numbers for a document it already holds (its unchanged lines are then not written
// again), otherwise none, so that header and lines are appended there. Every other field follows
// the main key.
RecChiaveDoc ChiaveGemello(bool nuovo, const RecChiaveDoc& principale) {
  RecChiaveDoc k = principale;
  k.RecordTestata = NESSUN_RECORD;
  k.RecordRiga = NESSUN_RECORD;
  if (nuovo) return k;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("KEY", true), DIM_CHIAVE_DOC)) {
    RecChiaveDoc g;
    if (LeggiChiaveFile(f, DocAttivo.NumDocAttivo, g) == StatoChiave::Intera && !ChiaveLibera(g) &&
        g.Progressivo == DocAttivo.NumDocAttivo) {
      k.RecordTestata = g.RecordTestata;
      k.RecordRiga = g.RecordRiga;
    }
    f.Close();
  }
  ControllaIoLettura("");
  return k;
}

// ---------------------------------------------------------------------------------------------
// Writers on a given key: each appends, the key write commits (qoglDoc.h)

bool RigheDiverse(const RecRigaLista& a, const RecRigaLista& b) {
  return a.Codice != b.Codice || a.Descrizione != b.Descrizione || a.UnitaMisura != b.UnitaMisura ||
         a.Quantita != b.Quantita || a.Colli != b.Colli || a.Prezzo != b.Prezzo || a.Costo != b.Costo ||
         a.CodiceIva != b.CodiceIva || a.Sconto1 != b.Sconto1 || a.Sconto2 != b.Sconto2 || a.Sconto3 != b.Sconto3 ||
         a.CategoriaA != b.CategoriaA || a.CategoriaB != b.CategoriaB || a.CategoriaC != b.CategoriaC ||
         a.CategoriaMerc != b.CategoriaMerc;
}

// The item a line is stored with: the one looked up for it, else the one its look-up finds now
// (cached as the look-up caches it). A line no routine happened to look up before the save (no
// packaging contribution, no price asked) still keeps its item, which later gets back what the
// line took even after that item is recoded and its old code given to another.
int32_t CodiceArticoloRiga(const RecRigaDoc* r) {
  const ELEM* e = r->Articolo ? r->Articolo : LeggiArticoloRiga(const_cast<RecRigaDoc*>(r));
  return e ? e->CodiceInt : NESSUN_RECORD;
}

// Appends the lines as one chained block and points the key at it; lines equal in every stored
// field to the chain the key points to are kept instead. True when the lines changed (by the
// fields that count for the statistics, or in number).
bool ScriviRighe(RecChiaveDoc& k, bool nuovo, bool gemello) {
  ultimaScritturaRighe = ScrittiRighe{};
  if (!ListaRigheDoc.PrimaRigaDoc) {
    const bool aveva = k.RecordRiga != NESSUN_RECORD;
    k.RecordRiga = NESSUN_RECORD;
    ultimaScritturaRighe = ScrittiRighe{true, gemello, NESSUN_RECORD, 0, 0};
    return aveva;
  }
  FileUso u;
  if (!ApriScrittura(u, "DTT", DIM_DETTAGLIO_DOC, gemello, "Archivio dettaglio doc. anno '", nuovo)) return false;
  TQorFile& f = u.f();
  const int64_t dimensionePrima = f.Size();

  // The chain the key points to, compared line by line.
  bool modificate = false, uguali = true;
  uint32_t crcVecchie = 0;
  {
    int64_t rec = k.RecordRiga;
    TRecBuf b(DIM_DETTAGLIO_DOC);
    RecDettaglioDoc d;
    const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc;
    bool finita = false;  // the chain ended exactly with the list
    for (int64_t passi = 0;; ++passi) {
      if (!r) {
        finita = rec == NESSUN_RECORD;
        break;
      }
      if (rec < 0 || rec >= dimensionePrima || passi > dimensionePrima || !f.ReadAt(rec, b.Data())) break;
      LeggiDettaglioRecord(b, d);
      if (d.Progressivo != DocAttivo.NumDocAttivo && d.Progressivo > 0 && DocAttivo.NumDocAttivo > 0) {
        RegistraLogDocumento(f.Path() + "ERRORE >>> NUM. DOC. DIVERSO <<< LETNUMDOC=" + std::to_string(DocAttivo.NumDocAttivo) +
                             " .NumDoc=" + std::to_string(d.Progressivo));
        break;
      }
      if (RigheDiverse(d.Riga, r->Riga)) modificate = true;
      if (!(d.Riga == r->Riga) || d.CodiceArticolo != CodiceArticoloRiga(r) || d.Progressivo != DocAttivo.NumDocAttivo)
        uguali = false;
      crcVecchie = Crc32(crcVecchie, b.Bytes().data(), DIM_RIGA_LISTA);
      rec = d.Succ;
      r = r->Psucc;
    }
    if (!finita) modificate = true, uguali = false;
  }
  if (uguali) {
    u.Chiudi();
    ControllaIoLettura("");
    ultimaScritturaRighe = ScrittiRighe{true, gemello, k.RecordRiga, ContaRighe(), crcVecchie};
    return modificate;
  }

  // The new chain, after everything the file holds (and after a record cut short).
  const int64_t base = FineRecord(f);
  int32_t conteggio = 0;
  if (!gemello) LeggiContaRighe(conteggio, false);  // tells whether the file lost records
  std::string blocco;
  uint32_t crc = 0;
  int64_t rec = base;
  RigheCodificate& codificate = righeCodificate;
  if (gemello && codificate.valide && codificate.numero == DocAttivo.NumDocAttivo && codificate.righe == ContaRighe()) {
    // The main set's records, each pointing at the next one of this file (taken: they serve once).
    TRecBuf tutte(std::move(codificate.blocco));
    codificate.valide = false;
    crc = codificate.crc;
    for (int64_t k = 0; k < codificate.righe; ++k, ++rec)
      tutte.SetI32(static_cast<size_t>(k * DIM_DETTAGLIO_DOC + kOffSuccRiga),
                   k + 1 < codificate.righe ? static_cast<int32_t>(rec + 1) : NESSUN_RECORD);
    blocco = std::move(tutte.Bytes());
  } else {
    TRecBuf b(DIM_DETTAGLIO_DOC);
    blocco.reserve(static_cast<size_t>(ContaRighe()) * DIM_DETTAGLIO_DOC);
    RecDettaglioDoc d;  // one for every line: its texts keep their room from line to line
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc, ++rec) {
      d.Riga = r->Riga;
      d.Succ = r->Psucc ? static_cast<int32_t>(rec + 1) : NESSUN_RECORD;
      d.Progressivo = DocAttivo.NumDocAttivo;
      d.CodiceArticolo = CodiceArticoloRiga(r);
      d.Stato = 'N';
      ScriviDettaglioRecord(d, b);
      crc = Crc32(crc, b.Bytes().data(), DIM_RIGA_LISTA);
      blocco += b.Bytes();
    }
  }
  const int64_t righe = rec - base;
  // The twin's save takes the main set's records over (kept, not copied).
  const std::string* dati = &blocco;
  if (!gemello && codificate.per) {
    codificate = {true, true, DocAttivo.NumDocAttivo, righe, std::move(blocco), crc};
    dati = &codificate.blocco;
  }
  // In the main set the lines reach the disk before the key that will point at them.
  if (rec > NESSUN_RECORD || !ScriviRecordA(f, base, dati->data(), righe) || (!gemello && !f.Flush())) {
    Fallita(rec > NESSUN_RECORD ? ioDiskFull : f.LastError());
    TogliCoda(f, base);
    u.Chiudi();
    ControllaIoScrittura(f.Path());
    return false;
  }
  u.Chiudi();
  ControllaIoScrittura(f.Path());
  k.RecordRiga = static_cast<int32_t>(base);
  ultimaScritturaRighe = ScrittiRighe{true, gemello, k.RecordRiga, static_cast<int32_t>(righe), crc};
  const int32_t dimensione = static_cast<int32_t>(rec);
  if (gemello) {
    ScriviContaRighe(dimensione, true);
  } else {
    const bool corto = dimensionePrima < conteggio;
    if (corto) {
      std::string data;
      LeggiDataProgramma(data);
      RegistraLogDocumento(f.Path() + " ERRORE >>> Numero di record su file <<< FileSize=" +
                           std::to_string(dimensionePrima) + " UltmFileSize=" + std::to_string(conteggio) +
                           " LetNumDoc=" + std::to_string(DocAttivo.NumDocAttivo) + " [v." + data + "]");
    }
    if (corto || conteggio < dimensione) ScriviContaRighe(dimensione, false);
  }
  return true;
}

// The number of each header record of a header file (its bytes 2977-2980) when marked 'N' (byte
// 2981), else -1, kept per file: every save of a new document checks that no header stands beyond
// the end of the key file, and reading every header's tail at each save made a year's saves cost
// the square of its documents. Kept while the file is the same (device, inode) and changed since
// only by this process's appends, which add their numbers; anything else (another station's save,
// a cut, a copy over it: the size or the time moved) reads the tails again.
struct CodeTestate {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t dimensione = -1;
  timespec modifica{};
  std::vector<int32_t> numeri;
};

std::map<std::string, CodeTestate>& CacheCode() {
  static std::map<std::string, CodeTestate> c;
  return c;
}

bool Invariato(const struct stat& st, const CodeTestate& c) {
  return c.dimensione == st.st_size && c.dev == st.st_dev && c.ino == st.st_ino &&
         c.modifica.tv_sec == st.st_mtim.tv_sec && c.modifica.tv_nsec == st.st_mtim.tv_nsec;
}

void Fotografa(const struct stat& st, CodeTestate& c) {
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.dimensione = st.st_size;
  c.modifica = st.st_mtim;
}

int32_t NumeroInCoda(const char* coda) {
  if (coda[4] != 'N') return -1;
  const auto* u = reinterpret_cast<const unsigned char*>(coda);
  return static_cast<int32_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24));
}

// Bytes [off, off + n) of f, whatever its record size (of which both are multiples).
bool LeggiByteA(TQorFile& f, int64_t off, void* p, int64_t n) {
  const int dim = f.RecordSize();
  return off % dim == 0 && n % dim == 0 && f.ReadAt(off / dim, p, n / dim);
}

// The numbers of f's whole header records; null when they cannot be read.
const std::vector<int32_t>* NumeriTestate(TQorFile& f) {
  struct stat st{};
  if (!StatoFileAperto(f, st)) return nullptr;
  CodeTestate& c = CacheCode()[f.Path()];
  if (Invariato(st, c)) return &c.numeri;
  c = CodeTestate{};
  const int64_t record = st.st_size / DIM_TESTATA_DOC;
  c.numeri.reserve(static_cast<size_t>(record));
  constexpr int64_t kBlocco = 256;  // records per read
  // No larger than the file: a series of a few documents reads (and zeroes) a few records, not 750 KiB.
  std::vector<char> blocco(static_cast<size_t>(std::min(kBlocco, record) * DIM_TESTATA_DOC));
  for (int64_t r = 0; r < record; r += kBlocco) {
    const int64_t n = std::min(kBlocco, record - r);
    if (!LeggiByteA(f, r * DIM_TESTATA_DOC, blocco.data(), n * DIM_TESTATA_DOC)) {
      CacheCode().erase(f.Path());
      return nullptr;
    }
    for (int64_t i = 0; i < n; ++i) c.numeri.push_back(NumeroInCoda(blocco.data() + i * DIM_TESTATA_DOC + 2977));
  }
  Fotografa(st, c);
  return &c.numeri;
}

// Before this process appends headers to f: whether the kept numbers are the file's.
bool NumeriAggiornati(TQorFile& f) {
  auto it = CacheCode().find(f.Path());
  struct stat st{};
  return it != CacheCode().end() && StatoFileAperto(f, st) && Invariato(st, it->second);
}

// After this process appended the headers in `bytes` at record `da` of f (aggiornati: what
// NumeriAggiornati said before): their numbers join the kept ones; otherwise these are dropped.
void AggiuntiNumeri(TQorFile& f, bool aggiornati, int64_t da, const std::string& bytes) {
  auto it = CacheCode().find(f.Path());
  if (it == CacheCode().end()) return;
  CodeTestate& c = it->second;
  struct stat st{};
  if (!aggiornati || static_cast<int64_t>(c.numeri.size()) != da || !StatoFileAperto(f, st) ||
      st.st_size != static_cast<off_t>((da * DIM_TESTATA_DOC) + static_cast<int64_t>(bytes.size()))) {
    CacheCode().erase(it);
    return;
  }
  for (size_t p = 0; p + DIM_TESTATA_DOC <= bytes.size(); p += DIM_TESTATA_DOC)
    c.numeri.push_back(NumeroInCoda(bytes.data() + p + 2977));
  Fotografa(st, c);
}

// Appends the header, with its mark, and points the key at it.
void ScriviTestata(RecChiaveDoc& k, bool nuovo, bool gemello) {
  // The mark describes the chain the key points to: the one just written, or the file's own.
  ScrittiRighe m = ultimaScritturaRighe;
  bool marca = m.valido && m.gemello == gemello && m.primo == k.RecordRiga;
  if (!marca) marca = MarcaDaFile(gemello, k.RecordRiga, m);
  ultimaScritturaRighe = ScrittiRighe{};
  FileUso u;
  if (!ApriScrittura(u, "TST", DIM_TESTATA_DOC, gemello, "Archivio testata doc. anno '", nuovo)) return;
  TQorFile& f = u.f();
  const int64_t n = FineRecord(f);
  TestataDoc.Stato = 'N';
  TestataDoc.Progressivo = DocAttivo.NumDocAttivo;
  TestataDoc.Progressivo2 = DocAttivo.NumDocAttivo;
  TRecBuf b(DIM_TESTATA_DOC);
  ScriviTestataRecord(TestataDoc, b);
  if (marca) ScriviMarca(b, m.primo, m.righe, m.crc);
  const bool aggiornati = NumeriAggiornati(f);
  if (n >= NESSUN_RECORD || !ScriviRecordA(f, n, b.Data(), 1) || (!gemello && !f.Flush())) {
    Fallita(n >= NESSUN_RECORD ? ioDiskFull : f.LastError());
    TogliCoda(f, n);
  } else {
    AggiuntiNumeri(f, aggiornati, n, b.Bytes());
    k.RecordTestata = static_cast<int32_t>(n);
    ultimaTestata = ScrittaTestata{true, gemello, k.RecordTestata, k.RecordRiga};
  }
  u.Chiudi();
  ControllaIoScrittura(f.Path());
}

// Why the current number cannot be given a key in a key file of fine records (a cut-short last
// one counted), empty when it can: beyond the highest number, or so far beyond the end that the
// free keys in between would fill the disk (a damaged last number asks for that).
std::string NumeroNonAmmesso(int64_t fine) {
  if (DocAttivo.NumDocAttivo > NumeroDocMassimo)
    return "il numero supera il massimo (" + std::to_string(NumeroDocMassimo) + ")";
  if (DocAttivo.NumDocAttivo - fine > BucoChiaviMassimo)
    return "il numero supera di oltre " + std::to_string(BucoChiaviMassimo) + " l'ultimo del file " +
           ExtractFileName(CreaNomeFileDoc("KEY", false));
  return "";
}

std::string NumeroNonAmmessoSet() {
  FileUso u;
  int64_t fine = 0;
  if (u.ApriLettura(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
    fine = FineRecord(u.f());
    u.Chiudi();
  }
  ControllaIoLettura("");
  return NumeroNonAmmesso(fine);
}

// The newest whole header of each number from `da` on in one set's header file (record
// `escluso`, the one this save has just appended, left out), with the first line of its chain:
// the mark's, or for a header without one the head of the newest chain of that number in the
// lines file (line records from `righeDa` on, the chain this save has just appended, left out). A
// key lost past the end of its file is rebuilt from them, never written free.
struct TestataTrovata {
  int32_t record = NESSUN_RECORD;
  int32_t primaRiga = NESSUN_RECORD;
  RecTestataDoc testata;
};

std::map<int32_t, TestataTrovata> TestateDa(bool gemello, int64_t da, int64_t escluso, int64_t righeDa) {
  std::map<int32_t, TestataTrovata> trovate;
  FileUso u;
  if (!u.ApriLettura(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC)) {
    ControllaIoLettura("");
    return trovate;
  }
  TQorFile& f = u.f();
  const std::vector<int32_t>* numeri = NumeriTestate(f);
  const int64_t record = numeri ? static_cast<int64_t>(numeri->size()) : 0;
  std::vector<int32_t> senzaMarca;
  TRecBuf b(DIM_TESTATA_DOC);
  for (int64_t r = record - 1; r >= 0; --r) {
    if (r == escluso) continue;
    int32_t prog = (*numeri)[static_cast<size_t>(r)];
    if (prog < da || prog < 1 || prog > NumeroDocMassimo || trovate.count(prog)) continue;
    if (!LeggiByteA(f, r * DIM_TESTATA_DOC, b.Data(), DIM_TESTATA_DOC)) break;
    // The record as it is now decides.
    prog = NumeroInCoda(b.Data() + 2977);
    if (prog < da || prog < 1 || prog > NumeroDocMassimo || trovate.count(prog)) continue;
    const MarcaDoc m = LeggiMarca(b);
    if (m.presente && !m.testataIntegra) continue;
    TestataTrovata& t = trovate[prog];
    t.record = static_cast<int32_t>(r);
    LeggiTestataRecord(b, t.testata);
    if (m.presente)
      t.primaRiga = m.primaRiga;
    else
      senzaMarca.push_back(prog);
  }
  u.Chiudi();
  ControllaIoLettura("");
  if (senzaMarca.empty()) return trovate;
  // Headers of the original program carry no mark: their chain is the newest one of the number
  // whose head no line of the same number points to.
  TQorFile d;
  if (!d.OpenRead(CreaNomeFileDoc("DTT", gemello), 1)) {
    ControllaIoLettura("");
    return trovate;
  }
  const int64_t righe = d.SizeBytes() / DIM_DETTAGLIO_DOC;
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> catene;  // number -> (record, next)
  for (int32_t prog : senzaMarca) catene[prog];
  for (int64_t r = 0; r < std::min(righe, righeDa); ++r) {
    char c[8];
    char stato = 0;
    if (!d.ReadAt(r * DIM_DETTAGLIO_DOC + 183, c, 8) || !d.ReadAt(r * DIM_DETTAGLIO_DOC + 216, &stato, 1)) break;
    const std::string v(c, 8);
    const TRecBuf x(v);
    auto it = catene.find(x.I32(4));
    if (stato == 'N' && it != catene.end()) it->second.emplace_back(static_cast<int32_t>(r), x.I32(0));
  }
  d.Close();
  ControllaIoLettura("");
  for (auto& [prog, linee] : catene) {
    std::set<int32_t> puntate;
    for (const auto& [r, succ] : linee) puntate.insert(succ);
    for (auto it = linee.rbegin(); it != linee.rend(); ++it)
      if (!puntate.count(it->first)) {
        trovate[prog].primaRiga = it->first;
        break;
      }
  }
  return trovate;
}

// Of those headers, the ones that are documents: a header whose save was stopped before its key
// was written is none. A number is known to have been given when the last number of either set
// reaches it, or when the other set holds a key for it.
std::map<int32_t, TestataTrovata> DocumentiSenzaChiave(bool gemello, int64_t da, int64_t escluso, int64_t righeDa) {
  std::map<int32_t, TestataTrovata> testate = TestateDa(gemello, da, escluso, righeDa);
  if (testate.empty()) return testate;
  int32_t ultimo = 0;
  for (bool g : {false, true}) {
    int32_t n = 0;
    if (LeggiPrimoNumero(CreaNomeFileDoc("NID", g), n) && n <= NumeroDocMassimo) ultimo = std::max(ultimo, n);
  }
  FileUso altro;
  if (!altro.ApriLettura(CreaNomeFileDoc("KEY", !gemello), DIM_CHIAVE_DOC)) ControllaIoLettura("");
  for (auto it = testate.begin(); it != testate.end();) {
    RecChiaveDoc k;
    const bool dato = it->first <= ultimo || (altro.Aperto() && LeggiChiaveFile(altro.f(), it->first, k) != StatoChiave::Assente &&
                                              !ChiaveLibera(k));
    it = dato ? std::next(it) : testate.erase(it);
  }
  return testate;
}

// The key of a document rebuilt from its header.
RecChiaveDoc ChiaveDaTestata(int32_t n, const TestataTrovata& t) {
  RecChiaveDoc k = ChiaveAzzerata();
  k.RecordTestata = t.record;
  k.RecordRiga = t.primaRiga;
  k.CodiceDestinatario = t.testata.CodiceDestinatario;
  k.Progressivo = n;
  k.NumeroDoc = t.testata.NumeroDoc;
  k.SegniUscita = t.testata.SegniUscita;
  k.Incassato = t.testata.Incassato;
  k.Aggiornamenti = t.testata.Aggiornamenti;
  k.DataChiave = ChiaveData(t.testata.GiornoDoc, t.testata.MeseDoc, t.testata.AnnoDoc);
  k.Stato = 'N';
  return k;
}

// Writes the key: the commit of the set. spostato tells whether a new document had to move past
// used keys.
void ScriviChiave(RecChiaveDoc& k, bool nuovo, bool gemello, bool& spostato) {
  spostato = false;
  if (DocAttivo.NumDocAttivo < 1) {
    RegistraLogDocumento("ERRORE >>> NUM. DOC. Minore di Zero <<< LETNUMDOC=" + std::to_string(DocAttivo.NumDocAttivo) +
                         " Testata.NumDoc=" + std::to_string(TestataDoc.Progressivo));
    DocAttivo.NumDocAttivo = nuovo ? 1 : (TestataDoc.Progressivo < 1 ? 1 : TestataDoc.Progressivo);
  }
  k.NumeroDoc = TestataDoc.NumeroDoc;
  k.SegniUscita = TestataDoc.SegniUscita;
  k.Incassato = TestataDoc.Incassato;
  k.Aggiornamenti = TestataDoc.Aggiornamenti;
  k.DataChiave = ChiaveData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
  if (ultimaTestata.valido && ultimaTestata.gemello == gemello && ultimaTestata.record == k.RecordTestata &&
      ultimaTestata.primaRiga != k.RecordRiga) {
    ScriviTestata(k, nuovo, gemello);
    if (scritturaFallita) return;
  }
  ultimaTestata = ScrittaTestata{};
  FileUso u;
  if (!ApriScrittura(u, "KEY", DIM_CHIAVE_DOC, gemello, "Archivio Key doc. anno '", nuovo)) return;
  TQorFile& f = u.f();
  RecChiaveDoc altra;
  // Past the end of the key file, the headers say which numbers are documents (the key file was
  // lost or cut): they are neither given to a new document nor written as free keys.
  const int64_t fineChiavi = FineRecord(f);
  std::map<int32_t, TestataTrovata> testate;
  // A new document's lines, just appended, carry the number it was proposed at.
  if (DocAttivo.NumDocAttivo >= fineChiavi)
    testate = DocumentiSenzaChiave(gemello, fineChiavi, k.RecordTestata, nuovo ? k.RecordRiga : NESSUN_RECORD);
  if (nuovo && !gemello) {
    // The twin follows the main set's number; only the main set decides it.
    FileUso g;
    if (!g.ApriLettura(CreaNomeFileDoc("KEY", true), DIM_CHIAVE_DOC)) ControllaIoLettura("");
    while (DocAttivo.NumDocAttivo <= NumeroDocMassimo &&
           (NumeroOccupato(f, &g.f(), DocAttivo.NumDocAttivo) ||
            (DocAttivo.NumDocAttivo >= fineChiavi && testate.count(DocAttivo.NumDocAttivo)))) {
      ++DocAttivo.NumDocAttivo;
      spostato = true;
    }
  }
  const int64_t intere = f.Size();
  const int64_t fine = FineRecord(f);  // a key cut short at the end keeps its place
  motivoFallimento = NumeroNonAmmesso(fine);
  if (!motivoFallimento.empty()) {
    Fallita(0);
    u.Chiudi();
    return;
  }
  if (fine < DocAttivo.NumDocAttivo) {
    // The numbers in between become free keys carrying their own numbers, in one write. A number
    // the other set holds a document for gets that key without its record numbers: it reads as
    // damaged here, so the read takes the document whole from the other set and writes it back.
    // A number only this set's headers know gets its key back from its newest header.
    FileUso altro;
    if (!altro.ApriLettura(CreaNomeFileDoc("KEY", !gemello), DIM_CHIAVE_DOC)) ControllaIoLettura("");
    TQorFile& altroSet = altro.f();
    std::string blocco;
    TRecBuf b(DIM_CHIAVE_DOC);
    int ricostruite = 0;
    for (int64_t i = fine; i < DocAttivo.NumDocAttivo; ++i) {
      RecChiaveDoc chiave = ChiaveAzzerata();
      chiave.Progressivo = static_cast<int32_t>(i);
      RecChiaveDoc nellAltro;
      if (i > 0 && altroSet.IsOpen() && LeggiChiaveFile(altroSet, i, nellAltro) == StatoChiave::Intera &&
          !ChiaveLibera(nellAltro)) {
        chiave = nellAltro;
        chiave.RecordTestata = chiave.RecordRiga = NESSUN_RECORD;
        chiave.Progressivo = static_cast<int32_t>(i);
        chiave.Stato = 'N';
        ++ricostruite;
      } else if (auto t = testate.find(static_cast<int32_t>(i)); t != testate.end()) {
        chiave = ChiaveDaTestata(static_cast<int32_t>(i), t->second);
        ++ricostruite;
      }
      ScriviChiaveRecord(chiave, b);
      blocco += b.Bytes();
    }
    if (ricostruite > 0)
      RegistraLogDocumento(f.Path() + " ERRORE >>> Key mancanti dal " + std::to_string(fine) + " <<< " +
                           std::to_string(ricostruite) + " ricostruite dalle testate e dalla copia di sicurezza");
    if (!ScriviRecordA(f, fine, blocco.data(), DocAttivo.NumDocAttivo - fine)) {
      Fallita(f.LastError());
      TogliCoda(f, fine);
      u.Chiudi();
      ControllaIoScrittura(f.Path());
      return;
    }
  } else if (!gemello && TipoDocInInsieme(TipiDocControlloSequenza) && DocAttivo.NumDocAttivo > 1 &&
             TestataDoc.NumeroDoc > 0 && DocAttivo.NumDocAttivo - 1 < intere &&
             LeggiChiaveA(f, DocAttivo.NumDocAttivo - 1, altra) && !ChiaveLibera(altra)) {
    if (altra.NumeroDoc >= TestataDoc.NumeroDoc)
      MostraAttenzione("Il numero del documento precedente è maggiore rispetto quello del documento attivo.");
    if (altra.DataChiave > k.DataChiave)
      MostraAttenzione("La data del documento precedente è successiva a quella del documento attivo. \r\nDoc. N." +
                       std::to_string(altra.Progressivo) + " del " + FormattaChiaveData(altra.DataChiave) +
                       " - Doc. N." + std::to_string(DocAttivo.NumDocAttivo) + " del >>> " +
                       FormattaChiaveData(k.DataChiave) + " <<<");
  }
  k.Stato = 'N';
  k.Progressivo = DocAttivo.NumDocAttivo;
  if (!ScriviChiaveA(f, DocAttivo.NumDocAttivo, k)) {
    Fallita(f.LastError());
    // A key appended only in part is no key: the file ends where it did.
    if (DocAttivo.NumDocAttivo >= fine) TogliCoda(f, std::max<int64_t>(fine, intere));
  } else if (!gemello && !f.Flush()) {
    // The key makes the save count: a save that returned must not come back as the old document
    // after a power cut.
    Fallita(f.LastError());
  }
  u.Chiudi();
  ControllaIoScrittura(f.Path());
}

// One set of the current document, written in the order that makes the key the commit. False
// when a write failed; the key is then not written.
bool ScriviSet(RecChiaveDoc& k, bool nuovo, bool gemello, bool& modificate, bool& spostato) {
  modificate = ScriviRighe(k, nuovo, gemello);
  if (scritturaFallita) return false;
  ScriviTestata(k, nuovo, gemello);
  if (scritturaFallita) return false;
  ScriviChiave(k, nuovo, gemello, spostato);
  return !scritturaFallita;
}

std::string MotivoFallimento() { return motivoFallimento.empty() ? MotivoScrittura(codiceFallimento) : motivoFallimento; }

void AzzeraFallimento() {
  scritturaFallita = false;
  codiceFallimento = 0;
  motivoFallimento.clear();
}

// ---------------------------------------------------------------------------------------------
// Reading one set, and judging what it gave

enum class EsitoSet { Libero, Integro, TestataDanneggiata, RigheDanneggiate };

struct LetturaSet {
  EsitoSet esito = EsitoSet::Libero;
  bool perso = false;   // the key is missing past the end of its file, or cut short
  std::string errore;   // what is wrong, for the lists
};

// Reads key, header and lines of NumDocAttivo from one set into ChiaveDoc, TestataDoc and
// ListaRigheDoc, without locks and without messages, and tells whether they make a whole document.
LetturaSet LeggiSet(bool gemello) {
  LetturaSet l;
  AzzeraChiave();
  if (DocAttivo.NumDocAttivo <= 0) DocAttivo.NumDocAttivo = 1;
  {
    TQorFile proprio;
    FileTenuto* tenuto = FileDellaPassata(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC, qoglDoc::Uso::Lettura);
    TQorFile& f = tenuto ? tenuto->f : proprio;
    if (tenuto || f.OpenRead(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC)) {
      const StatoChiave s =
          tenuto ? LeggiChiaveTenuta(*tenuto, DocAttivo.NumDocAttivo, ChiaveDoc) : LeggiChiaveFile(f, DocAttivo.NumDocAttivo, ChiaveDoc);
      l.perso = s != StatoChiave::Intera;
      if (s == StatoChiave::Frammento && ChiaveDoc.Progressivo == 0) ChiaveDoc.Stato = 0;  // unreadable: damaged
      if (!tenuto) f.Close();
    } else {
      l.perso = true;
    }
    ControllaIoLettura("");
  }
  if (ChiaveDoc.Stato == 'A') AzzeraChiave();
  // The header, whole or not at all.
  AzzeraTestata();
  bool testataIntera = false;
  MarcaDoc marca;
  if (ChiaveDoc.RecordTestata >= 0 && ChiaveDoc.RecordTestata < NESSUN_RECORD) {
    TQorFile f;
    TRecBuf b(DIM_TESTATA_DOC);
    if (FileTenuto* t = FileDellaPassata(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC, qoglDoc::Uso::Lettura)) {
      testataIntera = LeggiDaPassata(*t, ChiaveDoc.RecordTestata, b.Data());
    } else if (f.OpenRead(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC)) {
      testataIntera = ChiaveDoc.RecordTestata < f.Size() && f.ReadAt(ChiaveDoc.RecordTestata, b.Data());
      f.Close();
    }
    if (testataIntera) {
      LeggiTestataRecord(b, TestataDoc);
      marca = LeggiMarca(b);
    }
    ControllaIoLettura("");
  }
  const int32_t primaRiga = ChiaveDoc.RecordRiga;
  ultimaLetturaRighe = LettiRighe{};
  LeggiRigheDocumento(true, false, false, l.errore, gemello);
  const int32_t prog = ChiaveDoc.Progressivo;
  if (ChiaveDoc.Stato == 'A' || ChiaveDoc.Stato == 'V') {
    l.esito = EsitoSet::Libero;
  } else if (!testataIntera || (marca.presente && !marca.testataIntegra)) {
    l.esito = EsitoSet::TestataDanneggiata;
    l.errore = "Testata doc. " + std::to_string(prog) + " mancante o incompleta (rec=" +
               std::to_string(ChiaveDoc.RecordTestata) + ")";
  } else if (TestataDoc.Progressivo2 != prog) {
    l.esito = EsitoSet::TestataDanneggiata;
    l.errore = "nella Testata (Key=" + std::to_string(prog) + ") - (Test=" + std::to_string(TestataDoc.Progressivo2) + ")";
  } else if (!l.errore.empty()) {
    l.esito = EsitoSet::RigheDanneggiate;
  } else if (marca.presente && (marca.primaRiga != primaRiga || marca.righe != ultimaLetturaRighe.righe ||
                                marca.crcRighe != ultimaLetturaRighe.crc)) {
    l.esito = EsitoSet::RigheDanneggiate;
    l.errore = "Testata doc. " + std::to_string(prog) + " dett. incompleto (righe " +
               std::to_string(ultimaLetturaRighe.righe) + " di " + std::to_string(marca.righe) + ")";
  } else {
    l.esito = EsitoSet::Integro;
  }
  return l;
}

struct DocumentoLetto {
  RecChiaveDoc chiave;
  RecTestataDoc testata;
  std::vector<RecRigaDoc> righe;
};

DocumentoLetto Memoria() { return DocumentoLetto{ChiaveDoc, TestataDoc, CopiaRighe()}; }
void Ripristina(const DocumentoLetto& d) {
  ChiaveDoc = d.chiave;
  TestataDoc = d.testata;
  RimettiRighe(d.righe);
}

// Writes the document in memory to one set as a save would, appending everything (its record
// numbers there are not trusted); the key in memory keeps the main set's record numbers. False
// when a write failed.
bool RiscriviSet(bool gemello) {
  const RecChiaveDoc prima = ChiaveDoc;
  RecChiaveDoc k = ChiaveDoc;
  k.RecordTestata = NESSUN_RECORD;
  k.RecordRiga = NESSUN_RECORD;
  AzzeraFallimento();
  bool modificate = false, spostato = false;
  const bool ok = ScriviSet(k, false, gemello, modificate, spostato);
  ChiaveDoc = prima;
  if (ok && !gemello) {
    ChiaveDoc.RecordTestata = k.RecordTestata;
    ChiaveDoc.RecordRiga = k.RecordRiga;
  }
  return ok;
}

// A free key written to one set at the current number (the other set freed it).
bool LiberaChiaveSet(bool gemello) {
  FileUso u;
  AzzeraFallimento();
  if (!ApriScrittura(u, "KEY", DIM_CHIAVE_DOC, gemello, "Archivio Key doc. anno '", false)) return false;
  TQorFile& f = u.f();
  const bool ok = ScriviChiaveA(f, DocAttivo.NumDocAttivo, ChiaveAzzerata());
  u.Chiudi();
  ControllaIoScrittura(f.Path());
  return ok;
}

}  // namespace
}  // namespace qoglDoc


// ---------------------------------------------------------------------------------------------
// Reading

void LeggiRecordChiave(bool blocca, bool gemello) {
  AzzeraChiave();
  if (DocAttivo.NumDocAttivo <= 0) DocAttivo.NumDocAttivo = 1;
  if (blocca && BloccaDocumentiLettura()) return;
  TQorFile proprio;
  qoglDoc::FileTenuto* tenuto = qoglDoc::FileDellaPassata(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC, qoglDoc::Uso::Lettura);
  TQorFile& f = tenuto ? tenuto->f : proprio;
  if (tenuto || f.OpenRead(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC)) {
    if (tenuto)
      qoglDoc::LeggiChiaveTenuta(*tenuto, DocAttivo.NumDocAttivo, ChiaveDoc);
    else
      qoglDoc::LeggiChiaveFile(f, DocAttivo.NumDocAttivo, ChiaveDoc);
    if (ChiaveDoc.Stato == 'A') AzzeraChiave();
    if (!tenuto) f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumentiSe(blocca);
}

void LeggiRecordTestata(bool blocca, bool gemello) {
  AzzeraTestata();
  if (ChiaveDoc.RecordTestata < 0 || ChiaveDoc.RecordTestata >= NESSUN_RECORD) return;
  if (blocca && BloccaDocumentiLettura()) return;
  if (qoglDoc::passata.livello > 0) {
    static TRecBuf b(DIM_TESTATA_DOC);
    qoglDoc::FileTenuto* t = qoglDoc::FileDellaPassata(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC, qoglDoc::Uso::Lettura);
    if (t && qoglDoc::LeggiDaPassata(*t, ChiaveDoc.RecordTestata, b.Data())) LeggiTestataRecord(b, TestataDoc);
    ControllaIoLettura("");
    SbloccaDocumentiSe(blocca);
    return;
  }
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC)) {
    TRecBuf b(DIM_TESTATA_DOC);
    if (ChiaveDoc.RecordTestata < f.Size() && f.ReadAt(ChiaveDoc.RecordTestata, b.Data())) LeggiTestataRecord(b, TestataDoc);
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumentiSe(blocca);
}

const RecTestataDoc& LeggiRecordTestataAnalisi(bool gemello) {
  // Each read sets every field it decodes, so the others stay as cleared here once for all.
  static RecTestataDoc t = [] {
    RecTestataDoc v;
    AzzeraTestataRecord(v);
    return v;
  }();
  bool letta = false;
  if (ChiaveDoc.RecordTestata >= 0 && ChiaveDoc.RecordTestata < NESSUN_RECORD) {
    if (qoglDoc::passata.livello > 0) {
      // Decoded where it lies in the block: no copy of the whole record.
      qoglDoc::FileTenuto* f = qoglDoc::FileDellaPassata(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC, qoglDoc::Uso::Lettura);
      if (const char* p = f ? qoglDoc::RecordDaPassata(*f, ChiaveDoc.RecordTestata) : nullptr) {
        LeggiTestataAnalisiRecord(TVistaRecord(p, DIM_TESTATA_DOC), t);
        letta = true;
      }
    } else {
      TQorFile f;
      if (f.OpenRead(CreaNomeFileDoc("TST", gemello), DIM_TESTATA_DOC)) {
        TRecBuf b(DIM_TESTATA_DOC);
        if (ChiaveDoc.RecordTestata < f.Size() && f.ReadAt(ChiaveDoc.RecordTestata, b.Data())) {
          LeggiTestataAnalisiRecord(TVistaRecord(b), t);
          letta = true;
        }
        f.Close();
      }
    }
    ControllaIoLettura("");
  }
  // Unreadable: the cleared header a whole read leaves.
  if (!letta) AzzeraTestataRecord(t);
  return t;
}

void LeggiRigheDocumento(bool svuota, bool blocca, bool messaggio, std::string& errore, bool gemello) {
  errore.clear();
  qoglDoc::ultimaLetturaRighe = qoglDoc::LettiRighe{};
  if (svuota) SvuotaRighe();
  if (ChiaveDoc.RecordRiga == NESSUN_RECORD) return;
  if (blocca && BloccaDocumentiLettura()) return;
  TQorFile proprio;
  const std::string percorso = CreaNomeFileDoc("DTT", gemello);
  // Read and write: a chain running into another document is cut in the file.
  qoglDoc::FileTenuto* tenuto = qoglDoc::FileDellaPassata(percorso, DIM_DETTAGLIO_DOC, qoglDoc::Uso::LetturaScrittura);
  TQorFile& f = tenuto ? tenuto->f : proprio;
  if (!tenuto && !f.OpenReadWrite(percorso, DIM_DETTAGLIO_DOC) && !f.OpenRead(percorso, DIM_DETTAGLIO_DOC)) {
    ControllaIoLettura("");
    SbloccaDocumentiSe(blocca);
    // The key points at lines that are not there: the document is not whole.
    errore = "Doc. " + std::to_string(ChiaveDoc.Progressivo) + " Inizio dettaglio " + std::to_string(ChiaveDoc.RecordRiga) +
             " mentre il Max è -1";
    return;
  }
  ++ControlliDoc.DocumentiLetti;
  // A kept file was measured by the pass's look at it just now.
  const int64_t n = tenuto ? tenuto->record : f.Size();
  const int32_t prog = ChiaveDoc.Progressivo;
  if (ChiaveDoc.RecordRiga < 0 || ChiaveDoc.RecordRiga >= n) {
    errore = "Doc. " + std::to_string(prog) + " Inizio dettaglio " + std::to_string(ChiaveDoc.RecordRiga) +
             " mentre il Max è " + std::to_string(n - 1);
  } else {
    std::string note;
    int64_t rec = ChiaveDoc.RecordRiga;
    int64_t precedente = -1;
    int64_t passi = 0;
    TRecBuf b(DIM_DETTAGLIO_DOC);
    RecDettaglioDoc d;
    while (rec >= 0 && rec < n && rec < 100000000) {
      if (!(tenuto ? qoglDoc::LeggiDaPassata(*tenuto, rec, b.Data()) : f.ReadAt(rec, b.Data()))) break;
      LeggiDettaglioRecord(b, d);
      const bool propria = d.Progressivo == prog || d.Progressivo <= 0 || prog <= 0;
      // More steps than records: the chain loops back on itself and is cut like a foreign line.
      if (!propria || ++passi > n) {
        note = std::to_string(d.Progressivo) + " (dett=" + std::to_string(rec) + ") " + " (Key-Test=" +
               std::to_string(ChiaveDoc.RecordTestata) + ") ";
        if (precedente < 0) {
          ChiaveDoc.RecordRiga = NESSUN_RECORD;
        } else {
          RecDettaglioDoc p;
          if (qoglDoc::LeggiDettaglioA(f, precedente, p)) {
            p.Succ = NESSUN_RECORD;
            qoglDoc::ScriviDettaglioA(f, precedente, p);
            qoglDoc::ScartaBlocchiPassata();
          }
        }
        break;
      }
      qoglDoc::ultimaLetturaRighe.crc = qoglDoc::Crc32(qoglDoc::ultimaLetturaRighe.crc, b.Bytes().data(), DIM_RIGA_LISTA);
      ++qoglDoc::ultimaLetturaRighe.righe;
      if (d.Stato == 'A') ++qoglDoc::ultimaLetturaRighe.annullate;
      RecRigaDoc* r = NuovaRiga();
      r->Riga = d.Riga;
      r->ArticoloSalvato = d.CodiceArticolo;
      AccodaRiga(r);
      precedente = rec;
      rec = d.Succ;
    }
    // A chain that leaves the file before its end marker lost its last lines.
    if (note.empty() && rec != NESSUN_RECORD && (rec < 0 || rec >= n))
      note = std::to_string(rec) + " (dett=" + std::to_string(precedente) + ") " + " (Key-Test=" +
             std::to_string(ChiaveDoc.RecordTestata) + ") ";
    if (!note.empty()) {
      errore = "Testata doc. " + std::to_string(prog) + " dett. " + note;
      if (messaggio) MostraErrore("Nella lettura del dettaglio del documento N. " + std::to_string(prog));
    }
  }
  if (!tenuto) f.Close();
  ControllaIoLettura(percorso);
  SbloccaDocumentiSe(blocca);
}

TPassataDocumenti::TPassataDocumenti(Controllo c) : controllo_(c) {
  ++qoglDoc::passata.livello;
  if (c == Controllo::OgniUso) ++qoglDoc::passata.ogniUso;
}

TPassataDocumenti::~TPassataDocumenti() {
  if (controllo_ == Controllo::OgniUso) --qoglDoc::passata.ogniUso;
  if (--qoglDoc::passata.livello > 0) return;
  for (auto& [percorso, t] : qoglDoc::passata.file) t->f.Close();
  qoglDoc::passata.file.clear();
  if (qoglDoc::memoriaTenuta == 0) qoglDoc::ArenaBlocchi().Libera();
}

TMemoriaPassate::TMemoriaPassate() { ++qoglDoc::memoriaTenuta; }

TMemoriaPassate::~TMemoriaPassate() {
  if (--qoglDoc::memoriaTenuta == 0 && qoglDoc::passata.livello <= 0) qoglDoc::ArenaBlocchi().Libera();
}

bool LeggiDocumento() {
  if (BloccaDocumentiLettura()) {
    MostraErrore("Nella lettura del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  // The lock is held through the fallback and the repair: a save cannot come in between.
  CreaCopieDocMancanti();
  const auto sano = [](const qoglDoc::LetturaSet& l) {
    return l.esito == qoglDoc::EsitoSet::Integro || (l.esito == qoglDoc::EsitoSet::Libero && !l.perso);
  };
  qoglDoc::LetturaSet principale = qoglDoc::LeggiSet(false);
  // In a pass, blocks read before another station's save may be behind the file: a document that
  // looks damaged is read again from the file before it is taken as damaged (and repaired).
  if (!sano(principale) && qoglDoc::passata.livello > 0) {
    qoglDoc::ScartaBlocchiPassata();
    principale = qoglDoc::LeggiSet(false);
  }
  if (sano(principale)) {
    SbloccaDocumenti();
    return true;
  }
  const qoglDoc::DocumentoLetto lettoPrincipale = qoglDoc::Memoria();
  const qoglDoc::LetturaSet gemello = qoglDoc::LeggiSet(true);
  const int32_t n = DocAttivo.NumDocAttivo;
  if (gemello.esito == qoglDoc::EsitoSet::Integro) {
    // The twin holds the document whole: it is the document, and the main set gets it back.
    RegistraLogDocumento(CreaNomeFileDoc("KEY", false) + " ERRORE >>> " +
                         (principale.errore.empty() ? std::string("Key mancante") : principale.errore) +
                         " <<< ripristinato dalla copia di sicurezza");
    ChiaveDoc.RecordTestata = lettoPrincipale.chiave.RecordTestata;
    ChiaveDoc.RecordRiga = lettoPrincipale.chiave.RecordRiga;
    if (!qoglDoc::RiscriviSet(false))
      RegistraLogDocumento(CreaNomeFileDoc("KEY", false) + " ERRORE >>> ripristino non scritto: " + qoglDoc::MotivoFallimento());
    SbloccaDocumenti();
    return true;
  }
  if (principale.esito == qoglDoc::EsitoSet::Libero && gemello.esito == qoglDoc::EsitoSet::Libero) {
    qoglDoc::Ripristina(lettoPrincipale);
    SbloccaDocumenti();
    return true;
  }
  // Neither set holds it whole. The main set's reading stays in memory, and the user is told.
  const qoglDoc::LetturaSet& peggiore = principale.esito != qoglDoc::EsitoSet::Libero ? principale : gemello;
  if (principale.esito != qoglDoc::EsitoSet::Libero) qoglDoc::Ripristina(lettoPrincipale);
  SbloccaDocumenti();
  RegistraLogDocumento(CreaNomeFileDoc("KEY", false) + " ERRORE >>> " + peggiore.errore + " <<< documento danneggiato");
  if (peggiore.esito == qoglDoc::EsitoSet::RigheDanneggiate) {
    // The lines read are shown (as the chain was cut), after saying that they are not all.
    MostraErrore("Nella lettura del dettaglio del documento N. " + std::to_string(n));
    return true;
  }
  MostraErrore("Nella lettura del documento N." + std::to_string(n));
  return false;
}

bool LeggiTestataDocumento() {
  if (BloccaDocumentiLettura()) {
    MostraErrore("Nella lettura del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  LeggiRecordChiave(false, false);
  LeggiRecordTestata(false, false);
  SbloccaDocumenti();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Saving

void ScriviTestataDocumento(bool nuovo, bool blocca, bool gemello) {
  if (blocca && BloccaDocumentiScrittura()) return;
  qoglDoc::AzzeraFallimento();
  if (gemello) {
    RecChiaveDoc k = qoglDoc::ChiaveGemello(nuovo, ChiaveDoc);
    qoglDoc::ScriviTestata(k, nuovo, true);
  } else {
    qoglDoc::ScriviTestata(ChiaveDoc, nuovo, false);
  }
  SbloccaDocumentiSe(blocca);
}

bool ScriviRigheDocumento(bool nuovo, bool blocca, bool gemello) {
  if (blocca && BloccaDocumentiScrittura()) return false;
  qoglDoc::AzzeraFallimento();
  bool modificate;
  if (gemello) {
    RecChiaveDoc k = qoglDoc::ChiaveGemello(nuovo, ChiaveDoc);
    modificate = qoglDoc::ScriviRighe(k, nuovo, true);
  } else {
    modificate = qoglDoc::ScriviRighe(ChiaveDoc, nuovo, false);
  }
  SbloccaDocumentiSe(blocca);
  return modificate;
}

void ScriviChiaveDocumento(bool nuovo, bool blocca, bool gemello) {
  if (blocca && BloccaDocumentiScrittura()) return;
  qoglDoc::AzzeraFallimento();
  bool spostato = false;
  if (gemello) {
    RecChiaveDoc k = qoglDoc::ChiaveGemello(nuovo, ChiaveDoc);
    qoglDoc::ScriviChiave(k, nuovo, true, spostato);
  } else {
    qoglDoc::ScriviChiave(ChiaveDoc, nuovo, false, spostato);
  }
  SbloccaDocumentiSe(blocca);
  if (spostato) MostraAttenzione("E' stato modificato il numero doc. in " + std::to_string(DocAttivo.NumDocAttivo));
}

void ScriviStatisticheRighe() {
  if (!ListaRigheDoc.PrimaRigaDoc) return;
  const std::string percorso = CreaNomeFileDoc("DSV", false);
  qoglDoc::FileUso u;
  u.tenuto = qoglDoc::FileDellaPassata(percorso, DIM_DETTAGLIO_DOC, qoglDoc::Uso::Scrittura);
  bool aperto = u.tenuto != nullptr;
  TQorFile& f = u.f();
  for (int i = 0; i < qoglDoc::kTentativi && !aperto; ++i) aperto = f.OpenReadWrite(percorso, DIM_DETTAGLIO_DOC);
  if (!aperto) {
    ControllaIoLettura("");
    if (!f.Create(percorso, DIM_DETTAGLIO_DOC)) {
      ControllaIoScrittura(percorso);
      return;
    }
  }
  int64_t n = f.Size();
  const int32_t inizio = static_cast<int32_t>(n < 1 ? 1 : n);
  const int32_t oggi = CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  std::string blocco;
  blocco.reserve(static_cast<size_t>(ContaRighe()) * DIM_DETTAGLIO_DOC);
  TRecBuf b(DIM_DETTAGLIO_DOC);
  RecDettaglioDoc d;  // one for every line: its texts keep their room from line to line
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    d.Riga = r->Riga;
    d.Succ = oggi;
    d.Progressivo = DocAttivo.NumDocAttivo;
    d.CodiceArticolo = inizio;
    d.Stato = 'N';
    ScriviDettaglioRecord(d, b);
    blocco += b.Bytes();
  }
  if (!qoglDoc::ScriviRecordA(f, n, blocco.data(), static_cast<int64_t>(blocco.size() / DIM_DETTAGLIO_DOC)))
    qoglDoc::TogliCoda(f, n);
  u.Chiudi();
  ControllaIoScrittura(percorso);
}

bool SalvaDocumento(bool nuovo) {
  if (BloccaDocumentiScrittura()) {
    MostraErrore("Nel salvataggio del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  // A new document never goes over a used key, in single-user use too.
  if (nuovo && !CercaNumeroLibero(false) && ParametriDocumento.InizializzaNumero) {
    TestataDoc.NumeroDoc = DocAttivo.NumDocAttivo;
    TestataDoc.NumeroDocTesto = ConvertiInteroZero(DocAttivo.NumDocAttivo).substr(0, 10);
  }
  CreaCopieDocMancanti();
  // The main set through ChiaveDoc, committed by its key; the twin after it through its own key.
  qoglDoc::AzzeraFallimento();
  // A number that will not get its key is refused before anything is appended.
  qoglDoc::motivoFallimento = qoglDoc::NumeroNonAmmessoSet();
  if (!qoglDoc::motivoFallimento.empty()) {
    SbloccaDocumenti();
    MostraErrore("Impossibile salvare il documento N." + std::to_string(DocAttivo.NumDocAttivo) + ": " + qoglDoc::motivoFallimento);
    return false;
  }
  // A new document is another document, whatever it was copied from; one saved by an earlier
  // version gets its identity at its first save here.
  if (nuovo || TestataDoc.IdentitaDoc == 0) TestataDoc.IdentitaDoc = qoglDoc::NuovaIdentitaDoc();
  const RecChiaveDoc prima = ChiaveDoc;
  bool modificate = false, spostato = false;
  qoglDoc::righeCodificate = {};
  qoglDoc::righeCodificate.per = true;
  if (!qoglDoc::ScriviSet(ChiaveDoc, nuovo, false, modificate, spostato)) {
    qoglDoc::righeCodificate = {};
    // No key was written: the main set still holds what it held, the twin is left as it was, and
    // a new number stays free.
    ChiaveDoc.RecordTestata = prima.RecordTestata;
    ChiaveDoc.RecordRiga = prima.RecordRiga;
    SbloccaDocumenti();
    const std::string motivo = qoglDoc::MotivoFallimento();
    RegistraLogDocumento(CreaNomeFileDoc("KEY", false) + " ERRORE >>> salvataggio non eseguito: " + motivo);
    MostraErrore("Impossibile salvare il documento N." + std::to_string(DocAttivo.NumDocAttivo) + ": " + motivo);
    return false;
  }
  RecChiaveDoc gemello = qoglDoc::ChiaveGemello(nuovo, ChiaveDoc);
  qoglDoc::AzzeraFallimento();
  bool modificateGemello = false, spostatoGemello = false;
  const bool gemelloScritto = qoglDoc::ScriviSet(gemello, nuovo, true, modificateGemello, spostatoGemello);
  qoglDoc::righeCodificate = {};
  const std::string motivoGemello = gemelloScritto ? std::string() : qoglDoc::MotivoFallimento();
  if (modificate) ScriviStatisticheRighe();
  SbloccaDocumenti();
  if (!gemelloScritto) {
    // The document is saved; only its backup copy lags, and the next read or check mends it.
    RegistraLogDocumento(CreaNomeFileDoc("KEY", true) + " ERRORE >>> copia di sicurezza non scritta: " + motivoGemello);
    MostraErrore("Impossibile salvare la copia di sicurezza del documento N." + std::to_string(DocAttivo.NumDocAttivo) +
                 ": " + motivoGemello);
  }
  if (spostato) MostraAttenzione("E' stato modificato il numero doc. in " + std::to_string(DocAttivo.NumDocAttivo));
  return true;
}

bool SalvaTestataDocumento() {
  if (BloccaDocumentiScrittura()) {
    MostraErrore("Nel salvataggio del documento N." + std::to_string(DocAttivo.NumDocAttivo));
    return false;
  }
  // Header and key, over the lines each set already holds; the twin follows, as in a save.
  qoglDoc::AzzeraFallimento();
  bool spostato = false;
  qoglDoc::ScriviTestata(ChiaveDoc, false, false);
  if (!qoglDoc::scritturaFallita) qoglDoc::ScriviChiave(ChiaveDoc, false, false, spostato);
  if (qoglDoc::scritturaFallita) {
    SbloccaDocumenti();
    MostraErrore("Impossibile salvare il documento N." + std::to_string(DocAttivo.NumDocAttivo) + ": " +
                 qoglDoc::MotivoFallimento());
    return false;
  }
  RecChiaveDoc gemello = qoglDoc::ChiaveGemello(false, ChiaveDoc);
  if (gemello.RecordTestata != NESSUN_RECORD) {
    qoglDoc::AzzeraFallimento();
    qoglDoc::ScriviTestata(gemello, false, true);
    if (!qoglDoc::scritturaFallita) qoglDoc::ScriviChiave(gemello, false, true, spostato);
  }
  SbloccaDocumenti();
  return true;
}

namespace qoglDoc {
namespace {

// One document of a batch of headers: its key (the set's record numbers) and header as they will
// be written, and the line fields of the mark that describes the chain the key points to.
struct VoceLotto {
  int32_t numero = 0;
  RecChiaveDoc chiave;
  RecTestataDoc testata;
  bool marca = false;
  ScrittiRighe righe;
};

// Key and header of n as one set holds them, for a header rewrite: false when the key is free or
// not whole, or the header is missing, torn or another document's (never written over).
// A file of a set read for a batch of headers: the pass's kept file when a pass is open (its
// blocks serve the batch and take its writes in), else one opened here.
struct LettoreSet {
  TQorFile proprio;
  FileTenuto* tenuto = nullptr;
  TRecBuf testata{DIM_TESTATA_DOC};  // the record read last: one buffer for the whole batch
  bool Apri(const std::string& percorso, int dim) {
    tenuto = FileDellaPassata(percorso, dim, Uso::Lettura);
    return tenuto || proprio.OpenRead(percorso, dim);
  }
  bool Aperto() const { return tenuto || proprio.IsOpen(); }
  StatoChiave Chiave(int64_t n, RecChiaveDoc& k) {
    if (tenuto) return LeggiChiaveTenuta(*tenuto, n, k);
    if (!proprio.IsOpen()) {
      k = ChiaveAzzerata();
      return StatoChiave::Assente;
    }
    return LeggiChiaveFile(proprio, n, k);
  }
  // Whole record n; false when the file does not hold it.
  bool Record(int64_t n, TRecBuf& b) {
    if (tenuto) return LeggiDaPassata(*tenuto, n, b.Data());
    return proprio.IsOpen() && n >= 0 && n < proprio.Size() && proprio.ReadAt(n, b.Data());
  }
  void Chiudi() {
    if (proprio.IsOpen()) proprio.Close();
    tenuto = nullptr;
  }
};

// The header's own number: all a batch reads of a header it does not keep (a twin's, which takes
// the main set's).
inline constexpr CampoRecord<RecTestataDoc> kCampiNumeroTestata[] = {Campo<&RecTestataDoc::Progressivo2>(2977)};
static_assert(SottoinsiemeTabellaRecord(kCampiNumeroTestata, kCampiTestataDoc));

// intera false: of the header only its number is read into v.testata.
bool LeggiTestataLotto(LettoreSet& chiavi, LettoreSet& testate, bool gemello, int32_t n, VoceLotto& v,
                       bool intera = true) {
  v.numero = n;
  if (chiavi.Chiave(n, v.chiave) != StatoChiave::Intera || ChiaveLibera(v.chiave) || v.chiave.Progressivo != n)
    return false;
  TRecBuf& b = testate.testata;
  if (v.chiave.RecordTestata < 0 || !testate.Record(v.chiave.RecordTestata, b)) return false;
  if (intera)
    LeggiTestataRecord(b, v.testata);
  else if (b.Size() >= DIM_TESTATA_DOC)
    LeggiRecordTabellaFissa<kCampiNumeroTestata>(TVistaIntera(b.Bytes().data()), v.testata);
  else
    LeggiRecordTabellaFissa<kCampiNumeroTestata>(b, v.testata);
  const MarcaDoc m = LeggiMarca(b);
  if (!m.testataIntegra || v.testata.Progressivo2 != n) return false;
  // The lines stay: a mark that names the key's chain still describes it (and keeps saying so
  // when the lines were damaged since); a header of the original format gets its mark from the
  // lines as they are.
  if (m.presente && m.primaRiga == v.chiave.RecordRiga) {
    v.marca = true;
    v.righe = ScrittiRighe{true, gemello, m.primaRiga, m.righe, m.crcRighe};
  } else {
    const int32_t attivo = DocAttivo.NumDocAttivo;
    DocAttivo.NumDocAttivo = n;
    v.marca = MarcaDaFile(gemello, v.chiave.RecordRiga, v.righe);
    DocAttivo.NumDocAttivo = attivo;
  }
  return true;
}

// One set's part of a batch, in a save's order: the headers appended as one block (forced to the
// disk in the main set: the one durability point of the batch), then each key, the commit of its
// document. False when a write failed: the keys not yet written keep their old headers.
bool ScriviLottoTestate(std::vector<VoceLotto>& voci, bool gemello) {
  if (voci.empty()) return true;
  FileUso ut;
  if (!ApriScrittura(ut, "TST", DIM_TESTATA_DOC, gemello, "Archivio testata doc. anno '", false)) return false;
  TQorFile& t = ut.f();
  const int64_t base = FineRecord(t);
  std::string blocco;
  blocco.reserve(voci.size() * DIM_TESTATA_DOC);
  TRecBuf b(DIM_TESTATA_DOC);
  for (VoceLotto& v : voci) {
    v.testata.Stato = 'N';
    v.testata.Progressivo = v.testata.Progressivo2 = v.numero;
    ScriviTestataRecord(v.testata, b);
    if (v.marca) ScriviMarca(b, v.righe.primo, v.righe.righe, v.righe.crc);
    blocco += b.Bytes();
  }
  const int64_t quante = static_cast<int64_t>(voci.size());
  const bool aggiornati = NumeriAggiornati(t);
  if (base + quante > NESSUN_RECORD || !ScriviRecordA(t, base, blocco.data(), quante) || (!gemello && !t.Flush())) {
    Fallita(base + quante > NESSUN_RECORD ? ioDiskFull : t.LastError());
    TogliCoda(t, base);
    ut.Chiudi();
    ControllaIoScrittura(t.Path());
    return false;
  }
  AggiuntiNumeri(t, aggiornati, base, blocco);
  ut.Chiudi();
  ControllaIoScrittura(t.Path());
  FileUso u;
  if (!ApriScrittura(u, "KEY", DIM_CHIAVE_DOC, gemello, "Archivio Key doc. anno '", false)) return false;
  TQorFile& f = u.f();
  for (size_t i = 0; i < voci.size(); ++i) {
    VoceLotto& v = voci[i];
    RecChiaveDoc& k = v.chiave;
    k.NumeroDoc = v.testata.NumeroDoc;
    k.SegniUscita = v.testata.SegniUscita;
    k.Incassato = v.testata.Incassato;
    k.Aggiornamenti = v.testata.Aggiornamenti;
    k.DataChiave = ChiaveData(v.testata.GiornoDoc, v.testata.MeseDoc, v.testata.AnnoDoc);
    k.Stato = 'N';
    k.Progressivo = v.numero;
    k.RecordTestata = static_cast<int32_t>(base + static_cast<int64_t>(i));
    if (!ScriviChiaveA(f, v.numero, k)) {
      Fallita(f.LastError());
      DocAttivo.NumDocAttivo = v.numero;
      break;
    }
  }
  u.Chiudi();
  ControllaIoScrittura(f.Path());
  return !scritturaFallita;
}

}  // namespace
}  // namespace qoglDoc

bool SalvaTestateDocumenti(const std::vector<int32_t>& numeri,
                           const std::function<void(RecChiaveDoc&, RecTestataDoc&)>& modifica) {
  if (numeri.empty()) return true;
  const int32_t attivo = DocAttivo.NumDocAttivo;
  if (BloccaDocumentiScrittura()) {
    MostraErrore("Nel salvataggio del documento N." + std::to_string(numeri.front()));
    return false;
  }
  qoglDoc::AzzeraFallimento();
  // The main set: what it holds now, changed by the caller.
  std::vector<qoglDoc::VoceLotto> voci;
  voci.reserve(numeri.size());
  {
    qoglDoc::LettoreSet chiavi, testate;
    if (!chiavi.Apri(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) ControllaIoLettura("");
    if (!testate.Apri(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) ControllaIoLettura("");
    for (int32_t n : numeri) {
      qoglDoc::VoceLotto v;
      if (!chiavi.Aperto() || !qoglDoc::LeggiTestataLotto(chiavi, testate, false, n, v)) {
        RegistraLogDocumento(CreaNomeFileDoc("KEY", false) + " ERRORE >>> testata doc. " + std::to_string(n) +
                             " non integra o libera <<< non aggiornata");
        continue;
      }
      modifica(v.chiave, v.testata);
      voci.push_back(std::move(v));
    }
    chiavi.Chiudi();
    testate.Chiudi();
    ControllaIoLettura("");
  }
  DocAttivo.NumDocAttivo = voci.empty() ? attivo : voci.front().numero;
  if (!qoglDoc::ScriviLottoTestate(voci, false)) {
    const int32_t n = DocAttivo.NumDocAttivo;
    DocAttivo.NumDocAttivo = attivo;
    SbloccaDocumenti();
    const std::string motivo = qoglDoc::MotivoFallimento();
    RegistraLogDocumento(CreaNomeFileDoc("KEY", false) + " ERRORE >>> salvataggio non eseguito: " + motivo);
    MostraErrore("Impossibile salvare il documento N." + std::to_string(n) + ": " + motivo);
    return false;
  }
  // The twin, through its own record numbers, for the documents it holds.
  std::vector<qoglDoc::VoceLotto> gemelli;
  gemelli.reserve(voci.size());
  {
    qoglDoc::LettoreSet chiavi, testate;
    if (chiavi.Apri(CreaNomeFileDoc("KEY", true), DIM_CHIAVE_DOC)) {
      if (!testate.Apri(CreaNomeFileDoc("TST", true), DIM_TESTATA_DOC)) ControllaIoLettura("");
      for (const qoglDoc::VoceLotto& v : voci) {
        qoglDoc::VoceLotto g;
        if (chiavi.Chiave(v.numero, g.chiave) != qoglDoc::StatoChiave::Intera || ChiaveLibera(g.chiave) ||
            g.chiave.Progressivo != v.numero)
          continue;
        qoglDoc::VoceLotto letta;
        if (!qoglDoc::LeggiTestataLotto(chiavi, testate, true, v.numero, letta, false)) {
          // A twin header that is not whole: the mark comes from the twin's lines as they are.
          const int32_t n = DocAttivo.NumDocAttivo;
          DocAttivo.NumDocAttivo = v.numero;
          letta.marca = qoglDoc::MarcaDaFile(true, g.chiave.RecordRiga, letta.righe);
          DocAttivo.NumDocAttivo = n;
        }
        g.numero = v.numero;
        g.testata = v.testata;
        g.marca = letta.marca;
        g.righe = letta.righe;
        const int32_t riga = g.chiave.RecordRiga;
        g.chiave = v.chiave;
        g.chiave.RecordRiga = riga;
        gemelli.push_back(std::move(g));
      }
      chiavi.Chiudi();
      testate.Chiudi();
    }
    ControllaIoLettura("");
  }
  qoglDoc::AzzeraFallimento();
  if (!qoglDoc::ScriviLottoTestate(gemelli, true))
    RegistraLogDocumento(CreaNomeFileDoc("KEY", true) + " ERRORE >>> copia di sicurezza non scritta: " + qoglDoc::MotivoFallimento());
  DocAttivo.NumDocAttivo = attivo;
  SbloccaDocumenti();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Numbers

bool LeggiProssimoNumero() {
  if (BloccaDocumentiLettura()) return false;
  int32_t ultimo = 0;
  const qoglDoc::EsitoNumero esito = qoglDoc::LeggiUltimoNumero(ultimo, true);
  SbloccaDocumenti();
  DocAttivo.NumDocAttivo = ultimo + 1;
  return esito == qoglDoc::EsitoNumero::Letto;
}

void ScriviUltimoNumero() {
  if (BloccaDocumentiScrittura()) return;
  qoglDoc::ScriviPrimoNumero(CreaNomeFileDoc("NID", false), DocAttivo.NumDocAttivo < 0 ? 0 : DocAttivo.NumDocAttivo);
  SbloccaDocumenti();
}

bool AbbassaUltimoNumero(int32_t fine, int32_t nuovo) {
  int32_t ultimo = 0;
  if (qoglDoc::LeggiUltimoNumero(ultimo, true) != qoglDoc::EsitoNumero::Letto || ultimo != fine) return false;
  return qoglDoc::ScriviPrimoNumero(CreaNomeFileDoc("NID", false), nuovo < 0 ? 0 : nuovo);
}

void AggiornaUltimoNumero() {
  // Read and write under one exclusive lock: two stations raising the number at once never let
  // the lower one win.
  if (BloccaDocumentiScrittura()) return;
  int32_t ultimo = 0;
  if (qoglDoc::LeggiUltimoNumero(ultimo, false) == qoglDoc::EsitoNumero::Letto) {
    if (DocAttivo.NumDocAttivo >= ultimo + 1) qoglDoc::ScriviPrimoNumero(CreaNomeFileDoc("NID", false), DocAttivo.NumDocAttivo < 0 ? 0 : DocAttivo.NumDocAttivo);
  } else {
    // No usable last number: the keys (which already hold this document) give it back.
    qoglDoc::ScriviPrimoNumero(CreaNomeFileDoc("NID", false), DocAttivo.NumDocAttivo > ultimo ? DocAttivo.NumDocAttivo : ultimo);
  }
  SbloccaDocumenti();
}

int32_t CalcolaNumeroProposto(int32_t n, bool modifica) {
  if (!modifica) return n;
  return n - 1 < 1 ? 1 : n - 1;
}

bool CercaNumeroLibero(bool blocca, bool avvisa) {
  if (blocca && BloccaDocumentiLettura()) return true;
  const int32_t vecchio = DocAttivo.NumDocAttivo < 1 ? 1 : DocAttivo.NumDocAttivo;
  qoglDoc::FileUso f, g;
  if (f.ApriLettura(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
    if (!g.ApriLettura(CreaNomeFileDoc("KEY", true), DIM_CHIAVE_DOC)) ControllaIoLettura("");
    if (DocAttivo.NumDocAttivo < 1) DocAttivo.NumDocAttivo = 1;
    // Past the end of both key files every number is free: the loop ends there at the latest.
    while (DocAttivo.NumDocAttivo < NumeroDocMassimo && qoglDoc::NumeroOccupato(f.f(), &g.f(), DocAttivo.NumDocAttivo))
      ++DocAttivo.NumDocAttivo;
    f.Chiudi();
    g.Chiudi();
  }
  ControllaIoLettura("");
  SbloccaDocumentiSe(blocca);
  if (DocAttivo.NumDocAttivo == vecchio) return true;
  if (avvisa)
    MostraAttenzione("Documento esistente. E' stato modificato il numero del nuovo documento da " +
                     std::to_string(vecchio) + " a " + std::to_string(DocAttivo.NumDocAttivo));
  return false;
}

void LeggiContaRighe(int32_t& n, bool gemello) {
  n = 0;
  if (!qoglDoc::LeggiPrimoNumero(CreaNomeFileDoc("DAT", gemello), n, true)) n = 0;
}

void ScriviContaRighe(int32_t n, bool gemello) {
  // Written in place, unsynced: the count only serves to notice a lines file that lost records,
  // and a write cut short leaves a prefix of the new number (or nothing), never a higher count, so
  // it can give no false alarm. Every save that appends rewrites it; syncing it would double a
  // save's time.
  const std::string percorso = CreaNomeFileDoc("DAT", gemello);
  if (qoglDoc::FileTenuto* t = qoglDoc::FileDellaPassata(percorso, 1, qoglDoc::Uso::Scrittura)) {
    // Kept by a batch's pass: the same bytes written over the old ones, the rest cut off.
    const std::string riga = std::to_string(n) + "\r\n";
    const int64_t lungo = static_cast<int64_t>(riga.size());
    if (qoglDoc::ScriviRecordA(t->f, 0, riga.data(), lungo) && t->f.SizeBytes() > lungo && t->f.Seek(lungo)) t->f.Truncate();
    ControllaIoScrittura(percorso);
    return;
  }
  TQorTextFile f;
  if (f.Create(percorso)) {
    f.WriteLine(std::to_string(n));
    f.Close();
  }
  ControllaIoScrittura(percorso);
}

// ---------------------------------------------------------------------------------------------
// Searching, checking, logging

namespace {

int32_t CercaDocumentoDoppioChiavi(int32_t destinatario, int32_t progressivo, int32_t data, int32_t numero,
                                   bool conNumero) {
  if (BloccaDocumentiLettura()) return 0;
  int32_t trovato = 0;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) {
    RecChiaveDoc k;
    const int64_t n = f.Size();
    for (int64_t i = 0; i < n && trovato == 0; ++i) {
      if (!qoglDoc::LeggiChiaveA(f, i, k)) break;
      if (ChiaveLibera(k) || k.Progressivo == progressivo) continue;
      if (k.CodiceDestinatario != destinatario || k.DataChiave != data) continue;
      if (conNumero && k.NumeroDoc != numero) continue;
      trovato = k.Progressivo;
    }
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumenti();
  return trovato;
}

int32_t CercaDocumentoDoppioTestate(int32_t destinatario, int32_t progressivo, int giorno, int mese, int anno,
                                    const std::string& numeroTesto) {
  if (BloccaDocumentiLettura()) return 0;
  int32_t trovato = 0;
  TQorFile f;
  if (f.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) {
    TRecBuf b(DIM_TESTATA_DOC);
    RecTestataDoc t;
    const std::string cercato = Maiuscolo(TogliSpazi(numeroTesto));
    const int64_t n = f.Size();
    for (int64_t i = 0; i < n && trovato == 0; ++i) {
      if (!f.ReadAt(i, b.Data())) break;
      LeggiTestataRecord(b, t);
      if (t.Stato == 'A' || t.Stato == 'V' || t.Progressivo2 == progressivo) continue;
      if (t.CodiceDestinatario != destinatario || t.GiornoDoc != giorno || t.MeseDoc != mese || t.AnnoDoc != anno)
        continue;
      if (Maiuscolo(TogliSpazi(t.NumeroDocTesto)) != cercato) continue;
      trovato = t.Progressivo2;
    }
    f.Close();
  }
  ControllaIoLettura("");
  SbloccaDocumenti();
  return trovato;
}

}  // namespace

int32_t CercaDocumentoDoppio(int32_t destinatario, int32_t progressivo, int giorno, const std::string& numeroTesto,
                             int mese, int anno) {
  if (!TipoDocInInsieme(TipiDocNumeroFornitore))
    return CercaDocumentoDoppioChiavi(destinatario, progressivo, ChiaveData(giorno, mese, anno), 0, false);
  if (ParametriDocumento.NumeroAlfanumerico)
    return CercaDocumentoDoppioTestate(destinatario, progressivo, giorno, mese, anno, numeroTesto);
  bool errore = false;
  int numero = LeggiIntero(TogliSpazi(numeroTesto), errore);
  if (errore) numero = 1;
  return CercaDocumentoDoppioChiavi(destinatario, progressivo, ChiaveData(giorno, mese, anno), numero, true);
}

namespace qoglDoc {
namespace {

// Something stands at the path: a file, or anything else that will not open as one.
bool EsisteVoceDoc(const std::string& percorso) { return FileExists(percorso) || DirectoryExists(percorso); }

// The stored header without what differs between the sets by nature (the mark).
std::string TestataConfronto(const RecTestataDoc& t) {
  TRecBuf b(DIM_TESTATA_DOC);
  ScriviTestataRecord(t, b);
  return b.Bytes();
}

bool StessoDocumento(const DocumentoLetto& a, const DocumentoLetto& b) {
  RecChiaveDoc ka = a.chiave, kb = b.chiave;
  ka.RecordTestata = kb.RecordTestata = ka.RecordRiga = kb.RecordRiga = 0;
  return ka == kb && TestataConfronto(a.testata) == TestataConfronto(b.testata) && StesseRighe(a.righe, b.righe);
}

// Records of a key file that could hold a number (a record cut short counts).
int64_t FineChiavi(bool gemello) {
  TQorFile f;
  if (!f.OpenRead(CreaNomeFileDoc("KEY", gemello), DIM_CHIAVE_DOC)) {
    ControllaIoLettura("");
    return 0;
  }
  const int64_t n = FineRecord(f);
  f.Close();
  return n;
}

// One document of the set, from both sets: what is wrong goes to the list, a set that differs
// from a whole one is written again from it.
void ControllaNumero(const std::string& doc, bool& errori) {
  const LetturaSet p = LeggiSet(false);
  const DocumentoLetto letto = Memoria();
  // The twin's reading is not counted among the documents read.
  const int32_t letti = ControlliDoc.DocumentiLetti;
  const LetturaSet g = LeggiSet(true);
  ControlliDoc.DocumentiLetti = letti;
  const DocumentoLetto lettoGemello = Memoria();
  const bool liberoP = p.esito == EsitoSet::Libero, liberoG = g.esito == EsitoSet::Libero;
  if (liberoP && liberoG) return;
  auto lista = [&](const std::string& t) {
    ScriviErroreArchivio(doc + " " + t);
    errori = true;
  };
  // The main set's own findings, as the lists have always shown them.
  if (p.esito == EsitoSet::TestataDanneggiata) ++ControlliDoc.ErroriTestata;
  if (p.esito == EsitoSet::RigheDanneggiate) ++ControlliDoc.ErroriDettaglio;
  if (p.esito == EsitoSet::TestataDanneggiata || p.esito == EsitoSet::RigheDanneggiate) lista(p.errore);

  if (p.esito == EsitoSet::Integro) {
    if (g.esito == EsitoSet::Integro && StessoDocumento(letto, lettoGemello)) return;
    Ripristina(letto);
    const bool ok = RiscriviSet(true);
    lista(std::string("copia di sicurezza ") + (g.esito == EsitoSet::Integro ? "diversa" : "danneggiata o mancante") +
          (ok ? ": riscritta dall'archivio principale" : ": non riscritta (" + MotivoFallimento() + ")"));
    return;
  }
  if (liberoP && !p.perso) {
    // A free key of the main set is a free number (a cancellation wrote it); the twin follows.
    const bool ok = LiberaChiaveSet(true);
    lista(std::string("copia di sicurezza con un documento cancellato nell'archivio principale") +
          (ok ? ": liberata" : ": non liberata (" + MotivoFallimento() + ")"));
    return;
  }
  if (g.esito == EsitoSet::Integro) {
    if (liberoP) lista("Key mancante nell'archivio principale");
    Ripristina(lettoGemello);
    ChiaveDoc.RecordTestata = ChiaveDoc.RecordRiga = NESSUN_RECORD;
    const bool ok = RiscriviSet(false);
    lista(ok ? std::string("ripristinato dalla copia di sicurezza")
             : "non ripristinato dalla copia di sicurezza (" + MotivoFallimento() + ")");
    return;
  }
  if (liberoP)
    lista("Key mancante nell'archivio principale e copia di sicurezza danneggiata: " + g.errore);
  else
    lista("non riparabile: anche la copia di sicurezza è danneggiata o mancante");
}

// One set (kind, series, year) under the set's exclusive lock, held by the caller. Files that are
// there but cannot be opened or read are findings: skipping them quietly would let the run end
// saying that nothing was wrong.
void ControllaSetDocumenti(const std::string& dove, const std::string& etichetta, bool& errori) {
  const std::string chiavi = CreaNomeFileDoc("KEY", false);
  TQorFile f;
  if (!f.OpenRead(chiavi, DIM_CHIAVE_DOC)) {
    ControllaIoLettura("");
    ScriviErroreArchivio(dove + " non controllato: impossibile aprire il file " + ExtractFileName(chiavi));
    errori = true;
    return;
  }
  f.Close();
  const std::string righe = CreaNomeFileDoc("DTT", false);
  if (EsisteVoceDoc(righe)) {
    TQorFile r;
    const bool righeLeggibili = r.OpenRead(righe, DIM_DETTAGLIO_DOC);
    if (righeLeggibili) r.Close();
    ControllaIoLettura("");
    if (!righeLeggibili) {
      ScriviErroreArchivio(dove + " dettaglio non controllato: impossibile aprire il file " + ExtractFileName(righe));
      errori = true;
      return;
    }
  }
  const int64_t ultimo = std::max(FineChiavi(false), FineChiavi(true)) - 1;
  TDateTime ultimoAvviso = 0;
  for (int64_t i = 1; i <= ultimo; ++i) {
    DocAttivo.NumDocAttivo = static_cast<int32_t>(i);
    ControllaNumero(dove + " k=" + std::to_string(i), errori);
    const TDateTime adesso = Now();
    if (adesso - ultimoAvviso >= 1.0 / 86400) {
      ultimoAvviso = adesso;
      AggiornaTestoAttesa(etichetta + " (" + std::to_string(i) + "/" + std::to_string(ultimo) + ")");
    }
  }
}

}  // namespace
}  // namespace qoglDoc

bool DocumentoIntegro(std::string& difetto, bool* occupato) {
  using qoglDoc::EsitoSet;
  difetto.clear();
  if (occupato) *occupato = false;
  if (BloccaDocumentiLettura()) {
    difetto = "in uso su un'altra postazione, non controllato";
    if (occupato) *occupato = true;
    return false;
  }
  const qoglDoc::LetturaSet p = qoglDoc::LeggiSet(false);
  const int32_t annullate = qoglDoc::ultimaLetturaRighe.annullate;
  const qoglDoc::DocumentoLetto letto = qoglDoc::Memoria();
  const int32_t letti = ControlliDoc.DocumentiLetti;
  const qoglDoc::LetturaSet g = qoglDoc::LeggiSet(true);
  ControlliDoc.DocumentiLetti = letti;
  const bool uguali = g.esito == EsitoSet::Integro && qoglDoc::StessoDocumento(letto, qoglDoc::Memoria());
  qoglDoc::Ripristina(letto);
  SbloccaDocumenti();
  if (p.esito == EsitoSet::TestataDanneggiata || p.esito == EsitoSet::RigheDanneggiate)
    difetto = p.errore;
  else if (p.esito == EsitoSet::Integro && annullate > 0)
    difetto = "Testata doc. " + std::to_string(ChiaveDoc.Progressivo) + " con " + std::to_string(annullate) +
              " righe di dettaglio cancellate";
  else if (p.esito == EsitoSet::Integro && !uguali)
    difetto = std::string("copia di sicurezza ") + (g.esito == EsitoSet::Integro ? "diversa" : "danneggiata o mancante");
  else if (p.esito == EsitoSet::Libero && g.esito != EsitoSet::Libero)
    difetto = p.perso ? "Key mancante nell'archivio principale"
                      : "copia di sicurezza con un documento cancellato nell'archivio principale";
  return difetto.empty();
}

void ControllaDocumentiTipo(uint32_t tipo, int32_t primoAnno, int32_t ultimoAnno, bool& errori) {
  DocAttivo.TipoDocAttivo = tipo;
  AggiornaTestoAttesa("Controllo -> " + LeggiNomeTipoDoc());
  int primaSerie = 0, ultimaSerie = NUM_BOLLETTARI - 1;
  if (primoAnno == DataOggi.AnnoOggi && ultimoAnno == DataOggi.AnnoOggi && BollettarioUnico()) {
    primaSerie = ultimaSerie = LeggiBollettario();
  }
  const std::string nome = LeggiNomeTipoDoc();
  for (int serie = primaSerie; serie <= ultimaSerie; ++serie) {
    ImpostaBollettario(serie);
    const std::string lettera(1, LeggiLetteraBollettario());
    for (int32_t anno = primoAnno; anno <= ultimoAnno; ++anno) {
      DocAttivo.AnnoLavoro = anno;
      const int32_t lettiPrima = ControlliDoc.DocumentiLetti;
      const std::string dove = nome + " Anno " + std::to_string(anno) + "/" + lettera;
      // A set without its key file does not exist: nothing to check and nothing to report.
      if (qoglDoc::EsisteVoceDoc(CreaNomeFileDoc("KEY", false))) {
        // Other stations may be saving: the set is checked, and mended, under its exclusive lock,
        // or not at all.
        if (BloccaDocumentiScrittura()) {
          ScriviErroreArchivio(dove + " non controllato: archivio occupato da un'altra postazione");
          errori = true;
        } else {
          qoglDoc::ControllaSetDocumenti(dove, ControlliDoc.Etichetta + ": Anno " + std::to_string(anno) + "/" + lettera, errori);
          SbloccaDocumenti();
        }
      }
      ControlliDoc.Riepilogo += " - " + nome + " " + std::to_string(anno) + "/" + lettera + "(" +
                                std::to_string(ControlliDoc.DocumentiLetti - lettiPrima) + ") ";
    }
  }
  SvuotaRighe();
}

void RegistraLogDocumento(const std::string& testo) {
  ScriviLogArchivio(2, testo + " [" + LeggiNomeTipoDocCompleto() + " ND=" + FormattaIntero(DocAttivo.NumDocAttivo) +
                           FormattaSuffissoBollettario() + " NF=" + LeggiNumeroDocumento() + " - " +
                           TestataDoc.NomeDestinatario + "]" + FormattaSiglaFileDoc());
}

void LeggiDataProgramma(std::string& testo) {
  testo.clear();
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return;
  TDateTime quando = 0;
  if (FileAge(std::string(buf, static_cast<size_t>(n)), quando)) testo = FormattaDataSistema(quando);
}

void AzzeraStatoDocumentiFile() {
  AzzeraStatoArticoliDoc();
  AzzeraStatoTotali();
  AzzeraStatoServiziAnagrafica();
  AzzeraChiave();
  ControlliDoc = RecControlliDoc{};
  SvuotaRighe();
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDocumentiFile);
