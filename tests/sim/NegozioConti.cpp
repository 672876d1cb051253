// The simulator's roads: statements, the cash journal, due dates, collections and payments, RiBa runs.
#include <algorithm>
#include <array>
#include <tuple>

#include "archive/qoglPnot.h"
#include "archive/qoglScad.h"
#include "cashjournal/qpsalmen.h"
#include "cashjournal/qpmoddaa.h"
#include "cashjournal/qpmoddaaForm.h"
#include "cashjournal/qpsalmenForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpschedaTrasf.h"
#include "cashjournal/qpscscheForm.h"
#include "documents/qoContAcq.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoPagDoc.h"
#include "receivables/qoPagDocForm.h"
#include "receivables/qoRiBaForm.h"
#include "receivables/qoScScadForm.h"
#include "receivables/qoScadenForm.h"
#include "sim/Negozio.h"
#include "support/ArchiviDistribuiti.h"
#include "support/VerificaCbi.h"

namespace Simulatore_test {

namespace {

const std::string kRisorse = QOR_RESOURCES_DIR;
// The cash account the collections and payments go to: "Cassa", the first of Conti.Dat.
const char* const kCassa = "01";

}  // namespace

// To the cent, a half away from zero; a half that the binary fractions leave a hair short (6,30 x
// 0,75 = 4,72499...) is still a half, as an amount reckoned by hand is.
double Cent(double x) { return std::copysign(std::floor(std::fabs(x) * 100 + 0.5 + 1e-6), x) / 100; }

namespace {

// The agent's percent of each item (commissions by item) and of each client (by client).
struct Percento {
  const char* nome;
  double percento;
};
constexpr Percento kPercentoArticoli[] = {{"I1", 4}, {"I2", 6}, {"K", 10}, {"I4", 2}};
constexpr Percento kPercentoClienti[] = {{"C1", 7}, {"C2", 4}, {"C3", 5}};
template <size_t N>
double PercentoDi(const Percento (&t)[N], const std::string& nome) {
  for (const Percento& p : t)
    if (nome == p.nome) return p.percento;
  return 0;
}

// A value of a client's (or supplier's) record by its predefined field.
double CampoCliente(int32_t codice, int def, RecArchivio* a = ArchClienti) {
  ELEM* e = TrovaElementoCodice(a->PE, codice);
  if (!e || !ApriArchivio(a, true, true)) return NAN;
  std::string t;
  LeggiAnagrafica(a, e->NUM_REC, t);
  CHIUDI_ARC_REC(a);
  double v = 0;
  EstraiValoreCampo(a, v, t, TrovaCampoDef(a, def));
  return v;
}

// A counterpart's statement as it is on disk: debit less credit, and whether it has movements.
std::pair<double, bool> Estratto(RecArchivio* a, int32_t codice) {
  ELEM* e = TrovaElementoCodice(a->PE, codice);
  if (!e) return {NAN, false};
  CaricaChiaviEC(a, false, false);
  double saldo = 0;
  bool movimenti = false;
  if (CaricaEC(a, e))
    for (const RecMovEstC& r : StatoEstC.ListaEC) {
      saldo += r.Dare - r.Avere;
      movimenti = true;
    }
  LiberaEC();
  return {saldo, movimenti};
}

// The kind the sales postings give an invoice's due dates: its number, and its series after the
// first ("E.01 [B]").
std::string TipoScadenze(int32_t numero, int serie = 0) {
  const std::string n = std::to_string(numero);
  return "E." + (n.size() == 1 ? "0" + n : n) +
         (serie ? " [" + std::string(1, CalcolaLetteraBollettario(serie)) + "]" : std::string());
}

// The supplier's number the simulator types on its purchase invoice FAn ("FA/n") or credit note NFn
// ("NF/n"), and the kind the purchase posting gives its due dates: that number, which the purchase
// documents carry as text.
std::string NumeroAcquisto(const std::string& nome) { return nome.substr(0, 2) + "/" + nome.substr(2); }
std::string TipoScadenzeAcquisto(const std::string& nome) { return "R." + NumeroAcquisto(nome); }

// A row on the cash account, dated today, as the model keeps it.
void RigaCassa(ModelloConti& c, TDateTime oggi, const std::string& codice, double importo) {
  int a = 0, me = 0, g = 0;
  DecodeDate(oggi, a, me, g);
  c.cassa.push_back({"R" + std::to_string(++c.righeCassa), g, me, a, codice, importo});
}
// The month's receipts and payments of the cash account in year anno from the model's rows.
std::pair<std::array<double, 13>, std::array<double, 13>> TotaliCassa(const ModelloConti& c, int anno) {
  std::array<double, 13> e{}, u{};
  for (const ModelloConti::RigaCassa& r : c.cassa)
    if (r.anno == anno) (r.codice[0] == 'E' ? e : u)[static_cast<size_t>(r.mese)] += r.importo;
  return {e, u};
}
// The active cash-journal account: "Cassa", in the month and year given.
void AttivaCassa(int mese, int anno) {
  UltPnot.PnotNumeroConto = kCassa;
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  PrimaNota.MeseAttivo = mese;
  PrimaNota.AnnoAttivo = anno;
}
// The key of a month's figure of the cash in the rebuilds' maps: "E3.2025", "U12.2026".
std::string ChiaveMese(const char* k, size_t mese, int anno) { return k + std::to_string(mese) + "." + std::to_string(anno); }

// A statement of archive a (clients and agents, or suppliers) opened, its "Calcola Saldo" page on
// the date given (0: the one proposed), "Calcola e Riporta Saldo" with every registration and the
// balance carried, "OK". The date it proposed.
TDateTime CalcolaERiportaSaldo(RecArchivio* a, ELEM* e, TDateTime data) {
  TDateTime proposta = 0;
  qortest::Script<TFormEstCon>([data, &proposta](TFormEstCon& f) {
    f.PageControl1.ActivePage = &f.TabSheet_Saldo;
    proposta = f.DateTimePicker_Saldo.Date();
    if (data != 0) f.DateTimePicker_Saldo.Date = data;
    f.CheckBox_Saldo.Checked = true;
    f.RadioGroup_Canc.ItemIndex = 0;
    f.BitBtn10.Click();
    f.BitBtn1.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriEstrattoContoElemento(a, e, true, false);
  ModalDriver::Reset();
  return proposta;
}

}  // namespace

// The summary of the invoices of year anno and series serie, every one chosen (sim/NegozioPagamenti.cpp
// too).
void RiepilogoTutti(int anno, int serie = 0) {
  qortest::Script<TFormRiepDt>([anno, serie](TFormRiepDt& f) {
    f.RadioButton_Tutti.Checked = true;
    f.RadioGroup_Boll.ItemIndex = serie;
    f.RadioGroup_BollClick(nullptr);
    f.SpinEdit_Anno.Value = anno;
    f.BitBtn_Ok.Click();
  });
}
// The names of the documents of the earliest year among v (year, name), in v's order.
std::vector<std::string> DelPrimoAnno(const std::vector<std::pair<int, std::string>>& v) {
  int primo = 0;
  for (const auto& [anno, k] : v)
    if (primo == 0 || anno < primo) primo = anno;
  std::vector<std::string> nomi;
  for (const auto& [anno, k] : v)
    if (anno == primo) nomi.push_back(k);
  return nomi;
}
// The names of one summary's documents among v (year, series, name): those of the earliest year,
// of one of the series they are in, drawn.
std::vector<std::string> DiUnRiepilogo(Dado& d, const std::vector<std::tuple<int, int, std::string>>& v) {
  int primo = 0;
  for (const auto& [anno, serie, k] : v)
    if (primo == 0 || anno < primo) primo = anno;
  std::set<int> serie;
  for (const auto& [anno, s, k] : v)
    if (anno == primo) serie.insert(s);
  if (serie.empty()) return {};
  auto it = serie.begin();
  std::advance(it, d.Intero(0, static_cast<int>(serie.size()) - 1));
  std::vector<std::string> nomi;
  for (const auto& [anno, s, k] : v)
    if (anno == primo && s == *it) nomi.push_back(k);
  return nomi;
}
int RigaRiepilogo(TFormRiepil& f, int32_t numero) {
  for (int r = 1; r < f.JvSg.RowCount; ++r)
    if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(1, r))) == numero) return r;
  return -1;
}

// The summary of kind tipo (its choices scripted before) opened, the row of document numero chosen
// and the button pressed (only while it shows, with seVisibile), closed.
void BottoneRiga(TipoDocumento tipo, int32_t numero, TBitBtn TFormRiepil::*bottone, bool seVisibile) {
  qortest::Script<TFormRiepil>([&](TFormRiepil& w) {
    const int r = RigaRiepilogo(w, numero);
    if (r > 0) {
      w.JvSg.Row = r;
      w.JvSgClick();
      if (!seVisibile || (w.*bottone).Visible) (w.*bottone).Click();
    }
    w.BitBtn_Chiudi.Click();
  });
  qortest::Rispondi(true, -1);
  ApriRiepilogo(tipo, 0);
  ModalDriver::Reset();
}

namespace {

// The collection window as every road fills it: the amount, on the statement, in cash on the first
// account ("Cassa") with the movement code given, the commission ticked where it is offered.
void CompilaIncasso(TFormIncDoc& w, double importo, const char* codice) {
  w.CheckBox1.Checked = true;
  w.Edit2.Text = Importo(importo);
  w.Edit2Exit(nullptr);
  w.CheckBox3.Checked = true;
  w.CheckBox_pn1.Checked = true;
  w.CheckBox_pn2.Checked = false;
  w.AggiornaLayout();
  w.ComboBox_pn1.ItemIndex = 0;
  w.Edit_pn1.Text = codice;
  w.Edit2_pn1.Text = Importo(importo);
  if (w.CheckBox2.Visible) w.CheckBox2.Checked = true;
}
// "OK": whether the window took the collection.
bool ConfermaIncasso(TFormIncDoc& w) {
  w.BitBtn1.Click();
  if (w.ModalResult != mrNone) return true;
  w.ModalResult = mrCancel;
  return false;
}
// One document's collection (tipo 1) or payment (5) from the summary's "Reg. Incasso" ("Reg.
// Pagam."): the amount, "a Saldo" or "in Acconto", on the statement and in cash with the movement
// code given, the commission ticked where it is offered. Then "Apri Scadenze": the user marks paid,
// in date order, the document's due dates (kind scadenze; of year anno by their description too
// when annoScadenze, as the sales kind is the number alone) that what it has been paid so far
// (pagato, this one included; marcato of it marked before) covers, all of them when it is settled.
// The summary is opened on the document's year anno and series serie.
struct Registrato {
  bool fatto = false;
  int marcate = 0;     // due dates marked paid now
  double marcato = 0;  // and what they sum to
  // Row r of the due-date card marked paid ("Pagata"), its amount rata.
  void Segna(TFormScaden& w, int r, double rata) {
    w.JvSg.Row = r;
    w.BitBtn_Pagata.Click();
    marcato += rata;
    ++marcate;
  }
};
// The due-date card saved and closed.
void Salva(TFormScaden& w) {
  w.BitBtn2.Click();
  if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
}
Registrato RegistraUno(TipoDocumento tipo, int32_t numero, int anno, double importo, bool saldo, const char* codice,
                       const std::string& scadenze, bool annoScadenze, double pagato, double marcato,
                       int serie = 0) {
  Registrato e;
  qortest::Script<TFormIncDoc>([&](TFormIncDoc& w) {
    CompilaIncasso(w, importo, codice);
    w.RadioButton1.Checked = saldo;
    w.RadioButton2.Checked = !saldo;
    w.CheckBox6.Checked = w.CheckBox6.Visible;
    e.fatto = ConfermaIncasso(w);
  });
  qortest::Script<TFormScScad>([](TFormScScad& w) { w.BitBtn1.Click(); });
  qortest::Script<TFormScaden>([&](TFormScaden& w) {
    for (int r = 1; r < w.JvSg.RowCount && !std::string(w.JvSg.Cells(TFormScaden::kDescrizione, r)).empty(); ++r) {
      if (TogliSpazi(w.JvSg.Cells(TFormScaden::kTipo, r)) != scadenze ||
          (annoScadenze && AnnoScadenza(w.JvSg.Cells(TFormScaden::kDescrizione, r)) != anno))
        continue;
      const double rata = LeggiNumeroOZero(TogliSpazi(w.JvSg.Cells(TFormScaden::kImporto, r)), 12);
      if (TogliSpazi(w.JvSg.Cells(TFormScaden::kPagato, r)) == "P") continue;
      if (!saldo && e.marcato + marcato + rata > pagato + kTolleranza) break;
      e.Segna(w, r, rata);
    }
    Salva(w);
  });
  RiepilogoTutti(anno, serie);
  BottoneRiga(tipo, numero, &TFormRiepil::BitBtn_RegIncasso, false);
  return e;
}

// A collection changed or cancelled from the summary's "Modifica Inc." ("Modifica Pag.") of document
// numero of year anno: the window ticked as the roads register a collection (the statement, the
// cash on "Cassa" with the movement code given, the commission where it is offered), the new
// amount typed ("a Saldo" or "in Acconto") and "Salva", or "Cancella Incasso" (annulla). Then the
// due dates, every one shown: the user unmarks, the latest first, those the new amount pagato no
// longer covers, and marks every one when the document is settled. marcate and marcato count
// what it marked less what it unmarked.
Registrato ModificaUno(TipoDocumento tipo, int32_t numero, int anno, double pagato, bool saldo, bool annulla,
                       const char* codice, const std::string& scadenze, bool annoScadenze, int serie = 0) {
  Registrato e;
  qortest::Script<TFormIncDoc>([&](TFormIncDoc& w) {
    w.CheckBox1.Checked = true;
    w.CheckBox3.Checked = true;
    w.CheckBox_pn1.Checked = true;
    w.AggiornaLayout();
    if (!annulla) {
      w.Edit2.Text = Importo(pagato);
      w.Edit2Exit(nullptr);
      w.Edit2_pn1.Text = Importo(pagato);
    }
    w.ComboBox_pn1.ItemIndex = 0;
    w.Edit_pn1.Text = codice;
    if (w.CheckBox2.Visible) w.CheckBox2.Checked = true;
    w.RadioButton1.Checked = saldo;
    w.RadioButton2.Checked = !saldo;
    w.CheckBox6.Checked = w.CheckBox6.Visible;
    if (annulla) {
      w.Button_canc.Click();
      e.fatto = w.ModalResult != mrNone;
      if (!e.fatto) w.ModalResult = mrCancel;
    } else {
      e.fatto = ConfermaIncasso(w);
    }
  });
  qortest::Script<TFormScScad>([](TFormScScad& w) { w.BitBtn1.Click(); });
  qortest::Script<TFormScaden>([&](TFormScaden& w) {
    std::vector<std::pair<int, double>> segnate, libere;  // row, amount
    for (int r = 1; r < w.JvSg.RowCount && !std::string(w.JvSg.Cells(TFormScaden::kDescrizione, r)).empty(); ++r) {
      if (TogliSpazi(w.JvSg.Cells(TFormScaden::kTipo, r)) != scadenze ||
          (annoScadenze && AnnoScadenza(w.JvSg.Cells(TFormScaden::kDescrizione, r)) != anno))
        continue;
      const double rata = LeggiNumeroOZero(TogliSpazi(w.JvSg.Cells(TFormScaden::kImporto, r)), 12);
      (TogliSpazi(w.JvSg.Cells(TFormScaden::kPagato, r)) == "P" ? segnate : libere).emplace_back(r, rata);
    }
    double somma = 0;
    for (const auto& [r, rata] : segnate) somma += rata;
    while (!segnate.empty() && std::fabs(somma) > std::fabs(pagato) + kTolleranza) {
      const auto [r, rata] = segnate.back();
      segnate.pop_back();
      w.JvSg.Row = r;
      w.JvSg.Col = TFormScaden::kPagato;
      w.JvSg.Cells(TFormScaden::kPagato, r) = "";
      uint16_t invio = VK_RETURN;
      w.JvSgKeyDown(&w.JvSg, invio, TShiftState{});
      somma -= rata;
      e.marcato -= rata;
      --e.marcate;
    }
    if (saldo && !annulla)
      for (const auto& [r, rata] : libere) e.Segna(w, r, rata);
    Salva(w);
  });
  // Every invoice of the year, collected or not: one collected whole is among them.
  qortest::Script<TFormRiepDt>([anno, serie](TFormRiepDt& f) {
    f.RadioButton_Tutti.Checked = true;
    f.RadioGroup_Boll.ItemIndex = serie;
    f.RadioGroup_BollClick(nullptr);
    f.SpinEdit_Anno.Value = anno;
    f.RadioGroup_Incassati.ItemIndex = 0;
    f.AggiornaOpzioni(nullptr);
    f.BitBtn_Ok.Click();
  });
  BottoneRiga(tipo, numero, &TFormRiepil::BitBtn_ModIncasso, true);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return e;
}

}  // namespace

// The print pass of a sales invoice or credit note ("Effettua solo aggiornamento") with "Estratto
// Conto" and "Scadenzario Clienti" ticked, and "Magazzino" when asked: the print of the document's
// own year, last year's too.
uint8_t SimulatoreTest::RegistraStampa(int32_t numero, int anno, bool magazzino, int serie) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(serie);
  DocAttivo.AnnoLavoro = anno;
  // As the print window does when it opens: the kind's own settings, whatever was open before.
  LeggiParametriDocumento(CreaNomeFileSysDoc(1));
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  s = RecScelteStampaDoc{};
  s.Magazzino = magazzino;
  s.EstrattoConto = s.Scadenzario = true;
  s.Singolo = true;
  s.Numero = numero;
  StatoFattSt.VerboAggiorno = StatoFattSt.SoloAggiornamento = true;
  ModalDriver::Reset();
  qortest::Rispondi(true, -1);  // a client's first statement; a document whose stock went already
  StampaRegistraDocumenti("m.Pdp", true, false, false);
  StatoFattSt.VerboAggiorno = StatoFattSt.SoloAggiornamento = false;
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  return Leggi(1, numero, anno, serie).testata.Aggiornamenti;
}

// --- The commission each collection earns. ----------------------------------------------------

double SimulatoreTest::ProvvigioneIncasso(const FatturaModello& f, double quota) {
  double intera = 0;
  if (!f.agente.empty()) {
    switch (imp.provvigioni) {
      case 1: {
        // Each line its item's percent, of what the line bills after the header's discounts: the
        // taxable shared among the lines as they were typed.
        double lordo = 0, provv = 0;
        for (const RigaModello& r : f.righe) {
          lordo += r.quantita * r.prezzo;
          provv += r.quantita * r.prezzo * PercentoDi(kPercentoArticoli, r.articolo) / 100;
        }
        intera = lordo != 0 ? provv * f.imponibile / lordo : 0;
        break;
      }
      case 2: intera = f.imponibile * PercentoAgente(f.agente) / 100; break;
      case 3: intera = f.imponibile * PercentoDi(kPercentoClienti, f.cliente) / 100; break;
      default: break;
    }
  }
  const double prima = m.conti.quota[Chiave(f)], ora = std::clamp(quota, 0.0, 1.0);
  m.conti.quota[Chiave(f)] = ora;
  return Cent(intera * ora) - Cent(intera * prima);
}

// --- Setup. ------------------------------------------------------------------------------------

void SimulatoreTest::PreparaConti() {
  ParametriSys.CalcoloProvvigioni = imp.provvigioni;
  // "Aggiorna anagrafica dagli estratti conto": the balance kept in each client's record.
  ParametriSys.AggiornaAnagDaEstC = 2;
  PrimaNota.SchedaUnicaOk = false;
  // The shipped cash accounts (Cassa first; the counter's 04, 05, 06, 09) and movement codes.
  for (const char* f : {"Conti.Dat", "CodCassa.cmv"})
    ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + f, dati + f));
  for (const char* n : {"RiBaDati.txt", "RiBaDett.txt"}) ASSERT_TRUE(CopyFile(kRisorse + "/" + n, dir + n));
  // The clients' and the suppliers' due-date registers.
  LiberaCodiciScadenzari();
  auto* r = new CodS;
  r->Codice = 1, r->Descr = "Clienti";
  auto* r2 = new CodS;
  r2->Codice = 2, r2->Descr = "Fornitori";
  r->Psucc = r2;
  r2->Pprec = r;
  ListeScadenze.PrimoScadenzario = r;
  ListeScadenze.UltimoScadenzario = r2;
  ASSERT_TRUE(SalvaCodiciScadenzari());
  LiberaCodiciScadenzari();
  // The supplier keeps the balance of its statement in its record too, as the clients do.
  qortest::ArchivioProva fornitori("FORNITOR", AFornitori7, {{"Ragione Sociale", 30, 1}, {"Saldo", 14, 14, true, 12, true}});
  fornitori.NumeroArchivio(2).ElementoCampi({"Fornitore Uno"});
  ASSERT_TRUE(fornitori.Scrivi());
  delete ArchFornitori;
  ArchFornitori = fornitori.Carica();
  // What a bank needs of each debtor, and the percents the commission modes read.
  for (const ClienteIniziale& c : kClienti) {
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, c.codice);
    ASSERT_NE(e, nullptr);
    for (const auto& [def, v] : std::vector<std::pair<int, std::string>>{{3, "Via Roma 1"},
                                                                         {4, "Milano"},
                                                                         {5, "MI"},
                                                                         {6, "20100"},
                                                                         {33, "Credito Lombardo"},
                                                                         {34, "05034"},
                                                                         {35, "11101"},
                                                                         {9, "12345670017"}})
      ScriviCampoElemento(ArchClienti, e, def, v);
    if (imp.provvigioni == 3) ScriviCampoElemento(ArchClienti, e, 38, Numero(PercentoDi(kPercentoClienti, c.nome)));
  }
  if (imp.provvigioni == 1)
    for (const Percento& p : kPercentoArticoli)
      if (ELEM* e = CercaArticolo(m.codice[p.nome], 1)) ScriviCampoElemento(ArchArticoli, e, 43, Numero(p.percento));
}

// --- The operations. ---------------------------------------------------------------------------

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniConti() {
  std::vector<Operazione> v;
  // The print pass of an invoice, "Magazzino" ticked when its stock is not posted yet.
  auto registra = [this](FatturaModello& f) {
    const bool magazzino = !f.postata;
    const uint8_t fatti = RegistraStampa(f.numero, f.anno, magazzino, f.serie);
    if (magazzino && (fatti & 1)) {
      f.postata = true;
      // A deferred invoice's goods left with their delivery notes.
      if (!f.differita)
        for (const RigaModello& r : f.righe) m.giacenza[r.articolo] -= r.quantita;
    }
    // The statement and due dates posted: what the header shows as the posting's bits.
    if (fatti & 2) {
      m.conti.registrata[Chiave(f)] = true;
      m.conti.saldo[f.cliente] += f.totale;
    }
  };

  // An invoice typed with a payment code (instalments) and posted to stock, statement and due dates.
  v.push_back({"fattura a rate", 4,
               [this](Dado& d) {
                 return Passo{"fattura a rate",
                              {"F" + std::to_string(m.prossimaFattura), kClienti[d.Intero(0, 2)].nome,
                               RigheTesto(RigheCasuali(d, 3)), std::to_string(kCodiciPagamento[d.Intero(0, 5)])}};
               },
               [this, registra](const Passo& p) {
                 ++m.prossimaFattura;
                 const auto righe = RigheDaTesto(p.arg[2]);
                 const std::string agente = Cliente(p.arg[1]).agente;
                 const int32_t codice = std::stoi(p.arg[3]);
                 const int32_t n = Digita(1, p.arg[1], righe, [agente, codice](RecTestataDoc& t) {
                   t.Risposte[3] = agente;
                   t.CodiceScadenze = codice;
                 });
                 if (n <= 0) return NonFatto("la fattura " + p.arg[0] + " non è stata salvata");
                 FatturaModello f;
                 f.numero = n;
                 f.anno = AnnoOggi();
                 f.cliente = p.arg[1];
                 f.righe = righe;
                 const Letto l = Leggi(1, n);
                 f.totale = l.testata.TotaleDocumento;
                 f.imponibile = l.testata.TotaleImponibile;
                 f.agente = TogliSpazi(l.testata.Risposte[3]);
                 registra(f);
                 m.fatture[p.arg[0]] = f;
                 return true;
               }});
  // An invoice typed or transferred earlier posted to the statement and the due dates.
  v.push_back({"contabilizza", 4,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const auto& [k, f] : m.fatture)
                   if (!m.conti.registrata[Chiave(f)] && !f.incassata) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 return Passo{"contabilizza", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]}};
               },
               [this, registra](const Passo& p) {
                 auto it = m.fatture.find(p.arg[0]);
                 if (it == m.fatture.end() || m.conti.registrata[Chiave(it->second)] || it->second.incassata) return false;
                 registra(it->second);
                 return true;
               }});
  // One invoice collected from the invoices' summary ("Reg. incasso"): the whole of what it still
  // owes ("a Saldo") or a part ("in Acconto"), on the statement and in cash, the commission
  // ticked; "Apri Scadenze" and the due dates the money covers marked paid.
  v.push_back({"incasso", 6,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const auto& [k, f] : m.fatture)
                   if (m.conti.registrata[Chiave(f)] && !f.incassata) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 const std::string k = v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
                 return Passo{"incasso", {k, d.Moneta(50) ? "saldo" : "quarti:" + std::to_string(d.Intero(1, 3))}};
               },
               [this](const Passo& p) { return IncassoDocumento(p); }});
  // A free movement on a client's statement ("Registra Movimento"): money received in cash
  // ("in avere") or a charge ("in dare", no cash).
  v.push_back({"movimento", 3,
               [](Dado& d) {
                 return Passo{"movimento", {kClienti[d.Intero(0, 2)].nome, std::to_string(d.Intero(1, 40) * 5),
                                            d.Moneta(60) ? "avere" : "dare"}};
               },
               [this](const Passo& p) { return MovimentoLibero(1, p.arg[0], std::stod(p.arg[1]), p.arg[2] == "avere"); }});
  // A payment to the supplier from the cash ("Registra Movimento", supplier side, "in dare").
  v.push_back({"pagamento", 2,
               [](Dado& d) { return Passo{"pagamento", {"S1", std::to_string(d.Intero(1, 30) * 10)}}; },
               [this](const Passo& p) { return MovimentoLibero(2, p.arg[0], std::stod(p.arg[1]), false); }});
  // A RiBa run: open invoices gathered in the summary's "Ricevute Bancarie", "Crea RiBa", the
  // bank's file written from the window.
  v.push_back({"riba", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 // One summary shows one year of one series: the invoices of the earliest year still
                 // open, of one of their series.
                 // A bank collects what is still owed: an invoice that owes nothing is not put in a RiBa
                 // run (the program refuses a run of nothing).
                 std::vector<std::tuple<int, int, std::string>> aperte;
                 for (const auto& [k, f] : m.fatture)
                   if (m.conti.registrata[Chiave(f)] && !f.incassata && Cent(f.totale - m.conti.incassato[Chiave(f)]) != 0)
                     aperte.emplace_back(f.anno, f.serie, k);
                 const std::vector<std::string> v = DiUnRiepilogo(d, aperte);
                 if (v.empty()) return std::nullopt;
                 const int n = d.Intero(1, std::min<int>(3, static_cast<int>(v.size())));
                 std::set<std::string> scelte;
                 while (static_cast<int>(scelte.size()) < n)
                   scelte.insert(v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]);
                 return Passo{"riba", std::vector<std::string>(scelte.begin(), scelte.end())};
               },
               [this](const Passo& p) { return RiBa(p); }});
  // A row typed in the month card of the cash ("Prima Nota", this month), "OK".
  v.push_back({"riga di cassa", 3,
               [](Dado& d) {
                 static const char* kCodici[] = {"E0001", "E0002", "U0001", "U0002"};
                 return Passo{"riga di cassa", {kCodici[d.Intero(0, 3)], Numero(d.Intero(100, 50000) / 100.0)}};
               },
               [this](const Passo& p) {
                 int a = 0, me = 0, g = 0;
                 DecodeDate(m.oggi, a, me, g);
                 const bool entrata = p.arg[0][0] == 'E';
                 const double importo = std::stod(p.arg[1]);
                 AttivaCassa(me, a);
                 qortest::Script<TFormScheda>([&](TFormScheda& f) {
                   const int r = UltimaRigaUsata(f.JvSg) + 1;
                   const std::vector<std::string> celle{std::to_string(g), p.arg[0], "Riga " + p.arg[0],
                                                        entrata ? Importo(importo) : "", entrata ? "" : Importo(importo)};
                   for (size_t c = 0; c < celle.size(); ++c) f.JvSg.EditCell(static_cast<int>(c), r, celle[c]);
                   f.ToolButton_Ok.Click();
                   if (f.ModalResult == mrNone) f.Close();
                 });
                 qortest::Rispondi(true, -1);
                 const bool salvata = ApriSchedaMensile();
                 ModalDriver::Reset();
                 if (salvata) RigaCassa(m.conti, m.oggi, p.arg[0], importo);
                 return true;
               }});
  // A row of the cash moved to another month's card (the card's pop-up "Sposta Riga attiva su ...").
  v.push_back({"sposta riga", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 // Any other month of the row's year: a day every month has.
                 std::vector<const ModelloConti::RigaCassa*> v;
                 for (const auto& r : m.conti.cassa)
                   if (r.giorno <= 28) v.push_back(&r);
                 if (v.empty()) return std::nullopt;
                 const auto* r = v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
                 int verso = d.Intero(1, 11);
                 if (verso >= r->mese) ++verso;
                 return Passo{"sposta riga", {r->nome, std::to_string(verso)}};
               },
               [this](const Passo& p) { return SpostaRigaCassa(p.arg[0], std::stoi(p.arg[1])); }});
  // "Modifica rapida delle registrazioni" of the cash: one code into another from the first of a
  // month to today.
  v.push_back({"modifica rapida", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 static const char* kCodici[] = {"E0001", "E0002", "U0001", "U0002"};
                 int a = 0, me = 0, g = 0;
                 DecodeDate(m.oggi, a, me, g);
                 const int da = d.Intero(0, 3);
                 const int in = (da + d.Intero(1, 3)) % 4;
                 return Passo{"modifica rapida", {kCodici[da], kCodici[in], std::to_string(d.Intero(1, me))}};
               },
               [this](const Passo& p) {
                 int a = 0, me = 0, g = 0;
                 DecodeDate(m.oggi, a, me, g);
                 const int dalMese = std::stoi(p.arg[2]);
                 if (dalMese > me) return false;
                 AttivaCassa(me, a);
                 bool fatta = false;
                 qortest::Script<TFormpModDaa>([&](TFormpModDaa& f) {
                   f.DateTimePicker1.Pick(EncodeDate(a, dalMese, 1));
                   f.DateTimePicker2.Pick(EncodeDate(a, me, g));
                   f.RadioButton1.Checked = true;
                   f.Edit1.Text = p.arg[0];
                   f.Edit2.Text = p.arg[1];
                   f.BitBtn1.Click();
                   fatta = std::string(f.Label6.Caption).rfind("Modificat", 0) == 0 ||
                           std::string(f.Label6.Caption) == "Nessuna registrazione trovata";
                   f.BitBtn3.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriModificaRegistrazioni("", true, 0);
                 ModalDriver::Reset();
                 if (!fatta) return NonFatto("\"Modifica rapida\" non ha modificato le registrazioni");
                 int trovate = 0;
                 for (ModelloConti::RigaCassa& r : m.conti.cassa)
                   if (r.anno == a && r.codice == p.arg[0] && r.mese >= dalMese &&
                       (r.mese < me || (r.mese == me && r.giorno <= g))) {
                     r.codice = p.arg[1];
                     ++trovate;
                   }
                 // No row of that code in the months: nothing to change, as the model expects.
                 if (trovate == 0) m.rifiuto = true;
                 return true;
               }});
  // The invoices and credit notes posted to the statements and not collected or refunded in full;
  // the purchase invoices alike. One summary shows one year of one series: those of the earliest
  // year still open (the invoices of one of their series).
  auto fattureAperte = [this](Dado& d) {
    std::vector<std::tuple<int, int, std::string>> v;
    for (const auto& [k, f] : m.fatture)
      if (m.conti.registrata[Chiave(f)] && !f.incassata) v.emplace_back(f.anno, f.serie, k);
    for (const auto& [k, nc] : m.conti.note)
      if (!nc.rimborsata) v.emplace_back(nc.anno, 0, k);
    return DiUnRiepilogo(d, v);
  };
  auto acquistiAperti = [this] {
    std::vector<std::pair<int, std::string>> v;
    for (const auto& [k, a] : m.conti.acquisti)
      if (a.registrata && !a.saldata) v.emplace_back(a.anno, k);
    return DelPrimoAnno(v);
  };
  // A run over two or three of the open documents v: how much of what they owe it takes ("saldo",
  // or one to three quarters of it) and how it is registered ("unica", per "documento", per
  // document with the statement "suddiviso").
  auto multiplo = [](const char* op, Dado& d, const std::vector<std::string>& v) -> std::optional<Passo> {
    if (v.size() < 2) return std::nullopt;
    static const char* kModi[] = {"unica", "documento", "suddiviso"};
    Passo p{op, {d.Moneta(60) ? "saldo" : "quarti:" + std::to_string(d.Intero(1, 3)), kModi[d.Intero(0, 2)]}};
    const int n = d.Intero(2, std::min<int>(3, static_cast<int>(v.size())));
    std::set<std::string> scelte;
    while (static_cast<int>(scelte.size()) < n) scelte.insert(v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]);
    p.arg.insert(p.arg.end(), scelte.begin(), scelte.end());
    return p;
  };
  // Several posted invoices, of one client or of several, credit notes among them, collected in one
  // run of the summary ("Incassa documenti"), on the statements and in cash, the commissions ticked.
  v.push_back({"incasso multiplo", 4,
               [multiplo, fattureAperte](Dado& d) { return multiplo("incasso multiplo", d, fattureAperte(d)); },
               [this](const Passo& p) { return IncassoMultiplo(1, p); }});
  // A credit note refunded from the invoices' summary ("Reg. Incasso", "a Saldo"): on the client's
  // statement, out of the cash; its due dates marked paid.
  v.push_back({"rimborso", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const auto& [k, nc] : m.conti.note)
                   if (!nc.rimborsata) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 return Passo{"rimborso", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]}};
               },
               [this](const Passo& p) {
                 auto it = m.conti.note.find(p.arg[0]);
                 if (it == m.conti.note.end() || it->second.rimborsata) return false;
                 NotaModello& nc = it->second;
                 const Registrato e =
                     RegistraUno(1, nc.numero, nc.anno, nc.totale, true, "U0001", TipoScadenze(nc.numero), true, 0, 0);
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 if (!e.fatto) return true;
                 nc.rimborsata = true;
                 nc.pagate = e.marcate;
                 m.conti.saldo[nc.cliente] += nc.totale;
                 RigaCassa(m.conti, m.oggi, "U0001", nc.totale);
                 ControllaIncasso(1, nc.numero, nc.anno, -nc.totale, true);
                 return true;
               }});
  // A purchase invoice typed with a payment code and posted from its detail window with
  // "Magazzino", "Estratto Conto" and "Scadenze" ticked ("Contabilizza doc. (M/E/S)").
  v.push_back({"fattura fornitore", 4,
               [this](Dado& d) {
                 std::vector<RigaModello> righe = RigheCasuali(d, 3);
                 for (RigaModello& r : righe) r.prezzo /= 2;  // the supplier's cost: half the sale price
                 return Passo{"fattura fornitore", {"FA" + std::to_string(m.conti.prossimoAcquisto), RigheTesto(righe),
                                                    std::to_string(kCodiciPagamento[d.Intero(0, 5)])}};
               },
               [this](const Passo& p) { return FatturaFornitore(p); }});
  // Goods given back to the supplier: its credit note typed as a purchase invoice with the credit
  // note box ticked, a payment code, and posted like one ("Contabilizza doc. (M/E/S)"): the stock
  // goes down, the supplier's statement takes its total as a debit, its due dates are negative.
  v.push_back({"nota fornitore", 2,
               [this](Dado& d) {
                 std::vector<RigaModello> righe = RigheCasuali(d, 2);
                 for (RigaModello& r : righe) r.prezzo /= 2;  // at the cost it was bought at
                 return Passo{"nota fornitore", {"NF" + std::to_string(m.conti.prossimaNotaAcquisto), RigheTesto(righe),
                                                 std::to_string(kCodiciPagamento[d.Intero(0, 5)])}};
               },
               [this](const Passo& p) { return FatturaFornitore(p); }});
  // One purchase invoice paid from the summary of purchase invoices ("Reg. Pagam."), whole or in
  // part, on the statement and out of the cash; its due dates the money covers marked paid.
  v.push_back({"pagamento fattura", 5,
               [acquistiAperti](Dado& d) -> std::optional<Passo> {
                 const std::vector<std::string> v = acquistiAperti();
                 if (v.empty()) return std::nullopt;
                 return Passo{"pagamento fattura", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))],
                                                    d.Moneta(50) ? "saldo" : "quarti:" + std::to_string(d.Intero(1, 3))}};
               },
               [this](const Passo& p) { return PagamentoDocumento(p); }});
  // Several purchase invoices paid in one run ("Paga i documenti").
  v.push_back({"pagamento multiplo", 3,
               [multiplo, acquistiAperti](Dado& d) { return multiplo("pagamento multiplo", d, acquistiAperti()); },
               [this](const Passo& p) { return IncassoMultiplo(5, p); }});
  // A collection these roads typed (of one invoice, or of one of several in a run) changed or
  // cancelled from the invoices' summary ("Modifica Inc."): cancelled ("annulla"), or its amount
  // typed anew, the whole ("saldo") or one to three quarters of the invoice's total, with the
  // options it was registered with; the due dates it no longer covers unmarked. Every figure it
  // moved moves by the difference. The purchase side alike ("Modifica Pag.").
  auto modificabili = [this](TipoDocumento tipo) {
    std::vector<std::string> v;
    if (tipo == 1) {
      for (const auto& [k, f] : m.fatture) {
        const int32_t c = Chiave(f);
        auto i = m.conti.incassato.find(c);
        if (i == m.conti.incassato.end() || i->second <= 0 || !m.conti.giornoIncasso.count(c)) continue;
        // Collected whole by another road after these: not what the model registered.
        if (f.incassata && !Uguali(i->second, f.totale)) continue;
        v.push_back(k);
      }
    } else {
      for (const auto& [k, a] : m.conti.acquisti)
        if (!a.nota && a.registrata && a.pagato > 0 && a.giornoPagato > 0) v.push_back(k);
    }
    return v;
  };
  auto disegnaModifica = [modificabili](const char* op, TipoDocumento tipo, Dado& d) -> std::optional<Passo> {
    const std::vector<std::string> v = modificabili(tipo);
    if (v.empty()) return std::nullopt;
    const std::string k = v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
    const int modo = d.Intero(0, 4);
    return Passo{op, {k, modo == 0 ? "annulla" : modo == 4 ? "saldo" : "quarti:" + std::to_string(modo)}};
  };
  v.push_back({"modifica incasso", 4, [disegnaModifica](Dado& d) { return disegnaModifica("modifica incasso", 1, d); },
               [this](const Passo& p) { return ModificaIncasso(1, p); }});
  v.push_back({"modifica pagamento", 3,
               [disegnaModifica](Dado& d) { return disegnaModifica("modifica pagamento", 5, d); },
               [this](const Passo& p) { return ModificaIncasso(5, p); }});
  // A collection changed and the change taken back in the same window ("Modifica Inc." twice, the
  // amount and "a Saldo" or "in Acconto" typed as they were): every figure is as it was.
  v.push_back({"ripristina incasso", 3,
               [disegnaModifica](Dado& d) -> std::optional<Passo> {
                 auto p = disegnaModifica("ripristina incasso", 1, d);
                 if (p && p->arg[1] == "annulla") p->arg[1] = "quarti:2";
                 return p;
               },
               [this](const Passo& p) {
                 auto it = m.fatture.find(p.arg[0]);
                 if (it == m.fatture.end()) return false;
                 const FatturaModello f = it->second;
                 const int32_t k = Chiave(f);
                 if (!m.conti.incassato.count(k) || !m.conti.giornoIncasso.count(k)) return false;
                 const double prima = m.conti.incassato[k];
                 auto figure = [&] {
                   const Letto l = Leggi(1, f.numero, f.anno, f.serie);
                   DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                   std::string t = "incassato " + Importo(l.testata.ImportoPagamento) +
                                   (l.testata.Incassato ? " a saldo" : " in acconto") + "; " + f.cliente + " " +
                                   Importo(Estratto(ArchClienti, Cliente(f.cliente).codice).first);
                   for (const AgenteIniziale& a : kAgenti) t += "; " + std::string(a.codice) + " " + Importo(SaldoAgente(a));
                   int an = 0, me = 0, g = 0;
                   DecodeDate(m.conti.giornoIncasso[k], an, me, g);
                   CaricaSaldi(kCassa, an);
                   t += "; cassa " + std::to_string(me) + "/" + std::to_string(an) + " " +
                        Importo(PrimaNota.EntrateMese[static_cast<size_t>(me)]) + "/" +
                        Importo(PrimaNota.UsciteMese[static_cast<size_t>(me)]);
                   return t;
                 };
                 const std::string avanti = figure();
                 if (!ModificaIncasso(1, p)) return false;
                 const Passo indietro{"modifica incasso", {p.arg[0], f.incassata ? "saldo" : "importo:" + Numero(prima)}};
                 ModificaIncasso(1, indietro);
                 const std::string dopo = figure();
                 if (dopo != avanti)
                   m.rotture.push_back({0, "incasso modificato e ripristinato",
                                        p.arg[0] + " " + p.arg[1] + " e ritorno a " + Importo(prima) + ": prima " + avanti +
                                            "\ndopo " + dopo});
                 return true;
               }});
  // After the year's turn a statement's last year closed: "Calcola Saldo" opened on the proposed
  // date (31 December of last year), "Calcola e Riporta Saldo" with every registration, "OK". Last
  // year's registrations become one "Saldo precedente": the balance stays, and so does every figure
  // the model keeps. The supplier's statement ("S1") the same way, from the suppliers' archive.
  v.push_back({"riporta saldo", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 if (AnnoOggi() == kAnno) return std::nullopt;
                 std::vector<std::string> v;
                 for (const std::string& chi : ConEstratto())
                   if (!m.saldiRiportati.count(chi + "/" + std::to_string(AnnoOggi()))) v.push_back(chi);
                 if (v.empty()) return std::nullopt;
                 return Passo{"riporta saldo", {v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))]}};
               },
               [this](const Passo& p) {
                 const std::string& chi = p.arg[0];
                 const std::vector<std::string> con = ConEstratto();
                 if (AnnoOggi() == kAnno || std::find(con.begin(), con.end(), chi) == con.end()) return false;
                 RecArchivio* a = chi == "S1" ? ArchFornitori : ArchClienti;
                 ELEM* e = TrovaElementoCodice(a->PE, chi == "S1" ? 1 : CodiceInterno(chi));
                 if (!e) return false;
                 // The carry moves last year's registrations onto one line: the turnover in the
                 // record ("Fatturato Complessivo") stays what the invoices came to.
                 const double fatturato = CampoCliente(e->CodiceInt, 15, a);
                 const TDateTime data = CalcolaERiportaSaldo(a, e, 0);
                 const double dopo = CampoCliente(e->CodiceInt, 15, a);
                 if (!std::isnan(fatturato) && !Uguali(fatturato, dopo))
                   m.rotture.push_back({0, "cambio anno", chi + ": \"Fatturato Complessivo\" " + Importo(fatturato) +
                                                              " prima di \"Calcola Saldo\", " + Importo(dopo) + " dopo"});
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 m.saldiRiportati.insert(chi + "/" + std::to_string(AnnoOggi()));
                 if (std::floor(data) != EncodeDate(AnnoOggi() - 1, 12, 31)) {
                   int a = 0, me = 0, g = 0;
                   DecodeDate(data, a, me, g);
                   m.rotture.push_back({0, "cambio anno", chi + ": \"Calcola Saldo\" propone il " + FormattaData(g, me, a) +
                                                              ", non il 31/12/" + std::to_string(AnnoOggi() - 1)});
                 }
                 return true;
               }});
  return v;
}

bool SimulatoreTest::FatturaFornitore(const Passo& p) {
  const bool nota = p.arg[0].rfind("NF", 0) == 0;
  ++(nota ? m.conti.prossimaNotaAcquisto : m.conti.prossimoAcquisto);
  const auto righe = RigheDaTesto(p.arg[1]);
  const int32_t codice = std::stoi(p.arg[2]);
  const std::string numero = NumeroAcquisto(p.arg[0]);
  std::string mostrato;
  const int32_t n = DigitaAcquisto(
      5, righe,
      [&](TFormMfat3& d) {
        // Enter on the last line's VAT, as the user leaves the grid: the window works out the
        // totals and the instalments.
        d.JvSg.Row = static_cast<int>(righe.size());
        d.JvSg.Col = colIva;
        uint16_t invio = VK_RETURN;
        d.JvSgKeyDown(&d.JvSg, invio, TShiftState{});
        d.CheckBox_Mag.Checked = d.CheckBox_ec.Checked = d.CheckBox_Sc.Checked = true;
        d.CheckBox_Pn.Checked = d.CheckBox_conf.Checked = false;
        AbilitaContabilizzazione();
        mostrato = d.EditTotale.Text;
        d.BtnContabilizza.Click();
      },
      [codice, numero, nota](RecTestataDoc& t) {
        t.SottoTipo = 3;  // "Fattura Immediata": it brings the goods (a credit note takes them back)
        t.NumeroDocTesto = numero;
        t.CodiceScadenze = codice;
        t.NotaCredito = nota ? 1 : 0;
      });
  if (n <= 0) return NonFatto("la fattura di acquisto " + p.arg[0] + " non è stata salvata");
  const Letto l = Leggi(5, n);
  const uint8_t fatti = l.testata.Aggiornamenti;
  if (fatti & 1)
    for (const RigaModello& r : righe) m.giacenza[r.articolo] += nota ? -r.quantita : r.quantita;
  AcquistoModello a;
  a.numero = n;
  a.nota = nota;
  a.anno = AnnoOggi();
  a.totale = LeggiNumeroOZero(TogliSpazi(mostrato), 12);
  // Bought on credit: the supplier's statement takes the total the window showed, a credit note's
  // as what the supplier owes back.
  a.registrata = (fatti & 2) != 0;
  a.scadenze = (fatti & 8) != 0;
  if (a.registrata) m.conti.saldo["S1"] += nota ? a.totale : -a.totale;
  // The document saved holds the total its posting took.
  if (!Uguali(l.testata.TotaleDocumento, a.totale))
    m.rotture.push_back({0, "totale della fattura di acquisto",
                         std::string(nota ? "nota di credito del fornitore " : "fattura di acquisto ") +
                             std::to_string(n) + ": totale salvato " +
                             Importo(l.testata.TotaleDocumento) + ", \"Totale\" contabilizzato " + Importo(a.totale)});
  m.conti.acquisti[p.arg[0]] = a;
  return true;
}

bool SimulatoreTest::SpostaRigaCassa(const std::string& nome, int verso) {
  ModelloConti::RigaCassa* riga = nullptr;
  for (ModelloConti::RigaCassa& r : m.conti.cassa)
    if (r.nome == nome) riga = &r;
  if (!riga || riga->mese == verso) return false;
  AttivaCassa(riga->mese, riga->anno);
  bool spostata = false;
  const int anno = riga->anno;
  qortest::Script<TFormScScheda>([verso, anno](TFormScScheda& d) {
    d.ComboBox1.ItemIndex = d.ComboBox1.Items.IndexOf("Cassa");
    d.RadioGroup1.ItemIndex = verso - 1;
    d.SpinEdit1.Value = anno;
    d.BitBtn1.Click();
  });
  qortest::Script<TFormScheda>([&](TFormScheda& f) {
    // The user finds the row by its day, code and amount.
    for (int r = 1; r <= UltimaRigaUsata(f.JvSg); ++r) {
      const bool entrata = riga->codice[0] == 'E';
      if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(0, r))) != riga->giorno ||
          TogliSpazi(f.JvSg.Cells(1, r)) != riga->codice ||
          !Uguali(LeggiNumeroOZero(TogliSpazi(f.JvSg.Cells(entrata ? 3 : 4, r)), 12), riga->importo))
        continue;
      f.JvSg.Row = r;
      spostata = TrasferisciRigheScheda(f, true, true);
      break;
    }
    if (f.ModalResult == mrNone) f.Close();
  });
  qortest::Rispondi(true, -1);
  ApriSchedaMensile();
  ModalDriver::Reset();
  if (spostata) riga->mese = verso;
  return true;
}

bool SimulatoreTest::IncassoDocumento(const Passo& p) {
  auto it = m.fatture.find(p.arg[0]);
  if (it == m.fatture.end() || !m.conti.registrata[Chiave(it->second)] || it->second.incassata) return false;
  FatturaModello& f = it->second;
  const double resto = Cent(f.totale - m.conti.incassato[Chiave(f)]);
  const bool saldo = p.arg[1] == "saldo";
  const double importo = saldo ? resto : Cent(resto * std::stoi(p.arg[1].substr(7)) / 4);
  if (!saldo && (importo <= 0 || importo >= resto)) return false;
  const double pagato = m.conti.incassato[Chiave(f)] + importo;
  const Registrato e = RegistraUno(1, f.numero, f.anno, importo, saldo, "E0001", TipoScadenze(f.numero, f.serie), true,
                                   pagato, m.conti.pagateImporto[Chiave(f)], f.serie);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!e.fatto) return true;
  m.conti.incassato[Chiave(f)] = pagato;
  m.conti.pagate[Chiave(f)] += e.marcate;
  m.conti.pagateImporto[Chiave(f)] += e.marcato;
  m.conti.giornoIncasso[Chiave(f)] = std::floor(m.oggi);
  m.conti.saldo[f.cliente] -= importo;
  RigaCassa(m.conti, m.oggi, "E0001", importo);
  if (imp.provvigioni != 0 && !f.agente.empty())
    m.provvigioni[f.agente] += ProvvigioneIncasso(f, saldo ? 1 : pagato / f.totale);
  f.incassata = saldo;
  ControllaIncasso(1, f.numero, f.anno, pagato, saldo, f.serie);
  return true;
}

void SimulatoreTest::ControllaIncasso(TipoDocumento tipo, int32_t numero, int anno, double pagato, bool saldo, int serie) {
  const Letto l = Leggi(tipo, numero, anno, serie);
  if ((l.testata.Incassato != 0) == saldo && Uguali(l.testata.ImportoPagamento, pagato)) return;
  const bool vendita = tipo == 1;
  m.rotture.push_back({0, vendita ? "incasso del documento" : "pagamento del documento",
                       std::string(vendita ? "fattura " : "fattura di acquisto ") + std::to_string(numero) +
                           LetteraSerie(serie) + " del " +
                           std::to_string(anno) + ": " + (vendita ? "incassato " : "pagato ") + Importo(l.testata.ImportoPagamento) +
                           (l.testata.Incassato ? " a saldo" : " in acconto") + ", " +
                           (vendita ? "gli incassi registrati " : "i pagamenti registrati ") + Importo(pagato) +
                           (saldo ? " a saldo" : " in acconto")});
}

bool SimulatoreTest::PagamentoDocumento(const Passo& p) {
  auto it = m.conti.acquisti.find(p.arg[0]);
  if (it == m.conti.acquisti.end() || !it->second.registrata || it->second.saldata) return false;
  AcquistoModello& a = it->second;
  // A credit note is refunded whole: the supplier gives its total back, into the cash.
  const double segno = a.nota ? -1 : 1;
  const double resto = Cent(a.totale - segno * a.pagato);
  const bool saldo = a.nota || p.arg[1] == "saldo";
  const double importo = saldo ? resto : Cent(resto * std::stoi(p.arg[1].substr(7)) / 4);
  if (importo <= 0 || (!saldo && importo >= resto)) return false;
  const char* codice = a.nota ? "E0001" : "U0001";
  const Registrato e = RegistraUno(5, a.numero, a.anno, importo, saldo, codice, TipoScadenzeAcquisto(p.arg[0]), false,
                                   a.pagato + segno * importo, a.pagateImporto);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!e.fatto) return true;
  a.pagato += segno * importo;
  a.pagate += e.marcate;
  a.pagateImporto += e.marcato;
  a.saldata = saldo;
  a.giornoPagato = std::floor(m.oggi);
  // Money paid to the supplier: a debit on its statement, a payment out of the cash; a refund the
  // other way.
  m.conti.saldo["S1"] += segno * importo;
  RigaCassa(m.conti, m.oggi, codice, importo);
  ControllaIncasso(5, a.numero, a.anno, a.pagato, saldo);
  return true;
}

// "Modifica Inc." (tipo 1) of an invoice or "Modifica Pag." (5) of a purchase invoice whose
// collection these roads typed: p.arg the document and the new collection ("annulla", "saldo",
// "quarti:k" of the total, "importo:x"). The model moves as a collection of the difference would:
// the statement, the cash row on the day the header keeps, the commission of the new share.
bool SimulatoreTest::ModificaIncasso(TipoDocumento tipo, const Passo& p) {
  const bool vendita = tipo == 1;
  FatturaModello* f = nullptr;
  AcquistoModello* a = nullptr;
  if (vendita) {
    auto it = m.fatture.find(p.arg[0]);
    if (it == m.fatture.end()) return false;
    f = &it->second;
    auto i = m.conti.incassato.find(Chiave(*f));
    if (i == m.conti.incassato.end() || i->second <= 0 || !m.conti.giornoIncasso.count(Chiave(*f))) return false;
    if (f->incassata && !Uguali(i->second, f->totale)) return false;
  } else {
    auto it = m.conti.acquisti.find(p.arg[0]);
    if (it == m.conti.acquisti.end() || it->second.nota || !it->second.registrata || it->second.pagato <= 0 ||
        it->second.giornoPagato <= 0)
      return false;
    a = &it->second;
  }
  const int32_t numero = vendita ? f->numero : a->numero;
  const int anno = vendita ? f->anno : a->anno;
  const double totale = vendita ? f->totale : a->totale;
  const double prima = vendita ? m.conti.incassato[Chiave(*f)] : a->pagato;
  const double giorno = vendita ? m.conti.giornoIncasso[Chiave(*f)] : a->giornoPagato;
  const std::string& modo = p.arg[1];
  const bool annulla = modo == "annulla";
  double nuovo = 0;
  if (modo == "saldo")
    nuovo = totale;
  else if (modo.rfind("quarti:", 0) == 0)
    nuovo = Cent(totale * std::stoi(modo.substr(7)) / 4);
  else if (modo.rfind("importo:", 0) == 0)
    nuovo = std::stod(modo.substr(8));
  const bool saldo = !annulla && Uguali(nuovo, totale);
  const char* codice = vendita ? "E0001" : "U0001";
  const int serie = vendita ? f->serie : 0;
  const Registrato e = ModificaUno(tipo, numero, anno, nuovo, saldo, annulla, codice,
                                   vendita ? TipoScadenze(numero, serie) : TipoScadenzeAcquisto(p.arg[0]), vendita, serie);
  // A document with a collection recorded offers its change in the summary.
  if (!e.fatto) {
    m.rotture.push_back({0, "modifica dell'incasso",
                         std::string(vendita ? "fattura " : "fattura di acquisto ") + std::to_string(numero) + " del " +
                             std::to_string(anno) + ": \"" + (vendita ? "Modifica Inc." : "Modifica Pag.") +
                             "\" non raggiunto dal riepilogo"});
    return true;
  }
  const double differenza = Cent(nuovo - prima);
  if (differenza != 0) RigaCassa(m.conti, giorno, codice, differenza);
  if (vendita) {
    const int32_t k = Chiave(*f);
    m.conti.incassato[k] = nuovo;
    m.conti.pagate[k] += e.marcate;
    m.conti.pagateImporto[k] += e.marcato;
    m.conti.saldo[f->cliente] -= differenza;
    if (imp.provvigioni != 0 && !f->agente.empty())
      m.provvigioni[f->agente] += ProvvigioneIncasso(*f, saldo ? 1 : nuovo / f->totale);
    f->incassata = saldo;
    if (annulla) m.conti.giornoIncasso.erase(k);
  } else {
    a->pagato = nuovo;
    a->pagate += e.marcate;
    a->pagateImporto += e.marcato;
    a->saldata = saldo;
    if (annulla) a->giornoPagato = 0;
    m.conti.saldo["S1"] += differenza;
  }
  ControllaIncasso(tipo, numero, anno, nuovo, saldo, serie);
  return true;
}

// Several documents gathered in the summary's "Incasso multiplo" ("Pagamento multiplo") and
// collected or paid in one run: the whole of what they owe ("saldo") or some quarters of it, in
// one registration ("unica") or per document, the statement split per document ("suddiviso") or
// not; "Incasso relativo a clienti diversi" ticked when the clients differ. One summary shows one
// year: the documents are all of one year, and the summary is opened on it.
bool SimulatoreTest::IncassoMultiplo(TipoDocumento tipo, const Passo& p) {
  const bool vendite = tipo == 1;
  struct Documento {
    int32_t numero = 0;
    int anno = 0;
    int serie = 0;
    std::string chi;
    double totale = 0, prima = 0;  // signed (a credit note's negative), and what was collected of it
    FatturaModello* fattura = nullptr;
    AcquistoModello* acquisto = nullptr;
    NotaModello* nota = nullptr;
  };
  std::vector<Documento> documenti;
  for (size_t i = 2; i < p.arg.size(); ++i) {
    if (vendite && m.conti.note.count(p.arg[i])) {
      NotaModello& nc = m.conti.note[p.arg[i]];
      if (nc.rimborsata) return false;
      documenti.push_back({nc.numero, nc.anno, 0, nc.cliente, -nc.totale, 0, nullptr, nullptr, &nc});
    } else if (vendite) {
      auto it = m.fatture.find(p.arg[i]);
      if (it == m.fatture.end() || !m.conti.registrata[Chiave(it->second)] || it->second.incassata) return false;
      FatturaModello& f = it->second;
      documenti.push_back({f.numero, f.anno, f.serie, f.cliente, f.totale, m.conti.incassato[Chiave(f)], &f, nullptr, nullptr});
    } else {
      auto it = m.conti.acquisti.find(p.arg[i]);
      if (it == m.conti.acquisti.end() || !it->second.registrata || it->second.saldata) return false;
      AcquistoModello& a = it->second;
      documenti.push_back({a.numero, a.anno, 0, "S1", a.nota ? -a.totale : a.totale, a.pagato, nullptr, &a, nullptr});
    }
    // One summary, one year of one series.
    if (documenti.back().anno != documenti.front().anno || documenti.back().serie != documenti.front().serie) return false;
  }
  if (documenti.size() < 2) return false;
  const int anno = documenti.front().anno, serie = documenti.front().serie;
  // The user adds them by number; the list puts each one whose total shows a minus (a credit note,
  // an invoice of a negative total) first, so that the run starts by what they take off: those last
  // added first, then the others as added.
  std::sort(documenti.begin(), documenti.end(), [](const Documento& a, const Documento& b) {
    if ((a.totale < 0) != (b.totale < 0)) return a.totale < 0;
    return a.totale < 0 ? a.numero > b.numero : a.numero < b.numero;
  });
  std::vector<int32_t> aggiunti;
  for (const Documento& d : documenti) aggiunti.push_back(d.numero);
  std::sort(aggiunti.begin(), aggiunti.end());
  double aperto = 0;
  std::set<std::string> chi;
  for (const Documento& d : documenti) {
    aperto += Cent(d.totale - d.prima);
    chi.insert(d.chi);
  }
  const bool saldo = p.arg[0] == "saldo";
  const double importo = saldo ? Cent(aperto) : Cent(aperto * std::stoi(p.arg[0].substr(7)) / 4);
  if (importo <= 0) return false;
  const char* codice = vendite ? "E0001" : "U0001";
  bool registrato = false;
  RiepilogoTutti(anno, serie);
  qortest::Script<TFormIncDoc>([&](TFormIncDoc& w) {
    CompilaIncasso(w, importo, codice);
    w.CheckBox4.Checked = p.arg[1] == "unica";
    w.AggiornaLayout();
    w.CheckBox_simp.Checked = p.arg[1] == "suddiviso";
    registrato = ConfermaIncasso(w);
  });
  qortest::Script<TFormRiepil>([&](TFormRiepil& w) {
    w.PageControl2.ActivePage = &w.TabSheet_IncM;
    w.CheckBox_Diversi.Checked = chi.size() > 1;
    for (int32_t n : aggiunti) {
      const int r = RigaRiepilogo(w, n);
      if (r <= 0) continue;
      w.JvSg.Row = r;
      w.JvSgClick();
      w.BitBtn_AggiungiInc.Click();
    }
    if (w.BitBtn_IncassaDoc.Visible) w.BitBtn_IncassaDoc.Click();
    w.BitBtn_Chiudi.Click();
  });
  qortest::Rispondi(true, -1);
  ApriRiepilogo(tipo, 0);
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!registrato) return true;
  // The amount covers the documents in their order: each whole while it lasts, the next in part;
  // a credit note is always whole, and what it gives back adds to what is left for the others.
  double resto = importo;
  for (Documento& d : documenti) {
    const double aperta = Cent(d.totale - d.prima);
    const bool intera = resto + kTolleranza >= aperta;
    const double quota = intera ? aperta : resto;
    resto = intera ? Cent(resto - aperta) : 0;
    const double pagato = d.prima + quota;
    m.conti.saldo[d.chi] += vendite ? -quota : quota;
    if (d.nota) {
      d.nota->rimborsata = true;
    } else if (vendite) {
      FatturaModello& f = *d.fattura;
      m.conti.incassato[Chiave(f)] = pagato;
      m.conti.giornoIncasso[Chiave(f)] = std::floor(m.oggi);
      if (imp.provvigioni != 0 && !f.agente.empty())
        m.provvigioni[f.agente] += ProvvigioneIncasso(f, intera ? 1 : pagato / f.totale);
      f.incassata = intera;
    } else {
      d.acquisto->pagato = pagato;
      d.acquisto->saldata = intera;
      d.acquisto->giornoPagato = std::floor(m.oggi);
    }
    ControllaIncasso(tipo, d.numero, d.anno, pagato, intera, d.serie);
  }
  RigaCassa(m.conti, m.oggi, codice, importo);
  return true;
}

bool SimulatoreTest::MovimentoLibero(int tipo, const std::string& chi, double importo, bool avere) {
  RecArchivio* a = tipo == 1 ? ArchClienti : ArchFornitori;
  const int32_t codice = tipo == 1 ? Cliente(chi).codice : 1;
  ELEM* e = TrovaElementoCodice(a->PE, codice);
  if (!e) return false;
  const auto ricerca = ApriRicerca;
  CercaSolo(e);
  // Money received goes to the cash as a receipt, money paid as a payment; a charge to no cash.
  const bool cassa = tipo == 1 ? avere : true;
  qortest::Script<TFormPagDoc>([&](TFormPagDoc& w) {
    w.CheckBox1.Checked = true;
    w.CheckBox2.Checked = true;
    w.CheckBox3.Checked = false;
    w.RadioGroup1.ItemIndex = avere ? 1 : 0;
    w.CheckBox_pn1.Checked = cassa;
    w.CheckBox_pn2.Checked = false;
    if (cassa) {
      w.ComboBox_pn1.ItemIndex = 0;
      w.Edit_pn1.Text = tipo == 1 ? "E0001" : "U0001";
    }
    w.Edit2.Text = Importo(importo);
    w.Edit2Exit(nullptr);
    w.Edit3.Text = tipo == 1 ? (avere ? "Acconto" : "Addebito") : "Pagamento";
    w.BitBtn1.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  const bool fatto = ApriRegistraMovimento(tipo);
  ModalDriver::Reset();
  ApriRicerca = ricerca;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!fatto) return NonFatto("il movimento non è stato registrato");
  int g = 0, me = 0, an = 0;
  DecodificaOggi(g, me, an);
  m.conti.saldo[chi] += avere ? -importo : importo;
  if (cassa) RigaCassa(m.conti, m.oggi, tipo == 1 ? "E0001" : "U0001", importo);
  return true;
}

bool SimulatoreTest::RiBa(const Passo& p) {
  std::vector<FatturaModello*> scelte;
  double dovuto = 0;
  for (const std::string& k : p.arg) {
    auto it = m.fatture.find(k);
    if (it == m.fatture.end() || !m.conti.registrata[Chiave(it->second)] || it->second.incassata) return false;
    // One summary, one year of one series.
    if (!scelte.empty() && (it->second.anno != scelte[0]->anno || it->second.serie != scelte[0]->serie)) return false;
    scelte.push_back(&it->second);
    dovuto += Cent(it->second.totale - m.conti.incassato[Chiave(it->second)]);
  }
  if (scelte.empty()) return false;
  const std::string nome = dir + "riba" + std::to_string(++m.conti.riba);
  bool creato = false;
  RiepilogoTutti(scelte[0]->anno, scelte[0]->serie);
  qortest::Script<TFormRiepil>([&](TFormRiepil& w) {
    w.PageControl2.ActivePage = &w.TabSheet_RiBa;
    for (FatturaModello* f : scelte) {
      const int r = RigaRiepilogo(w, f->numero);
      if (r <= 0) continue;
      w.JvSg.Row = r;
      w.JvSgClick();
      w.BitBtn_AggiungiRiBa.Click();
    }
    w.BitBtn_CreaRiBa.Click();
    w.BitBtn_Chiudi.Click();
  });
  qortest::Script<TFormRiba>([&](TFormRiba& w) {
    // The creditor's bank data.
    const std::vector<std::string> banca{"A1B2C", "03069", "", "", "03069", "01600", "", "", "12345670017",
                                         "Ditta Creditrice", "", "", "", "Ditta Creditrice srl - Milano"};
    for (size_t i = 0; i < banca.size(); ++i) w.StringGrid_Dati.Cells(1, static_cast<int>(i) + 1) = banca[i];
    w.Edit_Nfile.Text = nome;
    w.Edit_Nsupp.Text = "Supporto";
    w.PageControl1.ActivePageIndex = 1;
    w.PageControl1Change(nullptr);
    w.BitBtn_Crea.Click();
    creato = w.FileCreato;
    w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriRiepilogo(1, 0);
  ModalDriver::Reset();
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  // The file as the bank reads it: its layout, and what its receipts ask ("14", columns 34-46,
  // in cents) against what the invoices still owe and against its closing record.
  const std::string riba = "file RiBa";
  if (!creato) {
    m.rotture.push_back({0, riba, "Ri.Ba. di " + Importo(dovuto) + ": il file per la Banca non è stato creato"});
    return true;
  }
  const std::string byte = qortest::ReadFileBytes(nome + ".txt");
  const std::vector<std::string> errori = qortest::VerificaFileCbiRiBa(byte);
  if (!errori.empty()) {
    m.rotture.push_back({0, riba, nome + ".txt: la banca lo rifiuta: " + errori[0]});
    return true;
  }
  int64_t somma = 0;
  std::string ef;
  for (const std::string& r : qortest::SplitLines(byte)) {
    if (qortest::ColonneCbi(r, 2, 3) == "14") somma += std::stoll(qortest::ColonneCbi(r, 34, 46));
    if (qortest::ColonneCbi(r, 2, 3) == "EF") ef = qortest::ColonneCbi(r, 53, 67);
  }
  const int64_t atteso = std::llround(dovuto * 100);
  if (somma != atteso || std::stoll(ef) != atteso)
    m.rotture.push_back({0, riba,
                         "Ri.Ba. delle fatture " + p.Testo().substr(5) + ": i record 14 sommano " + std::to_string(somma) +
                             " centesimi, il record EF " + ef + ", le fatture devono " + std::to_string(atteso)});
  return true;
}

// --- The invariants. ---------------------------------------------------------------------------

void SimulatoreTest::InvariantiConti(const Controlla& controlla) {
  // Each statement against the plain model: invoices posted less collections and free movements.
  controlla("estratto conto (modello)", [&]() -> std::optional<Rottura> {
    for (const auto& [chi, atteso] : m.conti.saldo) {
      const bool fornitore = chi[0] == 'S';
      const auto [saldo, movimenti] =
          Estratto(fornitore ? ArchFornitori : ArchClienti, fornitore ? 1 : Cliente(chi).codice);
      if (!Uguali(saldo, atteso))
        return Rottura{0, "estratto conto (modello)",
                       chi + ": estratto conto dare-avere " + Importo(saldo) + ", le registrazioni fatte danno " +
                           Importo(atteso)};
    }
    return std::nullopt;
  });
  // The program against itself: each client's balance kept in its record as postings go against
  // "Calcola e Riporta Saldo" (every registration up to today) saved in the statement window, and
  // the cash account's monthly totals against "Saldi Mensili", which rebuilds them from its cards.
  std::map<std::string, double> tenuti;
  for (const ClienteIniziale& c : kClienti) tenuti[c.nome] = CampoCliente(c.codice, 14);
  for (const AgenteIniziale& a : kAgenti) tenuti[a.codice] = CampoCliente(a.interno, 14);
  tenuti["S1"] = CampoCliente(1, 14, ArchFornitori);
  // The cash's monthly totals are kept per year, each year its own file.
  for (int anno : Anni()) {
    CaricaSaldi(kCassa, anno);
    for (size_t me = 1; me <= 12; ++me) {
      tenuti[ChiaveMese("E", me, anno)] = PrimaNota.EntrateMese[me];
      tenuti[ChiaveMese("U", me, anno)] = PrimaNota.UsciteMese[me];
    }
  }
  // The rebuilds read only the statements and the cash cards: while their files are the same bytes
  // as at the last rebuild, its figures stand (a fork and a copy saved on most steps).
  bool visto = false;
  auto ricalcolo = [&]() -> const std::map<std::string, double>& {
    if (visto) return m.conti.rifatti;
    visto = true;
    std::string impronta = std::to_string(AnnoOggi()) + "\n";
    for (const auto& e : std::filesystem::directory_iterator(dati)) {
      const std::string nome = e.path().filename().string();
      if (nome.rfind("EstCon", 0) == 0 || nome.rfind("SLD00001.", 0) == 0 ||
          (nome.size() == 11 && nome[0] == 'M' && nome.compare(3, 6, "00001.") == 0))
        impronta += nome + "\n";
    }
    std::set<std::string> nomi;
    for (size_t a = 0, b; (b = impronta.find('\n', a)) != std::string::npos; a = b + 1) nomi.insert(impronta.substr(a, b - a));
    impronta = std::to_string(AnnoOggi()) + "\n";
    for (const std::string& n : nomi) impronta += n + "\n" + qortest::ReadFileBytes(dati + n) + "\n";
    if (impronta != m.conti.impronta || m.conti.rifatti.empty()) {
      m.conti.rifatti = Ricalcoli();
      m.conti.impronta = impronta;
    }
    return m.conti.rifatti;
  };
  if (std::getenv("QOR_SIM_TRACE")) {
    // Model / kept for each statement, kept / rebuilt for each client, the cash's first months.
    std::string t = "conti:";
    for (const auto& [k, x] : m.conti.saldo) {
      const bool fornitore = k[0] == 'S';
      t += " " + k + "=" + Importo(x) + "/" +
           Importo(Estratto(fornitore ? ArchFornitori : ArchClienti, fornitore ? 1 : Cliente(k).codice).first);
    }
    for (const std::string c : {"C1", "C2", "C3", "S1"})
      t += " " + c + ":" + Importo(tenuti[c]) + "/" + Importo(ricalcolo().count(c) ? ricalcolo().at(c) : NAN);
    const auto tot = TotaliCassa(m.conti, AnnoOggi());
    for (size_t me = 1; me <= 3; ++me) {
      const std::string n = std::to_string(me);
      t += " E" + n + "=" + Importo(tot.first[me]) + "/" + Importo(tenuti[ChiaveMese("E", me, AnnoOggi())]) + " U" + n +
           "=" + Importo(tot.second[me]) + "/" + Importo(tenuti[ChiaveMese("U", me, AnnoOggi())]);
    }
    for (const auto& [a, x] : m.provvigioni) t += " provv " + a + "=" + Importo(x);
    std::fprintf(stderr, "%s\n", t.c_str());
  }
  controlla("saldo estratto conto (ricalcolo)", [&]() -> std::optional<Rottura> {
    for (const std::string& chi : ConEstratto()) {
      auto it = ricalcolo().find(chi);
      if (it == ricalcolo().end())
        return Rottura{0, "saldo estratto conto (ricalcolo)", chi + ": il ricalcolo non si è concluso"};
      if (!Uguali(it->second, tenuti[chi]))
        return Rottura{0, "saldo estratto conto (ricalcolo)",
                       chi + ": saldo in anagrafica " + Importo(tenuti[chi]) + ", \"Calcola e Riporta Saldo\" " +
                           Importo(it->second)};
    }
    return std::nullopt;
  });
  // Each year of the run on its own: a row belongs to the month and year of its card.
  controlla("saldi di prima nota (modello)", [&]() -> std::optional<Rottura> {
    for (int anno : Anni()) {
      const auto totali = TotaliCassa(m.conti, anno);
      const auto& modelloE = totali.first;
      const auto& modelloU = totali.second;
      double entrate = 0, uscite = 0, e = 0, u = 0;
      for (size_t me = 1; me <= 12; ++me) {
        const std::string mese = std::to_string(me) + "/" + std::to_string(anno);
        const double te = tenuti[ChiaveMese("E", me, anno)], tu = tenuti[ChiaveMese("U", me, anno)];
        if (!Uguali(te, modelloE[me]) || !Uguali(tu, modelloU[me]))
          return Rottura{0, "saldi di prima nota (modello)",
                         "Cassa, mese " + mese + ": entrate/uscite " + Importo(te) + "/" + Importo(tu) +
                             ", le righe registrate " + Importo(modelloE[me]) + "/" + Importo(modelloU[me])};
        entrate += te, uscite += tu;
        e += modelloE[me], u += modelloU[me];
      }
      if (!Uguali(entrate - uscite, e - u))
        return Rottura{0, "saldi di prima nota (modello)",
                       "Cassa, saldo dell'anno " + std::to_string(anno) + " " + Importo(entrate - uscite) +
                           ", le righe registrate " + Importo(e - u)};
    }
    return std::nullopt;
  });
  controlla("saldi di prima nota (ricalcolo)", [&]() -> std::optional<Rottura> {
    for (int anno : Anni())
      for (size_t me = 1; me <= 12; ++me)
        for (const char* k : {"E", "U"}) {
          const std::string chiave = ChiaveMese(k, me, anno);
          auto it = ricalcolo().find(chiave);
          if (it == ricalcolo().end())
            return Rottura{0, "saldi di prima nota (ricalcolo)", "Cassa: il ricalcolo non si è concluso"};
          if (!Uguali(it->second, tenuti[chiave]))
            return Rottura{0, "saldi di prima nota (ricalcolo)",
                           std::string("Cassa, mese ") + std::to_string(me) + "/" + std::to_string(anno) + ": " +
                               (*k == 'E' ? "entrate " : "uscite ") + Importo(tenuti[chiave]) +
                               ", \"Saldi Mensili\" dalle schede " + Importo(it->second)};
        }
    return std::nullopt;
  });
  // Each posted invoice's, credit note's and purchase invoice's due dates: their sum is its total
  // less withholding (a credit note's negative); those marked paid are the ones the user marked,
  // and sum to no more than what was collected or paid on it.
  controlla("scadenze del documento", [&]() -> std::optional<Rottura> {
    std::map<std::string, double> somma, pagate;
    std::map<std::string, int> quantePagate;
    for (const char* registro : {"0001", "0002"}) {
      ScadenzarioAttivo.CodiceScadenzario = registro;
      CaricaScadenze();
      // The clients' by kind and year: the kind ("E.01") is the invoice's number, which starts again
      // each year. The supplier's by kind alone: it is the number the simulator typed, never the same.
      const bool clienti = std::string(registro) == "0001";
      for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) {
        const std::string tipo =
            TogliSpazi(s->TIPOSC) + (clienti ? "/" + std::to_string(AnnoScadenza(s->Annotz)) : std::string());
        somma[tipo] += s->IMPORTO;
        if (s->Pagato == 'P') pagate[tipo] += s->IMPORTO, ++quantePagate[tipo];
      }
      LiberaScadenze();
    }
    auto controllaDocumento = [&](TipoDocumento kind, int32_t numero, int anno, const std::string& tipo,
                                  const std::string& cosa, int segnate, int serie = 0) -> std::optional<Rottura> {
      const Letto l = Leggi(kind, numero, anno, serie);
      const double segno = l.testata.NotaCredito ? -1 : 1;
      const double atteso = segno * (l.testata.TotaleDocumento - l.testata.ImportoRitenuta);
      const std::string chi =
          cosa + " " + std::to_string(numero) + " del " + std::to_string(anno) + " (" + tipo + ")";
      if (!Uguali(somma[tipo], atteso))
        return Rottura{0, "scadenze del documento",
                       chi + ": le scadenze sommano " + Importo(somma[tipo]) + ", il totale meno la ritenuta " +
                           Importo(atteso)};
      if (quantePagate[tipo] != segnate || std::fabs(pagate[tipo]) > std::fabs(l.testata.ImportoPagamento) + kTolleranza)
        return Rottura{0, "scadenze del documento",
                       chi + ": " + std::to_string(quantePagate[tipo]) + " scadenze pagate per " +
                           Importo(pagate[tipo]) + ", segnate " + std::to_string(segnate) + ", incassato " +
                           Importo(l.testata.ImportoPagamento)};
      return std::nullopt;
    };
    auto annoTipo = [](int32_t numero, int anno, int serie = 0) {
      return TipoScadenze(numero, serie) + "/" + std::to_string(anno);
    };
    for (const auto& [k, f] : m.fatture)
      if (m.conti.registrata[Chiave(f)])
        if (auto r = controllaDocumento(1, f.numero, f.anno, annoTipo(f.numero, f.anno, f.serie), "fattura",
                                        m.conti.pagate[Chiave(f)], f.serie))
          return r;
    for (const auto& [k, nc] : m.conti.note)
      if (auto r = controllaDocumento(1, nc.numero, nc.anno, annoTipo(nc.numero, nc.anno), "nota di credito", nc.pagate))
        return r;
    for (const auto& [k, a] : m.conti.acquisti)
      if (a.scadenze)
        if (auto r = controllaDocumento(5, a.numero, a.anno, TipoScadenzeAcquisto(k),
                                        a.nota ? "nota di credito del fornitore" : "fattura di acquisto", a.pagate))
          return r;
    return std::nullopt;
  });
}

// The clients, agents and supplier whose statements the steps have written to: those the model
// keeps a balance of, the agents it owes a commission.
std::vector<std::string> SimulatoreTest::ConEstratto() {
  std::vector<std::string> v;
  for (const ClienteIniziale& c : kClienti)
    if (m.conti.saldo.count(c.nome)) v.push_back(c.nome);
  for (const AgenteIniziale& a : kAgenti)
    if (m.provvigioni.count(a.codice)) v.push_back(a.codice);
  if (m.conti.saldo.count("S1")) v.push_back("S1");
  return v;
}
int32_t SimulatoreTest::CodiceInterno(const std::string& chi) {
  for (const AgenteIniziale& a : kAgenti)
    if (chi == a.codice) return a.interno;
  return Cliente(chi).codice;
}

// In a copy: each statement written to opened, "Calcola e Riporta Saldo" on today with every
// registration and the balance carried, "OK"; then "Saldi Mensili" of the cash account.
std::map<std::string, double> SimulatoreTest::Ricalcoli() {
  return InCopia(
      [this] {
        const TDateTime oggi = std::floor(m.oggi);
        for (const std::string& chi : ConEstratto()) {
          RecArchivio* a = chi == "S1" ? ArchFornitori : ArchClienti;
          ELEM* e = TrovaElementoCodice(a->PE, chi == "S1" ? 1 : CodiceInterno(chi));
          if (e) CalcolaERiportaSaldo(a, e, oggi);
        }
        // "Saldi Mensili" of each year of the run, each rebuilt from that year's cards.
        for (int anno : Anni()) {
          AttivaCassa(1, anno);
          qortest::Script<TFormpSalMen>([anno](TFormpSalMen& f) {
            f.SpinEdit1.Value = anno;
            f.Ricalcola();
            f.BitBtn2.Click();
          });
          MostraSaldiMensili();
          ModalDriver::Reset();
        }
      },
      [this] {
        std::map<std::string, double> v;
        for (const std::string& chi : ConEstratto())
          v[chi] = chi == "S1" ? CampoCliente(1, 14, ArchFornitori) : CampoCliente(CodiceInterno(chi), 14);
        for (int anno : Anni()) {
          CaricaSaldi(kCassa, anno);
          for (size_t me = 1; me <= 12; ++me) {
            v[ChiaveMese("E", me, anno)] = PrimaNota.EntrateMese[me];
            v[ChiaveMese("U", me, anno)] = PrimaNota.UsciteMese[me];
          }
        }
        return v;
      });
}

}  // namespace Simulatore_test
