/*
 * Fills, checks and saves the window for the due-date registers and their shared settings. Prepara
 * copies the register list, ParametriMulti and UltScadenze into the grid and controls, so it must
 * run before the window is shown. OK goes through SalvaScadenzari, which reads all the numbers
 * first, then rebuilds the list in memory and writes the settings and finally the registers under
 * a file lock. The grid row is the register number throughout, which ties loading and saving
 * together.
 */
#include "receivables/qoCdScad.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "archive/qoParMul.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglScad.h"
#include "common/qoAntSt.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"
#include "receivables/qoCdScadForm.h"

namespace qoCdScad {
namespace {

constexpr int kRighe = 100;  // heading + registers 1 to 99
constexpr int kColonne = 6;
const char* const kIntestazioni[kColonne] = {"N.", "Descrizione", "Avviso", "gg prima", "gg dopo", "Utente"};

// Zero is shown as a blank cell and LeggiCella turns a blank back into 0, so an untouched cell
// saves the value it was loaded with.
std::string NumeroOVuoto(int n) { return n ? std::to_string(n) : std::string(); }

// A whole number of a cell; blank is 0.
bool LeggiCella(const std::string& testo, int& n) {
  const std::string t = TogliSpazi(testo);
  // Set before the blank test, so a blank cell yields 0 and success; only text that can't be read
  // as a number returns false.
  n = 0;
  if (t.empty()) return true;
  bool errore = false;
  n = LeggiIntero(t, errore);
  return !errore;
}

void Mostra(TControl& c, bool v) {
  // Leaving early when nothing changes spares the control a needless Changed call.
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

using F = TFormCdScad;
constexpr DatiFinestra kFinestra{.Nome = "FormCdScad", .Caption = "Scadenzari", .Larghezza = 620, .Altezza = 520,
                                 .Posizione = poMainFormCenter};
constexpr int kB = kAltezzaBottone;
// Bottom-aligned panels stack by their present place: the button bar was laid along the bottom
// before the window had its size, so a panel that starts higher stays above it.
constexpr auto kSopraBarra = [](TPanel& p) { p.Top = -1000; };
// For Panel_Imp, kSopraBarra is applied before Allinea, because the panel's place must already be
// high when the bottom stacking is decided.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Imp>().Con(kSopraBarra).Allinea(alBottom, 150).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::CheckBox1>("Visualizzare le scadenze all'avvio del programma", 12, 8, 400, 17),
    Ctrl<&F::CheckBox2>("Spostare le scadenze di dicembre", 12, 36, 220, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label1>("dal", 240, 38, 20, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 264, 34, 48, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
    Ctrl<&F::Label2>("al 31/12 spostarle al", 318, 38, 120, 13),
    Ctrl<&F::SpinEdit2>(nullptr, 442, 34, 48, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
    Ctrl<&F::Label3>("di gennaio", 496, 38, 80, 13),
    Ctrl<&F::CheckBox3>("Spostare le scadenze di agosto", 12, 66, 220, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label4>("dal", 240, 68, 20, 13),
    Ctrl<&F::SpinEdit3>(nullptr, 264, 64, 48, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
    Ctrl<&F::Label5>("al ", 318, 68, 20, 13),
    Ctrl<&F::SpinEdit4>(nullptr, 342, 64, 48, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
    Ctrl<&F::Label6>("spostarle al", 396, 68, 70, 13),
    Ctrl<&F::SpinEdit5>(nullptr, 470, 64, 48, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
    Ctrl<&F::Label7>("di ", 524, 68, 16, 13),
    Ctrl<&F::ComboBox1>(nullptr, 264, 92, 100, 21).Con([](TComboBox& c) {
      // A fixed list without free typing: the positions of the two months, 0 and 1, are the values
      // stored in MeseSpostaAgosto, so their order must not change.
      c.Style = csDropDownList;
      c.Items.Add("Agosto");
      c.Items.Add("Settembre");
    }),
    Ctrl<&F::CheckBox_ggEf>("Considerare i giorni effettivi di ogni mese (31, 28, 31, 30 ecc.)", 12, 124, 420, 17)
        .Suggerisce("Se spuntata allora per una scadenza a 60 gg il programma conta 60 gg effettivi e non 2 mesi"),
    Ctrl<&F::BitBtn_Stampa>("Stampa", 8, 8, 70, kB).Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::BitBtn3>("Help", 84, 8, 70, kB),
    Ctrl<&F::BitBtn1>("OK", 424, 8, 90, kB).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 520, 8, 90, kB),
    Ctrl<&F::StringGrid1>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonne;
      g.RowCount = kRighe;
      // The fixed first column keeps the register number out of editing, which the row-to-number
      // rule relies on.
      g.FixedCols = 1;
      g.FixedRows = 1;
      g.Options = g.Options | goEditing | goTabs;
      g.TabStop = true;
    }),
};

}  // namespace
}  // namespace qoCdScad

TFormCdScad::TFormCdScad() : TForm("TFormCdScad") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  Cornice.PaginaGuida = "scadenze\\scadenzari.html";
  DisponiFinestra(*this, qoCdScad::kFinestra, qoCdScad::kControlli);
  OnResize = Evento(this, &TFormCdScad::FormResize);
}

// Call it once the window is built and before ShowModal. All cells are cleared first, so rows
// without a register show only their number.
void TFormCdScad::Prepara() {
  using namespace qoCdScad;
  CaricaParametriMulti();
  TStringGrid& g = StringGrid1;
  for (int c = 0; c < kColonne; ++c) g.Cells(c, 0) = kIntestazioni[c];
  for (int r = 1; r < kRighe; ++r) {
    g.Cells(0, r) = FormattaDueCifre(r);
    for (int c = 1; c < kColonne; ++c) g.Cells(c, r) = "";
  }
  CaricaCodiciScadenzari();
  // Register n stands on row n, so that saving gives each its own number back.
  for (const CodS* s = ListeScadenze.PrimoScadenzario; s; s = s->Psucc) {
    // Codes outside 1 to 99 have no row, and using them as an index would hit the heading or run
    // past the grid.
    if (s->Codice < 1 || s->Codice >= kRighe) continue;
    const int r = s->Codice;
    g.Cells(1, r) = s->Descr;
    g.Cells(2, r) = s->AvvisoOk ? "S" : "";
    g.Cells(3, r) = NumeroOVuoto(s->ggPrima);
    g.Cells(4, r) = NumeroOVuoto(s->ggDopo);
    g.Cells(5, r) = NumeroOVuoto(s->Utente);
  }
  g.Row = 1;
  g.Col = 1;
  const RecParametriMulti& p = ParametriMulti;
  CheckBox1.Checked = UltScadenze.ScadenzeAvvioOk;
  CheckBox2.Checked = p.SpostaDicembre;
  SpinEdit1.Value = p.GiornoDaDicembre;
  SpinEdit2.Value = p.GiornoGennaio;
  CheckBox3.Checked = p.SpostaAgosto;
  SpinEdit3.Value = p.GiornoDaAgosto;
  SpinEdit4.Value = p.GiornoAAgosto;
  SpinEdit5.Value = p.GiornoSpostaAgosto;
  // Any stored value other than 0 shows as the second month, the same two-way choice made when
  // saving.
  ComboBox1.ItemIndex = p.MeseSpostaAgosto == 0 ? 0 : 1;
  CheckBox_ggEf.Checked = p.GiorniEffettivi;
  AdattaColonne();
  // Comes after the check boxes are set, since it reads them to decide which fields to show.
  AggiornaVisibilita();
}

void TFormCdScad::AdattaColonne() {
  // Percentages of the usable width; the 0 marks the description column, which takes what is left.
  static constexpr int kPercento[qoCdScad::kColonne] = {5, 0, 7, 9, 9, 7};
  // The floor of 200 keeps the widths positive when the window is made very small.
  const int w = std::max(200, StringGrid1.ClientWidth() - 24);  // the vertical scroll bar takes its part
  int usata = 0;
  // Stores the width and adds it to the total in one step. With w at 600 the columns take 30, 42,
  // 54, 54 and 42, together 222.
  for (int c = 0; c < qoCdScad::kColonne; ++c)
    if (kPercento[c]) usata += StringGrid1.ColWidths(c) = w * kPercento[c] / 100;
  // Continuing with 600: 600 - 222 - 6 leaves 372 for the description, and it never drops below
  // 40.
  StringGrid1.ColWidths(1) = std::max(40, w - usata - qoCdScad::kColonne);
}

void TFormCdScad::FormResize(TObject*) { AdattaColonne(); }

// Shows the day fields of a shift only while its box is ticked. Hidden fields keep their values,
// and SalvaScadenzari stores them all the same.
void TFormCdScad::AggiornaVisibilita() {
  using namespace qoCdScad;
  for (TControl* c : std::initializer_list<TControl*>{&Label1, &SpinEdit1, &Label2, &SpinEdit2, &Label3})
    Mostra(*c, CheckBox2.Checked);
  for (TControl* c : std::initializer_list<TControl*>{&Label4, &SpinEdit3, &Label5, &SpinEdit4, &Label6, &SpinEdit5,
                                                      &Label7, &ComboBox1})
    Mostra(*c, CheckBox3.Checked);
}

void TFormCdScad::CheckBoxClick(TObject*) { AggiornaVisibilita(); }

bool SalvaScadenzari(TFormCdScad& f) {
  using namespace qoCdScad;
  const TStringGrid& g = f.StringGrid1;
  // The last row with a description sets how many registers are saved. Blank rows before it are
  // kept as empty registers: with rows 1 and 4 filled, four are written and number 4 stays 4.
  int ultima = 0;
  for (int r = kRighe - 1; r >= 1 && !ultima; --r)
    if (!TogliSpazi(g.Cells(1, r)).empty()) ultima = r;
  // Every number is read before anything changes: a bad one is named and nothing is written.
  struct Riga {
    int n = 0, prima = 0, dopo = 0, utente = 0;
  };
  std::vector<Riga> righe;
  for (int r = 1; r <= ultima; ++r) {
    Riga x{r};
    static const char* const kNomi[] = {"gg prima", "gg dopo", "Utente"};
    // These pointers, the names above and grid columns 3 to 5 share one order; a new numeric
    // column has to be added to all of them.
    int* campi[] = {&x.prima, &x.dopo, &x.utente};
    for (int c = 0; c < 3; ++c) {
      if (!LeggiCella(g.Cells(3 + c, r), *campi[c])) {
        // Names the cell for the user, such as "riga 7, gg dopo".
        SegnalaDatiErrati(true, "riga " + std::to_string(r) + ", " + kNomi[c]);
        return false;
      }
    }
    righe.push_back(x);
  }
  // Registers above 99 have no row: they stay as they were.
  std::vector<CodS> alti;
  // Loads the list again so that the registers without a row are copied by value, before the nodes
  // holding them are released below.
  CaricaCodiciScadenzari();
  for (const CodS* s = ListeScadenze.PrimoScadenzario; s; s = s->Psucc)
    if (s->Codice >= kRighe) alti.push_back(*s);
  LiberaCodiciScadenzari();
  auto accoda = [](const CodS& c) {
    auto* n = new CodS(c);
    // A copied register still carries the links of the released list, so both are set afresh here.
    // The first node becomes both head and tail, which requires the list to be empty at the start.
    n->Psucc = nullptr;
    n->Pprec = ListeScadenze.UltimoScadenzario;
    if (n->Pprec)
      n->Pprec->Psucc = n;
    else
      ListeScadenze.PrimoScadenzario = n;
    ListeScadenze.UltimoScadenzario = n;
  };
  for (const Riga& x : righe) {
    CodS c;
    c.Codice = x.n;
    c.Descr = TogliSpazi(g.Cells(1, x.n));
    const std::string avviso = TogliSpazi(g.Cells(2, x.n));
    // Only the first letter counts, in either case: "S", "s" and "Si" turn the notice on, while a
    // blank or anything else turns it off.
    c.AvvisoOk = !avviso.empty() && (avviso[0] == 'S' || avviso[0] == 's');
    c.ggPrima = x.prima;
    c.ggDopo = x.dopo;
    c.Utente = x.utente;
    accoda(c);
  }
  // Added after the grid rows, so the registers numbered above 99 follow those numbered up to 99.
  for (const CodS& c : alti) accoda(c);

  // Loaded before the changes because the whole record is saved, including settings this window
  // doesn't show.
  CaricaParametriMulti();
  RecParametriMulti& p = ParametriMulti;
  p.SpostaDicembre = f.CheckBox2.Checked;
  p.GiornoDaDicembre = f.SpinEdit1.Value;
  p.GiornoGennaio = f.SpinEdit2.Value;
  p.SpostaAgosto = f.CheckBox3.Checked;
  p.GiornoDaAgosto = f.SpinEdit3.Value;
  p.GiornoAAgosto = f.SpinEdit4.Value;
  p.GiornoSpostaAgosto = f.SpinEdit5.Value;
  p.MeseSpostaAgosto = f.ComboBox1.ItemIndex == 0 ? 0 : 1;
  p.GiorniEffettivi = f.CheckBox_ggEf.Checked;
  UltScadenze.ScadenzeAvvioOk = f.CheckBox1.Checked;
  SalvaParametriUltima();
  // A failure here ends the save before the register file is locked or written.
  if (!SalvaParametriMulti()) return false;
  // Two stations saving the list at once: one waits for the other.
  const std::string percorso = PercorsoCodiciScadenzari();
  if (!BloccaFileArchivio(percorso, "Scadenze")) return false;
  bool ok = false;
  try {
    ok = SalvaCodiciScadenzari();
  } catch (...) {
    // The lock must be released when writing throws too, or other stations would go on finding the
    // list locked; the exception is then passed on.
    SbloccaFileArchivio(percorso);
    throw;
  }
  SbloccaFileArchivio(percorso);
  return ok;
}

void TFormCdScad::BitBtn1Click(TObject*) {
  // ModalResult is set only after a successful save, so on failure the window stays open with the
  // user's entries.
  if (SalvaScadenzari(*this)) ModalResult = mrOk;
}

void TFormCdScad::BitBtn_StampaClick(TObject*) {
  int ultima = 0;
  // Looks for the last row with text in the description, notice or "gg prima" column. With none,
  // ultima stays 0 and just the heading row is in range.
  for (int r = qoCdScad::kRighe - 1; r >= 1 && !ultima; --r)
    if (!TogliSpazi(std::as_const(StringGrid1).Cells(1, r) + std::as_const(StringGrid1).Cells(2, r) + std::as_const(StringGrid1).Cells(3, r)).empty()) ultima = r;
  StampaDatiGriglia(StringGrid1, 10, 0, qoCdScad::kColonne - 1, 0, ultima, 0, {1, 2}, UltColonne.ColonneCdScad,
                    FormattaDataStampa() + std::string(Caption), "");
}

void ApriScadenzari() {
  if (!ControllaAccesso(14, true, true)) return;
  auto f = std::make_unique<TFormCdScad>();
  f->Prepara();
  // The result isn't needed: OK has already saved by the time the window closes, and closing it
  // otherwise writes nothing.
  f->ShowModal();
}
