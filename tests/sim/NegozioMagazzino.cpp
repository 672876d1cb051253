// The simulator's roads: purchases, credit notes, goods loadings, production launches.
//
// The shop buys from one supplier (code 1, "Fornitore Uno"): supplier orders raise the incoming
// quantity, purchase delivery notes and invoices load the warehouse when posted from their detail
// window, supplier orders arrive by "Trasferisci" into purchase delivery notes which are then
// posted. Clients give goods back with a credit note posted like an invoice. Goods are loaded in
// the goods loading window. The kit KP ("KIT PRONTO", an item of its own beside the four others)
// is made of 2 I1 and 3 I2 (its bill is stored at the start): a production launch loads KP and
// unloads its components, a negative one takes kits apart. KP is never sold: a sale beyond the
// stock of an item with a bill produces the rest on the fly, a rule the plain model leaves out.
// One warehouse: the items archive of the shop has a single quantity field.
#include "sim/Negozio.h"

#include "archive/qoParUltMagaz.h"
#include "archive/qoglProd.h"
#include "documents/qoContAcq.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"

namespace Simulatore_test {

namespace {

constexpr int32_t kFornitore = 1;
constexpr const char* kNomeFornitore = "Fornitore Uno";
// The kit: the simulator's name, code and description.
constexpr const char *kKit = "KP", *kCodiceKit = "KP", *kDescrizioneKit = "KIT PRONTO";
// The kit's bill: each KP takes these.
constexpr std::pair<const char*, double> kDistinta[] = {{"I1", 2}, {"I2", 3}};

// What the supplier charges: half the sale price.
double Costo(double prezzo) { return prezzo / 2; }

// The fixture stands in for the header window with a collection that takes nothing from it; the
// real one also carries the postings made in the detail window into the header that is saved, as
// this does while a purchase document is posted.
class ConPostingBit {
 public:
  ConPostingBit() : prima_(ServiziEntrata.LeggiTestataDaFinestra) {
    ServiziEntrata.LeggiTestataDaFinestra = [](bool, bool) {
      TestataDoc.Aggiornamenti = StatoTestata.StatoAggiornamentiDoc;
      return true;
    };
  }
  ~ConPostingBit() { ServiziEntrata.LeggiTestataDaFinestra = prima_; }
  ConPostingBit(const ConPostingBit&) = delete;
  ConPostingBit& operator=(const ConPostingBit&) = delete;

 private:
  decltype(ServiziEntrata.LeggiTestataDaFinestra) prima_;
};

std::map<std::string, double> Quantita(const std::vector<RigaModello>& righe) {
  std::map<std::string, double> q;
  for (const RigaModello& r : righe) q[r.articolo] += r.quantita;
  return q;
}

}  // namespace

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniMagazzino() {
  std::vector<Operazione> v;
  ModelloMagazzino& g = m.mag;
  // Lines at the supplier's cost.
  auto righeAcquisto = [this](Dado& d, int massimo) {
    std::vector<RigaModello> r = RigheCasuali(d, massimo);
    for (RigaModello& x : r) x.prezzo = Costo(x.prezzo);
    return r;
  };
  // A purchase document typed for the supplier; `posta`: the warehouse box ticked alone and
  // "Contabilizza" pressed (the window closes and the document is saved posted), else "Salva".
  auto digitaAcquisto = [this](TipoDocumento tipo, const std::vector<RigaModello>& righe, bool posta,
                               std::function<void(RecTestataDoc&)> testata = {}) -> int32_t {
    return DigitaAcquisto(tipo, righe, [posta](TFormMfat3& d) {
      if (!posta) {
        d.BtnSalva.Click();
        return;
      }
      d.CheckBox_Mag.Checked = true;
      for (TCheckBox* b : {&d.CheckBox_ec, &d.CheckBox_Pn, &d.CheckBox_Sc, &d.CheckBox_conf}) b->Checked = false;
      AbilitaContabilizzazione();
      d.BtnContabilizza.Click();
    }, std::move(testata));
  };
  // Whether the document's warehouse posting is done (its posting bit).
  auto postato = [](TipoDocumento tipo, int32_t n) {
    const Letto l = Leggi(tipo, n);
    return l.esiste && (l.testata.Aggiornamenti & 1) != 0;
  };

  // A supplier order typed: what it brings is incoming.
  v.push_back({"ordine fornitore", 4,
               [this, &g, righeAcquisto](Dado& d) {
                 return Passo{"ordine fornitore", {"OF" + std::to_string(g.prossimoOrdine), RigheTesto(righeAcquisto(d, 3))}};
               },
               [this, &g, digitaAcquisto](const Passo& p) {
                 ++g.prossimoOrdine;
                 const auto righe = RigheDaTesto(p.arg[1]);
                 const int32_t n = digitaAcquisto(7, righe, false);
                 if (n <= 0) return NonFatto("l'ordine fornitore non è stato salvato");
                 OrdineFornitoreModello o;
                 o.numero = n;
                 o.anno = AnnoOggi();
                 o.arrivo = Quantita(righe);
                 o.imponibile = Leggi(7, n).testata.TotaleImponibile;
                 g.ordini[p.arg[0]] = o;
                 return true;
               }});
  // The supplier's documents of one kind transferred ("Trasferisci", transfer kind `tipo`) into
  // documents of kind `in`, each then opened and posted from its detail window ("Contabilizza"
  // with the warehouse box ticked). The sources are of year origine, the documents made of this
  // year. The numbers made, and whether every one was posted.
  auto trasferisciEPosta = [this](int tipo, TipoDocumento in, std::vector<int32_t>& fatti, int origine) {
    const int32_t primo = UltimoNumero(in) + 1;
    int gi = 0, me = 0, an = 0;
    DecodificaOggi(gi, me, an);
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.AnnoOrigine = origine;
    ImpostazioniTrasf.GiornoNuovo = gi, ImpostazioniTrasf.MeseNuovo = me, ImpostazioniTrasf.AnnoNuovo = an;
    ImpostazioniTrasf.Tipo = tipo;
    ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 99999;
    ImpostazioniTrasf.PrimoNumero = primo;
    qortest::Rispondi(true, -1);
    EseguiTrasferimento(false);
    ModalDriver::Reset();
    bool tutti = true;
    for (int32_t n = primo; n <= UltimoNumero(in); ++n) {
      if (!Leggi(in, n).esiste) continue;
      fatti.push_back(n);
      ModalDriver::Script("TFormMfat3", [](TForm& f) {
        TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
        d.CheckBox_Mag.Checked = true;
        for (TCheckBox* b : {&d.CheckBox_ec, &d.CheckBox_Pn, &d.CheckBox_Sc, &d.CheckBox_conf}) b->Checked = false;
        AbilitaContabilizzazione();
        d.BtnContabilizza.Click();
      });
      qortest::Rispondi(true, -1);
      DocAttivo.TipoDocAttivo = in;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
      DocAttivo.NumDocAttivo = n;
      StatoTestata.DocumentoInModifica = true;
      const ConPostingBit bit;
      ApriDettaglioDocumento(in, 3, 0, true, true, false, true, false);
      ModalDriver::Reset();
      DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
      tutti = tutti && (Leggi(in, n).testata.Aggiornamenti & 1) != 0;
    }
    return tutti;
  };
  auto imponibili = [](TipoDocumento tipo, const std::vector<int32_t>& numeri) {
    double t = 0;
    for (int32_t n : numeri) t += Leggi(tipo, n).testata.TotaleImponibile;
    return t;
  };

  // The open supplier orders arrive: "Trasferisci" into purchase delivery notes ("ddt") or
  // immediate purchase invoices ("fattura"), each then posted. They bring what the orders said,
  // and carry the orders' taxable amounts.
  v.push_back({"arrivo ordini", 3,
               [&g](Dado& d) -> std::optional<Passo> {
                 for (const auto& [k, o] : g.ordini)
                   if (o.aperto)
                     return d.Moneta(70) ? Passo{"arrivo ordini", {"DF" + std::to_string(g.prossimoDdt), "ddt"}}
                                         : Passo{"arrivo ordini", {"FF" + std::to_string(g.prossimaFattura), "fattura"}};
                 return std::nullopt;
               },
               [this, &g, trasferisciEPosta, imponibili](const Passo& p) {
                 const bool ddt = p.arg[1] == "ddt";
                 ++(ddt ? g.prossimoDdt : g.prossimaFattura);
                 std::vector<std::string> aperti;
                 const int origine = PrimoAnno(g.ordini, [](const OrdineFornitoreModello& o) { return o.aperto; });
                 for (const auto& [k, o] : g.ordini)
                   if (o.aperto && o.anno == origine) aperti.push_back(k);
                 if (aperti.empty()) return false;
                 const TipoDocumento in = ddt ? 6 : 5;
                 std::vector<int32_t> fatti;
                 const bool postati = trasferisciEPosta(ddt ? 10 : 11, in, fatti, origine);
                 double ordinato = 0;
                 std::map<std::string, double> arrivato;
                 for (const std::string& k : aperti) {
                   OrdineFornitoreModello& o = g.ordini[k];
                   if (!(Leggi(7, o.numero, o.anno).chiave.Aggiornamenti & (ddt ? 2 : 4))) continue;  // not transferred
                   ordinato += o.imponibile;
                   for (const auto& [art, q] : o.arrivo) arrivato[art] += q;
                   o.aperto = false;
                   o.arrivo.clear();
                 }
                 if (postati)
                   for (const auto& [art, q] : arrivato) m.giacenza[art] += q;
                 else
                   m.rotture.push_back({0, "carico dell'acquisto trasferito",
                                        std::string(ddt ? "DdT" : "fatture") + " di acquisto da ordini fornitori: " +
                                            "\"Contabilizza\" non li ha caricati tutti"});
                 for (int32_t n : fatti)
                   if (ddt)
                     g.ddt["DF" + std::to_string(n) + "t" + DiAnno(AnnoOggi())] = {n, Leggi(6, n).testata.TotaleImponibile,
                                                                                  false, AnnoOggi()};
                 const double trasferito = imponibili(in, fatti);
                 if (!Uguali(ordinato, trasferito))
                   m.rotture.push_back({0, "valore del trasferimento ordine fornitore -> acquisto",
                                        std::string(ddt ? "DdT" : "fatture") + " di acquisto fatti: imponibile " +
                                            Importo(trasferito) + ", gli ordini " + Importo(ordinato)});
                 return true;
               }});
  // The purchase delivery notes not invoiced yet transferred into (deferred) purchase invoices,
  // which are posted: their goods came with the notes, the stock stays; the invoices carry the
  // notes' taxable amounts.
  v.push_back({"fatture da DdT fornitore", 8,
               [&g](Dado&) -> std::optional<Passo> {
                 for (const auto& [k, dd] : g.ddt)
                   if (!dd.fatturato) return Passo{"fatture da DdT fornitore", {"FF" + std::to_string(g.prossimaFattura)}};
                 return std::nullopt;
               },
               [this, &g, trasferisciEPosta, imponibili](const Passo&) {
                 ++g.prossimaFattura;
                 std::vector<std::string> note;
                 const int origine = PrimoAnno(g.ddt, [](const DdtFornitoreModello& dd) { return !dd.fatturato; });
                 for (const auto& [k, dd] : g.ddt)
                   if (!dd.fatturato && dd.anno == origine) note.push_back(k);
                 if (note.empty()) return false;
                 std::vector<int32_t> fatti;
                 trasferisciEPosta(12, 5, fatti, origine);
                 double consegnato = 0;
                 for (const std::string& k : note) {
                   DdtFornitoreModello& dd = g.ddt[k];
                   if (!Leggi(6, dd.numero, dd.anno).chiave.Incassato) continue;  // not invoiced
                   dd.fatturato = true;
                   consegnato += dd.imponibile;
                 }
                 const double fatturato = imponibili(5, fatti);
                 if (!Uguali(consegnato, fatturato))
                   m.rotture.push_back({0, "valore del trasferimento DdT fornitore -> fattura",
                                        "fatture di acquisto fatte: imponibile " + Importo(fatturato) + ", i DdT " +
                                            Importo(consegnato)});
                 return true;
               }});
  // A purchase delivery note ("ddt") or an immediate purchase invoice ("fattura") typed and
  // posted with the warehouse box ticked alone ("Contabilizza").
  v.push_back({"acquisto", 5,
               [&g, righeAcquisto](Dado& d) {
                 const bool ddt = d.Moneta(60);
                 return Passo{"acquisto", {ddt ? "DF" + std::to_string(g.prossimoDdt) : "FF" + std::to_string(g.prossimaFattura),
                                           ddt ? "ddt" : "fattura", RigheTesto(righeAcquisto(d, 2))}};
               },
               [this, &g, digitaAcquisto, postato](const Passo& p) {
                 const bool ddt = p.arg[1] == "ddt";
                 ++(ddt ? g.prossimoDdt : g.prossimaFattura);
                 const auto righe = RigheDaTesto(p.arg[2]);
                 const TipoDocumento tipo = ddt ? 6 : 5;
                 const std::string numero = "FV/" + std::to_string(g.prossimaFattura);
                 const int32_t n = digitaAcquisto(tipo, righe, true, [ddt, numero](RecTestataDoc& t) {
                   if (ddt) return;
                   t.SottoTipo = 3;  // "Fattura Immediata": it brings the goods
                   t.NumeroDocTesto = numero;
                 });
                 if (n <= 0) return NonFatto(p.arg[0] + " non è stato salvato");
                 if (postato(tipo, n))
                   for (const RigaModello& r : righe) m.giacenza[r.articolo] += r.quantita;
                 if (ddt) g.ddt[p.arg[0]] = {n, Leggi(6, n).testata.TotaleImponibile, false, AnnoOggi()};
                 return true;
               }});
  // A client gives goods back: a credit note typed with a payment code and posted by its print
  // pass to the warehouse, the client's statement (its total a credit) and the due dates.
  v.push_back({"nota di credito", 2,
               [this, &g](Dado& d) {
                 return Passo{"nota di credito", {"NC" + std::to_string(g.prossimaNota), kClienti[d.Intero(0, 2)].nome,
                                                  RigheTesto(RigheCasuali(d, 2)),
                                                  std::to_string(kCodiciPagamento[d.Intero(0, 5)])}};
               },
               [this, &g](const Passo& p) {
                 ++g.prossimaNota;
                 const auto righe = RigheDaTesto(p.arg[2]);
                 const int32_t codice = std::stoi(p.arg[3]);
                 const int32_t n = Digita(1, p.arg[1], righe, [codice](RecTestataDoc& t) {
                   t.NotaCredito = 1;
                   t.CodiceScadenze = codice;
                 });
                 if (n <= 0) return NonFatto("la nota di credito non è stata salvata");
                 const double totale = Leggi(1, n).testata.TotaleDocumento;
                 const int anno = AnnoOggi();
                 const uint8_t fatti = RegistraStampa(n, anno, true);
                 if (fatti & 1)
                   for (const RigaModello& r : righe) m.giacenza[r.articolo] += r.quantita;
                 if (fatti & 2) {
                   m.conti.registrata[Chiave(anno, n)] = true;
                   m.conti.note[p.arg[0]] = {n, anno, p.arg[1], totale, false};
                   m.conti.saldo[p.arg[1]] -= totale;
                 }
                 return true;
               }});
  // Goods loaded in the goods loading window, "Agg.Esci".
  v.push_back({"carico merce", 3,
               [this, &g, righeAcquisto](Dado& d) {
                 return Passo{"carico merce", {"CM" + std::to_string(g.prossimoCarico), RigheTesto(righeAcquisto(d, 3))}};
               },
               [this, &g](const Passo& p) {
                 ++g.prossimoCarico;
                 const auto righe = RigheDaTesto(p.arg[1]);
                 if (CaricoMerce(0, righe, false))
                   for (const RigaModello& r : righe) m.giacenza[r.articolo] += r.quantita;
                 return true;
               }});
  // A production launch of the kit from the production window, "Lancio": K loaded, its components
  // unloaded; a negative quantity takes kits apart.
  v.push_back({"produzione", 3,
               [&g](Dado& d) {
                 int q = d.Intero(-2, 4);
                 if (q == 0) q = 1;
                 return Passo{"produzione", {"PR" + std::to_string(g.prossimoLancio), std::to_string(q)}};
               },
               [this, &g](const Passo& p) {
                 ++g.prossimoLancio;
                 const double q = std::stod(p.arg[1]);
                 const int32_t prima = UltDisLav.DisLavNumeroPnMag;
                 qortest::Script<TFormDisLav>([&](TFormDisLav& f) {
                   f.StringGrid1.Cells(1, 1) = m.codice[kKit];
                   f.StringGrid1.Cells(2, 1) = kDescrizioneKit;
                   f.StringGrid1.Cells(3, 1) = TogliSpazi(FormattaNumero(14, false, q));
                   f.AggiornaComandi();
                   f.Button_lancio.Click();
                   f.Button_esci.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriProduzione(ArchArticoli, false, false);
                 ModalDriver::Reset();
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 // A launch done takes the next number.
                 if (UltDisLav.DisLavNumeroPnMag != prima) {
                   m.giacenza[kKit] += q;
                   for (const auto& [c, per] : kDistinta) m.giacenza[c] -= per * q;
                 }
                 return true;
               }});
  return v;
}

int32_t SimulatoreTest::DigitaAcquisto(TipoDocumento tipo, const std::vector<RigaModello>& righe,
                                       const std::function<void(TFormMfat3&)>& chiudi,
                                       std::function<void(RecTestataDoc&)> testata) {
  clienteNuovo_ = kFornitore;
  testataNuova_ = [testata](RecTestataDoc& t) {
    t.NomeDestinatario = kNomeFornitore;
    if (testata) testata(t);
  };
  numeroNuovo_ = 0;
  DocAttivo.TipoDocAttivo = tipo;
  const ConPostingBit bit;
  ModalDriver::Script("TFormMfat3", [this, righe, chiudi](TForm& f) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
    RigheInDettaglio(d, righe);
    chiudi(d);
  });
  qortest::Rispondi(true, -1);
  const bool salvato = ApriDettaglioDocumento(tipo, 3, 0, false, false, false, true, false);
  ModalDriver::Reset();
  testataNuova_ = {};
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return salvato ? numeroNuovo_ : 0;
}

void SimulatoreTest::InvariantiMagazzino(const Controlla& controlla) {
  if (!imp.impegnato) return;
  const auto arrivo = LeggiCampoTutti(49);
  // The model: what the open supplier orders still bring.
  controlla("quantità in arrivo (modello)", [&]() -> std::optional<Rottura> {
    std::map<std::string, double> atteso;
    for (const auto& [k, o] : m.mag.ordini)
      if (o.aperto)
        for (const auto& [art, q] : o.arrivo) atteso[art] += q;
    for (const auto& [nome, q] : arrivo)
      if (!Uguali(q, atteso[nome]))
        return Rottura{0, "quantità in arrivo (modello)",
                       nome + " (" + m.codice[nome] + "): in arrivo " + Numero(q) + ", gli ordini fornitori aperti portano " +
                           Numero(atteso[nome])};
    return std::nullopt;
  });
  // The program against itself: "Ricalcola Quantità in Arrivo" over the year's supplier orders.
  controlla("quantità in arrivo (ricalcolo)", [&]() -> std::optional<Rottura> {
    // The rebuild (a fork and a copy) runs only when what it reads may have changed since the last
    // one that agreed: the supplier orders, the items' codes, the year, the incoming figures kept.
    int anno = 0, mese = 0, giorno = 0;
    DecodeDate(m.oggi, anno, mese, giorno);
    std::string impronta = std::to_string(anno);
    for (const auto& [k, o] : m.mag.ordini) impronta += " " + k + (o.aperto ? "+" : "-");
    for (const auto& [nome, c] : m.codice) impronta += " " + c + "=" + Numero(arrivo.at(nome));
    if (m.mag.ordini.empty() || impronta == m.mag.arrivoRicalcolato) return std::nullopt;
    const auto ricalcolo = ImpegnateRicalcolate(7);
    for (const auto& [nome, q] : arrivo) {
      auto it = ricalcolo.find(nome);
      if (it == ricalcolo.end()) return Rottura{0, "quantità in arrivo (ricalcolo)", nome + ": ricalcolo non concluso"};
      if (!Uguali(it->second, q))
        return Rottura{0, "quantità in arrivo (ricalcolo)",
                       nome + " (" + m.codice[nome] + "): in arrivo " + Numero(q) + ", \"Ricalcola Quantità in Arrivo\" " +
                           Numero(it->second)};
    }
    m.mag.arrivoRicalcolato = impronta;
    return std::nullopt;
  });
}

void SimulatoreTest::PreparaMagazzino() {
  // Purchase documents load the warehouse only from their detail window's posting.
  for (TipoDocumento tipo : {5, 6, 7}) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    ParametriDocumento.AggiornaMagazzino = false;
    ParametriDocumento.AggiornaEstrattoConto = ParametriDocumento.AggiornaPrimaNota =
        ParametriDocumento.AggiornaScadenzario = false;
    ParametriDocumento.RiferimentiTrasferimento = 0;
    Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
  }
  // Goods loadings post no cash-journal rows here.
  UltCarPro.CarProContiPnotaOk = false;
  UltDisLav = RecUltimaDisLav{};
  // The kit, and its bill as the bill editor stores it.
  qortest::AggiungiElementoProva(ArchArticoli, {{1, kCodiceKit}, {3, kDescrizioneKit}});
  m.codice[kKit] = kCodiceKit;
  m.giacenza[kKit] = 0;
  LiberaDistinta();
  for (const auto& [c, q] : kDistinta) {
    RecDistinta d;
    d.Codice = m.codice[c];
    d.Quantita = static_cast<float>(q);
    d.UnMis = "PZ";
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(m.codice[c], 1));
  }
  ASSERT_TRUE(SalvaDistinta(CercaArticolo(kCodiceKit, 1)->CodiceInt));
  LiberaDistinta();
}

}  // namespace Simulatore_test
