#include "documents/qoScaric.h"

#include "archive/qoglFatt.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "documents/qoScaricForm.h"

TFormScaric::TFormScaric() : TForm("TFormScaric") {
  Caption = "Dati";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(250, 188);

  Label1.SetBounds(16, 12, 220, 13);
  Label1.Font.Style = fsBold;
  Label1.ParentFont = false;
  for (int i = 1; i <= 4; ++i) Casella(i).SetBounds(28, 14 + 22 * i, 180, 17);
  Button_tutti.Caption = "Tutti";
  Button_tutti.SetBounds(170, 10, 64, 22);
  Button_tutti.OnClick = Evento(this, &TFormScaric::Button_tuttiClick);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 32, Evento(this, &TFormScaric::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "Annulla", 136, Evento(this, &TFormScaric::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormScaric::FormShow);
  Realign();
}

TCheckBox& TFormScaric::Casella(int i) {
  TCheckBox* c[4] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
  return *c[i < 1 || i > 4 ? 0 : i - 1];
}

void TFormScaric::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormScaric::Button_tuttiClick(TObject*) {
  // The second box leads: the others follow its new state.
  CheckBox2.Checked = !CheckBox2.Checked;
  for (int i : {1, 3, 4}) Casella(i).Checked = CheckBox2.Checked;
}

void TFormScaric::BitBtn1Click(TObject*) {
  OkPremuto = true;
  ModalResult = mrOk;
}

void TFormScaric::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

bool ModificaStatoDocumento(uint8_t& valore, bool aggiornamenti) {
  if (aggiornamenti && TipoDocInInsieme(TipiDocDdt)) {
    valore = valore != 1 ? 1 : 0;
    return true;
  }
  TFormScaric f;
  f.OkPremuto = false;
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
    int nuovo = 0;
    for (int i = 1; i <= 4; ++i) nuovo += ValoreBit(f.Casella(i).Checked, i);
    valore = static_cast<uint8_t>(nuovo);
  }
  return f.OkPremuto;
}
