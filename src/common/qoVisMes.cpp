#include "common/qoVisMes.h"

#include <algorithm>

#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMan.h"
#include "common/qoVisMesForm.h"
#include "common/qolibTxt.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"

namespace {
constexpr int kLarghezza = 620, kAltezza = 460;  // client area as designed
}

std::string PercorsoFileInformazioni() {
  return CreaPercorsoHelp(std::string("Info") + (Prodotto.ProdottoPrincipale ? "Q_" : "T_") + "Asst.rtf");
}

std::string CreaPercorsoCaratteristiche() {
  return CreaPercorsoHelp(Prodotto.ProdottoPrincipale ? "CaratteristicheQor.pdf" : "CaratteristicheTarvo.pdf");
}

std::string CreaPercorsoManualePdf() {
  return CreaPercorsoHelp(Prodotto.ProdottoPrincipale ? "Manuale.pdf" : "ManualeT.pdf");
}

std::string IndirizzoAggiornamenti() {
  return Prodotto.ProdottoPrincipale ? "https://www.qorvane.it/aggiornamenti" : "https://www.tarvolia.it/aggiornamenti";
}

TFormVisMes::TFormVisMes() : TForm("TFormVisMes") {
  Name = "FormVisMes";
  Caption = "Informazioni";
  // It places itself: without a stored place it keeps its designed size.
  RememberPlacement = false;
  SetClientSize(kLarghezza, kAltezza);

  PreparaBarraBottoni(Panel1, JvGradient1);
  Realign();  // the bar takes the window's width before the buttons are anchored to its right
  int x = 8;
  PreparaBottone(BitBtn2, "Stampa", x, Evento(this, &TFormVisMes::BitBtn2Click));
  x += kLarghezzaBottone + 12;
  PreparaBottone(Button_Ridc, "-", x, Evento(this, &TFormVisMes::Button_RidcClick));
  Button_Ridc.Width = 30;
  Button_Ridc.Hint = "Zoom -";
  x += 34;
  PreparaBottone(Button_Ingr, "+", x, Evento(this, &TFormVisMes::Button_IngrClick));
  Button_Ingr.Width = 30;
  Button_Ingr.Hint = "Zoom +";
  x += 30 + 20;

  Label1.Caption = "Informazioni su:";
  Label1.SetBounds(x, 13, 96, 16);
  Label1.Transparent = true;
  x += 100;
  auto collegamento = [this](TLabel& l, const char* testo, int left, void (TFormVisMes::*h)(TObject*)) {
    l.Caption = testo;
    l.SetBounds(left, 13, 90, 16);
    l.Transparent = true;
    l.Font.Style = fsBold | fsUnderline;
    l.Font.Color = clBlue;
    l.ParentFont = false;
    l.Cursor = crHandPoint;
    l.OnClick = Evento(this, h);
  };
  collegamento(Label4_Agg, "Aggiornamenti", x, &TFormVisMes::Label4_AggClick);
  collegamento(Label2_Video, "Videocorsi", x + 98, &TFormVisMes::Label2_VideoClick);

  PreparaBottone(BitBtn1, "Chiudi", kLarghezza - kLarghezzaBottone - 8, Evento(this, &TFormVisMes::BitBtn1Click));
  BitBtn1.Kind = bkClose;
  BitBtn1.Cancel = true;
  BitBtn1.Anchors = akRight | akBottom;

  NuovoRichEdit.Align = alClient;
  NuovoRichEdit.ReadOnly = true;
  NuovoRichEdit.ScrollBars = ssVertical;
  NuovoRichEdit.Font.Name = "Arial";
  NuovoRichEdit.Font.Size = 10;
  NuovoRichEdit.AutoURLDetect = true;
  NuovoRichEdit.OnURLClick = Evento(this, &TFormVisMes::NuovoRichEditURLClick);

  OnShow = Evento(this, &TFormVisMes::FormShow);
  OnClose = Evento(this, &TFormVisMes::FormClose);
  Realign();
}

void TFormVisMes::FormShow(TObject*) {
  int larghezza = 0, altezza = 0, alto = 0, sinistra = 0;
  if (!LeggiPosizioneFinestra(Name, larghezza, altezza, alto, sinistra)) {
    // No place of its own: the designed size, within the screen, centred where the store says.
    const int w = std::min<int>(Width, Screen->Width), h = std::min<int>(Height, Screen->Height);
    sinistra += (larghezza - w) / 2;
    alto += (altezza - h) / 2;
    larghezza = w;
    altezza = h;
  }
  SetBounds(sinistra, alto, larghezza, altezza);
  Apertura = BoundsRect();
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1);
}

void TFormVisMes::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Apertura.Width(), Apertura.Height(), Apertura.Top,
                         Apertura.Left);
}

void TFormVisMes::NuovoRichEditURLClick(TObject*, const std::string& URL) {
  // The desktop's opener wants a scheme where the old shell took a bare "www." address.
  ShellOpen(URL.size() >= 4 && Maiuscolo(URL.substr(0, 4)) == "WWW." ? "http://" + URL : URL);
}

void TFormVisMes::BitBtn2Click(TObject*) { StampaTestoRtf(NuovoRichEdit, Caption); }
void TFormVisMes::Button_RidcClick(TObject*) { RiduciTesto(NuovoRichEdit); }
void TFormVisMes::Button_IngrClick(TObject*) { IngrandisciTesto(NuovoRichEdit); }
void TFormVisMes::Label4_AggClick(TObject*) { ShellOpen(IndirizzoAggiornamenti()); }
void TFormVisMes::Label2_VideoClick(TObject*) {
  if (ApriVideoCorsi) ApriVideoCorsi();
}
void TFormVisMes::BitBtn1Click(TObject*) { ModalResult = mrCancel; }

void MostraFileInformazioni(const std::string& messaggio) {
  const std::string percorso = PercorsoFileInformazioni();
  TFormVisMes f;
  bool letto = false;
  if (FileExists(percorso)) {
    try {
      f.NuovoRichEdit.LoadFromFile(percorso);
      letto = true;
    } catch (const std::exception&) {
    }
  }
  if (!letto) {
    MostraErrore(TestoNonVuoto(messaggio) ? messaggio : percorso + " non trovato");
    return;
  }
  f.Caption = "Informazioni sulla versione di " + Prodotto.TitoloProdotto;
  f.BitBtn2.Visible = true;
  f.Label2_Video.Visible = Prodotto.ProdottoPrincipale;
  f.ActiveControl = &f.NuovoRichEdit;
  f.ShowModal();
}
