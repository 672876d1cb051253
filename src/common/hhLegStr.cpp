#include "common/hhLegStr.h"
#include "common/qoServizi.h"

#include "common/hhLegStrForm.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibPath.h"

RecNomeLink NomiLink;
void AzzeraNomiLink() { NomiLink = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraNomiLink);

TFormLeggiNomeLink::TFormLeggiNomeLink() : TForm("TFormLeggiNomeLink") {
  Caption = "Leggi";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(420, 180 - FrameHeight());
  LabeledEdit1.EditLabel.Caption = "Nome";
  LabeledEdit1.SetBounds(8, 24, 404, 21);
  LabeledEdit1.Anchors = akLeft | akTop | akRight;
  LabeledEdit1.OnKeyDown = Evento(this, &TFormLeggiNomeLink::LabeledEdit1KeyDown);
  LabeledEdit2.EditLabel.Caption = "link";
  LabeledEdit2.SetBounds(8, 72, 372, 21);
  SpeedButton1.Caption = "...";
  SpeedButton1.SetBounds(386, 70, 25, 25);
  SpeedButton1.OnClick = Evento(this, &TFormLeggiNomeLink::SpeedButton1Click);
  CheckBox1.Caption = "Seleziona tipo di codifica";
  CheckBox1.SetBounds(8, 50, 200, 17);
  CheckBox1.OnClick = Evento(this, &TFormLeggiNomeLink::CheckBox1Click);
  RadioGroup1.Caption = " Codifica ";
  RadioGroup1.SetBounds(8, 68, 404, 125);
  RadioGroup1.Columns = 3;
  for (const char* v : {"gg mm aa", "gg mm aaaa", "mm aa", "mm aaaa", "ggg aa", "ggg aaaa", "aa mm gg", "aaaa mm gg",
                        "aa mm", "aaaa mm", "aa ggg", "aaaa ggg", "niente", ""})
    RadioGroup1.Items.Add(v);
  LabeledEdit3.EditLabel.Caption = "Prefisso";
  LabeledEdit3.SetBounds(8, 24, 80, 21);
  LabeledEdit3.OnKeyDown = Evento(this, &TFormLeggiNomeLink::LabeledEdit1KeyDown);
  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 124, Evento(this, &TFormLeggiNomeLink::BitBtn1Click));
  PreparaBottone(BitBtn2, "Annulla", 216, Evento(this, &TFormLeggiNomeLink::BitBtn2Click));
  BitBtn2.Cancel = true;
  OpenDialog1.Title = "File Help";
  OpenDialog1.Filter = "File Help |*.html";
  OnShow = Evento(this, &TFormLeggiNomeLink::FormShow);
  Realign();
}

void TFormLeggiNomeLink::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }
void TFormLeggiNomeLink::BitBtn1Click(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}
void TFormLeggiNomeLink::BitBtn2Click(TObject*) { ModalResult = mrCancel; }
void TFormLeggiNomeLink::CheckBox1Click(TObject*) { RadioGroup1.Enabled = CheckBox1.Checked; }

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
  if (LabeledEdit1.Text().find_first_not_of(' ') == std::string::npos)
    LabeledEdit1.Text = EstraiNomeBase(OpenDialog1.FileName);
}

void TFormLeggiNomeLink::LabeledEdit1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  Key = 0;
  if (LabeledEdit2.Visible)
    LabeledEdit2.SetFocus();
  else
    BitBtn1.Click();
}

bool ChiediNomeLink(const std::string& nome, const std::string& testo2, int modo) {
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
  f.RadioGroup1.OnClick = Evento(&f, &TFormLeggiNomeLink::RadioGroup1Click);
  if (modo == 1) {
    f.LabeledEdit2.Text = testo2;
    f.SetBounds(f.Left, f.Top, f.Width, 180);
  } else if (modo == 3) {
    f.LabeledEdit1.EditLabel.Caption = testo2;
    f.SetBounds(f.Left, f.Top, f.Width, 180);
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
    f.RadioGroup1.Enabled = false;
  }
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
