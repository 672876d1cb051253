#include "archive/qoglScad.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoParMul.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParSys.h"
#include "archive/qoRecTab.h"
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

RecListeScadenze ListeScadenze;
RecScadenzarioAttivo ScadenzarioAttivo;
RecRateScadenze RateScadenze;

namespace qoglScad {

constexpr int kVersioneScadenze = 311;
constexpr int kVersioneScadenzeBreve = 333;  // without payment date and note
constexpr int kVersioneCodici = 312;
constexpr int kVersioneCodiciBreve = 333;    // without the user
const char* const kMarcaAnnotazioni = "#<+>#";
const char* const kEtichettaBlocco = "Scadenze";
const char* const kNomeCodici = "GSCACODS.DAT";

// ---------------------------------------------------------------------------------------------
// Lines of a file held whole (registers are small), read as the line tables want them: a line
// past the end reads as an empty text, a bad number sets Errore.


// The file is read in one piece and its lines are places in it: a register of a hundred thousand
// due dates is nearly a million lines, and a string of its own for each was most of a load.
class RigheFile {
 public:
  size_t Pos = 0;
  bool Errore = false;

  // The lines of testo as a text file's reader gives them: ended by LF, with the CR before it
  // dropped; the last one may have no end.
  void Dividi(std::string testo) {
    dati_ = std::move(testo);
    righe_.clear();
    righe_.reserve(static_cast<size_t>(std::count(dati_.begin(), dati_.end(), '\n')) + 1);
    Pos = 0;
    Errore = false;
    for (size_t i = 0; i < dati_.size();) {
      const size_t nl = dati_.find('\n', i);
      const size_t fine = nl == std::string::npos ? dati_.size() : nl;
      righe_.push_back({i, fine > i && dati_[fine - 1] == '\r' ? fine - 1 : fine});
      i = nl == std::string::npos ? dati_.size() : nl + 1;
    }
  }
  size_t Conta() const { return righe_.size(); }
  std::string_view Vista(size_t i) const { return std::string_view(dati_).substr(righe_[i].first, righe_[i].second - righe_[i].first); }

  std::string Testo() { return Pos < righe_.size() ? std::string(Vista(Pos++)) : (++Pos, std::string()); }
  int Intero() { return LeggiIntero(Testo(), Errore); }
  double Reale() { return LeggiRealePunto(Testo(), Errore); }
  bool Finito() const { return Pos >= righe_.size(); }
  // Only blank lines are left: a file that ends with empty lines holds no further record.
  bool SoloRigheVuote() const {
    for (size_t i = Pos; i < righe_.size(); ++i)
      for (const char c : Vista(i))
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
  }
  // The version of the first line when it is one of the two, consuming it; else 0.
  int Versione(int a, int b) {
    if (righe_.empty()) return 0;
    bool errore = false;
    const int v = LeggiIntero(std::string(Vista(0)), errore);
    if (errore || (v != a && v != b)) return 0;
    Pos = 1;
    return v;
  }

 private:
  std::string dati_;
  std::vector<std::pair<size_t, size_t>> righe_;  // each line's start and end in dati_
};

// The lines of a text file; false when it could not be opened (logged). A read failure after
// the open throws EInOutError.
bool LeggiRigheFile(const std::string& percorso, RigheFile& r, const std::string& etichetta) {
  r.Dividi(std::string());
  if (percorso.empty()) return false;
  TQorFile f;
  f.OpenRead(percorso);
  if (!ControllaIoLettura(etichetta) || !f.IsOpen()) return false;
  // Read to its end whatever its size now: another station may be rewriting it.
  std::string testo(static_cast<size_t>(std::max<int64_t>(0, f.SizeBytes())) + 1, '\0');
  size_t letti = 0;
  for (;;) {
    if (letti == testo.size()) testo.resize(testo.size() * 2);
    const int64_t n = f.ReadSome(testo.data() + letti, static_cast<int64_t>(testo.size() - letti));
    if (n < 0) {
      const int errore = f.LastError();
      f.Close();
      throw EInOutError(errore);
    }
    if (n == 0) break;
    letti += static_cast<size_t>(n);
  }
  testo.resize(letti);
  f.Close();
  r.Dividi(std::move(testo));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Register records

template <uint16_t RecGSCA::*M>
void LeggiParteData(RecGSCA& s, const std::string& riga, bool& errore) {
  s.*M = static_cast<uint16_t>(LimitaValore(LeggiIntero(riga, errore), 0, 65535));
}
template <uint16_t RecGSCA::*M>
std::string ScriviParteData(const RecGSCA& s) {
  return std::to_string(s.*M);
}
void LeggiImporto(RecGSCA& s, const std::string& riga, bool& errore) { s.IMPORTO = LeggiRealePunto(riga, errore); }
std::string ScriviImporto(const RecGSCA& s) { return FormattaRealeEsteso(s.IMPORTO); }
void LeggiPagato(RecGSCA& s, const std::string& riga, bool&) { s.Pagato = ControllaPagato(riga) ? 'P' : ' '; }
std::string ScriviPagato(const RecGSCA& s) { return s.Pagato == 'P' || s.Pagato == 'p' ? "P" : " "; }

using RigaScadenza = RigaRecord<RecGSCA>;
// Every format begins with these.
constexpr RigaScadenza kRigheScadenza[] = {
    RigaPropria<RecGSCA>(LeggiParteData<&RecGSCA::SG>, ScriviParteData<&RecGSCA::SG>),  // 1 day
    RigaPropria<RecGSCA>(LeggiParteData<&RecGSCA::SM>, ScriviParteData<&RecGSCA::SM>),  // 2 month
    RigaPropria<RecGSCA>(LeggiParteData<&RecGSCA::SA>, ScriviParteData<&RecGSCA::SA>),  // 3 year
    RigaPropria<RecGSCA>(LeggiImporto, ScriviImporto),                                  // 4 amount
    Riga<&RecGSCA::Annotz>(),                                                           // 5 cleaned
};
// Format 333 and 311.
constexpr RigaScadenza kRigheTipo[] = {
    Riga<&RecGSCA::TIPOSC>(),                                                           // 6 cleaned
    RigaPropria<RecGSCA>(LeggiPagato, ScriviPagato),                                    // 7 "P" or " "
};
// Format 311 only.
constexpr RigaScadenza kRighePagamento[] = {
    Riga<&RecGSCA::DataPag>(),                                                          // 8 packed
    Riga<&RecGSCA::NotePag>(TipoRiga::Testo),                                           // 9 as held
};
static_assert(ContaRighe(kRigheScadenza) + ContaRighe(kRigheTipo) + ContaRighe(kRighePagamento) == 9);

void ScriviScadenza(ScrittoreRighe& w, const RecGSCA& s) {
  ScriviRigheTabella(w, s, kRigheScadenza);
  ScriviRigheTabella(w, s, kRigheTipo);
  ScriviRigheTabella(w, s, kRighePagamento);
}

// The records of a register file in whichever format it has.
void LeggiScadenzeRighe(RigheFile& r, std::vector<RecGSCA>& lista) {
  const int versione = r.Versione(kVersioneScadenze, kVersioneScadenzeBreve);
  bool annotazioniAggiunte = false;  // the older layout once its marker has been seen
  lista.reserve(lista.size() + r.Conta() / 7 + 1);
  while (!r.Finito() && !r.SoloRigheVuote()) {
    RecGSCA s;
    LeggiRigheTabella(r, s, kRigheScadenza);
    if (versione != 0) {
      LeggiRigheTabella(r, s, kRigheTipo);
      if (versione == kVersioneScadenze) LeggiRigheTabella(r, s, kRighePagamento);
    } else {
      const std::string tipo = CopiaTesto(r.Testo(), 1, 5);
      if (tipo == kMarcaAnnotazioni) annotazioniAggiunte = true;
      if (annotazioniAggiunte) {
        LeggiRigheTabella(r, s, kRigheTipo);
        for (int k = 0; k < 2; ++k) s.Annotz += " " + r.Testo();
      } else {
        s.TIPOSC = tipo;
        s.Pagato = ControllaPagato(r.Testo()) ? 'P' : ' ';
      }
    }
    lista.push_back(std::move(s));
  }
}

// What a load does to every due date read.
void PreparaScadenzaLetta(RecGSCA& s) {
  s.Annotz = ConvertiMaiuscoleOpzione(s.Annotz);
  if (s.SA < DataOggi.AnnoOggi && Maiuscolo(TogliSpazi(s.TIPOSC)) == "ANNUALE") {
    s.SA = static_cast<uint16_t>(DataOggi.AnnoOggi);
    s.Pagato = ' ';
  }
  s.Rd = ChiaveData(s.SG, s.SM, s.SA);
}

// Reads a register file into lista, prepared as a load leaves them (unsorted). False when the
// file is there and could not be read; a missing file is an empty register.
bool LeggiFileScadenze(const std::string& percorso, std::vector<RecGSCA>& lista, bool& errore) {
  lista.clear();
  errore = false;
  if (percorso.empty()) return false;
  if (!FileExists(percorso)) return true;
  RigheFile r;
  if (!LeggiRigheFile(percorso, r, "CaricaScadenze")) return false;
  LeggiScadenzeRighe(r, lista);
  errore = r.Errore;
  for (RecGSCA& s : lista) PreparaScadenzaLetta(s);
  return true;
}

// The file of a register in the current format, due dates with a blank annotation left out.
std::string TestoScadenze(const std::vector<const RecGSCA*>& lista) {
  ScrittoreRighe w;
  w.Intero(kVersioneScadenze);
  for (const RecGSCA* s : lista)
    if (TestoNonVuoto(s->Annotz)) ScriviScadenza(w, *s);
  return w.Testo_;
}

bool ScriviFileScadenze(const std::string& percorso, const std::vector<const RecGSCA*>& lista) {
  if (percorso.empty()) return false;
  // Due dates with a blank annotation are the deleted ones: a register left with none of the
  // others is removed, as an empty one is, not kept as a file holding only its version line.
  const bool vuoto =
      std::none_of(lista.begin(), lista.end(), [](const RecGSCA* s) { return TestoNonVuoto(s->Annotz); });
  if (vuoto) {
    DeleteFile(percorso);
    return ControllaIoScrittura("SalvaScadenze") && !FileExists(percorso);
  }
  return ScriviFileArchivio(percorso, TestoScadenze(lista), "SalvaScadenze");
}

// Due dates in the sort order: by key, then by annotation.
bool PrecedeScadenza(const RecGSCA& a, const RecGSCA& b) {
  if (a.Rd != b.Rd) return a.Rd < b.Rd;
  return ConfrontaChiaviOrdinamento(a.Annotz, b.Annotz) < 0;
}

// A register is saved in order, but a posting appends its due dates at the end. The annotations
// are compared only between due dates on the same day, and then without making their keys: making
// a key for each due date cost more than the sort.
void OrdinaVettore(std::vector<RecGSCA>& v) {
  if (std::is_sorted(v.begin(), v.end(), PrecedeScadenza)) return;
  std::vector<size_t> ordine(v.size());
  for (size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
  std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return PrecedeScadenza(v[a], v[b]); });
  std::vector<RecGSCA> ordinate;
  ordinate.reserve(v.size());
  for (const size_t i : ordine) ordinate.push_back(std::move(v[i]));
  v = std::move(ordinate);
}

std::vector<const RecGSCA*> Puntatori(const std::vector<RecGSCA>& v) {
  std::vector<const RecGSCA*> p;
  p.reserve(v.size());
  for (const RecGSCA& s : v) p.push_back(&s);
  return p;
}

// Holds the named lock of a register file for one operation when it is free; a busy file is
// simply not taken (the postings take theirs through TBlocchiSchede).
class TBloccoScadenze {
 public:
  explicit TBloccoScadenze(const std::string& percorso) : percorso_(percorso) {
    if (percorso_.empty()) return;
    bool aperto = false;
    preso_ = PrendiFileBloccato(aperto, percorso_);
  }
  ~TBloccoScadenze() {
    if (preso_) SbloccaFileArchivio(percorso_);
  }
  TBloccoScadenze(const TBloccoScadenze&) = delete;
  TBloccoScadenze& operator=(const TBloccoScadenze&) = delete;
  bool Preso() const { return preso_; }

 private:
  std::string percorso_;
  bool preso_ = false;
};

// A register about to receive appended records must be in the current format: an older one is
// rewritten first. True when records in the current format may be appended (the file may be
// missing); intestazione tells that the version line is still to be written.
bool PreparaAccodamento(const std::string& percorso, bool& intestazione) {
  intestazione = true;
  if (!FileExists(percorso)) return true;
  std::string prima;
  {
    TQorTextFile f;
    f.OpenRead(percorso);
    if (!ControllaIoLettura("RegistraScadenze") || !f.IsOpen()) return false;
    if (!LeggiRigaArchivio(f, prima)) return true;  // empty: only the version line is missing
    f.Close();
  }
  bool errore = false;
  if (LeggiIntero(prima, errore) == kVersioneScadenze && !errore) {
    intestazione = false;
    return true;
  }
  std::vector<RecGSCA> lista;
  if (!LeggiFileScadenze(percorso, lista, errore)) return false;
  // A damaged file is neither rewritten from what could be made of it nor mixed with records of
  // another layout: nothing is posted.
  SegnalaDatiErrati(errore, percorso);
  if (errore) return false;
  OrdinaVettore(lista);
  if (!ScriviFileArchivio(percorso, TestoScadenze(Puntatori(lista)), "RegistraScadenze")) return false;
  intestazione = false;
  return true;
}

// Appends the records to a register file under its named lock (taken here unless the caller holds
// it: outside a posting with the busy question, inside one refused at once). False when nothing
// was written.
bool AccodaScadenze(const std::string& percorso, const std::vector<RecGSCA>& nuove, const std::string& etichetta) {
  if (percorso.empty()) return false;
  TBlocchiSchede blocco;
  if (!blocco.Prendi(percorso, kEtichettaBlocco)) return false;
  bool intestazione = true;
  if (!PreparaAccodamento(percorso, intestazione)) return false;
  TQorTextFile f;
  // A file that is there but cannot be appended to is never emptied by creating it again.
  if (FileExists(percorso))
    f.OpenAppend(percorso);
  else
    f.Create(percorso);
  if (!f.IsOpen()) {
    ControllaIoScrittura(etichetta);
    return false;
  }
  ScrittoreRighe w;
  if (intestazione) w.Intero(kVersioneScadenze);
  for (const RecGSCA& s : nuove) ScriviScadenza(w, s);
  const bool scritto = f.Write(w.Testo_);
  ChiudiFileScritto(f, scritto, etichetta);
  return true;
}

int RegistroValido(int registro) { return LimitaValore(registro, 1, 9999); }

// The file the postings append to: one name for the posting and for the lock its caller takes.
std::string PercorsoRegistro(int registro) {
  return UnisciPercorso(Cartelle.CartellaScadenze, NomeFileScadenzario(registro));
}

// ---------------------------------------------------------------------------------------------
// Register list records

using RigaCodici = RigaRecord<CodS>;
constexpr RigaCodici kRigheCodice[] = {
    Riga<&CodS::Codice>(),    // 1
    Riga<&CodS::Descr>(),     // 2 cleaned
};
// Format 333 and 312.
constexpr RigaCodici kRigheAvviso[] = {
    Riga<&CodS::AvvisoOk>(),  // 3 "1"/"0"
    Riga<&CodS::ggPrima>(),   // 4
    Riga<&CodS::ggDopo>(),    // 5
};
// Format 312 only.
constexpr RigaCodici kRigheUtente[] = {
    Riga<&CodS::Utente>(),    // 6
};

// The registers of the list file; false when it is there and could not be read.
bool LeggiFileCodici(std::vector<CodS>& lista, bool& errore) {
  lista.clear();
  errore = false;
  const std::string percorso = PercorsoCodiciScadenzari();
  if (!FileExists(percorso)) return true;
  RigheFile r;
  if (!LeggiRigheFile(percorso, r, "CaricaCodiciScadenzari")) return false;
  const int versione = r.Versione(kVersioneCodici, kVersioneCodiciBreve);
  while (!r.Finito() && !r.SoloRigheVuote()) {
    CodS c;
    LeggiRigheTabella(r, c, kRigheCodice);
    if (versione != 0) LeggiRigheTabella(r, c, kRigheAvviso);
    if (versione == kVersioneCodici) LeggiRigheTabella(r, c, kRigheUtente);
    lista.push_back(std::move(c));
  }
  errore = r.Errore;
  return true;
}

}  // namespace qoglScad

// ---------------------------------------------------------------------------------------------
// Registers and their files

std::string NomeFileScadenzario(int registro) { return "GSCA" + FormattaQuattroCifre(qoglScad::RegistroValido(registro)) + ".DAT"; }

std::string PercorsoScadenzario(const std::string& codice) {
  const std::string nome = "GSCA" + codice + ".DAT";
  if (!NomeFileInCartella(nome, "codice dello scadenzario")) return std::string();
  return UnisciPercorso(Cartelle.CartellaScadenze, nome);
}

std::string PercorsoCodiciScadenzari() { return UnisciPercorso(Cartelle.CartellaScadenze, qoglScad::kNomeCodici); }

void AccodaScadenza(RecGSCA* s) {
  s->Psucc = nullptr;
  s->Pprec = ListeScadenze.UltimaScadenza;
  if (ListeScadenze.UltimaScadenza)
    ListeScadenze.UltimaScadenza->Psucc = s;
  else
    ListeScadenze.PrimaScadenza = s;
  ListeScadenze.UltimaScadenza = s;
}

void EliminaScadenza(RecGSCA* s) {
  if (!s) return;
  (s->Pprec ? s->Pprec->Psucc : ListeScadenze.PrimaScadenza) = s->Psucc;
  (s->Psucc ? s->Psucc->Pprec : ListeScadenze.UltimaScadenza) = s->Pprec;
  delete s;
}

void LiberaScadenze() {
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s;) {
    RecGSCA* succ = s->Psucc;
    delete s;
    s = succ;
  }
  ListeScadenze.PrimaScadenza = ListeScadenze.UltimaScadenza = nullptr;
}

void CalcolaChiaviScadenze() {
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) s->Rd = ChiaveData(s->SG, s->SM, s->SA);
}

void OrdinaScadenze() {
  std::vector<RecGSCA> v;
  for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) v.push_back(*s);
  qoglScad::OrdinaVettore(v);
  size_t i = 0;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc, ++i) {
    // The stored fields move; the links and the view's flag stay with the node.
    RecGSCA* succ = s->Psucc;
    RecGSCA* prec = s->Pprec;
    const bool nascosto = s->Nascondi3;
    *s = std::move(v[i]);
    s->Psucc = succ;
    s->Pprec = prec;
    s->Nascondi3 = nascosto;
  }
}

namespace qoglScad {
bool CaricaScadenzeErrore(bool& errore) {
  LiberaScadenze();
  std::vector<RecGSCA> lista;
  const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
  const bool ok = LeggiFileScadenze(percorso, lista, errore);
  OrdinaVettore(lista);
  for (RecGSCA& s : lista) AccodaScadenza(new RecGSCA(std::move(s)));
  SegnalaDatiErrati(errore, percorso);
  return ok;
}
}  // namespace qoglScad

bool CaricaScadenze() {
  bool errore = false;
  return qoglScad::CaricaScadenzeErrore(errore);
}

bool SalvaScadenze() {
  std::vector<const RecGSCA*> lista;
  for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) lista.push_back(s);
  return qoglScad::ScriviFileScadenze(PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario), lista);
}

bool CaricaCodiciScadenzari() {
  LiberaCodiciScadenzari();
  std::vector<CodS> lista;
  bool errore = false;
  const bool ok = qoglScad::LeggiFileCodici(lista, errore);
  for (CodS& c : lista) {
    CodS* n = new CodS(std::move(c));
    n->Pprec = ListeScadenze.UltimoScadenzario;
    (n->Pprec ? n->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = n;
    ListeScadenze.UltimoScadenzario = n;
  }
  SegnalaDatiErrati(errore, PercorsoCodiciScadenzari());
  return ok;
}

bool SalvaCodiciScadenzari() {
  ScrittoreRighe w;
  w.Intero(qoglScad::kVersioneCodici);
  for (const CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc) {
    if (TestoVuoto(c->Descr)) continue;
    ScriviRigheTabella(w, *c, qoglScad::kRigheCodice);
    ScriviRigheTabella(w, *c, qoglScad::kRigheAvviso);
    ScriviRigheTabella(w, *c, qoglScad::kRigheUtente);
  }
  return ScriviFileArchivio(PercorsoCodiciScadenzari(), w.Testo_, "SalvaCodiciScadenzari");
}

void LiberaCodiciScadenzari() {
  for (CodS* c = ListeScadenze.PrimoScadenzario; c;) {
    CodS* succ = c->Psucc;
    delete c;
    c = succ;
  }
  ListeScadenze.PrimoScadenzario = ListeScadenze.UltimoScadenzario = nullptr;
}

std::string LeggiDescrScadenzario(int registro) {
  if (ListeScadenze.PrimoScadenzario) {
    for (const CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc)
      if (c->Codice == registro) return c->Descr;
    return std::string();
  }
  std::vector<CodS> lista;
  bool errore = false;
  qoglScad::LeggiFileCodici(lista, errore);
  for (const CodS& c : lista)
    if (c.Codice == registro) return c.Descr;
  return std::string();
}

CodS* CreaScadenzario(const std::string& nome) {
  int numero = 1;
  for (bool preso = true; preso && numero < 9999;) {
    preso = false;
    for (const CodS* c = ListeScadenze.PrimoScadenzario; c && !preso; c = c->Psucc) preso = c->Codice == numero;
    if (preso) ++numero;
  }
  CodS* n = new CodS;
  n->Codice = numero;
  n->Descr = TogliSpazi(nome);
  n->AvvisoOk = true;
  n->Pprec = ListeScadenze.UltimoScadenzario;
  (n->Pprec ? n->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = n;
  ListeScadenze.UltimoScadenzario = n;
  if (SalvaCodiciScadenzari()) return n;
  ListeScadenze.UltimoScadenzario = n->Pprec;
  (n->Pprec ? n->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = nullptr;
  delete n;
  return nullptr;
}

CodS* TrovaOCreaScadenzario(const std::string& nome) {
  std::string cercato = Maiuscolo(TogliSpazi(nome));
  if (!cercato.empty())
    for (CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc)
      if (Maiuscolo(TogliSpazi(c->Descr)) == cercato) return c;
  std::string nuovo = TogliSpazi(nome);
  // With registers to choose from, a name of none is a slip of the keyboard, not a new register.
  if (ListeScadenze.PrimoScadenzario) {
    MostraErrore(nuovo.empty() ? "Scegliere uno scadenzario dall'elenco" : "Scadenzario non definito");
    return nullptr;
  }
  if (nuovo.empty()) {
    nuovo = TestoVuoto(UltScadenze.ScScadArchivio) ? std::string("Clienti") : TogliSpazi(UltScadenze.ScScadArchivio);
    if (!ChiediSiNo("Non è stato ancora creato alcuno scadenzario. Creare lo scadenzario \"" + nuovo + "\""))
      return nullptr;
  } else if (!ChiediSiNo("Lo scadenzario \"" + nuovo + "\" non esiste. Crearlo")) {
    return nullptr;
  }
  CodS* c = CreaScadenzario(nuovo);
  if (!c) MostraErrore("Impossibile salvare l'elenco degli scadenzari: lo scadenzario \"" + nuovo + "\" non è stato creato");
  return c;
}

void AggiornaFileScadenzari() {
  const RecScadenzarioAttivo attivo = ScadenzarioAttivo;
  CaricaCodiciScadenzari();
  for (const CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc) {
    if (c->Codice < 1 || c->Codice > 9999) continue;
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(c->Codice);
    ScadenzarioAttivo.DescrScadenzario = c->Descr;
    const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
    if (!FileExists(percorso)) continue;
    // A register another station is working on is left for the next start.
    qoglScad::TBloccoScadenze blocco(percorso);
    if (!blocco.Preso()) continue;
    bool errore = false;
    // A file that could not be read whole is not rewritten from what was made of it.
    if (qoglScad::CaricaScadenzeErrore(errore) && !errore) SalvaScadenze();
  }
  LiberaScadenze();
  LiberaCodiciScadenzari();
  ScadenzarioAttivo = attivo;
}

// ---------------------------------------------------------------------------------------------
// Payment codes

bool ControllaCodicePagamento(int32_t codice) {
  int64_t c = std::llabs(static_cast<int64_t>(codice));
  if (c > 1599200) return false;
  if (c > 100000) c %= 100000;
  if (c > 10000) c %= 10000;
  if (c > 1000) c %= 1000;
  return c >= 0 && c <= 299;
}

bool ScomponiCodicePagamento(int32_t codice, RecCodicePagamento& cp) {
  if (!ControllaCodicePagamento(codice)) return false;
  const int c = std::abs(codice);
  cp.Negativo = codice < 0;
  cp.GiorniAggiunti = c / 100000;
  cp.Ritardo = c / 10000 % 10;
  cp.Periodo = c / 1000 % 10;
  cp.RegolaGiorno = c / 100 % 10;
  cp.RateIndicate = c % 100 != 0;
  cp.Rate = cp.RateIndicate ? c % 100 : 1;
  return true;
}

void AvanzaPeriodi(int& giorno, int& mese, int& anno, int u) {
  if (u <= 0) return;
  if (ParametriMulti.GiorniEffettivi) {
    SpostaGiorni(giorno, mese, anno, 15 * u);
    return;
  }
  mese += u / 2;
  if (u % 2 != 0) {
    giorno += 15;
    while (mese > 12) {
      mese -= 12;
      ++anno;
    }
    const int g = GiorniMese(mese, anno);
    if (giorno > g) {
      giorno -= g;
      ++mese;
    }
  }
  while (mese > 12) {
    mese -= 12;
    ++anno;
  }
  giorno = std::min(giorno, GiorniMese(mese, anno));
}

void SpostaMesiEsclusi(int& giorno, int& mese, int& anno) {
  const RecParametriMulti& p = ParametriMulti;
  const int32_t x = CompattaData(giorno, mese, anno);
  if (p.SpostaDicembre && mese == 12 && x >= CompattaData(p.GiornoDaDicembre, 12, anno)) {
    ++anno;
    mese = 1;
    giorno = p.GiornoGennaio;
  }
  if (p.SpostaAgosto && mese == 8 && x >= CompattaData(p.GiornoDaAgosto, 8, anno) &&
      x <= CompattaData(p.GiornoAAgosto, 8, anno)) {
    mese = p.MeseSpostaAgosto != 0 ? 9 : 8;
    giorno = p.GiornoSpostaAgosto;
  }
}

void CalcolaDataRata(const RecCodicePagamento& cp, int i, int& giorno, int& mese, int& anno) {
  // A two-digit year is completed once; from then on every step keeps all four digits.
  if (anno < 100) anno = CompletaAnno(anno);
  int n = cp.RateIndicate ? cp.Ritardo + i : 0;
  if (cp.Negativo) --n;
  if (n > 0) AvanzaPeriodi(giorno, mese, anno, n * (cp.Periodo + 2));
  if (cp.RegolaGiorno == 1)
    giorno = GiorniMese(mese, anno);
  else if (cp.RegolaGiorno == 2)
    giorno = 15;
  if (cp.GiorniAggiunti > 0 && !cp.Negativo)
    SpostaGiorni(giorno, mese, anno, cp.RegolaGiorno == 1 ? cp.GiorniAggiunti : cp.GiorniAggiunti * i);
  SpostaMesiEsclusi(giorno, mese, anno);
}

bool ControllaPagato(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  return !t.empty() && (t[0] == 'P' || t[0] == 'p');
}

void CalcolaScadenze(int giorno, int mese, int anno, int32_t codice, double totale, int& numeroRate,
                     std::string& importoRata, bool& mostraUltima, std::string& date) {
  RateScadenze.ImportoRata = 0;
  RateScadenze.DateRate.clear();
  importoRata.clear();
  date.clear();
  RecCodicePagamento cp;
  if (!ScomponiCodicePagamento(codice, cp)) return;
  numeroRate = cp.Rate;
  const int formato = ParametriSys.FormatoImporti;
  std::string ultima;
  if (NumeroNonZero(totale)) {
    // In cents, as the register, the bank receipts and the e-invoice take them.
    const std::vector<int64_t> quote = RateInCentesimi(totale, cp.Rate);
    const double rata = static_cast<double>(quote.front()) / 100;
    RateScadenze.ImportoRata = rata;
    importoRata = FormattaNumero(formato, false, rata);
    ultima = FormattaNumero(formato, false, static_cast<double>(quote.back()) / 100);
  }
  mostraUltima = mostraUltima && ultima != importoRata && TestoNonVuoto(ultima);
  for (int i = 1; i <= cp.Rate; ++i) {
    int g = giorno, m = mese, a = anno;
    CalcolaDataRata(cp, i, g, m, a);
    if (i == cp.Rate && mostraUltima) date += " (" + ultima + ")";
    date += " " + FormattaData(g, m, CompletaAnno(a));
    RateScadenze.DateRate.push_back(FormattaData(g, m, CompletaAnno(a)));
  }
  date = TogliSpazi(date);
}

std::string FormattaScadenze(int giorno, int mese, int anno, int32_t codice, int massimo, double totale) {
  RateScadenze.ImportoRata = 0;
  RateScadenze.TestoDateScadenze.clear();
  RateScadenze.DateRate.clear();
  if (!ControllaCodicePagamento(codice)) return std::string();
  int rate = 0;
  std::string importo, date;
  bool mostraUltima = true;
  CalcolaScadenze(giorno, mese, anno, codice, totale, rate, importo, mostraUltima, date);
  RateScadenze.NumeroRate = rate;
  RateScadenze.TestoDateScadenze = date;
  std::string testo = NumeroNonZero(totale) ? "Euro " + importo + " - " + date : date;
  if (massimo >= 0 && static_cast<int>(testo.size()) > massimo)
    testo = testo.substr(0, static_cast<size_t>(std::max(massimo - 4, 0))) + " ...";
  return testo;
}

// ---------------------------------------------------------------------------------------------
// Postings

bool BloccaRegistroScadenze(TBlocchiSchede& blocchi, int registro) {
  return blocchi.Prendi(qoglScad::PercorsoRegistro(registro), qoglScad::kEtichettaBlocco);
}

bool AggiungiScadenza(int registro, int giorno, int mese, int anno, const std::string& annotazione,
                      const std::string& tipo, double importo, bool pagato, int32_t dataPagamento) {
  RecGSCA s;
  s.SG = static_cast<uint16_t>(LimitaValore(giorno, 0, 65535));
  s.SM = static_cast<uint16_t>(LimitaValore(mese, 0, 65535));
  s.SA = static_cast<uint16_t>(LimitaValore(anno, 0, 65535));
  s.IMPORTO = importo;
  s.Annotz = annotazione;
  s.TIPOSC = tipo;
  s.Pagato = pagato ? 'P' : ' ';
  s.DataPag = dataPagamento;
  return qoglScad::AccodaScadenze(qoglScad::PercorsoRegistro(registro), {s}, "AggiungiScadenza");
}

bool RegistraScadenzeDocumento(const std::string& nome, const std::string& numero, const std::string& testoAggiunto,
                               const std::string& notaPagamento, double totale, int giornoDoc, int meseDoc,
                               int annoDoc, int giornoInizio, int meseInizio, int annoInizio, bool vendita,
                               bool pagato, int32_t codicePagamento, int registro, int rateMostrate,
                               int32_t dataPagamento, const RatePagateDocumento& tenute) {
  const std::string nomeDoc = TogliSpazi(nome);
  RecCodicePagamento cp;
  if (!ScomponiCodicePagamento(codicePagamento, cp)) return false;
  const std::string percorso =
      qoglScad::PercorsoRegistro(vendita ? 1 : registro);
  const std::string tipo = (vendita ? "E." : "R.") + numero;
  // Instalments kept paid from an earlier posting of the document take its first dates and their
  // amount: the rest of the total goes on the later dates.
  const int saltate = std::clamp(tenute.Numero, 0, cp.Rate);
  if (saltate > 0) {
    totale -= tenute.Importo;
    if (saltate == cp.Rate || std::fabs(totale) < 0.005) return true;
  }
  // In cents: the instalments add up to the total whatever the amounts' format says.
  const std::vector<int64_t> quote = RateInCentesimi(totale, cp.Rate - saltate);
  const int mostrate = rateMostrate > 0 ? rateMostrate : cp.Rate;
  const std::string dataDoc = FormattaData(giornoDoc, meseDoc, annoDoc);
  std::vector<RecGSCA> nuove;
  for (int i = saltate + 1; i <= cp.Rate; ++i) {
    int g = giornoInizio, m = meseInizio, a = annoInizio;
    CalcolaDataRata(cp, i, g, m, a);
    RecGSCA s;
    s.SG = static_cast<uint16_t>(g);
    s.SM = static_cast<uint16_t>(m);
    s.SA = static_cast<uint16_t>(LimitaValore(CompletaAnno(a), 0, 65535));
    s.IMPORTO = static_cast<double>(quote[static_cast<size_t>(i - saltate - 1)]) / 100;
    s.Annotz = PulisciTesto(std::to_string(i) + "/" + std::to_string(mostrate) + " F " + numero + " del " + dataDoc +
                            " " + nomeDoc + testoAggiunto);
    s.TIPOSC = tipo;
    if (ParametriSys.RiBaNelleScadenze && vendita) s.TIPOSC = i < cp.Rate ? "ACC." : "SALDO";
    s.TIPOSC = PulisciTesto(s.TIPOSC);
    s.Pagato = pagato ? 'P' : ' ';
    s.DataPag = dataPagamento;
    s.NotePag = PulisciTesto(notaPagamento);
    nuove.push_back(std::move(s));
  }
  return qoglScad::AccodaScadenze(percorso, nuove, "RegistraScadenzeDocumento");
}

bool RegistraRataDocumento(const std::string& nome, const std::string& numero, double importo, int giornoDoc,
                           int meseDoc, int annoDoc, int giorno, int mese, int anno, bool vendita, bool pagato,
                           int registro, int rata, int rate, int32_t dataPagamento) {
  const std::string percorso =
      qoglScad::PercorsoRegistro(vendita ? 1 : registro);
  RecGSCA s;
  s.SG = static_cast<uint16_t>(LimitaValore(giorno, 0, 65535));
  s.SM = static_cast<uint16_t>(LimitaValore(mese, 0, 65535));
  s.SA = static_cast<uint16_t>(LimitaValore(CompletaAnno(anno), 0, 65535));
  s.IMPORTO = ArrotondaNumero(ParametriSys.FormatoImporti, importo);
  s.Annotz = PulisciTesto(std::to_string(rata) + "/" + std::to_string(rate) + " F " + numero + " del " +
                          FormattaData(giornoDoc, meseDoc, annoDoc) + " " + TogliSpazi(nome));
  s.TIPOSC = PulisciTesto((vendita ? "E." : "R.") + numero);
  s.Pagato = pagato ? 'P' : ' ';
  s.DataPag = dataPagamento;
  return qoglScad::AccodaScadenze(percorso, {s}, "RegistraScadenzeDocumento");
}

bool RegistraScadenzeTestata(const RecTestataDoc& t, const std::string& numero, const std::string& testoIndirizzo,
                             const std::string& testoBanca) {
  const double segno = t.NotaCredito != 0 ? -1 : 1;
  const bool pagato = t.Incassato != 0;
  const int32_t dataPagamento = pagato ? CompattaDataValida(t.GiornoPag, t.MesePag, t.AnnoPag) : 0;
  // A document collected in its header writes every instalment paid: nothing was kept for it.
  RatePagateDocumento tenute;
  if (!pagato) tenute = LeggiRatePagateDocumento(t.NomeDestinatario, numero, t.GiornoDoc, t.MeseDoc, t.AnnoDoc, 1);
  return RegistraScadenzeDocumento(t.NomeDestinatario, numero, testoIndirizzo, testoBanca, segno * t.TotaleDocumento,
                                   t.GiornoDoc, t.MeseDoc, t.AnnoDoc, t.GiornoDoc, t.MeseDoc, t.AnnoDoc, true, pagato,
                                   t.CodiceScadenze, 1, 0, dataPagamento, tenute);
}

namespace qoglScad {
namespace {

// A due date of the document: its annotation holds " F number del date" and the name.
struct ScadenzaDelDocumento {
  std::string cerca, chi;
  ScadenzaDelDocumento(const std::string& nome, const std::string& numero, int g, int m, int a)
      : cerca(Maiuscolo(TogliSpazi(" F " + numero + " del " + FormattaData(g, m, a)))), chi(Maiuscolo(TogliSpazi(nome))) {}
  bool operator()(const RecGSCA& s) const {
    const std::string a = Maiuscolo(s.Annotz);
    return a.find(cerca) != std::string::npos && a.find(chi) != std::string::npos;
  }
};

}  // namespace
}  // namespace qoglScad

RatePagateDocumento LeggiRatePagateDocumento(const std::string& nome, const std::string& numero, int giornoDoc,
                                             int meseDoc, int annoDoc, int registro) {
  RatePagateDocumento r;
  ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(qoglScad::RegistroValido(registro));
  const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
  if (percorso.empty() || !FileExists(percorso)) return r;
  TBlocchiSchede blocco;
  if (!blocco.Prendi(percorso, qoglScad::kEtichettaBlocco)) {
    r.Occupato = true;
    return r;
  }
  bool errore = false;
  if (qoglScad::CaricaScadenzeErrore(errore) && !errore) {
    const qoglScad::ScadenzaDelDocumento delDocumento(nome, numero, giornoDoc, meseDoc, annoDoc);
    for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) {
      if (s->Pagato != 'P' || !delDocumento(*s)) continue;
      ++r.Numero;
      r.Importo += s->IMPORTO;
      r.Testi.push_back(TogliSpazi(FormattaData(s->SG, s->SM, s->SA)) + " " +
                        FormattaNumero(ParametriSys.FormatoImporti, false, s->IMPORTO));
    }
  }
  LiberaScadenze();
  return r;
}

std::string NumeroScadenzeDocumento(const std::string& nome, const std::vector<std::string>& numeri, int giornoDoc,
                                    int meseDoc, int annoDoc, int registro) {
  if (numeri.empty()) return {};
  if (numeri.size() == 1) return numeri.front();
  ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(qoglScad::RegistroValido(registro));
  const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
  if (percorso.empty() || !FileExists(percorso)) return numeri.front();
  TBlocchiSchede blocco;
  if (!blocco.Prendi(percorso, qoglScad::kEtichettaBlocco)) return numeri.front();
  std::string trovato = numeri.front();
  bool errore = false;
  if (qoglScad::CaricaScadenzeErrore(errore) && !errore) {
    for (const std::string& n : numeri) {
      const qoglScad::ScadenzaDelDocumento delDocumento(nome, n, giornoDoc, meseDoc, annoDoc);
      bool c = false;
      for (const RecGSCA* s = ListeScadenze.PrimaScadenza; s && !c; s = s->Psucc) c = delDocumento(*s);
      if (c) {
        trovato = n;
        break;
      }
    }
  }
  LiberaScadenze();
  return trovato;
}

EsitoCancellaScadenze CancellaScadenzeDocumento(const std::string& nome, const std::string& numero, int giornoDoc,
                                                int meseDoc, int annoDoc, int registro, bool tieniPagate) {
  ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(qoglScad::RegistroValido(registro));
  const std::string percorso = PercorsoScadenzario(ScadenzarioAttivo.CodiceScadenzario);
  if (percorso.empty()) return EsitoCancellaScadenze::NonTrovate;
  // Load and rewrite are one step for the other stations, whose postings would otherwise be lost.
  TBlocchiSchede blocco;
  if (!blocco.Prendi(percorso, qoglScad::kEtichettaBlocco)) return EsitoCancellaScadenze::Occupato;
  bool errore = false;
  // A damaged register is not rewritten from what could be made of it.
  if (!qoglScad::CaricaScadenzeErrore(errore) || errore) {
    LiberaScadenze();
    return errore ? EsitoCancellaScadenze::NonScritte : EsitoCancellaScadenze::NonTrovate;
  }
  const qoglScad::ScadenzaDelDocumento delDocumento(nome, numero, giornoDoc, meseDoc, annoDoc);
  bool tolte = false, tenute = false;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s;) {
    RecGSCA* succ = s->Psucc;
    if (delDocumento(*s)) {
      if (tieniPagate && s->Pagato == 'P') {
        tenute = true;
      } else {
        EliminaScadenza(s);
        tolte = true;
      }
    }
    s = succ;
  }
  const bool salvate = !tolte || SalvaScadenze();
  LiberaScadenze();
  if (!salvate) return EsitoCancellaScadenze::NonScritte;
  return tolte || tenute ? EsitoCancellaScadenze::Tolte : EsitoCancellaScadenze::NonTrovate;
}

void AzzeraStatoScadenze() {
  LiberaScadenze();
  LiberaCodiciScadenzari();
  ListeScadenze = RecListeScadenze{};
  ScadenzarioAttivo = RecScadenzarioAttivo{};
  RateScadenze = RecRateScadenze{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoScadenze);
