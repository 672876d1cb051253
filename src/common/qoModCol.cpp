/*
 * Applies one bulk edit to the current column of a string grid: the user chooses it in a modal
 * dialog, then the loops here rewrite the cells. ModificaColonnaGriglia has Prepara fill the form
 * and shows it; OK runs LeggiScelta, which leaves the operation number, sign and factor in the
 * form's fields, and the function then reads those and the edit boxes. Prepara must run before
 * ShowModal, because it decides whether arithmetic is offered for the column.
 * ModificaColonnaRicordata is shared by successive openings: Prepara reads it, while LeggiScelta
 * and the Cancel handler write it.
 */
#include "common/qoModCol.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>

#include "common/qoArroSc.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoModColForm.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Layout.h"

SceltaModificaColonna ModificaColonnaRicordata;
// Assigning a fresh value brings back the defaults declared in the struct: multiplication,
// rounding code 10, empty texts and no "qualsiasi".
void AzzeraStatoModificaColonna() { ModificaColonnaRicordata = SceltaModificaColonna{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoModificaColonna);

namespace qoModCol {
namespace {

// LeggiScelta takes the first character of the chosen entry as the operation's sign, so a reworded
// entry must still begin with it. The order matters too: the position is remembered as ItemIndex,
// and the default 2 selects "*".
const char* const VociOperazione[] = {"% applicando la percentuale del", "/  dividendo per il numero",
                                      "*  moltiplicando per il numero", "+ addizionando il numero",
                                      "-  sottraendo il numero"};

constexpr int kXCampi = 200;  // left edge of the fields beside the operations

using F = TFormModCol;
constexpr DatiFinestra kFinestra{.Caption = "Modifica rapida dei dati", .Larghezza = 560, .Altezza = 318,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr auto kADestra = [](TEdit& e) { e.Alignment = taRightJustify; };
// Start and increment both begin at 1, so "Progressivo" numbers the rows 1, 2, 3 unless the user
// changes them.
constexpr auto kUno = [](TEdit& e) { e.Text = "1"; };
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(nullptr, 8, 8, 544, 216),
    Ctrl<&F::RadioButton1>("Modifica da .. a", 12, 22, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::RadioButton2>("Modifica", 12, 48, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::RadioButton3>("Sostituisci ...", 12, 74, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::RadioButton4>("Aggiungi un prefisso ...", 12, 100, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::RadioButton5>("Aggiungi un suffisso ...", 12, 126, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::RadioButton6>("Progressivo", 12, 152, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::RadioButton7>("Arrotondare a ...", 12, 178, 170, 17).Clic<&F::OperazioneClick>(),
    Ctrl<&F::Bevel1>(nullptr, 188, 18, 2, 188),
    // The fields of the operations stand in one place beside them: only the chosen one's show.
    Ctrl<&F::Label_Vecchio>("Valore precedente", kXCampi, 22, 150, 13),
    Ctrl<&F::Edit_Vecchio>(nullptr, kXCampi, 38, 150, 21).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::CheckBox_Qualsiasi>("qualsiasi", kXCampi + 160, 40, 100, 17)
        .Condivide<&F::Label_Vecchio>()
        .Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label_Nuovo>("Inserire qui il nuovo valore", kXCampi, 74, 150, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Nuovo>(nullptr, kXCampi, 90, 150, 21).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::ComboBox_Operazione>(nullptr, kXCampi, 38, 220, 21)
        .Condivide<&F::Label_Vecchio>()
        .Con([](TComboBox& c) {
          for (const char* s : VociOperazione) c.Items.Add(s);
        }),
    Ctrl<&F::Edit_Numero>(nullptr, kXCampi + 230, 38, 90, 21).Condivide<&F::Label_Vecchio>().Con(kADestra),
    Ctrl<&F::Label_DaSostituire>("Valore da sostituire", kXCampi, 22, 150, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_DaSostituire>(nullptr, kXCampi, 38, 150, 21).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Label_Sostituto>("Nuovo valore", kXCampi, 74, 150, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Sostituto>(nullptr, kXCampi, 90, 150, 21).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Prefisso>(nullptr, kXCampi, 38, 150, 21).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Suffisso>(nullptr, kXCampi, 38, 150, 21).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Label_Inizio>("N. iniziale", kXCampi, 22, 90, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Inizio>(nullptr, kXCampi, 38, 90, 21).Condivide<&F::Label_Vecchio>().Con(kADestra).Con(kUno),
    Ctrl<&F::Label_Incremento>("Incremento", kXCampi + 100, 22, 90, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Incremento>(nullptr, kXCampi + 100, 38, 90, 21)
        .Condivide<&F::Label_Vecchio>()
        .Con(kADestra)
        .Con(kUno),
    Ctrl<&F::Label_Lunghezza>("Lunghezza min.", kXCampi + 200, 22, 90, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Lunghezza>(nullptr, kXCampi + 200, 38, 90, 21)
        .Condivide<&F::Label_Vecchio>()
        .Con(kADestra)
        .Con([](TEdit& e) { e.Text = "0"; }),
    Ctrl<&F::CheckBox_Sostituisci>("Sostituisci", kXCampi, 80, 100, 17)
        .Condivide<&F::Label_Vecchio>()
        .Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label_Separatore>("Separatore", kXCampi + 100, 64, 90, 13).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Separatore>(nullptr, kXCampi + 100, 80, 90, 21)
        .Condivide<&F::Label_Vecchio>()
        .Con([](TEdit& e) { e.Text = "-"; }),
    Ctrl<&F::CheckBox_Prefisso>("Prefisso", kXCampi + 200, 82, 100, 17).Condivide<&F::Label_Vecchio>(),
    Ctrl<&F::Edit_Arrotonda>(nullptr, kXCampi, 38, 250, 21)
        .Condivide<&F::Label_Vecchio>()
        .Con([](TEdit& e) { e.ReadOnly = true; })
        .Clic<&F::Edit_ArrotondaClick>(),
    Ctrl<&F::Button_Arrotonda>("...", kXCampi + 254, 38, 24, 21)
        .Condivide<&F::Label_Vecchio>()
        .Clic<&F::Edit_ArrotondaClick>(),
    Ctrl<&F::CheckBox_Tutte>("Tutte le righe", 16, 240, 120, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label_DaRiga>("da riga", 160, 242, 50, 13),
    Ctrl<&F::Edit_DaRiga>(nullptr, 210, 238, 60, 21).Con(kADestra),
    Ctrl<&F::Label_ARiga>("a riga", 290, 242, 40, 13),
    Ctrl<&F::Edit_ARiga>(nullptr, 330, 238, 60, 21).Con(kADestra),
    Ctrl<&F::BitBtn1>("&OK", 186, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("&Annulla", 292, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::BitBtn2Click>(),
};

}  // namespace
}  // namespace qoModCol

TFormModCol::TFormModCol() : TForm("TFormModCol") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoModCol::kFinestra, qoModCol::kControlli);
}

// Fills the form from the grid and the remembered choice. The current cell's text goes into both
// "old value" boxes, and the row range starts as 1 to ultimaRiga. A text column hides "Modifica",
// since its arithmetic needs numbers, and starts on "Modifica da .. a" instead.
void TFormModCol::Prepara(bool numerica, const std::string& intestazione, const std::string& cella,
                          int ultimaRiga) {
  const auto& r = ModificaColonnaRicordata;
  Intestazione = intestazione;
  GroupBox1.Caption = "Modifica della colonna -> " + intestazione + " ";
  RadioButton2.Visible = numerica;
  Edit_Vecchio.Text = cella;
  Edit_DaSostituire.Text = cella;
  CheckBox_Qualsiasi.Checked = r.Qualsiasi;
  ComboBox_Operazione.ItemIndex = r.Operazione;
  Edit_Nuovo.Text = r.NuovoValore;
  Edit_Numero.Text = r.Numero;
  CodiceArrotonda = r.Arrotondamento;
  Edit_Arrotonda.Text = DescriviArrotondamento(CodiceArrotonda);
  Edit_DaRiga.Text = "1";
  Edit_ARiga.Text = std::to_string(ultimaRiga);
  if (numerica)
    RadioButton2.Checked = true;
  else
    RadioButton1.Checked = true;
  // Called directly so that the fields match the starting operation and tick boxes whether or not
  // setting Checked runs the click handlers.
  AggiornaVisibilita();
}

// Works out the visibility of the operation and row-range fields afresh from the radio buttons and
// tick boxes, so it can be called at any time and in any order. The fields of different operations
// overlap on the form, so a new field must be given its condition here or it would cover the
// others.
void TFormModCol::AggiornaVisibilita() {
  auto mostra = [](TControl& c, bool v) {
    c.Visible = v;
    c.Changed();
  };
  const bool op1 = RadioButton1.Checked, op2 = RadioButton2.Checked, op3 = RadioButton3.Checked;
  const bool op6 = RadioButton6.Checked, op7 = RadioButton7.Checked;
  // The old value matters only when cells are compared with it; "qualsiasi" changes every row of
  // the range, so its box goes away.
  const bool vecchio = op1 && !CheckBox_Qualsiasi.Checked;
  mostra(Label_Vecchio, vecchio);
  mostra(Edit_Vecchio, vecchio);
  mostra(CheckBox_Qualsiasi, op1);
  mostra(Label_Nuovo, op1);
  mostra(Edit_Nuovo, op1);
  mostra(ComboBox_Operazione, op2);
  mostra(Edit_Numero, op2);
  for (TControl* c : std::initializer_list<TControl*>{&Label_DaSostituire, &Edit_DaSostituire, &Label_Sostituto,
                                                      &Edit_Sostituto})
    mostra(*c, op3);
  mostra(Edit_Prefisso, RadioButton4.Checked);
  mostra(Edit_Suffisso, RadioButton5.Checked);
  for (TControl* c : std::initializer_list<TControl*>{&Label_Inizio, &Edit_Inizio, &Label_Incremento,
                                                      &Edit_Incremento, &Label_Lunghezza, &Edit_Lunghezza,
                                                      &CheckBox_Sostituisci})
    mostra(*c, op6);
  // When the number replaces the cell there is nothing to join it to, so the separator and the
  // choice of side are hidden.
  const bool separatore = op6 && !CheckBox_Sostituisci.Checked;
  mostra(Label_Separatore, separatore);
  mostra(Edit_Separatore, separatore);
  mostra(CheckBox_Prefisso, separatore);
  mostra(Edit_Arrotonda, op7);
  mostra(Button_Arrotonda, op7);
  const bool intervallo = !CheckBox_Tutte.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&Label_DaRiga, &Edit_DaRiga, &Label_ARiga, &Edit_ARiga})
    mostra(*c, intervallo);
}

// Turns the controls into Operazione, Segno and Fattore. Only "Modifica" has its number checked
// here; the other operations are accepted as soon as one is selected, and ModificaColonnaGriglia
// reads their boxes itself after the dialog closes.
bool TFormModCol::LeggiScelta() {
  TRadioButton* radio[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                           &RadioButton5, &RadioButton6, &RadioButton7};
  Operazione = 0;
  // A hidden radio button does not count even if it is checked, so arithmetic cannot be chosen for
  // a text column. Operazione stays 0 when nothing valid is selected, and that is refused below.
  for (int i = 0; i < 7; ++i)
    if (radio[i]->Checked && radio[i]->Visible) Operazione = i + 1;
  // Stored before the checks, so even a choice that is then refused comes back at the next
  // opening.
  auto& r = ModificaColonnaRicordata;
  r.Qualsiasi = CheckBox_Qualsiasi.Checked;
  r.NuovoValore = Edit_Nuovo.Text;
  r.Numero = Edit_Numero.Text;
  // With no entry selected the index is negative; the last valid one is kept, so that Prepara can
  // select it again.
  if (ComboBox_Operazione.ItemIndex >= 0) r.Operazione = ComboBox_Operazione.ItemIndex;
  r.Arrotondamento = CodiceArrotonda;
  if (Operazione == 0) {
    MostraErrore("Operazione non valida");
    return false;
  }
  if (Operazione != 2) return true;
  bool errore = false;
  Fattore = LeggiNumero(Edit_Numero.Text, 26, errore);
  if (errore) {
    MostraErrore("Valore % errato");
    return false;
  }
  const std::string op = TogliSpazi(ComboBox_Operazione.Text);
  if (op.empty() || std::string("%/*+-").find(op[0]) == std::string::npos) {
    MostraErrore("Operazione non valida");
    return false;
  }
  Segno = op[0];
  // Divisors smaller than 9e-7 in size count as zero, not just an exact 0, because dividing by
  // them would blow the values up.
  if (Segno == '/' && std::fabs(Fattore) < 9e-7) {
    MostraErrore("Divisione per zero");
    return false;
  }
  if (Segno == '*' && Fattore == 0 &&
      !ChiediSiNo("Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi"))
    return false;
  // A percentage becomes a multiplication, so the row loop needs no case of its own for it: 15
  // gives 15 / 100 + 1 = 1.15 and -20 gives 0.8. As this comes after the question about a zero
  // multiplier, 0 percent simply becomes the factor 1.
  if (Segno == '%') {
    Fattore = Fattore / 100 + 1;
    Segno = '*';
  }
  return true;
}

void TFormModCol::OperazioneClick(TObject*) { AggiornaVisibilita(); }
void TFormModCol::CheckBoxClick(TObject*) { AggiornaVisibilita(); }

// The new code stays in this form until OK, when LeggiScelta copies it to the remembered choice;
// Cancel leaves the remembered rounding as it was.
void TFormModCol::Edit_ArrotondaClick(TObject*) {
  CodiceArrotonda = ChiediArrotondamento("Arrotondamento dati colonna -> " + Intestazione, CodiceArrotonda);
  Edit_Arrotonda.Text = DescriviArrotondamento(CodiceArrotonda);
}

// A refused choice also ends the dialog, as a cancel, so the caller returns without touching the
// grid.
void TFormModCol::BitBtn1Click(TObject*) { ModalResult = LeggiScelta() ? mrOk : mrCancel; }
void TFormModCol::BitBtn2Click(TObject*) {
  // The texts typed are kept for the next opening even when nothing is applied.
  ModificaColonnaRicordata.NuovoValore = Edit_Nuovo.Text;
  ModificaColonnaRicordata.Numero = Edit_Numero.Text;
  ModalResult = mrCancel;
}

// ---------------------------------------------------------------------------------------------

bool ModificaColonnaGriglia(TStringGrid& g, int codice, int ultimaRiga, const std::set<int>& colonneTesto) {
  const int col = g.Col;
  // Columns above 255 are treated as numeric even if colonneTesto lists them; below that, any
  // column not listed is numeric.
  const bool numerica = col > 255 || !colonneTesto.count(col);
  TFormModCol f;
  f.Prepara(numerica, g.Cells(col, 0), g.Cells(col, g.Row), ultimaRiga);
  if (f.ShowModal() != mrOk) return false;

  int prima = 1, ultima = ultimaRiga;
  if (!f.CheckBox_Tutte.Checked) {
    // Clamping keeps the heading in row 0 and the rows after ultimaRiga out of reach: with
    // ultimaRiga 20, a range of 0 to 99 becomes 1 to 20. If the first row ends up after the last,
    // the loops do not run and nothing changes.
    prima = std::max(1, LeggiInteroOZero(f.Edit_DaRiga.Text));
    ultima = std::min(ultimaRiga, LeggiInteroOZero(f.Edit_ARiga.Text));
  }
  bool errore = false;
  auto cella = [&](int r) { return std::string(g.Cells(col, r)); };
  switch (f.Operazione) {
    case 1:
      if (numerica) {
        // Both typed values are read before any cell is written, so a wrong one leaves the column
        // untouched. With "qualsiasi" the old value is not read at all, and its text cannot cause
        // a refusal.
        bool errati = false;
        const double vecchio = f.CheckBox_Qualsiasi.Checked ? 0 : LeggiNumero(f.Edit_Vecchio.Text, codice, errati);
        double nuovo = LeggiNumero(f.Edit_Nuovo.Text, codice, errati);
        if (errati) {
          MostraErrore("Valori da..a errati");
          return true;
        }
        // Formatted once, since every matching row gets the same text. Cells are matched by the
        // number they hold, not by how it is written.
        const std::string testo = ArrotondaFormatta(nuovo, codice, true);
        for (int r = prima; r <= ultima; ++r)
          if (f.CheckBox_Qualsiasi.Checked || LeggiNumero(cella(r), codice, errore) == vecchio) g.Cells(col, r) = testo;
      } else {
        // In a text column both sides go through TogliSpazi before they are compared, and the new
        // text is written exactly as typed.
        const std::string vecchio = TogliSpazi(f.Edit_Vecchio.Text);
        for (int r = prima; r <= ultima; ++r)
          if (f.CheckBox_Qualsiasi.Checked || TogliSpazi(cella(r)) == vecchio) g.Cells(col, r) = f.Edit_Nuovo.Text();
      }
      break;
    case 2:
      for (int r = prima; r <= ultima; ++r) {
        const std::string t = TogliSpazi(cella(r));
        // Empty cells stay empty; without this, adding 5 would put a number in rows that had none.
        if (t.empty()) continue;
        double x = LeggiNumero(t, codice, errore);
        switch (f.Segno) {
          case '*': x *= f.Fattore; break;
          case '/': x /= f.Fattore; break;
          case '+': x += f.Fattore; break;
          // Only '-' can arrive here: LeggiScelta refuses other signs and has already turned '%'
          // into '*'.
          default: x -= f.Fattore; break;
        }
        g.Cells(col, r) = ArrotondaFormatta(x, codice, true);
      }
      break;
    case 3:
      for (int r = prima; r <= ultima; ++r)
        g.Cells(col, r) = SostituisciTesto(cella(r), f.Edit_DaSostituire.Text, f.Edit_Sostituto.Text);
      break;
    case 4:
      for (int r = prima; r <= ultima; ++r) g.Cells(col, r) = f.Edit_Prefisso.Text() + cella(r);
      break;
    case 5:
      for (int r = prima; r <= ultima; ++r) g.Cells(col, r) = cella(r) + f.Edit_Suffisso.Text();
      break;
    case 6: {
      const int inizio = LeggiInteroOZero(f.Edit_Inizio.Text), passo = LeggiInteroOZero(f.Edit_Incremento.Text);
      // A negative length is raised to 0 first, because converting it to size_t would give an
      // enormous width for the padding.
      const size_t lunghezza = static_cast<size_t>(std::max(0, LeggiInteroOZero(f.Edit_Lunghezza.Text)));
      for (int r = prima; r <= ultima; ++r) {
        // Counts from the first row of the range, not from row 1: with start 5, increment 10 and a
        // range from row 3, rows 3 and 4 get 5 and 15. With a minimum length of 3, the 5 is
        // written as 005.
        std::string n = std::to_string((r - prima) * passo + inizio);
        if (n.size() < lunghezza) n.insert(0, lunghezza - n.size(), '0');
        if (f.CheckBox_Sostituisci.Checked)
          g.Cells(col, r) = n;
        else if (f.CheckBox_Prefisso.Checked)
          g.Cells(col, r) = n + f.Edit_Separatore.Text() + cella(r);
        else
          g.Cells(col, r) = cella(r) + f.Edit_Separatore.Text() + n;
      }
      break;
    }
    case 7:
      // Reads and writes with the rounding code chosen in the dialog instead of the column's own
      // codice. Blank cells are not skipped here, unlike in the arithmetic case.
      for (int r = prima; r <= ultima; ++r)
        g.Cells(col, r) = FormattaNumero(f.CodiceArrotonda, true, LeggiNumero(cella(r), f.CodiceArrotonda, errore));
      break;
  }
  // One report after all the rows, so a column with many bad cells does not stop the user at each
  // one. Only the numeric replacement, the arithmetic and the rounding pass this flag to their
  // reads.
  SegnalaDatiErrati(errore, "Modifica rapida dei Dati");
  return true;
}

bool ModificaColonnaJvGriglia(TStringGrid& griglia, int codice, int ultimaRiga, const std::set<int>& colonneTesto) {
  return ModificaColonnaGriglia(griglia, codice, ultimaRiga, colonneTesto);
}
