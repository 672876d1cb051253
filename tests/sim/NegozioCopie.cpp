// The simulator's roads: documents imported from a second copy, a second user with partial rights.
//
// "utente": a second user ("MARIO") whose rights refuse one area, "No modifica" or blocked, tries
// one of the shop's operations; what the area refuses must leave the data folder as it was (but the
// logs that record the attempt), what it allows must work as for the full user. The full user is
// back after the step.
// "importa": a second copy of the program's data (the branch) types a document, may post it there,
// and exports it from its print window; this copy imports the file through the import window.
// The import carries the totals unchanged and none of the branch's marks; an invoice posted here
// then moves this copy's stock, an order commits its quantities here as a typed one does.
#include "archive/qoDatPwo.h"
#include "common/qoScNfilForm.h"
#include "exchange/qoImpDoc.h"
#include "exchange/qoImpDocForm.h"
#include "printing/qofattstForm.h"
#include "sim/Negozio.h"
#include "support/Accessi.h"

namespace Simulatore_test {

namespace {

namespace fs = std::filesystem;

// The areas drawn for the second user, as the users window numbers them.
constexpr int kAreaDdt = 5, kAreaFatture = 6, kAreaIncassi = 8, kAreaMagazzino = 12, kAreaOrdini = 19;
constexpr int kAreeUtente[] = {kAreaDdt, kAreaFatture, kAreaIncassi, kAreaMagazzino, kAreaOrdini};
// The operations the second user tries.
const char* const kProveUtente[] = {"ordine", "ddt", "fattura", "stampa", "incassa", "importa"};

// What the refused area leaves of an operation, worked out from the rights each road asks: a new
// document asks its kind's change right; the print window asks the kind's right to look, and its
// stock posting "Magazzino" as well; "Incassa documenti" asks "Incassi e Pagamenti" and the
// invoices' change right; an import asks its kind's change right (the branch types and exports
// with its own user), and an invoice posted here "Magazzino".
enum class Atteso { consentita, rifiutata, senzaScarico };
Atteso AttesoPer(const Passo& p, int area) {
  const std::string& op = p.op;
  if (op == "importa" && p.arg.size() >= 6) {
    const bool fattura = p.arg[1] == "fattura";
    if (area == (fattura ? kAreaFatture : kAreaOrdini)) return Atteso::rifiutata;
    return fattura && p.arg[5] == "qui" && area == kAreaMagazzino ? Atteso::senzaScarico : Atteso::consentita;
  }
  if (op == "ordine") return area == kAreaOrdini ? Atteso::rifiutata : Atteso::consentita;
  if (op == "ddt") return area == kAreaDdt ? Atteso::rifiutata : Atteso::consentita;
  if (op == "fattura" || op == "stampa")
    return area == kAreaFatture ? Atteso::rifiutata : area == kAreaMagazzino ? Atteso::senzaScarico : Atteso::consentita;
  if (op == "incassa") return area == kAreaIncassi || area == kAreaFatture ? Atteso::rifiutata : Atteso::consentita;
  return Atteso::consentita;
}

// Left out of the data folder's comparison (SimulatoreTest::FuoriConfronto).
bool LogPerScelta(const std::string& nome) { return FuoriConfronto(nome); }
std::map<std::string, std::string> Fotografia(const std::string& cartella) {
  std::map<std::string, std::string> v;
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    if (!e.is_regular_file() || LogPerScelta(e.path().lexically_relative(cartella).string())) continue;
    v[e.path().lexically_relative(cartella).string()] = qortest::ReadFileBytes(e.path().string());
  }
  return v;
}
std::string Cambiati(const std::map<std::string, std::string>& prima, const std::map<std::string, std::string>& dopo) {
  std::string d;
  for (const auto& [n, t] : dopo)
    if (!prima.count(n) || prima.at(n) != t) d += (d.empty() ? "" : " ") + n;
  for (const auto& [n, t] : prima)
    if (!dopo.count(n)) d += (d.empty() ? "-" : " -") + n;
  return d;
}

void UtentePieno() {
  Accesso.ControlloAccessiOk = false;
  Accesso.UtenteAttivo.clear();
  Utenti.NumeroUtenteAttivo = 0;
  Utenti.NomeUtente[3].clear();
  Utenti.LettereAccesso[3].clear();
}

// Every folder the program keeps data in: the branch's road points them at its own copy.
std::vector<std::string*> CartelleDati() {
  return {&Cartelle.CartellaDocumenti, &Cartelle.CartellaPnotaMag, &Cartelle.CartellaArchivi, &Cartelle.CartellaEstC,
          &Cartelle.CartellaScadenze,  &Cartelle.CartellaPrimaNota, &Cartelle.CartellaServer};
}

}  // namespace

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniCopie() {
  std::vector<Operazione> v;
  // The shop's own operations, for the second user to try (built on first use: this list is part
  // of them).
  auto tutte = std::make_shared<std::vector<Operazione>>();
  auto trova = [this, tutte](const std::string& nome) -> const Operazione* {
    if (tutte->empty()) *tutte = Operazioni();
    for (const Operazione& o : *tutte)
      if (nome == o.nome) return &o;
    return nullptr;
  };

  // The print window on invoice n, "Magazzino" ticked alone, "Effettua solo aggiornamento".
  auto stampaDaFinestra = [](int32_t n, int anno) {
    ModalDriver::Reset();
    qortest::Script<TFormFattSt>([n](TFormFattSt& w) {
      w.SpinEdit4.Value = n;
      w.CheckBox13.Checked = true;  // "Consenti Modifica"
      w.CheckBox1_Mag.Checked = true;
      w.CheckBox2_Eco.Checked = w.CheckBox4_Sca.Checked = w.CheckBox5_Pno.Checked = false;
      // No PDF copy: it needs the print layouts, which this data folder has none of.
      w.CheckBox14.Checked = false;
      w.BitBtn6.Click();
      if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    DocAttivo.AnnoLavoro = anno;  // the invoice's own year, last year's too
    StampaDocumentoNumeroFinestra(1, n, 1);
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  };

  // A second user whose rights refuse one area tries an operation.
  v.push_back({"utente", 3,
               [trova](Dado& d) -> std::optional<Passo> {
                 const int area = kAreeUtente[d.Intero(0, 4)];
                 const char lettera = d.Moneta(50) ? 'N' : 'B';
                 const Operazione* op = trova(kProveUtente[d.Intero(0, 5)]);
                 if (!op) return std::nullopt;
                 std::optional<Passo> interno = op->disegna(d);
                 if (!interno) return std::nullopt;
                 Passo p{"utente", {std::to_string(area), std::string(1, lettera), interno->op}};
                 p.arg.insert(p.arg.end(), interno->arg.begin(), interno->arg.end());
                 return p;
               },
               [this, trova, stampaDaFinestra](const Passo& p) {
                 if (p.arg.size() < 3) return false;
                 const int area = std::stoi(p.arg[0]);
                 const char lettera = p.arg[1][0];
                 const Passo interno{p.arg[2], std::vector<std::string>(p.arg.begin() + 3, p.arg.end())};
                 const Operazione* op = trova(interno.op);
                 if (!op) return false;
                 // A step that names an element gone after a cut is dropped before the user switches.
                 if (interno.op == "stampa" || interno.op == "incassa")
                   for (const std::string& k : interno.arg) {
                     auto it = m.fatture.find(k);
                     // The print from the window here is of series A.
                     if (it == m.fatture.end() || it->second.postata != (interno.op == "incassa") ||
                         it->second.incassata || (interno.op == "stampa" && it->second.serie != 0))
                       return false;
                   }
                 const Atteso atteso = AttesoPer(interno, area);
                 // What the model expects refused is no break of the step (the checks below read it).
                 m.rifiuto = atteso != Atteso::consentita;
                 const auto prima = Fotografia(dati);
                 const auto giacenze = LeggiCampoTutti(22);
                 bool fatto = true;
                 if (interno.op == "importa") {
                   // The branch types and exports with its own user: the second user imports here.
                   m.copie.utenteQui = {{area, lettera}};
                   fatto = op->esegui(interno);
                   m.copie.utenteQui.clear();
                 } else if (interno.op == "stampa") {
                   qortest::UtenteConAccessi({{area, lettera}});
                   auto& f = m.fatture[interno.arg[0]];
                   stampaDaFinestra(f.numero, f.anno);
                   if (Leggi(1, f.numero, f.anno).testata.Aggiornamenti & 1) {
                     f.postata = true;
                     // A deferred invoice's goods left with their delivery notes.
                     if (!f.differita)
                       for (const RigaModello& r : f.righe) m.giacenza[r.articolo] -= r.quantita;
                   }
                 } else {
                   qortest::UtenteConAccessi({{area, lettera}});
                   fatto = op->esegui(interno);
                 }
                 UtentePieno();
                 ModalDriver::Reset();
                 if (!fatto) return false;
                 const std::string chi = "utente con \"" + LeggiNomeAreaAccesso(area) + "\" " +
                                         (lettera == 'N' ? "No modifica" : "bloccato") + ", " + interno.Testo();
                 if (atteso == Atteso::rifiutata) {
                   const std::string cambiati = Cambiati(prima, Fotografia(dati));
                   if (!cambiati.empty())
                     m.rotture.push_back({0, "accesso negato (nulla cambia)", chi + ": file cambiati " + cambiati});
                   return true;
                 }
                 if (atteso == Atteso::senzaScarico) {
                   const auto dopo = LeggiCampoTutti(22);
                   for (const auto& [nome, q] : giacenze)
                     if (!Uguali(dopo.at(nome), q))
                       m.rotture.push_back({0, "accesso negato (nulla cambia)",
                                            chi + ": " + nome + " Quantità Attuale " + Numero(q) + " prima, " +
                                                Numero(dopo.at(nome)) + " dopo"});
                 }
                 // What the user may do is done as for the full user.
                 std::string manca;
                 const std::string& nome = interno.arg.empty() ? std::string() : interno.arg[0];
                 if (interno.op == "ordine" && !m.ordini.count(nome)) manca = "l'ordine non è stato salvato";
                 if (interno.op == "ddt" && !m.ddt.count(nome)) manca = "il DdT non è stato salvato";
                 if (interno.op == "importa" && !m.fatture.count(nome) && !m.ordini.count(nome))
                   manca = "il documento non è stato importato";
                 if (interno.op == "fattura" || interno.op == "stampa" ||
                     (interno.op == "importa" && interno.arg[1] == "fattura" && interno.arg[5] == "qui")) {
                   auto it = m.fatture.find(nome);
                   if (it == m.fatture.end())
                     manca = "la fattura non è stata salvata";
                   else if (it->second.postata != (atteso == Atteso::consentita))
                     manca = it->second.postata ? "la fattura è stata scaricata dal magazzino"
                                                : "la fattura non è stata scaricata dal magazzino";
                 }
                 if (interno.op == "incassa")
                   for (const std::string& k : interno.arg)
                     if (!m.fatture[k].incassata) manca = k + " non è stata incassata";
                 if (!manca.empty()) m.rotture.push_back({0, "accesso consentito (come l'utente pieno)", chi + ": " + manca});
                 return true;
               }});

  // A document typed at the branch, exported there, imported here.
  v.push_back({"importa", 3,
               [this](Dado& d) {
                 const bool fattura = d.Moneta(70);
                 return Passo{"importa",
                              {"X" + std::to_string(m.copie.importazioni + 1), fattura ? "fattura" : "ordine",
                               kClienti[d.Intero(0, 2)].nome, RigheTesto(RigheCasuali(d, 3)),
                               d.Moneta(50) ? "scaricata" : "-", d.Moneta(50) ? "qui" : "-"}};
               },
               [this](const Passo& p) {
                 if (p.arg.size() < 6) return false;
                 ++m.copie.importazioni;
                 const bool fattura = p.arg[1] == "fattura";
                 const TipoDocumento tipo = fattura ? 1 : 3;
                 const std::string& cliente = p.arg[2];
                 const auto righe = RigheDaTesto(p.arg[3]);
                 const std::string agente = Cliente(cliente).agente;

                 // The branch: a copy of this copy's data, its own folder.
                 const std::string filiale = dir + "Filiale/", scambio = dir + "Scambio/";
                 std::error_code ec;
                 fs::remove_all(filiale, ec);
                 fs::remove_all(scambio, ec);
                 fs::create_directories(scambio, ec);
                 fs::copy(dati, filiale, fs::copy_options::recursive, ec);
                 if (ec) {
                   m.rotture.push_back({0, "valore dell'importazione", "la copia della filiale non si fa: " + ec.message()});
                   return true;
                 }
                 std::vector<std::string> qui;
                 for (std::string* c : CartelleDati()) qui.push_back(*c), *c = filiale;
                 // The branch is another program: what its postings change in the elements held in
                 // memory is its own. This copy's elements are given back as they were.
                 std::vector<std::pair<ELEM*, REC_254>> memoria;
                 for (RecArchivio* a : {ArchArticoli, ArchClienti, ArchFornitori})
                   for (ELEM* e = a ? a->PE : nullptr; e; e = e->Psucc) memoria.emplace_back(e, e->STR_ELEM);
                 Cartelle.CartellaScambio = scambio;
                 auto tornaQui = [&] {
                   size_t i = 0;
                   for (std::string* c : CartelleDati()) *c = qui[i++];
                   for (auto& [e, testo] : memoria) e->STR_ELEM = testo;
                   ModalDriver::Reset();
                   DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 };
                 const int32_t nFiliale =
                     Digita(tipo, cliente, righe, [&](RecTestataDoc& t) {
                       if (fattura) t.Risposte[3] = agente;
                     });
                 if (nFiliale <= 0) {
                   tornaQui();
                   return true;
                 }
                 if (fattura && p.arg[4] == "scaricata") qortest::StampaFatturaMagazzino(nFiliale);
                 const Letto origine = Leggi(tipo, nFiliale);
                 // "Esporta" of the branch's print window.
                 ModalDriver::Reset();
                 qortest::Script<TFormFattSt>([nFiliale](TFormFattSt& w) {
                   w.SpinEdit4.Value = nFiliale;
                   w.Button_Exp.Click();
                   w.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 StampaDocumentoNumeroFinestra(tipo, nFiliale, 0);
                 tornaQui();
                 std::string file;
                 for (const auto& e : fs::directory_iterator(scambio, ec))
                   if (e.is_regular_file()) file = e.path().string();
                 if (file.empty()) {
                   m.rotture.push_back({0, "valore dell'importazione",
                                        p.arg[0] + ": l'esportazione della filiale non ha scritto nessun file"});
                   return true;
                 }

                 // Here: the import window, the file chosen, "Leggi e Importa".
                 const int32_t ultimo = UltimoNumero(tipo);
                 if (!m.copie.utenteQui.empty()) qortest::UtenteConAccessi(m.copie.utenteQui);
                 // The program's own list of the exchange folder's files of the kind: the one exported.
                 const std::string voce = fs::path(file).stem().string();
                 qortest::Script<TFormScNfil>([voce](TFormScNfil& w) {
                   w.ListBox1.Select(w.ListBox1.Items.IndexOf(voce));
                   w.BitBtn_Ok.Click();
                 });
                 qortest::Script<TFormImpDoc>([](TFormImpDoc& f) {
                   f.CheckBox2.Checked = false;
                   f.CheckBox3.Checked = false;
                   f.CheckBox4.Checked = false;
                   f.RadioGroup2.ItemIndex = 0;
                   f.BitBtn1.Click();
                 });
                 qortest::Rispondi(false, -1);
                 ApriImportaDocumentiTipo(tipo, "");
                 if (std::getenv("QOR_SIM_TRACE"))
                   for (const std::string& d : qortest::Domande()) std::fprintf(stderr, "importa: %s\n", d.c_str());
                 ModalDriver::Reset();
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 const int32_t n = UltimoNumero(tipo);
                 auto pieno = [&] {
                   if (!m.copie.utenteQui.empty()) UtentePieno();
                 };
                 // A refused import is the second user's road to judge.
                 if (n == ultimo && !m.copie.utenteQui.empty()) {
                   pieno();
                   return true;
                 }
                 if (n != ultimo + 1) {
                   pieno();
                   m.rotture.push_back({0, "valore dell'importazione",
                                        p.arg[0] + ": ultimo numero " + std::to_string(n) + " dopo l'importazione, atteso " +
                                            std::to_string(ultimo + 1)});
                   return true;
                 }
                 const Letto l = Leggi(tipo, n);
                 // The value: the branch's totals and lines, unchanged.
                 std::string diverso;
                 if (!l.esiste || l.testata.CodiceDestinatario != Cliente(cliente).codice)
                   diverso = "destinatario " + std::to_string(l.testata.CodiceDestinatario);
                 if (!Uguali(l.testata.TotaleDocumento, origine.testata.TotaleDocumento))
                   diverso += " totale " + Importo(l.testata.TotaleDocumento) + " (filiale " +
                              Importo(origine.testata.TotaleDocumento) + ")";
                 if (!Uguali(l.testata.TotaleImponibile, origine.testata.TotaleImponibile))
                   diverso += " imponibile " + Importo(l.testata.TotaleImponibile) + " (filiale " +
                              Importo(origine.testata.TotaleImponibile) + ")";
                 std::map<std::string, double> digitato, importato;
                 for (const RigaModello& r : righe) digitato[m.codice[r.articolo]] += r.quantita;
                 for (const RecRigaLista& r : l.righe)
                   if (r.Quantita != 0) importato[TogliSpazi(r.Codice)] += r.Quantita;
                 for (const auto& [codice, q] : digitato)
                   if (!Uguali(importato[codice], q))
                     diverso += " " + codice + " quantità " + Numero(importato[codice]) + " (digitate " + Numero(q) + ")";
                 if (!diverso.empty())
                   m.rotture.push_back({0, "valore dell'importazione", p.arg[0] + " (N. " + std::to_string(n) + "):" + diverso});
                 // None of the branch's marks.
                 const RecTestataDoc& t = l.testata;
                 if (t.Aggiornamenti || t.Incassato || t.SegniUscita || t.EsportatoContabilita || l.chiave.Aggiornamenti ||
                     l.chiave.Incassato || l.chiave.SegniUscita)
                   m.rotture.push_back({0, "importazione senza segni",
                                        p.arg[0] + " (N. " + std::to_string(n) + "): Aggiornamenti " +
                                            std::to_string(t.Aggiornamenti) + "/" + std::to_string(l.chiave.Aggiornamenti) +
                                            ", Incassato " + std::to_string(t.Incassato) + ", SegniUscita " +
                                            std::to_string(t.SegniUscita) + ", Esportato " +
                                            std::to_string(t.EsportatoContabilita) + " (la filiale: Aggiornamenti " +
                                            std::to_string(origine.testata.Aggiornamenti) + ")"});
                 if (!fattura) {
                   // Committed here as a typed order is.
                   OrdineModello o;
                   o.numero = n;
                   o.anno = AnnoOggi();
                   o.cliente = cliente;
                   for (const RigaModello& r : righe) o.dovuto[r.articolo] += r.quantita;
                   m.ordini[p.arg[0]] = o;
                   pieno();
                   return true;
                 }
                 FatturaModello f;
                 f.numero = n;
                 f.anno = AnnoOggi();
                 f.cliente = cliente;
                 f.righe = righe;
                 f.totale = origine.testata.TotaleDocumento;
                 f.imponibile = origine.testata.TotaleImponibile;
                 f.agente = agente;
                 if (p.arg[5] == "qui") {
                   // Posted here as a new invoice is: this copy's stock moves.
                   qortest::StampaFatturaMagazzino(n);
                   ModalDriver::Reset();
                   DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                   if (Leggi(1, n).testata.Aggiornamenti & 1) {
                     f.postata = true;
                     for (const RigaModello& r : righe) m.giacenza[r.articolo] -= r.quantita;
                   } else if (m.copie.utenteQui.empty()) {
                     m.rotture.push_back({0, "valore dell'importazione",
                                          p.arg[0] + " (N. " + std::to_string(n) + "): la stampa con \"Magazzino\" non la scarica"});
                   }
                 }
                 pieno();
                 m.fatture[p.arg[0]] = f;
                 return true;
               }});
  return v;
}

void SimulatoreTest::InvariantiCopie(const Controlla&) {}

void SimulatoreTest::PreparaCopie() { UtentePieno(); }

}  // namespace Simulatore_test

