/*
 * Explodes the lines of a product list through their bills of materials, works out what they
 * require against stock and how often they can be made, and posts a launch. TEsplosione is the
 * common engine: it walks a product down to items without components and fills a
 * RecDistintaLavorazione, on which RiepilogaEsplosione and CalcolaMaxProduzione then work.
 * CalcolaMaxProduzioneGiacenza instead runs the engine repeatedly with scaled line quantities.
 * LanciaProduzione does not use the engine: it asks, checks the bills, posts load and unload as
 * one registration, and on success sets StatoProduzione.
 */
#include "warehouse/qoDisLav.h"

#include <cmath>
#include <string>
#include <vector>
#include <unordered_map>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoRegistraz.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"

RecStatoProduzione StatoProduzione;
void AzzeraStatoProduzione() { StatoProduzione = RecStatoProduzione{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoProduzione);

// A null item or a closed item archive gives an empty string, so callers need no check of their
// own.
std::string TestoCampoArticolo(const ELEM* articolo, int campoDef) {
  std::string s;
  if (articolo && ArchArticoli) LeggiCampoDefElemento(ArchArticoli, articolo, campoDef, s);
  return TogliSpazi(s);
}

double NumeroCampoArticolo(const ELEM* articolo, int campoDef) {
  double v = 0;
  if (!articolo || !ArchArticoli) return 0;
  if (!EstraiValoreCampo(ArchArticoli, v, articolo->STR_ELEM.s, TrovaCampoDef(ArchArticoli, campoDef))) return 0;
  return v;
}

namespace qoDisLav {

// One object serves one explosion: the product counter and the running stock live as long as it
// does, so stock taken for one product is no longer there for the next.
class TEsplosione {
 public:
  // With avvisa false a circular bill is still recorded in Circolari but shows no message, which
  // suits callers that explode the same lines many times.
  TEsplosione(bool usaGiacenza, bool esplosione, RecDistintaLavorazione& d, bool avvisa = true)
      : usaGiacenza_(usaGiacenza), esplosione_(esplosione), avvisa_(avvisa), d_(d) {}

  void Esplodi(RecRigaDoc* prima) {
    for (RecRigaDoc* r = prima; r; r = r->Psucc) {
      ELEM* articolo = LeggiArticoloRiga(r);
      if (!articolo) continue;
      // A bill that holds its own product would run to the depth limit and lose lines silently.
      std::string circolare;
      if (CercaDistintaCircolare(articolo, r->Riga.DistintaBase, circolare)) {
        if (avvisa_) MostraErrore("La distinta base dell'articolo " + TogliSpazi(circolare) + " contiene l'articolo stesso");
        d_.Circolari.push_back(TogliSpazi(r->Riga.Codice));
        continue;
      }
      // Counted after the checks, so a line without an item or with a circular bill takes no
      // product number.
      ++prodotto_;
      if (esplosione_) Aggiungi(*r, articolo, true);
      // Depth 1 marks the finished product itself, whose own stock is not used; stock counts from
      // depth 2.
      EsplodiRiga(*r, 1);
    }
  }

 private:
  bool usaGiacenza_;
  bool esplosione_;
  bool avvisa_;
  RecDistintaLavorazione& d_;
  int prodotto_ = 0;
  std::unordered_map<const ELEM*, double> giacenza_;

  void Aggiungi(const RecRigaDoc& l, ELEM* articolo, bool finito) {
    RecEsplosione e;
    e.Articolo = articolo;
    e.Riga = l.Riga;
    e.NumeroProdotto = prodotto_;
    e.ProdottoFinito = finito;
    d_.Esplosione.push_back(std::move(e));
  }

  // Adds q to the requirement of the line's code and, when both flags allow it, records an
  // explosion entry carrying q instead of the line's quantity. A zero quantity leaves no trace in
  // either.
  void Accumula(const RecRigaDoc& l, ELEM* articolo, double q, bool conEsplosione) {
    if (!articolo || !NumeroNonZero(q)) return;
    if (conEsplosione && esplosione_) {
      RecRigaDoc copia;
      copia.Riga = l.Riga;
      copia.Riga.Quantita = q;
      Aggiungi(copia, articolo, false);
    }
    const std::string codice = MaiuscoloCodice(l.Riga.Codice);
    auto [it, nuovo] = d_.Fabbisogni.try_emplace(codice);
    if (nuovo) {
      it->second.Articolo = articolo;
      it->second.Codice = codice;
    }
    it->second.Quantita += q;
  }

  // The key of Fabbisogni is trimmed and has a-z raised to capitals, so "ab1 " and "AB1" share one
  // requirement. Bytes outside a-z stay as they are.
  static std::string MaiuscoloCodice(const std::string& c) {
    std::string s = TogliSpazi(c);
    for (char& ch : s)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
  }

  // Returns a reference into the map so that the caller can lower the remaining stock in place.
  // Unordered_map references survive later insertions, which the recursion in EsplodiRiga may
  // cause.
  double& Giacenza(const ELEM* articolo) {
    auto [it, nuovo] = giacenza_.try_emplace(articolo, 0.0);
    if (nuovo) it->second = NumeroCampoArticolo(articolo, 22);
    return it->second;
  }

  // Recursive step: an item without components becomes a requirement, an intermediate one is taken
  // from stock where allowed, and what is left is split into components one level deeper.
  void EsplodiRiga(RecRigaDoc& l, int profondita) {
    if (profondita > ProfonditaMassimaDistinta) return;
    if (!NumeroNonZero(l.Riga.Quantita)) return;
    ELEM* articolo = LeggiArticoloRiga(&l);
    if (!articolo) return;
    CaricaDistintaRiga(l.Riga.DistintaBase, articolo);
    // The list is held locally before descending, because the recursive calls load other bills
    // through the same pair of functions.
    TListaComponenti componenti = PrendiListaComponenti();
    const double q = l.Riga.Quantita;
    // Tested before the stock, so an item without components is required in full; its stock is
    // compared later by the maximum calculations.
    if (componenti.Vuota()) {
      Accumula(l, articolo, q, true);
      return;
    }
    if (usaGiacenza_ && profondita >= 2) {
      double& s = Giacenza(articolo);
      if (s > 0) {
        if (s > q) {
          Accumula(l, articolo, q, true);
          s -= q;
        } else {
          // With 10 needed and 4 in stock, 4 become a requirement of this item and the other 6 are
          // exploded. The stock is set to 0 before the call, so the remainder, at the same depth,
          // passes the stock test and reaches the components. When stock equals need the remainder
          // is 0 and the call returns at once.
          Accumula(l, articolo, s, false);
          RecRigaDoc resto;
          resto.Riga = l.Riga;
          resto.Riga.Quantita = q - s;
          resto.Articolo = articolo;
          s = 0;
          EsplodiRiga(resto, profondita);
        }
        return;
      }
    }
    for (RecComponente* c = componenti.PrimoComponente; c; c = c->Psucc) {
      RecRigaDoc comp;
      comp.Riga.Codice = c->Dati.Codice;
      comp.Riga.Descrizione = c->Dati.Codice;
      comp.Riga.Quantita = q * c->Dati.Quantita * CalcolaFattorePercentuale(c->Dati.Sfrido);
      comp.Articolo = c->Articolo ? c->Articolo : TrovaArticoloComponente(c->Dati);
      if (!comp.Articolo) continue;
      EsplodiRiga(comp, profondita + 1);
    }
  }
};

}  // namespace qoDisLav

void EsplodiRighe(RecRigaDoc* prima, bool usaGiacenza, bool esplosione, RecDistintaLavorazione& d) {
  qoDisLav::TEsplosione e(usaGiacenza, esplosione, d);
  e.Esplodi(prima);
}

// Sums are written into the entries themselves, so call it once per explosion: a second call would
// add the absorbed quantities again. The returned pointers refer to elements of d.Esplosione and
// hold until that vector changes or d goes away.
std::vector<const RecEsplosione*> RiepilogaEsplosione(RecDistintaLavorazione& d) {
  std::vector<RecEsplosione>& v = d.Esplosione;
  for (RecEsplosione& e : v) {
    e.Riepilogo = !e.ProdottoFinito;
    e.RifProdotti = e.Riepilogo ? std::to_string(e.NumeroProdotto) : std::string();
  }
  // Each entry absorbs the earlier ones with its code, so a merged entry stands at its last place.
  std::unordered_map<std::string, size_t> ultimo;
  // For entries A 3 (product 1), B 1 (product 1), A 5 (product 2) the summary is B 1, then A 8
  // with "1-2". Codes are compared exactly as written in the line, without the trimming and
  // capitals used for Fabbisogni.
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].Riepilogo) continue;
    const std::string codice = v[i].Riga.Codice;
    auto it = ultimo.find(codice);
    if (it != ultimo.end()) {
      RecEsplosione& prec = v[it->second];
      v[i].Riga.Quantita += prec.Riga.Quantita;
      std::string rif = prec.RifProdotti + "-" + v[i].RifProdotti;
      v[i].RifProdotti = rif.size() > 100 ? rif.substr(0, 100) : rif;
      prec.Riepilogo = false;
      it->second = i;
    } else {
      ultimo.emplace(codice, i);
    }
  }
  std::vector<const RecEsplosione*> riepilogo;
  for (const RecEsplosione& e : v)
    if (e.Riepilogo) riepilogo.push_back(&e);
  return riepilogo;
}

// Takes the smallest ratio of stock to requirement: stock 10 against 4 gives 2.5, and a further
// item with 3 against 2 lowers it to 1.5. An item with no stock, or negative stock, sets 0 and
// ends the search, since nothing can go lower.
RecMaxProduzione CalcolaMaxProduzione(const RecDistintaLavorazione& d) {
  RecMaxProduzione m;
  m.Vuoto = d.Fabbisogni.empty();
  if (m.Vuoto) return m;
  m.Massimo = 1e10;
  for (const auto& [codice, f] : d.Fabbisogni) {
    if (!f.Articolo) continue;
    if (m.Massimo <= 0) break;
    const double a = ArrotondaNumero(ParametriSys.FormatoQuantita, NumeroCampoArticolo(f.Articolo, 22));
    if (a > 0 && f.Quantita > 0 && a / f.Quantita < m.Massimo) {
      m.Massimo = a / f.Quantita;
      m.Limitante = codice;
    } else if (a <= 0) {
      m.Massimo = 0;
      m.Limitante = codice;
    }
  }
  return m;
}

// A plain ratio does not work here, because once the stock of a semi-finished item runs out its
// components are needed too. So it searches by trial, exploding the lines again for each number of
// times; the lines' quantities are changed meanwhile.
RecMaxProduzione CalcolaMaxProduzioneGiacenza(RecRigaDoc* prima) {
  std::vector<std::pair<RecRigaDoc*, double>> base;
  for (RecRigaDoc* r = prima; r; r = r->Psucc) base.push_back({r, r->Riga.Quantita});
  RecMaxProduzione m;
  // The first code short when the lines are made `volte` times ("" when none is).
  bool vuoto = true;
  auto manca = [&](double volte) {
    for (auto& [r, q] : base) r->Riga.Quantita = q * volte;
    // A new result and a new engine for each trial, so every trial starts from the full stock.
    RecDistintaLavorazione d;
    // A bill that holds its own product is told once, by the first explosion.
    qoDisLav::TEsplosione(true, false, d, volte == 1).Esplodi(prima);
    vuoto = d.Fabbisogni.empty();
    for (const auto& [codice, f] : d.Fabbisogni) {
      if (!f.Articolo) continue;
      const double a = ArrotondaNumero(ParametriSys.FormatoQuantita, NumeroCampoArticolo(f.Articolo, 22));
      // The small margin keeps floating point residue from turning an exact match into a shortage.
      if (f.Quantita > a + 1e-9) return codice;
    }
    return std::string();
  };
  // When even one time is short, the search is skipped: Massimo stays 0 and this code is the
  // limiting one.
  std::string corto = manca(1);
  m.Vuoto = vuoto;
  if (!m.Vuoto && corto.empty()) {
    // Doubled while it can be made, then halved between the last that can and the first that
    // cannot: the requirements grow with the times made.
    constexpr double kLimite = 1e10;
    double si = 1, no = 2;
    while (no <= kLimite && (corto = manca(no)).empty()) si = no, no *= 2;
    // All doublings up to the limit could be made, so the limit itself is reported and no code
    // limits it.
    if (no > kLimite) {
      si = kLimite;
      corto.clear();
    } else {
      // Here si can be made, no cannot, and corto belongs to no. If 5 times is the most, doubling
      // stops at si 4 and no 8; 6 is short, 5 fits, and the loop ends with 5 and the code short at
      // 6.
      while (no - si > 1) {
        const double mezzo = std::floor((si + no) / 2);
        const std::string c = manca(mezzo);
        if (c.empty())
          si = mezzo;
        else
          no = mezzo, corto = c;
      }
    }
    m.Massimo = si;
  }
  m.Limitante = corto;
  // Puts back the caller's quantities, which the trials overwrote in the lines themselves.
  for (auto& [r, q] : base) r->Riga.Quantita = q;
  return m;
}

std::string RecMaxProduzione::Testo() const {
  if (Vuoto) return "-";
  // The offset cuts to the whole part when the number is rounded: 2.99 becomes 2.4901 and shows 2,
  // while 3 becomes 2.5001 and shows 3.
  return FormattaNumero(1, false, Massimo - 0.4999);
}

std::string RecMaxProduzione::TestoLimitante() const { return Limitante.empty() ? "" : "Art. sottosc. " + Limitante; }

std::string FormattaConfezioni(double valore, double pezzi, bool decimali) {
  const int fq = ParametriSys.FormatoQuantita;
  if (pezzi <= 0) return FormattaNumero(fq, true, valore);
  if (decimali) return FormattaNumero(fq, true, valore / pezzi);
  // Whole packages, any part rounded up (a small tolerance keeps exact multiples whole).
  return FormattaNumero(0, true, std::ceil(valore / pezzi - 1e-6));
}

// ---------------------------------------------------------------------------------------------
// Launch

std::string RigaLogLancio(const ArgLancio& arg) {
  std::string riga = arg.Descrizione + " N. " + FormattaNumero(0, true, arg.Numero) + " del " +
                     FormattaData(arg.Giorno, arg.Mese, arg.Anno) + " Artc. ";
  for (const std::string& c : arg.Codici) riga += c + ", ";
  return riga;
}

namespace qoDisLav {

bool Registra(const ArgLancio& l, int tipo, RisultatoMagazzino& esito) {
  ArgRegistraMag a;
  a.PrimaRiga = l.PrimaRiga;
  a.Nominativo = l.Descrizione;
  a.NumDoc = "Pd" + FormattaNumero(0, true, l.Numero);
  a.Tipo = tipo;
  a.Giorno = l.Giorno, a.Mese = l.Mese, a.Anno = l.Anno;
  a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
  a.SegnalaGiacenza = l.SegnalaGiacenza;
  // An exception becomes a message and false, so LanciaProduzione goes through its own cancel
  // branch for this failure too.
  try {
    esito = RegistraMagazzinoRighe(a);
  } catch (const std::exception& e) {
    MostraErrore(e.what());
    return false;
  }
  return esito.Registrato();
}

}  // namespace qoDisLav

bool ConfermaComponentiAltriMagazzini(RecRigaDoc* primaRiga) {
  const std::vector<ComponenteAltroMagazzino> corti = ComponentiInAltriMagazzini(primaRiga);
  if (corti.empty()) return true;
  const int fq = ParametriSys.FormatoQuantita;
  auto q = [fq](double x) { return TogliSpazi(FormattaNumero(fq, false, x)); };
  std::string testo =
      "I componenti si scaricano dal magazzino della riga, dove questi andrebbero sotto zero mentre un altro "
      "magazzino li ha:";
  for (const ComponenteAltroMagazzino& c : corti) {
    testo += "\n" + c.Codice + ": magazzino " + std::to_string(c.Magazzino) + " giacenza " + q(c.Giacenza) +
             ", richiesti " + q(c.Richiesto) + "; disponibili nel";
    for (size_t i = 0; i < c.Altri.size(); ++i)
      testo += std::string(i ? "," : "") + " magazzino " + std::to_string(c.Altri[i].first) + " " + q(c.Altri[i].second);
  }
  testo += "\nCon \"Sposta Merce fra Magazzini\" si portano prima nel magazzino della riga. Continuo con la "
           "produzione? (No: nulla viene registrato)";
  return ChiediSiNo(testo);
}

EsitoLancio LanciaProduzione(ArgLancio& arg) {
  if (!arg.PrimaRiga) return EsitoLancio::Nulla;
  if (!ChiediSiNo("Confermi Produzione Articoli")) return EsitoLancio::Nulla;
  // The unload explodes the bills; one that holds its own product is refused there, after the
  // products would already be loaded: checked first, so such a launch posts nothing.
  if (StatoRegistraMag.ProduzioneOk) {
    for (RecRigaDoc* r = arg.PrimaRiga; r; r = r->Psucc) {
      ELEM* articolo = LeggiArticoloRigaMagazzino(r);
      if (!articolo) continue;
      std::string circolare;
      if (CercaDistintaCircolare(articolo, r->Riga.DistintaBase, circolare)) {
        MostraErrore("La distinta base dell'articolo " + TogliSpazi(circolare) + " contiene l'articolo stesso");
        return EsitoLancio::CaricoFallito;
      }
    }
  }
  // The components leave from each line's warehouse; one that is short there while another
  // warehouse holds it is told before anything moves.
  if (!ConfermaComponentiAltriMagazzini(arg.PrimaRiga)) return EsitoLancio::Nulla;
  // The products' load and the components' unload are one posting: both stay, or neither.
  {
    TRegistrazione reg("Lancio della produzione Pd" + FormattaNumero(0, true, arg.Numero));
    if (!reg.Attiva()) return EsitoLancio::CaricoFallito;
    RisultatoMagazzino carico, scarico;
    // The order matters: the unload is tried after a successful load, and the confirmation after
    // both, so the first failure leads to Annulla.
    const bool fatto = qoDisLav::Registra(arg, MovCaricoProduzione, carico) &&
                       qoDisLav::Registra(arg, MovScaricoProduzione, scarico) && reg.Conferma();
    if (!fatto) {
      reg.Annulla();
      std::string righe;
      for (RecRigaDoc* r = arg.PrimaRiga; r; r = r->Psucc)
        if (TestoNonVuoto(r->Riga.Codice))
          righe += "\n" + TogliSpazi(r->Riga.Codice) + " " +
                   FormattaNumero(ParametriSys.FormatoQuantita, false, r->Riga.Quantita);
      MostraErrore("Produzione non eseguita: nessun articolo caricato e nessun componente scaricato:" + righe);
      return EsitoLancio::CaricoFallito;
    }
  }
  // Once the products are loaded their "Pd" is used: the number moves on and the log says so.
  ScriviLogDoppio(4, "LancProd.log", RigaLogLancio(arg));
  // Raised after the log line, which must carry the number just used.
  ++arg.Numero;
  MostraMessaggio("Produzione articoli ultimata");
  StatoProduzione.ProduzioneEseguita = true;
  return EsitoLancio::Completato;
}
