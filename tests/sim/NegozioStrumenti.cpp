// The simulator's roads through the program's own tools on the books.
//
// "riscrivi pnm": "Riscrivi Prima Nota" of this year, by number or by date, plain or with
// "Elimina anche le registrazioni" of a counter sale's or a manual load's registrations (with one
// warehouse: the rebuilds of two are another road's). The window rewrites the journal and the
// current-quantity file; the shop then runs "Ricalcola Quantità" and "Calcola Dati per Inventario",
// as the program asks after a journal is cut. The model takes the deleted registrations back: the
// stock is what it was less what they moved.
// "modifica pnm": one registration of this year's journal corrected in "Modifica Dati Prima Nota
// Magazzino" (the window the journal's search opens): its date alone moved by a day, or its price
// (a sale) or cost (a load) typed anew. "riga pnm": the same in the journal's grid, "Salva riga".
// Every field the user did not type keeps its stored value; the typed one is stored as typed.
// "cancella ec": a client's statement cut in the statement batch ("Cancella", "Seleziona le
// operazioni da cancellare") of the movements of an earlier year: "fino alla data ..." a day of
// it, or "da data ..." a span of it with "riporta saldo precedente" ticked or not. Only what is
// cut without a carry leaves the client's balance: the balance is what the client owes before
// and after (the statement invariant of sim/NegozioConti.cpp reads it). An invoice whose statement
// movement was cut into a carried balance is not cancelled afterwards, as after the year's close.
// "anticipo": an invoice handed to the bank as an advance from the print window's tab "Anticipo
// Fatture": its payment code as the header holds it (0 for most: one instalment at its date),
// or a code typed ("0", the field left blank, which counts as 0, or one of the payment codes, with
// instalments) and "Calcola", then
// "Riporta Scadenze" into the register "Anticipi" (not the clients' one the other roads read).
// What it writes is that invoice's: rows summing to its total, each naming it.
// "saldi totali": "Saldi Totali" of the cash journal: an account's group letter typed (A to G),
// the grid sorted on one of its columns, "Calcola". A letter belongs to its account whatever the
// grid's order: reopened, every account shows the letter last given to it.
// "lista conti": in "Lista conti" a cash account added (into the first row without one, or after
// the last), one of those renamed, or one of those closed ("Cancella"), "OK". The shop's own
// accounts, which the other roads name, stay as they are.
// "configurazione": a "Bilancio" (its main account and the other accounts ticked) or a "Ricerca"
// (its account) stored as a named configuration; "leggi configurazione": one stored before
// loaded again. A configuration names its accounts: loaded, it shows them, by their names of now,
// whatever was added or renamed in between (one naming an account closed since is not loaded).
// "modifica campo": the bulk change ("Modifica rapida dell'anagrafica") of "Prezzo 1" of some of
// the shop's items: a formula on it ("@nn*1,1", the yearly increase), or a progressive number.
// Each item's price then reads, in the document line's reader, as the change says from what it
// read before.
// "aggiorna prezzi": "Aggiorna Prezzi/Dati Articoli" of some of the shop's items from a supplier's
// price file the simulator writes (fixed columns: code, price), prices written with a decimal
// point, now and then a blank cell (the price blanked). "importa articoli": "Importa Nuovi
// Articoli" from such a file, new items with their prices, which join the stock's model. Each
// price then reads as the file wrote it.
// "incasso unico": two or three open invoices of one summary, one of each agent first, collected
// in one run registered as one movement ("unica"), the commissions ticked (as "incasso multiplo"
// of sim/NegozioConti.cpp, which draws that choice one time in three). "annulla incasso": a
// collection cancelled ("Cancella Incasso") on an invoice whose due dates were marked paid.
// "codice ridato": an item made with a stock typed in its window ("Z1"), or an item these roads
// or the element window's roads made deleted and its code typed again for a new item with a stock
// of its own: the new item's kept stock and the rebuilds agree from its first day.
#include "archive/qoParUltProgramma.h"
#include "archive/qoglScad.h"
#include "cashjournal/qpBilanc.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpConfigPn.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpsaltot.h"
#include "cashjournal/qpsaltotForm.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoArModRForm.h"
#include "masterdata/qoImportaDati.h"
#include "masterdata/qoImportaDatiForm.h"
#include "masterdata/qoinseri.h"
#include "printing/qofattstForm.h"
#include "receivables/qoStEstC.h"
#include "receivables/qoStEstCForm.h"
#include "sim/Negozio.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnMmod.h"
#include "warehouse/qoPnMmodForm.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

namespace Simulatore_test {

namespace NegozioStrumenti {

// A year's journal (or current-quantity file) as the program's reader gives it, record 1 on.
std::vector<RecMovMag> Giornale(int anno, bool quantita = false) {
  std::vector<RecMovMag> v;
  if (!ApriPnotaMag(anno, true, quantita)) return v;
  const int32_t n = ContaRecordPnotaMag();
  for (int32_t i = 1; i < n; ++i) {
    RecMovMag m;
    if (LeggiMovimentoMag(i, m)) v.push_back(m);
  }
  ChiudiPnot(anno);
  return v;
}
RecMovMag Registrazione(int anno, int32_t n) {
  RecMovMag m;
  if (ApriPnotaMag(anno, true, false)) {
    LeggiMovimentoMag(n, m);
    ChiudiPnot(anno);
  }
  return m;
}
// A day as yyyymmdd: the steps' dates.
int32_t Giorno8(int giorno, int mese, int anno) { return anno * 10000 + mese * 100 + giorno; }
std::string ChiaveRegistrazione(const RecMovMag& r) {
  return TogliSpazi(r.CodArt) + "|" + std::to_string(r.TipoMov) + "|" + Numero(r.Qta) + "|" + TogliSpazi(r.NumDoc) + "|" +
         std::to_string(Giorno8(r.Giorno, r.Mese, r.Anno));
}
// A registration a shop may cut from its journal and redo by hand: a counter sale or a manual
// load, not the stock carried in on 1 January.
bool Tagliabile(const RecMovMag& r) {
  return !TogliSpazi(r.CodArt).empty() && (r.TipoMov == 5 || (r.TipoMov == 2 && TogliSpazi(r.NumDoc) != "DA_INV"));
}
// What it moved of its item's stock.
double Effetto(const RecMovMag& r) { return r.TipoMov == 5 ? -r.Qta : r.Qta; }

// Every stored field of a registration but those named, as "name=value" lines (exact values).
std::string Campi(const RecMovMag& r, const std::set<std::string>& fuori) {
  std::ostringstream o;
  o.precision(17);
  auto metti = [&](const char* nome, const auto& x) {
    if (!fuori.count(nome)) o << nome << "=" << x << " ";
  };
  metti("TipoMov", r.TipoMov);
  metti("Giorno", r.Giorno);
  metti("Mese", r.Mese);
  metti("Anno", r.Anno);
  metti("Qta", r.Qta);
  metti("Importo", r.Importo);
  metti("Costo", r.Costo);
  metti("Sconto", r.Sconto);
  metti("CodProd", std::to_string(r.CodProd0) + "/" + std::to_string(r.CodProd1) + "/" + std::to_string(r.CodProd2) +
                        "/" + std::to_string(r.CodProd3));
  metti("CodCli", std::to_string(r.CodCli1) + "/" + std::to_string(r.CodCli2) + "/" + std::to_string(r.CodCli3));
  metti("UnMis", "\"" + r.UnMis + "\"");
  metti("Luogo", "\"" + r.Citta + "/" + r.Prov + "/" + r.Cap + "/" + r.Zona + "\"");
  metti("NuovoCli", static_cast<int>(r.NuovoCli));
  metti("CodArt", "\"" + r.CodArt + "\"");
  metti("NumDoc", "\"" + r.NumDoc + "\"");
  metti("Nominativo", "\"" + r.Nominativo + "\"");
  metti("DescrArt", "\"" + r.DescrArt + "\"");
  metti("RegolaArticolo", r.RegolaArticolo);
  return o.str();
}

// The register "Riporta Scadenze" writes the advances into.
constexpr int kRegistroAnticipi = 7;
std::vector<RecGSCA> Registro(int codice) {
  std::vector<RecGSCA> v;
  char c[8];
  std::snprintf(c, sizeof c, "%04d", codice);
  ScadenzarioAttivo.CodiceScadenzario = c;
  if (CaricaScadenze())
    for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) v.push_back(*s);
  LiberaScadenze();
  return v;
}

template <typename T>
const T& Scegli(Dado& d, const std::vector<T>& v) {
  return v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
}

}  // namespace NegozioStrumenti

void SimulatoreTest::PreparaStrumenti() {
  // The rewrite window lives for the whole run and keeps its options: each run starts it afresh.
  LiberaFinestraCanPnM();
  StatoCanPnM = RecStatoCanPnM{};
  StatoPnotaM = RecStatoPnotaM{};
  // The item imports remember their settings' file and read it at opening: each run from none.
  UltArchivi.ArImpoParametri = "ParamImporta";
  std::filesystem::remove(PercorsoProgramma("ParamImporta.ida"));
  UltConti.pSalTotConti = std::string(102, 'A');
  // What the bulk change and the balance sheet keep for the program's run.
  AzzeraStatoModificaRapida();
  StatoBilancio = RecStatoBilancio{};
  // A register of its own for the advances, beside the clients' and the suppliers' ones.
  const std::string codici = dati + "GSCACODS.DAT";
  if (!std::filesystem::exists(codici)) std::filesystem::copy_file(qortest::CartellaArchiviDistribuiti() + "GSCACODS.DAT", codici);
  std::string t = qortest::ReadFileBytes(codici);
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  qortest::WriteFileBytes(codici, t + "\r\n" + std::to_string(NegozioStrumenti::kRegistroAnticipi) + "\r\nAnticipi\r\n0\r\n0\r\n0\r\n0\r\n");
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniStrumenti() {
  using namespace NegozioStrumenti;
  std::vector<Operazione> v;

  // After the journal was cut or corrected the shop makes its figures whole again as the program
  // asks: "Ricalcola Quantità" (when registrations went) and "Calcola Dati per Inventario".
  auto rifaiFigure = [this](bool quantita) {
    const int anno = AnnoOggi();
    if (quantita) {
      qortest::Script<TFormPnMqIv>([anno](TFormPnMqIv& f) {
        f.SpinEdit1.Value = anno;
        f.BitBtn1.Click();
      });
      qortest::Rispondi(true, -1);
      CalcolaQtaAttuale(0, 0);
      ModalDriver::Reset();
    }
    CalcolaInventario(anno);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    m.magaz.basePendente = true;
  };

  // "Riscrivi Prima Nota": {"numero"|"data", from, to, kind or "-" (plain rewrite)}.
  v.push_back({"riscrivi pnm", 4,
               [this](Dado& d) -> std::optional<Passo> {
                 const std::vector<RecMovMag> g = Giornale(AnnoOggi());
                 const bool perNumero = d.Moneta(50);
                 std::vector<size_t> tagli;
                 for (size_t i = 0; i < g.size(); ++i)
                   if (Tagliabile(g[i]) && !m.strum.dateCorrette.count(ChiaveRegistrazione(g[i]))) tagli.push_back(i);
                 if (tagli.empty() || imp.magazzini != 1 || d.Moneta(25)) {
                   if (g.empty()) return std::nullopt;
                   return Passo{"riscrivi pnm", {perNumero ? "numero" : "data", "-"}};
                 }
                 const size_t i = Scegli(d, tagli);
                 if (perNumero) {
                   size_t j = i;
                   for (int k = d.Intero(0, 2); k > 0 && j + 1 < g.size() && Tagliabile(g[j + 1]); --k) ++j;
                   return Passo{"riscrivi pnm", {"numero", std::to_string(g[i].NumRec), std::to_string(g[j].NumRec)}};
                 }
                 const int32_t da = Giorno8(g[i].Giorno, g[i].Mese, g[i].Anno);
                 const TDateTime a = EncodeDate(g[i].Anno, g[i].Mese, g[i].Giorno) + d.Intero(0, 10);
                 int y = 0, me = 0, gi = 0;
                 DecodeDate(a, y, me, gi);
                 const int32_t fino = y == g[i].Anno ? Giorno8(gi, me, y) : Giorno8(31, 12, g[i].Anno);
                 return Passo{"riscrivi pnm", {"data", std::to_string(da), std::to_string(fino), std::to_string(g[i].TipoMov)}};
               },
               [this, rifaiFigure](const Passo& p) {
                 const int anno = AnnoOggi();
                 const bool perNumero = p.arg[0] == "numero";
                 const bool elimina = p.arg.size() >= 3 && p.arg[1] != "-";
                 const std::vector<RecMovMag> g = Giornale(anno);
                 if (g.empty()) return false;
                 int32_t da = 0, a = 0;
                 int tipo = -1;
                 std::map<std::string, double> tolti;  // item name -> what its deleted registrations moved
                 if (elimina) {
                   if (imp.magazzini != 1) return false;
                   da = std::stoi(p.arg[1]), a = std::stoi(p.arg[2]);
                   if (!perNumero) tipo = p.arg.size() > 3 ? std::stoi(p.arg[3]) : -1;
                   int presi = 0;
                   for (const RecMovMag& r : g) {
                     const bool preso = perNumero ? r.NumRec >= da && r.NumRec <= a
                                                  : r.TipoMov == tipo && Giorno8(r.Giorno, r.Mese, r.Anno) >= da &&
                                                        Giorno8(r.Giorno, r.Mese, r.Anno) <= a;
                     if (!preso || TogliSpazi(r.CodArt).empty()) continue;
                     // Only what a shop cuts and redoes by hand, each registration still its
                     // current-quantity movement's twin.
                     if (!Tagliabile(r) || m.strum.dateCorrette.count(ChiaveRegistrazione(r))) return false;
                     std::string nome;
                     for (const auto& [n, c] : m.codice)
                       if (c == TogliSpazi(r.CodArt)) nome = n;
                     if (nome.empty()) return false;
                     tolti[nome] += Effetto(r);
                     ++presi;
                   }
                   if (presi == 0) return false;
                   // A registration whose date was corrected in the journal alone, before or after
                   // the correction within the span: the two files no longer agree on what the span
                   // holds.
                   if (!perNumero)
                     for (const std::string& k : m.strum.dateCorrette) {
                       const int32_t giorno = std::stoi(k.substr(k.rfind('|') + 1));
                       if (giorno >= da && giorno <= a) return false;
                     }
                 }
                 qortest::Script<TFormCanPnM>([&](TFormCanPnM& f) {
                   f.SpinEdit1.Value = anno;
                   for (TCheckBox* c : {&f.CheckBox1, &f.CheckBox2, &f.CheckBox11, &f.CheckBox3, &f.CheckBox6, &f.CheckBox5,
                                        &f.CheckBox10, &f.CheckBox_AggCst, &f.CheckBox7, &f.CheckBox8})
                     c->Checked = false;
                   f.CheckBox4.Checked = elimina;
                   if (elimina && perNumero) {
                     f.CheckBox11.Checked = true;
                     f.SpinEdit2.Value = da;
                     f.SpinEdit3.Value = a;
                   } else if (elimina) {
                     f.CheckBox1.Checked = true;
                     f.RadioGroup2.ItemIndex = tipo;
                     f.CheckBox2.Checked = true;
                     f.DateTimePicker1.Date = EncodeDate(da / 10000, da / 100 % 100, da % 100);
                     f.DateTimePicker2.Date = EncodeDate(a / 10000, a / 100 % 100, a % 100);
                   }
                   f.BitBtn1.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriCancellaPnotaMag(1, 0);
                 ModalDriver::Reset();
                 for (const std::string& x : qortest::Domande())
                   if (x.rfind("Errore", 0) == 0) m.rotture.push_back({0, "strumento eseguito", "\"Riscrivi Prima Nota\": " + x});
                 if (elimina) {
                   for (const auto& [nome, q] : tolti) m.giacenza[nome] -= q;
                   rifaiFigure(true);
                 }
                 return true;
               }});

  // One registration corrected: {record, "data", "+1"|"-1"} or {record, "prezzo", value}; the
  // window: "finestra" (the edit window) or "griglia" (the journal's grid).
  auto disegnaCorrezione = [this](const char* op) {
    return [this, op](Dado& d) -> std::optional<Passo> {
      const std::vector<RecMovMag> g = Giornale(AnnoOggi());
      std::vector<size_t> v;
      // Not the stock carried in on 1 January: the turn's, which no user corrects.
      for (size_t i = 0; i < g.size(); ++i)
        if (!TogliSpazi(g[i].CodArt).empty() && TogliSpazi(g[i].NumDoc) != "DA_INV") v.push_back(i);
      if (v.empty()) return std::nullopt;
      const RecMovMag& r = g[Scegli(d, v)];
      // A price or cost typed anew only on what no document's cancellation takes back later (a
      // counter sale, a manual load): a document's undo takes back what it posted.
      if (d.Moneta(60) || !Tagliabile(r)) return Passo{op, {std::to_string(r.NumRec), "data", d.Moneta(50) ? "+1" : "-1"}};
      const double base = ControllaVendita(r.TipoMov) ? r.Importo : r.Costo;
      const double nuovo = std::round((base > 0 ? base : 1) * d.Intero(80, 120)) / 100;
      return Passo{op, {std::to_string(r.NumRec), "prezzo", Importo(nuovo)}};
    };
  };
  auto corregge = [this, rifaiFigure](const Passo& p, bool griglia) {
    const int anno = AnnoOggi();
    const int32_t n = std::stoi(p.arg[0]);
    const RecMovMag prima = Registrazione(anno, n);
    if (TogliSpazi(prima.CodArt).empty() || prima.NumRec != n || TogliSpazi(prima.NumDoc) == "DA_INV") return false;
    const bool data = p.arg[1] == "data";
    if (!data && !Tagliabile(prima)) return false;
    int gi = prima.Giorno, me = prima.Mese, an = anno;
    if (data) {
      const TDateTime nuova = EncodeDate(anno, prima.Mese, prima.Giorno) + (p.arg[2] == "+1" ? 1 : -1);
      DecodeDate(nuova, an, me, gi);
      // A date of another year stays in this year's journal; one after today is a mistake no
      // shop makes (the realignment and the inventory read up to today).
      if (an != anno || nuova > std::floor(m.oggi)) return false;
    }
    const bool vendita = ControllaVendita(prima.TipoMov);
    const char* campo = vendita ? "Importo" : "Costo";
    const double digitato = data ? 0 : std::stod(p.arg[2].substr(0, p.arg[2].find(',')) + "." +
                                                  (p.arg[2].find(',') == std::string::npos ? "0" : p.arg[2].substr(p.arg[2].find(',') + 1)));
    if (griglia) {
      qortest::Script<TFormPnotaM>([&](TFormPnotaM& f) {
        f.SpinEdit_Anno.Value = anno;
        f.CheckBox8.Checked = true;
        f.Edit_NumDa.Text = std::to_string(n);
        f.Edit_NumA.Text = std::to_string(n);
        f.BitBtn3.Click();
        f.CheckBox1.Checked = true;
        if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(ColPmNumero, 1))) == n) {
          const int col = data ? ColPmData : vendita ? ColPmPrezzo : ColPmCosto;
          f.JvSg.SelectCell(col, 1);
          f.JvSg.EditCell(col, 1, data ? FormattaData(gi, me, an) : p.arg[2]);
          f.BitBtn4.Click();
        }
        f.BitBtn1.Click();
      });
      qortest::Rispondi(true, -1);
      ApriPrimaNotaMagazzino();
    } else {
      qortest::Script<TFormPnMmod>([&](TFormPnMmod& f) {
        if (data) {
          f.DateTimePicker1.Date = EncodeDate(an, me, gi);
        } else {
          TEdit& e = vendita ? f.Edit5 : f.Edit6;
          qortest::DigitaTesto(e, p.arg[2]);
          f.Edit3Exit(&e);
        }
        f.BitBtn1.Click();
      });
      qortest::Rispondi(true, -1);
      ApriModificaMovimentoMag(n, anno);
    }
    ModalDriver::Reset();
    const RecMovMag dopo = Registrazione(anno, n);
    // What was not typed is as it was; what was typed is stored as typed.
    const std::set<std::string> fuori = data ? std::set<std::string>{"Giorno", "Mese"} : std::set<std::string>{campo};
    const std::string finestra = griglia ? "griglia di \"Prima Nota Magazzino\"" : "\"Modifica Dati Prima Nota Magazzino\"";
    std::string diverso;
    if (Campi(prima, fuori) != Campi(dopo, fuori)) {
      std::istringstream a(Campi(prima, fuori)), b(Campi(dopo, fuori));
      for (std::string x, y; a >> x && b >> y;)
        if (x != y) diverso += " " + y + " (era " + x.substr(x.find('=') + 1) + ")";
    }
    if (data && (dopo.Giorno != gi || dopo.Mese != me))
      diverso += " data " + std::to_string(dopo.Giorno) + "/" + std::to_string(dopo.Mese) + ", digitata " +
                 std::to_string(gi) + "/" + std::to_string(me);
    if (!data && (vendita ? dopo.Importo : dopo.Costo) != digitato)
      diverso += std::string(" ") + campo + " " + Numero(vendita ? dopo.Importo : dopo.Costo) + ", digitato " + p.arg[2];
    if (!diverso.empty())
      m.rotture.push_back({0, "registrazione come digitata",
                           finestra + ", registrazione " + std::to_string(n) + " (" + TogliSpazi(prima.CodArt) + ", tipo " +
                               std::to_string(prima.TipoMov) + "), " + (data ? "solo la data" : std::string("solo ") + campo) +
                               " digitata:" + diverso});
    if (data) {
      m.strum.dateCorrette.insert(ChiaveRegistrazione(prima));
      m.strum.dateCorrette.insert(ChiaveRegistrazione(dopo));
    }
    rifaiFigure(false);
    return true;
  };
  v.push_back({"modifica pnm", 5, disegnaCorrezione("modifica pnm"), [corregge](const Passo& p) { return corregge(p, false); }});
  v.push_back({"riga pnm", 4, disegnaCorrezione("riga pnm"), [corregge](const Passo& p) { return corregge(p, true); }});

  // "codice ridato": {"nuovo", name, code, stock} an item made with its stock typed; {"ridato",
  // old name, new name, stock}: the old item deleted in its window and its code typed again.
  v.push_back({"codice ridato", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const std::string& k : m.strum.propri) v.push_back(k);
                 for (const auto& [k, el] : m.anag.elementi)
                   if (el.archivio == 'A' && el.proprio && el.esiste && m.codice.count(k)) v.push_back(k);
                 const std::string q = std::to_string(d.Intero(1, 9));
                 const std::string nome = "Z" + std::to_string(m.strum.prossimoArticolo);
                 // Its "Costo Ultimo" typed too, now and then (sim/NegozioCosti.cpp).
                 const std::string costo = d.Moneta(25) ? Numero(d.Intero(100, 900) / 100.0) : "";
                 Passo p = v.empty() || d.Moneta(40) ? Passo{"codice ridato", {"nuovo", nome, "ZC" + nome.substr(1), q}}
                                                     : Passo{"codice ridato", {"ridato", Scegli(d, v), nome, q}};
                 if (!costo.empty()) p.arg.push_back(costo);
                 return p;
               },
               [this](const Passo& p) {
                 const std::string costo = p.arg.size() > 4 ? p.arg[4] : "";
                 auto inserisci = [this, costo](const std::string& nome, const std::string& codice, const std::string& q,
                                                bool ridato = false) {
                   const size_t errori = LogErrori().size();
                   std::map<int, std::string> campi{{1, codice}, {3, "ARTICOLO " + nome}, {22, q}, {6, "7,00"}};
                   if (!costo.empty()) campi[28] = Importo(std::stod(costo));
                   const ELEM* e = InserisciDaFinestra(ArchArticoli, campi);
                   if (!e || !CercaArticolo(codice, 1)) {
                     // A deleted item's code is refused while its history (journals, open documents,
                     // personal lists) stays under it: the new item would take that history over.
                     const std::string nuovi = LogErrori().substr(std::min(errori, LogErrori().size()));
                     if (ridato && nuovi.find("ancora usat") != std::string::npos) {
                       // The message and the lines naming what stays under the code.
                       std::istringstream righe(nuovi);
                       for (std::string r; std::getline(righe, r);)
                         if (!TogliSpazi(r).empty()) m.erroriAttesi.push_back(r);
                       return;
                     }
                     m.rotture.push_back({0, "strumento eseguito", "nuovo articolo " + nome + " (" + codice + "): non inserito"});
                     return;
                   }
                   m.codice[nome] = codice;
                   m.giacenza[nome] = std::stod(q);
                   if (!costo.empty()) CostoDigitato(nome, std::stod(costo));
                   m.magaz.magazzino[nome] = {{1, 0.0}, {2, 0.0}};
                   m.strum.propri.insert(nome);
                 };
                 ++m.strum.prossimoArticolo;
                 if (p.arg[0] == "nuovo") {
                   if (m.codice.count(p.arg[1]) || CercaArticolo(p.arg[2], 1)) return false;
                   inserisci(p.arg[1], p.arg[2], p.arg[3]);
                   return true;
                 }
                 const std::string vecchio = p.arg[1];
                 auto it = m.codice.find(vecchio);
                 if (it == m.codice.end() || m.codice.count(p.arg[2])) return false;
                 const bool mio = m.strum.propri.count(vecchio) > 0;
                 auto el = m.anag.elementi.find(vecchio);
                 if (!mio && (el == m.anag.elementi.end() || !el->second.proprio || !el->second.esiste)) return false;
                 const std::string codice = it->second;
                 ELEM* e = CercaArticolo(codice, 1);
                 if (!e) return false;
                 if (!CancellaElemento(ArchArticoli, e)) {
                   m.rotture.push_back({0, "strumento eseguito", vecchio + " (" + codice + "): la cancellazione non è riuscita"});
                   return true;
                 }
                 m.codice.erase(vecchio);
                 m.giacenza.erase(vecchio);
                 m.strum.propri.erase(vecchio);
                 if (el != m.anag.elementi.end()) el->second.esiste = false;
                 inserisci(p.arg[2], codice, p.arg[3], true);
                 return true;
               }});
  // "anticipo": {invoice, "-" (the header's code) | a code typed ("0", "vuoto")}.
  v.push_back({"anticipo", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const auto& [k, f] : m.fatture) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 // The header's code, "0", a blank, or one of the payment codes typed (instalments too).
                 const int k = d.Intero(1, 10);
                 const std::string fattura = Scegli(d, v);
                 if (k >= 9) return Passo{"anticipo", {fattura, std::to_string(kCodiciPagamento[d.Intero(1, 5)])}};
                 return Passo{"anticipo", {fattura, k <= 5 ? "-" : k <= 7 ? "0" : "vuoto"}};
               },
               [this](const Passo& p) {
                 auto it = m.fatture.find(p.arg[0]);
                 if (it == m.fatture.end()) return false;
                 const FatturaModello& fa = it->second;
                 const Letto l = Leggi(1, fa.numero, fa.anno, fa.serie);
                 if (!l.esiste) return false;
                 // The register as it stood: it lists its rows by date, so the rows this step
                 // writes are those not there before, wherever they fall in the list.
                 std::multiset<std::string> prima;
                 const auto chiave = [](const RecGSCA& r) {
                   return std::to_string(r.SA) + "/" + std::to_string(r.SM) + "/" + std::to_string(r.SG) + " " +
                          Importo(r.IMPORTO) + " " + TogliSpazi(r.Annotz);
                 };
                 for (const RecGSCA& r : Registro(kRegistroAnticipi)) prima.insert(chiave(r));
                 std::string errore;
                 bool visto = false;
                 qortest::Script<TFormFattSt>([&](TFormFattSt& f) {
                   visto = true;
                   f.PageControl1.ActivePage = &f.TabAnticipo;
                   if (p.arg[1] != "-") {
                     f.RadioGroup2.ItemIndex = 1;
                     f.Edit1.Text = p.arg[1] == "vuoto" ? "" : p.arg[1];
                     f.Button3.Click();
                   }
                   f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf("Anticipi");
                   f.JvXPButton1.Click();
                   f.ModalResult = mrCancel;
                 });
                 qortest::Rispondi(true, -1);
                 DocAttivo.AnnoLavoro = fa.anno;
                 DocAttivo.TipoDocAttivo = 1;
                 ImpostaBollettario(fa.serie);
                 try {
                   StampaDocumentoNumeroFinestra(1, fa.numero, 1);
                 } catch (const std::exception& e) {
                   errore = e.what();
                 }
                 for (const std::string& x : qortest::Domande())
                   if (x.rfind("Errore", 0) == 0 && errore.empty()) errore = x;
                 ModalDriver::Reset();
                 DocAttivo.TipoDocAttivo = 1;
                 ImpostaBollettario(0);
                 DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
                 double somma = 0;
                 std::string righe;
                 size_t nuove = 0;
                 for (const RecGSCA& r : Registro(kRegistroAnticipi)) {
                   const auto it = prima.find(chiave(r));
                   if (it != prima.end()) {
                     prima.erase(it);
                     continue;
                   }
                   ++nuove;
                   somma += r.IMPORTO;
                   righe += " \"" + TogliSpazi(r.Annotz) + "\" " + Importo(r.IMPORTO);
                 }
                 const double totale = l.testata.TotaleDocumento;
                 if (!visto || !errore.empty() || nuove == 0 || !Uguali(somma, totale))
                   m.rotture.push_back({0, "anticipo della fattura",
                                        p.arg[0] + " (N. " + std::to_string(fa.numero) + LetteraSerie(fa.serie) + " del " +
                                            std::to_string(fa.anno) + ", totale " + Importo(totale) + ", codice " +
                                            (p.arg[1] == "-" ? std::to_string(l.testata.CodiceScadenze) + " della testata"
                                                             : "digitato " + p.arg[1]) +
                                            "): " + (errore.empty() ? "" : errore + "; ") + "scadenze riportate " +
                                            std::to_string(nuove) + " per " + Importo(somma) + righe});
                 return true;
               }});

  // "saldi totali": {row of the account at opening, letter, column sorted, "crescente"|"decrescente"}.
  // The letters live with the station's settings, not in the data folder.
  v.push_back({"saldi totali", 3,
               [](Dado& d) -> std::optional<Passo> {
                 return Passo{"saldi totali", {std::to_string(d.Intero(1, 4)), std::string(1, static_cast<char>('A' + d.Intero(0, 6))),
                                               std::to_string(d.Intero(1, 5)), d.Moneta(50) ? "crescente" : "decrescente"}};
               },
               [this](const Passo& p) {
                 const int riga = std::stoi(p.arg[0]), colonna = std::stoi(p.arg[2]);
                 std::string conto;
                 qortest::Script<TFormpSalTot>([&](TFormpSalTot& f) {
                   if (riga < f.JvSg.RowCount && !TogliSpazi(f.JvSg.Cells(cstConto, riga)).empty()) {
                     conto = TogliSpazi(f.JvSg.Cells(cstConto, riga));
                     f.JvSg.SelectCell(cstGruppo, riga);
                     f.JvSg.Cells(cstGruppo, riga) = p.arg[1];
                     uint16_t invio = VK_RETURN;
                     f.JvSgKeyDown(&f.JvSg, invio, {});
                     f.BitBtn1.Click();
                     f.JvSg.SelectCell(colonna, 1);
                     (p.arg[3] == "crescente" ? f.Button_ordCre : f.Button_ordDec).Click();
                     f.BitBtn1.Click();
                   }
                   f.BitBtn2.Click();
                 });
                 qortest::Rispondi(true, -1);
                 MostraSaldiTotali();
                 ModalDriver::Reset();
                 if (conto.empty()) return false;
                 m.strum.lettere[riga] = p.arg[1];
                 // A record is known by its key: reopened, the window shows each account with the
                 // letter the shop gave it ("A" for the others), whatever the order it was stored in.
                 std::string diverso;
                 qortest::Script<TFormpSalTot>([&](TFormpSalTot& f) {
                   for (int r = 1; r < f.JvSg.RowCount; ++r) {
                     const std::string c = TogliSpazi(f.JvSg.Cells(cstConto, r));
                     if (c.empty()) continue;
                     auto it = m.strum.lettere.find(r);
                     const std::string attesa = it == m.strum.lettere.end() ? "A" : it->second;
                     const std::string letta = TogliSpazi(f.JvSg.Cells(cstGruppo, r));
                     if (letta != attesa && diverso.empty())
                       diverso = "\"Saldi Totali\" riaperto: il conto " + c + " è nel gruppo \"" + letta +
                                 "\", gli era stato dato \"" + attesa + "\"";
                   }
                   f.BitBtn2.Click();
                 });
                 MostraSaldiTotali();
                 ModalDriver::Reset();
                 if (!diverso.empty()) m.rotture.push_back({0, "riferimento per chiave", diverso});
                 return true;
               }, false});

  // "lista conti": {"nuovo", name} | {"rinomina", number, name} | {"chiudi", number} |
  // {"chiudi e riscrivi", number, name}: closed and another account typed into its row in the same
  // save | {"scambia", number, number}: two accounts' names swapped in one save. A new account
  // now and then takes a name one of these accounts gave up when it was renamed.
  v.push_back({"lista conti", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 std::string nome = "Banca Nuova " + std::to_string(++m.strum.contiDati);
                 std::vector<std::string> miei;
                 for (int n : m.strum.contiPropri) miei.push_back(std::to_string(n));
                 const int k = d.Intero(1, 12);
                 if (!m.costi.nomiLasciati.empty() && d.Moneta(40)) {
                   const std::string vecchio = Scegli(d, m.costi.nomiLasciati);
                   bool preso = false;
                   for (const std::string& c : DescrizioniConti()) preso = preso || TogliSpazi(c) == vecchio;
                   if (!preso) nome = vecchio;
                 }
                 if (miei.empty() || k <= 4) return Passo{"lista conti", {"nuovo", nome}};
                 if (k <= 7) return Passo{"lista conti", {"rinomina", Scegli(d, miei), nome}};
                 if (k <= 9) return Passo{"lista conti", {"chiudi e riscrivi", Scegli(d, miei), nome}};
                 if (k <= 10 && miei.size() >= 2) {
                   const std::string a = Scegli(d, miei);
                   std::string b = Scegli(d, miei);
                   if (a != b) return Passo{"lista conti", {"scambia", a, b}};
                 }
                 return Passo{"lista conti", {"chiudi", Scegli(d, miei)}};
               },
               [this](const Passo& p) {
                 const std::vector<std::string> prima = DescrizioniConti();
                 const std::string& tipo = p.arg[0];
                 int riga = 0, altra = 0;
                 if (tipo == "nuovo") {
                   for (size_t i = 0; i < prima.size() && !riga; ++i)
                     if (TogliSpazi(prima[i]).empty()) riga = static_cast<int>(i) + 1;
                   if (!riga) riga = static_cast<int>(prima.size()) + 1;
                 } else {
                   riga = std::stoi(p.arg[1]);
                   if (!m.strum.contiPropri.count(riga)) return false;
                   if (tipo == "scambia") {
                     altra = std::stoi(p.arg[2]);
                     if (!m.strum.contiPropri.count(altra) || altra == riga) return false;
                   }
                 }
                 auto nomeDi = [&prima](int r) {
                   return r >= 1 && r <= static_cast<int>(prima.size()) ? TogliSpazi(prima[static_cast<size_t>(r - 1)]) : "";
                 };
                 // A name given again must be free now.
                 if (tipo == "nuovo" || tipo == "rinomina" || tipo == "chiudi e riscrivi")
                   for (const std::string& c : prima)
                     if (TogliSpazi(c) == p.arg.back()) return false;
                 bool salvato = false;
                 qortest::Script<TFormpConti>([&](TFormpConti& f) {
                   if (riga < f.StringGrid1.RowCount && altra < f.StringGrid1.RowCount) {
                     f.StringGrid1.Row = riga;
                     if (tipo == "chiudi" || tipo == "chiudi e riscrivi") f.BitBtn_Cancella.Click();
                     if (tipo == "scambia") {
                       f.StringGrid1.Cells(1, riga) = nomeDi(altra);
                       f.StringGrid1.Row = altra;
                       f.StringGrid1.Cells(1, altra) = nomeDi(riga);
                     } else if (tipo != "chiudi") {
                       f.StringGrid1.Cells(1, riga) = p.arg.back();
                     }
                     f.Modificato = true;
                     f.BitBtn_Ok.Click();
                     salvato = f.ModalResult == mrOk;
                   }
                   if (!salvato) {
                     f.Modificato = false;
                     f.BitBtn_Annulla.Click();
                   }
                 });
                 qortest::Rispondi(true, -1);
                 ModificaListaConti();
                 ModalDriver::Reset();
                 const std::vector<std::string> dopo = DescrizioniConti();
                 auto letto = [&dopo](int r) {
                   return r >= 1 && r <= static_cast<int>(dopo.size()) ? TogliSpazi(dopo[static_cast<size_t>(r - 1)]) : "";
                 };
                 const std::string atteso = tipo == "chiudi" ? "" : tipo == "scambia" ? nomeDi(altra) : p.arg.back();
                 if (!salvato || letto(riga) != atteso || (altra && letto(altra) != nomeDi(riga)))
                   m.rotture.push_back({0, "strumento eseguito", "\"Lista conti\", " + p.Testo() + ": il conto N. " +
                                                                     std::to_string(riga) + " si chiama \"" + letto(riga) + "\""});
                 // The name a renamed account gave up may be given again.
                 if (tipo == "rinomina" && !nomeDi(riga).empty()) m.costi.nomiLasciati.push_back(nomeDi(riga));
                 if (tipo == "chiudi")
                   m.strum.contiPropri.erase(riga);
                 else
                   m.strum.contiPropri.insert(riga);
                 if (tipo == "chiudi" || tipo == "chiudi e riscrivi") {
                   m.strum.contiChiusi.insert(riga);
                   m.costi.chiusoAl[riga] = m.costi.passo;
                   // Its group letter in "Saldi Totali" was the closed account's.
                   m.strum.lettere.erase(riga);
                   // The kinds set for the account closed name none from now on, whatever is typed into
                   // its row (sim/NegozioPagamenti.cpp).
                   for (auto& [nome, t] : m.pagam.tipi)
                     if (t.conto == riga) t.chiuso = true;
                 }
                 return true;
               }});

  // A saved configuration's accounts as the window shows them once it is loaded.
  auto contiConfigurazione = [this](bool bilancio, const std::string& file, bool carica,
                                const std::function<void(TComboBox&, TCheckListBox*)>& scegli) {
    std::vector<std::string> v;
    auto leggi = [&](TComboBox& c, TCheckListBox* altri) {
      if (scegli) scegli(c, altri);
      v.push_back(c.Text);
      if (altri)
        for (int i = 0; i < altri->Items.Count(); ++i)
          if (altri->Checked(i)) v.push_back(altri->Items[i]);
    };
    if (bilancio) {
      qortest::Script<TFormpBilanc>([&](TFormpBilanc& f) {
        if (carica) CaricaConfigBilancio(f, file);
        leggi(f.ComboBox1, &f.CheckListBox1);
        if (!carica) SalvaConfigBilancio(f, file);
        f.BitBtn1.Click();
        if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
      });
      MostraBilancio();
    } else {
      qortest::Script<TFormpRicerc>([&](TFormpRicerc& f) {
        if (carica) CaricaConfigRicerca(f, file);
        leggi(f.ComboBox1, nullptr);
        if (!carica) SalvaConfigRicerca(f, file);
        f.BitBtn3.Click();
        if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
      });
      ApriRicercaPrimaNota();
    }
    m.costi.detto = qortest::Domande();
    ModalDriver::Reset();
    return v;
  };
  // An account's number from its name as the list holds it now (0: none).
  auto numeroConto = [](const std::string& nome) {
    const std::vector<std::string> c = DescrizioniConti();
    for (size_t i = 0; i < c.size(); ++i)
      if (TogliSpazi(c[i]) == nome && !nome.empty()) return static_cast<int>(i) + 1;
    return 0;
  };
  // "configurazione": {"bilancio"|"ricerca", name, main account's place in the list, the others' places}.
  v.push_back({"configurazione", 3,
               [this](Dado& d) -> std::optional<Passo> {
                 Passo p{"configurazione", {d.Moneta(50) ? "bilancio" : "ricerca", "Conf" + std::to_string(++m.strum.configurazioni),
                                            std::to_string(d.Intero(0, 7))}};
                 for (int k = d.Intero(0, 2); k > 0; --k) p.arg.push_back(std::to_string(d.Intero(0, 7)));
                 return p;
               },
               [this, contiConfigurazione, numeroConto](const Passo& p) {
                 const bool bilancio = p.arg[0] == "bilancio";
                 const std::string file = dati + p.arg[1] + (bilancio ? EstensioneConfigBilancio : EstensioneConfigRicerca);
                 const std::vector<std::string> scelti =
                     contiConfigurazione(bilancio, file, false, [&](TComboBox& c, TCheckListBox* altri) {
                       c.ItemIndex = std::min(std::stoi(p.arg[2]), c.Items.Count() - 1);
                       if (!altri) return;
                       for (size_t i = 3; i < p.arg.size(); ++i) {
                         const int k = std::min(std::stoi(p.arg[i]), altri->Items.Count() - 1);
                         if (k >= 0) altri->Checked(k) = true;
                       }
                     });
                 std::vector<int> numeri;
                 for (const std::string& x : scelti) numeri.push_back(numeroConto(TogliSpazi(x)));
                 if (numeri.empty() || numeri[0] == 0) return false;
                 m.strum.salvate[p.arg[1]] = {bilancio ? 1 : 0, numeri};
                 m.costi.salvataAl[p.arg[1]] = m.costi.passo;
                 return true;
               }});
  // "leggi configurazione": {name}.
  // A reading: it writes nothing in the data folder.
  v.push_back({"leggi configurazione", 8,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v;
                 for (const auto& [k, x] : m.strum.salvate) v.push_back(k);
                 if (v.empty()) return std::nullopt;
                 return Passo{"leggi configurazione", {Scegli(d, v)}};
               },
               [this, contiConfigurazione](const Passo& p) {
                 auto it = m.strum.salvate.find(p.arg[0]);
                 if (it == m.strum.salvate.end()) return false;
                 const bool bilancio = it->second.first == 1;
                 // An account closed since the save (whatever was typed into its row after) is no
                 // longer the configuration's: loaded, it shows the others and says so.
                 std::set<int> chiusi;
                 for (int n : it->second.second) {
                   auto c = m.costi.chiusoAl.find(n);
                   auto s = m.costi.salvataAl.find(p.arg[0]);
                   if (c != m.costi.chiusoAl.end() && (s == m.costi.salvataAl.end() || c->second >= s->second)) chiusi.insert(n);
                 }
                 // The main account closed: nothing left to load.
                 if (!it->second.second.empty() && chiusi.count(it->second.second.front())) return false;
                 const std::string file = dati + p.arg[0] + (bilancio ? EstensioneConfigBilancio : EstensioneConfigRicerca);
                 const std::vector<std::string> letti = contiConfigurazione(bilancio, file, true, {});
                 if (!chiusi.empty()) {
                   bool detto = false;
                   for (const std::string& d : m.costi.detto) detto = detto || d.find("non sono più nella lista dei conti") != std::string::npos;
                   if (!detto)
                     m.rotture.push_back({0, "riferimento per chiave",
                                          "configurazione " + p.arg[0] + " ricaricata: indica il conto N. " +
                                              std::to_string(*chiusi.begin()) + ", chiuso dopo il salvataggio, e non lo dice"});
                 }
                 const std::vector<std::string> conti = DescrizioniConti();
                 std::string attesi, mostrati;
                 for (int n : it->second.second)
                   if (!chiusi.count(n)) attesi += (attesi.empty() ? "" : ", ") + TogliSpazi(conti[static_cast<size_t>(n - 1)]);
                 for (const std::string& x : letti) mostrati += (mostrati.empty() ? "" : ", ") + TogliSpazi(x);
                 // The main account first, the others in the list's order.
                 auto ordinati = [](const std::string& t) {
                   std::vector<std::string> v;
                   std::istringstream s(t);
                   for (std::string x; std::getline(s, x, ',');) v.push_back(TogliSpazi(x));
                   if (v.size() > 2) std::sort(v.begin() + 1, v.end());
                   return v;
                 };
                 if (ordinati(attesi) != ordinati(mostrati))
                   m.rotture.push_back({0, "riferimento per chiave",
                                        std::string(bilancio ? "\"Bilancio\"" : "\"Ricerca\"") + " configurazione " + p.arg[0] +
                                            " ricaricata: conti " + mostrati + ", salvata su " + attesi});
                 return true;
               }, false});

  // The shop's items still there, by name.
  auto articoliNegozio = [this] {
    std::vector<std::string> v;
    for (const ArticoloIniziale& a : kArticoli)
      if (m.codice.count(a.nome)) v.push_back(a.nome);
    return v;
  };
  // The search chooses these items (names).
  auto scegliArticoli = [this](const std::vector<std::string>& nomi) {
    std::set<std::string> codici;
    for (const std::string& n : nomi)
      if (m.codice.count(n)) codici.insert(m.codice[n]);
    return [codici](RecArchivio* x, const std::string&, bool, bool, bool, bool, bool, bool) {
      x->PElemtr = nullptr;
      for (ELEM* e = x->PE; e; e = e->Psucc) {
        std::string c;
        LeggiCampoElemento(x, e, TrovaCampoDef(x, 1), c);
        e->ValidoSel = codici.count(TogliSpazi(c)) > 0;
        if (e->ValidoSel && !x->PElemtr) x->PElemtr = e;
      }
      return x->PElemtr != nullptr;
    };
  };
  auto prezzi = [this](const std::vector<std::string>& nomi) {
    std::map<std::string, double> v;
    for (const std::string& n : nomi) v[n] = CampoArticolo(m.codice[n], 6);
    return v;
  };
  // "modifica campo": {"formula"|"progressivo", the items...}.
  v.push_back({"modifica campo", 3,
               [articoliNegozio](Dado& d) -> std::optional<Passo> {
                 const std::vector<std::string> a = articoliNegozio();
                 if (a.empty()) return std::nullopt;
                 Passo p{"modifica campo", {d.Moneta(70) ? "formula" : "progressivo"}};
                 for (const std::string& x : a)
                   if (d.Moneta(60)) p.arg.push_back(x);
                 if (p.arg.size() == 1) p.arg.push_back(Scegli(d, a));
                 return p;
               },
               [this, scegliArticoli, prezzi](const Passo& p) {
                 std::vector<std::string> nomi;
                 for (size_t i = 1; i < p.arg.size(); ++i)
                   if (m.codice.count(p.arg[i])) nomi.push_back(p.arg[i]);
                 if (nomi.empty()) return false;
                 const bool formula = p.arg[0] == "formula";
                 const int campo = TrovaCampoDef(ArchArticoli, 6);
                 const auto prima = prezzi(nomi);
                 const auto ricerca = ApriRicerca;
                 ApriRicerca = scegliArticoli(nomi);
                 qortest::Script<TFormArModR>([&](TFormArModR& w) {
                   for (const std::string& x : ElencoCampiModifica(ArchArticoli))
                     if (CampoDaVoce(ArchArticoli, x) == campo) w.ComboBox_Campo.Text = x;
                   if (formula) {
                     w.RadioGroup_Tipo.ItemIndex = MrCalcola;
                     w.RadioButton_Formula.Checked = true;
                     w.CheckBox_SoloSostituire.Checked = false;
                     w.Edit_Formula.Text = "@" + FormattaDueCifre(campo) + "*1,1";
                   } else {
                     w.RadioGroup_Tipo.ItemIndex = MrProgressivo;
                     w.CheckBox_CodInterno.Checked = false;
                     w.CheckBox_CodBarre.Checked = false;
                     w.Edit_NumIniziale.Text = "10";
                     w.Edit_Incremento.Text = "5";
                     w.Edit_LunghMin.Text = "0";
                   }
                   w.Button_Modifica.Click();
                   if (w.ModalResult == mrNone) w.Button_Chiudi.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriModificaRapida(ArchArticoli);
                 ModalDriver::Reset();
                 ApriRicerca = ricerca;
                 const auto dopo = prezzi(nomi);
                 // The progressive numbers go in the list's order: the shop's items in the order
                 // they were made.
                 std::vector<std::string> ordine;
                 for (const ArticoloIniziale& a : kArticoli)
                   if (dopo.count(a.nome)) ordine.push_back(a.nome);
                 for (size_t i = 0; i < ordine.size(); ++i) {
                   const std::string& n = ordine[i];
                   const double atteso = formula ? std::round(prima.at(n) * 110 + 1e-7) / 100 : 10 + 5 * static_cast<double>(i);
                   if (std::fabs(dopo.at(n) - atteso) > 0.0051) {
                     m.rotture.push_back({0, "prezzo come letto", "\"Modifica rapida\" di Prezzo 1 (" +
                                                                     (formula ? "@" + FormattaDueCifre(campo) + "*1,1" : std::string("progressivo 10 + 5")) +
                                                                     "): " + n + " (" + m.codice[n] + ") " + Importo(dopo.at(n)) +
                                                                     ", era " + Importo(prima.at(n)) + ", atteso " + Importo(atteso)});
                     break;
                   }
                 }
                 return true;
               }});
  // A supplier's price file: one line per item, its code in 15 columns and its price in 10,
  // written with a decimal point ("" a blank cell).
  auto listino = [](const std::string& file, const std::vector<std::pair<std::string, std::string>>& righe) {
    std::string t;
    for (const auto& [codice, prezzo] : righe) {
      std::string c = codice, x = prezzo;
      c.resize(15, ' ');
      x.resize(10, ' ');
      t += c + x + "\r\n";
    }
    qortest::WriteFileBytes(file, t);
  };
  auto importa = [this, listino](bool nuovi, const std::vector<std::pair<std::string, std::string>>& righe) {
    const std::string file = dati + "listino.txt";
    listino(file, righe);
    std::vector<std::tuple<int, int, int>> colonne{{1, 1, 15}, {6, 16, 10}};
    // Its description made from its code, as the supplier's file has none.
    if (nuovi) colonne.emplace_back(3, 1, 15);
    ImportaDatiArticoli(file, nuovi, colonne);
  };
  // A price as a supplier writes it: a decimal point, no thousands; "" blank.
  auto comeFornitore = [](double x) {
    std::ostringstream o;
    o << x;
    return o.str();
  };
  auto controllaPrezzi = [this](const std::string& come, const std::vector<std::tuple<std::string, std::string, double>>& attesi) {
    for (const auto& [nome, scritto, atteso] : attesi) {
      const double letto = CampoArticolo(m.codice[nome], 6);
      if (!Uguali(letto, atteso)) {
        m.rotture.push_back({0, "prezzo come letto", come + ": " + nome + " (" + m.codice[nome] + ") Prezzo 1 letto " +
                                                         Importo(letto) + ", il listino scrive \"" + scritto + "\""});
        return;
      }
    }
  };
  // "aggiorna prezzi": {item, price as written | "-" blank, ...}.
  v.push_back({"aggiorna prezzi", 3,
               [articoliNegozio, comeFornitore](Dado& d) -> std::optional<Passo> {
                 const std::vector<std::string> a = articoliNegozio();
                 if (a.empty()) return std::nullopt;
                 Passo p{"aggiorna prezzi", {}};
                 for (const std::string& x : a)
                   if (d.Moneta(60)) {
                     p.arg.push_back(x);
                     p.arg.push_back(d.Moneta(10) ? "-" : comeFornitore(d.Intero(1, 4000) / (d.Moneta(50) ? 100.0 : 10.0)));
                   }
                 if (p.arg.empty()) return std::nullopt;
                 return p;
               },
               [this, scegliArticoli, importa, controllaPrezzi](const Passo& p) {
                 std::vector<std::string> nomi;
                 std::vector<std::pair<std::string, std::string>> righe;
                 std::vector<std::tuple<std::string, std::string, double>> attesi;
                 for (size_t i = 0; i + 1 < p.arg.size(); i += 2) {
                   if (!m.codice.count(p.arg[i])) continue;
                   const std::string scritto = p.arg[i + 1] == "-" ? "" : p.arg[i + 1];
                   nomi.push_back(p.arg[i]);
                   righe.push_back({m.codice[p.arg[i]], scritto});
                   attesi.push_back({p.arg[i], scritto, scritto.empty() ? 0 : std::stod(scritto)});
                 }
                 if (nomi.empty()) return false;
                 const auto ricerca = ApriRicerca;
                 ApriRicerca = scegliArticoli(nomi);
                 importa(false, righe);
                 ApriRicerca = ricerca;
                 controllaPrezzi("\"Aggiorna Prezzi/Dati Articoli\"", attesi);
                 return true;
               }});
  // "importa articoli": {name, code, price as written | "-", ...} new items.
  v.push_back({"importa articoli", 2,
               [this, comeFornitore](Dado& d) -> std::optional<Passo> {
                 Passo p{"importa articoli", {}};
                 for (int k = d.Intero(1, 2); k > 0; --k) {
                   const std::string n = std::to_string(m.strum.prossimoArticolo++);
                   p.arg.push_back("Z" + n);
                   p.arg.push_back("ZI" + n);
                   p.arg.push_back(d.Moneta(15) ? "-" : comeFornitore(d.Intero(1, 4000) / (d.Moneta(50) ? 100.0 : 10.0)));
                 }
                 return p;
               },
               [this, importa, controllaPrezzi](const Passo& p) {
                 std::vector<std::pair<std::string, std::string>> righe;
                 std::vector<std::tuple<std::string, std::string, double>> attesi;
                 std::vector<std::string> nomi;
                 for (size_t i = 0; i + 2 < p.arg.size(); i += 3) {
                   if (m.codice.count(p.arg[i]) || CercaArticolo(p.arg[i + 1], 1)) continue;
                   const std::string scritto = p.arg[i + 2] == "-" ? "" : p.arg[i + 2];
                   righe.push_back({p.arg[i + 1], scritto});
                   nomi.push_back(p.arg[i]);
                   attesi.push_back({p.arg[i], scritto, scritto.empty() ? 0 : std::stod(scritto)});
                 }
                 if (righe.empty()) return false;
                 importa(true, righe);
                 for (size_t i = 0; i < nomi.size(); ++i) {
                   if (!CercaArticolo(righe[i].first, 1)) {
                     m.rotture.push_back({0, "strumento eseguito", "\"Importa Nuovi Articoli\": " + righe[i].first + " non importato"});
                     return true;
                   }
                   m.codice[nomi[i]] = righe[i].first;
                   m.giacenza[nomi[i]] = 0;
                   m.magaz.magazzino[nomi[i]] = {{1, 0.0}, {2, 0.0}};
                   m.strum.propri.insert(nomi[i]);
                 }
                 controllaPrezzi("\"Importa Nuovi Articoli\"", attesi);
                 return true;
               }});

  // "incasso unico": {"saldo"|"quarti:n", "unica", invoices...}.
  v.push_back({"incasso unico", 25,
               [this](Dado& d) -> std::optional<Passo> {
                 // The open invoices of the earliest year and first series that has two or more.
                 std::map<std::pair<int, int>, std::vector<std::string>> gruppi;
                 for (const auto& [k, f] : m.fatture)
                   if (m.conti.registrata[Chiave(f)] && !f.incassata) gruppi[{f.anno, f.serie}].push_back(k);
                 for (auto& [chiave, v] : gruppi) {
                   if (v.size() < 2) continue;
                   std::stable_sort(v.begin(), v.end(), [this](const std::string& a, const std::string& b) {
                     return !m.fatture[a].agente.empty() && m.fatture[b].agente.empty();
                   });
                   // One invoice of each agent first: the run collects several agents' commissions.
                   std::vector<std::string> primi, altri;
                   std::set<std::string> agenti;
                   for (const std::string& k : v)
                     (!m.fatture[k].agente.empty() && agenti.insert(m.fatture[k].agente).second ? primi : altri).push_back(k);
                   primi.insert(primi.end(), altri.begin(), altri.end());
                   v = primi;
                   Passo p{"incasso unico", {d.Moneta(60) ? "saldo" : "quarti:" + std::to_string(d.Intero(1, 3)), "unica"}};
                   const size_t n = static_cast<size_t>(d.Intero(2, std::min<int>(3, static_cast<int>(v.size()))));
                   p.arg.insert(p.arg.end(), v.begin(), v.begin() + static_cast<long>(n));
                   return p;
                 }
                 return std::nullopt;
               },
               [this](const Passo& p) { return IncassoMultiplo(1, p); }});
  // "annulla incasso": {invoice, "annulla"} a collection registered before; {invoice, "incassa"}:
  // an invoice posted to the statement collected whole first ("Incasso Documento", its due dates
  // marked paid), then its collection cancelled.
  v.push_back({"annulla incasso", 6,
               [this](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> v, nuovi;
                 for (const auto& [k, f] : m.fatture) {
                   const int32_t c = Chiave(f);
                   auto i = m.conti.incassato.find(c);
                   if (m.conti.registrata[c] && !f.incassata && (i == m.conti.incassato.end() || i->second == 0))
                     nuovi.push_back(k);
                   if (i == m.conti.incassato.end() || i->second <= 0 || !m.conti.giornoIncasso.count(c)) continue;
                   if (f.incassata && !Uguali(i->second, f.totale)) continue;
                   if (m.conti.pagate[c] > 0) v.push_back(k);
                 }
                 if (!v.empty()) return Passo{"annulla incasso", {Scegli(d, v), "annulla"}};
                 if (!nuovi.empty()) return Passo{"annulla incasso", {Scegli(d, nuovi), "incassa"}};
                 return std::nullopt;
               },
               [this](const Passo& p) {
                 auto it = m.fatture.find(p.arg[0]);
                 if (it == m.fatture.end()) return false;
                 if (p.arg[1] == "incassa") {
                   if (it->second.incassata || !m.conti.registrata[Chiave(it->second)]) return false;
                   IncassoDocumento(Passo{"incasso", {p.arg[0], "saldo"}});
                 }
                 if (m.conti.pagate[Chiave(it->second)] <= 0 || !m.conti.giornoIncasso.count(Chiave(it->second))) return true;
                 return ModificaIncasso(1, Passo{"annulla incasso", {p.arg[0], "annulla"}});
               }});

  // "cancella ec": {client, "fino"|"da", first day (yyyymmdd, "da" only), last day, "riporta"|"no"}.
  v.push_back({"cancella ec", 18,
               [this](Dado& d) -> std::optional<Passo> {
                 if (AnnoOggi() <= kAnno) return std::nullopt;
                 std::vector<std::string> chi;
                 for (const ClienteIniziale& c : kClienti)
                   if (m.conti.saldo.count(c.nome)) chi.push_back(c.nome);
                 if (chi.empty()) return std::nullopt;
                 const int anno = d.Intero(kAnno, AnnoOggi() - 1);
                 const int me = d.Intero(1, 12), g = d.Intero(1, 28);
                 const int32_t fino = d.Moneta(50) ? Giorno8(31, 12, anno) : Giorno8(g, me, anno);
                 const std::string cliente = Scegli(d, chi);
                 if (d.Moneta(50)) return Passo{"cancella ec", {cliente, "fino", "-", std::to_string(fino), "-"}};
                 const int32_t da = Giorno8(1, d.Intero(1, fino / 100 % 100), anno);
                 return Passo{"cancella ec", {cliente, "da", std::to_string(da), std::to_string(fino), d.Moneta(60) ? "riporta" : "no"}};
               },
               [this](const Passo& p) {
                 if (p.arg.size() < 5 || !m.conti.saldo.count(p.arg[0])) return false;
                 const bool fino = p.arg[1] == "fino";
                 const int32_t a = std::stoi(p.arg[3]);
                 const int32_t da = fino ? 0 : std::stoi(p.arg[2]);
                 const int anno = a / 10000;
                 if (anno >= AnnoOggi()) return false;
                 const bool riporta = p.arg[4] == "riporta";
                 const int32_t codice = Cliente(p.arg[0]).codice;
                 // What a cut without a carry takes away: the movements of the span, as the
                 // statement shows them before.
                 double tolto = 0;
                 if (!fino && !riporta) {
                   ELEM* e = TrovaElementoCodice(ArchClienti->PE, codice);
                   CaricaChiaviEC(ArchClienti, false, false);
                   if (e && CaricaEC(ArchClienti, e))
                     for (const RecMovEstC& r : StatoEstC.ListaEC) {
                       const int32_t k = Giorno8(r.Giorno, r.Mese, r.Anno);
                       if (k >= da && k <= a) tolto += r.Dare - r.Avere;
                     }
                   LiberaEC();
                 }
                 const auto ricerca = ApriRicerca;
                 ApriRicerca = [codice](RecArchivio* x, const std::string&, bool, bool, bool, bool, bool, bool) {
                   x->PElemtr = nullptr;
                   for (ELEM* e = x->PE; e; e = e->Psucc) {
                     e->ValidoSel = e->CodiceInt == codice;
                     if (e->ValidoSel) x->PElemtr = e;
                   }
                   return true;
                 };
                 qortest::Script<TFormStEstC>([&](TFormStEstC& f) {
                   f.RadioGroup4.ItemIndex = 1;
                   f.RadioGroup3.ItemIndex = 0;
                   if (fino) {
                     f.RadioButton3.Checked = true;
                     f.DateTimePicker3.Date = EncodeDate(a / 10000, a / 100 % 100, a % 100);
                   } else {
                     f.RadioButton2.Checked = true;
                     f.DateTimePicker1.Date = EncodeDate(da / 10000, da / 100 % 100, da % 100);
                     f.DateTimePicker2.Date = EncodeDate(a / 10000, a / 100 % 100, a % 100);
                     f.CheckBox1.Checked = riporta;
                   }
                   f.BitBtn1.Click();
                 });
                 qortest::Rispondi(true, -1);
                 ApriStampaEstrattoConto(opCancellaEC, ArchClienti);
                 ModalDriver::Reset();
                 ApriRicerca = ricerca;
                 m.conti.saldo[p.arg[0]] -= tolto;
                 // Its invoices of those years are inside a carried balance from now on.
                 m.saldiRiportati.insert(p.arg[0] + "/" + std::to_string(anno + 1));
                 return true;
               }});
  return v;
}

void SimulatoreTest::InvariantiStrumenti(const Controlla&) {
  // This group's invariants are checked inside its steps, right after the tool they read back.
}

}  // namespace Simulatore_test
