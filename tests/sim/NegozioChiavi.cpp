// The simulator's roads of documents known by their key: documents of different kinds under the
// same number for the same recipient, a posted document's recipient corrected in its header, a
// document made from others deleted on either side, a note already invoiced deleted.
//
// "ddt kit": a customer's delivery note with the kit KP (and another line now and then) posted to
// stock by its print ("Magazzino"): what the kit's stock does not cover is produced on the fly.
// Its client is, when one exists, the one of this year's posted invoice whose number the note is
// about to take, so that invoice 1 and DdT 1 of "Rossi" meet.
// "fattura chiave": an invoice typed (the kit among its lines now and then) and posted by its print
// ("Magazzino"), for the client of this year's posted note whose number it is about to take, when
// one exists.
// "annulla chiave": one of those postings undone: the invoice's "Cancella solo gli aggiornamenti"
// or "Cancella Documento", the note's "Cancella Documento" from its cancellation window (a note a
// posted invoice took among them: its deletion is refused or asked, and never gives back stock the
// invoice sells).
// "intestazione": a posted invoice of these roads whose recipient's name is typed anew in its
// header window ("Salva"), then "Cancella solo gli aggiornamenti" and the print's posting again.
// "acquisto chiave": a purchase invoice or the supplier's credit note of "Rossi Srl", a supplier
// named as client C1, posted to stock alone ("Contabilizza"): its undo is drawn by "annulla chiave".
// "articolo cancellato": an item made, sold on an invoice posted by its print, deleted in its window,
// then the invoice's posting undone: no other item (the catch-all "ART-NO-MAG") takes its goods.
// "altro lato": an order or quote saved as a supplier's document ("Salva su altro ..."), then the
// copy deleted: every quantity and posting as before the copy.
// "nota fatturata cancellata": a note (a client's or the supplier's) taken by a posted invoice,
// deleted with its postings: refused, or gone with nothing the invoice holds given back.
// "trasferita e cancellata": a transfer made and the documents it made deleted at once, as an
// office redoes a transfer made with a wrong date: customer orders into notes ("intera" or with
// "Evasione Parziale") or into invoices, supplier orders into purchase notes, purchase notes into
// purchase invoices. The sources must be as before the transfer, and a later transfer of the other
// roads takes them again.
//
// The invariants (every step):
// "movimenti per chiave": the model remembers, for each posting these roads made, what it wrote
// (the warehouse journal's and the current-quantity file's movements by item, kind and document,
// the statements, due dates and cash months), read as the posting's own difference when it was
// made and keyed by the document's kind, series, year and number. While the posting stands, every
// movement it wrote is still there, whatever other documents were posted or undone since; its undo
// takes away exactly what it wrote and nothing else (within the step).
// "collegamenti": a document the model knows as taken by a live successor (a note invoiced, a
// purchase note invoiced, a supplier order arrived, a quote confirmed) carries its mark, one the
// model knows open does not; the sources of a transfer whose documents were deleted are unmarked,
// and the items' committed and incoming quantities are as before the transfer (within the step).
// Where the program's sound behaviour is a refusal (an invoiced note deleted), the model expects
// nothing to change but the note itself.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "documents/qoContAcq.h"
#include "documents/qoDdtCan.h"
#include "documents/qoDdtCanForm.h"
#include "documents/qoExpDocForm.h"
#include "documents/qoFattm1Form.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

namespace NegozioCorrezioni {
std::string Differenze(const std::map<std::string, double>& attese, const std::map<std::string, double>& fatte);
}  // namespace NegozioCorrezioni

namespace NegozioChiavi {

constexpr const char* kKit = "KP";
constexpr std::pair<const char*, double> kBolla[] = {{"I1", 2}, {"I2", 3}};
constexpr double kPrezzoKit = 20;

std::string Scegli(Dado& d, const std::vector<std::string>& v) {
  return v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
}
// A document's key as the model names it: kind, series, year, number.
std::string Chiave(TipoDocumento tipo, int serie, int anno, int32_t numero) {
  return std::to_string(tipo) + "/" + std::to_string(serie) + "/" + std::to_string(anno) + "/" + std::to_string(numero);
}
// What the kit's stock covers of an outgoing q (the rest is produced on the fly).
double Coperti(double giacenza, double q) { return giacenza >= q ? q : std::max(0.0, giacenza); }
bool Movimento(const std::string& k) { return k.size() > 4 && k.compare(k.size() - 4, 4, "_mov") == 0; }

}  // namespace NegozioChiavi

void SimulatoreTest::PreparaChiavi() {
  chiavi_ = ModelloChiavi{};
  // A supplier of the same name as client C1: its documents' movements name "Rossi Srl" too.
  const ELEM* e = qortest::AggiungiElementoProva(ArchFornitori, {{1, kClienti[0].ragione}});
  ASSERT_NE(e, nullptr);
  chiavi_.fornitore = e->CodiceInt;
  // The shop's catch-all item for goods not in the archive: a line whose item is gone posts there.
  ASSERT_NE(qortest::AggiungiElementoProva(ArchArticoli, {{1, "ART-NO-MAG"}, {3, "ARTICOLO NON IN MAGAZZINO"}}), nullptr);
}

void SimulatoreTest::CancellaFattura(TipoDocumento tipo, int32_t numero, int anno, int serie, bool soloAggiornamenti) {
  qortest::Script<TFormFtCanc>([soloAggiornamenti](TFormFtCanc& w) {
    w.CheckBox8.Checked = true;
    w.Aggiorna();
    if (soloAggiornamenti)
      w.BitBtn_agg.Click();
    else
      w.BitBtn1.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriFinestraCancellaFattura(tipo, soloAggiornamenti, true, serie, anno, numero);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
}

void SimulatoreTest::CancellaDocumento(TipoDocumento tipo, int32_t numero, int anno, int serie, bool soloAggiornamenti) {
  if (tipo == 1 || tipo == 5) return CancellaFattura(tipo, numero, anno, serie, soloAggiornamenti);
  qortest::Script<TFormDdtCan>([soloAggiornamenti](TFormDdtCan& w) {
    w.CheckBox8.Checked = true;
    w.Aggiorna();
    if (soloAggiornamenti)
      w.BitBtn_agg.Click();
    else
      w.BitBtn1.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriFinestraCancellaDdt(tipo, soloAggiornamenti, true, serie, anno, numero);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
}

// Every figure a posting writes outside the item's record: the journal's and the current-quantity
// file's movements of every year by item (its model name, so that a recode keeps the key), kind and
// document number, their quantities, values and counts; the statements, due dates and cash months.
std::map<std::string, double> SimulatoreTest::Scritture() {
  std::map<std::string, std::string> nomi;
  for (const auto& [n, c] : m.codice) nomi[TogliSpazi(c)] = n;
  std::map<std::string, double> v;
  for (int anno : Anni())
    for (bool quantita : {false, true}) {
      if (!ApriPnotaMag(anno, true, quantita)) continue;
      const int32_t n = ContaRecordPnotaMag();
      for (int32_t i = 1; i < n; ++i) {
        RecMovMag mv;
        if (!LeggiMovimentoMag(i, mv) || mv.Stato == 'A') continue;
        const std::string codice = TogliSpazi(mv.CodArt);
        const auto it = nomi.find(codice);
        const std::string k = std::string(quantita ? "q" : "g") + std::to_string(anno) + "_" +
                              (it != nomi.end() ? it->second : "?" + codice) + "_t" + std::to_string(mv.TipoMov) + "_n" +
                              TogliSpazi(mv.NumDoc);
        v[k + "_qta"] += mv.Qta;
        v[k + "_val"] += quantita ? mv.Costo : mv.Qta * mv.Importo;
        v[k + "_mov"] += 1;
      }
      ChiudiPnot(anno);
    }
  for (const auto& [k, x] : Libri())
    if (k.rfind("ec_", 0) == 0 || k.rfind("scad_", 0) == 0 || k.rfind("cassa_", 0) == 0) v[k] = x;
  return v;
}

// What a step wrote: after less before, the keys that changed.
std::map<std::string, double> SimulatoreTest::Differenza(const std::map<std::string, double>& prima,
                                                         const std::map<std::string, double>& dopo) {
  std::map<std::string, double> d;
  for (const auto& [k, x] : dopo) {
    const auto it = prima.find(k);
    const double y = it == prima.end() ? 0 : it->second;
    if (std::fabs(x - y) > 0.0005) d[k] = x - y;
  }
  for (const auto& [k, y] : prima)
    if (!dopo.count(k) && std::fabs(y) > 0.0005) d[k] = -y;
  return d;
}

// A document's posting still standing: the document there under its key, its posting bit set.
bool SimulatoreTest::PostazioneViva(const RegistrazioneChiave& r) {
  const Letto l = Leggi(r.tipo, r.numero, r.anno, r.serie);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return l.esiste && (l.testata.Aggiornamenti & 1) != 0;
}

// The stock a posting of these lines moves (segno 1: the posting, -1: its undo), the kit produced
// on the fly where its stock does not cover it; prodotti: what the posting produced.
void SimulatoreTest::MuoviGiacenza(const std::vector<RigaModello>& righe, double segno, double& prodotti) {
  using namespace NegozioChiavi;
  for (const RigaModello& r : righe) {
    if (r.articolo != kKit) {
      m.giacenza[r.articolo] -= segno * r.quantita;
      continue;
    }
    if (segno > 0) prodotti = r.quantita - Coperti(m.giacenza[kKit], r.quantita);
    m.giacenza[kKit] -= segno * (r.quantita - prodotti);
    for (const auto& [c, per] : kBolla) m.giacenza[c] -= segno * per * prodotti;
  }
}

// The undo of posting k checked against what the posting wrote: the figures after it are those
// before it less the posting's own movements; a posting undone in a step that should have left the
// movements (refused), with nulla.
void SimulatoreTest::ControllaAnnullo(const std::string& chi, const std::map<std::string, double>& prima,
                                      const std::map<std::string, double>& scritto, bool nulla) {
  std::map<std::string, double> attese = prima;
  if (!nulla)
    for (const auto& [k, x] : scritto) attese[k] -= x;
  const std::map<std::string, double> dopo = Scritture();
  // Only the keys a posting writes: the journals, statements, due dates and cash months.
  if (const std::string d = NegozioCorrezioni::Differenze(attese, dopo); !d.empty())
    m.rotture.push_back({0, "movimenti per chiave", chi + ": dopo l'annullamento i movimenti non sono quelli di prima meno i suoi:" + d});
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniChiavi() {
  using namespace NegozioChiavi;
  std::vector<Operazione> v;
  ModelloChiavi& g = chiavi_;
  // A client whose posted document of the other kind holds the number this one is about to take
  // (this year, series A); else one drawn.
  auto clienteDelNumero = [this, &g](Dado& d, TipoDocumento altro, TipoDocumento questo) {
    const int32_t n = ProssimoNumero(questo, 0);
    for (const auto& [k, r] : g.registrazioni)
      if (r.tipo == altro && r.serie == 0 && r.anno == AnnoOggi() && r.numero == n) return r.cliente;
    for (const auto& [k, r] : g.registrazioni)
      if (r.tipo == 5 && r.anno == AnnoOggi() && r.numero == n) return std::string(kClienti[0].nome);
    if (altro == 2)
      for (const auto& [k, dd] : m.ddt)
        if (dd.serie == 0 && dd.anno == AnnoOggi() && dd.numero == n && dd.scaricato) return dd.cliente;
    if (altro == 1)
      for (const auto& [k, f] : m.fatture)
        if (f.serie == 0 && f.anno == AnnoOggi() && f.numero == n && f.postata) return f.cliente;
    return std::string(kClienti[d.Intero(0, 2)].nome);
  };
  auto righe = [this](Dado& d, bool kit) {
    std::vector<RigaModello> r;
    if (kit) r.push_back({kKit, static_cast<double>(d.Intero(1, 8)), kPrezzoKit});
    if (!kit || d.Moneta(50))
      for (const RigaModello& x : RigheCasuali(d, 2)) r.push_back(x);
    return r;
  };
  v.push_back({"ddt kit", m.codice.count(kKit) ? 6 : 0,
               [this, clienteDelNumero, righe](Dado& d) {
                 const std::string cliente = clienteDelNumero(d, 1, 2);
                 return Passo{"ddt kit", {"D" + std::to_string(m.prossimoDdt), cliente, RigheTesto(righe(d, true))}};
               },
               [this](const Passo& p) { return DocumentoChiave(2, p); }});
  v.push_back({"fattura chiave", 6,
               [this, clienteDelNumero, righe](Dado& d) {
                 const std::string cliente = clienteDelNumero(d, 2, 1);
                 return Passo{"fattura chiave",
                              {"F" + std::to_string(m.prossimaFattura), cliente, RigheTesto(righe(d, m.codice.count(kKit) && d.Moneta(50)))}};
               },
               [this](const Passo& p) { return DocumentoChiave(1, p); }});
  v.push_back({"annulla chiave", 8,
               [this, &g](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, r] : g.registrazioni)
                   if (r.anno == AnnoOggi()) c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 return Passo{"annulla chiave", {Scegli(d, c), d.Moneta(50) ? "aggiornamenti" : "documento"}};
               },
               [this](const Passo& p) { return AnnullaChiave(p); }});
  v.push_back({"intestazione", 4,
               [this, &g](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, r] : g.registrazioni)
                   if (r.anno == AnnoOggi() && r.tipo == 1) c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 return Passo{"intestazione", {Scegli(d, c), std::to_string(d.Intero(1, 9))}};
               },
               [this](const Passo& p) { return Intestazione(p); }});
  v.push_back({"trasferita e cancellata", 5,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 std::set<int> serie;
                 for (const auto& [k, o] : m.ordini)
                   if (o.aperto) serie.insert(o.serie);
                 if (!serie.empty()) c.insert(c.end(), {"consegna", "ordinifattura"});
                 for (const auto& [k, o] : m.mag.ordini)
                   if (o.aperto && o.anno == AnnoOggi()) {
                     c.push_back("ordini fornitore");
                     break;
                   }
                 for (const auto& [k, dd] : m.mag.ddt)
                   if (!dd.fatturato && dd.anno == AnnoOggi()) {
                     c.push_back("ddt fornitore");
                     break;
                   }
                 if (c.empty()) return std::nullopt;
                 const std::string via = Scegli(d, c);
                 Passo p{"trasferita e cancellata", {via}};
                 if (via == "consegna") {
                   p.arg.insert(p.arg.end(), {"D" + std::to_string(m.prossimoDdt), d.Moneta(60) ? "parziale" : "intera",
                                              std::to_string(d.Intero(0, 3)), std::to_string(d.Intero(1, 3))});
                   for (const std::string& x : SerieTrasferimento(d, serie)) p.arg.push_back(x);
                 } else if (via == "ordinifattura") {
                   p.arg.push_back("F" + std::to_string(m.prossimaFattura));
                   for (const std::string& x : SerieTrasferimento(d, serie)) p.arg.push_back(x);
                 }
                 return p;
               },
               [this](const Passo& p) { return TrasferitaECancellata(p); }});
  // A purchase invoice, or the supplier's credit note, of the supplier named as client C1, posted
  // to stock alone ("Contabilizza", the warehouse box).
  v.push_back({"acquisto chiave", 5,
               [this](Dado& d) {
                 std::vector<RigaModello> r = RigheCasuali(d, 2);
                 for (RigaModello& x : r) x.prezzo /= 2;
                 return Passo{"acquisto chiave", {d.Moneta(30) ? "nota" : "fattura", RigheTesto(r)}};
               },
               [this](const Passo& p) { return AcquistoChiave(p); }});
  // An item made, sold on an invoice posted by its print, deleted in its window (its warning
  // answered), then the invoice's posting undone.
  v.push_back({"articolo cancellato", 3,
               [this, &g](Dado& d) {
                 return Passo{"articolo cancellato", {"Y" + std::to_string(g.articoli + 1), kClienti[d.Intero(0, 2)].nome,
                                                      std::to_string(d.Intero(1, 5))}};
               },
               [this](const Passo& p) { return ArticoloCancellato(p); }});
  // A customer's order or quote of this year saved as a supplier's document ("Salva su altro ...",
  // the kind of the other side chosen in "Esporta Documento"), then the copy deleted.
  v.push_back({"altro lato", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, o] : m.ordini)
                   if (o.anno == AnnoOggi() && o.serie == 0) c.push_back(k);
                 for (const auto& [k, q] : m.preventivi)
                   if (q.anno == AnnoOggi()) c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 return Passo{"altro lato", {Scegli(d, c), std::to_string(d.Intero(5, 7))}};
               },
               [this](const Passo& p) { return AltroLato(p); }});
  // A delivery note, of a client or of the supplier, posted to stock and taken by a posted invoice,
  // deleted with its postings from its cancellation window: the sound program refuses, or asks
  // naming the invoice and keeps the stock and movements the invoice holds.
  v.push_back({"nota fatturata cancellata", 4,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, dd] : m.ddt)
                   if (dd.scaricato && dd.fatturato && m.fatture.count(dd.fattura) && m.fatture.at(dd.fattura).postata)
                     c.push_back(k);
                 for (const auto& [k, dd] : m.mag.ddt)
                   if (dd.fatturato) c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 return Passo{"nota fatturata cancellata", {Scegli(d, c)}};
               },
               [this](const Passo& p) { return NotaFatturataCancellata(p); }});
  return v;
}

// A delivery note (tipo 2) or an invoice (1) typed for the step's client and posted by its print.
bool SimulatoreTest::DocumentoChiave(TipoDocumento tipo, const Passo& p) {
  using namespace NegozioChiavi;
  ++(tipo == 2 ? m.prossimoDdt : m.prossimaFattura);
  const auto righe = RigheDaTesto(p.arg[2]);
  for (const RigaModello& r : righe)
    if (!m.codice.count(r.articolo)) return false;
  const std::string agente = Cliente(p.arg[1]).agente;
  const int32_t n = Digita(tipo, p.arg[1], righe, [agente, tipo](RecTestataDoc& t) {
    if (tipo == 1) t.Risposte[3] = agente;
  });
  if (n <= 0) return NonFatto(p.arg[0] + ": il documento non è stato salvato");
  const int anno = AnnoOggi();
  const std::map<std::string, double> prima = Scritture();
  bool postato = false;
  if (tipo == 2) {
    postato = ScaricaDdt(n) != 0;
  } else {
    qortest::StampaFatturaMagazzino(n);
    ModalDriver::Reset();
    postato = (Leggi(1, n).testata.Aggiornamenti & 1) != 0;
  }
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  const Letto l = Leggi(tipo, n);
  if (tipo == 2) {
    // The note joins the other roads' notes: a transfer invoices it as a deferred invoice.
    DdtModello dd;
    dd.numero = n;
    dd.anno = anno;
    dd.cliente = p.arg[1];
    dd.scaricato = postato;
    dd.totale = l.testata.TotaleDocumento;
    dd.imponibile = l.testata.TotaleImponibile;
    m.ddt[p.arg[0]] = dd;
  } else {
    m.corr.fuoriModello.push_back({n, anno});
  }
  if (!postato) return NonFatto(p.arg[0] + ": \"Stampa\" non l'ha scaricato dal magazzino");
  RegistrazioneChiave r;
  r.tipo = tipo, r.serie = 0, r.anno = anno, r.numero = n;
  r.cliente = p.arg[1];
  r.nome = p.arg[0];
  r.righe = righe;
  MuoviGiacenza(righe, 1, r.prodotti);
  r.scritto = Differenza(prima, Scritture());
  chiavi_.registrazioni[NegozioChiavi::Chiave(tipo, 0, anno, n)] = r;
  return true;
}

bool SimulatoreTest::AcquistoChiave(const Passo& p) {
  const bool nota = p.arg[0] == "nota";
  const auto righe = RigheDaTesto(p.arg[1]);
  const int32_t fornitore = chiavi_.fornitore;
  const std::map<std::string, double> prima = Scritture();
  const int32_t n = DigitaAcquisto(
      5, righe,
      [](TFormMfat3& d) {
        d.CheckBox_Mag.Checked = true;
        for (TCheckBox* b : {&d.CheckBox_ec, &d.CheckBox_Pn, &d.CheckBox_Sc, &d.CheckBox_conf}) b->Checked = false;
        AbilitaContabilizzazione();
        d.BtnContabilizza.Click();
      },
      [this, nota, fornitore](RecTestataDoc& t) {
        t.SottoTipo = 3;  // "Fattura Immediata": it brings the goods (a credit note takes them back)
        t.NotaCredito = nota ? 1 : 0;
        t.CodiceDestinatario = fornitore;
        t.NomeDestinatario = kClienti[0].ragione;
        clienteNuovo_ = fornitore;
      });
  if (n <= 0) return NonFatto("l'acquisto di " + std::string(kClienti[0].ragione) + " non è stato salvato");
  const int anno = AnnoOggi();
  if (!(Leggi(5, n).testata.Aggiornamenti & 1)) return NonFatto("l'acquisto N. " + std::to_string(n) + " non è stato caricato");
  RegistrazioneChiave r;
  r.tipo = 5, r.serie = 0, r.anno = anno, r.numero = n;
  r.cliente = kClienti[0].ragione;
  r.nome = std::string(nota ? "NR" : "FR") + std::to_string(n) + DiAnno(anno);
  r.righe = righe;
  r.verso = nota ? 1 : -1;
  MuoviGiacenza(righe, r.verso, r.prodotti);
  r.scritto = Differenza(prima, Scritture());
  chiavi_.registrazioni[NegozioChiavi::Chiave(5, 0, anno, n)] = r;
  return true;
}

std::map<std::string, double> SimulatoreTest::GiacenzeArchivio() {
  std::vector<std::string> codici;
  if (ApriArchivio(ArchArticoli, true, true)) {
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      std::string t, c;
      LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
      EstraiCampoDef(ArchArticoli, t, 1, c);
      codici.push_back(TogliSpazi(c));
    }
    CHIUDI_ARC_REC(ArchArticoli);
  }
  std::map<std::string, double> v;
  for (const std::string& c : codici) v[c] = CampoArticolo(c, 22);
  return v;
}

bool SimulatoreTest::ArticoloCancellato(const Passo& p) {
  const std::string nome = p.arg[0], codice = "YC" + p.arg[0].substr(1);
  ++chiavi_.articoli;
  const ELEM* e = qortest::AggiungiElementoProva(ArchArticoli, {{1, codice}, {3, "DA CANCELLARE " + nome}});
  if (!e) return false;
  const int32_t interno = e->CodiceInt;
  const double q = std::stod(p.arg[2]);
  // The item is the model's only while the invoice is typed: its movements are then known by code.
  m.codice[nome] = codice;
  const int32_t n = Digita(1, p.arg[1], {{nome, q, 10}});
  m.codice.erase(nome);
  if (n <= 0) return NonFatto(nome + ": la fattura non è stata salvata");
  const int anno = AnnoOggi();
  m.corr.fuoriModello.push_back({n, anno});
  const std::string chi = nome + " (fattura N. " + std::to_string(n) + " di " + p.arg[1] + ", " + Numero(q) + " " + codice + ")";
  std::map<std::string, double> prima = Scritture();
  qortest::StampaFatturaMagazzino(n);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!(Leggi(1, n).testata.Aggiornamenti & 1)) return NonFatto(chi + ": \"Stampa\" non l'ha scaricata dal magazzino");
  const std::map<std::string, double> scritto = Differenza(prima, Scritture());
  ELEM* x = TrovaElementoCodice(ArchArticoli->PE, interno);
  if (!x || !CancellaElemento(ArchArticoli, x)) return NonFatto(chi + ": l'articolo non è stato cancellato");
  const std::map<std::string, double> giacenze = GiacenzeArchivio();
  prima = Scritture();
  CancellaDallaFinestra(n, anno, 0, true);
  if (Leggi(1, n, anno).testata.Aggiornamenti & 1) return NonFatto(chi + ": \"Cancella solo gli aggiornamenti\" non ha annullato");
  ControllaAnnullo(chi + ", l'articolo cancellato", prima, scritto, false);
  // No item the posting did not move takes its goods back.
  if (const std::string d = NegozioCorrezioni::Differenze(giacenze, GiacenzeArchivio()); !d.empty())
    m.rotture.push_back({0, "annullamento esatto", chi + ": annullata dopo la cancellazione dell'articolo, le giacenze cambiano:" + d});
  return true;
}

bool SimulatoreTest::AltroLato(const Passo& p) {
  TipoDocumento tipo = 0;
  int32_t numero = 0;
  int anno = 0;
  if (auto o = m.ordini.find(p.arg[0]); o != m.ordini.end() && o->second.serie == 0) {
    tipo = 3, numero = o->second.numero, anno = o->second.anno;
  } else if (auto q = m.preventivi.find(p.arg[0]); q != m.preventivi.end()) {
    tipo = 4, numero = q->second.numero, anno = q->second.anno;
  } else {
    return false;
  }
  if (anno != AnnoOggi()) return false;
  const TipoDocumento destinazione = std::stoi(p.arg[1]);
  const Letto prima = Leggi(tipo, numero, anno);
  if (!prima.esiste) return false;
  auto quantita = [this]() {
    std::map<std::string, double> q;
    for (const auto& [nome, c] : m.codice) {
      q[nome + " giacenza"] = CampoArticolo(c, 22);
      q[nome + " impegnata"] = CampoArticolo(c, 47);
      q[nome + " in arrivo"] = CampoArticolo(c, 49);
    }
    return q;
  };
  const auto quantitaPrima = quantita();
  const std::map<std::string, double> scrittePrima = Scritture();
  const int32_t atteso = UltimoNumero(destinazione) + 1;
  std::string mostrato;
  ModalDriver::Script("TFormMfat3", [this, &mostrato](TForm& w) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(w);
    const bool completo = d.CheckBoxTotaleCompleto.Checked;
    d.CheckBoxTotaleCompleto.Checked = true;
    mostrato = TotaliMostrati(d);
    d.CheckBoxTotaleCompleto.Checked = completo;
    d.SalvaAltro1->Click();
  });
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
  qortest::Script<TFormExpDoc>([destinazione](TFormExpDoc& e) {
    e.RadioGroup_Tp12345.ItemIndex = static_cast<int>(destinazione) - 1;
    e.RadioGroup_boll.ItemIndex = 0;
    e.BitBtn1.Click();
  });
  qortest::Rispondi(true, -1);
  const bool salvato = ApriEsistente(tipo, 0, anno, numero);
  const std::string chi = p.arg[0] + " salvato come tipo " + p.arg[1] + " (N. " + std::to_string(atteso) + ")";
  if (!salvato) return NonFatto(chi + ": non salvato");
  const Letto c = Leggi(destinazione, atteso);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!c.esiste) return NonFatto(chi + ": la copia non c'è");
  if (TotaliMemorizzati(c) != mostrato)
    m.rotture.push_back({0, "mostrato = memorizzato = registrato", chi + ": il dettaglio mostrava " + mostrato + ", salvati " + TotaliMemorizzati(c)});
  const Letto dopo = Leggi(tipo, numero, anno);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (TotaliMemorizzati(dopo) != TotaliMemorizzati(prima) || dopo.righe.size() != prima.righe.size() ||
      dopo.chiave.Incassato != prima.chiave.Incassato || dopo.chiave.Aggiornamenti != prima.chiave.Aggiornamenti)
    m.rotture.push_back({0, "documento aperto e lasciato", chi + ": il documento di partenza è cambiato"});
  // The copy names a client's code in the suppliers' archive: the shop deletes it, and every figure
  // is as before the copy.
  CancellaDocumento(destinazione, atteso, AnnoOggi(), 0);
  if (Leggi(destinazione, atteso).esiste) return NonFatto(chi + ": la copia non è stata cancellata");
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (const std::string d = NegozioCorrezioni::Differenze(quantitaPrima, quantita()); !d.empty())
    m.rotture.push_back({0, "collegamenti", chi + ", poi cancellata: le quantità non sono come prima:" + d});
  ControllaAnnullo(chi + ", poi cancellata", scrittePrima, {}, true);
  return true;
}

bool SimulatoreTest::NotaFatturataCancellata(const Passo& p) {
  TipoDocumento tipo = 2;
  int32_t numero = 0;
  int anno = 0, serie = 0;
  std::string fattura;
  if (auto dd = m.ddt.find(p.arg[0]); dd != m.ddt.end() && dd->second.scaricato && dd->second.fatturato) {
    numero = dd->second.numero, anno = dd->second.anno, serie = dd->second.serie, fattura = dd->second.fattura;
  } else if (auto df = m.mag.ddt.find(p.arg[0]); df != m.mag.ddt.end() && df->second.fatturato) {
    tipo = 6, numero = df->second.numero, anno = df->second.anno;
    fattura = "la sua fattura di acquisto";
  } else {
    return false;
  }
  if (!Leggi(tipo, numero, anno, serie).esiste) return false;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  const std::map<std::string, double> prima = Scritture();
  const std::map<std::string, double> giacenze = GiacenzeArchivio();
  // Refused, or asked and answered: either way nothing the invoice holds changes.
  m.rifiuto = true;
  CancellaDocumento(tipo, numero, anno, serie);
  const std::string chi = p.arg[0] + " (tipo " + std::to_string(tipo) + " N. " + std::to_string(numero) + "/" + std::to_string(anno) +
                          ", fatturato da " + fattura + ")";
  ControllaAnnullo(chi + " cancellato", prima, {}, true);
  if (const std::string d = NegozioCorrezioni::Differenze(giacenze, GiacenzeArchivio()); !d.empty())
    m.rotture.push_back({0, "annullamento esatto", chi + " cancellato: le giacenze cambiano:" + d});
  if (!Leggi(tipo, numero, anno, serie).esiste) {
    // Gone with its goods kept sold (or bought): the model forgets the note.
    if (tipo == 2)
      m.ddt.erase(p.arg[0]);
    else
      m.mag.ddt.erase(p.arg[0]);
    for (auto it = chiavi_.registrazioni.begin(); it != chiavi_.registrazioni.end(); ++it)
      if (it->second.tipo == tipo && it->second.numero == numero && it->second.anno == anno && it->second.serie == serie) {
        chiavi_.registrazioni.erase(it);
        break;
      }
  }
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return true;
}

// One of these roads' postings undone: an invoice's from its cancellation window ("Cancella solo gli
// aggiornamenti" or "Cancella Documento"), a note deleted from its own.
bool SimulatoreTest::AnnullaChiave(const Passo& p) {
  auto it = chiavi_.registrazioni.find(p.arg[0]);
  if (it == chiavi_.registrazioni.end() || it->second.anno != AnnoOggi()) return false;
  const RegistrazioneChiave r = it->second;
  const bool soloAggiornamenti = p.arg[1] == "aggiornamenti";
  const std::string chi = r.nome + " (tipo " + std::to_string(r.tipo) + " N. " + std::to_string(r.numero) + " di " + r.cliente + ")";
  if (!PostazioneViva(r)) {
    // Undone by another road since (the transfers' deletion of a deferred invoice never touches a
    // note's posting): the model lets it go.
    chiavi_.registrazioni.erase(it);
    return false;
  }
  // A note a live invoice took: the sound deletion refuses (or asks and keeps the stock the invoice
  // sells); the model expects no movement to change.
  std::string fattura;
  for (const auto& [k, dd] : m.ddt)
    if (r.tipo == 2 && dd.numero == r.numero && dd.anno == r.anno && dd.serie == 0 && dd.fatturato) fattura = dd.fattura;
  const std::map<std::string, double> prima = Scritture();
  if (r.tipo == 1) {
    CancellaDallaFinestra(r.numero, r.anno, 0, soloAggiornamenti);
  } else {
    CancellaDocumento(r.tipo, r.numero, r.anno, 0, soloAggiornamenti);
  }
  const Letto l = Leggi(r.tipo, r.numero, r.anno);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!fattura.empty()) {
    // Refused, or the note gone with its stock and movements kept as the invoice holds them.
    m.rifiuto = true;
    m.erroriAttesi.push_back("fattur");
    ControllaAnnullo(chi + ", fatturato da " + fattura, prima, r.scritto, true);
    if (!l.esiste) {
      for (auto dd = m.ddt.begin(); dd != m.ddt.end(); ++dd)
        if (dd->second.numero == r.numero && dd->second.anno == r.anno && dd->second.serie == 0) {
          m.ddt.erase(dd);
          break;
        }
      chiavi_.registrazioni.erase(p.arg[0]);
    }
    return true;
  }
  const bool annullato = soloAggiornamenti || r.tipo == 2 ? !(l.esiste && (l.testata.Aggiornamenti & 1)) : !l.esiste;
  if (!annullato) return NonFatto(chi + ": non annullato");
  double prodotti = r.prodotti;
  MuoviGiacenza(r.righe, -r.verso, prodotti);
  ControllaAnnullo(chi, prima, r.scritto, false);
  chiavi_.registrazioni.erase(p.arg[0]);
  if (r.tipo == 2) {
    for (auto dd = m.ddt.begin(); dd != m.ddt.end(); ++dd)
      if (dd->second.numero == r.numero && dd->second.anno == r.anno && dd->second.serie == 0) {
        if (!l.esiste)
          m.ddt.erase(dd);
        else
          dd->second.scaricato = false;
        break;
      }
  } else if (!l.esiste) {
    auto& fm = m.corr.fuoriModello;
    fm.erase(std::remove(fm.begin(), fm.end(), std::make_pair(r.numero, r.anno)), fm.end());
  }
  return true;
}

// A posted invoice's recipient typed anew in its header window, then its posting undone and made
// again: the undo takes back what the posting wrote, whatever the header says now.
bool SimulatoreTest::Intestazione(const Passo& p) {
  auto it = chiavi_.registrazioni.find(p.arg[0]);
  if (it == chiavi_.registrazioni.end() || it->second.tipo != 1 || it->second.anno != AnnoOggi()) return false;
  RegistrazioneChiave& r = it->second;
  if (!PostazioneViva(r)) {
    chiavi_.registrazioni.erase(it);
    return false;
  }
  const std::string chi = r.nome + " (fattura N. " + std::to_string(r.numero) + " di " + r.cliente + ")";
  const std::string nome = Cliente(r.cliente).ragione + std::string(" ") + p.arg[1];
  const auto finta = ServiziEntrata.LeggiTestataDaFinestra;
  ServiziEntrata.LeggiTestataDaFinestra = LeggiTestataDaFinestra;
  qortest::Script<TFormMfat1>([nome](TFormMfat1& t) {
    t.Edit3.Text = nome;
    t.BitBtn_Salva.Click();
    if (t.ModalResult == mrNone) t.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriEsistente(1, 0, r.anno, r.numero, 1);
  ServiziEntrata.LeggiTestataDaFinestra = finta;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (TogliSpazi(Leggi(1, r.numero, r.anno).testata.NomeDestinatario) != TogliSpazi(nome))
    return NonFatto(chi + ": il nome del destinatario non è stato salvato");
  const std::map<std::string, double> prima = Scritture();
  CancellaDallaFinestra(r.numero, r.anno, 0, true);
  if (Leggi(1, r.numero, r.anno).testata.Aggiornamenti & 1) return NonFatto(chi + ": \"Cancella solo gli aggiornamenti\" non ha annullato");
  double prodotti = r.prodotti;
  MuoviGiacenza(r.righe, -1, prodotti);
  ControllaAnnullo(chi + " col destinatario \"" + nome + "\"", prima, r.scritto, false);
  // Posted again under the name it has now.
  const std::map<std::string, double> dopo = Scritture();
  DocAttivo.AnnoLavoro = r.anno;
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  qortest::StampaFatturaMagazzino(r.numero);
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!(Leggi(1, r.numero, r.anno).testata.Aggiornamenti & 1)) {
    chiavi_.registrazioni.erase(it);
    return NonFatto(chi + ": \"Stampa\" non l'ha scaricata di nuovo");
  }
  r.prodotti = 0;
  MuoviGiacenza(r.righe, 1, r.prodotti);
  r.scritto = Differenza(dopo, Scritture());
  return true;
}

// A transfer made and what it made deleted at once: the sources as before the transfer.
bool SimulatoreTest::TrasferitaECancellata(const Passo& p) {
  using NegozioChiavi::Chiave;
  const std::string via = p.arg[0];
  // The sources' marks and the items' committed and incoming quantities before the transfer.
  struct Fonte {
    TipoDocumento tipo;
    int serie, anno;
    int32_t numero;
  };
  std::vector<Fonte> fonti;
  for (const auto& [k, o] : m.ordini) fonti.push_back({3, o.serie, o.anno, o.numero});
  for (const auto& [k, o] : m.mag.ordini) fonti.push_back({7, 0, o.anno, o.numero});
  for (const auto& [k, dd] : m.mag.ddt) fonti.push_back({6, 0, dd.anno, dd.numero});
  auto segni = [&fonti]() {
    std::map<std::string, std::string> s;
    for (const Fonte& f : fonti) {
      const Letto l = Leggi(f.tipo, f.numero, f.anno, f.serie);
      if (!l.esiste) continue;
      std::string righe;
      for (const RecRigaLista& r : l.righe) righe += " " + Numero(r.Quantita);
      s[Chiave(f.tipo, f.serie, f.anno, f.numero)] = std::to_string(l.chiave.Incassato) + "/" + std::to_string(l.chiave.Aggiornamenti) +
                                                     " righe" + righe;
    }
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return s;
  };
  auto quantita = [this]() {
    std::map<std::string, double> q;
    for (const auto& [nome, c] : m.codice) {
      q[nome + " impegnata"] = CampoArticolo(c, 47);
      q[nome + " in arrivo"] = CampoArticolo(c, 49);
    }
    return q;
  };
  const auto segniPrima = segni();
  const auto quantitaPrima = quantita();
  const Modello prima = m;
  // The documents made: kind, series, year, number.
  std::vector<Fonte> fatti;
  if (via == "consegna" || via == "ordinifattura") {
    Passo dentro{via, std::vector<std::string>(p.arg.begin() + 1, p.arg.end())};
    if (via == "consegna" ? !Consegna(dentro) : !OrdiniInFattura(dentro)) return false;
    if (via == "consegna") {
      for (const auto& [k, dd] : m.ddt)
        if (!prima.ddt.count(k)) fatti.push_back({2, dd.serie, dd.anno, dd.numero});
    } else {
      for (const auto& [k, f] : m.fatture)
        if (!prima.fatture.count(k)) fatti.push_back({1, f.serie, f.anno, f.numero});
    }
  } else {
    const bool ordini = via == "ordini fornitore";
    const TipoDocumento in = ordini ? 6 : 5;
    bool ci = false;
    if (ordini) {
      for (const auto& [k, o] : m.mag.ordini) ci = ci || (o.aperto && o.anno == AnnoOggi());
    } else {
      for (const auto& [k, dd] : m.mag.ddt) ci = ci || (!dd.fatturato && dd.anno == AnnoOggi());
    }
    if (!ci) return false;
    const int32_t primo = UltimoNumero(in) + 1;
    int gi = 0, me = 0, an = 0;
    DecodificaOggi(gi, me, an);
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.AnnoOrigine = AnnoOggi();
    ImpostazioniTrasf.GiornoNuovo = gi, ImpostazioniTrasf.MeseNuovo = me, ImpostazioniTrasf.AnnoNuovo = an;
    ImpostazioniTrasf.Tipo = ordini ? 10 : 12;
    ImpostazioniTrasf.DaNumero = 1, ImpostazioniTrasf.ANumero = 99999;
    ImpostazioniTrasf.PrimoNumero = primo;
    qortest::Rispondi(true, -1);
    EseguiTrasferimento(false);
    ModalDriver::Reset();
    for (int32_t n = primo; n <= UltimoNumero(in); ++n)
      if (Leggi(in, n).esiste) fatti.push_back({in, 0, AnnoOggi(), n});
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  }
  if (fatti.empty()) return NonFatto(p.Testo() + ": il trasferimento non ha fatto documenti");
  // Deleted from the last, so that each gives its number back.
  std::sort(fatti.begin(), fatti.end(), [](const Fonte& a, const Fonte& b) { return a.numero > b.numero; });
  std::string nomi;
  for (const Fonte& f : fatti) {
    nomi += " " + Chiave(f.tipo, f.serie, f.anno, f.numero);
    CancellaDocumento(f.tipo, f.numero, f.anno, f.serie);
    if (Leggi(f.tipo, f.numero, f.anno, f.serie).esiste) NonFatto(p.Testo() + ": " + Chiave(f.tipo, f.serie, f.anno, f.numero) + " non cancellato");
  }
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  // The model as before the transfer (the names drawn go on).
  const int ddt = m.prossimoDdt, fatt = m.prossimaFattura;
  std::vector<Rottura> rotture = m.rotture;
  m = prima;
  m.rotture = rotture;
  m.prossimoDdt = ddt, m.prossimaFattura = fatt;
  const auto segniDopo = segni();
  for (const auto& [k, s] : segniPrima) {
    const auto d = segniDopo.find(k);
    if (d == segniDopo.end() || d->second != s) {
      m.rotture.push_back({0, "collegamenti",
                           p.Testo() + ", cancellati" + nomi + ": la fonte " + k + " segnata " +
                               (d == segniDopo.end() ? std::string("sparita") : d->second) + ", prima del trasferimento " + s});
      break;
    }
  }
  if (const std::string d = NegozioCorrezioni::Differenze(quantitaPrima, quantita()); !d.empty())
    m.rotture.push_back({0, "collegamenti", p.Testo() + ", cancellati" + nomi + ": impegnato e in arrivo non sono come prima del trasferimento:" + d});
  return true;
}

void SimulatoreTest::InvariantiChiavi(const Controlla& controlla) {
  controlla("movimenti per chiave", [&]() -> std::optional<Rottura> {
    if (chiavi_.registrazioni.empty()) return std::nullopt;
    // What the standing postings wrote must all be there: their movements, summed.
    std::map<std::string, double> servono;
    std::map<std::string, std::string> di;
    for (const auto& [k, r] : chiavi_.registrazioni) {
      if (!PostazioneViva(r)) continue;
      for (const auto& [x, q] : r.scritto)
        if (NegozioChiavi::Movimento(x) && q > 0) {
          servono[x] += q;
          di[x] += " " + r.nome;
        }
    }
    if (servono.empty()) return std::nullopt;
    const std::map<std::string, double> ci = Scritture();
    for (const auto& [x, q] : servono) {
      const auto it = ci.find(x);
      const double n = it == ci.end() ? 0 : it->second;
      if (n + 0.5 < q)
        return Rottura{0, "movimenti per chiave",
                       "movimenti " + x + " delle registrazioni" + di[x] + ": ce ne sono " + Numero(n) + ", le registrazioni ne hanno scritti " +
                           Numero(q)};
    }
    return std::nullopt;
  });
  // The marks the model knows: a note, a purchase note, a supplier order, a quote carries the mark
  // of being taken exactly when the model says a live successor took it.
  controlla("collegamenti", [&]() -> std::optional<Rottura> {
    auto rottura = [](const std::string& nome, const std::string& cosa, bool segnato, bool atteso) {
      return Rottura{0, "collegamenti",
                     nome + " (" + cosa + "): " + (segnato ? "segnato" : "non segnato") + ", il modello lo vuole " +
                         (atteso ? "preso da un documento vivo" : "aperto")};
    };
    std::optional<Rottura> r;
    // A note's successor is live when the invoice the model says took it is still there under its key.
    auto viva = [this](const std::string& fattura) {
      const auto it = m.fatture.find(fattura);
      return it != m.fatture.end() && Leggi(1, it->second.numero, it->second.anno, it->second.serie).esiste;
    };
    for (const auto& [k, dd] : m.ddt) {
      const Letto l = Leggi(2, dd.numero, dd.anno, dd.serie);
      if (!l.esiste) continue;
      const bool atteso = dd.fatturato && !dd.fattura.empty() && viva(dd.fattura);
      if ((l.chiave.Incassato != 0) != atteso) {
        r = rottura(k, "DdT N. " + std::to_string(dd.numero) + "/" + std::to_string(dd.anno) +
                           (dd.fattura.empty() ? "" : ", fatturato da " + dd.fattura),
                    l.chiave.Incassato != 0, atteso);
        break;
      }
    }
    if (!r)
      for (const auto& [k, dd] : m.mag.ddt) {
        const Letto l = Leggi(6, dd.numero, dd.anno);
        if (!l.esiste) continue;
        if ((l.chiave.Incassato != 0) != dd.fatturato) {
          r = rottura(k, "DdT fornitore N. " + std::to_string(dd.numero) + "/" + std::to_string(dd.anno), l.chiave.Incassato != 0,
                      dd.fatturato);
          break;
        }
      }
    if (!r)
      for (const auto& [k, o] : m.mag.ordini) {
        const Letto l = Leggi(7, o.numero, o.anno);
        if (!l.esiste) continue;
        const bool segnato = (l.chiave.Aggiornamenti & 6) != 0;
        if (segnato != !o.aperto) {
          r = rottura(k, "ordine fornitore N. " + std::to_string(o.numero) + "/" + std::to_string(o.anno), segnato, !o.aperto);
          break;
        }
      }
    if (!r)
      for (const auto& [k, q] : m.preventivi) {
        const Letto l = Leggi(4, q.numero, q.anno);
        if (!l.esiste) continue;
        const bool segnato = l.chiave.Aggiornamenti != 0;
        if (segnato != q.trasferito) {
          r = rottura(k, "preventivo N. " + std::to_string(q.numero) + "/" + std::to_string(q.anno), segnato, q.trasferito);
          break;
        }
      }
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return r;
  });
}

}  // namespace Simulatore_test
