/*
 * Stores, for a year, which document posted each warehouse movement, as fixed-size records behind
 * a header record, and checks those keys against the movements themselves. Keys are appended after
 * a posting or the whole file is replaced, both through the same encoder, and reading decodes them
 * back. The class loads the keys of one of the two movement files; its caller then passes every
 * movement through Di, which records an outcome per key. The counts of stale and missing keys mean
 * something only after that pass. No lock is taken here, so the caller must hold it.
 */
#include "archive/qoglChiaviMag.h"

#include <algorithm>
#include <cstring>

#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"

namespace qoglChiaviMag {
namespace {

constexpr char kIntestazione[4] = {'Q', 'K', 'M', '1'};
// A key file larger than this is not one this program wrote (hostile input is bounded).
constexpr int64_t kMassimoChiavi = 50'000'000;

// Writes the low byte first whatever the machine's byte order: 2024 (0x7E8) as an int32_t becomes
// E8 07 00 00.
template <class T>
void Metti(char* p, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}
template <class T>
T Prendi(const char* p) {
  // Each byte goes through unsigned char, because a signed 0xE8 would widen with ones and spoil
  // the higher bytes.
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return static_cast<T>(v);
}

// The record is zeroed first, so the reserved bytes never carry leftovers from the caller's reused
// buffer.
void Codifica(const VoceChiaveMag& v, char* p) {
  std::memset(p, 0, DIM_CHIAVE_MAG);
  p[0] = v.Quantita ? 'q' : 'a';
  p[1] = static_cast<char>(v.Magazzino);
  p[2] = static_cast<char>(v.Generico);
  Metti<int32_t>(p + 4, v.NumRec);
  Metti<uint64_t>(p + 8, v.Impronta);
  Metti<uint32_t>(p + 16, v.Doc.Tipo);
  Metti<int32_t>(p + 20, v.Doc.Anno);
  Metti<int32_t>(p + 24, v.Doc.Bollettario);
  Metti<int32_t>(p + 28, v.Doc.Numero);
}

// False for an unknown file letter or a record number below 1; v may then be partly filled, so the
// caller must not use it.
bool Decodifica(const char* p, VoceChiaveMag& v) {
  if (p[0] != 'a' && p[0] != 'q') return false;
  v.Quantita = p[0] == 'q';
  v.Magazzino = static_cast<uint8_t>(p[1]);
  v.Generico = static_cast<uint8_t>(p[2]);
  v.NumRec = Prendi<int32_t>(p + 4);
  v.Impronta = Prendi<uint64_t>(p + 8);
  v.Doc.Tipo = Prendi<uint32_t>(p + 16);
  v.Doc.Anno = Prendi<int32_t>(p + 20);
  v.Doc.Bollettario = Prendi<int32_t>(p + 24);
  v.Doc.Numero = Prendi<int32_t>(p + 28);
  return v.NumRec > 0;
}

std::string Intestazione() {
  std::string h(DIM_CHIAVE_MAG, '\0');
  std::memcpy(h.data(), kIntestazione, sizeof kIntestazione);
  return h;
}

}  // namespace
}  // namespace qoglChiaviMag

std::string PercorsoChiaviMag(int anno) {
  return UnisciPercorso(Cartelle.CartellaPnotaMag, "PnotaMag.k" + FormattaAnnoBreve(anno));
}

// Seed, multiplier and byte range all enter the stored fingerprints: changing any of them makes
// every existing key stale.
uint64_t ImprontaMovimentoMag(const char* record, int n) {
  uint64_t h = 1469598103934665603ULL;
  for (int i = 4; i < n - 1; ++i) {
    h ^= static_cast<unsigned char>(record[i]);
    h *= 1099511628211ULL;
  }
  return h;
}

bool LeggiChiaviMag(int anno, std::vector<VoceChiaveMag>& voci) {
  using namespace qoglChiaviMag;
  voci.clear();
  const std::string percorso = PercorsoChiaviMag(anno);
  if (!FileExists(percorso)) return true;
  TQorFile f;
  if (!f.OpenRead(percorso, DIM_CHIAVE_MAG)) return false;
  const int64_t n = f.Size();
  // A file with no whole record counts as one without keys and succeeds; one over the limit fails
  // before memory is taken for it.
  if (n < 1 || n > kMassimoChiavi) return n == 0;
  std::string dati(static_cast<size_t>(n) * DIM_CHIAVE_MAG, '\0');
  if (!f.Read(dati.data(), n)) return false;
  f.Close();
  if (std::memcmp(dati.data(), kIntestazione, sizeof kIntestazione) != 0) return false;
  voci.reserve(static_cast<size_t>(n - 1));
  VoceChiaveMag v;
  // Record 0 is the header, so keys start at 1; a record that does not decode is skipped without
  // failing the read.
  for (int64_t i = 1; i < n; ++i)
    if (Decodifica(dati.data() + i * DIM_CHIAVE_MAG, v)) voci.push_back(v);
  return true;
}

bool AggiungiChiaviMag(int anno, const std::vector<VoceChiaveMag>& voci) {
  using namespace qoglChiaviMag;
  if (voci.empty()) return true;
  const std::string percorso = PercorsoChiaviMag(anno);
  TQorFile f;
  const bool nuovo = !FileExists(percorso);
  if (!(nuovo ? f.Create(percorso, DIM_CHIAVE_MAG) : f.OpenReadWrite(percorso, DIM_CHIAVE_MAG))) {
    ScriviLogDebug("AggiungiChiaviMag " + percorso, f.LastError());
    return false;
  }
  std::string dati;
  // An existing file that holds no record gets its header too, in the same write as the keys.
  if (nuovo || f.Size() < 1) {
    dati = Intestazione();
    f.CheckedSeek(0);
  } else {
    f.CheckedSeek(f.Size());
  }
  char r[DIM_CHIAVE_MAG];
  for (const VoceChiaveMag& v : voci) {
    Codifica(v, r);
    dati.append(r, DIM_CHIAVE_MAG);
  }
  // The count is in records: a header and two keys are 120 bytes, hence 3.
  f.CheckedWrite(dati.data(), static_cast<int64_t>(dati.size() / DIM_CHIAVE_MAG));
  return f.Close();
}

bool RiscriviChiaviMag(int anno, const std::vector<VoceChiaveMag>& voci) {
  using namespace qoglChiaviMag;
  const std::string percorso = PercorsoChiaviMag(anno);
  if (voci.empty()) {
    if (FileExists(percorso)) DeleteFile(percorso);
    // Success is judged by the file being gone, so a failed deletion returns false.
    return !FileExists(percorso);
  }
  std::string dati = Intestazione();
  char r[DIM_CHIAVE_MAG];
  for (const VoceChiaveMag& v : voci) {
    Codifica(v, r);
    dati.append(r, DIM_CHIAVE_MAG);
  }
  TFileAside nuovo;
  if (!nuovo.Create(percorso) || !nuovo.Write(dati.data(), dati.size()) || !nuovo.Commit()) {
    ScriviLogDebug("RiscriviChiaviMag " + percorso, nuovo.LastError());
    nuovo.Discard();
    return false;
  }
  return true;
}

// A failed read leaves the object empty, like a year without keys; only the result and Letto tell
// them apart.
bool TChiaviFileMag::Carica(int anno, bool quantita, int dimensione) {
  dimensione_ = dimensione;
  voci_.clear();
  indice_.clear();
  esito_.clear();
  std::vector<VoceChiaveMag> tutte;
  letto_ = LeggiChiaviMag(anno, tutte);
  for (const VoceChiaveMag& v : tutte) {
    if (v.Quantita != quantita) continue;
    voci_.push_back(v);
    // Positions are stored plus one so that 0 means no key: a first key for record 7 makes the
    // index 8 long, with 1 at place 7.
    if (static_cast<size_t>(v.NumRec) >= indice_.size()) indice_.resize(static_cast<size_t>(v.NumRec) + 1, 0);
    // Two keys for one record (a file put back from an older copy, then posted again): the
    // later one names what the record holds now; the other stays unmatched.
    indice_[static_cast<size_t>(v.NumRec)] = static_cast<int32_t>(voci_.size());
  }
  esito_.assign(voci_.size(), 0);
  return letto_;
}

// record must hold the dimensione bytes given to Carica. The returned pointer lasts until the next
// Carica, and a repeated call for the same number replaces the earlier outcome.
const VoceChiaveMag* TChiaviFileMag::Di(int32_t n, const char* record) {
  if (n <= 0 || static_cast<size_t>(n) >= indice_.size() || indice_[static_cast<size_t>(n)] == 0) return nullptr;
  const size_t i = static_cast<size_t>(indice_[static_cast<size_t>(n)] - 1);
  if (voci_[i].Impronta != ImprontaMovimentoMag(record, dimensione_)) {
    esito_[i] = 2;
    return nullptr;
  }
  esito_[i] = 1;
  return &voci_[i];
}

// Looks at the loaded keys alone, so it can be asked before any Di call and counts stale keys too.
bool TChiaviFileMag::HaChiavi(const ChiaveDocMag& d) const {
  return std::any_of(voci_.begin(), voci_.end(), [&](const VoceChiaveMag& v) { return v.Doc == d; });
}

int TChiaviFileMag::StaleDi(const ChiaveDocMag& d) const {
  int n = 0;
  for (size_t i = 0; i < voci_.size(); ++i)
    if (voci_[i].Doc == d && esito_[i] == 2) ++n;
  return n;
}

// Before the pass every key of the document counts as missing; afterwards a key displaced by a
// later one for the same record still does.
int TChiaviFileMag::MancantiDi(const ChiaveDocMag& d) const {
  int n = 0;
  for (size_t i = 0; i < voci_.size(); ++i)
    if (voci_[i].Doc == d && esito_[i] == 0) ++n;
  return n;
}

std::vector<VoceChiaveMag> TChiaviFileMag::NonAbbinate() const {
  std::vector<VoceChiaveMag> v;
  for (size_t i = 0; i < voci_.size(); ++i)
    if (esito_[i] != 1) v.push_back(voci_[i]);
  return v;
}
