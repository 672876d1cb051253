#include "archive/qoglPnoM.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

RecStatoPnotaMag StatoPnotaMag;

void ScriviMovimentoRecord(const RecMovMag& m, TRecBuf& r) {
  if (r.Size() != DIM_MOV_MAG) r = TRecBuf(DIM_MOV_MAG);
  ScriviRecordTabella(m, r, kCampiMovMag);
}

void LeggiMovimentoRecord(const TRecBuf& r, RecMovMag& m) { LeggiRecordTabella(r, m, kCampiMovMag); }

namespace qoglPnoM {

constexpr int kTentativiApertura = 6;

// Positions in kCampiMovMag of the fields a pass over a whole journal reads in place.
constexpr size_t kNumRec = 0, kTipoMov = 1, kQta = 5, kImporto = 6, kCosto = 7, kCodArt = 21, kStato = 30;
static_assert(kCampiMovMag[kNumRec].Tipo == TipoCampo::I32 && kCampiMovMag[kNumRec].Offset == 0);
static_assert(kCampiMovMag[kTipoMov].Tipo == TipoCampo::U16 && kCampiMovMag[kTipoMov].Offset == 4);
static_assert(kCampiMovMag[kQta].Tipo == TipoCampo::F64 && kCampiMovMag[kQta].Offset == 12);
static_assert(kCampiMovMag[kImporto].Tipo == TipoCampo::F64 && kCampiMovMag[kImporto].Offset == 20);
static_assert(kCampiMovMag[kCosto].Tipo == TipoCampo::F64 && kCampiMovMag[kCosto].Offset == 28);
static_assert(kCampiMovMag[kCodArt].Tipo == TipoCampo::Testo && kCampiMovMag[kCodArt].Offset == 91);
static_assert(kCampiMovMag[kStato].Tipo == TipoCampo::Car && kCampiMovMag[kStato].Offset == 294);

std::string Taglia(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

void ScriviRecordAperto(int64_t n, const RecMovMag& m) {
  TRecBuf b(DIM_MOV_MAG);
  ScriviMovimentoRecord(m, b);
  TQorFile& f = StatoPnotaMag.File;
  if (StatoPnotaMag.GiornaleAperto) StatoPnotaMag.GiornaleScritto = true;
  // A movement rewritten in place that the disk takes only in part (full, or refusing the rest)
  // gets its old bytes back over the part written: a movement is never half old, half new.
  TRecBuf vecchio(DIM_MOV_MAG);
  const bool inPosto = n < f.Size() && f.ReadAt(n, vecchio.Data());
  try {
    f.CheckedWriteAt(n, b.Data());
  } catch (const EInOutError&) {
    if (inPosto) f.WriteAt(n, vecchio.Data());
    throw;
  }
}

void SeguiChiave(int anno, bool quantita, int32_t n, const char* prima, const RecMovMag& dopo) {
  std::vector<VoceChiaveMag> voci;
  if (!FileExists(PercorsoChiaviMag(anno)) || !LeggiChiaviMag(anno, voci)) return;
  const uint64_t vecchia = ImprontaMovimentoMag(prima);
  TRecBuf b(DIM_MOV_MAG);
  ScriviMovimentoRecord(dopo, b);
  const bool vuoto = TogliSpazi(dopo.CodArt).empty();
  bool cambiato = false;
  for (auto it = voci.begin(); it != voci.end();) {
    if (it->Quantita == quantita && it->NumRec == n && it->Impronta == vecchia) {
      cambiato = true;
      if (vuoto) {
        it = voci.erase(it);
        continue;
      }
      it->Impronta = ImprontaMovimentoMag(b.Bytes().data());
    }
    ++it;
  }
  if (cambiato && !RiscriviChiaviMag(anno, voci)) throw EInOutError(ioAccessDenied);
}

// Closes the year's file however the work in between ended.
struct ChiusuraPnot {
  int anno;
  ~ChiusuraPnot() { ChiudiPnot(anno); }
};

}  // namespace qoglPnoM

void AzzeraStatoPnotaMag() {
  if (StatoPnotaMag.File.IsOpen()) ChiudiPnot(StatoPnotaMag.AnnoAperto);
  StatoPnotaMag = RecStatoPnotaMag{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoPnotaMag);

int SlotPnotaMag(int anno) { return ((anno % 10) + 10) % 10 + 60; }

std::string PercorsoPnotaMag(int anno, bool quantita) {
  return UnisciPercorso(Cartelle.CartellaPnotaMag,
                        std::string("PnotaMag.") + (quantita ? "q" : "a") + FormattaAnnoBreve(anno));
}

void CancellaPnotaMag(int anno, bool quantita) {
  const std::string percorso = PercorsoPnotaMag(anno, quantita);
  if (FileExists(percorso)) DeleteFile(percorso);
  // The keys of its movements go with it; those of the other file of the year stay.
  std::vector<VoceChiaveMag> voci;
  if (FileExists(PercorsoChiaviMag(anno)) && LeggiChiaviMag(anno, voci)) {
    std::erase_if(voci, [&](const VoceChiaveMag& v) { return v.Quantita == quantita; });
    RiscriviChiaviMag(anno, voci);
  }
}

bool ApriPnotaMag(int anno, bool soloLettura, bool quantita) {
  RecStatoPnotaMag& s = StatoPnotaMag;
  if (s.File.IsOpen()) {
    // One journal file at a time: the one open keeps its slot; this open is refused.
    ScriviLogDebug("@12 ApriPnotaMag gia' aperto " + FormattaIntero(s.AnnoAperto), anno);
    return false;
  }
  const int slot = SlotPnotaMag(anno);
  if (BloccaArchivio(slot, soloLettura)) return false;
  const std::string percorso = PercorsoPnotaMag(anno, quantita);
  int errore = 0;
  s.Tentativi = 1;
  do {
    if (soloLettura)
      s.File.OpenRead(percorso, DIM_MOV_MAG);
    else
      s.File.OpenReadWrite(percorso, DIM_MOV_MAG);
    errore = IOResult();
    ++s.Tentativi;
  } while (errore != ioOk && s.Tentativi <= qoglPnoM::kTentativiApertura);
  if (!s.File.IsOpen() && !soloLettura &&
      ChiediCreaFileVuoto(errore == ioFileNotFound ? 2 : 0, percorso,
                          "Archivio Prima Nota anno '" + FormattaAnnoBreve(anno), true)) {
    if (s.File.Create(percorso, DIM_MOV_MAG)) {
      TRecBuf b(DIM_MOV_MAG);
      RecMovMag iniziale;
      ScriviMovimentoRecord(iniziale, b);
      if (!s.File.WriteAt(0, b.Data())) s.File.Close();
    }
    ControllaIoScrittura("ApriPnotaMag");
  }
  if (!s.File.IsOpen()) {
    SbloccaArchivio(slot, false, false);
    return false;
  }
  s.AnnoAperto = anno;
  s.ApertoScrittura = !soloLettura;
  s.GiornaleAperto = !soloLettura && !quantita;
  s.GiornaleScritto = false;
  ++s.Aperture;
  return true;
}

void ChiudiPnot(int anno) {
  RecStatoPnotaMag& s = StatoPnotaMag;
  if (!s.File.IsOpen()) {
    ScriviLogDebug("@13 ChiudiPnot non aperto", anno);
    return;
  }
  s.File.Close();
  ControllaIoScrittura("ChiudiPnot");
  // The slot held is the one of the year that was opened; it is released even after a failed
  // close, or the journal would stay locked for the rest of the run.
  SbloccaArchivio(SlotPnotaMag(s.AnnoAperto), s.ApertoScrittura, false);
  s.ApertoScrittura = false;
  s.GiornaleAperto = false;
  // Told after the release, so that no other station waits on the user reading it.
  if (!s.AvvisoDanno.empty()) MostraErrore(std::exchange(s.AvvisoDanno, std::string()));
  if (std::exchange(s.GiornaleScritto, false)) AvvisaSaldiRiportati(s.AnnoAperto);
}

bool AnnoInElencoRiportati(const std::string& elenco, int anno) {
  const std::string voce = std::to_string(anno) + "|";
  for (size_t i = 0; (i = elenco.find(voce, i)) != std::string::npos; ++i)
    if (i == 0 || elenco[i - 1] == '|') return true;
  return false;
}

void AvvisaSaldiRiportati(int anno) {
  if (anno <= 0) return;
  // The list as the shared settings hold it now; this station's settings in memory stay as they are.
  const RecParametriMulti inMemoria = ParametriMulti;
  const std::string elenco = CaricaParametriMulti() ? ParametriMulti.AnniSaldiRiportati : inMemoria.AnniSaldiRiportati;
  ParametriMulti = inMemoria;
  if (!AnnoInElencoRiportati(elenco, anno + 1)) return;
  const std::string a = std::to_string(anno), b = std::to_string(anno + 1);
  MostraErrore("I Saldi del Magazzino del " + b + " sono già stati riportati e non comprendono questa registrazione del " +
               a + ": ripetere il calcolo dell'inventario " + a + " e il riporto dei saldi nel " + b);
}

int32_t ContaRecordPnotaMag() {
  const int64_t n = StatoPnotaMag.File.Size();
  if (n < 0) throw EInOutError(ioFileNotOpen);
  return static_cast<int32_t>(n);
}

namespace qoglPnoM {

// A journal that is not whole records is damaged: cut while its initial record was written (0 to
// 294 bytes) or while a movement was appended (a tail shorter than a record). Record 0 is put back
// so that the movement goes to record 1, where every reader starts; a cut tail is written over by
// the movement. The user is told which file it was when it is closed.
void RiparaPnotaMag() {
  TQorFile& f = StatoPnotaMag.File;
  const int64_t byte = f.SizeBytes();
  if (byte < 0) throw EInOutError(ioFileNotOpen);
  if (byte >= DIM_MOV_MAG && byte % DIM_MOV_MAG == 0) return;
  const std::string nome = ExtractFileName(f.Path());
  std::string testo = "Il file della Prima Nota Magazzino " + nome + " [" + f.Path() + "] è danneggiato: ";
  if (byte < DIM_MOV_MAG) {
    testo += "è più corto di un record (" + std::to_string(byte) +
             " byte). Il record iniziale è stato riscritto e il movimento è registrato dopo di esso.";
    ScriviRecordAperto(0, RecMovMag{});
  } else {
    testo += "l'ultimo movimento è incompleto (" + std::to_string(byte % DIM_MOV_MAG) +
             " byte) e viene sostituito dal nuovo.";
  }
  ScriviLogDebug("@14 PnotaMag danneggiata " + f.Path(), static_cast<int>(std::min<int64_t>(byte, INT32_MAX)));
  StatoPnotaMag.AvvisoDanno = testo;
}

}  // namespace qoglPnoM

void AggiungiMovimentoMag(RecMovMag& m) {
  qoglPnoM::RiparaPnotaMag();
  const int32_t n = ContaRecordPnotaMag();
  m.NumRec = n;
  m.Stato = 'N';
  qoglPnoM::ScriviRecordAperto(n, m);
}

bool LeggiMovimentoMag(int32_t n, RecMovMag& m) {
  if (n < 1 || n >= ContaRecordPnotaMag()) return false;
  TRecBuf b(DIM_MOV_MAG);
  StatoPnotaMag.File.CheckedReadAt(n, b.Data());
  LeggiMovimentoRecord(b, m);
  return true;
}

bool ScriviMovimentoMag(RecMovMag& m, bool quantita) {
  if (!ApriPnotaMag(m.Anno, false, quantita)) return false;
  qoglPnoM::ChiusuraPnot chiusura{m.Anno};
  AggiungiMovimentoMag(m);
  return true;
}

bool RiscriviMovimentoMag(RecMovMag& m, bool quantita) {
  if (!ApriPnotaMag(m.Anno, false, quantita)) return false;
  qoglPnoM::ChiusuraPnot chiusura{m.Anno};
  if (m.NumRec < 1 || m.NumRec > ContaRecordPnotaMag()) return false;
  m.Stato = 'N';
  TRecBuf prima(DIM_MOV_MAG);
  const bool letto = m.NumRec < ContaRecordPnotaMag() && StatoPnotaMag.File.ReadAt(m.NumRec, prima.Data());
  qoglPnoM::ScriviRecordAperto(m.NumRec, m);
  // A movement changed by hand stays its document's: its key follows the new bytes (a movement
  // cleared has none left). A key that did not match before stays as it was.
  if (letto) qoglPnoM::SeguiChiave(m.Anno, quantita, m.NumRec, prima.Bytes().data(), m);
  return true;
}

int32_t ContaMovimentiMag(int anno, bool quantita) {
  if (!ApriPnotaMag(anno, true, quantita)) return 0;
  qoglPnoM::ChiusuraPnot chiusura{anno};
  return std::max(ContaRecordPnotaMag() - 1, 0);
}

void AzzeraMovimentoMag(RecMovMag& m) {
  const char stato = m.Stato;
  m = RecMovMag{};
  m.Stato = stato;
}

bool MovimentoDelDocumento(const RecMovMag& m, int tipo, const std::string& numDoc, const std::string& nome) {
  return m.TipoMov == tipo && TogliSpazi(m.NumDoc) == TogliSpazi(numDoc) &&
         Maiuscolo(TogliSpazi(m.Nominativo)) == Maiuscolo(TogliSpazi(nome));
}

bool MovimentoTipoDocumento(int k, int tipo) { return k == tipo || k == MovCaricoProduzione || k == MovScaricoProduzione; }

bool ControllaCarico(int tipo) { return tipo >= 0 && tipo <= 2; }
bool ControllaVendita(int tipo) { return tipo >= 3 && tipo <= 5; }
bool ControllaScarico(int tipo) { return ControllaVendita(tipo) || tipo == MovScaricoProduzione; }
bool ControllaProduzione(int tipo) { return tipo == MovCaricoProduzione || tipo == MovScaricoProduzione; }

double LeggiValoreMovimento(const RecMovMag& m) { return ControllaVendita(m.TipoMov) ? m.Importo : m.Costo; }

std::string FormattaSiglaMovimento(int tipo) {
  static const char* const kSigle[] = {"C-dif", "C-imm", "C-man", "V-dif", "V-imm", "V-man", "C-pro", "S-pro"};
  std::string r = FormattaIntero(tipo) + " ";
  if (tipo >= 0 && tipo <= 7) r += kSigle[tipo];
  return r;
}

void RegistraMovimentoMag(int tipo, int giorno, int mese, int anno, double qta, double prima, double dopo,
                          const std::string& codArt, const std::string& descrArt, const std::string& unMis,
                          const std::string& numDoc, const std::string& nominativo, int32_t codProd0,
                          int32_t codProd1, int32_t codProd2, int32_t codProd3) {
  if (NumeroZero(qta)) return;
  RecMovMag m = MovimentoVariazioneQta(tipo, giorno, mese, anno, qta, prima, dopo, codArt, descrArt, unMis, numDoc,
                                       nominativo, codProd0, codProd1, codProd2, codProd3);
  ScriviMovimentoMag(m, true);
}

RecMovMag MovimentoVariazioneQta(int tipo, int giorno, int mese, int anno, double qta, double prima, double dopo,
                                 const std::string& codArt, const std::string& descrArt, const std::string& unMis,
                                 const std::string& numDoc, const std::string& nominativo, int32_t codProd0,
                                 int32_t codProd1, int32_t codProd2, int32_t codProd3) {
  RecMovMag m;
  m.TipoMov = static_cast<uint16_t>(tipo);
  m.Giorno = static_cast<uint16_t>(giorno);
  m.Mese = static_cast<uint16_t>(mese);
  m.Anno = static_cast<uint16_t>(anno);
  m.Qta = qta;
  m.Importo = prima;
  m.Costo = dopo;
  m.CodProd0 = codProd0;
  m.CodProd1 = codProd1;
  m.CodProd2 = codProd2;
  m.CodProd3 = codProd3;
  m.CodArt = qoglPnoM::Taglia(codArt, 15);
  m.DescrArt = qoglPnoM::Taglia(descrArt, 72);
  m.UnMis = qoglPnoM::Taglia(unMis, 2);
  m.NumDoc = qoglPnoM::Taglia(numDoc, 10);
  m.Nominativo = qoglPnoM::Taglia(nominativo, 48);
  return m;
}

RecMovMag MovimentoCaricoManuale(int giorno, int mese, int anno, double qta, double costo, const std::string& codArt,
                                 const std::string& descrArt, const std::string& unMis, const std::string& numDoc,
                                 const std::string& nominativo) {
  // The journal's record of a load has no "before": Importo 0, the cost where "after" goes.
  return MovimentoVariazioneQta(MovCaricoManuale, giorno, mese, anno, qta, 0, costo, codArt, descrArt, unMis, numDoc,
                                nominativo, 0, 0, 0, 0);
}

void TMovimentiDocumento::Aggiungi(const RecMovMag& m, bool quantita, const VoceChiaveMag* chiave) {
  voci_.push_back({m, quantita, chiave != nullptr, chiave ? *chiave : VoceChiaveMag{}});
}

int TMovimentiDocumento::Scrivi() {
  std::vector<Voce> voci;
  voci.swap(voci_);
  int scritti = 0;
  // One open per file (year and kind), in the order each file first appears.
  std::vector<bool> fatto(voci.size(), false);
  for (size_t i = 0; i < voci.size(); ++i) {
    if (fatto[i]) continue;
    const int anno = voci[i].Mov.Anno;
    const bool quantita = voci[i].Quantita;
    const auto stesso = [&](size_t j) { return !fatto[j] && voci[j].Mov.Anno == anno && voci[j].Quantita == quantita; };
    if (!ApriPnotaMag(anno, false, quantita)) {
      for (size_t j = i; j < voci.size(); ++j)
        if (stesso(j)) fatto[j] = true;
      continue;
    }
    qoglPnoM::ChiusuraPnot chiusura{anno};
    std::vector<VoceChiaveMag> chiavi;
    TRecBuf b(DIM_MOV_MAG);
    for (size_t j = i; j < voci.size(); ++j) {
      if (!stesso(j)) continue;
      fatto[j] = true;
      AggiungiMovimentoMag(voci[j].Mov);
      ++scritti;
      if (!voci[j].ConChiave) continue;
      VoceChiaveMag k = voci[j].Chiave;
      k.Quantita = quantita;
      k.NumRec = voci[j].Mov.NumRec;
      ScriviMovimentoRecord(voci[j].Mov, b);
      k.Impronta = ImprontaMovimentoMag(b.Bytes().data());
      chiavi.push_back(k);
    }
    // Under the year's slot still held, in the posting that wrote the movements.
    if (!chiavi.empty() && !AggiungiChiaviMag(anno, chiavi)) throw EInOutError(ioAccessDenied);
  }
  return scritti;
}

TMovimentiDocumento::~TMovimentiDocumento() {
  if (voci_.empty()) return;
  try {
    Scrivi();
  } catch (const std::exception& e) {
    ScriviLogDebug(std::string("@14 TMovimentiDocumento ") + e.what(), 0);
  }
}

void RegistraVariazioneQta(int tipo, int giorno, int mese, int anno, const std::string& qta,
                           const std::string& prima, const std::string& dopo, const std::string& codArt,
                           const std::string& descrArt, const std::string& unMis, const std::string& numDoc,
                           const std::string& nominativo) {
  const int formato = ParametriSys.FormatoQuantita;
  const double vPrima = LeggiNumeroOZero(prima, formato);
  const double vDopo = LeggiNumeroOZero(dopo, formato);
  const double vQta = TestoVuoto(qta) ? vDopo - vPrima : LeggiNumeroOZero(qta, formato);
  RegistraMovimentoMag(tipo, giorno, mese, anno, vQta, vPrima, vDopo, codArt, descrArt, unMis, numDoc, nominativo, 0,
                       0, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Reading in place

namespace qoglPnoM {

template <class T>
T LeggiLe(const char* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

}  // namespace qoglPnoM

int32_t TVistaMovMag::NumRec() const {
  return static_cast<int32_t>(qoglPnoM::LeggiLe<uint32_t>(p_ + kCampiMovMag[qoglPnoM::kNumRec].Offset));
}
uint16_t TVistaMovMag::TipoMov() const { return qoglPnoM::LeggiLe<uint16_t>(p_ + kCampiMovMag[qoglPnoM::kTipoMov].Offset); }
double TVistaMovMag::Qta() const { return std::bit_cast<double>(qoglPnoM::LeggiLe<uint64_t>(p_ + kCampiMovMag[qoglPnoM::kQta].Offset)); }
double TVistaMovMag::Importo() const {
  return std::bit_cast<double>(qoglPnoM::LeggiLe<uint64_t>(p_ + kCampiMovMag[qoglPnoM::kImporto].Offset));
}
double TVistaMovMag::Costo() const {
  return std::bit_cast<double>(qoglPnoM::LeggiLe<uint64_t>(p_ + kCampiMovMag[qoglPnoM::kCosto].Offset));
}
std::string_view TVistaMovMag::CodArt() const {
  const CampoRecord<RecMovMag>& c = kCampiMovMag[qoglPnoM::kCodArt];
  const char* p = p_ + c.Offset;
  // A damaged length is cut to the capacity, as TRecBuf reads it.
  const size_t n = std::min<size_t>(static_cast<unsigned char>(p[0]), c.Capacita);
  return std::string_view(p + 1, n);
}
char TVistaMovMag::Stato() const { return p_[kCampiMovMag[qoglPnoM::kStato].Offset]; }

void TVistaMovMag::Leggi(RecMovMag& m) const {
  // One buffer per thread: a walk over a journal allocates nothing per movement.
  thread_local TRecBuf b(DIM_MOV_MAG);
  b.Bytes().assign(p_, DIM_MOV_MAG);
  LeggiMovimentoRecord(b, m);
}

bool TLettorePnotaMag::Apri(int anno, bool quantita) {
  Chiudi();
  if (!ApriPnotaMag(anno, true, quantita)) return false;
  anno_ = anno;
  aperto_ = true;
  primo_ = true;
  return true;
}

bool TLettorePnotaMag::Prossimo(const char*& dati, size_t& n) {
  if (!aperto_) return false;
  // About 300 KiB at a time: large enough that the reading costs what the disk does, small
  // enough that a pass over the block still finds it in the nearest caches.
  constexpr int64_t kBlocco = 1024;
  buf_.resize(static_cast<size_t>(kBlocco) * DIM_MOV_MAG);
  const int64_t letti = StatoPnotaMag.File.ReadSome(buf_.data(), kBlocco);
  if (letti < 0) throw EInOutError(StatoPnotaMag.File.LastError());
  dati = buf_.data();
  n = static_cast<size_t>(letti);
  if (primo_ && n > 0) {
    // Record 0 is the initial record, not a movement.
    primo_ = false;
    dati += DIM_MOV_MAG;
    --n;
    if (n == 0) return Prossimo(dati, n);
  }
  return n > 0;
}

void TLettorePnotaMag::Chiudi() {
  if (!aperto_) return;
  aperto_ = false;
  ChiudiPnot(anno_);
}

namespace qoglPnoM {

// Totals per item code while a journal is walked: an open-addressing table of slots that hold
// the stored code's 16 bytes (the length byte, marked as taken, and the 15 bytes, those past the
// length made zero) with the two totals, so that one lookup touches one slot. A block of
// movements is hashed and its slots fetched ahead before it is summed, so that a million
// movements cost about what reading the file costs.
class TabellaCodici {
 public:
  // The 16 bytes as two little-endian numbers: byte i of the field is bits 8 * (i % 8) of a
  // (i < 8) or b.
  struct Chiave {
    uint64_t a = 0, b = 0;
  };
  static Chiave Leggi(const char* campo) {
    // Two whole words read and the bytes past the length masked off: no copy of a variable
    // length, which would cost more than the rest of the lookup.
    const uint64_t n = std::min<uint64_t>(static_cast<unsigned char>(campo[0]), 15);
    const uint64_t a = LeggiLe<uint64_t>(campo), b = LeggiLe<uint64_t>(campo + 8);
    // Bytes 1..n are the code: a keeps bytes 0..min(n, 7), b keeps bytes 8..n.
    const uint64_t mascheraA = n >= 7 ? ~0ull : (1ull << (8 * (n + 1))) - 1;
    const uint64_t mascheraB = n >= 15 ? ~0ull : n < 8 ? 0 : (1ull << (8 * (n - 7))) - 1;
    Chiave k;
    k.a = ((a & mascheraA) & ~0xFFull) | (n | 0x80);
    k.b = b & mascheraB;
    return k;
  }
  static uint64_t Hash(const Chiave& k) {
    // The slot is taken from the high bits of the product, which every bit of the code reaches.
    return (k.a ^ (k.b * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
  }
  // Room for n more codes at half load at most.
  void Riserva(size_t n) {
    if ((usati_ + n) * 2 <= posti_.size()) return;
    size_t dim = posti_.empty() ? 1024 : posti_.size();
    while ((usati_ + n) * 2 > dim) dim *= 2;
    std::vector<Posto> vecchi(dim);
    vecchi.swap(posti_);
    spostamento_ = 64 - static_cast<unsigned>(std::countr_zero(dim));
    for (const Posto& p : vecchi)
      if (p.K.a != 0) Posa(p.K, Hash(p.K)) = p;
  }
  void Anticipa(uint64_t h) const { __builtin_prefetch(&posti_[h >> spostamento_]); }
  // The code's two totals: [0] what came in, [1] what went out.
  double* Trova(const Chiave& k, uint64_t h) {
    Posto& p = Posa(k, h);
    if (p.K.a == 0) {
      p.K = k;
      ++usati_;
    }
    return p.Totali;
  }
  void Versa(SommeArticoli& somme) const {
    for (const Posto& p : posti_) {
      if (p.K.a == 0) continue;
      char b[16];
      for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<char>(p.K.a >> (8 * i));
        b[8 + i] = static_cast<char>(p.K.b >> (8 * i));
      }
      TotaliArticolo& t = somme[std::string(b + 1, static_cast<size_t>(p.K.a & 0x7F))];
      t.Entrate += p.Totali[0];
      t.Uscite += p.Totali[1];
    }
  }

 private:
  struct Posto {
    Chiave K;  // a == 0: free (a taken code has the mark in its length byte)
    double Totali[2] = {0, 0};  // indexed by the direction, so the sum takes no branch
  };
  // The slot of k: its own, or the free one where it goes.
  Posto& Posa(const Chiave& k, uint64_t h) {
    const size_t maschera = posti_.size() - 1;
    for (size_t i = h >> spostamento_;; i = (i + 1) & maschera) {
      Posto& p = posti_[i];
      if (p.K.a == 0 || (p.K.a == k.a && p.K.b == k.b)) return p;
    }
  }
  std::vector<Posto> posti_;
  size_t usati_ = 0;
  unsigned spostamento_ = 64;  // 64 - log2 of the slots: the hash's high bits index the table
};

}  // namespace qoglPnoM

bool SommaQuantitaArticoli(int anno, SommeArticoli& somme) {
  TLettorePnotaMag lettore;
  if (!lettore.Apri(anno, false)) return false;
  qoglPnoM::TabellaCodici tabella;
  const size_t codice = kCampiMovMag[qoglPnoM::kCodArt].Offset;
  // Small runs, so that both passes find the run's records in the nearest cache.
  constexpr size_t kPasso = 64;
  qoglPnoM::TabellaCodici::Chiave chiavi[kPasso];
  uint64_t hash[kPasso];
  const char* dati = nullptr;
  size_t n = 0;
  while (lettore.Prossimo(dati, n)) {
    tabella.Riserva(n);
    for (size_t inizio = 0; inizio < n; inizio += kPasso) {
      const size_t fine = std::min(n, inizio + kPasso);
      for (size_t i = inizio; i < fine; ++i) {
        chiavi[i - inizio] = qoglPnoM::TabellaCodici::Leggi(dati + i * DIM_MOV_MAG + codice);
        hash[i - inizio] = qoglPnoM::TabellaCodici::Hash(chiavi[i - inizio]);
        tabella.Anticipa(hash[i - inizio]);
      }
      for (size_t i = inizio; i < fine; ++i) {
        const TVistaMovMag v(dati + i * DIM_MOV_MAG);
        // The kinds come in no order a branch could guess: the direction picks the total.
        tabella.Trova(chiavi[i - inizio], hash[i - inizio])[ControllaScarico(v.TipoMov()) ? 1 : 0] += v.Qta();
      }
    }
  }
  tabella.Versa(somme);
  return true;
}

bool AccodaMovimentiMag(std::vector<RecMovMag>& movimenti) { return AccodaMovimentiMag(movimenti, nullptr); }

bool AccodaMovimentiMag(std::vector<RecMovMag>& movimenti, const std::function<bool(const TVistaMovMag&)>& togli) {
  if (movimenti.empty() && !togli) return true;
  TQorFile& f = StatoPnotaMag.File;
  const int64_t byte = f.SizeBytes();
  if (byte < 0) throw EInOutError(ioFileNotOpen);
  const std::string percorso = f.Path();
  TFileAside copia;
  if (!copia.Create(percorso)) return false;
  int64_t record = byte / DIM_MOV_MAG;
  std::vector<char> buf;
  if (record == 0) {
    TRecBuf b(DIM_MOV_MAG);
    ScriviMovimentoRecord(RecMovMag{}, b);
    if (!copia.Write(b.Data(), DIM_MOV_MAG)) return false;
    record = 1;
  } else {
    // The whole records as they are, in large blocks.
    constexpr int64_t kBlocco = 4096;
    buf.resize(static_cast<size_t>(kBlocco) * DIM_MOV_MAG);
    int64_t tenuti = 0;
    for (int64_t da = 0; da < record; da += kBlocco) {
      const int64_t n = std::min(kBlocco, record - da);
      f.CheckedReadAt(da, buf.data(), n);
      size_t scritti = static_cast<size_t>(n);
      if (togli) {
        // Record 0 always stays; the kept ones close up and take their new numbers.
        scritti = 0;
        for (int64_t i = 0; i < n; ++i) {
          char* p = buf.data() + i * DIM_MOV_MAG;
          if (da + i > 0 && togli(TVistaMovMag(p))) continue;
          if (da + i > 0) {
            const int32_t numero = static_cast<int32_t>(tenuti);
            std::memcpy(p, &numero, sizeof numero);
          }
          if (p != buf.data() + scritti * DIM_MOV_MAG) std::memmove(buf.data() + scritti * DIM_MOV_MAG, p, DIM_MOV_MAG);
          ++scritti;
          ++tenuti;
        }
      }
      if (!copia.Write(buf.data(), scritti * DIM_MOV_MAG)) return false;
    }
    if (togli) record = tenuti;
  }
  std::string nuovi;
  nuovi.reserve(movimenti.size() * DIM_MOV_MAG);
  TRecBuf b(DIM_MOV_MAG);
  for (RecMovMag& m : movimenti) {
    m.NumRec = static_cast<int32_t>(record++);
    m.Stato = 'N';
    ScriviMovimentoRecord(m, b);
    nuovi.append(b.Data(), DIM_MOV_MAG);
  }
  if (!copia.Write(nuovi.data(), nuovi.size()) || !copia.Commit()) return false;
  // A cut tail is told as a single append tells it, once the slot is released.
  if (byte % DIM_MOV_MAG != 0 && byte > DIM_MOV_MAG)
    StatoPnotaMag.AvvisoDanno = "Il file della Prima Nota Magazzino " + ExtractFileName(percorso) + " [" + percorso +
                                "] è danneggiato: l'ultimo movimento è incompleto (" +
                                std::to_string(byte % DIM_MOV_MAG) + " byte) e viene sostituito dai nuovi.";
  // The open file is the old one: the new one takes its place under the slot already held. Should
  // it not open, the old one stays open so that the close still releases the slot.
  TQorFile nuovo;
  if (nuovo.OpenReadWrite(percorso, DIM_MOV_MAG))
    f = std::move(nuovo);
  else
    ScriviLogDebug("@14 AccodaMovimentiMag riapertura " + percorso, IOResult());
  return true;
}

bool MovimentoDelDocumentoChiave(TChiaviFileMag& chiavi, const ChiaveDocMag& chiave, bool conChiavi, int tipo,
                                 int32_t n, const char* p, const std::string& numDoc, const std::string& nome,
                                 const VoceChiaveMag** voce) {
  const TVistaMovMag v(p);
  const int k = v.TipoMov();
  if (voce) *voce = nullptr;
  if (!MovimentoTipoDocumento(k, tipo)) return false;
  const VoceChiaveMag* c = chiavi.Di(n, p);
  if (voce) *voce = c;
  if (c) return chiave.Valida() && c->Doc == chiave;
  if (conChiavi) return false;
  RecMovMag m;
  v.Leggi(m);
  return MovimentoDelDocumento(m, k, numDoc, nome);
}
