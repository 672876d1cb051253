#include "masterdata/qoRicerCond.h"
#include "common/qoServizi.h"

#include "common/qoTabell.h"

#include <chrono>
#include <cstring>
#include <string_view>

#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoRecTab.h"
#include "archive/qoglProd.h"
#include "common/qoCartProg.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

const std::array<const char*, NumCondizioniRicerca> VociCondizioneRicerca = {
    "che iniziano con",
    "che contengono",
    "=   uguali a",
    "#   diversi da",
    ">   maggiore di",
    "<   minore di",
    ">=  maggiore o uguale di",
    "<=  minore o uguale di",
    "duplicati",
    "contenuti nella lista",
    "che NON iniziano con",
    "che NON contengono",
    "NON duplicati",
    "NON contenuti nella lista",
};

RecStatoRicercaCond RicercaCond;

Servizio<void(bool)> RiempiGrigliaRicerca{"RiempiGrigliaRicerca"};
Servizio<void(bool)> ConfermaRigheTrovate{"ConfermaRigheTrovate"};
Servizio<void()> AggiornaLineeRicerca{"AggiornaLineeRicerca"};
Servizio<int(int)> ScegliGruppoRicerca{"ScegliGruppoRicerca"};
Servizio<bool(int, std::string&)> AssociaGruppoRicerca{"AssociaGruppoRicerca"};
Servizio<bool(RecArchivio*, bool)> MostraCatalogoFoto{"MostraCatalogoFoto"};

void AzzeraStatoRicercaCond() { RicercaCond = RecStatoRicercaCond{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoRicercaCond);

namespace qoRicerCond {

// Codes of the comparisons (the wildcard "iniziano" is 100).
constexpr int kCodiceJolly = 100;
// The history bits run 1, 2, 4 ... up to this one, which is then reused.
constexpr int32_t kUltimoBitStorico = 1073741824;

// The history bit the next step of an archive whose last step is m takes.
int32_t ProssimoBitStorico(int32_t m) {
  if (m < 1) return 1;
  return m < kUltimoBitStorico - 1 ? m * 2 : m;
}

// What a condition's last walk of the list notes of every element, so that the grid fill and the
// history step after it need not walk the list again: the found elements (RicercaCond.Trovati)
// and, while a search is running, the elements that already carry the bit its history step will
// take (only the reused last bit has any).
struct Annotazioni {
  int32_t Bit = 0;  // 0: no search running
  std::vector<ELEM*> Portatori;
};
Annotazioni Annota;

void InizioAnnotazioni() {
  RicercaCond.Trovati.clear();
  Annota.Portatori.clear();
}
inline void AnnotaElemento(ELEM* e) {
  if (e->ValidoGrd) RicercaCond.Trovati.push_back(e);
  if (e->NumPrecRic & Annota.Bit) Annota.Portatori.push_back(e);
}

const INF_CAMPI* InfoCampo(const RecArchivio* a, int n) {
  if (!a || n < 1 || n > a->Arita || n > MaxCampiArchivio) return nullptr;
  return &a->DatiCampi[static_cast<size_t>(n)];
}

int CampiAttiviRicerca(const RecArchivio* a) {
  if (!a) return 0;
  const int n = a->AritaAtt2_0Ana1Ric[1];
  return n < 0 ? 0 : (n > MaxCampiArchivio ? MaxCampiArchivio : n);
}

// The physical field standing at search position p (1 based), 0 when none.
int CampoAPosizione(const RecArchivio* a, int p) {
  if (p < 1 || p > CampiAttiviRicerca(a)) return 0;
  const int n = a->DatiCampi[static_cast<size_t>(p)].CorrDaAttANum21_0Ana1Ric[1];
  return InfoCampo(a, n) ? n : 0;
}

void ImpostaCursore(TCursor c) {
  if (Screen) Screen->SetCursor(c);
}

// Upper case of the Windows-1252 letters through a table made once from the library's rule: a
// search upper-cases the field of every element.
const std::array<char, 256>& TabellaMaiuscole() {
  static const std::array<char, 256> t = [] {
    std::array<char, 256> r{};
    for (int i = 0; i < 256; ++i) r[static_cast<size_t>(i)] = MaiuscoloCarattere(static_cast<char>(i));
    return r;
  }();
  return t;
}

// NormalizzaTestoRicerca: letters and digits only with that option, upper case with
// MaiuscoloCampiOk.
void NormalizzaTestoRicerca(std::string& valore) {
  if (RicercaCond.Condizioni.SoloLettereNumeri) {
    size_t k = 0;
    for (char c : valore)
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) valore[k++] = c;
    valore.resize(k);
  }
  if (RicercaCond.MaiuscoloCampiOk) {
    const auto& t = TabellaMaiuscole();
    for (char& c : valore) c = t[static_cast<unsigned char>(c)];
  }
}

// The raw text of field n inside a record text, as LeggiCampoElemento gives it: in place, or in
// scorta when the field runs past the end of a text kept without its trailing blanks.
std::string_view FettaCampo(const RecArchivio* a, const std::string& testo, int n, std::string& scorta) {
  const INF_CAMPI* c = InfoCampo(a, n);
  if (!c || c->LunghCampo <= 0) return {};
  const size_t da = static_cast<size_t>(c->InizioCampo < 1 ? 1 : c->InizioCampo) - 1;
  if (da + static_cast<size_t>(c->LunghCampo) <= testo.size())
    return std::string_view(testo).substr(da, static_cast<size_t>(c->LunghCampo));
  EstraiCampoRecord(a, testo, n, scorta);
  return scorta;
}

// The whole record text for "che contengono" on all fields. Past a text's end the record holds
// blanks: a pattern with none cannot match there; one with blanks is looked for in the text with
// as many blanks after it as the pattern is long.
std::string_view TestoIntero(const RecArchivio* a, const std::string& testo, std::string& scorta) {
  const std::string& p = RicercaCond.TestoCercato;
  const size_t capacita = static_cast<size_t>(CapacitaTestoArchivio(a->TP_ARC));
  if (testo.size() >= capacita || p.find(' ') == std::string::npos) return testo;
  scorta.assign(testo);
  scorta.resize(std::min(capacita, testo.size() + p.size()), ' ');
  return scorta;
}

// The comparison of a value already normalised (text kind) with the prepared pattern.
bool ConfrontaNormalizzato(std::string_view v) {
  const std::string& p = RicercaCond.TestoCercato;
  switch (RicercaCond.TipoCondizione) {
    case 0: return v.substr(0, p.size()) == p;
    case 1: return p.empty() || v.find(p) != std::string_view::npos;
    case 2:
    case 8: return v == p;
    case 3: return v != p;
    case 4: return v > p;
    case 5: return v < p;
    case 6: return v >= p;
    case 7: return v <= p;
    case 9: {
      const std::string t = TogliSpazi(std::string(v));
      return !t.empty() && p.find(t) != std::string::npos;
    }
    case kCodiceJolly:
      for (size_t i = 0; i < p.size() && i < v.size(); ++i)
        if (p[i] != '*' && p[i] != v[i]) return false;
      return true;
    default: return true;
  }
}

// The bytes that upper-case to c: where a folded match of a pattern beginning with c may start.
struct IniziMaiuscoli {
  char Primo = 0;
  int N = -1;  // -1: not made yet
  std::array<unsigned char, 256> Byte{};
};
const IniziMaiuscoli& InizioMaiuscolo(char c) {
  static IniziMaiuscoli m;
  if (m.N < 0 || m.Primo != c) {
    const auto& t = TabellaMaiuscole();
    m.Primo = c;
    m.N = 0;
    for (int i = 0; i < 256; ++i)
      if (t[static_cast<size_t>(i)] == c) m.Byte[static_cast<size_t>(m.N++)] = static_cast<unsigned char>(i);
  }
  return m;
}

// "che iniziano con" and "che contengono" on the upper case of v, read through the table instead
// of making an upper-cased copy of every value: the same answer as comparing that copy.
bool IniziaMaiuscolo(std::string_view v, const std::string& p) {
  if (v.size() < p.size()) return false;
  const auto& t = TabellaMaiuscole();
  for (size_t i = 0; i < p.size(); ++i)
    if (t[static_cast<unsigned char>(v[i])] != p[i]) return false;
  return true;
}
bool ContieneMaiuscolo(std::string_view v, const std::string& p) {
  if (p.empty()) return true;
  if (v.size() < p.size()) return false;
  const auto& t = TabellaMaiuscole();
  const IniziMaiuscoli& inizi = InizioMaiuscolo(p[0]);
  const size_t ultimo = v.size() - p.size();  // the last place a match may start
  for (int k = 0; k < inizi.N; ++k) {
    const char b = static_cast<char>(inizi.Byte[static_cast<size_t>(k)]);
    for (size_t da = 0; da <= ultimo;) {
      const void* q = std::memchr(v.data() + da, b, ultimo - da + 1);
      if (!q) break;
      const size_t i = static_cast<size_t>(static_cast<const char*>(q) - v.data());
      size_t j = 1;
      while (j < p.size() && t[static_cast<unsigned char>(v[i + j])] == p[j]) ++j;
      if (j == p.size()) return true;
      da = i + 1;
    }
  }
  return false;
}

// One raw value against the pattern; buf is the caller's room for the normalised text.
bool ConfrontaValore(std::string_view valore, std::string& buf) {
  if (RicercaCond.TipoConfronto != ConfrontoTesto) {
    const std::string t = TogliSpazi(std::string(valore));
    double v;
    if (RicercaCond.TipoConfronto == ConfrontoNumero)
      v = LeggiNumeroOZero(t, 26);
    else
      v = t.empty() ? 0 : CompattaTestoData(t);
    const double x = RicercaCond.ValoreCercato;
    switch (RicercaCond.TipoCondizione) {
      case 4: return v > x;
      case 5: return v < x;
      case 6: return v >= x;
      case 7: return v <= x;
      default: return true;
    }
  }
  if (!RicercaCond.Condizioni.SoloLettereNumeri) {
    if (!RicercaCond.MaiuscoloCampiOk) return ConfrontaNormalizzato(valore);
    if (RicercaCond.TipoCondizione == 0) return IniziaMaiuscolo(valore, RicercaCond.TestoCercato);
    if (RicercaCond.TipoCondizione == 1) return ContieneMaiuscolo(valore, RicercaCond.TestoCercato);
  }
  buf.assign(valore);
  NormalizzaTestoRicerca(buf);
  return ConfrontaNormalizzato(buf);
}

// Pattern, comparison kind and upper-casing for the condition and field being applied.
void PreparaModello(const std::string& testo, bool tuttiCampi) {
  RecStatoRicercaCond& s = RicercaCond;
  const int codice = s.TipoCondizione;
  const bool soloAlfa = s.Condizioni.SoloLettereNumeri;
  if (codice == 1 && soloAlfa)
    s.TestoCercato = Maiuscolo(EstraiAlfanumerici(TogliSpazi(testo)));
  else
    s.TestoCercato = MaiuscoloPulito(testo);
  const INF_CAMPI* c = tuttiCampi ? nullptr : InfoCampo(s.Archivio, s.CampoRicerca);
  const int numok = c ? c->NUMOK : 0;
  s.TipoConfronto = ConfrontoTesto;
  if (codice >= 4 && codice <= 7 && numok == 1) s.TipoConfronto = ConfrontoNumero;
  if (codice >= 4 && codice <= 7 && numok == 2) s.TipoConfronto = ConfrontoData;
  s.MaiuscoloCampiOk = tuttiCampi || numok == 0;
  // Field values are compared in their raw, padded form.
  if (codice >= 2 && codice <= 8 && !soloAlfa && c) s.TestoCercato = AllineaSinistra(s.TestoCercato, c->LunghCampo);
  s.ValoreCercato = 0;
  if (s.TipoConfronto == ConfrontoData) s.ValoreCercato = CompattaTestoData(s.TestoCercato);
  if (s.TipoConfronto == ConfrontoNumero) s.ValoreCercato = LeggiNumeroOZero(s.TestoCercato, 26);
}

// The duplicates of the considered elements. Equal normalised values are gathered by their hashes
// (a value's first occurrence is its original), which marks what comparing every element with
// every later one marks, without the quadratic time. An original is marked, when asked, only
// once a later element repeats it: an element without repeats is no duplicate.
// The values are first laid one after the other in one text, then looked up in list order in an
// open-addressed table of their hashes, a few places ahead being fetched while one is compared:
// no allocation per element, and the table's cache misses overlap on a large archive.
void CercaDuplicati(RecArchivio* a, bool suArchivio) {
  MostraAttesa("Ricerco duplicati");
  const bool originale = RicercaCond.Condizioni.VisualizzaOriginale;
  const int campo = RicercaCond.CampoRicerca;
  struct Valore {
    uint64_t Hash;
    size_t Da, Lungh;  // the normalised value in testi
    ELEM* Elem;
  };
  std::vector<Valore> valori;
  valori.reserve(static_cast<size_t>(a->NUM_EL_ARCH > 0 ? a->NUM_EL_ARCH : 0));
  std::string testi, v, scorta;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    if (e->Duplicato2Ok) e->Duplicato2Ok = false;
    if (!suArchivio && !e->ValidoGrd) continue;
    v.assign(FettaCampo(a, e->STR_ELEM.s, campo, scorta));
    NormalizzaTestoRicerca(v);
    valori.push_back(Valore{std::hash<std::string_view>{}(v), testi.size(), v.size(), e});
    testi += v;
  }
  // A slot holds the upper half of a hash and 1 + the index of its value's first occurrence; 0 is empty.
  constexpr uint64_t kMetaAlta = 0xFFFFFFFF00000000ull;
  constexpr size_t kAnticipo = 16;
  size_t posti = 64;
  while (posti < 2 * valori.size()) posti *= 2;
  const size_t maschera = posti - 1;
  std::vector<uint64_t> tabella(posti, 0);
  const std::string_view t(testi);
  for (size_t k = 0; k < valori.size(); ++k) {
    if (k + kAnticipo < valori.size()) __builtin_prefetch(&tabella[valori[k + kAnticipo].Hash & maschera]);
    const Valore& x = valori[k];
    const uint64_t meta = x.Hash & kMetaAlta;
    const std::string_view testo = t.substr(x.Da, x.Lungh);
    size_t i = x.Hash & maschera;
    const Valore* primo = nullptr;
    for (; tabella[i] != 0; i = (i + 1) & maschera) {
      if ((tabella[i] & kMetaAlta) != meta) continue;
      const Valore& o = valori[static_cast<size_t>(tabella[i] & ~kMetaAlta) - 1];
      if (o.Hash == x.Hash && t.substr(o.Da, o.Lungh) == testo) {
        primo = &o;
        break;
      }
    }
    if (!primo) {
      tabella[i] = meta | (k + 1);
      continue;
    }
    x.Elem->Duplicato2Ok = true;
    if (originale) primo->Elem->Duplicato2Ok = true;
  }
  InizioAnnotazioni();
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    if (e->ValidoGrd != e->Duplicato2Ok) e->ValidoGrd = e->Duplicato2Ok;
    AnnotaElemento(e);
  }
  ChiudiAttesa();
}

void RegistraStorico(RecArchivio* a, bool annotato);

void RiempiGriglia(bool conFiltri) {
  if (RiempiGrigliaRicerca)
    RiempiGrigliaRicerca(conFiltri);
  else if (conFiltri && RicercaCond.Archivio)
    FiltraAttiviGiacenza(RicercaCond.Archivio->PE);
}

bool QualcheValidoGrd(const RecArchivio* a) {
  if (RicercaCond.TrovatiOk) {
    for (const ELEM* e : RicercaCond.Trovati)
      if (e->ValidoGrd) return true;
    return false;
  }
  for (const ELEM* e = a->PE; e; e = e->Psucc)
    if (e->ValidoGrd) return true;
  return false;
}

}  // namespace qoRicerCond

// ---------------------------------------------------------------------------------------------
// Fields of the condition lines

int CodiceDaIndice(int indice, const std::string& testo) {
  switch (indice) {
    case CondIniziano:
    case CondNonIniziano: return PrimoCarattere(MaiuscoloPulito(testo)) == '*' ? qoRicerCond::kCodiceJolly : 0;
    case CondNonContengono: return 1;
    case CondNonDuplicati: return 8;
    case CondNonLista: return 9;
    default: return indice;
  }
}

std::vector<std::string> ElencoCampiRicerca(const RecArchivio* archivio) {
  std::vector<std::string> r{kTuttiICampi};
  const int n = qoRicerCond::CampiAttiviRicerca(archivio);
  for (int p = 1; p <= n; ++p) {
    const int c = qoRicerCond::CampoAPosizione(archivio, p);
    r.push_back(c ? archivio->DatiCampi[static_cast<size_t>(c)].NomeCampo : std::string());
  }
  return r;
}

int PosizioneCampoRicerca(const RecArchivio* archivio, const std::string& campo) {
  if (campo.empty()) return -1;
  if (campo == kTuttiICampi) return 0;
  const int n = qoRicerCond::CampiAttiviRicerca(archivio);
  for (int p = 1; p <= n; ++p) {
    const int c = qoRicerCond::CampoAPosizione(archivio, p);
    if (c && archivio->DatiCampi[static_cast<size_t>(c)].NomeCampo == campo) return p;
  }
  return -1;
}

int CampoDaDidascalia(const RecArchivio* archivio, const std::string& campo) {
  const int p = PosizioneCampoRicerca(archivio, campo);
  return p > 0 ? qoRicerCond::CampoAPosizione(archivio, p) : 0;
}

// ---------------------------------------------------------------------------------------------
// Searching

void CodiceCondizione() {
  LineaRicerca& l = RicercaCond.Condizioni.Linee[0];
  if (TuttiICampi(l) && l.Condizione != CondContengono && l.Condizione != CondNonContengono)
    l.Condizione = CondContengono;
  RicercaCond.TipoCondizione = CodiceDaIndice(l.Condizione, l.Testo);
}

bool ConfrontaValoreRicerca(const std::string& valore) {
  std::string buf;
  return qoRicerCond::ConfrontaValore(valore, buf);
}

void ApplicaCondizione(bool SuArchivio, bool Completa, bool MostraTutti, const std::string& testo, bool TuttiCampi) {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  qoRicerCond::InizioAnnotazioni();
  if (MostraTutti) {
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      e->ValidoGrd = true;
      qoRicerCond::AnnotaElemento(e);
    }
    return;
  }
  RicercaCond.CampoRicerca = CampoDaDidascalia(a, RicercaCond.Condizioni.Linee[0].Campo);
  CodiceCondizione();
  qoRicerCond::PreparaModello(testo, TuttiCampi);
  const bool negata = CondizioneNegata(RicercaCond.Condizioni.Linee[0].Condizione);
  if (Completa && negata && !SuArchivio)
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrdPrec = e->ValidoGrd;

  if (RicercaCond.TipoCondizione == 8) {
    qoRicerCond::CercaDuplicati(a, SuArchivio);
  } else {
    const bool testoIntero = TuttiCampi && RicercaCond.TipoCondizione == 1;
    const int campo = RicercaCond.CampoRicerca;
    std::string buf, scorta;
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      if (SuArchivio || e->ValidoGrd) {
        const std::string& testo = e->STR_ELEM.s;
        const bool trovato = qoRicerCond::ConfrontaValore(
            testoIntero ? qoRicerCond::TestoIntero(a, testo, scorta) : qoRicerCond::FettaCampo(a, testo, campo, scorta), buf);
        // Written only when it changes: most elements keep their flag, and an archive of many
        // elements is walked faster when its nodes are only read.
        if (e->ValidoGrd != trovato) e->ValidoGrd = trovato;
      }
      qoRicerCond::AnnotaElemento(e);
    }
  }

  if (Completa && negata) {
    qoRicerCond::InizioAnnotazioni();
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      e->ValidoGrd = SuArchivio ? !e->ValidoGrd : e->ValidoGrdPrec && !e->ValidoGrd;
      qoRicerCond::AnnotaElemento(e);
    }
  }
}

void EseguiRicerca(bool SuArchivio, bool Completa, bool MostraTutti, bool ConAggiunte) {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  const auto inizio = std::chrono::steady_clock::now();
  // The walks of the conditions note what the fill and the history step need; the notes are
  // trusted only up to this search's end.
  struct FineRicerca {
    ~FineRicerca() {
      RicercaCond.TrovatiOk = false;
      qoRicerCond::Annota.Bit = 0;
    }
  } fine;
  qoRicerCond::Annota.Bit = MostraTutti ? 0 : qoRicerCond::ProssimoBitStorico(a->DAT.MaskNumPrecRic);
  qoRicerCond::ImpostaCursore(crHourGlass);
  CondizioniRicerca& c = RicercaCond.Condizioni;
  ApplicaCondizione(SuArchivio, Completa, MostraTutti, c.Linee[0].Testo, TuttiICampi(c.Linee[0]));
  if (ConAggiunte && c.SecondaCondizioneOk) {
    // The later lines narrow the result of the first: each is applied as the first line, on the grid.
    const LineaRicerca prima = c.Linee[0];
    for (size_t k = 1; k <= 2; ++k) {
      if (k == 2 && !c.TerzaCondizioneOk) break;
      c.Linee[0] = c.Linee[k];
      ApplicaCondizione(false, true, false, c.Linee[0].Testo, TuttiICampi(c.Linee[0]));
    }
    c.Linee[0] = prima;
    RicercaCond.CampoRicerca = CampoDaDidascalia(a, c.Linee[0].Campo);
    CodiceCondizione();
  }
  RicercaCond.TrovatiOk = true;
  qoRicerCond::ImpostaCursore(crDefault);
  qoRicerCond::RiempiGriglia(!MostraTutti);
  if (Completa && qoRicerCond::QualcheValidoGrd(a)) AggiungiTestoStorico();
  if (!MostraTutti) qoRicerCond::RegistraStorico(a, true);
  // Hundredths of a second read as seconds on a time of day.
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  RicercaCond.TestoTempo = FormattaOraSistema(secondi * 100 / 86400.0);
}

// ---------------------------------------------------------------------------------------------
// Filters

bool AttiviVisibile(const RecArchivio* archivio) { return archivio && archivio->DAT.iNcAttivo > 0; }

bool GiacenzaVisibile(const RecArchivio* archivio) {
  return archivio && (archivio->TipoArc7 == AArticoli78 || archivio->DAT.TipoArchArticoliOk);
}

std::string DidascaliaAttivi(const RecArchivio* archivio) {
  const INF_CAMPI* c = archivio ? qoRicerCond::InfoCampo(archivio, archivio->DAT.iNcAttivo) : nullptr;
  const std::string nome = c ? c->NomeCampo : std::string();
  if (Maiuscolo(nome).find("ATTIV") != std::string::npos) return " Attivo ";
  return " " + PrimaMaiuscola(CopiaTesto(nome, 1, 30)) + " ";
}

std::string SuggerimentoAttivi(const RecArchivio* archivio) {
  if (!archivio) return {};
  const INF_CAMPI* c = qoRicerCond::InfoCampo(archivio, archivio->DAT.iNcAttivo);
  const std::string fine = " Attivi (controlla il campo \"" + (c ? c->NomeCampo : std::string()) + "\")";
  if (archivio->TipoArc7 == AArticoli78) return "Per visualizzare solo gli Articoli" + fine;
  return "Per visualizzare solo i " + LeggiNomeElemento(archivio) + fine;
}

bool PassaFiltriRicerca(const RecArchivio* archivio, const ELEM* elem) {
  const CondizioniRicerca& c = RicercaCond.Condizioni;
  std::string v;
  if (AttiviVisibile(archivio) && (c.Attivi == AttiviSi || c.Attivi == AttiviNo)) {
    LeggiCampoElementoTrim(archivio, elem, archivio->DAT.iNcAttivo, v);
    if (TestoSiOVuoto(v) != (c.Attivi == AttiviSi)) return false;
  }
  if (GiacenzaVisibile(archivio) && c.Giacenza == GiacenzaPositiva) {
    const int q = TrovaCampoDef(archivio, 22);  // "Quantità Attuale"
    if (q > 0) {
      LeggiCampoElementoTrim(archivio, elem, q, v);
      if (LeggiNumeroOZero(v, 26) > 0) return true;
      const int composto = TrovaCampoDef(archivio, 59);  // "Articolo composto"
      if (composto <= 0) return false;
      LeggiCampoElemento(archivio, elem, composto, v);
      return TestoSi(v);
    }
  }
  return true;
}

namespace qoRicerCond {
// Whether PassaFiltriRicerca may reject anything: otherwise the filters pass every element.
bool FiltriInUso(const RecArchivio* a) {
  const CondizioniRicerca& c = RicercaCond.Condizioni;
  return (AttiviVisibile(a) && (c.Attivi == AttiviSi || c.Attivi == AttiviNo)) ||
         (GiacenzaVisibile(a) && c.Giacenza == GiacenzaPositiva && TrovaCampoDef(a, 22) > 0);
}
}  // namespace qoRicerCond

void FiltraAttiviGiacenza(ELEM* primo) {
  const RecArchivio* a = RicercaCond.Archivio;
  if (!a || !qoRicerCond::FiltriInUso(a)) return;
  if (RicercaCond.TrovatiOk && primo == a->PE) {
    // Only found elements can be dropped; the rest keep ValidoGrd false.
    std::vector<ELEM*>& t = RicercaCond.Trovati;
    size_t k = 0;
    for (ELEM* e : t) {
      if (e->ValidoGrd && !PassaFiltriRicerca(a, e)) e->ValidoGrd = false;
      if (e->ValidoGrd) t[k++] = e;
    }
    t.resize(k);
    return;
  }
  for (ELEM* e = primo; e; e = e->Psucc)
    if (e->ValidoGrd && !PassaFiltriRicerca(a, e)) e->ValidoGrd = false;
}

// ---------------------------------------------------------------------------------------------
// Special searches

bool EseguiRicercaRapida(bool ChiudiOk) {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return false;
  REC_DATILOC& d = a->DAT;
  if (d.GestRicercaRapidaOk && d.ChiediTabRicRapidaOk) {
    std::string valore = d.StrRicercaRapida;
    const std::string inizio = valore;
    ScegliFiltroRicercaRapida(inizio, valore);
    if (!StatoTabella.TabellaConfermata) return false;
    d.StrRicercaRapida = valore;
  }
  const bool conFiltro = d.GestRicercaRapidaOk && TestoNonVuoto(d.StrRicercaRapida);
  const std::string filtro = TogliTuttiSpazi(d.StrRicercaRapida);
  int trovati = 0;
  std::string v;
  for (ELEM* e = a->PE; e; e = e->Psucc) {
    LeggiCampoElementoTrim(a, e, d.iNcRicRapd, v);
    bool ok;
    if (conFiltro)
      ok = !v.empty() && v.find_first_of(filtro) != std::string::npos;
    else
      ok = !d.GestRicercaRapidaOk || !v.empty();
    e->ValidoGrd = ok;
    if (ok) ++trovati;
  }
  if (trovati > 0 || ChiudiOk) {
    qoRicerCond::RiempiGriglia(true);
    if (ConfermaRigheTrovate) {
      ConfermaRigheTrovate(true);
    } else {
      a->PElemtr = nullptr;
      for (ELEM* e = a->PE; e; e = e->Psucc) {
        e->ValidoSel = e->ValidoGrd;
        if (e->ValidoSel && !a->PElemtr) a->PElemtr = e;
      }
    }
  }
  if (trovati > 0) {
    bool cliccata = false;
    if (MostraCatalogoFoto)
      cliccata = MostraCatalogoFoto(a, false);
    else
      FunzioneNonDisponibile();
    if (cliccata) return true;
  }
  if (ChiudiOk) {
    if (ConfermaRigheTrovate) {
      ConfermaRigheTrovate(false);
    } else {
      for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = false;
      a->PElemtr = nullptr;
    }
  }
  if (trovati == 0)
    MostraAttenzione("Non esistono elementi con il campo \"Ricerca Rapida\" contrassegnato.");
  return false;
}

bool RicercaPerGruppi() {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a || a->DAT.iNcCatRic <= 0) return false;
  int g = -3;
  if (ScegliGruppoRicerca)
    g = ScegliGruppoRicerca(a->NUMARCH);
  else
    FunzioneNonDisponibile();
  if (g < -1) return false;
  if (g >= 0) {
    const std::string cerca = "|" + std::to_string(g) + "|";
    std::string v;
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      LeggiCampoElementoTrim(a, e, a->DAT.iNcCatRic, v);
      e->ValidoGrd = v.find(cerca) != std::string::npos;
    }
    qoRicerCond::RiempiGriglia(true);
    RegistraRicercaStorico();
  }
  return true;
}

void SoloConDistinta() {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  TChiaviDistinte chiavi;
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrd = chiavi.HaDistinta(e->CodiceInt);
  qoRicerCond::RiempiGriglia(false);
}

// ---------------------------------------------------------------------------------------------
// History

std::string NomeFileStorico(const RecArchivio* archivio, int32_t maschera) {
  return CartelleProgramma.CartellaProgramma + "Help/Ric_" + std::to_string(maschera) + "_" +
         std::to_string(TrovaNumeroBlocco(archivio)) + ".tmp";
}

namespace qoRicerCond {
void AggiornaComandiStorico(const RecArchivio* a) {
  const int32_t m = RicercaCond.MascheraCorrente;
  RicercaCond.PrecedenteAbilitataOk = m > 1;
  RicercaCond.SuccessivaAbilitataOk = a && static_cast<int64_t>(a->DAT.MaskNumPrecRic) >= 2 * static_cast<int64_t>(m);
}
}  // namespace qoRicerCond

void InizioStoricoRicerca() {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  const int32_t m = a->DAT.MaskNumPrecRic;
  RicercaCond.MascheraCorrente = m > qoRicerCond::kUltimoBitStorico - 2 ? m : m * 2;
  qoRicerCond::AggiornaComandiStorico(a);
}

namespace qoRicerCond {

std::string TestoParametriRicerca();  // the text of a parameters file (below)

// A step file is rewritten at every search, so it is written over in place and not waited for:
// emptying a file first, or putting a new one in its place, makes the system write the old one
// out and the next search wait for that. The named parameter files are the ones kept with care.
void ScriviFileStorico(const std::string& file) {
  const std::string testo = TestoParametriRicerca();
  const auto n = static_cast<int64_t>(testo.size());
  TQorFile f;
  if (f.OpenAppend(file) && f.Seek(0) && f.WriteBytes(testo.data(), n) && (f.SizeBytes() <= n || f.Truncate()) &&
      f.Close())
    return;
  ControllaIoScrittura("SalvaIn");  // logged; a search must not stop on its history file
}

// annotato: the search that just ran noted its found elements and the elements carrying the bit
// (Annota), so the list need not be walked again.
void RegistraStorico(RecArchivio* a, bool annotato) {
  int32_t& m = a->DAT.MaskNumPrecRic;
  m = ProssimoBitStorico(m);
  RicercaCond.MascheraCorrente = m;
  const std::string aiuto = CartelleProgramma.CartellaProgramma + "Help";
  if (!DirectoryExists(aiuto)) ForceDirectories(aiuto);  // a failure shows in the save's own log line
  ScriviFileStorico(NomeFileStorico(a, m));
  // A reused bit (the last one) belongs to this search alone from now on: the step file was just
  // rewritten, and the elements shown for the step must be the ones it describes.
  bool qualcuno = false;
  if (annotato && RicercaCond.TrovatiOk && Annota.Bit == m) {
    for (ELEM* e : Annota.Portatori)
      if (!e->ValidoGrd) e->NumPrecRic &= ~m;
    for (ELEM* e : RicercaCond.Trovati)
      if (e->ValidoGrd) {
        e->NumPrecRic |= m;
        qualcuno = true;
      }
  } else {
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      if (e->ValidoGrd) {
        e->NumPrecRic |= m;
        qualcuno = true;
      } else if (e->NumPrecRic & m) {
        e->NumPrecRic &= ~m;
      }
    }
  }
  if (qualcuno) RicercaCond.PrecedenteAbilitataOk = true;
}

}  // namespace qoRicerCond

void RegistraRicercaStorico() {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  qoRicerCond::RegistraStorico(a, false);
}

void MostraRicercaStorico(int32_t maschera) {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  RicercaCond.MascheraCorrente = maschera;
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrd = (e->NumPrecRic & maschera) != 0;
  CaricaParametriRicerca(NomeFileStorico(a, maschera));
  qoRicerCond::RiempiGriglia(false);
}

void PassoStorico(bool indietro) {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  const int32_t m = RicercaCond.MascheraCorrente;
  if (indietro && m > 1)
    MostraRicercaStorico(m / 2);
  else if (!indietro && m < a->DAT.MaskNumPrecRic)
    MostraRicercaStorico(m * 2);
  qoRicerCond::AggiornaComandiStorico(a);
}

// ---------------------------------------------------------------------------------------------
// Parameter files

namespace qoRicerCond {

template <size_t L, auto M>
void* PuntaLinea(CondizioniRicerca& c, size_t) {
  return &(c.Linee[L].*M);
}

// Booleans read as true for anything but "0".
template <bool CondizioniRicerca::*M>
void LeggiSiNo(CondizioniRicerca& c, const std::string& riga, bool&) {
  c.*M = TogliSpazi(riga) != "0";
}
template <bool CondizioniRicerca::*M>
std::string ScriviSiNo(const CondizioniRicerca& c) {
  return c.*M ? "1" : "0";
}
template <bool CondizioniRicerca::*M>
constexpr RigaRecord<CondizioniRicerca> RigaSiNo() {
  return RigaPropria<CondizioniRicerca>(&LeggiSiNo<M>, &ScriviSiNo<M>);
}
template <size_t L>
constexpr RigaRecord<CondizioniRicerca> RigaCampo() {
  return RigheAccesso<CondizioniRicerca>(&PuntaLinea<L, &LineaRicerca::Campo>, 0, 0, TipoRiga::TestoPulito);
}
template <size_t L>
constexpr RigaRecord<CondizioniRicerca> RigaTesto() {
  return RigheAccesso<CondizioniRicerca>(&PuntaLinea<L, &LineaRicerca::Testo>, 0, 0, TipoRiga::TestoPulito);
}
// A damaged file must not choose an item outside its list.
template <size_t L>
constexpr RigaRecord<CondizioniRicerca> RigaCondizione() {
  return RigheAccesso<CondizioniRicerca>(&PuntaLinea<L, &LineaRicerca::Condizione>, 0, 0, TipoRiga::Intero)
      .Limiti(0, NumCondizioniRicerca - 1);
}
// The predefined number of the field of a caption (0 when it has none): the field's name may
// change ("Personalizza Categorie" renames the category fields), its number does not.
int NumeroDefCampo(const RecArchivio* a, const std::string& campo) {
  const int n = a ? CampoDaDidascalia(a, campo) : 0;
  for (int d = 1; n > 0 && d <= MaxCampoDef; ++d)
    if (TrovaCampoDef(a, d) == n) return d;
  return 0;
}
template <size_t L>
void LeggiCampoDef(CondizioniRicerca& c, const std::string& riga, bool&) {
  bool errore = false;
  const int d = TestoVuoto(riga) ? 0 : LeggiIntero(TogliSpazi(riga), errore);
  c.Linee[L].CampoDef = errore || d < 0 || d > MaxCampoDef ? 0 : d;
}
template <size_t L>
std::string ScriviCampoDef(const CondizioniRicerca& c) {
  const int d = NumeroDefCampo(RicercaCond.Archivio, c.Linee[L].Campo);
  return d > 0 ? std::to_string(d) : std::string();
}
template <size_t L>
constexpr RigaRecord<CondizioniRicerca> RigaCampoDef() {
  return RigaPropria<CondizioniRicerca>(&LeggiCampoDef<L>, &ScriviCampoDef<L>);
}
void IgnoraRiga(CondizioniRicerca&, const std::string&, bool&) {}
std::string RigaVuota(const CondizioniRicerca&) { return {}; }
std::string RigaMarca(const CondizioniRicerca&) { return kMarcaParametriRicerca; }

constexpr RigaRecord<CondizioniRicerca> kRigheParametri[] = {
    RigaSiNo<&CondizioniRicerca::VisualizzaOriginale>(),                          // 1
    RigaCondizione<1>(),                                                           // 2
    RigaSiNo<&CondizioniRicerca::SelezionaUno>(),                                 // 3
    Riga<&CondizioniRicerca::Giacenza>(TipoRiga::Intero).Limiti(0, 1),            // 4
    RigaCondizione<0>(),                                                           // 5
    RigaCampo<0>(),                                                                // 6
    RigaTesto<0>(),                                                                // 7
    RigaCondizione<2>(),                                                           // 8
    RigaTesto<1>(),                                                                // 9
    Riga<&CondizioniRicerca::Attivi>(TipoRiga::Intero).Limiti(0, 2),              // 10
    RigaCampo<1>(),                                                                // 11
    RigaCampo<2>(),                                                                // 12
    RigaTesto<2>(),                                                                // 13
    RigaSiNo<&CondizioniRicerca::SecondaCondizioneOk>(),                          // 14
    RigaSiNo<&CondizioniRicerca::TerzaCondizioneOk>(),                            // 15
    RigaSiNo<&CondizioniRicerca::SoloLettereNumeri>(),                            // 16
    // The predefined numbers of the three lines' fields (empty for none) in the first of the
    // twenty lines kept for later values (an earlier version leaves them empty and skips them),
    // then the marker.
    RigaCampoDef<0>(), RigaCampoDef<1>(), RigaCampoDef<2>(),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota), RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaVuota),
    RigaPropria<CondizioniRicerca>(&IgnoraRiga, &RigaMarca),
};
static_assert(ContaRighe(kRigheParametri) == 37);

std::string TestoParametriRicerca() {
  ScrittoreRighe w;
  ScriviRigheTabella(w, RicercaCond.Condizioni, kRigheParametri);
  return std::move(w.Testo_);
}

}  // namespace qoRicerCond

bool LineaRicercaInUso(const CondizioniRicerca& c, size_t linea) {
  return linea == 0 || (linea == 1 && c.SecondaCondizioneOk) || (linea == 2 && c.SecondaCondizioneOk && c.TerzaCondizioneOk);
}

void SalvaParametriRicerca(const std::string& file) {
  if (TestoVuoto(file)) return;
  try {
    ScriviFileArchivio(file, qoRicerCond::TestoParametriRicerca(), "SalvaIn");
  } catch (const EInOutError&) {
    // Already in the debug log; a search must not stop on its history file.
  }
}

void CaricaParametriRicerca(const std::string& file) {
  if (TestoVuoto(file)) return;
  TQorTextFile f;
  if (!f.OpenRead(file)) {
    ControllaIoLettura("CaricaDa");
    return;
  }
  LettoreRighe l(f);
  CondizioniRicerca c = RicercaCond.Condizioni;
  try {
    LeggiRigheTabella(l, c, qoRicerCond::kRigheParametri);
  } catch (const EInOutError&) {
    ControllaIoLettura("CaricaDa");
    return;
  }
  f.Close();
  // A caption names the field of that caption, else the field of the predefined number saved
  // with it (renamed since); a line in use whose field is gone is named and left without a field,
  // which the search window does not search on.
  std::string mancanti;
  if (const RecArchivio* a = RicercaCond.Archivio)
    for (size_t i = 0; i < c.Linee.size(); ++i) {
      LineaRicerca& linea = c.Linee[i];
      if (linea.Campo.empty() || PosizioneCampoRicerca(a, linea.Campo) >= 0) continue;
      const int n = TrovaCampoDef(a, linea.CampoDef);
      if (linea.CampoDef > 0 && n > 0 && PosizioneCampoRicerca(a, a->DatiCampi[static_cast<size_t>(n)].NomeCampo) >= 0) {
        linea.Campo = a->DatiCampi[static_cast<size_t>(n)].NomeCampo;
        continue;
      }
      if (LineaRicercaInUso(c, i))
        mancanti += "\nriga " + std::to_string(i + 1) + ": campo \"" + linea.Campo + "\"";
      linea.Campo.clear();
    }
  RicercaCond.Condizioni = c;
  SegnalaDatiErrati(l.Errore, file);
  if (!mancanti.empty())
    MostraAttenzione("La ricerca memorizzata usa campi che non esistono più nell'archivio:" + mancanti +
                     "\nScegliere il campo di ogni riga indicata prima di eseguire la ricerca.");
  if (AggiornaLineeRicerca) AggiornaLineeRicerca();
}

std::string EstensioneParametriRicerca(const RecArchivio* archivio) {
  switch (archivio ? archivio->TipoArc7 : AArticoli78) {
    case AClienti7: return "~12";
    case AFornitori7: return "~13";
    case APersonale78: return "~15";
    default: return "~14";
  }
}

// ---------------------------------------------------------------------------------------------
// Remembered texts

void RiempiTestiRicordati(const RecArchivio* archivio) {
  if (!archivio || archivio->NUMARCH == RicercaCond.NumArchTesti) return;
  RicercaCond.NumArchTesti = archivio->NUMARCH;
  RicercaCond.TestiRicordati.clear();
  const auto& testi = StatoArchivi.StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(archivio->TipoArc7))];
  for (int k = 1; k <= NumStoriaRicerche; ++k)
    if (TestoNonVuoto(testi[static_cast<size_t>(k)])) RicercaCond.TestiRicordati.push_back(testi[static_cast<size_t>(k)]);
  RicercaCond.TestiModificatiOk = false;
}

void AggiungiTestoStorico() {
  const std::string& testo = RicercaCond.Condizioni.Linee[0].Testo;
  if (TestoVuoto(testo)) return;
  std::vector<std::string>& l = RicercaCond.TestiRicordati;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (*it == testo) {
      l.erase(it);
      break;
    }
  l.insert(l.begin(), testo);
  RicercaCond.TestiModificatiOk = true;
}

void SalvaTestiOpzioniRicerca(bool visFoto, bool visCatg, bool visColr) {
  RecArchivio* a = RicercaCond.Archivio;
  if (!a) return;
  REC_DATILOC& d = a->DAT;
  d.RicSoloLettNumAttOk = RicercaCond.Condizioni.SoloLettereNumeri;
  const bool testi = RicercaCond.TestiModificatiOk;
  if (testi) {
    auto& kind = StatoArchivi.StoriaRicerche[static_cast<size_t>(TrovaIndiceArchivio(a->TipoArc7))];
    const std::vector<std::string>& l = RicercaCond.TestiRicordati;
    for (int k = 1; k <= NumStoriaRicerche; ++k)
      kind[static_cast<size_t>(k)] = static_cast<size_t>(k) <= l.size() ? l[static_cast<size_t>(k - 1)] : std::string();
    RicercaCond.TestiModificatiOk = false;
  }
  if (testi || visFoto != d.VisFotoRicOk || visCatg != d.VisCatgRicOk || visColr != d.VisColrRicOk ||
      RicercaCond.Condizioni.Attivi != d.TpRicAttivo) {
    d.VisFotoRicOk = visFoto;
    d.VisCatgRicOk = visCatg;
    d.VisColrRicOk = visColr;
    d.TpRicAttivo = RicercaCond.Condizioni.Attivi;
    SaveDatiArch(a);
  }
}
