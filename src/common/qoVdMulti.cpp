#include "common/qoVdMulti.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoVdMultiForm.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Process.h"

const FilmatoLezione Filmati[kNumeroFilmati] = {
    {"operazioni_preliminari.avi", "Come iniziare", 804, 605},
    {"crea_preventivo.avi", "Crea un Preventivo", 808, 605},
    {"trasferisci_preventivi.avi", "Trasferisci i Preventivi", 804, 607},
    {"fatturazione.avi", "Fatturazione", 804, 604},
    {"incasso_fatture.avi", "Incasso delle Fatture", 804, 606},
    {"registra_pagamenti.avi", "Pagamento delle Fatture", 806, 606},
    {"carico_magazzino.avi", "Carico del Magazzino", 807, 607},
    {"inventario.avi", "Inventario", 806, 607},
    {"saldi.avi", "Saldi di Magazzino", 806, 605},
    {"aggiungi_campo.avi", "Aggiungi un Campo", 806, 608},
    {"analisi_fatturato.avi", "Analisi statistica del Fatturato", 804, 606},
};

Servizio<void()> ApriVideoCorsi{"ApriVideoCorsi"};

namespace {

// The desktop's opener, found as the shell would find it.
bool LettoreDisponibile() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t inizio = 0;
  while (inizio <= p.size()) {
    size_t fine = p.find(':', inizio);
    if (fine == std::string::npos) fine = p.size();
    std::string cartella = p.substr(inizio, fine - inizio);
    if (cartella.empty()) cartella = ".";
    if (access((cartella + "/xdg-open").c_str(), X_OK) == 0) return true;
    inizio = fine + 1;
  }
  return false;
}

}  // namespace

std::string ImmagineFilmato(int i) {
  char nome[32];
  std::snprintf(nome, sizeof nome, "Lezione%02d.png", i + 1);
  return nome;
}

std::string CartellaFilmati() { return RisolviCartella(".Film"); }

bool EsisteFilmato(const std::string& nome) {
  return TestoNonVuoto(nome) && access(UnisciPercorso(CartellaFilmati(), nome).c_str(), F_OK) == 0;
}

bool ControllaFilmati() {
  if (!LettoreDisponibile()) return false;
  for (const auto& f : Filmati)
    if (EsisteFilmato(f.File)) return true;
  return false;
}

void MostraFilmato(const std::string& nome, int, int) {
  if (!EsisteFilmato(nome)) return;
  const std::string percorso = UnisciPercorso(CartellaFilmati(), nome);
  if (!LettoreDisponibile() || !ShellOpen(percorso))
    MostraErrore("Impossibile avviare il lettore video per il file " + percorso);
}

// ---------------------------------------------------------------------------------------------
// The chooser

TFormVdMulti::TFormVdMulti() : TForm("TFormVdMulti") {
  Caption = "Filmati Qor";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(400, 262);

  Label1.Caption = "Per utilizzare al meglio il programma";
  Label1.SetBounds(16, 12, 368, 16);
  Label2.Caption = "è utile guardare i seguenti Video Corsi.";
  Label2.SetBounds(16, 30, 368, 16);
  for (TLabel* l : {&Label1, &Label2}) l->Font.Style = fsBold;

  GroupBox1.Caption = " Video Corso... ";
  GroupBox1.SetBounds(12, 54, 376, 60);
  ComboBoxEx1.SetBounds(12, 22, 352, 24);
  ComboBoxEx1.Style = csDropDownList;
  ComboBoxEx1.DropDownCount = kNumeroFilmati;
  // The lessons' pictures are drawn at twice this size: halved they stay sharp in the box's height.
  ComboBoxEx1.ImageWidth = 24;
  ComboBoxEx1.ImageHeight = 16;

  Label5.Caption = "* I filmati non disponibili possono essere scaricati dal nostro sito o caricati dal CD d'installazione.";
  Label5.WordWrap = true;
  Label5.AutoSize = false;
  Label5.SetBounds(16, 120, 368, 30);
  Label5.Visible = false;

  Bevel1.SetBounds(12, 158, 376, 2);
  Label3.Caption = "Altri Video Corsi sono disponibili sul nostro sito:";
  Label3.SetBounds(16, 172, 260, 16);
  Button_VideoCorsi.Caption = "Video Corsi on-line";
  Button_VideoCorsi.SetBounds(276, 166, 112, 25);
  Button_VideoCorsi.OnClick = Evento(this, &TFormVdMulti::Button_VideoCorsiClick);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "Mostra Video", 106, Evento(this, &TFormVdMulti::BitBtn1Click));
  BitBtn1.Hint = "Mostra il Video  Corso selezionato";
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "Chiudi", 212, Evento(this, &TFormVdMulti::BitBtn2Click));
  BitBtn2.Kind = bkClose;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormVdMulti::FormShow);
  Realign();
}

void TFormVdMulti::Prepara() {
  Label5.Visible = false;
  Disponibile.assign(kNumeroFilmati, false);
  Disponibili = 0;
  Primo = -1;
  ComboBoxEx1.Items.Clear();
  ComboBoxEx1.ItemPictures.clear();
  for (int i = 0; i < kNumeroFilmati; ++i) {
    Disponibile[i] = EsisteFilmato(Filmati[i].File);
    if (Disponibile[i]) {
      ++Disponibili;
      if (Primo < 0) Primo = i;
      ComboBoxEx1.Items.Add(Filmati[i].Didascalia);
      // A picture that cannot be read leaves the lesson without one; it still plays.
      auto immagine = std::make_shared<TPicture>();
      if (immagine->TryLoadFromFile(UnisciPercorso(CartellaFilmati(), ImmagineFilmato(i))))
        ComboBoxEx1.SetItemPicture(i, immagine);
    } else {
      ComboBoxEx1.Items.Add("* Non disponibile ...");
      Label5.Visible = true;
    }
  }
  ComboBoxEx1.ItemIndex = Primo;
  Button_VideoCorsi.Visible = Label3.Visible = Bevel1.Visible = static_cast<bool>(ApriVideoCorsi);
}

void TFormVdMulti::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormVdMulti::BitBtn1Click(TObject*) {
  const int i = ComboBoxEx1.ItemIndex;
  if (i >= 0 && i < kNumeroFilmati && Disponibile[i]) MostraFilmato(Filmati[i].File, Filmati[i].Numero1, Filmati[i].Numero2);
}
void TFormVdMulti::BitBtn2Click(TObject*) { ModalResult = mrCancel; }
void TFormVdMulti::Button_VideoCorsiClick(TObject*) {
  if (ApriVideoCorsi) ApriVideoCorsi();
}

void MostraFilmati() {
  if (!ControllaFilmati()) return;
  TFormVdMulti f;
  f.Prepara();
  if (f.Disponibili < 2) {
    if (f.Primo >= 0) MostraFilmato(Filmati[f.Primo].File, Filmati[f.Primo].Numero1, Filmati[f.Primo].Numero2);
    return;
  }
  f.ShowModal();
}
