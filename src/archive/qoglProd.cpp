#include "archive/qoglProd.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <unordered_set>

#include "archive/qoArcEle.h"
#include "archive/qoCatena.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

RecStatoDistinte Distinte;

void ScriviDistintaRecord(const RecDistinta& d, TRecBuf& r) {
  if (r.Size() != DIM_DISTINTA) r = TRecBuf(DIM_DISTINTA);
  ScriviRecordTabella(d, r, kCampiDistinta);
}

void LeggiDistintaRecord(const TRecBuf& r, RecDistinta& d) { LeggiRecordTabella(r, d, kCampiDistinta); }

// ---------------------------------------------------------------------------------------------
// The component list

TListaComponenti::TListaComponenti(TListaComponenti&& o) noexcept
    : PrimoComponente(o.PrimoComponente), UltimoComponente(o.UltimoComponente) {
  o.PrimoComponente = o.UltimoComponente = nullptr;
}

TListaComponenti& TListaComponenti::operator=(TListaComponenti&& o) noexcept {
  if (this != &o) {
    Libera();
    PrimoComponente = o.PrimoComponente;
    UltimoComponente = o.UltimoComponente;
    o.PrimoComponente = o.UltimoComponente = nullptr;
  }
  return *this;
}

RecComponente* TListaComponenti::Aggiungi(const RecDistinta& dati, ELEM* articolo) {
  auto* c = new RecComponente;
  c->Dati = dati;
  c->Articolo = articolo;
  c->Pprec = UltimoComponente;
  if (UltimoComponente)
    UltimoComponente->Psucc = c;
  else
    PrimoComponente = c;
  UltimoComponente = c;
  return c;
}

void TListaComponenti::Rimuovi(RecComponente* c) {
  if (!c) return;
  (c->Pprec ? c->Pprec->Psucc : PrimoComponente) = c->Psucc;
  (c->Psucc ? c->Psucc->Pprec : UltimoComponente) = c->Pprec;
  delete c;
}

void TListaComponenti::Libera() {
  for (RecComponente* c = PrimoComponente; c;) {
    RecComponente* s = c->Psucc;
    delete c;
    c = s;
  }
  PrimoComponente = UltimoComponente = nullptr;
}

int TListaComponenti::Conta() const {
  int n = 0;
  for (const RecComponente* c = PrimoComponente; c; c = c->Psucc) ++n;
  return n;
}

void AzzeraStatoDistinte() { Distinte = RecStatoDistinte{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoDistinte);

TListaComponenti PrendiListaComponenti() { return std::move(Distinte.ListaComponenti); }

// ---------------------------------------------------------------------------------------------
// Files and items

namespace qoglProd {

int NumeroArchivioArticoli() { return ArchArticoli ? ArchArticoli->NUMARCH : 0; }

// |n| without the overflow of the lowest 32-bit number, which names nothing.
int32_t Assoluto(int32_t n) {
  if (n == INT32_MIN) return NessunaDistinta;
  return n < 0 ? -n : n;
}

// An open file of 125-byte records (the records go through the chain routines of qoCatena).
struct FileDistinta {
  TQorFile File;
};

// The stored shape of ".DTT" and ".dbd": record 0 and free records are a cleared component with
// next, item and owner as the free list wants them.
const FormatoCatena& FormatoDistinta() {
  static const FormatoCatena formato{
      DIM_DISTINTA, 112, "Archivio Dettagli Distinta Base",
      [](TRecBuf& b) { ScriviDistintaRecord(RecDistinta{}, b); },
      [](TRecBuf& b) {
        RecDistinta d;
        LeggiDistintaRecord(b, d);
        const int32_t succ = d.Succ;
        d = RecDistinta{};
        d.Succ = succ;
        ScriviDistintaRecord(d, b);
      }};
  return formato;
}

// The items' bills name their owner: a save follows its old chain only through the item's own
// records and takes only free records, so a key that points into another item's chain (a damaged
// key file) never makes one item's save write over another's bill.
const FormatoCatena& FormatoDistintaArticoli() {
  static const FormatoCatena formato = [] {
    FormatoCatena f = FormatoDistinta();
    f.DelProprietario = [](const TRecBuf& b, int32_t proprietario) {
      RecDistinta d;
      LeggiDistintaRecord(b, d);
      return d.Stato == 'N' && d.CodiceComposto == proprietario;
    };
    f.Libero = [](const TRecBuf& b) {
      RecDistinta d;
      LeggiDistintaRecord(b, d);
      return d.Stato == 'V';
    };
    return f;
  }();
  return formato;
}

// The component part of a list node into a stored record of owner `proprietario`.
void RiempiRecord(RecDistinta& r, const RecComponente& c, int32_t proprietario) {
  const RecDistinta& d = c.Dati;
  r.Codice = d.Codice;
  r.Quantita = d.Quantita;
  r.Sfrido = d.Sfrido;
  r.Costo = d.Costo;
  r.Pezzi = d.Pezzi;
  r.UnMis = d.UnMis;
  r.Descrizione = d.Descrizione;
  r.RifDoc = d.RifDoc;
  r.CodiceArticolo = c.Articolo ? c.Articolo->CodiceInt : NessunaDistinta;
  r.CodiceComposto = proprietario;
  r.Stato = 'N';
}

// The chain from |primo| as stored, at most as many records as the file holds (a damaged chain
// that loops ends there).
// With an owner, the chain stops at a record of another one, whose code `estraneo` then gives.
void LeggiCatena(FileDistinta& f, int32_t primo, std::vector<RecDistinta>& catena,
                 int32_t proprietario = NessunaDistinta, int32_t* estraneo = nullptr) {
  catena.clear();
  LeggiCatenaRecord(f.File, FormatoDistinta(), Assoluto(primo), [&](int32_t, const TRecBuf& b) {
    RecDistinta d;
    LeggiDistintaRecord(b, d);
    // A free record belongs to no chain: a number that points at one names a bill since deleted.
    if (d.Stato == 'V') return false;
    if (proprietario != NessunaDistinta && d.CodiceComposto != proprietario) {
      if (estraneo) *estraneo = d.CodiceComposto;
      return false;
    }
    catena.push_back(std::move(d));
    return catena.back().Succ >= 0;
  });
}

// The chain written from the list, file open and slot 57 held; with danno, only through the
// owner's own records (FormatoDistintaArticoli), the damage met described there.
bool ScriviCatena(FileDistinta& f, int32_t& primo, int32_t proprietario, std::string* danno = nullptr) {
  TListaComponenti& lista = Distinte.ListaComponenti;
  primo = Assoluto(primo);
  std::vector<const RecComponente*> nodi;
  for (RecComponente* c = lista.PrimoComponente; c;) {
    RecComponente* s = c->Psucc;
    if (TestoVuoto(c->Dati.Codice))
      lista.Rimuovi(c);
    else
      nodi.push_back(c);
    c = s;
  }
  const auto riempi = [&](size_t i, TRecBuf& b) {
    RecDistinta r;
    LeggiDistintaRecord(b, r);
    RiempiRecord(r, *nodi[i], proprietario);
    ScriviDistintaRecord(r, b);
  };
  if (danno) return ScriviCatenaRecord(f.File, FormatoDistintaArticoli(), primo, nodi.size(), riempi, proprietario, danno);
  return ScriviCatenaRecord(f.File, FormatoDistinta(), primo, nodi.size(), riempi);
}

bool ChiaveScrivibile(const std::string& percorso, int32_t codice) {
  return ChiaveCatenaScrivibile(percorso, codice);
}

// The key written, slot 57 held.
bool ScriviChiave(const std::string& percorso, int32_t codice, int32_t primo) {
  return ScriviChiaveCatena(percorso, codice, primo, "Archivio Key Distinta Base", "ScriviChiaveDistinta");
}

// Holds slot 57 for the life of the object.
struct BloccoDistinta : BloccoSlot {
  BloccoDistinta() : BloccoSlot(SlotDistinta) {}
};

bool ScriviComponentiBloccato(int32_t& primo, const std::string& percorso, int32_t proprietario,
                              std::string* danno = nullptr) {
  FileDistinta f;
  if (!ApriFileCatena(f.File, percorso, DIM_DISTINTA, FormatoDistinta().EtichettaFile, FormatoDistinta().Testa))
    return false;
  const bool cambiato = ScriviCatena(f, primo, proprietario, danno);
  f.File.Close();
  ControllaIoScrittura("ScriviComponenti");
  return cambiato;
}

// One save as one posting (joined to the caller's when one is open), so a kill or a power cut
// leaves all of it or none. A posting that cannot start or commit, or a write that fails (a full
// disk), leaves the file as it was and the user told which file was not saved.
bool SalvaInRegistrazione(const std::string& descrizione, const std::string& percorso, const char* dove,
                          const std::function<bool()>& scrivi) {
  const std::string nonSalvata = "Impossibile salvare la distinta base nel file [" + percorso + "]";
  TRegistrazione reg(descrizione);
  if (!reg.Attiva()) {
    // Told why by the posting; and what was not saved.
    MostraErrore(nonSalvata);
    return false;
  }
  bool ok = false;
  try {
    ok = scrivi();
  } catch (const EInOutError& e) {
    // A full disk or a failing read: the posting takes back what was written.
    reg.Annulla();
    SetIOResult(e.ErrorCode);
    ControllaIoScrittura(dove);
    MostraErrore(nonSalvata);
    return false;
  }
  if (!ok) {
    reg.Annulla();
  } else if (!reg.Conferma()) {
    // Told why and undone by the posting: the stored bill is as it was.
    MostraErrore(nonSalvata);
    ok = false;
  }
  return ok;
}

}  // namespace qoglProd

std::string PercorsoDistinta(const std::string& estensione) {
  return UnisciPercorso(Cartelle.CartellaDocumenti, "DbaseN" + FormattaIntero(qoglProd::NumeroArchivioArticoli()) + "." + estensione);
}

std::string PercorsoDistintaVecchia(const std::string& estensione) {
  return UnisciPercorso(Cartelle.CartellaDocumenti, "Dbase" + FormattaIntero(qoglProd::NumeroArchivioArticoli()) + "." + estensione);
}

bool CodiceValido(int32_t codice) { return codice != 0 && codice < NessunaDistinta; }

ELEM* TrovaArticoloComponente(const RecDistinta& d) {
  if (!ArchArticoli || d.CodiceArticolo < 0) return nullptr;
  ELEM* e = nullptr;
  if (!ParametriSys.PrioritaCodArticoloOk) CercaArticoloCodiceInt(e, d.CodiceArticolo);
  if (!e) e = CercaArticolo(d.Codice, 1);
  return e;
}

// ---------------------------------------------------------------------------------------------
// Conversion of the older layout

bool ConvertiDistintaBase() {
  const std::string vecchiaChiave = PercorsoDistintaVecchia("KEY"), vecchioDtt = PercorsoDistintaVecchia("DTT");
  const std::string chiave = PercorsoDistinta("KEY"), dtt = PercorsoDistinta("DTT");
  // The ".DTT" is put in place last: a key without it is what a conversion cut short leaves.
  if (!FileExists(vecchiaChiave) || !FileExists(vecchioDtt) || FileExists(dtt)) return false;
  std::string vecchio, chiavi;
  {
    TQorFile f;
    const int64_t byte = f.OpenRead(vecchioDtt) ? f.SizeBytes() : -1;
    if (byte < 0 || !ControllaIoLettura("ConvertiDistintaBase")) return false;
    vecchio.resize(static_cast<size_t>(byte));
    if (byte > 0 && !f.ReadBytes(vecchio.data(), byte)) {
      ControllaIoLettura("ConvertiDistintaBase");
      return false;
    }
  }
  {
    TQorFile f;
    const int64_t byte = f.OpenRead(vecchiaChiave) ? f.SizeBytes() : -1;
    if (byte < 0 || !ControllaIoLettura("ConvertiDistintaBase")) return false;
    chiavi.resize(static_cast<size_t>(byte));
    if (byte > 0 && !f.ReadBytes(chiavi.data(), byte)) {
      ControllaIoLettura("ConvertiDistintaBase");
      return false;
    }
  }
  const size_t record = vecchio.size() / DIM_DISTINTA_VECCHIA;
  std::string nuovo;
  nuovo.reserve(record * DIM_DISTINTA);
  TRecBuf b(DIM_DISTINTA);
  for (size_t i = 0; i < record; ++i) {
    RecDistintaVecchia v;
    LeggiRecordTabella(TRecBuf(vecchio.substr(i * DIM_DISTINTA_VECCHIA, DIM_DISTINTA_VECCHIA)), v,
                       kCampiDistintaVecchia);
    RecDistinta d;
    d.Codice = v.Codice;
    d.Quantita = static_cast<float>(v.Quantita);
    d.Sfrido = static_cast<float>(v.Sfrido);
    d.Costo = static_cast<float>(v.Costo);
    d.Descrizione = v.Descrizione;
    d.UnMis = v.UnMis;
    d.Pezzi = 1;
    d.RifDoc = 0;
    d.Succ = v.Succ;
    d.CodiceArticolo = v.CodiceArticolo;
    d.CodiceComposto = v.CodiceComposto;
    d.Stato = v.Stato;
    ScriviDistintaRecord(d, b);
    nuovo += b.Bytes();
  }
  const bool ok = WriteWholeFile(chiave, chiavi) && WriteWholeFile(dtt, nuovo);
  ControllaIoScrittura("ConvertiDistintaBase");
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Keys

int32_t LeggiChiaveDistinta(const std::string& percorso, int32_t codice, bool avvisa) {
  // Warned only when more than 120,000 records past the end.
  return LeggiChiaveCatena(percorso, codice, avvisa, SaltoMassimoChiaveDistinta + 1, "LOAD_KEY_ELEMENTI Dbase");
}

bool ControllaChiaveDistinta(const std::string& percorso, int32_t codice) { return qoglProd::ChiaveScrivibile(percorso, codice); }

bool ScriviChiaveDistinta(const std::string& percorso, int32_t codice, int32_t primo) {
  if (codice >= NessunaDistinta) return false;
  qoglProd::BloccoDistinta blocco;
  if (!blocco.Preso) return false;
  return qoglProd::ScriviChiave(percorso, codice, primo);
}

bool ControllaDistinta(int32_t codice) {
  return LeggiChiaveDistinta(PercorsoDistinta("KEY"), codice, false) < NessunaDistinta;
}

void TChiaviDistinte::Apri() {
  provato_ = true;
  const std::string percorso = PercorsoDistinta("KEY");
  if (!FileExists(percorso)) return;
  file_.OpenRead(percorso, DIM_CHIAVE_CATENA);
  if (!ControllaIoLettura("LOAD_KEY_ELEMENTI Dbase") || !file_.IsOpen()) return;
  conta_ = file_.Size();
}

bool TChiaviDistinte::HaDistinta(int32_t codice) {
  if (!provato_) Apri();
  const int64_t n = std::max(codice, 1);
  if (!file_.IsOpen() || n >= conta_) return false;
  TRecBuf b(DIM_CHIAVE_CATENA);
  if (!file_.ReadAt(n, b.Data())) {
    ControllaIoLettura("LOAD_KEY_ELEMENTI Dbase");
    return false;
  }
  return b.I32(0) < NessunaDistinta;
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

void LiberaDistinta() { Distinte.ListaComponenti.Libera(); }

void AzzeraComponente(RecComponente& c) {
  RecDistinta& d = c.Dati;
  d.Codice.clear();
  d.Quantita = d.Sfrido = d.Costo = 0;
  d.UnMis.clear();
  d.Descrizione.clear();
  d.RifDoc = 0;
}

namespace qoglProd {

// The chain from |primo| into the list; with an owner, only as far as it is that owner's (the
// code of the other owner met goes to `estraneo`).
void CaricaCatena(int32_t primo, const std::string& percorso, int32_t proprietario, int32_t* estraneo) {
  LiberaDistinta();
  primo = Assoluto(primo);
  if (primo > NessunaDistinta - 1 || !FileExists(percorso)) return;
  FileDistinta f;
  f.File.OpenRead(percorso, DIM_DISTINTA);
  if (!ControllaIoLettura("CaricaComponenti") || !f.File.IsOpen()) return;
  std::vector<RecDistinta> catena;
  LeggiCatena(f, primo, catena, proprietario, estraneo);
  f.File.Close();
  for (const RecDistinta& d : catena) {
    Distinte.CodiceCompostoLetto = d.CodiceComposto;
    Distinte.ListaComponenti.Aggiungi(d, TrovaArticoloComponente(d));
  }
}

}  // namespace qoglProd

void CaricaComponenti(int32_t primo, const std::string& percorso, bool /*avvisa*/) {
  qoglProd::CaricaCatena(primo, percorso, NessunaDistinta, nullptr);
}

void CaricaDistinta(int32_t codice, bool avvisa) {
  const int32_t primo = LeggiChiaveDistinta(PercorsoDistinta("KEY"), codice, avvisa);
  int32_t estraneo = NessunaDistinta;
  qoglProd::CaricaCatena(primo, PercorsoDistinta("DTT"), codice, &estraneo);
  if (estraneo != NessunaDistinta && avvisa)
    MostraErrore("Distinta base danneggiata: la chiave dell'articolo (codice interno " + std::to_string(codice) +
                 ") porta alla distinta di un altro articolo (codice interno " + std::to_string(estraneo) +
                 "). Quella distinta non viene mostrata né modificata: salvando, l'articolo avrà una distinta propria.");
}

void CaricaDistintaDbd(int32_t primo) { CaricaComponenti(primo, PercorsoDistinta("dbd"), false); }

void CaricaDistintaRiga(RecRigaDoc* riga) {
  if (!riga) {
    LiberaDistinta();
    return;
  }
  CaricaDistintaRiga(riga->Riga.DistintaBase, LeggiArticoloRiga(riga));
}

void CaricaDistintaRiga(int32_t numeroDistintaRiga, const ELEM* articolo) {
  if (CodiceValido(numeroDistintaRiga))
    CaricaDistintaDbd(numeroDistintaRiga);
  else if (articolo)
    CaricaDistinta(articolo->CodiceInt, false);
  else
    LiberaDistinta();
}

bool ScriviComponenti(int32_t& primo, const std::string& percorso, int32_t proprietario) {
  primo = qoglProd::Assoluto(primo);
  qoglProd::BloccoDistinta blocco;
  if (!blocco.Preso) return false;
  return qoglProd::ScriviComponentiBloccato(primo, percorso, proprietario);
}

bool SalvaDistinta(int32_t codice) {
  const std::string chiave = PercorsoDistinta("KEY");
  if (codice >= NessunaDistinta) return false;
  qoglProd::BloccoDistinta blocco;
  if (!blocco.Preso) return false;
  // The key is checked before the chain is written: a chain whose key cannot be written would
  // stay in the file, reachable from nowhere.
  if (!qoglProd::ChiaveScrivibile(chiave, codice)) {
    MostraErrore("Codice interno fuori intervallo");
    return false;
  }
  int32_t primo = LeggiChiaveDistinta(chiave, codice, true);
  // Components are written over in place and the key may change with them.
  std::string danno;
  const bool ok = qoglProd::SalvaInRegistrazione(
      "Salvataggio della distinta base dell'articolo " + std::to_string(codice), PercorsoDistinta("DTT"),
      "SalvaDistinta", [&] {
        const bool cambiato = qoglProd::ScriviComponentiBloccato(primo, PercorsoDistinta("DTT"), codice, &danno);
        return !cambiato || qoglProd::ScriviChiave(chiave, codice, primo);
      });
  if (!danno.empty())
    MostraErrore("Il file [" + PercorsoDistinta("DTT") + "] è danneggiato: " + danno + ". " +
                 (ok ? "La distinta base è stata salvata senza toccare le righe danneggiate."
                     : "La distinta base non è stata salvata."));
  return ok;
}

bool SalvaDistintaDbd(int32_t& primo, int32_t proprietario) {
  primo = qoglProd::Assoluto(primo);
  qoglProd::BloccoDistinta blocco;
  if (!blocco.Preso) return false;
  // The line's chain is written over in place, records freed or taken from the free list.
  const int32_t prima = primo;
  bool cambiato = false;
  const bool ok = qoglProd::SalvaInRegistrazione(
      "Salvataggio della distinta base di una riga di documento", PercorsoDistinta("dbd"), "SalvaDistintaDbd", [&] {
        // An unchanged first record is a save too.
        cambiato = qoglProd::ScriviComponentiBloccato(primo, PercorsoDistinta("dbd"), proprietario);
        return true;
      });
  // Undone: the line keeps the chain it had, which the file still holds.
  if (!ok) primo = prima;
  return ok && cambiato;
}

void DuplicaDistintaRiga(int32_t& numeroDistintaRiga) {
  if (numeroDistintaRiga >= 0) return;
  const int32_t marcato = numeroDistintaRiga;
  const int32_t r = qoglProd::Assoluto(marcato);
  if (!CodiceValido(r)) return;
  CaricaDistintaDbd(r);
  bool vuota = true;
  for (const RecComponente* c = Distinte.ListaComponenti.PrimoComponente; c && vuota; c = c->Psucc)
    vuota = TestoVuoto(c->Dati.Codice);
  if (vuota) {
    numeroDistintaRiga = NessunaDistinta;
    return;
  }
  int32_t nuovo = NessunaDistinta;
  numeroDistintaRiga = SalvaDistintaDbd(nuovo, Distinte.CodiceCompostoLetto) ? nuovo : marcato;
}

void DuplicaDistinteRighe() {
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) DuplicaDistintaRiga(r->Riga.DistintaBase);
}

bool ControllaFormulaMisure(const std::string&) { return false; }
double CalcolaQtaMisure(double valore, const std::string&) { return valore; }

// ---------------------------------------------------------------------------------------------
// Nested bills

bool CercaDistintaCircolare(const ELEM* articolo, int32_t numeroDistintaRiga, std::string& codice) {
  codice.clear();
  const std::string percorsoChiave = PercorsoDistinta("KEY");
  qoglProd::FileDistinta dtt, dbd;
  if (FileExists(PercorsoDistinta("DTT"))) dtt.File.OpenRead(PercorsoDistinta("DTT"), DIM_DISTINTA);
  const bool propria = CodiceValido(numeroDistintaRiga);
  if (propria && FileExists(PercorsoDistinta("dbd"))) dbd.File.OpenRead(PercorsoDistinta("dbd"), DIM_DISTINTA);
  ControllaIoLettura("CercaDistintaCircolare");
  // Keys read once per item: the key file may be large, the items in a bill are few.
  TQorFile chiavi;
  int64_t numChiavi = 0;
  if (FileExists(percorsoChiave) && chiavi.OpenRead(percorsoChiave, DIM_CHIAVE_DISTINTA)) numChiavi = chiavi.Size();
  ControllaIoLettura("CercaDistintaCircolare");
  auto primoDi = [&](int32_t c) -> int32_t {
    const int64_t n = std::max(c, 1);
    if (n >= numChiavi) return NessunaDistinta;
    TRecBuf b(DIM_CHIAVE_DISTINTA);
    chiavi.CheckedReadAt(n, b.Data());
    return b.I32(0);
  };
  // Depth-first over the items below: an item met again while it is still on the path closes a
  // loop; an item whose whole tree was walked is not walked twice.
  struct Livello {
    const ELEM* Articolo;
    std::vector<RecDistinta> Catena;
    size_t Prossimo = 0;
  };
  std::vector<Livello> percorso;
  std::unordered_set<const ELEM*> sulPercorso, finiti;
  auto entra = [&](const ELEM* a, qoglProd::FileDistinta& f, int32_t primo) {
    Livello l{a, {}, 0};
    if (f.File.IsOpen() && primo < NessunaDistinta) qoglProd::LeggiCatena(f, primo, l.Catena);
    percorso.push_back(std::move(l));
    if (a) sulPercorso.insert(a);
  };
  if (propria)
    entra(articolo, dbd, qoglProd::Assoluto(numeroDistintaRiga));
  else if (articolo)
    entra(articolo, dtt, primoDi(articolo->CodiceInt));
  else
    return false;
  while (!percorso.empty()) {
    Livello& l = percorso.back();
    if (l.Prossimo >= l.Catena.size()) {
      if (l.Articolo) {
        sulPercorso.erase(l.Articolo);
        finiti.insert(l.Articolo);
      }
      percorso.pop_back();
      continue;
    }
    const ELEM* a = TrovaArticoloComponente(l.Catena[l.Prossimo++]);
    if (!a || finiti.count(a)) continue;
    if (sulPercorso.count(a)) {
      LeggiCampoDefElemento(ArchArticoli, a, 1, codice);
      return true;
    }
    const int32_t primo = primoDi(a->CodiceInt);
    if (primo < NessunaDistinta)
      entra(a, dtt, primo);
    else
      finiti.insert(a);
  }
  return false;
}
