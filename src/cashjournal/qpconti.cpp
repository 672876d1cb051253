/*
 * Edits the numbered list of cash-journal accounts in a grid where the row is the account's
 * number, then writes it back. CaricaConti fills the grid and a per-row memory of the names read;
 * the handlers change cells, and "Cancella" marks its row in that memory too. SalvaListaConti
 * compares grid and memory, puts its questions, and writes the list and the ledger of name changes
 * as one posting. The questions rest on functions that search cards and balances on disk for
 * months with movements under a number. ModificaListaConti runs it in order: rights, hold on the
 * file, load, modal window.
 */
#include "cashjournal/qpconti.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabInP.h"
#include "cashjournal/qpcontiForm.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qpconti {
namespace {

// Also the bound on rows and numbers here: the grid gets one row more for its headings,
// CaricaConti sets later entries aside in Oltre, and the month searches return nothing outside 1
// to 99.
constexpr int kConti = 99;  // the account numbering's limit
constexpr int kColN = 0, kColDescr = 1, kColCod = 2;

using F = TFormpConti;
constexpr DatiFinestra kFinestra{.Nome = "FormpConti", .Caption = "Lista conti", .Larghezza = 452, .Altezza = 440,
                                 .Icone = biSystemMenu | biMaximize, .Posizione = poMainFormCenter};
constexpr auto kTutti = TAnchors(akLeft | akTop | akRight | akBottom);
constexpr auto kInBasso = TAnchors(akLeft | akBottom);
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>(nullptr, 8, 8, 428, 318).Ancora(kTutti).Con([](TStringGrid& g) {
      g.ColCount = 3;
      g.RowCount = kConti + 1;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.LeftCol = 0;
      g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing | goTabs;
    })
        .Clic<&F::GrigliaClick>()
        .Al<&TWinControl::OnKeyDown, &F::GrigliaKeyDown>(),
    Ctrl<&F::GroupBox1>("Utilizzare per questo conto i codici:", 8, 334, 428, 52).Ancora(kInBasso),
    Ctrl<&F::RadioButton_Cassa>("Cassa", 12, 22, 80, 17).Clic<&F::TipoClick>(),
    Ctrl<&F::RadioButton_Banca>("Banca", 100, 22, 80, 17).Clic<&F::TipoClick>(),
    Ctrl<&F::RadioButton_Personali>("Personali", 188, 22, 90, 17).Clic<&F::TipoClick>(),
    Ctrl<&F::CheckBox_Unica>("Scheda unica", 300, 22, 110, 17).Clic<&F::TipoClick>(),
    Ctrl<&F::BitBtn_Cancella>("Cancella", 8, 8, 76, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Cancella Conto")
        .Clic<&F::CancellaClick>(),
    Ctrl<&F::BitBtn_Ok>("&OK", 96, 8, 76, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("&Annulla", 184, 8, 76, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn_Stampa>("Stampa", 272, 8, 76, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::StampaClick>(),
    Ctrl<&F::BitBtn_Help>("&Help", 360, 8, 76, kAltezzaBottone).Su<&F::Panel1n>(),
};

// Number and kind take 7 percent of the width, at least 20 pixels, and the description takes what
// is left, at least 40. With a client width of 428 the narrow columns get 29 each and the
// description 428 - 58 - 24 = 346.
void Larghezze(TStringGrid& g) {
  const int stretta = std::max(20, static_cast<int>(g.ClientWidth() * 7 / 100));
  g.ColWidths(kColN) = stretta;
  g.ColWidths(kColCod) = stretta;
  // The rest, less the vertical scroll bar the 99 rows always need.
  g.ColWidths(kColDescr) = std::max(40, g.ClientWidth() - 2 * stretta - 24);
  g.Changed();
}

// Writes the numbers from row 1 down to finoA, stopping at the end of the grid. A row emptied by
// "Cancella" above that point gets its number back this way.
void Rinumera(TStringGrid& g, int finoA) {
  for (int r = 1; r <= finoA && r < g.RowCount; ++r) g.Cells(kColN, r) = FormattaDueCifre(r);
}

// The year of a card's or balances' two-digit extension ("24"), 0 when it is none.
int AnnoEstensione(const std::string& nome) {
  const size_t p = nome.rfind('.');
  // The dot must be followed by exactly two characters, both digits: a longer extension, a missing
  // one or letters give 0, which the callers take as a file to pass over.
  if (p == std::string::npos || nome.size() - p != 3 || !std::isdigit(static_cast<unsigned char>(nome[p + 1])) ||
      !std::isdigit(static_cast<unsigned char>(nome[p + 2])))
    return 0;
  const int yy = (nome[p + 1] - '0') * 10 + (nome[p + 2] - '0');
  // The two digits are first read as 19yy and moved on a century when that falls before
  // AnnoMinimoPrimaNota: 24 is tried as 1924 and, being below the minimum, becomes 2024.
  const int anno = 1900 + yy;
  return anno >= AnnoMinimoPrimaNota ? anno : anno + 100;
}

}  // namespace

// Takes the grid as it stands as the new starting point for EventiNomi and clears the deletion
// marks. It must run after a load or a completed save; run earlier in a save, the old names would
// be lost and no rename or deletion would reach the ledger. Index 0, the heading row, stays blank
// so that indexes equal account numbers.
void RicordaNomi(TFormpConti& f) {
  const TStringGrid& g = f.StringGrid1;
  f.Caricati.assign(static_cast<size_t>(g.RowCount), std::string());
  f.Cancellati.assign(static_cast<size_t>(g.RowCount), false);
  for (int r = 1; r < g.RowCount; ++r) f.Caricati[static_cast<size_t>(r)] = TogliSpazi(g.Cells(kColDescr, r));
}

// What the save does to each account's name: renamed in place, or deleted (by "Cancella", or its
// description wiped); a description typed into a deleted row is a new account, not a rename.
std::vector<RecEventoConto> EventiNomi(const TFormpConti& f) {
  std::vector<RecEventoConto> eventi;
  const TStringGrid& g = f.StringGrid1;
  for (int r = 1; r < g.RowCount && r < static_cast<int>(f.Caricati.size()); ++r) {
    const std::string& vecchio = f.Caricati[static_cast<size_t>(r)];
    // A row without a loaded name has nothing to follow: a first description typed there makes no
    // event.
    if (vecchio.empty()) continue;
    const std::string nuovo = TogliSpazi(g.Cells(kColDescr, r));
    const bool cancellato = r < static_cast<int>(f.Cancellati.size()) && f.Cancellati[static_cast<size_t>(r)];
    // Deletion is tested before the comparison of names. If row 5 held "Cassa", was deleted and
    // now reads "Deposito", the event is the deletion of "Cassa", not a rename to "Deposito".
    if (cancellato || nuovo.empty())
      eventi.push_back({true, r, vecchio, ""});
    else if (nuovo != vecchio)
      eventi.push_back({false, r, vecchio, nuovo});
  }
  return eventi;
}

}  // namespace qpconti

namespace qpconti {
namespace {

using Mesi = std::set<std::pair<int, int>>;  // year, month

// Monthly cards: a card left empty is deleted, so one that is there holds movements.
void MesiSchedeMensili(int n, Mesi& mesi) {
  // The month is in the two characters after the M, the account before the dot and the year in the
  // extension: for account 5 in March 2024 the name is M0300005.24. Names whose month is not 01 to
  // 12 are passed over, as are files of size 0.
  for (const TFileInfo& f : ListFolder(Cartelle.CartellaPrimaNota, "M??000" + FormattaDueCifre(n) + ".??", lfFiles)) {
    const int anno = AnnoEstensione(f.Name);
    const int mese = std::isdigit(static_cast<unsigned char>(f.Name[1])) && std::isdigit(static_cast<unsigned char>(f.Name[2]))
                         ? (f.Name[1] - '0') * 10 + (f.Name[2] - '0')
                         : 0;
    if (f.Size > 0 && anno > 0 && mese >= 1 && mese <= 12) mesi.insert({anno, mese});
  }
}

// The single card: the date of each movement (four lines each, the packed date first).
void MesiSchedaUnica(int n, Mesi& mesi) {
  TQorTextFile f;
  if (!f.OpenRead(PercorsoSchedaUnica(n))) return;
  std::string riga;
  for (int i = 0; f.ReadLine(riga) && i < 4 * 1000000; ++i) {
    if (i % 4 != 0 || TestoVuoto(riga)) continue;
    int g = 0, m = 0, a = 0;
    ScompattaData(static_cast<int32_t>(std::strtol(riga.c_str(), nullptr, 10)), g, m, a);
    if (m >= 1 && m <= 12 && AnnoPrimaNotaValido(a)) mesi.insert({a, m});
  }
}

// Balances: the months whose receipts or payments are not 0. Read through the cash journal's own
// state, which is put back as it was.
void MesiSaldi(int n, Mesi& mesi) {
  const std::string nn = FormattaDueCifre(n);
  const auto entrate = PrimaNota.EntrateMese, uscite = PrimaNota.UsciteMese;
  for (const TFileInfo& f : ListFolder(Cartelle.CartellaPrimaNota, "SLD000" + nn + ".??", lfFiles)) {
    const int anno = AnnoEstensione(f.Name);
    if (anno <= 0) continue;
    CaricaSaldi(nn, anno);
    // Receipts and payments are tested apart, not their difference: a month with 100 in and 100
    // out balances to 0 and still has movements.
    for (int m = 1; m <= 12; ++m)
      if (NumeroNonZero(PrimaNota.EntrateMese[m]) || NumeroNonZero(PrimaNota.UsciteMese[m])) mesi.insert({anno, m});
  }
  PrimaNota.EntrateMese = entrate;
  PrimaNota.UsciteMese = uscite;
}

// The set is ordered by year and then month, so "12/2023" comes before "01/2024", which sorting
// the finished texts would not give.
std::vector<std::string> Elenco(const Mesi& mesi) {
  std::vector<std::string> v;
  for (const auto& [anno, mese] : mesi) v.push_back(FormattaDueCifre(mese) + "/" + std::to_string(anno));
  return v;
}

}  // namespace
}  // namespace qpconti

// Both kinds of card are searched whatever the account's present kind, since files of the other
// kind may remain under the number. The three searches feed one set, so a month found in a card
// and in the balances is listed once.
std::vector<std::string> MesiConMovimentiConto(int n) {
  using namespace qpconti;
  if (n < 1 || n > kConti) return {};
  Mesi mesi;
  MesiSchedeMensili(n, mesi);
  MesiSchedaUnica(n, mesi);
  MesiSaldi(n, mesi);
  return Elenco(mesi);
}

// Here unica names the kind of card to search, so a caller asking about a change must pass the
// kind being left, as TipoClick does. Balances are left out because they do not tell which kind of
// card the movements are in.
std::vector<std::string> MesiSchedeConto(int n, bool unica) {
  using namespace qpconti;
  if (n < 1 || n > kConti) return {};
  Mesi mesi;
  if (unica)
    MesiSchedaUnica(n, mesi);
  else
    MesiSchedeMensili(n, mesi);
  return Elenco(mesi);
}

// Here unica is the kind being chosen, the reverse of the flag given to MesiSchedeConto: when it
// is true the months listed come from the monthly cards. The text already ends with its question,
// while the two other notices get theirs from the caller.
std::string AvvisoTipoScheda(int n, const std::string& descrizione, bool unica, const std::vector<std::string>& mesi) {
  std::string elenco;
  for (const std::string& m : mesi) elenco += (elenco.empty() ? "" : ", ") + m;
  return "Il conto N. " + FormattaDueCifre(n) + " \"" + TogliSpazi(descrizione) + "\" ha movimenti " +
         (unica ? "nelle schede mensili dei mesi " : "nella scheda unica nei mesi ") + elenco + ": " +
         (unica ? "con \"Scheda unica\" non saranno più lette" : "senza \"Scheda unica\" non sarà più letta") +
         " (né dalla scheda né da \"Saldi Totali\"), restano sotto il numero " + FormattaDueCifre(n) +
         " e non sono convertite. Cambiare il tipo di scheda";
}

// Up to two questions are put, movements first and then the kinds of payment, and a No to either
// keeps the account. Nothing is changed here: the caller clears the row or goes on with the save.
// A blank description is let go without searching the disk.
bool ChiediCancellaConto(int n, const std::string& descrizione) {
  if (TestoVuoto(descrizione)) return true;
  const std::vector<std::string> mesi = MesiConMovimentiConto(n);
  if (!mesi.empty() && !ChiediSiNo(AvvisoMovimentiConto(n, descrizione, mesi) + " Cancellare il conto")) return false;
  // The kinds of payment that name it lose their account: said here, where it is decided.
  const std::vector<std::string> tipi = TipiIncassiConConto(n);
  return tipi.empty() || ChiediSiNo(AvvisoTipiConto(n, descrizione, tipi) + " Cancellare il conto");
}

// Ends as a statement because two callers add different questions: deleting the account in
// ChiediCancellaConto, saving the list in SalvaListaConti.
std::string AvvisoMovimentiConto(int n, const std::string& descrizione, const std::vector<std::string>& mesi) {
  std::string elenco;
  for (const std::string& m : mesi) elenco += (elenco.empty() ? "" : ", ") + m;
  return "Il conto N. " + FormattaDueCifre(n) + " \"" + TogliSpazi(descrizione) + "\" ha movimenti nei mesi " + elenco +
         ". Le schede e i saldi restano sotto il numero " + FormattaDueCifre(n) +
         ": un conto scritto in seguito in questa riga li mostrerà come suoi.";
}

std::string AvvisoTipiConto(int n, const std::string& descrizione, const std::vector<std::string>& tipi) {
  std::string elenco;
  for (const std::string& t : tipi) elenco += (elenco.empty() ? "" : ", ") + ("\"" + t + "\"");
  return "Il conto N. " + FormattaDueCifre(n) + " \"" + TogliSpazi(descrizione) + "\" è indicato nei tipi di incasso e " +
         "pagamento " + elenco + ": cancellando il conto restano senza conto, anche se in seguito si scrive un altro " +
         "conto in questa riga.";
}

// Any code set other than 1 and 2 counts as cash. For example, 1 with a single card gives N and 0
// without one gives C; MostraTipoRiga makes the reverse step, so the two must change together.
char LetteraTipoConto(int codici, bool schedaUnica) {
  switch (codici) {
    case 1: return schedaUnica ? 'N' : 'B';
    case 2: return schedaUnica ? 'R' : 'P';
    default: return schedaUnica ? 'S' : 'C';
  }
}

// The headings are written after DisponiFinestra, because the layout entry of the grid sets its
// columns and rows.
TFormpConti::TFormpConti() : TForm("TFormpConti") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  Cornice.PaginaGuida = "prima_nota\\conti.html";
  Cornice.OnShow = Evento(this, &TFormpConti::FormShow);
  DisponiFinestra(*this, qpconti::kFinestra, qpconti::kControlli);
  OnResize = Evento(this, &TFormpConti::FormResize);
  OnCloseQuery = Evento(this, &TFormpConti::FormCloseQuery);
  StringGrid1.Cells(qpconti::kColN, 0) = "N.";
  StringGrid1.Cells(qpconti::kColDescr, 0) = "Descrizione";
  StringGrid1.Cells(qpconti::kColCod, 0) = "Cod.";
}

void TFormpConti::CaricaConti() {
  TStringGrid& g = StringGrid1;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
  Oltre.clear();
  // Each row counts as empty until the file says otherwise. When there is no file the function
  // returns with these marks in place, so a description typed anywhere is checked against
  // movements left under that number.
  Svuotate.assign(static_cast<size_t>(g.RowCount), true);
  TQorTextFile f;
  if (!f.OpenRead(PercorsoConti())) return;  // no list yet: an empty one
  std::string tipo, descrizione;
  for (int n = 1; f.ReadLine(tipo); ++n) {
    if (!f.ReadLine(descrizione)) descrizione.clear();
    // Entries from the 100th on are kept as pairs of raw lines, kind then description, so a save
    // can append them without interpreting them. A last kind line without its description gets a
    // blank one, which keeps the pairs whole.
    if (n > qpconti::kConti) {
      Oltre.push_back(tipo);
      Oltre.push_back(descrizione);
      continue;
    }
    g.Cells(qpconti::kColN, n) = FormattaDueCifre(n);
    g.Cells(qpconti::kColDescr, n) = descrizione;
    g.Cells(qpconti::kColCod, n) = std::string(1, LeggiTipoConto(tipo));
  }
  for (int r = 1; r < g.RowCount && r < static_cast<int>(Svuotate.size()); ++r)
    Svuotate[static_cast<size_t>(r)] = TestoVuoto(g.Cells(qpconti::kColDescr, r));
  qpconti::RicordaNomi(*this);
}

void TFormpConti::MostraTipoRiga() {
  const int r = std::max(1, static_cast<int>(StringGrid1.Row));
  const char tipo = LeggiTipoConto(StringGrid1.Cells(qpconti::kColCod, r));
  // Setting the buttons shows the kind: their click handlers must not write it back.
  const TNotifyEvent clic = CheckBox_Unica.OnClick;
  for (TControl* c : {static_cast<TControl*>(&RadioButton_Cassa), static_cast<TControl*>(&RadioButton_Banca),
                      static_cast<TControl*>(&RadioButton_Personali), static_cast<TControl*>(&CheckBox_Unica)})
    c->OnClick = nullptr;
  RadioButton_Banca.Checked = tipo == 'B' || tipo == 'N';
  RadioButton_Personali.Checked = tipo == 'P' || tipo == 'R';
  // Cash is what remains when the letter is neither of the bank's nor of the personal ones, so one
  // button is checked for whatever letter is read.
  RadioButton_Cassa.Checked = !RadioButton_Banca.Checked && !RadioButton_Personali.Checked;
  CheckBox_Unica.Checked = ControllaSchedaUnica(std::string(1, tipo));
  for (TControl* c : {static_cast<TControl*>(&RadioButton_Cassa), static_cast<TControl*>(&RadioButton_Banca),
                      static_cast<TControl*>(&RadioButton_Personali), static_cast<TControl*>(&CheckBox_Unica)})
    c->OnClick = clic;
}

// Looks at descriptions alone, so a kind chosen on a row without a description does not lengthen
// the list. An empty grid gives 1, not 0, and a save then still writes one blank account.
int TFormpConti::UltimaRigaConti() const {
  for (int r = StringGrid1.RowCount - 1; r > 1; --r)
    if (!TestoVuoto(StringGrid1.Cells(qpconti::kColDescr, r))) return r;
  return 1;
}

void TFormpConti::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGrid1);
  qpconti::Larghezze(StringGrid1);
  StringGrid1.SetFocus();
}

void TFormpConti::FormResize(TObject*) { qpconti::Larghezze(StringGrid1); }

// Answer 1 saves and closes, 2 closes without saving, and the rest keep the window open, as does a
// save that fails or is refused. SalvaListaConti clears Modificato on success, so closing after
// "OK" does not ask again.
void TFormpConti::FormCloseQuery(TObject*, bool& CanClose) {
  if (!Modificato) return;
  switch (ChiediSalvaModifiche()) {
    case 1:
      if (SalvaListaConti(*this)) {
        Salvato = true;
      } else {
        CanClose = false;
      }
      return;
    case 2: return;
    default: CanClose = false;
  }
}

void TFormpConti::GrigliaClick(TObject*) { MostraTipoRiga(); }

void TFormpConti::GrigliaKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // The key is consumed here so that the grid does not also act on Enter.
  Key = 0;
  TStringGrid& g = StringGrid1;
  if (g.Col == qpconti::kColCod) {
    MostraTipoRiga();
    g.Col = qpconti::kColDescr;
  }
  // On the last row the selection stays where it is. Otherwise the numbers are filled in down to
  // the row just reached, since rows past the end of the file start without one.
  if (g.Row < g.RowCount - 1) {
    g.Row = g.Row + 1;
    qpconti::Rinumera(g, g.Row);
  }
  Modificato = true;
  g.Changed();
}

void TFormpConti::TipoClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  const int codici = RadioButton_Banca.Checked ? 1 : RadioButton_Personali.Checked ? 2 : 0;
  // From monthly cards to a single card, or back: the cards of the other kind are no longer read;
  // asked, as "Cancella" asks, before they drop out of the card and the balances.
  const bool eraUnica = ControllaSchedaUnica(StringGrid1.Cells(qpconti::kColCod, r));
  // Asked when the kind of card changes on a described row; going from cash to bank with the same
  // kind of card passes straight through. The cell still holds the old letter here, so on a No
  // MostraTipoRiga can put the buttons back from it.
  if (CheckBox_Unica.Checked != eraUnica && !TestoVuoto(StringGrid1.Cells(qpconti::kColDescr, r))) {
    const std::vector<std::string> mesi = MesiSchedeConto(r, eraUnica);
    if (!mesi.empty() &&
        !ChiediSiNo(AvvisoTipoScheda(r, StringGrid1.Cells(qpconti::kColDescr, r), CheckBox_Unica.Checked, mesi))) {
      MostraTipoRiga();
      StringGrid1.SetFocus();
      return;
    }
  }
  StringGrid1.Cells(qpconti::kColCod, r) = std::string(1, LetteraTipoConto(codici, CheckBox_Unica.Checked));
  StringGrid1.Changed();
  StringGrid1.SetFocus();
}

void TFormpConti::CancellaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  // The question needs the description, so it comes before the cells are cleared. The row is
  // emptied in place and not removed: taking it out would move the accounts below to other numbers
  // and so to other files.
  if (!ChiediCancellaConto(r, StringGrid1.Cells(qpconti::kColDescr, r))) return;
  if (r < static_cast<int>(Svuotate.size())) Svuotate[static_cast<size_t>(r)] = true;
  // Marked only when the row held a loaded account, the one the ledger must hear of. The size test
  // comes first because both lists are empty when no file was read; RicordaNomi gives them the
  // same length, so one test covers both.
  if (r < static_cast<int>(Cancellati.size()) && !TestoVuoto(Caricati[static_cast<size_t>(r)]))
    Cancellati[static_cast<size_t>(r)] = true;
  for (int c = 0; c < StringGrid1.ColCount; ++c) StringGrid1.Cells(c, r) = "";
  Modificato = true;
  MostraTipoRiga();
  StringGrid1.Changed();
}

void TFormpConti::OkClick(TObject*) {
  if (!SalvaListaConti(*this)) return;
  Salvato = true;
  ModalResult = mrOk;
}

void TFormpConti::StampaClick(TObject*) {
  StampaDatiGriglia(StringGrid1, 12, 0, 1, 0, UltimaRigaConti(), 0, {0, 1}, FlagStampa,
                    FormattaDataStampa() + "Elenco Conti", "");
}

// All questions come before the posting opens, so a No returns with nothing written and the grid
// as the user left it. True means that list and ledger are both confirmed.
bool SalvaListaConti(TFormpConti& f) {
  const TStringGrid& g = f.StringGrid1;
  // Past the 99 shown, every place must be written so the accounts after it keep their numbers.
  const int ultima = f.Oltre.empty() ? f.UltimaRigaConti() : qpconti::kConti;
  // An account whose description was wiped is deleted: asked as "Cancella" asks (the loaded name,
  // the one the cards and the kinds know).
  for (int r = 1; r < g.RowCount && r < static_cast<int>(f.Caricati.size()); ++r) {
    const std::string& caricato = f.Caricati[static_cast<size_t>(r)];
    const bool cancellato = r < static_cast<int>(f.Cancellati.size()) && f.Cancellati[static_cast<size_t>(r)];
    // Rows emptied with "Cancella" are passed over because their questions were answered at the
    // click.
    if (caricato.empty() || cancellato || !TestoVuoto(g.Cells(qpconti::kColDescr, r))) continue;
    if (!ChiediCancellaConto(r, caricato)) return false;
  }
  // A new account typed into a row left empty takes over that number's cards and balances.
  for (int r = 1; r <= ultima && r < static_cast<int>(f.Svuotate.size()); ++r) {
    const std::string descrizione = g.Cells(qpconti::kColDescr, r);
    if (!f.Svuotate[static_cast<size_t>(r)] || TestoVuoto(descrizione)) continue;
    const std::vector<std::string> mesi = MesiConMovimentiConto(r);
    if (!mesi.empty() && !ChiediSiNo(AvvisoMovimentiConto(r, descrizione, mesi) + " Salvare l'elenco dei conti"))
      return false;
  }
  std::string testo;
  for (int r = 1; r <= ultima; ++r) {
    // The number comes from the row, not from the cell in the first column: row 3 with kind B
    // writes "B0003" even if that cell is blank.
    testo += std::string(1, LeggiTipoConto(g.Cells(qpconti::kColCod, r))) + FormattaQuattroCifre(r) + "\r\n";
    testo += TogliSpazi(g.Cells(qpconti::kColDescr, r)) + "\r\n";
  }
  for (const std::string& riga : f.Oltre) testo += riga + "\r\n";
  // The list and the ledger of its renames and deletions are one posting: a ledger without the
  // save, or a save without its ledger, would send the texts naming accounts astray.
  TRegistrazione reg("Lista conti");
  if (!reg.Attiva()) return false;  // told why; nothing written
  if (Screen) Screen->SetCursor(crHourGlass);
  // Texts that name an account by its description follow a rename and lose a deleted account.
  const bool scritto = WriteWholeFile(PercorsoConti(), testo) && AccodaStoricoConti(qpconti::EventiNomi(f));
  if (!scritto) reg.Annulla();
  if (Screen) Screen->SetCursor(crDefault);
  if (!scritto) {
    MostraErrore("Nel salvataggio dei conti");
    return false;
  }
  if (!reg.Conferma()) return false;  // told, and undone whole
  qpconti::RicordaNomi(f);
  f.Modificato = false;
  // Asked once: the rows now hold their accounts.
  for (int r = 1; r < static_cast<int>(f.Svuotate.size()); ++r)
    f.Svuotate[static_cast<size_t>(r)] = TestoVuoto(g.Cells(qpconti::kColDescr, r));
  return true;
}

bool ModificaListaConti() {
  if (!ControllaAccesso(13, true, true)) return false;
  // Held while the window is open: another station's list is not saved over, nor the ledger's
  // renames undone.
  TTabellaTenuta tenuta;
  if (!tenuta.Prendi(PercorsoConti(), "Lista conti")) return false;
  TFormpConti f;
  // Loaded after the hold is taken, so the list shown cannot be replaced by another station
  // between reading and saving.
  f.CaricaConti();
  f.StringGrid1.Row = 1;
  f.StringGrid1.Col = qpconti::kColDescr;
  f.MostraTipoRiga();
  f.ShowModal();
  return f.Salvato;
}
