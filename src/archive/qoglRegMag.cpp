#include "archive/qoglRegMag.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

RecStatoRegistraMag StatoRegistraMag;
void AzzeraStatoRegistraMag() { StatoRegistraMag = RecStatoRegistraMag{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRegistraMag);

bool ControllaUscitaMerce(int tipo, double quantita) {
  return ControllaScarico(tipo) ? quantita >= 0 : quantita < 0;
}

int ConvertiTipoDifferito(int tipo, bool differito) {
  if (!differito) return tipo;
  if (tipo == MovCaricoImmediato) return MovCaricoDifferito;
  if (tipo == MovVenditaImmediata) return MovVenditaDifferita;
  return tipo;
}

int FormatoCampoArticolo(int campo, int predefinito) {
  const RecArchivio* a = ArchArticoli;
  if (!a || campo < 1 || campo > a->Arita || campo > MaxCampiArchivio) return predefinito;
  const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(campo)];
  return c.NUMOK == 1 ? c.ARRNM : predefinito;
}

namespace qoglRegMag {

std::string Taglia(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// How a posting of one line proceeds past its common steps.
enum class Modo {
  Libero,    // the explosion test decides
  Normale,   // stock covers it: posted as it is
  Esplodi,   // the part stock does not cover: exploded without the stock test
};

class TMovimentoMagazzino {
 public:
  explicit TMovimentoMagazzino(const ArgRegistraMag& arg) : arg_(arg), a_(ArchArticoli) {
    arg_.Nominativo = Taglia(arg.Nominativo, 48);
    arg_.NumDoc = Taglia(arg.NumDoc, 10);
    campiErrati_ = CampiMagazzinoErrati();
  }

  // The warehouse fields left alone because they cannot hold a quantity (empty when none was).
  std::vector<int> CampiMagazzinoSaltati() const { return campiSaltati_ ? campiErrati_ : std::vector<int>{}; }

  void Registra(RisultatoMagazzino& esito) {
    // A load that moves no stock (a deferred invoice: its delivery notes loaded the goods) is
    // weighed against the stock less every piece of the call not weighed yet: an invoice of
    // several notes has one line per note, and the others' pieces are not old stock.
    if (!arg_.AggiornaGiacenza && ControllaCarico(arg_.Tipo)) {
      for (RecRigaDoc* r = arg_.PrimaRiga; r; r = r->Psucc) {
        if (!RigaDaRegistrare(*r)) continue;
        RecRigaDoc copia = Copia(*r);
        const ELEM* articolo = LeggiArticoloRigaMagazzino(&copia);
        if (!articolo) continue;
        double q = arg_.Negativo ? -copia.Riga.Quantita : copia.Riga.Quantita;
        const double c = arg_.ValoriRegistrati ? 0 : LeggiValoreArticolo(articolo, 69);
        if (NumeroNonZero(c)) q *= c;
        daPesare_[articolo] += q;
      }
    }
    for (RecRigaDoc* r = arg_.PrimaRiga; r; r = r->Psucc) {
      if (!RigaDaRegistrare(*r)) continue;
      scaricoNegativo_ = arg_.Tipo == MovScaricoProduzione && r->Riga.Quantita < -0.00001;
      RecRigaDoc copia = Copia(*r);
      Posta(copia, arg_.Tipo, 1, Modo::Libero, arg_.Negativo);
    }
    esito.RigheSaltate = std::move(saltate_);
  }

  // The journal movements of the lines posted so far, each journal file opened once.
  void ScriviMovimenti() { movimenti_.Scrivi(); }

  static bool RigaDaRegistrare(const RecRigaDoc& r) {
    return TestoNonVuoto(r.Riga.Codice) || (NumeroNonZero(r.Riga.Prezzo) && NumeroNonZero(r.Riga.Quantita));
  }

  // A private copy of a line: the stored part and the item, no links.
  static RecRigaDoc Copia(const RecRigaDoc& r) {
    RecRigaDoc c;
    c.Riga = r.Riga;
    c.Articolo = r.Articolo;
    c.ArticoloSalvato = r.ArticoloSalvato;
    c.CostiRegistrati = r.CostiRegistrati;
    return c;
  }

  // Whether the line would be exploded by this call (outgoing, with a bill).
  // A posting's own movements given back never explode: what its explosions produced and unloaded
  // is among them and goes back with them.
  bool PuoEsplodere(int tipo, double quantita, const ELEM* articolo, int32_t distintaRiga) {
    return StatoRegistraMag.ProduzioneOk && arg_.AggiornaGiacenza && !arg_.ValoriRegistrati &&
           ControllaUscitaMerce(tipo, quantita) &&
           (CodiceValido(distintaRiga) || (articolo && distinte_.HaDistinta(articolo->CodiceInt)));
  }

 private:
  ArgRegistraMag arg_;
  RecArchivio* a_;
  int esplosioni_ = 0;
  bool scaricoNegativo_ = false;
  std::vector<std::string> saltate_;
  TMovimentiDocumento movimenti_;
  // "Numero magazzini" names fields that hold something else ("Fornitori", a date): the stock
  // moves in "Quantità Attuale" only, and the posting says so once.
  std::vector<int> campiErrati_;
  bool campiSaltati_ = false;
  // The bills' keys, through one open for the whole document.
  TChiaviDistinte distinte_;
  // The line being posted and its item's record text.
  RecRigaDoc* l_ = nullptr;
  ELEM* articolo_ = nullptr;
  std::string testo_;
  int tipo_ = 0;
  // What the line's sale did to "Venduto medio giornaliero" (kept in its journal movement).
  bool medioSegnato_ = false;
  double medioScritto_ = 0;
  std::string medioPrima_;
  // What the key of the line's movements records: the warehouse field it moved, the catch-all.
  uint8_t magazzinoMosso_ = 0;
  bool generico_ = false;
  VoceChiaveMag chiave_;
  // What the line's load kept of the item's costs before it (kept in its journal movement).
  uint8_t costiSegni_ = 0;
  double costiMedioScritto_ = 0;
  std::string costiMedioPrima_, costiUscito_;
  // The pieces of each item this call loads without moving stock, not weighed yet.
  std::map<const ELEM*, double> daPesare_;
  // The average each item's lines of this call wrote, unrounded: the next line of the item weighs
  // against it, so several lines give what one merged line gives.
  std::map<const ELEM*, double> mediPesati_;

  void Salta(const RecRigaDoc& l) {
    const std::string c = TogliSpazi(l.Riga.Codice);
    if (std::find(saltate_.begin(), saltate_.end(), c) == saltate_.end()) saltate_.push_back(c);
  }

  void Posta(RecRigaDoc& l, int k, int d, Modo modo, bool nega) {
    if (d > ProfonditaMassimaMag) {
      Salta(l);
      return;
    }
    ELEM* articolo = LeggiArticoloRigaMagazzino(&l);
    if (!articolo) return;
    if (++esplosioni_ > EsplosioniMassimeMag) {
      Salta(l);
      return;
    }
    if (nega) l.Riga.Quantita = -l.Riga.Quantita;
    // A production launched with a negative quantity undoes one: its product's own parts come
    // back (one level, as they went into it), not the product it never unloaded.
    const bool disfa = scaricoNegativo_ && d == 1 && k == MovScaricoProduzione &&
                       PuoEsplodere(k, -l.Riga.Quantita, articolo, l.Riga.DistintaBase);
    // A launch's own load is its product being made, or (negative) taken apart, whose parts come
    // back once with its unload: never produced on the fly, whatever its stock.
    const bool caricoLancio = d == 1 && k == MovCaricoProduzione;
    if (modo != Modo::Normale && !caricoLancio &&
        (disfa || PuoEsplodere(k, l.Riga.Quantita, articolo, l.Riga.DistintaBase)) && Esplodi(l, articolo, k, d, modo))
      return;
    PostaNormale(l, articolo, k);
  }

  // True when the line was exploded (or split); false to post it normally.
  bool Esplodi(RecRigaDoc& l, ELEM* articolo, int k, int d, Modo modo) {
    const double q = l.Riga.Quantita;
    const int fq = ParametriSys.FormatoQuantita;
    const bool libera = !(d == 1 && k == MovScaricoProduzione) && !scaricoNegativo_;
    if (modo == Modo::Libero) {
      std::string testo;
      LeggiRecordElemento(a_, articolo, testo);
      double giacenza = 0;
      EstraiValoreCampo(a_, giacenza, testo, TrovaCampoDef(a_, 22));
      const double s = ArrotondaNumero(fq, giacenza);
      if (s >= q && libera) return false;
      // Stock covers part of it: that part is sold from stock, the rest produced. A stock of 0 or
      // below covers nothing, and the whole quantity is produced.
      if (s > 0 && s < q && libera) {
        RecRigaDoc parte = l;
        parte.Riga.Quantita = ArrotondaNumero(fq, s);
        Posta(parte, k, d, Modo::Normale, false);
        RecRigaDoc resto = l;
        resto.Riga.Quantita = ArrotondaNumero(fq, q - s);
        Posta(resto, k, d, Modo::Esplodi, false);
        return true;
      }
    }
    CaricaDistintaRiga(l.Riga.DistintaBase, articolo);
    // The bill is taken over at once, so the postings below may load their own.
    TListaComponenti componenti = PrendiListaComponenti();
    l.Riga.DistintaBase = 0;
    if (componenti.Vuota()) return false;
    const bool giornale = arg_.ScriviGiornale;
    const bool forzaGiornale = DocAttivo.TipoDocAttivo == 2 && arg_.Tipo == MovVenditaDifferita;
    if (k != MovScaricoProduzione) {
      RecRigaDoc carico = l;
      if (forzaGiornale) arg_.ScriviGiornale = true;
      Posta(carico, MovCaricoProduzione, d, Modo::Normale, false);
      arg_.ScriviGiornale = giornale;
      RecRigaDoc proprio = l;
      Posta(proprio, k, d, Modo::Normale, false);
    }
    ++d;
    double totale = 0;
    for (RecComponente* c = componenti.PrimoComponente; c; c = c->Psucc) {
      c->Valore = (1 + c->Dati.Sfrido / 100.0) * c->Dati.Quantita * c->Dati.Costo;
      totale += c->Valore;
    }
    const RecRigaLista& rl = l.Riga;
    const double rapporto = Dividi(CalcolaFattoreSconto(rl.Sconto1, rl.Sconto2, rl.Sconto3) * rl.Prezzo, totale);
    for (RecComponente* c = componenti.PrimoComponente; c; c = c->Psucc) {
      RecRigaDoc comp;
      AzzeraRiga(&comp);
      comp.Riga = l.Riga;
      // The bill keeps the code its component had when it was saved; the item it found by its
      // internal code gives the code of today, and with it the description.
      std::string codice = c->Dati.Codice;
      if (c->Articolo) {
        std::string oggi;
        LeggiCampoElementoTrim(a_, c->Articolo, Campo(1), oggi);
        if (!oggi.empty()) codice = Taglia(oggi, 15);
      }
      comp.Riga.Codice = codice;
      comp.Riga.Descrizione = Taglia(LeggiDescrizioneArticolo(codice), 60);
      comp.Riga.UnitaMisura = c->Dati.UnMis;
      const double f = (1 + c->Dati.Sfrido / 100.0) * c->Dati.Quantita;
      comp.Riga.Quantita = ArrotondaNumero(fq, q * f);
      comp.Riga.Prezzo = Dividi(c->Valore * rapporto, f);
      comp.Articolo = c->Articolo;
      if (forzaGiornale) arg_.ScriviGiornale = true;
      Posta(comp, arg_.Tipo == MovScaricoProduzione ? k : MovScaricoProduzione, d, Modo::Libero, false);
      arg_.ScriviGiornale = giornale;
    }
    return true;
  }

  // ---------------------------------------------------------------------------------------------
  // Fields of the item being posted

  int Campo(int n) const { return TrovaCampoDef(a_, n); }
  bool Presente(int n) const { return Campo(n) > 0; }

  std::string Testo(int n) const {
    std::string c;
    EstraiCampoRecordTrim(a_, testo_, Campo(n), c);
    return c;
  }

  double LeggiNumeroCampo(int n) const {
    double v = 0;
    if (!EstraiValoreCampo(a_, v, testo_, Campo(n))) return 0;
    return v;
  }

  void ScriviTesto(int n, const std::string& valore) {
    const int c = Campo(n);
    if (c > 0) ScriviCampo(a_, testo_, valore, c);
  }

  void ScriviNumeroCampo(int n, int codice, double valore) {
    const int c = Campo(n);
    if (c > 0) ScriviCampo(a_, testo_, FormattaNumero(FormatoCampoArticolo(c, codice), false, valore), c);
  }

  void ScriviPrezzoCampo(int n, double valore) { ScriviNumeroCampo(n, LeggiDecimaliPrezzo(), valore); }

  // A line's value as a value field of the item adds it: at the field's own decimals. The sum is
  // then exact, and the undo, which takes back the same rounded value, leaves the field as it
  // found it (rounding only the sum would leave a last decimal behind).
  double ValoreCampo(int n, int codice, double valore) const {
    const int c = Campo(n);
    return c > 0 ? ArrotondaCodice(FormatoCampoArticolo(c, codice), valore) : valore;
  }

  // The code both files of the year keep a movement under: the item found, under its code of
  // today. A line written before the item was recoded (a suspended sale, a list, a bill's
  // component) still holds the old code, which may name nothing or another item.
  std::string CodiceMovimento(const RecRigaLista& r) const {
    const std::string codice = Testo(1);
    return codice.empty() || codice == kArticoloNonInMagazzino ? r.Codice : codice;
  }

  std::string Descrizione() const { return "\"" + TogliSpazi(l_->Riga.Descrizione) + "\" "; }

  double AggiornaQuantitaCampo(int n, int codice, bool avvisa, const std::string& errore, const std::string& avviso,
                               double delta) {
    const int c = Campo(n);
    if (c <= 0) return 0;
    double valore = 0;
    if (!EstraiValoreCampo(a_, valore, testo_, c)) {
      MostraErrore(Descrizione() + errore);
      return 0;
    }
    const double nuovo = valore + delta;
    if (NumeroNonZero(delta)) {
      ScriviNumeroCampo(n, codice, nuovo);
      if (avvisa && nuovo < 0)
        MostraAttenzione(Descrizione() + avviso + " (" + FormattaNumero(FormatoCampoArticolo(c, codice), false, nuovo) +
                         ")");
      if (n == 22) {
        const RecRigaLista& r = l_->Riga;
        RecMovMag q = MovimentoVariazioneQta(tipo_, arg_.Giorno, arg_.Mese, arg_.Anno, delta, valore, nuovo,
                                             CodiceMovimento(r), r.Descrizione, r.UnitaMisura, arg_.NumDoc, arg_.Nominativo,
                                             r.CategoriaMerc, r.CategoriaA, r.CategoriaB, r.CategoriaC);
        q.RegolaArticolo = kRegolaArticoloEsatta;
        movimenti_.Aggiungi(q, true, ChiaveMovimento());
      }
    }
    return nuovo;
  }

  void AggiornaUltimiNomi(int n) {
    const int c = Campo(n);
    if (c <= 0) return;
    const int massimo = ParametriSys.MaxCaratteriUltFornitore;
    if (massimo <= 0) {
      ScriviCampo(a_, testo_, TogliSpazi(arg_.Nominativo), c);
      return;
    }
    const std::string nome = TogliSpazi(Taglia(TogliSpazi(arg_.Nominativo), static_cast<size_t>(std::min(massimo, 48))));
    std::string vecchio;
    EstraiCampoRecordTrim(a_, testo_, c, vecchio);
    if (vecchio.find(nome) != std::string::npos) return;
    ScriviCampo(a_, testo_, nome + "/" + vecchio, c);
  }

  // The date of the posting for a date field of the item.
  std::string DataCampo(int n) const {
    return FormattaDataCampo(a_, arg_.Giorno, arg_.Mese, arg_.Anno, Campo(n));
  }

  void StoriaCosti(double sconto, double lordo) {
    const bool legaFornitori = ParametriSys.CostiUltimiFornitoriOk && Presente(23);
    std::string s1, s2, s3;
    if (legaFornitori) {
      const std::string t = Testo(23);
      const size_t p1 = t.find('/');
      s1 = t.substr(0, p1);
      if (p1 != std::string::npos) {
        const size_t p2 = t.find('/', p1 + 1);
        s2 = t.substr(p1 + 1, p2 == std::string::npos ? std::string::npos : p2 - p1 - 1);
        if (p2 != std::string::npos) s3 = t.substr(p2 + 1);
      }
    }
    double ultimo = 0;
    const bool sposta = ConvertiTestoNumero(Testo(28), ultimo, LeggiDecimaliPrezzo()) && ultimo != sconto;
    // What the posting pushes out of the history, kept for its undo.
    costiSegni_ |= sposta ? kCostiStoriaSpostata : kCostiStoriaStessa;
    costiUscito_ = sposta ? Testo(30) : Testo(24);
    costiSegni_ |= kCostiTestoUscito;
    if (sposta) {
      ScriviTesto(30, Testo(29));
      ScriviTesto(29, Testo(28));
      ScriviTesto(26, Testo(25));
      ScriviTesto(25, Testo(24));
      s3 = s2;
      s2 = s1;
    }
    if (legaFornitori) {
      s1 = arg_.Nominativo;
      const int n = ParametriSys.MaxCaratteriUltFornitore;
      if (n > 0) {
        int m = (a_->DatiCampi[static_cast<size_t>(Campo(23))].LunghCampo - 2) / 3;
        if (m < n) m = n;
        s1 = TogliSpazi(Taglia(s1, static_cast<size_t>(std::max(m, 0))));
      }
      ScriviTesto(23, s1 + "/" + s2 + "/" + s3);
    }
    ScriviPrezzoCampo(28, sconto);
    ScriviNumeroCampo(60, ParametriSys.FormatoPrezzi, lordo);
    std::string data = DataCampo(24);
    if (Presente(24) && a_->DatiCampi[static_cast<size_t>(Campo(24))].LunghCampo > 12) data += "-" + arg_.NumDoc;
    ScriviTesto(24, data);
  }

  // The undo of a load steps the last cost back to the one before it, when the last cost is
  // still this load's (a cost typed since by hand is left as it is).
  void StoriaCostiIndietro(double sconto) {
    if (!Presente(28) || Testo(29).empty()) return;
    const std::string questo = TogliSpazi(FormattaNumero(FormatoCampoArticolo(Campo(28), LeggiDecimaliPrezzo()), false, sconto));
    if (Testo(28) != questo) return;
    ScriviTesto(28, Testo(29));
    ScriviTesto(29, Testo(30));
    ScriviTesto(24, Testo(25));
    ScriviTesto(25, Testo(26));
    if (ParametriSys.CostiUltimiFornitoriOk && Presente(23)) {
      const std::string t = Testo(23);
      const size_t p1 = t.find('/');
      if (p1 != std::string::npos) ScriviTesto(23, t.substr(p1 + 1) + "/");
    }
  }

  // The undo of a load that kept what it pushed out of the cost history: the history as it would
  // be had that load never been posted. The loads posted since are stepped back to the history
  // before it (each one's cost and date are those it left on top), then posted again without it.
  // What no load kept (a third date pushed out, a text too long) stays as it stands.
  void StoriaCostiSenza(const RecCostiMovimento& c, double costo) {
    // A cost typed by hand since the load, no load after it: left as it is.
    double ora = 0;
    const bool altri = std::any_of(c.Dopo.begin(), c.Dopo.end(), [](const RecCostiMovimento::Successivo& s) {
      return (s.Segni & (kCostiStoriaSpostata | kCostiStoriaStessa)) != 0;
    });
    if (!altri && !ParametriSys.CostiIvaCompresaOk && ConvertiTestoNumero(Testo(28), ora, LeggiDecimaliPrezzo()) &&
        std::fabs(ora - costo) > 0.5 * std::pow(10.0, -LeggiDecimaliPrezzo()) + 1e-9)
      return;
    struct Voce {
      std::string Costo, Data;
    };
    Voce h[3] = {{Testo(28), Testo(24)}, {Testo(29), Testo(25)}, {Testo(30), Testo(26)}};
    std::vector<RecCostiMovimento::Successivo> catena;
    for (const RecCostiMovimento::Successivo& s : c.Dopo)
      if (s.Segni & (kCostiStoriaSpostata | kCostiStoriaStessa)) catena.push_back(s);
    catena.insert(catena.begin(), c.Costi);
    std::vector<Voce> scritti(catena.size());
    for (size_t i = catena.size(); i-- > 0;) {
      const RecCostiMovimento::Successivo& s = catena[i];
      const bool testo = (s.Segni & kCostiTestoUscito) != 0;
      scritti[i] = h[0];
      if (s.Segni & kCostiStoriaSpostata) {
        h[0] = h[1];
        h[1] = h[2];
        // The third cost pushed out comes back; its date was not kept.
        h[2] = {testo ? s.Uscito : std::string(), std::string()};
      } else if (testo) {
        h[0].Data = s.Uscito;
      }
    }
    for (size_t i = 1; i < catena.size(); ++i) {
      double ultimo = 0, questo = 0;
      const int dec = LeggiDecimaliPrezzo();
      if (ConvertiTestoNumero(h[0].Costo, ultimo, dec) && ConvertiTestoNumero(scritti[i].Costo, questo, dec) &&
          ultimo != questo) {
        h[2] = h[1];
        h[1] = h[0];
      }
      h[0] = scritti[i];
    }
    ScriviTesto(28, h[0].Costo);
    ScriviTesto(29, h[1].Costo);
    ScriviTesto(30, h[2].Costo);
    ScriviTesto(24, h[0].Data);
    ScriviTesto(25, h[1].Data);
    ScriviTesto(26, h[2].Data);
  }

  // "Costo Medio Attuale" weighed with a load of q pieces worth valore against the stock base
  // (an undo passes q and valore negative), from the average medio (the field's, unless given).
  // The stored average is VAT-inclusive when costs are: weighed without VAT like the load. The
  // figure written, unrounded; none when nothing is left to weigh (an undo that leaves no stock
  // keeps the average).
  std::optional<double> PesaMedio(double base, double q, double valore, double fattoreIva,
                                  std::optional<double> medio = std::nullopt) {
    base = std::max(base, 0.0);
    if (!medio)
      if (auto it = mediPesati_.find(articolo_); it != mediPesati_.end() && Testo(52) == TestoMedio(it->second))
        medio = it->second;
    double medioAttuale = medio.value_or(LeggiNumeroCampo(52));
    if (ParametriSys.CostiIvaCompresaOk) medioAttuale = Dividi(medioAttuale, fattoreIva);
    if (base + q <= 0.000001) return std::nullopt;
    double nuovoMedio = Dividi(base * medioAttuale + valore, base + q);
    if (ParametriSys.CostiIvaCompresaOk) nuovoMedio *= fattoreIva;
    ScriviPrezzoCampo(52, nuovoMedio);
    mediPesati_[articolo_] = nuovoMedio;
    return nuovoMedio;
  }

  // The average as a posting writes it into the field.
  std::string TestoMedio(double v) const {
    return TogliSpazi(FormattaNumero(FormatoCampoArticolo(Campo(52), LeggiDecimaliPrezzo()), false, v));
  }

  // The undo of a load that weighed the average (c: what it kept, none from earlier versions).
  // No load weighed it since: the text it found, whatever was sold meanwhile. Loads since: the
  // load is weighed out of the average the last of them wrote, unrounded, so no decimal drifts.
  // An average typed by hand since (the field no longer what the last load wrote) is kept.
  void MedioSenza(const RecCostiMovimento* c, double base, double q, double valore, double fattoreIva) {
    if (!c || !(c->Costi.Segni & kCostiMedio)) {
      PesaMedio(base, q, valore, fattoreIva);
      return;
    }
    const RecCostiMovimento::Successivo* ultimo = &c->Costi;
    for (const RecCostiMovimento::Successivo& s : c->Dopo)
      if (s.Segni & kCostiMedio) ultimo = &s;
    if (!Presente(52)) return;
    if (ultimo == &c->Costi) {
      if (Testo(52) == TestoMedio(ultimo->MedioScritto)) ScriviTesto(52, c->Costi.MedioPrima);
      return;
    }
    // The unrounded figure: what this undo's lines of the item wrote so far, else the last load's.
    std::optional<double> attuale;
    if (auto it = mediPesati_.find(articolo_); it != mediPesati_.end() && Testo(52) == TestoMedio(it->second))
      attuale = it->second;
    else if (Testo(52) == TestoMedio(ultimo->MedioScritto))
      attuale = ultimo->MedioScritto;
    if (attuale) PesaMedio(base, q, valore, fattoreIva, attuale);
  }

  // The sold quantity and value, and their average price; q negative takes a sale back. Pieces
  // given away count as sold at no value: the average is what the clients paid a piece.
  double Venduto(double q, double netto) {
    const int fq = ParametriSys.FormatoQuantita;
    const double valore = ValoreCampo(35, ParametriSys.FormatoImporti, netto * q);
    const double qs = AggiornaQuantitaCampo(34, fq, false, "ha il Venduto Qta errato", "", q);
    const double vs = NumeroNonZero(valore) ? AggiornaQuantitaCampo(35, ParametriSys.FormatoImporti, false,
                                                                    "ha il Venduto Valore errato", "", valore)
                                            : LeggiNumeroCampo(35);
    if (Presente(35) && (NumeroNonZero(valore) || NumeroNonZero(vs))) {
      double medio = Dividi(vs, qs);
      if (ParametriSys.PrezziIvaCompresaOk) medio *= CalcolaFattoreIva(l_->Riga.CodiceIva);
      ScriviPrezzoCampo(36, medio);
    }
    return qs;
  }

  void StatisticheVendita(double q, double netto) {
    const double qs = Venduto(q, netto);
    const int32_t oggi = ChiaveData(arg_.Giorno, arg_.Mese, arg_.Anno);
    auto chiave = [&](int n, bool& valida) -> int32_t {
      const std::string t = Testo(n);
      int16_t g = 0, m = 0, y = 0;
      valida = !t.empty() && LeggiData(t, g, m, y) && g > 0 && m > 0;
      if (valida && y < 100) y = static_cast<int16_t>(CompletaAnno(y));
      return valida ? ChiaveData(g, m, y) : 0;
    };
    bool ultimaValida = false, primaValida = false;
    const int32_t ultima = chiave(39, ultimaValida);
    if (!ultimaValida || ultima < oggi) ScriviTesto(39, DataCampo(39));
    // A sale posted late with an earlier date (an imported or deferred document) is the first one.
    const int32_t primaFinora = chiave(38, primaValida);
    if (!primaValida || oggi < primaFinora) ScriviTesto(38, DataCampo(38));
    const int32_t prima = chiave(38, primaValida);
    const int32_t ultimaOra = chiave(39, ultimaValida);
    if (primaValida && ultimaValida && ultimaOra >= prima) {
      int g1, m1, y1, g2, m2, y2;
      ScompattaChiaveData(prima, g1, m1, y1);
      ScompattaChiaveData(ultimaOra, g2, m2, y2);
      const std::string medioPrima = Testo(37);
      ScriviNumeroCampo(37, 11, Dividi(qs, ContaGiorni(g1, m1, y1, g2, m2, y2)));
      // Kept with the movement for its undo, when the movement has room for the old text.
      if (Presente(37) && medioPrima.size() <= 17) {
        medioSegnato_ = true;
        medioPrima_ = medioPrima;
        medioScritto_ = LeggiNumeroCampo(37);
      }
    }
    AggiornaUltimiNomi(46);
  }

  void PostaNormale(RecRigaDoc& l, ELEM* articolo, int k) {
    --esplosioni_;
    l_ = &l;
    articolo_ = articolo;
    tipo_ = k;
    medioSegnato_ = false;
    medioScritto_ = 0;
    medioPrima_.clear();
    magazzinoMosso_ = 0;
    costiSegni_ = 0;
    costiMedioScritto_ = 0;
    costiMedioPrima_.clear();
    costiUscito_.clear();
    RecRigaLista& r = l.Riga;
    const bool vendita = ControllaVendita(k);
    const bool carico = ControllaCarico(k);
    const bool registrati = arg_.ValoriRegistrati;
    double lordo = r.Prezzo;
    double sconto = registrati ? lordo : CalcolaFattoreSconto(r.Sconto1, r.Sconto2, r.Sconto3) * lordo;
    // A load costs what was paid: net of the document's own discounts too.
    if (carico && !registrati && NumeroNonZero(arg_.FattoreScontoDoc)) sconto *= arg_.FattoreScontoDoc;
    double netto = sconto;
    const double fattoreIva = CalcolaFattoreIva(r.CodiceIva);
    if (!registrati &&
        ((vendita && ParametriSys.PrezziIvaCompresaOk) || (!vendita && ParametriSys.CostiIvaCompresaOk))) {
      netto = Dividi(sconto, fattoreIva);
      lordo = Dividi(lordo, fattoreIva);
    }
    // A sale is worth what the client pays for the line: net of the document's own discounts,
    // nothing for a line given away. The same for the item's sold value and the journal.
    if (vendita && !registrati) {
      if (RigaOmaggio(r.Descrizione))
        netto = 0;
      else if (NumeroNonZero(arg_.FattoreScontoDoc))
        netto *= arg_.FattoreScontoDoc;
    }
    LeggiRecordElemento(a_, articolo, testo_);
    generico_ = Testo(1) == kArticoloNonInMagazzino;
    if (carico && !registrati) {
      const double c = LeggiNumeroCampo(69);
      if (NumeroNonZero(c)) {
        r.Quantita *= c;
        r.Prezzo /= c;
        r.Costo /= c;
        sconto /= c;
        netto /= c;
        lordo /= c;
      }
    }
    const double q = r.Quantita;
    const double delta = ControllaScarico(k) ? -q : q;
    const int fq = ParametriSys.FormatoQuantita;
    double vecchiaGiacenza = 0;
    const bool giacenzaMossa = arg_.AggiornaGiacenza || k == MovCaricoProduzione || k == MovScaricoProduzione;
    if (giacenzaMossa) {
      const int c22 = Campo(22);
      const int w = r.CategoriaC;
      // An undo moves back the warehouse its posting moved, whatever the warehouses are now.
      const bool magazzino = arg_.MagazzinoRegistrato
                                 ? c22 > 0 && w >= 1 && NumeroNonZero(delta)
                                 : c22 > 0 && a_->DAT.NumMagazzini > 1 && w >= 1 && w <= a_->DAT.NumMagazzini &&
                                       NumeroNonZero(delta);
      if (magazzino && !campiErrati_.empty()) {
        campiSaltati_ = true;
      } else if (magazzino) {
        const int cm = c22 + w;
        double v = 0;
        if (cm >= 1 && cm <= a_->Arita && EstraiValoreCampo(a_, v, testo_, cm)) {
          ScriviCampo(a_, testo_, FormattaNumero(FormatoCampoArticolo(cm, fq), false, v + delta), cm);
          magazzinoMosso_ = static_cast<uint8_t>(w);
        }
      }
      vecchiaGiacenza = AggiornaQuantitaCampo(22, fq, arg_.SegnalaGiacenza.value_or(ParametriDocumento.SegnalaGiacenza), "ha la quantità attuale errata",
                                              "ha la Giacenza < 0", delta) -
                        delta;
    }
    const bool statistiche = arg_.ScriviGiornale && arg_.PrimaRegistrazione;
    const bool annullaCosti = arg_.AnnullaCosti && arg_.ScriviGiornale && !arg_.PrimaRegistrazione;
    // The undo of a sale (its quantities reversed) takes back the sold figures its posting added.
    const bool annullaVenduto = arg_.AnnullaVenduto && arg_.ScriviGiornale && !arg_.PrimaRegistrazione;
    // What the posting read back kept of the costs (movements of earlier versions kept nothing).
    const RecCostiMovimento* costi = registrati ? l.CostiRegistrati : nullptr;
    const bool segnato = costi && costi->Costi.Segni != 0;
    // A production load weighs its pieces into the average at the cost it loads them at; a move
    // between warehouses is the same goods and weighs nothing.
    const bool produzione = k == MovCaricoProduzione && !arg_.Spostamento;
    // A credit note's posting (negated, first posting) weighs it too.
    const bool pesaMedio = (carico || produzione) && statistiche && Presente(52);
    if (pesaMedio) costiMedioPrima_ = Testo(52);
    // Kept with the movement: the figure written, for an undo.
    auto scritto = [&](std::optional<double> v) {
      if (!pesaMedio || !v) return;
      costiSegni_ |= kCostiMedio;
      costiMedioScritto_ = *v;
    };
    if (carico) {
      if (arg_.AggiornaGiacenza && arg_.PrimaRegistrazione && !arg_.Negativo) {
        ScriviNumeroCampo(27, fq, q);
        if (k <= MovCaricoImmediato && !ParametriSys.CostiUltimiFornitoriOk) AggiornaUltimiNomi(23);
      }
      if (statistiche && !arg_.Negativo && NumeroNonZero(sconto)) StoriaCosti(sconto, lordo);
      // Only a load's own posting wrote the cost history: a credit note's (its pieces come back
      // with the undo) did not. A posting of this version says what it wrote.
      if (annullaCosti && arg_.Negativo && NumeroNonZero(sconto)) {
        if (segnato && (costi->Costi.Segni & (kCostiStoriaSpostata | kCostiStoriaStessa)))
          StoriaCostiSenza(*costi, sconto);
        else if (!segnato && (!registrati || q < 0))
          StoriaCostiIndietro(sconto);
      }
      const double valore = netto * q;
      if ((statistiche || annullaCosti) && NumeroNonZero(q)) {
        if (Presente(32) && Presente(33)) {
          const double ql = AggiornaQuantitaCampo(32, fq, false, "ha il Carico Qta errato", "", q);
          const double vl = AggiornaQuantitaCampo(33, ParametriSys.FormatoImporti, false, "ha il Carico Valore errato",
                                                  "", ValoreCampo(33, ParametriSys.FormatoImporti, valore));
          double medio = Dividi(vl, ql);
          if (ParametriSys.CostiIvaCompresaOk) medio *= fattoreIva;
          ScriviPrezzoCampo(31, medio);
        }
        // The stock the goods are weighed against. Stock not moved here (a deferred invoice, its
        // goods loaded by the delivery note) already holds them and the call's other pieces: a
        // load weighs against the rest, an undo takes them off what holds them. Stock below zero
        // is none: goods bought after a sale beyond stock carry their own cost.
        double base = vecchiaGiacenza;
        if (!giacenzaMossa) {
          double attesa = q;
          if (!annullaCosti)
            if (auto it = daPesare_.find(articolo); it != daPesare_.end()) {
              attesa = it->second;
              it->second -= q;
            }
          base = LeggiNumeroCampo(22) - (annullaCosti ? 0 : attesa);
        }
        if (annullaCosti)
          MedioSenza(costi, base, q, valore, fattoreIva);
        else
          scritto(PesaMedio(base, q, valore, fattoreIva));
      }
    } else if (produzione && NumeroNonZero(q) && (statistiche || (segnato && arg_.Negativo && !arg_.PrimaRegistrazione))) {
      // At the cost its journal movement records: the line's own, else the item's last cost.
      double costo = r.Costo;
      if (NumeroZero(costo)) {
        costo = LeggiNumeroCampo(28);
        if (ParametriSys.CostiIvaCompresaOk) costo = Dividi(costo, fattoreIva);
      }
      if (statistiche)
        scritto(PesaMedio(vecchiaGiacenza, q, costo * q, fattoreIva));
      else
        MedioSenza(costi, vecchiaGiacenza, q, costo * q, fattoreIva);
    }
    if (vendita && statistiche && NumeroNonZero(q)) StatisticheVendita(q, netto);
    if (vendita && annullaVenduto && NumeroNonZero(q)) Venduto(q, netto);
    AggiornaElemento(a_, articolo, testo_);
    if (arg_.ScriviGiornale) {
      double costo = netto;
      if (vendita || ControllaProduzione(k)) {
        costo = LeggiNumeroCampo(28);
        if (ParametriSys.CostiIvaCompresaOk) costo = Dividi(costo, fattoreIva);
      }
      RecMovMag m;
      AzzeraMovimentoMag(m);
      m.TipoMov = static_cast<uint16_t>(ConvertiTipoDifferito(k, arg_.ImmediatoComeDifferito));
      m.Giorno = static_cast<uint16_t>(arg_.Giorno);
      m.Mese = static_cast<uint16_t>(arg_.Mese);
      m.Anno = static_cast<uint16_t>(arg_.Anno);
      m.Qta = q;
      m.Importo = vendita ? netto : 0;
      m.Costo = NumeroNonZero(r.Costo) ? r.Costo : costo;
      m.Sconto = (1 - CalcolaFattoreSconto(r.Sconto1, r.Sconto2, r.Sconto3)) * 100;
      m.CodProd1 = r.CategoriaA;
      m.CodProd2 = r.CategoriaB;
      m.CodProd3 = r.CategoriaC;
      m.CodProd0 = r.CategoriaMerc;
      m.CodCli1 = arg_.CategoriaA;
      m.CodCli2 = arg_.CategoriaB;
      m.CodCli3 = arg_.CategoriaC;
      m.Prov = Taglia(arg_.Prov, 2);
      m.Cap = Taglia(arg_.Cap, 5);
      m.Zona = Taglia(arg_.Zona, 5);
      m.Citta = Taglia(arg_.Citta, 22);
      m.NuovoCli = arg_.NuovoCliente;
      m.UnMis = Taglia(r.UnitaMisura, 2);
      m.CodArt = Taglia(CodiceMovimento(r), 15);
      m.DescrArt = Taglia(r.Descrizione, 72);
      m.NumDoc = arg_.NumDoc;
      m.Nominativo = arg_.Nominativo;
      m.RegolaArticolo = kRegolaArticoloEsatta;
      if (vendita && medioSegnato_) {
        m.VendutoGiornoSegnato = 1;
        m.VendutoGiornoScritto = medioScritto_;
        m.VendutoGiornoPrima = medioPrima_;
      }
      if (!vendita && costiSegni_) {
        // The texts as they fit in the 17 bytes, the average's first.
        uint8_t segni = costiSegni_;
        std::string testo;
        if ((segni & kCostiMedio) && costiMedioPrima_.size() <= 17) testo = costiMedioPrima_;
        else segni = static_cast<uint8_t>(segni & ~kCostiMedio);
        if ((segni & kCostiTestoUscito) && testo.size() + 1 + costiUscito_.size() <= 17)
          testo += kSeparaCosti + costiUscito_;
        else
          segni = static_cast<uint8_t>(segni & ~kCostiTestoUscito);
        if (segni) {
          m.VendutoGiornoSegnato = segni;
          m.VendutoGiornoScritto = costiMedioScritto_;
          m.VendutoGiornoPrima = testo;
        }
      }
      movimenti_.Aggiungi(m, false, ChiaveMovimento());
    }
  }

  // The key of the movement of the line being posted, when the posting is a document's.
  const VoceChiaveMag* ChiaveMovimento() {
    if (!arg_.Chiave.Valida()) return nullptr;
    chiave_ = VoceChiaveMag{};
    chiave_.Doc = arg_.Chiave;
    chiave_.Magazzino = magazzinoMosso_;
    chiave_.Generico = generico_ ? 1 : 0;
    return &chiave_;
  }
};

}  // namespace qoglRegMag

bool RigheDaRegistrareMag(const RecRigaDoc* prima) {
  for (const RecRigaDoc* r = prima; r; r = r->Psucc)
    if (qoglRegMag::TMovimentoMagazzino::RigaDaRegistrare(*r)) return true;
  return false;
}

RisultatoMagazzino RegistraMagazzinoRighe(const ArgRegistraMag& arg) {
  RisultatoMagazzino esito;
  RecArchivio* a = ArchArticoli;
  qoglRegMag::TMovimentoMagazzino reg(arg);
  // A bill that leads back to its own composite would be exploded without end: refused before
  // anything changes.
  if (StatoRegistraMag.ProduzioneOk && arg.AggiornaGiacenza) {
    for (RecRigaDoc* r = arg.PrimaRiga; r; r = r->Psucc) {
      if (!qoglRegMag::TMovimentoMagazzino::RigaDaRegistrare(*r)) continue;
      RecRigaDoc copia = qoglRegMag::TMovimentoMagazzino::Copia(*r);
      const ELEM* articolo = LeggiArticoloRigaMagazzino(&copia);
      if (!articolo) continue;
      const double q = arg.Negativo ? -copia.Riga.Quantita : copia.Riga.Quantita;
      if (!reg.PuoEsplodere(arg.Tipo, q, articolo, copia.Riga.DistintaBase)) continue;
      if (CercaDistintaCircolare(articolo, copia.Riga.DistintaBase, esito.CodiceCircolare)) {
        esito.Esito = EsitoMagazzino::DistintaCircolare;
        MostraErrore("La distinta base dell'articolo " + TogliSpazi(esito.CodiceCircolare) +
                     " contiene l'articolo stesso");
        return esito;
      }
    }
  }
  // With the journal to write, a year whose journal cannot be opened posts nothing: the stock
  // would move without its movements.
  if (arg.ScriviGiornale) {
    if (!ApriPnotaMag(arg.Anno, false, false)) {
      esito.Esito = EsitoMagazzino::GiornaleNonAperto;
      return esito;
    }
    ChiudiPnot(arg.Anno);
  }
  // Stock and journal are one posting (qoRegistraz.h): a kill or a full disk between them never
  // leaves stock moved without its movements.
  TRegistrazione posting("Movimenti di magazzino " + arg.NumDoc);
  if (!posting.Attiva()) {
    esito.Esito = EsitoMagazzino::Annullato;
    return esito;
  }
  if (!a || !ApriArchivio(a, true, false)) {
    esito.Esito = EsitoMagazzino::ArchivioNonAperto;
    return esito;
  }
  try {
    if (StatoRegistraMag.ProduzioneOk && arg.AggiornaGiacenza && ControllaScarico(arg.Tipo))
      ImpostaCampoQuantitaNumerico();
    reg.Registra(esito);
    reg.ScriviMovimenti();
  } catch (...) {
    CHIUDI_ARC_REC(a);
    throw;
  }
  CHIUDI_ARC_REC(a);
  if (!posting.Conferma()) {
    esito.Esito = EsitoMagazzino::Annullato;
    return esito;
  }
  if (const std::vector<int> campi = reg.CampiMagazzinoSaltati(); !campi.empty())
    MostraAttenzione(AvvisoCampiMagazzino(campi));
  if (!esito.RigheSaltate.empty()) {
    std::string codici;
    for (const std::string& c : esito.RigheSaltate) codici += (codici.empty() ? "" : ", ") + c;
    MostraAttenzione("Righe non registrate in magazzino (distinta base troppo profonda o troppe esplosioni): " +
                     codici);
  }
  return esito;
}

RecRigaDoc* RigheMovimentiDoc::Collega(std::vector<RecRigaDoc>& righe) {
  RecRigaDoc* prec = nullptr;
  for (auto it = righe.rbegin(); it != righe.rend(); ++it) {
    RecRigaDoc& r = *it;
    r.Pprec = prec;
    r.Psucc = nullptr;
    if (prec) prec->Psucc = &r;
    prec = &r;
  }
  return righe.empty() ? nullptr : &righe.back();
}

RigheMovimentiDoc LeggiRigheMovimentiDoc(int anno, int tipo, const std::string& numDoc, const std::string& nome,
                                         bool quantita, RecRigaDoc* righeDoc, const ChiaveDocMag& chiave) {
  RigheMovimentiDoc esito;
  // The item each stored line of the document was saved with, by the code and description the
  // movement holds of it: an item recoded without its movements keeps what its lines took.
  std::map<std::pair<std::string, std::string>, ELEM*> salvati;
  for (RecRigaDoc* r = righeDoc; r; r = r->Psucc) {
    RecRigaDoc copia = qoglRegMag::TMovimentoMagazzino::Copia(*r);
    if (ELEM* e = ArticoloSalvatoRiga(copia))
      salvati.emplace(std::pair{TogliSpazi(qoglRegMag::Taglia(r->Riga.Codice, 15)),
                                TogliSpazi(qoglRegMag::Taglia(r->Riga.Descrizione, 72))},
                      e);
  }
  if (!FileExists(PercorsoPnotaMag(anno, quantita))) return esito;
  TLettorePnotaMag lettore;
  if (!lettore.Apri(anno, quantita)) {
    esito.Letto = false;
    return esito;
  }
  // The keys under the year's slot, which guards them with the file.
  TChiaviFileMag chiavi;
  if (!chiavi.Carica(anno, quantita, DIM_MOV_MAG)) {
    esito.Letto = false;
    return esito;
  }
  const bool conChiavi = chiave.Valida() && chiavi.HaChiavi(chiave);
  esito.ConChiavi = conChiavi;
  const char* dati = nullptr;
  size_t n = 0;
  int32_t numero = 0;
  RecMovMag m;
  // The loads of the year that kept their costs, by item code, in order: what was posted after
  // each of the document's own.
  struct CaricoAnno {
    int32_t NumRec;
    bool Proprio;
    RecCostiMovimento::Successivo Costi;
  };
  std::map<std::string, std::vector<CaricoAnno>> carichi;
  std::vector<std::pair<RecCostiMovimento*, std::string>> propri;
  while (lettore.Prossimo(dati, n)) {
    for (size_t i = 0; i < n; ++i) {
      const char* p = dati + i * DIM_MOV_MAG;
      const TVistaMovMag v(p);
      ++numero;  // its place in the file, whatever its stored number says
      const VoceChiaveMag* voce = nullptr;
      // Every load is read for the costs it kept, the document's own movements (by its key) for
      // the lines to undo.
      const bool proprio = MovimentoDelDocumentoChiave(chiavi, chiave, conChiavi, tipo, numero, p, numDoc, nome, &voce);
      const int k = v.TipoMov();
      const bool caricoCosti = !quantita && (ControllaCarico(k) || k == MovCaricoProduzione);
      if (!proprio && !caricoCosti) continue;
      v.Leggi(m);
      if (m.Stato == 'A') continue;
      const bool segni = caricoCosti && m.VendutoGiornoSegnato >= kCostiMedio;
      RecCostiMovimento::Successivo costi;
      if (segni) {
        costi.Segni = m.VendutoGiornoSegnato;
        costi.MedioScritto = m.VendutoGiornoScritto;
        const size_t sep = m.VendutoGiornoPrima.find(kSeparaCosti);
        costi.MedioPrima = m.VendutoGiornoPrima.substr(0, sep);
        if (sep != std::string::npos) costi.Uscito = m.VendutoGiornoPrima.substr(sep + 1);
        carichi[TogliSpazi(m.CodArt)].push_back({m.NumRec, proprio, costi});
      }
      if (!proprio) continue;
      if (esito.Nominativo.empty()) esito.Nominativo = TogliSpazi(m.Nominativo);
      RecRigaDoc r;
      AzzeraRiga(&r);
      r.Riga.Codice = qoglRegMag::Taglia(m.CodArt, 15);
      r.Riga.Descrizione = qoglRegMag::Taglia(m.DescrArt, 60);
      r.Riga.UnitaMisura = m.UnMis;
      // The current-quantity file holds the change of the stock: an unload took the goods out.
      r.Riga.Quantita = quantita && ControllaScarico(k) ? -m.Qta : m.Qta;
      r.Riga.Prezzo = quantita ? 0 : (ControllaVendita(k) ? m.Importo : m.Costo);
      r.Riga.Costo = quantita ? 0 : m.Costo;
      r.Riga.CategoriaA = m.CodProd1;
      r.Riga.CategoriaB = m.CodProd2;
      // The warehouse its posting moved, when the key kept it; else the category as written.
      r.Riga.CategoriaC = voce ? voce->Magazzino : m.CodProd3;
      r.Riga.CategoriaMerc = m.CodProd0;
      if (voce && voce->Generico) {
        // The line went on the catch-all: it goes back there.
        r.Articolo = CercaArticolo(kArticoloNonInMagazzino, 1);
      } else {
        // The item the posting moved: the movement holds its code of that day (a recoding rewrites
        // the files); earlier versions took a line naming no item for the first item whose
        // description began with it.
        const auto salvato = salvati.find({TogliSpazi(m.CodArt), TogliSpazi(m.DescrArt)});
        r.Articolo = salvato != salvati.end() ? salvato->second : CercaArticolo(TogliSpazi(r.Riga.Codice), 1);
        // An item the key says the posting moved and the archive no longer has (deleted since):
        // nothing can take its goods back, and no other item is given them.
        if (!r.Articolo && voce) {
          const std::string nome = TogliSpazi(m.CodArt) + " - " + TogliSpazi(m.DescrArt);
          if (std::find(esito.ArticoliMancanti.begin(), esito.ArticoliMancanti.end(), nome) ==
              esito.ArticoliMancanti.end())
            esito.ArticoliMancanti.push_back(nome);
          continue;
        }
        // A code that names no item: the catch-all took the line, or an earlier version the first
        // item whose description began with it.
        if (!r.Articolo)
          r.Articolo = m.RegolaArticolo == kRegolaArticoloEsatta ? CercaArticolo(kArticoloNonInMagazzino, 1)
                                                                 : ArticoloRigaRegolaPrecedente(r);
      }
      if (!r.Articolo || NumeroZero(r.Riga.Quantita)) continue;
      if (segni) {
        esito.Costi.push_back({m.NumRec, costi, {}});
        r.CostiRegistrati = &esito.Costi.back();
        propri.emplace_back(&esito.Costi.back(), TogliSpazi(m.CodArt));
      }
      if (k == tipo) {
        esito.Righe.push_back(r);
        esito.Medie.push_back({m.VendutoGiornoSegnato == 1, m.VendutoGiornoScritto, m.VendutoGiornoPrima});
      } else {
        (k == MovCaricoProduzione ? esito.Carichi : esito.Scarichi).push_back(r);
      }
    }
  }
  lettore.Chiudi();
  if (conChiavi) esito.Discordanti = chiavi.StaleDi(chiave) + chiavi.MancantiDi(chiave);
  for (auto& [costi, codice] : propri)
    for (const CaricoAnno& c : carichi[codice])
      if (c.NumRec > costi->NumRec && !c.Proprio) costi->Dopo.push_back(c.Costi);
  return esito;
}

RisultatoMagazzino RegistraMagazzinoRighe(RecRigaDoc* primaRiga, const std::string& nominativo,
                                          const std::string& numDoc, int tipo, int giorno, int mese, int anno,
                                          int32_t categoriaA, int32_t categoriaB, int32_t categoriaC,
                                          const std::string& prov, const std::string& cap, const std::string& zona,
                                          const std::string& citta, uint8_t nuovoCliente, bool aggiornaGiacenza,
                                          bool scriviGiornale, bool negativo, bool immediatoComeDifferito,
                                          bool primaRegistrazione) {
  ArgRegistraMag a;
  a.PrimaRiga = primaRiga;
  a.Nominativo = nominativo;
  a.NumDoc = numDoc;
  a.Tipo = tipo;
  a.Giorno = giorno, a.Mese = mese, a.Anno = anno;
  a.CategoriaA = categoriaA, a.CategoriaB = categoriaB, a.CategoriaC = categoriaC;
  a.Prov = prov, a.Cap = cap, a.Zona = zona, a.Citta = citta;
  a.NuovoCliente = nuovoCliente;
  a.AggiornaGiacenza = aggiornaGiacenza;
  a.ScriviGiornale = scriviGiornale;
  a.Negativo = negativo;
  a.ImmediatoComeDifferito = immediatoComeDifferito;
  a.PrimaRegistrazione = primaRegistrazione;
  return RegistraMagazzinoRighe(a);
}

std::vector<int> CampiMagazzinoNonQuantita(const RecArchivio* a, int n, int base) {
  std::vector<int> errati;
  if (n <= 0) return errati;
  const int campoBase = TrovaCampoDef(a, base);
  if (campoBase <= 0) return {0};
  for (int i = 1; i <= n; ++i) {
    const int c = campoBase + i;
    bool quantita = c <= a->Arita;
    if (quantita) {
      const INF_CAMPI& f = a->DatiCampi[static_cast<size_t>(c)];
      quantita = f.NUMOK == 1 && TogliSpazi(f.LFORM).empty();
    }
    // A field that plays a predefined part holds that, not a warehouse's stock.
    for (int d = 1; quantita && d <= MaxCampoDef; ++d) quantita = TrovaCampoDef(a, d) != c;
    if (!quantita) errati.push_back(c);
  }
  return errati;
}

std::string NomiCampiMagazzino(const RecArchivio* a, const std::vector<int>& campi, int base) {
  std::string t;
  for (int c : campi) {
    std::string nome;
    if (c <= 0) {
      const bool noto = a && base >= 1 && base <= MaxNomiCampiDef;
      nome = "\"" + TogliSpazi(noto ? a->NomeCampiDef[static_cast<size_t>(base)] : std::string()) + "\" non definito";
    } else if (!a || c > a->Arita) {
      nome = "campo " + std::to_string(c) + " non definito";
    } else {
      nome = "\"" + TogliSpazi(LeggiNomeCampo(a, c)) + "\"";
    }
    t = UnisciConSeparatore(t, ", ", nome);
  }
  return t;
}

namespace qoglRegMag {
namespace {

// The first and last sale (date keys, 0 none) each item has in a year's journal.
void DateVenditaAnno(int anno, std::map<ELEM*, std::pair<int32_t, int32_t>>& date) {
  for (auto& [e, d] : date) d = {0, 0};
  if (!ApriPnotaMag(anno, true, false)) return;
  RecMovMag m;
  for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n) {
    if (!ControllaVendita(m.TipoMov) || m.Giorno == 0 || m.Mese == 0) continue;
    auto it = date.find(CercaArticolo(TogliSpazi(m.CodArt), 1));
    if (it == date.end()) continue;
    const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
    auto& [prima, ultima] = it->second;
    if (prima == 0 || k < prima) prima = k;
    if (k > ultima) ultima = k;
  }
  ChiudiPnot(anno);
}

}  // namespace
}  // namespace qoglRegMag

void RipristinaDateVendita(int anno, RecRigaDoc* primaRiga, const RigheMovimentiDoc* movimenti) {
  RecArchivio* a = ArchArticoli;
  if (!a) return;
  const int c37 = TrovaCampoDef(a, 37), c38 = TrovaCampoDef(a, 38), c39 = TrovaCampoDef(a, 39), c34 = TrovaCampoDef(a, 34);
  if (c38 <= 0 && c39 <= 0) return;
  std::map<ELEM*, std::pair<int32_t, int32_t>> date;  // item -> first and last sale left in the year
  // Each line's item as its posting found it (a line written before the item was recoded too).
  for (RecRigaDoc* r = primaRiga; r; r = r->Psucc) {
    RecRigaDoc copia = qoglRegMag::TMovimentoMagazzino::Copia(*r);
    if (ELEM* e = LeggiArticoloRigaMagazzino(&copia)) date[e] = {0, 0};
  }
  if (date.empty()) return;
  qoglRegMag::DateVenditaAnno(anno, date);
  // A date field's key (0 when blank) and its year.
  auto chiave = [&](const std::string& testo, int campo, int& y) -> int32_t {
    y = 0;
    if (campo <= 0) return 0;
    std::string t;
    EstraiCampoRecord(a, testo, campo, t);
    t = TogliSpazi(t);
    int16_t g = 0, me = 0, an = 0;
    if (t.empty() || !LeggiData(t, g, me, an) || g <= 0 || me <= 0) return 0;
    if (an < 100) an = static_cast<int16_t>(CompletaAnno(an));
    y = an;
    return ChiaveData(g, me, an);
  };
  auto testo = [&](int32_t k, int campo) {
    if (k == 0) return std::string();
    int g = 0, me = 0, y = 0;
    ScompattaChiaveData(k, g, me, y);
    return FormattaDataCampo(a, g, me, y, campo);
  };
  // Each item's sales of the movements, in the order they were posted: the daily sale each wrote
  // and the text it found.
  std::map<ELEM*, std::vector<const RigheMovimentiDoc::MediaVendita*>> medie;
  if (movimenti && movimenti->Medie.size() == movimenti->Righe.size())
    for (size_t i = 0; i < movimenti->Righe.size(); ++i) {
      RecRigaDoc copia = qoglRegMag::TMovimentoMagazzino::Copia(movimenti->Righe[i]);
      if (ELEM* e = LeggiArticoloRigaMagazzino(&copia)) medie[e].push_back(&movimenti->Medie[i]);
    }
  // The text the item's daily sale had before those sales, when it still holds what the last of
  // them wrote (each stepped back in turn, last first); nothing when one of them kept none or the
  // field was written since (another sale, the averages' update): the dates then decide.
  auto mediaPrima = [&](ELEM* e, const std::string& testoArticolo) -> std::optional<std::string> {
    const auto it = medie.find(e);
    if (c37 <= 0 || it == medie.end() || it->second.empty()) return std::nullopt;
    std::string t = testoArticolo;
    for (auto v = it->second.rbegin(); v != it->second.rend(); ++v) {
      double ora = 0;
      if (!(*v)->Segnato || !EstraiValoreCampo(a, ora, t, c37) ||
          std::fabs(ora - (*v)->Scritto) > 1e-9 * std::max(1.0, std::fabs((*v)->Scritto)))
        return std::nullopt;
      ScriviCampo(a, t, (*v)->Prima, c37);
    }
    // The journal is shared: a text that is no figure (a planted one) never reaches the field.
    double prima = 0;
    if (!EstraiValoreCampo(a, prima, t, c37)) return std::nullopt;
    return it->second.front()->Prima;
  };
  struct Nuove {
    int32_t prima, ultima;
  };
  std::map<ELEM*, Nuove> nuove;
  for (auto& [e, rimaste] : date) {
    std::string t;
    if (!ApriArchivio(a, true, true)) return;
    LeggiRecordElemento(a, e, t);
    CHIUDI_ARC_REC(a);
    int annoPrima = 0, annoUltima = 0;
    int32_t p = chiave(t, c38, annoPrima), u = chiave(t, c39, annoUltima);
    // Of the year: what its journal holds now. With no sale of the year left, a first sale of the
    // year means none before it either, and the last sale is the latest of the years before, back
    // to the first sale's; a last sale of the year means none after it, and the first sale is the
    // earliest of the years after, up to the last sale's (a sale of last year cancelled after the
    // new year's first sales).
    if (annoPrima == anno) p = rimaste.first;
    if (annoUltima == anno) {
      u = rimaste.second;
      for (int y = anno - 1; u == 0 && p != 0 && y >= annoPrima && annoPrima > 0; --y) {
        std::map<ELEM*, std::pair<int32_t, int32_t>> prima = {{e, {0, 0}}};
        qoglRegMag::DateVenditaAnno(y, prima);
        u = prima[e].second;
      }
    }
    if (annoPrima == anno)
      for (int y = anno + 1; p == 0 && u != 0 && y <= annoUltima; ++y) {
        std::map<ELEM*, std::pair<int32_t, int32_t>> dopo = {{e, {0, 0}}};
        qoglRegMag::DateVenditaAnno(y, dopo);
        p = dopo[e].first;
      }
    nuove[e] = {p, u};
  }
  if (!ApriArchivio(a, true, false)) return;
  try {
    for (const auto& [e, d] : nuove) {
      std::string t;
      LeggiRecordElemento(a, e, t);
      const std::optional<std::string> media = mediaPrima(e, t);
      if (c38 > 0) ScriviCampo(a, t, testo(d.prima, c38), c38);
      if (c39 > 0) ScriviCampo(a, t, testo(d.ultima, c39), c39);
      if (media) {
        ScriviCampo(a, t, *media, c37);
      } else if (c37 > 0) {
        double qs = 0;
        if (c34 > 0) EstraiValoreCampo(a, qs, t, c34);
        std::string giorno;
        if (d.prima != 0 && d.ultima >= d.prima) {
          int g1, m1, y1, g2, m2, y2;
          ScompattaChiaveData(d.prima, g1, m1, y1);
          ScompattaChiaveData(d.ultima, g2, m2, y2);
          giorno = FormattaNumero(FormatoCampoArticolo(c37, 11), false, Dividi(qs, ContaGiorni(g1, m1, y1, g2, m2, y2)));
        }
        ScriviCampo(a, t, giorno, c37);
      }
      AggiornaElemento(a, e, t);
    }
  } catch (...) {
    CHIUDI_ARC_REC(a);
    throw;
  }
  CHIUDI_ARC_REC(a);
}

std::vector<int> CampiMagazzinoErrati() {
  const RecArchivio* a = ArchArticoli;
  if (!a || a->DAT.NumMagazzini <= 1) return {};
  return CampiMagazzinoNonQuantita(a, a->DAT.NumMagazzini, 22);
}

std::string AvvisoCampiMagazzino(const std::vector<int>& campi) {
  return "Quantità dei magazzini non aggiornate: i campi dopo \"Quantità Attuale\" (" +
         NomiCampiMagazzino(ArchArticoli, campi) +
         ") non sono quantità numeriche. È stata aggiornata solo la \"Quantità Attuale\"; "
         "correggere \"Numero magazzini\" o la struttura dell'archivio articoli";
}

std::vector<ComponenteAltroMagazzino> ComponentiInAltriMagazzini(RecRigaDoc* primaRiga) {
  std::vector<ComponenteAltroMagazzino> esito;
  RecArchivio* a = ArchArticoli;
  const int magazzini = a ? a->DAT.NumMagazzini : 0;
  const int c22 = TrovaCampoDef(a, 22);
  // Warehouse fields that hold something else have no stock to weigh: the posting moves
  // "Quantità Attuale" only.
  if (magazzini <= 1 || c22 <= 0 || !StatoRegistraMag.ProduzioneOk || !CampiMagazzinoErrati().empty()) return esito;
  const int fq = ParametriSys.FormatoQuantita;
  // What the lines take of each component in each warehouse, in the order first met.
  struct Fabbisogno {
    ELEM* Articolo;
    std::string Codice;
    int Magazzino;
    double Quantita;
  };
  std::vector<Fabbisogno> fabbisogni;
  auto giacenza = [&](ELEM* e, int m) {
    if (c22 + m > a->Arita) return 0.0;
    std::string t;
    LeggiCampoElemento(a, e, c22 + m, t);
    return LeggiNumeroOZero(TogliSpazi(t), fq);
  };
  auto aggiungi = [&](ELEM* e, const std::string& codice, int m, double q) {
    auto f = std::find_if(fabbisogni.begin(), fabbisogni.end(),
                          [&](const Fabbisogno& x) { return x.Articolo == e && x.Magazzino == m; });
    if (f == fabbisogni.end())
      fabbisogni.push_back({e, codice, m, q});
    else
      f->Quantita += q;
  };
  // What the posting takes of a part with a bill of its own: the stock it has (all warehouses
  // together, less what earlier lines took); the rest is made of its components, taken from the
  // same warehouse.
  std::map<const ELEM*, double> preso;
  std::function<void(int32_t, ELEM*, double, int, int)> esplodi = [&](int32_t distinta, ELEM* prodotto, double q,
                                                                       int m, int livello) {
    CaricaDistintaRiga(distinta, prodotto);
    const TListaComponenti componenti = PrendiListaComponenti();
    for (const RecComponente* c = componenti.PrimoComponente; c; c = c->Psucc) {
      if (!c->Articolo) continue;
      const double quantita = ArrotondaNumero(fq, q * (1 + c->Dati.Sfrido / 100.0) * c->Dati.Quantita);
      const std::string codice = TogliSpazi(c->Dati.Codice);
      if (livello >= ProfonditaMassimaMag || !ControllaDistinta(c->Articolo->CodiceInt)) {
        aggiungi(c->Articolo, codice, m, quantita);
        continue;
      }
      double& gia = preso[c->Articolo];
      const double coperto =
          std::clamp(ArrotondaNumero(fq, giacenza(c->Articolo, 0) - gia), 0.0, std::max(quantita, 0.0));
      gia += coperto;
      if (coperto > 0) aggiungi(c->Articolo, codice, m, coperto);
      if (ArrotondaNumero(fq, quantita - coperto) > 0)
        esplodi(0, c->Articolo, ArrotondaNumero(fq, quantita - coperto), m, livello + 1);
    }
  };
  // The posting loads every row's product before it unloads any component: a part made on one
  // row is there, in its row's warehouse, for the rows that use it.
  std::map<std::pair<const ELEM*, int>, double> fatto;
  auto righe = [&](auto&& f) {
    for (RecRigaDoc* r = primaRiga; r; r = r->Psucc) {
      const int m = r->Riga.CategoriaC;
      const double q = r->Riga.Quantita;
      if (m < 1 || m > magazzini || !ControllaUscitaMerce(MovScaricoProduzione, q) || NumeroZero(q)) continue;
      ELEM* prodotto = LeggiArticoloRigaMagazzino(r);
      if (!CodiceValido(r->Riga.DistintaBase) && !(prodotto && ControllaDistinta(prodotto->CodiceInt))) continue;
      f(r, prodotto, q, m);
    }
  };
  righe([&](RecRigaDoc*, ELEM* prodotto, double q, int m) {
    if (!prodotto) return;
    preso[prodotto] -= q;
    fatto[{prodotto, m}] += q;
  });
  righe([&](RecRigaDoc* r, ELEM* prodotto, double q, int m) { esplodi(r->Riga.DistintaBase, prodotto, q, m, 1); });
  for (const Fabbisogno& f : fabbisogni) {
    const auto f2 = fatto.find({f.Articolo, f.Magazzino});
    const double qui = giacenza(f.Articolo, f.Magazzino) + (f2 == fatto.end() ? 0 : f2->second);
    if (ArrotondaNumero(fq, qui - f.Quantita) >= 0) continue;
    ComponenteAltroMagazzino c{.Codice = f.Codice, .Magazzino = f.Magazzino, .Giacenza = qui, .Richiesto = f.Quantita};
    for (int m = 1; m <= magazzini; ++m) {
      if (m == f.Magazzino) continue;
      const double altrove = giacenza(f.Articolo, m);
      if (altrove > 0) c.Altri.emplace_back(m, altrove);
    }
    if (!c.Altri.empty()) esito.push_back(std::move(c));
  }
  return esito;
}

namespace qoglRegMag {

double NumeroCampoDef(RecArchivio* a, const std::string& testo, int def, bool& letto) {
  const int c = TrovaCampoDef(a, def);
  double v = 0;
  letto = c >= 1 && c <= a->Arita && EstraiValoreCampo(a, v, testo, c);
  return letto ? v : 0;
}

void ScriviNumeroDef(RecArchivio* a, std::string& testo, int def, int formato, double v) {
  const int c = TrovaCampoDef(a, def);
  if (c >= 1 && c <= a->Arita) ScriviCampo(a, testo, FormattaNumero(FormatoCampoArticolo(c, formato), false, v), c);
}

}  // namespace qoglRegMag

CaricoIniziale PreparaCaricoIniziale(RecArchivio* a, std::string& testo) {
  CaricoIniziale c;
  if (!a || a != ArchArticoli) return c;
  bool letto = false;
  c.Qta = qoglRegMag::NumeroCampoDef(a, testo, 22, letto);
  if (!letto || NumeroZero(c.Qta)) return {};
  const double costo = qoglRegMag::NumeroCampoDef(a, testo, 28, letto);
  double fattoreIva = 1;
  if (ParametriSys.CostiIvaCompresaOk) {
    const double iva = qoglRegMag::NumeroCampoDef(a, testo, 5, letto);
    if (letto) fattoreIva = CalcolaFattoreIva(iva);
  }
  c.Costo = Dividi(costo, fattoreIva);
  // The load figures as a load's posting leaves them: what was typed in them, plus this load.
  bool q32 = false, v33 = false;
  const double ql = qoglRegMag::NumeroCampoDef(a, testo, 32, q32) + c.Qta;
  const double vl = qoglRegMag::NumeroCampoDef(a, testo, 33, v33) + c.Qta * c.Costo;
  if (TrovaCampoDef(a, 32) > 0 && TrovaCampoDef(a, 33) > 0) {
    qoglRegMag::ScriviNumeroDef(a, testo, 32, ParametriSys.FormatoQuantita, ql);
    qoglRegMag::ScriviNumeroDef(a, testo, 33, ParametriSys.FormatoImporti, vl);
    qoglRegMag::ScriviNumeroDef(a, testo, 31, ParametriSys.FormatoPrezzi, Dividi(vl, ql) * fattoreIva);
  }
  // The rest a load's posting writes: a new item holds no stock before it, so its current
  // average is the load's cost, and the quantity is the last one supplied. A figure typed in
  // either is kept.
  bool m52 = false, q27 = false;
  if (NumeroZero(qoglRegMag::NumeroCampoDef(a, testo, 52, m52)) && NumeroNonZero(c.Costo))
    qoglRegMag::ScriviNumeroDef(a, testo, 52, LeggiDecimaliPrezzo(), c.Costo * fattoreIva);
  if (NumeroZero(qoglRegMag::NumeroCampoDef(a, testo, 27, q27)))
    qoglRegMag::ScriviNumeroDef(a, testo, 27, ParametriSys.FormatoQuantita, c.Qta);
  return c;
}

bool MovimentoCaricoIniziale(const RecMovMag& m) {
  return m.TipoMov == MovCaricoManuale && TogliSpazi(m.NumDoc).empty() && TogliSpazi(m.Nominativo) == kNomeCaricoIniziale;
}

void RegistraCaricoIniziale(RecArchivio* a, const std::string& testo, const CaricoIniziale& c, int giorno, int mese,
                            int anno) {
  const std::string nominativo = kNomeCaricoIniziale;
  if (!a || NumeroZero(c.Qta)) return;
  auto campo = [a, &testo](int def) {
    std::string v;
    EstraiCampoDef(a, testo, def, v);
    return TogliSpazi(v);
  };
  const std::string codice = campo(1), descrizione = campo(3), unita = campo(4);
  TMovimentiDocumento movimenti;
  movimenti.Aggiungi(MovimentoVariazioneQta(MovInsArticolo, giorno, mese, anno, c.Qta, 0, c.Qta, codice, descrizione,
                                            unita, "", nominativo, 0, 0, 0, 0),
                     true);
  RecMovMag m = MovimentoCaricoManuale(giorno, mese, anno, c.Qta, c.Costo, codice, descrizione, unita, "", nominativo);
  m.RegolaArticolo = kRegolaArticoloEsatta;
  movimenti.Aggiungi(m, false);
  movimenti.Scrivi();
}

int32_t AggiungiElementoNuovo(RecArchivio* a, std::string& testo, int32_t& codice) {
  const CaricoIniziale carico = PreparaCaricoIniziale(a, testo);
  if (NumeroZero(carico.Qta)) return AggiungiAnagrafica(a, testo, codice);
  std::string cod;
  EstraiCampoDef(a, testo, 1, cod);
  TRegistrazione registrazione("Inserimento dell'articolo " + TogliSpazi(cod));
  if (!registrazione.Attiva()) return -1;
  const int32_t numRec = AggiungiAnagrafica(a, testo, codice);
  if (numRec < 0) return -1;
  RegistraCaricoIniziale(a, testo, carico, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi);
  return registrazione.Conferma() ? numRec : -1;
}

void RegistraCambioGiacenzaRecord(RecArchivio* a, const std::string& prima, const std::string& dopo) {
  if (!a || a != ArchArticoli || TrovaCampoDef(a, 22) <= 0) return;
  auto campo = [a](const std::string& testo, int def) {
    std::string v;
    EstraiCampoDef(a, testo, def, v);
    return TogliSpazi(v);
  };
  const std::string qtaPrima = campo(prima, 22), qtaDopo = campo(dopo, 22);
  if (qtaPrima == qtaDopo) return;
  RegistraVariazioneQta(MovModRapida, DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi, "", qtaPrima, qtaDopo,
                        campo(dopo, 1), campo(dopo, 3), campo(dopo, 4), "", "Modifica Rapida dell’Anagrafica");
}
