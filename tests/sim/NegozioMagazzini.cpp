// The simulator's roads: two warehouses, realignments and the inventory's computation.
//
// With two warehouses (a setting drawn per seed) the items archive counts each item's stock in
// the two fields after "Quantità Attuale". Goods are loaded into a warehouse in the goods loading
// window (each line's warehouse in its "Cat. C o Magazzino" cell), sold from one at the counter
// (the same cell of the sale's grid) and moved from one to the other in the loading window's
// "Sposta Merce fra Magazzini". A line that names no warehouse (every other road of the
// simulator) moves "Quantità Attuale" alone: the warehouses' fields hold what was loaded into,
// sold from and moved between them by name.
//
// With one warehouse or two: "Riallinea Magazzino" followed by the count of what the shop holds
// through "Carica Merce da Inventario", and "Calcola Dati per Inventario" with the item's other
// fields updated ("Aggiornare anche gli altri campi"), per warehouse when there are two.
#include "sim/Negozio.h"

#include <algorithm>
#include <functional>

#include "archive/qoArcCar.h"
#include "archive/qoMagazz.h"
#include "archive/qoMagazzForm.h"
#include "common/qolibDate.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoCarProForm.h"
#include "documents/qoContAcq.h"
#include "documents/qofattm3InfoForm.h"
#include "shell/Qor_PgmComandi.h"
#include "warehouse/qoPnMInvForm.h"

namespace Simulatore_test {

namespace {

// What the shop pays for goods: half the sale price (the kit: 1).
double CostoDi(const std::string& nome) {
  for (const ArticoloIniziale& a : kArticoli)
    if (nome == a.nome) return a.prezzo / 2;
  return 1;
}

// A field of the items archive by its place in the record (a warehouse's stock has no predefined
// number): its text, trimmed, as the record on disk holds it.
std::string TestoCampoFisico(const std::string& codice, int campo) {
  ELEM* e = CercaArticolo(codice, 1);
  if (!e || campo <= 0 || campo > ArchArticoli->Arita || !ApriArchivio(ArchArticoli, true, true)) return "";
  std::string t, c;
  LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
  CHIUDI_ARC_REC(ArchArticoli);
  EstraiCampoRecord(ArchArticoli, t, campo, c);
  return TogliSpazi(c);
}
double NumeroCampoFisico(const std::string& codice, int campo) {
  return LeggiNumeroOZero(TestoCampoFisico(codice, campo), 14);
}
// A date field as yyyymmdd (0 blank), so that it travels as a number.
double DataCampo(const std::string& codice, int def) {
  const std::string t = TestoCampoFisico(codice, TrovaCampoDef(ArchArticoli, def));
  int16_t g = 0, me = 0, an = 0;
  if (t.empty() || !LeggiData(t, g, me, an)) return 0;
  if (an < 100) an = static_cast<int16_t>(CompletaAnno(an));
  return an * 10000.0 + me * 100 + g;
}
int CampoMagazzino(int w) { return TrovaCampoDef(ArchArticoli, 22) + w; }
int CampoInventarioMagazzino(int w) { return TrovaCampoDef(ArchArticoli, 40) + w; }

// The figures the postings keep beside the stock, as "Calcola Dati per Inventario" rebuilds them
// from the journal, with the names the invariants give them. "Venduto medio giornaliero" is not
// among them: the posting divides by the days from the first sale to the last, the rebuild by
// the days from the first sale to today.
struct FiguraInventario {
  int def;
  const char* nome;
  bool data;
};
constexpr FiguraInventario kFigure[] = {
    {31, "Costo Medio Storico", false}, {32, "Carico Quantità", false},     {33, "Carico Valore", false},
    {34, "Venduto Quantità", false},    {35, "Venduto Valore", false},      {36, "Prezzo Medio Vendita", false},
    {38, "Data Prima Vendita", true},   {39, "Data Ultima Vendita", true}};

double Figura(const std::string& codice, const FiguraInventario& f) {
  return f.data ? DataCampo(codice, f.def) : NumeroCampoFisico(codice, TrovaCampoDef(ArchArticoli, f.def));
}

// Each line's warehouse as a step holds it ("1,2,1"), and back onto the lines.
std::string MagazziniTesto(const std::vector<RigaModello>& righe) {
  std::string t;
  for (const RigaModello& r : righe) t += (t.empty() ? "" : ",") + std::to_string(r.magazzino);
  return t;
}
std::vector<RigaModello> ConMagazzini(std::vector<RigaModello> righe, const std::string& testo) {
  std::istringstream s(testo);
  std::string w;
  for (RigaModello& r : righe)
    if (std::getline(s, w, ',')) r.magazzino = std::stoi(w);
  return righe;
}
// Each line's warehouse drawn, and the road that gives it (SimulatoreTest::MagazziniInDettaglio):
// "attivo" gives every line one.
std::string MagazziniCasuali(Dado& d, std::vector<RigaModello>& righe) {
  const int via = d.Intero(0, 2);
  const int uno = d.Intero(1, 2);
  for (RigaModello& r : righe) r.magazzino = via == 2 ? uno : d.Intero(1, 2);
  return via == 0 ? "cella" : via == 1 ? "scelta" : "attivo";
}
std::vector<RigaModello> SenzaMagazzino(std::vector<RigaModello> righe) {
  for (RigaModello& r : righe) r.magazzino = 0;
  return righe;
}

std::string Impronta(const std::string& percorso) {
  std::error_code ec;
  if (!std::filesystem::exists(percorso, ec)) return "-";
  return std::to_string(std::hash<std::string>{}(qortest::ReadFileBytes(percorso)));
}

}  // namespace

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniMagazzini() {
  std::vector<Operazione> v;
  ModelloMagazzini& g = m.magaz;
  const bool due = imp.magazzini == 2;
  auto articolo = [](Dado& d) { return std::string(kArticoli[d.Intero(0, 3)].nome); };
  auto quantitaMagazzini = [this](const std::string& nome) {
    return std::pair{NumeroCampoFisico(m.codice[nome], CampoMagazzino(1)), NumeroCampoFisico(m.codice[nome], CampoMagazzino(2))};
  };

  // Goods moved from one warehouse to the other: the loading window's "Sposta Merce fra
  // Magazzini", the line typed, "Sposta", the two warehouses chosen in the warehouse window,
  // "Sposta" and "Sì". The move changes no stock but the two warehouses'.
  v.push_back({"sposta", due ? 5 : 0,
               [&g, articolo](Dado& d) {
                 const int da = d.Intero(1, 2);
                 return Passo{"sposta", {"SP" + std::to_string(g.prossimoSpostamento), articolo(d),
                                         std::to_string(d.Intero(1, 4)), std::to_string(da), std::to_string(3 - da)}};
               },
               [this, &g, quantitaMagazzini](const Passo& p) {
                 if (imp.magazzini != 2) return false;
                 ++g.prossimoSpostamento;
                 const std::string nome = p.arg[1];
                 const double q = std::stod(p.arg[2]);
                 const int da = std::stoi(p.arg[3]), a = std::stoi(p.arg[4]);
                 const double totalePrima = CampoArticolo(m.codice[nome], 22);
                 const auto [m1, m2] = quantitaMagazzini(nome);
                 bool fatto = false;
                 qortest::Script<TFormCarPro>([&](TFormCarPro& f) {
                   f.JvSg.Cells(ccCodice, 1) = m.codice[nome];
                   f.JvSg.Cells(ccDescrizione, 1) = DescrizioneArticolo(nome);
                   f.JvSg.Cells(ccQuantita, 1) = TogliSpazi(FormattaNumero(14, false, q));
                   AbilitaComandiCarico(f);
                   qortest::Script<TFormMagazz>([da, a](TFormMagazz& w) {
                     w.StringGrid1.Cells(w.ColonnaScarico(), 1) = std::to_string(da);
                     w.StringGrid1.Cells(w.ColonnaCarico(), 1) = std::to_string(a);
                     qortest::Rispondi(true);
                     w.BitBtn1.Click();
                   });
                   f.Button_Sposta.Click();
                   fatto = f.ModalResult != mrNone;
                   if (fatto) return;
                   for (int i = 1; i < f.JvSg.RowCount(); ++i) f.JvSg.Cells(ccCodice, i) = f.JvSg.Cells(ccDescrizione, i) = "";
                   f.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 ApriCaricoProdotti(2);
                 ModalDriver::Reset();
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (!fatto) return NonFatto("lo spostamento non è stato registrato");
                 g.magazzino[nome][da] -= q;
                 g.magazzino[nome][a] += q;
                 // The move carries its quantity unchanged: the total stays, the two warehouses
                 // trade what was moved.
                 const double totaleDopo = CampoArticolo(m.codice[nome], 22);
                 const auto [d1, d2] = quantitaMagazzini(nome);
                 const double atteso1 = m1 + (da == 1 ? -q : q), atteso2 = m2 + (da == 2 ? -q : q);
                 if (!Uguali(totaleDopo, totalePrima) || !Uguali(d1, atteso1) || !Uguali(d2, atteso2))
                   m.rotture.push_back({0, "valore dello spostamento fra magazzini",
                                        nome + " (" + m.codice[nome] + ") " + Numero(q) + " dal magazzino " +
                                            std::to_string(da) + " al " + std::to_string(a) + ": Quantità Attuale " +
                                            Numero(totalePrima) + " -> " + Numero(totaleDopo) + ", magazzini " +
                                            Numero(m1) + "/" + Numero(m2) + " -> " + Numero(d1) + "/" + Numero(d2) +
                                            ", attesi " + Numero(atteso1) + "/" + Numero(atteso2)});
                 return true;
               }});
  // Goods loaded into one warehouse: the goods loading window, each line's warehouse typed in
  // its "Cat. C o Magazzino" cell, "Agg.Esci".
  v.push_back({"carico in magazzino", due ? 4 : 0,
               [this, &g](Dado& d) {
                 std::vector<RigaModello> r = RigheCasuali(d, 2);
                 for (RigaModello& x : r) x.prezzo = CostoDi(x.articolo);
                 return Passo{"carico in magazzino", {"CW" + std::to_string(g.prossimoCarico), std::to_string(d.Intero(1, 2)),
                                                      RigheTesto(r)}};
               },
               [this, &g](const Passo& p) {
                 if (imp.magazzini != 2) return false;
                 ++g.prossimoCarico;
                 const int w = std::stoi(p.arg[1]);
                 auto righe = RigheDaTesto(p.arg[2]);
                 for (RigaModello& x : righe) x.magazzino = w;
                 if (CaricoMerce(0, righe, false))
                   for (const RigaModello& x : righe) {
                     m.giacenza[x.articolo] += x.quantita;
                     g.magazzino[x.articolo][w] += x.quantita;
                   }
                 return true;
               }});
  // A counter sale from one warehouse: each line's warehouse in its "Cat. C o Magazzino" cell,
  // "Aggiorna".
  v.push_back({"vendita da magazzino", due ? 4 : 0,
               [this, &g](Dado& d) -> std::optional<Passo> {
                 // The window would bring the suspended sale back into this one.
                 if (m.haSospesa) return std::nullopt;
                 return Passo{"vendita da magazzino", {"VW" + std::to_string(g.prossimaVendita), std::to_string(d.Intero(1, 2)),
                                                       RigheTesto(RigheCasuali(d, 2))}};
               },
               [this, &g](const Passo& p) {
                 if (imp.magazzini != 2 || m.haSospesa) return false;
                 ++g.prossimaVendita;
                 const int w = std::stoi(p.arg[1]);
                 const auto righe = RigheDaTesto(p.arg[2]);
                 bool fatto = false;
                 qortest::Script<TFormVenDet>([&](TFormVenDet& f) {
                   int r = ContaRigheVendita(f);
                   for (const RigaModello& x : righe) {
                     ++r;
                     f.JvSg.Cells(cvCodice, r) = m.codice[x.articolo];
                     f.JvSg.Cells(cvDescrizione, r) = DescrizioneArticolo(x.articolo);
                     f.JvSg.Cells(cvQuantita, r) = TogliSpazi(FormattaNumero(14, false, x.quantita));
                     f.JvSg.Cells(cvPrezzo, r) = Importo(x.prezzo);
                     f.JvSg.Cells(cvIva, r) = "22";
                     f.JvSg.Cells(cvCatC, r) = std::to_string(w);
                     bool errore = false;
                     CalcolaImportoRigaGriglia(f, r, errore);
                   }
                   CalcolaTotaliVendita(f);
                   f.Button_Aggiorna.Click();
                   fatto = ContaRigheVendita(f) == 0;
                   if (f.ModalResult != mrNone) return;
                   for (int i = 1; i < f.JvSg.RowCount(); ++i) f.JvSg.Cells(cvCodice, i) = f.JvSg.Cells(cvDescrizione, i) = "";
                   f.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 ApriVenditaDettaglio(true);
                 ModalDriver::Reset();
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (fatto)
                   for (const RigaModello& x : righe) {
                     m.giacenza[x.articolo] -= x.quantita;
                     g.magazzino[x.articolo][w] -= x.quantita;
                   }
                 return true;
               }});
  // A sales document typed with each line's warehouse, by one of the roads of MagazziniInDettaglio
  // drawn: an invoice ("fattura", posted to the warehouse by "Stampa" with "Magazzino" ticked) or
  // a delivery note ("ddt", invoiced later by "fatturazione" and posted then). The lines take
  // their stock from the warehouse they name; the model keeps it with the invoice's lines.
  v.push_back({"documento da magazzino", due ? 5 : 0,
               [this, &g](Dado& d) {
                 const bool fattura = d.Moneta(50);
                 const std::string cliente = kClienti[d.Intero(0, 2)].nome;
                 std::vector<RigaModello> r = RigheCasuali(d, 2);
                 const std::string via = MagazziniCasuali(d, r);
                 return Passo{"documento da magazzino", {(fattura ? "FM" : "DM") + std::to_string(g.prossimoDocumento),
                                                         fattura ? "fattura" : "ddt", cliente, RigheTesto(r),
                                                         MagazziniTesto(r), via}};
               },
               [this, &g](const Passo& p) {
                 if (imp.magazzini != 2) return false;
                 ++g.prossimoDocumento;
                 const bool fattura = p.arg[1] == "fattura";
                 const std::string& cliente = p.arg[2];
                 const auto righe = ConMagazzini(RigheDaTesto(p.arg[3]), p.arg[4]);
                 const std::string via = p.arg[5];
                 const std::string agente = Cliente(cliente).agente;
                 const int32_t n = Digita(
                     fattura ? 1 : 2, cliente, via == "cella" ? righe : SenzaMagazzino(righe),
                     [fattura, agente](RecTestataDoc& t) {
                       if (fattura) t.Risposte[3] = agente;
                     },
                     [this, righe, via](TFormMfat3& d) { MagazziniInDettaglio(d, righe, via); });
                 if (n <= 0) return NonFatto(p.arg[0] + " non è stato salvato");
                 if (fattura) {
                   StampaFatturaDigitata(p.arg[0], n, cliente, righe);
                   return true;
                 }
                 DdtModello dd;
                 dd.numero = n;
                 dd.anno = AnnoOggi();
                 dd.cliente = cliente;
                 const Letto l = Leggi(2, n);
                 dd.totale = l.testata.TotaleDocumento;
                 dd.imponibile = l.testata.TotaleImponibile;
                 m.ddt[p.arg[0]] = dd;
                 for (const RigaModello& r : righe) g.righe[p.arg[0]][{r.articolo, r.magazzino}] += r.quantita;
                 return true;
               }});
  // A purchase document typed with each line's warehouse (the same roads): a delivery note
  // ("ddt") or an immediate invoice ("fattura"), posted with the warehouse box ticked alone
  // ("Contabilizza"). Its lines load the warehouses they name.
  v.push_back({"acquisto in magazzino", due ? 4 : 0,
               [this, &g](Dado& d) {
                 const bool ddt = d.Moneta(60);
                 std::vector<RigaModello> r = RigheCasuali(d, 2);
                 for (RigaModello& x : r) x.prezzo = CostoDi(x.articolo);
                 const std::string via = MagazziniCasuali(d, r);
                 return Passo{"acquisto in magazzino", {"AM" + std::to_string(g.prossimoDocumento), ddt ? "ddt" : "fattura",
                                                        RigheTesto(r), MagazziniTesto(r), via}};
               },
               [this, &g](const Passo& p) {
                 if (imp.magazzini != 2) return false;
                 ++g.prossimoDocumento;
                 const bool ddt = p.arg[1] == "ddt";
                 const TipoDocumento tipo = ddt ? 6 : 5;
                 const auto righe = ConMagazzini(RigheDaTesto(p.arg[2]), p.arg[3]);
                 const std::string via = p.arg[4], numero = p.arg[0];
                 const int32_t n = DigitaAcquisto(
                     tipo, via == "cella" ? righe : SenzaMagazzino(righe),
                     [this, righe, via](TFormMfat3& d) {
                       MagazziniInDettaglio(d, righe, via);
                       d.CheckBox_Mag.Checked = true;
                       for (TCheckBox* b : {&d.CheckBox_ec, &d.CheckBox_Pn, &d.CheckBox_Sc, &d.CheckBox_conf}) b->Checked = false;
                       AbilitaContabilizzazione();
                       d.BtnContabilizza.Click();
                     },
                     [ddt, numero](RecTestataDoc& t) {
                       if (ddt) return;
                       t.SottoTipo = 3;  // "Fattura Immediata": it brings the goods
                       t.NumeroDocTesto = numero;
                     });
                 if (n <= 0) return NonFatto(p.arg[0] + " non è stato salvato");
                 const Letto l = Leggi(tipo, n);
                 if (l.esiste && (l.testata.Aggiornamenti & 1) != 0)
                   for (const RigaModello& r : righe) {
                     m.giacenza[r.articolo] += r.quantita;
                     g.magazzino[r.articolo][r.magazzino] += r.quantita;
                   }
                 for (const RigaModello& r : righe) g.righe[numero][{r.articolo, r.magazzino}] += r.quantita;
                 if (ddt)
                   m.mag.ddt[numero] = {n, l.testata.TotaleImponibile, false, AnnoOggi()};
                 else if ((l.testata.Aggiornamenti & 1) != 0)
                   g.acquisti[numero] = {n, AnnoOggi()};
                 return true;
               }});
  // One of those purchase invoices deleted with its warehouse posting ("Cancella Documento",
  // "Magazzino" ticked): its lines leave the warehouses they loaded.
  v.push_back({"annulla acquisto", due ? 2 : 0,
               [&g](Dado& d) -> std::optional<Passo> {
                 if (g.acquisti.empty()) return std::nullopt;
                 auto it = g.acquisti.begin();
                 std::advance(it, d.Intero(0, static_cast<int>(g.acquisti.size()) - 1));
                 return Passo{"annulla acquisto", {it->first}};
               },
               [this, &g](const Passo& p) {
                 auto it = g.acquisti.find(p.arg[0]);
                 if (imp.magazzini != 2 || it == g.acquisti.end()) return false;
                 if (!CancellaFattura(5, it->second.second, it->second.first)) return true;
                 for (const auto& [chiave, q] : g.righe[p.arg[0]]) {
                   m.giacenza[chiave.first] -= q;
                   g.magazzino[chiave.first][chiave.second] -= q;
                 }
                 g.acquisti.erase(it);
                 return true;
               }});
  // The figures every item keeps beside its stock, read before and after an operation that must
  // leave them as they were ("nome#figura").
  // carichi: with the load's value and average cost, without the sale dates. The load and sale
  // figures only while they are what this year's journal alone gives (soloAnno): after the year's
  // turn they run on across it, the carried stock is a load of the new journal that no posting
  // made, and the realignment and the inventory's computation make them this year's by design.
  auto fotografia = [this](bool carichi) {
    std::map<std::string, double> f;
    for (const auto& [nome, codice] : m.codice) {
      f[nome + "#Quantità Attuale"] = CampoArticolo(codice, 22);
      f[nome + "#Impegnato"] = CampoArticolo(codice, 47);
      f[nome + "#In arrivo"] = CampoArticolo(codice, 49);
      if (imp.magazzini == 2)
        for (int w : {1, 2}) f[nome + "#Magazzino " + std::to_string(w)] = NumeroCampoFisico(codice, CampoMagazzino(w));
      if (m.magaz.soloAnno)
        for (const FiguraInventario& x : kFigure)
          if ((carichi || (x.def != 31 && x.def != 33)) && !(carichi && x.data)) f[nome + "#" + x.nome] = Figura(codice, x);
    }
    return f;
  };
  auto confronta = [this](const char* invariante, const std::string& cosa, const std::map<std::string, double>& prima,
                          const std::map<std::string, double>& dopo) {
    for (const auto& [k, x] : prima) {
      auto it = dopo.find(k);
      const double y = it == dopo.end() ? NAN : it->second;
      if (Uguali(x, y)) continue;
      // The average sale price rebuilt from unrounded values (see "dati inventario (ricalcolo)").
      const std::string medio = "#Prezzo Medio Vendita";
      if (k.size() > medio.size() && k.compare(k.size() - medio.size(), medio.size(), medio) == 0) {
        auto q = prima.find(k.substr(0, k.size() - medio.size()) + "#Venduto Quantità");
        const double venduto = q == prima.end() ? 0 : std::fabs(q->second);
        if (venduto > 0 && std::fabs(x - y) < kTolleranza * std::max(1.0, 1.25 / venduto)) continue;
      }
      m.rotture.push_back({0, invariante, cosa + ": " + k + " era " + Numero(x) + ", ora " + Numero(y)});
      return;
    }
  };
  // "Riallinea Magazzino" dated today, "Sì"; then the count of what the shop holds (the model's
  // stock of every item) typed into "Carica Merce da Inventario", "Agg.Esci". A realignment of
  // figures that agree changes none: the stock, the warehouses, what is committed and incoming,
  // what was loaded and sold. The load's value and average cost are left out by name: the
  // realignment takes the stock out at the average cost and the count brings it back at the
  // cost typed.
  //
  // The realignment asks first that no delivery note posted to stock waits for its invoice (its
  // goods are in the store and not yet in the journal, which the invoice writes): the shop runs it
  // when its suppliers' notes are invoiced, its own notes posted to stock have their deferred
  // invoice posted, and no note of its own waits to be posted after its deferred invoice.
  auto ddtAperti = [this] {
    for (const auto& [k, dd] : m.mag.ddt)
      if (!dd.fatturato) return true;
    for (const auto& [k, dd] : m.ddt) {
      auto f = m.fatture.find(dd.fattura);
      const bool fattura = dd.fatturato && f != m.fatture.end();
      if (dd.scaricato && !(fattura && f->second.postata)) return true;
      // Not posted, in a posted deferred invoice: its goods are in the store and out of the journal.
      if (!dd.scaricato && fattura && f->second.differita && f->second.postata) return true;
    }
    return false;
  };
  v.push_back({"riallinea", 2,
               [ddtAperti](Dado&) -> std::optional<Passo> {
                 if (ddtAperti()) return std::nullopt;
                 return Passo{"riallinea", {}};
               },
               [this, fotografia, confronta, ddtAperti](const Passo&) {
                 if (ddtAperti()) return false;
                 const auto prima = fotografia(false);
                 qortest::Script<TFormRialMag>([](TFormRialMag& d) { d.Button_Avvia.Click(); });
                 qortest::Rispondi(true, -1);
                 RiallineaMagazzino();
                 ModalDriver::Reset();
                 std::vector<std::string> contati;
                 for (const auto& [nome, q] : m.giacenza)
                   if (!Uguali(q, 0)) contati.push_back(nome);
                 // The count names no warehouse: the realignment leaves the warehouses' fields
                 // as they were and brings "Quantità Attuale" back alone.
                 std::vector<RigaModello> conteggio;
                 for (const std::string& nome : contati) conteggio.push_back({nome, m.giacenza[nome], CostoDi(nome)});
                 const bool fatto = contati.empty() || CaricoMerce(1, conteggio, true);
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (!fatto)
                   m.rotture.push_back({0, "riallineamento", "\"Carica Merce da Inventario\" non ha caricato il conteggio"});
                 confronta("riallineamento", "dopo \"Riallinea Magazzino\" e il conteggio", prima, fotografia(false));
                 m.magaz.basePendente = true;
                 return true;
               }});
  // "Calcola Dati per Inventario" of the year into "Quantità Inventario" (with two warehouses:
  // into each warehouse's inventory quantity, warehouse 1 then 2 "in successione", then the item's
  // whole), the averages into "Costo Medio Inventario", "Aggiornare anche gli altri campi" ticked.
  // What the postings kept is what the journal gives: nothing they keep changes, while the figures
  // are this year's journal's alone (after a turn the computation makes them this year's, as the
  // realignment does: the rebuild after the step says what they then are). The first and last
  // sale's dates are left to "date di vendita (ricalcolo)", the same rebuild on a copy after every
  // step.
  v.push_back({"calcola inventario", 3,
               [](Dado&) -> std::optional<Passo> { return Passo{"calcola inventario", {}}; },
               [this, fotografia, confronta](const Passo&) {
                 const auto prima = fotografia(true);
                 CalcolaInventario(AnnoOggi());
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 confronta("calcolo dell'inventario", "dopo \"Calcola Dati per Inventario\"", prima, fotografia(true));
                 m.magaz.basePendente = true;
                 return true;
               }});
  return v;
}

// The goods loading window (modo 0 "Carico Merce", 1 "Carica Merce da Inventario"): the lines
// typed at their cost, each line's warehouse in its "Cat. C o Magazzino" cell when it names one,
// the "Quantità Attuale" box ticked when asked, "Agg.Esci". Whether the loading was posted (the
// window emptied and closed); one refused is emptied and left.
bool SimulatoreTest::CaricoMerce(int modo, const std::vector<RigaModello>& righe, bool quantitaAttuale) {
  bool fatto = false;
  qortest::Script<TFormCarPro>([&](TFormCarPro& f) {
    int r = 1;
    for (const RigaModello& x : righe) {
      f.JvSg.Cells(ccCodice, r) = m.codice[x.articolo];
      f.JvSg.Cells(ccDescrizione, r) = DescrizioneArticolo(x.articolo);
      f.JvSg.Cells(ccQuantita, r) = TogliSpazi(FormattaNumero(14, false, x.quantita));
      f.JvSg.Cells(ccCosto, r) = Importo(x.prezzo);
      f.JvSg.Cells(ccIva, r) = "22";
      if (x.magazzino != 0) f.JvSg.Cells(ccCatC, r) = std::to_string(x.magazzino);
      ++r;
    }
    if (quantitaAttuale) f.CheckBox_QtaAtt.Checked = true;
    AbilitaComandiCarico(f);
    f.Button_AggEsci.Click();
    fatto = f.ModalResult != mrNone && ContaRigheCarico(f) == 0;
    if (f.ModalResult != mrNone) return;
    for (int i = 1; i < f.JvSg.RowCount(); ++i) f.JvSg.Cells(ccCodice, i) = f.JvSg.Cells(ccDescrizione, i) = "";
    f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriCaricoProdotti(modo);
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return fatto;
}

// The lines of the detail window given their warehouses by one of the roads the window offers
// (the lines already typed, without a warehouse unless via is "cella"):
// - "cella": each line's "Cat. C o Magazzino" cell typed with the lines (nothing more here);
// - "scelta": "Scelta Magazzini", each line's warehouse typed in the warehouse window's choice
//   column ("Scarica da" for a sale, "Carica su" for a purchase), "Ok";
// - "attivo": the warehouse chosen in "Scelta Magazzino Attivo" (a click on "Mag."), "Assegnare
//   questo magazzino ai nuovi articoli ..." ticked, "OK"; then each line's code typed again and
//   looked up with Enter, which fills the line from the item and the active warehouse, and its
//   quantity and price typed again (every line takes the first line's warehouse).
void SimulatoreTest::MagazziniInDettaglio(TFormMfat3& d, const std::vector<RigaModello>& righe, const std::string& via) {
  if (via == "scelta") {
    qortest::Script<TFormMagazz>([&righe](TFormMagazz& w) {
      for (size_t i = 0; i < righe.size(); ++i)
        w.StringGrid1.Cells(w.ColonnaScarico(), static_cast<int>(i) + 1) = std::to_string(righe[i].magazzino);
      w.BitBtn1.Click();
    });
    d.Articoli1->Find("Scelta Magazzini")->Click();
  } else if (via == "attivo" && !righe.empty()) {
    const int w = righe[0].magazzino;
    qortest::Script<TFormMagDef>([w](TFormMagDef& s) {
      s.ComboBox1.ItemIndex = w - 1;
      s.CheckBox1.Checked = true;
      s.BitBtn1.Click();
    });
    d.Info.LabelMagazzinoAttivo.Click();
    int r = 1;
    for (const RigaModello& x : righe) {
      d.JvSg.Cells(colDescrizione, r) = "";
      d.JvSg.Row = r;
      d.JvSg.Col = colCodice;
      uint16_t invio = 13;
      d.JvSgKeyDown(&d.JvSg, invio, 0);
      // Each cell typed and left with Tab, as the user does: the window works the line out again
      // (a purchase line's cost follows the price typed over the one the item proposed).
      auto digita = [&](int colonna, const std::string& testo) {
        d.JvSg.Row = r;
        d.JvSg.Col = colonna;
        d.JvSg.Cells(colonna, r) = testo;
        uint16_t tab = VK_TAB;
        d.JvSgKeyDown(&d.JvSg, tab, TShiftState{});
      };
      digita(colQuantita, TogliSpazi(FormattaNumero(14, false, x.quantita)));
      digita(colPrezzo, Importo(x.prezzo));
      digita(colIva, "22");
      ++r;
    }
  }
  StatoTestata.DocumentoVariato = true;
}

void SimulatoreTest::CalcolaInventario(int anno, bool altriCampi) {
  qortest::Rispondi(true, -1);
  qortest::CalcolaInventario(anno, altriCampi, imp.magazzini);
  ModalDriver::Reset();
}

void SimulatoreTest::InvariantiMagazzini(const Controlla& controlla) {
  ModelloMagazzini& g = m.magaz;
  const bool due = imp.magazzini == 2;
  if (due) {
    // The model: what was loaded into, sold from and moved between the warehouses by name.
    // The invoices posted take their lines from the warehouses they name (until one is cancelled
    // and leaves the model); a deferred invoice's goods left with their notes.
    std::map<std::string, std::map<int, double>> fatturato;
    for (const auto& [k, f] : m.fatture)
      if (f.postata && !f.differita)
        for (const RigaModello& r : f.righe) fatturato[r.articolo][r.magazzino] += r.quantita;
    controlla("giacenza per magazzino (modello)", [&]() -> std::optional<Rottura> {
      for (const auto& [nome, codice] : m.codice)
        for (int w : {1, 2}) {
          const double tenuta = NumeroCampoFisico(codice, CampoMagazzino(w));
          const double attesa = g.magazzino[nome][w] - fatturato[nome][w];
          if (!Uguali(tenuta, attesa))
            return Rottura{0, "giacenza per magazzino (modello)",
                           nome + " (" + codice + "): magazzino " + std::to_string(w) + " " + Numero(tenuta) +
                               ", i carichi, le vendite, gli spostamenti e le fatture fatti danno " + Numero(attesa)};
        }
      return std::nullopt;
    });
    // Value carried: the delivery notes invoiced give their invoices' lines the warehouses their
    // own lines named, item by item (the notes of the other roads name none).
    controlla("magazzino delle righe trasferite", [&]() -> std::optional<Rottura> {
      for (const auto& [k, dd] : m.ddt)
        if (dd.fatturato && !dd.fattura.empty() && g.noteContate.insert(k).second)
          for (const auto& [chiave, q] : g.righe[k]) g.dalleNote[chiave] += q;
      for (const auto& [k, f] : m.fatture)
        if (k.find('t') != std::string::npos && g.fattureContate.insert(k).second)
          for (const RigaModello& r : f.righe)
            if (r.magazzino != 0) g.nelleFatture[{r.articolo, r.magazzino}] += r.quantita;
      std::map<std::pair<std::string, int>, double> tutte = g.dalleNote;
      for (const auto& [chiave, q] : g.nelleFatture) tutte[chiave] += 0;
      for (const auto& [chiave, q] : tutte)
        if (!Uguali(q, g.nelleFatture[chiave]))
          return Rottura{0, "magazzino delle righe trasferite",
                         chiave.first + " (" + m.codice[chiave.first] + ") del magazzino " + std::to_string(chiave.second) +
                             ": le fatture fatte dai DdT ne hanno " + Numero(g.nelleFatture[chiave]) + ", i DdT fatturati " +
                             Numero(q)};
      return std::nullopt;
    });
    // The program against itself: "Ricalcola Quantità" into each warehouse's field ("Q. Att",
    // warehouse 1 then 2 "in successione"), on a copy. It runs only when what it reads changed
    // since the last run that agreed: the year's current-quantity movements, the fields, the codes.
    controlla("giacenza per magazzino (ricalcolo)", [&]() -> std::optional<Rottura> {
      const int anno = AnnoOggi();
      std::string impronta = std::to_string(anno) + " " + Impronta(PercorsoPnotaMag(anno, true));
      for (const auto& [nome, codice] : m.codice)
        impronta += " " + codice + "=" + TestoCampoFisico(codice, CampoMagazzino(1)) + "/" +
                    TestoCampoFisico(codice, CampoMagazzino(2));
      if (impronta == g.quantitaRicalcolate) return std::nullopt;
      const auto ricalcolo = InCopia(
          [anno] {
            qortest::Script<TFormPnMqIv>([anno](TFormPnMqIv& f) {
              f.CheckBox_mod.Checked = true;
              f.RadioGroup1.ItemIndex = 3;
              f.OpzioneClick(&f.RadioGroup1);
              f.CheckBox1.Checked = false;
              f.CheckBox3.Checked = true;
              f.SpinEdit1.Value = anno;
              for (int w : {0, 1}) {
                f.ComboBox_mmAtt.ItemIndex = w;
                qortest::Rispondi(true, -1);
                f.BitBtn1.Click();
              }
              if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
            });
            qortest::Rispondi(true, -1);
            CalcolaQtaAttuale(0, 0);
          },
          [this] {
            std::map<std::string, double> v;
            for (const auto& [nome, codice] : m.codice)
              for (int w : {1, 2}) v[nome + "#" + std::to_string(w)] = NumeroCampoFisico(codice, CampoMagazzino(w));
            return v;
          });
      for (const auto& [nome, codice] : m.codice)
        for (int w : {1, 2}) {
          auto it = ricalcolo.find(nome + "#" + std::to_string(w));
          if (it == ricalcolo.end()) return Rottura{0, "giacenza per magazzino (ricalcolo)", nome + ": ricalcolo non concluso"};
          const double tenuta = NumeroCampoFisico(codice, CampoMagazzino(w));
          if (!Uguali(it->second, tenuta))
            return Rottura{0, "giacenza per magazzino (ricalcolo)",
                           nome + " (" + codice + "): magazzino " + std::to_string(w) + " " + Numero(tenuta) +
                               ", \"Ricalcola Quantità\" del magazzino " + Numero(it->second)};
        }
      g.quantitaRicalcolate = impronta;
      return std::nullopt;
    });
  }
  // The program against itself: the load and sale figures the postings keep against what
  // "Calcola Dati per Inventario" with "Aggiornare anche gli altri campi" rebuilds, on a copy, from
  // the journal of each year the run has (per warehouse with two: each warehouse's inventory
  // quantity of this year against its stock too). The postings keep the figures running on across
  // the years' turns, while the rebuild reads one year's journal, and the carried stock is a load
  // of kind 2 on 1 January of the new journal ("da inventario") that no posting made. So what is
  // compared is what the journals gained since the figures were last made whole (at the run's
  // start, or by "Calcola Dati per Inventario" or "Riallinea Magazzino" of one year, which make
  // them that year's): the loaded and sold quantities and values kept equal what they held then
  // plus what each year's journal gained since, the carried balances left out; the averages are
  // the kept value over the kept quantity; the first and last sale the earliest and the latest of
  // the years from the one they were made whole from. One exception, by name: a sale of an
  // earlier year posted or cancelled after the figures were made whole from a later year moves the
  // sale dates by rules of its own ("date di vendita di un anno precedente"), and the dates are
  // then left alone.
  // Two invariants from one rebuild: the quantities and values, and the first and last sale's
  // dates (apart, so that a fault of one does not hide the other's). The rebuild runs once, when
  // what it reads changed since the last one that agreed: the years' journals, the kept figures.
  const int anno = AnnoOggi();
  const std::vector<int> anni = Anni();
  std::string impronta = std::to_string(anno);
  for (int y : anni) impronta += " " + Impronta(PercorsoPnotaMag(y, false));
  for (const auto& [nome, codice] : m.codice) {
    impronta += " " + codice;
    for (const FiguraInventario& x : kFigure) impronta += "|" + Numero(Figura(codice, x));
    if (due)
      for (int w : {1, 2}) impronta += "|" + TestoCampoFisico(codice, CampoMagazzino(w));
  }
  const bool daRifare = g.basePendente || impronta != g.inventarioRicalcolato;
  // Each year's figures by "year|item#field"; "#C32" and "#C33" the balances carried into it. A
  // year whose journal and items' codes are as at the last rebuild keeps what that one gave.
  std::string codici;
  for (const auto& [nome, codice] : m.codice) codici += nome + "=" + codice + " ";
  std::optional<std::map<std::string, double>> rifatti;
  auto rifai = [&]() -> const std::map<std::string, double>& {
    if (rifatti) return *rifatti;
    std::vector<int> daFare;
    std::map<int, std::string> impronte;
    for (int y : anni) {
      impronte[y] = codici + Impronta(PercorsoPnotaMag(y, false));
      auto it = g.anniRifatti.find(y);
      if (y == anno || it == g.anniRifatti.end() || it->second.first != impronte[y]) daFare.push_back(y);
    }
    rifatti = InCopia([] {},
                      [this, due, daFare, anno] {
                        std::map<std::string, double> v;
                        for (int y : daFare) {
                          CalcolaInventario(y);
                          const std::string a = std::to_string(y) + "|";
                          for (const auto& [nome, codice] : m.codice) {
                            for (const FiguraInventario& x : kFigure)
                              v[a + nome + "#" + std::to_string(x.def)] = Figura(codice, x);
                            // The inventory's own figures: "Quantità Inventario" and "Costo Medio
                            // Inventario", with two warehouses each warehouse's quantity.
                            for (int def : {40, 41}) v[a + nome + "#" + std::to_string(def)] = NumeroCampoFisico(codice, TrovaCampoDef(ArchArticoli, def));
                            if (due)
                              for (int w : {1, 2})
                                v[a + nome + "#M" + std::to_string(w)] = NumeroCampoFisico(codice, CampoInventarioMagazzino(w));
                          }
                          if (!ApriPnotaMag(y, true, false)) continue;
                          RecMovMag mm;
                          for (int32_t n = 1; LeggiMovimentoMag(n, mm); ++n) {
                            // Loads from production: the inventory's average counts them, the load
                            // figures do not.
                            if (mm.TipoMov == MovCaricoProduzione)
                              for (const auto& [nome, codice] : m.codice)
                                if (TogliSpazi(mm.CodArt) == codice) v[a + nome + "#P"] += std::fabs(mm.Qta);
                            if (mm.TipoMov != MovCaricoManuale || TogliSpazi(mm.NumDoc) != "DA_INV" || mm.Giorno != 1 ||
                                mm.Mese != 1)
                              continue;
                            for (const auto& [nome, codice] : m.codice)
                              if (TogliSpazi(mm.CodArt) == codice) {
                                v[a + nome + "#C32"] += mm.Qta;
                                v[a + nome + "#C33"] += mm.Qta * mm.Costo;
                              }
                          }
                          ChiudiPnot(y);
                        }
                        v["fine"] = 1;  // the rebuild ran to its end
                        return v;
                      });
    if (!rifatti->count("fine")) return *rifatti;
    for (int y : anni) {
      const std::string a = std::to_string(y) + "|";
      if (std::find(daFare.begin(), daFare.end(), y) == daFare.end()) {
        for (const auto& [k, x] : g.anniRifatti[y].second) (*rifatti)[k] = x;
        continue;
      }
      std::map<std::string, double> suoi;
      for (auto it = rifatti->lower_bound(a); it != rifatti->end() && it->first.compare(0, a.size(), a) == 0; ++it)
        suoi.insert(*it);
      g.anniRifatti[y] = {impronte[y], suoi};
    }
    return *rifatti;
  };
  // A purchase delivery note posted to stock and not yet invoiced has its goods in the warehouses
  // and not in the journal, which its invoice writes (the inventory's computation asks the user to
  // invoice such notes first): by name, each warehouse's inventory quantity is compared with its
  // stock less what those notes brought into it.
  std::map<std::string, std::map<int, double>> inAttesa;
  for (const auto& [k, dd] : m.mag.ddt)
    if (!dd.fatturato)
      for (const auto& [chiave, q] : g.righe[k]) inAttesa[chiave.first][chiave.second] += q;
  // And with one warehouse: what each open purchase note brought, as its lines hold it.
  std::map<std::string, double> inAttesaTutti;
  if (!due)
    for (const auto& [k, dd] : m.mag.ddt)
      if (!dd.fatturato)
        for (const RigaModello& r : RigheLette(Leggi(6, dd.numero, dd.anno))) inAttesaTutti[r.articolo] += r.quantita;
  // A customer's note posted to stock took its goods out before the journal knows of them: its
  // deferred invoice writes the sale when it is posted, into the invoice's own year. A note of an
  // earlier year is in this year's journal only as the turn carried it: in it (as the goods still
  // there) while no posted invoice has written its sale, its invoice made before the turn or not;
  // out of it once its invoice is posted (into an earlier year, the carry is made again).
  // And the reverse: a note not posted that a deferred invoice took (with posted ones of its
  // client, the transfer makes the invoice deferred and says to post the others), whose sale that
  // invoice's posting wrote in this year's journal while its goods are still in the store.
  if (!due)
    for (const auto& [k, dd] : m.ddt) {
      auto f = m.fatture.find(dd.fattura);
      const bool fattura = dd.fatturato && f != m.fatture.end();
      if (!dd.scaricato) {
        if (fattura && f->second.differita && f->second.postata && f->second.anno == anno)
          for (const RigaModello& r : RigheLette(Leggi(2, dd.numero, dd.anno, dd.serie))) inAttesaTutti[r.articolo] += r.quantita;
        continue;
      }
      if (fattura && f->second.postata) continue;
      for (const RigaModello& r : RigheLette(Leggi(2, dd.numero, dd.anno, dd.serie))) inAttesaTutti[r.articolo] -= r.quantita;
    }
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  auto rifatta = [&](int y, const std::string& chiave) {
    const auto& r = rifai();
    auto it = r.find(std::to_string(y) + "|" + chiave);
    return it == r.end() ? 0.0 : it->second;
  };
  // What a year's journal holds of a figure, its carried balances left out.
  auto propria = [&](int y, const std::string& nome, int def) {
    double x = rifatta(y, nome + "#" + std::to_string(def));
    if (def == 32 || def == 33) x -= rifatta(y, nome + "#C" + std::to_string(def));
    return x;
  };
  // Made whole by the step just run: the kept figures are what this year's journal gives, and the
  // journals are where the figures count on from.
  if (daRifare && g.basePendente && rifai().count("fine")) {
    g.basePendente = false;
    g.annoBase = anno;
    g.base.clear();
    g.baseAnni.clear();
    for (const auto& [nome, codice] : m.codice) {
      for (const FiguraInventario& x : kFigure) g.base[nome + "#" + std::to_string(x.def)] = rifatta(anno, nome + "#" + std::to_string(x.def));
      for (int y : anni)
        for (int def : {32, 33, 34, 35, 38, 39})
          g.baseAnni[std::to_string(y) + "|" + nome + "#" + std::to_string(def)] = propria(y, nome, def);
    }
  }
  // A figure as the postings should have kept it.
  std::function<double(const std::string&, int)> attesa = [&](const std::string& nome, int def) -> double {
    if (def == 31) return Dividi(attesa(nome, 33), attesa(nome, 32));
    if (def == 36) return Dividi(attesa(nome, 35), attesa(nome, 34));
    if (def == 38 || def == 39) {
      double d = 0;
      for (int y : anni) {
        const double x = y >= g.annoBase ? rifatta(y, nome + "#" + std::to_string(def)) : 0;
        if (x != 0 && (d == 0 || (def == 38 ? x < d : x > d))) d = x;
      }
      return d;
    }
    double x = g.base[nome + "#" + std::to_string(def)];
    for (int y : anni) x += propria(y, nome, def) - g.baseAnni[std::to_string(y) + "|" + nome + "#" + std::to_string(def)];
    return x;
  };
  // The exception: the sale dates of a year before the one the figures were made whole from moved.
  // Only the items such a sale touched: their earlier year's sales (quantity, value or dates) are no
  // longer those the figures were made whole with.
  auto dateDiPrima = [&](const std::string& nome) {
    for (int y : anni)
      if (y < g.annoBase)
        for (int def : {34, 35, 38, 39})
          if (rifatta(y, nome + "#" + std::to_string(def)) != g.baseAnni[std::to_string(y) + "|" + nome + "#" + std::to_string(def)])
            return true;
    return false;
  };
  // A cent a year of the values' rounding, which each year's rebuild and each posting make.
  const double tolleranza = kTolleranza + 0.01 * static_cast<double>(anni.size() - 1);
  bool rotto = false;
  auto confronta = [&](const char* invariante, bool date) -> std::optional<Rottura> {
    if (!daRifare) return std::nullopt;
    const auto& r = rifai();
    if (!r.count("fine")) {
      rotto = true;
      return Rottura{0, invariante, "calcolo non concluso"};
    }
    for (const auto& [nome, codice] : m.codice) {
      if (date && dateDiPrima(nome)) continue;  // "date di vendita di un anno precedente"
      // "Costo Medio Storico" and "Prezzo Medio Vendita" are a value over a quantity. Each posting
      // keeps the value to the amounts' decimals, the rebuild sums the journal's unrounded values:
      // the values agree within the tolerance, the averages within that over the quantity (VAT put
      // back in where prices include it), which a few grams make large.
      auto scarto = [&](int def) {
        if (def != 31 && def != 36) return tolleranza;
        const double q = std::fabs(NumeroCampoFisico(codice, TrovaCampoDef(ArchArticoli, def == 31 ? 32 : 34)));
        return q > 0 ? tolleranza * std::max(1.0, 1.25 / q) : tolleranza;
      };
      auto uno = [&](const std::string& figura, double tenuta, double attesa, const std::string& come,
                     double ammesso) -> std::optional<Rottura> {
        if (std::fabs(tenuta - attesa) < (date ? 0.5 : ammesso)) return std::nullopt;
        rotto = true;
        auto testo = [date](double x) { return date ? std::to_string(static_cast<long long>(x)) : Numero(x); };
        return Rottura{0, invariante, nome + " (" + codice + "): " + figura + " " + testo(tenuta) + ", " + come + " " + testo(attesa)};
      };
      const std::string come = anni.size() == 1 && g.annoBase == anno
                                   ? "\"Calcola Dati per Inventario\""
                                   : "\"Calcola Dati per Inventario\" degli anni dal " + std::to_string(g.annoBase) + " (i saldi riportati esclusi)";
      for (const FiguraInventario& x : kFigure)
        if (x.data == date)
          if (auto b = uno(x.nome, Figura(codice, x), attesa(nome, x.def), come, scarto(x.def))) return b;
      // With one warehouse: "Quantità Inventario" is the stock less what open purchase notes brought,
      // "Costo Medio Inventario" the value loaded in the year (the carried stock at its cost) over
      // the quantity, when the year loaded any and made none in production.
      if (!due && !date) {
        if (auto b = uno("Quantità Inventario", rifatta(anno, nome + "#40"),
                         NumeroCampoFisico(codice, TrovaCampoDef(ArchArticoli, 22)) - inAttesaTutti[nome],
                         "la Quantità Attuale meno i DdT di acquisto aperti", tolleranza))
          return b;
        // A year that loaded nothing leaves the average as it was; one that made the item in
        // production counts what it made at its cost, which the load figures leave out.
        if (rifatta(anno, nome + "#32") != 0 && rifatta(anno, nome + "#P") == 0)
          if (auto b = uno("Costo Medio Inventario", rifatta(anno, nome + "#41"),
                           Dividi(rifatta(anno, nome + "#33"), rifatta(anno, nome + "#32")),
                           "il valore caricato nell'anno sulla quantità", scarto(31)))
            return b;
      }
      if (due && !date)
        for (int w : {1, 2})
          if (auto b = uno("Magazzino " + std::to_string(w), NumeroCampoFisico(codice, CampoMagazzino(w)) - inAttesa[nome][w],
                           rifatta(anno, nome + "#M" + std::to_string(w)), "\"Calcola Dati per Inventario\" del magazzino",
                           tolleranza))
            return b;
    }
    return std::nullopt;
  };
  controlla("dati inventario (ricalcolo)", [&] { return confronta("dati inventario (ricalcolo)", false); });
  // The balances each turn carried into a year's journal ("DA_INV" of 1 January) against what the
  // year before ended with: its journal's inventory quantity, as "Calcola Dati per Inventario"
  // rebuilds it (with two warehouses the item's whole: the warehouses' and what lines naming no
  // warehouse moved, which the turn carries under no warehouse).
  controlla("saldi riportati (ricalcolo)", [&]() -> std::optional<Rottura> {
    if (!daRifare) return std::nullopt;
    if (!rifai().count("fine")) return Rottura{0, "saldi riportati (ricalcolo)", "calcolo non concluso"};
    for (int y : anni) {
      if (y == kAnno || std::find(m.riporti.begin(), m.riporti.end(), y) == m.riporti.end()) continue;
      for (const auto& [nome, codice] : m.codice) {
        const double riportato = rifatta(y, nome + "#C32");
        const double finale = rifatta(y - 1, nome + "#40");
        if (!Uguali(riportato, finale)) {
          rotto = true;
          return Rottura{0, "saldi riportati (ricalcolo)",
                         nome + " (" + codice + "): riportato nel giornale del " + std::to_string(y) + " " + Numero(riportato) +
                             ", \"Calcola Dati per Inventario\" del " + std::to_string(y - 1) + " " + Numero(finale)};
        }
      }
    }
    return std::nullopt;
  });
  // The same rebuild: the first and last sale's dates.
  controlla("date di vendita (ricalcolo)", [&] { return confronta("date di vendita (ricalcolo)", true); });
  if (daRifare && rifatti && rifatti->count("fine")) {
    // What the realignment and the inventory's computation may be held to: the figures kept are
    // this year's journal's alone.
    g.soloAnno = true;
    for (const auto& [nome, codice] : m.codice)
      for (const FiguraInventario& x : kFigure)
        if (std::fabs(Figura(codice, x) - rifatta(anno, nome + "#" + std::to_string(x.def))) >= (x.data ? 0.5 : kTolleranza))
          g.soloAnno = false;
  }
  if (daRifare && rifatti && !rotto) g.inventarioRicalcolato = impronta;
}

void SimulatoreTest::PreparaMagazzini() {
  ModelloMagazzini& g = m.magaz;
  g.annoInizio = g.annoBase = AnnoOggi();
  for (const auto& [nome, codice] : m.codice) g.magazzino[nome] = {{1, 0.0}, {2, 0.0}};
  StatoMagazzini = RecStatoMagazzini{};
  if (imp.magazzini < 2) return;
  // The warehouses' counting comes with the items archive's structure.
  ArchArticoli->DAT.NumMagazzini = 2;
  SalvaStrutturaArchivio(ArchArticoli, false, false);
}

}  // namespace Simulatore_test
