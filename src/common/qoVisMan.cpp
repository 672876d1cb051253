#include "common/qoVisMan.h"

#include <exception>

#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoVisManForm.h"
#include "common/qolibTxt.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"

void IngrandisciTesto(TRichEdit& editor) { editor.Zoom = editor.Zoom + 20; }

void RiduciTesto(TRichEdit& editor) {
  if (editor.Zoom > 40) editor.Zoom = editor.Zoom - 20;
}

void StampaTestoRtf(TRichEdit& editor, const std::string& titolo) {
  TPrintDialog dialogo;
  if (!dialogo.Execute()) return;
  try {
    editor.Print(titolo);
  } catch (const std::exception& e) {
    MostraErrore(e.what());
  }
}

std::string PercorsoManualeRtf() {
  return PercorsoProgramma(Prodotto.ProdottoPrincipale ? "Manuale.rtf" : "ManualeT.rtf");
}

TFormVisMan::TFormVisMan() : TForm("TFormVisMan") {
  Name = "FormVisMan";
  Caption = "Manuale programma";
  Position = poMainFormCenter;
  SetClientSize(640, 480);

  PreparaBarraBottoni(Panel1, JvGradient1);
  Realign();  // the bar takes the window's width before the buttons are anchored to its right
  int x = 8;
  PreparaBottone(BitBtn2, "Stampa", x, Evento(this, &TFormVisMan::BitBtn2Click));
  x += kLarghezzaBottone + 6;
  PreparaBottone(BitBtn3, " Word", x, Evento(this, &TFormVisMan::BitBtn3Click));
  BitBtn3.Hint = "Apre il manuale del programma con il programma di videoscrittura";
  x += kLarghezzaBottone + 12;
  PreparaBottone(Button_Ridc, "-", x, Evento(this, &TFormVisMan::Button_RidcClick));
  Button_Ridc.Width = 30;
  Button_Ridc.Hint = "Zoom -";
  x += 34;
  PreparaBottone(Button_Ingr, "+", x, Evento(this, &TFormVisMan::Button_IngrClick));
  Button_Ingr.Width = 30;
  Button_Ingr.Hint = "Zoom +";
  x += 30 + 12;
  PreparaBottone(Button_sav, "Salva", x, Evento(this, &TFormVisMan::Button_savClick));
  Button_sav.Hint = "Salva eventuali variazioni effettuate";
  PreparaBottone(BitBtn1, "Chiudi", 640 - kLarghezzaBottone - 8, Evento(this, &TFormVisMan::BitBtn1Click));
  BitBtn1.Kind = bkClose;
  BitBtn1.Cancel = true;
  BitBtn1.Anchors = akRight | akBottom;

  NuovoRichEdit.Align = alClient;
  NuovoRichEdit.ScrollBars = ssVertical;
  NuovoRichEdit.Font.Name = "Arial";
  NuovoRichEdit.Font.Size = 10;
  NuovoRichEdit.Lines.Add("Manuale Programma non trovato.");
  NuovoRichEdit.Modified = false;

  OnShow = Evento(this, &TFormVisMan::FormShow);
  Realign();
}

void TFormVisMan::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormVisMan::BitBtn2Click(TObject*) { StampaTestoRtf(NuovoRichEdit, Caption); }

void TFormVisMan::BitBtn3Click(TObject*) {
  ModalResult = mrCancel;
  // The desktop's word processor takes the manual; whether it starts is not followed.
  ShellOpen(PercorsoManualeRtf());
}

void TFormVisMan::Button_RidcClick(TObject*) { RiduciTesto(NuovoRichEdit); }
void TFormVisMan::Button_IngrClick(TObject*) { IngrandisciTesto(NuovoRichEdit); }

void TFormVisMan::Button_savClick(TObject*) {
  // A text that could not be written is said so and the window stays, with the changes in it.
  try {
    NuovoRichEdit.SaveToFile(FileRtf);
  } catch (const std::exception& e) {
    MostraErrore(e.what());
    return;
  }
  Visualizzatori.TestoRtfSalvato = true;
  ModalResult = mrOk;
}

void TFormVisMan::BitBtn1Click(TObject*) { ModalResult = mrCancel; }

void MostraTestoRtf(const std::string& caption, const std::string& percorso, bool conStampa, bool conWord,
                    bool modificabile) {
  Visualizzatori.TestoRtfSalvato = false;
  TFormVisMan f;
  f.FileRtf = percorso;
  if (TestoNonVuoto(caption)) f.Caption = caption;
  if (FileExists(percorso)) {
    try {
      f.NuovoRichEdit.LoadFromFile(percorso);
    } catch (const std::exception& e) {
      MostraErrore(e.what());
    }
  } else {
    MostraErrore(percorso + " non trovato");
  }
  f.BitBtn2.Visible = conStampa;
  f.BitBtn3.Visible = conWord;
  f.Button_sav.Visible = modificabile;
  f.NuovoRichEdit.ReadOnly = !modificabile;
  f.ActiveControl = &f.NuovoRichEdit;
  f.ShowModal();
}

void MostraNotaAiuto() {
  if (NotaAiuto.FileNotaAiuto.empty()) return;
  MostraTestoRtf("Help", NotaAiuto.FileNotaAiuto, true, false, true);
}
