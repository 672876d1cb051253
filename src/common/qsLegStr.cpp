/*
 * Asks for a text or a year in one shared modal dialog, and searches a phrase through the cells of
 * a string grid. Each asking function builds its own form, hides the controls of the other
 * question, runs it and reads the answer once it has closed, when Confermato tells OK from the
 * other ways out. The search takes its phrase from the text question and keeps it in the global
 * RicercaFrase. A repeated call goes on from the grid's current cell, so the position is held by
 * the grid and only the row 0 case by the record.
 */
#include "common/qsLegStr.h"
#include "common/qoServizi.h"

#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "common/qsLegStrForm.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Layout.h"

RecRicercaFrase RicercaFrase;
void AzzeraRicercaFrase() { RicercaFrase = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraRicercaFrase);

namespace qsLegStr {
namespace {

const char* const kNonVisualizzare = "[...]";

using F = TFormLeggiStr;
constexpr DatiFinestra kFinestra{.Caption = "Leggi", .Larghezza = 344, .Altezza = 137, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// The window asks either a text (the edit with its label) or a year (label and spin edit), never
// both: the two stand in one place.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::LabeledEdit1>(nullptr, 16, 30, 312, 21)
        .Con([](TLabeledEdit& e) { e.EditLabel.Caption = "LabeledEdit1"; })
        .Al<&TEdit::OnChange, &F::LabeledEdit1Change>(),
    Ctrl<&F::CheckBox1>("Non visualizzare il campo", 16, 62, 200, 17).Nascosta(),
    Ctrl<&F::Label2>("Anno ", 16, 34, 120, 13).Condivide<&F::LabeledEdit1>(),
    Ctrl<&F::SpinEdit2>(nullptr, 140, 30, 81, 22).Condivide<&F::LabeledEdit1>(),
    Ctrl<&F::BitBtn1>("OK", 86, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 178, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace
}  // namespace qsLegStr

TFormLeggiStr::TFormLeggiStr() : TForm("TFormLeggiStr") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, qsLegStr::kFinestra, qsLegStr::kControlli);
}

void TFormLeggiStr::BitBtn1Click(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}
// Text and tick exclude each other. An empty text leaves the tick alone, so ChiediStringa can tick
// the box and then clear the edit.
void TFormLeggiStr::LabeledEdit1Change(TObject*) {
  if (CheckBox1.Checked && !LabeledEdit1.Text().empty()) CheckBox1.Checked = false;
}

void ChiediStringa(const std::string& caption, const std::string& prompt, const std::string& predefinito,
                   bool mostraCheck, std::string& testo) {
  TFormLeggiStr f;
  f.Label2.Visible = false;
  f.SpinEdit2.Visible = false;
  f.Caption = caption;
  f.LabeledEdit1.EditLabel.Caption = prompt;
  f.CheckBox1.Visible = mostraCheck;
  if (predefinito == qsLegStr::kNonVisualizzare) {
    f.CheckBox1.Checked = true;
    f.LabeledEdit1.Text = "";
  } else {
    f.LabeledEdit1.Text = predefinito;
  }
  f.ActiveControl = &f.LabeledEdit1;
  f.ShowModal();
  if (!f.Confermato)
    testo = predefinito;
  else if (f.CheckBox1.Checked || f.LabeledEdit1.Text().empty())
    testo = qsLegStr::kNonVisualizzare;
  else
    testo = f.LabeledEdit1.Text;
}

int ChiediAnno(const std::string& caption, const std::string& etichetta, int predefinito) {
  TFormLeggiStr f;
  f.LabeledEdit1.Visible = false;
  f.LabeledEdit1.PlaceLabel();
  f.CheckBox1.Visible = false;
  f.Caption = caption;
  f.Label2.Caption = etichetta;
  f.SpinEdit2.Value = predefinito;
  f.ActiveControl = &f.SpinEdit2;
  f.ShowModal();
  return f.Confermato ? f.SpinEdit2.Value() : predefinito;
}

namespace qsLegStr {
namespace {
// Restores the cursor however the search ends.
struct CursoreAttesa {
  TCursor prima;
  // Saves whatever cursor is showing, so a wait inside another wait gives back the hourglass, not
  // the default.
  CursoreAttesa() : prima(Screen->Cursor) { Screen->SetCursor(crHourGlass); }
  ~CursoreAttesa() { Screen->SetCursor(prima); }
};
}  // namespace
}  // namespace qsLegStr

void CercaFraseGriglia(bool nuova, TStringGrid& g, int primaRiga, int ultimaRiga) {
  if (ultimaRiga <= 0) ultimaRiga = g.RowCount - 1;
  const int primaColonna = g.FixedCols;
  const int ultimaColonna = g.ColCount - 1;
  int riga, colonna;
  if (nuova || TogliSpazi(RicercaFrase.FraseRicerca).empty()) {
    std::string risposta;
    ChiediStringa("Ricerca frase", "Frase da ricercare", RicercaFrase.FraseRicerca, false, risposta);
    // Upper case here and on each cell makes the search ignore case.
    RicercaFrase.FraseRicerca = Maiuscolo(risposta);
    riga = primaRiga;
    colonna = primaColonna;
  } else if ((g.Options & goRowSelect) || g.Col == ultimaColonna) {
    colonna = primaColonna;
    // A match in row 0 leaves the grid on its first data row, so Row + 1 would skip row 1.
    // Example: with one fixed row Row is 1, Row + 1 gives 2, the flag gives 1.
    riga = RicercaFrase.TrovataRigaZero ? 1 : g.Row + 1;
  } else {
    colonna = g.Col + 1;
    riga = RicercaFrase.TrovataRigaZero ? 0 : g.Row();
  }
  // Made after the question, so the hourglass covers only the scan.
  qsLegStr::CursoreAttesa attesa;
  const std::string& frase = RicercaFrase.FraseRicerca;
  bool trovata = false;
  // An empty phrase would be found in every cell; this happens when the first question is
  // cancelled.
  if (!frase.empty()) {
    for (int r = riga; r <= ultimaRiga && !trovata; ++r) {
      for (int c = (r == riga ? colonna : primaColonna); c <= ultimaColonna; ++c) {
        if (Maiuscolo(g.Cells(c, r)).find(frase) != std::string::npos) {
          trovata = true;
          riga = r;
          colonna = c;
          break;
        }
      }
    }
  }
  if (trovata) {
    g.Col = colonna;
    RicercaFrase.TrovataRigaZero = (riga == 0);
    g.Row = LimitaValore(riga, g.FixedRows, ultimaRiga);
  } else {
    g.Col = primaColonna;
    // With 10 rows, a search ending at row 6 goes to row 7, one ending at row 9 stays on 9.
    g.Row = ultimaRiga < g.RowCount - 1 ? ultimaRiga + 1 : ultimaRiga;
  }
}

void CercaFraseJvGriglia(bool nuova, TStringGrid& g, int primaRiga, int ultimaRiga) {
  CercaFraseGriglia(nuova, g, primaRiga, ultimaRiga);
}
