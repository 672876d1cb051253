#include "common/qoVisAgg.h"
#include "common/qoServizi.h"

#include <exception>

#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoVisAggForm.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"

RecVisualizzatori Visualizzatori;

void AzzeraVisualizzatori() { Visualizzatori = {}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraVisualizzatori);

bool StampaRigheTesto(const TStringList& righe, const TFont& font, const std::string& titolo) {
  TPrintDialog dialogo;
  if (!dialogo.Execute()) return false;
  Screen->SetCursor(crHourGlass);
  bool ok = true;
  try {
    TPrinterText stampa;
    stampa.Font = font;
    stampa.Open(titolo);
    for (int i = 0; i < righe.Count(); ++i) stampa.WriteLine(righe[i]);
    stampa.Close();
  } catch (const std::exception& e) {
    ok = false;
    Screen->SetCursor(crDefault);
    MostraErrore(e.what());
  }
  Screen->SetCursor(crDefault);
  return ok;
}

TFormAgg::TFormAgg() : TForm("TFormAgg") {
  Name = "FormAgg";
  Caption = "Aggiornamenti";
  Position = poMainFormCenter;
  BorderIcons = biSystemMenu | biMaximize;
  SetClientSize(640, 460);

  PreparaBarraBottoni(Panel1, JvGradient1);
  Realign();  // the bar takes the window's width before the buttons are anchored to its right
  PreparaBottone(BitBtn2, "OK", 8, Evento(this, &TFormAgg::BitBtn2Click));
  BitBtn2.Kind = bkOK;
  PreparaBottone(BitBtn4, "Stampa", 8 + kLarghezzaBottone + 8, Evento(this, &TFormAgg::BitBtn4Click));
  PreparaBottone(BitBtn1, "Chiudi", 640 - kLarghezzaBottone - 8, Evento(this, &TFormAgg::BitBtn1Click));
  BitBtn1.Kind = bkClose;
  BitBtn1.Cancel = true;
  BitBtn1.Anchors = akRight | akBottom;

  Memo1.Align = alClient;
  Memo1.Font.Name = "Courier New";
  Memo1.Font.Size = 10;
  Memo1.ParentFont = false;
  Memo1.ScrollBars = ssVertical;
  Memo1.WordWrap = true;

  OnShow = Evento(this, &TFormAgg::FormShow);
  Realign();
}

void TFormAgg::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormAgg::BitBtn2Click(TObject*) {
  Visualizzatori.TestoAggOk = true;
  ModalResult = mrOk;
}

void TFormAgg::BitBtn4Click(TObject*) {
  TFont f = Memo1.EffectiveFont();
  f.Size = DimensioneCarattereTesto;
  StampaRigheTesto(Memo1.Lines, f, Caption);
}

void TFormAgg::BitBtn1Click(TObject*) { ModalResult = mrCancel; }

void MostraFileTesto(const std::string& caption, const std::string& percorso, bool modificabile, bool conStampa,
                     bool fontFisso, bool dueBarre) {
  TFormAgg f;
  Visualizzatori.TestoAggOk = false;
  f.Caption = caption;
  f.Memo1.Clear();
  TQorTextFile file;
  if (file.OpenRead(percorso)) {
    std::string riga;
    while (file.ReadLine(riga)) f.Memo1.Lines.Add(riga);
    file.Close();
  } else {
    f.Memo1.Lines.Add(caption);
  }
  if (!fontFisso) {
    f.Memo1.Font = f.BitBtn1.EffectiveFont();
  }
  f.BitBtn2.Visible = modificabile;
  f.BitBtn4.Visible = conStampa;
  if (dueBarre) {
    f.Memo1.ScrollBars = ssBoth;
    f.Memo1.WordWrap = false;
  }
  f.Memo1.ReadOnly = !modificabile;
  f.ActiveControl = &f.Memo1;
  f.ShowModal();
  if (!modificabile || !Visualizzatori.TestoAggOk) return;
  // Written aside: a file that cannot be rewritten keeps its old text.
  TQorTextFile out;
  if (!out.CreateAside(percorso)) return;
  bool ok = true;
  for (int i = 0; i < f.Memo1.Lines.Count() && ok; ++i) ok = out.WriteLine(TogliDoppiSpazi(f.Memo1.Lines[i]));
  if (ok) out.Commit();
  out.Close();
}

void MostraStorico(const std::string& titolo, const std::string& nomeFile) {
  if (TestoVuoto(nomeFile)) return;
  MostraFileTesto("Storico \"" + TogliAmpersand(titolo) + "\"", UnisciPercorso(Cartelle.CartellaArchivi, nomeFile),
                  false, true, false, true);
}
