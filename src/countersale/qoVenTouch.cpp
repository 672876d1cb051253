// The counter sale's touch page, the keypad's layout and touch moves, and the options page.
#include "countersale/qoVenTouch.h"

#include <algorithm>
#include <string>

#include "archive/qoParUltVendite.h"
#include "common/qoImpost.h"
#include "common/qoUtilGr.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"

namespace qoVenTouch {
namespace {

using F = TFormVenDet;

// The boxes kept in the preferences as they are ticked.
struct Opzione {
  // A pointer to member, not to a box: the one static table serves whichever form it is applied
  // to, while Valore points straight at the shared preferences.
  TCheckBox F::*Casella;
  bool* Valore;
};
// Loading and storing both walk this table, so a box added here is covered in both directions.
// CheckBox_QtaAtt is left out because it is not stored.
const Opzione* Opzioni(size_t& n) {
  static const Opzione kOpzioni[] = {
      {&F::CheckBox_InsNuovo, &UltVenDet.VenDetInsNuovoOk},
      {&F::CheckBox_Riporta, &UltInsRighe.RiportaCodiceOk},
      {&F::CheckBox_AggQta, &UltInsRighe.AggiornaQtaScontoOk},
      {&F::CheckBox_QtaPositiva, &UltInsRighe.RicercaQtaPositivaOk},
      {&F::CheckBox_RicDescr, &UltInsRighe.RicercaParteDescrOk},
      {&F::CheckBox_RicCod, &UltInsRighe.RicercaParteCodiceOk},
  };
  n = std::size(kOpzioni);
  return kOpzioni;
}

// Dependent boxes are shown only while the box they depend on is ticked; hiding them does not
// change their ticks.
void AggiornaVisibilitaOpzioni(F& f) {
  f.CheckBox_Riporta.Visible = f.CheckBox_InsNuovo.Checked;
  f.RadioButton_Prezzo.Visible = f.RadioButton_Sconto.Visible = f.CheckBox_Importo.Checked;
}

// The grid's look with the touch row height and font step, the settings given back after.
void ApplicaAspettoTouch(F& f) {
  RecOpzioniGriglie& o = OpzioniGriglie;
  const int altezza = o.AltezzaRigheGriglie, passo = o.PassoFontGriglie;
  o.AltezzaRigheGriglie = kAltezzaRigaTouch;
  o.PassoFontGriglie = kPassoFontTouch;
  ImpostaAspettoJvGriglia(f.JvSg);
  o.AltezzaRigheGriglie = altezza;
  o.PassoFontGriglie = passo;
  f.ModoTouch = true;
}

// The five buttons in a panel 60 % of the page wide, three columns.
void DisponiTouch(F& f) {
  // On a page 1000 wide the panel takes 600 and each button cell (600 - 8) / 3 = 197. Buttons are
  // placed by their rank among the visible ones: the fourth shown has i = 3, so it goes to column
  // 0 of the second row. The totals use the width left on the right, at least 120.
  const int larghezza = std::max(300, f.TabSheet_Touch.ClientWidth() * 60 / 100);
  const int altezza = std::max(100, f.TabSheet_Touch.ClientHeight() - 16);
  f.Panel_Touch.SetBounds(8, 8, larghezza, altezza);
  TButton* bottoni[] = {&f.Touch_Scarica, &f.Touch_Scontrino, &f.Touch_CancellaRiga, &f.Touch_Azzera, &f.Touch_Ricerca};
  const int w = (larghezza - 8) / 3, h = (altezza - 8) / 2;
  int i = 0;  // the shown ones, without gaps (no receipt in the unloading)
  for (TButton* b : bottoni)
    if (b->Visible) {
      b->SetBounds(4 + w * (i % 3), 4 + h * (i / 3), w - 6, h - 6);
      ++i;
    }
  const int destra = 8 + larghezza + 16;
  const int resto = std::max(120, f.TabSheet_Touch.ClientWidth() - destra - 8);
  f.Label_TotaleTouch.SetBounds(destra, 40, resto, 24);
  f.Label_ValTotaleTouch.SetBounds(destra, 80, resto, 40);
}

}  // namespace
}  // namespace qoVenTouch

// Riempimento keeps OpzioneClick idle while the boxes are set; otherwise the first change could
// write boxes not yet loaded over the preferences. As the handler does nothing meanwhile, the
// visibility is refreshed explicitly afterwards.
void CaricaOpzioniVendita(TFormVenDet& f) {
  f.Riempimento = true;
  size_t n = 0;
  const qoVenTouch::Opzione* o = qoVenTouch::Opzioni(n);
  for (size_t i = 0; i < n; ++i) (f.*o[i].Casella).Checked = *o[i].Valore;
  f.CheckBox_QtaAtt.Checked = true;
  f.CheckBox_Importo.Checked = f.ModoCambioImporto != 0;
  // Mode 0 is no change of the amount, 1 acts on the discount, and other values select the price.
  // With 0 the price button is already chosen for when the box gets ticked.
  f.RadioButton_Prezzo.Checked = f.ModoCambioImporto != 1;
  f.RadioButton_Sconto.Checked = f.ModoCambioImporto == 1;
  f.Riempimento = false;
  qoVenTouch::AggiornaVisibilitaOpzioni(f);
  NotaAiuto.PaginaNotaAiuto = -1;  // the first box pointed at loads its note
}

void TFormVenDet::OpzioneClick(TObject* Sender) {
  if (Riempimento) return;
  size_t n = 0;
  const qoVenTouch::Opzione* o = qoVenTouch::Opzioni(n);
  // All the boxes are stored again whichever one was clicked, so the handler need not find out
  // which preference the sender stands for.
  for (size_t i = 0; i < n; ++i) *o[i].Valore = (this->*o[i].Casella).Checked;
  ModoCambioImporto = !CheckBox_Importo.Checked ? 0 : RadioButton_Sconto.Checked ? 1 : 2;
  qoVenTouch::AggiornaVisibilitaOpzioni(*this);
  if (Sender == &CheckBox_Pn) CheckBox_PnClick(Sender);
}

void TFormVenDet::OpzioneMouseMove(TObject* Sender, TShiftState, int, int) {
  const auto* c = dynamic_cast<const TControl*>(Sender);
  // The control's Tag selects the note; controls with a Tag of 0 have none.
  if (c && c->Tag > 0) CaricaNotaAiuto(RichEdit_Nota, true, Name, c->Tag);
}

// Must run while the grid has its own look. Called in touch mode it would remember the touch
// sizes, and LasciaAspettoTouch could no longer give the real ones back.
void RicordaAspettoGriglia(TFormVenDet& f) {
  f.AltezzaRigaGriglia = f.JvSg.DefaultRowHeight;
  f.FontGriglia = f.JvSg.Font.Size;
}

void LasciaAspettoTouch(TFormVenDet& f) {
  if (!f.ModoTouch) return;
  f.ModoTouch = false;
  // A remembered size of 0 means there is nothing to restore, and the grid keeps its present
  // value.
  if (f.AltezzaRigaGriglia > 0) f.JvSg.DefaultRowHeight = f.AltezzaRigaGriglia;
  if (f.FontGriglia > 0) {
    TFont font = f.JvSg.Font;
    font.Size = f.FontGriglia;
    f.JvSg.Font = font;
  }
}

// Nineteen keys fill two rows of ten columns because Enter is two wide: its index 18 puts it in
// column 8 of the second row, covering 8 and 9. On a page 816 wide the step is 80, so a key is 76
// wide and Enter 156.
void DisponiTastierino(TFormVenDet& f) {
  TButton* tasti[] = {&f.Tasto7, &f.Tasto8, &f.Tasto9, &f.Tasto4, &f.Tasto5, &f.Tasto6, &f.Tasto1,
                      &f.Tasto2, &f.Tasto3, &f.Tasto0, &f.Tasto000, &f.TastoVirgola, &f.TastoPiu, &f.TastoMeno,
                      &f.TastoPer, &f.TastoDiviso, &f.TastoIndietro, &f.TastoCancella, &f.TastoInvio};
  const int passo = std::max(40, (f.TabSheet_Tastierino.ClientWidth() - 16) / 10);
  const int alto = std::clamp((f.TabSheet_Tastierino.ClientHeight() - 16) / 2, 30, 60);
  for (int i = 0; i < 19; ++i) {
    const int colonne = tasti[i] == &f.TastoInvio ? 2 : 1;
    tasti[i]->SetBounds(8 + passo * (i % 10), 8 + (alto + 4) * (i / 10), passo * colonne - 4, alto);
  }
}

void TFormVenDet::PageControl1Change(TObject* Sender) {
  // The touch look belongs to the touch page alone; the touch mode lasts while the keypad serves it.
  if (Sender == &TabSheet_Touch) {
    qoVenTouch::ApplicaAspettoTouch(*this);
    qoVenTouch::DisponiTouch(*this);
    return;
  }
  // LasciaAspettoTouch clears ModoTouch, so it is saved first and put back for the keypad. The
  // keypad thus shows the grid in its normal look while TastoInvioClick still knows it must return
  // to the touch page.
  const bool touch = ModoTouch;
  LasciaAspettoTouch(*this);
  if (Sender == &TabSheet_Tastierino) {
    ModoTouch = touch;
    DisponiTastierino(*this);
  }
}
