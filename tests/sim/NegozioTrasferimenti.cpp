// The simulator's roads of the documents' transfers undone and of copies into other kinds.
//
// "ddt scaricato": a customer's delivery note typed and posted to stock by its print ("Stampa",
// "Magazzino"): its goods leave with it, so the invoice that takes it is a deferred one (the
// transfer makes it so, and its posting writes the journal without moving stock again). A note
// typed in December may stay open across the year's turn.
// "fattura differita": the open posted notes of one client (of the earliest year that has some:
// last year's across the turn) invoiced by an invoice typed in the detail window, "Fattura
// Differita", with the notes' lines and, after them, a reference line naming each note as the
// transfer writes them ("DdT N. 3 del 20/12/2025;"); the invoice posted by its print; then each
// note marked "Trasferito" in its header window, as a shop does after invoicing by hand.
// "cancella trasferita": an invoice the transfer made from delivery notes (or a deferred one typed
// for them, as above), posted or not, not collected, deleted in its cancellation window with the
// postings it made ("Cancella Documento", "Sì" to take the "Trasferito" mark off its notes): the
// notes are open again, and a later transfer invoices them once more.
// "salva su altro": a document of this year opened in the detail window and saved into another
// kind ("Salva su altro ...", the kind chosen in "Esporta Documento"): a quote as an order or an
// invoice, an order as an invoice or a delivery note, a delivery note as an invoice, an invoice as
// a credit note (the invoices' series D). The source stays as it was; the copy takes its lines and
// joins the other roads' documents: an invoice or a note is posted at once by its print, an order
// commits its goods, a credit note is posted at once as the copy into series D by "Salva su altro
// Bollettario" is.
//
// The invariants read what these roads write where they already read the same: the stock and its
// rebuilds, the transfers' values, the committed quantities, the inventory's computation (a posted
// note not yet in the journal counted by name). Beside them, within the step: "mostrato =
// memorizzato = registrato" (a copy's stored totals are those its source's window showed) and
// "annullamento esatto" (a transfer followed by the deletion of what it made leaves its sources
// as they were: open, unmarked).
//
// The model is the documents' own (sim/Negozio.h): a note knows whether it was posted to stock and
// which invoice took it, an invoice whether it is deferred.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "documents/qoExpDocForm.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtCancForm.h"
#include "printing/qofattst.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

namespace NegozioTrasferimenti {

std::string Scegli(Dado& d, const std::vector<std::string>& v) {
  return v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
}

// Where a document may be saved from its own kind, as a step names it (the kind, and the series
// when it is not A): quote -> order or invoice, order -> invoice or delivery note, delivery note
// -> invoice, invoice -> credit note (the invoices' series D, whose documents are credit notes).
std::vector<std::string> Destinazioni(TipoDocumento tipo) {
  switch (tipo) {
    case 4: return {"3", "1"};
    case 3: return {"1", "2"};
    case 2: return {"1"};
    case 1: return {"1D"};
    default: return {};
  }
}

// A typed invoice of year anno, as the copy into another series takes them: series A, not made
// from another document ("t", "x"), not deferred, with its lines.
bool Copiabile(const std::string& nome, const FatturaModello& f, int anno) {
  return f.serie == 0 && f.anno == anno && nome.find('t') == std::string::npos && nome.find('x') == std::string::npos &&
         !f.differita && !f.righe.empty();
}

}  // namespace NegozioTrasferimenti

uint8_t SimulatoreTest::ScaricaDdt(int32_t numero, int serie) {
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(serie);
  DocAttivo.AnnoLavoro = AnnoOggi();
  // As the print window does when it opens: the kind's own settings.
  LeggiParametriDocumento(CreaNomeFileSysDoc(2));
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  s = RecScelteStampaDoc{};
  s.Magazzino = true;
  s.Singolo = true;
  s.Numero = numero;
  ModalDriver::Reset();
  qortest::Rispondi(true, -1);
  StampaRegistraDocumenti("m.Pdp", true, false);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return Leggi(2, numero, AnnoOggi(), serie).testata.Aggiornamenti;
}

FatturaModello SimulatoreTest::PostaFattura(int32_t numero, const std::string& cliente) {
  DocAttivo.AnnoLavoro = AnnoOggi();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  qortest::StampaFatturaMagazzino(numero);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  const Letto l = Leggi(1, numero);
  FatturaModello f;
  f.numero = numero;
  f.anno = AnnoOggi();
  f.cliente = cliente;
  f.righe = RigheLette(l);
  f.totale = l.testata.TotaleDocumento;
  f.imponibile = l.testata.TotaleImponibile;
  f.agente = TogliSpazi(l.testata.Risposte[3]);
  f.differita = l.testata.SottoTipo == 10;
  f.postata = (l.testata.Aggiornamenti & 1) != 0;
  return f;
}

bool SimulatoreTest::DdtScaricato(const Passo& p) {
  ++m.prossimoDdt;
  const auto righe = RigheDaTesto(p.arg[2]);
  const int32_t n = Digita(2, p.arg[1], righe);
  if (n <= 0) return NonFatto("il DdT non è stato salvato");
  DdtModello dd;
  dd.numero = n;
  dd.anno = AnnoOggi();
  dd.cliente = p.arg[1];
  dd.scaricato = ScaricaDdt(n) != 0;
  const Letto l = Leggi(2, n);
  dd.totale = l.testata.TotaleDocumento;
  dd.imponibile = l.testata.TotaleImponibile;
  m.ddt[p.arg[0]] = dd;
  if (!dd.scaricato) return NonFatto(p.arg[0] + ": \"Stampa\" non ha scaricato il DdT dal magazzino");
  for (const RigaModello& r : righe) m.giacenza[r.articolo] -= r.quantita;
  return true;
}

bool SimulatoreTest::FatturaDifferita(const Passo& p) {
  ++m.prossimaFattura;
  std::vector<std::string> note(p.arg.begin() + 1, p.arg.end());
  if (note.empty()) return false;
  std::string cliente;
  for (const std::string& k : note) {
    auto it = m.ddt.find(k);
    if (it == m.ddt.end() || it->second.fatturato || !it->second.scaricato) return false;
    if (!cliente.empty() && it->second.cliente != cliente) return false;
    cliente = it->second.cliente;
  }
  // The notes' lines as they hold them, then one reference line per note, as the transfer writes
  // them: the kind's name, " N. ", the number, " del ", the date.
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  std::string prefisso = TogliSpazi(ParametriDocumento.NomeDocumento);
  if (prefisso.empty()) prefisso = "DdT";
  std::vector<RigaModello> righe;
  std::vector<std::string> riferimenti;
  double imponibili = 0;
  for (const std::string& k : note) {
    const DdtModello& dd = m.ddt[k];
    const Letto l = Leggi(2, dd.numero, dd.anno, dd.serie);
    for (const RigaModello& r : RigheLette(l)) righe.push_back(r);
    const std::string numero = TogliSpazi(l.testata.NumeroDocTesto).empty() ? std::to_string(dd.numero)
                                                                           : TogliSpazi(l.testata.NumeroDocTesto);
    riferimenti.push_back(prefisso + " N. " + numero + " del " +
                          FormattaData(l.testata.GiornoDoc, l.testata.MeseDoc, l.testata.AnnoDoc) + ";");
    imponibili += dd.imponibile;
  }
  const std::string agente = Cliente(cliente).agente;
  const int32_t n = Digita(
      1, cliente, righe,
      [agente](RecTestataDoc& t) {
        t.Risposte[3] = agente;
        t.SottoTipo = 10;  // "Fattura Differita" in the header's "Tipo Documento"
      },
      [&righe, &riferimenti](TFormMfat3& d) {
        int r = static_cast<int>(righe.size()) + 1;
        for (const std::string& x : riferimenti) d.JvSg.Cells(colDescrizione, r++) = x;
      });
  if (n <= 0) return NonFatto("la fattura differita non è stata salvata");
  const FatturaModello f = m.fatture[p.arg[0]] = PostaFattura(n, cliente);
  if (!f.postata) NonFatto(p.arg[0] + ": \"Stampa\" non ha registrato la fattura differita");
  if (f.postata && !f.differita)
    for (const RigaModello& r : f.righe) m.giacenza[r.articolo] -= r.quantita;
  // Value carried: the invoice bills what its notes did.
  if (std::fabs(f.imponibile - imponibili) > kTolleranza)
    m.rotture.push_back({0, "valore del trasferimento DdT -> fattura",
                         p.arg[0] + " (differita digitata) di " + cliente + ": imponibile " + Importo(f.imponibile) +
                             ", i DdT " + Importo(imponibili)});
  // Each note marked "Trasferito" in its header window ("Salva"): the window's own reading of its
  // boxes, which the fixture's entry otherwise leaves out.
  for (const std::string& k : note) {
    DdtModello& dd = m.ddt[k];
    const auto finta = ServiziEntrata.LeggiTestataDaFinestra;
    ServiziEntrata.LeggiTestataDaFinestra = LeggiTestataDaFinestra;
    qortest::Script<TFormMfat1>([](TFormMfat1& t) {
      t.CheckBox3.Checked = true;
      t.BitBtn_Salva.Click();
      if (t.ModalResult == mrNone) t.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    ApriEsistente(2, dd.serie, dd.anno, dd.numero, 1);
    ServiziEntrata.LeggiTestataDaFinestra = finta;
    if (!Leggi(2, dd.numero, dd.anno, dd.serie).chiave.Incassato) {
      NonFatto(k + " non è stato segnato \"Trasferito\" nella sua testata");
      continue;
    }
    dd.fatturato = true;
    dd.fattura = p.arg[0];
  }
  return true;
}

bool SimulatoreTest::CancellaTrasferita(const Passo& p) {
  auto it = m.fatture.find(p.arg[0]);
  if (it == m.fatture.end() || it->second.incassata || IncassoSu(it->second)) return false;
  if (SaldoChiusoDopo(it->second.cliente, it->second.anno) || m.conti.pagate[Chiave(it->second)] != 0) return false;
  std::vector<std::string> note;
  for (const auto& [k, dd] : m.ddt)
    if (dd.fatturato && dd.fattura == p.arg[0]) note.push_back(k);
  if (note.empty()) return false;
  const FatturaModello f = it->second;
  // "Visualizza": the boxes mirror the postings the invoice made; "Cancella Documento", "Sì" to
  // taking the mark off its notes.
  qortest::Script<TFormFtCanc>([](TFormFtCanc& w) {
    w.CheckBox8.Checked = true;
    w.Aggiorna();
    w.BitBtn1.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriFinestraCancellaFattura(1, false, true, f.serie, f.anno, f.numero);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (Leggi(1, f.numero, f.anno, f.serie).esiste) return NonFatto(p.arg[0] + " non è stata cancellata");
  // The invoice leaves the model with what it posted, as the other cancellation road takes it.
  if (f.postata && !f.differita)
    for (const RigaModello& r : f.righe) m.giacenza[r.articolo] += r.quantita;
  const int32_t chiave = Chiave(f);
  if (m.conti.registrata[chiave]) m.conti.saldo[f.cliente] -= f.totale;
  m.conti.registrata.erase(chiave);
  m.conti.pagate.erase(chiave);
  m.conti.pagateImporto.erase(chiave);
  m.anag.documenti.erase(p.arg[0]);
  if (f.serie != 0) {
    auto n = m.anag.prossimo.find(std::to_string(1) + CalcolaLetteraBollettario(f.serie) + std::to_string(f.anno));
    if (n != m.anag.prossimo.end() && n->second == f.numero + 1) n->second = f.numero;
  }
  ModelloMagazzini& g = m.magaz;
  if (g.fattureContate.erase(p.arg[0]))
    for (const RigaModello& r : f.righe)
      if (r.magazzino != 0) g.nelleFatture[{r.articolo, r.magazzino}] -= r.quantita;
  m.fatture.erase(p.arg[0]);
  // Its notes open again, whatever the invoice's sub-type: counted once more when a transfer
  // invoices them. A note left marked is a break; past it (QOR_SIM_CONTINUE) the model keeps the
  // note as the program left it, marked and in no invoice, so that the figures after it are still
  // checked.
  for (const std::string& k : note) {
    DdtModello& dd = m.ddt[k];
    dd.fattura.clear();
    if (g.noteContate.erase(k))
      for (const auto& [c, q] : g.righe[k]) g.dalleNote[c] -= q;
    if (Leggi(2, dd.numero, dd.anno, dd.serie).chiave.Incassato) {
      m.rotture.push_back({0, "annullamento esatto",
                           k + " (DdT N. " + std::to_string(dd.numero) + " del " + std::to_string(dd.anno) +
                               ") resta segnato \"Trasferito\" dopo la cancellazione di " + p.arg[0] +
                               ", la fattura fatta dal trasferimento (" + (f.differita ? "differita" : "immediata") + ")"});
      continue;
    }
    dd.fatturato = false;
  }
  return true;
}

bool SimulatoreTest::SalvaSuAltro(const Passo& p) {
  if (p.arg.size() < 2) return false;
  const std::string& nome = p.arg[0];
  const TipoDocumento destinazione = std::stoi(p.arg[1]);
  const int serieCopia = p.arg[1].size() > 1 ? CalcolaIndiceBollettario(p.arg[1].substr(1)) : 0;
  TipoDocumento tipo = 0;
  int32_t numero = 0;
  int anno = 0, serie = 0;
  std::string cliente;
  if (auto o = m.ordini.find(nome); o != m.ordini.end()) {
    tipo = 3, numero = o->second.numero, anno = o->second.anno, serie = o->second.serie, cliente = o->second.cliente;
  } else if (auto q = m.preventivi.find(nome); q != m.preventivi.end()) {
    tipo = 4, numero = q->second.numero, anno = q->second.anno, cliente = q->second.cliente;
  } else if (auto dd = m.ddt.find(nome); dd != m.ddt.end()) {
    tipo = 2, numero = dd->second.numero, anno = dd->second.anno, serie = dd->second.serie, cliente = dd->second.cliente;
  } else if (auto f = m.fatture.find(nome);
             f != m.fatture.end() && NegozioTrasferimenti::Copiabile(nome, f->second, AnnoOggi())) {
    tipo = 1, numero = f->second.numero, anno = f->second.anno, cliente = f->second.cliente;
  } else {
    return false;
  }
  if (anno != AnnoOggi()) return false;
  const auto mete = NegozioTrasferimenti::Destinazioni(tipo);
  if (std::find(mete.begin(), mete.end(), p.arg[1]) == mete.end()) return false;
  const Letto prima = Leggi(tipo, numero, anno, serie);
  if (!prima.esiste) return false;
  const int32_t atteso = UltimoNumero(destinazione, serieCopia) + 1;
  std::string mostrato;
  ModalDriver::Script("TFormMfat3", [this, &mostrato](TForm& w) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(w);
    // The totals as the print will have them (a note's header discount too): "Calcola il totale
    // complessivo che si avrà nella stampa" ticked while they are read, then left as it was.
    const bool completo = d.CheckBoxTotaleCompleto.Checked;
    d.CheckBoxTotaleCompleto.Checked = true;
    mostrato = TotaliMostrati(d);
    d.CheckBoxTotaleCompleto.Checked = completo;
    d.SalvaAltro1->Click();
  });
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
  qortest::Script<TFormExpDoc>([destinazione, serieCopia](TFormExpDoc& e) {
    e.RadioGroup_Tp12345.ItemIndex = static_cast<int>(destinazione) - 1;
    e.RadioGroup_boll.ItemIndex = serieCopia;
    e.BitBtn1.Click();
  });
  qortest::Rispondi(true, -1);
  const bool salvato = ApriEsistente(tipo, serie, anno, numero);
  const std::string chi = nome + " salvato come tipo " + p.arg[1] + " (N. " + std::to_string(atteso) + ")";
  if (!salvato) return NonFatto(chi + ": non salvato");
  const Letto c = Leggi(destinazione, atteso, 0, serieCopia);
  if (!c.esiste || NomeCliente(c.testata.CodiceDestinatario) != cliente) return NonFatto(chi + ": la copia non c'è");
  if (TotaliMemorizzati(c) != mostrato)
    m.rotture.push_back({0, "mostrato = memorizzato = registrato",
                         chi + ": il dettaglio mostrava " + mostrato + ", salvati " + TotaliMemorizzati(c) +
                             " (il documento di partenza " + TotaliMemorizzati(prima) + ")"});
  // The source stays as it was.
  const Letto dopo = Leggi(tipo, numero, anno, serie);
  if (TotaliMemorizzati(dopo) != TotaliMemorizzati(prima) || dopo.righe.size() != prima.righe.size() ||
      dopo.chiave.Incassato != prima.chiave.Incassato || dopo.chiave.Aggiornamenti != prima.chiave.Aggiornamenti)
    m.rotture.push_back({0, "documento aperto e lasciato", chi + ": il documento di partenza è cambiato"});
  if (serieCopia != 0) {  // an invoice's credit note, as the copy into its series by "Salva su altro Bollettario"
    CopiaInSerie("F" + LetteraSerie(serieCopia) + std::to_string(atteso) + "x" + DiAnno(AnnoOggi()), m.fatture[nome],
                 atteso, serieCopia, c);
    return true;
  }
  const std::vector<RigaModello> righe = RigheLette(c);
  const std::string copia = std::string(destinazione == 1 ? "F" : destinazione == 2 ? "D" : "O") +
                            std::to_string(atteso) + "x" + DiAnno(AnnoOggi());
  switch (destinazione) {
    case 3: {  // an order: it commits its goods, the other roads deliver it
      OrdineModello o;
      o.numero = atteso;
      o.anno = AnnoOggi();
      o.cliente = cliente;
      o.righe = righe;
      for (const RigaModello& r : righe) o.dovuto[r.articolo] += r.quantita;
      m.ordini[copia] = o;
      return true;
    }
    case 2: {  // a delivery note, posted at once by its print
      DdtModello dd;
      dd.numero = atteso;
      dd.anno = AnnoOggi();
      dd.cliente = cliente;
      dd.totale = c.testata.TotaleDocumento;
      dd.imponibile = c.testata.TotaleImponibile;
      dd.scaricato = ScaricaDdt(atteso) != 0;
      m.ddt[copia] = dd;
      if (!dd.scaricato) return NonFatto(chi + ": \"Stampa\" non ha scaricato il DdT dal magazzino");
      for (const RigaModello& r : righe) m.giacenza[r.articolo] -= r.quantita;
      return true;
    }
    default: {  // an invoice, posted at once by its print
      const FatturaModello f = m.fatture[copia] = PostaFattura(atteso, cliente);
      if (!f.postata) return NonFatto(chi + ": \"Stampa\" non ha scaricato la fattura dal magazzino");
      if (!f.differita)
        for (const RigaModello& r : f.righe) m.giacenza[r.articolo] -= r.quantita;
      return true;
    }
  }
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniTrasferimenti() {
  using NegozioTrasferimenti::Scegli;
  std::vector<Operazione> v;
  // A delivery note typed and posted to stock by its print.
  v.push_back({"ddt scaricato", 4,
               [this](Dado& d) {
                 return Passo{"ddt scaricato", {"D" + std::to_string(m.prossimoDdt), kClienti[d.Intero(0, 2)].nome,
                                                RigheTesto(RigheCasuali(d, 2))}};
               },
               [this](const Passo& p) { return DdtScaricato(p); }});
  // One client's open posted notes, of the earliest year that has some, invoiced by a typed
  // deferred invoice.
  v.push_back({"fattura differita", 5,
               [this](Dado& d) -> std::optional<Passo> {
                 auto aperta = [](const DdtModello& dd) { return dd.scaricato && !dd.fatturato && dd.serie == 0; };
                 const int anno = PrimoAnno(m.ddt, aperta);
                 std::vector<std::string> clienti;
                 for (const auto& [k, dd] : m.ddt)
                   if (aperta(dd) && dd.anno == anno && std::find(clienti.begin(), clienti.end(), dd.cliente) == clienti.end())
                     clienti.push_back(dd.cliente);
                 if (clienti.empty()) return std::nullopt;
                 const std::string cliente = Scegli(d, clienti);
                 Passo p{"fattura differita", {"F" + std::to_string(m.prossimaFattura)}};
                 for (const auto& [k, dd] : m.ddt)
                   if (aperta(dd) && dd.anno == anno && dd.cliente == cliente) p.arg.push_back(k);
                 return p;
               },
               [this](const Passo& p) { return FatturaDifferita(p); }});
  // An invoice made from delivery notes (by the transfer, or typed as a deferred one) deleted with
  // its postings.
  v.push_back({"cancella trasferita", 4,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, f] : m.fatture) {
                   if (f.incassata || IncassoSu(f) || SaldoChiusoDopo(f.cliente, f.anno) || m.conti.pagate[Chiave(f)] != 0)
                     continue;
                   bool daNote = false;
                   for (const auto& [n, dd] : m.ddt) daNote = daNote || (dd.fatturato && dd.fattura == k);
                   if (daNote) c.push_back(k);
                 }
                 if (c.empty()) return std::nullopt;
                 return Passo{"cancella trasferita", {Scegli(d, c)}};
               },
               [this](const Passo& p) { return CancellaTrasferita(p); }});
  // A quote, order or delivery note of this year saved into another kind.
  v.push_back({"salva su altro", 4,
               [this](Dado& d) -> std::optional<Passo> {
                 // The kind first, among those with a document of this year, so that the few
                 // quotes are drawn as often as the many orders and notes.
                 std::map<TipoDocumento, std::vector<std::string>> per;
                 for (const auto& [k, o] : m.ordini)
                   if (o.anno == AnnoOggi()) per[3].push_back(k);
                 for (const auto& [k, q] : m.preventivi)
                   if (q.anno == AnnoOggi()) per[4].push_back(k);
                 for (const auto& [k, dd] : m.ddt)
                   if (dd.anno == AnnoOggi()) per[2].push_back(k);
                 // A typed invoice, as the copy into another series takes them.
                 for (const auto& [k, f] : m.fatture)
                   if (NegozioTrasferimenti::Copiabile(k, f, AnnoOggi())) per[1].push_back(k);
                 if (per.empty()) return std::nullopt;
                 auto it = per.begin();
                 std::advance(it, d.Intero(0, static_cast<int>(per.size()) - 1));
                 const TipoDocumento tipo = it->first;
                 const std::string nome = Scegli(d, it->second);
                 const auto mete = NegozioTrasferimenti::Destinazioni(tipo);
                 return Passo{"salva su altro", {nome, Scegli(d, mete)}};
               },
               [this](const Passo& p) { return SalvaSuAltro(p); }});
  return v;
}

}  // namespace Simulatore_test
