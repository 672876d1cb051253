// The simulator's roads: items, clients and suppliers made, changed and deleted in the element
// window; invoices, delivery notes and orders numbered in a second and third series beside the first.
//
// "elemento": a new item, client or supplier typed in the element window ("Inserisci", "Salva").
// A new item joins the model's stock: the invoices of these roads sell it, and every stock
// invariant looks at it as at the shop's own.
// "modifica": one field of an element typed anew ("Modifica", "Salva"): a client's address, an
// item's description, a supplier's name. The other fields stay as they were.
// "cancella": an element these roads made deleted ("Cancella"), whether a document names it or
// not: the window deletes it either way, and leaves the documents, stock journal and statements
// that name it as they are. Nothing but the archive's file changes.
// "utente anagrafiche": a second user without the right to change the archive tries one of the
// three: nothing changes.
// "fattura serie", "ddt serie", "ordine serie": an invoice (posted to stock, and maybe to the
// statement and due dates, from the print window), a delivery note or a customer order typed in
// series B or C, its number taken from the number window with the series chosen there. An order
// there commits its items as one of the first series does. A document of one of the shop's clients
// joins the orders, notes and invoices of the other roads, which transfer, fulfil, post and
// collect it in its series (sim/Negozio.h, sim/NegozioConti.cpp); a new client's stays here. The
// model keeps each series' next number from the documents typed or transferred there; the first
// series' numbers go on as if these were not there.
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglScad.h"
#include "common/qoGlobLog.h"
#include "documents/qobolfat.h"
#include "documents/qobolfatForm.h"
#include "documents/qonumfat.h"
#include "documents/qonumfatForm.h"
#include "printing/qofattstForm.h"
#include "sim/Negozio.h"
#include "support/Accessi.h"

namespace Simulatore_test {

namespace NegozioAnagrafiche {

namespace fs = std::filesystem;

// The kinds numbered in several series here, and the series drawn beside the first.
constexpr TipoDocumento kTipiSerie[] = {1, 2, 3};
constexpr int kSerieDisegnate[] = {1, 2};

RecArchivio* Archivio(char a) { return a == 'A' ? ArchArticoli : a == 'C' ? ArchClienti : ArchFornitori; }
char ArchivioDa(const std::string& tipo) { return tipo == "articolo" ? 'A' : tipo == "cliente" ? 'C' : 'F'; }
const char* NomeArchivio(char a) { return a == 'A' ? "articolo" : a == 'C' ? "cliente" : "fornitore"; }

// A record as the archive's file holds it: its internal code, its mark ('R' live, 'A' deleted)
// and its text.
struct Record {
  bool letto = false;
  int32_t codice = 0;
  char stato = 0;
  std::string testo;
};
Record LeggiRecord(RecArchivio* a, int32_t numero) {
  Record r;
  if (numero < 0 || !ApriArchivio(a, true, true)) return r;
  r.letto = LeggiRecordAnagrafica(a, numero, r.codice, r.stato, r.testo);
  CHIUDI_ARC_REC(a);
  return r;
}
std::string CampoRecord(RecArchivio* a, const std::string& testo, int def) {
  std::string v;
  const int n = TrovaCampoDef(a, def);
  if (n > 0) EstraiCampoRecordTrim(a, testo, n, v);
  return v;
}

// The data folder's files but the logs that record every action by design (the activity logs of
// each area, the access log) and the multi-user settings, where a window keeps its last choices as
// it closes.
bool Registro(const std::string& nome) {
  for (int area = 1; area <= 8; ++area)
    if (fs::path(nome).filename().string() == CreaNomeFileLog(area)) return true;
  return FuoriConfronto(nome);
}
std::map<std::string, std::string> FileDati(const std::string& cartella) {
  std::map<std::string, std::string> v;
  for (const auto& e : fs::recursive_directory_iterator(cartella))
    if (e.is_regular_file() && !Registro(e.path().lexically_relative(cartella).string()))
      v[e.path().lexically_relative(cartella).string()] = qortest::ReadFileBytes(e.path().string());
  return v;
}
// The files that changed, came or went, but those `ammesso` allows.
std::string Cambiati(const std::map<std::string, std::string>& prima, const std::map<std::string, std::string>& dopo,
                     const std::function<bool(const std::string&)>& ammesso) {
  std::string d;
  for (const auto& [n, t] : dopo)
    if ((!prima.count(n) || prima.at(n) != t) && !ammesso(n)) d += (d.empty() ? "" : " ") + n;
  for (const auto& [n, t] : prima)
    if (!dopo.count(n) && !ammesso(n)) d += (d.empty() ? "-" : " -") + n;
  return d;
}
// What a change of an element may write: the archive's record file (its name and extension as the
// archive layer makes them) and nothing else.
std::function<bool(const std::string&)> SoloArchivio(RecArchivio* a) {
  const std::string base = TogliSpazi(a->NOME_ARCH7);
  return [base](const std::string& n) { return n.rfind(base + ".", 0) == 0 && n.size() == base.size() + 4; };
}

void UtenteCompleto() {
  Accesso.ControlloAccessiOk = false;
  Accesso.UtenteAttivo.clear();
  Utenti.NumeroUtenteAttivo = 0;
  Utenti.NomeUtente[3].clear();
  Utenti.LettereAccesso[3].clear();
}

std::string ChiaveSerie(TipoDocumento tipo, int serie, int anno) {
  return std::to_string(tipo) + CalcolaLetteraBollettario(serie) + std::to_string(anno);
}

template <typename T>
const T& Scegli(Dado& d, const std::vector<T>& v) {
  return v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
}

}  // namespace NegozioAnagrafiche

// --- Setup. ------------------------------------------------------------------------------------

void SimulatoreTest::PreparaAnagrafiche() {
  using namespace NegozioAnagrafiche;
  // The element window shows every field of the clients and suppliers, as a shop's archives do.
  for (RecArchivio* a : {ArchClienti, ArchFornitori}) {
    for (int i = 1; i <= a->Arita; ++i) a->DatiCampi[static_cast<size_t>(i)].CampoAttivoOk_0Ana1Ric_Att[0] = true;
    CalcolaCampiAttivi(a);
  }
  // Invoices, delivery notes and customer orders in several series ("Bollettari" of the menu,
  // "Bollettario unico" unticked); the first stays the default, which every other road works in.
  for (TipoDocumento tipo : kTipiSerie) {
    qortest::Script<TFormBolFat>([](TFormBolFat& f) {
      f.CheckBox1.Checked = false;
      f.CheckBox1Click(nullptr);
      f.RadioGroup1.ItemIndex = 0;
      f.BitBtn1.Click();
    });
    ASSERT_TRUE(ScegliBollettario(tipo, true));
    ASSERT_FALSE(BollettarioUnico());
    ImpostaBollettario(0);
  }
  ModalDriver::Reset();
}

// --- The element window. -----------------------------------------------------------------------

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniAnagrafiche() {
  using namespace NegozioAnagrafiche;
  std::vector<Operazione> v;

  // What an action of the window did, and what did not go as the road expects.
  struct Azione {
    bool fatta = false;
    std::string errore;  // what did not go as the road expects
  };

  // "Inserisci" of a new element, its fields typed, "Salva".
  auto inserisci = [this](char arch, const std::map<int, std::string>& campi) -> std::pair<Azione, ELEM*> {
    ELEM* e = InserisciDaFinestra(Archivio(arch), campi);
    if (!e) return {{false, "l'elemento non è stato inserito"}, nullptr};
    return {{true, ""}, e};
  };
  // "Modifica" of an element, one field typed anew, "Salva".
  auto modifica = [this](RecArchivio* a, ELEM* e, int def, const std::string& valore) {
    return ModificaCampoElemento(a, e, def, valore);
  };
  const auto cancella = &SimulatoreTest::CancellaElemento;
  // The element a name stands for now: one of these roads' own, or of the shop's from the start.
  auto trova = [this](const std::string& nome) -> std::pair<char, ELEM*> {
    auto it = m.anag.elementi.find(nome);
    if (it != m.anag.elementi.end()) {
      if (!it->second.esiste) return {it->second.archivio, nullptr};
      return {it->second.archivio, TrovaElementoCodice(Archivio(it->second.archivio)->PE, it->second.codice)};
    }
    for (const ClienteIniziale& c : kClienti)
      if (nome == c.nome) return {'C', TrovaElementoCodice(ArchClienti->PE, c.codice)};
    for (const ArticoloIniziale& x : kArticoli)
      if (nome == x.nome && m.codice.count(nome)) return {'A', CercaArticolo(m.codice[nome], 1)};
    return {'A', nullptr};
  };

  // Each of the three actions from its step, for the full user or the second one (refused: the
  // model stays as it was, and the data folder with it).
  auto esegui = [this, inserisci, modifica, cancella, trova](const Passo& p, bool rifiutata) -> std::optional<bool> {
    if (p.op == "elemento" && p.arg.size() >= 4) {
      const char arch = ArchivioDa(p.arg[0]);
      RecArchivio* a = Archivio(arch);
      std::map<int, std::string> campi{{1, p.arg[2]}};
      if (arch != 'F') campi[3] = p.arg[3];
      const auto prima = FileDati(dati);
      const auto [azione, e] = inserisci(arch, campi);
      if (rifiutata) return azione.fatta;
      if (!azione.fatta) {
        m.rotture.push_back({0, "elemento come digitato", p.arg[1] + ": " + azione.errore});
        return false;
      }
      if (!m.anag.elementi.count(p.arg[1])) ++m.anag.nuovi;
      ElementoModello el;
      el.archivio = arch;
      el.proprio = true;
      el.codice = e->CodiceInt;
      el.record = e->NUM_REC;
      el.campi = campi;
      m.anag.elementi[p.arg[1]] = el;
      if (arch == 'A') {
        m.codice[p.arg[1]] = p.arg[2];
        m.giacenza[p.arg[1]] = 0;
      }
      const std::string cambiati = Cambiati(prima, FileDati(dati), SoloArchivio(a));
      if (!cambiati.empty())
        m.rotture.push_back({0, "anagrafica (nient'altro cambia)", "nuovo " + std::string(NomeArchivio(arch)) + " " +
                                                                      p.arg[1] + ": file cambiati " + cambiati});
      return true;
    }
    if (p.op == "modifica" && p.arg.size() >= 3) {
      const auto [arch, e] = trova(p.arg[0]);
      if (!e) return std::nullopt;
      RecArchivio* a = Archivio(arch);
      const int def = std::stoi(p.arg[1]);
      const Record prima = LeggiRecord(a, e->NUM_REC);
      const auto file = FileDati(dati);
      const int32_t codice = e->CodiceInt, numero = e->NUM_REC;
      const bool salvato = modifica(a, e, def, p.arg[2]);
      if (rifiutata) return salvato;
      const Record dopo = LeggiRecord(a, numero);
      std::string diverso;
      if (!salvato) diverso = " la finestra non ha salvato";
      if (CampoRecord(a, dopo.testo, def) != p.arg[2])
        diverso += " campo " + std::to_string(def) + " \"" + CampoRecord(a, dopo.testo, def) + "\", digitato \"" +
                   p.arg[2] + "\"";
      // Every other field as it was: the record without the typed field.
      std::string resto = prima.testo, restoDopo = dopo.testo;
      const int n = TrovaCampoDef(a, def);
      if (n > 0) {
        ScriviCampo(a, resto, "", n);
        ScriviCampo(a, restoDopo, "", n);
      }
      if (resto != restoDopo) {
        for (int c = 1; c <= a->Arita; ++c) {
          std::string x, y;
          EstraiCampoRecordTrim(a, resto, c, x);
          EstraiCampoRecordTrim(a, restoDopo, c, y);
          if (x != y) diverso += " campo " + TogliSpazi(a->DatiCampi[static_cast<size_t>(c)].NomeCampo) + " \"" + y +
                                 "\", prima \"" + x + "\"";
        }
      }
      if (!diverso.empty()) m.rotture.push_back({0, "elemento come digitato", p.arg[0] + ":" + diverso});
      const std::string cambiati = Cambiati(file, FileDati(dati), SoloArchivio(a));
      if (!cambiati.empty())
        m.rotture.push_back({0, "anagrafica (nient'altro cambia)",
                             "modifica di " + p.arg[0] + ": file cambiati " + cambiati});
      if (salvato) {
        ElementoModello& el = m.anag.elementi[p.arg[0]];
        if (!el.proprio) {
          el.archivio = arch;
          el.codice = codice;
          el.record = numero;
        }
        el.campi[def] = p.arg[2];
        if (arch == 'A' && def == 1) m.codice[p.arg[0]] = p.arg[2];
      }
      return true;
    }
    if (p.op == "cancella" && !p.arg.empty()) {
      auto it = m.anag.elementi.find(p.arg[0]);
      if (it == m.anag.elementi.end() || !it->second.proprio || !it->second.esiste) return std::nullopt;
      const auto [arch, e] = trova(p.arg[0]);
      if (!e) return std::nullopt;
      RecArchivio* a = Archivio(arch);
      const auto prima = FileDati(dati);
      const bool fatta = cancella(a, e);
      if (rifiutata) return fatta;
      const std::string cambiati = Cambiati(prima, FileDati(dati), SoloArchivio(a));
      if (!cambiati.empty())
        m.rotture.push_back({0, "anagrafica (nient'altro cambia)",
                             "cancellazione di " + p.arg[0] + (it->second.usato ? " (usato)" : " (mai usato)") +
                                 ": file cambiati " + cambiati});
      if (!fatta) {
        m.rotture.push_back({0, "elemento come digitato", p.arg[0] + ": la cancellazione non è riuscita"});
        return true;
      }
      it->second.esiste = false;
      if (arch == 'A') {
        m.codice.erase(p.arg[0]);
        m.giacenza.erase(p.arg[0]);
      }
      return true;
    }
    return std::nullopt;
  };

  auto disegnaElemento = [this](Dado& d) {
    const int k = d.Intero(1, 100);
    const std::string n = std::to_string(m.anag.nuovi + 1);
    if (k <= 50) return Passo{"elemento", {"articolo", "N" + n, "NUOVO" + n, "ARTICOLO NUOVO " + n}};
    if (k <= 85) return Passo{"elemento", {"cliente", "Q" + n, "Cliente Nuovo " + n, "Via Nuova " + n}};
    return Passo{"elemento", {"fornitore", "G" + n, "Fornitore Nuovo " + n, ""}};
  };
  auto disegnaModifica = [this](Dado& d) -> std::optional<Passo> {
    // The shop's clients and items of the start, and the elements of these roads still there.
    std::vector<std::string> v;
    for (const ClienteIniziale& c : kClienti) v.push_back(c.nome);
    for (const ArticoloIniziale& a : kArticoli)
      if (m.codice.count(a.nome)) v.push_back(a.nome);
    for (const auto& [k, el] : m.anag.elementi)
      if (el.proprio && el.esiste) v.push_back(k);
    const std::string nome = Scegli(d, v);
    const std::string x = std::to_string(d.Intero(1, 99));
    char arch = 'A';
    if (m.anag.elementi.count(nome)) arch = m.anag.elementi[nome].archivio;
    for (const ClienteIniziale& c : kClienti)
      if (nome == c.nome) arch = 'C';
    if (arch == 'C') return Passo{"modifica", {nome, "3", "Via Modificata " + x}};
    if (arch == 'F') return Passo{"modifica", {nome, "1", "Fornitore Modificato " + x}};
    return Passo{"modifica", {nome, "3", "DESCRIZIONE MODIFICATA " + x}};
  };
  auto disegnaCancella = [this](Dado& d) -> std::optional<Passo> {
    std::vector<std::string> v;
    for (const auto& [k, el] : m.anag.elementi)
      if (el.proprio && el.esiste) v.push_back(k);
    if (v.empty()) return std::nullopt;
    return Passo{"cancella", {Scegli(d, v)}};
  };

  // A new item, client or supplier.
  v.push_back({"elemento", 3, [disegnaElemento](Dado& d) { return std::optional<Passo>(disegnaElemento(d)); },
               [esegui](const Passo& p) { return esegui(p, false).has_value(); }});
  // One field of an element typed anew.
  v.push_back({"modifica", 3, disegnaModifica, [esegui](const Passo& p) { return esegui(p, false).has_value(); }});
  // An element of these roads deleted, used by a document or not.
  v.push_back({"cancella", 2, disegnaCancella, [esegui](const Passo& p) { return esegui(p, false).has_value(); }});
  // A second user who may look at the archive, or not even that, tries one of the three.
  v.push_back({"utente anagrafiche", 1,
               [disegnaElemento, disegnaModifica, disegnaCancella](Dado& d) -> std::optional<Passo> {
                 const char lettera = d.Moneta(50) ? 'N' : 'X';
                 const int k = d.Intero(0, 2);
                 std::optional<Passo> interno = k == 0 ? std::optional<Passo>(disegnaElemento(d))
                                                : k == 1 ? disegnaModifica(d)
                                                         : disegnaCancella(d);
                 if (!interno) return std::nullopt;
                 Passo p{"utente anagrafiche", {std::string(1, lettera), interno->op}};
                 p.arg.insert(p.arg.end(), interno->arg.begin(), interno->arg.end());
                 return p;
               },
               [this, esegui, trova](const Passo& p) {
                 if (p.arg.size() < 3) return false;
                 const Passo interno{p.arg[1], std::vector<std::string>(p.arg.begin() + 2, p.arg.end())};
                 // The archive the action works on decides the area refused.
                 char arch = 'A';
                 if (interno.op == "elemento") {
                   arch = ArchivioDa(interno.arg[0]);
                 } else {
                   const auto [x, e] = trova(interno.arg[0]);
                   if (!e) return false;
                   arch = x;
                 }
                 if (interno.op == "cancella" &&
                     (!m.anag.elementi.count(interno.arg[0]) || !m.anag.elementi[interno.arg[0]].proprio))
                   return false;
                 const int area = TrovaModuloAnagrafica(Archivio(arch)->TipoArc7);
                 m.rifiuto = true;  // refused by the model: the check below reads that nothing changed
                 const auto prima = FileDati(dati);
                 const size_t elementi = static_cast<size_t>(ContaElementi(Archivio(arch)->PE));
                 qortest::UtenteConAccessi({{area, p.arg[0][0]}});
                 const std::optional<bool> fatta = esegui(interno, true);
                 UtenteCompleto();
                 ModalDriver::Reset();
                 if (!fatta) return false;
                 const std::string chi = "utente con \"" + LeggiNomeAreaAccesso(area) + "\" " +
                                         (p.arg[0] == "N" ? "No modifica" : "bloccato") + ", " + interno.Testo();
                 std::string cambiati = Cambiati(prima, FileDati(dati), [](const std::string&) { return false; });
                 if (static_cast<size_t>(ContaElementi(Archivio(arch)->PE)) != elementi)
                   cambiati += " (elementi in memoria " + std::to_string(ContaElementi(Archivio(arch)->PE)) +
                               ", prima " + std::to_string(elementi) + ")";
                 if (*fatta || !cambiati.empty())
                   m.rotture.push_back({0, "anagrafica negata (nulla cambia)",
                                        chi + (*fatta ? ": fatto" : "") + (cambiati.empty() ? "" : ": file cambiati " + cambiati)});
                 return true;
               }});

  // --- An item's price. -------------------------------------------------------------------------

  // "Prezzo 1" of one of the shop's items typed anew in its window ("Modifica", "Salva"); then an
  // order typed for a client by the item's code alone (Enter on the code): its line takes the new
  // price. The documents made before keep their lines and totals as they were.
  v.push_back({"cambia prezzo", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const ArticoloIniziale& a : kArticoli)
                   if (m.codice.count(a.nome)) v.push_back(a.nome);
                 if (v.empty()) return std::nullopt;
                 const std::string a = Scegli(d, v);
                 return Passo{"cambia prezzo", {a, Numero(d.Intero(4, 400) / 4.0), "O" + std::to_string(m.prossimoOrdine),
                                                kClienti[d.Intero(0, 2)].nome, std::to_string(d.Intero(1, 6))}};
               },
               [this, modifica](const Passo& p) {
                 if (p.arg.size() < 5 || !m.codice.count(p.arg[0])) return false;
                 const std::string codice = m.codice[p.arg[0]];
                 ELEM* e = CercaArticolo(codice, 1);
                 if (!e) return false;
                 ++m.prossimoOrdine;
                 const double prezzo = std::stod(p.arg[1]);
                 const double quantita = std::stod(p.arg[4]);
                 // Every document the model keeps, its totals and lines as its files hold them.
                 auto documenti = [this] {
                   std::map<std::string, std::string> v;
                   auto uno = [&](const std::string& k, TipoDocumento tipo, int32_t n, int anno, int serie) {
                     const Letto l = Leggi(tipo, n, anno, serie);
                     std::string t = "totale " + Importo(l.testata.TotaleDocumento) + ", imponibile " +
                                     Importo(l.testata.TotaleImponibile) + ";";
                     for (const RecRigaLista& r : l.righe)
                       t += " " + TogliSpazi(r.Codice) + " " + Numero(r.Quantita) + "@" + Numero(r.Prezzo);
                     v[k] = t;
                   };
                   for (const auto& [k, o] : m.ordini) uno(k, 3, o.numero, o.anno, o.serie);
                   for (const auto& [k, dd] : m.ddt) uno(k, 2, dd.numero, dd.anno, dd.serie);
                   for (const auto& [k, f] : m.fatture) uno(k, 1, f.numero, f.anno, f.serie);
                   DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                   return v;
                 };
                 const auto prima = documenti();
                 const std::string chi = p.arg[0] + " (" + codice + ")";
                 if (!modifica(ArchArticoli, e, 6, Importo(prezzo))) {
                   m.rotture.push_back({0, "cambio di prezzo", chi + ": la finestra non ha salvato il prezzo " + Importo(prezzo)});
                   return true;
                 }
                 if (!Uguali(CampoArticolo(codice, 6), prezzo))
                   m.rotture.push_back({0, "cambio di prezzo", chi + ": Prezzo 1 " + Importo(CampoArticolo(codice, 6)) +
                                                                 ", digitato " + Importo(prezzo)});
                 const auto dopo = documenti();
                 for (const auto& [k, t] : prima)
                   if (dopo.at(k) != t) {
                     m.rotture.push_back({0, "cambio di prezzo (i documenti fatti restano)",
                                          k + " dopo il nuovo prezzo di " + chi + ": " + dopo.at(k) + "; prima " + t});
                     break;
                   }
                 // The order typed by the code alone.
                 clienteNuovo_ = Cliente(p.arg[3]).codice;
                 testataNuova_ = {};
                 numeroNuovo_ = 0;
                 DocAttivo.TipoDocAttivo = 3;
                 std::string proposto = "(nessuno)";
                 ModalDriver::Script("TFormMfat3", [&](TForm& f) {
                   TFormMfat3& d = dynamic_cast<TFormMfat3&>(f);
                   uint16_t invio = VK_RETURN;
                   d.JvSg.Cells(colCodice, 1) = codice;
                   d.JvSg.Row = 1;
                   d.JvSg.Col = colCodice;
                   d.JvSgKeyDown(&d.JvSg, invio, TShiftState{});
                   proposto = TogliSpazi(d.JvSg.Cells(colPrezzo, 1));
                   // The warehouse the code brings with two warehouses emptied: these roads' lines name
                   // none (the warehouses' roads model the lines that do).
                   d.JvSg.Cells(colCatC, 1) = "";
                   d.JvSg.Cells(colQuantita, 1) = TogliSpazi(FormattaNumero(14, false, quantita));
                   d.JvSg.Col = colQuantita;
                   invio = VK_RETURN;
                   d.JvSgKeyDown(&d.JvSg, invio, TShiftState{});
                   d.JvSg.Cells(colIva, 1) = "22";
                   StatoTestata.DocumentoVariato = true;
                   d.BtnSalva.Click();
                 });
                 const bool salvato = ApriDettaglioDocumento(3, 3, 0, false, false, false, true, false);
                 ModalDriver::Reset();
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (!Uguali(LeggiNumeroOZero(proposto, 12), prezzo))
                   m.rotture.push_back({0, "cambio di prezzo (riga nuova)",
                                        "ordine " + p.arg[2] + ", riga di " + chi + " digitata dopo il nuovo prezzo " +
                                            Importo(prezzo) + ": prezzo proposto " + proposto});
                 if (!salvato || numeroNuovo_ <= 0) return NonFatto("ordine " + p.arg[2] + " non salvato");
                 const Letto l = Leggi(3, numeroNuovo_);
                 if (!Uguali(l.testata.TotaleImponibile, std::round(quantita * prezzo * 100) / 100))
                   m.rotture.push_back({0, "cambio di prezzo (riga nuova)",
                                        "ordine " + p.arg[2] + " di " + Numero(quantita) + " " + chi + " a " + Importo(prezzo) +
                                            ": imponibile " + Importo(l.testata.TotaleImponibile)});
                 OrdineModello o;
                 o.numero = numeroNuovo_;
                 o.anno = AnnoOggi();
                 o.cliente = p.arg[3];
                 for (const RigaModello& r : RigheLette(l)) {
                   o.righe.push_back(r);
                   o.dovuto[r.articolo] += r.quantita;
                 }
                 m.ordini[p.arg[2]] = o;
                 return true;
               }});

  // --- Documents in the other series. ----------------------------------------------------------

  // Clients and items a document of these roads may name: the shop's and these roads' own.
  auto clientiSerie = [this] {
    std::vector<std::string> v;
    for (const ClienteIniziale& c : kClienti) v.push_back(c.nome);
    for (const auto& [k, el] : m.anag.elementi)
      if (el.proprio && el.esiste && el.archivio == 'C') v.push_back(k);
    return v;
  };
  auto righeSerie = [this](Dado& d) {
    std::vector<std::string> articoli;
    for (const ArticoloIniziale& a : kArticoli)
      if (m.codice.count(a.nome)) articoli.push_back(a.nome);
    for (const auto& [k, el] : m.anag.elementi)
      if (el.proprio && el.esiste && el.archivio == 'A') articoli.push_back(k);
    std::vector<RigaModello> righe;
    const int n = d.Intero(1, 3);
    for (int i = 0; i < n; ++i) {
      const std::string& a = Scegli(d, articoli);
      righe.push_back({a, static_cast<double>(d.Intero(1, 6)), m.anag.elementi.count(a) ? 7.5 : PrezzoArticolo(a)});
    }
    return righe;
  };
  auto disegnaDocumento = [this, clientiSerie, righeSerie](TipoDocumento tipo, Dado& d) {
    const std::string serie(1, CalcolaLetteraBollettario(kSerieDisegnate[d.Intero(0, 1)]));
    Passo p{tipo == 1 ? "fattura serie" : tipo == 2 ? "ddt serie" : "ordine serie",
            {std::string(tipo == 1 ? "F" : tipo == 2 ? "D" : "O") + serie + std::to_string(m.anag.documentiSerie + 1), serie,
             Scegli(d, clientiSerie()), RigheTesto(righeSerie(d))}};
    if (tipo == 1) p.arg.push_back(d.Moneta(50) ? "estratto" : "-");
    return p;
  };
  auto documento = [this](TipoDocumento tipo, const Passo& p) {
    if (p.arg.size() < 4) return false;
    const int serie = CalcolaIndiceBollettario(p.arg[1]);
    const std::string& cliente = p.arg[2];
    const auto righe = RigheDaTesto(p.arg[3]);
    // Every element the step names still there.
    const ElementoModello* nuovo = nullptr;
    if (m.anag.elementi.count(cliente) && m.anag.elementi[cliente].proprio) {
      nuovo = &m.anag.elementi[cliente];
      if (!nuovo->esiste || !TrovaElementoCodice(ArchClienti->PE, nuovo->codice)) return false;
    }
    for (const RigaModello& r : righe)
      if (!m.codice.count(r.articolo)) return false;
    ++m.anag.documentiSerie;
    const int anno = AnnoOggi();
    const std::string chiave = ChiaveSerie(tipo, serie, anno);
    const int32_t atteso = m.anag.prossimo.count(chiave) ? m.anag.prossimo[chiave] : 1;
    const int32_t primaSerieA = ProssimoNumero(tipo, 0);

    // The number window of the program, the series and year chosen there; the lines typed.
    int32_t proposto = 0;
    const auto finto = NumeroDallaFinestra();
    NumeroInSerie(anno, serie, proposto);
    // The shop's client: its agent in the header, as the other roads' invoices name it.
    std::function<void(RecTestataDoc&)> intestazione;
    if (!nuovo && tipo == 1) {
      const std::string agente = Cliente(cliente).agente;
      intestazione = [agente](RecTestataDoc& t) { t.Risposte[3] = agente; };
    }
    if (nuovo) {
      // A client the shop's fixture does not know: the recipient the user picks in the header.
      const int32_t codice = nuovo->codice;
      const std::string ragione = nuovo->campi.count(1) ? nuovo->campi.at(1) : "";
      intestazione = [this, codice, ragione](RecTestataDoc& t) {
        clienteNuovo_ = codice;
        t.CodiceDestinatario = codice;
        t.NomeDestinatario = ragione;
      };
    }
    const int32_t n = Digita(tipo, nuovo ? kClienti[0].nome : cliente, righe, intestazione);
    ServiziEntrata.ChiediNumeroDocumento = finto;
    ModalDriver::Reset();
    const std::string chi = std::string(tipo == 1 ? "fattura " : tipo == 2 ? "DdT " : "ordine ") + p.arg[0] + " (serie " + p.arg[1] + ")";
    if (proposto != atteso)
      m.rotture.push_back({0, "numerazione dei bollettari (modello)",
                           chi + ": la finestra del numero propone " + std::to_string(proposto) + ", il modello " +
                               std::to_string(atteso)});
    if (n <= 0) return NonFatto(chi + " non salvato");
    if (n != proposto)
      m.rotture.push_back({0, "numerazione dei bollettari (modello)",
                           chi + ": salvata col numero " + std::to_string(n) + ", proposto " + std::to_string(proposto)});
    m.anag.prossimo[chiave] = std::max(atteso, n) + 1;
    const int32_t dopoSerieA = ProssimoNumero(tipo, 0);
    if (dopoSerieA != primaSerieA)
      m.rotture.push_back({0, "numerazione dei bollettari (la serie A non cambia)",
                           chi + ": la serie A propone " + std::to_string(dopoSerieA) + ", prima " +
                               std::to_string(primaSerieA)});
    DocumentoSerieModello doc;
    doc.tipo = static_cast<int>(tipo);
    doc.serie = serie;
    doc.anno = anno;
    doc.numero = n;
    doc.cliente = cliente;
    if (nuovo) m.anag.elementi[cliente].usato = true;
    for (const RigaModello& r : righe) {
      if (m.anag.elementi.count(r.articolo)) m.anag.elementi[r.articolo].usato = true;
      if (tipo == 3 && nuovo) doc.ordinato[r.articolo] += r.quantita;
    }
    if (tipo == 1) {
      // The print window on the series and number: "Magazzino", and "Estratto Conto Cliente" and
      // "Scadenzario Clienti" when the step says, "Effettua solo aggiornamento".
      const bool estratto = p.arg.size() > 4 && p.arg[4] == "estratto";
      RecContestoDoc contesto;
      SalvaContestoDoc(contesto);
      DocAttivo.TipoDocAttivo = 1;
      ImpostaBollettario(serie);
      DocAttivo.AnnoLavoro = anno;
      ModalDriver::Reset();
      qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
        w.RadioGroup1.ItemIndex = serie;
        w.SpinEdit4.Value = n;
        w.CheckBox13.Checked = true;  // "Consenti Modifica"
        w.CheckBox1_Mag.Checked = true;
        w.CheckBox2_Eco.Checked = w.CheckBox4_Sca.Checked = estratto;
        w.CheckBox5_Pno.Checked = false;
        // No PDF copy: it needs the print layouts, which this data folder has none of (printing is
        // not simulated).
        w.CheckBox14.Checked = false;
        w.BitBtn6.Click();
        if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
      });
      qortest::Rispondi(true, -1);
      StampaDocumentoNumeroFinestra(1, n, 1);
      ModalDriver::Reset();
      DocAttivo.TipoDocAttivo = 1;
      ImpostaBollettario(0);
      RipristinaContestoDoc(contesto);
      const Letto l = LeggiSerie(1, serie, anno, n);
      doc.scaricato = (l.testata.Aggiornamenti & 1) != 0;
      doc.registrato = estratto && (l.testata.Aggiornamenti & 2) != 0;
      if (!doc.scaricato)
        m.rotture.push_back({0, "scarico delle fatture di serie",
                             chi + " (N. " + std::to_string(n) + "): la stampa con \"Magazzino\" non la scarica"});
      if (doc.scaricato)
        for (const RigaModello& r : righe) m.giacenza[r.articolo] -= r.quantita;
      if (doc.registrato && estratto) {
        if (nuovo)
          m.anag.elementi[cliente].saldo += l.testata.TotaleDocumento;
        else
          m.conti.saldo[cliente] += l.testata.TotaleDocumento;
      }
    }
    m.anag.documenti[p.arg[0]] = doc;
    if (nuovo) return true;
    // The shop's client's document among the other roads' ones, by the step's name ("OB3").
    const Letto l = LeggiSerie(tipo, serie, anno, n);
    if (tipo == 3) {
      OrdineModello o;
      o.numero = n;
      o.anno = anno;
      o.serie = serie;
      o.cliente = cliente;
      o.righe = righe;
      for (const RigaModello& r : righe) o.dovuto[r.articolo] += r.quantita;
      m.ordini[p.arg[0]] = o;
    } else if (tipo == 2) {
      DdtModello dd;
      dd.numero = n;
      dd.anno = anno;
      dd.serie = serie;
      dd.cliente = cliente;
      dd.totale = l.testata.TotaleDocumento;
      dd.imponibile = l.testata.TotaleImponibile;
      m.ddt[p.arg[0]] = dd;
    } else {
      FatturaModello f;
      f.numero = n;
      f.anno = anno;
      f.serie = serie;
      f.cliente = cliente;
      f.righe = righe;
      f.totale = l.testata.TotaleDocumento;
      f.imponibile = l.testata.TotaleImponibile;
      f.agente = TogliSpazi(l.testata.Risposte[3]);
      f.postata = doc.scaricato;
      if (doc.registrato) m.conti.registrata[Chiave(f)] = true;
      m.fatture[p.arg[0]] = f;
    }
    return true;
  };
  // An invoice typed in series B or C and posted from the print window.
  v.push_back({"fattura serie", 5,
               [disegnaDocumento](Dado& d) { return std::optional<Passo>(disegnaDocumento(1, d)); },
               [documento](const Passo& p) { return documento(1, p); }});
  // A delivery note typed in series B or C.
  v.push_back({"ddt serie", 4, [disegnaDocumento](Dado& d) { return std::optional<Passo>(disegnaDocumento(2, d)); },
               [documento](const Passo& p) { return documento(2, p); }});
  // A customer order typed in series B or C.
  v.push_back({"ordine serie", 4,
               [disegnaDocumento](Dado& d) { return std::optional<Passo>(disegnaDocumento(3, d)); },
               [documento](const Passo& p) { return documento(3, p); }});
  return v;
}

// The number the window proposes for a new document of the kind in the series, in the year of
// today ("Annulla" after reading it).
int32_t SimulatoreTest::ProssimoNumero(TipoDocumento tipo, int serie) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  DocAttivo.TipoDocAttivo = tipo;
  DocAttivo.AnnoLavoro = AnnoOggi();
  int32_t n = -1;
  const int anno = AnnoOggi();
  NumeroInSerie(anno, serie, n, false);
  ChiediNumeroDocumento(false, false, false, "", 0);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(0);
  RipristinaContestoDoc(contesto);
  return n;
}

// A document of a series and year as its files hold it; the document context as it was.
SimulatoreTest::Letto SimulatoreTest::LeggiSerie(TipoDocumento tipo, int serie, int anno, int32_t n) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  Letto l = Leggi(tipo, n, anno, serie);
  RipristinaContestoDoc(contesto);
  return l;
}

// --- The invariants. ---------------------------------------------------------------------------

void SimulatoreTest::InvariantiAnagrafiche(const Controlla& controlla) {
  using namespace NegozioAnagrafiche;
  // Each element the roads made or changed: there, with the fields last typed, or gone from the
  // list and marked deleted in the file.
  controlla("elementi dell'anagrafica (modello)", [&]() -> std::optional<Rottura> {
    for (const auto& [nome, el] : m.anag.elementi) {
      RecArchivio* a = Archivio(el.archivio);
      const Record r = LeggiRecord(a, el.record);
      const bool inLista = TrovaElementoCodice(a->PE, el.codice) != nullptr;
      const bool vivo = r.letto && r.codice == el.codice && r.stato == 'R';
      const std::string chi = std::string(NomeArchivio(el.archivio)) + " " + nome;
      if (!el.esiste) {
        if (vivo || inLista)
          return Rottura{0, "elementi dell'anagrafica (modello)",
                         chi + ": cancellato, ma " + (inLista ? "ancora nell'elenco" : "vivo nel file")};
        continue;
      }
      if (!vivo || !inLista)
        return Rottura{0, "elementi dell'anagrafica (modello)",
                       chi + ": " + (!inLista ? "non è nell'elenco" : "il record non è vivo nel file") + " (stato '" +
                           std::string(1, r.stato ? r.stato : ' ') + "', codice " + std::to_string(r.codice) + ")"};
      for (const auto& [def, valore] : el.campi)
        if (CampoRecord(a, r.testo, def) != valore)
          return Rottura{0, "elementi dell'anagrafica (modello)",
                         chi + ": campo " + std::to_string(def) + " \"" + CampoRecord(a, r.testo, def) +
                             "\", digitato \"" + valore + "\""};
    }
    return std::nullopt;
  });
  // The next number of each series beside the first, as the number window proposes it, against
  // the documents typed there this year.
  controlla("numerazione dei bollettari (modello)", [&]() -> std::optional<Rottura> {
    // The window reads the series' last-number and key files: while they are the bytes of the
    // last check, its proposals stand (most steps touch no series but the first).
    std::string impronta = std::to_string(AnnoOggi());
    std::set<std::string> nomi;
    for (const auto& e : fs::directory_iterator(dati)) {
      const std::string n = e.path().filename().string();
      const std::string x = n.substr(n.find('.') + 1);
      if (n.size() >= 5 && (x == "NID" || x == "KEY") && (n[4] == 'B' || n[4] == 'C')) nomi.insert(n);
    }
    for (const std::string& n : nomi) impronta += "\n" + n + "\n" + qortest::ReadFileBytes(dati + n);
    if (impronta == m.anag.impronta) return std::nullopt;
    m.anag.impronta = impronta;
    for (TipoDocumento tipo : kTipiSerie)
      for (int serie : kSerieDisegnate) {
        const std::string k = ChiaveSerie(tipo, serie, AnnoOggi());
        const int32_t atteso = m.anag.prossimo.count(k) ? m.anag.prossimo[k] : 1;
        const int32_t proposto = ProssimoNumero(tipo, serie);
        if (proposto != atteso)
          return Rottura{0, "numerazione dei bollettari (modello)",
                         std::string(tipo == 1 ? "fatture" : tipo == 2 ? "DdT" : "ordini") + " serie " + CalcolaLetteraBollettario(serie) +
                             ": la finestra del numero propone " + std::to_string(proposto) + ", il modello " +
                             std::to_string(atteso)};
      }
    return std::nullopt;
  });
  // Each invoice of series B and C posted to the due dates: their sum is its total less
  // withholding, under the kind the postings give it ("E.01 [B]": its number and series).
  controlla("scadenze dei documenti di serie", [&]() -> std::optional<Rottura> {
    bool registrate = false;
    for (const auto& [k, d] : m.anag.documenti) registrate = registrate || d.registrato;
    if (!registrate) return std::nullopt;
    ScadenzarioAttivo.CodiceScadenzario = "0001";
    CaricaScadenze();
    std::map<std::string, double> somma;
    // Told apart by year too: each year numbers from 1.
    for (RecGSCA* x = ListeScadenze.PrimaScadenza; x; x = x->Psucc)
      somma[TogliSpazi(x->TIPOSC) + "/" + std::to_string(AnnoScadenza(x->Annotz))] += x->IMPORTO;
    LiberaScadenze();
    for (const auto& [k, d] : m.anag.documenti) {
      if (!d.registrato) continue;
      const std::string n = std::to_string(d.numero);
      const std::string tipo =
          "E." + (n.size() == 1 ? "0" + n : n) + " [" + std::string(1, CalcolaLetteraBollettario(d.serie)) + "]";
      const Letto l = LeggiSerie(1, d.serie, d.anno, d.numero);
      const double atteso = l.testata.TotaleDocumento - l.testata.ImportoRitenuta;
      const double sommate = somma[tipo + "/" + std::to_string(d.anno)];
      if (!Uguali(sommate, atteso))
        return Rottura{0, "scadenze dei documenti di serie",
                       "fattura " + k + " (" + tipo + " del " + std::to_string(d.anno) + "): le scadenze sommano " + Importo(sommate) +
                           ", il totale meno la ritenuta " + Importo(atteso)};
    }
    return std::nullopt;
  });
  // A new client's statement: the invoices of these roads posted to it.
  controlla("estratto conto dei nuovi clienti (modello)", [&]() -> std::optional<Rottura> {
    for (const auto& [nome, el] : m.anag.elementi) {
      if (el.archivio != 'C' || !el.proprio || !el.esiste) continue;
      ELEM* e = TrovaElementoCodice(ArchClienti->PE, el.codice);
      if (!e) continue;  // the element invariant names it
      CaricaChiaviEC(ArchClienti, false, false);
      double saldo = 0;
      if (CaricaEC(ArchClienti, e))
        for (const RecMovEstC& r : StatoEstC.ListaEC) saldo += r.Dare - r.Avere;
      LiberaEC();
      if (!Uguali(saldo, el.saldo))
        return Rottura{0, "estratto conto dei nuovi clienti (modello)",
                       nome + ": estratto conto dare-avere " + Importo(saldo) + ", le fatture registrate " +
                           Importo(el.saldo)};
    }
    return std::nullopt;
  });
}

// The archive's "Cancella": the element chosen in the search, "Cancella" in its window. True when
// the element is gone.
bool SimulatoreTest::CancellaElemento(RecArchivio* a, ELEM* e) {
  const auto ricerca = ApriRicerca;
  CercaSolo(e);
  qortest::Script<TFormInser>([](TFormInser& f) {
    f.BitBtn1.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  const int32_t codice = e->CodiceInt;
  ModificaElementi(a, ModoElemCancella);
  ModalDriver::Reset();
  ApriRicerca = ricerca;
  return !TrovaElementoCodice(a->PE, codice);
}

}  // namespace Simulatore_test
