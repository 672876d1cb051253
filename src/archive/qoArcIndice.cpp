#include "archive/qoArcIndice.h"

#include <algorithm>
#include <unordered_map>

#include "archive/qoglArch.h"
#include "common/qolibTxt.h"

namespace qoArcIndice {

struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The elements of one key: the first in list order, and the others in any order.
struct Voce {
  ELEM* Primo = nullptr;
  std::vector<ELEM*> Altri;
};

struct Tabella {
  int Campo = 0;
  // The field's layout the keys were made with.
  int32_t Inizio = 0, Lungh = 0, Numok = 0;
  std::unordered_map<std::string, Voce, Hash, std::equal_to<>> Voci;
};

bool CampoValido(const RecArchivio* a, int n) { return a && n >= 1 && n <= a->Arita && n <= MaxCampiArchivio; }

const INF_CAMPI& Def(const RecArchivio* a, int n) { return a->DatiCampi[static_cast<size_t>(n)]; }

// The slice of the field as a copy of the text would give it: from the start (at least 1) for the
// length, cut at the end of the text.
std::string_view Fetta(const std::string& testo, const INF_CAMPI& c) {
  const int64_t da = std::max<int32_t>(c.InizioCampo, 1);
  const auto len = static_cast<int64_t>(testo.size());
  if (c.LunghCampo <= 0 || da > len) return {};
  return std::string_view(testo).substr(static_cast<size_t>(da - 1),
                                        static_cast<size_t>(std::min<int64_t>(c.LunghCampo, len - da + 1)));
}

std::string_view SenzaBlankFinali(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void Chiave(const std::string& testo, const INF_CAMPI& c, std::string& k) {
  const std::string_view s = SenzaBlankFinali(Fetta(testo, c));
  k.assign(s.data(), s.size());
  if (c.NUMOK == 0)
    for (char& ch : k) ch = MaiuscoloCarattere(ch);
}

bool Aggiornata(const Tabella& t, const INF_CAMPI& c) {
  return t.Inizio == c.InizioCampo && t.Lungh == c.LunghCampo && t.Numok == c.NUMOK;
}

}  // namespace qoArcIndice

struct IndiceArchivio {
  std::vector<qoArcIndice::Tabella> Tabelle;
  std::string Chiave;  // scratch, so keys are made without allocating
};

void CancellaIndiceArchivio::operator()(IndiceArchivio* i) const { delete i; }

namespace qoArcIndice {

void Aggiungi(Tabella& t, const INF_CAMPI& c, ELEM* e, std::string& k) {
  Chiave(e->STR_ELEM.s, c, k);
  auto it = t.Voci.find(std::string_view(k));
  if (it == t.Voci.end()) {
    t.Voci.emplace(k, Voce{e, {}});
    return;
  }
  Voce& v = it->second;
  if (e->Ordine < v.Primo->Ordine) std::swap(v.Primo, e);
  v.Altri.push_back(e);
}

// False when the element is not where its key says: the tables are out of step.
bool Togli(Tabella& t, const INF_CAMPI& c, ELEM* e, std::string& k) {
  Chiave(e->STR_ELEM.s, c, k);
  auto it = t.Voci.find(std::string_view(k));
  if (it == t.Voci.end()) return false;
  Voce& v = it->second;
  if (v.Primo == e) {
    if (v.Altri.empty()) {
      t.Voci.erase(it);
      return true;
    }
    auto primo = std::min_element(v.Altri.begin(), v.Altri.end(),
                                  [](const ELEM* a, const ELEM* b) { return a->Ordine < b->Ordine; });
    v.Primo = *primo;
    v.Altri.erase(primo);
    return true;
  }
  auto pos = std::find(v.Altri.begin(), v.Altri.end(), e);
  if (pos == v.Altri.end()) return false;
  v.Altri.erase(pos);
  return true;
}

IndiceArchivio& Indice(RecArchivio* a) {
  if (!a->Indice) a->Indice.reset(new IndiceArchivio);
  return *a->Indice;
}

// The table of field n, built now when there is none or the field's layout changed.
Tabella& TabellaCampo(RecArchivio* a, int n) {
  IndiceArchivio& ind = Indice(a);
  const INF_CAMPI& c = Def(a, n);
  auto it = std::find_if(ind.Tabelle.begin(), ind.Tabelle.end(), [n](const Tabella& t) { return t.Campo == n; });
  if (it != ind.Tabelle.end() && Aggiornata(*it, c)) return *it;
  if (it != ind.Tabelle.end()) ind.Tabelle.erase(it);
  if (ind.Tabelle.empty()) {
    // The places in the list are numbered with the first table and kept by appends from then on.
    uint32_t i = 0;
    for (ELEM* e = a->PE; e; e = e->Psucc) e->Ordine = i++;
  }
  Tabella t;
  t.Campo = n;
  t.Inizio = c.InizioCampo;
  t.Lungh = c.LunghCampo;
  t.Numok = c.NUMOK;
  t.Voci.reserve(static_cast<size_t>(std::max(a->NUM_EL_ARCH, 16)));
  for (ELEM* e = a->PE; e; e = e->Psucc) Aggiungi(t, c, e, ind.Chiave);
  ind.Tabelle.push_back(std::move(t));
  return ind.Tabelle.back();
}

// The key the value is looked for by, or false when no element can match it.
bool ChiaveCercata(const INF_CAMPI& c, std::string_view valore, std::string_view& k) {
  if (static_cast<int64_t>(valore.size()) > std::max<int32_t>(c.LunghCampo, 0)) return false;
  k = SenzaBlankFinali(valore);
  return true;
}

ELEM* Trova(RecArchivio* a, int n, std::string_view k) {
  Tabella& t = TabellaCampo(a, n);
  auto it = t.Voci.find(k);
  if (it == t.Voci.end()) return nullptr;
  ELEM* e = it->second.Primo;
  // A text changed behind the list routines' back shows here: the tables are made again.
  std::string& chiave = Indice(a).Chiave;
  Chiave(e->STR_ELEM.s, Def(a, n), chiave);
  if (chiave == k) return e;
  AnnullaIndice(a);
  Tabella& nuova = TabellaCampo(a, n);
  it = nuova.Voci.find(k);
  return it == nuova.Voci.end() ? nullptr : it->second.Primo;
}

}  // namespace qoArcIndice

ELEM* CercaElementoCampo(RecArchivio* archivio, int n, std::string_view valore) {
  using namespace qoArcIndice;
  if (!CampoValido(archivio, n) || !archivio->PE) return nullptr;
  std::string_view k;
  if (!ChiaveCercata(Def(archivio, n), valore, k)) return nullptr;
  return Trova(archivio, n, k);
}

ELEM* CercaElementoCampi(RecArchivio* archivio, const std::vector<int>& campi, std::string_view valore) {
  using namespace qoArcIndice;
  ELEM* primo = nullptr;
  for (int n : campi) {
    ELEM* e = CercaElementoCampo(archivio, n, valore);
    // Every table of the archive numbers the list alike, so places compare across fields.
    if (e && (!primo || e->Ordine < primo->Ordine)) primo = e;
  }
  return primo;
}

std::string ChiaveCampoIndice(const RecArchivio* archivio, const std::string& testo, int n) {
  using namespace qoArcIndice;
  std::string k;
  if (CampoValido(archivio, n)) Chiave(testo, Def(archivio, n), k);
  return k;
}

void IndiceElementoAggiunto(RecArchivio* archivio, ELEM* elem) {
  using namespace qoArcIndice;
  if (!archivio || !elem || !archivio->Indice || archivio->Indice->Tabelle.empty()) return;
  if (elem->Psucc) {
    // Inside the list: the places after it would all move.
    AnnullaIndice(archivio);
    return;
  }
  elem->Ordine = elem->Pprec ? elem->Pprec->Ordine + 1 : 0;
  IndiceElementoRimesso(archivio, elem);
}

void IndiceElementoRimesso(RecArchivio* archivio, ELEM* elem) {
  using namespace qoArcIndice;
  if (!archivio || !elem || !archivio->Indice || archivio->Indice->Tabelle.empty()) return;
  IndiceArchivio& ind = *archivio->Indice;
  for (Tabella& t : ind.Tabelle) {
    if (!CampoValido(archivio, t.Campo) || !Aggiornata(t, Def(archivio, t.Campo))) {
      AnnullaIndice(archivio);
      return;
    }
    Aggiungi(t, Def(archivio, t.Campo), elem, ind.Chiave);
  }
}

void IndiceElementoTolto(RecArchivio* archivio, ELEM* elem) {
  using namespace qoArcIndice;
  if (!archivio || !elem || !archivio->Indice || archivio->Indice->Tabelle.empty()) return;
  IndiceArchivio& ind = *archivio->Indice;
  for (Tabella& t : ind.Tabelle) {
    if (!CampoValido(archivio, t.Campo) || !Aggiornata(t, Def(archivio, t.Campo)) ||
        !Togli(t, Def(archivio, t.Campo), elem, ind.Chiave)) {
      AnnullaIndice(archivio);
      return;
    }
  }
}

void AnnullaIndice(RecArchivio* archivio) {
  using namespace qoArcIndice;
  if (archivio && archivio->Indice) archivio->Indice->Tabelle.clear();
}

int CampiIndicizzati(const RecArchivio* archivio) {
  using namespace qoArcIndice;
  return archivio && archivio->Indice ? static_cast<int>(archivio->Indice->Tabelle.size()) : 0;
}
