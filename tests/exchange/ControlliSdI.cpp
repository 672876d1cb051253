/*
 * Checks the XML of an electronic invoice and returns one Italian message for each rule found
 * broken, most of them led by a five-digit code. Lines and welfare funds first add their amounts
 * to a table keyed by rate and nature, and the summaries are then compared with that table in both
 * directions. The later checks look at dates, the recipient code, the parties and other single
 * fields. The small helpers at the top walk the libxml2 tree and hand out pointers into it, so the
 * tree is freed only after the last check.
 */
#include "exchange/ControlliSdI.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <utility>

namespace qortest {
namespace {

// libxml2 keeps the namespace prefix apart from the name, so a prefixed element matches by its
// local name.
std::string Nome(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// Looks at direct children only, in document order; Tutti is the one that searches deeper.
std::vector<const xmlNode*> Figli(const xmlNode* n, const std::string& nome) {
  std::vector<const xmlNode*> r;
  for (const xmlNode* c = n->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && Nome(c) == nome) r.push_back(c);
  return r;
}

// xmlNodeGetContent returns an allocated copy, which is freed here once it is in the string.
std::string Testo(const xmlNode* n) {
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = t ? reinterpret_cast<const char*>(t) : "";
  xmlFree(t);
  return s;
}

// The text of the first child named nome; empty when there is none.
std::string Valore(const xmlNode* n, const std::string& nome) {
  const auto f = Figli(n, nome);
  return f.empty() ? "" : Testo(f.front());
}

// A missing element and a written zero both give 0, so callers that must tell them apart test the
// text first.
double Numero(const std::string& s) { return s.empty() ? 0 : std::strtod(s.c_str(), nullptr); }

// Collects matches at any depth below n, parents before their children, leaving out n itself. It
// appends to r without clearing it, so several calls can fill one list.
void Tutti(const xmlNode* n, const std::string& nome, std::vector<const xmlNode*>& r) {
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (Nome(c) == nome) r.push_back(c);
    Tutti(c, nome, r);
  }
}

// A leaf is an element with no element inside it; text and comments do not count, and an empty
// element is a leaf too.
void Foglie(const xmlNode* n, std::vector<const xmlNode*>& r) {
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    bool figli = false;
    for (const xmlNode* d = c->children; d; d = d->next) figli |= d->type == XML_ELEMENT_NODE;
    if (figli)
      Foglie(c, r);
    else
      r.push_back(c);
  }
}

// Used for the messages only; the comparisons work on the unrounded values.
std::string Cifre(double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", x);
  return b;
}

}  // namespace

std::vector<std::string> ControlliSdI(const std::string& xml) {
  std::vector<std::string> e;
  // XML_PARSE_NONET keeps the parser from going to the network for anything the document refers
  // to.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
  if (!doc) return {"XML non ben formato"};
  const xmlNode* radice = xmlDocGetRootElement(doc);

  // Lines: their total, and what they put in each (rate, nature).
  std::map<std::pair<std::string, std::string>, double> perAliquota;
  std::vector<const xmlNode*> linee;
  Tutti(radice, "DettaglioLinee", linee);
  for (const xmlNode* l : linee) {
    const std::string n = Valore(l, "NumeroLinea");
    double prezzo = Numero(Valore(l, "PrezzoUnitario"));
    // Each step applies to the price left by the one before: 100 less 10% and then 5% is 85.50,
    // not 85.
    for (const xmlNode* s : Figli(l, "ScontoMaggiorazione")) {
      const double p = Numero(Valore(s, "Percentuale")) / 100;
      prezzo *= Valore(s, "Tipo") == "MG" ? 1 + p : 1 - p;
    }
    const std::string q = Valore(l, "Quantita");
    // A line without a quantity counts as one unit.
    const double atteso = prezzo * (q.empty() ? 1 : Numero(q));
    const double totale = Numero(Valore(l, "PrezzoTotale"));
    // One cent of difference is allowed, and the tiny addition keeps binary rounding from refusing
    // exactly one cent. 3 at 0.333 is 0.999, so a stated 1.00 passes.
    if (std::fabs(atteso - totale) > 0.01 + 1e-9)
      e.push_back("00423 linea " + n + ": PrezzoTotale " + Valore(l, "PrezzoTotale") + " invece di " + Cifre(atteso));
    const std::string aliquota = Valore(l, "AliquotaIVA");
    const std::string natura = Valore(l, "Natura");
    if (Numero(aliquota) == 0 && natura.empty()) e.push_back("00400 linea " + n + ": aliquota 0 senza Natura");
    if (Numero(aliquota) != 0 && !natura.empty()) e.push_back("00401 linea " + n + ": Natura con aliquota " + aliquota);
    // The key is the text as written, so "22.00" and "22" would be two separate entries. The
    // stated total is added, not the recomputed one.
    perAliquota[{aliquota, natura}] += totale;
  }
  std::vector<const xmlNode*> casse;
  // Fund contributions carry a rate and nature of their own, so they must join the table before
  // any summary is compared.
  Tutti(radice, "DatiCassaPrevidenziale", casse);
  for (const xmlNode* c : casse)
    perAliquota[{Valore(c, "AliquotaIVA"), Valore(c, "Natura")}] += Numero(Valore(c, "ImportoContributoCassa"));

  // Summaries.
  std::map<std::pair<std::string, std::string>, bool> riepilogate;
  std::vector<const xmlNode*> riepiloghi;
  Tutti(radice, "DatiRiepilogo", riepiloghi);
  for (const xmlNode* r : riepiloghi) {
    const std::string aliquota = Valore(r, "AliquotaIVA");
    const std::string natura = Valore(r, "Natura");
    const std::string chi = "riepilogo " + aliquota + (natura.empty() ? "" : " " + natura);
    // Recorded even if the amounts below turn out wrong, so that 00419 reports only summaries that
    // are absent.
    riepilogate[{aliquota, natura}] = true;
    const double imponibile = Numero(Valore(r, "ImponibileImporto"));
    // The count comes first because operator[] would insert a zero entry for an unknown pair, and
    // the 00444 check would then take it for a real line.
    const double righe = perAliquota.count({aliquota, natura}) ? perAliquota[{aliquota, natura}] : 0;
    // The taxable amount may differ from the lines by up to one euro.
    if (std::fabs(imponibile - righe) > 1.0 + 1e-9)
      e.push_back("00422 " + chi + ": ImponibileImporto " + Valore(r, "ImponibileImporto") + " invece di " + Cifre(righe));
    // Amount times percentage is already in cents, so it is rounded there and then divided: 100.55
    // at 22 gives 2212.1, then 2212, then 22.12.
    const double imposta = std::round(imponibile * Numero(aliquota)) / 100;
    if (std::fabs(imposta - Numero(Valore(r, "Imposta"))) > 0.01 + 1e-9)
      e.push_back("00421 " + chi + ": Imposta " + Valore(r, "Imposta") + " invece di " + Cifre(imposta));
    if (Numero(aliquota) == 0 && natura.empty()) e.push_back("00429 " + chi + ": aliquota 0 senza Natura");
    if (Numero(aliquota) != 0 && !natura.empty()) e.push_back("00430 " + chi + ": Natura con aliquota diversa da 0");
  }
  for (const auto& [chiave, importo] : perAliquota)
    if (!riepilogate.count(chiave))
      e.push_back("00419 manca il riepilogo di aliquota " + chiave.first + " natura " + chiave.second);

  // Natures, dates, recipient code.
  const std::regex data("[0-9]{4}-[0-9]{2}-[0-9]{2}");
  const std::regex dataOra("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}");
  std::vector<const xmlNode*> foglie;
  Foglie(radice, foglie);
  for (const xmlNode* f : foglie) {
    const std::string nome = Nome(f), t = Testo(f);
    // The comparison is exact, so a code with its subcode, such as N2.1, passes.
    if (nome == "Natura" && (t == "N2" || t == "N3" || t == "N6")) e.push_back("00445 Natura senza sottocodice: " + t);
    // Must be tested before "Data", which is also a prefix of these names; otherwise a date with a
    // time would be held to the form of a plain date.
    if (nome.rfind("DataOra", 0) == 0) {
      if (!std::regex_match(t, dataOra)) e.push_back(nome + " non nella forma AAAA-MM-GGThh:mm:ss: " + t);
    } else if (nome.rfind("Data", 0) == 0 && !std::regex_match(t, data)) {
      e.push_back(nome + " non nella forma AAAA-MM-GG: " + t);
    }
  }
  std::vector<const xmlNode*> trasmissione;
  Tutti(radice, "DatiTrasmissione", trasmissione);
  // 00313: "XXXXXXX" only for a customer identified by a foreign VAT id.
  std::vector<const xmlNode*> idCessionario;
  {
    std::vector<const xmlNode*> c;
    Tutti(radice, "CessionarioCommittente", c);
    for (const xmlNode* x : c) Tutti(x, "IdFiscaleIVA", idCessionario);
  }
  // Only the first VAT id found under the buyer decides, and without one the buyer does not count
  // as foreign.
  const bool idEstero = !idCessionario.empty() && Valore(idCessionario.front(), "IdPaese") != "IT";
  for (const xmlNode* t : trasmissione) {
    const std::string formato = Valore(t, "FormatoTrasmissione");
    const std::string codice = Valore(t, "CodiceDestinatario");
    const size_t atteso = formato == "FPA12" ? 6 : 7;
    if (codice.size() != atteso) e.push_back("00427 CodiceDestinatario " + codice + " con " + formato);
    if (codice == "XXXXXXX" && !idEstero)
      e.push_back("00313 CodiceDestinatario XXXXXXX senza IdFiscaleIVA estero del cessionario");
    const xmlChar* versione = xmlGetProp(radice, reinterpret_cast<const xmlChar*>("versione"));
    // The null test comes first, as a string must not be compared with a null pointer. A root
    // without the attribute is reported as a mismatch.
    if (!versione || formato != reinterpret_cast<const char*>(versione))
      e.push_back("00428 FormatoTrasmissione " + formato + " diverso dalla versione del file");
    // xmlGetProp returns a fresh copy at each pass, so each pass frees its own.
    xmlFree(const_cast<xmlChar*>(versione));
  }
  // 00444: every summary's rate and nature stands on a line or the welfare fund.
  for (const auto& [chiave, presente] : riepilogate)
    if (!perAliquota.count(chiave))
      e.push_back("00444 riepilogo di aliquota " + chiave.first + " natura " + chiave.second + " senza righe");
  // 00411: a line subject to withholding needs the withholding data.
  std::vector<const xmlNode*> ritenute;
  Tutti(radice, "DatiRitenuta", ritenute);
  for (const xmlNode* l : linee)
    if (Valore(l, "Ritenuta") == "SI" && ritenute.empty())
      e.push_back("00411 linea " + Valore(l, "NumeroLinea") + " con Ritenuta senza DatiRitenuta");
  // 00437: a discount or surcharge states its percentage or its amount.
  std::vector<const xmlNode*> sconti;
  Tutti(radice, "ScontoMaggiorazione", sconti);
  for (const xmlNode* s : sconti)
    if (Figli(s, "Percentuale").empty() && Figli(s, "Importo").empty())
      e.push_back("00437 ScontoMaggiorazione senza Percentuale ne' Importo");
  // 00424: rates in percent (22.00, not 0.22).
  std::vector<const xmlNode*> aliquote;
  Tutti(radice, "AliquotaIVA", aliquote);
  for (const xmlNode* a : aliquote) {
    const double x = Numero(Testo(a));
    // A zero rate is left to the nature checks; 0.22 is reported, 22.00 is not.
    if (x != 0 && x < 1) e.push_back("00424 AliquotaIVA non in percentuale: " + Testo(a));
  }
  // 00417: the customer has a VAT id or a fiscal code.
  std::vector<const xmlNode*> cessionari;
  Tutti(radice, "CessionarioCommittente", cessionari);
  for (const xmlNode* c : cessionari) {
    std::vector<const xmlNode*> id, cf;
    Tutti(c, "IdFiscaleIVA", id);
    Tutti(c, "CodiceFiscale", cf);
    if (id.empty() && cf.empty()) e.push_back("00417 cessionario senza IdFiscaleIVA e CodiceFiscale");
  }
  // 00471: on an ordinary invoice or note seller and buyer are different subjects (same VAT id,
  // or with no VAT id on the buyer the same fiscal code, is refused).
  {
    // Document types outside this set skip the comparison.
    static const std::set<std::string> tipi = {"TD01", "TD02", "TD03", "TD06", "TD16", "TD17",
                                               "TD18", "TD19", "TD20", "TD24", "TD25", "TD28"};
    std::vector<const xmlNode*> tipo, cedenti;
    Tutti(radice, "TipoDocumento", tipo);
    Tutti(radice, "CedentePrestatore", cedenti);
    // The country is joined to the VAT code, so equal digits from two countries stay different. A
    // part that is missing comes back empty.
    auto Identita = [](const xmlNode* soggetto) {
      std::vector<const xmlNode*> id, cf;
      Tutti(soggetto, "IdFiscaleIVA", id);
      Tutti(soggetto, "CodiceFiscale", cf);
      return std::make_pair(id.empty() ? "" : Valore(id.front(), "IdPaese") + Valore(id.front(), "IdCodice"),
                            cf.empty() ? "" : Testo(cf.front()));
    };
    // The emptiness tests guard the front() calls here and below.
    if (!tipo.empty() && tipi.count(Testo(tipo.front())) && !cedenti.empty() && !cessionari.empty()) {
      const auto [ivaCed, cfCed] = Identita(cedenti.front());
      const auto [ivaCes, cfCes] = Identita(cessionari.front());
      // A buyer with a VAT id is judged by that alone, even if the fiscal codes agree, and two
      // missing codes are no match.
      if ((!ivaCes.empty() && ivaCes == ivaCed) || (ivaCes.empty() && !cfCes.empty() && cfCes == cfCed))
        e.push_back("00471 cedente e cessionario uguali con " + Testo(tipo.front()));
    }
  }
  // 00425: the document number holds a digit.
  std::vector<const xmlNode*> generali;
  Tutti(radice, "DatiGeneraliDocumento", generali);
  // A missing number reads as empty text and is reported as well.
  for (const xmlNode* g : generali)
    if (Valore(g, "Numero").find_first_of("0123456789") == std::string::npos)
      e.push_back("00425 Numero del documento senza cifre: " + Valore(g, "Numero"));
  // The node lists above point into this tree, so nothing may use them after this.
  xmlFreeDoc(doc);
  return e;
}

// One list for the whole run, created empty at the first call. Callers get the list itself, so
// what one adds stays there for the next.
std::vector<std::string>& FattureSenzaErrori() {
  static std::vector<std::string> fatture;
  return fatture;
}

}  // namespace qortest
