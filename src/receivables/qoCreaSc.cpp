/*
 * Builds a numeric payment code from the choices in a dialog and shows the due dates that code
 * gives for a test date. The control table sets the order of the radio items, and CodiceScelto
 * turns their indexes straight into decimal digits. Calculating stores the result in UltimoCodice,
 * copies it to the edit box and refreshes the test dates. The caller gets the text of the edit
 * box, and only when it allowed changes and the user confirmed with "Riporta".
 */
#include "receivables/qoCreaSc.h"

#include <memory>

#include "archive/qoglScad.h"
#include "common/qoDomandBarra.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"
#include "receivables/qoCreaScForm.h"

namespace qoCreaSc {
namespace {

void Mostra(TControl& c, bool v) {
  // Changed() is called only on a real switch, so AggiornaLayout can run on each keystroke without
  // needless notifications.
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

using F = TFormCreaSc;
constexpr DatiFinestra kFinestra{.Nome = "FormCreaSc", .Caption = "Crea codice scadenze", .Larghezza = 560,
                                 .Altezza = 470, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr int kB = kAltezzaBottone;
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup1>(nullptr, 12, 6, 536, 40)
        .Con([](TRadioGroup& g) {
          g.Columns = 2;
          // Index 1 must stay "Nessuna scadenza": CodiceScelto and AggiornaLayout both test for
          // it.
          g.Items.Add("Con scadenza");
          g.Items.Add("Nessuna scadenza");
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::Panel_Par>(nullptr, 12, 50, 536, 236).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label1>("Numero di rate", 4, 8, 90, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 100, 4, 56, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 90; }),
    Ctrl<&F::RadioGroup_Mese>(nullptr, 170, 0, 366, 36).Con([](TRadioGroup& g) {
      g.Columns = 3;
      for (const char* s : {"data fattura", "fine mese", "15 del mese"}) g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::RadioGroup3>(" Rata di giorni: ", 0, 42, 536, 44).Con([](TRadioGroup& g) {
      g.Columns = 9;
      // The index becomes the thousands digit of the code, so reordering changes what codes mean,
      // and an eleventh item would spill into the next digit.
      for (const char* s : {"30", "45", "60", "75", "90", "105", "120", "135", "150"}) g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::RadioGroup4>(" Saltare le rate ", 0, 92, 536, 84).Con([](TRadioGroup& g) {
      g.Columns = 4;
      // The index is the ten-thousands digit: 0 skips nothing, 1 skips the first instalment, and
      // so on.
      for (const char* s : {"nessuna", "1 (es. 60)", "1+2 (es. 90)", "1+2+3 (es. 120)", "1+...+4 (es. 150)",
                            "1+...+5 (es. 180)", "1+...+6 (es. 210)", "1+...+7 (es. 240)"})
        g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::Label2>("Giorni aggiuntivi su ogni rata ", 4, 188, 170, 13),
    Ctrl<&F::SpinEdit2>(nullptr, 180, 184, 56, 22).Con([](TSpinEdit& s) { s.MinValue = 0, s.MaxValue = 14; }),
    Ctrl<&F::CheckBox1>("Anticipate", 260, 186, 100, 17),
    Ctrl<&F::BitBtn3>("Calcola", 12, 292, 90, kB).Clic<&F::BitBtn3Click>(),
    Ctrl<&F::Label3>("Codice:", 120, 298, 44, 13),
    Ctrl<&F::Edit1>(nullptr, 168, 294, 120, 21).Al<&TEdit::OnChange, &F::Edit1Change>(),
    Ctrl<&F::GroupBox_Prova>(" Prova ", 12, 324, 536, 96),
    Ctrl<&F::Label4>("Data documento:", 12, 22, 90, 13),
    Ctrl<&F::DateTimePicker1>(nullptr, 108, 18, 110, 21).Al<&TDateTimePicker::OnChange, &F::DateTimePicker1Change>(),
    Ctrl<&F::Label5>("vengono generate le seguenti scadenze:", 12, 48, 300, 13),
    Ctrl<&F::Label_Scad>("", 12, 66, 512, 26).Con([](TLabel& l) { l.WordWrap = true; }),
    Ctrl<&F::BitBtn_Help>("Help", 8, 8, 70, kB),
    Ctrl<&F::BitBtn_Riporta>("Riporta", 364, 8, 90, kB).Clic<&F::BitBtn_RiportaClick>(),
    Ctrl<&F::BitBtn_Fine>("Fine", 460, 8, 90, kB),
};

}  // namespace
}  // namespace qoCreaSc

TFormCreaSc::TFormCreaSc() : TForm("TFormCreaSc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Fine, .Aiuto = &BitBtn_Help, .Simboli = false});
  Cornice.PaginaGuida = "utilita\\codici_scadenze.html";
  DisponiFinestra(*this, qoCreaSc::kFinestra, qoCreaSc::kControlli);
  DateTimePicker1.Date = Date();
}

// Sums one decimal field per control. For example 3 instalments, "fine mese", "60", one skipped
// and 5 extra days give 3 + 100 + 2000 + 10000 + 500000 = 512103, or -512103 with "Anticipate".
int32_t TFormCreaSc::CodiceScelto() const {
  // With at most 90 instalments plus 200, the other branch ends in 290 at most, so 300 stays
  // distinct.
  if (RadioGroup1.ItemIndex == 1) return 300;
  int32_t c = SpinEdit1.Value;
  c += RadioGroup_Mese.ItemIndex == 1 ? 100 : RadioGroup_Mese.ItemIndex == 2 ? 200 : 0;
  // An ItemIndex of -1, no choice, counts as 0 instead of subtracting from the sum.
  c += 1000 * std::max(0, static_cast<int>(RadioGroup3.ItemIndex));
  c += 10000 * std::max(0, static_cast<int>(RadioGroup4.ItemIndex));
  c += 100000 * static_cast<int32_t>(SpinEdit2.Value);
  return CheckBox1.Checked ? -c : c;
}

void TFormCreaSc::AggiornaLayout() {
  using namespace qoCreaSc;
  // A code of blanks alone counts as none, which hides both "Riporta" and the test box.
  const bool codice = !TogliSpazi(Edit1.Text).empty();
  Mostra(Panel_Par, RadioGroup1.ItemIndex != 1);
  Mostra(BitBtn_Riporta, PuoRiportare && codice);
  Mostra(GroupBox_Prova, codice);
}

void TFormCreaSc::Prova() {
  int a = 0, m = 0, g = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  // Works from UltimoCodice, not from the text in Edit1, so a date change reuses the last
  // calculated code.
  Label_Scad.Caption = FormattaScadenze(g, m, a, UltimoCodice, 240, 0);
}

void TFormCreaSc::RadioGroup1Click(TObject*) { AggiornaLayout(); }
void TFormCreaSc::Edit1Change(TObject*) { AggiornaLayout(); }
void TFormCreaSc::DateTimePicker1Change(TObject*) { Prova(); }

void TFormCreaSc::BitBtn3Click(TObject*) {
  // Must be set before Prova, which reads it.
  UltimoCodice = CodiceScelto();
  Edit1.Text = std::to_string(UltimoCodice);
  Prova();
}

void TFormCreaSc::BitBtn_RiportaClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void CreaCodiceScadenzaFinestra(const std::string& vecchio, bool modificabile, std::string& codice) {
  // Set first, so that any way out other than a confirmed "Riporta" hands back the old code.
  codice = vecchio;
  auto f = std::make_unique<TFormCreaSc>();
  f->PuoRiportare = modificabile;
  // The constructor does not do this, and it depends on PuoRiportare, so it comes after that flag
  // and before the window shows.
  f->AggiornaLayout();
  f->ShowModal();
  if (modificabile && f->Confermato) codice = TogliSpazi(f->Edit1.Text);
}
