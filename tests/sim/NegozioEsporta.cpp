// The simulator's roads: the shop's invoices sent out, each file read back as its receiver reads it.
//
// "fatturapa": an invoice of the year (typed, made from notes or orders, imported) sent as an
// e-invoice: the print window's "Fattura PA", the e-invoice window with the payment method picked
// where a row lacks it, "Crea doc. Xml", "Chiudi"; sometimes sent twice. The file must pass the
// FatturaPA schema and the exchange system's content controls, the window must show no error line
// (every invoice of this shop is an ordinary one), and what the file says must be what the
// simulator typed or the program showed when the invoice was saved: "ImportoTotaleDocumento" its
// total, the "ImponibileImporto" of its summaries its taxable amount, each item's quantity on the
// lines, its number and date. Sent again, the file is the same but for "ProgressivoInvio".
// "contabilita": the year's invoices not yet handed to the accountant (the month's, and any left
// from before) exported one by one from the invoices' summary ("Esporta Dati x Contabilità", a
// double click on each row, the revenue account typed where none is kept yet, "Esporta"); the
// accountant's file read back gives each invoice's total, taxable amount and date, once.
//
// The shop's clients get their own address, town, province, postcode and VAT number in their
// records; a new document's header takes them as the header window does when the client is chosen.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "exchange/ControlliSdI.h"
#include "exchange/FatturaXmlProva.h"
#include "exchange/SchemaFatturaPA.h"
#include "exchange/qoContabForm.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "platform/os/Encoding.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

namespace {

namespace fs = std::filesystem;

// What the shop's clients hold for the exchange system: predefined field, value.
struct DatiFiscali {
  const char* nome;
  std::vector<std::pair<int, std::string>> campi;
};
const DatiFiscali kDatiFiscali[] = {
    {"C1", {{3, "Via Roma 1"}, {4, "Milano"}, {5, "MI"}, {6, "20121"}, {9, "01234560017"}}},
    {"C2", {{3, "Corso Italia 10"}, {4, "Torino"}, {5, "TO"}, {6, "10121"}, {9, "02345670158"}}},
    {"C3", {{3, "Via Emilia 5"}, {4, "Cesena"}, {5, "FC"}, {6, "47521"}, {9, "03456780406"}}},
};

// The leaf elements of an XML text, each with its path of local names from the root, its parent's
// name, its own and its text, in document order, as a parser reads them.
struct Elemento {
  std::string percorso, padre, nome, testo;
};
void Raccogli(xmlNodePtr n, const std::string& percorso, std::vector<Elemento>& v) {
  for (xmlNodePtr c = n; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    const std::string nome = reinterpret_cast<const char*>(c->name);
    bool figli = false;
    for (xmlNodePtr k = c->children; k; k = k->next) figli = figli || k->type == XML_ELEMENT_NODE;
    const size_t barra = percorso.rfind('/');
    const std::string padre = barra == std::string::npos ? percorso : percorso.substr(barra + 1);
    if (figli) {
      Raccogli(c->children, percorso + "/" + nome, v);
    } else {
      xmlChar* t = xmlNodeGetContent(c);
      v.push_back({percorso, padre, nome, t ? reinterpret_cast<const char*>(t) : ""});
      xmlFree(t);
    }
  }
}
// Empty when the text is no XML.
std::vector<Elemento> Elementi(const std::string& xml) {
  std::vector<Elemento> v;
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
  if (!doc) return v;
  Raccogli(xmlDocGetRootElement(doc), "", v);
  xmlFreeDoc(doc);
  return v;
}

// An amount of the files in cents (the XML's "12.50", the accountant's "000000000012,50+").
int64_t Centesimi(double x) { return std::llround(x * 100); }
int64_t CentesimiContabili(const std::string& campo) {
  if (campo.size() != 16) return -999999999;
  const int64_t v = std::atoll(campo.substr(0, 12).c_str()) * 100 + std::atoll(campo.substr(13, 2).c_str());
  return campo[15] == '-' ? -v : v;
}
std::string Euro(int64_t centesimi) { return Importo(static_cast<double>(centesimi) / 100); }

int DataModello(TDateTime d) {
  int a = 0, me = 0, g = 0;
  DecodeDate(d, a, me, g);
  return a * 10000 + me * 100 + g;
}

// The error lines of the e-invoice window's page "Errori": "<n> -> <section> - <message>".
std::vector<std::string> RigheErrore(const std::vector<std::string>& pagina) {
  std::vector<std::string> v;
  for (const std::string& l : pagina) {
    const size_t freccia = l.find(" -> ");
    if (freccia != std::string::npos && freccia > 0 && l.find_first_not_of("0123456789") == freccia) v.push_back(l);
  }
  return v;
}

// The file with its "ProgressivoInvio", the one value two sendings of one invoice may differ in,
// blanked.
std::string SenzaProgressivo(std::string xml) {
  const std::string apre = "<ProgressivoInvio>", chiude = "</ProgressivoInvio>";
  const size_t a = xml.find(apre), c = xml.find(chiude);
  if (a != std::string::npos && c != std::string::npos && c > a) xml.replace(a + apre.size(), c - a - apre.size(), "");
  return xml;
}

}  // namespace

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniEsporta() {
  std::vector<Operazione> v;
  // An invoice of the year sent as an e-invoice, once or twice.
  v.push_back({"fatturapa", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 // Series A's: the other series' invoices are not sent out here.
                 for (const auto& [k, f] : m.fatture)
                   if (f.serie == 0) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 return Passo{"fatturapa", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))],
                                            d.Moneta(30) ? "2" : "1"}};
               },
               [this](const Passo& p) { return FatturaPA(p); }});
  // The invoices not yet handed to the accountant exported to him. The draw asks the model's invoices alone: their days are noted by the checks after each step
  // (InvariantiEsporta), and a run without checks must draw the same steps.
  v.push_back({"contabilita", 2,
               [this](Dado&) -> std::optional<Passo> {
                 for (const auto& [k, f] : m.fatture)
                   if (f.serie == 0 && !m.esporta.contabilizzate.count(k)) return Passo{"contabilita", {}};
                 return std::nullopt;
               },
               [this](const Passo&) { return Contabilita(); }});
  return v;
}

bool SimulatoreTest::FatturaPA(const Passo& p) {
  if (p.arg.size() < 2) return false;
  auto it = m.fatture.find(p.arg[0]);
  if (it == m.fatture.end()) return false;
  const FatturaModello f = it->second;
  const std::string& nome = p.arg[0];
  // Last year's invoices went out in their year.
  auto data = m.esporta.data.find(nome);
  if (data != m.esporta.data.end() && data->second.first == f.numero && data->second.second / 10000 != AnnoOggi())
    return false;
  const std::string cartella = dir + "FatturePA/";
  std::error_code ec;
  fs::create_directories(cartella, ec);
  const std::string scambio = Cartelle.CartellaScambio;
  Cartelle.CartellaScambio = cartella;

  // One sending: the print window on the invoice, "Fattura PA", the e-invoice window.
  struct Invio {
    bool aperta = false;
    std::vector<std::string> errori;
    std::string xml;
  };
  auto invia = [&]() {
    Invio r;
    ModalDriver::Reset();
    qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
      w.SpinEdit4.Value = f.numero;
      qortest::Script<TFormDocXml>([&](TFormDocXml& x) {
        r.aperta = true;
        // The payment method picked for each row the window did not fill.
        for (int riga = 1; riga < x.StringGrid_242.RowCount; ++riga)
          if (TestoNonVuoto(x.StringGrid_242.Cells(6, riga)) && TestoVuoto(x.StringGrid_242.Cells(2, riga)))
            x.StringGrid_242.Cells(2, riga) = "MP05";
        x.BitBtn1.Click();
        r.errori = RigheErrore(x.Memo_Err.Lines.ToVector());
        const std::string percorso = NomeFileXml(x);
        r.xml = FileExists(percorso) ? qortest::ReadFileBytes(percorso) : "";
        x.BitBtn2.Click();
      });
      w.Button_Elct.Click();
      if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    DocAttivo.AnnoLavoro = AnnoOggi();
    StampaDocumentoNumeroFinestra(1, f.numero, 3);
    ModalDriver::Reset();
    DocAttivo.AnnoLavoro = AnnoOggi();
    return r;
  };
  const std::string chi = nome + " (N. " + std::to_string(f.numero) + ")";
  const Invio primo = invia();
  Cartelle.CartellaScambio = scambio;
  if (!primo.aperta || primo.xml.empty()) {
    m.rotture.push_back({0, "fattura elettronica (valori)",
                         chi + ": " + (primo.aperta ? "nessun file scritto" : "la finestra della fattura elettronica non si è aperta")});
    return true;
  }
  // An invoice a transfer made of an order nothing was left of holds its reference alone: there is
  // nothing to send, and the window must say so rather than write a file that looks right.
  if (f.righe.empty() && Uguali(f.totale, 0)) {
    const bool detto = std::any_of(primo.errori.begin(), primo.errori.end(),
                                   [](const std::string& e) { return e.find(kNullaDaFatturare) != std::string::npos; });
    if (!detto)
      m.rotture.push_back({0, "fattura elettronica (righe di errore)",
                           chi + ": una fattura senza righe da fatturare è stata scritta senza dirlo"});
    return true;
  }
  // As the exchange system reads it.
  const std::vector<std::string> schema = qortest::ValidaFatturaPA(primo.xml);
  if (!schema.empty())
    m.rotture.push_back({0, "fattura elettronica (schema)", chi + ": " + schema.front() + "\n" + primo.xml});
  const std::vector<std::string> controlli = qortest::ControlliSdI(primo.xml);
  if (!controlli.empty())
    m.rotture.push_back({0, "fattura elettronica (controlli SdI)", chi + ": " + controlli.front() + "\n" + primo.xml});
  if (!primo.errori.empty())
    m.rotture.push_back({0, "fattura elettronica (righe di errore)", chi + ": " + primo.errori.front()});

  // The values read back against the invoice's own.
  const std::vector<Elemento> el = Elementi(primo.xml);
  std::string diverso;
  int64_t totale = 0, imponibile = 0;
  int totali = 0;
  std::string numero, dataFile, partitaIva, ragione;
  std::map<std::string, double> quantita;  // by description
  std::string descrizione;
  std::vector<std::tuple<double, double, double>> riepiloghi;  // rate, taxable, VAT
  for (const Elemento& e : el) {
    if (e.padre == "DatiRiepilogo" && e.nome == "AliquotaIVA") riepiloghi.emplace_back(std::atof(e.testo.c_str()), 0, 0);
    if (e.padre == "DatiRiepilogo" && !riepiloghi.empty() && e.nome == "ImponibileImporto")
      std::get<1>(riepiloghi.back()) = std::atof(e.testo.c_str());
    if (e.padre == "DatiRiepilogo" && !riepiloghi.empty() && e.nome == "Imposta")
      std::get<2>(riepiloghi.back()) = std::atof(e.testo.c_str());
    if (e.nome == "ImportoTotaleDocumento") totale += Centesimi(std::atof(e.testo.c_str())), ++totali;
    if (e.padre == "DatiRiepilogo" && e.nome == "ImponibileImporto") imponibile += Centesimi(std::atof(e.testo.c_str()));
    if (e.padre == "DatiGeneraliDocumento" && e.nome == "Numero") numero = e.testo;
    if (e.padre == "DatiGeneraliDocumento" && e.nome == "Data") dataFile = e.testo;
    if (e.padre == "DettaglioLinee" && e.nome == "Descrizione") descrizione = e.testo;
    if (e.padre == "DettaglioLinee" && e.nome == "Quantita") quantita[descrizione] += std::atof(e.testo.c_str());
    if (e.percorso.find("/CessionarioCommittente/") != std::string::npos) {
      if (e.padre == "IdFiscaleIVA" && e.nome == "IdCodice") partitaIva = e.testo;
      if (e.nome == "Denominazione") ragione = e.testo;
    }
  }
  for (const DatiFiscali& c : kDatiFiscali)
    if (f.cliente == c.nome)
      for (const auto& [def, valore] : c.campi)
        if (def == 9 && partitaIva != valore) diverso += " IdCodice del cliente " + partitaIva + ", il suo " + valore + ";";
  if (ragione != RagioneCliente(Cliente(f.cliente).codice))
    diverso += " Denominazione del cliente \"" + ragione + "\";";
  RigheIvaLette("fattura elettronica", f.anno, f.numero, riepiloghi);
  if (std::getenv("QOR_SIM_TRACE"))
    std::fprintf(stderr, "fatturapa %s: %zu byte, %zu errori, totale %s, imponibile %s, numero %s, data %s, %zu righe\n",
                 chi.c_str(), primo.xml.size(), primo.errori.size(), Euro(totale).c_str(), Euro(imponibile).c_str(),
                 numero.c_str(), dataFile.c_str(), quantita.size());
  if (totali != 1 || totale != Centesimi(f.totale))
    diverso += " ImportoTotaleDocumento " + Euro(totale) + " (" + std::to_string(totali) + " volte), la fattura " +
               Importo(f.totale) + ";";
  if (imponibile != Centesimi(f.imponibile))
    diverso += " ImponibileImporto " + Euro(imponibile) + ", la fattura " + Importo(f.imponibile) + ";";
  const size_t cifra = numero.find_first_not_of('0');
  if (cifra == std::string::npos || numero.substr(cifra) != std::to_string(f.numero))
    diverso += " Numero \"" + numero + "\";";
  if (data != m.esporta.data.end() && data->second.first == f.numero) {
    const int g = data->second.second;
    char atteso[16];
    std::snprintf(atteso, sizeof atteso, "%04d-%02d-%02d", g / 10000, g / 100 % 100, g % 100);
    if (dataFile != atteso) diverso += " Data " + dataFile + ", la fattura del " + atteso + ";";
  }
  // Each line as the invoice holds it: a line typed by its code takes the item's description of
  // that day, which a later change of the item leaves as it was.
  std::map<std::string, double> digitate;
  for (const RecRigaLista& r : Leggi(1, f.numero, f.anno, f.serie).righe)
    if (!TogliSpazi(r.Codice).empty()) digitate[TogliSpazi(r.Descrizione)] += r.Quantita;
  double fattura = 0, modello = 0;
  for (const auto& [d, q] : digitate) fattura += q;
  for (const RigaModello& r : f.righe) modello += r.quantita;
  if (!Uguali(fattura, modello))
    diverso += " le righe della fattura sommano " + Numero(fattura) + " pezzi, quelle digitate " + Numero(modello) + ";";
  for (const auto& [d, q] : digitate)
    if (!Uguali(quantita[d], q)) diverso += " " + d + " quantità " + Numero(quantita[d]) + ", nella fattura " + Numero(q) + ";";
  for (const auto& [d, q] : quantita)
    if (!digitate.count(d) && !Uguali(q, 0)) diverso += " " + d + " quantità " + Numero(q) + ", non nella fattura;";
  if (!diverso.empty()) m.rotture.push_back({0, "fattura elettronica (valori)", chi + ":" + diverso});

  if (p.arg[1] == "2") {
    Cartelle.CartellaScambio = cartella;
    const Invio secondo = invia();
    Cartelle.CartellaScambio = scambio;
    if (SenzaProgressivo(secondo.xml) != SenzaProgressivo(primo.xml)) {
      size_t i = 0;
      while (i < primo.xml.size() && i < secondo.xml.size() && primo.xml[i] == secondo.xml[i]) ++i;
      m.rotture.push_back({0, "fattura elettronica (seconda emissione)",
                           chi + ": il secondo file differisce dal carattere " + std::to_string(i) + ": \"" +
                               primo.xml.substr(i > 40 ? i - 40 : 0, 100) + "\" | \"" +
                               secondo.xml.substr(i > 40 ? i - 40 : 0, 100) + "\""});
    }
  }
  return true;
}

// The invoices of the year the accountant has not had yet: the month's, and any left from before.
std::vector<std::string> SimulatoreTest::DaContabilizzare() const {
  std::vector<std::string> v;
  const int anno = DataModello(m.oggi) / 10000;
  for (const auto& [k, f] : m.fatture) {
    auto d = m.esporta.data.find(k);
    if (f.serie == 0 && d != m.esporta.data.end() && d->second.first == f.numero && d->second.second / 10000 == anno &&
        !m.esporta.contabilizzate.count(k))
      v.push_back(k);
  }
  return v;
}

bool SimulatoreTest::Contabilita() {
  const std::vector<std::string> nomi = DaContabilizzare();
  if (nomi.empty()) return false;
  // The accountant took the last files away.
  const std::string cartella = dir + "Contabilita/";
  std::error_code ec;
  fs::remove_all(cartella, ec);
  fs::create_directories(cartella, ec);
  std::map<int32_t, std::string> numeri;  // the invoices asked, by number
  for (const std::string& k : nomi) numeri[m.fatture[k].numero] = k;
  int finestre = 0;
  qortest::Script<TFormRiepDt>([](TFormRiepDt& f) {
    f.RadioButton_Tutti.Checked = true;
    f.BitBtn_Ok.Click();
  });
  qortest::Script<TFormRiepil>([&](TFormRiepil& f) {
    for (const auto& [numero, nome] : numeri)
      for (int r = 1; r < f.JvSg.RowCount; ++r)
        if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(1, r))) == numero) {
          // The first export asks for the company's data, which the shop types then.
          if (!m.esporta.datiDitta) m.erroriAttesi.push_back("Inserire i parametri Ditta");
          m.esporta.datiDitta = true;
          qortest::Script<TFormContab>([&](TFormContab& c) {
            ++finestre;
            // The company's data, typed the first time (the window opens on them while missing).
            if (TestoVuoto(c.Edit64.Text)) c.Edit64.Text = "1";
            if (TestoVuoto(c.Edit65.Text)) c.Edit65.Text = "12345670017";
            if (TestoVuoto(c.Edit66.Text)) c.Edit66.Text = "12345670017";
            if (TestoVuoto(c.Edit67.Text)) c.Edit67.Text = "47190";
            c.Edit_DirExp.Text = cartella;
            // The revenue account of a category the shop has not given one yet (kept for the next).
            for (int i = 2; i < TFormContab::kRigheMovimento; ++i)
              if (TestoNonVuoto(c.Importo[i].Text) && TestoVuoto(c.ContoDare[i].Text) && TestoVuoto(c.ContoAvere[i].Text)) {
                c.ContoAvere[i].Text = "04/01";
                c.DescrizioneConto[i].Text = "Ricavi";
              }
            c.BitBtn_Esporta.Click();
            if (c.ModalResult == mrNone) c.ModalResult = mrCancel;
          });
          f.JvSg.Row = r;
          f.JvSgClick();
          f.JvSgDblClick(nullptr);
          break;
        }
    f.BitBtn_Chiudi.Click();
  });
  qortest::Rispondi(true, -1);
  DocAttivo.AnnoLavoro = AnnoOggi();
  ApriRiepilogo(1, 3);
  const std::vector<std::string> domande = qortest::Domande();
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = AnnoOggi();
  for (const auto& [numero, nome] : numeri) m.esporta.contabilizzate.insert(nome);
  for (const std::string& d : domande)
    if (d.find("non bilanciata") != std::string::npos)
      m.rotture.push_back({0, "esportazione contabile (valori)", "la registrazione proposta non è bilanciata: " + d});

  // The registration file as the accounting program reads it: a T record per invoice (number at
  // 183, date at 175, total at 356), then its M and I records (taxable amount at 2).
  struct Letta {
    int64_t totale = 0, imponibile = 0;
    std::string data;
    int volte = 0;
    std::vector<std::tuple<double, double, double>> iva;  // each I record: its code's rate, taxable, VAT
  };
  std::map<int32_t, Letta> lette;
  Letta* corrente = nullptr;
  const std::string file = cartella + "IMPMGX.txt";
  for (const std::string& r : FileExists(file) ? qortest::ReadLines(file) : std::vector<std::string>{}) {
    if (r.size() >= 371 && r[0] == 'T') {
      const std::string n = TogliSpazi(r.substr(182, 30));
      corrente = &lette[LeggiInteroOZero(n)];
      ++corrente->volte;
      corrente->totale = CentesimiContabili(r.substr(355, 16));
      corrente->data = r.substr(174, 8);
    } else if (corrente && r.size() >= 17 && r[0] == 'I') {
      corrente->imponibile += CentesimiContabili(r.substr(1, 16));
      if (r.size() >= 103)
        corrente->iva.emplace_back(std::atof(TogliSpazi(r.substr(17, 30)).c_str()), CentesimiContabili(r.substr(1, 16)) / 100.0,
                                   CentesimiContabili(r.substr(87, 16)) / 100.0);
    }
  }
  if (std::getenv("QOR_SIM_TRACE"))
    std::fprintf(stderr, "contabilita: %zu fatture, %d finestre, %zu registrazioni lette\n", numeri.size(), finestre,
                 lette.size());
  for (const auto& [numero, nome] : numeri) {
    const FatturaModello& f = m.fatture[nome];
    const std::string chi = nome + " (N. " + std::to_string(numero) + ")";
    auto it = lette.find(numero);
    if (it == lette.end()) {
      m.rotture.push_back({0, "esportazione contabile (valori)",
                           chi + ": nessuna registrazione in IMPMGX.txt (" + std::to_string(finestre) +
                               " finestre di esportazione aperte per " + std::to_string(numeri.size()) + " fatture)"});
      continue;
    }
    const Letta& l = it->second;
    if (l.volte == 1) RigheIvaLette("esportazione contabile", f.anno, numero, l.iva);
    std::string diverso;
    if (l.volte != 1) diverso += " " + std::to_string(l.volte) + " registrazioni;";
    if (l.totale != Centesimi(f.totale))
      diverso += " totale " + Euro(l.totale) + ", la fattura " + Importo(f.totale) + ";";
    if (l.imponibile != Centesimi(f.imponibile))
      diverso += " imponibile " + Euro(l.imponibile) + ", la fattura " + Importo(f.imponibile) + ";";
    const int g = m.esporta.data[nome].second;
    char attesa[16];
    std::snprintf(attesa, sizeof attesa, "%02d%02d%04d", g % 100, g / 100 % 100, g / 10000);
    if (l.data != attesa) diverso += " data documento " + l.data + ", la fattura " + attesa + ";";
    if (!diverso.empty()) m.rotture.push_back({0, "esportazione contabile (valori)", chi + ":" + diverso});
  }
  return true;
}

void SimulatoreTest::InvariantiEsporta(const Controlla&) {
  // The day each invoice was made: the step that made it ran today (the model's own dates, which
  // the files must carry).
  const int oggi = DataModello(m.oggi);
  for (const auto& [k, f] : m.fatture) {
    auto it = m.esporta.data.find(k);
    if (it == m.esporta.data.end() || it->second.first != f.numero) m.esporta.data[k] = {f.numero, oggi};
  }
}

void SimulatoreTest::PreparaEsporta() {
  // What a user keeps for every e-invoice: the transmitter and the supplier ("Parametri").
  qortest::SalvaMittenteParametriXml();
  // The clients' own address and VAT number, written to their records as the element window saves
  // them (the shop's test archive keeps these fields out of the window's grid).
  for (const DatiFiscali& c : kDatiFiscali)
    if (ELEM* e = TrovaElementoCodice(ArchClienti->PE, Cliente(c.nome).codice))
      for (const auto& [def, valore] : c.campi) ScriviCampoElemento(ArchClienti, e, def, valore);
  // A new document's header takes the client's name, address and fiscal data as the header window
  // does when the client is chosen.
  auto scegli = ServiziEntrata.ScegliDestinatarioDocumento;
  ServiziEntrata.ScegliDestinatarioDocumento = [scegli](RecArchivio* a, bool& nuovo, bool deve, bool testata) {
    if (!scegli(a, nuovo, deve, testata)) return false;
    if (!nuovo || !ArchClienti || !DocumentoVendita()) return true;
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, TestataDoc.CodiceDestinatario);
    if (!e) return true;
    std::string testo;
    RileggiTestoElemento(ArchClienti, e, testo);
    auto campo = [&](int def, size_t largo) {
      std::string v;
      if (EsisteCampoDef(ArchClienti, def)) EstraiCampoDef(ArchClienti, testo, def, v);
      v = TogliSpazi(v);
      return v.substr(0, largo);
    };
    RecTestataDoc& t = TestataDoc;
    t.Indirizzo = campo(3, 35);
    t.Citta = campo(4, 35);
    t.Provincia = campo(5, 2);
    t.Cap = campo(6, 5);
    t.PartitaIva = campo(9, 11);
    return true;
  };
}

}  // namespace Simulatore_test
