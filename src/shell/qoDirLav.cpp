#include "shell/qoDirLav.h"

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "shell/qoDirLavForm.h"

TFormDirLav::TFormDirLav() : TForm("TFormDirLav") {
  Name = "FormDirLav";
  Caption = "Cartella di Lavoro";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  SetClientSize(520, 150);
  Label1.SetBounds(12, 12, 496, 13);
  Label2.Caption = "Cartella contenente i Dati";
  Label2.SetBounds(12, 40, 300, 13);
  Edit1.SetBounds(12, 58, 360, 21);
  Label2.FocusControl = &Edit1;
  JvXPButton1.Caption = "Seleziona";
  JvXPButton1.SetBounds(380, 56, 80, 25);
  JvXPButton1.OnClick = Evento(this, &TFormDirLav::JvXPButton1Click);
  JvXPButton5.Caption = "Default";
  JvXPButton5.Hint = "Riporta il percorso di Default";
  JvXPButton5.SetBounds(464, 56, 44, 25);
  JvXPButton5.OnClick = Evento(this, &TFormDirLav::JvXPButton5Click);
  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(Button1_si, "OK", 340, Evento(this, &TFormDirLav::Button1_siClick));
  Button1_si.Default = true;
  PreparaBottone(Button4_annulla, "&Annulla", 428, Evento(this, &TFormDirLav::Button4_annullaClick));
  Button4_annulla.Cancel = true;
  OnShow = Evento(this, &TFormDirLav::FormShow);
  Realign();
}

void TFormDirLav::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormDirLav::JvXPButton1Click(TObject*) {
  Edit1.Text = ScegliCartellaDati(Edit1.Text, "Cartella contenente i Dati");
}

void TFormDirLav::JvXPButton5Click(TObject*) { Edit1.Text = ".Archivi"; }

void TFormDirLav::Button1_siClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}

void TFormDirLav::Button4_annullaClick(TObject*) { ModalResult = mrCancel; }

std::string ScegliCartellaDati(const std::string& attuale, const std::string& titolo) {
  TFolderDialog d;
  d.Title = titolo;
  const std::string inizio = RisolviCartella(attuale.empty() ? CartelleProgramma.CartellaProgramma : attuale);
  d.Directory = DirectoryExists(inizio) ? inizio : CartelleProgramma.CartellaProgramma;
  if (!d.Execute() || d.Directory.empty()) return attuale;
  return IncludeTrailingPathDelimiter(d.Directory);
}

bool ApriCartellaLavoro(const std::string& cartella) {
  TFormDirLav f;
  f.Label1.Caption = "Cartella corrente: " + CartelleProgramma.CartellaProgramma;
  f.Edit1.Text = cartella;
  f.ShowModal();
  if (!f.Confermato) return false;
  const std::string t = f.Edit1.Text;
  ImpostaCartelleLavoro(t, t, t, t);
  SalvaParametriSys();
  return true;
}
