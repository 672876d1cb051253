// The simulator's roads: the price lists after the first, the price table by quantity, the kit
// sold.
//
// Two clients of the shop's own, L1 and L2, buy at the price list their record names ("Listino",
// 2 to 5): their invoices are typed in series B, whose documents keep no personal price lists, so
// that each line takes what the list or the table says; the shop's three clients and the other
// roads' documents stay at the first list. The invoices are saved and left unposted: they bill
// nothing the books keep, and no other road takes them.
// "prezzo di listino": "Prezzo 2".."Prezzo 5" of one of the shop's items typed anew in the item's
// window ("Modifica", "Salva").
// "listino": the client's "Listino" typed in its window when the step names another list; then an
// invoice of series B typed for it in the detail window, each line by the item's code alone (Enter
// on the code, the quantity typed, Enter): the line proposes the price of the client's list.
// "tabella prezzi": the item TQ (sold by the metre) given a price table by quantity from its
// window (the table button, "Modifica", the table typed, "Seleziona", "Salva"); an invoice of
// series B, or a sale at the counter, with a line of TQ just below a step and one on it: each
// takes the step's price, whatever list the client names.
// "kit": the kit KP (its bill stored by sim/NegozioMagazzino.cpp: 2 I1 and 3 I2) sold on an
// invoice posted by the print ("Magazzino") or at the counter ("Aggiorna"). What the kit's stock
// does not cover is produced on the fly: the kit loaded, its components unloaded. The invoice's
// posting may be undone at once ("Cancella solo gli aggiornamenti"), or kept and undone later
// ("annulla kit", by the same or by "Cancella Documento").
//
// The checks, within the step:
// "prezzo proposto (modello)": each line typed by its code proposes, and is saved at, the price
// the model says: the table's for the line's quantity, else the client's list's as last typed;
// the invoice's taxable is what its lines bill. The counter's lines propose the table's price.
// "prezzo come letto": a price or a list typed in a window reads back as typed.
// "cambio di prezzo (i documenti fatti restano)": a list's price, a client's list or the table
// typed anew leaves every invoice at the lists made before as it was.
// "annullamento esatto": a kit invoice posted and undone at once leaves every figure the program
// keeps as it was before the posting.
// The stock of the kit and of its components after each sale and undo is the model's
// ("giacenza (modello)" and the rebuilds, every step): an undo takes back what the posting did,
// the production on the fly with it.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "documents/qoFattm1Dest.h"
#include "masterdata/qoTabPrzForm.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

namespace NegozioCorrezioni {
std::string Differenze(const std::map<std::string, double>& attese, const std::map<std::string, double>& fatte);
}  // namespace NegozioCorrezioni

namespace NegozioListini {

// The clients who buy at a list of their own: name, company name, the list their record names at
// the start.
struct ClienteListino {
  const char *nome, *ragione;
  int listino;
};
constexpr ClienteListino kClientiListino[] = {{"L1", "Neri Srl", 2}, {"L2", "Gialli Sas", 4}};
// The item sold by quantity: name, code, description.
constexpr const char *kTabellato = "TQ", *kCodiceTabellato = "TQ", *kDescrizioneTabellato = "NASTRO A METRO";
// The kit and its bill, as sim/NegozioMagazzino.cpp stores them.
constexpr const char* kArticoloKit = "KP";
constexpr std::pair<const char*, double> kBollaKit[] = {{"I1", 2}, {"I2", 3}};
constexpr double kPrezzoKit = 20;
// The series of the invoices at the clients' lists (B): its documents keep no personal price list.
constexpr int kSerieListini = 1;

}  // namespace NegozioListini

// --- Setup. ------------------------------------------------------------------------------------

void SimulatoreTest::PreparaListini() {
  using namespace NegozioListini;
  // "La Tabella dei Prezzi x Quantità", each item naming its table by number ("Tabella unica per
  // ogni articolo" off), saved where the settings window reads it back.
  ParametriSys.TabellaPrezziQtaOk = true;
  ParametriSys.TabellaPrezziUnicaOk = false;
  ASSERT_TRUE(SalvaParametriSys());
  qortest::AggiungiElementoProva(ArchArticoli, {{1, kCodiceTabellato}, {3, kDescrizioneTabellato}});
  m.codice[kTabellato] = kCodiceTabellato;
  m.giacenza[kTabellato] = 0;
  for (const ClienteListino& c : kClientiListino) {
    const ELEM* e = qortest::AggiungiElementoProva(ArchClienti, {{1, c.ragione}, {21, std::to_string(c.listino)}});
    ASSERT_NE(e, nullptr);
    m.listini.listino[c.nome] = c.listino;
    m.listini.clienti[c.nome] = e->CodiceInt;
  }
}

// --- Windows. ----------------------------------------------------------------------------------

// "Modifica" of an element in its window, what digita types (false: nothing to type, the window
// left), "Salva": whether it was saved.
bool SimulatoreTest::ModificaElemento(RecArchivio* a, ELEM* e, const std::function<bool(TFormInser&)>& digita) {
  bool salvato = false;
  qortest::Script<TFormInser>([&](TFormInser& f) {
    if (!digita(f)) return;
    f.Modificato = true;
    f.BitBtn1.Click();
    salvato = f.ModalResult != mrNone;
    if (!salvato) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriElemento(a, e, ModoElemModifica, false);
  ModalDriver::Reset();
  return salvato;
}
// One field typed anew.
bool SimulatoreTest::ModificaCampoElemento(RecArchivio* a, ELEM* e, int def, const std::string& valore) {
  return ModificaElemento(a, e, [&](TFormInser& f) {
    const int r = f.RigaCampo(TrovaCampoDef(a, def));
    if (r < 0) return false;
    f.StringGridk2.Row = r;
    f.StringGridk2.Cells(2, r) = valore;
    return true;
  });
}

namespace NegozioListini {

// The price a line of item articolo for quantity q must take at price list listino: the table's
// step the quantity reaches (a quantity below the first step takes the first), for the item that
// has one; else the list's price as last typed (none: blank, 0).
double PrezzoModello(const ModelloListini& l, const std::string& articolo, double q, int listino) {
  if (articolo == kTabellato && l.tabella > 0 && !l.scaglioni.empty()) {
    size_t c = 0;
    while (c + 1 < l.scaglioni.size() && l.scaglioni[c + 1].first <= q + 1e-9) ++c;
    return l.scaglioni[c].second;
  }
  auto it = l.prezzi.find(articolo);
  if (it == l.prezzi.end()) return 0;
  auto p = it->second.find(listino);
  return p == it->second.end() ? 0 : p->second;
}

// A grid's columns a line typed by its code goes through.
struct ColonneDigitate {
  int codice, quantita, magazzino, prezzo, iva;
};
// Row r of a window's lines typed as a user does: the item's code and Enter, the quantity and
// Enter; the line names no warehouse (the warehouses' roads model the lines that do), its VAT the
// shop's rate when the item gave none. The price the line shows then.
template <class Finestra>
double DigitaPerCodice(Finestra& f, int r, const std::string& codice, double quantita, const ColonneDigitate& c) {
  uint16_t invio = VK_RETURN;
  f.JvSg.Cells(c.codice, r) = codice;
  f.JvSg.Row = r;
  f.JvSg.Col = c.codice;
  f.JvSgKeyDown(&f.JvSg, invio, TShiftState{});
  f.JvSg.Cells(c.magazzino, r) = "";
  f.JvSg.Cells(c.quantita, r) = TogliSpazi(FormattaNumero(14, false, quantita));
  f.JvSg.Row = r;
  f.JvSg.Col = c.quantita;
  invio = VK_RETURN;
  f.JvSgKeyDown(&f.JvSg, invio, TShiftState{});
  if (TestoVuoto(f.JvSg.Cells(c.iva, r))) f.JvSg.Cells(c.iva, r) = "22";
  return LeggiNumeroOZero(TogliSpazi(f.JvSg.Cells(c.prezzo, r)), 12);
}

std::string Scaglioni(const std::vector<std::pair<double, double>>& v) {
  std::string t;
  for (const auto& [q, p] : v) t += (t.empty() ? "" : ",") + Numero(q) + ":" + Numero(p);
  return t;
}
std::vector<std::pair<double, double>> ScaglioniDaTesto(const std::string& t) {
  std::vector<std::pair<double, double>> v;
  size_t i = 0;
  while (i < t.size()) {
    size_t j = t.find(',', i);
    if (j == std::string::npos) j = t.size();
    const std::string pezzo = t.substr(i, j - i);
    const size_t due = pezzo.find(':');
    if (due != std::string::npos) v.push_back({std::stod(pezzo.substr(0, due)), std::stod(pezzo.substr(due + 1))});
    i = j + 1;
  }
  return v;
}

}  // namespace NegozioListini

// An invoice of series B typed for a client of the lists: the number window as it proposes in
// series B, the client picked in the header (which takes its price list from the record), each
// line's code typed and Enter, its quantity typed and Enter, "Salva". Each line's price as the
// window showed it after the quantity goes into righe. The number it was saved with, 0 when not.
int32_t SimulatoreTest::FatturaListino(const std::string& cliente, std::vector<RigaModello>& righe) {
  using namespace NegozioListini;
  const int32_t codiceCliente = m.listini.clienti[cliente];
  const int anno = AnnoOggi();
  const auto finto = NumeroDallaFinestra();
  int32_t proposto = 0;
  NumeroInSerie(anno, kSerieListini, proposto);
  // The header's recipient as the program picks it (its price list read from the record), the
  // client chosen in the search.
  const std::function<bool(RecArchivio*, bool&, bool, bool)> destinatario = ServiziEntrata.ScegliDestinatarioDocumento;
  const TApriRicerca ricerca = ApriRicerca;
  ServiziEntrata.ScegliDestinatarioDocumento = [](RecArchivio* a, bool& nuovo, bool deve, bool testata) {
    return ::ScegliDestinatarioDocumento(a, nuovo, deve, testata);
  };
  ApriRicerca = [codiceCliente](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    a->PElemtr = TrovaElementoCodice(a->PE, codiceCliente);
    return a->PElemtr != nullptr;
  };
  numeroNuovo_ = 0;
  DocAttivo.TipoDocAttivo = 1;
  ModalDriver::Script("TFormMfat3", [&](TForm& f) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
    int r = 1;
    for (RigaModello& x : righe) {
      x.prezzo = DigitaPerCodice(d, r, m.codice[x.articolo], x.quantita,
                                 {colCodice, colQuantita, colCatC, colPrezzo, colIva});
      ++r;
    }
    StatoTestata.DocumentoVariato = true;
    d.BtnSalva.Click();
  });
  qortest::Rispondi(true, -1);
  const bool salvato = ApriDettaglioDocumento(1, 3, 0, false, false, false, true, false);
  ModalDriver::Reset();
  ServiziEntrata.ScegliDestinatarioDocumento = destinatario;
  ApriRicerca = ricerca;
  ServiziEntrata.ChiediNumeroDocumento = finto;
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!salvato || numeroNuovo_ <= 0) return 0;
  // The series' numbers these invoices take are the series' own (the number window's model, sim/
  // NegozioAnagrafiche.cpp).
  int32_t& prossimo = m.anag.prossimo["1" + std::string(1, CalcolaLetteraBollettario(kSerieListini)) + std::to_string(anno)];
  prossimo = std::max(prossimo, numeroNuovo_ + 1);
  return numeroNuovo_;
}

// The lines of an invoice at a client's list typed and checked against the model: what each line
// proposed after its quantity, what it was saved at, what the invoice bills.
bool SimulatoreTest::FatturaAlListino(const std::string& nome, const std::string& cliente, std::vector<RigaModello> righe) {
  using namespace NegozioListini;
  const int listino = m.listini.listino[cliente];
  const int32_t n = FatturaListino(cliente, righe);
  if (n <= 0) return NonFatto(nome + " di " + cliente + " non è stata salvata");
  m.listini.fatture.push_back({n, AnnoOggi()});
  const Letto l = Leggi(1, n, AnnoOggi(), kSerieListini);
  const std::string chi = nome + " (N. " + std::to_string(n) + "B) di " + cliente + " al listino " + std::to_string(listino);
  double imponibile = 0;
  for (size_t i = 0; i < righe.size(); ++i) {
    const RigaModello& x = righe[i];
    const double atteso = PrezzoModello(m.listini, x.articolo, x.quantita, listino);
    imponibile += std::round(x.quantita * atteso * 100) / 100;
    const std::string riga = "riga " + std::to_string(i + 1) + " di " + Numero(x.quantita) + " " + x.articolo;
    if (std::getenv("QOR_SIM_TRACE"))
      std::fprintf(stderr, "listino: %s, %s: proposto %s, modello %s\n", chi.c_str(), riga.c_str(), Importo(x.prezzo).c_str(),
                   Importo(atteso).c_str());
    if (!Uguali(x.prezzo, atteso)) {
      m.rotture.push_back({0, "prezzo proposto (modello)",
                           chi + ", " + riga + ": la riga propone " + Importo(x.prezzo) + ", il modello " + Importo(atteso)});
      return true;
    }
    if (i >= l.righe.size() || !Uguali(l.righe[i].Prezzo, atteso) || !Uguali(l.righe[i].Quantita, x.quantita)) {
      m.rotture.push_back({0, "prezzo proposto (modello)",
                           chi + ", " + riga + ": salvata " +
                               (i < l.righe.size() ? Numero(l.righe[i].Quantita) + " a " + Importo(l.righe[i].Prezzo)
                                                   : std::string("assente")) +
                               ", il modello a " + Importo(atteso)});
      return true;
    }
  }
  if (!Uguali(l.testata.TotaleImponibile, imponibile))
    m.rotture.push_back({0, "prezzo proposto (modello)",
                         chi + ": imponibile " + Importo(l.testata.TotaleImponibile) + ", le righe al modello " +
                             Importo(imponibile)});
  return true;
}

// A sale at the counter of lines typed by the items' codes (Enter on the code, the quantity typed,
// Enter), "Aggiorna": each line proposes the table's price for its quantity, and the stock goes.
bool SimulatoreTest::VenditaTabellata(const std::string& nome, std::vector<RigaModello> righe) {
  using namespace NegozioListini;
  bool fatto = false;
  qortest::Script<TFormVenDet>([&](TFormVenDet& f) {
    int r = ContaRigheVendita(f);
    for (RigaModello& x : righe) {
      ++r;
      x.prezzo = DigitaPerCodice(f, r, m.codice[x.articolo], x.quantita, {cvCodice, cvQuantita, cvCatC, cvPrezzo, cvIva});
      bool errore = false;
      CalcolaImportoRigaGriglia(f, r, errore);
    }
    CalcolaTotaliVendita(f);
    f.Button_Aggiorna.Click();
    // A posted sale empties the window for the next one.
    fatto = ContaRigheVendita(f) == 0;
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriVenditaDettaglio(true);
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!fatto) return NonFatto(nome + ": la vendita al banco non è stata registrata");
  for (const RigaModello& x : righe) m.giacenza[x.articolo] -= x.quantita;
  for (size_t i = 0; i < righe.size(); ++i) {
    const double atteso = PrezzoModello(m.listini, righe[i].articolo, righe[i].quantita, 1);
    if (std::getenv("QOR_SIM_TRACE"))
      std::fprintf(stderr, "banco: %s, riga %zu di %s: proposto %s, modello %s\n", nome.c_str(), i + 1,
                   Numero(righe[i].quantita).c_str(), Importo(righe[i].prezzo).c_str(), Importo(atteso).c_str());
    if (!Uguali(righe[i].prezzo, atteso)) {
      m.rotture.push_back({0, "prezzo proposto (modello)",
                           nome + " al banco, riga " + std::to_string(i + 1) + " di " + Numero(righe[i].quantita) + " " +
                               righe[i].articolo + ": la riga propone " + Importo(righe[i].prezzo) + ", il modello " +
                               Importo(atteso)});
      break;
    }
  }
  return true;
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniListini() {
  using namespace NegozioListini;
  std::vector<Operazione> v;
  ModelloListini& g = m.listini;
  auto articoliNegozio = [this] {
    std::vector<std::string> v;
    for (const ArticoloIniziale& a : kArticoli)
      if (m.codice.count(a.nome)) v.push_back(a.nome);
    return v;
  };
  // The invoices at the lists made so far, their totals and lines as their files hold them: a
  // price, a client's list or a table typed anew leaves them as they were.
  auto fatte = [this] {
    std::string t;
    for (const auto& [n, anno] : m.listini.fatture) {
      const Letto l = Leggi(1, n, anno, kSerieListini);
      t += std::to_string(n) + "B/" + std::to_string(anno) + ": totale " + Importo(l.testata.TotaleDocumento) + ", imponibile " +
           Importo(l.testata.TotaleImponibile) + ";";
      for (const RecRigaLista& r : l.righe) t += " " + TogliSpazi(r.Codice) + " " + Numero(r.Quantita) + "@" + Numero(r.Prezzo);
      t += "\n";
    }
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return t;
  };
  auto restano = [this, fatte](const std::string& prima, const std::string& dopo) {
    if (fatte() != prima)
      m.rotture.push_back({0, "cambio di prezzo (i documenti fatti restano)",
                           "le fatture ai listini dopo " + dopo + ": " + fatte() + "prima " + prima});
  };
  auto nomiClienti = [] {
    std::vector<std::string> v;
    for (const ClienteListino& c : kClientiListino) v.push_back(c.nome);
    return v;
  };

  // "Prezzo 2".."Prezzo 5" of one of the shop's items typed anew in its window.
  v.push_back({"prezzo di listino", 3,
               [articoliNegozio](Dado& d) -> std::optional<Passo> {
                 const std::vector<std::string> a = articoliNegozio();
                 if (a.empty()) return std::nullopt;
                 const std::string articolo = d.Uno(a);
                 return Passo{"prezzo di listino",
                              {articolo, std::to_string(d.Intero(2, 5)), Numero(d.Intero(4, 400) / 4.0)}};
               },
               [this, &g, fatte, restano](const Passo& p) {
                 if (p.arg.size() < 3 || !m.codice.count(p.arg[0])) return false;
                 const std::string codice = m.codice[p.arg[0]];
                 ELEM* e = CercaArticolo(codice, 1);
                 if (!e) return false;
                 const int listino = std::stoi(p.arg[1]);
                 const double prezzo = std::stod(p.arg[2]);
                 const std::string chi = p.arg[0] + " (" + codice + "), Prezzo " + p.arg[1];
                 const std::string prima = fatte();
                 if (!ModificaCampoElemento(ArchArticoli, e, 5 + listino, Importo(prezzo)))
                   return NonFatto(chi + ": la finestra non ha salvato il prezzo " + Importo(prezzo));
                 restano(prima, "il nuovo " + chi);
                 g.prezzi[p.arg[0]][listino] = prezzo;
                 if (!Uguali(CampoArticolo(codice, 5 + listino), prezzo))
                   m.rotture.push_back({0, "prezzo come letto", chi + " " + Numero(CampoArticolo(codice, 5 + listino)) +
                                                                    ", digitato " + Importo(prezzo)});
                 return true;
               }});
  // The client's "Listino" typed anew when the step names another, then an invoice of series B
  // at that list, its lines typed by the items' codes.
  v.push_back({"listino", 3,
               [this, &g, articoliNegozio, nomiClienti](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> a = articoliNegozio();
                 if (a.empty()) return std::nullopt;
                 a.push_back(kTabellato);
                 std::string righe;
                 const int n = d.Intero(1, 2);
                 for (int i = 0; i < n; ++i)
                   righe += (righe.empty() ? "" : ",") + d.Uno(a) + ":" + std::to_string(d.Intero(1, 12)) + "@0";
                 const std::vector<std::string> clienti = nomiClienti();
                 return Passo{"listino", {"FL" + std::to_string(g.prossimaFattura), d.Uno(clienti),
                                          std::to_string(d.Intero(2, 5)), righe}};
               },
               [this, &g, fatte, restano](const Passo& p) {
                 if (p.arg.size() < 4 || !g.clienti.count(p.arg[1])) return false;
                 std::vector<RigaModello> righe = RigheDaTesto(p.arg[3]);
                 for (const RigaModello& r : righe)
                   if (!m.codice.count(r.articolo)) return false;
                 ++g.prossimaFattura;
                 const std::string& cliente = p.arg[1];
                 const int listino = std::stoi(p.arg[2]);
                 if (listino != g.listino[cliente]) {
                   ELEM* e = TrovaElementoCodice(ArchClienti->PE, g.clienti[cliente]);
                   if (!e) return false;
                   const std::string prima = fatte();
                   if (!ModificaCampoElemento(ArchClienti, e, 21, std::to_string(listino)))
                     return NonFatto(cliente + ": la finestra non ha salvato il listino " + p.arg[2]);
                   restano(prima, "il listino " + p.arg[2] + " di " + cliente);
                   g.listino[cliente] = listino;
                   std::string letto;
                   if (ApriArchivio(ArchClienti, true, true)) {
                     std::string t;
                     LeggiAnagrafica(ArchClienti, e->NUM_REC, t);
                     CHIUDI_ARC_REC(ArchClienti);
                     EstraiCampoDef(ArchClienti, t, 21, letto);
                   }
                   if (LeggiInteroOZero(TogliSpazi(letto)) != listino)
                     m.rotture.push_back({0, "prezzo come letto",
                                          cliente + ": \"Listino\" \"" + TogliSpazi(letto) + "\", digitato " + p.arg[2]});
                 }
                 return FatturaAlListino(p.arg[0], cliente, righe);
               }});
  // The item sold by quantity given a price table from its window; then an invoice of series B
  // with a line just below one of its steps and one on it.
  v.push_back({"tabella prezzi", 3,
               [this, &g, nomiClienti](Dado& d) -> std::optional<Passo> {
                 const int q2 = d.Intero(2, 5), q3 = q2 + d.Intero(1, 5);
                 const int p1 = d.Intero(40, 80), p2 = p1 - d.Intero(1, 20), p3 = p2 - d.Intero(1, 15);
                 const std::vector<std::pair<double, double>> s{{1, p1 / 4.0}, {q2, p2 / 4.0}, {q3, p3 / 4.0}};
                 const int gradino = d.Moneta(50) ? q2 : q3;
                 const int numero = d.Intero(1, 3);
                 std::vector<std::string> clienti = nomiClienti();
                 // Or sold at the counter, when no sale waits there suspended.
                 if (!m.haSospesa) clienti.push_back("banco");
                 return Passo{"tabella prezzi", {"FL" + std::to_string(g.prossimaFattura), std::to_string(numero),
                                                 Scaglioni(s), d.Uno(clienti), std::to_string(gradino)}};
               },
               [this, &g, fatte, restano](const Passo& p) {
                 const bool banco = p.arg.size() > 3 && p.arg[3] == "banco";
                 if (p.arg.size() < 5 || (!banco && !g.clienti.count(p.arg[3])) || (banco && m.haSospesa) ||
                     !m.codice.count(kTabellato))
                   return false;
                 const std::string codice = m.codice[kTabellato];
                 ELEM* e = CercaArticolo(codice, 1);
                 if (!e) return false;
                 ++g.prossimaFattura;
                 const int numero = std::stoi(p.arg[1]);
                 const auto scaglioni = ScaglioniDaTesto(p.arg[2]);
                 // The item's window: the table button, the table N. loaded, "Modifica", the
                 // quantities and prices typed in an empty table, "Seleziona"; then "Salva".
                 bool selezionata = false;
                 qortest::Script<TFormTabPrz>([&](TFormTabPrz& f) {
                   f.SpinEdit1.Value = numero;
                   f.Button_Carica.Click();
                   f.Button_Modifica.Click();
                   f.CheckBox_ModQta.Checked = true;
                   f.CheckBox_ModQtaClick(nullptr);
                   f.SpinEdit_Col.Value = static_cast<int>(scaglioni.size());
                   f.Button_CreaVuota.Click();
                   for (size_t c = 0; c < scaglioni.size(); ++c)
                     for (int r = 0; r < 2; ++r) {
                       const double x = r == 0 ? scaglioni[c].first : scaglioni[c].second;
                       f.JvSg_TabPrz.Row = r;
                       f.JvSg_TabPrz.Col = static_cast<int>(c) + 1;
                       f.JvSg_TabPrz.Cells(static_cast<int>(c) + 1, r) = r == 0 ? Numero(x) : Importo(x);
                       uint16_t invio = VK_RETURN;
                       f.JvSg_TabPrzKeyDown(&f.JvSg_TabPrz, invio, TShiftState{});
                     }
                   f.Button_Seleziona.Click();
                   selezionata = f.ModalResult != mrNone;
                   if (!selezionata) f.ModalResult = mrCancel;
                 });
                 const std::string prima = fatte();
                 const bool salvato = ModificaElemento(ArchArticoli, e, [](TFormInser& f) {
                   f.ToolButton_TabPrzClick(nullptr);
                   return true;
                 });
                 const std::string chi = std::string(kTabellato) + " (" + codice + "), tabella " + p.arg[1] + " " + p.arg[2];
                 if (!selezionata || !salvato) return NonFatto(chi + ": la tabella non è stata scelta e salvata");
                 restano(prima, "la tabella di " + chi);
                 g.tabella = numero;
                 g.scaglioni = scaglioni;
                 if (static_cast<int>(std::lround(CampoArticolo(codice, 72))) != numero)
                   m.rotture.push_back({0, "prezzo come letto", chi + ": \"Tabella Prezzi x Quantità\" " +
                                                                    Numero(CampoArticolo(codice, 72))});
                 const double gradino = std::stod(p.arg[4]);
                 const std::vector<RigaModello> righe{{kTabellato, gradino - 1, 0}, {kTabellato, gradino, 0}};
                 return banco ? VenditaTabellata(p.arg[0], righe) : FatturaAlListino(p.arg[0], p.arg[3], righe);
               }});
  // The kit sold on an invoice posted by the print (its posting undone at once, or kept), or at
  // the counter.
  v.push_back({"kit", 4,
               [&g](Dado& d) {
                 const bool banco = d.Moneta(30);
                 return Passo{"kit", {"FK" + std::to_string(g.prossimoKit), banco ? "banco" : "fattura",
                                      kClienti[d.Intero(0, 2)].nome, std::to_string(d.Intero(1, 4)),
                                      !banco && d.Moneta(35) ? "subito" : "tieni"}};
               },
               [this](const Passo& p) { return VenditaKit(p); }});
  // A kit invoice of this year kept posted: its postings undone ("Cancella solo gli
  // aggiornamenti") or the invoice deleted with them ("Cancella Documento").
  v.push_back({"annulla kit", 8,
               [this, &g](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const auto& [k, f] : g.kit)
                   if (f.anno == AnnoOggi()) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 return Passo{"annulla kit", {d.Uno(v), d.Moneta(50) ? "aggiornamenti" : "documento"}};
               },
               [this](const Passo& p) { return AnnullaKit(p); }});
  return v;
}

// --- The kit. ----------------------------------------------------------------------------------

namespace NegozioListini {

// What the kit's stock covers of an outgoing q (the rest is produced on the fly): a stock of 0 or
// below covers nothing.
double CopertiDaGiacenza(double giacenza, double q) { return giacenza >= q ? q : std::max(0.0, giacenza); }

}  // namespace NegozioListini

bool SimulatoreTest::VenditaKit(const Passo& p) {
  using namespace NegozioListini;
  if (p.arg.size() < 5 || !m.codice.count(kArticoloKit)) return false;
  ModelloListini& g = m.listini;
  ++g.prossimoKit;
  const double q = std::stod(p.arg[3]);
  const double coperti = CopertiDaGiacenza(m.giacenza[kArticoloKit], q), prodotti = q - coperti;
  // The posting: the kit sold out of its stock, the rest made of its components.
  auto registra = [this, coperti, prodotti](double segno) {
    m.giacenza[kArticoloKit] -= segno * coperti;
    for (const auto& [c, per] : kBollaKit) m.giacenza[c] -= segno * per * prodotti;
  };
  if (p.arg[1] == "banco") {
    const double prima = m.giacenza[kArticoloKit];
    Banco({{kArticoloKit, q, kPrezzoKit}}, false);
    // The sale posted: the counter's road took the kits off the model as sold from stock.
    if (!Uguali(m.giacenza[kArticoloKit], prima)) {
      m.giacenza[kArticoloKit] = prima;
      registra(1);
    }
    return true;
  }
  const int32_t n = Digita(1, p.arg[2], {{kArticoloKit, q, kPrezzoKit}});
  if (n <= 0) return NonFatto(p.arg[0] + ": la fattura del kit non è stata salvata");
  const int anno = AnnoOggi();
  m.corr.fuoriModello.push_back({n, anno});
  const std::string chi = p.arg[0] + " (fattura N. " + std::to_string(n) + ", " + Numero(q) + " kit, " + Numero(prodotti) +
                          " da produrre)";
  const std::map<std::string, double> prima = Libri();
  qortest::StampaFatturaMagazzino(n);
  if (!(Leggi(1, n).testata.Aggiornamenti & 1)) return NonFatto(chi + ": \"Stampa\" non l'ha scaricata dal magazzino");
  if (p.arg[4] != "subito") {
    registra(1);
    g.kit[p.arg[0]] = {n, anno, q, prodotti};
    return true;
  }
  CancellaDallaFinestra(n, anno, 0, true);
  if (Leggi(1, n).testata.Aggiornamenti & 1)
    return NonFatto(chi + ": \"Cancella solo gli aggiornamenti\" non ha annullato lo scarico");
  if (const std::string d = NegozioCorrezioni::Differenze(prima, Libri()); !d.empty())
    m.rotture.push_back({0, "annullamento esatto", chi + " registrata e annullata subito: i libri non sono come prima:" + d});
  return true;
}

bool SimulatoreTest::AnnullaKit(const Passo& p) {
  using namespace NegozioListini;
  auto it = m.listini.kit.find(p.arg[0]);
  if (p.arg.size() < 2 || it == m.listini.kit.end() || it->second.anno != AnnoOggi()) return false;
  const KitVendutoModello f = it->second;
  const bool soloAggiornamenti = p.arg[1] == "aggiornamenti";
  CancellaDallaFinestra(f.numero, f.anno, 0, soloAggiornamenti);
  const Letto l = Leggi(1, f.numero, f.anno);
  const std::string chi = p.arg[0] + " (fattura N. " + std::to_string(f.numero) + ")";
  if (soloAggiornamenti ? (l.testata.Aggiornamenti & 1) != 0 : l.esiste)
    return NonFatto(chi + ": non annullata");
  // The undo takes back what the posting did: the kits sold from stock come back, and what was
  // produced for the sale is unmade (its components back, its load taken off).
  m.giacenza[kArticoloKit] += f.quantita - f.prodotti;
  for (const auto& [c, per] : kBollaKit) m.giacenza[c] += per * f.prodotti;
  if (!soloAggiornamenti) {
    auto& fm = m.corr.fuoriModello;
    fm.erase(std::remove(fm.begin(), fm.end(), std::make_pair(f.numero, f.anno)), fm.end());
  }
  m.listini.kit.erase(it);
  return true;
}

}  // namespace Simulatore_test
