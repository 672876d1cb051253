// The stock valuation, its partial totals and its inventory files (see qoValMag.h).
#include "warehouse/qoValMag.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "warehouse/qoPnMInv.h"

const char* const kFileErroriNumeri = "ErrorNum.tmp";
const char* const kUltimoInventario = "Ultimo.Inv";

namespace qoValMag {
namespace {

constexpr int kValori[12] = {28, 29, 30, 31, 52, 41, 36, 6, 7, 8, 9, 10};
constexpr int kCodice = 1, kCodiceBarre = 2, kDescrizione = 3, kUnita = 4, kNoInventario = 20;

bool Valido(const RecArchivio* a, int n) { return a && n >= 1 && n <= a->Arita; }

std::string Trim(const RecArchivio* a, const ELEM* e, int n) {
  std::string v;
  if (Valido(a, n)) LeggiCampoElementoTrim(a, e, n, v);
  return v;
}

// The same into a string kept by the caller (its buffer used again).
void Trim(const RecArchivio* a, const ELEM* e, int n, std::string& v) {
  if (Valido(a, n)) LeggiCampoElementoTrim(a, e, n, v);
  else v.clear();
}

// The number in field n; 0 with ok cleared when it does not read (an empty field reads as 0).
double Numero(const RecArchivio* a, const ELEM* e, int n, int codice, bool& ok) {
  ok = true;
  thread_local std::string t;
  Trim(a, e, n, t);
  double v = 0;
  if (t.empty()) return 0;
  if (!ConvertiTestoNumero(t, v, codice)) {
    ok = false;
    return 0;
  }
  return v;
}

std::string Pulisci(const std::string& s) {
  std::string r;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32) r += c;
  return TogliSpazi(r);
}

}  // namespace

RisultatoValorizzazione Calcola(const OpzioniValorizzazione& o) {
  RisultatoValorizzazione res;
  RecArchivio* a = ArchArticoli;
  const std::string fileErrori = CartelleProgramma.CartellaProgramma + kFileErroriNumeri;
  DeleteFile(fileErrori);
  IOResult();
  res.Righe.assign(1, std::vector<std::string>(kColonneValorizzazione));
  if (!a) return res;
  const int voceQ[5] = {2, 1, 0, 3, 4};  // the inventory's numbering of the same fields
  const int cQ = CampoQuantitaInventario(a, voceQ[o.Quantita < 0 || o.Quantita > 4 ? 1 : o.Quantita], o.Magazzino);
  const int defQ = o.Quantita == 0 ? 21 : o.Quantita == 2 || o.Quantita == 4 ? 40 : 22;
  const int voceV = o.Valore < 0 || o.Valore > 11 ? 0 : o.Valore;
  const int cV = TrovaCampoDef(a, kValori[voceV]);
  const int fq = ParametriSys.FormatoQuantita;
  const int fv = voceV <= 5 ? ParametriSys.FormatoCosti : ParametriSys.FormatoPrezzi;
  const int fi = ParametriSys.FormatoImporti;
  const int c20 = TrovaCampoDef(a, kNoInventario);

  struct Voce {
    ELEM* e;
    double q, v;
    bool qOk, vOk;  // the fields read as numbers
  };
  std::vector<Voce> tenuti;
  std::string raw;
  for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    // The raw field, its whole width: a one-character field holding "1" is left out.
    if (Valido(a, c20)) {
      LeggiCampoElemento(a, e, c20, raw);
      if (raw == "1") continue;
    }
    e->ValidoGrd = true;
    bool qOk = true, vOk = true;
    const double q = Valido(a, cQ) ? Numero(a, e, cQ, fq, qOk) : 0;
    const double u = o.SoloQuantita ? 1 : Valido(a, cV) ? Numero(a, e, cV, fv, vOk) : 0;
    const double v = q * u;
    e->VALORE_CAMPO = v;
    const bool tieni = o.Filtro == 0 ? v > 0 && NumeroNonZero(v)
                       : o.Filtro == 1 ? NumeroNonZero(v)
                       : o.Filtro == 2 ? v < 0 && NumeroNonZero(v)
                       : o.Filtro == 3 ? NumeroZero(v)
                                       : true;
    if (tieni) tenuti.push_back({e, q, u, qOk, vOk});
  }
  res.Articoli = static_cast<int>(tenuti.size());

  int cA = TrovaCampoNome(a, o.CampoAggiuntivo);
  if (!Valido(a, cA)) cA = TrovaCampoDef(a, kCodiceBarre);
  res.CampoAggiuntivo = Valido(a, cA) ? TogliSpazi(LeggiNomeCampo(a, cA)) : "";
  int cC = TrovaCampoDef(a, kCodice);
  if (o.CodiceDaCampo) {
    const int n = TrovaCampoNome(a, o.CampoCodice);
    if (Valido(a, n)) cC = n;
  }
  std::vector<std::string>& h = res.Righe[0];
  h = {"N.", o.CodiceDaCampo && cC != TrovaCampoDef(a, kCodice) ? TogliSpazi(LeggiNomeCampo(a, cC)) : "Codice",
       "Descrizione", "Um", "Quantità",
       o.SoloQuantita ? "" : voceV <= 5 ? "Costo Unitario" : "Prezzo Unitario", o.SoloQuantita ? "" : "Imp. Totale",
       res.CampoAggiuntivo, "Codice Articolo"};

  std::vector<std::string> errori;
  // The numbers as the first pass read them: each field is read and converted once.
  const int cDescrizione = TrovaCampoDef(a, kDescrizione), cUnita = TrovaCampoDef(a, kUnita),
            cCodiceArticolo = TrovaCampoDef(a, kCodice);
  res.Righe.reserve(tenuti.size() + 2);
  auto piazza = [&](const Voce& v, double& gq, double& gi) {
    ELEM* e = v.e;
    const double q = v.q;
    if (!v.qOk)
      errori.push_back("- Valore numerico errato sul campo \"" + TrovaNomeDefArticoli(defQ) +
                       "\" dell'Articolo > " + LeggiCodiceDescrizione(a, e));
    double u = 1;
    if (!o.SoloQuantita) {
      u = v.v;
      if (!v.vOk)
        errori.push_back("- Valore numerico errato sul campo \"" + TrovaNomeDefArticoli(kValori[voceV]) +
                         "\" dell'Articolo > " + LeggiCodiceDescrizione(a, e));
    }
    const double imp = q * u;
    std::vector<std::string>& r = res.Righe.emplace_back(kColonneValorizzazione);
    r[0] = std::to_string(res.Righe.size() - 1);
    Trim(a, e, cC, r[1]);
    Trim(a, e, cDescrizione, r[2]);
    Trim(a, e, cUnita, r[3]);
    r[4] = FormattaNumero(fq, true, q);
    if (!o.SoloQuantita) {
      r[5] = FormattaNumero(fv, true, u);
      r[6] = FormattaNumero(fi, true, imp);
    }
    Trim(a, e, cA, r[7]);
    if (cCodiceArticolo == cC) r[8] = r[1];
    else Trim(a, e, cCodiceArticolo, r[8]);
    gq += q, gi += o.SoloQuantita ? 0 : imp;
    res.TotaleQuantita += q, res.TotaleImporto += o.SoloQuantita ? 0 : imp;
    e->ValidoGrd = false;
  };

  if (!o.Parziali) {
    double gq = 0, gi = 0;
    for (const Voce& v : tenuti) piazza(v, gq, gi);
  } else {
    // Groups in the order their first item comes, each item in list order.
    std::vector<std::string> ordine;
    std::map<std::string, std::vector<const Voce*>> gruppi;
    for (const Voce& v : tenuti) {
      const std::string k = Trim(a, v.e, cA);
      auto [it, nuovo] = gruppi.try_emplace(k);
      if (nuovo) ordine.push_back(k);
      it->second.push_back(&v);
    }
    const int tipoCat = TrovaTipoCategoria(a, cA);
    for (const std::string& k : ordine) {
      double gq = 0, gi = 0;
      for (const Voce* v : gruppi[k]) piazza(*v, gq, gi);
      std::string titolo = k;
      int numero = 0;
      if (tipoCat >= 0 && LeggiNumeroCategoria(k, numero) && numero >= 1 && numero <= 250)
        titolo = TogliSpazi(FormattaCategoriaNumeroNome(tipoCat, numero, 0));
      std::vector<std::string> r(kColonneValorizzazione);
      r[0] = std::to_string(res.Righe.size());
      r[1] = r[3] = "---";
      r[2] = "--- " + titolo + " ---";
      r[4] = FormattaNumero(fq, true, gq);
      r[6] = o.SoloQuantita ? "" : FormattaNumero(fi, true, gi);
      r[7] = k;
      r[8] = "---";
      res.Righe.push_back(std::move(r));
    }
  }
  if (res.Righe.size() < 2) res.Righe.emplace_back(kColonneValorizzazione);
  if (o.SoloQuantita) {
    res.Label1 = "N. Articoli " + std::to_string(res.Articoli);
    res.Label2 = "Quantità Totale " + FormattaNumero(fq, false, res.TotaleQuantita);
  } else {
    res.Label2 = "Totale " + FormattaNumero(fi, false, res.TotaleImporto);
    res.Label1 = "N. Articoli " + std::to_string(res.Articoli) + "   -   Quantità " +
                 FormattaNumero(fq, false, res.TotaleQuantita);
  }
  if (!errori.empty()) {
    TQorTextFile f;
    bool ok = f.CreateAside(fileErrori);
    for (const std::string& r : errori) ok = ok && f.WriteLine(r);
    ok = ok && f.Commit();
    if (!ok) f.Close();
    ControllaIoScrittura("ErrorNum");
    res.Errori = true;
  }
  return res;
}

void Parziali(RigheGriglia& righe) {
  RigheGriglia p;
  for (size_t r = 1; r < righe.size(); ++r)
    if (righe[r].size() > 1 && righe[r][1] == "---") p.push_back(righe[r]);
  for (size_t r = 1; r < righe.size(); ++r) {
    if (r - 1 < p.size()) righe[r] = p[r - 1];
    else righe[r].assign(righe[r].size(), "");
  }
}

bool Salva(const std::string& percorso, const DatiInventario& d) {
  const size_t righe = d.Righe.size(), colonne = righe ? d.Righe[0].size() : 0;
  TQorTextFile f;
  bool ok = f.CreateAside(percorso);
  auto w = [&](const std::string& s) { ok = ok && f.WriteLine(Pulisci(s)); };
  w("Vers2009");
  w(std::to_string(righe));
  w(std::to_string(colonne));
  for (int i : d.Radio) w(std::to_string(i));
  w(std::to_string(d.Carattere));
  w(d.Combo1);
  w(d.Combo2);
  w(std::to_string(d.DataStampa));
  for (bool b : d.Spunte) w(b ? "1" : "0");
  w(d.Label2);
  w(d.Label1);
  for (int i = 0; i < 60; ++i) w("");
  w("Vx9Ukj");
  for (const auto& r : d.Righe)
    for (size_t c = 0; c < colonne; ++c) w(c < r.size() ? r[c] : "");
  ok = ok && f.Commit();
  if (!ok) f.Close();
  return ControllaIoScrittura("SalvaIn") && ok;
}

bool Carica(const std::string& percorso, DatiInventario& d) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return ControllaIoLettura("CaricaDa") && false;
  std::string l;
  if (!f.ReadLine(l) || TogliSpazi(l) != "Vers2009") {
    f.Close();
    IOResult();
    MostraErrore("File non corretto");
    return false;
  }
  bool errore = false;
  auto riga = [&]() {
    std::string s;
    if (!f.ReadLine(s)) s.clear();
    return s;
  };
  auto intero = [&]() { return LeggiIntero(TogliSpazi(riga()), errore); };
  const int righe = intero(), colonne = intero();
  for (int& i : d.Radio) i = intero();
  d.Carattere = intero();
  d.Combo1 = riga();
  d.Combo2 = riga();
  d.DataStampa = intero();
  for (auto&& b : d.Spunte) b = riga() != "0";
  d.Label2 = riga();
  d.Label1 = riga();
  for (int i = 0; i < 1001 && !f.Eof(); ++i)
    if (riga() == "Vx9Ukj") break;
  d.Righe.clear();
  // A damaged count must not ask for a huge grid: the cells are read as far as the file goes.
  if (!errore && righe > 0 && colonne > 0 && colonne <= 1000)
    for (int r = 0; r < righe && !f.Eof(); ++r) {
      std::vector<std::string> v(static_cast<size_t>(colonne));
      for (int c = 0; c < colonne; ++c) v[static_cast<size_t>(c)] = riga();
      d.Righe.push_back(std::move(v));
    }
  f.Close();
  const bool io = ControllaIoLettura("CaricaDa");
  SegnalaDatiErrati(errore, percorso);
  return io && !errore;
}

bool Copia(const RigheGriglia& righe, const std::string& percorso) {
  RecArchivio* a = ArchArticoli;
  std::unordered_map<std::string, ELEM*> indice;
  if (a)
    for (ELEM* e = a->PE; e; e = e->Psucc) indice.try_emplace(Trim(a, e, TrovaCampoDef(a, kCodice)), e);
  SvuotaRighe();
  bool errore = false;
  size_t ultima = 0;
  for (size_t r = 1; r < righe.size(); ++r)
    if (righe[r].size() > 8 && !(TestoVuoto(righe[r][8]) && TestoVuoto(righe[r][2]))) ultima = r;
  for (size_t r = 1; r <= ultima; ++r) {
    const std::vector<std::string>& c = righe[r];
    if (c.size() < 9 || c[8] == "---") continue;
    RecRigaDoc* l = NuovaRiga();
    l->Riga.Codice = c[8];
    l->Riga.Descrizione = c[2];
    l->Riga.UnitaMisura = c[3];
    l->Riga.Quantita = LeggiNumero(c[4], ParametriSys.FormatoQuantita, errore);
    l->Riga.Prezzo = LeggiNumero(c[5], ParametriSys.FormatoPrezzi, errore);
    l->Importo = l->Riga.Prezzo * l->Riga.Quantita;
    const auto it = indice.find(TogliSpazi(c[8]));
    if (it != indice.end()) {
      ELEM* e = it->second;
      l->Riga.CodiceIva = LeggiValoreArticolo(e, 5);
      l->Riga.Costo = LeggiValoreArticolo(e, 28);
      l->Riga.CategoriaA = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 17)));
      l->Riga.CategoriaB = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 18)));
      l->Riga.CategoriaC = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 19)));
      l->Riga.CategoriaMerc = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 16)));
    } else {
      l->Riga.CodiceIva = ParametriSys.IvaDefault;
    }
    AccodaRiga(l);
  }
  SalvaListaRighe(percorso, false);
  SvuotaRighe();
  SegnalaDatiErrati(errore, "");
  return ControllaIoScrittura("SalvaListaRighe") && !errore;
}

}  // namespace qoValMag

RisultatoValorizzazione CalcolaValorizzazione(const OpzioniValorizzazione& o) { return qoValMag::Calcola(o); }
void SoloParziali(RigheGriglia& righe) { qoValMag::Parziali(righe); }
bool SalvaInventario(const std::string& percorso, const DatiInventario& d) { return qoValMag::Salva(percorso, d); }
bool CaricaInventario(const std::string& percorso, DatiInventario& d) { return qoValMag::Carica(percorso, d); }
int CampoValoreValorizzazione(int voce) { return qoValMag::kValori[voce < 0 || voce > 11 ? 0 : voce]; }
bool CopiaListaArticoli(const RigheGriglia& righe, const std::string& percorso) { return qoValMag::Copia(righe, percorso); }
