// The simulator's roads: the counter's other roads: weighed items, returns, line and total discounts, "Abbuono", "Assegna Totale".
//
// A sale is typed in the counter window with line discounts, a weighed item (three decimals of
// quantity) and sometimes a line brought back (a negative quantity); it is posted with "Aggiorna"
// or through the receipt ("Stampa Scontrino", the cashier may give the cents as "Abbuono"), after
// "Assegna Totale" by price or by discount. A return is posted with "Reso Merce" and "Aggiorna".
// The till's register kind is drawn per seed. What the model takes from what was typed: the stock
// moved, and the takings: with "Aggiorna" the sale's total as the window shows it (the taxable
// and the VAT each rounded), through the receipt what the register charges (each unit price with VAT in
// cents times its quantity, alike lines summed first, less the "Abbuono"), after "Assegna Totale"
// the total typed.
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "archive/qoParUltContab.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoFrDtPn.h"
#include "countersale/BancoProva.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoRegCasForm.h"
#include "platform/os/SerialPort.h"
#include "sim/Negozio.h"
#include "support/ArchiviDistribuiti.h"

namespace Simulatore_test {

namespace {

// The weighed item: sold by the kilo, at 10 %.
constexpr const char* kPesato = "W";
constexpr double kPrezzoPesato = 12.90;

struct RigaBanco {
  std::string articolo;
  double quantita = 0;
  double prezzo = 0;
  std::string sconto;  // as typed in "%Sc": "", "10", "10+5"
};

int IvaArticolo(const std::string& articolo) { return articolo == kPesato ? 10 : 22; }

// "I1:2@5~10+5,W:0.735@12.9": item, quantity, price, discount (after "~", none when left out).
std::string TestoRigheBanco(const std::vector<RigaBanco>& v) {
  std::string t;
  for (const RigaBanco& r : v) {
    t += (t.empty() ? "" : ",") + r.articolo + ":" + Numero(r.quantita) + "@" + Numero(r.prezzo);
    if (!r.sconto.empty()) t += "~" + r.sconto;
  }
  return t;
}
std::vector<RigaBanco> RigheBancoDaTesto(const std::string& t) {
  std::vector<RigaBanco> v;
  std::istringstream s(t);
  std::string pezzo;
  while (std::getline(s, pezzo, ',')) {
    const size_t due = pezzo.find(':'), at = pezzo.find('@'), tilde = pezzo.find('~');
    if (due == std::string::npos || at == std::string::npos) continue;
    RigaBanco r;
    r.articolo = pezzo.substr(0, due);
    r.quantita = std::stod(pezzo.substr(due + 1, at - due - 1));
    r.prezzo = std::stod(pezzo.substr(at + 1, tilde == std::string::npos ? std::string::npos : tilde - at - 1));
    if (tilde != std::string::npos) r.sconto = pezzo.substr(tilde + 1);
    v.push_back(r);
  }
  return v;
}

// A half away from zero, to the cent, as amounts are kept.
double Centesimo(double x) {
  const double a = std::floor(std::fabs(x) * 100 + 0.5 + 1e-7) / 100;
  return x < 0 ? -a : a;
}
double FattoreSconto(const std::string& sconto) {
  double f = 1;
  std::istringstream s(sconto);
  std::string parte;
  while (std::getline(s, parte, '+'))
    if (!parte.empty()) f *= 1 - std::stod(parte) / 100;
  return f;
}

// The sale's total as the window shows it: each line's net and its VAT summed, the taxable and the
// VAT each rounded, their sum.
double TotaleVendita(const std::vector<RigaBanco>& v) {
  double imponibile = 0, imposta = 0;
  for (const RigaBanco& r : v) {
    const double netto = r.quantita * r.prezzo * FattoreSconto(r.sconto);
    imponibile += netto;
    imposta += netto * IvaArticolo(r.articolo) / 100;
  }
  return Centesimo(Centesimo(imponibile) + Centesimo(imposta));
}

// The lines as the receipt sends them: alike lines (item, price, discount) one line of their
// summed quantity.
std::map<std::tuple<std::string, double, std::string>, double> RigheUnite(const std::vector<RigaBanco>& v) {
  std::map<std::tuple<std::string, double, std::string>, double> uniti;
  for (const RigaBanco& r : v) uniti[{r.articolo, r.prezzo, r.sconto}] += r.quantita;
  return uniti;
}

// What the register charges: each line of the receipt its unit price with VAT in cents times its
// quantity, to the cent.
double TotaleRegistratore(const std::vector<RigaBanco>& v) {
  double totale = 0;
  for (const auto& [k, q] : RigheUnite(v)) {
    const auto& [articolo, prezzo, sconto] = k;
    const double unitario = Centesimo(prezzo * FattoreSconto(sconto) * (1 + IvaArticolo(articolo) / 100.0));
    totale += Centesimo(unitario * q);
  }
  return Centesimo(totale);
}

int32_t Giorno(TDateTime d) {
  int a = 0, me = 0, g = 0;
  DecodeDate(d, a, me, g);
  return a * 10000 + me * 100 + g;
}
std::string GiornoTesto(int32_t g) {
  return std::to_string(g % 100) + "/" + std::to_string(g / 100 % 100) + "/" + std::to_string(g / 10000);
}

// The counter's rows of a cash account ("Vendita n." ...), summed by day, from January of the
// shop's year to today's month; the active account put back as it was.
std::map<int32_t, double> CassaBanco(const std::string& conto, TDateTime oggi) {
  std::map<int32_t, double> v;
  TSaveContoAttivo salvato;
  SalvaContoAttivo(salvato);
  UltPnot.PnotNumeroConto = conto;
  ImpostaTipoContoAttivo('C');
  int anno = 0, mese = 0, g = 0;
  DecodeDate(oggi, anno, mese, g);
  for (int a = kAnno; a <= anno; ++a)
    for (int me = 1; me <= (a == anno ? mese : 12); ++me) {
      if (CaricaScheda(PercorsoScheda(me, a), true) < 1) continue;
      for (const RecMovPnota& r : PrimaNota.ListaMovPnota) {
        if (r.Annotazione.rfind("Vendita n.", 0) != 0) continue;
        v[r.Anno * 10000 + r.Mese * 100 + r.Giorno] += ControllaCodiceEntrata(r.Codice) ? r.Importo : -r.Importo;
      }
      LiberaScheda();
    }
  RipristinaContoAttivo(salvato);
  return v;
}

// The register's command text of the last receipt: the serial port's, or its exchange file.
std::string ComandiRegistratore(int tipo, const std::string& scambio) {
  if (tipo <= 1) return qortest::PortaCattura::Ricevuti;
  // In network use each station's till has a file of its own ("Scontrino1.txt" at station 1).
  const std::string f = scambio + (tipo == 2             ? "RegCas.txt"
                                   : Rete.MultiUtenteOk ? "Scontrino" + std::to_string(Rete.NumPostazione) + ".txt"
                                                        : "Scontrino.txt");
  return std::filesystem::exists(f) ? qortest::ReadFileBytes(f) : std::string();
}

}  // namespace

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniBanco() {
  // The lines of a sale: up to three, the weighed item among them, some with a discount.
  auto righe = [](Dado& d, bool quantitaUno) {
    std::vector<RigaBanco> v;
    const int n = d.Intero(1, 3);
    static const char* const sconti[] = {"", "", "", "5", "10", "10+5", "20"};
    for (int i = 0; i < n; ++i) {
      RigaBanco r;
      const int k = d.Intero(0, 4);
      if (k == 4 && !(quantitaUno && i == 0)) {
        r.articolo = kPesato;
        r.quantita = d.Intero(50, 1500) / 1000.0;
        r.prezzo = kPrezzoPesato;
      } else {
        const ArticoloIniziale& a = kArticoli[k % 4];
        r.articolo = a.nome;
        r.quantita = quantitaUno && i == 0 ? 1 : d.Intero(1, 4);
        r.prezzo = a.prezzo;
      }
      r.sconto = sconti[d.Intero(0, 6)];
      v.push_back(r);
    }
    return v;
  };
  std::vector<Operazione> v;
  // A sale at the counter: "Aggiorna" or the receipt; "-" nothing more, "abb" the cashier gives
  // the receipt's cents as "Abbuono", "p90"/"s90" "Assegna Totale" (by price, by discount) to 90 %
  // of the total in whole euros, "meno" one line brought back (a negative quantity).
  v.push_back({"vendita", 7,
               [this, righe](Dado& d) -> std::optional<Passo> {
                 if (m.haSospesa) return std::nullopt;
                 const bool scontrino = d.Moneta(60);
                 const int altro = d.Intero(1, 100);
                 std::string extra = "-";
                 if (altro <= 25)
                   extra = (d.Moneta(50) ? "p" : "s") + std::to_string(d.Intero(85, 99));
                 else if (altro <= 35)
                   extra = "meno";
                 else if (scontrino && altro <= 70)
                   extra = "abb";
                 std::vector<RigaBanco> r = righe(d, extra[0] == 'p' || extra[0] == 's');
                 if (extra == "meno") {
                   if (r.size() < 2) r.push_back({kArticoli[0].nome, 1, kArticoli[0].prezzo, ""});
                   r.back().quantita = -r.back().quantita;
                 }
                 return Passo{"vendita", {"V" + std::to_string(++m.banco.vendite), TestoRigheBanco(r),
                                          scontrino ? "scontrino" : "aggiorna", extra}};
               },
               [this](const Passo& p) { return VenditaBanco(p); }});
  // Goods brought back at the counter: "Reso Merce" ticked, "Aggiorna".
  v.push_back({"reso", 2,
               [this, righe](Dado& d) -> std::optional<Passo> {
                 if (m.haSospesa) return std::nullopt;
                 return Passo{"reso", {"V" + std::to_string(++m.banco.vendite), TestoRigheBanco(righe(d, false))}};
               },
               [this](const Passo& p) {
                 return VenditaBanco(Passo{p.op, {p.arg[0], p.arg[1], "reso", "-"}});
               }});
  return v;
}

bool SimulatoreTest::VenditaBanco(const Passo& p) {
  // The window would bring the suspended sale back into this one.
  if (m.haSospesa) return false;
  const std::vector<RigaBanco> righe = RigheBancoDaTesto(p.arg[1]);
  if (righe.empty()) return false;
  const std::string strada = p.arg[2], extra = p.arg[3];
  const bool scontrino = strada == "scontrino", reso = strada == "reso";
  const bool assegna = extra[0] == 'p' || extra[0] == 's';
  const int tipo = imp.registratore;
  // A line brought back, once the receipt has made alike lines one (a line less the same one
  // brought back is no line brought back).
  bool negativa = false;
  for (const auto& [k, q] : RigheUnite(righe)) negativa = negativa || q < -1e-9;
  // The total the cashier types in "Assegna Totale": the share of the shown total, whole euros.
  double voluto = 0;
  if (assegna) {
    voluto = std::floor(TotaleVendita(righe) * std::stoi(extra.substr(1)) / 100);
    if (voluto < 1) voluto = 0;
  }

  const std::string scambio = dir + "scambio/";
  std::filesystem::create_directories(scambio);
  Cartelle.CartellaRegCassa = scambio;
  for (const char* f : {"RegCas.txt", "Scontrino.txt", "Scontrino1.txt"}) std::filesystem::remove(scambio + f);
  qortest::PortaCattura::Ricevuti.clear();
  SetSerialPortFactory(qortest::PortaCattura::Crea);
  ParametriSys.ModelloStampanteFiscale = tipo;
  // The counter's posting rows (04 taxable, 05 VAT, 06 total, 09 the till) for these sales alone:
  // the plain counter sales of sim/Negozio.h stay out of the cash journal.
  UltVenDet.VenDetContiPnotaOk = true;
  UltVenDet.VenDetVal4.clear();
  UltRegCas.RegCasScaricaMagOk = true;
  UltRegCas.RegCasSoloTotRepartoOk = false;
  UltRegCas.RegCasCodFiscaleOk = false;
  const auto chiedi = ServiziEntrata.ChiediTotaleDocumento;
  ServiziEntrata.ChiediTotaleDocumento = [&](const std::string&, const std::string&, double& totale, bool& solo,
                                             bool& prezzo, bool, bool, bool, const std::string&) {
    totale = voluto;
    solo = false;
    prezzo = extra[0] == 'p';
    return true;
  };
  const int32_t giorno = Giorno(m.oggi);
  const double prima09 = CassaBanco("09", m.oggi)[giorno], prima06 = CassaBanco("06", m.oggi)[giorno];

  double abbuono = 0, mostrato = voluto;
  bool aperta = false, registrata = false;
  if (scontrino)
    qortest::Script<TFormRegCas>([&](TFormRegCas& r) {
      // The cashier gives the cents of the subtotal the receipt shows.
      const double sub = LeggiNumeroOZero(r.Edit_Sub.Text, 12);
      if (extra == "abb" && sub > 1 && Centesimo(sub - std::floor(sub)) > 0) {
        abbuono = Centesimo(sub - std::floor(sub));
        r.Edit_Abb.Text = Importo(abbuono);
        r.EditTotaliExit(&r.Edit_Abb);
      }
      r.BitBtn1.Click();
      if (r.ModalResult == mrNone) r.ModalResult = mrCancel;  // not sent: the cashier closes it
    });
  qortest::Script<TFormVenDet>([&](TFormVenDet& f) {
    aperta = true;
    int n = 0;
    for (const RigaBanco& x : righe) {
      ++n;
      f.JvSg.Cells(cvCodice, n) = m.codice[x.articolo];
      f.JvSg.Cells(cvDescrizione, n) = x.articolo == kPesato ? "FORMAGGIO" : DescrizioneArticolo(x.articolo);
      f.JvSg.Cells(cvQuantita, n) = TogliSpazi(FormattaNumero(14, false, x.quantita));
      f.JvSg.Cells(cvSconto, n) = x.sconto;
      f.JvSg.Cells(cvPrezzo, n) = Importo(x.prezzo);
      f.JvSg.Cells(cvIva, n) = std::to_string(IvaArticolo(x.articolo));
      f.JvSg.Cells(cvUnita, n) = x.articolo == kPesato ? "kg" : "";
      bool errore = false;
      CalcolaImportoRigaGriglia(f, n, errore);
    }
    CalcolaTotaliVendita(f);
    if (reso) {
      f.CheckBox_Reso.Checked = true;
      CalcolaTotaliVendita(f);
    }
    if (assegna && voluto > 0) {
      f.JvSg.Row = 1;
      f.AssegnaTotale1->Click();
      mostrato = LeggiNumeroOZero(f.Label_ValTotale.Caption, 12);
    }
    if (scontrino)
      f.StampaScontrino1->Click();
    else
      f.Button_Aggiorna.Click();
    registrata = ContaRigheVendita(f) == 0;
    if (f.ModalResult != mrNone) return;
    for (int i = 1; i < f.JvSg.RowCount(); ++i) f.JvSg.Cells(cvCodice, i) = f.JvSg.Cells(cvDescrizione, i) = "";
    f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriVenditaDettaglio(true);
  // "Assegna Totale" says so when the lines cannot give the total typed, and when the register
  // will charge other than the window shows.
  double avvisato = NAN, tenuto = NAN;
  const std::string avviso = "registratore di cassa addebita ", altro = "il totale della vendita è ";
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) {
    if (const size_t at = r.Text.find(avviso); at != std::string::npos)
      avvisato = LeggiNumeroOZero(r.Text.substr(at + avviso.size(), r.Text.find(' ', at + avviso.size()) - at - avviso.size()), 12);
    if (const size_t at = r.Text.find(altro); at != std::string::npos)
      tenuto = LeggiNumeroOZero(r.Text.substr(at + altro.size(), r.Text.rfind('.') - at - altro.size()), 12);
  }
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  SetSerialPortFactory(nullptr);
  UltVenDet.VenDetContiPnotaOk = false;
  ServiziEntrata.ChiediTotaleDocumento = chiedi;
  if (!aperta) return true;  // the window refused (rights): nothing changed

  // The serial registers print digits only: a line brought back is refused, nothing posted.
  const bool rifiutata = scontrino && negativa && tipo <= 1;
  // The refusal the model expects: its error box, and nothing written.
  if (rifiutata) m.rifiuto = true;
  const std::string nome = p.arg[0];
  if (!registrata) {
    if (!rifiutata)
      m.rotture.push_back({0, "vendita al banco registrata",
                           nome + " (" + p.Testo() + "): la finestra non ha registrato la vendita"});
    return true;
  }
  if (rifiutata)
    m.rotture.push_back({0, "vendita al banco registrata",
                         nome + ": registrata una vendita con una riga negativa al registratore di tipo " +
                             std::to_string(tipo) + ", che la stamperebbe come vendita"});
  for (const RigaBanco& r : righe) m.giacenza[r.articolo] += reso ? r.quantita : -r.quantita;
  double incasso = 0;
  if (reso) {
    incasso = -TotaleVendita(righe);
  } else if (assegna && voluto > 0) {
    // Lines of two-decimal prices may give no value whose taxable and VAT, each rounded, make the
    // total typed: the window then keeps the nearest it reaches and says which, and the cashier
    // takes that. Where no line of quantity 1 gives window and register one total, the window says
    // what the register will charge, and through the receipt that is what is taken. A total kept
    // other than the one typed without a word is a fault.
    incasso = voluto;
    if (!std::isnan(tenuto)) {
      incasso = tenuto;
      if (!Uguali(tenuto, mostrato))
        m.rotture.push_back({0, "Assegna Totale", p.arg[0] + ": l'avviso dice " + Importo(tenuto) +
                                                      ", la finestra mostra " + Importo(mostrato)});
    }
    if (scontrino && !std::isnan(avvisato)) incasso = avvisato;
  } else if (scontrino) {
    incasso = TotaleRegistratore(righe) - abbuono;
  } else {
    incasso = TotaleVendita(righe);
  }
  m.banco.incassi[giorno] += incasso;
  const double registrato = CassaBanco("09", m.oggi)[giorno] - prima09;
  const double totale06 = CassaBanco("06", m.oggi)[giorno] - prima06;
  if (scontrino) {
    const std::string comandi = ComandiRegistratore(tipo, scambio);
    const double addebitato = qortest::Addebitato(tipo, comandi);
    if (!Uguali(addebitato, incasso) || !Uguali(addebitato, registrato) || !Uguali(addebitato, totale06))
      m.rotture.push_back({0, "registratore (banco)",
                           nome + " al registratore di tipo " + std::to_string(tipo) + ": addebitato " +
                               Importo(addebitato) + ", la vendita battuta " + Importo(incasso) +
                               ", le righe di cassa 06 " + Importo(totale06) + " e 09 " + Importo(registrato) +
                               "; comandi: " + comandi});
  }
  return true;
}

void SimulatoreTest::InvariantiBanco(const Controlla& controlla) {
  // The cash rows of the counter's sales, day by day, against what the sales took as typed; 06
  // (the total) and 09 (the till) alike.
  controlla("incassi del giorno (banco)", [&]() -> std::optional<Rottura> {
    std::map<std::string, std::map<int32_t, double>> conti;
    for (const char* conto : {"04", "05", "06", "09"}) conti[conto] = CassaBanco(conto, m.oggi);
    for (const char* conto : {"06", "09"}) {
      std::map<int32_t, double>& cassa = conti[conto];
      std::map<int32_t, double> tutti = m.banco.incassi;
      for (const auto& [g, x] : cassa) tutti[g] += 0;
      for (const auto& [g, atteso] : tutti) {
        const double tenuto = cassa[g];
        if (!Uguali(tenuto, atteso))
          return Rottura{0, "incassi del giorno (banco)",
                         std::string("conto ") + conto + " il " + GiornoTesto(g) + ": righe delle vendite " +
                             Importo(tenuto) + ", le vendite battute danno " + Importo(atteso)};
      }
    }
    // The books of each day: the taxable (04) and the VAT (05) add up to the total (06).
    for (auto& [g, totale] : conti["06"])
      if (!Uguali(conti["04"][g] + conti["05"][g], totale))
        return Rottura{0, "incassi del giorno (banco)",
                       "il " + GiornoTesto(g) + ": imponibile (04) " + Importo(conti["04"][g]) + " e IVA (05) " +
                           Importo(conti["05"][g]) + " per un totale (06) di " + Importo(totale)};
    return std::nullopt;
  });
  // A weighed item's quantity moves whole: its three decimals, never cut to two.
  controlla("quantità pesata (banco)", [&]() -> std::optional<Rottura> {
    const double tenuta = CampoArticolo(m.codice[kPesato], 22);
    const double attesa = m.giacenza[kPesato];
    if (std::fabs(tenuta - attesa) > 0.0005)
      return Rottura{0, "quantità pesata (banco)",
                     std::string(kPesato) + " (" + m.codice[kPesato] + "): Quantità Attuale " + Numero(tenuta) +
                         ", le pesate vendute e rese danno " + Numero(attesa)};
    return std::nullopt;
  });
}

void SimulatoreTest::PreparaBanco() {
  // The weighed item, sold by the kilo.
  qortest::AggiungiElementoProva(ArchArticoli, {{1, kPesato}, {3, "FORMAGGIO"}, {22, "0"}});
  m.codice[kPesato] = kPesato;
  m.giacenza[kPesato] = 0;
  // The cash journal's shipped accounts and movement codes, where the shop has none yet.
  for (const char* f : {"Conti.Dat", "CodCassa.cmv", "CodBanca.cmv"})
    if (!std::filesystem::exists(dati + f))
      std::filesystem::copy_file(qortest::CartellaArchiviDistribuiti() + f, dati + f);
  RegistraServiziFrameDatPnco();
  // The counter's own sales post to the cash journal (VenditaBanco ticks it for them).
  UltVenDet.VenDetContiPnotaOk = false;
  ParametriSys.ModelloStampanteFiscale = imp.registratore;
  ParametriSys.ImportiCentesimiOk = false;
}

}  // namespace Simulatore_test
