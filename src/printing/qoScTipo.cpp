#include "printing/qoScTipo.h"

#include <algorithm>

#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "printing/qoScTipoForm.h"

TFormScTipo::TFormScTipo() : TForm("TFormScTipo") {
  Caption = "Tipo di disegno";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(264, 160);

  ListBox1.SetBounds(12, 12, 240, 100);
  for (const char* s : {"Rettangolo", "Linea", "Rettangolo arrotondato", "Ellisse", "Rettangolo pieno",
                        "Rettangolo arrotondato pieno"})
    ListBox1.Items.Add(s);
  ListBox1.OnDblClick = Evento(this, &TFormScTipo::ListBox1DblClick);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "&OK", 36, Evento(this, &TFormScTipo::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "&Annulla", 146, Evento(this, &TFormScTipo::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormScTipo::FormShow);
  Realign();
}

void TFormScTipo::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }
void TFormScTipo::ListBox1DblClick(TObject*) { ModalResult = mrOk; }
void TFormScTipo::BitBtn1Click(TObject*) { ModalResult = mrOk; }
void TFormScTipo::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

bool ScegliTipoDisegno(int& tipo) {
  TFormScTipo f;
  f.ListBox1.ItemIndex = std::clamp(tipo - 1, 0, f.ListBox1.Items.Count() - 1);
  if (f.ShowModal() != mrOk || f.ListBox1.ItemIndex < 0) return false;
  tipo = f.ListBox1.ItemIndex + 1;
  return true;
}
