#include "shell/qoAbout.h"

#include <cstdio>

#include "archive/qoParUltProgramma.h"
#include "archive/qoglDoc.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMes.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "shell/qoAboutForm.h"

namespace {
// Percent-encodes a text for a mailto address (as UTF-8), so "&", "#" and accents arrive.
std::string CodificaUrl(const std::string& testo) {
  std::string r;
  for (unsigned char c : Cp1252ToUtf8(testo)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      r += buf;
    }
  }
  return r;
}
}  // namespace

std::string NomeProdottoSpaziato() {
  std::string r;
  for (char c : Prodotto.SiglaProdotto) r += std::string(1, c) + " ";
  return r + "  " + Prodotto.VersioneProdotto;
}

TAboutBox::TAboutBox() : TForm("TAboutBox") {
  Name = "AboutBox";
  Caption = "Versione";
  Position = poScreenCenter;
  BorderStyle = bsDialog;
  SetClientSize(420, 330);

  ProgramIcon.SetBounds(16, 16, 64, 64);
  ProgramIcon.Stretch = true;
  ProductName.SetBounds(96, 18, 300, 24);
  ProductName.Font.Size = 16;
  ProductName.Font.Style = fsBold;
  ProductName.ParentFont = false;
  Version.SetBounds(96, 50, 300, 16);
  Version.Caption = "Versione per Linux";
  Comments.SetBounds(96, 70, 300, 16);
  Label4.SetBounds(16, 104, 390, 16);
  Label_Sito.SetBounds(16, 124, 390, 16);
  Label_Email.SetBounds(16, 144, 390, 16);
  Label_Email.Caption = "Scrivi una e-mail per informazioni";
  Label_Email.Cursor = crHandPoint;
  Label_Email.OnClick = Evento(this, &TAboutBox::Label_EmailClick);
  Label_acq.SetBounds(16, 170, 200, 16);
  Label_acq.Caption = "Aggiornamenti online";
  Label_acq.Cursor = crHandPoint;
  Label_acq.Font.Color = clBlue;
  Label_acq.Font.Style = fsUnderline;
  Label_acq.ParentFont = false;
  Label_acq.OnClick = Evento(this, &TAboutBox::Label_acqClick);
  Label_Memoria.SetBounds(16, 196, 60, 16);
  Label_Memoria.Caption = "Memoria:";
  Label_Memoria.Visible = false;
  Label_Memoria.OnDblClick = Evento(this, &TAboutBox::Label_MemoriaDblClick);
  Label_Memoria1.SetBounds(80, 196, 150, 16);
  Label_Memoria2.SetBounds(240, 196, 150, 16);
  Label_Memoria1.Visible = false;
  Label_Memoria2.Visible = false;
  CheckBox1.Caption = "Mostra questa finestra all'avvio del programma";
  CheckBox1.SetBounds(16, 250, 390, 17);

  PreparaBarraBottoni(Panel2, JvGradient1);
  Realign();
  PreparaBottone(BitBtn2, "Video corsi", 8, Evento(this, &TAboutBox::BitBtn2Click));
  PreparaBottone(BitBtn3, "Corsi online", 8 + kLarghezzaBottone + 6, Evento(this, &TAboutBox::BitBtn3Click));
  PreparaBottone(JvXPButton1, "Visualizza Manuale", 8 + 2 * (kLarghezzaBottone + 6),
                 Evento(this, &TAboutBox::JvXPButton1Click));
  JvXPButton1.Width = 120;
  PreparaBottone(BitBtn1, "Chiudi", 420 - kLarghezzaBottone - 8, Evento(this, &TAboutBox::BitBtn1Click));
  BitBtn1.Kind = bkClose;
  BitBtn1.Cancel = true;
  BitBtn1.Anchors = akRight | akBottom;

  OnShow = Evento(this, &TAboutBox::FormShow);
  Realign();
}

void TAboutBox::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel2);
  const std::string icona = PercorsoProgramma(Prodotto.FileIconaProdotto);
  if (FileExists(icona)) {
    auto p = std::make_shared<TPicture>();
    if (p->TryLoadFromFile(icona)) ProgramIcon.Picture = p;
  }
}

void TAboutBox::BitBtn2Click(TObject*) { MostraFilmati(); }

void TAboutBox::BitBtn3Click(TObject*) {
  if (ApriVideoCorsi) ApriVideoCorsi();
}

void TAboutBox::JvXPButton1Click(TObject*) { ApriGuidaIndice(); }

void TAboutBox::BitBtn1Click(TObject*) { Close(); }

void TAboutBox::Label_acqClick(TObject*) { ShellOpen(IndirizzoAggiornamenti()); }

void TAboutBox::Label_EmailClick(TObject*) {
  // No support mailbox ships: the mail opens with the recipient empty.
  ShellOpen("mailto:?subject=" +
            CodificaUrl("Richiesta Informazioni: \"" + OpzioniComuni.DatiIntestatario[0] + "\""));
}

void TAboutBox::Label_MemoriaDblClick(TObject*) {
  Label_Memoria1.Visible = true;
  Label_Memoria2.Visible = true;
}

void ApriVersione() {
  TAboutBox f;
  f.ProductName.Caption = NomeProdottoSpaziato();
  std::string data;
  LeggiDataProgramma(data);
  f.Comments.Caption = "Aggiornata al " + data;
  f.Label4.Caption = Prodotto.ProdottoPrincipale ? "Per aggiornamenti e videocorsi visitate il sito:"
                                                 : "Per aggiornamenti visitate il sito:";
  f.Label_Sito.Caption = Prodotto.ProdottoPrincipale ? "www.qorvane.it" : "www.tarvolia.it";
  f.BitBtn2.Visible = ControllaFilmati();
  f.BitBtn3.Visible = Prodotto.ProdottoPrincipale;
  f.CheckBox1.Checked = UltPgm.MostraVersioneAvvio;
  f.ShowModal();
  UltPgm.MostraVersioneAvvio = f.CheckBox1.Checked;
}
