#include "archive/qoglEstC.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoRecTab.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"

RecStatoEstC StatoEstC;

void AzzeraStatoEstC() { StatoEstC = RecStatoEstC{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoEstC);

namespace qoglEstC {

constexpr CampoRecord<RecChiaveEstC> kCampiChiaveEC[] = {
    Campo<&RecChiaveEstC::CodiceInt>(0),
    Campo<&RecChiaveEstC::PrimoMov>(4),
    Campo<&RecChiaveEstC::Stato>(8),
};
static_assert(ControllaTabellaRecord(kCampiChiaveEC, DIM_CHIAVE_ESTC));

constexpr CampoRecord<RecMovEstC> kCampiMovEstC[] = {
    Campo<&RecMovEstC::Giorno>(0),
    Campo<&RecMovEstC::Mese>(2),
    Campo<&RecMovEstC::Anno>(4),
    Testo<&RecMovEstC::Descrizione>(6, 72),
    Testo<&RecMovEstC::Operazione>(79, 15),
    Campo<&RecMovEstC::Avere>(95),
    Campo<&RecMovEstC::Dare>(103),
    Campo<&RecMovEstC::NumDoc>(111),
    Campo<&RecMovEstC::AnnoDoc>(115),
    Campo<&RecMovEstC::SerieDoc>(117),
    Campo<&RecMovEstC::Progressivo>(118),
    Campo<&RecMovEstC::FatturatoRiportato>(122),
    Campo<&RecMovEstC::PrimaDataRiportata>(130),
    Campo<&RecMovEstC::UltimaDataRiportata>(134),
    Riservato<RecMovEstC>(138, 4),
    Campo<&RecMovEstC::Prossimo>(142),
    Campo<&RecMovEstC::Proprietario>(146),
    Campo<&RecMovEstC::Stato>(150),
};
static_assert(ControllaTabellaRecord(kCampiMovEstC, DIM_MOV_ESTC));

bool NumeroRecordValido(int32_t n) { return n >= 0 && n < NessunRecordEC; }

// Offsets in the movement record (the table above), for the walks that need the links alone and
// for the fields a save sets on the encoded record.
constexpr int kOffNumDoc = 111, kOffAnnoDoc = 115, kOffProssimo = 142, kOffProprietario = 146, kOffStato = 150;
static_assert(kCampiMovEstC[7].Offset == kOffNumDoc && kCampiMovEstC[8].Offset == kOffAnnoDoc &&
              kCampiMovEstC[15].Offset == kOffProssimo && kCampiMovEstC[16].Offset == kOffProprietario &&
              kCampiMovEstC[17].Offset == kOffStato);
int32_t Intero(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | static_cast<uint32_t>(u[1]) << 8 |
                              static_cast<uint32_t>(u[2]) << 16 | static_cast<uint32_t>(u[3]) << 24);
}
void ScriviIntero(char* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(u >> (8 * i));
}

// Holds the archive's slot; true when taken.
bool PrendiSlot(const RecArchivio* a, bool lettura) { return !BloccaArchivio(CalcolaSlotEC(a), lettura); }
void RilasciaSlot(const RecArchivio* a, bool modificato) { SbloccaArchivio(CalcolaSlotEC(a), modificato, false); }

// Opens a statement file with up to six attempts, waiting a little longer after each; a file that
// is not there is not waited for.
bool ApriFileEC(TQorFile& f, const std::string& percorso, int dimensione, bool scrittura) {
  for (int n = 0; n < 6; ++n) {
    const bool ok = scrittura ? f.OpenReadWrite(percorso, dimensione) : f.OpenRead(percorso, dimensione);
    if (ok) return true;
    if (!FileExists(percorso)) return false;
    AttendiSecondi(0.15 * (n + 1));
  }
  return false;
}

// Opens for writing, creating the file after the question when it is missing.
bool ApriOCreaFileEC(TQorFile& f, const std::string& percorso, int dimensione, const std::string& etichetta) {
  if (ApriFileEC(f, percorso, dimensione, true)) return true;
  ControllaIoLettura(etichetta);
  if (!ChiediCreaFileVuoto(2, percorso, etichetta, false)) return false;
  return f.Create(percorso, dimensione);
}

bool LeggiChiave(TQorFile& f, int32_t n, RecChiaveEstC& k) {
  std::string b(DIM_CHIAVE_ESTC, '\0');
  if (!f.ReadAt(n, b.data())) return false;
  k = DecodificaChiaveEC(b);
  return true;
}
bool ScriviChiave(TQorFile& f, int32_t n, const RecChiaveEstC& k) {
  const std::string b = CodificaChiaveEC(k);
  return f.WriteAt(n, b.data());
}
bool LeggiMov(TQorFile& f, int32_t n, RecMovEstC& m) {
  std::string b(DIM_MOV_ESTC, '\0');
  if (!f.ReadAt(n, b.data())) return false;
  m = DecodificaMovimentoEC(b);
  return true;
}
bool ScriviMov(TQorFile& f, int32_t n, const RecMovEstC& m) {
  const std::string b = CodificaMovimentoEC(m);
  return f.WriteAt(n, b.data());
}

// Movement records are read and written in blocks of consecutive records (about 150 KB): a save
// writes a chain in one run of records, so one read brings hundreds of its links; a long chain is
// written and cancelled a block at a time through a buffer kept from block to block.
constexpr int64_t kRecordBlocco = 1024;

class LettoreMov {
 public:
  explicit LettoreMov(TQorFile& f, int dim = DIM_MOV_ESTC) : f_(f), dim_(dim), dimensione_(f.Size()) {}
  int64_t Dimensione() const { return dimensione_; }
  // The stored bytes of record n (0 <= n < Dimensione()), valid until the next call; null when the
  // read failed. They may be changed in place (a chain cancelled as it is followed) and written
  // from there before the block is left (Tiene).
  char* Grezzo(int32_t n) {
    if (n < primo_ || n >= primo_ + quanti_) {
      const int64_t a = std::min<int64_t>(dimensione_, static_cast<int64_t>(n) + blocco_record_);
      blocco_.resize(static_cast<size_t>(a - n) * static_cast<size_t>(dim_));
      primo_ = -1, quanti_ = 0;
      if (!f_.ReadAt(n, blocco_.data(), a - n)) return nullptr;
      primo_ = n, quanti_ = a - n;
    }
    return blocco_.data() + (n - primo_) * dim_;
  }
  // Record n is in the block read last: Grezzo(n) reads nothing.
  bool Tiene(int32_t n) const { return n >= primo_ && n < primo_ + quanti_; }

 private:
  TQorFile& f_;
  int dim_;
  int64_t dimensione_;
  int64_t blocco_record_ = kRecordBlocco * DIM_MOV_ESTC / dim_;  // about 150 KB
  std::string blocco_;
  int64_t primo_ = -1, quanti_ = 0;
};

// The files a pass over many statements keeps open (TPassataEC), by path, each with its reader.
struct FileTenutoEC {
  TQorFile f;
  std::optional<LettoreMov> lettore;
};
struct PassataEC {
  int livello = 0;
  std::unordered_map<std::string, std::unique_ptr<FileTenutoEC>> file;
  std::unordered_map<int, std::string> percorsi;  // by archive number and file
};
PassataEC passata;

// Before any write of this program to the statement files: the kept files are closed (a
// compaction puts new files in their place) and read again from the disk when next needed.
void ChiudiPassata() {
  for (auto& [percorso, t] : passata.file) t->f.Close();
  passata.file.clear();
  passata.percorsi.clear();
}

// Files are kept only in single-user use: between stations another one may write a statement
// or put a compacted file in place between two elements.
bool PassataAttiva() { return passata.livello > 0 && !Rete.MultiUtenteOk; }

// PercorsoEC of the archive's key or movement file, made once in a pass.
std::string Percorso(int numeroArchivio, bool chiavi) {
  if (!PassataAttiva()) return PercorsoEC(numeroArchivio, chiavi ? "KEY" : "ARC");
  auto& p = passata.percorsi;
  const int k = numeroArchivio * 2 + (chiavi ? 1 : 0);
  auto it = p.find(k);
  if (it == p.end()) it = p.emplace(k, PercorsoEC(numeroArchivio, chiavi ? "KEY" : "ARC")).first;
  return it->second;
}

// The reader of a kept file (opened on first use); null when the file could not be opened (the
// I/O result says why). Only while PassataAttiva().
LettoreMov* LettoreDellaPassata(const std::string& percorso, int dim) {
  const auto it = passata.file.find(percorso);
  if (it != passata.file.end()) return &*it->second->lettore;
  auto t = std::make_unique<FileTenutoEC>();
  if (!ApriFileEC(t->f, percorso, dim, false)) return nullptr;
  t->lettore.emplace(t->f, dim);
  return &*passata.file.emplace(percorso, std::move(t)).first->second->lettore;
}

// Movement m as a save stores it for its owner, into the DIM_MOV_ESTC bytes at dati, the next
// number apart: a document number read from the operation when it has none, the movement's year
// as the document's when it has none, the owner, valid.
void CodificaDaSalvare(const RecMovEstC& m, int32_t proprietario, char* dati) {
  ScriviRecordTabellaFissa<kCampiMovEstC>(m, dati);
  TScritturaRecord b(dati);
  if (m.NumDoc == 0) b.SetI32(kOffNumDoc, EstraiNumeroOperazione(m.Operazione));
  if (m.AnnoDoc == 0) b.SetU16(kOffAnnoDoc, m.Anno);
  b.SetI32(kOffProprietario, proprietario);
  b.SetChr(kOffStato, 'N');
}

// The same stored movement, whatever the next numbers: the stored bytes of a record against a
// record as a save would write it.
bool StessoRecord(const char* stored, const char* nuovo) {
  const auto uguali = [nuovo](const char* x) {
    return std::memcmp(x, nuovo, kOffProssimo) == 0 &&
           std::memcmp(x + kOffProssimo + 4, nuovo + kOffProssimo + 4, DIM_MOV_ESTC - kOffProssimo - 4) == 0;
  };
  if (uguali(stored)) return true;
  // Bytes past a text's length are not significant: the stored record as this program writes it.
  RecMovEstC m;
  LeggiRecordTabellaFissa<kCampiMovEstC>(TVistaIntera(stored), m);
  char c[DIM_MOV_ESTC];
  ScriviRecordTabellaFissa<kCampiMovEstC>(m, c);
  return uguali(c);
}

bool FileTrovato(const RecArchivio* a) {
  const auto& l = StatoEstC.ArchiviTrovati;
  return std::find(l.begin(), l.end(), a->NUMARCH) != l.end();
}
void SegnaFileTrovato(const RecArchivio* a) {
  if (!FileTrovato(a)) StatoEstC.ArchiviTrovati.push_back(a->NUMARCH);
}

std::string FormattaImportoEC(double x) { return FormattaNumero(ParametriSys.FormatoImportiEstC, false, x); }

// "Dati errati di: ..." for a movement of another owner met in an element's chain.
std::string DescriviRecordEstraneo(const RecArchivio* a, const ELEM* e, const RecMovEstC& m) {
  return "Dati errati di: " + LeggiPrimoCampoDef(a, e) + " [" + std::to_string(e->CodiceInt) + "]\r\n" +
         "Operazione: [" + std::to_string(m.Proprietario) + "] " + FormattaData(m.Giorno, m.Mese, m.Anno) + " " +
         m.Descrizione + " " + m.Operazione + " " + FormattaImportoEC(m.Dare) + "-D  " + FormattaImportoEC(m.Avere) +
         "-A";
}

// Days from 1/1/1 of a date (the proleptic Gregorian calendar).
int64_t GiorniData(int g, int m, int a) {
  a -= m <= 2;
  const int64_t era = (a >= 0 ? a : a - 399) / 400;
  const int64_t yoe = a - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + g - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

}  // namespace qoglEstC

// ---------------------------------------------------------------------------------------------
// Records

std::string CodificaChiaveEC(const RecChiaveEstC& k) {
  TRecBuf b(DIM_CHIAVE_ESTC);
  ScriviRecordTabella(k, b, qoglEstC::kCampiChiaveEC);
  return b.Bytes();
}
RecChiaveEstC DecodificaChiaveEC(const std::string& byte) {
  RecChiaveEstC k;
  LeggiRecordTabella(TRecBuf(byte), k, qoglEstC::kCampiChiaveEC);
  return k;
}
std::string CodificaMovimentoEC(const RecMovEstC& m) {
  TRecBuf b(DIM_MOV_ESTC);
  ScriviRecordTabella(m, b, qoglEstC::kCampiMovEstC);
  return b.Bytes();
}
RecMovEstC DecodificaMovimentoEC(const std::string& byte) {
  RecMovEstC m;
  LeggiRecordTabella(TRecBuf(byte), m, qoglEstC::kCampiMovEstC);
  return m;
}

std::string PercorsoEC(int numeroArchivio, const std::string& estensione) {
  return UnisciPercorso(Cartelle.CartellaEstC, "EstCon" + std::to_string(numeroArchivio) + "." + estensione);
}

int CalcolaSlotEC(const RecArchivio* archivio) { return archivio && archivio->TipoArc7 == AClienti7 ? 54 : 55; }

// ---------------------------------------------------------------------------------------------
// Small routines

int LeggiSegnoEC() { return ParametriSys.SaldoAvereMenoDareOk ? 1 : -1; }

int32_t EstraiNumeroOperazione(const std::string& testo) {
  if (TestoVuoto(testo)) return 0;
  const size_t a = testo.find('[');
  if (a != std::string::npos) {
    const size_t b = testo.find(']', a);
    if (b != std::string::npos) {
      bool errore = false;
      const int n = LeggiIntero(TogliSpazi(testo.substr(a + 1, b - a - 1)), errore);
      if (!errore && n > 0) return n;
    }
  }
  bool errore = false;
  const int n = LeggiIntero(TogliSpazi(testo), errore);
  return errore ? 0 : n;
}

void SpostaTestoOperazioneEC(std::string& descrizione, std::string& operazione) {
  if (operazione.size() <= 15) return;
  const size_t trattino = operazione.substr(0, 16).rfind('-');
  const size_t taglio = trattino == std::string::npos ? 15 : trattino + 1;
  std::string resto = operazione.substr(taglio);
  operazione.resize(taglio);
  if (resto.size() + 1 + descrizione.size() > 72) {
    const int n = 71 - static_cast<int>(descrizione.size());
    if (n <= 9) return;
    resto = AbbreviaTesto(resto, n);
  }
  descrizione = resto + " " + descrizione;
}

void CalcolaChiaviEC() {
  for (RecMovEstC& m : StatoEstC.ListaEC) m.ChiaveData = ChiaveData(m.Giorno, m.Mese, m.Anno);
}

void OrdinaEC() {
  auto& l = StatoEstC.ListaEC;
  const auto prima = [](const RecMovEstC& a, const RecMovEstC& b) {
    return a.ChiaveData != b.ChiaveData ? a.ChiaveData < b.ChiaveData : a.Progressivo < b.Progressivo;
  };
  // The exchange passes of the contents are a stable sort. A statement loaded or read back from
  // the grid is nearly always in order already.
  if (!std::is_sorted(l.begin(), l.end(), prima)) std::stable_sort(l.begin(), l.end(), prima);
}

void LiberaEC() { StatoEstC.ListaEC.clear(); }

void TogliMovimentiVuotiEC() {
  std::erase_if(StatoEstC.ListaEC, [](const RecMovEstC& m) { return TestoVuoto(m.Descrizione); });
}

// ---------------------------------------------------------------------------------------------
// Keys

int32_t LeggiPrimoMovimentoEC(RecArchivio* archivio, const ELEM* elem) {
  if (!archivio || !elem || !qoglEstC::NumeroRecordValido(elem->NREC_FILE1)) return NessunRecordEC;
  if (!qoglEstC::PrendiSlot(archivio, true)) return NessunRecordEC;
  int32_t primo = NessunRecordEC;
  const std::string percorso = qoglEstC::Percorso(archivio->NUMARCH, true);
  if (qoglEstC::PassataAttiva()) {
    qoglEstC::LettoreMov* l = qoglEstC::LettoreDellaPassata(percorso, DIM_CHIAVE_ESTC);
    const char* p = l && elem->NREC_FILE1 < l->Dimensione() ? l->Grezzo(elem->NREC_FILE1) : nullptr;
    if (p) {
      const RecChiaveEstC k{qoglEstC::Intero(p), qoglEstC::Intero(p + 4), p[8]};
      if (k.CodiceInt == elem->CodiceInt && k.Stato != 'A') primo = k.PrimoMov;
    }
    qoglEstC::RilasciaSlot(archivio, false);
    return primo;
  }
  TQorFile f;
  if (qoglEstC::ApriFileEC(f, percorso, DIM_CHIAVE_ESTC, false)) {
    RecChiaveEstC k;
    // A key of another element (a stale key number) gives none.
    if (qoglEstC::LeggiChiave(f, elem->NREC_FILE1, k) && k.CodiceInt == elem->CodiceInt && k.Stato != 'A') primo = k.PrimoMov;
    f.Close();
  }
  qoglEstC::RilasciaSlot(archivio, false);
  return primo;
}

bool ScriviChiaveEC(RecArchivio* archivio, ELEM* elem, int32_t primo) {
  if (!archivio || !elem) return false;
  qoglEstC::ChiudiPassata();
  const bool senzaChiave = !qoglEstC::NumeroRecordValido(elem->NREC_FILE1);
  if (senzaChiave && primo >= NessunRecordEC) return true;
  if (!qoglEstC::PrendiSlot(archivio, false)) return false;
  TQorFile f;
  const bool aperto = qoglEstC::ApriOCreaFileEC(f, PercorsoEC(archivio->NUMARCH, "KEY"), DIM_CHIAVE_ESTC,
                                      "Archivio Key Estratti Conti");
  bool ok = false;
  if (aperto) {
    RecChiaveEstC k;
    if (!senzaChiave && qoglEstC::LeggiChiave(f, elem->NREC_FILE1, k) && k.CodiceInt == elem->CodiceInt) {
      k.PrimoMov = primo;
      ok = qoglEstC::ScriviChiave(f, elem->NREC_FILE1, k);
    } else {
      const int32_t n = static_cast<int32_t>(f.Size());
      k = RecChiaveEstC{elem->CodiceInt, primo, 'N'};
      ok = qoglEstC::ScriviChiave(f, n, k);
      if (ok) elem->NREC_FILE1 = n;
    }
    // Forced: a save cancels the old chain right after, and a key lost at a power cut would lead
    // to cancelled records.
    ok = ok && f.Flush();
    if (!ok) ControllaIoScrittura("ScriviChiaveEC");
    f.Close();
  }
  qoglEstC::RilasciaSlot(archivio, aperto);
  return ok;
}

bool CaricaChiaviEC(RecArchivio* archivio, bool compatta, bool marca) {
  if (!archivio) return false;
  if (marca) qoglEstC::ChiudiPassata();
  if (!qoglEstC::PrendiSlot(archivio, !marca)) return false;
  std::unordered_map<int32_t, ELEM*> perCodice;
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    e->NREC_FILE1 = NessunRecordEC;
    perCodice.emplace(e->CodiceInt, e);
  }
  int32_t cancellate = 0, tutte = 0;
  bool modificato = false;
  TQorFile f;
  if (qoglEstC::ApriFileEC(f, PercorsoEC(archivio->NUMARCH, "KEY"), DIM_CHIAVE_ESTC, marca)) {
    qoglEstC::LettoreMov chiavi(f, DIM_CHIAVE_ESTC);
    const int64_t n = chiavi.Dimensione();
    for (int32_t i = 0; i < n; ++i) {
      const char* p = chiavi.Grezzo(i);
      if (!p) break;
      RecChiaveEstC k{qoglEstC::Intero(p), qoglEstC::Intero(p + 4), p[8]};
      ++tutte;
      if (k.Stato == 'A') {
        ++cancellate;
        continue;
      }
      const auto it = perCodice.find(k.CodiceInt);
      if (it != perCodice.end()) {
        it->second->NREC_FILE1 = i;
      } else if (marca) {
        k.Stato = 'A';
        if (qoglEstC::ScriviChiave(f, i, k)) modificato = true;
        ++cancellate;
      }
    }
    f.Close();
  }
  qoglEstC::RilasciaSlot(archivio, modificato);
  // More than 300 cancelled keys that are more than a fifth of all.
  if (compatta && cancellate > 300 && static_cast<int64_t>(cancellate) * 5 > tutte) CompattaArchivioEC(archivio);
  return true;
}

TPassataEC::TPassataEC() { ++qoglEstC::passata.livello; }

TPassataEC::~TPassataEC() {
  if (--qoglEstC::passata.livello > 0) return;
  qoglEstC::ChiudiPassata();
}

bool FileMovimentiECPresente(const RecArchivio* archivio) {
  if (!archivio) return false;
  const std::string percorso = qoglEstC::Percorso(archivio->NUMARCH, false);
  const auto& tenuti = qoglEstC::passata.file;
  const auto it = tenuti.find(percorso);
  return (it != tenuti.end() && it->second->f.IsOpen()) || FileExists(percorso);
}

// ---------------------------------------------------------------------------------------------
// Chains

void CancellaCatenaEC(RecArchivio* archivio, int32_t primo, int32_t proprietario) {
  if (!archivio || !qoglEstC::NumeroRecordValido(primo)) return;
  qoglEstC::ChiudiPassata();
  if (!qoglEstC::PrendiSlot(archivio, false)) return;
  TQorFile f;
  bool aperto = qoglEstC::ApriFileEC(f, PercorsoEC(archivio->NUMARCH, "ARC"), DIM_MOV_ESTC, true);
  if (aperto) {
    qoglEstC::LettoreMov lettore(f);
    const int64_t dimensione = lettore.Dimensione();
    // Each record is cancelled as stored, with no next record and the cancelled status, in the block
    // the chain is followed through; the runs of consecutive records (a chain written by a save is
    // one) are written from there before the block is left, so the chain is read once and nothing
    // is copied. No key reaches the chain any more: the order of the writes does not matter, and a
    // record reached again by a damaged chain reads as its end.
    int32_t corsa = 0;
    int64_t quanti = 0;
    const auto scrivi = [&] {
      if (quanti == 0) return true;
      const bool scritti = f.WriteAt(corsa, lettore.Grezzo(corsa), quanti);
      quanti = 0;
      if (!scritti) ControllaIoScrittura("CancellaCatenaEC");
      return scritti;
    };
    bool ok = true;
    int32_t n = primo;
    // A damaged chain that loops ends after as many records as the file holds.
    for (int64_t passi = 0; qoglEstC::NumeroRecordValido(n) && n < dimensione && passi < dimensione; ++passi) {
      if (!lettore.Tiene(n) && !(ok = scrivi())) break;
      char* r = lettore.Grezzo(n);
      if (!r) break;
      if (proprietario > 0 && qoglEstC::Intero(r + qoglEstC::kOffProprietario) != proprietario) break;
      const int32_t prossimo = qoglEstC::Intero(r + qoglEstC::kOffProssimo);
      qoglEstC::ScriviIntero(r + qoglEstC::kOffProssimo, NessunRecordEC);
      r[qoglEstC::kOffStato] = 'A';
      if (quanti > 0 && n == corsa + quanti) {
        ++quanti;
      } else {
        if (!(ok = scrivi())) break;
        corsa = n, quanti = 1;
      }
      n = prossimo;
    }
    if (ok) scrivi();
    f.Close();
  }
  qoglEstC::RilasciaSlot(archivio, aperto);
}

bool CaricaEC(RecArchivio* archivio, ELEM* elem) {
  LiberaEC();
  if (!archivio || !elem) return false;
  const int32_t primo = LeggiPrimoMovimentoEC(archivio, elem);
  if (!qoglEstC::PrendiSlot(archivio, true)) return false;
  const std::string percorso = qoglEstC::Percorso(archivio->NUMARCH, false);
  TQorFile f;
  std::optional<qoglEstC::LettoreMov> proprio;
  qoglEstC::LettoreMov* l = nullptr;
  if (qoglEstC::PassataAttiva())
    l = qoglEstC::LettoreDellaPassata(percorso, DIM_MOV_ESTC);
  else if (qoglEstC::ApriFileEC(f, percorso, DIM_MOV_ESTC, false))
    l = &proprio.emplace(f);
  if (!l) {
    ControllaIoLettura("CaricaEC");
    qoglEstC::RilasciaSlot(archivio, false);
    return false;
  }
  qoglEstC::SegnaFileTrovato(archivio);
  qoglEstC::LettoreMov& lettore = *l;
  const int64_t dimensione = lettore.Dimensione();
  bool letto = true;
  int32_t n = primo;
  std::vector<RecMovEstC>& lista = StatoEstC.ListaEC;
  const bool converti = OpzioniComuni.ConvertiOperazioni == 0 || OpzioniComuni.ConvertiOperazioni == 2;
  for (int64_t passi = 0; qoglEstC::NumeroRecordValido(n); ++passi) {
    const char* r = n < dimensione ? lettore.Grezzo(n) : nullptr;
    if (!r) {
      // A chain that leads past the file (an empty or cut file too): what follows cannot be read.
      ControllaIoLettura("CaricaEC");
      letto = false;
      break;
    }
    // A damaged chain that loops ends after as many records as the file holds.
    if (passi >= dimensione) break;
    // Decoded in its place at the end of the list (no movement copied on the way).
    RecMovEstC& m = lista.emplace_back();
    LeggiRecordTabellaFissa<qoglEstC::kCampiMovEstC>(TVistaIntera(r), m);
    if (m.Proprietario != elem->CodiceInt) {
      const std::string testo = qoglEstC::DescriviRecordEstraneo(archivio, elem, m);
      if (!OpzioniComuni.ComandiRiservati) {
        // Another element's movements are never taken (and later rewritten) as this one's.
        ScriviErroreArchivio(testo + " *** Non caricato ***");
        lista.pop_back();
        break;
      }
      const bool si = ChiediSiNo(testo + "\r\nConfermi lettura");
      ScriviErroreArchivio(si ? testo + " *** Caricato ***" : testo);
      if (!si) {
        n = m.Prossimo;
        lista.pop_back();
        continue;
      }
    }
    // Descriptions shown as stored (the usual setting) are not copied.
    if (converti) m.Descrizione = ConvertiMaiuscoleOpzione(m.Descrizione);
    n = m.Prossimo;
  }
  if (f.IsOpen()) f.Close();
  qoglEstC::RilasciaSlot(archivio, false);
  if (!letto) {
    LiberaEC();
    return false;
  }
  CalcolaChiaviEC();
  OrdinaEC();
  for (RecMovEstC& m : StatoEstC.ListaEC) {
    if (m.Anno <= 2005 && m.NumDoc == 0 && m.Progressivo == 0) {
      m.NumDoc = EstraiNumeroOperazione(m.Operazione);
      m.AnnoDoc = m.Anno;
      m.SerieDoc = 0;
    }
  }
  return true;
}

bool SalvaEC(RecArchivio* archivio, ELEM* elem) {
  if (!archivio || !elem) return false;
  qoglEstC::ChiudiPassata();
  TogliMovimentiVuotiEC();
  CalcolaChiaviEC();
  OrdinaEC();
  const int32_t primoVecchio = LeggiPrimoMovimentoEC(archivio, elem);
  if (StatoEstC.ListaEC.empty()) {
    // The key first: a stop between the two leaves no key pointing at cancelled records.
    if (!ScriviChiaveEC(archivio, elem, NessunRecordEC)) return false;
    CancellaCatenaEC(archivio, primoVecchio, elem->CodiceInt);
    AggiornaCampiEC(archivio, elem);
    return true;
  }
  if (!qoglEstC::PrendiSlot(archivio, false)) return false;
  TQorFile f;
  if (!qoglEstC::ApriOCreaFileEC(f, PercorsoEC(archivio->NUMARCH, "ARC"), DIM_MOV_ESTC, "Archivio Estratti Conti")) {
    qoglEstC::RilasciaSlot(archivio, false);
    return false;
  }
  // The key file is asked for before any movement is written: a "No" to its creation leaves the
  // statement as it was, never a movement no key reaches and no undo finds.
  if (!FileExists(PercorsoEC(archivio->NUMARCH, "KEY"))) {
    TQorFile k;
    const bool chiavi = qoglEstC::ApriOCreaFileEC(k, PercorsoEC(archivio->NUMARCH, "KEY"), DIM_CHIAVE_ESTC,
                                                  "Archivio Key Estratti Conti");
    if (chiavi) k.Close();
    if (!chiavi) {
      f.Close();
      qoglEstC::RilasciaSlot(archivio, false);
      return false;
    }
  }
  const int64_t dimensione = f.Size();
  const std::vector<RecMovEstC>& lista = StatoEstC.ListaEC;
  const size_t quanti = lista.size();
  const int32_t proprietario = elem->CodiceInt;
  char nuovo[DIM_MOV_ESTC];
  // The stored chain is followed as far as its records stay as they are (its own, valid, the same
  // movement as the one in the same place of the list), and one record on: whether it goes on.
  // A damaged chain that loops ends after as many records as the file holds.
  qoglEstC::LettoreMov lettore(f);
  const auto propria = [&](int32_t n, size_t passi) -> const char* {
    if (!qoglEstC::NumeroRecordValido(n) || n >= dimensione || static_cast<int64_t>(passi) >= dimensione) return nullptr;
    const char* r = lettore.Grezzo(n);
    if (!r || qoglEstC::Intero(r + qoglEstC::kOffProprietario) != proprietario || r[qoglEstC::kOffStato] == 'A') return nullptr;
    return r;
  };
  size_t uguali = 0;
  int32_t ultimoUguale = NessunRecordEC, seguente = primoVecchio;
  for (const char* r = propria(seguente, 0); r;) {
    if (uguali == quanti) break;
    qoglEstC::CodificaDaSalvare(lista[uguali], proprietario, nuovo);
    if (!qoglEstC::StessoRecord(r, nuovo)) break;
    ultimoUguale = seguente;
    seguente = qoglEstC::Intero(r + qoglEstC::kOffProssimo);
    r = propria(seguente, ++uguali);
  }
  // The stored chain has its own records after the ones that stay (the first is seguente).
  const bool altri = propria(seguente, uguali) != nullptr;
  // Each save has one write that makes the new statement the stored one, done last: the next
  // number of the last record kept, or the key. Until then the old chain is whole; records written
  // past the end before it are dropped again on a failure, or by the next compaction after a stop.
  bool ok = true;
  int32_t nuovoPrimo = NessunRecordEC;   // the key changes only when nothing of the old chain stays
  int32_t daCancellare = NessunRecordEC;  // the old records no longer in the chain
  // The last record kept, as stored, leading on to prossimo.
  const auto collega = [&](int32_t prossimo) {
    RecMovEstC ultimo;
    if (!qoglEstC::LeggiMov(f, ultimoUguale, ultimo)) return false;
    ultimo.Prossimo = prossimo;
    return qoglEstC::ScriviMov(f, ultimoUguale, ultimo) && f.Flush();
  };
  if (!altri && uguali == quanti) {
    // Nothing changed.
  } else if (uguali > 0 && uguali == quanti) {
    // Movements taken off the end: the last one kept ends the chain.
    ok = collega(NessunRecordEC);
    if (ok) daCancellare = seguente;
  } else {
    // The records from the first one that differs go whole after the end of the file.
    const size_t da = altri ? 0 : uguali;
    const int64_t nuoviRecord = static_cast<int64_t>(quanti - da);
    ok = dimensione >= 0 && dimensione + nuoviRecord < NessunRecordEC;
    std::string blocco;
    for (size_t i = da; ok && i < quanti;) {
      const size_t fine = std::min(quanti, i + static_cast<size_t>(qoglEstC::kRecordBlocco));
      // Encoded where they are written: the block keeps its room from one block to the next.
      blocco.resize((fine - i) * DIM_MOV_ESTC);
      for (size_t j = i; j < fine; ++j) {
        char* r = blocco.data() + (j - i) * DIM_MOV_ESTC;
        qoglEstC::CodificaDaSalvare(lista[j], proprietario, r);
        qoglEstC::ScriviIntero(r + qoglEstC::kOffProssimo, j + 1 < quanti ? static_cast<int32_t>(dimensione + static_cast<int64_t>(j - da) + 1)
                                                                         : NessunRecordEC);
      }
      ok = f.WriteAt(dimensione + static_cast<int64_t>(i - da), blocco.data(), static_cast<int64_t>(fine - i));
      i = fine;
    }
    if (ok) ok = f.Flush();
    if (ok && da > 0) {
      // Movements added at the end: the old last record leads on to them.
      ok = collega(static_cast<int32_t>(dimensione));
    } else if (ok) {
      nuovoPrimo = static_cast<int32_t>(dimensione);
      daCancellare = primoVecchio;
    }
    if (!ok && dimensione >= 0 && f.Seek(dimensione)) f.Truncate();
  }
  if (!ok) ControllaIoScrittura("SalvaEC");
  f.Close();
  qoglEstC::RilasciaSlot(archivio, ok);
  if (!ok) return false;
  if (qoglEstC::NumeroRecordValido(nuovoPrimo)) {
    if (!ScriviChiaveEC(archivio, elem, nuovoPrimo) || LeggiPrimoMovimentoEC(archivio, elem) != nuovoPrimo) {
      // The key was not switched: the old chain is still the statement.
      ControllaIoScrittura("SalvaEC");
      return false;
    }
  }
  CancellaCatenaEC(archivio, daCancellare, elem->CodiceInt);
  AggiornaCampiEC(archivio, elem);
  return true;
}

bool AggiungiMovimentoEC(RecArchivio* archivio, ELEM* elem, const RecMovEstC& movimento) {
  if (!CaricaEC(archivio, elem)) {
    // A statement that exists but could not be read is never rewritten from an empty list: the
    // element's movements would be lost.
    if (qoglEstC::FileTrovato(archivio) || FileExists(PercorsoEC(archivio->NUMARCH, "ARC"))) {
      MostraErrore("Aggiornamento E/C non eseguito: estratto conto di " + LeggiPrimoCampoDef(archivio, elem) +
                   " non leggibile");
      return false;
    }
    if (!ChiediSiNo("Archivio E/C non trovato, Continuo aggiornamento")) return false;
  }
  StatoEstC.ListaEC.insert(StatoEstC.ListaEC.begin(), movimento);
  const bool ok = SalvaEC(archivio, elem);
  LiberaEC();
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Posting and removal

bool BloccaEstrattoConto(TBlocchiSchede& blocchi, const RecArchivio* archivio, const ELEM* elem) {
  if (!archivio || !elem) return true;  // nothing to post, nothing to hold
  return blocchi.Prendi(CreaNomeFileElemento("RecEsC", archivio->TipoArc7, elem->CodiceInt), "Estratti Conto");
}

bool RegistraMovimentoEC(RecArchivio* archivio, ELEM* elem, int giorno, int mese, int anno, std::string descrizione,
                         std::string operazione, double dare, double avere, int32_t numDoc, int annoDoc, int serieDoc) {
  if (!archivio || !elem) {
    MostraErrore("Aggiornamento E/C");
    return false;
  }
  TBlocchiSchede blocco;
  if (!BloccaEstrattoConto(blocco, archivio, elem)) return false;
  CaricaChiaviEC(archivio, false, false);
  RecMovEstC m;
  m.Progressivo = LeggiProssimoProgressivo();
  if (TestoVuoto(descrizione)) descrizione = "-";
  m.Giorno = static_cast<uint16_t>(giorno);
  m.Mese = static_cast<uint16_t>(mese);
  m.Anno = static_cast<uint16_t>(anno);
  if (operazione.size() > 15) SpostaTestoOperazioneEC(descrizione, operazione);
  m.Operazione = operazione.substr(0, std::min<size_t>(operazione.size(), 15));
  m.Descrizione = descrizione.substr(0, std::min<size_t>(descrizione.size(), 72));
  m.Dare = dare;
  m.Avere = avere;
  if (numDoc > 0) {
    m.NumDoc = numDoc;
    m.AnnoDoc = static_cast<uint16_t>(annoDoc);
    m.SerieDoc = static_cast<uint8_t>(serieDoc);
  } else {
    m.NumDoc = EstraiNumeroOperazione(m.Operazione);
    m.AnnoDoc = m.Anno;
    m.SerieDoc = 0;
  }
  return AggiungiMovimentoEC(archivio, elem, m);
}

EsitoCancellaEC CancellaMovimentoEC(RecArchivio* archivio, ELEM* elem, const MovimentoDocumentoEC& c,
                                    std::string* ambigui) {
  if (ambigui) ambigui->clear();
  if (!archivio || !elem) return EsitoCancellaEC::NonTrovato;
  // The statement's lock, as for a movement added: a statement window open on it would save back
  // the movement taken away here.
  TBlocchiSchede blocco;
  if (!BloccaEstrattoConto(blocco, archivio, elem)) return EsitoCancellaEC::Occupato;
  CaricaChiaviEC(archivio, false, false);
  std::string descrizione = c.Descrizione, operazione = c.Operazione;
  if (TestoVuoto(descrizione)) descrizione = "-";
  if (operazione.size() > 15) SpostaTestoOperazioneEC(descrizione, operazione);
  if (!CaricaEC(archivio, elem)) {
    LiberaEC();
    // Read refused only while another station writes it; a missing file holds nothing.
    return FileExists(PercorsoEC(archivio->NUMARCH, "ARC")) ? EsitoCancellaEC::Occupato : EsitoCancellaEC::NonTrovato;
  }
  const std::string d = Maiuscolo(TogliSpazi(descrizione));
  const std::string inizio = Maiuscolo(TogliSpazi(c.Inizio));
  const std::string op = operazione.substr(0, std::min<size_t>(operazione.size(), 15));
  const auto iniziaCon = [](const std::string& testo, const std::string& prefisso) {
    return testo.compare(0, prefisso.size(), prefisso) == 0;
  };
  const auto colonna = [&c](const RecMovEstC& m) {
    if (c.Colonna > 0) return !NumeroNonZero(m.Avere);
    if (c.Colonna < 0) return !NumeroNonZero(m.Dare);
    return true;
  };
  const auto suoLink = [&c](const RecMovEstC& m) {
    return c.NumDoc > 0 && m.NumDoc == c.NumDoc && m.AnnoDoc == c.AnnoDoc && m.SerieDoc == c.SerieDoc;
  };
  using Posto = std::vector<RecMovEstC>::iterator;
  std::vector<Posto> perLink, perTesto;
  for (auto it = StatoEstC.ListaEC.begin(); it != StatoEstC.ListaEC.end(); ++it) {
    if (RigaRiportoEC(*it) || !colonna(*it)) continue;
    const std::string md = Maiuscolo(TogliSpazi(it->Descrizione));
    if (suoLink(*it) && iniziaCon(md, inizio)) {
      perLink.push_back(it);
      continue;
    }
    // Another document's link is never taken for this one by its text: two series share numbers.
    if (c.NumDoc > 0 && it->NumDoc > 0 && !suoLink(*it)) continue;
    if (iniziaCon(md, d) && it->Giorno == c.Giorno && it->Mese == c.Mese && it->Anno == c.Anno && it->Operazione == op)
      perTesto.push_back(it);
  }
  // The same document posted twice left two equal movements, either is its own; of different
  // amounts (movements of earlier versions linked by their number alone) none is sure.
  const auto uguali = [](const std::vector<Posto>& v) {
    return std::all_of(v.begin(), v.end(), [&v](const Posto& p) {
      return std::fabs(p->Dare - v.front()->Dare) < 0.005 && std::fabs(p->Avere - v.front()->Avere) < 0.005;
    });
  };
  const std::vector<Posto>& candidati = perLink.empty() ? perTesto : perLink;
  EsitoCancellaEC esito = EsitoCancellaEC::NonTrovato;
  if (candidati.size() == 1 || (!perLink.empty() && uguali(perLink))) {
    StatoEstC.ListaEC.erase(candidati.front());
    esito = SalvaEC(archivio, elem) ? EsitoCancellaEC::Tolto : EsitoCancellaEC::Occupato;
  } else if (candidati.size() > 1) {
    esito = EsitoCancellaEC::Ambiguo;
    if (ambigui)
      for (const auto& it : candidati)
        *ambigui += (ambigui->empty() ? "" : "; ") + FormattaData(it->Giorno, it->Mese, it->Anno) + " " +
                    TogliSpazi(it->Descrizione) + " " + TogliSpazi(it->Operazione) + " " +
                    qoglEstC::FormattaImportoEC(NumeroNonZero(it->Dare) ? it->Dare : it->Avere);
  } else {
    const double k = ChiaveData(c.Giorno, c.Mese, c.Anno);
    if (std::any_of(StatoEstC.ListaEC.begin(), StatoEstC.ListaEC.end(), [k](const RecMovEstC& m) {
          return RigaRiportoEC(m) && ChiaveData(m.Giorno, m.Mese, m.Anno) >= k;
        }))
      esito = EsitoCancellaEC::Riportato;
  }
  LiberaEC();
  return esito;
}

const char* const kTestiRiportoEC[3] = {"Saldo precedente", "Totale Dare", "Totale Avere"};

bool RigaRiportoEC(const RecMovEstC& m) {
  if (!TestoVuoto(m.Operazione)) return false;
  const std::string d = TogliSpazi(m.Descrizione);
  return std::any_of(std::begin(kTestiRiportoEC), std::end(kTestiRiportoEC), [&](const char* t) { return d == t; });
}

// ---------------------------------------------------------------------------------------------
// Compaction

bool CompattaArchivioEC(RecArchivio* archivio) {
  if (!archivio) return false;
  qoglEstC::ChiudiPassata();
  if (!qoglEstC::PrendiSlot(archivio, false)) return false;
  const std::string pKey = PercorsoEC(archivio->NUMARCH, "KEY");
  const std::string pArc = PercorsoEC(archivio->NUMARCH, "ARC");
  TQorFile vecchieChiavi, vecchiMov;
  TFileAside nuoveChiavi, nuoviMov;
  bool ok = vecchieChiavi.OpenRead(pKey, DIM_CHIAVE_ESTC) && vecchiMov.OpenRead(pArc, DIM_MOV_ESTC) &&
            nuoveChiavi.Create(pKey) && nuoviMov.Create(pArc);
  std::vector<std::pair<ELEM*, int32_t>> nuoviNumeri;
  if (ok) {
    // Both old files read a block at a time, both new ones written a block at a time.
    qoglEstC::LettoreMov chiavi(vecchieChiavi, DIM_CHIAVE_ESTC), movimenti(vecchiMov);
    const int64_t nChiavi = chiavi.Dimensione(), nMov = movimenti.Dimensione();
    std::string bloccoChiavi, bloccoMov;
    const auto scarica = [&](TFileAside& file, std::string& blocco, size_t soglia) {
      if (blocco.size() < soglia) return true;
      const bool scritto = file.Write(blocco.data(), blocco.size());
      blocco.clear();
      return scritto;
    };
    constexpr size_t kBlocco = static_cast<size_t>(qoglEstC::kRecordBlocco) * DIM_MOV_ESTC;
    int32_t chiaviScritte = 0, movScritti = 0;
    std::vector<RecMovEstC> catena;
    for (ELEM* e = archivio->PE; e && ok; e = e->Psucc) {
      if (!qoglEstC::NumeroRecordValido(e->NREC_FILE1) || e->NREC_FILE1 >= nChiavi) continue;
      const char* pk = chiavi.Grezzo(e->NREC_FILE1);
      if (!pk) {
        ok = false;
        break;
      }
      RecChiaveEstC k{qoglEstC::Intero(pk), qoglEstC::Intero(pk + 4), pk[8]};
      if (k.Stato == 'A' || k.CodiceInt != e->CodiceInt || !qoglEstC::NumeroRecordValido(k.PrimoMov)) continue;
      // The chain first, so that a key is written only with its movements.
      catena.clear();
      for (int32_t n = k.PrimoMov; qoglEstC::NumeroRecordValido(n) && n < nMov && static_cast<int64_t>(catena.size()) < nMov;) {
        const char* r = movimenti.Grezzo(n);
        if (!r) {
          ok = false;
          break;
        }
        if (qoglEstC::Intero(r + qoglEstC::kOffProprietario) != e->CodiceInt) break;
        RecMovEstC& m = catena.emplace_back();
        LeggiRecordTabellaFissa<qoglEstC::kCampiMovEstC>(TVistaIntera(r), m);
        n = m.Prossimo;
      }
      if (!ok) break;
      k.PrimoMov = movScritti;
      bloccoChiavi += CodificaChiaveEC(k);
      ok = scarica(nuoveChiavi, bloccoChiavi, kBlocco);
      nuoviNumeri.emplace_back(e, chiaviScritte++);
      for (size_t j = 0; j < catena.size() && ok; ++j) {
        catena[j].Prossimo = j + 1 < catena.size() ? movScritti + 1 : NessunRecordEC;
        bloccoMov.resize(bloccoMov.size() + DIM_MOV_ESTC);
        ScriviRecordTabellaFissa<qoglEstC::kCampiMovEstC>(catena[j], bloccoMov.data() + bloccoMov.size() - DIM_MOV_ESTC);
        ok = scarica(nuoviMov, bloccoMov, kBlocco);
        ++movScritti;
      }
    }
    ok = ok && scarica(nuoveChiavi, bloccoChiavi, 1) && scarica(nuoviMov, bloccoMov, 1);
  }
  vecchieChiavi.Close();
  vecchiMov.Close();
  // The old files stay as the copies; the new ones take their place only when both are whole.
  if (ok) ok = CopyFile(pKey, PercorsoEC(archivio->NUMARCH, "SVK")) && CopyFile(pArc, PercorsoEC(archivio->NUMARCH, "SVA"));
  if (ok) ok = nuoviMov.Commit() && nuoveChiavi.Commit();
  if (!ok) {
    ControllaIoScrittura("CompattaArchivioEC");
    nuoveChiavi.Discard();
    nuoviMov.Discard();
    qoglEstC::RilasciaSlot(archivio, false);
    return false;
  }
  for (ELEM* e = archivio->PE; e; e = e->Psucc) e->NREC_FILE1 = NessunRecordEC;
  for (const auto& [e, n] : nuoviNumeri) e->NREC_FILE1 = n;
  qoglEstC::RilasciaSlot(archivio, true);
  return true;
}

void RiscriviArchivioEC(RecArchivio* archivio) {
  if (!ChiediSiNo("ATTENZIONE! Confermi riscrittura archivio?")) return;
  CaricaChiaviEC(archivio, false, true);
  CompattaArchivioEC(archivio);
  CaricaChiaviEC(archivio, false, false);
  MostraMessaggio("Riscrittura ultimata");
}

// ---------------------------------------------------------------------------------------------
// Summary fields

bool ArchivioClientiEC(const RecArchivio* archivio) { return archivio && archivio->TipoArc7 == AClienti7; }

double FatturatoMovimentoEC(bool clienti, const RecMovEstC& m, double dare, double avere) {
  // A collection, a returned bank receipt and its charges, a re-debit or a carried balance line is
  // neither turnover nor a supply.
  const char* inizio = clienti ? InizioMovimentoCliente : InizioMovimentoFornitore;
  if (m.Descrizione.rfind(inizio, 0) != 0) return 0;
  return clienti ? dare - avere : avere - dare;
}

namespace qoglEstC {
void UnisciDate(RecFatturatoRiportatoEC& r, int32_t prima, int32_t ultima) {
  if (prima > 0 && (r.PrimaData == 0 || prima < r.PrimaData)) r.PrimaData = prima;
  if (ultima > r.UltimaData) r.UltimaData = ultima;
}
}  // namespace qoglEstC

void RecFatturatoRiportatoEC::Togli(bool clienti, const RecMovEstC& m, double dare, double avere) {
  const double f = FatturatoMovimentoEC(clienti, m, dare, avere);
  if (NumeroZero(f)) return;
  Fatturato += f;
  const int32_t d = CompattaData(m.Giorno, m.Mese, m.Anno);
  qoglEstC::UnisciDate(*this, d, d);
}

void RecFatturatoRiportatoEC::TogliRiga(RecMovEstC& m) {
  Aggiungi({m.FatturatoRiportato, m.PrimaDataRiportata, m.UltimaDataRiportata});
  m.FatturatoRiportato = 0;
  m.PrimaDataRiportata = m.UltimaDataRiportata = 0;
}

void RecFatturatoRiportatoEC::Aggiungi(const RecFatturatoRiportatoEC& altro) {
  if (altro.Vuoto()) return;
  Fatturato += altro.Fatturato;
  qoglEstC::UnisciDate(*this, altro.PrimaData, altro.UltimaData);
}

bool RecFatturatoRiportatoEC::Vuoto() const { return NumeroZero(Fatturato); }

void RecFatturatoRiportatoEC::ScriviSu(RecMovEstC& riga) const {
  riga.FatturatoRiportato = Vuoto() ? 0 : Fatturato;
  riga.PrimaDataRiportata = Vuoto() ? 0 : PrimaData;
  riga.UltimaDataRiportata = Vuoto() ? 0 : UltimaData;
}

RecFatturatoRiportatoEC FatturatoRiportatoEC(const std::vector<RecMovEstC>& lista) {
  RecFatturatoRiportatoEC r;
  for (const RecMovEstC& m : lista) r.Aggiungi({m.FatturatoRiportato, m.PrimaDataRiportata, m.UltimaDataRiportata});
  return r;
}

void PosaFatturatoRiportatoEC(std::vector<RecMovEstC>& lista, const RecFatturatoRiportatoEC& r) {
  bool posato = false;
  for (RecMovEstC& m : lista) {
    if (!posato && RigaRiportoEC(m)) {
      r.ScriviSu(m);
      posato = true;
    } else {
      RecFatturatoRiportatoEC{}.ScriviSu(m);
    }
  }
}

void AggiornaCampiEC(RecArchivio* archivio, ELEM* elem) {
  const int opzione = ParametriSys.AggiornaAnagDaEstC;
  if (opzione != 1 && opzione != 2) return;
  if (!archivio || !elem) return;
  const bool clienti = ArchivioClientiEC(archivio);
  const int g = DataOggi.GiornoOggi, me = DataOggi.MeseOggi, a = DataOggi.AnnoOggi;
  const int32_t inizioPrec = CompattaData(1, 1, a - 1);
  const int32_t finePrec = opzione == 1 ? CompattaData(g, me, a - 1) : CompattaData(31, 12, a - 1);
  const int32_t inizioCorr = CompattaData(1, 1, a);
  double precedente = 0, corrente = 0, totale = 0, avere = 0, dare = 0, ultimoImporto = 0;
  int32_t primaData = 0, ultimaData = 0;
  const RecMovEstC* ultimo = nullptr;
  // Turnover is what the documents' own postings wrote (FatturatoMovimentoEC), and what the carried
  // lines hold of the ones a carry took away.
  int32_t fineRiportata = 0;
  for (const RecMovEstC& m : StatoEstC.ListaEC) {
    const int32_t d = CompattaData(m.Giorno, m.Mese, m.Anno);
    avere += m.Avere;
    dare += m.Dare;
    // A carried line's turnover counts in a period only when all it replaced lies within it.
    if (NumeroNonZero(m.FatturatoRiportato)) {
      const double f = m.FatturatoRiportato;
      totale += f;
      if (m.PrimaDataRiportata >= inizioPrec && m.UltimaDataRiportata <= finePrec) precedente += f;
      if (m.PrimaDataRiportata >= inizioCorr) corrente += f;
      if (m.PrimaDataRiportata > 0 && (primaData == 0 || m.PrimaDataRiportata < primaData)) primaData = m.PrimaDataRiportata;
      fineRiportata = std::max(fineRiportata, m.UltimaDataRiportata);
    }
    const double fatturato = FatturatoMovimentoEC(clienti, m, m.Dare, m.Avere);
    if (NumeroZero(fatturato)) continue;
    if (d >= inizioPrec && d <= finePrec) precedente += fatturato;
    if (d >= inizioCorr) corrente += fatturato;
    totale += fatturato;
    // The last supply is the latest invoice, not a credit note.
    if (fatturato > 0 && (!ultimo || d >= ultimaData)) {
      ultimo = &m;
      ultimaData = d;
      ultimoImporto = fatturato;
    }
    if (primaData == 0 || d < primaData) primaData = d;
  }
  const double saldo = (avere - dare) * LeggiSegnoEC();
  const double aumento = NumeroZero(precedente) ? 0 : (corrente - precedente) / precedente * 100;
  double media = 0;
  if (primaData != 0) {
    int g1 = 0, m1 = 0, a1 = 0, g2 = 0, m2 = 0, a2 = 0;
    ScompattaData(primaData, g1, m1, a1);
    ScompattaData(std::max({ultimaData, fineRiportata, CompattaData(g, me, a)}), g2, m2, a2);
    const double anni = std::max(1.0, static_cast<double>(qoglEstC::GiorniData(g2, m2, a2) - qoglEstC::GiorniData(g1, m1, a1)) / 365.0);
    media = totale / anni;
  }

  // The record is read under the write lock of its save, and from the file in single-user use too:
  // a copy read before, or the one in memory, would write back over what an element window or
  // another process saved meanwhile (an address, a price).
  if (!ApriArchivio(archivio, false, false)) return;
  std::string testo;
  int32_t codice = 0;
  char stato = 0;
  if (!LeggiRecordAnagrafica(archivio, elem->NUM_REC, codice, stato, testo) || codice != elem->CodiceInt ||
      stato != 'R') {
    CHIUDI_ARC_REC(archivio);
    return;
  }
  auto scrivi = [&](int d, double valore, int formato, bool vuotoSeZero) {
    const int n = TrovaCampoDef(archivio, d);
    if (n <= 0) return;
    const INF_CAMPI& c = archivio->DatiCampi[n];
    const int codice = c.NUMOK == 1 ? c.ARRNM : formato;
    const std::string v = vuotoSeZero && NumeroZero(valore) ? std::string() : FormattaNumero(codice, false, valore);
    ScriviCampo(archivio, testo, v, n);
  };
  const int fi = ParametriSys.FormatoImportiEstC;
  scrivi(11, precedente, fi, true);
  scrivi(12, corrente, fi, true);
  scrivi(13, aumento, 10, true);
  scrivi(14, saldo, fi, false);
  scrivi(15, totale, fi, true);
  scrivi(17, ultimoImporto, fi, true);
  scrivi(clienti ? 41 : 31, media, fi, true);
  if (const int n = TrovaCampoDef(archivio, 16); n > 0) {
    std::string v;
    if (ultimo) {
      v = FormattaData(ultimo->Giorno, ultimo->Mese, ultimo->Anno);
      if (archivio->DatiCampi[n].LunghCampo >= 13) v += "-" + ultimo->Operazione;
    }
    ScriviCampo(archivio, testo, v, n);
  }
  try {
    AggiornaElemento(archivio, elem, testo);
  } catch (...) {
    CHIUDI_ARC_REC(archivio);
    throw;
  }
  CHIUDI_ARC_REC(archivio);
}
