// The simulator's roads of the kinds of collection and the cash accounts they name.
//
// "tipo di incasso": a kind of collection naming a cash account ("Bonifico 1 [Banca Nuova 1]
// [E0002]") typed in the kinds' table ("Tipi di Incassi", "Modifica", the row's description, "Conto
// 1" and "Cod.Mov.1", "OK"), then chosen from the table for a client's record, whose kind field
// holds it from then on. The account is "Cassa", "Banca" or one the tools' roads added in "Lista
// conti" (sim/NegozioStrumenti.cpp), which may later be renamed or closed there.
// "incasso su conto": an invoice collected from the summary ("Reg. Incasso", "a Saldo" or "in
// Acconto", on the statement and in cash, the commission ticked where it is offered), the cash
// account given by the client's kind as the window applies it, by a kind chosen with "Scegli" from
// the table, or picked by the user in the account box (any account the tools added, not only
// "Cassa"). "movimento su conto": the same three ways for a free collection ("Registra Movimento",
// "in avere").
// A kind is known by the account it was set for, by its number: renamed, the money lands on the
// same card under its new name; closed, on no card: the collection window says the account no
// longer exists and leaves the account box empty (the table, opened, names no account on the row),
// and the user gives up: the model expects that refusal. Every card these roads write to is
// checked month by month against the rows they made.
#include <algorithm>
#include <array>

#include "archive/qoglPnot.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcStr.h"
#include "archive/qoTabArc.h"
#include "common/qoTabell.h"
#include "cashjournal/qoTabInPForm.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoArModRForm.h"
#include "masterdata/qoImpTxt.h"
#include "masterdata/qoImpTxtForm.h"
#include "masterdata/qoImportaDati.h"
#include "masterdata/qoImportaDatiForm.h"
#include "receivables/qoPagDoc.h"
#include "receivables/qoPagDocForm.h"
#include "receivables/qoTipiPag.h"
#include "warehouse/qoPnMqmd.h"
#include "warehouse/qoPnMqmdForm.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

// Of sim/NegozioConti.cpp.
double Cent(double x);
void RiepilogoTutti(int anno, int serie);
void BottoneRiga(TipoDocumento tipo, int32_t numero, TBitBtn TFormRiepil::*bottone, bool seVisibile);
// Of sim/NegozioStrumenti.cpp: a year's journal or current-quantity file, a registration's key as
// the tools' roads know it, its stored fields but those named.
namespace NegozioStrumenti {
std::vector<RecMovMag> Giornale(int anno, bool quantita);
std::string ChiaveRegistrazione(const RecMovMag& r);
std::string Campi(const RecMovMag& r, const std::set<std::string>& fuori);
}  // namespace NegozioStrumenti

namespace NegozioPagamenti {

// The movement code of a collection from a client, in the cash's codes and the bank's.
const char* const kCodice = "E0002";
// The client's kind field: the predefined field the clients' archive keeps it in.
constexpr int kCampoTipo = 40;

// An account's name as "Lista conti" holds it now ("" when none).
std::string NomeConto(int n) {
  const std::vector<std::string> c = DescrizioniConti();
  return n >= 1 && n <= static_cast<int>(c.size()) ? TogliSpazi(c[static_cast<size_t>(n) - 1]) : std::string();
}

// The kinds' table opened from the main window's "Incassi" (scegli false: to edit it) or from a
// window's "Scegli"; script works it.
std::string TabellaTipi(bool scegli, const std::function<void(TFormTabInP&)>& script) {
  qortest::Script<TFormTabInP>([script](TFormTabInP& f) {
    script(f);
    if (f.ModalResult == mrNone) f.BitBtn_Annulla.Click();
  });
  const std::string t = ApriTipiPagamento(ArchClienti, true, scegli, "");
  ModalDriver::Reset();
  return t;
}
// The table's row of the kind named descrizione (0: none).
int RigaTipo(TFormTabInP& f, const std::string& descrizione) {
  for (int r = 1; r < f.StringGrid1.RowCount; ++r)
    if (TogliSpazi(f.StringGrid1.Cells(0, r)) == descrizione) return r;
  return 0;
}

// Whether a 13-digit number is an EAN code: its last digit the check digit of the first twelve
// (weights 1 and 3 from the left).
bool Ean13(double x) {
  const std::string t = std::to_string(static_cast<long long>(x));
  if (t.size() != 13) return false;
  int somma = 0;
  for (size_t i = 0; i < 12; ++i) somma += (t[i] - '0') * (i % 2 ? 3 : 1);
  return (10 - somma % 10) % 10 == t[12] - '0';
}
// Every field of an item's record as stored, by its physical number.
std::vector<std::string> TuttiICampiArticolo(ELEM* e) {
  std::vector<std::string> v;
  if (!e || !ApriArchivio(ArchArticoli, true, true)) return v;
  std::string t;
  LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
  CHIUDI_ARC_REC(ArchArticoli);
  for (int n = 1; n <= ArchArticoli->Arita; ++n) {
    std::string x;
    EstraiCampoRecordTrim(ArchArticoli, t, n, x);
    v.push_back(x);
  }
  return v;
}
// An element's field (by its predefined number) as stored, trimmed ("" when it is gone).
std::string CampoTesto(RecArchivio* a, int32_t codice, int def) {
  ELEM* e = TrovaElementoCodice(a->PE, codice);
  std::string x;
  if (e) LeggiCampoElemento(a, e, TrovaCampoDef(a, def), x);
  return TogliSpazi(x);
}
// The VAT codes the bulk change and the import type that the shipped table lacks, and some it has.
const char* const kIvaFuori[] = {"7", "15", "23", "77"};
const char* const kIvaDentro[] = {"22", "10", "4"};

}  // namespace NegozioPagamenti

void SimulatoreTest::PreparaPagamenti() {
  // The items' last automatic barcode, as the archive's parameters keep it: the bulk change's
  // barcodes follow it.
  m.pagam.ultimoCodBar = ArchArticoli->DAT.UltimoCodBar = 8001234500000;
  ASSERT_TRUE(SaveDatiArchMulti(ArchArticoli));
  // The items' VAT field takes its codes from the shipped VAT table, as the structure window sets it.
  const int iva = TrovaCampoDef(ArchArticoli, 5);
  ASSERT_GT(iva, 0);
  ArchArticoli->DatiCampi[static_cast<size_t>(iva)].NFTAB = "AliqIva";
  SalvaStrutturaArchivio(ArchArticoli, false, false);
  const std::string tabella = NomeFileTabellaDi("AliqIva.tab");
  if (!std::filesystem::exists(tabella)) std::filesystem::copy_file(qortest::CartellaArchiviDistribuiti() + "AliqIva.tab", tabella);
  // The bank's movement codes, beside the cash's, for the shipped account "Banca".
  const std::string codici = dati + "CodBanca.cmv";
  if (!std::filesystem::exists(codici)) std::filesystem::copy_file(qortest::CartellaArchiviDistribuiti() + "CodBanca.cmv", codici);
}

std::vector<std::string> SimulatoreTest::ImportaDatiArticoli(const std::string& file, bool nuovi,
                                                             const std::vector<std::tuple<int, int, int>>& colonne) {
  qortest::Script<TFormImportaDati>([&](TFormImportaDati& w) {
    for (int r = 1; r < w.StringGrid1.RowCount; ++r)
      for (int c = 2; c < w.StringGrid1.ColCount; ++c) w.StringGrid1.Cells(c, r) = "";
    w.Edit_File.Text = file;
    w.RadioGroup_Chiave.ItemIndex = 0;
    w.CheckBox_Conferma.Checked = false;
    w.CheckBox_Salta.Checked = false;
    w.CheckBox_Prefisso.Checked = false;
    for (const auto& [def, da, lung] : colonne) {
      const int r = TrovaCampoDef(ArchArticoli, def);
      w.StringGrid1.Cells(2, r) = std::to_string(da);
      w.StringGrid1.Cells(3, r) = std::to_string(lung);
      w.StringGrid1.Cells(4, r) = "S";
    }
    w.Button_Importa.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriImportaDatiArticoli(ArchArticoli, nuovi);
  const std::vector<std::string> detto = qortest::Domande();
  ModalDriver::Reset();
  return detto;
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniPagamenti() {
  using namespace NegozioPagamenti;
  std::vector<Operazione> v;

  // A close is seen as the account leaving the tools' open ones; a kind set on it names no account
  // from then on, even when its number is given to a new account later.
  auto osserva = [this] {
    for (auto& [nome, t] : m.pagam.tipi)
      if (t.proprio && (!m.strum.contiPropri.count(t.conto) || (!t.chiusoPrima && m.strum.contiChiusi.count(t.conto))))
        t.chiuso = true;
    m.pagam.aperti = m.strum.contiPropri;
  };
  // The accounts a collection may go to: "Cassa", "Banca" and the tools' open ones.
  auto conti = [this] {
    std::vector<int> c{1, 2};
    for (int n : m.strum.contiPropri) c.push_back(n);
    return c;
  };
  auto esiste = [this](int n) { return n == 1 || n == 2 || m.strum.contiPropri.count(n) > 0; };
  // A row on account n, dated today: on "Cassa" in the accounts' model, on the others in ours.
  auto riga = [this](int n, double importo) {
    if (n == 1) {
      int a = 0, me = 0, g = 0;
      DecodeDate(m.oggi, a, me, g);
      m.conti.cassa.push_back({"R" + std::to_string(++m.conti.righeCassa), g, me, a, kCodice, importo});
      return;
    }
    int a = 0, me = 0, g = 0;
    DecodeDate(m.oggi, a, me, g);
    m.pagam.righe[n].push_back({"P" + std::to_string(++m.pagam.righeFatte), g, me, a, kCodice, importo});
  };
  // The way a collection is given its account: {"cliente"} the client's kind, {"tabella", kind},
  // {"conto", number}.
  auto disegnaVia = [this, conti](Dado& d, const std::string& cliente) {
    // The kinds first, where there are any: they are what may have been renamed or closed since.
    const int x = d.Intero(1, 100);
    std::string via = "conto";
    if (m.pagam.delCliente.count(cliente) && x <= 45)
      via = "cliente";
    else if (!m.pagam.tipi.empty() && x <= 80)
      via = "tabella";
    if (via == "cliente") return std::vector<std::string>{"cliente"};
    if (via == "tabella") {
      std::vector<std::string> k;
      for (const auto& [nome, t] : m.pagam.tipi) k.push_back(nome);
      return std::vector<std::string>{"tabella", k[static_cast<size_t>(d.Intero(0, static_cast<int>(k.size()) - 1))]};
    }
    const std::vector<int> c = conti();
    return std::vector<std::string>{"conto", std::to_string(c[static_cast<size_t>(d.Intero(0, static_cast<int>(c.size()) - 1))])};
  };
  // What the model expects of a way: the account's number (0: the kind's account was closed, a
  // refusal), or -1 when the step names what no longer exists.
  auto attesoVia = [this, esiste](const std::string& cliente, const std::vector<std::string>& via, std::string& tipo) {
    tipo.clear();
    if (via[0] == "conto") {
      const int n = std::stoi(via[1]);
      return esiste(n) ? n : -1;
    }
    tipo = via[0] == "cliente" ? (m.pagam.delCliente.count(cliente) ? m.pagam.delCliente[cliente] : "") : via[1];
    auto it = m.pagam.tipi.find(tipo);
    if (it == m.pagam.tipi.end()) return -1;
    return it->second.chiuso ? 0 : it->second.conto;
  };
  // The window's account rows worked as the way says, before "OK": the kind chosen from the table
  // with "Scegli" (unless "Auto" chose it as the window showed), or the account picked in the box
  // and the code typed. What the account box then shows.
  struct Scelta {
    bool tabellaAperta = false;
    std::string rigaTabella = "-";  // "Conto 1" of the kind's row as the table showed it
  };
  auto scriptTabella = [](Scelta& s, const std::string& tipo) {
    qortest::Script<TFormTabInP>([&s, tipo](TFormTabInP& f) {
      s.tabellaAperta = true;
      const int r = RigaTipo(f, tipo);
      if (r > 0) {
        s.rigaTabella = TogliSpazi(f.StringGrid1.Cells(1, r));
        f.StringGrid1.Row = r;
        f.BitBtn_Ok.Click();
      } else {
        f.BitBtn_Annulla.Click();
      }
    });
  };
  // The account picked by its name in a collection window's account box, and the code typed.
  auto scegliConto = [](auto& w, int n) {
    const std::string nome = NomeConto(n);
    for (int i = 0; i < w.ComboBox_pn1.Items.Count(); ++i)
      if (TogliSpazi(w.ComboBox_pn1.Items[i]) == nome) w.ComboBox_pn1.ItemIndex = i;
    w.ComboBox_pn1Change(nullptr);
    w.Edit_pn1.Text = kCodice;
  };
  // What the model expects against what the window showed: a break of the key when the window
  // proposes another account than the kind's (named as it is called now), or one when it was
  // closed. True when the user goes on with "OK".
  auto confronta = [this](const Passo& p, int atteso, const std::string& tipo, const std::string& mostrato,
                          const Scelta& s, bool tabella) {
    if (atteso == 0) {
      m.rifiuto = true;
      // Closed: the table names no account on the row, the window proposes none and says why.
      std::string detto;
      for (const std::string& x : qortest::Domande())
        if (x.find("non esiste più") != std::string::npos) detto = x;
      const bool vuoto = tabella ? s.rigaTabella.empty() : mostrato.empty() && !detto.empty();
      if (!vuoto)
        m.rotture.push_back({0, "riferimento per chiave",
                             p.Testo() + ": il conto del tipo \"" + tipo + "\" è stato cancellato, la finestra propone \"" +
                                 (tabella ? s.rigaTabella : mostrato) + "\"" + (detto.empty() ? " senza avviso" : "")});
      return false;
    }
    const std::string nome = NomeConto(atteso);
    if (mostrato != nome) {
      m.rotture.push_back({0, "riferimento per chiave",
                           p.Testo() + ": il conto N. " + std::to_string(atteso) + " (\"" + nome +
                               "\") " + (tipo.empty() ? "scelto" : "del tipo \"" + tipo + "\"") + ", la finestra propone \"" +
                               mostrato + "\""});
      m.rifiuto = true;
      return false;
    }
    return true;
  };

  // The tools' road of "Lista conti" (sim/NegozioStrumenti.cpp), which adds, renames and closes
  // the accounts these kinds name.
  std::function<bool(const Passo&)> listaConti;
  for (Operazione& o : OperazioniStrumenti())
    if (std::string(o.nome) == "lista conti") listaConti = o.esegui;
  // The accounts' road of one invoice's collection (sim/NegozioConti.cpp): its draw.
  std::function<std::optional<Passo>(Dado&)> incasso;
  for (Operazione& o : OperazioniConti())
    if (std::string(o.nome) == "incasso") incasso = o.disegna;
  // An account's number by its name now (0: none).
  auto numero = [](const std::string& nome) {
    const std::vector<std::string> c = DescrizioniConti();
    for (size_t i = 0; i < c.size(); ++i)
      if (!nome.empty() && TogliSpazi(c[i]) == nome) return static_cast<int>(i) + 1;
    return 0;
  };

  // "tipo di incasso": {kind, account's number | "nuovo", client, the new account's name}: with
  // "nuovo" the account is first added in "Lista conti".
  v.push_back({"tipo di incasso", 5,
               [this, conti, osserva](Dado& d) -> std::optional<Passo> {
                 osserva();
                 Passo p{"tipo di incasso", {"Bonifico " + std::to_string(m.pagam.prossimoTipo++), "", kClienti[d.Intero(0, 2)].nome}};
                 const std::vector<int> c = conti();
                 if (m.strum.contiPropri.empty() ? d.Moneta(70) : d.Moneta(20)) {
                   p.arg[1] = "nuovo";
                   p.arg.push_back("Banca Nuova " + std::to_string(++m.strum.contiDati));
                 } else if (!m.strum.contiPropri.empty() && d.Moneta(60)) {
                   std::vector<int> miei(m.strum.contiPropri.begin(), m.strum.contiPropri.end());
                   p.arg[1] = std::to_string(miei[static_cast<size_t>(d.Intero(0, static_cast<int>(miei.size()) - 1))]);
                 } else {
                   p.arg[1] = std::to_string(c[static_cast<size_t>(d.Intero(0, static_cast<int>(c.size()) - 1))]);
                 }
                 return p;
               },
               [this, esiste, osserva, listaConti, numero](const Passo& p) {
                 osserva();
                 if (m.pagam.tipi.count(p.arg[0])) return false;
                 int n = 0;
                 if (p.arg[1] == "nuovo") {
                   if (p.arg.size() < 4 || !listaConti) return false;
                   listaConti(Passo{"lista conti", {"nuovo", p.arg[3]}});
                   osserva();
                   n = numero(p.arg[3]);
                   if (n == 0) return true;  // the tools' road has named the break
                 } else {
                   n = std::stoi(p.arg[1]);
                 }
                 const std::string conto = NomeConto(n);
                 if (!esiste(n) || conto.empty()) return false;
                 // Typed in the table, as the main window's "Incassi" opens it.
                 TabellaTipi(false, [&](TFormTabInP& f) {
                   f.BitBtn_Modifica.Click();
                   const int r = f.UltimaRiga() + 1;
                   if (r >= f.StringGrid1.RowCount) return;
                   f.StringGrid1.Cells(0, r) = p.arg[0];
                   f.StringGrid1.Cells(1, r) = conto;
                   f.StringGrid1.Cells(2, r) = kCodice;
                   f.BitBtn_Ok.Click();
                 });
                 // Chosen from the table for the client's kind field, as its element window does.
                 const std::string scelto = TabellaTipi(true, [&](TFormTabInP& f) {
                   if (const int r = RigaTipo(f, p.arg[0])) {
                     f.StringGrid1.Row = r;
                     f.BitBtn_Ok.Click();
                   }
                 });
                 const std::string atteso = p.arg[0] + " [" + conto + "] [" + kCodice + "]";
                 if (scelto != atteso) {
                   m.rotture.push_back({0, "riferimento per chiave",
                                        p.Testo() + ": la tabella dà \"" + scelto + "\", vi si è scritto \"" + atteso + "\""});
                   return true;
                 }
                 ELEM* e = TrovaElementoCodice(ArchClienti->PE, Cliente(p.arg[2]).codice);
                 if (!e) return false;
                 ScriviCampoElemento(ArchClienti, e, kCampoTipo, scelto);
                 TipoIncassoModello t;
                 t.conto = n;
                 t.proprio = n > 2;
                 t.chiusoPrima = m.strum.contiChiusi.count(n) > 0;
                 m.pagam.tipi[p.arg[0]] = t;
                 m.pagam.delCliente[p.arg[2]] = p.arg[0];
                 return true;
               }});

  // "conto del tipo": {kind, "rinomina", new name} | {kind, "chiudi"}: the account a kind names,
  // one the tools added, renamed or closed in "Lista conti" by the tools' road.
  v.push_back({"conto del tipo", 8,
               [this, osserva](Dado& d) -> std::optional<Passo> {
                 osserva();
                 std::vector<std::string> k;
                 for (const auto& [nome, t] : m.pagam.tipi)
                   if (t.proprio && !t.chiuso && m.strum.contiPropri.count(t.conto)) k.push_back(nome);
                 if (k.empty()) return std::nullopt;
                 const std::string tipo = k[static_cast<size_t>(d.Intero(0, static_cast<int>(k.size()) - 1))];
                 if (d.Moneta(35)) return Passo{"conto del tipo", {tipo, "chiudi"}};
                 return Passo{"conto del tipo", {tipo, "rinomina", "Banca Nuova " + std::to_string(++m.strum.contiDati)}};
               },
               [this, osserva, listaConti](const Passo& p) {
                 osserva();
                 auto it = m.pagam.tipi.find(p.arg[0]);
                 if (it == m.pagam.tipi.end() || !it->second.proprio || it->second.chiuso ||
                     !m.strum.contiPropri.count(it->second.conto) || !listaConti)
                   return false;
                 const std::string n = std::to_string(it->second.conto);
                 if (p.arg[1] == "chiudi") {
                   listaConti(Passo{"lista conti", {"chiudi", n}});
                   osserva();
                   return true;
                 }
                 if (p.arg.size() < 3) return false;
                 listaConti(Passo{"lista conti", {"rinomina", n, p.arg[2]}});
                 return true;
               }});

  // "incasso su conto": {invoice, "saldo"|"quarti:n", way...}.
  v.push_back({"incasso su conto", 9,
               [this, disegnaVia, incasso](Dado& d) -> std::optional<Passo> {
                 // The invoice and the amount as the accounts' own collection draws them.
                 std::optional<Passo> p = incasso ? incasso(d) : std::nullopt;
                 if (!p || !m.fatture.count(p->arg[0])) return std::nullopt;
                 p->op = "incasso su conto";
                 for (const std::string& x : disegnaVia(d, m.fatture[p->arg[0]].cliente)) p->arg.push_back(x);
                 return p;
               },
               [this, attesoVia, scriptTabella, scegliConto, confronta, riga, osserva](const Passo& p) {
                 osserva();
                 auto it = m.fatture.find(p.arg[0]);
                 if (it == m.fatture.end() || !m.conti.registrata[Chiave(it->second)] || it->second.incassata) return false;
                 FatturaModello& f = it->second;
                 const std::vector<std::string> via(p.arg.begin() + 2, p.arg.end());
                 std::string tipo;
                 const int atteso = attesoVia(f.cliente, via, tipo);
                 if (atteso < 0) return false;
                 const double resto = Cent(f.totale - m.conti.incassato[Chiave(f)]);
                 const bool saldo = p.arg[1] == "saldo";
                 const double importo = saldo ? resto : Cent(resto * std::stoi(p.arg[1].substr(7)) / 4);
                 if (importo <= 0 || (!saldo && importo >= resto)) return false;
                 Scelta s;
                 if (via[0] == "tabella") scriptTabella(s, via[1]);
                 std::string mostrato;
                 bool avanti = false, fatto = false;
                 qortest::Script<TFormIncDoc>([&](TFormIncDoc& w) {
                   w.CheckBox1.Checked = true;
                   w.CheckBox3.Checked = true;
                   w.CheckBox_pn1.Checked = true;
                   w.CheckBox_pn2.Checked = false;
                   w.AggiornaLayout();
                   if (via[0] == "tabella" && !s.tabellaAperta) w.Button1.Click();
                   if (via[0] == "conto") scegliConto(w, std::stoi(via[1]));
                   w.Edit2.Text = Importo(importo);
                   w.Edit2Exit(nullptr);
                   w.RadioButton1.Checked = saldo;
                   w.RadioButton2.Checked = !saldo;
                   w.CheckBox6.Checked = false;
                   if (w.CheckBox2.Visible) w.CheckBox2.Checked = true;
                   mostrato = TogliSpazi(w.ComboBox_pn1.Text);
                   avanti = confronta(p, atteso, tipo, mostrato, s, via[0] == "tabella");
                   if (avanti) {
                     w.BitBtn1.Click();
                     fatto = w.ModalResult != mrNone;
                   }
                   if (w.ModalResult == mrNone) w.BitBtn2.Click();
                   if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
                 });
                 RiepilogoTutti(f.anno, f.serie);
                 BottoneRiga(1, f.numero, &TFormRiepil::BitBtn_RegIncasso, false);
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (!avanti) return true;
                 if (!fatto) return NonFatto("l'incasso della fattura " + p.arg[0] + " non è stato registrato");
                 const double pagato = m.conti.incassato[Chiave(f)] + importo;
                 m.conti.incassato[Chiave(f)] = pagato;
                 m.conti.giornoIncasso[Chiave(f)] = std::floor(m.oggi);
                 m.conti.saldo[f.cliente] -= importo;
                 riga(atteso, importo);
                 if (imp.provvigioni != 0 && !f.agente.empty())
                   m.provvigioni[f.agente] += ProvvigioneIncasso(f, saldo ? 1 : pagato / f.totale);
                 f.incassata = saldo;
                 ControllaIncasso(1, f.numero, f.anno, pagato, saldo, f.serie);
                 return true;
               }});

  // "movimento su conto": {client, amount, way...}: a free collection, "in avere", in cash.
  v.push_back({"movimento su conto", 4,
               [disegnaVia](Dado& d) -> std::optional<Passo> {
                 const std::string cliente = kClienti[d.Intero(0, 2)].nome;
                 Passo p{"movimento su conto", {cliente, std::to_string(d.Intero(1, 40) * 5)}};
                 for (const std::string& x : disegnaVia(d, cliente)) p.arg.push_back(x);
                 return p;
               },
               [this, attesoVia, scriptTabella, scegliConto, confronta, riga, osserva](const Passo& p) {
                 osserva();
                 const std::vector<std::string> via(p.arg.begin() + 2, p.arg.end());
                 std::string tipo;
                 const int atteso = attesoVia(p.arg[0], via, tipo);
                 if (atteso < 0) return false;
                 const double importo = std::stod(p.arg[1]);
                 ELEM* e = TrovaElementoCodice(ArchClienti->PE, Cliente(p.arg[0]).codice);
                 if (!e) return false;
                 const auto ricerca = ApriRicerca;
                 CercaSolo(e);
                 Scelta s;
                 if (via[0] == "tabella") scriptTabella(s, via[1]);
                 bool avanti = false;
                 qortest::Script<TFormPagDoc>([&](TFormPagDoc& w) {
                   w.CheckBox1.Checked = true;
                   w.CheckBox2.Checked = true;
                   w.CheckBox3.Checked = false;
                   w.RadioGroup1.ItemIndex = 1;
                   w.CheckBox_pn1.Checked = true;
                   w.CheckBox_pn2.Checked = false;
                   w.AggiornaLayout();
                   if (via[0] == "tabella") w.Button1.Click();
                   if (via[0] == "conto") scegliConto(w, std::stoi(via[1]));
                   w.Edit2.Text = Importo(importo);
                   w.Edit2Exit(nullptr);
                   avanti = confronta(p, atteso, tipo, TogliSpazi(w.ComboBox_pn1.Text), s, via[0] == "tabella");
                   if (avanti) w.BitBtn1.Click();
                   if (w.ModalResult == mrNone) w.BitBtn2.Click();
                   if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 const bool fatto = ApriRegistraMovimento(1);
                 ModalDriver::Reset();
                 ApriRicerca = ricerca;
                 DocAttivo.TipoDocAttivo = 1;
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (!avanti) return true;
                 if (!fatto) return NonFatto("il movimento non è stato registrato");
                 m.conti.saldo[p.arg[0]] -= importo;
                 riga(atteso, importo);
                 return true;
               }});

  // "movimento qta": {record number, "data", yyyymmdd} | {record number, "variazione", from, to}:
  // one movement of this year's current-quantity file ("Modifica Mov." of its viewer), its date
  // moved by a day within the year, or the change it explains typed anew ("da", " a  "). The dialog
  // changes no stock: the stock and "Ricalcola Quantità" stay as they were, and the movement keeps
  // every field the user did not type (its description marked "*" as changed by hand).
  v.push_back({"movimento qta", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::set<std::string> codici;
                 for (const auto& [nome, c] : m.codice) codici.insert(c);
                 std::vector<const RecMovMag*> scelti;
                 const std::vector<RecMovMag> q = NegozioStrumenti::Giornale(AnnoOggi(), true);
                 for (const RecMovMag& r : q)
                   if (r.Anno == AnnoOggi() && r.Giorno > 0 && codici.count(TogliSpazi(r.CodArt))) scelti.push_back(&r);
                 if (scelti.empty()) return std::nullopt;
                 const RecMovMag& r = *scelti[static_cast<size_t>(d.Intero(0, static_cast<int>(scelti.size()) - 1))];
                 if (d.Moneta(50)) {
                   const TDateTime oggi = std::floor(m.oggi);
                   TDateTime x = EncodeDate(r.Anno, r.Mese, r.Giorno) + (d.Moneta(50) ? 1 : -1);
                   int a = 0, me = 0, g = 0;
                   DecodeDate(x, a, me, g);
                   if (a != r.Anno || x > oggi) x = EncodeDate(r.Anno, r.Mese, r.Giorno) - 1;
                   DecodeDate(x, a, me, g);
                   if (a != r.Anno) return std::nullopt;
                   return Passo{"movimento qta", {std::to_string(r.NumRec), "data", std::to_string(a * 10000 + me * 100 + g)}};
                 }
                 const int da = d.Intero(0, 40);
                 return Passo{"movimento qta", {std::to_string(r.NumRec), "variazione", std::to_string(da), Numero(da + r.Qta)}};
               },
               [this](const Passo& p) {
                 const int anno = AnnoOggi();
                 const int32_t n = std::stoi(p.arg[0]);
                 const bool data = p.arg[1] == "data";
                 auto leggi = [anno, n] {
                   RecMovMag r;
                   if (ApriPnotaMag(anno, true, true)) {
                     if (n < ContaRecordPnotaMag()) LeggiMovimentoMag(n, r);
                     ChiudiPnot(anno);
                   }
                   return r;
                 };
                 const RecMovMag prima = leggi();
                 if (prima.NumRec != n || prima.Giorno == 0) return false;
                 const int32_t giorno = data ? std::stoi(p.arg[2]) : 0;
                 const double da = data ? 0 : std::stod(p.arg[2]), a = data ? 0 : std::stod(p.arg[3]);
                 qortest::Script<TFormPnMqmd>([&](TFormPnMqmd& f) {
                   if (data) {
                     f.DateTimePicker1.Date = EncodeDate(giorno / 10000, giorno / 100 % 100, giorno % 100);
                   } else {
                     qortest::DigitaTesto(f.Edit5, Numero(da));
                     qortest::DigitaTesto(f.Edit6, Numero(a));
                   }
                   f.BitBtn1.Click();
                   if (f.ModalResult == mrNone) f.BitBtn2.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriModificaMovimentoQta(n, anno);
                 ModalDriver::Reset();
                 const RecMovMag dopo = leggi();
                 std::set<std::string> digitati{"DescrArt"};
                 for (const char* c : data ? std::vector<const char*>{"Giorno", "Mese", "Anno"} : std::vector<const char*>{"Importo", "Costo"})
                   digitati.insert(c);
                 const std::string descrizione =
                     ("*" + (!prima.DescrArt.empty() && prima.DescrArt[0] == '*' ? prima.DescrArt.substr(1) : prima.DescrArt)).substr(0, 72);
                 std::string diverso;
                 if (NegozioStrumenti::Campi(prima, digitati) != NegozioStrumenti::Campi(dopo, digitati))
                   diverso = "i campi non digitati erano " + NegozioStrumenti::Campi(prima, digitati) + ", sono " +
                             NegozioStrumenti::Campi(dopo, digitati);
                 else if (dopo.DescrArt != descrizione)
                   diverso = "la descrizione è \"" + dopo.DescrArt + "\", attesa \"" + descrizione + "\"";
                 else if (data && dopo.Anno * 10000 + dopo.Mese * 100 + dopo.Giorno != giorno)
                   diverso = "la data è " + std::to_string(dopo.Anno * 10000 + dopo.Mese * 100 + dopo.Giorno);
                 else if (!data && (!Uguali(dopo.Importo, da) || !Uguali(dopo.Costo, a)))
                   diverso = "la variazione è da " + Numero(dopo.Importo) + " a " + Numero(dopo.Costo);
                 if (!diverso.empty())
                   m.rotture.push_back({0, "registrazione come digitata",
                                        "\"Modifica dati relativi ai movimenti della Quantità Attuale\", " + p.Testo() + ": " + diverso});
                 // Its journal twin no longer meets it by date: the tools' rewrite leaves that one alone.
                 if (data)
                   for (double segno : {1.0, -1.0}) {
                     RecMovMag gemello = prima;
                     gemello.Qta = segno * prima.Qta;
                     m.strum.dateCorrette.insert(NegozioStrumenti::ChiaveRegistrazione(gemello));
                   }
                 return true;
               }});

  // "modifica rapida articoli": {"codice"|"barre"|"iva:<code>", items...}: the bulk change ("Modifica rapida
  // dell'anagrafica") of some of the shop's items: their codes made progressive numbers ("Numero
  // iniziale" 100, 200, ... a run, "Incremento" 1), their barcodes the archive's next EAN codes
  // ("Codice a Barre"), or a VAT code the VAT table lacks typed as a constant, which the program
  // must refuse: those items are left as they were and the closing message names them. The items
  // are numbered in the list's order; every field but the one changed stays as it was. A recoded
  // item is known by its new code from then on.
  v.push_back({"modifica rapida articoli", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> a;
                 for (const ArticoloIniziale& x : kArticoli)
                   if (m.codice.count(x.nome)) a.push_back(x.nome);
                 if (a.empty()) return std::nullopt;
                 const int k = d.Intero(1, 100);
                 Passo p{"modifica rapida articoli", {k <= 30 ? "codice" : k <= 65 ? "barre" : std::string("iva:") + kIvaFuori[d.Intero(0, 3)]}};
                 for (const std::string& x : a)
                   if (d.Moneta(50)) p.arg.push_back(x);
                 if (p.arg.size() == 1) p.arg.push_back(a[static_cast<size_t>(d.Intero(0, static_cast<int>(a.size()) - 1))]);
                 return p;
               },
               [this](const Passo& p) {
                 std::set<int32_t> scelti;
                 std::map<int32_t, std::string> nomi;  // internal code -> item name
                 for (size_t i = 1; i < p.arg.size(); ++i)
                   if (m.codice.count(p.arg[i]))
                     if (ELEM* e = CercaArticolo(m.codice[p.arg[i]], 1)) {
                       scelti.insert(e->CodiceInt);
                       nomi[e->CodiceInt] = p.arg[i];
                     }
                 if (scelti.empty()) return false;
                 const std::string tipo = p.arg[0].substr(0, p.arg[0].find(':'));
                 const int def = tipo == "codice" ? 1 : tipo == "barre" ? 2 : 5;
                 const int campo = TrovaCampoDef(ArchArticoli, def);
                 // The items in the list's order, as the window numbers them, and their fields now.
                 std::vector<int32_t> ordine;
                 std::map<int32_t, std::vector<std::string>> prima;
                 for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc)
                   if (scelti.count(e->CodiceInt)) {
                     ordine.push_back(e->CodiceInt);
                     prima[e->CodiceInt] = TuttiICampiArticolo(e);
                   }
                 const int base = tipo == "codice" ? 100 * ++m.pagam.progressivi : 0;
                 const auto ricerca = ApriRicerca;
                 ApriRicerca = [scelti](RecArchivio* x, const std::string&, bool, bool, bool, bool, bool, bool) {
                   x->PElemtr = nullptr;
                   for (ELEM* e = x->PE; e; e = e->Psucc) {
                     e->ValidoSel = scelti.count(e->CodiceInt) > 0;
                     if (e->ValidoSel && !x->PElemtr) x->PElemtr = e;
                   }
                   return x->PElemtr != nullptr;
                 };
                 qortest::Script<TFormArModR>([&](TFormArModR& w) {
                   for (const std::string& x : ElencoCampiModifica(ArchArticoli))
                     if (CampoDaVoce(ArchArticoli, x) == campo) w.ComboBox_Campo.Text = x;
                   if (tipo == "iva") {
                     w.RadioGroup_Tipo.ItemIndex = MrCostante;
                     w.Edit_Costante.Text = p.arg[0].substr(4);
                   } else {
                     w.RadioGroup_Tipo.ItemIndex = MrProgressivo;
                     w.CheckBox_CodInterno.Checked = false;
                     w.CheckBox_CodBarre.Checked = tipo == "barre";
                     w.Edit_NumIniziale.Text = std::to_string(base);
                     w.Edit_Incremento.Text = "1";
                     w.Edit_LunghMin.Text = "0";
                   }
                   w.Button_Modifica.Click();
                   if (w.ModalResult == mrNone) w.Button_Chiudi.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriModificaRapida(ArchArticoli);
                 const std::vector<std::string> detto = qortest::Domande();
                 ModalDriver::Reset();
                 ApriRicerca = ricerca;
                 // What each item's field must read now.
                 std::map<int32_t, std::string> attesi;
                 for (size_t i = 0; i < ordine.size(); ++i) {
                   const int32_t c = ordine[i];
                   if (tipo == "codice") {
                     attesi[c] = std::to_string(base + static_cast<int>(i));
                   } else if (tipo == "barre") {
                     do m.pagam.ultimoCodBar += 1;
                     while (!Ean13(m.pagam.ultimoCodBar));
                     attesi[c] = std::to_string(static_cast<long long>(m.pagam.ultimoCodBar));
                   } else {
                     attesi[c] = prima[c][static_cast<size_t>(campo) - 1];  // refused: as it was
                   }
                 }
                 if (tipo == "iva") {
                   m.rifiuto = true;
                   const std::string lasciati = std::to_string(ordine.size()) + " elementi lasciati invariati:";
                   bool nominati = false;
                   for (const std::string& x : detto)
                     if (x.find(lasciati) != std::string::npos && x.find("non è nella tabella IVA") != std::string::npos) nominati = true;
                   if (!nominati)
                     m.rotture.push_back({0, "elemento come digitato",
                                          p.Testo() + ": il messaggio finale non nomina i " + std::to_string(ordine.size()) +
                                              " articoli lasciati invariati per il codice IVA fuori tabella"});
                 }
                 for (int32_t c : ordine) {
                   ELEM* e = TrovaElementoCodice(ArchArticoli->PE, c);
                   std::vector<std::string> atteso = prima[c];
                   atteso[static_cast<size_t>(campo) - 1] = attesi[c];
                   const std::vector<std::string> letto = TuttiICampiArticolo(e);
                   if (letto != atteso) {
                     std::string diff;
                     for (size_t n = 0; n < atteso.size() && n < letto.size(); ++n)
                       if (letto[n] != atteso[n])
                         diff += " " + ArchArticoli->DatiCampi[n + 1].NomeCampo + " \"" + letto[n] + "\" (atteso \"" + atteso[n] + "\")";
                     m.rotture.push_back({0, "elemento come digitato", p.Testo() + ": " + nomi[c] + ":" + diff});
                     break;
                   }
                 }
                 if (tipo == "codice")
                   for (int32_t c : ordine) m.codice[nomi[c]] = attesi[c];
                 return true;
               }});

  // "importa iva": {code, VAT code, ...}: "Importa Nuovi Articoli" from a supplier's file of new
  // items, each line its code (15 columns, the description made from it) and its VAT code (4), some
  // codes the VAT table lacks. The lines of those are refused whole (no item made) and the closing
  // message names them; the others make their items with the VAT code as written. The items stay
  // out of the other roads' documents.
  v.push_back({"importa iva", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 Passo p{"importa iva", {}};
                 for (int k = d.Intero(2, 3); k > 0; --k) {
                   p.arg.push_back("YI" + std::to_string(++m.pagam.importati));
                   p.arg.push_back(d.Moneta(50) ? kIvaFuori[d.Intero(0, 3)] : kIvaDentro[d.Intero(0, 2)]);
                 }
                 return p;
               },
               [this](const Passo& p) {
                 std::string testo;
                 std::vector<std::pair<std::string, std::string>> righe;
                 for (size_t i = 0; i + 1 < p.arg.size(); i += 2) {
                   if (CercaArticolo(p.arg[i], 1)) continue;
                   righe.emplace_back(p.arg[i], p.arg[i + 1]);
                   std::string c = p.arg[i], iva = p.arg[i + 1];
                   c.resize(15, ' ');
                   iva.resize(4, ' ');
                   testo += c + iva + "\r\n";
                 }
                 if (righe.empty()) return false;
                 const std::string file = dati + "nuovi.txt";
                 qortest::WriteFileBytes(file, testo);
                 const int c5 = TrovaCampoDef(ArchArticoli, 5);
                 const std::vector<std::string> detto = ImportaDatiArticoli(file, true, {{1, 1, 15}, {3, 1, 15}, {5, 16, 4}});
                 bool fuori = false, nominati = false, dentro = false;
                 for (const auto& [codice, iva] : righe) {
                   const bool ammessa = std::find(std::begin(kIvaDentro), std::end(kIvaDentro), iva) != std::end(kIvaDentro);
                   fuori = fuori || !ammessa;
                   dentro = dentro || ammessa;
                   ELEM* e = CercaArticolo(codice, 1);
                   std::string letto;
                   if (e) LeggiCampoElemento(ArchArticoli, e, c5, letto);
                   if (ammessa && (!e || LeggiNumeroOZero(TogliSpazi(letto), 0) != std::stod(iva)))
                     m.rotture.push_back({0, "elemento come digitato", p.Testo() + ": " + codice + " con IVA " + iva +
                                                                         (e ? " importato con IVA \"" + TogliSpazi(letto) + "\"" : " non importato")});
                   if (!ammessa && e)
                     m.rotture.push_back({0, "elemento come digitato", p.Testo() + ": " + codice + " importato con il codice IVA " +
                                                                         iva + ", che la tabella IVA non ha"});
                 }
                 for (const std::string& x : detto) nominati = nominati || x.find("Codici IVA fuori dalla tabella IVA") != std::string::npos;
                 // Every line refused: the import makes nothing, as the model expects.
                 if (!dentro) m.rifiuto = true;
                 if (fuori && !nominati)
                   m.rotture.push_back({0, "elemento come digitato", p.Testo() + ": il messaggio finale non nomina le righe con il codice IVA fuori tabella"});
                 return true;
               }});

  // "importa dati": {"clienti"|"articoli", name, ...}: "Importa Dati" of new clients or items from
  // a file another copy of the program exported (";" between the values, a decimal comma): clients
  // by name (their name and address), items by code (code, description, "Prezzo 1"), "solo i
  // nuovi". Now and then a line names one of the shop's clients with another address: it is not
  // new, and that client stays as it was. Each new element then belongs to the master data's
  // roads, whose invoices, notes and orders in the other series name it.
  v.push_back({"importa dati", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 const bool clienti = d.Moneta(50);
                 Passo p{"importa dati", {clienti ? "clienti" : "articoli"}};
                 for (int k = d.Intero(1, 2); k > 0; --k) p.arg.push_back(std::string(clienti ? "QI" : "NI") + std::to_string(++m.pagam.importati));
                 if (clienti && d.Moneta(50)) p.arg.push_back(kClienti[d.Intero(0, 2)].nome);
                 return p;
               },
               [this](const Passo& p) {
                 const bool clienti = p.arg[0] == "clienti";
                 RecArchivio* a = clienti ? ArchClienti : ArchArticoli;
                 // Each line's fields (predefined field -> value) and whom it names.
                 struct Riga {
                   std::string nome;
                   std::map<int, std::string> campi;
                   bool nuovo = true;
                 };
                 std::vector<Riga> righe;
                 std::string testo;
                 for (size_t i = 1; i < p.arg.size(); ++i) {
                   const std::string& n = p.arg[i];
                   Riga r{n, {}, true};
                   if (m.anag.elementi.count(n) || m.codice.count(n)) continue;
                   bool delNegozio = false;
                   for (const ClienteIniziale& c : kClienti)
                     if (n == c.nome) {
                       delNegozio = true;
                       r.campi = {{1, c.ragione}, {3, "Via Importata 9"}};
                     }
                   if (delNegozio) {
                     r.nuovo = false;
                   } else if (clienti) {
                     r.campi = {{1, "Cliente " + n}, {3, "Via " + n + " 1"}};
                   } else {
                     r.campi = {{1, n}, {3, "ARTICOLO " + n}, {6, Importo(7.5)}};
                   }
                   std::string riga;
                   for (const auto& [def, x] : r.campi) riga += (riga.empty() ? "" : ";") + x;
                   testo += riga + "\r\n";
                   righe.push_back(r);
                 }
                 if (righe.empty()) return false;
                 const std::string file = dati + (clienti ? "clienti.csv" : "articoli.csv");
                 qortest::WriteFileBytes(file, testo);
                 // The shop's clients a line names, as they are now.
                 std::map<std::string, std::vector<std::string>> prima;
                 for (const Riga& r : righe)
                   if (!r.nuovo) prima[r.nome] = {CampoTesto(ArchClienti, Cliente(r.nome).codice, 1), CampoTesto(ArchClienti, Cliente(r.nome).codice, 3)};
                 const ELEM* ultimo = TrovaUltimoElemento(a->PE);
                 qortest::Script<TFormImpTxt>([&](TFormImpTxt& w) {
                   ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& dlg) {
                     static_cast<TOpenDialog&>(dlg).FileName = file;
                     return true;
                   });
                   w.Button_Scegli.Click();
                   w.RadioGroup_TipoRiga.ItemIndex = 0;
                   w.RadioGroup_Delimitatore.ItemIndex = 3;
                   w.RadioGroup_Importare.ItemIndex = 0;
                   w.RadioGroup_Chiave.ItemIndex = clienti ? 1 : 0;
                   w.CheckBox_Conferma.Checked = false;
                   w.CheckBox_Salta.Checked = false;
                   w.CheckBox_NomiPrimaRiga.Checked = false;
                   w.CheckBox_Moltiplica.Checked = false;
                   for (int r = 1; r < w.StringGrid1.RowCount; ++r) {
                     w.StringGrid1.Cells(5, r) = "N";
                     if (w.StringGrid1.ColCount > 6) w.StringGrid1.Cells(6, r) = "N";
                   }
                   int posizione = 0;
                   for (const auto& [def, x] : righe.front().campi) {
                     const int c = TrovaCampoDef(a, def);
                     w.StringGrid1.Cells(3, c) = std::to_string(++posizione);
                     w.StringGrid1.Cells(5, c) = "S";
                   }
                   w.Button_Importa.Click();
                   if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 ApriImportaDati(a, true);
                 ModalDriver::Reset();
                 // The new elements at the end of the list, in the file's order.
                 std::vector<ELEM*> fatti;
                 for (ELEM* e = ultimo ? ultimo->Psucc : a->PE; e; e = e->Psucc) fatti.push_back(e);
                 size_t k = 0;
                 for (const Riga& r : righe) {
                   if (!r.nuovo) {
                     const std::vector<std::string> ora = {CampoTesto(ArchClienti, Cliente(r.nome).codice, 1),
                                                           CampoTesto(ArchClienti, Cliente(r.nome).codice, 3)};
                     if (ora != prima[r.nome])
                       m.rotture.push_back({0, "riferimento per chiave", p.Testo() + ": " + r.nome + ", che c'era già, ora è \"" +
                                                                             ora[0] + "\", \"" + ora[1] + "\""});
                     continue;
                   }
                   ELEM* e = k < fatti.size() ? fatti[k++] : nullptr;
                   std::string diverso;
                   for (const auto& [def, x] : r.campi) {
                     const std::string letto = e ? CampoTesto(a, e->CodiceInt, def) : "";
                     const bool uguale = def == 6 ? Uguali(LeggiNumeroOZero(letto, 12), 7.5) : letto == x;
                     if (!uguale) diverso += " " + std::to_string(def) + "=\"" + letto + "\" (il file \"" + x + "\")";
                   }
                   if (!e || !diverso.empty()) {
                     m.rotture.push_back({0, "elemento come digitato", p.Testo() + ": " + r.nome + (e ? diverso : std::string(" non importato"))});
                     continue;
                   }
                   ElementoModello el;
                   el.archivio = clienti ? 'C' : 'A';
                   el.proprio = true;
                   el.codice = e->CodiceInt;
                   el.record = e->NUM_REC;
                   el.campi = {{1, r.campi.at(1)}, {3, r.campi.at(3)}};
                   m.anag.elementi[r.nome] = el;
                   if (!clienti) {
                     m.codice[r.nome] = r.campi.at(1);
                     m.giacenza[r.nome] = 0;
                     m.magaz.magazzino[r.nome] = {{1, 0.0}, {2, 0.0}};
                   }
                 }
                 if (k < fatti.size())
                   m.rotture.push_back({0, "riferimento per chiave", p.Testo() + ": " + std::to_string(fatti.size()) +
                                                                         " elementi nuovi, le righe nuove sono " + std::to_string(k)});
                 return true;
               }});
  // "aggiorna dati": {client, address}: "Importa Dati" opened to update ("Agg. S/N" on the name and
  // the address), elements looked up by their name, from a file another copy exported: the shop's client
  // the line names takes the address and keeps every other field as it was.
  v.push_back({"aggiorna dati", 2,
               [](Dado& d) {
                 return Passo{"aggiorna dati", {kClienti[d.Intero(0, 2)].nome, "Via Aggiornata " + std::to_string(d.Intero(1, 99))}};
               },
               [this](const Passo& p) {
                 const ClienteIniziale& c = Cliente(p.arg[0]);
                 ELEM* e = TrovaElementoCodice(ArchClienti->PE, c.codice);
                 if (!e || p.arg.size() < 2) return false;
                 const std::string file = dati + "aggiorna.csv";
                 qortest::WriteFileBytes(file, std::string(c.ragione) + ";" + p.arg[1] + "\r\n");
                 // The client's record as its file holds it.
                 auto campi = [&] {
                   std::vector<std::string> v(static_cast<size_t>(ArchClienti->Arita) + 1);
                   std::string t;
                   if (!ApriArchivio(ArchClienti, true, true)) return v;
                   LeggiAnagrafica(ArchClienti, e->NUM_REC, t);
                   CHIUDI_ARC_REC(ArchClienti);
                   for (int n = 1; n <= ArchClienti->Arita; ++n) EstraiCampoRecordTrim(ArchClienti, t, n, v[static_cast<size_t>(n)]);
                   return v;
                 };
                 const std::vector<std::string> prima = campi();
                 qortest::Script<TFormImpTxt>([&](TFormImpTxt& w) {
                   ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& dlg) {
                     static_cast<TOpenDialog&>(dlg).FileName = file;
                     return true;
                   });
                   w.Button_Scegli.Click();
                   w.RadioGroup_TipoRiga.ItemIndex = 0;
                   w.RadioGroup_Delimitatore.ItemIndex = 3;
                   w.RadioGroup_Chiave.ItemIndex = 1;
                   w.CheckBox_Conferma.Checked = false;
                   w.CheckBox_Salta.Checked = false;
                   w.CheckBox_NomiPrimaRiga.Checked = false;
                   w.CheckBox_Moltiplica.Checked = false;
                   for (int r = 1; r < w.StringGrid1.RowCount; ++r) w.StringGrid1.Cells(5, r) = "N";
                   // The name is the key the line is looked up by: read, and written as it is.
                   w.StringGrid1.Cells(3, TrovaCampoDef(ArchClienti, 1)) = "1";
                   w.StringGrid1.Cells(5, TrovaCampoDef(ArchClienti, 1)) = "S";
                   w.StringGrid1.Cells(3, TrovaCampoDef(ArchClienti, 3)) = "2";
                   w.StringGrid1.Cells(5, TrovaCampoDef(ArchClienti, 3)) = "S";
                   w.Button_Importa.Click();
                   if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 // The elements to update: the search chooses them all.
                 const auto ricerca = ApriRicerca;
                 ApriRicerca = [](RecArchivio* x, const std::string&, bool, bool, bool, bool, bool, bool) {
                   for (ELEM* y = x->PE; y; y = y->Psucc) y->ValidoSel = true;
                   x->PElemtr = x->PE;
                   return true;
                 };
                 ApriImportaDati(ArchClienti, false);
                 ApriRicerca = ricerca;
                 ModalDriver::Reset();
                 e = TrovaElementoCodice(ArchClienti->PE, c.codice);
                 if (!e) {
                   m.rotture.push_back({0, "elemento come digitato", p.Testo() + ": il cliente non c'è più"});
                   return true;
                 }
                 const std::vector<std::string> dopo = campi();
                 const int n3 = TrovaCampoDef(ArchClienti, 3);
                 std::string diverso;
                 for (size_t n = 1; n < dopo.size(); ++n) {
                   const std::string atteso = static_cast<int>(n) == n3 ? p.arg[1] : TogliSpazi(prima[n]);
                   if (TogliSpazi(dopo[n]) != atteso)
                     diverso += " campo " + TogliSpazi(ArchClienti->DatiCampi[n].NomeCampo) + " \"" + TogliSpazi(dopo[n]) +
                                "\", atteso \"" + atteso + "\";";
                 }
                 if (!diverso.empty()) m.rotture.push_back({0, "elemento come digitato", p.Testo() + ":" + diverso});
                 auto el = m.anag.elementi.find(p.arg[0]);
                 if (el != m.anag.elementi.end()) el->second.campi[3] = p.arg[1];
                 return true;
               }});
  return v;
}

void SimulatoreTest::InvariantiPagamenti(const Controlla& controlla) {
  // Every account but "Cassa" these roads wrote to, each year of the run, month by month: what its
  // cards total against the rows the collections made on it (a renamed account keeps its number
  // and its cards; "Cassa" is the accounts' own invariant).
  controlla("saldi di prima nota (modello)", [&]() -> std::optional<Rottura> {
    for (const auto& [n, righe] : m.pagam.righe)
      for (int anno : Anni()) {
        std::array<double, 13> e{}, u{};
        for (const ModelloConti::RigaCassa& r : righe)
          if (r.anno == anno) (r.codice[0] == 'E' ? e : u)[static_cast<size_t>(r.mese)] += r.importo;
        CaricaSaldi(FormattaDueCifre(n), anno);
        for (size_t me = 1; me <= 12; ++me)
          if (!Uguali(PrimaNota.EntrateMese[me], e[me]) || !Uguali(PrimaNota.UsciteMese[me], u[me]))
            return Rottura{0, "saldi di prima nota (modello)",
                           "conto N. " + std::to_string(n) + " (\"" + NegozioPagamenti::NomeConto(n) + "\"), mese " +
                               std::to_string(me) + "/" + std::to_string(anno) + ": entrate/uscite " +
                               Importo(PrimaNota.EntrateMese[me]) + "/" + Importo(PrimaNota.UsciteMese[me]) +
                               ", le righe registrate " + Importo(e[me]) + "/" + Importo(u[me])};
      }
    return std::nullopt;
  });
  // A close seen after the step that made it (the tools' "Lista conti").
  for (auto& [nome, t] : m.pagam.tipi)
    if (t.proprio && m.pagam.aperti.count(t.conto) && !m.strum.contiPropri.count(t.conto)) t.chiuso = true;
  m.pagam.aperti = m.strum.contiPropri;
}

}  // namespace Simulatore_test
