/*
 * Turns integer format codes into short Italian descriptions and lets a user build such a code in
 * a modal dialog. ChiediArrotondamento creates the form, Prepara splits the starting code into
 * radio choices, and the handlers use CodiceDaControlli to format an example number with the
 * current choices. The hidden CheckBox1 holds whether the code is for decimals, and the page
 * change keeps it up to date. Negative codes are a multiple to round to, 10 to 30 the decimal
 * formats and the rest the integer ones; the descriptions, Prepara and CodiceDaControlli share
 * this numbering and have to change together.
 */
#include "common/qoArroSc.h"

#include <algorithm>

#include "common/HelpHtml.h"
#include "common/qoArroScForm.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "platform/ui/Layout.h"

namespace qoArroSc {
namespace {

// Indexed by the digits choice, 0 to 4, in the order of the enum below. The slash belongs to the
// word because the display rule is appended straight after it.
const char* const ParoleCifre[] = {"una cifra/", "due cifre/", "tre cifre/", "quattro cifre/", "sei cifre/"};
// Indexed by codice % 9: 0 is plain, 1 to 4 are the units and 5 to 8 the same units with two
// zeros, so 7 gives "Centinaia,00".
const char* const ParoleUnita[] = {"Senza punti migliaia", "Unità", "Decine", "Centinaia", "Migliaia",
                                   "Unità,00", "Decine,00", "Centinaia,00", "Migliaia,00"};

std::string ParolaCifre(int i) { return i >= 0 && i <= 3 ? ParoleCifre[i] : ParoleCifre[4]; }

// 4 is passed for code 21 alone, the one-digit form; 3 and unlisted values read as "minimo due".
std::string ParolaVisualizza(int i) {
  switch (i) {
    case 0: return "se diverse da zero";
    case 1: return "quante ne servono";
    case 2: return "sempre";
    case 4: return "se serve";
    default: return "minimo due";
  }
}

std::string Decimale(int cifre, int visualizza) { return "Decimale/" + ParolaCifre(cifre) + ParolaVisualizza(visualizza); }

// Index of the digits choice: uno, due, tre, quattro, sei.
enum { kUno, kDue, kTre, kQuattro, kSei };
// Position of "Altro" in RadioGroup1, after the entries 0 to 4 whose index goes into the code
// itself.
constexpr int kAltro = 5;
constexpr int kMinimoDue = 3;

}  // namespace
}  // namespace qoArroSc

// Codes 10 to 20 pack two choices, with three display rules per digits step: 14 gives (14 - 10) /
// 3 + 1 = 2 and (14 - 10) % 3 = 1, hence "Decimale/tre cifre/quante ne servono". Codes 21 to 28 do
// not follow that formula and have branches of their own. The negative test has to come before the
// last branch, where the remainder of a negative number would be a negative index.
void DescriviArrotondamento(int codice, std::string& testo) {
  if (codice >= 10 && codice <= 20)
    testo = qoArroSc::Decimale((codice - 10) / 3 + 1, (codice - 10) % 3);
  else if (codice == 21)
    testo = qoArroSc::Decimale(0, 4);
  else if (codice == 22)
    testo = qoArroSc::Decimale(0, 2);
  else if (codice == 23)
    testo = qoArroSc::Decimale(2, 3);
  else if (codice == 24)
    testo = qoArroSc::Decimale(3, 3);
  else if (codice >= 25 && codice <= 28)
    testo = qoArroSc::Decimale(4, codice - 25);
  else if (codice == 29 || codice == 30)
    testo.clear();
  else if (codice < 0)
    testo = "Intero/di " + FormattaNumero(1, false, -static_cast<double>(codice));
  else
    testo = std::string("Intero/") + qoArroSc::ParoleUnita[codice % 9];
}

std::string DescriviArrotondamento(int codice) {
  std::string t;
  DescriviArrotondamento(codice, t);
  return t;
}

// ---------------------------------------------------------------------------------------------
// The dialog

namespace qoArroSc {
namespace {

using F = TFormArroSc;
constexpr DatiFinestra kFinestra{.Caption = "Arrotondamento", .Larghezza = 372, .Altezza = 300, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr auto kADestra = [](TEdit& e) { e.Alignment = taRightJustify; };
// The order of the items is part of the code: the indexes of RadioGroup1 and RadioGroup3 go into
// the arithmetic of CodiceDaControlli. RadioGroup4 gets no items here because they depend on the
// digits chosen; RiempiVisualizza adds them.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PageControl1>(nullptr, 8, 8, 356, 186)
        .Al<&TPageControl::OnChanging, &F::PageControl1Changing>()
        .Al<&TPageControl::OnChange, &F::PageControl1Change>(),
    Ctrl<&F::TabSheet1>("Interi"),
    Ctrl<&F::TabSheet2>("Decimali"),
    Ctrl<&F::RadioGroup1>(nullptr, 8, 6, 160, 146)
        .Con([](TRadioGroup& g) {
          for (const char* s : {"Senza punti migliaia", "Unità", "Decine", "Centinaia", "Migliaia", "Altro"})
            g.Items.Add(s);
        })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::RadioGroup2>(nullptr, 178, 6, 162, 64)
        .Con([](TRadioGroup& g) {
          for (const char* s : {"Senza cifre decimali", "Con due zeri (...,00)"}) g.Items.Add(s);
        })
        .Clic<&F::RadioGroup2Click>(),
    Ctrl<&F::Label1>("Arrotondare esattamente di", 178, 88, 162, 13),
    Ctrl<&F::Edit1>(nullptr, 178, 104, 120, 21)
        .Con(kADestra)
        .Al<&TWinControl::OnKeyDown, &F::Edit1KeyDown>()
        .Al<&TWinControl::OnExit, &F::Edit1Exit>(),
    Ctrl<&F::RadioGroup3>(" Cifre ", 8, 6, 120, 146)
        .Con([](TRadioGroup& g) {
          for (const char* s : {"uno", "due", "tre", "quattro", "sei"}) g.Items.Add(s);
        })
        .Clic<&F::RadioGroup3Click>(),
    Ctrl<&F::RadioGroup4>(" Visualizzare le cifre decimali ", 138, 6, 202, 146).Clic<&F::RadioGroup4Click>(),
    Ctrl<&F::Label2>("Esempio: il numero", 12, 206, 110, 13),
    Ctrl<&F::Edit_Esempio>(nullptr, 124, 202, 90, 21)
        .Con(kADestra)
        .Al<&TEdit::OnChange, &F::Edit_EsempioChange>()
        .Al<&TWinControl::OnKeyDown, &F::Edit_EsempioKeyDown>(),
    Ctrl<&F::Label3>("risulterà", 222, 206, 50, 13),
    Ctrl<&F::Edit_Risultato>(nullptr, 274, 202, 90, 21)
        .Suggerisce("Ricalcola")
        .Con([](TEdit& e) {
          e.ReadOnly = true;
          e.Alignment = taRightJustify;
        })
        .Clic<&F::Edit_RisultatoClick>(),
    Ctrl<&F::CheckBox1>("Utilizza i decimali", 12, 232, 150, 17).Nascosta(),
    Ctrl<&F::BitBtn1>("&OK", 56, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("&Annulla", 146, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("Help", 236, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoArroSc

TFormArroSc::TFormArroSc() : TForm("TFormArroSc") {
  HelpFile = "utilita\\arrotondamenti.html";
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Aiuto = &BitBtn3});
  Cornice.PaginaGuida = HelpFile;
  DisponiFinestra(*this, qoArroSc::kFinestra, qoArroSc::kControlli);
  // The form's defaults, chosen as a user would: each choice updates the example.
  RadioGroup2.ItemIndex = 0;
  RadioGroup3.ItemIndex = qoArroSc::kUno;
  RiempiVisualizza(qoArroSc::kUno);
  RadioGroup4.ItemIndex = 0;
}

// Rebuilds the display entries so that their index is the display part of the code: one digit has
// two entries (codes 21 and 22), two digits have three, and three, four or six digits have a
// fourth. The selection is cleared, so a caller that wants one sets it afterwards.
void TFormArroSc::RiempiVisualizza(int cifre) {
  RadioGroup4.Items.Clear();
  if (cifre == qoArroSc::kUno) {
    RadioGroup4.Items.Add("se serve");
    RadioGroup4.Items.Add("sempre");
  } else {
    for (const char* s : {"se diverse da zero", "quante ne servono", "sempre"}) RadioGroup4.Items.Add(s);
    if (cifre != qoArroSc::kDue) RadioGroup4.Items.Add("minimo due");
  }
  RadioGroup4.ItemIndex = -1;
  RadioGroup4.Changed();
}

// Loads the controls by undoing the arithmetic of CodiceDaControlli. For example, 18 opens
// "Decimali" with (18 - 10) / 3 + 1 = 3, four digits, and (18 - 10) % 3 = 2, "sempre".
void TFormArroSc::Prepara(int codice) {
  CodiceIniziale = Risultato = codice;
  const bool decimali = codice >= 10 && codice <= 30;
  // Set together with the page because CodiceDaControlli reads the box, not the page.
  CheckBox1.Checked = decimali;
  PageControl1.ActivePage = decimali ? &TabSheet2 : &TabSheet1;
  Edit_Esempio.Text = "1263,4264";
  if (codice < 0) {
    // Filled before "Altro" is chosen, because the RadioGroup1 handler reads this field for the
    // example. The sign is dropped: -50 is shown as 50.
    Edit1.Text = FormattaNumero(1, false, -static_cast<double>(codice));
    RadioGroup1.ItemIndex = qoArroSc::kAltro;
  } else {
    Edit1.Text = "1";
    if (decimali) {
      // -1 stands for no match: codes 29 and 30 leave the digits and display groups as they were.
      int cifre = -1, vis = -1;
      if (codice <= 20) {
        cifre = (codice - 10) / 3 + 1;
        vis = (codice - 10) % 3;
      } else if (codice == 21 || codice == 22) {
        cifre = qoArroSc::kUno;
        vis = codice - 21;
      } else if (codice == 23 || codice == 24) {
        cifre = codice == 23 ? qoArroSc::kTre : qoArroSc::kQuattro;
        vis = qoArroSc::kMinimoDue;
      } else if (codice <= 28) {
        cifre = qoArroSc::kSei;
        vis = codice - 25;
      }
      if (cifre >= 0) {
        RadioGroup3.ItemIndex = cifre;
        RiempiVisualizza(cifre);
        RadioGroup4.ItemIndex = vis;
      }
    } else {
      // From 1 to 8, c holds both the unit and the two zeros: 7 gives (7 - 1) % 4 + 1 = 3,
      // hundreds, and 7 > 4 selects the zeros.
      int c = codice % 9;
      if (c == 0) {
        RadioGroup1.ItemIndex = 0;
      } else {
        RadioGroup1.ItemIndex = (c - 1) % 4 + 1;
        RadioGroup2.ItemIndex = c > 4 ? 1 : 0;
      }
    }
  }
  AggiornaVisibilita();
  CalcolaEsempio();
}

// Shows the number field for "Altro" and the two-zeros choice for units 1 to 4, the cases in which
// CodiceDaControlli uses them. Hidden controls are not reset.
void TFormArroSc::AggiornaVisibilita() {
  const bool altro = RadioGroup1.ItemIndex == qoArroSc::kAltro;
  Edit1.Visible = altro;
  Label1.Visible = altro;
  RadioGroup2.Visible = RadioGroup1.ItemIndex >= 1 && RadioGroup1.ItemIndex <= 4;
  Edit1.Changed();
  Label1.Changed();
  RadioGroup2.Changed();
}

int TFormArroSc::CodiceDaControlli() {
  if (CheckBox1.Checked) {
    // A digits choice without a display entry yet counts as its first entry: the code carries the
    // digits chosen (the bare formulas would give another number of decimals, or none).
    const int cifre = RadioGroup3.ItemIndex, vis = std::max(0, static_cast<int>(RadioGroup4.ItemIndex));
    if (cifre == qoArroSc::kUno) return vis == 0 ? 21 : 22;
    if (cifre == qoArroSc::kSei) return 25 + vis;
    if (vis == qoArroSc::kMinimoDue) return cifre == qoArroSc::kTre ? 23 : 24;
    // Two to four digits with the first three display entries give 10 to 18: index 2 (three
    // digits) with entry 1 gives 1 + 6 + 7 = 14.
    return vis + 3 * cifre + 7;
  }
  const int u = RadioGroup1.ItemIndex;
  // The multiple is stored with a minus sign, so 50 becomes -50 and stays apart from the codes
  // from 0 up.
  if (u == qoArroSc::kAltro) return -LeggiInteroAvvisa(Edit1.Text);
  if (u >= 1 && u <= 4) return u + 4 * (RadioGroup2.ItemIndex == 1 ? 1 : 0);
  return 0;
}

// Formats the example with the choices as they are now and leaves Risultato alone. On a number
// that cannot be read the result is emptied, so an old one does not stay beside the wrong input.
void TFormArroSc::CalcolaEsempio() {
  bool errore = false;
  double x = LeggiNumero(Edit_Esempio.Text, 16, errore);
  if (errore) {
    MostraErrore("Il numero dell'esempio è errato");
    Edit_Risultato.Text = "";
    return;
  }
  Edit_Risultato.Text = FormattaNumero(CodiceDaControlli(), false, x);
}

void TFormArroSc::RadioGroup1Click(TObject*) {
  AggiornaVisibilita();
  CalcolaEsempio();
}
void TFormArroSc::RadioGroup2Click(TObject*) { CalcolaEsempio(); }
void TFormArroSc::RadioGroup3Click(TObject*) {
  // No display entry is chosen until the user picks one.
  RiempiVisualizza(RadioGroup3.ItemIndex);
  CalcolaEsempio();
}
void TFormArroSc::RadioGroup4Click(TObject*) { CalcolaEsempio(); }

// Runs before the switch, so the active page is the one being left: leaving "Interi" means going
// to "Decimali". This works because there are two pages. PageControl1Change then recomputes the
// example with the box already set.
void TFormArroSc::PageControl1Changing(TObject*, bool&) {
  CheckBox1.Checked = PageControl1.ActivePage() == &TabSheet1;
}
void TFormArroSc::PageControl1Change(TObject*) { CalcolaEsempio(); }

void TFormArroSc::Edit_EsempioChange(TObject*) {
  // While typing a number is often incomplete: no error box for every keystroke.
  bool errore = false;
  double x = LeggiNumero(Edit_Esempio.Text, 16, errore);
  Edit_Risultato.Text = errore ? std::string() : FormattaNumero(CodiceDaControlli(), false, x);
}

// These keys run the check that shows the error message, which the change handler leaves out.
void TFormArroSc::Edit_EsempioKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN || key == VK_SPACE || key == VK_TAB) CalcolaEsempio();
}
void TFormArroSc::Edit_RisultatoClick(TObject*) { CalcolaEsempio(); }

void TFormArroSc::Edit1KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) {
    Edit1.Text = RiformattaNumero(Edit1.Text, 1, false);
    CalcolaEsempio();
  }
}
void TFormArroSc::Edit1Exit(TObject*) {
  Edit1.Text = RiformattaNumero(Edit1.Text, 17, false);
  CalcolaEsempio();
}

void TFormArroSc::BitBtn1Click(TObject*) {
  Risultato = CodiceDaControlli();
  ModalResult = mrOk;
}
void TFormArroSc::BitBtn2Click(TObject*) {
  Risultato = CodiceIniziale;
  ModalResult = mrCancel;
}

// The form lives for this one call. Unless it closes with OK the result is codice, whatever
// Risultato holds.
int ChiediArrotondamento(const std::string& cosa, int codice) {
  TFormArroSc f;
  f.Caption = "Arrotondamento: " + cosa;
  f.Prepara(codice);
  return f.ShowModal() == mrOk ? f.Risultato : codice;
}
