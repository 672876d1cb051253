#pragma once
// The window "Visualizza Foto" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class TFormCatImg : public TForm {
 public:
  TFormCatImg();

  TImage Image1{this};
  TPopupMenu PopupMenu1{this};
  TMenuItem* Ingrandisci1 = nullptr;  // "Ingrandisci/Riduci"
  TMenuItem* Chiudi1 = nullptr;       // "Chiudi"
  TSpeedButton SpeedButton1{this};    // "Ingrandisci/Riduci"
  TSpeedButton SpeedButton2{this};    // "Chiudi", hidden
  TCorniceDialogo Cornice;            // the kept place (the window keeps its cream colour)

  // Loads the remembered file at its own size; a file that is no picture leaves the window empty.
  void CaricaFoto();
  // Fits (fitted mode) or reloads (natural mode) and centres the picture.
  void AdattaFoto();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Image1Click(TObject* Sender);
  void FormClick(TObject* Sender);
  void IngrandisciClick(TObject* Sender);
  void ChiudiClick(TObject* Sender);
};
