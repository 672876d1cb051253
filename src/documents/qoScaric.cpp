/*
 * Shows the marks kept about a document as check boxes and turns the boxes back into one small
 * number. ModificaStatoDocumento chooses the captions from the active document kind and the set
 * asked for, loads the boxes from the value's bits, runs the window modally and rebuilds the value
 * if OK was pressed. A delivery note's postings flag skips the window and flips at once. The
 * active kind must be set before the call.
 */
#include "documents/qoScaric.h"

#include "archive/qoglFatt.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "documents/qoScaricForm.h"
#include "platform/ui/Layout.h"

namespace qoScaric {
namespace {

using F = TFormScaric;
constexpr DatiFinestra kFinestra{.Caption = "Dati", .Larghezza = 250, .Altezza = 188, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poScreenCenter};
// The heading ends before "Tutti": its longest text is far shorter.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>(nullptr, 16, 12, 150, 13).Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::CheckBox1>(nullptr, 28, 36, 180, 17),
    Ctrl<&F::CheckBox2>(nullptr, 28, 58, 180, 17),
    Ctrl<&F::CheckBox3>(nullptr, 28, 80, 180, 17),
    Ctrl<&F::CheckBox4>(nullptr, 28, 102, 180, 17),
    Ctrl<&F::Button_tutti>("Tutti", 170, 10, 64, 22).Clic<&F::Button_tuttiClick>(),
    Ctrl<&F::BitBtn1>("OK", 32, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 136, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qoScaric

TFormScaric::TFormScaric() : TForm("TFormScaric") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qoScaric::kFinestra, qoScaric::kControlli);
}

// Boxes are numbered from 1, like the bits; a number outside 1 to 4 gives the first box instead of
// reading past the array.
TCheckBox& TFormScaric::Casella(int i) {
  TCheckBox* c[4] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
  return *c[i < 1 || i > 4 ? 0 : i - 1];
}

void TFormScaric::Button_tuttiClick(TObject*) {
  // The second box leads: the others follow its new state.
  CheckBox2.Checked = !CheckBox2.Checked;
  for (int i : {1, 3, 4}) Casella(i).Checked = CheckBox2.Checked;
}

void TFormScaric::BitBtn1Click(TObject*) {
  // "Annulla" has no click handler here, so this flag staying false is what makes the caller keep
  // the old value.
  OkPremuto = true;
  ModalResult = mrOk;
}

bool ModificaStatoDocumento(uint8_t& valore, bool aggiornamenti) {
  // Output marks of a delivery note still open the window. The flip takes 1 to 0 and any other
  // value to 1.
  if (aggiornamenti && TipoDocInInsieme(TipiDocDdt)) {
    valore = valore != 1 ? 1 : 0;
    return true;
  }
  TFormScaric f;
  f.OkPremuto = false;
  // A caption left null hides its box in the loop below.
  const char* didascalie[4] = {};
  bool tutti = true;
  if (!aggiornamenti) {
    f.Label1.Caption = "Documento:";
    didascalie[0] = "Stampato", didascalie[1] = "Creato in PDF", didascalie[2] = "Inviato per email";
  } else if (TipoDocInInsieme(TipiDocFatture)) {
    f.Label1.Caption = "Aggiornamenti effettuati:";
    didascalie[0] = "Magazzino", didascalie[1] = "Estatto conto", didascalie[2] = "Prima Nota contabile";
    didascalie[3] = "Scadenze";
  } else {
    f.Label1.Caption = "Documento trasferito:";
    didascalie[0] = "negli Ordini", didascalie[1] = "nei DdT", didascalie[2] = "nelle Fatture";
    tutti = false;
  }
  for (int i = 1; i <= 4; ++i) {
    TCheckBox& c = f.Casella(i);
    c.Visible = didascalie[i - 1] != nullptr;
    if (didascalie[i - 1]) c.Caption = didascalie[i - 1];
    // A fourth box that is not shown is cleared; the others keep their bit even when hidden.
    c.Checked = (i < 4 || c.Visible) && ControllaBit(valore, i);
  }
  // Only quotes go on to orders.
  if (aggiornamenti && !TipoDocInInsieme(TipiDocFatture) && DocAttivo.TipoDocAttivo != 4) f.CheckBox1.Visible = false;
  f.Button_tutti.Visible = tutti;
  f.ShowModal();
  if (f.OkPremuto) {
    // Hidden boxes count too: an order whose first bit was already set keeps it, although that box
    // is not shown.
    int nuovo = 0;
    for (int i = 1; i <= 4; ++i) nuovo += ValoreBit(f.Casella(i).Checked, i);
    valore = static_cast<uint8_t>(nuovo);
  }
  return f.OkPremuto;
}
