// The simulator's roads: documents corrected after they were posted, copied into another series,
// opened and left as they were, refreshed from the items, made from the summary; settings changed
// in the middle of a run.
//
// "correzione": a typed invoice of this year, posted and not collected, opened in the detail
// window, unlocked ("Sblocca"), its lines changed (a quantity of up to three decimals, a price, the
// VAT code, the gift mark "OMAGGIO", a line removed, a line added; the warehouse a kept line names
// left as the window shows it), "Salva", "Sì" to "Salvo comunque"; then "Cancella solo gli
// aggiornamenti" in the cancellation window and the print's postings again, or "Cancella
// Documento" with its postings. Beside it, in a copy of the data
// folder, the same invoice undone before it is changed, then changed and posted: the books the
// program itself gives for "as if the corrected invoice had been posted once".
// "copia serie": an invoice opened in the detail window and saved into another series ("Salva su
// altro Bollettario"): series B, an ordinary one, or series D, whose documents are credit notes;
// a copy in D is posted at once (stock, statement, due dates) and gives the goods and the amount
// back; one in B joins the other roads' invoices.
// "iva compresa": "Prezzi di vendita IVA compresa" ticked in "Dati di Sistema", a stored document
// opened and left with "Salva" with nothing typed, an invoice typed at prices with VAT, the box
// unticked again (the other roads' models read prices without VAT).
// "alfanumerico": "N. documento alfanumerico" ticked for series B or C of the invoices in the
// kind's parameters window; an invoice of that series posted before has its postings undone
// ("Cancella solo gli aggiornamenti") while the box is ticked; the box taken off again and the
// invoice posted again (the other roads name the series' postings by the numbers as they are
// without the box). Beside it, in a copy, the same undo without the box.
// "intatto": a stored order, note, quote or invoice opened and left with "Salva" untouched.
// "aggiorna dettaglio": an open order opened, its first quantity typed, "Aggiorna i Dati del
// dettaglio" (Ctrl+D) with "Prezzo" alone ticked, the quantity typed again, Ctrl+D again as the
// dialog opens, "Salva".
// "nuovo da riepilogo": the invoices' summary of this year or the one before, a click on a row,
// "Nuovo doc.", the number window as it proposes, the lines typed, "Salva".
// "listino personale": the invoices of the first series keep personal price lists (price and
// discounts, updated at every save); an invoice typed at agreed terms, a credit note for a price
// allowance on the item, "Listini Personalizzati" with "Azzerare tutti i Listini", a new invoice
// whose line is typed by the item's code alone.
// "decimali": the decimals of the prices or of the quantities chosen in "Dati di Sistema"
// ("Arrotondamenti"), a stored document opened and saved untouched, the decimals put back.
//
// The invariants, checked within the step that makes the figures they read:
// "annullamento esatto": after "Cancella solo gli aggiornamenti" every figure the program keeps
// (each item's stock, load and sale figures and dates, committed quantity; the warehouse journal
// and the current-quantity movements of every year; each statement; the due dates; the cash's
// months) is what the undo of the invoice as it was posted gives, and nothing of the invoice's
// postings is left (its due dates, its posting marks).
// "correzione come una registrazione": the corrected invoice posted again gives the figures of the
// copy's (undone, changed, posted); deleted with its postings, those of the copy's undo.
// "mostrato = memorizzato = registrato": the totals the detail window shows when "Salva" is
// pressed are the stored header's; a posted document saved with no question keeps what its
// postings read (its due dates sum to its total); a credit-note copy's due dates and statement
// are its total with the sign its series gives.
// "iva per aliquota": every invoice's stored VAT is, rate by rate, the rate applied to the stored
// taxable of that rate, rounded once (a gift's value is in its rate, the base of its VAT, and out of
// the document's taxable: with gift lines the rates' taxable amounts are not summed against it).
// "prezzo proposto (modello)": a client's personal price list holds the terms of the client's
// last invoice for the item (a credit note never feeds it), after its save and after the lists'
// rebuild, and a line typed by the item's code takes them.
// "impostazioni senza scritture": a settings window's "OK" changes no stored document.
// "documento aperto e lasciato": a document opened and saved with nothing typed is written back
// byte for byte as it was.
// "righe del documento (modello)": a document's stored quantities are those the user typed.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglPnot.h"
#include "archive/qoglScad.h"
#include "documents/qobolfatForm.h"
#include "documents/qonumfat.h"
#include "documents/qonumfatForm.h"
#include "archive/qoglLiPe.h"
#include "documents/qoPrezziRiga.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRsLiPe.h"
#include "masterdata/qoRsLiPeForm.h"
#include "documents/qopAggDetForm.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatForm.h"
#include "common/qoArroSc.h"
#include "common/qoArroScForm.h"
#include "shell/qoDatSys.h"
#include "shell/qoDatSysForm.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

namespace NegozioCorrezioni {

// Series D of the invoices: its documents are credit notes.
constexpr int kSerieNote = 3;
// The item figures a posting writes (stock, load and sale figures, committed quantity) and its
// dates.
constexpr int kVoci[] = {22, 31, 32, 33, 34, 35, 36, 37, 47};
constexpr int kDate[] = {38, 39};

// "dd/mm/yyyy" as yyyymmdd; 0 for anything else.
double DataNumero(const std::string& t) {
  const std::string s = TogliSpazi(t);
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return 0;
  return LeggiInteroOZero(s.substr(6, 4)) * 10000.0 + LeggiInteroOZero(s.substr(3, 2)) * 100.0 +
         LeggiInteroOZero(s.substr(0, 2));
}

// The kind the sales postings give an invoice's due dates ("E.01 [B]"), and its year after it.
std::string TipoScadenza(int32_t numero, int serie, int anno) {
  const std::string n = std::to_string(numero);
  return "E." + (n.size() == 1 ? "0" + n : n) +
         (serie ? " [" + std::string(1, CalcolaLetteraBollettario(serie)) + "]" : std::string()) + "/" +
         std::to_string(anno);
}

// The due dates of the clients' register by kind and year: sum and count.
std::map<std::string, std::pair<double, int>> ScadenzeClienti() {
  std::map<std::string, std::pair<double, int>> v;
  ScadenzarioAttivo.CodiceScadenzario = "0001";
  if (CaricaScadenze())
    for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) {
      auto& x = v[TogliSpazi(s->TIPOSC) + "/" + std::to_string(AnnoScadenza(s->Annotz))];
      x.first += s->IMPORTO;
      ++x.second;
    }
  LiberaScadenze();
  return v;
}

// What the differences between two sets of figures are, the first few.
std::string Differenze(const std::map<std::string, double>& attese, const std::map<std::string, double>& fatte) {
  std::string t;
  int n = 0;
  auto valore = [](const std::map<std::string, double>& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? 0.0 : it->second;
  };
  std::set<std::string> chiavi;
  for (const auto& [k, v] : attese) chiavi.insert(k);
  for (const auto& [k, v] : fatte) chiavi.insert(k);
  for (const std::string& k : chiavi) {
    const double a = valore(attese, k), f = valore(fatte, k);
    if (std::fabs(a - f) < 0.0005) continue;
    if (n++ < 6) t += " " + k + " " + Numero(f) + " (atteso " + Numero(a) + ");";
  }
  if (n > 6) t += " e altre " + std::to_string(n - 6);
  return t;
}

// A quantity drawn with up to three decimals, from 1 to 6.
std::string QuantitaDecimale(Dado& d) {
  const int intera = d.Intero(1, 6);
  switch (d.Intero(0, 3)) {
    case 0: return std::to_string(intera);
    case 1: return std::to_string(intera) + ".5";
    case 2: return std::to_string(intera) + ".25";
    default: return std::to_string(intera) + "." + std::to_string(d.Intero(101, 999));
  }
}

// A stored document as the program reads it: the header's figures and marks, then the lines.
std::string Figura(const RecTestataDoc& t, const RecChiaveDoc& chiave, const std::vector<RecRigaLista>& righe) {
  std::string s = " cliente " + std::to_string(t.CodiceDestinatario) + "; numero " + std::to_string(t.NumeroDoc) + " \"" +
                  TogliSpazi(t.NumeroDocTesto) + "\"; data " + std::to_string(t.GiornoDoc) + "/" + std::to_string(t.MeseDoc) + "/" +
                  std::to_string(t.AnnoDoc) + "; imponibile " + Numero(t.TotaleImponibile) + "; iva " + Numero(t.TotaleIva) +
                  "; totale " + Numero(t.TotaleDocumento) + "; merce " + Numero(t.TotaleMerce) + "; sconti " +
                  Numero(t.TotaleSconti) + "; esente " + Numero(t.TotaleEsente) + ";";
  for (int i = 0; i < NUM_SLOT_IVA; ++i) s += " aliquota " + Numero(t.CodiceIva[i]) + " su " + Numero(t.ImponibileIva[i]) + ";";
  s += " segni " + std::to_string(t.Aggiornamenti) + "/" + std::to_string(chiave.Aggiornamenti) + "; incassato " +
       std::to_string(t.Incassato) + "; nota " + std::to_string(t.NotaCredito) + "; listino " + std::to_string(t.Listino) +
       "; pagamento " + std::to_string(t.CodiceScadenze) + "; righe " + std::to_string(righe.size()) + ";";
  for (const RecRigaLista& r : righe)
    s += " " + TogliSpazi(r.Codice) + " " + Numero(r.Quantita) + "@" + Numero(r.Prezzo) + " iva " + Numero(r.CodiceIva) + ";";
  return s;
}

std::vector<std::string> Pezzi(const std::string& t, char sep) {
  std::vector<std::string> v;
  std::string pezzo;
  for (char c : t) {
    if (c == sep) {
      v.push_back(pezzo);
      pezzo.clear();
    } else {
      pezzo += c;
    }
  }
  if (!pezzo.empty()) v.push_back(pezzo);
  return v;
}

}  // namespace NegozioCorrezioni

// --- Setup. ------------------------------------------------------------------------------------

void SimulatoreTest::PreparaCorrezioni() {
  using namespace NegozioCorrezioni;
  // "L'IVA per i prodotti omaggio": a line whose description says "OMAGGIO" bills its VAT alone.
  ParametriSys.IvaOmaggiOk = true;
  // Series D of the invoices keeps credit notes; it posts as the first series does (the stock by
  // the print, not by the save).
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(kSerieNote);
  CaricaParametriTipo();
  ParametriDocumento.AggiornaMagazzino = false;
  ParametriDocumento.RiferimentiTrasferimento = 0;
  ParametriDocumento.NotaDiCredito = true;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  ImpostaBollettario(0);
  CaricaParametriTipo();
  // The invoices of the first series keep the clients' personal price lists ("Gestire i listini
  // personalizzati": price and discounts; "Aggiornare": always, at every save).
  ParametriDocumento.GestisciListiniPers = 4;
  ParametriDocumento.AggiornaListiniPers = 2;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  // The shop's settings as the steps above set them, in their file: the settings window reads
  // them from there and writes back what it shows.
  ASSERT_TRUE(SalvaParametriSys());
}

// --- Reading what the program keeps. -----------------------------------------------------------

std::map<std::string, double> SimulatoreTest::Libri() {
  using namespace NegozioCorrezioni;
  std::map<std::string, double> v;
  for (const auto& [nome, codice] : m.codice) {
    for (int def : kVoci) v["art " + nome + " #" + std::to_string(def)] = CampoArticolo(codice, def);
    ELEM* e = CercaArticolo(codice, 1);
    if (!e || !ApriArchivio(ArchArticoli, true, true)) continue;
    std::string t;
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    for (int def : kDate) {
      std::string c;
      if (EsisteCampoDef(ArchArticoli, def)) EstraiCampoDef(ArchArticoli, t, def, c);
      v["art " + nome + " #" + std::to_string(def)] = DataNumero(c);
    }
  }
  // The journal and the current-quantity movements, by item, kind, document and day: their
  // quantities and values (the record numbers a deletion shifts left out).
  for (int anno : Anni())
    for (bool quantita : {false, true}) {
      if (!ApriPnotaMag(anno, true, quantita)) continue;
      const int32_t n = ContaRecordPnotaMag();
      for (int32_t i = 1; i < n; ++i) {
        RecMovMag mv;
        if (!LeggiMovimentoMag(i, mv) || mv.Stato == 'A') continue;
        const std::string k = std::string(quantita ? "q" : "g") + std::to_string(anno) + " " + TogliSpazi(mv.CodArt) + " t" +
                              std::to_string(mv.TipoMov) + " n" + TogliSpazi(mv.NumDoc) + " " + std::to_string(mv.Giorno) +
                              "/" + std::to_string(mv.Mese);
        v[k + " qta"] += mv.Qta;
        v[k + " val"] += quantita ? mv.Costo : mv.Qta * mv.Importo;
        v[k + " mov"] += 1;
      }
      ChiudiPnot(anno);
    }
  // Each client's and agent's statement: balance and movements.
  auto estratto = [&](const std::string& chi, int32_t codice) {
    ELEM* e = TrovaElementoCodice(ArchClienti->PE, codice);
    if (!e) return;
    CaricaChiaviEC(ArchClienti, false, false);
    double saldo = 0;
    int movimenti = 0;
    if (CaricaEC(ArchClienti, e))
      for (const RecMovEstC& r : StatoEstC.ListaEC) saldo += r.Dare - r.Avere, ++movimenti;
    LiberaEC();
    v["ec " + chi] = saldo;
    v["ec " + chi + " mov"] = movimenti;
  };
  for (const ClienteIniziale& c : kClienti) estratto(c.nome, c.codice);
  for (const AgenteIniziale& a : kAgenti) estratto(a.codice, a.interno);
  for (const auto& [k, x] : ScadenzeClienti()) {
    v["scad " + k] = x.first;
    v["scad " + k + " n"] = x.second;
  }
  // The cash account's months (the keys, a word each: the copy's figures come back by words).
  for (int anno : Anni()) {
    CaricaSaldi("01", anno);
    for (size_t me = 1; me <= 12; ++me) {
      v["cassa E" + std::to_string(me) + "." + std::to_string(anno)] = PrimaNota.EntrateMese[me];
      v["cassa U" + std::to_string(me) + "." + std::to_string(anno)] = PrimaNota.UsciteMese[me];
    }
  }
  std::map<std::string, double> parole;
  for (auto& [k, x] : v) {
    std::string p = k;
    std::replace(p.begin(), p.end(), ' ', '_');
    parole[p] = x;
  }
  return parole;
}

// The totals the detail window shows now: taxable, VAT, total, as its labels read.
std::string SimulatoreTest::TotaliMostrati(TFormMfat3& d) {
  AggiornaTotali();
  return TogliSpazi(d.LabelValImponibile.Caption) + " / " + TogliSpazi(d.LabelValImposta.Caption) + " / " +
         TogliSpazi(d.LabelValTotale.Caption);
}
// A document's stored totals as the window would show them.
std::string SimulatoreTest::TotaliMemorizzati(const Letto& l) {
  return Importo(l.testata.TotaleImponibile) + " / " + Importo(l.testata.TotaleIva) + " / " +
         Importo(l.testata.TotaleDocumento);
}

// --- The operations. ---------------------------------------------------------------------------

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniCorrezioni() {
  using namespace NegozioCorrezioni;
  std::vector<Operazione> v;
  auto scegli = [](Dado& d, const std::vector<std::string>& x) { return x[static_cast<size_t>(d.Intero(0, static_cast<int>(x.size()) - 1))]; };

  // A posted typed invoice corrected, undone and posted again, or deleted with its postings.
  v.push_back({"correzione", 6,
               [this, scegli](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, f] : m.fatture)
                   if (Correggibile(k)) c.push_back(k);
                 for (const auto& [k, n] : m.conti.note)
                   if (Correggibile(k)) c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 const std::string nome = scegli(d, c);
                 const std::vector<RigaModello> righe = RigheCorreggibili(nome);
                 std::string cambi;
                 for (size_t i = 0; i < righe.size(); ++i) {
                   const std::string r = std::to_string(i);
                   switch (d.Intero(0, 7)) {
                     case 0: cambi += "q" + r + "=" + QuantitaDecimale(d) + ";"; break;
                     case 1: cambi += "p" + r + "=" + std::to_string(d.Intero(1, 20)) + ".5;"; break;
                     case 2: cambi += "i" + r + "=" + (d.Moneta(50) ? "10" : "4") + ";"; break;
                     case 3: cambi += "o" + r + ";"; break;
                     case 4:
                       if (righe.size() > 1) cambi += "r" + r + ";";
                       break;
                     default: break;
                   }
                 }
                 if (cambi.empty() || d.Moneta(40)) {
                   const ArticoloIniziale& a = kArticoli[d.Intero(0, 3)];
                   cambi += std::string("a=") + a.nome + ":" + QuantitaDecimale(d) + "@" + Numero(a.prezzo) + ";";
                 }
                 return Passo{"correzione", {nome, cambi, d.Moneta(50) ? "ripubblica" : "cancella"}};
               },
               [this](const Passo& p) { return Correzione(p); }});
  // An invoice saved into another series: B, or D of the credit notes.
  v.push_back({"copia serie", 3,
               [this, scegli](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, f] : m.fatture)
                   if (f.serie == 0 && f.anno == AnnoOggi() && k.find('t') == std::string::npos &&
                       k.find('x') == std::string::npos && !f.differita && !f.righe.empty())
                     c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 return Passo{"copia serie", {scegli(d, c), d.Moneta(60) ? "D" : "B"}};
               },
               [this](const Passo& p) { return CopiaSerie(p); }});
  // "Prezzi di vendita IVA compresa" for a while.
  v.push_back({"iva compresa", 4,
               [this](Dado& d) {
                 // The box stays ticked for a stretch of steps (sim/NegozioCosti.cpp takes it off).
                 return Passo{"iva compresa", {kClienti[d.Intero(0, 2)].nome, RigheTesto(RigheCasuali(d, 2)),
                                               std::to_string(d.Intero(0, 99)), std::to_string(d.Intero(2, 8))}};
               },
               [this](const Passo& p) { return IvaCompresa(p); }});
  // The decimals of the prices or the quantities changed for a while.
  // Settings alone: a step that leaves the data folder as it was is what it must do.
  v.push_back({"decimali", 2,
               [](Dado& d) {
                 return Passo{"decimali", {d.Moneta(50) ? "0" : "8", std::to_string(d.Intero(0, 5)), std::to_string(d.Intero(0, 99))}};
               },
               [this](const Passo& p) { return Decimali(p); }, false});
  // "N. documento alfanumerico" ticked for a series of the invoices.
  v.push_back({"alfanumerico", 3,
               [this, scegli](Dado& d) -> std::optional<Passo> {
                 // A posted invoice of series B or C, when there is one; else the series alone.
                 std::vector<std::string> c;
                 for (const auto& [k, f] : m.fatture)
                   if ((f.serie == 1 || f.serie == 2) && Correggibile(k)) c.push_back(k);
                 if (c.empty() || d.Moneta(20)) return Passo{"alfanumerico", {d.Moneta(50) ? "B" : "C", "-"}};
                 const std::string nome = scegli(d, c);
                 return Passo{"alfanumerico", {LetteraSerie(m.fatture[nome].serie), nome}};
               },
               [this](const Passo& p) { return Alfanumerico(p); }});
  // A stored document opened and saved untouched.
  v.push_back({"intatto", 3,
               [this, scegli](Dado& d) -> std::optional<Passo> {
                 const std::vector<std::string> c = DocumentiDellAnno();
                 if (c.empty()) return std::nullopt;
                 return Passo{"intatto", {scegli(d, c)}};
               },
               [this](const Passo& p) { return Intatto(p.arg[0], "intatto"); }});
  // Ctrl+D twice on an open order.
  v.push_back({"aggiorna dettaglio", 5,
               [this, scegli](Dado& d) -> std::optional<Passo> {
                 std::vector<std::string> c;
                 for (const auto& [k, o] : m.ordini)
                   if (o.aperto && !o.consegnato && !o.righe.empty() && o.anno == AnnoOggi()) c.push_back(k);
                 if (c.empty()) return std::nullopt;
                 return Passo{"aggiorna dettaglio", {scegli(d, c), std::to_string(d.Intero(1, 6)), std::to_string(d.Intero(1, 6))}};
               },
               [this](const Passo& p) { return AggiornaDettaglio(p); }});
  // "Nuovo doc." from the invoices' summary after a click on a row of this year or the last.
  // Not held to write: after a click on a row whose document keeps its recipient the program opens
  // the header window, which this road does not type (its own check, the year proposed, still runs).
  v.push_back({"nuovo da riepilogo", 5,
               [this](Dado& d) -> std::optional<Passo> {
                 std::set<int> anni;
                 for (const auto& [k, f] : m.fatture)
                   if (f.serie == 0 && f.anno <= AnnoOggi() && f.anno >= AnnoOggi() - 1) anni.insert(f.anno);
                 if (anni.empty()) return std::nullopt;
                 // Last year's rows, when there are some, twice in three.
                 const int anno = anni.count(AnnoOggi() - 1) && (d.Moneta(67) || !anni.count(AnnoOggi())) ? AnnoOggi() - 1 : AnnoOggi();
                 return Passo{"nuovo da riepilogo", {"F" + std::to_string(m.prossimaFattura), std::to_string(anno),
                                                     kClienti[d.Intero(0, 2)].nome, RigheTesto(RigheCasuali(d, 2))}};
               },
               [this](const Passo& p) { return NuovoDaRiepilogo(p); }, false});
  // A client's agreed price fed by an invoice, a credit note for a price allowance, the lists
  // rebuilt, a new invoice line taking its price from the list.
  v.push_back({"listino personale", 3,
               [](Dado& d) {
                 const char* articoli[] = {"I1", "I2", "I4"};
                 const std::string a = articoli[d.Intero(0, 2)];
                 return Passo{"listino personale", {kClienti[d.Intero(0, 2)].nome, a, std::to_string(d.Intero(1, 9)) + ".5",
                                                    d.Moneta(50) ? "10" : "5", std::to_string(d.Intero(1, 6)),
                                                    std::to_string(d.Intero(1, 3))}};
               },
               [this](const Passo& p) { return ListinoPersonale(p); }});
  return v;
}

// The orders, notes, quotes ("Q" and their name) and invoices of this year the model keeps.
std::vector<std::string> SimulatoreTest::DocumentiDellAnno() {
  std::vector<std::string> c;
  for (const auto& [k, o] : m.ordini)
    if (o.anno == AnnoOggi()) c.push_back(k);
  for (const auto& [k, x] : m.ddt)
    if (x.anno == AnnoOggi()) c.push_back(k);
  for (const auto& [k, x] : m.preventivi)
    if (x.anno == AnnoOggi()) c.push_back("Q" + k);
  for (const auto& [k, f] : m.fatture)
    if (f.anno == AnnoOggi()) c.push_back(k);
  return c;
}

// A typed invoice of this year the correction road may take: posted, nothing collected nor
// marked paid on it, its statement not closed.
bool SimulatoreTest::Correggibile(const std::string& nome) {
  // A customer's credit note posted to the statement, not refunded nor marked paid.
  if (auto n = m.conti.note.find(nome); n != m.conti.note.end())
    return !n->second.rimborsata && n->second.pagate == 0 && n->second.anno == AnnoOggi() &&
           !SaldoChiusoDopo(n->second.cliente, n->second.anno) && !RigheCorreggibili(nome).empty();
  auto it = m.fatture.find(nome);
  if (it == m.fatture.end()) return false;
  const FatturaModello& f = it->second;
  // Not one made from another document (by a transfer, "t", or saved into another kind, "x"): it
  // keeps its sources' header discounts, which the detail window's totals leave out.
  return f.postata && !f.incassata && !IncassoSu(f) && f.anno == AnnoOggi() && nome.find('t') == std::string::npos &&
         nome.find('x') == std::string::npos && !f.differita &&
         !SaldoChiusoDopo(f.cliente, f.anno) && m.conti.pagate[Chiave(f)] == 0 && !f.righe.empty();
}
// The lines of an invoice as the model keeps them; of a credit note, as it holds them.
std::vector<RigaModello> SimulatoreTest::RigheCorreggibili(const std::string& nome) {
  if (auto n = m.conti.note.find(nome); n != m.conti.note.end())
    return RigheLette(Leggi(1, n->second.numero, n->second.anno));
  auto it = m.fatture.find(nome);
  return it == m.fatture.end() ? std::vector<RigaModello>{} : it->second.righe;
}

// The cancellation window on sales invoice n with the boxes it shows: the postings only ("Cancella
// solo gli aggiornamenti", which the menu opens the window for), or the invoice with them.
void SimulatoreTest::CancellaDallaFinestra(int32_t numero, int anno, int serie, bool soloAggiornamenti) {
  qortest::Script<TFormFtCanc>([soloAggiornamenti](TFormFtCanc& w) {
    // "Visualizza": the invoice's recipient and its postings' boxes, as they are ticked.
    w.CheckBox8.Checked = true;
    w.Aggiorna();
    w.CheckBox2_mg.Checked = true;
    if (std::getenv("QOR_SIM_TRACE"))
      std::fprintf(stderr, "cancellazione: %s | %s | %d%d%d%d\n", std::string(w.Label17.Caption).c_str(),
                   std::string(w.Label1.Caption).c_str(), w.CheckBox2_mg.Checked ? 1 : 0, w.CheckBox1_ec.Checked ? 1 : 0,
                   w.CheckBox5_pn.Checked ? 1 : 0, w.CheckBox4_sc.Checked ? 1 : 0);
    if (soloAggiornamenti)
      w.BitBtn_agg.Click();
    else
      w.BitBtn1.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriFinestraCancellaFattura(1, soloAggiornamenti, true, serie, anno, numero);
  if (std::getenv("QOR_SIM_TRACE"))
    for (const std::string& q : qortest::Domande()) std::fprintf(stderr, "cancellazione: %s\n", q.c_str());
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
}
// The print's postings as the invoice had them: stock, and statement and due dates when it was
// registered.
void SimulatoreTest::RegistraDiNuovo(int32_t numero, int anno, int serie, bool registrata) {
  if (registrata) {
    RegistraStampa(numero, anno, true, serie);
  } else {
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(serie);
    qortest::StampaFatturaMagazzino(numero);
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  }
  ModalDriver::Reset();
}

bool SimulatoreTest::Correzione(const Passo& p) {
  using namespace NegozioCorrezioni;
  if (p.arg.size() < 3 || !Correggibile(p.arg[0])) return false;
  const std::string nome = p.arg[0];
  // A credit note goes the other way: it gives goods and amount back.
  const bool nota = m.conti.note.count(nome) > 0;
  const double segno = nota ? -1 : 1;
  FatturaModello comeNota;
  if (nota) {
    const NotaModello& n = m.conti.note[nome];
    comeNota.numero = n.numero;
    comeNota.anno = n.anno;
    comeNota.cliente = n.cliente;
    comeNota.totale = n.totale;
    comeNota.righe = RigheCorreggibili(nome);
    comeNota.postata = (Leggi(1, n.numero, n.anno).testata.Aggiornamenti & 1) != 0;
  }
  FatturaModello& f = nota ? comeNota : m.fatture[nome];
  const bool ripubblica = p.arg[2] == "ripubblica";
  // The lines as they become: by the model's line, what changes.
  struct Riga {
    RigaModello r;
    std::string quantita, prezzo, iva = "22";
    bool omaggio = false, tolta = false;
    int riga = 0;  // the grid's row the line had when the window opened; 0 for a line added
  };
  std::vector<Riga> righe;
  for (const RigaModello& r : f.righe)
    righe.push_back({r, Numero(r.quantita), Numero(r.prezzo), "22", false, false, static_cast<int>(righe.size()) + 1});
  std::vector<Riga> aggiunte;
  for (const std::string& c : Pezzi(p.arg[1], ';')) {
    if (c.size() < 2) continue;
    if (c[0] == 'a') {
      const auto nuove = RigheDaTesto(c.substr(2));
      for (const RigaModello& r : nuove)
        if (m.codice.count(r.articolo)) aggiunte.push_back({r, Numero(r.quantita), Numero(r.prezzo)});
      continue;
    }
    const size_t uguale = c.find('=');
    const size_t i = static_cast<size_t>(LeggiInteroOZero(c.substr(1, uguale == std::string::npos ? std::string::npos : uguale - 1)));
    if (i >= righe.size()) continue;
    const std::string valore = uguale == std::string::npos ? "" : c.substr(uguale + 1);
    switch (c[0]) {
      case 'q': righe[i].quantita = valore, righe[i].r.quantita = std::stod(valore); break;
      case 'p': righe[i].prezzo = valore, righe[i].r.prezzo = std::stod(valore); break;
      case 'i': righe[i].iva = valore; break;
      case 'o': righe[i].omaggio = true; break;
      case 'r': righe[i].tolta = true; break;
      default: break;
    }
  }
  std::vector<Riga> finali;
  for (const Riga& r : righe)
    if (!r.tolta) finali.push_back(r);
  for (const Riga& r : aggiunte) finali.push_back(r);
  const int32_t numero = f.numero;
  const int anno = f.anno, serie = f.serie;
  const bool registrata = nota || m.conti.registrata[Chiave(f)];
  const std::string chi = nome + " (N. " + std::to_string(numero) + LetteraSerie(serie) + " del " + std::to_string(anno) + ")";

  // The detail window: the grid rewritten as the lines become, "Salva", "Sì" to every question.
  auto correggi = [this, finali, numero, anno, serie](std::string* mostrato) {
    ModalDriver::Script("TFormMfat3", [this, finali, mostrato](TForm& w) {
      TFormMfat3& d = dynamic_cast<TFormMfat3&>(w);
      if (d.BtnSblocca.Visible) d.BtnSblocca.Click();
      StatoTestata.DocumentoModificabile = true;
      // The warehouse a kept line names stays as the window shows it: a user who changes a
      // quantity, a price or the VAT, or adds a line below, does not type the warehouses again. A
      // line added by its code written in the cell (not looked up) names none, as the model has it.
      std::map<int, std::pair<std::string, std::string>> mostrate;  // row -> code, warehouse
      for (int r = 1; r < d.JvSg.RowCount; ++r) mostrate[r] = {TogliSpazi(d.JvSg.Cells(colCodice, r)), d.JvSg.Cells(colCatC, r)};
      for (int r = 1; r < d.JvSg.RowCount; ++r)
        for (int c = 1; c < NUM_COLONNE_DETTAGLIO; ++c) d.JvSg.Cells(c, r) = "";
      int r = 1;
      for (const Riga& x : finali) {
        d.JvSg.Cells(colCodice, r) = m.codice[x.r.articolo];
        d.JvSg.Cells(colDescrizione, r) = DescrizioneArticolo(x.r.articolo) + (x.omaggio ? " OMAGGIO" : "");
        d.JvSg.Cells(colQuantita, r) = TogliSpazi(FormattaNumero(14, false, x.r.quantita));
        d.JvSg.Cells(colPrezzo, r) = Importo(x.r.prezzo);
        d.JvSg.Cells(colIva, r) = x.iva;
        if (x.riga > 0) {
          const auto com = mostrate.find(x.riga);
          if (com != mostrate.end() && com->second.first == TogliSpazi(m.codice[x.r.articolo]))
            d.JvSg.Cells(colCatC, r) = com->second.second;
          else if (x.r.magazzino != 0)
            d.JvSg.Cells(colCatC, r) = std::to_string(x.r.magazzino);
        }
        ++r;
      }
      StatoTestata.DocumentoVariato = true;
      if (mostrato) *mostrato = TotaliMostrati(d);
      d.BtnSalva.Click();
    });
    ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
    qortest::Rispondi(true, -1);
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(serie);
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.NumDocAttivo = numero;
    StatoTestata.DocumentoInModifica = true;
    const bool salvato = ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    return salvato;
  };
  auto cancella = [this, numero, anno, serie](bool soloAggiornamenti) { CancellaDallaFinestra(numero, anno, serie, soloAggiornamenti); };
  auto registra = [this, numero, anno, serie, registrata]() { RegistraDiNuovo(numero, anno, serie, registrata); };

  // In a copy: the invoice undone as it was posted, then changed and posted (or deleted).
  std::map<std::string, double> annullataInCopia;  // filled in the copy's process only
  const std::map<std::string, double> copia = InCopia(
      [&] {
        cancella(true);
        for (const auto& [k, x] : Libri()) annullataInCopia["a:" + k] = x;
        if (ripubblica) {
          correggi(nullptr);
          ModalDriver::Reset();
          registra();
        }
      },
      [&] {
        std::map<std::string, double> r = annullataInCopia;
        if (ripubblica) {
          for (const auto& [k, x] : Libri()) r["b:" + k] = x;
          // The corrected invoice's posting undone at once: the books as before that posting.
          cancella(true);
          for (const auto& [k, x] : Libri()) r["c:" + k] = x;
        }
        return r;
      });
  auto parte = [&copia](const char* prefisso) {
    std::map<std::string, double> r;
    const std::string p = prefisso;
    for (const auto& [k, x] : copia)
      if (k.compare(0, p.size(), p) == 0) r[k.substr(p.size())] = x;
    return r;
  };
  const auto annullata = parte("a:"), ripubblicata = parte("b:"), riannullata = parte("c:");
  if (annullata.empty() || (ripubblica && (ripubblicata.empty() || riannullata.empty()))) {
    m.rotture.push_back({0, "annullamento esatto", chi + ": nella copia l'annullamento non si è concluso"});
    return true;
  }
  if (ripubblica)
    if (const std::string d = Differenze(annullata, riannullata); !d.empty())
      m.rotture.push_back({0, "annullamento esatto",
                           chi + " (" + p.arg[1] + "): nella copia, la registrazione della fattura annullata e corretta, "
                                 "annullata subito, non lascia i libri come prima di essa:" + d});

  // The correction in the window.
  std::string mostrato;
  const bool salvato = correggi(&mostrato);
  const std::vector<std::string> domande = qortest::Domande();
  ModalDriver::Reset();
  if (!salvato) return true;  // refused (a VAT code outside the table): nothing changed
  bool chiesto = false;
  for (const std::string& q : domande) chiesto = chiesto || q.find("Salvo comunque") != std::string::npos;
  const Letto dopoSalva = Leggi(1, numero, anno, serie);
  if (TotaliMemorizzati(dopoSalva) != mostrato)
    m.rotture.push_back({0, "mostrato = memorizzato = registrato",
                         chi + " corretto: il dettaglio mostrava " + mostrato + ", salvati " + TotaliMemorizzati(dopoSalva)});
  // Saved with no question: the postings must still be what the invoice holds.
  if (!chiesto && registrata) {
    const auto scad = ScadenzeClienti();
    auto it = scad.find(TipoScadenza(numero, serie, anno));
    const double somma = it == scad.end() ? 0 : it->second.first;
    if (!Uguali(somma, segno * dopoSalva.testata.TotaleDocumento))
      m.rotture.push_back({0, "mostrato = memorizzato = registrato",
                           chi + " corretto e salvato senza domande (" + p.arg[1] + "): il totale salvato " +
                               Importo(dopoSalva.testata.TotaleDocumento) + ", le scadenze registrate " + Importo(somma)});
  }

  // "Cancella solo gli aggiornamenti" or "Cancella Documento".
  cancella(ripubblica);
  const std::map<std::string, double> dopo = Libri();
  const std::map<std::string, double>& attesa = annullata;
  if (ripubblica) {
    const std::string diff = Differenze(attesa, dopo);
    if (!diff.empty())
      m.rotture.push_back({0, "annullamento esatto",
                           chi + " corretto (" + p.arg[1] + ") e annullato: diverso dall'annullamento della fattura com'era:" + diff});
    const Letto l = Leggi(1, numero, anno, serie);
    const auto scad = ScadenzeClienti();
    auto it = scad.find(TipoScadenza(numero, serie, anno));
    if ((l.testata.Aggiornamenti & 0x0B) != 0 || (it != scad.end() && it->second.second != 0))
      m.rotture.push_back({0, "annullamento esatto",
                           chi + " annullato: segni di registrazione " + std::to_string(l.testata.Aggiornamenti) + ", " +
                               std::to_string(it == scad.end() ? 0 : it->second.second) + " scadenze rimaste"});
    registra();
    const std::string di = Differenze(ripubblicata, Libri());
    if (!di.empty())
      m.rotture.push_back({0, "correzione come una registrazione",
                           chi + " corretto (" + p.arg[1] + "), annullato e registrato di nuovo: diverso dalla fattura corretta registrata una volta:" + di});
  } else {
    const std::string diff = Differenze(attesa, dopo);
    if (!diff.empty())
      m.rotture.push_back({0, "correzione come una registrazione",
                           chi + " corretto (" + p.arg[1] + ") e cancellato con i suoi aggiornamenti: diverso dall'annullamento della fattura com'era:" + diff});
  }

  // The model: the books follow the corrected document, or lose it.
  if (f.postata)
    for (const RigaModello& r : f.righe) m.giacenza[r.articolo] += segno * r.quantita;
  if (ripubblica) {
    const Letto l = Leggi(1, numero, anno, serie);
    f.righe.clear();
    for (const Riga& x : finali) {
      RigaModello r = x.r;
      // A gift bills nothing but its VAT: the model's value of the line is none.
      if (x.omaggio) r.prezzo = 0;
      f.righe.push_back(r);
    }
    f.postata = (l.testata.Aggiornamenti & 1) != 0;
    if (f.postata)
      for (const RigaModello& r : f.righe) m.giacenza[r.articolo] -= segno * r.quantita;
    const bool ancora = (l.testata.Aggiornamenti & 2) != 0;
    if (registrata) m.conti.saldo[f.cliente] -= segno * f.totale;
    if (registrata && ancora) m.conti.saldo[f.cliente] += segno * l.testata.TotaleDocumento;
    f.totale = l.testata.TotaleDocumento;
    f.imponibile = l.testata.TotaleImponibile;
    if (nota) {
      if (ancora)
        m.conti.note[nome].totale = f.totale;
      else
        m.conti.note.erase(nome), m.conti.registrata.erase(Chiave(anno, numero));
    } else if (registrata && !ancora) {
      m.conti.registrata.erase(Chiave(f));
    }
    return true;
  }
  if (Leggi(1, numero, anno, serie).esiste)
    m.rotture.push_back({0, "correzione come una registrazione", chi + ": \"Cancella Documento\" non l'ha cancellato"});
  m.anag.documenti.erase(nome);
  if (serie != 0) {
    auto q = m.anag.prossimo.find(std::to_string(1) + CalcolaLetteraBollettario(serie) + std::to_string(anno));
    if (q != m.anag.prossimo.end() && q->second == numero + 1) q->second = numero;
  }
  if (registrata) m.conti.saldo[f.cliente] -= segno * f.totale;
  m.conti.registrata.erase(Chiave(anno, numero, serie));
  m.conti.pagate.erase(Chiave(anno, numero, serie));
  m.conti.pagateImporto.erase(Chiave(anno, numero, serie));
  if (nota)
    m.conti.note.erase(nome);
  else
    m.fatture.erase(nome);
  return true;
}

bool SimulatoreTest::CopiaSerie(const Passo& p) {
  using namespace NegozioCorrezioni;
  if (p.arg.size() < 2) return false;
  auto it = m.fatture.find(p.arg[0]);
  if (it == m.fatture.end() || it->second.serie != 0 || it->second.anno != AnnoOggi()) return false;
  const FatturaModello f = it->second;
  const int serie = CalcolaIndiceBollettario(p.arg[1]);
  const int32_t atteso = UltimoNumero(1, serie) + 1;
  std::string mostrato;
  ModalDriver::Script("TFormMfat3", [this, &mostrato](TForm& w) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(w);
    mostrato = TotaliMostrati(d);
    d.SalvaBollettario1->Click();
  });
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
  qortest::Script<TFormBolFat>([serie](TFormBolFat& b) {
    b.RadioGroup1.ItemIndex = serie;
    b.BitBtn1.Click();
  });
  qortest::Rispondi(true, -1);
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = f.anno;
  DocAttivo.NumDocAttivo = f.numero;
  StatoTestata.DocumentoInModifica = true;
  const bool salvato = ApriDettaglioDocumento(1, 3, 0, true, true, false, true, false);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!salvato) return true;
  const Letto l = Leggi(1, atteso, 0, serie);
  const std::string chi = p.arg[0] + " copiata nella serie " + p.arg[1] + " (N. " + std::to_string(atteso) + ")";
  if (!l.esiste || NomeCliente(l.testata.CodiceDestinatario) != f.cliente) {
    m.rotture.push_back({0, "mostrato = memorizzato = registrato", chi + ": la copia non c'è"});
    return true;
  }
  if (TotaliMemorizzati(l) != mostrato)
    m.rotture.push_back({0, "mostrato = memorizzato = registrato",
                         chi + ": il dettaglio mostrava " + mostrato + ", salvati " + TotaliMemorizzati(l)});
  CopiaInSerie("F" + std::string(p.arg[1]) + std::to_string(atteso) + "k" + DiAnno(AnnoOggi()), f, atteso, serie, l);
  return true;
}

void SimulatoreTest::CopiaInSerie(const std::string& nome, const FatturaModello& f, int32_t atteso, int serie,
                                  const Letto& l) {
  using namespace NegozioCorrezioni;
  const bool nota = serie == kSerieNote;
  int32_t& prossimo = m.anag.prossimo[std::to_string(1) + CalcolaLetteraBollettario(serie) + std::to_string(AnnoOggi())];
  prossimo = std::max(prossimo, atteso + 1);
  if (!nota) {
    // An ordinary invoice among the other roads' ones, not yet posted.
    FatturaModello c = f;
    c.numero = atteso;
    c.serie = serie;
    c.anno = AnnoOggi();
    c.postata = false;
    c.incassata = false;
    c.totale = l.testata.TotaleDocumento;
    c.imponibile = l.testata.TotaleImponibile;
    m.fatture[nome] = c;
    return;
  }
  // A credit note: posted at once, it gives the goods and the amount back.
  const uint8_t fatti = RegistraStampa(atteso, AnnoOggi(), true, serie);
  CopiaNotaModello n;
  n.numero = atteso;
  n.anno = AnnoOggi();
  n.cliente = f.cliente;
  n.totale = l.testata.TotaleDocumento;
  n.registrata = (fatti & 2) != 0;
  // The goods go back into the warehouses the lines name.
  if (fatti & 1)
    for (const RigaModello& r : f.righe) {
      m.giacenza[r.articolo] += r.quantita;
      if (imp.magazzini == 2 && (r.magazzino == 1 || r.magazzino == 2)) m.magaz.magazzino[r.articolo][r.magazzino] += r.quantita;
    }
  if (n.registrata) m.conti.saldo[f.cliente] -= n.totale;
  m.corr.note[nome] = n;
}

// "Dati di Sistema", "Modifica", what cambia does, "OK": no stored document may change.
void SimulatoreTest::DatiDiSistema(const std::string& cosa, const std::function<void(TFormDatSys&)>& cambia) {
  const std::string prima = FileDocumenti(1) + FileDocumenti(2) + FileDocumenti(3) + FileDocumenti(4);
  qortest::Script<TFormDatSys>([cambia](TFormDatSys& f) {
    f.CheckBox_AttPar.Checked = true;
    cambia(f);
    f.BitBtn_Ok.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  // The shop's folders are the fixture's, which the window's folder fields do not show: they
  // stay as they are.
  const RecCartelle cartelle = Cartelle;
  ApriDatiSistema(false, true);
  Cartelle = cartelle;
  ModalDriver::Reset();
  const std::string dopo = FileDocumenti(1) + FileDocumenti(2) + FileDocumenti(3) + FileDocumenti(4);
  if (dopo != prima)
    m.rotture.push_back({0, "impostazioni senza scritture", cosa + ": i file dei documenti sono cambiati"});
}
void SimulatoreTest::PrezziIvaCompresa(bool si) {
  const std::string cosa = std::string("\"Prezzi di vendita IVA compresa\" ") + (si ? "spuntato" : "tolto");
  DatiDiSistema(cosa, [si](TFormDatSys& f) { f.CheckBox1.Checked = si; });
  if (ParametriSys.PrezziIvaCompresaOk != si) m.rotture.push_back({0, "impostazioni senza scritture", cosa + ": non preso"});
}

// The decimals of the prices or the quantities chosen in "Arrotondamenti", a stored document
// opened and saved untouched, the decimals put back.
bool SimulatoreTest::Decimali(const Passo& p) {
  if (p.arg.size() < 3) return false;
  const int riga = std::stoi(p.arg[0]), cifre = std::stoi(p.arg[1]);
  int* const codice = riga == 8 ? &ParametriSys.FormatoQuantita : &ParametriSys.FormatoPrezzi;
  const int prima = *codice;
  const std::string cosa = std::string("decimali ") + (riga == 8 ? "delle quantità" : "dei prezzi");
  DatiDiSistema(cosa, [riga, cifre](TFormDatSys& f) {
    qortest::Script<TFormArroSc>([cifre](TFormArroSc& a) {
      a.PageControl1.SelectPage(1);
      a.RadioGroup3.ItemIndex = cifre % std::max(1, a.RadioGroup3.Items.Count());
      a.BitBtn1.Click();
    });
    f.BitBtnArr[static_cast<size_t>(riga)].Click();
  });
  const int scelto = *codice;
  const std::vector<std::string> docs = DocumentiDellAnno();
  if (!docs.empty())
    Intatto(docs[static_cast<size_t>(std::stoi(p.arg[2])) % docs.size()],
            "con i " + cosa + " al codice " + std::to_string(scelto) + " (erano " + std::to_string(prima) + ")");
  // Put back as they were: the other roads type and read figures with them.
  DatiDiSistema(cosa + " rimessi", [riga, prima](TFormDatSys& f) {
    f.CodiciArr[static_cast<size_t>(riga)] = prima;
    f.EditArr[static_cast<size_t>(riga)].Text = DescriviArrotondamento(prima);
  });
  if (*codice != prima)
    m.rotture.push_back({0, "impostazioni senza scritture", cosa + " rimessi a " + std::to_string(prima) + ": ora " + std::to_string(*codice)});
  return true;
}

bool SimulatoreTest::IvaCompresa(const Passo& p) {
  using namespace NegozioCorrezioni;
  if (p.arg.size() < 3 || m.costi.ivaCompresa) return false;
  PrezziIvaCompresa(true);
  // A stored document left as it was, the one drawn among those of this year.
  const std::vector<std::string> docs = DocumentiDellAnno();
  if (!docs.empty()) Intatto(docs[static_cast<size_t>(std::stoi(p.arg[2])) % docs.size()], "con \"IVA compresa\"");
  // An invoice typed at prices with VAT: what the window shows is what is stored.
  const auto righe = RigheDaTesto(p.arg[1]);
  std::string mostrato;
  const int32_t n = Digita(1, p.arg[0], righe, {}, [this, &mostrato](TFormMfat3& d) { mostrato = TotaliMostrati(d); });
  if (n > 0) {
    const Letto l = Leggi(1, n);
    if (TotaliMemorizzati(l) != mostrato)
      m.rotture.push_back({0, "mostrato = memorizzato = registrato",
                           "fattura N. " + std::to_string(n) + " a prezzi IVA compresa (" + p.arg[1] + "): il dettaglio mostrava " +
                               mostrato + ", salvati " + TotaliMemorizzati(l)});
    ++m.corr.ivaCompresa;
    m.corr.fuoriModello.push_back({n, AnnoOggi()});
  }
  // For a stretch of steps: the invoices, counter sales and returns, e-invoices and exports of
  // those steps are made under it.
  if (p.arg.size() > 3 && std::stoi(p.arg[3]) > 0) {
    m.costi.ivaCompresa = true;
    m.costi.ivaCompresaFino = m.costi.passo + std::stoi(p.arg[3]);
    return true;
  }
  PrezziIvaCompresa(false);
  return true;
}

// "N. documento alfanumerico" of series serie of the invoices ticked or unticked in the kind's
// parameters window: no stored invoice may change.
void SimulatoreTest::NumeroAlfanumerico(int serie, bool si) {
  const std::string cosa = std::string("\"N. documento alfanumerico\" della serie ") + CalcolaLetteraBollettario(serie) +
                           (si ? " spuntato" : " tolto");
  const std::string prima = FileDocumenti(1);
  qortest::Script<TFormSysFat>([si](TFormSysFat& f) {
    f.CheckBox1.Checked = si;
    f.BitBtn_Ok.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(serie);
  ApriParametriDocumento(1);
  ModalDriver::Reset();
  const bool preso = ParametriDocumento.NumeroAlfanumerico == si;
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  if (!preso) m.rotture.push_back({0, "impostazioni senza scritture", cosa + ": non preso"});
  if (FileDocumenti(1) != prima) m.rotture.push_back({0, "impostazioni senza scritture", cosa + ": i file delle fatture sono cambiati"});
}

// The box ticked for a series; an invoice of it posted before has its postings undone ("Cancella
// solo gli aggiornamenti") while the box is ticked, and posted again once it is taken off (the
// other roads name the series' postings by the numbers as they are without it).
bool SimulatoreTest::Alfanumerico(const Passo& p) {
  using namespace NegozioCorrezioni;
  if (p.arg.size() < 2) return false;
  const int serie = CalcolaIndiceBollettario(p.arg[0]);
  const std::string nome = p.arg[1];
  const bool annulla = nome != "-";
  if (annulla && (!Correggibile(nome) || m.conti.note.count(nome) || m.fatture[nome].serie != serie)) return false;
  std::map<std::string, double> attesa;
  if (annulla) {
    const FatturaModello& f = m.fatture[nome];
    // The undo as it is without the box, in a copy.
    attesa = InCopia([&] { CancellaDallaFinestra(f.numero, f.anno, f.serie, true); }, [&] { return Libri(); });
  }
  NumeroAlfanumerico(serie, true);
  if (annulla) {
    const FatturaModello& f = m.fatture[nome];
    const std::string chi = nome + " (N. " + std::to_string(f.numero) + LetteraSerie(serie) + " del " + std::to_string(f.anno) +
                            "), registrata prima di \"N. documento alfanumerico\"";
    CancellaDallaFinestra(f.numero, f.anno, f.serie, true);
    const std::string d = Differenze(attesa, Libri());
    const Letto l = Leggi(1, f.numero, f.anno, f.serie);
    const auto scad = ScadenzeClienti();
    auto it = scad.find(TipoScadenza(f.numero, f.serie, f.anno));
    const int rimaste = it == scad.end() ? 0 : it->second.second;
    if (!d.empty() || (l.testata.Aggiornamenti & 0x0B) != 0 || rimaste != 0)
      m.rotture.push_back({0, "annullamento esatto",
                           chi + ", annullata col segno spuntato: segni di registrazione " + std::to_string(l.testata.Aggiornamenti) +
                               ", " + std::to_string(rimaste) + " scadenze rimaste;" + (d.empty() ? std::string() : " diversa dall'annullamento senza il segno:" + d)});
  }
  NumeroAlfanumerico(serie, false);
  if (annulla) {
    FatturaModello& f = m.fatture[nome];
    const bool registrata = m.conti.registrata[Chiave(f)];
    RegistraDiNuovo(f.numero, f.anno, f.serie, registrata);
    // What the undo gave back (all it should), the posting takes again.
    const Letto l = Leggi(1, f.numero, f.anno, f.serie);
    if (!(l.testata.Aggiornamenti & 1)) {
      f.postata = false;
      for (const RigaModello& r : f.righe) m.giacenza[r.articolo] += r.quantita;
    }
    if (registrata && !(l.testata.Aggiornamenti & 2)) {
      m.conti.saldo[f.cliente] -= f.totale;
      m.conti.registrata.erase(Chiave(f));
    }
  }
  return true;
}

bool SimulatoreTest::Intatto(const std::string& nome, const std::string& come) {
  TipoDocumento tipo = 0;
  int32_t numero = 0;
  int anno = 0, serie = 0;
  if (nome.size() > 1 && nome[0] == 'Q') {
    auto it = m.preventivi.find(nome.substr(1));
    if (it == m.preventivi.end()) return false;
    tipo = 4, numero = it->second.numero, anno = it->second.anno;
  } else if (auto o = m.ordini.find(nome); o != m.ordini.end()) {
    tipo = 3, numero = o->second.numero, anno = o->second.anno, serie = o->second.serie;
  } else if (auto dd = m.ddt.find(nome); dd != m.ddt.end()) {
    tipo = 2, numero = dd->second.numero, anno = dd->second.anno, serie = dd->second.serie;
  } else if (auto f = m.fatture.find(nome); f != m.fatture.end()) {
    tipo = 1, numero = f->second.numero, anno = f->second.anno, serie = f->second.serie;
  } else {
    return false;
  }
  if (anno != AnnoOggi()) return false;
  const Letto prima = Leggi(tipo, numero, anno, serie);
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnSalva.Click(); });
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
  qortest::Rispondi(true, -1);
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(serie);
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
  StatoTestata.DocumentoInModifica = true;
  ApriDettaglioDocumento(tipo, 3, 0, true, true, false, true, false);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  // Read back as the program reads it (a save may write the same document into other record
  // slots: the bytes of the file are not the document).
  const Letto dopo = Leggi(tipo, numero, anno, serie);
  const std::string a = NegozioCorrezioni::Figura(prima.testata, prima.chiave, prima.righe),
                    b = NegozioCorrezioni::Figura(dopo.testata, dopo.chiave, dopo.righe);
  if (a != b || prima.righe != dopo.righe) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t da = a.rfind(';', i);
    m.rotture.push_back({0, "documento aperto e lasciato",
                         nome + " (tipo " + std::to_string(tipo) + " N. " + std::to_string(numero) + LetteraSerie(serie) +
                             ") aperto " + come + " e salvato senza cambiare nulla: " +
                             (a == b ? std::string("le righe sono cambiate") :
                                       "prima" + a.substr(da == std::string::npos ? 0 : da + 1, 60) + ", dopo" +
                                           b.substr(da == std::string::npos ? 0 : da + 1, 60))});
  }
  return true;
}

bool SimulatoreTest::AggiornaDettaglio(const Passo& p) {
  if (p.arg.size() < 3) return false;
  auto it = m.ordini.find(p.arg[0]);
  if (it == m.ordini.end() || !it->second.aperto || it->second.consegnato || it->second.righe.empty() ||
      it->second.anno != AnnoOggi())
    return false;
  OrdineModello& o = it->second;
  const double prima = std::stod(p.arg[1]), seconda = std::stod(p.arg[2]);
  const std::string codice = m.codice[o.righe[0].articolo];
  bool fatto = false;
  // Ctrl+D: the dialog with "Prezzo" alone ticked the first time, as it opens the second.
  auto aggiorna = [](bool soloPrezzo) {
    qortest::Script<TFormpAggDet>([soloPrezzo](TFormpAggDet& a) {
      if (soloPrezzo)
        for (int i = 0; i < a.CheckListBox1.Items.Count(); ++i) a.CheckListBox1.Checked(i) = a.CheckListBox1.Items[i] == "Prezzo";
      a.ButtonAggiorna.Click();
      if (a.ModalResult == mrNone) a.ModalResult = mrOk;
    });
    AggiornaRigheDaArticoli();
  };
  ModalDriver::Script("TFormMfat3", [&](TForm& w) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(w);
    if (TogliSpazi(d.JvSg.Cells(colCodice, 1)) != codice) return;
    d.JvSg.Cells(colQuantita, 1) = TogliSpazi(FormattaNumero(14, false, prima));
    StatoTestata.DocumentoVariato = true;
    aggiorna(true);
    d.JvSg.Cells(colQuantita, 1) = TogliSpazi(FormattaNumero(14, false, seconda));
    aggiorna(false);
    fatto = true;
    d.BtnSalva.Click();
  });
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
  qortest::Rispondi(true, -1);
  DocAttivo.TipoDocAttivo = 3;
  ImpostaBollettario(o.serie);
  DocAttivo.AnnoLavoro = o.anno;
  DocAttivo.NumDocAttivo = o.numero;
  StatoTestata.DocumentoInModifica = true;
  const bool salvato = ApriDettaglioDocumento(3, 3, 0, true, true, false, true, false);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  if (!fatto || !salvato) return true;
  // The quantities the user typed, the first line's last.
  std::vector<double> attese;
  for (const RigaModello& r : o.righe) attese.push_back(r.quantita);
  attese[0] = seconda;
  std::vector<double> lette, prezzi;
  for (const RecRigaLista& r : Leggi(3, o.numero, o.anno, o.serie).righe)
    if (!TogliSpazi(r.Codice).empty()) lette.push_back(r.Quantita), prezzi.push_back(r.Prezzo);
  o.dovuto[o.righe[0].articolo] += seconda - o.righe[0].quantita;
  o.righe[0].quantita = seconda;
  // The prices the refresh took from the items' list: the order bills them from now on.
  if (prezzi.size() == o.righe.size())
    for (size_t i = 0; i < prezzi.size(); ++i) o.righe[i].prezzo = prezzi[i];
  bool uguali = lette.size() == attese.size();
  for (size_t i = 0; uguali && i < lette.size(); ++i) uguali = Uguali(lette[i], attese[i]);
  if (!uguali) {
    std::string a, l;
    for (double x : attese) a += " " + Numero(x);
    for (double x : lette) l += " " + Numero(x);
    m.rotture.push_back({0, "righe del documento (modello)",
                         p.arg[0] + " dopo \"Aggiorna i Dati del dettaglio\" due volte (solo \"Prezzo\"): quantità salvate" + l +
                             ", digitate" + a});
  }
  return true;
}

bool SimulatoreTest::NuovoDaRiepilogo(const Passo& p) {
  if (p.arg.size() < 4) return false;
  const int anno = std::stoi(p.arg[1]);
  int32_t riga = 0;
  for (const auto& [k, f] : m.fatture)
    if (f.serie == 0 && f.anno == anno) riga = f.numero;
  if (riga == 0) return false;
  ++m.prossimaFattura;
  const auto righe = RigheDaTesto(p.arg[3]);
  const std::string cliente = p.arg[2];
  int annoProposto = 0;
  int32_t proposto = 0;
  // The number window of the program as it proposes.
  const auto finto = NumeroDallaFinestra();
  qortest::Script<TFormNumFat>([&](TFormNumFat& f) {
    annoProposto = f.SpinEdit2.Value;
    proposto = f.SpinEdit1.Value;
    f.BitBtn1.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrOk;
  });
  const std::string agente = Cliente(cliente).agente;
  clienteNuovo_ = Cliente(cliente).codice;
  testataNuova_ = [agente](RecTestataDoc& t) { t.Risposte[3] = agente; };
  numeroNuovo_ = 0;
  ModalDriver::Script("TFormMfat3", [this, righe](TForm& w) {
    TFormMfat3& d = dynamic_cast<TFormMfat3&>(w);
    RigheInDettaglio(d, righe);
    d.BtnSalva.Click();
  });
  ModalDriver::Script("TFormMfat3", [](TForm& w) { dynamic_cast<TFormMfat3&>(w).BtnAnnulla.Click(); });
  qortest::Script<TFormRiepDt>([anno](TFormRiepDt& f) {
    f.RadioButton_Tutti.Checked = true;
    f.SpinEdit_Anno.Value = anno;
    f.BitBtn_Ok.Click();
  });
  // The row of the model's invoice, else the first the summary lists (any row of that year is the
  // click the road means); none listed: the step is dropped, as one naming no element.
  bool cliccata = false;
  qortest::Script<TFormRiepil>([riga, &cliccata](TFormRiepil& f) {
    int scelta = 0;
    for (int r = 1; r < f.JvSg.RowCount && scelta == 0; ++r)
      if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(1, r))) == riga) scelta = r;
    for (int r = 1; r < f.JvSg.RowCount && scelta == 0; ++r)
      if (LeggiInteroOZero(TogliSpazi(f.JvSg.Cells(1, r))) > 0) scelta = r;
    if (scelta > 0) {
      f.JvSg.Row = scelta;
      f.JvSgClick();
      f.BitBtn_Nuovo.Click();
      cliccata = true;
    }
    f.BitBtn_Chiudi.Click();
  });
  qortest::Rispondi(true, -1);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  ApriRiepilogo(1, 0);
  ModalDriver::Reset();
  ServiziEntrata.ChiediNumeroDocumento = finto;
  testataNuova_ = {};
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  const int32_t n = numeroNuovo_;
  if (!cliccata) {
    --m.prossimaFattura;
    return false;
  }
  if (annoProposto != 0 && annoProposto != DocAttivo.AnnoContabile)
    m.rotture.push_back({0, "documento del suo anno",
                         "\"Nuovo doc.\" dal riepilogo delle fatture del " + std::to_string(anno) + " dopo un clic sulla N. " +
                             std::to_string(riga) + ": la finestra del numero propone " + std::to_string(annoProposto) + " / " +
                             std::to_string(proposto) + ", anno contabile " + std::to_string(DocAttivo.AnnoContabile)});
  if (n <= 0) return true;
  const int annoFatto = annoProposto ? annoProposto : AnnoOggi();
  const Letto l = Leggi(1, n, annoFatto);
  if (!l.esiste) return true;
  if (annoFatto != AnnoOggi()) {
    // Kept out of the model: a document in a year other than the one it is dated in.
    m.corr.fuoriModello.push_back({n, annoFatto});
    return true;
  }
  FatturaModello f;
  f.numero = n;
  f.anno = annoFatto;
  f.cliente = cliente;
  f.righe = righe;
  f.totale = l.testata.TotaleDocumento;
  f.imponibile = l.testata.TotaleImponibile;
  f.agente = TogliSpazi(l.testata.Risposte[3]);
  m.fatture[p.arg[0]] = f;
  return true;
}

bool SimulatoreTest::ListinoPersonale(const Passo& p) {
  if (p.arg.size() < 6 || !m.codice.count(p.arg[1])) return false;
  const std::string& cliente = p.arg[0];
  const std::string articolo = p.arg[1], codice = m.codice[p.arg[1]];
  const double prezzo = std::stod(p.arg[2]), sconto = std::stod(p.arg[3]), quantita = std::stod(p.arg[4]);
  const double abbuono = std::stod(p.arg[5]);
  const std::string agente = Cliente(cliente).agente;
  const int32_t codiceCliente = Cliente(cliente).codice;
  const std::string chi = cliente + ", " + articolo + " a " + Importo(prezzo) + " sconto " + Numero(sconto);
  // What the client's list holds for the item, through the program's reader.
  auto listino = [&]() {
    CaricaListinoPers(codiceCliente, false);
    const std::string t = TogliSpazi(LeggiPrezzoListinoPers(codice, "")) + " (" + TogliSpazi(LeggiScontiListinoPers(codice, "")) + ")";
    LiberaListinoPers();
    return t;
  };
  auto atteso = [&](const std::string& letto) {
    const size_t aperta = letto.find(" (");
    const double x = LeggiNumeroOZero(letto.substr(0, aperta), 12);
    const double y = aperta == std::string::npos ? 0 : LeggiNumeroOZero(letto.substr(aperta + 2, letto.size() - aperta - 3), 12);
    return Uguali(x, prezzo) && Uguali(y, sconto);
  };
  // The invoice at the agreed terms.
  const int32_t n1 = Digita(1, cliente, {{articolo, quantita, prezzo}}, [agente](RecTestataDoc& t) { t.Risposte[3] = agente; },
                            [sconto](TFormMfat3& d) { d.JvSg.Cells(colSconto, 1) = Numero(sconto); });
  if (n1 <= 0) return true;
  m.corr.fuoriModello.push_back({n1, AnnoOggi()});
  // A credit note for a price allowance on the item.
  const int32_t nc = Digita(1, cliente, {{articolo, 1, abbuono}}, [](RecTestataDoc& t) { t.NotaCredito = 1; });
  if (nc > 0) {
    m.corr.fuoriModello.push_back({nc, AnnoOggi()});
    if (const std::string l = listino(); !atteso(l))
      m.rotture.push_back({0, "prezzo proposto (modello)",
                           chi + ", poi una nota di credito di " + Importo(abbuono) + ": il listino personale dice " + l});
  }
  // "Listini Personalizzati" of the invoices of every year, "Azzerare tutti i Listini".
  const int anno = AnnoOggi();
  qortest::Script<TFormRsLiPe>([anno](TFormRsLiPe& f) {
    f.RadioGroup_Tipo.ItemIndex = 0;
    f.RadioGroup_Bollettario.ItemIndex = 0;
    f.SpinEdit_DaAnno.Value = kAnno;
    f.SpinEdit_AAnno.Value = anno;
    f.CheckBox_Azzera.Checked = true;
    f.Button_Aggiorna.Click();
    f.Button_Chiudi.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriListiniPersonalizzati();
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  CaricaParametriTipo();
  if (const std::string l = listino(); !atteso(l))
    m.rotture.push_back({0, "prezzo proposto (modello)",
                         chi + (nc > 0 ? ", poi una nota di credito di " + Importo(abbuono) : std::string()) +
                             ", i listini ricostruiti: il listino personale dice " + l});
  // A new invoice: the item's code typed, the line takes the list's price and discount.
  std::string proposto;
  const int32_t n3 = Digita(1, cliente, {}, [agente](RecTestataDoc& t) { t.Risposte[3] = agente; },
                            [&](TFormMfat3& d) {
                              d.JvSg.Row = 1;
                              d.JvSg.Col = colCodice;
                              d.JvSg.Cells(colCodice, 1) = codice;
                              CercaCodiceRiga(codice);
                              d.JvSg.Cells(colQuantita, 1) = Numero(quantita);
                              if (TestoVuoto(d.JvSg.Cells(colIva, 1))) d.JvSg.Cells(colIva, 1) = "22";
                              proposto = TogliSpazi(d.JvSg.Cells(colPrezzo, 1)) + " (" + TogliSpazi(d.JvSg.Cells(colSconto, 1)) + ")";
                              StatoTestata.DocumentoVariato = true;
                            });
  if (n3 <= 0) return true;
  m.corr.fuoriModello.push_back({n3, AnnoOggi()});
  const Letto l = Leggi(1, n3);
  if (l.righe.empty() || !Uguali(l.righe[0].Prezzo, prezzo) || !Uguali(l.righe[0].Sconto1, sconto))
    m.rotture.push_back({0, "prezzo proposto (modello)",
                         chi + ": la riga nuova digitata col codice propone " + proposto + ", salvata a " +
                             (l.righe.empty() ? std::string("nulla") : Importo(l.righe[0].Prezzo) + " (" + Numero(l.righe[0].Sconto1) + ")")});
  return true;
}

// --- The invariants. ---------------------------------------------------------------------------

void SimulatoreTest::InvariantiCorrezioni(const Controlla& controlla) {
  // Every invoice's VAT, rate by rate, as its stored taxable gives it. Only when the invoices'
  // files changed since the last check that agreed.
  controlla("iva per aliquota", [&]() -> std::optional<Rottura> {
    const std::string impronta = FileDocumenti(1) + FileDocumenti(5);
    if (impronta == m.corr.improntaIva) return std::nullopt;
    auto guarda = [&](const std::string& nome, int32_t numero, int anno, int serie, TipoDocumento tipo = 1) -> std::optional<Rottura> {
      const Letto l = Leggi(tipo, numero, anno, serie);
      if (!l.esiste) return std::nullopt;
      const bool omaggi =
          std::any_of(l.righe.begin(), l.righe.end(), [](const RecRigaLista& r) { return RigaOmaggio(r.Descrizione); });
      double iva = 0, imponibile = 0;
      std::string t;
      for (int i = 0; i < NUM_SLOT_IVA; ++i) {
        if (NumeroZero(l.testata.CodiceIva[i]) || NumeroZero(l.testata.ImponibileIva[i])) continue;
        const double aliquota = CalcolaAliquotaEffettiva(l.testata.CodiceIva[i]);
        const double lordo = l.testata.ImponibileIva[i] * aliquota;
        double x = std::copysign(std::floor(std::fabs(lordo) + 0.5 + 1e-6), lordo) / 100;
        if (l.testata.IvaSlotScorporata) {
          // Prices with VAT: the rate's taxable is what its lines add up to (taxable + VAT kept
          // for the rate) divided by 1 + rate, rounded once; its VAT is the rest.
          const double somma = l.testata.ImponibileIva[i] + l.testata.IvaSlot[i];
          const double q = somma * 100 / (100 + aliquota) * 100;
          const double scorporato = std::copysign(std::floor(std::fabs(q) + 0.5 + 1e-6), q) / 100;
          x = Uguali(scorporato, l.testata.ImponibileIva[i]) ? l.testata.IvaSlot[i] : NAN;
          t += " (prezzi con IVA: IVA dell'aliquota " + Importo(l.testata.IvaSlot[i]) + ")";
        }
        iva += x;
        imponibile += l.testata.ImponibileIva[i];
        t += " " + Numero(l.testata.CodiceIva[i]) + "%: " + Importo(l.testata.ImponibileIva[i]) + " -> " + Importo(x) + ";";
      }
      if (!Uguali(iva, l.testata.TotaleIva) || (!omaggi && !Uguali(imponibile, l.testata.TotaleImponibile)))
        return Rottura{0, "iva per aliquota",
                       nome + " (N. " + std::to_string(numero) + LetteraSerie(serie) + " del " + std::to_string(anno) +
                           "): IVA salvata " + Importo(l.testata.TotaleIva) + " su imponibile " +
                           Importo(l.testata.TotaleImponibile) + ", le aliquote danno" + t};
      return std::nullopt;
    };
    for (const auto& [k, f] : m.fatture)
      if (auto r = guarda(k, f.numero, f.anno, f.serie)) return r;
    for (const auto& [k, n] : m.corr.note)
      if (auto r = guarda(k, n.numero, n.anno, NegozioCorrezioni::kSerieNote)) return r;
    for (const auto& [n, anno] : m.corr.fuoriModello)
      if (auto r = guarda("fattura", n, anno, 0)) return r;
    // Every other kind of invoice the roads keep: the clients' credit notes, the invoices of the
    // other series, the purchase invoices and the supplier's credit notes.
    for (const auto& [k, n] : m.conti.note)
      if (auto r = guarda(k, n.numero, n.anno, 0)) return r;
    for (const auto& [k, d] : m.anag.documenti)
      if (d.tipo == 1)
        if (auto r = guarda(k, d.numero, d.anno, d.serie)) return r;
    for (const auto& [k, a] : m.conti.acquisti)
      if (auto r = guarda(k, a.numero, a.anno, 0, 5)) return r;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
    m.corr.improntaIva = impronta;
    return std::nullopt;
  });
  // A credit note copied into the series of the notes: its due dates are its total, negative.
  controlla("mostrato = memorizzato = registrato", [&]() -> std::optional<Rottura> {
    if (m.corr.note.empty()) return std::nullopt;
    const auto scad = NegozioCorrezioni::ScadenzeClienti();
    for (const auto& [k, n] : m.corr.note) {
      if (!n.registrata) continue;
      auto it = scad.find(NegozioCorrezioni::TipoScadenza(n.numero, NegozioCorrezioni::kSerieNote, n.anno));
      const double somma = it == scad.end() ? 0 : it->second.first;
      if (!Uguali(somma, -n.totale))
        return Rottura{0, "mostrato = memorizzato = registrato",
                       k + " (nota di credito N. " + std::to_string(n.numero) + "D): le scadenze sommano " + Importo(somma) +
                           ", la nota " + Importo(-n.totale)};
    }
    return std::nullopt;
  });
}

}  // namespace Simulatore_test
