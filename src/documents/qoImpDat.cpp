#include "documents/qoImpDat.h"

#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "documents/qoImpDatForm.h"
#include "platform/os/Beep.h"

namespace {

constexpr const char* kFiltroImportazione = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";

const char* const kLayout[kNumeroLayoutImportazione] = {
    "AF (codice CR descrizione CR quantità CR prezzo) CR",
    "CSV (codice; descrizione; quantità; prezzo) CR",
    "CSV (codice; quantità; prezzo) CR",
    "CSV (codice; quantità) CR",
    "CSV (codice) CR",
};

}  // namespace

int LeggiLayoutImportazione() { return UltDocumenti.ImpDatVal3 < 0 ? 0 : LimitaIndice(UltDocumenti.ImpDatVal3, kNumeroLayoutImportazione); }

TFormpImpDat::TFormpImpDat() : TForm("TFormpImpDat") {
  Caption = "Parametri per l'importazione del dettaglio documento da file di testo";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(480, 300);

  Label1.Caption = "Nome file da importare:";
  Label1.SetBounds(12, 12, 200, 13);
  Label1.FocusControl = &Edit1;
  Edit1.SetBounds(12, 30, 360, 21);
  Button1.Caption = "Scegli ...";
  Button1.SetBounds(380, 28, 88, 25);
  Button1.OnClick = Evento(this, &TFormpImpDat::Button1Click);
  CheckBox1.Caption = "Richiedere ogni volta il nome del file";
  CheckBox1.SetBounds(12, 60, 300, 17);

  RadioGroup1.Caption = " Tipo codifica dei dati da importare ";
  RadioGroup1.SetBounds(12, 86, 456, 150);
  for (const char* l : kLayout) RadioGroup1.Items.Add(l);

  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 96, Evento(this, &TFormpImpDat::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn3, "Help", 196, nullptr);
  BitBtn3.Kind = bkHelp;
  BitBtn3.Visible = false;
  PreparaBottone(BitBtn2, "Annulla", 296, Evento(this, &TFormpImpDat::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormpImpDat::FormShow);
  Realign();
}

void TFormpImpDat::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormpImpDat::Button1Click(TObject*) {
  OpenDialog1.InitialDir = CartelleProgramma.CartellaProgramma;
  OpenDialog1.Title = "Nome file di testo da importare";
  OpenDialog1.Filter = kFiltroImportazione;
  OpenDialog1.FileName = "";
  if (OpenDialog1.Execute()) Edit1.Text = OpenDialog1.FileName;
}

void TFormpImpDat::BitBtn1Click(TObject*) {
  OkFlag = 1;
  ModalResult = mrOk;
}

void TFormpImpDat::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void ApriParametriImportazione() {
  TFormpImpDat f;
  f.OkFlag = 0;
  f.Edit1.Text = UltDocumenti.ImpDatVal1;
  f.CheckBox1.Checked = UltDocumenti.ImpDatVal2;
  f.RadioGroup1.ItemIndex = LeggiLayoutImportazione();
  f.ShowModal();
  if (f.OkFlag != 1) return;
  UltDocumenti.ImpDatVal1 = f.Edit1.Text;
  UltDocumenti.ImpDatVal2 = f.CheckBox1.Checked;
  UltDocumenti.ImpDatVal3 = f.RadioGroup1.ItemIndex < 0 ? 0 : f.RadioGroup1.ItemIndex;
}

uint8_t ScegliFileImportazione(std::string& nomeFile, TOpenDialog& dialogo) {
  nomeFile.clear();
  if (UltDocumenti.ImpDatVal2 || UltDocumenti.ImpDatVal1.empty()) {
    dialogo.InitialDir = CartelleProgramma.CartellaProgramma;
    dialogo.Title = "Importare i dati da:";
    dialogo.Filter = kFiltroImportazione;
    dialogo.FileName = EstraiNomeFile(UltDocumenti.ImpDatVal1);
    if (dialogo.Execute()) nomeFile = dialogo.FileName;
  } else {
    nomeFile = UltDocumenti.ImpDatVal1;
  }
  if (nomeFile.empty()) return 0;
  SystemBeep();
  return 1;
}
