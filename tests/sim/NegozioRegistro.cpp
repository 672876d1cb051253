// The simulator's roads of an invoice's VAT rows: invoices with gift lines ("OMAGGIO" in the line's
// description, "IVA omaggi" on: the gift's value is not billed, its VAT is) at 22 % and exempt,
// posted by their print and then sent and exported as every invoice is; and the sales register of
// the year, filled on the summary's "Registro" page ("Aggiorna").
//
// The invariant: for each invoice, the register's, the accountant's export's and the e-invoice
// summaries' VAT rows (by rate: taxable and VAT) are the same rows, and each set adds up to the
// invoice's total; a set read before the invoice was changed is compared with none.
#include "sim/Negozio.h"

#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"

namespace Simulatore_test {

namespace {

long long CentesimiIva(double x) { return std::llround(x * 100); }

// A figure as a grid shows it ("1.234,56", "-10,00", "22"): blank is 0.
double NumeroMostrato(const std::string& testo) {
  std::string t;
  for (char c : testo)
    if (c == ',') t += '.';
    else if (c != '.' && c != ' ') t += c;
  return t.empty() ? 0 : std::atof(t.c_str());
}

// What an invoice's header holds that its VAT rows follow.
std::string TestataIva(const RecTestataDoc& t) {
  std::string s = Numero(t.TotaleDocumento) + "/" + Numero(t.TotaleImponibile) + "/" + Numero(t.TotaleEsente);
  for (int i = 0; i < NUM_SLOT_IVA; ++i) s += "/" + Numero(t.CodiceIva[i]) + ":" + Numero(t.ImponibileIva[i]);
  return s;
}

}  // namespace

void SimulatoreTest::RigheIvaLette(const std::string& fonte, int anno, int32_t numero,
                                   const std::vector<std::tuple<double, double, double>>& righe) {
  const Letto l = Leggi(1, numero, anno);
  if (!l.esiste) return;
  ModelloCosti::RigheIva r;
  for (const auto& [aliquota, imponibile, iva] : righe) {
    // By the rate a code carries: the export names the VAT code, the others its rate.
    auto& x = r.righe[std::lround(CalcolaAliquotaEffettiva(aliquota) * 100)];
    x.first += CentesimiIva(imponibile);
    x.second += CentesimiIva(iva);
  }
  r.testata = TestataIva(l.testata);
  r.totale = CentesimiIva(l.testata.NotaCredito ? -l.testata.TotaleDocumento : l.testata.TotaleDocumento);
  m.costi.iva[Chiave(anno, numero)][fonte] = r;
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniRegistro() {
  std::vector<Operazione> v;
  // An invoice of one to two lines sold and one or two given away ("OMAGGIO"), each gift at 22 %
  // or exempt (code 1000, "N4 esenti"), posted by its print. {name, client, sold lines, gift lines,
  // their VAT codes "22;1000"}
  v.push_back({"fattura omaggi", 3,
               [this](Dado& d) {
                 std::vector<RigaModello> omaggi = RigheCasuali(d, 2);
                 std::string codici;
                 for (size_t i = 0; i < omaggi.size(); ++i)
                   codici += (codici.empty() ? "" : ";") + std::string(d.Moneta(50) ? "22" : "1000");
                 return Passo{"fattura omaggi", {"F" + std::to_string(m.prossimaFattura), kClienti[d.Intero(0, 2)].nome,
                                                 RigheTesto(RigheCasuali(d, 2)), RigheTesto(omaggi), codici}};
               },
               [this](const Passo& p) {
                 ++m.prossimaFattura;
                 std::vector<RigaModello> righe = RigheDaTesto(p.arg[2]);
                 const std::vector<RigaModello> omaggi = RigheDaTesto(p.arg[3]);
                 std::vector<std::string> codici;
                 std::istringstream s(p.arg[4]);
                 for (std::string c; std::getline(s, c, ';');) codici.push_back(c);
                 const size_t venduti = righe.size();
                 righe.insert(righe.end(), omaggi.begin(), omaggi.end());
                 // No agent: what the agent earns on a gift is the commissions' roads' own.
                 const int32_t n = Digita(
                     1, p.arg[1], righe, {},
                     [&](TFormMfat3& d) {
                       for (size_t i = 0; i < omaggi.size(); ++i) {
                         const int r = static_cast<int>(venduti + i) + 1;
                         d.JvSg.Cells(colDescrizione, r) = DescrizioneArticolo(omaggi[i].articolo) + " OMAGGIO";
                         d.JvSg.Cells(colIva, r) = i < codici.size() ? codici[i] : "22";
                       }
                     });
                 if (n <= 0) return NonFatto("la fattura con omaggi non è stata salvata");
                 StampaFatturaDigitata(p.arg[0], n, p.arg[1], righe);
                 return true;
               }});
  // The sales register of the year: the invoices' summary of every invoice of the year, its
  // "Registro" page, "Aggiorna"; each invoice's rows read.
  v.push_back({"registro iva", 2,
               [this](Dado&) -> std::optional<Passo> {
                 for (const auto& [k, f] : m.fatture)
                   if (f.serie == 0 && f.anno == AnnoOggi()) return Passo{"registro iva", {}};
                 return std::nullopt;
               },
               [this](const Passo&) {
                 const int anno = AnnoOggi();
                 std::map<int32_t, std::vector<std::tuple<double, double, double>>> lette;
                 qortest::Script<TFormRiepDt>([anno](TFormRiepDt& f) {
                   f.RadioButton_Tutti.Checked = true;
                   f.SpinEdit_Anno.Value = anno;
                   f.BitBtn_Ok.Click();
                 });
                 qortest::Script<TFormRiepil>([&](TFormRiepil& f) {
                   f.PageControl1.ActivePage = &f.TabSheet_Reg;
                   f.AggiornaRegistro();
                   int32_t numero = 0;
                   for (int r = 1; r < f.JvSg3.RowCount; ++r) {
                     const std::string n = TogliSpazi(f.JvSg3.Cells(3, r));
                     if (!n.empty()) numero = LeggiInteroOZero(n);
                     const std::string imponibile = TogliSpazi(f.JvSg3.Cells(7, r));
                     if (numero <= 0 || imponibile.empty()) continue;
                     lette[numero].emplace_back(NumeroMostrato(f.JvSg3.Cells(6, r)), NumeroMostrato(imponibile),
                                                NumeroMostrato(f.JvSg3.Cells(8, r)));
                   }
                   f.BitBtn_Chiudi.Click();
                 });
                 qortest::Rispondi(true, -1);
                 DocAttivo.AnnoLavoro = anno;
                 ApriRiepilogo(1, 0);
                 ModalDriver::Reset();
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 for (const auto& [k, f] : m.fatture)
                   if (f.serie == 0 && f.anno == anno) {
                     auto it = lette.find(f.numero);
                     if (it == lette.end()) {
                       m.rotture.push_back({0, "righe iva della fattura", k + ": il registro non la elenca"});
                       continue;
                     }
                     RigheIvaLette("registro", anno, f.numero, it->second);
                   }
                 return true;
               },
               false});
  return v;
}

void SimulatoreTest::InvariantiRegistro(const Controlla& controlla) {
  controlla("righe iva della fattura", [&]() -> std::optional<Rottura> {
    for (auto it = m.costi.iva.begin(); it != m.costi.iva.end();) {
      const int32_t chiave = it->first;
      const Letto l = Leggi(1, chiave % 100000, chiave / 1000000);
      if (!l.esiste) {
        it = m.costi.iva.erase(it);
        continue;
      }
      const std::string ora = TestataIva(l.testata);
      const std::string chi = "fattura " + std::to_string(chiave % 100000) + " del " + std::to_string(chiave / 1000000);
      auto testo = [](const ModelloCosti::RigheIva& r) {
        std::string t;
        for (const auto& [a, x] : r.righe)
          t += " " + Importo(a / 100.0) + "%: " + Importo(x.first / 100.0) + " / " + Importo(x.second / 100.0) + ";";
        return t;
      };
      const ModelloCosti::RigheIva* prima = nullptr;
      std::string primaFonte;
      for (const auto& [fonte, r] : it->second) {
        long long somma = 0;
        for (const auto& [a, x] : r.righe) somma += x.first + x.second;
        if (somma != r.totale)
          return Rottura{0, "righe iva della fattura",
                         chi + ": le righe di " + fonte + " sommano " + Importo(somma / 100.0) + ", il totale " +
                             Importo(r.totale / 100.0) + " (" + testo(r) + ")"};
        if (r.testata != ora) continue;
        if (prima && prima->righe != r.righe)
          return Rottura{0, "righe iva della fattura",
                         chi + ": " + primaFonte + testo(*prima) + " ma " + fonte + testo(r)};
        if (!prima) prima = &r, primaFonte = fonte;
      }
      ++it;
    }
    return std::nullopt;
  });
}

}  // namespace Simulatore_test
