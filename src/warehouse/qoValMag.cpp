// The stock valuation, its partial totals and its inventory files (see qoValMag.h).
#include "warehouse/qoValMag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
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
#include "platform/os/Memory.h"
#include "platform/os/QorFile.h"
#include "warehouse/qoPnMInv.h"

const char* const kFileErroriNumeri = "ErrorNum.tmp";
const char* const kUltimoInventario = "Ultimo.Inv";

namespace qoValMag {
namespace {

// Predefined field numbers, indexed by the value option. The first six are treated as costs and
// the others as prices, both for the number format and for the column's heading, so the order
// matters.
constexpr int kValori[12] = {28, 29, 30, 31, 52, 41, 36, 6, 7, 8, 9, 10};
constexpr int kCodice = 1, kCodiceBarre = 2, kDescrizione = 3, kUnita = 4, kNoInventario = 20;

// Fields are numbered from 1, and a null archive has none; this test comes before a field number
// is used as an index.
bool Valido(const RecArchivio* a, int n) { return a && n >= 1 && n <= a->Arita; }

std::string Trim(const RecArchivio* a, const ELEM* e, int n) {
  std::string v;
  if (Valido(a, n)) LeggiCampoElementoTrim(a, e, n, v);
  return v;
}


// Field n of the record without the blanks at its ends, read in place: the same text as
// LeggiCampoElementoTrim gives, without a string of its own.
std::string_view CampoIntero(const RecArchivio* a, const ELEM* e, int n);
// The view points into the record and holds only while the record's text is unchanged. Control
// characters are trimmed like blanks, and the cast to unsigned keeps accented letters, negative as
// plain char on many platforms, from being cut as well.
std::string_view Campo(const RecArchivio* a, const ELEM* e, int n) {
  std::string_view v = CampoIntero(a, e, n);
  // Fields are padded with spaces: eight at a time first.
  constexpr std::string_view otto = "        ";
  while (v.size() >= 8 && v.substr(v.size() - 8) == otto) v.remove_suffix(8);
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= 32) v.remove_suffix(1);
  while (v.size() >= 8 && v.substr(0, 8) == otto) v.remove_prefix(8);
  while (!v.empty() && static_cast<unsigned char>(v.front()) <= 32) v.remove_prefix(1);
  return v;
}

// The field's whole slice, as LeggiCampoElemento gives it, read in place.
std::string_view CampoIntero(const RecArchivio* a, const ELEM* e, int n) {
  if (!e || !Valido(a, n) || n > MaxCampiArchivio) return {};
  const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
  const std::string& t = e->STR_ELEM.s;
  // Field starts count from 1, and a lower start is taken as 1. A record may be shorter than its
  // fields: with start 11, length 20 and 25 characters, the slice is the 15 characters from offset
  // 10.
  const int64_t da = std::max(c.InizioCampo, 1), len = static_cast<int64_t>(t.size());
  if (c.LunghCampo <= 0 || da > len) return {};
  return {t.data() + da - 1, static_cast<size_t>(std::min<int64_t>(c.LunghCampo, len - da + 1))};
}

// The number in field n; 0 with ok cleared when it does not read (an empty field reads as 0).
double Numero(const RecArchivio* a, const ELEM* e, int n, int codice, bool& ok) {
  ok = true;
  const std::string_view c = Campo(a, e, n);
  if (c.empty()) return 0;
  // Kept between calls so that converting a number need not allocate a string for each item.
  thread_local std::string t;
  t.assign(c);
  double v = 0;
  if (!ConvertiTestoNumero(t, v, codice)) {
    ok = false;
    return 0;
  }
  return v;
}

// The text without control characters and without the blanks at its ends, into r (its buffer
// used again).
void Pulisci(std::string_view s, std::string& r) {
  r.clear();
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 32) r += c;
  size_t a = 0, b = r.size();
  while (a < b && static_cast<unsigned char>(r[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(r[b - 1]) <= 32) --b;
  // The tail goes first, while b is still a valid position: for "  ab " a is 2 and b is 4, leaving
  // "  ab" and then "ab".
  r.erase(b).erase(0, a);
}

}  // namespace

// Resolves the fields, heads the table, then walks the item list once. Items that pass the filter
// are placed at once, or held back and placed by group when partial totals are wanted. Besides its
// result it changes the items themselves (VALORE_CAMPO and ValidoGrd) and the file of number
// errors.
RisultatoValorizzazione Calcola(const OpzioniValorizzazione& o) {
  RisultatoValorizzazione res;
  TabellaValorizzazione& tab = res.Righe;
  RecArchivio* a = ArchArticoli;
  const std::string fileErrori = CartelleProgramma.CartellaProgramma + kFileErroriNumeri;
  // Removes the previous run's errors, so that the file speaks of this run alone. It may well not
  // exist, so the outcome is read and dropped.
  DeleteFile(fileErrori);
  IOResult();
  tab.SoloQuantita = o.SoloQuantita;
  if (!a) {
    tab.Inizia({}, 0, false);
    return res;
  }
  // Indexed by o.Quantita, so option 0 asks for the inventory's entry 2; an option outside 0 to 4
  // is handled as 1.
  const int voceQ[5] = {2, 1, 0, 3, 4};  // the inventory's numbering of the same fields
  const int cQ = CampoQuantitaInventario(a, voceQ[o.Quantita < 0 || o.Quantita > 4 ? 1 : o.Quantita], o.Magazzino);
  // Used just to name the field in error messages; the quantity itself is read from cQ.
  const int defQ = o.Quantita == 0 ? 21 : o.Quantita == 2 || o.Quantita == 4 ? 40 : 22;
  const int voceV = o.Valore < 0 || o.Valore > 11 ? 0 : o.Valore;
  const int cV = TrovaCampoDef(a, kValori[voceV]);
  const int fq = ParametriSys.FormatoQuantita;
  const int fv = voceV <= 5 ? ParametriSys.FormatoCosti : ParametriSys.FormatoPrezzi;
  const int fi = ParametriSys.FormatoImporti;
  tab.FormatoQuantita = fq, tab.FormatoValore = fv, tab.FormatoImporto = fi;
  const int c20 = TrovaCampoDef(a, kNoInventario);

  struct Voce {
    ELEM* e;
    double q, v;
    bool qOk, vOk;  // the fields read as numbers
  };
  // The table's room is taken once, for every element of the archive: counting the selected
  // ones first would walk a large list twice, and room never written costs address space only.
  const size_t elementi = static_cast<size_t>(std::max(a->NUM_EL_ARCH, 0));

  // This field fills the added column and is also the key by which partial totals are grouped. A
  // name not found falls back to the bar code.
  int cA = TrovaCampoNome(a, o.CampoAggiuntivo);
  if (!Valido(a, cA)) cA = TrovaCampoDef(a, kCodiceBarre);
  res.CampoAggiuntivo = Valido(a, cA) ? TogliSpazi(LeggiNomeCampo(a, cA)) : "";
  const int cDescrizione = TrovaCampoDef(a, kDescrizione), cUnita = TrovaCampoDef(a, kUnita),
            cCodiceArticolo = TrovaCampoDef(a, kCodice);
  int cC = cCodiceArticolo;
  if (o.CodiceDaCampo) {
    const int n = TrovaCampoNome(a, o.CampoCodice);
    if (Valido(a, n)) cC = n;
  }
  // The last argument tells the table that columns 1 and 8 come from the same field, so the codes
  // are stored once.
  tab.Inizia({"N.", o.CodiceDaCampo && cC != TrovaCampoDef(a, kCodice) ? TogliSpazi(LeggiNomeCampo(a, cC)) : "Codice",
              "Descrizione", "Um", "Quantità",
              o.SoloQuantita ? "" : voceV <= 5 ? "Costo Unitario" : "Prezzo Unitario",
              o.SoloQuantita ? "" : "Imp. Totale", res.CampoAggiuntivo, "Codice Articolo"},
             elementi + 1, cCodiceArticolo == cC);

  std::vector<std::string> errori;
  // Each field is read and converted once; the texts go straight from the records into the
  // table's columns.
  for (int c : TabellaValorizzazione::kColonneTesto) {
    const int n = c == 1 ? cC : c == 2 ? cDescrizione : c == 3 ? cUnita : c == 7 ? cA : cCodiceArticolo;
    if (Valido(a, n) && n <= MaxCampiArchivio) {
      // Room for texts filling their field, up to what the heap hands out again: a column of
      // shorter texts (the usual case) is then not mapped and faulted in afresh at each
      // valuation of a large archive; longer ones grow past it.
      std::string& t = tab.Testo(c).Testo;
      t.reserve(std::min(elementi * static_cast<size_t>(std::max(0, a->DatiCampi[static_cast<size_t>(n)].LunghCampo)),
                         LargestReusedBlock() - 1));
      AdviseLargePages(t.data(), t.capacity());
    }
  }
  // Puts one item in the table and adds it to the group's totals and to the general ones. Number
  // errors are noted here, hence for kept items alone: an unreadable quantity counts as 0, and
  // filters 0 to 2 drop such an item unreported.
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
    const std::string_view codice = Campo(a, e, cC);
    // Texts and numbers go into separate columns, so this call and AggiungiArticolo must stay
    // paired or the rows would drift apart.
    tab.AggiungiTesti(codice, Campo(a, e, cDescrizione), Campo(a, e, cUnita), Campo(a, e, cA),
                      cCodiceArticolo == cC ? codice : Campo(a, e, cCodiceArticolo));
    tab.AggiungiArticolo(q, u);
    gq += q, gi += o.SoloQuantita ? 0 : imp;
    res.TotaleQuantita += q, res.TotaleImporto += o.SoloQuantita ? 0 : imp;
    // Set when the walk considered the item and cleared once it is placed, so afterwards the mark
    // remains on those the filter dropped.
    e->ValidoGrd = false;
  };

  // Without groups each kept item is placed as it is met, its record read once.
  std::vector<Voce> tenuti;
  double tuttiQ = 0, tuttiI = 0;  // one group of all items
  std::string fuori;
  // Past the processor's cache (a large archive) each element waits on memory: a second cursor
  // runs a few elements ahead and asks for the span of the fields read here, so those waits
  // overlap.
  size_t primo = SIZE_MAX, ultimo = 0;
  for (int n : {c20, cQ, cV, cC, cDescrizione, cUnita, cA, cCodiceArticolo}) {
    if (!Valido(a, n) || n > MaxCampiArchivio) continue;
    const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
    if (c.LunghCampo <= 0) continue;
    primo = std::min(primo, static_cast<size_t>(std::max(c.InizioCampo, 1) - 1));
    ultimo = std::max(ultimo, static_cast<size_t>(std::max(c.InizioCampo, 1) - 1 + c.LunghCampo));
  }
  ELEM* avanti = a->PElemtr;
  // A list of eight items or fewer leaves avanti null, which turns the prefetching off.
  for (int k = 0; k < 8 && avanti; ++k) avanti = avanti->Psucc;
  for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
    if (avanti) {
      const std::string& r = avanti->STR_ELEM.s;
      const size_t fine = std::min(ultimo, r.size());
      // One request for every 64 bytes, the usual cache line. The text need not begin at the start
      // of a line, so the steps can miss the last one; the separate request for the final byte
      // covers it. With a span of 0 to 70 the offsets asked for are 0, 64 and 69.
      for (size_t k = primo; k < fine; k += 64) __builtin_prefetch(r.data() + k);
      if (primo < fine) __builtin_prefetch(r.data() + fine - 1);
      avanti = avanti->Psucc;
    }
    if (!e->ValidoSel) continue;
    // The raw field, its whole width (blanks past the text's end too): a one-character field
    // holding "1" is left out.
    if (Valido(a, c20) && (LeggiCampoElemento(a, e, c20, fuori), fuori == "1")) continue;
    e->ValidoGrd = true;
    bool qOk = true, vOk = true;
    const double q = Valido(a, cQ) ? Numero(a, e, cQ, fq, qOk) : 0;
    // With a unit value of 1 the product is the quantity itself, so in quantity-only mode the
    // filter below works on quantities.
    const double u = o.SoloQuantita ? 1 : Valido(a, cV) ? Numero(a, e, cV, fv, vOk) : 0;
    const double v = q * u;
    // Written before the filter, so dropped items carry their value too.
    e->VALORE_CAMPO = v;
    // 0 keeps positive values, 1 all but zero, 2 negative ones, 3 zero ones, and another number
    // keeps everything. A quantity of 5 without a price is worth 0, so it shows under 3 or under
    // no filter.
    const bool tieni = o.Filtro == 0 ? v > 0 && NumeroNonZero(v)
                       : o.Filtro == 1 ? NumeroNonZero(v)
                       : o.Filtro == 2 ? v < 0 && NumeroNonZero(v)
                       : o.Filtro == 3 ? NumeroZero(v)
                                       : true;
    if (!tieni) continue;
    ++res.Articoli;
    if (o.Parziali) tenuti.push_back({e, q, u, qOk, vOk});
    else piazza({e, q, u, qOk, vOk}, tuttiQ, tuttiI);
  }
  if (o.Parziali) {
    // Groups in the order their first item comes, each item in list order; the keys are read in
    // place from the records, which outlive the grouping.
    std::vector<std::pair<std::string_view, std::vector<const Voce*>>> gruppi;
    std::unordered_map<std::string_view, size_t> indice;
    for (const Voce& v : tenuti) {
      const std::string_view k = Campo(a, v.e, cA);
      // For a new key the stored number is the position the group is about to take; for a known
      // key the map is left as it is and gives the earlier position.
      auto [it, nuovo] = indice.try_emplace(k, gruppi.size());
      if (nuovo) gruppi.emplace_back(k, std::vector<const Voce*>());
      // The pointers stay good because tenuti has stopped growing by now.
      gruppi[it->second].second.push_back(&v);
    }
    // When the grouping field is a category and the key is a number from 1 to 250, the title shows
    // the category's number and name; otherwise it shows the key as it stands.
    const int tipoCat = TrovaTipoCategoria(a, cA);
    std::string chiave;
    for (const auto& [k, voci] : gruppi) {
      double gq = 0, gi = 0;
      for (const Voce* v : voci) piazza(*v, gq, gi);
      chiave.assign(k);
      std::string titolo = chiave;
      int numero = 0;
      if (tipoCat >= 0 && LeggiNumeroCategoria(chiave, numero) && numero >= 1 && numero <= 250)
        titolo = TogliSpazi(FormattaCategoriaNumeroNome(tipoCat, numero, 0));
      // The "---" in column 1 is how Parziali recognises a partial row, and the one in column 8 is
      // how Copia skips it.
      tab.AggiungiTesti("---", "--- " + titolo + " ---", "---", k, "---");
      tab.AggiungiParziale(gq, gi);
    }
  }
  // The header counts as a row, so fewer than two means no items: a blank row is added below it.
  if (tab.Righe() < 2) tab.AggiungiVuota();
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
    // Writing stops at the first failure, and the file is committed only if all its lines went
    // through.
    for (const std::string& r : errori) ok = ok && f.WriteLine(r);
    ok = ok && f.Commit();
    if (!ok) f.Close();
    ControllaIoScrittura("ErrorNum");
    res.Errori = true;
  }
  return res;
}

// Moves the partial rows up under the header and blanks the rest, leaving the number of rows as it
// was: A, B, ---, C, --- becomes ---, --- and three blank rows. The partial rows are copied out
// first because the second loop overwrites the grid.
void Parziali(RigheGriglia& righe) {
  RigheGriglia p;
  for (size_t r = 1; r < righe.size(); ++r)
    if (righe[r].size() > 1 && righe[r][1] == "---") p.push_back(righe[r]);
  for (size_t r = 1; r < righe.size(); ++r) {
    if (r - 1 < p.size()) righe[r] = p[r - 1];
    else righe[r].assign(righe[r].size(), "");
  }
}

// Writes one value to a line, with no names or separators, so the meaning of a line is its
// position: the order here and in Carica must change together.
bool Salva(const std::string& percorso, const DatiInventario& d, size_t righe, size_t colonne,
           const CellaInventario& cella) {
  TQorTextFile f;
  bool ok = f.CreateAside(percorso);
  std::string pulita;
  // Control characters are taken out because a line break inside a cell would shift all the values
  // after it. Once a write has failed, later calls write nothing.
  auto w = [&](std::string_view s) {
    Pulisci(s, pulita);
    ok = ok && f.WriteLine(pulita);
  };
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
  std::string testo;
  for (size_t r = 0; r < righe && ok; ++r)
    for (size_t c = 0; c < colonne; ++c) {
      cella(r, c, testo);
      w(testo);
    }
  ok = ok && f.Commit();
  if (!ok) f.Close();
  // The check stands first so that it runs even when ok is already false.
  return ControllaIoScrittura("SalvaIn") && ok;
}

// Fills d while reading, so after a false result it may hold part of the file.
bool Carica(const std::string& percorso, DatiInventario& d) {
  TQorTextFile f;
  // The check is called for its effect; the result is false in either case.
  if (!f.OpenRead(percorso)) return ControllaIoLettura("CaricaDa") && false;
  std::string l;
  if (!f.ReadLine(l) || TogliSpazi(l) != "Vers2009") {
    f.Close();
    IOResult();
    MostraErrore("File non corretto");
    return false;
  }
  bool errore = false;
  // Past the end of the file this gives an empty text, so a short file still sets all the fields.
  auto riga = [&]() {
    std::string s;
    if (!f.ReadLine(s)) s.clear();
    return s;
  };
  auto intero = [&]() { return LeggiIntero(TogliSpazi(riga()), errore); };
  // The two are initialised left to right, which matches the order of the lines.
  const int righe = intero(), colonne = intero();
  for (int& i : d.Radio) i = intero();
  d.Carattere = intero();
  d.Combo1 = riga();
  d.Combo2 = riga();
  d.DataStampa = intero();
  // Anything but "0" counts as ticked, a missing line included.
  for (auto&& b : d.Spunte) b = riga() != "0";
  d.Label2 = riga();
  d.Label1 = riga();
  // Goes on to the marker however many lines lie before it, up to 1001, so the number of filler
  // lines written by Salva is not fixed here.
  for (int i = 0; i < 1001 && !f.Eof(); ++i)
    if (riga() == "Vx9Ukj") break;
  d.Righe.clear();
  // A damaged count must not ask for a huge grid: the cells are read as far as the file goes.
  if (!errore && righe > 0 && colonne > 0 && colonne <= 1000)
    for (int r = 0; r < righe && !f.Eof(); ++r) {
      // Sized in full beforehand, so a row cut off by the end of the file is completed with empty
      // cells.
      std::vector<std::string> v(static_cast<size_t>(colonne));
      for (int c = 0; c < colonne; ++c) v[static_cast<size_t>(c)] = riga();
      d.Righe.push_back(std::move(v));
    }
  f.Close();
  const bool io = ControllaIoLettura("CaricaDa");
  SegnalaDatiErrati(errore, percorso);
  return io && !errore;
}

// Turns the grid's items into document rows and saves them as a list. The rows pass through the
// shared row list, emptied before and after, so whatever it held is lost.
bool Copia(const RigheGriglia& righe, const std::string& percorso) {
  RecArchivio* a = ArchArticoli;
  std::unordered_map<std::string, ELEM*> indice;
  // When two items have the same trimmed code, the first in the list is kept.
  if (a)
    for (ELEM* e = a->PE; e; e = e->Psucc) indice.try_emplace(Trim(a, e, TrovaCampoDef(a, kCodice)), e);
  SvuotaRighe();
  bool errore = false;
  // The last row with a code or a description. Blank rows after it are left out, while blank ones
  // in between are copied.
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
      // Categories are whole numbers read as floating point; rounding keeps 2.9999 from being cut
      // to 2.
      l->Riga.CategoriaA = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 17)));
      l->Riga.CategoriaB = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 18)));
      l->Riga.CategoriaC = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 19)));
      l->Riga.CategoriaMerc = static_cast<int32_t>(std::nearbyint(LeggiValoreArticolo(e, 16)));
    } else {
      // A code not in the archive gets the default rate, while cost and categories stay as
      // NuovaRiga left them.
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

// Turns a grid column into its position among the stored text columns; -1 marks one that is
// numbered or computed.
int TabellaValorizzazione::IndiceTesto(int colonna) {
  for (int i = 0; i < 5; ++i)
    if (kColonneTesto[i] == colonna) return i;
  return -1;
}

// Empties the table and writes the headings as row 0 of the text columns. When the code is shared,
// column 8 is left empty and its rows come from column 1.
void TabellaValorizzazione::Inizia(const std::array<std::string, kColonneValorizzazione>& intestazioni, size_t righe,
                                   bool codiceComune) {
  Intestazioni = intestazioni;
  codiceComune_ = codiceComune;
  for (int c : kColonneTesto) {
    Testi& t = Testo(c);
    t.Testo.clear(), t.Fine.clear();
    if (c == 8 && codiceComune_) continue;
    // Fine holds where each row's text ends in the column's single string.
    t.Fine.reserve(righe + 1);
    AdviseLargePages(t.Fine.data(), t.Fine.capacity() * sizeof(size_t));
    t.Aggiungi(intestazioni[static_cast<size_t>(c)]);
  }
  // The numeric columns have no heading, so grid row r is found at r - 1 in them.
  tipi_.clear(), q_.clear(), v_.clear();
  tipi_.reserve(righe), q_.reserve(righe), v_.reserve(righe);
  AdviseLargePages(q_.data(), q_.capacity() * sizeof(double));
  AdviseLargePages(v_.data(), v_.capacity() * sizeof(double));
}

// Hands over a column by moving it out, so it can be taken once. With a shared code, column 8 is
// built from column 1 and must be taken before it: afterwards there would be nothing to copy.
TabellaValorizzazione::Testi TabellaValorizzazione::PrendiTesto(int colonna) {
  if (colonna == 8 && codiceComune_ && !testi_[0].Fine.empty()) {
    // Column 1's rows under this column's header.
    const Testi& codici = testi_[0];
    Testi t;
    t.Aggiungi(Intestazioni[8]);
    t.Testo.append(codici.Testo, codici.Fine[0]);
    t.Fine.reserve(codici.Fine.size());
    // Shifts the ends by the difference between the two headings. With "Codice" (6) and "Codice
    // Articolo" (15), ends of 6, 9 and 14 become 15, 18 and 23.
    for (size_t r = 1; r < codici.Fine.size(); ++r) t.Fine.push_back(codici.Fine[r] - codici.Fine[0] + t.Fine[0]);
    return t;
  }
  return std::move(Testo(colonna));
}

// Writes into the caller's string so that its buffer can be used again from cell to cell. A row or
// column outside the table gives an empty text.
void TabellaValorizzazione::Cella(size_t riga, int colonna, std::string& testo) const {
  testo.clear();
  if (colonna < 0 || colonna >= kColonneValorizzazione || riga >= Righe()) return;
  if (riga == 0) {
    testo = Intestazioni[static_cast<size_t>(colonna)];
    return;
  }
  if (IndiceTesto(colonna) >= 0) {
    const Testi& t = ColonnaTesto(colonna);
    // A column already handed over by PrendiTesto has no rows left and reads as blank.
    if (riga < t.Fine.size()) testo.assign(t[riga]);
    return;
  }
  const Tipo tipo = tipi_[riga - 1];
  if (tipo == kVuota) return;
  switch (colonna) {
    // Partial rows are numbered along with the items.
    case 0: testo = std::to_string(riga); break;
    case 4: testo = FormattaNumero(FormatoQuantita, true, q_[riga - 1]); break;
    // A partial row has no unit value, since it adds up items with different ones.
    case 5: if (!SoloQuantita && tipo == kArticolo) testo = FormattaNumero(FormatoValore, true, Valore(riga)); break;
    case 6: if (!SoloQuantita) testo = FormattaNumero(FormatoImporto, true, Importo(riga)); break;
    default: break;
  }
}

std::string TabellaValorizzazione::Cella(size_t riga, int colonna) const {
  std::string t;
  Cella(riga, colonna, t);
  return t;
}

RigheGriglia TabellaValorizzazione::Griglia() const {
  RigheGriglia g(Righe(), std::vector<std::string>(kColonneValorizzazione));
  for (size_t r = 0; r < g.size(); ++r)
    for (int c = 0; c < kColonneValorizzazione; ++c) Cella(r, c, g[r][static_cast<size_t>(c)]);
  return g;
}

RisultatoValorizzazione CalcolaValorizzazione(const OpzioniValorizzazione& o) { return qoValMag::Calcola(o); }
void SoloParziali(RigheGriglia& righe) { qoValMag::Parziali(righe); }
bool SalvaInventario(const std::string& percorso, const DatiInventario& d) {
  // The first row sets the width for the whole file: shorter rows are filled with empty cells and
  // longer ones are cut.
  const size_t righe = d.Righe.size(), colonne = righe ? d.Righe[0].size() : 0;
  return qoValMag::Salva(percorso, d, righe, colonne, [&d](size_t r, size_t c, std::string& testo) {
    const std::vector<std::string>& riga = d.Righe[r];
    if (c < riga.size()) testo = riga[c];
    else testo.clear();
  });
}
// Takes the cells from a function, so a large table can be saved without building its grid first.
bool SalvaInventario(const std::string& percorso, const DatiInventario& d, size_t righe, size_t colonne,
                     const CellaInventario& cella) {
  return qoValMag::Salva(percorso, d, righe, colonne, cella);
}
bool CaricaInventario(const std::string& percorso, DatiInventario& d) { return qoValMag::Carica(percorso, d); }
// An option out of range falls back to the first entry, as in Calcola, so both speak of the same
// field.
int CampoValoreValorizzazione(int voce) { return qoValMag::kValori[voce < 0 || voce > 11 ? 0 : voce]; }
bool CopiaListaArticoli(const RigheGriglia& righe, const std::string& percorso) { return qoValMag::Copia(righe, percorso); }
