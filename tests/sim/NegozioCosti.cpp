// The simulator's roads of the items' costs: one item bought in several purchase delivery notes
// (the transfer then invoices them in one deferred invoice, one line per note), an item typed with
// its stock and its cost, the production cost update by each of its three costs over a bill whose
// component is itself made (KS: one KP and two I1).
//
// The invariant: each item's "Costo Ultimo" with its date, "Costo Penultimo" and "Costo Medio
// Attuale" equal a replay of the journal's loads in the order the steps posted them, from what was
// typed by hand or written by the cost update, under the posting's rules: a load at a cost other
// than the last one shifts the history; the average weighs a load's pieces against the stock before
// the posting (a deferred invoice's goods came with their notes, so against the stock without all
// its lines), a production load weighs in at the cost it loads, a credit note takes its pieces out
// at their cost, an undone posting leaves the costs as if it had never been made, and each figure
// is rounded to its field's decimals as it is stored. "Costo Medio Storico" is the loaded value over
// the loaded quantity.
#include "sim/Negozio.h"

#include "archive/qoglProd.h"
#include "archive/qoglRegMag.h"
#include "warehouse/qoPrCost.h"
#include "warehouse/qoPrCostForm.h"

namespace Simulatore_test {

namespace {

// The made part of a made part: KS takes one KP (made of I1 and I2) and two I1.
constexpr const char *kComposto = "KS", *kCodiceComposto = "KS", *kDescrizioneComposto = "KIT SERIE";
constexpr std::pair<const char*, double> kDistintaComposto[] = {{"KP", 1}, {"I1", 2}};
constexpr std::pair<const char*, double> kDistintaKit[] = {{"I1", 2}, {"I2", 3}};

// What a journal movement does to the stock when it is written: a deferred load or sale (kinds 0
// and 3) moved it with its delivery note.
double EffettoSulCosto(int tipo, double q) {
  switch (tipo) {
    case MovCaricoImmediato:
    case MovCaricoManuale:
    case MovCaricoProduzione:
      return q;
    case MovVenditaImmediata:
    case MovVenditaManuale:
    case MovScaricoProduzione:
      return -q;
    default:
      return 0;
  }
}

// A figure as the item's field stores it: at that field's decimals.
double CostoMemorizzato(int def, double x) {
  return ArrotondaCodice(FormatoCampoArticolo(TrovaCampoDef(ArchArticoli, def), LeggiDecimaliPrezzo()), x);
}

int DataCosto(int g, int me, int an) { return an * 10000 + me * 100 + g; }

// The date an item's date field holds (yyyymmdd), 0 when blank.
int DataDelCampo(const std::string& codice, int def) {
  ELEM* e = CercaArticolo(codice, 1);
  if (!e || TrovaCampoDef(ArchArticoli, def) <= 0 || !ApriArchivio(ArchArticoli, true, true)) return 0;
  std::string t, v;
  LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
  CHIUDI_ARC_REC(ArchArticoli);
  EstraiCampoDef(ArchArticoli, t, def, v);
  v = TogliSpazi(v);
  if (const size_t trattino = v.find('-'); trattino != std::string::npos) v = v.substr(0, trattino);
  int16_t g = 0, me = 0, an = 0;
  if (v.empty() || !LeggiData(v, g, me, an)) return 0;
  if (an < 100) an = static_cast<int16_t>(CompletaAnno(an));
  return DataCosto(g, me, an);
}

}  // namespace

void SimulatoreTest::CostoDigitato(const std::string& articolo, double ultimo) {
  MovimentoCosto c;
  c.articolo = articolo;
  c.mano = true;
  c.haUltimo = true;
  c.ultimo = ultimo;
  c.passo = m.costi.passo;
  m.costi.storia.push_back(c);
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniCosti() {
  std::vector<Operazione> v;
  // One item bought in two to four purchase delivery notes, each posted ("Contabilizza" with the
  // warehouse box): the transfer of the supplier's notes ("fatture da DdT fornitore") invoices
  // them together, one line per note. {name, item, quantities "4+3", unit cost}
  v.push_back({"acquisti in piu ddt", 4,
               [this](Dado& d) {
                 const ArticoloIniziale& a = kArticoli[d.Intero(0, 3)];
                 std::string q;
                 for (int i = d.Intero(2, 4); i > 0; --i) q += (q.empty() ? "" : "+") + std::to_string(d.Intero(1, 9));
                 // The supplier's price moves now and then.
                 const double costo = a.prezzo / 2 * (d.Moneta(50) ? 1 : d.Uno(std::vector<double>{0.8, 1.1, 1.4}));
                 return Passo{"acquisti in piu ddt",
                              {"DM" + std::to_string(m.costi.prossimoAcquisto), a.nome, q, Numero(std::round(costo * 100) / 100)}};
               },
               [this](const Passo& p) {
                 ++m.costi.prossimoAcquisto;
                 if (p.arg.size() < 4 || !m.codice.count(p.arg[1])) return false;
                 std::istringstream s(p.arg[2]);
                 int fatti = 0;
                 for (std::string q; std::getline(s, q, '+');) {
                   const std::vector<RigaModello> righe{{p.arg[1], std::stod(q), std::stod(p.arg[3])}};
                   const int32_t n = DigitaAcquisto(6, righe, [](TFormMfat3& d) {
                     d.CheckBox_Mag.Checked = true;
                     for (TCheckBox* b : {&d.CheckBox_ec, &d.CheckBox_Pn, &d.CheckBox_Sc, &d.CheckBox_conf}) b->Checked = false;
                     AbilitaContabilizzazione();
                     d.BtnContabilizza.Click();
                   }, {});
                   if (n <= 0) return NonFatto(p.arg[0] + " non è stato salvato");
                   const Letto l = Leggi(6, n);
                   if (!(l.testata.Aggiornamenti & 1)) return NonFatto(p.arg[0] + " non è stato caricato in magazzino");
                   m.giacenza[p.arg[1]] += std::stod(q);
                   m.mag.ddt[p.arg[0] + "." + std::to_string(++fatti)] = {n, l.testata.TotaleImponibile, false, AnnoOggi()};
                 }
                 return true;
               }});
  // The production cost update ("Aggiornamento Costo di Produzione") of every item, "Costo ultimo"
  // and the bills' costs ticked, by the cost drawn: 0 "Ultimo", 1 "Medio attuale", 2 "Medio
  // storico". A made item costs what its bill's components cost by that cost, a component that is
  // itself made by its own cost worked out the same way; the result is its new "Costo Ultimo".
  v.push_back({"costo di produzione", 2,
               [](Dado& d) { return Passo{"costo di produzione", {std::to_string(d.Intero(0, 2))}}; },
               [this](const Passo& p) {
                 const int scelta = std::stoi(p.arg[0]);
                 const int campo = scelta == 0 ? 28 : scelta == 1 ? 52 : 31;
                 auto costo = [&](const std::string& nome) {
                   return ArrotondaNumero(ParametriSys.FormatoCosti, CampoArticolo(m.codice[nome], campo));
                 };
                 // By hand: the kit from its components, then KS from the kit's new cost.
                 double kit = 0;
                 for (const auto& [c, q] : kDistintaKit) kit += q * costo(c);
                 kit = ArrotondaNumero(ParametriSys.FormatoCosti, kit);
                 double composto = 0;
                 for (const auto& [c, q] : kDistintaComposto) composto += q * (std::string(c) == "KP" ? kit : costo(c));
                 composto = ArrotondaNumero(ParametriSys.FormatoCosti, composto);
                 qortest::Script<TFormPrCost>([scelta](TFormPrCost& f) {
                   f.CheckBox_Cultm.Checked = true;
                   f.CheckBox_CstDb.Checked = true;
                   f.CheckBoxClick();
                   f.RadioGroup1.ItemIndex = scelta;
                   f.Button_agg.Click();
                   f.Button_chiudi.Click();
                 });
                 qortest::Rispondi(true, -1);
                 AggiornaCostoProduzione(ArchArticoli);
                 ModalDriver::Reset();
                 // A cost equal to the one stored writes nothing.
                 if (Uguali(CampoArticolo(m.codice["KP"], 28), kit) && Uguali(CampoArticolo(m.codice[kComposto], 28), composto))
                   m.rifiuto = true;
                 CostoDigitato("KP", kit);
                 CostoDigitato(kComposto, composto);
                 return true;
               }});
  // "Prezzi di vendita IVA compresa" taken off once its stretch is over.
  v.push_back({"fine iva compresa", 30,
               [this](Dado&) -> std::optional<Passo> {
                 if (!m.costi.ivaCompresa || m.costi.passo < m.costi.ivaCompresaFino) return std::nullopt;
                 return Passo{"fine iva compresa", {}};
               },
               [this](const Passo&) {
                 if (!m.costi.ivaCompresa) return false;
                 PrezziIvaCompresa(false);
                 m.costi.ivaCompresa = false;
                 return true;
               },
               false});
  return v;
}

bool SimulatoreTest::AmmessaOra(const std::string& operazione) const {
  if (!m.costi.ivaCompresa) return true;
  // Under prices with VAT: the roads whose model reads what the program stored, not the prices
  // typed (e-invoices, the accountant's export, the register), and the days going by. No sale is
  // posted meanwhile: the counter's takings are modelled at prices without VAT, and a sale posted
  // under the setting keeps its item's average sale price with VAT, which the inventory's
  // computation, run once the box is off, gives without. No invoice is collected either: the
  // agent's commission on a collection made under the setting is not the one the model works out
  // from the invoice's taxable (seed 11 at 25 steps: 0,49 for 0,60), to be looked into.
  static const std::set<std::string> kAmmesse = {"giorni", "fatturapa", "contabilita", "registro iva",
                                                 "fine iva compresa"};
  return kAmmesse.count(operazione) > 0;
}

void SimulatoreTest::InvariantiCosti(const Controlla& controlla) {
  ModelloCosti& g = m.costi;
  std::map<std::string, std::string> nomeDi;
  for (const auto& [nome, codice] : m.codice) nomeDi[Maiuscolo(TogliSpazi(codice))] = nome;
  // The journal's movements of the run's years, in their files' order.
  std::vector<MovimentoCosto> letti;
  for (int anno : Anni()) {
    if (!FileExists(PercorsoPnotaMag(anno, false)) || !ApriPnotaMag(anno, true, false)) continue;
    const int32_t n = ContaRecordPnotaMag();
    RecMovMag mv;
    for (int32_t i = 1; i < n; ++i) {
      if (!LeggiMovimentoMag(i, mv) || mv.Stato == 'A') continue;
      const std::string doc = TogliSpazi(mv.NumDoc);
      // The balances carried on 1 January and the realignment's own balance movement are written
      // straight into the journal, not posted: they move no cost.
      if (doc == "DA_RLL" || (doc == "DA_INV" && mv.Giorno == 1 && mv.Mese == 1 && TogliSpazi(mv.Nominativo) == "da inventario"))
        continue;
      auto it = nomeDi.find(Maiuscolo(TogliSpazi(mv.CodArt)));
      if (it == nomeDi.end()) continue;
      MovimentoCosto c;
      c.articolo = it->second;
      c.tipo = mv.TipoMov;
      c.qta = mv.Qta;
      c.costo = mv.Costo;
      c.data = DataCosto(mv.Giorno, mv.Mese, mv.Anno);
      c.iniziale = MovimentoCaricoIniziale(mv);
      // Goods moved between warehouses keep what they cost: the move's load is no purchase.
      c.spostamento = TogliSpazi(mv.Nominativo) == "Sposta Merce fra Magazzini";
      c.chiave = std::to_string(anno) + "|" + std::to_string(c.tipo) + "|" + std::to_string(c.data) + "|" + Numero(c.qta) +
                 "|" + Numero(c.costo) + "|" + Numero(mv.Importo) + "|" + doc + "|" + TogliSpazi(mv.Nominativo) + "|" +
                 c.articolo;
      letti.push_back(c);
    }
    ChiudiPnot(anno);
  }
  // Those gone since the last step (an undo): the later steps' stock no longer holds what they
  // moved. Those new: this step's, weighed against the stock before it.
  std::map<std::string, int> inGiornale;
  for (const MovimentoCosto& c : letti) ++inGiornale[c.chiave];
  std::map<std::string, int> tenuti;
  std::map<std::string, double> tolti;  // item -> what the entries taken out in this step moved
  std::vector<MovimentoCosto> storia;
  for (const MovimentoCosto& c : g.storia) {
    if (c.mano || ++tenuti[c.chiave] <= inGiornale[c.chiave]) {
      storia.push_back(c);
      continue;
    }
    const double effetto = EffettoSulCosto(c.tipo, c.qta);
    // Every later step of the item weighed against a stock that held this posting's goods.
    for (size_t i = &c - g.storia.data() + 1; i < g.storia.size(); ++i)
      if (g.storia[i].articolo == c.articolo && g.storia[i].passo > c.passo) g.storia[i].giacenzaPrima -= effetto;
    tolti[c.articolo] += effetto;
  }
  std::map<std::string, int> gia;
  for (const MovimentoCosto& c : storia)
    if (!c.mano) ++gia[c.chiave];
  std::map<std::string, int> visti;
  for (MovimentoCosto& c : letti) {
    if (++visti[c.chiave] <= gia[c.chiave]) continue;
    c.passo = g.passo;
    auto q = g.giacenze.find(c.articolo);
    c.giacenzaPrima = (q == g.giacenze.end() ? 0 : q->second) - tolti[c.articolo];
    storia.push_back(c);
  }
  g.storia = std::move(storia);
  // The journal's own tools (a registration's date or price corrected, the journal rewritten)
  // change registrations, not the items' costs: from there on the costs are taken as they are.
  // So does the realignment, which writes its balance straight into the journal and loads the count
  // back through the loading window at the cost typed.
  static const std::set<std::string> kStrumenti = {"modifica pnm", "riga pnm", "riscrivi pnm", "riallinea"};
  if (kStrumenti.count(g.op))
    for (const auto& [nome, codice] : m.codice) {
      MovimentoCosto c;
      c.articolo = nome;
      c.mano = c.tutto = true;
      c.passo = g.passo;
      const std::vector<std::string> campi = CampiArticolo(codice);
      const size_t n28 = static_cast<size_t>(std::max(0, TrovaCampoDef(ArchArticoli, 28)));
      c.haUltimo = n28 > 0 && n28 < campi.size() && !campi[n28].empty();
      c.ultimo = CampoArticolo(codice, 28);
      c.penultimo = CampoArticolo(codice, 29);
      c.haPenultimo = true;
      c.medio = CampoArticolo(codice, 52);
      c.haMedio = true;
      c.dataUltimo = DataDelCampo(codice, 24);
      g.storia.push_back(c);
    }
  g.op.clear();

  // The replay, item by item.
  struct Costi {
    bool haUltimo = false;
    double ultimo = 0, penultimo = 0, medio = 0;
    int data = 0;
  };
  std::map<std::string, Costi> costi;
  std::map<std::pair<std::string, int>, double> giacenza;  // (item, step) -> the stock as the step's lines go
  std::map<std::pair<std::string, int>, double> differiti;  // the deferred loads of the item in the step
  for (const MovimentoCosto& c : g.storia)
    if (!c.mano && c.tipo == MovCaricoDifferito) differiti[{c.articolo, c.passo}] += c.qta;
  for (const MovimentoCosto& c : g.storia) {
    Costi& k = costi[c.articolo];
    if (c.mano) {
      if (c.haUltimo) k.haUltimo = true, k.ultimo = c.ultimo;
      if (c.tutto) {
        k.haUltimo = c.haUltimo;
        k.penultimo = c.penultimo;
        k.medio = c.medio;
        k.data = c.dataUltimo;
      }
      continue;
    }
    const std::pair<std::string, int> chi{c.articolo, c.passo};
    // A deferred invoice's goods are in the stock already: its lines are weighed against the stock
    // without all of them, as one line would be.
    if (!giacenza.count(chi)) giacenza[chi] = c.giacenzaPrima - differiti[chi];
    double& s = giacenza[chi];
    const bool carico = (c.tipo <= MovCaricoManuale || c.tipo == MovCaricoProduzione) && !c.spostamento;
    if (!carico) {
      s += EffettoSulCosto(c.tipo, c.qta);
      continue;
    }
    if (c.tipo != MovCaricoProduzione && !c.iniziale && c.qta > 0 && c.costo != 0) {
      if (k.haUltimo && k.ultimo != c.costo) k.penultimo = k.ultimo;
      k.ultimo = CostoMemorizzato(28, c.costo);
      k.haUltimo = true;
      k.data = c.data;
    }
    const double base = std::max(s, 0.0);
    if (base + c.qta > 0.000001) k.medio = CostoMemorizzato(52, (base * k.medio + c.qta * c.costo) / (base + c.qta));
    s += c.qta;
  }

  auto diverso = [](const char* invariante, const std::string& chi, const char* campo, double tenuto,
                    double atteso) -> std::optional<Rottura> {
    if (std::fabs(tenuto - atteso) < 0.000001 || (std::isnan(tenuto) && atteso == 0)) return std::nullopt;
    return Rottura{0, invariante, chi + ": " + campo + " " + Numero(tenuto) + ", i carichi del giornale danno " + Numero(atteso)};
  };
  // The last cost, its date and the one before it.
  controlla("costo ultimo (rilettura del giornale)", [&]() -> std::optional<Rottura> {
    const char* nome_ = "costo ultimo (rilettura del giornale)";
    for (const auto& [nome, codice] : m.codice) {
      const Costi& k = costi[nome];
      const std::string chi = nome + " (" + codice + ")";
      if (auto r = diverso(nome_, chi, "Costo Ultimo", CampoArticolo(codice, 28), k.ultimo)) return r;
      if (auto r = diverso(nome_, chi, "Costo Penultimo", CampoArticolo(codice, 29), k.penultimo)) return r;
      if (k.data != 0 && DataDelCampo(codice, 24) != k.data)
        return Rottura{0, nome_,
                       chi + ": data del Costo Ultimo " + std::to_string(DataDelCampo(codice, 24)) + ", l'ultimo carico è del " +
                           std::to_string(k.data)};
    }
    return std::nullopt;
  });
  controlla("costo medio attuale (rilettura del giornale)", [&]() -> std::optional<Rottura> {
    for (const auto& [nome, codice] : m.codice)
      if (auto r = diverso("costo medio attuale (rilettura del giornale)", nome + " (" + codice + ")", "Costo Medio Attuale",
                           CampoArticolo(codice, 52), costi[nome].medio))
        return r;
    return std::nullopt;
  });
  // The historic average: the loaded value over the loaded quantity, as stored.
  controlla("costo medio storico", [&]() -> std::optional<Rottura> {
    for (const auto& [nome, codice] : m.codice) {
      const double ql = CampoArticolo(codice, 32), vl = CampoArticolo(codice, 33);
      if (std::fabs(ql) > 0.000001)
        if (auto r = diverso("costo medio storico", nome + " (" + codice + ")", "Costo Medio Storico", CampoArticolo(codice, 31),
                             CostoMemorizzato(31, vl / ql)))
          return r;
    }
    return std::nullopt;
  });
  for (const auto& [nome, codice] : m.codice) g.giacenze[nome] = CampoArticolo(codice, 22);
}

void SimulatoreTest::PreparaCosti() {
  // KS, made of one KP and two I1, stored as the bill editor stores it.
  qortest::AggiungiElementoProva(ArchArticoli, {{1, kCodiceComposto}, {3, kDescrizioneComposto}});
  m.codice[kComposto] = kCodiceComposto;
  m.giacenza[kComposto] = 0;
  LiberaDistinta();
  for (const auto& [c, q] : kDistintaComposto) {
    RecDistinta d;
    d.Codice = m.codice[c];
    d.Quantita = static_cast<float>(q);
    d.UnMis = "PZ";
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(m.codice[c], 1));
  }
  ASSERT_TRUE(SalvaDistinta(CercaArticolo(kCodiceComposto, 1)->CodiceInt));
  LiberaDistinta();
  for (const auto& [nome, codice] : m.codice) m.costi.giacenze[nome] = 0;
}

}  // namespace Simulatore_test
