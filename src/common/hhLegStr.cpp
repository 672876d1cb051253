/*
 * Asks for a name and, by mode, a second value: a page link (1), a lot coding (2) or a prefix (3).
 * ChiediNomeLink fills the dialog, shows the controls of the mode, runs it modally and, when
 * confirmed, leaves the answers in NomiLink for the caller to read. The lot modes start from the
 * shared OpzioniLotto, and the chosen coding is written back there even when the dialog is
 * cancelled.
 */
#include "common/hhLegStr.h"
#include "common/qoServizi.h"

#include "common/hhLegStrForm.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibPath.h"
#include "platform/ui/Layout.h"

RecNomeLink NomiLink;
void AzzeraNomiLink() { NomiLink = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraNomiLink);

namespace hhLegStr {
namespace {

using F = TFormLeggiNomeLink;
constexpr DatiFinestra kFinestra{.Caption = "Leggi", .Larghezza = 420, .Altezza = 141,  // 180 high outside
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// The name alone; the controls of the link (1), the lot coding (2) and the prefix (3) stand in one
// another's places and ChiediNomeLink shows those of its mode.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::LabeledEdit1>(nullptr, 8, 24, 404, 21)
        .Ancora(akLeft | akTop | akRight)
        .Con([](TLabeledEdit& e) { e.EditLabel.Caption = "Nome"; })
        .Al<&TWinControl::OnKeyDown, &F::LabeledEdit1KeyDown>(),
    Ctrl<&F::LabeledEdit2>(nullptr, 8, 72, 372, 21).Nascosta().Con([](TLabeledEdit& e) {
      e.EditLabel.Caption = "link";
    }),
    Ctrl<&F::SpeedButton1>("...", 386, 70, 25, 25).Nascosta().Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::CheckBox1>("Seleziona tipo di codifica", 8, 50, 200, 17).Nascosta().Clic<&F::CheckBox1Click>(),
    Ctrl<&F::RadioGroup1>(" Codifica ", 8, 68, 404, 125).Nascosta().Con([](TRadioGroup& g) {
      g.Columns = 3;
      // The position in this list is the value stored in CodificaLotto and FormatoLotto, "gg mm
      // aa" being 0 and "niente" 12, so reordering the entries would change the meaning of stored
      // values.
      for (const char* v : {"gg mm aa", "gg mm aaaa", "mm aa", "mm aaaa", "ggg aa", "ggg aaaa", "aa mm gg",
                            "aaaa mm gg", "aa mm", "aaaa mm", "aa ggg", "aaaa ggg", "niente", ""})
        g.Items.Add(v);
    }),
    Ctrl<&F::LabeledEdit3>(nullptr, 8, 24, 80, 21)
        .Nascosta()
        .Con([](TLabeledEdit& e) { e.EditLabel.Caption = "Prefisso"; })
        .Al<&TWinControl::OnKeyDown, &F::LabeledEdit1KeyDown>(),
    Ctrl<&F::BitBtn1>("OK", 124, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 216, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace
}  // namespace hhLegStr

TFormLeggiNomeLink::TFormLeggiNomeLink() : TForm("TFormLeggiNomeLink") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, hhLegStr::kFinestra, hhLegStr::kControlli);
  for (TLabeledEdit* e : {&LabeledEdit1, &LabeledEdit2, &LabeledEdit3}) e->PlaceLabel();
  OpenDialog1.Title = "File Help";
  OpenDialog1.Filter = "File Help |*.html";
}

// Only this handler sets Confermato; closing the dialog in another way leaves it false, and
// ChiediNomeLink then keeps the values it was given.
void TFormLeggiNomeLink::BitBtn1Click(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}
void TFormLeggiNomeLink::CheckBox1Click(TObject*) { RadioGroup1.Enabled = CheckBox1.Checked; }

// The shared format values are set before CreaCodiceLottoData runs, and its result replaces
// whatever name was typed.
void TFormLeggiNomeLink::RadioGroup1Click(TObject*) {
  OpzioniLotto.CodificaLotto = RadioGroup1.ItemIndex;
  if (!RadioGroup1.Visible) return;
  StatoRoutine.FormatoLotto = RadioGroup1.ItemIndex;
  LabeledEdit1.Text = CreaCodiceLottoData();
}

void TFormLeggiNomeLink::SpeedButton1Click(TObject*) {
  OpenDialog1.FileName = LabeledEdit2.Text;
  if (!OpenDialog1.Execute()) return;
  LabeledEdit2.Text = EstraiNomeFile(OpenDialog1.FileName);
  // The file gives the name only when the user has typed none: an empty text and one of blanks
  // alone both pass this test.
  if (LabeledEdit1.Text().find_first_not_of(' ') == std::string::npos)
    LabeledEdit1.Text = EstraiNomeBase(OpenDialog1.FileName);
}

void TFormLeggiNomeLink::LabeledEdit1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // Clearing the key marks Enter as handled. In the link mode it moves on to the link field; in
  // the others it confirms the dialog.
  Key = 0;
  if (LabeledEdit2.Visible)
    LabeledEdit2.SetFocus();
  else
    BitBtn1.Click();
}

bool ChiediNomeLink(const std::string& nome, const std::string& testo2, int modo) {
  // The inputs are stored first, so after a cancel NomiLink holds them and not the answers of an
  // earlier call.
  NomiLink.NomeLink = nome;
  NomiLink.TestoLink = testo2;
  TFormLeggiNomeLink f;
  f.LabeledEdit1.Text = nome;
  f.LabeledEdit2.Visible = modo == 1;
  f.SpeedButton1.Visible = modo == 1;
  f.RadioGroup1.Visible = modo == 2;
  f.CheckBox1.Visible = modo == 2;
  f.LabeledEdit3.Visible = modo == 3;
  f.RadioGroup1.ItemIndex = OpzioniLotto.CodificaLotto;
  // Attached after ItemIndex is set, so that giving the group its starting choice cannot run
  // RadioGroup1Click and overwrite the name.
  f.RadioGroup1.OnClick = Evento(&f, &TFormLeggiNomeLink::RadioGroup1Click);
  if (modo == 1) {
    f.LabeledEdit2.Text = testo2;
    f.SetBounds(f.Left, f.Top, f.Width, 180);
  } else if (modo == 3) {
    f.LabeledEdit1.EditLabel.Caption = testo2;
    f.SetBounds(f.Left, f.Top, f.Width, 180);
    // The name field moves to the right of the prefix: 80 + 11 = 91, and at the designed client
    // width of 420 it becomes 420 - 91 - 8 = 321 wide.
    const int sinistra = f.LabeledEdit3.Width + 11;
    f.LabeledEdit1.SetBounds(sinistra, f.LabeledEdit3.Top, f.ClientWidth() - sinistra - 8, f.LabeledEdit1.Height);
    NomiLink.PrefissoLink = OpzioniLotto.PrefissoLotto;
    f.LabeledEdit3.Text = NomiLink.PrefissoLink;
  } else if (modo == 2) {
    f.LabeledEdit1.EditLabel.Caption = testo2;
    f.SetBounds(f.Left, f.Top, f.Width, 252);
    f.RadioGroup1.Top = 68;
    // The group fills the room between its top and the button bar (its design height does not fit).
    f.RadioGroup1.Height = f.ClientHeight() - kAltezzaBarraBottoni - 68 - 4;
    f.CheckBox1.Checked = false;
    // The group stays disabled until CheckBox1Click enables it, so the name given is not replaced
    // by a generated code unasked.
    f.RadioGroup1.Enabled = false;
  }
  // Repeated after the constructor's pass because the modes above change captions and move the
  // name field.
  for (TLabeledEdit* e : {&f.LabeledEdit1, &f.LabeledEdit2, &f.LabeledEdit3}) e->PlaceLabel();
  f.ActiveControl = &f.LabeledEdit1;
  f.ShowModal();
  if (f.Confermato) {
    NomiLink.NomeLink = f.LabeledEdit1.Text;
    NomiLink.TestoLink = f.LabeledEdit2.Text;
    NomiLink.PrefissoLink = f.LabeledEdit3.Text;
  }
  OpzioniLotto.CodificaLotto = f.RadioGroup1.ItemIndex;
  return f.Confermato;
}
